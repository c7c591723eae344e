/*
 * Takes an update through three calls that must come in order: check, download and install. check
 * fetches the release manifest and, if it is newer than the running version, stores it under a
 * number; download turns that number into a verified package with a number of its own; install
 * needs both numbers and uses the package up. The mutex guards the two maps and the counter behind
 * the numbers, and is not held during transfers, verification or the installer's run. A package's
 * folder belongs to whoever holds its shared pointer, so dropping the pointer on a failure also
 * deletes the files.
 */
#include "updater/updater.hpp"

#include <fmt/format.h>

#include <strings.h>

#include <charconv>

#include "core/json_depth.hpp"
#include "core/logging.hpp"
#include "product.hpp"
#include "updater/installer.hpp"

namespace tarvane::updater {
namespace {

constexpr std::string_view log_target = "tarvane_admin_lib::updater";

Status require_https(std::string_view url) {
  if (!url.starts_with("https://")) return fail(ErrorCode::insecureUrl, std::string(url));
  return {};
}

AppError unexpected_status(long status) {
  return AppError::with_text(ErrorCode::unexpectedResponse, fmt::format("HTTP {}", status));
}

// The length is only what the server claims, so the caller uses it for an early refusal and for
// the Started message, and still counts the bytes itself.
std::optional<std::uint64_t> declared_length(const api::Headers& headers) {
  for (const auto& [name, value] : headers) {
    // The size test is needed because strncasecmp stops after 14 characters and would also accept
    // a longer name that begins the same way.
    if (name.size() != 14 || strncasecmp(name.c_str(), "content-length", 14) != 0) continue;
    std::uint64_t length = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    // The whole value must be a number that fits 64 bits: "1024" is taken, while "1024, 1024" or
    // "-1" is passed over and a later header of the same name may still count.
    if (error == std::errc() && end == value.data() + value.size()) return length;
  }
  return std::nullopt;
}

}  // namespace

std::string started_event_json(std::optional<std::uint64_t> content_length) {
  Json data = Json::object();
  // Without a known length the key is left out, not set to null, and data stays an empty object.
  if (content_length) data["contentLength"] = *content_length;
  return Json{{"event", "Started"}, {"data", std::move(data)}}.dump();
}

std::string progress_event_json(std::uint64_t chunk_length) {
  return Json{{"event", "Progress"}, {"data", {{"chunkLength", chunk_length}}}}.dump();
}

std::string finished_event_json() { return Json{{"event", "Finished"}}.dump(); }

Updater::Updater(UpdaterConfig config, PublicKey key, std::shared_ptr<api::HttpClient> api_http,
                 std::shared_ptr<api::HttpClient> transfer_http)
    : config_(std::move(config)), key_(key), api_http_(std::move(api_http)), transfer_http_(std::move(transfer_http)) {}

// The key is parsed before any client is built, so an unreadable key stops the updater from
// existing at all. The two clients differ in their limits: one serves the manifest, the other the
// package.
Result<std::shared_ptr<Updater>> Updater::create(UpdaterConfig config) {
  auto key = PublicKey::parse(config.public_key);
  if (!key) return fail(key);
  auto api_http = api::HttpClient::create(api::HttpLimits::api());
  if (!api_http) return fail(api_http);
  auto transfer_http = api::HttpClient::create(api::HttpLimits::transfer());
  if (!transfer_http) return fail(transfer_http);
  return std::shared_ptr<Updater>(
      new Updater(std::move(config), *key, std::move(*api_http), std::move(*transfer_http)));
}

api::Headers Updater::request_headers(api::Headers headers) const {
  // Says which program asks, so the release server can tell versions apart.
  headers.emplace_back("User-Agent", fmt::format("{}/{}", product::package_name, config_.current_version));
  return headers;
}

// A JSON null means there is nothing to offer. That result, like a failure, returns before the
// maps are touched, so an update or package found earlier stays usable.
Result<Json> Updater::check() {
  if (auto secure = require_https(config_.endpoint); !secure) return fail(secure);
  std::string body;
  bool too_large = false;
  api::HttpRequest request{.method = "GET",
                           .url = config_.endpoint,
                           .headers = request_headers({{"Accept", "application/json"}}),
                           .body = std::nullopt};
  request.on_body = [&](long, const api::Headers&, std::string_view piece) {
    // Tested before appending, so body never grows past the limit: with 65000 bytes held, a piece
    // of 1000 would make 66000, over 65536, and returning false stops the transfer.
    too_large = body.size() + piece.size() > manifest_limit;
    if (!too_large) body.append(piece);
    return !too_large;
  };
  auto reply = api_http_->send(request);
  // Looked at before the reply, because a transfer stopped by the callback would otherwise be
  // reported with a less telling error.
  if (too_large)
    return fail(AppError::internal(fmt::format("a kiadási leírás túl nagy: több mint {} bájt", manifest_limit)));
  if (!reply) return fail(reply);
  if (reply->status == 204) return Json(nullptr);
  if (reply->status != 200) return fail(unexpected_status(reply->status));
  std::optional<Json> raw = parse_json_text(body);
  if (!raw) return fail(AppError::internal("a kiadási leírás nem JSON"));
  auto manifest = ReleaseManifest::from_json(std::move(*raw));
  if (!manifest) return fail(manifest);

  const auto current = Version::parse(config_.current_version);
  if (!current) return fail(AppError::internal("a program verziója nem olvasható: " + config_.current_version));
  // Equal precedence is not an update: with 1.4.0 running, 1.4.0+2 gives null, while 1.5.0-rc.1
  // ranks higher and is offered.
  if (precedence(manifest->version, *current) != std::strong_ordering::greater) return Json(nullptr);

  auto kept = std::make_shared<const ReleaseManifest>(std::move(*manifest));
  std::uint64_t rid = 0;
  {
    std::lock_guard guard(mutex_);
    // Updates and packages share this counter, so a number is not reused between them: a check may
    // give 1, its download 2, and the next check that finds an update gives 3 and drops package 2.
    rid = ++last_rid_;
    updates_ = {{rid, kept}};
    packages_.clear();
  }
  log::info(log_target, "új verzió érhető el", {{"version", kept->version_text}});
  return Json{{"rid", rid},
              {"currentVersion", config_.current_version},
              {"version", kept->version_text},
              {"date", kept->pub_date ? Json(*kept->pub_date) : Json(nullptr)},
              {"body", kept->notes ? Json(*kept->notes) : Json(nullptr)},
              {"rawJson", kept->raw}};
}

// Hands out a shared pointer, so the manifest stays alive for a download even if a later check
// replaces the map meanwhile. An unknown number gives null.
std::shared_ptr<const ReleaseManifest> Updater::update(std::uint64_t rid) {
  std::lock_guard guard(mutex_);
  auto found = updates_.find(rid);
  return found == updates_.end() ? nullptr : found->second;
}

// Streams the package to disk and returns its folder, still unverified. Every failure return drops
// the folder and with it the partial file.
Result<std::shared_ptr<const UpdateFolder>> Updater::fetch_package(const ReleaseManifest& manifest,
                                                                   const Channel& events) {
  auto folder = UpdateFolder::create(config_.installer_environment);
  if (!folder) return fail(folder);
  auto file = PackageWriter::open(**folder);
  if (!file) return fail(file);

  bool started = false;
  std::uint64_t received = 0;
  // Carries the callback's own reason out of the transfer, since the callback can only return
  // false; it is therefore read before the reply below.
  std::optional<AppError> stopped;
  const auto too_large = [] {
    return AppError::internal(fmt::format("a frissítőcsomag túl nagy: több mint {} MiB", package_limit >> 20));
  };
  const auto start = [&](const api::Headers& headers) {
    // Started must go out once and before any Progress, though each piece brings the headers
    // along.
    if (started) return;
    started = true;
    events.send(started_event_json(declared_length(headers)));
  };
  api::HttpRequest request{.method = "GET", .url = manifest.url, .headers = request_headers({}), .body = std::nullopt};
  request.on_body = [&](long status, const api::Headers& headers, std::string_view piece) {
    // An error page is no part of the package.
    if (status != 200) return true;
    // A declared length over the limit ends the transfer at the first piece, before anything is
    // written; the count below catches a missing or understated length.
    if (!started && declared_length(headers).value_or(0) > package_limit) stopped = too_large();
    received += piece.size();
    if (!stopped && received > package_limit) stopped = too_large();
    if (stopped) return false;
    start(headers);
    if (auto written = file->write(piece); !written) {
      stopped = written.error();
      return false;
    }
    events.send(progress_event_json(piece.size()));
    return true;
  };
  auto reply = transfer_http_->send(request);
  if (stopped) return fail(*stopped);
  if (!reply) return fail(reply);
  if (reply->status != 200) return fail(unexpected_status(reply->status));
  if (auto finished = file->finish(); !finished) return fail(finished);
  // A reply with an empty body never reaches the callback, so Started is sent here to keep the
  // order; otherwise this call does nothing.
  start(reply->headers);
  // Finished tells that the transfer is complete, not that the package was accepted: download
  // checks the signature after this.
  events.send(finished_event_json());
  return std::shared_ptr<const UpdateFolder>(std::move(*folder));
}

Result<std::uint64_t> Updater::download(std::uint64_t update_rid, const Channel& events) {
  const auto manifest = update(update_rid);
  if (!manifest) return fail(AppError::internal(fmt::format("ismeretlen frissítés: {}", update_rid)));
  if (auto secure = require_https(manifest->url); !secure) return fail(secure);
  auto folder = fetch_package(*manifest, events);
  if (!folder) return fail(folder);

  // Nothing of a package is kept, let alone run, unless its signature holds
  // and names the version that was offered: a signed older package served
  // under a newer number is a rollback.
  auto package = MappedFile::open((*folder)->package_path());
  if (!package) return fail(package);
  auto signed_as = verify_signature(key_, manifest->signature, package->bytes());
  if (!signed_as) {
    log::warn(log_target, "a frissítőcsomag aláírása érvénytelen", {{"version", manifest->version_text}});
    return fail(signed_as);
  }
  const std::string offered = fmt::format("{} {}", product::package_name, manifest->version_text);
  // The texts must match exactly, build metadata included: an offer of 1.5.0 fails against a
  // signed comment that names 1.4.0 or 1.5.0+1.
  if (*signed_as != offered) {
    log::warn(log_target, "a frissítőcsomag más verzió, mint amit a kiadási leírás ígér",
              {{"version", manifest->version_text}, {"signed", *signed_as}});
    return fail(AppError::internal(
        fmt::format("a frissítőcsomag nem a felkínált verzió: az aláírása szerint „{}”, a kiadási leírás szerint „{}”",
                    *signed_as, offered)));
  }
  std::lock_guard guard(mutex_);
  const std::uint64_t rid = ++last_rid_;
  // Replacing the map also releases the folder of an earlier package, which is deleted unless
  // something else still holds it.
  packages_ = {{rid, Package{update_rid, std::move(*folder)}}};
  return rid;
}

// The package is taken out of the map under the lock and run after it is released, so a second
// call with the same number fails and other calls need not wait for the installer.
Status Updater::install(std::uint64_t update_rid, std::uint64_t package_rid) {
  std::shared_ptr<const UpdateFolder> folder;
  {
    std::lock_guard guard(mutex_);
    auto found = packages_.find(package_rid);
    // A package asked for with the wrong update number is refused but stays in the map.
    if (found == packages_.end() || found->second.update_rid != update_rid) {
      return fail(AppError::internal(fmt::format("ismeretlen frissítőcsomag: {}", package_rid)));
    }
    // A package runs once: its folder goes when this install ends, whatever
    // the outcome.
    folder = std::move(found->second.folder);
    packages_.erase(found);
  }
  return run_installer(*folder, config_.installer_args, config_.installer_environment);
}

}  // namespace tarvane::updater
