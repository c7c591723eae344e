// The fake Seafile server on its own, for end-to-end runs: prints its port
// and the CA file to trust, then serves until SIGINT or SIGTERM.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_seafile.hpp"
#include "support/fake_seafile_account.hpp"
#include "support/fake_seafile_contents.hpp"
#include "support/fake_seafile_dashboard.hpp"
#include "support/fake_seafile_groups.hpp"
#include "support/fake_seafile_libraries.hpp"
#include "support/fake_seafile_shares.hpp"
#include "support/fake_seafile_throttle.hpp"
#include "support/fake_seafile_users.hpp"
#include "support/test_ca.hpp"

namespace {

struct Options {
  std::optional<tarvane::test::AdminAccount> account;
  bool users = false;
  bool groups = false;
  bool libraries = false;
  bool contents = false;
  bool shares = false;
  bool dashboard = false;
  // Statistics series ("total-storage", "system-traffic"...) that answer 500.
  std::vector<std::string> failing_series;
  std::vector<tarvane::test::SeafileModel::User> seeded;
  std::optional<tarvane::test::ThrottleRule> throttle;
  // "<library id>:<user|group>": that share listing answers 500.
  std::vector<std::string> failing_share_reads;
  std::chrono::milliseconds latency{0};
};

// "N/S": at most N requests of one token in any S seconds.
std::optional<tarvane::test::ThrottleRule> throttle_rule(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::size_t requests = 0;
  long long seconds = 0;
  const auto count = text.substr(0, slash);
  const auto window = text.substr(slash + 1);
  const auto read_count = std::from_chars(count.data(), count.data() + count.size(), requests);
  const auto read_window = std::from_chars(window.data(), window.data() + window.size(), seconds);
  if (read_count.ec != std::errc() || read_count.ptr != count.data() + count.size() || read_window.ec != std::errc() ||
      read_window.ptr != window.data() + window.size() || seconds <= 0) {
    return std::nullopt;
  }
  return tarvane::test::ThrottleRule{.requests = requests, .window = std::chrono::seconds(seconds)};
}

// "EMAIL=Name" or "EMAIL"; the contact address is the login address, so a
// reset link has somewhere to go.
tarvane::test::SeafileModel::User seeded_user(std::string_view text) {
  const auto split = text.find('=');
  tarvane::test::SeafileModel::User user;
  user.email = std::string(text.substr(0, split));
  user.name = split == std::string_view::npos ? "" : std::string(text.substr(split + 1));
  user.contact_email = user.email;
  user.password = "initial password";
  return user;
}

// --admin USER --password PW [--otp CODE] [--server-version V] serve one
// administrator account for sign-in runs; --users and --groups add those
// areas' endpoints over the model, --user EMAIL[=Name] (repeatable) seeds it;
// --libraries adds the libraries area with its demonstration libraries;
// --contents (with --libraries) their folders and files on a Pro server.
// --shares adds the share and link endpoints with demonstration shares and
// links over those libraries.
// --dashboard serves the dashboard over a seeded model, --failing-series NAME
// (repeatable) makes that statistics series fail.
// --throttle N/S limits each token to N requests in any S seconds, as the
// server's request limit does (429 with Retry-After).
// --failing-share-read ID:TYPE (repeatable) makes the user or group share
// listing of that library fail; --latency MS delays every answer.
std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--users") {
      options.users = true;
      continue;
    }
    if (flag == "--groups") {
      options.groups = true;
      continue;
    }
    if (flag == "--libraries") {
      options.libraries = true;
      continue;
    }
    if (flag == "--contents") {
      options.contents = true;
      continue;
    }
    if (flag == "--shares") {
      options.shares = true;
      continue;
    }
    if (flag == "--dashboard") {
      options.dashboard = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "flag " << flag << " needs a value\n";
      return std::nullopt;
    }
    const char* value = argv[++i];
    if (flag == "--user") {
      options.seeded.push_back(seeded_user(value));
      continue;
    }
    if (flag == "--failing-series") {
      options.failing_series.emplace_back(value);
      continue;
    }
    if (flag == "--throttle") {
      options.throttle = throttle_rule(value);
      if (!options.throttle) {
        std::cerr << "--throttle takes N/S (requests per seconds), not " << value << "\n";
        return std::nullopt;
      }
      continue;
    }
    if (flag == "--failing-share-read") {
      options.failing_share_reads.emplace_back(value);
      continue;
    }
    if (flag == "--latency") {
      options.latency = std::chrono::milliseconds(std::stoi(value));
      continue;
    }
    if (!options.account) options.account.emplace();
    if (flag == "--admin")
      options.account->username = value;
    else if (flag == "--password")
      options.account->password = value;
    else if (flag == "--otp")
      options.account->otp = value;
    else if (flag == "--server-version")
      options.account->version = value;
    else {
      std::cerr << "unknown flag " << flag << "\n";
      return std::nullopt;
    }
  }
  return options;
}

void serve(tarvane::test::FakeSeafile& server, const Options& options) {
  if (options.account) {
    tarvane::test::AdminAccount account = *options.account;
    if (options.contents) account.features.push_back("seafile-pro");
    tarvane::test::serve_admin_account(server, account);
  }
  // The areas come after the account: their routes answer in place of the
  // account's bare administrator probe.
  if (options.users) tarvane::test::serve_users(server, options.account ? options.account->token : "test-token");
  if (options.groups) tarvane::test::serve_groups(server);
  if (options.libraries) tarvane::test::serve_libraries(server);
  if (options.contents) tarvane::test::serve_library_contents(server, {.pro = true});
  if (options.shares) tarvane::test::serve_shares(server);
  if (!options.failing_share_reads.empty()) {
    tarvane::test::fail_share_reads(
        server, [reads = options.failing_share_reads](const std::string& repo_id, const std::string& share_type) {
          return std::find(reads.begin(), reads.end(), repo_id + ":" + share_type) != reads.end();
        });
  }
  server.set_latency(options.latency);
  if (options.dashboard) {
    tarvane::test::serve_dashboard(server);
    server.with_model([](tarvane::test::SeafileModel& model) { tarvane::test::seed_dashboard(model); });
  }
  if (options.throttle) tarvane::test::serve_throttle(server, *options.throttle);
  for (const std::string& series : options.failing_series) {
    server.add_fault("GET", "/api/v2.1/admin/statistics/" + series + "/", tarvane::test::Fault{.status = 500});
  }
  server.with_model([&](tarvane::test::SeafileModel& model) {
    if (options.account &&
        (options.users || options.groups || options.libraries || options.shares || options.dashboard)) {
      tarvane::test::SeafileModel::User admin = seeded_user(options.account->username + "=Admin");
      admin.is_staff = true;
      admin.password = options.account->password;
      model.users.push_back(admin);
    }
    model.users.insert(model.users.end(), options.seeded.begin(), options.seeded.end());
    if (options.libraries) tarvane::test::seed_libraries(model);
    if (options.contents) tarvane::test::seed_library_contents(model);
    if (options.libraries && options.shares) tarvane::test::seed_shares(model);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parse(argc, argv);
  if (!options) return 2;
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the server's threads start, so they inherit the mask.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  tarvane::test::FakeSeafile server;
  serve(server, *options);
  std::cout << "port=" << server.port() << "\n"
            << "ca=" << tarvane::test::TestCa::shared().ca_file() << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  return 0;
}
