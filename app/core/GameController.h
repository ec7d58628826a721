// The game controller: one game's players, levels, flags, move list, clocks
// and score marks, and the only part of the front end that drives the
// engine. It plays user, peer and computer moves, defers commands that
// arrive while the engine thinks, keeps the move list, prisoners and used
// times in step with the engine, starts games, navigates, places handicap
// and set-up stones, asks for hints, runs the clocks and counts the score.
//
// Everything the windows do in answer (the move list pane, the board view,
// the frame's bars, the document's file commands) goes through
// GameControllerHost, whose defaults do nothing, so the controller runs and
// is tested without a display.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/DibBitmap.h"
#include "app/core/engine_seam.h"
#include "engine/engine_command.h"

namespace platform {
class CommandTarget;
class CommandUI;
}  // namespace platform

class CGameController;
class CMoveClock;

// Whole seconds, for points in time and for spans alike.
using TimeSeconds = int64_t;

// GameFlags bits.
enum : int32_t {
  GF_NETWORK = 0x1,
  GF_SETUP_POSITION = 0x2,
  GF_GAME_OVER = 0x4,
  GF_RESIGNED = 0x8,
  GF_SETUP_MODE = 0x10,
  GF_MARKING = 0x20,
  GF_RUN_WIZARD = 0x80,
  GF_STOPPED = 0x100,
  GF_TOOL_BLACK = 0x200,
  GF_TOOL_WHITE = 0x400,
  GF_TOOL_ALTERNATE = 0x800,
  GF_TOOL_REMOVE = 0x1000,
  GF_TOOLS = GF_TOOL_BLACK | GF_TOOL_WHITE | GF_TOOL_ALTERNATE | GF_TOOL_REMOVE,
};

// PendingCommand values.
enum : int32_t {
  PENDING_NONE = 0,
  PENDING_NEW = 1,
  PENDING_LOAD = 2,
  PENDING_SAVE = 3,
  PENDING_CLOSE = 4,
  PENDING_SAVE_AS = 5,
  PENDING_PAUSE = 10,
};

// ClockState values.
enum : int32_t { CLOCK_RUNNING = 1, CLOCK_STOPPED = 2 };

// Window timers of the move list pane.
enum : uint32_t { IDT_GAME_CLOCK = 1, IDT_COUNTDOWN = 2 };

// Kind bit of a resignation marker; an ordinary move's kind word is 0.
constexpr int32_t MOVE_KIND_RESIGN = 1;
// Flag a last-move query adds for a resignation marker.
constexpr uint32_t MOVE_FLAG_RESIGN_MARKER = 0x10;
// Next move numbers from here on are refused: a game has at most 398 moves.
constexpr int32_t MOVE_LIMIT = 399;

struct MoveListEntry {
  TimeSeconds time = 0;   // time used for the move
  TimeSeconds total = 0;  // the player's used time after it
  int32_t kind = 0;       // (move number << 16) | kind bits
  std::string comment;

  bool IsResignMarker() const { return (kind & MOVE_KIND_RESIGN) != 0; }
  int32_t MoveNumber() const { return kind >> 16; }
  bool operator==(const MoveListEntry&) const = default;
};

// Score mark values (index (y - 1) * N + (x - 1)).
enum : uint8_t {
  MARK_NEUTRAL = 0,
  MARK_BLACK_ALIVE = 1,
  MARK_WHITE_ALIVE = 2,
  MARK_BLACK_TERRITORY = 3,
  MARK_WHITE_TERRITORY = 4,
  MARK_DEAD_WHITE = 5,
  MARK_DEAD_BLACK = 6,
};

struct ScoreMarks {
  std::array<uint8_t, 361> marks{};
  uint8_t& operator[](size_t i) { return marks[i]; }
  uint8_t operator[](size_t i) const { return marks[i]; }
};

