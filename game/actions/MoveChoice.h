// Locomotion choice for a man moving to a target. A stand-in until the player
// actions are built: its entries, called by the match handler, do nothing.
#pragma once

void MoveChoice_Init(int restart);
void MoveChoice_Reset();
