/*
 * Turns the boards a search leaves behind into one move, and holds the small board helpers used
 * around that choice. bestmove runs the search through makevalmoveboard, always from colour 1's
 * side, by swapping the whole position before and after it for colour 2. It then takes the best
 * choosable point from FVMBD, FVIKT or PATBD, compares it with pass_threshold, and may relax the
 * rules and search again before it accepts a pass. choose_best_tries and prune_own_eye_points work
 * on the candidates in TMBD, TRIED and try_list. The routines that read out captures play their
 * stones through a TrialMove and judge the result with loose_ladder, so they need current armies
 * and liberties.
 */
#include "Genfuncs.h"

#include <cstdio>
#include <cstdlib>

#include "Armies.h"
#include "boards.h"
#include "choiceboards.h"
#include "evalboards.h"
#include "Fan.h"
#include "Grpeyes.h"
#include "Ladder.h"
#include "Loselad.h"
#include "Misc.h"
#include "options.h"
#include "Play.h"
#include "Prepare.h"
#include "run_state.h"
#include "sinks.h"
#include "tacl.h"
#include "trial.h"

int32_t time_for_move() {
  // With max_num_our_moves 120 and movenumber 100, 70 moves are left; a limit of 1800 with 400
  // used gives 1400 / 70 = 20, less move_overhead. The result turns negative once the share is
  // smaller than the overhead or the limit is used up.
  int32_t moves_left = max_num_our_moves - movenumber / 2;
  // The floor of 2 keeps the divisor positive in a long game and holds back half of the remaining
  // time.
  if (moves_left < 2) moves_left = 2;
  return (game_time_limit - engine_time_used) / moves_left - move_overhead;
}

// Index k names the same corner in all three tables, so they must be filled together and again
// after boardsize changes. On a 19 board s is 20 and the corners are 21, 39, 381 and 399; corner
// 21 has the neighbours 22 and 41.
void make_corner_tables() {
  const int32_t n = boardsize, s = boardsize + 1;
  auto at = [s](int32_t x, int32_t y) { return y * s + x; };
  const int32_t points[4] = {at(1, 1), at(n, 1), at(1, n), at(n, n)};
  const int32_t a[4] = {at(2, 1), at(n, 2), at(2, n), at(n - 1, n)};
  const int32_t b[4] = {at(1, 2), at(n - 1, 1), at(1, n - 1), at(n, n - 1)};
  for (int k = 0; k < 4; k++) {
    corner_points[k] = points[k];
    corner_neighbour_a[k] = a[k];
    corner_neighbour_b[k] = b[k];
  }
}

// Relies on ARMYAT and ALIBSI being up to date. The assertion comes after getkey, so the printed
// point can be read before the engine reacts to it.
void libcheck(const char* tag) {
  for (int32_t p = first_point; p <= last_point; p++) {
    if (BD[p] != BLACK && BD[p] != WHITE) continue;
    int32_t army = ARMYAT[p];
    // An army index outside the board is passed over without a report; the range test must come
    // first because the index is used on ALIBSI.
    if (army < 0 || army >= BOARD_CELLS || ALIBSI[army] != 0) continue;
    trace_point(__FILE__, __LINE__);
    debug_printf("_cls");
    debug_printf("libcheck failure!! (%s) elem %d \n", tag, p);
    getkey();
    engine_assert(0, "Genfuncs", __LINE__, "libcheck: a stone's army has no liberty");
  }
}

namespace {
int32_t longest_section = -1;        // longest stretch so far, clock ticks; -1 after a restart
uint32_t section_start = 0;          // clock at the last profile point
char section_label[100] = "START";   // "unit line" of the last profile point
char longest_label[200] = "";        // the stretch that took longest
}  // namespace

