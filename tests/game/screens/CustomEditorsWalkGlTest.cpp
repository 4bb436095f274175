// The custom team and player editors on the default data set, through the
// game's own start on the offscreen GL device: from the main menu the
// custom team editor opens on custom team -2 (its scripted gadgets found,
// every text found, the squad type regenerating the players), then the
// player editor on the first player (its twelve settings found, the
// preview drawn), a typed "J.Smith" stored by "DONE" on the way back.
// And by the keyboard from the main menu: "Custom_Career", "NewCustomTeam",
// the team editor's sixteen players, a named team, the first row opened in
// the player editor, "J.Smith", "SAVE_AND_CONTINUE" and "Yes": the custom
// squads' save file is written with the team and the player. And the whole
// round by the keyboard alone: a typed team name, the kit editor's first
// shirt colour stepped to green (the preview's shirt turning green in the
// frame), a typed "J.Smith", the save, the career hub; then a new start on
// the same documents folder loading the saved team, whose hub shows the
// same name, player and green shirt.
#include "Core/text/Language.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/SquadList.h"
#include "game/characters/ManBlend.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/DIY.h"
#include "game/screens/FePreview.h"
#include "game/screens/KitEditor.h"
#include "game/screens/ManageCust.h"
#include "game/screens/StartScrn.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/SettingButton.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlFrontEndRun.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Texts on the screens are compared with this one; a gadget that shows it stands for a text key
// that was not found.
constexpr const char *kMissing = "!!String Not Found!!";

// Gives an empty string while no screen is up, so callers can pass the result straight to strcmp
// at any moment of a run, start-up and screen changes included.
const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

// The share of pixels, 0 to 1, that are not black. The top byte is masked off, so 0xFF000000
// counts as black and 0xFF000001 as lit: those two pixels together give 0.5. An empty frame gives
// 0.0 instead of a division by zero.
double Lit(const std::vector<uint32_t> &px)
{
    size_t lit = 0;
    for (uint32_t p : px) lit += (p & 0xFFFFFFu) != 0;
    return px.empty() ? 0.0 : (double)lit / (double)px.size();
}

// Goes through every gadget of every panel of the screen. The checks are EXPECTs, so one pass
// reports all the missing texts, each with its screen and panel.
void ExpectNoMissingTexts(Screen *s)
{
    for (int i = 0; i < s->panelRecordCount; i++) {
        Panel *p = s->panels[i];
        for (int g = 0; g < p->gadgetCount; g++) {
            if (TextBox *t = dynamic_cast<TextBox *>(p->gadgets[g])) {
                // Hidden boxes and boxes with no text are passed over: only a text that can be
                // seen has to be found.
                if (t->GetText() && !t->IsHidden()) {
                    EXPECT_STRNE(t->GetText(), kMissing) << s->name << " " << p->name;
                }
            }
            if (SettingButton *b = dynamic_cast<SettingButton *>(p->gadgets[g])) {
                // All of a button's items are checked, not just the selected one, so a missing
                // text further along the choices is caught without stepping through them.
                for (int k = 0; k < b->GetItemCount(); k++) EXPECT_STRNE(b->items[k], kMissing) << s->name << " " << p->name;
            }
        }
    }
}

