// Replay harness and record transforms.
#include "Harness.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Genfuncs.h"
#include "M_go.h"
#include "Misc.h"
#include "Play.h"
#include "Prepare.h"
#include "Rs232.h"
#include "Valofpos.h"
#include "boards.h"
#include "choiceboards.h"
#include "Files.h"
#include "evalboards.h"
#include "options.h"
#include "sinks.h"

// Replays a recorded game beside the engine's own choices and logs to "godata" where the two
// differ, and separately turns or reflects the record. compareplay drives the first half: it asks
// for a black move, hands it to compareplay_log, steps two entries on, and can carry on through a
// numbered series of files. The record transforms share one helper that maps the stored points and
// then replays the game, so the board follows from the record. Both halves work on the global
// record, where game_moves[0] holds the count and movenumber is the entry about to be played.
int32_t compareplay_active = 0;
int32_t compareplay_multi_game = 1;

namespace {
FILE* godata = nullptr;

void log_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opens the log on first use in append mode, so a line written outside a compareplay run adds to
// the existing file. compareplay itself opens the stream beforehand with "wt" to start an empty
// one.
void log_line(const char* format, ...) {
  if (!godata) godata = std::fopen("godata", "at");
  va_list args;
  va_start(args, format);
  debug_vlog(godata, format, args);
  va_end(args);
}

// Column letter (no I) and row from the bottom; "PASS" as P0.
char column_letter(int32_t p) {
  if (p <= 0 || stride == 0) return 'P';
  const int32_t x = p % stride;
  // Column 8 gives 'H' and column 9 gives 'J', the extra one skipping I. Column 15 is also 'P', so
  // only the row 0 tells a pass from a point in that column.
  return static_cast<char>(x < 9 ? 'A' + x - 1 : 'A' + x);
}
// Rows are stored from the top: on a 19-line board stored row 3 prints as 19 - 3 + 1 = 17.
int32_t row_number(int32_t p) { return p <= 0 || stride == 0 ? 0 : boardsize - p / stride + 1; }

bool on_board(int32_t p) { return p >= first_point && p <= last_point && BD[p] != OFFBOARD; }

// Clearing the pointer matters as much as closing: log_line takes a null stream as the sign to
// open the file again.
void close_log() {
  if (godata) std::fclose(godata);
  godata = nullptr;
}

using mapping = void (*)(int32_t x, int32_t y, int32_t* nx, int32_t* ny);

// Rewrites the record's points through map, then replays to the same place in the game. Passes (0)
// stay as they are. The map must send the board onto itself, with coordinates running from 1 to
// boardsize.
void transform(mapping map) {
  auto mapped = [&](int32_t p) {
    int32_t nx = 0, ny = 0;
    map(p % stride, p / stride, &nx, &ny);
    return ny * stride + nx;
  };
  for (int32_t i = 1; i <= game_moves[0] && i < GAME_RECORD_SIZE; ++i)
    if (game_moves[i] != 0 && on_board(game_moves[i])) game_moves[i] = mapped(game_moves[i]);
  // Mapped before the replay, because goto_move moves cursor_point.
  const int32_t cursor = on_board(cursor_point) ? mapped(cursor_point) : cursor_point;
  goto_move(movenumber - first_move);
  // The replay leaves the cursor on the last stone; it follows the old one.
  cursor_point = cursor;
  if (stride) {
    cursor_x = cursor % stride;
    cursor_y = cursor / stride;
  }
}
}  // namespace

// The tens of a code give the reason and a unit of 1 adds sente, so 41 is an evaluated move with
// sente. The text sits in one static buffer that the next call overwrites; use or copy it before
// calling again.
const char* reason_code_name(int32_t code) {
  static char text[64];
  const char* name = nullptr;
  switch (code) {
    case 0: name = "UN-CHOSEN "; break;
    case 10: name = "PREVIOUS_EVALUATION "; break;
    case 11: name = "PREVIOUS_EVALUATION+Sente "; break;
    case 20: name = "BIAS_ONLY "; break;
    case 21: name = "BIAS_ONLY+Sente "; break;
    case 30: name = "BIAS_PLUS_PAT "; break;
    case 31: name = "BIAS_PLUS_PAT+Sente "; break;
    case 40: name = "EVALUATED_MOVE "; break;
    case 41: name = "EVALUATED_MOVE+Sente "; break;
    case 50: name = "BIAS_OVERRIDES_EVAL "; break;
    case 51: name = "BIAS_OVERRIDES_EVAL+Sente "; break;
    default: break;
  }
  if (name)
    std::snprintf(text, sizeof text, "%s", name);
  else
    std::snprintf(text, sizeof text, "ALERT: unknown move reason code (%d)", code);
  return text;
}

