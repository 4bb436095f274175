// The kit editor on screens built in code: the lock lists from the
// competition table, a locked style's padlock and refusals, colours that
// styles disable, style items against stored numbers, "RANDOM", leaving
// with and without changes, the two modes' "DONE"; and on the default data
// with the preview running: a stepped colour reaches the preview's shirt,
// and a frame with nothing changed touches no kit texture.
#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/system/CRand.h"
#include "Core/text/Language.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/WorldDb.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/FePreview.h"
#include "game/screens/KitEditor.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/MatchRun.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Builds the kit editor's screen from plain gadgets and a synthetic competition table, then drives
// the editor through its own entry points. Control runs from Open through item changes to Frame,
// KitEditor_Done or a popup answer, and the tests read back gadgets, popup requests and the team
// record. The editor, rewards, tables and selected team are global state, so the fixtures reset
// them around each test. The preview tests swap the synthetic table for the built data set. The
// names here stand in KITSET_ order, since they both create the buttons and label failures by that
// index.
const char *const kNames[KITEDITOR_SETTINGS] = {"KitType",   "ShirtStyle", "ShirtCol1", "ShirtCol2", "ShortStyle",
                                                "ShortCol1", "ShortCol2",  "SockCol1",  "SockCol2"};
// Byte offsets into the competition image. A country block holds its club list at 944, and 944 + 5
// * 180 = 1844, so five entries fill the block exactly.
constexpr uint32_t kCountryAt = 1176, kCountryBytes = 1844, kClubListAt = 944, kClubBytes = 180;
// Offsets in 32-bit words into the progress block: each country has a group of 30 words, and its
// club competitions begin at word 25 of the group.
constexpr int kProgressGroupBase = 6, kProgressGroupWords = 30, kProgressFirstWords = 25;

// Copies bytes rather than casting, so the target needs no alignment; the value is stored in the
// host's byte order.
void Put32(uint8_t *p, int32_t v) { std::memcpy(p, &v, 4); }

const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

// The editor's screen, its panels and gadgets, the tooltip bar and popups.
struct KitScreens {
    ScreenSet screens;
    // Indexed by the KITSET_ constants, in the same order as kNames.
    SettingButton *settings[KITEDITOR_SETTINGS] = {};
    Gadget *shadows[4] = {};
    Gadget *shirtLock = nullptr, *shortsLock = nullptr;
    Screen *screen = nullptr;

    // The gadget names are the link to the editor, so every panel, gadget and popup is in place
    // before KitEditor_Bind gets the screen at the end.
    void Make()
    {
        screens.Make({"Base", "KitEditor"});
        Panel *main = screens.AddPanel("KitEditor", "Main");
        for (const char *n : {"Shadowbox", "Shadowbox0", "Shadowbox1", "Shadowbox2"}) screens.Add<PlainBox>(main, n);
        for (int i = 0; i < KITEDITOR_SETTINGS; i++) {
            // Kit type and the two styles are plain setting buttons; the other settings need the
            // colour variant, whose swatch the tests read through a static_cast.
            const bool colour = i != KITSET_KIT_TYPE && i != KITSET_SHIRT_STYLE && i != KITSET_SHORTS_STYLE;
            settings[i] = colour ? screens.Add<ColourSettingButton>(main, kNames[i])
                                 : screens.Add<SettingButton>(main, kNames[i]);
        }
        // Same order as the four shirt and shorts colour buttons, which lets the tests pair
        // shadows[0] with shirt colour 1 and so on.
        const char *sb[4] = {"SB_ShirtCol1", "SB_ShirtCol2", "SB_ShortCol1", "SB_ShortCol2"};
        for (int i = 0; i < 4; i++) shadows[i] = screens.Add<PlainBox>(main, sb[i]);
        shirtLock = screens.Add<PlainBox>(main, "ShirtLock");
        shortsLock = screens.Add<PlainBox>(main, "ShortLock");
        Panel *bar = screens.AddPanel("KitEditor", "Tooltip");
        for (const char *n : {"T0", "T1", "T2", "T3"}) screens.Add<SelectableButton>(bar, n)->SetSize(100.0f, 26.0f);
        Panel *header = screens.AddPanel("KitEditor", "Header");
        for (const char *n : {"TitleText", "HyphenText", "SubtitleText"}) screens.Add<TextBox>(header, n);
        screens.MakePopups();
        screen = Screen_FindByName("KitEditor");
        KitEditor_Bind(screen);
    }
    // The mode is set before the push so that it is already in force when the screen is entered. A
    // failed ASSERT here ends only this helper, not the calling test.
    void Open(int mode)
    {
        KitEditor_SetMode(mode);
        ASSERT_EQ(ScreenStack_Push("KitEditor"), screen);
    }
    // Runs the editor's update handler alone, once. Padlocks, disabled colours and swatches are
    // checked after this call, not straight after Set.
    void Frame() { KitEditor_OnUpdate(screen); }
    int Item(int setting) const { return settings[setting]->GetSelectedItem(); }
    void Set(int setting, int item) { settings[setting]->SetSelectedItem(item); }
    bool Disabled(int setting) const { return settings[setting]->IsDisabled(); }
};

class KitEditorTest : public ::testing::Test {
protected:
    std::vector<uint8_t> comps = std::vector<uint8_t>(EDITTABLES_COMPS_BYTES, 0);
    // Counts the competitions added so far over all countries; AddCompetition and Win both split
    // it into country and slot by dividing by five.
    int nextEntry = 0;

