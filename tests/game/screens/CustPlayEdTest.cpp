// The custom player editor: the name split (short names included), the
// height and weight classes, the look stored and read back, the locks from
// the competition table and the progress words, "DONE" on a locked choice,
// career mode's disabled settings and "RANDOM", backing out, the hair
// colour shown for a stored value out of range, the turn, and the
// "TeamVTeam" panel.
#include "Core/system/CRand.h"
#include "game/data/CustomSquad.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/PanelTemplates.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/EditTablesWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The order must match the CUSTPLAYED_ setting constants, because SetUp gives settings[i] the name
// kNames[i] and the tests then pick gadgets by constant. An entry out of place would put a test's
// selection on a different gadget.
const char *const kNames[CUSTPLAYED_SETTINGS] = {"PlayerName", "SkinCol",    "FaceType",   "HairCol",
                                                 "HairStyle",  "eyebrowStyle", "EyeColour", "SideBStyle",
                                                 "BeardStyle", "Height",     "Weight",     "Boots"};
// The competition table of the fixture: key 7 (an international entry)
// grants boots number 3 (item 2), key 5 (country 0's first club entry)
// hair style 40.
constexpr int32_t kBootsKey = 7, kBootsNumber = 3, kHairKey = 5, kHairStyle = 40;
// Both words are int32 slots in the progress block. A value of 1 in one of them lifts the lock of
// the item that its competition entry grants.
constexpr int kBootsWord = 0;       // progress word of international entry 0
constexpr int kHairWord = 31;       // progress word of country 0's first entry
constexpr int32_t kTeamId = -2;

// The block is addressed in bytes, so word 31 starts at byte 124. Copying with memcpy avoids any
// demand on the block's alignment.
void SetProgress(int word, int32_t value) { std::memcpy(FrontEnd_GetProgressBlock() + 4 * word, &value, 4); }

// The second character is skipped whatever it is and the surname starts at the third, so "JS"
// leaves an empty surname just as "K." does. Only spaces at the end are dropped: "A.De Vries "
// keeps the one inside.
TEST(CustPlayEdNames, SplitTakesTheInitialAndTheSurnameWithoutTrailingSpaces)
{
    const struct {
        const char *name, *initial, *surname;
    } cases[] = {
        {"J.Smith", "J", "Smith"}, {"J.Smith   ", "J", "Smith"}, {"A.De Vries ", "A", "De Vries"},
        {"J", "J", ""},            {"", "", ""},                {"JS", "J", ""},
        {"K.", "K", ""},
    };
    for (const auto &c : cases) {
        // Both buffers start full of 'x', so a missing terminator or an output left unwritten
        // shows up in the string comparisons, above all for the empty name. The initial has room
        // for one character and its terminator.
        char initial[2] = {'x', 'x'}, surname[CUSTPLAYED_NAME_CHARS];
        std::memset(surname, 'x', sizeof surname);
        CustPlayEd_SplitName(c.name, initial, surname);
        EXPECT_STREQ(initial, c.initial) << c.name;
        EXPECT_STREQ(surname, c.surname) << c.name;
    }
}

TEST(CustPlayEdNames, AOneCharacterNameNeverReadsPastItsEnd)
{
    // What follows the terminator is no part of the name.
    const char buffer[] = {'J', 0, 'X', 'Y', 'Z', 0};
    char initial[2], surname[CUSTPLAYED_NAME_CHARS];
    CustPlayEd_SplitName(buffer, initial, surname);
    EXPECT_STREQ(initial, "J");
    EXPECT_STREQ(surname, "");
}

