// Position value and candidate evaluation.
#include "Valofpos.h"

#include <algorithm>
#include <cstring>

#include "Area2.h"
#include "Armies.h"
#include "Avsaf.h"
#include "Badshape.h"
#include "boards.h"
#include "evalboards.h"
#include "Fan.h"
#include "Ladder.h"
#include "Misc.h"
#include "Newpoke.h"
#include "options.h"
#include "choiceboards.h"
#include "run_state.h"
#include "sinks.h"
#include "trial.h"
#include "window.h"

// While set, candidate_stage is false, so nested evaluations leave white_fan_when_here and DTPS as
// the candidate's own evaluation wrote them.
int32_t vop_lookahead_flag = 0;
int32_t vop_stop_allowed = 0;
// ehm compares this before and after the threat search to learn whether nested evaluations have
// overwritten its boards.
int32_t vop_count = 0;
attack_threat attack_threats[MAX_ATTACK_THREATS];
int32_t attack_threat_count = 0;
const char* attack_threat_kind = "";

namespace {

inline int32_t nb(int32_t p, int k) { return p + nb_offsets[k]; }
inline bool is_stone(int32_t q) { return BD[q] == BLACK || BD[q] == WHITE; }

// The candidate stone's own evaluation steps see try_point as a board point.
bool candidate_stage() { return !vop_lookahead_flag && try_point != -1 && on_board(try_point); }

// Entry k is the white fan on the neighbour in direction k, 0 off the board. Needs try_point on
// the board, which candidate_stage checks.
void fill_white_fan_when_here() {
  for (int k = 0; k < 8; ++k) {
    const int32_t q = nb(try_point, k);
    white_fan_when_here[k][try_point] = BD[q] == OFFBOARD ? 0 : WFBD[q];
  }
}

}  // namespace

// Scores try_point by the best single key point: how far white's WCG3 there fell from the base
// copy, times how much black's BAB rose on the points around it. Runs after area() with the
// candidate's stone still on the board, and stores just the best score, in DTPS[try_point].
void double_threat_protection_score() {
  std::memset(NEB, 0, sizeof NEB);
  std::memset(NAB, 0, sizeof NAB);
  std::memset(DWF, 0, sizeof DWF);
  std::memset(BNDTPS, 0, sizeof BNDTPS);
  std::memset(LBAC, 0, sizeof LBAC);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    DWF[p] = static_cast<uint8_t>(std::max(0, OWCG3[p] - WCG3[p]));
    NAB[p] = static_cast<uint8_t>(std::max(0, BAB[p] - OBAB[p]));
    // DWF[p] acts as a percentage and so must be written first: a TMBEBD gain of 40 with DWF 50
    // gives 20.
    NEB[p] = static_cast<uint8_t>(std::max(0, TMBEBD[p] - OTMBEBD[p]) * DWF[p] / 100);
  }
  // Gains on the first two lines that only the candidate touches are not
  // double threats.
  for (int32_t p = first_point; p <= last_point; ++p) {
    // Moves such gains to BNDTPS and zeroes NAB, so the key point search below no longer sees
    // them. It must finish for the whole board before that search starts.
    if (!on_board(p) || BD[p] != EMPTY || NAB[p] == 0 || MNQBD[p] > 2) continue;
    bool other_black = false;
    for (int k = 0; k < 8; ++k) other_black |= BD[nb(p, k)] == BLACK && nb(p, k) != try_point;
    if (other_black) continue;
    BNDTPS[p] = NAB[p];
    NAB[p] = 0;
  }
  int32_t best = 0, key = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || DWF[p] == 0) continue;
    // Black stones other than the candidate cannot be key points.
    if (!(BD[p] == EMPTY || BD[p] == WHITE || p == try_point)) continue;
    int32_t v1 = 0, v2 = 0, v3 = 0, p1 = 0, p2 = 0;
    for (int k = 0; k < 8; ++k) {
      const int32_t q = nb(p, k);
      if (BD[q] == OFFBOARD || NAB[q] == 0) continue;
      if (MNQBD[p] == 2 && MNQBD[q] == 1) continue;
      LBAC[q] = NAB[q];
      const int32_t v = NAB[q];
      // Keeps the three largest neighbouring gains and the points of the top two. Gains 60, 90, 70
      // in that order end as v1 = 90, v2 = 70, v3 = 60; equal gains fill successive places.
      if (v > v1) {
        v3 = v2, v2 = v1, p2 = p1, v1 = v, p1 = q;
      } else if (v > v2) {
        v3 = v2, v2 = v, p2 = q;
      } else if (v > v3) {
        v3 = v;
      }
    }
    // Three gains count twice the third largest. Two are enough only when their points are not
    // directly beside each other, and then count twice the second. Gains 90, 70, 60 give 140 with
    // the top two apart and 120 with them side by side.
    int32_t v = 2 * v3;
    const bool adjacent = p1 != 0 && p2 != 0 && (iabs(p1 - p2) == 1 || iabs(p1 - p2) == stride);
    if (v < 200 && v2 > 0 && !adjacent) v = std::max(v, 2 * v2);
    // PBDT forces the full 200 whatever the gains are, and ndt_board, tested after it, overrides
    // even that with 0.
    if (PBDT[p]) v = 200;
    if (ndt_board[p]) v = 0;
    const int32_t score = DWF[p] * v / 100;
    if (score > best) {
      best = score;
      key = p;
    }
  }
  // The score can pass 100, and the cap keeps the cast to a byte from wrapping.
  DTPS[try_point] = static_cast<uint8_t>(std::min(255, best));
  debug_printf("double_threat_protection_score[%s] = %d (key point is %s)\n", point_name(try_point), best,
               point_name(key));
}

