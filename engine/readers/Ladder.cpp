// Ladder reader and the ladder status boards.
#include "Ladder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Armies.h"
#include "boards.h"
#include "ladder_common.h"
#include "Loselad.h"
#include "Misc.h"
#include "options.h"
#include "run_state.h"
#include "sinks.h"
#include "trial.h"

using namespace ladder_detail;

int32_t ladder_moves[LADDER_STACK_SIZE];
int32_t ladder_results[LADDER_STACK_SIZE];
int32_t ladder_level;
int32_t ladder_cursor[LADDER_LEVELS];
int32_t ladder_level_start[LADDER_LEVELS];
int32_t ladder_level_end[LADDER_LEVELS];
uint8_t ladder_mover[LADDER_LEVELS];
int32_t ladder_top;
int32_t ladder_done;
int32_t ladder_value;
int32_t ladder_extra_move;
int32_t ladderdepth;

int32_t SLIME[BOARD_CELLS];
int32_t slime_generation = 1;
int32_t slime_list[BOARD_CELLS + 1];
int32_t slime_count;
int32_t ladder_army_stamp_board[BOARD_CELLS];
int32_t ladder_army_generation = 1;

uint8_t UDDBD[BOARD_CELLS];
uint8_t TDDBD[BOARD_CELLS];
uint8_t DSBD[BOARD_CELLS];

int32_t ladder_ko_test_all = 0;
int32_t ladder_info = 0;
int32_t use_loose_ladders = 1;
int32_t slime_on = 0;
int32_t use_ladder_memo = 1;
int32_t use_quiet_ladder_steps = 1;
#if ENGINE_EXPENSIVE_CHECKS
int32_t ladder_memo_check = 1;
#else
int32_t ladder_memo_check = 0;
#endif
int64_t ladder_memo_hits = 0;
int64_t ladder_memo_mismatches = 0;

size_t format_decimals(char* out, size_t size, const char* format, const int32_t* values, int count) {
  if (size == 0) return 0;
  size_t n = 0;
  int next = 0;
  auto put = [&](char ch) {
    if (n + 1 < size) out[n] = ch;
    ++n;
  };
  for (const char* f = format; *f; ++f) {
    if (f[0] == '%' && f[1] == 'd' && next < count) {
      // Digits of the magnitude in 64 bits, so INT32_MIN needs no special case.
      int64_t v = values[next++];
      if (v < 0) {
        put('-');
        v = -v;
      }
      char digits[12];
      int d = 0;
      do {
        digits[d++] = static_cast<char>('0' + v % 10);
        v /= 10;
      } while (v != 0);
      while (d > 0) put(digits[--d]);
      ++f;
    } else {
      put(*f);
    }
  }
  out[n < size ? n : size - 1] = 0;
  return n;
}