    void SetUp() override
    {
        // The order matters: the competition image is filled and loaded before the rewards are
        // reset, and the screen is built after that with no custom team selected.
        clubs.Start(2);
        // Hands each key back as its own text, so labels can be compared with the language keys.
        Language_SetLookup([](const char *key, int) -> const char * { return key; });
        // Six records of 196 bytes take up the 1176 bytes before the first country block.
        for (int i = 0; i < 6; i++) Put32(comps.data() + i * 196 + 16, -1);
        // The shirt specials 17..25 behind their keys and the shorts specials
        // 6..15 (not 11) behind theirs, nine club competitions a list.
        for (int i = 0; i < KITEDITOR_LOCK_KEYS; i++) AddCompetition(KitEditor_ShirtLockKeys[i], REWARD_SHIRT, 24 - i);
        // Number 11 is left out because that shorts special is free and has no competition behind
        // it. The shirt loop above counts down, giving 24 to key 0 and 16 to key 8, so the editor
        // has to sort the list itself.
        const int32_t shorts[KITEDITOR_LOCK_KEYS] = {6, 7, 8, 9, 10, 12, 13, 14, 15};
        for (int i = 0; i < KITEDITOR_LOCK_KEYS; i++) AddCompetition(KitEditor_ShortsLockKeys[i], REWARD_SHORTS, shorts[i]);
        Load();
        // Clears the wins of earlier tests, which live in the front end and not in this fixture.
        FrontEnd_ResetRewards();
        CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
        kit.Make();
        // A request an earlier test left is not this test's.
        if (Popup_IsPending()) {
            Popup_OpenPending();
            Popup_CloseCurrent();
        }
        // A fixed seed makes the \"RANDOM\" test draw the same sequence on every run.
        CRand_Seed(11);
    }
    void TearDown() override
    {
        kit.screens.Free();
        // The lookup, the tables and the selected team outlive the fixture, so each is put back
        // before the club world stops.
        Language_SetLookup(nullptr);
        EditTables_Construct(EditTables_Get());
        CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
        clubs.Stop();
    }
    // A club competition of the next free slot (country by country, five each).
    void AddCompetition(int32_t key, int32_t kind, int32_t number)
    {
        // The eighth competition has nextEntry 7, so country 1 and slot 2: its block starts at
        // 1176 + 1844 = 3020 and its entry at 3020 + 944 + 2 * 180 = 4324.
        const int country = nextEntry / 5, entry = nextEntry % 5;
        uint8_t *c = comps.data() + kCountryAt + country * kCountryBytes;
        // The word at 16 holds the number of entries in the country's list, so it grows with every
        // slot filled.
        Put32(c + 16, entry + 1);
        uint8_t *e = c + kClubListAt + entry * kClubBytes;
        Put32(e, key);
        Put32(e + 24, kind);
        Put32(e + 28, number);
        nextEntry++;
    }
    void Load()
    {
        // The second image only has to have the right size here; its zeros carry no data for these
        // tests.
        std::vector<uint8_t> spu(EDITTABLES_SPU_BYTES, 0);
        ASSERT_EQ(EditTables_SetImages(EditTables_Get(), nullptr, 0, spu.data(), spu.size(), comps.data(), comps.size()),
                  1);
    }
    // Wins the competition with the key: its progress word becomes 1.
    void Win(int32_t key)
    {
        // Walks the entries in the order AddCompetition laid them out, because the slot found here
        // also gives the place of the progress word. A key that matches no entry changes nothing.
        for (int n = 0; n < nextEntry; n++) {
            const uint8_t *e = comps.data() + kCountryAt + (n / 5) * kCountryBytes + kClubListAt + (n % 5) * kClubBytes;
            int32_t k;
            std::memcpy(&k, e, 4);
            if (k != key) continue;
            uint8_t *p = FrontEnd_GetProgressBlock();
            ASSERT_NE(p, nullptr);
            // For n = 7 the word is 6 + 30 * 1 + 25 + 2 = 63, which is byte 252 of the block.
            Put32(p + 4 * (kProgressGroupBase + kProgressGroupWords * (n / 5) + kProgressFirstWords + n % 5), 1);
        }
    }
    TestClubWorld clubs;
    KitScreens kit;
};

TEST_F(KitEditorTest, LockListsAreSortedAndLabelTheStyleItems)
{
    // Both wins are recorded before the editor opens, so its lists already take them into account.
    Win(KitEditor_ShirtLockKeys[8]); // shirt 16
    Win(KitEditor_ShortsLockKeys[0]); // shorts 6
    kit.Open(KITEDITOR_MODE_TEAM);
    const int32_t shirts[KITEDITOR_SPECIALS] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    // The ones are shirt 16, won above, and shirt 25, which is free without a win.
    const int32_t shirtUnlocked[KITEDITOR_SPECIALS] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const int32_t shorts[KITEDITOR_SPECIALS] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Shorts 6 was won above and shorts 11 is the free one, sitting in the middle of the sorted
    // list.
    const int32_t shortsUnlocked[KITEDITOR_SPECIALS] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < KITEDITOR_SPECIALS; i++) {
        int32_t unlocked = -1;
        EXPECT_EQ(KitEditor_GetShirtSpecial(i, &unlocked), shirts[i]) << i;
        EXPECT_EQ(unlocked, shirtUnlocked[i]) << i;
        EXPECT_EQ(KitEditor_GetShortsSpecial(i, &unlocked), shorts[i]) << i;
        EXPECT_EQ(unlocked, shortsUnlocked[i]) << i;
    }
    ASSERT_EQ(kit.settings[KITSET_SHIRT_STYLE]->GetItemCount(), KITEDITOR_SHIRT_ITEMS);
    ASSERT_EQ(kit.settings[KITSET_SHORTS_STYLE]->GetItemCount(), KITEDITOR_SHORTS_ITEMS);
    EXPECT_STREQ(kit.settings[KITSET_SHIRT_STYLE]->items[0], "STYLE 1");
    EXPECT_STREQ(kit.settings[KITSET_SHIRT_STYLE]->items[15], "STYLE 16");
    EXPECT_STREQ(kit.settings[KITSET_SHIRT_STYLE]->items[16], "SHIRT_16");
    // Labels change from a running number to the special's own number after the plain styles. For
    // shirts the two line up, item 25 being shirt 25; for shorts item 9 is special 5 of the list,
    // number 11.
    EXPECT_STREQ(kit.settings[KITSET_SHIRT_STYLE]->items[25], "SHIRT_25");
    EXPECT_STREQ(kit.settings[KITSET_SHORTS_STYLE]->items[3], "STYLE 4");
    EXPECT_STREQ(kit.settings[KITSET_SHORTS_STYLE]->items[9], "SHORTS_11");
    EXPECT_EQ(kit.settings[KITSET_KIT_TYPE]->GetItemCount(), 2);
    EXPECT_STREQ(kit.settings[KITSET_KIT_TYPE]->items[1], "AWAY_KIT");
    for (int c : {KITSET_SHIRT_COLOUR1, KITSET_SOCK_COLOUR2}) EXPECT_EQ(kit.settings[c]->GetItemCount(), 36);
    EXPECT_EQ(KitEditor_IsReady(), 1);
    EXPECT_EQ(KitEditor_IsChanged(), 0);
    EXPECT_EQ(FrontEnd_GetMenuSection(), KITEDITOR_SECTION);
    EXPECT_STREQ(kit.screen->GetBackgroundName(), "generic");
}

