// The end of a game: the engine's ownership marks as a first guess, the
// user's corrections, and the count.
#include <cstdio>
#include <string>

#include "app/core/GameController.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "res/resource.h"

namespace {

// The view is copied into a std::string because snprintf needs a terminated pattern, which a
// string_view does not promise. A result longer than 255 characters is cut.
std::string Format(std::string_view pattern, double a, double b) {
  char text[256];
  std::snprintf(text, sizeof text, std::string(pattern).c_str(), a, b);
  return text;
}

// The pattern must take its arguments in this order and type: two doubles, a string, a double.
std::string FormatWinner(std::string_view pattern, double b, double w, std::string_view who, double margin) {
  char text[320];
  std::snprintf(text, sizeof text, std::string(pattern).c_str(), b, w, std::string(who).c_str(), margin);
  return text;
}

}  // namespace

// Evaluates the position, turns it into marks and asks whether the user wants to correct them. Yes
// leaves GF_MARKING set and the count waits for EndMarking; No counts at once. Returns false with
// nothing changed when the game is over, marking is under way, or it is the local side's turn in a
// network game.
bool CGameController::StartScoring() {
  if (IsNetworkGame() && GetSideToMove() == m_pHost->LocalSide()) return false;
  if (m_settings.m_nGameFlags & (GF_GAME_OVER | GF_MARKING)) return false;
  // GF_STOPPED set here also keeps the later tests, below and in EndMarking, from calling
  // StopClock.
  if (AnyCountDown()) m_settings.m_nGameFlags |= GF_STOPPED;
  {
    // The block ends the wait cursor's life before the question appears.
    platform::HostWaitCursor wait;
    const int32_t s = GetSideToMove();
    const bool swapped = m_engine.colours_swapped();
    // Afterwards the engine's colours are swapped exactly when side 2 is to move.
    if ((s == 1 && swapped) || (s == 2 && !swapped)) m_engine.swap_colours();
    m_engine.clear_stop_request();
    Cmd(ENGINE_CMD_SET_PLAY_LEVEL, 100);
    m_engine.evaluate_final_position();
  }
  InitScoreMarks();
  m_pHost->RedrawBoard(true);
  const platform::Answer a =
      platform::ShowMessage(res::String(IDS_ASK_MARK_SCORE), platform::MessageButtons::YesNo, platform::MessageIcon::Question);
  if (a == platform::Answer::Yes) {
    m_settings.m_nGameFlags |= GF_MARKING;
    platform::ShowMessage(res::String(IDS_END_MARKING_HINT));
    m_pHost->RedrawBoard(true);
  } else {
    CountScore();
    if (IsNetworkGame()) m_pHost->NetSendScoreMarks();
    if (!(m_settings.m_nGameFlags & GF_STOPPED) && IsComputer(1) && IsComputer(2)) StopClock();
  }
  return true;
}

void CGameController::InitScoreMarks() {
  uint8_t dbab[421] = {}, dwab[421] = {};
  m_engine.ownership_marks(dbab, dwab);
  CopyBoard();
  const int32_t n = BoardLines();
  // A 9x9 board fills only the first 81 entries, so the whole array is reset to leave no marks of
  // a larger game.
  m_scoreMarks = ScoreMarks{};
  for (int32_t y = 1; y <= n; ++y)
    for (int32_t x = 1; x <= n; ++x) {
      const int32_t i = (y - 1) * n + (x - 1);
      // The engine's rows are n + 1 wide and start at 1, unlike i: on 19 lines the first point is
      // p = 21, i = 0 and the last p = 399, i = 360.
      const int32_t p = y * (n + 1) + x;
      const uint32_t cell = m_board[i];
      uint8_t mark;
      if (cell == 0x10001) {
        mark = dwab[p] == 100 ? MARK_DEAD_BLACK : MARK_BLACK_ALIVE;
      } else if (cell == 0x10002) {
        mark = dbab[p] == 100 ? MARK_DEAD_WHITE : MARK_WHITE_ALIVE;
      } else {
        mark = dwab[p] == 100 ? MARK_BLACK_TERRITORY : dbab[p] == 100 ? MARK_WHITE_TERRITORY : MARK_NEUTRAL;
      }
      m_scoreMarks[i] = mark;
    }
}

