// A write that fails part way, as on a full disc or a quota: while an
// object of this class lives, no file of the process may grow past the
// given size, and a write beyond it fails with EFBIG instead of killing the
// process (SIGXFSZ is ignored). The old limit and signal action come back
// when it goes. Each test runs in a process of its own (gtest_discover_tests),
// so nothing else writes meanwhile.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace test_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_action_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_action_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_action_)(int) = SIG_DFL;
};

}  // namespace test_support
