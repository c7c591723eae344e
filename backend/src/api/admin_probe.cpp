/*
 * Tells whether the client's account may use the administration API, judging one small request by
 * its status alone; the body serves only for the failure text.
 */
#include "api/admin_probe.hpp"

#include <fmt/format.h>

#include "api/request.hpp"

namespace tarvane::api {

Status probe_admin(const ApiClient& client) {
  auto reply = get(client, "api/v2.1/admin/users/?per_page=1");
  if (!reply) return fail(reply);
  if (reply->status == 200) return {};
  if (reply->status == 401) return fail(ErrorCode::invalidCredentials);
  if (reply->status == 403) return fail(ErrorCode::notAdmin);
  return fail(ErrorCode::adminProbeFailed, fmt::format("HTTP {}: {}", reply->status, response_detail(reply->body)));
}

}  // namespace tarvane::api
