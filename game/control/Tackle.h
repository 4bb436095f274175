// Standing tackles. A stand-in until user control is built: no man has a
// stored tackle plan.
#pragma once

struct ActionPlan;
struct Footballer;

// Copies the man's stored tackle plan into the executor's plan.
void Tackle_TakePlan(ActionPlan *plan, Footballer *f);
