// Real game records through the real engine: Debian's goban-original-games
// (professional games, installed by scripts/deps.sh) and our own small set
// of computer games with passes and results (tests/app/data/sgf_records,
// made by tools/sgf_records). Each record loads to the final position and
// the number of moves GNU Go's loadsgf gives, or is refused for a reason a
// user can do nothing about in our program (a board size we do not play, a
// move against the rules, two moves of one colour in a row). Every loaded
// record written by us keeps its result, its passes and its moves: it
// reads in @sabaki/sgf as the same game node by node, GNU Go loads it to
// the same position with the same number of moves, and our reader loads
// it back to the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/core/ZentarDoc.h"
#include "platform/core/prompt.h"
#include "tests/app/outside_tools.h"
#include "tests/app/saved_game_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> RecordFiles(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".sgf" || ext == ".mgt")) out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// What GNU Go makes of a file after loadsgf: the stones (point names) and
// the number of moves it replayed.
struct GnuGoGame {
  std::set<std::string> black, white;
  int moves = 0;
  bool operator==(const GnuGoGame&) const = default;
};

// GNU Go's reading of every file, in one GTP session; none for a file it
// refused.
std::vector<std::optional<GnuGoGame>> GnuGoGames(const std::string& gnugo, const std::vector<std::string>& files,
                                                 const fs::path& commands) {
  {
    std::ofstream out(commands);
    for (const std::string& f : files)
      out << "loadsgf " << f << "\nlist_stones black\nlist_stones white\nmove_history\n";
    out << "quit\n";
  }
  const std::string got = CaptureOutput(gnugo + " --mode gtp < " + commands.string() + " 2>/dev/null");
  std::vector<std::string> replies;
  size_t start = 0;
  for (size_t i; (i = got.find("\n\n", start)) != std::string::npos; start = i + 2)
    replies.push_back(got.substr(start, i - start));
  auto words = [](const std::string& reply) {
    std::vector<std::string> out;
    if (reply.empty() || reply[0] != '=') return out;
    std::istringstream in(reply.substr(1));
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  std::vector<std::optional<GnuGoGame>> out(files.size());
  for (size_t i = 0; i < files.size() && 4 * i + 3 < replies.size(); ++i) {
    if (replies[4 * i].empty() || replies[4 * i][0] != '=') continue;
    GnuGoGame game;
    for (const std::string& w : words(replies[4 * i + 1])) game.black.insert(w);
    for (const std::string& w : words(replies[4 * i + 2])) game.white.insert(w);
    // One "colour point" pair a move.
    game.moves = static_cast<int>(words(replies[4 * i + 3]).size() / 2);
    out[i] = game;
  }
  return out;
}

std::vector<uint8_t> Store(CZentarDoc& doc) {
  platform::Archive ar = platform::Archive::ForStoring("copy.sgf");
  EXPECT_TRUE(doc.Serialize(ar));
  return ar.Bytes();
}

bool Load(CZentarDoc& doc, std::vector<uint8_t> bytes, const std::string& name) {
  // Both players human, as after a New Game of two people: the names
  // written are then the record's.
  doc.Game().Settings().m_nPlayerType[0] = doc.Game().Settings().m_nPlayerType[1] = 0;
  platform::Archive ar = platform::Archive::ForLoading(std::move(bytes), name);
  doc.DeleteContents();
  const bool ok = doc.Serialize(ar);
  if (ok) doc.OnGameLoaded();
  return ok;
}

// The refusal's reason: the alert's second line without its place.
std::string Reason(const platform::ScriptedPrompts& prompts) {
  if (prompts.messages.empty()) return "no message";
  const std::string& text = prompts.messages.back().text;
  const size_t nl = text.find('\n');
  if (nl == std::string::npos) return "no reason given";
  std::string line = text.substr(nl + 1);
  const size_t colon = line.find(": ");
  if (colon != std::string::npos) line.erase(0, colon + 2);
  if (!line.empty() && line.back() == '.') line.pop_back();
  // One reason for every point.
  if (line.starts_with("the point ") && line.ends_with(" is occupied")) return "a move on an occupied point";
  return line;
}

// The loaded game as GNU Go would report it.
GnuGoGame LoadedGame(CZentarDoc& doc) {
  CGameController& g = doc.Game();
  GnuGoGame game;
  const int32_t lines = g.BoardLines();
  for (int32_t y = 1; y <= lines; ++y)
    for (int32_t x = 1; x <= lines; ++x) {
      const uint32_t word = g.Board()[(y - 1) * lines + (x - 1)];
      const int32_t colour = stone_value_colour(word);
      if ((word >> 16) == 0) continue;
      if (colour == 1) game.black.insert(GtpPointName(x, y, lines));
      if (colour == 2) game.white.insert(GtpPointName(x, y, lines));
    }
  game.moves = doc.EngineCommand(ENGINE_CMD_GET_MOVE_COUNT);
  return game;
}

// "RE kept\tpasses 2/2\tmoves 211/211" after the checker's verdict.
struct RoundTrip {
  std::string verdict, result;
  std::string passes_before, passes_after, moves_before, moves_after;
};

RoundTrip ParseVerdict(const std::string& line) {
  RoundTrip r;
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
  if (fields.empty()) return r;
  r.verdict = fields[0];
  auto pair = [](const std::string& f, const char* label, std::string& a, std::string& b) {
    if (!f.starts_with(label)) return;
    const std::string rest = f.substr(std::string(label).size());
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return;
    a = rest.substr(0, slash);
    b = rest.substr(slash + 1);
  };
  for (size_t i = 1; i < fields.size(); ++i) {
    if (fields[i].starts_with("RE ")) r.result = fields[i].substr(3);
    pair(fields[i], "passes ", r.passes_before, r.passes_after);
    pair(fields[i], "moves ", r.moves_before, r.moves_after);
  }
  return r;
}

// Loads, writes and compares every record of a collection; prints the
// figures and reports every record that fails a check.
void CheckCollection(const std::string& label, const std::vector<std::string>& files) {
  const std::string gnugo = GnuGoPath();
  if (gnugo.empty()) GTEST_SKIP() << "gnugo is not installed (scripts/deps.sh installs it)";
  const fs::path dir = fs::temp_directory_path() / ("sgf_corpus_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const auto gnugo_games = GnuGoGames(gnugo, files, dir / "gtp.txt");

  platform::ScriptedPrompts prompts;
  const int32_t swapped = colours_swapped;
  CZentarDoc doc;
  std::map<std::string, std::vector<std::string>> refused;  // reason: the files and their alerts
  int same = 0, reload_same = 0;
  // Each record as other writers put it: after mail headers, with its RE on
  // the last node, its komi negated, a 70 KB comment in the root. Loaded
  // and counted when it loads to the game the record gave.
  enum { kHeaders, kLateResult, kNegativeKomi, kLongComment, kVariants };
  const char* const variant_names[kVariants] = {"text before the game", "RE on the last node", "negative komi",
                                                "a 70 KB comment"};
  int variant_tried[kVariants] = {}, variant_same[kVariants] = {};
  std::vector<std::string> failures, copies, copy_paths;
  std::ofstream pairs(dir / "pairs.txt");
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    prompts.messages.clear();
    // The reader goes by the extension: ".mgt" records are SGF text.
    const std::string name = fs::path(file).stem().string() + ".sgf";
    if (!Load(doc, ReadBytes(file), name)) {
      refused[Reason(prompts)].push_back(file + ": " + (prompts.messages.empty() ? "" : prompts.messages.back().text));
      continue;
    }
    const GnuGoGame ours = LoadedGame(doc);
    if (gnugo_games[i] == ours) {
      ++same;
    } else if (gnugo_games[i] && gnugo_games[i]->moves != ours.moves) {
      failures.push_back("not GNU Go's number of moves: " + file + ": " + std::to_string(ours.moves) + " / " +
                         std::to_string(gnugo_games[i]->moves));
    } else {
      failures.push_back("not GNU Go's position: " + file);
    }

    const std::vector<uint8_t> first = Store(doc);
    const fs::path copy = dir / (std::to_string(i) + ".sgf");
    WriteBytes(copy.string(), first);
    pairs << file << '\t' << copy.string() << '\n';
    copies.push_back(file);
    copy_paths.push_back(copy.string());
    prompts.messages.clear();
    if (Load(doc, first, "copy.sgf") && Store(doc) == first) {
      ++reload_same;
    } else {
      failures.push_back("reloads to other bytes: " + file +
                         (prompts.messages.empty() ? "" : ": " + prompts.messages.back().text));
    }

    const std::vector<uint8_t> original = ReadBytes(file);
    const std::string text(original.begin(), original.end());
    const std::string written(first.begin(), first.end());
    auto try_variant = [&](int kind, const std::string& variant, const std::string& expected, size_t messages) {
      ++variant_tried[kind];
      prompts.messages.clear();
      const bool loaded = Load(doc, std::vector<uint8_t>(variant.begin(), variant.end()), name);
      const std::vector<uint8_t> again = loaded ? Store(doc) : std::vector<uint8_t>();
      const bool as_expected = expected.empty() ? loaded && LoadedGame(doc) == ours
                                                : std::string(again.begin(), again.end()) == expected;
      if (as_expected && prompts.messages.size() == messages) {
        ++variant_same[kind];
      } else {
        failures.push_back(std::string(variant_names[kind]) + ": " + file +
                           (prompts.messages.empty() ? "" : ": " + prompts.messages.back().text));
      }
    };
    try_variant(kHeaders, "From: a@example.org\nSubject: a game (final)\n\n" + text, written, 0);
    size_t game = text.find('(');
    while (game != std::string::npos && text.find_first_not_of(" \t\r\n", game + 1) != text.find(';', game))
      game = text.find('(', game + 1);
    const size_t re = text.find("RE[", game);
    const size_t re_end = re == std::string::npos ? re : text.find(']', re);
    // The main line's last node ends at the first ")" outside a value.
    size_t last = std::string::npos;
    for (size_t at = game, in_value = 0; at < text.size() && last == std::string::npos; ++at) {
      if (in_value && text[at] == '\\') ++at;
      else if (text[at] == '[' || text[at] == ']') in_value = text[at] == '[';
      else if (!in_value && text[at] == ')') last = at;
    }
    if (re_end != std::string::npos && last != std::string::npos && last > re_end) {
      std::string moved = text;
      moved.insert(last, text.substr(re, re_end + 1 - re));
      moved.erase(re, re_end + 1 - re);
      try_variant(kLateResult, moved, written, 0);
    }
    const size_t km = text.find("KM[", game);
    const size_t km_ours = written.find("KM[");
    if (km != std::string::npos && km_ours != std::string::npos && written.compare(km_ours, 7, "KM[0.0]") != 0) {
      std::string negated = text, expected = written;
      negated.insert(km + 3, "-");
      expected.insert(km_ours + 3, "-");
      try_variant(kNegativeKomi, negated, expected, 0);
    }
    if (game != std::string::npos) {
      std::string commented = text;
      commented.insert(text.find(';', game) + 1, "C[" + std::string(70000, 'x') + "]");
      try_variant(kLongComment, commented, "", 1);
    }
  }
  pairs.close();
  colours_swapped = swapped;

  // GNU Go on our copies: the position and the number of moves it had from
  // the originals.
  int gnugo_copy_same = 0;
  const auto copy_games = GnuGoGames(gnugo, copy_paths, dir / "gtp_copies.txt");
  for (size_t k = 0; k < copies.size(); ++k) {
    const auto original = gnugo_games[static_cast<size_t>(
        std::find(files.begin(), files.end(), copies[k]) - files.begin())];
    if (original && copy_games[k] == original) {
      ++gnugo_copy_same;
    } else {
      failures.push_back("GNU Go reads our copy as another game: " + copies[k] +
                         (copy_games[k] ? " (" + std::to_string(copy_games[k]->moves) + " moves)" : " (refused)"));
    }
  }

  int parsed_same = 0, result_kept = 0, result_lost = 0, result_changed = 0, result_none = 0;
  int passes_kept = 0, passes_total = 0, moves_kept = 0;
  const std::string checker = SgfCheckerDir();
  if (!checker.empty()) {
    std::istringstream verdicts(
        CaptureOutput("node " + checker + "/check.js --compare " + (dir / "pairs.txt").string() + " 2>&1"));
    std::string line;
    for (const std::string& file : copies) {
      if (!std::getline(verdicts, line)) line = "no verdict";
      const RoundTrip r = ParseVerdict(line);
      if (r.verdict == "same") {
        ++parsed_same;
      } else {
        failures.push_back("another game in @sabaki/sgf: " + file + ": " + line);
      }
      result_kept += r.result == "kept";
      result_lost += r.result == "lost";
      result_changed += r.result == "changed";
      result_none += r.result == "none";
      passes_kept += !r.passes_before.empty() && r.passes_before == r.passes_after;
      if (!r.passes_before.empty()) passes_total += std::stoi(r.passes_before);
      moves_kept += !r.moves_before.empty() && r.moves_before == r.moves_after;
    }
  }

  int total_refused = 0;
  std::printf("%s: %zu records: %zu loaded, %d as GNU Go loads them (position and moves)\n", label.c_str(),
              files.size(), copies.size(), same);
  for (const auto& [reason, alerts] : refused) {
    std::printf("  refused, %s: %zu\n", reason.c_str(), alerts.size());
    total_refused += static_cast<int>(alerts.size());
  }
  std::printf("round trip of %zu loaded records: %d reload to the same bytes, %d read in GNU Go as the same game",
              copies.size(), reload_same, gnugo_copy_same);
  if (checker.empty()) {
    std::printf("; @sabaki/sgf not installed, not compared\n");
  } else {
    std::printf(", %d read in @sabaki/sgf as the same game\n", parsed_same);
    std::printf("  RE kept %d, lost %d, changed %d (%d have none); passes kept in %d (%d passes); move count kept in %d\n",
                result_kept, result_lost, result_changed, result_none, passes_kept, passes_total, moves_kept);
  }
  std::printf("loaded records as other writers put them, the same game:");
  for (int k = 0; k < kVariants; ++k)
    std::printf("%s %s %d of %d", k ? "," : "", variant_names[k], variant_same[k], variant_tried[k]);
  std::printf("\n");
  EXPECT_EQ(static_cast<int>(copies.size()) + total_refused, static_cast<int>(files.size()));
  for (const std::string& f : failures) ADD_FAILURE() << f;
  const std::set<std::string> kept = {"the board size is not 9, 13 or 19", "the move is against the rules",
                                      "a move on an occupied point", "two moves of one colour in a row"};
  for (const auto& [reason, alerts] : refused)
    if (!kept.count(reason))
      for (const std::string& alert : alerts) ADD_FAILURE() << "refused for a reason we mean to mend: " << alert;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(SgfCorpus, ProfessionalRecordsLoadAsGnuGoLoadsThemAndSurviveARoundTrip) {
  const std::vector<std::string> files = RecordFiles("/usr/share/goban");
  if (files.empty()) GTEST_SKIP() << "/usr/share/goban holds no records (scripts/deps.sh installs goban-original-games)";
  CheckCollection("goban-original-games", files);
}

TEST(SgfCorpus, ComputerGamesWithPassesAndResultsSurviveARoundTrip) {
  const std::vector<std::string> files = RecordFiles(std::string(TEST_SOURCE_ROOT) + "/tests/app/data/sgf_records");
  ASSERT_FALSE(files.empty());
  CheckCollection("tests/app/data/sgf_records", files);
}

}  // namespace
