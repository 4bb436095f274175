/*
 * Shows the competition's name with a single CONTINUE button and passes the user on to the next
 * screen. The setters fill the shared state that CupIntro_OnEnter and CupIntro_OnContinue read, so
 * the section and the custom flag must be set before the screen is entered, and the league flag
 * before CONTINUE is pressed. CupIntro_Bind installs the handlers; after entry the tick only keeps
 * the button bar's highlight up to date.
 */
#include "game/screens/CupIntro.h"

#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/Fixtures.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <initializer_list>

namespace {
struct CupIntroState {
    Screen *screen;
    int32_t goToLeague;
    int32_t custom;
    int32_t section;
    char name[CUPINTRO_NAME_CHARS];
    TooltipBar bar;
};
CupIntroState s;

void OnEnterItem(PanelItem *item) { CupIntro_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { CupIntro_OnFrame(static_cast<Screen *>(item)); }
} // namespace

void CupIntro_SetGoToLeague(int32_t flag) { s.goToLeague = flag; }
void CupIntro_SetCustom(int32_t flag) { s.custom = flag; }
void CupIntro_SetSection(int32_t section) { s.section = section; }

void CupIntro_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = CupIntro_FilterInput;
    screen->popupClosedHandler = CupIntro_OnPopupResult;
    screen->tickHandler = OnTick;
}

void CupIntro_OnEnter(Screen *screen)
{
    s.screen = screen;
    if (!screen) return;
    // The section is chosen before the archive and the menu colours are asked for below, so that
    // they are read with the right section set.
    FrontEnd_SetMenuSection(s.section);
    s.bar.Attach("Tooltip");
    for (int b : {0, 2, 3}) s.bar.HideButton(b);
    s.bar.ShowButton(CUPINTRO_BAR_CONTINUE);
    s.bar.SetButtonText(CUPINTRO_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonPosition(CUPINTRO_BAR_CONTINUE, CUPINTRO_CONTINUE_X, s.bar.GetButtonY(CUPINTRO_BAR_CONTINUE));
    s.bar.PlaceEdges(CUPINTRO_BAR_CONTINUE);
    s.bar.SetButtonHandler(CUPINTRO_BAR_CONTINUE, CupIntro_OnContinue);
    s.bar.SelectButton(CUPINTRO_BAR_CONTINUE, 0);
    // Port 0 is given the bar as its panel, so CONTINUE can be pressed straight away.
    if (Panel *bar = s.bar.GetPanel()) screen->SetPortPanel(bar, 0);

    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
        box->SetColourRaw(s.custom == 1 ? FrontEnd_GetSectionColour(FIXTURES_CAREER_SECTION, 0) : FrontEnd_GetMenuColour());
        box->SetColourSet(true);
    }
    Background_SetArchive(FrontEnd_GetSectionArchive());
    screen->SetBackgroundName("cup_intro");
    Panel_KeepClosed(screen->FindPanel("Header"));
    if (TextBox *text = dynamic_cast<TextBox *>(screen->FindPanelGadget("CpIntroPnl", "Text"))) {
        text->SetColourRaw(text->normalColour);
        // The name is put in capitals in a copy, which leaves the competition's own text alone.
        // Names longer than 63 characters are cut to fit.
        std::snprintf(s.name, sizeof s.name, "%s", Competition_GetName());
        Util_ToUpperLatin1(s.name);
        text->SetText(s.name);
    }
}

int CupIntro_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
    return 0;
}

void CupIntro_OnPopupResult(Screen *, int id, int answer)
{
    // Only answer 1 to this popup leaves the screen; other ids and answers change nothing.
    if (id == CUPINTRO_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}

void CupIntro_OnFrame(Screen *) { s.bar.UpdateHighlight(); }

void CupIntro_OnContinue(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    // Any league flag other than 0 opens the tables.
    ScreenStack_Push(s.goToLeague ? "League" : "Fixtures");
}
