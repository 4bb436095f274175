// The ball leaving the pitch: whether it left since the previous frame,
// where it crossed, over which line, and the restart that follows (goal
// kick, corner, goal, throw-in), or a keeper holding it.
#pragma once

#include "Core/math/MathFunctions.h"

// Restart types of the record.
enum BallOutType {
    BALLOUT_NONE = 0,
    BALLOUT_GOAL_KICK = 1,
    BALLOUT_CORNER = 2,
    BALLOUT_GOAL = 3,
    BALLOUT_THROW_IN = 4,
    BALLOUT_KEEPER_HOLDS = 5,
};

struct BallOutRecord {
    int flag;  // the ball left the pitch this frame (or a keeper holds it)
    int type;  // BallOutType
    int team;  // team awarded the restart; the scorer for a goal
    int zSign; // side of the pitch of the crossing point
    int xSign; // end of the pitch of the crossing point
    Vector4 crossing;
};

// Referee reset: nothing to do. Frame start: flag 0.
void BallOut_Reset();
void BallOut_ClearFlag();
// The live detection for ball 0 into the module's record; the ball's
// position is then saved for the next frame.
void BallOut_Update();
// The same detection into any record for any ball.
void BallOut_UpdateRecord(BallOutRecord *record, int ballIndex);
// The crossing test and restart choice without the on-pitch early return
// and the goal-mouth step: crossing point into the module's record, the rest
// into the out-parameters.
void BallOut_Classify(int *outTeam, int *outZSign, int *outXSign, int *outType);

int BallOut_IsOut();
int BallOut_GetType();
int BallOut_GetTeam();
int BallOut_GetZSign();
int BallOut_GetXSign();
const Vector4 *BallOut_GetCrossing();

void BallOut_SetFlag(int flag);
void BallOut_SetType(int type);
void BallOut_SetTeam(int team);
void BallOut_SetZSign(int sign);
void BallOut_SetXSign(int sign);
void BallOut_SetCrossing(const Vector4 *crossing);
