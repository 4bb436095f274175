// Restart roles. A stand-in until user control is built: its entries, called
// by the match handler, do nothing.
#pragma once

void RestartRole_Init();
void RestartRole_Reset();
void RestartRole_Hook();
