// Area boards, their pattern corrections, the score count, ownership marks,
// complexity counts and the win probability.
#include "Area2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "Armies.h"
#include "evalboards.h"
#include "Fan.h"
#include "Grpeyes.h"
#include "Ladder.h"
#include "Loselad.h"
#include "Misc.h"
#include "run_state.h"
#include "sinks.h"
#include "trial.h"
#include "Valofpos.h"
#include "window.h"

int32_t area_spread = 3;
int32_t captured_stone_credit_black = 0;
int32_t captured_stone_credit_white = 0;

int32_t black_area_total = 0;
int32_t white_area_total = 0;
int32_t black_points = 0;
int32_t white_points = 0;
int32_t black_net = 0;
int32_t white_net = 0;
int32_t ownership_score = 0;
int32_t ownership_white_count = 0;
int32_t empty_region_count = 0;
int32_t chain_count = 0;
int32_t big_army_flag = 0;
int32_t scoring_safety_mode = 0;

namespace {

inline bool is_stone(int32_t q) { return BD[q] == BLACK || BD[q] == WHITE; }
inline bool empty_point(int32_t p) { return on_board(p) && BD[p] == EMPTY; }

// Board value at a window cell; 0 off the board.
inline int32_t at(const uint8_t* board, int32_t q) { return q == 0 ? 0 : board[q]; }
// Neighbour k (nb_offsets order) of a board point; a frame cell reads as
// OFFBOARD, and the frame is one cell wide, so entries 0..7 stay inside the arrays.
inline int32_t nb(int32_t p, int k) { return p + nb_offsets[k]; }

// The K largest of the values added, largest first; entries beyond those
// added read 0. Every value added is 0 or more, so the zeros the list starts
// with never displace one, and a value no larger than the K-th changes
// nothing the list answers.
template <int K>
struct top_values {
  int32_t v[K] = {};
  void add(int32_t x) {
    if (x <= v[K - 1]) return;
    int i = K - 1;
    while (i > 0 && v[i - 1] < x) {
      v[i] = v[i - 1];
      --i;
    }
    v[i] = x;
  }
  int32_t operator[](int i) const { return v[i]; }
};

void clear(uint8_t (&board)[BOARD_CELLS]) { std::memset(board, 0, sizeof board); }

// The strict area of colour c at p: 100 minus the strongest enemy pressure
// that the shape lets through, capped by limit (BFONI for black, WFBD for white).
int32_t strict_area(int32_t p, int32_t c, const uint8_t* limit, const uint8_t* efan) {
  const int32_t e = 3 - c;
  int32_t m = 0;
  for_each_neighbour(p, [&](int32_t q) {
    if (BD[q] != OFFBOARD) m = std::max<int32_t>(m, efan[q]);
  });
  int32_t cut = 0, link = 0;
  top_values<3> diag;
  for (int k = 4; k < 8; ++k) {
    const int32_t q = nb(p, k);
    if (BD[q] == OFFBOARD) continue;
    const int32_t w = efan[q];
    diag.add(w);
    const int32_t r = shared_points_of_colour(p, q, c);
    if (BD[q] == e) {
      if (r == 2) cut = std::max(cut, w);
      else link = std::max(link, w);
    } else if (r == 1) {
      cut = std::max(cut, w);
    } else if (r == 0) {
      link = std::max(link, w);
    }
  }
  cut = std::min(cut, diag[1]);
  int32_t x = std::max({link, cut, static_cast<int32_t>(efan[p]), m, diag[2]});
  if (MNQBD[p] == 1) x = std::max(x, diag[0] * 50 / 100);
  return std::min<int32_t>(100 - x, limit[p]);
}

// The loose area of colour c at p: 100 minus the pressure of the enemy fans.
int32_t loose_area(int32_t p, int32_t c, const uint8_t* efan) {
  const int32_t e = 3 - c;
  const bool edge = MNQBD[p] == 1;
  int32_t s = 0;
  top_values<2> orth, diag, diag_stones;
  top_values<3> all;
  bool own_near = false;
  for (int k = 0; k < 8; ++k) {
    const int32_t q = nb(p, k);
    const int32_t w = BD[q] == OFFBOARD ? 0 : efan[q];
    all.add(w);
    if (BD[q] == c) own_near = true;
    if (k < 4) {
      orth.add(w);
      if (BD[q] == e) s = std::max(s, w);
    } else {
      diag.add(w);
      if (BD[q] == e) diag_stones.add(w);
    }
  }
  int32_t x = std::max(s, orth[1]);
  if (edge) x = std::max(x, std::min(orth[0], diag[1]));
  x = own_near ? std::max(x, all[2] * 50 / 100) : std::max(x, all[2]);
  x = std::min(100, x + (edge ? diag_stones[0] : diag_stones[1]) * 20 / 100);
  return 100 - x;
}

}  // namespace

// ---- makeareaboards ------------------------------------------------------------------

void dilate_black_fan() {
  std::memcpy(BFONI, BFBD, sizeof BFONI);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!empty_point(p) || BFBD[p] == 100) continue;
    bool stone_near = false;
    for (int k = 0; k < 8; ++k) stone_near |= is_stone(nb(p, k));
    if (stone_near && TMBEBD[p] == 0) continue;
    int32_t m = BFBD[p];
    for (int k = 0; k < 8; ++k)
      if (BD[nb(p, k)] != OFFBOARD) m = std::max<int32_t>(m, BFBD[nb(p, k)]);
    BFONI[p] = static_cast<uint8_t>(m);
  }
}

void fill_zero_corner_fans() {
  for (uint8_t* fan : {BFBD, WFBD})
    for (int k = 0; k < 4; ++k)
      if (fan[corner_points[k]] == 0)
        fan[corner_points[k]] = std::min(fan[corner_neighbour_a[k]], fan[corner_neighbour_b[k]]);
}

void credit_stones() {
  captured_stone_credit_black = captured_stone_credit_white = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || !is_stone(p)) continue;
    if (chinese_rules) {
      BAB[p] = BFBD[p];
      WAB[p] = WFBD[p];
    } else if (BD[p] == BLACK) {
      const int32_t v = capture_makes_ko(p) ? 100 - 70 * AVSBD[ko_side_point] / 100 : WFBD[p];
      captured_stone_credit_white += v;
      CPBD[p] = static_cast<uint8_t>(2 * v);
    } else {
      captured_stone_credit_black += BFBD[p];
      CPBD[p] = static_cast<uint8_t>(2 * BFBD[p]);
    }
  }
}

