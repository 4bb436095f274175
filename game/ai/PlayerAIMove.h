// The player AI's hands: it never moves a footballer itself but posts the
// movement codes that human control uses (plan kind -> code), executes a
// man's play option into an action plan, commits a played option, and hands
// an evaluated option over through brain action code 261.
#pragma once
#include <cstdint>

#include "game/ai/PlayerAI.h"

struct Footballer;
struct Vector4;
struct ActionPlan;

// Executes plan kind 1..16 for the man: the kind's target, heading, scales
// and code (0, 17, 18 and others post nothing). A pending request other than
// 53, 54, 56 and 260 is dropped first. A human-controlled man under
// loose-ball assistance is only given his target and heading; kinds 12 to 15
// fall back to 8 or 9 without sprint energy or for a side a human selects
// without flag 9. `extraFrames` goes with the kind and changes nothing here.
// Returns the last code posted, 0 for none.
int PlayerAI_ExecuteMove(Footballer *f, int kind, const Vector4 *target, float heading,
                         const PlayerAIMoveScales *scales = nullptr, int extraFrames = 0);

// The assistance flags of the man (0x10 his team has the ball, 0x1 he is
// its receiver; else 0x4 his set piece; else 0x8 a loose high ball); 0 for a
// team without an active controller.
int PlayerAI_GetAssistFlags(const Footballer *f);

// Executes the man's play option into the plan; returns the option's
// animation, 0 when none (or for a human's option 2, which plays the power
// shot).
int PlayerAI_ExecutePlayOption(ActionPlan *plan, Footballer *f);
// The brain hands the man's play over: for a man playing (state 2) the
// option's follow-up (queued pass, shot watch, strike at goal ...), the
// team's chaser and keeper-mode flags cleared, the queued pass started; then
// his stale play dropped.
void PlayerAI_CommitPlay(Footballer *f, ActionPlan *plan);

// The evaluation's planned animation at its rate becomes the record's plan
// (fitted to the evaluation's time and heading with `fit`); an about-to-play
// man's play state advances.
void PlayerAI_StoreEvaluatedPlan(Footballer *f, PlayerAIRecord *r, int fit);
// Pending request cleared, code 261 posted, play committed.
void PlayerAI_HandOverEvaluated(Footballer *f, ActionPlan *plan);
// Guides the ball up or down (at most 2.5 m) to the contact height of the
// evaluation's planned animation by its contact time.
void PlayerAI_ScheduleBallGuide(Footballer *f);
// The approach animation of the record's height class appended to its plan.
// Returns the animation, 1452 for a record without one.
int PlayerAI_AddApproachAnim(PlayerAIRecord *r);
// The approach animation of a height class for a plan kind.
int PlayerAI_ApproachAnim(int planKind, int heightClass);

// Brain-state queries over the team's men.
int PlayerAI_AnyInState(int team, int32_t state);
int PlayerAI_AnyInMask(int team, int32_t mask);
Footballer *PlayerAI_FindFirstInMask(int team, int32_t mask);
int PlayerAI_AnyHasState(int team);
