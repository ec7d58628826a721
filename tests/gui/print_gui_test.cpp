// Printing the board: print (with the dialog) and direct print through the
// desktop's printing, to a PostScript file so no dialog or printer is
// needed; the page set-up's paper on the page; failures reported, cancels
// not; "-p FILE" at start-up; square cells on unequal printer resolutions.
#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/print.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/ZentarApp.h"
#include "app/ui/ZentarView.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "platform/wx/frame.h"
#include "platform/wx/print.h"
#include "res/resource.h"
#include "tests/app/fake_engine.h"
#include "tests/gui/game_values.h"
#include "tests/support/wait_until.h"
#include "tests/support/program_fixture.h"
#include "tests/support/rendered_page.h"

namespace {

platform::App& app() { return *platform::App::Get(); }

constexpr double kPointsPerMm = 72 / 25.4;

using test_support::Program;

// What a PostScript page of ours says of itself: the paper, the
// orientation and the number of pages; its drawing is read from it as
// ghostscript renders it (tests/support/rendered_page.h).
struct PostScriptPage {
  std::string paper, orientation, bytes;
  int pages = 0;
};

std::optional<PostScriptPage> ReadPostScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  PostScriptPage page;
  std::string line;
  while (std::getline(in, line)) {
    page.bytes += line + "\n";
    if (line.rfind("%%DocumentPaperSizes: ", 0) == 0) page.paper = line.substr(22);
    if (line.rfind("%%Orientation: ", 0) == 0) page.orientation = line.substr(15);
    if (line.rfind("%%Page: ", 0) == 0) ++page.pages;
  }
  if (page.bytes.rfind("%!PS-Adobe-3.0\n", 0) != 0) return std::nullopt;
  return page;
}

// The page's text less the line of the time it was made: two prints of the
// same board differ in nothing else.
std::string WithoutItsDate(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("%%CreationDate: ", 0) != 0) out += line + "\n";
  return out;
}

// The printed page's drawing area on A4 less the default margins, in dots
// of 300 per inch.
constexpr test_support::AreaPlacement kA4Area{9.75, 13, 300};

class PrintTest : public test_support::ProgramFixture {
 protected:
  void Start(const std::vector<std::string>& args = {}) {
    ASSERT_NO_FATAL_FAILURE(StartProgram(args));
    ASSERT_TRUE(test_support::WaitUntil([&] { return program->m_pBoardView->IsBoardShown(); }));
  }
  void ClickPoint(int x, int y) {
    const CBoardGraphics& g = program->m_pDoc->m_graphics;
    const PixelPoint o = g.PointToPixel(make_interface_point(x, y));
    program->m_pBoardView->OnLButtonDown({o.x + g.CellWidth() / 2, o.y + g.CellHeight() / 2});
  }
  void PrintToFileMode(const std::filesystem::path& file) {
    program->PrintData().SetPrintMode(wxPRINT_MODE_FILE);
    program->PrintData().SetFilename(file.string());
  }
};

