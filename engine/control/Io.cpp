/*
 * Turns console keys into engine calls, one command at a time. io_command takes a key and offers
 * it in turn to line input, the pattern browser's labels, the play-mode table and the main table,
 * and the first that knows it ends the search. Commands that need more keys, such as Esc and the
 * menus, ask getkey themselves, so the inject functions can run a whole command by filling
 * key_queue and calling io_command. State is shared through engine globals: the cursor, the mode
 * switches and the boards. Most results are shown by redrawing boards or by debug_printf, and the
 * tools reached through hooks do nothing until a hook is set.
 */
#include "sinks.h"

#include "Area2.h"
#include "Armies.h"
#include "Avsaf.h"
#include "boards.h"
#include "engine_command.h"
#include "evalboards.h"
#include "Eyeboards.h"
#include "Fan.h"
#include "Breed.h"
#include "Genfuncs.h"
#include "Grpeyes.h"
#include "Io.h"
#include "Label.h"
#include "Ladder.h"
#include "Localshape.h"
#include "Loselad.h"
#include "M_go.h"
#include "Newpoke.h"
#include "Play.h"
#include "Prepare.h"
#include "Rs232.h"
#include "Sente.h"
#include "choiceboards.h"
#include "mrtsrch.h"
#include "tacl.h"
#include "trial.h"
#include "Valofpos.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// ---- Interpreter ---------------------------------------------------------------
int32_t& two_humans = two_player_mode;
// Board coordinates, counted from 1, that pointer_move takes when the next key is
// SERIAL_LINK_POINTER. They must be set before that key is handled.
int32_t serial_link_x = 0;
int32_t serial_link_y = 0;
// Holds nothing useful until setup_text_menu has filled it.
text_menu_item text_menu[TEXT_MENU_SIZE];
void (*save_game_hook)() = nullptr;
void (*load_game_hook)() = nullptr;
void (*move_dictionary_hook)() = nullptr;
void (*gmp_test_mode_hook)() = nullptr;
void (*compareplay_hook)() = nullptr;
void (*delete_replay_log_hook)() = nullptr;
void (*rotate_record_clockwise_hook)() = nullptr;
void (*rotate_record_anticlockwise_hook)() = nullptr;
void (*mirror_record_left_right_hook)() = nullptr;
void (*mirror_record_top_bottom_hook)() = nullptr;

