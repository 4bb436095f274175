// The marking helper. A stand-in until the team AI is built: its entries,
// called by the match handler, do nothing.
#pragma once

void MarkHelper_Init();
void MarkHelper_Reset();
void MarkHelper_Update();
