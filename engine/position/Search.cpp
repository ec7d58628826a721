// Position hash keys, the transposition table and its small companions; the
// life-and-death search over a tsume zone, the zone builder and the weak-army
// verdicts it feeds to the safety boards.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Armies.h"
#include "boards.h"
#include "Misc.h"
#include "mrtsrch.h"
#include "sinks.h"
#include "choiceboards.h"
#include "evalboards.h"
#include "options.h"
#include "window.h"

namespace {
constexpr uint32_t kBucketMask = 0x1ffff;
constexpr int kProbes = 8;
constexpr uint32_t kSearchKind = 8;
constexpr uint32_t kArmyStatusKind = 0;

inline uint32_t position_hash() { return static_cast<uint32_t>(hashcode); }

inline bool decisive(int32_t score) {
  return score == 5000 || score == 9000 || score == -5000 || score == -9000;
}

// Parses one line holding a signed decimal integer (blanks around it allowed).
bool parse_key_line(const char* text, int32_t* value) {
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  if (*end != 0) return false;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

uint32_t ladder_key() {
  uint32_t key = position_hash();
  if (try_point > 0 && try_point < BOARD_CELLS) key ^= static_cast<uint32_t>(BHASH[try_point]);
  return key;
}

uint32_t ladder_kind(int32_t flag, int32_t colour) {
  return 4u + 2u * (flag != 0 ? 1u : 0u) + (colour != 1 ? 1u : 0u);
}

uint32_t ladder_hits = 0;  // ladder table hits, counted for the trace only
}  // namespace

void clear_reply_history();

int32_t load_randfile() {
  engine_srand(1);
  static int32_t keys[HASH_TABLES * BOARD_CELLS];
  std::memset(hash_randoms, 0, sizeof hash_randoms);
  std::FILE* file = std::fopen("randfile.dat", "r");
  bool ok = file != nullptr;
  int count = 0;
  if (file) {
    char line[170];
    while (count < HASH_TABLES * BOARD_CELLS && std::fgets(line, sizeof line, file)) {
      if (!std::strchr(line, '\n') && !std::feof(file)) {
        ok = false;  // a line longer than any key
        break;
      }
      if (!parse_key_line(line, &keys[count])) {
        ok = false;
        break;
      }
      ++count;
    }
    std::fclose(file);
    if (count < HASH_TABLES * BOARD_CELLS) ok = false;
  }
  if (!ok) {
    alert("failed to load randfile.dat");
    return 0;
  }
  std::memcpy(hash_randoms, keys, sizeof hash_randoms);
  return 1;
}

void tt_clear() {
  std::memset(trans_table, 0, sizeof trans_table);
  too_complex_count = 0;
  std::memset(HH, 0, sizeof HH);
  std::memset(HH1B, 0, sizeof HH1B);
  std::memset(HH1W, 0, sizeof HH1W);
  clear_reply_history();
}

void tt_store(int32_t key_point, int32_t colour, int32_t score, int32_t best_move, int32_t depth_to_go,
              int32_t boundcode) {
  if (!use_hash) return;
  const uint32_t b = position_hash() & kBucketMask;
  for (int i = 0; i < kProbes; ++i) {
    hashtabletype& e = trans_table[b + i];
    bool take;
    if (e.full == 0)
      take = true;
    else if (static_cast<int32_t>(e.dtg) <= depth_to_go)
      take = true;
    else if (decisive(e.sc))
      take = false;
    else
      take = decisive(score);
    if (!take) continue;
    e.full = position_hash();
    e.kind = kSearchKind;
    e.key_point = static_cast<uint32_t>(key_point);
    e.cn = static_cast<uint32_t>(colour);
    e.mv = static_cast<uint32_t>(best_move);
    e.boundcode = static_cast<uint32_t>(boundcode);
    e.sc = score;
    e.dtg = static_cast<uint32_t>(depth_to_go);
    return;
  }
}

int32_t tt_probe(int32_t key_point, int32_t colour, int32_t depth_to_go, int32_t* best_move,
                 int32_t* score, int32_t* boundcode) {
  if (!use_hash) return 0;
  const uint32_t b = position_hash() & kBucketMask;
  for (int i = 0; i < kProbes; ++i) {
    const hashtabletype& e = trans_table[b + i];
    if (e.full != position_hash() || e.kind != kSearchKind ||
        static_cast<int32_t>(e.key_point) != key_point || static_cast<int32_t>(e.cn) != colour)
      continue;
    if (best_move) *best_move = static_cast<int32_t>(e.mv);
    if (score) *score = e.sc;
    if (boundcode) *boundcode = static_cast<int32_t>(e.boundcode);
    return static_cast<int32_t>(e.dtg) == depth_to_go ? 2 : 1;
  }
  return 0;
}

void ladder_tt_store(int32_t flag, int32_t point, int32_t colour) {
  if ((colour != 1 && colour != 2) || point <= 0 || point >= BOARD_CELLS) return;
  const uint32_t key = ladder_key() ^ static_cast<uint32_t>(hash_randoms[colour - 1][point]);
  hashtabletype& e = trans_table[key & kBucketMask];
  e.full = key;
  e.kind = ladder_kind(flag, colour);
  e.key_point = static_cast<uint32_t>(point);
}

void ladder_tt_prefetch() { __builtin_prefetch(&trans_table[ladder_key() & kBucketMask]); }

int32_t ladder_tt_probe(int32_t flag, int32_t colour) {
  if (colour != 1 && colour != 2) return -1;
  const uint32_t key = ladder_key();
  const hashtabletype& e = trans_table[key & kBucketMask];
  if (e.full != key || e.kind != ladder_kind(flag, colour)) return -1;
  if (llinfo == 3) {
    debug_printf("hash hit #%u ctr=%d..", ++ladder_hits, 0);
    debug_printf("move at %s\n", point_name(static_cast<int32_t>(e.key_point)));
    getkey();
  }
  return static_cast<int32_t>(e.key_point);
}

void tt_report() {
  debug_printf("HASHTABLESIZE = %d space used = %d bytes sizeof(hashtabletype) = %d\n", HASHTABLESIZE,
               static_cast<int>(sizeof trans_table), static_cast<int>(sizeof(hashtabletype)));
}

void tt_print_entry(int32_t index) {
  if (index < 0 || index >= HASHTABLESIZE) return;
  const hashtabletype& e = trans_table[index];
  debug_printf("%d: full %10d cn %d sc%+5d mv (%4s) dtg %3d boundcode %d\n", index,
               static_cast<int32_t>(e.full), static_cast<int>(e.cn), static_cast<int>(e.sc),
               point_name(static_cast<int32_t>(e.mv)), static_cast<int>(e.dtg), static_cast<int>(e.boundcode));
}

void tt_dump() {
  debug_printf("hash report: (BOUNDCODE_EXACT=%d BOUNDCODE_LOWERBOUND=%d BOUNDCODE_UPPERBOUND=%d)\n",
               BOUNDCODE_EXACT, BOUNDCODE_LOWERBOUND, BOUNDCODE_UPPERBOUND);
  uint32_t deepest = 0;
  for (int i = 0; i < HASHTABLESIZE; ++i)
    if (trans_table[i].full && trans_table[i].dtg > deepest) deepest = trans_table[i].dtg;
  int listed = 0, only = -1;
  for (int i = 0; i < HASHTABLESIZE; ++i) {
    if (!trans_table[i].full || trans_table[i].dtg != deepest) continue;
    if (listed == 20) {
      debug_printf("there may be more\n");
      break;
    }
    tt_print_entry(i);
    only = i;
    ++listed;
  }
  if (listed == 1) {
    debug_printf("Repeats:\n");
    for (int i = 0; i < HASHTABLESIZE; ++i)
      if (i != only && trans_table[i].full == trans_table[only].full) tt_print_entry(i);
  }
}

void tt_occupancy_map() {
  std::FILE* out = std::fopen("xx", "wt");
  if (out) {
    int column = 0;
    for (int run = 0; run < HASHTABLESIZE; run += 10) {
      int used = 0;
      for (int i = run; i < run + 10 && i < HASHTABLESIZE; ++i) used += trans_table[i].full != 0;
      std::fputc(used == 0 ? '.' : used == 10 ? 'X' : '0' + used, out);
      if (++column == 60) {
        std::fputc('\n', out);
        column = 0;
      }
    }
    std::fclose(out);
  }
  int pairs = 0;
  for (int i = 0; i + 1 < HASHTABLESIZE && pairs < 10; ++i) {
    if (!trans_table[i].full) continue;
    for (int j = i + 1; j < i + kProbes && j < HASHTABLESIZE && pairs < 10; ++j)
      if (trans_table[j].full == trans_table[i].full) {
        debug_printf("Double entry!!\n");
        tt_print_entry(i);
        tt_print_entry(j);
        ++pairs;
      }
  }
}

int32_t position_bit_get() {
  const position_bit_entry& e = position_bit_table[position_hash() & kBucketMask];
  if (e.full != position_hash()) return -1;
  return static_cast<int32_t>(e.bits & 1u);
}

void position_bit_set(int32_t flag) {
  position_bit_entry& e = position_bit_table[position_hash() & kBucketMask];
  e.full = position_hash();
  e.bits = (e.bits & ~1u) | (static_cast<uint32_t>(flag) & 1u);
}

void army_status_store(int32_t point, int32_t colour, int32_t result) {
  if (point <= 0 || point >= BOARD_CELLS) return;
  hashtabletype& e = trans_table[position_hash() & kBucketMask];
  e.full = position_hash();
  e.kind = kArmyStatusKind;
  e.key_point = static_cast<uint32_t>(ARMYAT[point]);
  e.cn = static_cast<uint32_t>(colour);
  e.result = static_cast<uint32_t>(result);
}

int32_t army_status_probe(int32_t point, int32_t colour) {
  if (point <= 0 || point >= BOARD_CELLS) return -1;
  const hashtabletype& e = trans_table[position_hash() & kBucketMask];
  if (e.full != position_hash() || e.kind != kArmyStatusKind ||
      static_cast<int32_t>(e.key_point) != ARMYAT[point] || static_cast<int32_t>(e.cn) != colour)
    return -1;
  return static_cast<int32_t>(e.result);
}

// ==== Life-and-death search ===========================================================

int32_t search_mode = 4;
int32_t tsume_window = 1;
int32_t search_window = 1;
int32_t tsume_zone_hints = 1;
int32_t search_display = 1;
int32_t search_trace = 0;
int32_t tsume_leaf_history = 1;
int32_t search_target = 0;
int32_t search_target_colour = 0;
int32_t search_attacker = 0;
int32_t tne = 0;
int32_t deepest_actually_gone = 0;
int32_t maxd = 0;
int32_t search_effort_slack = 0;
int32_t search_abort = 0;
int32_t search_ply_colour[MAX_SEARCH_PLIES + 2];
search_move_record search_moves[MAX_SEARCH_PLIES + 2][MAX_SEARCH_MOVES];
int32_t search_move_count[MAX_SEARCH_PLIES + 2];
int32_t search_move_index[MAX_SEARCH_PLIES + 2];
int32_t search_excluded_point[MAX_SEARCH_PLIES + 2];
int32_t search_try_weight[MAX_SEARCH_PLIES + 2];
int32_t search_line_probability[MAX_SEARCH_PLIES + 2];
int32_t HH10[BOARD_CELLS], HH100[BOARD_CELLS];
int32_t HH1B10[BOARD_CELLS], HH1B100[BOARD_CELLS];
int32_t HH1W10[BOARD_CELLS], HH1W100[BOARD_CELLS];
int32_t per_move_display = 0;

namespace {
constexpr int32_t kNoScore = -9999999;
constexpr int32_t kAlive = 5000;
constexpr int32_t kDead = -9000;
constexpr int32_t kMixed = 3000;
constexpr int32_t kUndecided = 1000;
constexpr int32_t kNoPoint = -99;  // leaf value without a move point

int32_t tsume_leaf_value(int32_t point, bool settled, bool* open);

// Reply history: [colour of the previous move - 1][previous move][reply].
int32_t reply_history[2][BOARD_CELLS][BOARD_CELLS];
// Kept with every bonus, so that no reader sums or scans a whole row: the
// column sums (the HH1B/HH1W boards) and the largest entry of each row over
// the points first_point..last_point of the size the rows were cleared at.
int64_t reply_column_sum[2][BOARD_CELLS];
int32_t reply_row_max[2][BOARD_CELLS];
int32_t reply_max_first = 0, reply_max_last = -1;
int32_t search_key_point = 0;  // table key: the target's army id at the root
std::FILE* trace_file = nullptr;
uint32_t search_started_ms = 0;  // clock_ms when the search began
bool search_running = false;     // inside search_position
// ets of each depth for a zone of search_tree_zone points, made again when
// the zone's size is another.
int64_t search_tree_size[MAX_SEARCH_PLIES + 2];
int32_t search_tree_zone = -1;

int32_t history_bonus(int32_t depth) {
  static constexpr int32_t near_root[7] = {20, 15, 10, 7, 4, 3, 2};
  if (depth < 0) return 0;
  if (depth < 7) return near_root[depth];
  return depth <= 30 ? 1 : 0;
}

bool verdict_score(int32_t s) { return s == kAlive || s == kDead; }

// The colour that moves at the node of depth d.
int32_t mover_at(int32_t d) { return search_ply_colour[d + 1]; }

// The record of the move into the node of depth d, null at the root.
search_move_record* move_into(int32_t d) {
  if (d < 1) return nullptr;
  const int32_t i = search_move_index[d];
  return i >= 0 && i < search_move_count[d] ? &search_moves[d][i] : nullptr;
}

bool in_zone(int32_t q) { return on_board(q) && TZDB[q] != 0; }

void trace_line(const char* format, int32_t a, int32_t b, int32_t c, int32_t d) {
  if (trace_file) std::fprintf(trace_file, format, a, b, c, d);
}

// Table value of the position after a stone (the other colour to move, t - 1),
// from the target's view; false without an exact entry.
bool exact_child_value(int32_t child_mover, int32_t t, int32_t* target_view) {
  int32_t mv = 0, sc = 0, bc = 0;
  if (tt_probe(search_key_point, child_mover, t - 1, &mv, &sc, &bc) != 2 || bc != BOUNDCODE_EXACT) return false;
  *target_view = child_mover == search_target_colour ? sc : -sc;
  return true;
}

// The leaf a node scores; stores it in the record and the table.
int32_t leaf(int32_t d, const char* tag, int32_t end_flag, int32_t verdict) {
  int32_t s = evaluate_position(d, end_flag, verdict);
  if (search_ply_colour[d] == search_target_colour) s = -s;
  if ((s > 10000 || s < -10000) && s != kNoScore) alert("Not sensible! see text");
  if (search_move_record* r = move_into(d)) {
    r->score = s;
    // snprintf's bounded copy, without its format parsing on every leaf.
    size_t i = 0;
    for (; i + 1 < sizeof r->tag && tag[i] != 0; ++i) r->tag[i] = tag[i];
    r->tag[i] = 0;
  }
  if (!search_abort) tt_store(search_key_point, mover_at(d), s, 0, 0, BOUNDCODE_EXACT);
  return s;
}

void take_back_search_move(int32_t point) {
  if (point != 0) take_back();
}

void add_reply_bonus(int32_t colour, int32_t prev, int32_t reply, int32_t bonus) {
  int32_t& entry = reply_history[colour - 1][prev][reply];
  entry += bonus;
  reply_column_sum[colour - 1][reply] += bonus;
  if (reply >= reply_max_first && reply <= reply_max_last)
    reply_row_max[colour - 1][prev] = std::max(reply_row_max[colour - 1][prev], entry);
}

// The largest reply history after prev over the board's points.
int32_t reply_row_largest(int32_t colour, int32_t prev) {
  if (first_point == reply_max_first && last_point == reply_max_last) return reply_row_max[colour - 1][prev];
  const int32_t* row = reply_history[colour - 1][prev];
  int32_t most = 0;
  for (int32_t q = first_point; q <= last_point; ++q) most = std::max(most, row[q]);
  return most;
}

void refresh_history_boards() {
  for (int32_t q = 0; q < BOARD_CELLS; ++q) {
    HH1B[q] = static_cast<int32_t>(std::min<int64_t>(reply_column_sum[0][q], INT32_MAX));
    HH1W[q] = static_cast<int32_t>(std::min<int64_t>(reply_column_sum[1][q], INT32_MAX));
    HH10[q] = HH[q] / 10;
    HH100[q] = HH[q] / 100;
    HH1B10[q] = HH1B[q] / 10;
    HH1B100[q] = HH1B[q] / 100;
    HH1W10[q] = HH1W[q] / 10;
    HH1W100[q] = HH1W[q] / 100;
  }
}
}  // namespace

void clear_reply_history() {
  std::memset(reply_history, 0, sizeof reply_history);
  std::memset(reply_column_sum, 0, sizeof reply_column_sum);
  std::memset(reply_row_max, 0, sizeof reply_row_max);
  reply_max_first = first_point;
  reply_max_last = last_point;
}

int64_t ets(int32_t d) {
  constexpr int64_t kCap = int64_t{1} << 50;
  const int64_t s = size_of_tsume_zone;
  int64_t r = s;
  for (int32_t i = 2; i <= d; i += 2) {
    const int64_t q = (s - i) / 3;
    r *= (i < s && q > 1) ? q : 2;
    if (r > kCap) return kCap;
  }
  return r;
}

void add_search_move(int32_t point, int32_t order, int32_t ply, int32_t index) {
  if (ply < 0 || ply > MAX_SEARCH_PLIES + 1 || index < 0 || index >= MAX_SEARCH_MOVES) return;
  search_move_record& r = search_moves[ply][index];
  r.point = point;
  r.order = order;
  r.score = kNoScore;
  r.tag[0] = 0;
  r.leaf_open = false;
}

namespace {
// Appends a generated record (the hint, at index 0, is not added twice).
// Records past the last slot are dropped.
void conditional_add_move(int32_t ply, int32_t point, int32_t order, int32_t hint, int32_t verdict,
                          bool leaf_open = false) {
  if (hint >= 0 && point == hint) {
    debug_printf("CONDITIONAL_ADD_MOVE did not add!\n");
    return;
  }
  int32_t& n = search_move_count[ply];
  if (n >= MAX_SEARCH_MOVES) return;
  add_search_move(point, order, ply, n);
  if (search_mode == 4 && verdict_score(verdict)) search_moves[ply][n].score = verdict;
  search_moves[ply][n].leaf_open = leaf_open;
  ++n;
}

// A loop of nothing but __builtin_prefetch is dropped by the optimiser as
// having no effect; this one stays.
template <typename T>
inline void fetch_line(const T* p) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 %0" : : "m"(*reinterpret_cast<const char*>(p)));
#else
  __builtin_prefetch(p);
#endif
}

// Each child below reads its table bucket and its position bit; the
// buckets of the children that capture nothing are known now, so they are
// fetched while the earlier children are worked on.
void prefetch_children(int32_t mover) {
  if (mover != BLACK && mover != WHITE) return;
  const int32_t* keys = hash_randoms[mover - 1];
  for (int32_t z = 0; z < size_of_tsume_zone; ++z) {
    const int32_t q = tsume_zone_points[z];
    if (!on_board(q) || BD[q] != EMPTY) continue;
    const uint32_t b = static_cast<uint32_t>(hashcode ^ keys[q]) & kBucketMask;
    fetch_line(&trans_table[b]);
    fetch_line(&trans_table[b + kProbes - 1]);
    fetch_line(&position_bit_table[b]);
  }
}

int32_t tsume_generate(int32_t ply, int32_t t, int32_t hint) {
  const int32_t mover = search_ply_colour[ply];
  const int32_t other = 3 - mover;
  const bool target_moves = mover == search_target_colour;
  bool pass_banned = false;
  prefetch_children(mover);
  for (int32_t z = 0; z < size_of_tsume_zone; ++z) {
    const int32_t q = tsume_zone_points[z];
    if (!on_board(q) || BD[q] != EMPTY) continue;
    if (!target_moves && !attacker_move_allowed(q)) continue;
    if (target_moves && !defender_move_allowed(q)) continue;
    if (make_move(mover, q) == 0) continue;
    if (libs_at(q) == 0) {
      take_back();
      continue;
    }
    if (target_moves && libs_at(q) > 1 && any_neighbour(q, [](int32_t r) { return BD[r] == search_attacker; }))
      pass_banned = true;
    int32_t tv;
    bool open = false;
    if (!exact_child_value(other, t, &tv)) tv = tsume_leaf_value(q, false, &open);
    take_back();
    conditional_add_move(ply, q, target_moves ? tv : -tv, hint, tv, open);
    if (target_moves ? tv == kAlive : tv == kDead) return search_move_count[ply];
  }
  if (hint != 0 && !(target_moves && pass_banned)) {
    int32_t tv;
    bool open = false;
    if (!exact_child_value(other, t, &tv)) tv = tsume_leaf_value(0, false, &open);
    conditional_add_move(ply, 0, target_moves ? tv : -tv, hint, tv, open);
  }
  return search_move_count[ply];
}
}  // namespace

