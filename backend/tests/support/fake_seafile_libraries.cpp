/*
 * Answers the library and trash routes from one shared SeafileModel and can fill that model with
 * demonstration rows. Handlers work inside with_model and keep nothing between requests, so the
 * model is the only state they share. A library sits either in libraries or in trashed_libraries:
 * a delete moves it to the end of the trash, and a restore moves it to the end of the live list.
 * Its shares stay through both moves, tied by repo_id, and go when it is purged or when a transfer
 * does not ask to keep them.
 */
#include "support/fake_seafile_libraries.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "support/fake_seafile_replies.hpp"

namespace tarvane::test {
namespace {

using Json = nlohmann::json;
using Model = SeafileModel;

const std::string prefix = admin_api + "libraries/";
const std::string trash_prefix = admin_api + "trash-libraries/";
// An owner with this ending is a group, and the text before it is the group's id in decimal:
// "3@seafile_group" is group 3.
const std::string group_suffix = "@seafile_group";

// The fallback stands in for a missing parameter only; an empty or non-numeric value makes
// std::stoul throw.
std::uint32_t count_param(const httplib::Request& request, const std::string& name, std::uint32_t fallback) {
  return request.has_param(name) ? static_cast<std::uint32_t>(std::stoul(request.get_param_value(name))) : fallback;
}

// The id of ".../<id>/" (the path comes decoded).
std::string id_of(const httplib::Request& request, const std::string& under) {
  // The extra 1 drops the closing slash that the "([^/]+)/" routes require, so a 36-character id
  // is cut from the 37 characters after the prefix.
  return request.path.substr(under.size(), request.path.size() - under.size() - 1);
}

// The pointer leads into model.users, so it holds only until that vector next changes.
const Model::User* find_user(const Model& model, const std::string& email) {
  const auto found =
      std::find_if(model.users.begin(), model.users.end(), [&](const auto& u) { return u.email == email; });
  return found == model.users.end() ? nullptr : &*found;
}

bool group_owned(const std::string& owner) { return owner.ends_with(group_suffix); }

// The group's name for "<id>@seafile_group", "" when there is no such group.
std::string group_name_of(const Model& model, const std::string& owner) {
  // The owner must end in group_suffix or the subtraction could wrap; both callers check
  // group_owned first.
  const std::string id = owner.substr(0, owner.size() - group_suffix.size());
  for (const auto& group : model.groups) {
    // Ids are compared as text, so a non-numeric id matches nothing instead of failing, and "03"
    // is not group 3.
    if (std::to_string(group.id) == id) return group.name;
  }
  return "";
}

// The server's nickname of an identity: the account's name, else the part
// before "@".
std::string nickname(const Model& model, const std::string& email) {
  if (const Model::User* user = find_user(model, email); user != nullptr && !user->name.empty()) return user->name;
  return email.substr(0, email.find('@'));
}

// An unknown account, a group owner or an account without a contact address falls back to the
// identity itself.
std::string contact_email(const Model& model, const std::string& email) {
  if (const Model::User* user = find_user(model, email); user != nullptr && !user->contact_email.empty()) {
    return user->contact_email;
  }
  return email;
}

Json library_json(const Model& model, const Model::Library& library) {
  Json row = {{"id", library.id},
              {"name", library.name},
              {"owner", library.owner},
              {"owner_email", library.owner},
              {"owner_name", nickname(model, library.owner)},
              {"owner_contact_email", contact_email(model, library.owner)},
              {"size", library.size},
              {"size_formatted", std::to_string(library.size) + " B"},
              {"encrypted", library.encrypted},
              {"file_count", library.file_count},
              {"status", library.status},
              {"last_modified", library.last_modified}};
  if (group_owned(library.owner)) {
    row["group_name"] = group_name_of(model, library.owner);
    // Replaces what nickname made of the group identity, so a live library of group 3 shows the
    // group's name as its owner.
    row["owner_name"] = row["group_name"];
  }
  return row;
}

Json trash_json(const Model& model, const Model::Library& library) {
  Json row = {{"name", library.name},
              {"id", library.id},
              {"owner", library.owner},
              {"owner_name", nickname(model, library.owner)},
              {"delete_time", library.delete_time}};
  if (group_owned(library.owner)) row["group_name"] = group_name_of(model, library.owner);
  return row;
}

bool listed(const Model::Library& library) { return !library.system && !library.sub_folder; }

// gmtime_r yields UTC, which is what makes the fixed "+00:00" in the format true. The text has 25
// characters and fits the buffer with its terminator.
std::string now_text() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
  return text;
}

// Rows (page-1)*per_page on, and whether any follow.
template <class Rows>
std::pair<std::vector<typename Rows::value_type>, bool> page_of(const Rows& rows, std::uint32_t page,
                                                                std::uint32_t per_page) {
  // Page 0 counts as page 1. The cast comes before the multiplication so that the product is not
  // cut to 32 bits. Of 30 rows at 25 a page, page 2 starts at 25 and holds five; a start past the
  // end gives an empty page.
  const std::size_t start = static_cast<std::size_t>(std::max<std::uint32_t>(page, 1) - 1) * per_page;
  std::vector<typename Rows::value_type> out;
  for (std::size_t i = start; i < rows.size() && i < start + per_page; ++i) out.push_back(rows[i]);
  // Strictly less, so a page that ends exactly on the last row reports no next one: with 50 rows,
  // page 2 of 25 compares 50 < 50.
  return {out, start + per_page < rows.size()};
}

// Clamps the page as page_of does, so a request for page 0 is reported as the page 1 it received.
Json page_info(std::uint32_t page, bool has_next) {
  return {{"has_next_page", has_next}, {"current_page", std::max<std::uint32_t>(page, 1)}};
}

void serve_list(FakeSeafile& server) {
  server.route("GET", literal(prefix), [&server](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) {
      Json repos = Json::array();
      if (request.has_param("name") || request.has_param("owner")) {
        // With both parameters present the owner search wins and the name is ignored. Either
        // search returns all its matches at once, without page_info.
        const bool by_owner = request.has_param("owner");
        const std::string text = request.get_param_value(by_owner ? "owner" : "name");
        for (const auto& library : model.libraries) {
          const bool match = by_owner ? library.owner == text : library.name.find(text) != std::string::npos;
          if (match && listed(library)) repos.push_back(library_json(model, library));
        }
        return answer(response, 200, {{"name", by_owner ? "" : text}, {"repos", repos}});
      }
      // A copy, so that sorting for one request leaves the model's own order alone for the next.
      std::vector<Model::Library> rows = model.libraries;
      const std::string order = request.get_param_value("order_by");
      if (order == "size" || order == "file_count") {
        // Largest first. Equal rows keep the model's order, so they cannot change places between
        // two page requests; any other order_by value skips the sort.
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
          return order == "size" ? a.size > b.size : a.file_count > b.file_count;
        });
      }
      const std::uint32_t page = count_param(request, "page", 1);
      const auto [shown, has_next] = page_of(rows, page, count_param(request, "per_page", 100));
      for (const auto& library : shown) {
        // With only the seeded libraries and 25 a page, page 1 takes libraries 1 to 25 and shows
        // 24, as number 1 is the system library.
        if (listed(library)) repos.push_back(library_json(model, library));
      }
      answer(response, 200, {{"page_info", page_info(page, has_next)}, {"repos", repos}});
    });
  });
}

