// Stands in for the front-end text items until they are built: it keeps
// whether they are initialised and, per text item (block key, n), its
// position, size and alignment flags in layout units.
#pragma once
#include <cstdint>

void Text_Init();
void Text_DeInit();
// 1 from Text_Init to Text_DeInit.
int Text_IsInitialised();

struct TextItem {
    int32_t blockKey, n;
    float x, y;
    float width, height; // of the item's text in its font
    uint32_t alignment;  // 2 centred, 4 right-justified, 0x20 middle, 0x40 bottom
    char text[128];
};

// The item, made when new; null when the table is full.
TextItem *Text_EnsureItem(int32_t blockKey, int n);
// 0 for an item never made.
float Text_GetItemX(int32_t blockKey, int n);
float Text_GetItemY(int32_t blockKey, int n);
void Text_GetItemExtent(int32_t blockKey, int n, float *width, float *height);
uint32_t Text_GetItemAlignment(int32_t blockKey, int n);
// The text of a block's first item (made when new; cut at 127 characters);
// Change is the same for an item already shown.
void Text_SetItemText(int32_t blockKey, const char *text);
void Text_ChangeItemText(int32_t blockKey, const char *text);
// "" for an item never made.
const char *Text_GetItemText(int32_t blockKey);
