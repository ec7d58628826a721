// Engine start-up and board-size re-initialisation.
#include "M_go.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Breed.h"
#include "boards.h"
#include "choiceboards.h"
#include "engine_command.h"
#include "evalboards.h"
#include "Fan.h"
#include "Genfuncs.h"
#include "Io.h"
#include "Label.h"
#include "Misc.h"
#include "mrtsrch.h"
#include "Play.h"
#include "Prepare.h"
#include "Rs232.h"
#include "Database.h"
#include "sinks.h"
#include "Twoply.h"

// Starts the engine, shapes its boards for a size, and holds small text and file helpers for the
// console. engine_init gets the fan store and keys and then runs engine_startup, which installs
// the hooks, loads shape knowledge and ends in reinit_boardsize. That routine takes boardsize as
// its input, derives stride, first_point and last_point from it and rebuilds the tables before an
// empty game begins. The old values of first_point and last_point are still needed at its start,
// to clear the previous size's points. An empty game_file_name means there is no file whose times
// could be kept.
char game_file_name[260];

namespace {
constexpr size_t kFanBufferBytes = 50740;

// "<size> bytes <hour>(or <hour+1>):<minute> <day>/<month>/<year>" of a file.
void describe_file(const char* path, char* out, size_t size) {
  struct stat st;
  // A null or empty path and a failed stat all give the same text, so out is filled in every case.
  if (!path || !*path || stat(path, &st) != 0) {
    std::snprintf(out, size, "not found");
    return;
  }
  // The hour is UTC and the second figure is plain hour + 1 without a wrap, so 23 prints as "23(or
  // 24)".
  std::tm when{};
  const std::time_t t = st.st_mtime;
  gmtime_r(&t, &when);
  std::snprintf(out, size, "%d bytes %d(or %d):%02d %d/%d/%d", static_cast<int>(st.st_size), when.tm_hour,
                when.tm_hour + 1, when.tm_min, when.tm_mday, when.tm_mon + 1, when.tm_year + 1900);
}
}  // namespace

int32_t engine_init() {
  // A buffer that already exists is kept, so a repeated start does not allocate a second one.
  if (!fan_buffer) fan_buffer = static_cast<uint8_t*>(fan_buffer_calloc(kFanBufferBytes, 1));
  if (!fan_buffer) alert("malloc failed! x95836");
  // The result is held until the end, so the rest of the start-up runs even when the keys fail to
  // load.
  const int32_t keys_loaded = load_randfile();
  engine_startup();
  // Seeding follows the start-up, so nothing engine_startup draws comes from this seed.
  engine_srand(clock_ms());
  // The fan layout of the start-up tries once more; without a store the
  // engine cannot evaluate, so the start is reported as failed.
  return keys_loaded && fan_buffer ? 1 : 0;
}

void print_settings() {
  debug_printf("speed_up_multiplier = %d\n", speed_up_multiplier);
  if (rand_factor != 0) debug_printf("rand_factor = %d percent\n", rand_factor);
  debug_printf(allow_flip_chinese_rules ? "Playing CHINESE rules.\n" : "Playing JAPANESE rules.\n");
  debug_printf("Full competition version?..");
  debug_printf(rand_factor == 0 ? "YES\n" : "NO!!!!!!!!!!!!!!!!!\n");
  tt_report();
  debug_printf("\n");
  debug_printf("move overhead - %d\n", move_overhead);
  debug_printf("maximum number of moves each - %d\n", max_num_our_moves);
  debug_printf("RDS mode ENABLED\n");
  debug_printf("time control is ");
  debug_printf(use_time_control ? "ON\n" : "OFF\n");
}

// These are plain assignments, so repeated calls do no harm, but each call replaces any other
// routine a caller has put in these hooks.
void install_engine_hooks() {
  status_line_hook = console_status_line;
  threat_and_defence_hook = try_threat_and_defence;
  search_candidates_hook = make_search_candidates;
  target_safety_hook = eval_target_safety;
  game_comment_hook = make_auto_game_comment;
  base_evaluation_hook = store_base_evaluation;
  prestat_check_hook = check_prestats;
}

