/*
 * Lists, creates, changes and deletes groups, and handles their members and shared libraries, all
 * on the model under its lock. Requests about one group pass through on_group, which reads the id
 * from the path and answers 404 itself, so the inner handlers start with a group that exists.
 * People are identified by email throughout; names and roles are not stored with the group but
 * looked up or worked out for each answer. A group's libraries are found by way of the model's
 * shares.
 */
#include "support/fake_seafile_groups.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "support/fake_seafile_replies.hpp"

namespace tarvane::test {
namespace {

using Json = nlohmann::json;
using Model = SeafileModel;

// Already a pattern: routes and the regexes below append to it directly, and it must not go
// through literal again.
const std::string prefix = literal(admin_api + "groups/");
// The optional minus lets negative ids reach the handlers, where they are looked up like any
// other.
const std::string group_id_pattern = "(-?[0-9]+)";

std::string name_taken_text(const httplib::Request& request) {
  return translated(request, "There is already a group with that name.", "Már van ilyen nevű csoport.");
}

// The comparison is exact, so names that differ only in case are different names.
bool name_taken(const Model& model, const std::string& name) {
  return std::any_of(model.groups.begin(), model.groups.end(), [&](const auto& g) { return g.name == name; });
}

// The open end of the pattern lets this serve the group's own path as well as the longer ones
// below it. It must be called only for paths that a group route has matched: without a match the
// capture is empty and stoll throws. The regex is static, so it is compiled once.
std::int64_t group_id_of(const httplib::Request& request) {
  static const std::regex id(prefix + group_id_pattern + "/.*");
  std::smatch match;
  std::regex_match(request.path, match, id);
  return std::stoll(match[1]);
}

// For member routes only; on another path the capture is empty. The second capture is the email,
// the first the group id.
std::string member_of(const httplib::Request& request) {
  static const std::regex member(prefix + group_id_pattern + "/members/(.+)/");
  std::smatch match;
  std::regex_match(request.path, match, member);
  return match[2];
}

// Falls back only when the parameter is absent. A value that is present has to be numeric, or
// stoul throws.
std::uint32_t count_param(const httplib::Request& request, const std::string& name, std::uint32_t fallback) {
  return request.has_param(name) ? static_cast<std::uint32_t>(std::stoul(request.get_param_value(name))) : fallback;
}

// Emails are compared exactly, capitals included. Null means no such account, and callers turn
// that into a 404, a failed entry or an empty name.
const Model::User* find_user(const Model& model, const std::string& email) {
  const auto found =
      std::find_if(model.users.begin(), model.users.end(), [&](const auto& u) { return u.email == email; });
  return found == model.users.end() ? nullptr : &*found;
}

// The pointer leads into model.groups and lasts only until that list grows or shrinks.
Model::Group* find_group(Model& model, std::int64_t id) {
  const auto found = std::find_if(model.groups.begin(), model.groups.end(), [&](const auto& g) { return g.id == id; });
  return found == model.groups.end() ? nullptr : &*found;
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// An email without an account gives an empty name, so a group whose owner is not among the users
// can still be listed.
std::string display_name(const Model& model, const std::string& email) {
  const Model::User* user = find_user(model, email);
  return user != nullptr ? user->name : "";
}

Json group_json(const Model& model, const Model::Group& group) {
  return {{"id", group.id},
          {"name", group.name},
          {"owner", group.owner},
          {"owner_name", display_name(model, group.owner)},
          {"created_at", "2024-03-01T09:30:00+01:00"},
          {"quota", -2}};
}

Json member_json(const Model& model, const Model::Group& group, const std::string& email) {
  const bool owner = email == group.owner;
  // The owner counts as an administrator without being in `admins`, and "Owner" wins over "Admin"
  // if he is in both.
  const bool admin = owner || contains(group.admins, email);
  return {{"email", email},
          {"name", display_name(model, email)},
          {"contact_email", email},
          {"login_id", ""},
          {"avatar_url", "https://127.0.0.1/avatar.png"},
          {"is_admin", admin},
          {"role", owner   ? "Owner"
                   : admin ? "Admin"
                           : "Member"}};
}

// Serves `handler` with the model locked and the group of the path found.
template <class Handler>
FakeSeafile::Handler on_group(FakeSeafile& server, Handler handler) {
  // The handler is copied into the returned function, while the server is referenced and must
  // outlive it. The handler runs inside with_model, so it should work on the model and group it is
  // given and keep no reference to them.
  return [&server, handler](const httplib::Request& request, httplib::Response& response) {
    const std::int64_t id = group_id_of(request);
    server.with_model([&](Model& model) {
      Model::Group* group = find_group(model, id);
      if (group == nullptr) return refuse(response, 404, "Group " + std::to_string(id) + " not found.");
      handler(request, response, model, *group);
    });
  };
}

void serve_group_list(FakeSeafile& server) {
  server.route("GET", prefix, [&server](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) {
      Json groups = Json::array();
      // A search matches any part of the name, returns all hits without paging and leaves out
      // page_info. An empty name matches every group.
      if (request.has_param("name")) {
        const std::string name = request.get_param_value("name");
        for (const auto& group : model.groups) {
          if (group.name.find(name) != std::string::npos) groups.push_back(group_json(model, group));
        }
        return answer(response, 200, {{"name", name}, {"groups", groups}});
      }
      const std::uint32_t page = count_param(request, "page", 1);
      const std::uint32_t per_page = count_param(request, "per_page", 100);
      // Page 0 is read as page 1; raising it before the subtraction keeps the unsigned value from
      // wrapping. Page 3 with 100 a page starts at 200. The answer still echoes the page as it was
      // sent.
      const std::size_t start = static_cast<std::size_t>(std::max<std::uint32_t>(page, 1) - 1) * per_page;
      for (std::size_t i = start; i < model.groups.size() && i < start + per_page; ++i) {
        groups.push_back(group_json(model, model.groups[i]));
      }
      // With 250 groups and 100 a page, page 2 ends at 200 and has a next page, while page 3
      // reaches 300 and has none.
      answer(response, 200,
             {{"groups", groups},
              {"page_info", {{"has_next_page", start + per_page < model.groups.size()}, {"current_page", page}}}});
    });
  });
  server.route("POST", prefix, [&server](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) {
      const std::string name = request.get_param_value("group_name");
      const std::string owner = request.get_param_value("group_owner");
      // The owner is checked before the name, so an unknown owner combined with a taken name is a
      // 404.
      if (find_user(model, owner) == nullptr) return refuse(response, 404, "User " + owner + " not found.");
      if (name_taken(model, name)) return refuse(response, 400, name_taken_text(request));
      std::int64_t id = 1;
      // One above the highest id in use, and at least 1: ids 3 and 7 give 8, and an empty model
      // gives 1. Gaps are not filled.
      for (const auto& group : model.groups) id = std::max(id, group.id + 1);
      model.groups.push_back(Model::Group{id, name, owner, {owner}, {}});
      answer(response, 201, group_json(model, model.groups.back()));
    });
  });
}

