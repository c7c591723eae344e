/*
 * Looks up embedded assets by key, unpacks them, and works out the content type and security
 * policy to go with them. The functions keep no state: the tables are passed in, and a found asset
 * is a pointer into them. An unknown key gives null and a broken stream an error, while an unknown
 * extension still gets a type.
 */
#include "shell/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace tarvane::shell {

const EmbeddedAsset* find_asset(const AssetTables& tables, std::string_view key) {
  auto found = std::find_if(tables.assets.begin(), tables.assets.end(),
                            [&](const EmbeddedAsset& asset) { return asset.key == key; });
  return found == tables.assets.end() ? nullptr : &*found;
}

Result<std::string> decompress(const EmbeddedAsset& asset) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return fail(AppError::internal("brotli decoder could not be created"));
  std::string out;
  std::array<std::uint8_t, 64 * 1024> buffer;
  std::size_t available_in = asset.compressed.size();
  const std::uint8_t* next_in = asset.compressed.data();
  // The whole input is offered at once and the decoder moves next_in and available_in itself, so
  // each round only needs the output buffer reset.
  for (;;) {
    std::size_t available_out = buffer.size();
    std::uint8_t* next_out = buffer.data();
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // Appended before the result is looked at, since the final, successful round can produce
    // output too.
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) return out;
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    // Wanting more input also ends here, because there is none left to give: the stream was cut
    // short.
    return fail(AppError::internal("embedded asset " + std::string(asset.key) + " is not a complete brotli stream"));
  }
}

std::string_view content_type_for(std::string_view key) {
  static constexpr std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".json", "application/json"},
  };
  for (const auto& [extension, type] : types) {
    // No listed extension is the ending of another, so the order of the table does not matter;
    // case does.
    if (key.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

std::string served_policy(std::string_view policy, const AssetTables& tables, std::string_view page) {
  std::string sources;
  auto add = [&](std::span<const std::string_view> hashes) {
    for (std::string_view hash : hashes) {
      sources += ' ';
      sources += hash;
    }
  };
  add(tables.global_script_hashes);
  for (const PageScriptHashes& entry : tables.pages) {
    // The loop runs on after a match, so several entries for one page all contribute.
    if (entry.page == page) add(entry.hashes);
  }
  if (sources.empty()) return std::string(policy);
  // The policy names no script sources of its own: the scripts keep the
  // default sources ('self') and gain the hashes.
  return std::string(policy) + "; script-src 'self'" + sources;
}

}  // namespace tarvane::shell
