// The step and plan records in both directions: the exact text written, the
// forms read, and the reader's refusals, from stored text (with the
// position) and from an already parsed argument (without it).

#include <gtest/gtest.h>

#include "bulk/plan.hpp"
#include "bulk/step.hpp"
#include "bulk_fixture.hpp"

namespace tarvane::bulk_test {
namespace {

using bulk::BulkPlan;
using bulk::BulkStep;

// The text becomes a JSON value before the reader sees it, so a refusal from here has no position
// to report. The text must therefore be well-formed JSON; damaged text would fail in the parse and
// never reach the reader.
std::expected<BulkStep, std::string> read_parsed_step(std::string_view text) {
  return strict::read_parsed<BulkStep>(Json::parse(text));
}

// Each pair is used in both directions: the step is written and compared with the text, then the
// text is read back by both readers. A renamed key, a changed member order or an added blank fails
// the first comparison, which guards the form that stored rows and arguments share.
TEST(BulkStepRecord, WritesEachVariantCompactlyKindFirst) {
  const std::vector<std::pair<BulkStep, std::string>> cases = {
      {BulkStep{bulk::RemoveFromGroup{12, "Ops \"A\""}},
       R"({"kind":"removeFromGroup","groupId":12,"groupName":"Ops \"A\""})"},
      {BulkStep{bulk::RevokeShare{"r-1", "Könyvtár"}},
       R"({"kind":"revokeShare","repoId":"r-1","repoName":"Könyvtár"})"},
      {BulkStep{bulk::TransferLibrary{"r-1", "Lib", "7@seafile_group", true}},
       R"({"kind":"transferLibrary","repoId":"r-1","repoName":"Lib","newOwner":"7@seafile_group","reshare":true})"},
      {BulkStep{bulk::RevokeLink{"Share", "t0k", ""}},
       R"({"kind":"revokeLink","linkKind":"Share","token":"t0k","name":""})"},
      {BulkStep{bulk::Deactivate{}}, R"({"kind":"deactivate"})"},
      {BulkStep{bulk::AddToGroup{-1, "Sales"}}, R"({"kind":"addToGroup","groupId":-1,"groupName":"Sales"})"},
  };
  for (const auto& [step, text] : cases) {
    // The comparison is exact, so it also fixes the escaping: the quotes in the group name become
    // \" while the accented letters stay as plain UTF-8.
    EXPECT_EQ(bulk::step_text(step), text);
    // Both readers give the step back unchanged.
    EXPECT_EQ(bulk::read_step(text), step) << text;
    // A refusal compares unequal to a step, so comparing the expected value directly also checks
    // that the read succeeded.
    EXPECT_EQ(read_parsed_step(text), step) << text;
  }
}

// The reader is wider than the writer. Keyed members may come in any order, and members the
// variant does not have are skipped without a look at their type, as with the string groupId
// beside deactivate. In the array form the tag comes first and the fields follow in the order in
// which they are written.
TEST(BulkStepRecord, ReadsMembersInAnyOrderAndThePositionalForm) {
  const std::vector<std::pair<std::string, BulkStep>> cases = {
      {R"({"groupName":"Ops","groupId":7,"kind":"addToGroup"})", BulkStep{bulk::AddToGroup{7, "Ops"}}},
      {R"({"kind":"deactivate","groupId":"ignored","x":[1]})", BulkStep{bulk::Deactivate{}}},
      {R"({"kind":"removeFromGroup","groupId":-1,"groupName":"","extra":null})",
       BulkStep{bulk::RemoveFromGroup{-1, ""}}},
      {R"(["addToGroup",7,"Ops"])", BulkStep{bulk::AddToGroup{7, "Ops"}}},
      {R"(["transferLibrary","r","n","o@x.hu",false])", BulkStep{bulk::TransferLibrary{"r", "n", "o@x.hu", false}}},
      {R"(["deactivate"])", BulkStep{bulk::Deactivate{}}},
      {" {\"kind\":\"deactivate\"} \n", BulkStep{bulk::Deactivate{}}},
  };
  for (const auto& [text, step] : cases) {
    EXPECT_EQ(bulk::read_step(text), step) << text;
    EXPECT_EQ(read_parsed_step(text), step) << text;
  }
  // Reading the shuffled first case and writing it again gives the canonical order, so the order
  // of the input leaves no trace in the step.
  EXPECT_EQ(bulk::step_text(*bulk::read_step(cases[0].first)),
            R"({"kind":"addToGroup","groupId":7,"groupName":"Ops"})");
}

// Each text goes through both readers and must give the same message; the stored form adds a
// position to it and the parsed form adds nothing. Tags are case-sensitive, so RemoveFromGroup is
// an unknown variant.
TEST(BulkStepRecord, RefusalsNameWhatIsWrong) {
  // The order here is part of the expected message. Adding, renaming or moving a variant in the
  // reader's list means changing this string too.
  const std::string tags =
      "`removeFromGroup`, `revokeShare`, `transferLibrary`, `revokeLink`, `deactivate`, `addToGroup`";
  // Lengths are counted without the tag: ["addToGroup",7] has length 1 and
  // ["addToGroup",7,"Ops",1] has length 3. Too few elements name the struct variant, too many name
  // the sequence. The number 9223372036854775808 is one above the largest i64, so it is an invalid
  // value, whereas 1.5 is an invalid type.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"groupId":1})", "missing field `kind`"},
      {R"({"kind":5})", "invalid type: integer, expected variant identifier"},
      {R"({"kind":"RemoveFromGroup","groupId":1,"groupName":""})",
       "unknown variant `RemoveFromGroup`, expected one of " + tags},
      {R"("deactivate")", "invalid type: string, expected internally tagged enum BulkStep"},
      {R"(7)", "invalid type: integer, expected internally tagged enum BulkStep"},
      {R"({"kind":"transferLibrary","repoId":"r","repoName":"n","newOwner":"o@x.hu"})", "missing field `reshare`"},
      {R"({"kind":"transferLibrary","repoId":"r","repoName":"n","newOwner":"o@x.hu","reshare":"true"})",
       "invalid type: string, expected a boolean"},
      {R"({"kind":"addToGroup","groupId":1.5,"groupName":""})", "invalid type: floating point, expected i64"},
      {R"({"kind":"addToGroup","groupId":"12","groupName":""})", "invalid type: string, expected i64"},
      {R"({"kind":"addToGroup","groupId":9223372036854775808,"groupName":""})", "invalid value: integer, expected i64"},
      {R"({"kind":"revokeShare","repoId":null,"repoName":""})", "invalid type: null, expected a string"},
      {R"(["addToGroup",7])", "invalid length 1, expected struct variant BulkStep::AddToGroup with 2 elements"},
      {R"(["removeFromGroup"])", "invalid length 0, expected struct variant BulkStep::RemoveFromGroup with 2 elements"},
      {R"(["revokeLink","share","t"])",
       "invalid length 2, expected struct variant BulkStep::RevokeLink with 3 elements"},
      {R"(["addToGroup",7,"Ops",1])", "invalid length 3, expected 2 elements in sequence"},
      {R"(["deactivate",1])", "invalid length 1, expected 0 elements in sequence"},
      {R"(["addToGroup","7"])", "invalid type: string, expected i64"},
      {R"([])", "missing field `kind`"},
  };
  for (const auto& [text, message] : cases) {
    auto stored = bulk::read_step(text);
    // Reading error() from a result that holds a step is undefined, so a text accepted by mistake
    // has to end the test here.
    ASSERT_FALSE(stored) << text;
    // The column differs from case to case and is left out of the comparison. The line is fixed at
    // 1 because none of these texts contains a line break.
    EXPECT_TRUE(stored.error().starts_with(message + " at line 1 column ")) << text << "\n" << stored.error();
    auto parsed = read_parsed_step(text);
    ASSERT_FALSE(parsed) << text;
    // Full equality instead of a prefix shows that no position was appended.
    EXPECT_EQ(parsed.error(), message) << text;
  }
}

