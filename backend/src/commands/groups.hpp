#pragma once
// The group commands: the server's groups as a whole (list, search, create,
// rename, transfer, delete) and the libraries shared to one group. Members
// and a user's memberships have their own modules; register_group_commands
// adds them all.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "api/admin_groups.hpp"
#include "app/commands.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// The `input` of create_group.
struct NewGroupInput {
  std::string name;
  std::string owner;
  static std::expected<NewGroupInput, std::string> from_json(const Json& value);
};

// The name trimmed (Unicode White_Space); blank is `emptyGroupName`. Only
// letters, digits (Unicode sense) and " -.'()_" are allowed: the first other
// character is `groupNameHasDisallowedCharacter` with it as detail.
Result<std::string> validate_group_name(std::string_view text);

// {id, name, owner, ownerName, createdAt}
Json group_dto(const api::RawGroup& group);

Result<Json> list_groups(const api::ApiClient& client, std::uint32_t page, std::uint32_t per_page);
Result<Json> search_groups(const api::ApiClient& client, const std::string& query);
// The name and the owner as validate_group_name and validate_email give them.
Result<Json> create_group(const api::ApiClient& client, const NewGroupInput& input);
Result<Json> rename_group(const api::ApiClient& client, std::int64_t group_id, const std::string& name);
Result<Json> transfer_group_owner(const api::ApiClient& client, std::int64_t group_id, const std::string& owner);
Result<Json> delete_group(const api::ApiClient& client, std::int64_t group_id);

Result<Json> list_group_libraries(const api::ApiClient& client, std::int64_t group_id);
Result<Json> count_group_libraries(const api::ApiClient& client, std::int64_t group_id);

// Every command of the groups area, members and user memberships included.
void register_group_commands(CommandTable& table);

}  // namespace tarvane
