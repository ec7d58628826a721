/*
 * Draws the board into an 8-bit picture and turns mouse and keyboard input into board clicks and
 * commands. OnDraw composes the whole window in m_canvas and copies it to Picture(), which the
 * window shows; ShowMove and ShowHint change single cells and pass them on through Blit.
 * m_shownCanvas keeps the composed picture without a blinking stone, so that a cell can be
 * restored from it. The layout lives in the document's CBoardGraphics, and a cell width below 2
 * means that no board is shown. m_prevBoard remembers the stones last handled, which lets ShowMove
 * find the points that changed.
 */
#include "app/ui/ZentarView.h"

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <ctime>

#include "engine/position/Misc.h"
#include "platform/core/draw8.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "platform/wx/cursor.h"
#include "res/resource.h"

namespace {

// Thickness of a label strip: the room kept for the coordinates.
constexpr int32_t kLabelStrip = 17;
// First colour entry and count the backdrop tile brings into the canvas.
constexpr int kBackdropFirstColour = 160;
// Together with the first entry this gives the backdrop the entries 160 to 191 of the canvas
// table.
constexpr int kBackdropColours = 32;
// The hint blink: on and off times.
constexpr int kBlinkMs = 500;

// The product is taken in 64 bits so that it cannot overflow, and the quotient is cut toward zero:
// 10 * 96 / 72 gives 13. A zero divisor gives -1.
int MulDiv(int a, int b, int c) { return c == 0 ? -1 : static_cast<int>((static_cast<int64_t>(a) * b) / c); }

// The same rectangle is used on both sides, so the two pictures must share one layout. An empty
// picture on either side makes this a no-op.
void CopyPart(Canvas8& to, const Canvas8& from, const PixelRect& part) {
  if (from.empty() || to.empty()) return;
  stretch_copy(to, from, part, part);
}

}  // namespace

// ---- the view ----

CZentarView::CZentarView(wxWindow* parent, CZentarDoc& doc) : platform::CanvasWindow(parent), m_doc(doc) {
  // m_prevBoard must hold a real position before the first ShowMove compares against it.
  SyncShownBoard();
  // A small starting size gives both canvases a picture until OnDraw fits them to the window.
  m_canvas.Resize(100, 100);
  m_shownCanvas.Resize(100, 100);
  CDibBitmap colours;
  try {
    colours.LoadFromResource(IDB_COLOUR_TABLE);
    SetCanvasColours(colours);
  } catch (const ResourceError&) {
    // The board bitmap's table replaces it at start-up anyway.
  }
  // Only the strip painter reads the label strips; a missing one stays
  // unloaded and that painter leaves it out.
  for (int group = 0; group < 6; ++group)
    for (int size = 0; size < 3; ++size) {
      // A group is a size class and a side: group 3 reads [1][1], the side strip of class 1, as
      // DrawLabelStrips looks it up. The try sits inside the loops so that one missing strip does
      // not stop the rest.
      try {
        m_labelStrips[group][size].LoadFromResource(kLabelStripBitmaps[group / 2][group % 2][size]);
      } catch (const ResourceError&) {
      }
    }
  LoadCursors();
  // The engine's random choices (opening variety, move factors) share this
  // generator: seeded from the processor clock, they differ from run to run.
  engine_srand(static_cast<uint32_t>(std::clock()));
  // The base window calls this with its size whenever the picture has to be composed anew.
  SetComposeHook([this](int w, int h) { OnDraw(w, h); });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { OnLButtonDown({e.GetX(), e.GetY()}); });
  // The second press of a double click is one more click.
  Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { OnLButtonDown({e.GetX(), e.GetY()}); });
  // Only the keys OnKeyDown handles are taken; the others are skipped so that they reach the rest
  // of the program. Each event counts as one step.
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    if (key == WXK_PAGEUP || key == WXK_PAGEDOWN || key == WXK_HOME || key == WXK_END || key == WXK_LEFT ||
        key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
      OnKeyDown(key, 1);
    else
      e.Skip();
  });
  Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& e) {
    OnSetCursor();
    e.Skip();
  });
  Bind(wxEVT_DISPLAY_CHANGED, [this](wxDisplayChangedEvent& e) {
    OnDisplayChange();
    e.Skip();
  });
  OnCommand(CMD_ENTER_KEY, [this] { OnEnterKey(); });
  OnCommand(CMD_FILE_PRINT_PREVIEW, [] {
    platform::ShowMessage(res::String(IDS_COMMAND_FAILED), platform::MessageButtons::Ok,
                          platform::MessageIcon::Warning);
  });
  // Registered last, so that no update from the document reaches a view still being set up. The
  // destructor takes it back, or the document would keep a dangling pointer.
  m_doc.AddView(this);
}

