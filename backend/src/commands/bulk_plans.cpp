/*
 * Builds the onboarding and offboarding plans from what the server reports about an account and
 * its groups. Offboarding makes four separate reads and turns each into steps or a warning, with
 * deactivation as the closing step. Onboarding adds one step for each picked group and reads the
 * group's libraries only for a preview. Finding an account's links has a fallback, from the
 * account's own list to a filtered scan of the server-wide one. Both plans leave as JSON through
 * bulk::plan_dto, and the steps keep the order in which they were added.
 */
#include "commands/bulk_plans.hpp"

#include <algorithm>

#include "api/admin_groups.hpp"
#include "api/admin_libraries.hpp"
#include "api/admin_links.hpp"
#include "api/admin_users.hpp"
#include "bulk/plan.hpp"
#include "core/encoding.hpp"
#include "core/identity.hpp"
#include "core/page_walk.hpp"

namespace tarvane {
namespace {

using bulk::BulkPlan;
using bulk::BulkStep;

std::string_view link_kind_text(api::LinkKind kind) { return kind == api::LinkKind::share ? "share" : "upload"; }

// Only A to Z change: `Q` becomes `q`, while digits, signs and the bytes of multi-byte UTF-8
// characters pass through untouched.
char fold_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The server keeps link creators in lower case and cannot hold two accounts
// that differ only in letter case, so an account with capitals still finds
// its own links.
bool same_account(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return fold_ascii(x) == fold_ascii(y); });
}

// What is gathered for one account over both link kinds. The one flag covers both, so it is set as
// soon as either scan is cut short.
struct AccountLinks {
  std::vector<BulkStep> revocations;
  bool truncated = false;
};

BulkStep revocation_of(api::LinkKind kind, const api::LinkRecord& link) {
  return BulkStep{bulk::RevokeLink{std::string(link_kind_text(kind)), link.token, link.name}};
}

// One kind of the server-wide lists, page after page, keeping the account's
// links; a kind whose count goes past the last page is truncated.
Status scan_links(const api::ApiClient& client, api::LinkKind kind, std::string_view email, AccountLinks& found) {
  // The callback answers whether more pages follow, and the walk's own result tells whether it
  // stopped with pages still left. With a page size of 100 and a count of 250, page 2 gives 200 <
  // 250 and goes on, and page 3 gives 300 and stops.
  auto truncated = walk_pages([&](std::uint32_t page) -> Result<bool> {
    auto listed = api::admin_list_links(client, kind, page, walk_page_size, std::nullopt, api::SortDirection::desc);
    if (!listed) return fail(listed);
    for (const api::LinkRecord& link : listed->links) {
      // The list holds links of the whole server, so this test is what keeps other people's links
      // out of the plan.
      if (!same_account(link.creator_email, email)) continue;
      found.revocations.push_back(revocation_of(kind, link));
    }
    // The product is widened to 64 bits before it is taken, so a high page number can't wrap
    // around and look smaller than the count.
    return static_cast<std::uint64_t>(page) * walk_page_size < listed->count;
  });
  if (!truncated) return fail(truncated);
  if (*truncated) found.truncated = true;
  return {};
}

// The account's own list of each kind first; the server-wide scan only for
// a kind whose own list fails. Any failed scan page fails the whole read.
Result<AccountLinks> read_account_links(const api::ApiClient& client, std::string_view email) {
  AccountLinks found;
  for (api::LinkKind kind : {api::LinkKind::share, api::LinkKind::upload}) {
    // A failed own list isn't reported. Its error is dropped and the scan below answers for that
    // kind instead.
    if (auto own = api::admin_list_user_links(client, kind, email)) {
      for (const api::LinkRecord& link : *own) found.revocations.push_back(revocation_of(kind, link));
      continue;
    }
    // When the scan fails too, whatever was found for the earlier kind is discarded with `found`,
    // so a plan never shows half of the links as if they were all.
    if (auto scanned = scan_links(client, kind, email, found); !scanned) return fail(scanned);
  }
  return found;
}

}  // namespace

const strict::Record<GroupPick>& GroupPick::record() {
  static const strict::Record<GroupPick> r{"GroupPick",
                                           {
                                               strict::field("groupId", &GroupPick::group_id),
                                               strict::field("groupName", &GroupPick::group_name),
                                           }};
  return r;
}

// The list is read as a whole: one entry that doesn't read refuses the argument, and the reader's
// text is passed on as the reason.
std::expected<GroupPicks, std::string> GroupPicks::from_json(const Json& value) {
  auto picks = strict::read_parsed<std::vector<GroupPick>>(value);
  if (!picks) return std::unexpected(std::move(picks.error()));
  return GroupPicks{std::move(*picks)};
}