// Each refusal comes before the first write, so a rejected request changes nothing even when only
// one of its fields is bad. An empty field counts as not given and leaves its value as it was.
// Malformed fields are reported before an unknown library is.
void update(const httplib::Request& request, httplib::Response& response, Model& model) {
  const std::string id = id_of(request, prefix);
  const std::string name = request.get_param_value("name");
  const std::string owner = request.get_param_value("owner");
  const std::string status = request.get_param_value("status");
  if (!name.empty() && (name.find('/') != std::string::npos || name == "." || name == "..")) {
    return refuse(response, 400, "name invalid.");
  }
  if (!owner.empty() && owner.find('@') == std::string::npos) return refuse(response, 400, "owner invalid.");
  if (!status.empty() && status != "normal" && status != "read-only") return refuse(response, 400, "status invalid.");
  const auto library =
      std::find_if(model.libraries.begin(), model.libraries.end(), [&](const auto& l) { return l.id == id; });
  if (library == model.libraries.end()) return refuse(response, 404, "Library " + id + " not found.");
  if (!owner.empty()) {
    // Looked up as an account id, whatever the text looks like.
    if (find_user(model, owner) == nullptr) return refuse(response, 404, "User " + owner + " not found.");
    if (owner == library->owner) return refuse(response, 400, "Library can not be transferred to owner.");
    library->owner = owner;
    // Only the exact text "true" keeps the shares; a missing or different value removes every
    // share of this library.
    if (request.get_param_value("reshare") != "true") {
      std::erase_if(model.shares, [&](const auto& share) { return share.repo_id == id; });
    }
  }
  if (!name.empty()) library->name = name;
  if (!status.empty()) library->status = status;
  answer(response, 200, library_json(model, *library));
}

