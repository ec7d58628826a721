#include "engine/sinks.h"

#include "engine/Io.h"
#include "engine/Play.h"
#include "engine/Rs232.h"
#include "engine/boards.h"

#include <cstdarg>
#include <cstdio>

engine_alert_listener alert_listener = nullptr;
engine_debug_listener debug_listener = nullptr;

char console_line[CONSOLE_LINE_SIZE];
int32_t console_line_length = 0;

void debug_printf(const char* format, ...) {
  if (!debug_listener) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  debug_listener(text);
}

void alert(const char* text) {
  if (alert_listener) alert_listener(text);
}

uint32_t clock_ms() { return 0; }
int32_t minute_clock(int32_t) { return 0; }
int32_t show_progress(int32_t) { return 0; }
int32_t console_getch() { return 0; }
void console_gets(char*) {}
void set_text_colour(int32_t) {}
void restore_text_colour() {}
void draw_point(int32_t) {}
void refresh_display() {}
void display_label(const char*, ...) {}
void mas_display_hook() {}
void board_display_pause() {}

void engine_assert(int32_t condition, const char* file, int32_t line) {
  if (condition) return;
  char text[100];
  std::snprintf(text, sizeof text, "assertion failure: File %s line %d", file ? file : "?",
                static_cast<int>(line));
  alert(text);
}

int32_t console_line_input(int32_t key) {
  if (key >= 256) return 0;
  if (key == 13) {
    console_line[console_line_length] = 0;
    debug_printf("%s\n", console_line);
    console_line_length = 0;
    return 1;
  }
  if (console_line_length < CONSOLE_LINE_SIZE - 1) {
    console_line[console_line_length++] = static_cast<char>(key);
    debug_printf("%c", key);
  }
  return 1;
}

int compare_descending(const void* a, const void* b) {
  int32_t x = *static_cast<const int32_t*>(a);
  int32_t y = *static_cast<const int32_t*>(b);
  if (x > y) return -1;
  if (x == y) return 0;
  return 1;
}

// ---- Keystroke interpreter state, options and switches ----------------------

int32_t human_colour = 2;                // console human's side
int32_t& two_humans = two_player_mode;   // the game unit reads it as two_player_mode
int32_t autoplay_continue = 0;           // F5 plays on for both sides
int32_t line_input_mode = 0;             // K: line input first
int32_t label_mode = 0;                  // pattern browser's label keys first
int32_t evaluate_after_step = 0;         // Esc E / Esc X
int32_t bias_after_cursor_move = 0;      // Esc Y
int32_t human_time = 0;                  // ms the console human used
int32_t go_out_open = 0;                 // Alt-R / Alt-S: "go.out" on
int32_t close_go_out = 0;                // Alt-S: close "go.out" after the command
int32_t alt_q_switch = 0;                // Alt-Q; nothing reads it
int32_t esc_g_n_switch = 0;              // Esc G N; nothing reads it
int32_t serial_link_switch = 0;          // Esc C
int32_t serial_master = 0;               // Esc G M
int32_t serial_slave = 0;                // Esc G S
int32_t serial_test = 0;                 // Esc G T
int32_t candidate_trace = 0;             // T: trace while preparing candidates
int32_t breeder_trace = 0;               // F2: trace of the breeder hits
int32_t thrash_trace = 0;                // Esc 1/2: trace of the thrash values
int32_t breeder_statistics = 0;          // option T != -1
int32_t console_file_switch = 0;         // Esc R: console-file switch for the call
int32_t last_trial_point = 0;            // A: cursor point kept for trials

// Evaluation options (F7).
int32_t use_extended_fan_for_eyes = 1;   // nothing else reads it
int32_t use_extended_fan_for_area = 1;   // push damage widens the fans of the area boards
int32_t use_safchains = 1;               // safety chains in the evaluation
int32_t use_fulleyes = 1;                // nothing else reads it
int32_t use_fighting = 1;                // fight evaluation
int32_t use_tweaks = 1;                  // evaluation tweaks
int32_t use_manualtmbd = 0;              // the manual try-move board MTMBD
int32_t use_area_templates = 1;          // area templates
int32_t allow_automove = 1;              // nothing else reads it
int32_t use_biasboard = 1;               // the bias board in move choice

