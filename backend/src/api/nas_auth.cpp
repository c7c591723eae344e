/*
 * Signs in to DSM and finds out which CGI path serves File Station. Both requests go through a
 * client built for the base URL and have their replies read as DSM envelopes, but they treat
 * failure differently: the sign-in reports each one as an error, while the discovery falls back to
 * a default path. A discovered path is returned only after is_usable_cgi_path has accepted where
 * it resolves to.
 */
#include "api/nas_auth.hpp"

#include <map>

#include "api/nas_client.hpp"
#include "core/encoding.hpp"

namespace tarvane::api {
namespace {

constexpr std::string_view default_cgi_path = "entry.cgi";

struct SidWire {
  std::string sid;
  static const strict::Record<SidWire>& record() {
    static const strict::Record<SidWire> r{"SidWire", {strict::field("sid", &SidWire::sid)}};
    return r;
  }
};

struct ApiInfoEntry {
  std::string path;
  static const strict::Record<ApiInfoEntry>& record() {
    static const strict::Record<ApiInfoEntry> r{"ApiInfoEntry", {strict::field("path", &ApiInfoEntry::path)}};
    return r;
  }
};

// The discovery data: DSM API names to their entries; every entry must read.
struct ApiInfoMap {
  std::map<std::string, ApiInfoEntry> entries;
};

}  // namespace
}  // namespace tarvane::api

namespace tarvane::strict {

// The keys are API names rather than fixed fields, so a Record cannot describe them and the reader
// is specialised here. It has to stand before parse_nas_envelope is used with ApiInfoMap below.
template <>
struct ValueReader<api::ApiInfoMap> {
  static Outcome<api::ApiInfoMap> read(const Value& value, const Document& doc) {
    if (value.kind != Value::Kind::object) return std::unexpected(doc.invalid_type(value, "a map"));
    api::ApiInfoMap map;
    for (const Member& member : value.members) {
      auto entry = ValueReader<api::ApiInfoEntry>::read(member.value, doc);
      if (!entry) return std::unexpected(std::move(entry.error()));
      // When a key appears twice, the later entry wins.
      map.entries.insert_or_assign(member.key, std::move(*entry));
    }
    return map;
  }
};

}  // namespace tarvane::strict

namespace tarvane::api {

// A missing verification code is a successful outcome, NasNeedsOtp, not an error, so the caller
// can ask for the code and call again with it.
Result<NasLoginOutcome> nas_login(const Url& base_url, const std::string& account, const std::string& password,
                                  const std::optional<std::string>& otp_code) {
  auto client = build_nas_api_client(base_url);
  if (!client) return fail(client);
  Form form{{"api", "SYNO.API.Auth"}, {"version", "3"},           {"method", "login"}, {"account", account},
            {"passwd", password},     {"session", "FileStation"}, {"format", "sid"}};
  if (otp_code) {
    // A blank code counts as none and the field is left out.
    if (const std::string_view code = trim_white_space(*otp_code); !code.empty()) form.emplace_back("otp_code", code);
  }
  auto url = resolve_nas_url(base_url, "auth.cgi");
  if (!url) return fail(url);
  // The password travels in the POST body, which keeps it out of the URL.
  auto reply = (*client)->transfer(HttpRequest{.method = "POST",
                                               .url = url->href(),
                                               .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                                               .body = encode_form(form)});
  if (!reply) return fail(map_nas_transport_error(reply.error()));
  const std::string text = nas_reply_text(*reply);
  auto envelope = read_nas_envelope<SidWire>(text);
  if (!envelope) return fail(envelope);
  if (envelope->success) {
    if (!envelope->data) return fail(missing_nas_data(text));
    return NasSid{std::move(envelope->data->sid)};
  }
  if (!envelope->error) return fail(missing_nas_data(text));
  // Sign-in codes have meanings of their own and must be matched before the File Station map: 403
  // asks for a code here and 404 rejects one, while that map reads both as a denied permission.
  switch (envelope->error->code) {
    case 400: return fail(ErrorCode::invalidCredentials);
    case 401: return fail(ErrorCode::nasAccountDisabled);
    case 402: return fail(ErrorCode::nasPermissionDenied);
    case 403: return NasNeedsOtp{};
    case 404: return fail(ErrorCode::invalidOtp);
    default: return fail(map_filestation_error_code(envelope->error->cause()));
  }
}

bool is_usable_cgi_path(const Url& base_url, std::string_view path) {
  auto resolved = parse_url(path, base_url);
  if (!resolved || resolved->has_credentials() || resolved->origin() != base_url.origin()) return false;
  const std::string below = base_url.path_text();
  const std::string target = resolved->path_text();
  // The base path must end in "/", or "/webapi" would also admit "/webapi2/x.cgi". Under
  // "/webapi/", "entry.cgi" passes, "../x.cgi" resolves to "/x.cgi" and fails, and an empty path
  // resolves to the base itself and fails the length test.
  return below.ends_with('/') && target.size() > below.size() && target.starts_with(below);
}

std::string nas_query_api_info(const Url& base_url) {
  auto client = build_nas_api_client(base_url);
  if (!client) return std::string(default_cgi_path);
  auto url = resolve_nas_url(base_url, "query.cgi");
  if (!url) return std::string(default_cgi_path);
  url->query =
      build_filestation_query("SYNO.API.Info", 1, "query", {{"query", encode_path_segment("SYNO.FileStation.List")}});
  auto reply = (*client)->transfer(HttpRequest{.method = "GET", .url = url->href()});
  if (!reply) return std::string(default_cgi_path);
  auto data = parse_nas_envelope<ApiInfoMap>(nas_reply_text(*reply));
  // The first test catches an unreadable or failed envelope, the second a success that carries no
  // data.
  if (!data || !*data) return std::string(default_cgi_path);
  const auto found = (*data)->entries.find("SYNO.FileStation.List");
  if (found == (*data)->entries.end() || !is_usable_cgi_path(base_url, found->second.path)) {
    return std::string(default_cgi_path);
  }
  // The path goes back as DSM wrote it, not resolved, because filestation_url resolves it against
  // the base for each request.
  return found->second.path;
}

}  // namespace tarvane::api
