/*
 * Prints one page that a painter callback draws, by one of two routes. PrintOut normally starts a
 * wxPrinter job, and wx then calls OnPrintPage, which paints an 8-bit picture and stretches it
 * onto the printer. In file mode without a prompt, PrintOut calls WritePostScript instead, which
 * hands the same painter to the PostScript writer. Both routes record the picture's size, its
 * resolution and the printed flag only once they have succeeded, and after a wxPrinter job
 * PrintOut relies on that flag.
 */
#include "platform/wx/print.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/paper.h>
#include <wx/print.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/wx/canvas_image.h"

namespace platform {

namespace {

// Rounds to the nearest dot: 20 mm at 300 dpi is 236.2, so 236.
int MmToDots(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / 25.4)); }

}  // namespace

PicturePrintout::PicturePrintout(const std::string& title, const PageMargins& margins, Painter painter, int max_dpi)
    : wxPrintout(wxString::FromUTF8(title)), margins_(margins), painter_(std::move(painter)), max_dpi_(max_dpi) {}

void PicturePrintout::GetPageInfo(int* min_page, int* max_page, int* page_from, int* page_to) {
  *min_page = *max_page = *page_from = *page_to = 1;
}

bool PicturePrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (page != 1 || dc == nullptr || !painter_) return false;
  int ppi_x = 0, ppi_y = 0, page_w = 0, page_h = 0;
  GetPPIPrinter(&ppi_x, &ppi_y);
  GetPageSizePixels(&page_w, &page_h);
  if (ppi_x <= 0 || ppi_y <= 0 || page_w <= 0 || page_h <= 0) return false;
  // The paper less its margins, within what the printer can reach.
  const wxRect paper = GetPaperRectPixels();
  // The paper rectangle is measured from the printable area's corner, so its x and y can be
  // negative. With paper.x at -100 and a 15 mm margin at 600 dpi (354 dots), the area starts at
  // 254.
  wxRect area(paper.x + MmToDots(margins_.left, ppi_x), paper.y + MmToDots(margins_.top, ppi_y),
              paper.width - MmToDots(margins_.left + margins_.right, ppi_x),
              paper.height - MmToDots(margins_.top + margins_.bottom, ppi_y));
  // Margins narrower than the printer's unprintable edge are cut here; margins wider than the
  // paper leave an empty area, and the page fails.
  area.Intersect(wxRect(0, 0, page_w, page_h));
  if (area.width <= 0 || area.height <= 0) return false;
  // One scale for both directions keeps the printer's own aspect of a dot.
  const double scale = std::min(1.0, double(max_dpi_) / std::max(ppi_x, ppi_y));
  // A 1200 dpi printer with a limit of 300 has scale 0.25, so an area 9000 dots wide becomes a
  // picture of 2250. A printer below the limit keeps scale 1. The lower bound of 1 keeps a very
  // thin area from rounding to nothing.
  const int w = std::max(1, static_cast<int>(area.width * scale)), h = std::max(1, static_cast<int>(area.height * scale));
  Canvas8 picture;
  if (!picture.resize(w, h)) return false;
  // The painter gets the reduced resolution, so lengths it works out from it keep their real size
  // on paper.
  const int dpi_x = static_cast<int>(std::lround(ppi_x * scale)), dpi_y = static_cast<int>(std::lround(ppi_y * scale));
  PictureSurface surface(picture);
  painter_(surface, dpi_x, dpi_y);
  const wxImage image = CanvasToImage(picture);
  if (!image.IsOk()) return false;
  const wxBitmap bitmap(image);
  if (!bitmap.IsOk()) return false;
  double old_x = 1, old_y = 1;
  dc->GetUserScale(&old_x, &old_y);
  // At scale 0.25 each picture pixel now covers four times as many dots each way. The position
  // passed to DrawBitmap is in these larger units too, hence area.x * scale.
  dc->SetUserScale(old_x / scale, old_y / scale);
  dc->DrawBitmap(bitmap, static_cast<int>(area.x * scale), static_cast<int>(area.y * scale));
  dc->SetUserScale(old_x, old_y);
  picture_size_ = wxSize(w, h);
  picture_dpi_ = wxSize(dpi_x, dpi_y);
  printed_ = true;
  return true;
}

bool PicturePrintout::WritePostScript(const std::string& file, const wxPrintData& data) {
  if (!painter_) return false;
  // The paper in millimetres, upright; A4 when the printer names none.
  const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId());
  // The print data holds millimetres but the paper database tenths of them, hence the factor of 10
  // here and the division below.
  if (paper == nullptr && data.GetPaperSize().GetWidth() > 0)
    paper = wxThePrintPaperDatabase->FindPaperType(data.GetPaperSize() * 10);
  if (paper == nullptr) paper = wxThePrintPaperDatabase->FindPaperType(wxPAPER_A4);
  PaperSheet sheet;
  if (paper != nullptr) {
    sheet.width = paper->GetWidth() / 10.0;
    sheet.height = paper->GetHeight() / 10.0;
    // The paper's short name, as the page comments give it: "A5" of
    // "A5 sheet, 148 x 210 mm".
    const std::string name = paper->GetName().utf8_string();
    sheet.name = name.substr(0, name.find_first_of(" ,"));
    if (sheet.name.empty()) sheet.name = "A4";
  }
  // Width and height are not swapped for landscape; the turn travels only in this flag.
  sheet.landscape = data.GetOrientation() == wxLANDSCAPE;
  PagePicture drawn;
  write_error_.clear();
  if (!WritePostScriptPage(file, GetTitle().utf8_string(), sheet, margins_, max_dpi_, painter_, &drawn,
                           &write_error_))
    return false;
  picture_size_ = wxSize(drawn.width, drawn.height);
  picture_dpi_ = wxSize(drawn.dpi, drawn.dpi);
  printed_ = true;
  return true;
}

PrintOutcome PrintOut(wxWindow* parent, wxPrintDialogData& data, PicturePrintout& printout, bool prompt) {
  // There is just one page, so the range is pinned to it before any dialog can show it.
  data.SetMinPage(1);
  data.SetMaxPage(1);
  data.SetFromPage(1);
  data.SetToPage(1);
  data.SetAllPages(true);
  const bool to_file = data.GetPrintData().GetPrintMode() == wxPRINT_MODE_FILE && !prompt;
  if (to_file && data.GetPrintData().GetFilename().empty()) return PrintOutcome::Failed;
  if (to_file) {
    return printout.WritePostScript(data.GetPrintData().GetFilename().utf8_string(), data.GetPrintData())
               ? PrintOutcome::Printed
               : PrintOutcome::Failed;
  }
  wxPrinter printer(&data);
  const bool ok = printer.Print(parent, &printout, prompt);
  const wxPrintDialogData used = printer.GetPrintDialogData();
  // A file that cannot be opened ends the job before its first page, yet
  // the printer answers true: only a page that was drawn counts.
  if (ok && printout.PagePrinted()) {
    // The caller's data takes over the dialog's choices only after a real print; a cancelled or
    // failed job does not copy them.
    data = used;
    return PrintOutcome::Printed;
  }
  if (!ok && wxPrinter::GetLastError() == wxPRINTER_CANCELLED) return PrintOutcome::Cancelled;
  return PrintOutcome::Failed;
}

}  // namespace platform
