#pragma once
// The permission report: the interface composes every text of the workbook;
// this side only lays the sheets out and writes the file.
//
// export_share_report {report: {sheets: [{name, headers: [text],
//                                         rows: [[text]]}]},
//                      path: text}
// answers null once the workbook is at `path`, and fails with
// `reportWriteFailed` and a detail text. A report that is not of this shape
// (a missing member, a cell that is not text) is refused before it runs;
// other members of a sheet are ignored.

#include <string>

#include "app/commands.hpp"
#include "app/state.hpp"
#include "commands/report_sheets.hpp"
#include "core/json.hpp"

namespace tarvane {

// Writes the workbook on the blocking pool; needs no connection.
Result<Json> export_share_report(AppState& state, const ShareReport& report, const std::string& path);

void register_report_commands(CommandTable& table);

}  // namespace tarvane
