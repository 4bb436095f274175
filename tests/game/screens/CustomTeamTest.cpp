// The custom team editor: the selected team, recreating a team, the
// squad type regenerating the players, the typed name, backing out (a
// saved team comes back as saved, not as default content), saving marks
// the team in use, the trophy count, and a row handing its player to the
// player editor.
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/CustomTeam.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/EditTablesWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// The id and the slot name the same team. Ids count down from -2, so -2 to -5 are slots 0 to 3 and
// -6 is slot 4. Calls that take an id get kTeamId, those that take a slot get kSlot.
constexpr int32_t kTeamId = -2;
constexpr int kSlot = 0;

// Copied with memcpy, so the target may sit at any byte offset of a team record.
void Put32(uint8_t *p, int32_t v) { std::memcpy(p, &v, 4); }
int32_t Category(const uint8_t *team, int player)
{
    // Player records lie one after another from the start of the team, so player 5 begins at 5 *
    // CUSTOMSQUAD_PLAYER_BYTES.
    return CustomSquad_GetStoredCategory(team + player * CUSTOMSQUAD_PLAYER_BYTES + CUSTOMSQUAD_P_CATEGORY);
}

TEST(CustomTeamSelection, OnlyCustomSlotsZeroToThreeAreSelected)
{
    // Both ends of the accepted range, the ids just outside it, a positive id and the "none" value
    // itself.
    const struct {
        int32_t id, selected;
    } cases[] = {{-2, -2}, {-5, -5}, {-6, CUSTOMTEAM_NONE_SELECTED}, {-1, CUSTOMTEAM_NONE_SELECTED},
                 {5, CUSTOMTEAM_NONE_SELECTED}, {CUSTOMTEAM_NONE_SELECTED, CUSTOMTEAM_NONE_SELECTED}};
    for (const auto &c : cases) {
        // The selection carries over from case to case, so a refused id must clear it: -6 follows
        // -5 and would otherwise read back as -5.
        CustomTeam_SetSelectedIndex(c.id);
        EXPECT_EQ(CustomTeam_GetSelectedIndex(), c.selected) << c.id;
    }
}

class CustomTeamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestWorld_MakePlayers(&attrib, &names, 2, {0});
        // The two types differ in player 0's category, which is how the type test sees that the
        // squad was generated again.
        EditSpuSpec spu;
        // Type 0: a keeper and a striker; type 1: a marker.
        spu.styles[0][20][0] = 0;
        spu.styles[0][18][0] = 1;
        spu.styles[1][2][0] = 2;
        EditCompsSpec comps;
        // The trophy test depends on these two counts: country 0 has entries 0 and 1, country 1
        // has entries 0 to 4, and country 2 keeps the default of none.
        comps.countries[0].careerCount = 2;
        comps.countries[1].careerCount = 5;
        world.WriteRaw("SPUTBL.DAT", EditTablesWriter_Spu(spu));
        world.WriteRaw("COMPS.DAT", EditTablesWriter_Comps(comps));
        world.Start(&attrib, &names);
        FrontEnd_ResetRewards();
        CustomSquad_CreateDefaultTeams();
        CustomSquad_BackupAll();

        screens.Make({"Base", "CustomTeam", "CustPlayEd", "KitEditor"});
        Panel *top = screens.AddPanel("CustomTeam", "ButtonsTop");
        squadType = screens.Add<SettingButton>(top, "SquadType");
        teamName = screens.Add<EditableSettingButton>(top, "TeamName");
        Panel *list = screens.AddPanel("CustomTeam", "TeamList");
        // The second column follows the first in rows, so rows[5] is "NamesBox_5" and rows[12] is
        // "NamesBox2_4".
        for (const char *column : {"NamesBox", "NamesBox2"})
            for (int r = 0; r < 8; r++)
                rows.push_back(screens.Add<SelectableButton>(list, r == 0 ? column : (std::string(column) + "_" + std::to_string(r)).c_str()));
        Panel *details = screens.AddPanel("CustomTeam", "TeamDetails");
        // The gadget names count from 1 and the vector from 0: text[0] shows the team name and
        // text[3] the trophies.
        for (int i = 1; i <= 4; i++) text.push_back(screens.Add<TextBox>(details, ("UnlockText" + std::to_string(i)).c_str()));
        screens.Add<StarsBox>(details, "UnlockStars");
        unlockSpr = screens.Add<PlainBox>(details, "UnlockSpr");
        Panel *bar = screens.AddPanel("CustomTeam", "Tooltip");
        for (int i = 0; i < 4; i++) screens.Add<SelectableButton>(bar, ("T" + std::to_string(i)).c_str());
        screens.MakePopups();
        screen = Screen_FindByName("CustomTeam");
        CustomTeam_Bind(screen);
        CustomTeam_SetSelectedIndex(kTeamId);
    }
    void TearDown() override
    {
        screens.Free();
        // The selection is held outside the fixture, so it is cleared here to keep it from the
        // next test.
        CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
        world.Stop();
    }
    // Kept out of SetUp so that a test can first prepare the team that the screen shows on
    // entering.
    void Open()
    {
        ScreenStack_Push("CustomTeam");
        CustomTeam_OnEnter(screen);
    }
    uint8_t *Team() { return CustomSquad_GetTeam(kTeamId); }
    // Uses up the request: it is compared first, then opened and closed, so a second call finds
    // nothing pending and returns false.
    bool PopupAsked(const char *layout, int kind)
    {
        if (!Popup_IsPending()) return false;
        const bool same = std::strcmp(Popup_GetRequestLayout(), layout) == 0 && Popup_GetRequestKind() == kind;
        Popup_OpenPending();
        Popup_CloseCurrent();
        return same;
    }
    // Types key by key into an emptied buffer, so the box's length limit applies as it does to a
    // player, then reports the name as entered. The buffer is left in editing state.
    void TypeName(const char *typed)
    {
        EditBuffer &buffer = teamName->editBox.buffer;
        buffer.SetText("");
        buffer.SetCursor(0);
        buffer.SetEditing(true);
        for (const char *c = typed; *c; c++) teamName->editBox.buffer.TypeCharacter(*c);
        CustomTeam_OnNameEntered();
    }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
    ScreenSet screens;
    SettingButton *squadType = nullptr;
    EditableSettingButton *teamName = nullptr;
    std::vector<SelectableButton *> rows;
    std::vector<TextBox *> text;
    PlainBox *unlockSpr = nullptr;
    Screen *screen = nullptr;
};

TEST_F(CustomTeamTest, RecreateRebuildsOnlyCustomSlotsZeroToThree)
{
    CustomSquad_SetTeamName(kSlot, "Mine");
    CustomSquad_SetTeamName(4, "Fifth");
    CustomTeam_Recreate(kTeamId);
    EXPECT_STRNE(CustomSquad_GetTeamName(kSlot), "Mine");
    // None of these ids may rebuild anything. -6 is the one that belongs to slot 4, so the name
    // "Fifth" would be lost if the range reached one slot too far.
    for (int32_t id : {-6, -1, 0, CUSTOMTEAM_NONE_SELECTED}) CustomTeam_Recreate(id);
    EXPECT_STREQ(CustomSquad_GetTeamName(4), "Fifth");
}

