// The print from the command line in a process with no toolkit at all (this
// program links none): the game read through the real engine, the page
// written, the game on the recent-file list; a game that does not read and
// a page that cannot be written end with 1 and write nothing. What the page
// shows is read from it as a viewer shows it, rendered by ghostscript at
// the usual screen resolutions: the stones, the grid between them and the
// move numbers on them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/core/BoardGraphics.h"
#include "app/paint/CommandLinePrint.h"
#include "platform/core/profile.h"
#include "platform/core/recent_files.h"
#include "tests/support/rendered_page.h"

namespace {

namespace fs = std::filesystem;
using test_support::RenderedPage;

class CommandLinePrint : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velmora-print-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    started_in_ = fs::current_path();
  }
  void TearDown() override {
    // The print enters the program's folder; the next test starts where
    // this one did.
    fs::current_path(started_in_);
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path dir_, started_in_;
};

TEST_F(CommandLinePrint, PrintsWithoutAToolkitAndEndsWithItsStatus) {
  EXPECT_FALSE(IsPrintCommandLine({"game.sgf"}));
  EXPECT_FALSE(IsPrintCommandLine({"game.sgf", "-p"}));
  EXPECT_TRUE(IsPrintCommandLine({"game.sgf", "-p", "out.ps"}));
  EXPECT_TRUE(IsPrintCommandLine({"-p", "out.ps", "game.sgf"}));
  // A "-p" with no file after it prints to the printer.
  EXPECT_TRUE(IsPrinterCommandLine({"game.sgf", "-p"}));
  EXPECT_TRUE(IsPrinterCommandLine({"-p"}));
  EXPECT_FALSE(IsPrinterCommandLine({"game.sgf"}));
  EXPECT_FALSE(IsPrinterCommandLine({"-p", "out.ps"}));

  const fs::path game = dir_ / "game.sgf", broken = dir_ / "broken.sgf";
  std::ofstream(game) << "(;GM[1]FF[4]SZ[9]KM[6.5];B[cc];W[gg];B[cg];W[gc];B[];W[])";
  std::ofstream(broken) << "(;GM[1]FF[4]SZ[9];B[cc];W[g";
  const struct {
    std::vector<std::string> args;
    int status;
    bool page;
  } cases[] = {
      {{game.string(), "-p", (dir_ / "game.ps").string()}, 0, true},
      {{"-p", (dir_ / "empty.ps").string()}, 0, true},
      {{broken.string(), "-p", (dir_ / "broken.ps").string()}, 1, false},
      {{game.string(), "-p", (dir_ / "no such folder" / "game.ps").string()}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(PrintFromCommandLine(c.args), c.status);
    const std::string page = Bytes(c.args.back());
    EXPECT_EQ(!page.empty(), c.page);
    if (!c.page) continue;
    EXPECT_EQ(page.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_NE(page.find("%%DocumentPaperSizes: A4\n"), std::string::npos);
    const std::optional<RenderedPage> shown = test_support::RenderPage(c.args.back(), 72);
    ASSERT_TRUE(shown.has_value()) << "ghostscript does not render " << c.args.back();
    EXPECT_EQ(shown->width, 595);
    EXPECT_EQ(shown->height, 842);
  }
  // The game printed is the first recent file, as a file opened.
  platform::RecentFileList recent(4);
  recent.Load(platform::ProfileStore("Quillon Software", "Velmora1\\Go"));
  ASSERT_FALSE(recent.Entries().empty());
  EXPECT_EQ(recent.Entries().front(), game.string());
}

// The board of a 9x9 page on the rendered page: the printed page lays the
// board out on A4 less its margins (9.75 mm at the sides, 13 mm at top and
// bottom) in dots of 300 per inch, as the board view lays out a picture.
class PrintedBoard {
 public:
  explicit PrintedBoard(const RenderedPage& page) : page_(page) {
    CBoardGraphics::SetBoardSizeSource([]() -> int32_t { return 9; });
    graphics_.SetCellSize(std::min(kAreaWidth, kAreaHeight));
    graphics_.PlaceBoard({0, 0, kAreaWidth, kAreaHeight});
    CBoardGraphics::SetBoardSizeSource(nullptr);
  }
  // The middle of point (x, y)'s cell, in pixels of the rendered page.
  double X(int x) const { return kPlace.X(page_, graphics_.PointToPixel(make_interface_point(x, 1)).x + Half()); }
  double Y(int y) const { return kPlace.Y(page_, graphics_.PointToPixel(make_interface_point(1, y)).y + Half()); }
  // A cell's side in pixels of the rendered page.
  double Cell() const { return graphics_.CellWidth() * page_.dpi / 300.0; }
  int Grey(double x, double y) const { return page_.Grey(int(std::floor(x)), int(std::floor(y))); }

  // Pixels a quarter of a cell out from the middle along both diagonals:
  // on a stone, inside its disc away from its number; on an empty point,
  // the bare board between the grid lines.
  std::vector<int> AroundMiddle(int x, int y) const {
    std::vector<int> out;
    for (const double dx : {-0.25, 0.25})
      for (const double dy : {-0.25, 0.25}) out.push_back(Grey(X(x) + dx * Cell(), Y(y) + dy * Cell()));
    return out;
  }

  // Whether a dark pixel lies within a pixel of (x, y).
  bool DarkNear(double x, double y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Grey(x + dx, y + dy) >= 0 && Grey(x + dx, y + dy) < 140) return true;
    return false;
  }

  // The middle of a move number's ink on the stone at (x, y): the pixels
  // within a third of a cell of the stone's middle that differ from the
  // stone (light on black, dark on white). False when there is no ink.
  bool InkMiddle(int x, int y, bool black, double& ink_x, double& ink_y, int& pixels) const {
    const double r = Cell() / 3;
    double sx = 0, sy = 0;
    pixels = 0;
    for (int py = int(Y(y) - r); py <= int(Y(y) + r); ++py)
      for (int px = int(X(x) - r); px <= int(X(x) + r); ++px) {
        const double cx = px + 0.5 - X(x), cy = py + 0.5 - Y(y);
        if (cx * cx + cy * cy > r * r) continue;
        const int g = page_.Grey(px, py);
        if (black ? g < 128 : g >= 128) continue;
        sx += cx;
        sy += cy;
        ++pixels;
      }
    if (pixels == 0) return false;
    ink_x = sx / pixels;
    ink_y = sy / pixels;
    return true;
  }

 private:
  static constexpr int32_t kAreaWidth = 2250, kAreaHeight = 3201;  // 190.5 by 271 mm
  static constexpr test_support::AreaPlacement kPlace{9.75, 13, 300};
  double Half() const { return graphics_.CellWidth() / 2.0; }
  const RenderedPage& page_;
  CBoardGraphics graphics_;
};

// A game of seven moves printed with its move numbers, as a viewer shows
// the page at 72 and 150 dots per inch: each stone its colour round its
// middle, the empty points bare; every grid line between two points dark
// (a line one dot of 300 per inch wide, as a picture of the page drew it,
// vanishes below about 300); each stone's number in ink at the middle of
// its stone, not above it.
TEST_F(CommandLinePrint, ThePageShowsTheStonesTheGridAndTheNumbersAtTheirPoints) {
  const fs::path game = dir_ / "seven.sgf", file = dir_ / "seven.ps";
  std::ofstream(game) << "(;GM[1]FF[4]SZ[9]KM[6.5];B[cc];W[gg];B[cg];W[gc];B[ee];W[ge];B[eg])";
  ASSERT_EQ(PrintFromCommandLine({game.string(), "-p", file.string()}), 0);
  // Point (x, y) from the left and the top, as the game file names them.
  const struct {
    int x, y;
    bool black;
  } stones[] = {{3, 3, true}, {7, 7, false}, {3, 7, true}, {7, 3, false},
                {5, 5, true}, {7, 5, false}, {5, 7, true}};
  for (const int dpi : {72, 150}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const std::optional<RenderedPage> page = test_support::RenderPage(file, dpi);
    ASSERT_TRUE(page.has_value()) << "ghostscript does not render " << file;
    const PrintedBoard board(*page);
    ASSERT_GT(board.Cell(), 20);
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x) {
        SCOPED_TRACE("point " + std::to_string(x) + "," + std::to_string(y));
        int colour = 0;  // 1 black, 2 white
        for (const auto& s : stones)
          if (s.x == x && s.y == y) colour = s.black ? 1 : 2;
        for (const int grey : board.AroundMiddle(x, y)) {
          if (colour == 1) EXPECT_LT(grey, 80) << "a black stone";
          else EXPECT_GT(grey, 200) << (colour == 2 ? "a white stone" : "bare board");
        }
      }
    // The lines, half-way between points (off the stones' middles), across
    // and down the board.
    for (int i = 1; i <= 9; ++i) {
      SCOPED_TRACE("line " + std::to_string(i));
      for (int j = 1; j < 9; ++j) {
        const double between_x = (board.X(j) + board.X(j + 1)) / 2, between_y = (board.Y(j) + board.Y(j + 1)) / 2;
        // Only where no stone covers the line.
        bool covered_down = false, covered_across = false;
        for (const auto& s : stones) {
          covered_down |= s.x == i && (s.y == j || s.y == j + 1);
          covered_across |= s.y == i && (s.x == j || s.x == j + 1);
        }
        if (!covered_down) {
          EXPECT_TRUE(board.DarkNear(board.X(i), between_y)) << "the line down at " << j;
        }
        if (!covered_across) {
          EXPECT_TRUE(board.DarkNear(between_x, board.Y(i))) << "the line across at " << j;
        }
        // And none in the middle of a cell.
        EXPECT_GT(board.Grey(between_x, between_y), 200);
      }
    }
    for (const auto& s : stones) {
      SCOPED_TRACE("stone " + std::to_string(s.x) + "," + std::to_string(s.y));
      double ink_x = 0, ink_y = 0;
      int pixels = 0;
      ASSERT_TRUE(board.InkMiddle(s.x, s.y, s.black, ink_x, ink_y, pixels)) << "no number on the stone";
      EXPECT_GT(pixels, board.Cell() * board.Cell() / 100) << "too little ink for a number";
      EXPECT_LT(std::abs(ink_x), 0.07 * board.Cell()) << "across";
      EXPECT_LT(std::abs(ink_y), 0.07 * board.Cell()) << "down";
    }
  }
}

