// The skinned shadow bodies the men cast near the camera: drawn black
// through the render state's blend factor, whose alpha is the shadow
// strength at the man's place.
#pragma once

struct SmodelRecord;

// Every texture of every skin of the model to blend-factor blending.
void ShadowBody_PrepareBlend(SmodelRecord *model);
