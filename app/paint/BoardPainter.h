// The board drawn onto 8-bit pictures without any toolkit: the steps the
// screen and the printed page share (grid, star points, coordinates, move
// numbers, score marks) and the printed page itself. The board view draws
// through it, and a print from the command line uses it with no window
// and no display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/ZentarDoc.h"
#include "platform/core/canvas8.h"
#include "platform/core/postscript_page.h"
#include "platform/text/page_surface.h"
#include "platform/text/text8.h"

// The one font of labels, move numbers and print texts: the fields of a
// desktop font; setters answer 1 when the value changed.
class CAdjustableFont {
 public:
  int SetSize(int32_t width, int32_t height);
  int SetWeight(int32_t weight);
  int SetUnderline(bool on);
  // Quality, face and angle: nothing sets them yet; a label in another face
  // or a turned text would.
  int SetQuality(int32_t quality);
  int SetFaceName(const std::string& name);
  int SetAngle(int32_t angle);
  // Makes the drawing font from the fields again.
  void Recreate() { m_text = {m_lfHeight, m_lfWeight, m_lfUnderline}; }
  const platform::TextFont& TextFont() const { return m_text; }

  int32_t m_lfHeight = 10, m_lfWidth = 10, m_lfEscapement = 0, m_lfOrientation = 0, m_lfWeight = 400;
  bool m_lfUnderline = false;
  int32_t m_lfCharSet = 128, m_lfQuality = 2;
  std::string m_lfFaceName;

 private:
  platform::TextFont m_text{10, 400, false};
};

// Screen resolution the font heights are computed for (points to pixels).
inline constexpr int kScreenDpi = 96;

// Grid lines lie this far into a cell from the board's edge:
//
//   board left
//   |<3>|<- c/2 ->+<- c/2 ->|   + grid line of column 1
inline constexpr int32_t kGridInset = 3;

// Colours as palette-relative desktop colour words (0x02BBGGRR).
inline constexpr uint32_t kLightLine = 0x02B5DEE1;
inline constexpr uint32_t kWhite = 0x02FFFFFF;
inline constexpr uint32_t kBlack = 0x02000000;

// The table index nearest to a colour word.
uint8_t NearestColour(const ColourTable& table, uint32_t word);

// A board cell word that holds a stone.
inline bool IsStoneCell(uint32_t cell) { return cell > 0xFFFF && (cell & 0xFFFF) != 0; }

// The printed page before any page set-up: A4 less these margins.
inline constexpr platform::PageMargins kDefaultPageMargins{9.75, 13, 9.75, 13};
// The resolution a page is drawn at, at most.
inline constexpr int kPageDpi = 300;

// Today's date as the printed page shows it.
std::string PrintDate();

class CBoardPainter {
 public:
  explicit CBoardPainter(CZentarDoc& doc) : m_doc(doc) {}

  // Each step draws onto target with target's own colour table, in the
  // document's board geometry; onto a picture or a page's surface alike.
  void DrawGrid(platform::PageSurface& target);
  void DrawStarPoints(platform::PageSurface& target);
  void DrawCoordinates(platform::PageSurface& target);
  // On the screen the number is centred on the stone's disc; printing, its
  // ink on the middle of the cell.
  void DrawMoveNumber(platform::PageSurface& target, PixelPoint pixel, int number, int colour, bool printing = false);
  void DrawMoveNumberAtPoint(platform::PageSurface& target, uint32_t point, int number, int colour,
                             bool printing = false);
  void DrawScoreMark(platform::PageSurface& target, uint32_t point, int colour, bool inverted);
  void DrawGrid(Canvas8& target);
  void DrawStarPoints(Canvas8& target);
  void DrawCoordinates(Canvas8& target);
  void DrawMoveNumber(Canvas8& target, PixelPoint pixel, int number, int colour, bool printing = false);
  void DrawMoveNumberAtPoint(Canvas8& target, uint32_t point, int number, int colour, bool printing = false);
  void DrawScoreMark(Canvas8& target, uint32_t point, int colour, bool inverted);

  // The stones a move number shows on, as the screen and the print number
  // them: move k at each point still holding its stone, latest move first,
  // as (point, number, colour).
  struct NumberedStone {
    uint32_t point;
    int number, colour;
  };
  std::vector<NumberedStone> NumberedStones(const uint32_t* board);
  // The numbers a printed page shows.
  std::vector<NumberedStone> PrintedNumbers();

  // The printed page onto a page of the printer's resolution, in the
  // colours of table: the title, the date, the board with its grid, star
  // points, coordinates, stones and the move numbers or the score marks.
  // The board geometry is left as the page's.
  void PrintPage(platform::PageSurface& page, int printer_dpi_x, int printer_dpi_y, const std::string& date,
                 const ColourTable& table);
  void PrintPage(Canvas8& page, int printer_dpi_x, int printer_dpi_y, const std::string& date,
                 const ColourTable& table);
  void DrawPrintStones(platform::PageSurface& target);
  void DrawPrintMoveNumbers(platform::PageSurface& target);
  void DrawPrintStones(Canvas8& target);
  void DrawPrintMoveNumbers(Canvas8& target);

  CAdjustableFont& Font() { return m_font; }

 private:
  // The cell of a point's stone origin, in picture pixels.
  PixelRect CellAt(PixelPoint pixel) const;
  void SetFontHeight(int32_t box_height);

  CZentarDoc& m_doc;
  CAdjustableFont m_font;
};

// The document's board printed on one page into a PostScript file, on A4
// within the default margins at kPageDpi, in the colours of table: false
// when the file cannot be written, and *error (when not null) says
// "FILE could not be written: reason".
bool WriteBoardPage(CZentarDoc& doc, const ColourTable& table, const std::string& file,
                    std::string* error = nullptr);
