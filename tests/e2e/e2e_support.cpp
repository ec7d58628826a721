/*
 * Drives the real program from outside, as a user would, and judges it by the pixels on the
 * screen. The fixture makes a scratch folder, brings up an X display and a window manager, and
 * runs the program as a child process. Keys and clicks go out through xdotool, and pictures come
 * back through short-lived Xlib connections, from which boards, toolbar buttons and move lists are
 * read. Nothing signals that the program is ready, so nearly every step polls through WaitFor.
 * Teardown runs in a fixed order: programs, error log, window manager and server, then the folder.
 */
#include "tests/e2e/e2e_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

// Last: Xlib's macros clash with other names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

// Gives back standard output only. A command that could not start and one that printed nothing
// both give an empty string, which is why callers ask "command -v ..." and test for empty.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

// True only when xdotool exits with 0. The arguments pass through the shell, so text with blanks
// must arrive quoted by the caller.
bool Xdo(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }

// The condition runs before the clock is read, so it is tried at least once even with a limit of
// zero. The limit is not exact: a slow condition, such as one with a WaitFor inside it, runs to
// its end first. Conditions may have side effects, and callers use them to keep what they found.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit, std::chrono::milliseconds every) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(every);
  }
  return true;
}

std::vector<unsigned long> VisibleWindows(const std::string& name_pattern, pid_t pid) {
  // xdotool joins its search conditions with "or" by default; --all makes it ask for both the
  // process and the name. Without a positive pid the name alone decides, so windows of every copy
  // match.
  const std::string of = pid > 0 ? "--all --pid " + std::to_string(pid) + " " : "";
  std::istringstream ids(Shell("xdotool search " + of + "--onlyvisible --name '" + name_pattern + "' 2>/dev/null"));
  std::vector<unsigned long> out;
  unsigned long id = 0;
  while (ids >> id) out.push_back(id);
  return out;
}

namespace {

// A window that went away between the search and the read is no error.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The three channels are added: (19, 20, 20) gives 59 and is dark, (20, 20, 20) gives 60 and is
// not.
bool Dark(const Rgb& p) { return p.r + p.g + p.b < 60; }

// Runs of consecutive indexes: the first index of each.
std::vector<int> GroupStarts(const std::vector<int>& sorted) {
  // A grid line may be several pixels thick: 40, 41, 80, 81 becomes 40, 80. The input must be in
  // ascending order, since each index is compared only with the one before it.
  std::vector<int> starts;
  for (size_t i = 0; i < sorted.size(); ++i)
    if (i == 0 || sorted[i] != sorted[i - 1] + 1) starts.push_back(sorted[i]);
  return starts;
}

// Indexes whose dark count is most of the largest one (a grid line runs
// across the whole board; stones and labels cover only part of a line).
std::vector<int> LineIndexes(const std::vector<int>& counts) {
  const int most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
  std::vector<int> out;
  // With fewer than 100 dark pixels in the fullest row or column there is no board line, and the
  // relative test below would pick out ordinary text or borders.
  if (most < 100) return out;
  // Strictly more than six tenths of the largest count, in whole numbers: with 400 as the largest,
  // 241 passes and 240 does not.
  for (size_t i = 0; i < counts.size(); ++i)
    if (counts[i] * 10 > most * 6) out.push_back(static_cast<int>(i));
  return out;
}

// Evenly spaced starts: the spacing, or 0.
int Spacing(const std::vector<int>& starts) {
  if (starts.size() < 2) return 0;
  // The mean gap, rounded down. Starts 30, 70, 111, 150 give 120 / 3 = 40, and 111 lies one pixel
  // from its place at 110, within the two allowed. The remainder lost in rounding adds up towards
  // the last line, so it counts against the same two pixels.
  const int cell = (starts.back() - starts.front()) / static_cast<int>(starts.size() - 1);
  for (size_t i = 0; i < starts.size(); ++i)
    if (std::abs(starts[i] - (starts.front() + static_cast<int>(i) * cell)) > 2) return 0;
  return cell;
}

}  // namespace

