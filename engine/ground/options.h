// The options and switches of the engine: what the console's menus set and
// every floor reads. Ground floor: the values and their initial settings are
// defined in options.cpp; the menus that set them are Io.cpp's.
#pragma once
#include <cstdint>

// ---- Console state -------------------------------------------------------------
extern int32_t human_colour;          // console human's side, 2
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
extern int32_t serial_master;         // Esc G M: serial link master mode
extern int32_t serial_slave;          // Esc G S: serial link slave mode
extern int32_t serial_test;           // Esc G T: serial link test mode
extern int32_t candidate_trace;       // T: the candidate trace while preparing
extern int32_t breeder_trace;         // F2: the breeder trace
extern int32_t thrash_trace;          // Esc 1/2: the thrash trace
extern uint8_t stat_diagnosis_switch;  // option T != -1
extern int32_t console_file_switch;   // Esc R: console-file switch for the call
extern int32_t last_trial_point;      // A: the cursor point kept for trials

// ---- Evaluation options (F7); all 1 except use_manualtmbd --------------------
extern int32_t use_extended_fan_for_eyes;        // nothing else reads it; initial 1
extern int32_t use_extended_fan_for_area;        // push damage widens the fans of the area boards; initial 1
// use_loose_ladders (Ladder.h) and use_full_fan (Fan.h) keep their homes.
extern int32_t use_safchains;                    // safety chains in the evaluation; initial 1
extern int32_t use_fulleyes;                     // nothing else reads it; initial 1
extern int32_t use_fighting;                     // fight evaluation; initial 1
extern int32_t use_tweaks;                       // evaluation tweaks; initial 1
extern int32_t use_manualtmbd;                   // the manual try-move board MTMBD; initial 0
extern int32_t use_area_templates;               // area templates; initial 1
extern int32_t allow_automove;                   // nothing else reads it; initial 1
extern int32_t use_biasboard;                    // the bias board in move choice; initial 1

// ---- Switches (F10) --------------------------------------------------------------
extern int32_t fight_info;                       // fight trace; initial 0
extern int32_t eye_patch_info;                   // eye patch trace; initial 0
extern int32_t unsafeconnects_info;              // nothing else reads it; initial 0
extern int32_t getting_eye_info;                 // eye trace; initial 0
extern int32_t getting_chain_info;               // nothing else reads it; initial 0
extern int32_t fan_info;                         // nothing else reads it; initial 0
extern int32_t type_a_adjust_info;               // nothing else reads it; initial 0
extern int32_t trymoveboard_info;                // candidate board trace; initial 0
extern int32_t use_old_eye_routine;              // nothing else reads it; initial 0
extern int32_t pattern_info;                     // nothing else reads it; initial 0
extern int32_t gettoflag;                        // nothing else reads it; initial 0
extern int32_t oldfile;                          // nothing else reads it; initial 0
extern int32_t use_old_try_system;               // nothing else reads it; initial 0
extern int32_t diag_info;                        // nothing else reads it; initial 0
extern int32_t use_system_A;                     // nothing else reads it; initial 0
extern int32_t use_time_control;                 // time rules of the console game; initial 0
extern int32_t use_system_C;                     // nothing else reads it; initial 0
extern int32_t use_printable_characters;         // the console's stone characters; initial 0
extern int32_t show_statusline_throughout;       // status line during the search; initial 0
extern int32_t print_to_file;                    // nothing else reads it; initial 0
extern int32_t makesafflag;                      // safety board trace; initial 0
extern int32_t colour_card;                      // coloured console glyphs; initial 1
extern int32_t show_area;                        // area display; initial 0
extern int32_t allow_prestat;                    // prestat records in move choice; initial 1
extern int32_t eye_patches_info;                 // nothing else reads it; initial 0
extern int32_t silence;                          // no console beeps; initial 0
extern int32_t use_thick_adjust;                 // thickness adjustment; initial 1
extern int32_t disp_comments;                    // the comment indicator shows comments; initial 1
extern int32_t disp_choice;                      // nothing else reads it; initial 0
extern int32_t use_force_map;                    // nothing else reads it; initial 1
extern int32_t ladder_test_mode;                 // nothing else reads it; initial 0
extern int32_t use_ladder_storeage;              // ladder results kept; initial 1
extern int32_t ll_for_cons;                      // loose ladders for connections; initial 0
extern int32_t show_best_so_far;                 // best candidate display; initial 1
extern int32_t show_tries;                       // candidate display; initial 1
extern int32_t extra_diag_info;                  // nothing else reads it; initial 0
extern int32_t DTW_diagnostics;                  // DTW trace; initial 0
extern int32_t bad_shape_info;                   // bad-shape trace; initial 1
extern int32_t playing_rival_program_us_black;   // side in a game against a rival program; initial 0
// ladder_info, use_fanadjust, restricted_ll, chinese_rules and
// save_after_each_move keep their homes in their units.

