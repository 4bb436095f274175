// GLSL text of the OpenGL device: the frame put around the shaders of .vso /
// .pso files, and the generated shaders that stand in for the fixed-function
// vertex and pixel pipelines.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

// What the fixed-function combiner needs of one texture stage: the device's
// stage states as set, and the kind of texture bound (-1 none, 0 2D,
// 1 cube, 2 volume).
struct GpuGlStageState {
    uint32_t colourOp, colourArg1, colourArg2, colourArg0;
    uint32_t alphaOp, alphaArg1, alphaArg2, alphaArg0;
    uint32_t result;
    int textureKind;
};

// One stage of a specialised combiner: only what changes its pixels.
// Arguments an operation does not read are 0, `texture` is 0 when the
// stage reads no texture, else 1 + its kind; `toTemp` 1 when the stage
// writes the temporary register.
struct GpuGlFixedStage {
    uint8_t colourOp, alphaOp, toTemp, texture;
    uint8_t colourArg[3]; // arg1, arg2, arg0
    uint8_t alphaArg[3];
};

// The cache key of a specialised fixed-function fragment shader: the
// stages up to the first disabled one (the rest zero), and whether
// specular is added. Bytes only, so equal states compare equal bytewise.
struct GpuGlFixedKey {
    uint8_t stageCount;
    uint8_t specular;
    GpuGlFixedStage stages[8];
    bool operator<(const GpuGlFixedKey &o) const { return std::memcmp(this, &o, sizeof *this) < 0; }
    bool operator==(const GpuGlFixedKey &o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
static_assert(sizeof(GpuGlFixedKey) == 2 + 8 * 10, "the key is compared bytewise");

// Alpha test and fog as a draw's states set them, fixed into a fragment
// shader's tail in place of the one that reads them from uniforms (the
// reference value and the fog's numbers stay uniforms). `alphaFunc` is 0
// when the test refuses no pixel (off, or a function that passes all), else
// the compare function; `fog` is GPU_GL_FOG_OFF or how the fog factor is
// found. A tail without a discard lets the rasteriser test depth before
// shading and skip what later opaque draws cover.
enum GpuGlTailFog : uint8_t {
    GPU_GL_FOG_OFF = 0,
    GPU_GL_FOG_VERTEX = 1, // the vertex shader's factor
    GPU_GL_FOG_TABLE_EXP = 2,
    GPU_GL_FOG_TABLE_EXP2 = 3,
    GPU_GL_FOG_TABLE_LINEAR = 4,
};
struct GpuGlTailKey {
    uint8_t alphaFunc;
    uint8_t fog;
    bool operator<(const GpuGlTailKey &o) const
    {
        return alphaFunc != o.alphaFunc ? alphaFunc < o.alphaFunc : fog < o.fog;
    }
    bool operator==(const GpuGlTailKey &o) const { return alphaFunc == o.alphaFunc && fog == o.fog; }
};
GpuGlTailKey GpuGlSource_TailKey(int alphaTestEnable, uint32_t alphaFunc, int fogEnable, uint32_t fogTableMode);

// The key of the stage combiner that draws like the general one for these
// eight stages: stages after the first disabled one, arguments their
// operation ignores and textures no argument reads do not enter it.
GpuGlFixedKey GpuGlSource_FixedKey(const GpuGlStageState stages[8], int specular);

// The states the fixed-function vertex shader reads to choose its paths,
// as the device sends them to the general one: `flags` its bits (1
// pre-transformed, 2 lighting, 4 normal, 8 colour 0, 16 colour 1,
// 32 normalise, 64 colour from vertex, 128 specular, 256 local viewer,
// 512 range fog), the vertex fog mode, the material sources, the enabled
// lights' count and types, each stage's coordinate index and transform
// flags, and each set's coordinate count. As a cache key (from
// GpuGlSource_VertexKey) what cannot change an output read is zero, so
// equal keys compare equal bytewise.
struct GpuGlVertexKey {
    int32_t flags, fogMode, lightCount;
    int32_t matSource[4];
    int32_t lightType[8];
    int32_t texIndex[8], texDims[8], texTransform[8];
    bool operator<(const GpuGlVertexKey &o) const { return std::memcmp(this, &o, sizeof *this) < 0; }
    bool operator==(const GpuGlVertexKey &o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
static_assert(sizeof(GpuGlVertexKey) == 4 * (3 + 4 + 8 * 4), "the key is compared bytewise");

// The key of the vertex shader that gives the general one's outputs for
// `states` where the pixel side reads them: `coordsRead` has bit i when
// texture coordinates i are read, `fogRead` is 1 when the fog factor is.
// States that only feed outputs nobody reads, lights past the count and
// material sources without colour from the vertex do not enter it.
GpuGlVertexKey GpuGlSource_VertexKey(const GpuGlVertexKey &states, uint32_t coordsRead, int fogRead);
// Complete vertex shader text of the fixed-function vertex pipeline with
// the states of `key` fixed at compile time.
std::string GpuGlSource_FixedVertex(const GpuGlVertexKey &key);

// Complete vertex shader text around the body of a .vso file (or the
// fixed-function vertex shader when body is null).
std::string GpuGlSource_Vertex(const char *body, uint32_t size);
// Complete fragment shader text around the body of a .pso file, or the
// fixed-function stage combiner when body is null; stageKinds gives the
// sampler kind of each stage in two bits (0 2D, 1 cube, 2 volume).
std::string GpuGlSource_Fragment(const char *body, uint32_t size, uint32_t stageKinds);
// Complete fragment shader text of the fixed-function stage combiner
// specialised on `key`: only its stages, their operations and arguments
// fixed in the text, no texture read that no argument uses.
std::string GpuGlSource_FixedFragment(const GpuGlFixedKey &key);
// The same with alpha test and fog fixed by `tail`.
std::string GpuGlSource_FixedFragment(const GpuGlFixedKey &key, const GpuGlTailKey &tail);
// A .pso body with alpha test and fog fixed by `tail`.
std::string GpuGlSource_Fragment(const char *body, uint32_t size, const GpuGlTailKey &tail);
