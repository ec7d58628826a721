#include "platform/wx/display.h"

#include <fcntl.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool DisplayCanOpen() {
  const pid_t child = ::fork();
  // No child: the toolkit's own start finds out and says so.
  if (child < 0) return true;
  if (child == 0) {
    // The toolkit's complaint is the caller's to put in its own words.
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    ::_exit(gtk_init_check(nullptr, nullptr) ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return true;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
