#pragma once
// The sign-in and connect endpoints of the fake Seafile server for one
// administrator account: api2/auth-token/ (password, optional one-time
// code), api2/server-info/, api2/account/info/ and the administrator probe.

#include <optional>
#include <string>
#include <vector>

#include "support/fake_seafile.hpp"

namespace tarvane::test {

struct AdminAccount {
  std::string username = "admin@example.org";
  std::string password = "correct horse";
  // When set, sign-in needs this code in X-SEAFILE-OTP.
  std::optional<std::string> otp;
  std::string token = "issued-token-0123456789";
  std::string version = "11.0.5";
  std::vector<std::string> features = {"seafile-basic"};
  // False: the probe answers 403.
  bool is_admin = true;
};

void serve_admin_account(FakeSeafile& server, const AdminAccount& account);

}  // namespace tarvane::test
