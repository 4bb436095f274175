// The custom career screens over a real save folder: a new team clears the
// careers, a load of the saved teams resets them only once it has read them,
// the slot screen's questions ("CUST_TOURN_LOAD", delete), a lost storage
// device; and the career hub's trophy cabinet and ranking pages.
#include "Core/file/File.h"
#include "Core/file/Memcard.h"
#include "Core/text/Language.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/screens/CustomSel.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/DIYSel.h"
#include "game/screens/LoadCust.h"
#include "game/screens/ManageCust.h"
#include "game/screens/NwCstGame.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/SquadList.h"
#include "game/screens/TeamSelect.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"
#include "game/ui/TextResource.h"
#include "game/ui/layout/Text.h"
#include "platform/os/LittleEndian.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Two fixtures drive the career screens by calling their handlers directly, with no player input
// and no drawing. CustomCareerTest builds the start and slot screens over a temporary documents
// folder, so saves and loads go through real files; ManageCustTest builds the hub over twelve
// clubs and a competition table written byte by byte. The text lookup hands each key back as its
// own text, which is why expectations compare labels with keys. Both lean on state shared by the
// whole process, such as the selected team, the squads in memory, the save record and the screen
// stack, so each SetUp establishes it and each TearDown puts it back.
const char *KeyIsText(const char *key, int) { return key; }

// The save layer's questions are answered "No", and nothing is shown.
int AnswerNo(int kind, const char *const[3], int) { return kind == SAVEPOPUP_YES_NO ? SAVEFLOW_ANSWER_NO : 1; }

// Layout of the progress block in 32-bit words: a head of 6, then groups of 30, of which the first
// 25 belong to the careers and the last 5 are unlock words. Group 1 thus starts at word 36, its
// career words are 36 to 60 and its unlock words 61 to 65.
constexpr int kProgressHead = 6, kProgressGroupStep = 30, kCareerWords = 25;
// The block is raw little-endian bytes, so word w is read at byte 4 * w (word 36 at byte 144)
// whatever the byte order of the host.
int32_t ProgressWord(int w) { return LittleEndian_S32(GameSettings_GetProgressBlock() + 4 * w); }
void SetProgressWord(int w, int32_t v) { LittleEndian_Put32(GameSettings_GetProgressBlock() + 4 * w, (uint32_t)v); }
// Team ids count downwards from CUSTOMTEAM_FIRST_ID, while the name functions take a slot index
// counting up from 0; these helpers convert, so the tests can use ids throughout.
void SetName(int32_t team, const char *name) { CustomSquad_SetTeamName(CustomSquad_TeamIndexOf(team), name); }
std::string NameOf(int32_t team) { return CustomSquad_GetTeamName(CustomSquad_TeamIndexOf(team)); }
void SetInUse(int32_t team, uint8_t v) { CustomSquad_GetTeam(team)[CUSTOMSQUAD_TEAM_IN_USE] = v; }
std::string Text(Gadget *g)
{
    const TextBox *t = dynamic_cast<const TextBox *>(g);
    return t && t->GetText() ? t->GetText() : "<none>";
}

// ---- the start and slot screens, over a save folder

class CustomCareerTest : public ::testing::Test {
protected:
    TestTempDir docs;
    ScreenSet screens;
    Panel *slotPanel = nullptr;
    SelectableButton *slotRow = nullptr, *deleteButton = nullptr;
    Gadget *shadow = nullptr;

