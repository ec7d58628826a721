// New game and its settings, taking back and replaying, going to a move,
// handicap stones, the set-up mode and the hint.
#include <algorithm>
#include <cmath>

#include "app/core/GameController.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "res/resource.h"

namespace {

// LoadGameSettings and SaveGameSettings share this section name, so what one writes the other
// reads back.
constexpr const char* kSection = "Game Settings";

// Handicap points by table letter A..I and size index (9, 13, 19).
struct HandicapPoint {
  // Coordinates count from 1, and the column is picked by the engine's size index. Table A on size
  // index 2, the 19-line board, is (4, 16).
  int8_t x, y;
};
// clang-format off
constexpr HandicapPoint kHandicapPoints[9][3] = {
    {{3, 7}, {4, 10}, {4, 16}},   // A lower left
    {{7, 3}, {10, 4}, {16, 4}},   // B upper right
    {{7, 7}, {10, 10}, {16, 16}}, // C lower right
    {{3, 3}, {4, 4}, {4, 4}},     // D upper left
    {{5, 5}, {7, 7}, {10, 10}},   // E centre
    {{3, 5}, {4, 7}, {4, 10}},    // F left side
    {{7, 5}, {10, 7}, {16, 10}},  // G right side
    {{5, 3}, {7, 4}, {10, 4}},    // H top side
    {{5, 7}, {7, 10}, {10, 16}},  // I bottom side
};
// clang-format on

// Tables used by each handicap, in placing order ("ABC" / "ABD" for 3 is
// chosen by who plays white).
constexpr const char* kHandicapTables[10] = {"", "", "AB", "ABC", "ABCD", "ABCDE", "ABCDFG", "ABCDEFG",
                                             "ABCDFGHI", "ABCDEFGHI"};

// A value out of range becomes the fallback; it is not moved to the nearest bound.
// LoadGameSettings uses this for missing keys: it reads them with the default 255, which lies
// outside the ranges it passes, so the fallback applies.
int32_t InRange(int32_t v, int32_t lo, int32_t hi, int32_t fallback) { return v < lo || v > hi ? fallback : v; }

}  // namespace

// ---- new game -----------------------------------------------------------------

void CGameController::NewGame(int32_t first_side) {
  m_settings.m_nFirstSide = first_side;
  if (IsNetworkGame()) MakePlayersHuman();
  // Stones are placed with the engine in set-up status, so this comes before the handicap stones
  // below. Mode 2 is asked for only after they are on the board.
  if (Cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) Cmd(ENGINE_CMD_SET_GAME_MODE, 1);
  m_engine.reset_complexity_counts();
  // The time limits are always cleared here, so a caller that wants them in the new game must set
  // them after NewGame returns, as EndSetup does.
  m_settings.m_mainTime[0] = m_settings.m_mainTime[1] = 0;
  m_settings.m_countDownTime[0] = m_settings.m_countDownTime[1] = 0;
  if (m_timerRunning[IDT_COUNTDOWN]) {
    m_timerRunning[IDT_COUNTDOWN] = false;
    m_pHost->KillTimer(IDT_COUNTDOWN);
  }
  m_settings.m_nTimedStrength[0] = m_settings.m_nTimedStrength[1] = 0;
  // Entering set-up prepares only the board and the tools. The move list, the handicap and the
  // playing mode wait for the second NewGame that EndSetup makes with GF_SETUP_MODE off.
  if (m_settings.m_nGameFlags & GF_SETUP_MODE) {
    m_settings.m_nClockState = CLOCK_RUNNING;
    m_settings.m_nGameFlags = (m_settings.m_nGameFlags & ~GF_TOOLS) | GF_TOOL_ALTERNATE | GF_TOOL_BLACK;
    m_pHost->EnterSetupMode();
    Cmd(ENGINE_CMD_NEW_GAME);
    RefreshPrisoners();
    CopyBoardAndSyncShown();
  } else {
    // With GF_SETUP_POSITION the command is left out, so the stones already in the engine become
    // the starting position.
    if (!(m_settings.m_nGameFlags & GF_SETUP_POSITION)) Cmd(ENGINE_CMD_NEW_GAME);
    // The 0 clears the document's modified flag; the default of -1 would leave it as it was.
    Changed(GameChange{GameChange::MODIFIED_ONLY, 0});
    // Any handicap gives white the first move, whatever first_side says. A handicap of 1 places no
    // stones but still does this.
    if (m_settings.m_nHandicap != 0) {
      PlaceHandicapStones();
      m_settings.m_nFirstSide = 2;
    }
    ClearMoveList();
    m_pHost->MoveListReset();
    RefreshPrisoners();
    CopyBoardAndSyncShown();
    // This test needs the old clock state, so it must stay ahead of the assignment that follows.
    if (m_settings.m_nClockState == CLOCK_STOPPED) StartClock();
    m_settings.m_nClockState = CLOCK_RUNNING;
    if (Cmd(ENGINE_CMD_GET_PHASE) != PHASE_PLAYING) Cmd(ENGINE_CMD_SET_GAME_MODE, 2);
  }
  // The move start is taken last, so the time spent preparing the game is not charged to the first
  // move.
  m_pClock->StartMoveNow();
}

