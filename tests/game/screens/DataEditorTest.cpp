// The data editor: the menu's three modes, the competition list, the
// team-name grid and the player names, on a screen built in code over a
// small world of clubs and a competition table.
#include "game/data/ClubNameTable.h"
#include "game/data/DataEdit.h"
#include "game/data/EditTables.h"
#include "game/data/WorldDb.h"
#include "game/screens/CompName.h"
#include "game/screens/DataEditor.h"
#include "game/screens/NameEdMenu.h"
#include "game/screens/NameEdit.h"
#include "game/screens/PauseMen.h"
#include "game/screens/TeamName.h"
#include "game/screens/TestScreen.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "Core/file/LittleEndian.h"
#include "Core/text/Language.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/EditTablesWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// More than the 32 ids the team grid keeps and the 24 boxes it shows, so both limits are reached.
constexpr int kClubs = 40;

// Keys typed from the first character on; `fresh` empties the box first.
void Type(EditableBox *box, const char *text, bool fresh = true)
{
    // The box's editing state is put back at the end, so this works on an idle box as well as
    // between the two presses of Edit. With `fresh` false the old text stays and is typed over
    // from the first character.
    const bool editing = box->IsEditing();
    if (!editing) box->buffer.SetEditing(true);
    if (fresh) box->buffer.SetText("");
    box->buffer.SetCursor(0);
    for (const char *c = text; *c; c++) box->buffer.TypeCharacter(*c);
    if (!editing) box->buffer.SetEditing(false);
}

// Presses a box twice: starts typing, then (after the text) ends it.
void Edit(EditableBox *box, const char *text, bool fresh = true)
{
    // Goes through the box's own press and select, so the end of the typing is noticed and the
    // name stored. Type alone only changes the text.
    box->Press();
    box->OnSelect();
    Type(box, text, fresh);
    box->Press();
    box->OnSelect();
}

class DataEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The club name table outlives the world, so its entries are copied before anything can
        // change them and are put back in TearDown.
        for (int i = 0; i < kClubs; i++) saved.push_back(*ClubNameTable_GetEntry(i));
        TestWorld_MakePlayers(&attrib, &names, kClubs * 16, {});
        TestWorld_AddClubs(&attrib, kClubs);
        EditCompsSpec comps;
        std::strcpy(comps.countries[0].key, "GROUP_A");
        comps.countries[0].clubCount = 5;
        for (int i = 0; i < 5; i++) {
            // Gives "League A" to "League E", each with the same two clubs.
            std::snprintf(comps.countries[0].club[i].name, 16, "League %c", 'A' + i);
            comps.countries[0].club[i].teamCount = 2;
            comps.countries[0].club[i].clubs[0] = TestWorld_Club(0);
            comps.countries[0].club[i].clubs[1] = TestWorld_Club(1);
        }
        std::strcpy(comps.countries[1].key, "GROUP_B");
        comps.countries[1].clubCount = 2;
        std::strcpy(comps.countries[1].club[0].name, "Fen Shield");
        std::strcpy(comps.countries[1].club[1].name, "Fen Bowl");
        for (int h = 0; h < 6; h++) std::snprintf(comps.head[h].name, 16, "Cup %d", h);
        std::strcpy(comps.head[4].name, "Cup 2"); // two entries of one name
        world.WriteRaw("SPUTBL.DAT", EditTablesWriter_Spu(EditSpuSpec()));
        world.WriteRaw("COMPS.DAT", EditTablesWriter_Comps(comps));
        world.Start(&attrib, &names);
        // Club 0's first player has no first name.
        WorldDb_SetPlayerFirstName(0, "");
        // Name order differs from list order: the last club sorts first.
        for (int i = 0; i < kClubs; i++) {
            char name[32];
            // Club 0 becomes "Club 39" and club 39 becomes "Club 00", so place i of a list in name
            // order holds Club(39 - i).
            std::snprintf(name, sizeof name, "Club %02d", kClubs - 1 - i);
            WorldDb_RenameClub(TestWorld_Club(i), name);
        }
        // The editor works in this buffer through the pointer it is given, so the tests read edits
        // straight from `record`. The vector must keep its size while the pointer is set.
        record.assign(DATAEDIT_BYTES, 0);
        DataEdit_SetRecord(record.data());
        ScoreEntrySwitch = 0;
        CompName_ResetCheats();
        BuildScreens();
    }
    void TearDown() override
    {
        // The once-only cheats and the stars switch outlive a screen.
        CompName_ResetCheats();
        ScoreEntrySwitch = 0;
        NameEdit_SetStarsSwitch(nullptr);
        screens.Free();
        // Taken away while the buffer still exists, since the vector is destroyed along with the
        // fixture.
        DataEdit_SetRecord(nullptr);
        world.Stop();
        for (size_t i = 0; i < saved.size(); i++) *ClubNameTable_GetEntry((int)i) = saved[i];
    }

    // The first gadget has the bare name and the others "_1", "_2" and so on, so the index in the
    // returned vector equals the suffix.
    template <class T> std::vector<T *> Grid(Panel *p, const char *name, int n)
    {
        std::vector<T *> out;
        for (int i = 0; i < n; i++) out.push_back(screens.Add<T>(p, i ? (std::string(name) + "_" + std::to_string(i)).c_str() : name));
        return out;
    }
    void BuildScreens()
    {
        screens.Make({"Base", "NameEdMenu", "DataEditor", "Other"});
        screens.MakePopups();
        Panel *menu = screens.AddPanel("NameEdMenu", "NameEd");
        for (const char *n : {"CompNames", "TeamNames", "PlayerNames"}) screens.Add<SelectableButton>(menu, n);
        screens.AddPanel("DataEditor", "Header");
        type = screens.AddPanel("DataEditor", "TeamSelType");
        for (const char *n : {"TeamType", "Region", "Competition", "Team"}) settings.push_back(screens.Add<SettingButton>(type, n));
        for (SettingButton *b : settings) b->height = 24.0f;
        sbCompetition = screens.Add<TextBox>(type, "SB_Competition");
        sbTeam = screens.Add<TextBox>(type, "SB_Team");
        background = screens.Add<PlainBox>(type, "Background");
        // Differs from the height of every mode (64, 92 and 120), so a check on it shows that the
        // editor has set it.
        background->height = 116.0f;
        shadow = screens.Add<PlainBox>(type, "Shadowbox");
        Panel *list = screens.AddPanel("DataEditor", "TeamList");
        unlockSpr = screens.Add<PlainBox>(list, "UnlockSpr");
        screens.Add<StarsBox>(list, "UnlockStars");
        compEdit = screens.AddPanel("DataEditor", "CompEdit");
        teamEdit = screens.AddPanel("DataEditor", "TeamEdit");
        for (Panel *p : {compEdit, teamEdit}) {
            for (const char *n : {"BGBox", "MainShadbox", "UpArrow", "DownArrow"}) screens.Add<PlainBox>(p, n);
            p->FindGadget("BGBox")->width = 588.0f;
        }
        // Both panels use the same gadget names, so a box must be looked up in its own panel.
        compBoxes = Grid<EditableBox>(compEdit, "TeamBox", 24);
        compStars = Grid<StarsBox>(compEdit, "StarBox", 24);
        teamBoxes = Grid<EditableBox>(teamEdit, "TeamBox", 24);
        teamStars = Grid<StarsBox>(teamEdit, "StarBox", 24);
        dataEdit = screens.AddPanel("DataEditor", "DataEdit");
        Grid<TextBox>(dataEdit, "NumbersBox", 8);
        nameBoxes = Grid<EditableBox>(dataEdit, "NamesBox", 8);
        Grid<TextBox>(dataEdit, "PlayerTypeBox", 8);
        playerStars = Grid<StarsBox>(dataEdit, "StarBox", 8);
        Grid<TextBox>(dataEdit, "NumbersBox2", 8);
        // The second column is appended, which makes the index in nameBoxes the player's place in
        // the squad, 0 to 15.
        for (EditableBox *b : Grid<EditableBox>(dataEdit, "NamesBox2", 8)) nameBoxes.push_back(b);
        Grid<TextBox>(dataEdit, "PlayerTypeBox2", 8);
        Grid<StarsBox>(dataEdit, "StarBox2", 8);
        screens.AddPanel("DataEditor", "Tooltip");
        // The template dispatcher's handlers.
        compEdit->enterHandler = compEdit->resumeHandler = CompName_OnEnter;
        compEdit->exitDoneHandler = CompName_OnLeave;
        compEdit->tickHandler = CompName_OnUpdate;
        teamEdit->enterHandler = teamEdit->resumeHandler = TeamName_OnEnter;
        teamEdit->tickHandler = TeamName_OnUpdate;
        dataEdit->enterHandler = dataEdit->resumeHandler = NameEdit_OnEnter;
        dataEdit->tickHandler = NameEdit_OnUpdate;
        // Binding comes last, when the panels and gadgets of both screens exist.
        NameEdMenu_Bind(Screen_FindByName("NameEdMenu"));
        DataEditor_Bind(Screen_FindByName("DataEditor"));
    }
    // Opens the editor from the menu's button of the mode.
    Screen *Open(int mode)
    {
        // Indexed by the mode, so the order must match the mode values: competitions, teams,
        // players.
        static const char *const kButtons[DATAEDITOR_MODES] = {"CompNames", "TeamNames", "PlayerNames"};
        ScreenStack_Push("NameEdMenu");
        SelectableButton *b = Gadget_AsSelectable(Screen_FindByName("NameEdMenu")->FindPanelGadget("NameEd", kButtons[mode]));
        b->OnSelect();
        // Returns whatever screen is now on top, so a caller can check that the editor really
        // opened.
        return ScreenStack_GetCurrentScreen();
    }
    Screen *Editor() { return Screen_FindByName("DataEditor"); }
    int32_t Club(int i) { return TestWorld_Club(i); }
    // The name starts 4 bytes into the club's entry. The club must have an entry in the record.
    const char *EntryName(int32_t club) { return (const char *)DataEdit_FindClubEntry(record.data(), club) + 4; }
    const char *PlayerText(int32_t club, int k)
    {
        // The player slots start 36 bytes into the entry, 24 bytes apart, with the text 4 bytes
        // into each. Player 3's text is therefore at 36 + 72 + 4 = 112.
        return (const char *)DataEdit_FindClubEntry(record.data(), club) + 36 + 24 * k + 4;
    }

    std::vector<ClubNameEntry> saved;
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
    std::vector<uint8_t> record;
    ScreenSet screens;
    Panel *type = nullptr, *compEdit = nullptr, *teamEdit = nullptr, *dataEdit = nullptr;
    std::vector<SettingButton *> settings;
    TextBox *sbCompetition = nullptr, *sbTeam = nullptr;
    PlainBox *background = nullptr, *shadow = nullptr, *unlockSpr = nullptr;
    std::vector<EditableBox *> compBoxes, teamBoxes, nameBoxes;
    std::vector<StarsBox *> compStars, teamStars, playerStars;
};