// Reads the evaluation boards and the record entry at movenumber, so it must run before the game
// steps past the move being compared. A chosen pass is allowed: the per-point figures then print
// as 0 or are left out.
void compareplay_log(int32_t chosen) {
  // Needs movenumber of at least 2, since index 0 holds the count and not a move.
  const int32_t previous = movenumber >= 2 && movenumber - 1 < GAME_RECORD_SIZE ? game_moves[movenumber - 1] : 0;
  const int32_t recorded = movenumber >= 1 && movenumber < GAME_RECORD_SIZE ? game_moves[movenumber] : 0;
  log_line("\n\n* %d ********* IN RESPONCE TO THEIR %c%d WE HAVE CHOSEN %c%d ******************************\n\n",
           movenumber, column_letter(previous), row_number(previous), column_letter(chosen), row_number(chosen));
  if (chosen == recorded) {
    log_line("Same move\n");
  } else {
    log_line("Different move! origional move was %c%d\n", column_letter(recorded), row_number(recorded));
    char org[16], now[16];
    std::snprintf(org, sizeof org, "%c%d", column_letter(recorded), row_number(recorded));
    std::snprintf(now, sizeof now, "%c%d", column_letter(chosen), row_number(chosen));
    log_line("[EM]%s mv %d new move, org %s but now prefer %s\n", base_name(game_file_name).c_str(), movenumber, org,
             now);
  }
  if (on_board(chosen)) {
    log_line("\nfvmbd = %d ", FVMBD[chosen]);
    log_line("\nmove chosen by %s", reason_code_name(TRIED[chosen]));
    // Dividing by ten drops the sente unit, so the reason matches with or without it.
    if (TRIED[chosen] / 10 == PREVIOUS_EVALUATION / 10) log_line("(calculated at mv %d)", prestat[chosen].move_number);
  }
  // The best candidate within the first 20, 35 and 50 tries, and of all.
  const int32_t limits[4] = {20, 35, 50, BOARD_CELLS};
  int32_t best[4] = {0, 0, 0, 0};
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || ATOB[p] <= 0) continue;
    // The limits nest: a point tried 25th competes for 35, 50 and the unlimited best, but not for
    // 20. On equal values the first point in scan order stays.
    for (int32_t l = 0; l < 4; ++l)
      if (ATOB[p] <= limits[l] && (!best[l] || FVMBD[p] > FVMBD[best[l]])) best[l] = p;
  }
  // A limit with no candidate keeps point 0, which prints as P0 with value 0.
  auto value = [](int32_t p) { return p ? FVMBD[p] : 0; };
  const int32_t guess = on_board(chosen) ? ATOB[chosen] : 0;
  log_line("\nFound on guess %3d (AB:%d) (2P:%d:%d)             20=%c%d(%d) 35=%c%d(%d) 50=%c%d(%d) unlim=%d", guess,
           numchecked_excluding_compulsory_additions, on_board(chosen) ? FVB2P[chosen] : 0,
           on_board(chosen) ? FG2PM[chosen] : 0, column_letter(best[0]), row_number(best[0]), value(best[0]),
           column_letter(best[1]), row_number(best[1]), value(best[1]), column_letter(best[2]), row_number(best[2]),
           value(best[2]), value(best[3]));
  int32_t valid = 0, reused = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    valid += prestat[p].status == 1;
    reused += prestat_used[p] != 0;
  }
  log_line("\nAutomove used = %5d reason = %d RDS = %d valid prevals %3d \n", allow_automove,
           on_board(chosen) ? TRIED[chosen] : 0, reused, valid);

  auto heading = [&](const char* title) {
    log_line("\n%d %c%d %c%d ----------- %s ------\n\n", movenumber, column_letter(previous), row_number(previous),
             column_letter(chosen), row_number(chosen), title);
  };
  // Prints one value per point, top row first. The cast lets boards of different element types
  // share the "%6d" format.
  auto board = [&](const char* title, auto cell) {
    heading(title);
    for (int32_t y = 1; y <= boardsize; ++y) {
      for (int32_t x = 1; x <= boardsize; ++x) log_line("%6d", static_cast<int32_t>(cell(y * stride + x)));
      log_line("\n");
    }
    trace_point(__FILE__, __LINE__);
  };
  board("FINAL VAL MOVE BOARD", [](int32_t p) { return FVMBD[p]; });
  board("VALUES BEFORE THE TWO-PLY CHECK", [](int32_t p) { return FVB2P[p]; });
  heading("MOVE REASONS");
  for (const int32_t code : {10, 20, 30, 40, 50}) log_line("%d = %s\n", code, reason_code_name(code));
  log_line("%d = slaves evaluation ... all +1 for sente\n\n", EVALUATED_MOVE);
  board("MOVE REASONS", [](int32_t p) { return TRIED[p]; });
  board("KO THREAT VALUES", [](int32_t p) { return FVIKT[p]; });
  board("AVERAGE SAFETY", [](int32_t p) { return AVSBD[p]; });
  board("PRE.ST", [](int32_t p) { return prestat[p].status; });
  board("PRE.MN", [](int32_t p) { return prestat[p].move_number; });
  board("DOUBLE THREAT FACTOR", [](int32_t p) { return DTPF[p]; });
  board("DTPS", [](int32_t p) { return DTPS[p]; });
  board("TDTPS", [](int32_t p) { return TDTPS[p]; });
}

