/*
 * Adds a game state block to the scripted engine, so that tests can save a game and load it back.
 * command answers the save and load commands here, counts the moves played and can refuse one of
 * them, and leaves the rest to FakeEngine. Save and Load share one layout, a 10-byte header
 * followed by 16-bit entries with set-up stones before moves, so a change to one needs the same
 * change in the other.
 */
#include "tests/app/block_engine.h"

#include <algorithm>
#include <vector>

namespace {
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void PutWord(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
}  // namespace

int32_t BlockEngine::Save(uint8_t* out, intptr_t kind) {
  const int32_t lines = Lines();
  // An entry is y * (lines + 1) + x with the colour in the top two bits. On 19 lines, x 3, y 4 and
  // colour 2 give 83 + 32768 = 32851.
  std::vector<uint16_t> entries;
  for (int32_t y = 1; y <= lines; ++y)
    for (int32_t x = 1; x <= lines; ++x)
      if (const uint32_t s = setup[(y - 1) * lines + (x - 1)]; stone_value_colour(s) != 0)
        entries.push_back(static_cast<uint16_t>((y * (lines + 1) + x) | (stone_value_colour(s) << 14)));
  const auto setups = static_cast<int32_t>(entries.size());
  for (const engine_move_record& r : record) {
    // A pass is stored as point 0, which no board point produces because x and y start at 1.
    const int32_t p = (r.flags & MOVE_FLAG_PASS)
                          ? 0
                          : interface_point_y(r.point) * (lines + 1) + interface_point_x(r.point);
    entries.push_back(static_cast<uint16_t>(p | (stone_value_colour(r.stone) << 14)));
  }
  const int32_t size = kind == 2 ? 1300 : 2 * static_cast<int32_t>(entries.size()) + 10;
  // With a null buffer only the size is returned, so a caller can ask for it first.
  if (!out) return size;
  out[0] = static_cast<uint8_t>(size_index);
  out[1] = static_cast<uint8_t>(play_level);
  out[2] = 1;
  out[3] = static_cast<uint8_t>(phase);
  // Both counters are 1-based. With 2 set-up stones and position 3 the words are 6 and 3, and Load
  // gets 3 back as their difference.
  PutWord(out + 4, static_cast<uint32_t>(setups + position + 1));
  PutWord(out + 6, static_cast<uint32_t>(entries.size()));
  PutWord(out + 8, static_cast<uint32_t>(setups + 1));
  for (size_t i = 0; i < entries.size(); ++i) PutWord(out + 10 + 2 * i, entries[i]);
  return size;
}

int32_t BlockEngine::Load(const uint8_t* in, intptr_t kind) {
  // A refusal comes before anything is changed, so the current game stays.
  if (!in || (kind != 1 && kind != 2) || !load_answer) return 0;
  size_index = std::min<int32_t>(in[0], 2);
  const int32_t lines = Lines();
  setup.fill(0);
  record.clear();
  const int32_t count = Word(in + 6), first = Word(in + 8);
  for (int32_t i = 0; i < count; ++i) {
    const uint16_t w = Word(in + 10 + 2 * i);
    const int32_t p = w & 0xFFF, c = w >> 14;
    const int32_t x = p % (lines + 1), y = p / (lines + 1);
    // first is the 1-based number of the first move: with first = 3, entries 0 and 1 are set-up
    // stones.
    if (i + 1 < first) {
      setup[(y - 1) * lines + (x - 1)] = make_stone_value(c);
    } else if (p == 0) {
      record.push_back({MOVE_FLAG_PASS, make_stone_value(c), 0, 0});
    } else {
      record.push_back({0, make_stone_value(c), NO_POINT_WORD, make_interface_point(x, y)});
    }
  }
  position = std::clamp<int32_t>(Word(in + 4) - first, 0, static_cast<int32_t>(record.size()));
  status = STATUS_GAME;
  phase = in[3] == 2 ? PHASE_PLAYING : PHASE_ENDED;
  return 1;
}

int32_t BlockEngine::command(uint32_t n, intptr_t a, intptr_t b) {
  switch (n) {
    case ENGINE_CMD_SAVE_GAME_STATE:
      calls.push_back({n, a, b});
      return Save(reinterpret_cast<uint8_t*>(a), b);
    case ENGINE_CMD_LOAD_GAME_STATE:
      calls.push_back({n, a, b});
      return Load(reinterpret_cast<const uint8_t*>(a), b);
    case ENGINE_CMD_PLAY_MOVE:
      // Counting before comparing makes the first move number 1, so the default refuse_play_at of
      // 0 matches none. The refused call is logged here because FakeEngine does not see it.
      if (++plays == refuse_play_at) {
        calls.push_back({n, a, b});
        return 0;
      }
      return FakeEngine::command(n, a, b);
    default:
      return FakeEngine::command(n, a, b);
  }
}
