// The program: start-up, the run loop's game checks, the fatal path, File
// Load with its prompt, the two settings profiles, and the hub through
// which the document, the board view and the frame reach each other.
//
// It attaches to the desktop layer's application object rather than being
// it, so the GUI tests (whose application object is the layer's own) run
// the same start-up and loop checks as the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ZentarDoc.h"
#include "platform/core/host_hooks.h"
#include "platform/core/recent_files.h"
#include "platform/wx/print.h"

namespace platform {
class App;
class CommandUI;
class Frame;
}  // namespace platform
class wxPageSetupDialogData;
class wxPrintData;
class wxPrintDialogData;
class CZentarView;
class CMoveList;
class CComment;
class CSmallLogoWindow;
class CNetworkWindowsWx;

class CZentarApp : public CDocumentWindows {
 public:
  explicit CZentarApp(platform::App& app, EngineSeam& engine = RealEngine());
  ~CZentarApp() override;
  CZentarApp(const CZentarApp&) = delete;
  CZentarApp& operator=(const CZentarApp&) = delete;

  // The one program object (null when none is attached).
  static CZentarApp* Get();

  // Start-up with the command line's arguments (the program name left out):
  // a file to open, or "-p FILE" to print the board to FILE (PostScript)
  // after opening it, without any dialog; a print ends the program at
  // once (Quit with 0 when printed, 1 when not) and shows no window. The
  // program itself prints before the toolkit starts
  // (app/paint/CommandLinePrint.h), onto the same page.
  bool InitInstance(const std::vector<std::string>& args);
  // What the run loop checks after every message.
  void AfterMessage();
  // An exception escaped a message: reported, the game offered for saving,
  // everything closed; the loop ends with -1.
  bool HandleLoopException();

  void OnFileLoad();
  // The file prompt of Load and Save As; name in and out.
  bool PromptFileName(std::string& name, uint32_t title, bool open);
  void UseGoProfile();
  // Nothing calls it: the sound manager opens the product's section itself
  // (CSoundManager::kProfile); a reader of it through the program's store would.
  void UseProductProfile();
  // A file dropped on the main window.
  void OnDropFile(const std::string& path);
  // Print (57607) with the print dialog first, or direct print (57608) to
  // the printer of the print data; a failure is reported, a cancel is not.
  void OnFilePrint(bool prompt);
  // The board printed as PostScript into file, with no dialog.
  // *error (when not null) says "FILE could not be written: reason" when
  // the file could not be written.
  bool PrintBoardToFile(const std::string& file, std::string* error = nullptr);
  // Runs the printer on the one page; the tests answer here in place of
  // the desktop's print dialog.
  virtual platform::PrintOutcome RunPrinter(platform::PicturePrintout& printout, wxPrintDialogData& data, bool prompt);
  // The printer, paper and output of the prints that follow: the page
  // set-up's paper and orientation, the print dialog's last choices.
  wxPrintData& PrintData();
  // The margins of the printed page: the set-up's, or 10 mm at the sides
  // and 13 mm at top and bottom before any set-up.
  platform::PageMargins PrintMargins() const;
  // New: the new-document routine, then every view updated.
  void OnFileNew();
  // Print set-up: the page chosen is kept for the prints that follow.
  void OnFilePrintSetup();
  // The page set-up dialog on data; false on Cancel.
  virtual bool RunPageSetup(wxPageSetupDialogData& data);
  // Width and height of the printed page in dots at dpi: the set-up
  // paper less its margins, or A4 less small margins before any set-up.
  void PrintPageSize(int dpi, int32_t& width, int32_t& height) const;
  // Help contents: the help page beside the program, in the desktop's viewer.
  void OnHelp();
  // Recent files 57616..57619: off during a hint and, in a network game,
  // while the rules keep the local side from starting another game.
  void OnUpdateRecentFile(platform::CommandUI& ui);