int32_t generate_search_moves(int32_t d, int32_t t, int32_t hint) {
  const int32_t ply = d + 1;
  search_move_count[ply] = hint >= 0 ? 1 : 0;
  switch (search_mode) {
    case 0:
      for (int32_t row = 1; row <= 4; ++row) {
        const int32_t q = row * stride + std::min(d + 1, boardsize);
        if (on_board(q) && BD[q] == EMPTY) conditional_add_move(ply, q, engine_rand() % 100, hint, 0);
      }
      break;
    case 1: {
      if (!on_board(search_target) || BD[search_target] == EMPTY) break;
      const int32_t now = libs_at(search_target);
      list_army_libs(search_target);
      int32_t libs[BOARD_CELLS];
      const int32_t count = lib_count;
      for (int32_t i = 1; i <= count; ++i) libs[i] = lib_list[i];
      for (int32_t i = 1; i <= count; ++i) {
        int32_t after = now;
        if (make_move(BLACK, libs[i])) {
          after = libs_at(search_target);
          take_back();
        }
        conditional_add_move(ply, libs[i], after - now, hint, 0);
      }
      break;
    }
    case 2:
      search_candidates_hook();
      for (int32_t q = first_point; q <= last_point; ++q)
        if (on_board(q) && PSBD[q] > 0) conditional_add_move(ply, q, PSBD[q], hint, 0);
      break;
    case 4: tsume_generate(ply, t, hint); break;
    default: break;
  }
  return search_move_count[ply];
}