TEST(CustPlayEdClasses, HeightWeightModelAndBlendByClass)
{
    // The model height is the centimetres divided by 100. The blend falls as the weight rises, as
    // 1 - weight / 100: weight 75 gives 0.25. Class 0 is the exception with 0.99 instead of 1.
    // Heights are not evenly spaced either, since class 3 is 185 cm, so they cannot be worked out
    // from the class number alone.
    const struct {
        int cls;
        int32_t cm, weight;
        float model, blend;
    } cases[] = {
        {0, 160, 0, 1.6f, 0.99f}, {1, 170, 25, 1.7f, 0.75f}, {2, 180, 50, 1.8f, 0.5f},
        {3, 185, 75, 1.85f, 0.25f}, {4, 200, 100, 2.0f, 0.0f},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CustPlayEd_HeightForClass(c.cls), c.cm) << c.cls;
        EXPECT_EQ(CustPlayEd_WeightForClass(c.cls), c.weight) << c.cls;
        EXPECT_FLOAT_EQ(CustPlayEd_ModelHeight(c.cls), c.model) << c.cls;
        // An absolute tolerance is used because the last blend is 0, where a comparison relative
        // to the value leaves almost no room for rounding.
        EXPECT_NEAR(CustPlayEd_BodyBlend(c.cls), c.blend, 1e-6f) << c.cls;
    }
    // Any other height class is 180 cm, and a tall model.
    for (int cls : {-1, 5, 9, 255}) {
        EXPECT_EQ(CustPlayEd_HeightForClass(cls), CUSTPLAYED_UNKNOWN_HEIGHT_CM) << cls;
        EXPECT_FLOAT_EQ(CustPlayEd_ModelHeight(cls), 2.0f) << cls;
    }
    uint8_t record[CUSTOMSQUAD_PLAYER_BYTES] = {};
    // An unknown class is not clamped on its way into the record: the centimetre byte takes the
    // fallback of 180 while the class byte keeps the 7.
    CustPlayEd_SetHeightClass(record, 7);
    EXPECT_EQ(record[CUSTOMSQUAD_P_APPEARANCE + CUSTPLAYED_APPEAR_HEIGHT], 180);
    EXPECT_EQ(record[CUSTOMSQUAD_P_HEIGHT_CLASS], 7);
    CustPlayEd_SetWeightClass(record, 3);
    EXPECT_EQ(record[CUSTOMSQUAD_P_APPEARANCE + CUSTPLAYED_APPEAR_WEIGHT], 75);
}

TEST(CustPlayEdLook, ConversionsOfHairBeardAndSideburns)
{
    // Head groups of 6, 5, 9, 13 and 14 styles.
    const struct {
        int item;
        // The cases sit on the group borders. With the sizes above, groups start at items 0, 6,
        // 11, 20 and 33, so item 10 is 6 + 4, the last of group 1, and item 46 is 33 + 13, the
        // last style of all.
        int32_t group, index;
    } hair[] = {{0, 0, 0}, {5, 0, 5}, {6, 1, 0}, {10, 1, 4}, {11, 2, 0}, {20, 3, 0}, {33, 4, 0}, {46, 4, 13}};
    for (const auto &h : hair) {
        // Starting from -1 makes an output that was never written fail, even where the right
        // answer is 0.
        int32_t g = -1, i = -1;
        CustPlayEd_HairToGroup(h.item, &g, &i);
        EXPECT_EQ(g, h.group) << h.item;
        EXPECT_EQ(i, h.index) << h.item;
        EXPECT_EQ(CustPlayEd_GroupToHair(g, i), h.item);
    }
    int32_t type = -1, variant = -1;
    CustPlayEd_BeardToType(0, &type, &variant);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(variant, 0);
    // Item 35 as type 8, variant 3 fits four variants to a type: 8 * 4 + 3.
    CustPlayEd_BeardToType(35, &type, &variant);
    EXPECT_EQ(type, 8);
    EXPECT_EQ(variant, 3);
    EXPECT_EQ(CustPlayEd_TypeToBeard(8, 3), 35);
    // Item 0 means no sideburns and has a stored value of its own. The other items are stored one
    // lower, so item 5 becomes 4 and must come back as 5.
    EXPECT_EQ(CustPlayEd_SideburnsToStored(0), CUSTPLAYED_SIDEBURNS_NONE);
    EXPECT_EQ(CustPlayEd_SideburnsToStored(1), 0);
    EXPECT_EQ(CustPlayEd_SideburnsToStored(5), 4);
    EXPECT_EQ(CustPlayEd_StoredToSideburns(CUSTPLAYED_SIDEBURNS_NONE), 0);
    EXPECT_EQ(CustPlayEd_StoredToSideburns(4), 5);
}

