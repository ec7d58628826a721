#include "platform/core/postscript_page.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/core/replace_file.h"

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

// The picture's index bytes, rows from the top, Flate-compressed (a zlib
// stream at the best compression).
bool CompressPicture(const Canvas8& picture, std::vector<uint8_t>& out) {
  z_stream z{};
  if (deflateInit(&z, 9) != Z_OK) return false;
  const uInt width = static_cast<uInt>(picture.width());
  out.assign(deflateBound(&z, static_cast<uLong>(width) * static_cast<uLong>(picture.height())) + 64, 0);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  bool ok = true;
  for (int32_t y = 0; ok && y < picture.height(); ++y) {
    z.next_in = const_cast<Bytef*>(picture.row(y));
    z.avail_in = width;
    ok = deflate(&z, Z_NO_FLUSH) == Z_OK && z.avail_in == 0;
  }
  ok = ok && deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(z.total_out);
  deflateEnd(&z);
  return ok;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

}  // namespace

bool WritePostScriptPage(const std::string& file, const std::string& title, const PaperSheet& paper,
                         const PageMargins& margins, int dpi, const PagePainter& painter, PagePicture* drawn) {
  if (!painter || dpi <= 0) return false;
  // The page as the picture sees it: across and down.
  const double page_w = paper.landscape ? paper.height : paper.width;
  const double page_h = paper.landscape ? paper.width : paper.height;
  const double area_w = page_w - margins.left - margins.right, area_h = page_h - margins.top - margins.bottom;
  if (area_w <= 1 || area_h <= 1) return false;
  const int w = std::max(1, MmToDots(area_w, dpi)), h = std::max(1, MmToDots(area_h, dpi));
  Canvas8 picture;
  if (!picture.resize(w, h)) return false;
  painter(picture, dpi, dpi);
  std::vector<uint8_t> packed;
  if (!CompressPicture(picture, packed)) return false;

  const double media_w = paper.width * kPointsPerMm, media_h = paper.height * kPointsPerMm;
  std::string ps;
  ps += "%!PS-Adobe-3.0\n";
  ps += "%%Title: " + title + "\n";
  ps += "%%Pages: 1\n";
  ps += "%%LanguageLevel: 3\n";
  ps += std::string("%%Orientation: ") + (paper.landscape ? "Landscape" : "Portrait") + "\n";
  ps += "%%DocumentPaperSizes: " + paper.name + "\n";
  ps += "%%DocumentMedia: " + paper.name + " " + Number(media_w) + " " + Number(media_h) + " 0 () ()\n";
  ps += "%%BoundingBox: 0 0 " + std::to_string(std::lround(media_w)) + " " + std::to_string(std::lround(media_h)) + "\n";
  ps += "%%EndComments\n";
  ps += "%%BeginSetup\n<< /PageSize [" + Number(media_w) + " " + Number(media_h) + "] >> setpagedevice\n%%EndSetup\n";
  ps += "%%Page: 1 1\n";
  ps += "gsave\n";
  if (paper.landscape) ps += "90 rotate 0 " + Number(-media_w) + " translate\n";
  ps += Number(margins.left * kPointsPerMm) + " " + Number((page_h - margins.top - area_h) * kPointsPerMm) +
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
  if (drawn != nullptr) *drawn = {w, h, dpi};
  return true;
}

}  // namespace platform