// Nothing is returned when the display cannot be opened, the window has gone, or part of it lies
// off the screen, since the X server refuses to read such an area of the root. Whatever is stacked
// above the window is read along with it.
std::optional<Shot> Capture(unsigned long window) {
  // Xlib's default handler ends the process on an error such as a bad window id. The handler is
  // global to the process, so setting it again on each call does no harm.
  XSetErrorHandler(IgnoreXErrors);
  Display* d = XOpenDisplay(nullptr);
  if (!d) return std::nullopt;
  XWindowAttributes a{};
  std::optional<Shot> shot;
  if (XGetWindowAttributes(d, window, &a) && a.width > 0 && a.height > 0) {
    int x = 0, y = 0;
    Window child;
    // The attributes give a position relative to the parent, which may be the window manager's
    // frame, so the corner is translated to root coordinates.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    // The root's pixels there: the window with whatever its children show.
    if (XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, a.width, a.height, AllPlanes, ZPixmap)) {
      Shot s;
      s.width = a.width;
      s.height = a.height;
      s.pixels.resize(static_cast<size_t>(a.width) * a.height);
      // The number of zero bits below each mask is the shift that brings the channel down to its
      // value: a mask of 0xff0000 gives 16.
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

// Running out of time is not reported: the latest picture is returned even if it was still
// changing. Callers that must know whether it came to rest need a check of their own.
std::optional<Shot> CaptureSettled(unsigned long window, std::chrono::milliseconds limit) {
  std::optional<Shot> last = Capture(window);
  if (!last) return last;
  WaitFor(
      [&] {
        std::optional<Shot> now = Capture(window);
        // A window that vanishes counts as settled, which ends the wait and returns nothing. It
        // also means the loop goes on only while last holds a picture, so it can be dereferenced
        // on the next round.
        const bool alike = !now || *now == *last;
        last = std::move(now);
        return alike;
      },
      limit, 100ms);
  return last;
}

// Takes the pixel at (1, 1) as the background and looks in the lower half for one row with an
// unbroken run of other colours wider than half the window: in a window 300 wide, at least 151
// pixels. Scattered text keeps breaking the run, while a row of adjoining buttons does not.
bool ShowsButtonRow(const Shot& s) {
  if (s.width < 20 || s.height < 20) return false;
  const Rgb background = s.At(1, 1);
  for (int y = s.height / 2; y < s.height; ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < s.width; ++x) {
      const Rgb p = s.At(x, y);
      const int diff = std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b);
      run = diff > 18 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest * 2 > s.width) return true;
  }
  return false;
}

namespace {

// The starts of the dark lines across rows and down columns.
std::pair<std::vector<int>, std::vector<int>> DarkLines(const Shot& s) {
  // One pass fills both tallies: each dark pixel counts once for its row and once for its column.
  std::vector<int> row_counts(static_cast<size_t>(s.height)), column_counts(static_cast<size_t>(s.width));
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (Dark(s.At(x, y))) {
        ++row_counts[static_cast<size_t>(y)];
        ++column_counts[static_cast<size_t>(x)];
      }
  return {GroupStarts(LineIndexes(row_counts)), GroupStarts(LineIndexes(column_counts))};
}

}  // namespace

// Both directions must show exactly the asked number of lines, so a covered or half-painted board
// gives nothing. left and top are the first pixels of the outermost lines, relative to the window.
std::optional<Grid> FindGrid(const Shot& s, int lines) {
  const auto [rows, columns] = DarkLines(s);
  if (static_cast<int>(rows.size()) != lines || static_cast<int>(columns.size()) != lines) return std::nullopt;
  Grid g;
  g.lines = lines;
  g.left = columns.front();
  g.top = rows.front();
  g.cell = Spacing(columns);
  // Spacing returns 0 for uneven lines, and this test refuses that for either direction: a column
  // spacing of 0 is below 10, and a row spacing of 0 is more than one away from any accepted cell.
  if (g.cell < 10 || std::abs(Spacing(rows) - g.cell) > 1) return std::nullopt;
  return g;
}

// Averages a square around the point so that grid lines or a move number do not decide the result
// alone. With a cell of 40, r is 13 and 27 x 27 = 729 pixels are averaged. The grid must come from
// a picture of the same window at the same size.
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