TEST_F(KitEditorTest, ALockedStyleShowsThePadlockAndIsRefused)
{
    kit.Open(KITEDITOR_MODE_TEAM);
    kit.Set(KITSET_SHIRT_STYLE, 3);
    kit.Frame();
    EXPECT_TRUE(kit.shirtLock->IsHidden());
    kit.Set(KITSET_SHIRT_STYLE, KITEDITOR_PLAIN_SHIRTS + 1); // shirt 17, locked
    kit.Frame();
    EXPECT_EQ(KitEditor_IsShirtLocked(), 1);
    EXPECT_FALSE(kit.shirtLock->IsHidden());
    EXPECT_TRUE(kit.shortsLock->IsHidden());

    // "DONE" answers "UNLOCKERROR" and stays.
    KitEditor_Done();
    EXPECT_TRUE(Popup_IsPending());
    EXPECT_EQ(Popup_GetRequestKind(), KITEDITOR_POPUP_UNLOCK);
    EXPECT_STREQ(Popup_GetRequestLayout(), "Popup_OK");
    EXPECT_STREQ(Current(), "KitEditor");
    // Takes the first request off before the kit switch below makes its own.
    Popup_OpenPending();
    Popup_CloseCurrent();

    // Switching to the other kit is refused the same way.
    const int shown = KitEditor_GetCurrentKit();
    // The step itself moves the button to the other kit; the refusal has to put the item back as
    // well as keep the current kit.
    kit.settings[KITSET_KIT_TYPE]->StepRight();
    EXPECT_EQ(kit.Item(KITSET_KIT_TYPE), shown);
    EXPECT_EQ(KitEditor_GetCurrentKit(), shown);
    EXPECT_EQ(Popup_GetRequestKind(), KITEDITOR_POPUP_UNLOCK);

    // The free special and an unlocked one clear the padlock.
    kit.Set(KITSET_SHIRT_STYLE, KITEDITOR_SHIRT_ITEMS - 1); // shirt 25
    kit.Frame();
    EXPECT_EQ(KitEditor_IsShirtLocked(), 0);
    EXPECT_TRUE(kit.shirtLock->IsHidden());
    // The first item after the plain shorts. With four plain styles this is item 4, and the free
    // special five places further on is item 9.
    kit.Set(KITSET_SHORTS_STYLE, KITEDITOR_PLAIN_SHORTS); // shorts 6, locked
    kit.Frame();
    EXPECT_FALSE(kit.shortsLock->IsHidden());
    EXPECT_EQ(KitEditor_IsShortsStyleAllowed(KITEDITOR_PLAIN_SHORTS), 0);
    EXPECT_EQ(KitEditor_IsShortsStyleAllowed(KITEDITOR_PLAIN_SHORTS + 5), 1) << "shorts 11 is always free";
}

TEST_F(KitEditorTest, StylesDisableColourButtons)
{
    kit.Open(KITEDITOR_MODE_TEAM);
    // The first two values are button items, not stored numbers; the flags say which colour
    // buttons must end up disabled.
    struct Case {
        int shirt, shorts;
        bool shirt1, shirt2, shorts1, shorts2;
    } cases[] = {
        {0, 0, false, true, false, false},
        {5, 3, false, false, false, false},
        {KITEDITOR_SHIRT_ITEMS - 1, 0, true, true, false, false},
        {15, KITEDITOR_PLAIN_SHORTS, false, false, true, true},
        {KITEDITOR_PLAIN_SHIRTS, KITEDITOR_SHORTS_ITEMS - 1, true, true, true, true},
    };
    for (const Case &c : cases) {
        // Packs both items into one number for the failure message: 1504 means shirt item 15 with
        // shorts item 4.
        SCOPED_TRACE(c.shirt * 100 + c.shorts);
        kit.Set(KITSET_SHIRT_STYLE, c.shirt);
        kit.Set(KITSET_SHORTS_STYLE, c.shorts);
        kit.Frame();
        EXPECT_EQ(kit.Disabled(KITSET_SHIRT_COLOUR1), c.shirt1);
        EXPECT_EQ(kit.Disabled(KITSET_SHIRT_COLOUR2), c.shirt2);
        EXPECT_EQ(kit.Disabled(KITSET_SHORTS_COLOUR1), c.shorts1);
        EXPECT_EQ(kit.Disabled(KITSET_SHORTS_COLOUR2), c.shorts2);
        // A shadow box must disappear together with the colour button it belongs to.
        EXPECT_EQ(kit.shadows[0]->IsHidden(), c.shirt1);
        EXPECT_EQ(kit.shadows[1]->IsHidden(), c.shirt2);
        EXPECT_EQ(kit.shadows[2]->IsHidden(), c.shorts1);
        EXPECT_EQ(kit.shadows[3]->IsHidden(), c.shorts2);
        EXPECT_FALSE(kit.Disabled(KITSET_SOCK_COLOUR1));
        EXPECT_FALSE(kit.Disabled(KITSET_SOCK_COLOUR2));
    }
    // A disabled colour shows no swatch; an enabled one its kit colour.
    auto *c1 = static_cast<ColourSettingButton *>(kit.settings[KITSET_SHIRT_COLOUR1]);
    auto *s1 = static_cast<ColourSettingButton *>(kit.settings[KITSET_SOCK_COLOUR1]);
    // Relies on the last case of the loop, whose special shirt leaves shirt colour 1 disabled.
    EXPECT_EQ(c1->swatchColour, 0u);
    kit.Set(KITSET_SOCK_COLOUR1, 7);
    kit.Frame();
    EXPECT_EQ(s1->swatchColour, WorldDb_GetKitColour(7));
}

