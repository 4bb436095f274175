// Stands in for the light lists of the match lighting until they are
// built: it starts the engine's light pool and makes no light-slot lists.
#pragma once
#include <cstdint>

// Called once from the engine start-up with {lights, light slots}.
void LightingSetup_StartUp(const int pair[2]);
// Releases the light-list pools (engine shutdown).
void LightingSetup_Release();

struct Vector4;
// The sums of the static lights at a point with that normal; no static
// lights are made yet, so the sums are 0.
void LightingSetup_ComputeLight(uint32_t *outR, uint32_t *outG, uint32_t *outB, const Vector4 *position,
                                const Vector4 *normal);
// Registers a model for the per-vertex pass (kind 0 a node model walked
// from its root); 1 taken. Nothing is lit yet, so every model is taken.
int LightingSetup_RegisterModel(void *object, int kind, const Vector4 *fixedNormal);
