#pragma once
// A folder of its own for each test, and a written workbook read back
// through its zip parts (unpacked by Python's zipfile module) and checked
// part by part with Python's XML parser.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/json.hpp"

namespace tarvane::report_test {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ =
        fs::temp_directory_path() / ("tarvane-report-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(path_)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  fs::path path_;
};

inline std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every part of the workbook by its name in the archive.
inline std::map<std::string, std::string> workbook_parts(const fs::path& workbook) {
  TempFolder unpacked;
  const std::string command =
      "python3 -m zipfile -e '" + workbook.string() + "' '" + unpacked.path().string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::map<std::string, std::string> parts;
  for (const auto& entry : fs::recursive_directory_iterator(unpacked.path())) {
    if (entry.is_regular_file()) {
      parts[fs::relative(entry.path(), unpacked.path()).generic_string()] = file_text(entry.path());
    }
  }
  return parts;
}

// What a Python script prints when given `workbook` as its one argument, run
// by the system's Python, which has the system's openpyxl.
inline std::string python_output(const std::string& script, const fs::path& workbook) {
  const std::string command = "/usr/bin/python3 -c '" + script + "' '" + workbook.string() + "'";
  std::string printed;
  FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr) << command;
  if (pipe == nullptr) return printed;
  char buffer[4096];
  for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) != 0;) printed.append(buffer, count);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return printed;
}

// The XML parts of the workbook that Python's XML parser refuses, each with
// the parser's reason.
inline std::vector<std::string> malformed_parts(const fs::path& workbook) {
  std::vector<std::string> refused;
  std::istringstream lines(
      python_output("import sys, zipfile, xml.etree.ElementTree as tree\n"
                    "for name in zipfile.ZipFile(sys.argv[1]).namelist():\n"
                    "    try: tree.fromstring(zipfile.ZipFile(sys.argv[1]).read(name))\n"
                    "    except tree.ParseError as error: print(name, error)",
                    workbook));
  for (std::string line; std::getline(lines, line);) refused.push_back(line);
  return refused;
}

// Every cell of the workbook's `sheet`-th worksheet (from 1) as a reader of
// the format takes it: its reference and its text, each "_xHHHH_" read as the
// character U+HHHH, as an array of pairs.
inline Json cells_read_back(const fs::path& workbook, int sheet) {
  return Json::parse(python_output(
      "import sys, re, json, zipfile, xml.etree.ElementTree as tree\n"
      "main = \"{http://schemas.openxmlformats.org/spreadsheetml/2006/main}\"\n"
      "part = zipfile.ZipFile(sys.argv[1]).read(\"xl/worksheets/sheet" +
          std::to_string(sheet) +
          ".xml\")\n"
          "decode = lambda text: re.sub(\"_x([0-9A-Fa-f]{4})_\", lambda m: chr(int(m.group(1), 16)), text)\n"
          "print(json.dumps([[c.get(\"r\"), decode(\"\".join(t.text or \"\" for t in c.iter(main + \"t\")))]\n"
          "                  for c in tree.fromstring(part).iter(main + \"c\")]))",
      workbook));
}

// Each worksheet as openpyxl opens it: its name, its number of rows and its
// last row, one worksheet a line.
inline std::string opened_by_openpyxl(const fs::path& workbook) {
  return python_output(
      "import sys, openpyxl\n"
      "book = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
      "for sheet in book.worksheets:\n"
      "    rows = [[cell.value for cell in row] for row in sheet.iter_rows()]\n"
      "    print(sheet.title, len(rows), rows[-1] if rows else None)",
      workbook);
}

// Every match of `pattern`'s first group in `text`, in order.
inline std::vector<std::string> all_of(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex expression(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1].str());
  }
  return found;
}

}  // namespace tarvane::report_test
