/*
 * Wires a menu screen's callbacks and answers them. DIYComp_Bind stores the handlers in the
 * screen; entry then sets the background and focuses the "Friendly" gadget when it exists. The
 * input filter returns 1 to let a code carry on and 0 once back has popped the screen. A leave
 * popup answered with 1 pops it too.
 */
#include "game/screens/DIYComp.h"

#include "game/presentation/audio/Audio.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"

namespace {
void OnEnterItem(PanelItem *item) { DIYComp_OnEnter(static_cast<Screen *>(item)); }
} // namespace

void DIYComp_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = DIYComp_FilterInput;
    screen->popupClosedHandler = DIYComp_OnPopupResult;
}

void DIYComp_OnEnter(Screen *screen)
{
    if (!screen) return;
    screen->SetBackgroundName("Generic");
    Panel *panel = screen->FindPanel("DIYCompPnl");
    if (Gadget *first = panel ? panel->FindGadget("Friendly") : nullptr) panel->SetFocus(first);
}

int DIYComp_FilterInput(Screen *, int, int code)
{
    if (code == SCREENINPUT_SELECT) {
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        return 1;
    }
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
    return 0;
}

void DIYComp_OnPopupResult(Screen *, int id, int answer)
{
    if (id == DIYCOMP_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}