// A change of the game the views show. The document takes each one: its
// modified flag as the change says, then every view updated with the change
// as the hint (the board view shows a move or a point, the move list pane
// adds a line).
struct GameChange {
  enum Kind : int32_t {
    MODIFIED_ONLY,  // only the modified flag
    MOVE_LISTED,    // a move is in the move list: move and entry
    RESIGN_LISTED,  // colour resigned: entry
    MOVE_SHOWN,     // a move (or set-up stone) to show: move, previous, mode
    POINT_CHANGED,  // a score mark at move's point
  };
  Kind kind = MODIFIED_ONLY;
  // -1: the flag stays; 0 or 1: the document's modified flag becomes it.
  int32_t modified = -1;
  const engine_move_record* move = nullptr;
  const engine_move_record* previous = nullptr;
  const MoveListEntry* entry = nullptr;
  int32_t colour = 0;
  // ShowMove's mode: 1 quiet, 2 with the stone's click.
  int mode = 2;
};

// Where the controller's changes go: the document (GameChange).
class GameChangeSink {
 public:
  virtual ~GameChangeSink() = default;
  virtual void GameChanged(const GameChange& change) = 0;
};

class GameControllerHost;
// A change done as the windows of host do it (the modified flag, the move
// list pane's line and redraw, the board view's move): what a controller
// without a document does, and what the program's views do with a hint.
void ApplyGameChange(const GameChange& change, GameControllerHost& host);

// What a click on a board point came to (CGameController::ClickPoint).
struct ClickResult {
  enum Kind : int32_t {
    IGNORED,         // silently: a hint, the other side's turn, off the board
    OFFER_NEW_GAME,  // no game in progress: ask whether to start one
    REFUSED,         // message: the string id to show
    PLAYED,          // move played (previous: the last move before it)
    SETUP_PLACED,    // a set-up stone placed or taken off
    MARKED,          // a score mark cycled at move's point
  };
  Kind kind = IGNORED;
  uint32_t message = 0;
  engine_move_record move{};
  bool has_previous = false;
  engine_move_record previous{};
};

// The windows' side of the controller. Every default does nothing.
class GameControllerHost {
 public:
  virtual ~GameControllerHost() = default;
  // The document's modified flag.
  virtual void SetModified(bool) {}
  // Move list pane: a move's line, a "Resign" line, redraw, back to the header.
  virtual void MoveListAddMove(const engine_move_record&, const MoveListEntry&) {}
  virtual void MoveListAddResign(int32_t /*colour*/, const MoveListEntry&) {}
  virtual void MoveListRedraw() {}
  virtual void MoveListReset() {}
  // The pane's window timers.
  virtual void SetTimer(uint32_t /*id*/, uint32_t /*ms*/) {}
  virtual void KillTimer(uint32_t /*id*/) {}
  // Board view: a move (mode 1 quiet, 2 with the click), the picture after a
  // take back, a whole redraw (with a cursor update).
  virtual void ShowMove(const engine_move_record&, const engine_move_record* /*previous*/, int /*mode*/) {}
  virtual void RefreshAfterTakeBack(const engine_move_record&) {}
  virtual void RedrawBoard(bool /*update_cursor*/) {}
  // The board as copied now is what the view shows: a move shown later
  // repaints only the points that differ from it (a new game, a loaded or
  // navigated position).
  virtual void SyncShownBoard() {}
  // Frame: the set-up toolbar in place of the main toolbar and the first three
  // menus off; and back.
  virtual void EnterSetupMode() {}
  virtual void LeaveSetupMode() {}
  // The main toolbar's pictures from bitmap resource id.
  virtual void ReloadToolbarImages(uint32_t /*bitmap_id*/) {}
  // A deferred New (1: the new-document routine, then every view updated),
  // Load (2), Save (3), Close (4: the frame's close handler) or Save As (5),
  // run once the search returned.
  virtual void RunDeferredCommand(int32_t /*command*/) {}
  // End Setup of a loaded game that asks for the network wizard.
  virtual void RunNetworkWizard() {}
  // To the network peer, in a network game only: a local move or pass with
  // its times, a local resignation, the score marks after a count, and at
  // End Setup the game parameters, the set-up position, a reset and the
  // side that moves first, in that order.
  virtual void NetSendMove(const engine_move_record&, const MoveListEntry&) {}
  virtual void NetSendPass(TimeSeconds /*time_used*/) {}
  virtual void NetSendResign(TimeSeconds /*time_used*/) {}
  virtual void NetSendScoreMarks() {}
  virtual void NetSendGameParams() {}
  virtual void NetSendSetupPosition() {}
  virtual void NetSendReset() {}
  virtual void NetSendFirstSide(int32_t /*side*/) {}
  // A hint is being computed.
  virtual bool IsHintActive() const { return false; }
  // The local colour of a network game.
  virtual int32_t LocalSide() const { return 0; }
};

