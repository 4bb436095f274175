// Goalkeeper cover. A stand-in until the goalkeeper AI is built: its entries,
// called by the match handler, do nothing.
#pragma once

void GKCover_Init();
void GKCover_RestartReset();
void GKCover_Update();
void GKCover_RenderDebug();
