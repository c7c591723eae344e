#pragma once
// Two thread pools: one for command tasks, one for blocking work (credential
// store, some database work, file writes). Neither queues a task behind busy
// workers: when every worker is busy, a new one starts, so a command that holds
// the session lock across slow requests never holds up another command.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/app_error.hpp"

namespace tarvane {

class ThreadPool {
 public:
  explicit ThreadPool(std::string name);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void spawn(std::function<void()> task);
  // Number of threads started so far (for tests and benchmarks).
  std::size_t threads_started() const;

 private:
  void work();
  std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  std::size_t idle_ = 0;
  std::size_t started_ = 0;
};

// The process-wide pools. They are never destroyed: the process ends with
// them still running (see end_process).
ThreadPool& command_pool();
ThreadPool& blocking_pool();

// Text of the exception in flight, for turning a fault into an internalError.
std::string current_exception_text(std::exception_ptr error);

// Runs `job` on the blocking pool and waits for it. A job that ends abnormally
// gives internalError with its text, as a failed join does.
template <class Job>
auto run_blocking(Job job) -> Result<std::invoke_result_t<Job>> {
  using T = std::invoke_result_t<Job>;
  auto promise = std::make_shared<std::promise<T>>();
  auto future = promise->get_future();
  blocking_pool().spawn([promise, job = std::move(job)]() mutable {
    try {
      if constexpr (std::is_void_v<T>) {
        job();
        promise->set_value();
      } else {
        promise->set_value(job());
      }
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
  try {
    if constexpr (std::is_void_v<T>) {
      future.get();
      return {};
    } else {
      return future.get();
    }
  } catch (...) {
    return fail(AppError::internal("blocking task failed: " + current_exception_text(std::current_exception())));
  }
}

namespace detail {

template <class Job>
std::future<std::invoke_result_t<Job>> spawn_on_command_pool(Job job) {
  using T = std::invoke_result_t<Job>;
  auto promise = std::make_shared<std::promise<T>>();
  auto future = promise->get_future();
  command_pool().spawn([promise, job = std::move(job)]() mutable {
    try {
      promise->set_value(job());
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
  return future;
}

template <class T>
T outcome_of(std::future<T>& future) {
  try {
    return future.get();
  } catch (...) {
    return fail(AppError::internal("task failed: " + current_exception_text(std::current_exception())));
  }
}

}  // namespace detail

// Runs the jobs at once on the command pool and waits for every one of them.
// Each job returns a Result of its own; one that ends abnormally gives
// internalError for itself alone, and no job's failure touches another's.
template <class... Jobs>
auto run_together(Jobs... jobs) -> std::tuple<std::invoke_result_t<Jobs>...> {
  auto futures = std::make_tuple(detail::spawn_on_command_pool(std::move(jobs))...);
  return std::apply(
      [](auto&... future) { return std::tuple<std::invoke_result_t<Jobs>...>(detail::outcome_of(future)...); },
      futures);
}

// Runs `count` copies of `work` at once on the command pool and waits until
// every one has returned: a fixed number of workers over a queue of the
// caller's. A worker that ends abnormally ends only itself (the others go
// on); the first such end is the answer, internalError with its text.
template <class Work>
Status run_workers(std::size_t count, const Work& work) {
  std::vector<std::future<Status>> workers;
  workers.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    workers.push_back(detail::spawn_on_command_pool([&work]() -> Status {
      work();
      return {};
    }));
  }
  Status outcome;
  for (auto& worker : workers) {
    Status ended = detail::outcome_of(worker);
    if (!ended && outcome) outcome = std::move(ended);
  }
  return outcome;
}

// Flushes the log and ends the process at once, without running destructors
// under live workers.
[[noreturn]] void end_process(int status);

}  // namespace tarvane
