// The shipped set-piece AI tuning: every key is present with a sound value
// (one-in chances at least 1, each maximum at least its minimum, radii
// positive, grid and bend counts at most 10).
#include "Core/file/INIFile.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char *const kSection = "SetPieceAITweaks";

class SetPieceTuningData : public ::testing::Test {
protected:
    // Value-initialised because gtest runs TearDown even when an ASSERT ends SetUp early.
    // INIFile_Free then gets a zeroed document instead of leftover memory.
    IniDocument doc{};
    void SetUp() override
    {
        // The engine comes up before the INI module and goes down after it, so INIFile_Init and
        // INIFile_DeInit both run while the engine is started.
        TestEngine_Start(8u << 20);
        INIFileParams p;
        INIFile_GetDefaults(&p);
        INIFile_Init(&p);
        std::string text = TestReadFile(TestPaths_SourceFile("data/ini/tw.ini"));
        // A fatal failure in SetUp keeps the test body from running. An unread or unparsed file is
        // thus reported once here, not as a failure for each key.
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(INIFile_Load(&doc, text.data(), (uint32_t)text.size(), 1u << 20), 1);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the document first, then the INI module, then the engine.
        INIFile_Free(&doc);
        INIFile_DeInit();
        TestEngine_Stop();
    }
    bool Has(const std::string &key)
    {
        const char *v = nullptr;
        return INIFile_GetString(&doc, &v, kSection, key.c_str()) == 1;
    }
    // Reads a key as a float. The check is an EXPECT, so a failed read is recorded and the test
    // goes on with the start value -1e9. That value also fails the lower bounds in this file; an
    // upper bound would accept it, but the failure is already on record by then.
    float F(const std::string &key)
    {
        float v = -1e9f;
        EXPECT_EQ(INIFile_GetFloat(&doc, &v, kSection, key.c_str()), 1) << key;
        return v;
    }
    // Integer counterpart of F. A failed read leaves -1000000, which is below the lower bound of 1
    // that both callers check.
    int I(const std::string &key)
    {
        int32_t v = -1000000;
        EXPECT_EQ(INIFile_GetInt(&doc, &v, kSection, key.c_str()), 1) << key << " is not an integer";
        return v;
    }
};

