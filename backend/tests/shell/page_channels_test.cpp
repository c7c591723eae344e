#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <thread>

#include "shell/page_channels.hpp"

using namespace tarvane;
using namespace tarvane::shell;

namespace {

struct Delivered {
  std::mutex mutex;
  std::vector<std::string> scripts;
};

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
    EXPECT_EQ(std::stoi(match[2]), next[channel]++);
    Json message = Json::parse(match[3].str());
    const int t = message["t"];
    EXPECT_EQ(message["k"].get<int>(), last_k.contains(t) ? last_k[t] + 1 : 0);
    last_k[t] = message["k"];
  }
  EXPECT_EQ(next[1] + next[2], threads * per_thread);

  // The reply carries the end mark: how many messages its channels got.
  ASSERT_TRUE(page->reply(4, true, Json(1000), {1, 9}));
  EXPECT_EQ(delivered.scripts.back(), R"(window.__TARVANE_IPC__.reply(4,true,"1000",{"1":1000,"9":0});)");
}

TEST(PageChannels, AClosedPageTakesNothingMore) {
  std::vector<std::string> scripts;
  PageChannels page([&](std::string script) { scripts.push_back(std::move(script)); });
  page.close();
  EXPECT_FALSE(page.send(1, "{}"));
  EXPECT_FALSE(page.reply(1, true, Json(nullptr), {}));
  EXPECT_TRUE(scripts.empty());
}

TEST(PageChannels, RepliesAreScriptSafeJson) {
  Json error = {{"code", "network"}, {"detail", "</script>\u2028"}, {"message", std::string("bad \xff byte")}};
  const std::string script = reply_script(3, false, error, {});
  EXPECT_EQ(script.rfind("window.__TARVANE_IPC__.reply(3,false,", 0), 0u);
  // The value travels as JSON text inside a string; text that is not UTF-8 is replaced rather than
  // ending the reply.
  const std::string text = script.substr(script.find(',', script.find(',') + 1) + 1);
  const Json value = Json::parse(Json::parse(text.substr(0, text.rfind(",{}"))).get<std::string>());
  EXPECT_EQ(value["detail"], "</script>\u2028");
  EXPECT_EQ(value["message"], "bad \xef\xbf\xbd byte");
  EXPECT_EQ(reply_script(5, true, "1.2.0", {}), R"(window.__TARVANE_IPC__.reply(5,true,"\"1.2.0\"",{});)");
}
