/*
 * Tests reading date-time texts leniently, alone and as a field of a strict record, and writing
 * them back in RFC 3339 form. Reading yields an Instant in UTC, or no value for a blank text, or
 * one of a few fixed error texts. The writer's output is fed from the same Instant type, and the
 * last test joins both directions in a round trip.
 */
#include "core/datetime.hpp"

#include <date/date.h>
#include <gtest/gtest.h>

namespace tarvane {
namespace {

using namespace std::chrono;

// Builds the expected value from UTC calendar parts. Whole seconds and nanoseconds are passed
// separately, so a fraction never has to be folded into a single nanosecond count.
Instant at(int y, unsigned m, unsigned d, int h, int min, int s, std::uint32_t ns = 0) {
  return Instant{date::sys_days{date::year{y} / date::month{m} / date::day{d}} + hours{h} + minutes{min} + seconds{s},
                 ns};
}

// Offsets are removed to reach UTC: 10:20:30+02:00 is 08:20:30. The bytes E2 88 92 are the Unicode
// minus sign, so that case means -01:30 and gives 11:50:30; its literal is split because the
// digits would otherwise be read as part of the hex escape. Fraction digits past the ninth are cut
// off, and second 60 rolls over into the next minute.
TEST(LenientDateTime, AcceptsTheRelaxedForms) {
  const struct {
    const char* text;
    Instant expected;
  } cases[] = {
      {"2024-03-01T10:20:30Z", at(2024, 3, 1, 10, 20, 30)},
      {"2024-03-01 10:20:30+00:00", at(2024, 3, 1, 10, 20, 30)},
      {"2024-03-01t10:20:30.123456789z", at(2024, 3, 1, 10, 20, 30, 123456789)},
      {"2024-03-01T10:20:30.1234567891234Z", at(2024, 3, 1, 10, 20, 30, 123456789)},
      {"2024-03-01T10:20:30 uTc", at(2024, 3, 1, 10, 20, 30)},
      {"2024-03-01T10:20:30+02:00", at(2024, 3, 1, 8, 20, 30)},
      {"+0000000000000000000000002024-03-01T10:20:30Z", at(2024, 3, 1, 10, 20, 30)},
      {"2024-03-01T10:20:30\xE2\x88\x92"
       "01 30",
       at(2024, 3, 1, 11, 50, 30)},
      {"  2024- 3-1T1:2:3Z  ", at(2024, 3, 1, 1, 2, 3)},
      {"2016-12-31T23:59:60Z", at(2017, 1, 1, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    auto parsed = parse_lenient_datetime(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text << ": " << parsed.error();
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

// The range is judged after the offset is applied: 9999-12-31T23:00:00-01:30 is already 00:30 in
// year 10000. A text without an offset counts as unfinished, not as local time.
TEST(LenientDateTime, RefusalsUseTheParsersTexts) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"2024-03-01T10:20:30", "premature end of input"},
      {"2024-03-01", "premature end of input"},
      {"2024-13-01T10:20:30Z", "input is out of range"},
      {"2023-02-30T10:20:30Z", "input is out of range"},
      {"2024-03-01T24:00:00Z", "input is out of range"},
      {"2024-03-01T10:20:30+24:00", "input is out of range"},
      {"2024-03-01X10:20:30Z", "input contains invalid characters"},
      {"2024-03-01T10:20:30 CET", "input contains invalid characters"},
      {"2024-03-01T10:20:30Z junk", "trailing input"},
      // Only years RFC 3339 can write, judged in UTC; a long year does not overflow.
      {"+9999999999999999999-01-01T00:00:00Z", "input is out of range"},
      {"+99999999999999999999999999-01-01T00:00:00Z", "input is out of range"},
      {"+10000-01-01T00:00:00Z", "input is out of range"},
      {"9999-12-31T23:00:00-01:30", "input is out of range"},
      {"-0001-12-31T23:59:59Z", "input is out of range"},
      {"0000-01-01T00:30:00+01:00", "input is out of range"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_lenient_datetime(c.text);
    ASSERT_FALSE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed.error(), c.message) << c.text;
  }
}

// Minimal record with one optional field. Its description is a static local, so it is built once,
// on first use.
struct RawStamped {
  std::optional<Instant> mtime;
  static const strict::Record<RawStamped>& record() {
    static const strict::Record<RawStamped> r{
        "RawStamped", {strict::optional_field("mtime", &RawStamped::mtime, deserialize_optional_datetime)}};
    return r;
  }
};

// A missing key, null, an empty or blank text and an empty array all mean no value. Records can
// also be given as arrays, with fields taken by position.
TEST(LenientDateTime, AsARecordField) {
  for (const char* none : {"{}", R"({"mtime":null})", R"({"mtime":""})", R"({"mtime":" \t"})", "[]"}) {
    auto read = strict::read<RawStamped>(none);
    ASSERT_TRUE(read.has_value()) << none;
    EXPECT_EQ(read->mtime, std::nullopt) << none;
  }
  EXPECT_EQ(strict::read<RawStamped>(R"(["2024-03-01T10:20:30Z"])")->mtime, at(2024, 3, 1, 10, 20, 30));
  // The reported column is the end of the offending value: the number fills columns 10 to 19. In
  // the next check the closing quote is at column 21.
  EXPECT_EQ(strict::read<RawStamped>(R"({"mtime":1700000000})").error().text(),
            "invalid type: integer, expected a date-time text at line 1 column 19");
  EXPECT_EQ(strict::read<RawStamped>(R"({"mtime":"2024-03-01"})").error().text(),
            "premature end of input at line 1 column 21");
}

// Fractions are written in groups of three digits, as few as keep the value exact: 120000000 ns
// gives .120 and 5 ns needs all nine. UTC is written as +00:00, not Z.
TEST(Rfc3339Writer, UtcOffsetAndFewestExactFractionDigits) {
  EXPECT_EQ(format_rfc3339(at(2024, 3, 1, 10, 20, 30)), "2024-03-01T10:20:30+00:00");
  EXPECT_EQ(format_rfc3339(at(2024, 3, 1, 10, 20, 30, 120000000)), "2024-03-01T10:20:30.120+00:00");
  EXPECT_EQ(format_rfc3339(at(2024, 3, 1, 10, 20, 30, 1000)), "2024-03-01T10:20:30.000001+00:00");
  EXPECT_EQ(format_rfc3339(at(2024, 3, 1, 10, 20, 30, 5)), "2024-03-01T10:20:30.000000005+00:00");
}

// The 1677 and 2262 texts lie one nanosecond outside what a signed 64-bit count of nanoseconds
// since 1970 can hold, so a switch to such a count would fail here.
TEST(Rfc3339Writer, EveryYearFromOneToNineThousandNineHundredNinetyNineIsExact) {
  for (const char* text : {"0001-01-01T00:00:00+00:00", "1600-01-01T00:00:00+00:00",
                           "1677-09-21T00:12:43.145224191+00:00", "1969-12-31T23:59:59.999999999+00:00",
                           "2262-04-11T23:47:16.854775808+00:00", "9999-12-31T23:59:59.999999999+00:00"}) {
    auto read = parse_lenient_datetime(text);
    // Two checks are needed: the text parsed, and it was not taken as blank.
    ASSERT_TRUE(read.has_value() && read->has_value()) << text;
    EXPECT_EQ(format_rfc3339(**read), text);
  }
  EXPECT_LT(**parse_lenient_datetime("0001-01-01T00:00:00Z"), **parse_lenient_datetime("9999-12-31T00:00:00Z"));
}

}  // namespace
}  // namespace tarvane
