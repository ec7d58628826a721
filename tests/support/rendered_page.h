// A PostScript page as a viewer shows it: rendered by ghostscript at a
// resolution into an RGB picture, and the dots of the page's drawing area
// (at the resolution the page was laid out in) placed on that picture.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct RenderedPage {
  int width = 0, height = 0, dpi = 0;
  std::vector<unsigned char> rgb;  // rows from the top, three bytes a pixel
  // Mean of red, green and blue; -1 off the picture.
  int Grey(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (p[0] + p[1] + p[2]) / 3;
  }
};

// The first page of file at dpi, or nothing when ghostscript cannot render
// it (or is missing).
inline std::optional<RenderedPage> RenderPage(const std::filesystem::path& file, int dpi) {
  const std::filesystem::path ppm = file.string() + "." + std::to_string(dpi) + ".ppm";
  const std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -dFirstPage=1 -dLastPage=1 -sDEVICE=ppmraw -r" +
                              std::to_string(dpi) + " -sOutputFile='" + ppm.string() + "' '" + file.string() +
                              "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::ifstream in(ppm, std::ios::binary);
  std::vector<std::string> words;
  for (std::string word; words.size() < 4 && in >> word;) {
    if (word[0] == '#') {
      std::getline(in, word);
      continue;
    }
    words.push_back(word);
  }
  in.get();
  if (words.size() != 4 || words[0] != "P6" || words[3] != "255") return std::nullopt;
  RenderedPage page;
  page.width = std::stoi(words[1]);
  page.height = std::stoi(words[2]);
  page.dpi = dpi;
  if (page.width <= 0 || page.height <= 0 || page.width > 20000 || page.height > 20000) return std::nullopt;
  page.rgb.resize(static_cast<size_t>(page.width) * page.height * 3);
  if (!in.read(reinterpret_cast<char*>(page.rgb.data()), static_cast<std::streamsize>(page.rgb.size())))
    return std::nullopt;
  std::filesystem::remove(ppm);
  return page;
}

// Where a dot of a drawing area laid out at area_dpi, its top left corner
// left_mm and top_mm from the paper's, lies on the rendered page.
struct AreaPlacement {
  double left_mm = 0, top_mm = 0;
  int area_dpi = 300;
  double X(const RenderedPage& page, double dot) const { return (left_mm / 25.4 + dot / area_dpi) * page.dpi; }
  double Y(const RenderedPage& page, double dot) const { return (top_mm / 25.4 + dot / area_dpi) * page.dpi; }
};

}  // namespace test_support
