#include "commands/report_workbook.hpp"

#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "commands/report_file.hpp"
#include "commands/report_scratch.hpp"
#include "core/encoding.hpp"

namespace tarvane {
namespace {

constexpr std::size_t sheet_name_limit = 31;
constexpr std::size_t narrowest_column = 10;
constexpr std::size_t widest_column = 60;
// The most characters a cell holds.
constexpr std::size_t cell_text_limit = 32'767;

AppError writer_failure(std::string text) { return AppError::with_text(ErrorCode::reportWriteFailed, std::move(text)); }

std::string writer_message(lxw_error code) {
  switch (code) {
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
      return "Row or column exceeds Excel's allowed limits (1,048,576 x 16,384).";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return "String exceeds Excel's limit of 32,767 characters.";
    default: return lxw_strerror(code);
  }
}

std::string sheet_name_message(lxw_error code, const std::string& name) {
  switch (code) {
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
      return fmt::format("Worksheet name '{}' cannot start or end with an apostrophe.", name);
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
      return fmt::format("Worksheet name '{}' has already been used in this workbook.", name);
    default: return writer_message(code);
  }
}

bool holds_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// U+FFFE and U+FFFF in UTF-8. XML 1.0 allows neither, nor the C0 controls
// but tab, line feed and carriage return (which a reader takes as a line
// feed).
constexpr std::string_view noncharacter_lead = "\xEF\xBF";
bool is_noncharacter_at(std::string_view text, std::size_t at) {
  return text.substr(at, 2) == noncharacter_lead && at + 2 < text.size() &&
         (text[at + 2] == '\xBE' || text[at + 2] == '\xBF');
}

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n'; }

// What a cell's text cannot hold as it is, so written as "_xHHHH_".
bool escaped_at(std::string_view text, std::size_t at) {
  return at < text.size() && (is_control(text[at]) || is_noncharacter_at(text, at));
}

bool is_hex_digit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// "_x" and four hex digits (either case) at `at`.
bool escape_head_at(std::string_view text, std::size_t at) {
  return text.substr(at, 2) == "_x" && at + 6 <= text.size() &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at + 2),
                     text.begin() + static_cast<std::ptrdiff_t>(at + 6), is_hex_digit);
}

// A cell's text as the format stores it: a reader takes every "_xHHHH_" for
// the character U+HHHH, so the controls, U+FFFE and U+FFFF are written that
// way, and the underscore of every "_xHHHH" that would read as one (a literal
// "_xHHHH_", or one whose next character is written as an escape) as
// "_x005F_". What reads back is the text as sent.
std::string cell_text_escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (is_control(c)) {
      escaped += fmt::format("_x{:04X}_", static_cast<unsigned char>(c));
    } else if (is_noncharacter_at(text, at)) {
      escaped += text[at + 2] == '\xBE' ? "_xFFFE_" : "_xFFFF_";
      at += 2;
    } else if (escape_head_at(text, at) && (text.substr(at + 6, 1) == "_" || escaped_at(text, at + 6))) {
      escaped += "_x005F_";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

AppError nul_in_cell(const std::string& sheet, lxw_row_t row, lxw_col_t column) {
  char column_name[LXW_MAX_COL_NAME_LENGTH];
  lxw_col_to_name(column_name, column, 0);
  return writer_failure(fmt::format(
      "Cell text holds the character U+0000, which a workbook cannot store (sheet '{}', row {}, column {}).", sheet,
      row + 1, column_name));
}

// A workbook given up before it was packed; the scratch closes the files
// it leaves open.
struct DiscardWorkbook {
  void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, DiscardWorkbook>;

// Where the writer packs the workbook: an anonymous file in memory, named
// under /proc, whose bytes reach the file in one write of the program's own,
// so a disk that fills fails with the system's text. Where /proc does not
// name it (not mounted), the writer packs straight into the file.
class PackedWorkbook {
 public:
  static Result<PackedWorkbook> create(const std::filesystem::path& file) {
    const int descriptor = ::memfd_create("tarvane-report", MFD_CLOEXEC);
    if (descriptor < 0) return fail(os_write_failure(errno));
    PackedWorkbook packed(descriptor, fmt::format("/proc/self/fd/{}", descriptor));
    struct stat by_name {};
    struct stat in_memory {};
    if (::fstat(descriptor, &in_memory) != 0) return fail(os_write_failure(errno));
    if (::stat(packed.path_.c_str(), &by_name) != 0 || by_name.st_dev != in_memory.st_dev ||
        by_name.st_ino != in_memory.st_ino) {
      return PackedWorkbook(-1, file.string());
    }
    return packed;
  }
  PackedWorkbook(PackedWorkbook&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}
  PackedWorkbook& operator=(PackedWorkbook&&) = delete;
  ~PackedWorkbook() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  // What the writer packs into.
  const std::string& path() const { return path_; }

  Status write_to(const std::filesystem::path& file) const {
    if (descriptor_ < 0) return {};
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) return fail(os_write_failure(errno));
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size == 0) return write_file_bytes(file, {});
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor_, 0);
    if (bytes == MAP_FAILED) return fail(os_write_failure(errno));
    Status written = write_file_bytes(file, {static_cast<const char*>(bytes), size});
    ::munmap(bytes, size);
    return written;
  }

 private:
  PackedWorkbook(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}
  int descriptor_;
  std::string path_;
};

