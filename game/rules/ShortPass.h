// ShortPass: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void ShortPass_Init();
void ShortPass_Reset();
void ShortPass_Update();
