/*
 * Writes a download to a temporary sibling of the target and renames it into place. The required
 * order is beside, write for each piece, finish, move_onto; created_ and kept_ record how far that
 * has gone and decide whether the destructor removes the file.
 */
#include "api/partial_file.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "api/local_file.hpp"
#include "core/encoding.hpp"
#include "core/uuid.hpp"

namespace tarvane::api {
namespace {

constexpr std::size_t max_file_name_bytes = 255;

AppError unwritable(int error_number) {
  return AppError::with_text(ErrorCode::localFileUnwritable, std::generic_category().message(error_number));
}

// The longest start of `text` of at most `bytes` bytes that ends between two
// UTF-8 sequences.
std::string_view utf8_cut(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  // Steps back while the first byte left out is a continuation byte. Cutting "aé" (61 C3 A9) at 2
  // finds A9, goes back to 1 and keeps "a".
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string partial_file_name(std::string_view target_name, std::string_view id) {
  // With a 36-character id the fixed part takes 46 bytes, leaving 209 for the name.
  const std::size_t fixed = fmt::formatted_size(".{}.{}.partial", "", id);
  const std::size_t room = max_file_name_bytes > fixed ? max_file_name_bytes - fixed : 0;
  return fmt::format(".{}.{}.partial", utf8_cut(target_name, room), id);
}

std::filesystem::path partial_download_path(const std::filesystem::path& target, std::string_view id) {
  const std::string& text = target.native();
  const std::optional<std::string> name = final_name(text);
  if (!name) return target / partial_file_name("", id);
  // The folder as written before the final name: "a/b/" of "a/b/c/.".
  std::string_view folder = without_trailing_separators(text);
  folder.remove_suffix(name->size());
  // The name is cut after the replacement, which can make it longer. The folder keeps its original
  // bytes.
  return std::string(folder) + partial_file_name(utf8_lossy(*name), id);
}

Result<PartialFile> PartialFile::beside(const std::filesystem::path& target) {
  auto id = Uuid::random();
  if (!id) return fail(id);
  return PartialFile(partial_download_path(target, id->text()));
}

PartialFile::PartialFile(PartialFile&& other) noexcept
    : path_(std::move(other.path_)),
      file_(std::move(other.file_)),
      created_(other.created_),
      kept_(std::exchange(other.kept_, true)) {}

PartialFile::~PartialFile() {
  if (kept_) return;
  file_.reset();
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

Status PartialFile::write(std::string_view piece) {
  if (auto opened = open(); !opened) return opened;
  if (std::fwrite(piece.data(), 1, piece.size(), file_.get()) != piece.size()) return fail(unwritable(errno));
  return {};
}

Status PartialFile::finish() {
  if (auto opened = open(); !opened) return opened;
  if (std::fflush(file_.get()) != 0) return fail(unwritable(errno));
  // release() comes first because fclose ends the stream even when it fails; the deleter must not
  // close it again.
  if (std::fclose(file_.release()) != 0) return fail(unwritable(errno));
  return {};
}

Status PartialFile::move_onto(const std::filesystem::path& target) {
  // Set before the rename, so the complete file survives a failed one.
  kept_ = true;
  std::error_code error;
  std::filesystem::rename(path_, target, error);
  if (error) return fail(ErrorCode::localFileUnwritable, error.message());
  return {};
}

Status PartialFile::open() {
  // created_ stays set after finish has closed the stream, so the finished file is not opened
  // again and emptied.
  if (file_ || created_) return {};
  // "w" empties a leftover file of the same name.
  file_.reset(std::fopen(path_.c_str(), "wb"));
  if (!file_) return fail(unwritable(errno));
  created_ = true;
  return {};
}

}  // namespace tarvane::api
