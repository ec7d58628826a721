// Definitions of the boards declared in evalboards.h.
#include "evalboards.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window.h"

// Defines the storage of the boards that the evaluation stages share and keeps the influence sums
// of both colours in step with the stones. update_influence fetches a stone's ready-summed box
// from stone_influence, which refills its table when boardsize or stride has changed, and
// add_box_rows adds that box to the colour's board or takes it off. rebuild_influence zeroes both
// boards and replays the stones of BD along the same path, so boardsize, stride and BD must
// already agree when it runs. influence_at works from the template alone and touches no board. The
// last two functions zero kept results that no longer hold.
uint8_t fan_board_pair[2][BOARD_CELLS];
// The short names are references bound to one row of the pair, not copies: a write through BFBD
// shows at once in fan_board_pair[0]. Code that handles either colour can therefore index the pair
// with colour - 1.
uint8_t (&BFBD)[BOARD_CELLS] = fan_board_pair[0];
uint8_t (&WFBD)[BOARD_CELLS] = fan_board_pair[1];
uint8_t trial_eye_board_pair[2][BOARD_CELLS];
uint8_t (&TMBEBD)[BOARD_CELLS] = trial_eye_board_pair[0];
uint8_t (&TMWEBD)[BOARD_CELLS] = trial_eye_board_pair[1];
uint8_t u_eye_patch_pair[2][BOARD_CELLS];
uint8_t (&UBECBD)[BOARD_CELLS] = u_eye_patch_pair[0];
uint8_t (&UWECBD)[BOARD_CELLS] = u_eye_patch_pair[1];
uint8_t t_eye_patch_pair[2][BOARD_CELLS];
uint8_t (&TBECBD)[BOARD_CELLS] = t_eye_patch_pair[0];
uint8_t (&TWECBD)[BOARD_CELLS] = t_eye_patch_pair[1];
uint8_t u_eye_cand_pair[2][BOARD_CELLS];
uint8_t (&UBEBD)[BOARD_CELLS] = u_eye_cand_pair[0];
uint8_t (&UWEBD)[BOARD_CELLS] = u_eye_cand_pair[1];
uint8_t t_eye_cand_pair[2][BOARD_CELLS];
uint8_t (&TBEBD)[BOARD_CELLS] = t_eye_cand_pair[0];
uint8_t (&TWEBD)[BOARD_CELLS] = t_eye_cand_pair[1];
int32_t influence_pair[2][BOARD_CELLS];
int32_t (&BIBD)[BOARD_CELLS] = influence_pair[0];
int32_t (&WIBD)[BOARD_CELLS] = influence_pair[1];

uint8_t liberty_after_pair[2][BOARD_CELLS];
uint8_t (&BLH)[BOARD_CELLS] = liberty_after_pair[0];
uint8_t (&WLH)[BOARD_CELLS] = liberty_after_pair[1];
uint8_t dead_fan_pair[2][BOARD_CELLS];
uint8_t (&BDEADF)[BOARD_CELLS] = dead_fan_pair[0];
uint8_t (&WDEADF)[BOARD_CELLS] = dead_fan_pair[1];
int32_t DSPBD[BOARD_CELLS];
uint8_t SHDSP[BOARD_CELLS];
uint8_t TSJDSP[BOARD_CELLS];
uint8_t OSJKN[BOARD_CELLS];
uint8_t TSJKN[BOARD_CELLS];
uint8_t OSJDSP[BOARD_CELLS];
int32_t sole_fan_stone[2][BOARD_CELLS];
uint8_t distance_pair[2][BOARD_CELLS];
uint8_t (&BDIST)[BOARD_CELLS] = distance_pair[0];
uint8_t (&WDIST)[BOARD_CELLS] = distance_pair[1];
uint8_t FFMBD[BOARD_CELLS];
// 255 is taken as the mark for two groups meeting and 0 for none, which leaves 1 to 254 for group
// numbers in a byte.
uint8_t fan_owner_pair[2][BOARD_CELLS];
uint8_t (&BGFBD)[BOARD_CELLS] = fan_owner_pair[0];
uint8_t (&WGFBD)[BOARD_CELLS] = fan_owner_pair[1];
uint8_t opponent_fan_pair[2][BOARD_CELLS];
uint8_t (&OPBFBD)[BOARD_CELLS] = opponent_fan_pair[0];
uint8_t (&OPWFBD)[BOARD_CELLS] = opponent_fan_pair[1];
uint8_t WSFW2P[BOARD_CELLS];
uint8_t AVSBD[BOARD_CELLS];
uint8_t GCBD[BOARD_CELLS];
uint8_t eye_fan_pair[2][BOARD_CELLS];
uint8_t (&BEF)[BOARD_CELLS] = eye_fan_pair[0];
uint8_t (&WEF)[BOARD_CELLS] = eye_fan_pair[1];
uint8_t WFS[BOARD_CELLS];
uint8_t WFSX[BOARD_CELLS];
uint8_t WFG[BOARD_CELLS];
uint8_t WFGX[BOARD_CELLS];