void engine_startup() {
  install_engine_hooks();
  init_shape_regions();
  load_shape_block();
  load_breedpats();  // an absent "breed.dat" leaves the store empty
  // set_maxmovestotry runs with the size at 19 and print_settings with it at 0. The geometry comes
  // only from the 19 set just before reinit_boardsize.
  boardsize = 19;
  set_maxmovestotry();
  boardsize = 0;
  print_settings();
  star_point_line = 4;
  boardsize = 19;
  reinit_boardsize();
  // Three blanks are a real entry in the board table. An empty name would make change_board stop
  // and ask the console.
  change_board("   ");
  trace_point(__FILE__, __LINE__);
}

namespace {
// Board lists of the size change, cleared over the old size's points.
uint8_t* const kSizeByteBoards[] = {NSENTE, FETB, BEWEP, FVMBDM, FEB, BABBIM, BSS2, WSS2, BSS, WSS, BCG, AIP,
                                    WCG2, WCG3, OWCG3, WSFW2P, score_black_safety, score_white_safety, LOWAB,
                                    GOTE, CPBD, WABA, BABM, WABM};
// Kept apart from the byte boards because the clear must scale its length by the cell width.
int32_t* const kSizeIntBoards[] = {DTPF};
}  // namespace

void clear_size_dependent_boards() {
  // first_point is 0 until a size has been set. The other tests keep the span positive and inside
  // the arrays.
  if (first_point <= 0 || last_point >= BOARD_CELLS || last_point < first_point) return;
  // Both ends count, hence the + 1: on 19x19 the points 21 to 399 make 379 cells.
  const size_t span = static_cast<size_t>(last_point - first_point + 1);
  for (uint8_t* b : kSizeByteBoards) std::memset(b + first_point, 0, span);
  for (int32_t* b : kSizeIntBoards) std::memset(b + first_point, 0, span * sizeof(int32_t));
}

void reinit_boardsize() {
  install_engine_hooks();  // a host or test may start here without engine_startup
  // Only the three sizes fit the 421-cell boards.
  if (boardsize != 9 && boardsize != 13 && boardsize != 19) boardsize = 19;
  // This must come before the new geometry. Going from 19 to 9, the old range 21 to 399 has to be
  // cleared, while the new one is only 11 to 99.
  if (first_point > 0) clear_size_dependent_boards();
  star_point_line = boardsize == 9 ? 3 : 4;
  // A point is row * stride + column, both from 1. Size 9 gives stride 10, first_point 11,
  // last_point 99 and bisect 5, the middle line.
  first_point = boardsize + 2;
  stride = boardsize + 1;
  last_point = stride * stride - 1;
  board_span = last_point - first_point + 1;
  board_span4 = 4 * board_span;
  bisect = stride / 2;
  make_point_coords();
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
  // The joseki patterns and the breeder thresholds are set up for 13x13 and 19x19 only.
  if (boardsize != 9) {
    debug_printf("About to call load_patterns() to load joseki\n");
    load_patterns();
    debug_printf("About to call compile_quick_access_structure()\n");
    compile_quick_access_structure();
    reset_breeder_thresholds();
  }
  debug_printf("-----------------------------------------\n");
  debug_printf("About to call clearboards()\n");
  clearboards();
  initplay();
  place_handicap();
  // Without handicap the first move is number 1; with 4 stones it is 5.
  first_move = handicap + 1;
}

void make_auto_game_comment(char* text, int32_t size) {
  if (!text || size <= 0) return;
  char module[79] = "";
  char exe_path[1024];
  // readlink adds no end mark, so one byte is held back for it. On failure the path becomes empty
  // and describe_file reports "not found".
  const ssize_t n = readlink("/proc/self/exe", exe_path, sizeof exe_path - 1);
  exe_path[n > 0 ? n : 0] = 0;
  std::memcpy(module, exe_path, std::min(std::strlen(exe_path), sizeof module - 1));  // at most 78
  char exe_info[96], pattern_file_info[96], pattern_name[260];
  describe_file(exe_path, exe_info, sizeof exe_info);
  get_pattern_file_name(pattern_name);
  describe_file(pattern_name, pattern_file_info, sizeof pattern_file_info);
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
                show_stones, pattern_name, pattern_file_info);
}

void point_names_copy() { make_point_tables(); }


void quit_program() { std::exit(0); }

