// The power kick's follow-up. A stand-in until the restart kicks are built:
// no pass is started.
#pragma once

struct Footballer;

// After the power kick's chain fitted: the pass to its receiver starts.
void PowerKick_StartPass(Footballer *f);