int32_t pick_next_move(int32_t ply, int32_t* point) {
  const int32_t i = search_move_index[ply];
  const int32_t n = search_move_count[ply];
  if (i < 0 || i >= n) return 0;
  int32_t best = i;
  for (int32_t j = i + 1; j < n; ++j)
    if (search_moves[ply][j].order > search_moves[ply][best].order) best = j;
  if (best != i) std::swap(search_moves[ply][i], search_moves[ply][best]);
  const int32_t p = search_moves[ply][i].point;
  const int32_t mover = search_ply_colour[ply];
  *point = p;
  if (p == 0) {
    search_excluded_point[ply + 1] = -1;
    return 1;
  }
  if (mover == BLACK && p == search_excluded_point[ply]) return 0;
  // Only colour 1's stones are refused for repeating a recent position.
  if (!on_board(p) || BD[p] != EMPTY) return 0;
  if (make_move(mover, p) == 0) return 0;
  if (libs_at(p) == 0 || (mover == BLACK && repeats_recent_position())) {
    take_back();
    return 0;
  }
  search_excluded_point[ply + 1] = ko_point;
  return 1;
}

int32_t evaluate_position(int32_t d, int32_t end_flag, int32_t verdict) {
  ++tne;
  switch (search_mode) {
    case 1: return libs_at(search_target);
    case 0: return 99;
    case 2: return target_safety_hook();
    case 4: {
      if (verdict == 1) return kAlive;
      if (verdict == -1) return kDead;
      const search_move_record* r = move_into(d);
      if (r && verdict_score(r->score)) return r->score;
      // The move's record knows when the leaf of this very position (scored
      // as the move was generated) found it neither dead nor alive.
      if (!(r && r->leaf_open)) {
        if (tsume_dead()) return kDead;
        if (tsume_alive()) return kAlive;
      }
      if (end_flag)
        for (int32_t z = 0; z < size_of_tsume_zone; ++z) {
          const int32_t q = tsume_zone_points[z];
          if (TZDB[q] == 1 && BD[q] == search_attacker) return kMixed;
        }
      bool open = false;
      return tsume_leaf_value(r ? r->point : kNoPoint, true, &open);
    }
    default: return 0;
  }
}

namespace {
// The start of a node: the budget, the depth marks and the leaves that need
// no moves; true with the node's score when the node ends here.
bool node_ends_early(int32_t d, int32_t t, int32_t* score) {
  if (tne > tsume_hurry_up_factor * 500 || search_abort) {
    search_abort = 1;
    *score = kUndecided;
    return true;
  }
  if (d > deepest_actually_gone) deepest_actually_gone = d;
  if (d > 33) per_move_display = 1;
  if (d >= MAX_SEARCH_PLIES) {
    *score = leaf(d, "BOT", 0, 0);
    return true;
  }
  const search_move_record* into = move_into(d);
  if (d >= 2 && into && into->point == 0) {
    const search_move_record* before = move_into(d - 1);
    if (before && before->point == 0) {
      *score = leaf(d, "PP", 1, 0);
      return true;
    }
  }
  if (t <= 0) {
    *score = leaf(d, "BOT", 0, 0);
    return true;
  }
  if (search_mode == 4) {
    const bool hinted = d >= 1 && search_move_index[d] == 0 && search_moves[d][0].order == 9999;
    if (into && !hinted && verdict_score(into->score)) {
      *score = into->score == kDead ? leaf(d, "DTH", 1, -1) : leaf(d, "LIV", 1, 1);
      return true;
    }
    if (d == 0 || hinted) {
      if (tsume_dead()) {
        *score = leaf(d, "DTH", 1, -1);
        return true;
      }
      if (tsume_alive()) {
        *score = leaf(d, "LIV", 1, 1);
        return true;
      }
    }
  }
  return false;
}

// The weight of the i-th of n moves and its line's probability;
// false when the effort estimate gives the line up.
bool effort_allows(int32_t d, int32_t ply, int32_t i, int32_t n) {
  const int32_t k = (n + 1) / 2;
  const int32_t p = i < k ? (k - i) * 8500 / k + 1000 : 1000;
  int32_t line = ply <= 2 ? p : static_cast<int32_t>(int64_t{search_line_probability[ply - 2]} * p / 10000);
  if (ply >= 2) line = std::max(line, search_line_probability[ply - 1]);
  search_try_weight[ply] = p;
  search_line_probability[ply] = line;
  if (search_tree_zone != size_of_tsume_zone) {
    for (int32_t depth = 0; depth < MAX_SEARCH_PLIES + 2; ++depth) search_tree_size[depth] = ets(depth);
    search_tree_zone = size_of_tsume_zone;
  }
  const int64_t effort = search_tree_size[d] * (10000 - line) / 10000;
  if (tne + effort > int64_t{max_extra_search_effort} + search_effort_slack) {
    search_effort_slack /= 2;
    return false;
  }
  return true;
}

struct table_hint {
  int32_t move = -1;  // -1 none
  bool hit = false;   // the entry supplies the first move's score
  bool exact = false;
  int32_t score = 0;
};

// The table's move for this node goes first; an entry of the same
// depth that is exact, or reaches upper, also settles its score.
table_hint probe_table_hint(int32_t ply, int32_t mover, int32_t t, int32_t upper) {
  table_hint h;
  int32_t mv = 0, sc = 0, bc = 0;
  const int32_t found = tt_probe(search_key_point, mover, t, &mv, &sc, &bc);
  if (!found) return h;
  const bool usable = mv >= first_point && mv <= last_point && on_board(mv) && BD[mv] == EMPTY &&
                      !(mover == BLACK && mv == search_excluded_point[ply]);
  if (!usable) {
    if (mv != 0) debug_printf("!!! # mv (%d) not empty or off board !!\n", mv);
  } else if (found == 2) {
    h.move = mv;
    if (bc == BOUNDCODE_EXACT || sc >= upper) {
      h.hit = true;
      h.exact = bc == BOUNDCODE_EXACT;
      h.score = sc;
    }
  } else if (tsume_zone_hints && in_zone(mv)) {
    h.move = mv;
  }
  return h;
}

// A cut-off keeps its score in the node's record, rewards its move
// in the history and leaves a lower bound in the table.
void store_cutoff(int32_t d, int32_t mover, int32_t t, int32_t best, int32_t best_move) {
  if (search_move_record* r = move_into(d)) r->score = best;
  if (best_move > 0 && !search_abort) {
    HH[best_move] += history_bonus(d);
    const search_move_record* prev = move_into(d);
    const int32_t prev_colour = search_ply_colour[d];
    if (prev && (prev_colour == BLACK || prev_colour == WHITE) && prev->point >= 0 && prev->point < BOARD_CELLS)
      add_reply_bonus(prev_colour, prev->point, best_move, history_bonus(d));
  }
  if (!search_abort) tt_store(search_key_point, mover, best, std::max(best_move, 0), t, BOUNDCODE_LOWERBOUND);
}
}  // namespace

