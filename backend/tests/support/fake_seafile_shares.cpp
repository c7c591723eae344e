/*
 * Answers the administrator's share and link calls from the model, and fills that model with
 * demonstration or benchmark rows. Handlers that need data enter `with_model` and hand the model
 * to a function that checks the request, reads or changes the vectors and writes the reply. Rows
 * are built in `share_json` and `link_row`, so listings, details and updates agree on their
 * fields. Where two routes match one path the later registration answers; the token routes and
 * `fail_share_reads` both depend on that.
 */
#include "support/fake_seafile_shares.hpp"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fake_seafile_replies.hpp"

namespace tarvane::test {
namespace {

using Json = nlohmann::json;
using Model = SeafileModel;

// `admin_api` is an inline variable defined in an included header, so it is initialised before
// this constant, which is built from it at start-up.
const std::string shares_path = literal(admin_api + "shares/");

// An HTML body, unlike `refuse`: a client that expects JSON with an error_msg finds none here.
void not_found_page(httplib::Response& response) {
  response.status = 404;
  response.set_content("<!DOCTYPE html><html><body><h1>Page not found</h1></body></html>", "text/html");
}

void server_error_page(httplib::Response& response) {
  response.status = 500;
  response.set_content("<h1>Server Error (500)</h1>", "text/html");
}

// The form pairs of a PUT or DELETE body.
httplib::Params form_of(const httplib::Request& request) {
  httplib::Params params;
  // Splits the body into decoded key and value pairs whatever its content type says. The function
  // belongs to httplib's internal `detail` namespace, so an upgrade of the library may change it.
  httplib::detail::parse_query_text(request.body, params);
  return params;
}

std::string value_of(const httplib::Params& params, const std::string& key) {
  const auto found = params.find(key);
  // A missing field and an empty one look the same to the callers, which then refuse it or match
  // nothing with it.
  return found == params.end() ? "" : found->second;
}

// The pointer leads into the model's own vector: it is null for an unknown id and must not be kept
// once libraries are added or removed, nor used outside the `with_model` call that supplied the
// model.
const Model::Library* find_library(const Model& model, const std::string& id) {
  const auto found =
      std::find_if(model.libraries.begin(), model.libraries.end(), [&](const auto& l) { return l.id == id; });
  return found == model.libraries.end() ? nullptr : &*found;
}

// The address is compared exactly, case included, so callers pass it as the model spells it.
const Model::User* find_user(const Model& model, const std::string& email) {
  const auto found =
      std::find_if(model.users.begin(), model.users.end(), [&](const auto& u) { return u.email == email; });
  return found == model.users.end() ? nullptr : &*found;
}

// The id arrives as text from a form or a share's target. Comparing it with the printed number
// means that "", "abc" or "03" simply finds no group, where parsing it could throw.
const Model::Group* find_group(const Model& model, const std::string& id) {
  const auto found =
      std::find_if(model.groups.begin(), model.groups.end(), [&](const auto& g) { return std::to_string(g.id) == id; });
  return found == model.groups.end() ? nullptr : &*found;
}

std::string nickname(const Model& model, const std::string& email) {
  if (const Model::User* user = find_user(model, email); user != nullptr && !user->name.empty()) return user->name;
  return email.substr(0, email.find('@'));
}

// Builds the row for both the listing and the reply to a PUT. Any kind other than "user" is
// treated as a group.
Json share_json(const Model& model, const Model::Share& share) {
  const bool admin = share.permission == "admin";
  Json row = {{"repo_id", share.repo_id},
              {"path", "/"},
              {"share_type", share.kind},
              {"permission", admin ? "rw" : share.permission},
              {"is_admin", admin}};
  if (share.kind == "user") {
    row["user_email"] = share.target;
    row["user_name"] = nickname(model, share.target);
  } else {
    const Model::Group* group = find_group(model, share.target);
    // A group share's target has to be a decimal number, because `stoll` throws on other text. The
    // id is sent even when the group is gone: target "99" without such a group gives group_id 99
    // and the name "--".
    row["group_id"] = std::stoll(share.target);
    row["group_name"] = group == nullptr ? "--" : group->name;
  }
  return row;
}

// The library and folder a share call names, or the reply that refuses them.
const Model::Library* share_library(const Model& model, const std::string& repo_id, const std::string& path,
                                    httplib::Response& response) {
  // The library is checked before the path, so a call wrong in both gets the library's message. On
  // null the reply is already written, and the caller must return without answering again.
  const Model::Library* library = find_library(model, repo_id);
  if (library == nullptr) {
    refuse(response, 404, "Library " + repo_id + " not found.");
    return nullptr;
  }
  if (path != "/") {
    refuse(response, 404, "Folder " + path + " not found.");
    return nullptr;
  }
  return library;
}

void list_shares(const Model& model, const httplib::Request& request, httplib::Response& response) {
  const std::string repo_id = request.get_param_value("repo_id");
  const std::string type = request.get_param_value("share_type");
  // The type is checked before the library, so a bad type on an unknown library is 400, not 404.
  if (type != "user" && type != "group") return refuse(response, 400, "share_type invalid.");
  if (share_library(model, repo_id, request.get_param_value("path"), response) == nullptr) return;
  // Starting from an explicit array makes a library without shares answer [] rather than null,
  // which is what a default `Json` would dump.
  Json rows = Json::array();
  for (const Model::Share& share : model.shares) {
    if (share.repo_id == repo_id && share.kind == type) rows.push_back(share_json(model, share));
  }
  answer(response, 200, rows);
}

void update_share(Model& model, const httplib::Request& request, httplib::Response& response) {
  const httplib::Params form = form_of(request);
  const std::string repo_id = value_of(form, "repo_id");
  const std::string type = value_of(form, "share_type");
  const std::string to = value_of(form, "share_to");
  const std::string permission = value_of(form, "permission");
  // The order of the checks decides which error a request with several faults gets: permission,
  // type, library, path, target, then the share itself. The model is changed only after all of
  // them pass.
  if (permission != "r" && permission != "rw" && permission != "admin") {
    return refuse(response, 400, "permission invalid.");
  }
  if (type != "user" && type != "group") return refuse(response, 400, "share_type invalid.");
  if (share_library(model, repo_id, value_of(form, "path"), response) == nullptr) return;
  if (type == "user" && find_user(model, to) == nullptr) return refuse(response, 404, "User " + to + " not found.");
  if (type == "group" && find_group(model, to) == nullptr) return refuse(response, 404, "Group " + to + " not found");
  const auto share = std::find_if(model.shares.begin(), model.shares.end(), [&](const Model::Share& s) {
    return s.repo_id == repo_id && s.kind == type && s.target == to;
  });
  // A PUT never creates a share: both ends may exist, yet without a row joining them the answer is
  // 404.
  if (share == model.shares.end()) return refuse(response, 404, "Shared items not found");
  share->permission = permission;
  answer(response, 200, share_json(model, *share));
}

void delete_share(Model& model, const httplib::Request& request, httplib::Response& response) {
  const httplib::Params form = form_of(request);
  const std::string repo_id = value_of(form, "repo_id");
  const std::string type = value_of(form, "share_type");
  const std::string to = value_of(form, "share_to");
  // Only the library and path are checked. An unknown type, account or group matches no row, so
  // nothing is erased and the call still succeeds, as does a repeated DELETE.
  if (share_library(model, repo_id, value_of(form, "path"), response) == nullptr) return;
  std::erase_if(model.shares,
                [&](const Model::Share& s) { return s.repo_id == repo_id && s.kind == type && s.target == to; });
  succeed(response);
}

std::string link_url(const Model::Link& link) {
  return "https://seafile.example.com/" + std::string(link.upload ? "u/d/" : "d/") + link.token + "/";
}

// The server keeps addresses of link creators in lower case.
std::string lower_case(std::string text) {
  // Only A to Z change, independent of the locale, and the bytes of UTF-8 letters stay as they
  // are. Taking the character as unsigned keeps those bytes from being negative in the
  // comparisons.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return text;
}

// The name is looked up with the address as stored, not the lowered one, because `find_user`
// compares case. A library that is gone leaves repo_name empty; callers for which that is an error
// check it themselves.
Json link_row(const Model& model, const Model::Link& link) {
  Json row = {{"token", link.token},
              {"creator_email", lower_case(link.creator_email)},
              {"creator_name", nickname(model, link.creator_email)},
              {"ctime", link.ctime},
              {"view_cnt", link.view_cnt}};
  const Model::Library* library = find_library(model, link.repo_id);
  row["repo_id"] = link.repo_id;
  row["repo_name"] = library == nullptr ? "" : library->name;
  row["path"] = link.path;
  if (!link.upload) {
    row["obj_name"] = link.obj_name;
    row["expire_date"] = link.expire_date;
    row["is_expired"] = link.is_expired;
  }
  return row;
}

void list_links(const Model& model, bool upload, const httplib::Request& request, httplib::Response& response) {
  // Sorting works on copies, so the model keeps its order for later requests.
  std::vector<Model::Link> rows;
  std::copy_if(model.links.begin(), model.links.end(), std::back_inserter(rows),
               [&](const Model::Link& link) { return link.upload == upload; });
  const std::string order = request.get_param_value("order_by");
  const bool ascending = request.get_param_value("direction") == "asc";
  // Any other `order_by`, or none, leaves the rows in model order. A direction other than "asc"
  // means descending, a missing one included.
  if (order == "ctime" || order == "view_cnt") {
    std::stable_sort(rows.begin(), rows.end(), [&](const Model::Link& a, const Model::Link& b) {
      const bool less = order == "ctime" ? a.ctime < b.ctime : a.view_cnt < b.view_cnt;
      // Descending swaps the operands instead of negating `less`: a negated test would be true for
      // equal values, which a sort comparison must never be. Equal rows keep their model order in
      // both directions.
      const bool greater = order == "ctime" ? b.ctime < a.ctime : b.view_cnt < a.view_cnt;
      return ascending ? less : greater;
    });
  }
  // Both values have to start with a number, since `stoul` throws otherwise.
  const std::size_t page = request.has_param("page") ? std::stoul(request.get_param_value("page")) : 1;
  const std::size_t per_page = request.has_param("per_page") ? std::stoul(request.get_param_value("per_page")) : 25;
  Json list = Json::array();
  // Page 0 is read as page 1. With 30 rows and the default 25 a page, page 2 starts at index 25
  // and lists five; page 3 starts at 50, past the end, and lists none.
  for (std::size_t i = (std::max<std::size_t>(page, 1) - 1) * per_page; i < rows.size() && list.size() < per_page;
       ++i) {
    list.push_back(link_row(model, rows[i]));
  }
  // The count is taken from all rows of this kind, not from the page, so a client can tell whether
  // more pages follow.
  answer(response, 200, {{upload ? "upload_link_list" : "share_link_list", list}, {"count", rows.size()}});
}

// One account's own links of a kind, not paged. A file link whose library
// is gone makes the server fail the whole list.
void list_user_links(const Model& model, bool upload, const std::string& email, httplib::Response& response) {
  Json list = Json::array();
  for (const Model::Link& link : model.links) {
    if (link.upload != upload || lower_case(link.creator_email) != lower_case(email)) continue;
    // Folder links and upload links to a missing library are still listed, with an empty
    // repo_name; only a file link stops the list, and the rows gathered so far are dropped.
    if (!link.upload && !link.is_dir && find_library(model, link.repo_id) == nullptr) {
      return server_error_page(response);
    }
    list.push_back(link_row(model, link));
  }
  answer(response, 200, {{upload ? "upload_link_list" : "share_link_list", list}});
}

void link_detail(const Model& model, bool upload, const std::string& token, httplib::Response& response) {
  // The kind has to match as well as the token, so a share link's token asked for under
  // upload-links is 404.
  const auto link = std::find_if(model.links.begin(), model.links.end(),
                                 [&](const Model::Link& l) { return l.token == token && l.upload == upload; });
  if (link == model.links.end()) return refuse(response, 404, "Link " + token + " not found.");
  // Here a missing library fails every kind of link, folders and upload links included, unlike the
  // account's own list.
  if (find_library(model, link->repo_id) == nullptr) {
    return server_error_page(response);
  }
  Json row = link_row(model, *link);
  row["link"] = link_url(*link);
  if (!upload) row["is_dir"] = link->is_dir;
  answer(response, 200, row);
}

// Registers the list, the catch-all and the token routes of one kind of link. The handlers keep a
// reference to `server` and a copy of `upload`, so the server must outlive its routes.
void serve_link_kind(FakeSeafile& server, const std::string& segment, bool upload) {
  const std::string root = literal(admin_api + segment + "/");
  server.route("GET", root, [&server, upload](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) { list_links(model, upload, request, response); });
  });
  // Anything but a hex token never reaches the endpoint.
  for (const char* method : {"GET", "DELETE"})
    server.route(method, root + ".+", [](const auto&, auto& response) { not_found_page(response); });
  // This pattern also matches the catch-all above, so it has to be registered after it; the other
  // way round every token would get the HTML page.
  const std::string one = root + "[0-9a-f]+/";
  // Counted on the plain path, because `root` is longer by the backslash that `literal` adds. For
  // "share-links" the token starts at 28; a path of 49 characters then leaves 49 - 28 - 1 = 20 for
  // the token, without its closing slash.
  const std::size_t token_start = (admin_api + segment + "/").size();
  server.route("GET", one,
               [&server, upload, token_start](const httplib::Request& request, httplib::Response& response) {
                 const std::string token = request.path.substr(token_start, request.path.size() - token_start - 1);
                 server.with_model([&](Model& model) { link_detail(model, upload, token, response); });
               });
  server.route(
      "DELETE", one, [&server, upload, token_start](const httplib::Request& request, httplib::Response& response) {
        const std::string token = request.path.substr(token_start, request.path.size() - token_start - 1);
        server.with_model([&](Model& model) {
          // Erasing nothing is no error, so an unknown token gets the same reply as a deleted one.
          std::erase_if(model.links, [&](const Model::Link& l) { return l.token == token && l.upload == upload; });
          succeed(response);
        });
      });
}

