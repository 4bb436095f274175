/*
 * Drives a screen with one setting button that mirrors the device page of the save flow. Bind
 * installs the handlers and looks up the button, entry styles it and fills in the texts, and the
 * tick polls the device and copies the texts again while the refresh flag is set. Input is not
 * acted on here but turned into layout actions for the device item, whose handlers do the work.
 * The button pointer, the text copies and the refresh flag live in one static state, so only one
 * such screen can be served at a time.
 */
#include "game/screens/SelMemCrd.h"

#include "Core/text/Language.h"
#include "game/screens/InMatch.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/LayoutDriver.h"
#include "game/ui/layout/Text.h"

#include <cstdio>

namespace {
constexpr int kDimAlpha = 110;
constexpr int kOpaque = 255;

// The texts are kept in static storage so that they outlive the call that hands them to the
// button.
struct State {
    SettingButton *button;
    char title[SAVEFLOW_TEXT_LINE];
    char device[SAVEFLOW_TEXT_LINE];
    int refresh;
};
State s;

// Copies title and device text out of the layout, cutting them at the buffer size. The item count
// is reset before AddItem; without that the per-frame refresh would add another item on each call.
void CopyTexts()
{
    std::snprintf(s.title, sizeof s.title, "%s", Text_GetItemString(SAVEFLOW_TEXT_DEVICE_TITLE, 0));
    std::snprintf(s.device, sizeof s.device, "%s", Text_GetItemString(SAVEFLOW_TEXT_DEVICE, 0));
    if (!s.button) return;
    s.button->itemCount = 0;
    s.button->SetText(s.title);
    s.button->AddItem(s.device);
}

void SetTitle(Screen *screen)
{
    if (screen) screen->title = Language_GetString("STR_TITLE_SELECTSTORAGELOCATION", LANGUAGE_FRONTEND);
}

// The cast from PanelItem is unchecked. It holds because Bind installs these handlers on a Screen.
void OnEnterItem(PanelItem *item) { SelMemCrd_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { SelMemCrd_OnResume(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { SelMemCrd_OnUpdate(static_cast<Screen *>(item)); }

bool PopupOpen(Screen *screen) { return screen && screen->popupCount > 0; }
} // namespace

void SelMemCrd_SetRefresh(int flag) { s.refresh = flag; }

void SettingButton_SetCycleFlag(SettingButton *button, int value)
{
    if (button) button->arrowsShown = (uint8_t)(value ? 1 : 0);
}

// Reads the flag back from the button itself, with 0 when no button was found.
int SelMemCrd_GetCycleFlag() { return s.button ? s.button->arrowsShown : 0; }

void SelMemCrd_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->inputFilter = SelMemCrd_FilterInput;
    screen->popupClosedHandler = SelMemCrd_OnPopupResult;
    screen->tickHandler = OnTick;
    // dynamic_cast gives null for a missing gadget as well as for one of another type, and the
    // other functions here check for that null.
    s.button = dynamic_cast<SettingButton *>(screen->FindGadget("MemCardButton"));
    s.refresh = 1;
}

void SelMemCrd_OnEnter(Screen *screen)
{
    Layout_SetMenuContext(SAVEFLOW_CONTEXT, 0, 0, 0);
    // Looks the button up again, so the state follows the screen that is being entered. A null
    // screen keeps the earlier pointer.
    if (screen) s.button = dynamic_cast<SettingButton *>(screen->FindGadget("MemCardButton"));
    SetTitle(screen);
    CopyTexts();
    if (SettingButton *b = s.button) {
        const uint32_t c = FrontEnd_GetMenuColour2();
        b->SetColourRaw(c);
        b->SetColourSet(true);
        b->SetAlpha(kDimAlpha);
        b->SetSprite(0, "Square_Box");
        b->itemBox.SetSprite(0, "Square_Box");
        b->itemBoxColour = c;
        b->itemAlpha = kDimAlpha;
        b->itemBox.SetColour(255, 255, 255, kOpaque);
    }
    s.refresh = 1;
}

void SelMemCrd_OnResume(Screen *screen)
{
    // The device page must be current before OnEnter, which copies its texts.
    SaveFlow_ShowDevicePage();
    SelMemCrd_OnEnter(screen);
}

void SelMemCrd_OnUpdate(Screen *screen)
{
    // Polling comes before the early return, so the device is still watched when the button is
    // missing or the refresh is switched off.
    SaveFlow_PollDevice();
    if (!s.button || !s.refresh) return;
    SetTitle(screen);
    CopyTexts();
    if (screen) InMatch_SetHeaderTitles(screen);
    // While a popup is open the arrows keep their last state.
    if (!PopupOpen(screen)) SettingButton_SetCycleFlag(s.button, SaveFlow_HasOtherDevice());
}

int SelMemCrd_FilterInput(Screen *, int, int code)
{
    int action = -1;
    switch (code) {
    case SCREENINPUT_LEFT: action = LAYOUT_ACTION_LEFT; break;
    case SCREENINPUT_RIGHT: action = LAYOUT_ACTION_RIGHT; break;
    case SCREENINPUT_SELECT: action = LAYOUT_ACTION_SELECT; break;
    case SCREENINPUT_BACK: action = LAYOUT_ACTION_BACK; break;
    // Other codes return 1 and are left alone. The four handled codes return 0 even when the
    // device item has no handler for the action.
    default: return 1;
    }
    if (LayoutHandler h = Layout_GetActionHandler(SAVEFLOW_ITEM_DEVICE, action)) h();
    return 0;
}

void SelMemCrd_OnPopupResult(Screen *, int id, int result)
{
    if (id != SAVEFLOW_POPUPID_AUTOSAVE) return;
    // Answer 1 loads before leaving the screen, answer 2 only leaves, and any other result stays
    // here.
    if (result == 1) {
        SaveFlow_LoadGameHere();
        ScreenStack_GoBack("TestScreen");
    } else if (result == 2) {
        ScreenStack_GoBack("TestScreen");
    }
}
