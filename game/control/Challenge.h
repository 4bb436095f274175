// Challenge: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void Challenge_Init();
void Challenge_Setup(int restart);
void Challenge_RestartHook();
void Challenge_Reset();
void Challenge_ResetSlide();
void Challenge_ResetAnimData();
