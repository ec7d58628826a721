// A target with undefined behaviour on purpose: an input starting "UB"
// overflows a signed sum. Its test expects the run to stop with the
// sanitizer's report, so a fuzz build that lets UBSan print and go on
// (a report that passes) fails the test suite.
#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 3 && data[0] == 'U' && data[1] == 'B') {
    volatile int high = INT_MAX - 1;
    int sum = high + data[2];  // data[2] > 1 overflows
    return sum == 0 ? 1 : 0;
  }
  return 0;
}
