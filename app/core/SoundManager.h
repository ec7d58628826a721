// The document's sound manager lives with the sound classes.
#pragma once

#include "sound/SoundManager.h"