namespace {
// Null whenever no file is open. console_command opens and closes it, and finish_command closes it
// when close_go_out asks for that.
FILE* go_out = nullptr;  // diagnostic file of Alt-R / Alt-S

// A console tool through its hook (Io.h).
void run_tool(void (*hook)()) {
  // The hooks start as null, so a command whose tool was never connected is accepted and has no
  // effect.
  if (hook) hook();
}

// A console beep, unless silenced.
void console_beep() {
  if (!silence) debug_printf("%c", 7);
}

// The range is tested first so that BD is read only between the first and last point; border cells
// inside that range are then refused by their OFFBOARD value.
bool on_board(int32_t p) { return p >= first_point && p <= last_point && BD[p] != OFFBOARD; }

// Splits a point into its column and row: with a stride of 20, point 84 is x 4, y 4. All three
// variables must change together, because io_command recomputes cursor_point from the coordinates
// and would undo a change made to the point alone.
void set_cursor_point(int32_t p) {
  cursor_point = p;
  cursor_x = p % stride;
  cursor_y = p / stride;
}

// Cursor to the point of the last recorded move when that is a board point.
void cursor_to_last_move() {
  // movenumber is the number of the next move, so the last one stands one entry earlier. Entry 0
  // of game_moves holds the length of the record, not a move, which is why an index below 1 is
  // refused.
  const int32_t last = movenumber - 1;
  if (last < 1 || last >= GAME_RECORD_SIZE) return;
  if (on_board(game_moves[last])) set_cursor_point(game_moves[last]);
}

// The reply of the console game after the human moved (or passed).
void switch_sides_or_reply(int32_t point) {
  // With two humans nobody replies; the turn passes by swapping colours 1 and 2 through 3 -
  // colour.
  if (two_humans) {
    human_colour = 3 - human_colour;
    return;
  }
  // The distance board is made around the human's point before the search starts; after a pass the
  // point is 0. The clock restarts only after the reply, so the engine's thinking is not charged
  // to the human.
  make_distance_board(point);
  play_game_move(computer_colour, bestmove(computer_colour));
  move_clock_start = clock_ms();
}

// Adds the time since move_clock_start. Callers that test a move do so first, so a refused move
// adds nothing and the human's clock simply runs on.
void add_human_time() { human_time += static_cast<int32_t>(clock_ms() - move_clock_start); }

// Shared ending of take-back and step forward. Both counting modes are switched off because the
// position has changed, and the evaluation runs only when Esc E has asked for it.
void after_step() {
  remove_dead_stones_mode = 0;
  chinese_rules = 0;
  cursor_to_last_move();
  if (evaluate_after_step) {
    val_of_pos(0);
    double_threat();
  }
  comment_indicator();
}

// Plays the human's move at a point that comes from typed coordinates or from a pointer code.
// Anything that does not lead to an empty board point ends in a beep, and an illegal move in a
// message, with the game unchanged.
void pointer_move() {
  int32_t p = 0;
  // An empty queue means that no pointer code came with the command, so the coordinates are asked
  // for. A result of 0 gives up without a beep.
  if (key_queue[0] == KEY_END) {
    p = read_coords();
    if (p == 0) return;
  } else {
    // The console pointer (column c, row r); the inert console has none.
    const int32_t code = getkey();
    const int32_t c = 0, r = 0;
    int32_t x = 0, y = 0;
    if (code == SERIAL_LINK_POINTER) {
      x = serial_link_x;
      y = serial_link_y;
    } else if (code == 777) {
      x = c;
      y = r;
    } else if ((c - 5) % 2 == 0) {
      // Points are two characters apart starting at column 5, and rows start after an offset of 2:
      // column 11, row 6 gives x 4, y 4.
      x = (c - 5) / 2 + 1;
      y = r - 2;
    }
    // Both coordinates are checked before they are joined, because an x past the edge would
    // otherwise name a cell of the border or of the next row. The -1 is refused by on_board just
    // below.
    p = x >= 1 && x <= boardsize && y >= 1 && y <= boardsize ? y * stride + x : -1;
  }
  if (!on_board(p) || BD[p] != EMPTY) {
    console_beep();
    return;
  }
  const int32_t code = legal_move(human_colour, p);
  if (code != MOVE_LEGAL) {
    show_illegal_move(code);
    return;
  }
  // Must come before the move, since the call below also plays the reply and its time would be
  // counted as the human's.
  add_human_time();
  human_move_and_reply(p);
}

// Play-mode keys; false when the key is not one of them.
bool play_mode_command(int32_t k) {
  // A key answered with true stops here, even when its move was refused; false lets io_command try
  // the same key in the main table.
  switch (k) {
    case KEY_ENTER: {
      const int32_t p = cursor_point;
      const int32_t code = legal_move(human_colour, p);
      if (code != MOVE_LEGAL) {
        show_illegal_move(code);
        return true;
      }
      add_human_time();
      play_game_move(human_colour, p);
      game_saved = 0;
      switch_sides_or_reply(p);
      return true;
    }
    case ',':
      // Both measures of the engine's used time are shifted together, 30 in one and 30000 in the
      // other, so that they stay in step.
      engine_time_used -= 30;
      bestmove_ticks -= 30000;
      return true;
    case '.':
      engine_time_used += 30;
      bestmove_ticks += 30000;
      return true;
    case '-':
      game_takeback();
      after_step();
      return true;
    case '=':
      step_forward();
      after_step();
      return true;
    case 'B':
    case 'W':
      // Plays for the named colour whoever's turn it is. Neither human_colour nor the engine
      // answers, so a sequence can be entered by hand.
      if (on_board(cursor_point) && BD[cursor_point] == EMPTY) {
        play_game_move(k == 'B' ? BLACK : WHITE, cursor_point);
        game_saved = 0;
      }
      return true;
    case 'E':
      // Answered here so that the key does not fall through to the main table, where it would
      // erase the stone under the cursor.
      return true;  // no erasing in play mode
    case 'I':
      pointer_move();
      return true;
    case 'P':
      // A pass is recorded as point 0 and is answered like any other move.
      play_game_move(human_colour, 0);
      game_saved = 0;
      switch_sides_or_reply(0);
      return true;
    case 'X':
      io_play_mode = 0;
      return true;
    case KEY_F3:
      goto_move(-1);
      return true;
    case KEY_F5:
      // Stops at a pass or a full record; the keyboard poll never interrupts.
      for (;;) {
        const int32_t p = bestmove(computer_colour);
        // The move is played before the tests, so a pass also enters the record and then ends the
        // loop. Without autoplay_continue one move is made. On leaving, the colour is not swapped,
        // so computer_colour stays with the side that has just moved.
        if (!play_game_move(computer_colour, p) || p == 0 || !autoplay_continue || keyboard_poll()) break;
        computer_colour = 3 - computer_colour;
      }
      game_saved = 0;
      return true;
    case KEY_F9:
      run_tool(compareplay_hook);
      return true;
    default:
      return false;
  }
}

// Puts a stone on the board as set-up, not as a move of the game. edit_mode is on from the
// legality test until the point is redrawn and must be cleared on the way out, so no return may be
// added between the two settings.
void place_setup_stone(int32_t colour) {
  const int32_t p = cursor_point;
  if (!on_board(p)) return;
  edit_mode = 1;
  const int32_t code = legal_move(colour, p);
  if (code == MOVE_LEGAL) {
    edit_place_stone(colour, p);
  } else {
    show_illegal_move(code);
  }
  show_point(p);
  edit_mode = 0;
}

// Only a point that holds a stone is passed on; an empty or off-board cursor leaves everything as
// it was.
void erase_stone() {
  const int32_t p = cursor_point;
  if (!on_board(p) || (BD[p] != BLACK && BD[p] != WHITE)) return;
  edit_remove_stone(p);
}

// The boards are cleared before play is initialised, and the handicap stones come after both. The
// first real move is numbered past them: 1 without handicap, 5 with a handicap of 4.
void new_game() {
  clearboards();
  initplay();
  place_handicap();
  first_move = handicap + 1;
}

void exchange_record_colours() {
  // Entry 0 is the record's length, so the loop starts at 1. Entries that are neither black nor
  // white keep their value.
  for (int32_t i = 1; i <= game_moves[0] && i < GAME_RECORD_SIZE; ++i)
    if (game_colours[i] == BLACK || game_colours[i] == WHITE) game_colours[i] = 3 - game_colours[i];
  // The record alone has changed so far. Going to the same place again, counted from the first
  // real move, brings the boards in line: movenumber 11 with first_move 1 asks for move 10.
  goto_move(movenumber - first_move);
}

// j: the alternative move a "Diff" comment names, shown until a key.
void show_comment_alternative() {
  // Comments are counted from the first real move, while game_moves counts from the start of the
  // record. With first_move 5 and movenumber 8 the comment is number 3 and the move is entry 7.
  const int32_t index = movenumber - first_move;
  const char* comment = index >= 1 && index < GAME_RECORD_SIZE ? comment_ptrs[index] : nullptr;
  // strtok writes into the text it splits, so it works on a copy and the stored comment stays
  // whole. Text beyond 499 characters is cut, which matters little as just the first three words
  // are used.
  char text[500] = {};
  if (comment) std::snprintf(text, sizeof text, "%s", comment);
  const char* words[3] = {};
  int32_t n = 0;
  for (char* w = std::strtok(text, " \r\n"); w && n < 3; w = std::strtok(nullptr, " \r\n")) words[n++] = w;
  const int32_t last = movenumber - 1;
  const int32_t recorded = last >= 1 && last < GAME_RECORD_SIZE ? game_moves[last] : 0;
  // The comment must start with Diff and have a coordinate as its third word; the second word is
  // not looked at. The move shown must also be a real point, as a pass has no stone to shift.
  if (n < 3 || std::strcmp(words[0], "Diff") != 0 || !on_board(recorded)) {
    console_beep();
    return;
  }
  const int32_t alt = parse_coord(words[2]);
  // The alternative may be the recorded point itself, which holds the stone just played. Any other
  // point must be empty, or the display would cover a stone.
  if (!on_board(alt) || (alt != recorded && BD[alt] != EMPTY)) {
    console_beep();
    return;
  }
  // Only the display cells change, and they are put back before returning.
  edit_show_stone_at(recorded, alt);
  show_point(recorded);
  show_point(alt);
  getkey();
  // The same call with its points exchanged takes the shown stone back to where it was played.
  edit_show_stone_at(alt, recorded);
  show_point(alt);
  show_point(recorded);
}

void next_board_size() {
  // Goes from 19 to 9, from 9 to 13 and from 13 to 19; any other size also leads to 19.
  boardsize = boardsize == 19 ? 9 : boardsize == 9 ? 13 : 19;
  reinit_boardsize();
}

// Overrides the engine's opinion by hand and shows what follows from it. On a stone the safety of
// its army is flipped; on another point the area goes from neutral to black, to white and back to
// neutral.
void f4_command() {
  const int32_t p = cursor_point;
  if (!on_board(p)) return;
  if (BD[p] == BLACK || BD[p] == WHITE) {
    // Walks the army through NEXTM until 0. Each stone is judged by its own value: 30 becomes 100,
    // and 80 becomes 0.
    for (int32_t s = ARMYAT[p]; s != 0; s = NEXTM[s]) AVSBD[s] = AVSBD[s] < 51 ? 100 : 0;
    quickfansaf();
    // White is tested first. Starting with both at 0, the first press sets BAB to 100, the second
    // moves the 100 to WAB, and the third clears both.
    makeareaboards();
  } else if (WAB[p] >= 51) {
    BAB[p] = WAB[p] = 0;
  } else if (BAB[p] < 51) {
    BAB[p] = 100;
  } else {
    WAB[p] = 100;
    BAB[p] = 0;
  }
  // Needed on every path, because the final ownership is made from the values just changed.
  make_final_ownership();
}

// BITT holds the black stones, one row word per line of the board.
void bit_test() {
  // The loop below only sets bits, so without clearing the words stones captured since an earlier
  // test would still show.
  for (int32_t& word : BITT) word = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (on_board(p) && BD[p] == BLACK) bitboard_set(BITT, p, 1);
  for (int32_t i = 0; i < BITBOARD_WORDS; ++i) debug_printf("bittest.slice[%d] = %d\n", i, BITT[i]);
}

// Lists the groups that the group under the cursor can connect to, with their strengths. The
// spread must run before the sort, and the results count from 1. GCBD is read unchecked, so the
// caller makes sure that the cursor is on the board.
void group_connections() {
  const int32_t g = GCBD[cursor_point];
  spread_connections(g);
  sort_reached_groups();
  for (int32_t i = 1; i <= reached_count && i < MAX_GROUPS + 2; ++i)
    debug_printf("\n group %d conprob %d ", reached_groups[i], reached_strength[i]);
  debug_printf("\npress any key ");
  getkey();
}

// Each axis is checked separately, so a step over the edge leaves that coordinate alone. At x 1 a
// step left keeps x at 1.
void cursor_step(int32_t dx, int32_t dy) {
  const int32_t x = cursor_x + dx, y = cursor_y + dy;
  if (x >= 1 && x <= boardsize) cursor_x = x;
  if (y >= 1 && y <= boardsize) cursor_y = y;
  cursor_point = cursor_y * stride + cursor_x;
  if (bias_after_cursor_move) dobias();
}

// Makes no range check, so callers must pass coordinates on the board. Unlike cursor_step it does
// not run dobias.
void cursor_to(int32_t x, int32_t y) {
  cursor_x = x;
  cursor_y = y;
  cursor_point = y * stride + x;
}

void help_screen() {
  static const char* const lines[23] = {
      "Enter - play at the cursor      P - pass\n",
      "- take back     = step forward  F3 go to move\n",
      "F5 - computer moves             X - leave play mode\n",
      "B/W - black/white stone         E - erase stone\n",
      "Z - new game                    ~ - board size\n",
      "M - evaluate position           * - evaluate (quiet)\n",
      "C - change board display        O - options\n",
      "F10 - switches                  F7 - evaluation options\n",
      "4/5 - ladder attack/defend      !/| - loose ladder\n",
      "2 - computer's move (not played) 1 - swap colours\n",
      "0 - board becomes the set-up    3 - dead stone mode\n",
      "6 - pattern number              9 - bias board\n",
      "7/8 - load/save game            % - save go file\n",
      "D - fans    ] - fan boards      Q/R - push damage\n",
      "S - search position             T - prepare candidates\n",
      "L - group connections           F - eye patches\n",
      "H - sente                       K - line input\n",
      "A - trial point                 / - manual try move\n",
      "F4 - flip safety or area        F6 - tsume zone mark\n",
      "F8 - tsume zone                  \\ - exchange colours\n",
      "Esc - more commands             j - comment alternative\n",
      "Alt-E/X/Y/D - transform record  Alt-R/S - go.out\n",
      "Ctrl-C, Alt-B - quit\n",
  };
  for (const char* line : lines) debug_printf("%s", line);
  getkey();
}

// Handles the key typed after Esc. Several cases only set a switch that later commands read, and
// an unknown key is dropped.
void esc_command(int32_t k) {
  const int32_t p = cursor_point;
  switch (k) {
    case '#':
    case 'L':
      // The hash key first takes the pattern number found at the cursor, while L keeps the one
      // already set. Play mode ends, and label_mode makes io_command offer later keys to
      // label_mode_command before the main table.
      change_board("   ");
      load_patterns();
      io_play_mode = 0;
      label_mode = 1;
      if (k == '#' && on_board(p)) pattern_number = JNB[p];
      set_up_pattern_board();
      show_pattern_info();
      break;
    case '1':
    case '2': {
      // The trace is on for this one reading only. With the cursor off the board the reading is
      // asked for group 0.
      thrash_trace = 1;
      const int32_t g = on_board(p) ? GCBD[p] : 0;
      const int32_t v = k == '1' ? thrash_score(g) : go2nd_thrash(g);
      thrash_trace = 0;
      debug_printf("Thrashval = (%d)\n", v);
      getkey();
      break;
    }
    case 'A': make_fight_area_marks(); break;
    case 'C': serial_link_switch = !serial_link_switch; break;
    case 'E': evaluate_after_step = 1; break;
    case 'X': evaluate_after_step = 0; break;
    case 'F': run_tool(delete_replay_log_hook); break;
    case 'G': {
      const int32_t m = getkey();
      if (m == 'M') serial_master = 1;
      else if (m == 'S') serial_slave = 1;
      else if (m == 'T') {
        // The line's test mode runs on the keys that follow.
        serial_test = 1;
        run_tool(gmp_test_mode_hook);
      }
      else if (m == 'N') esc_g_n_switch = 1;
      break;
    }
    case 'I': make_empty_point_values(); break;
    case 'J': run_tool(move_dictionary_hook); break;
    case 'M':
      for (int32_t q = first_point; q <= last_point; ++q) {
        // Declared inside the loop, so each trial ends before the next point is tried.
        TrialMove trial;
        if (trial.play(BLACK, q) && libs_at(q) > 0) mdb();
      }
      break;
    case 'N': mark_small_regions(); break;
    case 'P':
      debug_printf("\npat number ");
      read_number();
      break;
    case 'R':
      // The switch is on just for this call, which is the difference from the main table's dollar
      // key, where the same list is cleared without it.
      console_file_switch = 1;
      clear_ishi_command_list();
      console_file_switch = 0;
      break;
    case 'T': double_threat(); break;
    case 'Y': bias_after_cursor_move = 1; break;
    // Removes all the marks that the slash key has set by hand.
    case 'Z': std::memset(MTMBD, 0, sizeof MTMBD); break;
    default: break;  // F1 and the rest do nothing
  }
}

// The cursor keys move the console cursor; nothing else changes. False when the
// key is not one of them.
bool cursor_command(int32_t k) {
  // A cursor key counts as handled even when the edge stops it. The corner keys go to the star
  // points: on a 19 board with star_point_line 4, Page Up gives x 19 - 4 + 1 = 16, y 4.
  switch (k) {
    case KEY_UP: cursor_step(0, -1); return true;
    case KEY_DOWN: cursor_step(0, 1); return true;
    case KEY_LEFT: cursor_step(-1, 0); return true;
    case KEY_RIGHT: cursor_step(1, 0); return true;
    case KEY_HOME: cursor_to(star_point_line, star_point_line); return true;
    case KEY_PGUP: cursor_to(boardsize - star_point_line + 1, star_point_line); return true;
    case KEY_END_KEY: cursor_to(star_point_line, boardsize - star_point_line + 1); return true;
    case KEY_PGDN: cursor_to(boardsize - star_point_line + 1, boardsize - star_point_line + 1); return true;
    default: return false;
  }
}

// The readers run on the army under the cursor, for study at the console. False
// when the key is not one of them.
bool reading_command(int32_t k, int32_t p, int32_t stone, int32_t own) {
  // The second argument of the readers is the side that moves first: 3 - own lets the opponent
  // attack, own lets the army's side defend. With no stone under the cursor the ladder keys are
  // accepted and do nothing.
  switch (k) {
    case '!':
      if (stone != EMPTY) loose_ladder(p, 3 - own);
      return true;
    case '|':
      if (stone != EMPTY) loose_ladder(p, own);
      return true;
    case '4':
    case '5':
      if (stone != EMPTY) {
        // Must be cleared again after the reading, as it is a global that would otherwise stay on
        // for later readings.
        slime_on = 1;
        lookahead(p, k == '4' ? 3 - own : own);
        slime_on = 0;
      }
      return true;
    case 'L':
      if (on_board(p)) group_connections();
      return true;
    case 'S': search_position(p, 2, 4); return true;
    case KEY_F6:
      // Steps the mark through 0, 1, 2 and back to 0.
      if (on_board(p)) TZDB[p] = static_cast<uint8_t>((TZDB[p] + 1) % 3);
      return true;
    case KEY_F8:
      // The zone's boards (TZDB, SWB, SFB, SFB2) stay for display; the
      // game's position comes back at once.
      if (stone != EMPTY && build_tsume_zone(GCBD, p)) {
        refresh_display();
        restore_tsume_zone();
      }
      return true;
    default: return false;
  }
}

// The evaluation stages run on their own, to show their boards. False when the
// key is not one of them.
bool evaluation_command(int32_t k, int32_t p) {
  switch (k) {
    case KEY_CTRL_A: make_force_boards(); return true;
    case ' ':
      if (bias_after_cursor_move) dobias();
      return true;
    case '&': eval_target_safety(); return true;
    case '(': bit_test(); return true;
    case ')': mdb(); return true;
    case '*':
    case 'M':
      location_code = 7700;
      // The position is valued first, and the score and the ownership boards follow from that
      // valuation. M and the star differ just in the argument passed here.
      current_move_value = val_of_pos(k == 'M' ? 1 : 0);
      refresh_display();
      location_code = 7701;
      proper_blackscore();
      location_code = 7703;
      make_ownership_marks();
      make_final_ownership();
      return true;
    case '/':
      // Flips the mark at the cursor. The switch set next stays on until it is turned off in the
      // evaluation options, so one mark is enough to bring the whole board of marks into use.
      if (on_board(p)) MTMBD[p] = !MTMBD[p];
      use_manualtmbd = 1;
      return true;
    case '2': bestmove(computer_colour); return true;
    case '6':
      debug_printf("\npat number ");
      // The number is in force for the valuation and the try-move board, then goes back to 0, so a
      // number set earlier through the options is lost.
      pattern_number = read_number();
      val_of_pos(0);
      maketrymoveboard();
      pattern_number = 0;
      return true;
    case '9': dobias(); return true;
    case 'D': storefanall(); return true;
    case 'F': {
      // The patches of the last eye level in which the group has a share.
      const int32_t g = on_board(p) ? GCBD[p] : 0;
      debug_printf("group %d.. patch num:connection strength:patch value\n", g);
      // Patches count from 1, so the last usable column is PATCH_COLUMNS - 1. The limit keeps the
      // loop inside the matrix when there are more patches than columns.
      const int32_t patches = std::min(num_all_eye_patches, PATCH_COLUMNS - 1);
      if (g >= 1 && g < PATCH_ROWS)
        for (int32_t j = 1; j <= patches; ++j)
          if (group_patch_matrix[g][j] != 0)
            debug_printf("%6d%6d%6d\n", j, group_patch_matrix[g][j], eye_patch_values[j]);
      getkey();
      return true;
    }
    case 'H': calc_current_sente(0); return true;
    case 'Q':
      // Values the position and rebuilds the fans before pushing. The R key below pushes on the
      // boards as they stand, so its result depends on what ran before. In both, push_colour must
      // match the colour passed to push_damage.
      val_of_pos(0);
      storefanall();
      make_fan_boards();
      push_colour = 2;
      push_damage(p, 2, 1);
      return true;
    case 'R':
      push_colour = 1;
      push_damage(p, 1, 1);
      return true;
    case 'T':
      // The distances are made around the cursor before candidates are prepared, and the trace
      // covers the preparation alone.
      make_distance_board(p);
      candidate_trace = 1;
      prepare_for_choosing_move();
      candidate_trace = 0;
      return true;
    case ']':
      storefanall();
      make_fan_boards();
      return true;
    case KEY_ALT_A:
      make_thick_board();
      make_safth_board();
      return true;
    case KEY_F2:
      breeder_trace = 1;
      find_breeder_hits();
      breeder_trace = 0;
      return true;
    case KEY_F4: f4_command(); return true;
    default: return false;
  }
}

// The game: record, set-up stones, new game, colours and transforms. False when
// the key is not one of them.
bool game_command(int32_t k, int32_t p) {
  switch (k) {
    case '$': clear_ishi_command_list(); return true;
    case '%': save_go_file(""); return true;
    case '0':
      // clearboards is not called here, unlike in new_game, so the stones stay as the set-up and
      // the first real move is numbered after the moves the record holds.
      initplay();
      first_move = game_moves[0] + 1;
      return true;
    case '1':
      // The armies are rebuilt at once, because they were built for the colours before the swap.
      swapcolours();
      rebuild_armies();
      return true;
    case '3': remove_dead_stones_mode = !remove_dead_stones_mode; return true;
    case '7': run_tool(load_game_hook); return true;
    case '8': run_tool(save_game_hook); return true;
    case 'A': last_trial_point = p; return true;
    case 'B': place_setup_stone(BLACK); return true;
    case 'W': place_setup_stone(WHITE); return true;
    case 'E': erase_stone(); return true;
    case NEW_GAME_KEY: new_game(); return true;
    case '\\': exchange_record_colours(); return true;
    case 'j': show_comment_alternative(); return true;
    case KEY_ALT_E: run_tool(rotate_record_clockwise_hook); return true;
    case KEY_ALT_X: run_tool(rotate_record_anticlockwise_hook); return true;
    case KEY_ALT_Y: run_tool(mirror_record_left_right_hook); return true;
    case KEY_ALT_D: run_tool(mirror_record_top_bottom_hook); return true;
    default: return false;
  }
}

// The console itself: quitting, menus, help, boards shown and the trace file.
// False when the key is not one of them.
bool console_command(int32_t k) {
  switch (k) {
    case KEY_CTRL_C:
    case KEY_ALT_B: {
      clear_screen();
      debug_printf("Are you sure? (Y/N)");
      const int32_t answer = getkey();
      // Only y or Y quits; any other answer, including the 0 of a silent console, returns to the
      // command loop.
      if (answer == 'y' || answer == 'Y') quit_program();
      return true;
    }
    case KEY_ESC:
      debug_printf("Command:          ");
      esc_command(getkey());
      // The second key is fetched with getkey too, so an injected sequence such as Esc, G, M works
      // like typed keys.
      return true;
    case '?': help_screen(); return true;
    case 'C': change_board(""); return true;
    case 'K': line_input_mode = 1; return true;
    case 'O': options_menu(); return true;
    case KEY_ALT_R:
    case KEY_ALT_S:
      go_out_open = !go_out_open;
      // Opening for writing empties a go.out left by an earlier session or an earlier press. The
      // test for null keeps a file that is already open from being opened twice.
      if (go_out_open && !go_out) go_out = std::fopen("go.out", "wb");
      if (!go_out_open && go_out) {
        std::fclose(go_out);
        go_out = nullptr;
      }
      if (k == KEY_ALT_S) close_go_out = 1;
      return true;
    case KEY_ALT_Q: alt_q_switch = !alt_q_switch; return true;
    case KEY_F7: evaluation_options_menu(); return true;
    case KEY_F10: switch_menu(); return true;
    default: return false;
  }
}

// Main-table keys; returns 1 for '~'.
int32_t main_command(int32_t k) {
  const int32_t p = cursor_point;
  // Off the board the stone counts as EMPTY, so the readers need no board test of their own. own
  // falls back to BLACK there, which keeps 3 - own a valid colour.
  const int32_t stone = on_board(p) ? BD[p] : EMPTY;
  const int32_t own = stone == BLACK || stone == WHITE ? stone : BLACK;
  // The board-size key re-initialises the engine, so the caller must know.
  if (k == '~') {
    next_board_size();
    return 1;
  }
  // Each key belongs to one group; the groups keep the console's commands
  // apart from the engine's, and F1 and the other keys do nothing.
  if (cursor_command(k)) return 0;
  // The tables are asked in order and the first that answers true wins, so a key added to an
  // earlier table hides the same key in a later one.
  if (reading_command(k, p, stone, own)) return 0;
  if (evaluation_command(k, p)) return 0;
  if (game_command(k, p)) return 0;
  console_command(k);
  return 0;
}

// Runs after each command except the change of board size. The status line comes before the close,
// and the request is cleared so that it is obeyed once.
void finish_command() {
  status_line();
  if (close_go_out) {
    close_go_out = 0;
    if (go_out) {
      std::fclose(go_out);
      go_out = nullptr;
    }
    go_out_open = 0;
  }
}
}  // namespace