// The engine could not be started: the controller (and the document) is not
// made.
class EngineStartError : public std::runtime_error {
 public:
  EngineStartError() : std::runtime_error("The engine could not be started.") {}
};

// The move clock: when the current move began, and its pauses.
class CMoveClock {
 public:
  explicit CMoveClock(CGameController* game = nullptr);
  void Attach(CGameController* game) { m_pGame = game; }

  bool Pause();
  bool Resume();
  // now minus the move start, kept in m_timeNow and m_spanElapsed.
  TimeSeconds Measure();
  void StartMoveNow();

  TimeSeconds m_timeMoveStart = 0;
  TimeSeconds m_timeNow = 0;
  TimeSeconds m_spanElapsed = 0;
  TimeSeconds m_timePauseStart = 0;
  TimeSeconds m_timePauseEnd = 0;
  TimeSeconds m_timeSavedStart = 0;
  int32_t m_bNoShift = 0;

 private:
  CGameController* m_pGame;
};

// The game's settings, with the flags and clock state that go with them:
// what a new game starts from and a saved game sets. A load that fails puts
// back the whole of it as it was.
struct GameSettings {
  int32_t m_nPlayerType[2] = {0, 1};
  int32_t m_nHandicap = 0;
  float m_fKomi = 5.5f;
  int32_t m_nLevel[2] = {4, 4};
  int32_t m_nGameFlags = 0xB00;
  std::string m_strBlackName = "Human1", m_strWhiteName = "Human2";
  int32_t m_nFirstSide = 1;
  int32_t m_nClockState = CLOCK_RUNNING;
  int32_t m_nTimedStrength[2] = {0, 0};
  int32_t m_nBoardSizeSetting = 0;
  int32_t m_mainTime[2] = {0, 0};
  int32_t m_countDownTime[2] = {0, 0};
};

// The controller's copy of the engine's board words (index (y - 1) * N + (x - 1)).
using BoardWords = uint32_t[361];

// Strength of levels 1 to 5; any other level gives 100.
int32_t LevelToStrength(int32_t level);
int32_t StrengthToLevel(int32_t strength);

class CGameController {
 public:
  // Starts the engine (EngineStartError when it cannot) and registers the
  // callbacks. The engine and host must outlive the controller.
  explicit CGameController(EngineSeam& engine = RealEngine(), GameControllerHost* host = nullptr);
  ~CGameController();
  CGameController(const CGameController&) = delete;
  CGameController& operator=(const CGameController&) = delete;

  void SetHost(GameControllerHost* host);
  // The document, where changes go (none: straight to the host's windows).
  void SetChangeSink(GameChangeSink* sink) { m_pChanges = sink; }
  void SetMoveClock(CMoveClock* clock) { m_pClock = clock; }
  CMoveClock& Clock() { return *m_pClock; }

  // ---- players and state ----
  void GetPlayerName(int32_t colour, std::string& out) const;
  void SetPlayerName(int32_t colour, const std::string& name);
  int32_t GetSideToMove();
  int32_t GetMoveCount();
  bool IsResigned() const;
  bool IsComputer(int32_t colour) const {
    return colour >= 1 && colour <= 2 && m_settings.m_nPlayerType[colour - 1] == 1;
  }
  bool IsThinking();
  bool IsNetworkGame() const { return (m_settings.m_nGameFlags & GF_NETWORK) != 0; }
  // Two people play a network game, whatever the New Game settings say: an
  // engine answering for either colour would play moves the peer never gets.
  void MakePlayersHuman() { m_settings.m_nPlayerType[0] = m_settings.m_nPlayerType[1] = 0; }
  // The engine's next move number, one more while a resignation is shown.
  int32_t CurrentMoveNumber();