int32_t alphabetasearch(int32_t d, int32_t t, int32_t lower, int32_t upper) {
  int32_t early = 0;
  if (node_ends_early(d, t, &early)) return early;
  const int32_t ply = d + 1;
  const int32_t mover = mover_at(d);
  trace_line("alphabetasearch: depth_from_root %d depth_to_go %d lower %d upper %d\r\n", d, t, lower, upper);

  int32_t best = -99999, best_move = -1;
  bool tried = false;
  table_hint table;
  int32_t n = 1;
  search_move_count[ply] = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (!effort_allows(d, ply, i, n)) return kUndecided;
    // The table's move first, then the generated moves, once.
    if (i == 0) {
      table = probe_table_hint(ply, mover, t, upper);
      if (table.move >= 0) {
        search_move_count[ply] = 1;
        add_search_move(table.move, 9999, ply, 0);
      }
      n = generate_search_moves(d, t, table.move);
      if (n == 0) {
        debug_printf("No moves generated!\r\n");
        break;
      }
    }
    // Play the next move and score it.
    search_move_index[ply] = i;
    int32_t point = 0;
    if (!pick_next_move(ply, &point)) continue;
    const bool from_table = i == 0 && table.hit;
    int32_t score;
    if (from_table) {
      score = table.score;
    } else if (search_window) {
      score = -alphabetasearch(d + 1, t - 1, -upper, -std::max(best, lower));
    } else {
      score = -alphabetasearch(d + 1, t - 1, -10000, 10000);
    }
    take_back_search_move(point);
    search_move_index[ply] = i;
    if (per_move_display && search_display) show_search_tree(ply, point_name(point));
    tried = true;
    if (score > best) {
      best = score;
      best_move = point;
    }
    if (best >= upper || (from_table && table.exact)) {
      store_cutoff(d, mover, t, best, best_move);
      return best;
    }
    // Mode 2 reads narrow lines.
    if (search_mode == 2 && i + 1 >= (mover == BLACK ? 1 : 2)) break;
  }
  // The node's score; a window result not from the table is exact.
  if (!tried) return leaf(d, "", 0, 0);
  if (search_move_record* r = move_into(d)) r->score = best;
  if (best > lower && best < upper && !table.hit && !search_abort)
    tt_store(search_key_point, mover, best, std::max(best_move, 0), t, BOUNDCODE_EXACT);
  return best;
}

int32_t search_position(int32_t point, int32_t first_colour, int32_t depth) {
  if (!on_board(point) || (BD[point] != BLACK && BD[point] != WHITE) || (first_colour != BLACK && first_colour != WHITE))
    return kUndecided;
  // Every ply index up to depth + 1 must fit the per-ply arrays.
  depth = std::clamp(depth, 1, MAX_SEARCH_PLIES - 2);
  search_target = point;
  search_target_colour = BD[point];
  search_attacker = 3 - search_target_colour;
  search_key_point = ARMYAT[point];
  tne = 0;
  search_effort_slack = 0;
  search_abort = 0;
  deepest_actually_gone = 0;
  per_move_display = 0;
  search_started_ms = clock_ms();
  maxd = depth;
  tsume_attacker_two_eyes = 0;
  for (int32_t i = 0; i < MAX_SEARCH_PLIES + 2; ++i) {
    search_ply_colour[i] = (i % 2 == 1) ? first_colour : 3 - first_colour;
    search_excluded_point[i] = -1;
    search_move_count[i] = 0;
    search_move_index[i] = 0;
    search_line_probability[i] = 0;
    search_try_weight[i] = 0;
  }
  int32_t lower = -10000, upper = 10000;
  if (search_mode == 4 && tsume_window) {
    lower = -9000;
    upper = 5000;
    if (first_colour == search_attacker) {
      lower = -5000;
      upper = 9000;
    }
  }
  if (search_trace) {
    trace_file = std::fopen("search.dat", "wb");
    if (!trace_file) alert("cannot open search.dat!");
  }
  const int32_t kept_tracking = influence_tracking;
  influence_tracking = 0;
  search_running = true;
  const int32_t score = alphabetasearch(0, depth, lower, upper);
  search_running = false;
  influence_tracking = kept_tracking;
  if (trace_file) {
    std::fclose(trace_file);
    trace_file = nullptr;
  }
  if (score == kAlive || score == -kAlive) tsume_attacker_two_eyes = find_two_eyes();
  if (search_mode == 2) show_principal_variation(depth);
  refresh_history_boards();
  return score;
}

// ==== The search's console display and its spare helpers ================================

void show_search_tree(int32_t plies, const char* text) {
  plies = std::clamp(plies, 0, MAX_SEARCH_PLIES + 1);
  debug_printf("maxd = %d deepest_actually_gone = %d [%s]\n", maxd, deepest_actually_gone, text ? text : "");
  for (int32_t ply = 1; ply <= plies; ++ply) {
    const int32_t n = std::clamp(search_move_count[ply], 0, MAX_SEARCH_MOVES);
    const search_move_record* moves = search_moves[ply];
    debug_printf("%s", search_ply_colour[ply] == search_target_colour ? "DEF :" : "ATK :");
    for (int32_t j = 0; j < n; ++j) debug_printf(" %5s", point_name(moves[j].point));
    debug_printf("\nguess  :");
    for (int32_t j = 0; j < n; ++j) debug_printf(" %5d", moves[j].order);
    debug_printf("\nscore  :");
    for (int32_t j = 0; j < n; ++j) {
      if (moves[j].score == kNoScore) debug_printf("     -");
      else debug_printf(" %5d", moves[j].score);
    }
    const int32_t ko = search_excluded_point[ply];
    debug_printf("   (ko = %s)\n", ko > 0 ? point_name(ko) : "none");
  }
  const int32_t key = getkey();
  if (key == 'Q') std::exit(0);
  if (key == 'S') per_move_display = 0;
}

void show_principal_variation(int32_t depth) {
  debug_printf("Principle varuiation:\n");
  int32_t played = 0;
  for (int32_t i = 0; i < depth && i < MAX_SEARCH_PLIES; ++i) {
    const int32_t mover = search_ply_colour[i + 1];
    int32_t mv = 0, sc = 0, bc = 0;
    if (tt_probe(search_key_point, mover, depth - i, &mv, &sc, &bc) != 2) break;
    if (mv < first_point || mv > last_point || !on_board(mv) || BD[mv] != EMPTY) break;
    if (make_move(mover, mv) == 0) break;
    ++played;
    debug_printf("%s %s (%d)\n", mover == search_target_colour ? "DEF" : "ATK", point_name(mv), sc);
    draw_point(mv);
    getkey();
  }
  while (played-- > 0) take_back();
}

int32_t search_time_check() {
  if (clock_ms() - search_started_ms < 15001) return 0;
  debug_printf("[COM]Aborted %s after 15 seconds cos too slow! (tne=%d)\n", point_name(search_target), tne);
  search_abort = 1;
  return 1;
}

void search_take_back() {
  if (absdepth > 0) take_back();
}

void trace_search_line(int32_t depth) {
  if (!trace_file) return;
  for (int32_t ply = 1; ply <= depth && ply <= MAX_SEARCH_PLIES + 1; ++ply) {
    const int32_t i = search_move_index[ply];
    const int32_t point = i >= 0 && i < search_move_count[ply] ? search_moves[ply][i].point : 0;
    std::fprintf(trace_file, "%s ", point_name(point));
  }
  std::fprintf(trace_file, "\r\n");
}

int32_t evaluate_for_mover(int32_t depth) {
  const int32_t s = evaluate_position(depth, 0, 0);
  return depth >= 0 && depth <= MAX_SEARCH_PLIES && search_ply_colour[depth] == search_target_colour ? -s : s;
}

int32_t search_army_list[GROUP_ARMY_LISTS][GROUP_ARMY_LIST_SIZE];
int32_t search_army_count[GROUP_ARMY_LISTS];
namespace {
int32_t group_army_lists_used = 0;
}

