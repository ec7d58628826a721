// Console layer.
#include "Rs232.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Area2.h"
#include "Breed.h"
#include "Io.h"
#include "Genfuncs.h"
#include "Ladder.h"
#include "Localshape.h"
#include "M_go.h"
#include "Misc.h"
#include "Play.h"
#include "engine_command.h"
#include "Database.h"
#include "evalboards.h"
#include "mrtsrch.h"
#include "sinks.h"

// Carries the console's side of the game: it reads typed lines, selects and prints the engine's
// named boards, shows the status and plays a human move with its reply. change_board looks a name
// up in named_board_table and records the match in the displayed_board variables, while
// show_named_int_board uses the same lookup for the value of one point. A table entry may have a
// null board, so a known name does not mean there is data behind it. For moves, BD holds the real
// position and shown_board the one last drawn, and redraw_changes compares the two.
int32_t displayed_board_index = -1;
// Null before the first selection and also for a selected name without a board;
// displayed_board_index tells the two apart, being -1 only in the first case.
const void* displayed_board = nullptr;
const char* displayed_board_name = nullptr;
// change_board sets 2 for the three-blank name, 3 for the two-blank name and 4 for any other.
int32_t display_mode = 4;
int32_t stone_char = 'O';

namespace {
// A line from the console; emptied first, so a console that answers nothing
// gives an empty line instead of the last one again.
void read_console_line(char* line, size_t size) {
  std::memset(line, 0, size);
  console_gets(line);
  line[size - 1] = 0;
}

constexpr size_t kLineSize = 132;

// Column of a letter on the board (I is skipped), 0 when not a column.
int32_t column_of_letter(char c) {
  // Folds lower case to upper case, so "d4" and "D4" name the same point.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c == 'I') return 0;
  const int32_t x = c < 'I' ? c - 'A' + 1 : c - 'A';
  // A letter past the edge is no column, so K, which is 10, gives 0 on a 9x9 board.
  return x <= boardsize ? x : 0;
}
}  // namespace

// Asks again until the line names an empty point or is blank. The result is a board point, or 0
// for a blank line, which cannot be mistaken for a point because those start at boardsize + 2.
int32_t read_coords() {
  for (;;) {
    debug_printf("  Input coords ?");
    char line[kLineSize];
    read_console_line(line, sizeof line);
    const char* c = line;
    while (*c == ' ') ++c;
    if (!*c || *c == '\n' || *c == '\r') return 0;
    const int32_t x = column_of_letter(*c);
    int32_t row = 0, digits = 0;
    // Reads up to three digits although two are the most allowed, so "D123" is refused instead of
    // being taken as D12. Text after the digits is ignored.
    for (const char* d = c + 1; *d >= '0' && *d <= '9' && digits < 3; ++d, ++digits) row = row * 10 + (*d - '0');
    if (x > 0 && digits >= 1 && digits <= 2 && row >= 1 && row <= boardsize) {
      // Rows are typed from the bottom but stored from the top. On 19x19, D4 is (19 - 4 + 1) * 20
      // + 4 = 324.
      const int32_t p = (boardsize - row + 1) * stride + x;
      // An occupied point falls through to the same message as a malformed one, and the question
      // is put again.
      if (BD[p] == EMPTY) return p;
    }
    debug_printf("\nIllegal move %c", *c);
  }
}