namespace {

int32_t seed_point;  // the army being read
int32_t defender;    // its colour
int32_t attacker;    // the other colour
bool child_value_ready;  // ladder_value holds the verdict of a level just closed

// ---- Read memory of LadderMemoScope --------------------------------------------

constexpr int kMemoMoves = 12;  // longer trial sequences are read in full
constexpr int kMemoBits = 12;
constexpr uint32_t kMemoMask = (1u << kMemoBits) - 1;

struct memo_entry {
  uint32_t epoch;  // scope the entry belongs to; 0 none
  int16_t ko;
  uint16_t seed;
  uint8_t whonext;
  uint8_t n;  // stones since the scope opened
  uint8_t answer;
  uint8_t pushed;  // the first level was opened (ladder_value and ladder_done follow)
  int32_t depth;   // ladderdepth
  uint16_t moves[kMemoMoves];
};
static_assert(BOARD_CELLS <= 512, "a move is packed as colour << 9 | point");

memo_entry memo_table[kMemoMask + 1];
uint32_t memo_epoch = 0;       // the open scope, 0 when none
uint32_t memo_last_epoch = 0;  // epochs are never reused while entries may hold them
int32_t memo_anchor = 0;       // absdepth when the scope opened
int32_t memo_level = 0;        // play_level when the scope opened
int32_t memo_anchor_hash = 0;  // move_hash_stack[memo_anchor] then: the stones below stay
int32_t memo_nesting = 0;
bool push_refused = false;  // a level did not fit during the read: it is not kept

struct memo_key {
  uint32_t slot;
  int32_t n;
  int32_t ko;  // ko_point when the read starts (the read leaves another)
  uint16_t moves[kMemoMoves];
};

// False when the read cannot be kept: no scope, or too many stones down.
bool make_memo_key(memo_key& k, int32_t seed, int32_t whonext) {
  if (memo_epoch == 0 || slime_on || ladder_info || text_callback || play_level != memo_level) return false;
  const int32_t n = absdepth - memo_anchor;
  if (n < 0 || n > kMemoMoves || move_hash_stack[memo_anchor] != memo_anchor_hash) return false;
  uint32_t h = static_cast<uint32_t>(seed) * 0x9E3779B1u ^ static_cast<uint32_t>(whonext) ^
               static_cast<uint32_t>(ko_point + 1) * 0x85EBCA77u;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t d = memo_anchor + 1 + i;
    k.moves[i] = static_cast<uint16_t>(move_colour_stack[d] << 9 | move_point_stack[d]);
    h = (h ^ k.moves[i]) * 0x01000193u;
  }
  k.n = n;
  k.ko = ko_point;
  k.slot = (h ^ h >> 15) & kMemoMask;
  return true;
}

const memo_entry* memo_find(const memo_key& k, int32_t seed, int32_t whonext) {
  const memo_entry& e = memo_table[k.slot];
  if (e.epoch != memo_epoch || e.seed != seed || e.whonext != whonext || e.ko != k.ko || e.n != k.n)
    return nullptr;
  for (int32_t i = 0; i < k.n; ++i)
    if (e.moves[i] != k.moves[i]) return nullptr;
  return &e;
}

void memo_keep(const memo_key& k, int32_t seed, int32_t whonext, int32_t answer, bool pushed) {
  memo_entry& e = memo_table[k.slot];
  e.epoch = memo_epoch;
  e.ko = static_cast<int16_t>(k.ko);
  e.seed = static_cast<uint16_t>(seed);
  e.whonext = static_cast<uint8_t>(whonext);
  e.n = static_cast<uint8_t>(k.n);
  e.answer = static_cast<uint8_t>(answer);
  e.pushed = pushed ? 1 : 0;
  e.depth = ladderdepth;
  for (int32_t i = 0; i < k.n; ++i) e.moves[i] = k.moves[i];
}

// printf would cost more than a whole ladder step, and the texts go out on
// every read, so they are made only when the host listens, and by hand: the
// formats hold nothing but text and "%d".
void stage_text_f(const char* format, int32_t a, int32_t b = 0, int32_t c = 0) {
  if (!text_callback) return;
  char text[96];
  const int32_t values[3] = {a, b, c};
  format_decimals(text, sizeof text, format, values, 3);
  engine_stage_text(text);
}

void add_slime(int32_t point) {
  if (point < first_point || point > last_point || SLIME[point] == slime_generation) return;
  SLIME[point] = slime_generation;
  if (slime_count < BOARD_CELLS) slime_list[++slime_count] = point;
}

void advance_slime_generations() {
  if (++slime_generation > STAMP_LIMIT) {
    std::memset(SLIME, 0, sizeof SLIME);
    slime_generation = 1;
  }
  if (++ladder_army_generation > STAMP_LIMIT) {
    std::memset(ladder_army_stamp_board, 0, sizeof ladder_army_stamp_board);
    ladder_army_generation = 1;
  }
}

// The seed army's liberties into out (at most max); returns their number.
int32_t seed_liberties(int32_t* out, int32_t max) {
  list_army_libs(seed_point);
  int32_t n = lib_count < max ? lib_count : max;
  for (int32_t i = 0; i < n; ++i) out[i] = lib_list[i + 1];
  return n;
}

