// Fixed vertex formats (the GPU_FVF_ codes of the drawing device): sizes
// and the equivalent vertex elements, shared by the backends and the engine.
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <cstdint>

// Size code of texture set i lives in bits 16 + 2i: 0 two floats, 1 three, 2 four, 3 one.
constexpr uint32_t GpuFvf_TexCoordSize(int set, uint32_t code) { return code << (16 + 2 * set); }
// Vertex size in bytes of a fixed vertex format.
uint32_t GpuFvf_GetSize(uint32_t fvf);
// Vertex elements equivalent to a fixed vertex format; returns the count
// written (without the end marker, which is written too). out holds 16.
int GpuFvf_ToElements(uint32_t fvf, GpuVertexElement *out);
