// The name editor as a player meets it, through the game's own start on the
// offscreen GL device, by the keyboard: the main menu's name editor, the
// player names of the first club with a name typed in and back answered
// "Yes" (nothing written), a club renamed and kept on "CONTINUE", a
// competition renamed to the name that arms score entry and shown again
// when the editor opens anew, a player renamed and "SAVE_AND_EXIT" writing
// the record, and the friendly's team choice showing the new club name;
// then a new start on the same documents folder, whose start-up load shows
// the saved player, club and competition names again. Each screen's frame
// is read back and looked at. Typed characters go in as the window's
// character messages do.
#include "Core/scene/Camera.h"
#include "Core/text/Language.h"
#include "game/ui/frontend/Panel.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/data/DataEdit.h"
#include "game/data/SquadPick.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/screens/CompName.h"
#include "game/screens/DataEditor.h"
#include "game/screens/FePreview.h"
#include "game/screens/Friendly.h"
#include "game/screens/NameEdit.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/TeamName.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// The save files named so under the documents folder.
int SavedFiles(const char *prefix)
{
    const char *docs = getenv("TW_DOCUMENTS_DIR");
    if (!docs) return 0;
    int n = 0;
    std::error_code ec;
    for (const auto &e : std::filesystem::recursive_directory_iterator(docs, ec))
        if (e.is_regular_file() && e.path().filename().string().rfind(prefix, 0) == 0) n++;
    return n;
}

const char *Subtitle(int mode) { return Language_GetString(DataEditor_GetSubtitleKey(mode), LANGUAGE_FRONTEND); }

// The player-name rows of the club: "I.Surname" from the database (the
// stored names are the database's on entry), the category and the stars of
// the squad pick, the stars shown.
void ExpectPlayerRows(Screen *s, int32_t club)
{
    int32_t squad[WORLDDB_SQUAD_SIZE];
    ASSERT_TRUE(WorldDb_GetClubPlayerIds(club, squad));
    const SquadPick *pick = FrontEnd_GetSquadPick(0);
    for (int k = 0; k < NAMEEDIT_ROWS; k++) {
        const char *text = NameEdit_GetRowText(k);
        ASSERT_NE(text, nullptr);
        if (squad[k] == -1) continue;
        const char *first = WorldDb_GetPlayerFirstName(squad[k]);
        EXPECT_EQ(text[0], first && first[0] ? first[0] : ' ') << k;
        EXPECT_EQ(text[1], '.') << k;
        EXPECT_STREQ(text + 2, std::string(WorldDb_GetPlayerSurname(squad[k])).substr(0, NAMEEDIT_NAME_CHARS - 2).c_str()) << k;
        const char *type = k < NAMEEDIT_COLUMN_ROWS ? "PlayerTypeBox" : "PlayerTypeBox2";
        const char *star = k < NAMEEDIT_COLUMN_ROWS ? "StarBox" : "StarBox2";
        std::vector<Gadget *> types(NAMEEDIT_COLUMN_ROWS), stars(NAMEEDIT_COLUMN_ROWS);
        DataEditor_FindGrid(s->FindPanel("DataEdit"), type, types.data(), NAMEEDIT_COLUMN_ROWS);
        DataEditor_FindGrid(s->FindPanel("DataEdit"), star, stars.data(), NAMEEDIT_COLUMN_ROWS);
        const TextBox *category = dynamic_cast<const TextBox *>(types[k % NAMEEDIT_COLUMN_ROWS]);
        ASSERT_TRUE(category && category->GetText()) << k;
        EXPECT_STREQ(category->GetText(), SquadPick_GetCategoryName(pick, squad[k])) << k;
        EXPECT_STRNE(category->GetText(), NAMEEDIT_TYPE_PLACEHOLDER) << k;
        const StarsBox *rating = dynamic_cast<const StarsBox *>(stars[k % NAMEEDIT_COLUMN_ROWS]);
        ASSERT_NE(rating, nullptr) << k;
        EXPECT_FALSE(rating->IsHidden()) << k;
        EXPECT_EQ(rating->GetValue(), (float)SquadPick_GetPlayerStars(pick, squad[k])) << k;
    }
}

