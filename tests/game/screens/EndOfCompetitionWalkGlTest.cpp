// A won cup as a player meets it, through the game's own start on the
// offscreen GL device, by the keyboard: the preset competition's
// "Turfwise Cup" chosen with one human club, its final won (the result
// entered as the score-entry screen enters one), the results, the
// congratulations with the club, the cup and its trophy, the unlock, "Yes"
// to saving the progress, and the preset screen again, which now reads the
// reward as won. Each screen's frame is read back and looked at.
#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/StartScrn.h"
#include "game/screens/TeamSelect.h"
#include "game/screens/Unlock.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlFrontEndRun.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char *Current() { return KeyWalk_CurrentScreen(); }
bool FocusIs(Screen *s, const char *gadget) { return KeyWalk_FocusIs(s, gadget); }
void Save(const char *name) { KeyWalk_SaveGrab(name); }
double Lit(const std::vector<uint32_t> &px) { return KeyWalk_Lit(px); }

TextBox *Text(Screen *s, const char *panel, const char *name)
{
    return dynamic_cast<TextBox *>(s ? s->FindPanelGadget(panel, name) : nullptr);
}

std::string Shown(Screen *s, const char *panel, const char *name)
{
    TextBox *t = Text(s, panel, name);
    if (!t || t->IsHidden()) return "<hidden>";
    return t->GetText() ? t->GetText() : "";
}

// Chooses the club competition of that name on the preset screen, as its
// settings do, and makes the first club of the grid human.
bool ChooseCup(Screen *s, const char *name)
{
    SettingButton *type = dynamic_cast<SettingButton *>(s->FindPanelGadget("TeamSelType", "TeamType"));
    SettingButton *comp = dynamic_cast<SettingButton *>(s->FindPanelGadget("TeamSelType", "Competition"));
    if (!type || !comp) return false;
    type->SetSelectedItem(TEAMSELECT_CLUB);
    TeamSelect_OnSettingChanged();
    for (int i = 0; i < comp->GetItemCount(); i++)
        if (!std::strcmp(comp->items[i], name)) {
            comp->SetSelectedItem(i);
            TeamSelect_OnSettingChanged();
            return true;
        }
    return false;
}

