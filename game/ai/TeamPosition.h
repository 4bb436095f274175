// TeamPosition: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void TeamPosition_Init();
void TeamPosition_Reset();
void TeamPosition_Update();
void TeamPosition_RestartReset();