// Collects the whole list of names first and checks it in one loop at the end. A new tuning key
// has to be added here by hand to be covered.
TEST_F(SetPieceTuningData, EveryKeyIsPresent)
{
    std::vector<std::string> keys;
    // Numbered keys count from 0: each of the eight prefixes gives ten names, such as
    // CornerKickWeightingX0 to CornerKickWeightingX9, 80 in all.
    for (const char *k : {"CornerKickWeightingX", "CornerKickWeightingY", "FreeKickWeightingX", "FreeKickWeightingY",
                          "CornerKickBendWeighting", "FreeKickBendWeighting", "FreeKickShotOverBendWeighting",
                          "FreeKickShotAroundBendWeighting"})
        for (int i = 0; i < 10; i++) keys.push_back(k + std::to_string(i));
    // The difficulty keys count from 1, not 0. Five levels with three names each add 15 keys, for
    // example PenaltyPowerDifficulty3Min, PenaltyPowerDifficulty3Max and GKLongThrowError3.
    for (int l = 1; l <= 5; l++) {
        keys.push_back("PenaltyPowerDifficulty" + std::to_string(l) + "Min");
        keys.push_back("PenaltyPowerDifficulty" + std::to_string(l) + "Max");
        keys.push_back("GKLongThrowError" + std::to_string(l));
    }
    // Keys without a number. The spelling is part of the key, so a name like
    // LoosingShortPassFromCorner1In must change here and in the data together.
    for (const char *k : {
             "NumberCornerBendWeightings", "CornerKickAreaMinX", "CornerKickAreaMaxX", "CornerKickAreaMinY",
             "CornerKickAreaMaxY", "RandomCornerMinBend", "RandomCornerMaxBend", "RandomCornerMinPower",
             "RandomCornerMaxPower", "RandomCornerMinAngle", "RandomCornerMaxAngle", "RandomCornerMinDirection",
             "RandomCornerMaxDirection", "MaxBendOnCorner", "MinBendOnCorner", "NormalShortPassFromCorner1In",
             "LoosingShortPassFromCorner1In", "WinningShortPassFromCorner1In", "NumberCornerKickGridWeightingsX",
             "NumberCornerKickGridWeightingsY", "ApplyNoDangerousBendZoneLength", "AccurateHighPassFriendMultiplier",
             "AccurateHighPassEnemyMultiplier", "CornerCanRelaxPitchRatioX", "CornerAbortRelaxPitchRatioX",
             "CornerZoneRatioStartX", "CornerZoneRatioEndX", "CornerAttackMinRelaxTime", "CornerAttackMaxRelaxTime",
             "CornerAttackRelaxRadius", "CornerDefendMinRelaxTime", "CornerDefendMaxRelaxTime",
             "CornerDefendRelaxRadius", "NumberFreeKickBendWeightings", "NumberFreeKickGridWeightingsX",
             "NumberFreeKickGridWeightingsY", "MaxBendOnFreeKickHigh", "MinBendOnFreeKickHigh", "FKMaxShotDistance",
             "MinBendOnFreeKickShotOver", "MaxBendOnFreeKickShotOver", "MinBendOnFreeKickShotAround",
             "MaxBendOnFreeKickShotAround", "FreeKickShortPassBackPassAngle", "FreeKickAreaMinX", "FreeKickAreaMaxX",
             "FreeKickAreaMinY", "FreeKickAreaMaxY", "RandomFreeKickMinBend", "RandomFreeKickMaxBend",
             "RandomFreeKickMinPower", "RandomFreeKickMaxPower", "RandomFreeKickMinAngle", "RandomFreeKickMaxAngle",
             "RandomFreeKickMinDirection", "RandomFreeKickMaxDirection", "KickCrossingHeight", "KickUpfieldHeight",
             "FreeKickNoShotAngleCutOff", "FreeKickNoShotPossibleDistance", "FreeKickNoShotPossibleSkillCutOff",
             "FreeKickShotOneInChance", "FreeKickFarLowPassOneInChance", "FreeKickHighOverWallMinDistance",
             "FreeKickCoveredByWallWeighting", "FreeKickTopWeighting", "FreeKickMiddleWeighting",
             "FreeKickBottomWeighting", "FreeKickShotAimPointLineTop", "FreeKickShotAimPointLineMiddle",
             "FreeKickShotAimPointLineBottom", "FreeKickShotAimPointLineNegative", "FreeKickShotAimPointLinePositive",
             "HighPassFriendMultiplier", "HighPassEnemyMultiplier", "LongThrow1In", "ThrowInShortAngleAttackLimit",
             "ThrowInShortAngleDefendLimit", "ThrowInShortAngleStolenYardsDefendLimit", "ThrowInAimHeight",
             "ThrowInStealMax", "ThrowInStealNone", "TimeToIndicateNearingEndOfMatch", "PenaltyLowChanceOneIn",
             "FlankWidth", "SpaceForLongThrow", "GKLongThrow1In", "GKRollRatherThanDropKick", "GKTargetPointOffset",
             "GKTargetPointRadius", "GKDropKickCentre1In", "GKKickShort1In", "GKHighPowerBiasFactor",
             "GKGoalKickLongMinPower", "GKGoalKickLongMaxPower", "GKHighKickSideAngle", "IncidentalMinThreshold",
             "IncidentalMaxThreshold", "BelowMinThresholdStart1In", "AboveMinThresholdStart1In",
             "IncidentalAimedAtBias", "IncidentalNotAimedAtBias", "MaxNumberIncidentals", "IncidentalMoveDistance",
             "IncidentalMaxPlayTime", "IncidentalMinPlayTime", "MaxSetpieceRuns", "NewRunStartChance1In",
             "SetpieceRunOffsideSpace", "SetpieceMarkingDistance", "SetpieceRunDistanceScaleFactor",
             "SetpieceRunTowardBallScaleFactor", "SetpieceFreeKickRunDistanceScaleFactorFar",
             "SetpieceFreeKickRunDistanceScaleFactorClose", "SetpieceFreeKickRunTowardBallScaleFactor",
             "SetpieceFreeKickBallRadius", "SetpieceFrameMinDelayBeforeMark", "SetpieceFrameMaxDelayBeforeMark"})
        keys.push_back(k);
    // EXPECT instead of ASSERT, so one run names all the missing keys and does not stop at the
    // first.
    for (const std::string &k : keys) EXPECT_TRUE(Has(k)) << k;
}

