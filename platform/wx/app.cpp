#include "platform/wx/app.h"

#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <glib-unix.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/core/host_hooks.h"
#include "platform/core/window_message.h"
#include "platform/wx/frame.h"

namespace platform {

namespace {

// The program's timers on the toolkit's clock.
class ToolkitTimer : public TimerBackend {
 public:
  explicit ToolkitTimer(std::function<void()> fire) { timer_.fire = std::move(fire); }
  void Start(uint32_t ms, bool once) override { timer_.Start(static_cast<int>(ms), once); }
  void Stop() override { timer_.Stop(); }
  bool IsRunning() const override { return timer_.IsRunning(); }

 private:
  struct Firing : wxTimer {
    void Notify() override {
      if (fire) fire();
    }
    std::function<void()> fire;
  };
  Firing timer_;
};

}  // namespace

App::App() {
  router_.SetTarget(CommandRouter::kApplication, &commands_);
  SetToolkitTimers([](std::function<void()> fire) { return std::make_unique<ToolkitTimer>(std::move(fire)); });
  // Code without the toolkit (the sound slots) posts its window messages
  // through the application.
  SetMessagePoster([this](void*, uint32_t message, intptr_t wparam, intptr_t lparam) {
    PostMessage(message, wparam, lparam);
  });
}

App::~App() {
  SetSessionEndHook({});
  SetMessagePoster({});
  if (m_mainLoop == own_loop_.get()) m_mainLoop = nullptr;
}

namespace {

gboolean OnSessionSignal(gpointer app) {
  static_cast<App*>(app)->EndSession();
  return G_SOURCE_CONTINUE;
}

}  // namespace

void App::SetSessionEndHook(std::function<void()> hook) {
  session_end_ = std::move(hook);
  if (session_end_ && session_sources_.empty()) {
    // The main loop's own watch: the handler runs as one of its events,
    // never inside the signal.
    for (int signal : {SIGTERM, SIGHUP}) session_sources_.push_back(g_unix_signal_add(signal, OnSessionSignal, this));
  } else if (!session_end_) {
    for (unsigned id : session_sources_) g_source_remove(id);
    session_sources_.clear();
  }
}

void App::EndSession() {
  if (session_end_) session_end_();
  else Quit(0);
}

App* App::Get() { return dynamic_cast<App*>(wxApp::GetInstance()); }

bool App::OnInit() {
  // wx's own complaints go to stderr, never into a dialog of their own.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  // Real dialogs, unless something (a test) already answers for the user.
  if (GetPromptHandler() == nullptr) SetPromptHandler(&prompts_);
  // wx's own command-line parsing would reject the program's file argument.
  return Start();
}

void App::OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                          const wxChar* msg) {
  std::fprintf(stderr, "%s:%d: %s: check failed: %s %s\n", wxString(file).utf8_str().data(), line,
               wxString(func).utf8_str().data(), wxString(cond).utf8_str().data(),
               wxString(msg).utf8_str().data());
}

int App::OnExit() {
  if (GetPromptHandler() == &prompts_) SetPromptHandler(nullptr);
  if (m_mainLoop == own_loop_.get()) m_mainLoop = nullptr;
  own_loop_.reset();
  return wxApp::OnExit();
}

wxEventLoopBase* App::Loop() {
  if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) return active;
  if (!own_loop_) own_loop_.reset(new wxGUIEventLoop);
  if (m_mainLoop == nullptr) m_mainLoop = own_loop_.get();
  return nullptr;
}

bool App::MessageWaiting() {
  const wxEventLoopBase* loop = Loop();
  if (loop == nullptr) loop = own_loop_.get();
  return HasPendingEvents() || loop->Pending();
}

void App::DispatchOne() {
  wxEventLoopBase* loop = Loop();
  if (loop == nullptr) {
    // Outside any loop (start-up, tests): make ours the active one meanwhile.
    wxEventLoopActivator activate(own_loop_.get());
    DispatchOne();
    return;
  }
  // Events queued by wx itself or by other threads count as messages too.
  if (HasPendingEvents()) {
    ProcessPendingEvents();
    return;
  }
  loop->Dispatch();
}

void App::AfterMessage() {
  if (after_message_) after_message_();
}

bool App::Idle(long count) {
  if (count <= 0 && main_frame_ != nullptr) main_frame_->UpdateCommandUI();
  ProcessPendingEvents();
  // wx's own idle work: window layout, objects waiting to be deleted.
  bool more = ProcessIdle() && count >= 0 && count < 1000;
  if (idle_hook_ && idle_hook_(count)) more = true;
  return more;
}

void App::WaitShowingPaints(int ms) {
  Loop();
  std::unique_ptr<wxEventLoopActivator> activate;
  if (wxEventLoopBase::GetActive() == nullptr) activate = std::make_unique<wxEventLoopActivator>(own_loop_.get());
  // On the host's clock, so a test's virtual clock lets it pass at once.
  const uint32_t start = HostSteadyMs();
  // The toolkit keeps what is not a paint or a layout event for later.
  for (;;) {
    wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
    const int64_t left = static_cast<int64_t>(ms) - static_cast<int64_t>(HostSteadyMs() - start);
    if (left <= 0) break;
    HostSleepMs(static_cast<uint32_t>(std::min<int64_t>(left, 10)));
  }
}

void App::PumpWaiting() {
  // The caller is often the engine's search: an exception from a handler
  // must not unwind through it, so it is handled here as the run loop
  // would handle it (as wx already does for the events it dispatches).
  try {
    while (!quit_ && MessageWaiting()) DispatchOne();
    Idle(-1);
  } catch (...) {
    if (!HandleLoopException()) throw;
  }
}

int App::RunLoop() {
  Loop();
  std::unique_ptr<wxEventLoopActivator> activate;
  if (wxEventLoopBase::GetActive() == nullptr) activate = std::make_unique<wxEventLoopActivator>(own_loop_.get());
  running_ = true;
  // What wx's own loop does as it starts: from now on the last top-level
  // window going away ends the program.
  if (m_exitOnFrameDelete == Later) m_exitOnFrameDelete = Yes;
  bool idle = true;
  long count = 0;
  while (!quit_) {
    try {
      while (idle && !quit_ && !MessageWaiting())
        if (!Idle(count++)) idle = false;
      if (quit_) break;
      DispatchOne();
      if (quit_) break;
      AfterMessage();
    } catch (...) {
      if (!HandleLoopException()) {
        running_ = false;
        throw;
      }
    }
    idle = true;
    count = 0;
  }
  running_ = false;
  quit_ = false;
  return exit_code_.exchange(0);
}

bool App::HandleLoopException() {
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "unhandled exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "unhandled exception\n");
  }
  Quit(-1);
  return true;
}

void App::Quit(int code) {
  exit_code_ = code;
  quit_ = true;
  wxWakeUpIdle();
}

void App::Post(std::function<void()> fn) { CallAfter(std::move(fn)); }

void App::PostMessage(uint32_t message, intptr_t wparam, intptr_t lparam) {
  CallAfter([this, message, wparam, lparam] {
    auto it = message_handlers_.find(message);
    if (it == message_handlers_.end()) return;
    auto handler = it->second;
    handler(wparam, lparam);
  });
}

void App::OnMessage(uint32_t message, std::function<void(intptr_t, intptr_t)> handler) {
  message_handlers_[message] = std::move(handler);
}

}  // namespace platform
