/*
 * Drives a loading screen through two handlers: entry sets the language's background and shuts the
 * tooltip, and each tick polls the pre-match ready test. No state is kept here.
 */
#include "game/screens/CntConfig2.h"

#include "game/data/GameSettings.h"
#include "game/screens/PreMatchV.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"

namespace {
// Position is the language number, so the order is fixed.
const char *const kBackgrounds[CNTCONFIG2_LANGUAGES] = {"DemLoadE", "DemLoadF", "DemLoadI", "DemLoadS", "DemLoadG"};

void OnEnterItem(PanelItem *item) { CntConfig2_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { CntConfig2_OnFrame(static_cast<Screen *>(item)); }
} // namespace

void CntConfig2_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->tickHandler = OnTick;
}

void CntConfig2_OnEnter(Screen *screen)
{
    if (!screen) return;
    screen->SetBackgroundName(CntConfig2_GetBackgroundName(GameSettings_GetLanguage()));
    // Kept closed through the opening that follows the entry.
    if (Panel *tooltip = screen->FindPanel("Tooltip")) {
        // Closing alone would not outlast the opening still to come, hence the flag too.
        tooltip->state = PANELITEM_CLOSED;
        tooltip->skipNextOpen = 1;
    }
}

void CntConfig2_OnFrame(Screen *) { PreMatchV_CheckReady(0); }

const char *CntConfig2_GetBackgroundName(int language)
{
    // Both ends are checked: -1 and 5 give entry 0.
    return language >= 0 && language < CNTCONFIG2_LANGUAGES ? kBackgrounds[language] : kBackgrounds[0];
}
