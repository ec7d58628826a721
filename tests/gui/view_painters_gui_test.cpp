// The board view's painters that the program itself does not call, drawn
// into the view's canvases and read back; the keyboard cursor, Enter, the
// stone cursor, a change of display and the paused board's refusal.
#include <gtest/gtest.h>

#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <functional>
#include <string>

#include "app/ui/ZentarApp.h"
#include "app/ui/ZentarView.h"
#include "engine/position/Misc.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "res/resource.h"
#include "tests/app/fake_engine.h"
#include "tests/gui/game_values.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screen_capture.h"
#include "tests/support/virtual_clock.h"
#include "tests/support/wait_until.h"

namespace {

using test_support::Program;

int Brightness(PaletteEntry p) { return (p.r + p.g + p.b) / 3; }

class ViewPaintersTest : public test_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    view = program->m_pBoardView;
    view->Refresh(false);
    ASSERT_TRUE(test_support::WaitUntil([&] { return Composed() && g().BoardSize() == 9; }));
  }
  // A full paint has put the work canvas on the window.
  bool Composed() {
    return view->IsShownOnScreen() && view->IsBoardShown() && view->Picture().width() == view->WorkCanvas().Width() &&
           view->Picture().height() == view->WorkCanvas().Height();
  }
  CBoardGraphics& g() { return program->m_pDoc->m_graphics; }
  PixelPoint Origin(int x, int y) { return g().PointToPixel(make_interface_point(x, y)); }
  PixelPoint Centre(int x, int y) {
    const PixelPoint o = Origin(x, y);
    const int d = StoneSizeAt(g().StoneSizeIndex()).discDiameter;
    return {o.x + d / 2, o.y + d / 2};
  }
  Canvas8& work() { return view->WorkCanvas().Picture(); }
  Canvas8& shown() { return view->ShownCanvas().Picture(); }
  // Pixels of a and b that differ inside r.
  static int Differing(const Canvas8& a, const Canvas8& b, const PixelRect& r) {
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
  }
  PixelRect Cell(PixelPoint o) { return {o.x, o.y, o.x + g().CellWidth(), o.y + g().CellHeight()}; }

  CZentarView* view = nullptr;
};

TEST_F(ViewPaintersTest, LabelStripsSitAboveAndLeftOfTheBoardRowByRow) {
  view->DrawLabelStrips();
  const int group = BoardBitmapIndexForFrameWidth(view->FrameWidth());
  const CDibBitmap& top = view->LabelStrip(group * 2, 0);
  const CDibBitmap& side = view->LabelStrip(group * 2 + 1, 0);
  ASSERT_TRUE(top.IsLoaded());
  ASSERT_TRUE(side.IsLoaded());
  EXPECT_EQ(top.Height(), 17);
  EXPECT_EQ(side.Width(), 17);
  const PixelRect& board = g().BoardRect();
  const int32_t c = g().CellWidth();
  // Every opaque pixel of the top strip lands 3 pixels in from the board's
  // left and ends 3 pixels above it; the green never lands.
  int opaque = 0, misplaced = 0;
  const Canvas8& pic = work();
  for (int32_t y = 0; y < top.Height(); ++y)
    for (int32_t x = 0; x < top.Width() && board.left + 3 + x < pic.width(); ++x) {
      const uint8_t v = top.Picture().at(x, y);
      const int32_t px = board.left + 3 + x, py = board.top - 3 - top.Height() + y;
      if (py < 0) continue;
      if (v == TRANSPARENT_INDEX) {
        misplaced += pic.at(px, py) == TRANSPARENT_INDEX;
        continue;
      }
      ++opaque;
      misplaced += pic.at(px, py) != v;
    }
  EXPECT_GT(opaque, 0);
  EXPECT_EQ(misplaced, 0);
  // The side strip's slice for row r starts at that row's cell.
  for (int32_t row : {0, 4, 8}) {
    const int32_t y0 = row * side.Height() / 9, y1 = (row + 1) * side.Height() / 9;
    int bad = 0, seen = 0;
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = 0; x < side.Width(); ++x) {
        const uint8_t v = side.Picture().at(x, y);
        if (v == TRANSPARENT_INDEX) continue;
        const int32_t px = board.left - 3 - side.Width() + x, py = board.top + 3 + row * c + (y - y0);
        if (px < 0 || py >= pic.height()) continue;
        ++seen;
        bad += pic.at(px, py) != v;
      }
    EXPECT_GT(seen, 0) << "row " << row;
    EXPECT_EQ(bad, 0) << "row " << row;
  }
}