TEST_F(DataEditorTest, EachMenuButtonOpensItsModeWithItsPanelsRowsAndListModes)
{
    struct Case {
        int mode;
        const char *subtitle;
        const char *open;
        bool competition, team, sprite;
        int listMode;
        // The background grows by 28 for each setting shown: two settings give 64, three give 92
        // and four give 120.
        float height;
    } cases[] = {
        {DATAEDITOR_MODE_COMPETITIONS, "COMPETITION_NAMES", "CompEdit", false, false, true, DATAEDITOR_LIST_COMPETITIONS, 64.0f},
        {DATAEDITOR_MODE_TEAMS, "TEAM_NAMES", "TeamEdit", true, false, false, DATAEDITOR_LIST_TEAMS, 92.0f},
        {DATAEDITOR_MODE_PLAYERS, "PLAYER_NAMES", "DataEdit", true, true, false, DATAEDITOR_LIST_PLAYERS, 120.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case starts from the same stack, without the menu and editor left by the one
        // before.
        ScreenStack_Reset();
        ScreenStack_Push("Base");
        Screen *s = Open(c.mode);
        ASSERT_EQ(s, Editor());
        EXPECT_EQ(DataEditor_GetMode(), c.mode);
        EXPECT_STREQ(s->subtitle, Language_GetString(c.subtitle, LANGUAGE_FRONTEND));
        for (const char *p : {"CompEdit", "TeamEdit", "DataEdit"})
            EXPECT_EQ(s->FindPanel(p)->IsVisible(), std::strcmp(p, c.open) == 0) << p;
        EXPECT_EQ(!settings[2]->IsHidden(), c.competition);
        EXPECT_EQ(!sbCompetition->IsHidden(), c.competition);
        EXPECT_EQ(!settings[3]->IsHidden(), c.team);
        EXPECT_EQ(!sbTeam->IsHidden(), c.team);
        EXPECT_EQ(!unlockSpr->IsHidden(), c.sprite);
        EXPECT_FLOAT_EQ(background->height, c.height);
        EXPECT_FLOAT_EQ(shadow->height, c.height + DATAEDITOR_SHADOW_EXTRA);
        EXPECT_EQ(CompName_GetMode(), c.listMode);
        EXPECT_EQ(TeamName_GetMode(), c.listMode);
        EXPECT_EQ(NameEdit_GetMode(), c.listMode);
        // The mode's own list takes port 0.
        EXPECT_EQ(s->GetPortPanelRecord(0), s->FindPanel(c.mode == 0 ? "CompEdit" : c.open)) ;
    }
}

TEST_F(DataEditorTest, PlayerModeShowsTheFirstClubsPlayersAndFollowsTheTeamSetting)
{
    Open(DATAEDITOR_MODE_PLAYERS);
    // The last argument is the place in the list: 0 is the first club here, and 1 below is the
    // club that one select moves to.
    const int32_t first = PreMatchV_GetListClub(0, 0, 0, 0);
    EXPECT_EQ(DataEditor_GetSelectedClub(), first);
    EXPECT_EQ(NameEdit_GetClub(), first);
    EXPECT_STREQ(NameEdit_GetRowText(1), PlayerText(first, 1));
    EXPECT_EQ(settings[3]->GetItemCount(), kClubs);
    // The next club by the team setting's select key.
    DataEditor_CycleSetting(settings[3]);
    EXPECT_EQ(DataEditor_GetSelectedClub(), PreMatchV_GetListClub(0, 0, 0, 1));
    EXPECT_EQ(NameEdit_GetClub(), PreMatchV_GetListClub(0, 0, 0, 1));
    // A club renamed in the record shows its new name among the items.
    std::strcpy((char *)DataEdit_FindClubEntry(record.data(), first) + 4, "Renamed Town");
    // The change above touches only the record. Switching the type away and back makes the editor
    // build the team items again, and they must then take the name from the record.
    DataEditor_CycleSetting(settings[0]); // national teams
    DataEditor_CycleSetting(settings[0]); // clubs again
    EXPECT_STREQ(settings[3]->items[0], "Renamed Town");
}

TEST_F(DataEditorTest, ASettingWithOneItemIgnoresSelectAndChanges)
{
    Open(DATAEDITOR_MODE_PLAYERS);
    DataEditor_CycleSetting(settings[0]); // national teams: one competition item
    // The test means something only if the setting really has a single item.
    ASSERT_EQ(settings[2]->GetItemCount(), 1);
    const int32_t club = NameEdit_GetClub();
    settings[2]->SetSelectedItem(0);
    DataEditor_CycleSetting(settings[2]);
    // The change handler is called directly as well, since a change can arrive without a select.
    DataEditor_OnCompetitionChanged();
    EXPECT_EQ(settings[2]->GetSelectedItem(), 0);
    EXPECT_EQ(NameEdit_GetClub(), club);
    // Region 0 has one national team: the team setting does nothing.
    ASSERT_EQ(settings[3]->GetItemCount(), 1);
    DataEditor_CycleSetting(settings[3]);
    EXPECT_EQ(settings[3]->GetSelectedItem(), 0);
}

TEST_F(DataEditorTest, TeamModeShowsTheFirst24ClubsInNameOrderAndKeeps32Ids)
{
    Open(DATAEDITOR_MODE_TEAMS);
    int count = 0;
    const int32_t *ids = TeamName_GetClubs(&count);
    // 40 clubs in the league: the grid keeps 32 ids and shows 24.
    EXPECT_EQ(count, TEAMNAME_IDS);
    for (int i = 0; i < 24; i++) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "Club %02d", i);
        EXPECT_STREQ(teamBoxes[i]->buffer.GetText(), expected) << i;
        // Box 0 shows "Club 00", which is club 39. The ids must follow the same name order as the
        // texts, or an edit would reach the wrong club.
        EXPECT_EQ(ids[i], Club(kClubs - 1 - i));
        EXPECT_FALSE(teamBoxes[i]->IsHidden());
    }
    // The focused box names the club the preview shows.
    teamEdit->SetFocus(teamBoxes[5]);
    EXPECT_EQ(TeamName_GetFocusedClub(teamEdit), Club(kClubs - 1 - 5));
    // The team setting is hidden in this mode, so the selected club comes from the focused box.
    EXPECT_EQ(DataEditor_GetSelectedClub(), Club(kClubs - 1 - 5));
    // The preview is brought up to date by the panel's tick, so one is run before it is read.
    TeamName_OnUpdate(teamEdit, 1, 0.0f);
    EXPECT_EQ(TeamName_GetPreviewClub(), Club(kClubs - 1 - 5));
}

