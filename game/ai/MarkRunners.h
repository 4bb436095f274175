// Marking of attacking runners. A stand-in until the team AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void MarkRunners_Init();
void MarkRunners_Reset();
void MarkRunners_Update();
