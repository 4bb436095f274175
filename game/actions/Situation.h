// Situation: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void Situation_Init();
void Situation_ResetHook();
