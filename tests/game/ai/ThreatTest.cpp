/*
 * Checks the threat rating given to pitch points and to men. Threat_Rate scores a point as a base
 * that grows towards the attacked goal line plus a bonus for its zone, and the first two tests
 * compare it with hand-set and recomputed values. The team tests then run Threat_Update, which
 * rates one side per call, and expect each man's stored value to be the rating of his location
 * plus any holder or role-pair bonus. The last tests cover re-initialising and resetting.
 */
#include "tests/game/ai/BrainFixture.h"

namespace {

class ThreatTest : public BrainTest {};

// Base points per unit of distance: a full length of 2 * 52.46 = 104.92 times this gives 10, the
// base expected on the attacked goal line.
constexpr float kScale = 0.09531072f;

} // namespace

TEST_F(ThreatTest, BaseRunsFromOwnGoalLineToTheAttackedOneAndTheFirstZoneBonusApplies)
{
    struct Case {
        const char *what;
        float x, z;
        int sign;
        // Whole amount expected on top of the base, not one share of several: the point at x = 50,
        // z = 0 is also in the attacking third, yet 27.5 is all it gets.
        float bonus;
    } cases[] = {
        {"own goal line, no zone bonus", -52.46f, -30.0f, 1, 0.0f},
        {"defending third", -30.0f, 0.0f, 1, 0.0f},
        {"middle third", 0.0f, 0.0f, 1, 2.5f},
        {"attacking third, centre wide of the box", 25.0f, 25.0f, 1, 5.0f},
        {"wide in the attacking 30 m", 40.0f, 30.0f, 1, 12.5f},
        {"attacked box beside the funnel", 40.0f, 19.0f, 1, 15.0f},
        {"deep funnel in front of goal", 50.0f, 0.0f, 1, 27.5f},
        {"the same point for the side attacking -x", -50.0f, 0.0f, -1, 27.5f},
        {"the -x side's own end", 50.0f, 0.0f, -1, 0.0f},
    };
    for (const Case &c : cases) {
        const Vector4 p = V(c.x, c.z);
        const float base = PitchGeom_DistanceToOtherGoalLine(c.x, c.sign) * kScale;
        EXPECT_NEAR(Threat_Rate(&p, c.sign), base + c.bonus, 1e-4f) << c.what;
    }
    const Vector4 line = V(52.46f, 30.0f);
    EXPECT_NEAR(PitchGeom_DistanceToOtherGoalLine(52.46f, 1) * kScale, 10.0f, 1e-4f);
    // Only a lower bound, because a zone bonus may come on top of the base of 10.
    EXPECT_GE(Threat_Rate(&line, 1), 10.0f);
}

TEST_F(ThreatTest, FunnelBonusesComeBeforeTheBox)
{
    // Any point of the attacked funnel rates at least the funnel bonus over
    // its base, whatever else it lies in.
    for (float x = 36.0f; x <= 52.0f; x += 1.0f)
        for (float z = -15.0f; z <= 15.0f; z += 1.0f) {
            const Vector4 p = V(x, z);
            PitchZoneRecord r;
            PitchZone_FillRecord(&r, &p, 1);
            const float base = PitchGeom_DistanceToOtherGoalLine(x, 1) * kScale;
            // Negative means the point is in no attacked funnel and is skipped; real expectations
            // are at least 10.
            float want = -1.0f;
            if (r.deepFunnel == PITCHZONE_DEEP_FUNNEL_ATTACKED)
                want = base + 27.5f;
            else if (r.funnel == PITCHZONE_FUNNEL_ATTACKED_DEEP)
                want = base + 25.0f;
            else if (r.funnel == PITCHZONE_FUNNEL_ATTACKED_NEAR)
                want = base + 10.0f;
            if (want >= 0.0f) {
                EXPECT_NEAR(Threat_Rate(&p, 1), want, 1e-4f) << x << "," << z;
            }
        }
}

TEST_F(ThreatTest, TeamsAlternateAndTheHolderAndHisRolePairsGetTheirBonus)
{
    Put(0, 5, 0.0f, 0.0f);
    Hold(0, 5);
    TeamRoles_Init();
    Threat_Update();
    EXPECT_EQ(Threat_GetRatedTeam(), 0);
    // One update has rated side 0 only, so side 1 must still read exactly zero.
    for (int m = 0; m < 11; m++) EXPECT_EQ(Threat_GetMan(1, m), 0.0f) << "side 1 not rated yet";
    const Vector4 centre = V(0.0f, 0.0f);
    // The holder is asked about as a pair with himself, so he may earn 20 or 35 over his base and
    // zone rating.
    EXPECT_NEAR(Threat_GetMan(0, 5), Threat_Rate(&centre, 1) + 20.0f + (TeamRoles_IsRolePair(0, 5, 5) ? 15.0f : 0.0f),
                1e-4f);
    // Counted so that the loop cannot pass without having met the 15-point bonus.
    int pairs = 0;
    for (int m = 0; m < 11; m++) {
        if (m == 5) continue;
        const float plain = Threat_Rate(Footballer_GetLocation(Man(0, m)), 1);
        const float bonus = TeamRoles_IsRolePair(0, 5, m) ? 15.0f : 0.0f;
        pairs += bonus > 0.0f;
        EXPECT_NEAR(Threat_GetMan(0, m), plain + bonus, 1e-4f) << m;
    }
    EXPECT_GT(pairs, 0) << "the scene should show a role pair";
    Threat_Update();
    EXPECT_EQ(Threat_GetRatedTeam(), 1);
    // Side 1 attacks -x and does not hold the ball, so plain ratings are expected.
    for (int m = 0; m < 11; m++)
        EXPECT_NEAR(Threat_GetMan(1, m), Threat_Rate(Footballer_GetLocation(Man(1, m)), -1), 1e-4f) << m;
    // Team 2 and man 11 are one past the valid indices and read as zero.
    EXPECT_EQ(Threat_GetMan(2, 0), 0.0f);
    EXPECT_EQ(Threat_GetMan(0, 11), 0.0f);
}

TEST_F(ThreatTest, BonusesStayAsFixedWhenOpponentPressureChanges)
{
    const Vector4 p = V(50.0f, 0.0f);
    const float before = Threat_Rate(&p, 1);
    g_tweak.opponentPressure = 10;
    Threat_Init();
    EXPECT_EQ(Threat_Rate(&p, 1), before);
    EXPECT_EQ(Threat_GetBonus(THREAT_BONUS_HOLDER), 20.0f);
    EXPECT_EQ(Threat_GetBonus(THREAT_BONUS_COUNT), 0.0f);
}

TEST_F(ThreatTest, ResetClearsOnlyTheInitialisedFlag)
{
    EXPECT_EQ(Threat_IsInitialised(), 1);
    EXPECT_EQ(Threat_IsDisplayOn(), 1);
    Threat_Reset();
    EXPECT_EQ(Threat_IsInitialised(), 0);
    EXPECT_EQ(Threat_IsDisplayOn(), 1);
    Threat_Draw(); // no hooks: nothing drawn, no crash
}
