// Worker processes: forked copies of the engine that do a list of work
// items side by side, item i in worker i % n, each writing one fixed-size
// record per item, in its own order, through a pipe. The parent takes the
// records as it reaches each item; an item no worker can hand over (none
// started, the worker gone, a stop) the caller does itself. A second share
// may start while one runs; it ends first.
#pragma once
#include <cstddef>
#include <cstdint>

// Worker processes the chooser may fork to evaluate its candidates and the
// threat trials side by side; 0 (the engine's own setting) does all of it
// here. The move chosen is nearly always the same either way: the workers'
// life-and-death table entries and history stay with them.
extern int32_t evaluation_workers;
// One less than the processors online, at most 8.
int32_t default_evaluation_workers();

// The search may fork now: workers set, above level 50 (below it a search is
// too short to be worth the processes), no debug trace (the workers' lines
// could not reach it) and no stop asked for.
bool worker_processes_allowed();

// The first member of every record: the item and its point, which the
// parent checks against its own list.
struct work_record_head {
  int32_t index = -1;
  int32_t point = 0;
};

// Fills record (record_size bytes, its head already set) with item's work.
using work_item_fn = void (*)(int32_t item, void* record);

// A share start_work_share began, for its results and its end; a
// default one (or one whose start dealt no work) is none.
struct work_share_handle {
  uint32_t serial = 0;  // 0: none
  int32_t workers = 0;  // how many were dealt work
  explicit operator bool() const { return serial != 0; }
};

// Starts min(wanted, count) workers over the items 0..count-1 whose points
// are points[0..count-1]. None (the caller does every item, and there is
// nothing to stop) when no worker could be dealt work. count is at most the
// size of a board.
work_share_handle start_work_share(int32_t wanted, int32_t count, const int32_t* points, size_t record_size,
                                   work_item_fn work);
// Item i's record from its worker in share; false when no worker holds it,
// the share is not running or a stop came. Waits at yield points while the
// worker is busy.
bool work_share_result(const work_share_handle& share, int32_t i, void* record);
// Ends every worker of share and waits for them; share becomes none. Only
// the latest share still running may end (an earlier one then gives results
// again): ending another is reported to alert and ends nothing. Ending none
// does nothing.
void stop_work_share(work_share_handle& share);
// Shares running in this process (a worker inherits none).
int32_t running_work_shares();

// The life-and-death search's too-complex list entries a piece of work
// added: a worker hands them back, so that this process, and the workers it
// forks later, skip the searches found too large, as one process does. Its
// table entries and history counts stay with the worker.
struct too_complex_adds {
  static constexpr int32_t kMost = 8;  // more are dropped: those searches are made again
  int32_t count = 0;
  int32_t hashes[kMost] = {};
};
// The entries added since the list had before of them.
void collect_too_complex(int32_t before, too_complex_adds& adds);
// Adds those the list does not hold yet, in their order.
void merge_too_complex(const too_complex_adds& adds);
