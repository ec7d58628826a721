/*
 * Draws the document's board in steps onto an abstract page surface, so the same code serves a
 * picture and a printed page. Cell sizes and the board's position come from the document's
 * CBoardGraphics, which PrintPage resizes for the page before it runs the steps; colours are
 * looked up in the target's own table. Labels, numbers and titles share one font, whose changed
 * fields take effect after Recreate. Stones and marks come from the game's board copy, move
 * numbers from the engine's records read backwards. The picture overloads wrap a Canvas8 and
 * forward to the surface versions.
 */
#include "app/paint/BoardPainter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <optional>

#include "platform/core/host_hooks.h"
#include "res/resource.h"

namespace {

// Share of the cell height the move number's box takes.
constexpr double kNumberBoxShare = 0.65;
// Share of the cell width that the strip of column numbers above the board takes.
constexpr double kNumberStripShare = 0.75;

// The product is formed in 64 bits so it cannot overflow; the quotient is cut toward zero, so 10 *
// 96 / 72 gives 13. A zero divisor gives -1.
int MulDiv(int a, int b, int c) { return c == 0 ? -1 : static_cast<int>((static_cast<int64_t>(a) * b) / c); }

// Row letters leave out I: row 8 is H, row 9 is J and row 19 is T.
char RowLetter(int i) { return static_cast<char>('A' + i - 1 + (i >= 9 ? 1 : 0)); }

// Board coordinates counted from 1, as make_interface_point takes them.
struct Star {
  int x, y;
};
constexpr Star kStars9[] = {{3, 3}, {3, 7}, {7, 3}, {7, 7}, {5, 5}};
constexpr Star kStars13[] = {{4, 4}, {4, 10}, {10, 4}, {10, 10}, {7, 7}};
constexpr Star kStars19[] = {{4, 4}, {4, 10}, {4, 16}, {10, 4}, {10, 10}, {10, 16}, {16, 4}, {16, 10}, {16, 16}};

}  // namespace

// ---- font ----

namespace {
// Sets one field of the font; 1 when its value changed.
template <class T>
int SetField(T& field, const T& value) {
  // Compared before the store, because SetFontHeight relies on the answer to decide whether the
  // font must be made again.
  const bool changed = value != field;
  field = value;
  return changed ? 1 : 0;
}
}  // namespace

int CAdjustableFont::SetSize(int32_t width, int32_t height) {
  // Both fields must be stored even when the first has changed, hence two calls joined by a
  // bitwise or; a short-circuit || could skip the second.
  const int w = SetField(m_lfWidth, width);
  return SetField(m_lfHeight, height) | w;
}
int CAdjustableFont::SetWeight(int32_t weight) { return SetField(m_lfWeight, weight); }
int CAdjustableFont::SetUnderline(bool on) { return SetField(m_lfUnderline, on); }
int CAdjustableFont::SetQuality(int32_t quality) { return SetField(m_lfQuality, quality); }
int CAdjustableFont::SetFaceName(const std::string& name) { return SetField(m_lfFaceName, name); }
int CAdjustableFont::SetAngle(int32_t angle) {
  const int e = SetField(m_lfEscapement, angle);
  return SetField(m_lfOrientation, angle) | e;
}

// ---- helpers ----

uint8_t NearestColour(const ColourTable& table, uint32_t word) {
  // An empty picture serves just for its colour search. The word holds red in its low byte and the
  // top byte is ignored: 0x02B5DEE1 is looked up as red E1, green DE, blue B5.
  Canvas8 probe;
  probe.colours() = table;
  return probe.nearest_index(word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF);
}

std::string PrintDate() {
  char date[16];
  const std::time_t now = static_cast<std::time_t>(platform::HostWallSeconds());
  // The text takes ten characters and a terminator for a four-digit year; if strftime writes
  // nothing the date is empty.
  if (std::strftime(date, sizeof date, "%Y/%m/%d", std::localtime(&now)) == 0) return {};
  return date;
}

PixelRect CBoardPainter::CellAt(PixelPoint pixel) const {
  const CBoardGraphics& g = m_doc.m_graphics;
  return {pixel.x, pixel.y, pixel.x + g.CellWidth(), pixel.y + g.CellHeight()};
}

// The box is in the target's own dots, so the screen's proportion of text
// to box holds on a printed page too; the printer's resolution here would
// make a number twice as high as its stone.
void CBoardPainter::SetFontHeight(int32_t box_height) {
  // A box of 30 dots gives 15 points, which at 96 dpi is a height of 20, stored as -20. The font
  // is made again only when the size has changed, so a run of equal labels reuses it.
  if (m_font.SetSize(0, -MulDiv(box_height / 2, kScreenDpi, 72))) m_font.Recreate();
}