// Handles exactly one command. Returns 1 only when the board size was changed, and then without
// finish_command; otherwise 0.
int32_t io_command() {
  // The coordinates are the master copy of the cursor. Before a board is set up the stride may be
  // 0, and the point is then left as it is.
  if (stride > 0) cursor_point = cursor_y * stride + cursor_x;
  show_cursor();
  const int32_t k = getkey();
  // Key 0 is a console with nothing to say: it goes to no mode.
  if (k != 0 && line_input_mode && console_line_input(k)) {
    finish_command();
    return 0;
  }
  if (k != 0 && label_mode && label_mode_command(k)) {
    finish_command();
    return 0;
  }
  if (io_play_mode == 1) {
    // The board is saved before the command runs, so that redraw_changes can tell which points
    // differ. It must not move below the command.
    std::memcpy(shown_board, BD, sizeof shown_board);
    const bool done = play_mode_command(k);
    if (k != KEY_F3) redraw_changes();
    if (k == KEY_ENTER || k == '-' || k == '=' || k == 'B' || k == 'P' || k == 'W') cursor_to_last_move();
    // A key that play mode does not know falls through to the main table, so help, menus and
    // evaluation stay within reach during a game.
    if (done) {
      finish_command();
      return 0;
    }
  }
  if (main_command(k)) return 1;
  finish_command();
  return 0;
}