TEST(CustPlayEdLook, HairColourAboveFourteenIsShownFromItsOwnGenerator)
{
    for (int c = 0; c <= CUSTPLAYED_HAIRCOL_STORED_MAX; c++) EXPECT_EQ(CustPlayEd_ShownHairColour(c), c);
    CRand_Seed(77);
    // The state is taken right after seeding and compared after the loop, so a single draw from
    // the shared generator would be noticed. Such a draw would shift the random results of
    // whatever code runs next.
    const uint32_t before = CRand_GetState();
    for (int c : {15, 20, 99, 255}) {
        // The colour is asked for twice with the same stored value. Differing answers would make a
        // player's hair change colour from one call to the next.
        const int shown = CustPlayEd_ShownHairColour(c);
        EXPECT_GE(shown, 0);
        EXPECT_LT(shown, CUSTPLAYED_HAIRCOL_RANDOM_RANGE);
        EXPECT_EQ(CustPlayEd_ShownHairColour(c), shown) << "seeded with the value: always the same";
    }
    EXPECT_EQ(CRand_GetState(), before) << "the game's shared generator is left alone";
}

TEST(CustPlayEdTurn, TurnsByStepsAndWrapsIntoPlusMinusPi)
{
    // The angle is kept between calls and tests, so the test sets it first and puts it back at the
    // end.
    CustPlayEd_ResetTurn();
    EXPECT_FLOAT_EQ(CustPlayEd_GetTurn(), -0.2f);
    // One step is 0.03 radians: -0.2 becomes -0.17, and two steps back give -0.23.
    CustPlayEd_Turn(0);
    EXPECT_NEAR(CustPlayEd_GetTurn(), -0.17f, 1e-6f);
    CustPlayEd_Turn(CUSTPLAYED_TURN_BACK);
    CustPlayEd_Turn(CUSTPLAYED_TURN_BACK);
    EXPECT_NEAR(CustPlayEd_GetTurn(), -0.23f, 1e-6f);
    // 200 steps back are about 6 radians, which would take -0.23 to about -6.23. That is below
    // minus pi, so the range checks hold only if the angle wraps on the way.
    for (int i = 0; i < 200; i++) CustPlayEd_Turn(CUSTPLAYED_TURN_BACK);
    EXPECT_GE(CustPlayEd_GetTurn(), -3.1415927f);
    EXPECT_LE(CustPlayEd_GetTurn(), 3.1415927f);
    CustPlayEd_ResetTurn();
}

TEST(CustPlayEdLocks, AnItemIsAllowedUnlessOnlyLockedLocksListIt)
{
    // Each entry is an item number and a flag that is 1 when unlocked. Number 7 is listed both
    // locked and unlocked, and one unlocked entry is enough to allow it. Numbers 4 and 0 are not
    // listed at all and are therefore free. The count of 5 passed below includes the closing
    // entry.
    const CustPlayEdLock locks[] = {{3, 0}, {5, 1}, {7, 0}, {7, 1}, {CUSTPLAYED_LOCK_NONE, 0}};
    const struct {
        int32_t number;
        int allowed;
    } cases[] = {{3, 0}, {5, 1}, {7, 1}, {4, 1}, {0, 1}};
    for (const auto &c : cases) EXPECT_EQ(CustPlayEd_IsItemAllowed(c.number, locks, 5), c.allowed) << c.number;
}

