/*
 * Checks the strict JSON reader, which fills a struct from a field list and refuses a bad text
 * with a message, line and column. The struct declared here exercises required, nullable and
 * defaulted fields; later tests apply the same rules to real records, a sign-in reply and a
 * command argument. Many tests compare the whole error text, so wording and column are both part
 * of what is fixed. Depth is checked for texts and for trees that are already parsed.
 */
#include "core/strict_json.hpp"

#include <gtest/gtest.h>

#include "api/auth.hpp"
#include "commands/bulk.hpp"
#include "core/page_info.hpp"
#include "support/command_fixture.hpp"

namespace tarvane {
namespace {

// Covers the combinations a record can have. `label` is listed with `field`, so its key must be
// present although its value may be null; `count`, `size` and `tags` may be left out and then keep
// their initial values.
struct RawItem {
  std::string id;
  std::optional<std::string> label;
  std::uint32_t count = 7;
  std::optional<std::int64_t> size;
  std::vector<std::string> tags;

  static const strict::Record<RawItem>& record() {
    // The order of this list is also the order of elements when the record comes as an array, so
    // moving an entry changes how such a text is read. The static is built once, on first use, and
    // handed out by reference.
    static const strict::Record<RawItem> r{"RawItem",
                                           {
                                               strict::field("id", &RawItem::id),
                                               strict::field("label", &RawItem::label),
                                               strict::optional_field("count", &RawItem::count),
                                               strict::optional_field("size", &RawItem::size),
                                               strict::optional_field("tags", &RawItem::tags),
                                           }};
    return r;
  }
};

struct Failure {
  std::string json;
  std::string text;
};

TEST(StrictReader, ReadsFieldsAndSkipsUnlistedKeys) {
  // `extra` appears twice without harm: the duplicate check covers listed fields, and unlisted
  // values are skipped whole, nested ones included.
  auto item = strict::read<RawItem>(R"({"id":"a","label":null,"extra":{"x":[1,2]},"extra":1,"tags":["t"]})");
  ASSERT_TRUE(item.has_value()) << item.error().text();
  EXPECT_EQ(item->id, "a");
  EXPECT_EQ(item->label, std::nullopt);
  EXPECT_EQ(item->count, 7u);  // absent: the initial value
  EXPECT_EQ(item->size, std::nullopt);
  EXPECT_EQ(item->tags, std::vector<std::string>{"t"});
}

TEST(StrictReader, AcceptsARecordWrittenAsAnArray) {
  // Position decides the field here. Three elements cover `id`, `label` and `count`; the array may
  // stop there because the remaining fields are optional, whereas stopping after `id` is an
  // invalid length.
  auto item = strict::read<RawItem>(R"(["a", "L", 3])");
  ASSERT_TRUE(item.has_value()) << item.error().text();
  EXPECT_EQ(item->label, "L");
  EXPECT_EQ(item->count, 3u);
  EXPECT_EQ(item->size, std::nullopt);  // the array ended before it
}

TEST(StrictReader, RefusalsNameTheFaultAndItsPlace) {
  // The column is that of the last character read for the fault. In the null `count` case the
  // value fills columns 32 to 35, so 35 is reported; a missing field is noticed at the closing
  // brace. 4294967296 is one more than a u32 holds, and 1.0 is refused although its value is
  // whole.
  const std::vector<Failure> cases = {
      {R"({"label":null})", "missing field `id` at line 1 column 14"},
      {R"({"id":"a"})", "missing field `label` at line 1 column 10"},
      {"{\"id\":\"a\",\n\"label\":null,\n\"id\":\"b\"}", "duplicate field `id` at line 3 column 8"},
      {R"({"id":null,"label":null})", "invalid type: null, expected a string at line 1 column 10"},
      {R"({"id":"a","label":null,"count":null})", "invalid type: null, expected u32 at line 1 column 35"},
      {R"({"id":"a","label":null,"count":1.0})", "invalid type: floating point, expected u32 at line 1 column 34"},
      {R"({"id":"a","label":null,"count":1e3})", "invalid type: floating point, expected u32 at line 1 column 34"},
      {R"({"id":"a","label":null,"count":-1})", "invalid value: integer, expected u32 at line 1 column 33"},
      {R"({"id":"a","label":null,"count":4294967296})", "invalid value: integer, expected u32 at line 1 column 41"},
      {R"({"id":"a","label":null} x)", "trailing characters at line 1 column 25"},
      {R"("text")", "invalid type: string, expected struct RawItem at line 1 column 6"},
      {R"(["a"])", "invalid length 1, expected struct RawItem with 5 elements at line 1 column 5"},
  };
  for (const auto& c : cases) {
    auto item = strict::read<RawItem>(c.json);
    ASSERT_FALSE(item.has_value()) << c.json;
    EXPECT_EQ(item.error().text(), c.text) << c.json;
  }
}

TEST(StrictReader, SyntaxErrorsCarryTheParsersMessageAndPlace) {
  auto broken = strict::read<RawItem>("{\"id\": tru}");
  ASSERT_FALSE(broken.has_value());
  EXPECT_EQ(broken.error().line, 1u);
  // `tru` fills columns 8 to 10, and the fault shows at the brace in column 11, where an `e` was
  // due.
  EXPECT_EQ(broken.error().column, 11u);
  EXPECT_NE(broken.error().message.find("invalid literal"), std::string::npos) << broken.error().message;
  // The library's own exception prefix is stripped from the message.
  EXPECT_EQ(broken.error().message.find("json.exception"), std::string::npos);

  // White space around the value is allowed, but an empty text is no value at all.
  EXPECT_TRUE(strict::read<std::vector<std::int64_t>>(" [1, -2] \n\t").has_value());
  EXPECT_FALSE(strict::read<std::vector<std::int64_t>>("").has_value());
}

// The parser's raw message can repeat the text it last read, so the cases compare the complete
// reworded error. The last body contains "; expected" itself: picking the expectation out by a
// plain search for that text would carry input into the message.
TEST(StrictReader, SyntaxErrorsQuoteNothingOfTheInput) {
  const struct {
    std::string body;
    std::string text;
  } cases[] = {
      // Cut in the middle of a secret, and in the middle of an "é".
      {R"({"token": "s3cr3t-t0ken)",
       "syntax error while parsing value - invalid string: missing closing quote at line 1 column 23"},
      {"{\"name\": \"Ren\xC3",
       "syntax error while parsing value - invalid string: ill-formed UTF-8 byte at line 1 column 14"},
      // The parser's own expectation stays; one written into the input does not.
      {R"({"id": 1 x})", "syntax error while parsing object - invalid literal; expected '}' at line 1 column 10"},
      {R"({"id": "x'; expected end of input)",
       "syntax error while parsing value - invalid string: missing closing quote at line 1 column 33"},
  };
  for (const auto& c : cases) {
    auto broken = strict::read<RawItem>(c.body);
    ASSERT_FALSE(broken.has_value()) << c.body;
    EXPECT_EQ(broken.error().text(), c.text);
  }
}

TEST(StrictReader, DeepNestingIsRefused) {
  // The text is also unclosed, yet the depth error comes first because the limit is met long
  // before the end.
  auto deep = strict::read<std::vector<std::string>>(std::string(100000, '['));
  ASSERT_FALSE(deep.has_value());
  EXPECT_EQ(deep.error().message, "recursion limit exceeded");
}

// A reply's values may be tokens or session ids, and any of them may be long:
// a type error names the kinds and the place alone.
TEST(StrictReader, TypeErrorsNameKindsNeverValues) {
  // Both long values take 5002 characters and start in column 32, so they end in column 5033. The
  // column grows with the value while the message does not.
  const std::string long_text(5000, 'x');
  const std::string long_number = "1." + std::string(5000, '5');
  const std::vector<Failure> cases = {
      {R"({"id":"a","label":null,"count":")" + long_text + "\"}",
       "invalid type: string, expected u32 at line 1 column 5033"},
      {R"({"id":"a","label":null,"count":)" + long_number + "}",
       "invalid type: floating point, expected u32 at line 1 column 5033"},
      {R"({"id":true,"label":null})", "invalid type: boolean, expected a string at line 1 column 10"},
      {R"({"id":{"secret":"x"},"label":null})", "invalid type: map, expected a string at line 1 column 20"},
  };
  for (const auto& c : cases) {
    auto item = strict::read<RawItem>(c.json);
    ASSERT_FALSE(item.has_value());
    EXPECT_EQ(item.error().text(), c.text);
  }