void serve_one_group(FakeSeafile& server) {
  const std::string path = prefix + group_id_pattern + "/";
  server.route("PUT", path,
               on_group(server, [](const httplib::Request& request, httplib::Response& response, Model& model,
                                   Model::Group& group) {
                 // Each parameter may come alone or with the other. The name is handled first, and
                 // a request with neither just answers the group as it is.
                 if (request.has_param("name")) {
                   const std::string name = request.get_param_value("name");
                   if (name_taken(model, name)) return refuse(response, 400, name_taken_text(request));
                   group.name = name;
                 }
                 if (request.has_param("new_owner")) {
                   const std::string owner = request.get_param_value("new_owner");
                   if (find_user(model, owner) == nullptr)
                     return refuse(response, 404, "User " + owner + " not found.");
                   group.owner = owner;
                   // Keeps the owner among the members, without listing him twice. The former
                   // owner stays a member, and his role then depends on the `admins` list alone.
                   if (!contains(group.members, owner)) group.members.push_back(owner);
                 }
                 answer(response, 200, group_json(model, group));
               }));
  server.route(
      "DELETE", path,
      on_group(server, [](const httplib::Request&, httplib::Response& response, Model& model, Model::Group& group) {
        // Copied because `group` refers to an element of the very list being erased from; erase_if
        // moves elements over it, so reading group.id in the predicate could compare against
        // another group.
        const std::int64_t id = group.id;
        std::erase_if(model.groups, [id](const auto& g) { return g.id == id; });
        succeed(response);
      }));
}

