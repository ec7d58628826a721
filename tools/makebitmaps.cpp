// Draws every picture of the program and writes them as 8-bit .bmp files:
// the boards (wood), the stones in 20 sizes and the big stones, the label
// strips, the backdrop tile, the move-list title and player pictures, the
// splash, the toolbar images, the stone cursors and the application icon.
// All but the splash share one 256-colour table whose index 91 is pure
// green, the transparent colour of stones, labels, cursors, icon and toolbar
// images. Everything is drawn from code (and the DejaVu fonts for digits and
// titles) with fixed seeds, so the files come out the same on every run.
//
// The pictures depend on the FreeType and DejaVu versions that rendered the
// text, so those are written beside them ("font_versions.txt").
//
//   makebitmaps OUTPUT_DIR [FONT_DIR]
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/bmp8.h"
#include "platform/core/canvas8.h"

namespace {

// ---------------------------------------------------------------------------
// Colours and the shared table
// ---------------------------------------------------------------------------

struct Rgb {
  // Channels are on a 0..255 scale but are not limited to it. Dither offsets, noise and diffused
  // error may push them below 0 or above 255, so code that turns a colour into bytes clamps first.
  float r = 0, g = 0, b = 0;
};
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
// t is not clamped: 0 gives a, 1 gives b, and a value outside that range runs past the end
// colours. Gradient callers must therefore scale or clamp their own position.
Rgb mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }
Rgb rgb(int r, int g, int b) { return {float(r), float(g), float(b)}; }
float clampf(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }
// Smoothstep from 0 at e0 to 1 at e1, flat at both ends. The edges must differ, because their
// difference is the divisor. For example smooth(0.6, 0.9, 0.75) has t = 0.5 and returns 0.25 * 2 =
// 0.5.
float smooth(float e0, float e1, float x) {
  const float t = clampf((x - e0) / (e1 - e0), 0, 1);
  return t * t * (3 - 2 * t);
}

// Ranges of the shared table.
constexpr int kWoodFirst = 16, kWoodCount = 64;      // board wood, dark to light
// The 64 greys fill 92..155, between the transparent index 91 and the label colours at 156.
// Changing a first index or count here shifts it into a neighbouring range, because
// make_shared_table writes the ranges without checking for overlap.
constexpr int kGreyFirst = 92, kGreyCount = 64;      // stones, black to white
// Fills 160..191. IndexSet::all_but_transparent leaves this range out, so only a set that names it
// can choose these entries.
constexpr int kBackdropFirst = 160, kBackdropCount = 32;  // the backdrop tile's own colours
constexpr int kLabelText = 156, kLabelOutline = 157;

// Two linear pieces meet at t = 0.55, where both give the middle colour, so there is no jump in
// tone. The divisors 0.55 and 0.45 stretch each piece to a full 0..1 mix.
Rgb wood_ramp(float t) {  // t 0 dark grain .. 1 light wood
  const Rgb dark = rgb(148, 92, 38), mid = rgb(214, 160, 88), light = rgb(246, 208, 140);
  return t < 0.55f ? mix(dark, mid, t / 0.55f) : mix(mid, light, (t - 0.55f) / 0.45f);
}
Rgb backdrop_ramp(float t) {
  const Rgb dark = rgb(30, 10, 9), mid = rgb(71, 29, 27), light = rgb(128, 60, 50);
  return t < 0.5f ? mix(dark, mid, t / 0.5f) : mix(mid, light, (t - 0.5f) / 0.5f);
}

// Fills all 256 entries once: 16 basic colours, wood 16..79, extras 80..90, transparent 91, greys
// 92..155, label colours 156..159, backdrop 160..191, accent ramps 192..243, skin and clothing
// tones 244..254, and white at 255. Entries sit at fixed positions because index sets elsewhere
// refer to them by number.
ColourTable make_shared_table() {
  ColourTable t{};
  auto set = [&](int i, Rgb c) {
    // Clamping comes before the cast, since a value outside 0..255 would wrap round when stored in
    // a byte.
    t[i] = {uint8_t(std::lround(clampf(c.r, 0, 255))), uint8_t(std::lround(clampf(c.g, 0, 255))),
            uint8_t(std::lround(clampf(c.b, 0, 255)))};
  };
  const Rgb basic[16] = {rgb(0, 0, 0),       rgb(128, 0, 0),     rgb(0, 128, 0),     rgb(128, 128, 0),
                         rgb(0, 0, 128),     rgb(128, 0, 128),   rgb(0, 128, 128),   rgb(192, 192, 192),
                         rgb(128, 128, 128), rgb(255, 0, 0),     rgb(0, 200, 0),     rgb(255, 255, 0),
                         rgb(0, 0, 255),     rgb(255, 0, 255),   rgb(0, 255, 255),   rgb(225, 222, 181)};
  for (int i = 0; i < 16; ++i) set(i, basic[i]);
  for (int i = 0; i < kWoodCount; ++i) set(kWoodFirst + i, wood_ramp(i / float(kWoodCount - 1)));
  const Rgb misc[11] = {rgb(240, 240, 240), rgb(212, 212, 212), rgb(160, 160, 160), rgb(100, 100, 100),
                        rgb(60, 60, 60),    rgb(255, 236, 160), rgb(242, 204, 92),  rgb(212, 164, 44),
                        rgb(170, 120, 24),  rgb(120, 80, 12),   rgb(80, 50, 6)};
  for (int i = 0; i < 11; ++i) set(80 + i, misc[i]);
  set(kTransparentIndex, rgb(0, 255, 0));
  for (int i = 0; i < kGreyCount; ++i) {
    const float v = i * 255.0f / (kGreyCount - 1);
    set(kGreyFirst + i, {v, v, v});
  }
  set(kLabelText, rgb(255, 248, 228));
  set(kLabelOutline, rgb(38, 22, 10));
  set(158, rgb(176, 160, 136));
  set(159, rgb(104, 86, 64));
  for (int i = 0; i < kBackdropCount; ++i) set(kBackdropFirst + i, backdrop_ramp(i / float(kBackdropCount - 1)));
  // Accent ramps for the toolbar, title and player pictures.
  auto ramp = [&](int first, int count, Rgb a, Rgb m, Rgb b) {
    // count must be at least 2, as count - 1 is a divisor. With the even counts used below, no
    // step lands on s = 0.5, so the middle colour itself is not stored: for 16 steps the nearest
    // are 7/15 and 8/15. Shapes drawn in that colour get the closest entry from nearest().
    for (int i = 0; i < count; ++i) {
      const float s = i / float(count - 1);
      set(first + i, s < 0.5f ? mix(a, m, s * 2) : mix(m, b, s * 2 - 1));
    }
  };
  ramp(192, 16, rgb(8, 24, 70), rgb(40, 110, 210), rgb(215, 235, 255));  // blue
  ramp(208, 12, rgb(70, 0, 0), rgb(210, 30, 24), rgb(255, 190, 180));    // red
  ramp(220, 12, rgb(0, 50, 12), rgb(40, 160, 50), rgb(190, 245, 190));   // green
  ramp(232, 12, rgb(90, 40, 0), rgb(240, 140, 20), rgb(255, 228, 170));  // amber
  const Rgb skin[11] = {rgb(255, 224, 192), rgb(240, 196, 156), rgb(214, 156, 116), rgb(164, 108, 74),
                        rgb(110, 66, 42),   rgb(60, 36, 24),    rgb(36, 24, 18),    rgb(96, 72, 150),
                        rgb(160, 140, 210), rgb(30, 110, 118),  rgb(110, 190, 196)};
  for (int i = 0; i < 11; ++i) set(244 + i, skin[i]);
  set(255, rgb(255, 255, 255));
  return t;
}

// Built during static initialisation, before main runs. It needs nothing but the constants and
// functions above it, so its place in the initialisation order is not delicate.
const ColourTable kShared = make_shared_table();

// ---------------------------------------------------------------------------
// Noise
// ---------------------------------------------------------------------------

