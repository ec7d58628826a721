// The game controller's moves, the engine's start and callbacks, the move
// list and the board copies.
#include "app/core/GameController.h"

#include <algorithm>
#include <cstring>

#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "res/resource.h"

namespace {

constexpr int32_t kLevelStrength[5] = {5, 28, 64, 88, 100};

void Show(uint32_t string_id, platform::MessageIcon icon = platform::MessageIcon::Plain) {
  platform::ShowMessage(res::String(string_id), platform::MessageButtons::Ok, icon);
}

}  // namespace

int32_t LevelToStrength(int32_t level) {
  // A level out of range gives full strength, not the nearest level.
  if (level < 1 || level > 5) return 100;
  return kLevelStrength[level - 1];
}

// The limits are the table's own values, so each strength in it maps back to its level: 28 to 2,
// 64 to 3, 88 to 4. Values between fall to the lower level, 87 to 3 for example.
int32_t StrengthToLevel(int32_t strength) {
  if (strength < 28) return 1;
  if (strength < 64) return 2;
  if (strength >= 100) return 5;
  if (strength > 87) return 4;
  return 3;
}

// ---- construction -----------------------------------------------------------

CGameController::CGameController(EngineSeam& engine, GameControllerHost* host)
    : m_engine(engine), m_pHost(host ? host : &m_noHost), m_ownClock(this), m_pClock(&m_ownClock) {
  {
    // The engine's start takes a while: a wait cursor and the notice over
    // the main window, which is closed again also when the start fails.
    platform::HostWaitCursor wait;
    platform::HostEngineNotice notice;
    // Throwing from the constructor means the destructor does not run, so no shutdown command
    // follows a failed start.
    if (Cmd(ENGINE_CMD_INIT) == 0) throw EngineStartError();
  }
  Cmd(ENGINE_CMD_SET_GAME_MODE, 1);
  Cmd(ENGINE_CMD_SET_EVENT_CALLBACK, reinterpret_cast<intptr_t>(&PumpMessagesCallback), 200);
  Cmd(ENGINE_CMD_SET_CLOCK_CALLBACK, reinterpret_cast<intptr_t>(&ClockCallback), 1);
  Cmd(ENGINE_CMD_SET_TEXT_CALLBACK, reinterpret_cast<intptr_t>(&DiagnosticTextCallback));
  Cmd(ENGINE_CMD_GET_LEVEL_RANGE, reinterpret_cast<intptr_t>(&m_nMinStrength),
      reinterpret_cast<intptr_t>(&m_nMaxStrength));
  Cmd(ENGINE_CMD_SET_BOARD_SIZE, 0);
  // Both sides begin at level 4, and the engine is given the matching strength, 88.
  m_settings.m_nLevel[0] = m_settings.m_nLevel[1] = 4;
  Cmd(ENGINE_CMD_SET_PLAY_LEVEL, LevelToStrength(4));
  try {
    m_backdrop.LoadFromResource(IDB_BACKDROP);
  } catch (const ResourceError&) {
    // Without its tile the board view draws a plain background.
  }
  CopyBoardAndSyncShown();
}

CGameController::~CGameController() {
  Cmd(ENGINE_CMD_SHUTDOWN);
  m_backdrop.Free();
}

// A null host is replaced by m_noHost, so m_pHost can be called without a test anywhere in the
// class.
void CGameController::SetHost(GameControllerHost* host) { m_pHost = host ? host : &m_noHost; }

// ---- players and state ------------------------------------------------------

void CGameController::GetPlayerName(int32_t colour, std::string& out) const {
  const int i = colour == 1 ? 0 : 1;
  if (m_settings.m_nPlayerType[i] == 1) {
    // A timed computer is named without a level, since its strength then comes from
    // m_nTimedStrength and not from m_nLevel.
    if (m_settings.m_countDownTime[i] != 0) {
      out = res::String(IDS_COMPUTER);
    } else {
      // The clamp keeps the string id within the five level names whatever the settings hold.
      out = res::String(IDS_LEVEL_1 + std::clamp(m_settings.m_nLevel[i], 1, 5) - 1);
    }
  } else {
    out = i == 0 ? m_settings.m_strBlackName : m_settings.m_strWhiteName;
  }
}