    void SetUp() override
    {
        // The variable is set before the engine and the file layer start, so that this test's own
        // folder is in place when they come up. The directory created a few lines below has to
        // match this path plus userFolder.
        setenv("TW_DOCUMENTS_DIR", docs.File("docs").c_str(), 1);
        TestEngine_Start(48u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        std::strcpy(fp.userFolder, "Turfwise Soccer 2006");
        File_Init(&fp);
        Memcard_Init(nullptr);
        fs::create_directories(docs.File("docs") + "/Turfwise Soccer 2006");
        GameData::Init();
        Text_Init();
        Language_SetLookup(KeyIsText);
        SaveFlow_SetHooks(nullptr);
        SaveFlow_Install();
        // The table is static because its address is handed over and saves in the test body still
        // ask questions after SetUp has returned. It goes in after SaveFlow_Install, so that
        // AnswerNo is the last answer function set.
        static const SaveGameHooks kPlayer = {nullptr, AnswerNo, nullptr, nullptr, nullptr, nullptr, nullptr};
        SaveGame_SetHooks(&kPlayer);
        SaveGame_SetWaitTimeoutMs(30000);
        // The save record is one shared block. Zeroing it means that no career flag or saved-team
        // mark from an earlier test is taken for one of this test's own.
        std::memset(SaveFlow_GetSaveInfo(), 0, SAVEINFO_BYTES);
        screens.Make({"TestScreen", "LoadCust", "NwCstGame", "CustomTeam", "ManageCust", "SelMemCrd", "Load"});
        screens.MakePopups();
        slotPanel = screens.AddPanel("NwCstGame", "CustGamePanel");
        shadow = screens.Add<PlainBox>(slotPanel, "Shadowbox2");
        slotRow = screens.Add<SelectableButton>(slotPanel, "SelectNewCustomTeam");
        deleteButton = screens.Add<SelectableButton>(slotPanel, "DeleteCustomTeam");
        Panel *cust = screens.AddPanel("LoadCust", "CustPanel");
        screens.Add<SelectableButton>(cust, "NewCustomTeam");
        screens.Add<SelectableButton>(cust, "LoadCustomTeam");
        // The screens are bound only once their panels and gadgets have been added, since the
        // handlers work on those gadgets.
        LoadCust_Bind(Screen_FindByName("LoadCust"));
        NwCstGame_Bind(Screen_FindByName("NwCstGame"));
        CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
    }
    // Popups still waiting are opened first, while the screens they belong to exist; only then are
    // the screens freed and the layers under them taken down. A test that stops at a failed
    // assertion can leave such a popup behind.
    void TearDown() override
    {
        while (Popup_IsPending()) Popup_OpenPending();
        screens.Free();
        FrontEnd_ResetRewards();
        TextResource_DeInit(); // a load applied the saved language's (missing) tables
        SaveGame_SetHooks(nullptr);
        Language_SetLookup(nullptr);
        Text_DeInit();
        GameData::DeInit();
        // The lost-device test shuts this layer down in its body. It is brought up again here so
        // that the engine stops from the same state after every test.
        if (!Memcard_IsInitialised()) Memcard_Init(nullptr);
        TestEngine_Stop();
        unsetenv("TW_DOCUMENTS_DIR");
        CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
    }
    // Every career of the four slots in progress, with its progress words
    // (and, when asked, every other progress word too).
    void StartCareers(bool allWords = false)
    {
        // The setter is given a team number counted from SAVEFLOW_TEAM_CUSTOM_FIRST, whereas the
        // getter in CareersCleared is given the bare slot, 0 to 3.
        for (int slot = 0; slot < CUSTOMCAREER_SLOTS; slot++)
            SaveFlow_SetCareerFlag(SAVEFLOW_TEAM_CUSTOM_FIRST + slot, 1);
        for (int w = 0; w < GAMESETTINGS_PROGRESS_WORDS; w++) {
            // For a head word the difference is negative and so is the remainder: word 0 gives -6,
            // which would pass as below 25. That is why the condition below tests w >=
            // kProgressHead as well. Word 60 gives 24 and is set, word 61 gives 25 and is left
            // alone.
            const int inGroup = (w - kProgressHead) % kProgressGroupStep;
            if (allWords || (w >= kProgressHead && inGroup < kCareerWords)) SetProgressWord(w, 1);
        }
    }
    bool CareersCleared()
    {
        // Only the slots' flags and the first 25 words of each country's group are looked at. The
        // head and the unlock words don't count, so a test that cares about them has to check them
        // itself. Once ok is false, it stays false through the remaining checks.
        bool ok = true;
        for (int slot = 0; slot < CUSTOMCAREER_SLOTS; slot++) ok = ok && SaveFlow_GetCareerFlag(slot) == 0;
        for (int g = 0; g < CUSTOMCAREER_COUNTRIES; g++)
            for (int i = 0; i < kCareerWords; i++) ok = ok && ProgressWord(kProgressHead + kProgressGroupStep * g + i) == 0;
        return ok;
    }
    Screen *Slot() { return Screen_FindByName("NwCstGame"); }
    void EnterSlot()
    {
        // The screen is pushed only when it isn't already on top, so a test may call this
        // repeatedly without stacking copies. OnEnter runs in either case, which makes the row and
        // the delete button follow a team the test has just changed in memory.
        if (!ScreenStack_IsCurrentScreenNamed("NwCstGame")) ScreenStack_Push("NwCstGame");
        NwCstGame_OnEnter(Slot());
    }
    // A saved custom team in slot 0 named `name`.
    void SaveTeam(const char *name)
    {
        // A failed ASSERT in a helper returns from the helper alone; the test body carries on, so
        // later failures in a test that uses SaveTeam may only be consequences of this one. The
        // folder has to exist before the team can be saved into it.
        ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
        CustomTeam_SetSelectedIndex(CUSTOMTEAM_FIRST_ID);
        SetName(CUSTOMTEAM_FIRST_ID, name);
        SetInUse(CUSTOMTEAM_FIRST_ID, 1);
        SaveFlow_SaveCustomTeam(SAVEGAME_DEVICE_HARD_DISK);
        ASSERT_EQ(LittleEndian_S32(SaveFlow_GetSaveInfo() + SAVEINFO_CUSTOM_SAVED), 1);
    }
};

TEST_F(CustomCareerTest, ANewTeamClearsEveryCareerAndItsProgressWords)
{
    // Every word is set, not just the career words, so that a reset reaching too far is noticed as
    // well as one that stops short.
    StartCareers(true);
    for (int32_t id = CUSTOMTEAM_FIRST_ID; id >= CUSTOMTEAM_LAST_ID; id--) {
        SetName(id, "Old");
        SetInUse(id, 1);
    }
    ScreenStack_Push("LoadCust");
    LoadCust_New(nullptr);
    // The loop after this probes the edges of what must survive: words 0 and 5 are the ends of the
    // head, 31 is the first unlock word of group 0 (6 + 25), and 275 is the last one of group 8 (6
    // + 240 + 25 + 4).
    EXPECT_TRUE(CareersCleared());
    // The head and each group's unlock words stay.
    for (int w : {0, 5, kProgressHead + kCareerWords, kProgressHead + kProgressGroupStep * 8 + kCareerWords + 4})
        EXPECT_EQ(ProgressWord(w), 1) << w;
    for (int32_t id = CUSTOMTEAM_FIRST_ID; id >= CUSTOMTEAM_LAST_ID; id--) {
        EXPECT_EQ(CustomSquad_GetTeam(id)[CUSTOMSQUAD_TEAM_IN_USE], 0) << id;
        EXPECT_NE(NameOf(id), "Old") << id;
    }
    EXPECT_EQ(CustomTeam_GetSelectedIndex(), CUSTOMTEAM_FIRST_ID);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("CustomTeam"));
}