uint32_t hash3(int32_t x, int32_t y, uint32_t seed) {
  // The seed and both coordinates are multiplied by different odd constants before being combined,
  // so neighbouring cells and swapped x and y give unrelated values. Unsigned arithmetic wraps by
  // definition, which also makes negative coordinates well defined and the result the same on
  // every run.
  uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
// Keeps 24 bits because a float holds every integer up to 0xFFFFFF exactly. Both 0 and 1 can be
// returned.
float hashf(int32_t x, int32_t y, uint32_t seed) { return (hash3(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF); }

// Value noise in 0..1 with smooth interpolation; period > 0 wraps lattice
// coordinates so that a tile repeats seamlessly.
float vnoise(float x, float y, uint32_t seed, int period = 0) {
  // floor, not a plain cast, so that negative coordinates fall in the right cell: -0.3 gives cell
  // -1 and fraction 0.7. A cast would give cell 0 and a negative fraction, leaving a seam at zero.
  const int32_t x0 = int32_t(std::floor(x)), y0 = int32_t(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto at = [&](int32_t i, int32_t j) {
    if (period > 0) {
      // The C++ remainder takes the sign of the dividend, so one % is not enough: with period 8,
      // -1 % 8 is -1, and adding 8 and reducing again gives 7. Index 8 becomes 0, which joins the
      // right edge to the left.
      i = ((i % period) + period) % period;
      j = ((j % period) + period) % period;
    }
    return hashf(i, j, seed);
  };
  // The smoothed weights have zero slope at lattice points, so neighbouring cells meet without
  // visible creases. The last line mixes along x on the two rows, then between the rows.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}
// Sums layers of vnoise, each with half the strength and twice the frequency of the one before.
// Dividing by the summed strengths (0.5 + 0.25 + 0.125 = 0.875 for three octaves) brings the
// result back to 0..1. octaves must be at least 1, or that sum is zero.
float fbm(float x, float y, uint32_t seed, int octaves, int period = 0) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each layer has its own seed, otherwise the layers would share one lattice and line up at the
    // origin.
    sum += amp * vnoise(x, y, seed + o * 101, period);
    norm += amp;
    amp *= 0.5f;
    x *= 2;
    y *= 2;
    // The period has to double together with the coordinates. If it stayed fixed, the finer layers
    // would repeat several times within the tile.
    if (period > 0) period *= 2;
  }
  return sum / norm;
}

// ---------------------------------------------------------------------------
// A floating-point picture with coverage, drawn with supersampled shapes
// ---------------------------------------------------------------------------

struct Img {
  int w = 0, h = 0;
  std::vector<Rgb> c;     // premultiplied colour
  std::vector<float> a;   // coverage 0..1
  // Starts as black with zero coverage, which quantise later turns into transparent pixels unless
  // something is drawn there or q.keep is 0.
  Img(int width, int height) : w(width), h(height), c(size_t(width) * height), a(size_t(width) * height, 0) {}
  void fill(Rgb col) {
    std::fill(c.begin(), c.end(), col);
    std::fill(a.begin(), a.end(), 1.0f);
  }
  // Lays col over the pixel with strength k. Two blends at 0.5 on an empty pixel give coverage
  // 0.5, then 0.75, with the stored colour at 0.5 and 0.75 of col. Pixels outside the picture are
  // ignored, so shapes and masks may hang over the border without tests in the callers.
  void blend(int x, int y, Rgb col, float k) {
    if (x < 0 || y < 0 || x >= w || y >= h || k <= 0) return;
    const size_t i = size_t(y) * w + x;
    k = std::min(k, 1.0f);
    c[i] = c[i] * (1 - k) + col * k;
    a[i] = a[i] + k * (1 - a[i]);
  }
  // Divides the coverage back out to get the plain colour; an untouched pixel yields black instead
  // of a division by zero. Unlike blend, it does not check the coordinates.
  Rgb straight(int x, int y) const {
    const size_t i = size_t(y) * w + x;
    return a[i] > 0 ? c[i] * (1 / a[i]) : Rgb{};
  }
};

// Gives 16 samples per pixel, so edge coverage moves in steps of 1/16. The cost of every shape
// grows with the square of this number.
constexpr int kSub = 4;  // samples per pixel side

// Paints every pixel of the box [x0, x1) x [y0, y1) by the share of its
// samples for which inside(x, y) holds, in colour(x, y) of the pixel centre.
void shape(Img& img, float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
           const std::function<Rgb(float, float)>& colour, float opacity = 1) {
  // Rounding outwards keeps partly touched border pixels, and the limits clip the loop to the
  // picture. The box just bounds the work, so it must enclose the whole shape; a box that is too
  // tight would cut the edge off square.
  const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
  const int ix1 = std::min(img.w, int(std::ceil(x1))), iy1 = std::min(img.h, int(std::ceil(y1)));
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      int n = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx)
          if (inside(x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub)) ++n;
      // The colour is asked for once per pixel, at its centre, and that centre can lie just
      // outside the shape when only a corner sample hits. Colour functions must cope with such
      // points, as stone_shade does by limiting its radius.
      if (n) img.blend(x, y, colour(x + 0.5f, y + 0.5f), opacity * n / float(kSub * kSub));
    }
  }
}
// The colour is captured by value, so the returned function stays valid after a temporary passed
// in here is gone.
auto solid(Rgb c) {
  return [c](float, float) { return c; };
}

// The box is one pixel larger than the radius on each side, leaving room for the soft edge.
// Centres may be fractional; a centre at n + 0.5 is the middle of pixel n.
void disc(Img& img, float cx, float cy, float r, const std::function<Rgb(float, float)>& col, float op = 1) {
  shape(
      img, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
      [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, col, op);
}
void ring(Img& img, float cx, float cy, float r0, float r1, Rgb col) {
  shape(
      img, cx - r1 - 1, cy - r1 - 1, cx + r1 + 1, cy + r1 + 1,
      [=](float x, float y) {
        // Squared distances are compared with squared radii, which avoids a square root for each
        // sample. Both radii count as inside, so a ring whose r0 equals the radius of a disc below
        // it leaves no gap.
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= r1 * r1 && d >= r0 * r0;
      },
      solid(col));
}
// Projects the point on the segment and clamps the position to its ends, which is what makes
// strokes round-capped. For a segment (0,0)-(10,0) and the point (13,4), t is 1.3, clamped to 1,
// and the distance to (10,0) is 5. A segment of zero length is treated as a point.
float seg_dist(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len = dx * dx + dy * dy;
  const float t = len > 0 ? clampf(((px - ax) * dx + (py - ay) * dy) / len, 0, 1) : 0;
  const float ex = ax + t * dx - px, ey = ay + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}
struct Pt {
  float x, y;
};
// A polyline of round-capped strokes of width wd.
void stroke(Img& img, const std::vector<Pt>& pts, float wd, Rgb col) {
  // Written as i + 1 < size rather than i < size - 1, because the unsigned size would wrap on an
  // empty list. Fewer than two points draw nothing.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const Pt a = pts[i], b = pts[i + 1];
    const float r = wd / 2;
    // Each segment is a separate blend pass. Without the exclusion in the test below, the soft
    // edge at a joint would be blended twice: a half-covered pixel would end at 0.75 and the joint
    // would look thicker. Only the directly preceding segment is considered.
    shape(
        img, std::min(a.x, b.x) - r - 1, std::min(a.y, b.y) - r - 1, std::max(a.x, b.x) + r + 1,
        std::max(a.y, b.y) + r + 1,
        [=, &pts](float x, float y) {
          if (seg_dist(x, y, a.x, a.y, b.x, b.y) > r) return false;
          // Samples already covered by the previous segment stay as they are.
          if (i > 0 && seg_dist(x, y, pts[i - 1].x, pts[i - 1].y, a.x, a.y) <= r) return false;
          return true;
        },
        solid(col));
  }
}
// Even-odd test: counts the edges crossed by a ray running right from the point. Starting j at the
// last point closes the outline, so callers need not repeat the first one. An empty list skips the
// loop and returns false.
bool in_polygon(const std::vector<Pt>& p, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    // The first condition also protects the division. A horizontal edge has equal y values at both
    // ends, fails the comparison, and never reaches the divisor.
    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
  }
  return in;
}
void polygon(Img& img, const std::vector<Pt>& p, const std::function<Rgb(float, float)>& col, float op = 1) {
  // The limits start inverted, so the first point sets all four. With no points the box stays
  // inverted and shape() has nothing to loop over.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Pt& q : p) {
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  shape(
      img, x0 - 1, y0 - 1, x1 + 1, y1 + 1, [&](float x, float y) { return in_polygon(p, x, y); }, col, op);
}
void rounded_rect(Img& img, float x0, float y0, float x1, float y1, float r,
                  const std::function<Rgb(float, float)>& col, float op = 1) {
  shape(
      img, x0 - 1, y0 - 1, x1 + 1, y1 + 1,
      [=](float x, float y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        // Finds the nearest point of the rectangle shrunk by r and measures from there. Along the
        // straight sides the distance stays within r, so it is in the corners that the test cuts
        // anything away.
        const float cx = clampf(x, x0 + r, x1 - r), cy = clampf(y, y0 + r, y1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
      },
      col, op);
}

// ---------------------------------------------------------------------------
// Text through FreeType
// ---------------------------------------------------------------------------

std::string g_font_dir = "/usr/share/fonts/truetype/dejavu";
// Opened at the start of main and released at its end. text_mask and write_font_versions use it,
// so both have to run between those two points.
FT_Library g_ft;
// Version string of every font file used, by file name.
std::map<std::string, std::string> g_font_versions;

// The font's own version text (its name record 5), ASCII only.
std::string font_version(FT_Face face) {
  // Walks the name records and returns the first version record that yields readable text. The
  // same version can be stored several times for different platforms and languages.
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != TT_NAME_ID_VERSION_STRING) continue;
    // Mac names are single bytes; Windows and Unicode names UTF-16BE.
    const bool wide = name.platform_id != TT_PLATFORM_MACINTOSH;
    std::string text;
    // string_len counts bytes. In UTF-16BE an ASCII letter is a zero byte followed by its code, so
    // wide names are read at the odd positions: 00 56 gives "V". A non-zero high byte marks a
    // character outside ASCII, which is skipped.
    for (FT_UInt k = wide ? 1 : 0; k < name.string_len; k += wide ? 2 : 1) {
      const unsigned char c = name.string[k];
      if (wide && name.string[k - 1] != 0) continue;
      if (c >= 0x20 && c < 0x7F) text += char(c);
    }
    // A record left with no ASCII characters does not end the search; the next version record is
    // tried.
    if (!text.empty()) return text;
  }
  return "unknown";
}

// Coverage values stored row by row. at() returns 0 outside the mask, which grow relies on when it
// looks past the borders.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> v;
  float at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : v[size_t(y) * w + x]; }
};

