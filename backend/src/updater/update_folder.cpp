/*
 * Gives an update package a place on disk and moves its bytes in and out. UpdateFolder::create
 * picks the cache folder from the environment, makes sure the program's own folder in it is
 * private, clears old leftovers and makes a fresh folder under a random name. PackageWriter then
 * fills the package file in that folder, and finish must succeed before MappedFile reads the file
 * back as one span of bytes. Each of the three owns its resource and gives it up in its
 * destructor, so an early return on failure leaks nothing. System call failures become an AppError
 * carrying the errno text, with a full disk worded apart.
 */
#include "updater/update_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/logging.hpp"

namespace tarvane::updater {
namespace {

// The '=' right after the name is checked so that "HOMEDIR=/x" does not match HOME. The first
// match wins, and "HOME=" gives the same empty text as a missing variable.
std::string variable(const Environment& environment, std::string_view name) {
  for (const std::string& entry : environment) {
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return entry.substr(name.size() + 1);
    }
  }
  return "";
}

AppError folder_failure(const std::string& path, int error_number) {
  return disk_failure("a frissítés mappája (" + path + ")", error_number);
}

// Makes `path` a folder of this user's that nobody else may enter, unless it
// is one already; a link or someone else's folder in its place is refused.
Status own_private_folder(const std::string& path) {
  // EEXIST is let through because the folder normally remains from an earlier run; the checks
  // below then decide whether it may be used.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return fail(folder_failure(path, errno));
  struct stat status {};
  // lstat looks at the link itself, where stat would follow it and report the folder it points to.
  if (::lstat(path.c_str(), &status) != 0) return fail(folder_failure(path, errno));
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) {
    return fail(AppError::internal("a frissítés mappája nem a felhasználóé: " + path));
  }
  // Any bit for group or others counts: 0755 & 077 is 055, so the mode is narrowed to 0700, while
  // 0700 & 077 is 0 and chmod is skipped.
  if ((status.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return fail(folder_failure(path, errno));
  return {};
}

// Removes the update folders a run that ended before it could clean up (a crash, a kill, a power
// cut) left in `root`: each can hold a whole package. Only those a day old go, so that a download
// another running copy has under way keeps its folder. A folder that will not go is logged, and the
// update goes on without it.
void remove_stale_folders(const std::string& root) {
  namespace fs = std::filesystem;
  const auto stale_before = fs::file_time_type::clock::now() - std::chrono::hours(24);
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
    std::error_code entry_error;
    if (!entry.path().filename().string().starts_with("update-") || !entry.is_directory(entry_error)) continue;
    // A folder's write time moves when an entry is added or removed, not when a file inside grows,
    // so the day counts from about the start of the download.
    const auto written = entry.last_write_time(entry_error);
    if (!entry_error && written < stale_before) fs::remove_all(entry.path(), entry_error);
    if (entry_error) {
      log::warn("tarvane_admin_lib::updater", "egy korábbi frissítés mappája nem törölhető",
                {{"path", entry.path().string()}, {"error", entry_error.message()}});
    }
  }
  // When the root cannot be opened, the iterator starts at its end, the loop does not run and the
  // reason is reported here.
  if (error) {
    log::warn("tarvane_admin_lib::updater", "a frissítések mappája nem olvasható",
              {{"path", root}, {"error", error.message()}});
  }
}

}  // namespace

// An exhausted quota (EDQUOT) is told to the user as a full disk, since the remedy is the same:
// free some space.
AppError disk_failure(std::string_view what, int error_number) {
  if (error_number == ENOSPC || error_number == EDQUOT) {
    return AppError::internal(std::string("nincs elég szabad hely a lemezen a frissítéshez: ") + std::string(what));
  }
  return AppError::internal(std::string(what) + ": " + std::strerror(error_number));
}

