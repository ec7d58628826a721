// The program's one document: it owns the game (the controller and its move
// clock) and keeps it in files. This header holds what the saved games need;
// the document's commands, update handlers and settings join it in their
// own source files.
//
// Files: ".vlm" (the program's own archive), ".sav" (the older fixed
// layout) and ".sgf", chosen by the file name's extension. A file is read
// whole and checked field by field before the first engine command; a file
// that is refused, or that the engine refuses part-way, ends as a failed
// load: a message, and a fresh game on the settings the document had
// before (never a half-loaded game). Saving writes a new file and renames
// it over the old one, so a failed save leaves the old file whole.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/core/BoardGraphics.h"
#include "app/core/GameController.h"
#include "app/core/dialog_values.h"
#include "app/core/engine_seam.h"
#include "net/NetworkDocument.h"
#include "platform/core/archive.h"
#include "platform/core/document.h"
#include "sound/SoundManager.h"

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

// The display page of the options sheet: what it shows and applies.
struct DisplayOptions {
  bool coordinates = false;    // DocFlags 0x2
  bool digitalClock = false;   // DocFlags 0x100 clear: the move list's second display
  bool flashMove = false;      // DocFlags 0x400
  bool stoneSound = false;     // shown and taken back, applied nowhere
  int32_t numbering = 1;       // MoveNumbering
  uint32_t text = 0, hiText = 0, background = 0;  // palette-relative colours
};
// Which colour the board view's colour hook is offered.
enum : int { DISPLAY_TEXT_COLOUR = 0, DISPLAY_HITEXT_COLOUR = 1, DISPLAY_BACKGROUND_COLOUR = 2 };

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
  // The options sheet, opened with values; apply runs for Apply and OK and
  // answers false to keep the sheet open. False when nothing was shown.
  virtual bool RunOptionsSheet(DisplayOptions&, const std::function<bool(const DisplayOptions&)>& /*apply*/) {
    return false;
  }
  // A pane colour changed: the board view's hook and the move list's
  // background (which may throw; the document reports it).
  virtual void SetDisplayColour(uint32_t /*colour*/, int /*which*/) {}
  virtual void SetMoveListBackground(uint32_t /*colour*/) {}
  // The frame's main toolbar.
  virtual bool IsMainToolbarShown() const { return false; }
  virtual void ToggleMainToolbar() {}
  // The network game object's disconnect (reset: a fresh game after it)
  // and its chat window; a program without a network game has neither.
  virtual void NetworkDisconnect(bool /*reset*/) {}
  virtual void ToggleChatWindow() {}
  virtual bool IsChatWindowOpen() const { return false; }
  // A file was opened or saved: it goes first on the recent-file list.
  virtual void AddToRecentFileList(const std::string& /*path*/) {}
  // The pointer after a load: the wait cursor or the arrow.
  virtual void SetLoadedCursor(bool /*wait*/) {}
  // Prisoner, komi, level and handicap panes need no work here: their update
  // handlers are the document's.
};

class CNetworkGame;
struct SgfGame;  // a record as the SGF reader found it (SgfFile.cpp)

// The hint of UpdateAllViews for a change of the game (0: repaint all).
inline intptr_t GameChangeHint(const GameChange& change) { return reinterpret_cast<intptr_t>(&change); }
inline const GameChange* GameChangeOfHint(intptr_t hint) { return reinterpret_cast<const GameChange*>(hint); }

class CZentarDoc : public platform::Document, public GameChangeSink, public CNetworkDocument {
 public:
  // The engine and host must outlive the document.
  explicit CZentarDoc(EngineSeam& engine = RealEngine(), GameControllerHost* host = nullptr);
  // Stops the engine and keeps the display settings.
  ~CZentarDoc() override;

  // The windows the commands reach (none: a program without windows).
  void SetWindows(CDocumentWindows* windows) { m_pWindows = windows ? windows : &m_noWindows; }
  CDocumentWindows& Windows() { return *m_pWindows; }

  // ---- new game, settings (the document's commands) ----
  bool OnNewDocument() override;
  void LoadDocSettings();
  void SaveDocSettings();