// Direct print on the default A4 page: one page whose board lies within
// the margins, with the black stone where the page's layout put it and
// white paper at the left edge, as ghostscript shows it at 300 dots per
// inch (the resolution the page is laid out in).
TEST_F(PrintTest, DirectPrintWritesOnePageWithTheBoard) {
  platform::ScriptedPrompts prompts;
  Start();
  ClickPoint(3, 3);
  ASSERT_EQ(engine.record.size(), 1u);
  const auto file = config_ / "board.ps";
  PrintToFileMode(file);
  ASSERT_TRUE(app().Execute(CMD_FILE_PRINT_DIRECT));
  EXPECT_EQ(program->prompts, std::vector<bool>{false});
  EXPECT_TRUE(prompts.messages.empty());
  const std::optional<PostScriptPage> page = ReadPostScript(file);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->pages, 1);
  EXPECT_EQ(page->paper, "A4");
  const std::optional<test_support::RenderedPage> shown = test_support::RenderPage(file, 300);
  ASSERT_TRUE(shown);
  ASSERT_NEAR(shown->width, 2480, 2);
  // Printing may have let a paint restore the screen's layout: the board
  // laid out again on the area within the margins (A4 less 9.75 mm at the
  // sides and 13 mm at top and bottom) finds the stone.
  const int area_w = 2250, area_h = 3201;
  CBoardGraphics& g = program->m_pDoc->m_graphics;
  g.SetCellSize(std::min(area_w, area_h));
  g.PlaceBoard({0, 0, area_w, area_h});
  const PixelPoint stone = g.PointToPixel(make_interface_point(3, 3));
  const int cell = g.CellWidth();
  auto grey = [&](int x, int y) {
    return shown->Grey(int(kA4Area.X(*shown, x)), int(kA4Area.Y(*shown, y)));
  };
  EXPECT_LT(grey(stone.x + cell / 4, stone.y + cell / 2), 60);
  // Its number, white in the middle of the stone: rows of white between
  // a third and two thirds of the cell down, none in the top tenth.
  int white_rows = 0;
  for (int y = stone.y + cell / 3; y < stone.y + cell * 2 / 3; ++y)
    for (int x = stone.x + cell / 3; x < stone.x + cell * 2 / 3; ++x)
      if (grey(x, y) > 200) {
        ++white_rows;
        break;
      }
  EXPECT_GT(white_rows, cell / 10);
  EXPECT_LT(grey(stone.x + cell / 2, stone.y + cell / 10), 60);
  EXPECT_GT(shown->Grey(2, shown->height / 2), 200);
  // Nothing drawn in the margins: the board's frame lies within them.
  const PixelRect board = g.BoardRect();
  EXPECT_GE(kA4Area.X(*shown, board.left), 9.75 / 25.4 * 300);
  EXPECT_LE(kA4Area.X(*shown, board.right), (210 - 9.75) / 25.4 * 300);
  // Points that hold no stone are light in the middle of their cell.
  const PixelPoint empty = g.PointToPixel(make_interface_point(6, 6));
  EXPECT_GT(grey(empty.x + cell / 4, empty.y + cell / 4), 100);
}

// Print asks with the dialog, direct print does not; both are off during a
// hint; the printer's answers: a cancel says nothing, a failure says so.
TEST_F(PrintTest, PrintPromptsAndFailuresAreReportedButCancelsAreNot) {
  platform::ScriptedPrompts prompts;
  Start();
  const auto file = config_ / "asked.ps";
  PrintToFileMode(file);
  ASSERT_TRUE(app().Execute(CMD_FILE_PRINT));
  EXPECT_EQ(program->prompts, std::vector<bool>{true});
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(prompts.messages.empty());

  program->m_pDoc->m_nDocFlags |= DF_HINT;
  EXPECT_FALSE(app().Router().IsEnabled(CMD_FILE_PRINT));
  EXPECT_FALSE(app().Execute(CMD_FILE_PRINT));
  EXPECT_EQ(program->prompts.size(), 1u);
  program->m_pDoc->m_nDocFlags &= ~DF_HINT;

  program->answer = platform::PrintOutcome::Cancelled;
  ASSERT_TRUE(app().Execute(CMD_FILE_PRINT));
  EXPECT_TRUE(prompts.messages.empty());
  program->answer = platform::PrintOutcome::Failed;
  ASSERT_TRUE(app().Execute(CMD_FILE_PRINT_DIRECT));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "The board could not be printed.");

  // A file that cannot be written is a failure, though the printer itself
  // answers that it printed.
  program->answer.reset();
  PrintToFileMode(config_ / "no such folder" / "board.ps");
  ASSERT_TRUE(app().Execute(CMD_FILE_PRINT_DIRECT));
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[1].text, "The board could not be printed.");
  EXPECT_FALSE(std::filesystem::exists(config_ / "no such folder"));
}

