/*
 * Checks which log events a filter text lets through and how a line is laid out. A filter is
 * parsed from comma-separated directives and then asked about a level and a target; formatting is
 * tested apart from it, with a fixed time.
 */
#include <gtest/gtest.h>

#include <date/date.h>

#include "core/logging.hpp"

namespace tarvane::log {
namespace {

// A directive covers its target and whatever lies below it after "::", so a name that merely
// starts with the same letters does not match. A filter that names only one target blocks even
// errors from others. Level names ignore case, the number 3 behaves like info, and empty parts
// between commas are skipped.
TEST(LogFilter, DirectivesAndTargetHierarchy) {
  struct Case {
    std::string_view filter;
    Level level;
    std::string_view target;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {default_filter, Level::info, "hyper", true},
      {default_filter, Level::debug, "hyper", false},
      {default_filter, Level::debug, "tarvane_admin_lib::commands::nas", true},
      {default_filter, Level::trace, "tarvane_admin_lib", false},
      {default_filter, Level::debug, "tarvane_admin_libx", false},  // not below the target
      {"warn", Level::info, "tarvane_admin_lib", false},
      {"warn", Level::warn, "anything", true},
      {"tarvane_admin_lib=trace", Level::trace, "tarvane_admin_lib::db", true},
      {"tarvane_admin_lib=trace", Level::error, "tarvane_migrations", false},
      {"info,,", Level::debug, "tarvane_admin_lib", false},
      {"tarvane_admin_lib", Level::trace, "tarvane_admin_lib", true},  // a target alone means all levels
      {"3", Level::info, "x", true},
      {"3", Level::debug, "x", false},
      {"off", Level::error, "x", false},
      {"DEBUG", Level::debug, "x", true},
  };
  for (const Case& c : cases) {
    auto filter = Filter::parse_strict(c.filter);
    ASSERT_TRUE(filter.has_value()) << c.filter;
    EXPECT_EQ(filter->allows(c.level, c.target), c.allowed) << c.filter << " " << c.target;
  }
}

// Parsing is all or nothing: the valid "debug" in the first value is not kept when its neighbour
// is bad.
TEST(LogFilter, OneBadDirectiveRejectsTheWholeValue) {
  EXPECT_FALSE(Filter::parse_strict("debug,tarvane_admin_lib=loud").has_value());
  EXPECT_FALSE(Filter::parse_strict("a b").has_value());
  EXPECT_FALSE(Filter::parse_strict("=info").has_value());
}

// Unlike a bad value, an empty one parses successfully. It holds no directive, so nothing matches
// and even errors are blocked.
TEST(LogFilter, EmptyValueLetsNothingThrough) {
  for (std::string_view value : {"", ",", ",,,"}) {
    auto filter = Filter::parse_strict(value);
    ASSERT_TRUE(filter.has_value());
    EXPECT_FALSE(filter->allows(Level::error, "tarvane_admin_lib"));
  }
}

// Levels are padded on the left to five characters, hence two spaces before INFO and one before
// DEBUG. 42 microseconds become .000042, and a field value containing a space is not quoted.
TEST(LogLine, ExactFormatPlainAndColoured) {
  using namespace std::chrono;
  const auto when = date::sys_days{date::year{2026} / 12 / 15} + hours{19} + minutes{5} + seconds{7} + microseconds{42};
  EXPECT_EQ(
      format_line(when, Level::info, "tarvane_admin_lib", "adatbázis megnyitva", {{"path", "/tmp/a b.db"}}, false),
      "2026-12-15T19:05:07.000042Z  INFO tarvane_admin_lib: adatbázis megnyitva path=/tmp/a b.db");
  EXPECT_EQ(format_line(when, Level::debug, "t", "m", {}, false), "2026-12-15T19:05:07.000042Z DEBUG t: m");
  // The coloured form is checked only for an escape sequence and the padded level, which leaves
  // the choice of colours open.
  const std::string coloured = format_line(when, Level::warn, "t", "m", {{"n", "1"}}, true);
  EXPECT_NE(coloured.find("\x1b["), std::string::npos);
  EXPECT_NE(coloured.find(" WARN"), std::string::npos);
}

}  // namespace
}  // namespace tarvane::log