// ---- Named boards --------------------------------------------------------------
const named_board named_board_table[NAMED_BOARD_COUNT] = {
    {"BD", BD},
    {"PCB", nullptr},
    {"SRDB", SRDB},
    {"MPS2P", nullptr},
    {"BPBAB", BPBAB},
    {"BPWAB", nullptr},
    {"FG2PM", nullptr},
    {"VMAFG", nullptr},
    {"VMATP", nullptr},
    {"WME", WME},
    {"BME", BME},
    {"NTF", NTF},
    {"HH", HH},
    {"HH10", HH10},
    {"HH100", HH100},
    {"HH1B", HH1B},
    {"HH1B10", HH1B10},
    {"HH1B100", HH1B100},
    {"HH1W", HH1W},
    {"HH1W10", HH1W10},
    {"HH1W100", HH1W100},
    {"SRR", SRR},
    {"EEB", nullptr},
    {"NWFG", NWFG},
    {"BWBAB", BWBAB},
    {"BWWAB", nullptr},
    {"TMBEP1", TMBEP1},
    {"TMWEP1", nullptr},
    {"DWW", nullptr},
    {"TSD", nullptr},
    {"BPTS", BPTS},
    {"GMFB", nullptr},
    {"MNCT", nullptr},
    {"BPPGH", BPPGH},
    {"IBB", nullptr},
    {"OBB", nullptr},
    {"NHH", NHH},
    {"NPF", nullptr},
    {"PHBN", breeder_shown_snapshot},
    {"BREED", BREED},
    {"BDBM", BDBM},
    {"BDWM", BDWM},
    {"IAPN", nullptr},
    {"PR_INL", nullptr},
    {"CIWL", CIWL},
    {"CSB", CSB},
    {"GROUPAT", nullptr},
    {"PWB", PWB},
    {"SFVMBD", nullptr},
    {"MAA", nullptr},
    {"NEAR", NEAR},
    {"B1A", B1A},
    {"B1AR", nullptr},
    {"B1ANR", nullptr},
    {"WST", WST},
    {"DWAB", DWAB},
    {"DBAB", DBAB},
    {"PATR", PATR},
    {"PATRD", nullptr},
    {"FAB", FAB},
    {"SWB", SWB},
    {"GCS", GCS},
    {"MBT", MBT},
    {"KBS", nullptr},
    {"MXSF", MXSF},
    {"BWSF", BWSF},
    {"BWGC", BWGC},
    {"SFB", SFB},
    {"SFB2", SFB2},
    {"SFB2A", SFB2A},
    {"TZDB", TZDB},
    {"PBDT", PBDT},
    {"EKBD", EKBD},
    {"CTW", CTW},
    {"OPEWEF", nullptr},
    {"LIBEB", nullptr},
    {"FVIKT", FVIKT},
    {"JCP", JCP},
    {"USENTE", USENTE},
    {"PGBS", PGBS},
    {"NHB", nullptr},
    {"OPTOB", nullptr},
    {"SSV", SSV},
    {"PSM", PSM},
    {"LIBEW", nullptr},
    {"JNB", JNB},
    {"SDB", SDB},
    {"SDBAN", SDBAN},
    {"SDBGN", SDBGN},
    {"SDBCO", SDBCO},
    {"SDBNH", SDBNH},
    {"UBA", nullptr},
    {"UWA", nullptr},
    {"WFS", WFS},
    {"WFG", WFG},
    {"WFSX", WFSX},
    {"WFGX", WFGX},
    {"SCOREB", SCOREB},
    {"OSR", OSR},
    {"ATOB", nullptr},
    {"REL", nullptr},
    {"CBJ", CBJ},
    {"SZBD", nullptr},
    {"WEFW2", WEFW2},
    {"CPBD", CPBD},
    {"ESH", ESH},
    {"VAR", nullptr},
    {"LGS", LGS},
    {"LSB", nullptr},
    {"PATD", PATD},
    {"PDT", PDT},
    {"DLGS", nullptr},
    {"LOWAB", LOWAB},
    {"TSM", TSM},
    {"FET", FET},
    {"MCS", nullptr},
    {"MIB", nullptr},
    {"FST", nullptr},
    {"MNBD", MNBD},
    {"BTBD", BTBD},
    {"BLOCK", nullptr},
    {"BBLOCK", nullptr},
    {"TPT", TPT},
    {"PATBM", PATBM},
    {"BBBD", BBBD},
    {"BABD", BABD},
    {"FEB", FEB},
    {"FETB", FETB},
    {"SDBD", nullptr},
    {"PGS", nullptr},
    {"SPI", nullptr},
    {"TSCOMP", nullptr},
    {"BHASH", BHASH},
    {"WHASH", WHASH},
    {"B1ST", B1ST},
    {"CHASE1", CHASE1},
    {"CHASE2", CHASE2},
    {"EXPBD", nullptr},
    {"ESBD", ESBD},
    {"RSP", RSP},
    {"RNSP", RNSP},
    {"RES", RES},
    {"RTSM", RTSM},
    {"FRSV", FRSV},
    {"ME2", ME2},
    {"BABBIM", BABBIM},
    {"FVB2P", nullptr},
    {"TPBD", nullptr},
    {"FFM", nullptr},
    {"EVOG1", nullptr},
    {"EVOG2", nullptr},
    {"VSW", VSW},
    {"SWI", SWI},
    {"FSV", FSV},
    {"SENTEPR", SENTEPR},
    {"WSS", WSS},
    {"WSS2", WSS2},
    {"BSS", BSS},
    {"BSS2", BSS2},
    {"WFA", WFA},
    {"BCG", BCG},
    {"BNDTPS", nullptr},
    {"WSFW2P", WSFW2P},
    {"WCG3", WCG3},
    {"OWCG3", OWCG3},
    {"AIP", AIP},
    {"BEWEP", BEWEP},
    {"BEBEP", BEBEP},
    {"WCG2", WCG2},
    {"BDBES", nullptr},
    {"WDBES", nullptr},
    {"FVMBDM", FVMBDM},
    {"BITT", BITT},
    {"RPT", nullptr},
    {"TWIST", TWIST[0]},
    {"DTPF", DTPF},
    {"FFW", nullptr},
    {"FFB", nullptr},
    {"PRE.SC", nullptr},
    {"PRE.ST", nullptr},
    {"PRE.PC", nullptr},
    {"PRE.MN", nullptr},
    {"PRE.BI", nullptr},
    {"PRE.BF0", nullptr},
    {"PRE.WI", nullptr},
    {"SLIME", SLIME},
    {"TOPSLIME", nullptr},
    {"VSW", VSW},
    {"DELTA", nullptr},
    {"PAT10", nullptr},
    {"FRBD", nullptr},
    {"LMAPF", nullptr},
    {"LMAPL", nullptr},
    {"LBLKF", nullptr},
    {"LBLKL", nullptr},
    {"SELECT", nullptr},
    {"MISCREF", nullptr},
    {"DELTAMISC", nullptr},
    {"DTW", nullptr},
    {"TSB", nullptr},
    {"PREERR", nullptr},
    {"COMP", COMP},
    {"BSE", BSE},
    {"IPBD", IPBD},
    {"TDTPS", TDTPS},
    {"DTPS", DTPS},
    {"DTCS", nullptr},
    {"LBEC", nullptr},
    {"LBAC", nullptr},
    {"THRASH", THRASH},
    {"BSHAPE", BSHAPE},
    {"SHAPE", SHAPE},
    {"ESB", ESB},
    {"GOTE", GOTE},
    {"OSJDSP", OSJDSP},
    {"TSJDSP", TSJDSP},
    {"SHDSP", SHDSP},
    {"SEBD", SEBD},
    {"OSJKN", OSJKN},
    {"TSJKN", TSJKN},
    {"CLAMP", nullptr},
    {"THICK", THICK},
    {"SAFTH", nullptr},
    {"SENTEP", SENTEP},
    {"NSENTE", NSENTE},
    {"OSENTE", OSENTE},
    {"SENTEMX", nullptr},
    {"SENTEV", SENTEV},
    {"WCG", WCG},
    {"TSPLIT", TSPLIT},
    {"BFORCE", nullptr},
    {"WFORCE", nullptr},
    {"DELTBE", nullptr},
    {"DELTWE", nullptr},
    {"BDIST", BDIST},
    {"WDIST", WDIST},
    {"TRIED", TRIED},
    {"ALTL", nullptr},
    {"CLBD", CLBD},
    {"PROX", PROX},
    {"BLH", BLH},
    {"WLH", WLH},
    {"BBE", BBE},
    {"WBE", WBE},
    {"EEXP", nullptr},
    {"OLDBA", nullptr},
    {"DELTBA", nullptr},
    {"OLDWA", nullptr},
    {"DELTWA", nullptr},
    {"WRZ", WRZ},
    {"BRZ", BRZ},
    {"PRS", PRS},
    {"TGBD", nullptr},
    {"TOB", nullptr},
    {"PATBD", PATBD},
    {"EXTSH", nullptr},
    {"AEXTSH", nullptr},
    {"DOKAK", nullptr},
    {"DEFKAK", nullptr},
    {"INVE", nullptr},
    {"CONTK", nullptr},
    {"EXTE", nullptr},
    {"EXTS", nullptr},
    {"EXTP", nullptr},
    {"MAKEB", nullptr},
    {"FUS", FUS},
    {"JOS", JOS},
    {"BPBD", nullptr},
    {"WPBD", nullptr},
    {"NOBLA", nullptr},
    {"BIAS", BIAS},
    {"NEXTM", NEXTM},
    {"PAP", nullptr},
    {"AP", nullptr},
    {"PBA", nullptr},
    {"PWA", nullptr},
    {"AESBD", AESBD},
    {"BEF", BEF},
    {"WEF", WEF},
    {"BDEADF", BDEADF},
    {"WDEADF", WDEADF},
    {"LSTARTI", nullptr},
    {"ASIZEI", ASIZEI},
    {"ALIBSI", ALIBSI},
    {"ENDI", ENDI},
    {"LIBSAT", nullptr},
    {"ARMYAT", ARMYAT},
    {"SIZEAT", nullptr},
    {"UDDBD", UDDBD},
    {"TDDBD", TDDBD},
    {"FIGHT", FIGHT},
    {"CLHBD", CLHBD},
    {"BOLBD", nullptr},
    {"WOLBD", nullptr},
    {"DSBD", DSBD},
    {"SWH", SWH},
    {"ASIZE", nullptr},
    {"CON", nullptr},
    {"FANST", nullptr},
    {"BFANST", nullptr},
    {"PREVAL", nullptr},
    {"EKILL", EKILL},
    {"ELEM", nullptr},
    {"AOBD", nullptr},
    {"APOBD", nullptr},
    {"UBECBD", UBECBD},
    {"UWECBD", UWECBD},
    {"TBECBD", TBECBD},
    {"TWECBD", TWECBD},
    {"MAXQ", MAXQ},
    {"WBUBD", nullptr},
    {"AREA", nullptr},
    {"UAREA", nullptr},
    {"OWF", nullptr},
    {"NAB", NAB},
    {"NEB", nullptr},
    {"BPS", BPS},
    {"DWF", DWF},
    {"WAB", WAB},
    {"BABM", BABM},
    {"WABM", WABM},
    {"WABA", WABA},
    {"BAB", BAB},
    {"NWAB", NWAB},
    {"NBAB", NBAB},
    {"BFONI", BFONI},
    {"BGFBD", BGFBD},
    {"WGFBD", WGFBD},
    {"BIBD", BIBD},
    {"WIBD", WIBD},
    {"MNQBD", MNQBD},
    {"BFBD", BFBD},
    {"WFBD", WFBD},
    {"BFFBD", BFFBD},
    {"WFFBD", WFFBD},
    {"BFFPBD", BFFPBD},
    {"WFFPBD", WFFPBD},
    {"FFMBD", FFMBD},
    {"OPBFBD", OPBFBD},
    {"OPWFBD", OPWFBD},
    {"UBEBD", UBEBD},
    {"UWEBD", UWEBD},
    {"TBEBD", TBEBD},
    {"TWEBD", TWEBD},
    {"GEC", GEC},
    {"PSBD", PSBD},
    {"PSBD10", nullptr},
    {"UMBEBD", UMBEBD},
    {"UMWEBD", UMWEBD},
    {"TMBEBD", TMBEBD},
    {"TMWEBD", TMWEBD},
    {"TMPBD", TMPBD},
    {"XORD", XORD},
    {"YORD", YORD},
    {"BVMBD", nullptr},
    {"WVMBD", nullptr},
    {"FVMBD", FVMBD},
    {"DFVMBD", nullptr},
    {"AVMBD", AVMBD},
    {"RVMBD", nullptr},
    {"VMBD", nullptr},
    {"AVSBD", AVSBD},
    {"TSBD", TSBD},
    {"USBD", USBD},
    {"TMBD", TMBD},
    {"MTMBD", MTMBD},
    {"DSPBD", DSPBD},
    {"FLIBS", nullptr},
    {"AFB", AFB},
    {"GCBD", GCBD},
    {"TFAN", nullptr},
    {"TINF", nullptr},
    {"SAWA", nullptr},
    {"SABA", nullptr},
    {"EXF", EXF},
    {"EAM", nullptr},
    {"   ", nullptr},
    {"  ", nullptr},
    {" ", nullptr},
    {"", nullptr},
};

