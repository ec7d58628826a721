// Worker processes that share a list of work items out.
#include "engine/Workers.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/boards.h"
#include "engine/mrtsrch.h"
#include "engine/options.h"
#include "engine/run_state.h"
#include "engine/sinks.h"

int32_t evaluation_workers = 0;

int32_t default_evaluation_workers() {
  const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
  return static_cast<int32_t>(std::clamp<long>(cpus - 1, 0, 8));
}

bool worker_processes_allowed() {
  return evaluation_workers > 0 && play_level > 50 && debug_listener == nullptr && !stop_request;
}

namespace {

constexpr int kMaxWorkers = 16;
// Writes one item may hand back (a search stores one entry a node at most,
// and a move reads a few million nodes); more means the worker is lost.
constexpr uint64_t kMostWrites = uint64_t{1} << 24;

struct work_share {
  int count = 0;
  int fds[kMaxWorkers] = {};
  pid_t pids[kMaxWorkers] = {};
  int32_t item_count = 0;
  int32_t points[BOARD_CELLS] = {};
  bool have[BOARD_CELLS] = {};
  size_t record_size = 0;
  std::vector<unsigned char> records;  // item i's at i * record_size
  work_item_fn work = nullptr;
  // Item i's writes to the search's tables, made here when it is taken.
  std::vector<std::vector<search_write>> writes;
};
// A share may start while another runs (the threat trials of a re-check
// this process does itself while workers do the others); the later one
// ends first.
constexpr int kMostShares = 2;
work_share shares[kMostShares];
int share_depth = 0;
work_share* current = &shares[0];

unsigned char* record_of(int32_t i) { return current->records.data() + static_cast<size_t>(i) * current->record_size; }

// The whole of size bytes through io (read or write), across partial
// transfers and signals; false at an error or the end of the file.
template <typename Io>
bool transfer_all(Io io, int fd, unsigned char* p, size_t size) {
  while (size > 0) {
    const ssize_t n = io(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

[[noreturn]] void run_worker(int fd, int k) {
  // A copy of the engine that talks to no host: no yields, texts or alerts.
  // It goes with the process that started it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  yield_enabled = 0;
  text_callback = nullptr;
  alert_listener = nullptr;
  debug_listener = nullptr;
  // Its work is one share's item; it forks no workers of its own.
  evaluation_workers = 0;
  std::vector<unsigned char> record(current->record_size);
  search_journal journal;
  journal.keep_writes = true;
  active_search_journal = &journal;
  const auto send = [fd](const void* b, size_t n) {
    return transfer_all([](int f, unsigned char* q, size_t m) { return write(f, q, m); }, fd,
                        static_cast<unsigned char*>(const_cast<void*>(b)), n);
  };
  for (int32_t i = k; i < current->item_count; i += current->count) {
    journal.writes.clear();
    std::fill(record.begin(), record.end(), 0);
    work_record_head head;
    head.index = i;
    head.point = current->points[i];
    std::memcpy(record.data(), &head, sizeof head);
    current->work(i, record.data());
    // The head is the deal's, whatever the work wrote.
    std::memcpy(record.data(), &head, sizeof head);
    // The record, then the count of its writes and the writes.
    const uint64_t count = journal.writes.size();
    if (!send(record.data(), record.size()) || !send(&count, sizeof count) ||
        !send(journal.writes.data(), count * sizeof(search_write)))
      _exit(1);
  }
  _exit(0);
}

}  // namespace

int start_work_share(int32_t wanted, int32_t count, const int32_t* points, size_t record_size,
                     work_item_fn work) {
  if (wanted <= 0 || count <= 0 || count > BOARD_CELLS || record_size < sizeof(work_record_head) ||
      share_depth >= kMostShares)
    return 0;
  current = &shares[share_depth++];
  current->count = 0;
  current->item_count = count;
  std::copy(points, points + count, current->points);
  std::fill(current->have, current->have + count, false);
  current->record_size = record_size;
  current->records.assign(static_cast<size_t>(count) * record_size, 0);
  current->work = work;
  current->writes.assign(static_cast<size_t>(count), {});
  const int n = std::min<int>({static_cast<int>(wanted), kMaxWorkers, static_cast<int>(count)});
  for (int k = 0; k < n; ++k) current->fds[k] = -1, current->pids[k] = 0;
  // The deal is fixed before any child reads it: item i to worker i % n.
  // A worker that cannot be started leaves its share to this process.
  current->count = n;
  std::fflush(nullptr);  // nothing buffered is written twice
  for (int k = 0; k < n; ++k) {
    int fd[2];
    if (pipe(fd) != 0) break;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fd[0]);
      for (int j = 0; j < k; ++j)
        if (current->fds[j] >= 0) close(current->fds[j]);
      for (int d = 0; d + 1 < share_depth; ++d)
        for (int j = 0; j < shares[d].count; ++j)
          if (shares[d].fds[j] >= 0) close(shares[d].fds[j]);
      run_worker(fd[1], k);
    }
    close(fd[1]);
    if (pid < 0) {
      close(fd[0]);
      break;
    }
    current->fds[k] = fd[0];
    current->pids[k] = pid;
  }
  return n;
}

namespace {

// Worker k's next record and its writes; false (the worker is lost, its
// items fall to this process) on anything but the next item in its order.
bool read_record(int k) {
  static std::vector<unsigned char> got;
  got.resize(current->record_size);
  const auto receive = [fd = current->fds[k]](void* b, size_t n) {
    return transfer_all([](int f, unsigned char* q, size_t m) { return read(f, q, m); }, fd,
                        static_cast<unsigned char*>(b), n);
  };
  work_record_head head;
  uint64_t count = kMostWrites + 1;
  if (receive(got.data(), got.size()) && receive(&count, sizeof count)) std::memcpy(&head, got.data(), sizeof head);
  std::vector<search_write> writes;
  const bool fits = count <= kMostWrites;
  if (fits) writes.resize(count);
  if (!fits || head.index < 0 || head.index >= current->item_count || head.index % current->count != k ||
      current->have[head.index] || head.point != current->points[head.index] ||
      !receive(writes.data(), count * sizeof(search_write))) {
    close(current->fds[k]);
    current->fds[k] = -1;
    return false;
  }
  std::memcpy(record_of(head.index), got.data(), got.size());
  current->writes[head.index] = std::move(writes);
  current->have[head.index] = true;
  return true;
}

}  // namespace

bool work_share_result(int32_t i, void* record) {
  if (current->count == 0 || i < 0 || i >= current->item_count) return false;
  const int k = i % current->count;
  while (!current->have[i]) {
    if (stop_request || current->fds[k] < 0) return false;
    // Every worker's records are taken as they come, so that none waits
    // on a full pipe while this process waits for another.
    pollfd pf[kMaxWorkers];
    int ks[kMaxWorkers];
    int n = 0;
    for (int j = 0; j < current->count; ++j)
      if (current->fds[j] >= 0) {
        pf[n] = pollfd{current->fds[j], POLLIN, 0};
        ks[n++] = j;
      }
    const int r = poll(pf, static_cast<nfds_t>(n), 10);
    if (r == 0 || (r < 0 && errno == EINTR)) {
      engine_yield_point();
      continue;
    }
    if (r < 0) {
      close(current->fds[k]);
      current->fds[k] = -1;
      return false;
    }
    for (int m = 0; m < n; ++m)
      if (pf[m].revents != 0) read_record(ks[m]);
  }
  if (stop_request) return false;
  std::memcpy(record, record_of(i), current->record_size);
  // Its writes to the tables, as one process makes them at this item.
  std::vector<search_write>& writes = current->writes[i];
  replay_search_writes(writes.data(), writes.size());
  writes = {};
  return true;
}

void stop_work_share() {
  if (share_depth == 0) return;
  // All are told first, so that they end side by side.
  for (int k = 0; k < current->count; ++k)
    if (current->pids[k] > 0) kill(current->pids[k], SIGKILL);
  for (int k = 0; k < current->count; ++k) {
    if (current->pids[k] > 0)
      while (waitpid(current->pids[k], nullptr, 0) < 0 && errno == EINTR) {
      }
    if (current->fds[k] >= 0) close(current->fds[k]);
  }
  current->count = 0;
  current->item_count = 0;
  --share_depth;
  current = &shares[share_depth > 0 ? share_depth - 1 : 0];
}

void collect_too_complex(int32_t before, too_complex_adds& adds) {
  adds.count = 0;
  for (int32_t i = std::max(before, 0); i < too_complex_count && i < TOO_COMPLEX_SIZE && adds.count < adds.kMost; ++i)
    adds.hashes[adds.count++] = too_complex_list[i];
}

void merge_too_complex(const too_complex_adds& adds) {
  for (int32_t i = 0; i < adds.count && i < adds.kMost; ++i)
    if (!find_too_complex(adds.hashes[i])) add_too_complex(adds.hashes[i]);
}
