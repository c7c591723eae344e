#pragma once
// A Seafile server for the tests on the shared HTTPS core: an in-memory
// model of the server's data for the area routes to work on.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "api/client.hpp"
#include "api/http_client.hpp"
#include "support/fake_https_server.hpp"

namespace tarvane::test {

// The server's data. Areas add the fields their endpoints need.
struct SeafileModel {
  struct User {
    std::string email;
    std::string name;
    bool is_active = true;
    bool is_staff = false;
    std::string password;
    std::string contact_email;
    std::string login_id;
    std::string role = "default";
    std::int64_t quota_usage = 0;
    // Bytes; none: no individual quota, which the server writes as -2.
    std::optional<std::int64_t> quota_total;
    std::string create_time = "2024-03-01T08:15:00+00:00";
  };
  struct Group {
    std::int64_t id = 0;
    std::string name;
    std::string owner;
    std::vector<std::string> members;
    // Members with the group administrator flag (the owner has it anyway).
    std::vector<std::string> admins;
  };
  struct Library {
    std::string id;
    std::string name;
    std::string owner;
  };
  struct Share {
    std::string repo_id;
    std::string kind;  // "user" or "group"
    std::string target;
    std::string permission;
  };
  struct Link {
    std::string token;
    std::string repo_id;
    std::string path;
    bool upload = false;
  };

  std::vector<User> users;
  std::vector<Group> groups;
  std::vector<Library> libraries;
  std::vector<Share> shares;
  std::vector<Link> links;
};

// A text the server translates: in English only when the request asks for it
// ("Accept-Language: en"); otherwise in the language the server is set to,
// Hungarian here, as a server that does not speak English by default.
std::string translated(const httplib::Request& request, std::string english, std::string hungarian);

class FakeSeafile : public FakeHttpsServer {
 public:
  // "https://127.0.0.1:<port>/"
  std::string base_url() const { return origin_url(); }

  template <class F>
  auto with_model(F&& change) {
    std::lock_guard guard(model_mutex_);
    return change(model_);
  }

  // An ApiClient for this server, trusting the test CA.
  api::ApiClient client(std::string token = "test-token", api::HttpLimits limits = api::HttpLimits::api()) const;

 private:
  std::mutex model_mutex_;
  SeafileModel model_;
};

}  // namespace tarvane::test