void add_share(Model& model, int library, std::string kind, std::string target, std::string permission) {
  char id[40];
  // The prefix has 24 characters and the padded number 12, so 37 bytes with the terminator fit the
  // buffer. Library 4 gets the id ending in 000000000004.
  std::snprintf(id, sizeof id, "6f1c0a52-41d3-4b7e-9a10-%012d", library);
  model.shares.push_back(Model::Share{id, std::move(kind), std::move(target), std::move(permission)});
}

}  // namespace

void serve_shares(FakeSeafile& server) {
  server.route("GET", shares_path, [&server](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) { list_shares(model, request, response); });
  });
  server.route("PUT", shares_path, [&server](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) { update_share(model, request, response); });
  });
  server.route("DELETE", shares_path, [&server](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) { delete_share(model, request, response); });
  });
  serve_link_kind(server, "share-links", false);
  serve_link_kind(server, "upload-links", true);
  // The loop variable is captured by value, since the handlers run long after the loop has ended.
  for (const bool upload : {false, true}) {
    const std::string segment = upload ? "upload-links" : "share-links";
    server.route("GET", literal(admin_api + "users/") + "[^/]+/" + literal(segment + "/"),
                 [&server, upload](const httplib::Request& request, httplib::Response& response) {
                   const std::string prefix = admin_api + "users/";
                   // The address is what stands between the prefix and the next slash. The prefix
                   // has 22 characters, so a 16-character address ends at the slash at 38, and 38
                   // - 22 gives its length.
                   const std::string email =
                       request.path.substr(prefix.size(), request.path.find('/', prefix.size()) - prefix.size());
                   server.with_model([&](Model& model) { list_user_links(model, upload, email, response); });
                 });
  }
}

