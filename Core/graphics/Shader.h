// Vertex and pixel shaders as records of one pool. A record wraps a device
// shader made from shader code, or a fixed vertex format (a fixed-function
// shader), so that all drawing code picks its shader the same way. Code is
// kept to remake device shaders after a reset.
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <cstdint>

struct ShaderParams {
    int32_t tag;
    int32_t count;              // pool size (default 16)
    const void *vertexCode;     // optional vertex shader made at init
    uint32_t vertexCodeSize;
    const void *vertexCode2;    // optional second one
    uint32_t vertexCode2Size;
};

struct ShaderRecord {
    ShaderRecord *next;
    int32_t isVertex;
    uint32_t flags;        // 16: vertex shader on a device without hardware vertex shaders
    GpuShader *handle;     // the device shader (null for fixed-function records)
    uint32_t vertexFormat; // fixed vertex-format bits of a fixed-function record
    void *declaration;     // kept copy of the declaration, or null
    uint32_t declarationSize;
    void *code;            // kept copy of the code, or null
    uint32_t codeSize;
    int32_t fixedFunction;
};

// Built-in shaders made at init.
extern ShaderRecord *gShaderFvfMesh;   // position, normal, diffuse, one texture pair
extern ShaderRecord *gShaderFvfMesh2;
extern ShaderRecord *gShaderFvfWorld;  // position, diffuse, one texture pair
extern ShaderRecord *gShaderFvfScreen; // pre-transformed position, diffuse, one texture pair
extern ShaderRecord *gShaderNullPixel; // the record for "no pixel shader"
extern ShaderRecord *gShaderParamVertex;
extern ShaderRecord *gShaderParamVertex2;

int32_t Shader_GetDefaults(ShaderParams *params);
// Result 0, 1 when the pool cannot be allocated.
int Shader_Init(ShaderParams *params);
void Shader_DeInit();
int Shader_IsInitialised();

// A shader from code (a vertex shader always; a pixel shader gets a device
// shader only when pixel shaders are in use). Null when the pool is full or
// the device refuses the code. The name is only for messages.
ShaderRecord *Shader_Create(int isVertex, const void *declaration, uint32_t declarationSize, const void *code,
                            uint32_t codeSize, const char *name);
ShaderRecord *Shader_CreateFixedFunction(int isVertex, uint32_t vertexFormat);
void Shader_Destroy(ShaderRecord *shader);
// Makes the shader current (null clears the pixel shader) and returns the
// previous shader of that kind. A vertex shader already current with the
// same value costs nothing.
ShaderRecord *Shader_Select(ShaderRecord *shader, int32_t value);
// Cached vertex declaration.
void Shader_SetDeclaration(GpuVertexDecl *declaration);
// Float constants: registers firstRegister .. firstRegister + count - 1.
void Shader_SetConstants(int isVertex, int firstRegister, const float *data, int count);
// The light counts a lighting variant loops over (integer register i0:
// directional, point, spot), set with the variant the caller picked.
void Shader_SetLightCounts(int directional, int point, int spot);
int Shader_IsFixedFunction(const ShaderRecord *shader);
// Forgets the current shaders and declaration so the next selection reaches the device.
void Shader_ForgetCurrent();
ShaderRecord *Shader_GetCurrentVertex(int32_t *value);
ShaderRecord *Shader_GetCurrentPixel();
