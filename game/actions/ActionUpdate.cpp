#include "game/actions/ActionUpdate.h"

#include "game/actions/ManFlags.h"
#include "game/match/Angle.h"

// The flags come back to their initial content with every match-module init.
void ActionUpdate_Init() { ManFlags_Load(); }
void ActionUpdate_Reset() {}
void ActionUpdate_UpdateTeamActions() {}
void ActionUpdate_UpdateAll() {}
void ActionUpdate_UpdateTeams() {}

void ActionUpdate_Recover(ActionPlan *, Footballer *, int) {}

namespace {
ActionRotation s_rotation;
} // namespace

void ActionUpdate_ReadRotation(ActionRotation *out)
{
    ActionRotation r = s_rotation;
    r.done = r.count >= 3 ? 1 : 0;
    r.startSector = r.lastSector;
    for (int i = 0; i < r.count; i++) r.startSector = Angle_SectorAdd(r.startSector, r.clockwise ? 2 : -2);
    if (out) *out = r;
}
