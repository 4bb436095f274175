// The taking of kick-offs. The human taker's press does nothing yet; the
// frame step takes the kick-off in its least form: a period's kick-off once
// the men are ready (taker and receiver on their spots, everybody else out
// of the centre circle), a kick-off after a goal once the men are set; the
// taker gets the ball and play resumes where he stands.
#pragma once

struct Footballer;

// Button 5 or 6 pressed: the kick-off pass.
void KickOffTake_OnPress(Footballer *taker);
// Every frame of a kick-off (restart types 1 and 10).
void KickOffTake_Update();