// The load resets the careers only once it has read the saved teams: a load
// that finds nothing leaves the careers in memory as they were.
TEST_F(CustomCareerTest, AFailedLoadLeavesTheCareersAsTheyWere)
{
    StartCareers();
    SetName(CUSTOMTEAM_FIRST_ID, "Playing");
    SetInUse(CUSTOMTEAM_FIRST_ID, 1);
    ScreenStack_Push("LoadCust");
    LoadCust_Load(nullptr); // no save folder yet
    EXPECT_EQ(SaveFlow_GetCareerFlag(0), 1);
    EXPECT_EQ(SaveFlow_GetCareerFlag(3), 1);
    EXPECT_EQ(ProgressWord(kProgressHead), 1);
    EXPECT_EQ(NameOf(CUSTOMTEAM_FIRST_ID), "Playing");
    EXPECT_EQ(CustomSquad_GetTeam(CUSTOMTEAM_FIRST_ID)[CUSTOMSQUAD_TEAM_IN_USE], 1);

    // A folder without a saved team: still nothing is reset (the flags in
    // memory follow the folder's record, which the flow reads first).
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    // The careers are set again so that the second load has something to lose. The word checked
    // afterwards is 36, the first career word of group 1, where the first half looked at word 6 in
    // group 0.
    StartCareers();
    LoadCust_Load(nullptr);
    EXPECT_EQ(ProgressWord(kProgressHead + kProgressGroupStep), 1);
    EXPECT_EQ(NameOf(CUSTOMTEAM_FIRST_ID), "Playing");
}

TEST_F(CustomCareerTest, ALoadThatReadTheTeamsReplacesTheCareersWithTheSavedOnes)
{
    // The team is saved before StartCareers runs, so the record on disk carries no career.
    // CareersCleared can therefore hold after the load only if the careers started in memory were
    // dropped.
    SaveTeam("Saved");
    // Since the save: another team in memory, careers and progress that
    // were never saved.
    SetName(CUSTOMTEAM_FIRST_ID, "Unsaved");
    // The second slot was not in use when the save was made. Filling it now shows that the load
    // replaces all of what was in memory: a load that merely copied the saved team over slot 0
    // would leave "Other" in use.
    SetName(CUSTOMTEAM_FIRST_ID - 1, "Other");
    SetInUse(CUSTOMTEAM_FIRST_ID - 1, 1);
    StartCareers();
    ScreenStack_Push("LoadCust");
    LoadCust_Load(nullptr);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("NwCstGame"));
    EXPECT_EQ(NameOf(CUSTOMTEAM_FIRST_ID), "Saved");
    EXPECT_EQ(CustomSquad_GetTeam(CUSTOMTEAM_FIRST_ID)[CUSTOMSQUAD_TEAM_IN_USE], 1);
    EXPECT_EQ(CustomSquad_GetTeam(CUSTOMTEAM_FIRST_ID - 1)[CUSTOMSQUAD_TEAM_IN_USE], 0);
    // The unsaved careers went before the saved ones came in.
    EXPECT_TRUE(CareersCleared());
    EXPECT_EQ(LittleEndian_S32(SaveFlow_GetSaveInfo() + SAVEINFO_CUSTOM_SAVED), 1);
}

