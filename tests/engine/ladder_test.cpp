#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"
#include "engine/choice/Genfuncs.h"
#include "engine/readers/Ladder.h"
#include "engine/readers/Loselad.h"
#include "engine/position/Misc.h"
#include "engine/engine_command.h"
#include "tests/support/alert_capture.h"
#include "tests/support/checksum.h"
#include "tests/support/random_play.h"
#include "engine/ground/sinks.h"
#include "tests/engine/state_snapshot.h"

namespace {

// Puts back every option the tests touch.
struct ReaderOptions {
  ~ReaderOptions() {
    play_level = 100;
    maxbush = 14000;
    maxlooseladdepth = 100;
    restricted_ll = 0;
    ll_hash_hints = 1;
    use_loose_ladders = 1;
    ladder_ko_test_all = 0;
  }
};

// A black stone in atari at E5 running down-left to the corner.
const std::vector<std::string> kLadder9 = {
    ".........",
    ".........",
    ".........",
    "....A....",
    "...ADA...",
    ".....A...",
    ".........",
    ".........",
    ".........",
};

// The same with a defender stone on the ladder's path.
const std::vector<std::string> kBreaker9 = {
    ".........",
    ".........",
    ".........",
    "....A....",
    "...ADA...",
    ".....A...",
    ".........",
    ".D.......",
    ".........",
};

// The ladder stone can capture the attacker at D5 (in atari on D6).
const std::vector<std::string> kCaptureOut9 = {
    ".........",
    ".........",
    ".........",
    "...DA....",
    "..DADA...",
    ".....A...",
    ".........",
    ".........",
    ".........",
};

// The defender at E9 is in atari and its extension at F9 dies; its only way
// out is taking the stone at D9, which is a ko.
const std::vector<std::string> kKoOut9 = {
    ".A.AD.A..",
    "..ADAA...",
    "...D.....",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
};

// A two-stone army whose one liberty touches only its first stone (E5);
// the reads start from the second (E6).
const std::vector<std::string> kTail9 = {
    ".........",
    ".........",
    ".........",
    "....A....",
    "...AD....",
    "...ADA...",
    "....A....",
    ".........",
    ".........",
};

// A lone stone in atari whose capture is a ko.
const std::vector<std::string> kKoStone9 = {
    ".DAA.....",
    "D.DA.....",
    ".DA......",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
};

// A stone on the edge with three liberties: the plain ladder lets it go,
// the loose ladder catches it along the edge.
const std::vector<std::string> kEdge9 = {
    ".........",
    ".........",
    ".........",
    ".A.......",
    "D.A......",
    ".A.......",
    ".........",
    ".........",
    ".........",
};

// A first-line stone chased along the edge by stones that join the wall
// above it; it dies in the corner.
const std::vector<std::string> kFirstLine9 = {
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".AA......",
    ".AD......",
};

// The chase puts a chasing stone (D5) in atari: once the runner stands on
// D4 it takes D5 from C5 and is out.
const std::vector<std::string> kAtariOnPath9 = {
    ".........",
    ".........",
    ".........",
    "...DA....",
    "...ADA...",
    ".....A...",
    ".........",
    ".........",
    ".........",
};

// The runner (D9, C8, D8, E8) has the liberties C9 and E9. An attacker stone
// on E9 is in atari (F9 takes it), so the attacker must take B9 at C9,
// which is a ko; the runner may not take back at once, and E9 dies.
const std::vector<std::string> kKoChase9 = {
    "AD.D.....",
    "AADDDA...",
    ".AAAAA...",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
};

// A ladder from the centre of 19x19 that needs more than 20 levels.
std::vector<std::string> long_ladder19() {
  std::vector<std::string> rows(19, std::string(19, '.'));
  rows[8][9] = 'A';
  rows[9][8] = 'A';
  rows[9][9] = 'D';
  rows[9][10] = 'A';
  rows[10][10] = 'A';
  return rows;
}

struct ReadCase {
  const char* name;
  int size;
  std::vector<std::string> rows;
  int x, y;          // the seed
  int32_t defender;  // colour of the seed
  bool defender_first;
  int32_t level;     // play_level
  int32_t ladder;    // lookahead's verdict
  int32_t loose;     // loose_ladder's verdict, 0 where the wider read is too deep to settle by hand
};

class LadderTest : public ::testing::Test {
 protected:
  ReaderOptions restore;
};

TEST_F(LadderTest, VerdictTable) {
  const std::vector<ReadCase> cases = {
      {"ladder, black runs", 9, kLadder9, 5, 5, BLACK, true, 100, 1, 1},
      {"ladder, white runs", 9, kLadder9, 5, 5, WHITE, true, 100, 1, 1},
      {"ladder, attacker first", 9, kLadder9, 5, 5, BLACK, false, 100, 1, 1},
      {"breaker", 9, kBreaker9, 5, 5, BLACK, true, 100, 2, 2},
      {"escape by capture", 9, kCaptureOut9, 5, 5, BLACK, true, 100, 2, 2},
      {"escape by capture, attacker first", 9, kCaptureOut9, 5, 5, BLACK, false, 100, 1, 1},
      // Colour 1 never counts on a ko; colour 2 may.
      {"ko way out, black", 9, kKoOut9, 5, 1, BLACK, true, 100, 1, 1},
      {"ko way out, white", 9, kKoOut9, 5, 1, WHITE, true, 100, 2, 2},
      {"ko capture of black", 9, kKoStone9, 3, 2, BLACK, false, 100, 1, 1},
      {"ko capture of white", 9, kKoStone9, 3, 2, WHITE, false, 100, 2, 2},
      {"edge, loose only", 9, kEdge9, 1, 5, BLACK, false, 100, 2, 1},
      {"edge, loose only, white", 9, kEdge9, 1, 5, WHITE, false, 100, 2, 1},
      {"first line", 9, kFirstLine9, 3, 9, BLACK, true, 100, 1, 1},
      {"first line, white", 9, kFirstLine9, 3, 9, WHITE, true, 100, 1, 1},
      {"atari on the path", 9, kAtariOnPath9, 5, 5, BLACK, true, 100, 2, 0},
      {"atari on the path, white", 9, kAtariOnPath9, 5, 5, WHITE, true, 100, 2, 0},
      // White may take the ko while chasing; black may not.
      {"ko in the chase, black runs", 9, kKoChase9, 4, 1, BLACK, false, 100, 1, 1},
      {"ko in the chase, white runs", 9, kKoChase9, 4, 1, WHITE, false, 100, 2, 2},
      {"seed not the first stone", 9, kTail9, 5, 6, BLACK, true, 100, 1, 1},
      {"seed not the first stone, first", 9, kTail9, 5, 5, BLACK, true, 100, 1, 1},
      {"empty point", 9, kLadder9, 1, 1, BLACK, true, 100, 1, 1},
      {"three liberties", 9, kLadder9, 5, 4, WHITE, false, 100, 2, 2},
      // Play level cut-offs.
      {"level 0", 9, kLadder9, 5, 5, BLACK, true, 0, 2, 2},
      {"long ladder, level 100", 19, long_ladder19(), 10, 10, BLACK, true, 100, 1, 1},
      {"long ladder, level 21", 19, long_ladder19(), 10, 10, BLACK, true, 21, 1, 2},
      {"long ladder, level 20", 19, long_ladder19(), 10, 10, BLACK, true, 20, 2, 2},
      {"loose gate, level 51", 9, kLadder9, 5, 5, BLACK, true, 51, 1, 1},
      {"loose gate, level 50", 9, kLadder9, 5, 5, BLACK, true, 50, 1, 2},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_board(c.size);
    set_position(c.rows, c.defender);
    play_level = c.level;
    const int32_t seed = pt(c.x, c.y);
    const int32_t mover = c.defender_first ? c.defender : 3 - c.defender;
    const state_snapshot before = state_snapshot::take();
    EXPECT_EQ(lookahead(seed, mover), c.ladder);
    if (c.loose != 0) {
      EXPECT_EQ(loose_ladder(seed, mover), c.loose);
    }
    EXPECT_EQ(state_snapshot::take().differences(before), "");
    EXPECT_EQ(slime_on, 0);
  }
}

// Only the loose reader captures the edge stone (three liberties, attacker
// first); its limits turn that into an escape.
TEST_F(LadderTest, LooseLimitsAnswerEscape) {
  fresh_board(9);
  set_position(kEdge9, BLACK);
  const int32_t seed = pt(1, 5);
  ASSERT_EQ(lookahead(seed, WHITE), 2);
  ASSERT_EQ(loose_ladder(seed, WHITE), 1);
  maxbush = 3;
  EXPECT_EQ(loose_ladder(seed, WHITE), 2);
  maxbush = 14000;
  maxlooseladdepth = 1;
  EXPECT_EQ(loose_ladder(seed, WHITE), 2);
}

// Two weak black armies (J11, L11) share K11, where white's double atari
// kills one of them; and a ladder stone in the centre.
TEST_F(LadderTest, MdbFillsStatusBoards) {
  const std::vector<std::string> rows = {
      ".............",
      "........O.O..",
      ".......OX.XO.",
      ".............",
      ".............",
      "......O......",
      ".....OXO.....",
      ".......O.....",
      ".............",
      ".............",
      ".............",
      ".............",
      ".............",
  };
  for (int32_t loose : {0, 1}) {
    SCOPED_TRACE(loose);
    fresh_board(13);
    set_position(rows, BLACK);
    use_loose_ladders = loose;
    const state_snapshot before = state_snapshot::take();
    mdb();
    EXPECT_EQ(state_snapshot::take().differences(before), "");
    for (int32_t p = first_point; p <= last_point; ++p) {
      SCOPED_TRACE(point_name(p));
      int32_t u = 0, t = 0;
      if (BD[p] == WHITE) u = t = 2;
      if (BD[p] == BLACK) {
        u = p == pt(7, 7) ? 1 : 2;  // the ladder stone dies even moving first
        t = 1;                      // the ladder stone, and both halves of the double atari
      }
      EXPECT_EQ(UDDBD[p], u);
      EXPECT_EQ(TDDBD[p], t);
    }
  }
}

// The runner at B9 can only fill its last liberty A9. The slime still
// takes in the chasing armies short of liberties around the dead runner:
// the liberties of A8/B8 and C9/D9, and those of the runner's friend C8.
TEST_F(LadderTest, SlimeTakesInChasersAroundADeadRunner) {
  fresh_board(9);
  set_position({".DAA.....", "AAD......", ".D......."}, BLACK);
  slime_on = 1;
  EXPECT_EQ(lookahead(pt(2, 1), BLACK), 1);
  slime_on = 0;
  std::vector<int32_t> slime(slime_list + 1, slime_list + 1 + slime_count);
  std::sort(slime.begin(), slime.end());
  std::vector<int32_t> want = {pt(1, 1), pt(5, 1), pt(4, 2), pt(1, 3), pt(3, 3)};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(slime, want);
}

void random_position(int size, uint32_t seed, int stones) {
  fresh_board(size);
  random_play::play(seed, stones);
}

// Every army short of liberties, read with both readers and both movers.
std::vector<int32_t> read_all() {
  std::vector<int32_t> out;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if ((BD[p] != BLACK && BD[p] != WHITE) || ALIBSI[ARMYAT[p]] > 3) continue;
    for (int32_t mover : {BLACK, WHITE}) {
      const state_snapshot before = state_snapshot::take();
      out.push_back(lookahead(p, mover));
      out.push_back(loose_ladder(p, mover));
      const std::string diff = state_snapshot::take().differences(before);
      if (!diff.empty()) {
        ADD_FAILURE() << "read of " << point_name(p) << " changed:\n" << diff;
        return out;
      }
    }
  }
  return out;
}