void serve_one(FakeSeafile& server) {
  const std::string one = literal(prefix) + "([^/]+)/";
  server.route("PUT", one, [&server](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) { update(request, response, model); });
  });
  server.route("DELETE", one, [&server](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) {
      const std::string id = id_of(request, prefix);
      const auto library =
          std::find_if(model.libraries.begin(), model.libraries.end(), [&](const auto& l) { return l.id == id; });
      if (library == model.libraries.end()) return succeed(response);
      if (library->system) return refuse(response, 400, "System library can not be deleted.");
      // Copied out first, because erase invalidates the iterator.
      Model::Library trashed = *library;
      trashed.delete_time = now_text();
      model.libraries.erase(library);
      // Appending keeps the trash in order of deletion, which the reversed trash listing depends
      // on.
      model.trashed_libraries.push_back(std::move(trashed));
      succeed(response);
    });
  });
}

void serve_trash(FakeSeafile& server) {
  server.route("GET", literal(trash_prefix), [&server](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) {
      // The most recently deleted first.
      std::vector<Model::Library> rows(model.trashed_libraries.rbegin(), model.trashed_libraries.rend());
      const std::uint32_t page = count_param(request, "page", 1);
      const auto [shown, has_next] = page_of(rows, page, count_param(request, "per_page", 100));
      Json repos = Json::array();
      for (const auto& library : shown) repos.push_back(trash_json(model, library));
      answer(response, 200, {{"repos", repos}, {"page_info", page_info(page, has_next)}});
    });
  });
  server.route("DELETE", literal(trash_prefix), [&server](const httplib::Request&, httplib::Response& response) {
    server.with_model([&](Model& model) {
      for (const auto& library : model.trashed_libraries) {
        // The shares outlived the move to the trash, so they are removed here, while the ids are
        // still at hand.
        std::erase_if(model.shares, [&](const auto& share) { return share.repo_id == library.id; });
      }
      model.trashed_libraries.clear();
      succeed(response);
    });
  });
  const std::string one = literal(trash_prefix) + "([^/]+)/";
  server.route("PUT", one, [&server](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) {
      const std::string id = id_of(request, trash_prefix);
      auto& trash = model.trashed_libraries;
      const auto library = std::find_if(trash.begin(), trash.end(), [&](const auto& l) { return l.id == id; });
      if (library == trash.end()) return refuse(response, 404, "Library does not exist in trash.");
      Model::Library restored = *library;
      restored.delete_time.clear();
      trash.erase(library);
      // The library returns at the end of the list, not at its former position, with its owner and
      // remaining shares as they were.
      model.libraries.push_back(std::move(restored));
      succeed(response);
    });
  });
  server.route("DELETE", one, [&server](const httplib::Request& request, httplib::Response& response) {
    server.with_model([&](Model& model) {
      const std::string id = id_of(request, trash_prefix);
      std::erase_if(model.trashed_libraries, [&](const auto& l) { return l.id == id; });
      std::erase_if(model.shares, [&](const auto& share) { return share.repo_id == id; });
      succeed(response);
    });
  });
}

// An account already in the model wins: its name, contact address and password stay untouched.
void add_user(Model& model, const std::string& email, const std::string& name, const std::string& contact) {
  if (find_user(model, email) != nullptr) return;
  Model::User user;
  user.email = email;
  user.name = name;
  user.contact_email = contact;
  user.password = "initial password";
  model.users.push_back(user);
}

