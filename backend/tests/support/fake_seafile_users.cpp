/*
 * Registers the account routes on the fake server and answers them from its shared model. A
 * request passes the token check in serve_users, then its body runs inside with_model, looks the
 * account up by the address in the path or form, and builds the JSON reply from the model's rows.
 * Changes are tried on a separate user object and reach the model only once every field has been
 * accepted. Helpers that can refuse return the message to send, and an empty optional means
 * success.
 */
#include "support/fake_seafile_users.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <span>

#include "support/fake_seafile_replies.hpp"

namespace tarvane::test {
namespace {

using Json = nlohmann::json;
using Model = SeafileModel;

constexpr std::int64_t bytes_per_mb = 1000 * 1000;
constexpr std::size_t unpaged_search_limit = 20;
const std::string users_prefix = admin_api + "users/";

// Taking each byte as unsigned char matters: std::tolower is undefined for negative values, which
// bytes of UTF-8 text can be where char is signed.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The one shape for an account in lists, searches and the replies to creating and changing it. An
// account without an individual quota shows quota_total as -2, and the two last-seen fields are
// null for everyone.
Json user_json(const Model::User& user) {
  return {{"email", user.email},
          {"name", user.name},
          {"contact_email", user.contact_email},
          {"login_id", user.login_id},
          {"is_staff", user.is_staff},
          {"is_active", user.is_active},
          {"quota_usage", user.quota_usage},
          {"quota_total", user.quota_total.value_or(-2)},
          {"role", user.role},
          {"create_time", user.create_time},
          {"last_login", nullptr},
          {"last_access_time", nullptr}};
}

// The match is exact, including case. The pointer leads into model.users, so adding or erasing a
// user can invalidate it; null means there is no such account.
Model::User* find_user(Model& model, const std::string& email) {
  auto found =
      std::find_if(model.users.begin(), model.users.end(), [&](const Model::User& u) { return u.email == email; });
  return found == model.users.end() ? nullptr : &*found;
}

// The email of "/api/v2.1/admin/users/<email>/..." (the path comes decoded).
std::string email_of(const httplib::Request& request) {
  static const std::regex pattern(literal(users_prefix) + "([^/]+)/.*");
  std::smatch match;
  std::regex_match(request.path, match, pattern);
  // A path that does not fit the pattern leaves the group unmatched, which reads as an empty
  // string.
  return match[1];
}

// The fallback stands in for an absent parameter only. One that is present goes through std::stoi,
// which throws when the text does not start with a number or the number overflows int.
int number_param(const httplib::Request& request, const std::string& name, int fallback) {
  return request.has_param(name) ? std::stoi(request.get_param_value(name)) : fallback;
}

// Rows from (page-1)*per_page on; the list asks its database for one row more
// than a page to learn whether another follows, and returns them all.
template <class Rows>
Json page_of(const Rows& rows, int page, int per_page, std::size_t extra) {
  Json out = Json::array();
  // A page below 1 counts as page 1. Page 2 of 25 with one extra row starts at index 25 and ends
  // before 51, so it returns up to 26 rows; a start past the end returns an empty array.
  const std::size_t start = static_cast<std::size_t>(std::max(page - 1, 0)) * static_cast<std::size_t>(per_page);
  for (std::size_t i = start; i < rows.size() && i < start + per_page + extra; ++i) out.push_back(user_json(rows[i]));
  return out;
}

// "true"/"false" in any case, as the server lowers them; else none.
std::optional<bool> flag(const httplib::Request& request, const std::string& name) {
  // An absent parameter reads as an empty string and gives none as well, so a caller that must
  // tell absent from invalid checks has_param first.
  const std::string value = lower(request.get_param_value(name));
  if (value == "true") return true;
  if (value == "false") return false;
  return std::nullopt;
}

// A quota form value in megabytes: 0 removes the individual quota.
std::optional<std::string> apply_quota(Model::User& user, const std::string& value) {
  // The returned text is the refusal, and nothing has been changed when there is one. A value of
  // "5" is stored as 5,000,000 bytes.
  const long long megabytes = std::stoll(value);
  if (megabytes < 0) return "Space quota is too low (minimum value is 0).";
  if (megabytes == 0)
    user.quota_total.reset();
  else
    user.quota_total = megabytes * bytes_per_mb;
  return std::nullopt;
}

// The server's address rule, stricter than the program's own: ASCII letters,
// digits and "._+-" before the "@", and a domain with a dot.
bool server_takes_address(const std::string& email) {
  static const std::regex address("[A-Za-z0-9._+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+");
  return std::regex_match(email, address);
}

// Returns the message to send, or none when the name is accepted. An empty name passes, and so
// does one of exactly 64 bytes.
std::optional<std::string> refused_name(const std::string& name) {
  if (name.find('/') != std::string::npos) return "Name should not include '/'.";
  if (name.size() > 64) return "Name is too long (maximum is 64 characters).";
  return std::nullopt;
}

// Applies the fields that are present, one after another, and stops at the first refusal. Fields
// handled before that point are already written to `user`, so callers pass an object they can
// throw away. The order also decides which message is sent when several fields are bad: password,
// name, is_active, is_staff, quota_total.
std::optional<std::string> apply_changes(Model::User& user, const httplib::Request& request) {
  if (request.has_param("password")) {
    const std::string password = request.get_param_value("password");
    if (password.size() < 8) return "Password is too short.";
    user.password = password;
  }
  if (request.has_param("name")) {
    user.name = request.get_param_value("name");
    if (auto refused = refused_name(user.name)) return refused;
  }
  // Each key is paired with a pointer to the field it sets, so both flags share one check and one
  // message form, such as "is_staff invalid.".
  for (const auto& [key, target] : {std::pair{"is_active", &user.is_active}, std::pair{"is_staff", &user.is_staff}}) {
    if (!request.has_param(key)) continue;
    auto value = flag(request, key);
    if (!value) return std::string(key) + " invalid.";
    *target = *value;
  }
  if (request.has_param("quota_total")) return apply_quota(user, request.get_param_value("quota_total"));
  return std::nullopt;
}

Json user_groups(const Model& model, const std::string& email) {
  Json groups = Json::array();
  for (const Model::Group& group : model.groups) {
    // Ownership is tested first, so an owner who is also listed as a member gets a single row with
    // the role "Owner", and an owner missing from the member list still gets the group.
    const bool owner = group.owner == email;
    if (!owner && std::find(group.members.begin(), group.members.end(), email) == group.members.end()) continue;
    groups.push_back({{"id", group.id},
                      {"name", group.name},
                      {"owner_email", group.owner},
                      {"owner_name", group.owner},
                      {"created_at", "2024-03-01T08:15:00+00:00"},
                      {"role", owner ? "Owner" : "Member"}});
  }
  return groups;
}

// Joins the shares with the libraries by id. Only shares of kind "user" count, a share whose
// library is not in the model adds no row, and two shares of one library to the same person add
// two.
Json shared_to(const Model& model, const std::string& email) {
  Json repos = Json::array();
  for (const Model::Share& share : model.shares) {
    if (share.kind != "user" || share.target != email) continue;
    for (const Model::Library& library : model.libraries) {
      if (library.id == share.repo_id) {
        repos.push_back({{"id", library.id}, {"name", library.name}, {"owner_name", library.owner}});
      }
    }
  }
  return repos;
}

// The search as the server answers it. It keeps two lists: the accounts
// whose id holds the query (A, in the order they were made) and those whose
// name, contact address or login id holds it (P); an account can be in both.
// Page p of n answers A[(p-1)n, pn) while A has at least pn entries; on the
// page where A runs out it answers the first pn-|A| entries of P, and the
// rest of A never comes back; after that P[(p-1)n-|A|, pn-|A|), and once P
// has run out its last n entries again and again. A next page is announced
// while |A| plus the entries of P taken reach pn.
Json search_page(const Model& model, const std::string& query, int page, int per_page) {
  // Only the searched text is lowered here; the query must arrive in lower case or it can miss.
  const auto holds = [&](const std::string& text) { return lower(text).find(query) != std::string::npos; };
  std::vector<const Model::User*> ids;
  std::vector<const Model::User*> profiles;
  for (const Model::User& user : model.users) {
    if (holds(user.email)) ids.push_back(&user);
    // One entry per account, however many of the three fields hold the query.
    if (holds(user.name) || holds(user.contact_email) || holds(user.login_id)) profiles.push_back(&user);
  }
  const std::size_t n = static_cast<std::size_t>(std::max(per_page, 0));
  // The requested page covers positions start to end of A followed by P. A page below 1 is treated
  // as page 1, which also keeps start from wrapping below zero.
  const std::size_t end = static_cast<std::size_t>(std::max(page, 1)) * n;
  const std::size_t start = end - n;
  const std::size_t a = ids.size();
  const std::size_t p = profiles.size();
  std::span<const Model::User* const> rows;
  std::size_t profiles_taken = 0;
  // Take |A| = 3, |P| = 4 and n = 2. Page 1 has end 2 and answers A[0] and A[1]. Page 2 has end 4,
  // which A does not reach, so it goes to the other branch and A[2] is never listed.
  if (a >= end) {
    rows = std::span(ids).subspan(start, n);
  } else {
    // How far into P this page reaches, capped at its size. In the same example page 2 takes 1 and
    // answers P[0]; page 3 takes 3, skips start-|A| = 1 and answers P[1] and P[2]; page 4 takes
    // all 4, skips 3 and answers P[3].
    profiles_taken = std::min(end - a, p);
    if (a >= start) {
      rows = std::span(profiles).first(profiles_taken);
    } else if (start - a >= p) {
      // Page 5 of the example would skip 5 of the 4 entries, so it answers the last two, P[2] and
      // P[3]. The min keeps last() within a P shorter than a page, including an empty one.
      rows = std::span(profiles).last(std::min(n, p));
    } else {
      rows = std::span(profiles).subspan(start - a, profiles_taken - (start - a));
    }
  }
  Json listed = Json::array();
  for (const Model::User* user : rows) listed.push_back(user_json(*user));
  // Reaching `end` exactly is enough to announce a next page, so one can be announced and turn out
  // empty: two matches in A, none in P and n = 2 say so on page 1. current_page repeats the number
  // asked for, even one below 1.
  return {{"user_list", listed}, {"page_info", {{"has_next_page", a + profiles_taken >= end}, {"current_page", page}}}};
}

}  // namespace

void serve_users(FakeSeafile& server, std::string token) {
  const std::string users = literal(users_prefix);
  const std::string one_user = users + "[^/]+/";
  // Every route checks the token first, then runs `body` on the model.
  const auto add = [&server, token](std::string method, const std::string& pattern, auto body) {
    // The handler outlives this call, so it holds its own copies of the token and the body. The
    // server is held by reference and must still exist when a request comes in.
    server.route(std::move(method), pattern,
                 [&server, token, body](const httplib::Request& request, httplib::Response& response) {
                   if (request.get_header_value("Authorization") != "Token " + token) {
                     return answer(response, 401, {{"detail", "Invalid token"}});
                   }
                   server.with_model([&](Model& model) { body(model, request, response); });
                 });
  };

  add("GET", users, [](Model& model, const httplib::Request& request, httplib::Response& response) {
    const int page = number_param(request, "page", 1);
    const int per_page = number_param(request, "per_page", 25);
    // The 1 is the extra row: with 30 users and 25 a page, page 1 returns 26 rows. total_count is
    // the number of all users, not of the rows sent.
    answer(response, 200, {{"data", page_of(model.users, page, per_page, 1)}, {"total_count", model.users.size()}});
  });

  add("POST", users, [](Model& model, const httplib::Request& request, httplib::Response& response) {
    const std::string email = request.get_param_value("email");
    if (!server_takes_address(email)) return refuse(response, 400, "email invalid.");
    // Looked up only after the address has passed its form check, so a malformed address is always
    // reported as invalid and never as taken.
    if (find_user(model, email)) {
      return refuse(response, 400,
                    translated(request, "User " + email + " already exists.", email + " felhasználó már létezik."));
    }
    // Built outside the model and appended only after apply_changes accepts it, so a refused
    // request creates no account. The name is set here and set again by apply_changes, which is
    // where it is checked.
    Model::User user{.email = email, .name = request.get_param_value("name")};
    if (auto refused = apply_changes(user, request)) return refuse(response, 400, *refused);
    model.users.push_back(user);
    answer(response, 200, user_json(user));
  });

  add("PUT", one_user, [](Model& model, const httplib::Request& request, httplib::Response& response) {
    const std::string email = email_of(request);
    Model::User* user = find_user(model, email);
    if (!user) return refuse(response, 404, "User " + email + " not found.");
    // Changes go to a copy, since apply_changes may refuse after setting some fields. A request
    // with a good name and a bad quota thus leaves the stored account as it was.
    Model::User changed = *user;
    if (auto refused = apply_changes(changed, request)) return refuse(response, 400, *refused);
    *user = changed;
    answer(response, 200, user_json(*user));
  });

  add("DELETE", one_user, [](Model& model, const httplib::Request& request, httplib::Response& response) {
    const std::string email = email_of(request);
    if (!find_user(model, email)) return refuse(response, 404, "User " + email + " not found.");
    // Only the account itself is removed. Groups and shares in the model that mention the address
    // stay.
    std::erase_if(model.users, [&](const Model::User& u) { return u.email == email; });
    succeed(response);
  });

  add("PUT", one_user + "reset-password/",
      [](Model& model, const httplib::Request& request, httplib::Response& response) {
        Model::User* user = find_user(model, email_of(request));
        // An address without an account is refused as malformed.
        if (!user) return refuse(response, 400, "email invalid.");
        // The same password every time, so a test can predict it. It is stored on the account as
        // well as sent back.
        user->password = "Fresh-password-1";
        answer(response, 200, {{"new_password", user->password}});
      });

  add("GET", one_user + "groups/", [](Model& model, const httplib::Request& request, httplib::Response& response) {
    const std::string email = email_of(request);
    // Separates an unknown account, which gets 404, from one in no group, which gets 200 with an
    // empty list.
    if (!find_user(model, email)) return refuse(response, 404, "User " + email + " not found.");
    answer(response, 200, {{"group_list", user_groups(model, email)}});
  });

  add("GET", one_user + "beshared-repos/",
      [](Model& model, const httplib::Request& request, httplib::Response& response) {
        const std::string email = email_of(request);
        if (!find_user(model, email)) return refuse(response, 404, "User " + email + " not found.");
        answer(response, 200, {{"repo_list", shared_to(model, email)}});
      });

  add("GET", literal(admin_api + "search-user/"),
      [](Model& model, const httplib::Request& request, httplib::Response& response) {
        // Lowered here because search_page lowers only the texts it compares with. A missing
        // parameter reads as empty and is refused below.
        const std::string query = lower(request.get_param_value("query"));
        if (query.empty()) return refuse(response, 400, "query invalid.");
        const bool paged = request.has_param("page") || request.has_param("per_page");
        const int page = number_param(request, "page", 1);
        // Naming either parameter switches to paged defaults: page=2 alone means 25 a page, while
        // a request with neither gets 20.
        const int per_page = number_param(request, "per_page", paged ? 25 : static_cast<int>(unpaged_search_limit));
        answer(response, 200, search_page(model, query, page, per_page));
      });
}

}  // namespace tarvane::test
