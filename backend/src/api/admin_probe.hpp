#pragma once
// The administrator probe: one page of one account from the administration
// user list. Only an administrator gets 200 there.

#include "api/client.hpp"
#include "core/app_error.hpp"

namespace tarvane::api {

// GET api/v2.1/admin/users/?per_page=1: exactly 200 passes; 401
// invalidCredentials, 403 notAdmin, anything else adminProbeFailed.
Status probe_admin(const ApiClient& client);

}  // namespace tarvane::api