CZentarView::~CZentarView() { m_doc.RemoveView(this); }

void CZentarView::OnUpdate(platform::DocumentView*, intptr_t hint) {
  const GameChange* change = GameChangeOfHint(hint);
  // A hint without a game change asks for a full repaint.
  if (change == nullptr) {
    Refresh(false);
    return;
  }
  switch (change->kind) {
    // The previous move may be null, which ShowMove allows; the move itself must be set.
    case GameChange::MOVE_SHOWN: ShowMove(*change->move, change->previous, change->mode); break;
    case GameChange::POINT_CHANGED: InvalidatePoint(*change->move); break;
    default: break;  // the move list's
  }
}

// Measures the whole top-level window and not this pane, since the frame's width selects the board
// bitmap. The const_cast is there because wxGetTopLevelParent takes a non-const pointer.
int32_t CZentarView::FrameWidth() const {
  const wxWindow* top = wxGetTopLevelParent(const_cast<CZentarView*>(this));
  return top ? top->GetSize().GetWidth() : GetSize().GetWidth();
}

// Both canvases get the same table, because pixels are copied between them as colour indices.
int CZentarView::SetCanvasColours(const CDibBitmap& bitmap) {
  m_canvas.CopyColourTable(bitmap);
  m_shownCanvas.CopyColourTable(bitmap);
  return 1;
}

uint8_t CZentarView::Colour(uint32_t word) const { return NearestColour(m_canvas.Colours(), word); }

// The pixel is the cell's top left corner: with cells of 30 by 30 dots, (100, 40) gives 100 to 130
// across and 40 to 70 down.
PixelRect CZentarView::CellAt(PixelPoint pixel) const {
  const CBoardGraphics& g = m_doc.m_graphics;
  return {pixel.x, pixel.y, pixel.x + g.CellWidth(), pixel.y + g.CellHeight()};
}

// After a resize the shown picture keeps its old size until the next full paint. The part's
// coordinates do not fit it then, so nothing is copied; OnDraw will replace the whole picture.
void CZentarView::Blit(const PixelRect& part) {
  Canvas8& shown = Picture();
  if (shown.width() != m_canvas.Width() || shown.height() != m_canvas.Height()) return;
  CopyPart(shown, m_canvas.Picture(), part);
  ShowPart(part);
}

// wxRect wants a width and height where PixelRect holds edges. The false keeps the background from
// being erased first.
void CZentarView::Invalidate(const PixelRect& part) { RefreshRect(wxRect(part.left, part.top, part.width(), part.height()), false); }

// Posted to the window itself, so that nothing runs once it is gone.
void CZentarView::PostSetCursor() {
  CallAfter([this] { OnSetCursor(); });
}

// ---- full paint ----

