// End to end: the program as its own process with settings of its own,
// driven only by xdotool (XTest input), its window read back from the X
// server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros clash with other names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

bool Xdo(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Brightness() const { return (r + g + b) / 3; }
};

// The screen inside a window, read back.
struct Shot {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A window that went away between the search and the read is no error.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

std::optional<Shot> Capture(unsigned long window) {
  XSetErrorHandler(IgnoreXErrors);
  Display* d = XOpenDisplay(nullptr);
  if (!d) return std::nullopt;
  XWindowAttributes a{};
  std::optional<Shot> shot;
  if (XGetWindowAttributes(d, window, &a) && a.width > 0 && a.height > 0) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    if (XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, a.width, a.height, AllPlanes, ZPixmap)) {
      Shot s;
      s.width = a.width;
      s.height = a.height;
      s.pixels.resize(static_cast<size_t>(a.width) * a.height);
      const int rs = __builtin_ctzl(img->red_mask), gs = __builtin_ctzl(img->green_mask),
                bs = __builtin_ctzl(img->blue_mask);
      for (int j = 0; j < a.height; ++j)
        for (int i = 0; i < a.width; ++i) {
          const unsigned long p = XGetPixel(img, i, j);
          s.pixels[static_cast<size_t>(j) * a.width + i] = {static_cast<int>((p & img->red_mask) >> rs),
                                                            static_cast<int>((p & img->green_mask) >> gs),
                                                            static_cast<int>((p & img->blue_mask) >> bs)};
        }
      XDestroyImage(img);
      shot = std::move(s);
    }
  }
  XCloseDisplay(d);
  return shot;
}

// The grid of an empty 9x9 board, found from its black lines: the first
// and last rows and columns with long dark runs are lines 1 and 9.
struct Grid {
  int left = 0, top = 0, cell = 0;
  int X(int column) const { return left + (column - 1) * cell; }
  int Y(int row) const { return top + (row - 1) * cell; }
};

bool Dark(const Rgb& p) { return p.r + p.g + p.b < 60; }

std::optional<Grid> FindGrid(const Shot& s) {
  std::vector<int> rows, columns;
  for (int y = 0; y < s.height; ++y) {
    int n = 0;
    for (int x = 0; x < s.width; ++x) n += Dark(s.At(x, y));
    if (n > 150) rows.push_back(y);
  }
  for (int x = 0; x < s.width; ++x) {
    int n = 0;
    for (int y = 0; y < s.height; ++y) n += Dark(s.At(x, y));
    if (n > 150) columns.push_back(x);
  }
  if (rows.size() < 9 || columns.size() < 9) return std::nullopt;
  Grid g;
  g.left = columns.front();
  g.top = rows.front();
  g.cell = (columns.back() - columns.front()) / 8;
  if (g.cell < 10 || (rows.back() - rows.front()) / 8 != g.cell) return std::nullopt;
  return g;
}

// Mean brightness of the disc around an intersection (a third of a cell).
int DiscBrightness(const Shot& s, const Grid& g, int x, int y) {
  const int r = g.cell / 3;
  long sum = 0, n = 0;
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i) {
      sum += s.At(g.X(x) + i, g.Y(y) + j).Brightness();
      ++n;
    }
  return static_cast<int>(sum / n);
}

