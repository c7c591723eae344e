#pragma once
// A blocking lock around a value that remembers when a holder ended
// abnormally (an exception left the scope while the lock was held). From then
// on every attempt to take it fails with internalError, as the data it guards
// may be half-changed.

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

#include "core/app_error.hpp"

namespace tarvane {

template <class T>
class PoisonableMutex {
 public:
  template <class... Args>
  explicit PoisonableMutex(Args&&... args) : value_(std::forward<Args>(args)...) {}

  class Guard {
   public:
    Guard(Guard&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)), exceptions_at_entry_(other.exceptions_at_entry_) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Guard& operator=(Guard&&) = delete;
    ~Guard() {
      if (owner_ == nullptr) return;
      if (std::uncaught_exceptions() > exceptions_at_entry_) owner_->poisoned_.store(true);
      owner_->mutex_.unlock();
    }
    T& operator*() const { return owner_->value_; }
    T* operator->() const { return &owner_->value_; }

   private:
    friend class PoisonableMutex;
    explicit Guard(PoisonableMutex* owner) : owner_(owner), exceptions_at_entry_(std::uncaught_exceptions()) {}
    PoisonableMutex* owner_;
    int exceptions_at_entry_;
  };

  Result<Guard> lock() {
    mutex_.lock();
    if (poisoned_.load()) {
      mutex_.unlock();
      return fail(AppError::internal_from_poison());
    }
    return Guard(this);
  }

  bool poisoned() const { return poisoned_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
  T value_;
};

}  // namespace tarvane
