// Stands in for the light lists of the match lighting until they are
// built: it starts the engine's light pool and makes no light-slot lists.
#pragma once

// Called once from the engine start-up with {lights, light slots}.
void LightingSetup_StartUp(const int pair[2]);
// Releases the light-list pools (engine shutdown).
void LightingSetup_Release();
