#include "game/screens/ScreenBinders.h"

#include "game/presentation/Presentation.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"

namespace {
constexpr int kMatchStatsBinder = 46;

// The statistics screen is not built: entering it counts as shown, so the
// presentation's end-of-match scene goes on, and its first tick closes it.
void MatchStatsEnter(PanelItem *) { Presentation_SetStatsShown(1); }
void MatchStatsTick(PanelItem *, int, float) { ScreenStack_Pop(1); }
} // namespace

void ScreenBinders_Bind(int binder, Screen *screen)
{
    if (!screen) return;
    if (binder == kMatchStatsBinder) {
        screen->enterHandler = MatchStatsEnter;
        screen->tickHandler = MatchStatsTick;
    }
}
