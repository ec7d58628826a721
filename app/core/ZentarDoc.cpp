/*
 * Joins the game controller, engine, clock, windows and optional network game into one document.
 * Construction links them and registers the commands; after that, handlers carry out the menu's
 * actions while update rules work out afresh, from the game flags, clock state, engine phase and
 * side to move, what is allowed. Handlers change the game through the controller and the display
 * through bits in the document flags, then ask the windows to redraw. Destruction saves the
 * settings first, then drops the network game, and shuts the engine down last.
 */
#include "app/core/ZentarDoc.h"

#include <cstdio>
#include <exception>

#include "net/NetworkGame.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "res/resource.h"

namespace {

constexpr const char* kSection = "Game Settings";

// Colours of the panes as the settings keep them (palette-relative RGB).
constexpr uint32_t kDefaultBackground = 0x021B1D47;
constexpr uint32_t kDefaultText = 0x02FFFFFF;
constexpr uint32_t kDefaultHiText = 0x0200FFFF;

// The pattern comes from the resources, so its conversions must match the argument types. Results
// longer than 127 characters are cut, and the buffer stays terminated.
std::string Format(const char* pattern, auto... values) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

// The engine whose size the board graphics follow (the document's).
EngineSeam* g_sizeEngine = nullptr;

// Turns the engine's size index into lines: 0, 1 and 2 give 9, 13 and 19. Without an engine, or
// with an index out of range, the board has 19 lines. It takes no argument, so the engine is
// reached through the global above.
int32_t EngineLines() {
  static constexpr int32_t kLines[3] = {9, 13, 19};
  const int32_t index = g_sizeEngine ? g_sizeEngine->command(ENGINE_CMD_GET_BOARD_SIZE, 0, 0) : 2;
  return index >= 0 && index < 3 ? kLines[index] : 19;
}

bool AskNewGame() {
  return platform::ShowMessage(res::String(IDS_NO_GAME_START_NEW), platform::MessageButtons::YesNo,
                               platform::MessageIcon::Question) == platform::Answer::Yes;
}

}  // namespace

// A null host is replaced by the built-in m_noHost, so the controller always has one to call. The
// initializer of m_game reads m_pHost, and m_clock takes the address of m_game, so members must
// stay declared in an order that makes m_pHost ready before m_game.
CZentarDoc::CZentarDoc(EngineSeam& engine, GameControllerHost* host)
    : m_engine(engine), m_pHost(host ? host : &m_noHost), m_game(engine, m_pHost), m_clock(&m_game) {
  // Game and clock refer to each other, so the second link can only be made once both exist.
  m_game.SetMoveClock(&m_clock);
  g_sizeEngine = &m_engine;
  CBoardGraphics::SetBoardSizeSource(&EngineLines);
  m_crText = kDefaultText;
  m_crHiText = kDefaultHiText;
  m_crBackground = kDefaultBackground;
  // Without network play no network game object exists.
  uint32_t version = 0, platform_id = 0;
  ProbeDirectXVersion(version, platform_id);
  // The low byte is masked off before comparing: 0x501 counts as 0x500 and passes, while 0x4FF
  // counts as 0x400 and doesn't. If the probe leaves the version at 0, there is no network play,
  // and users of m_pNetGame must expect null.
  if ((version & ~0xFFu) >= 0x500) {
    m_nDocFlags |= DF_NETWORK_AVAILABLE;
    m_pNetGame = new CNetworkGame(*this);
  }
  if (platform_id == 1) m_nDocFlags |= DF_WIN9X;
  std::string pattern(1, '*');
  pattern.append(res::StringField(IDS_DOCUMENT, DOC_FILTER_EXT));
  SetFileFilter(std::string(res::StringField(IDS_DOCUMENT, DOC_FILTER_NAME)), std::move(pattern));
  RegisterCommands();
}

CZentarDoc::~CZentarDoc() {
  SaveDocSettings();
  // Deleted while the engine and the controller still exist, because disconnecting may need them.
  delete m_pNetGame;  // it disconnects
  m_pNetGame = nullptr;
  // The size source is shared by the whole program, so it is cleared only if it still points at
  // this document's engine; a document created later may have taken it over.
  if (g_sizeEngine == &m_engine) {
    CBoardGraphics::SetBoardSizeSource(nullptr);
    g_sizeEngine = nullptr;
  }
  m_engine.command(ENGINE_CMD_SHUTDOWN, 0, 0);
}

int32_t CZentarDoc::Phase() { return m_engine.command(ENGINE_CMD_GET_PHASE, 0, 0); }
bool CZentarDoc::Thinking() { return m_game.IsThinking(); }