namespace {
// Replaces whatever was queued and runs one command. The first key selects it and the others
// answer its own questions: F10, Q, Esc opens the switch menu, flips silence and leaves the menu.
// One place is kept for KEY_END, so keys beyond KEY_QUEUE_SIZE - 1 are dropped. The result is that
// of io_command, thus 1 after a change of board size.
int32_t inject(std::initializer_list<int32_t> keys) {
  int32_t n = 0;
  for (int32_t k : keys) {
    if (n == KEY_QUEUE_SIZE - 1) break;
    key_queue[n++] = k;
  }
  key_queue[n] = KEY_END;
  return io_command();
}
}  // namespace

int32_t inject_key(int32_t k) { return inject({k}); }
int32_t inject_keys2(int32_t k1, int32_t k2) { return inject({k1, k2}); }
int32_t inject_keys3(int32_t k1, int32_t k2, int32_t k3) { return inject({k1, k2, k3}); }
int32_t inject_keys4(int32_t k1, int32_t k2, int32_t k3, int32_t k4) { return inject({k1, k2, k3, k4}); }
int32_t inject_keys5(int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5) {
  return inject({k1, k2, k3, k4, k5});
}
int32_t inject_keys6(int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5, int32_t k6) {
  return inject({k1, k2, k3, k4, k5, k6});
}
int32_t inject_keys7(int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5, int32_t k6, int32_t k7) {
  return inject({k1, k2, k3, k4, k5, k6, k7});
}
int32_t inject_keys8(int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5, int32_t k6, int32_t k7,
                     int32_t k8) {
  return inject({k1, k2, k3, k4, k5, k6, k7, k8});
}
int32_t inject_keys9(int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5, int32_t k6, int32_t k7,
                     int32_t k8, int32_t k9) {
  return inject({k1, k2, k3, k4, k5, k6, k7, k8, k9});
}

