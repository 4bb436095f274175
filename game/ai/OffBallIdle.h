// OffBallIdle: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void OffBallIdle_Init();
void OffBallIdle_Reset();
void OffBallIdle_Update();
void OffBallIdle_RestartReset();
