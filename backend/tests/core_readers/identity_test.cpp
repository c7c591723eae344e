/*
 * Checks how typed-in names become identities and permissions: the validators trim the ends, then
 * return the text or an error kind, while a permission text is taken exactly as given.
 */
#include "core/identity.hpp"

#include <gtest/gtest.h>

#include "core/share_permission.hpp"

namespace tarvane {
namespace {

TEST(ValidateEmail, AcceptsOneAtBetweenTwoParts) {
  EXPECT_EQ(validate_email("  a@b \n"), "a@b");
  // Trimming stops at the ends: the inner space and the non-ASCII letter stay.
  EXPECT_EQ(validate_email("First Last@Ex\xC3\xA1mple"), "First Last@Ex\xC3\xA1mple");
  for (const char* refused : {"", "   ", "ab", "@b", "a@", "a@b@c", "a@@b"}) {
    auto result = validate_email(refused);
    ASSERT_FALSE(result.has_value()) << refused;
    EXPECT_EQ(result.error().kind(), ErrorCode::invalidEmail);
  }
}

TEST(ValidateOwner, AcceptsGroupOwnersAndEmails) {
  EXPECT_EQ(validate_owner(" 12@seafile_group "), "12@seafile_group");
  // As an email this would fail for its empty first part, so the group suffix has to be accepted
  // in its own right.
  EXPECT_EQ(validate_owner("@seafile_group"), "@seafile_group");
  // In capitals it is no group, but still one address.
  EXPECT_EQ(validate_owner("12@SEAFILE_GROUP"), "12@SEAFILE_GROUP");
  // The suffix counts at the end alone; here the text falls back to the email rule and has two
  // `@`.
  EXPECT_EQ(validate_owner("x@seafile_group@y").error().kind(), ErrorCode::invalidEmail);
  EXPECT_EQ(validate_owner("nobody").error().kind(), ErrorCode::invalidEmail);
}

TEST(RequireIdentifier, BlankIsEmptyUsername) {
  EXPECT_EQ(require_identifier("\xC2\xA0 id "), "id");
  EXPECT_EQ(require_identifier(" \t").error().kind(), ErrorCode::emptyUsername);
}

TEST(SharePermission, KnownTextsOnlyWhenExact) {
  EXPECT_EQ(SharePermission::from_text("r").rank(), 0);
  EXPECT_EQ(SharePermission::from_text("rw").rank(), 1);
  EXPECT_EQ(SharePermission::from_text("admin").kind(), SharePermission::Kind::admin);
  for (const char* custom : {"Admin", " rw", "R", "", "cloud-edit"}) {
    const auto permission = SharePermission::from_text(custom);
    EXPECT_EQ(permission.kind(), SharePermission::Kind::custom) << custom;
    // An unknown text is kept unchanged, without a rank.
    EXPECT_EQ(permission.text(), custom);
    EXPECT_EQ(permission.rank(), std::nullopt);
  }
}

}  // namespace
}  // namespace tarvane
