/*
 * Loads the set-piece AI tuning from one settings section into a shared record and builds the
 * target grids and bend tables from it. A read clears the record, fetches the numbered weights by
 * keys built in a loop, runs the descriptor table for the plain fields, then limits some pairs and
 * converts the throw-in angles. Missing keys are gathered on the way and go out as one report. The
 * derived tables are worked from the record, so deriving has to follow reading.
 */
#include "game/rules/SetPieceAITuning.h"

#include "game/common/DataReport.h"
#include "game/common/Ini.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

// A const at namespace scope is private to its file unless declared extern first, so the
// declaration in the included header is what makes this name visible elsewhere.
const char *const SETPIECEAI_SECTION = "SetPieceAITweaks";

namespace {

// Pi / 180: a limit of 90 in the settings is held as about 1.5708.
constexpr float kDegToRad = 0.017453292f;

// Tells Store how to read a value and how many bytes to write. It must match the field's own type,
// because the write goes to a raw offset with no type check.
enum KeyType {
    KEY_FLOAT,
    KEY_INT32,
    KEY_UINT8,  // low byte
    KEY_UINT16, // low 16 bits
};

// Store applies the rule after the value is cut to its width, and only to integer keys.
enum KeyRule {
    RULE_NONE,
    RULE_ONE_IN, // 0 becomes 1: the value is a divisor
    RULE_COUNT,  // above 9 (unsigned) becomes 10
};

// The offset is 16 bits wide, so a described field has to start below byte 65536 of the record.
struct KeyDesc {
    const char *key;
    uint8_t type, rule;
    uint16_t offset;
};

#define F(k, f) {k, KEY_FLOAT, RULE_NONE, (uint16_t)offsetof(SetPieceAITuning, f)}
#define I(k, f, r) {k, KEY_INT32, r, (uint16_t)offsetof(SetPieceAITuning, f)}
#define B(k, f, r) {k, KEY_UINT8, r, (uint16_t)offsetof(SetPieceAITuning, f)}

// The two bend counts carry no rule because SetPieceAITuning_BuildBendPick limits the count
// itself; the grid counts go straight into the grids and are limited here. A field without a row,
// such as a numbered weight or a throw-in angle, has to be filled by SetPieceAITuning_Read or it
// stays 0.
const KeyDesc kKeys[] = {
    I("NumberCornerBendWeightings", numberCornerBendWeightings, RULE_NONE),
    F("CornerKickAreaMinX", cornerAreaMinX),
    F("CornerKickAreaMaxX", cornerAreaMaxX),
    F("CornerKickAreaMinY", cornerAreaMinY),
    F("CornerKickAreaMaxY", cornerAreaMaxY),
    F("RandomCornerMinBend", randomCornerMinBend),
    F("RandomCornerMaxBend", randomCornerMaxBend),
    F("RandomCornerMinPower", randomCornerMinPower),
    F("RandomCornerMaxPower", randomCornerMaxPower),
    F("RandomCornerMinAngle", randomCornerMinAngle),
    F("RandomCornerMaxAngle", randomCornerMaxAngle),
    F("RandomCornerMinDirection", randomCornerMinDirection),
    F("RandomCornerMaxDirection", randomCornerMaxDirection),
    F("MaxBendOnCorner", maxBendOnCorner),
    F("MinBendOnCorner", minBendOnCorner),
    I("NormalShortPassFromCorner1In", normalShortPassFromCorner1In, RULE_ONE_IN),
    I("LoosingShortPassFromCorner1In", loosingShortPassFromCorner1In, RULE_ONE_IN),
    I("WinningShortPassFromCorner1In", winningShortPassFromCorner1In, RULE_ONE_IN),
    I("NumberCornerKickGridWeightingsX", numberCornerGridX, RULE_COUNT),
    I("NumberCornerKickGridWeightingsY", numberCornerGridY, RULE_COUNT),
    F("ApplyNoDangerousBendZoneLength", applyNoDangerousBendZoneLength),
    F("AccurateHighPassFriendMultiplier", accurateHighPassFriendMultiplier),
    F("AccurateHighPassEnemyMultiplier", accurateHighPassEnemyMultiplier),
    F("CornerCanRelaxPitchRatioX", cornerCanRelaxPitchRatioX),
    F("CornerAbortRelaxPitchRatioX", cornerAbortRelaxPitchRatioX),
    F("CornerZoneRatioStartX", cornerZoneRatioStartX),
    F("CornerZoneRatioEndX", cornerZoneRatioEndX),
    F("CornerAttackMinRelaxTime", cornerAttackMinRelaxTime),
    F("CornerAttackMaxRelaxTime", cornerAttackMaxRelaxTime),
    F("CornerAttackRelaxRadius", cornerAttackRelaxRadius),
    F("CornerDefendMinRelaxTime", cornerDefendMinRelaxTime),
    F("CornerDefendMaxRelaxTime", cornerDefendMaxRelaxTime),
    F("CornerDefendRelaxRadius", cornerDefendRelaxRadius),
    I("NumberFreeKickBendWeightings", numberFreeKickBendWeightings, RULE_NONE),
    I("NumberFreeKickGridWeightingsX", numberFreeKickGridX, RULE_COUNT),
    I("NumberFreeKickGridWeightingsY", numberFreeKickGridY, RULE_COUNT),
    F("MaxBendOnFreeKickHigh", maxBendOnFreeKickHigh),
    F("MinBendOnFreeKickHigh", minBendOnFreeKickHigh),
    F("FKMaxShotDistance", fkMaxShotDistance),
    F("MinBendOnFreeKickShotOver", minBendOnFreeKickShotOver),
    F("MaxBendOnFreeKickShotOver", maxBendOnFreeKickShotOver),
    F("MinBendOnFreeKickShotAround", minBendOnFreeKickShotAround),
    F("MaxBendOnFreeKickShotAround", maxBendOnFreeKickShotAround),
    F("FreeKickShortPassBackPassAngle", freeKickShortPassBackPassAngle),
    F("FreeKickAreaMinX", freeKickAreaMinX),
    F("FreeKickAreaMaxX", freeKickAreaMaxX),
    F("FreeKickAreaMinY", freeKickAreaMinY),
    F("FreeKickAreaMaxY", freeKickAreaMaxY),
    F("RandomFreeKickMinBend", randomFreeKickMinBend),
    F("RandomFreeKickMaxBend", randomFreeKickMaxBend),
    F("RandomFreeKickMinPower", randomFreeKickMinPower),
    F("RandomFreeKickMaxPower", randomFreeKickMaxPower),
    F("RandomFreeKickMinAngle", randomFreeKickMinAngle),
    F("RandomFreeKickMaxAngle", randomFreeKickMaxAngle),
    F("RandomFreeKickMinDirection", randomFreeKickMinDirection),
    F("RandomFreeKickMaxDirection", randomFreeKickMaxDirection),
    F("KickCrossingHeight", kickCrossingHeight),
    F("KickUpfieldHeight", kickUpfieldHeight),
    F("FreeKickNoShotAngleCutOff", freeKickNoShotAngleCutOff),
    F("FreeKickNoShotPossibleDistance", freeKickNoShotPossibleDistance),
    I("FreeKickNoShotPossibleSkillCutOff", freeKickNoShotPossibleSkillCutOff, RULE_NONE),
    I("FreeKickShotOneInChance", freeKickShotOneInChance, RULE_ONE_IN),
    I("FreeKickFarLowPassOneInChance", freeKickFarLowPassOneInChance, RULE_ONE_IN),
    F("FreeKickHighOverWallMinDistance", freeKickHighOverWallMinDistance),
    F("FreeKickCoveredByWallWeighting", freeKickCoveredByWallWeighting),
    F("FreeKickTopWeighting", freeKickTopWeighting),
    F("FreeKickMiddleWeighting", freeKickMiddleWeighting),
    F("FreeKickBottomWeighting", freeKickBottomWeighting),
    F("FreeKickShotAimPointLineTop", freeKickShotAimPointLineTop),
    F("FreeKickShotAimPointLineMiddle", freeKickShotAimPointLineMiddle),
    F("FreeKickShotAimPointLineBottom", freeKickShotAimPointLineBottom),
    F("FreeKickShotAimPointLineNegative", freeKickShotAimPointLineNegative),
    F("FreeKickShotAimPointLinePositive", freeKickShotAimPointLinePositive),
    F("HighPassFriendMultiplier", highPassFriendMultiplier),
    F("HighPassEnemyMultiplier", highPassEnemyMultiplier),
    B("LongThrow1In", longThrow1In, RULE_ONE_IN),
    F("ThrowInAimHeight", throwInAimHeight),
    F("ThrowInStealMax", throwInStealMax),
    F("ThrowInStealNone", throwInStealNone),
    {"TimeToIndicateNearingEndOfMatch", KEY_UINT16, RULE_NONE,
     (uint16_t)offsetof(SetPieceAITuning, timeToIndicateNearingEndOfMatch)},
    B("PenaltyLowChanceOneIn", penaltyLowChanceOneIn, RULE_ONE_IN),
    F("FlankWidth", flankWidth),
    F("SpaceForLongThrow", spaceForLongThrow),
    B("GKLongThrow1In", gkLongThrow1In, RULE_ONE_IN),
    B("GKRollRatherThanDropKick", gkRollRatherThanDropKick, RULE_ONE_IN),
    F("GKTargetPointOffset", gkTargetPointOffset),
    F("GKTargetPointRadius", gkTargetPointRadius),
    B("GKDropKickCentre1In", gkDropKickCentre1In, RULE_ONE_IN),
    B("GKKickShort1In", gkKickShort1In, RULE_ONE_IN),
    F("GKHighPowerBiasFactor", gkHighPowerBiasFactor),
    F("GKGoalKickLongMinPower", gkGoalKickLongMinPower),
    F("GKGoalKickLongMaxPower", gkGoalKickLongMaxPower),
    F("GKHighKickSideAngle", gkHighKickSideAngle),
    B("IncidentalMinThreshold", incidentalMinThreshold, RULE_NONE),
    B("IncidentalMaxThreshold", incidentalMaxThreshold, RULE_NONE),
    B("BelowMinThresholdStart1In", belowMinThresholdStart1In, RULE_ONE_IN),
    B("AboveMinThresholdStart1In", aboveMinThresholdStart1In, RULE_ONE_IN),
    B("IncidentalAimedAtBias", incidentalAimedAtBias, RULE_NONE),
    B("IncidentalNotAimedAtBias", incidentalNotAimedAtBias, RULE_NONE),
    B("MaxNumberIncidentals", maxNumberIncidentals, RULE_NONE),
    F("IncidentalMoveDistance", incidentalMoveDistance),
    I("IncidentalMaxPlayTime", incidentalMaxPlayTime, RULE_NONE),
    I("IncidentalMinPlayTime", incidentalMinPlayTime, RULE_NONE),
    B("MaxSetpieceRuns", maxSetpieceRuns, RULE_NONE),
    B("NewRunStartChance1In", newRunStartChance1In, RULE_ONE_IN),
    F("SetpieceRunOffsideSpace", setpieceRunOffsideSpace),
    F("SetpieceMarkingDistance", setpieceMarkingDistance),
    F("SetpieceRunDistanceScaleFactor", setpieceRunDistanceScaleFactor),
    F("SetpieceRunTowardBallScaleFactor", setpieceRunTowardBallScaleFactor),
    F("SetpieceFreeKickRunDistanceScaleFactorFar", setpieceFreeKickRunDistanceScaleFactorFar),
    F("SetpieceFreeKickRunDistanceScaleFactorClose", setpieceFreeKickRunDistanceScaleFactorClose),
    F("SetpieceFreeKickRunTowardBallScaleFactor", setpieceFreeKickRunTowardBallScaleFactor),
    F("SetpieceFreeKickBallRadius", setpieceFreeKickBallRadius),
    I("SetpieceFrameMinDelayBeforeMark", setpieceFrameMinDelayBeforeMark, RULE_NONE),
    I("SetpieceFrameMaxDelayBeforeMark", setpieceFrameMaxDelayBeforeMark, RULE_NONE),
};

#undef F
#undef I
#undef B

// Zero until the first read, so even the one-in divisors are 0 before then.
SetPieceAITuning s_table;
SetPieceAITuningDerived s_derived;

// The names of the keys the last read missed, for one report line.
struct Missing {
    char text[1024];
    // Includes the keys that no longer fit in the text, so the reported number stays right when
    // the list is cut short.
    int count;
    // The first name that does not fit adds a single ", ..." if there is room for it; a later,
    // shorter key can still follow the dots.
    void Add(const char *key)
    {
        const size_t used = std::strlen(text);
        // The 6 spare bytes cover the separator and the closing null with some slack, so a name
        // goes in whole or not at all. With 1000 characters used, a 17-letter key fits (1023) and
        // an 18-letter one does not (1024).
        if (used + std::strlen(key) + 6 < sizeof text) std::snprintf(text + used, sizeof text - used, "%s%s", count ? ", " : "", key);
        else if (used + 5 < sizeof text && !std::strstr(text, "...")) std::strcat(text, ", ...");
        count++;
    }
};

int ReadInt(const char *key, Missing *missing)
{
    int32_t v = 0;
    if (!Ini_GetInt(&v, key, SETPIECEAI_SECTION)) {
        missing->Add(key);
        v = 0;
    }
    return v;
}

float ReadFloat(const char *key, Missing *missing)
{
    float v = 0.0f;
    if (!Ini_GetFloat(&v, key, SETPIECEAI_SECTION)) {
        missing->Add(key);
        v = 0.0f;
    }
    return v;
}

// Reads one described key and writes it over the field's bytes in s_table. Integers are cut to
// width, then checked by the rule, then written, so the rule sees the number that will be stored.
void Store(const KeyDesc &d, Missing *missing)
{
    uint8_t *base = reinterpret_cast<uint8_t *>(&s_table) + d.offset;
    if (d.type == KEY_FLOAT) {
        const float v = ReadFloat(d.key, missing);
        std::memcpy(base, &v, sizeof v);
        return;
    }
    int32_t v = ReadInt(d.key, missing);
    // Cutting comes before the one-in rule because it can produce a zero: 256 becomes 0 here and
    // then 1 below, where testing first would have stored a 0 divisor.
    if (d.type == KEY_UINT8) v &= 0xFF;
    else if (d.type == KEY_UINT16) v &= 0xFFFF;
    if (d.rule == RULE_ONE_IN && v == 0) v = 1;
    // The unsigned compare catches negatives as well: -1 is 4294967295 and becomes 10, while 0 to
    // 9 stay as read.
    if (d.rule == RULE_COUNT && (uint32_t)v > 9u) v = SETPIECEAI_WEIGHTS;
    if (d.type == KEY_UINT8) {
        *base = (uint8_t)v;
    } else if (d.type == KEY_UINT16) {
        const uint16_t w = (uint16_t)v;
        std::memcpy(base, &w, sizeof w);
    } else {
        std::memcpy(base, &v, sizeof v);
    }
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Limits each end on its own and does not put the two in order, so a minimum above its maximum can
// stay that way.
void ClampPair(float *a, float *b, float lo, float hi)
{
    *a = Clamp(*a, lo, hi);
    *b = Clamp(*b, lo, hi);
}

} // namespace

// Returns the number of lookups that failed. The order matters: the clear comes first, the range
// limits follow the descriptor loop that fills their fields, and the throw-in comparison follows
// the conversion of both angles.
int SetPieceAITuning_Read()
{
    s_table = SetPieceAITuning{};
    Missing missing{};
    // Reused for each numbered key, which works because Missing::Add copies the name instead of
    // keeping the pointer.
    char key[64];
    for (int i = 0; i < SETPIECEAI_WEIGHTS; i++) {
        std::snprintf(key, sizeof key, "FreeKickWeightingX%d", i);
        // Only the low byte is kept, so a weight of 300 is stored as 44 and -1 as 255.
        s_table.freeKickWeightX[i] = (uint8_t)(ReadInt(key, &missing) & 0xFF);
        std::snprintf(key, sizeof key, "FreeKickWeightingY%d", i);
        s_table.freeKickWeightY[i] = (uint8_t)(ReadInt(key, &missing) & 0xFF);
        std::snprintf(key, sizeof key, "CornerKickWeightingX%d", i);
        s_table.cornerWeightX[i] = (uint8_t)(ReadInt(key, &missing) & 0xFF);
        std::snprintf(key, sizeof key, "CornerKickWeightingY%d", i);
        s_table.cornerWeightY[i] = (uint8_t)(ReadInt(key, &missing) & 0xFF);
    }
    for (int i = 0; i < SETPIECEAI_WEIGHTS; i++) {
        std::snprintf(key, sizeof key, "CornerKickBendWeighting%d", i);
        // The bend weights are floats in the record but are read as integers, so they hold whole
        // numbers from 0 to 255.
        s_table.cornerBendWeight[i] = (float)(ReadInt(key, &missing) & 0xFF);
        std::snprintf(key, sizeof key, "FreeKickBendWeighting%d", i);
        s_table.freeKickBendWeight[i] = (float)(ReadInt(key, &missing) & 0xFF);
        std::snprintf(key, sizeof key, "FreeKickShotAroundBendWeighting%d", i);
        s_table.freeKickShotAroundBendWeight[i] = (float)(ReadInt(key, &missing) & 0xFF);
        std::snprintf(key, sizeof key, "FreeKickShotOverBendWeighting%d", i);
        s_table.freeKickShotOverBendWeight[i] = (float)(ReadInt(key, &missing) & 0xFF);
    }
    for (const KeyDesc &d : kKeys) Store(d, &missing);
    for (int l = 0; l < SETPIECEAI_PENALTY_LEVELS; l++) {
        // These keys count from 1 and the arrays from 0: PenaltyPowerDifficulty1Min goes to
        // penaltyPowerMin[0], and level 5 to index 4.
        std::snprintf(key, sizeof key, "PenaltyPowerDifficulty%dMin", l + 1);
        s_table.penaltyPowerMin[l] = (uint8_t)(ReadInt(key, &missing) & 0xFF);
        std::snprintf(key, sizeof key, "PenaltyPowerDifficulty%dMax", l + 1);
        s_table.penaltyPowerMax[l] = (uint8_t)(ReadInt(key, &missing) & 0xFF);
    }
    for (int l = 0; l < SETPIECEAI_THROW_ERRORS; l++) {
        std::snprintf(key, sizeof key, "GKLongThrowError%d", l + 1);
        s_table.gkLongThrowError[l] = (uint8_t)(ReadInt(key, &missing) & 0xFF);
    }
    // Fixed limits for fields the descriptor loop has just filled: a bend of 1.8 is held as 1, a
    // power of -0.2 as 0. The random direction pairs are not limited.
    ClampPair(&s_table.randomCornerMinBend, &s_table.randomCornerMaxBend, -1.0f, 1.0f);
    ClampPair(&s_table.randomCornerMinPower, &s_table.randomCornerMaxPower, 0.0f, 1.0f);
    ClampPair(&s_table.randomCornerMinAngle, &s_table.randomCornerMaxAngle, 0.0f, 1.0f);
    ClampPair(&s_table.kickCrossingHeight, &s_table.kickUpfieldHeight, 0.0f, 3.0f);
    ClampPair(&s_table.randomFreeKickMinBend, &s_table.randomFreeKickMaxBend, -1.0f, 1.0f);
    ClampPair(&s_table.randomFreeKickMinPower, &s_table.randomFreeKickMaxPower, 0.0f, 1.0f);
    ClampPair(&s_table.randomFreeKickMinAngle, &s_table.randomFreeKickMaxAngle, 0.0f, 1.0f);
    ClampPair(&s_table.gkGoalKickLongMinPower, &s_table.gkGoalKickLongMaxPower, 0.0f, 1.0f);
    // The throw-in angles are given in degrees.
    s_table.throwInShortAngleAttackLimit = ReadFloat("ThrowInShortAngleAttackLimit", &missing) * kDegToRad;
    s_table.throwInShortAngleDefendLimit = ReadFloat("ThrowInShortAngleDefendLimit", &missing) * kDegToRad;
    s_table.throwInShortAngleStolenYardsDefendLimit =
        ReadFloat("ThrowInShortAngleStolenYardsDefendLimit", &missing) * kDegToRad;
    // Both sides are in radians by now. With an attack limit of 30 degrees, a stolen-yards limit
    // of 40 becomes 0 and is not cut to 30. A missing attack limit counts as 0, so a positive
    // stolen-yards limit is dropped with it.
    if (s_table.throwInShortAngleStolenYardsDefendLimit > s_table.throwInShortAngleAttackLimit)
        s_table.throwInShortAngleStolenYardsDefendLimit = 0.0f;
    if (missing.count) {
        char text[1100];
        std::snprintf(text, sizeof text, "section [%s] lacks %d key(s), read as 0: %s", SETPIECEAI_SECTION,
                      missing.count, missing.text);
        DataReport_File("Set-piece AI tuning", "ini\\tw.ini", text);
    }
    return missing.count;
}

// The caller must supply count weights, or ten when count is negative or above ten. Entries past
// count stay 0 from the clear, and a count of 0 gives a total of 0 with no bands. Weights 2, 3 and
// 5 with count 3 give a total of 10. Min and max are stored as passed, without ordering them.
void SetPieceAITuning_BuildBendPick(BendPickTable *out, const float *weights, int32_t count, float min, float max)
{
    *out = BendPickTable{};
    if ((uint32_t)count > (uint32_t)SETPIECEAI_WEIGHTS) count = SETPIECEAI_WEIGHTS;
    out->count = count;
    for (int i = 0; i < count; i++) {
        out->weights[i] = weights[i];
        out->total += weights[i];
    }
    out->min = min;
    out->max = max;
}

// Run this after each SetPieceAITuning_Read, or the bend tables keep the weights and ranges copied
// from the earlier read.
void SetPieceAITuning_Derive()
{
    const SetPieceAITuning &t = s_table;
    // The limits go in as min X, min Y, max X, max Y, while the record declares both X limits
    // first; a swapped pair would still compile. The counts are 0 to 10 after a read, so the casts
    // keep their value.
    s_derived.cornerGrid = {t.cornerAreaMinX, t.cornerAreaMinY, t.cornerAreaMaxX, t.cornerAreaMaxY,
                            (uint32_t)t.numberCornerGridX, (uint32_t)t.numberCornerGridY, t.cornerWeightX,
                            t.cornerWeightY};
    s_derived.freeKickGrid = {t.freeKickAreaMinX, t.freeKickAreaMinY, t.freeKickAreaMaxX, t.freeKickAreaMaxY,
                              (uint32_t)t.numberFreeKickGridX, (uint32_t)t.numberFreeKickGridY, t.freeKickWeightX,
                              t.freeKickWeightY};
    SetPieceAITuning_BuildBendPick(&s_derived.cornerBend, t.cornerBendWeight, t.numberCornerBendWeightings,
                                   t.minBendOnCorner, t.maxBendOnCorner);
    // The three free-kick bend tables share one weight count but have their own weights and bend
    // range.
    SetPieceAITuning_BuildBendPick(&s_derived.freeKickHighBend, t.freeKickBendWeight, t.numberFreeKickBendWeightings,
                                   t.minBendOnFreeKickHigh, t.maxBendOnFreeKickHigh);
    SetPieceAITuning_BuildBendPick(&s_derived.shotOverBend, t.freeKickShotOverBendWeight,
                                   t.numberFreeKickBendWeightings, t.minBendOnFreeKickShotOver,
                                   t.maxBendOnFreeKickShotOver);
    SetPieceAITuning_BuildBendPick(&s_derived.shotAroundBend, t.freeKickShotAroundBendWeight,
                                   t.numberFreeKickBendWeightings, t.minBendOnFreeKickShotAround,
                                   t.maxBendOnFreeKickShotAround);
}

// The missing-key count is dropped here because the read has already reported it.
void SetPieceAITuning_Init()
{
    SetPieceAITuning_Read();
    SetPieceAITuning_Derive();
}

void SetPieceAITuning_Shutdown() {}

// The address stays the same across reads, so a kept pointer sees the new values.
const SetPieceAITuning *SetPieceAITuning_Get() { return &s_table; }
const SetPieceAITuningDerived *SetPieceAITuning_GetDerived() { return &s_derived; }
