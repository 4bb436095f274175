// The front end's set-up helpers: the default friendly, the club-name
// ordering, the player preview and the data editor's record.
#include "game/data/ClubNameTable.h"
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "game/data/SaveGame.h"
#include "game/screens/FePreview.h"
#include "game/screens/MatchOverlay.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/Tooltip.h"
#include "game/ui/menu/PadMap.h"
#include "tests/support/FrontEndFixture.h"

#include "tests/support/TestRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(FrontEndSetup, TheDefaultFriendlyLaunchesClub6144Against6176)
{
    TestEngine_Start();
    TestRecord_Start();
    MatchInfo_Create(); // the game data makes it at start-up
    // Without a reset during the preparation this team would still count, giving 3 below instead
    // of 2.
    Competition_AddTeam(1);
    FrontEnd_SetSidePlayerPort(0, 0, -1);
    FrontEnd_PrepareDefaultFriendly();
    EXPECT_EQ(Competition_GetTeamCount(), 2); // the reset emptied it first
    EXPECT_EQ(Competition_GetUserOfTeam(6144), 0);
    EXPECT_EQ(Competition_GetUserOfTeam(6176), -1);
    for (int port = 0; port < 4; port++) EXPECT_EQ(PadMap_IsPortInUse(port), port < 2 ? 1 : 0) << port;
    EXPECT_EQ(MatchInfo_GetHomeClub(), 6144);
    EXPECT_EQ(MatchInfo_GetAwayClub(), 6176);
    EXPECT_EQ(Competition_GetSkillLevel(), 2);
    // The stored fixture packs both clubs; a launch finds it as the user's round.
    const uint8_t *fixture = MatchInfo_GetFixture();
    // The bytes are joined low byte first, whatever the machine's own order. Home fills bits 0 to
    // 14 and away bits 15 to 29, so 6144 (0x1800) and 6176 (0x1820) make 0x0C101800; the masks
    // keep the top two bits out of the check.
    uint32_t word = (uint32_t)fixture[0] | (uint32_t)fixture[1] << 8 | (uint32_t)fixture[2] << 16 | (uint32_t)fixture[3] << 24;
    EXPECT_EQ(word & 0x7FFF, 6144u);
    EXPECT_EQ(word >> 15 & 0x7FFF, 6176u);
    int loads = MatchOverlay_GetLoadCount();
    ASSERT_EQ(FrontEnd_LaunchMatch(), 0);
    EXPECT_EQ(MatchOverlay_GetLoadCount(), loads + 1);
    EXPECT_EQ(MatchInfo_GetHomeClub(), 6144);
    EXPECT_EQ(MatchInfo_GetAwayClub(), 6176);
    EXPECT_EQ(Competition_GetKind(), COMPETITION_SINGLE_MATCH);
    EXPECT_EQ(Competition_GetMatchLength(), 0);
    MatchInfo_Free();
    TestRecord_Stop();
    TestEngine_Stop();
}

TEST(FrontEndSetup, ClubNamesCompareWithoutCaseAndNoClubComparesEqual)
{
    ClubNameEntry *a = ClubNameTable_GetEntry(0);
    ClubNameEntry *b = ClubNameTable_GetEntry(1);
    ASSERT_TRUE(a && b);
    // The table is shared, so both entries are copied before their names are overwritten. The
    // checks that follow are EXPECTs, which let the test reach the restore at its end even when
    // one fails.
    ClubNameEntry savedA = *a, savedB = *b;
    std::strcpy(a->name, "alderby");
    std::strcpy(b->name, "ALDERTON");
    a->renamed = b->renamed = 1;
    // A record starts with its club id, -1 for no club. The second word differs between recA and
    // sameAsA (99 and 5) to show that it takes no part in the comparison.
    int32_t recA[2] = {a->clubId, 99}, recB[2] = {b->clubId, 0}, none[2] = {-1, 0}, sameAsA[2] = {a->clubId, 5};
    // The names part at "b" against "T". Comparing plain character codes would put the capitals
    // first and turn this result round.
    EXPECT_LT(FrontEnd_CompareClubNames(recA, recB), 0);
    EXPECT_GT(FrontEnd_CompareClubNames(recB, recA), 0);
    EXPECT_EQ(FrontEnd_CompareClubNames(recA, sameAsA), 0);
    std::strcpy(b->name, "ALDERBY");
    EXPECT_EQ(FrontEnd_CompareClubNames(recA, recB), 0);
    EXPECT_EQ(FrontEnd_CompareClubNames(none, recB), 0);
    EXPECT_EQ(FrontEnd_CompareClubNames(recA, none), 0);
    // Usable as the sort's ordering.
    std::strcpy(b->name, "ALDERTON");
    // Two records of the later club enclose the earlier one, which therefore has to move to the
    // front. qsort promises no order between equal records, so only the first place is checked.
    int32_t list[3][2] = {{b->clubId, 0}, {a->clubId, 0}, {b->clubId, 1}};
    std::qsort(list, 3, sizeof list[0], FrontEnd_CompareClubNames);
    EXPECT_EQ(list[0][0], a->clubId);
    *a = savedA;
    *b = savedB;
}

TEST(FrontEndSetup, StartAndShutdownReadyAndReleaseThePreviewBackgroundsAndEditRecord)
{
    TestEngine_Start();
    FrontEndFixture fixture;
    FrontEnd_Init();
    EXPECT_EQ(FePreview_IsRunning(), 1);
    EXPECT_EQ(Tooltip_IsInitialised(), 1);
    EXPECT_EQ(Background_IsInitialised(), 1);
    EXPECT_STREQ(Background_GetArchive(), "frontend\\textures.big");
    EXPECT_STREQ(Background_GetFallbackArchive(), "frontend\\textures.big");
    SaveBuffer *edit = FrontEnd_GetDataEditBuffer();
    ASSERT_TRUE(edit->valid);
    EXPECT_GE(edit->payloadSize, FRONTEND_DATAEDIT_BYTES);
    EXPECT_EQ(FrontEnd_GetDataEditPayload(), edit->payload);
    // The shutdown gives the record back; the next start takes a new one.
    FrontEnd_Shutdown();
    EXPECT_EQ(FePreview_IsRunning(), 0);
    EXPECT_EQ(Background_IsInitialised(), 0);
    EXPECT_EQ(FrontEnd_GetDataEditPayload(), nullptr);
    FrontEnd_Init();
    EXPECT_NE(FrontEnd_GetDataEditPayload(), nullptr);
    FrontEnd_PrepareDefaultFriendly();
    // The launch stops the preview by itself; no shutdown runs before the next check.
    ASSERT_EQ(FrontEnd_LaunchMatch(), 0);
    EXPECT_EQ(FePreview_IsRunning(), 0);
    // Frees the record ahead of the shutdown, so the load, the apply and the shutdown below all
    // have to cope with none being held.
    FrontEnd_FreeDataEditBuffer();
    EXPECT_EQ(FrontEnd_GetDataEditPayload(), nullptr);
    FrontEnd_LoadDataEdit(); // nothing to fill
    FrontEnd_ApplyDataEdit();
    FrontEnd_Shutdown();
    // The default friendly left its teams in the shared competition.
    Competition_Reset();
    TestEngine_Stop();
}