void reset_group_army_lists() {
  std::memset(search_army_count, 0, sizeof search_army_count);
  group_army_lists_used = 0;
}

int32_t collect_group_armies(int32_t group) {
  if (group_army_lists_used >= GROUP_ARMY_LISTS) return -1;
  const int32_t list = group_army_lists_used++;
  int32_t& n = search_army_count[list];
  n = 0;
  for (int32_t q = first_point; q <= last_point && n < GROUP_ARMY_LIST_SIZE; ++q)
    if (on_board(q) && (BD[q] == BLACK || BD[q] == WHITE) && ARMYAT[q] == q && GCBD[q] == group && group != 0)
      search_army_list[list][n++] = q;
  return list;
}

int32_t patbd_at(int32_t point) { return point >= 0 && point < BOARD_CELLS ? PATBD[point] : 0; }

// ==== Tsume zones and weak-army verdicts =================================================

int32_t tsume_zone_points[BOARD_CELLS];
int32_t size_of_tsume_zone = 0;
int32_t empties_INSIDE_tsume_zone = 0;
int32_t tsume_wall_points[BOARD_CELLS];
int32_t tsume_wall_count = 0;
int32_t wall_army_point = 0;
int32_t weakness_quotient = 0;
int32_t too_complex_list[TOO_COMPLEX_SIZE];
int32_t tsume_attacker_two_eyes = 0;

uint8_t SFB[BOARD_CELLS];
uint8_t SFB2[BOARD_CELLS];
uint8_t SFB2A[BOARD_CELLS];
uint8_t SRR[BOARD_CELLS];

namespace {
constexpr int32_t kOutsideRegion = 200;  // a region above this size is the outside

// The position the zone replaced, for restore_tsume_zone.
struct saved_position {
  int32_t prisoners[3];
  int32_t hashcode;
  int32_t absdepth;
  int32_t ko_point;
  int32_t points[MAX_ABSDEPTH + 1];
  int32_t colours[MAX_ABSDEPTH + 1];
  int32_t hashes[MAX_ABSDEPTH + 1];
};
saved_position zone_saved;
int32_t zone_group = 0;   // group number of the searched group on GCS
int32_t zone_target = 0;  // target colour of the zone

void save_position() {
  std::memcpy(zone_saved.prisoners, prisoners, sizeof zone_saved.prisoners);
  zone_saved.hashcode = hashcode;
  zone_saved.absdepth = absdepth;
  zone_saved.ko_point = ko_point;
  for (int32_t i = 1; i <= absdepth; ++i) {
    zone_saved.points[i - 1] = move_point_stack[i];
    zone_saved.colours[i - 1] = move_colour_stack[i];
    zone_saved.hashes[i - 1] = move_hash_stack[i];
  }
}

bool group_stone(int32_t q) { return on_board(q) && GCS[q] == zone_group && zone_group != 0 && BD[q] == zone_target; }

void zone_add(int32_t q, uint8_t mark) {
  if (!on_board(q)) return;
  if (TZDB[q] == 0 && size_of_tsume_zone < BOARD_CELLS) tsume_zone_points[size_of_tsume_zone++] = q;
  TZDB[q] = mark;
}

void zone_remove_unmarked() {
  int32_t kept = 0;
  for (int32_t i = 0; i < size_of_tsume_zone; ++i)
    if (TZDB[tsume_zone_points[i]] != 0) tsume_zone_points[kept++] = tsume_zone_points[i];
  size_of_tsume_zone = kept;
}

bool touches_outside(int32_t q) {
  return any_neighbour(q, [](int32_t r) { return SFB[r] == 99; });
}

// Orthogonal flood from seed over the points pass() accepts, marking them
// in marks with value; returns the count.
template <typename Pass>
int32_t flood(int32_t seed, uint8_t* marks, uint8_t value, Pass pass) {
  static int32_t stack[BOARD_CELLS];
  int32_t top = 0, count = 0;
  marks[seed] = value;
  stack[top++] = seed;
  while (top > 0) {
    const int32_t q = stack[--top];
    ++count;
    for_each_neighbour(q, [&](int32_t r) {
      if (!on_board(r) || marks[r] == value || !pass(r)) return;
      marks[r] = value;
      stack[top++] = r;
    });
  }
  return count;
}

// The outside region, the zone and its flood point; 0 refuses.
int32_t find_zone(int32_t p) {
  bool outside = false;
  auto region_point = [](int32_t q) { return !group_stone(q) && AFB[q] == 0 && SFB[q] == 0; };
  for (int32_t q = first_point; q <= last_point && !outside; ++q) {
    if (!on_board(q) || !region_point(q)) continue;
    static uint8_t region[BOARD_CELLS];
    std::memset(region, 0, sizeof region);
    const int32_t size = flood(q, region, 1, region_point);
    const uint8_t mark = size > kOutsideRegion ? 99 : 1;
    for (int32_t r = first_point; r <= last_point; ++r)
      if (region[r]) SFB[r] = mark;
    outside = mark == 99;
  }
  if (!outside) {
    debug_printf("No big flood zone found\n");
    return 0;
  }
  for (int32_t q = first_point; q <= last_point; ++q)
    if (on_board(q) && SFB[q] != 99 && !group_stone(q)) zone_add(q, 1);
  int32_t seed = 0, nearest = INT32_MAX;
  empties_INSIDE_tsume_zone = 0;
  for (int32_t z = 0; z < size_of_tsume_zone; ++z) {
    const int32_t q = tsume_zone_points[z];
    if (BD[q] != EMPTY) continue;
    ++empties_INSIDE_tsume_zone;
    if (AFB[q] && touches_outside(q)) continue;
    if (std::abs(q - p) < nearest) {
      nearest = std::abs(q - p);
      seed = q;
    }
  }
  for (int32_t z = 0, n = size_of_tsume_zone; z < n; ++z) {
    const int32_t q = tsume_zone_points[z];
    if (!AFB[q] || !touches_outside(q)) continue;
    TZDB[q] = 2;
    for (int k = 0; k < 4; ++k) {
      const int32_t r = q + nb_offsets[k];
      if (!on_board(r) || SFB[r] != 99 || BD[r] != EMPTY) continue;
      zone_add(r, 2);
      const int32_t further = r + nb_offsets[k];
      if (on_board(further) && BD[further] == EMPTY) zone_add(further, 2);
    }
  }
  if (seed == 0 || size_of_tsume_zone == 0 || empties_INSIDE_tsume_zone >= TZ_MAX_INTERNAL_EMPTIES) return 0;
  return seed;
}

// An attacker stone on an added point that would stand in atari
// away from other target groups brings its stones and its liberty in.
void add_atari_points() {
  const int32_t attacker = 3 - zone_target;
  for (int32_t z = 0, n = size_of_tsume_zone; z < n; ++z) {
    const int32_t q = tsume_zone_points[z];
    if (TZDB[q] != 2 || BD[q] != EMPTY) continue;
    if (make_move(attacker, q) == 0) continue;
    bool joins = libs_at(q) == 1;
    for (int32_t s = ARMYAT[q]; s && joins; s = NEXTM[s])
      if (any_neighbour(s, [](int32_t r) { return BD[r] == zone_target && !group_stone(r); })) joins = false;
    if (joins) {
      list_army_libs(q);
      const int32_t liberty = lib_count >= 1 ? lib_list[1] : 0;
      for (int32_t s = ARMYAT[q]; s; s = NEXTM[s])
        if (s != q) zone_add(s, 3);
      if (liberty) {
        zone_add(liberty, 3);
        for_each_neighbour(liberty, [](int32_t r) {
          if (BD[r] == EMPTY) zone_add(r, 3);
        });
      }
    }
    take_back();
  }
  for (int32_t z = 0; z < size_of_tsume_zone; ++z)
    if (TZDB[tsume_zone_points[z]] == 3) TZDB[tsume_zone_points[z]] = 2;
}

// Replays board in board order from an empty position.
void set_position(const uint8_t* board) {
  edit_clear_board();
  for (int32_t q = first_point; q <= last_point; ++q)
    if (board[q] == BLACK || board[q] == WHITE) make_move(board[q], q);
}

bool wall_is_one_army(int32_t attacker) {
  int32_t army = 0;
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (!on_board(q) || BD[q] != attacker || TZDB[q] != 0) continue;
    if (army == 0) army = ARMYAT[q];
    else if (ARMYAT[q] != army) return false;
  }
  return true;
}

bool wall_army_stone(int32_t q) {
  return wall_army_point != 0 && BD[q] == BD[wall_army_point] && BD[q] != EMPTY &&
         ARMYAT[q] == ARMYAT[wall_army_point];
}
}  // namespace

int32_t points_adjacent(int32_t a, int32_t b) {
  return any_neighbour(a, [b](int32_t r) { return r == b; }) ? 1 : 0;
}

namespace {
// The searched group alone on GCS, the zone's boards cleared and
// the position kept for the restore.
void start_zone(const uint8_t* group_board) {
  for (int32_t q = 0; q < BOARD_CELLS; ++q) GCS[q] = group_board[q] == zone_group ? zone_group : 0;
  std::memset(SWB, 0, sizeof SWB);
  std::memset(SFB, 0, sizeof SFB);
  std::memset(SFB2, 0, sizeof SFB2);
  std::memset(SFB2A, 0, sizeof SFB2A);
  std::memset(TZDB, 0, sizeof TZDB);
  std::memset(AFB, 0, sizeof AFB);
  size_of_tsume_zone = 0;
  tsume_wall_count = 0;
  wall_army_point = 0;
}

// First-line points under a second-line group stone may become
// edge eyes, so the region flood leaves them out.
void mark_edge_eye_points() {
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (!on_board(q) || BD[q] != EMPTY || MNQBD[q] != 1) continue;
    if (any_neighbour(q, [](int32_t r) { return group_stone(r) && MNQBD[r] == 2; })) AFB[q] = 1;
  }
}

