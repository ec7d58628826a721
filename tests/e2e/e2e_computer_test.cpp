// End to end against the computer: the New Game dialog set by keys from
// its defaults, then black by clicks, each reply waited on.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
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
    return WaitFor([&] { return shown ? !VisibleWindows("^" + name + "$").empty() : NoneVisible("^" + name + "$"); });
  }
  // Black by clicks, `turns` times, each click waited on until its stone
  // and exactly one white reply show (no capture can happen in so few
  // moves). Points the computer took are skipped. `board` is the board as
  // read from the screen, kept up to date.
  bool PlayBlackByClicks(unsigned long main, const Grid& g, int empty, int turns, std::string& board,
                         std::vector<std::pair<int, int>>& clicked) {
    const std::pair<int, int> wanted[] = {{3, 3}, {7, 7}, {3, 7}, {7, 3}, {5, 5}, {5, 3}, {3, 5}, {7, 5}};
    const int black_before = static_cast<int>(std::count(board.begin(), board.end(), 'b'));
    const int white_before = static_cast<int>(std::count(board.begin(), board.end(), 'w'));
    for (int turn = 1; turn <= turns; ++turn) {
      const std::string shown_before = board;
      std::pair<int, int> p{0, 0};
      for (const auto& w : wanted)
        if (board[BoardIndex(g, w.first, w.second)] == '.') {
          p = w;
          break;
        }
      if (p.first == 0) {
        ADD_FAILURE() << "no empty point left to click";
        return false;
      }
      ClickAt(main, g.X(p.first), g.Y(p.second));
      clicked.push_back(p);
      std::string last;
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
        return black == black_before + turn && white == white_before + turn && changed == 2;
      }, 20s);
      if (!answered) {
        ADD_FAILURE() << "no reply to the click at (" << p.first << ", " << p.second << "); board: " << last;
        return false;
      }
      board = last;
    }
    return true;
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

  std::string board(81, '.');
  std::vector<std::pair<int, int>> clicked;
  ASSERT_TRUE(PlayBlackByClicks(main, g, empty, 3, board, clicked));
  std::string last;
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

// Against the computer at level 1 on 9x9, stored.
class LevelChoice : public AgainstComputer {
 protected:
  std::string Settings() const override {
    return "[Game Settings]\nBlackPlayer=0\nWhitePlayer=1\nBlackLevel=1\nWhiteLevel=1\nBoardSize=0\n";
  }
};

// The level chosen in New Game is kept: in the settings at once, and
// offered again by the dialog of the next run, which keeps it when
// confirmed unchanged.
TEST_F(LevelChoice, TheLevelChosenInNewGameIsKeptBetweenRuns) {
  Launch({}, {});
  auto found = FindMainWindow(9, 30s);
  ASSERT_TRUE(found.has_value()) << "no main window; " << Report();
  unsigned long dialog = OpenNewGameDialog(found->first);
  ASSERT_NE(dialog, 0u) << "Ctrl+N opened no New Game dialog";
  // Past black, its list button, white and its list button to the level
  // buttons; level 3; past Options to OK.
  for (const char* key : {"Tab", "Tab", "Tab", "Tab", "Right", "Right", "Tab", "Tab"})
    ASSERT_TRUE(KeyChangesWindow(dialog, key)) << "no change from key " << key;
  ASSERT_TRUE(KeyShowsWindow(dialog, "space", "New Game", false)) << "OK did not close the dialog";
  ASSERT_TRUE(WaitFor([&] { return ReadSection(SettingsFile(), "Game Settings")["WhiteLevel"] == "3"; }))
      << "the level chosen is not in the settings";
  EXPECT_EQ(ReadSection(SettingsFile(), "Game Settings")["BlackLevel"], "3");
  ASSERT_EQ(Quit(found->first), 0);

  Launch();
  found = FindMainWindow(9, 30s);
  ASSERT_TRUE(found.has_value()) << "no main window in the second run; " << Report();
  dialog = OpenNewGameDialog(found->first);
  ASSERT_NE(dialog, 0u);
  const auto written = fs::last_write_time(SettingsFile());
  ASSERT_TRUE(KeyShowsWindow(dialog, "Return", "New Game", false)) << "Return did not confirm the dialog";
  // Written again from the dialog's values: still level 3.
  ASSERT_TRUE(WaitFor([&] { return fs::last_write_time(SettingsFile()) != written; })) << "no settings written";
  const auto chosen = ReadSection(SettingsFile(), "Game Settings");
  EXPECT_EQ(chosen.at("WhiteLevel"), "3");
  EXPECT_EQ(chosen.at("BlackLevel"), "3");
  ASSERT_EQ(Quit(found->first), 0);
}

