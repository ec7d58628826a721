#include "platform/wx/print.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/generic/printps.h>
#include <wx/print.h>

#include <algorithm>
#include <cmath>

#include "platform/wx/canvas_image.h"

namespace platform {

namespace {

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
  wxRect area(paper.x + MmToDots(margins_.left, ppi_x), paper.y + MmToDots(margins_.top, ppi_y),
              paper.width - MmToDots(margins_.left + margins_.right, ppi_x),
              paper.height - MmToDots(margins_.top + margins_.bottom, ppi_y));
  area.Intersect(wxRect(0, 0, page_w, page_h));
  if (area.width <= 0 || area.height <= 0) return false;
  // One scale for both directions keeps the printer's own aspect of a dot.
  const double scale = std::min(1.0, double(max_dpi_) / std::max(ppi_x, ppi_y));
  const int w = std::max(1, static_cast<int>(area.width * scale)), h = std::max(1, static_cast<int>(area.height * scale));
  Canvas8 picture;
  if (!picture.resize(w, h)) return false;
  const int dpi_x = static_cast<int>(std::lround(ppi_x * scale)), dpi_y = static_cast<int>(std::lround(ppi_y * scale));
  painter_(picture, dpi_x, dpi_y);
  const wxImage image = CanvasToImage(picture);
  if (!image.IsOk()) return false;
  const wxBitmap bitmap(image);
  if (!bitmap.IsOk()) return false;
  double old_x = 1, old_y = 1;
  dc->GetUserScale(&old_x, &old_y);
  dc->SetUserScale(old_x / scale, old_y / scale);
  dc->DrawBitmap(bitmap, static_cast<int>(area.x * scale), static_cast<int>(area.y * scale));
  dc->SetUserScale(old_x, old_y);
  picture_size_ = wxSize(w, h);
  picture_dpi_ = wxSize(dpi_x, dpi_y);
  printed_ = true;
  return true;
}

PrintOutcome PrintOut(wxWindow* parent, wxPrintDialogData& data, PicturePrintout& printout, bool prompt) {
  data.SetMinPage(1);
  data.SetMaxPage(1);
  data.SetFromPage(1);
  data.SetToPage(1);
  data.SetAllPages(true);
  const bool to_file = data.GetPrintData().GetPrintMode() == wxPRINT_MODE_FILE && !prompt;
  if (to_file && data.GetPrintData().GetFilename().empty()) return PrintOutcome::Failed;
  bool ok = false;
  wxPrintDialogData used;
  if (to_file) {
    wxPostScriptPrinter printer(&data);
    ok = printer.Print(parent, &printout, false);
    used = printer.GetPrintDialogData();
  } else {
    wxPrinter printer(&data);
    ok = printer.Print(parent, &printout, prompt);
    used = printer.GetPrintDialogData();
  }
  // A file that cannot be opened ends the job before its first page, yet
  // the printer answers true: only a page that was drawn counts.
  if (ok && printout.PagePrinted()) {
    data = used;
    return PrintOutcome::Printed;
  }
  if (!ok && wxPrinter::GetLastError() == wxPRINTER_CANCELLED) return PrintOutcome::Cancelled;
  return PrintOutcome::Failed;
}

}  // namespace platform
