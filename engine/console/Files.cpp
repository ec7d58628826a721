// Console game and position files.
#include "Files.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Armies.h"
#include "M_go.h"
#include "Play.h"
#include "Rs232.h"
#include "boards.h"
#include "options.h"
#include "sinks.h"
#include "platform/core/replace_file.h"

// Turns the game record and the board into byte strings and back, and wraps this in console
// commands that ask for a name, build a path and report failures. The byte loaders check their
// whole input before changing any global, so a refused file leaves the game in hand alone. The
// commands share game_file_name, kept with backslashes and passed through console_path before a
// game or position file is opened. A non-zero game_file_name_fixed makes them use that name
// without asking.
int32_t game_file_name_fixed = 0;

namespace {
constexpr int32_t kMaxEntries = GAME_RECORD_SIZE - 2;  // 398: the record keeps room for one more

// The buffer behind line must hold CONSOLE_LINE_SIZE bytes. It is zeroed first, so when nothing is
// read the answer is an empty string.
void ask_line(const char* prompt, char* line) {
  debug_printf("%s", prompt);
  std::memset(line, 0, CONSOLE_LINE_SIZE);
  console_gets(line);
  line[CONSOLE_LINE_SIZE - 1] = 0;
  strip_crlf(line);
}

bool read_file(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *bytes = s.str();
  return true;
}

// A new file beside the old one, renamed over it once whole: a failed
// write leaves the old file as it was and says so, naming the file.
bool write_file(const std::string& path, const std::string& bytes) {
  // The result is ignored: the folder usually exists already, and if it can't be made the write
  // below fails and reports that. The test needs the lower-case "games/" that console_path
  // produces.
  if (path.rfind("games/", 0) == 0) ::mkdir("games", 0777);
  std::string why;
  if (platform::WriteFileReplacing(path, bytes, &why)) return true;
  alert(why.c_str());
  return false;
}

// Kind "G" on a 19 board gives ".G19"; an empty kind gives ".19", the form used for version 1
// games.
std::string size_extension(const char* kind) { return std::string(".") + kind + std::to_string(boardsize); }

// Low byte first: 2C 01 reads as 300. The casts keep bytes above 7F from turning negative. The
// caller must have checked that at + 1 is inside the string.
int32_t u16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}
void put16(std::string& b, int32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>(v >> 8 & 0xFF);
}

// A point from a file can be as high as 65535, so the range is tested before BD is indexed.
bool on_board(int32_t p) { return p >= first_point && p <= last_point && BD[p] != OFFBOARD; }

// A position's cells: 0..2 inside the board, 3 on the frame.
std::string check_cells(const std::string& bytes) {
  // Callers check beforehand that bytes holds at least BOARD_CELLS.
  for (int32_t p = 0; p < BOARD_CELLS; ++p) {
    const uint8_t c = static_cast<uint8_t>(bytes[p]);
    const bool inside = BD[p] != OFFBOARD;
    if (inside ? c > WHITE : c != OFFBOARD) return "cell " + std::to_string(p) + " holds " + std::to_string(c);
  }
  return "";
}

void refuse(const std::string& path, const std::string& why) {
  debug_printf("can't read %s\n", path.c_str());
  alert(("can't read " + path + ": " + why).c_str());
}
}  // namespace

// Only the folder prefix is lowered; the rest keeps its case, which matters where file names are
// case-sensitive. "GAMES\Breed\X" becomes "games/Breed/X", and null becomes an empty string.
std::string console_path(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s)
    if (c == '\\') c = '/';
  std::string lower = s.substr(0, 6);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "games/") s = "games/" + s.substr(6);
  return s;
}

void read_game_file_name() {
  if (game_file_name_fixed) return;
  char line[CONSOLE_LINE_SIZE];
  ask_line("", line);
  std::snprintf(game_file_name, sizeof game_file_name, "GAMES\\%s", line);
}