  // A sign-in reply that is a bare JSON string: the token stays out of the detail.
  auto signed_in = api::classify_auth_response({200, std::nullopt, R"("0f1e2d3c-s3cr3t-t0k3n")"}, false);
  ASSERT_FALSE(signed_in);
  EXPECT_EQ(signed_in.error().kind(), ErrorCode::unexpectedResponse);
  EXPECT_EQ(signed_in.error().detail(), "invalid type: string, expected struct TokenBody at line 1 column 23");
}

// A command's argument tree is read recursively: nesting beyond what a text
// may hold is refused before the reader descends, wherever the tree came from.
TEST(StrictReader, DeepArgumentTreesAreRefused) {
  Json deep = Json::array();
  // Each pass moves the tree into a new array, which avoids copying an ever deeper value.
  for (int level = 0; level < 30000; ++level) deep = Json::array({std::move(deep)});
  auto read = strict::read_parsed<std::vector<std::string>>(deep);
  ASSERT_FALSE(read);
  // A parsed tree has no text positions, so this error is a bare message without line and column.
  EXPECT_EQ(read.error(), "recursion limit exceeded");

  // 128 levels, as a text may have, still read.
  Json allowed = "x";
  for (int level = 0; level < 127; ++level) allowed = Json::array({std::move(allowed)});
  // The outer array is taken as the vector and its first element is another array, hence the type
  // error. Reaching that error shows that the depth check let the tree through.
  EXPECT_EQ(strict::read_parsed<std::vector<std::string>>(allowed).error(),
            "invalid type: sequence, expected a string");
}

