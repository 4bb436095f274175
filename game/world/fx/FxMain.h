// Stands in for the effect layer until it is built: building it for a match
// gives the effect manager its match settings (rain, floodlights); no
// particle, rain or glow is made or drawn.
#pragma once

void FxMain_Init();
void FxMain_Update();
void FxMain_DeInit();
// The particles, and the late effects at the end of the transparent pass.
void FxMain_RenderParticles();
void FxMain_RenderLate();
