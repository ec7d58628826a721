// Keystroke command interpreter of the console program, its key injectors
// and its option menus. The host reaches it only through the new-game key;
// the initial values of the options and switches are the engine's working
// configuration.
#pragma once
#include <cstdint>

#include "options.h"  // the options and switches its menus set
#include "sinks.h"    // the key codes

// ---- Keys ----------------------------------------------------------------------
// The key codes are the console's (sinks.h).
constexpr int32_t NEW_GAME_KEY = 'Z';
// Pointer code of key 'I' in a serial game: the point is the link's last
// received move, column serial_link_x and row serial_link_y from the top.
constexpr int32_t SERIAL_LINK_POINTER = 999;
// Enter and P switch human_colour instead of a reply; the game record's
// two_player_mode under the console's name.
extern int32_t& two_humans;
extern int32_t serial_link_x;
extern int32_t serial_link_y;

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
constexpr int32_t TEXT_MENU_SIZE = 50;
extern text_menu_item text_menu[TEXT_MENU_SIZE];
// Fills text_menu with its items and their keys.
void setup_text_menu();

// ---- Console tools (engine/console/), reached only by the keys ------------------
// They stand above this floor and drive the interpreter in turn, so it calls
// them through these hooks; each tool's unit sets its own as the program
// starts (the console floor is linked whole). A null hook does nothing.
extern void (*save_game_hook)();          // '8': save_game (Files.cpp)
extern void (*load_game_hook)();          // '7': load_game (Files.cpp)
extern void (*move_dictionary_hook)();    // Esc J: move_dictionary (Dictionary.cpp)
extern void (*gmp_test_mode_hook)();      // Esc G T: gmp_test_mode (Gmp.cpp)
extern void (*compareplay_hook)();        // F9: compareplay (Harness.cpp)
extern void (*delete_replay_log_hook)();  // Esc F: delete_replay_log (Harness.cpp)
// Alt-E, Alt-X, Alt-Y, Alt-D: the whole record turned or mirrored (Harness.cpp).
extern void (*rotate_record_clockwise_hook)();
extern void (*rotate_record_anticlockwise_hook)();
extern void (*mirror_record_left_right_hook)();
extern void (*mirror_record_top_bottom_hook)();
