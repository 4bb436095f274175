// The referee decision's follow-up. A stand-in until the laws of the game and
// the set pieces are built: its entries, called by the match handler, do
// nothing.
#pragma once

void RefFollowUp_Init();
void RefFollowUp_Reset();
void RefFollowUp_Update();