// The number is padded to twelve digits, so 7 ends in "000000000007" and each id has the same 36
// characters on every run.
std::string library_id(int number) {
  char text[40];
  std::snprintf(text, sizeof text, "6f1c0a52-41d3-4b7e-9a10-%012d", number);
  return text;
}

}  // namespace

void serve_libraries(FakeSeafile& server) {
  serve_list(server);
  serve_one(server);
  serve_trash(server);
}

// Accounts and the group are added only when absent, but libraries and trash rows are appended
// each time, so a second call on the same model would repeat their ids.
void seed_libraries(Model& model) {
  add_user(model, "anna.kovacs@example.com", "Anna Kovács", "anna.kovacs@example.com");
  add_user(model, "bence.toth@example.com", "Bence Tóth", "bence.toth@example.com");
  // Since server 11 a new account's id is virtual; its contact address differs.
  add_user(model, "7c0ffee1d2@auth.local", "Csilla Varga", "csilla.varga@example.com");
  add_user(model, "dora@example.com", "", "dora@example.com");
  // The rows owned by "3@seafile_group" need a group with id 3 to get a name; one that exists
  // already is used as it is.
  if (std::none_of(model.groups.begin(), model.groups.end(), [](const auto& g) { return g.id == 3; })) {
    model.groups.push_back(Model::Group{3, "Marketing", "anna.kovacs@example.com", {"anna.kovacs@example.com"}, {}});
  }
  const std::string owners[] = {"anna.kovacs@example.com", "bence.toth@example.com", "7c0ffee1d2@auth.local",
                                "dora@example.com"};
  // The returned pointer lets a call set one more field, but the next push_back may move the rows,
  // so it must be used at once.
  const auto add = [&model](int number, std::string name, std::string owner, std::int64_t size, std::int64_t files) {
    Model::Library library;
    library.id = library_id(number);
    library.name = std::move(name);
    library.owner = std::move(owner);
    library.size = size;
    library.file_count = files;
    char modified[40];
    // The remainders keep every date valid, with days no higher than 28: number 7 gives
    // "2025-08-08T09:07:00+02:00".
    std::snprintf(modified, sizeof modified, "2025-%02d-%02dT09:%02d:00+02:00", 1 + number % 12, 1 + number % 28,
                  number % 60);
    library.last_modified = modified;
    model.libraries.push_back(std::move(library));
    return &model.libraries.back();
  };
  add(1, "My Library Template", "admin@example.org", 0, 0)->system = true;
  add(2, "Marketing assets", "3@seafile_group", 7'340'032'000, 1'284);
  add(3, "Finance 2024", "bence.toth@example.com", 912'000'000, 342)->encrypted = true;
  add(4, "Contracts archive", "anna.kovacs@example.com", 2'450'000'000, 5'120)->status = "read-only";
  add(5, "Design drafts", "7c0ffee1d2@auth.local", 48'500'000, 77);
  add(6, "Photos", "dora@example.com", 15'800'000'000, 9'950)->last_modified = "";
  const char* topics[] = {"Project", "Team notes", "Customer", "Handbook", "Research"};
  for (int number = 7; number <= 30; ++number) {
    add(number, std::string(topics[number % 5]) + " " + std::to_string(number), owners[number % 4],
        static_cast<std::int64_t>(number) * 13'000'000, number * 11);
  }
  const auto trash = [&model](int number, std::string name, std::string owner, std::string deleted) {
    Model::Library library;
    library.id = library_id(number);
    library.name = std::move(name);
    library.owner = std::move(owner);
    library.delete_time = std::move(deleted);
    model.trashed_libraries.push_back(std::move(library));
  };
  // Listed from oldest to newest deletion, as the DELETE route would have left them; numbers from
  // 91 keep clear of the live ids.
  trash(91, "Old website", "bence.toth@example.com", "2025-03-02T08:00:00+00:00");
  trash(92, "Team drafts", "3@seafile_group", "2025-03-04T12:30:00+00:00");
  trash(93, "Scratch", "dora@example.com", "2025-03-05T16:45:00+00:00");
}

}  // namespace tarvane::test
