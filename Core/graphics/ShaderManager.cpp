/*
 * Keeps lists of shader variants in pooled sets and answers which variant fits an id, a key and
 * three selectors. ShaderManager_Init must run first, since it makes the pool that sets come from;
 * each set then owns a second block for its entries. ShaderManager_AddShaders appends behind the
 * set's tail, and ShaderManager_Find scans from the front, remembering one keyed and one unkeyed
 * hit so that a repeated request skips the scan. Whoever removes entries must therefore also
 * repair the remembered hits and the tail.
 */
#include "Core/graphics/ShaderManager.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

// live counts the sets handed out; it rises only once the entry memory exists, so a failed
// creation leaves it unchanged.
struct State {
    int initialised;
    ShaderManagerParams params;
    NodePool sets;
    void *memory;
    int32_t live;
    ShaderSet *current;
};
State s;

// Compares the selectors even for key 0. A difference there merely sends the caller to the scan,
// which ignores selectors for key 0 and gives the same answer.
int LastHitMatches(const ShaderSetEntry *e, int32_t id, int32_t key, int32_t s1, int32_t s2, int32_t s3)
{
    return e && e->id == id && e->key == key && e->select1 == s1 && e->select2 == s2 && e->select3 == s3;
}

} // namespace

int32_t ShaderManager_GetDefaults(ShaderManagerParams *params)
{
    int32_t tag = System_GetModuleTag("ShaderManager.cpp");
    if (params) {
        params->tag = tag;
        params->count = 2;
    }
    return tag;
}

int ShaderManager_Init(ShaderManagerParams *params)
{
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else ShaderManager_GetDefaults(&s.params);
    if (s.params.count <= 0) s.params.count = 2;
    s.memory = Heap_Alloc((uint32_t)(sizeof(ShaderSet) * (uint32_t)s.params.count));
    if (!s.memory) return 1;
    NodePool_Init(&s.sets, (uint32_t)s.params.count, sizeof(ShaderSet), s.memory, 0);
    Destruct_Push(Destruct_GetMainStack(), ShaderManager_DeInit);
    s.initialised = 1;
    return 0;
}

void ShaderManager_DeInit()
{
    if (!s.initialised) return;
    // The entry blocks go first, because the pointers to them lie inside the pool block freed
    // next. The shaders themselves are not destroyed here.
    for (void *n = NodePool_First(&s.sets); n; n = NodePool_Next(n))
        Heap_FreeIfNotNull(((ShaderSet *)n)->memory);
    Heap_Free(s.memory);
    memset(&s, 0, sizeof s);
}

int ShaderManager_IsInitialised() { return s.initialised; }

ShaderSet *ShaderManager_CreateSet(int32_t capacity)
{
    if (!s.initialised || capacity <= 0) return nullptr;
    ShaderSet *set = (ShaderSet *)NodePool_Alloc(&s.sets, nullptr);
    if (!set) return nullptr;
    // The pool's link is the record's first field, so it has to survive the clearing.
    ShaderSet *link = set->next;
    memset(set, 0, sizeof *set);
    set->next = link;
    set->memory = Heap_Alloc((uint32_t)(sizeof(ShaderSetEntry) * (uint32_t)capacity));
    if (!set->memory) {
        NodePool_Free(&s.sets, set);
        return nullptr;
    }
    NodePool_Init(&set->entries, (uint32_t)capacity, sizeof(ShaderSetEntry), set->memory, 0);
    set->capacity = capacity;
    s.live++;
    return set;
}

void ShaderManager_DestroySet(ShaderSet *set, int destroyShaders)
{
    if (!set || !s.initialised) return;
    if (destroyShaders) {
        // A shader listed under several entries is destroyed once.
        for (void *n = NodePool_First(&set->entries); n; n = NodePool_Next(n)) {
            ShaderRecord *shader = ((ShaderSetEntry *)n)->shader;
            if (!shader) continue;
            // Starting at n clears this entry too. With shaders A, B, A the first round empties
            // entries one and three, so A is destroyed once and B once.
            for (void *m = n; m; m = NodePool_Next(m))
                if (((ShaderSetEntry *)m)->shader == shader) ((ShaderSetEntry *)m)->shader = nullptr;
            Shader_Destroy(shader);
        }
    }
    Heap_FreeIfNotNull(set->memory);
    set->memory = nullptr;
    if (s.current == set) s.current = nullptr;
    NodePool_Free(&s.sets, set);
    s.live--;
}

int ShaderManager_AddShaders(ShaderSet *set, ShaderRecord *shader, int32_t id, const int32_t *descriptions,
                             int32_t count)
{
    if (!set || !descriptions) return 1;
    for (int32_t i = 0; i < count; ++i) {
        ShaderSetEntry *e = (ShaderSetEntry *)NodePool_Alloc(&set->entries, set->tail);
        if (!e) return 1;
        // Five numbers per description, so description 2 starts at index 10. Entries added before
        // the set ran full stay in it.
        const int32_t *d = descriptions + 5 * i;
        e->shader = shader;
        e->id = id;
        e->value = d[0];
        e->key = d[1];
        e->select1 = d[2];
        e->select2 = d[3];
        e->select3 = d[4];
        set->tail = e;
        set->added++;
    }
    return 0;
}

void ShaderManager_RemoveShader(ShaderSet *set, ShaderRecord *shader)
{
    if (!set) return;
    void *n = NodePool_First(&set->entries);
    ShaderSetEntry *previous = nullptr;
    while (n) {
        ShaderSetEntry *e = (ShaderSetEntry *)n;
        // The next node is fetched before e may be freed.
        n = NodePool_Next(n);
        if (e->shader != shader) {
            previous = e;
            continue;
        }
        if (set->lastKeyed == e) set->lastKeyed = nullptr;
        if (set->lastUnkeyed == e) set->lastUnkeyed = nullptr;
        // previous is the last entry kept so far, or null when none is left before e.
        if (set->tail == e) set->tail = previous;
        NodePool_Free(&set->entries, e);
        set->added--;
    }
}

int ShaderManager_Find(ShaderSet *set, ShaderRecord **shader, int32_t *value, int32_t id, int32_t key,
                       int32_t select1, int32_t select2, int32_t select3)
{
    if (!set) return 0;
    ShaderSetEntry *hit = key ? set->lastKeyed : set->lastUnkeyed;
    // The last hit must carry the asked key too: two variants that differ
    // only by key would otherwise answer for each other.
    if (!LastHitMatches(hit, id, key, select1, select2, select3)) {
        hit = nullptr;
        for (void *n = NodePool_First(&set->entries); n; n = NodePool_Next(n)) {
            ShaderSetEntry *e = (ShaderSetEntry *)n;
            if (e->id != id || e->key != key) continue;
            if (key && (e->select1 != select1 || e->select2 != select2 || e->select3 != select3)) continue;
            hit = e;
            break;
        }
        // A miss leaves the outputs and the remembered hits as they were.
        if (!hit) return 0;
        if (key) set->lastKeyed = hit;
        else set->lastUnkeyed = hit;
    }
    if (shader) *shader = hit->shader;
    if (value) *value = hit->value;
    return 1;
}

void ShaderManager_SetCurrentSet(ShaderSet *set) { s.current = set; }
ShaderSet *ShaderManager_GetCurrentSet() { return s.current; }