TEST_F(KitEditorTest, DisabledLookLightensAndFades)
{
    // Each colour byte gains 30 and the top byte stays: 0x10 + 0x1E = 0x2E. The sum is held at
    // 255, so 0xE1 just reaches 0xFF and 0xE2 is cut off there instead of carrying into the next
    // channel.
    EXPECT_EQ(KitEditor_Lighten(0x80102030u), 0x802E3E4Eu);
    EXPECT_EQ(KitEditor_Lighten(0x12E1E2FFu), 0x12FFFFFFu) << "226 and above become 255";
    EXPECT_EQ(KitEditor_Lighten(0x00E0E1E2u), 0x00FEFFFFu);
    // Only the top byte changes, dropping by 100: 0xC8 is 200 and becomes 0x64. The 99 in the next
    // check stops at 0 instead of wrapping round.
    EXPECT_EQ(KitEditor_Fade(0xC8112233u), 0x64112233u);
    EXPECT_EQ(KitEditor_Fade(0x63112233u), 0x00112233u);
}

TEST_F(KitEditorTest, StyleItemsAgainstStoredNumbers)
{
    kit.Open(KITEDITOR_MODE_TEAM);
    // The number goes to an item and that item back to a number, so storedBack differs from stored
    // where the editor replaces a value.
    struct Case {
        int32_t stored;
        int item;
        int32_t storedBack;
    } shirts[] = {{1, 0, 1}, {15, 14, 15}, {16, 15, 16}, {17, 17, 17}, {24, 24, 24}, {25, 25, 25}, {0, 0, 1}, {99, 25, 25}};
    for (const Case &c : shirts) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(KitEditor_ShirtNumberToItem(c.stored), c.item);
        EXPECT_EQ(KitEditor_ShirtItemToNumber(c.item), c.storedBack);
    }
    // Shorts numbers lie two above their item, so item 0 stores 2 and the old number 1 comes back
    // as 2. Unlike the shirts, a number beyond the end falls back to the first item.
    Case shorts[] = {{1, 0, 2}, {2, 0, 2}, {5, 3, 5}, {6, 4, 6}, {15, 13, 15}, {0, 0, 2}, {40, 0, 2}};
    for (const Case &c : shorts) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(KitEditor_ShortsNumberToItem(c.stored), c.item);
        EXPECT_EQ(KitEditor_ShortsItemToNumber(c.item), c.storedBack);
    }
}

// Kit words 0..8 of the custom team record (word 3 is never copied).
void PutKit(uint8_t *team, uint32_t at, const int32_t words[KITEDITOR_KIT_WORDS])
{
    for (int w = 0; w < KITEDITOR_KIT_WORDS; w++) Put32(team + at + 4 * w, words[w]);
}

int32_t KitWord(const uint8_t *team, uint32_t at, int w)
{
    int32_t v;
    std::memcpy(&v, team + at + 4 * w, 4);
    return v;
}

class KitEditorTeamTest : public KitEditorTest {
protected:
    void SetUp() override
    {
        // The base set-up clears the team selection, so the team is chosen only after it.
        KitEditorTest::SetUp();
        CustomTeam_SetSelectedIndex(CUSTOMSQUAD_FIRST_TEAM_ID);
        team = CustomSquad_GetTeam(CUSTOMSQUAD_FIRST_TEAM_ID);
        ASSERT_NE(team, nullptr);
        PutKit(team, CUSTOMSQUAD_T_HOME_KIT, kHome);
        PutKit(team, CUSTOMSQUAD_T_AWAY_KIT, kAway);
    }
    // The kit shown first: a visit leaves the kit it showed current.
    void OpenOn(int mode, int which)
    {
        kit.Open(mode);
        // With two kits a single step reaches the other one. Which kit opens depends on earlier
        // visits, so a test that needs a given kit starts through here.
        if (KitEditor_GetCurrentKit() != which) kit.settings[KITSET_KIT_TYPE]->StepRight();
        ASSERT_EQ(KitEditor_GetCurrentKit(), which);
    }
    // Home: shirt 3, a stored shorts 1 and a word 3 the editor never copies;
    // away: shirt special 17 and shorts special 6.
    static constexpr int32_t kHome[KITEDITOR_KIT_WORDS] = {3, 5, 6, 777, 1, 9, 10, 11, 12};
    static constexpr int32_t kAway[KITEDITOR_KIT_WORDS] = {17, 1, 2, 0, 6, 3, 4, 7, 8};
    // Points into the custom squad's own record, so the tests see what the editor stores without
    // fetching the team again.
    uint8_t *team = nullptr;
};

