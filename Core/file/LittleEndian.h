// The little-endian byte reader for code above the engine: game modules read
// their files through the same functions as the engine's own readers.
#pragma once
#include "platform/os/LittleEndian.h"
