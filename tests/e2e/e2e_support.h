// End to end: the program as its own process with settings of its own,
// driven only by xdotool (XTest input) and the window manager's close
// request, its windows read back from the X server. What the tests share:
// starting and stopping the program, finding its windows, reading the
// board and the move list off the screen, and its settings file.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Output of a shell command.
std::string Shell(const std::string& command);
// An xdotool command; true when it succeeded.
bool Xdo(const std::string& args);
// The one wait of these tests: polls done() every `every` until it holds or
// the limit passes.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s,
             std::chrono::milliseconds every = 50ms);

// Visible windows whose name matches the pattern (xdotool's regex); with
// a pid, only that process's windows.
std::vector<unsigned long> VisibleWindows(const std::string& name_pattern, pid_t pid = 0);
// The window is not among them, nor a moment later (the window manager
// hides a window briefly while it frames it).
bool WindowGone(unsigned long window, const std::string& name_pattern = "^Velmora Go$");
// No window of that name shows, nor a moment later.
bool NoneVisible(const std::string& name_pattern);

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Brightness() const { return (r + g + b) / 3; }
  bool operator==(const Rgb&) const = default;
};

// The screen inside a window, read back.
struct Shot {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Shot&) const = default;
};
std::optional<Shot> Capture(unsigned long window);
// Captures until two in a row, 100 ms apart, are alike (a repaint done).
std::optional<Shot> CaptureSettled(unsigned long window, std::chrono::milliseconds limit = 5s);

// A message box rather than the engine's start-up notice (both carry the
// program's title): a row of its lower half is mostly one unbroken run of
// button edge, which no line of text makes.
bool ShowsButtonRow(const Shot& s);

// The grid of an empty-ish board, found from its black lines: the rows and
// columns that are dark across most of the board, in `lines` groups.
struct Grid {
  int lines = 9, left = 0, top = 0, cell = 0;
  int X(int column) const { return left + (column - 1) * cell; }
  int Y(int row) const { return top + (row - 1) * cell; }
};
std::optional<Grid> FindGrid(const Shot& s, int lines);
// The grid of a window once it has stopped changing.
std::optional<Grid> SteadyGrid(unsigned long window, int lines);

// Mean brightness of the disc around an intersection (a third of a cell).
int DiscBrightness(const Shot& s, const Grid& g, int x, int y);
// What the board shows at each point, row by row from the top: 'b', 'w' or
// '.', against the brightness of an empty point.
std::string ReadBoard(const Shot& s, const Grid& g, int empty);
// The index of (x, y) in ReadBoard's text.
inline size_t BoardIndex(const Grid& g, int x, int y) { return static_cast<size_t>((y - 1) * g.lines + (x - 1)); }

// The pictures of a toolbar strip, read from the bitmap file beside the
// program: 8 bits with a colour table, rows bottom-up.
struct Strip {
  int width = 0, height = 0;
  std::vector<uint8_t> index;
  std::vector<Rgb> colours;
  uint8_t At(int x, int y) const { return index[static_cast<size_t>(y) * width + x]; }
};
std::optional<Strip> ReadStrip(const fs::path& file);
// Where image n (32 x 30, or the size given) of the strip shows in the top
// part of the window, by its opaque pixels; nothing when no place matches
// well.
std::optional<std::pair<int, int>> FindToolImage(const Shot& shot, const Strip& strip, int n, int width = 32,
                                                 int height = 30);

// The move list's discs: in the left pane, a column where black and white
// discs alternate down the lines, 15 pixels apart. The centre of line 1's
// disc and how many discs follow one another from there.
struct Discs {
  int x = 0, y = 0, count = 0;
};
std::optional<Discs> FindDiscs(const Shot& s, int pane_width);

// The values of one section of a settings file (no escapes expected).
std::map<std::string, std::string> ReadSection(const fs::path& file, const std::string& section);

// Where a window's top left corner is on the screen.
std::optional<std::pair<int, int>> WindowPosition(unsigned long window);
// A splash picture (640 x 480, no title) among the visible windows.
bool SplashShown();

// What the window manager sends when its close button is pressed.
bool RequestClose(unsigned long window);
// What a maximise (the title bar's box, a pager, a key of the desktop) asks
// of the window manager.
bool RequestMaximise(unsigned long window);

