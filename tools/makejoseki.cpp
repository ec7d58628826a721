// Compiles the joseki texts of data/joseki/ into the engine's pattern
// libraries: "min_pat.dat" for 19x19 (the name given decides the size:
// one containing "13" makes the 13x13 corner library "pat13c.dat").
//
//   makejoseki OUT [SOURCE_DIR]        writes OUT
//   makejoseki --show N SIZE [DIR]     prints pattern N in all 8 orientations
//
// Each line is replayed with legal_move and make_move on the engine's own
// board, so captures come out as in play; the output is loaded back into the
// engine and every pattern must be found at its own position.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/choice/Label.h"
#include "engine/control/M_go.h"
#include "engine/position/Misc.h"
#include "engine/boards.h"
#include "engine/ground/sinks.h"
#include "tools/joseki_source.h"

#ifndef JOSEKI_SOURCE_DIR
#define JOSEKI_SOURCE_DIR "data/joseki"
#endif

namespace {
std::vector<std::string> source_files(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".txt") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

void set_size(int32_t n) {
  boardsize = n;
  reinit_boardsize();
}

void show(const joseki_source::pattern& p, int32_t n) {
  std::printf("%s  (%s)%s\n", p.comment.c_str(), p.origin.c_str(), p.edge ? " edge" : p.centre ? " centre" : " corner");
  for (int32_t t = 0; t < 8; ++t) {
    std::vector<std::string> rows(size_t(n), std::string(size_t(n) * 2, ' '));
    auto put = [&](int32_t x, int32_t y, char c) {
      const int32_t q = place_pattern_point(y * (n + 1) + x, t, 0, 0);
      if (q) rows[size_t(YORD[q] - 1)][size_t(XORD[q] - 1) * 2] = c;
    };
    for (auto [x, y] : p.empty) put(x, y, '.');
    for (auto [x, y] : p.black) put(x, y, 'X');
    for (auto [x, y] : p.white) put(x, y, 'O');
    for (const auto& l : p.labels) put(l.x, l.y, l.text[0] == 'J' ? '*' : '+');
    std::printf("orientation %d\n", t);
    for (const std::string& r : rows)
      if (r.find_first_not_of(' ') != std::string::npos) std::printf("  %s\n", r.c_str());
  }
}
}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 4 && !std::strcmp(argv[1], "--show")) {
      const int32_t n = std::atoi(argv[3]);
      set_size(n == 13 ? 13 : 19);
      const auto src = joseki_source::read_source(source_files(argc > 4 ? argv[4] : JOSEKI_SOURCE_DIR));
      std::vector<joseki_source::pattern> made;
      joseki_source::build_library(src, boardsize, &made);
      const int32_t i = std::atoi(argv[2]);
      if (i < 0 || i >= int32_t(made.size())) {
        std::fprintf(stderr, "no pattern %d (0..%zu)\n", i, made.size() - 1);
        return 1;
      }
      show(made[size_t(i)], boardsize);
      return 0;
    }
    if (argc < 2) {
      std::fprintf(stderr, "usage: makejoseki OUT [SOURCE_DIR] | --show N SIZE [SOURCE_DIR]\n");
      return 2;
    }
    const std::string out_path = argv[1];
    const std::string name = std::filesystem::path(out_path).filename().string();
    set_size(name.find("13") != std::string::npos ? 13 : 19);
    const auto src = joseki_source::read_source(source_files(argc > 2 ? argv[2] : JOSEKI_SOURCE_DIR));
    std::vector<joseki_source::pattern> made;
    const std::string bytes = joseki_source::build_library(src, boardsize, &made);
    std::FILE* f = std::fopen(out_path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
      std::fprintf(stderr, "cannot write %s\n", out_path.c_str());
      return 1;
    }
    // Read it back as the engine does: every pattern indexed, of its class.
    load_pattern_file(out_path.c_str());
    if (compile_quick_access_structure() != int32_t(made.size()) || indexed_patterns != int32_t(made.size())) {
      std::fprintf(stderr, "%s: the engine reads %d patterns, %zu were written\n", out_path.c_str(), num_patterns,
                   made.size());
      return 1;
    }
    int32_t corners = 0, edges = 0, centres = 0;
    for (size_t i = 0; i < made.size(); ++i) {
      const quick_access_entry& e = quick_access_structure[i];
      if (e.edge != int32_t(made[i].edge) || e.centre != int32_t(made[i].centre)) {
        std::fprintf(stderr, "%s: pattern %zu (%s) is classed otherwise by the engine\n", out_path.c_str(), i,
                     made[i].origin.c_str());
        return 1;
      }
      corners += !e.edge && !e.centre;
      edges += e.edge;
      centres += e.centre;
    }
    std::printf("%s: %zu patterns (%d corner, %d edge, %d centre), %zu bytes\n", out_path.c_str(), made.size(),
                corners, edges, centres, bytes.size());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "makejoseki: %s\n", e.what());
    return 1;
  }
}