uint8_t fan_before_push_pair[2][BOARD_CELLS];
uint8_t (&BFFBD)[BOARD_CELLS] = fan_before_push_pair[0];
uint8_t (&WFFBD)[BOARD_CELLS] = fan_before_push_pair[1];
uint8_t fan_after_push_pair[2][BOARD_CELLS];
uint8_t (&BFFPBD)[BOARD_CELLS] = fan_after_push_pair[0];
uint8_t (&WFFPBD)[BOARD_CELLS] = fan_after_push_pair[1];
uint8_t WEFW2[BOARD_CELLS];

uint8_t EXF[BOARD_CELLS];
uint8_t saved_push_fan[BOARD_CELLS];
uint8_t B1ST[BOARD_CELLS];

uint8_t TSBD[BOARD_CELLS];
uint8_t USBD[BOARD_CELLS];
uint8_t BEWEP[BOARD_CELLS];
uint8_t BEBEP[BOARD_CELLS];
uint8_t FIGHT[BOARD_CELLS];

uint8_t THRASH[BOARD_CELLS];
uint8_t THICK[BOARD_CELLS];
uint8_t SAFTH[BOARD_CELLS];
uint8_t CHASE1[BOARD_CELLS];
uint8_t CHASE2[BOARD_CELLS];
uint8_t BFORCE[BOARD_CELLS];
uint8_t WFORCE[BOARD_CELLS];
uint8_t SZBD[BOARD_CELLS];

uint8_t go_first_eye_pair[2][BOARD_CELLS];
uint8_t (&UMBEBD)[BOARD_CELLS] = go_first_eye_pair[0];
uint8_t (&UMWEBD)[BOARD_CELLS] = go_first_eye_pair[1];
uint8_t TMBEP1[BOARD_CELLS];
uint8_t SEBD[BOARD_CELLS];
uint8_t NWFG[BOARD_CELLS];
uint8_t WCG[BOARD_CELLS];
uint8_t EKILL[BOARD_CELLS];
uint8_t ESB[BOARD_CELLS];
uint8_t EKBD[BOARD_CELLS];

uint8_t BAB[BOARD_CELLS];
uint8_t B1A[BOARD_CELLS];
uint8_t WAB[BOARD_CELLS];
uint8_t WST[BOARD_CELLS];
uint8_t BFONI[BOARD_CELLS];
// Twice a claim of 0 to 100 still fits a byte: a claim of 75 is stored as 150.
uint8_t CPBD[BOARD_CELLS];
uint8_t WCG2[BOARD_CELLS];
uint8_t AIP[BOARD_CELLS];
uint8_t WCG3[BOARD_CELLS];
uint8_t BABBIM[BOARD_CELLS];
uint8_t FEB[BOARD_CELLS];
uint8_t NBAB[BOARD_CELLS];
uint8_t NWAB[BOARD_CELLS];
uint8_t BSS[BOARD_CELLS];
uint8_t WSS[BOARD_CELLS];
uint8_t BSS2[BOARD_CELLS];
uint8_t WSS2[BOARD_CELLS];
uint8_t BABM[BOARD_CELLS];
uint8_t WABM[BOARD_CELLS];
uint8_t DBAB[BOARD_CELLS];
uint8_t DWAB[BOARD_CELLS];
uint8_t MAA[BOARD_CELLS];
uint8_t UBA[BOARD_CELLS];
uint8_t UWA[BOARD_CELLS];
uint8_t score_black_safety[BOARD_CELLS];
uint8_t score_white_safety[BOARD_CELLS];
uint8_t B1AR[BOARD_CELLS];
uint8_t B1ANR[BOARD_CELLS];