void CZentarView::OnDraw(int32_t width, int32_t height) {
  m_rcClient = {0, 0, width, height};
  if (width == 0 || height == 0) return;
  const CDibBitmap& backdrop = m_doc.m_game.Backdrop();
  // Taken over at each paint, so a newly chosen backdrop brings its colours with it.
  if (backdrop.IsLoaded()) m_canvas.CopyColourEntries(backdrop, kBackdropFirstColour, kBackdropFirstColour, kBackdropColours);
  m_canvas.BuildPalette();
  if (!m_canvas.Resize(width, height)) return;
  if (backdrop.IsLoaded() && backdrop.Width() > 0 && backdrop.Height() > 0) {
    // Tiles start at the top left and the last ones may pass the edge: a tile 200 wide in a window
    // of 500 starts at 0, 200 and 400.
    for (int32_t x = 0; x < width; x += backdrop.Width())
      for (int32_t y = 0; y < height; y += backdrop.Height())
        m_canvas.StretchCopy(backdrop, {0, 0, backdrop.Width(), backdrop.Height()},
                             {x, y, x + backdrop.Width(), y + backdrop.Height()});
  } else {
    m_canvas.Fill(0);
  }
  // The layout comes before the grid, stones and marks, which all take their positions from it.
  LayoutBoard();
  if (m_doc.m_graphics.CellWidth() < 2) return;  // nothing shown; the old picture stays
  Canvas8& c = m_canvas.Picture();
  DrawGrid(c);
  DrawStarPoints(c);
  if (m_doc.m_nDocFlags & DF_COORDINATES) DrawCoordinates(c);
  DrawStonesAndMarks();
  // This copy is taken before the blinking stone is drawn, so ShowHint can restore the bare cell
  // from it.
  m_shownCanvas.Resize(width, height);
  m_shownCanvas.Picture() = m_canvas.Picture();
  // A full paint during the lit half of a hint would otherwise wipe out the stone.
  if (m_blinkStone) DrawStoneAtPoint(m_blinkStone->first, m_blinkStone->second);
  Picture() = m_canvas.Picture();
}

void CZentarView::LayoutBoard() {
  CBoardGraphics& g = m_doc.m_graphics;
  // The board is square, so the smaller side counts, with the label strip taken off the height:
  // 500 by 400 leaves min(500, 383) = 383. A window lower than the strip gives 0, not a negative
  // size.
  const int32_t available = std::max(std::min(m_rcClient.width(), m_rcClient.height() - kLabelStrip), 0);
  g.SetCellSize(available);
  if (g.CellWidth() < 2) return;
  g.PlaceBoard(m_rcClient);
  CDibBitmap& board = g.BoardBitmapForFrameWidth(FrameWidth());
  if (board.IsLoaded()) m_canvas.StretchCopy(board, {0, 0, board.Width(), board.Height()}, g.BoardRect());
}

void CZentarView::DrawGrid(Canvas8& t) { m_painter.DrawGrid(t); }
void CZentarView::DrawStarPoints(Canvas8& t) { m_painter.DrawStarPoints(t); }
void CZentarView::DrawCoordinates(Canvas8& t) { m_painter.DrawCoordinates(t); }

void CZentarView::DrawStonesAndMarks() {
  CGameController& game = m_doc.m_game;
  // While the engine thinks its board is not copied, and the paint uses the last copy.
  if (!Thinking()) game.CopyBoard();
  const int32_t n = m_doc.m_graphics.BoardSize();
  // The board is stored row by row and points count from 1: on a 19 board index 40 is column 3,
  // row 3. The low 16 bits of a stone cell are its colour.
  for (int32_t i = 0; i < n * n; ++i) {
    const uint32_t cell = game.Board()[i];
    if (IsStoneCell(cell))
      DrawStoneAtPoint(make_interface_point(i % n + 1, i / n + 1), static_cast<int>(cell & 0xFFFF));
  }
  Canvas8& c = m_canvas.Picture();
  if (m_doc.EngineCommand(ENGINE_CMD_GET_PHASE) == PHASE_ENDED) {
    for (int32_t i = 0; i < n * n; ++i) {
      const uint8_t mark = game.Marks()[i];
      // The range test relies on the mark values from MARK_BLACK_TERRITORY to MARK_DEAD_BLACK
      // being consecutive.
      if (mark < MARK_BLACK_TERRITORY || mark > MARK_DEAD_BLACK) continue;
      // A dead stone counts for the other side, so a dead white stone gets the same colour as
      // black territory.
      const int colour = mark == MARK_BLACK_TERRITORY || mark == MARK_DEAD_WHITE ? 1 : 2;
      DrawScoreMark(c, make_interface_point(i % n + 1, i / n + 1), colour, false);
    }
  } else if (m_doc.m_nDocFlags & DF_NUMBERS_ALL) {
    DrawAllMoveNumbers(game.Board());
  } else {
    engine_move_record last{};
    // Number 0 means there is no last move to label, as on an empty board.
    const int32_t number = game.GetLastMove(&last, true);
    if (number != 0) DrawMoveNumberAtPoint(c, last.point, number, stone_value_colour(last.stone));
  }
}

