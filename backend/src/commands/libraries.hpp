#pragma once
// The library commands: the list and its two searches, the four writes on
// one library, and (in library_trash) the library trash.
// register_library_commands adds them all.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/admin_libraries.hpp"
#include "app/commands.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// The LibraryDto the interface receives, keys in this order: id, owner,
// name, ownerName, ownerContactEmail, groupName, size, fileCount,
// encrypted, status, lastModified.
Json library_dto(const api::Library& library);
Json library_dtos(const std::vector<api::Library>& libraries);

// The name trimmed by Unicode White_Space: blank is `emptyLibraryName`,
// exactly ".." `libraryNameReserved`, and the first "/" or character from
// U+1F300 to U+1FAD6 `libraryNameHasDisallowedCharacter` with it as detail.
Result<std::string> validate_library_name(std::string_view text);

// A library id argument trimmed and checked as a path segment, before the
// connection is asked for: blank is `emptyUsername`, "." and ".."
// `invalidRequestData`.
Result<std::string> library_id_of(const std::string& repo_id);

// null is no order; exactly "size" or "file_count"; any other text is
// `invalidRequestData` with the text quoted.
Result<std::optional<api::LibraryOrder>> parse_library_order(const std::optional<std::string>& text);

// {libraries, hasNextPage, currentPage, perPage}
Result<Json> list_libraries(AppState& state, std::uint32_t page, std::uint32_t per_page,
                            const std::optional<std::string>& order_by);
Result<Json> search_libraries_by_name(AppState& state, const std::string& query);
Result<Json> search_libraries_by_owner(AppState& state, const std::string& owner);

Result<Json> rename_library(AppState& state, const std::string& repo_id, const std::string& new_name);
Result<Json> set_library_status(AppState& state, const std::string& repo_id, const std::string& status);
Result<Json> transfer_library(AppState& state, const std::string& repo_id, const std::string& new_owner, bool reshare);
Result<Json> delete_library(AppState& state, const std::string& repo_id);

// Every command of the libraries area, the trash included.
void register_library_commands(CommandTable& table);

}  // namespace tarvane