uint8_t white_fan_when_here[8][BOARD_CELLS];
uint8_t DTPS[BOARD_CELLS];
uint8_t NAB[BOARD_CELLS];
uint8_t DWF[BOARD_CELLS];
uint8_t NEB[BOARD_CELLS];
uint8_t BNDTPS[BOARD_CELLS];
uint8_t LBAC[BOARD_CELLS];
// Signed words, because this board and SHAPE go below zero; in a byte the -10 of SHAPE would read
// back as 246.
int32_t BME[BOARD_CELLS];
int32_t SHAPE[BOARD_CELLS];
uint8_t SWH[BOARD_CELLS];
uint8_t TSD[BOARD_CELLS];
uint8_t BPBAB[BOARD_CELLS];
uint8_t BPTS[BOARD_CELLS];
uint8_t OBAB[BOARD_CELLS];
uint8_t OTMBEBD[BOARD_CELLS];
uint8_t OWCG3[BOARD_CELLS];
uint8_t PBDT[BOARD_CELLS];
uint8_t ndt_board[BOARD_CELLS];

uint8_t AESBD[BOARD_CELLS];
uint8_t IPBD[BOARD_CELLS];
uint8_t CTW[BOARD_CELLS];
uint8_t FETB[BOARD_CELLS];
uint8_t TMPBD[BOARD_CELLS];
int32_t GEC[BOARD_CELLS];
int32_t saftrace = 0;
// Boards whose routines are not built yet (all zero).
int32_t BABD[BOARD_CELLS];
int32_t BBBD[BOARD_CELLS];
uint8_t BCG[BOARD_CELLS];
int32_t BIAS[BOARD_CELLS];
uint8_t BPS[BOARD_CELLS];
uint8_t BSE[BOARD_CELLS];
uint8_t BSHAPE[BOARD_CELLS];
int32_t BTBD[BOARD_CELLS];
uint8_t BWGC[BOARD_CELLS];
uint8_t BWSF[BOARD_CELLS];
uint8_t COMP[BOARD_CELLS];
int32_t DTPF[BOARD_CELLS];
int32_t FVMBD[BOARD_CELLS];
uint8_t FVMBDM[BOARD_CELLS];
uint8_t GCS[BOARD_CELLS];
uint8_t GOTE[BOARD_CELLS];
int32_t JCP[BOARD_CELLS];
int32_t JOS[BOARD_CELLS];
uint8_t LOWAB[BOARD_CELLS];
uint8_t NSENTE[BOARD_CELLS];
int32_t PATBD[BOARD_CELLS];
uint8_t PATD[BOARD_CELLS];
uint8_t PDT[BOARD_CELLS];
uint8_t PGBS[BOARD_CELLS];
uint8_t PSM[BOARD_CELLS];
uint8_t SCOREB[BOARD_CELLS];
int32_t SDBGN[BOARD_CELLS];
uint8_t TMBD[BOARD_CELLS];
int32_t VSW[BOARD_CELLS];
uint8_t WABA[BOARD_CELLS];
uint8_t TRIED[BOARD_CELLS];
int32_t PSBD[BOARD_CELLS];
uint8_t TZDB[BOARD_CELLS];
uint8_t SENTEP[BOARD_CELLS];
uint8_t TPT[BOARD_CELLS];
uint8_t RSP[BOARD_CELLS];
int32_t FSV[BOARD_CELLS];
int32_t FVIKT[BOARD_CELLS];

uint8_t ESBD[BOARD_CELLS];
uint8_t NEAR[BOARD_CELLS];
uint8_t OSENTE[BOARD_CELLS];
uint8_t TDTPS[BOARD_CELLS];
int32_t PRS[BOARD_CELLS];
uint8_t SRDB[BOARD_CELLS];

