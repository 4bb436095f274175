// The teams' kick power bars. A stand-in until user control is built: no
// bar charges, so every team's power is 0.
#pragma once

// The team's kick power, 0 to 1.
float PowerBar_GetPower(int team);

// Per-match entries and steps called by the match handler.
void PowerBar_Init();
void PowerBar_Update();
void PowerBar_StartHook();
