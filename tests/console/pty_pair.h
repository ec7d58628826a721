// A pair of connected ptys made by socat, for the serial link tests, and a
// raw opener for the far end.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// Waits for a child for up to ms; its exit status, or -1 when it had to be killed.
inline int wait_child(pid_t pid, int ms) {
  for (int waited = 0;; waited += 10) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (waited >= ms) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class pty_pair {
 public:
  pty_pair() {
    char pattern[] = "/tmp/gmp_ptyXXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    near_ = dir_ + "/near";
    far_ = dir_ + "/far";
    pid_ = fork();
    if (pid_ == 0) {
      const std::string a = "pty,raw,echo=0,link=" + near_, b = "pty,raw,echo=0,link=" + far_;
      execlp("socat", "socat", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    struct stat st {};
    for (int i = 0; i < 500 && (stat(near_.c_str(), &st) != 0 || stat(far_.c_str(), &st) != 0); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ready_ = stat(near_.c_str(), &st) == 0 && stat(far_.c_str(), &st) == 0;
  }
  ~pty_pair() {
    hang_up();
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (!dir_.empty()) (void)std::system(cmd.c_str());
  }
  pty_pair(const pty_pair&) = delete;
  pty_pair& operator=(const pty_pair&) = delete;

  bool ready() const { return ready_; }
  const std::string& near_end() const { return near_; }
  const std::string& far_end() const { return far_; }
  const std::string& dir() const { return dir_; }
  // Ends socat, so both ends see a hang-up.
  void hang_up() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      wait_child(pid_, 2000);
      pid_ = -1;
    }
  }

 private:
  std::string dir_, near_, far_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

inline int open_raw(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return -1;
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  return fd;
}