TEST_F(CustomTeamTest, EnteringShowsTheTeamAndCyclingTheTypeRegeneratesTheSquad)
{
    CustomSquad_SetTeamName(kSlot, "Harbour XI");
    Open();
    EXPECT_STREQ(teamName->FormatValue(true), "Harbour XI");
    EXPECT_STREQ(text[0]->GetText(), "Harbour XI");
    EXPECT_TRUE(unlockSpr->IsHidden());
    ASSERT_EQ(squadType->GetItemCount(), CUSTOMTEAM_SQUAD_TYPES);
    // Entering applies no type yet. The first update does that, which is why the categories are
    // read only after CustomTeam_OnUpdate.
    EXPECT_EQ(CustomTeam_GetAppliedType(), -1);
    EXPECT_EQ(CustomTeam_IsChanged(), 0);

    CustomTeam_OnUpdate(screen);
    EXPECT_EQ(CustomTeam_GetAppliedType(), CUSTOMTEAM_ST_NORMAL);
    EXPECT_EQ(Category(Team(), 0), EDITTABLES_CATEGORY_GOALKEEPER);
    squadType->selectHandler(squadType);
    EXPECT_EQ(CustomTeam_IsChanged(), 1);
    CustomTeam_OnUpdate(screen);
    EXPECT_EQ(CustomTeam_GetAppliedType(), CUSTOMTEAM_ST_DEFENSIVE);
    EXPECT_EQ(Category(Team(), 0), EDITTABLES_CATEGORY_MARKER);
    // Round to the first type again: generated again.
    for (int i = 1; i < CUSTOMTEAM_SQUAD_TYPES; i++) squadType->selectHandler(squadType);
    // One select before the loop and CUSTOMTEAM_SQUAD_TYPES - 1 in it make a full round. No update
    // ran in between, so the types passed over were never applied.
    EXPECT_EQ(squadType->GetSelectedItem(), CUSTOMTEAM_ST_NORMAL);
    CustomTeam_OnUpdate(screen);
    EXPECT_EQ(Category(Team(), 0), EDITTABLES_CATEGORY_GOALKEEPER);
}

TEST_F(CustomTeamTest, ATypedNameStopsAtThirteenCharacters)
{
    Open();
    TypeName("Turfwise Rovers United");
    // Past the last place the last character is typed over.
    EXPECT_EQ(std::strlen(CustomSquad_GetTeamName(kSlot)), (size_t)CUSTOMTEAM_NAME_CHARS);
    // Only 12 characters are compared because the keys from the 13th on all land on the last
    // place. Case is ignored.
    EXPECT_EQ(strncasecmp(CustomSquad_GetTeamName(kSlot), "Turfwise Rov", 12), 0);
    EXPECT_STREQ(text[0]->GetText(), CustomSquad_GetTeamName(kSlot));
    EXPECT_EQ(CustomTeam_IsChanged(), 1);
}

TEST_F(CustomTeamTest, BackWithoutChangesLeavesAtOnce)
{
    Open();
    CustomTeam_Back();
    EXPECT_FALSE(Popup_IsPending());
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Base"));
}

TEST_F(CustomTeamTest, DroppingTheChangesBringsBackTheSavedTeamNotDefaultContent)
{
    // A team saved earlier: named, in use, its players' names changed.
    CustomSquad_SetTeamName(kSlot, "Saved FC");
    Team()[CUSTOMSQUAD_TEAM_IN_USE] = 1;
    CustomSquad_SetPlayerName(Team(), 1, "Keeper");
    // Whatever the name suggests, this call has to keep the live team and make it the state that
    // dropping changes returns to: the final checks expect "Saved FC", which was set just before
    // it.
    CustomSquad_RestoreTeam(kSlot);
    std::vector<uint8_t> saved(Team(), Team() + CUSTOMSQUAD_TEAM_BYTES);

    Open();
    TypeName("Other");
    // Both kits changed in the kit editor meanwhile.
    Put32(Team() + CUSTOMSQUAD_T_HOME_KIT, 7);
    // The second word of the away kit, so the restore is also checked beyond a kit's first field.
    Put32(Team() + CUSTOMSQUAD_T_AWAY_KIT + 4, 9);
    squadType->selectHandler(squadType);
    CustomTeam_OnUpdate(screen);
    // Without a real difference from the saved team, the restore below would prove nothing.
    ASSERT_EQ(CustomSquad_TeamChanged(kSlot), 1);
    CustomTeam_Back();
    EXPECT_TRUE(PopupAsked("Popup_YN", CUSTOMTEAM_POPUP_CANCEL));
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("CustomTeam"));
    CustomTeam_OnPopupResult(screen, CUSTOMTEAM_POPUP_CANCEL, 2);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("CustomTeam")) << "\"No\" stays";
    CustomTeam_OnPopupResult(screen, CUSTOMTEAM_POPUP_CANCEL, CUSTOMTEAM_ANSWER_YES);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Base"));
    // Compares the whole record, so the name, the kits, the regenerated players and the in-use
    // byte must all have come back.
    EXPECT_EQ(std::memcmp(Team(), saved.data(), CUSTOMSQUAD_TEAM_BYTES), 0);
    EXPECT_STREQ(CustomSquad_GetTeamName(kSlot), "Saved FC");
    EXPECT_EQ(Team()[CUSTOMSQUAD_TEAM_IN_USE], 1) << "the slot still shows the saved team";
}

