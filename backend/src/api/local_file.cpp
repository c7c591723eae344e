/*
 * Turns a local path into an open regular file with a size measured once, then hands its bytes out
 * in bounded reads. A LocalFile comes only from open_regular and owns its descriptor until the
 * destructor closes it. The two path helpers work on text alone and do not touch the disk.
 */
#include "api/local_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

namespace tarvane::api {
namespace {

AppError unreadable(int error_number) {
  return AppError::with_text(ErrorCode::localFileUnreadable, std::generic_category().message(error_number));
}

}  // namespace

// Endings are peeled one at a time, so mixed ones go too: "/a/b/./" becomes "/a/b/.", then "/a/b".
// The result is a view into the caller's text.
std::string_view without_trailing_separators(std::string_view path) {
  while (path.ends_with('/') || path.ends_with("/.")) path.remove_suffix(path.ends_with('/') ? 1 : 2);
  return path;
}

std::optional<std::string> final_name(std::string_view path) {
  path = without_trailing_separators(path);
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // "/" has been stripped to nothing by now, while a bare "." survives the stripping because no
  // slash precedes it.
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return std::string(name);
}

Result<std::unique_ptr<LocalFile>> LocalFile::open_regular(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return fail(unreadable(errno));
  struct stat metadata {};
  if (::fstat(descriptor, &metadata) != 0) {
    // Saved first, because close may overwrite errno.
    const int error_number = errno;
    ::close(descriptor);
    return fail(unreadable(error_number));
  }
  if (!S_ISREG(metadata.st_mode)) {
    ::close(descriptor);
    return fail(ErrorCode::localFileUnreadable, "not a regular file: " + path);
  }
  return std::unique_ptr<LocalFile>(new LocalFile(descriptor, static_cast<std::uint64_t>(metadata.st_size)));
}

LocalFile::~LocalFile() { ::close(descriptor_); }

Result<std::size_t> LocalFile::read(char* buffer, std::size_t capacity) const {
  while (true) {
    const ssize_t got = ::read(descriptor_, buffer, std::min(capacity, upload_read_size));
    if (got >= 0) return static_cast<std::size_t>(got);
    // A signal that interrupts the read before any byte arrives is no failure, so the read is
    // tried again.
    if (errno != EINTR) return fail(unreadable(errno));
  }
}

AppError LocalFile::early_end() const {
  return AppError::with_text(ErrorCode::localFileUnreadable,
                             "the file ended before its " + std::to_string(size_) + " bytes");
}

}  // namespace tarvane::api