TEST_F(LadderTest, ReadersLeaveTheStateAsTheyFoundIt) {
  // Pinned per size and seed: the hash of the random position, the number of
  // reads, how many say captured, and one checksum of every verdict and of
  // the status boards mdb makes.
  struct Golden {
    int32_t hash, reads, captured;
    uint64_t sum;
  };
  const Golden golden[3][4] = {
      {{272417472, 72, 18, 0x234471f6b6a83e1b},
       {1340633591, 64, 14, 0x8fd2b276cad9b285},
       {-1852537910, 76, 17, 0x67111b786715be40},
       {-1368573197, 48, 11, 0x5366420f64aa51ce}},
      {{-1223570842, 104, 20, 0xae50ad89d712f697},
       {1860897668, 92, 22, 0xeb1c47816e7c0ac8},
       {1888776158, 108, 25, 0x6e9e976810ea5265},
       {324162478, 152, 40, 0x507941e9fad9b623}},
      {{1547660386, 216, 35, 0x3a8514007e1180eb},
       {1625930590, 208, 26, 0xed071939339a1eaa},
       {1125645468, 260, 40, 0xeacbb25290a6a328},
       {-320224434, 248, 45, 0xb2af39674d698d8b}},
  };
  alert_capture capture;  // checking builds assert around every read
  int size_index = -1;
  for (int size : {9, 13, 19}) {
    ++size_index;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
      random_position(size, seed, size * size * 2 / 5);
      const int32_t hash = hashcode;
      const std::vector<int32_t> v = read_all();
      int32_t captured = 0;
      for (int32_t r : v) captured += r == 1;
      const state_snapshot before = state_snapshot::take();
      mdb();
      EXPECT_EQ(state_snapshot::take().differences(before), "");
      expect_consistent();
      checksum sum;
      sum.add(v).add(UDDBD).add(TDDBD);
      const Golden& want = golden[size_index][seed - 1];
      EXPECT_EQ(hash, want.hash);
      EXPECT_EQ(int32_t(v.size()), want.reads);
      EXPECT_EQ(captured, want.captured);
      EXPECT_EQ(sum.value(), want.sum) << std::hex << "0x" << sum.value();
    }
  }
  EXPECT_EQ(capture.alerts, std::vector<std::string>{});
}

