#include <gtest/gtest.h>

#include <limits>

#include "commands/profile_rules.hpp"

namespace tarvane {
namespace {

struct AddressCase {
  const char* typed;
  const char* expected;  // the stored text, or the error code
  const char* detail = nullptr;
};

TEST(ServerAddress, CanonicalFormsOfAcceptedAddresses) {
  const AddressCase cases[] = {
      {"files.example.org", "https://files.example.org/"},
      {"  FILES.Example.ORG \t\n", "https://files.example.org/"},
      {"https://files.example.org:443", "https://files.example.org/"},
      {"files.example.org:8443", "https://files.example.org:8443/"},
      {"https://files.example.org/seafile", "https://files.example.org/seafile/"},
      {"https://files.example.org/a/b//", "https://files.example.org/a/b//"},
      {"files.example.org/x?q=1#top", "https://files.example.org/x/?q=1#top"},
      {"files.example.org?q=1", "https://files.example.org/?q=1"},
      {"HTTPS://files.example.org/./a/../b", "https://files.example.org/b/"},
      {"https://files.example.org\\seafile\\", "https://files.example.org/seafile/"},
      {"bücher.example", "https://xn--bcher-kva.example/"},
      {"\u00a0files.example.org\u2003", "https://files.example.org/"},
  };
  for (const AddressCase& c : cases) {
    auto url = normalize_base_url(c.typed);
    ASSERT_TRUE(url) << c.typed << ": " << url.error().message();
    EXPECT_EQ(url->href(), c.expected) << c.typed;
  }
}

TEST(ServerAddress, RefusedAddressesAndTheirDetails) {
  const AddressCase cases[] = {
      {"", "emptyAddress"},
      {" \t\u3000 ", "emptyAddress"},
      {"http://files.example.org", "insecureUrl", "http://files.example.org"},
      // Lower-case http:// is refused before parsing, however broken the rest is.
      {" http://[broken ", "insecureUrl", "http://[broken"},
      {"HTTP://files.example.org", "insecureUrl", "HTTP://files.example.org"},
      {"HTTP://[broken", "invalidUrl", "HTTP://[broken (invalid IPv6 address)"},
      {"ftp://files.example.org", "insecureUrl", "ftp://files.example.org"},
      {"files.example.org:99999", "invalidUrl", "files.example.org:99999 (invalid port number)"},
      // "://" later in the text: no scheme is put in front.
      {"files.example.org/?next=https://other.example", "invalidUrl",
       "files.example.org/?next=https://other.example (relative URL without a base)"},
      {"https://", "invalidUrl", "https:// (empty host)"},
      {"admin@files.example.org", "addressContainsCredentials"},
      {"https://admin:secret@files.example.org", "addressContainsCredentials"},
      {"https://:secret@files.example.org", "addressContainsCredentials"},
  };
  for (const AddressCase& c : cases) {
    auto url = normalize_base_url(c.typed);
    ASSERT_FALSE(url) << c.typed << " gave " << url->href();
    EXPECT_EQ(url.error().code(), c.expected) << c.typed;
    if (c.detail) {
      EXPECT_EQ(url.error().detail(), c.detail) << c.typed;
    } else {
      EXPECT_EQ(url.error().detail(), std::nullopt) << c.typed;
    }
  }
}

ProfileInput input(const char* name, const char* address, const char* user,
                   std::optional<std::uint64_t> capacity = {}) {
  return ProfileInput{name, address, user, capacity};
}

TEST(ProfileInputRules, TrimsNamesAndChecksInOrder) {
  auto valid = validate_profile_input(input("  Main  office ", " files.example.org ", "\tadmin@example.org\n", 0));
  ASSERT_TRUE(valid) << valid.error().message();
  EXPECT_EQ(valid->name, "Main  office");
  EXPECT_EQ(valid->base_url, "https://files.example.org/");
  EXPECT_EQ(valid->username, "admin@example.org");
  EXPECT_EQ(valid->disk_capacity_bytes, std::nullopt);

  const std::pair<ProfileInput, const char*> failures[] = {
      {input(" ", "http://x", " "), "emptyProfileName"},
      {input("Main", "http://x", "\u2028"), "emptyUsername"},
      {input("Main", "http://x", "admin"), "insecureUrl"},
      {input("Main", "files.example.org", "admin", 9223372036854775808ull), "invalidRequestData"},
      {input("Main", "files.example.org", "admin", std::numeric_limits<std::uint64_t>::max()), "invalidRequestData"},
  };
  for (const auto& [given, code] : failures) {
    auto result = validate_profile_input(given);
    ASSERT_FALSE(result) << code;
    EXPECT_EQ(result.error().code(), code);
  }
  EXPECT_EQ(
      validate_profile_input(input("Main", "files.example.org", "admin", 9223372036854775807ull))->disk_capacity_bytes,
      std::numeric_limits<std::int64_t>::max());
}

TEST(ProfileInputRules, ReadsTheInputRecordFromJson) {
  auto full = ProfileInput::from_json(
      Json::parse(R"({"name":"A","baseUrl":"b","username":"c","diskCapacityBytes":18446744073709551615,"x":1})"));
  ASSERT_TRUE(full) << full.error();
  EXPECT_EQ(full->disk_capacity_bytes, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(
      ProfileInput::from_json(Json::parse(R"({"name":"A","baseUrl":"b","username":"c","diskCapacityBytes":null})"))
          ->disk_capacity_bytes,
      std::nullopt);
  const std::pair<const char*, const char*> refused[] = {
      {R"({"baseUrl":"b","username":"c"})", "missing field `name`"},
      {R"({"name":"A","baseUrl":5,"username":"c"})", "invalid type: integer `5`, expected a string"},
      {R"({"name":"A","baseUrl":"b","username":"c","diskCapacityBytes":-1})",
       "invalid value: integer `-1`, expected u64"},
      {R"({"name":"A","baseUrl":"b","username":"c","diskCapacityBytes":1.5})",
       "invalid type: floating point `1.5`, expected u64"},
  };
  for (const auto& [text, reason] : refused) {
    auto read = ProfileInput::from_json(Json::parse(text));
    ASSERT_FALSE(read) << text;
    EXPECT_EQ(read.error(), reason);
  }
}

TEST(ProfileWriteErrors, UniquenessBreachesBecomeDuplicateProfile) {
  EXPECT_EQ(map_profile_unique_error(AppError::database("UNIQUE constraint failed: profiles.name")).code(),
            "duplicateProfile");
  EXPECT_EQ(
      map_profile_unique_error(AppError::database("UNIQUE constraint failed: profiles.base_url, profiles.username"))
          .detail(),
      std::nullopt);
  const AppError other = map_profile_unique_error(AppError::database("disk I/O error"));
  EXPECT_EQ(other.code(), "databaseError");
  EXPECT_EQ(other.detail(), "disk I/O error");
}

}  // namespace
}  // namespace tarvane
