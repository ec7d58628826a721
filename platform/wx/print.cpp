#include "platform/wx/print.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/mstream.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/zstream.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/replace_file.h"
#include "platform/wx/canvas_image.h"

namespace platform {

namespace {

int MmToDots(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / 25.4)); }

constexpr double kPointsPerMm = 72 / 25.4;

// Four bytes as five characters of 33..117, 'z' for four zeros; the last
// group of n bytes as n + 1 characters. Lines of at most 75 characters.
class Ascii85 {
 public:
  explicit Ascii85(std::string& out) : out_(out) {}
  void Put(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      group_ = group_ << 8 | data[i];
      if (++count_ == 4) Flush(4);
    }
  }
  void Finish() {
    if (count_ > 0) {
      const int n = count_;
      for (int i = count_; i < 4; ++i) group_ <<= 8;
      Flush(n);
    }
    Emit("~>", 2);
    out_ += '\n';
  }

 private:
  void Flush(int n) {
    char digits[5];
    if (n == 4 && group_ == 0) {
      Emit("z", 1);
    } else {
      uint32_t v = group_;
      for (int i = 4; i >= 0; --i) {
        digits[i] = static_cast<char>('!' + v % 85);
        v /= 85;
      }
      Emit(digits, static_cast<size_t>(n) + 1);
    }
    group_ = 0;
    count_ = 0;
  }
  void Emit(const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      out_ += text[i];
      if (++column_ == 75) {
        out_ += '\n';
        column_ = 0;
      }
    }
  }
  std::string& out_;
  uint32_t group_ = 0;
  int count_ = 0, column_ = 0;
};

// The picture's index bytes, rows from the top, Flate-compressed.
bool CompressPicture(const Canvas8& picture, std::vector<uint8_t>& out) {
  wxMemoryOutputStream memory;
  {
    wxZlibOutputStream zlib(memory, 9, wxZLIB_ZLIB);
    for (int32_t y = 0; y < picture.height(); ++y) {
      zlib.Write(picture.row(y), static_cast<size_t>(picture.width()));
      if (zlib.LastWrite() != static_cast<size_t>(picture.width())) return false;
    }
    if (!zlib.Close()) return false;
  }
  out.resize(memory.GetSize());
  return memory.CopyTo(out.data(), out.size()) == out.size();
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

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

bool PicturePrintout::WritePostScript(const std::string& file, const wxPrintData& data) {
  if (!painter_) return false;
  // The paper in millimetres, upright; A4 when the printer names none.
  const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId());
  if (paper == nullptr && data.GetPaperSize().GetWidth() > 0)
    paper = wxThePrintPaperDatabase->FindPaperType(data.GetPaperSize() * 10);
  if (paper == nullptr) paper = wxThePrintPaperDatabase->FindPaperType(wxPAPER_A4);
  const double paper_w = paper ? paper->GetWidth() / 10.0 : 210, paper_h = paper ? paper->GetHeight() / 10.0 : 297;
  // The paper's short name, as the page comments give it: "A5" of
  // "A5 sheet, 148 x 210 mm".
  std::string name = paper ? paper->GetName().utf8_string() : "A4";
  name = name.substr(0, name.find_first_of(" ,"));
  if (name.empty()) name = "A4";
  const bool landscape = data.GetOrientation() == wxLANDSCAPE;
  // The page as the picture sees it: across and down.
  const double page_w = landscape ? paper_h : paper_w, page_h = landscape ? paper_w : paper_h;
  const double area_w = page_w - margins_.left - margins_.right, area_h = page_h - margins_.top - margins_.bottom;
  if (area_w <= 1 || area_h <= 1) return false;
  const int w = std::max(1, MmToDots(area_w, max_dpi_)), h = std::max(1, MmToDots(area_h, max_dpi_));
  Canvas8 picture;
  if (!picture.resize(w, h)) return false;
  painter_(picture, max_dpi_, max_dpi_);
  std::vector<uint8_t> packed;
  if (!CompressPicture(picture, packed)) return false;

  const double media_w = paper_w * kPointsPerMm, media_h = paper_h * kPointsPerMm;
  std::string ps;
  ps += "%!PS-Adobe-3.0\n";
  ps += "%%Title: " + GetTitle().utf8_string() + "\n";
  ps += "%%Pages: 1\n";
  ps += "%%LanguageLevel: 3\n";
  ps += std::string("%%Orientation: ") + (landscape ? "Landscape" : "Portrait") + "\n";
  ps += "%%DocumentPaperSizes: " + name + "\n";
  ps += "%%DocumentMedia: " + name + " " + Number(media_w) + " " + Number(media_h) + " 0 () ()\n";
  ps += "%%BoundingBox: 0 0 " + std::to_string(std::lround(media_w)) + " " + std::to_string(std::lround(media_h)) + "\n";
  ps += "%%EndComments\n";
  ps += "%%BeginSetup\n<< /PageSize [" + Number(media_w) + " " + Number(media_h) + "] >> setpagedevice\n%%EndSetup\n";
  ps += "%%Page: 1 1\n";
  ps += "gsave\n";
  // A landscape page is drawn turned a quarter on the upright paper.
  if (landscape) ps += "90 rotate 0 " + Number(-media_w) + " translate\n";
  ps += Number(margins_.left * kPointsPerMm) + " " + Number((page_h - margins_.top - area_h) * kPointsPerMm) +
        " translate\n";
  ps += Number(area_w * kPointsPerMm) + " " + Number(area_h * kPointsPerMm) + " scale\n";
  ps += "[/Indexed /DeviceRGB 255 <";
  static const char hex[] = "0123456789ABCDEF";
  for (const PaletteEntry& c : picture.colours())
    for (const uint8_t v : {c.r, c.g, c.b}) {
      ps += hex[v >> 4];
      ps += hex[v & 15];
    }
  ps += ">] setcolorspace\n";
  ps += "<< /ImageType 1 /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
        " /BitsPerComponent 8 /Decode [0 255] /ImageMatrix [" + std::to_string(w) + " 0 0 -" + std::to_string(h) +
        " 0 " + std::to_string(h) + "]\n   /DataSource currentfile /ASCII85Decode filter /FlateDecode filter >> image\n";
  Ascii85 encoder(ps);
  encoder.Put(packed.data(), packed.size());
  encoder.Finish();
  ps += "grestore\nshowpage\n%%Trailer\n%%EOF\n";

  // As every other file: a new file renamed over the old one, so a failed
  // write leaves an earlier page whole.
  if (!WriteFileReplacing(file, std::string_view(ps))) return false;
  picture_size_ = wxSize(w, h);
  picture_dpi_ = wxSize(max_dpi_, max_dpi_);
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
    data = used;
    return PrintOutcome::Printed;
  }
  if (!ok && wxPrinter::GetLastError() == wxPRINTER_CANCELLED) return PrintOutcome::Cancelled;
  return PrintOutcome::Failed;
}

}  // namespace platform
