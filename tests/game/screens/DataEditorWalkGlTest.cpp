// The name editor as a player meets it, through the game's own start on the
// offscreen GL device, by the keyboard: the main menu's name editor, the
// player names of the first club with a name typed in and back answered
// "Yes" (nothing written), the team names, and a competition renamed to
// the name that arms score entry, kept on "CONTINUE" and shown again when
// the editor opens anew. Typed characters go in as the window's character
// messages do.
#include "game/data/DataEdit.h"
#include "game/data/WorldDb.h"
#include "game/screens/CompName.h"
#include "game/screens/DataEditor.h"
#include "game/screens/FePreview.h"
#include "game/screens/NameEdit.h"
#include "game/screens/TeamName.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/gadgets/EditableBox.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/KeyWalk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char *Current() { return KeyWalk_CurrentScreen(); }
bool FocusIs(Screen *s, const char *gadget) { return KeyWalk_FocusIs(s, gadget); }
const char *PortPanel(Screen *s) { return KeyWalk_PortPanel(s); }

EditableBox *Box(Screen *s, const char *panel, const char *name)
{
    return s ? dynamic_cast<EditableBox *>(s->FindPanelGadget(panel, name)) : nullptr;
}

std::string BoxText(Screen *s, const char *panel, const char *name)
{
    EditableBox *b = Box(s, panel, name);
    return b ? b->buffer.GetText() : "";
}

void TypeChars(const char *text)
{
    for (const char *c = text; *c; c++) FrontEnd_PushChar((unsigned char)*c);
}

bool Editing(Screen *s, const char *panel, const char *name)
{
    EditableBox *b = Box(s, panel, name);
    return b && b->IsEditing();
}

} // namespace