void fail_share_reads(FakeSeafile& server,
                      std::function<bool(const std::string& repo_id, const std::string& share_type)> fails) {
  // Needs `serve_shares` to have run before it, or that would put the plain listing back on top.
  // Only GET is replaced, so PUT and DELETE still work on a library whose listing fails.
  server.route("GET", shares_path,
               [&server, fails = std::move(fails)](const httplib::Request& request, httplib::Response& response) {
                 // The predicate sees the raw parameters, empty when missing, before any check: a
                 // pair it picks answers 500 even for an unknown library.
                 if (fails(request.get_param_value("repo_id"), request.get_param_value("share_type"))) {
                   return server_error_page(response);
                 }
                 server.with_model([&](Model& model) { list_shares(model, request, response); });
               });
}

void seed_shares(Model& model) {
  // Group 4 is added only when its id is free, so ids stay unique; one that is already there keeps
  // its own members.
  if (std::none_of(model.groups.begin(), model.groups.end(), [](const auto& g) { return g.id == 4; })) {
    model.groups.push_back(Model::Group{4,
                                        "Design team",
                                        "7c0ffee1d2@auth.local",
                                        {"7c0ffee1d2@auth.local", "dora@example.com", "bence.toth@example.com"},
                                        {}});
  }
  // Group 3 is extended but not created here, and the search keeps a member from being added
  // twice.
  for (auto& group : model.groups) {
    if (group.id == 3 &&
        std::find(group.members.begin(), group.members.end(), "dora@example.com") == group.members.end()) {
      group.members.push_back("dora@example.com");
    }
  }
  // Dóra reaches libraries every way there is: her own, shared to her,
  // through the groups she is in.
  add_share(model, 4, "user", "dora@example.com", "r");
  // The one admin share, which the listing shows as "rw" with is_admin set.
  add_share(model, 4, "user", "bence.toth@example.com", "admin");
  add_share(model, 4, "group", "3", "rw");
  // No group 99 is added here; without one this row shows the name "--".
  add_share(model, 4, "group", "99", "r");
  add_share(model, 5, "group", "4", "rw");
  add_share(model, 5, "user", "dora@example.com", "r");
  add_share(model, 3, "user", "anna.kovacs@example.com", "rw");
  add_share(model, 7, "group", "3", "r");
  const char* items[] = {"report.pdf", "Budget.xlsx", "photos", "minutes.docx", "logo.svg", "handbook"};
  const char* creators[] = {"anna.kovacs@example.com", "bence.toth@example.com", "dora@example.com"};
  for (int number = 1; number <= 30; ++number) {
    Model::Link link;
    char token[24];
    std::snprintf(token, sizeof token, "a1b2c3d4e5%010d", number);
    link.token = token;
    char id[40];
    // The remainder spreads the links over libraries 2 to 6: number 5 goes to library 2, number 4
    // to library 6.
    std::snprintf(id, sizeof id, "6f1c0a52-41d3-4b7e-9a10-%012d", 2 + number % 5);
    link.repo_id = id;
    link.obj_name = items[number % 6];
    // Indexes 2 and 5 are "photos" and "handbook", the items without a file extension. Number 2
    // gets the path "/photos/", number 1 "/Budget.xlsx".
    link.is_dir = number % 6 == 2 || number % 6 == 5;
    link.path = "/" + link.obj_name + (link.is_dir ? "/" : "");
    link.creator_email = creators[number % 3];
    char ctime[40];
    // Days stop at 27, so each month's date is valid, and the minute is the number itself, below
    // 60. Fixed widths and one offset make text order the same as time order: number 1 is
    // 2025-02-02T10:01.
    std::snprintf(ctime, sizeof ctime, "2025-%02d-%02dT10:%02d:00+00:00", 1 + number % 12, 1 + number % 27, number);
    link.ctime = ctime;
    // 101 is prime, so the thirty counts all differ and sorting by them has no ties: number 1 has
    // 37, number 3 has 111 - 101 = 10.
    link.view_cnt = (number * 37) % 101;
    if (number % 4 == 0) link.expire_date = "2027-06-30T00:00:00+00:00";
    // Comes after the rule for every fourth link because 28 meets both, and has to end up expired
    // with the past date.
    if (number % 7 == 0) {
      link.expire_date = "2025-01-31T00:00:00+00:00";
      link.is_expired = true;
    }
    model.links.push_back(link);
  }
  for (int number = 1; number <= 3; ++number) {
    Model::Link link;
    char token[24];
    std::snprintf(token, sizeof token, "f0e1d2c3b4%010d", number);
    link.token = token;
    char id[40];
    std::snprintf(id, sizeof id, "6f1c0a52-41d3-4b7e-9a10-%012d", 1 + number);
    link.repo_id = id;
    // The first upload link points at the library's root, the others at folders such as "/incoming
    // 2/".
    link.path = number == 1 ? "/" : "/incoming " + std::to_string(number) + "/";
    link.upload = true;
    link.creator_email = creators[number % 3];
    link.view_cnt = number * 3;
    model.links.push_back(link);
  }
}

