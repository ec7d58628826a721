// Move dictionary browser.
#include "Dictionary.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "Armies.h"
#include "Play.h"
#include "Rs232.h"
#include "boards.h"
#include "sinks.h"
#include "platform/core/replace_file.h"

char dictionary_root[260] = "\\npelmo\\J.gox";
char dictionary_labels[BOARD_CELLS];
int32_t dictionary_coordinate_swap = 0;
int32_t dictionary_colour_swap = 0;
char mirel_current_file[260];
std::string dictionary_note;
std::string mirel_data, mirseq_data;
int32_t dictionary_loaded = 0;
int32_t dictionary_compile_mode = 0;
int32_t dictionary_offered = 0;
int32_t dictionary_to_move = BLACK;
int32_t dictionary_hit_colours_swapped = 0;
int32_t dictionary_hit_coordinates_swapped = 0;
int32_t dictionary_follow_up = 0;
int32_t dictionary_follow_up_colour = 0;

namespace {
constexpr int32_t kMaxDepth = 64;        // keys of one walk
constexpr int32_t kMaxFiles = 1000;      // files opened by one walk (an "O:" loop ends there)
constexpr int32_t kMaxTokens = 1000000;  // tokens read by one walk
constexpr int32_t kMaxRestarts = 10000;  // steps back and new walks
constexpr int32_t kCompileStones = 8;    // deeper lines are not compiled
constexpr char kEndLine[] = "END *****************************\n";

// The walk's keys so far, shared with the compile mode's key choice.
std::vector<int32_t> walk_history;
// Compile mode: per level the next letter to try, and the output files.
int32_t level_counter[kMaxDepth + 2];
// The compiled texts are kept here and written whole when the walk ends, so
// the old files stay as they are until both new ones are complete.
bool compiling = false;
bool compile_done = false;  // the walk ran through to its end
std::string mirel_out, mirseq_out;
// The branches offered at the current step, for the compile record.
std::string offered_branches;

std::string path_of(const char* setting) {
  std::string s = setting;
  for (char& c : s)
    if (c == '\\') c = '/';
  while (!s.empty() && s[0] == '/') s.erase(0, 1);
  return s;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// One open file, as lines cut at the limit.
struct gox_file {
  std::vector<std::string> lines;
  size_t line = 0, column = 0;
  bool open(const std::string& path) {
    lines.clear();
    line = column = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0 || size > GOX_FILE_LIMIT) return false;
    in.seekg(0);
    std::string text;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (l.size() > static_cast<size_t>(GOX_LINE_LIMIT)) l.resize(GOX_LINE_LIMIT);
      lines.push_back(l);
    }
    std::snprintf(mirel_current_file, sizeof mirel_current_file, "%s", path.c_str());
    return true;
  }
  // The next two-character token; false at the end.
  bool token(std::string* t) {
    for (;;) {
      if (line >= lines.size()) return false;
      const std::string& l = lines[line];
      while (column < l.size() && (l[column] == ' ' || l[column] == '\t')) ++column;
      if (column + 2 <= l.size()) {
        *t = l.substr(column, 2);
        column += 2;
        return true;
      }
      ++line;
      column = 0;
    }
  }
  // The rest of the token's line, and on to the next line.
  std::string rest() {
    std::string r = line < lines.size() && column <= lines[line].size() ? lines[line].substr(column) : "";
    ++line;
    column = 0;
    const size_t start = r.find_first_not_of(" \t");
    return start == std::string::npos ? "" : r.substr(start);
  }
  void skip_line() { rest(); }
};

struct branch {
  int32_t point = 0;
  std::string label;
};

const gox_file* active_file = nullptr;  // the walk's open file, for the dump

// Two letters '@' + column, '@' + row; "@@" off the board.
std::string coordinate(int32_t p) {
  if (p < first_point || p > last_point || BD[p] == OFFBOARD || stride == 0) return "@@";
  return {static_cast<char>('@' + p % stride), static_cast<char>('@' + p / stride)};
}

bool board_point(int32_t p) { return p >= first_point && p <= last_point && BD[p] != OFFBOARD; }

// Appends to a compiled file within the limit it is read back with; false
// (and the file is left as it stands) when the text would pass the limit.
bool compile_write(std::string* out, size_t limit, const std::string& text) {
  if (!compiling || out->size() + text.size() + sizeof kEndLine > limit) return false;
  *out += text;
  return true;
}