TEST_F(DataEditorTest, TeamNameEditsAreStoredWithTheirMarkAndShowOnRefill)
{
    Open(DATAEDITOR_MODE_TEAMS);
    EXPECT_EQ(DataEditor_IsChanged(), 0);
    teamEdit->SetFocus(teamBoxes[2]);
    Edit(teamBoxes[2], "Newtown Rovers");
    // Box 2 holds club 37, which SetUp named "Club 02".
    const int32_t club = Club(kClubs - 1 - 2);
    EXPECT_STREQ(EntryName(club), "Newtown Rovers");
    // The mark is a 32-bit little-endian number inside the entry, so it is read byte-wise from the
    // record.
    EXPECT_EQ((int32_t)LittleEndian_U32(DataEdit_FindClubEntry(record.data(), club) + DATAEDITOR_ENTRY_MARK), 1);
    EXPECT_EQ(DataEditor_IsChanged(), 1);
    // Another club's entry keeps no mark.
    EXPECT_EQ((int32_t)LittleEndian_U32(DataEdit_FindClubEntry(record.data(), Club(0)) + DATAEDITOR_ENTRY_MARK), 0);
    TeamName_FillGrid(0, 0, 0);
    int count = 0;
    const int32_t *ids = TeamName_GetClubs(&count);
    // The club is looked up by id, so the check does not depend on its box. By its new name it
    // would come last of the 40 clubs and miss the 24 boxes, so the order cannot come from the
    // edited name.
    int shownAt = -1;
    for (int i = 0; i < 24; i++)
        if (ids[i] == club) shownAt = i;
    ASSERT_GE(shownAt, 0);
    EXPECT_STREQ(teamBoxes[shownAt]->buffer.GetText(), "Newtown Rovers");
    // The database keeps the old name until "CONTINUE".
    EXPECT_STREQ(WorldDb_GetClubName(club), "Club 02");
    // This is the step that carries the record's names over to the database and leaves the editor.
    DataEditor_Continue(nullptr);
    EXPECT_STREQ(WorldDb_GetClubName(club), "Newtown Rovers");
    EXPECT_NE(ScreenStack_GetCurrentScreen(), Editor());
}