TEST_F(ViewPaintersTest, CellTextIsWhiteOnBlackAndDarkOtherwiseInsideItsCell) {
  for (int colour : {1, 2}) {
    SCOPED_TRACE(colour);
    view->Refresh(false);
    view->Update();
    Canvas8 before = work();
    view->DrawCellText(work(), make_interface_point(5, 5), "8", colour);
    const PixelRect cell = Cell(Origin(5, 5));
    // Moved one pixel left and up: nothing changes beyond that box.
    const PixelRect box{cell.left - 1, cell.top - 1, cell.right - 1, cell.bottom - 1};
    int inside = 0, outside = 0, light = 0, dark = 0;
    for (int32_t y = 0; y < work().height(); ++y)
      for (int32_t x = 0; x < work().width(); ++x) {
        if (work().at(x, y) == before.at(x, y)) continue;
        const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
        (in ? inside : outside)++;
        const int b = Brightness(work().colour_at(x, y));
        light += b > 200;
        dark += b < 60;
      }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    if (colour == 1) EXPECT_GT(light, dark);
    else EXPECT_GT(dark, light);
  }
}

TEST_F(ViewPaintersTest, SlideStoneRestoresTheOldCellAndShowsBothAtOnce) {
  const PixelPoint from = Origin(3, 3), to = Origin(6, 6);
  view->SlideStone(from, from, 1);  // the first step puts the stone down
  EXPECT_LT(Brightness(view->Picture().colour_at(Centre(3, 3).x, Centre(3, 3).y)), 80);
  view->SlideStone(from, to, 1);
  // Old cell back as the last full picture had it; the stone at the new
  // place, in the window's picture without waiting for a paint.
  EXPECT_EQ(Differing(work(), shown(), Cell(from)), 0);
  EXPECT_EQ(Differing(view->Picture(), shown(), Cell(from)), 0);
  EXPECT_LT(Brightness(view->Picture().colour_at(Centre(6, 6).x, Centre(6, 6).y)), 80);
  // A step smaller than a cell: the two cells overlap and both are shown.
  const PixelPoint near{to.x + 5, to.y + 3};
  view->SlideStone(to, near, 2);
  const PixelRect both{to.x, to.y, near.x + g().CellWidth(), near.y + g().CellHeight()};
  EXPECT_EQ(Differing(view->Picture(), work(), both), 0);
  EXPECT_GT(Brightness(view->Picture().colour_at(near.x + g().CellWidth() / 2, near.y + g().CellHeight() / 2)), 150);
}

TEST_F(ViewPaintersTest, AMoveNumberShowsAtOnceOnItsStone) {
  platform::ScriptedPrompts prompts;
  view->OnLButtonDown(Centre(4, 4));
  ASSERT_EQ(engine.record.size(), 1u);
  view->Refresh(false);
  view->Update();
  // Paint again without numbers, then show one number by hand.
  program->m_pDoc->m_nDocFlags |= DF_NUMBERS_NONE;
  view->Refresh(false);
  view->Update();
  program->m_pDoc->m_nDocFlags &= ~DF_NUMBERS_NONE;
  const Canvas8 before = view->Picture();
  view->ShowMoveNumberAtPoint(make_interface_point(4, 4), 7, 1);
  const PixelRect cell = Cell(Origin(4, 4));
  int lighter = 0;
  for (int32_t y = cell.top; y < cell.bottom; ++y)
    for (int32_t x = cell.left; x < cell.right; ++x)
      lighter += Brightness(view->Picture().colour_at(x, y)) > Brightness(before.colour_at(x, y)) + 60;
  EXPECT_GT(lighter, 0);
  EXPECT_EQ(Differing(view->Picture(), before, {0, 0, view->Picture().width(), cell.top}), 0);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ViewPaintersTest, TriangleMarkHasItsCornersInBlackAndWhiteInside) {
  Canvas8 page(40, 40);
  page.colours() = work().colours();
  const uint8_t grey = page.nearest_index(128, 128, 128);
  page.fill(grey);
  const PixelRect r{4, 2, 36, 38};
  view->DrawTriangleMark(page, r);
  const auto at = [&](int x, int y) { return Brightness(page.colour_at(x, y)); };
  // Corners ((l + r) / 2 - 1, top + 3), (left + 4, bottom - 8), (right - 7, bottom - 8).
  EXPECT_LT(at(19, 5), 40);
  EXPECT_LT(at(8, 30), 40);
  EXPECT_LT(at(29, 30), 40);
  EXPECT_GT(at(19, 22), 215);
  // Outside the triangle the page is untouched.
  EXPECT_EQ(page.at(5, 5), grey);
  EXPECT_EQ(page.at(19, 33), grey);
  EXPECT_EQ(page.at(33, 10), grey);
}