// One character a point, row by row from the top and left to right in each row. With 170 for an
// empty point, 139 reads as 'b', 140 to 200 as '.', and 201 as 'w'.
std::string ReadBoard(const Shot& s, const Grid& g, int empty) {
  std::string board;
  for (int y = 1; y <= g.lines; ++y)
    for (int x = 1; x <= g.lines; ++x) {
      const int b = DiscBrightness(s, g, x, y);
      board += b < empty - 30 ? 'b' : b > empty + 30 ? 'w' : '.';
    }
  return board;
}

// Reads an uncompressed BMP with 8 bits a pixel and a full palette of 256 colours; anything else
// gives nothing. The indexes are kept beside the colours because the transparent pixels are known
// by index.
std::optional<Strip> ReadStrip(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reads a little-endian number, or 0 when it would run past the end, so a cut-off file fails the
  // size checks instead of being read out of bounds.
  auto u32 = [&](size_t at) { return at + 4 <= b.size() ? b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24 : 0; };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || b[28] != 8) return std::nullopt;
  Strip s;
  s.width = static_cast<int>(u32(18));
  s.height = static_cast<int>(u32(22));
  // BMP rows are padded to a multiple of four bytes: a width of 30 takes 32, a width of 33 takes
  // 36.
  const size_t offset = u32(10), palette = 14 + u32(14), stride = (static_cast<size_t>(s.width) + 3) & ~size_t{3};
  // These checks cover every later read of the palette and the rows, so the loops below need none.
  // A negative height, which BMP uses for rows stored from the top, is refused here too.
  if (s.width <= 0 || s.height <= 0 || palette + 1024 > b.size() || offset + stride * s.height > b.size())
    return std::nullopt;
  // BMP palette entries are stored as blue, green, red and one spare byte, hence the offsets 2, 1,
  // 0.
  for (int i = 0; i < 256; ++i) s.colours.push_back({b[palette + 4 * i + 2], b[palette + 4 * i + 1], b[palette + 4 * i]});
  s.index.resize(static_cast<size_t>(s.width) * s.height);
  // The file stores the bottom row first; it is turned over here so that row 0 is the top, as in a
  // Shot.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.index[static_cast<size_t>(y) * s.width + x] = b[offset + (s.height - 1 - y) * stride + x];
  return s;
}

// Slides picture n of the strip over the top 160 rows of the window and keeps the place with the
// smallest sum of colour differences; on a tie the first one stays. The result is the middle of
// the match, ready to be clicked. For a 34 x 34 picture 17 x 17 = 289 pixels are compared, so the
// sum may reach 8670.
std::optional<std::pair<int, int>> FindToolImage(const Shot& shot, const Strip& strip, int n, int kW, int kH) {
  constexpr int kTransparent = 91;
  long best = -1;
  std::pair<int, int> at;
  for (int y = 0; y + kH <= std::min(shot.height, 160); ++y)
    for (int x = 0; x + kW <= shot.width; ++x) {
      long diff = 0;
      // Gives up on a place as soon as its sum reaches the best so far; without this, comparing
      // every position in full would be slow.
      for (int j = 0; j < kH && (best < 0 || diff < best); j += 2)
        for (int i = 0; i < kW; i += 2) {
          const uint8_t k = strip.At(n * kW + i, j);
          // The toolbar's own background shows through here, so these pixels say nothing about a
          // match.
          if (k == kTransparent) continue;
          const Rgb want = strip.colours[k], got = shot.At(x + i, y + j);
          diff += std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b);
        }
      if (best < 0 || diff < best) {
        best = diff;
        at = {x + kW / 2, y + kH / 2};
      }
    }
  // About a quarter of the pixels compared: a close match differs little
  // on each.
  if (best < 0 || best > (kW * kH / 4) * 30) return std::nullopt;
  return at;
}

// Finds the topmost black disc with a white one 15 pixels below it, then counts downwards while
// the colours alternate, up to 30. A list with a single move therefore gives nothing. The position
// returned is the first where the five-pixel cross fits, which need not be the disc's exact
// centre.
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
      // Asking for the white disc as well keeps a dark letter or icon in the pane from passing as
      // the first move.
      if (!disc(x, y, true) || !disc(x, y + 15, false)) continue;
      Discs found{x, y, 0};
      while (found.count < 30 && y + 15 * found.count + 2 < s.height &&
             disc(x, y + 15 * found.count, found.count % 2 == 0))
        ++found.count;
      return found;
    }
  return std::nullopt;
}

