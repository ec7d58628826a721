// Worker processes that share a list of work items out.
#include "Workers.h"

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

#include "boards.h"
#include "mrtsrch.h"
#include "options.h"
#include "run_state.h"
#include "sinks.h"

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

struct work_share {
  uint32_t serial = 0;  // the handle's
  int count = 0;
  int fds[kMaxWorkers] = {};
  pid_t pids[kMaxWorkers] = {};
  int32_t item_count = 0;
  int32_t points[BOARD_CELLS] = {};
  bool have[BOARD_CELLS] = {};
  size_t record_size = 0;
  std::vector<unsigned char> records;  // item i's at i * record_size
  work_item_fn work = nullptr;
};
// A share may start while another runs (the threat trials of a re-check
// this process does itself while workers do the others); the later one
// ends first.
constexpr int kMostShares = 2;
work_share shares[kMostShares];
int share_depth = 0;
uint32_t last_serial = 0;

// The running share of a handle, or null.
work_share* share_of(const work_share_handle& h) {
  if (h.serial == 0) return nullptr;
  for (int d = 0; d < share_depth; ++d)
    if (shares[d].serial == h.serial) return &shares[d];
  return nullptr;
}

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
  const work_share& mine = shares[share_depth - 1];
  const int32_t item_count = mine.item_count, dealt = mine.count;
  const int32_t* points = mine.points;
  const work_item_fn work = mine.work;
  std::vector<unsigned char> record(mine.record_size);
  // The parent's workers are not this process's: nothing here may end or
  // wait for them, whatever the work does.
  for (int d = 0; d < share_depth; ++d) {
    shares[d].serial = 0;
    shares[d].count = 0;
    std::fill(shares[d].pids, shares[d].pids + kMaxWorkers, 0);
    std::fill(shares[d].fds, shares[d].fds + kMaxWorkers, -1);
  }
  share_depth = 0;
  for (int32_t i = k; i < item_count; i += dealt) {
    std::fill(record.begin(), record.end(), 0);
    work_record_head head;
    head.index = i;
    head.point = points[i];
    std::memcpy(record.data(), &head, sizeof head);
    work(i, record.data());
    // The head is the deal's, whatever the work wrote.
    std::memcpy(record.data(), &head, sizeof head);
    if (!transfer_all([](int f, unsigned char* b, size_t n) { return write(f, b, n); }, fd, record.data(),
                      record.size()))
      _exit(1);
  }
  _exit(0);
}

}  // namespace

work_share_handle start_work_share(int32_t wanted, int32_t count, const int32_t* points, size_t record_size,
                                   work_item_fn work) {
  if (wanted <= 0 || count <= 0 || count > BOARD_CELLS || record_size < sizeof(work_record_head) ||
      share_depth >= kMostShares)
    return {};
  work_share* current = &shares[share_depth++];
  if (++last_serial == 0) last_serial = 1;
  current->serial = last_serial;
  current->count = 0;
  current->item_count = count;
  std::copy(points, points + count, current->points);
  std::fill(current->have, current->have + count, false);
  current->record_size = record_size;
  current->records.assign(static_cast<size_t>(count) * record_size, 0);
  current->work = work;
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
  return {current->serial, n};
}

bool work_share_result(const work_share_handle& share, int32_t i, void* record) {
  work_share* current = share_of(share);
  if (current == nullptr || current->count == 0 || i < 0 || i >= current->item_count) return false;
  const int k = i % current->count;
  while (!current->have[i]) {
    if (stop_request || current->fds[k] < 0) return false;
    pollfd pf{current->fds[k], POLLIN, 0};
    const int r = poll(&pf, 1, 10);
    if (r == 0 || (r < 0 && errno == EINTR)) {
      engine_yield_point();
      continue;
    }
    // Records come in the worker's order; anything else means the worker
    // is lost, and its items fall to this process.
    static std::vector<unsigned char> got;
    got.resize(current->record_size);
    work_record_head head;
    if (r > 0 && transfer_all([](int f, unsigned char* b, size_t n) { return read(f, b, n); }, current->fds[k],
                              got.data(), got.size()))
      std::memcpy(&head, got.data(), sizeof head);
    if (head.index < 0 || head.index >= current->item_count || head.index % current->count != k ||
        head.point != current->points[head.index]) {
      close(current->fds[k]);
      current->fds[k] = -1;
      return false;
    }
    std::memcpy(current->records.data() + static_cast<size_t>(head.index) * current->record_size, got.data(),
                got.size());
    current->have[head.index] = true;
  }
  if (stop_request) return false;
  std::memcpy(record, current->records.data() + static_cast<size_t>(i) * current->record_size,
              current->record_size);
  return true;
}

void stop_work_share(work_share_handle& share) {
  if (!share) return;
  if (share_depth == 0 || shares[share_depth - 1].serial != share.serial) {
    alert(share_of(share) ? "a work share ended while a later one runs" : "a work share ended twice or never ran");
    return;
  }
  work_share* current = &shares[share_depth - 1];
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
  current->serial = 0;
  --share_depth;
  share = {};
}

int32_t running_work_shares() { return share_depth; }

void collect_too_complex(int32_t before, too_complex_adds& adds) {
  adds.count = 0;
  for (int32_t i = std::max(before, 0); i < too_complex_count && i < TOO_COMPLEX_SIZE && adds.count < adds.kMost; ++i)
    adds.hashes[adds.count++] = too_complex_list[i];
}

void merge_too_complex(const too_complex_adds& adds) {
  for (int32_t i = 0; i < adds.count && i < adds.kMost; ++i)
    if (!find_too_complex(adds.hashes[i])) add_too_complex(adds.hashes[i]);
}