void CZentarView::DrawStone(PixelPoint pixel, int colour) {
  if (colour != 1 && colour != 2) return;
  CBoardGraphics& g = m_doc.m_graphics;
  g.UpdateStoneSize();
  const int index = g.StoneSizeIndex();
  // Each stone size is loaded when it is first needed. The reference below is taken after that.
  if (!g.Stone(colour, index).IsLoaded()) g.LoadStoneSize(index);
  const CDibBitmap& sized = g.Stone(colour, index);
  const int32_t cw = g.CellWidth(), ch = g.CellHeight();
  PixelRect dest{pixel.x, pixel.y, pixel.x + sized.Width(), pixel.y + sized.Height()};
  // Cells of 17 to 75 dots take the sized bitmap at its own size. Outside that range the big stone
  // is scaled into the cell instead.
  if (cw <= 16 || ch <= 16 || cw > 75 || ch > 75) dest = CellAt(pixel);
  const bool outside = cw < 17 || cw > 75 || ch < 17 || ch > 75;
  // Going to a point and back returns the same pixel only at a cell's own corner. A stone drawn
  // between points, as SlideStone can ask for, uses the big bitmap.
  const bool atOrigin = g.PointToPixel(g.PixelToPoint(pixel)) == pixel;
  const CDibBitmap& source = outside || !atOrigin ? g.BigStone(colour) : sized;
  // A stone whose bitmap could not be loaded is left out, and the rest of the paint goes on.
  if (!source.IsLoaded()) return;
  m_canvas.KeyedCopy(source, {0, 0, source.Width(), source.Height()}, dest, TRANSPARENT_INDEX, 0, 0);
}

void CZentarView::DrawStoneAtPoint(uint32_t point, int colour) { DrawStone(m_doc.m_graphics.PointToPixel(point), colour); }

void CZentarView::DrawMoveNumber(Canvas8& t, PixelPoint pixel, int number, int colour, bool printing) {
  m_painter.DrawMoveNumber(t, pixel, number, colour, printing);
}

void CZentarView::DrawMoveNumberAtPoint(Canvas8& t, uint32_t point, int number, int colour, bool printing) {
  m_painter.DrawMoveNumberAtPoint(t, point, number, colour, printing);
}

void CZentarView::DrawAllMoveNumbers(const uint32_t* board) {
  for (const NumberedStone& s : NumberedStones(board))
    DrawMoveNumberAtPoint(m_canvas.Picture(), s.point, s.number, s.colour);
}

std::vector<CZentarView::NumberedStone> CZentarView::NumberedStones(const uint32_t* board) {
  return m_painter.NumberedStones(board);
}

void CZentarView::DrawScoreMark(Canvas8& t, uint32_t point, int colour, bool inverted) {
  m_painter.DrawScoreMark(t, point, colour, inverted);
}

// ---- moves shown without a full paint ----

int CZentarView::ShowMove(const engine_move_record& r, const engine_move_record* previous, int flags) {
  CGameController& game = m_doc.m_game;
  // The loop at the end compares m_prevBoard with this copy, so it is refreshed first.
  if (!Thinking()) game.CopyBoard();
  PostSetCursor();
  // A pass changes no point, so only the cursor needs an update.
  if (r.flags & MOVE_FLAG_PASS) return 1;
  const CBoardGraphics& g = m_doc.m_graphics;
  if (g.CellWidth() < 2) return 0;
  // False between a resize and the next paint, when the cell positions do not yet match the
  // picture.
  const bool composed = Picture().width() == m_canvas.Width() && Picture().height() == m_canvas.Height();
  // Only the last move carries its number in this display, so the stone before it is redrawn
  // without one.
  if (previous && !(m_doc.m_nDocFlags & DF_NUMBERS_ALL) && !(game.Settings().m_nGameFlags & GF_SETUP_MODE) && composed) {
    const int colour = stone_value_colour(previous->stone);
    DrawStoneAtPoint(previous->point, colour);
    const PixelRect cell = CellAt(g.PointToPixel(previous->point));
    Blit(cell);
    // The kept picture gets the cell too; otherwise a later restore from it would bring the old
    // number back.
    CopyPart(m_shownCanvas.Picture(), m_canvas.Picture(), cell);
  }
  // Bit 0 of flags leaves out both the immediate drawing and the sound, as do set-up and marking.
  // The sound does not depend on the picture being ready.
  if (!(flags & 1) && !(game.Settings().m_nGameFlags & (GF_SETUP_MODE | GF_MARKING))) {
    if (composed) {
      DrawStoneAtPoint(r.point, stone_value_colour(r.stone));
      Blit(CellAt(g.PointToPixel(r.point)));
    }
    m_doc.m_sound.PlayStoneSound();
  }
  Invalidate(CellAt(g.PointToPixel(r.point)));
  const int32_t n = g.BoardSize();
  // A point that held a stone and has changed, such as a captured one, is repainted. A newly
  // filled point is only recorded, since the played stone's cell was invalidated above.
  for (int32_t i = 0; i < n * n; ++i) {
    if (m_prevBoard[i] == game.Board()[i]) continue;
    if (IsStoneCell(m_prevBoard[i])) Invalidate(CellAt(g.PointToPixel(make_interface_point(i % n + 1, i / n + 1))));
    m_prevBoard[i] = game.Board()[i];
  }
  PostSetCursor();
  return 1;
}

