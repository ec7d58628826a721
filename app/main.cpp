// The program's entry: the desktop layer's application object, with the
// program attached at start-up; a print from the command line without it.
#include <wx/app.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <string>
#include <vector>

#include "app/core/ShellRegistration.h"
#include "app/paint/CommandLinePrint.h"
#include "app/ui/ZentarApp.h"
#include "platform/wx/app.h"
#include "platform/wx/display.h"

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

// A print from the command line needs no window: it runs without the
// toolkit, so also where no display can be opened.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (IsPrintCommandLine(args)) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) RegisterDocumentType(self.string());
    return PrintFromCommandLine(args);
  }
  // A print to the printer goes through the desktop; with no display it
  // cannot, and the toolkit's own failure would not say what -p needs.
  if (IsPrinterCommandLine(args) && !platform::DisplayCanOpen()) {
    std::fprintf(stderr, "%s\n", kPrinterNeedsDisplay);
    return 1;
  }
  return wxEntry(argc, argv);
}