TEST_F(CustomCareerTest, TheSlotShowsTheSavedTeamOrTheWayToCreateOne)
{
    EnterSlot();
    EXPECT_EQ(Text(slotRow), "CREATE_CUSTOM_TM1");
    EXPECT_TRUE(deleteButton->IsHidden());
    EXPECT_TRUE(shadow->IsHidden());
    EXPECT_EQ(slotPanel->GetFocused(), slotRow);
    NwCstGame_OnSelect(0);
    EXPECT_EQ(CustomTeam_GetSelectedIndex(), CUSTOMTEAM_FIRST_ID);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("CustomTeam"));

    SetName(CUSTOMTEAM_FIRST_ID, "Harbour Lads");
    SetInUse(CUSTOMTEAM_FIRST_ID, 1);
    // The previous step left the editor on top, so this pushes the slot screen again and lets it
    // read the team that now exists.
    EnterSlot();
    EXPECT_EQ(Text(slotRow), "Harbour Lads");
    EXPECT_FALSE(deleteButton->IsHidden());
    EXPECT_FALSE(shadow->IsHidden());
    // Without a competition in progress the row goes to the career hub.
    NwCstGame_OnSelect(0);
    EXPECT_FALSE(Popup_IsPending());
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("ManageCust"));
}

TEST_F(CustomCareerTest, ATeamWithACompetitionInProgressAsksToLoadIt)
{
    SetInUse(CUSTOMTEAM_FIRST_ID, 1);
    SaveFlow_SetCareerFlag(SAVEFLOW_TEAM_CUSTOM_FIRST, 1);
    EnterSlot();
    NwCstGame_OnSelect(0);
    ASSERT_TRUE(Popup_IsPending());
    EXPECT_EQ(Popup_GetRequestKind(), NWCSTGAME_POPUP_CAREER);
    EXPECT_STREQ(Popup_GetRequestLayout(), "Popup_YN");
    EXPECT_EQ(NwCstGame_GetRememberedSlot(), SAVEFLOW_TEAM_CUSTOM_FIRST);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("NwCstGame"));
    // Opening the popup takes the request off the waiting state. The answer is then delivered by
    // calling the result handler by hand, in place of a player pressing a button.
    Popup_OpenPending();
    // "No" goes to the hub without loading anything.
    NwCstGame_OnPopupResult(Slot(), NWCSTGAME_POPUP_CAREER, NWCSTGAME_ANSWER_NO);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("ManageCust"));
    // The flag is still set: answering "No" skips the loading but does not give up the competition
    // in progress.
    EXPECT_EQ(SaveFlow_GetCareerFlag(0), 1);
}

TEST_F(CustomCareerTest, DeleteAsksThenEmptiesTheSlot)
{
    // A team really saved, not just one marked in use, is needed here because the test also
    // expects the deletion to bring the saved-team mark in the save record from 1 back to 0.
    SaveTeam("Gone Soon");
    EnterSlot();
    Screen *slot = Slot();
    // The delete key asks only while the focused row's team is in use.
    slotPanel->SetFocus(slotRow);
    // The filter returns 0 when it has dealt with a code and 1 when the code should go on to the
    // normal handling. The delete key gives 0 on an empty slot too, so the return value alone
    // doesn't tell whether a question was asked; Popup_IsPending does.
    EXPECT_EQ(NwCstGame_FilterInput(slot, 0, SCREENINPUT_DELETE), 0);
    ASSERT_TRUE(Popup_IsPending());
    EXPECT_EQ(Popup_GetRequestKind(), NWCSTGAME_POPUP_DELETE);
    Popup_OpenPending();
    NwCstGame_OnPopupResult(slot, NWCSTGAME_POPUP_DELETE, NWCSTGAME_ANSWER_NO);
    EXPECT_EQ(NwCstGame_IsInUse(CUSTOMTEAM_FIRST_ID), 1);
    NwCstGame_OnPopupResult(slot, NWCSTGAME_POPUP_DELETE, NWCSTGAME_ANSWER_YES);
    EXPECT_EQ(NwCstGame_IsInUse(CUSTOMTEAM_FIRST_ID), 0);
    EXPECT_EQ(LittleEndian_S32(SaveFlow_GetSaveInfo() + SAVEINFO_CUSTOM_SAVED), 0);
    EXPECT_EQ(Text(slotRow), "CREATE_CUSTOM_TM1");
    EXPECT_TRUE(deleteButton->IsHidden());
    EXPECT_EQ(NwCstGame_FilterInput(slot, 0, SCREENINPUT_DELETE), 0);
    EXPECT_FALSE(Popup_IsPending());
    // Back leaves for the main menu; other codes pass.
    EXPECT_EQ(NwCstGame_FilterInput(slot, 0, SCREENINPUT_UP), 1);
    EXPECT_EQ(NwCstGame_FilterInput(slot, 0, SCREENINPUT_BACK), 0);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
}