void dilate_white_fan() {
  std::memcpy(CTW, WFBD, sizeof CTW);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!empty_point(p) || CTW[p] == 100) continue;
    int32_t m = WFBD[p];
    for_each_neighbour(p, [&](int32_t q) {
      if (BD[q] != OFFBOARD) m = std::max<int32_t>(m, WFBD[q]);
    });
    CTW[p] = static_cast<uint8_t>(m);
  }
}

void correct_white_area(int32_t p) {
  auto cell = [p](int t, int dx, int dy) { return window_point(p, t, dx, dy); };
  auto bd = [p](int t, int dx, int dy) { return window_cell(p, t, dx, dy); };
  // A strong black stone two points away, with the points between open,
  // limits white's area by its own fan.
  bool black_fan_near = false;
  for_each_neighbour(p, [&](int32_t q) { black_fan_near |= BD[q] != OFFBOARD && BFBD[q] > 0; });
  if (WAB[p] > 0 && black_fan_near) {
    for (int t = 0; t < 4; ++t) {
      const int32_t s = cell(t, 2, 0);
      if (s == 0 || BD[s] != BLACK || libs_at(s) <= 3) continue;
      if (bd(t, 1, 0) != EMPTY || bd(t, 0, 1) != EMPTY || bd(t, 1, 1) != EMPTY ||
          bd(t, 1, -1) != EMPTY || bd(t, 0, -1) != EMPTY)
        continue;
      if (bd(t, 2, 1) == WHITE || bd(t, 2, -1) == WHITE) continue;
      WAB[p] = std::min<uint8_t>(WAB[p], static_cast<uint8_t>(100 - BFBD[s]));
    }
  }
  // An open corner of white's fan with weak black fans behind it.
  top_values<1> orth_black;
  top_values<2> diag_black;
  for (int k = 0; k < 8; ++k) {
    const int32_t q = nb(p, k);
    if (BD[q] != BLACK) continue;
    if (k < 4) orth_black.add(BFBD[q]);
    else diag_black.add(BFBD[q]);
  }
  if (WAB[p] < 100 && WFBD[p] > 0 && orth_black[0] < 100 && diag_black[1] < 100 && MNQBD[p] != 1) {
    for (int t = 0; t < 4; ++t) {
      if (bd(t, 1, 0) != EMPTY || bd(t, 1, 1) != EMPTY || bd(t, 0, 1) != EMPTY) continue;
      if (bd(t, 2, 0) == BLACK || bd(t, 0, 2) == BLACK) continue;
      if (bd(t, 2, 1) == BLACK && bd(t, 1, 2) == BLACK) continue;
      int32_t m = std::max({at(BFBD, cell(t, -1, 1)), at(BFBD, cell(t, -1, 0)), at(BFBD, cell(t, 0, -1)),
                            at(BFBD, cell(t, 1, -1))});
      if (!(bd(t, 0, -1) == WHITE && bd(t, -1, 0) == WHITE)) m = std::max(m, at(BFBD, cell(t, -1, -1)));
      WAB[p] = std::max<uint8_t>(WAB[p], static_cast<uint8_t>(100 - m));
    }
  }
}

void scan_area_point(int32_t p) {
  if (BFONI[p] > 0) BAB[p] = static_cast<uint8_t>(strict_area(p, BLACK, BFONI, WFBD));
  B1A[p] = static_cast<uint8_t>(loose_area(p, BLACK, WFBD));
  if (WFBD[p] > 0) WST[p] = static_cast<uint8_t>(strict_area(p, WHITE, WFBD, BFBD));
  WAB[p] = static_cast<uint8_t>(loose_area(p, WHITE, BFBD));
  correct_white_area(p);
}

void make_eye_support_board() {
  clear(WCG2);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!empty_point(p)) continue;
    int32_t s = BEWEP[p];
    for (int k = 0; k < 8; ++k)
      if (BD[nb(p, k)] != OFFBOARD) s += BEWEP[nb(p, k)];
    WCG2[p] = BEWEP[p] == 100 ? 100 : s > 300 ? 100 : s > 200 ? 90 : s > 100 ? 50 : s > 50 ? 20 : 0;
  }
  // A wall of white eye support two lines away reaches over an open point.
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!empty_point(p) || WCG2[p] >= 100) continue;
    bool black_near = false;
    for (int k = 0; k < 8; ++k) black_near |= BD[nb(p, k)] == BLACK;
    if (black_near) continue;
    for (int t = 0; t < 4; ++t) {
      const int32_t a = at(BEWEP, window_point(p, t, -2, -1));
      const int32_t b = at(BEWEP, window_point(p, t, -2, 0));
      const int32_t c = at(BEWEP, window_point(p, t, -2, 1));
      if (a == 0 || b == 0 || c == 0 || window_point(p, t, -1, 0) == 0) continue;
      WCG2[p] = std::max<uint8_t>(WCG2[p], static_cast<uint8_t>(std::min(100, (a + b + c) / 3)));
    }
  }
}

