// The desktop's services for the game logic: the application's nested pump
// and idle processing, the wait cursor and the settings store.
#pragma once

#include "platform/core/host_hooks.h"

namespace platform {
class App;
}

// Hooks that reach app; the clocks stay the system's.
platform::HostHooks DesktopHostHooks(platform::App& app);
