// The action attribute table: for every action code in use, the rule that
// decides when it may start on the man's current animation, whether it is
// dropped at every frame start unless posted again, and whether the plan
// records how it started.
#pragma once
#include <cstdint>

constexpr int ACTIONATTR_CODES = 265; // codes 0..264
constexpr int ACTIONATTR_ROWS = 155;

// Match-module init: builds the code index and sets the active flag.
void ActionAttr_Build();
// Match-module reset: clears the active flag.
void ActionAttr_Reset();
int ActionAttr_IsActive();
// The code's row, -1 for a code without one (or out of range).
int ActionAttr_GetRow(int32_t code);
// Start rule 0..4; 5 for row -1.
int ActionAttr_GetStartRule(int row);
// 1 when the code is dropped at each frame start; 1 for row -1.
int ActionAttr_IsOneShot(int row);
// 1 when the plan records the start mode; 0 for row -1.
int ActionAttr_HasStartMode(int row);