void CGameController::SetPlayerName(int32_t colour, const std::string& name) {
  (colour == 1 ? m_settings.m_strBlackName : m_settings.m_strWhiteName) = name;
}

// Before the first move the settings decide who starts; after that the engine knows whose turn it
// is.
int32_t CGameController::GetSideToMove() {
  if (GetMoveCount() != 0) return Cmd(ENGINE_CMD_GET_COLOUR_TO_MOVE);
  return m_settings.m_nFirstSide;
}

int32_t CGameController::GetMoveCount() {
  // The engine has no record of a resignation, so the count is taken from the marker's own number.
  if (IsResigned()) return m_moves.back().MoveNumber();
  return Cmd(ENGINE_CMD_GET_MOVE_COUNT);
}

bool CGameController::IsResigned() const { return !m_moves.empty() && m_moves.back().IsResignMarker(); }

bool CGameController::IsThinking() { return Cmd(ENGINE_CMD_GET_STATUS) == STATUS_THINKING; }

int32_t CGameController::CurrentMoveNumber() {
  // A resignation counts as one more move here, although the engine's number does not change.
  return Cmd(ENGINE_CMD_GET_MOVE_NUMBER) + ((m_settings.m_nGameFlags & GF_RESIGNED) ? 1 : 0);
}

int32_t CGameController::BoardLines() {
  switch (Cmd(ENGINE_CMD_GET_BOARD_SIZE)) {
    case 0: return 9;
    case 1: return 13;
    default: return 19;
  }
}

// ---- moves ------------------------------------------------------------------

void CGameController::RefreshPrisoners() {
  int32_t words[2] = {0, 0};
  // The prisoner counts stay as they were unless the engine answers 1.
  if (Cmd(ENGINE_CMD_GET_SCORE_INFO, 1, reinterpret_cast<intptr_t>(words)) == 1) {
    SetPrisoners(words[0], words[1]);
  }
}

void CGameController::CutMoveList(size_t keep) {
  // Only entries beyond the moves before this one go; a list shorter than
  // the record keeps what it has.
  while (!m_moves.empty() && m_moves.size() > keep) m_moves.pop_back();
}

// Reaching any one of the limits is enough to have PlayMove refuse the move.
bool CGameController::IsBoardTooComplex() {
  const ComplexityCounts c = m_engine.complexity_counts();
  return c.empty_regions > 70 || c.chains >= 96 || c.big_army != 0 || c.capture_top > COMPLEX_CAPTURE_TOP;
}

// Both local and peer moves end up here. The move is tested first, then the board's complexity,
// and only then is it played; the list, the used time and the views change after the engine has
// accepted it. A false result therefore leaves the move list untouched.
bool CGameController::PlayMove(engine_move_record* move, MoveListEntry* entry, uint32_t* refusal) {
  // With a refusal pointer the caller gets the message id and decides what to show; without one
  // the message appears at once.
  const auto refuse = [&](uint32_t id) {
    if (refusal) *refusal = id;
    else Show(id);
  };
  if (Cmd(ENGINE_CMD_TEST_MOVE, reinterpret_cast<intptr_t>(move)) != 0) {
    refuse(IDS_INVALID_MOVE);
    return false;
  }
  if (IsBoardTooComplex()) {
    refuse(IDS_BOARD_TOO_COMPLEX);
    if (IsComputer(GetSideToMove())) StopClock();
    return false;
  }
  // This failure sets no message id, so a caller can tell it from the two refusals above.
  if (Cmd(ENGINE_CMD_PLAY_MOVE, reinterpret_cast<intptr_t>(move)) == 0) return false;
  RefreshPrisoners();
  m_settings.m_nGameFlags &= ~GF_GAME_OVER;
  // The engine already counts the move just played. After going back to the position following
  // move 5, a new move makes the number 7, so m is 6, five entries are kept and the new one
  // becomes the sixth.
  const int32_t m = CurrentMoveNumber() - 1;  // this move's number
  CutMoveList(static_cast<size_t>(std::max(m - 1, 0)));
  m_moves.push_back(*entry);
  const int32_t colour = stone_value_colour(move->stone);
  if (colour == 1 || colour == 2) m_usedTime[colour - 1] += entry->time;
  GameChange listed{GameChange::MOVE_LISTED, 1};
  listed.move = move;
  listed.entry = entry;
  Changed(listed);
  // The next move's time starts only after the change has been reported, so time spent updating
  // the views is not charged to it.
  m_pClock->StartMoveNow();
  return true;
}

