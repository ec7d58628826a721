// Move dictionary browser.
#include "engine/console/Dictionary.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Armies.h"
#include "engine/Play.h"
#include "engine/Rs232.h"
#include "engine/boards.h"
#include "engine/sinks.h"

char dictionary_root[260] = "\\npelmo\\J.gox";
char dictionary_labels[BOARD_CELLS];
int32_t dictionary_coordinate_swap = 0;
int32_t dictionary_colour_swap = 0;
char mirel_current_file[260];
std::string dictionary_note;
std::string mirel_data, mirseq_data;

namespace {
constexpr int32_t kMaxDepth = 64;        // keys of one walk
constexpr int32_t kMaxFiles = 1000;      // files opened by one walk (an "O:" loop ends there)
constexpr int32_t kMaxTokens = 1000000;  // tokens read by one walk
constexpr int32_t kMaxRestarts = 10000;  // steps back and new walks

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

class walk {
 public:
  int32_t run() {
    dictionary_coordinate_swap = dictionary_colour_swap = 0;
    history_.clear();
    for (int32_t restarts = 0; restarts < kMaxRestarts; ++restarts) {
      const int32_t r = pass();
      if (r != kRestart) return r;
    }
    return 0;
  }

 private:
  static constexpr int32_t kDone = 0, kRestart = 1;

  std::vector<int32_t> history_;  // keys of this walk
  size_t replayed_ = 0;
  bool asked_ = false;  // a key was typed in this pass
  gox_file file_;
  std::string folder_, search_;
  branch branches_[26];
  int32_t files_ = 0, tokens_ = 0, last_colour_ = WHITE;

  bool open(const std::string& path) {
    if (++files_ > kMaxFiles) return false;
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

  void play(int32_t colour, int32_t p, bool wait) {
    if (dictionary_colour_swap) colour = 3 - colour;
    if (!p) return;
    if (BD[p] != EMPTY || legal_move(colour, p) != MOVE_LEGAL) {
      debug_printf("coord already occupied\n");
      for (size_t i = file_.line; i < file_.lines.size() && i < file_.line + 5; ++i)
        debug_printf("%s\n", file_.lines[i].c_str());
      getkey();
      return;
    }
    play_game_move(colour, p);
    last_colour_ = colour;
    dictionary_labels[p] = '#';
    if (wait) getkey();
  }

  // The key at a step: replayed from the history first, then asked.
  int32_t key(int32_t highest) {
    if (replayed_ < history_.size()) return history_[replayed_++];
    asked_ = true;
    const int32_t k = dictionary_step(highest);
    if (k >= 'A' && k <= highest) {
      if (history_.size() >= static_cast<size_t>(kMaxDepth)) return KEY_ESC;
      history_.push_back(k);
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
    replayed_ = 0;
    asked_ = false;
    start_board();
    const std::string root = path_of(dictionary_root);
    folder_ = folder_of(root);
    if (!open(root)) return kDone;
    file_.skip_line();
    search_.clear();
    std::string t;
    while (file_.token(&t)) {
      if (++tokens_ > kMaxTokens) return kDone;
      if (!search_.empty()) {
        if (t == "L:" && file_.rest().substr(0, 2) == search_) search_.clear();
        continue;
      }
      const char a = t[0], b = t[1];
      if (t == "L:") {
        file_.skip_line();
      } else if (t == "G:") {
        search_ = file_.rest().substr(0, 2);
      } else if (t == "%:") {
        if (file_.rest().find("End of the dictionary") == std::string::npos) continue;
        // Without a key typed the walk would only come back here.
        if (!asked_ && history_.empty()) return kDone;
        const int32_t k = key('#');
        if (k == '-') return step_back();
        if (k == KEY_ESC || k <= 0) return kDone;
        history_.clear();
        return kRestart;
      } else if (a == 'A' && b >= 'A' && b <= 'Z') {
        const std::string args = file_.rest();
        const int32_t p = point_of(args);
        char label[3] = {};
        int32_t row = 0, column = 0;
        std::sscanf(args.c_str(), "%d %d %2s", &row, &column, label);
        branches_[b - 'A'] = {p, label};
        if (p) dictionary_labels[p] = b;
      } else if (a == 'Q' && b >= 'A' && b <= 'Z') {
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
        if (search_.empty()) return kDone;
      } else if ((a == '0' || a == '1' || a == '2') && (b == '+' || b == '-')) {
        dictionary_note += std::string(1, a) + ":" + file_.rest() + "\n";
        if (b == '-') getkey();
      } else if (a >= 'a' && a <= 'z' && b == ':') {
        if (const int32_t p = point_of(file_.rest())) dictionary_labels[p] = a;
      } else if (t == "+:") {
        if (const int32_t p = point_of(file_.rest())) dictionary_labels[p] = '+';
      } else if ((a == 'B' || a == 'W') && (b == '+' || b == ':')) {
        play(a == 'B' ? BLACK : WHITE, point_of(file_.rest()), b == ':');
      } else if (a == 'D' && (b == ':' || b == '+')) {
        file_.skip_line();
        for (int32_t p = first_point; p <= last_point; ++p)
          if (BD[p] == EMPTY && legal_move(3 - last_colour_, p) == MOVE_LEGAL) {
            play_game_move(3 - last_colour_, p);
            last_colour_ = 3 - last_colour_;
            break;
          }
      } else if (t == "><") {
        dictionary_coordinate_swap ^= 1;
      } else if (t == ">%") {
        dictionary_colour_swap ^= 1;
      } else if (t == "O:" || t == "O+") {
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
      } else if (t == ">&" || t == ">1" || t == ">2" || t == ">3" || t == "F+" || t == "F-") {
        debug_printf("What is %s ??\n", t.c_str());
        file_.skip_line();
      } else {
        file_.skip_line();  // "C+", "C:", "0=", "1=", "* " and the unknown
      }
    }
    return kDone;
  }
};
}  // namespace

bool dictionary_name_allowed(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

int32_t dictionary_step(int32_t highest) {
  for (;;) {
    const int32_t k = getkey();
    if (k <= 0 || k == KEY_ESC || k == '-') return k <= 0 ? KEY_ESC : k;
    const int32_t upper = k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k;
    if (upper >= 'A' && upper <= highest) return upper;
  }
}

void move_dictionary() {
  alert("unknown commands not reported see xref 04218");
  walk().run();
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
}  // namespace

int32_t dictionary_load() {
  mirel_data.clear();
  mirseq_data.clear();
  if (!read_limited("mirseq.dat", MIRSEQ_LIMIT, &mirseq_data)) {
    alert("mirseq goof");
    return 0;
  }
  debug_printf("loaded mirseq, size %d\n", static_cast<int32_t>(mirseq_data.size()));
  if (!read_limited("mirel.dat", MIREL_LIMIT, &mirel_data)) {
    alert("mirdat goof");
    mirseq_data.clear();
    return 0;
  }
  debug_printf("loaded mirdat, size %d\n", static_cast<int32_t>(mirel_data.size()));
  return 1;
}

void cut_line_end(char* text) {
  if (!text) return;
  text[std::strcspn(text, "\n")] = 0;
  text[std::strcspn(text, "\r")] = 0;
}