// GF_RESIGNED goes together with the entries: CurrentMoveNumber adds one while it is set, which
// would be wrong for an empty list.
void CGameController::ClearMoveList() {
  m_moves.clear();
  m_usedTime[0] = m_usedTime[1] = 0;
  m_settings.m_nGameFlags &= ~GF_RESIGNED;
}

// The size setting is read in either case, but the engine's board changes only with set_size.
void CGameController::LoadGameSettings(bool set_size) {
  platform::ProfileStore& p = platform::HostProfile();
  const int32_t black = p.GetInt(kSection, res::String(IDS_KEY_BLACK_PLAYER), 255);
  const int32_t white = p.GetInt(kSection, res::String(IDS_KEY_WHITE_PLAYER), 255);
  // The missing-key value 255 is neither 0 nor 1, so black defaults to a human player and white to
  // the computer.
  m_settings.m_nPlayerType[0] = black == 0 || black == 1 ? black : 0;
  m_settings.m_nPlayerType[1] = white == 0 || white == 1 ? white : 1;
  m_settings.m_nLevel[0] = InRange(p.GetInt(kSection, res::String(IDS_KEY_BLACK_LEVEL), 255), 1, 5, 1);
  m_settings.m_nLevel[1] = InRange(p.GetInt(kSection, res::String(IDS_KEY_WHITE_LEVEL), 255), 1, 5, 1);
  m_settings.m_nBoardSizeSetting = InRange(p.GetInt(kSection, res::String(IDS_KEY_BOARD_SIZE), 255), 0, 2, 2);
  if (set_size) Cmd(ENGINE_CMD_SET_BOARD_SIZE, m_settings.m_nBoardSizeSetting);
  // Komi is stored in half points: the fallback 11 gives 5.5, and the limit 20 gives 10.
  m_settings.m_fKomi = static_cast<float>(InRange(p.GetInt(kSection, res::String(IDS_KEY_KOMI), 255), 0, 20, 11)) * 0.5f;
  m_settings.m_strBlackName = p.GetString(kSection, res::String(IDS_KEY_BLACK_NAME), "Human1");
  m_settings.m_strWhiteName = p.GetString(kSection, res::String(IDS_KEY_WHITE_NAME), "Human2");
  m_settings.m_nHandicap = InRange(p.GetInt(kSection, "Handicap", 0), 0, 9, 0);
  m_settings.m_mainTime[0] = p.GetInt(kSection, "BlackTotalTime", 0);
  m_settings.m_mainTime[1] = p.GetInt(kSection, "WhiteTotalTime", 0);
  m_settings.m_countDownTime[0] = p.GetInt(kSection, "BlackCountDownTime", 0);
  m_settings.m_countDownTime[1] = p.GetInt(kSection, "WhiteCountDownTime", 0);
}