// Works in place, since the output never gets ahead of the input. With c as '_', the text "a b" c
// including its quotes becomes a_b c; a quote left open runs to the end.
void unquote_spaces(char* text, char c) {
  if (!text) return;
  bool quoted = false;
  char* out = text;
  for (const char* in = text; *in; ++in) {
    if (*in == '"') {
      quoted = !quoted;
      continue;
    }
    *out++ = quoted && *in == ' ' ? c : *in;
  }
  *out = 0;
}

void blank_char(char* text, char c) {
  if (!text) return;
  for (; *text; ++text)
    if (*text == c) *text = ' ';
}

namespace {
void cut_line_end(char* line) { line[std::strcspn(line, "\r\n")] = 0; }

// The field must have room for 52 bytes; longer values are cut to 51 characters.
void keep_text(char* field, const char* value) {
  std::snprintf(field, 52, "%s", value);
}
}  // namespace

int32_t read_who_dat() {
  FILE* f = std::fopen("who.dat", "rt");
  if (!f) {
    alert("who.dat not found");
    return 0;
  }
  char line[102];
  while (std::fgets(line, sizeof line, f)) {
    cut_line_end(line);
    // The comment goes first so that the blanks before it become trailing ones: "GRADE:5k // note"
    // leaves "5k".
    if (char* comment = std::strstr(line, "//")) *comment = 0;
    for (size_t n = std::strlen(line); n > 0 && line[n - 1] == ' ';) line[--n] = 0;
    char* colon = std::strchr(line, ':');
    // Stands in when a line has no colon, so a bare "GRADE" stores this word and a bare "BEEP"
    // sets 0.
    const char* value = "ZILCH";
    if (colon) {
      *colon = 0;
      value = colon + 1;
    }
    // Only the character right after the colon counts: "12" gives 1, and a blank or a letter gives
    // 0.
    const int32_t digit = value[0] >= '0' && value[0] <= '9' ? value[0] - '0' : 0;
    if (std::strcmp(line, "NAME") == 0) keep_text(who_name, value);
    else if (std::strcmp(line, "GRADE") == 0) keep_text(who_grade, value);
    else if (std::strcmp(line, "PC") == 0) keep_text(who_pc, value);
    else if (std::strcmp(line, "RANDOPEN") == 0) random_opening = digit;
    else if (std::strcmp(line, "BEEP") == 0) beep_flag = digit;
    else if (std::strcmp(line, "SHOWSTONES") == 0) show_stones = digit;
  }
  std::fclose(f);
  return 1;
}

namespace {
// The file's times as kept by keep_file_times (no creation time here).
struct timespec kept_times[2];
}  // namespace

int32_t keep_file_times(int32_t restore) {
  if (!game_file_name[0]) return 0;
  if (!restore) {
    struct stat st;
    if (stat(game_file_name, &st) != 0) return 0;
    // Access time first, then modification time, the order utimensat expects. A restore needs an
    // earlier call with 0 to have filled them.
    kept_times[0] = st.st_atim;
    kept_times[1] = st.st_mtim;
    return 1;
  }
  return utimensat(AT_FDCWD, game_file_name, kept_times, 0) == 0 ? 1 : 0;
}

void next_auto_game_name(char* text, int32_t size) {
  if (!text || size <= 0) return;
  int32_t largest = 0;
  if (DIR* dir = opendir("games")) {
    while (const dirent* e = readdir(dir)) {
      const char* n = e->d_name;
      const size_t len = std::strlen(n);
      // "au*.go", any case, as the console's file search matches.
      if (len < 5 || std::tolower(n[0]) != 'a' || std::tolower(n[1]) != 'u' || n[len - 3] != '.' ||
          std::tolower(n[len - 2]) != 'g' || std::tolower(n[len - 1]) != 'o')
        continue;
      // Skips the four characters of "AUTO"; atoi stops at the dot, so "AUTO012.GO" gives 12 and
      // the next name is AUTO013.GO. A missing directory leads to AUTO001.GO.
      const int32_t number = len > 4 ? std::atoi(n + 4) : 0;
      if (number > largest && number < 999999) largest = number;
    }
    closedir(dir);
  }
  std::snprintf(text, static_cast<size_t>(size), "games/AUTO%03d.GO", static_cast<int>(largest + 1));
}

int32_t keyboard_poll() { return 0; }
