#include "tools/selfmatch/gtp_session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/evaluation/Area2.h"
#include "engine/evaluation/Avsaf.h"
#include "engine/evaluation/Eyepats.h"
#include "engine/evaluation/Fan.h"
#include "engine/evaluation/Grpeyes.h"
#include "engine/evaluation/Grpsafe.h"
#include "engine/readers/Ladder.h"
#include "engine/readers/Loselad.h"
#include "engine/control/Io.h"
#include "engine/position/Misc.h"
#include "engine/choice/Prepare.h"
#include "engine/control/Rs232.h"
#include "engine/evaluation/Valofpos.h"
#include "engine/position/trial.h"
#include "engine/boards.h"
#include "engine/ground/choiceboards.h"
#include "engine/engine_command.h"
#include "engine/ground/evalboards.h"
#include "engine/ground/sinks.h"
#include "engine/evaluation/tacl.h"

namespace {

// The program's front-end Levels 1..5 (app/core LevelToStrength).
constexpr int32_t kLevelStrength[5] = {5, 28, 64, 88, 100};
constexpr const char* kColumns = "ABCDEFGHJKLMNOPQRST";  // GTP skips I

std::ostream* alert_stream = nullptr;
void alert_to_stream(const char* text) {
  if (alert_stream) *alert_stream << "engine alert: " << text << '\n' << std::flush;
}

// The search yields to its host only when the clock moves; a clock that
// stands still keeps the yields (and so the moves) independent of time.
void no_events() {}
uint32_t still_clock() { return 0; }

int32_t cmd(uint32_t n, intptr_t a = 0, intptr_t b = 0) { return engine_command(n, a, b); }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// 1 black, 2 white, 0 not a colour.
int32_t parse_colour(const std::string& word) {
  const std::string w = lower(word);
  if (w == "b" || w == "black") return 1;
  if (w == "w" || w == "white") return 2;
  return 0;
}

bool parse_int(const std::string& word, long lo, long hi, long& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  value = v;
  return true;
}

class Session {
 public:
  Session(std::ostream& err, const GtpOptions& o) : err_(err), options_(o) {}

  bool start() {
    alert_stream = &err_;
    alert_listener = &alert_to_stream;
    evaluation_workers = options_.workers;
    if (cmd(ENGINE_CMD_INIT) == 0) {
      err_ << "the engine did not start (is randfile.dat in the current folder?)\n";
      alert_listener = nullptr;
      alert_stream = nullptr;
      return false;
    }
    // As the game controller's start: set-up mode, the host callbacks, a size.
    cmd(ENGINE_CMD_SET_GAME_MODE, 1);
    cmd(ENGINE_CMD_SET_EVENT_CALLBACK, reinterpret_cast<intptr_t>(&no_events), 200);
    cmd(ENGINE_CMD_SET_CLOCK_CALLBACK, reinterpret_cast<intptr_t>(&still_clock), 1);
    engine_srand(options_.seed);
    use_biasboard = options_.bias_board;
    set_size(19);
    return true;
  }

  void stop() {
    cmd(ENGINE_CMD_SHUTDOWN);
    alert_listener = nullptr;
    alert_stream = nullptr;
  }

