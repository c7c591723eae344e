#pragma once
// A Seafile server for the tests: HTTPS on 127.0.0.1 with the test CA,
// routes that each test registers, an in-memory model of the server's data
// for the area routes to work on, scripted faults, a record of every request
// as it came over the wire, and a count of TLS handshakes.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "api/client.hpp"
#include "api/http_client.hpp"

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
  std::vector<Device> devices;
  System system;
};

struct RecordedRequest {
  std::string method;
  // The request target exactly as sent: percent-encoding and query intact.
  std::string target;
  std::string path;  // decoded, as routes match it
  httplib::Headers headers;
  std::string body;
  // The parts of a multipart body, by name.
  httplib::MultipartFormDataMap parts;
  int remote_port = 0;

  std::optional<std::string> header(const std::string& name) const;
};

// What a matching request gets in place of its route's answer.
struct Fault {
  // Answer with this status and body.
  std::optional<int> status;
  std::string body;
  std::string content_type = "text/html";
  // Wait this long before answering.
  std::chrono::milliseconds delay{0};
  // Send the status line, headers and `body` of a longer declared length,
  // then close the connection.
  bool cut_off = false;
  // Never answer (until the server stops).
  bool hang = false;
};

// A text the server translates: in English only when the request asks for it
// ("Accept-Language: en"); otherwise in the language the server is set to,
// Hungarian here, as a server that does not speak English by default.
std::string translated(const httplib::Request& request, std::string english, std::string hungarian);

class FakeSeafile {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  // Starts listening on a free port of 127.0.0.1.
  FakeSeafile();
  ~FakeSeafile();
  FakeSeafile(const FakeSeafile&) = delete;
  FakeSeafile& operator=(const FakeSeafile&) = delete;

  int port() const { return port_; }
  // "https://127.0.0.1:<port>/"
  std::string base_url() const;

  // Routes match the decoded path in full; the latest registration wins.
  void route(std::string method, const std::string& path_pattern, Handler handler);
  // Shorthand: always answer `status` with a JSON body.
  void reply(std::string method, const std::string& path_pattern, int status, std::string json_body);

  void add_fault(std::string method, const std::string& path_pattern, Fault fault);
  void clear_faults();

  std::vector<RecordedRequest> requests() const;
  RecordedRequest last_request() const;
  void clear_requests();
  // TLS handshakes completed since the start: one per new connection.
  std::size_t tls_handshakes() const { return handshakes_.load(); }

  template <class F>
  auto with_model(F&& change) {
    std::lock_guard guard(model_mutex_);
    return change(model_);
  }

  // An ApiClient for this server, trusting the test CA.
  api::ApiClient client(std::string token = "test-token", api::HttpLimits limits = api::HttpLimits::api()) const;

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    Handler handler;
  };
  struct ScriptedFault {
    std::string method;
    std::regex pattern;
    Fault fault;
  };

  void handle(const httplib::Request& request, httplib::Response& response);
  std::optional<Fault> fault_for(const httplib::Request& request) const;
  void apply(const Fault& fault, httplib::Response& response);
  static void count_handshake(const SSL* ssl, int where, int ret);

  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<std::size_t> handshakes_{0};

  mutable std::mutex mutex_;
  std::vector<Route> routes_;
  std::vector<ScriptedFault> faults_;
  std::vector<RecordedRequest> requests_;
  bool stopping_ = false;
  std::condition_variable stopped_;

  std::mutex model_mutex_;
  SeafileModel model_;
};

}  // namespace tarvane::test
