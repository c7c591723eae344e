#pragma once
// api2/account/info/: the signed-in account's canonical email.

#include <string>

#include "api/client.hpp"
#include "core/app_error.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

struct AccountInfo {
  std::string email;

  static const strict::Record<AccountInfo>& record();
};

// GET api2/account/info/: exactly 200 is read as AccountInfo (an HTML page is
// responseNotJson); 401 invalidCredentials; anything else unexpectedResponse.
Result<AccountInfo> fetch_account_info(const ApiClient& client);

}  // namespace tarvane::api