// The layout is first move, entry count, one zero byte, then three bytes per entry: point and
// colour. Two entries take 5 + 6 = 11 bytes. load_game_bytes reads this as version 3, so the two
// must change together.
std::string game_file_bytes() {
  std::string b;
  const int32_t n = std::min(game_moves[0], kMaxEntries);
  put16(b, first_move);
  put16(b, n);
  b += '\0';
  for (int32_t i = 1; i <= n; ++i) {
    put16(b, game_moves[i]);
    b += static_cast<char>(game_colours[i]);
  }
  return b;
}

// Returns an empty string on success, else the reason for refusal. Version 1 opens with a board,
// which is checked and then skipped; version 3 and later open with the first move; version 2 has
// neither, so its first move is 1.
std::string load_game_bytes(const std::string& bytes, int32_t version) {
  size_t at = 0;
  if (version == 1) {
    if (bytes.size() < BOARD_CELLS) return "shorter than a board";
    if (std::string why = check_cells(bytes); !why.empty()) return why;
    at = BOARD_CELLS;
  }
  int32_t first = 1;
  if (version >= 3) {
    if (bytes.size() < at + 2) return "no first move";
    first = u16(bytes, at);
    at += 2;
  }
  if (bytes.size() < at + 3) return "no entry count";
  const int32_t n = u16(bytes, at);
  // Steps over the two count bytes and the zero byte after them, which is not looked at.
  at += 3;
  if (n > kMaxEntries) return "more than 398 entries";
  // One past the last entry is allowed: an empty record has n = 0 and first = 1.
  if (first < 1 || first > n + 1) return "first move outside the record";
  if (bytes.size() < at + 3 * static_cast<size_t>(n)) return "the entries end early";
  for (int32_t i = 0; i < n; ++i) {
    const int32_t p = u16(bytes, at + 3 * i);
    const int32_t c = static_cast<uint8_t>(bytes[at + 3 * i + 2]);
    if (p != 0 && !on_board(p)) return "entry " + std::to_string(i + 1) + " off the board";
    if (c != BLACK && c != WHITE) return "entry " + std::to_string(i + 1) + " has colour " + std::to_string(c);
  }
  game_moves[0] = n;
  for (int32_t i = 0; i < n; ++i) {
    game_moves[i + 1] = u16(bytes, at + 3 * i);
    game_colours[i + 1] = static_cast<uint8_t>(bytes[at + 3 * i + 2]);
  }
  first_move = first;
  goto_move(1);
  return "";
}

std::string load_position_bytes(const std::string& bytes) {
  if (bytes.size() < BOARD_CELLS) return "shorter than a board";
  if (std::string why = check_cells(bytes); !why.empty()) return why;
  clearboards();
  // check_cells let only stones and empty points onto the board and the
  // frame as it is, so the cells are the position as they stand.
  uint8_t cells[BOARD_CELLS];
  std::memcpy(cells, bytes.data(), sizeof cells);
  edit_set_board(cells);
  initplay();
  // Puts first_move one past the last entry, so whatever the record holds at this point lies
  // before the first move.
  first_move = game_moves[0] + 1;
  goto_move(game_moves[0] + 1 - first_move);
  return "";
}

void save_game() {
  clear_screen();
  debug_printf("\nname of GAME to be SAVED : games\\");
  read_game_file_name();
  const std::string path = console_path(game_file_name) + size_extension("G");
  if (!write_file(path, game_file_bytes())) {
    debug_printf("can't open %s\n", path.c_str());
    beep();
    return;
  }
  // Reached only after a successful write, so a failed save leaves the flag as it was.
  game_saved = 1;
}

void load_game() {
  char previous[29] = {};
  if (FILE* f = std::fopen("prevgame.dat", "rt")) {
    if (!std::fgets(previous, sizeof previous, f)) previous[0] = 0;
    std::fclose(f);
    strip_crlf(previous);
  } else {
    alert("prevgame.dat not found!");
  }
  char prompt[96];
  std::snprintf(prompt, sizeof prompt, "\nname of GAME to be LOADED (default %s): games\\", previous);
  char line[CONSOLE_LINE_SIZE];
  if (game_file_name_fixed) {
    // load_game_file adds folder and extension again, so both are taken off here.
    std::snprintf(line, sizeof line, "%s", base_name(game_file_name).c_str());
  } else {
    ask_line(prompt, line);
    if (!line[0]) std::snprintf(line, sizeof line, "%s", previous);
  }
  // The name is remembered before the load is tried, so it becomes the next default even if the
  // load fails. A failed write waits for a key, then the load goes on.
  if (!write_file("prevgame.dat", std::string(line) + "\n")) getkey();
  load_game_file(line);
}

