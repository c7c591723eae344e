// The pure rules: the address, the root path, the path conversions, the
// parameter encodings, the code maps, the envelope and redaction.

#include <gtest/gtest.h>

#include "api/nas_auth.hpp"
#include "api/nas_client.hpp"
#include "api/nas_files.hpp"
#include "api/partial_file.hpp"
#include "commands/nas_rules.hpp"

namespace tarvane {
namespace {

// Checks pure functions with tables of input and expected text; no server or session is involved.
// A result is flattened into one string, either the value itself or the error code and its detail
// joined by a colon, so a single expected column covers success and failure alike. Tests that
// can't be put this way, such as those on parser messages or yes-or-no rules, compare the parts
// directly.
std::string outcome(const Result<std::string>& result) {
  if (result) return *result;
  // A missing detail shows as "-", while an empty one shows as nothing after the colon, so
  // "emptyAddress:-" and "nasInvalidPath:" are different outcomes.
  return std::string(result.error().code()) + ":" + result.error().detail().value_or("-");
}

TEST(NasRules, Address) {
  const struct {
    std::string host;
    std::uint16_t port;
    std::string expected;
  } cases[] = {
      {"  nas.tail ", 5001, "https://nas.tail:5001/webapi/"},
      {"NAS.Tail", 443, "https://nas.tail/webapi/"},
      {"[fd7a::1]", 5001, "https://[fd7a::1]:5001/webapi/"},
      {"100.64.0.1", 0, "https://100.64.0.1:0/webapi/"},
      {" \t ", 5001, "emptyAddress:-"},
      {"https://nas", 5001, "invalidUrl:https://nas"},
      {"https://u@nas", 5001, "invalidUrl:https://u@nas"},
      {"u@nas", 5001, "addressContainsCredentials:-"},
      {"nas/x", 5001, "invalidUrl:nas/x"},
      {"nas?x", 5001, "invalidUrl:nas?x"},
      {"nas#x", 5001, "invalidUrl:nas#x"},
      {"nas\\x", 5001, "invalidUrl:nas\\x"},
      {"fd7a::1", 5001, "invalidUrl:fd7a::1 (invalid port number)"},
  };
  for (const auto& c : cases) {
    auto url = nas_base_url(c.host, c.port);
    EXPECT_EQ(outcome(url ? Result<std::string>(url->href()) : fail(url)), c.expected) << c.host;
  }
  // A host with its own port gets a second one and fails with the parser's message.
  auto doubled = nas_base_url("nas:5001", 5001);
  ASSERT_FALSE(doubled);
  EXPECT_EQ(doubled.error().kind(), ErrorCode::invalidUrl);
  // Just the start is compared, so the wording of the parser's message may change without breaking
  // the test.
  EXPECT_TRUE(doubled.error().detail()->starts_with("nas:5001 ("));
}

TEST(NasRules, RootPath) {
  // Trailing slashes go, but doubled slashes elsewhere stay. A first segment of "volume" plus a
  // number is refused: "+1" still reads as a number, while 4294967296, one more than 32 bits can
  // hold, does not and is accepted as an ordinary name. Errors carry the path as it was entered,
  // before trimming.
  const std::pair<std::string, std::string> cases[] = {
      {"/backup/", "/backup"},
      {"  /backup  ", "/backup"},
      {"/", "/"},
      {"///", "/"},
      {"//backup", "//backup"},
      {"/a//b", "/a//b"},
      {"/a/./b", "/a/./b"},
      {"/a/.../b", "/a/.../b"},
      {"/volume", "/volume"},
      {"/volumes", "/volumes"},
      {"/volume-1", "/volume-1"},
      {"/Volume1", "/Volume1"},
      {"/volume4294967296", "/volume4294967296"},
      {"backup", "nasInvalidPath:backup"},
      {"", "nasInvalidPath:"},
      {"/a/../b", "nasInvalidPath:/a/../b"},
      {"/volume1/backup", "nasVolumePathUsed:/volume1/backup"},
      {"//volume1", "nasVolumePathUsed://volume1"},
      {"/volume+1", "nasVolumePathUsed:/volume+1"},
      {"/volumevolume2", "nasVolumePathUsed:/volumevolume2"},
      // Blanks before a trailing slash go with it, and the rules judge what is left.
      {"/photos /", "/photos"},
      {"/photos/ \t/ /", "/photos"},
      {"/ /", "/"},
      {"/photos/.. /", "nasInvalidPath:/photos/.. /"},
      {"/volume1 /", "nasVolumePathUsed:/volume1 /"},
  };
  for (const auto& [path, expected] : cases) {
    const std::string once = outcome(normalize_remote_path(path));
    EXPECT_EQ(once, expected) << path;
    // Normalizing an accepted path again must change nothing. For "/photos/ \t/ /", a single round
    // of trimming would leave more blanks and slashes to remove the next time, so trimming has to
    // repeat until nothing is left to cut.
    if (auto normalized = normalize_remote_path(path)) {
      EXPECT_EQ(outcome(normalize_remote_path(*normalized)), *normalized) << path;
    }
  }
}

TEST(NasRules, RelativeToFullAndBack) {
  // The roots "" and "/" are equivalent, and slashes around the relative path are dropped while
  // those inside it stay. A ".." segment is refused wherever it stands, even in "a/../b", which
  // would still end inside the root; "..." is an ordinary name.
  const struct {
    std::string root, relative, full;
  } resolved[] = {
      {"/backup", "", "/backup"},
      {"/backup/", "a/b/", "/backup/a/b"},
      {"/backup", "/a/b/", "/backup/a/b"},
      {"/backup", "a//b", "/backup/a//b"},
      {"/", "", "/"},
      {"", "photo", "/photo"},
      {"/backup", "...", "/backup/..."},
      {"/backup", "./a", "/backup/./a"},
      {"/backup", "..", "nasPathOutsideRoot:.."},
      {"/backup", "../x", "nasPathOutsideRoot:../x"},
      {"/backup", "a/../b", "nasPathOutsideRoot:a/../b"},
      {"/backup", "x/..", "nasPathOutsideRoot:x/.."},
  };
  for (const auto& c : resolved) EXPECT_EQ(outcome(resolve_nas_path(c.root, c.relative)), c.full) << c.relative;

  // Stripping has no failure result: a path outside the root comes back whole, less its leading
  // slashes.
  const struct {
    std::string root, full, relative;
  } stripped[] = {
      {"/backup", "/backup", ""},
      {"/backup", "/backup/a/b.txt", "a/b.txt"},
      {"/", "/", ""},
      {"", "/photo", "photo"},
      {"/backup/", "/backup/x", "x"},
      // Only at a segment boundary: /backup2 is not inside /backup.
      {"/backup", "/backup2/x", "backup2/x"},
      {"/backup", "//elsewhere/x", "elsewhere/x"},
  };
  for (const auto& c : stripped) EXPECT_EQ(strip_nas_root(c.root, c.full), c.relative) << c.full;

  // Empty and single-dot segments add nothing to a path, so a path made of these alone means the
  // root. ".." is not counted here; resolving the path refuses it with its own error.
  for (std::string root : {"", "/", ".", "./.", "//"}) EXPECT_TRUE(names_nas_root(root)) << root;
  for (std::string other : {"a", "./a", "..", "..."}) EXPECT_FALSE(names_nas_root(other)) << other;
}

TEST(NasRules, ParameterEncodingAndQueryOrder) {
  EXPECT_EQ(api::filestation_string_param("/photos/a b"), "%22%2Fphotos%2Fa%20b%22");
  EXPECT_EQ(api::filestation_string_param("/Fotók/nyár"), "%22%2FFot%C3%B3k%2Fny%C3%A1r%22");
  EXPECT_EQ(api::filestation_string_param(""), "%22%22");
  // Two layers of escaping: JSON first turns the quote, backslash, newline and control byte into
  // backslash sequences, then percent-encoding turns each backslash into %5C.
  EXPECT_EQ(api::filestation_string_param("q\"\\\n\x01"), "%22q%5C%22%5C%5C%5Cn%5Cu0001%22");
  EXPECT_EQ(api::filestation_array_param({"/a", "/b"}), "%5B%22%2Fa%22%2C%22%2Fb%22%5D");
  EXPECT_EQ(api::filestation_array_param({}), "%5B%5D");
  // Values are expected to be encoded already and are joined as they stand, in the order given.
  // Encoding them again would turn %5B into %255B.
  EXPECT_EQ(
      api::build_filestation_query("SYNO.FileStation.Delete", 2, "delete", {{"path", "%5B%5D"}, {"recursive", "true"}}),
      "api=SYNO.FileStation.Delete&version=2&method=delete&path=%5B%5D&recursive=true");
}

TEST(NasRules, TailscaleAddressesAloneSkipCertificateChecks) {
  for (std::string host : {"100.64.0.1", "100.127.255.254", "100.100.1.2"})
    EXPECT_TRUE(api::is_tailscale_host(host)) << host;
  // The first two addresses lie just outside either end of the range. Names and IPv6 addresses are
  // refused too, as are texts that merely resemble an address, with a missing, extra or oversized
  // number.
  for (std::string host : {"100.63.255.255", "100.128.0.1", "192.168.1.10", "nas.tail1234.ts.net", "[fd7a:115c::1]",
                           "100.64.0", "100.64.0.1.5", "100.64.0.256", "1100.64.0.1", ""}) {
    EXPECT_FALSE(api::is_tailscale_host(host)) << host;
  }
}

TEST(NasRules, DsmCodes) {
  // Several codes share one error kind. Codes without a meaning of their own fall back to
  // nasOperationFailed, with the number kept as detail.
  const std::pair<std::uint32_t, std::string> cases[] = {
      {102, "nasApiUnavailable:102"}, {104, "nasApiUnavailable:104"},  {105, "nasPermissionDenied:-"},
      {407, "nasPermissionDenied:-"}, {106, "nasSessionExpired:-"},    {119, "nasSessionExpired:-"},
      {408, "pathNotFound:408"},      {411, "nasReadOnly:-"},          {414, "nasTargetExists:-"},
      {416, "nasNoSpace:-"},          {599, "nasOperationFailed:599"}, {1805, "nasOperationFailed:1805"},
  };
  for (const auto& [code, expected] : cases) EXPECT_EQ(outcome(fail(api::map_filestation_error_code(code))), expected);
}

TEST(NasRules, Envelope) {
  // A first non-blank "<" marks a web page. A failure without an error object keeps the raw text
  // as its detail. The inner list matters when the outer code has no specific meaning: 1200 yields
  // to the inner 414, but an outer 414 stands against an inner 416, and a list of the wrong shape
  // is ignored.
  const std::pair<std::string, std::string> cases[] = {
      {"  \n<html>down</html>", "responseNotJson:-"},
      {R"({"success":true})", "ok"},
      {R"({"success":true,"data":null,"error":null})", "ok"},
      {R"({"success":false})", R"(unknownServerData:{"success":false})"},
      {R"({"success":false,"error":null})", R"(unknownServerData:{"success":false,"error":null})"},
      {R"({"success":false,"error":{"code":119}})", "nasSessionExpired:-"},
      {R"({"success":false,"error":{"code":408}})", "pathNotFound:408"},
      {R"({"success":false,"error":{"code":103}})", "nasApiUnavailable:103"},
      // The cause of an aggregate failure stands in its first inner entry.
      {R"({"success":false,"error":{"code":1200,"errors":[{"code":414,"path":"/a"}]}})", "nasTargetExists:-"},
      {R"({"success":false,"error":{"code":900,"errors":[]}})", "nasOperationFailed:900"},
      {R"({"success":false,"error":{"code":403,"errors":{"types":[]}}})", "nasPermissionDenied:-"},
      {R"({"success":false,"error":{"code":414,"errors":[{"code":416}]}})", "nasTargetExists:-"},
  };
  for (const auto& [text, expected] : cases) {
    auto parsed = api::parse_nas_envelope<api::ApiErrorBody>(text);
    EXPECT_EQ(parsed ? std::string("ok") : outcome(fail(parsed)), expected) << text;
  }
  // Nothing to decode is not a page.
  for (std::string undecodable : {"", R"({"success":false,"error":{"code":-1}})", R"({"success":false,"error":{}})",
                                  R"({"success":true} x)", R"({"success":"yes"})"}) {
    auto parsed = api::parse_nas_envelope<api::ApiErrorBody>(undecodable);
    ASSERT_FALSE(parsed) << undecodable;
    // Empty text, a negative or missing code, trailing characters and a success field that is not
    // a boolean all count as undecodable, which is a different error from receiving a page.
    EXPECT_EQ(parsed.error().kind(), ErrorCode::unexpectedResponse) << undecodable;
  }
}

TEST(NasRules, RedactionCutsEveryQuery) {
  // The bytes E2 80 A6 are the UTF-8 ellipsis that replaces the removed text. Two rules work
  // together: one cuts the query of a recognized URL, and the other cuts any _sid value, whatever
  // its letter case. The second is needed where an apostrophe or an upper-case scheme keeps the
  // first from matching, and there the other parameters stay.
  const std::pair<std::string, std::string> cases[] = {
      {"error for url (https://nas:5001/webapi/entry.cgi?api=x&_sid=SECRET): refused",
       "error for url (https://nas:5001/webapi/entry.cgi?\xE2\x80\xA6): refused"},
      {"see https://nas/a and http://b/c?d=1 \"https://e/?f\"",
       "see https://nas/a and http://b/c?\xE2\x80\xA6 \"https://e/?\xE2\x80\xA6\""},
      {"https://x/?q\xC2\xA0tail", "https://x/?\xE2\x80\xA6\xC2\xA0tail"},
      {"no url here", "no url here"},
      // The session id goes wherever it stands, whatever ends or starts the URL.
      {"https://nas:5001/webapi/it's.cgi?api=x&_sid=SECRET.1%26z",
       "https://nas:5001/webapi/it's.cgi?api=x&_sid=\xE2\x80\xA6"},
      {"HTTPS://NAS:5001/webapi/entry.cgi?api=x&_sid=SECRET tail",
       "HTTPS://NAS:5001/webapi/entry.cgi?api=x&_sid=\xE2\x80\xA6 tail"},
      {"(entry.cgi?_SID=SECRET)", "(entry.cgi?_SID=\xE2\x80\xA6)"},
      {"'_sid=SECRET' and \"_Sid=SECRET\"", "'_sid=\xE2\x80\xA6' and \"_Sid=\xE2\x80\xA6\""},
      {"_sid=", "_sid="},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(api::redact_url_queries(text), expected) << text;
}

TEST(NasRules, ModifiedTimes) {
  EXPECT_EQ(api::nas_modified_text(1), "1970-01-01T00:00:01+00:00");
  // This is the last second of the year 9999. One second more would need a five-digit year and
  // gives no text, just like zero and negative times.
  EXPECT_EQ(api::nas_modified_text(253402300799), "9999-12-31T23:59:59+00:00");
  for (std::int64_t none : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{253402300800}}) {
    EXPECT_EQ(api::nas_modified_text(none), std::nullopt);
  }
}

TEST(NasRules, TemporaryNamesFitAFileName) {
  const std::string id = "0b8e1f4a-3c55-4c1e-9a37-2f0d1b6f7e21";
  EXPECT_EQ(api::partial_file_name("a.txt", id), ".a.txt." + id + ".partial");
  // 300 bytes of two-byte letters: cut between two letters, never inside one.
  std::string long_name;
  for (int i = 0; i < 150; ++i) long_name += "\xC3\xA1";
  const std::string cut = api::partial_file_name(long_name, id);
  // 255 bytes is the usual limit for one file name on Linux file systems.
  EXPECT_LE(cut.size(), 255u);
  EXPECT_GE(cut.size(), 254u);
  // The fixed parts take 46 bytes: two dots, the 36-character id and the 8 of ".partial". That
  // leaves 209 for the name, and since each letter here takes two bytes, 208 are used and the
  // total is 254.
  EXPECT_EQ((cut.size() - 46) % 2, 0u);
}

}  // namespace
}  // namespace tarvane
