/*
 * Keeps text items in a fixed array, searched linearly by the pair (blockKey, n). The getters only
 * look up and fall back to zero or an empty string, while setting a text makes the item through
 * Text_EnsureItem. A new item has zero position, size and alignment until the holder of the
 * returned pointer fills them in.
 */
#include "game/ui/Text.h"

#include <cstdio>

namespace {
int s_initialised;
constexpr int kItems = 128;
TextItem s_items[kItems];
int s_count;

const TextItem *Find(int32_t blockKey, int n)
{
    for (int i = 0; i < s_count; i++)
        if (s_items[i].blockKey == blockKey && s_items[i].n == n) return &s_items[i];
    return nullptr;
}
} // namespace

void Text_Init() { s_initialised = 1; }

void Text_DeInit()
{
    s_initialised = 0;
    // Dropping the count forgets the items; the slots keep their old values, which is why
    // Text_EnsureItem clears a slot before using it.
    s_count = 0;
}

int Text_IsInitialised() { return s_initialised; }

TextItem *Text_EnsureItem(int32_t blockKey, int n)
{
    if (const TextItem *found = Find(blockKey, n)) return const_cast<TextItem *>(found);
    if (s_count >= kItems) return nullptr;
    s_items[s_count] = TextItem{};
    s_items[s_count].blockKey = blockKey;
    s_items[s_count].n = n;
    return &s_items[s_count++];
}

float Text_GetItemX(int32_t blockKey, int n)
{
    const TextItem *t = Find(blockKey, n);
    return t ? t->x : 0.0f;
}

float Text_GetItemY(int32_t blockKey, int n)
{
    const TextItem *t = Find(blockKey, n);
    return t ? t->y : 0.0f;
}

void Text_GetItemExtent(int32_t blockKey, int n, float *width, float *height)
{
    const TextItem *t = Find(blockKey, n);
    if (width) *width = t ? t->width : 0.0f;
    if (height) *height = t ? t->height : 0.0f;
}

uint32_t Text_GetItemAlignment(int32_t blockKey, int n)
{
    const TextItem *t = Find(blockKey, n);
    return t ? t->alignment : 0u;
}

void Text_SetItemText(int32_t blockKey, const char *text)
{
    TextItem *t = Text_EnsureItem(blockKey, 0);
    // With the table full there is no item, and the text is dropped.
    if (t) std::snprintf(t->text, sizeof t->text, "%s", text ? text : "");
}

void Text_ChangeItemText(int32_t blockKey, const char *text) { Text_SetItemText(blockKey, text); }

const char *Text_GetItemText(int32_t blockKey)
{
    const TextItem *t = Find(blockKey, 0);
    return t ? t->text : "";
}
