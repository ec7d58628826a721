// End to end with saved games: Ctrl+S into the real save prompt, quitting
// by the window's close, the recent-file list in the settings, and files
// given on the command line, whole or damaged.
#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/rendered_page.h"

namespace e2e {
namespace {

// The game the program starts with: 9x9, two humans.
class SavedGames : public EndToEnd {
 protected:
  std::string Settings() const override { return "[Game Settings]\nBlackPlayer=0\nWhitePlayer=0\nBoardSize=0\n"; }
  // The settings file with every "Recent File List" entry empty.
  bool EmptyRecentFileList() {
    std::ifstream in(SettingsFile());
    std::string text, line;
    bool inside = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.front() == '[') inside = line == "[Recent File List]";
      if (inside && line.rfind("File", 0) == 0) line = line.substr(0, line.find('=') + 1);
      text += line + "\n";
    }
    in.close();
    std::ofstream(SettingsFile()) << text;
    return ReadSection(SettingsFile(), "Recent File List").at("File1").empty();
  }
};

TEST_F(SavedGames, SavedByKeysListedAtExitAndShownAgainFromTheCommandLine) {
  Launch();
  const auto found = FindMainWindow();
  ASSERT_TRUE(found.has_value()) << "no main window with a 9x9 grid" << "; " << Report();
  const unsigned long main = found->first;
  const Grid g = found->second;
  const auto before = Capture(main);
  ASSERT_TRUE(before.has_value());
  const int empty = DiscBrightness(*before, g, 5, 3);
  ClickAt(main, g.X(5), g.Y(5));
  ASSERT_TRUE(AnswerBoxAndConfirmNewGame(main)) << "no new game from the offer";
  const struct {
    int x, y;
    bool black;
  } moves[] = {{3, 3, true}, {7, 7, false}, {3, 7, true}, {7, 3, false}};
  std::string expected(81, '.');
  for (const auto& m : moves) {
    ASSERT_TRUE(PlayAt(main, g, m.x, m.y, m.black, empty)) << "no stone at (" << m.x << ", " << m.y << ")";
    expected[BoardIndex(g, m.x, m.y)] = m.black ? 'b' : 'w';
  }

  // The game has no file yet: Ctrl+S asks for a name in the save prompt,
  // typed without the extension, which the program adds.
  fs::create_directories(home_ / "games");
  const fs::path typed = home_ / "games" / "first";
  const fs::path file = typed.string() + ".vlm";
  ASSERT_TRUE(Key(main, "ctrl+s"));
  const unsigned long prompt = FindWindow("Save As", 20s);
  ASSERT_NE(prompt, 0u) << "Ctrl+S showed no save prompt";
  ASSERT_TRUE(Key(prompt, "ctrl+a"));
  ASSERT_TRUE(Xdo("type --delay 20 '" + typed.string() + "'"));
  ASSERT_TRUE(Key(prompt, "Return"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(file) && NoneVisible("^Save As$"); }, 20s))
      << "no " << file << " written";
  // Nothing else was made there (no file without the extension).
  EXPECT_EQ(std::distance(fs::directory_iterator(home_ / "games"), {}), 1);

  // Quitting keeps the recent-file list: the saved game comes first; and
  // the window's place, moved first.
  // (The window manager puts its frame there, the window inside it.)
  const auto start = WindowPosition(main);
  ASSERT_TRUE(Xdo("windowmove " + std::to_string(main) + " 40 30"));
  std::optional<std::pair<int, int>> moved;
  ASSERT_TRUE(WaitFor([&] {
    moved = WindowPosition(main);
    return moved && moved != start && moved->first >= 40 && moved->first < 60 && moved->second >= 30 &&
           moved->second < 80;
  })) << "the window is at " << (moved ? std::to_string(moved->first) + ", " + std::to_string(moved->second) : "?");
  ASSERT_EQ(Quit(main), 0) << "the program did not quit";
  const auto recent = ReadSection(SettingsFile(), "Recent File List");
  ASSERT_TRUE(recent.contains("File1")) << "no recent-file list in the settings";
  EXPECT_EQ(recent.at("File1"), file.string());

  // Started with the file (named as a shell in its folder would): no
  // splash, the window where it was; the same stones at the same points,
  // and one move-list disc per move; no message on the way.
  ASSERT_TRUE(EmptyRecentFileList());
  Launch({"first.vlm"}, home_ / "games");
  bool splash = false;
  std::optional<std::pair<unsigned long, Grid>> again;
  ASSERT_TRUE(WaitFor([&] {
    splash = splash || SplashShown();
    return (again = FindMainWindow(9, 0ms)).has_value();
  }, 20s)) << "no main window with the loaded 9x9 board; " << Report();
  EXPECT_FALSE(splash);
  const unsigned long main2 = again->first;
  EXPECT_EQ(WindowPosition(main2), moved);
  const Grid g2 = again->second;
  std::string shown;
  EXPECT_TRUE(WaitFor([&] {
    const auto s = Capture(main2);
    return s && (shown = ReadBoard(*s, g2, DiscBrightness(*s, g2, 5, 3))) == expected;
  })) << "board shown: " << shown;
  std::optional<Discs> discs;
  EXPECT_TRUE(WaitFor([&] {
    const auto s = Capture(main2);
    return s && (discs = FindDiscs(*s, g2.left)) && discs->count == 4;
  })) << "move list discs: " << (discs ? discs->count : -1);
  EXPECT_EQ(FindMessageBox(main2, 0ms), 0u) << "a message came with the file";
  // The file opened from the command line went on the list by its full
  // name (the list was emptied before this start).
  ASSERT_EQ(Quit(main2), 0) << "the program did not quit";
  EXPECT_EQ(ReadSection(SettingsFile(), "Recent File List").at("File1"), file.string());
}