  // An engine command, for the view's questions (phase, move records).
  int32_t EngineCommand(uint32_t n, intptr_t a = 0, intptr_t b = 0) { return m_engine.command(n, a, b); }
  // The side to move as the view and the rules see it.
  int32_t SideToMove() override { return m_game.GetSideToMove(); }
  bool IsHint() const { return (m_nDocFlags & DF_HINT) != 0; }

  // The game changed: the modified flag as the change says, then every view
  // updated with the change as the hint.
  void GameChanged(const GameChange& change) override;
  // A click of the board view on a point: the controller's answer carried
  // out (the new-game offer, a refusal's message, the views updated).
  ClickResult OnBoardClick(uint32_t point);

  // Commands (also reachable from tests).
  void OnPass();
  void OnHint();
  void OnStopGame();
  void OnResign();
  void OnSave();
  void OnSaveAs();
  void OnGameSettings();
  // The options sheet's display page: its values from the document, and
  // applied back (false, with a message, when the move list refused the
  // background colour).
  void OnOptions();
  DisplayOptions CurrentDisplayOptions() const;
  bool ApplyDisplayOptions(const DisplayOptions& values);
  void OnDisconnect();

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

  // ---- files (platform::Document) ----
  bool OnOpenDocument(const std::string& path) override;
  void DeleteContents() override;
  // Reads the file by its extension; a refused file ends as a failed load.
  bool ReadFile(const std::string& path) override;
  // Writes the file by its extension: another extension is refused before
  // anything is written; so is a save while the engine thinks.
  bool WriteFile(const std::string& path) override;
  // Saving under a name; with none, or with a read-only file's (which is
  // never replaced), the file's own name (or the title with the program's
  // extension) is offered in the Save As prompt, whose answer always ends
  // in that extension. A saved file goes first on the recent-file list.
  bool DoSave(const std::string& name, bool replace = true) override;

  // The framework's Serialize: the format by the archive's file name. On
  // loading, a failure resets the game (see ResetAfterFailedLoad) and has
  // been reported; on storing, an unknown extension is reported.
  bool Serialize(platform::Archive& ar);

  // The formats. Readers answer false when the file is refused (a file
  // that ends early also throws platform::ArchiveError); writers fill the
  // archive and answer false when the engine gives no game state block.
  bool ReadVlmFile(platform::Archive& ar);
  bool WriteVlmFile(platform::Archive& ar);
  bool ReadSavFile(platform::Archive& ar);
  bool WriteSavFile(platform::Archive& ar);
  bool ReadSgf(platform::Archive& ar);
  bool WriteSgf(platform::Archive& ar);
  // Writes the engine's game state block with its length word, the filler
  // zeroed; false, writing nothing, when the engine's block is not one a
  // reader takes (a failure would otherwise be reported as a save).
  bool WriteEngineBlock(platform::Archive& ar);

  // A whole file received from the network peer (its kind as sent): read
  // as an opened file is, without sending it back; false when refused
  // (then the game is reset as after a failed open).
  bool ReadReceivedFile(int32_t kind, std::vector<uint8_t> bytes) override;

  // After a successful load: the clock as the game stored it, prisoners
  // and board copies, and the marking reminder.
  void OnGameLoaded();

  // ---- the network game's part (a game without a peer has none) ----
  // The peer has acknowledged the session (received files may be loaded).
  virtual bool PeerAcknowledged() const;
  virtual void SendGameParams();
  virtual void SendGameFile(int32_t kind, std::span<const uint8_t> bytes);
  CNetworkGame* NetGame() const override { return m_pNetGame; }