// The records of one step: the position with the colour to move and the
// branches offered, and the move stack with the note text.
bool write_step_records(int32_t to_move) {
  std::string position(1, static_cast<char>('0' + to_move));
  for (int32_t p = first_point; p <= last_point; ++p)
    if (BD[p] == BLACK || BD[p] == WHITE) position += static_cast<char>('0' + BD[p]) + coordinate(p);
  position += "\n" + offered_branches + "\n";
  std::string sequence = "$";
  for (int32_t i = 1; i <= absdepth && i <= MAX_ABSDEPTH; ++i)
    sequence += static_cast<char>('0' + (move_colour_stack[i] == WHITE ? WHITE : BLACK)) +
                coordinate(move_point_stack[i]);
  sequence += "\n" + dictionary_note;
  if (sequence.back() != '\n') sequence += '\n';
  return compile_write(&mirel_out, MIREL_LIMIT, position) && compile_write(&mirseq_out, MIRSEQ_LIMIT, sequence);
}

// Both files end with the END line the reader looks for. Each is written
// beside its old file first; only when both are whole are they renamed over
// the old ones, so a failure leaves the old pair as it was. True when the
// new pair is in place.
bool write_compiled_files() {
  compiling = false;
  platform::StagedFile mirel, mirseq;
  std::string why;
  const bool ok = mirel.Stage("mirel.dat", mirel_out + kEndLine, &why) &&
                  mirseq.Stage("mirseq.dat", mirseq_out + kEndLine, &why) && mirel.Commit(&why) &&
                  mirseq.Commit(&why);
  mirel_out.clear();
  mirseq_out.clear();
  if (!ok) alert(why.c_str());
  return ok;
}

class walk {
 public:
  int32_t run() {
    dictionary_coordinate_swap = dictionary_colour_swap = 0;
    history_.clear();
    for (int32_t& c : level_counter) c = 'A';
    for (int32_t restarts = 0; restarts < kMaxRestarts; ++restarts) {
      const int32_t r = pass();
      if (r != kRestart) break;
    }
    active_file = nullptr;
    return 0;
  }

 private:
  static constexpr int32_t kDone = 0, kRestart = 1, kNext = 2;  // kNext: the pass reads on

  std::vector<int32_t>& history_ = walk_history;  // keys of this walk
  size_t replayed_ = 0;
  bool asked_ = false;  // a key was typed in this pass
  gox_file file_;
  std::string folder_, search_;
  branch branches_[26];
  int32_t files_ = 0, tokens_ = 0, last_colour_ = WHITE;

  bool open(const std::string& path) {
    if (++files_ > kMaxFiles) return false;
    active_file = &file_;
    if (!file_.open(path)) {
      alert(("Cannot open " + path).c_str());
      return false;
    }
    return true;
  }

  void start_board() {
    inject_key(NEW_GAME_KEY);
    std::memset(dictionary_labels, 0, sizeof dictionary_labels);
    dictionary_coordinate_swap = dictionary_colour_swap = 0;
    last_colour_ = WHITE;
    dictionary_note.clear();
    for (auto& b : branches_) b = branch{};
  }

  // Row and column numbers on the rest of the line; 0 when not a board point.
  int32_t point_of(const std::string& args) {
    int32_t row = 0, column = 0;
    if (std::sscanf(args.c_str(), "%d %d", &row, &column) != 2 && std::sscanf(args.c_str(), "%d,%d", &row, &column) != 2)
      return 0;
    if (dictionary_coordinate_swap) std::swap(row, column);
    if (row < 1 || row > boardsize || column < 1 || column > boardsize) return 0;
    return row * stride + column;
  }

  // Compile mode walks on its own: no key waits.
  static void wait_key() {
    if (!dictionary_compile_mode) getkey();
  }

  void play(int32_t colour, int32_t p, bool wait) {
    if (dictionary_colour_swap) colour = 3 - colour;
    if (!p) return;
    if (BD[p] != EMPTY || legal_move(colour, p) != MOVE_LEGAL) {
      debug_printf("coord already occupied\n");
      for (size_t i = file_.line; i < file_.lines.size() && i < file_.line + 5; ++i)
        debug_printf("%s\n", file_.lines[i].c_str());
      wait_key();
      return;
    }
    play_game_move(colour, p);
    last_colour_ = colour;
    dictionary_labels[p] = '#';
    if (wait) wait_key();
  }

