#pragma once
// The library trash: one page of it, restoring or purging one library, and
// emptying it whole.

#include <cstdint>
#include <string>

#include "api/admin_libraries.hpp"
#include "app/commands.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// {id, name, owner, ownerName, groupName, deleteTime}
Json trash_library_dto(const api::RawTrashLibrary& library);

// {libraries, hasNextPage, currentPage, perPage}
Result<Json> list_trash_libraries(const api::ApiClient& client, std::uint32_t page, std::uint32_t per_page);
// Each given its checked id.
Result<Json> restore_library(const api::ApiClient& client, const std::string& id);
Result<Json> purge_library(const api::ApiClient& client, const std::string& id);
Result<Json> empty_library_trash(const api::ApiClient& client);

void register_library_trash_commands(CommandTable& table);

}  // namespace tarvane
