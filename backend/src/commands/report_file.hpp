#pragma once
// A report reaches its target whole or not at all: it is written to a
// temporary file beside the target (named as a download's), flushed to disk
// and renamed onto the target. Any failure, a failed rename too, removes the
// temporary file and leaves the target as it was.

#include <filesystem>
#include <functional>
#include <string_view>

#include "core/app_error.hpp"

namespace tarvane {

// `write` fills the file it is given. The file is created before `write`
// runs, so a folder that is missing or closed fails first. Failures of the
// file itself are `reportWriteFailed` with the operating system's text.
Status write_beside_then_move(const std::filesystem::path& target,
                              const std::function<Status(const std::filesystem::path& file)>& write);

// Creates or empties `file` and writes every byte of `bytes` into it.
Status write_file_bytes(const std::filesystem::path& file, std::string_view bytes);

// `reportWriteFailed` with the operating system's text for `error_number`.
AppError os_write_failure(int error_number);

}  // namespace tarvane