// No owner is a valid answer and stays empty, which later means that no transfers are planned. A
// given owner has to pass the check.
Result<std::optional<std::string>> checked_new_owner(const std::optional<std::string>& new_owner) {
  if (!new_owner) return std::nullopt;
  return validate_owner(*new_owner);
}

// A failed read doesn't stop the others. With 2 groups, 1 share, 3 owned libraries and 4 links, a
// named owner gives 2 + 1 + 3 + 4 + 1 = 11 steps, and without an owner the 3 transfers fall away,
// leaving 8.
Result<Json> plan_offboarding(const api::ApiClient& client, const std::string& account, const std::string& target_label,
                              const std::optional<std::string>& owner, bool reshare) {
  auto groups = api::admin_list_user_groups(client, account);
  auto shared = api::admin_list_user_beshared(client, account);
  auto owned = api::admin_libraries_by_owner(client, account);
  auto links = read_account_links(client, account);

  BulkPlan plan{.kind = bulk::BulkKind::offboarding, .target_email = account, .target_label = target_label};
  if (groups) {
    for (const api::UserGroup& group : *groups)
      plan.steps.push_back(BulkStep{bulk::RemoveFromGroup{group.id, group.name}});
    // Owning a group adds a warning but no exception: the group still has its removal step from
    // the loop above. Several owned groups give one warning.
    const bool owns_one =
        std::ranges::any_of(*groups, [](const api::UserGroup& group) { return group.role == GroupRole::owner; });
    if (owns_one) plan.warnings.emplace_back("bulk.warnGroupOwner");
  } else {
    plan.warnings.emplace_back("bulk.warnGroupsFailed");
  }
  if (shared) {
    for (const api::RawBeSharedRepo& repo : *shared)
      plan.steps.push_back(BulkStep{bulk::RevokeShare{repo.id, repo.name}});
  } else {
    plan.warnings.emplace_back("bulk.warnSharesFailed");
  }
  if (owned) {
    for (const api::Library& library : *owned) {
      // Owned libraries are listed with or without a new owner, so the plan shows them even when
      // it transfers none.
      plan.owned_libraries.push_back(bulk::LibraryRef{library.id, library.name});
      if (owner) plan.steps.push_back(BulkStep{bulk::TransferLibrary{library.id, library.name, *owner, reshare}});
    }
  } else {
    plan.warnings.emplace_back("bulk.warnOwnedFailed");
  }
  if (links) {
    plan.steps.insert(plan.steps.end(), links->revocations.begin(), links->revocations.end());
    if (links->truncated) plan.warnings.emplace_back("bulk.warnLinksTruncated");
  } else {
    plan.warnings.emplace_back("bulk.warnLinksFailed");
  }
  // Placed after all other steps and added even if every read failed, so an offboarding plan is
  // never empty.
  plan.steps.push_back(BulkStep{bulk::Deactivate{}});
  return bulk::plan_dto(plan);
}

Result<Json> plan_onboarding(const api::ApiClient& client, const std::string& account, const std::string& target_label,
                             const GroupPicks& groups) {
  BulkPlan plan{.kind = bulk::BulkKind::onboarding, .target_email = account, .target_label = target_label};
  for (const GroupPick& pick : groups.picks) {
    auto libraries = api::admin_list_group_libraries(client, pick.group_id);
    // The step is added whether or not the library read succeeded, because joining the group
    // doesn't depend on the preview. A group picked twice gets two steps and two previews.
    plan.steps.push_back(BulkStep{bulk::AddToGroup{pick.group_id, pick.group_name}});
    // The flag tells a group without libraries from one whose libraries couldn't be read, since
    // both have an empty list.
    bulk::GroupLibraryPreview preview{.group_id = pick.group_id, .group_name = pick.group_name, .failed = !libraries};
    if (libraries) {
      for (const api::GroupLibrary& library : *libraries) {
        preview.libraries.push_back(bulk::PreviewLibrary{library.name, library.permission.text()});
      }
    }
    plan.group_libraries.push_back(std::move(preview));
  }
  // One warning stands for any number of failed previews. The flag on each preview tells which
  // groups are meant.
  const bool any_failed = std::ranges::any_of(plan.group_libraries,
                                              [](const bulk::GroupLibraryPreview& preview) { return preview.failed; });
  if (any_failed) plan.warnings.emplace_back("bulk.warnGroupPreviewFailed");
  return bulk::plan_dto(plan);
}

}  // namespace tarvane