  // One command line without id; false on "quit".
  bool answer(const std::string& name, const std::vector<std::string>& args, std::string& answer_text, bool& ok) {
    ok = true;
    answer_text.clear();
    if (name == "quit") return false;
    std::string reply;
    if (name == "protocol_version") {
      reply = "2";
    } else if (name == "name") {
      reply = "Velmora";
    } else if (name == "version") {
      reply = "1";
    } else if (name == "list_commands") {
      for (const char* c : kCommands) {
        if (!reply.empty()) reply += '\n';
        reply += c;
      }
    } else if (name == "known_command") {
      reply = "false";
      for (const char* c : kCommands)
        if (!args.empty() && args[0] == c) reply = "true";
    } else if (name == "boardsize") {
      long n = 0;
      ok = args.size() == 1 && parse_int(args[0], 1, 25, n) && (n == 9 || n == 13 || n == 19);
      if (ok) set_size(static_cast<int32_t>(n));
      else reply = "unacceptable size";
    } else if (name == "clear_board") {
      new_game();
    } else if (name == "komi") {
      // The engine counts no komi; the scorer does.
      ok = args.size() == 1 && !args[0].empty();
      if (ok) {
        char* end = nullptr;
        std::strtod(args[0].c_str(), &end);
        ok = *end == '\0';
      }
      if (!ok) reply = "syntax error";
    } else if (name == "play") {
      ok = play(args, reply);
    } else if (name == "genmove") {
      ok = genmove(args, reply);
    } else if (name == "list_stones") {
      ok = list_stones(args, reply);
    } else if (name == "undo") {
      ok = cmd(ENGINE_CMD_TAKE_BACK) != 0;
      if (!ok) reply = "cannot undo";
    } else if (name == "velmora-level") {
      long level = 0;
      ok = args.size() == 1 && parse_int(args[0], 1, 5, level);
      if (ok) options_.strength = kLevelStrength[level - 1];
      else reply = "level is 1 to 5";
    } else if (name == "velmora-play_level") {
      long strength = 0;
      ok = args.size() == 1 && parse_int(args[0], 5, 100, strength);
      if (ok) options_.strength = static_cast<int32_t>(strength);
      else reply = "Play Level is 5 to 100";
    } else if (name == "velmora-seed") {
      long seed = 0;
      ok = args.size() == 1 && parse_int(args[0], 0, 0xFFFFFFFFL, seed);
      if (ok) engine_srand(static_cast<uint32_t>(seed));
      else reply = "seed is 0 to 4294967295";
    } else if (name == "velmora-workers") {
      long n = 0;
      ok = args.size() == 1 && parse_int(args[0], 0, 8, n);
      if (ok) evaluation_workers = static_cast<int32_t>(n);
      else reply = "workers are 0 to 8";
    } else if (name == "velmora-board") {
      ok = board_text(args, reply);
    } else if (name == "velmora-evaluate") {
      ok = evaluate(args, reply);
    } else if (name == "velmora-prepare") {
      ok = prepare(args, reply);
    } else if (name == "velmora-eye-levels") {
      ok = args.empty();
      if (ok) eye_levels_text(reply);
      else reply = "syntax error";
    } else if (name == "velmora-groups") {
      ok = evaluate(args, reply);
      if (ok) reply += groups_text();
    } else if (name == "velmora-candidates") {
      ok = candidates_text(args, reply);
    } else if (name == "velmora-fan") {
      ok = fan_text(args, reply);
    } else if (name == "velmora-ladder") {
      ok = ladder_text(args, reply);
    } else {
      ok = false;
      reply = "unknown command";
    }
    answer_text = std::move(reply);
    return true;
  }

  static constexpr const char* kCommands[] = {
      "protocol_version", "name",          "version",            "known_command", "list_commands",
      "quit",             "boardsize",     "clear_board",        "komi",          "play",
      "genmove",          "undo",          "list_stones",        "velmora-level",      "velmora-play_level",
      "velmora-seed",     "velmora-workers",    "velmora-board", "velmora-candidates",
      "velmora-evaluate", "velmora-groups",   "velmora-fan",   "velmora-ladder", "velmora-eye-levels",
      "velmora-prepare"};

 private:
  static const named_board* find_board(const std::string& name) {
    for (const named_board& b : named_board_table)
      if (b.name && b.board && name == b.name) return &b;
    // Boards of the chooser that the console's table lists without a board.
    static const named_board extra[] = {{"RVMBD", RVMBD}, {"BVMBD", BVMBD}, {"WVMBD", WVMBD},
                                        {"PREVAL", PREVAL}, {"FVB2P", FVB2P}, {"PCB", PCB},
                                        {"FG2PM", FG2PM}};
    for (const named_board& b : extra)
      if (name == b.name) return &b;
    return nullptr;
  }

  std::string point_text(int32_t p) const {
    const int32_t stride = size_ + 1;
    std::string v(1, kColumns[p % stride - 1]);
    return v + std::to_string(size_ + 1 - p / stride);
  }

