// Makes "shape.blk" from professional game records: for each of the 29 shape
// numbers, a worker process collects the shapes around the played points and
// their hit statistics with the engine's own maintenance routines and dumps
// them as text; the dumps are then merged into one sorted record file.
//
//   makeshapes OUT [--records DIR] [--games N] [--min-hits N] [--jobs N]
//
// DIR defaults to /usr/share/goban (Debian's goban-original-games). The
// keys come from the "randfile.dat" beside this program, so the output only
// works with that file.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/evaluation/Database.h"
#include "engine/choice/Genfuncs.h"
#include "engine/control/M_go.h"
#include "engine/boards.h"
#include "engine/ground/sinks.h"
#include "tools/shapes/game_records.h"

namespace fs = std::filesystem;

namespace {

// A negative games value means no limit; the other numbers come from atoi, and jobs is raised to
// at least 1.
struct options {
  std::string out;
  std::string records = "/usr/share/goban";
  int games = -1;     // all
  int min_hits = 10;  // remove_low_hitters minimum
  int jobs = 5;
};

int usage() {
  std::fprintf(stderr, "usage: makeshapes OUT [--records DIR] [--games N] [--min-hits N] [--jobs N]\n");
  return 2;
}

// Runs one shape number in this (child) process; writes its dump and a log
// line into the current folder.
int run_shape_number(int n, const std::vector<game_record>& games, const std::vector<std::string>& read_errors,
                     int min_hits) {
  shape_game_source source;
  source.count = static_cast<int32_t>(games.size());
  // A record that could not be read keeps its index and reports its stored reason here, so games
  // and read_errors stay aligned.
  source.set_up = [&](int32_t i, std::vector<shape_game_move>& moves, std::string& why) {
    if (!read_errors[i].empty()) {
      why = read_errors[i];
      return false;
    }
    return set_up_game_record(games[i], moves, why);
  };
  shape_build_report report;
  // Passing n as both ends of the range restricts this process to one shape number.
  build_shape_database(source, n, n, min_hits, &report);
  char name[32];
  std::snprintf(name, sizeof name, "xx%03d.log", n);
  std::ofstream log(name);
  log << "shape " << n << ": " << report.games_read << " records, " << report.collected << " collected, "
      << report.kept << " kept, " << report.table_full_alerts << " full-table alerts, "
      << report.games_ended_early << " records cut short\n";
  for (size_t i = 0; i < report.notes.size(); ++i) log << "  " << report.notes[i] << "\n";
  return log ? 0 : 1;
}

// The order of fields matches both the columns of a dump line and the order written to the output;
// merge_dumps relies on fields[0] being numhits.
struct dump_record {
  uint32_t hash;
  int32_t fields[7];  // numhits, movenumber, shape, game, av, goodhits, badhits
};

bool read_dump(const std::string& path, std::vector<dump_record>& out, std::string& why) {
  std::ifstream in(path);
  if (!in) {
    why = "cannot open " + path;
    return false;
  }
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    // Blank lines and lines starting with a dot carry no record.
    if (line.empty() || line[0] == '.') continue;
    std::istringstream fields(line);
    long long hash;
    dump_record r{};
    fields >> hash;
    for (int32_t& f : r.fields) fields >> f;
    // One test after all eight reads is enough, because a failed extraction leaves the stream
    // failed. Reading the hash into a long long lets an out-of-range value be noticed here.
    if (!fields || hash < INT32_MIN || hash > INT32_MAX) {
      why = path + ":" + std::to_string(line_no) + ": not a record line";
      return false;
    }
    // Dumps show the hash as a signed number; the cast restores its 32 bits, so -1 becomes
    // 4294967295.
    r.hash = static_cast<uint32_t>(static_cast<int32_t>(hash));
    out.push_back(r);
  }
  return true;
}

// Writes the lowest byte first whatever the host's byte order: 258 becomes 02 01 00 00. Eight such
// values make a 32-byte record.
void put_le32(std::string& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) out += static_cast<char>((u >> (8 * k)) & 0xff);
}

// Merges the dumps: one record per hash (the one with more numhits; the
// lower shape number on a tie), at most SHAPE_DB_MAX_SIZE of them (the
// fewest numhits dropped first), ascending unsigned hash.
int merge_dumps(const fs::path& work, const std::string& out_path) {
  std::vector<dump_record> all;
  for (int n = 0; n < SHAPE_NUMBERS; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "xx%03d.dat", n);
    std::string why;
    if (!read_dump((work / name).string(), all, why)) {
      std::fprintf(stderr, "makeshapes: %s\n", why.c_str());
      return 1;
    }
  }
  const size_t read = all.size();
  // Stability matters: the dumps were appended by rising shape number, so equal hashes keep that
  // order and the strict comparison below leaves the lower number in place on a tie. With 12 hits
  // from shape 3 and 12 from shape 7, shape 3 stays; with 13 from shape 7, that one replaces it.
  std::stable_sort(all.begin(), all.end(), [](const dump_record& a, const dump_record& b) { return a.hash < b.hash; });
  std::vector<dump_record> unique;
  for (const dump_record& r : all) {
    if (!unique.empty() && unique.back().hash == r.hash) {
      if (r.fields[0] > unique.back().fields[0]) unique.back() = r;
      continue;
    }
    unique.push_back(r);
  }
  const size_t distinct = unique.size();
  if (unique.size() > static_cast<size_t>(SHAPE_DB_MAX_SIZE)) {
    // Ranks by hits to cut the tail; among equal hits at the cut the lower hashes survive, as the
    // input is in hash order. The second sort restores that order and need not be stable, because
    // the hashes are now distinct.
    std::stable_sort(unique.begin(), unique.end(),
                     [](const dump_record& a, const dump_record& b) { return a.fields[0] > b.fields[0]; });
    unique.resize(SHAPE_DB_MAX_SIZE);
    std::sort(unique.begin(), unique.end(), [](const dump_record& a, const dump_record& b) { return a.hash < b.hash; });
  }
  std::string bytes;
  for (const dump_record& r : unique) {
    put_le32(bytes, static_cast<int32_t>(r.hash));
    for (int32_t f : r.fields) put_le32(bytes, f);
  }
  // Writing beside the target and renaming keeps an existing output file intact until the new one
  // takes its place. The inner block closes the stream before the rename.
  const std::string tmp = out_path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "makeshapes: cannot write %s\n", tmp.c_str());
      return 1;
    }
  }
  std::error_code ec;
  fs::rename(tmp, out_path, ec);
  if (ec) {
    std::fprintf(stderr, "makeshapes: cannot rename %s: %s\n", tmp.c_str(), ec.message().c_str());
    return 1;
  }
  std::printf("%zu records in the dumps, %zu distinct hashes, %zu written to %s\n", read, distinct, unique.size(),
              out_path.c_str());
  return 0;
}

}  // namespace