int32_t named_board_value(const named_board& entry, int32_t point) {
  // A name without a board reads as 0, just like a cell that holds 0, so a caller who needs the
  // difference must test entry.board first.
  if (!entry.board || point < 0) return 0;
  // TWIST's tables and the bitboard BITT (row words) are shorter than a
  // board; every other board has 421 cells.
  int32_t cells = BOARD_CELLS;
  // This allows 648 cells, so TWIST accepts points beyond the end of an ordinary board.
  if (std::strcmp(entry.name, "TWIST") == 0) cells = 8 * 81;
  if (std::strcmp(entry.name, "BITT") == 0) cells = BITBOARD_WORDS;
  if (point >= cells) return 0;
  // The size is partly a code: 1 and 4 are byte widths, but 5 marks a float board. The cast drops
  // the fraction, so 2.7 shows as 2 and -2.7 as -2.
  switch (entry.cell_size) {
    case 1: return static_cast<const uint8_t*>(entry.board)[point];
    case 4: return static_cast<const int32_t*>(entry.board)[point];
    case 5: return static_cast<int32_t>(static_cast<const float*>(entry.board)[point]);
    default: return 0;
  }
}

// Lets callers read GCS with any number, as a point outside the board gives 0 instead of an array
// access.
int32_t gcs_at(int32_t point) { return point >= 0 && point < BOARD_CELLS ? GCS[point] : 0; }

