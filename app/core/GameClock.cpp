// The move clock, the time control of each colour and Pause / Play.
#include <algorithm>

#include "app/core/GameController.h"
#include "platform/core/command.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "res/resource.h"

// ---- the move clock ---------------------------------------------------------------

CMoveClock::CMoveClock(CGameController* game) : m_timeMoveStart(platform::HostWallSeconds()), m_pGame(game) {}

// The span is also kept in m_spanElapsed, which HasExceededMainTime reads instead of the wall
// clock. Callers must measure first, or that test works with an old span.
TimeSeconds CMoveClock::Measure() {
  m_timeNow = platform::HostWallSeconds();
  m_spanElapsed = m_timeNow - m_timeMoveStart;
  return m_spanElapsed;
}

void CMoveClock::StartMoveNow() { m_timeMoveStart = platform::HostWallSeconds(); }

bool CMoveClock::Pause() {
  m_timePauseStart = platform::HostWallSeconds();
  // Saved because StartClock, on resuming, overwrites the move's start time.
  m_timeSavedStart = m_timeMoveStart;
  if (m_pGame) m_pGame->StopClock();
  return true;
}

bool CMoveClock::Resume() {
  m_timePauseEnd = platform::HostWallSeconds();
  if (m_pGame) m_pGame->StartClock();
  // Must follow StartClock, whose StartMoveNow would undo it. A move begun at 100, paused at 130
  // and resumed at 200 gets the start 170, so its 30 seconds still count. With m_bNoShift set, the
  // start stays at the moment of resuming.
  if (!m_bNoShift) m_timeMoveStart = m_timeSavedStart + (m_timePauseEnd - m_timePauseStart);
  // The request holds for one resume only; the next pause shifts the start again.
  m_bNoShift = 0;
  return true;
}

// ---- clock state and timers ----------------------------------------------------------

bool CGameController::IsTimerRunning(uint32_t id) const { return id < 3 && m_timerRunning[id]; }

void CGameController::StopClock() {
  m_settings.m_nClockState = CLOCK_STOPPED;
  for (uint32_t id : {IDT_GAME_CLOCK, IDT_COUNTDOWN}) {
    m_timerRunning[id] = false;
    m_pHost->KillTimer(id);
  }
  m_pHost->MoveListRedraw();
}

void CGameController::StartClock() {
  m_settings.m_nClockState = CLOCK_RUNNING;
  // The timer is requested only if it is not already running, but the move's start is reset below
  // in either case.
  if (!m_timerRunning[IDT_GAME_CLOCK]) {
    m_timerRunning[IDT_GAME_CLOCK] = true;
    m_pHost->SetTimer(IDT_GAME_CLOCK, 1000);
  }
  m_pClock->StartMoveNow();
  m_pHost->MoveListRedraw();
}

// ---- time control ------------------------------------------------------------------------

bool CGameController::HasExceededMainTime(int32_t colour) {
  if (colour != 1 && colour != 2) return false;
  const int i = colour - 1;
  // A count-down of 0 means an untimed side, which can never exceed its main time.
  if (m_settings.m_countDownTime[i] == 0) return false;
  return m_usedTime[i] + m_pClock->m_spanElapsed >= m_settings.m_mainTime[i];
}

// Expects a span fresh from Measure. The side loses when nothing is left: with main time 600,
// count-down 30 and 590 used, that is at 40 seconds; once the main time was used up before the
// move, at 30.
bool CGameController::CheckTimeOut(TimeSeconds elapsed) {
  const int32_t s = GetSideToMove() == 2 ? 2 : 1;
  const int i = s - 1;
  if (HasExceededMainTime(s)) {
    const TimeSeconds used = m_usedTime[i], main = m_settings.m_mainTime[i], count_down = m_settings.m_countDownTime[i];
    const bool in_time = used < main ? main + count_down - used - elapsed > 0 : count_down - elapsed > 0;
    if (!in_time) {
      // GF_STOPPED outlives the search, so ComputerMove sees it when the engine returns and drops
      // the move.
      m_settings.m_nGameFlags |= GF_STOPPED;
      StopEngineSearch();
    }
  }
  if (m_settings.m_nGameFlags & GF_STOPPED) {
    platform::ShowMessage(res::String(s == 1 ? IDS_BLACK_TIME_OUT : IDS_WHITE_TIME_OUT));
    return true;
  }
  return false;
}

// Seconds the side may spend on this move: the time left is spread over a number of moves that
// shrinks as the game goes on. With 1830 seconds left it is 1830 / 150 = 12 at move count 0 and
// 1830 / 100 = 18 at 100.
int32_t CGameController::GetMoveBudget(int32_t colour) {
  const int i = colour == 2 ? 1 : 0;
  const int64_t count_down = m_settings.m_countDownTime[i];
  if (HasExceededMainTime(i + 1)) return static_cast<int32_t>(count_down);
  const int64_t n = GetMoveCount();
  const int64_t left = m_settings.m_mainTime[i] + count_down - m_usedTime[i];
  // From 300 moves on the divisor below would be 0, so all the time left is returned.
  if (n > 299) return static_cast<int32_t>(left);
  return static_cast<int32_t>(left / (150 - n / 2));
}

