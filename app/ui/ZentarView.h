// The board view: backdrop, board, grid, star points, coordinates, stones,
// move numbers and score marks composed off screen and shown in one go;
// moves shown without a full repaint; the hint blink; board clicks, the
// keyboard cursor and the stone cursor; one printed page.
#pragma once

#include <wx/cursor.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <functional>
#include <string>
#include <vector>

#include "app/core/DibBitmap.h"
#include "app/core/ZentarDoc.h"
#include "app/paint/BoardPainter.h"
#include "platform/core/command.h"
#include "platform/core/document.h"
#include "platform/wx/canvas_window.h"

class CZentarView : public platform::CanvasWindow, public platform::CommandTarget, public platform::DocumentView {
 public:
  CZentarView(wxWindow* parent, CZentarDoc& doc);
  ~CZentarView() override;

  // DocumentView
  void OnUpdate(platform::DocumentView* sender, intptr_t hint) override;

  // The full paint into the work canvas and the picture shown.
  void OnDraw(int32_t width, int32_t height);

  int ShowMove(const engine_move_record& r, const engine_move_record* previous, int flags);
  void RefreshAfterTakeBack(const engine_move_record& r);
  // The game's board as copied now is the one shown.
  void SyncShownBoard();
  bool IsBoardShown() const { return m_doc.m_graphics.CellWidth() > 1; }
  int InvalidatePoint(const engine_move_record& r);
  void ShowHint(const engine_move_record& r, int count);
  int SetCanvasColours(const CDibBitmap& bitmap);
  int SetHintMode(bool) { return 1; }
  int SetDisplayColour(uint32_t, int, bool) { return 1; }

  // Input.
  void OnLButtonDown(PixelPoint point);
  bool OnSetCursor();
  // Key codes are wx's; repeat counts the key's repeats.
  void OnKeyDown(int key, int repeat);
  void OnEnterKey();
  void LoadCursors();
  // The screen's resolution changed: cursors again, and a main window
  // wider than the screen made to fit.
  void OnDisplayChange();
  // The main window's size after a display change: as wide as the screen
  // when it was wider, and then as high as the larger of the work area and
  // the screen less 50; else unchanged.
  static wxSize FitToScreen(wxSize window, int screen_width, int screen_height, int work_height);

  // Printing onto a picture of the page at the printer's resolution, in
  // the colours of the screen (CBoardPainter::PrintPage).
  void PrintPage(Canvas8& page, int printer_dpi_x, int printer_dpi_y, const std::string& date);
  void PrintPage(platform::PageSurface& page, int printer_dpi_x, int printer_dpi_y, const std::string& date);

  // Drawing steps (onto the work canvas, or the page while printing).
  void LayoutBoard();
  void DrawGrid(Canvas8& target);
  void DrawStarPoints(Canvas8& target);
  void DrawCoordinates(Canvas8& target);
  void DrawStonesAndMarks();
  void DrawStone(PixelPoint pixel, int colour);
  void DrawStoneAtPoint(uint32_t point, int colour);
  void DrawMoveNumber(Canvas8& target, PixelPoint pixel, int number, int colour, bool printing = false);
  void DrawMoveNumberAtPoint(Canvas8& target, uint32_t point, int number, int colour, bool printing = false);
  void DrawAllMoveNumbers(const uint32_t* board);
  void DrawScoreMark(Canvas8& target, uint32_t point, int colour, bool inverted);
  void DrawPrintStones(Canvas8& target);
  void DrawPrintMoveNumbers(Canvas8& target);

  // Painters kept with the view that the program does not call: a board
  // drawn with labels, cell texts or a moving stone would.
  // The label strips of the board's size and size class: the top strip
  // above the board, the side strip left of it one slice per row.
  void DrawLabelStrips();
  // Text centred on a point's cell; white on black (colour 1), else black.
  void DrawCellText(Canvas8& target, uint32_t point, const std::string& text, int colour);
  // One step of a moving stone: the old cell back from the shown picture,
  // the stone at its new pixel, both cells to the window.
  void SlideStone(PixelPoint from, PixelPoint to, int colour);
  // One move number drawn and shown at once.
  void ShowMoveNumberAt(PixelPoint pixel, int number, int colour);
  void ShowMoveNumberAtPoint(uint32_t point, int number, int colour);
  // A white triangle outlined in black within the rectangle.
  void DrawTriangleMark(Canvas8& target, const PixelRect& rect);
  void InvalidateAll();
  // The logo, 40 pixels high, keyed into the rectangle's bottom-right corner.
  void DrawLogoOverlay(const PixelRect& rect);
  CDibBitmap& Logo() { return m_logo; }
  const CDibBitmap& LabelStrip(int group, int size) const { return m_labelStrips[group][size]; }
  // The numbers a printed page shows: move k at each point still holding
  // its stone, latest move first, as (point, number, colour).
  using NumberedStone = CBoardPainter::NumberedStone;
  std::vector<NumberedStone> PrintedNumbers();
  // The stones a move number shows on, as the screen and the print number them.
  std::vector<NumberedStone> NumberedStones(const uint32_t* board);

  // Called after each half of a hint blink has been shown for its time
  // (shown: the stone is on); tests look at the screen here.
  std::function<void(bool shown)> m_onBlinkStep;
  // The stone cursor of slot 0 for colour 1 or 2.
  const wxCursor& StoneCursor(int colour) const { return colour == 1 ? m_blackCursors[0] : m_whiteCursors[0]; }
  CDibCanvas& WorkCanvas() { return m_canvas; }
  CDibCanvas& ShownCanvas() { return m_shownCanvas; }
  // The main window's width, which picks the board bitmap.
  int32_t FrameWidth() const;

 private:
  // The cell of a point's stone origin, in client pixels.
  PixelRect CellAt(PixelPoint pixel) const;
  // Work canvas to the window for a part.
  void Blit(const PixelRect& part);
  void Invalidate(const PixelRect& part);
  uint8_t Colour(uint32_t rgb) const;
  bool Thinking() { return m_doc.m_game.IsThinking(); }
  void PostSetCursor();
  // Take Back asked for by its key when it cannot run: why, when the reason
  // is the turn.
  void SayWhyNoTakeBack();

  CZentarDoc& m_doc;
  // The board words the view last showed: a move shown repaints the points
  // that changed since (the stones a capture took).
  uint32_t m_prevBoard[361] = {};
  PixelRect m_rcClient;
  // The steps shared with the printed page, and their font.
  CBoardPainter m_painter{m_doc};
  // The font of the cell texts.
  CAdjustableFont m_font;
  CDibCanvas m_canvas;
  CDibCanvas m_shownCanvas;
  CDibBitmap m_logo;  // never loaded: the program has no logo picture
  // [size class * 2 + top 0 / side 1][9, 13, 19]
  CDibBitmap m_labelStrips[6][3];
  wxCursor m_blackCursors[6];
  wxCursor m_whiteCursors[6];
  // The hinted stone while its blink is on (point, colour); a paint in the
  // meantime draws it too, after keeping the picture without it.
  std::optional<std::pair<uint32_t, int>> m_blinkStone;
};