TEST(CustomEditorsWalkGl, TeamEditorThenPlayerEditorOnTheDefaultData)
{
    // Each name is the work still to be done at the next settled call. A step acts and then names
    // its successor, whose first checks see the result some frames later. A walk that stops early
    // leaves its step's number for the check at the end.
    enum Step { WAIT_START, MENU, TEAM, TYPE, PLAYER, FACE, BACK, DONE };
    // wait follows a held key: 1 just pressed, 2 held through a frame, 0 released. settled counts
    // the idle calls since the last step ran, and faceFrames the visits to FACE.
    int step = WAIT_START, wait = 0, settled = 0, faceBuilds = 0, faceFrames = 0;
    std::vector<uint8_t> storedPlayer;
    FaceSetting faceBefore{};
    std::vector<uint32_t> teamFrame;
    std::string error;
    GlFrontEndRun_UseKeyboard();
    // The callback is called with after zero and with after set; the keys are timed in the first
    // kind of call and the steps run in the second. Returning true carries on, returning false
    // ends the walk.
    GlFrontEndRunResult r = GlFrontEndRun_Play(3000, [&](int, int after) {
        // Return is pressed in an after call, which sets wait to 1. The next call here makes it 2
        // and the one following lets the keys go, so the key stays down over a whole frame and is
        // then released before any step runs again.
        if (!after) {
            if (wait == 1) wait = 2;
            else if (wait == 2) GlFrontEndRun_HoldKeys({}), wait = 0;
            return true;
        }
        Screen *s = ScreenStack_GetCurrentScreen();
        // The order of the tests matters: settled only goes up when there is a screen, no key is
        // held and the stack is not busy. A busy spell pauses the count without clearing it, so a
        // step runs on the third idle call since the last one.
        if (!s || wait || ScreenStack_IsCurrentScreenBusy() || ++settled < 3) return true;
        settled = 0;
        switch (step) {
        case WAIT_START:
            // Until the start screen has been up for longer than its text frames the step stays
            // WAIT_START, and the test is made again after three more idle calls.
            if (std::strcmp(Current(), "StartScrn") != 0 || StartScrn_GetFrameCount() <= STARTSCRN_TEXT_FRAMES) return true;
            GlFrontEndRun_HoldKeys({KEY_RETURN});
            wait = 1;
            step = MENU;
            return true;
        case MENU:
            EXPECT_STREQ(Current(), "TestScreen");
            // The index is set before the push, so that the team editor finds team -2 already
            // chosen when it opens.
            CustomTeam_SetSelectedIndex(-2);
            ScreenStack_Push("CustomTeam");
            step = TEAM;
            return true;
        case TEAM: {
            EXPECT_STREQ(Current(), "CustomTeam");
            SettingButton *type = dynamic_cast<SettingButton *>(s->FindPanelGadget("ButtonsTop", "SquadType"));
            auto *name = dynamic_cast<EditableSettingButton *>(s->FindPanelGadget("ButtonsTop", "TeamName"));
            EXPECT_TRUE(type && name);
            // An ASSERT cannot be used in a lambda that returns bool. The EXPECT reports the
            // missing gadget, and returning false keeps the null pointer from being used below;
            // step then still says TEAM.
            if (!type || !name) return false;
            EXPECT_EQ(type->GetItemCount(), CUSTOMTEAM_SQUAD_TYPES);
            // The name is looked up by slot, 0, while the record is looked up by team id, -2. Both
            // mean the same custom team here.
            EXPECT_STREQ(name->FormatValue(true), CustomSquad_GetTeamName(0));
            for (const char *g : {"UnlockText1", "UnlockText2", "UnlockText3", "UnlockText4", "UnlockStars", "UnlockSpr"})
                EXPECT_NE(s->FindPanelGadget("TeamDetails", g), nullptr) << g;
            ExpectNoMissingTexts(s);
            EXPECT_EQ(CustomTeam_GetAppliedType(), CUSTOMTEAM_ST_NORMAL);
            // Kept for the PLAYER step, which expects its own frame to differ from this one.
            teamFrame = GlFixture_ReadBackBuffer();
            EXPECT_GT(Lit(teamFrame), 0.2);
            // The button's handler is called directly, without a key. The next step expects the
            // applied type to have moved from normal to defensive.
            type->selectHandler(type);
            step = TYPE;
            return true;
        }
        case TYPE:
            EXPECT_EQ(CustomTeam_GetAppliedType(), CUSTOMTEAM_ST_DEFENSIVE);
            // The context goes in before the push, as with the team index. The record passed is
            // the start of team -2, which is its first player; the later steps read that same
            // address to see what was stored.
            CustPlayEd_SetContext("A.A", "", "1", CustomSquad_GetTeam(-2), CUSTPLAYED_MODE_TEAM);
            ScreenStack_Push("CustPlayEd");
            step = PLAYER;
            return true;
        case PLAYER: {
            EXPECT_STREQ(Current(), "CustPlayEd");
            for (int i = 0; i < CUSTPLAYED_SETTINGS; i++) EXPECT_NE(CustPlayEd_GetSetting(i), nullptr) << i;
            for (int i : {CUSTPLAYED_SKIN, CUSTPLAYED_HAIRCOL, CUSTPLAYED_EYES})
                EXPECT_NE(dynamic_cast<ColourSettingButton *>(CustPlayEd_GetSetting(i)), nullptr) << i;
            for (const char *g : {"HairLock", "BootsLock", "SB_PlayerName", "SB_Height", "Bg_box4"})
                EXPECT_NE(s->FindPanelGadget("Main", g), nullptr) << g;
            ExpectNoMissingTexts(s);
            EXPECT_NE(FePreview_GetModel(0), nullptr);
            const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
            EXPECT_GT(Lit(px), 0.2);
            // A lit frame alone could still be the team editor's, so the frame must also differ
            // from the one kept in the TEAM step.
            EXPECT_NE(px, teamFrame);
            // Another face: the preview's face is built again from the
            // buttons, and nothing is stored before "DONE".
            SettingButton *face = CustPlayEd_GetSetting(CUSTPLAYED_FACE);
            // At least two faces are needed: with one item, (0 + 1) % 1 is 0 again and the face
            // would not change.
            if (!face || face->itemCount < 2 || !face->changeCallback) return false;
            const uint8_t *player = CustomSquad_GetTeam(-2);
            // The player's bytes are copied, since the pointer leads into the live record and
            // would show any later change on both sides of the comparison.
            storedPlayer.assign(player, player + CUSTOMSQUAD_PLAYER_BYTES);
            faceBuilds = FePreview_GetFaceBuilds(0);
            // Copied by value for the same reason: FACE reads the setting through the pointer
            // again and needs the old one to compare with.
            faceBefore = *FePreview_GetFaceSetting(0);
            // Steps to the next face and wraps at the end: with 5 items, item 4 goes to (4 + 1) %
            // 5 = 0. The callback comes after it, so that it works from the new choice.
            face->SetSelectedItem((face->selectedItem + 1) % face->itemCount);
            face->changeCallback();
            step = FACE;
            return true;
        }
        case FACE: {
            // The first two visits only pass time. Each visit takes three idle calls, so the
            // checks are made after nine of them, which gives the preview time to build the face.
            if (++faceFrames < 3) return true;
            EXPECT_GT(FePreview_GetFaceBuilds(0), faceBuilds) << "the preview's face was not built again";
            const FaceSetting &faceNow = *FePreview_GetFaceSetting(0);
            // A preset may move only the choices or only the sliders, so a difference in either
            // one is enough.
            EXPECT_TRUE(std::memcmp(faceNow.choices, faceBefore.choices, sizeof faceNow.choices) != 0 ||
                        std::memcmp(faceNow.sliders, faceBefore.sliders, sizeof faceNow.sliders) != 0)
                << "the preview's face setting did not follow the face preset";
            const uint8_t *player = CustomSquad_GetTeam(-2);
            EXPECT_TRUE(std::equal(storedPlayer.begin(), storedPlayer.end(), player)) << "stored before DONE";
            auto *name = dynamic_cast<EditableSettingButton *>(CustPlayEd_GetSetting(CUSTPLAYED_NAME));
            if (!name) return false;
            // The order is the one a player would follow: the text in the box, then the name
            // entered, then "DONE". Up to this point the record has been shown to be unchanged.
            name->editBox.buffer.SetText("J.Smith");
            CustPlayEd_OnNameEntered();
            CustPlayEd_Done(nullptr);
            step = BACK;
            return true;
        }
        case BACK: {
            EXPECT_STREQ(Current(), "CustomTeam");
            const uint8_t *player = CustomSquad_GetTeam(-2);
            // The typed name is split at the full stop: part 0 is "J" and part 1 is "Smith".
            EXPECT_STREQ(CustomSquad_GetPlayerName(player, 0), "J");
            EXPECT_STREQ(CustomSquad_GetPlayerName(player, 1), "Smith");
            EXPECT_EQ(CustomTeam_IsChanged(), 1);
            step = DONE;
            return false;
        }
        }
        return true;
    }, &error);
    // The selected index outlives the run, so it is put back for the tests that follow, before the
    // ASSERT that could leave the test early.
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
    ASSERT_EQ(r.engineStarted, 1) << error;
    EXPECT_EQ(step, DONE) << "stopped at step " << step << " on " << Current();
}