// GNU Go, where Debian puts it or on the path; empty when missing.
std::string GnuGo() {
  if (fs::exists("/usr/games/gnugo")) return "/usr/games/gnugo";
  std::string path = Shell("command -v gnugo");
  while (!path.empty() && path.back() == '\n') path.pop_back();
  return path;
}

// The stones GNU Go reads from an SGF file, as "C7 G3 ..." per colour.
std::string GnuGoStones(const fs::path& file, const char* colour) {
  const std::string out = Shell("printf 'loadsgf " + file.string() + "\\nlist_stones " + colour +
                                "\\nquit\\n' | " + GnuGo() + " --mode gtp 2>/dev/null");
  // The second answer: "= C7 G3".
  const size_t first = out.find("=");
  const size_t second = out.find("=", first + 1);
  if (first == std::string::npos || second == std::string::npos) return "?";
  std::string stones = out.substr(second + 1, out.find('\n', second) - second - 1);
  while (!stones.empty() && stones.front() == ' ') stones.erase(0, 1);
  return stones;
}

// Quitting with a modified game asks to save it, by every way of closing
// the window: Cancel keeps the program and the game; No quits without
// writing; Yes asks for a name (typed with ".sgf": an SGF file that GNU Go
// reads to the same position) and quits once saved.
TEST_F(SavedGames, QuittingWithAModifiedGameOffersToSaveIt) {
  if (GnuGo().empty()) GTEST_SKIP() << "gnugo is not installed (scripts/deps.sh installs it)";
  fs::create_directories(home_ / "games");
  auto start_game = [&](unsigned long& main, Grid& g) {
    Launch();
    const auto found = FindMainWindow();
    ASSERT_TRUE(found.has_value()) << "no main window; " << Report();
    main = found->first;
    g = found->second;
    const auto before = Capture(main);
    ASSERT_TRUE(before.has_value());
    const int empty = DiscBrightness(*before, g, 5, 3);
    ClickAt(main, g.X(5), g.Y(5));
    ASSERT_TRUE(AnswerBoxAndConfirmNewGame(main)) << "no new game from the offer";
    ASSERT_TRUE(PlayAt(main, g, 3, 3, true, empty));
    ASSERT_TRUE(PlayAt(main, g, 7, 7, false, empty));
    ASSERT_TRUE(PlayAt(main, g, 3, 7, true, empty));
  };
  // "Do you really want to quit?" answered Yes, then the save question.
  auto save_question = [&](unsigned long main) -> unsigned long {
    const unsigned long quit = FindMessageBox(main);
    if (quit == 0 || !AnswerMessageBox(quit)) return 0;
    return FindMessageBox(main);
  };
  auto answer = [&](unsigned long box, const std::string& key) { return AnswerMessageBox(box, key); };
  unsigned long main = 0;
  Grid g;
  start_game(main, g);
  if (HasFatalFailure()) return;
  // Alt+F4 (the window manager's close): Cancel keeps everything.
  ASSERT_TRUE(Key(main, "alt+F4"));
  unsigned long box = save_question(main);
  ASSERT_NE(box, 0u) << "no save question; " << Report();
  ASSERT_TRUE(answer(box, "Escape"));
  EXPECT_FALSE(WaitForExit(1s).has_value()) << "Cancel quit the program";
  const auto kept = CaptureSettled(main);
  ASSERT_TRUE(kept.has_value());
  EXPECT_LT(DiscBrightness(*kept, g, 3, 7), DiscBrightness(*kept, g, 5, 3) - 30) << "the game is gone";
  // The close button: No quits, writing nothing.
  ASSERT_TRUE(RequestClose(main));
  box = save_question(main);
  ASSERT_NE(box, 0u) << "no save question; " << Report();
  ASSERT_TRUE(answer(box, "alt+n"));
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_TRUE(fs::is_empty(home_ / "games"));

  // Yes: Save As with a typed SGF name, and the program ends.
  start_game(main, g);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RequestClose(main));
  box = save_question(main);
  ASSERT_NE(box, 0u) << "no save question; " << Report();
  ASSERT_TRUE(answer(box, "Return"));
  const unsigned long prompt = FindWindow("Save As", 20s);
  ASSERT_NE(prompt, 0u) << "Yes showed no save prompt";
  const fs::path file = home_ / "games" / "x.sgf";
  ASSERT_TRUE(Key(prompt, "ctrl+a"));
  ASSERT_TRUE(Xdo("type --delay 20 '" + file.string() + "'"));
  ASSERT_TRUE(Key(prompt, "Return"));
  EXPECT_EQ(WaitForExit(), 0) << "the program did not quit after saving";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(std::distance(fs::directory_iterator(home_ / "games"), {}), 1) << "more than x.sgf was written";
  // Columns from the left, rows counted from the bottom: (3, 3) is C7.
  EXPECT_EQ(GnuGoStones(file, "black"), "C7 C3");
  EXPECT_EQ(GnuGoStones(file, "white"), "G3");
}

