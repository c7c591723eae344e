/*
 * Registers the sign-in and account routes of one administrator on the fake server. A client posts
 * its password, and the one-time code if one is set, to receive account.token; the GET routes then
 * expect that token and answer 401 without it. Each handler holds its own copy of the account, so
 * later changes to the caller's struct have no effect.
 */
#include "support/fake_seafile_account.hpp"

#include <nlohmann/json.hpp>

#include "support/fake_seafile_replies.hpp"

namespace tarvane::test {
namespace {

// A missing header reads as an empty string, which can never match.
bool authorised(const httplib::Request& request, const AdminAccount& account) {
  return request.get_header_value("Authorization") == "Token " + account.token;
}

}  // namespace

void serve_admin_account(FakeSeafile& server, const AdminAccount& account) {
  server.route("POST", "/api2/auth-token/", [account](const httplib::Request& request, httplib::Response& response) {
    const bool password_ok = request.get_param_value("username") == account.username &&
                             request.get_param_value("password") == account.password;
    if (!password_ok) {
      return answer(response, 400, {{"non_field_errors", {"Unable to login with provided credentials."}}});
    }
    if (account.otp) {
      // The code is looked at only after the password has passed. Both failures answer 400, but
      // only a missing code sets the "required" response header, so a client can tell when to ask
      // for one.
      if (!request.has_header("X-SEAFILE-OTP")) {
        response.set_header("X-SEAFILE-OTP", "required");
        return answer(response, 400, {{"non_field_errors", {"Two factor auth token is missing."}}});
      }
      if (request.get_header_value("X-SEAFILE-OTP") != *account.otp) {
        return answer(response, 400, {{"non_field_errors", {"Two factor auth token is invalid."}}});
      }
    }
    answer(response, 200, {{"token", account.token}});
  });
  server.route("GET", "/api2/server-info/", [account](const httplib::Request& request, httplib::Response& response) {
    if (!authorised(request, account)) return answer(response, 401, {{"detail", "Invalid token"}});
    answer(response, 200, {{"version", account.version}, {"features", account.features}});
  });
  server.route("GET", "/api2/account/info/", [account](const httplib::Request& request, httplib::Response& response) {
    if (!authorised(request, account)) return answer(response, 401, {{"detail", "Invalid token"}});
    answer(response, 200, {{"email", account.username}, {"name", "Admin"}});
  });
  server.route("GET", literal(admin_api + "users/"),
               [account](const httplib::Request& request, httplib::Response& response) {
                 if (!authorised(request, account)) return answer(response, 401, {{"detail", "Invalid token"}});
                 // The token is judged before the role: a wrong token gets 401 even when is_admin
                 // is false.
                 if (!account.is_admin) return answer(response, 403, {{"detail", "Permission denied."}});
                 answer(response, 200, {{"data", nlohmann::json::array()}, {"total_count", 0}});
               });
}

}  // namespace tarvane::test
