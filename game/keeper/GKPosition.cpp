#include "game/keeper/GKPosition.h"

#include "game/ai/TeamShape.h"

void GKPosition_Init() {}
void GKPosition_Reset() {}
void GKPosition_RestartReset() {}
void GKPosition_Update() {}
int GKPosition_IsKeeperEngaged(int) { return 0; }

void GKPosition_GetTarget(Vector4 *out, int team)
{
    if (!out) return;
    *out = Vector4{0, 0, 0, 1};
    if (team < 0 || team > 1) return;
    TeamShape_GetManSpot(out, team, 0);
    out->w = 1.0f;
}
