// End to end, games by clicks between two humans: the real message box
// and New Game dialog, the splash, the toolbar and the move list.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// The game the program starts with: 9x9, two humans.
class HumanGame : public EndToEnd {
 protected:
  std::string Settings() const override { return "[Game Settings]\nBlackPlayer=0\nWhitePlayer=0\nBoardSize=0\n"; }
};

TEST_F(HumanGame, AHumanGameByClicksWithTheRealDialogs) {
  Launch();
  const auto found = FindMainWindow();
  ASSERT_TRUE(found.has_value()) << "no main window with a 9x9 grid" << "; " << Report();
  const unsigned long main = found->first;
  const Grid g = found->second;
  // The empty board's brightness at a point the game leaves empty, and at
  // the point taken back (a star point, a little darker).
  const auto before = Capture(main);
  ASSERT_TRUE(before.has_value());
  const int empty = DiscBrightness(*before, g, 5, 3);
  const int empty_star = DiscBrightness(*before, g, 3, 7);

  // A click before any game offers one; Return answers Yes, and the New
  // Game dialog opens, filled from the settings: Return confirms it.
  ClickAt(main, g.X(5), g.Y(5));
  ASSERT_TRUE(AnswerBoxAndConfirmNewGame(main)) << "no new game from the offer";
  // The desktop was told about the program's file type.
  EXPECT_TRUE(fs::exists(home_ / "share" / "applications" / "velmora.desktop"));

  const struct {
    int x, y;
    bool black;
  } moves[] = {{3, 3, true}, {7, 7, false}, {3, 7, true}};
  for (const auto& m : moves)
    ASSERT_TRUE(PlayAt(main, g, m.x, m.y, m.black, empty)) << "no stone shown at (" << m.x << ", " << m.y << ")";
  // Page Up takes back the last move: its point is empty again.
  Key(main, "Prior");
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(main);
    if (!s) return false;
    const int b = DiscBrightness(*s, g, 3, 7);
    return std::abs(b - empty_star) < 10;
  })) << "the taken-back stone is still shown";

  const auto s = Capture(main);
  ASSERT_TRUE(s.has_value());
  EXPECT_LT(DiscBrightness(*s, g, 3, 3), empty - 30);
  EXPECT_GT(DiscBrightness(*s, g, 7, 7), empty + 30);
  // The last move (white's) carries its number: dark text on the white disc.
  int dark = 0;
  for (int j = -g.cell / 4; j <= g.cell / 4; ++j)
    for (int i = -g.cell / 4; i <= g.cell / 4; ++i) dark += s->At(g.X(7) + i, g.Y(7) + j).Brightness() < 90;
  EXPECT_GT(dark, 3);
  // No transparent green reached the screen.
  int green = 0;
  for (const Rgb& p : s->pixels) green += p.r < 40 && p.g > 215 && p.b < 40;
  EXPECT_EQ(green, 0);
}

// Started without arguments: the splash comes first and a key closes it;
// then a game by clicks, Take Back from the toolbar, and a move chosen in
// the move list.
TEST_F(HumanGame, SplashToolbarAndMoveList) {
  Launch();
  const auto strip = ReadStrip(fs::path(PROGRAM_PATH).parent_path() / "bitmap128.bmp");
  ASSERT_TRUE(strip.has_value()) << "no toolbar pictures beside the program";
  const auto started = StartPastTheSplash();
  ASSERT_TRUE(started.has_value());
  const unsigned long main = started->main;
  const Grid g = started->g;
  const int empty = started->empty;
  const auto before = Capture(main);
  ASSERT_TRUE(before.has_value());
  const struct {
    int x, y;
    bool black;
  } moves[] = {{3, 3, true}, {7, 7, false}, {3, 7, true}, {7, 3, false}};
  for (const auto& m : moves)
    ASSERT_TRUE(PlayAt(main, g, m.x, m.y, m.black, empty)) << "no stone at (" << m.x << ", " << m.y << ")";

  // Take Back from the toolbar: (7, 3) is empty again.
  const auto shot = Capture(main);
  ASSERT_TRUE(shot.has_value());
  const auto take_back = FindToolImage(*shot, *strip, 4);
  ASSERT_TRUE(take_back.has_value()) << "no Take Back button on the screen";
  ClickAt(main, take_back->first, take_back->second);
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(main);
    return s && std::abs(DiscBrightness(*s, g, 7, 3) - empty) < 15;
  })) << "Take Back left the stone";

  // One disc per move played in the move list, black and white in turn
  // (taking back keeps the lines until a new move replaces them).
  std::optional<Discs> discs;
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(main);
    return s && (discs = FindDiscs(*s, g.left)) && discs->count == 4;
  })) << "move list discs: " << (discs ? discs->count : -1);
  // Line 1 chosen: the board at move 1, (3, 3) alone.
  ClickAt(main, discs->x + 30, discs->y);
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(main);
    return s && std::abs(DiscBrightness(*s, g, 7, 7) - empty) < 15 && std::abs(DiscBrightness(*s, g, 3, 7) - DiscBrightness(*before, g, 3, 7)) < 15;
  })) << "the board is not at move 1";
  const auto at_one = Capture(main);
  ASSERT_TRUE(at_one.has_value());
  EXPECT_LT(DiscBrightness(*at_one, g, 3, 3), empty - 30);
  // The toolbar is still shown.
  EXPECT_TRUE(FindToolImage(*at_one, *strip, 4).has_value());
}

}  // namespace
}  // namespace e2e