// Table hints only order the moves: without them the verdicts are the same.
TEST_F(LadderTest, VerdictsDoNotDependOnTableHints) {
  for (int size : {9, 19})
    for (uint32_t seed = 11; seed <= 13; ++seed) {
      SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
      random_position(size, seed, size * size * 2 / 5);
      tt_clear();
      ll_hash_hints = 1;
      const std::vector<int32_t> with = read_all();
      mdb();
      const std::vector<uint8_t> u(UDDBD, UDDBD + BOARD_CELLS), t(TDDBD, TDDBD + BOARD_CELLS);
      ll_hash_hints = 0;
      EXPECT_EQ(read_all(), with);
      mdb();
      EXPECT_EQ(std::vector<uint8_t>(UDDBD, UDDBD + BOARD_CELLS), u);
      EXPECT_EQ(std::vector<uint8_t>(TDDBD, TDDBD + BOARD_CELLS), t);
    }
}

// restricted_ll cuts every line deeper than three levels into an escape:
// no read opens more than four levels, and it only turns captures into
// escapes, never the other way.
TEST_F(LadderTest, RestrictedReadsStayShallow) {
  ll_hash_hints = 0;  // the same move order for both reads
  int cut = 0;
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    random_position(9, seed, 32);
    for (int32_t p = first_point; p <= last_point; ++p) {
      if ((BD[p] != BLACK && BD[p] != WHITE) || ALIBSI[ARMYAT[p]] > 3) continue;
      for (int32_t mover : {BLACK, WHITE}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " " << point_name(p) << " mover " << mover);
        restricted_ll = 0;
        const int32_t free = loose_ladder(p, mover);
        restricted_ll = 1;
        const int32_t restricted = loose_ladder(p, mover);
        EXPECT_LE(ll_max_level, 4);
        if (free == 2) {
          EXPECT_EQ(restricted, 2);
        }
        cut += free != restricted;
      }
    }
  }
  EXPECT_EQ(cut, 7);  // pinned: how many reads the restriction cut short
}