  // ---- what the network game reaches (DocNetwork.cpp) ----
  void SetNetworkFlag(bool on) override;
  void MakePlayersHuman() override { m_game.MakePlayersHuman(); }
  std::string PlayerName(int32_t colour) const override;
  void SetPlayerName(int32_t colour, const std::string& name) override { m_game.SetPlayerName(colour, name); }
  std::string PlaceholderName(int32_t colour) const override;
  int32_t Handicap() const override { return m_game.Settings().m_nHandicap; }
  float Komi() const override { return m_game.Settings().m_fKomi; }
  int32_t BoardSizeIndex() override { return Cmd(ENGINE_CMD_GET_BOARD_SIZE); }
  int32_t BoardLines() override { return m_game.BoardLines(); }
  bool HasSetupPosition() const override { return (m_game.Settings().m_nGameFlags & GF_SETUP_POSITION) != 0; }
  int32_t FirstSide() const override { return m_game.Settings().m_nFirstSide; }
  void SetFirstSide(int32_t side) override { m_game.Settings().m_nFirstSide = side; }
  int32_t MoveCount() override { return m_game.GetMoveCount(); }
  bool IsThinking() override { return m_game.IsThinking(); }
  int64_t UsedTime(int32_t colour) const override { return m_game.UsedTime(colour); }
  bool IsGameEnded() const override { return (m_game.Settings().m_nGameFlags & (GF_GAME_OVER | GF_RESIGNED)) != 0; }
  bool IsMarkingOrSetup() const override {
    return (m_game.Settings().m_nGameFlags & (GF_MARKING | GF_SETUP_MODE)) != 0;
  }
  bool IsMarking() const override { return (m_game.Settings().m_nGameFlags & GF_MARKING) != 0; }
  const uint32_t* CurrentBoard() override;
  uint32_t CurrentBoardCell(uint32_t point) override;
  std::span<const uint8_t> CurrentScoreMarks() const override { return m_game.Marks().marks; }
  void ApplyPeerGameParams(float komi, int32_t size_index, int32_t handicap_stones) override;
  bool PlayPeerMove(const engine_move_record& move, int64_t time_used, int64_t total, bool version1) override;
  void PlayPeerResign(int64_t time_used) override { m_game.ApplyPeerResign(time_used); }
  void TakeBack() override { m_game.TakeBack(); }
  void Replay() override { m_game.Replay(); }
  void GoToMove(int32_t n) override { m_game.GoToMove(n); }
  void PutSetupStone(uint32_t point, uint32_t stone) override;
  void SetPeerScoreMarks(size_t from, std::span<const uint8_t> marks) override;
  void CountPeerScore() override;
  void NewGameForPeer() override;
  void ResetToLocalGame() override;
  void StartMoveClock() override { m_clock.StartMoveNow(); }
  void UpdateViews() override { UpdateAllViews(); }
  bool OfferToSave() override { return SaveModified(); }
  void ShowTurnCursor() override { m_pWindows->SetLoadedCursor(false); }
  void RedrawMoveList() override { m_pWindows->MoveListRedraw(); }

  CGameController& Game() { return m_game; }
  CMoveClock& Clock() { return m_clock; }


  int32_t m_nDocFlags = 0;  // DocFlags
  int32_t m_nSpeed = 1;     // kept in the settings, read by nothing
  uint32_t m_crText = 0, m_crHiText = 0, m_crBackground = 0;
  int32_t m_nReserved[2] = {0, 0};
  int32_t m_nBlackCursorIndex = 0, m_nWhiteCursorIndex = 0;
  int32_t m_nReserved2 = 0;
  int32_t m_nShownClockState = 0;
  CBoardGraphics m_graphics;

 protected:
  EngineSeam& m_engine;
  GameControllerHost m_noHost;
  GameControllerHost* m_pHost;

 public:
  CGameController m_game;
  CMoveClock m_clock;
  CSoundManager m_sound;
  CNetworkGame* m_pNetGame = nullptr;  // owned; none without network play