TEST_F(DataEditorTest, UntilAListIsFilledTheGridShowsPlaceholders)
{
    DataEdit_SetRecord(nullptr);
    // In another list's mode and without a record, entering the panel leaves the grid unfilled,
    // which is the state under test.
    TeamName_SetMode(DATAEDITOR_LIST_PLAYERS);
    TeamName_OnEnter(teamEdit);
    for (int i = 0; i < 24; i++) {
        EXPECT_STREQ(teamBoxes[i]->buffer.GetText(), TEAMNAME_PLACEHOLDER);
        // Only the range of the placeholder stars is checked, since their exact values are not
        // fixed here.
        EXPECT_GE(teamStars[i]->GetValue(), 1.0f);
        EXPECT_LE(teamStars[i]->GetValue(), 5.0f);
    }
    // A short list hides the boxes after it and empties their stars.
    TeamName_FillGrid(4, 0, 1); // Europe: 16 national teams
    // The 16 teams take boxes 0 to 15, so 15 and 16 are the last one used and the first one
    // hidden.
    EXPECT_FALSE(teamBoxes[15]->IsHidden());
    EXPECT_TRUE(teamBoxes[16]->IsHidden());
    EXPECT_EQ(teamStars[16]->GetValue(), 0.0f);
}

TEST_F(DataEditorTest, ContinueWhileTypingDoesNothing)
{
    Open(DATAEDITOR_MODE_PLAYERS);
    dataEdit->SetFocus(nameBoxes[0]);
    // The box being typed in is the focused one of the panel on port 0, as it is when a player
    // types.
    Editor()->SetPortPanel(dataEdit, 0);
    nameBoxes[0]->Press();
    ASSERT_TRUE(nameBoxes[0]->IsEditing());
    DataEditor_Continue(nullptr);
    EXPECT_EQ(ScreenStack_GetCurrentScreen(), Editor());
    // The second press ends the typing, and the same call that was ignored above now leaves the
    // editor.
    nameBoxes[0]->Press();
    DataEditor_Continue(nullptr);
    EXPECT_NE(ScreenStack_GetCurrentScreen(), Editor());
}

TEST_F(DataEditorTest, BackLeavesAtOnceWithoutEditsAndAsksAfterOne)
{
    Open(DATAEDITOR_MODE_PLAYERS);
    // The result is 0 both when the editor leaves at once and when it asks first, so the screen
    // and the popup have to tell the two apart.
    EXPECT_EQ(DataEditor_FilterInput(Editor(), 0, SCREENINPUT_BACK), 0);
    EXPECT_EQ(ScreenStack_GetCurrentScreen(), Screen_FindByName("NameEdMenu"));
    EXPECT_FALSE(Popup_IsPending());

    Open(DATAEDITOR_MODE_PLAYERS);
    const int32_t club = NameEdit_GetClub();
    // Room for a whole squad: SetUp makes 16 players for each club.
    int32_t squad[16];
    ASSERT_TRUE(WorldDb_GetClubPlayerIds(club, squad));
    dataEdit->SetFocus(nameBoxes[3]);
    // The Q goes to place 0, the stop at place 1 is skipped, and "Tarrow" goes on from place 2.
    // Since `fresh` is false, the text with its stop is kept and typed over.
    Edit(nameBoxes[3], "QTarrow", false); // the full stop is fixed
    EXPECT_STREQ(PlayerText(club, 3), "Q.Tarrow");
    EXPECT_EQ(DataEditor_FilterInput(Editor(), 0, SCREENINPUT_BACK), 0);
    ASSERT_TRUE(Popup_IsPending());
    EXPECT_STREQ(Popup_GetRequestLayout(), "Popup_YN");
    EXPECT_EQ(Popup_GetRequestKind(), DATAEDITOR_POPUP_BACK);
    // The front end opens the question; its buttons close it before the
    // answer reaches the screen.
    Popup_OpenPending();
    EXPECT_FALSE(Popup_IsPending());
    // The opened question lies on the stack above the editor, so one pop brings the editor back to
    // the top.
    ScreenStack_Pop(1);
    EXPECT_EQ(ScreenStack_GetCurrentScreen(), Editor());
    DataEditor_OnPopupResult(Editor(), DATAEDITOR_POPUP_BACK, 2); // "No"
    EXPECT_EQ(ScreenStack_GetCurrentScreen(), Editor());
    DataEditor_OnPopupResult(Editor(), DATAEDITOR_POPUP_BACK, DATAEDITOR_ANSWER_YES);
    EXPECT_EQ(ScreenStack_GetCurrentScreen(), Screen_FindByName("NameEdMenu"));
    // Left without writing: the database keeps its name.
    EXPECT_EQ(std::string(WorldDb_GetPlayerSurname(squad[3])), "P" + std::to_string(squad[3]));
}

