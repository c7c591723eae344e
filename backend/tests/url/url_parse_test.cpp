#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/url.hpp"

namespace tarvane {
namespace {

struct HrefCase {
  std::string_view input;
  std::string_view href;
};

struct ErrorCase {
  std::string_view input;
  std::string_view message;
};

std::string describe(const std::expected<Url, UrlParseError>& result) {
  return result ? result->href() : "error: " + std::string(result.error().message());
}

// Every canonical text must read back as itself, or a stored address would
// change on its next use.
void expect_hrefs(const std::vector<HrefCase>& cases) {
  for (const auto& [input, href] : cases) {
    EXPECT_EQ(describe(parse_url(input)), href) << "input: " << input;
    EXPECT_EQ(describe(parse_url(href)), href) << "read back: " << href;
  }
}

TEST(UrlParse, CleansInputAndCanonicalisesSchemeHostAndPort) {
  expect_hrefs({
      {"HTTPS://Example.COM", "https://example.com/"},
      {"  \t https://example.com/ \n", "https://example.com/"},
      {"\x01\x1F https://example.com/\x7F", "https://example.com/%7F"},
      {"https://exa\tmp\nle.c\rom/a\tb", "https://example.com/ab"},
      {"https://example.com:443/", "https://example.com/"},
      {"https://example.com:00443/", "https://example.com/"},
      {"https://example.com:/", "https://example.com/"},
      {"https://example.com:80/", "https://example.com:80/"},
      {"https://example.com:8443", "https://example.com:8443/"},
      {"http://example.com:80/", "http://example.com/"},
      {"HTTP://Example.com/", "http://example.com/"},
      {"https:example.com/", "https://example.com/"},
      {"https:///\\example.com/", "https://example.com/"},
      {"https:\\\\example.com\\a\\b", "https://example.com/a/b"},
      {"https://example.com?q", "https://example.com/?q"},
      {"https://example.com#", "https://example.com/#"},
  });
}

TEST(UrlParse, ReadsEveryIpv4NumberForm) {
  expect_hrefs({
      {"https://0x7f.1/", "https://127.0.0.1/"},
      {"https://127.1/", "https://127.0.0.1/"},
      {"https://0177.0.0.1/", "https://127.0.0.1/"},
      {"https://2130706433/", "https://127.0.0.1/"},
      {"https://0xffffffff/", "https://255.255.255.255/"},
      {"https://192.168.0.1./", "https://192.168.0.1/"},
      {"https://0x/", "https://0.0.0.0/"},
      {"https://%30x7f.1/", "https://127.0.0.1/"},
      {"https://1.2.3.4.example/", "https://1.2.3.4.example/"},
  });
}

TEST(UrlParse, CompressesTheFirstLongestZeroRunOfIpv6) {
  expect_hrefs({
      {"https://[0:0:0:0:0:0:0:1]/", "https://[::1]/"},
      {"https://[2001:DB8:0:0:1:0:0:1]/", "https://[2001:db8::1:0:0:1]/"},
      {"https://[1:0:0:2:0:0:0:3]/", "https://[1:0:0:2::3]/"},
      {"https://[1:0:2:3:4:5:6:7]/", "https://[1:0:2:3:4:5:6:7]/"},
      {"https://[::]/", "https://[::]/"},
      {"https://[1::]:8443/", "https://[1::]:8443/"},
      {"https://[::ffff:192.168.0.1]/", "https://[::ffff:c0a8:1]/"},
  });
}

TEST(UrlParse, MapsInternationalAndEncodedDomainsToAscii) {
  expect_hrefs({
      {"https://faß.example/", "https://xn--fa-hia.example/"},
      {"https://Bücher.example/", "https://xn--bcher-kva.example/"},
      {"https://%E2%98%83.example/", "https://xn--n3h.example/"},
      {"https://\xEF\xBD\x85\xEF\xBD\x98.com/", "https://ex.com/"},
      {"https://XN--FA-HIA.example/", "https://xn--fa-hia.example/"},
      {"https://ab--\xC3\xA7.-\xC3\xA7.example/", "https://xn--ab---3oa.xn----6fa.example/"},
      {"https://exa%6Dple.com/", "https://example.com/"},
  });

  // Each of these signs maps to six letters, so the ASCII name is far
  // longer than the typed one.
  std::string widening;
  for (int i = 0; i < 30; ++i) widening += "\xE3\x8C\x96";
  EXPECT_EQ(
      describe(parse_url("https://" + widening + "/")),
      "https://xn--nckaaaaaaaaaaaaaaaaaaaaaaaaaaaaa22fbbbbbbbbbbbbbbbbbbbbbbbbbbbbb08lcacccccccccccccccccccccccccccc"
      "83fddddddddddddddddddddddddddddd7jeeeeeeeeeeeeeeeeeeeeeeeeeeeee53sfaffffffffffffffffffffffffffff/");
}

TEST(UrlParse, ResolvesDotSegmentsAndEncodesPathQueryAndFragment) {
  expect_hrefs({
      {"https://example.com/a/./b/../c", "https://example.com/a/c"},
      {"https://example.com/a/%2e/b/%2E%2e/c", "https://example.com/a/c"},
      {"https://example.com/a/.%2E/b", "https://example.com/b"},
      {"https://example.com/a/b/..", "https://example.com/a/"},
      {"https://example.com/../..", "https://example.com/"},
      {"https://example.com/a b<c>\"d`{e}^?x y'z<#f g`<",
       "https://example.com/a%20b%3Cc%3E%22d%60%7Be%7D%5E?x%20y%27z%3C#f%20g%60%3C"},
      {"https://example.com/\xC3\xA9?\xC3\xA9#\xC3\xA9", "https://example.com/%C3%A9?%C3%A9#%C3%A9"},
      {"https://example.com/%zz/%41", "https://example.com/%zz/%41"},
  });
}

TEST(UrlParse, PercentEncodesCredentials) {
  expect_hrefs({
      {"https://user:pa ss@example.com/", "https://user:pa%20ss@example.com/"},
      {"https://us@er:x:y@example.com/", "https://us%40er:x%3Ay@example.com/"},
      {"https://:pw@example.com/", "https://:pw@example.com/"},
      {"https://@example.com/", "https://example.com/"},
  });
}

TEST(UrlParse, KeepsNonSpecialAndFileUrlsInTheirOwnShape) {
  expect_hrefs({
      {"mailto:Someone@Example.com", "mailto:Someone@Example.com"},
      {"web+demo://Host:99/p?q'", "web+demo://Host:99/p?q'"},
      {"foo://", "foo://"},
      {"web+demo:/.//not-a-host/", "web+demo:/.//not-a-host/"},
      {"sc: a b ?q", "sc: a b%20?q"},
      {"file:///C:/a/../../b", "file:///C:/b"},
      {"file://localhost/etc", "file:///etc"},
      {"file:c|/x", "file:///c:/x"},
  });
}

TEST(UrlParse, FailsWithTheMessageOfTheBrokenRule) {
  const std::vector<ErrorCase> cases{
      {"https://", "empty host"},
      {"https://user@/", "empty host"},
      {"https://:443/", "empty host"},
      {"https://::1:5001/webapi/", "empty host"},
      {"https://example.com:65536/", "invalid port number"},
      {"https://example.com:5000:5001/webapi/", "invalid port number"},
      {"https://example.com:8a/", "invalid port number"},
      {"https://192.168.0.257/", "invalid IPv4 address"},
      {"https://1.2.3.4.5/", "invalid IPv4 address"},
      {"https://4294967296/", "invalid IPv4 address"},
      {"https://99999999999999999999999/", "invalid IPv4 address"},
      {"https://09.1/", "invalid IPv4 address"},
      {"https://example.0x/", "invalid IPv4 address"},
      {"https://[::1/", "invalid IPv6 address"},
      {"https://[1:2:3:4:5:6:7:8:9]/", "invalid IPv6 address"},
      {"https://[::1::2]/", "invalid IPv6 address"},
      {"https://[1:2:3:4:5:6:7:1.2.3.4]/", "invalid IPv6 address"},
      {"https://[::1.2.3]/", "invalid IPv6 address"},
      {"https://[::01.2.3.4]/", "invalid IPv6 address"},
      {"https://[1:]/", "invalid IPv6 address"},
      {"https://exa mple.com/", "invalid domain character"},
      {"https://exa%20mple.com/", "invalid domain character"},
      {"https://a<b/", "invalid domain character"},
      {"https://a%25b/", "invalid domain character"},
      {"https://exa\xEF\xBC\x83mple.com/", "invalid domain character"},
      {"foo://a b/", "invalid domain character"},
      {"https://a\xE2\x80\x8D"
       "b.example/",
       "invalid international domain name"},
      {"https://%FF.example/", "invalid international domain name"},
      {"https://%C2%AD/", "invalid international domain name"},
      {"example.com/path", "relative URL without a base"},
      {"//example.com/", "relative URL without a base"},
      {"", "relative URL without a base"},
  };
  for (const auto& [input, message] : cases) {
    EXPECT_EQ(describe(parse_url(input)), "error: " + std::string(message)) << "input: " << input;
  }
}

TEST(UrlParse, ExposesTheComponents) {
  const auto url = parse_url("https://u:p@Example.com:8443/a/b?q#f");
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->scheme, "https");
  EXPECT_EQ(url->username, "u");
  EXPECT_EQ(url->password, "p");
  EXPECT_TRUE(url->has_credentials());
  EXPECT_EQ(url->host, (UrlHost{HostKind::domain, "example.com"}));
  EXPECT_EQ(url->port, 8443);
  EXPECT_EQ(url->path, (std::variant<PathSegments, OpaquePath>{PathSegments{"a", "b"}}));
  EXPECT_EQ(url->path_text(), "/a/b");
  EXPECT_EQ(url->query, "q");
  EXPECT_EQ(url->fragment, "f");
  EXPECT_EQ(url->origin(), "https://example.com:8443");