// make_move refusing at the end of its stacks: the readers count the line as
// an escape and leave the state as it was.
TEST_F(LadderTest, FullMoveStackReadsAsEscape) {
  struct Full {
    const std::vector<std::string>* rows;
    int x, y;
    int32_t defender, mover;
  };
  // The ladder, and the white stone whose ko capture cannot be tried.
  for (const Full& f : {Full{&kLadder9, 5, 5, BLACK, BLACK}, Full{&kKoStone9, 3, 2, WHITE, BLACK}})
    for (int32_t room : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << point_name(pt(f.x, f.y)) << " room " << room);
      fresh_board(9);
      set_position(*f.rows, f.defender);
      const int32_t real_depth = absdepth;
      absdepth = MAX_ABSDEPTH - room;  // pretend the stacks are nearly full
      move_hash_stack[absdepth] = hashcode;
      const state_snapshot before = state_snapshot::take();
      EXPECT_EQ(lookahead(pt(f.x, f.y), f.mover), 2);
      EXPECT_EQ(loose_ladder(pt(f.x, f.y), f.mover), 2);
      EXPECT_EQ(state_snapshot::take().differences(before), "");
      absdepth = real_depth;
    }
}

// A level that would pass the end of the level arrays or of the candidate
// stack is not opened: the candidate counts as an escape and is taken back.
TEST_F(LadderTest, LadderStackLimitsDecideEscape) {
  struct Limit {
    int32_t level, top;
  };
  for (const Limit& l : {Limit{LADDER_LEVELS - 1, 10}, Limit{5, LADDER_STACK_LIMIT - 2}}) {
    fresh_board(9);
    set_position(kLadder9, BLACK);
    ASSERT_EQ(lookahead(pt(5, 5), BLACK), 1);  // sets up the seed for the steps below
    // One defender level holding the extension at E6, undecided after it.
    ladder_level = l.level;
    ladder_top = l.top;
    ladder_mover[l.level] = BLACK;
    ladder_level_start[l.level] = ladder_level_end[l.level] = l.top - 2;
    ladder_cursor[l.level] = l.top - 3;
    ladder_moves[l.top - 2] = pt(5, 6);
    const state_snapshot before = state_snapshot::take();
    alert_capture capture;
    EXPECT_EQ(ladder_forward(), 0);
    EXPECT_EQ(ladder_done, 1);
    EXPECT_EQ(ladder_value, 2);
    EXPECT_EQ(ladder_level, l.level);
    EXPECT_EQ(ladder_top, l.top);
    EXPECT_EQ(capture.alerts.back(), "assertion failure: File Ladder line 1353");
    EXPECT_EQ(state_snapshot::take().differences(before), "");
    ladder_level = 0;
  }
}