TEST_F(ViewPaintersTest, InvalidateAllRepaintsTheWholeView) {
  ASSERT_TRUE(Composed());
  Canvas8& pic = view->Picture();
  const uint8_t was = pic.at(2, 2);
  pic.set(2, 2, static_cast<uint8_t>(was ^ 0x55));
  pic.set(pic.width() - 3, pic.height() - 3, static_cast<uint8_t>(was ^ 0x55));
  view->InvalidateAll();
  EXPECT_TRUE(test_support::WaitUntil([&] { return view->Picture().at(2, 2) == was; }));
  EXPECT_EQ(view->Picture().at(pic.width() - 3, pic.height() - 3), view->WorkCanvas().Picture().at(pic.width() - 3, pic.height() - 3));
}

TEST_F(ViewPaintersTest, LogoOverlayIsFortyPixelsHighInTheBottomRightCorner) {
  const Canvas8 before = work();
  const PixelRect r{10, 10, 130, 110};
  view->DrawLogoOverlay(r);  // no logo picture: nothing drawn
  EXPECT_EQ(Differing(work(), before, {0, 0, work().width(), work().height()}), 0);
  ASSERT_EQ(view->Logo().LoadFromResource(IDB_BIG_BLACK), 1);  // a round picture, 59 x 59
  view->DrawLogoOverlay(r);
  const PixelRect logo{130 - 40, 110 - 40, 130, 110};
  EXPECT_LT(Brightness(work().colour_at(110, 90)), 80);
  EXPECT_GT(Differing(work(), before, logo), 40 * 40 / 2);
  // Nothing outside the 40 x 40 corner; the picture's green is left out.
  EXPECT_EQ(Differing(work(), before, {0, 0, work().width(), logo.top}), 0);
  EXPECT_EQ(Differing(work(), before, {0, logo.top, logo.left, work().height()}), 0);
  EXPECT_EQ(work().at(logo.left, logo.top), before.at(logo.left, logo.top));
}

TEST_F(ViewPaintersTest, APausedGameRefusesClicksWithThePauseMessage) {
  platform::ScriptedPrompts prompts;
  program->m_pDoc->m_game.Settings().m_nClockState = CLOCK_STOPPED;
  view->OnLButtonDown(Centre(3, 3));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Game is paused. Please resume the game.");
  EXPECT_TRUE(engine.record.empty());
}

// The view seeds the generator the engine's random choices draw from, so
// two runs of the program do not play alike.
// The program's store switches between the game's section and the
// product's; nothing calls the product's switch yet.
TEST_F(ViewPaintersTest, TheProgramsStoreSwitchesToTheProductsSectionAndBack) {
  EXPECT_EQ(platform::HostProfile().ProfileName(), "Velmora1\\Go");
  program->UseProductProfile();
  EXPECT_EQ(platform::HostProfile().ProfileName(), "Velmora1");
  program->UseGoProfile();
  EXPECT_EQ(platform::HostProfile().ProfileName(), "Velmora1\\Go");
}

