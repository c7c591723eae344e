#pragma once
// The File Station operations on full NAS paths: list a folder or the shared
// folders, delete, rename, create a folder, and move as a polled background
// task. Paths relative to the browsing root are the commands' affair.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/nas_client.hpp"
#include "core/app_error.hpp"
#include "core/sleeper.hpp"

namespace tarvane::api {

enum class NasSortKey { name, size, modified };
enum class NasSortDirection { ascending, descending };

struct NasEntry {
  std::string name;
  std::string path;
  bool is_dir = false;
  // None for folders and when DSM gave none.
  std::optional<std::uint64_t> size;
  // RFC 3339 in UTC, "+00:00", no fraction; none when unknown.
  std::optional<std::string> modified;
};

struct NasListing {
  std::string path;
  std::uint64_t total = 0;
  std::uint64_t offset = 0;
  std::vector<NasEntry> entries;
};

// "list" of a folder, or "list_share" (the shared folders) for "/".
Result<NasListing> nas_list_folder(const NasSession& session, const std::string& full_path, std::uint64_t offset,
                                   std::uint64_t limit, NasSortKey key, NasSortDirection direction);

// The modification time DSM gives in seconds: none unless after 1970 and
// within the four-digit years.
std::optional<std::string> nas_modified_text(std::int64_t mtime);

// One request each; `recursive` deletes folders with their contents.
Status nas_delete(const NasSession& session, const std::vector<std::string>& full_paths);
Status nas_rename(const NasSession& session, const std::string& full_path, const std::string& new_name);
Status nas_create_folder(const NasSession& session, const std::string& full_folder, const std::string& name);

// Starts the move of `full_paths` into `destination` and asks for its state
// at once, then after waits of 100 ms doubling up to 2 s, until DSM reports
// it finished; a task still running once 300 s of waits are summed is
// `nasTaskTimedOut` with its id. The task is never stopped.
Status nas_copy_move(const NasSession& session, const std::vector<std::string>& full_paths,
                     const std::string& destination, const Sleeper& sleep);

}  // namespace tarvane::api