void CGameController::SaveGameSettings() {
  platform::ProfileStore& p = platform::HostProfile();
  p.WriteInt(kSection, res::String(IDS_KEY_BLACK_PLAYER), m_settings.m_nPlayerType[0]);
  p.WriteInt(kSection, res::String(IDS_KEY_WHITE_PLAYER), m_settings.m_nPlayerType[1]);
  p.WriteInt(kSection, res::String(IDS_KEY_BLACK_LEVEL), m_settings.m_nLevel[0]);
  p.WriteInt(kSection, res::String(IDS_KEY_WHITE_LEVEL), m_settings.m_nLevel[1]);
  // The size saved is the one the engine plays on, which can differ from m_nBoardSizeSetting when
  // the settings were loaded without set_size.
  p.WriteInt(kSection, res::String(IDS_KEY_BOARD_SIZE), Cmd(ENGINE_CMD_GET_BOARD_SIZE));
  // The inverse of the load: 5.5 is written as 11. The cast drops anything finer than half a
  // point.
  p.WriteInt(kSection, res::String(IDS_KEY_KOMI), static_cast<int32_t>(m_settings.m_fKomi * 2));
  p.WriteString(kSection, res::String(IDS_KEY_BLACK_NAME), m_settings.m_strBlackName);
  p.WriteString(kSection, res::String(IDS_KEY_WHITE_NAME), m_settings.m_strWhiteName);
  p.WriteInt(kSection, "Handicap", m_settings.m_nHandicap);
  p.WriteInt(kSection, "BlackTotalTime", m_settings.m_mainTime[0]);
  p.WriteInt(kSection, "WhiteTotalTime", m_settings.m_mainTime[1]);
  p.WriteInt(kSection, "BlackCountDownTime", m_settings.m_countDownTime[0]);
  p.WriteInt(kSection, "WhiteCountDownTime", m_settings.m_countDownTime[1]);
}

// ---- navigation -----------------------------------------------------------------

bool CGameController::TakeBackOne() {
  // A current move number of 1 means the position is already before the first move.
  if (GetMoveCount() == 0 || CurrentMoveNumber() == 1) return false;
  m_pClock->StartMoveNow();
  m_pClock->m_bNoShift = 1;
  // The engine has no move for a resignation, so taking it back only drops the flag. After ten
  // moves and a shown resignation the current number falls from 12 to 11 and the stones stay.
  if (m_settings.m_nGameFlags & GF_RESIGNED) {
    m_settings.m_nGameFlags &= ~GF_RESIGNED;
    RestoreUsedTimes();
    return true;
  }
  if (Cmd(ENGINE_CMD_TAKE_BACK) == 0) return false;
  RestoreUsedTimes();
  RefreshPrisoners();
  return true;
}

bool CGameController::ReplayOne() {
  const int32_t count = GetMoveCount();
  // The current number is that of the next move: with ten moves listed and all of them shown it is
  // 11, and nothing is left to replay.
  if (count == 0 || CurrentMoveNumber() - 1 == count) return false;
  m_pClock->StartMoveNow();
  m_pClock->m_bNoShift = 1;
  // The move count includes the resignation marker. With ten moves and a marker the count is 11,
  // and the engine's next number is 11 once the ten are replayed, so only the flag remains to be
  // set.
  if (IsResigned() && !(m_settings.m_nGameFlags & GF_RESIGNED) && Cmd(ENGINE_CMD_GET_MOVE_NUMBER) == count) {
    // Only the resignation is left ahead.
    m_settings.m_nGameFlags |= GF_RESIGNED;
    RestoreUsedTimes();
    return true;
  }
  if (Cmd(ENGINE_CMD_REPLAY) == 0) return false;
  RestoreUsedTimes();
  RefreshPrisoners();
  return true;
}

// Asked after one step of TakeBack or Replay, or after the jump of GoToMove. A further step is
// wanted when the turn has fallen to the computer or the network peer, so that the local user is
// the one to move. A finished, paused or stopped game moves by single steps.
bool CGameController::SecondStepWanted() {
  if (m_settings.m_nGameFlags & GF_GAME_OVER) return false;
  const int32_t s = GetSideToMove();
  const bool other = IsNetworkGame() ? s != m_pHost->LocalSide() : IsComputer(s);
  return other && m_settings.m_nClockState != CLOCK_STOPPED && !(m_settings.m_nGameFlags & GF_STOPPED);
}