const segment_stack ladder_stack = {ladder_moves, ladder_results, &ladder_top, &ladder_level,
                                    ladder_mover, ladder_level_start, ladder_level_end, ladder_cursor,
                                    LADDER_LEVELS, LADDER_STACK_LIMIT, LADDER_TERMINATOR};

// Pushes a segment for a new level; false (nothing written) when the level
// or the stack limit would be passed.
bool push_level(int32_t mover, const int32_t* cands, int32_t n) {
  const int32_t lv = push_segment(ladder_stack, mover, cands, n);
  if (lv == 0) {
    push_refused = true;
    engine_assert(0, "Ladder", 1353);
    return false;
  }
  if (lv > ladderdepth) ladderdepth = lv;
  return true;
}

// Opens the level after an undecided candidate: the defender's liberties
// and the extra candidate. Returns 1 when opened; otherwise the verdict to
// give the candidate (2 at a limit, or when the list would be empty).
int32_t open_child_level(int32_t mover) {
  int32_t cands[BOARD_CELLS + 1];
  int32_t n = seed_liberties(cands, BOARD_CELLS);
  int32_t extra = ladder_extra_move;
  ladder_extra_move = 0;
  if (extra != 0) cands[n++] = extra;
  if (n == 0) return mover == defender ? LADDER_CAPTURED : LADDER_ESCAPES;
  if (n == 2 && extra == 0 &&
      ll_move_order(cands[1], seed_point) > ll_move_order(cands[0], seed_point)) {
    int32_t t = cands[0];
    cands[0] = cands[1];
    cands[1] = t;
  }
  return push_level(mover, cands, n) ? 1 : LADDER_ESCAPES;
}

void trace_node(int32_t colour, int32_t point, int32_t result) {
  debug_printf("ladder level %d: %s at %s -> %d\n", ladder_level, colour == BLACK ? "B" : "W",
               point_name(point), result);
  getkey();
}

}  // namespace

LadderMemoScope::LadderMemoScope() {
  if (memo_nesting++ != 0 || !use_ladder_memo) return;
  if (++memo_last_epoch == 0) {
    std::memset(memo_table, 0, sizeof memo_table);
    memo_last_epoch = 1;
  }
  memo_epoch = memo_last_epoch;
  memo_anchor = absdepth;
  memo_level = play_level;
  memo_anchor_hash = move_hash_stack[absdepth];
}

LadderMemoScope::~LadderMemoScope() {
  if (--memo_nesting == 0) memo_epoch = 0;
}

void clear_slime() { std::memset(SLIME, 0, sizeof SLIME); }

void extend_slime(int32_t point) {
  if (!slime_on || !is_stone(point)) return;
  int32_t own = BD[point];
  int32_t enemy = 3 - own;
  int32_t army = ARMYAT[point];
  int32_t libs = ALIBSI[army];
  const local_orth o;
  // add_slime with the generations and the count held in locals; the count
  // goes back at the end. Empty points next to stones are board points.
  const int32_t generation = slime_generation;
  const int32_t army_generation = ladder_army_generation;
  int32_t count = slime_count;
  auto add = [&](int32_t q) {
    if (SLIME[q] == generation) return;
    SLIME[q] = generation;
    if (count < BOARD_CELLS) slime_list[++count] = q;
  };
  for (int32_t s = army; s != 0; s = NEXTM[s])
    for (int k = 0; k < 4; ++k) {
      int32_t q = s + o.d[k];
      if (BD[q] == EMPTY) {
        add(q);
        continue;
      }
      if (BD[q] != enemy) continue;
      int32_t e = ARMYAT[q];
      if (ladder_army_stamp_board[e] == army_generation) continue;
      if (ALIBSI[e] > libs && ALIBSI[e] != 1) continue;
      ladder_army_stamp_board[e] = army_generation;
      // The enemy army's liberties, and the liberty of each of our armies in
      // atari against it.
      for (int32_t t = e; t != 0; t = NEXTM[t])
        for (int j = 0; j < 4; ++j) {
          int32_t r = t + o.d[j];
          if (BD[r] == EMPTY) {
            add(r);
          } else if (BD[r] == own && ALIBSI[ARMYAT[r]] == 1) {
            const int32_t lib = first_liberty(ARMYAT[r]);
            if (lib != 0) add(lib);
          }
        }
    }
  slime_count = count;
}
void extend_slime_diagonals(int32_t point) {
  if (!is_stone(point)) return;
  for (int32_t s = ARMYAT[point]; s != 0; s = NEXTM[s])
    for (int k = 4; k < 8; ++k)
      if (BD[s + nb_offsets[k]] == EMPTY) add_slime(s + nb_offsets[k]);
}