TEST_F(DataEditorTest, ResumeKeepsTheTeamChoiceAndItsList)
{
    Open(DATAEDITOR_MODE_TEAMS);
    // The selection is set by hand, so the matching change handler is called after it. The type
    // goes first because it decides which regions there are.
    settings[0]->SetSelectedItem(1);
    DataEditor_OnTypeChanged();
    settings[1]->SetSelectedItem(4);
    DataEditor_OnRegionChanged();
    ScreenStack_Push("Other");
    ScreenStack_Pop(1);
    ASSERT_EQ(ScreenStack_GetCurrentScreen(), Editor());
    EXPECT_EQ(settings[0]->GetSelectedItem(), 1);
    EXPECT_EQ(settings[1]->GetSelectedItem(), 4);
    int count = 0;
    const int32_t *ids = TeamName_GetClubs(&count);
    // The 16 national teams of region 4. A resume that fell back to the first type and region
    // would list the 32 club ids instead.
    EXPECT_EQ(count, 16);
    EXPECT_EQ(ids[0], PreMatchV_GetNationalRegion(4)->teams[0]);
}

TEST_F(DataEditorTest, BackFromTheSaveRestoresThePanelAndFocusOnce)
{
    Open(DATAEDITOR_MODE_PLAYERS);
    settings[3]->SetSelectedItem(2);
    DataEditor_OnTeamChanged();
    const int32_t club = NameEdit_GetClub();
    Editor()->SetPortPanel(dataEdit, 0);
    dataEdit->SetFocus(nameBoxes[3]);
    // The port panel and the focused box are noted here, for the return from the save.
    DataEditor_SaveAndExit(nullptr);
    // Back from the save's screens (the save not made) to the editor.
    int pops = 0;
    // Pops at most four screens, so the test does not depend on how many the save opens and cannot
    // loop forever. If it opened none, "Other" is pushed and popped to cause the resume.
    for (; pops < 4 && ScreenStack_GetCurrentScreen() != Editor(); pops++) ScreenStack_Pop(1);
    if (pops == 0) {
        ScreenStack_Push("Other");
        ScreenStack_Pop(1);
    }
    ASSERT_EQ(ScreenStack_GetCurrentScreen(), Editor());
    EXPECT_EQ(Editor()->GetPortPanelRecord(0), dataEdit);
    EXPECT_EQ(dataEdit->GetFocused(), nameBoxes[3]);
    EXPECT_EQ(settings[3]->GetSelectedItem(), 2);
    EXPECT_EQ(NameEdit_GetClub(), club);
    // Remembered for that one return: a later resume leaves port 0 to the
    // list with its first box.
    dataEdit->SetFocus(nameBoxes[5]);
    ScreenStack_Push("Other");
    ScreenStack_Pop(1);
    EXPECT_EQ(Editor()->GetPortPanelRecord(0), dataEdit);
    EXPECT_EQ(dataEdit->GetFocused(), nameBoxes[0]);
}