namespace {

// What each board cell tells the blocks that see it, worked out once per
// cell rather than once per block.
enum : uint8_t { kStone = 1, kOwnStrong = 2, kEnemyStrong = 4, kFirstLine = 8 };
uint8_t cell_flags[BOARD_CELLS];
// The flags of two or three cells in a row (row2, row3) and of three in a
// column (col3) from q on: a block's flags are the OR of its cells', so of
// the runs that make up its rows.
uint8_t row2[BOARD_CELLS], row3[BOARD_CELLS], col3[BOARD_CELLS];

// The cells' flags for colour c and the runs made of them.
inline void mark_cells(int32_t c) {
  const uint8_t* cfan = c == BLACK ? BFBD : WFBD;
  const uint8_t* efan = c == BLACK ? WFBD : BFBD;
  for (int32_t q = first_point; q <= last_point; ++q)
    cell_flags[q] = static_cast<uint8_t>((BD[q] == c ? kStone : 0) | (cfan[q] > 50 ? kOwnStrong : 0) |
                                         (efan[q] > 50 ? kEnemyStrong : 0) | (MNQBD[q] == 1 ? kFirstLine : 0));
  const int32_t s = stride;
  for (int32_t q = first_point; q + 1 <= last_point; ++q)
    row2[q] = static_cast<uint8_t>(cell_flags[q] | cell_flags[q + 1]);
  for (int32_t q = first_point; q + 2 <= last_point; ++q)
    row3[q] = static_cast<uint8_t>(cell_flags[q] | cell_flags[q + 1] | cell_flags[q + 2]);
  for (int32_t q = first_point; q + 2 * s <= last_point; ++q)
    col3[q] = static_cast<uint8_t>(cell_flags[q] | cell_flags[q + s] | cell_flags[q + 2 * s]);
}

// A block whole on the board: 14 for a stone of its colour, else 1 for a
// strong fan of its own only (extras); 1 more on the first line (extras).
inline int32_t block_sum(uint8_t f, bool extras) {
  int32_t v = 0;
  if (f & kStone) v += 14;
  else if (extras && (f & kOwnStrong) && !(f & kEnemyStrong)) v += 1;
  if (extras && (f & kFirstLine)) v += 1;
  return v;
}

// The eight blocks of a point three lines or more from every edge, whole on
// the board (s is the stride).
inline int32_t inner_point_sum(int32_t p, int32_t s, bool extras) {
  const uint8_t blocks_flags[8] = {
      row3[p + 1],
      col3[p + s],
      row3[p - 3],
      col3[p - 3 * s],
      static_cast<uint8_t>(row3[p + s + 1] | row3[p + 2 * s + 1] | row3[p + 3 * s + 1]),
      static_cast<uint8_t>(row3[p + s - 3] | row3[p + 2 * s - 3] | row3[p + 3 * s - 3]),
      static_cast<uint8_t>(row3[p - s - 3] | row3[p - 2 * s - 3] | row3[p - 3 * s - 3]),
      static_cast<uint8_t>(row3[p - s + 1] | row3[p - 2 * s + 1] | row3[p - 3 * s + 1]),
  };
  int32_t sum = 0;
  for (uint8_t f : blocks_flags) sum += block_sum(f, extras);
  return sum;
}

// The eight blocks around a point, as (dx, dy) ranges in TWIST table 0.
struct block {
  int x0, x1, y0, y1;
};
constexpr block blocks[8] = {
    {1, 3, 0, 0},   {0, 0, 1, 3},   {-3, -1, 0, 0}, {0, 0, -3, -1},  // east, south, west, north
    {1, 3, 1, 3},   {-3, -1, 1, 3}, {-3, -1, -3, -1}, {1, 3, -3, -1},  // SE, SW, NW, NE
};

// Nearer an edge each block is cut to its cells on the board, each row of
// the cut a run of one to three cells; a block that loses any cell reaches
// off the board (9, in place of the first-line point).
inline int32_t edge_point_sum(int32_t p, int32_t s, int x, int y, bool extras) {
  int32_t sum = 0;
  for (const block& b : blocks) {
    const int x0 = std::max(b.x0, 1 - x), x1 = std::min(b.x1, boardsize - x);
    const int y0 = std::max(b.y0, 1 - y), y1 = std::min(b.y1, boardsize - y);
    const bool off = x0 != b.x0 || x1 != b.x1 || y0 != b.y0 || y1 != b.y1;
    uint8_t f = 0;
    if (x0 <= x1) {
      const uint8_t* run = x1 == x0 ? cell_flags : x1 - x0 == 1 ? row2 : row3;
      for (int dy = y0; dy <= y1; ++dy) f |= run[p + dy * s + x0];
    }
    if (f & kStone) sum += 14;
    else if (extras && (f & kOwnStrong) && !(f & kEnemyStrong)) sum += 1;
    if (off) sum += 9;
    else if (extras && (f & kFirstLine)) sum += 1;
  }
  return sum;
}

// The block sums of every empty point.
inline void sum_blocks(uint8_t* sums) {
  const bool extras = play_level > 70;
  const int32_t s = stride;  // a local: the stores to sums could alias the global
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!empty_point(p)) continue;
    const int x = XORD[p], y = YORD[p];
    if (x >= 4 && x <= boardsize - 3 && y >= 4 && y <= boardsize - 3)
      sums[p] = static_cast<uint8_t>(inner_point_sum(p, s, extras));
    else
      sums[p] = static_cast<uint8_t>(edge_point_sum(p, s, x, y, extras));
  }
}

// Each summed point's second value: the mean of the fourth and fifth highest
// of its eight neighbours' sums (a stone or the edge counting 100).
inline void sum_neighbours(const uint8_t* sums, uint8_t* sums2) {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || sums[p] == 0) continue;
    top_values<5> v;
    for (int k = 0; k < 8; ++k) {
      const int32_t q = nb(p, k);
      v.add(BD[q] == EMPTY ? sums[q] : 100);
    }
    sums2[p] = static_cast<uint8_t>((v[3] + v[4]) / 2);
  }
}

// Scales the area board by the second sums (41 and over keep it whole) and
// keeps the factor.
inline void scale_area(const uint8_t* sums2, uint8_t* areab, uint8_t* factor) {
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!empty_point(p) || areab[p] == 0) continue;
    const int32_t m = std::min(100, sums2[p] * 100 / 41);
    factor[p] = static_cast<uint8_t>(m);
    areab[p] = static_cast<uint8_t>(areab[p] * m / 100);
  }
}

}  // namespace

void spread_area() {
  clear(BSS);
  clear(WSS);
  clear(BSS2);
  clear(WSS2);
  clear(BABM);
  clear(WABM);
  for (int32_t c = BLACK; c <= WHITE; ++c) {
    if (c == BLACK && !use_win_probability) continue;
    uint8_t* sums = c == BLACK ? BSS : WSS;
    uint8_t* sums2 = c == BLACK ? BSS2 : WSS2;
    mark_cells(c);
    sum_blocks(sums);
    sum_neighbours(sums, sums2);
    scale_area(sums2, c == BLACK ? B1A : WAB, c == BLACK ? BABM : WABM);
  }
  area_shape_adjust();
}

