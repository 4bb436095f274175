// Reception and first touch: the reception class of an animation at a time
// and the standing receive table. The touch choice by approach is not built
// yet; the per-match entries do nothing.
#pragma once

struct Footballer;

void Receive_Start();
void Receive_End();
void Receive_Update();
// The reception class (0, 1 or 2) of an animation at a time (animation ms);
// a mirrored animation swaps classes 0 and 1.
int Receive_ClassifyTrap(int anim, float frame, int mirrored);
// The class of the man's current animation at its current time.
int Receive_ChooseTrapForCurrent(const Footballer *f);
// The standing receive animation of a kind index (0 to 4) for a side (0, or
// any other value for the second animation); 1452 for an index outside.
int Receive_StandingAnim(int index, int side);
// The standing receive animation of an index for a half (0 or 1).
int Receive_GetStandAnim(int index, int half);
