// The real Load prompt worked by keys: a typed name and Return choose it,
// whether or not a file of that name exists yet.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/prompt.h"
#include "platform/wx/wx_prompts.h"
#include "tests/support/wait_until.h"

namespace {

// A text field anywhere under w.
wxTextCtrl* FindText(wxWindow* w) {
  if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return text;
  for (wxWindow* c : w->GetChildren())
    if (wxTextCtrl* text = FindText(c)) return text;
  return nullptr;
}

// The file-name field of the shown modal prompt titled "Open", or null.
wxTextCtrl* NameField() {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(w);
    if (dialog == nullptr || !dialog->IsShown() || !dialog->IsModal() || dialog->GetTitle() != "Open") continue;
    return FindText(dialog);
  }
  return nullptr;
}

// Types name and Return into the prompt once it is up; cancels every open
// dialog when nothing came up in time, so a broken prompt fails the test.
std::string TypeIntoOpenPrompt(platform::FileRequest& request, const std::string& name, bool& answered) {
  wxTimer timer;
  int ticks = 0;
  bool typed = false;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxTextCtrl* field = NameField();
    if (field != nullptr && !typed && field->IsShownOnScreen()) {
      typed = true;
      field->SetFocus();
      field->SelectAll();
      wxUIActionSimulator keys;
      keys.Text(name.c_str());
      keys.Char(WXK_RETURN);
    }
    if (++ticks > 1000) {
      ADD_FAILURE() << "the prompt never took the name";
      timer.Stop();
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) d->EndModal(wxID_CANCEL);
    }
  });
  timer.Start(20);
  platform::WxPrompts prompts;
  answered = prompts.File(request);
  timer.Stop();
  return request.name;
}

TEST(FilePromptGui, ATypedNameIsTakenWhetherOrNotItExists) {
  const auto dir = std::filesystem::temp_directory_path() / ("velmora-prompt-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "game.vlm") << "x";
  for (const char* typed : {"game", "fresh"}) {
    SCOPED_TRACE(typed);
    platform::FileRequest request;
    request.open = true;
    request.title = "Open";
    request.filter_name = "Velmora Go Files (*.vlm)";
    request.pattern = "*.vlm";
    request.name = (dir / "").string();
    request.overwrite_prompt = true;
    request.path_must_exist = true;
    bool answered = false;
    const std::string chosen = TypeIntoOpenPrompt(request, typed, answered);
    EXPECT_TRUE(answered);
    // The program adds its extension to what comes back; the folder is the
    // one offered.
    const std::filesystem::path path(chosen);
    EXPECT_EQ(path.parent_path(), dir);
    EXPECT_EQ(path.stem().string().rfind(typed, 0), 0u) << chosen;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