// The page set-up's paper, orientation and margins make the printed page.
TEST_F(PrintTest, ThePageSetUpGivesThePrintedPaper) {
  platform::ScriptedPrompts prompts;
  Start();
  program->page_answer = [](wxPageSetupDialogData& d) {
    d.SetPaperSize(wxSize(148, 210));
    d.SetMarginTopLeft(wxPoint(10, 20));
    d.SetMarginBottomRight(wxPoint(10, 20));
    d.GetPrintData().SetOrientation(wxLANDSCAPE);
  };
  ASSERT_TRUE(app().Execute(CMD_FILE_PRINT_SETUP));
  const auto file = config_ / "a5.ps";
  PrintToFileMode(file);
  ASSERT_TRUE(app().Execute(CMD_FILE_PRINT_DIRECT));
  EXPECT_TRUE(prompts.messages.empty());
  const std::optional<PostScriptPage> page = ReadPostScript(file);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->paper, "A5");
  EXPECT_EQ(page->orientation, "Landscape");
  EXPECT_NE(page->bytes.find("%%DocumentMedia: A5 420 595 "), std::string::npos);
  // Ghostscript draws it turned on the upright A5 paper (420 x 595
  // points): the marks lie on the paper, within the margins turned with it.
  const std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox '" + file.string() + "' 2>&1";
  FILE* gs = popen(command.c_str(), "r");
  ASSERT_NE(gs, nullptr);
  std::string said;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, gs) != nullptr) said += buffer;
  ASSERT_EQ(pclose(gs), 0) << said;
  const size_t at = said.find("%%BoundingBox: ");
  ASSERT_NE(at, std::string::npos) << said;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::istringstream(said.substr(at + 15)) >> x0 >> y0 >> x1 >> y1;
  EXPECT_GE(x0, std::lround(20 * kPointsPerMm) - 1) << said;
  EXPECT_LE(x1, std::lround(128 * kPointsPerMm) + 1) << said;
  EXPECT_GE(y0, std::lround(10 * kPointsPerMm) - 1) << said;
  EXPECT_LE(y1, std::lround(200 * kPointsPerMm) + 1) << said;
  EXPECT_GT(y1 - y0, 300) << "the board across the long side: " << said;
}

// The shell's print route: "-p FILE" prints the board of the file given
// into FILE, with no dialog, and ends the program before its loop runs:
// no window shows, and a finished game is not offered for scoring.
TEST_F(PrintTest, TheCommandLinePrintsToAFileAndEnds) {
  platform::ScriptedPrompts prompts;
  const auto file = config_ / "started.ps";
  program = std::make_unique<Program>(engine);
  ASSERT_TRUE(program->InitInstance({"-p", file.string()}));
  EXPECT_EQ(program->prompts, std::vector<bool>{false});
  EXPECT_TRUE(app().QuitRequested());
  EXPECT_FALSE(program->MainFrame()->IsShown());
  EXPECT_EQ(app().RunLoop(), 0);
  EXPECT_TRUE(prompts.messages.empty());
  const std::optional<PostScriptPage> page = ReadPostScript(file);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->pages, 1);
  const std::optional<test_support::RenderedPage> shown = test_support::RenderPage(file, 72);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width, 595);
  // A4 drawn as lines and text: an empty board takes a few tens of
  // kilobytes (the fonts' most of them), where a picture of it at 300 dots
  // per inch would take 7 MB.
  EXPECT_LT(std::filesystem::file_size(file), 200'000u);
}