// Cells beyond the writer's columns fail the write of the cell first.
lxw_col_t column_at(std::size_t index) { return static_cast<lxw_col_t>(std::min<std::size_t>(index, LXW_COL_MAX)); }
lxw_row_t row_at(std::size_t index) { return static_cast<lxw_row_t>(std::min<std::size_t>(index, LXW_ROW_MAX)); }

Status check_text(const std::string& sheet, std::size_t row, std::size_t column, const std::string& text) {
  if (holds_nul(text)) return fail(nul_in_cell(sheet, row_at(row), column_at(column)));
  // Only a text of more bytes than the limit can hold more characters.
  if (text.size() > cell_text_limit && utf8_length(text) > cell_text_limit) {
    return fail(writer_failure(writer_message(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)));
  }
  return {};
}

// The texts no workbook can hold, looked for in the order the sheets are
// written, before a workbook (and its temporary files) exists.
Status check_texts(const ShareReport& report, const std::vector<std::string>& names) {
  for (std::size_t index = 0; index < report.sheets.size(); ++index) {
    const ReportSheet& sheet = report.sheets[index];
    for (std::size_t column = 0; column < sheet.headers.size(); ++column) {
      if (auto checked = check_text(names[index], 0, column, sheet.headers[column]); !checked) return checked;
    }
    const std::size_t first_row = sheet.headers.empty() ? 0 : 1;
    for (std::size_t row = 0; row < sheet.rows.size(); ++row) {
      for (std::size_t column = 0; column < sheet.rows[row].size(); ++column) {
        if (auto checked = check_text(names[index], first_row + row, column, sheet.rows[row][column]); !checked) {
          return checked;
        }
      }
    }
  }
  return {};
}

AppError out_of_memory() { return writer_failure(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)); }

// The writer measures the text it is handed, escapes and all, against the
// cell limit, where a reader counts the characters that read back (which the
// texts were checked for): a text whose escaped form is longer than the
// writer takes is written as a stand-in, and its cell, which the worksheet
// holds by column until the row is done, then given the escaped form.
Status write_text(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t column, const std::string& text,
                  lxw_format* format) {
  // An empty text writes no cell, or an empty cell with the format.
  const std::string escaped = cell_text_escaped(text);
  const bool beyond_writer = escaped.size() > cell_text_limit && utf8_length(escaped) > cell_text_limit;
  if (lxw_error error = worksheet_write_string(worksheet, row, column, beyond_writer ? "_" : escaped.c_str(), format);
      error != LXW_NO_ERROR) {
    return fail(writer_failure(writer_message(error)));
  }
  if (!beyond_writer) return {};
  lxw_cell* cell = worksheet->array[column];
  char* stored = ::strdup(escaped.c_str());
  if (cell == nullptr || stored == nullptr) {
    std::free(stored);
    return fail(out_of_memory());
  }
  std::free(cell->u.string);
  cell->u.string = stored;
  return {};
}

Status write_sheet(lxw_workbook* workbook, lxw_format* bold, const ReportSheet& sheet, const std::string& name) {
  if (lxw_error error = workbook_validate_sheet_name(workbook, name.c_str()); error != LXW_NO_ERROR) {
    return fail(writer_failure(sheet_name_message(error, name)));
  }
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.c_str());
  if (worksheet == nullptr) return fail(out_of_memory());
  for (std::size_t column = 0; column < sheet.headers.size(); ++column) {
    if (auto written = write_text(worksheet, 0, column_at(column), sheet.headers[column], bold); !written) {
      return written;
    }
  }
  const std::size_t first_row = sheet.headers.empty() ? 0 : 1;
  for (std::size_t row = 0; row < sheet.rows.size(); ++row) {
    const std::vector<std::string>& cells = sheet.rows[row];
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (auto written = write_text(worksheet, row_at(first_row + row), column_at(column), cells[column], nullptr);
          !written) {
        return written;
      }
    }
  }
  const std::vector<std::size_t> widths = report_column_widths(sheet);
  for (std::size_t column = 0; column < widths.size(); ++column) {
    const lxw_col_t at = column_at(column);
    if (lxw_error error = worksheet_set_column(worksheet, at, at, static_cast<double>(widths[column]), nullptr);
        error != LXW_NO_ERROR) {
      return fail(writer_failure(writer_message(error)));
    }
  }
  if (!sheet.headers.empty()) worksheet_freeze_panes(worksheet, 1, 0);
  return {};
}

}  // namespace

