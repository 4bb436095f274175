// MarkHelper: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void MarkHelper_Init();
void MarkHelper_Reset();
void MarkHelper_Update();