// Same as inject for a list that ends with KEY_END. A null list queues no key at all, and
// io_command then has to get its key from the console.
int32_t inject_key_list(const int32_t* keys) {
  int32_t n = 0;
  // A list longer than the queue is cut after 9 keys.
  for (; keys && keys[n] != KEY_END && n < KEY_QUEUE_SIZE - 1; ++n) key_queue[n] = keys[n];
  key_queue[n] = KEY_END;
  return io_command();
}

int32_t run_io_command() { return io_command(); }

void start_new_game_by_key() {
  // Line input or the pattern browser's labels would take the key first.
  const int32_t line = line_input_mode, label = label_mode;
  line_input_mode = label_mode = 0;
  inject_key(NEW_GAME_KEY);
  line_input_mode = line;
  label_mode = label;
}

// ---- Menus ---------------------------------------------------------------------
namespace {
// The label is itself the printf format, so it must hold exactly one %d. The value points straight
// at the engine's variable, and a change takes effect at once.
struct option_entry {
  int32_t key;
  const char* label;
  int32_t* value;
};
// Keys must be unique, since the menu stops at the first match. K and X are free.
const option_entry kOptions[] = {
    {'1', "game_time_limit - %d mins", &game_time_limit},
    {'2', "move_overhead - %d secs", &move_overhead},
    {'3', "max_num_our_moves - %d", &max_num_our_moves},
    {'4', "maxlooseladdepth - %d", &maxlooseladdepth},
    {'5', "maxmovestotry - %d", &maxmovestotry},
    {'6', "llinfo - %d", &llinfo},
    {'7', "maxbush - %d", &maxbush},
    {'8', "handicap - %d", &handicap},
    {'9', "file_format_version - %d", &file_format_version},
    {'A', "eyefix - %d", &eyefix},
    {'B', "diagdirection - %d (4..7)", &diagdirection},
    {'C', "oneplythreshold - %d", &oneplythreshold},
    {'D', "twoplythreshold - %d", &twoplythreshold},
    {'E', "Play Level - %d", &play_level},
    {'F', "pattern_number - %d", &pattern_number},
    {'G', "baudrate - %d (224 = 9600, 192 = 4800, 160 = 2400, 128 = 1200)", &baudrate},
    {'H', "rand_factor - %d percent", &rand_factor},
    {'I', "highest_compareplay_move - %d", &highest_compareplay_move},
    {'J', "max_dtps_mult - %d", &max_dtps_mult},
    {'L', "movenumber_on_load - %d", &movenumber_on_load},
    {'M', "diagnose_shape_number - %d", &diagnose_shape_number},
    {'N', "upper_shape_threshold - %d", &upper_shape_threshold},
    {'O', "lower_shape_threshold - %d", &lower_shape_threshold},
    {'P', "tsume_hurry_up_factor - %d", &tsume_hurry_up_factor},
    {'Q', "move_limit_for_autoplayer - %d", &move_limit_for_autoplayer},
    {'R', "diagnostic_prob_threshold - %d", &diagnostic_prob_threshold},
    {'S', "single_pattern_to_detect - %d", &single_pattern_to_detect},
    {'T', "diagnosing_stat_generation_patnum - %d", &diagnosing_stat_generation_patnum},
    {'U', "x_pix_adjust - %d", &x_pix_adjust},
    {'V', "y_pix_adjust - %d", &y_pix_adjust},
    {'W', "near_enough_to_affect_2ply - %d", &near_enough_to_affect_2ply},
    {'Y', "max_tsume_search_depth_in_game_play - %d", &max_tsume_search_depth_in_game_play},
    {'Z', "max_extra_search_effort - %d", &max_extra_search_effort},
};

// Like option_entry, with a label that is a format for one number, but the menus flip the value
// between 0 and 1 where the options ask for a new one.
struct switch_entry {
  int32_t key;
  const char* label;
  int32_t* value;
};
// A label without a line break shares its line with the next entry, so the order of the entries
// shapes the screen. T must stay unused here, because switch_menu takes it for the options menu
// before it searches the table.
const switch_entry kSwitches[] = {
    {'1', "1 - fight info          (=%d) ", &fight_info},
    {'2', "2 - eye patch info      (=%d)\n", &eye_patch_info},
    {'3', "3 - unsafeconnects info (=%d) ", &unsafeconnects_info},
    {'4', "4 - getting eye info    (=%d)\n", &getting_eye_info},
    {'5', "5 - getting chain info  (=%d) ", &getting_chain_info},
    {'6', "6 - fan info            (=%d)\n", &fan_info},
    {'7', "7 - ladder info         (=%d) ", &ladder_info},
    {'8', "8 - type a adjust info  (=%d)\n", &type_a_adjust_info},
    {'9', "9 - trymoveboard info   (=%d) ", &trymoveboard_info},
    {'0', "0 - use old eye routine (=%d)\n", &use_old_eye_routine},
    {'Z', "Z - pattern info        (=%d) ", &pattern_info},
    {'X', "X - gettoflag           (=%d)\n", &gettoflag},
    {'O', "O - oldfile             (=%d) ", &oldfile},
    {'G', "G - use old try system  (=%d) ", &use_old_try_system},
    {'S', "S - diag info           (=%d)\n", &diag_info},
    {'A', "A - use system A        (=%d) ", &use_system_A},
    {'B', "B - use time control    (=%d)\n", &use_time_control},
    {'C', "C - use system C        (=%d) ", &use_system_C},
    {'D', "D - use printable characters (=%d)\n", &use_printable_characters},
    {'E', "E - show statusline throughout (=%d)\n", &show_statusline_throughout},
    {'F', "F - print_to_file       (=%d) ", &print_to_file},
    {'H', "H - saftrace            (=%d)\n", &saftrace},
    {'I', "I - makesafflag         (=%d) ", &makesafflag},
    {'J', "J - colour_card         (=%d)\n", &colour_card},
    {'K', "K - chinese rules       (=%d) ", &chinese_rules},
    {'L', "L - show_area           (=%d)\n", &show_area},
    {'M', "M - allow prestat       (=%d) ", &allow_prestat},
    {'N', "N - use fanadjust       (=%d)\n", &use_fanadjust},
    {'P', "P - eye patches info    (=%d) ", &eye_patches_info},
    {'Q', "Q - silence!            (=%d)\n", &silence},
    {'R', "R - save after each move(=%d) ", &save_after_each_move},
    {'U', "U - use_thick_adjust    (=%d)\n", &use_thick_adjust},
    {'V', "V - disp comments       (=%d) ", &disp_comments},
    {'W', "W - disp choice (bug!)  (=%d)\n", &disp_choice},
    {KEY_F1, "F1 - use force map      (=%d) ", &use_force_map},
    {KEY_F2, "F2 - ladder_test_mode   (=%d)\n", &ladder_test_mode},
    {KEY_F3, "F3 - use_ladder_storeage(=%d) ", &use_ladder_storeage},
    {KEY_F4, "F4 - ll for cons        (=%d)\n", &ll_for_cons},
    {KEY_F5, "F5 - restricted_ll      (=%d) ", &restricted_ll},
    {KEY_F6, "F6 - low inf eye boost  (=%d)\n", &low_inf_eye_boost},
    {KEY_F7, "F7 - show best so far   (=%d) ", &show_best_so_far},
    {KEY_F8, "F8 - show tries         (=%d)\n", &show_tries},
    {KEY_F9, "F9 - extra diag info    (=%d) ", &extra_diag_info},
    {KEY_F10, "F10 - DTW diagnostics   (=%d)\n", &DTW_diagnostics},
    {'#', "# - bad_shape_info      (=%d) ", &bad_shape_info},
    {'=', "= - playing rival program, us black (=%d)\n", &playing_rival_program_us_black},
};

// Has its own key set, separate from kSwitches. use_manualtmbd is also switched on by the slash
// key of the main table.
const switch_entry kEvaluationOptions[] = {
    {'1', "1 - use extended fan for eyes (=%d)\n", &use_extended_fan_for_eyes},
    {'2', "2 - use extended fan for area (=%d)\n", &use_extended_fan_for_area},
    {'3', "3 - use loose ladders         (=%d)\n", &use_loose_ladders},
    {'4', "4 - use full fan              (=%d)\n", &use_full_fan},
    {'5', "5 - use safchains             (=%d)\n", &use_safchains},
    {'6', "6 - use fulleyes              (=%d)\n", &use_fulleyes},
    {'7', "7 - use fighting              (=%d)\n", &use_fighting},
    {'8', "8 - use tweaks                (=%d)\n", &use_tweaks},
    {'9', "9 - use manualtmbd            (=%d)\n", &use_manualtmbd},
    {'A', "A - use area templates        (=%d)\n", &use_area_templates},
    {'B', "B - allow automove            (=%d)\n", &allow_automove},
    {'C', "C - use biasboard             (=%d)\n", &use_biasboard},
};
}  // namespace

