// The server records of the dashboard as the strict reader takes them: which
// keys may be missing or null, what a count accepts, and the lenient storage
// figure of the statistics.

#include <gtest/gtest.h>

#include "api/admin_devices.hpp"
#include "api/admin_statistics.hpp"
#include "api/admin_sysinfo.hpp"

namespace tarvane::api {
namespace {

// Gives the error message when the body cannot be read as T and an empty string when it can, so a
// test compares with "" to tell the two apart.
template <class T>
std::string failure_of(std::string_view body) {
  auto read = strict::read<T>(body);
  return read ? "" : read.error().message;
}

// An absent number stays unset, which keeps it distinct from a real zero, while an absent flag
// reads as false and an absent text as empty.
TEST(DashboardRecords, SystemInformationKeepsAbsentCountsAbsent) {
  auto empty = strict::read<SysInfo>("{}");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->users_count || empty->total_storage || empty->license_maxusers);
  EXPECT_FALSE(empty->is_pro || empty->with_license);
  EXPECT_EQ(empty->license_to, "");

  // 18446744073709551615 is 2^64 - 1, the largest 64-bit count, and must come through exactly; a
  // detour through a double would round it. A null count is the same as a missing one, and an
  // unknown key is skipped together with its nested value.
  auto some = strict::read<SysInfo>(
      R"({"users_count": 12, "active_users_count": null, "total_storage": 18446744073709551615,
          "license_to": "Acme", "unknown": [1, {"x": null}]})");
  ASSERT_TRUE(some);
  EXPECT_EQ(some->users_count, 12u);
  EXPECT_FALSE(some->active_users_count);
  EXPECT_EQ(some->total_storage, 18446744073709551615u);
  EXPECT_EQ(some->license_to, "Acme");

  // A count takes only a plain non-negative integer: 12.0 is refused although its value is whole,
  // and so are quoted digits and booleans. null is refused for the flags and the text, unlike for
  // the counts above. A repeated key, text after the closing brace and an empty body fail too.
  for (const char* body : {R"({"total_storage": 1.5e9})", R"({"total_storage": 12.0})", R"({"total_storage": -1})",
                           R"({"users_count": "12"})", R"({"users_count": true})", R"({"is_pro": null})",
                           R"({"is_pro": 1})", R"({"with_license": null})", R"({"license_to": null})",
                           R"({"users_count": 1, "users_count": 2})", R"({} x)", ""}) {
    EXPECT_NE(failure_of<SysInfo>(body), "") << body;
  }
  EXPECT_EQ(failure_of<SysInfo>(R"({"users_count": 1, "users_count": 2})"), "duplicate field `users_count`");
}

// One figure as raw JSON, put into a row as it stands, with the value it reads as or nothing when
// the row must be refused.
struct StorageCase {
  std::string json;
  std::optional<std::uint64_t> value;
  // Compared only for refused figures; left empty, as for true and [1], any message will do.
  std::string message = "";
};

TEST(DashboardRecords, TheStorageFigureTakesThreeShapes) {
  // Numbers are rounded to the nearest whole with halves going up, so 12.4 gives 12 and 2.5 gives
  // 3, and those above 2^64 - 1, such as 1e20, are capped there. Text is stricter: blanks around
  // it are trimmed, U+00A0 and U+2003 included, and a leading plus is allowed, but a fraction, an
  // inner blank or a value over the limit is refused instead of rounded or capped.
  const std::vector<StorageCase> cases = {
      {"1073741824", 1073741824u},
      {"12.5", 13u},
      {"12.4", 12u},
      {"0.5", 1u},
      {"2.5", 3u},
      {"123456789.0", 123456789u},
      {"1e3", 1000u},
      {"-0.0", 0u},
      {"1e20", 18446744073709551615u},
      {"18446744073709551616", 18446744073709551615u},
      {R"(" 42 ")", 42u},
      {R"("+7")", 7u},
      {R"("\u00a042\u2003")", 42u},
      {"-1", std::nullopt, "érvénytelen tárhelyérték: -1"},
      {"-5", std::nullopt, "érvénytelen tárhelyérték: -5"},
      {"-2.5", std::nullopt, "érvénytelen tárhelyérték: -2.5"},
      {R"("12.5")", std::nullopt, "invalid digit found in string"},
      {R"("-3")", std::nullopt, "invalid digit found in string"},
      {R"("+")", std::nullopt, "invalid digit found in string"},
      {R"("1 000")", std::nullopt, "invalid digit found in string"},
      {R"("1,000")", std::nullopt, "invalid digit found in string"},
      {R"("")", std::nullopt, "cannot parse integer from empty string"},
      {R"("  ")", std::nullopt, "cannot parse integer from empty string"},
      {R"("18446744073709551616")", std::nullopt, "number too large to fit in target type"},
      {"null", std::nullopt, "null matches no form of a storage figure (a whole number, a number or a text of digits)"},
      {"true", std::nullopt},
      {"[1]", std::nullopt},
  };
  for (const StorageCase& c : cases) {
    auto row = strict::read<StorageRow>(R"({"datetime": "d", "total_storage": )" + c.json + "}");
    // A case that goes the wrong way ends the whole test, since the value or the error read next
    // would not exist. A merely different value or message is noted and the loop goes on.
    if (c.value) {
      ASSERT_TRUE(row) << c.json << ": " << row.error().message;
      EXPECT_EQ(row->total_storage, *c.value) << c.json;
    } else {
      ASSERT_FALSE(row) << c.json;
      if (!c.message.empty()) {
        EXPECT_EQ(row.error().message, c.message) << c.json;
      }
    }
  }
}

