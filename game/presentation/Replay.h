// The replay module lives in game/presentation/replay/; this header keeps
// the includes of its many readers short.
#pragma once

#include "game/presentation/replay/Replay.h"