// ---- the steps the screen and the page share ----

void CBoardPainter::DrawGrid(platform::PageSurface& t) {
  // Columns step by the cell's width and rows by its height; they differ
  // only on a page of unequal resolutions.
  const CBoardGraphics& g = m_doc.m_graphics;
  const int32_t n = g.BoardSize(), c = g.CellWidth(), ch = g.CellHeight(), L = g.BoardRect().left,
                T = g.BoardRect().top;
  const int32_t ox = kGridInset + c / 2, endx = kGridInset + 1 + c / 2 + (n - 1) * c;
  const int32_t oy = kGridInset + ch / 2, endy = kGridInset + 1 + ch / 2 + (n - 1) * ch;
  const uint8_t light = NearestColour(t.colours(), kLightLine), dark = NearestColour(t.colours(), kBlack);
  // The light lines, shifted one dot right and down, all go down before any dark one; in a single
  // loop later light lines would cut through dark lines already drawn.
  for (int32_t i = 0; i < n; ++i) {
    t.Line(L + ox + 1 + i * c, T + oy, L + ox + 1 + i * c, T + endy, light);
    t.Line(L + ox, T + oy + 1 + i * ch, L + endx, T + oy + 1 + i * ch, light);
  }
  for (int32_t i = 0; i < n; ++i) {
    t.Line(L + ox + i * c, T + oy, L + ox + i * c, T + endy, dark);
    t.Line(L + ox, T + oy + i * ch, L + endx, T + oy + i * ch, dark);
  }
}

void CBoardPainter::DrawStarPoints(platform::PageSurface& t) {
  const CBoardGraphics& g = m_doc.m_graphics;
  const int32_t n = g.BoardSize();
  const Star* stars = n == 9 ? kStars9 : n == 13 ? kStars13 : kStars19;
  // Must agree with the table chosen above: the two smaller boards have five points, the 19-line
  // board nine.
  const size_t count = n == 19 ? std::size(kStars19) : 5;
  const uint8_t black = NearestColour(t.colours(), kBlack);
  for (size_t i = 0; i < count; ++i) {
    const PixelPoint p = g.PointToPixel(make_interface_point(stars[i].x, stars[i].y));
    const PixelRect cell = CellAt(p);
    // The mark is 3 dots wide and sits two dots up and left of the cell's exact middle: in a
    // 30-dot cell it runs from 11 to 14 instead of 13 to 16. DrawScoreMark shifts its box by the
    // same two dots.
    const int32_t x = cell.left + (cell.width() - 3) / 2 - 2, y = cell.top + (cell.height() - 3) / 2 - 2;
    t.Rectangle({x, y, x + 3, y + 3}, black, black);
  }
}

void CBoardPainter::DrawCoordinates(platform::PageSurface& t) {
  const CBoardGraphics& g = m_doc.m_graphics;
  const int32_t n = g.BoardSize(), c = g.CellWidth(), L = g.BoardRect().left, T = g.BoardRect().top;
  const int32_t h = static_cast<int32_t>(kNumberStripShare * c);
  const PaletteEntry white{0xFF, 0xFF, 0xFF};
  SetFontHeight(h);
  char text[16];
  for (int32_t i = 1; i <= n; ++i) {
    // The box begins at the grid inset and is one cell wide, so its middle falls on the column's
    // line: with 30-dot cells the first box spans 3 to 33 and the line is at 18.
    const PixelRect numberBox{L + kGridInset + (i - 1) * c, T - h, L + kGridInset + i * c, T};
    std::snprintf(text, sizeof text, "%d", i);
    t.Text(numberBox, text, m_font.TextFont(), white,
           platform::kTextCenter | platform::kTextVCenter | platform::kTextBottom);
  }
  for (int32_t i = 1; i <= n; ++i) {
    // Rows step by the cell's height, as the grid does, so the letters stay beside their lines on
    // a page of unequal resolutions.
    const int32_t ch = g.CellHeight();
    const PixelRect letterBox{L - c, T + kGridInset + (i - 1) * ch, L, T + kGridInset + i * ch};
    std::snprintf(text, sizeof text, "%c", RowLetter(i));
    t.Text(letterBox, text, m_font.TextFont(), white,
           platform::kTextVCenter | platform::kTextRight | platform::kTextCenter);
  }
}