// The header must match the whole line, trailing blanks included. Lines without '=' are passed
// over, a later duplicate key wins, and only the first '=' splits: "a=b=c" gives a the value
// "b=c". A file that cannot be opened gives an empty map.
std::map<std::string, std::string> ReadSection(const fs::path& file, const std::string& section) {
  std::map<std::string, std::string> values;
  std::ifstream in(file);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + section + "]";
    } else if (inside) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  return values;
}

// The corner of the window's own area in screen coordinates, without the frame the window manager
// puts around it.
std::optional<std::pair<int, int>> WindowPosition(unsigned long window) {
  XSetErrorHandler(IgnoreXErrors);
  Display* d = XOpenDisplay(nullptr);
  if (!d) return std::nullopt;
  int x = 0, y = 0;
  Window child;
  const bool ok = XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child) != 0;
  XCloseDisplay(d);
  if (!ok) return std::nullopt;
  return std::make_pair(x, y);
}

// One look without waiting. An empty title alone could belong to other windows, so the picture's
// size must match as well.
bool SplashShown() {
  for (unsigned long id : VisibleWindows("^$"))
    if (const auto s = Capture(id); s && s->width == 640 && s->height == 480) return true;
  return false;
}

// Sends the message a window manager sends when the close button is pressed, so the program may
// ask a question first. True means only that the message went out, not that the window closed.
bool RequestClose(unsigned long window) {
  XSetErrorHandler(IgnoreXErrors);
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(d, window, False, NoEventMask, &e) != 0;
  XFlush(d);
  XCloseDisplay(d);
  return sent;
}

// A managed window's state is the window manager's to change, so the request goes to the root
// window with the event masks a window manager listens on. Both directions travel in one message.
// True means sent; callers have to wait for the new size themselves.
bool RequestMaximise(unsigned long window) {
  XSetErrorHandler(IgnoreXErrors);
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // add
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  e.xclient.data.l[3] = 2;  // from a pager, as a user's request
  const bool sent = XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
                               &e) != 0;
  XFlush(d);
  XCloseDisplay(d);
  return sent;
}

// A window manager that follows the desktop conventions leaves the id of a window of its own in
// this root property. StartDisplay asks twice: once to leave a running manager alone, and then to
// learn when its own is ready.
bool WindowManagerRuns(void* display) {
  Display* d = static_cast<Display*>(display);
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  const bool read = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n,
                                       &after, &data) == Success;
  const bool found = read && data != nullptr && n == 1;
  if (data != nullptr) XFree(data);
  return found;
}

namespace {

// Waits up to the limit for a child to end; true when it has.
bool Reap(pid_t pid, std::chrono::milliseconds limit) {
  // waitpid gives 0 while the child runs. Once this returns true the number is free for reuse by
  // the system, so the caller must forget it.
  return WaitFor([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, limit);
}

void Stop(pid_t& pid) {
  // kill with 0 or -1 would signal a whole process group or every process it may reach, so a child
  // that was never started must stop here.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (!Reap(pid, 5s)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  pid = -1;
}

// Output of a child to a file (appended), the rest of its descriptors closed.
void RedirectTo(const fs::path& file, int target) {
  // Standard output and standard error are opened separately on the same log, so both append;
  // otherwise they would overwrite each other.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd >= 0) {
    dup2(fd, target);
    close(fd);
  }
}

}  // namespace

// ---- the fixture ----