TEST(DashboardRecords, SeriesRowsHaveTheirOwnMissingValues) {
  // Storage and active users need their date; the others default it.
  EXPECT_EQ(failure_of<std::vector<StorageRow>>(R"([{"total_storage": 1}])"), "missing field `datetime`");
  // A missing storage figure is an error, while a missing count of active users below reads as 0.
  EXPECT_EQ(failure_of<std::vector<StorageRow>>(R"([{"datetime": "d"}])"), "missing field `total_storage`");
  EXPECT_EQ(failure_of<std::vector<ActiveUsersRow>>(R"([{"count": 3}])"), "missing field `datetime`");
  EXPECT_EQ(strict::read<std::vector<ActiveUsersRow>>(R"([{"datetime": "d"}])")->front().count, 0u);
  // The default covers only a missing count. A null is refused although leaving the key out gives
  // 0, and 3.0 is refused although a storage figure takes 123456789.0.
  for (const char* count : {"3.0", R"("3")", "null", "-1", "true"}) {
    EXPECT_NE(failure_of<std::vector<ActiveUsersRow>>(std::string(R"([{"datetime": "d", "count": )") + count + "}]"),
              "")
        << count;
  }
  auto ops = strict::read<std::vector<FileOpsRow>>(R"([{"added": 2, "visited": 5}])");
  ASSERT_TRUE(ops);
  EXPECT_EQ(ops->front().datetime, "");
  // Only added 2 and visited 5 are given, so a sum of 7 means that the two absent counts add
  // nothing.
  EXPECT_EQ(ops->front().added + ops->front().visited + ops->front().deleted + ops->front().modified, 7u);
  // The key extra comes twice and the row is still accepted: a repeat is refused for a key the row
  // knows, as web-file-upload shows below, not for an unknown one.
  auto traffic = strict::read<std::vector<TrafficRow>>(
      R"([{"datetime": "2024-05-01T00:00:00+08:00", "web-file-upload": 5, "extra": 1, "extra": 2}])");
  ASSERT_TRUE(traffic);
  EXPECT_EQ(traffic->front().datetime, "2024-05-01T00:00:00+08:00");
  EXPECT_EQ(traffic->front().web_upload, 5u);
  EXPECT_EQ(traffic->front().link_download, 0u);
  EXPECT_EQ(failure_of<std::vector<TrafficRow>>(R"([{"web-file-upload": 1, "web-file-upload": 1}])"),
            "duplicate field `web-file-upload`");
  // A single object does not stand in for a list of one row, whereas an empty list is fine, with
  // blanks around it too.
  EXPECT_NE(failure_of<std::vector<TrafficRow>>(R"({"datetime": "d"})"), "");
  EXPECT_EQ(strict::read<std::vector<TrafficRow>>(" [] ")->size(), 0u);
}

TEST(DashboardRecords, DevicesReadEveryKeyAsOptional) {
  auto empty = strict::read<DeviceEnvelope>("{}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->devices.empty());
  EXPECT_FALSE(empty->page_info);
  // page_info takes null as absent, but the device list does not: it may be left out and then
  // reads as empty.
  EXPECT_FALSE(strict::read<DeviceEnvelope>(R"({"page_info": null})")->page_info);
  EXPECT_NE(failure_of<DeviceEnvelope>(R"({"devices": null})"), "");

  auto bare = strict::read<DeviceEnvelope>(R"({"devices": [{}], "page_info": {"has_next_page": true}})");
  ASSERT_TRUE(bare);
  const Device& device = bare->devices.front();
  // Joining the six texts checks them at once, since the result is empty only if each of them is.
  EXPECT_EQ(device.device_name + device.platform + device.client_version + device.user + device.user_name +
                device.last_login_ip,
            "");
  EXPECT_FALSE(device.last_accessed);
  EXPECT_FALSE(device.is_desktop_client);
  // A page_info that gives no current_page counts as page 1, not 0.
  EXPECT_EQ(bare->page_info, (PageInfo{.has_next_page = true, .current_page = 1}));

  auto full = strict::read<DeviceEnvelope>(
      R"({"devices": [{"last_accessed": "yesterday, 10:00", "last_login_ip": null, "user_name": "Ann"}]})");
  ASSERT_TRUE(full);
  // The time of last access is kept as text and never parsed here, so a phrase comes through
  // unchanged. A null address turns into empty text, the same as a missing one.
  EXPECT_EQ(full->devices.front().last_accessed, "yesterday, 10:00");
  EXPECT_EQ(full->devices.front().last_login_ip, "");

  // One bad device fails the whole envelope; it is not dropped from the list.
  for (const char* device : {R"({"user_name": null})", R"({"is_desktop_client": 1})", R"({"platform": 3})",
                             R"({"last_login_ip": 7})", R"("device")", R"({"user": "a", "user": "b"})"}) {
    EXPECT_NE(failure_of<DeviceEnvelope>(std::string(R"({"devices": [)") + device + "]}"), "") << device;
  }
}

}  // namespace
}  // namespace tarvane::api