// Empty points go round three marks, while stones only switch between alive and dead, so a stone's
// colour is never lost. A point off the board is ignored, still with true.
bool CGameController::CycleScoreMark(uint32_t point) {
  const int32_t n = BoardLines();
  if (!interface_point_on_board(point, n)) return true;
  uint8_t& m = m_scoreMarks[(interface_point_y(point) - 1) * n + (interface_point_x(point) - 1)];
  switch (m) {
    case MARK_NEUTRAL: m = MARK_BLACK_TERRITORY; break;
    case MARK_BLACK_TERRITORY: m = MARK_WHITE_TERRITORY; break;
    case MARK_WHITE_TERRITORY: m = MARK_NEUTRAL; break;
    case MARK_BLACK_ALIVE: m = MARK_DEAD_BLACK; break;
    case MARK_DEAD_BLACK: m = MARK_BLACK_ALIVE; break;
    case MARK_WHITE_ALIVE: m = MARK_DEAD_WHITE; break;
    case MARK_DEAD_WHITE: m = MARK_WHITE_ALIVE; break;
    default: break;
  }
  return true;
}

bool CGameController::CountScore() {
  if ((m_settings.m_nGameFlags & GF_GAME_OVER) || Cmd(ENGINE_CMD_GET_PHASE) != PHASE_ENDED) return false;
  const int32_t n = BoardLines();
  int32_t b = 0, w = 0;
  for (int32_t i = 0; i < n * n; ++i) {
    switch (m_scoreMarks[i]) {
      case MARK_BLACK_TERRITORY: ++b; break;
      case MARK_WHITE_TERRITORY: ++w; break;
      // A dead stone moves the margin by two: its point goes to the opponent and its owner loses
      // one for the prisoner.
      case MARK_DEAD_WHITE: ++b; --w; break;
      case MARK_DEAD_BLACK: ++w; --b; break;
      default: break;
    }
  }
  RefreshPrisoners();
  // The totals are signed and can fall below zero.
  b -= m_nPrisoners[1];
  w -= m_nPrisoners[0];
  const float k = m_settings.m_fKomi;
  const float black = static_cast<float>(b), white = static_cast<float>(w) + k;
  std::string text;
  if (black > white) {
    text = FormatWinner(res::String(IDS_SCORE_RESULT), black, white, res::String(IDS_BLACK_PLAYER), static_cast<float>(b - w) - k);
  } else if (black < white) {
    text = FormatWinner(res::String(IDS_SCORE_RESULT), black, white, res::String(IDS_WHITE_PLAYER), static_cast<float>(w - b) + k);
  } else {
    text = Format(res::String(IDS_GAME_DRAWN), black, black);
  }
  platform::ShowMessage(text);
  // Positive means Black won. With b = 40, w = 36 and komi 6.5, White wins 42.5 to 40 and the
  // result is -2.5, which SgfResult writes as W+2.5.
  m_fResult = static_cast<float>(b - w) - k;
  // From here on CountScore refuses, so the result is counted once.
  m_settings.m_nGameFlags |= GF_GAME_OVER;
  return true;
}

// Marking ends even when CountScore refuses, since its answer is not looked at.
bool CGameController::EndMarking() {
  CountScore();
  m_settings.m_nGameFlags &= ~GF_MARKING;
  if (IsNetworkGame()) m_pHost->NetSendScoreMarks();
  if (!(m_settings.m_nGameFlags & GF_STOPPED) && IsComputer(1) && IsComputer(2)) StopClock();
  return true;
}
