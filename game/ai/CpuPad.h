// Computer control through virtual pads: every decision the team AI takes
// for a computer-driven man ends up as a pad (stick, eight buttons, aim and
// power), fed once per frame through the same request dispatchers a human
// controller reaches.
#pragma once
#include "game/ai/VirtualPad.h"

struct Footballer;

void CpuPad_Init();
void CpuPad_Reset();
void CpuPad_SetEnabled(int flag);
int CpuPad_IsEnabled();
// The man's pad in the per-man store (2 teams x 11 slots); null for a bad
// team or slot.
VirtualPad *CpuPad_GetManPad(int team, int slot);
// 1 when the man's pads are fed this frame.
int CpuPad_IsPadDriven(int slot, int team);
// 1 when a man holds the ball, the man's team has it and he is not the holder.
int CpuPad_IsHolderMate(int team, int slot);
// Feeds one pad for the man at (team, slot).
void CpuPad_Feed(VirtualPad *pad, int team, int slot);
// The power-bar preload of an aimed kick.
void CpuPad_PreloadPower(int team, const VirtualPad *pad);
// The per-frame pass over every driven man.
void CpuPad_UpdateAll();
