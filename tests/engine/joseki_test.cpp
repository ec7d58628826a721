// The joseki library (loading, index, records), the joseki board built from
// it, the bias board, and the pattern browser, on small fixture libraries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/position/Armies.h"
#include "engine/choice/Genfuncs.h"
#include "engine/control/Io.h"
#include "engine/choice/Label.h"
#include "engine/position/Misc.h"
#include "engine/position/Play.h"
#include "engine/ground/choiceboards.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/alert_capture.h"

namespace {

// High byte first: point 421 becomes the bytes 1 and 165. The braces build a string of exactly two
// characters, so a point below 256 keeps its leading zero byte.
std::string two_bytes(int32_t p) { return {char(p >> 8), char(p & 0xff)}; }

// One pattern written record by record; the count line is worked out.
struct fixture_pattern {
  // The text lands on the "COM: " line that bytes() writes. Two tests put "MAXOFF n" in it,
  // because an edge pattern's offset limit is read from there.
  std::string comment = "fixture";
  std::string records;
  // Counts what the count line has to announce, which is not the number of bytes or of calls: a
  // stone or a label adds one, a run adds one for each point it covers.
  int32_t units = 0;
  // The builder methods return the pattern itself, so calls can be chained. Records are matched in
  // the order they were added, which the group label test depends on.
  fixture_pattern& stone(char colour, int32_t p) {
    records += colour + two_bytes(p);
    ++units;
    return *this;
  }
  // The blank after the text ends the label, and the two point bytes follow it. "J100" thus takes
  // eight bytes: the underscore, four characters, the blank and the point.
  fixture_pattern& label(const std::string& text, int32_t p) {
    records += "_" + text + " " + two_bytes(p);
    ++units;
    return *this;
  }
  // A run is three bytes: the tag 0x80, the first point and the count as an offset from '0'. The
  // first point gets a single byte, so it must be below 256; the runs built here start in the
  // upper rows for that reason. A count of 3 is written as the character '3', and larger counts go
  // on past '9'.
  fixture_pattern& run(int32_t first, int32_t count) {
    records += char(0x80);
    records += char(first);
    records += char('0' + count);
    units += count;
    return *this;
  }
  // Runs over every point of rows y0..y1, columns x0..x1 that holds no stone of the pattern.
  fixture_pattern& runs(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const std::vector<int32_t>& stones) {
    // The column loop goes one past x1, where free is false, so a run reaching the end of the row
    // is closed there too. For columns 1 to 7 with a stone at (4,4), row 4 gives two runs of
    // three, from columns 1 and 5, and a row without stones gives one run of seven. Points with
    // labels are not left out, so a J point inside the area must also be empty to match.
    for (int32_t y = y0; y <= y1; ++y) {
      int32_t start = -1;
      for (int32_t x = x0; x <= x1 + 1; ++x) {
        const bool free = x <= x1 && std::find(stones.begin(), stones.end(), pt(x, y)) == stones.end();
        if (free && start < 0) start = x;
        if (!free && start >= 0) {
          run(pt(start, y), x - start);
          start = -1;
        }
      }
    }
    return *this;
  }
  // The added one stands for the comment line. corner_44() has one stone, one label and 41 run
  // points (6 rows of 7 less the stone), 43 units in all, so its count line reads 44.
  std::string bytes() const { return std::to_string(units + 1) + "\nCOM: " + comment + "\n" + records; }
};

// One file per test process (ctest runs them side by side in one folder);
// the library keeps 11 characters of a name.
const std::string fixture_name = "f" + std::to_string(getpid() % 1000000) + ".dat";
// One letter, at most six digits and ".dat" come to no more than 11 characters. The pointer stays
// good because fixture_name is constant and is initialised before it, in order of definition.
const char* const FIXTURE_FILE = fixture_name.c_str();

void write_file(const std::string& name, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before a
  // loader opens the file. Binary mode keeps point bytes that equal a line end from being
  // translated.
  std::ofstream(name, std::ios::binary) << bytes;
}

// Loading comes first, since the index is built from the loaded bytes. Patterns keep their order,
// so entry i of quick_access_structure, and the number i found in JNB, belong to patterns[i].
void load_fixture(const std::vector<fixture_pattern>& patterns) {
  std::string all;
  for (const fixture_pattern& p : patterns) all += p.bytes();
  write_file(FIXTURE_FILE, all);
  load_pattern_file(FIXTURE_FILE);
  compile_quick_access_structure();
}

int32_t count_nonzero(const int32_t (&board)[BOARD_CELLS]) {
  int32_t n = 0;
  // The span from first_point to last_point also crosses frame points between the rows, hence the
  // on_board test.
  for (int32_t p = first_point; p <= last_point; ++p) n += on_board(p) && board[p] != 0;
  return n;
}

// Clearing first means that a nonzero JOS afterwards comes from this run and not from an earlier
// position or library.
void run_joseki_board() {
  clear_int_board(JOS);
  makejosbd();
}

// Gives each test an empty 19x19 board at level 100. The level matters: centre patterns are not
// tried at 79, and the TDJ pattern gives nothing at 50.
class Joseki : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_board(19);
    saved_level_ = play_level;
    play_level = 100;
  }
  // The library, the level and the boards are globals, so a later test in the same process would
  // otherwise see the fixture patterns. The default library is loaded and indexed again once the
  // fixture file is gone.
  void TearDown() override {
    play_level = saved_level_;
    std::remove(FIXTURE_FILE);
    load_patterns();
    compile_quick_access_structure();
    clear_int_board(BIAS);
    clear_int_board(JOS);
  }
  // A lone black 4-4 stone with a J at the low approach point, the corner
  // empty around it.
  static fixture_pattern corner_44(int32_t value = 100) {
    // The J value is scaled by 115 / 100 and rounded down on its way to JOS: J100 gives 115, J50
    // gives 57, J7 gives 8 and J5 gives 5.
    fixture_pattern f;
    f.stone('B', pt(4, 4)).label("J" + std::to_string(value), pt(6, 3));
    f.runs(1, 7, 1, 6, {pt(4, 4)});
    return f;
  }
  int32_t saved_level_ = 100;
};

