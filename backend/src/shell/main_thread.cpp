#include "shell/main_thread.hpp"

#include <glib.h>

#include <deque>
#include <mutex>

namespace tarvane::shell {
namespace {

// One queue drained by one idle source keeps the order of the posts; separate
// idle sources of equal priority carry no such promise.
struct MainQueue {
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  bool scheduled = false;
};

MainQueue& queue() {
  static auto* instance = new MainQueue;  // lives as long as the process
  return *instance;
}

gboolean drain(gpointer) {
  MainQueue& q = queue();
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.tasks);
  }
  for (auto& task : batch) task();
  std::lock_guard lock(q.mutex);
  if (!q.tasks.empty()) return G_SOURCE_CONTINUE;
  q.scheduled = false;
  return G_SOURCE_REMOVE;
}

}  // namespace

void post_to_main(std::function<void()> task) {
  MainQueue& q = queue();
  std::lock_guard lock(q.mutex);
  q.tasks.push_back(std::move(task));
  if (!q.scheduled) {
    q.scheduled = true;
    // Default priority, not idle: while the page animates, the window's own
    // events never let an idle source run, and replies would wait for seconds.
    g_idle_add_full(G_PRIORITY_DEFAULT, drain, nullptr, nullptr);
  }
}

}  // namespace tarvane::shell
