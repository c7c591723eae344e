/*
 * Reads the report's JSON into plain records, checking the shape on the way down: report, sheets,
 * then headers and rows of texts. The first mismatch ends the reading and its message travels up
 * unchanged, so a caller gets a whole report or a refusal, never a part. Lengths, names and
 * characters are not judged here.
 */
#include "commands/report_sheets.hpp"

#include <fmt/format.h>

namespace tarvane {
namespace {

// Returns a pointer into `object`, valid only as long as that JSON lives; on null, `refusal` holds
// the message to pass on.
const Json* required_member(const Json& object, std::string_view key, std::string& refusal) {
  const Json* value = record::field(object, key);
  if (value == nullptr) refusal = fmt::format("missing field `{}`", key);
  return value;
}

record::Read<std::vector<std::string>> texts_of(const Json& value) {
  if (!value.is_array()) return record::invalid_type(value, "a sequence");
  std::vector<std::string> texts;
  texts.reserve(value.size());
  for (const Json& item : value) {
    // Nothing is converted: ["a", 5] is refused as a whole because of the number, while an empty
    // array gives an empty list.
    if (!item.is_string()) return record::invalid_type(item, "a string");
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

record::Read<ReportSheet> sheet_of(const Json& value) {
  if (!value.is_object()) return record::invalid_type(value, "struct ReportSheet");
  ReportSheet sheet;
  auto name = record::required_text(value, "name");
  if (!name) return std::unexpected(name.error());
  sheet.name = std::move(*name);
  std::string refusal;
  const Json* headers = required_member(value, "headers", refusal);
  if (headers == nullptr) return std::unexpected(refusal);
  auto header_texts = texts_of(*headers);
  if (!header_texts) return std::unexpected(header_texts.error());
  sheet.headers = std::move(*header_texts);
  const Json* rows = required_member(value, "rows", refusal);
  if (rows == nullptr) return std::unexpected(refusal);
  if (!rows->is_array()) return record::invalid_type(*rows, "a sequence");
  sheet.rows.reserve(rows->size());
  for (const Json& row : *rows) {
    // Each row is read on its own and not measured against the headers, so [["a", "b"], ["c"]] is
    // accepted under three headers.
    auto cells = texts_of(row);
    if (!cells) return std::unexpected(cells.error());
    sheet.rows.push_back(std::move(*cells));
  }
  return sheet;
}

}  // namespace

record::Read<ShareReport> ShareReport::from_json(const Json& value) {
  if (!value.is_object()) return record::invalid_type(value, "struct ShareReport");
  std::string refusal;
  const Json* sheets = required_member(value, "sheets", refusal);
  if (sheets == nullptr) return std::unexpected(refusal);
  // An empty array passes and gives a report without sheets.
  if (!sheets->is_array()) return record::invalid_type(*sheets, "a sequence");
  ShareReport report;
  report.sheets.reserve(sheets->size());
  for (const Json& item : *sheets) {
    auto sheet = sheet_of(item);
    if (!sheet) return std::unexpected(sheet.error());
    report.sheets.push_back(std::move(*sheet));
  }
  return report;
}

}  // namespace tarvane