int32_t shared_atari_army(int32_t a, int32_t b) {
  if (!is_stone(a) || !is_stone(b)) return 0;
  int32_t army_a = ARMYAT[a];
  int32_t army_b = ARMYAT[b];
  atari_nearby = 0;
  list_libs_flag_atari(army_b);
  if (!atari_nearby) return 0;
  atari_nearby = 0;
  list_libs_flag_atari(army_a);
  if (!atari_nearby) return 0;
  int32_t enemies[BOARD_CELLS];
  int32_t n = adjacent_armies(army_a, 3 - BD[a], enemies);
  for (int32_t i = 0; i < n; ++i)
    if (ALIBSI[enemies[i]] == 1 && army_touches(enemies[i], army_b)) return 1;
  return 0;
}

int32_t handlefriend(int32_t p) {
  add_slime(p);
  int32_t army = ARMYAT[seed_point];
  int32_t libs = is_stone(seed_point) ? ALIBSI[army] : 0;
  int32_t result = 0;
  int32_t enemies[BOARD_CELLS];
  int32_t nenemies = -1;  // -1 until listed; the position is the same for both uses below
  if ((ko_point != -1 && defender == BLACK) || libs == 0) {
    result = LADDER_CAPTURED;
  } else if (libs == 1) {
    result = LADDER_CAPTURED;
    add_slime(first_liberty(army));
  } else if (libs >= 3) {
    result = LADDER_ESCAPES;
  } else {
    int32_t two[2];
    seed_liberties(two, 2);
    nenemies = adjacent_armies(army, attacker, enemies);
    for (int32_t i = 0; i < nenemies && result == 0; ++i) {
      int32_t e = enemies[i];
      if (ALIBSI[e] != 1) continue;
      int32_t lib = first_liberty(e);
      if (lib == two[0] || lib == two[1]) continue;
      // A black defender may not count on winning a ko capture.
      if (defender == WHITE || !(ASIZEI[e] == 1 && capture_makes_ko(e))) result = LADDER_ESCAPES;
    }
  }
  if (slime_on) {
    // capture_makes_ko above puts back exactly what it played, so a list
    // made above still holds.
    if (nenemies < 0) nenemies = adjacent_armies(ARMYAT[seed_point], attacker, enemies);
    for (int32_t i = 0; i < nenemies; ++i)
      if (ALIBSI[enemies[i]] <= 2) extend_slime(enemies[i]);
  }
  return result;
}

int32_t handleenemy(int32_t p) {
  add_slime(p);
  int32_t army = ARMYAT[p];
  int32_t libs = ALIBSI[army];
  if (libs <= 2) extend_slime(p);
  if (libs == 0) return LADDER_ESCAPES;
  if (ko_point != -1 && attacker == BLACK) return LADDER_ESCAPES;
  if (play_level <= 20 && ladder_level >= 20) return LADDER_ESCAPES;
  if (libs == 1) {
    int32_t lib = first_liberty(army);
    int32_t first;
    if (seed_liberties(&first, 1) == 1 && lib != first) ladder_extra_move = lib;
  }
  return 0;
}

