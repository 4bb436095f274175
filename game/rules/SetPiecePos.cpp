#include "game/rules/SetPiecePos.h"

#include "Core/math/MathFunctions.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

namespace {
Vector4 s_targets[2][11];
} // namespace

void SetPiecePos_Init() {}
void SetPiecePos_Reset() {}
void SetPiecePos_ClearSequenceStartFlag() {}

void SetPiecePos_MemberAnim(ActionPlan *, Footballer *) {}

void SetPiecePos_Setup()
{
    for (int team = 0; team < 2; team++) {
        for (int man = 0; man < 11; man++) {
            s_targets[team][man] = Vector4{};
            const Footballer *f = MatchEntities_GetManChecked(team, man);
            if (f) s_targets[team][man] = *Footballer_GetLocation(f);
        }
    }
}

void SetPiecePos_GetManTarget(Vector4 *out, int team, int man)
{
    if (!out) return;
    *out = team >= 0 && team < 2 && man >= 0 && man < 11 ? s_targets[team][man] : Vector4{};
}

void SetPiecePos_FollowUp() {}
void SetPiecePos_SnapshotMen() {}