// ---- Loading, index and records ---------------------------------------------------

TEST_F(Joseki, ClassificationFollowsTheLineOneAndCornerPoints) {
  struct kind {
    const char* what;
    fixture_pattern pattern;
    int32_t edge, centre, max_offset;
  };
  // The areas decide the class. The corner's runs include the point (1,1), the edge's runs touch
  // row 1 without reaching it, and the centre's single run stays in row 9. The edge's limit is 3
  // unless the comment names another, as "MAXOFF  5" does.
  fixture_pattern corner = corner_44();
  fixture_pattern edge;
  edge.stone('W', pt(10, 3)).label("J50", pt(12, 3)).runs(8, 12, 1, 4, {pt(10, 3)});
  fixture_pattern edge5 = edge;
  edge5.comment = "side MAXOFF  5";
  fixture_pattern centre;
  centre.stone('B', pt(10, 10)).label("J40", pt(10, 9)).runs(9, 11, 9, 9, {});
  std::vector<kind> kinds = {{"corner", corner, 0, 0, 0},
                             {"edge", edge, 1, 0, 3},
                             {"edge with MAXOFF", edge5, 1, 0, 5},
                             {"centre", centre, 0, 1, 0}};
  std::vector<fixture_pattern> all;
  for (const kind& k : kinds) all.push_back(k.pattern);
  load_fixture(all);
  ASSERT_EQ(indexed_patterns, 4);
  for (size_t i = 0; i < kinds.size(); ++i) {
    const quick_access_entry& e = quick_access_structure[i];
    EXPECT_EQ(e.edge, kinds[i].edge) << kinds[i].what;
    EXPECT_EQ(e.centre, kinds[i].centre) << kinds[i].what;
    // Offsets are compared for edge patterns alone; the zeros in the table's other rows are
    // placeholders.
    if (e.edge) {
      EXPECT_EQ(e.max_offset, kinds[i].max_offset) << kinds[i].what;
    }
    EXPECT_EQ(e.records, kinds[i].pattern.units) << kinds[i].what;
  }
}

TEST_F(Joseki, TaggedReportsGoOnCompiling) {
  struct report {
    const char* tag;
    std::string bytes;
  };
  // Two odd counts in one pattern, 0 and 21, the second longer than a 19 point row.
  fixture_pattern zero_run;
  zero_run.stone('B', pt(4, 4)).run(pt(1, 1), 0).run(pt(1, 2), 21);
  fixture_pattern long_label;
  long_label.stone('B', pt(4, 4)).label("ABCDEFGHIJKL", pt(5, 5)).run(pt(1, 1), 3);
  // The count of 3 covers both comment lines and the stone, so the second COM is the one thing
  // wrong here.
  const std::string barred = "3\nCOM: a\nCOM:x\nB" + two_bytes(pt(4, 4));
  const std::vector<report> reports = {
      {"goof x8776565", zero_run.bytes()},
      {"labelbuf too long see text", long_label.bytes()},
      {"com_not_allowed!", barred},
      {"numlines = 0!", "0\n" + corner_44().bytes()},
  };
  // These faults are reported but the pattern is still indexed, unlike the damage further down,
  // which empties the library. A new capture for each report keeps one tag from being satisfied by
  // an earlier alert.
  for (const report& r : reports) {
    write_file(FIXTURE_FILE, r.bytes);
    alert_capture capture;
    load_pattern_file(FIXTURE_FILE);
    compile_quick_access_structure();
    EXPECT_NE(std::find(capture.alerts.begin(), capture.alerts.end(), r.tag), capture.alerts.end()) << r.tag;
    EXPECT_EQ(indexed_patterns, 1) << r.tag;
  }
  // The long label is read as its first ten characters, and the record ends at its blank.
  write_file(FIXTURE_FILE, long_label.bytes());
  load_pattern_file(FIXTURE_FILE);
  compile_quick_access_structure();
  char text[80];
  // The inner call reads the stone and returns the start of the label, which the outer call then
  // reads into the same buffer. The position it returns is the run's, so the third read shows that
  // cutting the label to ten characters did not lose the place.
  const uint8_t* pos = read_pattern_record(text, read_pattern_record(text, quick_access_structure[0].first_record));
  EXPECT_STREQ(text, "_ABCDEFGHIJ ");
  EXPECT_EQ(record_point, pt(5, 5));
  read_pattern_record(text, pos);
  EXPECT_STREQ(text, "E");
  EXPECT_EQ(record_run_count, 3);
}