void area_shape_adjust() {
  // White's corner shape: white stones or the edge on two sides, no black
  // stone in the corner between them.
  //   . e e        e: a white stone, the edge or the first line at
  //   e w . .         (-2,0) or (-2,1), and at (0,-2) or (1,-2)
  //   . . p        w: (-1,-1), whose fan carries into (-1,0) and (0,-1)
  auto edgeish = [](int32_t q) { return q == 0 || BD[q] == WHITE || MNQBD[q] == 1; };
  static const int no_black[8][2] = {{-2, 0}, {-1, 0}, {-2, -1}, {-1, -1},
                                     {0, -1}, {-2, -2}, {-1, -2}, {0, -2}};
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!empty_point(p) || WAB[p] >= 100 || MNQBD[p] < 2) continue;
    for (int t = 0; t < 8; ++t) {
      auto cell = [p, t](int dx, int dy) { return window_point(p, t, dx, dy); };
      if (!edgeish(cell(-2, 0)) && !edgeish(cell(-2, 1))) continue;
      if (!edgeish(cell(0, -2)) && !edgeish(cell(1, -2))) continue;
      bool black = false;
      for (const auto& d : no_black) black |= window_cell(p, t, d[0], d[1]) == BLACK;
      if (black) continue;
      const int32_t w = at(WFBD, cell(-1, -1));
      const int32_t left = cell(-1, 0), up = cell(0, -1);
      if (left != 0 && BD[left] == EMPTY)
        WAB[left] = std::max<uint8_t>(WAB[left],
                                      static_cast<uint8_t>((100 - at(BFBD, cell(-1, 1))) * w / 100));
      if (up != 0 && BD[up] == EMPTY)
        WAB[up] = std::max<uint8_t>(WAB[up], static_cast<uint8_t>((100 - at(BFBD, cell(1, -1))) * w / 100));
    }
  }
}

void apply_eye_potential() {
  for (int32_t p = first_point; p <= last_point; ++p)
    if (on_board(p)) WST[p] = static_cast<uint8_t>(std::min<int32_t>(WST[p], std::max(0, 100 - BEBEP[p])));
  std::memcpy(BABBIM, BAB, sizeof BABBIM);
  clear(AIP);
  for (int32_t p = first_point; p <= last_point; ++p) {
    // Off the first line the 24 ring points reach the frame at most.
    if (!empty_point(p) || MNQBD[p] < 2 || IPBD[p] == 0) continue;
    int32_t s = IPBD[p];
    for (int k = 0; k < 24; ++k) {
      const int32_t q = p + nb_offsets_b[k];
      if (BD[q] == EMPTY) s += IPBD[q];
    }
    AIP[p] = static_cast<uint8_t>(std::min(100, s / 20));
  }
  for (int32_t p = first_point; p <= last_point; ++p)
    WCG3[p] = std::max({WCG2[p], AIP[p], WSFW2P[p]});
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!empty_point(p) || BAB[p] == 0 || WEF[p] != 0) continue;
    int32_t m = WCG3[p];
    for_each_neighbour(p, [&](int32_t q) {
      if (BD[q] != OFFBOARD) m = std::max<int32_t>(m, WCG3[q]);
    });
    BAB[p] = static_cast<uint8_t>(std::min<int32_t>(BAB[p], 100 - m));
  }
}

void false_eye_test() {
  // An eye point of colour c whose c stones an enemy diagonal stone cuts:
  //   first line (edge above):   . p c      elsewhere:  c p c
  //                              . c E                  E c E
  // The connection test asks whether the cut stone's group still holds
  // (it touches an eye or a weak enemy stone).
  clear(FEB);
  clear(FETB);
  std::vector<int32_t> marks;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!empty_point(p)) continue;
    const bool edge = MNQBD[p] == 1;
    for (int32_t c = BLACK; c <= WHITE; ++c) {
      const int32_t e = 3 - c;
      const uint8_t* efan = c == BLACK ? WFBD : BFBD;
      uint8_t* areab = c == BLACK ? BAB : WAB;
      if ((c == BLACK ? BFBD : WFBD)[p] == 0) continue;
      int own = 0;
      bool safe_enemy = false;
      for_each_neighbour(p, [&](int32_t q) {
        own += BD[q] == c;
        safe_enemy |= BD[q] == e && AVSBD[q] == 100;
      });
      if (safe_enemy || own < 2) continue;
      int enemies = 0;
      for (int k = 4; k < 8; ++k) enemies += BD[nb(p, k)] == e && AVSBD[nb(p, k)] > 0;
      if (enemies < (edge ? 1 : 2)) continue;
      for (int t = 0; t < 4; ++t) {
        auto cell = [p, t](int dx, int dy) { return window_point(p, t, dx, dy); };
        auto holds = [](int32_t q, int32_t colour) { return q != 0 && BD[q] == colour; };
        auto live_enemy = [&](int32_t q) { return holds(q, e) && AVSBD[q] > 0; };
        std::vector<int32_t> own_stones{cell(1, 0), cell(0, 1)};
        int32_t saf, beside_a, beside_b, weight;
        if (edge) {
          if (!holds(cell(1, 0), c) || !holds(cell(0, 1), c) || !live_enemy(cell(1, 1))) continue;
          saf = AVSBD[cell(1, 1)];
          beside_a = cell(2, 1);
          beside_b = cell(1, 2);
          weight = 10;
        } else {
          if (!holds(cell(1, 0), c) || !holds(cell(0, 1), c) || !holds(cell(-1, 0), c) ||
              !live_enemy(cell(1, 1)) || !live_enemy(cell(-1, 1)))
            continue;
          own_stones.push_back(cell(-1, 0));
          saf = std::min(AVSBD[cell(1, 1)], AVSBD[cell(-1, 1)]);
          beside_a = cell(2, 1);
          beside_b = cell(-2, 1);
          weight = holds(cell(0, -1), c) ? 25 : 20;
        }
        FEB[p] = static_cast<uint8_t>(std::min(255, FEB[p] + weight));
        marks.push_back(p);
        marks.insert(marks.end(), own_stones.begin(), own_stones.end());
        marks.push_back(cell(1, 1));
        if (!edge) marks.push_back(cell(-1, 1));
        if (!group_touches_eye_or_weak_enemy(c, cell(0, 1))) {
          areab[p] = static_cast<uint8_t>(std::min<int32_t>(areab[p], 100 - saf));
        } else {
          FEB[p] = static_cast<uint8_t>(std::min(255, FEB[p] + 100));
          int32_t v = 100;
          for (int32_t s : own_stones) v = std::min<int32_t>(v, AVSBD[s]);
          v = std::max(v, 100 - saf);
          v = std::min(v, 100 - std::max(at(efan, beside_a), at(efan, beside_b)));
          areab[p] = static_cast<uint8_t>(v);
        }
      }
    }
  }
  // The flood of the connection test needs FETB clear, so the shapes are
  // marked only once every test is done.
  for (int32_t q : marks) FETB[q] = 1;
}

void measure_area_spread() {
  int32_t sum = 0;
  for (int32_t p = first_point; p <= last_point; ++p)
    if (empty_point(p)) sum += iabs(B1A[p] - BAB[p]) + iabs(WAB[p] - WST[p]);
  area_spread = std::max(3, sum / 100 / 4);
}

