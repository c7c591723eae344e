/*
 * Turns a BulkPlan into JSON and reads it back. plan_dto writes the plan with the helpers above
 * it, and BulkPlan::from_json reads it through the record() tables, which pair each JSON key with
 * a member. The keys are spelled out separately on both sides and must agree, since a written plan
 * comes back to be executed. The kind goes through the one list kind_texts in both directions.
 */
#include "bulk/plan.hpp"

#include <array>

namespace tarvane::bulk {
namespace {

// In the order of the BulkKind enumerators: the position is the enum value, both when reading and
// when writing. A new kind needs its text at the matching position, and the array size raised with
// it.
constexpr std::array<std::string_view, 2> kind_texts = {"offboarding", "onboarding"};

// Matches the whole text exactly, case included: "onboarding" is found at index 1 and becomes
// BulkKind::onboarding, while "Onboarding" is refused. A value that is not a string gets a
// different message from an unknown text.
std::expected<BulkKind, std::string> read_kind(const strict::Value& value) {
  if (value.kind != strict::Value::Kind::string) {
    return std::unexpected("invalid type: " + strict::describe(value) + ", expected enum BulkKind");
  }
  for (std::size_t i = 0; i < kind_texts.size(); ++i) {
    if (value.text == kind_texts[i]) return static_cast<BulkKind>(i);
  }
  return std::unexpected(strict::unknown_variant(value.text, kind_texts));
}

Json step_dtos(const std::vector<BulkStep>& steps) {
  // Starts as an array so that a plan without steps is still written as a list.
  Json out = Json::array();
  for (const BulkStep& step : steps) out.push_back(step_dto(step));
  return out;
}

// The failed flag is written beside the list because an empty list alone could also mean a group
// that has no libraries.
Json group_library_preview_dtos(const std::vector<GroupLibraryPreview>& previews) {
  Json out = Json::array();
  for (const GroupLibraryPreview& preview : previews) {
    Json libraries = Json::array();
    for (const PreviewLibrary& library : preview.libraries) {
      libraries.push_back(Json{{"name", library.name}, {"permission", library.permission}});
    }
    out.push_back(Json{{"groupId", preview.group_id},
                       {"groupName", preview.group_name},
                       {"libraries", std::move(libraries)},
                       {"failed", preview.failed}});
  }
  return out;
}

// The keys are those of LibraryRef::record().
Json library_ref_dtos(const std::vector<LibraryRef>& libraries) {
  Json out = Json::array();
  for (const LibraryRef& library : libraries) out.push_back(Json{{"repoId", library.repo_id}, {"name", library.name}});
  return out;
}

}  // namespace

// Indexes without a range check, so the kind must be one of the declared enumerators.
std::string_view bulk_kind_text(BulkKind kind) { return kind_texts[static_cast<std::size_t>(kind)]; }

const strict::Record<PreviewLibrary>& PreviewLibrary::record() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid. The other record() functions work the same way.
  static const strict::Record<PreviewLibrary> r{"PreviewLibrary",
                                                {
                                                    strict::field("name", &PreviewLibrary::name),
                                                    strict::field("permission", &PreviewLibrary::permission),
                                                }};
  return r;
}

const strict::Record<GroupLibraryPreview>& GroupLibraryPreview::record() {
  // The keys must stay those written by group_library_preview_dtos, or a plan sent out could not
  // be read back.
  static const strict::Record<GroupLibraryPreview> r{"GroupLibraryPreview",
                                                     {
                                                         strict::field("groupId", &GroupLibraryPreview::group_id),
                                                         strict::field("groupName", &GroupLibraryPreview::group_name),
                                                         strict::field("libraries", &GroupLibraryPreview::libraries),
                                                         strict::field("failed", &GroupLibraryPreview::failed),
                                                     }};
  return r;
}

const strict::Record<LibraryRef>& LibraryRef::record() {
  static const strict::Record<LibraryRef> r{"LibraryRef",
                                            {
                                                strict::field("repoId", &LibraryRef::repo_id),
                                                strict::field("name", &LibraryRef::name),
                                            }};
  return r;
}

const strict::Record<BulkPlan>& BulkPlan::record() {
  // Only the kind names a reader of its own, read_kind, as it travels as text but is held as an
  // enum. A key added here must be added to plan_dto too, because reading requires all of them.
  static const strict::Record<BulkPlan> r{"BulkPlan",
                                          {
                                              strict::field("kind", &BulkPlan::kind, read_kind),
                                              strict::field("targetEmail", &BulkPlan::target_email),
                                              strict::field("targetLabel", &BulkPlan::target_label),
                                              strict::field("steps", &BulkPlan::steps),
                                              strict::field("warnings", &BulkPlan::warnings),
                                              strict::field("groupLibraries", &BulkPlan::group_libraries),
                                              strict::field("ownedLibraries", &BulkPlan::owned_libraries),
                                          }};
  return r;
}

std::expected<BulkPlan, std::string> BulkPlan::from_json(const Json& value) {
  return strict::read_parsed<BulkPlan>(value);
}

// Both library lists are written whatever the kind: an offboarding plan with no group previews
// still carries "groupLibraries" as an empty list, which the required key in BulkPlan::record()
// depends on.
Json plan_dto(const BulkPlan& plan) {
  Json warnings = Json::array();
  for (const std::string& warning : plan.warnings) warnings.push_back(warning);
  return Json{{"kind", bulk_kind_text(plan.kind)},
              {"targetEmail", plan.target_email},
              {"targetLabel", plan.target_label},
              {"steps", step_dtos(plan.steps)},
              {"warnings", std::move(warnings)},
              {"groupLibraries", group_library_preview_dtos(plan.group_libraries)},
              {"ownedLibraries", library_ref_dtos(plan.owned_libraries)}};
}

}  // namespace tarvane::bulk