int32_t ladder_forward() {
  int32_t lv = ladder_level;
  int32_t mover = ladder_mover[lv];
  ladder_done = 0;
  for (;;) {
    int32_t i;
    int32_t result;
    if (child_value_ready) {
      child_value_ready = false;
      i = ladder_cursor[lv];
      result = ladder_value;
      take_back();
    } else {
      i = ++ladder_cursor[lv];
      int32_t p = ladder_moves[i];
      if (slime_on)
        for_each_neighbour(p, [mover](int32_t q) {
          if (BD[q] == 3 - mover && ALIBSI[ARMYAT[q]] == 1) extend_slime(q);
        });
      // A defender stone that captures nothing and leaves the seed army other
      // than two liberties decides at once: handlefriend would answer from
      // the seed's liberties alone, with ko_point cleared by the stone. Its
      // slime marks are only kept while slime_on, so the stone is played then.
      int32_t seed_libs_after = 2;
      if (mover == defender && use_quiet_ladder_steps && !slime_on && !ladder_info && is_stone(seed_point) &&
          quiet_stone_libs(defender, p, ARMYAT[seed_point], &seed_libs_after) < 0)
        seed_libs_after = 2;
      if (seed_libs_after != 2) {
        result = seed_libs_after <= 1 ? LADDER_CAPTURED : LADDER_ESCAPES;
      } else if (!make_move(mover, p)) {
        result = LADDER_ESCAPES;  // no room on the move stacks: count it as an escape
      } else {
        result = mover == defender ? handlefriend(p) : handleenemy(p);
        if (ladder_info) trace_node(mover, p, result);
        if (result == 0) {
          result = open_child_level(3 - mover);
          if (result == 1) return 1;  // the stone stays; read on one level deeper
        }
        take_back();
      }
    }
    ladder_results[i] = result;
    if ((mover == defender && result == LADDER_ESCAPES) ||
        (mover == attacker && result == LADDER_CAPTURED) || i == ladder_level_end[lv]) {
      ladder_done = 1;
      ladder_value = result;
      return 0;
    }
  }
}

