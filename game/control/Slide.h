// Slide tackles. A stand-in until user control is built: no slide is set up.
#pragma once

struct ActionPlan;
struct BallState;
struct Footballer;

// Fills the plan of a slide tackle: 1 when it reaches the ball, 2 when not.
int Slide_Setup(ActionPlan *plan, BallState *ball, Footballer *f);
