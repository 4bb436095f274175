// Computer control through virtual pads: every decision the team AI takes
// for a computer-driven man ends up as a pad (stick, eight buttons, aim and
// power), fed once per frame through the same request dispatchers a human
// controller reaches.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct Footballer;

// Button field values.
constexpr int kPadIdle = 5;
constexpr int kPadPressed = 0;
constexpr int kPadHeld = 1;

struct VirtualPad {
    Vector4 stick;
    int32_t button6, button7, button5, button4, button10, button12, button11, button13;
    int32_t aim;
    float power;
    int32_t noMove;
};

// Stick (0, 0, 0, 0), buttons idle, aim, power and noMove 0.
void VirtualPad_Clear(VirtualPad *pad);
// As cleared with stick w 1: the state a builder starts from.
void VirtualPad_Reset(VirtualPad *pad);
// Stick (0, 0, 0, 1), buttons 6, 7, 5, 4, 10, 11 idle; 12, 13, aim, power
// and noMove kept.
void VirtualPad_Neutralise(VirtualPad *pad);

void CpuPad_Init();
void CpuPad_Reset();
void CpuPad_SetEnabled(int flag);
int CpuPad_IsEnabled();
// The man's pad in the per-man store (2 teams x 11 slots); null for a bad
// team or slot.
VirtualPad *CpuPad_GetManPad(int team, int slot);
// 1 when the man's pads are fed this frame.
int CpuPad_IsPadDriven(int slot, int team);
// Feeds one pad for the man at (team, slot).
void CpuPad_Feed(VirtualPad *pad, int team, int slot);
// The power-bar preload of an aimed kick.
void CpuPad_PreloadPower(int team, const VirtualPad *pad);
// The per-frame pass over every driven man.
void CpuPad_UpdateAll();