// Each call closes the stretch opened by the call before it and opens the next one at the clock
// value read on entry. Time spent printing here therefore counts towards the following stretch.
void profile_section(const char* file, int32_t line, int32_t mode) {
  uint32_t now = clock_ms();
  if (mode == -1) {
    // Starting from -1 lets even a stretch of 0 ticks become the longest, so longest_label is
    // filled by the first call after a restart.
    longest_section = -1;
    std::snprintf(section_label, sizeof section_label, "START");
    section_start = now;
    return;
  }
  // Unsigned subtraction stays right when the clock wraps: a start of 4294967290 and a now of 4
  // give 10.
  auto elapsed = static_cast<int32_t>(now - section_start);
  if (elapsed > longest_section) {
    longest_section = elapsed;
    std::snprintf(longest_label, sizeof longest_label, "after[%s] bef ret to [%s %d]",
                  section_label, file, line);
  }
  std::snprintf(section_label, sizeof section_label, "%s %d", file, line);
  if (mode == 1)
    debug_printf("longest time was after [%s]\nand was %d ticks\n", longest_label,
                 longest_section);
  section_start = now;
}

// ---- Move choice -------------------------------------------------------------


namespace {

// Colours 1 and 2 exchanged on BD and in the prisoners, influence rebuilt.
void swap_board_colours() { edit_swap_colours(); }

// The engine's whole position for the other side: board, prisoners,
// influence, armies and the colours of the game record, as the host's swap
// does. The chooser reads a colour-2 entry as the opponent's last move and
// the win estimate reads who moved first; with the record left as it was a
// search for colour 2 took its own last stone for the opponent's move.
void swap_position() {
  // Running the whole routine twice restores the colours, which is how bestmove undoes it.
  swap_board_colours();
  // Entry 0 of game_moves holds the number of moves, so the record starts at 1. An entry that is
  // neither black nor white keeps its value; for the others 3 - colour exchanges 1 and 2.
  for (int32_t i = 1; i <= game_moves[0] && i < GAME_RECORD_SIZE; ++i)
    if (game_colours[i] == BLACK || game_colours[i] == WHITE) game_colours[i] = 3 - game_colours[i];
  invalidate_prevals("swapcolours");
  // This comes after the board has changed, since swap_board_colours leaves the armies describing
  // the old colours.
  rebuild_armies();
}

// Only a point above 0 is a ko point: game_ko_point is -1 on a new board and
// 0 after a pass.
bool is_game_ko(int32_t p) { return game_ko_point > 0 && p == game_ko_point; }

// A point bestmove may choose: empty, not the ko point, evaluated or listed.
bool choosable(int32_t p) { return BD[p] == EMPTY && !is_game_ko(p) && TRIED[p] != PREVIOUS_EVALUATION; }

// The choosable point of largest board[p] above -5000 (first among equals),
// limited to evaluated points (TRIED set) or to candidates (TMBD); -1 when
// there is none.
template <typename Board>
int32_t choose_by(const Board& board, bool need_tried, bool need_candidate, int32_t& value) {
  int32_t best = -1;
  // A point has to beat -5000 to be chosen. When none does, the caller gets -1 together with this
  // value, which is also below each pass threshold bestmove sets.
  value = -5000;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!choosable(p)) continue;
    if (need_tried && TRIED[p] == 0) continue;
    if (need_candidate && !TMBD[p]) continue;
    if (board[p] > value) {
      value = board[p];
      best = p;
    }
  }
  return best;
}

// Resets just the status byte of each record. bestmove calls it at each rule flip, before the
// search is repeated under the new threshold.
void clear_prestat_status_bytes() {
  for (prestat_record& r : prestat) r.status = 0;
}

}  // namespace

// Unlike swap_position this leaves game_colours as they are, so it does not prepare a search for
// the other side.
void swapcolours() {
  swap_board_colours();
  invalidate_prevals("swapcolours");
}