TEST_F(CustomCareerTest, ALostStorageDeviceGoesBackToTheDeviceChoice)
{
    SetInUse(CUSTOMTEAM_FIRST_ID, 1);
    EnterSlot();
    slotPanel->SetFocus(slotRow);
    // One update with the device present comes first and must not change the screen. The switch
    // after Memcard_DeInit can then be put down to the lost device and not to the update itself.
    NwCstGame_OnUpdate(Slot());
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("NwCstGame"));
    Memcard_DeInit();
    NwCstGame_OnUpdate(Slot());
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("SelMemCrd"));
}

// ---- the career hub, over a small world and competition table

constexpr int kClubs = 12;

// Each test fills in its trophies first and then calls Enter, which pushes the hub. The
// competition table starts as zero bytes, so a country or entry that SetUp doesn't write has a
// count of 0.
class ManageCustTest : public ::testing::Test {
protected:
    TestClubWorld clubs;
    ScreenSet screens;
    std::vector<uint8_t> comps = std::vector<uint8_t>(EDITTABLES_COMPS_BYTES, 0);
    Panel *sub = nullptr, *squad = nullptr;
    Gadget *data[5] = {}, *numbers[5] = {}, *trophyData[5] = {}, *timesWon[3] = {};
    Gadget *trophy = nullptr, *left = nullptr, *right = nullptr, *text = nullptr;
    Screen *screen = nullptr;

    // Country blocks start at byte 1176 and are 1844 bytes long; within one, the career entries
    // follow a 24-byte head at 184 bytes each. Country(1) is byte 3020 and Career(1, 1) is byte
    // 3228 (3020 + 24 + 184). The number of career entries sits at +20 of the country.
    uint8_t *Country(int c) { return comps.data() + 1176 + c * 1844; }
    uint8_t *Career(int c, int e) { return Country(c) + 24 + e * 184; }
    static void Put32(uint8_t *p, int32_t v) { LittleEndian_Put32(p, (uint32_t)v); }