std::string report_sheet_name(std::string_view name, const std::vector<std::string>& taken) {
  const std::string_view prefix = utf8_prefix(name, sheet_name_limit);
  // The characters a workbook refuses in a name, and those its XML cannot
  // hold or reads back as a blank, each become "_".
  std::string base;
  for (std::size_t at = 0; at < prefix.size(); ++at) {
    const char c = prefix[at];
    if (is_noncharacter_at(prefix, at)) {
      base += '_';
      at += 2;
    } else if (static_cast<unsigned char>(c) < 0x20 || std::string_view("*/:?[\\]").find(c) != std::string_view::npos) {
      base += '_';
    } else {
      base += c;
    }
  }
  // Apostrophes and blanks come off the ends in turn until neither is left
  // there: " 'Quoted' " must not keep its apostrophes.
  std::string_view kept = base;
  for (std::size_t before = kept.size() + 1; kept.size() != before;) {
    before = kept.size();
    while (kept.starts_with('\'')) kept.remove_prefix(1);
    while (kept.ends_with('\'')) kept.remove_suffix(1);
    kept = trim_white_space(kept);
  }
  base = kept.empty() ? std::string("Sheet") : std::string(kept);
  // The workbook holds names apart without regard to letter case.
  const auto is_taken = [&taken](const std::string& candidate) {
    const std::string folded = unicode_lower(candidate);
    return std::ranges::any_of(taken, [&folded](const std::string& given) { return unicode_lower(given) == folded; });
  };
  if (!is_taken(base)) return base;
  for (std::size_t n = 2;; ++n) {
    const std::string suffix = fmt::format(" ({})", n);
    std::string candidate = std::string(utf8_prefix(base, sheet_name_limit - suffix.size())) + suffix;
    if (!is_taken(candidate)) return candidate;
  }
}

std::vector<std::size_t> report_column_widths(const ReportSheet& sheet) {
  std::vector<std::size_t> widths(sheet.headers.size(), 0);
  const auto widen = [&widths](std::size_t column, const std::string& text) {
    if (column >= widths.size()) widths.resize(column + 1, 0);
    widths[column] = std::max(widths[column], utf8_length(text));
  };
  for (std::size_t column = 0; column < sheet.headers.size(); ++column) widen(column, sheet.headers[column]);
  for (const auto& row : sheet.rows) {
    for (std::size_t column = 0; column < row.size(); ++column) widen(column, row[column]);
  }
  for (std::size_t& width : widths) width = std::clamp(width, narrowest_column, widest_column);
  return widths;
}

Status write_report_workbook(const ShareReport& report, const std::filesystem::path& file) {
  std::vector<std::string> names;
  for (const ReportSheet& sheet : report.sheets) names.push_back(report_sheet_name(sheet.name, names));
  if (auto checked = check_texts(report, names); !checked) return checked;
  std::error_code no_directory;
  std::string scratch_directory = std::filesystem::temp_directory_path(no_directory).string();
  if (no_directory) return fail(writer_failure(no_directory.message()));
  auto packed = PackedWorkbook::create(file);
  if (!packed) return fail(packed);
  // Made before the workbook, so it ends after it and closes what the writer
  // leaves open. A failure of its files is the cause of whatever the writer
  // reports after it.
  WriterScratch scratch;
  const auto failure = [&scratch](Status reported) {
    if (auto kept = scratch.status(); !kept) return kept;
    return reported;
  };
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = scratch_directory.data();
  WorkbookHandle workbook(workbook_new_opt(packed->path().c_str(), &options));
  if (!workbook) return failure(fail(out_of_memory()));
  lxw_format* bold = workbook_add_format(workbook.get());
  format_set_bold(bold);
  for (std::size_t index = 0; index < report.sheets.size(); ++index) {
    if (auto written = write_sheet(workbook.get(), bold, report.sheets[index], names[index]); !written) {
      return failure(written);
    }
  }
  // A workbook holds at least one sheet. Given none, the writer adds its own
  // when packing, without looking whether its file could be made; it is
  // added here instead, where that is looked at.
  if (report.sheets.empty() && workbook_add_worksheet(workbook.get(), nullptr) == nullptr) {
    return failure(fail(out_of_memory()));
  }
  // Closing packs the workbook and frees it, whatever it returns.
  const lxw_error packing = workbook_close(workbook.release());
  if (auto kept = scratch.status(); !kept) return kept;
  if (packing != LXW_NO_ERROR) return fail(writer_failure(writer_message(packing)));
  if (scratch.made() == 0) return fail(writer_failure("The workbook writer's temporary files could not be checked."));
  return packed->write_to(file);
}

}  // namespace tarvane