// After this the next ShowMove finds no differences apart from those of its own move.
void CZentarView::SyncShownBoard() { std::copy(std::begin(m_doc.m_game.Board()), std::end(m_doc.m_game.Board()), m_prevBoard); }

void CZentarView::RefreshAfterTakeBack(const engine_move_record& r) {
  if (!Thinking()) m_doc.m_game.CopyBoard();
  PostSetCursor();
  // A pass or a resignation leaves the stones as they were. Taking back a stone can return
  // captured ones anywhere on the board, hence the full repaint.
  if ((r.flags & (MOVE_FLAG_PASS | MOVE_FLAG_RESIGN_MARKER)) || m_doc.m_graphics.CellWidth() < 2) return;
  Refresh(false);
}

int CZentarView::InvalidatePoint(const engine_move_record& r) {
  const CBoardGraphics& g = m_doc.m_graphics;
  if (g.CellWidth() < 2) return 0;
  Invalidate(CellAt(g.PointToPixel(r.point)));
  return 1;
}

void CZentarView::ShowHint(const engine_move_record& r, int count) {
  platform::WaitCursor wait;
  // Paints are let through during the waits, so the view is disabled to keep clicks and keys out
  // until the blink ends.
  Disable();
  const CBoardGraphics& g = m_doc.m_graphics;
  const PixelPoint origin = g.PointToPixel(r.point);
  const PixelRect cell = CellAt(origin);
  // Each half of the blink waits with the paints let through: a part shown
  // reaches the screen only when the window paints.
  platform::App* app = platform::App::Get();
  const auto half = [app] {
    if (app) app->WaitShowingPaints(kBlinkMs);
    else platform::HostSleepMs(kBlinkMs);
  };
  for (int i = 0; i < count; ++i) {
    // Set before the stone is drawn, so that a full paint during the wait draws it as well.
    m_blinkStone = {r.point, stone_value_colour(r.stone)};
    DrawStone(origin, stone_value_colour(r.stone));
    Blit(cell);
    half();
    if (m_onBlinkStep) m_onBlinkStep(true);
    // Cleared before the cell is restored; a full paint in the dark half would otherwise put the
    // stone back.
    m_blinkStone.reset();
    CopyPart(m_canvas.Picture(), m_shownCanvas.Picture(), cell);
    Blit(cell);
    half();
    if (m_onBlinkStep) m_onBlinkStep(false);
  }
  // Waiting messages are handled while the view is still disabled, so input made during the blink
  // does not act on the board.
  if (app) app->PumpWaiting();
  Enable();
  SetFocus();
  // The pointer ends on the hinted point, so a click or Enter plays there.
  WarpPointer(origin.x + g.CellWidth() / 2, origin.y + g.CellWidth() / 2);
  PostSetCursor();
}

// ---- input ----

void CZentarView::OnLButtonDown(PixelPoint click) {
  // A view that shows no board takes no click; the rules are the game's.
  const CBoardGraphics& g = m_doc.m_graphics;
  if (g.CellWidth() < 2) return;
  m_doc.OnBoardClick(g.PixelToPoint(click));
}