void CBoardPainter::DrawMoveNumber(platform::PageSurface& t, PixelPoint pixel, int number, int colour,
                                   bool printing) {
  // Colour 0 means there is no stone to write on.
  if ((m_doc.m_nDocFlags & DF_NUMBERS_NONE) || colour == 0) return;
  const CBoardGraphics& g = m_doc.m_graphics;
  const int32_t w = g.CellWidth(), h = static_cast<int32_t>(kNumberBoxShare * g.CellHeight());
  PixelRect box{pixel.x, pixel.y, pixel.x + w, pixel.y + h};
  SetFontHeight(h);
  unsigned flags = platform::kTextVCenter | platform::kTextCenter;
  if (!printing) {
    const int32_t d = StoneSizeAt(g.StoneSizeIndex()).discDiameter;
    // Moves the middle of the box onto the middle of the disc, which starts at the cell's corner.
    // With w 30, h 19 and d 26, dx is -2 and dy is 3, so the box centre lands at about 13 in both
    // directions.
    const int32_t dx = -(w - d) / 2, dy = -(h - d) / 2;
    box = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
  } else {
    // On paper the digits' ink sits in the middle of the stone, which is
    // the middle of its cell; the line's box would leave them above it.
    box = CellAt(pixel);
    flags = platform::kTextInkCenter;
  }
  // Twelve bytes hold any 32-bit number with its sign and terminator.
  char text[12];
  std::snprintf(text, sizeof text, "%d", number);
  // Colour 1 is black, so its number is written in white.
  const PaletteEntry ink = colour == 1 ? PaletteEntry{0xFF, 0xFF, 0xFF} : PaletteEntry{0, 0, 0};
  t.Text(box, text, m_font.TextFont(), ink, flags);
}

void CBoardPainter::DrawMoveNumberAtPoint(platform::PageSurface& t, uint32_t point, int number, int colour,
                                          bool printing) {
  DrawMoveNumber(t, m_doc.m_graphics.PointToPixel(point), number, colour, printing);
}

std::vector<CBoardPainter::NumberedStone> CBoardPainter::NumberedStones(const uint32_t* board) {
  uint32_t copy[361];
  // Copies 361 words whatever the board size, so the caller's array must be that long. The copy is
  // needed because cells are cleared below as their stones are numbered.
  std::memcpy(copy, board, sizeof copy);
  const int32_t n = m_doc.m_graphics.BoardSize();
  // From the move shown back to the first, the latest move on a point
  // numbering its stone: starting at the whole record would number stones
  // of moves taken back, and a refused record (a resignation's) is skipped.
  const int32_t count = m_doc.m_game.CurrentMoveNumber();
  std::vector<NumberedStone> out;
  // CurrentMoveNumber is the number of the next move to play, so the last move shown is one less.
  for (int32_t k = count - 1; k >= 1; --k) {
    engine_move_record r{};
    if (m_doc.EngineCommand(ENGINE_CMD_GET_MOVE_RECORD, reinterpret_cast<intptr_t>(&r), k) == 0) continue;
    if (r.flags & (MOVE_FLAG_PASS | MOVE_FLAG_RESIGN_MARKER)) continue;
    if (!interface_point_on_board(r.point, n)) continue;
    // Cells run row by row without gaps: on 9 lines the point (2, 2) is cell 10.
    const int32_t i = (interface_point_y(r.point) - 1) * n + interface_point_x(r.point) - 1;
    // The cell is empty if the stone was captured, or if a later move on this point has already
    // claimed it.
    if (!IsStoneCell(copy[i])) continue;
    out.push_back({r.point, k, stone_value_colour(r.stone)});
    copy[i] = 0;
  }
  return out;
}

void CBoardPainter::DrawScoreMark(platform::PageSurface& t, uint32_t point, int colour, bool inverted) {
  const CBoardGraphics& g = m_doc.m_graphics;
  const int32_t w = g.CellWidth(), h = g.CellHeight();
  // Such small cells leave no room for a mark.
  if (w <= 3 || h <= 3) return;
  const PixelRect cell = CellAt(g.PointToPixel(point));
  // About half a cell wide: with 30-dot cells it runs from 5 to 21 from the cell's corner.
  const PixelRect box{cell.left + w / 4 - 2, cell.top + h / 4 - 2, cell.right - w / 4 - 2, cell.bottom - h / 4 - 2};
  const uint8_t black = NearestColour(t.colours(), kBlack), white = NearestColour(t.colours(), kWhite);
  // Inverting swaps just the first of the two shades; the last one remains the mark's own colour.
  if (colour == 1)
    t.Rectangle(box, inverted ? white : black, black);
  else
    t.Rectangle(box, inverted ? black : white, white);
}

