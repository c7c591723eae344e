// Runs one plan the way the program does, for the test that stops a run by
// killing its process: the program's own start-up in the given data
// directory, a session on the given server, then execute_bulk_plan through
// the dispatcher. Prints "result=<reply>" and exits 0 when the run
// succeeded.
//
//   bulk-run-driver DATA_DIR BASE_URL PLAN_FILE   (SSL_CERT_FILE names the CA)

#include <fstream>
#include <future>
#include <iostream>
#include <sstream>

#include "api/http_client.hpp"
#include "app/commands.hpp"
#include "commands/registry.hpp"
#include "core/uuid.hpp"
#include "lib.hpp"

namespace {

// The profile every run of the driver records under.
constexpr std::string_view driver_profile = "22222222-2222-4222-8222-222222222222";

class SilentSink : public tarvane::ChannelSink {
 public:
  bool send(std::uint64_t, std::string) override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: bulk-run-driver DATA_DIR BASE_URL PLAN_FILE\n";
    return 2;
  }
  std::ifstream plan_file(argv[3]);
  std::stringstream plan_text;
  plan_text << plan_file.rdbuf();

  tarvane::install_logging();
  auto state = tarvane::setup_app(argv[1]);
  if (!state) {
    std::cerr << state.error().message() << "\n";
    return 1;
  }
  auto http = tarvane::api::HttpClient::create(tarvane::api::HttpLimits::api());
  auto transfer = tarvane::api::HttpClient::create(tarvane::api::HttpLimits::transfer());
  if (!http || !transfer) return 1;
  const tarvane::Uuid profile_id = *tarvane::Uuid::parse(driver_profile);
  (*state)->session->value =
      tarvane::ActiveSession{.client = tarvane::api::ApiClient{argv[2], "test-token", *http, *transfer},
                             .server = {},
                             .profile_id = profile_id};

  tarvane::Dispatcher dispatcher(tarvane::build_command_table());
  dispatcher.register_state(*state);
  std::promise<std::pair<bool, tarvane::Json>> replied;
  tarvane::Invocation invocation{
      .command = "execute_bulk_plan",
      .args = tarvane::Json{{"plan", tarvane::Json::parse(plan_text.str())}, {"onProgress", "__CHANNEL__:1"}},
      .reply =
          [&replied](bool success, tarvane::Json value) {
            replied.set_value({success, std::move(value)});
          },
      .channels = std::make_shared<SilentSink>()};
  if (!dispatcher.dispatch(invocation)) return 1;
  const auto [success, value] = replied.get_future().get();
  std::cout << "result=" << value.dump() << std::endl;
  return success ? 0 : 1;
}