// The settings file the save wrote under the documents folder, whole;
// empty when there is none.
std::string SettingsFile()
{
    const char *docs = getenv("TW_DOCUMENTS_DIR");
    if (!docs) return "";
    std::error_code ec;
    for (const auto &e : std::filesystem::recursive_directory_iterator(docs, ec)) {
        if (!e.is_regular_file() || e.path().filename().string().rfind("Settings", 0) != 0) continue;
        std::ifstream in(e.path(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return "";
}

int AnswerYes(int, const char *const[3], int) { return SAVEFLOW_ANSWER_YES; }
const SaveGameHooks kAnswerYes = {nullptr, AnswerYes, nullptr, nullptr, nullptr, nullptr, nullptr};


} // namespace

TEST(EndOfCompetitionWalkGl, AWonCupUnlocksItsRewardSavesItAndThePresetScreenReadsWon)
{
    constexpr const char *kCup = "Turfwise Cup";
    int32_t human = -1;
    std::vector<uint32_t> previous;
    auto look = [&](const char *grab) {
        const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
        EXPECT_GT(Lit(px), 0.2) << Current();
        EXPECT_NE(px, previous) << Current();
        previous = px;
        Save(grab);
    };
    auto on = [](const char *name) { return [name](Screen *) { return !std::strcmp(Current(), name); }; };
    const std::vector<KeyWalkStep> steps = {
        {"menu", on("TestScreen"), 0, 0, nullptr, 0},
        {"preset button", [](Screen *s) { return FocusIs(s, "Preset_Competition"); }, KEY_DOWN, 10, nullptr, KEY_RETURN},
        {"team selection", on("TeamSelect"), 0, 0,
         [&](Screen *s) {
             ASSERT_TRUE(ChooseCup(s, kCup));
             EXPECT_EQ(Shown(s, "TeamSelType", "UnlockText1"), Language_GetString("WIN_REWARD", LANGUAGE_FRONTEND));
             TeamSelect_TogglePick(0);
             int32_t count = 0;
             human = TeamSelect_GetPicks(&count, nullptr)[0].clubId;
             TeamSelect_OnContinue(nullptr);
         },
         0},
        {"cup intro", on("CupIntro"), 0, 0, [&](Screen *) { look("won-cupintro.bmp"); }, KEY_RETURN},
        {"fixtures", on("Fixtures"), 0, 0,
         [&](Screen *) {
             look("won-fixtures.bmp");
             // The final won, entered as the score-entry screen enters one.
             const uint8_t *f = Competition_GetNextFixture(Competition_FindNextUserRound());
             ASSERT_NE(f, nullptr);
             if (Competition_GetFixtureHome(f) == human) Competition_EnterResult(3, 0);
             else Competition_EnterResult(0, 3);
             ScreenStack_Push("CupScore");
         },
         0},
        {"results", on("CupScore"), 0, 0, [&](Screen *) { look("won-results.bmp"); }, KEY_RETURN},
        {"congratulations", on("Congrats"), 0, 0,
         [&](Screen *s) {
             look("won-congrats.bmp");
             std::string club = WorldDb_GetClubName(human);
             for (char &c : club) c = (char)std::toupper((unsigned char)c);
             EXPECT_EQ(Shown(s, "CongTitle", "TeamName"), club);
             EXPECT_EQ(Shown(s, "CongTitle", "CupName"), "TURFWISE CUP");
             Gadget *trophy = s->FindPanelGadget("CongTitle", "CupGraphic");
             EXPECT_TRUE(trophy && !trophy->IsHidden());
             EXPECT_STREQ(s->backgroundName, "woncup");
         },
         KEY_RETURN},
        {"unlock", on("Unlock"), 0, 0,
         [&](Screen *s) {
             look("won-unlock.bmp");
             EXPECT_STREQ(s->backgroundName, Unlock_GetBackground(FrontEnd_GetRewardKindByKey(Competition_GetPrizeId())));
             const char *key = FrontEnd_GetRewardNameByKey(Competition_GetPrizeId());
             ASSERT_NE(key, nullptr);
             EXPECT_EQ(Shown(s, "UnlockPl", "Text3"), Language_GetString(key, LANGUAGE_FRONTEND));
             EXPECT_EQ(FrontEnd_GetRewardValue(), 0);
         },
         KEY_RETURN},
        {"save question", [](Screen *) { return Popup_IsAnyPortOnPopup(); }, 0, 0,
         [](Screen *) {
             EXPECT_EQ(FrontEnd_GetRewardValue(), 1) << "granted before the question";
             // The save layer asks its own questions (a new game folder) in a
             // loop of its own, out of the walk's reach: answered yes.
             SaveGame_SetHooks(&kAnswerYes);
         },
         KEY_RETURN},
        {"saved", on("TestScreen"), KEY_RETURN, 10,
         [](Screen *) {
             SaveFlow_Install();
             const std::string file = SettingsFile();
             ASSERT_GE(file.size(), SAVEGAME_HEADER_BYTES + GAMESETTINGS_BYTES);
             const uint8_t *progress = FrontEnd_GetProgressBlock();
             ASSERT_NE(progress, nullptr);
             const size_t at = SAVEGAME_HEADER_BYTES + (size_t)(progress - GameSettings_Get());
             EXPECT_EQ(std::memcmp(file.data() + at, progress, FRONTEND_PROGRESS_WORDS * 4), 0)
                 << "the progress saved as it is";
             EXPECT_EQ(FrontEnd_GetRewardValue(), 1);
         },
         0},
        {"preset again", [](Screen *s) { return FocusIs(s, "Preset_Competition"); }, KEY_DOWN, 10, nullptr, KEY_RETURN},
        {"won", on("TeamSelect"), 0, 0,
         [&](Screen *s) {
             ASSERT_TRUE(ChooseCup(s, kCup));
             EXPECT_EQ(Shown(s, "TeamSelType", "UnlockText1"), Language_GetString("WON", LANGUAGE_FRONTEND));
             look("won-teamselect.bmp");
         },
         0},
    };
    const KeyWalkResult r = KeyWalk_Run(steps, 4000, [&] { previous = GlFixture_ReadBackBuffer(); });
    SaveFlow_Install();
    ASSERT_EQ(r.run.engineStarted, 1) << r.error;
    EXPECT_EQ(r.reached, steps.size()) << "the walk ended early at "
                                       << (r.reached < steps.size() ? steps[r.reached].what : "");
}
