// Reception and first touch. A stand-in until the player actions are built:
// its entries, called by the match handler, do nothing.
#pragma once

void Receive_Start();
void Receive_End();
void Receive_Update();
// The reception class of an animation at a time; no class is known yet (0).
int Receive_ClassifyTrap(int anim, float frame);
// The standing receive animation of an index for a half (0 or 1); none is
// known yet (1452).
int Receive_GetStandAnim(int index, int half);