// Every test gets an X server of its own (Xvfb, 1280 x 1024) with a window
// manager (openbox) running on it, as a desktop has: the program's windows
// are placed, framed and sized by the manager. Without Xvfb the display
// in DISPLAY is used, and openbox is started there unless a manager runs.
//
// The program started with a settings folder of its own; the test's
// Settings() are written to its game profile first (none when empty).
// Its standard error is kept: a test fails when the toolkit complained
// there ("Gtk-CRITICAL", "Gtk-WARNING") in any of its runs.
class EndToEnd : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual std::string Settings() const { return {}; }
  // The X server's screen.
  virtual std::string Screen() const { return "1280x1024x24"; }

  // Starts the program with these arguments (the one before has ended),
  // in the given folder (the test's own when empty).
  void Launch(const std::vector<std::string>& args = {}, const fs::path& folder = {});
  // Starts one more copy of the program beside the first, with the
  // settings folder `config` (made ready as the test's own is); its pid,
  // or -1. It is killed at the end of the test unless it ended before.
  pid_t LaunchAnother(const std::vector<std::string>& args, const fs::path& folder, const fs::path& config);
  // Ends that copy at once, as a crash would.
  void KillAnother(pid_t pid);
  // The settings folder made ready: the toolkit's settings for steady
  // pictures, and the game profile's Settings().
  void PrepareConfig(const fs::path& config) const;
  // Waits for the program to end by itself; its exit status, or nothing.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = 20s);
  // Quits as a user does: the window's close, "Do you really want to
  // quit?" answered by key; the exit status, or nothing.
  std::optional<int> Quit(unsigned long main);
  // Ends the program at once (a test that failed half way).
  void Kill();

  // For a failure message: whether the program still runs, and the
  // visible windows with their names and sizes.
  std::string Report();

  // The settings file of the game profile.
  fs::path SettingsFile() const { return home_ / "Quillon Software" / "Velmora1" / "Go.ini"; }

  // The main window (titled so and showing a board of `lines` lines; the
  // engine's notice and message boxes carry the same title) and its grid.
  // With a pid, that process's window; else any.
  std::optional<std::pair<unsigned long, Grid>> FindMainWindow(int lines = 9, std::chrono::milliseconds limit = 20s,
                                                               pid_t pid = 0);
  // The first visible window with exactly this name (0 after the limit).
  unsigned long FindWindow(const std::string& name, std::chrono::milliseconds limit = 10s, pid_t pid = 0);
  // A message box of the program (not `main`) that shows a button row,
  // waited for up to the limit; 0 when none came.
  unsigned long FindMessageBox(unsigned long main, std::chrono::milliseconds limit = 20s, pid_t pid = 0);
  // Answers the message box with the key (Return: its default button),
  // sent again should it be lost, until the box is gone.
  bool AnswerMessageBox(unsigned long box, const std::string& key = "Return");
  // Answers the message box a click raised with Return and then confirms
  // the New Game dialog it leads to with Return.
  bool AnswerBoxAndConfirmNewGame(unsigned long main);
  // The window focused, then the key.
  bool Key(unsigned long window, const std::string& key);
  // The key sent to a focused dialog, then waited on until its picture has
  // changed and settled; false when nothing changed.
  bool KeyChangesWindow(unsigned long window, const std::string& key);
  void ClickAt(unsigned long window, int x, int y);
  // Started without arguments: waits for the splash, closes it with a key
  // and answers the main window once it shows a board of `lines` lines (0
  // when either never came). `closed_after` is how long the splash stood.
  unsigned long CloseSplashWithAKey(int lines, std::optional<Grid>& grid, std::chrono::milliseconds& closed_after);
  // Started without arguments: the splash closed by a key well within its
  // time, then a board click's offer of a new game answered and the New
  // Game dialog confirmed. The main window, its grid and the brightness of
  // an empty point; nothing (with a test failure) when a step failed.
  struct Started {
    unsigned long main = 0;
    Grid g;
    int empty = 0;
  };
  std::optional<Started> StartPastTheSplash();
  // Clicks the point and waits until a stone of that colour shows there.
  bool PlayAt(unsigned long main, const Grid& g, int x, int y, bool black, int empty);

  // What the program wrote to its standard error, all runs of the test.
  fs::path ErrorLog() const { return home_ / "stderr.log"; }
  // The toolkit's complaints in it ("Gtk-CRITICAL", "Gtk-WARNING" lines).
  std::vector<std::string> ToolkitComplaints() const;

  fs::path home_;
  pid_t pid_ = -1;
  std::vector<pid_t> others_;  // copies started by LaunchAnother
  pid_t server_ = -1;          // our Xvfb
  pid_t window_manager_ = -1;  // our openbox
  // A connection to the X server held for the whole test: with no client
  // left the server resets, and a program starting then cannot connect.
  void* display_ = nullptr;

 private:
  // A server and a window manager of the test's own; false (with the
  // reason in skip) when neither can be had.
  bool StartDisplay(std::string& skip);
  void StopDisplay();
  pid_t Spawn(const std::vector<std::string>& args, const fs::path& folder, const fs::path& config) const;
};

// Whether a window manager runs on the display (it has announced itself
// on the root window).
bool WindowManagerRuns(void* display);

}  // namespace e2e
