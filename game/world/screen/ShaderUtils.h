// Shader programs loaded by file name, and the lighting variants of the mesh
// vertex programs in the shader manager's variant sets. The program names
// its vertex programs with the ending xvu and its pixel programs with xpu;
// the stored files end in vso and pso.
#pragma once
#include <cstdint>

struct ShaderSet;

constexpr int SHADERUTILS_SETS = 4;

// The file name a shader name is read from: "...xvu" from "...vso", "...xpu"
// from "...pso", anything else (a name shorter than three characters too)
// unchanged. out holds outSize bytes; 0, or 1 when the name does not fit.
int ShaderUtils_MapFileName(const char *name, char *out, uint32_t outSize);
// Reads the mapped file whole into a block from the top of the heap; the
// caller frees it after making its shader. A missing file ends in the file
// wrappers' fatal report naming it.
void ShaderUtils_LoadShaderFile(const char *name, void **code, uint32_t *size);

// Makes the four variant sets (24, 12, 1 and 1 entries) and loads their
// programs: set 0 the lighting variants of the rigid and skinned programs,
// set 1 empty, sets 2 and 3 the two fading programs.
void ShaderUtils_Init();
// Clears the initialised flag; the sets and their programs stay.
void ShaderUtils_DeInit();
int ShaderUtils_IsInitialised();
// *set = set index (0..3; null for another index); result 0.
int ShaderUtils_GetSet(int index, ShaderSet **set);

// Registers the lit rigid-mesh variants of one program named by its light
// counts ("TSshape_Fog%dD%dP%dS.xvu"): every spot count from S down to 1,
// then every point count from P down to 1, then every directional count
// from D down to 0, with their start offsets. A name without three numbers
// registers nothing. Answers the entries registered; when the set cannot
// hold them all, what fits is registered and a message is logged.
int ShaderUtils_AddLightVariants(ShaderSet *set, struct ShaderRecord *shader, const char *name);