void makeareaboards() {
  debug_printf("makeareaboards() entry\n");
  clear(CPBD);
  clear(BAB);
  clear(WAB);
  clear(B1A);
  clear(NBAB);
  clear(NWAB);
  clear(WST);
  dilate_black_fan();
  fill_zero_corner_fans();
  credit_stones();
  dilate_white_fan();
  make_empty_point_values();
  make_eye_support_board();
  debug_printf("makeareaboards() scan\n");
  for (int32_t p = first_point; p <= last_point; ++p)
    if (empty_point(p)) scan_area_point(p);
  debug_printf("makeareaboards() endscan -pre areamods\n");
  engine_yield_point();
  spread_area();
  engine_yield_point();
  debug_printf("makeareaboards() stage -post areamods\n");
  apply_eye_potential();
  engine_yield_point();
  false_eye_test();
  measure_area_spread();
  engine_yield_point();
  debug_printf("makeareaboards() exit\n");
}

// ---- Area adjustments by pattern ----------------------------------------------------

namespace {

// Liberties of the army at point copied out of lib_list, which the readers reuse.
std::vector<int32_t> liberties_of(int32_t point) {
  list_army_libs(point);
  return std::vector<int32_t>(lib_list + 1, lib_list + 1 + lib_count);
}

// Army ids of the orthogonal neighbours of an army's stones that hold colour.
template <typename F>
void for_each_adjacent_stone(int32_t army, int32_t colour, F f) {
  for (int32_t s = army; s != 0; s = NEXTM[s])
    for_each_neighbour(s, [&](int32_t q) {
      if (BD[q] == colour) f(q);
    });
}

void mark_black_fight(int32_t army) {
  const std::vector<int32_t> libs = liberties_of(army);
  // White's atari: the liberty of least black area where a white stone
  // keeps more than one liberty and survives a loose ladder.
  int32_t a = 0, best = 1000;
  for (int32_t l : libs) {
    if (BAB[l] >= best) continue;
    TrialMove w;
    if (!w.play(WHITE, l)) continue;
    if (libs_at(l) > 1 && loose_ladder(l, BLACK) != 1) {
      a = l;
      best = BAB[l];
    }
  }
  if (a == 0) return;
  int32_t o = 0, best_o = 1000;
  for (int32_t l : libs)
    if (l != a && BAB[l] <= best_o) {
      o = l;
      best_o = BAB[l];
    }
  TrialMove atari;
  if (!atari.play(WHITE, a)) return;
  if (BD[army] != BLACK || loose_ladder(army, WHITE) != 1) return;
  for (int32_t r : libs) {
    if (r == a) continue;
    TrialMove defence;
    if (!defence.play(BLACK, r)) continue;
    if (libs_at(army) > 1 && loose_ladder(r, WHITE) == 2 && loose_ladder(a, BLACK) == 1) return;
  }
  int32_t e = 0;
  for_each_adjacent_stone(army, WHITE, [&](int32_t q) { e = std::max<int32_t>(e, WFBD[q]); });
  int32_t mark_at = 0, mark = -1;
  for_each_neighbour(a, [&](int32_t n) {
    if (BD[n] != EMPTY || WAB[n] == 0) return;
    const int32_t v = AVSBD[army] * WAB[n] / 100;
    if (v > mark) {
      mark = v;
      mark_at = n;
    }
  });
  if (mark_at != 0) NBAB[mark_at] = static_cast<uint8_t>(mark);
  if (o != 0) NBAB[o] = static_cast<uint8_t>(std::max(0, e + BAB[o] - 100));
}

void mark_white_fight(int32_t army) {
  const std::vector<int32_t> libs = liberties_of(army);
  int32_t c = 0, best = 1000;
  for (int32_t l : libs)
    if (WAB[l] <= best) {
      c = l;
      best = WAB[l];
    }
  if (c == 0 || WAB[c] == 0) return;
  int32_t d = 100;
  for_each_adjacent_stone(army, BLACK, [&](int32_t q) { d = std::min<int32_t>(d, AVSBD[q]); });
  NWAB[c] = static_cast<uint8_t>(std::max(0, d + WAB[c] - 100));
}

}  // namespace

void make_fight_area_marks() {
  std::vector<uint8_t> done(BOARD_CELLS, 0);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || BD[p] != BLACK || done[ARMYAT[p]]) continue;
    // The first stone seen decides for its army.
    const int32_t army = ARMYAT[p];
    done[army] = 1;
    const int32_t libs = ALIBSI[army];
    if (libs < 2 || libs > 3 || TDDBD[p] != 2) continue;
    mark_black_fight(army);
  }
  std::fill(done.begin(), done.end(), 0);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || BD[p] != WHITE || done[ARMYAT[p]]) continue;
    done[ARMYAT[p]] = 1;
    if (TDDBD[p] == 1) mark_white_fight(ARMYAT[p]);
  }
}