// Sets up a small world with one boots lock and one hair lock, the editor's screen with its
// gadgets, and a zeroed team buffer. The tests drive the editor's entry points directly and look
// at the gadgets, the popup request, the screen stack and the bytes of the team.
class CustPlayEdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestWorld_MakePlayers(&attrib, &names, 2, {0});
        // Two entries are filled, one per lock. In each, a selects the kind of item and b the
        // number or style, and the ids are the keys that tie the entries to the progress words.
        EditCompsSpec comps;
        comps.head[0].id = kBootsKey;
        comps.head[0].a = 2; // boots
        comps.head[0].b = kBootsNumber;
        comps.countries[0].clubCount = 1;
        comps.countries[0].club[0].id = kHairKey;
        comps.countries[0].club[0].a = 5; // hair style
        comps.countries[0].club[0].b = kHairStyle;
        world.WriteRaw("SPUTBL.DAT", EditTablesWriter_Spu(EditSpuSpec()));
        world.WriteRaw("COMPS.DAT", EditTablesWriter_Comps(comps));
        world.Start(&attrib, &names);
        // Progress is reached through a global block, so words set to 1 by an earlier test must
        // not carry over. The tests count on both items being locked at the start.
        FrontEnd_ResetRewards();

        screens.Make({"Base", "ManageCust", "CustomTeam", "CustPlayEd"});
        Panel *main = screens.AddPanel("CustPlayEd", "Main");
        // The gadget class depends on the setting: the name can be typed into, skin, hair and eyes
        // show colours, and the rest are plain. All are kept as SettingButton pointers, so a test
        // that needs the edit box has to cast the name back.
        for (int i = 0; i < CUSTPLAYED_SETTINGS; i++) {
            if (i == CUSTPLAYED_NAME) settings[i] = screens.Add<EditableSettingButton>(main, kNames[i]);
            else if (i == CUSTPLAYED_SKIN || i == CUSTPLAYED_HAIRCOL || i == CUSTPLAYED_EYES)
                settings[i] = screens.Add<ColourSettingButton>(main, kNames[i]);
            else settings[i] = screens.Add<SettingButton>(main, kNames[i]);
        }
        for (const char *b : {"Bg_box", "Bg_box2", "Bg_box3", "Bg_box4"}) screens.Add<PlainBox>(main, b);
        // These boxes belong to the same five settings that career mode disables, which is why the
        // career test expects every one of them to be hidden.
        for (const char *b : {"SB_PlayerName", "SB_SkinCol", "SB_FaceType", "SB_Height", "SB_Weight"})
            shadows.push_back(screens.Add<PlainBox>(main, b));
        hairLock = screens.Add<PlainBox>(main, "HairLock");
        bootsLock = screens.Add<PlainBox>(main, "BootsLock");
        Panel *bar = screens.AddPanel("CustPlayEd", "Tooltip");
        for (int i = 0; i < 4; i++) screens.Add<SelectableButton>(bar, ("T" + std::to_string(i)).c_str());
        screens.Add<TextBox>(screens.AddPanel("CustPlayEd", "Header"), "TitleText");
        screens.MakePopups();
        screen = Screen_FindByName("CustPlayEd");
        // Binding comes after the panels, gadgets and popups have been added, so that the editor
        // finds a complete screen.
        CustPlayEd_Bind(screen);
        // Zeroed records are the baseline for checks such as "nothing stored", which expect 0 in
        // an untouched field. The fixed seed makes the runs of "RANDOM" repeatable.
        std::memset(team, 0, sizeof team);
        CRand_Seed(3);
    }
    void TearDown() override
    {
        // Torn down in the reverse order of SetUp: the screens go before the world they were built
        // on.
        screens.Free();
        world.Stop();
    }
    // Opens the editor on player 3 of the team in the mode.
    void Open(int mode)
    {
        // "CustomTeam" is pushed first so that leaving the editor has a screen to return to, which
        // several tests check. The context must be set before OnEnter, which sets up the gadgets
        // for the mode and the player.
        ScreenStack_Push("CustomTeam");
        CustPlayEd_SetContext("C.Old", "", "3", team, mode);
        ScreenStack_Push("CustPlayEd");
        CustPlayEd_OnEnter(screen);
    }
    // Players are numbered from 1 and records from 0, so player 3 starts after two records.
    uint8_t *Player() { return team + 2 * CUSTOMSQUAD_PLAYER_BYTES; }
    int Selected(int which) { return settings[which]->GetSelectedItem(); }
    // Compares the pending request, then opens and closes the popup so that the next check starts
    // with nothing pending. No answer is delivered by this: tests pass one on through
    // CustPlayEd_OnPopupResult. With no request pending it returns false and touches nothing.
    bool PopupAsked(const char *layout, int kind)
    {
        if (!Popup_IsPending()) return false;
        const bool same = std::strcmp(Popup_GetRequestLayout(), layout) == 0 && Popup_GetRequestKind() == kind;
        Popup_OpenPending();
        Popup_CloseCurrent();
        return same;
    }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
    ScreenSet screens;
    SettingButton *settings[CUSTPLAYED_SETTINGS] = {};
    std::vector<PlainBox *> shadows;
    PlainBox *hairLock = nullptr, *bootsLock = nullptr;
    Screen *screen = nullptr;
    // The editor is given this buffer itself, not a copy made by the fixture, so what "DONE"
    // stores can be read back through Player().
    uint8_t team[CUSTPLAYED_TEAM_PLAYERS * CUSTOMSQUAD_PLAYER_BYTES + 1024];
};