// The name may contain a subfolder: "breed\x" on a 19 board opens "games/breed/x.G19", or "x.19"
// in version 1. Returns 1 when loaded, 0 when the file can't be opened or is refused.
int32_t load_game_file(const char* name) {
  char console_name[sizeof game_file_name];
  std::snprintf(console_name, sizeof console_name, "GAMES\\%s", name);
  const std::string path = console_path(console_name) + size_extension(file_format_version == 1 ? "" : "G");
  std::string bytes;
  if (!read_file(path, &bytes)) {
    debug_printf("can't open %s\n", path.c_str());
    beep();
    return 0;
  }
  if (std::string why = load_game_bytes(bytes, file_format_version); !why.empty()) {
    refuse(path, why);
    return 0;
  }
  // Set only now, so a failed load keeps the previous name.
  std::snprintf(game_file_name, sizeof game_file_name, "%s", console_name);
  return 1;
}

void save_position() {
  clear_screen();
  debug_printf("\nname of POSITION to be SAVED : games\\");
  read_game_file_name();
  const std::string path = console_path(game_file_name) + size_extension("P");
  // The cells are written raw with the frame included and no header, which is the form check_cells
  // tests on loading.
  if (!write_file(path, std::string(reinterpret_cast<const char*>(BD), BOARD_CELLS))) {
    debug_printf("can't write %s\n", path.c_str());
  }
}

void load_position(int32_t named) {
  if (!named) {
    debug_printf("\nname of POSITION to be LOADED : games\\");
    read_game_file_name();
  }
  const std::string path = console_path(game_file_name) + size_extension("P");
  std::string bytes;
  if (!read_file(path, &bytes)) {
    debug_printf("can't open %s\n", path.c_str());
    beep();
    return;
  }
  if (std::string why = load_position_bytes(bytes); !why.empty()) refuse(path, why);
}

// The prefix is the first two characters of who_pc, with '_' for a missing one or a space. If
// lastgame.dat holds "AB000041", the number after the prefix is 41 and the new name is
// "games\AB000042.go". The counter runs on when the prefix changes.
void next_game_name() {
  char prefix[3] = {who_pc[0] ? who_pc[0] : '_', who_pc[0] && who_pc[1] ? who_pc[1] : '_', 0};
  for (char& c : prefix)
    if (c == ' ') c = '_';
  long counter = 0;
  if (FILE* f = std::fopen("lastgame.dat", "rt")) {
    char text[64] = {};
    if (std::fgets(text, sizeof text, f) && std::strlen(text) > 2) counter = std::strtol(text + 2, nullptr, 10);
    std::fclose(f);
  }
  // Keeps the number within six digits: after 999999 it starts again at 1.
  if (counter < 0 || counter >= 999999) counter = 0;
  ++counter;
  char text[16];
  std::snprintf(text, sizeof text, "%s%06ld", prefix, counter);
  // The number is stored before the game is saved, so a failed save does not cause it to be used
  // again.
  write_file("lastgame.dat", text);
  std::snprintf(game_file_name, sizeof game_file_name, "games\\%s%06ld.go", prefix, counter);
  save_go_file(game_file_name);
}

void resave_game() {
  if (!game_file_name[0]) {
    alert("This game has no name, please use [Save Game].");
    return;
  }
  debug_printf("Re-saving [%s]\n", game_file_name);
  save_go_file(game_file_name);
}

// A missing list counts as empty. With movenumber 31 and game x, the entry reads "game x move 30"
// and "loadgame x 30", then the closing marker.
void append_auto_list() {
  std::string list;
  read_file("auto.lst", &list);
  const std::string base = base_name(game_file_name), move = std::to_string(movenumber - 1);
  list += "game " + base + " move " + move + "\n";
  list += "loadgame " + base + " " + move + "\n";
  list += "/*\2SS!!1*/";
  write_file("auto.lst", list);
}