namespace {

// One orientation of the pattern window around p; edges lie towards -dy.
struct area_window {
  int32_t p;
  int t;
  int32_t q(int dx, int dy) const { return window_point(p, t, dx, dy); }
  int bd(int dx, int dy) const { return window_cell(p, t, dx, dy); }
  int line(int dx, int dy) const { return q(dx, dy) == 0 ? 0 : MNQBD[q(dx, dy)]; }
  bool is(int dx, int dy, int colour) const { return bd(dx, dy) == colour; }
  bool empty(int dx, int dy) const { return bd(dx, dy) == EMPTY; }
  bool all_empty(std::initializer_list<std::pair<int, int>> cells) const {
    for (auto [dx, dy] : cells)
      if (!empty(dx, dy)) return false;
    return true;
  }
  bool none_of(int colour, std::initializer_list<std::pair<int, int>> cells) const {
    for (auto [dx, dy] : cells)
      if (is(dx, dy, colour)) return false;
    return true;
  }
  int32_t val(const uint8_t* board, int dx, int dy) const { return at(board, q(dx, dy)); }
  // Writes only on board cells.
  void set(uint8_t* board, int dx, int dy, int32_t v) const {
    if (q(dx, dy) != 0) board[q(dx, dy)] = static_cast<uint8_t>(std::clamp(v, 0, 100));
  }
  void raise(uint8_t* board, int dx, int dy, int32_t v) const {
    if (q(dx, dy) != 0 && board[q(dx, dy)] < v) set(board, dx, dy, v);
  }
  void cap(uint8_t* board, int dx, int dy, int32_t v) const {
    if (q(dx, dy) != 0 && board[q(dx, dy)] > v) set(board, dx, dy, v);
  }
  bool white_stone_libs_over(int dx, int dy, int32_t n) const {
    return is(dx, dy, WHITE) && libs_at(q(dx, dy)) > n;
  }
};

void edge_forcing_moves(const area_window& w) {
  if (w.line(0, 0) != 3 || w.line(0, -1) != 2) return;
  if (!w.is(-1, 0, BLACK) || !w.is(1, 0, BLACK) || !w.white_stone_libs_over(0, 1, 2)) return;
  if (!w.all_empty({{0, 0}, {2, 0}, {1, 1}, {2, 1}})) return;
  for (int dy = -2; dy <= -1; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (!w.empty(dx, dy)) return;
  debug_printf("!!! Area adjustment: edge forcing moves\n");
  w.cap(BAB, 2, 0, 100 - w.val(AVSBD, 0, 1));
}

void white_area_mods(const area_window& w) {
  if (w.line(0, 0) != 3 || w.line(0, -1) != 2 || !w.is(0, 0, WHITE)) return;
  const int32_t u = w.val(WAB, -1, -1);
  if (u == 0 || (w.val(WAB, 0, -1) >= 100 && w.val(WAB, 0, -2) >= 100)) return;
  if (!w.all_empty({{0, -1}, {0, -2}})) return;
  if (!w.none_of(BLACK, {{1, 0}, {2, 0}, {3, 0}, {3, -1}, {3, -2}, {1, -1}, {1, -2}, {2, -2}})) return;
  debug_printf("   %s-", point_name(w.q(0, -1)));
  debug_printf("%s white area mods\n", point_name(w.q(0, -2)));
  w.raise(WAB, 0, -1, u);
  w.raise(WAB, 0, -2, u);
}

void black_destroys_white_area(const area_window& w) {
  if (!w.is(0, 0, BLACK)) return;
  if (!w.all_empty({{1, 0}, {2, 0}, {0, -1}, {1, -1}, {2, -1}, {0, -2}, {1, -2}, {2, -2}})) return;
  static const int cells[5][2] = {{2, 0}, {2, -1}, {2, -2}, {1, -2}, {0, -2}};
  bool some = false;
  for (const auto& c : cells) some |= w.val(WAB, c[0], c[1]) > 0;
  if (!some) return;
  debug_printf("!!! Area adjustment: black destroys white area:\n");
  const int32_t cap = 100 - BFBD[w.p] / 2;
  for (const auto& c : cells) w.cap(WAB, c[0], c[1], cap);
}

void black_second_line_white_on_top(const area_window& w) {
  if (w.line(0, -1) != 1 || w.val(MAXQ, 0, -1) <= 3 || !w.is(0, 0, BLACK)) return;
  if (ASIZEI[ARMYAT[w.p]] != 1 || libs_at(w.p) != 3 || !w.white_stone_libs_over(0, 1, 2)) return;
  if (!w.all_empty({{-2, 0}, {-1, -1}})) return;
  if (!w.none_of(BLACK, {{1, -1}, {2, -1}, {3, -1}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}})) return;
  debug_printf("!!! Area adjustment: blk on 2nd line white on top:\n");
  const int32_t m = std::max(w.val(BFBD, 2, 1), w.val(BFBD, 3, 0));
  if (w.empty(2, 0)) w.raise(WAB, 2, 0, 100 - m);
  w.raise(WAB, 2, -1, 100 - w.val(BFBD, 3, 0));
  w.set(BAB, -1, 0, 100 - w.val(WFBD, 1, 0));
  w.set(BAB, -1, -1, 100 - w.val(WFBD, 1, 0));
}

// The two rules with white diagonally above a black second-line stone;
// supported asks for black help at (1,0), (0,1) or (1,1) instead of space.
void black_second_line_white_diagonal(const area_window& w, bool supported) {
  if (w.line(0, -1) != 1 || w.val(MAXQ, 0, -1) <= 2 || !w.is(0, 0, BLACK)) return;
  if (!w.is(-1, 1, WHITE) || w.val(AVSBD, -1, 1) <= 49) return;
  if (!w.all_empty({{-3, 0}, {-2, 0}, {-1, 0}, {-3, -1}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}})) return;
  if (supported) {
    if (!w.none_of(WHITE, {{1, 0}, {0, 1}, {1, 1}})) return;
    if (!w.is(1, 0, BLACK) && !w.is(0, 1, BLACK) && !w.is(1, 1, BLACK)) return;
  } else if (!w.all_empty({{1, 0}, {0, 1}, {1, 1}})) {
    return;
  }
  if (!w.none_of(BLACK, {{-4, 1}, {-3, 1}, {-2, 1}, {-4, 0}, {-4, -1}})) return;
  const int32_t v = w.val(WAB, -2, 1);
  if (v <= 49) return;
  if (supported) {
    debug_printf("!!! Area adjustment: supported blk on 2nd line white diagonally above:\n");
    w.set(WAB, -3, 0, v);
    return;
  }
  debug_printf("!!! Area adjustment: blk on 2nd line white diagonally above:\n");
  w.set(WAB, -3, 0, v);
  w.set(WAB, -2, 0, v);
  w.set(WAB, -3, -1, v);
  w.set(WAB, -2, -1, v);
  w.set(BAB, 1, 0, 0);
}

void black_third_line(const area_window& w) {
  if (w.line(0, -2) != 1 || w.val(MAXQ, 0, -2) <= 2 || w.line(0, 0) != 3 || !w.is(0, 0, BLACK)) return;
  if (!w.none_of(WHITE, {{1, 0}, {2, 0}, {0, -1}, {1, -1}, {2, -1}, {3, -1}, {0, -2}, {1, -2}, {2, -2}, {3, -2}}))
    return;
  const int32_t a = 100 - std::max({w.val(WFBD, -1, 0), w.val(WFBD, -2, -1), w.val(WFBD, -2, -2)});
  debug_printf("!!! Area adjustment: blk on 3rd line: areaval=%d\n", a);
  if (w.empty(-1, -1) || (chinese_rules && w.q(-1, -1) != 0)) w.raise(BAB, -1, -1, a);
  if (w.empty(-1, -2) || (chinese_rules && w.q(-1, -2) != 0)) w.raise(BAB, -1, -2, a);
}

