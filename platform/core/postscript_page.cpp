#include "platform/core/postscript_page.h"

#include <cairo-ps.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "platform/core/replace_file.h"

namespace platform {

namespace {

int MmToDots(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / 25.4)); }

constexpr double kPointsPerMm = 72 / 25.4;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A page comment holds one line of printable text.
std::string CommentText(const std::string& text) {
  std::string out;
  for (const unsigned char c : text.substr(0, 200)) out += c >= ' ' && c != 0x7F ? static_cast<char>(c) : ' ';
  return out;
}

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

bool WritePostScriptPage(const std::string& file, const std::string& title, const PaperSheet& paper,
                         const PageMargins& margins, int dpi, const PagePainter& painter, PagePicture* drawn,
                         std::string* error) {
  if (!painter || dpi <= 0) return false;
  // The page as the picture sees it: across and down.
  const double page_w = paper.landscape ? paper.height : paper.width;
  const double page_h = paper.landscape ? paper.width : paper.height;
  const double area_w = page_w - margins.left - margins.right, area_h = page_h - margins.top - margins.bottom;
  if (area_w <= 1 || area_h <= 1) return false;
  const int w = std::max(1, MmToDots(area_w, dpi)), h = std::max(1, MmToDots(area_h, dpi));

  const double media_w = paper.width * kPointsPerMm, media_h = paper.height * kPointsPerMm;
  std::string ps;
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      cairo_ps_surface_create_for_stream(Append, &ps, media_w, media_h));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  cairo_ps_surface_restrict_to_level(surface.get(), CAIRO_PS_LEVEL_3);
  cairo_ps_surface_dsc_comment(surface.get(), ("%%Title: " + CommentText(title)).c_str());
  cairo_ps_surface_dsc_comment(surface.get(), ("%%DocumentPaperSizes: " + CommentText(paper.name)).c_str());
  cairo_ps_surface_dsc_comment(surface.get(),
                               paper.landscape ? "%%Orientation: Landscape" : "%%Orientation: Portrait");
  {
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    cairo_t* c = cr.get();
    // Landscape: the page's top along the paper's left edge, turned a
    // quarter against the clock.
    if (paper.landscape) {
      cairo_translate(c, 0, media_h);
      cairo_rotate(c, -std::acos(-1.0) / 2);
    }
    cairo_translate(c, margins.left * kPointsPerMm, margins.top * kPointsPerMm);
    // One scale both ways (the area's dots were rounded apart): a line's
    // width is then the same across and down.
    cairo_scale(c, 72.0 / dpi, 72.0 / dpi);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_clip(c);
    VectorSurface page(c, w, h);
    painter(page, dpi, dpi);
    cairo_show_page(c);
    if (cairo_status(c) != CAIRO_STATUS_SUCCESS) return false;
  }
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;

  // As every other file: a new file renamed over the old one, so a failed
  // write leaves an earlier page whole.
  if (!WriteFileReplacing(file, std::string_view(ps), error)) return false;
  if (drawn != nullptr) *drawn = {w, h, dpi};
  return true;
}

}  // namespace platform
