/*
 * Runs the workbook export as a blocking task and turns its outcome into the command's answer.
 */
#include "commands/report.hpp"

#include "commands/report_file.hpp"
#include "commands/report_workbook.hpp"
#include "core/task_runtime.hpp"

namespace tarvane {

Result<Json> export_share_report(AppState&, const ShareReport& report, const std::string& path) {
  auto written = run_blocking([&report, &path] {
    return write_beside_then_move(
        path, [&report](const std::filesystem::path& file) { return write_report_workbook(report, file); });
  });
  // Two results are nested: the outer one tells whether the task ran at all, the inner one whether
  // the workbook was written.
  if (!written) return fail(ErrorCode::reportWriteFailed, "background task failed");
  if (!*written) return fail(*written);
  return Json(nullptr);
}

void register_report_commands(CommandTable& table) {
  table.add("export_share_report", export_share_report, arg::Record<ShareReport>{"report"}, arg::Text{"path"});
}

}  // namespace tarvane