// Reads all records once, starts the engine, then forks a child per shape number so that each
// inherits the parsed games and the initialised engine. The parent merges the dumps after the last
// child has ended.
int main(int argc, char** argv) {
  options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i on to the option's value. When none follows it returns null, the option's branch
    // fails, and the chain ends in usage, as it also does for a second output name.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--records" && (v = next())) o.records = v;
    else if (a == "--games" && (v = next())) o.games = std::atoi(v);
    else if (a == "--min-hits" && (v = next())) o.min_hits = std::atoi(v);
    else if (a == "--jobs" && (v = next())) o.jobs = std::max(1, std::atoi(v));
    else if (!a.empty() && a[0] != '-' && o.out.empty()) o.out = a;
    else return usage();
  }
  if (o.out.empty()) return usage();
  const auto start = std::chrono::steady_clock::now();
  // Made absolute before the working folder changes below; a relative OUT would otherwise land in
  // the program's folder. The records are read before that change too, so a relative DIR works.
  const fs::path out_path = fs::absolute(o.out);
  const fs::path work = out_path.string() + ".work";
  std::vector<std::string> files = list_game_records(o.records);
  // The list is sorted by name, so a limit of N takes the first N names.
  if (o.games >= 0 && files.size() > static_cast<size_t>(o.games)) files.resize(static_cast<size_t>(o.games));
  if (files.empty()) {
    std::fprintf(stderr, "makeshapes: no .sgf or .mgt records in %s\n", o.records.c_str());
    return 1;
  }
  std::vector<game_record> games(files.size());
  std::vector<std::string> read_errors(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    if (!read_game_record(files[i], games[i], read_errors[i]))
      std::fprintf(stderr, "makeshapes: %s: %s (skipped)\n", files[i].c_str(), read_errors[i].c_str());
    else read_errors[i].clear();
  }

  // The engine opens its data files by bare name in its own folder.
  const fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
  fs::current_path(self);
  // Set before the forks, so the children inherit it. This one text is dropped and other alerts go
  // to standard error.
  alert_listener = [](const char* text) {
    if (std::strcmp(text, "size_of_shape_database == MAX_SIZE..!") != 0) std::fprintf(stderr, "alert: %s\n", text);
  };
  if (engine_init() != 1) {
    std::fprintf(stderr, "makeshapes: the engine did not start (randfile.dat beside %s?)\n", self.c_str());
    return 1;
  }
  // The board size must be in place before any set-up, since set_up_game_record refuses records of
  // another size.
  boardsize = 19;
  reinit_boardsize();
  play_level = 50;  // below 100: a played move stores no evaluation
  std::error_code ec;
  // Clears leftovers of an earlier run, so that a stale dump cannot be merged.
  fs::remove_all(work, ec);
  fs::create_directories(work);
  // The children inherit this folder and write their logs there by bare name.
  fs::current_path(work);

  std::map<pid_t, int> running;
  int failed = 0;
  // Waits for whichever child ends next. Death by a signal counts as a failure, as does a non-zero
  // exit code; the map tells which shape number it was.
  auto reap = [&]() {
    int status = 0;
    const pid_t pid = wait(&status);
    if (pid <= 0) return;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "makeshapes: shape number %d failed\n", running[pid]);
      ++failed;
    }
    running.erase(pid);
  };
  // Empties the stdio buffers before forking, so that no child holds a copy of pending output.
  std::fflush(nullptr);
  for (int n = 0; n < SHAPE_NUMBERS; ++n) {
    while (static_cast<int>(running.size()) >= o.jobs) reap();
    const pid_t pid = fork();
    if (pid < 0) {
      std::perror("fork");
      return 1;
    }
    // The child leaves through _exit, skipping the parent's exit handlers and stdio buffers. Its
    // log stream is already closed, as it is local to run_shape_number.
    if (pid == 0) _exit(run_shape_number(n, games, read_errors, o.min_hits));
    running[pid] = n;
  }
  while (!running.empty()) reap();
  // One failed child stops the merge, and the work folder stays with its logs and dumps.
  if (failed) return 1;
  // Logs are printed in shape-number order, whatever order the children finished in.
  for (int n = 0; n < SHAPE_NUMBERS; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "xx%03d.log", n);
    std::ifstream log(work / name);
    std::string line;
    while (std::getline(log, line)) std::printf("%s\n", line.c_str());
  }
  const int rc = merge_dumps(work, out_path.string());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu records, %d processes, %.1f s\n", files.size(), o.jobs, seconds);
  // The work folder is removed after a successful merge; otherwise the dumps remain for
  // inspection.
  if (rc == 0) fs::remove_all(work, ec);
  return rc;
}