int32_t val_of_pos(int32_t base) {
  engine_stage_text("vop Stage 1\n");
  if (base) debug_printf("v_of_p(BASE)\n");
  else debug_printf("v_of_p(%s)\n", point_name(try_point));
  engine_yield_point();
  engine_stage_text("vop Stage 2\n");
  makeavsafetyboard(base);
  engine_yield_point();
  engine_stage_text("vop Stage 3\n");
  // For stones, the mean of TSBD and USBD replaces the safety just made, before fans and areas are
  // built: 80 and 50 give 65.
  if (scoring_safety_mode)
    for (int32_t p = first_point; p <= last_point; ++p)
      if (on_board(p) && is_stone(p)) AVSBD[p] = static_cast<uint8_t>((TSBD[p] + USBD[p]) / 2);
  // A stopped evaluation leaves before the area boards are made and is not counted in vop_count.
  // Its 0 says nothing about the position.
  if (stop_request && vop_stop_allowed) return 0;
  engine_yield_point();
  engine_stage_text("vop Stage 4\n");
  quickfansaf();
  makeareaboards();
  if (play_level > 50) areaadjustbypatterns();
  engine_yield_point();
  if (candidate_stage()) fill_white_fan_when_here();
  test_diagonal_protection();
  const int32_t value = area();
  debug_printf("val = area() = %d\n", value);
  location_code = 440001;
  if (candidate_stage()) double_threat_protection_score();
  engine_stage_text("vop Stage 5\n");
  location_code = 440002;
  ++vop_count;
  return value;
}

// Plays the candidate, evaluates it, saves the side results and only then searches for threats,
// because that search evaluates other positions on the same boards. The stone and try_point are
// reset at the end.
int32_t ehm(int32_t p) {
  engine_stage_text("ehm Stage 1\n");
  try_point = p;
  // Must be found before the stone is played, since a captured white army is gone from the board
  // afterwards.
  bool captures = false;
  for_each_neighbour(p, [&](int32_t n) { captures |= BD[n] == WHITE && libs_at(n) == 1; });
  engine_yield_point();

  // Tracking is switched on for the play and again for the undo, so the influence boards take the
  // stone in and out alike. The caller's setting is restored each time.
  const int32_t kept_tracking = influence_tracking;
  influence_tracking = 1;
  TrialMove stone;
  const bool played = stone.play(BLACK, p);
  influence_tracking = kept_tracking;
  if (!played) {
    // Not an empty board point, or no room on the stacks: no value to give.
    engine_assert(0, "Valofpos", __LINE__);
    try_point = -1;
    return -32000;
  }
  engine_stage_text("ehm Stage 2\n");
  last_trial_point = ko_point;
  engine_yield_point();

  engine_stage_text("ehm Stage 3\n");
  int32_t v = val_of_pos(0);
  engine_stage_text("ehm Stage 4\n");
  for (int32_t q = 0; q < BOARD_CELLS; ++q) BME[q] = BAB[q] - BPBAB[q];
  // A bad shape costs 10 unless the stone captured something.
  SHAPE[p] = find_bad_shapes(0) < 0 && !captures ? -10 : 0;
  SWH[p] = AVSBD[p];
  // White's safety loss against BPTS, with gains cut to 0: from 70 down to 45 stores 25, and
  // points without a white stone store 0.
  for (int32_t q = 0; q < BOARD_CELLS; ++q)
    TSD[q] = BD[q] == WHITE ? static_cast<uint8_t>(std::max(0, BPTS[q] - TSBD[q])) : 0;

  engine_stage_text("ehm Stage 5\n");
  engine_yield_point();
  last_trial_point = -1;
  const int32_t kept_count = vop_count;
  v += attacking_2ply_modulation(p);
  engine_stage_text("ehm Stage 6\n");
  // Trial sequences left the boards describing other positions.
  if (vop_count != kept_count) val_of_pos(0);
  engine_stage_text("ehm Stage 7\n");
  engine_stage_text("ehm Stage 8\n");
  influence_tracking = 1;
  stone.undo();
  influence_tracking = kept_tracking;
  engine_yield_point();
  try_point = -1;
  return v;
}

