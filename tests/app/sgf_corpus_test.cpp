// Real game records (Debian's goban-original-games, installed by
// scripts/deps.sh) through the real engine: each one loads to the final
// position GNU Go's loadsgf gives, or is refused for a reason a user can
// do nothing about in our program (a board size we do not play, a move
// against the rules, two moves of one colour in a row). Every loaded
// record written by us reads in @sabaki/sgf as the same game node by node,
// and our reader loads it back to the same bytes.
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

constexpr const char* kCorpusDir = "/usr/share/goban";

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kCorpusDir, ec)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".sgf" || ext == ".mgt")) out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

using Stones = std::pair<std::set<std::string>, std::set<std::string>>;  // black, white point names

// GNU Go's stones after loadsgf of every file, in one GTP session; none for
// a file it refused.
std::vector<std::optional<Stones>> GnuGoPositions(
    const std::string& gnugo, const std::vector<std::string>& files, const fs::path& dir) {
  const fs::path commands = dir / "gtp.txt";
  {
    std::ofstream out(commands);
    for (const std::string& f : files) out << "loadsgf " << f << "\nlist_stones black\nlist_stones white\n";
    out << "quit\n";
  }
  const std::string got = CaptureOutput(gnugo + " --mode gtp < " + commands.string() + " 2>/dev/null");
  std::vector<std::string> replies;
  size_t start = 0;
  for (size_t i; (i = got.find("\n\n", start)) != std::string::npos; start = i + 2)
    replies.push_back(got.substr(start, i - start));
  auto stones = [](const std::string& reply) {
    std::set<std::string> out;
    if (reply.empty() || reply[0] != '=') return out;
    std::istringstream in(reply.substr(1));
    for (std::string name; in >> name;) out.insert(name);
    return out;
  };
  std::vector<std::optional<Stones>> out(files.size());
  for (size_t i = 0; i < files.size() && 3 * i + 2 < replies.size(); ++i)
    if (!replies[3 * i].empty() && replies[3 * i][0] == '=')
      out[i] = Stones{stones(replies[3 * i + 1]), stones(replies[3 * i + 2])};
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
  return line;
}

TEST(SgfCorpus, RealRecordsLoadAsGnuGoLoadsThemAndSurviveARoundTrip) {
  const std::vector<std::string> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << kCorpusDir << " holds no records (scripts/deps.sh installs goban-original-games)";
  const std::string gnugo = GnuGoPath();
  if (gnugo.empty()) GTEST_SKIP() << "gnugo is not installed (scripts/deps.sh installs it)";

  const fs::path dir = fs::temp_directory_path() / ("sgf_corpus_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const auto gnugo_positions = GnuGoPositions(gnugo, files, dir);

  platform::ScriptedPrompts prompts;
  const int32_t swapped = colours_swapped;
  CZentarDoc doc;
  CGameController& g = doc.Game();
  std::map<std::string, std::vector<std::string>> refused;  // reason: the files and their alerts
  int same = 0, different = 0, reload_same = 0;
  std::vector<std::string> different_files, reload_different, copies;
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
    std::set<std::string> black, white;
    const int32_t lines = g.BoardLines();
    for (int32_t y = 1; y <= lines; ++y)
      for (int32_t x = 1; x <= lines; ++x) {
        const uint32_t word = g.Board()[(y - 1) * lines + (x - 1)];
        const int32_t colour = stone_value_colour(word);
        if ((word >> 16) == 0) continue;
        if (colour == 1) black.insert(GtpPointName(x, y, lines));
        if (colour == 2) white.insert(GtpPointName(x, y, lines));
      }
    if (gnugo_positions[i] == Stones{black, white}) {
      ++same;
    } else {
      ++different;
      different_files.push_back(file);
    }

    const std::vector<uint8_t> first = Store(doc);
    const fs::path copy = dir / (std::to_string(i) + ".sgf");
    WriteBytes(copy.string(), first);
    pairs << file << '\t' << copy.string() << '\n';
    copies.push_back(file);
    prompts.messages.clear();
    if (Load(doc, first, "copy.sgf") && Store(doc) == first) {
      ++reload_same;
    } else {
      reload_different.push_back(file + (prompts.messages.empty() ? "" : ": " + prompts.messages.back().text));
    }
  }
  pairs.close();
  colours_swapped = swapped;

  int parsed_same = 0;
  std::vector<std::string> parsed_different;
  const std::string checker = SgfCheckerDir();
  if (!checker.empty()) {
    std::istringstream verdicts(
        CaptureOutput("node " + checker + "/check.js --compare " + (dir / "pairs.txt").string() + " 2>&1"));
    std::string verdict;
    for (const std::string& file : copies) {
      if (!std::getline(verdicts, verdict)) verdict = "no verdict";
      if (verdict == "same") {
        ++parsed_same;
      } else {
        parsed_different.push_back(file + ": " + verdict);
      }
    }
  }

  int total_refused = 0;
  std::printf("%zu records: %d loaded as GNU Go loads them, %d loaded differently\n", files.size(), same, different);
  for (const auto& [reason, alerts] : refused) {
    std::printf("  refused, %s: %zu\n", reason.c_str(), alerts.size());
    total_refused += static_cast<int>(alerts.size());
  }
  std::printf("round trip of %zu loaded records: %d reload to the same bytes", copies.size(), reload_same);
  if (checker.empty()) {
    std::printf("; @sabaki/sgf not installed, not compared\n");
  } else {
    std::printf(", %d read in @sabaki/sgf as the same game\n", parsed_same);
  }
  EXPECT_EQ(same + different + total_refused, static_cast<int>(files.size()));
  for (const std::string& f : different_files) ADD_FAILURE() << "not GNU Go's position: " << f;
  for (const std::string& f : reload_different) ADD_FAILURE() << "reloads to other bytes: " << f;
  for (const std::string& f : parsed_different) ADD_FAILURE() << "another game in @sabaki/sgf: " << f;
  const std::set<std::string> kept = {"the board size is not 9, 13 or 19", "the move is against the rules",
                                      "two moves of one colour in a row"};
  for (const auto& [reason, alerts] : refused)
    if (!kept.count(reason))
      for (const std::string& alert : alerts) ADD_FAILURE() << "refused for a reason we mean to mend: " << alert;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