namespace {

// The answers that need no reading (three liberties or more, no stone, an
// army in atari with the attacker to move), else -1. Sets seed_point,
// defender and attacker for a stone.
inline int32_t settled_answer(int32_t seed, int32_t whonext, bool stone, int32_t libs) {
  if (libs >= 3) return LADDER_ESCAPES;
  if (play_level == 0) return LADDER_ESCAPES;
  if (!stone) return LADDER_CAPTURED;
  seed_point = seed;
  defender = BD[seed];
  attacker = 3 - defender;
  const int32_t army = ARMYAT[seed];
  if (libs == 2 && whonext == defender) return LADDER_ESCAPES;
  if (libs == 0) return LADDER_CAPTURED;
  if (libs == 1 && whonext != defender) {
    // Black never counts on winning a ko: a white stone whose capture is a
    // ko escapes, and so does one whose capture there is no room to try.
    if ((defender == WHITE || ladder_ko_test_all) && ASIZEI[army] == 1 && ko_capture_test(army) != 0)
      return LADDER_ESCAPES;
    return LADDER_CAPTURED;
  }
  return -1;
}

// The moves the first level tries: the army's own liberties (the seed need
// not be its first stone), the better-placed first, and in atari the one
// capture that gives it another. 0 when the defender escapes at once, by two
// ways to capture or a capture away from its own liberties.
inline int32_t opening_moves(int32_t army, int32_t libs, int32_t (&cands)[3]) {
  atari_nearby = 0;
  list_libs_flag_atari(army);
  const int32_t own[2] = {lib_list[1], libs == 2 ? lib_list[2] : 0};
  int32_t extra = 0;
  if (atari_nearby) {
    int32_t enemies[BOARD_CELLS];
    const int32_t count = adjacent_armies(army, attacker, enemies);
    for (int32_t i = 0; i < count; ++i) {
      if (ALIBSI[enemies[i]] != 1) continue;
      const int32_t lib = first_liberty(enemies[i]);
      if (libs == 1) {
        if (lib == own[0]) continue;
        if (extra != 0 && lib != extra) return 0;  // two ways to capture
        extra = lib;
      } else if (lib != own[0] && lib != own[1]) {
        return 0;
      }
    }
  }
  int32_t n = 0;
  if (libs == 1) {
    cands[n++] = own[0];
    if (extra != 0) cands[n++] = extra;
  } else {
    const bool swap = empty_neighbours(own[1]) > empty_neighbours(own[0]);
    cands[n++] = swap ? own[1] : own[0];
    cands[n++] = swap ? own[0] : own[1];
  }
  return n;
}

// A kept answer: the state the read would have left, and its answer.
inline int32_t kept_answer(const memo_entry& e) {
  ladderdepth = e.depth;
  ladder_value = e.pushed ? e.answer : 0;
  ladder_done = e.pushed;
  ladder_level = 0;
  ladder_top = 0;
  ladder_extra_move = 0;
  child_value_ready = false;
  return e.answer;
}

// Reads the tree from the opening moves until the first level is decided;
// LADDER_ESCAPES when that level finds no room on the stacks.
inline int32_t read_ladder(int32_t seed, int32_t whonext, int32_t* cands, int32_t n, bool& pushed) {
  engine_stage_text("look 2\n");
  ladder_level = 0;
  ladder_top = 0;
  ladder_extra_move = 0;
  child_value_ready = false;
  ladder_done = 0;
  int32_t answer = LADDER_ESCAPES;
  pushed = push_level(whonext, cands, n);
  if (pushed) {
    for (;;) {
      if (seed == 18) stage_text_f("ladderdepth = %d\n", ladderdepth);
      int32_t opened = ladder_forward();
      if (seed == 18) engine_stage_text("forward done\n");
      if (opened) continue;
      // The level is decided: close it and hand its value up.
      int32_t value = ladder_value;
      ladder_top = ladder_level_start[ladder_level];
      --ladder_level;
      if (ladder_level == 0) {
        answer = value;
        break;
      }
      ladder_value = value;
      child_value_ready = true;
    }
  }
  ladder_level = 0;
  ladder_extra_move = 0;
  stage_text_f("seed = %d whonext = %d ladderdepth = %d\n", seed, whonext, ladderdepth);
  return answer;
}

// With the memo check on, a kept answer must be the one just read; else a
// complete read is kept.
inline void check_or_keep(const memo_entry* kept, bool keep, const memo_key& key, int32_t seed, int32_t whonext,
                          int32_t answer, bool pushed) {
  if (kept != nullptr) {
    if (kept->answer != answer || kept->depth != ladderdepth || kept->pushed != (pushed ? 1 : 0)) {
      ++ladder_memo_mismatches;
      engine_assert(0, "Ladder", __LINE__);
#if ENGINE_EXPENSIVE_CHECKS
      std::abort();  // checking builds stop at a kept answer that was wrong
#endif
    }
  } else if (keep && !push_refused) {
    memo_keep(key, seed, whonext, answer, pushed);
  }
}

}  // namespace

int32_t lookahead(int32_t seed, int32_t whonext) {
  KoGuard ko_guard;
  const UntrackedInfluence untracked;
  slime_count = 0;
  ladderdepth = 0;
  ladder_value = 0;
  const bool stone = is_stone(seed);
  if (slime_on) {
    advance_slime_generations();
    extend_slime(seed);
  }
  const int32_t libs = stone ? libs_at(seed) : 0;
  const int32_t settled = settled_answer(seed, whonext, stone, libs);
  if (settled >= 0) return settled;
  int32_t cands[3];
  const int32_t n = opening_moves(ARMYAT[seed], libs, cands);
  if (n == 0) return LADDER_ESCAPES;

  // The position, the seed and whonext decide everything below; lib_list and
  // the stack cells are scratch that no caller reads after a read.
  memo_key key{};
  const bool keep = make_memo_key(key, seed, whonext);
  const memo_entry* kept = keep ? memo_find(key, seed, whonext) : nullptr;
  if (kept != nullptr) {
    ++ladder_memo_hits;
    if (!ladder_memo_check) return kept_answer(*kept);
  }
  push_refused = false;
  bool pushed = false;
  const int32_t answer = read_ladder(seed, whonext, cands, n, pushed);
  check_or_keep(kept, keep, key, seed, whonext, answer, pushed);
  return answer;
}

