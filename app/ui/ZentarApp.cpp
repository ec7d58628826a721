#include "app/ui/ZentarApp.h"

#include <wx/cmndata.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/paint/BoardPainter.h"
#include "app/paint/CommandLinePrint.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MoveList.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/ZentarView.h"
#include "app/ui/desktop_hooks.h"
#include "app/ui/dialogs.h"
#include "app/ui/hyperlink.h"
#include "net/NetworkGame.h"
#include "net/ui/NetDialogs.h"
#include "platform/core/host_hooks.h"
#include "platform/core/program_folder.h"
#include "platform/core/prompt.h"
#include "platform/core/replace_file.h"
#include "platform/wx/app.h"
#include "platform/wx/canvas_image.h"
#include "platform/wx/frame.h"
#include "res/resource.h"
#include "sound/ui/SoundSettingsDialog.h"

namespace {

CZentarApp* g_program = nullptr;  // the one program object, for its parts

class FileDropTarget : public wxFileDropTarget {
 public:
  explicit FileDropTarget(CZentarApp& program) : program_(program) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    if (names.empty()) return false;
    const std::string name = names[0].utf8_string();
    // Opened after the drop has finished, never inside the drag's own loop.
    platform::App::Get()->Post([this, name] { program_.OnDropFile(name); });
    return true;
  }

 private:
  CZentarApp& program_;
};

}  // namespace

CZentarApp::CZentarApp(platform::App& app, EngineSeam& engine) : m_app(app), m_engine(engine) { g_program = this; }

CZentarApp::~CZentarApp() {
  // The settings written on the way out find no window to speak in.
  TellSettingsWriteFailures(false);
  m_app.SetAfterMessageHook({});
  m_app.SetSessionEndHook({});
  if (m_pDoc) m_recent.Save(m_app.Profile());
  // The network game's dialogs live on the frame: they are forgotten first.
  if (m_pDoc && m_pDoc->NetGame()) m_pDoc->NetGame()->SetWindows(nullptr);
  m_netWindows.reset();
  // The view refers to the document: the windows go first, at once.
  delete m_pFrame;
  m_pFrame = nullptr;
  m_app.SetDocument(nullptr);
  m_app.SetActiveView(nullptr);
  m_pBoardView = nullptr;
  if (m_pDoc) m_pDoc->RemoveView(&m_moveListView);
  m_doc.reset();
  m_pDoc = nullptr;
  if (m_previousHooks.pump_waiting || m_previousHooks.profile) platform::SetHostHooks(std::move(m_previousHooks));
  else platform::SetHostHooks({});
  if (g_program == this) g_program = nullptr;
}

CZentarApp* CZentarApp::Get() { return g_program; }

void CZentarApp::UseGoProfile() { m_app.Profile().SetProfileName(std::string(res::String(IDS_GO_PROFILE))); }
void CZentarApp::UseProductProfile() {
  m_app.Profile().SetProfileName(std::string(res::String(IDS_PRODUCT_PROFILE)));
}

// Start-up in its steps, in order; a step that fails ends it.
bool CZentarApp::InitInstance(const std::vector<std::string>& args) {
  const std::string file = ReadCommandLine(args);
  if (!EnterFolderWithSettings()) return false;
  const bool print_only = !m_printTo.empty();
  CSplashWnd::EnableSplashScreen(file.empty() && !print_only && m_bSplashWanted);
  if (!CreateDocumentAndWindows()) return false;
  bool file_read = true;
  if (!OpenStartingGame(file, print_only, file_read)) return false;
  if (!LoadBoardPictures()) return false;
  if (print_only) {
    PrintFromCommandLine(file_read);
    return true;
  }
  ShowMainWindow();
  InstallRunHooks();
  return true;
}