// The desktop's print of a loaded game (the board view on the screen,
// through the desktop's printing into a file) is the page the program
// writes from the command line where no display can be opened: the same
// bytes, text and all, but for the time each was made.
TEST_F(PrintTest, TheDesktopPrintsThePageOfACommandLinePrintWithoutADisplay) {
  platform::ScriptedPrompts prompts;
  const auto game = config_ / "game.sgf";
  std::ofstream(game) << "(;GM[1]FF[4]SZ[9]KM[6.5];B[cc];W[gg];B[cg];W[gc];B[ee];W[ge];B[eg])";
  program = std::make_unique<Program>(RealEngine());
  ASSERT_TRUE(program->InitInstance({game.string()}));
  ASSERT_TRUE(test_support::WaitUntil([&] { return program->m_pBoardView->IsBoardShown(); }));
  ASSERT_EQ(program->m_pDoc->m_game.GetMoveCount(), 7);
  const auto desktop = config_ / "desktop.ps", headless = config_ / "headless.ps";
  PrintToFileMode(desktop);
  ASSERT_TRUE(app().Execute(CMD_FILE_PRINT_DIRECT));
  EXPECT_TRUE(prompts.messages.empty());
  // A sanitizer build's leak check keeps its list of suppressions to itself.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + config_.string() +
                              "' LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\" '" +
                              PROGRAM_PATH + "' '" + game.string() + "' -p '" + headless.string() + "' 2>&1";
  FILE* run = popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string said;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, run) != nullptr) said += buffer;
  ASSERT_EQ(pclose(run), 0) << said;
  EXPECT_EQ(said, "");
  auto bytes = [](const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string shown = bytes(desktop);
  ASSERT_GT(shown.size(), 10'000u);
  EXPECT_TRUE(WithoutItsDate(shown) == WithoutItsDate(bytes(headless))) << "the pages differ";
}

// A print that cannot be written ends the program with 1, saying so on
// standard error only: the file and the system's reason.
TEST_F(PrintTest, ACommandLinePrintThatFailsEndsWithOne) {
  platform::ScriptedPrompts prompts;
  program = std::make_unique<Program>(engine);
  const std::string page = (config_ / "no such folder" / "board.ps").string();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(program->InitInstance({"-p", page}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), page + " could not be written.\nNo such file or directory.\n");
  EXPECT_TRUE(app().QuitRequested());
  EXPECT_EQ(app().RunLoop(), 1);
  EXPECT_TRUE(prompts.messages.empty());
}

// A counted game's page shows its score marks (the help page says so),
// in place of the move numbers: a black territory square on an empty point
// and a dead stone's square on its stone.
TEST_F(PrintTest, ACountedGamePrintsItsScoreMarks) {
  platform::ScriptedPrompts prompts;
  Start();
  ClickPoint(3, 3);
  ASSERT_EQ(engine.record.size(), 1u);
  CGameController& game = program->m_pDoc->m_game;
  engine.phase = PHASE_ENDED;
  game.Settings().m_nGameFlags = (game.Settings().m_nGameFlags & ~GF_MARKING) | GF_GAME_OVER;
  game.SetScoreMark((3 - 1) * 9 + (3 - 1), MARK_DEAD_BLACK);
  game.SetScoreMark((6 - 1) * 9 + (6 - 1), MARK_BLACK_TERRITORY);
  Canvas8 page(2250, 3200);
  program->m_pBoardView->PrintPage(page, 300, 300, "2026/12/19");
  const CBoardGraphics& g = program->m_pDoc->m_graphics;
  const int w = g.CellWidth(), h = g.CellHeight();
  ASSERT_GT(w, 40);
  auto grey = [&](int x, int y) {
    const PaletteEntry c = page.colours()[page.row(y)[x]];
    return (c.r + c.g + c.b) / 3;
  };
  // The row a quarter of the cell down from the top of the mark's square,
  // over the cell's left half short of the grid line: what it crosses.
  auto crossings = [&](int x, int y, bool dark) {
    const PixelPoint o = g.PointToPixel(make_interface_point(x, y));
    const int row = o.y + h / 4 - 2 + h / 8;
    int n = 0;
    for (int xx = o.x + w / 8; xx < o.x + w * 3 / 8; ++xx) n += dark ? grey(xx, row) < 100 : grey(xx, row) > 150;
    return n;
  };
  EXPECT_GT(crossings(6, 6, true), 0) << "the territory square's edge";
  EXPECT_GT(crossings(3, 3, false), 0) << "the dead stone's square's edge";
  // An unmarked empty point has no such edge.
  EXPECT_EQ(crossings(7, 7, true), 0);
  // The dead stone's square is filled light over the whole middle of the
  // stone, where its move number alone would light only a few pixels.
  const PixelPoint stone = g.PointToPixel(make_interface_point(3, 3));
  int light = 0, all = 0;
  for (int y = stone.y + h * 2 / 5; y < stone.y + h * 3 / 5; ++y)
    for (int x = stone.x + w * 2 / 5; x < stone.x + w * 3 / 5; ++x, ++all) light += grey(x, y) > 150;
  EXPECT_EQ(light, all);
}

// The page file is replaced whole, as every file the program writes: a
// reader that has the old page open keeps reading the old page.
TEST(PicturePrintout, ThePageReplacesTheOldFileWhole) {
  const auto file = std::filesystem::temp_directory_path() / ("velmora-replaced-" + std::to_string(::getpid()) + ".ps");
  {
    std::ofstream old(file, std::ios::binary);
    old << "the old page\n";
  }
  std::ifstream reader(file, std::ios::binary);
  ASSERT_TRUE(reader);
  platform::PicturePrintout printout("test", {20, 10, 20, 10}, [](platform::PageSurface& page, int, int) { page.Fill(0); },
                                     50);
  wxPrintData data;
  data.SetPaperId(wxPAPER_A4);
  EXPECT_TRUE(printout.WritePostScript(file.string(), data));
  std::string still;
  std::getline(reader, still);
  EXPECT_EQ(still, "the old page");
  std::ifstream now(file, std::ios::binary);
  std::string first;
  std::getline(now, first);
  EXPECT_EQ(first, "%!PS-Adobe-3.0");
  std::filesystem::remove(file);
}

// A printer of 360 by 180 dots per inch: the cells have twice the dots
// across that they have down, so they print square.
TEST_F(PrintTest, CellsStaySquareOnAPrinterOfUnwholeScreenMultiples) {
  platform::ScriptedPrompts prompts;
  Start();
  Canvas8 page(360 * 7, 180 * 7);
  program->m_pBoardView->PrintPage(page, 360, 180, "2026/12/19");
  const CBoardGraphics& g = program->m_pDoc->m_graphics;
  ASSERT_GT(g.CellHeight(), 10);
  EXPECT_NEAR(g.CellWidth(), 2 * g.CellHeight(), 1);
}

// The printout on its own: the painter is asked for the area within the
// margins in dots of the picture resolution, and what it draws fills that
// area on the paper and nothing beyond it.
TEST(PicturePrintout, DrawsThePictureWithinTheMarginsAtTheCappedResolution) {
  const auto file = std::filesystem::temp_directory_path() / ("velmora-printout-" + std::to_string(::getpid()) + ".ps");
  int dpi_x = 0, dpi_y = 0, width = 0, height = 0;
  platform::PicturePrintout printout("test", {20, 10, 20, 10}, [&](platform::PageSurface& page, int x, int y) {
    dpi_x = x;
    dpi_y = y;
    width = page.width();
    height = page.height();
    page.colours()[1] = {0, 0, 0};
    page.Fill(1);
  }, 150);
  wxPrintData data;
  data.SetPaperId(wxPAPER_A4);
  data.SetPrintMode(wxPRINT_MODE_FILE);
  data.SetFilename(file.string());
  wxPrintDialogData dialog(data);
  EXPECT_EQ(platform::PrintOut(nullptr, dialog, printout, false), platform::PrintOutcome::Printed);
  EXPECT_TRUE(printout.PagePrinted());
  EXPECT_EQ(dpi_x, 150);
  EXPECT_EQ(dpi_y, 150);
  EXPECT_NEAR(width, 170 / 25.4 * 150, 2);
  EXPECT_NEAR(height, 277 / 25.4 * 150, 2);
  const std::optional<test_support::RenderedPage> shown = test_support::RenderPage(file, 72);
  std::filesystem::remove(file);
  ASSERT_TRUE(shown);
  // Black from 20 mm to 190 mm across and from 10 mm to 287 mm down, a
  // point inside each edge; white a point outside.
  const int left = std::lround(20 * kPointsPerMm), right = std::lround(190 * kPointsPerMm);
  const int top = std::lround(10 * kPointsPerMm), bottom = std::lround(287 * kPointsPerMm);
  const int mid_x = (left + right) / 2, mid_y = (top + bottom) / 2;
  EXPECT_EQ(shown->Grey(mid_x, mid_y), 0);
  for (const auto& [x, y] : {std::pair{left + 1, mid_y}, {right - 2, mid_y}, {mid_x, top + 1}, {mid_x, bottom - 2}})
    EXPECT_EQ(shown->Grey(x, y), 0) << x << "," << y;
  for (const auto& [x, y] : {std::pair{left - 2, mid_y}, {right + 1, mid_y}, {mid_x, top - 2}, {mid_x, bottom + 1}})
    EXPECT_EQ(shown->Grey(x, y), 255) << x << "," << y;
}

}  // namespace
