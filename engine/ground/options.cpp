// The options and switches of the engine with their initial values: what the
// console's menus set and every floor reads.
#include "options.h"

// ---- Console state ----------------------------------------------------------------

int32_t human_colour = 2;                // console human's side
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
int32_t thrash_trace = 0;                // Esc 1/2: trace of the thrash values
int32_t console_file_switch = 0;         // Esc R: console-file switch for the call
int32_t last_trial_point = -1;           // A: cursor point kept for trials; -1 none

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

int32_t speed_up_multiplier = 100;       // percent of Play Level for the speed factor; shown by the settings printout
int32_t allow_flip_chinese_rules = 0;    // 0: Japanese rules
int32_t location_code = 0;        // numeric code stored before risky steps
int32_t current_move_value = 0;   // value of the position from * and M
uint8_t stat_diagnosis_switch = 0;

// ---- Strength and time -------------------------------------------------------------
int32_t play_level = 100;
int32_t maxmovestotry = 1000;

int32_t game_time_limit = 3600;
int32_t move_overhead = 5;
int32_t max_num_our_moves = 126;

void set_maxmovestotry() {
  int32_t l = play_level;
  if (l == 110) maxmovestotry = 100;
  else if (l == 100) maxmovestotry = 1000;
  else if (l >= 95 && l <= 99) maxmovestotry = 32;
  else if (l >= 70 && l <= 94) maxmovestotry = 30;
  else if (l >= 50 && l <= 69) maxmovestotry = 25;
  else if (l >= 30 && l <= 49) maxmovestotry = 20;
  else if (l >= 20 && l <= 29) maxmovestotry = 15;
  else if (l >= 10 && l <= 19) maxmovestotry = 10;
  else if (l >= 5 && l <= 9) maxmovestotry = 5;
  else if (l < 5) maxmovestotry = 1;
  // Any other level (101..109, above 110) matches no row and keeps the budget.
}

// ---- Values of "who.dat" (read by M_go.cpp) -----------------------------------------
int32_t beep_flag = 0;
int32_t random_opening = 0;
char who_name[52];
char who_grade[52];
char who_pc[52];
