/*
 * Copies a caller's table of optional function pointers into one shared instance and forwards each
 * call through it when set.
 */
#include "game/keeper/GKHooks.h"

namespace {
GKHooks s;
}

void GKHooks_Set(const GKHooks *hooks) { s = hooks ? *hooks : GKHooks{}; }
int GKHooks_TestBedActive() { return s.testBedActive ? s.testBedActive() : 0; }
int GKHooks_TestBedQuery() { return s.testBedQuery ? s.testBedQuery() : 0; }
void GKHooks_PathDisplayClearRange()
{
    if (s.pathDisplayClearRange) s.pathDisplayClearRange();
}