int32_t CZentarDoc::NPrime() { return m_game.CurrentMoveNumber(); }
// Positions count from 1 and name the next move to play: with 40 recorded moves the start is 1 and
// the end is 41.
bool CZentarDoc::AtEnd() { return NPrime() == m_game.GetMoveCount() + 1; }

bool CZentarDoc::PeerAcknowledged() const { return m_pNetGame != nullptr && m_pNetGame->m_nLastAck != 0; }

void CZentarDoc::SendGameParams() {
  if (m_pNetGame != nullptr) m_pNetGame->SendGameParams();
}

// Without a network game this does nothing, so callers needn't check first.
void CZentarDoc::SendGameFile(int32_t kind, std::span<const uint8_t> bytes) {
  if (m_pNetGame != nullptr) m_pNetGame->SendGameFile(bytes, kind);
}

void CZentarDoc::Redraw() {
  m_pWindows->RedrawView();
}

// ---- new game ----

bool CZentarDoc::OnNewDocument() {
  CGameController& g = m_game;
  // While the view is not yet visible, the game is set up from the saved settings and no dialog
  // appears. Later calls take the dialog path below.
  if (!m_pWindows->IsViewVisible()) {
    if (!platform::Document::OnNewDocument()) return false;
    if (m_engine.command(ENGINE_CMD_GET_STATUS, 0, 0) != STATUS_SETUP) m_engine.command(ENGINE_CMD_SET_GAME_MODE, 1, 0);
    g.LoadGameSettings(true);
    // The loaded times are copied before NewGame and put back after it, so they hold whatever
    // NewGame does to them.
    int32_t main[2] = {g.Settings().m_mainTime[0], g.Settings().m_mainTime[1]};
    int32_t count[2] = {g.Settings().m_countDownTime[0], g.Settings().m_countDownTime[1]};
    g.NewGame(1);
    for (int s = 0; s < 2; ++s) {
      g.Settings().m_mainTime[s] = main[s];
      g.Settings().m_countDownTime[s] = count[s];
      // A side with a countdown plays at the strength of level 5, the highest level, and the same
      // value is recorded as its timed strength.
      if (count[s] != 0) {
        m_engine.command(ENGINE_CMD_SET_PLAY_LEVEL, LevelToStrength(5), 0);
        g.Settings().m_nTimedStrength[s] = LevelToStrength(5);
      }
    }
    return true;
  }
  // While the engine is thinking, the request is put off under PENDING_NEW and nothing is changed
  // here.
  if (g.DeferWhileThinking(PENDING_NEW)) return false;
  NewGameValues v;
  v.blackPlayer = g.Settings().m_nPlayerType[0];
  v.whitePlayer = g.Settings().m_nPlayerType[1];
  // The dialog counts from 0: level 3 is passed as 2, handicap 4 as 3, no handicap as -1, and a
  // komi of 6.5 as 13. It has one level for both sides, and Black's is the one shown.
  v.level = g.Settings().m_nLevel[0] - 1;
  v.boardSizeIndex = m_engine.command(ENGINE_CMD_GET_BOARD_SIZE, 0, 0);
  v.handicapIndex = g.Settings().m_nHandicap - 1;
  v.komiIndex = static_cast<int32_t>(g.Settings().m_fKomi * 2);
  // Cancelling counts as success, so the caller sees no error and the current game stays. Nothing
  // may be changed before this point.
  if (!m_pWindows->RunNewGameDialog(v)) return true;
  platform::HostWaitCursor wait;
  if (!platform::Document::OnNewDocument()) return false;
  if (m_engine.command(ENGINE_CMD_GET_STATUS, 0, 0) != STATUS_SETUP) m_engine.command(ENGINE_CMD_SET_GAME_MODE, 1, 0);
  m_engine.command(ENGINE_CMD_SET_BOARD_SIZE, v.boardSizeIndex, 0);
  g.Settings().m_fKomi = static_cast<float>(v.komiIndex) * 0.5f;
  // Index 0 or below means no handicap, and 1 means two stones: index 3 gives 4, and a handicap of
  // one never arises.
  g.Settings().m_nHandicap = v.handicapIndex <= 0 ? 0 : v.handicapIndex + 1;
  for (int s = 0; s < 2; ++s) {
    const int32_t type = s == 0 ? v.blackPlayer : v.whitePlayer;
    // Only a human side gets a placeholder name here; for a computer side just the type changes.
    if (type == kPlayerHuman) {
      g.SetPlayerName(s + 1, s == 0 ? kBlackPlaceholder : kWhitePlaceholder);
      g.Settings().m_nPlayerType[s] = 0;
    } else {
      g.Settings().m_nPlayerType[s] = 1;
    }
    g.Settings().m_nLevel[s] = v.level + 1;
  }
  g.NewGame(1);
  g.SaveGameSettings();
  // With any of these left set, the update rules would treat the new game as stopped, in marking
  // or over.
  g.Settings().m_nGameFlags &= ~(GF_STOPPED | GF_MARKING | GF_GAME_OVER);
  return true;
}

