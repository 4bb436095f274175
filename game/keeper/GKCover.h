// GKCover: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKCover_Init();
void GKCover_RestartReset();
void GKCover_Update();
void GKCover_RenderDebug();