  // The cells of named boards as they stand (after a genmove the engine's
  // side is colour 1), one row per line from the top.
  bool board_text(const std::vector<std::string>& args, std::string& reply) const {
    if (args.empty()) {
      reply = "name a board";
      return false;
    }
    for (const std::string& name : args) {
      const named_board* b = find_board(name);
      if (!b) {
        reply = "no board " + name;
        return false;
      }
      if (!reply.empty()) reply += '\n';
      reply += name;
      for (int32_t y = 1; y <= size_; ++y) {
        reply += '\n';
        char cell[16];
        std::snprintf(cell, sizeof cell, "%2d ", size_ + 1 - y);
        reply += cell;
        for (int32_t x = 1; x <= size_; ++x) {
          std::snprintf(cell, sizeof cell, " %5d", named_board_value(*b, y * (size_ + 1) + x));
          reply += cell;
        }
      }
    }
    return true;
  }

  // Every point the last search tried (TRIED set), best FVMBD first, with
  // the values of the named boards there.
  bool candidates_text(const std::vector<std::string>& args, std::string& reply) const {
    std::vector<std::string> names{"FVMBD", "TRIED"};
    names.insert(names.end(), args.begin(), args.end());
    std::vector<const named_board*> boards;
    for (const std::string& name : names) {
      boards.push_back(find_board(name));
      if (!boards.back()) {
        reply = "no board " + name;
        return false;
      }
    }
    std::vector<int32_t> points;
    for (int32_t y = 1; y <= size_; ++y)
      for (int32_t x = 1; x <= size_; ++x)
        if (named_board_value(*boards[1], y * (size_ + 1) + x) != 0) points.push_back(y * (size_ + 1) + x);
    std::stable_sort(points.begin(), points.end(), [&](int32_t a, int32_t b) {
      return named_board_value(*boards[0], a) > named_board_value(*boards[0], b);
    });
    reply = "point";
    for (const std::string& name : names) reply += ' ' + name;
    for (int32_t p : points) {
      reply += '\n' + point_text(p);
      for (const named_board* b : boards) reply += ' ' + std::to_string(named_board_value(*b, p));
    }
    return true;
  }

  // Per group of the last safety run: its first stone, its colour (1 is the
  // side the engine evaluated for), the go-second/go-first safeties each eye
  // level left before the weighting (highest level first), and the
  // safeties its stones ended with (TSBD/USBD).
  void eye_levels_text(std::string& reply) const {
    reply = "group colour";
    for (int32_t l = 5; l >= 1; --l)
      if (eye_level_ran[l]) reply += " L" + std::to_string(l);
    reply += " final";
    for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) {
      const int32_t s = group_elements[group_first[g]];
      reply += '\n' + point_text(s) + (g <= black_group_count ? " 1" : " 2");
      for (int32_t l = 5; l >= 1; --l)
        if (eye_level_ran[l])
          reply += ' ' + std::to_string(eye_level_go2nd[l][g]) + '/' + std::to_string(eye_level_go1st[l][g]);
      reply += ' ' + std::to_string(TSBD[s]) + '/' + std::to_string(USBD[s]);
    }
  }

  // The fan window (7x7, "." off the board) of the colour-c stone or trial
  // stone at a point, as the last evaluation left the fan store; colours are
  // the engine's (after a genmove or evaluate the engine's side is 1).
  bool fan_text(const std::vector<std::string>& args, std::string& reply) const {
    int32_t p = 0;
    if (args.size() != 2 || (args[0] != "1" && args[0] != "2") || !parse_vertex(args[1], p) || p == 0) {
      reply = "syntax error";
      return false;
    }
    const int32_t c = args[0][0] - '0';
    const int32_t stride = size_ + 1;
    for (int32_t dy = -3; dy <= 3; ++dy) {
      if (!reply.empty()) reply += '\n';
      for (int32_t dx = -3; dx <= 3; ++dx) {
        const int32_t x = p % stride + dx, y = p / stride + dy;
        char cell[16];
        if (x < 1 || x > size_ || y < 1 || y > size_) std::snprintf(cell, sizeof cell, " %4s", ".");
        else std::snprintf(cell, sizeof cell, " %4d", fan_cell(c, p, y * stride + x));
        reply += cell;
      }
    }
    return true;
  }

