// A file that cannot be made, even by root: while an object of this class
// lives, the process may open no more descriptors (an open fails with
// EMFILE). The old limit comes back when it goes.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

namespace test_support {

class OpenFileLimit {
 public:
  OpenFileLimit() {
    getrlimit(RLIMIT_NOFILE, &old_);
    // The lowest free descriptor: none at or above it may open.
    const int free_fd = ::dup(0);
    if (free_fd >= 0) ::close(free_fd);
    rlimit limit = old_;
    limit.rlim_cur = free_fd >= 0 ? static_cast<rlim_t>(free_fd) : 0;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &old_); }
  OpenFileLimit(const OpenFileLimit&) = delete;
  OpenFileLimit& operator=(const OpenFileLimit&) = delete;

 private:
  rlimit old_{};
};

}  // namespace test_support