// When the user has moved and the computer has replied, both moves go. Failure of the first step
// is reported as false; failure of the second keeps the first and still counts as success.
bool CGameController::TakeBack() {
  // Navigation runs engine commands that change the game: never inside a
  // search (a tick nested in it may have stopped the game).
  if (IsThinking()) return false;
  // The phase is read before stepping because a take back can leave the ended phase. A game that
  // had ended is redrawn whole at the end, not refreshed step by step.
  const int32_t phase = Cmd(ENGINE_CMD_GET_PHASE);
  for (int step = 0; step < 2; ++step) {
    if (step == 1 && !SecondStepWanted()) break;
    engine_move_record noted{};
    // The record must be fetched before the step, since afterwards the last move is a different
    // one.
    GetLastMove(&noted, false);
    if (!TakeBackOne()) {
      if (step == 0) return false;
      break;
    }
    CopyBoard();
    if (phase != PHASE_ENDED) m_pHost->RefreshAfterTakeBack(noted);
  }
  if (IsNetworkGame()) m_pHost->SyncShownBoard();
  m_pHost->MoveListRedraw();
  if (phase == PHASE_ENDED) m_pHost->RedrawBoard(true);
  return true;
}

bool CGameController::Replay() {
  if (IsThinking()) return false;
  for (int step = 0; step < 2; ++step) {
    if (step == 1 && !SecondStepWanted()) break;
    engine_move_record noted{};
    // This is the move shown before the step. If there is none, or it is a pass or a marker, its
    // stone word loses the colour that 0x10001 and 0x10002 carry, as no stone belongs to it.
    if (GetLastMove(&noted, true) == 0 || (noted.flags & (MOVE_FLAG_PASS | MOVE_FLAG_RESIGN_MARKER)))
      noted.stone = 0x10000;
    if (!ReplayOne()) {
      if (step == 0) return false;
      break;
    }
    CopyBoard();
    engine_move_record now{};
    GetLastMove(&now, false);
    const bool marker = (now.flags & MOVE_FLAG_RESIGN_MARKER) != 0;
    if (now.flags & (MOVE_FLAG_PASS | MOVE_FLAG_RESIGN_MARKER)) now.stone = 0x10000;
    // A resignation puts no stone on the board, and an ended game gets a whole redraw below. The
    // change points at locals of this loop, so a receiver may use them only during the call.
    if (!marker && Cmd(ENGINE_CMD_GET_PHASE) != PHASE_ENDED) {
      GameChange shown{GameChange::MOVE_SHOWN};
      shown.move = &now;
      shown.previous = &noted;
      shown.mode = 1;
      Changed(shown);
    }
  }
  if (IsNetworkGame()) m_pHost->SyncShownBoard();
  m_pHost->MoveListRedraw();
  // Unlike in TakeBack, the phase is read after stepping, because a replay can bring the game to
  // its end.
  if (Cmd(ENGINE_CMD_GET_PHASE) == PHASE_ENDED) m_pHost->RedrawBoard(false);
  return true;
}

// The argument is the number of the move that would come next: 1 is the start, and with ten moves
// 11 shows all of them.
bool CGameController::GoToMove(int32_t n) {
  if (IsThinking()) return false;
  const int32_t count = GetMoveCount();
  if (n <= 0 || n > count + 1) return false;
  m_pClock->StartMoveNow();
  m_pClock->m_bNoShift = 1;
  // With ten moves and a marker the count is 11. Going to 12 shows the resignation, while the
  // engine is sent to 11, the position after the tenth move.
  if (n == count + 1 && IsResigned()) {
    m_settings.m_nGameFlags |= GF_RESIGNED;
    --n;
  } else {
    m_settings.m_nGameFlags &= ~GF_RESIGNED;
  }
  if (Cmd(ENGINE_CMD_GOTO_MOVE, n) == 0) return false;
  // The extra step goes forward here. It must precede the lines below, which read the prisoners,
  // the move number and the board.
  if (SecondStepWanted()) Cmd(ENGINE_CMD_REPLAY);
  RefreshPrisoners();
  RestoreUsedTimes();
  CopyBoardAndSyncShown();
  m_pHost->MoveListRedraw();
  m_pHost->RedrawBoard(false);
  return true;
}

