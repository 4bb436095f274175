// The team-management game state in a running match: a custom-boot match
// with one human side (on a scripted pad) enters state 10 through the shell's game-state table,
// both sides' panels draw on the OpenGL device, a scripted pad
// swaps two pitch rows and picks a captain, and the ready panel commits
// both changes to the team sheet.
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Viewport.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchScenario.h"
#include "game/data/Scenario.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/match/TeamMgmt.h"
#include "game/screens/TeamMgmt.h"
#include "game/screens/TeamMgmtKeys.h"
#include "game/shell/GameState.h"
#include "game/ui/layout/LayoutMenu.h"
#include "game/ui/layout/Text.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/ScriptedPads.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// The custom boot's port 0 is the keyboard: the human side is handed to the
// scripted pad on port 1, the port that drives the layout menu.
constexpr int kPort = 1;
// Menu slots of the scripted pad.
constexpr int kUp = 2, kDown = 3, kBack = 5, kSelect = 6;

struct Session {
    const GameStateDescriptor *state = nullptr;
    uint32_t width = 640, height = 480;
    std::vector<uint32_t> frame;

    void Frame(int count = 1)
    {
        for (int i = 0; i < count; i++) {
            state->update();
            Viewport_ClearAll(0xFF000000u);
            Graphics_BeginScene();
            state->render();
            Graphics_EndScene();
            frame = GlFixture_ReadBackBuffer();
        }
    }
    void Press(int slot)
    {
        ScriptedPads_Press(kPort, slot);
        Frame();
        // A scripted press stays pressed until the actions are cleared.
        ScriptedPads_ClearActions();
        Frame();
    }
    int Cursor() { return Layout_GetItemValue(TeamMgmt_GetSideList(0)); }
    void MoveTo(int row)
    {
        for (int guard = 0; guard < 40 && Cursor() != row; guard++) Press(Cursor() < row ? kDown : kUp);
    }
    // Lit pixels in a layout rectangle (640 x 512 units).
    int Lit(float x0, float y0, float x1, float y1) const
    {
        int n = 0;
        for (float y = y0; y < y1; y += 2.0f)
            for (float x = x0; x < x1; x += 2.0f) {
                const uint32_t px = (uint32_t)(x * (float)width / 640.0f), py = (uint32_t)(y * (float)height / 512.0f);
                if (frame.size() == (size_t)width * height && px < width && py < height && (frame[(size_t)py * width + px] & 0xFFFFFFu))
                    n++;
            }
        return n;
    }
};

bool Capitals(const std::string &text)
{
    bool letter = false;
    for (char c : text) {
        if (std::islower((unsigned char)c)) return false;
        letter = letter || std::isupper((unsigned char)c);
    }
    return letter;
}