// Switches (F10).
int32_t fight_info = 0;                  // fight trace
int32_t eye_patch_info = 0;              // eye patch trace
int32_t unsafeconnects_info = 0;         // nothing else reads it
int32_t getting_eye_info = 0;            // eye trace
int32_t getting_chain_info = 0;          // nothing else reads it
int32_t fan_info = 0;                    // nothing else reads it
int32_t type_a_adjust_info = 0;          // nothing else reads it
int32_t trymoveboard_info = 0;           // candidate board trace
int32_t use_old_eye_routine = 0;         // nothing else reads it
int32_t pattern_info = 0;                // nothing else reads it
int32_t gettoflag = 0;                   // nothing else reads it
int32_t oldfile = 0;                     // nothing else reads it
int32_t use_old_try_system = 0;          // nothing else reads it
int32_t diag_info = 0;                   // nothing else reads it
int32_t use_system_A = 0;                // nothing else reads it
int32_t use_time_control = 0;            // time rules of the console game
int32_t use_system_C = 0;                // nothing else reads it
int32_t use_printable_characters = 0;    // the console's stone characters
int32_t show_statusline_throughout = 0;  // status line during the search
int32_t print_to_file = 0;               // nothing else reads it
int32_t saftrace = 0;                    // safety trace
int32_t makesafflag = 0;                 // safety board trace
int32_t colour_card = 1;                 // coloured console glyphs
int32_t show_area = 0;                   // area display
int32_t allow_prestat = 1;               // prestat records in move choice
int32_t eye_patches_info = 0;            // nothing else reads it
int32_t silence = 0;                     // no console beeps
int32_t use_thick_adjust = 1;            // thickness adjustment
int32_t disp_comments = 1;               // the comment indicator shows comments
int32_t disp_choice = 0;                 // nothing else reads it
int32_t use_force_map = 1;               // nothing else reads it
int32_t ladder_test_mode = 0;            // nothing else reads it
int32_t use_ladder_storeage = 1;         // ladder results kept
int32_t ll_for_cons = 0;                 // loose ladders for connections
int32_t low_inf_eye_boost = 0;           // eye boost at low influence
int32_t show_best_so_far = 1;            // best candidate display
int32_t show_tries = 1;                  // candidate display
int32_t extra_diag_info = 0;             // nothing else reads it
int32_t DTW_diagnostics = 0;             // DTW trace
int32_t bad_shape_info = 1;              // bad-shape trace
int32_t playing_rival_program_us_black = 0;  // side in a game against a rival program

// Options (O).
int32_t file_format_version = 3;         // console game files
int32_t eyefix = 0;
int32_t diagdirection = 4;               // 4..7
int32_t oneplythreshold = 9;
int32_t twoplythreshold = 6;
int32_t pattern_number = 0;
int32_t baudrate = 224;                  // 224 = 9600, 192 = 4800, 160 = 2400, 128 = 1200
int32_t rand_factor = 0;                 // percent of random play
int32_t highest_compareplay_move = 1000;
int32_t max_dtps_mult = 170;             // hundredths
int32_t movenumber_on_load = 1;
int32_t diagnose_shape_number = -1;
int32_t upper_shape_threshold = 140;
int32_t lower_shape_threshold = 100;
int32_t tsume_hurry_up_factor = 400;
int32_t move_limit_for_autoplayer = 999;
int32_t diagnostic_prob_threshold = 50;
int32_t single_pattern_to_detect = -1;
int32_t diagnosing_stat_generation_patnum = 0;
int32_t x_pix_adjust = 0;
int32_t y_pix_adjust = 0;
int32_t near_enough_to_affect_2ply = 5;
int32_t max_tsume_search_depth_in_game_play = 18;
int32_t max_extra_search_effort = 4500;

int32_t speed_up_multiplier = 1;         // shown by the settings printout
int32_t allow_flip_chinese_rules = 0;    // 0: Japanese rules

// ---- Interpreter ---------------------------------------------------------------
void start_new_game_by_key() {
  clearboards();
  initplay();
  place_handicap();
  first_move = handicap + 1;
}
