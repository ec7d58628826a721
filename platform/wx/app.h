// The application object and its run loop.
//
// The loop dispatches one message at a time and calls AfterMessage() after
// each (the program looks at its game there); while nothing waits it runs
// idle processing with a count that starts at 0 and grows until Idle()
// answers false. Long work on this thread (the engine's search) keeps the
// windows alive with PumpWaiting(): every waiting message, then idle
// processing with count -1. Timers fire in the run loop, in nested pumps
// and in modal dialogs alike. Other threads reach the main thread with
// PostMessage() / Post().
#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/command.h"
#include "platform/core/document.h"
#include "platform/core/profile.h"
#include "platform/wx/wx_prompts.h"

namespace platform {

class Frame;

class App : public wxApp {
 public:
  App();
  ~App() override;

  // The one application object (null before it exists).
  static App* Get();

  bool OnInit() override;
  int OnRun() override { return RunLoop(); }
  int OnExit() override;
  // A failed check inside wx is written to stderr; no dialog interrupts
  // the player.
  void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                       const wxChar* msg) override;
  // An exception that escapes a message handler, AfterMessage() or idle
  // processing, in the run loop or in a nested pump, comes here (called
  // inside the catch). The default writes it
  // to stderr and ends the loop with -1; return true to go on.
  virtual bool HandleLoopException();
  bool OnExceptionInMainLoop() override { return HandleLoopException(); }
  // wx asks for this when its last top-level window is gone; before the
  // loop runs (a window of the start-up going away) it ends nothing.
  void ExitMainLoop() override {
    if (running_) Quit(0);
  }

  // The program's start-up; false ends the program before the loop runs.
  virtual bool Start() { return true; }

  // Runs the loop until Quit(); returns Quit's code. A Quit() from before
  // the loop starts ends it at once; the loop uses the request up.
  int RunLoop();
  // Thread-safe.
  void Quit(int code = 0);
  bool QuitRequested() const { return quit_; }

  // Called after each message the run loop dispatches (never from nested
  // pumps or modal dialogs). The default calls the hook, if one is set.
  virtual void AfterMessage();
  void SetAfterMessageHook(std::function<void()> hook) { after_message_ = std::move(hook); }

  // Idle processing. count counts up from 0 while no message waits; -1
  // from a nested pump. With count <= 0 the frame's bars (toolbar, status
  // panes, menu states) are brought up to date. Returns true when more idle
  // work is wanted. The default also calls the idle hook, whose answer is
  // or-ed in.
  virtual bool Idle(long count);
  void SetIdleHook(std::function<bool(long)> hook) { idle_hook_ = std::move(hook); }

  // Dispatches every waiting message, then idle processing with count -1.
  // An exception from either goes to HandleLoopException() and stops this
  // pump; it leaves PumpWaiting() only when that answers false.
  void PumpWaiting();
  // Dispatches one message, waiting for one when none waits.
  void DispatchOne();
  // Waits ms milliseconds while windows still repaint (what ShowPart asked
  // for reaches the screen); input, timers and posted work wait until a
  // later pump.
  void WaitShowingPaints(int ms);
  bool MessageWaiting();

  // Thread-safe: runs fn on the main thread as a message of its own.
  void Post(std::function<void()> fn);
  // Thread-safe: a numbered message for the main window; the handler
  // registered for the number (on the main thread) gets the two words.
  void PostMessage(uint32_t message, intptr_t wparam, intptr_t lparam);
  void OnMessage(uint32_t message, std::function<void(intptr_t, intptr_t)> handler);

  // The session is ending (SIGTERM or SIGHUP, as a desktop's log-out or a
  // closed terminal sends): the hook runs on the main thread, between
  // messages. Without a hook the signals keep their default and end the
  // program at once.
  void SetSessionEndHook(std::function<void()> hook);
  void EndSession();

  // The settings store (company key and profile name set by the program).
  ProfileStore& Profile() { return profile_; }

  // Commands: view, document, frame, application in that order. The
  // application's own handlers live in Commands().
  CommandRouter& Router() { return router_; }
  CommandTarget& Commands() { return commands_; }
  // Runs an enabled command; what a menu, a button, an accelerator or code
  // sending the number all come down to.
  bool Execute(uint32_t id, CommandUI::Source source = CommandUI::Source::Code) {
    return router_.Execute(id, source);
  }

  // The one document and the active view: second and first on the
  // command route.
  void SetDocument(Document* document) {
    document_ = document;
    router_.SetTarget(CommandRouter::kDocument, document);
  }
  Document* GetDocument() const { return document_; }
  void SetActiveView(CommandTarget* view) { router_.SetTarget(CommandRouter::kView, view); }

  // The main frame, whose bars idle processing updates (set by Frame).
  void SetMainFrame(Frame* frame) { main_frame_ = frame; }
  Frame* MainFrame() const { return main_frame_; }

 private:
  // The loop that is running (ours, a modal dialog's), or null when none
  // runs; makes sure ours exists either way.
  wxEventLoopBase* Loop();

  std::unique_ptr<wxEventLoopBase> own_loop_;
  std::atomic<bool> quit_{false};
  std::atomic<int> exit_code_{0};
  bool running_ = false;
  std::function<void()> after_message_;
  std::function<bool(long)> idle_hook_;
  std::function<void()> session_end_;
  std::vector<unsigned> session_sources_;  // the signal watches
  std::map<uint32_t, std::function<void(intptr_t, intptr_t)>> message_handlers_;
  ProfileStore profile_;
  WxPrompts prompts_;
  CommandRouter router_;
  CommandTarget commands_;
  Frame* main_frame_ = nullptr;
  Document* document_ = nullptr;
};

}  // namespace platform
