#pragma once
// The commands on one library's direct shares: both listings in one answer,
// a share's permission change and its removal. New shares are the owner's
// to grant; nothing here creates one.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "api/admin_shares.hpp"
#include "app/commands.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// {kind, email, name} or {kind, id, name}, the id a JSON integer.
Json share_target_dto(const api::ShareTarget& target);
// {target, permission}, the permission written as its text.
Json share_dto(const api::Share& share);
Json share_dtos(const std::vector<api::Share>& shares);

// A target as the interface names it in a change; other keys (the `name`
// it copies from a target's DTO) are ignored.
struct ShareTargetInput {
  std::string kind;
  std::optional<std::int64_t> id;
  std::optional<std::string> email;
  static std::expected<ShareTargetInput, std::string> from_json(const Json& value);
};

// The kind compared exactly: a group needs `id` (`invalidRequestData` "id"),
// a user `email` (`invalidRequestData` "email"; trimmed, blank is
// `emptyUsername`); any other kind is `invalidRequestData` with it quoted.
Result<api::ShareTarget> share_target_from_input(const ShareTargetInput& input);

// {users, groups, usersError, groupsError}: the user half, then the group
// half, each on its own client copy; a failed half is an empty list and its
// error. Given the checked, trimmed id.
Result<Json> list_library_shares(AppState& state, const std::string& library);

// The two changes are given the library's id trimmed (blank is
// `emptyUsername`) and the target as share_target_from_input reads it.

// The share as the server holds it after the change, as {target, permission}.
Result<Json> update_library_share(const api::ApiClient& client, const std::string& library,
                                  const api::ShareTarget& target, const std::string& permission);
// null once the server removed the share.
Result<Json> revoke_library_share(const api::ApiClient& client, const std::string& library,
                                  const api::ShareTarget& target);

// The share commands, the link commands, the user's access command and the
// sharing map.
void register_share_commands(CommandTable& table);

}  // namespace tarvane
