/*
 * Builds the sharing map in two phases: the libraries are listed page by page, then each library
 * yields two share reads that a small group of workers carries out in parallel. A failed listing
 * or worker run ends the command, but a failed share read becomes an entry in the result. Because
 * the reads finish in no fixed order, the outcomes are sorted before they are turned into JSON.
 * The requests point into the library list, which must stay in place until the workers are done.
 */
#include "commands/share_map.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "commands/shares.hpp"
#include "core/page_walk.hpp"
#include "core/progress.hpp"
#include "core/task_runtime.hpp"

namespace tarvane {
namespace {

struct LibraryListing {
  std::vector<api::Library> libraries;
  bool truncated = false;
};

// Every library in pages of 100, at most 50 of them; the first failing page
// fails the whole listing.
Result<LibraryListing> list_every_library(const api::ApiClient& client, ProgressReporter& progress) {
  LibraryListing listing;
  // The callback's answer tells the walk whether another page follows; an error ends the walk and,
  // through the check below, drops the pages already gathered.
  auto truncated = walk_pages([&](std::uint32_t page) -> Result<bool> {
    auto read = api::admin_list_libraries(client, page, walk_page_size, std::nullopt);
    if (!read) return fail(read);
    std::move(read->libraries.begin(), read->libraries.end(), std::back_inserter(listing.libraries));
    progress.advance();
    return read->page_info.has_next_page;
  });
  if (!truncated) return fail(truncated);
  listing.truncated = *truncated;
  return listing;
}

// Borrows the library instead of copying it, so the vector it points into must neither be
// destroyed nor grow while requests are in use.
struct ShareRequest {
  const api::Library* library;
  ShareKind kind;
};

// Library 1 user, library 1 group, library 2 user, …
std::vector<ShareRequest> share_requests_of(const std::vector<api::Library>& libraries) {
  std::vector<ShareRequest> requests;
  requests.reserve(libraries.size() * 2);
  for (const api::Library& library : libraries) {
    requests.push_back({&library, ShareKind::user});
    requests.push_back({&library, ShareKind::group});
  }
  return requests;
}

Result<std::vector<api::Share>> read_shares(const api::ApiClient& client, const ShareRequest& request) {
  return request.kind == ShareKind::user ? api::admin_list_user_shares(client, request.library->id)
                                         : api::admin_list_group_shares(client, request.library->id);
}

// Six workers on the command pool take the next request from one shared
// index, each on its own client copy, so a new read starts as soon as one
// ends. Outcomes are kept in the order the reads finished.
Result<std::vector<ShareReadOutcome>> run_share_requests(const api::ApiClient& client,
                                                         const std::vector<ShareRequest>& requests,
                                                         ProgressReporter& progress) {
  std::vector<ShareReadOutcome> outcomes;
  outcomes.reserve(requests.size());
  std::mutex outcomes_mutex;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each worker makes its own copy once and reuses it for all the requests it takes.
    const api::ApiClient copy = client.clone();
    // fetch_add gives each index to exactly one worker. With ten requests and six workers, indexes
    // 0 to 5 go out first, the next worker to finish takes 6, and a worker stops when it draws 10
    // or more.
    for (std::size_t index = next.fetch_add(1); index < requests.size(); index = next.fetch_add(1)) {
      const ShareRequest& request = requests[index];
      // The request runs outside the lock, so the workers wait for each other only while an
      // outcome is appended.
      auto shares = read_shares(copy, request);
      {
        std::lock_guard lock(outcomes_mutex);
        // The result is stored whether it holds shares or an error, so one failed read does not
        // stop the others. The library is copied because its user and group requests share the
        // same one.
        outcomes.push_back(ShareReadOutcome{*request.library, request.kind, std::move(shares)});
      }
      progress.advance();
    }
  };
  // No more workers than requests: one library gives two requests and so two workers. The work
  // refers to locals of this function, so all workers must have ended before it returns.
  if (auto ran = run_workers(std::min(share_map_workers, requests.size()), work); !ran) return fail(ran);
  return outcomes;
}

std::string_view share_kind_text(ShareKind kind) { return kind == ShareKind::user ? "user" : "group"; }

Json share_map_row_dto(const ShareMapRow& row) {
  Json out = Json::object();
  out["repoId"] = row.library.id;
  out["repoName"] = row.library.name;
  out["owner"] = row.library.owner;
  out["ownerName"] = row.library.owner_name;
  out["ownerContactEmail"] = row.library.owner_contact_email;
  // The key is written even without a group name, as null, so each row has the same keys.
  out["groupName"] = row.library.group_name ? Json(*row.library.group_name) : Json(nullptr);
  out["target"] = share_target_dto(row.target);
  out["permission"] = row.permission.text();
  return out;
}

Json share_map_failure_dto(const ShareMapFailure& failure) {
  Json out = Json::object();
  out["repoId"] = failure.library.id;
  out["repoName"] = failure.library.name;
  out["shareType"] = share_kind_text(failure.kind);
  write_command_error_field(out, "error", failure.error.to_command_error());
  return out;
}

}  // namespace

