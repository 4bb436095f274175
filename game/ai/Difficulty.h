// The computer's difficulty: one level 0..4 per team. The level changes how
// readily (a throttle that may refuse a new decision) and how quickly (a
// reaction delay that holds an accepted one) a decision reaches the pad.
#pragma once
#include "game/ai/CpuPad.h"
#include "game/ai/PossessorBrain.h"

constexpr int kDifficultyHoldFrames = 50;

// Levels run from the weakest play to the strongest.
enum DifficultyLevel {
    DIFFICULTY_WEAKEST = 0,
    DIFFICULTY_MIDDLE = 2, // also stands for any unknown level
    DIFFICULTY_STRONGEST = 4,
};

// 0 -> 0, 1 -> 1, 3 -> 3, 4 -> 4, anything else -> 2.
int Difficulty_MapLevel(int level);

// Match module init: levels from the competition and the human team level.
void Difficulty_Init();
void Difficulty_Reset();
int Difficulty_IsInitialised();
// The per-team levels (2 entries).
const int *Difficulty_GetLevels();
// Sets a team's level (tests, the debug toggle).
void Difficulty_SetLevel(int team, int level);
int Difficulty_AreModsDisabled();
void Difficulty_SetModsDisabled(int flag);
void Difficulty_ToggleMods();
// The debug menu line, as last refreshed.
const char *Difficulty_GetMenuText();

// The acceptance probability and delay tables.
float Difficulty_GetOnBallProbability(int code, int level, int notHolder);
float Difficulty_GetOffBallProbability(int code, int level);
int Difficulty_GetOnBallDelay(int code, int level);
int Difficulty_GetOffBallDelay(int code, int level);

// On-ball: throttle then delay; returns the code that reaches the pad
// (3 while refused or held); a released delay copies the saved context into
// `block`.
int Difficulty_ThrottleOnBall(int code, const Footballer *man, AIContext *block);
int Difficulty_DelayOnBall(int code, int team, int slot, AIContext *block);
// Off-ball: throttle then delay; the pad is neutralised while refused or
// held and restored when a delay releases. Returns the code.
int Difficulty_ThrottleOffBall(VirtualPad *pad, int team, int slot, int code);
int Difficulty_DelayOffBall(int code, int team, int slot, VirtualPad *pad);

void Difficulty_InitDelays();
void Difficulty_ResetDelays();
int Difficulty_GetCurrentOnBallCode(int team);
int Difficulty_GetCurrentOffBallCode(int team);
int Difficulty_IsDelayActive(int team);
