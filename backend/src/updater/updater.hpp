#pragma once
// The program's self-update: looks for a newer release at the configured
// endpoint, downloads its package into a private folder and checks the
// package's signature, which must name the very version offered, and runs
// only a package that passed as the installer. Updates and packages are held
// under resource numbers that the interface passes back.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "api/http_client.hpp"
#include "core/app_error.hpp"
#include "core/channel.hpp"
#include "core/json.hpp"
#include "updater/installer.hpp"
#include "updater/manifest.hpp"
#include "updater/minisign.hpp"
#include "updater/update_folder.hpp"

namespace tarvane::updater {

struct UpdaterConfig {
  std::string endpoint;                     // HTTPS address of the release manifest
  std::string public_key;                   // base64 text of the minisign public-key file
  std::vector<std::string> installer_args;  // given to the installer
  Environment installer_environment;        // the installer's
  std::string current_version;              // the running program's
};

// The largest manifest and package taken: past them the transfer stops and
// fails, so an endless reply cannot fill the memory or the disk.
inline constexpr std::size_t manifest_limit = 64 * 1024;
inline constexpr std::uint64_t package_limit = 256ull * 1024 * 1024;

// The download's messages on its channel, in this order.
std::string started_event_json(std::optional<std::uint64_t> content_length);
std::string progress_event_json(std::uint64_t chunk_length);
std::string finished_event_json();

class Updater {
 public:
  // Fails when the public key cannot be read or no HTTP client can be built.
  static Result<std::shared_ptr<Updater>> create(UpdaterConfig config);

  // The update handle (rid, currentVersion, version, date, body, rawJson),
  // or null when the endpoint answers 204 or offers no newer version.
  Result<Json> check();
  // Downloads the update's package over HTTPS with Started, Progress and
  // Finished messages on `events`, and verifies it: signed with the key, and
  // its signed comment "<package name> <version>" naming the version offered;
  // gives the package's number.
  Result<std::uint64_t> download(std::uint64_t update_rid, const Channel& events);
  // Runs the verified package of that update as the installer.
  Status install(std::uint64_t update_rid, std::uint64_t package_rid);

 private:
  struct Package {
    std::uint64_t update_rid;
    std::shared_ptr<const UpdateFolder> folder;
  };

  Updater(UpdaterConfig config, PublicKey key, std::shared_ptr<api::HttpClient> api_http,
          std::shared_ptr<api::HttpClient> transfer_http);

  std::shared_ptr<const ReleaseManifest> update(std::uint64_t rid);
  Result<std::shared_ptr<const UpdateFolder>> fetch_package(const ReleaseManifest& manifest, const Channel& events);
  api::Headers request_headers(api::Headers headers) const;

  UpdaterConfig config_;
  PublicKey key_;
  std::shared_ptr<api::HttpClient> api_http_;
  std::shared_ptr<api::HttpClient> transfer_http_;

  // Only the newest update and package are kept: the interface never comes
  // back to one it has replaced.
  std::mutex mutex_;
  std::uint64_t last_rid_ = 0;
  std::map<std::uint64_t, std::shared_ptr<const ReleaseManifest>> updates_;
  std::map<std::uint64_t, Package> packages_;
};

}  // namespace tarvane::updater