// These faults exist only in the text. A parsed object holds a key once, so a duplicate can no
// longer be seen there, and trailing or cut-off text does not become a value at all. That is why
// read_parsed_step is not used here.
TEST(BulkStepRecord, TextOnlyRefusals) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"kind":"deactivate","kind":"deactivate"})", "duplicate field `kind`"},
      // The first tag is judged where it stands.
      {R"({"kind":"x","kind":"deactivate"})", "unknown variant `x`"},
      {R"({"kind":"addToGroup","groupId":1,"groupId":2,"groupName":""})", "duplicate field `groupId`"},
      {R"({"kind":"deactivate"} x)", "trailing characters"},
      {R"({"kind":"deactivate")", ""},
  };
  for (const auto& [text, message] : cases) {
    auto stored = bulk::read_step(text);
    ASSERT_FALSE(stored) << text;
    EXPECT_TRUE(stored.error().starts_with(message)) << text << "\n" << stored.error();
  }
  // The position is that of the last character of the bad number: on the third line two blanks and
  // the quoted key fill columns 1 to 11, the colon and a blank 12 and 13, and 1.5 fills 14 to 16.
  // The missing groupName is not reported, because the bad value is met first.
  EXPECT_EQ(bulk::read_step("{\n  \"kind\": \"addToGroup\",\n  \"groupId\": 1.5\n}").error(),
            "invalid type: floating point, expected i64 at line 3 column 16");
}

