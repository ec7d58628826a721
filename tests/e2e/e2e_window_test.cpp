// End to end, the main window as a window manager shows it: where it opens,
// every pane painted, and the move list's current line in view whichever
// way the position was reached.
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// Where the panes of the main window are in its picture.
struct Panes {
  int pane = 0;          // width of the move-list pane
  int top = 0, bottom = 0;  // the splitter's rows (board view and move list)
};

// The board view's backdrop is dark; the bars above and below are light.
std::optional<Panes> FindPanes(const Shot& s) {
  Panes p;
  p.pane = s.width <= 640 ? 176 : s.width <= 800 ? 200 : 248;
  const int x = s.width - 6;
  auto dark = [&](int y) { return s.At(x, y).Brightness() < 120; };
  int y = 0;
  while (y < s.height && !dark(y)) ++y;
  p.top = y;
  y = s.height - 1;
  while (y > p.top && !dark(y)) --y;
  p.bottom = y;
  if (p.bottom - p.top < p.pane) return std::nullopt;
  return p;
}

// Every pixel of the rectangle within a little of the first one.
bool Uniform(const Shot& s, int x0, int y0, int x1, int y1) {
  const Rgb first = s.At(x0, y0);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb p = s.At(x, y);
      if (std::abs(p.r - first.r) + std::abs(p.g - first.g) + std::abs(p.b - first.b) > 12) return false;
    }
  return true;
}

// The panes that show a single colour: none when all are painted.
std::string BlankPanes(const Shot& s) {
  const std::optional<Panes> p = FindPanes(s);
  if (!p) return "no panes found";
  const int half = p->pane / 2, pictures = p->bottom + 1 - p->pane / 2;
  const struct {
    const char* name;
    int x0, y0, x1, y1;
  } panes[] = {
      {"title", 4, p->top + 4, p->pane - 4, p->top + 50},
      {"move list", 4, p->top + 100, p->pane - 30, pictures - 10},
      {"side to move", 4, pictures + 4, half - 4, p->bottom - 4},
      {"player", half + 4, pictures + 4, p->pane - 4, p->bottom - 4},
      {"board view", p->pane + 10, p->top + 4, s.width - 10, p->bottom - 4},
  };
  std::string blank;
  for (const auto& pane : panes)
    if (Uniform(s, pane.x0, pane.y0, pane.x1, pane.y1)) blank += std::string(blank.empty() ? "" : ", ") + pane.name;
  return blank;
}

// The selected line of the move list (yellow text) shows.
bool CurrentLineShown(const Shot& s) {
  const std::optional<Panes> p = FindPanes(s);
  if (!p) return false;
  int yellow = 0;
  for (int y = p->top + 90; y < p->bottom - p->pane / 2; ++y)
    for (int x = 2; x < p->pane - 20; ++x) {
      const Rgb c = s.At(x, y);
      yellow += c.r > 200 && c.g > 200 && c.b < 90;
    }
  return yellow > 10;
}

// Two humans on 9x9, the window stored at (60, 50), 800 x 600.
class PlacedWindow : public EndToEnd {
 protected:
  std::string Settings() const override {
    return "[Game Settings]\nBlackPlayer=0\nWhitePlayer=0\nBoardSize=0\n"
           "[Settings]\nLeft=60\nTop=50\nRight=860\nBottom=650\n";
  }
  void ExpectPainted(unsigned long main, const char* when) {
    std::string blank;
    const bool painted = WaitFor([&] {
      const auto s = CaptureSettled(main);
      return s && (blank = BlankPanes(*s)).empty();
    }, 5s);
    EXPECT_TRUE(painted) << when << ": a single colour in " << blank;
  }
};

