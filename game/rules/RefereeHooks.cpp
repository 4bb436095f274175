#include "game/rules/RefereeHooks.h"

namespace {
RefereeHooks s_hooks;
}

void RefereeHooks_Set(const RefereeHooks *hooks) { s_hooks = hooks ? *hooks : RefereeHooks{}; }

void RefereeHooks_SetIncident(int kind, int team, int slot)
{
    if (s_hooks.setIncident) s_hooks.setIncident(kind, team, slot);
}

void RefereeHooks_SetCloseMiss(int flag)
{
    if (s_hooks.setCloseMiss) s_hooks.setCloseMiss(flag);
}

void RefereeHooks_SetKeeperTouch(int flag)
{
    if (s_hooks.setKeeperTouch) s_hooks.setKeeperTouch(flag);
}