// The base for the plan tests below, which edit a JSON copy of it. It has a group preview with
// libraries next to a failed one without, and a label with outer blanks that must come through
// untrimmed. Changing a value here means changing the literal texts in the next test as well.
BulkPlan sample_plan() {
  return BulkPlan{
      .kind = bulk::BulkKind::onboarding,
      .target_email = "a@x.hu",
      .target_label = " Anna ",
      .steps = {BulkStep{bulk::AddToGroup{3, "Ops"}}, BulkStep{bulk::Deactivate{}}},
      .warnings = {"bulk.warnGroupPreviewFailed"},
      .group_libraries = {bulk::GroupLibraryPreview{3, "Ops", {{"Docs", "rw"}, {"Old", "cloud-edit"}}, false},
                          bulk::GroupLibraryPreview{4, "Gone", {}, true}},
      .owned_libraries = {bulk::LibraryRef{"r-1", "Mine"}}};
}

// The written text is compared whole, then read back into an equal plan, so a field that is
// written but not read, or the other way round, shows up in one of the two checks.
TEST(BulkPlanRecord, WritesEveryKeyInOrderAndReadsItBack) {
  const BulkPlan plan = sample_plan();
  EXPECT_EQ(
      bulk::plan_dto(plan).dump(),
      R"({"kind":"onboarding","targetEmail":"a@x.hu","targetLabel":" Anna ","steps":[)"
      R"({"kind":"addToGroup","groupId":3,"groupName":"Ops"},{"kind":"deactivate"}],)"
      R"("warnings":["bulk.warnGroupPreviewFailed"],"groupLibraries":[{"groupId":3,"groupName":"Ops",)"
      R"("libraries":[{"name":"Docs","permission":"rw"},{"name":"Old","permission":"cloud-edit"}],"failed":false},)"
      R"({"groupId":4,"groupName":"Gone","libraries":[],"failed":true}],)"
      R"("ownedLibraries":[{"repoId":"r-1","name":"Mine"}]})");
  EXPECT_EQ(BulkPlan::from_json(bulk::plan_dto(plan)), plan);
  // A default plan is an offboarding one, and its empty lists are written as [] instead of being
  // left out. The reader refuses a plan without ownedLibraries, so leaving keys out would break
  // the round trip.
  EXPECT_EQ(bulk::plan_dto(BulkPlan{}).dump(),
            R"({"kind":"offboarding","targetEmail":"","targetLabel":"","steps":[],"warnings":[],)"
            R"("groupLibraries":[],"ownedLibraries":[]})");

  // The positional form of every record, never produced but accepted.
  const Json positional = Json::parse(
      R"(["onboarding","a@x.hu"," Anna ",[["addToGroup",3,"Ops"],{"kind":"deactivate"}],["bulk.warnGroupPreviewFailed"],)"
      R"([[3,"Ops",[["Docs","rw"],["Old","cloud-edit"]],false],[4,"Gone",[],true]],[["r-1","Mine"]]])");
  // The array form and the keyed form may be mixed at any depth tried here: the first step is
  // positional and the second keyed within the same list.
  EXPECT_EQ(BulkPlan::from_json(positional), plan);
}

TEST(BulkPlanRecord, RefusesWhatDoesNotFit) {
  // Each call builds a new JSON plan, applies one edit and reads the result, so the edits do not
  // add up from case to case. The parameter is auto because each lambda passed in has its own
  // type.
  const auto changed = [](auto change) {
    Json plan = bulk::plan_dto(sample_plan());
    change(plan);
    return BulkPlan::from_json(plan);
  };
  // The reads happen while this list is built; the loop below only looks at the results. A message
  // names the innermost field without its path: erasing name from the first owned library gives
  // just the missing field `name`.
  const std::vector<std::pair<std::expected<BulkPlan, std::string>, std::string>> cases = {
      {changed([](Json& p) { p.erase("ownedLibraries"); }), "missing field `ownedLibraries`"},
      {changed([](Json& p) { p["kind"] = "offboard"; }),
       "unknown variant `offboard`, expected `offboarding` or `onboarding`"},
      {changed([](Json& p) { p["kind"] = 1; }), "invalid type: integer, expected enum BulkKind"},
      {changed([](Json& p) { p["warnings"] = nullptr; }), "invalid type: null, expected a sequence"},
      {changed([](Json& p) { p["groupLibraries"][0]["groupId"] = 2.5; }), "invalid type: floating point, expected i64"},
      {changed([](Json& p) { p["groupLibraries"][1].erase("failed"); }), "missing field `failed`"},
      {changed([](Json& p) { p["ownedLibraries"][0].erase("name"); }), "missing field `name`"},
      {changed([](Json& p) { p["steps"][1]["kind"] = "Deactivate"; }),
       "unknown variant `Deactivate`, expected one of "},
      {changed([](Json& p) { p["groupLibraries"][0]["libraries"][0] = Json::array({"Docs"}); }),
       "invalid length 1, expected struct PreviewLibrary with 2 elements"},
      {BulkPlan::from_json(Json::array({"offboarding", "a@x.hu"})),
       "invalid length 2, expected struct BulkPlan with 7 elements"},
  };
  for (const auto& [read, message] : cases) {
    ASSERT_FALSE(read) << message;
    // A prefix is enough, since the unknown step variant is listed here without the tags that
    // follow it.
    EXPECT_TRUE(read.error().starts_with(message)) << read.error();
  }
  // Keys the record does not know are ignored.
  EXPECT_TRUE(changed([](Json& p) { p["note"] = "x"; }));
}

