#pragma once
// The release manifest the updater reads from its endpoint.

#include <optional>
#include <string>

#include "core/app_error.hpp"
#include "core/json.hpp"
#include "updater/version.hpp"

namespace tarvane::updater {

struct ReleaseManifest {
  Version version;
  std::string version_text;
  std::optional<std::string> notes;     // "notes"
  std::optional<std::string> pub_date;  // "pub_date"
  std::string url;                      // the package
  std::string signature;                // base64 of the package's minisign signature file
  Json raw;                             // the whole manifest, extra members included

  static Result<ReleaseManifest> from_json(Json raw);
};

}  // namespace tarvane::updater
