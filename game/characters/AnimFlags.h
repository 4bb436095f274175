// Stands in for the animation flag rows until they are built: the per-match
// init and resets do nothing.
#pragma once

void AnimFlags_Init();
void AnimFlags_Restart();
void AnimFlags_Reset();
