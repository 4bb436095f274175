#include "game/screens/ScreenBinders.h"

#include "game/presentation/Presentation.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"

namespace {
constexpr int kMatchStatsBinder = 46;

// The statistics screen is not built: entering it counts as shown, so the
// presentation's end-of-match scene goes on, and it closes itself after a
// short showing so that no match waits on it. It stays up for a while, as
// the real screen would, because the pause flow and the replay menu look
// for it on top.
constexpr float kMatchStatsShowSeconds = 3.0f;
float s_matchStatsShown;
void MatchStatsEnter(PanelItem *)
{
    s_matchStatsShown = 0.0f;
    Presentation_SetStatsShown(1);
}
void MatchStatsTick(PanelItem *, int, float seconds)
{
    s_matchStatsShown += seconds;
    if (s_matchStatsShown >= kMatchStatsShowSeconds) ScreenStack_Pop(1);
}
} // namespace

void ScreenBinders_Bind(int binder, Screen *screen)
{
    if (!screen) return;
    if (binder == kMatchStatsBinder) {
        screen->enterHandler = MatchStatsEnter;
        screen->tickHandler = MatchStatsTick;
    }
}