namespace {
// Index of the entry with this name, searched up to the empty-named end; -1 none.
int32_t find_named_board(const char* name) {
  // The empty-named last entry is the only stop, so it must stay at the end of the table. The
  // first match wins where a name is listed twice, as "VSW" is.
  for (int32_t i = 0; named_board_table[i].name[0]; ++i)
    if (std::strcmp(named_board_table[i].name, name) == 0) return i;
  return -1;
}
}  // namespace

// Selects a board by name, or asks for one when the name is null or empty. An unknown name also
// leads to the question, so even a call with a fixed name can end up waiting for the console.
void change_board(const char* name) {
  char line[kLineSize];
  const char* wanted = name ? name : "";
  for (;;) {
    if (!wanted[0]) {
      debug_printf("   Change board to ? ");
      read_console_line(line, sizeof line);
      line[std::strcspn(line, "\r\n")] = 0;
      // Only typed names are raised to upper case. A name passed in by a caller must match the
      // table exactly.
      for (char* c = line; *c; ++c)
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
      // An empty answer leaves the present selection as it is. It also ends the loop on a console
      // that answers nothing.
      if (!line[0]) return;
      wanted = line;
    }
    const int32_t i = find_named_board(wanted);
    if (i >= 0) {
      display_mode = std::strcmp(wanted, "  ") == 0 ? 3 : std::strcmp(wanted, "   ") == 0 ? 2 : 4;
      displayed_board_index = i;
      displayed_board = named_board_table[i].board;
      // Points at the table's own text and not at wanted, which may lie in the local line buffer
      // and would be gone after the return.
      displayed_board_name = named_board_table[i].name;
      board_display_pause();
      return;
    }
    debug_printf("\nNo such board\n");
    // Clearing the name sends the next round to the question; otherwise the same unknown name
    // would be looked up forever.
    wanted = "";
  }
}

