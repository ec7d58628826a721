// Entry point of the GUI tests: a real application object on the display
// (Xvfb in the test script), then the tests. Listing the tests needs no
// display, so the build can discover them anywhere.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/wx/app.h"
#include "platform/core/prompt.h"

namespace {

// A failed wx check fails the test instead of opening a dialog that nobody
// answers.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str(), line) << "wx check failed in " << func.utf8_str() << ": " << cond.utf8_str()
                                        << " " << msg.utf8_str();
}

// A message box or file prompt that a test did not script fails the test
// instead of waiting for a click.
class UnexpectedPrompts : public platform::PromptHandler {
 public:
  platform::Answer Message(const platform::MessageRequest& request) override {
    ADD_FAILURE() << "unexpected message box: " << request.text;
    return platform::DefaultAnswer(request.buttons);
  }
  bool File(platform::FileRequest& request) override {
    ADD_FAILURE() << "unexpected file prompt: " << request.title;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  // No accessibility bridge: the tests need no screen reader, and without
  // it GTK neither waits for a session bus nor leaves its allocations behind.
  setenv("NO_AT_BRIDGE", "1", 0);
  // The program's sound goes to SDL's silent output, never to the speakers.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  wxApp::SetInstance(new platform::App);
  wxSetAssertHandler(FailOnAssert);
  UnexpectedPrompts unexpected;
  platform::SetPromptHandler(&unexpected);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  int result = 1;
  if (wxTheApp->CallOnInit()) result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
