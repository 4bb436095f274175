// Stands in for the per-footballer animation steps that the match record
// calls until they are built: the tick start clears the record's per-tick
// fields; there is no facing target and no stamina change.
#pragma once

struct Footballer;

// Clears the record's per-tick fields at the start of every tick.
void FootballerAnim_BeginTick(Footballer *f);
// 1 with the yaw the man should face, 0 when he has no target.
int FootballerAnim_GetFacingTarget(Footballer *f, float *outAngle);
// Drains and refills the man's stamina and sprint energy for one tick.
void FootballerAnim_UpdateSprintEnergy(Footballer *f);
// Milliseconds left in his current animation.
float FootballerAnim_GetTicksLeft(const Footballer *f);
// His current animation id, -1 when none.
int FootballerAnim_GetAnimId(const Footballer *f);
// Advances his animation one tick and moves him by its share of the
// working copy's displacement and turn (spread evenly over its length);
// an animation starting with a facing override turns him to it first.
void FootballerAnim_Step(Footballer *f);
