#pragma once
// The permission report's records as the interface sends them: sheets of
// texts, read by the report command and laid out by the workbook.

#include <string>
#include <vector>

#include "core/input_record.hpp"
#include "core/json.hpp"

namespace tarvane {

struct ReportSheet {
  std::string name;
  std::vector<std::string> headers;
  // Rows may differ in length.
  std::vector<std::vector<std::string>> rows;
};

struct ShareReport {
  std::vector<ReportSheet> sheets;
  static record::Read<ShareReport> from_json(const Json& value);
};

}  // namespace tarvane
