// The shipped joseki data and the 9x9 opening book: every source line is
// legal, every pattern finds its own position, textbook corners get a
// textbook answer, and the book answers its positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/position/Armies.h"
#include "engine/choice/Genfuncs.h"
#include "engine/control/Io.h"
#include "engine/choice/Label.h"
#include "engine/position/Misc.h"
#include "engine/position/Play.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tools/joseki_source.h"

#ifndef JOSEKI_SOURCE_DIR
#define JOSEKI_SOURCE_DIR "data/joseki"
#endif

namespace {

joseki_source::source shipped_source() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(JOSEKI_SOURCE_DIR))
    if (e.path().extension() == ".txt") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return joseki_source::read_source(files);
}

class JosekiData : public ::testing::Test {
 protected:
  void SetUp() override { saved_level_ = play_level; }
  void TearDown() override {
    play_level = saved_level_;
    use_biasboard = 1;
    clear_int_board(JOS);
    clear_int_board(BIAS);
  }
  int32_t saved_level_ = 100;
};

TEST_F(JosekiData, EveryLineIsLegalInEveryOrientation) {
  const auto src = shipped_source();
  ASSERT_GT(src.lines.size(), 50u);
  for (int32_t size : {19, 13}) {
    fresh_board(size);
    for (const auto& l : src.lines)
      for (int32_t t = 0; t < 8; ++t)
        EXPECT_EQ(joseki_source::replay(l, t, [](int32_t, int32_t) {}), "") << size << " orientation " << t;
  }
  clearboards();
}

// A slip in a move token is refused with its file and line, never read as
// some other value ("=300=230" once compiled as J 300).
TEST_F(JosekiData, BadMoveTokensAreRefusedByLine) {
  const auto path = std::filesystem::temp_directory_path() / ("joseki_bad_" + std::to_string(::getpid()) + ".txt");
  for (const char* token :
       {"dc=300=230", "dc=", "dc=0", "dc=1000", "dc=12a", "dc=+5", "dc!!", "dz", "d", "dc~~", "dc~=80", "dc!~"}) {
    {
      std::ofstream out(path);
      out << "# a comment\nline slip | dd cc " << token << "\n";
    }
    joseki_source::source src;
    try {
      joseki_source::read_file(src, path.string(), "slip.txt");
      ADD_FAILURE() << token << " was read";
    } catch (const joseki_source::source_error& e) {
      EXPECT_NE(std::string(e.what()).find("slip.txt:2"), std::string::npos) << token << ": " << e.what();
    }
  }
  {
    std::ofstream out(path);
    out << "line fine | dd cc=230 dc! cd? ec~\n";
  }
  joseki_source::source src;
  joseki_source::read_file(src, path.string(), "fine.txt");
  std::filesystem::remove(path);
  ASSERT_EQ(src.lines.size(), 1u);
  ASSERT_EQ(src.lines[0].moves.size(), 5u);
  EXPECT_EQ(src.lines[0].moves[1].value, 230);
  EXPECT_EQ(src.lines[0].moves[2].value, joseki_source::URGENT_VALUE);
  EXPECT_EQ(src.lines[0].moves[3].value, joseki_source::OPTION_VALUE);
  EXPECT_TRUE(src.lines[0].moves[3].key);
  EXPECT_FALSE(src.lines[0].moves[4].key);
}

