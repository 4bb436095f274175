// The set-piece AI tuning table: the developer settings section
// "SetPieceAITweaks" read into one record at every match-module start, with
// the target grids and bend-pick tables built from it. The program holds no
// value of its own: a key missing from the section reads as 0 (the reading
// rules then apply) and the missing keys are named in one report line.
#pragma once
#include "game/rules/TargetGrid.h"

#include <cstdint>

constexpr int SETPIECEAI_WEIGHTS = 10;
// Taker levels of the penalty power spread.
constexpr int SETPIECEAI_PENALTY_LEVELS = 5;
constexpr int SETPIECEAI_THROW_ERRORS = 5;

struct SetPieceAITuning {
    // Corner kicks and the grids.
    uint8_t cornerWeightX[SETPIECEAI_WEIGHTS];
    uint8_t cornerWeightY[SETPIECEAI_WEIGHTS];
    uint8_t freeKickWeightX[SETPIECEAI_WEIGHTS];
    uint8_t freeKickWeightY[SETPIECEAI_WEIGHTS];
    float cornerBendWeight[SETPIECEAI_WEIGHTS];
    int32_t numberCornerBendWeightings;
    float cornerAreaMinX, cornerAreaMaxX, cornerAreaMinY, cornerAreaMaxY;
    float randomCornerMinBend, randomCornerMaxBend;
    float randomCornerMinPower, randomCornerMaxPower;
    float randomCornerMinAngle, randomCornerMaxAngle;
    float randomCornerMinDirection, randomCornerMaxDirection;
    float maxBendOnCorner, minBendOnCorner;
    int32_t normalShortPassFromCorner1In, loosingShortPassFromCorner1In, winningShortPassFromCorner1In;
    int32_t numberCornerGridX, numberCornerGridY;
    float applyNoDangerousBendZoneLength;
    float accurateHighPassFriendMultiplier, accurateHighPassEnemyMultiplier;
    float cornerCanRelaxPitchRatioX, cornerAbortRelaxPitchRatioX;
    float cornerZoneRatioStartX, cornerZoneRatioEndX;
    float cornerAttackMinRelaxTime, cornerAttackMaxRelaxTime, cornerAttackRelaxRadius;
    float cornerDefendMinRelaxTime, cornerDefendMaxRelaxTime, cornerDefendRelaxRadius;
    // Free kicks.
    float freeKickBendWeight[SETPIECEAI_WEIGHTS];
    float freeKickShotOverBendWeight[SETPIECEAI_WEIGHTS];
    float freeKickShotAroundBendWeight[SETPIECEAI_WEIGHTS];
    int32_t numberFreeKickBendWeightings;
    int32_t numberFreeKickGridX, numberFreeKickGridY;
    float maxBendOnFreeKickHigh, minBendOnFreeKickHigh;
    float fkMaxShotDistance;
    float minBendOnFreeKickShotOver, maxBendOnFreeKickShotOver;
    float minBendOnFreeKickShotAround, maxBendOnFreeKickShotAround;
    float freeKickShortPassBackPassAngle;
    float freeKickAreaMinX, freeKickAreaMaxX, freeKickAreaMinY, freeKickAreaMaxY;
    float randomFreeKickMinBend, randomFreeKickMaxBend;
    float randomFreeKickMinPower, randomFreeKickMaxPower;
    float randomFreeKickMinAngle, randomFreeKickMaxAngle;
    float randomFreeKickMinDirection, randomFreeKickMaxDirection;
    float kickCrossingHeight, kickUpfieldHeight;
    float freeKickNoShotAngleCutOff; // degrees
    float freeKickNoShotPossibleDistance;
    int32_t freeKickNoShotPossibleSkillCutOff;
    int32_t freeKickShotOneInChance, freeKickFarLowPassOneInChance;
    float freeKickHighOverWallMinDistance;
    float freeKickCoveredByWallWeighting;
    float freeKickTopWeighting, freeKickMiddleWeighting, freeKickBottomWeighting;
    float freeKickShotAimPointLineTop, freeKickShotAimPointLineMiddle, freeKickShotAimPointLineBottom;
    float freeKickShotAimPointLineNegative, freeKickShotAimPointLinePositive;
    float highPassFriendMultiplier, highPassEnemyMultiplier;
    // Throw-ins, end of match, penalties.
    uint8_t longThrow1In;
    float throwInShortAngleAttackLimit; // radians
    float throwInShortAngleDefendLimit;
    float throwInShortAngleStolenYardsDefendLimit;
    float throwInAimHeight;
    float throwInStealMax, throwInStealNone;
    uint16_t timeToIndicateNearingEndOfMatch;
    uint8_t penaltyLowChanceOneIn;
    uint8_t penaltyPowerMin[SETPIECEAI_PENALTY_LEVELS]; // per cent
    uint8_t penaltyPowerMax[SETPIECEAI_PENALTY_LEVELS];
    // The keeper.
    float flankWidth, spaceForLongThrow;
    uint8_t gkLongThrow1In, gkRollRatherThanDropKick;
    float gkTargetPointOffset, gkTargetPointRadius;
    uint8_t gkDropKickCentre1In;
    uint8_t gkLongThrowError[SETPIECEAI_THROW_ERRORS];
    uint8_t gkKickShort1In;
    float gkHighPowerBiasFactor;
    float gkGoalKickLongMinPower, gkGoalKickLongMaxPower;
    float gkHighKickSideAngle;
    // Incidental moves, runs and marking.
    uint8_t incidentalMinThreshold, incidentalMaxThreshold;
    uint8_t belowMinThresholdStart1In, aboveMinThresholdStart1In;
    uint8_t incidentalAimedAtBias, incidentalNotAimedAtBias;
    uint8_t maxNumberIncidentals;
    float incidentalMoveDistance;
    int32_t incidentalMaxPlayTime, incidentalMinPlayTime;
    uint8_t maxSetpieceRuns;
    uint8_t newRunStartChance1In;
    float setpieceRunOffsideSpace;
    float setpieceMarkingDistance;
    float setpieceRunDistanceScaleFactor;
    float setpieceRunTowardBallScaleFactor;
    float setpieceFreeKickRunDistanceScaleFactorFar;
    float setpieceFreeKickRunDistanceScaleFactorClose;
    float setpieceFreeKickRunTowardBallScaleFactor;
    float setpieceFreeKickBallRadius;
    int32_t setpieceFrameMinDelayBeforeMark, setpieceFrameMaxDelayBeforeMark;
};

// A weighted bend pick: band k of count covers (max - min) / count x k up to
// x (k + 1).
struct BendPickTable {
    float weights[SETPIECEAI_WEIGHTS];
    float total;
    float min, max;
    int32_t count;
};

struct SetPieceAITuningDerived {
    TargetGrid cornerGrid;
    TargetGrid freeKickGrid;
    BendPickTable cornerBend;
    BendPickTable freeKickHighBend;
    BendPickTable shotOverBend;
    BendPickTable shotAroundBend;
};

// Reads the section, then derives.
void SetPieceAITuning_Init();
void SetPieceAITuning_Shutdown();
// The section read through the developer settings into the table with the
// reading rules. Returns how many keys were missing (each read as 0).
int SetPieceAITuning_Read();
// The grids and bend tables from the table.
void SetPieceAITuning_Derive();
// A bend table from up to ten weights (count above 10, negative counts
// too, gives 10), total of the first count weights.
void SetPieceAITuning_BuildBendPick(BendPickTable *out, const float *weights, int32_t count, float min, float max);
// Never null.
const SetPieceAITuning *SetPieceAITuning_Get();
const SetPieceAITuningDerived *SetPieceAITuning_GetDerived();
// The section's name.
extern const char *const SETPIECEAI_SECTION;