// The total is formed before PlayMove adds the elapsed time to m_usedTime; formed afterwards it
// would count this move twice.
bool CGameController::LocalStep(engine_move_record* move, MoveListEntry& entry, uint32_t* refusal) {
  const TimeSeconds elapsed = m_pClock->Measure();
  const int32_t s = GetSideToMove();
  entry = MoveListEntry{elapsed, (s == 1 || s == 2 ? m_usedTime[s - 1] : 0) + elapsed, 0, {}};
  return PlayMove(move, &entry, refusal);
}

bool CGameController::PlayPointMove(engine_move_record* move, uint32_t* refusal) {
  MoveListEntry entry;
  // A refused move is not the peer's business.
  if (!LocalStep(move, entry, refusal)) return false;
  if (IsNetworkGame()) {
    if (move->flags & MOVE_FLAG_PASS) {
      m_pHost->NetSendPass(entry.time);
    } else {
      m_pHost->NetSendMove(*move, entry);
    }
  }
  return true;
}

ClickResult CGameController::ClickPoint(uint32_t point) {
  ClickResult result;
  if (m_pHost->IsHintActive()) return result;
  const int32_t f = m_settings.m_nGameFlags;
  const bool marking = (f & GF_MARKING) != 0, setup = (f & GF_SETUP_MODE) != 0;
  // Marking is still possible after the end of play or a time-out, but not after a resignation or
  // with GF_GAME_OVER set.
  if ((Cmd(ENGINE_CMD_GET_PHASE) == PHASE_ENDED && !marking) || (f & GF_RESIGNED) || ((f & GF_STOPPED) && !marking) ||
      (f & GF_GAME_OVER)) {
    result.kind = ClickResult::OFFER_NEW_GAME;
    return result;
  }
  if (m_settings.m_nClockState == CLOCK_STOPPED && !marking) {
    result.kind = ClickResult::REFUSED;
    result.message = IDS_GAME_PAUSED;
    return result;
  }
  if (Cmd(ENGINE_CMD_GET_MOVE_NUMBER) >= MOVE_LIMIT) {
    result.kind = ClickResult::REFUSED;
    result.message = IDS_NO_STONES_LEFT;
    return result;
  }
  const int32_t side = GetSideToMove();
  if (IsNetworkGame()) {
    // While playing, the local side must be the one to move. While marking it is the reverse: only
    // the side not to move may mark.
    if (side == m_pHost->LocalSide()) {
      if (marking) return result;
    } else if (!marking && !setup) {
      return result;
    }
  } else if (IsComputer(side) && !marking && !setup) {
    return result;
  }
  result.move = engine_move_record{0, make_stone_value(side), 0, point};
  if (interface_point_has_no_point(point) || (point >> 16) == 0) return result;
  engine_move_record* r = &result.move;
  if (setup) {
    uint32_t word = 0;
    result.has_previous = GetLastMove(&result.previous, true) != 0;
    if (SetupClick(r, &word)) result.kind = ClickResult::SETUP_PLACED;
    return result;
  }
  if (marking) {
    if (CycleScoreMark(point)) result.kind = ClickResult::MARKED;
    return result;
  }
  // Taken before the move is played, because afterwards the last move would be the new one.
  result.has_previous = GetLastMove(&result.previous, true) != 0;
  if (PlayPointMove(r, &result.message)) {
    result.kind = ClickResult::PLAYED;
  } else if (result.message != 0) {
    // A message of 0 means the engine failed to play the move without a stated reason; the kind
    // then keeps its initial value.
    result.kind = ClickResult::REFUSED;
  }
  return result;
}