// A move marked '~' is played but not offered: the position before it
// gets no J there (no pattern at all when nothing else offers a move),
// while the positions after it are taught as usual.
TEST_F(JosekiData, AMarkedMoveIsReplayedButNotOffered) {
  fresh_board(19);
  auto patterns_of = [](const char* lines) {
    const auto path = std::filesystem::temp_directory_path() / ("joseki_key_" + std::to_string(::getpid()) + ".txt");
    {
      std::ofstream out(path);
      out << lines;
    }
    joseki_source::source src;
    joseki_source::read_file(src, path.string(), "key.txt");
    std::filesystem::remove(path);
    std::vector<joseki_source::pattern> made;
    joseki_source::build_library(src, 19, &made);
    return made;
  };
  auto j_points = [](const joseki_source::pattern& p) {
    std::vector<std::pair<int32_t, int32_t>> at;
    for (const auto& l : p.labels)
      if (l.text[0] == 'J') at.push_back({l.x, l.y});
    std::sort(at.begin(), at.end());
    return at;
  };
  const auto alone = patterns_of("line a | ec~ -- cd=75\n");
  ASSERT_EQ(alone.size(), 1u);
  // The 5-3 stone, black to move again after the move elsewhere; the
  // pattern may be kept across the corner's diagonal.
  ASSERT_EQ(alone[0].black.size(), 1u);
  const bool across = alone[0].black[0] == std::make_pair(3, 5);
  EXPECT_EQ(j_points(alone[0]), (std::vector<std::pair<int32_t, int32_t>>{across ? std::make_pair(4, 3)
                                                                                  : std::make_pair(3, 4)}));
  // The empty corner keeps the points other lines offer, and only those.
  const auto both = patterns_of("line a | ec~ -- cd=75\nline b | dd=81\n");
  ASSERT_EQ(both.size(), 2u);
  const auto& empty = both[0].black.empty() ? both[0] : both[1];
  EXPECT_TRUE(empty.white.empty());
  EXPECT_EQ(j_points(empty), (std::vector<std::pair<int32_t, int32_t>>{{4, 4}}));
  clearboards();
}

// The shipped empty corner offers the 4-4, 3-4 (both ways) and 3-3 points.
TEST_F(JosekiData, TheEmptyCornerOffersFourPoints) {
  for (int32_t size : {19, 13}) {
    fresh_board(size);
    play_level = 100;
    clearboards();
    clear_int_board(JOS);
    makejosbd();
    std::vector<std::pair<int32_t, int32_t>> at;
    for (int32_t x = 1; x <= size / 2; ++x)
      for (int32_t y = 1; y <= size / 2; ++y)
        if (JOS[pt(x, y)] > 0) at.push_back({x, y});
    EXPECT_EQ(at, (std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {3, 4}, {4, 3}, {4, 4}})) << size;
  }
  clearboards();
}

// Each pattern's stones, placed in every orientation on an empty board,
// give at least the pattern's scaled value at each of its J points.
TEST_F(JosekiData, EveryPatternFindsItsOwnPosition) {
  const auto src = shipped_source();
  for (int32_t size : {19, 13}) {
    fresh_board(size);
    play_level = 100;
    std::vector<joseki_source::pattern> made;
    joseki_source::build_library(src, size, &made);
    ASSERT_EQ(indexed_patterns, int32_t(made.size())) << "the shipped file is the one the sources make";
    for (size_t i = 0; i < made.size(); ++i) {
      const auto& p = made[i];
      for (int32_t t = 0; t < 8; ++t) {
        // Edge and centre patterns are placed at their own spot.
        clearboards();
        for (auto [x, y] : p.black) ASSERT_EQ(make_move(BLACK, place_pattern_point(pt(x, y), t, 0, 0)), 1);
        for (auto [x, y] : p.white) ASSERT_EQ(make_move(WHITE, place_pattern_point(pt(x, y), t, 0, 0)), 1);
        clear_int_board(JOS);
        makejosbd();
        for (const auto& l : p.labels) {
          if (l.text[0] != 'J') continue;
          const int32_t want = std::atoi(l.text.c_str() + 1) * JOSEKI_SCALING_FACTOR / 100;
          const int32_t q = place_pattern_point(pt(l.x, l.y), t, 0, 0);
          EXPECT_GE(JOS[q], want) << size << " pattern " << i << " (" << p.comment << ") orientation " << t;
        }
      }
    }
  }
  clearboards();
}

// Textbook corners, written here from the game's literature: black to move
// in the top right corner (columns A-T without I, rows from the bottom),
// and the answers a book gives. The largest JOS of the corner must be one
// of them, in the corner as written and turned through the centre.
struct textbook_case {
  const char* what;
  std::vector<const char*> black, white;
  std::vector<const char*> answers;
};

int32_t name_point(const char* name) {
  const int32_t x = name[0] < 'I' ? name[0] - 'A' + 1 : name[0] - 'A';
  const int32_t row = std::atoi(name + 1);
  return pt(x, 20 - row);
}