TEST_F(CustomTeamTest, SavingMarksTheTeamInUse)
{
    // Cleared first, so that the 1 at the end can only come from the save.
    Team()[CUSTOMSQUAD_TEAM_IN_USE] = 0;
    Open();
    CustomTeam_OnPopupResult(screen, CUSTOMTEAM_POPUP_SAVE, 2);
    EXPECT_EQ(Team()[CUSTOMSQUAD_TEAM_IN_USE], 0) << "\"No\" saves nothing";
    CustomTeam_OnPopupResult(screen, CUSTOMTEAM_POPUP_SAVE, CUSTOMTEAM_ANSWER_YES);
    EXPECT_EQ(Team()[CUSTOMSQUAD_TEAM_IN_USE], 1);
}

TEST_F(CustomTeamTest, TrophiesCountCareerEntriesOfTheTableAndTheCustomCups)
{
    // Each country takes five counters, so counter 9 is country 1 entry 4 (1 * 5 + 4) and counter
    // 10 is country 2 entry 0.
    uint8_t *counters = CustomSquad_GetTrophyCounters(Team());
    Put32(counters + 4 * 0, 2);  // country 0 entry 0
    Put32(counters + 4 * 1, 0);  // country 0 entry 1: never won
    Put32(counters + 4 * 3, 9);  // country 0 entry 3: not in the table
    Put32(counters + 4 * 9, 1);  // country 1 entry 4
    Put32(counters + 4 * 10, 4); // country 2 entry 0: the country has none
    Put32(counters + 4 * CUSTOMTEAM_CUSTOM_CUP_COUNTER, 3);
    // Counts the counters that are not zero and does not add them up: counter 0, counter 9 and the
    // custom cup give 3, although their values add up to 6.
    EXPECT_EQ(CustomTeam_CountTrophies(Team(), FrontEnd_GetCompsTable()), 3);
    Open();
    EXPECT_EQ(CustomTeam_GetTrophyCount(), 3);
    // The space before the digit rules out a longer number that merely ends in 3, such as 13.
    EXPECT_NE(std::string(text[3]->GetText()).find(" 3"), std::string::npos);
    EXPECT_EQ(CustomTeam_CountTrophies(nullptr, FrontEnd_GetCompsTable()), 0);
}

TEST_F(CustomTeamTest, ARowHandsItsPlayerToThePlayerEditorInTeamMode)
{
    CustomSquad_SetPlayerName(Team() + 5 * CUSTOMSQUAD_PLAYER_BYTES, 0, "R");
    CustomSquad_SetPlayerName(Team() + 5 * CUSTOMSQUAD_PLAYER_BYTES, 1, "Lowe");
    Open();
    EXPECT_STREQ(rows[5]->GetText(), "R.Lowe");
    EXPECT_EQ(rows[12]->selectHandler, &CustomTeam_OnPlayer);
    CustomTeam_OnPlayer(rows[5]);
    // The same address, not a copy: the player editor works directly on the record inside the
    // team.
    EXPECT_EQ(CustPlayEd_GetPlayerRecord(), Team() + 5 * CUSTOMSQUAD_PLAYER_BYTES);
    EXPECT_EQ(CustPlayEd_IsCareerMode(), 0);
    // Coming back from the editor counts as a change.
    CustomTeam_OnResume(screen);
    EXPECT_EQ(CustomTeam_IsChanged(), 1);
}

} // namespace