  // The key at a step: replayed from the history first, then asked.
  int32_t key(int32_t highest) {
    if (replayed_ < history_.size()) return history_[replayed_++];
    asked_ = true;
    offered_branches.clear();
    for (int32_t b = 'A'; b <= highest && b <= 'Z'; ++b)
      if (branches_[b - 'A'].point) offered_branches += static_cast<char>(b) + coordinate(branches_[b - 'A'].point);
    dictionary_to_move = 3 - last_colour_;
    const int32_t k = dictionary_step(highest);
    if (k >= 'A' && k <= highest) {
      if (history_.size() >= static_cast<size_t>(kMaxDepth)) return KEY_ESC;
      history_.push_back(k);
      level_counter[history_.size()] = 'A';  // a new line: its own letters from the first
      ++replayed_;
    }
    return k;
  }

  // Back one key: the walk starts again from the root and replays the rest.
  int32_t step_back() {
    if (!history_.empty()) history_.pop_back();
    return kRestart;
  }

  int32_t pass() {
    if (!begin_pass()) return kDone;
    std::string t;
    while (file_.token(&t)) {
      if (++tokens_ > kMaxTokens) return kDone;
      const int32_t r = take_token(t);
      if (r != kNext) return r;
    }
    return kDone;
  }

  // Every pass starts at the root file on a new board, replaying the keys.
  bool begin_pass() {
    replayed_ = 0;
    files_ = 0;
    asked_ = false;
    start_board();
    const std::string root = path_of(dictionary_root);
    folder_ = folder_of(root);
    if (!open(root)) return false;
    file_.skip_line();
    search_.clear();
    return true;
  }

  // One token of the file: kNext reads on, kDone and kRestart end the pass.
  int32_t take_token(const std::string& t) {
    // A chosen branch skips ahead to its own label.
    if (!search_.empty()) {
      if (t == "L:" && file_.rest().substr(0, 2) == search_) search_.clear();
      return kNext;
    }
    const char a = t[0], b = t[1];
    if (t == "L:") {
      file_.skip_line();
    } else if (t == "G:") {
      search_ = file_.rest().substr(0, 2);
    } else if (t == "%:") {
      return end_marker();
    } else if (a == 'A' && b >= 'A' && b <= 'Z') {
      branch_point(b);
    } else if (a == 'Q' && b >= 'A' && b <= 'Z') {
      return choose_branch(b);
    } else if ((a == '0' || a == '1' || a == '2') && (b == '+' || b == '-')) {
      dictionary_note += std::string(1, a) + ":" + file_.rest() + "\n";
      if (b == '-') wait_key();
    } else if (a >= 'a' && a <= 'z' && b == ':') {
      if (const int32_t p = point_of(file_.rest())) dictionary_labels[p] = a;
    } else if (t == "+:") {
      if (const int32_t p = point_of(file_.rest())) dictionary_labels[p] = '+';
    } else if ((a == 'B' || a == 'W') && (b == '+' || b == ':')) {
      play(a == 'B' ? BLACK : WHITE, point_of(file_.rest()), b == ':');
    } else if (a == 'D' && (b == ':' || b == '+')) {
      file_.skip_line();
      play_first_legal();
    } else if (t == "><") {
      dictionary_coordinate_swap ^= 1;
    } else if (t == ">%") {
      dictionary_colour_swap ^= 1;
    } else if (t == "O:" || t == "O+") {
      return open_named_file(t);
    } else if (t == ">&" || t == ">1" || t == ">2" || t == ">3" || t == "F+" || t == "F-") {
      debug_printf("What is %s ??\n", t.c_str());
      file_.skip_line();
    } else {
      file_.skip_line();  // "C+", "C:", "0=", "1=", "* " and the unknown
    }
    return kNext;
  }