// The preview footballer wears the club's home strip: his shirt and socks
// take the colours of the club's kit built afresh (the kit's colour mode,
// which other screens set, as it stands), not another club's.
void ExpectClubKit(int32_t club)
{
    Man *man = FePreview_GetModel(0);
    Kit *kit = man ? Man_GetKit(man) : nullptr;
    ASSERT_TRUE(kit && Kit_GetRecord(club));
    Kit *fresh = nullptr;
    ASSERT_EQ(Kit_Create(&fresh, club, 0, kit->strip, KIT_STYLE_SHORT, "HM"), 0);
    ASSERT_NE(fresh, nullptr);
    for (int p : {1, 5, 6, 7}) {
        if (!kit->parts[p] || !fresh->parts[p]) continue;
        for (int c = 0; c < 3; c++) EXPECT_EQ(kit->colourCache[c][p], fresh->colourCache[c][p]) << "part " << p;
    }
    EXPECT_TRUE(kit->parts[1] && (kit->parts[5] || kit->parts[6] || kit->parts[7]));
    Kit_Destroy(&fresh);
}

// The preview footballer stands clear of the list: his chest and either
// side of it (seen by the row's camera, in the 640 x 480 projection) lie
// outside the list panel's content, brought into the 640 x 512 layout.
void ExpectPreviewClearOf(Screen *s, const char *list)
{
    CameraRecord *camera = FePreview_GetCameraRecord(0);
    Panel *panel = s->FindPanel(list);
    ASSERT_TRUE(camera && panel) << list;
    const Vector4 chest{0.0f, 1.3f, 0.0f, 1.0f};
    Vector4 at;
    Camera_ProjectToScreen(camera, &at, &chest);
    const float y = at.y * 512.0f / 480.0f;
    for (float dx : {-12.0f, 0.0f, 12.0f})
        EXPECT_FALSE(panel->ContentContains(at.x + dx, y)) << list << " at " << at.x + dx << ", " << y;
}

