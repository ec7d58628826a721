// The document's sound manager lives with the sound classes.
#pragma once

#include "sound/SoundManager.h"

// The network layer is not built: no DirectX version, so no network game
// object is made.
inline int ProbeDirectXVersion() { return 0; }