  // lookahead and loose_ladder of the army at a point with a colour to move
  // (engine colours), after the listed stones "colour point ..." are put down;
  // everything is taken back.
  bool ladder_text(const std::vector<std::string>& args, std::string& reply) {
    int32_t seed = 0;
    if (args.size() < 2 || args.size() % 2 != 0 || (args[1] != "1" && args[1] != "2") ||
        !parse_vertex(args[0], seed) || seed == 0) {
      reply = "syntax error";
      return false;
    }
    std::vector<std::pair<int32_t, int32_t>> stones;
    for (size_t i = 2; i < args.size(); i += 2) {
      int32_t q = 0;
      if ((args[i] != "1" && args[i] != "2") || !parse_vertex(args[i + 1], q) || q == 0) {
        reply = "syntax error";
        return false;
      }
      stones.emplace_back(args[i][0] - '0', q);
    }
    // One trial holds every stone and takes them all back when it ends.
    TrialMove trial;
    for (const auto& [colour, q] : stones)
      if (!trial.play(colour, q)) {
        reply = "stone not played";
        return false;
      }
    const int32_t whonext = args[1][0] - '0';
    reply = "libs " + std::to_string(libs_at(seed)) + " lookahead " + std::to_string(lookahead(seed, whonext)) +
            " loose_ladder " + std::to_string(loose_ladder(seed, whonext));
    return true;
  }

  // The position value for a colour as the search sees it (that colour as
  // colour 1), after a trial stone of it at a point when one is given; the
  // boards stay as the evaluation left them.
  bool evaluate(const std::vector<std::string>& args, std::string& reply) {
    const int32_t colour = args.empty() ? 0 : parse_colour(args[0]);
    int32_t p = 0;
    if (colour == 0 || args.size() > 2 || (args.size() == 2 && (!parse_vertex(args[1], p) || p == 0))) {
      reply = "syntax error";
      return false;
    }
    if ((colour == 1 && colours_swapped) || (colour == 2 && !colours_swapped)) NewSwapColours();
    if (options_.strength != cmd(ENGINE_CMD_GET_PLAY_LEVEL)) cmd(ENGINE_CMD_SET_PLAY_LEVEL, options_.strength);
    if (p == 0) {
      reply = std::to_string(val_of_pos(1));
      return true;
    }
    // As the chooser's trial of a candidate: the influence follows the stone.
    const int32_t kept_tracking = influence_tracking;
    influence_tracking = 1;
    TrialMove stone;
    const bool played = stone.play(BLACK, p);
    influence_tracking = kept_tracking;
    if (!played) {
      reply = "illegal move";
      return false;
    }
    try_point = p;
    reply = std::to_string(val_of_pos(0));
    try_point = -1;
    influence_tracking = 1;
    stone.undo();
    influence_tracking = kept_tracking;
    return true;
  }

  // The chooser's preparation alone for a colour (that colour as colour 1):
  // the candidate board, the pattern values and the boards they were made
  // from stay for velmora-board; the reply is the candidate count and the
  // budget the chooser would compute from them.
  bool prepare(const std::vector<std::string>& args, std::string& reply) {
    const int32_t colour = args.size() == 1 ? parse_colour(args[0]) : 0;
    if (colour == 0) {
      reply = "syntax error";
      return false;
    }
    if ((colour == 1 && colours_swapped) || (colour == 2 && !colours_swapped)) NewSwapColours();
    if (options_.strength != cmd(ENGINE_CMD_GET_PLAY_LEVEL)) cmd(ENGINE_CMD_SET_PLAY_LEVEL, options_.strength);
    prepare_for_choosing_move();
    int32_t count = 0;
    for (int32_t p = first_point; p <= last_point; ++p)
      if (TMBD[p] && BD[p] == EMPTY) ++count;
    reply = "candidates " + std::to_string(count) + " originalarea " + std::to_string(originalarea);
    return true;
  }

