// Threat: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void Threat_Init();
void Threat_Reset();
void Threat_Update();