bool CZentarView::OnSetCursor() {
  CGameController& game = m_doc.m_game;
  const int32_t side = m_doc.SideToMove();
  if (game.IsNetworkGame()) {
    // Once the phase is PHASE_ENDED the wait cursor shows when the side to move is the local one.
    // Before that it shows when the peer is to move, except in set-up mode.
    const bool local = side == m_doc.Windows().LocalSide();
    const bool wait = m_doc.EngineCommand(ENGINE_CMD_GET_PHASE) == PHASE_ENDED
                          ? local
                          : !local && !(game.Settings().m_nGameFlags & GF_SETUP_MODE);
    if (wait) {
      SetCursor(wxCursor(wxCURSOR_WAIT));
      return true;
    }
  } else if (Thinking()) {
    SetCursor(wxCursor(wxCURSOR_WAIT));
    return true;
  }
  // The index is clamped to the six slots. LoadCursors fills slot 0 for each colour, and a slot
  // without a cursor falls back to the arrow.
  const int slot = std::clamp(side == 1 ? m_doc.m_nBlackCursorIndex : m_doc.m_nWhiteCursorIndex, 0, 5);
  const wxCursor& cursor = side == 1 ? m_blackCursors[slot] : m_whiteCursors[slot];
  SetCursor(cursor.IsOk() ? cursor : wxCursor(wxCURSOR_ARROW));
  return true;
}

void CZentarView::LoadCursors() {
  m_blackCursors[0] = platform::LoadPictureCursor(IDCUR_BLACK);
  m_whiteCursors[0] = platform::LoadPictureCursor(IDCUR_WHITE);
}

// Only a window wider than the screen is changed: 1200 by 900 on a 1024 by 768 screen with a work
// height of 728 becomes 1024 by max(728, 718) = 728.
wxSize CZentarView::FitToScreen(wxSize window, int screen_width, int screen_height, int work_height) {
  if (screen_width < window.GetWidth()) window = wxSize(screen_width, std::max(work_height, screen_height - 50));
  return window;
}

void CZentarView::OnDisplayChange() {
  platform::WaitCursor wait;
  LoadCursors();
  PostSetCursor();
  const wxRect work = wxGetClientDisplayRect();
  int screen_w = 0, screen_h = 0;
  wxDisplaySize(&screen_w, &screen_h);
  wxWindow* top = wxGetTopLevelParent(this);
  if (!top) return;
  const wxSize size = FitToScreen(top->GetSize(), screen_w, screen_h, work.GetHeight());
  // The window also moves to the top left corner, even when its size stays the same.
  top->SetSize(0, 0, size.GetWidth(), size.GetHeight());
}

void CZentarView::OnKeyDown(int key, int repeat) {
  if (Thinking()) return;
  // The mouse pointer serves as the keyboard's board cursor: arrows move it by one cell, and Enter
  // clicks where it stands.
  const wxPoint mouse = ScreenToClient(wxGetMousePosition());
  PixelPoint p{mouse.x, mouse.y};
  const CBoardGraphics& g = m_doc.m_graphics;
  const int32_t step = repeat * g.CellWidth();
  platform::App* app = platform::App::Get();
  switch (key) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      // The click runs after the key event has been handled, at the position copied now, even if
      // the pointer moves in between.
      CallAfter([this, p] { OnLButtonDown(p); });
      return;
    case WXK_PAGEUP:
      if (app && !app->Execute(CMD_GAME_TAKE_BACK)) SayWhyNoTakeBack();
      return;
    case WXK_PAGEDOWN: if (app) app->Execute(CMD_GAME_REPLAY); return;
    case WXK_END: if (app) app->Execute(CMD_GAME_GO_TO_END); return;
    case WXK_HOME: if (app) app->Execute(CMD_GAME_GO_TO_START); return;
    case WXK_LEFT: p.x -= step; break;
    case WXK_UP: p.y -= step; break;
    case WXK_RIGHT: p.x += step; break;
    case WXK_DOWN: p.y += step; break;
    default: return;
  }
  // Only the arrow keys come this far. Clamping keeps the target on the board, so an arrow at the
  // edge does not leave it.
  const uint32_t point = g.ClampPixelToPoint(p);
  const PixelPoint origin = g.PointToPixel(point);
  WarpPointer(origin.x + g.CellWidth() / 2, origin.y + g.CellWidth() / 2);
}

