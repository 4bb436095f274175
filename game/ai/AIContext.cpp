/*
 * Keeps one brain memory per team and restores it to its empty state, which for several records is
 * not zero, so each has its own reset.
 */
#include "game/ai/AIContext.h"

#include "game/ai/PossStage.h"
#include "game/ai/PossessorBrain.h"

#include <cstring>

namespace {
AIContext s_ctx[2];

void ResetContext(AIContext *c)
{
    // Must come before the stage resets, or it would wipe the non-zero values they leave. It also
    // clears the decision words from passMade to actionPending, which nothing below touches.
    std::memset(c, 0, sizeof *c);
    PassPlan_Reset(&c->passPlan);
    PassDirection_Reset(&c->passDirection);
    ReceiverScores_Reset(&c->receiverScores);
    PassOptions_Reset(&c->passOptions);
    ReceiverChoice_Reset(&c->receiverChoice);
    DribbleSectors_Reset(&c->dribbleSectors);
    DribbleOption_Reset(&c->dribbleOption);
    CrossTargets_Reset(&c->crossTargets);
    c->moveTarget = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    c->committedTarget = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    c->committedSet = 0;
    VirtualPad_Reset(&c->pad);
    c->decisionCode = POSSCODE_NONE;
    c->moveMode = 0;
}
} // namespace

AIContext *AIContext_Get(int team) { return (team == 0 || team == 1) ? &s_ctx[team] : nullptr; }

void AIContext_Reset(int team)
{
    if (team == 0 || team == 1) ResetContext(&s_ctx[team]);
}

void BrainOption_Clear(BrainOption *o)
{
    o->ball = nullptr;
    o->man = nullptr;
    o->valid = 0;
    VirtualPad_Reset(&o->pad);
    // Set after the pad reset so that this stick value is the one that stands.
    o->pad.stick = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    o->padWord = 0;
    o->extra = 0;
    o->words[0] = o->words[1] = o->words[2] = 0;
}