// Adds the bulk commands to the fixture's table, so that the depth refusal is seen as a caller of
// the command gets it.
class DeepPlanArgument : public test::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    register_bulk_commands(table);
  }
};

TEST_F(DeepPlanArgument, IsRefusedAsAnArgumentNotACrash) {
  Json deep = Json::object();
  for (int level = 0; level < 30000; ++level) deep = Json{{"steps", std::move(deep)}};
  Json args = Json::object();
  args["plan"] = std::move(deep);
  // With this argument supplied too, the refusal can only be about `plan`, the one named in the
  // message.
  args["onProgress"] = "__CHANNEL__:1";
  EXPECT_EQ(refusal_of("execute_bulk_plan", args),
            "invalid args `plan` for command `execute_bulk_plan`: recursion limit exceeded");
}

TEST(StrictReader, ErrorsBecomeProcessingOrUnexpectedResponse) {
  // The position is held apart from the message and appended when the detail is built; the two
  // conversions differ in error kind alone.
  const strict::Error error{"missing field `id`", 3, 14};
  EXPECT_EQ(error.as_processing_error().kind(), ErrorCode::processingError);
  EXPECT_EQ(error.as_processing_error().detail(), "missing field `id` at line 3 column 14");
  EXPECT_EQ(error.as_unexpected_response().kind(), ErrorCode::unexpectedResponse);
  EXPECT_EQ(error.as_unexpected_response().detail(), "missing field `id` at line 3 column 14");
}

TEST(PageInfo, AbsentFieldsTakeTheirDefaults) {
  EXPECT_EQ(strict::read<PageInfo>("{}"), (PageInfo{false, 1}));
  EXPECT_EQ(strict::read<PageInfo>(R"({"has_next_page":true})"), (PageInfo{true, 1}));
  // The largest u32 is still a valid page, and the unlisted `x` is skipped.
  EXPECT_EQ(strict::read<PageInfo>(R"({"has_next_page":false,"current_page":4294967295,"x":1})"),
            (PageInfo{false, 4294967295u}));
  // Absent and null are not the same: a missing key takes its default, a null one is refused. The
  // others fail by range, number type, duplication or by not being a record.
  for (const char* refused :
       {R"({"has_next_page":null})", R"({"current_page":null})", R"({"current_page":-1})", R"({"current_page":2.5})",
        R"({"current_page":1,"current_page":2})", "3", "true", R"("x")"}) {
    EXPECT_FALSE(strict::read<PageInfo>(refused).has_value()) << refused;
  }
  EXPECT_NE(strict::read<PageInfo>("3").error().message.find("expected struct PageInfo"), std::string::npos);
}

}  // namespace
}  // namespace tarvane
