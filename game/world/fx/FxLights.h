// Stands in for the effect lights until they are built: no lamp glows.
#pragma once

// First step of the environment's transparent pass, and the glow later in it.
void FxLights_RenderMask();
void FxLights_RenderGlow();
