#include "commands/groups.hpp"

#include <unicode/uchar.h>

#include "commands/group_members.hpp"
#include "commands/user_groups.hpp"
#include "core/arguments.hpp"
#include "core/datetime.hpp"
#include "core/identity.hpp"
#include "core/input_record.hpp"
#include "core/name_check.hpp"

namespace tarvane {
namespace {

bool allowed_in_group_name(UChar32 c) {
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  const auto type = static_cast<UCharCategory>(u_charType(c));
  if (type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER) return true;
  return std::u32string_view(U" -.'()_").find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// A broken sequence is refused as the bytes it is made of.
bool refused_in_group_name(std::int32_t c) { return c < 0 || !allowed_in_group_name(c); }

// The one group that a successful write reply carries.
Result<Json> group_reply(Result<api::RawGroup> group) {
  if (!group) return fail(group);
  return group_dto(*group);
}

Json group_dtos(const std::vector<api::RawGroup>& groups) {
  Json out = Json::array();
  for (const api::RawGroup& group : groups) out.push_back(group_dto(group));
  return out;
}

Result<std::vector<api::GroupLibrary>> read_group_libraries(AppState& state, std::int64_t group_id) {
  auto client = active_client(state);
  if (!client) return fail(client);
  return api::admin_list_group_libraries(*client, group_id);
}

}  // namespace

std::expected<NewGroupInput, std::string> NewGroupInput::from_json(const Json& value) {
  if (!value.is_object()) return record::invalid_type(value, "struct NewGroupInput");
  auto name = record::required_text(value, "name");
  if (!name) return std::unexpected(name.error());
  auto owner = record::required_text(value, "owner");
  if (!owner) return std::unexpected(owner.error());
  return NewGroupInput{std::move(*name), std::move(*owner)};
}

Result<std::string> validate_group_name(std::string_view text) {
  const CheckedName name = check_name(text, refused_in_group_name);
  if (name.text.empty()) return fail(ErrorCode::emptyGroupName);
  if (name.refused) return fail(ErrorCode::groupNameHasDisallowedCharacter, std::string(*name.refused));
  return std::string(name.text);
}

Json group_dto(const api::RawGroup& group) {
  return Json{{"id", group.id},
              {"name", group.name},
              {"owner", group.owner},
              {"ownerName", group.owner_name},
              {"createdAt", optional_rfc3339(group.created_at)}};
}

Result<Json> list_groups(AppState& state, std::uint32_t page, std::uint32_t per_page) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto envelope = api::admin_list_groups(*client, page, per_page);
  if (!envelope) return fail(envelope);
  return Json{{"groups", group_dtos(envelope->groups)},
              {"hasNextPage", envelope->page_info.has_next_page},
              {"currentPage", envelope->page_info.current_page},
              {"perPage", per_page}};
}

Result<Json> search_groups(AppState& state, const std::string& query) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto groups = api::admin_search_groups(*client, query);
  if (!groups) return fail(groups);
  return group_dtos(*groups);
}

Result<Json> create_group(AppState& state, const NewGroupInput& input) {
  auto name = validate_group_name(input.name);
  if (!name) return fail(name);
  auto owner = validate_email(input.owner);
  if (!owner) return fail(owner);
  auto client = active_client(state);
  if (!client) return fail(client);
  return group_reply(api::admin_create_group(*client, *name, *owner));
}

Result<Json> rename_group(AppState& state, std::int64_t group_id, const std::string& new_name) {
  auto name = validate_group_name(new_name);
  if (!name) return fail(name);
  auto client = active_client(state);
  if (!client) return fail(client);
  return group_reply(api::admin_rename_group(*client, group_id, *name));
}

Result<Json> transfer_group_owner(AppState& state, std::int64_t group_id, const std::string& new_owner) {
  auto owner = validate_email(new_owner);
  if (!owner) return fail(owner);
  auto client = active_client(state);
  if (!client) return fail(client);
  return group_reply(api::admin_transfer_group(*client, group_id, *owner));
}

Result<Json> delete_group(AppState& state, std::int64_t group_id) {
  auto client = active_client(state);
  if (!client) return fail(client);
  if (auto deleted = api::admin_delete_group(*client, group_id); !deleted) return fail(deleted);
  return Json(nullptr);
}

Result<Json> list_group_libraries(AppState& state, std::int64_t group_id) {
  auto libraries = read_group_libraries(state, group_id);
  if (!libraries) return fail(libraries);
  Json out = Json::array();
  for (const api::GroupLibrary& library : *libraries) {
    out.push_back(Json{{"repoId", library.repo_id},
                       {"name", library.name},
                       {"size", library.size},
                       {"sharedByName", library.shared_by_name},
                       {"permission", library.permission.text()},
                       {"encrypted", library.encrypted}});
  }
  return out;
}

Result<Json> count_group_libraries(AppState& state, std::int64_t group_id) {
  auto libraries = read_group_libraries(state, group_id);
  if (!libraries) return fail(libraries);
  return Json(libraries->size());
}

void register_group_commands(CommandTable& table) {
  table.add("list_groups", list_groups, arg::Count{"page"}, arg::Count{"perPage"});
  table.add("search_groups", search_groups, arg::Text{"query"});
  table.add("create_group", create_group, arg::Record<NewGroupInput>{"input"});
  table.add("rename_group", rename_group, arg::Integer{"groupId"}, arg::Text{"newName"});
  table.add("transfer_group_owner", transfer_group_owner, arg::Integer{"groupId"}, arg::Text{"newOwner"});
  table.add("delete_group", delete_group, arg::Integer{"groupId"});
  table.add("count_group_libraries", count_group_libraries, arg::Integer{"groupId"});
  table.add("list_group_libraries", list_group_libraries, arg::Integer{"groupId"});
  table.add("list_group_members", list_group_members, arg::Integer{"groupId"}, arg::Count{"page"},
            arg::Count{"perPage"});
  table.add("add_group_members", add_group_members, arg::Integer{"groupId"}, arg::TextList{"emails"});
  table.add("remove_group_member", remove_group_member, arg::Integer{"groupId"}, arg::Text{"email"},
            arg::Boolean{"isOwner"});
  table.add("set_group_member_admin", set_group_member_admin, arg::Integer{"groupId"}, arg::Text{"email"},
            arg::Boolean{"isAdmin"}, arg::Boolean{"isOwner"});
  table.add("list_user_groups", list_user_groups, arg::Text{"email"});
  table.add("add_user_to_group", add_user_to_group, arg::Integer{"groupId"}, arg::Text{"email"});
  table.add("remove_user_from_group", remove_user_from_group, arg::Integer{"groupId"}, arg::Text{"email"},
            arg::Boolean{"isOwner"});
}

}  // namespace tarvane
