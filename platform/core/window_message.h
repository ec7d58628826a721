// Posting a numbered message to a window from any thread, for code without
// a GUI toolkit (the sound slots' release notices). The desktop application
// installs the poster that queues the message for its main thread; tests
// install their own. Without a poster nothing is delivered.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

using MessagePoster = std::function<void(void* window, uint32_t message, intptr_t wparam, intptr_t lparam)>;

// Installs a poster; returns the one replaced. Thread-safe.
MessagePoster SetMessagePoster(MessagePoster poster);
// False when no poster is installed or window is null. Thread-safe; the
// poster runs under a lock, so it must only queue the message.
bool PostWindowMessage(void* window, uint32_t message, intptr_t wparam, intptr_t lparam);

}  // namespace platform