int32_t JNB[BOARD_CELLS];
int32_t SENTEV[BOARD_CELLS];
uint8_t SSV[BOARD_CELLS];
uint8_t SWI[BOARD_CELLS];
uint8_t AFB[BOARD_CELLS];
uint8_t BPPGH[BOARD_CELLS];
uint8_t BRZ[BOARD_CELLS];
uint8_t FET[BOARD_CELLS];
int32_t FRSV[BOARD_CELLS];
int32_t FUS[BOARD_CELLS];
int32_t LGS[BOARD_CELLS];
uint8_t MBT[BOARD_CELLS];
uint8_t ME2[BOARD_CELLS];
uint8_t SENTEPR[BOARD_CELLS];
uint8_t TSM[BOARD_CELLS];
int32_t AVMBD[BOARD_CELLS];

uint8_t CBJ[BOARD_CELLS];
int32_t NTF[BOARD_CELLS];
int32_t OSR[BOARD_CELLS];
int32_t PATR[BOARD_CELLS];
float PWB[BOARD_CELLS];
uint8_t RES[BOARD_CELLS];
uint8_t RNSP[BOARD_CELLS];
uint8_t RTSM[BOARD_CELLS];
uint8_t SDB[BOARD_CELLS];
uint8_t SWB[BOARD_CELLS];
int32_t TSPLIT[BOARD_CELLS];
int32_t USENTE[BOARD_CELLS];
int32_t WME[BOARD_CELLS];
uint8_t WRZ[BOARD_CELLS];
// The difference is kept in 8 bits, so a negative one wraps: grades 60 and 80 give -20, stored as
// 236. WBE behaves the same way.
uint8_t BBE[BOARD_CELLS];
int32_t BREED[BOARD_CELLS];
uint8_t BWBAB[BOARD_CELLS];
uint8_t CIWL[BOARD_CELLS];
uint8_t CLHBD[BOARD_CELLS];
uint8_t CSB[BOARD_CELLS];
uint8_t ESH[BOARD_CELLS];
uint8_t FAB[BOARD_CELLS];
uint8_t MTMBD[BOARD_CELLS];
uint8_t MXSF[BOARD_CELLS];
uint8_t NHH[BOARD_CELLS];
int32_t PATBM[BOARD_CELLS];
uint8_t WBE[BOARD_CELLS];

// Null until the store has been allocated, so the allocation has to come before any access through
// this pointer.
uint8_t* fan_buffer = nullptr;
// std::calloc hands back zeroed memory, or null on failure; a replacement has to take the same two
// arguments, count and size.
void* (*fan_buffer_calloc)(size_t, size_t) = std::calloc;

// ---- Influence -----------------------------------------------------------------------
namespace {
// 7x7 templates, row by row.
constexpr uint8_t influence_template[49] = {
    0, 1, 2,  3,  2,  1, 0,  //
    1, 3, 5,  6,  5,  3, 1,  //
    2, 5, 8,  12, 8,  5, 2,  //
    3, 6, 12, 24, 12, 6, 3,  //
    2, 5, 8,  12, 8,  5, 2,  //
    1, 3, 5,  6,  5,  3, 1,  //
    0, 1, 2,  3,  2,  1, 0};
}  // namespace

// Applies a single template without any mirror images; a caller that wants the edge effect stamps
// the mirrored centres itself. Colours other than BLACK and WHITE are ignored, which also keeps
// colour - 1 inside the pair.
void stamp_influence(int32_t colour, int32_t x, int32_t y, int32_t sign) {
  if (colour != BLACK && colour != WHITE) return;
  const int32_t n = boardsize;
  if (std::max(x, y) > n + 3 || std::min(x, y) < -2) return;
  int32_t* board = influence_pair[colour - 1];
  for_square(x, y, 3, [&](int32_t t, int32_t dx, int32_t dy) {
    const int32_t v = template7(influence_template, dx, dy);
    // Every sign other than 1 subtracts, 0 included.
    board[t] += sign == 1 ? v : -v;
  });
}

