#include "game/actions/BallContact.h"

#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/MatchEntities.h"

void BallContact_Update(KickRecord *record, BallState *ball)
{
    if (!record || !ball) return;
    Ball_StoreReferencePosition(ball);
    Ball_Update(ball);
    record->frameFlagA = 0;
    record->frameFlagB = 0;
    if (record->contactState == 0) ++record->idleFrames;
}

void BallContact_OnRebound(KickRecord *record, BallState *)
{
    if (!record) return;
    record->lastKickKind = 29;
}

int BallContact_IsIdle(const KickRecord *record) { return record && record->contactState == 0; }
int BallContact_GetKickFlag(const KickRecord *record) { return record ? record->kickFlag : 0; }

int BallContact_GetLastKickType()
{
    const KickRecord *record = MatchEntities_GetKickRecord(0);
    return record ? record->lastKickKind : 0;
}

void BallContact_Arm(KickRecord *record)
{
    if (!record) return;
    record->contactState = 1;
    record->contactFlag = 0;
    record->contactFlag2 = 0;
    record->idleFrames = 0;
}

void BallContact_ClearActive(KickRecord *record)
{
    if (record) record->contactState = 0;
}
