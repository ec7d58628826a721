// End to end against the computer: the New Game dialog set by keys from
// its defaults, then black by clicks, each reply waited on.
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// No settings file: the program starts on its defaults (19x19).
class AgainstComputer : public EndToEnd {
 protected:
  // Ctrl+N on the main window until the New Game dialog shows.
  unsigned long OpenNewGameDialog(unsigned long main) {
    unsigned long dialog = 0;
    WaitFor([&] {
      Key(main, "ctrl+n");
      return WaitFor([&] {
        const std::vector<unsigned long> ids = VisibleWindows("^New Game$");
        dialog = ids.empty() ? 0 : ids.front();
        return dialog != 0;
      }, 3s);
    }, 20s);
    return dialog;
  }
  // A key that opens or closes a dialog, and the wait for it.
  bool KeyShowsWindow(unsigned long window, const std::string& key, const std::string& name, bool shown) {
    if (!Key(window, key)) return false;
    return WaitFor([&] { return VisibleWindows("^" + name + "$").empty() != shown; });
  }
};

TEST_F(AgainstComputer, NewGameSetByKeysThenTheComputerAnswersEachClick) {
  const auto strip = ReadStrip(fs::path(PROGRAM_PATH).parent_path() / "bitmap128.bmp");
  ASSERT_TRUE(strip.has_value()) << "no toolbar pictures beside the program";
  Launch();
  const auto start = FindMainWindow(19);
  ASSERT_TRUE(start.has_value()) << "no main window with the default 19x19 grid" << "; " << Report();
  const unsigned long main = start->first;

  // The dialog starts at the defaults (black human, white computer, level
  // 1, 19x19) and takes each control in its order: black, white, the
  // level, Options (board size), OK. Every key must show on the screen.
  const unsigned long dialog = OpenNewGameDialog(main);
  ASSERT_NE(dialog, 0u) << "Ctrl+N opened no New Game dialog";
  const char* const keys[] = {
      "Down", "Up",            // black: Computer (white turns Human), back to Human
      "Tab",  "Tab",  "Down",  // its list button, then white: Computer
      "Tab",  "Tab",           // white's list button, then the level buttons
      "Right", "Left",         // level 2, back to level 1
      "Tab",                   // Options
  };
  for (const char* key : keys) ASSERT_TRUE(KeyChangesWindow(dialog, key)) << "no change from key " << key;
  ASSERT_TRUE(KeyShowsWindow(dialog, "space", "New Game Options", true)) << "Options opened nothing";
  const unsigned long options = FindWindow("New Game Options");
  ASSERT_NE(options, 0u);
  // Board size 19 to 13 to 9; past handicap, komi and Cancel to OK.
  for (const char* key : {"Up", "Up", "Tab", "Tab", "Tab", "Tab"})
    ASSERT_TRUE(KeyChangesWindow(options, key)) << "no change from key " << key << " in the options";
  ASSERT_TRUE(KeyShowsWindow(options, "space", "New Game Options", false)) << "the options stayed open";
  ASSERT_TRUE(KeyChangesWindow(dialog, "Tab")) << "no move from Options to OK";
  ASSERT_TRUE(KeyShowsWindow(dialog, "space", "New Game", false)) << "OK did not close the dialog";

  // What the dialog chose is kept as the game settings.
  ASSERT_TRUE(WaitFor([&] { return ReadSection(SettingsFile(), "Game Settings")["BoardSize"] == "0"; }))
      << "no 9x9 in the settings";
  const auto chosen = ReadSection(SettingsFile(), "Game Settings");
  EXPECT_EQ(chosen.at("BlackPlayer"), "0");
  EXPECT_EQ(chosen.at("WhitePlayer"), "1");
  EXPECT_EQ(chosen.at("BlackLevel"), "1");
  EXPECT_EQ(chosen.at("WhiteLevel"), "1");

  const auto found = FindMainWindow(9);
  ASSERT_TRUE(found.has_value()) << "no 9x9 board after the dialog" << "; " << Report();
  const Grid g = found->second;
  const auto before = Capture(main);
  ASSERT_TRUE(before.has_value());
  const int empty = DiscBrightness(*before, g, 5, 3);
  ASSERT_EQ(ReadBoard(*before, g, empty), std::string(81, '.'));

  // Black's points, tried in this order; one the computer took is skipped.
  const std::pair<int, int> wanted[] = {{3, 3}, {7, 7}, {3, 7}, {7, 3}, {5, 5}, {5, 3}};
  std::string board(81, '.'), last;
  std::vector<std::pair<int, int>> clicked;
  for (int turn = 1; turn <= 3; ++turn) {
    const std::string shown_before = board;
    std::pair<int, int> p{0, 0};
    for (const auto& w : wanted)
      if (board[BoardIndex(g, w.first, w.second)] == '.') {
        p = w;
        break;
      }
    ASSERT_NE(p.first, 0) << "no empty point left to click";
    ClickAt(main, g.X(p.first), g.Y(p.second));
    clicked.push_back(p);
    // Done when the clicked point is black and exactly one more white
    // stone shows (no capture can happen in so few moves).
    const bool answered = WaitFor([&] {
      const auto s = Capture(main);
      if (!s) return false;
      last = ReadBoard(*s, g, empty);
      if (last[BoardIndex(g, p.first, p.second)] != 'b') return false;
      int black = 0, white = 0, changed = 0;
      for (size_t i = 0; i < last.size(); ++i) {
        black += last[i] == 'b';
        white += last[i] == 'w';
        changed += last[i] != shown_before[i];
      }
      return black == turn && white == turn && changed == 2;
    }, 20s);
    ASSERT_TRUE(answered) << "no reply to the click at (" << p.first << ", " << p.second << "); board: " << last;
    board = last;
  }
  for (const auto& p : clicked) EXPECT_EQ(board[BoardIndex(g, p.first, p.second)], 'b');

  // No pixel of the pictures' transparent colour reached the screen.
  {
    const auto s = Capture(main);
    ASSERT_TRUE(s.has_value());
    const Rgb green = strip->colours[91];
    int n = 0;
    for (const Rgb& q : s->pixels) n += q == green;
    EXPECT_EQ(n, 0);
  }

  // Page Up takes back black's last stone and white's reply.
  const std::string after_three = board;
  Key(main, "Prior");
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(main);
    if (!s) return false;
    last = ReadBoard(*s, g, empty);
    int black = 0, white = 0;
    for (char c : last) {
      black += c == 'b';
      white += c == 'w';
    }
    return black == 2 && white == 2;
  })) << "board after Page Up: " << last;
  EXPECT_EQ(last[BoardIndex(g, clicked[2].first, clicked[2].second)], '.');
  // Only the two last stones went; the others stay where they were.
  int gone = 0;
  for (size_t i = 0; i < last.size(); ++i) {
    if (last[i] != '.') {
      EXPECT_EQ(last[i], after_three[i]) << "point " << i;
    }
    gone += after_three[i] != '.' && last[i] == '.';
  }
  EXPECT_EQ(gone, 2);
}

}  // namespace
}  // namespace e2e
