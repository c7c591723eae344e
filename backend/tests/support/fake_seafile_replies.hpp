#pragma once
// What every route file of the fake Seafile server answers with, and the one
// way its route patterns name a path: routes match the decoded path as a
// regular expression, so a path's own characters ("." in "v2.1") go in
// through `literal`.
//
//   server.route("GET", literal(admin_api + "groups/") + "([0-9]+)/", ...);

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tarvane::test {

// The administration endpoints' root, decoded, as a request's path starts.
inline const std::string admin_api = "/api/v2.1/admin/";

// The pattern that matches exactly `path`.
std::string literal(std::string_view path);

// `status` with `body` as JSON.
void answer(httplib::Response& response, int status, const nlohmann::json& body);
// `status` with the server's error shape, {"error_msg": message}.
void refuse(httplib::Response& response, int status, const std::string& message);
// 200 {"success": true}, as the server answers a change with nothing to report.
void succeed(httplib::Response& response);

}  // namespace tarvane::test