  // The end of the dictionary asks where to go: back a key, out, or the
  // root again.
  int32_t end_marker() {
    if (file_.rest().find("End of the dictionary") == std::string::npos) return kNext;
    // Without a key typed the walk would only come back here.
    if (!asked_ && history_.empty()) return kDone;
    const int32_t k = key('#');
    if (k == '-') return step_back();
    if (k == KEY_ESC || k <= 0) return kDone;
    history_.clear();
    return kRestart;
  }

  // A branch the question below offers, labelled on the board.
  void branch_point(char b) {
    const std::string args = file_.rest();
    const int32_t p = point_of(args);
    char label[3] = {};
    int32_t row = 0, column = 0;
    std::sscanf(args.c_str(), "%d %d %2s", &row, &column, label);
    branches_[b - 'A'] = {p, label};
    if (p) dictionary_labels[p] = b;
  }

  // The question "A to b": the key picks a branch, whose label the walk
  // then looks for; the other branches' labels go.
  int32_t choose_branch(char b) {
    file_.skip_line();
    debug_printf("A to %c\n", b);
    const int32_t k = key(b);
    if (k == '-') return step_back();
    if (k < 'A' || k > b) return kDone;
    search_ = branches_[k - 'A'].label;
    for (auto& br : branches_) {
      if (br.point && dictionary_labels[br.point] != '#') dictionary_labels[br.point] = 0;
      br = branch{};
    }
    dictionary_note.clear();
    return search_.empty() ? kDone : kNext;
  }

  // "D:" lets the side to move play its first legal point.
  void play_first_legal() {
    for (int32_t p = first_point; p <= last_point; ++p)
      if (BD[p] == EMPTY && legal_move(3 - last_colour_, p) == MOVE_LEGAL) {
        play_game_move(3 - last_colour_, p);
        last_colour_ = 3 - last_colour_;
        break;
      }
  }

  // "O:" goes on in another file of the folder; "O+" also names the label
  // to look for there. Names that could leave the folder are refused.
  int32_t open_named_file(const std::string& t) {
    const std::string args = file_.rest();
    std::string label, name = args;
    if (t == "O+") {
      label = args.substr(0, 2);
      const size_t start = args.find_first_not_of(" \t", 2);
      name = start == std::string::npos ? "" : args.substr(start);
    }
    name = name.substr(0, name.find_first_of(" \t"));
    if (!dictionary_name_allowed(name)) {
      alert(("Dictionary file refused: " + name).c_str());
      return kDone;
    }
    if (!open(folder_ + name + ".gox")) return kDone;
    search_ = label;
    return kNext;
  }
};
}  // namespace

bool dictionary_name_allowed(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

int32_t dictionary_key_history(int32_t level) {
  if (level < 0 || level > kMaxDepth) return '-';
  int32_t& counter = level_counter[level];
  const std::vector<int32_t>& h = walk_history;
  auto after = [&](std::initializer_list<int32_t> keys) {
    if (h.size() < keys.size()) return false;
    size_t i = 0;
    for (const int32_t k : keys)
      if (h[i++] != k) return false;
    return true;
  };
  // Branches the compiled files leave out: after B Z the third key skips
  // C, D and W, after J N it skips A and B; after E, B or C, C, C the fifth
  // key skips A; the first key skips E to H.
  if (level == 2 && after({'B', 'Z'})) {
    if (counter == 'C') counter = 'E';
    if (counter == 'W') counter = 'X';
  }
  if (level == 2 && after({'J', 'N'}) && counter == 'A') counter = 'C';
  if (level == 4 && counter == 'A' && h.size() >= 4 && h[0] == 'E' && (h[1] == 'B' || h[1] == 'C') && h[2] == 'C' &&
      h[3] == 'C')
    counter = 'B';
  if (level == 0 && counter == 'E') counter += 4;
  auto pass_or_marker = [](int32_t i) { return i < 1 || !board_point(move_point_stack[i]); };
  if (counter > dictionary_offered || dictionary_offered == '#' || absdepth > kCompileStones ||
      (absdepth >= 2 && pass_or_marker(absdepth) && pass_or_marker(absdepth - 1)))
    return '-';
  return counter++;
}

int32_t dictionary_step(int32_t highest) {
  if (dictionary_compile_mode) {
    const int32_t level = static_cast<int32_t>(walk_history.size());
    // A step's records are written on its first visit only; a step back
    // replays the walk through it again.
    if (level <= kMaxDepth && level_counter[level] == 'A' && !write_step_records(dictionary_to_move)) {
      alert("the compiled files are full");
      return KEY_ESC;
    }
    dictionary_offered = highest;
    const int32_t k = dictionary_key_history(level);
    if (level == 0 && (k == '-' || k == 'N')) {
      compile_done = true;  // "all done" once the files are written
      return KEY_ESC;
    }
    return k;
  }
  for (;;) {
    const int32_t k = getkey();
    if (k <= 0 || k == KEY_ESC || k == '-') return k <= 0 ? KEY_ESC : k;
    const int32_t upper = k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k;
    if (upper >= 'A' && upper <= highest) return upper;
  }
}

void move_dictionary() {
  alert("unknown commands not reported see xref 04218");
  if (dictionary_compile_mode) {
    alert("WARNING: mirel.dat and mirseq.dat about to be overwritten!");
    mirel_out.clear();
    mirseq_out.clear();
    compiling = true;
    compile_done = false;
  }
  walk().run();
  if (compiling) {
    if (write_compiled_files() && compile_done) alert("all done");
    // The files just written are read afresh by the next lookup.
    dictionary_loaded = 0;
  }
}

void dictionary_dump_file() {
  debug_printf("mirel_current_file=[%s]\n", mirel_current_file);
  gox_file again;
  const gox_file* f = active_file;
  if (!f && again.open(mirel_current_file)) f = &again;
  if (f)
    for (size_t i = f->line; i < f->lines.size() && i < f->line + 5; ++i) debug_printf("%s\n", f->lines[i].c_str());
  getkey();
}

namespace {
bool read_limited(const char* name, int32_t limit, std::string* out) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size < 0 || size > limit) return false;
  in.seekg(0);
  out->assign(static_cast<size_t>(size), '\0');
  in.read(out->data(), size);
  return static_cast<bool>(in);
}

