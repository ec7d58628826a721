// Engine start-up and board-size re-initialisation.
#include "engine/M_go.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/Genfuncs.h"
#include "engine/Fan.h"
#include "engine/Misc.h"
#include "engine/engine_command.h"
#include "engine/Play.h"
#include "engine/boards.h"
#include "engine/mrtsrch.h"
#include "engine/choiceboards.h"
#include "engine/pending.h"
#include "engine/sinks.h"

namespace {
// Takes the engine from nothing to an empty 19x19 game and rebuilds it on a change of size.
// engine_init loads the hash keys and hands over to engine_startup, which sets boardsize and calls
// reinit_boardsize. That routine derives the point range from boardsize, builds the tables on it,
// loads joseki and sets up the game, so boardsize must be set before it is called.
constexpr size_t kFanBufferBytes = 50740;

// "<size> bytes <hour>(or <hour+1>):<minute> <day>/<month>/<year>" of a file.
void describe_file(const char* path, char* out, size_t size) {
  struct stat st;
  if (!path || !*path || stat(path, &st) != 0) {
    std::snprintf(out, size, "not found");
    return;
  }
  // The time is UTC, hence the second hour in the text; hour 23 prints as "23(or 24)".
  std::tm when{};
  const std::time_t t = st.st_mtime;
  gmtime_r(&t, &when);
  std::snprintf(out, size, "%d bytes %d(or %d):%02d %d/%d/%d", static_cast<int>(st.st_size), when.tm_hour,
                when.tm_hour + 1, when.tm_min, when.tm_mday, when.tm_mon + 1, when.tm_year + 1900);
}
}  // namespace

int32_t engine_init() {
  // Allocated on the first call only, so a repeated start keeps its buffer.
  if (!fan_buffer) fan_buffer = static_cast<uint8_t*>(std::calloc(kFanBufferBytes, 1));
  if (!fan_buffer) alert("malloc failed! x95836");
  // This also seeds the generator with 1, so random numbers drawn during engine_startup repeat
  // from run to run.
  const int32_t keys_loaded = load_randfile();
  engine_startup();
  // clock_ms returns 0 here, so play starts from the same seed each time.
  engine_srand(clock_ms());
  return keys_loaded ? 1 : 0;
}

void engine_startup() {
  init_shape_regions();
  load_shape_block();
  boardsize = 19;
  set_maxmovestotry();
  boardsize = 0;
  tt_report();
  debug_printf("\n");
  star_point_line = 4;
  boardsize = 19;
  reinit_boardsize();
  change_board("   ");
  trace_point("M_go", 0);
}

void reinit_boardsize() {
  // Only the three sizes fit the 421-cell boards.
  if (boardsize != 9 && boardsize != 13 && boardsize != 19) boardsize = 19;
  // Must stay above the assignments below: first_point, stride and last_point still describe the
  // previous size. A first_point of 0 means no size has been set up yet.
  if (first_point > 0) clear_size_dependent_boards();
  star_point_line = boardsize == 9 ? 3 : 4;
  // Row r, column c is r * stride + c, counted from 1. For 19: first_point 21, stride 20,
  // last_point 399, board_span 379, bisect 10.
  first_point = boardsize + 2;
  stride = boardsize + 1;
  last_point = stride * stride - 1;
  board_span = last_point - first_point + 1;
  board_span4 = 4 * board_span;
  bisect = stride / 2;
  debug_printf("reinit with new boardsize: bisect = %d\n", bisect);
  game_ko_point = -1;
  influence_tracking = 0;
  make_corner_tables();
  init_board_frame();
  setup_offset_tables();
  layout_fans();
  make_symmetry_table();
  clear_comments();
  make_point_tables();
  make_twist_tables();
  initplay();
  debug_printf("JOSEKI:----------------------------------\n");
  // On 9x9 no joseki is loaded; the other sizes load it again on each call.
  if (boardsize != 9) {
    debug_printf("About to call load_patterns() to load joseki\n");
    load_patterns();
    debug_printf("About to call compile_quick_access_structure()\n");
    compile_quick_access_structure();
    reset_breeder_thresholds();
  }
  debug_printf("-----------------------------------------\n");
  debug_printf("About to call clearboards()\n");
  // Repeated after the loading, so the game starts from fresh boards; start_new_game_by_key runs
  // the same four steps.
  clearboards();
  initplay();
  place_handicap();
  first_move = handicap + 1;
}

void make_auto_game_comment(char* text, int32_t size) {
  if (!text || size <= 0) return;
  char module[79] = "";
  char exe_path[1024];
  // readlink adds no terminator and gives -1 on failure; the path then becomes empty and
  // describe_file reports "not found".
  const ssize_t n = readlink("/proc/self/exe", exe_path, sizeof exe_path - 1);
  exe_path[n > 0 ? n : 0] = 0;
  std::memcpy(module, exe_path, std::min(std::strlen(exe_path), sizeof module - 1));  // at most 78
  char exe_info[96], pattern_info[96], pattern_name[260];
  describe_file(exe_path, exe_info, sizeof exe_info);
  get_pattern_file_name(pattern_name);
  describe_file(pattern_name, pattern_info, sizeof pattern_info);
  std::snprintf(text, static_cast<size_t>(size),
                "Auto_game_comment\n"
                "module[%s]\n"
                "USE_COMPETITION_TIME_CONTROL=%d\n"
                "allow_tsume_saf_mods=%d\n"
                "exe: %s\n"
                "no_tenuki__quotient=%d\n"
                "show stones=%d\n"
                "%s: %s\n"
                "End_auto_game_comment\n",
                module, USE_COMPETITION_TIME_CONTROL, allow_tsume_saf_mods, exe_info, no_tenuki__quotient,
                show_stones, pattern_name, pattern_info);
}

void point_names_copy() { make_point_tables(); }

// Only sends the text "_cls" to the debug listener; without a listener nothing happens.
void clear_screen() { debug_printf("_cls"); }

// The engine has no sound of its own; a host may beep when it sees a move.
void beep() {}