// The interior the group can reach from the flood point; zone
// points outside it leave the zone. False when p itself is outside.
bool flood_interior(int32_t seed, int32_t p) {
  auto first_pass = [](int32_t q) { return BD[q] == zone_target || TZDB[q] == 1; };
  flood(seed, SFB2A, 1, first_pass);
  auto second_pass = [](int32_t q) { return BD[q] == zone_target || TZDB[q] == 1 || TZDB[q] == 2; };
  flood(seed, SFB2, 1, second_pass);
  if (!SFB2[p]) {
    debug_printf("Stone at seed corrd dissapears!\n");
    return false;
  }
  for (int32_t z = 0; z < size_of_tsume_zone; ++z)
    if (!SFB2[tsume_zone_points[z]]) TZDB[tsume_zone_points[z]] = 0;
  zone_remove_unmarked();
  return true;
}

// The group's armies in the interior are the wall the attacker
// must break; their empty neighbours are where it fights.
void list_wall_armies() {
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (!group_stone(q) || !SFB2[q] || ARMYAT[q] != q) continue;
    tsume_wall_points[tsume_wall_count++] = q;
    for (int32_t s = q; s; s = NEXTM[s])
      for_each_neighbour(s, [](int32_t r) {
        if (on_board(r) && BD[r] == EMPTY && TZDB[r] == 0) zone_add(r, 2);
      });
  }
}

// An army with nothing but the zone around it cannot be cut off,
// so it is part of the problem, not of the wall.
void enclose_inner_armies() {
  int32_t kept_walls = 0;
  for (int32_t w = 0; w < tsume_wall_count; ++w) {
    const int32_t army = tsume_wall_points[w];
    bool enclosed = true;
    for (int32_t s = army; s && enclosed; s = NEXTM[s])
      if (any_neighbour(s, [](int32_t r) { return BD[r] != OFFBOARD && BD[r] != zone_target && TZDB[r] != 1; }))
        enclosed = false;
    if (enclosed) {
      for (int32_t s = army; s; s = NEXTM[s]) zone_add(s, 1);
    } else {
      tsume_wall_points[kept_walls++] = army;
    }
  }
  tsume_wall_count = kept_walls;
}

// The isolated problem on the board: the interior, attacker
// stones on added points and a solid wall of attacker stones around them.
void isolate_problem(int32_t attacker) {
  static uint8_t problem[BOARD_CELLS];
  std::memcpy(problem, BD, sizeof problem);
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (!on_board(q)) continue;
    const bool keep = SFB2[q] && SFB[q] != 99;
    const bool added_attacker = TZDB[q] == 2 && BD[q] == attacker;
    if (!keep && !added_attacker) problem[q] = EMPTY;
  }
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (!on_board(q)) continue;
    const bool group_outside = problem[q] == zone_target && group_stone(q) && TZDB[q] == 0;
    const bool added_empty = TZDB[q] == 2 && problem[q] == EMPTY;
    if (!group_outside && !added_empty) continue;
    for (int k = 0; k < 8; ++k) {
      const int32_t r = q + nb_offsets[k];
      if (!on_board(r) || problem[r] != EMPTY || TZDB[r] != 0) continue;
      const bool diagonal = k >= 4;
      SWB[r] |= added_empty ? (diagonal ? 1 : 4) : (diagonal ? 2 : 8);
    }
  }
  for (int32_t q = first_point; q <= last_point; ++q)
    if (SWB[q]) {
      problem[q] = static_cast<uint8_t>(attacker);
      wall_army_point = q;
    }
  set_position(problem);
}

// The steps in order, with influence tracking off throughout.
int32_t build_zone_steps(const uint8_t* group_board, int32_t p) {
  const int32_t attacker = 3 - zone_target;
  start_zone(group_board);
  save_position();
  mark_edge_eye_points();
  const int32_t seed = find_zone(p);
  if (seed == 0 || !flood_interior(seed, p)) return 0;
  list_wall_armies();
  add_atari_points();
  if (size_of_tsume_zone >= MAX_TSUME_ZONE_SIZE) {
    debug_printf("size_of_tsume_zone >= MAX_TSUME_ZONE_SIZE\n");
    return 0;
  }
  enclose_inner_armies();
  isolate_problem(attacker);
  // A problem needs two inner points and one wall round it.
  int32_t proper = 0;
  for (int32_t z = 0; z < size_of_tsume_zone; ++z) proper += TZDB[tsume_zone_points[z]] == 1;
  if (proper > 1 && wall_is_one_army(attacker)) return 1;
  debug_printf("internal_libs_found < 2 or not wrapped with single army\n");
  restore_tsume_zone();
  return 0;
}
}  // namespace

int32_t build_tsume_zone(const uint8_t* group_board, int32_t p) {
  if (!group_board || !on_board(p) || (BD[p] != BLACK && BD[p] != WHITE) || group_board[p] == 0) return 0;
  zone_group = group_board[p];
  zone_target = BD[p];
  const int32_t kept_tracking = influence_tracking;
  influence_tracking = 0;
  const int32_t built = build_zone_steps(group_board, p);
  influence_tracking = kept_tracking;
  return built;
}

void restore_tsume_zone() {
  const int32_t kept_tracking = influence_tracking;
  influence_tracking = 0;
  edit_clear_board();
  for (int32_t i = 0; i < zone_saved.absdepth; ++i) make_move(zone_saved.colours[i], zone_saved.points[i]);
  // The replay hashes each step from the stones alone; a position edited
  // (colours swapped for a scoring view) had other hashes on the stack.
  for (int32_t i = 0; i < zone_saved.absdepth; ++i) move_hash_stack[i + 1] = zone_saved.hashes[i];
  std::memcpy(prisoners, zone_saved.prisoners, sizeof prisoners);
  hashcode = zone_saved.hashcode;
  ko_point = zone_saved.ko_point;
  influence_tracking = kept_tracking;
}

int32_t eye_candidate(int32_t q, int32_t c) {
  if (any_neighbour(q, [c](int32_t r) { return BD[r] == c; })) return 0;
  int32_t diagonal = 0;
  for (int k = 4; k < 8; ++k)
    if (BD[q + nb_offsets[k]] == c) ++diagonal;
  return MNQBD[q] == 1 ? diagonal == 0 : diagonal <= 1;
}

int32_t tsume_dead() {
  for (int32_t w = 0; w < tsume_wall_count; ++w)
    if (BD[tsume_wall_points[w]] == EMPTY) return 1;
  int32_t first = 0, count = 0;
  for (int32_t z = 0; z < size_of_tsume_zone; ++z) {
    const int32_t q = tsume_zone_points[z];
    if (BD[q] == search_attacker && !wall_army_stone(q)) return 0;
    if (BD[q] != EMPTY || !eye_candidate(q, search_attacker)) continue;
    ++count;
    if (count == 1) first = q;
    else if (count == 2 && !points_adjacent(first, q)) return 0;
    else if (count >= 3) return 0;
  }
  return 1;
}

namespace {
// A stone of colour c on the empty point q would have no liberty, with
// nothing captured: no empty neighbour, no enemy neighbour in atari, and
// every friendly neighbour's army has q for its only liberty.
bool fill_is_suicide(int32_t q, int32_t c) {
  for (int k = 0; k < 4; ++k) {
    const int32_t r = q + nb_offsets[k];
    const int32_t v = BD[r];
    if (v == EMPTY) return false;
    if (v != BLACK && v != WHITE) continue;
    const bool in_atari = ALIBSI[ARMYAT[r]] == 1;
    if (v == c ? !in_atari : in_atari) return false;
  }
  return true;
}

// An attacker stone on the empty point q would capture a target army, and
// make_move would take the stone (room on its stacks).
bool fill_captures_target(int32_t q, int32_t target) {
  if (q < first_point || q > last_point || absdepth >= MAX_ABSDEPTH ||
      capture_top > CAPTURE_STACK_SIZE - 4 * 2 - 14 * 361)
    return false;
  return any_neighbour(q, [target](int32_t r) { return BD[r] == target && ALIBSI[ARMYAT[r]] == 1; });
}
}  // namespace

int32_t tsume_alive() {
  const int32_t attacker = search_attacker, target = search_target_colour;
  const int32_t captured_before = prisoners[target];
  int32_t played = 0;
  bool captured = false;
  // The points after the last fill of a pass were looked at on the board
  // the next pass starts with; until it fills one itself, they would give
  // what they gave (no fill), so it ends there.
  int32_t last_fill = size_of_tsume_zone - 1;
  for (bool filled = true; filled && !captured;) {
    filled = false;
    const int32_t unchanged_after = last_fill;
    for (int32_t z = 0; z < size_of_tsume_zone && !captured; ++z) {
      if (!filled && z > unchanged_after) break;
      const int32_t q = tsume_zone_points[z];
      if (BD[q] != EMPTY || eye_candidate(q, target)) continue;
      // A fill that takes a target army ends the test; it need not be played
      // when make_move is sure to take it.
      if (fill_captures_target(q, target)) {
        captured = true;
        break;
      }
      // A fill with no liberty is taken back at once, and one make_move
      // refuses is skipped: neither need be played. The pair would leave
      // ko_point set, which the search reads only right after the make_move
      // that sets it again.
      if (fill_is_suicide(q, attacker)) continue;
      if (make_move(attacker, q) == 0) continue;
      if (libs_at(q) == 0) {
        take_back();
        continue;
      }
      ++played;
      filled = true;
      last_fill = z;
      if (prisoners[target] > captured_before) captured = true;
    }
  }
  while (played-- > 0) take_back();
  return captured ? 0 : 1;
}