// ---- settings ----

void CZentarDoc::LoadDocSettings() {
  platform::ProfileStore& p = platform::HostProfile();
  // The default of -1 stands for "nothing stored", in which case the flags set by the constructor
  // are kept.
  const int32_t stored = p.GetInt(kSection, res::String(IDS_KEY_DOC_FLAGS), -1);
  // Network availability comes from the constructor's probe on this machine, so the stored bit is
  // masked out and the current one kept.
  if (stored != -1) m_nDocFlags = (stored & ~DF_NETWORK_AVAILABLE) | (m_nDocFlags & DF_NETWORK_AVAILABLE);
  m_nDocFlags |= DF_ALWAYS | DF_COORDINATES | DF_ANALOGUE_CLOCK;
  // The flags may have been saved during a hint search; left set, this bit would keep most
  // commands disabled.
  m_nDocFlags &= ~DF_HINT;
  m_graphics.BackdropID = 0;
  m_nBlackCursorIndex = m_nWhiteCursorIndex = 0;
  m_crBackground = kDefaultBackground;
  m_crText = kDefaultText;
  m_crHiText = kDefaultHiText;
}

void CZentarDoc::SaveDocSettings() {
  platform::ProfileStore& p = platform::HostProfile();
  p.WriteInt(kSection, res::String(IDS_KEY_DOC_FLAGS), m_nDocFlags);
  p.WriteInt(kSection, res::String(IDS_KEY_SPEED), m_nSpeed);
  p.WriteInt(kSection, res::String(IDS_KEY_TEXT_COLOUR), static_cast<int32_t>(m_crText));
  p.WriteInt(kSection, res::String(IDS_KEY_HI_TEXT_COLOUR), static_cast<int32_t>(m_crHiText));
  p.WriteInt(kSection, res::String(IDS_KEY_BG_COLOUR), static_cast<int32_t>(m_crBackground));
  p.WriteInt(kSection, res::String(IDS_KEY_BLACK_CURSOR), m_nBlackCursorIndex);
  p.WriteInt(kSection, res::String(IDS_KEY_WHITE_CURSOR), m_nWhiteCursorIndex);
  p.WriteInt(kSection, res::String(IDS_KEY_BACKDROP_ID), m_graphics.BackdropID);
  p.WriteInt(kSection, res::String(IDS_KEY_BOARD_ID), m_graphics.BoardID);
}

// ---- update rules ----

bool CZentarDoc::RuleP() {
  // True when a person at this program may act for the side to move; pass and hint depend on it. A
  // network game asks only whose turn it is, while a local game also needs a human side, a running
  // clock and no stop.
  CGameController& g = m_game;
  if (IsHint() || (g.Settings().m_nGameFlags & GF_GAME_OVER)) return false;
  const int32_t s = SideToMove();
  if (Phase() == PHASE_ENDED || (g.Settings().m_nGameFlags & GF_RESIGNED)) return false;
  if (g.IsNetworkGame()) return s == LocalSide();
  return !g.IsComputer(s) && g.Settings().m_nClockState == CLOCK_RUNNING && !(g.Settings().m_nGameFlags & GF_STOPPED);
}

bool CZentarDoc::RuleR() {
  CGameController& g = m_game;
  // Going forward needs a later position in every case. A finished game asks nothing more, and the
  // test comes before the hint check; a stopped local game is as free, while a running one also
  // needs a human to move.
  if (g.Settings().m_nGameFlags & GF_GAME_OVER) return !AtEnd();
  if (IsHint()) return false;
  if (g.IsNetworkGame()) return !AtEnd() && SideToMove() == LocalSide();
  if (g.Settings().m_nClockState == CLOCK_STOPPED || (g.Settings().m_nGameFlags & GF_STOPPED)) return !AtEnd();
  return !AtEnd() && !g.IsComputer(SideToMove());
}