namespace {

void fill_army(uint8_t* board, int32_t army, uint8_t value) {
  for (int32_t s = army; s != 0; s = NEXTM[s]) board[s] = value;
}

int32_t read_for(int32_t stone, int32_t whonext) {
  int32_t v = lookahead(stone, whonext);
  if (v == LADDER_ESCAPES && use_loose_ladders) v = loose_ladder(stone, whonext);
  return v;
}

// Double ataris: a colour-2 stone at an empty point touching two weak
// colour-1 armies; the weaker extends, and the other is read.
void mdb_double_ataris() {
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (BD[q] != EMPTY) continue;
    int32_t armies[4];
    int32_t count = 0;
    for (int k = 0; k < 4; ++k) {
      int32_t s = q + nb_offsets[k];
      if (BD[s] != BLACK) continue;
      int32_t a = ARMYAT[s];
      if (ALIBSI[a] < 2 || ALIBSI[a] > 4 || TDDBD[s] == 1) continue;
      int32_t j = 0;
      while (j < count && armies[j] != a) ++j;
      if (j == count) armies[count++] = a;
    }
    if (count != 2) continue;
    if (ALIBSI[armies[0]] >= 3 && ALIBSI[armies[1]] >= 3) continue;
    int32_t ext = ALIBSI[armies[0]] == 2 ? armies[0] : armies[1];
    int32_t other = ext == armies[0] ? armies[1] : armies[0];
    bool captured = false;
    {
      TrialMove trial;
      if (!trial.play(WHITE, q)) continue;
      if (libs_at(q) >= 2 && !shared_atari_army(ext, other)) {
        int32_t r = first_liberty(ARMYAT[ext]);
        if (r != 0 && trial.play(BLACK, r) && libs_at(r) >= 2) {
          int32_t v = lookahead(other, WHITE);
          if (v != LADDER_CAPTURED) v = loose_ladder(other, WHITE);
          captured = v == LADDER_CAPTURED;
        }
      }
    }
    if (captured) {
      fill_army(TDDBD, armies[0], LADDER_CAPTURED);
      fill_army(TDDBD, armies[1], LADDER_CAPTURED);
    }
  }
}

}  // namespace

void mdb() {
  KoGuard ko_guard;
  std::memset(UDDBD, 0, sizeof UDDBD);
  std::memset(TDDBD, 0, sizeof TDDBD);
  engine_stage_text("mdb Stage 1\n");
  for (int32_t p = first_point; p <= last_point; ++p) {
    if ((BD[p] != BLACK && BD[p] != WHITE) || UDDBD[p] != 0) continue;
    stage_text_f("mdb Stage 1 i = %d\n", p);
    int32_t own = BD[p];
    int32_t u;
    int32_t t;
    if (DSBD[p]) {
      u = t = LADDER_ESCAPES;
    } else {
      engine_stage_text("mdb loop 1\n");
      u = read_for(p, own);
      engine_stage_text("mdb loop 2\n");
      t = read_for(p, 3 - own);
    }
    engine_stage_text("mdb loop 3\n");
    fill_army(UDDBD, ARMYAT[p], static_cast<uint8_t>(u));
    fill_army(TDDBD, ARMYAT[p], static_cast<uint8_t>(t));
  }
  engine_stage_text("mdb Stage 2\n");
  mdb_double_ataris();
}
