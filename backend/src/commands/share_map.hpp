#pragma once
// The server-wide sharing map: every library of the server, read page by
// page, then its user shares and its group shares, six requests at a time,
// each failed read kept as data beside the rows that were read.
//
// list_share_map {onProgress: "__CHANNEL__:<id>"} answers
//   {rows: [{repoId, repoName, owner, ownerName, ownerContactEmail,
//            groupName (text or null),
//            target: {kind: "user", email, name} | {kind: "group", id, name},
//            permission}],
//    librariesScanned, truncated,
//    failures: [{repoId, repoName, shareType: "user" | "group",
//                error: {code, message, detail}}]}
// with the keys in that order, and sends on the channel the phase
// "shareMap.libraries" (total null) with one advance per page, then
// "shareMap.shares" (total twice the libraries) with one advance per
// finished share read; each phase ends with a flush of its count.

#include <cstdint>
#include <variant>
#include <vector>

#include "api/admin_libraries.hpp"
#include "api/admin_shares.hpp"
#include "app/commands.hpp"
#include "app/state.hpp"
#include "core/channel.hpp"
#include "core/json.hpp"

namespace tarvane {

// Share reads in flight at once.
inline constexpr std::size_t share_map_workers = 6;

enum class ShareKind { user, group };

struct ShareMapRow {
  api::Library library;
  api::ShareTarget target;
  SharePermission permission;
};

struct ShareMapFailure {
  api::Library library;
  ShareKind kind;
  AppError error;
};

// One finished share read: the library's shares of that kind, or its error.
struct ShareReadOutcome {
  api::Library library;
  ShareKind kind;
  Result<std::vector<api::Share>> shares;
};

struct ShareMap {
  std::vector<ShareMapRow> rows;
  std::uint32_t libraries_scanned = 0;
  bool truncated = false;
  std::vector<ShareMapFailure> failures;
};

// True when row a sorts before row b: library names, then library ids, then
// target keys ("group:<id>" before "user:<email>"), each as bytes.
bool share_map_row_order(const ShareMapRow& a, const ShareMapRow& b);

// The outcomes, in the order their reads finished, as rows (stable-sorted by
// share_map_row_order) and failures (stable-sorted by library name as bytes,
// the user half before the group half).
ShareMap assemble_share_map(std::vector<ShareReadOutcome> outcomes, std::uint32_t libraries_scanned, bool truncated);

Json share_map_dto(const ShareMap& map);

Result<Json> list_share_map(const api::ApiClient& client, Channel on_progress);

void register_share_map_commands(CommandTable& table);

}  // namespace tarvane