namespace {
// The five stamps of a stone (its own and the four mirrored over the edges)
// summed per cell, for every point of the current size: an update adds one
// list instead of clipping five windows. Integer sums, so the boards come out
// the same in any order.
// The sums of one stone's five stamps lie in a box of at most 8 x 8 points
// on 19x19 (a mirror image reaches one line past the stone's own 7 x 7) and
// 9 x 9 on 9x9: kept per row as 8 or 12 words (zeros beyond the box), so
// that an update adds whole rows, which the compiler does a few words at a
// time. The words past the box fall on frame cells or on points the stone
// does not reach; adding 0 there changes nothing.
constexpr int32_t kBoxRows = 9;
constexpr int32_t kBoxWidth = 12;
constexpr int32_t kNarrowWidth = 8;
// Sums of one stone, stored relative to the cell first. With rows at 0 the loops of add_box_rows
// do nothing, so a default box is harmless to add.
struct influence_box {
  int32_t first = 0;  // top-left cell
  int32_t rows = 0;   // 0 off the board
  bool wide = false;  // wider than kNarrowWidth
  int32_t value[kBoxRows][kBoxWidth] = {};
};
// One box per cell, together with the boardsize and stride they were computed for. The zeros at
// the start match no real board, so the first request fills the table.
struct influence_lists {
  int32_t size = 0, stride = 0;
  influence_box box[BOARD_CELLS];
};

// Adds the template to whichever array is passed in, under the same centre limits as
// stamp_influence; used to build the table, not to change the boards.
void add_stamp(int32_t* board, int32_t x, int32_t y) {
  const int32_t n = boardsize;
  if (std::max(x, y) > n + 3 || std::min(x, y) < -2) return;
  for_square(x, y, 3,
             [&](int32_t t, int32_t dx, int32_t dy) { board[t] += template7(influence_template, dx, dy); });
}

// Returns the shared table, refilled in place when the size or stride differs from the last call.
// The first call after a size change pays for every point, and a reference held from before then
// shows the new size's boxes.
const influence_lists& stone_influence() {
  static influence_lists lists;
  if (lists.size == boardsize && lists.stride == stride) return lists;
  lists.size = boardsize;
  lists.stride = stride;
  const int32_t n = boardsize;
  for (int32_t p = 0; p < BOARD_CELLS; ++p) {
    influence_box& b = lists.box[p];
    // Wipes what an earlier size left here; cells off the current board then stay at 0 rows.
    b = influence_box{};
    if (!on_board(p)) continue;
    // Static, so it still holds the previous point's sums and has to be zeroed before each use.
    static int32_t sum[BOARD_CELLS];
    std::memset(sum, 0, sizeof sum);
    const int32_t x = col_of(p), y = row_of(p);
    add_stamp(sum, x, y);
    add_stamp(sum, 3 - x, y);
    add_stamp(sum, x, 3 - y);
    // The same axis at the far edge, between lines n - 1 and n: on 19x19, column 17 is mirrored to
    // 20 and column 19 to 18.
    add_stamp(sum, 2 * n - 1 - x, y);
    add_stamp(sum, x, 2 * n - 1 - y);
    // The bounds start inverted, so if no cell held a sum r1 would stay below r0 and the box would
    // be left empty.
    int32_t r0 = n + 1, r1 = 0, c0 = n + 1, c1 = 0;
    for (int32_t q = 0; q < BOARD_CELLS; ++q) {
      if (sum[q] == 0) continue;
      r0 = std::min(r0, q / stride);
      r1 = std::max(r1, q / stride);
      c0 = std::min(c0, q % stride);
      c1 = std::max(c1, q % stride);
    }
    if (r1 < r0) continue;
    // A difference of 8 means nine columns. On 9x9 a stone on column 5 covers 2 to 8, and its
    // images at -2 and 12 add columns 1 and 9, so it needs the wide form; on 19x19 column 5 spans
    // 1 to 8 and stays narrow.
    b.wide = c1 - c0 >= kNarrowWidth;
    const int32_t width = b.wide ? kBoxWidth : kNarrowWidth;
    // The last test covers the zero padding as well: add_box_rows writes the full width on every
    // row, so the bottom row must end inside the board array. Stopping here prevents writes past
    // value or past the board.
    if (r1 - r0 >= kBoxRows || c1 - c0 >= kBoxWidth || r1 * stride + c0 + width > BOARD_CELLS) {
      std::fprintf(stderr, "influence: the stamps of point %d do not fit their box\n", p);
      std::abort();
    }
    b.first = r0 * stride + c0;
    b.rows = r1 - r0 + 1;
    // Columns at or beyond stride belong to the next row of cells; their entries keep the 0 from
    // the reset, so adding the full width leaves that row as it was.
    for (int32_t r = 0; r < b.rows; ++r)
      for (int32_t i = 0; i < width && c0 + i < stride; ++i) b.value[r][i] = sum[b.first + r * stride + i];
  }
  return lists;
}

// W must match b.wide, or columns are left out. row has to point at the board cell b.first and
// moves down one stride per box row.
template <int32_t W>
inline void add_box_rows(int32_t* row, const influence_box& b, int32_t sign) {
  if (sign == 1) {
    for (int32_t r = 0; r < b.rows; ++r, row += stride)
      for (int32_t i = 0; i < W; ++i) row[i] += b.value[r][i];
  } else {
    for (int32_t r = 0; r < b.rows; ++r, row += stride)
      for (int32_t i = 0; i < W; ++i) row[i] -= b.value[r][i];
  }
}
}  // namespace