TEST(DataEditorWalkGl, PlayerTeamAndCompetitionNamesByKeyboard)
{
    int32_t club = -1, player = -1;
    std::string surname;
    const std::vector<KeyWalkStep> steps = {
        {"menu", [](Screen *) { return !std::strcmp(Current(), "TestScreen"); }, 0, 0, nullptr, 0},
        {"name editor button", [](Screen *s) { return FocusIs(s, "Name_Editor"); }, KEY_DOWN, 12, nullptr, KEY_RETURN},
        {"name menu", [](Screen *) { return !std::strcmp(Current(), "NameEdMenu"); }, 0, 0, nullptr, 0},
        {"player names button", [](Screen *s) { return FocusIs(s, "PlayerNames"); }, KEY_DOWN, 4, nullptr, KEY_RETURN},
        {"player names", [](Screen *s) { return !std::strcmp(Current(), "DataEditor") && FocusIs(s, "NamesBox"); }, 0, 0,
         [&](Screen *s) {
             EXPECT_EQ(DataEditor_GetMode(), DATAEDITOR_MODE_PLAYERS);
             EXPECT_STREQ(PortPanel(s), "DataEdit");
             club = DataEditor_GetSelectedClub();
             EXPECT_EQ(NameEdit_GetClub(), club);
             int32_t squad[WORLDDB_SQUAD_SIZE];
             ASSERT_TRUE(WorldDb_GetClubPlayerIds(club, squad));
             player = squad[0];
             surname = WorldDb_GetPlayerSurname(player);
             // Sixteen rows of "I.Surname".
             for (int k = 0; k < NAMEEDIT_ROWS; k++) {
                 const char *text = NameEdit_GetRowText(k);
                 ASSERT_NE(text, nullptr);
                 if (squad[k] == -1) continue;
                 EXPECT_EQ(text[1], '.') << k;
                 EXPECT_STREQ(text + 2, std::string(WorldDb_GetPlayerSurname(squad[k])).substr(0, 14).c_str()) << k;
             }
             EXPECT_GT(FePreview_GetKitBuilds(), 0);
             KeyWalk_SaveGrab("walk-dataeditor-players.bmp");
         },
         KEY_RETURN},
        {"typing", [](Screen *s) { return Editing(s, "DataEdit", "NamesBox"); }, 0, 0, [](Screen *) { TypeChars("QZed"); },
         0},
        {"typed", [](Screen *s) { return BoxText(s, "DataEdit", "NamesBox").rfind("Q.Zed", 0) == 0; }, 0, 0, nullptr,
         KEY_RETURN},
        {"stored",
         [&](Screen *s) {
             return !Editing(s, "DataEdit", "NamesBox") && DataEditor_IsChanged() &&
                    std::string((const char *)DataEdit_FindClubEntry(DataEdit_GetRecord(), club) + 40).rfind("Q.Zed", 0) == 0;
         },
         0, 0, nullptr, KEY_ESCAPE},
        {"asks", [](Screen *) { return Popup_IsAnyPortOnPopup(); }, 0, 0,
         [](Screen *) { EXPECT_STREQ(Current(), "DataEditor"); }, 0},
        {"yes", [](Screen *s) { return FocusIs(s, "Yes"); }, KEY_LEFT, 4, nullptr, KEY_RETURN},
        {"left without writing", [](Screen *) { return !std::strcmp(Current(), "NameEdMenu"); }, 0, 0,
         [&](Screen *) { EXPECT_EQ(std::string(WorldDb_GetPlayerSurname(player)), surname); }, 0},
        {"team names button", [](Screen *s) { return FocusIs(s, "TeamNames"); }, KEY_UP, 4, nullptr, KEY_RETURN},
        {"team names", [](Screen *) { return !std::strcmp(Current(), "DataEditor"); }, 0, 0,
         [](Screen *s) {
             EXPECT_EQ(DataEditor_GetMode(), DATAEDITOR_MODE_TEAMS);
             int count = 0;
             const int32_t *ids = TeamName_GetClubs(&count);
             ASSERT_GT(count, 0);
             EXPECT_STREQ(BoxText(s, "TeamEdit", "TeamBox").c_str(), std::string(WorldDb_GetClubName(ids[0])).substr(0, 14).c_str());
             KeyWalk_SaveGrab("walk-dataeditor-teams.bmp");
         },
         KEY_ESCAPE},
        {"menu again", [](Screen *) { return !std::strcmp(Current(), "NameEdMenu"); }, 0, 0, nullptr, 0},
        {"competition names button", [](Screen *s) { return FocusIs(s, "CompNames"); }, KEY_UP, 4, nullptr, KEY_RETURN},
        {"competition names", [](Screen *s) { return !std::strcmp(Current(), "DataEditor") && FocusIs(s, "TeamBox"); }, 0, 0,
         [](Screen *s) {
             EXPECT_EQ(DataEditor_GetMode(), DATAEDITOR_MODE_COMPETITIONS);
             EXPECT_GT(CompName_GetListedCount(), 0);
             EXPECT_STREQ(PortPanel(s), "CompEdit");
             EXPECT_EQ(ScoreEntrySwitch, 0);
             KeyWalk_SaveGrab("walk-dataeditor-competitions.bmp");
         },
         KEY_RETURN},
        {"typing a name", [](Screen *s) { return Editing(s, "CompEdit", "TeamBox"); }, 0, 0,
         [](Screen *) {
             // The name, then the old name's tail rubbed out.
             TypeChars("Pindlecorvat");
             TypeChars(std::string(COMPNAME_NAME_CHARS, '\b').c_str());
         },
         0},
        {"typed a name", [](Screen *s) { return BoxText(s, "CompEdit", "TeamBox") == "Pindlecorvat "; }, 0, 0, nullptr,
         KEY_RETURN},
        {"score entry armed", [](Screen *s) { return !Editing(s, "CompEdit", "TeamBox") && ScoreEntrySwitch == 1; }, 0, 0,
         nullptr, 0},
        {"continue", [](Screen *s) { return !std::strcmp(PortPanel(s), "Tooltip") && FocusIs(s, "T1"); }, KEY_DOWN, 12, nullptr,
         KEY_RETURN},
        {"kept", [](Screen *) { return !std::strcmp(Current(), "NameEdMenu"); }, 0, 0, nullptr, KEY_RETURN},
        {"entered again", [](Screen *s) { return !std::strcmp(Current(), "DataEditor") && FocusIs(s, "TeamBox"); }, 0, 0,
         [](Screen *s) {
             EXPECT_EQ(DataEditor_GetMode(), DATAEDITOR_MODE_COMPETITIONS);
             EXPECT_EQ(BoxText(s, "CompEdit", "TeamBox").rfind("Pindlecorvat", 0), 0u);
         },
         0},
    };
    const KeyWalkResult r = KeyWalk_Run(steps, 3000);
    ASSERT_EQ(r.run.engineStarted, 1) << r.error;
    EXPECT_EQ(r.reached, steps.size()) << "the walk ended early: " << r.error;
}
