/*
 * Shows the player what a prize unlocks, grants it and asks whether to save. On entry the prize id
 * from the competition becomes the key for both picture and text, and "CONTINUE" is set up as the
 * one visible button. Pressing it grants the prize and opens the first popup; the popup handler
 * then starts the save, opens the warning or leaves. The handlers share one static state, filled
 * on entry.
 */
#include "game/screens/Unlock.h"

#include "game/data/Competition.h"
#include "game/data/SaveGame.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <initializer_list>

namespace {
struct State {
    int32_t prize;
    Screen *screen;
    char textKey[48];
    TooltipBar bar;
};
State s;

// By unlock kind: the shirt's picture for the shirt, the shorts' for the
// shorts.
const char *const kBackgrounds[REWARD_PLAYER] = {"ul_shirt", "ul_shorts", "ul_boots",
                                                 "ul_pitch", "ul_ball",   "ul_hair"};

// The handler is installed on a Screen by Unlock_Bind, which is what makes this downcast valid.
void OnEnterItem(PanelItem *item) { Unlock_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *, int, float) { s.bar.UpdateHighlight(); }

void LeaveToMenu()
{
    TestScreen_SetReturnToCareer(0);
    ScreenStack_Push("TestScreen");
}
} // namespace

const char *Unlock_GetBackground(int32_t kind)
{
    // REWARD_PLAYER is also the length of the table, so this test keeps the index inside it.
    return kind >= REWARD_SHIRT && kind < REWARD_PLAYER ? kBackgrounds[kind] : nullptr;
}

void Unlock_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = Unlock_FilterInput;
    screen->popupClosedHandler = Unlock_OnPopupResult;
    screen->tickHandler = OnTick;
}

void Unlock_OnEnter(Screen *screen)
{
    s.screen = screen;
    FrontEnd_SetMenuSection(UNLOCK_SECTION);
    s.prize = Competition_GetPrizeId();
    Background_SetArchive(FrontEnd_GetSectionArchive());
    if (screen) screen->SetBackgroundName(Unlock_GetBackground(FrontEnd_GetRewardKindByKey(s.prize)));
    const char *key = FrontEnd_GetRewardNameByKey(s.prize);
    // Copied into the state because Unlock_GetTextKey hands out this buffer; a null key becomes
    // "", and the next entry overwrites the text.
    std::snprintf(s.textKey, sizeof s.textKey, "%s", key ? key : "");
    // The cast gives null for a missing gadget and for one that is not a text box, so both cases
    // just leave the text unset.
    if (TextBox *text = dynamic_cast<TextBox *>(screen ? screen->FindPanelGadget("UnlockPl", "Text3") : nullptr))
        text->SetTextByKey(s.textKey);
    s.bar.Attach("Tooltip");
    for (int b : {0, 2, 3}) s.bar.HideButton(b);
    s.bar.ShowButton(UNLOCK_BAR_CONTINUE);
    // Only x is moved; y is read back from the bar.
    s.bar.SetButtonPosition(UNLOCK_BAR_CONTINUE, UNLOCK_CONTINUE_X, s.bar.GetButtonY(UNLOCK_BAR_CONTINUE));
    s.bar.SetButtonText(UNLOCK_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonHandler(UNLOCK_BAR_CONTINUE, Unlock_Continue);
    s.bar.SelectButton(UNLOCK_BAR_CONTINUE, 1);
    if (Panel *bar = s.bar.GetPanel(); bar && screen) screen->SetPortPanel(bar, 0);
}

int Unlock_FilterInput(Screen *, int, int code) { return code == SCREENINPUT_BACK ? 0 : 1; }

void Unlock_Continue(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    // Granted in memory before the question, so declining the save keeps it
    // for this session.
    FrontEnd_SetRewardValue(1);
    Popup_Request(UNLOCK_POPUP_X, UNLOCK_POPUP_Y, "Popup_YN", UNLOCK_POPUP_SAVE, "SAVE_PROGRESS", nullptr, "Yes", 0, 0, 0);
}

void Unlock_OnPopupResult(Screen *, int id, int answer)
{
    // Other answers to the first popup, and anything but yes to the warning, do nothing here: the
    // screen stays and "CONTINUE" can be pressed again.
    if (id == UNLOCK_POPUP_SAVE && answer == UNLOCK_ANSWER_YES) {
        SaveFlow_Start(SAVEFLOW_SAVE, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_SETTINGS, SAVEFOLDER_MAIN,
                       SAVEFLOW_TEAM_NONE, Unlock_SaveDone, SAVEFLOW_GROUP_NONE);
    } else if (id == UNLOCK_POPUP_SAVE && answer == UNLOCK_ANSWER_NO) {
        Popup_Request(UNLOCK_POPUP_X, UNLOCK_POPUP_Y, "Popup_YN", UNLOCK_POPUP_NOSAVE, "UNLOCK_NOSAVE_WARNING", nullptr,
                      "No", 0, 0, 0);
    } else if (id == UNLOCK_POPUP_NOSAVE && answer == UNLOCK_ANSWER_YES) {
        LeaveToMenu();
    }
}

// Leaving is passed on as a callback, so the menu is not pushed until the settings save calls it.
void Unlock_SaveDone(int device, SaveFolderList *, int) { SaveFlow_SaveSettings(device, LeaveToMenu); }

const char *Unlock_GetTextKey() { return s.textKey; }