class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    home_ = fs::temp_directory_path() / ("velmora-e2e-" + std::to_string(::getpid()));
    fs::create_directories(home_ / "Quillon Software" / "Velmora1");
    std::ofstream(home_ / "Quillon Software" / "Velmora1" / "Go.ini") << Settings();
    pid_ = fork();
    if (pid_ == 0) {
      setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
      setenv("XDG_DATA_HOME", (home_ / "share").c_str(), 1);
      setenv("NO_AT_BRIDGE", "1", 1);
      execl(PROGRAM_PATH, PROGRAM_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid_, 0);
  }
  // The game the program starts with: 9x9, two humans.
  virtual std::string Settings() const { return "[Game Settings]\nBlackPlayer=0\nWhitePlayer=0\nBoardSize=0\n"; }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!home_.empty()) fs::remove_all(home_);
  }
  unsigned long FindWindow(const std::string& name) {
    unsigned long id = 0;
    WaitFor([&] {
      const std::string out = Shell("xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null");
      id = out.empty() ? 0 : std::stoul(out);
      return id != 0;
    });
    return id;
  }
  // Answers the message box a click raised with Return and then confirms
  // the New Game dialog it leads to. Each window is focused before its key
  // goes, and a key lost under load is sent again, until the dialog is gone.
  bool AnswerBoxAndConfirmNewGame(unsigned long main) {
    bool dialog_seen = false;
    return WaitFor(
        [&] {
          const std::string dialog = Shell("xdotool search --onlyvisible --name '^New Game$' 2>/dev/null");
          if (!dialog.empty()) {
            dialog_seen = true;
            if (Xdo("windowfocus --sync " + std::to_string(std::stoul(dialog)))) Xdo("key Return");
          } else if (dialog_seen) {
            return true;
          } else {
            std::istringstream ids(Shell("xdotool search --onlyvisible --name 'Velmora Go' 2>/dev/null"));
            unsigned long id = 0;
            while (ids >> id) {
              if (id == main) continue;
              if (Xdo("windowfocus --sync " + std::to_string(id))) Xdo("key Return");
              break;
            }
          }
          std::this_thread::sleep_for(400ms);
          return false;
        },
        20s);
  }
  void ClickAt(unsigned long window, int x, int y) {
    Xdo("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y));
    Xdo("click 1");
  }

  // The main window is the one titled so that shows the board (the
  // engine's start-up notice carries the same title).
  std::optional<std::pair<unsigned long, Grid>> FindMainWindow() {
  unsigned long main = 0;
  std::optional<Grid> grid;
  if (!WaitFor([&] {
    const std::string ids = Shell("xdotool search --onlyvisible --name '^Velmora Go$' 2>/dev/null");
    size_t at = 0;
    while (at < ids.size()) {
      const size_t end = ids.find('\n', at);
      const std::string line = ids.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? ids.size() : end + 1;
      if (line.empty()) continue;
      const unsigned long id = std::stoul(line);
      if (const auto s = Capture(id)) {
        grid = FindGrid(*s);
        if (grid) {
          main = id;
          return true;
        }
      }
    }
    return false;
  })) return std::nullopt;
  return std::make_pair(main, *grid);
  }

  fs::path home_;
  pid_t pid_ = -1;
};

TEST_F(EndToEnd, AHumanGameByClicksWithTheRealDialogs) {
  const auto found = FindMainWindow();
  ASSERT_TRUE(found.has_value()) << "no main window with a 9x9 grid";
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
  for (const auto& m : moves) {
    ClickAt(main, g.X(m.x), g.Y(m.y));
    int b = -1;
    ASSERT_TRUE(WaitFor([&] {
      const auto s = Capture(main);
      if (!s) return false;
      b = DiscBrightness(*s, g, m.x, m.y);
      // The last stone carries its number, which lightens a black disc.
      return m.black ? b < empty - 30 : b > empty + 30;
    })) << "no stone shown at (" << m.x << ", " << m.y << "): brightness " << b;
  }
  // Page Up takes back the last move: its point is empty again.
  Xdo("windowfocus --sync " + std::to_string(main));
  Xdo("key Prior");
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

// The pictures of a toolbar strip, read from the bitmap file beside the
// program: 8 bits with a colour table, rows bottom-up.
struct Strip {
  int width = 0, height = 0;
  std::vector<uint8_t> index;
  std::vector<Rgb> colours;
  uint8_t At(int x, int y) const { return index[static_cast<size_t>(y) * width + x]; }
};

std::optional<Strip> ReadStrip(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](size_t at) { return at + 4 <= b.size() ? b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24 : 0; };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || b[28] != 8) return std::nullopt;
  Strip s;
  s.width = static_cast<int>(u32(18));
  s.height = static_cast<int>(u32(22));
  const size_t offset = u32(10), palette = 14 + u32(14), stride = (static_cast<size_t>(s.width) + 3) & ~size_t{3};
  if (s.width <= 0 || s.height <= 0 || palette + 1024 > b.size() || offset + stride * s.height > b.size())
    return std::nullopt;
  for (int i = 0; i < 256; ++i) s.colours.push_back({b[palette + 4 * i + 2], b[palette + 4 * i + 1], b[palette + 4 * i]});
  s.index.resize(static_cast<size_t>(s.width) * s.height);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.index[static_cast<size_t>(y) * s.width + x] = b[offset + (s.height - 1 - y) * stride + x];
  return s;
}

