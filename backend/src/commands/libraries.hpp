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

// The `repoId` argument, checked by library_id_of.
inline auto library_id_argument() { return arg::Checked{library_id_of, arg::Text{"repoId"}}; }

// null is no order; exactly "size" or "file_count"; any other text is
// `invalidRequestData` with the text quoted.
Result<std::optional<api::LibraryOrder>> parse_library_order(const std::optional<std::string>& text);

// "normal" or "read-only"; any other text is `invalidRequestData` with it
// as detail.
Result<api::LibraryStatus> parse_library_status(const std::string& text);

// {libraries, hasNextPage, currentPage, perPage}
Result<Json> list_libraries(const api::ApiClient& client, std::uint32_t page, std::uint32_t per_page,
                            std::optional<api::LibraryOrder> order);
// The query trimmed; blank is `emptyUsername`.
Result<Json> search_libraries_by_name(const api::ApiClient& client, const std::string& name);
Result<Json> search_libraries_by_owner(const api::ApiClient& client, const std::string& owner);

// The three writes on one library's record, each given its checked id.
Result<Json> rename_library(const api::ApiClient& client, const std::string& id, const std::string& name);
Result<Json> set_library_status(const api::ApiClient& client, const std::string& id, api::LibraryStatus status);
// The new owner as validate_owner gives it.
Result<Json> transfer_library(const api::ApiClient& client, const std::string& id, const std::string& owner,
                              bool reshare);
Result<Json> delete_library(const api::ApiClient& client, const std::string& id);

// Every command of the libraries area, the trash included.
void register_library_commands(CommandTable& table);

}  // namespace tarvane
