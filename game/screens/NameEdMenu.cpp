/*
 * Connects the name menu's buttons with the data editor. One table pairs button names with modes
 * and serves twice, for installing the press handler and for recognising the pressed button.
 * Button lookups go through the kept screen, so binding and entry store it before they search.
 */
#include "game/screens/NameEdMenu.h"

#include "game/common/FeString.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/CompName.h"
#include "game/screens/DataEditor.h"
#include "game/screens/NameEdit.h"
#include "game/screens/TeamName.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SelectableButton.h"

#include <cstring>

namespace {
struct Button {
    const char *name;
    int mode;
};
const Button kButtons[] = {
    {"TeamNames", DATAEDITOR_MODE_TEAMS},
    {"PlayerNames", DATAEDITOR_MODE_PLAYERS},
    {"CompNames", DATAEDITOR_MODE_COMPETITIONS},
};

Screen *s_screen;

Gadget *MenuButton(const char *name) { return s_screen ? s_screen->FindPanelGadget("NameEd", name) : nullptr; }

void OnEnterItem(PanelItem *item) { NameEdMenu_OnEnter(static_cast<Screen *>(item)); }
// The menu has nothing to do each frame.
void OnTick(PanelItem *, int, float) {}
} // namespace

void NameEdMenu_Bind(Screen *screen)
{
    if (!screen) return;
    s_screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = NameEdMenu_FilterInput;
    screen->popupClosedHandler = NameEdMenu_OnPopupResult;
    screen->tickHandler = OnTick;
    for (const Button &b : kButtons)
        if (SelectableButton *g = Gadget_AsSelectable(MenuButton(b.name))) g->selectHandler = NameEdMenu_OnButton;
}

void NameEdMenu_OnEnter(Screen *screen)
{
    s_screen = screen;
    if (!screen) return;
    const uint32_t colour = FrontEnd_GetMenuColour();
    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) box->SetColourRaw(colour);
    // A missing button is skipped and the others are still set up; the handler is installed again
    // along with the colour.
    for (const Button &b : kButtons) {
        Gadget *g = MenuButton(b.name);
        if (!g) continue;
        g->SetColourRaw(colour);
        if (SelectableButton *button = Gadget_AsSelectable(g)) button->selectHandler = NameEdMenu_OnButton;
    }
}

int NameEdMenu_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
    return 0;
}

void NameEdMenu_OnPopupResult(Screen *, int id, int answer)
{
    // Any other popup or answer leaves the menu open.
    if (id == NAMEEDMENU_POPUP_LEAVE && answer == NAMEEDMENU_ANSWER_YES) ScreenStack_Pop(1);
}

void NameEdMenu_OnButton(SelectableButton *button)
{
    if (!button) return;
    for (const Button &b : kButtons) {
        // Buttons are recognised by id, compared with the hash of the table name, so a renamed
        // gadget needs its table row changed too.
        if (button->id != (uint32_t)FeString_Hash(b.name)) continue;
        DataEditor_SetMode(b.mode);
        // The modes are set before the push because NameEdit_OnEnter already reads its own to
        // decide which panels to open.
        const int list = DataEditor_GetListMode(b.mode);
        CompName_SetMode(list);
        TeamName_SetMode(list);
        NameEdit_SetMode(list);
        ScreenStack_Push("DataEditor");
        return;
    }
}