// The command line: a file, optionally "-p" and where to print it. Names
// on it are the caller's, relative to where the program was started, not
// to the folder it then moves to. The file, or empty; m_printTo is set.
std::string CZentarApp::ReadCommandLine(const std::vector<std::string>& args) {
  std::error_code no_folder;
  const std::filesystem::path started_in = std::filesystem::current_path(no_folder);
  auto caller_path = [&](const std::string& name) {
    const std::filesystem::path p(name);
    return no_folder || name.empty() || p.is_absolute() ? name : (started_in / p).string();
  };
  std::string file;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-p" && i + 1 < args.size()) {
      m_printTo = caller_path(args[++i]);
    } else if (file.empty()) {
      file = caller_path(args[i]);
    }
  }
  return file;
}

// The program's folder (data files open by bare name from it), the
// settings, the host hooks, the title of message boxes and the document's
// strings.
bool CZentarApp::EnterFolderWithSettings() {
  if (!platform::EnterProgramFolder()) return false;
  m_app.Profile().SetCompanyKey(std::string(res::String(IDS_REGISTRY_KEY)));
  UseGoProfile();
  m_recent.Load(m_app.Profile());
  UseGoProfile();
  m_previousHooks = platform::SetHostHooks(DesktopHostHooks(m_app));
  TellSettingsWriteFailures(true);
  m_app.SetAppDisplayName(wxString::FromUTF8(std::string(res::String(IDS_APP_TITLE))));
  m_strDefaultExt = std::string(res::StringField(IDS_DOCUMENT, DOC_FILTER_EXT));
  m_strFilterName = std::string(res::StringField(IDS_DOCUMENT, DOC_FILTER_NAME));
  return true;
}

