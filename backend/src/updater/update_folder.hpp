#pragma once
// Where an update package lives from its download to its installation: a
// fresh folder that only this user may enter, in the user's cache folder (on
// the home's file system, not a shared /tmp that may be noexec or crowded by
// other users), removed with everything in it when the last holder lets go.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/app_error.hpp"

namespace tarvane::updater {

// An environment as "NAME=value" texts.
using Environment = std::vector<std::string>;

class UpdateFolder {
 public:
  // Under $XDG_CACHE_HOME/tarvane-admin (an absolute XDG_CACHE_HOME only),
  // else ~/.cache/tarvane-admin, of the user `environment` names.
  static Result<std::shared_ptr<UpdateFolder>> create(const Environment& environment);

  ~UpdateFolder();
  UpdateFolder(const UpdateFolder&) = delete;
  UpdateFolder& operator=(const UpdateFolder&) = delete;

  const std::string& path() const { return path_; }
  // The package's file in it.
  std::string package_path() const { return path_ + "/tarvane-admin-setup"; }

 private:
  explicit UpdateFolder(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// The package's file being written piece by piece; closed when dropped.
class PackageWriter {
 public:
  static Result<PackageWriter> open(const UpdateFolder& folder);
  PackageWriter(PackageWriter&& other) noexcept;
  PackageWriter& operator=(PackageWriter&&) = delete;
  ~PackageWriter();

  Status write(std::string_view piece);
  // Flushes the file to the disk and closes it.
  Status finish();

 private:
  explicit PackageWriter(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The whole file mapped for reading, as long as the mapping lives.
class MappedFile {
 public:
  static Result<MappedFile> open(const std::string& path);
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&&) = delete;
  ~MappedFile();

  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

 private:
  MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// The failure of writing an update to the disk; a full disk says so.
AppError disk_failure(std::string_view what, int error_number);

// The home folder of the user `environment` names: its HOME, else the user's
// entry in the password file.
std::string home_directory(const Environment& environment);

}  // namespace tarvane::updater