  // The groups of the last safety evaluation, one line each: the side, the
  // stones, both safeties, the liberty counts of the race tables, the ladder
  // results of the first stone, the eye sums and capture eye values, then
  // each enemy neighbour with the two race values against it.
  std::string groups_text() const {
    std::string text;
    char line[256];
    for (int32_t g = 1; g <= ngroups && g <= MAX_GROUPS; ++g) {
      std::snprintf(line, sizeof line,
                    "\ng%d colour %d stones %d go2nd %d go1st %d libeq %d typeA %d ext %d cap %d ladder %d/%d "
                    "eyes %d/%d capeye %d/%d armies %d at",
                    g, group_colour(g), group_last[g] - group_first[g] + 1, group_go2nd_safety[g],
                    group_go1st_safety[g], group_lib_equivalent[g], group_type_a_libs[g], group_best_extension[g],
                    group_go2nd_dead_men[g], group_us_first[g], group_them_first[g], group_go2nd_eyes[g],
                    group_toteyes[g], capture_eye_value[g], capture_eye_value_2nd[g], group_army_count[g]);
      text += line;
      for (int32_t k = group_first[g]; k <= group_last[g]; ++k) text += ' ' + point_text(group_elements[k]);
      text += " races";
      for (int32_t k = neighbour_record_start[g] + 2; k < neighbour_list_length && neighbour_group_lists[k] != -1;
           ++k) {
        const int32_t h = neighbour_group_lists[k];
        std::snprintf(line, sizeof line, " g%d:%d/%d", h, liberty_race_a(g, h), liberty_race_b(g, h));
        text += line;
      }
    }
    return text;
  }

  // As a new game of the controller: set-up mode, a fresh game, play mode.
  void new_game() {
    if (cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) cmd(ENGINE_CMD_SET_GAME_MODE, 1);
    empty_region_count = chain_count = big_army_flag = 0;
    cmd(ENGINE_CMD_NEW_GAME);
    if (cmd(ENGINE_CMD_GET_PHASE) != PHASE_PLAYING) cmd(ENGINE_CMD_SET_GAME_MODE, 2);
  }

  void set_size(int32_t n) {
    if (cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) cmd(ENGINE_CMD_SET_GAME_MODE, 1);
    cmd(ENGINE_CMD_SET_BOARD_SIZE, n == 9 ? 0 : n == 13 ? 1 : 2);
    size_ = n;
    new_game();
  }

  // Internal point of a GTP vertex (0 for pass); false when it is no point.
  bool parse_vertex(const std::string& word, int32_t& p) const {
    const std::string w = lower(word);
    if (w == "pass") {
      p = 0;
      return true;
    }
    if (w.size() < 2) return false;
    int32_t x = 0;
    for (int32_t i = 0; i < size_; ++i)
      if (std::tolower(static_cast<unsigned char>(kColumns[i])) == w[0]) x = i + 1;
    long row = 0;
    if (x == 0 || !parse_int(w.substr(1), 1, size_, row)) return false;
    // GTP counts rows from the bottom, the engine from the top.
    const int32_t y = size_ + 1 - static_cast<int32_t>(row);
    p = y * (size_ + 1) + x;
    return true;
  }

  std::string vertex(const engine_move_record& m) const {
    if (m.flags & MOVE_FLAG_PASS) return "pass";
    const int32_t x = interface_point_x(m.point), y = interface_point_y(m.point);
    std::string v(1, kColumns[x - 1]);
    v += std::to_string(size_ + 1 - y);
    return v;
  }

  // What the controller does before it plays a move: the legality test and
  // the guard against boards the engine's stacks cannot hold.
  bool place(engine_move_record& m, std::string& reply) {
    if (record_full()) {
      reply = "game record full";
      return false;
    }
    if (!(m.flags & MOVE_FLAG_PASS) && cmd(ENGINE_CMD_TEST_MOVE, reinterpret_cast<intptr_t>(&m)) != 0) {
      reply = "illegal move";
      return false;
    }
    board_complexity_counts();
    if (empty_region_count > 70 || chain_count >= 96 || big_army_flag != 0 || capture_top > COMPLEX_CAPTURE_TOP) {
      reply = "board too complex";
      return false;
    }
    if (cmd(ENGINE_CMD_PLAY_MOVE, reinterpret_cast<intptr_t>(&m)) == 0) {
      reply = "move refused";
      return false;
    }
    return true;
  }

  // The engine keeps at most GAME_RECORD_SIZE - 1 moves of a game.
  static bool record_full() { return movenumber >= GAME_RECORD_SIZE; }

  bool play(const std::vector<std::string>& args, std::string& reply) {
    int32_t colour = 0, p = 0;
    if (args.size() != 2 || (colour = parse_colour(args[0])) == 0 || !parse_vertex(args[1], p)) {
      reply = "syntax error";
      return false;
    }
    engine_move_record m = make_engine_move_record(colour, p, size_);
    return place(m, reply);
  }