TEST_F(KitEditorTeamTest, StoredKitsShowAsItemsAndStoreBack)
{
    OpenOn(KITEDITOR_MODE_TEAM, KITEDITOR_KIT_HOME);
    // Settings start with the kit type and have no place for word 3, so kit words 0 to 2 land on
    // settings 1 to 3 while words 4 to 8 keep their index. Shirt 3 shows as item 2 and shorts 1 as
    // item 0.
    const int home[KITEDITOR_SETTINGS] = {KITEDITOR_KIT_HOME, 2, 5, 6, 0, 9, 10, 11, 12};
    for (int i = 0; i < KITEDITOR_SETTINGS; i++) EXPECT_EQ(kit.Item(i), home[i]) << kNames[i];
    kit.settings[KITSET_KIT_TYPE]->StepRight();
    // The specials take the other mapping: shirt 17 stays item 17, while shorts 6 becomes item 4.
    const int away[KITEDITOR_SETTINGS] = {KITEDITOR_KIT_AWAY, 17, 1, 2, 4, 3, 4, 7, 8};
    for (int i = 0; i < KITEDITOR_SETTINGS; i++) EXPECT_EQ(kit.Item(i), away[i]) << kNames[i];

    // Once both specials are won the away kit can be kept.
    ScreenStack_Pop(1);
    Win(KitEditor_ShirtLockKeys[7]); // shirt 17
    Win(KitEditor_ShortsLockKeys[0]); // shorts 6
    // The editor comes back on the away kit, the one last shown; the step to the home kit further
    // down depends on that.
    kit.Open(KITEDITOR_MODE_TEAM);
    kit.Frame();
    // A result of 0 means that neither shown style is locked, which the switch and \"DONE\" both
    // need.
    ASSERT_EQ(KitEditor_UpdateLockPictures(), 0);
    // Through the buttons the old shorts number goes back as the first plain style.
    kit.settings[KITSET_KIT_TYPE]->StepRight();
    ASSERT_EQ(KitEditor_GetCurrentKit(), KITEDITOR_KIT_HOME);
    KitEditor_Done();
    ASSERT_STREQ(Current(), "Base");
    // Only word 4 may differ from kHome, 1 having become 2; the 777 proves that word 3 was left
    // alone.
    const int32_t homeBack[KITEDITOR_KIT_WORDS] = {3, 5, 6, 777, 2, 9, 10, 11, 12};
    for (int w = 0; w < KITEDITOR_KIT_WORDS; w++) {
        EXPECT_EQ(KitWord(team, CUSTOMSQUAD_T_HOME_KIT, w), homeBack[w]) << w;
        EXPECT_EQ(KitWord(team, CUSTOMSQUAD_T_AWAY_KIT, w), kAway[w]) << w;
    }
}

TEST_F(KitEditorTeamTest, YesToCancelDropsBothKits)
{
    OpenOn(KITEDITOR_MODE_TEAM, KITEDITOR_KIT_HOME);
    kit.settings[KITSET_SHIRT_COLOUR1]->StepRight();
    kit.settings[KITSET_KIT_TYPE]->StepRight();
    kit.settings[KITSET_SOCK_COLOUR2]->StepRight();
    EXPECT_EQ(KitEditor_GetKit(KITEDITOR_KIT_HOME)[KITWORD_SHIRT_COLOUR1], 6) << "the switch kept the home edit";
    // A result of 0 holds the input back, so the screen stays until the question is answered. The
    // answer is then passed in directly, without opening the popup.
    ASSERT_EQ(KitEditor_FilterInput(kit.screen, 0, SCREENINPUT_BACK), 0);
    KitEditor_OnPopupResult(kit.screen, KITEDITOR_POPUP_CANCEL, KITEDITOR_ANSWER_YES);
    EXPECT_STREQ(Current(), "Base");
    // The edits lived in the editor's working kits, so the record must match the constants word
    // for word.
    for (int w = 0; w < KITEDITOR_KIT_WORDS; w++) {
        EXPECT_EQ(KitWord(team, CUSTOMSQUAD_T_HOME_KIT, w), kHome[w]) << w;
        EXPECT_EQ(KitWord(team, CUSTOMSQUAD_T_AWAY_KIT, w), kAway[w]) << w;
    }
    // The next visit opens on the kit last shown, as the record holds it.
    kit.Open(KITEDITOR_MODE_TEAM);
    EXPECT_EQ(KitEditor_GetCurrentKit(), KITEDITOR_KIT_AWAY);
    // The dropped step had made this 9, and the home colour checked next had become 6; both must
    // be read from the record again.
    EXPECT_EQ(kit.Item(KITSET_SOCK_COLOUR2), 8);
    EXPECT_EQ(KitEditor_GetKit(KITEDITOR_KIT_HOME)[KITWORD_SHIRT_COLOUR1], 5);
    EXPECT_EQ(KitEditor_IsChanged(), 0);
}

TEST_F(KitEditorTeamTest, CareerModeStoresTheKitBeforeTheSaveQuestion)
{
    OpenOn(KITEDITOR_MODE_CAREER, KITEDITOR_KIT_HOME);
    kit.Set(KITSET_SOCK_COLOUR1, 20);
    KitEditor_Done();
    EXPECT_EQ(Popup_GetRequestKind(), KITEDITOR_POPUP_SAVE);
    // Checked before any answer is given: the record already holds the new colour while the
    // question is still open.
    EXPECT_EQ(KitWord(team, CUSTOMSQUAD_T_HOME_KIT, KITWORD_SOCK_COLOUR1), 20);
    KitEditor_OnPopupResult(kit.screen, KITEDITOR_POPUP_SAVE, KITEDITOR_ANSWER_NO);
    EXPECT_STREQ(Current(), "Base");
    EXPECT_EQ(KitWord(team, CUSTOMSQUAD_T_HOME_KIT, KITWORD_SOCK_COLOUR1), 20) << "kept in memory unsaved";
}