// A two-ply search with black's stone already at p: b is the value as it stands, c the lowest
// value white can reach by a threat once black has chosen his best reply. The bonus is the part of
// c above b, weighted by w percent. The boards may be left describing a trial position, which ehm
// repairs by evaluating again.
int32_t attacking_2ply_modulation(int32_t p) {
  const int32_t w = find_attack_threats(p);
  if (w <= 0) return 0;
  const int32_t kept_flag = vop_lookahead_flag;
  vop_lookahead_flag = 1;
  const int32_t b = val_of_pos(0);
  // The threats and replies change the position the evaluations below
  // read, so the influence boards must follow them as they follow the
  // candidate; untracked stones would be judged on the board before them.
  const int32_t kept_tracking = influence_tracking;
  influence_tracking = 1;
  // 9999 stands above real values, so the first playable threat always sets c.
  int32_t c = 9999, threat = 0, reply = 0;
  bool tried = false;
  for (int32_t i = 0; i < attack_threat_count; ++i) {
    const attack_threat& t = attack_threats[i];
    TrialMove white;
    if (!white.play(WHITE, t.point)) continue;
    // Without this flag a list of unplayable threats would leave c at 9999 and produce a huge
    // bonus.
    tried = true;
    int32_t best = -9999, best_reply = 0;
    for (int32_t j = 0; j < t.reply_count; ++j) {
      const int32_t r = t.replies[j];
      TrialMove answer;
      if (!answer.play(BLACK, r)) continue;
      // A reply left without liberties is not evaluated. If no reply does better, best stays
      // -9999, c falls to it and the bonus becomes 0.
      const int32_t value = libs_at(r) == 0 ? -9999 : val_of_pos(0);
      if (value > best) best = value, best_reply = r;
      // This threat can no longer lower c: its other replies cannot matter.
      if (best >= c) break;
    }
    if (best < c) c = best, threat = t.point, reply = best_reply;
    // c only falls from here, so the result is already known to be 0.
    if (c <= b) break;
  }
  // Restored only after the loop, when the trial stones have gone out of scope, so they are taken
  // back with tracking still on.
  influence_tracking = kept_tracking;
  vop_lookahead_flag = kept_flag;
  // A threat list none of whose points could be played proves nothing.
  if (!tried) return 0;
  // With w = 70, b = 20 and c = 50 the bonus is 70 * 30 / 100 = 21.
  const int32_t result = w * std::max(0, c - b) / 100;
  debug_printf("[COM]move %s being modulated (%d) by attacking 2ply (%s) (%s then ", point_name(p), result,
               attack_threat_kind, point_name(threat));
  debug_printf("%s)", point_name(reply));
  return result;
}

