// The AI support lists. A stand-in until the team AI is built: its entries,
// called by the match handler, do nothing.
#pragma once

void AISupport_Init();
void AISupport_Restart();
void AISupport_Reset();
