// The one document: the game (board graphics, controller, move clock, sound
// manager), the display flags and every game, file, option and view command
// with its update rule. Windows are reached only through CDocumentWindows,
// so the document and its commands run without a display.
#pragma once

#include <cstdint>
#include <string>

#include "app/core/BoardGraphics.h"
#include "app/core/GameController.h"
#include "app/core/SoundManager.h"
#include "app/core/dialog_values.h"
#include "platform/core/document.h"

// DocFlags bits.
enum : int32_t {
  DF_ALWAYS = 0x1,
  DF_COORDINATES = 0x2,
  DF_NETWORK_AVAILABLE = 0x4,
  DF_NUMBERS_NONE = 0x8,
  DF_NUMBERS_ALL = 0x10,
  DF_WIN9X = 0x40,
  DF_ANALOGUE_CLOCK = 0x100,
  DF_HINT = 0x200,
  DF_FLASH_LAST = 0x400,
};

// What the document needs of the program's windows; the defaults are those
// of a program without windows (tests).
class CDocumentWindows : public GameControllerHost {
 public:
  // The board view is shown (false during start-up).
  virtual bool IsViewVisible() const { return false; }
  // The New Game dialog; false on Cancel.
  virtual bool RunNewGameDialog(NewGameValues&) { return false; }
  // The Game Settings dialog (move numbering); false on Cancel.
  virtual bool RunGameSettingsDialog(int32_t&) { return false; }
  // A command for the main window (as WM_COMMAND).
  virtual void SendToMainWindow(uint32_t /*command*/) {}
  // Hint animation and its hook.
  virtual void ShowHint(const engine_move_record&, int /*count*/) {}
  virtual void SetHintMode(bool) {}
  // The close box and system menu during a hint.
  virtual void SetSystemMenu(bool /*shown*/) {}
  virtual void UpdateToolbar() {}
  // Display flags changed: redraw with a cursor update.
  virtual void RedrawView() {}
  // Prisoner, komi, level and handicap panes need no work here: their update
  // handlers are the document's.
};

class CZentarDoc : public platform::Document, public GameControllerHost {
 public:
  explicit CZentarDoc(EngineSeam& engine = RealEngine(), CDocumentWindows* windows = nullptr);
  ~CZentarDoc() override;

  void SetWindows(CDocumentWindows* windows) { m_pWindows = windows ? windows : &m_noWindows; }
  CDocumentWindows& Windows() { return *m_pWindows; }

  // platform::Document
  bool OnNewDocument() override;
  void DeleteContents() override;

  void LoadDocSettings();
  void SaveDocSettings();
  void OnGameLoaded();

  // An engine command, for the view's questions (phase, move records).
  int32_t EngineCommand(uint32_t n, intptr_t a = 0, intptr_t b = 0) { return m_engine.command(n, a, b); }
  // The side to move as the view and the rules see it.
  int32_t SideToMove() { return m_game.GetSideToMove(); }
  bool IsHint() const { return (m_nDocFlags & DF_HINT) != 0; }

  // Commands (also reachable from tests).
  void OnPass();
  void OnHint();
  void OnStopGame();
  void OnResign();
  void OnSave();
  void OnSaveAs();
  void OnGameSettings();

  // Update rules.
  bool RuleP();
  bool RuleR();
  bool RuleT();
  bool RuleN();
  bool RuleV();

  // Status pane texts.
  std::string PrisonerText() const;
  std::string KomiText() const;
  std::string HandicapText() const;
  // Empty when the pane is disabled (no computer player).
  std::string LevelText() const;

  // GameControllerHost: everything goes on to the windows, the modified
  // flag to the document.
  void SetModified(bool modified) override { platform::Document::SetModified(modified); }
  void MoveListAddMove(const engine_move_record& r, const MoveListEntry& e) override {
    m_pWindows->MoveListAddMove(r, e);
  }
  void MoveListAddResign(int32_t c, const MoveListEntry& e) override { m_pWindows->MoveListAddResign(c, e); }
  void MoveListRedraw() override { m_pWindows->MoveListRedraw(); }
  void MoveListReset() override { m_pWindows->MoveListReset(); }
  void SetTimer(uint32_t id, uint32_t ms) override { m_pWindows->SetTimer(id, ms); }
  void KillTimer(uint32_t id) override { m_pWindows->KillTimer(id); }
  void ShowMove(const engine_move_record& r, const engine_move_record* p, int mode) override {
    m_pWindows->ShowMove(r, p, mode);
  }
  void RefreshAfterTakeBack(const engine_move_record& r) override { m_pWindows->RefreshAfterTakeBack(r); }
  void RedrawBoard(bool cursor) override { m_pWindows->RedrawBoard(cursor); }
  void EnterSetupMode() override { m_pWindows->EnterSetupMode(); }
  void LeaveSetupMode() override { m_pWindows->LeaveSetupMode(); }
  void ReloadToolbarImages(uint32_t id) override { m_pWindows->ReloadToolbarImages(id); }
  void RunDeferredCommand(int32_t c) override { m_pWindows->RunDeferredCommand(c); }
  void RunNetworkWizard() override { m_pWindows->RunNetworkWizard(); }
  bool IsHintActive() const override { return (m_nDocFlags & DF_HINT) != 0; }
  int32_t LocalSide() const override { return m_pWindows->LocalSide(); }

  int32_t m_nDocFlags = 0;
  int32_t m_nSpeed = 1;
  uint32_t m_crText = 0, m_crHiText = 0, m_crBackground = 0;
  int32_t m_nReserved[2] = {0, 0};
  int32_t m_nBlackCursorIndex = 0, m_nWhiteCursorIndex = 0;
  int32_t m_nReserved2 = 0;
  int32_t m_nShownClockState = 0;
  CBoardGraphics m_graphics;
  CGameController m_game;
  CMoveClock m_clock;
  CSoundManager m_sound;
  void* m_pNetGame = nullptr;  // no network game object without DirectX

 private:
  void RegisterCommands();
  void Redraw();
  int32_t NPrime();
  bool AtEnd();
  int32_t Phase();
  bool Thinking();

  CDocumentWindows m_noWindows;
  CDocumentWindows* m_pWindows;
  EngineSeam& m_engine;
};