// The font setters nothing calls answer 1 only for a change and keep the
// field; an angle turns both the escapement and the orientation.
TEST(AdjustableFont, QualityFaceAndAngleSettersAnswerWhetherTheyChanged) {
  CAdjustableFont font;
  EXPECT_EQ(font.SetQuality(5), 1);
  EXPECT_EQ(font.SetQuality(5), 0);
  EXPECT_EQ(font.m_lfQuality, 5);
  EXPECT_EQ(font.SetFaceName("DejaVu Sans"), 1);
  EXPECT_EQ(font.SetFaceName("DejaVu Sans"), 0);
  EXPECT_EQ(font.m_lfFaceName, "DejaVu Sans");
  EXPECT_EQ(font.SetAngle(900), 1);
  EXPECT_EQ(font.SetAngle(900), 0);
  EXPECT_EQ(font.m_lfEscapement, 900);
  EXPECT_EQ(font.m_lfOrientation, 900);
  font.m_lfOrientation = 0;
  EXPECT_EQ(font.SetAngle(900), 1) << "the orientation alone differed";
  EXPECT_EQ(font.m_lfOrientation, 900);
}

TEST(ViewStart, TheViewSeedsTheEnginesRandomGenerator) {
  engine_srand(1);
  const int32_t after_seed_one = engine_rand();
  engine_srand(1);
  const auto config = std::filesystem::temp_directory_path() / ("velmora-seed-" + std::to_string(::getpid()));
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  FakeEngine engine;
  {
    Program program(engine);
    ASSERT_TRUE(program.InitInstance({}));
    EXPECT_NE(engine_rand(), after_seed_one);
  }
  std::filesystem::remove_all(config);
}

// The pointer is the keyboard cursor: arrows move it by whole cells (the
// repeat count times), onto intersections, never off the board; Enter plays
// where it is; while the engine thinks the keys do nothing.
TEST_F(ViewPaintersTest, ArrowKeysWalkThePointerAndEnterPlaysThere) {
  platform::ScriptedPrompts prompts;
  const auto at = [&](int x, int y) {
    const PixelPoint o = Origin(x, y);
    return view->ClientToScreen(wxPoint(o.x + g().CellWidth() / 2, o.y + g().CellWidth() / 2));
  };
  const auto pointer_at = [&](int x, int y) {
    return test_support::WaitUntil([&] { return wxGetMousePosition() == at(x, y); });
  };
  view->WarpPointer(Centre(3, 3).x, Centre(3, 3).y);
  ASSERT_TRUE(test_support::WaitUntil([&] { return wxGetMousePosition() == view->ClientToScreen(wxPoint(Centre(3, 3).x, Centre(3, 3).y)); }));
  view->OnKeyDown(WXK_RIGHT, 3);
  EXPECT_TRUE(pointer_at(6, 3)) << "three cells to the right";
  view->OnKeyDown(WXK_RIGHT, 10);
  EXPECT_TRUE(pointer_at(9, 3)) << "stops on the last column";
  view->OnKeyDown(WXK_DOWN, 2);
  EXPECT_TRUE(pointer_at(9, 5));
  view->OnKeyDown(WXK_UP, 9);
  EXPECT_TRUE(pointer_at(9, 1));
  view->OnKeyDown(WXK_LEFT, 1);
  EXPECT_TRUE(pointer_at(8, 1));
  engine.status = STATUS_THINKING;
  view->OnKeyDown(WXK_LEFT, 4);
  view->OnEnterKey();
  platform::App::Get()->PumpWaiting();
  EXPECT_TRUE(pointer_at(8, 1));
  EXPECT_TRUE(engine.record.empty());
  engine.status = STATUS_GAME;
  // Enter: a click where the pointer is, once the key's handling is over.
  view->OnEnterKey();
  ASSERT_TRUE(test_support::WaitUntil([&] { return engine.record.size() == 1; }));
  EXPECT_EQ(engine.record[0].point, make_interface_point(8, 1));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ViewPaintersTest, TheCursorIsTheStoneOfTheSideToMoveAndWaitsWhileTheEngineThinks) {
  platform::ScriptedPrompts prompts;
  ASSERT_TRUE(view->StoneCursor(1).IsOk());
  ASSERT_TRUE(view->StoneCursor(2).IsOk());
  EXPECT_TRUE(view->OnSetCursor());
  EXPECT_TRUE(view->GetCursor().IsSameAs(view->StoneCursor(1)));
  view->OnLButtonDown(Centre(5, 5));
  ASSERT_EQ(engine.record.size(), 1u);
  view->OnSetCursor();
  EXPECT_TRUE(view->GetCursor().IsSameAs(view->StoneCursor(2)));
  engine.status = STATUS_THINKING;
  view->OnSetCursor();
  EXPECT_TRUE(view->GetCursor().IsOk());
  EXPECT_FALSE(view->GetCursor().IsSameAs(view->StoneCursor(1)));
  EXPECT_FALSE(view->GetCursor().IsSameAs(view->StoneCursor(2)));
  engine.status = STATUS_GAME;
}

