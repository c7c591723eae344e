#pragma once
// A connected state on a fake Pro server with the contents endpoints, one
// library "lib" with a few folders and files, a sub-folder library "sub",
// an encrypted one and the system library "sys".

#include <gtest/gtest.h>

#include <string>

#include "commands/library_contents.hpp"
#include "support/command_fixture.hpp"
#include "support/fake_seafile_contents.hpp"

namespace tarvane::test {

inline std::string detail_of(const Result<Json>& result) {
  return !result && result.error().detail() ? *result.error().detail() : "";
}

class ContentsFixture : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    register_library_contents_commands(table);
    serve_library_contents(server);
    server.with_model([](SeafileModel& model) {
      model.libraries = {{.id = "lib", .name = "Docs"},
                         {.id = "sub", .name = "Shared part", .sub_folder = true},
                         {.id = "enc", .name = "Secret", .encrypted = true},
                         {.id = "sys", .name = "Template", .system = true}};
      model.dirents = {
          {"lib", "/Docs", false},    {"lib", "/Docs/Q1 2024", false}, {"lib", "/Docs/Q1 2024/plan.txt", true, 1200},
          {"lib", "/a.txt", true, 0}, {"lib", "/b.bin", true, 70'000}, {"sys", "/Welcome", false}};
    });
    connect();
  }
};

}  // namespace tarvane::test
