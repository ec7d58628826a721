// The mounted CD and DVD file systems, where an installation disc's files
// can be found.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The mount points of the iso9660 and udf file systems listed in a mount
// table in the form of /proc/self/mounts ("device point type options ..."
// with octal escapes such as "\040" for a blank), in table order. A point
// that is not a whole path or holds a NUL is passed over; an unreadable
// table gives none.
std::vector<std::string> OpticalMountPoints(const std::string& table = "/proc/self/mounts");

}  // namespace platform