// ---- onto a picture ----

void CBoardPainter::DrawGrid(Canvas8& t) {
  // The surface argument selects the PageSurface overload, so this does not call itself; the same
  // holds for the other picture overloads.
  platform::PictureSurface s(t);
  DrawGrid(s);
}
void CBoardPainter::DrawStarPoints(Canvas8& t) {
  platform::PictureSurface s(t);
  DrawStarPoints(s);
}
void CBoardPainter::DrawCoordinates(Canvas8& t) {
  platform::PictureSurface s(t);
  DrawCoordinates(s);
}
void CBoardPainter::DrawMoveNumber(Canvas8& t, PixelPoint pixel, int number, int colour, bool printing) {
  platform::PictureSurface s(t);
  DrawMoveNumber(s, pixel, number, colour, printing);
}
void CBoardPainter::DrawMoveNumberAtPoint(Canvas8& t, uint32_t point, int number, int colour, bool printing) {
  platform::PictureSurface s(t);
  DrawMoveNumberAtPoint(s, point, number, colour, printing);
}
void CBoardPainter::DrawScoreMark(Canvas8& t, uint32_t point, int colour, bool inverted) {
  platform::PictureSurface s(t);
  DrawScoreMark(s, point, colour, inverted);
}
void CBoardPainter::PrintPage(Canvas8& page, int printer_dpi_x, int printer_dpi_y, const std::string& date,
                              const ColourTable& table) {
  // Tested before the picture is wrapped; the surface version tests its size again for its other
  // callers.
  if (page.empty()) return;
  platform::PictureSurface s(page);
  PrintPage(s, printer_dpi_x, printer_dpi_y, date, table);
}
void CBoardPainter::DrawPrintStones(Canvas8& t) {
  platform::PictureSurface s(t);
  DrawPrintStones(s);
}
void CBoardPainter::DrawPrintMoveNumbers(Canvas8& t) {
  platform::PictureSurface s(t);
  DrawPrintMoveNumbers(s);
}

// ---- the printed page ----

void CBoardPainter::PrintPage(platform::PageSurface& page, int printer_dpi_x, int printer_dpi_y,
                              const std::string& date, const ColourTable& table) {
  // A printer coarser than the screen prints nothing.
  if (printer_dpi_x < kScreenDpi || printer_dpi_y < kScreenDpi || page.width() <= 0 || page.height() <= 0) return;
  // The finer direction keeps its dots; the other gets fewer per cell, so
  // a printed cell is as high as it is wide. The resolutions themselves
  // give the proportion: whole multiples of the screen's would turn 360 by
  // 180 into 3 to 1.
  const double rx = printer_dpi_x, ry = printer_dpi_y;
  // At 360 by 180 dpi fx is 1 and fy 0.5, so a cell has twice as many dots across as down; at 600
  // by 1200 fx is 0.5 and fy 1. Equal resolutions give 1 for both.
  const double fx = rx > ry ? 1.0 : rx / ry, fy = rx > ry ? ry / rx : 1.0;
  // Set before anything is drawn, because the steps below look up their colour indexes in the
  // page's table.
  page.colours() = table;
  page.Fill(NearestColour(table, kWhite));
  CBoardGraphics& g = m_doc.m_graphics;
  const PixelRect area{0, 0, page.width(), page.height()};
  // The shorter side sets the cell size, then the cell is scaled, and the board is placed last,
  // when its final cell size is known. Everything drawn afterwards reads this geometry.
  g.SetCellSize(std::min(area.width(), area.height()));
  g.ScaleCell(fx, fy);
  g.PlaceBoard(area);
  const uint8_t black = NearestColour(table, kBlack);
  page.Rectangle(g.BoardRect(), black, std::nullopt);
  m_font.SetUnderline(true);
  m_font.SetSize(g.CellWidth() / 2, g.CellHeight());
  m_font.SetWeight(700);
  // The setters change the fields alone; without this the title would be measured and drawn in the
  // previous font.
  m_font.Recreate();
  const PaletteEntry ink{0, 0, 0};
  const std::string title(res::String(IDS_APP_TITLE));
  int32_t tw = 0, th = 0;
  platform::MeasureText8(title, m_font.TextFont(), tw, th);
  page.Text({0, 0, tw, th}, title, m_font.TextFont(), ink, platform::kTextLeft);
  // The date keeps the title's size and bold weight but loses the underline.
  m_font.SetUnderline(false);
  m_font.Recreate();
  platform::MeasureText8(date, m_font.TextFont(), tw, th);
  // The measured size puts the date's box exactly into the bottom right corner.
  page.Text({area.right - tw, area.bottom - th, area.right, area.bottom}, date, m_font.TextFont(), ink,
            platform::kTextLeft);
  // Back to normal weight for the labels and move numbers, since SetFontHeight changes nothing but
  // the size.
  m_font.SetWeight(400);
  m_font.Recreate();
  DrawGrid(page);
  DrawStarPoints(page);
  if (m_doc.m_nDocFlags & DF_COORDINATES) DrawCoordinates(page);
  // Stones come last so that they cover the grid lines and star points beneath them.
  DrawPrintStones(page);
}

