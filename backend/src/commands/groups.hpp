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

Result<Json> list_groups(AppState& state, std::uint32_t page, std::uint32_t per_page);
Result<Json> search_groups(AppState& state, const std::string& query);
Result<Json> create_group(AppState& state, const NewGroupInput& input);
Result<Json> rename_group(AppState& state, std::int64_t group_id, const std::string& new_name);
Result<Json> transfer_group_owner(AppState& state, std::int64_t group_id, const std::string& new_owner);
Result<Json> delete_group(AppState& state, std::int64_t group_id);

Result<Json> list_group_libraries(AppState& state, std::int64_t group_id);
Result<Json> count_group_libraries(AppState& state, std::int64_t group_id);

// Every command of the groups area, members and user memberships included.
void register_group_commands(CommandTable& table);

}  // namespace tarvane
