// Threat rating of pitch positions. A stand-in until the team AI is built:
// its entries, called by the match handler, do nothing.
#pragma once

void Threat_Init();
void Threat_Reset();
void Threat_Update();