    void SetUp() override
    {
        clubs.Start(kClubs);
        Language_SetLookup(KeyIsText);
        // Country 1 holds two career competitions, the second of four clubs.
        Put32(Country(1) + 20, 2);
        // Offsets used within an entry: a number at +0, the name at +4, the number of clubs at +20
        // and the club ids from +36, 4 bytes each. A name must fit in the 16 bytes before +20 with
        // its terminator; "Valley Trophy" takes 14. The count is written after the name, so a
        // longer name would lose its tail to it.
        Put32(Career(1, 0), 40);
        std::strcpy((char *)Career(1, 0) + 4, "Coast Shield");
        Put32(Career(1, 1), 41);
        std::strcpy((char *)Career(1, 1) + 4, "Valley Trophy");
        Put32(Career(1, 1) + 20, 4);
        for (int i = 0; i < 4; i++) Put32(Career(1, 1) + 36 + 4 * i, TestWorld_Club(i));
        std::vector<uint8_t> spu(EDITTABLES_SPU_BYTES, 0);
        ASSERT_EQ(EditTables_SetImages(EditTables_Get(), nullptr, 0, spu.data(), spu.size(), comps.data(), comps.size()), 1);
        CustomTeam_SetSelectedIndex(CUSTOMTEAM_FIRST_ID);
        CustomSquad_SetTeamName(0, "Harbour Lads");
        MakeScreen();
    }
    void TearDown() override
    {
        screens.Free();
        Language_SetLookup(nullptr);
        CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
        // The edit tables are a single shared object. Constructing them afresh drops this
        // fixture's competitions, so that the next test doesn't find them.
        EditTables_Construct(EditTables_Get());
        clubs.Stop();
    }
    // Adds a run of N gadgets to a panel and keeps them in `out`, with N taken from the array's
    // size. The first cell has the bare name and the others a numbered suffix: "Data",
    // "Data_00_01" and so on up to "Data_00_04" for five.
    template <int N> void Run(Panel *p, const char *name, Gadget *(&out)[N], bool stars = false)
    {
        for (int i = 0; i < N; i++) {
            char cell[64];
            if (i == 0) std::snprintf(cell, sizeof cell, "%s", name);
            else std::snprintf(cell, sizeof cell, "%s_00_%02d", name, i);
            out[i] = stars ? (Gadget *)screens.Add<StarsBox>(p, cell) : (Gadget *)screens.Add<TextBox>(p, cell);
        }
    }
    void MakeScreen()
    {
        screens.Make({"TestScreen", "LoadCust", "ManageCust", "KitEditor", "CustomSel", "CustPlayEd"});
        Panel *header = screens.AddPanel("ManageCust", "Header");
        screens.Add<TextBox>(header, "TitleText");
        sub = screens.AddPanel("ManageCust", "SubPanel");
        text = screens.Add<TextBox>(sub, "Text");
        Run(sub, "Data", data);
        Run(sub, "TrophyData", trophyData);
        Run(sub, "Numbers", numbers);
        Run(sub, "TimesWon", timesWon);
        // These pointers are not needed after this method; the arrays serve only to give Run its
        // counts of 5 and 2. The gadgets themselves live in the panel.
        Gadget *stars[5], *compStars[2];
        Run(sub, "Stars", stars, true);
        Run(sub, "CompStars", compStars, true);
        trophy = screens.Add<PlainBox>(sub, "Trophy");
        screens.Add<SelectableButton>(sub, "BG");
        for (Gadget *g : data) g->SetHidden(true); // the script starts on the ranking's way in
        Panel *arrows = screens.AddPanel("ManageCust", "Arrows");
        left = screens.Add<SelectableButton>(arrows, "LeftArrow");
        right = screens.Add<SelectableButton>(arrows, "RightArrow");
        Panel *details = screens.AddPanel("ManageCust", "TeamList");
        for (const char *t : {"UnlockText1", "UnlockText2", "UnlockText3", "UnlockText4"}) screens.Add<TextBox>(details, t);
        screens.Add<StarsBox>(details, "UnlockStars");
        screens.Add<PlainBox>(details, "UnlockSpr");
        squad = screens.AddPanel("ManageCust", "SquadListPanel");
        // The squad list is two runs of eight rows side by side, the second with a "2" in its
        // names. The prefix tests below pick the gadget type for both at once: "Names" matches
        // NamesBox and NamesBox2, "Star" matches StarBox and StarBox2, and the rest become text
        // boxes.
        for (const char *n : {"NumbersBox", "NamesBox", "PlayerTypeBox", "StarBox", "NumbersBox2", "NamesBox2",
                              "PlayerTypeBox2", "StarBox2"})
            for (int i = 0; i < 8; i++) {
                char cell[64];
                if (i == 0) std::snprintf(cell, sizeof cell, "%s", n);
                else std::snprintf(cell, sizeof cell, "%s_00_%02d", n, i);
                if (std::strncmp(n, "Names", 5) == 0) screens.Add<SelectableButton>(squad, cell);
                else if (std::strncmp(n, "Star", 4) == 0) screens.Add<StarsBox>(squad, cell);
                else screens.Add<TextBox>(squad, cell);
            }
        Panel *bar = screens.AddPanel("ManageCust", "Tooltip");
        for (const char *t : {"T0", "T1", "T2", "T3"}) screens.Add<SelectableButton>(bar, t);
        screen = Screen_FindByName("ManageCust");
        ManageCust_Bind(screen);
        SplitList_OnEnter(squad);
    }
    void Enter()
    {
        ASSERT_EQ(ScreenStack_Push("ManageCust"), screen); // enters it
    }
    // Trophy counters are little-endian words in the team's own record. A career competition's
    // counter is country * CUSTOMCAREER_COUNTRY_COMPS + its index within the country; the custom
    // cups share one counter of their own.
    void SetTrophies(int counter, int32_t won)
    {
        LittleEndian_Put32(CustomSquad_GetTeam(CUSTOMTEAM_FIRST_ID) + CUSTOMSQUAD_T_TROPHIES + 4 * counter, (uint32_t)won);
    }
};

