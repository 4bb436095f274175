/*
 * Relays rule events and debug text to callbacks held in one static table; a callback left null
 * turns its call into a no-op.
 */
#include "game/rules/RefereeHooks.h"

namespace {
RefereeHooks s_hooks;
}

// Copies the table, so the caller's need not outlive the call; null clears every hook.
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

void RefereeHooks_DrawDebugText(int font, float x, float y, uint32_t colour, const char *text)
{
    if (s_hooks.drawDebugText && text) s_hooks.drawDebugText(font, x, y, colour, text);
}
