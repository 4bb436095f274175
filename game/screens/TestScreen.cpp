#include "game/screens/TestScreen.h"

#include "game/data/Competition.h"
#include "game/data/DataEdit.h"
#include "game/data/EditTables.h"
#include "game/data/EventQueue.h"
#include "game/data/SaveGame.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/DIYSel.h"
#include "game/screens/Friendly.h"
#include "game/screens/Load.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/TeamSelect.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/SelectableButton.h"

#include <algorithm>
#include <cstring>

int32_t ScoreEntrySwitch = 0;

namespace {
constexpr int kQuitQueue = 2;
constexpr int kFriendlyMode = 2;
constexpr int kPresetMode = 1;
constexpr int kSaveFlowLoad = 1;
constexpr int kReturnToMenu = 2;
// The comps table's club competition names: country records of 1844 bytes
// after the head competitions, entries of 180 bytes at 944, the name after
// the competition's id.
constexpr int kClubCompEntries = 944;
constexpr int kCompName = 4;
constexpr char kScoreEntryCheat[] = "Pindlecorvat";
constexpr char kUnlockCheat[] = "Kelp By A Drum";
constexpr int kUnlockEntry = 4;
constexpr float kCursorLeftGap = 12.0f;
constexpr float kCursorRightGap = 12.5f;
constexpr float kCursorMirrorWidth = 25.0f;
constexpr float kCursorRaise = 7.0f;

const char *const kButtonNames[MAINMENU_BUTTONS] = {"Friendly",        "Retro_Turfo", "Preset_Competition",
                                                     "DIY_Competition", "Custom_Career", "Name_Editor",
                                                     "Options",         "Extras",      "Load"};
const char *const kStatusNames[MAINMENU_BUTTONS] = {"SB_Friendly",        "SB_Retro_Turfo",   "SB_Preset_Competition",
                                                     "SB_DIY_Competition", "SB_Custom_Career", "SB_Name_Editor",
                                                     "SB_Options",         "SB_Extras",        "SB_Load"};
const SelectableHandler kHandlers[MAINMENU_BUTTONS] = {
    TestScreen_OnFriendly, TestScreen_OnRetro,   TestScreen_OnPresetCompetition,
    TestScreen_OnDiyCompetition, TestScreen_OnCustomCareer, TestScreen_OnNameEditor,
    TestScreen_OnOptions,  TestScreen_OnExtras,  TestScreen_OnLoad};

struct State {
    SelectableButton *buttons[MAINMENU_BUTTONS];
    Gadget *status[MAINMENU_BUTTONS];
    int menuMode;
    int cursorVisible;
    int returnToCareer;
};
State s;

void SectionArchive() { Background_SetArchive(FrontEnd_GetSectionArchive()); }

void OnEnterItem(PanelItem *item) { TestScreen_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { TestScreen_OnResume(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { TestScreen_OnUpdate(static_cast<Screen *>(item)); }
void OnPopupResult(Screen *, int, int) {}

// Compares a name stored in the table with the cheat, `bytes` bytes with the
// terminating zero.
bool NameIs(const uint8_t *name, const char *cheat, size_t bytes) { return std::memcmp(name, cheat, bytes) == 0; }
} // namespace

int TestScreen_GetMenuMode() { return s.menuMode; }
void TestScreen_SetMenuMode(int mode) { s.menuMode = mode; }
void TestScreen_SetReturnToCareer(int flag) { s.returnToCareer = flag; }
int TestScreen_GetReturnToCareer() { return s.returnToCareer; }
int TestScreen_GetCursorVisible() { return s.cursorVisible; }

void TestScreen_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->inputFilter = TestScreen_FilterInput;
    screen->popupClosedHandler = OnPopupResult;
    screen->tickHandler = OnTick;
    screen->midDraw = TestScreen_DrawCursorSprite;
    for (int i = 0; i < MAINMENU_BUTTONS; i++) {
        s.buttons[i] = Gadget_AsSelectable(screen->FindGadget(kButtonNames[i]));
        s.status[i] = screen->FindGadget(kStatusNames[i]);
        if (s.buttons[i]) s.buttons[i]->selectHandler = kHandlers[i];
    }
}

int TestScreen_OnEnter(Screen *screen)
{
    if (screen) screen->SetBackgroundName("m_men_bg");
    if (Competition_GetKind() != TESTSCREEN_NO_COMPETITION) ScreenStack_Push("MatchScore");
    TestScreen_CheckCheatNames();
    s.cursorVisible = 1;
    return 0;
}

void TestScreen_OnResume(Screen *screen)
{
    if (screen) screen->SetBackgroundName("m_men_bg");
    s.cursorVisible = 1;
}

int TestScreen_FilterInput(Screen *, int, int code)
{
    if (s.menuMode != MENUMODE_SHOWN) return 0;
    return code == SCREENINPUT_BACK ? 0 : 1;
}

void TestScreen_OnUpdate(Screen *)
{
    if (s.menuMode == MENUMODE_HIDDEN) {
        SelectableButton *friendly = s.buttons[MAINMENU_FRIENDLY];
        if (friendly && friendly->IsHidden()) return;
        for (int i = 0; i < MAINMENU_BUTTONS; i++) {
            if (s.buttons[i]) s.buttons[i]->SetHidden(true);
            if (s.status[i]) s.status[i]->SetHidden(true);
        }
        return;
    }
    if (s.menuMode != MENUMODE_SHOWN) return;
    if (s.returnToCareer) {
        s.returnToCareer = 0;
        ScreenStack_Push("ManageCust");
        return;
    }
    for (int i = 0; i < MAINMENU_BUTTONS; i++) {
        if (s.buttons[i]) s.buttons[i]->SetHidden(false);
        if (s.status[i]) s.status[i]->SetHidden(false);
    }
}

void TestScreen_CursorRect(float x, float y, float w, float spriteWidth, float *left, float *right, float *top)
{
    *top = y - kCursorRaise;
    if (x > TESTSCREEN_CURSOR_MIRROR_X) {
        *left = x + w + kCursorRightGap;
        *right = *left - kCursorMirrorWidth;
    } else {
        *left = x - kCursorLeftGap;
        *right = *left + spriteWidth;
    }
}

void TestScreen_DrawCursorSprite(Screen *)
{
    Screen *screen = ScreenStack_GetCurrentScreen();
    Gadget *gadget = screen ? screen->GetFocusedGadget() : nullptr;
    if (!gadget || s.menuMode != MENUMODE_SHOWN || !s.cursorVisible) return;
    FeSpriteRecord *sprite = FeSprite_Find("LittleMan");
    Panel *panel = screen->GetPortPanelRecord(0);
    if (!sprite || !panel) return;
    float ox = 0.0f, oy = 0.0f, x = 0.0f, y = 0.0f;
    panel->GetOrigin(&ox, &oy);
    gadget->GetAnchoredPosition(ox, oy, &x, &y);
    const int64_t layer = std::min<int64_t>(panel->layer, (int64_t)GADGET_PANEL_LAYER_LIMIT);
    sprite->draw.z = (float)(GADGET_DEPTH_STEPS - 7 * layer - gadget->layer - 1) / (float)GADGET_DEPTH_STEPS;
    const float spriteWidth = sprite->draw.xRight - sprite->draw.xLeft;
    const float spriteHeight = sprite->draw.yBottom - sprite->draw.yTop;
    float left = 0.0f, right = 0.0f, top = 0.0f;
    TestScreen_CursorRect(x, y, gadget->width, spriteWidth < 0 ? -spriteWidth : spriteWidth, &left, &right, &top);
    sprite->draw.xLeft = left;
    sprite->draw.xRight = right;
    sprite->draw.yTop = top;
    sprite->draw.yBottom = top + (spriteHeight < 0 ? -spriteHeight : spriteHeight);
    const float fade = std::clamp(panel->progress, 0.0f, 1.0f);
    sprite->draw.colour = (uint32_t)(fade * 255.0f) << 24 | 0x00FFFFFFu;
    FeSprite_Draw(sprite);
}

void TestScreen_CheckCheatNames()
{
    const uint8_t *comps = DataEdit_GetCompsTable();
    if (!comps) return;
    for (int c = 0; c < EDITTABLES_COUNTRIES; c++) {
        const uint8_t *country = comps + EDITTABLES_COUNTRY_BASE + c * EDITTABLES_COUNTRY_BYTES + kClubCompEntries;
        if (NameIs(country + kCompName, kScoreEntryCheat, sizeof kScoreEntryCheat)) ScoreEntrySwitch = 1;
        if (NameIs(country + kUnlockEntry * EDITTABLES_CLUBCOMP_BYTES + kCompName, kUnlockCheat, sizeof kUnlockCheat))
            FrontEnd_UnlockAll();
    }
}

void TestScreen_OnFriendly(SelectableButton *)
{
    s.cursorVisible = 0;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    FriendlySetup setup{};
    setup.title = "FRIENDLY";
    setup.headerKey = "FRIENDLY_CAPS";
    setup.mode = kFriendlyMode;
    setup.custom = 0;
    Friendly_Setup(&setup);
    FrontEnd_SetMenuSection(MENUSECTION_FRIENDLY);
    ScreenStack_Push("Friendly");
}

void TestScreen_OnPresetCompetition(SelectableButton *)
{
    s.cursorVisible = 0;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    TeamSelectSetup setup{};
    setup.title = "PRESET COMPETITION";
    setup.headerKey = "PRESET_TITLE";
    setup.mode = kPresetMode;
    setup.word4 = 1;
    setup.custom = 0;
    TeamSelect_Setup(&setup);
    ScreenStack_Push("TeamSelect");
}

void TestScreen_OnDiyCompetition(SelectableButton *)
{
    s.cursorVisible = 0;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    FrontEnd_SetMenuSection(MENUSECTION_DIY);
    SectionArchive();
    DIYSel_SetCustom(0);
    ScreenStack_Push("DIYSel");
}

void TestScreen_OnOptions(SelectableButton *)
{
    s.cursorVisible = 0;
    FrontEnd_SetMenuSection(MENUSECTION_OPTIONS);
    SectionArchive();
    ScreenStack_Push("Options");
}

void TestScreen_OnNameEditor(SelectableButton *)
{
    s.cursorVisible = 0;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    FrontEnd_SetMenuSection(MENUSECTION_NAME_EDITOR);
    SectionArchive();
    ScreenStack_Push("NameEdMenu");
}

void TestScreen_OnExtras(SelectableButton *) { EventQueue_Post(kQuitQueue, PROGRAM_QUIT); }

void TestScreen_OnRetro(SelectableButton *)
{
    s.cursorVisible = 0;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    FrontEnd_SetMenuSection(MENUSECTION_SAVES);
    Load_SetMode(LOAD_MODE_LOAD);
    SaveFlow_Start(kSaveFlowLoad, 1, SAVEKIND_TOURNAMENTS, 1, kReturnToMenu, nullptr, Competition_GetKind());
    s.cursorVisible = 1;
}

void TestScreen_OnLoad(SelectableButton *)
{
    s.cursorVisible = 0;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    FrontEnd_SetMenuSection(MENUSECTION_SAVES);
    SaveFlow_Start(kSaveFlowLoad, 1, SAVEKIND_SETTINGS, 1, kReturnToMenu, nullptr, Competition_GetKind());
    s.cursorVisible = 1;
}

void TestScreen_OnCustomCareer(SelectableButton *)
{
    s.cursorVisible = 0;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    FrontEnd_SetMenuSection(MENUSECTION_SAVES);
    ScreenStack_Push("LoadCust");
}
