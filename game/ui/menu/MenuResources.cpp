/*
 * Keeps named, owned objects in fixed-size lists grouped into sets, so that a whole set can be
 * destroyed in one call. Adding hands the object over to the set, and freeing the set destroys its
 * entries and returns each list to its unallocated state, ready for new additions. Lookups by name
 * search set 0 only.
 */
#include "game/ui/menu/MenuResources.h"

#include "Core/graphics/Texture.h"
#include "Core/system/Heap.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {
struct Entry {
    char name[MENURES_NAME_LENGTH];
    void *object;
    int32_t value;
    int32_t value2;
    MenuResourceDestroy destroy;
};

struct List {
    Entry *entries; // MENURES_CAPACITY, allocated with the first entry
    int32_t count;
};

List s_sets[MENURES_SETS][MENURES_LISTS];

List *GetList(int set, int list)
{
    if (set < 0 || set >= MENURES_SETS || list < 0 || list >= MENURES_LISTS) return nullptr;
    return &s_sets[set][list];
}

// Returns the first match, so a later entry with the same name stays hidden. A list without an
// array has count 0 and is never dereferenced.
const Entry *Find(int list, const char *name)
{
    const List *l = GetList(0, list);
    if (!l || !name) return nullptr;
    for (int i = 0; i < l->count; i++)
        if (strcasecmp(l->entries[i].name, name) == 0) return &l->entries[i];
    return nullptr;
}
} // namespace

// Names are not checked for duplicates. On a non-zero result nothing was stored and the object
// still belongs to the caller.
int MenuResources_Add(int set, int list, const char *name, void *object, int32_t value, int32_t value2,
                      MenuResourceDestroy destroy)
{
    List *l = GetList(set, list);
    if (!l || !object) return 1;
    if (!l->entries) {
        l->entries = static_cast<Entry *>(Heap_Alloc(MENURES_CAPACITY * (uint32_t)sizeof(Entry)));
        if (!l->entries) return 2;
        l->count = 0;
    }
    if (l->count >= MENURES_CAPACITY) return 2;
    Entry &e = l->entries[l->count++];
    // Lookups compare against the cut name: "menu_background_1" is stored as "menu_background" and
    // is found only under that.
    std::snprintf(e.name, sizeof e.name, "%s", name ? name : "");
    e.object = object;
    e.value = value;
    e.value2 = value2;
    e.destroy = list == MENURES_TEXTURES ? nullptr : destroy;
    return 0;
}

int MenuResources_GetCount(int set, int list)
{
    const List *l = GetList(set, list);
    return l ? l->count : 0;
}

// Objects go in the order they were added, list by list. A model entry without a destroy function
// is dropped and its object left alone.
void MenuResources_FreeSet(int set)
{
    for (int list = 0; list < MENURES_LISTS; list++) {
        List *l = GetList(set, list);
        if (!l) return;
        for (int i = 0; i < l->count; i++) {
            Entry &e = l->entries[i];
            if (!e.object) continue;
            if (list == MENURES_TEXTURES) Texture_Destroy(static_cast<TextureRecord *>(e.object));
            else if (e.destroy) e.destroy(e.object);
        }
        Heap_FreeIfNotNull(l->entries);
        // The null pointer makes the next add allocate a new array.
        l->entries = nullptr;
        l->count = 0;
    }
}

void MenuResources_FreeAll()
{
    for (int set = 0; set < MENURES_SETS; set++) MenuResources_FreeSet(set);
}

int MenuResources_FindTexture(const char *name, int32_t *value) { return MenuResources_FindModel(MENURES_TEXTURES, name, value); }

int MenuResources_FindModel(int list, const char *name, int32_t *value)
{
    return MenuResources_FindModelValues(list, name, value, nullptr);
}

int MenuResources_FindModelValues(int list, const char *name, int32_t *value, int32_t *value2)
{
    const Entry *e = Find(list, name);
    if (!e) return 0;
    if (value) *value = e->value;
    if (value2) *value2 = e->value2;
    return 1;
}
