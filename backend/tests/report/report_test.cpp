// The permission report's workbook as it lands on disk, read back through
// its zip parts: sheets, names, bold headers, widths, frozen panes and text
// cells as a reader decodes them; the writer's refusals; a target that is
// either the whole new file or untouched; exports whose reads or seeks of
// their temporary files fail; and, in a child process, exports over a small
// temporary directory, without /proc and short of descriptors.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

#include "commands/report.hpp"
#include "commands/report_file.hpp"
#include "commands/report_workbook.hpp"
#include "report/child_process.hpp"
#include "report/failing_calls.hpp"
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

// The limit counts characters as they read back: a byte is not one, and
// neither is an escape the workbook writes for one character.
TEST_F(ReportExport, TheCellLimitCountsCharactersAsTheyReadBack) {
  std::string accented;
  for (int i = 0; i < 32767; ++i) accented += "\xc3\xa9";  // é, two bytes
  const std::string escaped = std::string(32758, 'x') + "\xEF\xBF\xBE" + "\x01" + "_x0041_";
  ASSERT_EQ(utf8_length(escaped), 32767u);
  ASSERT_EQ(code_of(write(Json::array({sheet("S", {escaped}, {{accented, escaped}})}), target)), "ok");
  EXPECT_EQ(cells_read_back(target, 1),
            Json::array({Json::array({"A1", escaped}), Json::array({"A2", accented}), Json::array({"B2", escaped})}));
  for (const std::string& over : {accented + "\xc3\xa9", escaped + "x"}) {
    const auto refused = write(Json::array({sheet("S", {}, {{over}})}), target);
    EXPECT_EQ(code_of(refused), "reportWriteFailed");
    EXPECT_EQ(detail_of(refused), "String exceeds Excel's limit of 32,767 characters.");
  }
}