  // The vertices that hold a stone of the colour, row by row from the top,
  // as the engine reports its board to the host.
  bool list_stones(const std::vector<std::string>& args, std::string& reply) const {
    const int32_t colour = args.size() == 1 ? parse_colour(args[0]) : 0;
    if (colour == 0) {
      reply = "syntax error";
      return false;
    }
    std::vector<int32_t> board(static_cast<size_t>(size_) * size_);
    cmd(ENGINE_CMD_GET_BOARD, reinterpret_cast<intptr_t>(board.data()));
    const int32_t stone = make_stone_value(colour);
    for (int32_t y = 1; y <= size_; ++y)
      for (int32_t x = 1; x <= size_; ++x)
        if (board[static_cast<size_t>((y - 1) * size_ + x - 1)] == stone) {
          if (!reply.empty()) reply += ' ';
          reply += kColumns[x - 1] + std::to_string(size_ + 1 - y);
        }
    return true;
  }

  bool genmove(const std::vector<std::string>& args, std::string& reply) {
    const int32_t colour = args.size() == 1 ? parse_colour(args[0]) : 0;
    if (colour == 0) {
      reply = "syntax error";
      return false;
    }
    if (record_full()) {
      reply = "game record full";
      return false;
    }
    // As the controller's computer move without a count-down clock.
    auto_level_adjust = 0;
    allow_tsume_saf_mods = 1;
    if (options_.strength != cmd(ENGINE_CMD_GET_PLAY_LEVEL)) cmd(ENGINE_CMD_SET_PLAY_LEVEL, options_.strength);
    stop_request = 0;
    engine_move_record m{};
    if (cmd(ENGINE_CMD_GENERATE_MOVE, reinterpret_cast<intptr_t>(&m), colour) == 0) {
      reply = "the engine made no move";
      return false;
    }
    const std::string v = vertex(m);
    if (!place(m, reply)) {
      reply += " (engine chose ";
      reply += v;
      reply += ')';
      return false;
    }
    reply = v;
    return true;
  }

  std::ostream& err_;
  GtpOptions options_;
  int32_t size_ = 19;
};

}  // namespace

int32_t gtp_front_end_strength(int32_t level) { return level >= 1 && level <= 5 ? kLevelStrength[level - 1] : 0; }

bool gtp_read_command(const std::string& line, GtpCommand& command) {
  // Control characters other than tab go; a tab is a space; '#' starts a comment.
  std::string clean;
  for (char c : line) {
    if (c == '#') break;
    if (c == '\t') c = ' ';
    if (static_cast<unsigned char>(c) >= 32 && c != 127) clean += c;
  }
  std::istringstream words(clean);
  std::vector<std::string> args;
  for (std::string w; words >> w;) args.push_back(w);
  command = GtpCommand{};
  if (args.empty()) return false;
  long number = 0;
  if (parse_int(args[0], 0, 2147483647L, number)) {
    if (args.size() == 1) return false;
    command.id = args[0];
    args.erase(args.begin());
  }
  command.name = args[0];
  command.args.assign(args.begin() + 1, args.end());
  return true;
}

struct GtpSession::Impl {
  Impl(std::ostream& err, const GtpOptions& options) : session(err, options) {}
  Session session;
  bool started = false;
};

GtpSession::GtpSession(std::ostream& err, const GtpOptions& options) : impl_(std::make_unique<Impl>(err, options)) {}

GtpSession::~GtpSession() {
  if (impl_->started) impl_->session.stop();
}

bool GtpSession::start() { return impl_->started = impl_->session.start(); }

bool GtpSession::answer(const GtpCommand& command, std::ostream& out) {
  std::string reply;
  bool ok = true;
  const bool running = impl_->session.answer(command.name, command.args, reply, ok);
  out << (ok ? '=' : '?') << command.id << (reply.empty() ? "" : " ") << reply << "\n\n" << std::flush;
  return running;
}

int run_gtp_session(std::istream& in, std::ostream& out, std::ostream& err, const GtpOptions& options) {
  GtpSession session(err, options);
  if (!session.start()) return 1;
  std::string line;
  GtpCommand command;
  bool running = true;
  while (running && std::getline(in, line))
    if (gtp_read_command(line, command)) running = session.answer(command, out);
  return 0;
}