// The loop ends because each repeat sets a flag that was off, so there are at most three searches.
// Starting without Chinese rules and with the flip allowed, the thresholds run 0, then 3, then 1.
// The flags stay set after the return and so affect the next move as well.
int32_t bestmove(int32_t colour) {
  debug_printf("bestmove entry\n");
  clear_move_notes();
  bestmove_start_tick = clock_ms();
  int32_t result = 0;
  for (;;) {
    pass_threshold = remove_dead_stones_mode ? 1 : chinese_rules ? 3 : 0;
    if (colour == WHITE) swap_position();
    makevalmoveboard();
    // The second swap must follow the search at once, so that the rest of the program sees the
    // real colours. The choice below needs just empty points and the ko point, which are the same
    // for both sides.
    if (colour == WHITE) swap_position();

    int32_t value = -5000;
    int32_t choice;
    if (stop_request) {
      // A stopped search is not asked for its FVMBD values; the pattern value of the TMBD
      // candidates decides instead.
      choice = choose_by(PATBD, false, true, value);
    } else {
      choice = choose_by(FVMBD, true, false, value);
      // The ko point's FVMBD is a value only when it was evaluated (level
      // 100 makes it a candidate); elsewhere it is the 0 of the clearing.
      if (game_ko_point > 0 && TRIED[game_ko_point] != 0 && FVMBD[game_ko_point] > value) {
        debug_printf("[COM]Play ko threat if we can find one\n");
        // value now holds the FVIKT value of the threat, and it is this value that has to reach
        // pass_threshold below.
        choice = choose_by(FVIKT, true, false, value);
      }
    }
    // No point at all is a pass, whatever an earlier search left in
    // pass_banned_for_this_move.
    result = 0;
    // When passing is banned the best point is played however low its value, but a choice of -1
    // still ends as a pass.
    if (choice > 0 && (pass_banned_for_this_move || value >= pass_threshold)) result = choice;
    if (result != 0) break;
    // A pass is accepted only when neither flip applies. The change to Chinese rules comes first
    // because the dead stones mode below requires it.
    if (allow_flip_chinese_rules && !chinese_rules) {
      chinese_rules = 1;
      debug_printf("Flipping to chinese rules\n");
      clear_prestat_status_bytes();
      trace_point(__FILE__, __LINE__);
      status_line();
      continue;
    }
    if (!remove_dead_stones_mode && chinese_rules) {
      remove_dead_stones_mode = 1;
      debug_printf("Flipping to remove dead stones mode\n");
      clear_prestat_status_bytes();
      continue;
    }
    break;
  }
  bestmove_ticks += clock_ms() - bestmove_start_tick;
  add_move_comment();
  if (beep_flag) beep();

  if (auto_level_adjust) {
    int32_t a = level_adjustment;
    // A negative adjustment restarts the count. From the sixth call in a row without one, an
    // adjustment of 0 to 5 is raised to 5: at play_level 40 with adjustment 0 the level becomes
    // 45.
    if (a < 0) {
      level_adjust_count = 0;
    } else {
      ++level_adjust_count;
      if (level_adjust_count > 5 && a <= 5) a = 5;
    }
    int32_t level = play_level + a;
    if (level <= 0) level = 0;
    if (level >= 100) level = 100;
    if (level != play_level) {
      char text[64];
      std::snprintf(text, sizeof text, "play level changing from %d to %d", play_level, level);
      alert(text);
      play_level = level;
      // Follows the new play_level, so that the number of tries matches it before the next search.
      set_maxmovestotry();
    }
    // The request is used up here, so one adjustment acts on one move only.
    level_adjustment = 0;
  }
  return result;
}

// Each stone counts 100 for its side, less a penalty for few liberties. A black stone gives -1,
// 49, 89, 99 or 100 with 1, 2, 3, 4 or more liberties; a white stone gives 0, -50, -90, -99 or
// -100. Two black stones in atari therefore add -2 and two white ones 0.
int32_t quick_material_score() {
  static constexpr int32_t own_libs[6] = {0, -101, -51, -11, -1, 0};
  static constexpr int32_t their_libs[6] = {0, 100, 50, 10, 1, 0};
  int32_t score = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != BLACK && BD[p] != WHITE) continue;
    const int32_t libs = libs_at(p);
    const int32_t k = libs >= 5 ? 5 : libs < 0 ? 0 : libs;
    score += BD[p] == BLACK ? 100 + own_libs[k] : -100 + their_libs[k];
  }
  return score;
}

