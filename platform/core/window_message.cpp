/*
 * Keeps one process-wide poster behind a mutex and calls it with that mutex held, so replacing it
 * waits for a post in progress.
 */
#include "platform/core/window_message.h"

#include <mutex>

namespace platform {

namespace {
std::mutex g_lock;
MessagePoster& Poster() {
  // Never deleted, so it remains usable during static destruction.
  static auto* poster = new MessagePoster;
  return *poster;
}
}  // namespace

MessagePoster SetMessagePoster(MessagePoster poster) {
  std::lock_guard<std::mutex> hold(g_lock);
  std::swap(Poster(), poster);
  return poster;
}

bool PostWindowMessage(void* window, uint32_t message, intptr_t wparam, intptr_t lparam) {
  if (window == nullptr) return false;
  std::lock_guard<std::mutex> hold(g_lock);
  if (!Poster()) return false;
  Poster()(window, message, wparam, lparam);
  return true;
}

}  // namespace platform