 private:
  // The controller's game settings as a load found them, put back when the
  // load fails so that the fresh game is the old one's.
  struct LoadSnapshot {
    int32_t size_index = 0;
    GameSettings settings;
    ScoreMarks marks;
    bool swapped = false;
  };
  LoadSnapshot TakeSnapshot();
  // Serialize's loading side. An opened file (not one received from the
  // peer) waits for the peer's acknowledgement in a network game and is
  // sent to the peer once loaded.
  bool Load(platform::Archive& ar, bool opened);
  // A failed load: the snapshot back, NewGame(1), the game parameters to
  // the peer in a network game, no file name (so Save asks for one).
  void ResetAfterFailedLoad(const LoadSnapshot& before);
  // A refusal: the message (the file's bad format unless the reader showed
  // its own), then the reset.
  void RefuseLoad(const platform::Archive& ar, const LoadSnapshot& before);
  int32_t Cmd(uint32_t n, intptr_t a = 0, intptr_t b = 0) { return m_engine.command(n, a, b); }
  // Shared steps of the readers: the resigning side for a marker's line,
  // the resignation flag as the loaded position says, and the first side.
  int32_t ResignerColour(int32_t moves);
  void SetResignedFlag();
  void DeriveFirstSide();
  // The reader showed its own message for the refusal.
  bool m_bRefusalShown = false;
  // What the reader found wrong and where: a line added to the refusal.
  std::string m_strRefusalDetail;
  // What a reader changed in a file it took (a value cut short): told once
  // after the load.
  std::string m_strLoadNote;
  // What an SGF record says beyond the game it loads to: the comment after
  // its last move, which no move-list entry holds, and its result as
  // written. Both are written back while the game still ends as the record
  // did (the same moves, the same resignation marker or none).
  struct RecordEnd {
    std::string comment;
    std::string result;
    bool has_result = false;
    int32_t moves = -1;
    engine_move_record last{};
    bool resigned = false;
    MoveListEntry marker;
  };
  RecordEnd m_recordEnd;
  bool RecordEndApplies();
  // The SGF reader's steps once the text is read: the starting position,
  // the settings, the moves, what the record says beyond them, the note of
  // cut values and the clock; false when the engine refuses the position
  // or a move (the refusal's line is set).
  bool SetUpSgfPosition(const SgfGame& file);
  void TakeSgfSettings(const SgfGame& file);
  bool PlaySgfMoves(const SgfGame& file);
  void KeepSgfRecordEnd(const SgfGame& file);
  void NoteSgfCuts(const SgfGame& file);
  void StartSgfClock();
  // The SGF writer's parts of the file, in their order: the game
  // properties, the result, the starting position and first side, and a
  // node for each move; each node's comment.
  std::string SgfGameProperties(int32_t lines);
  std::string SgfResult(int32_t moves, bool record_end);
  std::string SgfStartingPosition(int32_t lines);
  std::string SgfMoveNodes(int32_t moves, bool record_end);
  std::string SgfCommentAfter(int32_t k, int32_t moves, bool record_end);

  // Every command of the document and its state in the menus, in groups;
  // the game controller's own commands come last.
  void RegisterCommands();
  void RegisterMoveCommands();
  void RegisterNavigationCommands();
  void RegisterGameFlowCommands();
  void RegisterSetupCommands();
  void RegisterFileCommands();
  void RegisterViewCommands();
  void RegisterNetworkCommands();
  void RegisterStatusPanes();
  void Redraw();
  int32_t NPrime();
  bool AtEnd();
  int32_t Phase();
  bool Thinking();
  int32_t LocalSide() { return m_pWindows->LocalSide(); }

  CDocumentWindows m_noWindows;
  CDocumentWindows* m_pWindows = &m_noWindows;
};

// The names a new game gives its human players.
inline constexpr const char* kBlackPlaceholder = "Black Player";
inline constexpr const char* kWhitePlaceholder = "White Player";

inline std::string CZentarDoc::PlaceholderName(int32_t colour) const {
  return colour == 1 ? kBlackPlaceholder : kWhitePlaceholder;
}

// The framework's message for a file that cannot be read or written as its
// extension says; %1 is the file name.
inline constexpr const char* kBadFormatMessage = "%1 has a bad format.";
// The message with %1 replaced.
std::string BadFormatText(const std::string& file_name);
// The file prompt's answer to a name whose extension no format has.
std::string RefusedExtensionText(const std::string& file_name);

// From on: the first settings write that fails is told to the user, with
// its reason, once until the next on; off: none is told (the desktop turns
// it on for its session and off before the writes of its end).
void TellSettingsWriteFailures(bool on);

// The file prompt of Load and Save As (title: a string id; open or save),
// offering the three formats, the program's own first. The program's
// extension is taken off the offered name. A chosen name that ends in a
// format's extension keeps it; one without an extension gets the chosen
// filter's (the program's own when cancelled); one with any other
// extension is refused with a message that names the three, and the prompt
// opens again on that name for another. True only when a usable name was
// chosen.
bool PromptDocFileName(std::string& name, uint32_t title, bool open);
// The folder a prompt for name starts in: the name's own folder, else the
// folder of the last file chosen in a prompt, else the user's home.
std::string PromptStartFolder(const std::string& name);
// Forgets the last folder chosen (for tests).
void ForgetPromptFolder();
inline constexpr const char* kSgfFilterName = "SGF Files (*.sgf)";
inline constexpr const char* kSavFilterName = "Older Velmora Go Files (*.sav)";