// The session ending (the signal a log-out sends) asks only the save
// question: Cancel keeps the program and the game, No ends it unsaved.
TEST_F(SavedGames, TheSessionEndingOffersToSaveAModifiedGame) {
  Launch();
  const auto found = FindMainWindow();
  ASSERT_TRUE(found.has_value()) << "no main window; " << Report();
  const unsigned long main = found->first;
  const Grid g = found->second;
  const auto before = Capture(main);
  ASSERT_TRUE(before.has_value());
  const int empty = DiscBrightness(*before, g, 5, 3);
  ClickAt(main, g.X(5), g.Y(5));
  ASSERT_TRUE(AnswerBoxAndConfirmNewGame(main)) << "no new game from the offer";
  ASSERT_TRUE(PlayAt(main, g, 3, 3, true, empty));
  for (const char* key : {"Escape", "alt+n"}) {
    SCOPED_TRACE(key);
    ASSERT_EQ(kill(pid_, SIGTERM), 0);
    const unsigned long box = FindMessageBox(main);
    ASSERT_NE(box, 0u) << "no save question; " << Report();
    ASSERT_TRUE(AnswerMessageBox(box, key)) << "the question stayed";
    // No second question came: the quit question is not asked.
    if (std::string(key) == "Escape") {
      EXPECT_FALSE(WaitForExit(1s).has_value()) << "Cancel ended the program";
      EXPECT_EQ(FindMessageBox(main, 500ms), 0u) << "another question came";
    }
  }
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_FALSE(fs::exists(home_ / "Untitled.vlm"));
}

