/*
 * Offers three kinds of competition and hands the custom flag to the rules screen of the one
 * pressed. The flag is read at two moments: on entry for the title colour, and on a button press
 * to pass it on. A change made in between therefore reaches the rules screen but not the title
 * until the next entry.
 */
#include "game/screens/DIYSel.h"

#include "game/presentation/audio/Audio.h"
#include "game/screens/DIY.h"
#include "game/screens/DIYCup.h"
#include "game/screens/DIYLeague.h"
#include "game/screens/DIYTour.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/SelectableButton.h"

namespace {
int s_custom;

void OnEnterItem(PanelItem *item) { DIYSel_OnEnter(static_cast<Screen *>(item)); }

// These handlers only copy the flag; they do not open a screen themselves.
void OnLeague(SelectableButton *) { DIYLeague_SetCustom(s_custom); }
void OnCup(SelectableButton *) { DIYCup_SetCustom(s_custom); }
void OnTour(SelectableButton *) { DIYTour_SetCustom(s_custom); }
} // namespace

void DIYSel_SetCustom(int custom) { s_custom = custom; }
int DIYSel_GetCustom() { return s_custom; }

void DIYSel_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = DIYSel_FilterInput;
    screen->popupClosedHandler = DIYSel_OnPopupResult;
    screen->SetBackgroundName("Generic");
}

void DIYSel_OnEnter(Screen *screen)
{
    if (!screen) return;
    Panel *panel = screen->FindPanel("DIY");
    if (Gadget *first = panel ? panel->FindGadget("Friendly") : nullptr) panel->SetFocus(first);
    FrontEnd_SetMenuSection(DIY_SECTION);
    // The archive is asked for after the section is set, because it is looked up for the current
    // section.
    Background_SetArchive(FrontEnd_GetSectionArchive());
    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
        box->SetColourRaw(s_custom == 1 ? FrontEnd_GetSectionColour(DIY_CAREER_SECTION, 0) : FrontEnd_GetMenuColour());
        box->SetColourSet(true);
    }
    // The gadget names do not match the kinds they lead to: "Friendly" is the league,
    // "Preset_Competition" the cup and "DIY_Competition" the tournament. Renaming one here would
    // break the lookup by name below.
    const struct {
        const char *button;
        SelectableHandler handler;
    } kButtons[] = {{"Friendly", OnLeague}, {"Preset_Competition", OnCup}, {"DIY_Competition", OnTour}};
    // A gadget that is missing or not selectable is skipped and keeps its handler unset by this
    // loop.
    for (const auto &b : kButtons)
        if (SelectableButton *g = Gadget_AsSelectable(screen->FindGadget(b.button))) g->selectHandler = b.handler;
    screen->SetBackgroundName("Generic");
}

int DIYSel_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
    return 0;
}

void DIYSel_OnPopupResult(Screen *, int id, int answer)
{
    if (id == DIYSEL_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}
