// GLSL text of the OpenGL device: the frame put around the shaders of .vso /
// .pso files, and the generated shaders that stand in for the fixed-function
// vertex and pixel pipelines.
#pragma once
#include <cstdint>
#include <string>

// Complete vertex shader text around the body of a .vso file (or the
// fixed-function vertex shader when body is null).
std::string GpuGlSource_Vertex(const char *body, uint32_t size);
// Complete fragment shader text around the body of a .pso file, or the
// fixed-function stage combiner when body is null; stageKinds gives the
// sampler kind of each stage in two bits (0 2D, 1 cube, 2 volume).
std::string GpuGlSource_Fragment(const char *body, uint32_t size, uint32_t stageKinds);