// The compile writes the END line last; a file without it as its last line
// was cut short (a full disc, a crash) and is not used.
bool ends_with_end_line(const std::string& data) {
  std::string_view text = data;
  if (text.ends_with("\r\n")) text.remove_suffix(2);
  else if (text.ends_with("\n")) text.remove_suffix(1);
  const std::string_view end(kEndLine, sizeof kEndLine - 2);  // without its line end
  if (!text.ends_with(end)) return false;
  text.remove_suffix(end.size());
  return text.empty() || text.back() == '\n';
}

bool read_compiled(const char* name, int32_t limit, std::string* out) {
  if (!read_limited(name, limit, out)) return false;
  if (ends_with_end_line(*out)) return true;
  alert((std::string(name) + " has no END line (its compile did not finish); not used").c_str());
  out->clear();
  return false;
}
}  // namespace

int32_t dictionary_load() {
  dictionary_loaded = 0;
  mirel_data.clear();
  mirseq_data.clear();
  if (!read_compiled("mirseq.dat", MIRSEQ_LIMIT, &mirseq_data)) {
    alert("mirseq goof");
    return 0;
  }
  debug_printf("loaded mirseq, size %d\n", static_cast<int32_t>(mirseq_data.size()));
  if (!read_compiled("mirel.dat", MIREL_LIMIT, &mirel_data)) {
    alert("mirdat goof");
    mirseq_data.clear();
    return 0;
  }
  debug_printf("loaded mirdat, size %d\n", static_cast<int32_t>(mirel_data.size()));
  dictionary_loaded = 1;
  return 1;
}

namespace {
// The lines of a compiled file up to its END line.
std::vector<std::string> record_lines(const std::string& data) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < data.size()) {
    size_t end = data.find('\n', at);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("END ***", 0) == 0) break;
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

struct stone {
  int32_t colour, x, y;
};

// Colour digits with their two letters; false for anything else.
bool parse_stones(const std::string& text, std::vector<stone>* out) {
  out->clear();
  if (text.size() % 3 != 0 || text.size() / 3 > static_cast<size_t>(BOARD_CELLS)) return false;
  for (size_t i = 0; i < text.size(); i += 3) {
    const int32_t c = text[i] - '0', x = text[i + 1] - '@', y = text[i + 2] - '@';
    if ((c != BLACK && c != WHITE) || x < 0 || x > 19 || y < 0 || y > 19) return false;
    out->push_back({c, x, y});
  }
  return true;
}

