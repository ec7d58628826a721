/*
 * Finds the executable's folder through the /proc/self/exe link and can make it the current
 * directory; a failed lookup gives an empty string, which prevents the chdir.
 */
#include "platform/core/program_folder.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace platform {

std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path().string();
}

bool EnterProgramFolder() {
  const std::string folder = ProgramFolder();
  return !folder.empty() && ::chdir(folder.c_str()) == 0;
}

}  // namespace platform
