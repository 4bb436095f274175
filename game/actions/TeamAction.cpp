#include "game/actions/TeamAction.h"

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionHooks.h"

#include <cmath>

void TeamAction_Init() {}
void TeamAction_InitHook() {}
void TeamAction_Update() {}

void TeamAction_RotateByAngle(Vector4 *dst, const Vector4 *src, float angle)
{
    if (!dst || !src) return;
    const float c = cosf(angle), s = sinf(angle);
    const Vector4 v = *src;
    dst->x = v.x * c + v.z * s;
    dst->y = v.y;
    dst->z = -v.x * s + v.z * c;
    dst->w = v.w;
}

void TeamAction_FindBallChaser(int team, Footballer **outMan, Vector4 *outPoint, int *outFound)
{
    if (outFound) *outFound = 0;
    const ActionHooks *h = ActionHooks_Get();
    if (!h->playerAIGetLeadChaser || !h->playerAIIsReachable || !h->playerAIReadReach) return;
    Footballer *man = h->playerAIGetLeadChaser(team);
    if (!man || !h->playerAIIsReachable(man)) return;
    Vector4 point;
    float time = 0.0f;
    if (!h->playerAIReadReach(man, &point, &time)) return;
    if (outMan) *outMan = man;
    if (outPoint) *outPoint = point;
    if (outFound) *outFound = 1;
}

namespace {
TeamActionManRecord s_manRecords[2][11];
} // namespace

const TeamActionManRecord *TeamAction_GetManRecord(int team, int slot)
{
    if (team < 0 || team > 1 || slot < 0 || slot > 10) return nullptr;
    return &s_manRecords[team][slot];
}
