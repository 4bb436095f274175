// The computer teams' brain memory: per team, the last on-ball decision and
// the pad it wrote.
#pragma once
#include <cstdint>

#include "game/ai/VirtualPad.h"

// The per-team brain memory that reaches the pad.
struct AIContext {
    int32_t decisionCode;
    int32_t moveMode; // skill-move class of the dribble option: 0, 1 or 2
    VirtualPad pad;
};

// The team's memory (team 0 or 1; null otherwise).
AIContext *AIContext_Get(int team);
// Clears the team's brain memory (decision 16, idle pad).
void AIContext_Reset(int team);