bool share_map_row_order(const ShareMapRow& a, const ShareMapRow& b) {
  // std::string compares its bytes as unsigned char: the memory order of UTF-8.
  if (a.library.name != b.library.name) return a.library.name < b.library.name;
  // Libraries with the same name are separated by id, which keeps the rows of each one together.
  if (a.library.id != b.library.id) return a.library.id < b.library.id;
  return a.target.key() < b.target.key();
}

// The outcomes are taken by value so that their parts can be moved into the map. A read that
// succeeded with no shares adds neither a row nor a failure.
ShareMap assemble_share_map(std::vector<ShareReadOutcome> outcomes, std::uint32_t libraries_scanned, bool truncated) {
  ShareMap map{.libraries_scanned = libraries_scanned, .truncated = truncated};
  for (ShareReadOutcome& outcome : outcomes) {
    if (!outcome.shares) {
      map.failures.push_back(
          ShareMapFailure{std::move(outcome.library), outcome.kind, std::move(outcome.shares.error())});
      continue;
    }
    for (api::Share& share : *outcome.shares) {
      // The library is copied because each share of the outcome needs it; target and permission
      // belong to this share alone and are moved.
      map.rows.push_back(ShareMapRow{outcome.library, std::move(share.target), std::move(share.permission)});
    }
  }
  std::stable_sort(map.rows.begin(), map.rows.end(), share_map_row_order);
  std::stable_sort(map.failures.begin(), map.failures.end(), [](const ShareMapFailure& a, const ShareMapFailure& b) {
    if (a.library.name != b.library.name) return a.library.name < b.library.name;
    // True only for user before group. Two equal kinds compare as false both ways, as the sort
    // requires, and then keep the order in which their reads finished.
    return a.kind == ShareKind::user && b.kind == ShareKind::group;
  });
  return map;
}

Json share_map_dto(const ShareMap& map) {
  Json rows = Json::array();
  for (const ShareMapRow& row : map.rows) rows.push_back(share_map_row_dto(row));
  Json failures = Json::array();
  for (const ShareMapFailure& failure : map.failures) failures.push_back(share_map_failure_dto(failure));
  Json out = Json::object();
  out["rows"] = std::move(rows);
  out["librariesScanned"] = map.libraries_scanned;
  out["truncated"] = map.truncated;
  out["failures"] = std::move(failures);
  return out;
}

// Each phase is flushed before the next one starts or the answer is built, so its last count is
// sent even when the reporter has held it back.
Result<Json> list_share_map(const api::ApiClient& client, Channel on_progress) {
  ProgressReporter progress(std::move(on_progress));
  progress.phase("shareMap.libraries", std::nullopt);
  auto listing = list_every_library(client, progress);
  if (!listing) return fail(listing);
  progress.flush();
  const std::vector<ShareRequest> requests = share_requests_of(listing->libraries);
  // The total is known up front: 40 libraries give 80 reads. The page limits cap the listing at
  // 5000 libraries, so at most 10000 requests fit the 32-bit count easily.
  progress.phase("shareMap.shares", static_cast<std::uint32_t>(requests.size()));
  auto outcomes = run_share_requests(client, requests, progress);
  if (!outcomes) return fail(outcomes);
  progress.flush();
  // The count is that of the libraries listed, including those whose share reads failed.
  return share_map_dto(assemble_share_map(std::move(*outcomes), static_cast<std::uint32_t>(listing->libraries.size()),
                                          listing->truncated));
}

void register_share_map_commands(CommandTable& table) {
  table.add_server_command("list_share_map", list_share_map, arg::Progress{"onProgress"});
}

}  // namespace tarvane