int32_t find_two_eyes() {
  int32_t first = 0, count = 0;
  for (int32_t z = 0; z < size_of_tsume_zone; ++z) {
    const int32_t q = tsume_zone_points[z];
    if (BD[q] != EMPTY || !eye_candidate(q, search_target_colour)) continue;
    ++count;
    if (count == 1) {
      first = q;
    } else if ((count == 2 && !points_adjacent(first, q)) || count >= 3) {
      debug_printf("eyes at %s and %s\n", point_name(first), point_name(q));
      return 1;
    }
  }
  return 0;
}

int32_t attacker_move_allowed(int32_t q) {
  const int32_t target = search_target_colour, attacker = search_attacker;
  int32_t empty_orthogonal = 0;
  for (int k = 0; k < 8; ++k) {
    const int32_t r = q + nb_offsets[k];
    if (BD[r] == target) return 1;
    if (BD[r] == attacker && !wall_army_stone(r)) return 1;
    if (BD[r] == EMPTY) {
      if (k >= 4) return 1;
      ++empty_orthogonal;
    }
  }
  return empty_orthogonal >= 2;
}

int32_t defender_move_allowed(int32_t) { return 1; }

namespace {
constexpr int32_t kNoTrial = -1;  // the caller plays the stone itself
constexpr int32_t kJoins = -2;    // the stone would join an army of its colour

// Far enough from the end of the capture stack that make_move takes any
// capture of a single stone's neighbours.
constexpr int32_t kCaptureRoom = 4 * 2 + 14 * 361;

// Marks of their own: the callers may hold army_stamp_board marks.
struct point_marks {
  uint32_t mark[BOARD_CELLS] = {};
  uint32_t stamp = 0;
  uint32_t next() {
    if (++stamp == 0) {
      std::memset(mark, 0, sizeof mark);
      stamp = 1;
    }
    return stamp;
  }
};
point_marks capture_marks;

// The liberties, capped at 4, of the army a stone of colour c on the empty
// point q makes when it joins friendly armies and takes the enemy armies in
// atari beside it (q is their one liberty), as make_move counts them: every
// empty neighbour of the joined stones but q, and every taken stone that
// touches them. make_move must have room for the captures. It leaves what
// the pair make_move / take_back leaves: the joined army has two stones or
// more, so no ko point.
int32_t capturing_join_libs(int32_t c, int32_t q) {
  ko_point = -1;
  int32_t joined[5], taken[4];
  int32_t njoined = 0, ntaken = 0;
  joined[njoined++] = q;
  for (int k = 0; k < 4; ++k) {
    const int32_t r = q + nb_offsets[k];
    const int32_t v = BD[r];
    if (v != BLACK && v != WHITE) continue;
    const int32_t a = ARMYAT[r];
    if (v == c) {
      if (std::find(joined + 1, joined + njoined, a) == joined + njoined) joined[njoined++] = a;
    } else if (ALIBSI[a] == 1 && std::find(taken, taken + ntaken, a) == taken + ntaken) {
      taken[ntaken++] = a;
    }
  }
  const local_orth o;
  if (njoined == 2) {
    // One army extended: its empty points as make_move counts them, and each
    // taken stone that touches the army or q (the taken armies are walked,
    // not the army, which may be the long wall).
    int32_t libs = extension_libs(joined[1], q);
    for (int32_t i = 0; i < ntaken && libs < 4; ++i)
      for (int32_t s = taken[i]; s != 0 && libs < 4; s = NEXTM[s])
        for (int k = 0; k < 4; ++k) {
          const int32_t n = s + o.d[k];
          if (n == q || (BD[n] == c && ARMYAT[n] == joined[1])) {
            ++libs;
            break;
          }
        }
    return std::min(libs, 4);
  }
  const uint32_t stamp = capture_marks.next();
  int32_t libs = 0;
  for (int32_t i = 0; i < njoined; ++i)
    for (int32_t s = joined[i]; s != 0; s = i == 0 ? 0 : NEXTM[s])
      for (int k = 0; k < 4; ++k) {
        const int32_t n = s + o.d[k];
        if (n == q || capture_marks.mark[n] == stamp) continue;
        const int32_t v = BD[n];
        if (v != EMPTY && !(v == 3 - c && std::find(taken, taken + ntaken, ARMYAT[n]) != taken + ntaken)) continue;
        capture_marks.mark[n] = stamp;
        if (++libs == 4) return 4;
      }
  return libs;
}

// The liberties, capped at 4, of a stone of colour c on the empty point q as
// make_move would count them, without playing it. kNoTrial when make_move
// would refuse it or track influence, or might have no room for a capture.
// With joins_only, a stone that joins an army is only reported (kJoins).
// The pair make_move / take_back would also leave ko_point changed; in a
// tsume zone nothing reads it before the next make_move sets it again, and
// the zone's restore puts it back.
int32_t capped_trial_libs(int32_t c, int32_t q, bool joins_only) {
  if (q < first_point || q > last_point || BD[q] != EMPTY || absdepth >= MAX_ABSDEPTH || influence_tracking)
    return kNoTrial;
  if (joins_only && capture_top <= CAPTURE_STACK_SIZE - kCaptureRoom) {
    // The answer of the full count below, which with room for any capture
    // is kJoins as soon as one neighbour is a friend.
    int32_t empties = 0, freed = 0;
    for (int k = 0; k < 4; ++k) {
      const int32_t r = q + nb_offsets[k];
      const int32_t v = BD[r];
      if (v == EMPTY) ++empties;
      else if (v == c) return kJoins;
      else if (v != OFFBOARD && ALIBSI[ARMYAT[r]] == 1) ++freed;
    }
    return std::min(empties + freed, 4);
  }
  int32_t empties = 0, friends = 0, most = 0, freed = 0;
  int32_t friend_army = 0;
  bool one_friend = true;  // every friendly neighbour is of one army
  for_each_neighbour(q, [&](int32_t r) {
    const int32_t v = BD[r];
    if (v == EMPTY) {
      ++empties;
    } else if (v == c) {
      ++friends;
      const int32_t a = ARMYAT[r];
      if (friend_army != 0 && a != friend_army) one_friend = false;
      friend_army = a;
      most = std::max(most, ALIBSI[a]);
    } else if (v != OFFBOARD && ALIBSI[ARMYAT[r]] == 1) {
      ++freed;  // this stone goes with its army
    }
  });
  if (freed > 0 && capture_top > CAPTURE_STACK_SIZE - kCaptureRoom) return kNoTrial;
  if (friends == 0) return std::min(empties + freed, 4);  // the captured neighbours become liberties
  if (joins_only) return kJoins;
  // The joined army keeps every liberty of each friend but q; captures only add.
  if (most - 1 >= 4) return 4;
  if (freed > 0) return capturing_join_libs(c, q);
  if (one_friend) {
    // quiet_stone_libs for a stone that extends one army, with what it
    // leaves behind.
    ko_point = -1;
    return std::min(extension_libs(friend_army, q), 4);
  }
  return std::min(quiet_stone_libs(c, q, 0, nullptr), 4);
}
}  // namespace

int32_t tsume_trial_libs(int32_t colour, int32_t point, int32_t joins_only) {
  if ((colour != BLACK && colour != WHITE) || point < 0 || point >= BOARD_CELLS) return kNoTrial;
  return capped_trial_libs(colour, point, joins_only != 0);
}

int32_t tsume_history_consistent() {
  for (int32_t c = 0; c < 2; ++c)
    for (int32_t q = 0; q < BOARD_CELLS; ++q) {
      int64_t column = 0;
      int32_t most = 0;
      for (int32_t prev = 0; prev < BOARD_CELLS; ++prev) column += reply_history[c][prev][q];
      for (int32_t r = first_point; r <= last_point; ++r) most = std::max(most, reply_history[c][q][r]);
      if (column != reply_column_sum[c][q] || most != reply_row_largest(c + 1, q)) return 0;
    }
  return 1;
}

