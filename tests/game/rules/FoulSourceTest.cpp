// The foul record: a reported foul gives the victim's team a free kick or a
// penalty at his spot, clamped to the pitch, near within 42.5 m of the goal
// line it attacks.
#include "game/rules/FoulReport.h"
#include "game/rules/FoulSource.h"
#include "tests/game/rules/RefereeFixture.h"

namespace {

using FoulSourceTest = RefereeFixture;

TEST_F(FoulSourceTest, FoulSpotTypeAndNearness)
{
    struct Case {
        const char *what;
        int victimTeam;
        float x, z; // x toward the goal the victim's team attacks
        int type, near;
        float spotX, spotZ; // the recorded spot, x toward that goal
    } cases[] = {
        {"midfield", 0, 5.0f, 3.0f, FOULTYPE_FREE_KICK, 0, 5.0f, 3.0f},
        {"just beyond 42.5 m", 1, 9.9f, 0.0f, FOULTYPE_FREE_KICK, 0, 9.9f, 0.0f},
        {"within 42.5 m", 1, 10.0f, 0.0f, FOULTYPE_FREE_KICK, 1, 10.0f, 0.0f},
        {"area edge |z| = 20.22", 0, 40.0f, 20.22f, FOULTYPE_PENALTY, 1, 40.0f, 20.22f},
        {"area edge other side", 1, 36.0f, -20.22f, FOULTYPE_PENALTY, 1, 36.0f, -20.22f},
        {"wide of the area", 0, 40.0f, 20.3f, FOULTYPE_FREE_KICK, 1, 40.0f, 20.3f},
        {"in front of the area", 0, 35.8f, 0.0f, FOULTYPE_FREE_KICK, 1, 35.8f, 0.0f},
        {"own area", 0, -40.0f, 0.0f, FOULTYPE_FREE_KICK, 0, -40.0f, 0.0f},
        {"beyond the touchline", 1, 0.0f, 36.0f, FOULTYPE_FREE_KICK, 0, 0.0f, 34.8025f},
        {"beyond the goal line", 0, 54.0f, -38.0f, FOULTYPE_FREE_KICK, 1, 52.46f, -34.8025f},
    };
    for (const Case &c : cases) {
        SetUp();
        const float sign = (float)MatchEntities_GetAttackSign(c.victimTeam);
        Footballer *victim = MatchEntities_GetMan(c.victimTeam, 7);
        Footballer *offender = MatchEntities_GetMan(1 - c.victimTeam, 4);
        victim->position = Vector4{c.x * sign, 0.0f, c.z, 1.0f};
        FoulReport_Set(offender, victim, 0);
        FoulSource_Update();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FoulSource_IsFoul(), 1);
        EXPECT_EQ(FoulSource_GetTeam(), c.victimTeam);
        EXPECT_EQ(FoulSource_GetType(), c.type);
        EXPECT_EQ(FoulSource_IsNear(), c.near);
        Vector4 spot;
        FoulSource_GetSpot(&spot);
        EXPECT_FLOAT_EQ(spot.x, c.spotX * sign);
        EXPECT_FLOAT_EQ(spot.z, c.spotZ);
        EXPECT_EQ(TeamStats_GetRecord(1 - c.victimTeam)->fouls, 1) << "the foul is counted";
        FoulSource_ClearFlag();
        EXPECT_EQ(FoulSource_IsFoul(), 0);
    }
}

TEST_F(FoulSourceTest, NoReportNoFoul)
{
    FoulReport_Clear();
    FoulSource_Update();
    EXPECT_EQ(FoulSource_IsFoul(), 0);
}

} // namespace
