/*
 * Serves the group commands and registers them, together with the member commands and those that
 * start from a user. Input is checked while the arguments are read: names go through a Unicode
 * character test and owners through the address check, so the functions that send requests receive
 * values already accepted. Those functions make one API call each and pass its failure on or
 * convert its value. Most changes answer with the group as the call returned it, in the same shape
 * that lists and searches use.
 */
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

// Letters of any script pass by ICU's alphabetic property, then three number categories, then a
// short list of signs. So `é`, `7` and `½` are accepted, the last as an "other number", while `/`
// and `&` match none of the three tests and are refused.
bool allowed_in_group_name(UChar32 c) {
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  const auto type = static_cast<UCharCategory>(u_charType(c));
  if (type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER) return true;
  return std::u32string_view(U" -.'()_").find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// A broken sequence is refused as the bytes it is made of.
bool refused_in_group_name(std::int32_t c) { return c < 0 || !allowed_in_group_name(c); }

Json group_dtos(const std::vector<api::RawGroup>& groups) {
  Json out = Json::array();
  for (const api::RawGroup& group : groups) out.push_back(group_dto(group));
  return out;
}

// The new group's name and owner, checked in that order.
Result<NewGroupInput> checked_new_group(const NewGroupInput& input) {
  // The name is checked first, so when both values are bad the caller hears about the name. The
  // record returned holds the texts the two checks gave back, not the raw input.
  auto name = validate_group_name(input.name);
  if (!name) return fail(name);
  auto owner = validate_email(input.owner);
  if (!owner) return fail(owner);
  return NewGroupInput{std::move(*name), std::move(*owner)};
}

Json group_library_dto(const api::GroupLibrary& library) {
  return Json{{"repoId", library.repo_id},
              {"name", library.name},
              {"size", library.size},
              {"sharedByName", library.shared_by_name},
              {"permission", library.permission.text()},
              {"encrypted", library.encrypted}};
}

}  // namespace

// Looks at the shape only: an object with the texts `name` and `owner`, the first missing one
// being reported. Whether their content is acceptable is left to checked_new_group, which runs on
// the result.
std::expected<NewGroupInput, std::string> NewGroupInput::from_json(const Json& value) {
  if (!value.is_object()) return record::invalid_type(value, "struct NewGroupInput");
  auto name = record::required_text(value, "name");
  if (!name) return std::unexpected(name.error());
  auto owner = record::required_text(value, "owner");
  if (!owner) return std::unexpected(owner.error());
  return NewGroupInput{std::move(*name), std::move(*owner)};
}

Result<std::string> validate_group_name(std::string_view text) {
  // check_name calls the predicate for the characters and hands back the text to use along with a
  // refused piece, if there is one. `R-D (2)` passes, as its letters, digit and signs are all
  // allowed, while `R&D` fails with `&` as the error's detail.
  const CheckedName name = check_name(text, refused_in_group_name);
  // Emptiness is tested before the refused piece, so a name with nothing left in it gets its own
  // error code.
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

Result<Json> list_groups(const api::ApiClient& client, std::uint32_t page, std::uint32_t per_page) {
  auto envelope = api::admin_list_groups(client, page, per_page);
  if (!envelope) return fail(envelope);
  // The paging fields come from the server's reply, but `perPage` repeats the size that was asked
  // for.
  return Json{{"groups", group_dtos(envelope->groups)},
              {"hasNextPage", envelope->page_info.has_next_page},
              {"currentPage", envelope->page_info.current_page},
              {"perPage", per_page}};
}

// The answer is a bare array without paging fields, unlike the object list_groups returns.
Result<Json> search_groups(const api::ApiClient& client, const std::string& query) {
  return answer(api::admin_search_groups(client, query), group_dtos);
}

// Sends name and owner as they are, so the input has to come through checked_new_group first.
Result<Json> create_group(const api::ApiClient& client, const NewGroupInput& input) {
  return answer(api::admin_create_group(client, input.name, input.owner), group_dto);
}

Result<Json> rename_group(const api::ApiClient& client, std::int64_t group_id, const std::string& name) {
  return answer(api::admin_rename_group(client, group_id, name), group_dto);
}

Result<Json> transfer_group_owner(const api::ApiClient& client, std::int64_t group_id, const std::string& owner) {
  return answer(api::admin_transfer_group(client, group_id, owner), group_dto);
}

Result<Json> delete_group(const api::ApiClient& client, std::int64_t group_id) {
  return answer(api::admin_delete_group(client, group_id));
}

Result<Json> list_group_libraries(const api::ApiClient& client, std::int64_t group_id) {
  auto libraries = api::admin_list_group_libraries(client, group_id);
  if (!libraries) return fail(libraries);
  Json out = Json::array();
  for (const api::GroupLibrary& library : *libraries) out.push_back(group_library_dto(library));
  return out;
}

// The count is the length of the full library list, so it costs the same read as
// list_group_libraries and fails when that read fails. A group without libraries gives 0.
Result<Json> count_group_libraries(const api::ApiClient& client, std::int64_t group_id) {
  return answer(api::admin_list_group_libraries(client, group_id),
                [](const std::vector<api::GroupLibrary>& libraries) { return Json(libraries.size()); });
}

// The descriptors of each entry follow the order of its function's parameters after the client,
// and a Checked entry turns its inner arguments into one parameter. The group id is a single
// descriptor shared by the entries, which keeps the key `groupId` the same everywhere.
void register_group_commands(CommandTable& table) {
  const arg::Integer group_id{"groupId"};
  table.add_server_command("list_groups", list_groups, arg::Count{"page"}, arg::Count{"perPage"});
  table.add_server_command("search_groups", search_groups, arg::Text{"query"});
  table.add_server_command("create_group", create_group,
                           arg::Checked{checked_new_group, arg::Record<NewGroupInput>{"input"}});
  table.add_server_command("rename_group", rename_group, group_id,
                           arg::Checked{validate_group_name, arg::Text{"newName"}});
  table.add_server_command("transfer_group_owner", transfer_group_owner, group_id,
                           arg::Checked{validate_email, arg::Text{"newOwner"}});
  table.add_server_command("delete_group", delete_group, group_id);
  table.add_server_command("count_group_libraries", count_group_libraries, group_id);
  table.add_server_command("list_group_libraries", list_group_libraries, group_id);
  table.add_server_command("list_group_members", list_group_members, group_id, arg::Count{"page"},
                           arg::Count{"perPage"});
  table.add_server_command("add_group_members", add_group_members, group_id, arg::TextList{"emails"});
  table.add_server_command("remove_group_member", remove_group_member, group_id, member_removal_arguments());
  // Here the group id sits inside the check, because the member's path is built from both id and
  // address. Four arguments thus become the one AdminFlagChange the function takes.
  table.add_server_command("set_group_member_admin", set_group_member_admin,
                           arg::Checked{checked_admin_change, group_id, arg::Text{"email"}, arg::Boolean{"isAdmin"},
                                        arg::Boolean{"isOwner"}});
  table.add_server_command("list_user_groups", list_user_groups, arg::Checked{require_identifier, arg::Text{"email"}});
  table.add_server_command("add_user_to_group", add_user_to_group, group_id,
                           arg::Checked{require_identifier, arg::Text{"email"}});
  // Removal from the user's side uses the same argument pair as `remove_group_member`, so an owner
  // is refused whichever command is called.
  table.add_server_command("remove_user_from_group", remove_user_from_group, group_id, member_removal_arguments());
}

}  // namespace tarvane
