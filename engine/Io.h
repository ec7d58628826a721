// Keystroke command interpreter of the console program, its key injectors
// and its option menus. The host reaches it only through the new-game key;
// the initial values of the options and switches are the engine's working
// configuration.
#pragma once
#include <cstdint>

// ---- Keys ----------------------------------------------------------------------
enum : int32_t {
  KEY_CTRL_A = 1,
  KEY_CTRL_C = 3,
  KEY_CTRL_F = 6,
  KEY_BACKSPACE = 8,
  KEY_ENTER = 13,
  KEY_ESC = 27,
  KEY_ALT_Q = 1016,
  KEY_ALT_E = 1018,
  KEY_ALT_R = 1019,
  KEY_ALT_Y = 1021,
  KEY_ALT_A = 1030,
  KEY_ALT_S = 1031,
  KEY_ALT_D = 1032,
  KEY_ALT_X = 1045,
  KEY_ALT_B = 1048,
  KEY_F1 = 1059,
  KEY_F2,
  KEY_F3,
  KEY_F4,
  KEY_F5,
  KEY_F6,
  KEY_F7,
  KEY_F8,
  KEY_F9,
  KEY_F10,  // 1068
  KEY_HOME = 1071,
  KEY_UP = 1072,
  KEY_PGUP = 1073,
  KEY_LEFT = 1075,
  KEY_RIGHT = 1077,
  KEY_END_KEY = 1079,
  KEY_DOWN = 1080,
  KEY_PGDN = 1081,
};
constexpr int32_t NEW_GAME_KEY = 'Z';

// One console command from the key queue. Returns 1 after the board-size
// key '~', else 0.
int32_t io_command();
// Queue the keys (ended by -1) and run one command.
int32_t inject_key(int32_t k);
int32_t inject_keys2(int32_t k1, int32_t k2);
int32_t inject_keys3(int32_t k1, int32_t k2, int32_t k3);
int32_t inject_keys4(int32_t k1, int32_t k2, int32_t k3, int32_t k4);
int32_t inject_keys5(int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5);
int32_t inject_keys6(int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5, int32_t k6);
int32_t inject_keys7(int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5, int32_t k6, int32_t k7);
int32_t inject_keys8(int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5, int32_t k6, int32_t k7,
                     int32_t k8);
int32_t inject_keys9(int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5, int32_t k6, int32_t k7,
                     int32_t k8, int32_t k9);
// Copies a -1-ended list, cut after 9 keys, and runs one command.
int32_t inject_key_list(const int32_t* keys);
int32_t run_io_command();
// Starts a new game whatever mode the interpreter was left in: line input
// and label modes are left first, so the new-game key cannot be swallowed.
void start_new_game_by_key();

// Options menu: one option per key until Esc (or a silent console); 27.
int32_t options_menu();
void switch_menu();
void evaluation_options_menu();

// Console text menu: a label and the key list it feeds to io_command.
struct text_menu_item {
  char text[20];
  int32_t keys[5];  // ended by -1
};
constexpr int32_t TEXT_MENU_SIZE = 49;
extern text_menu_item text_menu[TEXT_MENU_SIZE];
void setup_text_menu();

// ---- Console state -------------------------------------------------------------
extern int32_t human_colour;          // console human's side, 2
extern int32_t& two_humans;           // Enter and P switch human_colour instead of a reply
extern int32_t autoplay_continue;     // F5 keeps the computer playing both sides
extern int32_t line_input_mode;       // K: keys go to console_line_input first
extern int32_t label_mode;            // pattern browser: keys go to label_mode_command first
extern int32_t evaluate_after_step;   // take back and step forward also evaluate
extern int32_t bias_after_cursor_move;  // cursor moves and space run dobias
extern int32_t human_time;            // console human's thinking time, ms
extern int32_t go_out_open;           // diagnostic file "go.out" switched on
extern int32_t close_go_out;          // close "go.out" after this command
extern int32_t alt_q_switch;          // toggled by Alt-Q; nothing reads it
extern int32_t esc_g_n_switch;        // set by Esc G N; nothing reads it
extern int32_t serial_link_switch;    // Esc C: the serial link's switch
extern int32_t serial_master, serial_slave, serial_test;  // Esc G M/S/T modes of the serial link
extern int32_t candidate_trace;       // T: the candidate trace while preparing
extern int32_t breeder_trace;         // F2: the breeder trace
extern int32_t thrash_trace;          // Esc 1/2: the thrash trace
extern int32_t breeder_statistics;    // option T != -1
extern int32_t console_file_switch;   // Esc R: console-file switch for the call
extern int32_t last_trial_point;      // A: the cursor point kept for trials

// ---- Evaluation options (F7); all 1 except use_manualtmbd --------------------
extern int32_t use_extended_fan_for_eyes;
extern int32_t use_extended_fan_for_area;
// use_loose_ladders (Ladder.h) and use_full_fan (Fan.h) keep their homes.
extern int32_t use_safchains;
extern int32_t use_fulleyes;
extern int32_t use_fighting;
extern int32_t use_tweaks;
extern int32_t use_manualtmbd;
extern int32_t use_area_templates;
extern int32_t allow_automove;
extern int32_t use_biasboard;

// ---- Switches (F10) --------------------------------------------------------------
extern int32_t fight_info, eye_patch_info, unsafeconnects_info, getting_eye_info;
extern int32_t getting_chain_info, fan_info, type_a_adjust_info, trymoveboard_info;
extern int32_t use_old_eye_routine, pattern_info, gettoflag, oldfile, use_old_try_system;
extern int32_t diag_info, use_system_A, use_time_control, use_system_C;
extern int32_t use_printable_characters, show_statusline_throughout, print_to_file;
extern int32_t saftrace, makesafflag, colour_card, show_area, allow_prestat;
extern int32_t eye_patches_info, silence, use_thick_adjust, disp_comments, disp_choice;
extern int32_t use_force_map, ladder_test_mode, use_ladder_storeage, ll_for_cons;
extern int32_t low_inf_eye_boost, show_best_so_far, show_tries, extra_diag_info;
extern int32_t DTW_diagnostics, bad_shape_info, playing_rival_program_us_black;
// ladder_info, use_fanadjust, restricted_ll, chinese_rules and
// save_after_each_move keep their homes in their units.

// ---- Options (O) ------------------------------------------------------------------
// game_time_limit, move_overhead, max_num_our_moves, maxmovestotry (Genfuncs),
// maxlooseladdepth, maxbush (Loselad), llinfo and handicap (boards) keep
// their homes.
extern int32_t file_format_version, eyefix, diagdirection, oneplythreshold, twoplythreshold;
extern int32_t pattern_number, baudrate, rand_factor, highest_compareplay_move, max_dtps_mult;
extern int32_t movenumber_on_load, diagnose_shape_number, upper_shape_threshold;
extern int32_t lower_shape_threshold, tsume_hurry_up_factor, move_limit_for_autoplayer;
extern int32_t diagnostic_prob_threshold, single_pattern_to_detect;
extern int32_t diagnosing_stat_generation_patnum, x_pix_adjust, y_pix_adjust;
extern int32_t near_enough_to_affect_2ply, max_tsume_search_depth_in_game_play;
extern int32_t max_extra_search_effort;

// Values shown by the settings printout.
extern int32_t speed_up_multiplier;       // 1
extern int32_t allow_flip_chinese_rules;  // 0: Japanese rules

extern int32_t location_code;       // numeric code stored before risky steps
extern int32_t current_move_value;  // value of the position from * and M