TEST_F(DataEditorTest, CompetitionListsNationalAndInternationalEntries)
{
    Open(DATAEDITOR_MODE_COMPETITIONS);
    // No club belongs to a competition row, so -1 stands for none.
    EXPECT_EQ(DataEditor_GetSelectedClub(), -1);
    // Group 0: five entries in two rows; the sixth box onward hidden.
    EXPECT_EQ(CompName_GetListedCount(), 5);
    EXPECT_EQ(settings[1]->GetItemCount(), COMPNAME_GROUPS);
    EXPECT_STREQ(compBoxes[4]->buffer.GetText(), "League E");
    EXPECT_FALSE(compBoxes[4]->IsHidden());
    EXPECT_TRUE(compBoxes[5]->IsHidden());
    EXPECT_TRUE(compStars[5]->IsHidden());
    // Two rows give 32 + 4 - 2 + 16 = 50, and the shadow box is 32 higher, 82.
    EXPECT_FLOAT_EQ(compEdit->FindGadget("BGBox")->height, 2 * 16 + 2 * 2 - 2 + 16);
    EXPECT_FLOAT_EQ(compEdit->FindGadget("MainShadbox")->height, 2 * 16 + 2 * 2 - 2 + 16 + 32);
    EXPECT_STREQ(CompName_GetGraphic(), "EurCupsMed");
    // A name stops at 14 characters (further keys replace the last).
    compEdit->SetFocus(compBoxes[1]);
    Edit(compBoxes[1], "The Long League Name");
    // The typed name has 20 characters, so the limit is really reached.
    EXPECT_EQ(compBoxes[1]->buffer.Length(), COMPNAME_NAME_CHARS);
    Edit(compBoxes[1], "Dale Cup");
    // In group 0 the box index is also the slot index, so box 1 writes slot 1.
    EXPECT_STREQ((const char *)DataEdit_GetCompNameSlot(record.data(), 1), "Dale Cup");
    EXPECT_EQ(DataEditor_IsChanged(), 1);
    // The national graphic's frame follows the focus, two on in group 0.
    CompName_OnUpdate(compEdit, 1, 0.0f);
    // Box 1 has the focus, so the frame is 1 + 2 = 3. In group 1 below the shift does not apply
    // and the same box gives frame 1.
    EXPECT_EQ(CompName_GetGraphicFrame(), 1 + COMPNAME_GROUP0_FRAME_SHIFT);
    settings[1]->SetSelectedItem(1);
    DataEditor_OnRegionChanged();
    // Changing the region sets the flag back to 0, although a name was edited before it.
    EXPECT_EQ(DataEditor_IsChanged(), 0);
    EXPECT_EQ(CompName_GetListedCount(), 2);
    EXPECT_STREQ(compBoxes[0]->buffer.GetText(), "Fen Shield");
    EXPECT_STREQ(CompName_GetGraphic(), "EngCupsMed");
    compEdit->SetFocus(compBoxes[1]);
    CompName_OnUpdate(compEdit, 1, 0.0f);
    EXPECT_EQ(CompName_GetGraphicFrame(), 1);
    // International: the six names are the regions; a region lists the
    // entries of its name.
    settings[0]->SetSelectedItem(COMPNAME_TYPE_INTERNATIONAL);
    DataEditor_OnTypeChanged();
    EXPECT_EQ(settings[1]->GetItemCount(), COMPNAME_HEADS);
    EXPECT_STREQ(CompName_GetGraphic(), COMPNAME_INTERNATIONAL_SPRITE);
    settings[1]->SetSelectedItem(2);
    DataEditor_OnRegionChanged();
    EXPECT_EQ(CompName_GetListedCount(), 2); // entries 2 and 4 share the name
    // For international competitions the frame follows the chosen region, 2, and not the focused
    // box.
    EXPECT_EQ(CompName_GetGraphicFrame(), 2);
    compEdit->SetFocus(compBoxes[1]);
    Edit(compBoxes[1], "Hill Trophy");
    // Box 1 is the second match for "Cup 2", which is entry 4. An edit must go to the entry behind
    // the box and leave entry 2, which had the same name, as it was.
    EXPECT_STREQ((const char *)DataEdit_GetHeadNameSlot(record.data(), 4), "Hill Trophy");
    EXPECT_STREQ((const char *)DataEdit_GetHeadNameSlot(record.data(), 2), "Cup 2");
}