// After a change of display the main window moves to the top-left corner;
// one wider than the new screen is made as wide as the screen.
TEST_F(ViewPaintersTest, ADisplayChangeMovesTheWindowAndFitsItToTheScreen) {
  const struct {
    wxSize window;
    int screen_w, screen_h, work_h;
    wxSize fitted;
  } cases[] = {
      {{1024, 768}, 800, 600, 570, {800, 570}},   // the work area is the larger
      {{1024, 768}, 800, 600, 520, {800, 550}},   // the screen less 50 is
      {{640, 480}, 800, 600, 570, {640, 480}},    // narrower: unchanged
      {{800, 900}, 800, 600, 570, {800, 900}},    // as wide: unchanged
  };
  for (const auto& c : cases)
    EXPECT_EQ(CZentarView::FitToScreen(c.window, c.screen_w, c.screen_h, c.work_h), c.fitted)
        << c.window.GetWidth() << " on " << c.screen_w;
  wxWindow* top = wxGetTopLevelParent(view);
  top->SetSize(100, 60, 700, 500);
  ASSERT_TRUE(test_support::WaitUntil([&] { return top->GetPosition() == wxPoint(100, 60); }));
  view->OnDisplayChange();
  EXPECT_TRUE(test_support::WaitUntil([&] { return top->GetPosition() == wxPoint(0, 0); }));
  EXPECT_EQ(top->GetSize(), wxSize(700, 500));
}

