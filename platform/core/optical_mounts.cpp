#include "platform/core/optical_mounts.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace {

// The kernel writes blanks, tabs, newlines and backslashes in a field as
// three octal digits after a backslash.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() + 1) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> OpticalMountPoints(const std::string& table) {
  std::vector<std::string> points;
  std::ifstream in(table);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    if (!(fields >> device >> point >> type)) continue;
    if (type != "iso9660" && type != "udf") continue;
    // A point with a NUL, or not a whole path, would name another folder.
    std::string folder = Unescape(point);
    if (folder.empty() || folder[0] != '/' || folder.find('\0') != std::string::npos) continue;
    points.push_back(std::move(folder));
  }
  return points;
}

}  // namespace platform