// A game opened from an SGF file is saved back to that file as SGF by
// Ctrl+S, with no prompt.
TEST_F(SavedGames, AnSgfGameIsSavedBackToItsFileWithoutAPrompt) {
  const fs::path file = home_ / "game.sgf";
  std::ofstream(file) << "(;GM[1]FF[4]SZ[9];B[cc];W[gg])\n";
  Launch({file.string()});
  const auto found = FindMainWindow(9);
  ASSERT_TRUE(found.has_value()) << "no main window with the game's 9x9 board" << "; " << Report();
  const unsigned long main = found->first;
  const Grid g = found->second;
  std::string expected(81, '.');
  expected[BoardIndex(g, 3, 3)] = 'b';
  expected[BoardIndex(g, 7, 7)] = 'w';
  int empty = 0;
  std::string shown;
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(main);
    return s && (shown = ReadBoard(*s, g, empty = DiscBrightness(*s, g, 5, 3))) == expected;
  })) << "board shown: " << shown;

  // Black's next move, then Ctrl+S: the file takes it, in its own format.
  ASSERT_TRUE(PlayAt(main, g, 3, 7, true, empty));
  ASSERT_TRUE(Key(main, "ctrl+s"));
  bool prompted = false;
  std::string text;
  ASSERT_TRUE(WaitFor([&] {
    prompted = prompted || !VisibleWindows("^Save As$").empty();
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text.find("B[cg]") != std::string::npos;
  })) << "the file was not saved: " << text;
  EXPECT_FALSE(prompted) << "Save asked for a name";
  EXPECT_EQ(text.rfind("(;", 0), 0u) << text;
  EXPECT_NE(text.find("SZ[9]"), std::string::npos) << text;
  ASSERT_EQ(Quit(main), 0) << "the program did not quit";
  EXPECT_EQ(ReadSection(SettingsFile(), "Recent File List").at("File1"), file.string());
}

// A damaged file on the command line: its bad format is reported (the box
// answered by key) and the board is empty, nothing of the file applied;
// it does not go on the recent-file list.
TEST_F(SavedGames, ADamagedFileShowsItsBadFormatAndAnEmptyBoard) {
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      // Three moves on 13x13, then the end of the file inside a value.
      {"broken.sgf", "(;GM[1]FF[4]SZ[13]\n;B[cc];W[gg];B[cg];W[g"},
      // The class record, the size and the players, then nothing.
      {"broken.vlm", std::string("\xFF\xFF\x01\x00\x0A\x00" "CZentarDoc", 16) + std::string(12, '\0')},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const fs::path path = home_ / f.name;
    std::ofstream(path, std::ios::binary) << f.bytes;
    Launch({path.string()});
    // The box comes before the main window shows.
    const unsigned long box = FindMessageBox(0);
    ASSERT_NE(box, 0u) << "no message for the damaged file";
    ASSERT_TRUE(AnswerMessageBox(box));
    const auto found = FindMainWindow(9);
    ASSERT_TRUE(found.has_value()) << "no main window with an empty 9x9 board" << "; " << Report();
    const auto s = CaptureSettled(found->first);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(ReadBoard(*s, found->second, DiscBrightness(*s, found->second, 5, 3)), std::string(81, '.'));
    ASSERT_EQ(Quit(found->first), 0);
    const auto recent = ReadSection(SettingsFile(), "Recent File List");
    EXPECT_EQ(recent.contains("File1") ? recent.at("File1") : "", "");
  }
}