TEST_F(JosekiData, TextbookCornersGetATextbookAnswer) {
  const std::vector<textbook_case> cases = {
      {"empty corner: the 4-4 point", {}, {}, {"Q16"}},
      {"approach a 4-4 stone", {}, {"Q16"}, {"R14", "O17", "O16", "Q14", "R17"}},
      {"4-4 stone after the low approach", {"Q16"}, {"R14"}, {"O17", "R12", "Q12", "R11", "Q11", "R10", "Q10", "Q14"}},
      {"4-4 stone after the high approach", {"Q16"}, {"Q14"}, {"O17", "R14", "R11", "R10", "Q11", "Q10"}},
      {"3-3 invasion under a lone 4-4 stone: block", {"Q16"}, {"R17"}, {"Q17", "R16"}},
      {"3-3 invasion: hane after the crawl", {"Q16", "Q17"}, {"R17", "R16"}, {"R15"}},
      {"3-3 invasion: block the hane", {"Q16", "Q17", "R15"}, {"R17", "R16", "S15"}, {"S14"}},
      {"3-3 invasion: hane back on top", {"Q16", "Q17", "R15", "S14"}, {"R17", "R16", "S15", "Q18"}, {"P18"}},
      {"3-3 invasion after a pincer: block on the pincer's side", {"Q16", "R10"}, {"R14", "R17"}, {"R16"}},
      {"low approach after the knight's move: take the extension", {"Q16", "O17"}, {"R14"},
       {"R11", "R10", "Q11", "Q10", "R12", "Q12"}},
      {"4-4 stone alone: enclose", {"Q16"}, {}, {"O17", "R14", "O16", "Q14"}},
      {"approach a 3-4 stone", {}, {"R16"}, {"P17", "P16", "O17", "O16"}},
      {"3-4 stone after the low approach", {"R16"}, {"P17"}, {"Q17", "N17", "N16", "M17", "M16", "R14", "Q15"}},
      {"3-4 attach and extend", {"R16", "Q17"}, {"P17", "P16"}, {"R14"}},
      {"3-4 stone after the high approach", {"R16"}, {"P16"}, {"P17", "N17", "N16", "M17", "M16", "Q14"}},
      {"3-4 stone alone: enclose", {"R16"}, {}, {"P17", "P16", "O17", "O16"}},
      {"approach a 3-3 stone", {}, {"R17"}, {"Q16", "P17", "R15"}},
      {"3-3 stone after the shoulder hit: push", {"R17"}, {"Q16"}, {"Q17", "R16"}},
      {"shoulder hit answered by the push: stretch", {"Q16"}, {"R17", "Q17"}, {"P16"}},
      {"approach a 5-3 stone", {}, {"P17"}, {"R16", "R17", "Q16"}},
      {"approach a 5-4 stone", {}, {"P16"}, {"R16", "Q17", "R17"}},
      {"approach left alone, then the 3-3 invasion: block on the approach's side", {"Q16"}, {"R14", "R17"}, {"R16"}},
  };
  fresh_board(19);
  play_level = 100;
  for (const textbook_case& c : cases) {
    for (int32_t t : {0, 6}) {
      clearboards();
      for (const char* n : c.black) ASSERT_EQ(make_move(BLACK, place_pattern_point(name_point(n), t, 0, 0)), 1);
      for (const char* n : c.white) ASSERT_EQ(make_move(WHITE, place_pattern_point(name_point(n), t, 0, 0)), 1);
      clear_int_board(JOS);
      makejosbd();
      int32_t best = 0;
      std::vector<int32_t> at;
      for (int32_t x = 10; x <= 19; ++x)
        for (int32_t y = 1; y <= 10; ++y) {
          const int32_t q = place_pattern_point(pt(x, y), t, 0, 0);
          if (JOS[q] > best) {
            best = JOS[q];
            at.clear();
          }
          if (JOS[q] == best && best > 0) at.push_back(q);
        }
      ASSERT_GT(best, 0) << c.what << " orientation " << t;
      for (int32_t q : at) {
        bool standard = false;
        for (const char* a : c.answers) standard |= q == place_pattern_point(name_point(a), t, 0, 0);
        EXPECT_TRUE(standard) << c.what << " orientation " << t << ": largest JOS " << best << " at "
                              << point_name(q);
      }
    }
  }
  clearboards();
}

// ---- Opening book ------------------------------------------------------------------

