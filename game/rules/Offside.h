// Offside: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void Offside_Init();
void Offside_Update();
void Offside_RestartReset();
