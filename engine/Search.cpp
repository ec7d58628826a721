// Position hash keys, the transposition table and its small companions.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Misc.h"
#include "engine/boards.h"
#include "engine/mrtsrch.h"
#include "engine/sinks.h"
#include "engine/pending.h"

namespace {
// Remembers results by position hash, so that a position met again need not be worked out anew.
// Search results, ladder moves and army statuses share trans_table and are told apart by kind,
// while position_bit_table holds one bit per position. The low 17 bits of the hash choose the slot
// and the full hash is compared on reading. Search records may lie up to seven slots further on,
// so trans_table needs at least 131079 entries.
constexpr uint32_t kBucketMask = 0x1ffff;
constexpr int kProbes = 8;
// Ladder records use kinds 4 to 7, so these two values must stay outside that range.
constexpr uint32_t kSearchKind = 8;
constexpr uint32_t kArmyStatusKind = 0;

inline uint32_t position_hash() { return static_cast<uint32_t>(hashcode); }

inline bool decisive(int32_t score) {
  return score == 5000 || score == 9000 || score == -5000 || score == -9000;
}

// Parses one line holding a signed decimal integer (blanks around it allowed).
bool parse_key_line(const char* text, int32_t* value) {
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good line.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  if (*end != 0) return false;
  // 3000000000 fits a long long but not a key, so it is refused instead of being cut.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

// Mixing in BHASH[try_point] keeps ladders read for different trial points of one position apart.
uint32_t ladder_key() {
  uint32_t key = position_hash();
  if (try_point > 0 && try_point < BOARD_CELLS) key ^= static_cast<uint32_t>(BHASH[try_point]);
  return key;
}

// Flag 0 with colour 1 gives 4, a set flag with colour 2 gives 7; the colour needs no separate
// check on reading.
uint32_t ladder_kind(int32_t flag, int32_t colour) {
  return 4u + 2u * (flag != 0 ? 1u : 0u) + (colour != 1 ? 1u : 0u);
}

uint32_t ladder_hits = 0;  // ladder table hits, counted for the trace only
}  // namespace

int32_t load_randfile() {
  engine_srand(1);
  // Keys are collected here first, so a bad file leaves hash_randoms all zero, not half filled.
  static int32_t keys[HASH_TABLES * BOARD_CELLS];
  std::memset(hash_randoms, 0, sizeof hash_randoms);
  std::FILE* file = std::fopen("randfile.dat", "r");
  bool ok = file != nullptr;
  int count = 0;
  if (file) {
    char line[170];
    while (count < HASH_TABLES * BOARD_CELLS && std::fgets(line, sizeof line, file)) {
      // No newline is accepted at the end of the file, where the last line may lack one.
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
    // Too few keys fail the load; lines beyond the last key are not read.
    if (count < HASH_TABLES * BOARD_CELLS) ok = false;
  }
  if (!ok) {
    alert("failed to load randfile.dat");
    return 0;
  }
  std::memcpy(hash_randoms, keys, sizeof hash_randoms);
  return 1;
}

// XOR makes the order of the stones irrelevant, and applying a stone's key twice removes it again.
// An empty board gives 0.
int32_t compute_hashcode() {
  int32_t h = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == BLACK || BD[p] == WHITE) h ^= hash_randoms[BD[p] - 1][p];
  return h;
}

// Ladder and army status records go too, as they live in the same table.
void tt_clear() {
  std::memset(trans_table, 0, sizeof trans_table);
  too_complex_count = 0;
  std::memset(HH, 0, sizeof HH);
  std::memset(HH1B, 0, sizeof HH1B);
  std::memset(HH1W, 0, sizeof HH1W);
}

// Takes the first of eight slots that is empty, no deeper than the new result, or deeper but
// undecided when the new score is decisive. Over a record of depth 6 and score 120, a depth 4
// result of 9000 is written, while one of 50 moves on to the next slot. If no slot qualifies the
// result is dropped.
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

// Returns 2 when the stored depth equals depth_to_go, 1 when it is deeper or shallower, 0 without
// a match. The outputs may be null and are written only on a match.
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
  // XOR with the stone's key moves the record to the position that differs by this one stone.
  // Stored with the stone on the board, it is found by ladder_tt_probe once the stone is taken
  // back.
  const uint32_t key = ladder_key() ^ static_cast<uint32_t>(hash_randoms[colour - 1][point]);
  hashtabletype& e = trans_table[key & kBucketMask];
  // Overwrites whatever is in the slot; fields not set here keep their former values.
  e.full = key;
  e.kind = ladder_kind(flag, colour);
  e.key_point = static_cast<uint32_t>(point);
}

// Changes nothing; it helps only if hashcode and try_point already have the values the coming
// probe will use.
void ladder_tt_prefetch() { __builtin_prefetch(&trans_table[ladder_key() & kBucketMask]); }

// Returns the stored move, or -1 when there is none.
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
    // The 21st entry of the greatest depth only triggers the message.
    if (listed == 20) {
      debug_printf("there may be more\n");
      break;
    }
    tt_print_entry(i);
    only = i;
    ++listed;
  }
  // Exactly one entry was listed, so only is a valid index here.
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
      // One character stands for ten entries: '.' for none, 'X' for all ten, otherwise the count.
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
    // Search records of one position lie within eight slots, so looking seven ahead is enough.
    for (int j = i + 1; j < i + kProbes && j < HASHTABLESIZE && pairs < 10; ++j)
      if (trans_table[j].full == trans_table[i].full) {
        debug_printf("Double entry!!\n");
        tt_print_entry(i);
        tt_print_entry(j);
        ++pairs;
      }
  }
}

// Gives -1 when the slot belongs to another position, else the bit.
int32_t position_bit_get() {
  const position_bit_entry& e = position_bit_table[position_hash() & kBucketMask];
  if (e.full != position_hash()) return -1;
  return static_cast<int32_t>(e.bits & 1u);
}

void position_bit_set(int32_t flag) {
  position_bit_entry& e = position_bit_table[position_hash() & kBucketMask];
  e.full = position_hash();
  // Only the lowest bit of flag counts, so 2 stores 0; the other bits stay as they were.
  e.bits = (e.bits & ~1u) | (static_cast<uint32_t>(flag) & 1u);
}

void army_status_store(int32_t point, int32_t colour, int32_t result) {
  if (point <= 0 || point >= BOARD_CELLS) return;
  hashtabletype& e = trans_table[position_hash() & kBucketMask];
  e.full = position_hash();
  e.kind = kArmyStatusKind;
  // Stores the army's number, not the point, so a probe from any stone of that army finds the
  // result while the numbering stands.
  e.key_point = static_cast<uint32_t>(ARMYAT[point]);
  e.cn = static_cast<uint32_t>(colour);
  e.result = static_cast<uint32_t>(result);
}

int32_t army_status_probe(int32_t point, int32_t colour) {
  // Checked before ARMYAT is indexed; -1 also means that no result is stored.
  if (point <= 0 || point >= BOARD_CELLS) return -1;
  const hashtabletype& e = trans_table[position_hash() & kBucketMask];
  if (e.full != position_hash() || e.kind != kArmyStatusKind ||
      static_cast<int32_t>(e.key_point) != ARMYAT[point] || static_cast<int32_t>(e.cn) != colour)
    return -1;
  return static_cast<int32_t>(e.result);
}
