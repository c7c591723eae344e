// The fake Seafile server on its own, for end-to-end runs: prints its port
// and the CA file to trust, then serves until SIGINT or SIGTERM.

#include <charconv>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "support/fake_seafile_server.hpp"
#include "support/standalone_server.hpp"

namespace {

using tarvane::test::SeafileServerOptions;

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

// Every area's endpoints are always served; the flags seed the model.
// --admin USER --password PW [--otp CODE] [--server-version V] serve one
// administrator account for sign-in runs; --user EMAIL[=Name] (repeatable)
// seeds an account beside it;
// --libraries seeds the demonstration libraries;
// --contents (with --libraries) their folders and files on a Pro server.
// --shares seeds demonstration shares and links over those libraries.
// --dashboard seeds devices and figures for the server tab,
// --failing-series NAME (repeatable) makes that statistics series fail.
// --throttle N/S limits each token to N requests in any S seconds, as the
// server's request limit does (429 with Retry-After).
// --share-scale L seeds L libraries, 60 people and 12 groups, each library
// shared with two people and one group (a sharing map of 3 L rows);
// --failing-share-read ID:TYPE (repeatable) makes the user or group share
// listing of that library fail; --latency MS delays every answer.
// --offboarding seeds a leaver to offboard (with --libraries and --shares);
// --change-delay-ms N holds every change that long, so a run can be watched
// (or stopped) between its steps.
// --list-scale N seeds N rows in each long list a user pages through (the
// window's benchmark): accounts, groups, one group's members, and one
// account's libraries.
std::optional<SeafileServerOptions> parse(int argc, char** argv) {
  SeafileServerOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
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
    if (flag == "--offboarding") {
      options.offboarding = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "flag " << flag << " needs a value\n";
      return std::nullopt;
    }
    const char* value = argv[++i];
    if (flag == "--user") {
      options.users.push_back(seeded_user(value));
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
    if (flag == "--share-scale") {
      options.share_scale = std::stoi(value);
      continue;
    }
    if (flag == "--latency") {
      options.latency = std::chrono::milliseconds(std::stoi(value));
      continue;
    }
    if (flag == "--list-scale") {
      options.list_scale = std::stoul(value);
      continue;
    }
    if (flag == "--change-delay-ms") {
      options.change_delay = std::chrono::milliseconds(std::stol(value));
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

}  // namespace

int main(int argc, char** argv) {
  const std::optional<SeafileServerOptions> options = parse(argc, argv);
  if (!options) return 2;
  const tarvane::test::StopSignals stop;

  tarvane::test::FakeSeafile server;
  tarvane::test::serve_seafile(server, *options);
  stop.announce_and_wait(server.port());
  return 0;
}