// A reader takes every "_xHHHH_" in a cell for one character: a text that
// holds one, or makes one where it meets an escape the workbook writes,
// reads back as it was sent, in cells and headers alike.
TEST_F(ReportExport, TextsReadBackAsTheyWereSent) {
  const std::vector<std::string> texts = {
      "_x0041_",
      "_xFFFE_",
      "\xEF\xBF\xBE",
      "_xFFFE\x01",
      "_xffff\xEF\xBF\xBF",
      "lit _x005F_ end",
      "__x0041__x0042__",
      "_x004 _x00G1_ x0041_ _X0041_",
      "=1+1",
      "0042",
      "a\x01\x1f\tb\r\nc",
      " two  blanks ",
      "\xF0\x9F\x98\x80 <&>\"'",
  };
  ASSERT_EQ(code_of(write(Json::array({sheet("Tricky", texts, {texts})}), target)), "ok");
  EXPECT_EQ(malformed_parts(target), std::vector<std::string>{});
  Json expected = Json::array();
  for (int row = 1; row <= 2; ++row) {
    for (std::size_t column = 0; column < texts.size(); ++column) {
      expected.push_back(
          Json::array({std::string(1, static_cast<char>('A' + column)) + std::to_string(row), texts[column]}));
    }
  }
  EXPECT_EQ(cells_read_back(target, 1), expected);
  const std::string part = workbook_parts(target)["xl/worksheets/sheet1.xml"];
  EXPECT_NE(part.find("<t>_x005F_x0041_</t>"), std::string::npos);
  EXPECT_NE(part.find("<t>_x005F_xFFFE_x0001_</t>"), std::string::npos);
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

// "ok", or the failure's code and detail.
std::string outcome_of(const Status& written) {
  return written ? "ok" : std::string(written.error().code()) + ": " + written.error().detail().value_or("");
}

// A report as the command writes it (beside the target, then moved), run in
// a child by the tests that change what the system gives it.
std::string exported(const ShareReport& report, const fs::path& target) {
  return outcome_of(
      write_beside_then_move(target, [&report](const fs::path& file) { return write_report_workbook(report, file); }));
}

std::size_t entries_in(const fs::path& directory) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

ShareReport shares_of(std::size_t rows) {
  ReportSheet shares{.name = "Shares", .headers = {"Library", "Owner", "Target type", "Target", "Permission"}};
  for (std::size_t row = 1; row <= rows; ++row) {
    const std::string n = std::to_string(row);
    shares.rows.push_back({"Library " + n, "owner" + n + "@example.com", "Person", "User " + n, "Read only"});
  }
  return ShareReport{{shares}};
}

// The writer keeps the rows in the temporary directory until it packs them:
// with 2 MB there, a report of 100,000 rows fails with the system's text and
// leaves nothing at the target nor in the directory; with room it opens with
// every row.
TEST(ReportTemporaryFiles, AFullTemporaryDirectoryFailsTheReportAndRoomWritesItWhole) {
  TempFolder folder;
  const fs::path scratch = folder.path() / "tmp";
  const fs::path target = folder.path() / "report.xlsx";
  fs::create_directories(scratch);
  const ShareReport report = shares_of(100'000);
  const auto export_over = [&](const std::string& size) {
    return in_child([&] {
      if (std::string refused = private_tmpfs(scratch, size); !refused.empty()) return refused;
      ::setenv("TMPDIR", scratch.c_str(), 1);
      const std::string outcome = exported(report, target);
      return outcome + "; left in the temporary directory: " + std::to_string(entries_in(scratch));
    });
  };
  const std::string full = export_over("2m");
  if (full.starts_with(refused_mark)) GTEST_SKIP() << "a tmpfs of its own could not be had: " << full;
  std::cout << "2 MB free: " << full << "\n";
  EXPECT_EQ(full, "reportWriteFailed: No space left on device; left in the temporary directory: 0");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"tmp"});

  const std::string room = export_over("256m");
  std::cout << "with room: " << room << "\n";
  EXPECT_EQ(room, "ok; left in the temporary directory: 0");
  const std::string opened = opened_by_openpyxl(target);
  std::cout << "read back: " << opened;
  EXPECT_EQ(opened,
            "Shares 100001 ['Library 100000', 'owner100000@example.com', 'Person', 'User 100000', 'Read only']\n");
}

// Where /proc is not mounted the workbook cannot be packed in memory under
// its name there, and is packed straight into the file.
TEST(ReportTemporaryFiles, WithoutProcTheReportIsStillWritten) {
  TempFolder folder;
  const fs::path target = folder.path() / "report.xlsx";
  const std::string outcome = in_child([&] {
    if (std::string refused = private_tmpfs("/proc", "1m"); !refused.empty()) return refused;
    return exported(shares_of(3), target) + "; /proc/self: " + (fs::exists("/proc/self") ? "there" : "gone");
  });
  if (outcome.starts_with(refused_mark)) GTEST_SKIP() << "/proc could not be hidden: " << outcome;
  EXPECT_EQ(outcome, "ok; /proc/self: gone");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"report.xlsx"});
  EXPECT_EQ(opened_by_openpyxl(target),
            "Shares 4 ['Library 3', 'owner3@example.com', 'Person', 'User 3', 'Read only']\n");
}

// Out of descriptors while the sheets are added, or once packing has begun
// (each of the 58 sheets holds its row file until it is packed), the export
// says so, closes every file it opened, and a later one is written.
TEST(ReportTemporaryFiles, AnExportOutOfDescriptorsClosesWhatItOpened) {
  TempFolder folder;
  ShareReport many;
  for (int sheet = 0; sheet < 58; ++sheet)
    many.sheets.push_back({.name = "S", .headers = {"Library"}, .rows = {{"x"}}});
  // With 30 free the row files run out; with 60 the packed workbook in
  // memory, the 58 row files and the packed file fit, and packing fails at
  // the first temporary file of a part.
  for (const int free : {30, 60}) {
    const std::string outcome = in_child([&] {
      if (std::string refused = leave_descriptors(free); !refused.empty()) return refused;
      const int before = open_descriptors_below(1024);
      const Status failed = write_report_workbook(many, folder.path() / "many.xlsx");
      const int after = open_descriptors_below(1024);
      const std::string descriptors =
          before == after ? "as before" : std::to_string(before) + " before, " + std::to_string(after) + " after";
      return outcome_of(failed) + "; descriptors " + descriptors +
             "; later: " + exported(shares_of(2), folder.path() / "later.xlsx");
    });
    if (outcome.starts_with(refused_mark)) GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "reportWriteFailed: Too many open files; descriptors as before; later: ok") << free << " free";
  }
  EXPECT_EQ(folder.names(), std::vector<std::string>{"later.xlsx"});
}

