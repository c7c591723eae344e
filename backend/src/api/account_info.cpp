#include "api/account_info.hpp"

#include "api/request.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {
namespace {

const strict::Record<AccountInfo>& account_info_record() {
  static const strict::Record<AccountInfo> r{"AccountInfo", {strict::field("email", &AccountInfo::email)}};
  return r;
}

}  // namespace

Result<AccountInfo> fetch_account_info(const ApiClient& client) {
  auto reply = get(client, "api2/account/info/");
  if (!reply) return fail(std::move(reply.error()));
  auto body = reply->text();
  if (!body) return fail(std::move(body.error()));
  if (reply->status == 401) return fail(ErrorCode::invalidCredentials);
  if (reply->status != 200) return fail(unexpected_status(reply->status, *body));
  return decode_json_reply(*body, account_info_record());
}

}  // namespace tarvane::api
