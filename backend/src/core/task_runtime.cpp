/*
 * Runs tasks on detached threads that stay alive for later work and start on demand. spawn and
 * work share the queue and the idle count under one mutex, which work releases while a task runs.
 */
#include "core/task_runtime.hpp"

#include <cstdlib>
#include <thread>

#include "core/logging.hpp"

namespace tarvane {

ThreadPool::ThreadPool(std::string name) : name_(std::move(name)) {}

void ThreadPool::spawn(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  // idle_ still counts a notified worker that has not woken yet, so it is compared with the queue
  // length. With one idle worker and two quick spawns, 1 >= 1 wakes it and 1 >= 2 fails, which
  // starts a thread.
  if (idle_ >= tasks_.size()) {
    ready_.notify_one();
    return;
  }
  ++started_;
  std::thread([this] { work(); }).detach();
}

std::size_t ThreadPool::threads_started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

void ThreadPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (tasks_.empty()) {
      ++idle_;
      ready_.wait(lock, [this] { return !tasks_.empty(); });
      --idle_;
    }
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    // A task that throws ends only itself; the worker goes on.
    try {
      task();
    } catch (...) {
      log::error("tarvane_admin_lib::runtime", "feladat váratlanul leállt",
                 {{"error", current_exception_text(std::current_exception())}});
    }
    lock.lock();
  }
}

ThreadPool& command_pool() {
  static ThreadPool* pool = new ThreadPool("command");
  return *pool;
}

ThreadPool& blocking_pool() {
  static ThreadPool* pool = new ThreadPool("blocking");
  return *pool;
}

std::string current_exception_text(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

void end_process(int status) {
  log::flush();
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit skips exit handlers and need not flush stdio, hence the flushes before it.
  std::_Exit(status);
}

}  // namespace tarvane