// Started without a file: after the splash the window opens where it was
// stored, at its size, and every pane is painted, after a new game and
// after the window moved too (and nothing complains on standard error).
TEST_F(PlacedWindow, OpensWhereStoredWithEveryPanePainted) {
  Launch();
  std::optional<Grid> grid;
  std::chrono::milliseconds closed_after{};
  const unsigned long main = CloseSplashWithAKey(9, grid, closed_after);
  ASSERT_NE(main, 0u) << "no splash, or no main window after it; " << Report();
  const auto at = WindowPosition(main);
  ASSERT_TRUE(at.has_value());
  // The manager's frame at (60, 50); the window inside it.
  EXPECT_GE(at->first, 60);
  EXPECT_LT(at->first, 70);
  EXPECT_GE(at->second, 50);
  EXPECT_LT(at->second, 90);
  const auto shot = CaptureSettled(main);
  ASSERT_TRUE(shot.has_value());
  EXPECT_GT(shot->width, 780);
  EXPECT_LE(shot->width, 800);
  EXPECT_LE(at->second + shot->height, 650);
  ExpectPainted(main, "at the start");

  ClickAt(main, grid->X(5), grid->Y(5));
  ASSERT_TRUE(AnswerBoxAndConfirmNewGame(main)) << "no new game from the offer";
  ExpectPainted(main, "after a new game");

  ASSERT_TRUE(Xdo("windowmove " + std::to_string(main) + " 200 150"));
  ASSERT_TRUE(WaitFor([&] {
    const auto now = WindowPosition(main);
    return now && now->first >= 200;
  })) << "the window did not move";
  ExpectPainted(main, "after a move of the window");
  ASSERT_EQ(Quit(main), 0);
}

// Two humans; a game of 61 moves on 19x19 in a file.
class LongGame : public EndToEnd {
 protected:
  std::string Settings() const override { return "[Game Settings]\nBlackPlayer=0\nWhitePlayer=0\n"; }
  // Black in the upper half, white in the lower, five stones a row with
  // the rows staggered (the board's lines stay visible for the tests to
  // find): no stone touches the other colour.
  fs::path WriteGame() {
    std::string sgf = "(;GM[1]FF[4]SZ[19]";
    int black = 0, white = 0;
    for (int move = 0; move < 61; ++move) {
      const bool is_black = move % 2 == 0;
      int& n = is_black ? black : white;
      const int row = (is_black ? 1 : 11) + n / 5, column = 4 * (n % 5) + 2 * (row % 2);
      ++n;
      sgf += std::string(";") + (is_black ? "B[" : "W[") + static_cast<char>('a' + column) +
             static_cast<char>('a' + row) + "]";
    }
    const fs::path file = home_ / "long.sgf";
    std::ofstream(file) << sgf << ")\n";
    return file;
  }
  void ExpectCurrentLine(unsigned long main, const char* when) {
    EXPECT_TRUE(WaitFor([&] {
      const auto s = CaptureSettled(main);
      return s && CurrentLineShown(*s);
    }, 5s)) << when << ": the current line is not in view";
  }
};

TEST_F(LongGame, TheMoveListKeepsTheCurrentLineInView) {
  Launch({WriteGame().string()});
  auto found = FindMainWindow(19);
  ASSERT_TRUE(found.has_value()) << "no main window with the game's board; " << Report();
  const unsigned long main = found->first;
  ExpectCurrentLine(main, "loaded from the command line");

  // The smallest size: fewer lines fit.
  // The menu is open once it shows over the window.
  ASSERT_TRUE(KeyChangesWindow(main, "alt+v")) << "the View menu did not open";
  ASSERT_TRUE(Xdo("key 6"));
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(main);
    return s && s->width <= 640;
  })) << "the window did not take the 640 size";
  found = FindMainWindow(19);
  ASSERT_TRUE(found.has_value()) << "no board at the 640 size; " << Report();
  ExpectCurrentLine(main, "at the 640 size");

  // To the start and back to the end by keys.
  ASSERT_TRUE(Key(main, "Home"));
  ASSERT_TRUE(Key(main, "End"));
  ExpectCurrentLine(main, "after Go to End");
  // A new move: the 62nd line.
  const Grid g = found->second;
  const auto before = CaptureSettled(main);
  ASSERT_TRUE(before.has_value());
  ASSERT_TRUE(PlayAt(main, g, 10, 10, false, DiscBrightness(*before, g, 10, 10)));
  ExpectCurrentLine(main, "after a new move");
}