  // ---- moves ----
  // A refusal (invalid move, board too complex) is shown, or with refusal
  // given, kept there (its string id) unshown.
  bool PlayMove(engine_move_record* move, MoveListEntry* entry, uint32_t* refusal = nullptr);
  bool PlayPointMove(engine_move_record* move, uint32_t* refusal = nullptr);
  // A click of the local user on a board point (PixelToPoint's answer),
  // checked in the game's order: a game in progress, not paused, stones
  // left, the user's turn (in a network game the local side's), then the
  // set-up stone, the score mark or the move with the engine's test. The
  // result says what happened and which message is due; none of these is
  // shown here (a set-up stone's own refusals are, as SetupClick shows them).
  ClickResult ClickPoint(uint32_t point);
  // A move of the peer with the times of its message; a message of the old
  // protocol ("VERSION1") carries no times and the time used is measured here.
  bool ApplyPeerMove(const engine_move_record& move, TimeSeconds time_used, TimeSeconds total, bool version1);
  bool Pass();
  bool ComputerMove();
  bool Resign();
  bool ApplyPeerResign(TimeSeconds time_used);
  bool AppendResignMarker();
  void CopyBoard();
  int32_t GetLastMove(engine_move_record* out, bool skip_passes);
  uint32_t GetBoardCell(uint32_t point);
  bool GetMoveEntry(int32_t n, MoveListEntry& out) const;
  bool SetMoveEntry(int32_t n, const MoveListEntry& entry);
  bool AppendMoveEntry(const MoveListEntry& entry);
  void StopEngineSearch();
  // For the commands that must not run during a search (New, Load, Save,
  // Save As, Close, Pause): while the engine thinks, stores the command to
  // run when the search returns, stops the search and answers true.
  bool DeferWhileThinking(int32_t command);
  bool IsBoardTooComplex();

  // ---- new game, navigation, handicap, set-up, hint ----
  void NewGame(int32_t first_side);
  void ClearMoveList();
  void LoadGameSettings(bool set_size);
  void SaveGameSettings();
  bool TakeBackOne();
  bool ReplayOne();
  bool TakeBack();
  bool Replay();
  bool GoToMove(int32_t n);
  void RestoreUsedTimes();
  bool PlaceHandicapStones();
  bool SetupClick(engine_move_record* move, uint32_t* board_word);
  // The set-up toolbar's tools (GF_TOOL_*).
  void SetSetupTool(int32_t tool);
  void EndSetup();
  void ResetBoard();
  bool GetHint(engine_move_record* out);

  // ---- clocks ----
  void StopClock();
  void StartClock();
  bool HasExceededMainTime(int32_t colour);
  bool CheckTimeOut(TimeSeconds elapsed);
  int32_t GetMoveBudget(int32_t colour);
  bool CheckTimePressure(int32_t colour, TimeSeconds elapsed);
  // The clock runs: its state is running, the engine's game is in play and
  // no side has resigned. Else the move list keeps the move's start at now.
  bool IsClockRunning();
  // The move's time is measured: the clock runs and the game was not
  // stopped (by a time-out, or a count with count-down time).
  bool IsMoveTimeMeasured();
  // The move list pane's timer handler.
  void OnClockTimer(uint32_t id);
  bool IsTimerRunning(uint32_t id) const;
  bool HasCountDown(int32_t colour) const { return m_settings.m_countDownTime[colour - 1] != 0; }
  bool AnyCountDown() const { return m_settings.m_countDownTime[0] != 0 || m_settings.m_countDownTime[1] != 0; }

  // ---- Pause / Play (32801) ----
  void OnPausePlay();
  void OnUpdatePausePlay(platform::CommandUI& ui);
  // Registers the command and its update rule on a command target.
  void RegisterCommands(platform::CommandTarget& target);

