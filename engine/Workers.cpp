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
};
work_share share;

unsigned char* record_of(int32_t i) { return share.records.data() + static_cast<size_t>(i) * share.record_size; }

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
  std::vector<unsigned char> record(share.record_size);
  for (int32_t i = k; i < share.item_count; i += share.count) {
    std::fill(record.begin(), record.end(), 0);
    work_record_head head;
    head.index = i;
    head.point = share.points[i];
    std::memcpy(record.data(), &head, sizeof head);
    share.work(i, record.data());
    // The head is the deal's, whatever the work wrote.
    std::memcpy(record.data(), &head, sizeof head);
    if (!transfer_all([](int f, unsigned char* b, size_t n) { return write(f, b, n); }, fd, record.data(),
                      record.size()))
      _exit(1);
  }
  _exit(0);
}

}  // namespace

int start_work_share(int32_t wanted, int32_t count, const int32_t* points, size_t record_size,
                     work_item_fn work) {
  share.count = 0;
  if (wanted <= 0 || count <= 0 || count > BOARD_CELLS || record_size < sizeof(work_record_head)) return 0;
  share.item_count = count;
  std::copy(points, points + count, share.points);
  std::fill(share.have, share.have + count, false);
  share.record_size = record_size;
  share.records.assign(static_cast<size_t>(count) * record_size, 0);
  share.work = work;
  const int n = std::min<int>({static_cast<int>(wanted), kMaxWorkers, static_cast<int>(count)});
  for (int k = 0; k < n; ++k) share.fds[k] = -1, share.pids[k] = 0;
  // The deal is fixed before any child reads it: item i to worker i % n.
  // A worker that cannot be started leaves its share to this process.
  share.count = n;
  std::fflush(nullptr);  // nothing buffered is written twice
  for (int k = 0; k < n; ++k) {
    int fd[2];
    if (pipe(fd) != 0) break;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fd[0]);
      for (int j = 0; j < k; ++j)
        if (share.fds[j] >= 0) close(share.fds[j]);
      run_worker(fd[1], k);
    }
    close(fd[1]);
    if (pid < 0) {
      close(fd[0]);
      break;
    }
    share.fds[k] = fd[0];
    share.pids[k] = pid;
  }
  return n;
}

bool work_share_result(int32_t i, void* record) {
  if (share.count == 0 || i < 0 || i >= share.item_count) return false;
  const int k = i % share.count;
  while (!share.have[i]) {
    if (stop_request || share.fds[k] < 0) return false;
    pollfd pf{share.fds[k], POLLIN, 0};
    const int r = poll(&pf, 1, 10);
    if (r == 0 || (r < 0 && errno == EINTR)) {
      engine_yield_point();
      continue;
    }
    // Records come in the worker's order; anything else means the worker
    // is lost, and its items fall to this process.
    static std::vector<unsigned char> got;
    got.resize(share.record_size);
    work_record_head head;
    if (r > 0 && transfer_all([](int f, unsigned char* b, size_t n) { return read(f, b, n); }, share.fds[k],
                              got.data(), got.size()))
      std::memcpy(&head, got.data(), sizeof head);
    if (head.index < 0 || head.index >= share.item_count || head.index % share.count != k ||
        head.point != share.points[head.index]) {
      close(share.fds[k]);
      share.fds[k] = -1;
      return false;
    }
    std::memcpy(record_of(head.index), got.data(), got.size());
    share.have[head.index] = true;
  }
  if (stop_request) return false;
  std::memcpy(record, record_of(i), share.record_size);
  return true;
}

void stop_work_share() {
  for (int k = 0; k < share.count; ++k) {
    if (share.pids[k] > 0) {
      kill(share.pids[k], SIGKILL);
      while (waitpid(share.pids[k], nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    if (share.fds[k] >= 0) close(share.fds[k]);
  }
  share.count = 0;
  share.item_count = 0;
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
