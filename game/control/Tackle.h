// Standing tackles. A stand-in until user control is built: no man has a
// stored tackle plan and the automatic tackle check never finds a tackle.
#pragma once

struct ActionPlan;
struct BallState;
struct Footballer;

// Copies the man's stored tackle plan into the executor's plan.
void Tackle_TakePlan(ActionPlan *plan, Footballer *f);

// 1 when the tackle chooser finds a tackle for the man that fits the ball.
int Tackle_CheckStanding(BallState *ball, Footballer *f);
