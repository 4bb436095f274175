// AnimObjects: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void AnimObjects_Init(int a0);
void AnimObjects_DeInit();