TEST_F(KitEditorTeamTest, NoTeamSelectedLoadsAndStoresNothing)
{
    // None of these ids selects the custom team, yet the record from SetUp is still there to show
    // a stray write.
    for (int32_t id : {(int32_t)CUSTOMTEAM_NONE_SELECTED, -1, 0, 5}) {
        SCOPED_TRACE(id);
        CustomTeam_SetSelectedIndex(id);
        kit.Open(KITEDITOR_MODE_TEAM);
        kit.Set(KITSET_SHIRT_COLOUR1, 30);
        // In team mode this also leaves the screen, so the next id can push it again.
        KitEditor_Done();
        EXPECT_EQ(KitWord(team, CUSTOMSQUAD_T_HOME_KIT, KITWORD_SHIRT_COLOUR1), kHome[KITWORD_SHIRT_COLOUR1]);
        EXPECT_EQ(KitWord(team, CUSTOMSQUAD_T_AWAY_KIT, KITWORD_SHIRT_COLOUR1), kAway[KITWORD_SHIRT_COLOUR1]);
    }
}

TEST_F(KitEditorTeamTest, OutOfRangeStoredValuesShowAsFirstItems)
{
    // Colours run from 0 to 35, so 36 is the first value too large and 35 the last one kept. The
    // shirt at -5, the shorts at 99 and the remaining bad colours all fall to item 0.
    const int32_t bad[KITEDITOR_KIT_WORDS] = {-5, 36, -1, 0, 99, 1000, -7, 35, 0};
    PutKit(team, CUSTOMSQUAD_T_HOME_KIT, bad);
    // Opening on the away kit first means the bad home words are shown by way of the kit switch.
    OpenOn(KITEDITOR_MODE_TEAM, KITEDITOR_KIT_AWAY);
    kit.settings[KITSET_KIT_TYPE]->StepRight();
    const int items[KITEDITOR_SETTINGS] = {KITEDITOR_KIT_HOME, 0, 0, 0, 0, 0, 0, 35, 0};
    for (int i = 0; i < KITEDITOR_SETTINGS; i++) EXPECT_EQ(kit.Item(i), items[i]) << kNames[i];
}

TEST_F(KitEditorTest, RandomNeverPicksTheLastColourNorALockedStyle)
{
    Win(KitEditor_ShirtLockKeys[0]); // shirt 24
    kit.Open(KITEDITOR_MODE_TEAM);
    kit.settings[KITSET_KIT_TYPE]->StepRight();
    const int shown = KitEditor_GetCurrentKit();
    // Without these flags the checks in the loop would also pass if \"RANDOM\" never went beyond
    // the plain styles.
    bool sawSpecial = false, sawFreeShorts = false;
    for (int round = 0; round < 400; round++) {
        KitEditor_OnRandom(nullptr);
        EXPECT_EQ(KitEditor_IsChanged(), 1);
        const int shirt = kit.Item(KITSET_SHIRT_STYLE), shorts = kit.Item(KITSET_SHORTS_STYLE);
        ASSERT_TRUE(KitEditor_IsShirtStyleAllowed(shirt)) << shirt;
        // Besides the plain shirts only 24, won above, and the free special may turn up; for
        // shorts only the free special may.
        ASSERT_TRUE(shirt < KITEDITOR_PLAIN_SHIRTS || KitEditor_ShirtItemToNumber(shirt) == 24 ||
                    KitEditor_ShirtItemToNumber(shirt) == KITEDITOR_FREE_SHIRT_SPECIAL)
            << shirt;
        ASSERT_TRUE(shorts < KITEDITOR_PLAIN_SHORTS ||
                    KitEditor_ShortsItemToNumber(shorts) == KITEDITOR_FREE_SHORTS_SPECIAL)
            << shorts;
        sawSpecial |= shirt >= KITEDITOR_PLAIN_SHIRTS;
        sawFreeShorts |= shorts >= KITEDITOR_PLAIN_SHORTS;
        // The range from shirt colour 1 to the end covers all the colour buttons but also takes in
        // the shorts style, which has to be skipped.
        for (int c = KITSET_SHIRT_COLOUR1; c < KITEDITOR_SETTINGS; c++)
            if (c != KITSET_SHORTS_STYLE) {
                ASSERT_LT(kit.Item(c), KITEDITOR_RANDOM_COLOURS) << c;
            }
        // \"RANDOM\" restyles the kit on show and must not switch to the other one.
        ASSERT_EQ(kit.Item(KITSET_KIT_TYPE), shown);
        kit.Frame();
        ASSERT_EQ(KitEditor_UpdateLockPictures(), 0);
    }
    EXPECT_TRUE(sawSpecial);
    EXPECT_TRUE(sawFreeShorts);
}

TEST_F(KitEditorTest, KitTypeStepsOnlyCountAsChangesWhenActivated)
{
    kit.Open(KITEDITOR_MODE_TEAM);
    const int first = KitEditor_GetCurrentKit();
    kit.settings[KITSET_KIT_TYPE]->StepRight();
    // The two kits are numbered 0 and 1, so 1 - first is the other kit.
    EXPECT_EQ(KitEditor_GetCurrentKit(), 1 - first);
    EXPECT_EQ(KitEditor_IsChanged(), 0);
    // Activating the button moves to the next kit like the step above, but it also marks the
    // editor as changed.
    KitEditor_CycleSetting(kit.settings[KITSET_KIT_TYPE]);
    EXPECT_EQ(KitEditor_GetCurrentKit(), first);
    EXPECT_EQ(KitEditor_IsChanged(), 1);
    // Any other activation steps its item with wrap-around.
    kit.Set(KITSET_SOCK_COLOUR1, KITEDITOR_COLOURS - 1);
    KitEditor_CycleSetting(kit.settings[KITSET_SOCK_COLOUR1]);
    EXPECT_EQ(kit.Item(KITSET_SOCK_COLOUR1), 0);
}