// Draws only the points that differ from the last copy of the board. It does not refresh that copy
// itself; human_move_and_reply does so afterwards.
void redraw_changes() {
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] != shown_board[p]) show_point(p);
}

void comment_indicator() {
  if (!disp_comments) return;
  set_text_colour(2);
  debug_printf("_cls");
  // Comments are indexed by moves since first_move, not by move number: with first_move 4 and
  // movenumber 6 the index is 2. Index 0 is not shown.
  const int32_t index = movenumber - first_move;
  // The text goes through "%s", so a percent sign in a comment is printed and not read as a
  // format.
  if (index >= 1 && index < GAME_RECORD_SIZE && comment_ptrs[index]) debug_printf("%s", comment_ptrs[index]);
}

void console_status_line() {
  set_text_colour(1);
  // human_time is in milliseconds: 125000 gives 125 seconds, printed as 2 mins 5 seconds.
  const int32_t seconds = human_time / 1000;
  debug_printf("Human time %d mins %d seconds\n\n", seconds / 60, seconds % 60);
  debug_printf("Black has captured %d white stones\n", prisoners[WHITE]);
  debug_printf("White has captured %d black stones\n", prisoners[BLACK]);
  debug_printf("rds %d ", remove_dead_stones_mode);
  // movenumber is the move to come, so the last one played is one less. Element 0 of game_moves
  // holds the length of the record, and the moves start at 1.
  debug_printf("%d of %d ", movenumber - 1, game_moves[0]);
  const int32_t last = movenumber - 1;
  if (last >= 1 && last < GAME_RECORD_SIZE) {
    const int32_t p = game_moves[last];
    // Point 0 in the record is a pass. The stride test keeps the division below from running
    // before a board size is set.
    if (p == 0 || stride == 0) {
      debug_printf("mv %d PASS ", last);
    } else {
      const int32_t x = p % stride;
      // The inverse of read_coords, again without the letter I: column 8 prints H and column 9
      // prints J. Point 324 on 19x19 has column 4 and row 16 from the top, so it prints as D 4.
      debug_printf("mv %d %c %d ", last, x < 9 ? 'A' + x - 1 : 'A' + x, boardsize - p / stride + 1);
    }
  }
  // This time is already in whole seconds, unlike bestmove_ticks, which is divided by 1000 below.
  const int32_t used = engine_time_used;
  debug_printf("tot (%d:%02d) tme (%ld secs) ", used / 60, used % 60, static_cast<long>(bestmove_ticks / 1000));
  debug_printf("b%d w%d ", black_points, white_points);
  debug_printf("[Db%d Dw%d] ", prisoners[BLACK], prisoners[WHITE]);
  const bool black_first = first_move >= 1 && first_move < GAME_RECORD_SIZE && game_colours[first_move] == BLACK;
  const double komi = black_first ? -5.5 : 5.5;
  debug_printf("%+2.1f", static_cast<double>(white_points - black_points) + komi);
}

