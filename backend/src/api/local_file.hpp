#pragma once
// A local file read for an upload, and the final name of a local path.
//
//   auto file = LocalFile::open_regular(path);
//   if (!file) return fail(file);
//   form->add_stream("file", name, "", (*file)->size(),
//                    [&](char* buffer, std::size_t capacity) { return (*file)->read(buffer, capacity); },
//                    (*file)->early_end());

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_error.hpp"

namespace tarvane::api {

// The most bytes one read asks of the file while it is sent.
inline constexpr std::size_t upload_read_size = 4096;

// The path without trailing "/" and "/.", which are no names of their own.
std::string_view without_trailing_separators(std::string_view path);
// The last component of a local path after those; an empty path, a root and
// a path ending in ".." have none.
std::optional<std::string> final_name(std::string_view path);

class LocalFile {
 public:
  // Opened without blocking, so a FIFO or a device cannot hold the open, and
  // measured through that descriptor, so the size is that of the file being
  // read. Anything but a regular file, and any failure, is
  // `localFileUnreadable`.
  static Result<std::unique_ptr<LocalFile>> open_regular(const std::string& path);

  LocalFile(const LocalFile&) = delete;
  LocalFile& operator=(const LocalFile&) = delete;
  ~LocalFile();

  std::uint64_t size() const { return size_; }
  // At most upload_read_size bytes a call; 0 at the end.
  Result<std::size_t> read(char* buffer, std::size_t capacity) const;
  // The error of a file that ends before its measured size.
  AppError early_end() const;

 private:
  LocalFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}
  int descriptor_;
  std::uint64_t size_;
};

}  // namespace tarvane::api