// The coverage of a text line, tightly cropped to its ink.
Mask text_mask(const std::string& font, float pixel_height, const std::string& text) {
  FT_Face face;
  const std::string path = g_font_dir + "/" + font;
  // A font that cannot be opened ends the program. There is no substitute font, since a different
  // one would silently change the pictures.
  if (FT_New_Face(g_ft, path.c_str(), 0, &face)) {
    std::fprintf(stderr, "cannot load font %s\n", path.c_str());
    std::exit(1);
  }
  // The version is recorded here, as a side effect of drawing text, so the list holds just the
  // fonts that were used. try_emplace keeps the first entry when a font is loaded again at another
  // size.
  g_font_versions.try_emplace(font, font_version(face));
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::lround(pixel_height)));
  // Spare border for glyphs that reach left of the pen or beyond the nominal ascent and descent.
  // It vanishes again when the result is cropped.
  const int pad = 4;
  int pen = pad;
  // FreeType gives these metrics in 1/64 pixel, hence the shift by 6. The descender is negative
  // below the baseline, so it is negated to obtain a height.
  const int asc = int(face->size->metrics.ascender >> 6), desc = int(-face->size->metrics.descender >> 6);
  const int big_h = asc + desc + 2 * pad;
  int big_w = pad * 2;
  // A first pass only adds up the advances to size the buffer; the second renders into it. The
  // extra pixel per character leaves slack for glyphs wider than their advance.
  for (char ch : text) {
    FT_Load_Char(face, FT_ULong(uint8_t(ch)), FT_LOAD_DEFAULT);
    big_w += int(face->glyph->advance.x >> 6) + 1;
  }
  Mask big{big_w, big_h, std::vector<float>(size_t(big_w) * big_h, 0)};
  for (char ch : text) {
    // Going through uint8_t stops a char above 0x7F from becoming a huge code through sign
    // extension. Each byte is taken as one character code, so the text is not decoded as UTF-8.
    FT_Load_Char(face, FT_ULong(uint8_t(ch)), FT_LOAD_RENDER);
    const FT_GlyphSlot g = face->glyph;
    for (unsigned r = 0; r < g->bitmap.rows; ++r)
      for (unsigned c = 0; c < g->bitmap.width; ++c) {
        // bitmap_top is measured upwards from the baseline while picture rows run down, so it is
        // subtracted. The baseline lies at row pad + asc for every glyph, which keeps letters of
        // different heights aligned.
        const int x = pen + g->bitmap_left + int(c), y = pad + asc - g->bitmap_top + int(r);
        if (x >= 0 && y >= 0 && x < big_w && y < big_h)
          big.v[size_t(y) * big_w + x] =
              std::max(big.v[size_t(y) * big_w + x], g->bitmap.buffer[r * g->bitmap.pitch + c] / 255.0f);
      }
    // The pen moves in whole pixels and no kerning is applied, so the spacing depends on the glyph
    // advances alone.
    pen += int(g->advance.x >> 6);
  }
  FT_Done_Face(face);
  // An inverted box, so the first inked pixel sets all four sides. Cropping to the ink lets
  // callers centre text by its visible size rather than by the font's line height.
  int x0 = big_w, y0 = big_h, x1 = -1, y1 = -1;
  for (int y = 0; y < big_h; ++y)
    for (int x = 0; x < big_w; ++x)
      if (big.at(x, y) > 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  // x1 and y1 are the last inked column and row, both included, hence the + 1.
  Mask m{x1 - x0 + 1, y1 - y0 + 1, {}};
  m.v.resize(size_t(m.w) * m.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) m.v[size_t(y) * m.w + x] = big.at(x0 + x, y0 + y);
  return m;
}

// Paints a mask with its top-left corner at (x, y).
void paint_mask(Img& img, const Mask& m, int x, int y, const std::function<Rgb(float, float)>& col, float op = 1) {
  // The colour function receives picture coordinates of the pixel corner, not positions within the
  // mask. Gradients over text must therefore subtract the y at which the mask is painted.
  for (int j = 0; j < m.h; ++j)
    for (int i = 0; i < m.w; ++i) img.blend(x + i, y + j, col(float(x + i), float(y + j)), m.at(i, j) * op);
}

// A mask grown by r pixels (for outlines and shadows).
Mask grow(const Mask& m, float r) {
  // The result is p pixels larger on every side, with p = ceil(r) + 1. To keep it centred on the
  // original it must be painted p pixels further left and up: 2 for r = 1, 3 for r = 1.5, 4 for r
  // = 3.
  const int p = int(std::ceil(r)) + 1;
  Mask g{m.w + 2 * p, m.h + 2 * p, {}};
  g.v.assign(size_t(g.w) * g.h, 0);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      float best = 0;
      for (int dy = -p; dy <= p; ++dy)
        for (int dx = -p; dx <= p; ++dx) {
          const float d = std::sqrt(float(dx * dx + dy * dy));
          // Soft-edged brush: full strength up to r - 0.5 and none from r + 0.5. With r = 1 the
          // pixel itself counts 1, a direct neighbour 0.5 and a diagonal one about 0.09. The
          // strongest contribution wins, so overlapping strokes do not add up.
          const float k = clampf(r + 0.5f - d, 0, 1);
          if (k > 0) best = std::max(best, m.at(x - p + dx, y - p + dy) * k);
        }
      g.v[size_t(y) * g.w + x] = best;
    }
  return g;
}

// Kanji numerals one to ten drawn as strokes in a unit box.
std::vector<std::vector<Pt>> kanji_strokes(int n) {
  // Coordinates run 0..1 with y downwards, and each inner list is one stroke that may bend. Any
  // number outside 1..9 yields the sign for ten, so larger numbers have to be split by the caller.
  switch (n) {
    case 1: return {{{0.08f, 0.52f}, {0.92f, 0.5f}}};
    case 2: return {{{0.2f, 0.3f}, {0.8f, 0.3f}}, {{0.08f, 0.76f}, {0.92f, 0.74f}}};
    case 3: return {{{0.18f, 0.18f}, {0.82f, 0.18f}}, {{0.26f, 0.5f}, {0.74f, 0.5f}}, {{0.08f, 0.84f}, {0.92f, 0.84f}}};
    case 4:
      return {{{0.12f, 0.2f}, {0.12f, 0.88f}},
              {{0.12f, 0.2f}, {0.88f, 0.2f}, {0.88f, 0.88f}},
              {{0.12f, 0.84f}, {0.88f, 0.84f}},
              {{0.4f, 0.2f}, {0.38f, 0.46f}, {0.24f, 0.64f}},
              {{0.6f, 0.2f}, {0.6f, 0.58f}, {0.88f, 0.6f}}};
    case 5:
      return {{{0.16f, 0.14f}, {0.84f, 0.14f}},
              {{0.48f, 0.14f}, {0.38f, 0.86f}},
              {{0.2f, 0.46f}, {0.74f, 0.46f}, {0.72f, 0.86f}},
              {{0.06f, 0.86f}, {0.94f, 0.86f}}};
    case 6:
      return {{{0.48f, 0.06f}, {0.56f, 0.2f}},
              {{0.08f, 0.36f}, {0.92f, 0.36f}},
              {{0.38f, 0.54f}, {0.18f, 0.88f}},
              {{0.62f, 0.54f}, {0.86f, 0.88f}}};
    case 7:
      return {{{0.06f, 0.46f}, {0.94f, 0.36f}}, {{0.4f, 0.08f}, {0.4f, 0.78f}, {0.5f, 0.88f}, {0.9f, 0.88f}, {0.9f, 0.74f}}};
    case 8: return {{{0.4f, 0.18f}, {0.34f, 0.56f}, {0.1f, 0.9f}}, {{0.6f, 0.18f}, {0.68f, 0.56f}, {0.92f, 0.9f}}};
    case 9:
      return {{{0.14f, 0.36f}, {0.68f, 0.36f}, {0.68f, 0.8f}, {0.8f, 0.88f}, {0.94f, 0.88f}, {0.94f, 0.74f}},
              {{0.46f, 0.08f}, {0.42f, 0.5f}, {0.1f, 0.92f}}};
    default: return {{{0.06f, 0.46f}, {0.94f, 0.46f}}, {{0.5f, 0.06f}, {0.5f, 0.94f}}};
  }
}

// ---------------------------------------------------------------------------
// Quantising to a colour table
// ---------------------------------------------------------------------------

constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The table entries a picture may use. Limiting the choice keeps, for instance, wood from picking
// up a stray accent colour that happens to be close.
struct IndexSet {
  std::vector<int> idx;
  static IndexSet range(int first, int count) {
    IndexSet s;
    for (int i = 0; i < count; ++i) s.idx.push_back(first + i);
    return s;
  }
  // Without the exclusion of the transparent index, a bright green pixel could become a hole in
  // the picture. The backdrop's entries are left out too, so pictures painted with backdrop_ramp
  // through this set receive the closest of the other colours.
  static IndexSet all_but_transparent() {
    IndexSet s;
    for (int i = 0; i < 256; ++i)
      if (i != kTransparentIndex && (i < kBackdropFirst || i >= kBackdropFirst + kBackdropCount)) s.idx.push_back(i);
    return s;
  }
  IndexSet& add(const IndexSet& o) {
    idx.insert(idx.end(), o.idx.begin(), o.idx.end());
    return *this;
  }
};

// Weighted squared distance, with green counting most and blue least, roughly as the eye judges
// brightness. The set must not be empty. On a tie the entry listed first wins, so the order of the
// set can affect the result.
int nearest(const ColourTable& t, const IndexSet& set, Rgb c) {
  int best = set.idx[0];
  float bd = 1e30f;
  for (int i : set.idx) {
    const float dr = t[i].r - c.r, dg = t[i].g - c.g, db = t[i].b - c.b;
    const float d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (d < bd) {
      bd = d;
      best = i;
    }
  }
  return best;
}

struct Quant {
  // Only a pointer, so the set must outlive the call to quantise. Callers pass file-level
  // constants or function-local statics.
  const IndexSet* set;
  float dither = 0;        // ordered dither amplitude in colour units
  Rgb edge{240, 240, 240};  // what partly covered pixels are blended with
  float keep = 0.5f;       // coverage below this becomes transparent
};

// Turns a drawn picture into indices of the shared table, pixel by pixel. With keep at 0 no pixel
// becomes transparent, which is how the opaque pictures are made.
Canvas8 quantise(const Img& img, const Quant& q) {
  Canvas8 out(img.w, img.h);
  out.colours() = kShared;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const size_t i = size_t(y) * img.w + x;
      if (img.a[i] < q.keep) {
        out.set(x, y, kTransparentIndex);
        continue;
      }
      // The stored colour is already multiplied by its coverage, so just the missing part is
      // filled with the edge colour. White at coverage 0.75 over edge 240 gives 191.25 + 60 =
      // 251.25.
      Rgb c = img.c[i] + q.edge * (1 - img.a[i]);
      // The matrix values 0..15 become an offset from -0.5 to +0.5 times the amplitude: a dither
      // of 7 shifts a pixel by at most 3.5. All three channels move together, which changes
      // brightness but not hue, and the pattern depends on position alone.
      const float d = (kBayer[y & 3][x & 3] / 15.0f - 0.5f) * q.dither;
      c = c + Rgb{d, d, d};
      out.set(x, y, uint8_t(nearest(kShared, *q.set, c)));
    }
  return out;
}

