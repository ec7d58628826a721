// A mutex found by name: every object made with one name in this process
// shares one lock. Like a named system mutex it is recursive for the thread
// that owns it, and waits for it are bounded.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class NamedMutex {
 public:
  explicit NamedMutex(std::string_view name);
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // True when the calling thread owns the mutex within the time (once more
  // when it owns it already); each true needs one Release().
  bool Wait(std::chrono::milliseconds timeout);
  void Release();
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::shared_ptr<std::recursive_timed_mutex> mutex_;
};

// Owns a NamedMutex for a scope when the wait succeeds.
class NamedMutexWait {
 public:
  NamedMutexWait(NamedMutex& m, std::chrono::milliseconds timeout) : m_(m), owned_(m.Wait(timeout)) {}
  ~NamedMutexWait() {
    if (owned_) m_.Release();
  }
  NamedMutexWait(const NamedMutexWait&) = delete;
  NamedMutexWait& operator=(const NamedMutexWait&) = delete;
  bool Owned() const { return owned_; }
  // Gives the mutex back before the scope ends.
  void Release() {
    if (owned_) m_.Release();
    owned_ = false;
  }

 private:
  NamedMutex& m_;
  bool owned_;
};

}  // namespace platform