// Shows the options and changes them until Esc, redrawing after each change. The return value is
// 27 however the menu ends.
int32_t options_menu() {
  for (;;) {
    clear_screen();
    int32_t line = 1;
    for (const option_entry& o : kOptions) {
      // Minutes on the screen, seconds in the engine.
      const int32_t shown = o.value == &game_time_limit ? game_time_limit / 60 : *o.value;
      debug_printf("\n%2d ", line++);
      debug_printf(o.label, shown);
    }
    const int32_t k = getkey();
    if (k == KEY_ESC || k == 0) return 27;  // 0: a silent console ends the menu
    for (const option_entry& o : kOptions) {
      if (o.key != k) continue;
      debug_printf("\n%c =     ", k);
      const int32_t v = read_number();
      if (o.value == &game_time_limit) {
        // The reverse of the display above: typing 30 stores 1800.
        game_time_limit = v * 60;
      } else {
        *o.value = v;
      }
      // The number of moves to try depends on the play level, so it is set again as soon as the
      // level changes.
      if (o.value == &play_level) set_maxmovestotry();
      // Entering -1 switches the diagnosis off; any other number, 0 included, switches it on.
      if (o.value == &diagnosing_stat_generation_patnum) stat_diagnosis_switch = v != -1;
      break;
    }
  }
}

