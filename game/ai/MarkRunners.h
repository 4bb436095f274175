// MarkRunners: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void MarkRunners_Init();
void MarkRunners_Reset();
void MarkRunners_Update();
