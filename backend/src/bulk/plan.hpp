#pragma once
// The dry-run plan of an offboarding or onboarding: the steps that would
// run, the warnings that say where it may be incomplete, and what the
// wizards show beside them. The interface sends it back unchanged to be
// executed; read back, every key is required.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "bulk/step.hpp"
#include "core/json.hpp"
#include "core/strict_json.hpp"

namespace tarvane::bulk {

enum class BulkKind { offboarding, onboarding };

// "offboarding" or "onboarding", also the kind of a recorded run.
std::string_view bulk_kind_text(BulkKind kind);

struct PreviewLibrary {
  std::string name;
  // The permission the group grants, as the server names it.
  std::string permission;
  friend bool operator==(const PreviewLibrary&, const PreviewLibrary&) = default;
  static const strict::Record<PreviewLibrary>& record();
};

// What one picked group reaches; `failed` when its libraries could not be
// read (then `libraries` is empty).
struct GroupLibraryPreview {
  std::int64_t group_id = 0;
  std::string group_name;
  std::vector<PreviewLibrary> libraries;
  bool failed = false;
  friend bool operator==(const GroupLibraryPreview&, const GroupLibraryPreview&) = default;
  static const strict::Record<GroupLibraryPreview>& record();
};

struct LibraryRef {
  std::string repo_id;
  std::string name;
  friend bool operator==(const LibraryRef&, const LibraryRef&) = default;
  static const strict::Record<LibraryRef>& record();
};

struct BulkPlan {
  BulkKind kind = BulkKind::offboarding;
  // Trimmed by the plan commands; used as it stands by the execution.
  std::string target_email;
  std::string target_label;
  std::vector<BulkStep> steps;
  // Interface text keys of the `bulk` namespace, in the order added.
  std::vector<std::string> warnings;
  // Onboarding only.
  std::vector<GroupLibraryPreview> group_libraries;
  // Offboarding only.
  std::vector<LibraryRef> owned_libraries;
  friend bool operator==(const BulkPlan&, const BulkPlan&) = default;
  static const strict::Record<BulkPlan>& record();
  // The `plan` argument: the reader's message alone on refusal.
  static std::expected<BulkPlan, std::string> from_json(const Json& value);
};

// The seven keys in order, lists always present.
Json plan_dto(const BulkPlan& plan);

}  // namespace tarvane::bulk
