// ManFlags: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void ManFlags_Start();
void ManFlags_Stop();
void ManFlags_StartHook();
void ManFlags_ResetHook();