// Median cut to a table of its own, then error diffusion (for the splash).
Canvas8 quantise_own_table(const Img& img) {
  struct Box {
    std::vector<uint32_t> px;
  };
  std::vector<uint32_t> all;
  all.reserve(img.c.size());
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const Rgb c = img.straight(x, y);
      // Packs a pixel as 0xRRGGBB so that boxes can be sorted and measured as plain integers.
      // Fractions are dropped here, but the diffusion pass below goes back to the unrounded
      // picture.
      all.push_back(uint32_t(clampf(c.r, 0, 255)) << 16 | uint32_t(clampf(c.g, 0, 255)) << 8 |
                    uint32_t(clampf(c.b, 0, 255)));
    }
  std::vector<Box> boxes{{all}};
  auto chan = [](uint32_t p, int ch) { return int(p >> (16 - 8 * ch) & 255); };
  // Each pass splits one box in two until there are 256 or nothing is left to split.
  while (boxes.size() < 256) {
    // Split the box with the widest channel range, weighted by its size.
    size_t pick = 0;
    int pick_ch = 0;
    double pick_score = -1;
    for (size_t b = 0; b < boxes.size(); ++b) {
      // A box with one pixel cannot give two non-empty halves.
      if (boxes[b].px.size() < 2) continue;
      for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (uint32_t p : boxes[b].px) {
          lo = std::min(lo, chan(p, ch));
          hi = std::max(hi, chan(p, ch));
        }
        // The square root keeps large areas important without letting them take every split. A
        // range of 40 over 10000 pixels scores 4000, ahead of a range of 200 over 100 pixels with
        // 2000.
        const double score = double(hi - lo) * std::sqrt(double(boxes[b].px.size()));
        if (score > pick_score) {
          pick_score = score;
          pick = b;
          pick_ch = ch;
        }
      }
    }
    // Zero means that each remaining box holds a single colour, so the picture needs fewer than
    // 256 entries.
    if (pick_score <= 0) break;
    // A reference into the vector of boxes, which push_back may move to new storage. All work on v
    // has to be finished before the new box is appended.
    std::vector<uint32_t>& v = boxes[pick].px;
    std::sort(v.begin(), v.end(), [&](uint32_t a, uint32_t b) { return chan(a, pick_ch) < chan(b, pick_ch); });
    // Cuts at the middle position, not at the middle value, so both halves hold about the same
    // number of pixels. Pixels of equal colour can end up on both sides.
    Box upper{std::vector<uint32_t>(v.begin() + v.size() / 2, v.end())};
    v.resize(v.size() / 2);
    boxes.push_back(std::move(upper));
  }
  Canvas8 out(img.w, img.h);
  IndexSet set;
  // Each box gives the average of its pixels as one entry, and only filled entries join the set
  // that nearest may choose from. Index 91 has no special role in this table.
  for (size_t b = 0; b < 256; ++b) {
    if (b < boxes.size() && !boxes[b].px.empty()) {
      double s[3] = {0, 0, 0};
      for (uint32_t p : boxes[b].px)
        for (int ch = 0; ch < 3; ++ch) s[ch] += chan(p, ch);
      const double n = double(boxes[b].px.size());
      out.colours()[b] = {uint8_t(std::lround(s[0] / n)), uint8_t(std::lround(s[1] / n)), uint8_t(std::lround(s[2] / n))};
      set.idx.push_back(int(b));
    }
  }
  // Error for the current and the following row, with one spare column at each end. Pixel x is
  // kept at x + 1, so spreading to the left and right neighbours needs no border test.
  std::vector<Rgb> err(size_t(img.w + 2) * 2);
  for (int y = 0; y < img.h; ++y) {
    // The two halves swap roles on every line. The next row must be cleared before use, as it
    // still holds the error of the row just finished.
    Rgb* cur = &err[size_t(y & 1) * (img.w + 2)];
    Rgb* next = &err[size_t((y + 1) & 1) * (img.w + 2)];
    std::fill(next, next + img.w + 2, Rgb{});
    for (int x = 0; x < img.w; ++x) {
      const Rgb want = img.straight(x, y) + cur[x + 1];
      const int i = nearest(out.colours(), set, want);
      out.set(x, y, uint8_t(i));
      const Rgb got = rgb(out.colours()[i].r, out.colours()[i].g, out.colours()[i].b);
      const Rgb e = (want + got * -1) * 0.9f;  // a little damping keeps flat areas calm
      // Floyd-Steinberg weights: 7/16 to the right, then 3/16, 5/16 and 1/16 to the row below.
      // They add up to 1, so the damping above is what reduces the error passed on to 90 percent.
      cur[x + 2] = cur[x + 2] + e * (7 / 16.0f);
      next[x] = next[x] + e * (3 / 16.0f);
      next[x + 1] = next[x + 1] + e * (5 / 16.0f);
      next[x + 2] = next[x + 2] + e * (1 / 16.0f);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------

std::string g_out;
// Counts pictures written through save; the font version list is not included.
int g_written = 0;

// Ends the program on the first failed write, so reaching the end of main means that all pictures
// were stored.
void save(const std::string& name, const Canvas8& pic) {
  std::string error;
  if (!write_bmp8(g_out + "/" + name, pic, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  ++g_written;
}
void save_bitmap(uint32_t id, const Canvas8& pic) { save(bitmap_file_name(id), pic); }

// One line for the FreeType library, then one per font file.
void write_font_versions() {
  // Has to come after the last text_mask call, which fills the version map, and before FreeType is
  // released. The map is sorted by file name, so the lines do not depend on the order in which
  // fonts were used.
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(g_ft, &major, &minor, &patch);
  std::string text = "FreeType " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + "\n";
  for (const auto& [font, version] : g_font_versions) text += font + " " + version + "\n";
  const std::string path = g_out + "/font_versions.txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  // fclose is part of the check because buffered data may reach the disk only then, so a full disk
  // can show up at that point.
  if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

const IndexSet kWoodSet = IndexSet::range(kWoodFirst, kWoodCount);
const IndexSet kGreySet = IndexSet::range(kGreyFirst, kGreyCount);
const IndexSet kAnySet = IndexSet::all_but_transparent();
// Stones need wood tones besides the greys: their soft rims and shadows are mixed with the board
// colour, and greys alone would give a colourless fringe.
IndexSet stone_set() {
  IndexSet s = kGreySet;
  s.add(kWoodSet);
  return s;
}
// Copies the two sets above during static initialisation, which runs in order of definition within
// a source file. It must stay below them.
const IndexSet kStoneSet = stone_set();

// t = 0.72 lies (0.72 - 0.55) / 0.45 = 0.38 of the way from the middle to the light wood, about
// (226, 178, 108).
const Rgb kBoardMean = wood_ramp(0.72f);  // what a stone's soft edge fades into

// ---------------------------------------------------------------------------
// Boards
// ---------------------------------------------------------------------------

// Straight-grained wood in board coordinates u, v in 0..1; the same board at
// every resolution.
float wood_tone(float u, float v) {
  // Shifts the grain sideways by at most 0.006 of the board, so that the lines waver slightly.
  // Noise is sampled far more slowly along v than along u in most terms here, which stretches it
  // into lengthwise grain.
  const float warp = 0.012f * (fbm(u * 2, v * 0.8f, 11, 3) - 0.5f);
  const float w = u + warp;
  // Growth rings seen edge on: each ring ends in a narrow band of darker
  // late wood; spacing and darkness vary from ring to ring.
  const float ring_pos = w * 34 + 5.0f * fbm(w * 3, v * 0.25f, 23, 3);
  // The whole part numbers the ring and the fraction tells how far across it the point lies.
  // Hashing the number gives each ring one fixed darkness between 0.35 and 1.
  const float ring = std::floor(ring_pos);
  const float f = ring_pos - ring;
  const float strength = 0.35f + 0.65f * hashf(int32_t(ring), 0, 57);
  // Rises slowly from 0.6 to 0.9 of the ring and drops quickly by 1.0, so the band has a soft side
  // and a sharp side.
  const float line = smooth(0.6f, 0.9f, f) * (1 - smooth(0.9f, 1.0f, f));
  const float streak = fbm(w * 9, v * 0.35f, 41, 3);  // long colour streaks along the grain
  const float fine = fbm(w * 220, v * 3, 31, 2);
  // Before the rim is applied the tone lies between about 0.30 and 0.90, so there is room to take
  // off 0.16 at the edge without reaching the clamp.
  float t = 0.76f - 0.32f * line * strength + 0.22f * (streak - 0.5f) + 0.06f * (fine - 0.5f);
  // A slightly darker rim suggests the board's edge.
  const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
  // The rim covers the outer 1.2 percent of the side, about 7 pixels on the 614 board.
  t -= 0.16f * (1 - smooth(0.0f, 0.012f, edge));
  return clampf(t, 0, 1);
}

void make_board(uint32_t id, int size) {
  Img img(size, size);
  const int ss = 3;  // supersample the grain so small boards stay smooth
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float t = 0;
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) t += wood_tone((x + (i + 0.5f) / ss) / size, (y + (j + 0.5f) / ss) / size);
      // The nine tone samples are averaged before the colour is looked up. Dividing by size above
      // keeps coordinates in 0..1, so all board sizes show the same grain.
      img.blend(x, y, wood_ramp(t / (ss * ss)), 1);
    }
  save_bitmap(id, quantise(img, {&kWoodSet, 7.0f, {}, 0.0f}));
}

// ---------------------------------------------------------------------------
// Stones
// ---------------------------------------------------------------------------

// Shade of a stone surface at (x, y) relative to its centre, radius r;
// black or white, in 0..255 grey.
float stone_shade(bool black, float dx, float dy, float r) {
  const float nx0 = dx / r, ny0 = dy / r;
  // Limited to 1 because pixel centres just outside the stone are shaded too; without it the
  // square root below would get a negative argument.
  const float rr = std::min(1.0f, nx0 * nx0 + ny0 * ny0);
  // A go stone is a flat lens: a shallow dome.
  float nx = nx0 * 0.75f, ny = ny0 * 0.75f, nz = std::sqrt(1 - rr) + 0.45f;
  const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
  nx /= len;
  ny /= len;
  nz /= len;
  const float lx = -0.45f, ly = -0.55f, lz = 0.70f;  // light from the upper left
  // Brightness from the angle between surface and light. Parts facing away would give a negative
  // value and are cut to 0.
  const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
  // Half vector with the viewer straight above.
  float hx = lx, hy = ly, hz = lz + 1;
  // The half vector lies between the light and a viewer straight above. The highlight is strongest
  // where the surface faces it, and the high powers used below narrow it to a small spot.
  const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  hx /= hl;
  hy /= hl;
  hz /= hl;
  const float highlight = std::max(0.0f, nx * hx + ny * hy + nz * hz);
  if (black) {
    // Starts from a dark base of 14 and adds a tight bright spot (power 28) and a wide faint sheen
    // (power 6). The cap at 235 keeps the highlight of a black stone short of white.
    const float v = 14 + 40 * diffuse * diffuse + 150 * std::pow(highlight, 28.0f) + 40 * std::pow(highlight, 6.0f);
    return clampf(v, 0, 235);
  }
  // Faint shell lines on white stones: a sine of the distance from a point well outside the stone,
  // to the lower left, so the rings show as shallow arcs. The factor 1 - rr in the next line fades
  // them out towards the rim.
  const float shell = 3.5f * std::sin((std::sqrt((dx + 2.2f * r) * (dx + 2.2f * r) + (dy - 1.4f * r) * (dy - 1.4f * r)) / r) * 18);
  const float v = 150 + 92 * diffuse + 30 * std::pow(highlight, 18.0f) + shell * (1 - rr);
  return clampf(v, 0, 255);
}

// A stone of diameter d at the top left of a size x size picture, its shadow
// in the margin to the right and below.
Canvas8 make_stone(bool black, int size, float d) {
  Img img(size, size);
  const float r = d / 2, cx = d / 2, cy = d / 2;
  // The space left for a shadow. A 39 picture with a 37 stone has 2, and the offset is min(2,
  // max(1, 2.22)) = 2. Where stone and picture are equally large there is none, and the shadow is
  // skipped.
  const float margin = float(size) - d;
  if (margin >= 1) {
    const float off = std::min(margin, std::max(1.0f, d * 0.06f));
    // The shadow is mixed with the board colour in advance, since an indexed pixel is either
    // transparent or solid and cannot darken what lies beneath.
    const Rgb shadow = mix(kBoardMean, rgb(40, 25, 10), 0.55f);
    disc(img, cx + off, cy + off, r, solid(shadow));
  }
  disc(img, cx, cy, r, [&](float x, float y) {
    const float g = stone_shade(black, x - cx, y - cy, r);
    return Rgb{g, g, g};
  });
  // The low limit of 0.3 keeps thinly covered rim pixels. They are filled up with the board's
  // average colour, so the stone seems to melt into the wood.
  return quantise(img, {&kStoneSet, 0, kBoardMean, 0.3f});
}

// ---------------------------------------------------------------------------
// Label strips
// ---------------------------------------------------------------------------

// Cream text with a dark outline on transparent green.
void label_glyph(Img& img, const Mask& m, int x, int y) {
  // Grows the text by one pixel for the outline. Half the difference in width recovers the margin
  // that grow added, so the outline stays centred; it is painted first and the text covers its
  // middle.
  const Mask o = grow(m, 1.0f);
  const int p = (o.w - m.w) / 2;
  paint_mask(img, o, x - p, y - p, solid(rgb(38, 22, 10)));
  paint_mask(img, m, x, y, solid(rgb(255, 248, 228)));
}
Canvas8 finish_label(const Img& img) {
  static const IndexSet set = [] {
    IndexSet s;
    s.idx = {kLabelText, kLabelOutline, 158, 159};
    return s;
  }();
  // The edge colour equals the outline colour, so half-covered rim pixels stay dark instead of
  // picking up a light fringe.
  return quantise(img, {&set, 0, rgb(38, 22, 10), 0.45f});
}

Canvas8 make_top_strip(int length, int n) {
  Img img(length, 17);
  for (int i = 1; i <= n; ++i) {
    const float cell = float(length) / n;
    // The digits shrink with the spacing: 19 lines on a 328 strip give cells of 17.3 pixels and a
    // size of 11, while 9 lines on 614 reach the cap of 13. Two-digit numbers use the condensed
    // face to fit the same cell.
    const float size = std::min(13.0f, std::floor(cell * 0.66f));
    const Mask m = text_mask(i < 10 ? "DejaVuSans-Bold.ttf" : "DejaVuSansCondensed-Bold.ttf", size, std::to_string(i));
    // Line i is centred in its own cell, at cell * (i - 0.5). Rounding happens once, on the final
    // position, so errors do not build up along the strip.
    const int x = int(std::lround(cell * (i - 0.5f) - m.w / 2.0f));
    label_glyph(img, m, x, (17 - m.h) / 2);
  }
  return finish_label(img);
}

void draw_kanji(Img& img, int n, float x, float y, float w, float h, float wd) {
  for (const auto& s : kanji_strokes(n)) {
    std::vector<Pt> pts;
    for (Pt p : s) pts.push_back({x + p.x * w, y + p.y * h});
    stroke(img, pts, wd, rgb(255, 248, 228));
  }
}

Canvas8 make_side_strip(int length, int n) {
  // Draw the strokes large on a mask and scale down, so thin strokes stay
  // smooth; then outline like the digits.
  const int k = 4;
  // Four times the final size in both directions. Only its coverage is read later, so the colour
  // draw_kanji paints with has no effect on the result.
  Img big(17 * k, length * k);
  const float slice = float(length) / n;
  for (int i = 1; i <= n; ++i) {
    const float top = slice * (i - 1) * k;
    if (i <= 10) {
      // Leaves at least 3 pixels between neighbouring signs, and caps the size at 12 of the
      // strip's 17 pixels so that the outline fits.
      const float s = std::min(12.0f, slice - 3) * k;
      draw_kanji(big, i, (17 * k - s) / 2, top + (slice * k - s) / 2, s, s, 1.7f * k);
    } else {  // ten above the units
      // Two signs share the slice, so each gets half its height less a small gap. With 19 lines on
      // 328 the slice is 17.3, giving signs about 7.6 high and 12 wide.
      const float s = std::min(12.0f, (slice - 2) / 2) * k;
      const float w = std::min(12.0f, slice - 3) * k;
      // Centres the pair: two signs plus a gap of k, which is one pixel after scaling down.
      const float y0 = top + (slice * k - 2 * s - k) / 2;
      draw_kanji(big, 10, (17 * k - w) / 2, y0, w, s, 1.6f * k);
      draw_kanji(big, i - 10, (17 * k - w) / 2, y0 + s + k, w, s, 1.6f * k);
    }
  }
  Mask m{17, length, std::vector<float>(size_t(17) * length, 0)};
  for (int y = 0; y < length; ++y)
    for (int x = 0; x < 17; ++x) {
      float s = 0;
      // Averages the 16 large pixels behind each final one into its coverage.
      for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) s += big.a[size_t(y * k + j) * big.w + x * k + i];
      m.v[size_t(y) * 17 + x] = s / (k * k);
    }
  Img img(17, length);
  label_glyph(img, m, 0, 0);
  return finish_label(img);
}

// ---------------------------------------------------------------------------
// Backdrop tile: dark red cloth, seamless
// ---------------------------------------------------------------------------

void make_backdrop() {
  // The size ties the three patterns together: each must repeat after 128 pixels or the tile shows
  // seams. A new size has to keep all of them whole.
  const int n = 128;
  Img img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = x / float(n), v = y / float(n);
      // u * 8 runs through 8 lattice cells across the tile, matching the period of 8 passed last.
      const float cloud = fbm(u * 8, v * 8, 77, 4, 8);
      // A fine weave: threads every 4 pixels, over and under.
      const float weave = 0.5f + 0.5f * std::sin(x * 3.14159f / 2) * std::sin(y * 3.14159f / 2);
      // x * 0.5 covers 64 cells, hence the period n / 2. The weave above repeats every 4 pixels,
      // which also divides 128.
      const float fleck = vnoise(x * 0.5f, y * 0.5f, 91, n / 2);
      const float t = 0.5f + 0.5f * (cloud - 0.5f) + 0.12f * (weave - 0.5f) + 0.08f * (fleck - 0.5f);
      img.blend(x, y, backdrop_ramp(clampf(t, 0, 1)), 1);
    }
  static const IndexSet set = IndexSet::range(kBackdropFirst, kBackdropCount);
  save_bitmap(252, quantise(img, {&set, 5.0f, {}, 0.0f}));
}

// ---------------------------------------------------------------------------
// Move-list title and player pictures
// ---------------------------------------------------------------------------

void stone_picture(Img& img, bool black, float cx, float cy, float r, bool shadow = true) {
  // A half-transparent shadow for opaque backgrounds. Pictures with transparency pass shadow =
  // false: at coverage 0.55 it would pass their limits and turn into a solid dark crescent.
  if (shadow) disc(img, cx + r * 0.08f, cy + r * 0.1f, r, solid(rgb(10, 4, 2)), 0.55f);
  disc(img, cx, cy, r, [=](float x, float y) {
    const float g = stone_shade(black, x - cx, y - cy, r);
    return Rgb{g, g, g};
  });
}

// The panel behind the player pictures: the backdrop's red, lit from above.
void panel(Img& img) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const float u = x / float(img.w) - 0.5f, v = y / float(img.h) - 0.35f;
      // Brightest at the middle, 35 percent down, and falling to the darkest tone at a distance of
      // about 0.69. The corners lie beyond that, so the clamp is needed.
      const float t = clampf(0.62f - 0.9f * std::sqrt(u * u + v * v), 0, 1);
      img.blend(x, y, backdrop_ramp(t), 1);
    }
}