void seed_share_scale(Model& model, int library_count) {
  const char* first_names[] = {"Anna",      "Bence", "Csilla", "Dániel", "Eszter", "Ferenc",
                               "Gabriella", "Hanna", "István", "Júlia",  "Károly", "Laura"};
  const char* last_names[] = {"Kovács", "Tóth", "Szabó", "Varga", "Nagy"};
  const char* last_ascii[] = {"kovacs", "toth", "szabo", "varga", "nagy"};
  // Runs parallel to `first_names`, as `last_ascii` does to `last_names`: the same index must mean
  // the same name, or addresses and display names drift apart.
  const char* first_ascii[] = {"anna",      "bence", "csilla", "daniel", "eszter", "ferenc",
                               "gabriella", "hanna", "istvan", "julia",  "karoly", "laura"};
  std::vector<std::string> people;
  // The surname is the outer loop, so a person's index is last * 12 + first, from 0 to 59. The
  // remainders by 60 below rely on that total.
  for (int last = 0; last < 5; ++last) {
    for (int first = 0; first < 12; ++first) {
      const std::string email = std::string(first_ascii[first]) + "." + last_ascii[last] + "@scale.example.com";
      model.users.push_back(Model::User{
          .email = email, .name = std::string(first_names[first]) + " " + last_names[last], .contact_email = email});
      people.push_back(email);
    }
  }
  const char* teams[] = {"Finance", "Legal",     "Marketing", "Sales",   "Support",  "Research",
                         "Design",  "Logistics", "Security",  "Quality", "Training", "Facilities"};
  constexpr std::int64_t first_group = 500;
  for (int team = 0; team < 12; ++team) {
    Model::Group group{first_group + team, teams[team], people[team], {}, {}};
    // Member 0 is the team's owner. Steps of 17 give four different people: team 0 has 0, 17, 34
    // and 51, and team 11 wraps round to 11, 28, 45 and 2.
    for (int member = 0; member < 4; ++member) group.members.push_back(people[(team + member * 17) % 60]);
    model.groups.push_back(std::move(group));
  }
  const char* topics[] = {"Budget", "Contracts", "Campaigns", "Handbook", "Minutes",
                          "Photos", "Reports",   "Templates", "Tenders",  "Archive"};
  const char* permissions[] = {"r", "rw", "admin", "rw", "r"};
  // Number 1 is "Legal Contracts 00001", owned by person 1, shared with persons 8 and 30 and with
  // group 501. The name and the group share use the same remainder by 12, so a library is named
  // after the team that reaches it.
  for (int number = 1; number <= library_count; ++number) {
    char id[40];
    std::snprintf(id, sizeof id, "5ca1ab1e-0000-4000-8000-%012d", number);
    char name[64];
    std::snprintf(name, sizeof name, "%s %s %05d", teams[number % 12], topics[number % 10], number);
    Model::Library library;
    library.id = id;
    library.name = name;
    library.owner = people[number % 60];
    library.size = 1'000'000LL * (number % 97);
    library.file_count = number % 131;
    // `library` is moved from here, so the shares below take the id from the local buffer.
    model.libraries.push_back(std::move(library));
    // Two people other than the owner, and one team.
    model.shares.push_back(Model::Share{id, "user", people[(number + 7) % 60], permissions[number % 5]});
    // The offsets 7 and 29 differ from each other and from 0 modulo 60, so the owner and the two
    // people are always three different accounts.
    model.shares.push_back(Model::Share{id, "user", people[(number + 29) % 60], permissions[(number + 2) % 5]});
    // The remainder by 3 uses only the first three permissions, so group shares take "r", "rw" and
    // "admin" in turn.
    model.shares.push_back(
        Model::Share{id, "group", std::to_string(first_group + number % 12), permissions[(number + 1) % 3]});
  }
}

}  // namespace tarvane::test
