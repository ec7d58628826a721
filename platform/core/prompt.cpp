/*
 * Passes message, file and text prompts to the one handler held in a global pointer, with fixed
 * fallbacks when none is set. ScriptedPrompts installs itself there when built and puts the
 * earlier handler back when destroyed, so nested ones must end in reverse order. It records each
 * request before answering from its queues.
 */
#include "platform/core/prompt.h"

#include <cstdio>

namespace platform {
namespace {
// Not owned: a handler must outlive its time here.
PromptHandler* g_handler = nullptr;
}  // namespace

PromptHandler* SetPromptHandler(PromptHandler* handler) {
  PromptHandler* old = g_handler;
  g_handler = handler;
  return old;
}

PromptHandler* GetPromptHandler() { return g_handler; }

Answer DefaultAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return Answer::Ok;
    case MessageButtons::YesNo: return Answer::No;
    default: return Answer::Cancel;
  }
}

Answer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon, std::string_view caption) {
  MessageRequest request{std::string(text), std::string(caption), buttons, icon};
  if (g_handler != nullptr) return g_handler->Message(request);
  // The view need not end in a NUL, so its length goes along as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  return DefaultAnswer(buttons);
}

bool PromptFile(FileRequest& request) { return g_handler != nullptr && g_handler->File(request); }

bool PromptText(TextRequest& request) { return g_handler == nullptr || g_handler->Text(request); }

ScriptedPrompts::ScriptedPrompts() : previous_(SetPromptHandler(this)) {}

ScriptedPrompts::~ScriptedPrompts() { SetPromptHandler(previous_); }

Answer ScriptedPrompts::Message(const MessageRequest& request) {
  messages.push_back(request);
  if (answers_.empty()) return DefaultAnswer(request.buttons);
  const Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

bool ScriptedPrompts::File(FileRequest& request) {
  // Copied before the answer is filled in, so the record keeps the name offered.
  file_requests.push_back(request);
  if (files_.empty()) return false;
  std::optional<std::string> name = std::move(files_.front());
  files_.pop_front();
  // QueueFile pushes to both queues, so they stay in step; a queued cancel uses up its filter too.
  const int filter = filters_.front();
  filters_.pop_front();
  if (!name) return false;
  request.name = *name;
  request.filter_index = filter;
  return true;
}

bool ScriptedPrompts::Text(TextRequest& request) {
  text_requests.push_back(request);
  if (texts_.empty()) return true;
  std::optional<std::string> text = std::move(texts_.front());
  texts_.pop_front();
  if (!text) return false;
  request.value = *text;
  return true;
}

}  // namespace platform
