/*
 * Pins the exact texts and JSON shapes in which failures are reported. The tests build an AppError
 * through its factories, convert it to a CommandError, and compare code, message and detail before
 * checking the JSON written from it. Other tests walk the whole range of error codes, check the
 * diagnostic form, and fold a chain of causes into one text that a network error then carries in
 * its message. The comparisons are byte for byte, so a change in wording, key order or letter case
 * shows up here.
 */
#include <gtest/gtest.h>

#include "app/commands.hpp"
#include "core/app_error.hpp"

namespace tarvane {
namespace {

TEST(AppError, PlainVariantHasNullDetailAndItsFixedMessage) {
  const CommandError error = AppError::plain(ErrorCode::emptyAddress).to_command_error();
  EXPECT_EQ(error.code, "emptyAddress");
  EXPECT_EQ(error.message, "üres cím");
  EXPECT_FALSE(error.detail.has_value());
  EXPECT_EQ(command_error_text(error), R"({"code":"emptyAddress","message":"üres cím","detail":null})");
}

TEST(AppError, DetailIsInsertedWhereTheMessageMarksIt) {
  struct Case {
    AppError error;
    std::string code, message, detail;
  };
  const std::vector<Case> cases = {
      {AppError::unsupported_server("10.0.1", "11.0.0"), "unsupportedServer",
       "nem támogatott szerver verzió: 10.0.1 (minimum: 11.0.0)", "10.0.1 (minimum: 11.0.0)"},
      {AppError::internal_from_poison(), "internalError", "poisoned lock: another task failed inside",
       "poisoned lock: another task failed inside"},
      {AppError::with_text(ErrorCode::nasOperationFailed, "408"), "nasOperationFailed",
       "a NAS nem tudta végrehajtani a műveletet (hibakód: 408)", "408"},
      {AppError::with_text(ErrorCode::nasTaskTimedOut, "t1"), "nasTaskTimedOut",
       "a NAS-művelet nem fejeződött be időben (feladat: t1)", "t1"},
      {AppError::processing("expected value", std::pair<std::size_t, std::size_t>{3, 14}), "processingError",
       "feldolgozási hiba: expected value at line 3 column 14", "expected value at line 3 column 14"},
      {AppError::processing("eof"), "processingError", "feldolgozási hiba: eof", "eof"},
      {AppError::profile_not_found("0E0B5C4A-1111-4222-8333-444455556666"), "profileNotFound",
       "nincs ilyen profil: 0e0b5c4a-1111-4222-8333-444455556666", "0e0b5c4a-1111-4222-8333-444455556666"},
  };
  for (const Case& c : cases) {
    const CommandError error = c.error.to_command_error();
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.message, c.message);
    // An empty optional never equals a string, so this also proves that a detail is present.
    EXPECT_EQ(error.detail, c.detail);
  }
}

// Casting 0 to error_code_count - 1 relies on the enumerators being contiguous from zero. Putting
// the word DETAIL into each message shows whether the message has a place for it, which must agree
// with error_code_carries_detail.
TEST(AppError, EveryCodeCarriesADetailExactlyWhenItsMessageSaysSo) {
  std::size_t carrying = 0;
  for (std::size_t i = 0; i < error_code_count; ++i) {
    const auto code = static_cast<ErrorCode>(i);
    const std::string text_code(AppError::plain(code).code());
    // Code to text and back must give the same code, so two codes cannot share one text.
    ASSERT_EQ(error_code_from_text(text_code), code);
    const std::string message = AppError::with_text(code, "DETAIL").message();
    const bool carries = error_code_carries_detail(code);
    carrying += carries;
    // The message of internalError has no fixed words around the detail, as the poisoned lock case
    // shows, so the wording checks pass it by. It still takes part in the count above.
    if (code != ErrorCode::internalError) {
      EXPECT_EQ(message.find("DETAIL") != std::string::npos, carries) << text_code;
      EXPECT_FALSE(message.ends_with(".")) << text_code;
    }
  }
  // Adding or removing a code that carries a detail changes this total, so the number has to be
  // updated with the enumeration.
  EXPECT_EQ(carrying, 42u);
}

// The diagnostic uses variant names that can differ from the factories: database gives Sqlite and
// internal gives Other. Texts are quoted, and a variant with two values names both of them.
TEST(AppError, DiagnosticNamesTheVariant) {
  EXPECT_EQ(AppError::plain(ErrorCode::bulkAlreadyRunning).diagnostic(), "BulkAlreadyRunning");
  EXPECT_EQ(AppError::database("disk I/O error").diagnostic(), R"(Sqlite("disk I/O error"))");
  EXPECT_EQ(AppError::internal("x").diagnostic(), R"(Other("x"))");
  EXPECT_EQ(AppError::unsupported_server("10.0", "11.0.0").diagnostic(),
            R"(UnsupportedServer { found: "10.0", minimum: "11.0.0" })");
}

// A cause is dropped when the last kept text contains it. In "T has B", "A", "B" the last kept
// text is "A" by the time "B" is tried, so "B" stays. An empty cause is contained in every text
// and therefore vanishes without leaving a stray separator.
TEST(ErrorChain, KeepsCausesNotAlreadyInTheLastKeptText) {
  struct Case {
    std::vector<std::string> chain;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"T", "A", "B"}, "T: A: B"},
      {{"T", "A contains B", "B"}, "T: A contains B"},
      {{"T has B", "A", "B"}, "T has B: A: B"},  // compared with the last kept text only
      {{"T", "", "A"}, "T: A"},
      {{"T", "A", "A"}, "T: A"},
      {{"error sending request", "connection refused"}, "error sending request: connection refused"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_chain_text(c.chain), c.text);
  EXPECT_EQ(AppError::network({"T", "A"}).message(), "a szerver nem érhető el: T: A");
}

// Two key orders are pinned. command_error_to_json dumps detail before message, while
// write_command_error_field and command_error_text both put message before detail and must agree
// with each other.
TEST(CommandErrorJson, FailureValueAndOptionalField) {
  const CommandError error = AppError::with_text(ErrorCode::invalidUrl, "x").to_command_error();
  EXPECT_EQ(command_error_to_json(error).dump(),
            R"({"code":"invalidUrl","detail":"x","message":"érvénytelen szerver cím: x"})");
  Json object = Json::object();
  write_command_error_field(object, "error", std::nullopt);
  write_command_error_field(object, "other", error);
  EXPECT_TRUE(object["error"].is_null());
  EXPECT_EQ(object["other"].dump(), R"({"code":"invalidUrl","message":"érvénytelen szerver cím: x","detail":"x"})");
  EXPECT_EQ(command_error_text(error), object["other"].dump());
  write_command_error_field(object, "plain", AppError::plain(ErrorCode::emptyAddress).to_command_error());
  EXPECT_EQ(object["plain"].dump(), R"({"code":"emptyAddress","message":"üres cím","detail":null})");
}

}  // namespace
}  // namespace tarvane
