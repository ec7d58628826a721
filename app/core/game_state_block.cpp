/*
 * Validates a saved little-endian game record field by field, with the length first because the
 * byte reads after it have no bounds checks, and fills info only once all tests have passed, so a
 * rejected block leaves it untouched.
 */
#include "app/core/game_state_block.h"

namespace {

uint16_t Word(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Internal point y * (n + 1) + x with both coordinates on a board of n lines.
bool OnBoard(int32_t p, int32_t n) {
  // On 9 lines a row is 10 wide: 11 is (1, 1), while 20 gives x 0 and is refused.
  const int32_t x = p % (n + 1), y = p / (n + 1);
  return x >= 1 && x <= n && y >= 1 && y <= n;
}

}  // namespace

bool CheckGameStateBlock(std::span<const uint8_t> block, int32_t size_index, GameStateInfo* info) {
  if (block.size() < GAME_STATE_RECORD_BYTES || block.size() > GAME_STATE_BLOCK_MAX) return false;
  if (size_index < 0 || size_index > 2 || block[0] != size_index) return false;
  const int32_t n = size_index == 0 ? 9 : size_index == 1 ? 13 : 19;
  const int32_t move_number = Word(block, 4), entries = Word(block, 6), first_move = Word(block, 8);
  if (entries > static_cast<int32_t>(GAME_STATE_ENTRY_SLOTS)) return false;
  if (first_move < 1 || first_move > entries + 1) return false;
  if (move_number < first_move || move_number > entries + 1) return false;
  for (int32_t i = 0; i < entries; ++i) {
    const uint16_t w = Word(block, 10 + 2 * static_cast<size_t>(i));
    const int32_t point = w & 0xFFF, colour = w >> 14;
    if ((w & 0x3000) != 0 || (colour != 1 && colour != 2)) return false;
    // Entry i is move i + 1; point 0, a pass, is refused among the set-up stones.
    const bool setup = i + 1 < first_move;
    if (point == 0 ? setup : !OnBoard(point, n)) return false;
  }
  if (info) {
    info->size_index = size_index;
    info->entries = entries;
    info->first_move = first_move;
    // Five entries with first_move 3 give 3 game moves; a stored move number 6 becomes 4.
    info->game_moves = entries - first_move + 1;
    info->move_number = move_number - first_move + 1;
  }
  return true;
}