TEST_F(Joseki, MoreThanTwoThousandPatternsAreNotAllIndexed) {
  std::string bytes;
  // The smallest pattern possible, a count of one for its comment line and no records, nine bytes
  // in all. One more than the index holds is enough to reach the limit.
  for (int i = 0; i < MAX_PATTERNS + 1; ++i) bytes += "1\nCOM: a\n";
  write_file(FIXTURE_FILE, bytes);
  alert_capture capture;
  load_pattern_file(FIXTURE_FILE);
  // The return value counts the patterns found in the file, while indexed_patterns stops at the
  // size of the index.
  EXPECT_EQ(compile_quick_access_structure(), MAX_PATTERNS + 1);
  EXPECT_EQ(indexed_patterns, MAX_PATTERNS);
  EXPECT_NE(std::find(capture.alerts.begin(), capture.alerts.end(), "j gone bad?"), capture.alerts.end());
}

TEST_F(Joseki, PatternStartWalksAndCaches) {
  load_fixture({corner_44(100), corner_44(200), corner_44(300)});
  const std::string one = corner_44(100).bytes(), two = corner_44(200).bytes();
  // The last pattern is asked for first, so the two before it must be walked over; the later calls
  // go backwards to 0 and then 1.
  EXPECT_EQ(pattern_start(2) - mem_for_gen_patterns, int32_t(one.size() + two.size()));
  EXPECT_EQ(pattern_start(0), mem_for_gen_patterns);
  EXPECT_EQ(pattern_start(1) - mem_for_gen_patterns, int32_t(one.size())) << "from the cache";
  EXPECT_EQ(pattern_start(3), nullptr) << "past the last pattern";
  // A call with an index below the range must not disturb later lookups: pattern 1 is still found
  // at the same byte.
  pattern_start(-1);
  EXPECT_EQ(pattern_start(1) - mem_for_gen_patterns, int32_t(one.size()));
  char name[16];
  // The length returned includes the terminating zero.
  EXPECT_EQ(get_pattern_file_name(name), int32_t(std::strlen(FIXTURE_FILE)) + 1);
  EXPECT_STREQ(name, FIXTURE_FILE);
}

