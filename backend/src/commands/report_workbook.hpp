#pragma once
// The report's workbook: one worksheet per sheet, in order, under a name the
// workbook accepts; the headers bold in the first row, every cell a text
// (nothing becomes a number or a formula) that reads back as it was sent,
// columns 10 to 60 characters wide by their longest text, and the header row
// frozen. Rows are written in order and not kept by the writer, so its memory
// stays flat in the row count; the rows wait in the writer's temporary files
// in the system's temporary directory, every write of which is checked, and
// the packed workbook is held in memory and written to the file in one go.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands/report_sheets.hpp"
#include "core/app_error.hpp"

namespace tarvane {

// The first 31 characters with "*/:?[\]", the C0 controls, U+FFFE and
// U+FFFF (which the workbook's XML cannot hold or reads as a blank) each as
// "_", without apostrophes or white space at the ends (taken off in turn
// until neither is there), "Sheet" when nothing is left; a name already in
// `taken`, compared without
// regard to letter case as the workbook compares, gets " (2)", " (3)", …
// within 31 characters.
std::string report_sheet_name(std::string_view name, const std::vector<std::string>& taken);

// Per column up to the widest of the headers and the rows: the most
// characters (Unicode scalar values) of its texts, at least 10, at most 60.
std::vector<std::size_t> report_column_widths(const ReportSheet& sheet);

// Builds the workbook and writes it to `file`; every failure is
// `reportWriteFailed` with the writer's message (or its detail for a text
// holding U+0000, which the writer would cut short without a word), or the
// system's text when a temporary file or the file cannot be written. Every
// file the export opened is closed when it returns.
Status write_report_workbook(const ShareReport& report, const std::filesystem::path& file);

}  // namespace tarvane