// The locks are built from the table and the progress words together, so the test builds them
// again after changing the words.
TEST_F(CustPlayEdTest, LocksFollowTheCompetitionTableAndTheProgressWords)
{
    CustPlayEd_BuildLocks();
    EXPECT_EQ(CustPlayEd_IsBootsAllowed(kBootsNumber - 1), 0) << "boots item b is listed as number b + 1";
    EXPECT_EQ(CustPlayEd_IsBootsAllowed(kBootsNumber), 1);
    // Hair has no offset, unlike boots: b is the style item itself, so 40 is locked and 39 is
    // free.
    EXPECT_EQ(CustPlayEd_IsHairAllowed(kHairStyle), 0);
    EXPECT_EQ(CustPlayEd_IsHairAllowed(kHairStyle - 1), 1);
    SetProgress(kBootsWord, 1);
    SetProgress(kHairWord, 1);
    CustPlayEd_BuildLocks();
    EXPECT_EQ(CustPlayEd_IsBootsAllowed(kBootsNumber - 1), 1);
    EXPECT_EQ(CustPlayEd_IsHairAllowed(kHairStyle), 1);
}

TEST_F(CustPlayEdTest, TheLookIsStoredAndReadBack)
{
    Open(CUSTPLAYED_MODE_TEAM);
    // The values go by position. The second is face preset 7, the eighth is no sideburns, and the
    // ninth and tenth are height class 4 (200 cm) and weight class 1 (weight 25), which the checks
    // below look for in the record.
    const CustPlayEdLook look{13, 7, 33, 9, 35, 11, 10, 0, 4, 1, 5};
    CustPlayEd_StoreLook(Player(), &look, "K.Baxter  ");
    // The copies are one byte longer than the 16-byte fields and start zeroed, so they end
    // properly even if a name fills its field.
    char first[17] = {}, last[17] = {};
    std::memcpy(first, Player() + CUSTOMSQUAD_P_FIRST_NAME, 16);
    std::memcpy(last, Player() + CUSTOMSQUAD_P_SURNAME, 16);
    EXPECT_STREQ(first, "K");
    EXPECT_STREQ(last, "Baxter");
    EXPECT_EQ(Player()[CUSTOMSQUAD_P_APPEARANCE + CUSTPLAYED_APPEAR_HEIGHT], 200);
    EXPECT_EQ(Player()[CUSTOMSQUAD_P_APPEARANCE + CUSTPLAYED_APPEAR_WEIGHT], 25);
    // The constant counts 16-bit words, hence the doubling to a byte offset.
    EXPECT_EQ(Player()[2 * CUSTPLAYED_WORD_SIDEBURNS], CUSTPLAYED_SIDEBURNS_NONE);
    // The record holds the preset's own bytes, so they are compared with a fresh copy of preset 7.
    uint8_t face[CUSTPLAYED_FACE_BYTES];
    CustPlayEd_GetFacePreset(7, face);
    EXPECT_EQ(std::memcmp(Player() + CUSTOMSQUAD_P_FACE, face, sizeof face), 0);
    CustPlayEdLook back{};
    CustPlayEd_Load(Player(), &back);
    // The whole structure is compared at once, so a field that Load or StoreLook leaves out fails
    // here unless its value is 0.
    EXPECT_EQ(std::memcmp(&back, &look, sizeof look), 0);
}

TEST_F(CustPlayEdTest, ARecordOfAnyBytesLoadsAsItemsInRange)
{
    CustPlayEd_BuildLocks();
    // The fills lie on both sides of the sign bit. Read as signed 16-bit words, 0x80 and 0xFF
    // bytes give negative numbers and 0x7F a large positive one, and none of these may come out as
    // an item number.
    for (uint8_t fill : {0x00, 0x7F, 0x80, 0xFF}) {
        uint8_t record[CUSTOMSQUAD_PLAYER_BYTES];
        std::memset(record, fill, sizeof record);
        CustPlayEdLook look{};
        CustPlayEd_Load(record, &look);
        // Each value is paired with its number of items, so the last valid item is count - 1.
        const struct {
            int32_t value, count;
        } items[] = {{look.skin, CUSTPLAYED_SKIN_ITEMS},       {look.face, CUSTPLAYED_FACE_ITEMS},
                     {look.hair, CUSTPLAYED_HAIR_ITEMS},       {look.hairColour, CUSTPLAYED_HAIRCOL_ITEMS},
                     {look.beard, CUSTPLAYED_BEARD_ITEMS},     {look.eyebrows, CUSTPLAYED_EYEBROW_ITEMS},
                     {look.eyes, CUSTPLAYED_EYE_ITEMS},        {look.sideburns, CUSTPLAYED_SIDEBURN_ITEMS},
                     {look.height, CUSTPLAYED_CLASS_ITEMS},    {look.weight, CUSTPLAYED_CLASS_ITEMS},
                     {look.boots, CUSTPLAYED_BOOTS_ITEMS}};
        for (const auto &i : items) {
            EXPECT_GE(i.value, 0) << (int)fill;
            EXPECT_LT(i.value, i.count) << (int)fill;
        }
    }
}