// Only '\' separates folders here, so names must be in console form. The cut is at the first dot:
// "games\AB000042.go" gives "AB000042" and "a.b.go" gives "a".
std::string base_name(const char* path) {
  std::string s = path ? path : "";
  const size_t slash = s.find_last_of('\\');
  if (slash != std::string::npos) s = s.substr(slash + 1);
  return s.substr(0, s.find('.'));
}

void strip_crlf(char* text) {
  if (!text) return;
  size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) text[--n] = 0;
}

char comment_list_file[260] = "comment.lst";

namespace {
constexpr char kListMarker[] = {'/', '*', 2, 'S', 'S', '!', '!', '1', '*', '/', 0};
}  // namespace

// Adds an entry made of a title, a loadgame line, the text and a marker. The title is the text's
// first line, which therefore appears twice. Returns 1 once written. A list containing byte 3
// anywhere is refused, and a new list first gets two menu entries.
int32_t append_comment_list_entry(const char* text) {
  const std::string body = text ? text : "";
  const char* path = comment_list_file;
  std::string existing;
  const bool exists = read_file(path, &existing);
  if (exists && existing.find('\3') != std::string::npos) {
    alert("Faulty end of file in the comment list, nothing written");
    return 0;
  }
  std::string list = existing;
  if (!exists) {
    char message[320];
    std::snprintf(message, sizeof message, "File [%s] does not exist, will create it.", path);
    alert(message);
    list = std::string(kListMarker) + "**** RELOAD MAIN MENU\nbatch batch.lst\n" + kListMarker +
           "**** RELOAD THIS (COMMENT-list) MENU\nbatch " + path + "\n" + kListMarker;
  }
  const std::string base = base_name(game_file_name);
  list += body.substr(0, body.find('\n')) + "\n";
  list += "loadgame " + base + " " + std::to_string(movenumber - 1) + "\n";
  list += "text\n" + body;
  // Makes sure the marker starts on a line of its own.
  if (body.empty() || body.back() != '\n') list += '\n';
  list += kListMarker;
  if (!write_file(path, list)) return 0;
  return 1;
}

// Stops at the last move played if its stone has no white neighbour and at least three of the four
// are black or frame. In the open, two black and two empty neighbours count 2 and are passed over.
// Returns 1 after placing the cursor and waiting for a key, else 0.
int32_t jump_to_surrounded_move() {
  const int32_t last = movenumber - 1;
  if (last < first_move || last < 1 || last >= GAME_RECORD_SIZE) return 0;
  const int32_t p = game_moves[last];
  // The range test must come before BD is read. An empty point means the stone is no longer there.
  if (p < first_point || p > last_point || BD[p] == OFFBOARD || BD[p] == EMPTY) return 0;
  int32_t closed = 0;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t q = p + nb_offsets[k];
    if (BD[q] == WHITE) return 0;
    closed += BD[q] == BLACK || BD[q] == OFFBOARD;
  }
  if (closed < 3) return 0;
  // The colour-1 neighbours as they stood before the move.
  game_takeback();
  bool atari = false;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t q = p + nb_offsets[k];
    // Counted with the move taken back, since the stone itself may have filled one of the group's
    // liberties.
    atari = atari || (BD[q] == BLACK && libs_at(q) == 1);
  }
  // Replays the move before either return, so the takeback is undone whatever the outcome.
  step_forward();
  if (atari) return 0;
  debug_printf("%s %d\n", base_name(game_file_name).c_str(), last);
  cursor_point = p;
  // Points are numbered row by row: with a stride of 20, point 45 would be x 5, y 2.
  cursor_x = p % stride;
  cursor_y = p / stride;
  getkey();
  return 1;
}

// The interpreter's keys reach this tool through its hooks (Io.h), set as
// the program starts.
namespace {
// The variable exists only so that its initialiser runs and sets the hooks. Initialisation order
// across source files is not fixed, so the hooks themselves must start from constants, or a later
// initialiser could overwrite these values.
[[maybe_unused]] const bool tool_hooks_set = [] {
  save_game_hook = save_game;
  load_game_hook = load_game;
  return true;
}();
}  // namespace
