#include "commands/group_members.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "core/identity.hpp"

namespace tarvane {
namespace {

bool has_next_page(const api::MemberEnvelope& envelope, std::size_t listed, std::uint32_t page, std::uint32_t per_page) {
  if (!envelope.total_count) return envelope.page_info->has_next_page;
  const std::uint64_t offset = static_cast<std::uint64_t>(std::max<std::uint32_t>(page, 1) - 1) * per_page;
  return offset + listed < *envelope.total_count;
}

Json member_dtos(const std::vector<api::GroupMember>& members) {
  Json out = Json::array();
  for (const api::GroupMember& member : members) out.push_back(group_member_dto(member));
  return out;
}

}  // namespace

Json group_member_dto(const api::GroupMember& member) {
  return Json{{"email", member.email},
              {"name", member.name},
              {"contactEmail", member.contact_email ? Json(*member.contact_email) : Json(nullptr)},
              {"loginId", member.login_id},
              {"isAdmin", member.is_admin},
              {"role", group_role_text(member.role)}};
}

Result<Json> list_group_members(AppState& state, std::int64_t group_id, std::uint32_t page, std::uint32_t per_page) {
  auto client = active_client(state);
  if (!client) return fail(client);
  const std::string path = fmt::format("{}members/?page={}&per_page={}", api::group_path(group_id), page, per_page);
  auto body = api::check_group_read_response(api::get(*client, path));
  if (!body) return fail(body);
  auto envelope = api::decode_reply<api::MemberEnvelope>(*body);
  if (!envelope) return fail(envelope);
  auto members = api::to_group_members(std::move(envelope->members));
  if (!members) return fail(members);
  if (!envelope->total_count && !envelope->page_info) return fail(ErrorCode::unknownServerData, "total_count, page_info");
  const bool has_next = has_next_page(*envelope, members->size(), page, per_page);
  return Json{{"groupId", envelope->group_id},
              {"groupName", envelope->group_name},
              {"members", member_dtos(*members)},
              {"hasNext", has_next},
              {"totalCount", envelope->total_count ? Json(*envelope->total_count) : Json(nullptr)}};
}

Result<Json> add_group_members(AppState& state, std::int64_t group_id, const std::vector<std::string>& emails) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto outcome = api::admin_add_group_members(*client, group_id, emails);
  if (!outcome) return fail(outcome);
  Json failed = Json::array();
  for (const api::RawFailedAdd& entry : outcome->failed) {
    failed.push_back(Json{{"email", entry.email}, {"errorMsg", entry.error_msg}});
  }
  return Json{{"success", member_dtos(outcome->success)}, {"failed", std::move(failed)}};
}

Result<Json> remove_group_member(AppState& state, std::int64_t group_id, const std::string& email, bool is_owner) {
  if (is_owner) return fail(ErrorCode::lastOwnerRemoval);
  auto address = require_identifier(email);
  if (!address) return fail(address);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto removed = api::admin_remove_group_member(*client, group_id, *address);
  if (!removed) return fail(removed);
  return Json(nullptr);
}

Result<Json> set_group_member_admin(AppState& state, std::int64_t group_id, const std::string& email, bool is_admin,
                                    bool is_owner) {
  if (is_owner) return fail(ErrorCode::lastOwnerRemoval);
  auto address = require_identifier(email);
  if (!address) return fail(address);
  auto path = api::group_member_path(group_id, *address);
  if (!path) return fail(path);
  auto client = active_client(state);
  if (!client) return fail(client);
  const Form form = {{"is_admin", is_admin ? "true" : "false"}};
  auto body = api::check_group_write_response(api::put_form(*client, *path, form));
  if (!body) return fail(body);
  auto raw = api::decode_reply<api::RawMember>(*body);
  if (!raw) return fail(raw);
  auto member = api::to_group_member(std::move(*raw));
  if (!member) return fail(member);
  return group_member_dto(*member);
}

}  // namespace tarvane
