// Shader sets: lists of shader variants tagged with an id, a key and three
// selector numbers, from which drawing code picks the variant for the
// current configuration, with a value that travels with it.
#pragma once
#include "Core/graphics/Shader.h"
#include "Core/system/NodePool.h"

#include <cstdint>

struct ShaderManagerParams {
    int32_t tag;
    int32_t count; // number of sets (default 2)
};

struct ShaderSetEntry {
    ShaderSetEntry *next;
    ShaderRecord *shader;
    int32_t value;
    int32_t id;
    int32_t key;
    int32_t select1, select2, select3;
};

struct ShaderSet {
    ShaderSet *next;
    NodePool entries;
    void *memory;
    int32_t added;
    int32_t capacity;
    ShaderSetEntry *lastKeyed;
    ShaderSetEntry *lastUnkeyed;
    ShaderSetEntry *tail;
};

int32_t ShaderManager_GetDefaults(ShaderManagerParams *params);
// Result 0, 1 when the set pool cannot be allocated.
int ShaderManager_Init(ShaderManagerParams *params);
void ShaderManager_DeInit();
int ShaderManager_IsInitialised();

// Null when no set is free or its entries cannot be allocated.
ShaderSet *ShaderManager_CreateSet(int32_t capacity);
void ShaderManager_DestroySet(ShaderSet *set, int destroyShaders);
// Adds one entry per description {value, key, select1, select2, select3};
// 0 when all were added, 1 when the set ran full.
int ShaderManager_AddShaders(ShaderSet *set, ShaderRecord *shader, int32_t id, const int32_t *descriptions,
                             int32_t count);
void ShaderManager_RemoveShader(ShaderSet *set, ShaderRecord *shader);
// 1 and the entry's shader and value when found, else 0. An entry matches
// on id and key and, with a non-zero key, the three selectors.
int ShaderManager_Find(ShaderSet *set, ShaderRecord **shader, int32_t *value, int32_t id, int32_t key,
                       int32_t select1, int32_t select2, int32_t select3);
void ShaderManager_SetCurrentSet(ShaderSet *set);
ShaderSet *ShaderManager_GetCurrentSet();