TEST_F(CustPlayEdTest, ALockedChoiceAnswersUnlockErrorAndStoresNothing)
{
    Open(CUSTPLAYED_MODE_TEAM);
    settings[CUSTPLAYED_BOOTS]->SetSelectedItem(kBootsNumber - 1);
    // The update works out the lock for the current selection and shows or hides the padlock.
    CustPlayEd_OnUpdate(screen);
    EXPECT_EQ(CustPlayEd_IsBootsLocked(), 1);
    EXPECT_FALSE(bootsLock->IsHidden());
    // The height is changed as a witness: had "DONE" stored anything before refusing, the class
    // byte would no longer be 0.
    settings[CUSTPLAYED_HEIGHT]->SetSelectedItem(CUSTPLAYED_CLASS_VERY_HIGH);
    CustPlayEd_Done(nullptr);
    EXPECT_TRUE(PopupAsked("Popup_OK", CUSTPLAYED_POPUP_UNLOCK));
    EXPECT_EQ(Player()[CUSTOMSQUAD_P_HEIGHT_CLASS], 0) << "nothing stored";
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("CustPlayEd"));

    // Winning the competition with the key makes the item selectable.
    SetProgress(kBootsWord, 1);
    // Entering again takes up the new progress word. The boots and height are then selected again,
    // because nothing was stored for the editor to load them from.
    CustPlayEd_OnEnter(screen);
    settings[CUSTPLAYED_BOOTS]->SetSelectedItem(kBootsNumber - 1);
    settings[CUSTPLAYED_HEIGHT]->SetSelectedItem(CUSTPLAYED_CLASS_VERY_HIGH);
    CustPlayEd_OnUpdate(screen);
    EXPECT_TRUE(bootsLock->IsHidden());
    CustPlayEd_Done(nullptr);
    EXPECT_FALSE(Popup_IsPending());
    EXPECT_EQ(Player()[CUSTOMSQUAD_P_HEIGHT_CLASS], CUSTPLAYED_CLASS_VERY_HIGH);
    EXPECT_EQ(Player()[CUSTOMSQUAD_P_APPEARANCE + CUSTPLAYED_APPEAR_BOOTS], kBootsNumber - 1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("CustomTeam"));
}

TEST_F(CustPlayEdTest, ALockedHairStyleShowsThePadlockUntilUnlocked)
{
    Open(CUSTPLAYED_MODE_TEAM);
    settings[CUSTPLAYED_HAIR]->SetSelectedItem(kHairStyle);
    CustPlayEd_OnUpdate(screen);
    EXPECT_EQ(CustPlayEd_IsHairLocked(), 1);
    EXPECT_FALSE(hairLock->IsHidden());
    // The padlock follows the selection: moving to the free style 39 hides it while style 40 is
    // still locked.
    settings[CUSTPLAYED_HAIR]->SetSelectedItem(kHairStyle - 1);
    CustPlayEd_OnUpdate(screen);
    EXPECT_TRUE(hairLock->IsHidden());
}