// Opaque result: with a limit of 0 no pixel becomes transparent.
Canvas8 finish_picture(const Img& img) { return quantise(img, {&kAnySet, 6.0f, {}, 0.0f}); }

void make_title() {
  Img img(248, 84);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const float v = y / float(img.h);
      img.blend(x, y, mix(backdrop_ramp(0.7f), backdrop_ramp(0.15f), v), 1);
    }
  // A thin gold rule above and below.
  shape(img, 0, 3, 248, 5, [](float, float) { return true; }, solid(rgb(212, 164, 44)));
  shape(img, 0, 79, 248, 81, [](float, float) { return true; }, solid(rgb(212, 164, 44)));
  stone_picture(img, true, 34, 44, 19);
  stone_picture(img, false, 56, 46, 19);
  const Mask m = text_mask("DejaVuSerif-Bold.ttf", 30, "Velmora");
  const Mask s = text_mask("DejaVuSans-Bold.ttf", 13, "G O");
  // Centres the name in the space to the right of the two stones, which starts at x = 82.
  const int tx = 82 + (248 - 82 - m.w) / 2;
  // The grown mask has a margin of 3, so painting it at tx - 2 and 14 places the dark copy one
  // pixel right of and one below the letters.
  paint_mask(img, grow(m, 1.5f), tx - 2, 14, solid(rgb(20, 6, 4)), 0.8f);
  paint_mask(img, m, tx, 16, [&](float, float y) { return mix(rgb(255, 236, 160), rgb(212, 150, 40), (y - 16) / m.h); });
  paint_mask(img, s, tx + (m.w - s.w) / 2, 16 + m.h + 8, solid(rgb(240, 220, 190)));
  save_bitmap(315, finish_picture(img));
}

