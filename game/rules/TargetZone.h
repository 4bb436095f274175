// Set-piece target zones. A stand-in until the laws of the game and the set
// pieces are built: its entries, called by the match handler, do nothing.
#pragma once

void TargetZone_Init();
void TargetZone_Reset();
void TargetZone_Update();
void TargetZone_Hook();