// A report of no sheets holds the writer's one empty sheet, whose temporary
// file is made as any other sheet's: when none can be made, the export fails.
TEST(ReportTemporaryFiles, AReportOfNoSheetsWithoutATemporaryFileFails) {
  TempFolder folder;
  const std::string outcome = in_child([&] {
    // The one descriptor left holds the packed workbook in memory.
    if (std::string refused = leave_descriptors(1); !refused.empty()) return refused;
    return outcome_of(write_report_workbook(ShareReport{}, folder.path() / "empty.xlsx"));
  });
  if (outcome.starts_with(refused_mark)) GTEST_SKIP() << outcome;
  EXPECT_EQ(outcome, "reportWriteFailed: Too many open files");
  EXPECT_TRUE(folder.names().empty());
}

// The writer reads its temporary files back (a sheet's rows into its part,
// each part into the package) without looking at what the system answers:
// a read or a seek that fails, at any point of the copying or the packing,
// fails the export with the system's text and leaves nothing at the target.
TEST(ReportTemporaryFiles, AFailedReadOrSeekFailsTheExportWhereverItComes) {
  TempFolder folder;
  const fs::path target = folder.path() / "report.xlsx";
  for (const std::size_t rows : {200, 20'000}) {
    const ShareReport report = shares_of(rows);
    std::size_t reads = 0;
    std::size_t seeks = 0;
    {
      const FailingCalls counted(Call::read, 0);
      ASSERT_EQ(exported(report, target), "ok");
      reads = counted.reads();
      seeks = counted.seeks();
    }
    ASSERT_EQ(opened_by_openpyxl(target),
              fmt::format("Shares {} ['Library {}', 'owner{}@example.com', 'Person', 'User {}', 'Read only']\n",
                          rows + 1, rows, rows, rows));
    fs::remove(target);
    // Every read and seek of the smaller export; of the larger one every
    // hundredth read and the last 30 (the packing of the small parts), and
    // every seek.
    std::vector<std::pair<Call, std::size_t>> points;
    for (std::size_t at = 1; at <= reads; ++at) {
      if (rows == 200 || at % 100 == 1 || at + 30 > reads) points.emplace_back(Call::read, at);
    }
    for (std::size_t at = 1; at <= seeks; ++at) points.emplace_back(Call::seek, at);
    std::map<std::string, std::size_t> outcomes;
    for (const auto& [kind, at] : points) {
      std::string outcome;
      {
        const FailingCalls failing(kind, at);
        outcome = exported(report, target);
      }
      const std::string point =
          fmt::format("{} {} of {}", kind == Call::read ? "read" : "seek", at, kind == Call::read ? reads : seeks);
      ++outcomes[outcome];
      EXPECT_EQ(outcome, "reportWriteFailed: Input/output error") << rows << " rows, " << point;
      EXPECT_TRUE(folder.names().empty()) << rows << " rows, " << point;
      if (!folder.names().empty()) fs::remove(target);
    }
    std::cout << rows << " rows, " << reads << " reads and " << seeks << " seeks, " << points.size()
              << " failed in turn:";
    for (const auto& [outcome, count] : outcomes) std::cout << " " << count << " x " << outcome << ";";
    std::cout << "\n";
  }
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