TEST_F(ManageCustTest, TheRankingShowsTheTeamsPageWithItsOwnRowRed)
{
    Enter();
    ASSERT_EQ(ManageCust_GetView(), MANAGECUST_VIEW_RANKING);
    int32_t count = 0;
    const EditTablesTeamEntry *table = EditTables_GetTeamTable(&count);
    ASSERT_EQ(count, kClubs + 1); // the clubs and the custom team
    // The rank counts from 1 and the table from 0, so the team's entry is table[rank - 1].
    const int rank = ManageCust_GetRank();
    ASSERT_GE(rank, 1);
    EXPECT_EQ(table[rank - 1].clubId, CUSTOMTEAM_FIRST_ID);
    EXPECT_EQ(ManageCust_GetPage(), rank / MANAGECUST_PAGE_ROWS);
    EXPECT_EQ(ManageCust_GetLastPage(), (kClubs + 1) / MANAGECUST_PAGE_ROWS);
    EXPECT_EQ(Text(text), "TEAM_RANKING");
    EXPECT_FALSE(data[0]->IsHidden());
    EXPECT_TRUE(trophyData[0]->IsHidden());
    EXPECT_TRUE(trophy->IsHidden());

    // Every page: rank numbers, club names, the team's own row red.
    while (ManageCust_GetPage() > 0) ManageCust_PreviousPage();
    // The hub opens on the page with the team's own row, so the loop above first goes back to page
    // 0. With no earlier page, the left arrow has to be hidden.
    EXPECT_TRUE(left->IsHidden());
    EXPECT_FALSE(right->IsHidden());
    int redRows = 0;
    for (int page = 0; page <= ManageCust_GetLastPage(); page++) {
        SCOPED_TRACE(page);
        EXPECT_EQ(ManageCust_GetPage(), page);
        for (int i = 0; i < MANAGECUST_PAGE_ROWS; i++) {
            const int at = page * MANAGECUST_PAGE_ROWS + i;
            // The table has 13 entries, so from index 13 on the cells must be blank; otherwise
            // names from the page before would remain on a shorter last page. Skipping the rest
            // also keeps the checks from reading beyond the table.
            if (at >= count) {
                EXPECT_EQ(Text(data[i]), "");
                continue;
            }
            EXPECT_EQ(Text(numbers[i]), std::to_string(at + 1));
            EXPECT_EQ(Text(data[i]), WorldDb_GetClubName(table[at].clubId));
            const bool own = at == rank - 1;
            EXPECT_EQ(data[i]->colour, own ? MANAGECUST_OWN_ROW_COLOUR : FrontEnd_GetMenuColour2()) << at;
            redRows += own ? 1 : 0;
        }
        // This also runs once on the last page, where there is nowhere to go. The page check after
        // the loop relies on that call leaving the page as it is.
        ManageCust_NextPage();
    }
    EXPECT_EQ(redRows, 1);
    EXPECT_EQ(ManageCust_GetPage(), ManageCust_GetLastPage());
    EXPECT_TRUE(right->IsHidden());
    EXPECT_FALSE(left->IsHidden());
}

TEST_F(ManageCustTest, ATeamThatNeverWonShowsAnEmptyCabinet)
{
    Enter();
    EXPECT_EQ(ManageCust_GetTrophyCount(), 0);
    ManageCust_ToggleView();
    EXPECT_EQ(ManageCust_GetView(), MANAGECUST_VIEW_TROPHIES);
    EXPECT_EQ(Text(text), "TROPHIES_CABINET");
    EXPECT_EQ(Text(trophyData[0]), "NO_TROPHIES");
    EXPECT_EQ(Text(trophyData[1]), "");
    EXPECT_TRUE(left->IsHidden());
    EXPECT_TRUE(right->IsHidden());
    EXPECT_TRUE(data[0]->IsHidden());
    EXPECT_FALSE(trophy->IsHidden());
    EXPECT_EQ(trophy->sprites[GADGET_STATE_NORMAL], FeSprite_Find("NoTrophy"));
    EXPECT_EQ(trophy->colour, MANAGECUST_TROPHY_COLOUR);
    // And back to the ranking.
    ManageCust_ToggleView();
    EXPECT_EQ(ManageCust_GetView(), MANAGECUST_VIEW_RANKING);
}