void switch_menu() {
  for (;;) {
    clear_screen();
    for (const switch_entry& s : kSwitches) debug_printf(s.label, *s.value);
    const int32_t k = getkey();
    // Ending on key 0 keeps a console without input from looping here for ever.
    if (k == KEY_ESC || k == 0) return;
    if (k == 'T') {
      options_menu();
      continue;
    }
    for (const switch_entry& s : kSwitches) {
      if (s.key != k) continue;
      *s.value = !*s.value;
      // Turning show_area on changes the displayed board at once; turning it off leaves the
      // display alone.
      if (s.value == &show_area && show_area) change_board("   ");
      break;
    }
  }
}

// Takes a single key and returns, unlike switch_menu. A key that is not in the table changes
// nothing.
void evaluation_options_menu() {
  clear_screen();
  for (const switch_entry& s : kEvaluationOptions) debug_printf(s.label, *s.value);
  const int32_t k = getkey();
  for (const switch_entry& s : kEvaluationOptions)
    if (s.key == k) *s.value = !*s.value;
}

// Fills text_menu with labels and the keys that inject_key_list can run for each. Some sequences
// stop partway on purpose: O, 8 opens the options at the handicap and leaves the number to be
// typed.
void setup_text_menu() {
  struct item {
    const char* text;
    std::initializer_list<int32_t> keys;
  };
  // The entries must fill all TEXT_MENU_SIZE places, because one left out would have a null text
  // that is formatted below.
  static const item items[TEXT_MENU_SIZE] = {
      {"Quit", {KEY_ALT_B}},
      {"Pass", {'P'}},
      {"Swapsides", {'1'}},
      {"New Game", {'Z'}},
      {"Computer move", {KEY_F5}},
      {"Takeback", {'-'}},
      {"Stepforward", {'='}},
      {"Load game", {'7'}},
      {"Save Game", {'8'}},
      {"Boardsize", {'~'}},
      {"Set Handicap", {'O', '8'}},
      {"Evaluate position ('M')", {'M'}},
      {"Go Mod Prot - Master", {KEY_ESC, 'G', 'M'}},
      {"Go Mod Prot - Slave", {KEY_ESC, 'G', 'S'}},
      {"Go Mod Prot - Test", {KEY_ESC, 'G', 'T'}},
      {"Display other info board", {'C'}},
      {"Pattern select", {KEY_ESC, 'L'}},
      {"Advanced features..", {KEY_F10}},
      {"Quiet_mode (%d)", {KEY_F10, 'Q', KEY_ESC}},
      {"Goto move", {KEY_F3}},
      {"Ladder attack 1st ('4')", {'4'}},
      {"Ladder defend 1st ('5')", {'5'}},
      {"Loose Ladder attack 1st ('!')", {'!'}},
      {"Loose Ladder defend 1st ('|')", {'|'}},
      {"Dos Shell", {}},
      {"Load pos ('&')", {'&'}},
      {"Save pos ('*')", {'*'}},
      {"None", {'C'}},
      {"Standard", {'C'}},
      {"Safety", {'C'}},
      {"Lad res go 1st (1D 2A)", {'C'}},
      {"Lad res go 2nd (1D 2A)", {'C'}},
      {"Blacks eyes", {'C'}},
      {"Whites eyes", {'C'}},
      {"Blacks area", {'C'}},
      {"Whites area", {'C'}},
      {"Group catalogue", {'C'}},
      {"Value of move (in 10ths)", {'C'}},
      {"Safety when here", {'C'}},
      {"Try order", {'C'}},
      {"Tried", {'C'}},
      {"Rank", {'C'}},
      {"Con map of stone (+' ')", {'C'}},
      {"Divide our eyepatch", {'C'}},
      {"Throw in", {'C'}},
      {"Attack/defend", {'C'}},
      {"Inc libs", {'C'}},
      {"Join groups", {'C'}},
      {"Split opponants groups", {'C'}},
      {"Moyo buster", {'C'}},
  };
  for (int32_t i = 0; i < TEXT_MENU_SIZE; ++i) {
    text_menu_item& m = text_menu[i];
    // The labels are cut to the item's 20 characters.
    std::snprintf(m.text, sizeof m.text, "%s", items[i].text);
    // At most four keys are kept, with KEY_END after them: Esc, G, M fills places 0 to 2 and the
    // end mark goes to place 3. An item without keys has the end mark in front.
    int32_t n = 0;
    for (int32_t k : items[i].keys)
      if (n < 4) m.keys[n++] = k;
    m.keys[n] = KEY_END;
  }
}
