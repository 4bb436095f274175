// The set-piece AI tuning table (section "SetPieceAITweaks"). A stand-in
// until the set pieces are built: the values the team AI reads, at their
// neutral defaults.
#pragma once

struct SetPieceAITuning {
    float setpieceMarkingDistance;
    float setpieceRunDistanceScaleFactor;
    float setpieceRunTowardBallScaleFactor;
    float setpieceFreeKickRunDistanceScaleFactorFar;
    float setpieceFreeKickRunDistanceScaleFactorClose;
    float setpieceFreeKickRunTowardBallScaleFactor;
    float setpieceFreeKickBallRadius;
};

// Loads the defaults: marking distance 1, every scale 1, ball radius 9.15.
void SetPieceAITuning_Init();
// The table; never null.
const SetPieceAITuning *SetPieceAITuning_Get();