void serve_members(FakeSeafile& server) {
  const std::string members = prefix + group_id_pattern + "/members/";
  server.route(
      "GET", members,
      on_group(server, [](const httplib::Request& request, httplib::Response& response, Model& model,
                          Model::Group& group) {
        const std::uint32_t page = count_param(request, "page", 1);
        const std::uint32_t per_page = count_param(request, "per_page", 100);
        // Pages the member list by the same rule as the group list, with page 0 read as page 1.
        const std::size_t start = static_cast<std::size_t>(std::max<std::uint32_t>(page, 1) - 1) * per_page;
        Json listed = Json::array();
        for (std::size_t i = start; i < group.members.size() && i < start + per_page; ++i) {
          listed.push_back(member_json(model, group, group.members[i]));
        }
        answer(response, 200,
               {{"group_id", group.id},
                {"group_name", group.name},
                {"members", listed},
                {"page_info", {{"has_next_page", start + per_page < group.members.size()}, {"current_page", page}}}});
      }));
  server.route(
      "POST", members,
      on_group(
          server, [](const httplib::Request& request, httplib::Response& response, Model& model, Model::Group& group) {
            Json success = Json::array();
            Json failed = Json::array();
            // The email parameter may be repeated, and each address is judged by itself: one
            // failure does not stop the rest, and the status is 200 even if all fail. An address
            // given twice is added the first time and reported as already a member the second.
            for (std::size_t i = 0; i < request.get_param_value_count("email"); ++i) {
              const std::string email = request.get_param_value("email", i);
              if (find_user(model, email) == nullptr) {
                failed.push_back({{"email", email}, {"error_msg", "User " + email + " not found."}});
              } else if (contains(group.members, email)) {
                failed.push_back({{"email", email}, {"error_msg", "User " + email + " is already a group member."}});
              } else {
                group.members.push_back(email);
                success.push_back(member_json(model, group, email));
              }
            }
            answer(response, 200, {{"success", success}, {"failed", failed}});
          }));
  const std::string member = members + "(.+)/";
  server.route("PUT", member,
               on_group(server, [](const httplib::Request& request, httplib::Response& response, Model& model,
                                   Model::Group& group) {
                 const std::string email = member_of(request);
                 // An unknown account and a known one outside the group are both 404, told apart
                 // by their text.
                 if (find_user(model, email) == nullptr) return refuse(response, 404, "User " + email + " not found.");
                 if (!contains(group.members, email))
                   return refuse(response, 404, "User " + email + " is not a group member.");
                 // Erasing first means that granting the right twice leaves one entry. Any value
                 // other than "true", or none, takes the right away.
                 std::erase(group.admins, email);
                 if (request.get_param_value("is_admin") == "true") group.admins.push_back(email);
                 answer(response, 200, member_json(model, group, email));
               }));
  server.route(
      "DELETE", member,
      on_group(server, [](const httplib::Request& request, httplib::Response& response, Model&, Model::Group& group) {
        const std::string email = member_of(request);
        // The server refuses to remove the owner and takes the removal of
        // someone who is not a member as done.
        if (email == group.owner) return refuse(response, 403, email + " is group owner, can not be removed.");
        std::erase(group.members, email);
        // Removed here too, so that someone who is added again later comes back as a plain member.
        std::erase(group.admins, email);
        succeed(response);
      }));
}

void serve_libraries(FakeSeafile& server, GroupsServerOptions options) {
  server.route("GET", prefix + group_id_pattern + "/libraries/",
               on_group(server, [options](const httplib::Request&, httplib::Response& response, Model& model,
                                          Model::Group& group) {
                 Json libraries = Json::array();
                 for (const auto& share : model.shares) {
                   // A share's target is text, so the group's id is turned into text to compare:
                   // group 7 matches "7". The kind is tested as well, so shares of other kinds are
                   // passed over even with an equal target.
                   if (share.kind != "group" || share.target != std::to_string(group.id)) continue;
                   const auto library = std::find_if(model.libraries.begin(), model.libraries.end(),
                                                     [&](const auto& l) { return l.id == share.repo_id; });
                   // A share whose library is no longer in the model is left out of the answer.
                   if (library == model.libraries.end()) continue;
                   Json row = {{"repo_id", library->id},
                               {"name", library->name},
                               {"size", 0},
                               {"permission", share.permission},
                               {"encrypted", false}};
                   // A row carries one of the two keys, never both: the owner's identifier, or his
                   // display name, which is empty when he has no account.
                   if (options.sharer_as_shared_by)
                     row["shared_by"] = library->owner;
                   else
                     row["shared_by_name"] = display_name(model, library->owner);
                   libraries.push_back(row);
                 }
                 answer(response, 200, {{"libraries", libraries}});
               }));
}

}  // namespace

// Of the four sets of routes, only the library listing depends on the options.
void serve_groups(FakeSeafile& server, GroupsServerOptions options) {
  serve_group_list(server);
  serve_one_group(server);
  serve_members(server);
  serve_libraries(server, options);
}

}  // namespace tarvane::test