// A key, unlike the menu's entry, cannot be greyed to show that it does
// nothing now: in a network game taking back waits for the player's turn.
void CZentarView::SayWhyNoTakeBack() {
  CGameController& game = m_doc.m_game;
  // In each of these cases something other than the opponent's turn explains the refusal, so the
  // message would be wrong and nothing is said.
  if (!game.IsNetworkGame() || game.GetMoveCount() == 0 || (game.Settings().m_nGameFlags & GF_GAME_OVER) ||
      m_doc.IsHint() || m_doc.EngineCommand(ENGINE_CMD_GET_PHASE) == PHASE_ENDED ||
      m_doc.SideToMove() == m_doc.Windows().LocalSide())
    return;
  platform::ShowMessage("It is your opponent's turn: you can take back a move only when it is your turn to play.");
}

// The command form of Enter; like Return in OnKeyDown it clicks at the pointer, and it is ignored
// while the engine thinks.
void CZentarView::OnEnterKey() {
  if (Thinking()) return;
  const wxPoint mouse = ScreenToClient(wxGetMousePosition());
  const PixelPoint p{mouse.x, mouse.y};
  CallAfter([this, p] { OnLButtonDown(p); });
}

// ---- printing ----

void CZentarView::PrintPage(Canvas8& page, int printer_dpi_x, int printer_dpi_y, const std::string& date) {
  // Wraps the picture as a page surface so that pictures and printer pages share the one layout
  // below.
  if (page.empty()) return;
  platform::PictureSurface surface(page);
  PrintPage(surface, printer_dpi_x, printer_dpi_y, date);
}

void CZentarView::PrintPage(platform::PageSurface& page, int printer_dpi_x, int printer_dpi_y,
                            const std::string& date) {
  m_painter.PrintPage(page, printer_dpi_x, printer_dpi_y, date, m_canvas.Colours());
  // The page's layout replaced the screen's: the next paint lays it out again.
  if (page.width() > 0 && page.height() > 0 && printer_dpi_x >= kScreenDpi && printer_dpi_y >= kScreenDpi)
    Refresh(true);
}

void CZentarView::DrawPrintStones(Canvas8& t) { m_painter.DrawPrintStones(t); }

std::vector<CZentarView::NumberedStone> CZentarView::PrintedNumbers() { return m_painter.PrintedNumbers(); }

void CZentarView::DrawPrintMoveNumbers(Canvas8& t) { m_painter.DrawPrintMoveNumbers(t); }

// ---- painters the program does not call (the header says who would) ----

void CZentarView::DrawLabelStrips() {
  const CBoardGraphics& g = m_doc.m_graphics;
  const int32_t n = g.BoardSize(), c = g.CellWidth();
  if (c < 2) return;
  // Strips exist for three board sizes: 9 uses index 0, 13 uses 1 and any other size uses 2.
  const int size = n == 9 ? 0 : n == 13 ? 1 : 2;
  const int sizeClass = BoardBitmapIndexForFrameWidth(FrameWidth());
  const PixelRect& board = g.BoardRect();
  const CDibBitmap& top = m_labelStrips[sizeClass * 2][size];
  if (top.IsLoaded()) {
    // The top strip ends kGridInset above the board and keeps its own size, without being scaled
    // to the cells.
    const PixelRect to{board.left + kGridInset, board.top - kGridInset - top.Height(),
                       board.left + kGridInset + top.Width(), board.top - kGridInset};
    m_canvas.KeyedCopy(top, {0, 0, top.Width(), top.Height()}, to, TRANSPARENT_INDEX, 0, 0);
  }
  // The side strip goes row by row, so each label stays beside its row
  // whatever the cell size.
  const CDibBitmap& side = m_labelStrips[sizeClass * 2 + 1][size];
  if (!side.IsLoaded()) return;
  for (int32_t row = 0; row < n; ++row) {
    // Multiplying before dividing spreads the remainder, so the slices cover the strip without
    // gaps: 100 dots over 9 rows gives 0 to 11, 11 to 22, and 88 to 100 for the last.
    const int32_t y0 = row * side.Height() / n, y1 = (row + 1) * side.Height() / n;
    const int32_t y = board.top + kGridInset + row * c;
    const PixelRect to{board.left - kGridInset - side.Width(), y, board.left - kGridInset, y + (y1 - y0)};
    m_canvas.KeyedCopy(side, {0, y0, side.Width(), y1}, to, TRANSPARENT_INDEX, 0, 0);
  }
}

