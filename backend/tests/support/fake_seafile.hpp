#pragma once
// A Seafile server for the tests on the shared HTTPS core: an in-memory
// model of the server's data for the area routes to work on.

#include <cstdint>
#include <map>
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
    // An account's email, or "<group id>@seafile_group".
    std::string owner;
    std::int64_t size = 0;
    std::int64_t file_count = 0;
    bool encrypted = false;
    // "normal" or "read-only", as the server writes it.
    std::string status = "normal";
    // As the server writes it; "" for none.
    std::string last_modified = "2024-05-02T10:00:00+02:00";
    // The server's own system library, and a library made of a sub-folder:
    // the list drops both after paging.
    bool system = false;
    bool sub_folder = false;
    // Set when the library went to the trash.
    std::string delete_time;
  };
  struct Share {
    std::string repo_id;
    std::string kind;  // "user" or "group"
    std::string target;
    // "r", "rw" or "admin"; an admin share is listed as "rw" with is_admin.
    std::string permission;
  };
  // A file or folder inside a library.
  struct Dirent {
    std::string repo_id;
    // From the library's root, without a trailing "/": "/Docs/report.pdf".
    std::string path;
    bool is_file = true;
    // A file's bytes; the download streams that many of a fixed pattern.
    std::uint64_t size = 0;
  };
  struct Link {
    std::string token;
    std::string repo_id;
    std::string path;
    bool upload = false;
    // The shared item's name (share links only).
    std::string obj_name;
    bool is_dir = false;
    std::string creator_email;
    std::string ctime = "2025-02-01T09:00:00+00:00";
    std::int64_t view_cnt = 0;
    // As the server writes it; "" for a link that never expires.
    std::string expire_date;
    bool is_expired = false;
  };

  struct Device {
    std::string device_name;
    std::string platform;
    std::string client_version;
    std::string user;
    std::string user_name;
    std::optional<std::string> last_accessed;
    // Null for a device token without a recorded address.
    std::optional<std::string> last_login_ip;
    bool is_desktop_client = false;
  };
  // The system figures that no list above counts.
  struct System {
    std::uint64_t total_files_count = 0;
    std::uint64_t total_storage = 0;
    std::uint64_t current_connected_devices_count = 0;
    bool is_pro = false;
    bool with_license = false;
    std::string license_to;
    std::string license_expiration;
    std::uint64_t license_maxusers = 0;
  };

  std::vector<User> users;
  std::vector<Group> groups;
  std::vector<Library> libraries;
  // The library trash, in the order the libraries went there.
  std::vector<Library> trashed_libraries;
  std::vector<Share> shares;
  std::vector<Link> links;
  std::vector<Dirent> dirents;
  // keep_days by library id; a library without an entry keeps every version.
  std::map<std::string, std::int64_t> history_limits;
  std::vector<Device> devices;
  System system;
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

  // Called with each part of a multipart body as it arrives, on the
  // request's own thread, before its route runs.
  using FakeHttpsServer::set_part_sink;

  // An ApiClient for this server, trusting the test CA.
  api::ApiClient client(std::string token = "test-token", api::HttpLimits limits = api::HttpLimits::api()) const;

 private:
  std::mutex model_mutex_;
  SeafileModel model_;
};

}  // namespace tarvane::test