// The document (which starts the engine behind its notice), then the
// frame, made hidden, with the move list and the board view, and the
// commands. False (told) when the engine does not start.
bool CZentarApp::CreateDocumentAndWindows() {
  try {
    m_doc = std::make_unique<CZentarDoc>(m_engine, this);
    m_doc->SetWindows(this);
  } catch (const EngineStartError& e) {
    platform::ShowMessage(e.what(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
    return false;
  }
  m_pDoc = m_doc.get();
  m_pDoc->AddView(&m_moveListView);
  m_app.SetDocument(m_pDoc);
  if (!CreateMainFrame()) return false;
  AttachNetworkWindows();
  m_app.SetActiveView(m_pBoardView);
  RegisterCommands();
  return true;
}

// A new document first; with a file it is then opened into it (file_read
// says whether it read). A print from the command line asks nothing: what
// reading the file has to say goes to stderr.
bool CZentarApp::OpenStartingGame(const std::string& file, bool print_only, bool& file_read) {
  if (!m_pDoc->FileNew()) return false;
  file_read = true;
  if (!file.empty()) {
    platform::PromptHandler* prompts = print_only ? platform::SetPromptHandler(nullptr) : nullptr;
    file_read = m_pDoc->OpenFile(file);
    if (print_only) platform::SetPromptHandler(prompts);
  }
  return true;
}

// The board pictures, the display settings and the board bitmap's colours
// in the view's canvases.
bool CZentarApp::LoadBoardPictures() {
  try {
    m_pDoc->m_graphics.LoadBitmaps();
  } catch (const ResourceError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  m_pDoc->LoadDocSettings();
  if (m_pMoveList != nullptr) m_pMoveList->SetBackgroundColour(m_pDoc->m_crBackground);
  m_pBoardView->SetCanvasColours(m_pDoc->m_graphics.BoardBitmap(0));
  return true;
}

// The shell's print route: the board printed, then the program ends,
// before any window shows or the run loop looks at the game (a finished
// game would be offered for scoring); 0 when the page was written. A file
// that did not read is not printed as the empty board left instead.
void CZentarApp::PrintFromCommandLine(bool file_read) {
  std::string error;
  const bool printed = file_read && PrintBoardToFile(m_printTo, &error);
  if (file_read && !printed) SayPageNotWritten(m_printTo, platform::WriteFailureReason(error));
  m_app.Quit(printed ? 0 : 1);
}

// The splash shows the window when it goes; without one (also when its
// picture is missing) the placement is restored here, or the window shown
// normally.
void CZentarApp::ShowMainWindow() {
  if (CSplashWnd::Window() != nullptr) return;
  if (!static_cast<CMainFrame*>(m_pFrame)->LoadWindowPlacement()) m_pFrame->Show();
  m_pFrame->Raise();
  m_pBoardView->SetFocus();
}

// Dropped files, the sound settings and the sound manager, then the run
// loop's and the session's hooks.
void CZentarApp::InstallRunHooks() {
  m_pFrame->SetDropTarget(new FileDropTarget(*this));
  InstallSoundSettingsDialog();
  m_pDoc->m_sound.Init(m_pFrame);
  m_app.SetAfterMessageHook([this] { AfterMessage(); });
  m_app.SetSessionEndHook([this] {
    if (auto* frame = static_cast<CMainFrame*>(m_pFrame)) frame->EndSession();
    else m_app.Quit(0);
  });
}

void CZentarApp::AfterMessage() {
  if (!m_pDoc || m_fatal) return;
  CGameController& g = m_pDoc->m_game;
  const int32_t side = g.GetSideToMove();
  const int32_t phase = m_engine.command(ENGINE_CMD_GET_PHASE, 0, 0);
  // No engine moves for either side of a network game, whatever the players
  // say: its move would never reach the peer in turn.
  if (g.IsComputer(side) && !g.IsNetworkGame() && phase == PHASE_PLAYING &&
      g.Settings().m_nClockState == CLOCK_RUNNING && !(g.Settings().m_nGameFlags & (GF_STOPPED | GF_GAME_OVER))) {
    g.ComputerMove();
  } else if (phase == PHASE_ENDED) {
    g.StartScoring();
  }
  if (m_pDoc && (g.Settings().m_nGameFlags & GF_NETWORK)) {
    m_app.Idle(-1);
    // Only from here: never inside the engine's pump during a search.
    if (CNetworkGame* net = m_pDoc->NetGame()) net->ReceiveMessages();
  }
}

bool CZentarApp::HandleLoopException() {
  std::string what = "An unexpected error occurred.";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  m_fatal = true;
  platform::ShowMessage(what, platform::MessageButtons::Ok, platform::MessageIcon::Error);
  if (m_pDoc && m_pDoc->IsModified()) m_pDoc->OnSaveAs();
  if (m_pFrame) m_pFrame->Hide();
  m_app.Quit(-1);
  return false;
}

bool CZentarApp::PromptFileName(std::string& name, uint32_t title, bool open) {
  return PromptDocFileName(name, title, open);
}

void CZentarApp::OnFileLoad() {
  if (!m_pDoc) return;
  if (m_pDoc->m_game.DeferWhileThinking(PENDING_LOAD)) return;
  if (m_droppedFile) {
    // A drop that waited for the search: that file instead of a prompt.
    const std::string name = *m_droppedFile;
    m_droppedFile.reset();
    m_pDoc->OpenFile(name);
    return;
  }
  // The prompt starts in the current game's folder.
  std::string name;
  if (!m_pDoc->PathName().empty()) name = (std::filesystem::path(m_pDoc->PathName()).parent_path() / "").string();
  if (!PromptFileName(name, IDS_OPEN_TITLE, true)) return;
  m_pDoc->OpenFile(name);
}

void CZentarApp::OnDropFile(const std::string& path) {
  if (!m_pDoc) return;
  // Reading a file drives the engine; never in the middle of its search.
  if (m_pDoc->m_game.IsThinking()) {
    m_droppedFile = path;
    m_pDoc->m_game.DeferWhileThinking(PENDING_LOAD);
    return;
  }
  m_pDoc->OpenFile(path);
}

void CZentarApp::OnFileNew() {
  if (m_pDoc) m_pDoc->FileNew();
}

void CZentarApp::RegisterCommands() {
  platform::CommandTarget& c = m_app.Commands();
  c.OnCommand(CMD_FILE_NEW, [this] { OnFileNew(); });
  c.OnCommand(CMD_FILE_LOAD, [this] { OnFileLoad(); });
  c.OnCommand(CMD_APP_ABOUT, [this] { ShowAboutBox(m_pFrame); });
  c.OnUpdateRange(CMD_FILE_RECENT_FIRST, CMD_FILE_RECENT_LAST, [this](platform::CommandUI& ui) { OnUpdateRecentFile(ui); });
  c.OnCommand(CMD_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
  c.OnCommand(CMD_HELP_ONLINE, [this] { OnHelp(); });
  c.OnCommand(CMD_HELP_HOME_PAGE, [] {
    if (platform::ShowMessage(res::String(IDS_ASK_HOME_PAGE), platform::MessageButtons::YesNo, platform::MessageIcon::Question) ==
        platform::Answer::Yes)
      ShellOpen(CAboutDialog::WebAddress());
  });
  c.OnCommand(CMD_PROMPT_FILE, [this] {
    std::string unused;
    PromptFileName(unused, 179, true);
  });
  // The three window sizes: the main window at the screen's top left.
  const struct {
    uint32_t id;
    int width, height, min_screen, checked_from, checked_to;
  } sizes[] = {{CMD_VIEW_SIZE_1024, 1024, 768, 924, 801, 1024},
               {CMD_VIEW_SIZE_800, 800, 600, 700, 641, 800},
               {CMD_VIEW_SIZE_640, 640, 480, 540, 0, 640}};
  for (const auto& sz : sizes) {
    c.OnCommand(sz.id, [this, sz] {
      if (!m_pFrame) return;
      int screen_w = 0, screen_h = 0;
      wxDisplaySize(&screen_w, &screen_h);
      const int height = std::min(sz.height, std::max(wxGetClientDisplayRect().GetHeight(), screen_h - 50));
      m_pFrame->SetSize(0, 0, sz.width, height);
    });
    c.OnUpdate(sz.id, [this, sz](platform::CommandUI& ui) {
      int screen_w = 0, screen_h = 0;
      wxDisplaySize(&screen_w, &screen_h);
      ui.Enable(screen_w >= sz.min_screen);
      const int w = m_pFrame ? m_pFrame->GetSize().GetWidth() : 0;
      ui.SetCheck(w >= sz.checked_from && w <= sz.checked_to);
    });
  }
  c.OnCommand(CMD_FILE_PRINT, [this] { OnFilePrint(true); });
  c.OnCommand(CMD_FILE_PRINT_DIRECT, [this] { OnFilePrint(false); });
}

void CZentarApp::OnUpdateRecentFile(platform::CommandUI& ui) {
  if (!m_pDoc) return;
  if (m_pDoc->IsHint()) {
    ui.Enable(false);
    return;
  }
  CGameController& g = m_pDoc->m_game;
  if (g.IsNetworkGame()) {
    const bool local = g.GetSideToMove() == LocalSide();
    const bool ended = m_engine.command(ENGINE_CMD_GET_PHASE, 0, 0) == PHASE_ENDED;
    if (ended ? local : !local) {
      ui.Enable(false);
      return;
    }
  }
  // The list's own rule: an entry is there to be chosen.
  ui.Enable(ui.id() - CMD_FILE_RECENT_FIRST < m_recent.Entries().size());
}

void CZentarApp::OnHelp() {
  // The program's folder is the working folder from start-up on.
  const wxFileName page(wxFileName::GetCwd(), kHelpFileName);
  const std::string path = page.GetFullPath().utf8_string();
  if (page.FileExists() && ShellOpen("file://" + path)) return;
  // Where the page is, so that it can be opened some other way.
  std::string text(res::String(IDS_NO_HELP));
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
  platform::ShowMessage(text, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

bool CZentarApp::RunPageSetup(wxPageSetupDialogData& data) {
  wxPageSetupDialog dialog(m_pFrame, &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  data = dialog.GetPageSetupDialogData();
  return true;
}

void CZentarApp::OnFilePrintSetup() {
  wxPageSetupDialogData data = m_pageSetup ? *m_pageSetup : wxPageSetupDialogData();
  if (!RunPageSetup(data)) return;
  m_pageSetup = std::make_unique<wxPageSetupDialogData>(data);
  // The paper goes to the printer; its choice of printer and output stays.
  wxPrintData& print = PrintData();
  const wxPrintData& chosen = data.GetPrintData();
  print.SetPaperId(chosen.GetPaperId());
  print.SetPaperSize(data.GetPaperSize());
  print.SetOrientation(chosen.GetOrientation());
}

wxPrintData& CZentarApp::PrintData() {
  if (!m_printData) m_printData = std::make_unique<wxPrintData>();
  return *m_printData;
}

platform::PageMargins CZentarApp::PrintMargins() const {
  // A4 less these is the page of PrintPageSize before any set-up.
  platform::PageMargins m = kDefaultPageMargins;
  if (m_pageSetup) {
    const wxPoint a = m_pageSetup->GetMarginTopLeft(), b = m_pageSetup->GetMarginBottomRight();
    m = {double(std::max(a.x, 0)), double(std::max(a.y, 0)), double(std::max(b.x, 0)), double(std::max(b.y, 0))};
  }
  return m;
}

void CZentarApp::PrintPageSize(int dpi, int32_t& width, int32_t& height) const {
  // A4 (210 x 297 mm) less 10 mm at the sides and 13 mm at top and bottom.
  double mm_w = 190.5, mm_h = 271.0;
  if (m_pageSetup) {
    const wxSize paper = m_pageSetup->GetPaperSize();
    const wxPoint a = m_pageSetup->GetMarginTopLeft(), b = m_pageSetup->GetMarginBottomRight();
    double w = paper.GetWidth(), h = paper.GetHeight();
    if (m_pageSetup->GetPrintData().GetOrientation() == wxLANDSCAPE) std::swap(w, h);
    // A paper the set-up could not size keeps the default page.
    if (w - a.x - b.x > 10 && h - a.y - b.y > 10) {
      mm_w = w - a.x - b.x;
      mm_h = h - a.y - b.y;
    }
  }
  width = static_cast<int32_t>(mm_w * dpi / 25.4);
  height = static_cast<int32_t>(mm_h * dpi / 25.4);
}

// ---- the windows' side of the document ----

bool CZentarApp::IsViewVisible() const { return m_pBoardView && m_pFrame && m_pFrame->IsShown(); }

bool CZentarApp::RunNewGameDialog(NewGameValues& v) {
  CNewGameDialog dialog(m_pFrame);
  dialog.SetBlackPlayer(v.blackPlayer);
  dialog.SetWhitePlayer(v.whitePlayer);
  dialog.SetLevel(v.level);
  dialog.SetBoardSizeIndex(v.boardSizeIndex);
  dialog.SetHandicapIndex(v.handicapIndex);
  dialog.SetKomiIndex(v.komiIndex);
  if (dialog.ShowModal() != wxID_OK) return false;
  v = dialog.Values();
  return true;
}

bool CZentarApp::RunGameSettingsDialog(int32_t& numbering) {
  CGameSettingsDialog dialog(m_pFrame);
  dialog.SetMoveNumbering(numbering);
  if (dialog.ShowModal() != wxID_OK) return false;
  numbering = dialog.GetMoveNumbering();
  return true;
}

void CZentarApp::SendToMainWindow(uint32_t command) { m_app.Execute(command); }

bool CZentarApp::RunOptionsSheet(DisplayOptions& values, const std::function<bool(const DisplayOptions&)>& apply) {
  COptionsSheet sheet(m_pFrame, values, apply);
  const bool ok = sheet.ShowModal() == wxID_OK;
  values = sheet.Page()->Values();
  return ok;
}

void CZentarApp::SetDisplayColour(uint32_t colour, int which) {
  if (m_pBoardView) m_pBoardView->SetDisplayColour(colour, which, true);
}

void CZentarApp::SetMoveListBackground(uint32_t colour) {
  if (m_pMoveList) m_pMoveList->SetBackgroundColour(colour);
}

void CZentarApp::ShowHint(const engine_move_record& r, int count) {
  if (m_pBoardView) m_pBoardView->ShowHint(r, count);
}

void CZentarApp::SetHintMode(bool on) {
  if (m_pBoardView) m_pBoardView->SetHintMode(on);
}

void CZentarApp::SetSystemMenu(bool shown) {
  if (!m_pFrame) return;
  long style = m_pFrame->GetWindowStyleFlag();
  style = shown ? style | wxSYSTEM_MENU | wxCLOSE_BOX : style & ~(wxSYSTEM_MENU | wxCLOSE_BOX);
  m_pFrame->SetWindowStyleFlag(style);
  m_pFrame->UpdateCommandUI();
}

void CZentarApp::UpdateToolbar() {
  if (m_pFrame) m_pFrame->UpdateCommandUI();
}

void CZentarApp::RedrawView() {
  if (!m_pBoardView) return;
  m_pBoardView->Refresh(false);
  m_pBoardView->OnSetCursor();
}

void CZentarApp::ShowMove(const engine_move_record& r, const engine_move_record* p, int mode) {
  if (m_pBoardView) m_pBoardView->ShowMove(r, p, mode);
}

void CZentarApp::SetLoadedCursor(bool wait) {
  if (!m_pBoardView) return;
  // Not waiting: the view's own pointer for the side to move.
  if (wait) m_pBoardView->SetCursor(wxCursor(wxCURSOR_WAIT));
  else m_pBoardView->OnSetCursor();
}

void CZentarApp::RefreshAfterTakeBack(const engine_move_record& r) {
  if (m_pBoardView) m_pBoardView->RefreshAfterTakeBack(r);
}

void CZentarApp::SyncShownBoard() {
  if (m_pBoardView) m_pBoardView->SyncShownBoard();
}

void CZentarApp::RedrawBoard(bool update_cursor) {
  if (!m_pBoardView) return;
  m_pBoardView->Refresh(false);
  if (update_cursor) m_pBoardView->OnSetCursor();
}

void CZentarApp::RunDeferredCommand(int32_t command) {
  if (!m_pDoc) return;
  switch (command) {
    // The save question was answered when New was asked for.
    case PENDING_NEW:
      if (m_pDoc->OnNewDocument()) m_pDoc->UpdateAllViews();
      break;
    case PENDING_LOAD: OnFileLoad(); break;
    case PENDING_SAVE: m_pDoc->OnSave(); break;
    case PENDING_SAVE_AS: m_pDoc->OnSaveAs(); break;
    case PENDING_CLOSE:
      if (m_pFrame) m_pFrame->Close();
      break;
    default: break;
  }
}

// ---- printing ----

platform::PrintOutcome CZentarApp::RunPrinter(platform::PicturePrintout& printout, wxPrintDialogData& data,
                                              bool prompt) {
  return platform::PrintOut(m_pFrame, data, printout, prompt);
}

namespace {

// The board view's printed page, taken when the printer asks for it.
platform::PicturePrintout BoardPrintout(CZentarView& view, const platform::PageMargins& margins) {
  return platform::PicturePrintout(std::string(res::String(IDS_APP_TITLE)), margins,
                                   [&view](platform::PageSurface& page, int dpi_x, int dpi_y) {
                                     view.PrintPage(page, dpi_x, dpi_y, PrintDate());
                                   });
}

}  // namespace

void CZentarApp::OnFilePrint(bool prompt) {
  if (!m_pBoardView) return;
  platform::PicturePrintout printout = BoardPrintout(*m_pBoardView, PrintMargins());
  wxPrintDialogData data(PrintData());
  const platform::PrintOutcome outcome = RunPrinter(printout, data, prompt);
  // The printer chosen in the dialog is the one of the next print.
  if (outcome == platform::PrintOutcome::Printed) PrintData() = data.GetPrintData();
  if (outcome == platform::PrintOutcome::Failed)
    platform::ShowMessage(kPrintFailed, platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

bool CZentarApp::PrintBoardToFile(const std::string& file, std::string* error) {
  if (!m_pBoardView || file.empty()) return false;
  platform::PicturePrintout printout = BoardPrintout(*m_pBoardView, PrintMargins());
  wxPrintDialogData data(PrintData());
  data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
  data.GetPrintData().SetFilename(wxString::FromUTF8(file));
  const bool printed = RunPrinter(printout, data, false) == platform::PrintOutcome::Printed;
  if (!printed && error != nullptr) *error = printout.WriteError();
  return printed;
}