// Printing from the command line, as the desktop's print action of the file
// type does: "velmora FILE -p OUT.ps" writes the board and ends with 0
// within a few seconds, no window needing an answer, also for a finished
// game (two passes), which the program would otherwise offer for scoring.
// The page is PostScript that ghostscript renders, and small: under 300 KB
// for a 19x19 board of 240 stones on A4 at 300 dots per inch (the raw
// picture is 7 MB, the toolkit's hex picture was 43 MB).
TEST_F(SavedGames, PrintingFromTheCommandLineWritesASmallPageAndEnds) {
  std::string full = "(;GM[1]FF[4]SZ[19]KM[6.5]AB";
  std::string white = "AW";
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < 19; ++x) {
      // Every stone next to an empty point (x + y a multiple of 3): no
      // group without liberties.
      const std::string point = {'[', char('a' + x), char('a' + y), ']'};
      if ((x + y) % 3 == 1) full += point;
      if ((x + y) % 3 == 2) white += point;
    }
  full += white + ")";
  const struct {
    const char* name;
    std::string text;
  } games[] = {
      {"crowded.sgf", full},
      {"finished.sgf", "(;GM[1]FF[4]SZ[9]KM[6.5];B[cc];W[gg];B[cg];W[gc];B[];W[])"},
  };
  for (const auto& game : games) {
    SCOPED_TRACE(game.name);
    const fs::path file = home_ / game.name, page = home_ / (std::string(game.name) + ".ps");
    std::ofstream(file) << game.text;
    const auto started = std::chrono::steady_clock::now();
    Launch({file.string(), "-p", page.string()});
    const std::optional<int> status = WaitForExit(10s);
    if (!status) Kill();
    ASSERT_EQ(status, std::optional<int>(0)) << Report();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    ASSERT_TRUE(fs::exists(page));
    EXPECT_LT(fs::file_size(page), 300'000u);
    EXPECT_EQ(Shell("grep -c 'has a bad format' '" + ErrorLog().string() + "'"), "0\n") << "the game did not read";
    EXPECT_GT(fs::file_size(page), 10'000u);
    const std::string gs = Shell("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage '" + page.string() +
                                 "' >/dev/null 2>&1; echo $?");
    EXPECT_EQ(gs, "0\n") << "ghostscript does not render " << page;
  }
}

// A page rendered by ghostscript at 72 dots per inch (one dot a point):
// its size and the rows that hold a run of 30 to 90 dark pixels (a black
// stone of a 9x9 board is about 48 across; the title's and the date's
// strokes are narrower, the title's underline and the board's edges
// longer).
struct RenderedPage {
  int width = 0, height = 0, stone_rows = 0;
};

std::optional<RenderedPage> Render(const fs::path& page) {
  const std::optional<test_support::RenderedPage> picture = test_support::RenderPage(page, 72);
  if (!picture) return std::nullopt;
  RenderedPage r;
  r.width = picture->width;
  r.height = picture->height;
  for (int y = 0; y < r.height; ++y) {
    int run = 0, fitting = 0;
    for (int x = 0; x <= r.width; ++x) {
      if (x < r.width && picture->Grey(x, y) < 50) {
        ++run;
        continue;
      }
      fitting += run >= 30 && run <= 90;
      run = 0;
    }
    r.stone_rows += fitting > 0;
  }
  return r;
}

// Printing where no display can be opened (DISPLAY and WAYLAND_DISPLAY
// unset for the program alone) prints as with one: status 0 and nothing
// said, a PostScript page that ghostscript renders as A4 with the two
// black stones of the game on it (none on an empty board), byte for byte
// the page the program prints on the test's display (but for the time it
// was made). A game that does not read (its message: the file and the
// reason), a page that cannot be written (the file and the system's
// reason) and a print to the printer (what -p needs) still end with 1, no
// page written.
TEST_F(SavedGames, PrintingWithoutADisplayWritesTheSamePage) {
  const fs::path file = home_ / "finished.sgf", broken = home_ / "broken.sgf", log = home_ / "no-display.log";
  std::ofstream(file) << "(;GM[1]FF[4]SZ[9]KM[6.5];B[cc];W[gg];B[cg];W[gc];B[];W[])";
  std::ofstream(broken) << "(;GM[1]FF[4]SZ[9];B[cc];W[g";
  auto print_without_display = [&](const std::vector<std::string>& args) {
    // A sanitizer build's leak check keeps its list of suppressions to itself.
    std::string command = "cd '" + home_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" +
                          home_.string() + "' LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\" '"
                          PROGRAM_PATH "'";
    for (const std::string& a : args) command += " '" + a + "'";
    return Shell(command + " 2>'" + log.string() + "' >/dev/null; echo $?");
  };
  auto said = [&] {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };

  const fs::path page = home_ / "no-display.ps", empty = home_ / "empty.ps", shown = home_ / "display.ps";
  ASSERT_EQ(print_without_display({file.string(), "-p", page.string()}), "0\n") << Shell("cat '" + log.string() + "'");
  EXPECT_EQ(said(), std::vector<std::string>{});
  ASSERT_EQ(print_without_display({"-p", empty.string()}), "0\n") << Shell("cat '" + log.string() + "'");
  const std::optional<RenderedPage> game = Render(page), board = Render(empty);
  ASSERT_TRUE(game.has_value()) << "ghostscript does not render " << page;
  ASSERT_TRUE(board.has_value()) << "ghostscript does not render " << empty;
  EXPECT_EQ(game->width, 595);
  EXPECT_EQ(game->height, 842);
  // About 25 rows each (the rows through a stone's number are split).
  EXPECT_GT(game->stone_rows, 40) << "two black stones, one above the other";
  EXPECT_LT(game->stone_rows, 110);
  EXPECT_EQ(board->stone_rows, 0);

  // The same game printed by the program on a display.
  Launch({file.string(), "-p", shown.string()});
  const std::optional<int> status = WaitForExit(10s);
  if (!status) Kill();
  ASSERT_EQ(status, std::optional<int>(0)) << Report();
  auto bytes = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // The same bytes but for the line of the time each was made.
  auto without_date = [](const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("%%CreationDate: ", 0) != 0) out += line + "\n";
    return out;
  };
  EXPECT_EQ(without_date(bytes(page)), without_date(bytes(shown))) << "the pages differ";

  // A page to no file at all needs the printer of a display: with none, a
  // line says what -p needs, with no page and no toolkit's error.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> lines;
  } failures[] = {
      {{broken.string(), "-p", (home_ / "broken.ps").string()}, {broken.string() + " has a bad format."}},
      {{file.string(), "-p", (home_ / "no such folder" / "page.ps").string()},
       {(home_ / "no such folder" / "page.ps").string() + " could not be written.", "No such file or directory."}},
      {{file.string(), "-p", home_.string()}, {home_.string() + " could not be written.", "Is a directory."}},
      {{file.string(), "-p"}, {"-p needs an output file (-p FILE.ps), or a printer and a display to print on."}},
      {{"-p"}, {"-p needs an output file (-p FILE.ps), or a printer and a display to print on."}},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.lines.front());
    EXPECT_EQ(print_without_display(f.args), "1\n");
    const std::vector<std::string> lines = said();
    // What reading a bad game says goes on after its first line.
    ASSERT_GE(lines.size(), f.lines.size()) << Shell("cat '" + log.string() + "'");
    if (f.lines.size() > 1) {
      EXPECT_EQ(lines.size(), f.lines.size()) << Shell("cat '" + log.string() + "'");
    }
    for (size_t i = 0; i < f.lines.size(); ++i) EXPECT_EQ(lines[i], f.lines[i]);
    if (f.args.back() != "-p" && f.args.back() != home_.string()) {
      EXPECT_FALSE(fs::exists(f.args.back()));
    }
  }
}

}  // namespace
}  // namespace e2e
