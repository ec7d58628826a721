// Message boxes and file prompts as real wx dialogs; the application
// installs this handler unless another (a test's) is in force.
#pragma once

#include "platform/core/prompt.h"

namespace platform {

class WxPrompts : public PromptHandler {
 public:
  Answer Message(const MessageRequest& request) override;
  bool File(FileRequest& request) override;
  bool Text(TextRequest& request) override;
};

}  // namespace platform
