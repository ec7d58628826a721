// Printing one page that the program draws onto a page surface.
//
// The page covers the paper within the margins. A printer gets it as an
// 8-bit picture drawn at no more than a picture resolution of its own and
// scaled onto the printer, so a fine printer gets the same page without an
// enormous bitmap; a PostScript file gets it as vectors.
#pragma once

#include <wx/cmndata.h>
#include <wx/prntbase.h>

#include <functional>
#include <string>

#include "platform/core/canvas8.h"
#include "platform/core/postscript_page.h"

class wxWindow;

namespace platform {

class PicturePrintout : public wxPrintout {
 public:
  // Draws the page onto the surface, which is sized to the area within the
  // margins, at dpi_x and dpi_y dots per inch across and down.
  using Painter = std::function<void(PageSurface& page, int dpi_x, int dpi_y)>;
  PicturePrintout(const std::string& title, const PageMargins& margins, Painter painter, int max_dpi = 300);

  bool HasPage(int page) override { return page == 1; }
  void GetPageInfo(int* min_page, int* max_page, int* page_from, int* page_to) override;
  bool OnPrintPage(int page) override;

  // The page written as a PostScript file (platform/core/postscript_page.h),
  // for the printer's paper and orientation in data, in dots of the picture
  // resolution: false when it cannot be written, and then a page that was
  // there is left as it was and WriteError() says why.
  bool WritePostScript(const std::string& file, const wxPrintData& data);
  // "FILE could not be written: reason" of the last write that failed.
  const std::string& WriteError() const { return write_error_; }

  // The page reached the printer's drawing surface.
  bool PagePrinted() const { return printed_; }
  // The picture's size and resolution of the last page printed.
  wxSize PictureSize() const { return picture_size_; }
  wxSize PictureDpi() const { return picture_dpi_; }

 private:
  PageMargins margins_;
  Painter painter_;
  int max_dpi_;
  bool printed_ = false;
  std::string write_error_;
  wxSize picture_size_, picture_dpi_;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// Prints the printout; with prompt the print dialog comes first. Print data
// in file mode without a prompt writes PostScript to its file name with no
// dialog at all (the desktop's own printing would ask where), through
// PicturePrintout::WritePostScript: the toolkit's own PostScript writes a
// picture as uncompressed hex, 43 MB for an A4 page. After a print the
// dialog's choices are in data.
PrintOutcome PrintOut(wxWindow* parent, wxPrintDialogData& data, PicturePrintout& printout, bool prompt);

}  // namespace platform