  // ---- scoring ----
  bool StartScoring();
  void InitScoreMarks();
  bool CycleScoreMark(uint32_t point);
  bool CountScore();
  bool EndMarking();

  // ---- engine callbacks ----
  static void DiagnosticTextCallback(const char* text);
  static void PumpMessagesCallback();
  static uint32_t ClockCallback();

  // Board size in lines from the engine's size index.
  int32_t BoardLines();

  // ---- the game's data ----
  GameSettings& Settings() { return m_settings; }
  const GameSettings& Settings() const { return m_settings; }
  // The engine's range of strengths.
  int32_t MinStrength() const { return m_nMinStrength; }
  int32_t MaxStrength() const { return m_nMaxStrength; }
  // Stones each colour (1 black, 2 white) has taken.
  int32_t Prisoners(int32_t colour) const { return m_nPrisoners[colour - 1]; }
  void SetPrisoners(int32_t black, int32_t white) {
    m_nPrisoners[0] = black;
    m_nPrisoners[1] = white;
  }
  // A command deferred until the search returns (PENDING_*).
  int32_t PendingCommand() const { return m_nPendingCommand; }
  // The counted result, black's lead (negative: white's).
  float Result() const { return m_fResult; }
  void SetResult(float result) { m_fResult = result; }
  // The board as last copied from the engine.
  const BoardWords& Board() const { return m_board; }
  // Time used so far by a colour (1 black, 2 white).
  TimeSeconds UsedTime(int32_t colour) const { return m_usedTime[colour - 1]; }
  void SetUsedTime(int32_t colour, TimeSeconds used) { m_usedTime[colour - 1] = used; }
  // The move list: one entry per move, a resignation marker last.
  const std::vector<MoveListEntry>& Moves() const { return m_moves; }
  // The comment of the move list's entry at index i (from 0).
  void SetMoveComment(size_t i, std::string comment) { m_moves.at(i).comment = std::move(comment); }
  void DropLastMoveEntry() {
    if (!m_moves.empty()) m_moves.pop_back();
  }
  const ScoreMarks& Marks() const { return m_scoreMarks; }
  void SetScoreMarks(const ScoreMarks& marks) { m_scoreMarks = marks; }
  void SetScoreMark(size_t i, uint8_t mark) { m_scoreMarks.marks.at(i) = mark; }
  // The move list's backdrop picture.
  const CDibBitmap& Backdrop() const { return m_backdrop; }
  // The ClockState whose Pause/Play pictures the main toolbar shows.
  int32_t ShownClockState() const { return m_nShownClockState; }
  void SetShownClockState(int32_t state) { m_nShownClockState = state; }

 private:
  int32_t Cmd(uint32_t n, intptr_t a = 0, intptr_t b = 0) { return m_engine.command(n, a, b); }
  void RefreshPrisoners();
  // CopyBoard, then the view told the board is shown as it is.
  void CopyBoardAndSyncShown();
  void CutMoveList(size_t keep);
  bool SecondStepWanted();
  bool LocalStep(engine_move_record* move, MoveListEntry& entry, uint32_t* refusal);
  void Changed(const GameChange& change);
  // The marker of the side to move's resignation, listed and announced.
  // A local one (send) goes to the peer of a network game.
  void RecordResignation(TimeSeconds time_used, bool send);

  GameSettings m_settings;
  int32_t m_nMinStrength = 0, m_nMaxStrength = 0;
  int32_t m_nPrisoners[2] = {0, 0};
  int32_t m_nPendingCommand = PENDING_NONE;
  float m_fResult = 0;
  BoardWords m_board = {};
  TimeSeconds m_usedTime[2] = {0, 0};
  std::vector<MoveListEntry> m_moves;
  ScoreMarks m_scoreMarks;
  CDibBitmap m_backdrop;
  int32_t m_nShownClockState = 0;

  EngineSeam& m_engine;
  GameControllerHost m_noHost;
  GameControllerHost* m_pHost;
  GameChangeSink* m_pChanges = nullptr;
  CMoveClock m_ownClock;
  CMoveClock* m_pClock;
  bool m_timerRunning[3] = {false, false, false};
};