// An empty HOME counts as unset. The result may be empty when the password file has no entry
// either, so callers must check it, as create does by asking for a leading slash.
std::string home_directory(const Environment& environment) {
  if (std::string home = variable(environment, "HOME"); !home.empty()) return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

Result<std::shared_ptr<UpdateFolder>> UpdateFolder::create(const Environment& environment) {
  // The base folder rules: a relative value is ignored.
  std::string cache = variable(environment, "XDG_CACHE_HOME");
  if (!cache.starts_with('/')) {
    const std::string home = home_directory(environment);
    if (!home.starts_with('/')) return fail(AppError::internal("nincs saját mappa a frissítéshez"));
    cache = home + "/.cache";
  }
  std::error_code error;
  std::filesystem::create_directories(cache, error);
  if (error) return fail(folder_failure(cache, error.value()));
  const std::string root = cache + "/tarvane-admin";
  if (auto owned = own_private_folder(root); !owned) return fail(owned);
  // Runs only after the ownership check, so nothing is deleted in a folder that is not this
  // user's, and before the new folder exists.
  remove_stale_folders(root);
  // mkdtemp overwrites the six X characters in place, so afterwards this string is the real path
  // and can be handed to the UpdateFolder.
  std::string pattern = root + "/update-XXXXXX";
  // mkdtemp makes the folder with mode 0700 under a name nobody could take ahead.
  if (::mkdtemp(pattern.data()) == nullptr) return fail(folder_failure(root, errno));
  return std::shared_ptr<UpdateFolder>(new UpdateFolder(std::move(pattern)));
}

// The error_code form is used because an exception must not leave a destructor; a folder that
// stays behind is picked up by a later remove_stale_folders.
UpdateFolder::~UpdateFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  if (error) {
    log::warn("tarvane_admin_lib::updater", "a frissítés mappája nem törölhető",
              {{"path", path_}, {"error", error.message()}});
  }
}

Result<PackageWriter> PackageWriter::open(const UpdateFolder& folder) {
  const std::string path = folder.package_path();
  // O_EXCL refuses a file or link already under that name, and 0700 lets the owner execute the
  // package later. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (fd < 0) return fail(disk_failure("a frissítőcsomag nem hozható létre", errno));
  return PackageWriter(fd);
}

// The source is left with -1, so only one of the two writers closes the descriptor.
PackageWriter::PackageWriter(PackageWriter&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PackageWriter::~PackageWriter() {
  if (fd_ >= 0) ::close(fd_);
}

// One write call may take less than it was given: of 1000 bytes it may store 600, and the loop
// then goes on with the remaining 400. A signal that interrupts before any byte is written just
// repeats the call.
Status PackageWriter::write(std::string_view piece) {
  while (!piece.empty()) {
    const ssize_t count = ::write(fd_, piece.data(), piece.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return fail(disk_failure("a frissítőcsomag nem írható", errno));
    piece.remove_prefix(static_cast<std::size_t>(count));
  }
  return {};
}

Status PackageWriter::finish() {
  // Ownership leaves the object first, so the destructor does not close the same number again on
  // any path. The writer cannot be used after this call, whether it succeeded or not.
  const int fd = std::exchange(fd_, -1);
  if (::fsync(fd) != 0) {
    // Saved before close, which may set errno itself and hide the real reason.
    const int error_number = errno;
    ::close(fd);
    return fail(disk_failure("a frissítőcsomag nem írható", error_number));
  }
  // Some file systems report a failed write only at close, so its result counts as well.
  if (::close(fd) != 0) return fail(disk_failure("a frissítőcsomag nem írható", errno));
  return {};
}

Result<MappedFile> MappedFile::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail(disk_failure("a frissítőcsomag nem olvasható", errno));
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int error_number = errno;
    ::close(fd);
    return fail(disk_failure("a frissítőcsomag nem olvasható", error_number));
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  // mmap rejects a length of zero, so an empty file becomes an object without a mapping: bytes()
  // gives an empty span and the destructor has nothing to unmap.
  if (size == 0) {
    ::close(fd);
    return MappedFile(nullptr, 0);
  }
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping outlives the descriptor, so the file is closed at once on both paths; errno is
  // kept first because close may change it.
  const int error_number = errno;
  ::close(fd);
  if (data == MAP_FAILED) return fail(disk_failure("a frissítőcsomag nem olvasható", error_number));
  return MappedFile(static_cast<const std::uint8_t*>(data), size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile::~MappedFile() {
  if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace tarvane::updater