// A page that cannot be written says which file and why, as a save that
// fails does ("FILE could not be written." and the reason), naming the file
// as the command line gave it; no page is left, an old one is kept.
TEST_F(CommandLinePrint, APageNotWrittenNamesItsFileAndTheReason) {
  const fs::path game = dir_ / "game.sgf", kept = dir_ / "kept.ps";
  std::ofstream(game) << "(;GM[1]FF[4]SZ[9]KM[6.5];B[cc];W[gg])";
  std::ofstream(kept) << "old page";
  ::chmod(kept.c_str(), 0444);
  fs::create_directories(dir_ / "folder.ps");
  const struct {
    std::string page, said;
  } cases[] = {
      {(dir_ / "no such folder" / "out.ps").string(),
       (dir_ / "no such folder" / "out.ps").string() + " could not be written.\nNo such file or directory.\n"},
      {(dir_ / "folder.ps").string(), (dir_ / "folder.ps").string() + " could not be written.\nIs a directory.\n"},
      {kept.string(), kept.string() + " could not be written.\nThe file is read-only.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PrintFromCommandLine({game.string(), "-p", c.page}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
  }
  EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.ps"));
  EXPECT_EQ(Bytes(kept), "old page");
  // A name relative to the folder the print started in is said as given.
  fs::current_path(dir_);
  testing::internal::CaptureStderr();
  EXPECT_EQ(PrintFromCommandLine({"game.sgf", "-p", "missing/out.ps"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "missing/out.ps could not be written.\nNo such file or directory.\n");
}

}  // namespace