  // CDocumentWindows
  bool IsViewVisible() const override;
  bool RunNewGameDialog(NewGameValues& values) override;
  bool RunGameSettingsDialog(int32_t& numbering) override;
  void SendToMainWindow(uint32_t command) override;
  void ShowHint(const engine_move_record& r, int count) override;
  void SetHintMode(bool on) override;
  void SetSystemMenu(bool shown) override;
  void UpdateToolbar() override;
  void RedrawView() override;
  void AddToRecentFileList(const std::string& path) override { m_recent.Add(path); }
  void SetLoadedCursor(bool wait) override;
  void ShowMove(const engine_move_record& r, const engine_move_record* p, int mode) override;
  void RefreshAfterTakeBack(const engine_move_record& r) override;
  void RedrawBoard(bool update_cursor) override;
  void SyncShownBoard() override;
  void RunDeferredCommand(int32_t command) override;
  // The move list pane and the frame's bars (ZentarAppFrame.cpp).
  void MoveListAddMove(const engine_move_record& r, const MoveListEntry& e) override;
  void MoveListAddResign(int32_t colour, const MoveListEntry& e) override;
  void MoveListRedraw() override;
  void MoveListReset() override;
  void SetTimer(uint32_t id, uint32_t ms) override;
  void KillTimer(uint32_t id) override;
  void EnterSetupMode() override;
  void LeaveSetupMode() override;
  void ReloadToolbarImages(uint32_t bitmap_id) override;
  bool RunOptionsSheet(DisplayOptions& values, const std::function<bool(const DisplayOptions&)>& apply) override;
  void SetDisplayColour(uint32_t colour, int which) override;
  void SetMoveListBackground(uint32_t colour) override;
  bool IsMainToolbarShown() const override;
  void ToggleMainToolbar() override;
  void SetModified(bool modified) override {
    if (m_pDoc) m_pDoc->SetModified(modified);
  }
  bool IsHintActive() const override { return m_pDoc && m_pDoc->IsHint(); }
  // The network game (ZentarAppNet.cpp): the wizard, the sends of the
  // controller, the local colour, the disconnect and the chat window.
  void RunNetworkWizard() override;
  void NetSendMove(const engine_move_record& move, const MoveListEntry& entry) override;
  void NetSendPass(TimeSeconds time_used) override;
  void NetSendResign(TimeSeconds time_used) override;
  void NetSendScoreMarks() override;
  void NetSendGameParams() override;
  void NetSendSetupPosition() override;
  void NetSendReset() override;
  void NetSendFirstSide(int32_t side) override;
  int32_t LocalSide() const override;
  void NetworkDisconnect(bool reset) override;
  void ToggleChatWindow() override;
  bool IsChatWindowOpen() const override;
  CNetworkWindowsWx* NetWindows() { return m_netWindows.get(); }

  std::string m_strDefaultExt;
  std::string m_strFilterName;
  CZentarDoc* m_pDoc = nullptr;
  CZentarView* m_pBoardView = nullptr;
  CMoveList* m_pMoveList = nullptr;    // the move list pane comes with the main frame
  CComment* m_pComment = nullptr;      // no code creates that pane
  CSmallLogoWindow* m_pLogoWnd = nullptr;

  platform::Frame* MainFrame() const { return m_pFrame; }
  bool HasDroppedFile() const { return m_droppedFile.has_value(); }
  platform::RecentFileList& RecentFiles() { return m_recent; }
  // A file prompt the test answers needs the generic dialog; the app asks
  // for it here. Printing target of "-p" (a PostScript file).
  std::string m_printTo;
  // Start-up shows the splash unless a file is named; tests that need the
  // window at once switch it off.
  bool m_bSplashWanted = true;

 private:
  // The steps of InitInstance, in order.
  std::string ReadCommandLine(const std::vector<std::string>& args);
  bool EnterFolderWithSettings();
  bool CreateDocumentAndWindows();
  bool OpenStartingGame(const std::string& file, bool print_only, bool& file_read);
  bool LoadBoardPictures();
  void PrintFromCommandLine(bool file_read);
  void ShowMainWindow();
  void InstallRunHooks();

  void RegisterCommands();
  // The main frame with the move list and the board view in its splitter.
  bool CreateMainFrame();

  // The move list pane as a view of the document: a listed move or
  // resignation becomes its line.
  class MoveListView : public platform::DocumentView {
   public:
    explicit MoveListView(CZentarApp& app) : m_program(app) {}
    void OnUpdate(platform::DocumentView* sender, intptr_t hint) override;

   private:
    CZentarApp& m_program;
  };

  platform::App& m_app;
  EngineSeam& m_engine;
  MoveListView m_moveListView{*this};
  std::unique_ptr<CZentarDoc> m_doc;
  platform::Frame* m_pFrame = nullptr;
  platform::RecentFileList m_recent{4};
  std::unique_ptr<wxPageSetupDialogData> m_pageSetup;  // the last confirmed page set-up
  std::unique_ptr<wxPrintData> m_printData;            // made at the first print or set-up
  // A file dropped while the engine thought, opened when it returns.
  std::optional<std::string> m_droppedFile;
  bool m_fatal = false;
  platform::HostHooks m_previousHooks;  // put back when the program goes
  std::unique_ptr<CNetworkWindowsWx> m_netWindows;  // the network game's dialogs
  // The network game's windows over the main frame, once it exists.
  void AttachNetworkWindows();
};
