// Message boxes and file prompts go through one replaceable handler, so that
// the desktop layer can show real dialogs and tests can script the answers.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { Plain, Information, Question, Warning, Error };

// Numbered as the desktop's dialog results.
enum class Answer : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageRequest {
  std::string text;
  std::string caption;  // empty: the application's title
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::Plain;
};

struct FileFilter {
  std::string name;     // e.g. "SGF Files (*.sgf)"
  std::string pattern;  // e.g. "*.sgf"
};

struct FileRequest {
  bool open = true;              // an open prompt, else a save prompt
  std::string title;
  std::string filter_name;       // e.g. "Velmora Go Files (*.vlm)"
  std::string pattern;           // e.g. "*.vlm"
  std::vector<FileFilter> more_filters;  // offered after the first
  int filter_index = 0;          // out after OK: the filter chosen (0: the first)
  // In: the name offered, with the folder the prompt starts in (a name
  // ending in '/' is the folder alone); out after OK: the chosen path.
  std::string name;
  bool overwrite_prompt = false; // save: ask before replacing a file
  bool path_must_exist = false;  // the chosen folder must exist
  bool file_must_exist = false;  // open: the chosen file must exist
};

// One line of text to type (an address), offered with a value.
struct TextRequest {
  std::string text;     // the question
  std::string caption;  // empty: the application's title
  std::string value;    // in: the value offered; out after OK: the answer
};

class PromptHandler {
 public:
  virtual ~PromptHandler() = default;
  virtual Answer Message(const MessageRequest& request) = 0;
  // True when the user chose a file (request.name holds it); false on
  // cancel, with request.name unchanged.
  virtual bool File(FileRequest& request) = 0;
  // True on OK (request.value holds the answer); a handler that shows no
  // such prompt takes the value offered.
  virtual bool Text(TextRequest& /*request*/) { return true; }
};

// The handler in force; returns the one it replaces. With none installed,
// messages are written to stderr and get the cautious answer (see
// DefaultAnswer) and file prompts are cancelled.
PromptHandler* SetPromptHandler(PromptHandler* handler);
PromptHandler* GetPromptHandler();

// Ok for an Ok box, No for Yes/No, Cancel otherwise.
Answer DefaultAnswer(MessageButtons buttons);

Answer ShowMessage(std::string_view text, MessageButtons buttons = MessageButtons::Ok,
                   MessageIcon icon = MessageIcon::Plain, std::string_view caption = {});
bool PromptFile(FileRequest& request);
// With no handler installed the value offered is taken.
bool PromptText(TextRequest& request);

// A handler for tests: installs itself for its lifetime, records every
// request and answers from its queues (then with DefaultAnswer / cancel).
class ScriptedPrompts : public PromptHandler {
 public:
  ScriptedPrompts();
  ~ScriptedPrompts() override;
  ScriptedPrompts(const ScriptedPrompts&) = delete;
  ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

  void QueueAnswer(Answer answer) { answers_.push_back(answer); }
  // A file name to choose (with the filter chosen), or nothing to cancel.
  void QueueFile(std::optional<std::string> name, int filter = 0) {
    files_.push_back(std::move(name));
    filters_.push_back(filter);
  }
  // A text to answer, or nothing to cancel; with none queued the value
  // offered is taken.
  void QueueText(std::optional<std::string> text) { texts_.push_back(std::move(text)); }

  Answer Message(const MessageRequest& request) override;
  bool File(FileRequest& request) override;
  bool Text(TextRequest& request) override;

  std::vector<MessageRequest> messages;
  std::vector<FileRequest> file_requests;
  std::vector<TextRequest> text_requests;

 private:
  PromptHandler* previous_;
  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> files_;
  std::deque<std::optional<std::string>> texts_;
  std::deque<int> filters_;
};

}  // namespace platform
