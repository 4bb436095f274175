/*
 * Checks the match record with and without storage behind it, the table of controller ports, and
 * the working copy of a tournament fixture. The record must be created before its setters accept
 * anything; after it is freed the getters go back to fixed defaults. The port table needs no
 * record. For a fixture the order is set, play, optionally drop the events, then commit, and only
 * the commit writes to the tournament's own bytes.
 */
#include "game/data/MatchInfo.h"
#include "game/data/Competition.h"
#include "tests/support/TestRecord.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(MatchInfo, WithoutARecordGettersAnswerDefaultsAndSettersRefuse)
{
    // An earlier test may have left a record behind, and the defaults show only without one.
    MatchInfo_Free();
    EXPECT_EQ(MatchInfo_GetRoundKind(), 18);
    EXPECT_EQ(MatchInfo_GetMatchLength(), 4);
    EXPECT_EQ(MatchInfo_GetHomeClub(), -1);
    EXPECT_EQ(MatchInfo_GetHumanTeams(), 0);
    EXPECT_EQ(MatchInfo_GetStadium(), -1);
    EXPECT_EQ(MatchInfo_GetGameSpeed(), -1);
    EXPECT_EQ(MatchInfo_GetHomeKit(), 2);
    // Setters return 1 when the value was stored and 0 when it was refused.
    EXPECT_EQ(MatchInfo_SetHomeClub(40), 0);
    EXPECT_EQ(MatchInfo_SetVenue(1, 2, 3), 0);
    EXPECT_EQ(MatchInfo_GetHomeClub(), -1);

    MatchInfo_Create();
    EXPECT_EQ(MatchInfo_GetRoundKind(), 18);
    EXPECT_EQ(MatchInfo_GetHumanTeams(), 1);
    EXPECT_EQ(MatchInfo_SetHomeClub(40), 1);
    EXPECT_EQ(MatchInfo_GetHomeClub(), 40);
    // Out-of-range counts are refused, not clamped: the value stays 1 after both 3 and -1.
    EXPECT_EQ(MatchInfo_SetHumanTeams(3), 0);
    EXPECT_EQ(MatchInfo_SetHumanTeams(-1), 0);
    EXPECT_EQ(MatchInfo_GetHumanTeams(), 1);
    EXPECT_EQ(MatchInfo_SetHumanTeams(2), 1);
    EXPECT_EQ(MatchInfo_GetHumanTeams(), 2);
    EXPECT_EQ(MatchInfo_SetVenue(7, 2, 1), 1);
    EXPECT_EQ(MatchInfo_SetWeather(3), 1);
    EXPECT_EQ(MatchInfo_GetStadium(), 7);
    EXPECT_EQ(MatchInfo_GetWeather(), 3);
    EXPECT_EQ(MatchInfo_GetTimeOfDay(), 1);
    EXPECT_EQ(MatchInfo_SetGameSpeed(100), 1);
    EXPECT_EQ(MatchInfo_GetGameSpeed(), 100);
    MatchInfo_SetAwayKit(1);
    EXPECT_EQ(MatchInfo_GetAwayKit(), 1);
    MatchInfo_Free();
    EXPECT_EQ(MatchInfo_GetAwayKit(), 2);
}

