// The teams' kick power bars. (So far the least form: no power.)
#pragma once

// The team's kick power, 0 to 1.
float PowerBar_GetPower(int team);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void PowerBar_Init();
void PowerBar_Update();
void PowerBar_StartHook();
