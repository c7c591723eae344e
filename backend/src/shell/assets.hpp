#pragma once
// The interface build, compressed into the program at build time, and what the
// asset scheme needs to serve it: lookup, decompression, content types and the
// content security policy with the script hashes merged in.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/app_error.hpp"

namespace tarvane::shell {

struct EmbeddedAsset {
  std::string_view key;                      // URL path, beginning with "/"
  std::span<const std::uint8_t> compressed;  // one plain brotli stream
};

struct PageScriptHashes {
  std::string_view page;
  std::span<const std::string_view> hashes;
};

struct AssetTables {
  std::span<const EmbeddedAsset> assets;
  std::span<const std::string_view> global_script_hashes;  // "'sha256-…'"
  std::span<const PageScriptHashes> pages;
};

// The generated tables of this build.
const AssetTables& embedded_assets();

const EmbeddedAsset* find_asset(const AssetTables& tables, std::string_view key);
Result<std::string> decompress(const EmbeddedAsset& asset);
std::string_view content_type_for(std::string_view key);

// The policy as served with `page`: the script hashes of every page and of
// this page join the sources of the scripts, which otherwise fall back to
// the default sources.
std::string served_policy(std::string_view policy, const AssetTables& tables, std::string_view page);

}  // namespace tarvane::shell