TEST(MatchInfo, PortTableKeepsSidesAndAwayFlags)
{
    MatchInfo_ResetPorts();
    EXPECT_EQ(MatchInfo_GetPortWord(), 1);
    EXPECT_EQ(MatchInfo_CountActivePorts(), 0);
    EXPECT_EQ(MatchInfo_GetFirstUsedPort(), 0); // no front end: port 0
    // The query is only a fallback for when no port is in use. Once ports 1 to 3 are set below,
    // the answer is 1 although the query still says 3.
    MatchInfo_SetPrimaryPortQuery([] { return 3; });
    EXPECT_EQ(MatchInfo_GetFirstUsedPort(), 3);
    MatchInfo_SetPort(1, 1, 0, 2);
    MatchInfo_SetPort(2, 0, 0, 0);
    MatchInfo_SetPort(3, 1, 0, 1);
    // Out of range: nothing.
    MatchInfo_SetPort(4, 1, 0, 0);
    MatchInfo_SetPort(0, 3, 0, 0);
    MatchInfo_SetPort(0, 1, 0, 4);
    // Side 2 means that the port takes no part in the match. Port 0 still has it, so the two
    // refused calls changed nothing.
    EXPECT_EQ(MatchInfo_GetPortEntry(0)->side, 2);
    const MatchPortEntry *e = MatchInfo_GetPortEntry(1);
    EXPECT_EQ(e->side, 1);
    EXPECT_EQ(e->slot, 2);
    EXPECT_EQ(e->away, 1);
    EXPECT_EQ(MatchInfo_GetPortEntry(2)->away, 0);
    // A port number out of range gives an entry with side 2, not a null pointer.
    EXPECT_EQ(MatchInfo_GetPortEntry(9)->side, 2);
    EXPECT_EQ(MatchInfo_CountActivePorts(), 3);
    EXPECT_EQ(MatchInfo_CountPortsOnSide(1), 2);
    EXPECT_EQ(MatchInfo_CountPortsOnSide(0), 1);
    EXPECT_EQ(MatchInfo_GetFirstUsedPort(), 1);
    MatchInfo_SetPort(2, 2, 0, 0); // leaves the match
    EXPECT_EQ(MatchInfo_CountPortsOnSide(0), 0);
    // The query is global and must be removed before other tests ask for a port.
    MatchInfo_SetPrimaryPortQuery(nullptr);
    MatchInfo_ResetPorts();
}

// The match writes into a working copy of the tournament's fixture; the
// commit puts it back, forgets it and makes its events permanent; a restart
// drops the events added since.
TEST(MatchInfo, FixtureWorkingCopyCommitsBackAndRestartsDropEvents)
{
    TestRecord_Start();
    MatchInfo_Free();
    EXPECT_EQ(MatchInfo_GetFixture(), nullptr);
    MatchInfo_Create();
    uint8_t stored[MATCHINFO_FIXTURE_BYTES] = {};
    stored[14] = 5; // home line-up slot 0: player 5
    // The record remembers the address of these bytes for the commit, so they have to stay alive
    // until then.
    MatchInfo_SetFixture(3, stored);
    EXPECT_EQ(MatchInfo_GetRound(), 3);
    EXPECT_EQ(MatchInfo_GetRememberedFixture(), stored);
    uint8_t *f = MatchInfo_GetFixture();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f, stored);
    EXPECT_EQ(f[14], 5);

    f[4] = 2; // home goals
    MatchInfo_AddMatchEvent(0, 5, 12, 0);
    EXPECT_EQ(f[6], 1);
    EXPECT_EQ(stored[4], 0); // nothing reaches the tournament before the commit
    EXPECT_EQ(Competition_GetCommittedEventCount(), 0);

    // A restart: the event is gone from the list and from the fixture.
    MatchInfo_ResetFixtureEvents(f);
    EXPECT_EQ(f[6], 0);
    EXPECT_EQ(Competition_GetEventCount(), 0);
    MatchInfo_AddMatchEvent(0, 5, 80, 1);

    MatchInfo_CommitFixture();
    EXPECT_EQ(std::memcmp(stored, f, MATCHINFO_FIXTURE_BYTES), 0);
    EXPECT_EQ(MatchInfo_GetRememberedFixture(), nullptr);
    EXPECT_EQ(Competition_GetCommittedEventCount(), 1);
    EXPECT_EQ((*Competition_GetFixtureEvent(stored, 0) & 0x7f), 80); // the minute's bits
    // A second commit without a fixture writes nothing.
    f[4] = 9;
    MatchInfo_CommitFixture();
    EXPECT_EQ(stored[4], 2);

    // Setting no fixture clears the working copy in place, so f still points to it.
    MatchInfo_SetFixture(-1, nullptr);
    EXPECT_EQ(MatchInfo_GetRound(), -1);
    for (int i = 0; i < MATCHINFO_FIXTURE_BYTES; i++) EXPECT_EQ(f[i], 0) << i;
    MatchInfo_Free();
    TestRecord_Stop();
}

} // namespace
