// The program's first line and its fatal start-up failures, as a user
// starting it sees them.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

namespace {

struct ProgramRun {
  int status;
  std::string output;
};

// Starts the program through the shell without either display variable, so it cannot open a window
// even on a desktop machine. Its error output is merged into the one stream that is read.
ProgramRun run_program(const std::string& environment) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + environment + " " TARVANE_ADMIN_BINARY " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer{};
  while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), read);
  // Reading to the end comes first, since the program could block on a full pipe. A program killed
  // by a signal has no exit code and is reported as -1.
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Startup, FirstLineThenFatalExitWithoutADisplay) {
  const ProgramRun run = run_program("XDG_DATA_HOME=/nonexistent-tarvane NO_COLOR=1");
  EXPECT_EQ(run.status, 101);
  const std::string first_line = run.output.substr(0, run.output.find('\n'));
  // regex_match compares the whole line, so extra text or colour codes around it fail the test
  // too.
  EXPECT_TRUE(std::regex_match(
      first_line,
      std::regex(
          R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{6}Z  INFO tarvane_admin_lib: Tarvane Admin v1\.2\.0 indul)")))
      << first_line;
}

// The start line is logged at INFO, so a filter of warn hides it. Colour is recognised by the
// escape sequence that introduces it.
TEST(Startup, LogFilterFromTheEnvironment) {
  struct Case {
    std::string environment;
    bool start_line;
    bool coloured;
  };
  const std::vector<Case> cases = {
      {"TARVANE_LOG=warn NO_COLOR=1", false, false},
      {"TARVANE_LOG= NO_COLOR=1", false, false},
      {"TARVANE_LOG=debug,tarvane_admin_lib=loud NO_COLOR=1", true, false},  // rejected whole: the default
      {"TARVANE_LOG=tarvane_admin_lib=trace NO_COLOR=", true, true},
  };
  for (const Case& c : cases) {
    const ProgramRun run = run_program(c.environment);
    EXPECT_EQ(run.output.find("Tarvane Admin v1.2.0 indul") != std::string::npos, c.start_line) << c.environment;
    EXPECT_EQ(run.output.find("\x1b[") != std::string::npos, c.coloured) << c.environment;
  }
}

}  // namespace
