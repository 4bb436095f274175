// What the keeper modules ask of the floors above them: the developer
// keeper test bed and the ball-path debug display. Unset calls answer 0 and
// do nothing.
#pragma once

struct GKHooks {
    int (*testBedActive)();
    // 1 while the test bed holds its shot saver armed and nobody is being
    // positioned; save execution then aims the keeper at his own position.
    int (*testBedQuery)();
    // Clears the ball-path debug display's range.
    void (*pathDisplayClearRange)();
};

// Installs the calls (null clears them all).
void GKHooks_Set(const GKHooks *hooks);
int GKHooks_TestBedActive();
int GKHooks_TestBedQuery();
void GKHooks_PathDisplayClearRange();
