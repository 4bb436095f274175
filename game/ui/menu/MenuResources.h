// The menu's lists of loaded resources: textures, skinned models and node
// models, one set for the menu itself and one per menu section. Freeing a
// set destroys every entry still in it and empties its lists.
#pragma once
#include <cstdint>

enum MenuResourceList {
    MENURES_TEXTURES = 0, // the object is a TextureRecord
    MENURES_SKINNED = 1,
    MENURES_NODES = 2,
    MENURES_LISTS = 3,
};

// Set 0 is the menu's own; set 1 + section belongs to that menu section.
constexpr int MENURES_SETS = 13;
constexpr int MENURES_CAPACITY = 64; // entries per list
constexpr int MENURES_NAME_LENGTH = 16;

// Destroys a model entry's object when its set is freed.
typedef void (*MenuResourceDestroy)(void *object);

// Adds an entry to a list of a set (the name is cut to 15 characters);
// textures need no destroy function (they are destroyed as textures).
// 0 on success, 1 for a bad set, list or null object, 2 when the list is
// full or its array cannot be allocated.
int MenuResources_Add(int set, int list, const char *name, void *object, int32_t value, int32_t value2,
                      MenuResourceDestroy destroy);
int MenuResources_GetCount(int set, int list);
// Destroys every entry of the set's lists, frees the arrays, counts 0.
void MenuResources_FreeSet(int set);
void MenuResources_FreeAll();

// Tool lookups: the entry of that name in list `list` of set 0 (compared
// without case). 1 when found with its value (and second value when asked);
// 0, outputs untouched, when absent.
int MenuResources_FindTexture(const char *name, int32_t *value);
int MenuResources_FindModel(int list, const char *name, int32_t *value);
int MenuResources_FindModelValues(int list, const char *name, int32_t *value, int32_t *value2);
