// A league saved through the flow's own operations into slot 2 of a main
// game folder it created, then found again as a player does: the saved
// competition button's flow lists it on "Load" with its name and date, and
// choosing the row loads the same record, byte for byte, and goes on to
// "League".
#include "Core/file/File.h"
#include "Core/file/LittleEndian.h"
#include "Core/file/Memcard.h"
#include "Core/text/Language.h"
#include "game/data/ClubNameTable.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/SaveGame.h"
#include "game/screens/Load.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/layout/Text.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One test takes a league through the save flow and back through the "Load" screen. It starts four
// clubs in the game's one competition, saves to slot 2, keeps the payload read from the file,
// zeroes the working record and loads the slot again. The tournament buffer held by GameData is
// shared by both halves, so the zeroing is what makes the last comparison prove a load. Hooks and
// text are set up before the screens, and the rows are added before Load_Bind looks for them.
constexpr int kClubs = 4;

// Gives yes to whatever the save code asks, whichever question and choices it is handed, so no
// step waits for a player.
int AnswerYes(int, const char *const[3], int) { return SAVEFLOW_ANSWER_YES; }

TEST(LeagueSaveLoad, SavedToSlotTwoListedOnLoadAndLoadedBack)
{
    TestTempDir docs;
    // Directs the saves into the temporary directory, where the test later reads Tournaments2.dat
    // back by its path.
    setenv("TW_DOCUMENTS_DIR", docs.File("docs").c_str(), 1);
    TestClubWorld world;
    world.Start(kClubs, {}, false);
    Memcard_Init(nullptr);
    Text_Init();
    // The lookup hands each key back as its own text, so the strings expected below are keys such
    // as STR_EMPTY and not words of a language.
    Language_SetLookup([](const char *key, int) -> const char * { return key; });
    SaveFlow_SetHooks(nullptr);
    SaveFlow_Install();
    // Static, so the address handed over stays good for as long as the hooks are set.
    static const SaveGameHooks kPlayer = {nullptr, AnswerYes, nullptr, nullptr, nullptr, nullptr, nullptr};
    SaveGame_SetHooks(&kPlayer);

    Competition_Construct(GameData::GetCompetition());
    CompetitionRules rules;
    Competition_InitRules(&rules);
    rules.kind = COMPETITION_LEAGUE;
    rules.teamCount = kClubs;
    rules.legs = 2;
    rules.groupCount = 1;
    rules.qualifiers = 1;
    std::strcpy(rules.name, "Brenmoor League");
    for (int i = 0; i < kClubs; i++) rules.teams[i] = CompetitionRulesTeam{ClubNameTable_GetEntry(i)->clubId, i == 0};
    ASSERT_EQ(Competition_Start(GameData::GetCompetition(), &rules), COMPSTART_OK);
    SaveBuffer *tournament = GameData::GetTournamentSave();
    ASSERT_TRUE(tournament && tournament->valid);

    ScreenSet screens;
    screens.Make({"StartScrn", "TestScreen", "Fixtures", "League", "Load", "SelMemCrd"});
    Panel *list = screens.AddPanel("Load", "LoadPnl");
    // rows[i] and dates[i] both belong to slot i. Slot 0 has the plain name and the others a
    // suffix, LoadButton_00_01 for slot 1, a pattern that holds up to slot 9.
    std::vector<SelectableButton *> rows;
    rows.push_back(screens.Add<SelectableButton>(list, "LoadButton"));
    for (int i = 1; i < LOAD_ROWS; i++)
        rows.push_back(screens.Add<SelectableButton>(list, ("LoadButton_00_0" + std::to_string(i)).c_str()));
    std::vector<TextBox *> dates;
    dates.push_back(screens.Add<TextBox>(list, "DateButton"));
    for (int i = 1; i < LOAD_ROWS; i++)
        dates.push_back(screens.Add<TextBox>(list, ("DateButton_00_0" + std::to_string(i)).c_str()));
    Screen *load = Screen_FindByName("Load");
    Load_Bind(load);

    // Saved from the league screen: the flow offers to create the folder
    // (yes), and the row chosen is slot 2.
    ScreenStack_Push("League");
    SaveFlow_Start(SAVEFLOW_SAVE, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_TOURNAMENTS, SAVEFOLDER_MAIN,
                   SAVEFLOW_TEAM_NONE, nullptr, COMPETITION_LEAGUE);
    ASSERT_TRUE(ScreenStack_IsCurrentScreenNamed("Load"));
    SaveFlow_SelectRow(2);
    SaveFlow_ActivateRow();
    // The 200 added to the slots' base reaches the entry of the chosen row, slot 2.
    EXPECT_TRUE(LittleEndian_U32(SaveFlow_GetSaveInfo() + SAVEINFO_TOURNAMENT_SLOTS + 200 + SLOTENTRY_PACKED) &
                SLOTPACK_USED);

    const std::string file = TestReadFile(docs.File("docs") + "/Main Game Save/Tournaments2.dat");
    // The payload starts 36 bytes into the file. The size is asserted first because the iterators
    // below would run past the end of a shorter file.
    ASSERT_GE(file.size(), 36 + tournament->payloadSize);
    const std::vector<uint8_t> saved(file.begin() + 36, file.begin() + 36 + tournament->payloadSize);
    EXPECT_TRUE(std::memcmp(tournament->payload, saved.data(), saved.size()) == 0) << "saved as it is";

    // Another competition in the working record, then the load from the menu.
    std::memset(tournament->payload, 0, tournament->payloadSize);
    ScreenStack_GoBack("TestScreen");
    Load_SetMode(LOAD_MODE_LOAD);
    SaveFlow_Start(SAVEFLOW_LOAD, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_TOURNAMENTS, SAVEFOLDER_MAIN,
                   SAVEFLOW_TEAM_NONE, nullptr, SAVEFLOW_GROUP_NONE);
    ASSERT_TRUE(ScreenStack_IsCurrentScreenNamed("Load"));
    Load_OnEnter(load);
    Load_OnUpdate(load);
    EXPECT_STREQ(rows[2]->GetText(), "BRENMOOR LEAGUE - STR_PLAYED_SHORT 0");
    // Only a slash is looked for, since the date itself changes with the day of the run.
    EXPECT_NE(std::string(dates[2]->GetText()).find('/'), std::string::npos);
    EXPECT_STREQ(rows[0]->GetText(), "STR_EMPTY");
    EXPECT_EQ(rows[0]->textJustifyH, GADGET_JUSTIFY_CENTRE);
    EXPECT_STREQ(dates[0]->GetText(), "");

    rows[2]->selectHandler(rows[2]);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("League"));
    EXPECT_TRUE(std::memcmp(tournament->payload, saved.data(), saved.size()) == 0);
    EXPECT_EQ(Competition_GetKind(), COMPETITION_LEAGUE);

    screens.Free();
    // Hooks, lookup and environment variable belong to the whole process and would reach later
    // tests if left set.
    SaveGame_SetHooks(nullptr);
    Language_SetLookup(nullptr);
    Text_DeInit();
    Competition_Reset();
    world.Stop();
    unsetenv("TW_DOCUMENTS_DIR");
}
} // namespace
