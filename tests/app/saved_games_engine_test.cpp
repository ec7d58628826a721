// Each format through the real engine's game state record and replay: a
// handicap game with a capture, a pass, a comment and a resignation comes
// back to the same stones, prisoners and move list, and writes the same
// file again.
#include <gtest/gtest.h>

#include <cstring>

#include "app/core/ZentarDoc.h"
#include "platform/core/prompt.h"

namespace {

std::vector<uint8_t> Store(CZentarDoc& doc, const std::string& name) {
  platform::Archive ar = platform::Archive::ForStoring(name);
  EXPECT_TRUE(doc.Serialize(ar)) << name;
  return ar.Bytes();
}

bool Load(CZentarDoc& doc, const std::vector<uint8_t>& bytes, const std::string& name) {
  platform::Archive ar = platform::Archive::ForLoading(bytes, name);
  doc.DeleteContents();
  const bool ok = doc.Serialize(ar);
  if (ok) doc.OnGameLoaded();
  return ok;
}

TEST(SavedGamesOnTheEngine, EachFormatRoundTripsThroughTheEngine) {
  platform::ScriptedPrompts prompts;
  const int32_t swapped = colours_swapped;
  CZentarDoc doc;
  CGameController& g = doc.Game();
  engine_command(ENGINE_CMD_SET_GAME_MODE, 1, 0);
  engine_command(ENGINE_CMD_SET_BOARD_SIZE, 0, 0);
  g.Settings().m_nPlayerType[0] = 0;
  g.Settings().m_nPlayerType[1] = 1;
  g.Settings().m_nHandicap = 2;
  g.NewGame(1);
  ASSERT_EQ(g.GetSideToMove(), 2);
  // White (1,1) is captured by black (2,1) and (1,2); then white passes.
  const int32_t moves[][2] = {{1, 1}, {2, 1}, {5, 5}, {1, 2}, {0, 0}};
  for (const auto& m : moves) {
    if (m[0] == 0) {
      ASSERT_TRUE(g.Pass());
      continue;
    }
    engine_move_record r{0, make_stone_value(g.GetSideToMove()), NO_POINT_WORD, make_interface_point(m[0], m[1])};
    ASSERT_TRUE(g.PlayPointMove(&r)) << m[0] << "," << m[1];
  }
  g.SetMoveComment(1, "atari");
  ASSERT_TRUE(g.Resign());  // black
  g.CopyBoard();
  uint32_t board[361];
  std::memcpy(board, g.Board(), sizeof board);
  const int32_t prisoners_black = g.Prisoners(1);
  ASSERT_EQ(prisoners_black, 1);

  for (const char* name : {"e.vlm", "e.sgf", "e.sav"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> first = Store(doc, name);
    engine_command(ENGINE_CMD_SET_GAME_MODE, 1, 0);
    engine_command(ENGINE_CMD_SET_BOARD_SIZE, 1, 0);
    g.NewGame(1);
    ASSERT_TRUE(Load(doc, first, name)) << (prompts.messages.empty() ? "" : prompts.messages.back().text);
    EXPECT_EQ(engine_command(ENGINE_CMD_GET_BOARD_SIZE, 0, 0), 0);
    for (int i = 0; i < 81; ++i) EXPECT_EQ(g.Board()[i], board[i]) << "point " << i % 9 + 1 << "," << i / 9 + 1;
    EXPECT_EQ(g.Prisoners(1), prisoners_black);
    EXPECT_EQ(g.GetMoveCount(), 6);
    EXPECT_TRUE(g.Settings().m_nGameFlags & GF_RESIGNED);
    EXPECT_EQ(g.Moves()[1].comment, std::string(name) == "e.sav" ? "" : "atari");
    EXPECT_EQ(g.Settings().m_nFirstSide, 2);
    EXPECT_EQ(Store(doc, name), first);
  }
  colours_swapped = swapped;
}

}  // namespace
