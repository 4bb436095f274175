// The light lists of the match lighting.
#pragma once

// Called once from the engine start-up with {lights, light slots}.
void LightingSetup_StartUp(const int pair[2]);
// Releases the light-list pools (engine shutdown).
void LightingSetup_Release();