  const auto mail = parse_url("mailto:x@y");
  ASSERT_TRUE(mail.has_value());
  EXPECT_FALSE(mail->host.has_value());
  EXPECT_TRUE(mail->has_opaque_path());
  EXPECT_EQ(mail->path_text(), "x@y");
  EXPECT_EQ(mail->origin(), "null");
}

TEST(UrlParse, TellsHostKindsApart) {
  const std::vector<std::pair<std::string_view, HostKind>> cases{
      {"https://example.com/", HostKind::domain},
      {"https://127.1/", HostKind::ipv4},
      {"https://[::1]/", HostKind::ipv6},
      {"foo://Host/", HostKind::opaque},
      {"foo:///x", HostKind::empty},
      {"file:///x", HostKind::empty},
  };
  for (const auto& [input, kind] : cases) {
    const auto url = parse_url(input);
    ASSERT_TRUE(url.has_value()) << input;
    ASSERT_TRUE(url->host.has_value()) << input;
    EXPECT_EQ(url->host->kind, kind) << input;
  }
}

TEST(UrlParse, ResolvesAgainstABase) {
  const auto base = parse_url("https://example.com/api/v2/?x#y");
  ASSERT_TRUE(base.has_value());
  const std::vector<HrefCase> cases{
      {"users/", "https://example.com/api/v2/users/"},
      {"../x?y", "https://example.com/api/x?y"},
      {"/root", "https://example.com/root"},
      {"\\root", "https://example.com/root"},
      {"//other.example/p", "https://other.example/p"},
      {"?q", "https://example.com/api/v2/?q"},
      {"#f", "https://example.com/api/v2/?x#f"},
      {"", "https://example.com/api/v2/?x"},
      {"https:rel", "https://example.com/api/v2/rel"},
      {"http://else/", "http://else/"},
  };
  for (const auto& [input, href] : cases) {
    EXPECT_EQ(describe(parse_url(input, *base)), href) << "input: " << input;
  }

  const auto opaque = parse_url("mailto:x@y");
  ASSERT_TRUE(opaque.has_value());
  EXPECT_EQ(describe(parse_url("z", *opaque)), "error: relative URL with a cannot-be-a-base base");
  EXPECT_EQ(describe(parse_url("#z", *opaque)), "mailto:x@y#z");
}

}  // namespace
}  // namespace tarvane