TEST_F(Joseki, DamagedFilesAreRefusedWhole) {
  struct damage {
    const char* what;
    std::string bytes;
    // The alert must name the pattern, counted from 0, and the byte of the file where the faulty
    // part starts. In the second pattern "5\nCOM: a\n" takes nine bytes, so its first record lies
    // at the good pattern's size plus 9. A value of -1 means that just the file name is checked.
    int32_t pattern, offset;
  };
  const std::string good = corner_44().bytes();
  std::ifstream shipped("min_pat.dat", std::ios::binary);
  const std::string library((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  // Without this check a missing library would go unnoticed: the size would be 0, and the size
  // less one in the truncated case would wrap round.
  ASSERT_GT(library.size(), 1000u);
  const std::vector<damage> cases = {
      {"count line not a number", good + "x\nCOM: a\n", 1, int32_t(good.size())},
      {"record past the end", good + "5\nCOM: a\nB" + char(0), 1, int32_t(good.size()) + 9},
      {"label without its blank", good + "2\nCOM: a\n_J100", 1, int32_t(good.size()) + 9},
      {"comment without its end", "3\nCOM: a", 0, 2},
      {"point beyond 420", "2\nCOM: a\nB" + two_bytes(421), 0, 9},
      {"run beyond 420", "201\nCOM: a\n" + std::string(1, char(0x80)) + char(255) + char('0' + 200), 0, 11},
      {"truncated library", library.substr(0, library.size() - 1), -1, -1},
  };
  for (const damage& d : cases) {
    write_file(FIXTURE_FILE, d.bytes);
    alert_capture capture;
    load_pattern_file(FIXTURE_FILE);
    compile_quick_access_structure();
    ASSERT_EQ(capture.alerts.size(), 1u) << d.what;
    const std::string& a = capture.alerts[0];
    EXPECT_NE(a.find(FIXTURE_FILE), std::string::npos) << a;
    if (d.pattern >= 0) {
      // The blank after the number, like the colon after the byte below, keeps 1 from being
      // accepted as the start of 10.
      EXPECT_NE(a.find("pattern " + std::to_string(d.pattern) + " "), std::string::npos) << d.what << ": " << a;
      EXPECT_NE(a.find("byte " + std::to_string(d.offset) + ":"), std::string::npos) << d.what << ": " << a;
    }
    // The good pattern in front of the damage is dropped as well; a file counts as a whole or not
    // at all.
    EXPECT_EQ(num_patterns, 0) << d.what;
    EXPECT_EQ(indexed_patterns, 0) << d.what;
    run_joseki_board();
    EXPECT_EQ(count_nonzero(JOS), 0) << d.what;
  }
}

TEST_F(Joseki, AMissingFileAndAFullBlock) {
  {
    alert_capture capture;
    load_pattern_file("no_such_pat.dat");
    ASSERT_EQ(capture.alerts.size(), 1u);
    EXPECT_EQ(capture.alerts[0], "failed to open no_such_pat.dat");
    EXPECT_EQ(num_patterns, 0);
  }
  // A file that fills the whole block ends in "COM" bytes: the count stops
  // at the bytes read (AddressSanitizer watches), the rest is refused.
  std::string big(PATTERN_MEMORY_SIZE + 10, 'C');
  // "COM" takes the last three bytes that fit in the block, so a scan looking at what follows it
  // would step outside.
  big.replace(PATTERN_MEMORY_SIZE - 3, 3, "COM");
  write_file(FIXTURE_FILE, big);
  alert_capture capture;
  load_pattern_file(FIXTURE_FILE);
  ASSERT_EQ(capture.alerts.size(), 2u);
  EXPECT_EQ(capture.alerts[0], "joseki file could be too large!");
  EXPECT_EQ(num_patterns, 0);
}

TEST_F(Joseki, ShippedLibrariesCompileSilently) {
  for (int32_t size : {19, 13}) {
    fresh_board(size);
    alert_capture capture;
    load_patterns();
    const int32_t n = compile_quick_access_structure();
    // The streamed alerts[0] is evaluated only if the expectation fails, and then the list has at
    // least one element.
    EXPECT_TRUE(capture.alerts.empty()) << size << ": " << capture.alerts[0];
    EXPECT_EQ(indexed_patterns, n);
    int32_t corners = 0;
    // A pattern marked neither edge nor centre is a corner pattern. On 13x13 that must hold for
    // the whole library, as no other kind is tried there.
    for (int32_t i = 0; i < n; ++i) corners += !quick_access_structure[i].edge && !quick_access_structure[i].centre;
    if (size == 19) {
      EXPECT_GE(n, 300);
    } else {
      EXPECT_GE(corners, 100);
      EXPECT_EQ(corners, n);
    }
  }
}

// ---- Matching --------------------------------------------------------------------

TEST_F(Joseki, CornerPatternInEveryOrientation) {
  load_fixture({corner_44()});
  for (int32_t t = 0; t < 8; ++t) {
    clearboards();
    ASSERT_EQ(make_move(BLACK, place_pattern_point(pt(4, 4), t, 0, 0)), 1);
    run_joseki_board();
    const int32_t j = place_pattern_point(pt(6, 3), t, 0, 0);
    EXPECT_EQ(JOS[j], 115) << "orientation " << t;
    EXPECT_EQ(JNB[j], 0);
    EXPECT_EQ(BSE[j], 1);
    // The stone is symmetric: the pattern also matches turned over the diagonal.
    EXPECT_EQ(count_nonzero(JOS), 2) << "orientation " << t;
    // The corner point itself, turned the same way as the stone, tells which corner matched.
    EXPECT_EQ(CBJ[place_pattern_point(pt(1, 1), t, 0, 0)], 1);
    EXPECT_NE(std::string(move_notes[j]).find("pat.dat=[fixture]"), std::string::npos);
    clear_move_notes();
  }
  // A white stone instead, or a stone in the corner's runs, matches nowhere.
  clearboards();
  make_move(WHITE, pt(4, 4));
  run_joseki_board();
  EXPECT_EQ(count_nonzero(JOS), 0);
  make_move(BLACK, pt(16, 16));
  take_back();
  make_move(BLACK, pt(2, 2));
  run_joseki_board();
  EXPECT_EQ(count_nonzero(JOS), 0);
}

TEST_F(Joseki, EdgePatternAtEveryOffset) {
  fixture_pattern edge;
  edge.comment = "side MAXOFF 2";
  edge.stone('B', pt(10, 3)).label("J50", pt(12, 3)).runs(8, 12, 1, 4, {pt(10, 3)});
  load_fixture({edge});
  for (int32_t t = 0; t < 8; ++t) {
    // In these four orientations the pattern's edge still runs along a row, so sliding it changes
    // the column; in the other four it runs along a column and the row changes. The shift is in
    // board directions, applied after the turn.
    const bool along_row = t == 0 || t == 2 || t == 5 || t == 6;
    for (int32_t l = -3; l <= 3; ++l) {
      const int32_t dx = along_row ? l : 0, dy = along_row ? 0 : l;
      clearboards();
      ASSERT_EQ(make_move(BLACK, place_pattern_point(pt(10, 3), t, dx, dy)), 1);
      run_joseki_board();
      const int32_t j = place_pattern_point(pt(12, 3), t, dx, dy);
      // MAXOFF 2 allows five places. In orientation 0 with l = -2 the stone is at (8,3) and the J
      // at (10,3); at l = 3 the stone is one step too far and the board stays empty.
      if (l >= -2 && l <= 2) {
        EXPECT_EQ(JOS[j], 57) << t << " " << l;
      } else {
        EXPECT_EQ(count_nonzero(JOS), 0) << "offset " << l << " lies beyond MAXOFF";
      }
    }
  }
}

TEST_F(Joseki, EveryLabel) {
  struct label_case {
    const char* label;
    int32_t x, y;  // where the label goes (4,4 is the stone, 6,3 the J)
    std::function<void()> set_up;
    bool matches;
    std::function<bool()> marked;
  };
  // The point far lies outside the pattern's runs, which cover columns 1 to 7 and rows 1 to 6, so
  // a stone there is judged by the label alone. The point near lies inside them and must stay
  // empty, so its cases write to the influence boards instead of playing a stone.
  const int32_t stone = pt(4, 4), j = pt(6, 3), far = pt(9, 9), near = pt(5, 5);
  auto none = [] {};
  auto yes = [] { return true; };
  // Limits are tried from both sides: SAF passes at 90 and fails at 89, WAB at 80 and 79, SBF at
  // 90 and 89. X on the J point lifts its JOS from 115 to 149, while XB elsewhere sets the boost
  // and leaves JOS at 0 there. A label without a test of its own, such as QQQ, does not stop the
  // match.
  const std::vector<label_case> cases = {
      {"SAF", 4, 4, [&] { AVSBD[stone] = 90; }, true, yes},
      {"SAF", 4, 4, [&] { AVSBD[stone] = 89; }, false, yes},
      {"WAB", 6, 3, [&] { WAB[j] = 80; }, true, yes},
      {"WAB", 6, 3, [&] { WAB[j] = 79; }, false, yes},
      {"NB", 9, 9, [&] { make_move(BLACK, far); }, false, yes},
      {"NB", 9, 9, [&] { make_move(WHITE, far); }, true, yes},
      {"NW", 9, 9, [&] { make_move(WHITE, far); }, false, yes},
      {"NWI", 5, 5, [&] { WIBD[near] = 1; }, false, yes},
      {"NBI", 5, 5, [&] { BIBD[near] = 1; }, false, yes},
      {"NBI", 5, 5, [&] { WIBD[near] = 1; }, true, yes},
      {"NI", 5, 5, [&] { WIBD[near] = 1; }, false, yes},
      {"NI", 5, 5, none, true, yes},
      {"BI", 5, 5, none, false, yes},
      {"BI", 5, 5, [&] { BIBD[near] = 3; }, true, yes},
      {"WI", 5, 5, [&] { WIBD[near] = 3; }, true, yes},
      {"SEN", 5, 5, none, true, [&] { return CSB[near] == 1; }},
      {"SBF", 5, 5, [&] { BFBD[near] = 90; }, true, [&] { return CSB[near] == 1; }},
      {"SBF", 5, 5, [&] { BFBD[near] = 89; }, false, yes},
      {"FDT", 5, 5, none, true, [&] { return PBDT[near] == 1; }},
      {"NDT", 5, 5, none, true, [&] { return ndt_board[near] == 1; }},
      {"NS", 5, 5, none, true, [&] { return pattern_detected_non_sente[near] == 1; }},
      {"TRY", 5, 5, none, true, [&] { return must_try_board[near] == 1; }},
      {"X", 6, 3, none, true, [&] { return strategic_joseki_boost[j] == 1 && JOS[j] == 149; }},
      {"XB", 5, 5, none, true, [&] { return strategic_joseki_boost[near] == 1 && JOS[near] == 0; }},
      {"K", 5, 5, none, true, yes},
      {"QQQ", 5, 5, none, true, yes},
  };
  for (const label_case& c : cases) {
    fixture_pattern f;
    f.stone('B', stone).label("J100", j).label(c.label, pt(c.x, c.y));
    f.runs(1, 7, 1, 6, {stone});
    load_fixture({f});
    clearboards();
    make_move(BLACK, stone);
    // The boards are cleared before set_up writes to them, so a case meets its own values and none
    // from the case before.
    clear_byte_board(AVSBD);
    clear_byte_board(WAB);
    clear_byte_board(BFBD);
    clear_int_board(BIBD);
    clear_int_board(WIBD);
    c.set_up();
    run_joseki_board();
    const std::string what = std::string(c.label) + (c.matches ? " matches" : " fails");
    EXPECT_EQ(JOS[j] != 0, c.matches) << what;
    if (c.matches) {
      EXPECT_TRUE(c.marked()) << what;
    }
  }
  clear_int_board(BIBD);
  clear_int_board(WIBD);
}

TEST_F(Joseki, TiesKeepTheFirstPatternAndTheSpreadSkipsJosekiPoints) {
  fixture_pattern a = corner_44(5), b = corner_44(5), c = corner_44(7);
  load_fixture({a, b});
  clearboards();
  make_move(BLACK, pt(4, 4));
  run_joseki_board();
  EXPECT_EQ(JNB[pt(6, 3)], 0) << "J5 then J5: the first";
  load_fixture({a, b, c});
  run_joseki_board();
  EXPECT_EQ(JNB[pt(6, 3)], 2) << "J7 after J5 replaces it";
  EXPECT_EQ(JOS[pt(6, 3)], 8);

  load_fixture({corner_44(100)});
  run_joseki_board();
  ASSERT_EQ(JOS[pt(6, 3)], 115);
  // The spread is a quarter of the J point's 115 on its eight neighbours and an eighth at two
  // steps or a knight's move, both rounded down: 28 and 14. Three steps away nothing arrives.
  EXPECT_EQ(JCP[pt(7, 3)], 28) << "a neighbour";
  EXPECT_EQ(JCP[pt(5, 2)], 28) << "a diagonal neighbour";
  EXPECT_EQ(JCP[pt(8, 3)], 14) << "two steps away";
  EXPECT_EQ(JCP[pt(7, 5)], 14) << "a knight's move away";
  EXPECT_EQ(JCP[pt(9, 3)], 0);
  EXPECT_EQ(JCP[pt(3, 6)], 0) << "the mirrored joseki point has its own JOS";
  EXPECT_EQ(JCP[pt(4, 5)], 28) << "the stone's neighbour, next to both joseki points";
}

TEST_F(Joseki, GroupLabelsAreTestedAtTheFirstRun) {
  // A BA group of empty points fails when a run follows it and matches when
  // no run does; a black stone in it satisfies it.
  fixture_pattern with_run, without_run;
  with_run.stone('B', pt(4, 4)).label("J100", pt(6, 3)).label("BA", pt(9, 9)).label("BA", pt(9, 10));
  with_run.runs(5, 7, 3, 3, {});
  without_run.stone('B', pt(4, 4)).label("J100", pt(6, 3)).label("BA", pt(9, 9));
  // The first two cases differ in the stone alone, the first and the third in the second BA point
  // and the run after it.
  for (const auto& [pattern, stone_there, matches] :
       std::vector<std::tuple<fixture_pattern, bool, bool>>{
           {with_run, false, false}, {with_run, true, true}, {without_run, false, true}}) {
    load_fixture({pattern});
    clearboards();
    make_move(BLACK, pt(4, 4));
    if (stone_there) make_move(BLACK, pt(9, 10));
    run_joseki_board();
    EXPECT_EQ(JOS[pt(6, 3)] != 0, matches) << stone_there;
  }
  // A white stone in a BA group fails at once.
  load_fixture({without_run});
  // The board still holds the lone black stone of the last case above, which matched, so the white
  // stone is what makes the difference.
  make_move(WHITE, pt(9, 9));
  run_joseki_board();
  EXPECT_EQ(JOS[pt(6, 3)], 0);
}

TEST_F(Joseki, PlacementsOffTheBoardReadAsFrame) {
  // A J at a frame point records nothing; a run that would wrap past the
  // end of its row fails; a stone on the frame fails.
  fixture_pattern frame_j, wrapping, frame_stone;
  frame_j.stone('B', pt(4, 4)).label("J100", pt(6, 3)).label("J90", pt(0, 5)).runs(1, 7, 1, 6, {pt(4, 4)});
  // Columns 18 and 19 end the row, so two of the run's four points fall beyond it.
  wrapping.stone('B', pt(4, 4)).label("J100", pt(6, 3)).run(pt(18, 2), 4);
  frame_stone.stone('B', pt(4, 4)).stone('W', pt(0, 3)).label("J100", pt(6, 3));
  load_fixture({frame_j});
  clearboards();
  make_move(BLACK, pt(4, 4));
  run_joseki_board();
  EXPECT_EQ(JOS[pt(6, 3)], 115);
  EXPECT_EQ(count_nonzero(JOS), 2);
  // The black stone is still in place and the J point is empty, so without the run or the frame
  // stone these patterns would match.
  for (const fixture_pattern& f : {wrapping, frame_stone}) {
    load_fixture({f});
    run_joseki_board();
    EXPECT_EQ(count_nonzero(JOS), 0);
  }
}

TEST_F(Joseki, LevelAndSizeChooseThePatterns) {
  fixture_pattern centre;
  centre.stone('B', pt(10, 10)).label("J40", pt(10, 9)).runs(9, 11, 9, 9, {});
  fixture_pattern edge;
  edge.stone('B', pt(10, 3)).label("J50", pt(12, 3)).runs(8, 12, 1, 4, {pt(10, 3)});
  load_fixture({centre, edge});
  clearboards();
  make_move(BLACK, pt(10, 10));
  make_move(BLACK, pt(10, 3));
  // Level 80 is the first at which centre patterns are tried; the edge pattern's J50 gives 57 on
  // both sides of that limit.
  for (const auto& [level, centre_found] : std::vector<std::pair<int32_t, bool>>{{79, false}, {80, true}}) {
    play_level = level;
    run_joseki_board();
    EXPECT_EQ(JOS[pt(10, 9)] != 0, centre_found) << "level " << level;
    EXPECT_EQ(JOS[pt(12, 3)], 57) << "edge patterns at every level on 19x19";
  }
  // On 13x13 only corner patterns are tried, whatever the level.
  fresh_board(13);
  play_level = 100;
  fixture_pattern edge13, corner13;
  edge13.stone('B', pt(7, 3)).label("J50", pt(9, 3)).runs(5, 9, 1, 4, {pt(7, 3)});
  corner13.stone('B', pt(4, 4)).label("J100", pt(6, 3)).runs(1, 7, 1, 6, {pt(4, 4)});
  load_fixture({edge13, corner13});
  make_move(BLACK, pt(7, 3));
  make_move(BLACK, pt(4, 10));
  clearboards();
  make_move(BLACK, pt(7, 3));
  make_move(BLACK, pt(4, 4));
  run_joseki_board();
  // The stone stands just where the edge pattern has it and the level is 100, so the board size
  // alone keeps the pattern out.
  EXPECT_EQ(JOS[pt(9, 3)], 0);
  // The edge stone at (7,3) lies in the corner pattern's runs, so take it away.
  clearboards();
  make_move(BLACK, pt(4, 4));
  run_joseki_board();
  EXPECT_EQ(JOS[pt(6, 3)], 115);
}

// ---- Tactical labels ---------------------------------------------------------------

struct position_mark {
  // A snapshot of the stones, the hash and the move depth, taken when it is constructed. Reading a
  // tactical label may play moves, and these three must be back to their old values once the
  // joseki board is built.
  uint8_t bd[BOARD_CELLS];
  int32_t hash, depth;
  position_mark() : hash(hashcode), depth(absdepth) { std::memcpy(bd, BD, sizeof bd); }
  bool same() const { return hash == hashcode && depth == absdepth && std::memcmp(bd, BD, sizeof bd) == 0; }
};

TEST_F(Joseki, TdjNeedsTheStoneCapturableAfterTheJosekiMove) {
  // White (5,1) on the edge beside black (4,1): black's J at (5,2) leaves
  // it one liberty. A lone white stone in the open escapes instead.
  fixture_pattern capturable, escapes;
  // After black plays (5,2), the white stone's neighbours on both (4,1) and (5,2) are black and
  // its last liberty is (6,1). In the other pattern black's move at (10,9) leaves white three
  // liberties.
  capturable.stone('B', pt(4, 1)).stone('W', pt(5, 1)).label("TDJ", pt(5, 1)).label("J100", pt(5, 2));
  escapes.stone('W', pt(10, 10)).label("TDJ", pt(10, 10)).label("J100", pt(10, 9));
  for (const auto& [pattern, found] : std::vector<std::pair<fixture_pattern, bool>>{{capturable, true}, {escapes, false}}) {
    load_fixture({pattern});
    clearboards();
    // Sets up the pattern's own stones from its records. A stone takes three bytes and a label
    // runs to its blank plus two point bytes: "_TDJ " has the blank at offset 4, so the step is 7.
    // Moving by whole records skips the zero high bytes of points, which would otherwise end the
    // loop early. The casts to uint8_t keep bytes above 127 from turning negative where char is
    // signed.
    for (const char* r = pattern.records.c_str(); *r;) {
      if (*r == 'B' || *r == 'W') make_move(*r == 'B' ? BLACK : WHITE, (uint8_t(r[1]) << 8) | uint8_t(r[2]));
      r += *r == '_' ? std::strchr(r, ' ') - r + 3 : 3;
    }
    for (int32_t level : {100, 50}) {
      play_level = level;
      const position_mark before;
      run_joseki_board();
      EXPECT_TRUE(before.same());
      const int32_t j = found ? pt(5, 2) : pt(10, 9);
      // At level 50 even the capturable stone gives no J.
      EXPECT_EQ(JOS[j] != 0, found && level > 50) << "level " << level;
    }
  }
}

TEST_F(Joseki, TdjAndTdjkFailWithoutPlayingWhenAPointIsWrong) {
  struct bad {
    const char* what;
    fixture_pattern pattern;
    std::vector<std::pair<int32_t, int32_t>> stones;  // colour, point
    const char* message;
  };
  fixture_pattern no_j, occupied_j, empty_tdj, no_k, occupied_k, tdjk_ok;
  no_j.stone('W', pt(5, 1)).label("TDJ", pt(5, 1));
  // The black stone on (4,1) is put on the board but not in the pattern, so the stones match and
  // the failure comes from the J point being taken.
  occupied_j.stone('W', pt(5, 1)).label("TDJ", pt(5, 1)).label("J100", pt(4, 1));
  empty_tdj.label("TDJ", pt(5, 1)).label("J100", pt(5, 2));
  no_k.label("TDJK", pt(1, 1)).label("J100", pt(2, 1));
  tdjk_ok.label("TDJK", pt(1, 1)).label("J100", pt(2, 1)).label("K", pt(1, 2));
  occupied_k = tdjk_ok;
  occupied_k.stone('W', pt(1, 2));  // the K point's stone keeps the other corners out
  const std::vector<bad> cases = {
      {"no J", no_j, {{WHITE, pt(5, 1)}}, "no jos choices for TDJ"},
      {"occupied J", occupied_j, {{WHITE, pt(5, 1)}, {BLACK, pt(4, 1)}}, "aaargh! x6754"},
      {"empty TDJ point", empty_tdj, {}, "aaargh! x2340"},
      {"no K", no_k, {}, "no K point for TDJK"},
      {"occupied K", occupied_k, {{WHITE, pt(1, 2)}}, "K point occupied for TDJK"},
  };
  for (const bad& c : cases) {
    load_fixture({c.pattern});
    clearboards();
    for (auto [colour, p] : c.stones) make_move(colour, p);
    const position_mark before;
    alert_capture capture;
    run_joseki_board();
    EXPECT_TRUE(before.same()) << c.what;
    EXPECT_EQ(count_nonzero(JOS), 0) << c.what;
    // The list is searched, not compared whole, since the pattern is tried in several orientations
    // and may raise further alerts.
    EXPECT_NE(std::find(capture.alerts.begin(), capture.alerts.end(), c.message), capture.alerts.end()) << c.what;
  }
  // With the points right: white at the empty 1-1 point would be taken by
  // black's J at (2,1) and K at (1,2).
  load_fixture({tdjk_ok});
  clearboards();
  const position_mark before;
  run_joseki_board();
  EXPECT_TRUE(before.same());
  EXPECT_EQ(JOS[pt(2, 1)], 115);
}

// ---- Bias ------------------------------------------------------------------------

TEST_F(Joseki, DobiasCopiesTheJosekiBoardAndClearsItsPrestats) {
  load_fixture({corner_44(100)});
  clearboards();
  make_move(BLACK, pt(4, 4));
  // With every status set to 1 beforehand, the zeros left by dobias show which points it touched:
  // those with a joseki value.
  for (int32_t p = first_point; p <= last_point; ++p) prestat[p].status = 1;
  dobias();
  EXPECT_EQ(opening_book_code, -1);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    EXPECT_EQ(BIAS[p], JOS[p]) << point_name(p);
    EXPECT_EQ(prestat[p].status, JOS[p] ? 0 : 1) << point_name(p);
  }
  EXPECT_EQ(BIAS[pt(6, 3)], 115);
  use_biasboard = 0;
  dobias();
  use_biasboard = 1;
  EXPECT_EQ(count_nonzero(BIAS), 0);
  EXPECT_EQ(count_nonzero(JOS), 0);
  // The larger of JOS and FUS counts whole, the smaller a tenth.
  JOS[pt(1, 1)] = 50;
  FUS[pt(1, 1)] = 200;
  JOS[pt(2, 2)] = 300;
  FUS[pt(2, 2)] = 99;
  combine_bias_boards();
  // 200 is the larger and 50 / 10 adds 5, giving 205. At (2,2) it is 300 plus 99 / 10, rounded
  // down to 9, giving 309.
  EXPECT_EQ(BIAS[pt(1, 1)], 205);
  EXPECT_EQ(BIAS[pt(2, 2)], 309);
  // TearDown clears BIAS and JOS but not FUS, so the two values are removed here.
  FUS[pt(1, 1)] = FUS[pt(2, 2)] = 0;
}

// ---- Browser ---------------------------------------------------------------------

TEST_F(Joseki, BrowserMovesAndRefuses) {
  load_fixture({corner_44(100), corner_44(200), corner_44(300)});
  // Patterns count from 0, so 2 is the last of the three and '=' has nowhere to go.
  pattern_number = 2;
  set_up_pattern_board();
  EXPECT_EQ(BD[pt(4, 4)], BLACK);
  EXPECT_STREQ(browser_labels[pt(6, 3)], "J300");
  alert_capture capture(true);
  // Browser commands are two keys, escape and a letter or sign; keys sent without the escape are
  // taken as typed text, as the searches below do.
  auto escape = [](int32_t k) {
    label_mode_command(KEY_ESC);
    return label_mode_command(k);
  };
  EXPECT_EQ(escape('='), 1);
  EXPECT_EQ(pattern_number, 2) << "'=' on the last pattern stays";
  escape('-');
  EXPECT_EQ(pattern_number, 1);
  // The number typed before ';' is what '5' jumps to. With three patterns 7 and -1 are out of
  // range and x is no number, so the browser stays on pattern 1, while 0 is accepted further down.
  for (const char* search : {"7", "-1", "x"}) {
    for (const char* c = search; *c; ++c) label_mode_command(*c);
    label_mode_command(';');
    escape('5');
    EXPECT_EQ(pattern_number, 1) << "'5' refuses " << search;
  }
  label_mode_command('0');
  label_mode_command(';');
  escape('5');
  EXPECT_EQ(pattern_number, 0);
  escape('1');
  EXPECT_EQ(pattern_number, 1) << "back in the history";
  // Dropping the collected text first means the message looked for next can come from no earlier
  // command.
  capture.clear();
  escape('R');
  EXPECT_NE(capture.debug.find("Not allowed cos USE_COMPRESSED_FORMAT"), std::string::npos);
  EXPECT_EQ(label_mode_command(KEY_UP), 0) << "cursor keys go to the interpreter";
  // Typing a label and pressing enter counts as an edit, and with an edit pending '=' refuses to
  // leave the pattern.
  label_mode_command('J');
  label_mode_command(KEY_ENTER);
  capture.clear();
  escape('=');
  EXPECT_NE(capture.debug.find("Not allowed cos edits have been made"), std::string::npos);
  escape('C');
  clearboards();
}

}  // namespace