// Where image `n` (32 x 30) of the strip shows in the top part of the
// window, by its opaque pixels; nothing when no place matches well.
std::optional<std::pair<int, int>> FindToolImage(const Shot& shot, const Strip& strip, int n) {
  constexpr int kW = 32, kH = 30, kTransparent = 91;
  long best = -1;
  std::pair<int, int> at;
  for (int y = 0; y + kH <= std::min(shot.height, 160); ++y)
    for (int x = 0; x + kW <= shot.width; ++x) {
      long diff = 0;
      for (int j = 0; j < kH && (best < 0 || diff < best); j += 2)
        for (int i = 0; i < kW; i += 2) {
          const uint8_t k = strip.At(n * kW + i, j);
          if (k == kTransparent) continue;
          const Rgb want = strip.colours[k], got = shot.At(x + i, y + j);
          diff += std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b);
        }
      if (best < 0 || diff < best) {
        best = diff;
        at = {x + kW / 2, y + kH / 2};
      }
    }
  // About 240 pixels compared: a close match differs little on each.
  if (best < 0 || best > 240 * 30) return std::nullopt;
  return at;
}

// The move list's discs: in the left pane, a column where black and white
// discs alternate down the lines, 15 pixels apart. Gives the centre of
// line 1's disc and how many discs follow one another from there.
struct Discs {
  int x = 0, y = 0, count = 0;
};
std::optional<Discs> FindDiscs(const Shot& s, int pane_width) {
  auto black = [&](int x, int y) { return s.At(x, y).Brightness() < 25; };
  auto white = [&](int x, int y) { return s.At(x, y).Brightness() > 235; };
  for (int y = 0; y + 45 < s.height; ++y)
    for (int x = 2; x + 2 < pane_width; ++x) {
      // A disc's middle: its colour across five pixels in both directions.
      auto disc = [&](int cx, int cy, bool is_black) {
        for (int d = -2; d <= 2; ++d)
          if ((is_black ? !black(cx + d, cy) || !black(cx, cy + d) : !white(cx + d, cy) || !white(cx, cy + d)))
            return false;
        return true;
      };
      if (!disc(x, y, true) || !disc(x, y + 15, false)) continue;
      Discs found{x, y, 0};
      while (found.count < 30 && y + 15 * found.count + 2 < s.height &&
             disc(x, y + 15 * found.count, found.count % 2 == 0))
        ++found.count;
      return found;
    }
  return std::nullopt;
}

