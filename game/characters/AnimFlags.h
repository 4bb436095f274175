// AnimFlags: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void AnimFlags_Init();
void AnimFlags_Restart();
void AnimFlags_Reset();