void supported_black_white_on_third(const area_window& w) {
  if (w.line(0, 0) != 2 || w.line(0, 1) <= 2 || !w.is(0, 0, BLACK)) return;
  if (!w.is(0, 1, WHITE) || !w.is(1, 2, WHITE) || w.val(WAB, 1, 1) <= 10) return;
  if (!w.all_empty({{1, 1}, {1, 0}, {1, -1}, {2, 0}, {2, -1}, {-2, -1}, {-1, -1}, {0, -1}, {-2, 0}, {-1, 0}}))
    return;
  if (!w.none_of(BLACK, {{3, 0}, {3, -1}})) return;
  debug_printf("!!! Area adjustment: supported blk on 2nd line white on 3rd on top:\n");
  const int32_t s = w.val(AVSBD, 0, 1);
  w.raise(WAB, 2, 0, s);
  w.raise(WAB, 2, -1, s);
  w.set(NBAB, -1, 0, w.val(BAB, -1, 0));
  w.set(BAB, -1, 0, 100 - s);
}

}  // namespace

void areaadjustbypatterns() {
  make_fight_area_marks();
  if (!use_area_templates) return;
  for (int t = 0; t < 8; ++t)
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!on_board(p)) continue;
      const area_window w{p, t};
      // Each rule reads the centre and its line first and changes nothing
      // unless they fit: edge forcing moves an empty point on line 3, white
      // area mods a white stone on line 3, the rest a black stone, all but
      // the area-destroying one on line 3 or nearer the edge (line 2, or a
      // cell below on line 1). Only those can change a board; the order stays.
      const int centre = BD[p];
      const int line = MNQBD[p];
      if (centre == EMPTY) {
        if (line == 3) edge_forcing_moves(w);
      } else if (centre == WHITE) {
        if (line == 3) white_area_mods(w);
      } else if (centre == BLACK) {
        black_destroys_white_area(w);
        if (line > 3) continue;
        black_second_line_white_on_top(w);
        black_second_line_white_diagonal(w, false);
        black_second_line_white_diagonal(w, true);
        black_third_line(w);
        supported_black_white_on_third(w);
      }
    }
}

// ---- Score count ----------------------------------------------------------------

int32_t colour_area(int32_t c) {
  const uint8_t* board = c == BLACK ? BAB : WAB;
  int32_t s = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    s += board[p];
    if (BD[p] == EMPTY) s -= c == BLACK ? NBAB[p] : 12 * NWAB[p] / 10;
  }
  const int32_t credit = c == BLACK ? captured_stone_credit_black : captured_stone_credit_white;
  const int32_t taken = c == BLACK ? prisoners[WHITE] : prisoners[BLACK];
  location_code = 8734787;
  return (s + 2 * credit + 100 * taken) / 10;
}

int32_t area() {
  black_area_total = colour_area(BLACK);
  white_area_total = colour_area(WHITE);
  return black_area_total - white_area_total;
}

void proper_blackscore() {
  black_points = white_points = black_net = white_net = 0;
  if (chinese_rules) {
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!on_board(p)) continue;
      if (BAB[p] > 50) ++black_points;
      else if (WAB[p] > 50) ++white_points;
    }
    black_net = black_points;
    white_net = white_points;
    return;
  }
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    if (BD[p] == EMPTY) {
      if (BAB[p] > 50) ++black_points, ++black_net;
      if (WAB[p] > 50) ++white_points, ++white_net;
    } else if (BD[p] == WHITE && AVSBD[p] < 50) {
      black_points += 2, ++black_net, --white_net;
    } else if (BD[p] == BLACK && AVSBD[p] < 50) {
      white_points += 2, ++white_net, --black_net;
    }
  }
  black_points += prisoners[WHITE];
  white_points += prisoners[BLACK];
  debug_printf("proper_blackscore: area=%d ", black_net);
  black_net -= prisoners[BLACK];
  debug_printf("less %d prisoners (%d), total %d\n", prisoners[BLACK], prisoners[WHITE], black_net);
  white_net -= prisoners[WHITE];
}

namespace {

// Colours 1 and 2 exchanged on BD, prisoners and influence for an
// evaluation from the other side. The hash follows the board, so the
// readers' table never answers for the unswapped position; undo() puts
// back the kept hash.
struct scoring_swap {
  int32_t kept_hash = 0;
  bool active = false;
  void apply() {
    kept_hash = hashcode;
    edit_swap_colours();
    active = true;
  }
  void undo() {
    if (!active) return;
    edit_swap_colours();
    hashcode = kept_hash;
    active = false;
  }
};

}  // namespace

void score_both_sides() {
  const int32_t saved_level = play_level;
  play_level = 100;
  set_maxmovestotry();
  scoring_safety_mode = 1;

  scoring_swap swap;
  if (colours_swapped) swap.apply();
  val_of_pos(1);
  proper_blackscore();
  swap.undo();
  const int32_t b = black_net;
  std::memcpy(UBA, BAB, sizeof UBA);
  clear(score_black_safety);
  for (int32_t p = first_point; p <= last_point; ++p)
    if (on_board(p) && BD[p] == BLACK) score_black_safety[p] = AVSBD[p];

  if (!colours_swapped) swap.apply();
  val_of_pos(1);
  proper_blackscore();
  swap.undo();
  const int32_t w = black_net;
  debug_printf("white has %d points\n", w);
  std::memcpy(UWA, BAB, sizeof UWA);
  clear(score_white_safety);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    if (BD[p] == WHITE) score_white_safety[p] = AVSBD[p];
    if (BD[p] == BLACK) AVSBD[p] = score_black_safety[p];
  }

  scoring_safety_mode = 0;
  play_level = saved_level;
  set_maxmovestotry();
  white_points = w;
  black_points = b;
}

void make_ownership_marks() {
  clear(DBAB);
  clear(DWAB);
  ownership_score = ownership_white_count = 0;
  const bool swapped = colours_swapped != 0;
  const int32_t real_black = swapped ? WHITE : BLACK;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    if (BD[p] == EMPTY) {
      // "At least 75 more": the count marks a point of 80 against 5.
      if (B1A[p] >= WAB[p] + 75) {
        if (!swapped) DWAB[p] = 100, ++ownership_white_count;
        else DBAB[p] = 100, ++ownership_score;
      }
      if (WAB[p] >= B1A[p] + 75) {
        if (!swapped) DBAB[p] = 100, ++ownership_score;
        else DWAB[p] = 100, ++ownership_white_count;
      }
    } else if (BD[p] == real_black) {
      if (AVSBD[p] > 75) DBAB[p] = 100;
      if (AVSBD[p] < 25) DWAB[p] = 100, ++ownership_white_count, --ownership_score;
    } else {
      if (AVSBD[p] > 75) DWAB[p] = 100;
      if (AVSBD[p] < 25) DBAB[p] = 100, ++ownership_score, --ownership_white_count;
    }
  }
}

