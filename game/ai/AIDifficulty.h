// AIDifficulty: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void AIDifficulty_InitDebugItem();
void AIDifficulty_Reset();
