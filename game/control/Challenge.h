// Challenge: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void Challenge_Init();
void Challenge_Setup(int a0);
void Challenge_RestartHook();
void Challenge_Reset();
void Challenge_ResetB();
void Challenge_ResetC();