// Checks the relations between values, which mere presence cannot show: divisors, ordered pairs,
// positive radii, table counts and limits.
TEST_F(SetPieceTuningData, ValuesKeepClearOfTheTraps)
{
    // One-in chances, several of them used as divisors without a guard.
    for (const char *k : {"NormalShortPassFromCorner1In", "LoosingShortPassFromCorner1In",
                          "WinningShortPassFromCorner1In", "LongThrow1In", "FreeKickShotOneInChance",
                          "FreeKickFarLowPassOneInChance", "PenaltyLowChanceOneIn", "GKLongThrow1In",
                          "GKRollRatherThanDropKick", "GKDropKickCentre1In", "GKKickShort1In",
                          "BelowMinThresholdStart1In", "AboveMinThresholdStart1In", "NewRunStartChance1In"}) {
        // Read through I, so a chance that cannot be read as an integer fails here before its
        // range is looked at.
        int v = I(k);
        EXPECT_GE(v, 1) << k;
        // 255 is the largest value an unsigned byte holds. 256 cut down to a byte would be 0, and
        // so a zero divisor again, although it passes the lower bound.
        EXPECT_LE(v, 255) << k << " is stored in a byte in places";
    }
    // The smaller key goes first in each pair. The order matters because the loop below has no
    // other way to tell the two ends apart; ThrowInStealNone takes the place of the minimum for
    // ThrowInStealMax.
    struct Range {
        const char *min, *max;
    } ranges[] = {
        {"CornerKickAreaMinX", "CornerKickAreaMaxX"}, {"CornerKickAreaMinY", "CornerKickAreaMaxY"},
        {"RandomCornerMinBend", "RandomCornerMaxBend"}, {"RandomCornerMinPower", "RandomCornerMaxPower"},
        {"RandomCornerMinAngle", "RandomCornerMaxAngle"}, {"RandomCornerMinDirection", "RandomCornerMaxDirection"},
        {"MinBendOnCorner", "MaxBendOnCorner"}, {"CornerAttackMinRelaxTime", "CornerAttackMaxRelaxTime"},
        {"CornerDefendMinRelaxTime", "CornerDefendMaxRelaxTime"}, {"MinBendOnFreeKickHigh", "MaxBendOnFreeKickHigh"},
        {"MinBendOnFreeKickShotOver", "MaxBendOnFreeKickShotOver"},
        {"MinBendOnFreeKickShotAround", "MaxBendOnFreeKickShotAround"}, {"FreeKickAreaMinX", "FreeKickAreaMaxX"},
        {"FreeKickAreaMinY", "FreeKickAreaMaxY"}, {"RandomFreeKickMinBend", "RandomFreeKickMaxBend"},
        {"RandomFreeKickMinPower", "RandomFreeKickMaxPower"}, {"RandomFreeKickMinAngle", "RandomFreeKickMaxAngle"},
        {"RandomFreeKickMinDirection", "RandomFreeKickMaxDirection"},
        {"GKGoalKickLongMinPower", "GKGoalKickLongMaxPower"}, {"IncidentalMinPlayTime", "IncidentalMaxPlayTime"},
        {"IncidentalMinThreshold", "IncidentalMaxThreshold"}, {"ThrowInStealNone", "ThrowInStealMax"},
        {"SetpieceFrameMinDelayBeforeMark", "SetpieceFrameMaxDelayBeforeMark"},
        {"PenaltyPowerDifficulty1Min", "PenaltyPowerDifficulty1Max"},
        {"PenaltyPowerDifficulty2Min", "PenaltyPowerDifficulty2Max"},
        {"PenaltyPowerDifficulty3Min", "PenaltyPowerDifficulty3Max"},
        {"PenaltyPowerDifficulty4Min", "PenaltyPowerDifficulty4Max"},
        {"PenaltyPowerDifficulty5Min", "PenaltyPowerDifficulty5Max"}};
    // Both ends are read as floats, whatever their type elsewhere, and equal ends pass. If the
    // minimum is missing, the comparison against -1e9 holds, but F has already recorded the
    // failure.
    for (const Range &r : ranges) EXPECT_GE(F(r.max), F(r.min)) << r.max << " below " << r.min;
    // The comparison is strict, so a radius of exactly 0 fails.
    for (const char *k : {"CornerAttackRelaxRadius", "CornerDefendRelaxRadius", "GKTargetPointRadius",
                          "SetpieceFreeKickBallRadius"})
        EXPECT_GT(F(k), 0.0f) << k;
    // The upper bound of 10 matches the ten numbered weightings, 0 to 9, that the other test
    // requires for each prefix. A count of 11 would reach for an entry numbered 10, which that
    // test does not look for.
    for (const char *k : {"NumberCornerBendWeightings", "NumberFreeKickBendWeightings",
                          "NumberCornerKickGridWeightingsX", "NumberCornerKickGridWeightingsY",
                          "NumberFreeKickGridWeightingsX", "NumberFreeKickGridWeightingsY"}) {
        int v = I(k);
        EXPECT_GE(v, 1) << k;
        EXPECT_LE(v, 10) << k;
    }
    // Values the reader would clamp are already inside their ranges.
    for (const char *k : {"RandomCornerMinPower", "RandomCornerMaxPower", "RandomCornerMinAngle",
                          "RandomCornerMaxAngle", "RandomFreeKickMinPower", "RandomFreeKickMaxPower",
                          "GKGoalKickLongMinPower", "GKGoalKickLongMaxPower"}) {
        // Both bounds are inclusive, so 0 and 1 themselves pass. The key is read once per bound,
        // and a missing one is therefore reported twice.
        EXPECT_GE(F(k), 0.0f) << k;
        EXPECT_LE(F(k), 1.0f) << k;
    }
    // The heights have an inclusive upper limit, so exactly 3 passes.
    EXPECT_LE(F("KickCrossingHeight"), 3.0f);
    EXPECT_LE(F("KickUpfieldHeight"), 3.0f);
    // The stolen-yards limit is kept only when it is below the attack limit.
    EXPECT_LE(F("ThrowInShortAngleStolenYardsDefendLimit"), F("ThrowInShortAngleAttackLimit"));
}

} // namespace
