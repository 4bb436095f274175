// The goal mouth and the goalkeeper's rushes. For now only the challenge
// test is in place (the planner reads it while the keeper rushes); the rush
// geometry's entries, called by the match handler, do nothing yet.
#pragma once
#include "Core/math/MathFunctions.h"

// The challenge table: a holder can be challenged from the full distance
// when he faces the keeper, from less side-on, never when turned away.
constexpr float GKGOALMOUTH_CHALLENGE_DISTANCE = 2.9f;
constexpr int GKGOALMOUTH_CHALLENGE_ROWS = 4;
struct GKChallengeRow {
    float angleLimit; // radians between the holder's end heading and the keeper
    float factor;
};
inline constexpr GKChallengeRow GKGOALMOUTH_CHALLENGE_TABLE[GKGOALMOUTH_CHALLENGE_ROWS] = {
    {MATHFUNCTIONS_PI * 0.25f, 1.0f},
    {MATHFUNCTIONS_PI * 0.5f, 0.75f},
    {MATHFUNCTIONS_PI * 0.75f, 0.5f},
    {MATHFUNCTIONS_PI, 0.0f},
};

void GKGoalMouth_Init();
void GKGoalMouth_Reset();
void GKGoalMouth_ClearRushes();
void GKGoalMouth_Start();
void GKGoalMouth_End();
// 1 when the team's keeper may go for the ball: nobody (or a team mate)
// holds it, or an opponent holds it near enough for the way he faces.
int GKGoalMouth_CanChallengeHolder(int team);