bool CZentarDoc::RuleT() {
  CGameController& g = m_game;
  const int32_t n = NPrime();
  // Going back needs an earlier position, and position 1 has none.
  if (g.Settings().m_nGameFlags & GF_GAME_OVER) return n != 1;
  if (IsHint()) return false;
  const int32_t s = SideToMove();
  if (g.IsNetworkGame()) {
    // Once the phase has ended, the turn test is reversed: the side not to move may act. RuleN and
    // the end of marking follow the same convention.
    if (Phase() == PHASE_ENDED) return s != LocalSide();
    if (n == 1 || n == 2) return false;
    return s == LocalSide();
  }
  // A clock stop, or a stop that is not part of marking, frees the record for browsing whoever is
  // to move. The marking test below must come after this one, since a stopped clock allows going
  // back even then.
  if (g.Settings().m_nClockState == CLOCK_STOPPED || ((g.Settings().m_nGameFlags & GF_STOPPED) && !(g.Settings().m_nGameFlags & GF_MARKING)))
    return n != 1;
  if (g.Settings().m_nGameFlags & GF_MARKING) return false;
  if (Phase() == PHASE_ENDED) return true;
  // At position 2 only the opening move exists. If the computer made it, there is no human move to
  // take back, so the answer is no; from position 3 on it is yes when a human is to move.
  return n > 1 && !g.IsComputer(s) && (n > 2 || !g.IsComputer(g.Settings().m_nFirstSide));
}

bool CZentarDoc::RuleN() {
  if (IsHint()) return false;
  CGameController& g = m_game;
  // A local game can be replaced at any time outside a hint. In a network game only the side whose
  // turn it is may do so, reversed once the phase has ended.
  if (!g.IsNetworkGame()) return true;
  const int32_t s = SideToMove();
  if (Phase() == PHASE_ENDED) return s != LocalSide();
  return s == LocalSide();
}

bool CZentarDoc::RuleV() {
  CGameController& g = m_game;
  // Saving is refused while the game is stopped or the engine thinks. A stopped clock alone
  // doesn't prevent it, but any clock state other than running or stopped does.
  if (g.Settings().m_nGameFlags & GF_STOPPED) return false;
  return !Thinking() && !IsHint() && (g.Settings().m_nClockState == CLOCK_RUNNING || g.Settings().m_nClockState == CLOCK_STOPPED);
}

// ---- status panes ----

std::string CZentarDoc::PrisonerText() const {
  return Format(res::FindString(ID_PANE_PRISONERS), m_game.Prisoners(1), m_game.Prisoners(2));
}
std::string CZentarDoc::KomiText() const { return Format(res::FindString(ID_PANE_KOMI), m_game.Settings().m_fKomi); }
std::string CZentarDoc::HandicapText() const { return Format(res::FindString(ID_PANE_HANDICAP), m_game.Settings().m_nHandicap); }
std::string CZentarDoc::LevelText() const {
  const CGameController& g = m_game;
  const bool black = g.IsComputer(1), white = g.IsComputer(2);
  // An empty text means no side is played by the computer; the status pane uses that to disable
  // itself.
  if (!black && !white) return {};
  // A computer side with a countdown is governed by time, so this text replaces the level numbers
  // even if the other side has a level.
  if ((black && g.HasCountDown(1)) || (white && g.HasCountDown(2))) return std::string(res::String(IDS_LEVEL_TIME_CONTROL));
  if (black && white) return Format(res::FindString(105), g.Settings().m_nLevel[0], g.Settings().m_nLevel[1]);
  return Format(res::FindString(ID_PANE_LEVEL), black ? g.Settings().m_nLevel[0] : g.Settings().m_nLevel[1]);
}

// ---- commands ----

void CZentarDoc::OnPass() {
  // After the game is over a pass has no meaning, so the command offers a new game instead.
  // OnStopGame uses this branch too.
  if (m_game.Settings().m_nGameFlags & GF_GAME_OVER) {
    if (AskNewGame()) m_pWindows->SendToMainWindow(CMD_FILE_NEW);
    platform::HostIdle(-1);
    return;
  }
  if (m_game.Pass()) {
    // The window needs only the pass flag, so the record is made by hand. It is shown only when
    // the controller accepted the pass.
    engine_move_record r{MOVE_FLAG_PASS, 0, 0, 0};
    m_pWindows->ShowMove(r, nullptr, 2);
  }
}

void CZentarDoc::OnStopGame() {
  if (m_game.Settings().m_nGameFlags & GF_GAME_OVER) {
    OnPass();
    return;
  }
  if (platform::ShowMessage(res::String(IDS_ASK_FORCE_END), platform::MessageButtons::YesNo, platform::MessageIcon::Question) !=
      platform::Answer::Yes)
    return;
  // Two passes in a row end a game of Go. The last move is read before passing, because the first
  // pass would change the answer: after an opponent's pass one more is enough, otherwise two are
  // made.
  engine_move_record last{};
  const bool last_was_pass = m_game.GetLastMove(&last, false) != 0 && (last.flags & MOVE_FLAG_PASS);
  m_game.Pass();
  if (!last_was_pass) m_game.Pass();
}

