#include "app/paint/CommandLinePrint.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/core/ZentarDoc.h"
#include "app/paint/BoardPainter.h"
#include "platform/core/host_hooks.h"
#include "platform/core/program_folder.h"
#include "platform/core/recent_files.h"
#include "platform/core/replace_file.h"
#include "res/resource.h"

void SayPageNotWritten(const std::string& name, const std::string& reason) {
  if (reason.empty()) std::fprintf(stderr, "%s\n", kPrintFailed);
  else std::fprintf(stderr, "%s could not be written.\n%s.\n", name.c_str(), reason.c_str());
}

namespace {

// The document's windows when there are none: only the recent-file list.
class NoWindows : public CDocumentWindows {
 public:
  explicit NoWindows(platform::RecentFileList& recent) : recent_(recent) {}
  void AddToRecentFileList(const std::string& path) override { recent_.Add(path); }

 private:
  platform::RecentFileList& recent_;
};

}  // namespace

bool IsPrintCommandLine(const std::vector<std::string>& args) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "-p") return true;
  return false;
}

bool IsPrinterCommandLine(const std::vector<std::string>& args) {
  return !IsPrintCommandLine(args) && !args.empty() && args.back() == "-p";
}

int PrintFromCommandLine(const std::vector<std::string>& args, EngineSeam& engine) {
  std::error_code no_folder;
  const std::filesystem::path started_in = std::filesystem::current_path(no_folder);
  auto caller_path = [&](const std::string& name) {
    const std::filesystem::path p(name);
    return no_folder || name.empty() || p.is_absolute() ? name : (started_in / p).string();
  };
  std::string file, page, page_name;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-p" && i + 1 < args.size()) {
      page_name = args[++i];
      page = caller_path(page_name);
    } else if (file.empty()) {
      file = caller_path(args[i]);
    }
  }
  if (page.empty()) {
    std::fprintf(stderr, "%s\n", kPrintFailed);
    return 1;
  }
  // Data files and pictures open by bare name from the program's folder.
  if (!platform::EnterProgramFolder()) {
    std::fprintf(stderr, "The program's folder could not be entered.\n");
    return 1;
  }
  // The settings the desktop program reads: the numbering and the
  // coordinates of the display settings, the recent files.
  platform::ProfileStore profile(std::string(res::String(IDS_REGISTRY_KEY)), std::string(res::String(IDS_GO_PROFILE)));
  platform::HostHooks hooks;
  hooks.profile = [&profile] { return &profile; };
  const platform::ScopedHostHooks scoped(std::move(hooks));
  platform::RecentFileList recent(4);
  recent.Load(profile);
  NoWindows windows(recent);
  bool printed = false;
  {
    std::optional<CZentarDoc> doc;
    try {
      doc.emplace(engine, &windows);
    } catch (const EngineStartError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    doc->SetWindows(&windows);
    if (!doc->FileNew()) return 1;
    // A game that did not read is not printed as the empty board left instead.
    if (!file.empty() && !doc->OpenFile(file)) return 1;
    try {
      doc->m_graphics.LoadBitmaps();
    } catch (const ResourceError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    doc->LoadDocSettings();
    // The page in the board picture's colours, as the desktop's view has them.
    std::string error;
    if (platform::IsReadOnlyFile(page)) {
      SayPageNotWritten(page_name, "The file is read-only");
    } else {
      printed = WriteBoardPage(*doc, doc->m_graphics.BoardBitmap(0).Picture().colours(), page, &error);
      if (!printed) SayPageNotWritten(page_name, platform::WriteFailureReason(error));
    }
    recent.Save(profile);
  }
  return printed ? 0 : 1;
}
