// The virtual pad: the stick, eight buttons, aim and power that a computer
// decision is written into before it reaches the request dispatchers.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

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