void CZentarDoc::OnResign() {
  // The answer is kept in a variable so that Pause and Resume stay paired even though resigning
  // changes the game in between. The clock stands still while the question is open.
  const bool timed = m_game.AnyCountDown();
  if (timed) m_clock.Pause();
  if (platform::ShowMessage(res::String(IDS_ASK_RESIGN), platform::MessageButtons::YesNo) == platform::Answer::Yes)
    m_game.Resign();
  if (timed) m_clock.Resume();
}

void CZentarDoc::OnHint() {
  // The clock stands still for the whole search, so the time a hint takes isn't charged to the
  // player. Each step here has its counterpart at the end, and an early return between them would
  // leave the document in hint mode.
  m_clock.Pause();
  m_pWindows->SetHintMode(true);
  // Set before the search, so update rules that run during it see the hint and refuse moves,
  // navigation and saving.
  m_nDocFlags |= DF_HINT;
  m_pWindows->SetSystemMenu(false);
  platform::HostIdle(-1);
  engine_move_record hint{};
  bool found;
  {
    // The block ends the wait cursor before a message or the hint is shown.
    platform::HostWaitCursor wait;
    found = m_game.GetHint(&hint);
  }
  if (found) {
    if (hint.flags & MOVE_FLAG_PASS)
      platform::ShowMessage(res::String(IDS_COMPUTER_SUGGESTS_PASS), platform::MessageButtons::Ok, platform::MessageIcon::Information);
    else
      m_pWindows->ShowHint(hint, 3);
  }
  platform::HostIdle(-1);
  m_pWindows->SetSystemMenu(true);
  m_nDocFlags &= ~DF_HINT;
  m_clock.Resume();
  m_pWindows->UpdateToolbar();
}

void CZentarDoc::OnSave() {
  if (m_game.DeferWhileThinking(PENDING_SAVE)) return;
  // The clock is paused only if it is running and some side has a countdown, so time spent in the
  // save dialog isn't counted. The value is kept because the same answer is needed after the save.
  const bool pause = m_game.Settings().m_nClockState == CLOCK_RUNNING && m_game.AnyCountDown();
  if (pause) m_clock.Pause();
  FileSave();
  if (pause) {
    m_clock.Resume();
    m_clock.StartMoveNow();
  }
}

void CZentarDoc::OnSaveAs() {
  if (m_game.DeferWhileThinking(PENDING_SAVE_AS)) return;
  const bool pause = m_game.Settings().m_nClockState == CLOCK_RUNNING && m_game.AnyCountDown();
  if (pause) m_clock.Pause();
  DoSave({});
  if (pause) {
    m_clock.Resume();
    m_clock.StartMoveNow();
  }
}

void CZentarDoc::OnGameSettings() {
  // The numbering choice lives as bits in the document flags; it is unpacked for the dialog and
  // packed again on acceptance. Cancelling leaves the flags alone.
  int32_t numbering = MoveNumberingFromDocFlags(m_nDocFlags);
  if (!m_pWindows->RunGameSettingsDialog(numbering)) return;
  m_nDocFlags = DocFlagsWithMoveNumbering(m_nDocFlags, numbering);
  Redraw();
}

DisplayOptions CZentarDoc::CurrentDisplayOptions() const {
  DisplayOptions v;
  v.coordinates = (m_nDocFlags & DF_COORDINATES) != 0;
  // Only the analogue clock has a bit, so digital is its absence; ApplyDisplayOptions inverts it
  // back.
  v.digitalClock = !(m_nDocFlags & DF_ANALOGUE_CLOCK);
  v.flashMove = (m_nDocFlags & DF_FLASH_LAST) != 0;
  v.stoneSound = false;
  // Two bits hold three choices: "none" is tested first, then "all", and with neither set only the
  // last move is numbered.
  v.numbering = (m_nDocFlags & DF_NUMBERS_NONE)  ? MOVE_NUMBERS_NONE
                : (m_nDocFlags & DF_NUMBERS_ALL) ? MOVE_NUMBERS_ALL
                                                 : MOVE_NUMBERS_LAST;
  v.text = m_crText;
  v.hiText = m_crHiText;
  v.background = m_crBackground;
  return v;
}

