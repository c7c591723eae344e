/*
 * Fetches the signed-in account with one GET, judging the transport result first, then the status,
 * and only then decoding the body.
 */
#include "api/account_info.hpp"

#include "api/request.hpp"

namespace tarvane::api {

const strict::Record<AccountInfo>& AccountInfo::record() {
  static const strict::Record<AccountInfo> r{"AccountInfo", {strict::field("email", &AccountInfo::email)}};
  return r;
}

Result<AccountInfo> fetch_account_info(const ApiClient& client) {
  auto reply = get(client, "api2/account/info/");
  if (!reply) return fail(reply);
  if (reply->status == 401) return fail(ErrorCode::invalidCredentials);
  // Other 2xx replies, such as 204, also end here as errors.
  if (reply->status != 200) return fail(unexpected_status(reply->status, reply->body));
  return decode_reply<AccountInfo>(reply->body);
}

}  // namespace tarvane::api