// Started without arguments: the splash comes first and a key closes it;
// then a game by clicks, Take Back from the toolbar, and a move chosen in
// the move list.
TEST_F(EndToEnd, SplashToolbarAndMoveList) {
  const auto strip = ReadStrip(fs::path(PROGRAM_PATH).parent_path() / "bitmap128.bmp");
  ASSERT_TRUE(strip.has_value()) << "no toolbar pictures beside the program";
  // The splash: a visible window of the picture's size without a title.
  unsigned long splash = 0;
  ASSERT_TRUE(WaitFor([&] {
    const std::string ids = Shell("xdotool search --onlyvisible --name '^$' 2>/dev/null");
    size_t at = 0;
    while (at < ids.size()) {
      const size_t end = ids.find('\n', at);
      const std::string line = ids.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? ids.size() : end + 1;
      if (line.empty()) continue;
      const auto s = Capture(std::stoul(line));
      if (s && s->width == 640 && s->height == 480) {
        splash = std::stoul(line);
        return true;
      }
    }
    return false;
  }, 5s)) << "no splash";
  const auto shown = std::chrono::steady_clock::now();
  Xdo("mousemove --window " + std::to_string(splash) + " 100 100");
  Xdo("key space");
  unsigned long main = 0;
  std::optional<Grid> grid;
  ASSERT_TRUE(WaitFor([&] {
    const std::string out = Shell("xdotool search --onlyvisible --name '^Velmora Go$' 2>/dev/null | head -1");
    if (out.empty()) return false;
    main = std::stoul(out);
    const auto s = Capture(main);
    return s && (grid = FindGrid(*s));
  })) << "no main window after the splash";
  // The key closed the splash, before its 3 seconds ran out.
  EXPECT_LT(std::chrono::steady_clock::now() - shown, 2500ms);
  const Grid g = *grid;
  const auto before = Capture(main);
  ASSERT_TRUE(before.has_value());
  const int empty = DiscBrightness(*before, g, 5, 3);

  ClickAt(main, g.X(5), g.Y(5));
  ASSERT_TRUE(AnswerBoxAndConfirmNewGame(main)) << "no new game from the offer";
  const struct {
    int x, y;
    bool black;
  } moves[] = {{3, 3, true}, {7, 7, false}, {3, 7, true}, {7, 3, false}};
  for (const auto& m : moves) {
    ClickAt(main, g.X(m.x), g.Y(m.y));
    ASSERT_TRUE(WaitFor([&] {
      const auto s = Capture(main);
      if (!s) return false;
      const int b = DiscBrightness(*s, g, m.x, m.y);
      return m.black ? b < empty - 30 : b > empty + 30;
    })) << "no stone at (" << m.x << ", " << m.y << ")";
  }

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

// Black by clicks against the computer at Level 1 on 9x9. The settings
// written first give the New Game dialog its values; Return confirms them.
class EndToEndAgainstComputer : public EndToEnd {
 protected:
  std::string Settings() const override {
    return "[Game Settings]\nBlackPlayer=0\nWhitePlayer=1\nWhiteLevel=1\nBoardSize=0\n";
  }
};

// What the board shows at each point: 'b', 'w' or '.'.
std::string ReadBoard(const Shot& s, const Grid& g, int empty) {
  std::string board;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      const int b = DiscBrightness(s, g, x, y);
      board += b < empty - 30 ? 'b' : b > empty + 30 ? 'w' : '.';
    }
  return board;
}

TEST_F(EndToEndAgainstComputer, TheComputerAnswersEachClickAndPageUpTakesBackTwo) {
  const auto strip = ReadStrip(fs::path(PROGRAM_PATH).parent_path() / "bitmap128.bmp");
  ASSERT_TRUE(strip.has_value()) << "no toolbar pictures beside the program";
  const auto found = FindMainWindow();
  ASSERT_TRUE(found.has_value()) << "no main window with a 9x9 grid";
  const unsigned long main = found->first;
  const Grid g = found->second;
  const auto before = Capture(main);
  ASSERT_TRUE(before.has_value());
  const int empty = DiscBrightness(*before, g, 5, 3);
  ASSERT_EQ(ReadBoard(*before, g, empty), std::string(81, '.'));

  ClickAt(main, g.X(5), g.Y(5));
  ASSERT_TRUE(AnswerBoxAndConfirmNewGame(main)) << "no new game from the offer";

  // Black's points, tried in this order; one the computer took is skipped.
  const std::pair<int, int> wanted[] = {{3, 3}, {7, 7}, {3, 7}, {7, 3}, {5, 5}, {5, 3}};
  auto at = [](int x, int y) { return static_cast<size_t>((y - 1) * 9 + (x - 1)); };
  std::string board(81, '.'), last;
  std::vector<std::pair<int, int>> clicked;
  for (int turn = 1; turn <= 3; ++turn) {
    const std::string shown_before = board;
    std::pair<int, int> p{0, 0};
    for (const auto& w : wanted)
      if (board[at(w.first, w.second)] == '.') {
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
      if (last[at(p.first, p.second)] != 'b') return false;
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
  // Every clicked point holds a black stone.
  for (const auto& p : clicked) EXPECT_EQ(board[at(p.first, p.second)], 'b');

  // No pixel of the pictures' transparent colour reached the screen.
  {
    const auto s = Capture(main);
    ASSERT_TRUE(s.has_value());
    const Rgb green = strip->colours[91];
    int n = 0;
    for (const Rgb& q : s->pixels) n += q.r == green.r && q.g == green.g && q.b == green.b;
    EXPECT_EQ(n, 0);
  }

  // Page Up takes back black's last stone and white's reply.
  const std::string after_three = board;
  Xdo("windowfocus --sync " + std::to_string(main));
  Xdo("key Prior");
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
  EXPECT_EQ(last[at(clicked[2].first, clicked[2].second)], '.');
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
