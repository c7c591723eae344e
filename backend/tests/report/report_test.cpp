// The permission report's workbook as it lands on disk, read back through
// its zip parts: sheets, names, bold headers, widths, frozen panes and text
// cells; the writer's refusals; a target that is either the whole new file
// or untouched.

#include <gtest/gtest.h>

#include "commands/report.hpp"
#include "commands/report_workbook.hpp"
#include "report/workbook_parts.hpp"
#include "support/command_fixture.hpp"

namespace tarvane::report_test {
namespace {

using test::code_of;

using Rows = std::vector<std::vector<std::string>>;

Json sheet(std::string name, std::vector<std::string> headers, const Rows& rows) {
  Json out = Json::object();
  out["name"] = std::move(name);
  out["headers"] = std::move(headers);
  out["rows"] = Json::array();
  for (const auto& row : rows) out["rows"].push_back(row);
  return out;
}

class ReportExport : public test::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    register_report_commands(table);
  }

  Result<Json> write(const Json& sheets, const fs::path& target) {
    return call("export_share_report", {{"report", {{"sheets", sheets}}}, {"path", target.string()}});
  }

  std::string detail_of(const Result<Json>& result) {
    return !result && result.error().detail() ? *result.error().detail() : "";
  }

  TempFolder folder;
  fs::path target = folder.path() / "permission-report-2025-03-14.xlsx";
};

// The column widths a sheet part sets, as the report asked for them (the
// writer adds its padding of 0.7109375 to each).
std::vector<std::string> widths_of(const std::string& sheet_xml) {
  std::vector<std::string> widths;
  for (const std::string& width : all_of(sheet_xml, R"re(<col min="\d+" max="\d+" width="([0-9.]+)")re")) {
    widths.push_back(std::to_string(static_cast<int>(std::stod(width) - 0.7109375 + 0.5)));
  }
  return widths;
}