void make_side_pictures() {
  for (bool black : {true, false}) {
    Img img(144, 144);
    panel(img);
    stone_picture(img, black, 70, 68, 50);
    save_bitmap(black ? 338 : 341, finish_picture(img));
  }
}

void make_computer_picture() {
  Img img(144, 144);
  // Painted from back to front, since later shapes cover earlier ones: panel, stand, case, screen,
  // then the board.
  panel(img);
  // Monitor: bezel, screen with a small board, stand.
  polygon(img, {{60, 104}, {84, 104}, {92, 120}, {52, 120}}, solid(rgb(160, 160, 160)));
  rounded_rect(img, 38, 118, 106, 126, 3, solid(rgb(212, 212, 212)));
  rounded_rect(img, 18, 24, 126, 106, 8, [](float, float y) { return mix(rgb(230, 230, 230), rgb(140, 140, 140), (y - 24) / 82); });
  rounded_rect(img, 26, 32, 118, 96, 3, [](float x, float y) {
    return mix(rgb(40, 110, 210), rgb(8, 24, 70), clampf(((x - 26) / 92 + (y - 32) / 64) / 2, 0, 1));
  });
  // A board on the screen.
  rounded_rect(img, 46, 38, 98, 90, 2, solid(wood_ramp(0.7f)));
  for (int i = 0; i < 5; ++i) {
    const float p = 50 + i * 11;
    shape(img, p - 0.5f, 42, p + 0.5f, 86, [](float, float) { return true; }, solid(rgb(60, 36, 24)));
    shape(img, 50, p - 4 - 0.5f + 4, 94, p + 0.5f, [](float, float) { return true; }, solid(rgb(60, 36, 24)));
  }
  stone_picture(img, true, 61, 53, 5, false);
  stone_picture(img, false, 72, 64, 5, false);
  stone_picture(img, true, 83, 64, 5, false);
  stone_picture(img, false, 61, 75, 5, false);
  // Power light.
  disc(img, 112, 101, 2, solid(rgb(40, 160, 50)));
  save_bitmap(339, finish_picture(img));
}

void make_human_picture() {
  Img img(144, 144);
  panel(img);
  // Shoulders and body.
  shape(
      img, 20, 86, 124, 144,
      [](float x, float y) {
        // An ellipse centred near the bottom edge, so just its upper part shows as shoulders.
        const float dx = (x - 72) / 50, dy = (y - 140) / 48;
        return dx * dx + dy * dy <= 1 && y < 144;
      },
      [](float x, float) { return mix(rgb(40, 110, 210), rgb(8, 24, 70), clampf((x - 30) / 90, 0, 1)); });
  // Collar.
  polygon(img, {{60, 94}, {72, 110}, {84, 94}}, solid(rgb(240, 240, 240)));
  // Neck and head.
  rounded_rect(img, 63, 78, 81, 98, 6, solid(rgb(214, 156, 116)));
  disc(img, 72, 58, 26, [](float x, float y) {
    return mix(rgb(255, 224, 192), rgb(214, 156, 116), clampf(((x - 50) / 44 + (y - 36) / 44) / 2, 0, 1));
  });
  // Hair.
  shape(
      img, 44, 28, 100, 60,
      [](float x, float y) {
        const float dx = (x - 72) / 27.5f, dy = (y - 56) / 28;
        // The hairline is a curve: y = 44 at the middle and about 50 at 22 pixels to either side.
        // Hair is drawn after the head so that it covers the top of it.
        return dx * dx + dy * dy <= 1 && y < 50 - 6 * std::cos((x - 72) / 14);
      },
      solid(rgb(60, 36, 24)));
  // Eyes and a smile.
  disc(img, 63, 60, 2.4f, solid(rgb(36, 24, 18)));
  disc(img, 81, 60, 2.4f, solid(rgb(36, 24, 18)));
  stroke(img, {{62, 70}, {67, 74}, {72, 75}, {77, 74}, {82, 70}}, 2.2f, rgb(164, 108, 74));
  save_bitmap(340, finish_picture(img));
}

// ---------------------------------------------------------------------------
// Splash: its own colour table
// ---------------------------------------------------------------------------

void make_splash() {
  Img img(640, 480);
  // Deep red-brown vignette.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const float u = (x - 400) / 640.0f, v = (y - 220) / 480.0f;
      const float t = clampf(0.75f - 1.1f * std::sqrt(u * u + v * v), 0, 1);
      // The noise lightens or darkens all channels by up to 3, which breaks up the smooth gradient
      // and helps against visible bands.
      img.blend(x, y, mix(rgb(14, 4, 3), rgb(98, 40, 34), t) + Rgb{1, 1, 1} * (6 * (fbm(x / 90.0f, y / 90.0f, 5, 3) - 0.5f)), 1);
    }
  // A board seen from above, turned a little, running off the right edge.
  const float bx = 470, by = 250, half = 250, ang = -0.12f;
  // to_board and from_board below are inverses of each other. Board coordinates run from -1 to 1
  // across the wood; changing the centre, size or angle here moves wood, grid, stones and shadow
  // together.
  const float ca = std::cos(ang), sa = std::sin(ang);
  auto to_board = [&](float x, float y, float& u, float& v) {
    const float dx = x - bx, dy = y - by;
    u = (dx * ca + dy * sa) / half;
    v = (-dx * sa + dy * ca) / half;
  };
  auto from_board = [&](float u, float v) { return Pt{bx + (u * ca - v * sa) * half, by + (u * sa + v * ca) * half}; };
  // Shadow under the board.
  shape(
      img, 0, 0, 640, 480,
      [&](float x, float y) {
        float u, v;
        // Tests the point shifted back by (14, 18), so the shadow appears that far to the right
        // and down.
        to_board(x - 14, y - 18, u, v);
        return std::abs(u) <= 1 && std::abs(v) <= 1;
      },
      solid(rgb(0, 0, 0)), 0.6f);
  shape(
      img, 0, 0, 640, 480,
      [&](float x, float y) {
        float u, v;
        to_board(x, y, u, v);
        return std::abs(u) <= 1 && std::abs(v) <= 1;
      },
      [&](float x, float y) {
        float u, v;
        to_board(x, y, u, v);
        return wood_ramp(wood_tone((u + 1) / 2, (v + 1) / 2));
      });
  // Grid of a 19x19 board: lines at u = -0.9 .. 0.9.
  const float step = 1.8f / 18;
  for (int i = 0; i < 19; ++i) {
    const float p = -0.9f + i * step;
    const Pt a = from_board(p, -0.9f), b = from_board(p, 0.9f);
    const Pt c = from_board(-0.9f, p), d = from_board(0.9f, p);
    stroke(img, {a, b}, 1.3f, rgb(40, 24, 8));
    stroke(img, {c, d}, 1.3f, rgb(40, 24, 8));
  }
  for (int i : {3, 9, 15})
    for (int j : {3, 9, 15}) {
      const Pt s = from_board(-0.9f + i * step, -0.9f + j * step);
      disc(img, s.x, s.y, 3.2f, solid(rgb(40, 24, 8)));
    }
  // An opening: a few stones on the board, with soft shadows.
  const int moves[][3] = {{15, 3, 1}, {3, 15, 2}, {15, 15, 1}, {2, 3, 2}, {4, 2, 1}, {3, 5, 2}, {16, 9, 1},
                          {9, 16, 2}, {13, 16, 1}, {5, 16, 2}, {9, 3, 1}, {2, 9, 2}, {14, 13, 1}, {3, 3, 2}};
  // Gives 12 pixels, slightly less than half the 25-pixel spacing, so neighbouring stones stay
  // apart.
  const float sr = step * half * 0.48f;
  // Each entry holds column, row and colour, with 1 for black; columns and rows count from 0.
  for (const auto& m : moves) {
    const Pt s = from_board(-0.9f + m[0] * step, -0.9f + m[1] * step);
    // Skips stones lying wholly beyond the left or right side. One that is only cut by the border
    // is still drawn and clipped.
    if (s.x < -sr || s.x > 640 + sr) continue;
    // Three discs of shrinking radius fake a blurred shadow: the outermost rim gets a single layer
    // of 0.18, the middle all three, together 1 - 0.82^3 = 0.45.
    for (int k = 3; k >= 1; --k) disc(img, s.x + 2.5f + k, s.y + 3.5f + k, sr + k, solid(rgb(30, 18, 6)), 0.18f);
    stone_picture(img, m[2] == 1, s.x, s.y, sr, false);
  }
  // Darken the left side where the title stands.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) img.blend(x, y, rgb(10, 3, 2), 0.55f * (1 - smooth(120, 330, float(x))));
  // Title.
  const Mask title = text_mask("DejaVuSerif-Bold.ttf", 76, "Velmora");
  const Mask go = text_mask("DejaVuSerif-Bold.ttf", 76, "Go");
  const Mask sub = text_mask("DejaVuSans.ttf", 18, "The game of Go");
  const Mask maker = text_mask("DejaVuSans.ttf", 14, "Quillon Software");
  // Returns a gradient for one line of text. top and h are copied into the inner function because
  // it is called after this one has returned.
  auto gold = [](float top, float h) {
    return [=](float, float y) {
      const float t = clampf((y - top) / h, 0, 1);
      return t < 0.5f ? mix(rgb(255, 244, 200), rgb(240, 190, 70), t * 2) : mix(rgb(240, 190, 70), rgb(170, 110, 20), t * 2 - 1);
    };
  };
  const int tx = 44, ty = 120;
  for (const auto& [m, x, y] : {std::tuple{&title, tx, ty}, std::tuple{&go, tx + 60, ty + title.h + 18}}) {
    const Mask sh = grow(*m, 3);
    // Growing by 3 adds a margin of 4, so painting at x + 2 and y + 3 sets the shadow 6 pixels
    // right of and 7 below the letters.
    paint_mask(img, sh, x - 3 + 5, y - 3 + 6, solid(rgb(0, 0, 0)), 0.7f);
    paint_mask(img, *m, x, y, gold(float(y), float(m->h)));
  }
  // Stacks below the two title lines using their measured heights, so the small text moves along
  // when the font or its size changes.
  const int sy = ty + title.h + 18 + go.h + 30;
  paint_mask(img, sub, tx + 4, sy, solid(rgb(236, 220, 196)));
  shape(img, tx + 4, sy - 12, tx + 4 + 200, sy - 10, [](float, float) { return true; }, solid(rgb(212, 164, 44)));
  paint_mask(img, maker, 24, 480 - 24 - maker.h, solid(rgb(200, 180, 160)));
  save_bitmap(357, quantise_own_table(img));
}

