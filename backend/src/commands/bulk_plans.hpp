#pragma once
// The two plan commands: dry runs that read the server, change nothing and
// return a BulkPlan. Their reads run one after another; a read that fails
// leaves its warning in the plan in place of its steps.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "api/client.hpp"
#include "core/app_error.hpp"
#include "core/json.hpp"
#include "core/strict_json.hpp"

namespace tarvane {

// One group picked in the onboarding wizard.
struct GroupPick {
  std::int64_t group_id = 0;
  std::string group_name;
  static const strict::Record<GroupPick>& record();
};

// The `groups` argument of plan_onboarding.
struct GroupPicks {
  std::vector<GroupPick> picks;
  static std::expected<GroupPicks, std::string> from_json(const Json& value);
};

// A new owner of the account's libraries, when one is named: trimmed and
// checked as validate_owner does.
Result<std::optional<std::string>> checked_new_owner(const std::optional<std::string>& new_owner);

// Each given the account's address trimmed (blank is `emptyUsername`).
Result<Json> plan_offboarding(const api::ApiClient& client, const std::string& account, const std::string& target_label,
                              const std::optional<std::string>& owner, bool reshare);
Result<Json> plan_onboarding(const api::ApiClient& client, const std::string& account, const std::string& target_label,
                             const GroupPicks& groups);

}  // namespace tarvane
