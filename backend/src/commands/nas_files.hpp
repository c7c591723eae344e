#pragma once
// The File Station commands: list a folder, test unsaved settings, and
// delete, rename, create, move, upload and download. Paths travel to and
// from the interface relative to the session's root ("" is the root); the
// changing commands answer with the refreshed listing of the shown folder.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "api/nas_files.hpp"
#include "app/state.hpp"
#include "commands/nas_settings.hpp"
#include "core/json.hpp"

namespace tarvane {

// The `query` of list_nas_dir and of the changing commands.
struct NasListQueryDto {
  std::string path;
  std::uint64_t offset = 0;
  std::uint64_t limit = 0;
  std::string sort_by;
  std::string sort_direction;

  static std::expected<NasListQueryDto, std::string> from_json(const Json& value);
};

struct NasSort {
  api::NasSortKey key = api::NasSortKey::name;
  api::NasSortDirection direction = api::NasSortDirection::ascending;
};

// "name" | "size" | "modified" and "asc" | "desc", exactly; any other text
// is `invalidRequestData` with that text.
Result<NasSort> parse_nas_sort(const NasListQueryDto& query);

// The listing with its paths made relative to the root: {path, total, offset, entries}.
Json relativize_nas_listing(const std::string& root, const api::NasListing& listing);

Result<Json> list_nas_dir(AppState& state, const NasListQueryDto& query);
Result<Json> test_nas_connection(AppState& state, const NasConnectionInputDto& input,
                                 const std::optional<std::string>& password, const std::optional<std::string>& otp);
Result<Json> delete_nas_entries(AppState& state, const NasListQueryDto& query, const std::vector<std::string>& paths);
Result<Json> rename_nas_entry(AppState& state, const NasListQueryDto& query, const std::string& path,
                              const std::string& new_name);
Result<Json> create_nas_folder(AppState& state, const NasListQueryDto& query, const std::string& name);
Result<Json> move_nas_entries(AppState& state, const NasListQueryDto& query, const std::vector<std::string>& paths,
                              const std::string& destination);
Result<Json> upload_nas_file(AppState& state, const NasListQueryDto& query, const std::string& local_path);
Result<Json> download_nas_file(AppState& state, const std::string& path, const std::string& target_path);

}  // namespace tarvane