int AnswerYes(int, const char *const[3], int) { return SAVEFLOW_ANSWER_YES; }
const SaveGameHooks kAnswerYes = {nullptr, AnswerYes, nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

// Copies the documents folder's saves from one folder to another.
void CopySaves(const std::string &from, const std::string &to)
{
    std::error_code ec;
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
}

TEST(DataEditorWalkGl, PlayerTeamAndCompetitionNamesByKeyboard)
{
    TestTempDir kept;
    int32_t club = -1, player = -1, renamed = -1;
    std::string surname;
    std::vector<uint32_t> frame;
    const std::vector<KeyWalkStep> steps = {
        {"menu", [](Screen *) { return !std::strcmp(Current(), "TestScreen"); }, 0, 0,
         [&](Screen *) { frame = GlFixture_ReadBackBuffer(); }, 0},
        {"name editor button", [](Screen *s) { return FocusIs(s, "Name_Editor"); }, KEY_DOWN, 12, nullptr, KEY_RETURN},
        {"name menu", [](Screen *) { return !std::strcmp(Current(), "NameEdMenu"); }, 0, 0,
         [&](Screen *s) {
             KeyWalk_LookAtFrame(s, "NameEdMenu", nullptr, &frame, "walk-nameedmenu.bmp");
             for (const char *b : {"CompNames", "TeamNames", "PlayerNames"})
                 EXPECT_FALSE(!s->FindPanelGadget("NameEd", b) || s->FindPanelGadget("NameEd", b)->IsHidden()) << b;
         },
         0},
        {"player names button", [](Screen *s) { return FocusIs(s, "PlayerNames"); }, KEY_DOWN, 4, nullptr, KEY_RETURN},
        {"player names", [](Screen *s) { return !std::strcmp(Current(), "DataEditor") && FocusIs(s, "NamesBox"); }, 0, 0,
         [&](Screen *s) {
             EXPECT_EQ(DataEditor_GetMode(), DATAEDITOR_MODE_PLAYERS);
             EXPECT_STREQ(PortPanel(s), "DataEdit");
             club = DataEditor_GetSelectedClub();
             // The first club of the first league.
             EXPECT_EQ(club, PreMatchV_GetListClub(0, 0, 0, 0));
             EXPECT_EQ(NameEdit_GetClub(), club);
             int32_t squad[WORLDDB_SQUAD_SIZE];
             ASSERT_TRUE(WorldDb_GetClubPlayerIds(club, squad));
             player = squad[0];
             surname = WorldDb_GetPlayerSurname(player);
             // Sixteen rows of "I.Surname" with categories and stars.
             ExpectPlayerRows(s, club);
             EXPECT_GT(FePreview_GetKitBuilds(), 0);
             ExpectClubKit(club);
             ExpectPreviewClearOf(s, "DataEdit");
             KeyWalk_LookAtFrame(s, "DataEditor", Subtitle(DATAEDITOR_MODE_PLAYERS), &frame, "walk-dataeditor-players.bmp");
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
         [](Screen *s) {
             EXPECT_STREQ(Current(), "DataEditor");
             // The question is the one about leaving the new names unused,
             // "No" first.
             Panel *popup = Popup_FindInstance("Popup_YN", s);
             ASSERT_NE(popup, nullptr);
             const TextBox *text = dynamic_cast<const TextBox *>(popup->FindGadget("Text"));
             ASSERT_TRUE(text && text->GetText());
             EXPECT_STREQ(text->GetText(), Language_GetString("DATABACKASK_UN", LANGUAGE_FRONTEND));
             EXPECT_TRUE(FocusIs(s, "No"));
         },
         0},
        {"yes", [](Screen *s) { return FocusIs(s, "Yes"); }, KEY_LEFT, 4, nullptr, KEY_RETURN},
        {"left without writing", [](Screen *) { return !std::strcmp(Current(), "NameEdMenu"); }, 0, 0,
         [&](Screen *) { EXPECT_EQ(std::string(WorldDb_GetPlayerSurname(player)), surname); }, 0},
        {"team names button", [](Screen *s) { return FocusIs(s, "TeamNames"); }, KEY_UP, 4, nullptr, KEY_RETURN},
        {"team names", [](Screen *s) { return !std::strcmp(Current(), "DataEditor") && FocusIs(s, "TeamBox"); }, 0, 0,
         [&](Screen *s) {
             EXPECT_EQ(DataEditor_GetMode(), DATAEDITOR_MODE_TEAMS);
             EXPECT_STREQ(PortPanel(s), "TeamEdit");
             int count = 0;
             const int32_t *ids = TeamName_GetClubs(&count);
             ASSERT_GT(count, 0);
             renamed = ids[0];
             EXPECT_EQ(BoxText(s, "TeamEdit", "TeamBox"), std::string(WorldDb_GetClubName(renamed)).substr(0, 14));
             // The preview wears the focused club's home strip.
             EXPECT_EQ(DataEditor_GetSelectedClub(), renamed);
             ExpectClubKit(renamed);
             ExpectPreviewClearOf(s, "TeamEdit");
             KeyWalk_LookAtFrame(s, "DataEditor", Subtitle(DATAEDITOR_MODE_TEAMS), &frame, "walk-dataeditor-teams.bmp");
         },
         KEY_RETURN},
        {"typing a club", [](Screen *s) { return Editing(s, "TeamEdit", "TeamBox"); }, 0, 0,
         [](Screen *) {
             TypeChars("Aaronvale");
             TypeChars(std::string(TEAMNAME_NAME_CHARS, '\b').c_str());
         },
         0},
        {"typed a club", [](Screen *s) { return BoxText(s, "TeamEdit", "TeamBox") == "Aaronvale "; }, 0, 0, nullptr, KEY_RETURN},
        {"club stored", [](Screen *s) { return !Editing(s, "TeamEdit", "TeamBox") && DataEditor_IsChanged(); }, 0, 0, nullptr,
         0},
        {"continue with the club", [](Screen *s) { return !std::strcmp(PortPanel(s), "Tooltip") && FocusIs(s, "T1"); },
         KEY_DOWN, 12, nullptr, KEY_RETURN},
        {"menu again", [](Screen *) { return !std::strcmp(Current(), "NameEdMenu"); }, 0, 0,
         [&](Screen *) { EXPECT_STREQ(WorldDb_GetClubName(renamed), "Aaronvale"); }, 0},
        {"competition names button", [](Screen *s) { return FocusIs(s, "CompNames"); }, KEY_UP, 4, nullptr, KEY_RETURN},
        {"competition names", [](Screen *s) { return !std::strcmp(Current(), "DataEditor") && FocusIs(s, "TeamBox"); }, 0, 0,
         [&](Screen *s) {
             EXPECT_EQ(DataEditor_GetMode(), DATAEDITOR_MODE_COMPETITIONS);
             EXPECT_GT(CompName_GetListedCount(), 0);
             EXPECT_STREQ(PortPanel(s), "CompEdit");
             EXPECT_EQ(ScoreEntrySwitch, 0);
             KeyWalk_LookAtFrame(s, "DataEditor", Subtitle(DATAEDITOR_MODE_COMPETITIONS), &frame,
                                 "walk-dataeditor-competitions.bmp");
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
             EXPECT_EQ(SavedFiles("DataEdit"), 0);
             // Armed once: the name seen again does not set it anew.
             ScoreEntrySwitch = 0;
         },
         KEY_ESCAPE},
        {"left unasked", [](Screen *) { return !std::strcmp(Current(), "NameEdMenu"); }, 0, 0,
         [](Screen *) {
             EXPECT_FALSE(Popup_IsAnyPortOnPopup());
             EXPECT_EQ(ScoreEntrySwitch, 0);
             ScoreEntrySwitch = 1;
         },
         0},
        {"player names button again", [](Screen *s) { return FocusIs(s, "PlayerNames"); }, KEY_DOWN, 4, nullptr, KEY_RETURN},
        {"player names again", [](Screen *s) { return !std::strcmp(Current(), "DataEditor") && FocusIs(s, "NamesBox"); }, 0,
         0,
         [&](Screen *s) {
             EXPECT_EQ(DataEditor_GetSelectedClub(), club);
             // The name left with "Yes" was never written: the database's.
             ExpectPlayerRows(s, club);
             EXPECT_NE(std::string(NameEdit_GetRowText(0)).rfind("Q.Zed", 0), 0u);
         },
         KEY_RETURN},
        {"typing again", [](Screen *s) { return Editing(s, "DataEdit", "NamesBox"); }, 0, 0, [](Screen *) { TypeChars("QZed"); },
         0},
        {"typed again", [](Screen *s) { return BoxText(s, "DataEdit", "NamesBox").rfind("Q.Zed", 0) == 0; }, 0, 0, nullptr,
         KEY_RETURN},
        {"stored again", [](Screen *s) { return !Editing(s, "DataEdit", "NamesBox") && DataEditor_IsChanged(); }, 0, 0,
         nullptr, 0},
        {"save and exit", [](Screen *s) { return !std::strcmp(PortPanel(s), "Tooltip") && FocusIs(s, "T2"); }, KEY_DOWN, 16,
         [](Screen *) {
             // The save layer asks its own questions (a new game folder) in a
             // loop of its own, out of the walk's reach: answered yes.
             SaveGame_SetHooks(&kAnswerYes);
         },
         KEY_RETURN, [](Screen *s) { return std::strcmp(PortPanel(s), "Tooltip") ? KEY_DOWN : KEY_RIGHT; }},
        {"saved", [](Screen *) { return SavedFiles("DataEdit0") == 1 && !std::strcmp(Current(), "NameEdMenu"); }, KEY_RETURN,
         20,
         [&](Screen *) {
             SaveFlow_Install();
             CopySaves(getenv("TW_DOCUMENTS_DIR"), kept.path);
             // The save also wrote the names into the database.
             EXPECT_EQ(std::string(WorldDb_GetPlayerSurname(player)).rfind("Zed", 0), 0u);
             EXPECT_STREQ(WorldDb_GetPlayerFirstName(player), "Q");
         },
         KEY_ESCAPE},
        {"main menu", [](Screen *) { return !std::strcmp(Current(), "TestScreen"); }, 0, 0, nullptr, 0},
        {"friendly button", [](Screen *s) { return FocusIs(s, "Friendly"); }, KEY_UP, 12, nullptr, KEY_RETURN},
        {"friendly", [](Screen *) { return !std::strcmp(Current(), "Friendly"); }, 0, 0,
         [&](Screen *s) {
             // Team 1's clubs of the renamed club's league show its new name.
             SettingButton *type = dynamic_cast<SettingButton *>(s->FindPanelGadget("FrieSelType1", "TeamType"));
             SettingButton *team = dynamic_cast<SettingButton *>(s->FindPanelGadget("FrieSelType1", "Team"));
             ASSERT_TRUE(type && team);
             type->SetSelectedItem(FRIENDLY_CLUB);
             Friendly_OnSettingChanged();
             bool shown = false;
             for (int i = 0; i < team->GetItemCount(); i++) shown = shown || !std::strcmp(team->items[i], "Aaronvale");
             EXPECT_TRUE(shown);
             KeyWalk_LookAtFrame(s, "Friendly", nullptr, &frame, "walk-dataeditor-friendly.bmp");
         },
         0},
    };
    const KeyWalkResult r = KeyWalk_Run(steps, 3000);
    SaveFlow_Install();
    ASSERT_EQ(r.run.engineStarted, 1) << r.error;
    ASSERT_EQ(r.reached, steps.size()) << "the walk ended early: " << r.error;

    // A new start on the same documents folder: the start-up load puts the
    // saved names back into the database.
    const std::vector<KeyWalkStep> again = {
        {"menu", [](Screen *) { return !std::strcmp(Current(), "TestScreen"); }, 0, 0,
         [&](Screen *) {
             SaveFlow_Install();
             EXPECT_STREQ(WorldDb_GetClubName(renamed), "Aaronvale");
             EXPECT_EQ(std::string(WorldDb_GetPlayerSurname(player)).rfind("Zed", 0), 0u);
         },
         0},
        {"name editor button", [](Screen *s) { return FocusIs(s, "Name_Editor"); }, KEY_DOWN, 12, nullptr, KEY_RETURN},
        {"name menu", [](Screen *) { return !std::strcmp(Current(), "NameEdMenu"); }, 0, 0, nullptr, 0},
        {"competition names button", [](Screen *s) { return FocusIs(s, "CompNames"); }, KEY_UP, 4, nullptr, KEY_RETURN},
        {"competition names", [](Screen *s) { return !std::strcmp(Current(), "DataEditor") && FocusIs(s, "TeamBox"); }, 0, 0,
         [](Screen *s) { EXPECT_EQ(BoxText(s, "CompEdit", "TeamBox"), "Pindlecorvat"); }, KEY_ESCAPE},
        {"team names button", [](Screen *s) { return !std::strcmp(Current(), "NameEdMenu") && FocusIs(s, "TeamNames"); },
         KEY_DOWN, 4, nullptr, KEY_RETURN},
        {"team names", [](Screen *s) { return !std::strcmp(Current(), "DataEditor") && FocusIs(s, "TeamBox"); }, 0, 0,
         [&](Screen *) {
             int count = 0;
             const int32_t *ids = TeamName_GetClubs(&count);
             bool shown = false;
             for (int i = 0; i < count; i++) shown = shown || ids[i] == renamed;
             EXPECT_TRUE(shown);
             EXPECT_STREQ(PreMatchV_GetTeamName(renamed), "Aaronvale");
         },
         KEY_ESCAPE},
        {"player names button", [](Screen *s) { return !std::strcmp(Current(), "NameEdMenu") && FocusIs(s, "PlayerNames"); },
         KEY_DOWN, 4, nullptr, KEY_RETURN},
        {"player names", [](Screen *s) { return !std::strcmp(Current(), "DataEditor") && FocusIs(s, "NamesBox"); }, 0, 0,
         [&](Screen *) {
             EXPECT_EQ(NameEdit_GetClub(), club);
             EXPECT_EQ(std::string(NameEdit_GetRowText(0)).rfind("Q.Zed", 0), 0u);
         },
         0},
    };
    const KeyWalkResult r2 = KeyWalk_Run(again, 2000, [&] {
        CopySaves(kept.path, getenv("TW_DOCUMENTS_DIR"));
        // The start-up load asks in a loop of its own: answered yes.
        SaveGame_SetHooks(&kAnswerYes);
    });
    SaveFlow_Install();
    ASSERT_EQ(r2.run.engineStarted, 1) << r2.error;
    EXPECT_EQ(r2.reached, again.size()) << "the second start ended early: " << r2.error;
}
