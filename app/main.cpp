// The program's entry: the desktop layer's application object, with the
// program attached at start-up.
#include <wx/app.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <string>
#include <vector>

#include "app/core/ShellRegistration.h"
#include "app/ui/ZentarApp.h"
#include "platform/wx/app.h"

// Outside an anonymous namespace: wxIMPLEMENT_APP declares wxGetApp() with
// this type, and a function of internal linkage nothing calls is a warning.
class ProgramApp : public platform::App {
 public:
  bool Start() override {
    // The desktop learns the program's file type (the tests' programs, not
    // being the program, leave the desktop alone).
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) RegisterDocumentType(self.string());
    program_ = std::make_unique<CZentarApp>(*this);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(argv[i].utf8_string());
    return program_->InitInstance(args);
  }
  void AfterMessage() override { program_->AfterMessage(); }
  bool HandleLoopException() override { return program_ ? program_->HandleLoopException() : false; }
  int OnExit() override {
    program_.reset();
    return platform::App::OnExit();
  }

 private:
  std::unique_ptr<CZentarApp> program_;
};

wxIMPLEMENT_APP_NO_MAIN(ProgramApp);

// The printed page is drawn with the desktop's fonts, which need the
// toolkit and so a display: a print without one ends with one clear line
// and 1 (the toolkit's own failure would end with 255).
int main(int argc, char** argv) {
  bool print = false;
  for (int i = 1; i + 1 < argc; ++i) print = print || std::strcmp(argv[i], "-p") == 0;
  if (print && !platform::ToolkitCanStart()) {
    const char* display = std::getenv("DISPLAY");
    const std::string which = display != nullptr && *display != '\0' ? std::string("DISPLAY=") + display
                                                                      : std::string("DISPLAY is not set");
    std::fprintf(stderr,
                 "velmora: cannot print: no display could be opened (%s); the page's fonts need one, so run it "
                 "on a desktop or under xvfb-run\n",
                 which.c_str());
    return 1;
  }
  return wxEntry(argc, argv);
}
