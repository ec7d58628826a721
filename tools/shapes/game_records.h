// Reads the main line of SGF game records (the first variation wherever the
// record branches) for the shape tools: board size, set-up stones and moves.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct record_stone {
  int32_t colour;  // 1 black, 2 white
  int32_t x, y;    // column and row from 1, row 1 at the top; 0, 0 a pass
};

struct game_record {
  int32_t size = 19;                  // SZ, 19 when absent
  std::vector<record_stone> setup;    // AB and AW before the first move
  std::vector<record_stone> moves;    // B and W in order, passes included
};

// Parses SGF text. Returns true and fills record, or false with why.
bool parse_game_record(const std::string& text, game_record& record, std::string& why);
// Reads and parses a file.
bool read_game_record(const std::string& path, game_record& record, std::string& why);
// The .sgf and .mgt files of a folder, sorted by file name (full paths).
std::vector<std::string> list_game_records(const std::string& folder);

// Replays a 19x19 record's set-up on the engine (clearboards, the set-up
// stones, initplay) and lists its moves as engine points. False with why
// when the record does not fit the board.
struct shape_game_move;
bool set_up_game_record(const game_record& record, std::vector<shape_game_move>& moves, std::string& why);