// Needs LGS filled by choose_best_tries. The strict comparison gives a tie to the lowest point and
// leaves out values of -3600 or less.
int32_t best_untried_point() {
  int32_t best = -1, value = -3600;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (TRIED[p] == 0 && BD[p] == EMPTY && TMBD[p] && LGS[p] > value) {
      value = LGS[p];
      best = p;
    }
  return best;
}

void choose_best_tries() {
  for (int32_t p = first_point; p <= last_point; ++p) LGS[p] = BIAS[p] + PATBD[p];
  clear_byte_board(TRIED);
  for (int32_t& t : try_list) t = 0;
  try_count = 0;
  // Each round takes the best remaining point and marks it in TRIED, which hides it from the next
  // best_untried_point. The second limit keeps the index of the closing -1 below BOARD_CELLS.
  while (try_count < maxmovestotry && try_count < BOARD_CELLS - 1) {
    const int32_t p = best_untried_point();
    if (p < 0) break;
    try_list[try_count++] = p;
    TRIED[p] = LISTED_TRY;
  }
  try_list[try_count] = -1;
}

int32_t touches_fight(int32_t point) {
  for (int32_t off : orth_offsets) {
    const int32_t q = point + off;
    if (BD[q] != OFFBOARD && FIGHT[q] == 1) return 1;
  }
  return 0;
}

void prune_own_eye_points() {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!TMBD[p] || BD[p] != EMPTY) continue;
    int32_t own = 0, marked = 0;
    bool white_fan = false;
    for (int i = 0; i < 8; ++i) {
      const int32_t q = p + nb_offsets[i];
      if (WFBD[q]) white_fan = true;
      if (BD[q] == BLACK) ++own;
      else if (TBEBD[q] == 20) ++marked;
    }
    // The eight neighbours must be made up of own stones and points with TBEBD 20, with at least
    // one stone: 5 and 3 qualify, 0 and 8 do not. A single neighbour with WFBD set keeps the
    // candidate.
    if (white_fan || own == 0 || own + marked != 8) continue;
    const bool sealed = !any_neighbour(p, [](int32_t q) { return BFBD[q] != 100; });
    if (!sealed) continue;
    const int32_t patch = TBECBD[p];
    // The patch number is checked before it indexes eye_patch_values. A patch worth less than 50
    // leaves the candidate in place.
    if (patch < PATCH_COLUMNS && eye_patch_values[patch] >= 50) TMBD[p] = 0;
  }
}

int32_t accept_point(int32_t) { return 1; }

