#include "game/ai/AIContext.h"

#include "game/ai/PossessorBrain.h"

namespace {
AIContext s_ctx[2];

void ResetContext(int team)
{
    s_ctx[team].decisionCode = POSSCODE_NONE;
    s_ctx[team].moveMode = 0;
    VirtualPad_Reset(&s_ctx[team].pad);
}
} // namespace

AIContext *AIContext_Get(int team) { return (team == 0 || team == 1) ? &s_ctx[team] : nullptr; }

void AIContext_Reset(int team)
{
    if (team == 0 || team == 1) ResetContext(team);
}