// Prints only if name is the wanted one, so a caller can try several boards in turn and just the
// matching one writes.
void show_named_value(const char* name, const uint8_t* board, const char* wanted, int32_t point) {
  if (!name || !wanted || std::strcmp(name, wanted) != 0) return;
  if (!board || point < 0 || point >= BOARD_CELLS) {
    // Three blanks take the same width as the number below, so a missing value does not shift the
    // columns. A byte has at most three digits.
    debug_printf("   ");
    return;
  }
  debug_printf("%3d", board[point]);
}

namespace {
// The boards the point display knows; any other name shows nothing.
constexpr const char* kPointDisplayBoards[] = {
    "AREA",     "FANST",   "SRDB",    "BFANST",   "TINF",    "PAT10",   "PATBD",   "BITT",     "PR_INL",
    "SELECT",   "VAR",     "RPT",     "SRR",      "REL",     "PWB",     "SABA",    "SAWA",     "   ",
    "  ",       " ",       "DSPBD",   "ELEM",     "BHASH",   "PSBD",    "PSBD10",  "HH1B",     "HH1B10",
    "HH1B100",  "HH1W",    "HH1W10",  "HH1W100",  "HH10",    "HH100",   "HH",      "WHASH",    "GROUPAT",
    "BREED",    "BDBM",    "BDWM",    "FVB2P",    "VMAFG",   "VMA2P",   "FVIKT",   "ATOB",     "DLGS",
    "BTBD",     "MNBD",    "SFVMBD",  "BBBD",     "BABD",    "PATBM",   "PATR",    "PATRD",    "FG2PM",
    "FRSV",     "TPBD",    "DTPF",    "DELTAMISC", "MISCREF", "DELTWA",  "DELTBA",  "FRBD",     "PREERR",
    "SHAPE",    "NEXTM",   "ENDI",    "LIBSAT",   "ARMYAT",  "SIZEAT",  "PRE.ST",  "PRE.PC",   "PRE.SC",
    "PRE.MN",   "PRE.BI",  "PRE.BF0", "PRE.WI",   "TOPSLIME", "PHBN",   "USENTE",  "LIBEB",    "LIBEW",
    "SDBCO",    "SDBNH",   "SDBAN",   "OPTOB",    "SDBGN",   "SLIME",   "ALIBSI",  "ASIZEI",   "BIBD",
    "WIBD",     "MNCT",    "PREVAL",  "AVMBD",    "RVMBD",   "SENTEV",  "FVMBD",   "TSCOMP",   "BVMBD",
    "WVMBD",    "VMBD",    "BIAS",    "EXTSH",    "AEXTSH",  "DOKAK",   "DEFKAK",  "INVE",     "CONTK",
    "EXTE",     "EXTS",    "EXTP",    "MAKEB",    "TSPLIT",  "SENTEMX",
};

// Compares whole names with their case; the blank names of one to three spaces are in the list
// too.
bool point_display_knows(const char* name) {
  for (const char* known : kPointDisplayBoards)
    if (std::strcmp(known, name) == 0) return true;
  return false;
}
}  // namespace

