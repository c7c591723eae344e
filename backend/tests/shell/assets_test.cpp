/*
 * Checks the embedded asset table against the folder it was built from and against the uses made
 * of it. Assets are taken from embedded_assets(), unpacked with decompress and compared with the
 * source bytes, with the script hashes in the served policy, or with the keys that pages, style
 * sheets and scripts refer to. A key is the file's path below the folder with a leading slash, and
 * find_asset looks assets up by it. Two tests need no table: one feeds decompress a broken stream,
 * the other maps extensions to content types.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "config/app_config.hpp"
#include "shell/assets.hpp"

namespace fs = std::filesystem;
using namespace tarvane;
using namespace tarvane::shell;

namespace {

// The folder the table was generated from in this build.
const fs::path source_dir = TARVANE_ASSET_DIR;

// Opened as binary so that no platform changes line ends, which would spoil the byte comparison. A
// file that cannot be opened reads as an empty string.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a script source as a policy writes it, quotes included. The 32 digest bytes become 44
// base64 characters with padding; with the 8 characters in front and the closing quote that makes
// the 53 checked below. The buffer length from the macro includes the terminating zero.
std::string sha256_source(const std::string& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char text[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(text) + "'";
}

}  // namespace

TEST(EmbeddedAssets, EveryFileDecompressesByteForByte) {
  const AssetTables& tables = embedded_assets();
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(source_dir)) {
    // generic_string writes forward slashes on all platforms, so a file index.js in the subfolder
    // assets becomes "/assets/index.js", the form of the keys.
    if (entry.is_regular_file()) files.insert("/" + fs::relative(entry.path(), source_dir).generic_string());
  }
  std::set<std::string> keys;
  for (const EmbeddedAsset& asset : tables.assets) {
    keys.insert(std::string(asset.key));
    auto body = decompress(asset);
    ASSERT_TRUE(body) << asset.key << ": " << body.error().message();
    // The leading slash has to go: joined to source_dir, a path that starts with one would replace
    // the folder instead of extending it.
    EXPECT_EQ(*body, read_file(source_dir / asset.key.substr(1))) << asset.key;
  }
  // Comparing the whole sets catches both a file left out of the table and an entry whose file is
  // no longer in the folder.
  EXPECT_EQ(keys, files);
  EXPECT_NE(find_asset(tables, "/index.html"), nullptr);
  EXPECT_EQ(find_asset(tables, "/missing.js"), nullptr);
}

// The web view keeps a script whose text is all ASCII at one byte a character, and the language
// texts inside the entry script with it; one character beyond ASCII doubles what it holds.
TEST(EmbeddedAssets, EveryScriptIsAscii) {
  for (const EmbeddedAsset& asset : embedded_assets().assets) {
    if (!asset.key.ends_with(".js")) continue;
    const auto text = decompress(asset);
    ASSERT_TRUE(text) << asset.key;
    // The cast is needed where char is signed: there a byte such as 0xC3 is negative and would
    // never compare greater than 0x7F.
    const auto beyond = std::ranges::find_if(*text, [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
    EXPECT_EQ(beyond, text->end()) << asset.key << " holds a byte beyond ASCII at "
                                   << std::distance(text->begin(), beyond);
  }
}

TEST(EmbeddedAssets, EveryScriptsHashIsItsSha256AndJoinsThePolicy) {
  // sodium_init answers 1 when the library is already set up, so only a negative value is a
  // failure.
  ASSERT_EQ(sodium_init() < 0, false);
  const AssetTables& tables = embedded_assets();
  std::vector<std::string> expected;
  for (const EmbeddedAsset& asset : tables.assets) {
    if (asset.key.ends_with(".js")) expected.push_back(sha256_source(*decompress(asset)));
  }
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(tables.global_script_hashes.size(), expected.size());
  std::string sources;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The hashes stand in the order in which the scripts appear in the table, so they are compared
    // by position.
    EXPECT_EQ(tables.global_script_hashes[i], expected[i]);
    EXPECT_EQ(expected[i].size(), 53u);
    sources += " " + expected[i];
  }

  // The page holds no inline script: its own list is empty.
  ASSERT_EQ(tables.pages.size(), 1u);
  EXPECT_EQ(tables.pages[0].page, "/index.html");
  EXPECT_TRUE(tables.pages[0].hashes.empty());

  // The hashes follow 'self' directly, each with a space before it. That works because script-src
  // is the last directive of the policy.
  EXPECT_EQ(served_policy(config::content_security_policy, tables, "/index.html"),
            "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; script-src 'self'" + sources);
}

TEST(EmbeddedAssets, BrokenStreamIsAFailureNotACrash) {
  const std::uint8_t garbage[] = {0xff, 0xff, 0xff, 0xff, 0x00, 0x13};
  const EmbeddedAsset broken{"/broken.js", garbage};
  auto body = decompress(broken);
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error().kind(), ErrorCode::internalError);
}

TEST(EmbeddedAssets, ContentTypesByExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-CPdY9YQx.js", "text/javascript; charset=utf-8"},
      {"/assets/index-DzZh9taJ.css", "text/css; charset=utf-8"},
      {"/assets/Inter-latin-ext-B_-bZUTo.woff2", "font/woff2"},
      {"/assets/unknown.bin", "application/octet-stream"},
  };
  for (const auto& [key, type] : cases) EXPECT_EQ(content_type_for(key), type) << key;
}

TEST(EmbeddedAssets, EveryReferenceOfThePagesAndStyleSheetsIsAKey) {
  const AssetTables& tables = embedded_assets();
  // src="/…" and href="/…" in pages; url(/…) in style sheets.
  const std::regex page_reference(R"re((?:src|href)="([^"]+)")re");
  // Quotes around the address are optional in url(), so the pattern takes them or leaves them and
  // captures what lies between.
  const std::regex style_reference(R"re(url\(\s*["']?([^"')]+)["']?\s*\))re");
  int references = 0;
  for (const EmbeddedAsset& asset : tables.assets) {
    const bool page = asset.key.ends_with(".html");
    if (!page && !asset.key.ends_with(".css")) continue;
    // The text needs a name of its own: the regex iterator keeps positions into it, which a
    // temporary would leave dangling.
    const std::string text = *decompress(asset);
    const std::regex& form = page ? page_reference : style_reference;
    for (std::sregex_iterator it(text.begin(), text.end(), form), end; it != end; ++it) {
      const std::string reference = (*it)[1];
      // A data: reference carries its content in itself and has no key to be found.
      if (reference.starts_with("data:")) continue;
      ++references;
      EXPECT_NE(find_asset(tables, reference), nullptr) << asset.key << " refers to " << reference;
    }
  }
  // Without this the test would also pass if the patterns matched nothing at all.
  EXPECT_GT(references, 0);
}

TEST(EmbeddedAssets, EveryChunkAScriptLoadsIsAKey) {
  const AssetTables& tables = embedded_assets();
  // The entry script names the chunks it loads later ("./users-….js" beside it,
  // or "assets/users-….js" from the page's root).
  const std::regex chunk_reference(R"re(["'](\./|assets/)([\w.-]+\.js)["'])re");
  for (const EmbeddedAsset& asset : tables.assets) {
    if (!asset.key.ends_with(".js")) continue;
    const std::string text = *decompress(asset);
    for (std::sregex_iterator it(text.begin(), text.end(), chunk_reference), end; it != end; ++it) {
      // Both spellings lead to the same key, as the second group holds the bare name:
      // "./users-1.js" and "assets/users-1.js" both become "/assets/users-1.js".
      const std::string chunk = "/assets/" + std::string((*it)[2]);
      EXPECT_NE(find_asset(tables, chunk), nullptr) << asset.key << " loads " << chunk;
    }
  }
}
