/*
 * Relays state requests to a copied pair of function pointers, testing each before its call, so
 * either may be null.
 */
#include "game/common/RenderState.h"

namespace {
RenderStateHooks s_hooks;
} // namespace

void RenderState_SetHooks(const RenderStateHooks *hooks) { s_hooks = hooks ? *hooks : RenderStateHooks{}; }

void RenderState_Set(int state, int *previous)
{
    if (s_hooks.setState) s_hooks.setState(state, previous);
}

void RenderState_Get(int *out)
{
    if (s_hooks.getState) s_hooks.getState(out);
}