namespace {

// (dx, dy) of nb_offsets entries 0..19.
constexpr int near_steps[20][2] = {
    {1, 0},  {-1, 0}, {0, -1}, {0, 1},  {1, 1},  {1, -1},  {-1, -1}, {-1, 1},  {-2, 0},  {2, 0},
    {0, 2},  {0, -2}, {1, 2},  {2, 1},  {2, -1}, {1, -2},  {-1, -2}, {-2, -1}, {-2, 1},  {-1, 2},
};

struct threat_builder {
  // There is no bound check: a shape may add at most MAX_ATTACK_THREATS threats. cross_cut can
  // reach that limit of four, so a new shape or an extra threat must respect it.
  int32_t add_threat(int32_t point) {
    attack_threat& t = attack_threats[attack_threat_count++];
    t.point = point;
    t.reply_count = 0;
    return attack_threat_count - 1;
  }
  // Off-board points (0) and replies beyond the array are dropped, but duplicates are kept and
  // cost another evaluation. Order matters for speed, since a reply that reaches c ends the loop
  // over the rest.
  void reply(int32_t i, int32_t r) {
    attack_threat& t = attack_threats[i];
    if (r != 0 && t.reply_count < MAX_THREAT_REPLIES) t.replies[t.reply_count++] = r;
  }
  // The empty board points among nb_offsets entries 0..19 around q, decided
  // by coordinates: q may stand on the edge line.
  void near_points(int32_t i, int32_t q) {
    for (const auto& s : near_steps) {
      const int32_t r = window_point(q, 0, s[0], s[1]);
      if (r != 0 && BD[r] == EMPTY) reply(i, r);
    }
  }
  // Adds nothing for an empty or missing point. lib_list is filled from index 1, hence the offset
  // in the copy.
  void libs_of(int32_t i, int32_t q) {
    if (q == 0 || !is_stone(q)) return;
    list_army_libs(q);
    const int32_t n = lib_count;
    int32_t libs[BOARD_CELLS];
    std::copy(lib_list + 1, lib_list + 1 + n, libs);
    for (int32_t k = 0; k < n; ++k) reply(i, libs[k]);
  }
};

// Views the surroundings of p in orientation t, so each shape is written once and tested in eight.
// q gives 0 for a cell off the board; safety, wab and line turn that into 0, but libs passes it
// on, so the tests check the colour of a cell before asking for its liberties.
struct shape_window {
  int32_t p;
  int t;
  int32_t q(int dx, int dy) const { return window_point(p, t, dx, dy); }
  int bd(int dx, int dy) const { return window_cell(p, t, dx, dy); }
  bool is(int dx, int dy, int c) const { return bd(dx, dy) == c; }
  bool empty(int dx, int dy) const { return bd(dx, dy) == EMPTY; }
  bool empty_or_off(int dx, int dy) const { return empty(dx, dy) || bd(dx, dy) == OFFBOARD; }
  int32_t libs(int dx, int dy) const { return libs_at(q(dx, dy)); }
  int32_t safety(int dx, int dy) const { return q(dx, dy) == 0 ? 0 : AVSBD[q(dx, dy)]; }
  int32_t wab(int dx, int dy) const { return q(dx, dy) == 0 ? 0 : WAB[q(dx, dy)]; }
  int32_t line(int dx, int dy) const { return q(dx, dy) == 0 ? 0 : MNQBD[q(dx, dy)]; }
  bool single(int dx, int dy) const { return is_stone(q(dx, dy)) && ASIZEI[ARMYAT[q(dx, dy)]] == 1; }
};

//   . . .        p: black, one stone, two liberties, weak (< 30)
//   . p .        X: black, strong; O: white, strong, (-1,0) lost
//   O . .           to a ladder with black first
//   X O
int32_t cross_cut(const shape_window& w) {
  if (w.libs(0, 0) != 2 || !w.single(0, 0)) return 0;
  if (!w.is(-1, 1, BLACK) || !w.is(-1, 0, WHITE) || !w.is(0, 1, WHITE)) return 0;
  if (TDDBD[w.q(-1, 0)] != 1) return 0;
  if (w.safety(0, 0) >= 30 || w.safety(-1, 1) <= 70 || w.safety(-1, 0) <= 70 || w.safety(0, 1) <= 70) return 0;
  if (w.libs(0, 1) > 2) return 0;
  if (!w.empty(1, 0) || !w.empty(0, -1) || !w.empty(1, -1)) return 0;
  if (!w.empty_or_off(0, -2) || !w.empty_or_off(1, -2) || !w.empty_or_off(2, 0) || !w.empty_or_off(2, -1))
    return 0;
  threat_builder b;
  // White threatens on either liberty of p. Black may answer on the other one or on a liberty of
  // either white cutting army.
  int32_t i = b.add_threat(w.q(1, 0));
  b.reply(i, w.q(0, -1));
  b.libs_of(i, w.q(0, 1));
  b.libs_of(i, w.q(-1, 0));
  i = b.add_threat(w.q(0, -1));
  b.reply(i, w.q(1, 0));
  b.libs_of(i, w.q(0, 1));
  b.libs_of(i, w.q(-1, 0));
  // An empty (1,1) beside an army with one liberty must be that liberty, so white extending there
  // is a further threat. The same holds for (-1,-1) below.
  if (w.libs(0, 1) == 1 && w.empty(1, 1)) {
    i = b.add_threat(w.q(1, 1));
    b.reply(i, w.q(1, 0));
    b.libs_of(i, w.q(-1, 0));
  }
  if (w.libs(-1, 0) == 1 && w.empty(-1, -1)) {
    i = b.add_threat(w.q(-1, -1));
    b.reply(i, w.q(1, 0));
    b.libs_of(i, w.q(0, 1));
  }
  return 70;
}

// p next to a strong white army in atari at (1,0).
int32_t atari(const shape_window& w) {
  if (w.libs(0, 0) < 2 || !w.is(1, 0, WHITE) || w.safety(1, 0) <= 60 || w.libs(1, 0) != 1) return 0;
  const int32_t white = ARMYAT[w.q(1, 0)];
  int32_t black_army = 0;
  int black_armies = 0;
  for (int32_t s = white; s != 0; s = NEXTM[s])
    for_each_neighbour(s, [&](int32_t n) {
      // Counts black armies in atari that touch the white one. Only the first is remembered, which
      // is enough because more than one rejects the shape.
      if (BD[n] != BLACK || ALIBSI[ARMYAT[n]] != 1 || ARMYAT[n] == black_army) return;
      if (black_armies == 0) black_army = ARMYAT[n];
      ++black_armies;
    });
  if (black_armies > 1) return 0;
  list_army_libs(white);
  const int32_t white_lib = lib_count > 0 ? lib_list[1] : 0;
  if (white_lib == 0) return 0;
  threat_builder b;
  // White's first threat is to extend from the atari; the second, if a touching black army is
  // itself in atari, is to take its last liberty.
  int32_t i = b.add_threat(white_lib);
  b.near_points(i, w.p);
  if (black_armies == 1) {
    list_army_libs(black_army);
    const int32_t black_lib = lib_count > 0 ? lib_list[1] : 0;
    if (black_lib != 0) {
      i = b.add_threat(black_lib);
      b.near_points(i, w.p);
    }
  }
  static const int32_t by_size[7] = {50, 55, 60, 70, 75, 80, 90};
  const int32_t size = ASIZEI[white];
  // Indexed by army size, with 7 and above sharing the last entry: one stone gives 50, three give
  // 60, ten give 90.
  int32_t weight = by_size[std::min(size, 7) - 1];
  // Tries the capture itself. If the capturing stone would be left with one liberty the weight
  // drops by 20, for example from 50 to 30.
  if (black_armies == 0) {
    TrialMove fill;
    if (fill.play(BLACK, white_lib) && libs_at(white_lib) == 1) weight = std::max(0, weight - 20);
  }
  return weight;
}

int32_t shoulder_hit(const shape_window& w) {
  // Fixes the orientation: (0,-1) must lie on the lower line, so the cells with negative dy are
  // those toward the edge.
  if (MNQBD[w.p] != 4 || w.line(0, -1) != 3 || MAXQ[w.p] < 5) return 0;
  if (w.libs(0, 0) < 4 || w.safety(0, 0) <= 80) return 0;
  if (w.wab(0, -2) <= 90 || w.wab(1, -2) <= 90) return 0;
  if (!w.is(-1, -1, WHITE) || w.is(-2, -2, WHITE)) return 0;
  static const int cells[12][2] = {{-1, 0},  {1, 0},  {0, -1},  {1, -1},  {-1, -2}, {0, -2},
                                   {1, -2}, {2, -2}, {-1, -3}, {0, -3}, {1, -3},  {2, -3}};
  for (const auto& c : cells)
    if (!w.empty(c[0], c[1])) return 0;
  // The two threats are the points that touch both p and the white stone on its diagonal.
  threat_builder b;
  b.near_points(b.add_threat(w.q(0, -1)), w.p);
  b.near_points(b.add_threat(w.q(-1, 0)), w.p);
  return 50;
}

// p faces the gap between two lone white stones, and white's threat is to fill it at (1,0). Four
// liberties on each stone already imply that this point is empty. The weight runs from 30 to 50, 5
// for each of four outer cells without a white stone.
int32_t peep(const shape_window& w) {
  if (w.libs(0, 0) < 4) return 0;
  for (int dy : {1, -1})
    if (!w.is(1, dy, WHITE) || !w.single(1, dy) || w.libs(1, dy) != 4 || w.safety(1, dy) <= 60) return 0;
  if (!w.empty(2, -2) || !w.empty(2, 2) || !w.empty(2, 0)) return 0;
  if (w.is(3, 1, WHITE) || w.is(3, 0, WHITE) || w.is(3, -1, WHITE)) return 0;
  int open = 0;
  for (auto [dx, dy] : {std::pair{3, -2}, std::pair{3, 2}, std::pair{0, 2}, std::pair{0, -2}})
    open += !w.is(dx, dy, WHITE);
  threat_builder b;
  b.near_points(b.add_threat(w.q(1, 0)), w.q(-1, 0));
  return 5 * (6 + open);
}

int32_t burst(const shape_window& w) {
  if (w.libs(0, 0) < 3 || w.safety(0, 0) <= 80) return 0;
  if (!w.empty(1, 0) || !w.empty(1, 1) || !w.is(0, 1, WHITE) || w.libs(0, 1) > 3) return 0;
  if (w.wab(2, 0) <= 80) return 0;
  threat_builder b;
  b.near_points(b.add_threat(w.q(1, 0)), w.q(-1, 0));
  // 10 for the shape and 10 for each side cell with WAB above 80, so 10 to 30.
  return 10 * (1 + (w.wab(2, 1) > 80) + (w.wab(2, -1) > 80));
}

// p is strong, the black army on its diagonal weak, and white holds one of the two points between
// them. White's threat is to take the other. The weight is 10 per stone of the weak army, up to
// 100.
int32_t threatened_diagonal(const shape_window& w) {
  if (!w.is(1, 1, BLACK) || w.safety(1, 1) >= 25 || !w.is(1, 0, WHITE) || !w.empty(0, 1)) return 0;
  if (w.safety(0, 0) <= 75) return 0;
  threat_builder b;
  b.near_points(b.add_threat(w.q(0, 1)), w.q(-1, -1));
  return std::min(100, 10 * ASIZEI[ARMYAT[w.q(1, 1)]]);
}

struct threat_shape {
  const char* kind;
  int32_t (*test)(const shape_window&);
};
constexpr threat_shape threat_shapes[6] = {
    {"cross cut", cross_cut}, {"atari", atari}, {"shoulder hit", shoulder_hit},
    {"peep", peep},           {"burst", burst}, {"thr di", threatened_diagonal},
};

}  // namespace

