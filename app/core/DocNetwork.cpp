// The document's side of the network game: the game's state it sends and the
// peer's actions, done on the controller as a local user's would be.
#include "app/core/ZentarDoc.h"

// The build stops if the network side's last score mark and MARK_DEAD_BLACK ever drift apart.
static_assert(CNetworkDocument::kLastScoreMark == MARK_DEAD_BLACK);

void CZentarDoc::SetNetworkFlag(bool on) {
  if (on) m_game.Settings().m_nGameFlags |= GF_NETWORK;
  else m_game.Settings().m_nGameFlags &= ~GF_NETWORK;
}

std::string CZentarDoc::PlayerName(int32_t colour) const {
  std::string name;
  m_game.GetPlayerName(colour, name);
  return name;
}

const uint32_t* CZentarDoc::CurrentBoard() {
  // CopyBoard keeps the old copy while the engine is thinking, so a call during a search returns
  // the position as last copied.
  m_game.CopyBoard();
  return m_game.Board();
}

uint32_t CZentarDoc::CurrentBoardCell(uint32_t point) {
  m_game.CopyBoard();
  return m_game.GetBoardCell(point);
}

void CZentarDoc::ApplyPeerGameParams(float komi, int32_t size_index, int32_t handicap_stones) {
  m_game.Settings().m_fKomi = komi;
  if (Cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) Cmd(ENGINE_CMD_SET_GAME_MODE, 1);
  Cmd(ENGINE_CMD_SET_BOARD_SIZE, size_index);
  m_game.Settings().m_nHandicap = handicap_stones;
  // An assignment, not an OR: flags left from the last game, such as GF_RESIGNED or GF_MARKING,
  // are dropped and GF_NETWORK alone remains.
  m_game.Settings().m_nGameFlags = GF_NETWORK;
  NewGameForPeer();
}

bool CZentarDoc::PlayPeerMove(const engine_move_record& move, int64_t time_used, int64_t total, bool version1) {
  const bool pass = (move.flags & MOVE_FLAG_PASS) != 0;
  engine_move_record previous{};
  // Read before the move is applied; afterwards the last move would be the peer's own.
  if (!pass) m_game.GetLastMove(&previous, true);
  if (!m_game.ApplyPeerMove(move, time_used, total, version1)) return false;
  if (!pass) {
    GameChange shown{GameChange::MOVE_SHOWN};
    // Both pointers lead to records that live only as long as this call, so a handler of the
    // change must not keep them.
    shown.move = &move;
    shown.previous = &previous;
    GameChanged(shown);
  }
  return true;
}

void CZentarDoc::PutSetupStone(uint32_t point, uint32_t stone) {
  m_game.Settings().m_nGameFlags |= GF_SETUP_POSITION;
  if (Cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) Cmd(ENGINE_CMD_SET_GAME_MODE, 1);
  Cmd(ENGINE_CMD_SET_STONE, point, stone);
}

void CZentarDoc::SetPeerScoreMarks(size_t from, std::span<const uint8_t> marks) {
  m_game.Settings().m_nGameFlags |= GF_MARKING;
  // Mark i belongs to index from + i: three marks from 10 set 10, 11 and 12.
  for (size_t i = 0; i < marks.size(); ++i) m_game.SetScoreMark(from + i, marks[i]);
}

void CZentarDoc::CountPeerScore() {
  m_pWindows->RedrawBoard(true);
  m_game.CountScore();
  // Cleared after CountScore, so the count still runs with marking on.
  m_game.Settings().m_nGameFlags &= ~GF_MARKING;
}

void CZentarDoc::NewGameForPeer() {
  m_game.NewGame(1);
  UpdateAllViews();
}

void CZentarDoc::ResetToLocalGame() {
  m_game.Settings().m_nGameFlags = 0;
  m_game.NewGame(1);
  UpdateAllViews();
}
