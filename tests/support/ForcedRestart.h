// Restarts forced through the referee's requests in a match run, so a test
// gets the restarts it needs instead of waiting for them by chance. A request
// lives for one frame: it is made inside the frame, from the teams' action
// update (a hook that runs before the referee), as the developer tools make
// theirs.
#pragma once

#include "Core/math/MathFunctions.h"

struct ForcedRestart {
    int kind, team, side, end; // as the referee's request takes them
    Vector4 spot;
    // >= 0: the spot's x is measured toward the goal this team attacks and
    // the ball is put on the spot (a free kick's nearness is judged where
    // the ball lies); -1: the spot stands as given and the ball stays put.
    int orientTeam;
};

// Arms the request for the next game frame (the hook is installed on first
// use and again whenever a new match has replaced the hooks). A request
// armed before the last one was made replaces it.
void ForcedRestart_Request(const ForcedRestart &r);
// Whether an armed request has not been made yet.
int ForcedRestart_IsPending();
