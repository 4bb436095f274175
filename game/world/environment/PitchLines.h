// Stands in for the pitch lines until they are built: no line is loaded or
// drawn.
#pragma once

void PitchLines_Reset();
int PitchLines_Load(int weather, int timeOfDay, int stadium);
int PitchLines_Render();
void PitchLines_Free();
