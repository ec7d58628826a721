#include "platform/wx/display.h"

#include <gtk/gtk.h>

namespace platform {

bool DisplayCanOpen() { return gtk_init_check(nullptr, nullptr); }

}  // namespace platform