void CBoardPainter::DrawPrintStones(platform::PageSurface& t) {
  CGameController& game = m_doc.m_game;
  // The board is not copied while the engine is thinking; the page then shows the copy made
  // before.
  if (!game.IsThinking()) game.CopyBoard();
  const CBoardGraphics& g = m_doc.m_graphics;
  const int32_t n = g.BoardSize();
  const uint8_t black = NearestColour(t.colours(), kBlack), white = NearestColour(t.colours(), kWhite);
  for (int32_t i = 0; i < n * n; ++i) {
    if (!IsStoneCell(game.Board()[i])) continue;
    // Index i runs row by row: on 9 lines, i 10 is the point (2, 2).
    const PixelRect cell = CellAt(g.PointToPixel(make_interface_point(i % n + 1, i / n + 1)));
    // The low word of a cell is the stone's colour, 1 for black; IsStoneCell has already ruled out
    // 0.
    if ((game.Board()[i] & 0xFFFF) == 1)
      t.Ellipse(cell, white, black);
    else
      t.Ellipse(cell, black, white);
  }
  // The marks while they are made and once the game is counted, as the
  // screen shows them; the move numbers otherwise.
  if (m_doc.EngineCommand(ENGINE_CMD_GET_PHASE) == PHASE_ENDED &&
      (game.Settings().m_nGameFlags & (GF_MARKING | GF_GAME_OVER))) {
    for (int32_t i = 0; i < n * n; ++i) {
      const uint8_t mark = game.Marks()[i];
      // The range test depends on the mark constants being consecutive from MARK_BLACK_TERRITORY
      // to MARK_DEAD_BLACK; a new mark between them would be drawn too.
      if (mark < MARK_BLACK_TERRITORY || mark > MARK_DEAD_BLACK) continue;
      // A dead white stone counts for black, so it gets the same mark as black territory.
      const int colour = mark == MARK_BLACK_TERRITORY || mark == MARK_DEAD_WHITE ? 1 : 2;
      DrawScoreMark(t, make_interface_point(i % n + 1, i / n + 1), colour, true);
    }
  } else {
    DrawPrintMoveNumbers(t);
  }
}

// Uses the board copy as it stands. DrawPrintStones refreshes it beforehand when it can; a direct
// caller gets the last copy made.
std::vector<CBoardPainter::NumberedStone> CBoardPainter::PrintedNumbers() {
  return NumberedStones(m_doc.m_game.Board());
}

void CBoardPainter::DrawPrintMoveNumbers(platform::PageSurface& t) {
  for (const NumberedStone& s : PrintedNumbers()) DrawMoveNumberAtPoint(t, s.point, s.number, s.colour, true);
}

// Changes the document's board geometry through PrintPage, so a caller that goes on to draw on the
// screen must set its own cell size again.
bool WriteBoardPage(CZentarDoc& doc, const ColourTable& table, const std::string& file, std::string* error) {
  CBoardPainter painter(doc);
  const std::string date = PrintDate();
  return platform::WritePostScriptPage(file, std::string(res::String(IDS_APP_TITLE)), platform::PaperSheet{},
                                       kDefaultPageMargins, kPageDpi,
                                       [&](platform::PageSurface& page, int dpi_x, int dpi_y) {
                                         // The callback borrows the painter, date and table by
                                         // reference, so it must run before WriteBoardPage
                                         // returns. The resolution is the one handed in by the
                                         // page writer.
                                         painter.PrintPage(page, dpi_x, dpi_y, date, table);
                                       },
                                       nullptr, error);
}