// Looks at black armies with AVSBD above 80. Each liberty must either touch a white stone of AVSBD
// above 80 or have BAB of at least 80, otherwise the army is left out. The touching liberties are
// then all filled with white in a trial, and if the army falls to a loose ladder after that, those
// which also touch another black army are marked.
void make_force_avoid() {
  clear_byte_board(FAB);
  for (int32_t a = first_point; a <= last_point; ++a) {
    if (BD[a] != BLACK || ARMYAT[a] != a || AVSBD[a] <= 80) continue;
    list_army_libs(a);
    int32_t libs[BOARD_CELLS], nlibs = 0;
    // The liberties are copied because lib_list is a single shared list that the next listing
    // overwrites; its entries run from 1 to lib_count.
    for (int32_t i = 1; i <= lib_count; ++i) libs[nlibs++] = lib_list[i];
    int32_t contact[BOARD_CELLS], ncontact = 0;
    bool give_up = false;
    for (int32_t i = 0; i < nlibs && !give_up; ++i) {
      const int32_t l = libs[i];
      bool strong_enemy = false;
      for (int32_t off : orth_offsets) {
        const int32_t q = l + off;
        if (BD[q] == WHITE && AVSBD[q] > 80) strong_enemy = true;
      }
      if (strong_enemy) contact[ncontact++] = l;
      else if (BAB[l] < 80) give_up = true;
    }
    if (give_up || ncontact == 0) continue;
    {
      TrialMove t;
      for (int32_t i = 0; i < ncontact && !give_up; ++i) {
        // A white move that cannot be played is left out, and the remaining contact liberties are
        // still tried.
        if (!t.play(WHITE, contact[i])) continue;
        if (libs_at(contact[i]) <= 1) give_up = true;
      }
      // The army may already have been taken by the white stones, so the point is tested before
      // loose_ladder reads it.
      if (!give_up && BD[a] == BLACK && loose_ladder(a, WHITE) != 1) give_up = true;
    }
    if (give_up) continue;
    // The trial ended with its block, so the neighbours read here are those of the real position.
    for (int32_t i = 0; i < ncontact; ++i) {
      const int32_t l = contact[i];
      bool enemy = false, other_friend = false;
      for (int32_t off : orth_offsets) {
        const int32_t q = l + off;
        if (BD[q] == WHITE) enemy = true;
        if (BD[q] == BLACK && ARMYAT[q] != ARMYAT[a]) other_friend = true;
      }
      if (enemy && other_friend) FAB[l] = 1;
    }
  }
}

// ---- Diagnostics and routines nothing on the road of a move calls ------------

int32_t army_value(int32_t point, int32_t weight) {
  // The value is size times weight plus the weighted WAB of the empty points on and beside the
  // liberties. Three stones at weight 50 give 150, and a point with WAB 80 adds 40.
  if (BD[point] != BLACK && BD[point] != WHITE) return 0;
  const int32_t size = ASIZEI[ARMYAT[point]];
  int32_t total = size * weight;
  if (DTW_diagnostics)
    debug_printf("army at %s val sz %d * ds %d = %d + ", point_name(point), size, weight, total);
  list_army_libs(point);
  const int32_t stamp = next_army_stamp();
  for (int32_t i = 1; i <= lib_count; ++i) {
    const int32_t l = lib_list[i];
    for (int k = -1; k < 4; ++k) {
      const int32_t q = k < 0 ? l : l + orth_offsets[k];
      // The stamp makes an empty point count once even when it borders several liberties.
      if (BD[q] != EMPTY || army_stamp_board[q] == stamp) continue;
      army_stamp_board[q] = stamp;
      const int32_t v = WAB[q] * weight / 100;
      total += v;
      if (DTW_diagnostics) debug_printf("%d at %s ", v, point_name(q));
    }
  }
  if (DTW_diagnostics) debug_printf(" tot=%d END\n", total);
  return total;
}

// Black is played at the point, then each white army is judged once, at its ARMYAT point, among
// the 32 surrounding cells. An army in atari counts in full; one with two liberties counts half,
// and only if the loose ladder takes it. An illegal move gives 0.
int32_t double_threat_value(int32_t point, int32_t, int32_t cap) {
  TrialMove t;
  if (!t.play(BLACK, point)) return 0;
  int32_t best = 0;
  for (int i = 0; i < 32; ++i) {
    const int32_t q = point + nb_offsets[i];
    if (!on_board(q) || BD[q] != WHITE || ARMYAT[q] != q) continue;
    int32_t v = 0;
    if (ALIBSI[q] == 1) v = army_value(q, 100);
    else if (ALIBSI[q] == 2 && loose_ladder(q, BLACK) == 1) v = army_value(q, 50);
    if (v > best) best = v;
  }
  return best < cap ? best : cap;
}