TEST_F(DataEditorTest, EachCheatNameWorksOnceAndOnlyInItsOwnBox)
{
    Open(DATAEDITOR_MODE_COMPETITIONS);
    // Typed into box 1 while the name belongs to box 0. The update looks at the text itself, so
    // the typing need not be ended with a press.
    Type(compBoxes[1], COMPNAME_CHEAT_SCORE_ENTRY);
    CompName_OnUpdate(compEdit, 1, 0.0f);
    EXPECT_EQ(ScoreEntrySwitch, 0);
    Type(compBoxes[0], COMPNAME_CHEAT_SCORE_ENTRY);
    CompName_OnUpdate(compEdit, 1, 0.0f);
    EXPECT_EQ(ScoreEntrySwitch, 1);
    EXPECT_EQ(CompName_CheatUsed(COMPNAME_CHEAT_SCORE_ENTRY_BOX), 1);
    // The name is still in box 0, so only the note that it was used keeps the next update from
    // setting the switch again.
    ScoreEntrySwitch = 0;
    CompName_OnUpdate(compEdit, 1, 0.0f);
    EXPECT_EQ(ScoreEntrySwitch, 0); // once only
    Type(compBoxes[0], COMPNAME_CHEAT_UNLOCK);
    CompName_OnUpdate(compEdit, 1, 0.0f);
    // The box that worked for the first cheat must not accept the second, whose own box is 4.
    EXPECT_EQ(CompName_CheatUsed(COMPNAME_CHEAT_UNLOCK_BOX), 0);
    Type(compBoxes[4], COMPNAME_CHEAT_UNLOCK);
    CompName_OnUpdate(compEdit, 1, 0.0f);
    EXPECT_EQ(CompName_CheatUsed(COMPNAME_CHEAT_UNLOCK_BOX), 1);
}

TEST_F(DataEditorTest, PlayerNamesComeFromTheRecordElseTheDatabase)
{
    // Not the player list's own mode: this test fills the rows itself through
    // PauseMen_FillPlayerNames.
    NameEdit_SetMode(DATAEDITOR_LIST_TEAMS);
    NameEdit_OnEnter(dataEdit);
    NameEdit_PrepareBoxes();
    // The full stop is fixed at position 1 and a name stops at 16.
    EXPECT_EQ(nameBoxes[0]->buffer.fixed[NAMEEDIT_STOP_AT], '.');
    Type(nameBoxes[0], "ABCDEFGHIJKLMNOPQRSTU");
    // 21 letters are typed and the fixed stop takes one place, so the limit of 16 is passed.
    EXPECT_EQ(nameBoxes[0]->buffer.Length(), NAMEEDIT_NAME_CHARS);

    // Without an entry: "%c.%s" of the database, a blank for no first name.
    DataEdit_SetRecord(nullptr);
    PauseMen_FillPlayerNames(Club(0));
    // The blank stands in for the missing first name and keeps the full stop at position 1, where
    // the box has it fixed.
    EXPECT_STREQ(NameEdit_GetRowText(0), " .P0");
    EXPECT_STREQ(NameEdit_GetRowText(1), "F.P1");
    // Edits of a club without an entry are not stored.
    NameEdit_StoreNames(Club(0), 1);
    DataEdit_SetRecord(record.data());
    DataEdit_LoadFromDatabase(record.data());
    // Set after the load, which fills the record from the database. Player 2's slot is at 36 + 48
    // = 84 in the entry, and no rename reaches the database.
    DataEdit_SetEntry(DataEdit_FindClubEntry(record.data(), Club(0)) + 36 + 24 * 2, 2, "Z.Stored");
    PauseMen_FillPlayerNames(Club(0));
    EXPECT_STREQ(NameEdit_GetRowText(2), "Z.Stored");
    EXPECT_EQ(NameEdit_GetClub(), Club(0));
    EXPECT_EQ(NameEdit_GetRefresh(), 1);

    // A name of the full 16 characters is stored whole, never dropped.
    Type(nameBoxes[5], "ASixteencharsxy", false);
    NameEdit_StoreNames(Club(0), 1);
    // 15 typed letters and the fixed stop make exactly 16 characters, the longest name a box
    // takes.
    EXPECT_STREQ(PlayerText(Club(0), 5), "A.Sixteencharsxy");
    EXPECT_EQ((int32_t)LittleEndian_U32(DataEdit_FindClubEntry(record.data(), Club(0)) + DATAEDITOR_ENTRY_MARK), 1);
    // Storing writes the club's rows back, and row 2 was filled from the record, so the earlier
    // edit survives.
    EXPECT_STREQ(PlayerText(Club(0), 2), "Z.Stored");
}

TEST_F(DataEditorTest, StarsShowOnlyWithTheSwitch)
{
    int on = 0;
    NameEdit_SetMode(DATAEDITOR_LIST_TEAMS);
    NameEdit_SetStarsSwitch(nullptr);
    NameEdit_OnEnter(dataEdit);
    EXPECT_TRUE(playerStars[0]->IsHidden());
    // The address is kept, not the value: setting `on` to 1 below works without another call. The
    // variable is local to this test, so TearDown takes the address away again.
    NameEdit_SetStarsSwitch(&on);
    NameEdit_OnEnter(dataEdit);
    // A switch that is present but 0 hides the stars just as a missing one does.
    EXPECT_TRUE(playerStars[0]->IsHidden());
    on = 1;
    NameEdit_OnEnter(dataEdit);
    EXPECT_FALSE(playerStars[0]->IsHidden());
}

} // namespace
