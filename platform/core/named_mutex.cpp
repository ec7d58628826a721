/*
 * Gives all objects of one name the same recursive timed mutex, through a locked table of weak
 * references that does not keep a mutex alive by itself.
 */
#include "platform/core/named_mutex.h"

#include <map>

namespace platform {

namespace {

std::mutex g_registry_lock;
std::map<std::string, std::weak_ptr<std::recursive_timed_mutex>, std::less<>>& Registry() {
  // Never deleted, so it can still be used during program exit.
  static auto* registry = new std::map<std::string, std::weak_ptr<std::recursive_timed_mutex>, std::less<>>;
  return *registry;
}

}  // namespace

NamedMutex::NamedMutex(std::string_view name) : name_(name) {
  std::lock_guard<std::mutex> hold(g_registry_lock);
  auto& registry = Registry();
  auto it = registry.find(name);
  // Null once the last object of that name is gone; the expired entry is then overwritten below.
  if (it != registry.end()) mutex_ = it->second.lock();
  if (!mutex_) {
    mutex_ = std::make_shared<std::recursive_timed_mutex>();
    registry[std::string(name)] = mutex_;
  }
}

bool NamedMutex::Wait(std::chrono::milliseconds timeout) { return mutex_->try_lock_for(timeout); }

void NamedMutex::Release() { mutex_->unlock(); }

}  // namespace platform