void make_final_ownership() {
  clear(MAA);
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    if (BD[p] == EMPTY) MAA[p] = BAB[p] >= 50 ? 1 : WAB[p] >= 50 ? 2 : 0;
    else if (BD[p] == BLACK) MAA[p] = AVSBD[p] >= 50 ? 1 : 2;
    else MAA[p] = AVSBD[p] >= 50 ? 2 : 1;
  }
}

int32_t board_complexity_counts() {
  std::vector<uint8_t> seen(BOARD_CELLS, 0);
  std::vector<int32_t> stack;
  empty_region_count = chain_count = big_army_flag = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p) || seen[p]) continue;
    const int32_t c = BD[p];
    if (c == EMPTY) ++empty_region_count;
    else ++chain_count;
    seen[p] = 1;
    stack.assign(1, p);
    while (!stack.empty()) {
      const int32_t s = stack.back();
      stack.pop_back();
      bool enemy_beside = false;
      for_each_neighbour(s, [&](int32_t q) { enemy_beside |= c != EMPTY && BD[q] == 3 - c; });
      // Empty regions join orthogonally; chains also diagonally from a
      // stone with no enemy stone beside it.
      const int last = c == EMPTY || enemy_beside ? 4 : 8;
      for (int k = 0; k < last; ++k) {
        const int32_t q = nb(s, k);
        if (BD[q] != c || seen[q]) continue;
        seen[q] = 1;
        stack.push_back(q);
      }
    }
  }
  for (int32_t p = first_point; p <= last_point; ++p)
    if (on_board(p) && is_stone(p) && ASIZEI[ARMYAT[p]] > 150) big_army_flag = 1;
  return chain_count;
}

// ---- Win probability -------------------------------------------------------------

int32_t iabs(int32_t v) { return v < 0 ? -v : v; }

double erfc_approximation(double z) {
  const double t = 1.0 / (1.0 + z / 2.0);
  return t * std::exp(-z * z - 1.26551223 +
                      t * (1.00002368 +
                           t * (0.37409196 +
                                t * (0.09678418 +
                                     t * (-0.18628806 +
                                          t * (0.27886807 +
                                               t * (-1.13520398 +
                                                    t * (1.48851587 +
                                                         t * (-0.82215223 + t * 0.17087277)))))))));
}

double normal_probability_below(double x) {
  const double z = std::min(std::fabs(x) / std::sqrt(2.0), 6.0);
  double q = erfc_approximation(z) / 2.0;  // tail beyond |x|
  if (x < 0) q = 1.0 - q;
  return 1.0 - q;
}

int32_t win_certainty(double probability) {
  const double d = (probability - 50.0) * 0.02;
  return static_cast<int32_t>(d * d * 100.0);
}

double win_probability(int32_t* certainty, int32_t spread) {
  engine_assert(spread == -1 || spread >= 1, "Area2", __LINE__);
  const int32_t kept_spread = area_spread;
  if (spread >= 1) area_spread = spread;
  const double width = 2.0 * std::max(1, area_spread);
  clear(B1AR);
  clear(B1ANR);
  int32_t black[101], white[101];
  black[0] = 0;
  white[0] = 361;
  const bool black_first =
      game_moves[0] < first_move || first_move < 1 || game_colours[first_move] == BLACK;
  // Every threshold counts the same points against a bound, so counts by
  // value answer all hundred of them from one pass over the board.
  int32_t black_area_at_least[257] = {}, white_area_at_least[257] = {};
  int32_t white_safety_at_least[257] = {}, black_safety_at_least[257] = {};
  int32_t white_stones = 0, black_stones = 0;
  for (int32_t p = first_point; p <= last_point; ++p) {
    if (!on_board(p)) continue;
    if (BD[p] == EMPTY) {
      ++black_area_at_least[B1A[p]];
      ++white_area_at_least[WAB[p]];
    } else if (BD[p] == WHITE) {
      ++white_safety_at_least[AVSBD[p]];
      ++white_stones;
    } else if (BD[p] == BLACK) {
      ++black_safety_at_least[AVSBD[p]];
      ++black_stones;
    }
  }
  for (int v = 255; v >= 0; --v) {
    black_area_at_least[v] += black_area_at_least[v + 1];
    white_area_at_least[v] += white_area_at_least[v + 1];
    white_safety_at_least[v] += white_safety_at_least[v + 1];
    black_safety_at_least[v] += black_safety_at_least[v + 1];
  }
  for (int32_t k = 0; k <= 99; ++k) {
    const int32_t t = 100 - k;
    const int32_t black_area = black_area_at_least[k + 1];             // B1A > k
    const int32_t white_area = white_area_at_least[t];                 // WAB >= t
    const int32_t white_dead = white_stones - white_safety_at_least[t];  // AVSBD < t
    const int32_t black_dead = black_stones - black_safety_at_least[k + 1];  // AVSBD <= k
    const int32_t b = black_area + white_dead - black_dead;
    const int32_t w = white_area - white_dead + black_dead;
    black[t] = b + prisoners[WHITE];
    white[t] = w + prisoners[BLACK] + (black_first ? 5 : -5);
  }
  if (diagnostic_prob_threshold >= 1 && diagnostic_prob_threshold <= 100) {
    const int32_t t = diagnostic_prob_threshold, k = 100 - t;
    for (int32_t p = first_point; p <= last_point; ++p) {
      if (!on_board(p)) continue;
      if (BD[p] == EMPTY) {
        if (B1A[p] > k) B1AR[p] = 1;
      } else if (BD[p] == WHITE && AVSBD[p] < t) {
        B1AR[p] = 1;
      } else if (BD[p] == BLACK && AVSBD[p] <= k) {
        B1ANR[p] = 1;
      }
    }
  }
  double table[101];
  for (int i = 0; i <= 100; ++i) table[i] = 100.0 * normal_probability_below((black[i] - white[i]) / width);
  double sum = 0, weights = 0;
  for (int n = 49; n >= -50; --n) {
    const double g = std::exp(-static_cast<double>(n * n) / 1800.0);
    sum += g * table[50 - n];
    weights += g;
  }
  const double p = sum / weights;
  if (certainty) *certainty = win_certainty(p);
  area_spread = kept_spread;
  return p;
}