// Gives the same result as five stamp_influence calls, for the stone and its four images. Nothing
// records which stones have been added, so each removal must pair with an earlier addition of the
// same colour and point under the same board size; the integer sums then cancel exactly.
void update_influence(int32_t colour, int32_t point, int32_t sign) {
  if (!on_board(point) || (colour != BLACK && colour != WHITE)) return;
  const influence_box& b = stone_influence().box[point];
  int32_t* row = influence_pair[colour - 1] + b.first;
  if (b.wide)
    add_box_rows<kBoxWidth>(row, b, sign);
  else
    add_box_rows<kNarrowWidth>(row, b, sign);
}

int32_t influence_at(int32_t stone, int32_t point) {
  if (!on_board(stone) || !on_board(point)) return 0;
  const int32_t px = col_of(point), py = row_of(point), n = boardsize;
  const int32_t x = col_of(stone), y = row_of(stone);
  auto value = [&](int32_t cx, int32_t cy) -> int32_t {
    const int32_t dx = px - cx, dy = py - cy;
    // Must come before the template lookup, since an offset beyond 3 has no entry among the 49
    // values.
    if (dx < -3 || dx > 3 || dy < -3 || dy > 3) return 0;
    return template7(influence_template, dx, dy);
  };
  const int32_t mx = x <= n / 2 ? 3 - x : 2 * n - 1 - x;
  const int32_t my = y <= n / 2 ? 3 - y : 2 * n - 1 - y;
  // On 19x19, for a stone at column 3, row 10 and a point at column 1, row 10, the stone itself
  // gives 6, its image at column 0 gives 12 and the row image at 27 is out of reach, 18 in all.
  return value(x, y) + value(mx, y) + value(x, my);
}

void rebuild_influence() {
  for (int32_t p = first_point; p <= last_point; ++p) BIBD[p] = WIBD[p] = 0;
  // Needs a pass of its own after the clearing: a stone's box also covers cells that come later in
  // the order, and clearing as the loop went would wipe them again.
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == BLACK || BD[p] == WHITE) update_influence(BD[p], p, 1);
}

// ---- Kept copies of the boards ----------------------------------------------------
void clear_base_evaluation_copies() {
  clear_byte_board(BWSF);
  clear_byte_board(BWGC);
  // Lowered together with the copies, so that the flag does not vouch for boards that have just
  // been zeroed.
  base_evaluation_valid = 0;
}

void invalidate_shape_suggestions(int32_t point) {
  if (point == 0) return;
  // -1 is a request and not a cell, so it is handled before a window is built around the point.
  if (point == -1) {
    for (int32_t p = first_point; p <= last_point; ++p) SSV[p] = 0;
    return;
  }
  const point_window w(point);
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) {
      // Up to 81 cells are visited, the point itself included; offsets for which the window yields
      // 0 are skipped, so cell 0 is not written.
      const int32_t q = w.point(0, dx, dy);
      if (q != 0) SSV[q] = 0;
    }
  }
}