// The checks of a board click, in their order: each case sets up what it
// names and says what the click does (its one message, or none) and
// whether a stone is played or a set-up stone placed.
TEST_F(ViewPaintersTest, TheClickChecksComeInTheirOrder) {
  const std::string offer(res::String(132)), paused(res::String(IDS_GAME_PAUSED)), full(res::String(274));
  CZentarDoc& doc = *program->m_pDoc;
  CGameController& g = doc.m_game;
  const int32_t flags0 = g.Settings().m_nGameFlags, docflags0 = doc.m_nDocFlags;
  enum Effect { kNothing, kMove, kSetupStone, kMarkCycled };
  const struct {
    const char* name;
    std::function<void()> arrange;
    std::string message;
    Effect effect;
  } cases[] = {
      {"a plain click plays", [] {}, "", kMove},
      {"during a hint nothing, not even the pause message",
       [&] { doc.m_nDocFlags |= DF_HINT; g.Settings().m_nClockState = CLOCK_STOPPED; }, "", kNothing},
      {"ended by two passes: a new game is offered", [&] { engine.phase = PHASE_ENDED; }, offer, kNothing},
      {"resigned, even while paused: the offer", [&] { g.Settings().m_nGameFlags |= GF_RESIGNED; g.Settings().m_nClockState = CLOCK_STOPPED; },
       offer, kNothing},
      {"stopped game: the offer", [&] { g.Settings().m_nGameFlags |= GF_STOPPED; }, offer, kNothing},
      {"game over: the offer", [&] { g.Settings().m_nGameFlags |= GF_GAME_OVER; }, offer, kNothing},
      {"paused, with the board full: the pause message first",
       [&] { g.Settings().m_nClockState = CLOCK_STOPPED; engine.PlayRecordMoves(398); }, paused, kNothing},
      {"398 moves played: no more stones", [&] { engine.PlayRecordMoves(398); }, full, kNothing},
      {"the computer's turn: ignored silently", [&] { g.Settings().m_nPlayerType[0] = 1; }, "", kNothing},
      {"the computer's turn in set-up mode: a set-up stone",
       [&] { g.Settings().m_nPlayerType[0] = 1; g.Settings().m_nGameFlags |= GF_SETUP_MODE | GF_TOOL_BLACK; }, "", kSetupStone},
      {"paused while marking: the mark cycles",
       [&] { engine.phase = PHASE_ENDED; g.Settings().m_nGameFlags |= GF_MARKING; g.Settings().m_nClockState = CLOCK_STOPPED; }, "",
       kMarkCycled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScriptedPrompts prompts;
    engine.record.clear();
    engine.position = 0;
    engine.phase = PHASE_PLAYING;
    engine.calls.clear();
    g.Settings().m_nGameFlags = flags0;
    g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 0;
    g.Settings().m_nClockState = CLOCK_RUNNING;
    doc.m_nDocFlags = docflags0;
    g.CopyBoard();
    c.arrange();
    const size_t moves = engine.record.size();
    const uint8_t mark = g.Marks()[(5 - 1) * 9 + (5 - 1)];
    prompts.QueueAnswer(platform::Answer::No);  // the offer, when made
    view->OnLButtonDown(Centre(5, 5));
    if (c.message.empty()) {
      EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front().text;
    } else {
      ASSERT_EQ(prompts.messages.size(), 1u);
      EXPECT_EQ(prompts.messages[0].text, c.message);
    }
    EXPECT_EQ(engine.record.size(), moves + (c.effect == kMove ? 1 : 0));
    EXPECT_EQ(engine.SetStonePoints().size(), c.effect == kSetupStone ? 1u : 0u);
    EXPECT_EQ(g.Marks()[(5 - 1) * 9 + (5 - 1)] != mark, c.effect == kMarkCycled);
  }
  g.Settings().m_nGameFlags = flags0;
  doc.m_nDocFlags = docflags0;
  g.Settings().m_nClockState = CLOCK_RUNNING;
}

// The hint's blink reaches the screen: the stone is seen there while it is
// on and gone while it is off, three times; a full repaint while it is on
// keeps it on, and does not keep it for the off half.
TEST_F(ViewPaintersTest, TheHintBlinkIsSeenOnTheScreen) {
  platform::ScriptedPrompts prompts;
  view->Refresh(false);
  view->Update();
  ASSERT_TRUE(test_support::WaitUntil([&] {
    const wxImage shot = test_support::CaptureWindow(view);
    return shot.IsOk() && shot.GetWidth() >= view->Picture().width();
  }));
  const PixelRect cell = Cell(Origin(6, 4));
  const PixelPoint c{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  std::vector<int> seen;
  view->m_onBlinkStep = [&](bool on) {
    if (on && seen.empty()) {
      view->Refresh(false);
      view->Update();
    }
    const wxImage shot = test_support::CaptureWindow(view);
    seen.push_back(shot.IsOk() ? (shot.GetRed(c.x, c.y) + shot.GetGreen(c.x, c.y) + shot.GetBlue(c.x, c.y)) / 3 : -1);
  };
  const engine_move_record hint{0, make_stone_value(1), NO_POINT_WORD, make_interface_point(6, 4)};
  // Each half lasts 500 ms of the clock, which here passes at once.
  test_support::VirtualClock time;
  view->ShowHint(hint, 3);
  view->m_onBlinkStep = nullptr;
  EXPECT_EQ(time.NowMs(), 6u * 500);
  ASSERT_EQ(seen.size(), 6u);
  for (size_t i = 0; i < seen.size(); ++i) {
    if (i % 2 == 0) EXPECT_LT(seen[i], 80) << "blink " << i / 2 << " not shown";
    else EXPECT_GT(seen[i], 80) << "blink " << i / 2 << " not taken away";
  }
}

}  // namespace
