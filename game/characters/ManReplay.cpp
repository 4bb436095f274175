/*
 * Keeps one shared hook table, copied in, so callers may discard theirs.
 */
#include "game/characters/ManReplay.h"

namespace {
ManReplayHooks s_hooks;
}

void ManReplay_SetHooks(const ManReplayHooks *hooks) { s_hooks = hooks ? *hooks : ManReplayHooks{}; }

const ManReplayHooks *ManReplay_GetHooks() { return &s_hooks; }

