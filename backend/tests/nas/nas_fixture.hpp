#pragma once
// Commands of the NAS module against the fake DSM on 127.0.0.1: a real
// migrated SQLite file, a memory secret store, pauses recorded instead of
// waited.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "commands/nas.hpp"
#include "support/command_fixture.hpp"
#include "support/fake_dsm.hpp"

namespace tarvane::test {

class NasFixture : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    register_nas_commands(table);
    state().sleep = [this](std::chrono::milliseconds pause) {
      std::lock_guard guard(pauses_mutex);
      pauses.push_back(pause);
    };
    dsm.add({"/backup/", "/backup/a.txt", "/backup/old/", "/backup/old/inner.txt", "/backup2/", "/photo/"});
  }

  // The live session's pooled connections would keep the server waiting on
  // its keep-alive time when it stops.
  void TearDown() override {
    std::lock_guard lock(state().nas->mutex);
    state().nas->value.reset();
  }

  Json settings(std::string root = "/backup") {
    return Json{{"tailscaleHost", "127.0.0.1"}, {"port", dsm.port()}, {"username", "admin"}, {"remotePath", root}};
  }

  // Saved with the fake's password and switched on.
  void configure(std::string root = "/backup") {
    ASSERT_EQ(code_of(call("save_nas_connection", {{"input", settings(root)}, {"password", "secret"}})), "ok");
    ASSERT_EQ(code_of(call("set_nas_enabled", {{"enabled", true}})), "ok");
  }

  void connect_nas() {
    auto connected = call("nas_connect", Json::object());
    ASSERT_TRUE(connected) << connected.error().message();
    ASSERT_EQ((*connected)["status"], "connected");
  }

  // A NasListQueryDto.
 public:
  static Json query(std::string path = "", std::string sort_by = "name", std::string direction = "asc") {
    return Json{{"path", path}, {"offset", 0}, {"limit", 100}, {"sortBy", sort_by}, {"sortDirection", direction}};
  }

 protected:
  // The File Station calls, in order, as raw request targets.
  std::vector<std::string> entry_targets() {
    std::vector<std::string> targets;
    for (const auto& request : dsm.requests()) {
      if (request.path == "/webapi/entry.cgi") targets.push_back(request.target);
    }
    return targets;
  }

  std::string live_sid() {
    std::lock_guard lock(state().nas->mutex);
    return state().nas->value ? state().nas->value->sid : "";
  }

  FakeDsm dsm;
  std::mutex pauses_mutex;
  std::vector<std::chrono::milliseconds> pauses;
};

}  // namespace tarvane::test