// Every shape is tried in one orientation before the next, so a later shape at t = 0 wins over a
// cross cut at t = 1. A point without a black stone gives 0 and an empty list.
int32_t find_attack_threats(int32_t p) {
  attack_threat_count = 0;
  attack_threat_kind = "";
  if (!on_board(p) || BD[p] != BLACK) return 0;
  for (int t = 0; t < 8; ++t)
    for (const threat_shape& s : threat_shapes) {
      const int32_t weight = s.test(shape_window{p, t});
      // A shape that has added threats ends the search even with weight 0; otherwise the next
      // shape would append to its list.
      if (attack_threat_count > 0 || weight > 0) {
        attack_threat_kind = s.kind;
        return weight;
      }
    }
  return 0;
}

// The patch is never positive, so this can only lower FVMBD[p] or leave it alone.
void eval_move_with_patch(int32_t p, int32_t reply) { FVMBD[p] += move_patch_score(p, reply); }

// Unlike ehm it leaves try_point as the caller set it. An unplayable point gives 0, which means no
// correction.
int32_t move_patch_score(int32_t p, int32_t reply) {
  const int32_t kept_tracking = influence_tracking;
  influence_tracking = 1;
  TrialMove stone;
  const bool played = stone.play(BLACK, p);
  influence_tracking = kept_tracking;
  if (!played) return 0;
  // Set with the candidate on the board and before the hook runs, so it holds the value without
  // the threat.
  original_simplified_val_of_pos = val_of_pos(0);
  threat_and_defence_hook(reply);
  // Only a loss counts: a patch_up_score of -12 is returned as it is, while 8 becomes 0.
  const int32_t patch = std::min(0, patch_up_score);
  influence_tracking = 1;
  stone.undo();
  influence_tracking = kept_tracking;
  return patch;
}
