// A hand-set restart for the set-piece positioning's tests: both teams in
// formation 0 with every man active (team 0 attacking +x), a set-piece
// state with no restart, no marker pairs, and an all-zero layout table that
// the tests write entries into.
#pragma once
#include "Core/system/CRand.h"
#include "game/ai/TeamShape.h"
#include "game/data/Formation.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceMarkerPairs.h"
#include "game/rules/SetPiecePos.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

// Builds a known match state before each test and offers helpers to change it. Layout entries are
// first written to a byte image owned by the fixture and reach the formation code only through
// Load, so a test calls Entry, then Load, then the positioning function. Restart only describes
// the stoppage and moves nobody. Place sets where a man stands, while SetTarget and Target work on
// the place the positioning gives him.
class SetPiecePosFixture : public testing::Test {
protected:
    static constexpr int kRows = 172;

    void SetUp() override
    {
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        CRand_Seed(3);
        MatchEntities_InitMatch();
        for (int t = 0; t < 2; t++)
            if (MatchEntities_GetActiveRoutine(t)) MatchEntities_ApplyRoutine(t, MatchEntities_GetActiveRoutine(t));
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        MatchPhase_Reset();
        TeamShape_Init();
        for (int t = 0; t < 2; t++) MatchEntities_SetFormation(t, 0, 0);
        TeamShape_InitRecords();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                MatchEntities_SetManActive(ManRef{t, s}, 1);
                // Puts each team in its own half at distinct places: team 0 from x = -5 to -25,
                // team 1 from 5 to 25, both with z from -20 to 20.
                Place(t, s, (t ? 1.0f : -1.0f) * (5.0f + 2.0f * (float)s), -20.0f + 4.0f * (float)s);
            }
        // Must follow the activity flags set above, as in SetInactive.
        MatchEntities_BuildActiveList();
        SetPieceState_Reset();
        SetPieceMarkerPairs_Clear();
        SetPiecePos_Init();
        image.assign((size_t)kRows * 11 * 12, 0);
        Load();
    }
    void TearDown() override { Formation_FreePositions(); }

    static void Place(int team, int slot, float x, float z)
    {
        Vector4 p = {x, 0, z, 1};
        Footballer_SetPosition(MatchEntities_GetMan(team, slot), &p);
    }
    static void SetInactive(int team, int slot)
    {
        MatchEntities_SetManActive(ManRef{team, slot}, 0);
        MatchEntities_BuildActiveList();
    }
    void Entry(int row, int slot, float x, float z, uint32_t flag = 0)
    {
        // An entry is 12 bytes, x, z and flag, with 11 entries to a row: row 14, slot 3 starts at
        // (14 * 11 + 3) * 12 = 1884. Nothing checks the range, so row must stay below kRows and
        // slot below 11.
        uint8_t *e = image.data() + ((size_t)row * 11 + (size_t)slot) * 12;
        std::memcpy(e, &x, 4);
        std::memcpy(e + 4, &z, 4);
        std::memcpy(e + 8, &flag, 4);
    }
    // A refused image is a fatal failure, but it returns only from Load, not from the test that
    // called it.
    void Load() { ASSERT_EQ(Formation_SetPositionImage(image.data(), (uint32_t)image.size()), 0); }
    static void Restart(int type, int team, float ballX, float ballZ)
    {
        SetPieceState_SetRestartType(type);
        SetPieceState_SetTeam(team);
        Vector4 b = {ballX, 0, ballZ, 1};
        SetPieceState_SetBallSpot(&b);
    }
    static Vector4 Target(int team, int slot)
    {
        Vector4 t;
        SetPiecePos_GetManTarget(&t, team, slot);
        return t;
    }
    static void SetTarget(int team, int slot, float x, float z)
    {
        Vector4 t = {x, 0, z, 1};
        SetPiecePos_SetManTarget(&t, team, slot);
    }
    static float Dist(const Vector4 &a, float x, float z) { return std::hypot(a.x - x, a.z - z); }

    std::vector<uint8_t> image;
};