// ---------------------------------------------------------------------------
// Toolbar images, cursors, icon
// ---------------------------------------------------------------------------

using Painter = std::function<void(Img&, float ox, float oy, float w, float h)>;

const Rgb kInk = rgb(36, 36, 36);
const Rgb kBlue = rgb(40, 110, 210), kBlueDark = rgb(8, 24, 70), kBlueLight = rgb(160, 200, 250);

void arrow_left(Img& img, float x, float cy, float w, float h, Rgb c) {
  // The tip is at x and the base at x + w. The shading runs from 35 percent towards white at the
  // top to the plain colour at the bottom.
  polygon(img, {{x, cy}, {x + w, cy - h / 2}, {x + w, cy + h / 2}},
          [=](float, float y) { return mix(mix(c, rgb(255, 255, 255), 0.35f), c, clampf((y - (cy - h / 2)) / h, 0, 1)); });
}
void arrow_right(Img& img, float x, float cy, float w, float h, Rgb c) {
  polygon(img, {{x + w, cy}, {x, cy - h / 2}, {x, cy + h / 2}},
          [=](float, float y) { return mix(mix(c, rgb(255, 255, 255), 0.35f), c, clampf((y - (cy - h / 2)) / h, 0, 1)); });
}
// The corner radius of 0.8 is more than half of the thinnest bars. clampf then returns its upper
// limit, and a bar 0.9 wide is still filled across its whole width.
void bar(Img& img, float x0, float y0, float x1, float y1, Rgb c) { rounded_rect(img, x0, y0, x1, y1, 0.8f, solid(c)); }

void icon_new(Img& img, float ox, float oy, float, float) {
  polygon(img, {{ox + 7, oy + 3}, {ox + 20, oy + 3}, {ox + 26, oy + 9}, {ox + 26, oy + 27}, {ox + 7, oy + 27}},
          solid(rgb(255, 255, 255)));
  // The first point is repeated at the end because stroke, unlike polygon, does not close its
  // line.
  stroke(img, {{ox + 7, oy + 3}, {ox + 20, oy + 3}, {ox + 26, oy + 9}, {ox + 26, oy + 27}, {ox + 7, oy + 27}, {ox + 7, oy + 3}},
         1.2f, rgb(100, 100, 100));
  polygon(img, {{ox + 20, oy + 3}, {ox + 20, oy + 9}, {ox + 26, oy + 9}}, solid(rgb(212, 212, 212)));
  // A small board on the page.
  rounded_rect(img, ox + 10, oy + 12, ox + 23, oy + 25, 1, solid(wood_ramp(0.7f)));
  for (int i = 0; i < 3; ++i) {
    const float p = 12.5f + i * 4;
    bar(img, ox + p, oy + 13.5f, ox + p + 0.9f, oy + 23.5f, rgb(60, 36, 24));
    bar(img, ox + 11.5f, oy + p + 0.5f, ox + 21.5f, oy + p + 1.4f, rgb(60, 36, 24));
  }
  // A spark for "new".
  stroke(img, {{ox + 4, oy + 5}, {ox + 4, oy + 11}}, 1.6f, rgb(240, 140, 20));
  stroke(img, {{ox + 1, oy + 8}, {ox + 7, oy + 8}}, 1.6f, rgb(240, 140, 20));
}
void icon_load(Img& img, float ox, float oy, float, float) {
  polygon(img, {{ox + 3, oy + 8}, {ox + 11, oy + 8}, {ox + 13, oy + 11}, {ox + 26, oy + 11}, {ox + 26, oy + 26}, {ox + 3, oy + 26}},
          solid(rgb(212, 164, 44)));
  polygon(img, {{ox + 7, oy + 15}, {ox + 30, oy + 15}, {ox + 26, oy + 26}, {ox + 3, oy + 26}},
          [=](float, float y) { return mix(rgb(255, 236, 160), rgb(242, 204, 92), (y - oy - 15) / 11); });
  stroke(img, {{ox + 7, oy + 15}, {ox + 30, oy + 15}, {ox + 26, oy + 26}, {ox + 3, oy + 26}, {ox + 3, oy + 8}, {ox + 11, oy + 8}, {ox + 13, oy + 11}, {ox + 26, oy + 11}, {ox + 26, oy + 15}},
         1.1f, rgb(120, 80, 12));
  // Arrow out of the folder.
  stroke(img, {{ox + 17, oy + 12}, {ox + 21, oy + 5}, {ox + 27, oy + 4}}, 2.0f, kBlue);
  polygon(img, {{ox + 30, oy + 4}, {ox + 25, oy + 1}, {ox + 25, oy + 7}}, solid(kBlue));
}
void icon_save(Img& img, float ox, float oy, float, float) {
  rounded_rect(img, ox + 4, oy + 3, ox + 28, oy + 27, 2, [=](float, float y) { return mix(kBlue, kBlueDark, (y - oy - 3) / 24); });
  rounded_rect(img, ox + 8, oy + 3, ox + 23, oy + 12, 1, solid(rgb(240, 240, 240)));
  bar(img, ox + 18, oy + 5, ox + 21, oy + 11, rgb(60, 60, 60));
  rounded_rect(img, ox + 7, oy + 16, ox + 25, oy + 27, 1, solid(rgb(255, 255, 255)));
  for (int i = 0; i < 3; ++i) bar(img, ox + 9, oy + 18.5f + i * 3, ox + 23, oy + 19.4f + i * 3, rgb(160, 160, 160));
}
void icon_start(Img& img, float ox, float oy, float, float) {
  // The bar marks the very first position, and the two arrowheads overlap by one pixel so that
  // they read as one sign. icon_end mirrors the layout.
  bar(img, ox + 5, oy + 7, ox + 8, oy + 23, kBlueDark);
  arrow_left(img, ox + 8, oy + 15, 10, 16, kBlue);
  arrow_left(img, ox + 17, oy + 15, 10, 16, kBlue);
}
void icon_back(Img& img, float ox, float oy, float, float) { arrow_left(img, ox + 9, oy + 15, 13, 18, kBlue); }
void icon_replay(Img& img, float ox, float oy, float, float) { arrow_right(img, ox + 10, oy + 15, 13, 18, rgb(40, 160, 50)); }
void icon_end(Img& img, float ox, float oy, float, float) {
  arrow_right(img, ox + 5, oy + 15, 10, 16, kBlue);
  arrow_right(img, ox + 14, oy + 15, 10, 16, kBlue);
  bar(img, ox + 24, oy + 7, ox + 27, oy + 23, kBlueDark);
}
void icon_pass(Img& img, float ox, float oy, float, float) {
  // A white stone with an arrow jumping over it.
  stone_picture(img, false, ox + 16, oy + 20, 7.5f, false);
  // A thin grey rim starting exactly at the stone's radius. Without it the light stone would
  // hardly stand out from a light toolbar.
  ring(img, ox + 16, oy + 20, 7.5f, 8.4f, rgb(100, 100, 100));
  stroke(img, {{ox + 4, oy + 17}, {ox + 7, oy + 9}, {ox + 13, oy + 5}, {ox + 19, oy + 5}, {ox + 25, oy + 9}}, 2.2f, rgb(240, 140, 20));
  polygon(img, {{ox + 29, oy + 14}, {ox + 21, oy + 11}, {ox + 27, oy + 6}}, solid(rgb(240, 140, 20)));
}
void icon_move_now(Img& img, float ox, float oy, float, float) {
  // A lightning bolt: make the computer play at once.
  polygon(img, {{ox + 19, oy + 2}, {ox + 8, oy + 17}, {ox + 15, oy + 17}, {ox + 12, oy + 28}, {ox + 25, oy + 12}, {ox + 18, oy + 12}},
          [=](float, float y) { return mix(rgb(255, 236, 160), rgb(240, 140, 20), (y - oy - 2) / 26); });
  stroke(img, {{ox + 19, oy + 2}, {ox + 8, oy + 17}, {ox + 15, oy + 17}, {ox + 12, oy + 28}, {ox + 25, oy + 12}, {ox + 18, oy + 12}, {ox + 19, oy + 2}},
         1.0f, rgb(170, 120, 24));
}
void icon_stop(Img& img, float ox, float oy, float, float) {
  std::vector<Pt> oct;
  for (int i = 0; i < 8; ++i) {
    // The half step turns the octagon by 22.5 degrees, so that flat sides, not corners, face up,
    // down, left and right.
    const float a = (i + 0.5f) * 3.14159265f / 4;
    oct.push_back({ox + 16 + 12 * std::cos(a), oy + 15 + 12 * std::sin(a)});
  }
  polygon(img, oct, [=](float, float y) { return mix(rgb(255, 90, 80), rgb(150, 10, 8), (y - oy - 3) / 24); });
  bar(img, ox + 10, oy + 13.5f, ox + 22, oy + 16.5f, rgb(255, 255, 255));
}
void icon_hint(Img& img, float ox, float oy, float, float) {
  // A light bulb.
  disc(img, ox + 16, oy + 12, 8.5f, [=](float x, float y) {
    const float d = std::hypot(x - ox - 13, y - oy - 9) / 12;
    return mix(rgb(255, 250, 210), rgb(242, 204, 92), clampf(d, 0, 1));
  });
  rounded_rect(img, ox + 12, oy + 19, ox + 20, oy + 26, 1.5f, solid(rgb(160, 160, 160)));
  for (int i = 0; i < 2; ++i) bar(img, ox + 12, oy + 21 + i * 2.5f, ox + 20, oy + 21.8f + i * 2.5f, rgb(100, 100, 100));
  for (int i = 0; i < 5; ++i) {
    // Picture rows run downwards, so 1.5 pi points straight up. The five rays go from 0.95 to 2.05
    // pi in steps of 0.275, with the third one vertical.
    const float a = 3.14159265f * (0.95f + i * 0.275f);
    stroke(img, {{ox + 16 + 11 * std::cos(a), oy + 12 + 11 * std::sin(a)}, {ox + 16 + 14 * std::cos(a), oy + 12 + 14 * std::sin(a)}}, 1.5f,
           rgb(240, 140, 20));
  }
}
void icon_pause(Img& img, float ox, float oy, float, float) {
  bar(img, ox + 9, oy + 7, ox + 14, oy + 23, kBlue);
  bar(img, ox + 18, oy + 7, ox + 23, oy + 23, kBlue);
}
void icon_play(Img& img, float ox, float oy, float, float) { arrow_right(img, ox + 10, oy + 15, 13, 18, rgb(40, 160, 50)); }

