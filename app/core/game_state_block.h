// The engine's game state block as the saved games (.vlm, .sav) carry it:
// the 810-byte game_state_record the engine writes for kind 2, padded with
// zeros to the length the engine reports. The readers check a block here
// before any of it reaches the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

constexpr size_t GAME_STATE_RECORD_BYTES = 810;  // header (10) + 400 entry words
constexpr size_t GAME_STATE_ENTRY_SLOTS = 400;
// Longest block a file may carry; the engine reports 1300.
constexpr size_t GAME_STATE_BLOCK_MAX = 65536;

struct GameStateInfo {
  int32_t size_index = 0;
  int32_t entries = 0;       // record entries, set-up entries included
  int32_t first_move = 1;    // the first entry after the set-up entries
  int32_t game_moves = 0;    // what ENGINE_CMD_GET_MOVE_COUNT will answer
  int32_t move_number = 1;   // what ENGINE_CMD_GET_MOVE_NUMBER will answer
};

// Checks a block for the board of size index size_index: length at least
// 810 and at most GAME_STATE_BLOCK_MAX, the size byte equal to size_index,
// at most 400 entries, set-up entries (before first_move) stones on the
// board, game entries passes or points on the board, every entry of colour
// 1 or 2 with bits 12-13 clear, and the current move within the game
// (first_move .. entries + 1). Fills info and answers true when all hold.
bool CheckGameStateBlock(std::span<const uint8_t> block, int32_t size_index, GameStateInfo* info);