int32_t book_point(const char* name) {
  const int32_t x = name[0] < 'I' ? name[0] - 'A' + 1 : name[0] - 'A';
  return pt(x, 10 - (name[1] - '0'));
}

TEST_F(JosekiData, EveryBookLineIsLegalAndAnswersAnEmptyPoint) {
  fresh_board(9);
  for (const opening_line& line : opening_book)
    for (int32_t t = 0; t < 8; ++t) {
      clearboards();
      game_ko_point = -1;
      int32_t stones = 0;
      for (const char* s = line.list; *s; s += s[3] ? 4 : 3) {
        const int32_t p = symmetry_table[book_point(s + 1) % stride][book_point(s + 1) / stride][t];
        const int32_t colour = s[0] == 'B' ? BLACK : WHITE;
        ASSERT_EQ(legal_move(colour, p), MOVE_LEGAL) << line.list << " orientation " << t;
        make_move(colour, p);
        ++stones;
      }
      EXPECT_EQ(stones, line.stones) << line.list;
      const int32_t a = symmetry_table[book_point(line.answer) % stride][book_point(line.answer) / stride][t];
      EXPECT_EQ(legal_move(BLACK, a), MOVE_LEGAL) << line.list << " answer " << line.answer;
      // The book finds it (or an earlier line of the same stones).
      movenumber = 10;
      clear_int_board(JOS);
      opening_book_move();
      EXPECT_EQ(opening_book_hit, 1) << line.list << " orientation " << t;
      EXPECT_EQ(opening_book_code, 99);
      opening_book_hit = 0;
    }
  clearboards();
}

TEST_F(JosekiData, BookCases) {
  fresh_board(9);
  struct book_case {
    const char* what;
    std::vector<const char*> black, white;
    int32_t move;
    const char* answer;  // null: no book move
  };
  const std::vector<book_case> cases = {
      {"black G3, white C3", {"G3"}, {"C3"}, 3, "C7"},
      {"the mirror: black C3, white G3", {"C3"}, {"G3"}, 3, "G7"},
      {"a lone white stone", {}, {"C5"}, 2, "F7"},
      {"seven stones", {"G3", "G6", "E7"}, {"C6", "D3", "C8", "D8"}, 8, nullptr},
      {"an empty board after passes", {}, {}, 7, nullptr},
  };
  for (const book_case& c : cases) {
    clearboards();
    for (const char* n : c.black) make_move(BLACK, book_point(n));
    for (const char* n : c.white) make_move(WHITE, book_point(n));
    movenumber = c.move;
    dobias();
    if (c.answer) {
      EXPECT_EQ(JOS[book_point(c.answer)], 3000) << c.what;
      EXPECT_EQ(BIAS[book_point(c.answer)], 3000) << c.what;
      EXPECT_EQ(opening_book_hit, 1);
    } else {
      EXPECT_EQ(opening_book_hit, 0) << c.what;
    }
    int32_t marked = 0;
    for (int32_t p = first_point; p <= last_point; ++p) marked += on_board(p) && BIAS[p] != 0;
    EXPECT_EQ(marked, c.answer ? 1 : 0) << c.what;
  }
  // An empty board early in the game: one of the four first moves, by the
  // shared random generator.
  const int32_t firsts[4] = {book_point("C3"), book_point("C4"), book_point("D3"), book_point("D4")};
  int32_t seen[4] = {0, 0, 0, 0};
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    clearboards();
    movenumber = 1;
    engine_srand(seed);
    dobias();
    int32_t marked = 0;
    for (int32_t p = first_point; p <= last_point; ++p) marked += on_board(p) && JOS[p] != 0;
    EXPECT_EQ(marked, 1);
    for (int i = 0; i < 4; ++i) seen[i] += JOS[firsts[i]] == 3000;
  }
  for (int i = 0; i < 4; ++i) EXPECT_GT(seen[i], 0) << "first move " << i;
  // Switched off, the bias board stays empty.
  use_biasboard = 0;
  clearboards();
  movenumber = 1;
  dobias();
  for (int32_t p = first_point; p <= last_point; ++p) {
    EXPECT_EQ(BIAS[p], 0);
    EXPECT_EQ(JOS[p], 0);
  }
  clearboards();
}

}  // namespace
