// The per-man flag store. A stand-in until the player actions are built: its
// entries, called by the match handler, do nothing.
#pragma once

void ManFlags_Start();
void ManFlags_Stop();
void ManFlags_StartHook();
void ManFlags_ResetHook();