// Maximised from the desktop (the frame keeps to its three sizes): the
// window takes the nearest of them, centred on the screen, its panes
// filling it with no blank area; read back from the screen.
TEST_F(PlacedWindow, AMaximisedWindowKeepsItsSizeCentredWithNoBlankArea) {
  const fs::path file = home_ / "game.sgf";
  std::ofstream(file) << "(;GM[1]FF[4]SZ[9];B[cc];W[gg])";
  Launch({file.string()});
  const auto found = FindMainWindow();
  ASSERT_TRUE(found.has_value()) << Report();
  const unsigned long main = found->first;
  ExpectPainted(main, "at the start");
  const auto before = WindowPosition(main);
  ASSERT_TRUE(before.has_value());
  ASSERT_TRUE(RequestMaximise(main));
  // The manager's answer and the program's come in steps: wait until the
  // picture settles at the place it keeps.
  std::optional<Shot> shot;
  std::optional<std::pair<int, int>> at;
  const bool kept = WaitFor([&] {
    at = WindowPosition(main);
    shot = CaptureSettled(main);
    if (!at || !shot) return false;
    std::this_thread::sleep_for(300ms);
    const auto again = WindowPosition(main);
    // Past the maximised state (the whole screen wide) the program undoes.
    return again == at && at != before && shot->width <= 1024;
  }, 15s);
  ASSERT_TRUE(kept && shot) << "the window did not settle at one of its sizes away from its place; " << Report();
  // The 1024 size (the screen is 1280 x 1024), centred across.
  EXPECT_GT(shot->width, 1000);
  EXPECT_LE(shot->width, 1024);
  EXPECT_NEAR(at->first + shot->width / 2, 640, 16);
  EXPECT_GE(at->second, 0);
  EXPECT_LE(at->second + shot->height, 1024);
  // Once repainted at that size, the board view's dark backdrop reaches
  // the window's right edge and down to the status bar: no blank area
  // beside or below the panes.
  std::optional<Panes> panes;
  const bool filled = WaitFor([&] {
    shot = CaptureSettled(main);
    panes = shot ? FindPanes(*shot) : std::nullopt;
    return panes && panes->bottom > shot->height - 60 && shot->At(shot->width - 3, shot->height / 2).Brightness() < 120;
  }, 10s);
  EXPECT_TRUE(filled) << (panes ? "blank below the panes or right of the board" : "no panes found");
  ExpectPainted(main, "after the maximise");
  ASSERT_EQ(Quit(main), 0);
}

// F1 where no web browser can be started: a message box (which names the
// help file, tested beside the program's commands) and nothing from the
// toolkit on standard error.
TEST_F(PlacedWindow, HelpWithoutABrowserSaysSoInABoxOnly) {
  const fs::path file = home_ / "game.sgf";
  std::ofstream(file) << "(;GM[1]FF[4]SZ[9];B[cc];W[gg])";
  Launch({file.string()});
  const auto found = FindMainWindow();
  ASSERT_TRUE(found.has_value()) << Report();
  const unsigned long main = found->first;
  ASSERT_TRUE(Key(main, "F1"));
  const unsigned long box = FindMessageBox(main, 10s);
  ASSERT_NE(box, 0u) << "no message without a browser; " << Report();
  ASSERT_TRUE(AnswerMessageBox(box));
  ASSERT_EQ(Quit(main), 0);
  EXPECT_EQ(Shell("grep -c 'Failed to open URL' '" + ErrorLog().string() + "'"), "0\n");
}

}  // namespace
}  // namespace e2e