// An own name for the shared fixture, because the test framework takes the first argument of
// TEST_F both as the fixture class and as the suite name.
class BulkRefusals : public BulkFixture {};

TEST_F(BulkRefusals, TheDispatcherRefusesMalformedArgumentsBeforeAnythingRuns) {
  // Connecting first rules out the missing connection as the reason for a refusal.
  connect();
  Json plan = bulk::plan_dto(sample_plan());
  plan.erase("ownedLibraries");
  // Top-level scalars are quoted in the message, as in integer `1`, while faults inside a record
  // or list give just the type. A null newOwner next to a missing reshare is refused for reshare,
  // but the number 5 is refused as newOwner. The u suffix lets the literal one above the i64 range
  // be held as an unsigned number.
  const std::vector<std::tuple<std::string, Json, std::string>> cases = {
      {"execute_bulk_plan",
       {{"plan", plan}, {"onProgress", "__CHANNEL__:1"}},
       "invalid args `plan` for command `execute_bulk_plan`: missing field `ownedLibraries`"},
      {"execute_bulk_plan",
       {{"plan", bulk::plan_dto(sample_plan())}, {"onProgress", 1}},
       "invalid args `onProgress` for command `execute_bulk_plan`: invalid type: integer `1`, expected a string"},
      {"execute_bulk_plan",
       {{"onProgress", "__CHANNEL__:1"}},
       "invalid args `plan` for command `execute_bulk_plan`: command execute_bulk_plan missing required key plan"},
      {"plan_onboarding",
       {{"email", "a@x.hu"}, {"targetLabel", "A"}, {"groups", {{{"groupId", 1.5}, {"groupName", "x"}}}}},
       "invalid args `groups` for command `plan_onboarding`: invalid type: floating point, expected i64"},
      {"plan_onboarding",
       {{"email", "a@x.hu"}, {"targetLabel", "A"}, {"groups", {{{"groupId", 1}}}}},
       "invalid args `groups` for command `plan_onboarding`: missing field `groupName`"},
      {"plan_onboarding",
       {{"email", "a@x.hu"}, {"targetLabel", "A"}, {"groups", Json::array({Json::array({1})})}},
       "invalid args `groups` for command `plan_onboarding`: invalid length 1, expected struct GroupPick with 2 "
       "elements"},
      {"plan_offboarding",
       {{"email", "a@x.hu"}, {"targetLabel", "A"}, {"newOwner", nullptr}},
       "invalid args `reshare` for command `plan_offboarding`: command plan_offboarding missing required key reshare"},
      {"plan_offboarding",
       {{"email", "a@x.hu"}, {"targetLabel", "A"}, {"newOwner", 5}, {"reshare", false}},
       "invalid args `newOwner` for command `plan_offboarding`: invalid type: integer `5`, expected a string"},
      {"list_bulk_runs",
       {{"page", -1}, {"perPage", 10}},
       "invalid args `page` for command `list_bulk_runs`: invalid value: integer `-1`, expected u32"},
      {"list_bulk_run_steps",
       {{"runId", 9223372036854775808u}},
       "invalid args `runId` for command `list_bulk_run_steps`: invalid value: integer `9223372036854775808`, expected "
       "i64"},
  };
  for (const auto& [command, args, text] : cases) EXPECT_EQ(refusal_of(command, args), text) << command;
  // Two of the cases carry a fully valid plan or a valid channel, so an early start would show up
  // here as an audit row or below as a request.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM bulk_runs"), 0);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace tarvane::bulk_test