// ---- Options (O) ------------------------------------------------------------------
// game_time_limit, move_overhead, max_num_our_moves, maxmovestotry (Genfuncs),
// maxlooseladdepth, maxbush (Loselad), llinfo and handicap (boards) keep
// their homes.
extern int32_t file_format_version;              // console game files; initial 3
extern int32_t eyefix;                           // initial 0
extern int32_t diagdirection;                    // 4..7; initial 4
extern int32_t oneplythreshold;                  // initial 9
extern int32_t twoplythreshold;                  // initial 6
extern int32_t pattern_number;                   // initial 0
extern int32_t baudrate;                         // 224 = 9600, 192 = 4800, 160 = 2400, 128 = 1200; initial 224
extern int32_t rand_factor;                      // percent of random play; initial 0
extern int32_t highest_compareplay_move;         // initial 1000
extern int32_t max_dtps_mult;                    // hundredths; initial 170
extern int32_t movenumber_on_load;               // initial 1
extern int32_t diagnose_shape_number;            // initial -1
extern int32_t upper_shape_threshold;            // initial 140
extern int32_t lower_shape_threshold;            // initial 100
extern int32_t tsume_hurry_up_factor;            // initial 400
extern int32_t move_limit_for_autoplayer;        // initial 999
extern int32_t diagnostic_prob_threshold;        // initial 50
extern int32_t single_pattern_to_detect;         // initial -1
extern int32_t diagnosing_stat_generation_patnum; // initial 0
extern int32_t x_pix_adjust;                     // initial 0
extern int32_t y_pix_adjust;                     // initial 0
extern int32_t near_enough_to_affect_2ply;       // initial 5
extern int32_t max_tsume_search_depth_in_game_play; // initial 18
extern int32_t max_extra_search_effort;          // initial 4500

// Values shown by the settings printout.
extern int32_t speed_up_multiplier;       // percent of Play Level for the speed factor; 100
extern int32_t allow_flip_chinese_rules;  // 0: Japanese rules

extern int32_t location_code;       // numeric code stored before risky steps
extern int32_t current_move_value;  // value of the position from * and M

// ---- Strength and time ---------------------------------------------------------------
extern int32_t play_level;     // strength 0..100 (110 a special budget), default 100
extern int32_t maxmovestotry;  // candidate budget derived from play_level, default 1000
// maxmovestotry from play_level.
void set_maxmovestotry();

// Time options of the console game (seconds; engine_time_used lives with the
// game record).
extern int32_t game_time_limit;    // default 3600
extern int32_t move_overhead;      // default 5
extern int32_t max_num_our_moves;  // default 126

// ---- Values of "who.dat" (read by M_go.cpp) -----------------------------------------
extern int32_t beep_flag;      // set only from "who.dat"
extern int32_t random_opening; // RANDOPEN of "who.dat"
extern char who_name[52];      // NAME of "who.dat"
extern char who_grade[52];     // GRADE of "who.dat"
extern char who_pc[52];        // PC of "who.dat"
