/*
 * Runs a menu of three buttons that lead a custom team to a friendly, a preset competition or a
 * DIY competition. Entering and resuming share one routine, which sets the section, titles,
 * colours and button handlers afresh each time. A pressed button then prepares the next screen
 * through a setup record or a flag, and back pops this screen off the stack.
 */
#include "game/screens/CustomSel.h"

#include "Core/text/Language.h"
#include "game/data/CustomSquad.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/DIYSel.h"
#include "game/screens/Friendly.h"
#include "game/screens/InMatch.h"
#include "game/screens/LoadCust.h"
#include "game/screens/TeamSelect.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/SelectableButton.h"

#include <cstdio>

namespace {
constexpr int kTitleChars = 64;
// Static storage keeps the text handed to the screen valid after CustomSel_OnEnter returns; each
// entry overwrites it.
char s_title[kTitleChars];
char s_subtitle[kTitleChars];

// The cast is unchecked, so this handler may only be installed on an item that really is a Screen.
void OnEnterItem(PanelItem *item) { CustomSel_OnEnter(static_cast<Screen *>(item)); }
// Reads the section's archive at the moment of the call, so a caller that changes the menu section
// must do that first.
void SectionArchive() { Background_SetArchive(FrontEnd_GetSectionArchive()); }
} // namespace

void CustomSel_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = CustomSel_FilterInput;
    screen->popupClosedHandler = CustomSel_OnPopupResult;
}

void CustomSel_OnEnter(Screen *screen)
{
    if (!screen) return;
    FrontEnd_SetMenuSection(CUSTOMCAREER_SECTION);
    SectionArchive();
    const uint8_t *team = CustomSquad_GetTeam(CustomTeam_GetSelectedIndex());
    // The precision stops the read after CUSTOMSQUAD_TEAM_NAME_CHARS characters, even if the name
    // fills its field with no terminator. A null team gives an empty title.
    std::snprintf(s_title, sizeof s_title, "%.*s", CUSTOMSQUAD_TEAM_NAME_CHARS,
                  team ? reinterpret_cast<const char *>(team + CUSTOMSQUAD_T_NAME) : "");
    std::snprintf(s_subtitle, sizeof s_subtitle, "%s", Language_GetString("SEL_DIY_COMP", LANGUAGE_FRONTEND));
    screen->title = s_title;
    screen->subtitle = s_subtitle;
    InMatch_SetHeaderTitles(screen);
    const struct {
        const char *name;
        int section;
        SelectableHandler handler;
    } kButtons[] = {{"Friendly", CUSTOMSEL_FRIENDLY_SECTION, CustomSel_OnFriendly},
                    {"Preset_Competition", CUSTOMSEL_PRESET_SECTION, CustomSel_OnPreset},
                    {"DIY_Competition", CUSTOMSEL_DIY_SECTION, CustomSel_OnDiy}};
    for (const auto &b : kButtons) {
        SelectableButton *g = Gadget_AsSelectable(screen->FindGadget(b.name));
        // A button that is not found is skipped and the others are still set up.
        if (!g) continue;
        g->SetColourRaw(FrontEnd_GetSectionColour(b.section, 0));
        g->selectHandler = b.handler;
    }
    screen->SetBackgroundName("sel_comp");
    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
        box->SetColourRaw(FrontEnd_GetMenuColour());
        box->SetColourSet(true);
    }
}

int CustomSel_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
    return 0;
}

void CustomSel_OnPopupResult(Screen *, int, int) {}

void CustomSel_OnFriendly(SelectableButton *)
{
    // The braces initialise the fields that are not assigned below.
    FriendlySetup setup{};
    setup.title = "FRIENDLY";
    setup.headerKey = "FRIENDLY_CAPS";
    setup.mode = CUSTOMSEL_FRIENDLY_MODE;
    setup.custom = 1;
    Friendly_Setup(&setup);
    FrontEnd_SetMenuSection(CUSTOMSEL_FRIENDLY_SECTION);
    SectionArchive();
}

void CustomSel_OnPreset(SelectableButton *)
{
    TeamSelectSetup setup{};
    setup.title = "PRESET COMPETITION";
    setup.headerKey = "PRESET_TITLE";
    setup.mode = CUSTOMSEL_PRESET_MODE;
    setup.word4 = 1;
    setup.custom = 1;
    TeamSelect_Setup(&setup);
    // The menu section is not changed here, so the archive is named directly.
    Background_SetArchive("frontend\\diy.big");
}

void CustomSel_OnDiy(SelectableButton *)
{
    SectionArchive();
    DIYSel_SetCustom(1);
}
