#include "game/rules/FreeKickWall.h"

#include "game/data/MatchPlayer.h"
#include "game/match/MatchEntities.h"

namespace {
constexpr float kWallJump = 0.5f;
constexpr float kMetresPerCm = 0.01f;
} // namespace

void FreeKickWall_Init() {}
void FreeKickWall_Reset() {}
void FreeKickWall_PredictKick() {}

float FreeKickWall_GetHeight(int team, const int *slots, int count)
{
    if (!slots || count <= 0 || !MatchEntities_IsValidTeam(team)) return kWallJump;
    int tallest = 0;
    for (int i = 0; i < count; i++)
        if (slots[i] >= 0 && slots[i] < 11) {
            const int h = MatchPlayer_GetHeight(MatchEntities_TeamToSide(team), slots[i]);
            if (h > tallest) tallest = h;
        }
    return kMetresPerCm * (float)tallest + kWallJump;
}