TEST_F(LadderTest, LooseStackLimitsDecideEscape) {
  fresh_board(9);
  set_position(kEdge9, BLACK);
  ASSERT_EQ(loose_ladder(pt(1, 5), WHITE), 1);  // sets up the seed
  struct Limit {
    int32_t level, top;
  };
  for (const Limit& l : {Limit{LL_LEVELS - 1, 10}, Limit{3, LL_STACK_SIZE - 2}}) {
    slime_on = 1;
    ll_level = l.level;
    ll_top = l.top;
    ll_mover[l.level] = WHITE;  // the defender moves next
    const state_snapshot before = state_snapshot::take();
    EXPECT_EQ(ll_expand(), LL_NO_ROOM);
    EXPECT_EQ(ll_level, l.level);
    EXPECT_EQ(ll_top, l.top);
    EXPECT_EQ(state_snapshot::take().differences(before), "");
    slime_on = 0;
    ll_level = 0;
  }
}

// The stage texts are made without printf; they must read as printf's.
TEST(LadderStageText, FormatsAsSnprintf) {
  const char* formats[] = {"seed = %d whonext = %d ladderdepth = %d\n", "ladderdepth = %d\n",
                           "mdb Stage 1 i = %d\n", "%d%d", "no number", ""};
  const int32_t values[][3] = {{0, 1, 2}, {-7, 12345, 9}, {INT32_MAX, INT32_MIN, -1}};
  for (const char* f : formats)
    for (const auto& v : values)
      for (size_t size : {size_t{96}, size_t{12}, size_t{1}}) {
        SCOPED_TRACE(std::string(f) + " size " + std::to_string(size));
        char want[96], got[96];
        std::memset(got, 'x', sizeof got);
        const int n = std::snprintf(want, size, f, v[0], v[1], v[2]);
        EXPECT_EQ(format_decimals(got, size, f, v, 3), static_cast<size_t>(n));
        EXPECT_STREQ(got, want);
      }
}

std::vector<std::string> stage_texts;
void collect_stage_text(const char* text) { stage_texts.push_back(text); }

// With a listener the reader still reports its seed, mover and depth.
TEST_F(LadderTest, StageTextsReachAListener) {
  fresh_board(9);
  set_position(kLadder9, BLACK);
  stage_texts.clear();
  const engine_text_fn saved = text_callback;
  text_callback = collect_stage_text;
  const int32_t seed = pt(5, 5);
  EXPECT_EQ(lookahead(seed, BLACK), LADDER_CAPTURED);
  text_callback = saved;
  ASSERT_GE(ladderdepth, 2);
  ASSERT_FALSE(stage_texts.empty());
  EXPECT_EQ(stage_texts.front(), "look 2\n");
  EXPECT_EQ(stage_texts.back(), "seed = " + std::to_string(seed) + " whonext = 1 ladderdepth = " +
                                    std::to_string(ladderdepth) + "\n");
}

}  // namespace
