#include "updater/updater.hpp"

#include <fmt/format.h>

#include <strings.h>

#include <charconv>

#include "core/json_depth.hpp"
#include "core/logging.hpp"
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

std::optional<std::uint64_t> declared_length(const api::Headers& headers) {
  for (const auto& [name, value] : headers) {
    if (name.size() != 14 || strncasecmp(name.c_str(), "content-length", 14) != 0) continue;
    std::uint64_t length = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (error == std::errc() && end == value.data() + value.size()) return length;
  }
  return std::nullopt;
}

}  // namespace

std::string started_event_json(std::optional<std::uint64_t> content_length) {
  Json data = Json::object();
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

Result<Json> Updater::check() {
  if (auto secure = require_https(config_.endpoint); !secure) return fail(secure);
  auto reply = api_http_->send({.method = "GET", .url = config_.endpoint, .headers = {{"Accept", "application/json"}}});
  if (!reply) return fail(reply);
  if (reply->status == 204) return Json(nullptr);
  if (reply->status != 200) return fail(unexpected_status(reply->status));
  std::optional<Json> raw = parse_json_text(reply->body);
  if (!raw) return fail(AppError::internal("a kiadási leírás nem JSON"));
  auto manifest = ReleaseManifest::from_json(std::move(*raw));
  if (!manifest) return fail(manifest);

  const auto current = Version::parse(config_.current_version);
  if (!current) return fail(AppError::internal("a program verziója nem olvasható: " + config_.current_version));
  if (precedence(manifest->version, *current) != std::strong_ordering::greater) return Json(nullptr);

  auto kept = std::make_shared<const ReleaseManifest>(std::move(*manifest));
  std::uint64_t rid = 0;
  {
    std::lock_guard guard(mutex_);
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

std::shared_ptr<const ReleaseManifest> Updater::update(std::uint64_t rid) {
  std::lock_guard guard(mutex_);
  auto found = updates_.find(rid);
  return found == updates_.end() ? nullptr : found->second;
}

Result<std::uint64_t> Updater::download(std::uint64_t update_rid, const Channel& events) {
  const auto manifest = update(update_rid);
  if (!manifest) return fail(AppError::internal(fmt::format("ismeretlen frissítés: {}", update_rid)));
  if (auto secure = require_https(manifest->url); !secure) return fail(secure);

  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  bool started = false;
  const auto start = [&](const api::Headers& headers) {
    if (started) return;
    started = true;
    events.send(started_event_json(declared_length(headers)));
  };
  api::HttpRequest request{.method = "GET", .url = manifest->url, .headers = {}, .body = std::nullopt};
  request.on_body = [&](long status, const api::Headers& headers, std::string_view piece) {
    // An error page is no part of the package.
    if (status != 200) return true;
    start(headers);
    bytes->insert(bytes->end(), piece.begin(), piece.end());
    events.send(progress_event_json(piece.size()));
    return true;
  };
  auto reply = transfer_http_->send(request);
  if (!reply) return fail(reply);
  if (reply->status != 200) return fail(unexpected_status(reply->status));
  start(reply->headers);
  events.send(finished_event_json());

  // Nothing of a package is kept, let alone run, unless its signature holds.
  if (auto verified = verify_signature(key_, manifest->signature, *bytes); !verified) {
    log::warn(log_target, "a frissítőcsomag aláírása érvénytelen", {{"version", manifest->version_text}});
    return fail(verified);
  }
  std::lock_guard guard(mutex_);
  const std::uint64_t rid = ++last_rid_;
  packages_ = {{rid, Package{update_rid, std::move(bytes)}}};
  return rid;
}

Status Updater::install(std::uint64_t update_rid, std::uint64_t package_rid) {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  {
    std::lock_guard guard(mutex_);
    auto found = packages_.find(package_rid);
    if (found == packages_.end() || found->second.update_rid != update_rid) {
      return fail(AppError::internal(fmt::format("ismeretlen frissítőcsomag: {}", package_rid)));
    }
    bytes = found->second.bytes;
  }
  return run_installer(*bytes, config_.installer_args, config_.installer_environment);
}

}  // namespace tarvane::updater