void show_named_int_board(const char* name, int32_t point) {
  // Being in the display list is not enough: "VMA2P" is listed there but has no table entry, so
  // the lookup below still has to be checked.
  if (!name || point < 0 || point >= BOARD_CELLS || !point_display_knows(name)) return;
  const int32_t i = find_named_board(name);
  if (i < 0) return;
  const named_board& entry = named_board_table[i];
  // Unlike show_named_value, this prints nothing at all for a name without a board, not even
  // blanks.
  if (!entry.board) return;
  const int32_t v = named_board_value(entry, point);
  static const char* const point_boards[] = {"NEXTM", "ENDI", "LIBSAT", "ARMYAT", "SIZEAT"};
  // The cells of these boards are points themselves, so they are printed as point names and not as
  // numbers.
  for (const char* b : point_boards)
    if (std::strcmp(name, b) == 0) {
      debug_printf("%s", point_name(v));
      return;
    }
  if (std::strcmp(name, "SRDB") == 0) {
    // SRDB holds character codes. A 0 is shown as a blank, since printing it would send a null
    // character to the console.
    debug_printf("  %c", v ? v : ' ');
    return;
  }
  debug_printf("%d", v);
}

// Picks the character for an empty point from its place on the board. The text colour is set
// first, even when the point turns out to be off the board and a blank is returned.
int32_t point_glyph(int32_t point) {
  set_text_colour(colour_card ? 2 : 1);
  if (point < first_point || point > last_point || stride == 0) return ' ';
  const int32_t x = point % stride, y = point / stride, n = boardsize;
  const int32_t nearer = MNQBD[point], farther = MAXQ[point];
  // Three pairs of lines make the star points: corner, side and centre. On 19x19 they are 4-4,
  // 4-10 and 10-10; on 9x9, where star_point_line is 3 and bisect 5, they are 3-3, 3-5 and 5-5.
  const bool star = (nearer == star_point_line && farther == star_point_line) ||
                    (nearer == star_point_line && farther == bisect) || (nearer == bisect && farther == bisect);
  if (star) return '+';
  // The top and bottom rows are settled before the side columns, so the corners get their own
  // codes here and the tests of x alone below meet only points between them.
  if (y == 1) return x == 1 ? 0xDA : x == n ? 0xBF : 0xC2;
  if (y == n) return x == 1 ? 0xC0 : x == n ? 0xD9 : 0xC1;
  if (x == 1) return 0xC3;
  if (x == n) return 0xB4;
  return 0xC5;
}

void stone_glyph() { stone_char = 'O'; }

// No command interpreter is started from the engine.
void dos_shell() { clear_screen(); }

void line_editor(char* text, int32_t size) {
  if (!text || size <= 0) return;
  // Editing continues at the end of what text already holds, so the caller must pass an ended
  // string, empty or not.
  size_t n = std::strlen(text);
  for (;;) {
    const int32_t k = getkey();
    // Esc or a console without keys ends the editing. Enter does not: it adds a line break, so the
    // text can have several lines.
    if (k <= 0 || k == KEY_ESC) return;
    if (k == KEY_BACKSPACE) {
      if (n > 0) text[--n] = 0;
      continue;
    }
    const char c = k == KEY_ENTER ? '\n' : static_cast<char>(k);
    // Codes from 256 up are not characters and are skipped. A full buffer ignores further
    // characters but keeps the loop alive, so backspace still works; a size of 4 holds three
    // characters and the end mark.
    if (k >= 256 || n + 1 >= static_cast<size_t>(size)) continue;
    text[n++] = c;
    // The end mark is renewed after each key, so the text is complete whenever the loop returns.
    text[n] = 0;
  }
}

void show_cursor() {}

// ---- Moves --------------------------------------------------------------------
void human_move_and_reply(int32_t p) {
  play_game_move(human_colour, p);
  // The redraw must precede the copy below. Once shown_board equals BD, there would be no
  // differences left to draw.
  redraw_changes();
  std::memcpy(shown_board, BD, sizeof shown_board);
  status_line();
  if (two_humans) {
    // The colours are 1 and 2, so taking one from 3 gives the other. The next call then plays for
    // the other player, and the return leaves out the engine's reply.
    human_colour = 3 - human_colour;
    return;
  }
  make_distance_board(p);
  // bestmove is an argument and so runs before the outer call: the engine chooses its reply on the
  // position after the human's move, and only then is it played.
  play_game_move(computer_colour, bestmove(computer_colour));
}

