// Shares of work items in worker processes: each share is named by its
// handle, only the latest running share may end, and a worker holds none of
// its parent's shares.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/choice/Workers.h"
#include "tests/support/alert_capture.h"

namespace {

struct item_record {
  work_record_head head;
  int32_t value = 0;
  int32_t shares_seen = -1;  // running_work_shares() in the worker
};

void squares(int32_t i, void* record) {
  auto& r = *static_cast<item_record*>(record);
  r.value = i * i;
  r.shares_seen = running_work_shares();
}

void cubes(int32_t i, void* record) {
  auto& r = *static_cast<item_record*>(record);
  r.value = i * i * i;
  r.shares_seen = running_work_shares();
}

std::vector<int32_t> points_from(int32_t first, int32_t count) {
  std::vector<int32_t> points;
  for (int32_t i = 0; i < count; ++i) points.push_back(first + i);
  return points;
}

bool no_child_left() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

// Item i's value from share, -1 when no worker gave it.
int32_t value_of(const work_share_handle& share, int32_t i) {
  item_record r;
  return work_share_result(share, i, &r) ? r.value : -1;
}

// A share started inside another (as the threat trials of a re-check are):
// each handle gets its own share's records, the outer one cannot end while
// the inner one runs, and a handle that has ended ends nothing again.
TEST(WorkShare, EachHandleNamesItsOwnShareAndOnlyTheLatestEnds) {
  const std::vector<int32_t> outer_points = points_from(100, 6), inner_points = points_from(200, 4);
  work_share_handle outer = start_work_share(2, 6, outer_points.data(), sizeof(item_record), squares);
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer.workers, 2);
  work_share_handle inner = start_work_share(3, 4, inner_points.data(), sizeof(item_record), cubes);
  ASSERT_TRUE(inner);
  EXPECT_EQ(running_work_shares(), 2);
  EXPECT_EQ(value_of(inner, 3), 27);
  EXPECT_EQ(value_of(outer, 5), 25);  // the outer share's record, not the inner one's
  {
    alert_capture capture;
    const work_share_handle kept = outer;
    stop_work_share(outer);  // out of turn: reported, nothing ends
    EXPECT_EQ(capture.alerts.size(), 1u);
    EXPECT_EQ(outer.serial, kept.serial);
    EXPECT_EQ(running_work_shares(), 2);
  }
  EXPECT_EQ(value_of(inner, 2), 8);
  EXPECT_EQ(value_of(outer, 4), 16);
  const work_share_handle stale = inner;
  stop_work_share(inner);
  EXPECT_FALSE(inner);
  EXPECT_EQ(running_work_shares(), 1);
  EXPECT_EQ(value_of(stale, 1), -1);
  EXPECT_EQ(value_of(outer, 3), 9);
  {
    // A copy of the ended handle ends nothing (the outer share least of all).
    alert_capture capture;
    work_share_handle again = stale;
    stop_work_share(again);
    EXPECT_EQ(capture.alerts.size(), 1u);
    EXPECT_EQ(running_work_shares(), 1);
    // None (what a start that dealt no work gives) is no fault and ends nothing.
    work_share_handle none;
    stop_work_share(none);
    EXPECT_EQ(capture.alerts.size(), 1u);
    EXPECT_EQ(running_work_shares(), 1);
  }
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(value_of(outer, i), i * i) << i;
  stop_work_share(outer);
  EXPECT_FALSE(outer);
  EXPECT_EQ(running_work_shares(), 0);
  EXPECT_TRUE(no_child_left());
}

// A worker is a copy of the engine made while its parent's shares ran
// (here two, one inside the other): none of them is its own, so it holds
// none that it could end or wait for.
TEST(WorkShare, AWorkerHoldsNoneOfItsParentsShares) {
  const std::vector<int32_t> outer_points = points_from(100, 4), inner_points = points_from(50, 4);
  work_share_handle outer = start_work_share(2, 4, outer_points.data(), sizeof(item_record), squares);
  work_share_handle inner = start_work_share(2, 4, inner_points.data(), sizeof(item_record), cubes);
  ASSERT_TRUE(outer && inner);
  for (const work_share_handle* share : {&outer, &inner})
    for (int32_t i = 0; i < 4; ++i) {
      item_record r;
      ASSERT_TRUE(work_share_result(*share, i, &r)) << i;
      EXPECT_EQ(r.shares_seen, 0) << i;
    }
  stop_work_share(inner);
  stop_work_share(outer);
  EXPECT_EQ(running_work_shares(), 0);
  EXPECT_TRUE(no_child_left());
}

}  // namespace
