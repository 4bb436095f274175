// The custom team and player editors on the default data set, through the
// game's own start on the offscreen GL device: from the main menu the
// custom team editor opens on custom team -2 (its scripted gadgets found,
// every text found, the squad type regenerating the players), then the
// player editor on the first player (its twelve settings found, the
// preview drawn), a typed "J.Smith" stored by "DONE" on the way back.
#include "game/data/CustomSquad.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/FePreview.h"
#include "game/screens/StartScrn.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/SettingButton.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlFrontEndRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char *kMissing = "!!String Not Found!!";

const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

double Lit(const std::vector<uint32_t> &px)
{
    size_t lit = 0;
    for (uint32_t p : px) lit += (p & 0xFFFFFFu) != 0;
    return px.empty() ? 0.0 : (double)lit / (double)px.size();
}

void ExpectNoMissingTexts(Screen *s)
{
    for (int i = 0; i < s->panelRecordCount; i++) {
        Panel *p = s->panels[i];
        for (int g = 0; g < p->gadgetCount; g++) {
            if (TextBox *t = dynamic_cast<TextBox *>(p->gadgets[g]))
                if (t->GetText() && !t->IsHidden()) EXPECT_STRNE(t->GetText(), kMissing) << s->name << " " << p->name;
            if (SettingButton *b = dynamic_cast<SettingButton *>(p->gadgets[g]))
                for (int k = 0; k < b->GetItemCount(); k++) EXPECT_STRNE(b->items[k], kMissing) << s->name << " " << p->name;
        }
    }
}

TEST(CustomEditorsWalkGl, TeamEditorThenPlayerEditorOnTheDefaultData)
{
    enum Step { WAIT_START, MENU, TEAM, TYPE, PLAYER, BACK, DONE };
    int step = WAIT_START, wait = 0, settled = 0;
    std::vector<uint32_t> teamFrame;
    std::string error;
    GlFrontEndRun_UseKeyboard();
    GlFrontEndRunResult r = GlFrontEndRun_Play(3000, [&](int, int after) {
        if (!after) {
            if (wait == 1) wait = 2;
            else if (wait == 2) GlFrontEndRun_HoldKeys({}), wait = 0;
            return true;
        }
        Screen *s = ScreenStack_GetCurrentScreen();
        if (!s || wait || ScreenStack_IsCurrentScreenBusy() || ++settled < 3) return true;
        settled = 0;
        switch (step) {
        case WAIT_START:
            if (std::strcmp(Current(), "StartScrn") != 0 || StartScrn_GetFrameCount() <= STARTSCRN_TEXT_FRAMES) return true;
            GlFrontEndRun_HoldKeys({KEY_RETURN});
            wait = 1;
            step = MENU;
            return true;
        case MENU:
            EXPECT_STREQ(Current(), "TestScreen");
            CustomTeam_SetSelectedIndex(-2);
            ScreenStack_Push("CustomTeam");
            step = TEAM;
            return true;
        case TEAM: {
            EXPECT_STREQ(Current(), "CustomTeam");
            SettingButton *type = dynamic_cast<SettingButton *>(s->FindPanelGadget("ButtonsTop", "SquadType"));
            auto *name = dynamic_cast<EditableSettingButton *>(s->FindPanelGadget("ButtonsTop", "TeamName"));
            EXPECT_TRUE(type && name);
            if (!type || !name) return false;
            EXPECT_EQ(type->GetItemCount(), CUSTOMTEAM_SQUAD_TYPES);
            EXPECT_STREQ(name->FormatValue(true), CustomSquad_GetTeamName(0));
            for (const char *g : {"UnlockText1", "UnlockText2", "UnlockText3", "UnlockText4", "UnlockStars", "UnlockSpr"})
                EXPECT_NE(s->FindPanelGadget("TeamDetails", g), nullptr) << g;
            ExpectNoMissingTexts(s);
            EXPECT_EQ(CustomTeam_GetAppliedType(), CUSTOMTEAM_ST_NORMAL);
            teamFrame = GlFixture_ReadBackBuffer();
            EXPECT_GT(Lit(teamFrame), 0.2);
            type->selectHandler(type);
            step = TYPE;
            return true;
        }
        case TYPE:
            EXPECT_EQ(CustomTeam_GetAppliedType(), CUSTOMTEAM_ST_DEFENSIVE);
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
            EXPECT_NE(px, teamFrame);
            auto *name = dynamic_cast<EditableSettingButton *>(CustPlayEd_GetSetting(CUSTPLAYED_NAME));
            if (!name) return false;
            name->editBox.buffer.SetText("J.Smith");
            CustPlayEd_OnNameEntered();
            CustPlayEd_Done(nullptr);
            step = BACK;
            return true;
        }
        case BACK: {
            EXPECT_STREQ(Current(), "CustomTeam");
            const uint8_t *player = CustomSquad_GetTeam(-2);
            EXPECT_STREQ(CustomSquad_GetPlayerName(player, 0), "J");
            EXPECT_STREQ(CustomSquad_GetPlayerName(player, 1), "Smith");
            EXPECT_EQ(CustomTeam_IsChanged(), 1);
            step = DONE;
            return false;
        }
        }
        return true;
    }, &error);
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
    ASSERT_EQ(r.engineStarted, 1) << error;
    EXPECT_EQ(step, DONE) << "stopped at step " << step << " on " << Current();
}

} // namespace
