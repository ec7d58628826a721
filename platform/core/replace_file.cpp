#include "platform/core/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a write to path lands in: path itself, or the end of its chain
// of links (which need not exist yet). False with errno set on a loop or a
// link that cannot be read.
bool resolve_links(const std::string& path, std::string* target) {
  std::string p = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = p;
      return true;
    }
    char link[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), link, sizeof link - 1);
    if (n < 0) return false;
    link[n] = 0;
    p = link[0] == '/' ? std::string(link) : folder_of(p) + link;
  }
  errno = ELOOP;
  return false;
}

bool fail(const std::string& name, int err, std::string* error) {
  if (error) *error = name + " could not be written: " + std::strerror(err);
  return false;
}

// The umask, which a file made by mkostemp (always 0600) does not get
// applied: read from the kernel's status of this process, so no thread
// sees it changed; set and put back only where that cannot be read.
mode_t current_umask() {
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[128];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr)
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask & 0777);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// A new file of a short name of our own beside target (".new" and six
// letters of mkostemp): the target's own name may be as long as the folder
// allows, so no suffix on it would do. -1 with errno set when none can be
// made.
int open_temp(const std::string& target, std::string* temp) {
  std::string name = folder_of(target) + ".newXXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) *temp = name;
  return fd;
}

// Best effort: the rename itself is on disc once its folder is synced.
void sync_folder(const std::string& target) {
  const std::string folder = folder_of(target);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool StagedFile::Stage(const std::string& path, std::string_view bytes, std::string* error, mode_t new_mode) {
  Discard();
  name_ = path;
  if (!resolve_links(path, &target_)) return fail(name_, errno, error);
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return fail(name_, S_ISDIR(old.st_mode) ? EISDIR : EINVAL, error);

  const int fd = open_temp(target_, &temp_);
  if (fd < 0) {
    const int err = errno;
    temp_.clear();
    return fail(name_, err, error);
  }
  int err = 0;
  const mode_t mode = exists ? old.st_mode & 07777 : new_mode & 07777 & ~current_umask();
  // A file system without modes (vfat) may refuse the new file's: it keeps
  // its own then. The old file's mode must survive, as before.
  if (::fchmod(fd, mode) != 0 && exists) err = errno;
  size_t done = 0;
  while (!err && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    else if (n == 0) err = EIO;
    else done += static_cast<size_t>(n);
  }
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (err) {
    Discard();
    return fail(name_, err, error);
  }
  return true;
}

bool StagedFile::Commit(std::string* error) {
  if (temp_.empty()) return fail(name_, EINVAL, error);
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    Discard();
    return fail(name_, err, error);
  }
  temp_.clear();
  sync_folder(target_);
  return true;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* error, mode_t new_mode) {
  StagedFile file;
  return file.Stage(path, bytes, error, new_mode) && file.Commit(error);
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string WriteFailureReason(const std::string& error) {
  static const std::string kSaid = " could not be written: ";
  const size_t at = error.rfind(kSaid);
  return at == std::string::npos ? std::string() : error.substr(at + kSaid.size());
}

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                        mode_t new_mode) {
  return WriteFileReplacing(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error,
                            new_mode);
}

}  // namespace platform