// For each side it plays a move that takes one of two liberties from an enemy army, lets the enemy
// answer at the first liberty left, and then looks nearby for an army that falls. It changes no
// board for good and only prints.
void double_threat() {
  for (int32_t attacker = BLACK; attacker <= WHITE; ++attacker) {
    const int32_t defender = 3 - attacker;
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (BD[p] != EMPTY) continue;
      int32_t target = 0;
      for (int32_t off : orth_offsets) {
        const int32_t q = p + off;
        if (BD[q] == defender && ALIBSI[ARMYAT[q]] == 2 && TDDBD[q] == 2 && AVSBD[q] > 0) target = q;
      }
      if (target == 0) continue;
      TrialMove t;
      // The stone just played must keep at least two liberties, or the enemy could simply take it.
      if (!t.play(attacker, p) || libs_at(p) <= 1) continue;
      bool atari = false;
      for (int32_t off : orth_offsets)
        if ((BD[p + off] == BLACK || BD[p + off] == WHITE) && libs_at(p + off) == 1 && BD[p + off] == attacker)
          atari = true;
      if (atari) continue;
      list_army_libs(target);
      if (lib_count < 1 || !t.play(defender, lib_list[1])) continue;
      for (int i = 0; i < 32; ++i) {
        const int32_t q = p + nb_offsets[i];
        if (!on_board(q) || BD[q] != defender || TDDBD[q] != 2 || AVSBD[q] <= 0) continue;
        if (loose_ladder(q, attacker) == 1) {
          char where[4];
          std::snprintf(where, sizeof where, "%s", point_name(p));
          debug_printf("Double threat found at %s (we can now kill %s) !!\n", where, point_name(q));
        }
      }
    }
  }
}

// The index is the number of neighbours with TMBEBD above 30, from 0 to 8. A lone stone with AVSBD
// 80 and two such neighbours drops to 80 * 50 / 100 = 40.
void scale_lone_stone_safety() {
  static constexpr int32_t factor[9] = {35, 40, 50, 60, 80, 85, 90, 95, 100};
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (BD[p] != BLACK || ASIZEI[ARMYAT[p]] != 1) continue;
    if (BIBD[p] > influence_at(p, p)) continue;  // other colour-1 influence reaches it
    int32_t n = 0;
    for (int i = 0; i < 8; ++i)
      if (TMBEBD[p + nb_offsets[i]] > 30) ++n;
    AVSBD[p] = static_cast<uint8_t>(AVSBD[p] * factor[n] / 100);
  }
}

int32_t fan_reach_value(int32_t point) {
  if (BD[point] != BLACK && BD[point] != WHITE) return 0;
  const int32_t c = BD[point];
  const int32_t libs = libs_at(point);
  // A stone on the first line, where MNQBD is 1, needs three liberties; elsewhere it needs four.
  if (libs < (MNQBD[point] == 1 ? 3 : 4)) return 0;
  if (ASIZEI[ARMYAT[point]] == 1)
    for (int i = 4; i < 8; ++i)
      if (BD[point + nb_offsets[i]] == WHITE) return 0;
  int32_t best = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const int32_t q = window_point(point, 0, dx, dy);
      if (q == 0 || BD[q] != EMPTY || q == point) continue;
      if (fan_cell(c, point, q) == 0) continue;
      bool next_to_stone = false;
      int32_t sum = 0;
      for (int i = 0; i < 8; ++i) {
        const int32_t r = q + nb_offsets[i];
        if (BD[r] == BLACK || BD[r] == WHITE) next_to_stone = true;
        // With WAB 60, a fan value of 50 and AVSBD 80 a neighbour adds 30 * 80 / 100 = 24. Both
        // divisions cut off the remainder.
        sum += (WAB[r] * fan_cell(c, point, q) / 100) * AVSBD[point] / 100;
      }
      // A target point with a stone next to it is ruled out as a whole, whatever its sum. The
      // largest remaining sum is divided by five at the end, so 96 gives 19.
      if (!next_to_stone && sum > best) best = sum;
    }
  return best * 2 / 10;
}
