// The loose-ball brain watch: while nobody holds the ball, the man a
// computer slot sends for it already thinks as its holder would, so he acts
// at once when he gets it.
#pragma once

// Both watched men -1 (match init and each restart).
void BrainWatch_Init();
// Per frame, in play only: with a holder both watched men are forgotten;
// more than 200 ms after the last touch each team's chaser is found and,
// when he is a computer slot's man, the brain thinks for him (its memory
// reset first when he is a new man).
void BrainWatch_Update();
// The man watched last, -1 none (or a bad team).
int BrainWatch_GetMan(int team);