// Rebuilds both players' used time from the running totals in the move list, so it must run after
// the engine's position and GF_RESIGNED have been updated.
void CGameController::RestoreUsedTimes() {
  const int32_t m = CurrentMoveNumber();
  // The list may be shorter than the record (a file without times): a
  // missing entry counts as no time.
  auto total = [this](int32_t n) -> TimeSeconds {
    MoveListEntry e;
    return GetMoveEntry(n, e) ? e.total : 0;
  };
  if (m <= 1) {
    m_usedTime[0] = m_usedTime[1] = 0;
    return;
  }
  // The side of the last entry: the side not to move, or with a resignation
  // shown, the side to move, which resigned.
  const int32_t s = GetSideToMove() == 2 ? 2 : 1;
  // With 11 next and black to move, white made move 10: white gets total(10) and black total(9).
  // If black's resignation is shown, the number is 12, black gets the marker's total(11) and white
  // total(10).
  const int32_t last = (m_settings.m_nGameFlags & GF_RESIGNED) ? s : 3 - s;
  const int32_t other = 3 - last;
  // Only one entry lies behind the position, so the other player has used no time yet.
  if (m == 2) {
    m_usedTime[last - 1] = total(1);
    m_usedTime[other - 1] = 0;
    return;
  }
  m_usedTime[last - 1] = total(m - 1);
  m_usedTime[other - 1] = total(m - 2);
}

// ---- handicap ----------------------------------------------------------------------

bool CGameController::PlaceHandicapStones() {
  const int32_t h = m_settings.m_nHandicap;
  if (h == 1) return true;
  if (h < 2 || h > 9) return false;
  // The clamp keeps the index within the three columns of the handicap table.
  const int32_t size = std::clamp(Cmd(ENGINE_CMD_GET_BOARD_SIZE), 0, 2);
  std::string tables = kHandicapTables[h];
  // Against a computer playing white, the third stone goes to the upper left in place of the lower
  // right.
  if (h == 3 && IsComputer(2)) tables = "ABD";
  for (char t : tables) {
    const HandicapPoint& p = kHandicapPoints[t - 'A'][size];
    Cmd(ENGINE_CMD_SET_STONE, make_interface_point(p.x, p.y), 0x10001);
  }
  return true;
}

// ---- set-up --------------------------------------------------------------------------

bool CGameController::SetupClick(engine_move_record* move, uint32_t* board_word) {
  if (Cmd(ENGINE_CMD_NOP_40) != 0) {
    platform::ShowMessage(res::String(IDS_BAD_SETUP));
    return false;
  }
  if (Cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) Cmd(ENGINE_CMD_SET_GAME_MODE, 1);
  const uint32_t cell = GetBoardCell(move->point);
  if (m_settings.m_nGameFlags & GF_TOOL_REMOVE) {
    // An empty point is refused without a message. Otherwise the caller receives the word of the
    // stone about to be removed.
    if (cell == 0) return false;
    *board_word = cell;
    Cmd(ENGINE_CMD_SET_STONE, move->point, 0);
    return true;
  }
  if (cell != 0) return false;
  if (IsBoardTooComplex()) {
    platform::ShowMessage(res::String(IDS_BOARD_TOO_COMPLEX));
    return false;
  }
  move->stone = 0x10001;
  *board_word = 0;
  uint32_t stone = 0x10001;
  const bool alternate = (m_settings.m_nGameFlags & GF_TOOL_ALTERNATE) != 0;
  // While alternating, the white bit also says whose turn it is, so this one test serves both the
  // fixed and the alternating tools.
  if (m_settings.m_nGameFlags & GF_TOOL_WHITE) stone = 0x10002;
  // A stone the engine refuses (a capture or a suicide in set-up) is no
  // stone: the colour stays for the next click.
  if (Cmd(ENGINE_CMD_SET_STONE, move->point, stone) != 0) {
    platform::ShowMessage(res::String(IDS_BAD_SETUP));
    return false;
  }
  // The exclusive or swaps the two colour bits: tool bits 0xA00 become 0xC00, then 0xA00 again. It
  // relies on exactly one of them being set, as NewGame and SetSetupTool arrange.
  if (alternate) m_settings.m_nGameFlags ^= GF_TOOL_BLACK | GF_TOOL_WHITE;
  return true;
}