// The custom squads' save file under the documents folder, whole; empty
// when there is none.
std::string CustomSquadFile()
{
    const char *docs = getenv("TW_DOCUMENTS_DIR");
    if (!docs) return "";
    // With an error code, opening a folder that is not there gives an empty walk instead of an
    // exception, and the function returns an empty string.
    std::error_code ec;
    for (const auto &e : std::filesystem::recursive_directory_iterator(docs, ec)) {
        // Compared without the extension and at any depth below the folder; the first file that
        // matches is the one returned.
        if (!e.is_regular_file() || e.path().stem().string() != "CustomSquad0") continue;
        std::ifstream in(e.path(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return "";
}

// Copies the documents folder's saves from one folder to another.
void CopySaves(const std::string &from, const std::string &to)
{
    // Existing files are overwritten, so saves already in the target folder do not stop the copy.
    // With the error code it does not throw.
    std::error_code ec;
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
}

// Gives the same answer whatever the question and its three button texts are.
int AnswerYes(int, const char *const[3], int) { return SAVEFLOW_ANSWER_YES; }
// Only the question is hooked. The table lives as long as the program, so the pointer given to
// SaveGame_SetHooks stays good for the whole run; SaveFlow_Install is called afterwards to replace
// it.
const SaveGameHooks kAnswerYes = {nullptr, AnswerYes, nullptr, nullptr, nullptr, nullptr, nullptr};

TEST(CustomEditorsWalkGl, ANewCustomTeamWithARenamedPlayerIsSavedByKeyboard)
{
    // The screen's name is captured as a pointer, which is fine for the string literals passed
    // here, as they outlive the steps.
    auto on = [](const char *name) { return [name](Screen *) { return std::strcmp(Current(), name) == 0; }; };
    // A step gives its label, the condition for having reached it, the key to press until then and
    // how many times, what to do once there, and the key that leads on. A zero key means that the
    // step only waits or that nothing is pressed.
    const std::vector<KeyWalkStep> steps = {
        {"custom career", [](Screen *s) { return !std::strcmp(Current(), "TestScreen") && KeyWalk_FocusIs(s, "Custom_Career"); },
         KEY_DOWN, 10, nullptr, KEY_RETURN},
        {"new team", [](Screen *s) { return !std::strcmp(Current(), "LoadCust") && KeyWalk_FocusIs(s, "NewCustomTeam"); }, KEY_UP,
         4, nullptr, KEY_RETURN},
        {"team editor", on("CustomTeam"), 0, 0,
         [](Screen *s) {
             EXPECT_EQ(CustomTeam_GetSelectedIndex(), -2);
             // Sixteen players, each named.
             for (int r = 0; r < 16; r++) {
                 const TextBox *row = dynamic_cast<const TextBox *>(SplitList_GetRowName(r));
                 // A fatal assertion leaves only this lambda, which it may do because the lambda
                 // returns void. The failure is recorded, but the walk itself is not stopped by
                 // it.
                 ASSERT_NE(row, nullptr) << r;
                 ASSERT_NE(row->GetText(), nullptr) << r;
                 EXPECT_GT(std::strlen(row->GetText()), 0u) << r;
                 EXPECT_STRNE(row->GetText(), SQUADLIST_NAME_PLACEHOLDER) << r;
             }
             EXPECT_NE(FePreview_GetModel(0), nullptr);
             EXPECT_GT(Lit(GlFixture_ReadBackBuffer()), 0.2);
             KeyWalk_SaveGrab("custom-team.bmp");
             ExpectNoMissingTexts(s);
             auto *name = dynamic_cast<EditableSettingButton *>(s->FindPanelGadget("ButtonsTop", "TeamName"));
             ASSERT_NE(name, nullptr);
             name->editBox.buffer.SetText("Harbour XI");
             CustomTeam_OnNameEntered();
             // Entering the name must leave the focus on the list of players, since the Return
             // that ends this step is meant to open the first row in the player editor.
             EXPECT_TRUE(KeyWalk_FocusIs(s, "NamesBox"));
         },
         KEY_RETURN},
        {"player editor", on("CustPlayEd"), 0, 0,
         [](Screen *) {
             // The same address, not just equal contents: the editor has to work on the first
             // player's record in the team itself.
             EXPECT_EQ(CustPlayEd_GetPlayerRecord(), CustomSquad_GetTeam(-2)) << "the first row's player";
             KeyWalk_SaveGrab("custom-player.bmp");
             auto *name = dynamic_cast<EditableSettingButton *>(CustPlayEd_GetSetting(CUSTPLAYED_NAME));
             ASSERT_NE(name, nullptr);
             name->editBox.buffer.SetText("J.Smith");
             CustPlayEd_OnNameEntered();
             CustPlayEd_Done(nullptr);
         },
         0},
        {"back on the team", on("CustomTeam"), 0, 0,
         [](Screen *) {
             EXPECT_STREQ(CustomSquad_GetPlayerName(CustomSquad_GetTeam(-2), 1), "Smith");
             EXPECT_STREQ(CustomSquad_GetTeamName(0), "Harbour XI");
         },
         0},
        {"save", [](Screen *s) { return KeyWalk_FocusIs(s, "T2"); }, KEY_DOWN, 12, nullptr, KEY_RETURN},
        {"save question", [](Screen *) { return Popup_IsAnyPortOnPopup(); }, 0, 0,
         [](Screen *) { SaveGame_SetHooks(&kAnswerYes); }, KEY_RETURN},
        {"saved", [](Screen *) { return !std::strcmp(Current(), "ManageCust"); }, 0, 0,
         [](Screen *s) {
             // The career hub shows the team and the renamed player.
             const TextBox *title = dynamic_cast<const TextBox *>(s->FindPanelGadget("TeamList", "UnlockText1"));
             ASSERT_NE(title, nullptr);
             EXPECT_STREQ(title->GetText(), "Harbour XI");
             const std::string file = CustomSquadFile();
             // The names are searched for in the file's raw bytes, so what is checked is the save
             // on disk and not the squads still in memory.
             EXPECT_NE(file.find("Harbour XI"), std::string::npos);
             EXPECT_NE(file.find("Smith"), std::string::npos);
             EXPECT_EQ(CustomSquad_GetTeam(-2)[CUSTOMSQUAD_TEAM_IN_USE], 1);
         },
         0},
    };
    const KeyWalkResult r = KeyWalk_Run(steps, 4000);
    // Replaces the hooks that answer yes, which the save question's step set. It stands before the
    // assertions so that it runs after a failed walk too.
    SaveFlow_Install();
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
    ASSERT_EQ(r.run.engineStarted, 1) << r.error;
    // reached is the index of the step the walk was still trying for, and equals the number of
    // steps when all were done; in that case there is no such step to name, hence the test before
    // indexing.
    EXPECT_EQ(r.reached, steps.size()) << "the walk ended early at "
                                       << (r.reached < steps.size() ? steps[r.reached].what : "") << " on " << Current();
}

// Typed characters go in as the window's character messages do.
void TypeChars(const char *text)
{
    // The whole text is pushed in one go. The cast keeps characters above 127 from turning
    // negative on the way.
    for (const char *c = text; *c; c++) FrontEnd_PushChar((unsigned char)*c);
}

bool FocusIs(Screen *s, const char *gadget) { return KeyWalk_FocusIs(s, gadget); }
bool OnPanel(Screen *s, const char *panel) { return !std::strcmp(KeyWalk_PortPanel(s), panel); }

// Null when there is no screen, no such gadget or one of another type. The steps poll this while
// screens change, so they test the result before using it.
EditableSettingButton *TeamNameButton(Screen *s)
{
    return s ? dynamic_cast<EditableSettingButton *>(s->FindPanelGadget("ButtonsTop", "TeamName")) : nullptr;
}

// One 8-bit channel of a 0xRRGGBB colour: shift 16 is red, 8 green, 0 blue. For 0x208030 a shift
// of 8 gives 0x80, which is 128.
int Channel(uint32_t c, int shift) { return (int)((c >> shift) & 0xFF); }

// Strongly green: the green channel well above red and blue.
bool Greenish(uint32_t c)
{
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    // Green must be bright enough and lead both others by more than 40. 0x208030 (32, 128, 48)
    // passes; the pale 0x90A890 (144, 168, 144) fails, as 168 is not above 184.
    return g > 60 && g > r + 40 && g > b + 40;
}

int GreenPixels(const std::vector<uint32_t> &px)
{
    int n = 0;
    for (uint32_t p : px) n += Greenish(p) ? 1 : 0;
    return n;
}

// The first kit colour that is strongly green after one that is not.
int GreenItem()
{
    // Starts at 1 because the colour before is read as well. The kit editor is set to that one
    // first, so that a single step to the right takes the shirt from not green to green.
    for (int i = 1; i < KITEDITOR_COLOURS; i++)
        if (Greenish(WorldDb_GetKitColour(i)) && !Greenish(WorldDb_GetKitColour(i - 1))) return i;
    return -1;
}

// Reads one 32-bit word of the home kit from the team's record; word 3 lies 12 bytes past the
// kit's start. It is copied with memcpy because the record is plain bytes with no promised
// alignment. Without a team the result is -1.
int32_t HomeKitWord(int word)
{
    const uint8_t *team = CustomSquad_GetTeam(CUSTOMSQUAD_FIRST_TEAM_ID);
    int32_t v = -1;
    if (team) std::memcpy(&v, team + CUSTOMSQUAD_T_HOME_KIT + 4 * word, 4);
    return v;
}

// The split list's row that shows this text, -1 when none.
int RowShowing(const char *text)
{
    // Rows without a text box or without text are skipped. The first match wins when two rows show
    // the same name.
    for (int r = 0; r < SQUADLIST_ROWS; r++) {
        const TextBox *row = dynamic_cast<const TextBox *>(SplitList_GetRowName(r));
        if (row && row->GetText() && !std::strcmp(row->GetText(), text)) return r;
    }
    return -1;
}

// Checks what is on the screen as well as what is in the record: the title and the player's row
// come from gadgets, the shirt colour from the team's bytes. A missing title ends only this
// helper, not the test.
void ExpectHubShows(Screen *s, const char *team, const char *player, int shirtColour)
{
    const TextBox *title = dynamic_cast<const TextBox *>(s->FindPanelGadget("TeamList", "UnlockText1"));
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->GetText(), team);
    EXPECT_GE(RowShowing(player), 0) << player << " in the squad list";
    EXPECT_EQ(HomeKitWord(KITWORD_SHIRT_COLOUR1), shirtColour);
    ExpectNoMissingTexts(s);
    // The abbreviation shown for a player of no known category.
    EXPECT_STRNE(Language_GetString("ERROR_ABR,", LANGUAGE_FRONTEND), kMissing);
    EXPECT_NE(FePreview_GetModel(0), nullptr);
}

// Green pixels where the hub draws its preview footballer: right of the
// ranking, above the squad list.
int PreviewGreen(const std::vector<uint32_t> &px)
{
    const uint32_t w = GlFixture_Width(), h = GlFixture_Height();
    // A frame of another size cannot be indexed by row and column. The -1 also fails the later
    // comparison, since -1 is not above -1 + 60.
    if (px.size() != (size_t)w * h) return -1;
    int n = 0;
    // The area scales with the frame: at 640 by 480 it covers x from 512 to 639 and y from 80 to
    // 239.
    for (uint32_t y = h / 6; y < h / 2; y++)
        for (uint32_t x = w * 4 / 5; x < w; x++) n += Greenish(px[(size_t)y * w + x]) ? 1 : 0;
    return n;
}

bool FocusOnRow(Screen *s, int row)
{
    Panel *p = s ? s->GetPortPanelRecord(0) : nullptr;
    // The focus is tested for null before it is compared, as a row that is not there could also
    // give null and two nulls would count as a match. A row of -1, the player not being found, is
    // never in focus.
    return row >= 0 && p && p->GetFocused() && p->GetFocused() == SplitList_GetRowName(row);
}

// The hub's checks: the team's name, the player's row and the shirt colour
// in the record; then, with the goalkeeper's preview (keeper colours) as
// the measure, the player's own preview wears the green shirt.
std::vector<KeyWalkStep> HubSteps(int green, int &waited, int &keeper, const std::function<void()> &atHub)
{
    // Used for both starts, so the loaded team is held to the same checks as the new one. waited
    // and keeper are captured by reference and must outlive the run; atHub is copied into its
    // step, since the function object passed in is gone once this returns.
    return {
        {"hub", [](Screen *) { return !std::strcmp(Current(), "ManageCust"); }, 0, 0, [&waited](Screen *) { waited = 0; }, 0},
        {"hub settled", [&waited](Screen *) { return ++waited >= 20; }, 0, 0,
         [green, &keeper, atHub](Screen *s) {
             // Runs before the hub's own checks. A null function means nothing extra is to be
             // done, as on the second start.
             if (atHub) atHub();
             ExpectHubShows(s, "Harbour Vale", "J.Smith", green);
             EXPECT_EQ(EditTables_GetPlayerCategory(CUSTOMSQUAD_FIRST_TEAM_ID), MANAGECUST_KEEPER_CATEGORY);
             // The hub starts on its footer, the squad list on its first
             // row: the goalkeeper's preview.
             EXPECT_TRUE(OnPanel(s, "Tooltip"));
             // The goalkeeper does not wear the green shirt, so this count is whatever green the
             // area holds anyway, and serves as the base for the player's count.
             keeper = PreviewGreen(GlFixture_ReadBackBuffer());
             KeyWalk_SaveGrab("custom-round-hub-keeper.bmp");
         },
         0},
        {"the player's row", [](Screen *s) { return FocusOnRow(s, RowShowing("J.Smith")); }, KEY_DOWN, 12,
         [&waited](Screen *) { waited = 0; }, 0, [](Screen *s) { return OnPanel(s, "Tooltip") ? KEY_UP : KEY_DOWN; }},
        {"the player shown", [&waited](Screen *) { return ++waited >= 20; }, 0, 0,
         [&keeper](Screen *) {
             const int player = PreviewGreen(GlFixture_ReadBackBuffer());
             KeyWalk_SaveGrab("custom-round-hub-player.bmp");
             // The margin keeps small differences between the two pictures from passing: with 25
             // green pixels for the goalkeeper the player needs at least 86.
             EXPECT_GT(player, keeper + 60) << "the green shirt on the hub's preview (keeper " << keeper << ")";
         },
         0},
    };
}

TEST(CustomEditorsWalkGl, ACustomTeamMadeByKeyboardComesBackOnANewStart)
{
    const int green = GreenItem();
    // green - 1 is used below as a colour item, so neither 0 nor the -1 for "none found" would do.
    ASSERT_GT(green, 0) << "a green kit colour after one that is not";
    // Carries the saves from the first start to the second: filled at the first hub, copied back
    // before the second start, and kept until the test ends.
    TestTempDir kept;
    int waited = 0, before = -1, after = -1, keeper = -1;
    // This condition has a side effect: each time it is asked it adds one to waited, so settle(40)
    // holds on the fortieth time. The step before it has to set waited back to 0, or the old count
    // would cut the wait short.
    auto settle = [&waited](int frames) { return [&waited, frames](Screen *) { return ++waited >= frames; }; };
    auto on = [](const char *name) { return [name](Screen *) { return !std::strcmp(Current(), name); }; };
    const std::vector<KeyWalkStep> made = {
        {"custom career", [](Screen *s) { return !std::strcmp(Current(), "TestScreen") && FocusIs(s, "Custom_Career"); },
         KEY_DOWN, 10, nullptr, KEY_RETURN},
        {"new team", [](Screen *s) { return !std::strcmp(Current(), "LoadCust") && FocusIs(s, "NewCustomTeam"); }, KEY_UP, 4,
         nullptr, KEY_RETURN},
        {"team editor", on("CustomTeam"), 0, 0,
         [](Screen *) {
             EXPECT_EQ(CustomTeam_GetSelectedIndex(), CUSTOMSQUAD_FIRST_TEAM_ID);
             EXPECT_NE(FePreview_GetModel(0), nullptr);
         },
         0},
        // Up to the top line, right to the name, Return to type.
        {"team name", [](Screen *s) { return FocusIs(s, "TeamName"); }, KEY_UP, 6, nullptr, KEY_RETURN,
         [](Screen *s) { return OnPanel(s, "ButtonsTop") ? KEY_RIGHT : KEY_UP; }},
        {"typing the name", [](Screen *s) { return TeamNameButton(s) && TeamNameButton(s)->IsEditing(); }, 0, 0,
         [](Screen *) {
             // The name, then the old name's tail rubbed out.
             TypeChars("Harbour Vale");
             // As many backspaces as a name can have characters, enough for an old name of any
             // length. They do not eat into the typed name: the next step waits for "Harbour Vale
             // " with a space left at the end, and the name is then stored without it.
             TypeChars(std::string(CUSTOMTEAM_NAME_CHARS, '\b').c_str());
         },
         0},
        {"name typed",
         [](Screen *s) { return TeamNameButton(s) && !std::strcmp(TeamNameButton(s)->editBox.buffer.GetText(), "Harbour Vale "); },
         0, 0, nullptr, KEY_RETURN},
        {"name stored", [](Screen *s) { return TeamNameButton(s) && !TeamNameButton(s)->IsEditing() && !TeamNameButton(s)->edited; }, 0, 0,
         [](Screen *) { EXPECT_STREQ(CustomSquad_GetTeamName(0), "Harbour Vale"); }, 0},
        // Down through the list to the footer, left to "EDIT_KIT".
        {"edit kit", [](Screen *s) { return OnPanel(s, "Tooltip") && FocusIs(s, "T1"); }, KEY_DOWN, 16,
         [](Screen *s) {
             // The footer's gadgets go by position, so the text is compared with the title of
             // "EDIT_KIT" to be sure that Return opens the kit editor.
             const TextBox *b = dynamic_cast<const TextBox *>(s->FindPanelGadget("Tooltip", "T1"));
             ASSERT_NE(b, nullptr);
             EXPECT_STREQ(b->GetText(), DIY_LookupTitle("EDIT_KIT"));
             // Left in career mode by the hub: the team editor's button sets
             // its own mode.
             KitEditor_SetMode(KITEDITOR_MODE_CAREER);
         },
         KEY_RETURN, [](Screen *s) { return OnPanel(s, "Tooltip") ? KEY_LEFT : KEY_DOWN; }},
        {"kit editor", [](Screen *s) { return !std::strcmp(Current(), "KitEditor") && FocusIs(s, "ShirtCol1"); }, 0, 0,
         [&](Screen *) {
             // The mode was set to career just before the button was pressed, so finding the team
             // mode here shows that the button set it.
             EXPECT_EQ(KitEditor_GetMode(), KITEDITOR_MODE_TEAM);
             // A plain shirt in the colour before the green one, and nothing
             // else of the kit green.
             KitEditor_GetSetting(KITSET_SHIRT_STYLE)->SetSelectedItem(4);
             // All six colours go to the item before the green one. The focus is on the first
             // shirt colour, so one press to the right changes that one alone, and any new green
             // in the frame comes from the shirt.
             for (int c : {KITSET_SHIRT_COLOUR1, KITSET_SHIRT_COLOUR2, KITSET_SHORTS_COLOUR1, KITSET_SHORTS_COLOUR2,
                           KITSET_SOCK_COLOUR1, KITSET_SOCK_COLOUR2})
                 KitEditor_GetSetting(c)->SetSelectedItem(green - 1);
             waited = 0;
         },
         0},
        {"kit settled", settle(40), 0, 0,
         [&](Screen *) {
             // Counted after forty polls, so that the new colours have had time to reach the
             // preview. The right key goes down only after this count.
             before = GreenPixels(GlFixture_ReadBackBuffer());
             KeyWalk_SaveGrab("custom-round-kit-before.bmp");
             waited = 0;
         },
         KEY_RIGHT},
        {"shirt stepped", settle(10), 0, 0,
         [&](Screen *) {
             EXPECT_EQ(KitEditor_GetSetting(KITSET_SHIRT_COLOUR1)->GetSelectedItem(), green);
             after = GreenPixels(GlFixture_ReadBackBuffer());
             KeyWalk_SaveGrab("custom-round-kit-after.bmp");
             // Some green may be in the frame already, so the test is on the rise: more than 200
             // pixels over the count before the step.
             EXPECT_GT(after, before + 200) << "the preview's shirt turns green";
         },
         0},
        {"kit done", [](Screen *s) { return OnPanel(s, "Tooltip") && FocusIs(s, "T1"); }, KEY_DOWN, 16, nullptr, KEY_RETURN,
         [](Screen *s) { return OnPanel(s, "Tooltip") ? KEY_RIGHT : KEY_DOWN; }},
        {"back from the kit", on("CustomTeam"), 0, 0,
         [&](Screen *) { EXPECT_EQ(HomeKitWord(KITWORD_SHIRT_COLOUR1), green); }, 0},
        {"a player row", [](Screen *s) { return OnPanel(s, "TeamList"); }, KEY_UP, 4, nullptr, KEY_RETURN},
        {"player editor", [](Screen *s) { return !std::strcmp(Current(), "CustPlayEd") && FocusIs(s, "PlayerName"); }, 0, 0,
         nullptr, KEY_RETURN},
        {"typing the player",
         [](Screen *) {
             auto *b = dynamic_cast<EditableSettingButton *>(CustPlayEd_GetSetting(CUSTPLAYED_NAME));
             return b && b->IsEditing();
         },
         0, 0,
         [](Screen *) {
             TypeChars("J.Smith");
             // Worked as with the team's name: the old name is rubbed out after the typed one, and
             // the next step expects "J.Smith " with one space left.
             TypeChars(std::string(CUSTPLAYED_NAME_CHARS, '\b').c_str());
         },
         0},
        {"player typed",
         [](Screen *) {
             auto *b = dynamic_cast<EditableSettingButton *>(CustPlayEd_GetSetting(CUSTPLAYED_NAME));
             return b && !std::strcmp(b->editBox.buffer.GetText(), "J.Smith ");
         },
         0, 0, nullptr, KEY_RETURN},
        {"player done", [](Screen *s) { return OnPanel(s, "Tooltip") && FocusIs(s, "T1"); }, KEY_DOWN, 20, nullptr, KEY_RETURN,
         [](Screen *s) { return OnPanel(s, "Tooltip") ? KEY_RIGHT : KEY_DOWN; }},
        {"back on the team", on("CustomTeam"), 0, 0,
         [](Screen *) { EXPECT_GE(RowShowing("J.Smith"), 0) << "the renamed row"; }, 0},
        {"save", [](Screen *s) { return OnPanel(s, "Tooltip") && FocusIs(s, "T2"); }, KEY_DOWN, 20, nullptr, KEY_RETURN,
         [](Screen *s) { return OnPanel(s, "Tooltip") ? KEY_RIGHT : KEY_DOWN; }},
        {"save question", [](Screen *) { return Popup_IsAnyPortOnPopup(); }, 0, 0,
         [](Screen *) { SaveGame_SetHooks(&kAnswerYes); }, KEY_RETURN},
    };
    std::vector<KeyWalkStep> steps = made;
    for (KeyWalkStep &step : HubSteps(green, waited, keeper, [&] {
             // The hooks that answer yes have done their work once the hub is reached, so they are
             // replaced before the saved file is looked at.
             SaveFlow_Install();
             const std::string file = CustomSquadFile();
             EXPECT_NE(file.find("Harbour Vale"), std::string::npos);
             EXPECT_NE(file.find("Smith"), std::string::npos);
             // Taken during the run, after the save, while the documents folder holds the files
             // just checked.
             CopySaves(getenv("TW_DOCUMENTS_DIR"), kept.path);
         }))
        steps.push_back(step);
    waited = 0;
    const KeyWalkResult r = KeyWalk_Run(steps, 5000);
    SaveFlow_Install();
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
    ASSERT_EQ(r.run.engineStarted, 1) << r.error;
    // An ASSERT here, where the last check of the test is an EXPECT: without a finished first walk
    // there are no saves for the second start to load.
    ASSERT_EQ(r.reached, steps.size()) << "the walk ended early at "
                                       << (r.reached < steps.size() ? steps[r.reached].what : "");

    // A new start on the same documents folder: the saved team is loaded
    // from the custom career's start.
    const std::vector<KeyWalkStep> loaded = {
        {"custom career", [](Screen *s) { return !std::strcmp(Current(), "TestScreen") && FocusIs(s, "Custom_Career"); },
         KEY_DOWN, 10, [](Screen *) { SaveFlow_Install(); }, KEY_RETURN},
        {"load team", [](Screen *s) { return !std::strcmp(Current(), "LoadCust") && FocusIs(s, "LoadCustomTeam"); }, KEY_DOWN,
         4, [](Screen *) { SaveGame_SetHooks(&kAnswerYes); }, KEY_RETURN},
        {"loaded", [](Screen *s) { return !std::strcmp(Current(), "NwCstGame") && FocusIs(s, "SelectNewCustomTeam"); }, 0, 0,
         [](Screen *s) {
             // The load has been answered by now, so the hooks that say yes are replaced again
             // before the walk goes on to the hub.
             SaveFlow_Install();
             const TextBox *row = dynamic_cast<const TextBox *>(s->FindPanelGadget("CustGamePanel", "SelectNewCustomTeam"));
             ASSERT_NE(row, nullptr);
             EXPECT_STREQ(row->GetText(), "Harbour Vale");
         },
         KEY_RETURN},
    };
    std::vector<KeyWalkStep> again = loaded;
    // waited and keeper are used again from the first run; the hub's steps set both before they
    // read them.
    for (KeyWalkStep &step : HubSteps(green, waited, keeper, nullptr)) again.push_back(step);
    const KeyWalkResult r2 = KeyWalk_Run(again, 3000, [&] {
        // Done before the start-up load, which has to find the saved team in the documents folder.
        CopySaves(kept.path, getenv("TW_DOCUMENTS_DIR"));
        // The start-up load asks in a loop of its own: answered yes.
        SaveGame_SetHooks(&kAnswerYes);
    });
    SaveFlow_Install();
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
    ASSERT_EQ(r2.run.engineStarted, 1) << r2.error;
    EXPECT_EQ(r2.reached, again.size()) << "the second start ended early at "
                                        << (r2.reached < again.size() ? again[r2.reached].what : "") << " on " << Current();
}

} // namespace
