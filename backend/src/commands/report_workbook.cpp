#include "commands/report_workbook.hpp"

#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "commands/report_file.hpp"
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
// but tab, line feed and carriage return; the writer passes them through
// as they come, except the controls in cells.
constexpr std::string_view noncharacter_lead = "\xEF\xBF";
bool is_noncharacter_at(std::string_view text, std::size_t at) {
  return text.substr(at, 2) == noncharacter_lead && at + 2 < text.size() &&
         (text[at + 2] == '\xBE' || text[at + 2] == '\xBF');
}

bool holds_noncharacter(std::string_view text) {
  for (std::size_t at = text.find(noncharacter_lead); at != std::string_view::npos;
       at = text.find(noncharacter_lead, at + 1)) {
    if (is_noncharacter_at(text, at)) return true;
  }
  return false;
}

// A cell's text as the writer writes the controls in it: U+FFFE and U+FFFF
// as "_xFFFE_" and "_xFFFF_", which a spreadsheet reads back as the
// character.
std::string noncharacters_escaped(std::string_view text) {
  std::string escaped;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!is_noncharacter_at(text, at)) {
      escaped += text[at];
      continue;
    }
    escaped += text[at + 2] == '\xBE' ? "_xFFFE_" : "_xFFFF_";
    at += 2;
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

// In constant-memory mode each worksheet keeps its rows in a temporary file
// until the workbook is packed. Packing closes it only for a worksheet that
// holds a cell, and freeing a workbook never does: these close it.
void close_row_file(lxw_worksheet* worksheet) {
  if (worksheet->optimize_tmpfile == nullptr) return;
  if (worksheet->file == worksheet->optimize_tmpfile) worksheet->file = nullptr;
  std::fclose(worksheet->optimize_tmpfile);
  worksheet->optimize_tmpfile = nullptr;
}

// Before packing: a worksheet without a cell packs without its row file.
void close_row_files_of_empty_sheets(lxw_workbook* workbook) {
  lxw_worksheet* worksheet = nullptr;
  STAILQ_FOREACH(worksheet, workbook->worksheets, list_pointers) {
    if (worksheet->dim_rowmin == LXW_ROW_MAX) close_row_file(worksheet);
  }
}

// A workbook given up before it was packed.
struct DiscardWorkbook {
  void operator()(lxw_workbook* workbook) const {
    lxw_worksheet* worksheet = nullptr;
    STAILQ_FOREACH(worksheet, workbook->worksheets, list_pointers) close_row_file(worksheet);
    lxw_workbook_free(workbook);
  }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, DiscardWorkbook>;

// The packed workbook in memory: the writer packs it into an anonymous file
// in memory, opened by its name under /proc, and it reaches the disk in one
// write of the program's own. So a disk that fills fails that write, with
// the system's text, and never the packing, which would leave the row files
// of the sheets not yet packed open.
class MemoryFile {
 public:
  static Result<MemoryFile> create() {
    const int descriptor = ::memfd_create("tarvane-report", MFD_CLOEXEC);
    if (descriptor < 0) return fail(os_write_failure(errno));
    return MemoryFile(descriptor);
  }
  MemoryFile(MemoryFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  MemoryFile& operator=(MemoryFile&&) = delete;
  ~MemoryFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  std::string path() const { return fmt::format("/proc/self/fd/{}", descriptor_); }

  Status write_to(const std::filesystem::path& file) const {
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
  explicit MemoryFile(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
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

Status write_text(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t column, const std::string& text,
                  lxw_format* format) {
  // An empty text writes no cell, or an empty cell with the format.
  const std::string escaped = holds_noncharacter(text) ? noncharacters_escaped(text) : std::string();
  const char* written = escaped.empty() ? text.c_str() : escaped.c_str();
  if (lxw_error error = worksheet_write_string(worksheet, row, column, written, format); error != LXW_NO_ERROR) {
    return fail(writer_failure(writer_message(error)));
  }
  return {};
}

Status write_sheet(lxw_workbook* workbook, lxw_format* bold, const ReportSheet& sheet, const std::string& name) {
  if (lxw_error error = workbook_validate_sheet_name(workbook, name.c_str()); error != LXW_NO_ERROR) {
    return fail(writer_failure(sheet_name_message(error, name)));
  }
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.c_str());
  if (worksheet == nullptr) return fail(writer_failure(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)));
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
  auto packed = MemoryFile::create();
  if (!packed) return fail(packed);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  WorkbookHandle workbook(workbook_new_opt(packed->path().c_str(), &options));
  if (!workbook) return fail(writer_failure(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)));
  lxw_format* bold = workbook_add_format(workbook.get());
  format_set_bold(bold);
  for (std::size_t index = 0; index < report.sheets.size(); ++index) {
    if (auto written = write_sheet(workbook.get(), bold, report.sheets[index], names[index]); !written) return written;
  }
  // The one empty worksheet of a report without sheets, added here as the
  // writer would add it when it packs ("Sheet1"), so its row file is closed
  // as any empty sheet's.
  if (report.sheets.empty() && workbook_add_worksheet(workbook.get(), nullptr) == nullptr) {
    return fail(writer_failure(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)));
  }
  close_row_files_of_empty_sheets(workbook.get());
  // Closing packs the workbook and frees it, whatever it returns.
  if (lxw_error error = workbook_close(workbook.release()); error != LXW_NO_ERROR) {
    return fail(writer_failure(writer_message(error)));
  }
  return packed->write_to(file);
}

}  // namespace tarvane