TEST_F(CustPlayEdTest, CareerModeDisablesTheBuildAndRandomLeavesIt)
{
    CustPlayEdLook stored{4, 6, 2, 3, 0, 1, 2, 1, 1, 3, 0};
    // Stored before Open, so that the editor loads it on entry. Skin 4, face 6, height 1 and
    // weight 3 are the values that "RANDOM" must leave alone below.
    CustPlayEd_StoreLook(Player(), &stored, "C.Old");
    Open(CUSTPLAYED_MODE_CAREER);
    EXPECT_EQ(CustPlayEd_IsCareerMode(), 1);
    for (int which : {CUSTPLAYED_NAME, CUSTPLAYED_SKIN, CUSTPLAYED_FACE, CUSTPLAYED_HEIGHT, CUSTPLAYED_WEIGHT})
        EXPECT_EQ(settings[which]->GetState(), GADGET_STATE_DISABLED) << kNames[which];
    for (int which : {CUSTPLAYED_HAIR, CUSTPLAYED_HAIRCOL, CUSTPLAYED_BOOTS})
        EXPECT_NE(settings[which]->GetState(), GADGET_STATE_DISABLED) << kNames[which];
    for (PlainBox *b : shadows) EXPECT_TRUE(b->IsHidden());
    EXPECT_EQ(screen->FindPanel("Main")->GetFocused(), settings[CUSTPLAYED_BOOTS]);
    // The disabled settings are out of the up/down chain.
    EXPECT_EQ(settings[CUSTPLAYED_HAIRCOL]->upId, 0u);
    EXPECT_EQ(settings[CUSTPLAYED_BEARD]->downId, settings[CUSTPLAYED_BOOTS]->id);
    // A single draw could miss a locked item by luck, so the draw is repeated.
    for (int i = 0; i < 20; i++) {
        CustPlayEd_Random(nullptr);
        EXPECT_EQ(Selected(CUSTPLAYED_SKIN), 4);
        EXPECT_EQ(Selected(CUSTPLAYED_FACE), 6);
        EXPECT_EQ(Selected(CUSTPLAYED_HEIGHT), 1);
        EXPECT_EQ(Selected(CUSTPLAYED_WEIGHT), 3);
        EXPECT_LT(Selected(CUSTPLAYED_HAIRCOL), CUSTPLAYED_RANDOM_HAIRCOL);
        EXPECT_NE(Selected(CUSTPLAYED_HAIR), kHairStyle) << "never a locked style";
        EXPECT_NE(Selected(CUSTPLAYED_BOOTS), kBootsNumber - 1) << "never locked boots";
    }
    // "DONE" in career mode asks to save.
    CustPlayEd_Done(nullptr);
    EXPECT_TRUE(PopupAsked("Popup_YN", CUSTPLAYED_POPUP_SAVE));
    // Answering no to saving still leaves the editor. Career mode goes to "ManageCust", even
    // though Open pushed "CustomTeam" on top of it.
    CustPlayEd_OnPopupResult(screen, CUSTPLAYED_POPUP_SAVE, CUSTPLAYED_ANSWER_NO);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("ManageCust"));
}

TEST_F(CustPlayEdTest, TeamModeRandomReachesTheBuildToo)
{
    Open(CUSTPLAYED_MODE_TEAM);
    bool skin = false, height = false;
    // A random item may well be 0, the value both settings start with, so one draw proves nothing.
    // It is enough that each setting leaves 0 once in 40 draws.
    for (int i = 0; i < 40; i++) {
        CustPlayEd_Random(nullptr);
        skin |= Selected(CUSTPLAYED_SKIN) != 0;
        height |= Selected(CUSTPLAYED_HEIGHT) != 0;
    }
    EXPECT_TRUE(skin);
    EXPECT_TRUE(height);
    EXPECT_EQ(CustPlayEd_IsChanged(), 1);
}