// Raises the two digits before an optional ".go" in place: "game07.go" becomes "game08.go", with
// the length unchanged. Returns 0 and leaves the name alone when it is null, does not end in two
// digits, has reached 99 or does not fit size. Only two digits count, so "g199.go" also ends its
// series.
int32_t next_series_name(char* name, int32_t size) {
  if (!name) return 0;
  size_t n = std::strlen(name);
  size_t end = n;
  if (n >= 3 && std::strcmp(name + n - 3, ".go") == 0) end = n - 3;
  if (end < 2 || !std::isdigit(static_cast<unsigned char>(name[end - 1])) ||
      !std::isdigit(static_cast<unsigned char>(name[end - 2])))
    return 0;
  const int32_t number = (name[end - 2] - '0') * 10 + (name[end - 1] - '0');
  if (number >= 99) return 0;  // two digits only: the series stops here
  if (static_cast<int32_t>(n) >= size) return 0;
  name[end - 2] = static_cast<char>('0' + (number + 1) / 10);
  name[end - 1] = static_cast<char>('0' + (number + 1) % 10);
  return 1;
}

// Compares black's moves only. The display switches are saved here and restored after the loop, so
// leave the loop by break, not by return.
void compareplay() {
  compareplay_active = 1;
  close_log();
  godata = std::fopen("godata", "wt");
  const int32_t kept_display = display_enabled, kept_status = show_statusline_throughout;
  display_enabled = 0;
  show_statusline_throughout = 0;
  clear_comments();
  if (allow_flip_chinese_rules) alert("careful! -> allow_flip_chinese_rules=TRUE");
  for (;;) {
    // Steps over a white entry so that the comparison starts on black's move; this is repeated for
    // each game loaded.
    if (movenumber >= 1 && movenumber <= game_moves[0] && game_colours[movenumber] == WHITE) step_forward();
    bool stopped = false;
    while (movenumber < game_moves[0]) {
      const int32_t p = bestmove(BLACK);
      val_of_pos(0);
      compareplay_log(p);
      // Tested after logging, so the move at the limit is still compared. Reaching it ends the
      // whole series, not just this game.
      if (movenumber >= highest_compareplay_move) {
        stopped = true;
        break;
      }
      // The recorded move of colour 1, with the base evaluation kept as
      // play_game_move keeps it, then the reply.
      const bool black_entry = game_colours[movenumber] == BLACK;
      step_forward();
      if (black_entry && play_level > 99 && movenumber > 6 && !two_player_mode) {
        store_base_evaluation();
        check_prestats();
      }
      step_forward();
    }
    if (stopped || !compareplay_multi_game) break;
    // The next game of a numbered series, read by the console loader; the
    // harness ends when there is none.
    char name[sizeof game_file_name];
    std::snprintf(name, sizeof name, "%s", game_file_name);
    // The folder is stripped because load_game_file puts its own in front. A file that is missing
    // or refused ends the run in the same way as the end of the series.
    if (!next_series_name(name, sizeof name) || !load_game_file(base_name(name).c_str())) break;
  }
  close_log();
  display_enabled = kept_display;
  show_statusline_throughout = kept_status;
  compareplay_active = 0;
  alert("compareplay completed");
}

// The stream is closed first, so that later lines open a new file instead of going to the removed
// one.
void delete_replay_log() {
  close_log();
  std::remove("godata");
}

// On a 19-line board column 4, row 3 from the top goes to column 3, row 16; the clockwise turn
// takes it back.
void rotate_record_anticlockwise() {
  transform([](int32_t x, int32_t y, int32_t* nx, int32_t* ny) {
    *nx = y;
    *ny = boardsize + 1 - x;
  });
}
// Column 4, row 3 from the top goes to column 17, row 4 on a 19-line board.
void rotate_record_clockwise() {
  transform([](int32_t x, int32_t y, int32_t* nx, int32_t* ny) {
    *nx = boardsize + 1 - y;
    *ny = x;
  });
}
void mirror_record_left_right() {
  transform([](int32_t x, int32_t y, int32_t* nx, int32_t* ny) {
    *nx = boardsize + 1 - x;
    *ny = y;
  });
}
void mirror_record_top_bottom() {
  transform([](int32_t x, int32_t y, int32_t* nx, int32_t* ny) {
    *nx = x;
    *ny = boardsize + 1 - y;
  });
}

// The interpreter's keys reach this tool through its hooks (Io.h), set as
// the program starts.
namespace {
[[maybe_unused]] const bool tool_hooks_set = [] {
  compareplay_hook = compareplay;
  delete_replay_log_hook = delete_replay_log;
  rotate_record_clockwise_hook = rotate_record_clockwise;
  rotate_record_anticlockwise_hook = rotate_record_anticlockwise;
  mirror_record_left_right_hook = mirror_record_left_right;
  mirror_record_top_bottom_hook = mirror_record_top_bottom;
  return true;
}();
}  // namespace