// A registered receiver gets the change in place of the host, so it must itself pass on whatever
// the host is to show.
void CGameController::Changed(const GameChange& change) {
  if (m_pChanges) {
    m_pChanges->GameChanged(change);
  } else {
    ApplyGameChange(change, *m_pHost);
  }
}

void ApplyGameChange(const GameChange& c, GameControllerHost& host) {
  // A negative value leaves the document's modified state alone; 0 clears it and other values set
  // it.
  if (c.modified >= 0) host.SetModified(c.modified != 0);
  switch (c.kind) {
    case GameChange::MOVE_LISTED:
      host.MoveListAddMove(*c.move, *c.entry);
      host.MoveListRedraw();
      break;
    case GameChange::RESIGN_LISTED:
      host.MoveListAddResign(c.colour, *c.entry);
      host.MoveListRedraw();
      break;
    case GameChange::MOVE_SHOWN: host.ShowMove(*c.move, c.previous, c.mode); break;
    case GameChange::MODIFIED_ONLY:
    case GameChange::POINT_CHANGED: break;
  }
}

bool CGameController::ApplyPeerMove(const engine_move_record& move, TimeSeconds time_used, TimeSeconds total,
                                    bool version1) {
  engine_move_record copy = move;
  MoveListEntry entry{time_used, total, 0, {}};
  // For a version 1 peer the times passed in are ignored: the move's time is measured here and the
  // total is set to 0.
  if (version1) {
    entry.time = m_pClock->Measure();
    entry.total = 0;
  }
  return PlayMove(&copy, &entry);
}

bool CGameController::Pass() {
  // A pass takes the same path as a stone, so it is timed, listed and sent to the peer like any
  // other move.
  engine_move_record r{MOVE_FLAG_PASS, make_stone_value(GetSideToMove()), 0, 0};
  return PlayPointMove(&r);
}

void CGameController::StopEngineSearch() {
  if (IsThinking()) m_engine.request_stop(STOP_AT_ONCE);
}

// The command is noted before the stop is requested, so ComputerMove finds it as soon as the
// search returns. A second command during the same search replaces the first.
bool CGameController::DeferWhileThinking(int32_t command) {
  if (!IsThinking()) return false;
  m_nPendingCommand = command;
  StopEngineSearch();
  return true;
}