void CZentarView::DrawCellText(Canvas8& t, uint32_t point, const std::string& text, int colour) {
  const CBoardGraphics& g = m_doc.m_graphics;
  PixelRect cell = CellAt(g.PointToPixel(point));
  cell = {cell.left - 1, cell.top - 1, cell.right - 1, cell.bottom - 1};
  // Half the cell height is read as points and turned into dots: a 40-dot cell gives 20 points,
  // which at 96 dpi is 26 dots.
  if (m_font.SetSize(0, -MulDiv(g.CellHeight() / 2, kScreenDpi, 72))) m_font.Recreate();
  // White text goes on the black stone, colour 1, and black text on anything else.
  const PaletteEntry ink = colour == 1 ? PaletteEntry{0xFF, 0xFF, 0xFF} : PaletteEntry{0, 0, 0};
  platform::DrawText8(t, cell, text, m_font.TextFont(), ink,
                      platform::kTextCenter | platform::kTextVCenter);
}

void CZentarView::SlideStone(PixelPoint from, PixelPoint to, int colour) {
  const PixelRect old = CellAt(from), now = CellAt(to);
  // The old cell is restored before the stone is drawn; the other way round, overlapping cells
  // would lose part of the new stone.
  CopyPart(m_canvas.Picture(), m_shownCanvas.Picture(), old);
  DrawStone(to, colour);
  // Cells that only touch do not overlap. Overlapping ones are shown as one joined rectangle, so
  // the move appears in a single step: 30-dot cells at 100 and 110 give 100 to 140.
  const bool overlap = old.left < now.right && now.left < old.right && old.top < now.bottom && now.top < old.bottom;
  if (overlap) {
    Blit({std::min(old.left, now.left), std::min(old.top, now.top), std::max(old.right, now.right),
          std::max(old.bottom, now.bottom)});
  } else {
    Blit(old);
    Blit(now);
  }
}

// The number goes into m_canvas but not into the kept picture, so restoring the cell or a full
// paint removes it.
void CZentarView::ShowMoveNumberAt(PixelPoint pixel, int number, int colour) {
  DrawMoveNumber(m_canvas.Picture(), pixel, number, colour);
  Blit(CellAt(pixel));
}

void CZentarView::ShowMoveNumberAtPoint(uint32_t point, int number, int colour) {
  ShowMoveNumberAt(m_doc.m_graphics.PointToPixel(point), number, colour);
}

void CZentarView::DrawTriangleMark(Canvas8& t, const PixelRect& r) {
  // For a cell from 0 to 30 both ways the corners are (14, 3), (4, 22) and (23, 22).
  const platform::Corner8 corners[] = {
      {(r.left + r.right) / 2 - 1, r.top + 3}, {r.left + 4, r.bottom - 8}, {r.right - 7, r.bottom - 8}};
  platform::DrawPolygon8(t, corners, Colour(kBlack), Colour(kWhite));
}

void CZentarView::InvalidateAll() { Refresh(false); }

void CZentarView::DrawLogoOverlay(const PixelRect& r) {
  constexpr int32_t kLogoHeight = 40;
  if (!m_logo.IsLoaded() || m_logo.Height() <= 0) return;
  // The width follows the logo's proportions at a height of 40: 120 by 60 becomes 80 by 40, set in
  // the bottom right corner of r. The height test above also keeps this division from a zero
  // divisor.
  const int32_t w = m_logo.Width() * kLogoHeight / m_logo.Height();
  const PixelRect to{r.right - w, r.bottom - kLogoHeight, r.right, r.bottom};
  m_canvas.KeyedCopy(m_logo, {0, 0, m_logo.Width(), m_logo.Height()}, to, TRANSPARENT_INDEX, 0, 0);
}