namespace {
// Marks of their own (point_marks): the trial stones between two visits
// may use army_stamp_board (quiet_stone_libs, make_move's joins).
point_marks leaf_armies;  // the armies the leaf has counted

// The leaf's value; with settled, the caller has just found tsume_dead and
// tsume_alive both false for this very position. Both are plain functions
// of the position, and a second tsume_alive plays and takes back the same
// fills as the first, so skipping them leaves everything as the long way.
// *open tells whether this call found both false itself.
int32_t tsume_leaf_value(int32_t point, bool settled, bool* open) {
  *open = false;
  if (!settled && tsume_dead()) {
    search_effort_slack += 20;
    return kDead;
  }
  const int32_t bit = position_bit_get();
  if (bit == 1) return kAlive;
  if (bit == -1) {
    if (!settled && tsume_alive()) {
      search_effort_slack += 20;
      position_bit_set(1);
      return kAlive;
    }
    position_bit_set(0);
    *open = !settled;
  }
  const int32_t target = search_target_colour, attacker = search_attacker;
  int32_t a[5] = {}, t[5] = {}, ea[5] = {}, ta[5] = {};
  // One pass over the zone: the trial stones on its empty points, its
  // armies (each once) and the largest history of its empty points. A trial
  // stone played and taken back leaves every army as it was.
  const uint32_t stamp = leaf_armies.next();
  int32_t largest = 0;
  for (int32_t z = 0; z < size_of_tsume_zone; ++z) {
    const int32_t q = tsume_zone_points[z];
    const int32_t v = BD[q];
    if (v == EMPTY) {
      largest = std::max(largest, HH[q]);
      if (TZDB[q] != 1) continue;
      const int32_t attacker_libs = capped_trial_libs(attacker, q, false);
      if (attacker_libs >= 0) {
        ++a[attacker_libs];
      } else if (make_move(attacker, q)) {
        ++a[std::min(libs_at(q), 4)];
        take_back();
      }
      // Only a target stone standing alone counts.
      const int32_t target_libs = capped_trial_libs(target, q, true);
      if (target_libs >= 0) {
        ++t[target_libs];
      } else if (target_libs == kNoTrial && make_move(target, q)) {
        if (ASIZEI[ARMYAT[q]] == 1) ++t[std::min(libs_at(q), 4)];
        take_back();
      }
    } else if (v == BLACK || v == WHITE) {
      const int32_t army = ARMYAT[q];
      if (leaf_armies.mark[army] == stamp) continue;
      leaf_armies.mark[army] = stamp;
      const int32_t libs = std::min(ALIBSI[army], 4);
      if (v == attacker) ++ea[libs];
      else ++ta[libs];
    }
  }
  // Of the wall's liberty counts only one and two are weighed.
  int32_t w1 = 0, w2 = 0;
  for (int32_t i = 0; i < tsume_wall_count; ++i) {
    const int32_t libs = libs_at(tsume_wall_points[i]);
    w1 += libs == 1;
    w2 += libs == 2;
  }
  int32_t value = 20 * (a[0] - t[0]) + 10 * (a[1] - t[1]) + 2 * a[2] + 7 * ea[1] - 25 * ta[1] - 50 * w1 - w2;
  if (tsume_leaf_history && point != kNoPoint && on_board(point)) {
    const int32_t sign = BD[point] == target ? 1 : BD[point] == attacker ? -1 : 0;
    if (largest > 50) value += sign * HH[point] * 5 / largest;
    if (absdepth >= 2 && move_point_stack[absdepth] == point) {
      const int32_t prev = move_point_stack[absdepth - 1];
      const int32_t prev_colour = move_colour_stack[absdepth - 1];
      if ((prev_colour == BLACK || prev_colour == WHITE) && prev > 0 && prev < BOARD_CELLS) {
        const int32_t most = reply_row_largest(prev_colour, prev);
        if (most > 5) value += sign * reply_history[prev_colour - 1][prev][point] * 5 / most;
      }
    }
  }
  return value + 1000;
}
}  // namespace

int32_t evaluate_tsume_leaf(int32_t point) {
  bool open = false;
  return tsume_leaf_value(point, false, &open);
}

int32_t defender_order(int32_t point) {
  if (point == 0) return evaluate_tsume_leaf(0);
  if (!on_board(point) || BD[point] != EMPTY || make_move(search_target_colour, point) == 0) return 0;
  const int32_t v = evaluate_tsume_leaf(point);
  take_back();
  return v;
}

int32_t attacker_order(int32_t point) {
  if (point == 0) return -evaluate_tsume_leaf(0);
  if (!on_board(point) || BD[point] != EMPTY || make_move(search_attacker, point) == 0) return 0;
  const int32_t v = evaluate_tsume_leaf(point);
  take_back();
  return -v;
}

int32_t find_too_complex(int32_t hash) {
  for (int32_t i = 0; i < too_complex_count && i < TOO_COMPLEX_SIZE; ++i)
    if (too_complex_list[i] == hash) return 1;
  return 0;
}

void add_too_complex(int32_t hash) {
  if (too_complex_count >= TOO_COMPLEX_SIZE) {
    debug_printf("[COM]ALERT! WARNING! !!! 'too_complex_list' is full!! ");
    return;
  }
  too_complex_list[too_complex_count++] = hash;
}

void wall_weakness(int32_t c) {
  const uint8_t* fans = c == BLACK ? BGFBD : WGFBD;
  for (int32_t z = 0; z < size_of_tsume_zone; ++z) {
    const int32_t q = tsume_zone_points[z];
    if (TZDB[q] == 2 && BD[q] == EMPTY && fans[q] == 255) {
      debug_printf("abort cos can con to outside at %s\n", point_name(q));
      weakness_quotient = 0;
      return;
    }
  }
  int32_t sum = 0, weakest = 100;
  const int32_t stamp = next_army_stamp();
  for (int32_t q = first_point; q <= last_point && sum < 100; ++q) {
    if (!on_board(q) || !SWB[q]) continue;
    const bool by_added = (SWB[q] & 4) != 0;
    if (BD[q] == c) {
      sum += by_added ? 97 : 10;
    } else if (BD[q] == 3 - c) {
      const int32_t army = ARMYAT[q];
      if (army_stamp_board[army] == stamp) continue;
      army_stamp_board[army] = stamp;
      const int32_t libs = ALIBSI[army];
      sum += libs == 1 ? 100 : libs == 2 ? (c == WHITE ? 25 : 8) : libs == 3 ? 2 : 0;
      weakest = std::min<int32_t>(weakest, AVSBD[q]);
    } else if (BD[q] == EMPTY && by_added) {
      sum += c == WHITE ? 40 : 20;
    }
  }
  sum = std::min(sum, 100);
  weakness_quotient = 100 - std::max(sum, 100 - weakest);
}

void apply_tsume_verdict(int32_t score, int32_t p) {
  const int32_t s = std::abs(score);
  if (!on_board(p) || GCS[p] == 0) {
    alert("goof x5675 see text");
    return;
  }
  const int32_t group = GCS[p];
  const int32_t target = BD[p];
  const int32_t attacker = 3 - target;
  const int32_t w = weakness_quotient;
  for (int32_t q = first_point; q <= last_point; ++q) {
    if (!on_board(q) || !SFB2[q]) continue;
    const uint8_t before = AVSBD[q];
    if (s == kAlive && !tsume_attacker_two_eyes && BD[q] == attacker) {
      MBT[q] = 1;
      AVSBD[q] = TSBD[q] = USBD[q] = 0;
      SRDB[q] = 'D';
    } else if (BD[q] == target && GCS[q] == group) {
      MBT[q] = 1;
      if (s == kAlive) {
        SRDB[q] = 'A';
        AVSBD[q] = 100;
        USBD[q] = 100;
        if (target == BLACK) TSBD[q] = 100;
      } else if (s == kMixed || s == -kDead) {
        if (s == kMixed) {
          SRDB[q] = 'S';
          if (AVSBD[q] > 74) {
            SRR[q] = static_cast<uint8_t>(w);
            AVSBD[q] = static_cast<uint8_t>(w * 24 / 32 + (100 - w) * AVSBD[q] / 100);
          } else {
            AVSBD[q] = 75;
          }
        } else {
          SRDB[q] = 'D';
          SRR[q] = static_cast<uint8_t>(w);
          AVSBD[q] = static_cast<uint8_t>((100 - w) * AVSBD[q] / 100);
        }
        if (target == BLACK) {
          TSBD[q] = AVSBD[q];
          USBD[q] = std::max(USBD[q], AVSBD[q]);
        } else {
          USBD[q] = AVSBD[q];
        }
      } else {
        SRDB[q] = 'X';
      }
    }
    if (AVSBD[q] != before) tsume_changed_safety = 1;
  }
}

void tsume_weak_armies(int32_t) {
  // The candidate board of mode 2 evaluates positions inside a search; a
  // weak-army pass there would start a search over the one running.
  if (search_running) return;
  std::memset(MBT, 0, sizeof MBT);
  std::memset(SRDB, 0, sizeof SRDB);
  std::memset(SRR, 101, sizeof SRR);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || (BD[p] != BLACK && BD[p] != WHITE) || ARMYAT[p] != p || MBT[p] || GCBD[p] == 0) continue;
    if (!build_tsume_zone(GCBD, p)) continue;
    const int32_t target = BD[p];
    if (AVSBD[p] == 100) {
      restore_tsume_zone();
      wall_weakness(target);
      if (weakness_quotient == 0 || !build_tsume_zone(GCBD, p)) continue;
    }
    int32_t score = kUndecided;
    tsume_attacker_two_eyes = 0;
    if (!find_too_complex(hashcode)) score = search_position(p, WHITE, max_tsume_search_depth_in_game_play);
    const int32_t s = std::abs(score);
    const bool verdict = s == kAlive || s == kMixed || s == -kDead;
    if (!verdict && !find_too_complex(hashcode)) add_too_complex(hashcode);
    for (int32_t q = first_point; q <= last_point; ++q)
      if (GCS[q] != 0 && GCS[q] == GCS[p]) MBT[q] = 1;
    restore_tsume_zone();
    if (verdict) wall_weakness(target);
    apply_tsume_verdict(score, p);
  }
}