TEST_F(ReportExport, TheThreeSheetsLandAsTextWithBoldFrozenHeaders) {
  const Json sheets = Json::array(
      {sheet("Shares", {"Library", "Owner", "Target type", "Target", "Permission"},
             {{"=1+1", "0042", "Person", "Ünnepi naptár ünnepi naptár", "Read only"}, {"Budget", "Bob"}}),
       sheet("Grid", {"Library", "Ann", ""}, {}),
       sheet("Coverage", {}, {{"Created", "14 Mar 2025, 10:00"}, {"Unresolved groups", ""}, {"Sales", ""}})});
  ASSERT_EQ(code_of(write(sheets, target)), "ok");
  EXPECT_EQ(folder.names(), std::vector<std::string>{target.filename().string()});

  auto parts = workbook_parts(target);
  EXPECT_EQ(all_of(parts["xl/workbook.xml"], R"re(<sheet name="([^"]*)")re"),
            (std::vector<std::string>{"Shares", "Grid", "Coverage"}));
  const std::string& shares = parts["xl/worksheets/sheet1.xml"];
  const std::string& grid = parts["xl/worksheets/sheet2.xml"];
  const std::string& coverage = parts["xl/worksheets/sheet3.xml"];

  // Style 1 is the one bold font; headers carry it, cells carry none.
  EXPECT_NE(parts["xl/styles.xml"].find(R"re(<xf numFmtId="0" fontId="1")re"), std::string::npos);
  EXPECT_NE(parts["xl/styles.xml"].find("<font><b/>"), std::string::npos);
  EXPECT_EQ(all_of(shares, R"re(<c r="([A-Z]+1)" s="1")re"), (std::vector<std::string>{"A1", "B1", "C1", "D1", "E1"}));
  EXPECT_EQ(all_of(grid, R"re(<c r="([A-Z]+1)" s="1")re"), (std::vector<std::string>{"A1", "B1", "C1"}));
  EXPECT_EQ(all_of(coverage, R"re((s="1"))re").size(), 0u);

  // Every cell is a text: a formula-looking text stays text, digits stay text.
  for (const std::string* part : {&shares, &grid, &coverage}) EXPECT_EQ(part->find("<f>"), std::string::npos);
  EXPECT_EQ(all_of(shares, R"re(<c r="([A-Z]+2)")re"), (std::vector<std::string>{"A2", "B2", "C2", "D2", "E2"}));
  EXPECT_EQ(all_of(shares, R"re(<c r="A2" t="(\w+)"><is><t>=1\+1</t>)re"), std::vector<std::string>{"inlineStr"});
  EXPECT_EQ(all_of(shares, R"re(<c r="B2" t="(\w+)"><is><t>0042</t>)re"), std::vector<std::string>{"inlineStr"});

  // The header row is frozen only where there are headers.
  const std::string pane = R"re(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)re";
  EXPECT_NE(shares.find(pane), std::string::npos);
  EXPECT_NE(grid.find(pane), std::string::npos);
  EXPECT_EQ(coverage.find("<pane"), std::string::npos);

  // Without headers the rows start in row 1, and empty texts write no cell.
  EXPECT_EQ(all_of(coverage, R"re(<c r="([A-Z]+\d+)")re"), (std::vector<std::string>{"A1", "B1", "A2", "A3"}));

  // 27 characters of accented text are 27 wide, not their byte count.
  EXPECT_EQ(widths_of(shares), (std::vector<std::string>{"10", "10", "11", "27", "10"}));
  EXPECT_EQ(widths_of(grid), (std::vector<std::string>{"10", "10", "10"}));
  EXPECT_EQ(widths_of(coverage), (std::vector<std::string>{"17", "18"}));
}

TEST(ReportColumnWidths, LongestTextBetweenTenAndSixty) {
  const ReportSheet sheet{.name = "S",
                          .headers = {"Twelve chars", "abc"},
                          .rows = {{"abc", std::string(200, 'x')}, {"a", "b", "ééééééééééééééé"}}};
  EXPECT_EQ(report_column_widths(sheet), (std::vector<std::size_t>{12, 60, 15}));
  EXPECT_EQ(report_column_widths(ReportSheet{.name = "S", .headers = {"Library"}}), std::vector<std::size_t>{10});
  EXPECT_TRUE(report_column_widths(ReportSheet{.name = "S"}).empty());
}

TEST(ReportSheetName, RuleThenSuffixWithinThirtyOneCharacters) {
  const std::string thirty_one = "Négyzetes táblázatok listája 31";
  ASSERT_EQ(utf8_length(thirty_one), 31u);
  struct Case {
    std::string name;
    std::vector<std::string> taken;
    std::string given;
  };
  const std::vector<Case> cases = {
      {"Shares", {}, "Shares"},
      {"Shares", {"Shares"}, "Shares (2)"},
      {"Shares", {"Shares", "Shares (2)"}, "Shares (3)"},
      {"Grid (2)", {"Grid", "Grid (2)"}, "Grid (2) (2)"},
      // The workbook compares names without regard to letter case.
      {"shares", {"Shares"}, "shares (2)"},
      {"Grid", {"GRID", "grid (2)"}, "Grid (3)"},
      {"Ärvíz", {"ÁRVÍZ"}, "Ärvíz"},
      {"Árvíz", {"ÁRVÍZ"}, "Árvíz (2)"},
      {thirty_one, {thirty_one}, "Négyzetes táblázatok listáj (2)"},
      {thirty_one + " and more", {}, thirty_one},
      {"a/b:c", {}, "a_b_c"},
      {"[x]", {}, "_x_"},
      {"*?\\", {}, "___"},
      {"'Q1/Q2'", {}, "Q1_Q2"},
      {"   ", {}, "Sheet"},
      {"''", {}, "Sheet"},
      {"\u00a0Grid\u3000", {}, "Grid"},
      // Apostrophes and blanks come off in turn, however they are nested.
      {" 'x' ", {}, "x"},
      {"' 'Quoted' '", {}, "Quoted"},
      {" ' ' ", {}, "Sheet"},
      {std::string(29, 'a') + " '" + "bc", {}, std::string(29, 'a')},
      // What the workbook's XML cannot hold, or reads back as a blank, goes
      // as "*" does, so two names kept apart here stay apart when read.
      {"a\tb\r\nc", {}, "a_b__c"},
      {std::string("x\0\x01\x1f", 4), {}, "x___"},
      {"A\xEF\xBF\xBE"
       "B\xEF\xBF\xBF",
       {},
       "A_B_"},
      {"a\tb", {"a b"}, "a_b"},
      {"a\nb", {"a_b"}, "a_b (2)"},
      {"\t Grid \n", {}, "_ Grid _"},
      {"a\xEF\xBF\xBD\x7f", {}, "a\xEF\xBF\xBD\x7f"},
  };
  for (const Case& c : cases) EXPECT_EQ(report_sheet_name(c.name, c.taken), c.given) << c.name;
}

TEST_F(ReportExport, SheetNamesAreMadeUniqueAndAnEmptyReportHasTheWritersSheet) {
  const Rows rows = {{"x"}};
  ASSERT_EQ(code_of(write(Json::array({sheet("Grid", {}, rows), sheet("Grid", {}, rows), sheet("Grid (2)", {}, rows),
                                       sheet("a/b:c", {}, rows), sheet(" 'Quoted'", {}, rows), sheet("Alice", {}, rows),
                                       sheet("alice", {}, rows)}),
                          target)),
            "ok");
  EXPECT_EQ(all_of(workbook_parts(target)["xl/workbook.xml"], R"re(<sheet name="([^"]*)")re"),
            (std::vector<std::string>{"Grid", "Grid (2)", "Grid (2) (2)", "a_b_c", "Quoted", "Alice", "alice (2)"}));

  ASSERT_EQ(code_of(write(Json::array(), target)), "ok");
  EXPECT_EQ(all_of(workbook_parts(target)["xl/workbook.xml"], R"re(<sheet name="([^"]*)")re"),
            std::vector<std::string>{"Sheet1"});
}

TEST_F(ReportExport, WriterRefusalsLeaveNothingBehind) {
  struct Case {
    Json sheets;
    std::string detail;
  };
  const std::vector<std::string> wide_row(16385, "x");
  const std::vector<Case> cases = {
      {Json::array({sheet("S", {}, {{std::string(32768, 'x')}})}),
       "String exceeds Excel's limit of 32,767 characters."},
      {Json::array({sheet("S", {}, {wide_row})}), "Row or column exceeds Excel's allowed limits (1,048,576 x 16,384)."},
      {Json::array({sheet("Shares", {"Library", "Owner"}, {{"ok", std::string("a\0b", 3)}})}),
       "Cell text holds the character U+0000, which a workbook cannot store (sheet 'Shares', row 2, column B)."},
      {Json::array({sheet("Shares", {std::string("Li\0brary", 8)}, {})}),
       "Cell text holds the character U+0000, which a workbook cannot store (sheet 'Shares', row 1, column A)."},
  };
  for (const Case& c : cases) {
    const auto written = write(c.sheets, target);
    EXPECT_EQ(code_of(written), "reportWriteFailed");
    EXPECT_EQ(detail_of(written), c.detail);
    EXPECT_TRUE(folder.names().empty()) << c.detail;
  }
}

TEST_F(ReportExport, TheCellLimitCountsCharactersNotBytes) {
  std::string at_limit;
  for (int i = 0; i < 32767; ++i) at_limit += "\xc3\xa9";  // é, two bytes
  EXPECT_EQ(code_of(write(Json::array({sheet("S", {}, {{at_limit}})}), target)), "ok");
  const auto over = write(Json::array({sheet("S", {}, {{at_limit + "\xc3\xa9"}})}), target);
  EXPECT_EQ(code_of(over), "reportWriteFailed");
  EXPECT_EQ(detail_of(over), "String exceeds Excel's limit of 32,767 characters.");
}

std::size_t open_descriptors() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Each refusal comes after a first sheet, whose worksheet holds a temporary
// file while the workbook is open.
TEST_F(ReportExport, FailedExportsLeaveNoDescriptorOpen) {
  const Json first = sheet("Shares", {"Library"}, {{"Plans"}});
  const std::vector<Json> refused = {
      Json::array({first, sheet("S", {}, {{"ok", std::string("a\0b", 3)}})}),
      Json::array({first, sheet("S", {}, {{std::string(32768, 'x')}})}),
      Json::array({first, sheet("S", {}, {std::vector<std::string>(16385, "x")})}),
  };
  const std::size_t before = open_descriptors();
  for (std::size_t round = 0; round < 150; ++round) {
    EXPECT_EQ(code_of(write(refused[round % refused.size()], target)), "reportWriteFailed") << round;
  }
  EXPECT_EQ(open_descriptors(), before);
  ASSERT_EQ(code_of(write(Json::array({first}), target)), "ok");
  EXPECT_EQ(file_text(target).substr(0, 2), "PK");
}

// A worksheet without a cell, and the one empty worksheet of a report
// without sheets, release their temporary files as a full one does; a disk
// that fills fails with the system's text and leaves none open either.
TEST_F(ReportExport, FinishedAndFullDiskExportsLeaveNoDescriptorOpen) {
  const std::vector<Json> empty = {
      Json::array({sheet("Coverage", {}, {{"", ""}, {}})}),
      Json::array(),
      Json::array({sheet("Shares", {"Library"}, {{"Plans"}}), sheet("Empty", {}, {})}),
  };
  const ShareReport three{{{.name = "Shares", .headers = {"Library"}, .rows = {{"Plans"}}},
                           {.name = "Grid", .headers = {"Library", "alice"}, .rows = {{"Plans", "Read only"}}},
                           {.name = "Coverage", .headers = {}, .rows = {{"Share rows", "1"}}}}};
  const std::size_t before = open_descriptors();
  for (std::size_t round = 0; round < 150; ++round) {
    ASSERT_EQ(code_of(write(empty[round % empty.size()], target)), "ok") << round;
  }
  for (std::size_t round = 0; round < 20; ++round) {
    const Status written = write_report_workbook(three, "/dev/full");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code(), "reportWriteFailed");
    EXPECT_EQ(written.error().detail().value_or(""), "No space left on device");
  }
  EXPECT_EQ(open_descriptors(), before);
}

// Texts as a server and the page pass them on: what XML 1.0 does not allow
// is written the way the writer writes controls in cells, and every part of
// the workbook is well-formed.
TEST_F(ReportExport, TextsXmlCannotHoldLeaveEveryPartWellFormed) {
  const std::string odd = std::string("a\x01\tb\x1f") + "\xEF\xBF\xBE" + "c" + "\xEF\xBF\xBF";
  ASSERT_EQ(code_of(write(Json::array({sheet(odd, {odd, "Owner"}, {{odd, "x\ny"}}), sheet("a\tb", {}, {{"1"}}),
                                       sheet("a\nb", {}, {{"2"}})}),
                          target)),
            "ok");
  EXPECT_EQ(malformed_parts(target), std::vector<std::string>{});
  auto parts = workbook_parts(target);
  EXPECT_EQ(all_of(parts["xl/workbook.xml"], R"re(<sheet name="([^"]*)")re"),
            (std::vector<std::string>{"a__b__c_", "a_b", "a_b (2)"}));
  EXPECT_EQ(all_of(parts["xl/worksheets/sheet1.xml"], R"re(<t[^>]*>([^<]*)</t>)re"),
            (std::vector<std::string>{"a_x0001_\tb_x001F__xFFFE_c_xFFFF_", "Owner", "a_x0001_\tb_x001F__xFFFE_c_xFFFF_",
                                      "x\ny"}));
}

TEST_F(ReportExport, ATargetIsReplacedWholeOrLeftAsItWas) {
  const Json good = Json::array({sheet("Shares", {"Library"}, {{"Plans"}})});
  const Json refused = Json::array({sheet("Grid", {}, {}), sheet("S", {}, {{std::string(32768, 'x')}})});
  std::ofstream(target) << "the previous report";

  EXPECT_EQ(code_of(write(refused, target)), "reportWriteFailed");
  EXPECT_EQ(file_text(target), "the previous report");
  EXPECT_EQ(folder.names(), std::vector<std::string>{target.filename().string()});

  ASSERT_EQ(code_of(write(good, target)), "ok");
  EXPECT_EQ(file_text(target).substr(0, 2), "PK");
  EXPECT_EQ(folder.names(), std::vector<std::string>{target.filename().string()});

  // A folder that is not there fails with the system's text.
  const auto missing = write(good, folder.path() / "gone" / "report.xlsx");
  EXPECT_EQ(code_of(missing), "reportWriteFailed");
  EXPECT_EQ(detail_of(missing), "No such file or directory");

  // A rename that fails (the target is a folder with something in it)
  // removes the temporary file and leaves the folder as it was.
  const fs::path taken = folder.path() / "taken.xlsx";
  fs::create_directories(taken / "inside");
  const auto renamed = write(good, taken);
  EXPECT_EQ(code_of(renamed), "reportWriteFailed");
  EXPECT_EQ(detail_of(renamed), "Is a directory");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{target.filename().string(), "taken.xlsx"}));
  EXPECT_TRUE(fs::exists(taken / "inside"));
}

TEST_F(ReportExport, AReportOfAnotherShapeIsRefusedBeforeTheBody) {
  const std::string path = target.string();
  const std::string prefix = "invalid args `report` for command `export_share_report`: ";
  struct Case {
    Json report;
    std::string reason;
  };
  const auto sheets_of = [](Json sheet_value) { return Json{{"sheets", Json::array({std::move(sheet_value)})}}; };
  const std::vector<Case> cases = {
      {Json::object(), "missing field `sheets`"},
      {sheets_of({{"name", "S"}, {"rows", Json::array()}}), "missing field `headers`"},
      {sheets_of({{"name", "S"}, {"headers", Json::array()}}), "missing field `rows`"},
      {sheets_of({{"headers", Json::array()}, {"rows", Json::array()}}), "missing field `name`"},
      {sheets_of({{"name", "S"}, {"headers", Json::array()}, {"rows", Json::array({Json::array({"a", 1})})}}),
       "invalid type: integer `1`, expected a string"},
      {sheets_of({{"name", "S"}, {"headers", Json::array({nullptr})}, {"rows", Json::array()}}),
       "invalid type: null, expected a string"},
      {Json{{"sheets", "Shares"}}, "invalid type: string \"Shares\", expected a sequence"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal_of("export_share_report", {{"report", c.report}, {"path", path}}), prefix + c.reason);
  }
  EXPECT_EQ(refusal_of("export_share_report", {{"report", {{"sheets", Json::array()}}}}),
            "invalid args `path` for command `export_share_report`: command export_share_report missing required "
            "key path");
  EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace tarvane::report_test