TEST_F(CustPlayEdTest, BackLeavesAtOnceUnlessChangedThenAsks)
{
    Open(CUSTPLAYED_MODE_TEAM);
    // A return of 0 means the editor has dealt with the input itself, while 1, as for SELECT at
    // the end, lets it through.
    EXPECT_EQ(CustPlayEd_FilterInput(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_FALSE(Popup_IsPending());
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("CustomTeam"));

    // Entered again without a new context: the one set by Open still holds.
    ScreenStack_Push("CustPlayEd");
    CustPlayEd_OnEnter(screen);
    // Calling the handler directly stands for the player changing the setting, which marks the
    // look as changed, so that backing out has to ask.
    settings[CUSTPLAYED_EYES]->selectHandler(settings[CUSTPLAYED_EYES]);
    EXPECT_EQ(CustPlayEd_FilterInput(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_TRUE(PopupAsked("Popup_YN", CUSTPLAYED_POPUP_CANCEL));
    // No keeps the editor open and puts the focus on the height. The yes that follows is passed
    // straight to the handler without another popup.
    CustPlayEd_OnPopupResult(screen, CUSTPLAYED_POPUP_CANCEL, CUSTPLAYED_ANSWER_NO);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("CustPlayEd"));
    EXPECT_EQ(screen->FindPanel("Main")->GetFocused(), settings[CUSTPLAYED_HEIGHT]);
    CustPlayEd_OnPopupResult(screen, CUSTPLAYED_POPUP_CANCEL, CUSTPLAYED_ANSWER_YES);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("CustomTeam"));
    EXPECT_EQ(Player()[2 * CUSTPLAYED_WORD_EYES], 0) << "the edit is dropped";
    EXPECT_EQ(CustPlayEd_FilterInput(screen, 0, SCREENINPUT_SELECT), 1);
}

TEST_F(CustPlayEdTest, ATypedNameIsStoredAsInitialAndSurname)
{
    Open(CUSTPLAYED_MODE_TEAM);
    auto *name = static_cast<EditableSettingButton *>(settings[CUSTPLAYED_NAME]);
    // The name shown comes from the context, since the player's record is still all zeros at this
    // point.
    EXPECT_STREQ(name->FormatValue(true), "C.Old");
    // Filling the buffer stands for typing. The editor learns of it through OnNameEntered, which
    // also marks the player as changed.
    name->editBox.buffer.SetText("J.Smith   ");
    CustPlayEd_OnNameEntered();
    EXPECT_EQ(CustPlayEd_IsChanged(), 1);
    CustPlayEd_Done(nullptr);
    EXPECT_STREQ((const char *)Player() + CUSTOMSQUAD_P_FIRST_NAME, "J");
    EXPECT_STREQ((const char *)Player() + CUSTOMSQUAD_P_SURNAME, "Smith");
}

TEST_F(CustPlayEdTest, TeamVTeamShowsTheSidesAndKeepsTheWidthRatio)
{
    // The fixture builds only the editor's own panels, so this one is added here, with the names
    // that TeamVTeam_OnEnter works with.
    Panel *panel = screens.AddPanel("Base", "TeamVTeam");
    TextBox *l = screens.Add<TextBox>(panel, "TVTBoxL");
    TextBox *r = screens.Add<TextBox>(panel, "TVTBoxR");
    TextBox *bl = screens.Add<TextBox>(panel, "TVTBoxBL");
    TextBox *br = screens.Add<TextBox>(panel, "TVTBoxBR");
    screens.Add<TextBox>(panel, "TVTBoxC");
    l->SetWidth(200.0f), r->SetWidth(200.0f), bl->SetWidth(100.0f), br->SetWidth(100.0f);
    // Teams and control are set before entering, because OnEnter fills in the texts from them.
    // Side 0 is under human control and side 1 is not.
    FrontEnd_SetSideTeam(0, TestWorld_Club(0));
    FrontEnd_SetSideTeam(1, TestWorld_Club(1));
    FrontEnd_SetSideControl(0, 1);
    FrontEnd_SetSideControl(1, 0);
    TeamVTeam_OnEnter(panel);
    EXPECT_STREQ(l->GetText(), WorldDb_GetClubName(TestWorld_Club(0)));
    EXPECT_STREQ(r->GetText(), WorldDb_GetClubName(TestWorld_Club(1)));
    // Only tested for not being empty, so the check does not depend on the wording of the text.
    EXPECT_STRNE(bl->GetText(), "") << "the text of \"PLAYER\" under the human side";
    EXPECT_STREQ(br->GetText(), "");
    // The lower boxes take the width as given. The 30 expected for the upper box is 60 times 100 /
    // 200, the ratio of lower to upper width set above.
    TeamVTeam_SetWidth(60.0f);
    EXPECT_FLOAT_EQ(bl->width, 60.0f);
    EXPECT_FLOAT_EQ(l->width, 30.0f);
    TeamVTeam_HideLabels(1);
    EXPECT_TRUE(bl->IsHidden());
    EXPECT_TRUE(br->IsHidden());
    TeamVTeam_HideLabels(0);
    EXPECT_FALSE(bl->IsHidden());
}

} // namespace