bool EndToEnd::StartDisplay(std::string& skip) {
  if (!Shell("command -v Xvfb").empty()) {
    // The server picks a free display and writes its number once ready.
    int ready[2];
    if (pipe(ready) != 0) {
      skip = "no pipe for the X server";
      return false;
    }
    server_ = fork();
    if (server_ == 0) {
      close(ready[0]);
      RedirectTo(home_ / "xvfb.log", 1);
      RedirectTo(home_ / "xvfb.log", 2);
      const std::string fd = std::to_string(ready[1]);
      const std::string screen = Screen();
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      // Unlike exit, this runs none of the test process's exit handlers and does not flush output
      // buffers copied by the fork.
      _exit(127);
    }
    // With this copy of the write end closed, a server that dies early shows up as end of file at
    // once instead of after the ten-second poll.
    close(ready[1]);
    std::string number;
    // Reads a byte at a time until the newline, end of file, or ten seconds without a byte. "99"
    // and a newline become the display ":99".
    pollfd p{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) {
      skip = "Xvfb did not start";
      return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
  } else if (!std::getenv("DISPLAY")) {
    // SetUp compares against exactly this text to skip the test instead of failing it, so the two
    // must change together.
    skip = "no display";
    return false;
  }
  // The previous test's clients may just have left: a shared server may be
  // resetting for a moment.
  if (!WaitFor([&] { return (display_ = XOpenDisplay(nullptr)) != nullptr; })) {
    skip = "cannot connect to the display";
    return false;
  }
  // A manager found running is not ours: window_manager_ stays unset and StopDisplay leaves it
  // alone.
  if (WindowManagerRuns(display_)) return true;
  if (Shell("command -v openbox").empty()) {
    skip = "openbox is not installed (scripts/deps.sh installs it)";
    return false;
  }
  window_manager_ = fork();
  if (window_manager_ == 0) {
    RedirectTo(home_ / "openbox.log", 1);
    RedirectTo(home_ / "openbox.log", 2);
    // Its default configuration, whatever the user has.
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (!WaitFor([&] { return WindowManagerRuns(display_); })) {
    skip = "openbox did not start";
    return false;
  }
  return true;
}

// The order matters: closing a connection whose server has already gone is a fatal I/O error in
// Xlib and would end the test process. Parts that were never started are passed over, so this also
// works after a StartDisplay that stopped halfway.
void EndToEnd::StopDisplay() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
  display_ = nullptr;
  Stop(window_manager_);
  Stop(server_);
}

void EndToEnd::SetUp() {
  if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  // The process id separates test runs going on at once, and the counter separates the tests
  // within one run.
  static int made = 0;
  home_ = fs::temp_directory_path() / ("velmora-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
  fs::create_directories(SettingsFile().parent_path());
  std::string failed;
  if (!StartDisplay(failed)) {
    // Without Xvfb or a display there is nothing to run on; everything
    // else missing is a broken set-up.
    if (failed == "no display") GTEST_SKIP() << failed;
    FAIL() << failed;
  }
  PrepareConfig(home_);
}

void EndToEnd::PrepareConfig(const fs::path& config) const {
  // Steady pictures: no blinking text cursor or fading in the dialogs, so
  // a changed picture means the key took effect.
  fs::create_directories(config / "gtk-3.0");
  std::ofstream(config / "gtk-3.0" / "settings.ini") << "[Settings]\ngtk-cursor-blink = false\ngtk-enable-animations = false\n";
  const fs::path profile = config / "Quillon Software" / "Velmora1" / "Go.ini";
  fs::create_directories(profile.parent_path());
  // Without settings no file is written, so the program starts as it would for a new user.
  const std::string settings = Settings();
  if (!settings.empty()) std::ofstream(profile) << settings;
}

// The programs end first so that the error log is complete when it is read, and the folder goes
// last because the logs lie in it. GoogleTest calls this even when SetUp skipped or failed, hence
// the checks for an empty home_.
void EndToEnd::TearDown() {
  Kill();
  if (!home_.empty()) {
    std::string complaints;
    for (const std::string& line : ToolkitComplaints()) complaints += "\n  " + line;
    EXPECT_TRUE(complaints.empty()) << "the toolkit complained on standard error:" << complaints;
  }
  StopDisplay();
  if (!home_.empty()) fs::remove_all(home_);
}

std::vector<std::string> EndToEnd::ToolkitComplaints() const {
  std::vector<std::string> lines;
  std::ifstream in(ErrorLog());
  std::string line;
  while (std::getline(in, line))
    if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos)
      lines.push_back(line);
  return lines;
}

void EndToEnd::Kill() {
  // KillAnother erases from others_, which would upset a loop running over the vector itself.
  const std::vector<pid_t> others = others_;
  for (pid_t other : others) KillAnother(other);
  if (pid_ <= 0) return;
  // Whatever the program was doing is of no interest now; a SIGTERM is the
  // session ending, which may ask about the game first.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// Expects the program to ask before closing, and answers with the default button. No value means
// that the request, the box, its answer or the exit did not come; a program left running is then
// ended by TearDown.
std::optional<int> EndToEnd::Quit(unsigned long main) {
  if (!RequestClose(main)) return std::nullopt;
  const unsigned long box = FindMessageBox(main);
  if (box == 0 || !AnswerMessageBox(box)) return std::nullopt;
  return WaitForExit();
}

pid_t EndToEnd::Spawn(const std::vector<std::string>& args, const fs::path& folder, const fs::path& config) const {
  std::vector<std::string> argv{PROGRAM_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = fork();
  if (pid == 0) {
    RedirectTo(ErrorLog(), 2);
    // Settings and data both go below the given folder, which keeps the user's own files out of
    // the test and lets two copies run with separate settings.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", (config / "share").c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // Silent unless a test chose an output of its own.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The exit codes tell the failures apart in Report: 126 for a folder that cannot be entered,
    // 127 for a program that cannot be started.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> raw;
    // execv wants plain pointers with a null at the end; they point into argv's strings, which
    // must stay unchanged until the call.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(PROGRAM_PATH, raw.data());
    _exit(127);
  }
  return pid;
}

void EndToEnd::Launch(const std::vector<std::string>& args, const fs::path& folder) {
  ASSERT_LE(pid_, 0) << "the program is still running";
  pid_ = Spawn(args, folder, home_);
  ASSERT_GT(pid_, 0);
}

// SetUp prepared home_ only, so this copy's folder gets its own settings first. The pid is kept in
// others_, through which Kill ends the copies a test left running.
pid_t EndToEnd::LaunchAnother(const std::vector<std::string>& args, const fs::path& folder, const fs::path& config) {
  PrepareConfig(config);
  const pid_t pid = Spawn(args, folder, config);
  if (pid > 0) others_.push_back(pid);
  return pid;
}

void EndToEnd::KillAnother(pid_t pid) {
  const auto it = std::find(others_.begin(), others_.end(), pid);
  // Only a copy still listed is signalled. A second call for the same pid does nothing, even if
  // the system has given the number to another process.
  if (pid <= 0 || it == others_.end()) return;
  others_.erase(it);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::optional<int> EndToEnd::WaitForExit(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return std::nullopt;
  int status = 0;
  std::optional<int> result;
  WaitFor([&] {
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    // An exit code is returned as it is and a signal as its negative: 3 for exit(3), -9 for
    // SIGKILL. No value means the program outlasted the limit, and pid_ is kept.
    result = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return true;
  }, limit);
  if (result) pid_ = -1;
  return result;
}

// Describes the program and the visible windows for failure messages. It also changes state: if
// the program has ended, it is reaped here and pid_ is cleared, so a later WaitForExit finds no
// program to wait for.
std::string EndToEnd::Report() {
  std::string out;
  int status = 0;
  if (pid_ <= 0) {
    out = "the program is not running";
  } else if (waitpid(pid_, &status, WNOHANG) == pid_) {
    out = "the program ended with " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
    pid_ = -1;
  } else {
    out = "the program runs";
  }
  out += "; windows:";
  for (unsigned long id : VisibleWindows(".*")) {
    const auto s = Capture(id);
    std::string name = Shell("xdotool getwindowname " + std::to_string(id) + " 2>/dev/null");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    out += " [" + name + " " + (s ? std::to_string(s->width) + "x" + std::to_string(s->height) : "?");
    if (s && name == "Velmora Go") {
      // These counts show why FindGrid refused a board: it needs the same expected number both
      // ways, such as 9 across and 9 down.
      const auto [rows, columns] = DarkLines(*s);
      out += ", dark lines " + std::to_string(rows.size()) + " across, " + std::to_string(columns.size()) + " down";
    }
    out += "]";
  }
  return out;
}

std::optional<Grid> SteadyGrid(unsigned long window, int lines) {
  // The window manager may still be sizing the window: the same grid in
  // two pictures a moment apart.
  const auto first = Capture(window);
  const std::optional<Grid> grid = first ? FindGrid(*first, lines) : std::nullopt;
  if (!grid) return std::nullopt;
  std::this_thread::sleep_for(300ms);
  const auto second = Capture(window);
  const std::optional<Grid> again = second ? FindGrid(*second, lines) : std::nullopt;
  if (!again || again->left != grid->left || again->top != grid->top || again->cell != grid->cell)
    return std::nullopt;
  return grid;
}

std::optional<std::pair<unsigned long, Grid>> EndToEnd::FindMainWindow(int lines, std::chrono::milliseconds limit,
                                                                       pid_t pid) {
  unsigned long main = 0;
  std::optional<Grid> grid;
  if (!WaitFor([&] {
        // Message boxes carry the same title as the main window, so the board grid is what tells
        // them apart.
        for (unsigned long id : VisibleWindows("^Velmora Go$", pid))
          if ((grid = SteadyGrid(id, lines))) {
            main = id;
            return true;
          }
        return false;
      }, limit))
    return std::nullopt;
  return std::make_pair(main, *grid);
}

// The name is anchored at both ends but still read as a pattern. With several matches the first is
// taken; 0 means none appeared in time.
unsigned long EndToEnd::FindWindow(const std::string& name, std::chrono::milliseconds limit, pid_t pid) {
  unsigned long id = 0;
  WaitFor([&] {
    const std::vector<unsigned long> ids = VisibleWindows("^" + name + "$", pid);
    id = ids.empty() ? 0 : ids.front();
    return id != 0;
  }, limit);
  return id;
}

unsigned long EndToEnd::FindMessageBox(unsigned long main, std::chrono::milliseconds limit, pid_t pid) {
  unsigned long box = 0;
  WaitFor([&] {
    for (unsigned long id : VisibleWindows("^Velmora Go$", pid)) {
      if (id == main) continue;
      // Boxes are small; the main window (board and status bar) is not.
      // A window still being painted (the engine's notice as it comes up)
      // can look like one: the same picture twice, a moment apart.
      const auto s = Capture(id);
      if (!s || s->height >= 300 || !ShowsButtonRow(*s)) continue;
      std::this_thread::sleep_for(150ms);
      if (const auto again = Capture(id); again && *again == *s) {
        box = id;
        return true;
      }
    }
    return false;
  }, limit);
  return box;
}

// Asks about this one window, so a new box with the same title does not hide that the old one has
// left. The pattern must match the window's title, or the window counts as gone at once.
bool WindowGone(unsigned long window, const std::string& name_pattern) {
  auto shown = [&] {
    const std::vector<unsigned long> ids = VisibleWindows(name_pattern);
    return std::find(ids.begin(), ids.end(), window) != ids.end();
  };
  // The window manager takes a window off the screen for a moment as it
  // frames it: gone means gone twice, a while apart.
  if (shown()) return false;
  std::this_thread::sleep_for(250ms);
  return !shown();
}

// Unlike WindowGone this asks about every window with such a name, whatever its id, again with two
// looks so that a brief unmapping does not count.
bool NoneVisible(const std::string& name_pattern) {
  if (!VisibleWindows(name_pattern).empty()) return false;
  std::this_thread::sleep_for(250ms);
  return VisibleWindows(name_pattern).empty();
}

// A key can be lost while a box is still coming up, so it is sent again after two seconds without
// effect. The check before each try keeps a repeated key from reaching whatever window comes next.
bool EndToEnd::AnswerMessageBox(unsigned long box, const std::string& key) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (WindowGone(box)) return true;
    if (Xdo("windowfocus --sync " + std::to_string(box))) Xdo("key " + key);
    if (WaitFor([&] { return WindowGone(box); }, 2s)) return true;
  }
  return false;
}

unsigned long EndToEnd::CloseSplashWithAKey(int lines, std::optional<Grid>& grid,
                                            std::chrono::milliseconds& closed_after) {
  // The splash: a visible window of the picture's size without a title.
  unsigned long splash = 0;
  if (!WaitFor([&] {
        for (unsigned long id : VisibleWindows("^$"))
          if (const auto s = Capture(id); s && s->width == 640 && s->height == 480) {
            splash = id;
            return true;
          }
        return false;
      }, 5s))
    return 0;
  // Timed from the moment the splash is seen until the main window shows a steady grid, so the 300
  // ms pause in SteadyGrid is part of closed_after.
  const auto shown = std::chrono::steady_clock::now();
  Xdo("mousemove --window " + std::to_string(splash) + " 100 100");
  Xdo("key space");
  unsigned long main = 0;
  if (!WaitFor([&] {
        const std::vector<unsigned long> ids = VisibleWindows("^Velmora Go$");
        if (ids.empty()) return false;
        main = ids.front();
        return (grid = SteadyGrid(main, lines)).has_value();
      }))
    return 0;
  closed_after = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - shown);
  return main;
}

std::optional<EndToEnd::Started> EndToEnd::StartPastTheSplash() {
  std::optional<Grid> grid;
  std::chrono::milliseconds closed_after{};
  Started started;
  started.main = CloseSplashWithAKey(9, grid, closed_after);
  if (started.main == 0) {
    ADD_FAILURE() << "no splash, or no main window after it; " << Report();
    return std::nullopt;
  }
  // The key closed the splash, before its 3 seconds ran out.
  EXPECT_LT(closed_after, 2500ms) << "the key did not close the splash";
  started.g = *grid;
  const auto before = Capture(started.main);
  if (!before) {
    ADD_FAILURE() << "the main window could not be read";
    return std::nullopt;
  }
  // Read before any stone is played; it is the yardstick PlayAt and ReadBoard compare with, so it
  // belongs to this window and its present size.
  started.empty = DiscBrightness(*before, started.g, 5, 3);
  ClickAt(started.main, started.g.X(5), started.g.Y(5));
  if (!AnswerBoxAndConfirmNewGame(started.main)) {
    ADD_FAILURE() << "no new game from the offer";
    return std::nullopt;
  }
  return started;
}

// The box must be answered first, since the dialog opens only after it. Return is then repeated
// every two seconds until no New Game window is left, and a dialog still open after about 20
// seconds gives false.
bool EndToEnd::AnswerBoxAndConfirmNewGame(unsigned long main) {
  const unsigned long box = FindMessageBox(main);
  if (box == 0 || !AnswerMessageBox(box)) return false;
  const unsigned long dialog = FindWindow("New Game");
  if (dialog == 0) return false;
  return WaitFor([&] {
    if (NoneVisible("^New Game$")) return true;
    if (Xdo("windowfocus --sync " + std::to_string(dialog))) Xdo("key Return");
    return WaitFor([] { return NoneVisible("^New Game$"); }, 2s);
  }, 20s);
}

// True means only that xdotool sent the key, not that the program acted on it; KeyChangesWindow
// checks that as well.
bool EndToEnd::Key(unsigned long window, const std::string& key) {
  return Xdo("windowfocus --sync " + std::to_string(window)) && Xdo("key " + key);
}

bool EndToEnd::KeyChangesWindow(unsigned long window, const std::string& key) {
  Xdo("windowfocus --sync " + std::to_string(window));
  // Taken after the focus has moved, because gaining focus can repaint the window and would
  // otherwise pass for the key's effect.
  const std::optional<Shot> before = CaptureSettled(window);
  if (!before || !Xdo("key " + key)) return false;
  if (!WaitFor([&] {
        const std::optional<Shot> now = Capture(window);
        return now && *now != *before;
      }))
    return false;
  // Lets the new picture come to rest, so that the next key is not compared with a half-painted
  // one.
  CaptureSettled(window);
  return true;
}

// The coordinates are relative to the window, as in Capture and Grid, so positions found in a
// picture can be clicked directly. A failed click is not reported; callers watch for its effect.
void EndToEnd::ClickAt(unsigned long window, int x, int y) {
  Xdo("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y));
  Xdo("click 1");
}

// Looks only at the colour now shown, so the point must be empty beforehand: a stone already there
// would pass even if the click did nothing.
bool EndToEnd::PlayAt(unsigned long main, const Grid& g, int x, int y, bool black, int empty) {
  ClickAt(main, g.X(x), g.Y(y));
  return WaitFor([&] {
    const auto s = Capture(main);
    if (!s) return false;
    // The last stone carries its number, which lightens a black disc.
    const int b = DiscBrightness(*s, g, x, y);
    return black ? b < empty - 30 : b > empty + 30;
  });
}

}  // namespace e2e