int32_t point_at(int32_t x, int32_t y) {
  if (x < 1 || x > boardsize || y < 1 || y > boardsize) return 0;
  return y * stride + x;
}

struct sequence_record {
  std::string stones, text;
};

std::vector<sequence_record> sequence_records() {
  std::vector<sequence_record> records;
  const std::vector<std::string> lines = record_lines(mirseq_data);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] != '$') {
      if (!records.empty()) records.back().text += lines[i] + "\n";
      continue;
    }
    records.push_back({lines[i].substr(1), ""});
  }
  return records;
}
}  // namespace

int32_t dictionary_lookup(int32_t colour) {
  dictionary_hit_colours_swapped = dictionary_hit_coordinates_swapped = 0;
  if (!dictionary_loaded && !dictionary_load()) return -1;
  int32_t stones_on_board = 0;
  for (int32_t p = first_point; p <= last_point; ++p) stones_on_board += BD[p] == BLACK || BD[p] == WHITE;
  const std::vector<std::string> lines = record_lines(mirel_data);
  std::vector<stone> stones;
  for (int32_t swap_colours = 0; swap_colours < 2; ++swap_colours)
    for (size_t r = 0; r < lines.size(); r += 2) {
      const std::string& line = lines[r];
      if (line.empty() || !parse_stones(line.substr(1), &stones)) continue;
      const int32_t to_move = line[0] - '0';
      if (to_move != (swap_colours ? 3 - colour : colour)) continue;
      if (static_cast<int32_t>(stones.size()) != stones_on_board) continue;
      for (int32_t swap_xy = 0; swap_xy < 2; ++swap_xy) {
        bool same = true;
        for (const stone& s : stones) {
          const int32_t p = swap_xy ? point_at(s.y, s.x) : point_at(s.x, s.y);
          if (!p || BD[p] != (swap_colours ? 3 - s.colour : s.colour)) {
            same = false;
            break;
          }
        }
        if (!same) continue;
        const int32_t n = static_cast<int32_t>(r / 2);
        debug_printf("hit, pat num %d\n", n);
        dictionary_hit_colours_swapped = swap_colours;
        dictionary_hit_coordinates_swapped = swap_xy;
        dictionary_find_seq(n);
        return n;
      }
    }
  debug_printf("Not found in dat\n");
  return -1;
}

int32_t dictionary_find_seq(int32_t n) {
  dictionary_follow_up = 0;
  const std::vector<sequence_record> records = sequence_records();
  if (n < 0 || n >= static_cast<int32_t>(records.size())) {
    debug_printf("Not found in seq\n");
    return -1;
  }
  const sequence_record& record = records[static_cast<size_t>(n)];
  if (dictionary_hit_colours_swapped) alert("colours swapped so comments may be wrong!");
  debug_printf("seq[%s]\n", record.stones.c_str());
  debug_printf("txt[%s]\n", record.text.c_str());
  std::vector<stone> next;
  for (const sequence_record& other : records) {
    if (other.stones.size() != record.stones.size() + 3 || other.stones.compare(0, record.stones.size(), record.stones))
      continue;
    if (!parse_stones(other.stones.substr(record.stones.size()), &next) || next.empty()) continue;
    const stone& s = next[0];
    const int32_t p = dictionary_hit_coordinates_swapped ? point_at(s.y, s.x) : point_at(s.x, s.y);
    if (!p) continue;
    const int32_t c = dictionary_hit_colours_swapped ? 3 - s.colour : s.colour;
    debug_printf("Follow up:%d \t %s[", c, other.stones.substr(record.stones.size()).c_str());
    debug_printf("%s]\n", other.text.c_str());
    dictionary_follow_up = p;
    dictionary_follow_up_colour = c;
    return p;
  }
  debug_printf("Followup not found\n");
  return 0;
}

void cut_line_end(char* text) {
  if (!text) return;
  text[std::strcspn(text, "\n")] = 0;
  text[std::strcspn(text, "\r")] = 0;
}

// The interpreter's keys reach this tool through its hooks (Io.h), set as
// the program starts.
namespace {
[[maybe_unused]] const bool tool_hooks_set = [] {
  move_dictionary_hook = move_dictionary;
  return true;
}();
}  // namespace