TEST_F(KitEditorTest, BackLeavesAtOnceOnlyWithoutChanges)
{
    kit.Open(KITEDITOR_MODE_TEAM);
    // A result of 1 lets the input go on to the default navigation. The filter pops nothing
    // itself, so the editor is still open for the checks below.
    EXPECT_EQ(KitEditor_FilterInput(kit.screen, 0, SCREENINPUT_BACK), 1) << "the default navigation pops";
    EXPECT_FALSE(Popup_IsPending());
    EXPECT_EQ(KitEditor_FilterInput(kit.screen, 0, 3), 1);

    kit.settings[KITSET_SHIRT_COLOUR1]->StepRight();
    EXPECT_EQ(KitEditor_IsChanged(), 1);
    EXPECT_EQ(KitEditor_FilterInput(kit.screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_TRUE(Popup_IsPending());
    EXPECT_EQ(Popup_GetRequestKind(), KITEDITOR_POPUP_CANCEL);
    EXPECT_STREQ(Popup_GetRequestLayout(), "Popup_YN");
    // \"No\" keeps the editor open with its changes, which is why the same question can be
    // answered again with \"yes\".
    KitEditor_OnPopupResult(kit.screen, KITEDITOR_POPUP_CANCEL, KITEDITOR_ANSWER_NO);
    EXPECT_STREQ(Current(), "KitEditor");
    KitEditor_OnPopupResult(kit.screen, KITEDITOR_POPUP_CANCEL, KITEDITOR_ANSWER_YES);
    EXPECT_STREQ(Current(), "Base");
}

TEST_F(KitEditorTest, DoneLeavesInTeamModeAndAsksToSaveInCareerMode)
{
    kit.Open(KITEDITOR_MODE_TEAM);
    KitEditor_Done();
    EXPECT_FALSE(Popup_IsPending());
    EXPECT_STREQ(Current(), "Base");

    // The same call with nothing changed, now in career mode: the save question comes up even
    // without an edit.
    kit.Open(KITEDITOR_MODE_CAREER);
    KitEditor_Done();
    EXPECT_STREQ(Current(), "KitEditor");
    EXPECT_TRUE(Popup_IsPending());
    EXPECT_EQ(Popup_GetRequestKind(), KITEDITOR_POPUP_SAVE);
    EXPECT_STREQ(Popup_GetRequestLayout(), "Popup_YN");
    KitEditor_OnPopupResult(kit.screen, KITEDITOR_POPUP_SAVE, KITEDITOR_ANSWER_NO);
    EXPECT_STREQ(Current(), "Base");
}

TEST_F(KitEditorTest, ExitStopsTheFrames)
{
    kit.Open(KITEDITOR_MODE_TEAM);
    ASSERT_EQ(KitEditor_IsReady(), 1);
    // Called directly while the screen is still on the stack, so the later Frame reaches the
    // handler of an editor that has already exited.
    KitEditor_OnExit(kit.screen);
    EXPECT_EQ(KitEditor_IsReady(), 0);
    // A locked shirt style, which a working frame would report as locked.
    kit.Set(KITSET_SHIRT_STYLE, KITEDITOR_PLAIN_SHIRTS + 2);
    kit.Frame();
    EXPECT_EQ(KitEditor_IsShirtLocked(), 0) << "no per-frame work once exited";
}

// The lock keys name competitions of the generated competition table that
// grant the editor's kind, with an item beyond the plain styles.
TEST(KitEditorData, LockKeysNameCompetitionsGrantingTheirKind)
{
    const std::string folder = MatchRun_BuiltData();
    ASSERT_FALSE(folder.empty()) << "the default data set has not been built";
    std::ifstream in(folder + "/worlddat/COMPS.DAT", std::ios::binary);
    ASSERT_TRUE(in.good());
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> comps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The table is read at fixed offsets, so the size has to match before the image is handed
    // over.
    ASSERT_EQ(comps.size(), (size_t)EDITTABLES_COMPS_BYTES);
    TestClubWorld clubs;
    clubs.Start(2);
    std::vector<uint8_t> spu(EDITTABLES_SPU_BYTES, 0);
    ASSERT_EQ(EditTables_SetImages(EditTables_Get(), nullptr, 0, spu.data(), spu.size(), comps.data(), comps.size()), 1);
    // The allowed range is given in stored numbers, not items. With four plain shorts and a base
    // of 2 the shorts run from 6 to 15.
    struct List {
        const int32_t *keys;
        int32_t kind, firstNumber, lastNumber, free;
    } lists[] = {{KitEditor_ShirtLockKeys, REWARD_SHIRT, KITEDITOR_PLAIN_SHIRTS, 99, KITEDITOR_FREE_SHIRT_SPECIAL},
                 {KitEditor_ShortsLockKeys, REWARD_SHORTS, KITEDITOR_PLAIN_SHORTS + KITEDITOR_SHORTS_NUMBER_BASE,
                  KITEDITOR_SHORTS_ITEMS - 1 + KITEDITOR_SHORTS_NUMBER_BASE, KITEDITOR_FREE_SHORTS_SPECIAL}};
    for (const List &l : lists) {
        std::vector<int32_t> numbers;
        for (int i = 0; i < KITEDITOR_LOCK_KEYS; i++) {
            SCOPED_TRACE(l.keys[i]);
            EXPECT_EQ(FrontEnd_GetRewardKindByKey(l.keys[i]), l.kind);
            // Both start at -1, which lies outside either range, so a number that was not filled
            // in fails the checks below.
            int32_t n = -1, unlocked = -1;
            EXPECT_EQ(FrontEnd_GetRewardUnlockByKey(l.keys[i], &n, &unlocked), 1);
            EXPECT_GE(n, l.firstNumber);
            EXPECT_LE(n, l.lastNumber);
            // The free special needs no win, so no competition in the list may grant it.
            EXPECT_NE(n, l.free);
            for (int32_t m : numbers) EXPECT_NE(m, n) << "each special once";
            numbers.push_back(n);
        }
    }
    // The tables are global, so the loaded image is dropped again before other tests run.
    EditTables_Construct(EditTables_Get());
    clubs.Stop();
}

// With the preview on the default data.
class KitEditorPreviewTest : public CharacterDataFixture {
protected:
    // Goes to the scene fixture's set-up directly and does the rest here, because the data folder
    // must be set before the file system starts. The character modules follow the files, palettes
    // and models, and the preview comes after them all.
    void SetUp() override
    {
        const std::string folder = MatchRun_BuiltData();
        ASSERT_FALSE(folder.empty()) << "the default data set has not been built";
        SceneFixture::SetUp();
        File_SetDataFolder(folder.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        FileWrapper_Init(nullptr);
        ASSERT_EQ(Palette_Init(nullptr), 0);
        DDS_Parser_Init(nullptr);
        StartModels();
        GpuNull_SetLogging(gpu, 0);
        Man_Init();
        Kit_Init();
        HeadLoad_Init(0);
        BodyLoad_Init(0);
        FePreview_Init();
        Language_SetLookup([](const char *key, int) -> const char * { return key; });
        kit.Make();
    }
    void TearDown() override
    {
        // The screens go first, while the preview still runs; the modules are then shut down in
        // the reverse of their start order.
        kit.screens.Free();
        Language_SetLookup(nullptr);
        FePreview_Shutdown();
        BodyLoad_DeInit();
        HeadLoad_DeInit();
        Kit_Shutdown();
        Man_ShutDown();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    // Gives null while the preview has no model, a case that Take and ShirtPart allow for.
    Kit *PreviewKit()
    {
        Man *man = FePreview_GetModel(0);
        return man ? Man_GetKit(man) : nullptr;
    }
    // Every part's texture, palette and palette version.
    struct Snapshot {
        TextureRecord *textures[KIT_PARTS];
        PaletteRecord *palettes[KIT_PARTS];
        uint32_t versions[KIT_PARTS];
        // Textures and palettes are compared by address and the palettes also by version, so a
        // palette rewritten in place still counts as a change.
        bool operator==(const Snapshot &o) const
        {
            return !std::memcmp(textures, o.textures, sizeof textures) && !std::memcmp(palettes, o.palettes, sizeof palettes) &&
                   !std::memcmp(versions, o.versions, sizeof versions);
        }
    };
    Snapshot Take()
    {
        // Zeroed first, so that without a kit two snapshots compare equal.
        Snapshot s{};
        Kit *k = PreviewKit();
        for (int p = 0; k && p < KIT_PARTS; p++) {
            s.textures[p] = k->parts[p];
            s.palettes[p] = k->parts[p] ? Texture_GetPalette(k->parts[p]) : nullptr;
            s.versions[p] = s.palettes[p] ? Palette_GetVersion(s.palettes[p]) : 0;
        }
        return s;
    }
    // The first shirt part the kit holds.
    int ShirtPart()
    {
        Kit *k = PreviewKit();
        // A part counts only if it has both a texture and a palette, since the colour test reads
        // the palette. With no such part, or no kit, the result is -1.
        for (int p = 5; k && p < KIT_PARTS; p++)
            if (k->parts[p] && Texture_GetPalette(k->parts[p])) return p;
        return -1;
    }
    KitScreens kit;
};

TEST_F(KitEditorPreviewTest, SteppingShirtColourOneRecoloursThePreviewShirt)
{
    kit.Open(KITEDITOR_MODE_TEAM);
    kit.Set(KITSET_SHIRT_STYLE, 4);
    kit.Set(KITSET_SHIRT_COLOUR1, 3);
    kit.Frame();
    const int part = ShirtPart();
    ASSERT_GE(part, 0) << "the preview kit holds a shirt";
    Kit *k = PreviewKit();
    // Colour 0 of the palette carries shirt colour 1. The value is copied, not the pointer, so the
    // later frame cannot change it.
    const uint32_t before = Palette_GetColours(Texture_GetPalette(k->parts[part]))[0];
    EXPECT_EQ(before, WorldDb_GetKitColour(3));
    kit.settings[KITSET_SHIRT_COLOUR1]->StepRight();
    kit.Frame();
    // Looks the texture and palette up again, so the check also holds if the frame has replaced
    // them.
    const uint32_t after = Palette_GetColours(Texture_GetPalette(k->parts[part]))[0];
    EXPECT_EQ(after, WorldDb_GetKitColour(4));
    EXPECT_NE(after, before);
}

TEST_F(KitEditorPreviewTest, AFrameWithNothingChangedTouchesNoKitTexture)
{
    kit.Open(KITEDITOR_MODE_TEAM);
    // The first frame brings the kit up to date; a snapshot taken before it would differ for that
    // reason alone.
    kit.Frame();
    ASSERT_GE(ShirtPart(), 0);
    const Snapshot settled = Take();
    for (int frame = 0; frame < 20; frame++) kit.Frame();
    EXPECT_TRUE(Take() == settled) << "holding still rebuilds nothing";

    // A changed sock colour writes the sock palettes alone.
    kit.settings[KITSET_SOCK_COLOUR1]->StepRight();
    kit.Frame();
    const Snapshot socks = Take();
    for (int p = 0; p < KIT_PARTS; p++) {
        EXPECT_EQ(socks.textures[p], settled.textures[p]) << p;
        // Parts 1 and 2 are the socks, the only ones whose palette version may move; their
        // textures must still be the same objects.
        if (p != 1 && p != 2) {
            EXPECT_EQ(socks.versions[p], settled.versions[p]) << p;
        }
    }
    // Guards against a step that did nothing, which would pass every check in the loop.
    EXPECT_FALSE(socks == settled);
}

} // namespace