TEST(TeamMgmtStateGl, OneHumanSideSwapsTwoPitchRowsPicksACaptainAndCommits)
{
    GlMatchRunOptions options;
    options.maxFrames = 3;
    options.numPlayers = 1;
    bool ran = false;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(
        options,
        [&](int frame, int after) {
            if (frame != 1 || !after) return;
            ran = true;
            Session run;
            GraphicsParams gp;
            Graphics_GetParams(&gp);
            run.width = gp.width;
            run.height = gp.height;
            run.state = GameState_Find(GAMESTATE_TEAM_MANAGEMENT);
            ASSERT_NE(run.state, nullptr);
            EXPECT_EQ(GameState_Find(GAMESTATE_TEAM_MANAGEMENT + 1), nullptr);
            ScriptedPads_Install();
            ScriptedPads_Connect(kPort, 1);
            MatchInfo_SetPort(0, 2, 0, 0);
            MatchInfo_SetPort(kPort, 0, 0, 0);
            Layout_SetActivePort(kPort);
            ASSERT_EQ(run.state->init(), 0);
            ASSERT_EQ(TeamMgmt_GetSidePort(0), kPort);
            EXPECT_EQ(TeamMgmt_GetSidePort(1), TEAMMGMT_NO_PORT);
            run.Frame(3);

            // Both sides' panels are drawn; the clubs' names in capitals.
            EXPECT_GT(run.Lit(20, TMKEYS_LIST_Y, 300, TMKEYS_LIST_Y + 150), 50);
            EXPECT_GT(run.Lit(330, TMKEYS_PANEL_Y, 620, TMKEYS_PANEL_Y + 36), 50);
            for (int side = 0; side < 2; side++) {
                const std::string name = Text_GetItemString(TmKeys_ClubName(side), 0);
                EXPECT_TRUE(Capitals(name)) << side << ": " << name;
                const int32_t club = side == 0 ? MatchInfo_GetHomeClub() : MatchInfo_GetAwayClub();
                std::string upper = WorldDb_GetClubName(club);
                for (char &c : upper) c = (char)std::toupper((unsigned char)c);
                EXPECT_EQ(name, upper);
            }

            // Line-up: rows 1 and 2 (both on the pitch) swap.
            const int32_t one = TeamMgmt_GetRowPlayer(0, 1), two = TeamMgmt_GetRowPlayer(0, 2);
            run.MoveTo(TEAMMGMT_MENU_LINEUP);
            run.Press(kSelect);
            ASSERT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_LINEUP);
            // The details show the keeper on row 0: his age, then the
            // keeper's attribute list (16 first, a blank seventh place).
            const int32_t keeper = TeamMgmt_GetRowPlayer(0, 0);
            EXPECT_EQ(std::string(Text_GetItemString(TmKeys_Detail(0, 0), 0)), std::to_string(WorldDb_GetPlayerAge(keeper)));
            const int edition = WorldDb_GetEditionClubIndex(MatchInfo_GetHomeClub());
            const std::string first = edition == 1 || edition == 3 ? "" : std::to_string(WorldDb_GetPlayerAttribute(keeper, 16));
            EXPECT_EQ(std::string(Text_GetItemString(TmKeys_Detail(0, 2), 0)), first);
            EXPECT_STREQ(Text_GetItemString(TmKeys_Detail(0, 2 + 6), 0), "");
            // Every name on the list fits its 100 units, initial first.
            for (int v = 0; v < TMKEYS_LIST_ROWS; v++) {
                const std::string name = Text_GetItemString(TmKeys_RowName(0, v), 0);
                EXPECT_LE(Text_GetItemWidth(TmKeys_RowName(0, v), 0), (float)TEAMMGMT_NAME_WIDTH) << name;
                EXPECT_TRUE(name.size() >= 2 && (name[1] == '.' || Capitals(name))) << name;
            }
            run.MoveTo(1);
            run.Press(kSelect);
            run.MoveTo(2);
            run.Press(kSelect);
            EXPECT_EQ(TeamMgmt_GetRowPlayer(0, 1), two);
            EXPECT_EQ(TeamMgmt_GetRowPlayer(0, 2), one);
            EXPECT_EQ(TeamMgmt_CountPendingSubstitutions(0), 0);
            // Captain: row 4.
            run.Press(kBack);
            ASSERT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_MENU);
            run.MoveTo(TEAMMGMT_MENU_CAPTAIN);
            run.Press(kSelect);
            ASSERT_EQ(TeamMgmt_GetSideSubState(0), TEAMMGMT_SUB_CAPTAIN);
            run.MoveTo(4);
            run.Press(kSelect);
            const int32_t captain = TeamMgmt_GetRowPlayer(0, 4);
            // Back to the main page, the cursor to "ready", then the ready panel.
            run.Press(kBack);
            run.Press(kBack);
            EXPECT_EQ(run.Cursor(), TEAMMGMT_MENU_READY);
            run.Press(kBack);
            EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_READY);
            run.Frame(2);
            EXPECT_EQ(TeamMgmt_IsStateActive(), 0);
            EXPECT_EQ(TeamSheet_GetTeamMgmtWord(), 0);

            // The team sheet holds both changes.
            EXPECT_EQ(TeamSheet_GetPlayer(0, TeamMgmt_SlotToRow(0, 1)), two);
            EXPECT_EQ(TeamSheet_GetPlayer(0, TeamMgmt_SlotToRow(0, 2)), one);
            EXPECT_EQ(TeamSheet_GetCaptain(0), captain);
            // The match core runs no scenario and holds the reset record.
            EXPECT_EQ(MatchScenario_IsActive(), 0);
            ScenarioRecord reset{};
            Scenario_Reset(&reset);
            MatchScenarioRecord expected{};
            Scenario_ToMatchRecord(&reset, &expected);
            for (int w = 0; w < MATCHSCENARIO_RECORD_WORDS; w++)
                EXPECT_EQ(MatchScenario_GetWord(w), expected.word[w]) << w;

            run.state->deinit();
            ScriptedPads_Remove();
        },
        &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    EXPECT_TRUE(ran);
}

} // namespace
