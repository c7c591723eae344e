/*
 * Checks the scripts through which the shell passes channel messages and command replies to the
 * page. PageChannels gets a callback that collects each script instead of running it, and the
 * tests read the collected text back as the page would. They cover numbering under concurrent
 * senders, the closed state, escaping, and the splitting of long replies.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <thread>

#include "shell/page_channels.hpp"

using namespace tarvane;
using namespace tarvane::shell;

namespace {

// The sender threads append under the mutex; the test reads the scripts without it only after all
// of them have been joined.
struct Delivered {
  std::mutex mutex;
  std::vector<std::string> scripts;
};

// The text of a script's one single-quoted string, as the page reads it.
std::string page_string(const std::string& script) {
  std::string text;
  // Undoes one level of escaping, so the result is the JSON text itself. Reading with at() makes
  // an unterminated string throw instead of running past the end.
  for (std::size_t at = script.find('\'') + 1; script.at(at) != '\''; ++at) {
    if (script[at] != '\\') {
      text += script[at];
    } else if (script.at(++at) == 'u') {
      text += script.compare(at, 5, "u2028") == 0 ? "\u2028" : "\u2029";
      // The position is on the u; four more steps reach the last digit, and the loop's own
      // increment leaves the escape.
      at += 4;
    } else {
      text += script[at];
    }
  }
  return text;
}

}  // namespace

TEST(PageChannels, MessagesFromManyThreadsKeepOneIndexOrderPerChannel) {
  Delivered delivered;
  auto page = std::make_shared<PageChannels>([&](std::string script) {
    std::lock_guard lock(delivered.mutex);
    delivered.scripts.push_back(std::move(script));
  });
  constexpr int threads = 8;
  constexpr int per_thread = 250;
  std::vector<std::thread> senders;
  for (int t = 0; t < threads; ++t) {
    senders.emplace_back([&, t] {
      // Even threads send on channel 1 and odd ones on channel 2, so four threads compete for each
      // index sequence and each channel ends with 4 * 250 = 1000 messages.
      for (int k = 0; k < per_thread; ++k) page->send(1 + t % 2, Json{{"t", t}, {"k", k}}.dump());
    });
  }
  for (auto& sender : senders) sender.join();

  // Handed on in index order per channel, each index once.
  const std::regex form(R"(window\.__TARVANE_IPC__\.message\((\d+),(\d+),(.*)\);)");
  std::map<int, int> next;
  std::map<int, int> last_k;  // per thread: its own sends stay in order
  for (const std::string& script : delivered.scripts) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(script, match, form)) << script;
    const int channel = std::stoi(match[1]);
    // The map starts a channel at 0, so a gap, a repeat or a swap in the order of delivery fails
    // at the first script concerned.
    EXPECT_EQ(std::stoi(match[2]), next[channel]++);
    Json message = Json::parse(match[3].str());
    const int t = message["t"];
    EXPECT_EQ(message["k"].get<int>(), last_k.contains(t) ? last_k[t] + 1 : 0);
    last_k[t] = message["k"];
  }
  EXPECT_EQ(next[1] + next[2], threads * per_thread);

  // The reply carries the end mark: how many messages its channels got.
  ASSERT_TRUE(page->reply(4, true, Json(1000), {1, 9}));
  // Channel 1 got 1000 messages and channel 9 none. The page can compare these counts with what it
  // has received to know whether messages are still to come.
  EXPECT_EQ(delivered.scripts.back(), R"(window.__TARVANE_IPC__.reply(4,true,'1000',{"1":1000,"9":0});)");
}

TEST(PageChannels, AClosedPageTakesNothingMore) {
  std::vector<std::string> scripts;
  PageChannels page([&](std::string script) { scripts.push_back(std::move(script)); });
  page.close();
  // After close() both calls report false and the callback is not run, so callers learn that
  // nothing was delivered.
  EXPECT_FALSE(page.send(1, "{}"));
  EXPECT_FALSE(page.reply(1, true, Json(nullptr), {}));
  EXPECT_TRUE(scripts.empty());
}

TEST(PageChannels, RepliesAreScriptSafeJson) {
  const std::string detail = "</script>\u2028\u2029 it's a \\ \"quote\"\n";
  Json error = {{"code", "network"}, {"detail", detail}, {"message", std::string("bad \xff byte")}};
  const std::vector<std::string> scripts = reply_scripts(3, false, error, {{7, 2}});
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0].rfind("window.__TARVANE_IPC__.reply(3,false,'", 0), 0u);
  EXPECT_TRUE(scripts[0].ends_with(R"(',{"7":2});)"));
  // Nothing in the script ends its line; text that is not UTF-8 is replaced rather than ending the reply.
  EXPECT_EQ(scripts[0].find_first_of("\n\r"), std::string::npos);
  EXPECT_EQ(scripts[0].find("\u2028"), std::string::npos);
  // Reading the string back shows that the escaping loses nothing: the detail returns unchanged,
  // while the lone 0xff byte comes back as U+FFFD.
  const Json value = Json::parse(page_string(scripts[0]));
  EXPECT_EQ(value["detail"], detail);
  EXPECT_EQ(value["message"], "bad \xef\xbf\xbd byte");
  EXPECT_EQ(reply_scripts(5, true, "1.2.0", {}),
            std::vector<std::string>{R"(window.__TARVANE_IPC__.reply(5,true,'"1.2.0"',{});)"});
}

TEST(PageChannels, ALongReplyComesInPartsThatSplitNoCharacter) {
  // The text is ["aaa…€bbb…"]: the euro sign's three bytes stand across the first part's limit.
  const std::string name = std::string(reply_part_bytes - 3, 'a') + "\xE2\x82\xAC" + std::string(reply_part_bytes, 'b');
  const Json value = Json::array({name});
  std::vector<std::string> scripts;
  PageChannels page([&](std::string script) { scripts.push_back(std::move(script)); });
  ASSERT_TRUE(page.reply(9, true, value, {}));

  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(scripts[0].rfind("window.__TARVANE_IPC__.part(9,'", 0), 0u);
  EXPECT_EQ(scripts[1].rfind("window.__TARVANE_IPC__.part(9,'", 0), 0u);
  EXPECT_EQ(scripts[2].rfind("window.__TARVANE_IPC__.reply(9,true,'", 0), 0u);
  const std::string first = page_string(scripts[0]);
  // With a limit of N bytes, the opening bracket and quote plus N - 3 letters make N - 1. The euro
  // sign needs three more, so it moves whole to the next part. That leaves 3 + N + 2 = N + 5
  // bytes, too many for one script, hence three in all.
  EXPECT_EQ(first.size(), reply_part_bytes - 1);
  EXPECT_TRUE(first.ends_with('a'));
  EXPECT_EQ(Json::parse(first + page_string(scripts[1]) + page_string(scripts[2])), value);
}