// Started without arguments on a 9x9 game against Level 1: the splash
// closes on a key, black plays by clicks, the toolbar's Take Back takes
// back black's stone and the reply, and a move-list line shows its move.
class SplashAgainstComputer : public AgainstComputer {
 protected:
  std::string Settings() const override {
    return "[Game Settings]\nBlackPlayer=0\nWhitePlayer=1\nWhiteLevel=1\nBoardSize=0\n";
  }
};

TEST_F(SplashAgainstComputer, ToolbarTakeBackAndAMoveListLine) {
  const auto strip = ReadStrip(fs::path(PROGRAM_PATH).parent_path() / "bitmap128.bmp");
  ASSERT_TRUE(strip.has_value()) << "no toolbar pictures beside the program";
  Launch();
  const auto started = StartPastTheSplash();
  ASSERT_TRUE(started.has_value());
  const unsigned long main = started->main;
  const Grid g = started->g;
  const int empty = started->empty;

  std::string board(81, '.');
  std::vector<std::pair<int, int>> clicked;
  ASSERT_TRUE(PlayBlackByClicks(main, g, empty, 2, board, clicked));
  const std::string after_two = board;
  ASSERT_TRUE(PlayBlackByClicks(main, g, empty, 1, board, clicked));

  // Take Back on the toolbar: against the computer, black's last stone and
  // the reply go, and the board is as it was after two turns.
  const auto shot = Capture(main);
  ASSERT_TRUE(shot.has_value());
  const auto take_back = FindToolImage(*shot, *strip, 4);
  ASSERT_TRUE(take_back.has_value()) << "no Take Back button on the screen";
  ClickAt(main, take_back->first, take_back->second);
  std::string last;
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(main);
    return s && (last = ReadBoard(*s, g, empty)) == after_two;
  })) << "after Take Back: " << last << " instead of " << after_two;

  // The list keeps a line for each of the six moves; line 2 (white's first
  // reply) shows the board after two moves, with black to play.
  std::optional<Discs> discs;
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(main);
    return s && (discs = FindDiscs(*s, g.left)) && discs->count == 6;
  })) << "move list discs: " << (discs ? discs->count : -1);
  ClickAt(main, discs->x + 30, discs->y + 15);  // lines are 15 pixels apart
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(main);
    if (!s) return false;
    last = ReadBoard(*s, g, empty);
    return std::count(last.begin(), last.end(), 'b') == 1 && std::count(last.begin(), last.end(), 'w') == 1;
  })) << "the board is not at move 2: " << last;
  EXPECT_EQ(last[BoardIndex(g, clicked[0].first, clicked[0].second)], 'b');
  // It stays there (black, a human, is to play) and the toolbar still shows.
  const auto at_two = CaptureSettled(main);
  ASSERT_TRUE(at_two.has_value());
  EXPECT_EQ(ReadBoard(*at_two, g, empty), last);
  EXPECT_TRUE(FindToolImage(*at_two, *strip, 4).has_value());
}

// The strongest level shares its search out to worker processes of the
// program: each of black's clicks still gets one reply, and no worker is
// left behind once the reply stands.
class StrongestLevel : public AgainstComputer {
 protected:
  std::string Settings() const override {
    return "[Game Settings]\nBlackPlayer=0\nWhitePlayer=1\nBlackLevel=5\nWhiteLevel=5\nBoardSize=0\n";
  }
  // The program's child processes, from /proc.
  std::string Children() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
    std::string text, word;
    while (in >> word) text += word + " ";
    return text;
  }
};

TEST_F(StrongestLevel, EachClickGetsOneReplyAndNoWorkerStays) {
  Launch();
  const auto started = StartPastTheSplash();
  ASSERT_TRUE(started.has_value());
  std::string board(81, '.');
  std::vector<std::pair<int, int>> clicked;
  ASSERT_TRUE(PlayBlackByClicks(started->main, started->g, started->empty, 4, board, clicked));
  EXPECT_TRUE(WaitFor([&] { return Children().empty(); })) << "children left: " << Children();
}

}  // namespace
}  // namespace e2e
