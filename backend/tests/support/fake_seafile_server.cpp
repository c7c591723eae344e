/*
 * Turns one set of options into a running fake: routes first, then delays and faults, then the
 * model's data. Handlers read the model when a request arrives, so an area that was not seeded
 * still answers. Where two routes match the same path the later one answers, which makes the order
 * of calls in `serve_routes` matter. The seeds append to one shared model, and some of them build
 * on others.
 */
#include "support/fake_seafile_server.hpp"

#include <algorithm>

#include "support/fake_seafile_bulk.hpp"
#include "support/fake_seafile_contents.hpp"
#include "support/fake_seafile_dashboard.hpp"
#include "support/fake_seafile_groups.hpp"
#include "support/fake_seafile_libraries.hpp"
#include "support/fake_seafile_list_scale.hpp"
#include "support/fake_seafile_replies.hpp"
#include "support/fake_seafile_shares.hpp"
#include "support/fake_seafile_users.hpp"

namespace tarvane::test {
namespace {

void serve_routes(FakeSeafile& server, const SeafileServerOptions& options) {
  if (options.account) {
    AdminAccount account = *options.account;
    // The options are const, so the Pro feature goes on a copy, before the account is served.
    if (options.contents) account.features.push_back("seafile-pro");
    serve_admin_account(server, account);
  }
  // The areas come after the account: the users list answers in place of
  // the account's bare administrator probe.
  serve_users(server, options.account ? options.account->token : "test-token");
  serve_groups(server);
  serve_libraries(server);
  serve_library_contents(server, {.pro = options.contents});
  serve_shares(server);
  serve_dashboard(server);
  // This registers the share listing again, so it has to follow `serve_shares` to take effect.
  if (!options.failing_share_reads.empty()) {
    fail_share_reads(server,
                     [reads = options.failing_share_reads](const std::string& repo_id, const std::string& share_type) {
                       return std::find(reads.begin(), reads.end(), repo_id + ":" + share_type) != reads.end();
                     });
  }
  if (options.throttle) serve_throttle(server, *options.throttle);
}

void script_timing_and_faults(FakeSeafile& server, const SeafileServerOptions& options) {
  server.set_latency(options.latency);
  // With no delay the changes get no fault at all; otherwise ".*" covers every path of the three
  // methods.
  if (options.change_delay.count() > 0) {
    for (const char* method : {"POST", "PUT", "DELETE"})
      server.add_fault(method, ".*", Fault{.delay = options.change_delay});
  }
  for (const std::string& series : options.failing_series) {
    server.add_fault("GET", literal(admin_api + "statistics/" + series + "/"), Fault{.status = 500});
  }
}

void seed(SeafileModel& model, const SeafileServerOptions& options) {
  if (options.account) {
    SeafileModel::User admin{.email = options.account->username,
                             .name = "Admin",
                             .is_staff = true,
                             .password = options.account->password,
                             .contact_email = options.account->username};
    model.users.push_back(std::move(admin));
  }
  model.users.insert(model.users.end(), options.users.begin(), options.users.end());
  if (options.libraries) seed_libraries(model);
  if (options.contents) seed_library_contents(model);
  // Shares need the libraries, and offboarding needs both: `shares` without `libraries` seeds
  // nothing and reports nothing.
  if (options.libraries && options.shares) seed_shares(model);
  if (options.libraries && options.shares && options.offboarding) seed_offboarding(model);
  if (options.dashboard) seed_dashboard(model);
  if (options.share_scale > 0) seed_share_scale(model, options.share_scale);
  if (options.list_scale > 0) seed_list_scale(model, options.list_scale);
}

}  // namespace

void serve_seafile(FakeSeafile& server, const SeafileServerOptions& options) {
  serve_routes(server, options);
  script_timing_and_faults(server, options);
  server.with_model([&](SeafileModel& model) { seed(model, options); });
}

}  // namespace tarvane::test
