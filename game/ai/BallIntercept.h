// BallIntercept: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void BallIntercept_Init();
void BallIntercept_Restart();
void BallIntercept_Reset();
void BallIntercept_Update();
