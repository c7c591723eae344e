/*
 * Turns a parsed JSON value into a ReleaseManifest, or fails with an error that names the first
 * required member missing or not text. Of the required texts only the version is parsed further;
 * the url and the signature are taken as they stand.
 */
#include "updater/manifest.hpp"

namespace tarvane::updater {
namespace {

AppError unreadable(std::string text) { return AppError::internal("a kiadási leírás hibás: " + std::move(text)); }

Result<std::string> required_text(const Json& raw, const char* key) {
  auto found = raw.find(key);
  if (found == raw.end() || !found->is_string()) return fail(unreadable(std::string("hiányzó szöveg: ") + key));
  return found->get<std::string>();
}

// A member of another type, null included, counts as absent and does not fail the manifest.
std::optional<std::string> optional_text(const Json& raw, const char* key) {
  auto found = raw.find(key);
  if (found == raw.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

Result<ReleaseManifest> ReleaseManifest::from_json(Json raw) {
  if (!raw.is_object()) return fail(unreadable("nem JSON objektum"));
  auto version_text = required_text(raw, "version");
  auto url = required_text(raw, "url");
  auto signature = required_text(raw, "signature");
  if (!version_text) return fail(version_text);
  if (!url) return fail(url);
  if (!signature) return fail(signature);
  auto version = Version::parse(*version_text);
  if (!version) return fail(unreadable("a verzió nem szemantikus verzió: " + *version_text));
  ReleaseManifest manifest{
      .version = std::move(*version),
      .version_text = std::move(*version_text),
      .notes = optional_text(raw, "notes"),
      .pub_date = optional_text(raw, "pub_date"),
      .url = std::move(*url),
      .signature = std::move(*signature),
      .raw = {},
  };
  // Moved last, since the optional texts above are still read from it. The strings taken out are
  // copies, so the move leaves them whole.
  manifest.raw = std::move(raw);
  return manifest;
}

}  // namespace tarvane::updater