bool CGameController::CheckTimePressure(int32_t colour, TimeSeconds elapsed) {
  const int i = colour == 2 ? 1 : 0;
  if (!HasExceededMainTime(i + 1)) {
    // The stop is requested once fewer than 10 seconds of the budget remain, and it is the milder
    // STOP_WHEN_AHEAD.
    if (GetMoveBudget(colour) < elapsed + 10) {
      m_engine.request_stop(STOP_WHEN_AHEAD);
      return true;
    }
    return false;
  }
  const TimeSeconds used = m_usedTime[i], main = m_settings.m_mainTime[i], count_down = m_settings.m_countDownTime[i];
  const TimeSeconds left = used < main ? main + count_down - elapsed - used : count_down - elapsed;
  // In the count-down the last 3 seconds bring the more urgent STOP_UNLESS_LOSING.
  if (left <= 3) {
    m_engine.request_stop(STOP_UNLESS_LOSING);
    return true;
  }
  return false;
}

bool CGameController::IsClockRunning() {
  return m_settings.m_nClockState == CLOCK_RUNNING && Cmd(ENGINE_CMD_GET_PHASE) == PHASE_PLAYING &&
         !(m_settings.m_nGameFlags & GF_RESIGNED);
}

bool CGameController::IsMoveTimeMeasured() { return IsClockRunning() && !(m_settings.m_nGameFlags & GF_STOPPED); }

void CGameController::OnClockTimer(uint32_t id) {
  if (id == IDT_GAME_CLOCK && m_timerRunning[IDT_COUNTDOWN]) return;  // the faster timer does the checks
  if (!IsMoveTimeMeasured()) return;
  const int32_t s = GetSideToMove() == 2 ? 2 : 1;
  if (!HasCountDown(s)) return;
  const TimeSeconds elapsed = m_pClock->Measure();
  // Once the main time is gone, a half-second timer joins the one-second one and takes over the
  // checks. It needs the span just measured.
  if (HasExceededMainTime(s) && !m_timerRunning[IDT_COUNTDOWN]) {
    m_timerRunning[IDT_COUNTDOWN] = true;
    m_pHost->SetTimer(IDT_COUNTDOWN, 500);
  }
  CheckTimeOut(elapsed);
  // After a time-out the search is to stop at once; a softer pressure stop
  // would only keep it running for a move that is dropped.
  if (!(m_settings.m_nGameFlags & GF_STOPPED)) CheckTimePressure(s, elapsed);
  if (m_settings.m_nGameFlags & GF_STOPPED) {
    if (m_timerRunning[IDT_COUNTDOWN]) {
      m_timerRunning[IDT_COUNTDOWN] = false;
      m_pHost->KillTimer(IDT_COUNTDOWN);
    }
    m_pHost->MoveListRedraw();
  }
}

// ---- Pause / Play -------------------------------------------------------------------------

void CGameController::OnPausePlay() {
  // During a search the command is only noted and the search stopped; ComputerMove calls this
  // method again when the engine has returned.
  if (DeferWhileThinking(PENDING_PAUSE)) return;
  if (m_settings.m_nClockState == CLOCK_RUNNING) {
    m_pClock->Pause();
    // A computer to move starts its thinking time afresh on resuming. This has to be set before
    // Resume, which reads and clears it.
    if (IsComputer(GetSideToMove())) m_pClock->m_bNoShift = 1;
  } else if (m_settings.m_nClockState == CLOCK_STOPPED) {
    m_pClock->Resume();
  }
}

void CGameController::OnUpdatePausePlay(platform::CommandUI& ui) {
  if (m_pHost->IsHintActive()) {
    ui.Enable(false);
    return;
  }
  const bool clock_known = m_settings.m_nClockState == CLOCK_RUNNING || m_settings.m_nClockState == CLOCK_STOPPED;
  const bool moves = CurrentMoveNumber() != 1 || GetMoveCount() != 0;
  // In a network game without a computer player the command stays disabled.
  const bool players = IsComputer(1) || IsComputer(2) || !IsNetworkGame();
  ui.Enable(clock_known && moves && players && Cmd(ENGINE_CMD_GET_PHASE) != PHASE_ENDED &&
            !(m_settings.m_nGameFlags & (GF_STOPPED | GF_RESIGNED)));
  ui.SetText(std::string(res::String(m_settings.m_nClockState == CLOCK_STOPPED ? IDS_PLAY : IDS_PAUSE)));
  // Images are reloaded only when the clock state differs from the one last shown, not at every
  // toolbar update.
  if (ui.source() == platform::CommandUI::Source::Toolbar && m_settings.m_nClockState != m_nShownClockState) {
    m_pHost->ReloadToolbarImages(m_settings.m_nClockState == CLOCK_STOPPED ? IDR_PLAYBAR : IDR_PAUSEBAR);
    m_nShownClockState = m_settings.m_nClockState;
  }
}

void CGameController::RegisterCommands(platform::CommandTarget& target) {
  target.OnCommand(CMD_GAME_PAUSE, [this] { OnPausePlay(); });
  target.OnUpdate(CMD_GAME_PAUSE, [this](platform::CommandUI& ui) { OnUpdatePausePlay(ui); });
}