bool CGameController::ComputerMove() {
  platform::HostWaitCursor wait;
  platform::HostIdle(-1);
  // Tested after the idle pass, so a search begun during that pass is noticed and no second one is
  // started.
  if (IsThinking()) return true;
  if (CurrentMoveNumber() >= MOVE_LIMIT) {
    Show(IDS_NO_STONES_LEFT);
    StopClock();
    return true;
  }
  const int32_t s = GetSideToMove() == 2 ? 2 : 1;
  const int32_t o = 3 - s;
  if (HasCountDown(s)) {
    m_engine.set_timed_play(true);
    // The engine holds one play level for both sides. The timed opponent's current level is saved
    // before this side's is set, or it would be lost.
    if (HasCountDown(o)) m_settings.m_nTimedStrength[o - 1] = Cmd(ENGINE_CMD_GET_PLAY_LEVEL);
    Cmd(ENGINE_CMD_SET_PLAY_LEVEL, m_settings.m_nTimedStrength[s - 1]);
  } else {
    m_engine.set_timed_play(false);
    if (HasCountDown(o)) m_settings.m_nTimedStrength[o - 1] = Cmd(ENGINE_CMD_GET_PLAY_LEVEL);
    const int32_t strength = LevelToStrength(m_settings.m_nLevel[s - 1]);
    if (strength != Cmd(ENGINE_CMD_GET_PLAY_LEVEL)) Cmd(ENGINE_CMD_SET_PLAY_LEVEL, strength);
  }
  // A stop request left from an earlier search has to go before the new one starts.
  m_engine.clear_stop_request();
  // The copy cannot be refreshed while the engine thinks, so it is taken now for anything that
  // reads the board during the search.
  CopyBoard();
  engine_move_record move{};
  // The engine's callback pumps waiting messages, so timers and commands can run before this call
  // returns. They leave their wishes in m_nPendingCommand and GF_STOPPED, which are examined
  // below.
  if (Cmd(ENGINE_CMD_GENERATE_MOVE, reinterpret_cast<intptr_t>(&move), s) == 0) return false;
  // The level the engine's own adjustment left is this side's from now on,
  // whoever the other side is.
  if (HasCountDown(s)) m_settings.m_nTimedStrength[s - 1] = Cmd(ENGINE_CMD_GET_PLAY_LEVEL);

  if (m_nPendingCommand != PENDING_NONE) {
    const int32_t pending = m_nPendingCommand;
    // Cleared before the command runs, so that it is not carried out again after a later search.
    // The move just generated is dropped.
    m_nPendingCommand = PENDING_NONE;
    if (pending == PENDING_PAUSE) {
      OnPausePlay();
    } else {
      m_pHost->RunDeferredCommand(pending);
    }
    return true;
  }
  // The time ran out during the search, so its move is not played.
  if (m_settings.m_nGameFlags & GF_STOPPED) return true;

  engine_move_record previous{};
  const bool has_previous = GetLastMove(&previous, true) != 0;
  if (!PlayPointMove(&move)) return false;
  const bool pass = (move.flags & MOVE_FLAG_PASS) != 0;
  // With two computer players no message box holds up the game; their passes are reported as
  // MOVE_SHOWN instead.
  if (pass && !(IsComputer(1) && IsComputer(2))) {
    Show(IDS_PASS);
  } else {
    GameChange shown{GameChange::MOVE_SHOWN};
    shown.move = &move;
    shown.previous = has_previous ? &previous : nullptr;
    Changed(shown);
  }
  platform::HostIdle(-1);
  return true;
}

void CGameController::RecordResignation(TimeSeconds time_used, bool send) {
  const int32_t s = GetSideToMove() == 2 ? 2 : 1;
  // The number is read before GF_RESIGNED is set, as that flag makes CurrentMoveNumber one higher.
  // After five moves the marker gets number 6 and follows the five entries kept by the cut.
  MoveListEntry entry{time_used, m_usedTime[s - 1] + time_used, (CurrentMoveNumber() << 16) | MOVE_KIND_RESIGN, {}};
  m_settings.m_nGameFlags |= GF_RESIGNED;
  // Only entries beyond the record go; a shorter list keeps what it has.
  CutMoveList(static_cast<size_t>(std::max(Cmd(ENGINE_CMD_GET_MOVE_NUMBER) - 1, 0)));
  m_settings.m_nGameFlags &= ~GF_GAME_OVER;
  if (send && IsNetworkGame()) m_pHost->NetSendResign(entry.time);
  m_moves.push_back(entry);
  m_usedTime[s - 1] += entry.time;
  GameChange listed{GameChange::RESIGN_LISTED, 1};
  listed.entry = &entry;
  listed.colour = s;
  Changed(listed);
  Show(s == 1 ? IDS_BLACK_RESIGNS : IDS_WHITE_RESIGNS);
}

bool CGameController::Resign() {
  RecordResignation(m_pClock->Measure(), true);
  if (AnyCountDown()) m_settings.m_nGameFlags |= GF_STOPPED;
  m_pClock->StartMoveNow();
  return true;
}

bool CGameController::ApplyPeerResign(TimeSeconds time_used) {
  // Sending is off, or the peer's own resignation would be sent back to it.
  RecordResignation(time_used, false);
  m_pClock->StartMoveNow();
  return true;
}