void icon_end_setup(Img& img, float ox, float oy, float, float) {
  stroke(img, {{ox + 6, oy + 18}, {ox + 14, oy + 26}, {ox + 28, oy + 8}}, 4.0f, rgb(40, 160, 50));
}
void icon_reset(Img& img, float ox, float oy, float, float) {
  // An empty board with a circular arrow.
  rounded_rect(img, ox + 6, oy + 8, ox + 28, oy + 30, 1.5f, solid(wood_ramp(0.7f)));
  for (int i = 0; i < 4; ++i) {
    const float p = 9.5f + i * 5;
    bar(img, ox + p, oy + 10.5f, ox + p + 1, oy + 27.5f, rgb(60, 36, 24));
    bar(img, ox + 8.5f, oy + p + 1, ox + 25.5f, oy + p + 2, rgb(60, 36, 24));
  }
  std::vector<Pt> arc;
  for (int i = 0; i <= 12; ++i) {
    const float a = 3.14159265f * (1.1f + i * 0.11f);
    arc.push_back({ox + 17 + 11 * std::cos(a), oy + 14 + 9 * std::sin(a)});
  }
  stroke(img, arc, 2.4f, kBlue);
  // The arrowhead is built from the last point of the arc, so it follows when the sweep above is
  // changed.
  polygon(img, {{arc.back().x + 4, arc.back().y - 1}, {arc.back().x - 2, arc.back().y - 5}, {arc.back().x - 1, arc.back().y + 3}},
          solid(kBlue));
}
void icon_black(Img& img, float ox, float oy, float, float) { stone_picture(img, true, ox + 17, oy + 17, 12, false); }
void icon_white(Img& img, float ox, float oy, float, float) {
  stone_picture(img, false, ox + 17, oy + 17, 12, false);
  ring(img, ox + 17, oy + 17, 12, 12.9f, rgb(100, 100, 100));
}
void icon_alternate(Img& img, float ox, float oy, float, float) {
  stone_picture(img, true, ox + 12, oy + 12, 9, false);
  stone_picture(img, false, ox + 22, oy + 22, 9, false);
  ring(img, ox + 22, oy + 22, 9, 9.8f, rgb(100, 100, 100));
}
void icon_remove(Img& img, float ox, float oy, float, float) {
  stone_picture(img, true, ox + 15, oy + 17, 11, false);
  stroke(img, {{ox + 17, oy + 9}, {ox + 31, oy + 25}}, 3.4f, rgb(210, 30, 24));
  stroke(img, {{ox + 31, oy + 9}, {ox + 17, oy + 25}}, 3.4f, rgb(210, 30, 24));
}

Canvas8 toolbar_strip(const std::vector<Painter>& icons, int w, int h) {
  Img img(w * int(icons.size()), h);
  // Each painter gets the left edge of its own cell. Nothing clips it there, so an icon that is
  // too wide spills into its neighbour: icon_remove reaches about x = 32.7, which fits the
  // 34-pixel cells but not the 32-pixel ones.
  for (size_t i = 0; i < icons.size(); ++i) icons[i](img, float(i * w), 0, float(w), float(h));
  return quantise(img, {&kAnySet, 0, rgb(240, 240, 240), 0.4f});
}

void make_toolbars() {
  // The order here is the order of the images in the strip, so inserting or moving an entry
  // changes the position of those after it. The two longer strips copy this list and add a twelfth
  // image, leaving the first eleven in the same places.
  const std::vector<Painter> main = {icon_new,  icon_load, icon_save,     icon_start, icon_back, icon_replay,
                                     icon_end,  icon_pass, icon_move_now, icon_stop,  icon_hint};
  save_bitmap(128, toolbar_strip(main, 32, 30));
  // The same images with the clock button last: pause while running, play
  // while paused.
  std::vector<Painter> running = main, paused = main;
  running.push_back(icon_pause);
  paused.push_back(icon_play);
  save_bitmap(234, toolbar_strip(running, 32, 30));
  save_bitmap(235, toolbar_strip(paused, 32, 30));
  save_bitmap(187, toolbar_strip({icon_end_setup, icon_reset, icon_black, icon_white, icon_alternate, icon_remove}, 34, 34));
}

void make_cursors() {
  for (bool black : {true, false}) {
    Img img(kCursorSize, kCursorSize);
    // Adding a half puts the stone's centre in the middle of the hot-spot pixel, so the stone
    // surrounds the point being clicked evenly.
    const float c = kCursorHotSpot + 0.5f;
    stone_picture(img, black, c, c, 10.5f, false);
    if (!black) ring(img, c, c, 10.5f, 11.3f, rgb(100, 100, 100));
    save(cursor_file_name(black ? 240 : 241), quantise(img, {&kStoneSet, 0, kBoardMean, 0.45f}));
  }
}

void make_icon() {
  const int n = 48;
  Img img(n, n);
  // The vertical position is squeezed to 0.4, which stretches the grain along the small icon. The
  // painted area starts beyond the outer 1.2 percent, so the dark rim of wood_tone does not
  // appear.
  rounded_rect(img, 2, 2, n - 2, n - 2, 6, [](float x, float y) { return wood_ramp(wood_tone(x / 48, y / 48 * 0.4f)); });
  for (int i = 0; i < 4; ++i) {
    // Lines start at 9, 19, 29 and 39 and are 1.2 wide, so their middles lie at 9.6, 19.6 and so
    // on. The stones below use these values to sit on the crossings.
    const float p = 9 + i * 10;
    bar(img, p, 6, p + 1.2f, n - 6, rgb(60, 36, 24));
    bar(img, 6, p, n - 6, p + 1.2f, rgb(60, 36, 24));
  }
  stone_picture(img, true, 19.6f, 19.6f, 8.5f, false);
  stone_picture(img, false, 29.6f, 29.6f, 8.5f, false);
  stone_picture(img, true, 29.6f, 9.6f, 4.5f, false);
  save(icon_file_name(128), quantise(img, {&kAnySet, 0, rgb(240, 240, 240), 0.45f}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: makebitmaps OUTPUT_DIR [FONT_DIR]\n");
    return 2;
  }
  g_out = argv[1];
  // Must be set before the first label strip is drawn, because text_mask builds its font paths
  // from it.
  if (argc > 2) g_font_dir = argv[2];
  if (FT_Init_FreeType(&g_ft)) {
    std::fprintf(stderr, "cannot start FreeType\n");
    return 1;
  }

  {  // 172: the shared colour table on a 3 x 3 picture
    Canvas8 c(3, 3);
    c.colours() = kShared;
    save_bitmap(172, c);
  }
  // The three sides must equal the entries of lengths below, so that the label strips are as long
  // as the board they belong to.
  make_board(319, 328);
  make_board(320, 443);
  make_board(130, 614);

  const struct {
    uint32_t black, white;
    int size, disc;
  } stones[] = {
      {134, 153, 17, 15}, {145, 164, 19, 18}, {147, 166, 23, 21}, {148, 167, 25, 24}, {149, 168, 27, 27},
      {150, 169, 29, 28}, {151, 170, 33, 31}, {152, 171, 35, 34}, {131, 132, 39, 37}, {135, 154, 41, 40},
      {136, 155, 45, 43}, {137, 156, 47, 46}, {138, 157, 49, 49}, {139, 158, 53, 52}, {140, 159, 55, 55},
      {141, 160, 59, 58}, {142, 161, 65, 61}, {143, 162, 69, 64}, {144, 163, 71, 67}, {146, 165, 75, 70},
  };
  // Each row gives the numbers of the black and white picture, the picture side and the stone's
  // diameter. The difference between the last two is the shadow margin; for 27, 49 and 55 it is
  // zero.
  for (const auto& s : stones) {
    save_bitmap(s.black, make_stone(true, s.size, float(s.disc)));
    save_bitmap(s.white, make_stone(false, s.size, float(s.disc)));
  }
  save_bitmap(218, make_stone(true, 59, 56));
  save_bitmap(219, make_stone(false, 59, 56));

  const int lengths[3] = {328, 443, 614};
  // Indexed by board length, then 0 for the top or 1 for the side strip, then line count.
  // strips[2][1][0] = 309 is thus the side strip for 9 lines on the 614 board. The numbers follow
  // no rule, so they have to be listed.
  const uint32_t strips[3][2][3] = {
      {{300, 302, 301}, {306, 308, 307}}, {{276, 278, 305}, {275, 277, 311}}, {{303, 304, 273}, {309, 310, 274}}};
  const int sizes[3] = {9, 13, 19};
  for (int b = 0; b < 3; ++b)
    for (int s = 0; s < 3; ++s) {
      save_bitmap(strips[b][0][s], make_top_strip(lengths[b], sizes[s]));
      save_bitmap(strips[b][1][s], make_side_strip(lengths[b], sizes[s]));
    }

  make_backdrop();
  make_title();
  make_side_pictures();
  make_computer_picture();
  make_human_picture();
  make_splash();
  make_toolbars();
  make_cursors();
  make_icon();
  // Comes after the last picture with text, as the list of fonts is complete only then, and before
  // the library is released.
  write_font_versions();
  FT_Done_FreeType(g_ft);
  std::printf("%d pictures written to %s\n", g_written, g_out.c_str());
  return 0;
}
