// The custom career as a player meets it, through the game's own start on
// the offscreen GL device, by the keyboard: the main menu's custom career,
// the start screen; a saved custom team in its slot, the career hub with the
// team's squad, ranking and trophy cabinet, "NEW_COMPETITION", and a preset
// competition opened in custom mode with the custom team human.
#include "game/data/CustomSquad.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/ManageCust.h"
#include "game/screens/SquadList.h"
#include "game/screens/TeamSelect.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/TextBox.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/KeyWalk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char *Current() { return KeyWalk_CurrentScreen(); }
bool On(const char *name) { return !std::strcmp(Current(), name); }
std::string Text(Screen *s, const char *panel, const char *gadget)
{
    const TextBox *t = dynamic_cast<const TextBox *>(s->FindPanelGadget(panel, gadget));
    return t && t->GetText() ? t->GetText() : "<none>";
}

} // namespace

TEST(CustomCareerWalkGl, TheSlotTheHubAndAPresetCompetitionInCustomMode)
{
    std::vector<uint32_t> previous;
    auto look = [&](const char *grab) {
        const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
        EXPECT_GT(KeyWalk_Lit(px), 0.2) << Current();
        EXPECT_NE(px, previous) << Current();
        previous = px;
        KeyWalk_SaveGrab(grab);
    };
    const std::vector<KeyWalkStep> steps = {
        {"menu", [](Screen *) { return On("TestScreen"); }, 0, 0, nullptr, 0},
        {"career button", [](Screen *s) { return KeyWalk_FocusIs(s, "Custom_Career"); }, KEY_DOWN, 10, nullptr, KEY_RETURN},
        {"start", [](Screen *) { return On("LoadCust"); }, 0, 0,
         [&](Screen *s) {
             EXPECT_TRUE(KeyWalk_FocusIs(s, "NewCustomTeam"));
             look("walk-loadcust.bmp");
             // A team the editor saved in slot 0, as a load would bring it.
             uint8_t *team = CustomSquad_GetTeam(CUSTOMSQUAD_FIRST_TEAM_ID);
             ASSERT_NE(team, nullptr);
             CustomSquad_SetTeamName(0, "Walkers");
             team[CUSTOMSQUAD_TEAM_IN_USE] = 1;
             ScreenStack_Push("NwCstGame");
         },
         0},
        {"slot", [](Screen *) { return On("NwCstGame"); }, 0, 0,
         [&](Screen *s) {
             EXPECT_EQ(Text(s, "CustGamePanel", "SelectNewCustomTeam"), "Walkers");
             Gadget *del = s->FindPanelGadget("CustGamePanel", "DeleteCustomTeam");
             EXPECT_TRUE(del && !del->IsHidden());
             look("walk-nwcstgame.bmp");
         },
         0},
        {"slot row", [](Screen *s) { return KeyWalk_FocusIs(s, "SelectNewCustomTeam"); }, KEY_UP, 4, nullptr, 0},
        {"hub", [](Screen *) { return On("ManageCust"); }, KEY_RETURN, 5,
         [&](Screen *s) {
             EXPECT_EQ(CustomTeam_GetSelectedIndex(), CUSTOMSQUAD_FIRST_TEAM_ID);
             EXPECT_EQ(ManageCust_GetView(), MANAGECUST_VIEW_RANKING);
             EXPECT_GE(ManageCust_GetRank(), 1);
             EXPECT_EQ(Text(s, "TeamList", "UnlockText1"), "Walkers");
             // The squad list shows the team's own players, not the placeholders.
             EXPECT_EQ(SplitList_GetTeam(), CUSTOMSQUAD_FIRST_TEAM_ID);
             const std::string first = Text(s, "SquadListPanel", "NamesBox");
             EXPECT_NE(first, SQUADLIST_NAME_PLACEHOLDER);
             EXPECT_NE(first, "<none>");
             look("walk-managecust.bmp");
             ManageCust_ToggleView();
             EXPECT_EQ(ManageCust_GetView(), MANAGECUST_VIEW_TROPHIES);
             EXPECT_EQ(ManageCust_GetTrophyCount(), 0);
         },
         0},
        {"cabinet drawn", [](Screen *) { return true; }, 0, 0, [&](Screen *) { look("walk-managecust-trophies.bmp"); }, 0},
        {"new competition", [](Screen *s) { return KeyWalk_FocusIs(s, "T2"); }, KEY_DOWN, 10, nullptr, KEY_RETURN,
         [](Screen *s) { return std::strcmp(KeyWalk_PortPanel(s), "Tooltip") ? KEY_DOWN : KEY_LEFT; }},
        {"next game", [](Screen *) { return On("CustomSel"); }, 0, 0, [&](Screen *) { look("walk-customsel.bmp"); }, 0},
        {"preset", [](Screen *s) { return KeyWalk_FocusIs(s, "Preset_Competition"); }, KEY_DOWN, 4, nullptr, KEY_RETURN},
        {"team selection", [](Screen *) { return On("TeamSelect"); }, 0, 0,
         [&](Screen *) {
             EXPECT_EQ(TeamSelect_GetSetup()->custom, 1);
             int32_t count = 0, humans = 0;
             const TeamSelectPick *picks = TeamSelect_GetPicks(&count, &humans);
             bool customHuman = false;
             for (int i = 0; i < count; i++)
                 customHuman = customHuman || (picks[i].clubId == CUSTOMSQUAD_FIRST_TEAM_ID && picks[i].state == TEAMSELECT_HUMAN);
             EXPECT_TRUE(customHuman);
             look("walk-teamselect-custom.bmp");
         },
         0},
    };
    const KeyWalkResult r = KeyWalk_Run(steps, 4000);
    ASSERT_EQ(r.run.engineStarted, 1) << r.error;
    EXPECT_EQ(r.reached, steps.size()) << "the walk ended early";
}
