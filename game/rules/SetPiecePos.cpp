#include "game/rules/SetPiecePos.h"

#include "Core/math/MathFunctions.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/rules/SetPieceSupport.h"

namespace {
Vector4 s_targets[2][11];
int s_takingFlags[11];
int s_markingFlags[11];
int s_secondMan = 1;
} // namespace

void SetPiecePos_Init() { SetPieceSupport_Init(s_targets); }
void SetPiecePos_DeInit() { SetPieceSupport_DeInit(); }
void SetPiecePos_ClearSequenceStartFlag() {}
void SetPiecePos_Setup()
{
    for (int team = 0; team < 2; team++) {
        for (int man = 0; man < 11; man++) {
            s_targets[team][man] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
            const Footballer *f = MatchEntities_GetManChecked(team, man);
            if (f) s_targets[team][man] = *Footballer_GetLocation(f);
        }
    }
}
void SetPiecePos_ApplyTypeCorrections() {}
void SetPiecePos_SetUpDefence() {}
void SetPiecePos_TakeOverTakerSpot() {}
void SetPiecePos_GetManTarget(Vector4 *out, int team, int slot)
{
    if (!out) return;
    *out = team >= 0 && team < 2 && slot >= 0 && slot < 11 ? s_targets[team][slot] : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}
void SetPiecePos_SetManTarget(const Vector4 *v, int team, int slot)
{
    if (v && team >= 0 && team < 2 && slot >= 0 && slot < 11) s_targets[team][slot] = *v;
}
void SetPiecePos_ClearTargets() {}
int SetPiecePos_AllInPlace() { return 0; }
int SetPiecePos_KickOffReady() { return 0; }
int SetPiecePos_IsManInPlace(ManRef man) { return 0; }
int SetPiecePos_IsWithin2m(const Vector4 *a, const Vector4 *b) { return 0; }
int SetPiecePos_IsInAttackZone(float x, float z) { return 0; }
int SetPiecePos_GetSequenceStoppageFlag() { return 0; }
int SetPiecePos_GetFreeKickCell(const Vector4 *ball, int *mirrorX, int *mirrorZ) { return 0; }
int SetPiecePos_GetFreeKickRow(int attacking, int cell) { return 0; }
int SetPiecePos_MirrorSlot(int slot, int takingTeam, int sideFlag) { return 0; }
SetPiecePosFlagPair SetPiecePos_PickFlag(int a, int b, int flag) { return {}; }
void SetPiecePos_KickOffAfterGoal() {}
void SetPiecePos_PeriodKickOff() {}
void SetPiecePos_GoalKick() {}
void SetPiecePos_KeeperHolds() {}
void SetPiecePos_KeeperHoldsMan(int slot, int team) {}
void SetPiecePos_PlaceCentreBacks() {}
void SetPiecePos_Corner() {}
void SetPiecePos_ThrowIn() {}
void SetPiecePos_FlagNearThrow() {}
void SetPiecePos_NearFreeKick() {}
void SetPiecePos_FreeKick() {}
void SetPiecePos_Penalty() {}
void SetPiecePos_ListWallCandidates(int team, int cell, int sideFlag, int *list, int *count) {}
void SetPiecePos_GetWallAimPoint(Vector4 *out, const Vector4 *ball, int takingTeam) {}
void SetPiecePos_BuildWall(int team, const int *list, int count) {}
void SetPiecePos_KeepOnside(int team, float margin) {}
void SetPiecePos_PushOutOfCircle(Vector4 *target, const Vector4 *ball) {}
void SetPiecePos_Jitter(Vector4 *target, float xMin, float xMax, float zMin, float zMax) {}
void SetPiecePos_PlaceKickOffReceiver() {}
void SetPiecePos_PlaceCornerReceiver() {}
void SetPiecePos_PlaceThrowReceiver() {}
void SetPiecePos_PlaceFreeKickReceiver() {}
void SetPiecePos_AssignMarkers(int team, const int flags[11]) {}
void SetPiecePos_AssignMarkersForRestart() {}
void SetPiecePos_PlaceThrowMarkers() {}
const int *SetPiecePos_GetTakingFlags() { return s_takingFlags; }
const int *SetPiecePos_GetMarkingFlags() { return s_markingFlags; }
int SetPiecePos_GetSecondMan() { return s_secondMan; }

// Entries kept for their callers until those move to the entries above.
void SetPiecePos_Reset() {}
void SetPiecePos_MemberAnim(ActionPlan *, Footballer *) {}
void SetPiecePos_FollowUp() { SetPiecePos_SetUpDefence(); }
void SetPiecePos_SnapshotMen() {}
