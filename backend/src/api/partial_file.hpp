#pragma once
// A downloaded file on its way to the target: written under a hidden
// temporary name beside the target and moved onto it once complete, so the
// target is either untouched or the whole new file.
//
//   auto partial = PartialFile::beside(target);
//   ... partial->write(piece) for every piece of the body ...
//   if (auto done = partial->finish(); !done) return done;
//   return partial->move_onto(target);

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/app_error.hpp"

namespace tarvane::api {

class PartialFile {
 public:
  // ".{name}.{uuid}.partial" in the target's folder, with a fresh UUID, so two
  // downloads to one target never share it. The name part is cut at a UTF-8
  // boundary so the whole name fits the 255 bytes a file name may have.
  static Result<PartialFile> beside(const std::filesystem::path& target);

  PartialFile(PartialFile&& other) noexcept;
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;
  PartialFile& operator=(PartialFile&&) = delete;
  // An interrupted download leaves nothing behind; the failure that
  // interrupted it is what the caller reports, so a failed removal is ignored.
  ~PartialFile();

  const std::filesystem::path& path() const { return path_; }

  // The file is created (or emptied) with the first piece, or by finish when
  // the body is empty. Failures are `localFileUnwritable`.
  Status write(std::string_view piece);
  // Flushes and closes the complete file.
  Status finish();
  // Renames the file onto the target, replacing it. The temporary file stays
  // where it is when the rename fails: it is complete.
  Status move_onto(const std::filesystem::path& target);

 private:
  explicit PartialFile(std::filesystem::path path) : path_(std::move(path)) {}
  Status open();

  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::filesystem::path path_;
  std::unique_ptr<std::FILE, CloseFile> file_;
  bool created_ = false;
  bool kept_ = false;
};

// The name of the temporary file for a target file name and an id text.
std::string partial_file_name(std::string_view target_name, std::string_view id);

// Where the temporary file of a download to `target` goes: in the target's
// folder, named by partial_file_name from the target's final name (as text,
// invalid sequences replaced). A target without a final name (empty, a root,
// ending in "..") gets an empty name part, and the temporary name is added
// to the target path as a component of its own.
std::filesystem::path partial_download_path(const std::filesystem::path& target, std::string_view id);

}  // namespace tarvane::api
