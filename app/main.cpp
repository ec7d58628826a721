// The program's entry: the desktop layer's application object, with the
// program attached at start-up.
#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/ZentarApp.h"
#include "platform/wx/app.h"

namespace {

class ProgramApp : public platform::App {
 public:
  bool Start() override {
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

}  // namespace

wxIMPLEMENT_APP(ProgramApp);
