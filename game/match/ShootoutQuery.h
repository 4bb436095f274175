// What the front end's shoot-out board reads of the shoot-out: the last
// kick's result and whether both sides have taken their five kicks. The
// shoot-out's bookkeeping installs the two calls at start-up; until then the
// answers are those of a shoot-out with no kick taken.
#pragma once

// The last kick's result, as the shoot-out reports it.
enum ShootoutKickResult {
    SHOOTOUTKICK_NONE = 0,
    SHOOTOUTKICK_SCORED_TEAM0 = 1,
    SHOOTOUTKICK_MISSED_TEAM0 = 2,
    SHOOTOUTKICK_SCORED_TEAM1 = 3,
    SHOOTOUTKICK_MISSED_TEAM1 = 4,
    SHOOTOUTKICK_DECIDED_TEAM0 = 5,
    SHOOTOUTKICK_DECIDED_TEAM1 = 6,
};

struct ShootoutQuery {
    int (*lastResult)();
    // 1 once both sides have taken at least five kicks.
    int (*isOverAlt)();
};
// Installs the calls; a null entry (or a null record) answers the default.
void ShootoutQuery_Set(const ShootoutQuery *query);
int ShootoutQuery_GetLastResult();
int ShootoutQuery_IsOverAlt();