void CGameController::SetSetupTool(int32_t tool) {
  if (tool == GF_TOOL_ALTERNATE) {
    // Choosing the tool again while it is active must not restart the alternation at black.
    if (m_settings.m_nGameFlags & GF_TOOL_ALTERNATE) return;
    m_settings.m_nGameFlags = (m_settings.m_nGameFlags & ~GF_TOOLS) | GF_TOOL_ALTERNATE | GF_TOOL_BLACK;
    return;
  }
  // The mask keeps bits other than the tools from reaching the game flags.
  m_settings.m_nGameFlags = (m_settings.m_nGameFlags & ~GF_TOOLS) | (tool & GF_TOOLS);
}

void CGameController::EndSetup() {
  // The flag must be off before NewGame, which would otherwise enter set-up again.
  m_settings.m_nGameFlags &= ~GF_SETUP_MODE;
  // NewGame zeroes the limits, so they are kept here and put back afterwards, except when the
  // network wizard is due.
  const int32_t main[2] = {m_settings.m_mainTime[0], m_settings.m_mainTime[1]};
  const int32_t count_down[2] = {m_settings.m_countDownTime[0], m_settings.m_countDownTime[1]};
  const platform::Answer a = platform::ShowMessage(res::String(IDS_ASK_BLACK_FIRST), platform::MessageButtons::YesNo);
  const int32_t first = a == platform::Answer::Yes ? 1 : 2;
  NewGame(first);
  if (!(m_settings.m_nGameFlags & GF_RUN_WIZARD)) {
    m_settings.m_mainTime[0] = main[0];
    m_settings.m_mainTime[1] = main[1];
    m_settings.m_countDownTime[0] = count_down[0];
    m_settings.m_countDownTime[1] = count_down[1];
  }
  if (m_settings.m_nGameFlags & GF_RUN_WIZARD) {
    // NewGame ran before GF_NETWORK was set and so may have left a computer player in place; the
    // players are made human here.
    m_settings.m_nGameFlags = (m_settings.m_nGameFlags | GF_NETWORK) & ~GF_RUN_WIZARD;
    MakePlayersHuman();
    m_pHost->RunNetworkWizard();
  } else if (IsNetworkGame()) {
    m_pHost->NetSendGameParams();
    m_pHost->NetSendSetupPosition();
    m_pHost->NetSendReset();
    m_pHost->NetSendFirstSide(first);
  }
  m_pHost->LeaveSetupMode();
}

void CGameController::ResetBoard() {
  const platform::Answer a =
      platform::ShowMessage(res::String(IDS_ASK_RESET_BOARD), platform::MessageButtons::YesNo, platform::MessageIcon::Question);
  if (a != platform::Answer::Yes) return;
  Cmd(ENGINE_CMD_NEW_GAME);
  m_pHost->RedrawBoard(true);
}

// ---- hint ------------------------------------------------------------------------------

bool CGameController::GetHint(engine_move_record* out) {
  platform::HostIdle(-1);
  platform::HostWaitCursor wait;
  // Hints use the strength of level 1 whatever the players' levels are, and the engine is left at
  // that strength afterwards.
  const int32_t strength = LevelToStrength(1);
  if (Cmd(ENGINE_CMD_GET_PLAY_LEVEL) != strength) Cmd(ENGINE_CMD_SET_PLAY_LEVEL, strength);
  const int32_t s = GetSideToMove();
  // A stop request left from an earlier search has to be cleared before this one starts.
  m_engine.clear_stop_request();
  CopyBoard();
  // The engine receives the address of the caller's record as an integer. The hint is only
  // generated for the side to move, not played.
  if (Cmd(ENGINE_CMD_GENERATE_MOVE, reinterpret_cast<intptr_t>(out), s) == 0) return false;
  platform::HostIdle(-1);
  return true;
}