// Adds the marker alone: no time is charged, no later entries are cut and no message is shown. The
// number is read before the flag raises it.
bool CGameController::AppendResignMarker() {
  const int32_t number = CurrentMoveNumber();
  m_moves.push_back(MoveListEntry{0, 0, (number << 16) | MOVE_KIND_RESIGN, {}});
  m_settings.m_nGameFlags |= GF_RESIGNED;
  return true;
}

void CGameController::CopyBoard() {
  // During a search the copy stays at the position last taken, which is what the readers of
  // m_board then see.
  if (IsThinking()) return;
  Cmd(ENGINE_CMD_GET_BOARD, reinterpret_cast<intptr_t>(m_board));
}

void CGameController::CopyBoardAndSyncShown() {
  CopyBoard();
  m_pHost->SyncShownBoard();
}

// Returns the move's number, or 0 if there is none. When passes are skipped, a result of 0 can
// still leave a pass in the record, so the number decides and not the record.
int32_t CGameController::GetLastMove(engine_move_record* out, bool skip_passes) {
  engine_move_record scratch{};
  engine_move_record* r = out ? out : &scratch;
  const bool resigned = (m_settings.m_nGameFlags & GF_RESIGNED) != 0;
  const int32_t n = CurrentMoveNumber();
  if (n <= 1) {
    *r = engine_move_record{};
    return 0;
  }
  // CurrentMoveNumber is one past the last move, and two past it after a resignation: five moves
  // and a resignation give 7, so the last real move is 5.
  int32_t last = resigned ? n - 2 : n - 1;
  if (skip_passes) {
    for (; last >= 1; --last) {
      if (Cmd(ENGINE_CMD_GET_MOVE_RECORD, reinterpret_cast<intptr_t>(r), last) == 0) return 0;
      if (!(r->flags & MOVE_FLAG_PASS)) return last;
    }
    return 0;
  }
  if (resigned) {
    // Only the marker flag is added; the last real move's record is not fetched from the engine in
    // this case.
    r->flags |= MOVE_FLAG_RESIGN_MARKER;
    return last;
  }
  if (Cmd(ENGINE_CMD_GET_MOVE_RECORD, reinterpret_cast<intptr_t>(r), last) == 0) return 0;
  return last;
}

uint32_t CGameController::GetBoardCell(uint32_t point) {
  // The copy was taken on a board of the size the engine has now.
  const int32_t n = BoardLines();
  if (!interface_point_on_board(point, n)) return 0;
  // Cells are stored row by row and coordinates count from 1: on a board of 9 lines, x 3 and y 2
  // give index 1 * 9 + 2 = 11.
  return m_board[(interface_point_y(point) - 1) * n + (interface_point_x(point) - 1)];
}

bool CGameController::GetMoveEntry(int32_t n, MoveListEntry& out) const {
  // Entries are numbered from 1, so n 1 is the first element and n equal to the size is the last.
  if (n < 1 || static_cast<size_t>(n) > m_moves.size()) return false;
  out = m_moves[n - 1];
  return true;
}

bool CGameController::SetMoveEntry(int32_t n, const MoveListEntry& entry) {
  if (n < 1 || static_cast<size_t>(n) > m_moves.size()) return false;
  if (!(m_moves[n - 1] == entry)) m_moves[n - 1] = entry;
  return true;
}

bool CGameController::AppendMoveEntry(const MoveListEntry& entry) {
  m_moves.push_back(entry);
  return true;
}

// ---- engine callbacks ---------------------------------------------------------

void CGameController::DiagnosticTextCallback(const char*) {}

// Runs inside the engine's search and keeps the program responsive; through it a Pause command or
// a clock tick can reach the controller before the move is found.
void CGameController::PumpMessagesCallback() { platform::HostPumpWaiting(); }

// Gives the engine milliseconds from a steady clock, whereas the move times use wall-clock
// seconds.
uint32_t CGameController::ClockCallback() { return platform::HostSteadyMs(); }