TEST_F(ManageCustTest, TheCabinetListsEachWonCompetitionThenTheCustomCups)
{
    SetTrophies(CUSTOMCAREER_COUNTRY_COMPS * 1 + 1, 3); // "Valley Trophy" three times
    SetTrophies(CUSTOMCAREER_COUNTRY_COMPS * 1 + 3, 9); // beyond the country's two competitions
    SetTrophies(CUSTOMSQUAD_TROPHY_CUSTOM_CUPS, 2);
    Enter();
    // Three counters were set, but only two trophies are listed: the 9 sits on index 3 of a
    // country with two competitions and is passed over.
    ASSERT_EQ(ManageCust_GetTrophyCount(), 2);
    const ManageCustTrophy *first = ManageCust_GetTrophy(0);
    EXPECT_STREQ(first->name, "Valley Trophy");
    EXPECT_EQ(first->timesWon, 3);
    EXPECT_STREQ(first->sprite, "EngCups");
    EXPECT_EQ(first->frame, 1);
    const int32_t four[] = {TestWorld_Club(0), TestWorld_Club(1), TestWorld_Club(2), TestWorld_Club(3)};
    // The expected grade is computed from the same four clubs that SetUp wrote into the entry, so
    // it follows the test world's ratings instead of a fixed number.
    EXPECT_EQ(first->stars, EditTables_GetAverageStars(four, 4));
    const ManageCustTrophy *cups = ManageCust_GetTrophy(1);
    EXPECT_STREQ(cups->name, "DIY Cup");
    EXPECT_EQ(cups->timesWon, 2);
    EXPECT_EQ(cups->stars, 0);
    EXPECT_STREQ(cups->sprite, "DIYCups");

    ManageCust_ToggleView();
    EXPECT_EQ(Text(trophyData[0]), "Valley Trophy");
    EXPECT_EQ(Text(trophyData[1]), "COMP_GRADE");
    EXPECT_EQ(Text(trophyData[2]), "TIMES_WON");
    EXPECT_EQ(Text(timesWon[1]), "3");
    EXPECT_EQ(trophy->currentFrame, 1);
    // The cabinet shows one trophy per page, so two trophies mean only a right arrow on the first
    // page and only a left arrow on the second.
    EXPECT_TRUE(left->IsHidden());
    EXPECT_FALSE(right->IsHidden());
    ManageCust_NextPage();
    EXPECT_EQ(Text(trophyData[0]), "DIY Cup");
    EXPECT_EQ(Text(timesWon[1]), "2");
    EXPECT_TRUE(right->IsHidden());
    EXPECT_FALSE(left->IsHidden());
    // The details name the count.
    EXPECT_EQ(Text(screen->FindPanelGadget("TeamList", "UnlockText4")), "TROPHIES_WON 2");
}

TEST_F(ManageCustTest, ThePlayerRowsOpenTheEditorInCareerModeAndBackLeaves)
{
    Enter();
    EXPECT_EQ(SplitList_GetTeam(), CUSTOMTEAM_FIRST_ID);
    // Row 9 lies beyond the eight cells of NamesBox, so this checks that the second run of rows is
    // wired to the player handler too.
    auto *row = Gadget_AsSelectable(SplitList_GetRowName(9));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->selectHandler, ManageCust_OnPlayer);
    EXPECT_NE(row->branchId, 0u);
    EXPECT_EQ(ManageCust_FilterInput(screen, 0, SCREENINPUT_LEFT), 1); // BG not focused
    EXPECT_EQ(ManageCust_FilterInput(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("LoadCust"));
}

// The next-game choice opens each screen in custom mode.
TEST_F(ManageCustTest, TheNextGameChoiceSetsCustomMode)
{
    // The mode is global and the fixture doesn't restore it. Clearing it first proves that the 1
    // comes from the call, and clearing it again keeps custom mode out of later tests.
    DIYSel_SetCustom(0);
    CustomSel_OnDiy(nullptr);
    EXPECT_EQ(DIYSel_GetCustom(), 1);
    DIYSel_SetCustom(0);
}

} // namespace

namespace {
// Saved squads that fail the load check are refused before the careers are
// reset: the custom teams in memory stay as they were (the unusable folder
// itself sends the settings back to their defaults, as any damaged save does).
TEST_F(CustomCareerTest, SavedSquadsThatFailTheCheckLeaveTheCareersAsTheyWere)
{
    // A team whose first player's position line is out of range.
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_FIRST_ID);
    SetName(CUSTOMTEAM_FIRST_ID, "Broken");
    SetInUse(CUSTOMTEAM_FIRST_ID, 1);
    uint8_t *first = CustomSquad_GetTeamPlayer(0, 0);
    ASSERT_NE(first, nullptr);
    const uint32_t line = LittleEndian_U32(first + CUSTOMSQUAD_P_LINE);
    LittleEndian_Put32(first + CUSTOMSQUAD_P_LINE, 9);
    SaveFlow_SaveCustomTeam(SAVEGAME_DEVICE_HARD_DISK);
    // The save itself accepts the damaged squad; the check under test is the one made on loading.
    ASSERT_EQ(LittleEndian_S32(SaveFlow_GetSaveInfo() + SAVEINFO_CUSTOM_SAVED), 1);

    LittleEndian_Put32(first + CUSTOMSQUAD_P_LINE, line);
    SetName(CUSTOMTEAM_FIRST_ID, "Playing");
    StartCareers();
    ScreenStack_Push("LoadCust");
    LoadCust_Load(nullptr);
    EXPECT_FALSE(ScreenStack_IsCurrentScreenNamed("NwCstGame"));
    EXPECT_EQ(NameOf(CUSTOMTEAM_FIRST_ID), "Playing");
    EXPECT_EQ(CustomSquad_GetTeam(CUSTOMTEAM_FIRST_ID)[CUSTOMSQUAD_TEAM_IN_USE], 1);
    // `first` still points into the squads in memory, so this reads the player as the refused load
    // left him.
    EXPECT_EQ(LittleEndian_U32(first + CUSTOMSQUAD_P_LINE), line);
}
} // namespace