bool CZentarDoc::ApplyDisplayOptions(const DisplayOptions& v) {
  // Sets or clears one bit and leaves the others, among them the hint and network bits, untouched.
  auto follow = [this](int32_t bit, bool on) { m_nDocFlags = on ? m_nDocFlags | bit : m_nDocFlags & ~bit; };
  follow(DF_COORDINATES, v.coordinates);
  follow(DF_ANALOGUE_CLOCK, !v.digitalClock);
  follow(DF_FLASH_LAST, v.flashMove);
  // Each colour is compared first, so the windows are told only of colours that really changed.
  if (v.text != m_crText) {
    m_crText = v.text;
    m_pWindows->SetDisplayColour(m_crText, DISPLAY_TEXT_COLOUR);
  }
  if (v.hiText != m_crHiText) {
    m_crHiText = v.hiText;
    m_pWindows->SetDisplayColour(m_crHiText, DISPLAY_HITEXT_COLOUR);
  }
  if (v.background != m_crBackground) {
    m_crBackground = v.background;
    m_pWindows->SetDisplayColour(m_crBackground, DISPLAY_BACKGROUND_COLOUR);
    try {
      m_pWindows->SetMoveListBackground(m_crBackground);
    } catch (const std::exception& e) {
      // The exception ends here as a message and a false result, so it doesn't pass through the
      // options sheet that made the call.
      platform::ShowMessage(e.what(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
      return false;
    }
  }
  m_nDocFlags = DocFlagsWithMoveNumbering(m_nDocFlags, v.numbering);
  Redraw();
  m_pWindows->MoveListRedraw();
  return true;
}

void CZentarDoc::OnOptions() {
  DisplayOptions values = CurrentDisplayOptions();
  // The sheet applies values through this callback, and its result tells the sheet whether they
  // were taken.
  m_pWindows->RunOptionsSheet(values, [this](const DisplayOptions& v) { return ApplyDisplayOptions(v); });
}

void CZentarDoc::OnDisconnect() {
  if (platform::ShowMessage(res::String(IDS_ASK_DISCONNECT), platform::MessageButtons::YesNo) == platform::Answer::Yes)
    m_pWindows->NetworkDisconnect(true);
}

void CZentarDoc::RegisterCommands() {
  RegisterMoveCommands();
  RegisterNavigationCommands();
  RegisterGameFlowCommands();
  RegisterSetupCommands();
  RegisterFileCommands();
  RegisterViewCommands();
  RegisterNetworkCommands();
  RegisterStatusPanes();
  m_game.RegisterCommands(*this);
}

// A move of the side to play that is not a point: pass, or ask for a hint.
void CZentarDoc::RegisterMoveCommands() {
  using platform::CommandUI;
  OnCommand(CMD_GAME_PASS, [this] { OnPass(); });
  OnUpdate(CMD_GAME_PASS, [this](CommandUI& ui) { ui.Enable(RuleP()); });
  OnCommand(CMD_GAME_HINT, [this] { OnHint(); });
  OnUpdate(CMD_GAME_HINT, [this](CommandUI& ui) { ui.Enable(RuleP()); });
}

// Moving through the record, which a network game tells the peer of first.
void CZentarDoc::RegisterNavigationCommands() {
  using platform::CommandUI;
  // The handlers outlive this function. Capturing g by reference is sound because it names the
  // member m_game, which lives as long as the document; tell_peer is copied into each handler.
  CGameController& g = m_game;
  // In a network game the peer hears of a navigation first.
  auto tell_peer = [this, &g](uint32_t id) {
    if (g.IsNetworkGame() && m_pNetGame != nullptr) m_pNetGame->SendShort(id);
  };
  OnCommand(CMD_GAME_TAKE_BACK, [&g, tell_peer] {
    tell_peer(NETMSG_TAKEBACK);
    g.TakeBack();
  });
  OnUpdate(CMD_GAME_TAKE_BACK, [this](CommandUI& ui) { ui.Enable(RuleT()); });
  OnCommand(CMD_GAME_GO_TO_START, [&g, tell_peer] {
    tell_peer(NETMSG_GOTO_START);
    // Position 1 is the empty start of the record, before the first move.
    g.GoToMove(1);
  });
  OnUpdate(CMD_GAME_GO_TO_START, [this](CommandUI& ui) { ui.Enable(RuleT()); });
  OnCommand(CMD_GAME_REPLAY, [&g, tell_peer] {
    tell_peer(NETMSG_REPLAY);
    g.Replay();
  });
  OnUpdate(CMD_GAME_REPLAY, [this](CommandUI& ui) { ui.Enable(RuleR()); });
  OnCommand(CMD_GAME_GO_TO_END, [&g, tell_peer] {
    tell_peer(NETMSG_GOTO_END);
    // One past the last move is the end position: 41 for 40 moves, the same value AtEnd compares
    // with.
    g.GoToMove(g.GetMoveCount() + 1);
  });
  OnUpdate(CMD_GAME_GO_TO_END, [this](CommandUI& ui) { ui.Enable(RuleR()); });
}

// The engine's search, stopping the game, the end of marking and resigning:
// each allowed only in the game states the rules give.
void CZentarDoc::RegisterGameFlowCommands() {
  using platform::CommandUI;
  CGameController& g = m_game;
  OnCommand(CMD_GAME_MOVE_NOW, [&g] { g.StopEngineSearch(); });
  OnUpdate(CMD_GAME_MOVE_NOW, [this](CommandUI& ui) { ui.Enable(Thinking() && !IsHint()); });
  OnCommand(CMD_GAME_STOP, [this] { OnStopGame(); });
  OnUpdate(CMD_GAME_STOP, [this, &g](CommandUI& ui) {
    const int32_t f = g.Settings().m_nGameFlags;
    // Forcing the end makes sense only against the computer, so at least one side must be the
    // computer's while a human is to move. The game must also be running, with no result yet.
    ui.Enable(!(f & GF_GAME_OVER) && !IsHint() && !g.IsComputer(SideToMove()) && Phase() != PHASE_ENDED &&
              !(f & GF_RESIGNED) && g.Settings().m_nClockState == CLOCK_RUNNING && !(f & GF_STOPPED) &&
              (g.IsComputer(1) || g.IsComputer(2)));
  });
  OnCommand(CMD_GAME_END_MARKING, [&g] { g.EndMarking(); });
  OnUpdate(CMD_GAME_END_MARKING, [this, &g](CommandUI& ui) {
    // In a network game, marking is ended by the side that is not to move, as in RuleT after the
    // end phase.
    ui.Enable((g.Settings().m_nGameFlags & GF_MARKING) && (!g.IsNetworkGame() || SideToMove() != LocalSide()));
  });
  OnCommand(CMD_GAME_RESIGN, [this] { OnResign(); });
  OnUpdate(CMD_GAME_RESIGN, [this, &g](CommandUI& ui) {
    const int32_t f = g.Settings().m_nGameFlags;
    // Position 1 is refused, so at least one move must have been played. The turn is looked up
    // only when these general tests pass.
    bool on = !IsHint() && Phase() != PHASE_ENDED && !(f & GF_RESIGNED) && NPrime() != 1;
    if (on) {
      const int32_t s = SideToMove();
      on = g.IsNetworkGame() ? s == LocalSide()
                             : !g.IsComputer(s) && g.Settings().m_nClockState == CLOCK_RUNNING && !(f & GF_STOPPED);
    }
    ui.Enable(on);
  });
}

// The set-up mode's toolbar: its end, its reset and the stone tools.
void CZentarDoc::RegisterSetupCommands() {
  using platform::CommandUI;
  CGameController& g = m_game;
  OnCommand(CMD_SETUP_END, [&g] { g.EndSetup(); });
  OnCommand(CMD_SETUP_RESET, [&g] { g.ResetBoard(); });
  const struct {
    uint32_t id;
    int32_t tool;
  } tools[] = {{CMD_SETUP_BLACK, GF_TOOL_BLACK},
               {CMD_SETUP_WHITE, GF_TOOL_WHITE},
               {CMD_SETUP_ALTERNATE, GF_TOOL_ALTERNATE},
               {CMD_SETUP_REMOVE, GF_TOOL_REMOVE}};
  for (const auto& t : tools) {
    // The tool is copied into both lambdas, since the table is gone when they run.
    OnCommand(t.id, [&g, tool = t.tool] { g.SetSetupTool(tool); });
    OnUpdate(t.id, [&g, tool = t.tool](CommandUI& ui) {
      const int32_t f = g.Settings().m_nGameFlags;
      const bool alternate = (f & GF_TOOL_ALTERNATE) != 0;
      bool checked = (f & tool) != 0;
      // A colour bit may be set together with the alternate bit. Only the Alternate button is
      // shown pressed then, and not the colour's own.
      if (tool == GF_TOOL_BLACK || tool == GF_TOOL_WHITE) checked = checked && !alternate;
      ui.SetCheck(checked);
    });
  }
}

// Files, printing and the two settings dialogs.
void CZentarDoc::RegisterFileCommands() {
  using platform::CommandUI;
  // New, load, print and print preview get only their enabling rules here, with no handler set for
  // them.
  OnUpdate(CMD_FILE_NEW, [this](CommandUI& ui) { ui.Enable(RuleN()); });
  OnUpdate(CMD_FILE_LOAD, [this](CommandUI& ui) { ui.Enable(!Thinking() && RuleN()); });
  OnCommand(CMD_FILE_SAVE, [this] { OnSave(); });
  OnUpdate(CMD_FILE_SAVE, [this](CommandUI& ui) { ui.Enable(RuleV()); });
  OnCommand(CMD_FILE_SAVE_AS, [this] { OnSaveAs(); });
  OnUpdate(CMD_FILE_SAVE_AS, [this](CommandUI& ui) { ui.Enable(RuleV()); });
  OnUpdate(CMD_FILE_PRINT, [this](CommandUI& ui) { ui.Enable(!IsHint()); });
  OnUpdate(CMD_FILE_PRINT_PREVIEW, [this](CommandUI& ui) { ui.Enable(!Thinking()); });
  OnCommand(CMD_SOUND_SETTINGS, [this] { m_sound.DoSoundSettings(); });
  OnCommand(CMD_GAME_SETTINGS, [this] { OnGameSettings(); });
}

// What the board and move list show: coordinates, move numbers, the clock,
// the toolbar, the options sheet and the flashing last move.
void CZentarDoc::RegisterViewCommands() {
  using platform::CommandUI;
  CGameController& g = m_game;
  OnCommand(CMD_VIEW_COORDINATES, [this] {
    m_nDocFlags ^= DF_COORDINATES;
    Redraw();
  });
  OnUpdate(CMD_VIEW_COORDINATES, [this](CommandUI& ui) { ui.SetCheck((m_nDocFlags & DF_COORDINATES) != 0); });
  const struct {
    uint32_t id;
    int32_t numbering;
  } numbers[] = {{CMD_SHOW_LAST, MOVE_NUMBERS_LAST}, {CMD_SHOW_NONE, MOVE_NUMBERS_NONE}, {CMD_SHOW_ALL, MOVE_NUMBERS_ALL}};
  for (const auto& n : numbers) {
    OnCommand(n.id, [this, k = n.numbering] {
      m_nDocFlags = DocFlagsWithMoveNumbering(m_nDocFlags, k);
      Redraw();
    });
    // The flags are unpacked to one choice and compared with this item's own, so exactly one of
    // the three shows a check mark.
    OnUpdate(n.id, [this, k = n.numbering](CommandUI& ui) { ui.SetCheck(MoveNumberingFromDocFlags(m_nDocFlags) == k); });
  }
  OnCommand(CMD_STONE_SFX, [] {});
  OnCommand(CMD_ANALOGUE_CLOCK, [this] {
    m_nDocFlags ^= DF_ANALOGUE_CLOCK;
    m_pWindows->MoveListRedraw();
  });
  OnUpdate(CMD_ANALOGUE_CLOCK, [this](CommandUI& ui) { ui.SetCheck(!(m_nDocFlags & DF_ANALOGUE_CLOCK)); });
  // The toolbar's Pause / Play picture is loaded again once it is back.
  OnCommand(CMD_VIEW_TOOLBAR, [this, &g] {
    g.SetShownClockState(0);
    m_pWindows->ToggleMainToolbar();
  });
  OnUpdate(CMD_VIEW_TOOLBAR, [this, &g](CommandUI& ui) {
    // The main toolbar can't be switched while set-up mode is on.
    ui.Enable(!(g.Settings().m_nGameFlags & GF_SETUP_MODE));
    ui.SetCheck(m_pWindows->IsMainToolbarShown());
  });
  OnCommand(CMD_OPTIONS_SHEET, [this] { OnOptions(); });
  OnCommand(CMD_FLASH_LAST_MOVE, [this] { m_nDocFlags ^= DF_FLASH_LAST; });
  OnUpdate(CMD_FLASH_LAST_MOVE, [this](CommandUI& ui) { ui.SetCheck((m_nDocFlags & DF_FLASH_LAST) != 0); });
}

// Only a network game has a peer to leave or talk to.
void CZentarDoc::RegisterNetworkCommands() {
  using platform::CommandUI;
  CGameController& g = m_game;
  OnCommand(CMD_NET_DISCONNECT, [this] { OnDisconnect(); });
  OnUpdate(CMD_NET_DISCONNECT, [&g](CommandUI& ui) { ui.Enable(g.IsNetworkGame()); });
  OnCommand(CMD_NET_CHAT, [this] { m_pWindows->ToggleChatWindow(); });
  OnUpdate(CMD_NET_CHAT, [this, &g](CommandUI& ui) {
    ui.Enable(g.IsNetworkGame());
    ui.SetCheck(m_pWindows->IsChatWindowOpen());
  });
}

// The status bar's panes: texts only (they have no command).
void CZentarDoc::RegisterStatusPanes() {
  using platform::CommandUI;
  // The texts are built again at each update, so code that changes prisoners, komi or handicap
  // needn't notify the panes.
  OnUpdate(ID_PANE_PRISONERS, [this](CommandUI& ui) { ui.SetText(PrisonerText()); });
  OnUpdate(ID_PANE_KOMI, [this](CommandUI& ui) { ui.SetText(KomiText()); });
  OnUpdate(ID_PANE_HANDICAP, [this](CommandUI& ui) { ui.SetText(HandicapText()); });
  OnUpdate(ID_PANE_LEVEL, [this](CommandUI& ui) {
    const std::string text = LevelText();
    // With no computer side the pane is disabled and its text is left alone instead of being set
    // to nothing.
    ui.Enable(!text.empty());
    if (!text.empty()) ui.SetText(text);
  });
}
