// The text elements of the live HSD scene: single lines or word-wrapped
// blocks in one of the six UI fonts with scale, letter spacing, colour,
// alpha, drop shadow and outline from their definitions, addressed by index
// (0..199) once created by key. Their texts come from the engine's fixed
// string table or from 256 dynamic string slots owned here.
#pragma once
#include "game/ui/hsd/HsdUi.h"

#include <cstdint>

struct FontRecord;

constexpr int HSD_TEXTS = 200;
constexpr uint16_t HSD_NO_TEXT = 0xFFFF;
constexpr int HSD_TEXT_FONTS = 6;
constexpr int HSD_STRING_SLOTS = 256;
constexpr int HSD_STRING_CHARS = 64; // 63 characters and the terminator
constexpr int HSD_FIRST_DYNAMIC_STRING = 3234;
constexpr int HSD_LAST_DYNAMIC_STRING = HSD_FIRST_DYNAMIC_STRING + HSD_STRING_SLOTS - 1;
constexpr int HSD_MAX_SHADOW = 3;
constexpr int HSD_MAX_PRINT_FLAGS = 68;
constexpr int HSD_TEXT_PALETTE_COLOURS = 64;
constexpr uint32_t HSD_SHADOW_COLOUR = 0x000000u; // black, with the drawing alpha

// Text operations in the order of the element's table of operations.
class HsdTextBase : public HsdNode {
public:
    virtual void SetText(const char *text) = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void MoveBy(float dx, float dy) = 0;
    virtual void SetColour(uint32_t argb) = 0;
    virtual void SetPaletteColour(int colour) = 0;
    virtual void SetAlpha(int alpha) = 0;
    virtual void SetShadow(int offset) = 0;
    virtual void SetOutline(int on) = 0;
    virtual void SetPrintFlags(int flags) = 0;
    virtual void SetScale(float scale) = 0;
    virtual void SetLetterSpacing(int pixels) = 0;
    virtual void SetFont(int font) = 0;
    virtual const char *GetText() const = 0;
    virtual float GetScale() const = 0;
    virtual int GetMaxWidth() const = 0;
    virtual float GetTextWidth() const = 0;
    virtual int GetColourNumber() const = 0;
};

// Takes the six fonts, empties the table and the string slots.
void HsdText_Init();
void HsdText_DeInit();
int HsdText_IsInitialised();
// Empties the text table and every dynamic string slot (with the scene).
void HsdText_Reset();
// Builds the text element with that key of the current scene: its index, or
// HSD_NO_TEXT when there is no such definition, its bucket is 16 or more,
// or the table or block is full.
uint16_t HsdText_Create(uint32_t key);
// Create, then set the text (nothing is set when creation fails).
uint16_t HsdText_CreateWithText(uint32_t key, const char *text);
// The scene builder's entry: a text element from a found definition placed
// in `container`: its index, or -1 when it was not built.
int HsdText_AddFromDefinition(const HsdFound *found, HsdScene *container);
// The live text element with that key (all 200 entries scanned) or HSD_NO_TEXT.
uint16_t HsdText_FindByKey(uint32_t key);

// By index: an index of 200 or more, or an empty entry, is ignored.
void HsdText_SetText(uint16_t index, const char *text);
void HsdText_SetPosition(uint16_t index, float x, float y);
void HsdText_MoveBy(uint16_t index, float dx, float dy);
void HsdText_SetColour(uint16_t index, uint32_t argb);
void HsdText_SetPaletteColour(uint16_t index, int colour);
void HsdText_SetAlpha(uint16_t index, int alpha);
void HsdText_SetShadow(uint16_t index, int offset);
void HsdText_SetOutline(uint16_t index, int on);
void HsdText_SetScale(uint16_t index, float scale);
void HsdText_SetFont(uint16_t index, int font);
// The design position (the definition's x and y); zeros when ignored.
void HsdText_GetPosition(uint16_t index, float *x, float *y);
void HsdText_Show(uint16_t index);
void HsdText_Hide(uint16_t index);
// 0xFFFF for an ignored index.
float HsdText_GetTextWidth(uint16_t index);
int HsdText_GetColourNumber(uint16_t index);
// The element itself, null for an ignored index.
HsdTextBase *HsdText_Get(uint16_t index);
// The current position and colour; the text shown (null when none).
void HsdText_GetCurrentPosition(uint16_t index, float *x, float *y);
uint32_t HsdText_GetColour(uint16_t index);
const char *HsdText_GetShownText(uint16_t index);

// Definitions of the current scene by key: alpha (0 when none) and the
// repeat y step (0 when none).
int HsdText_GetDefinitionAlpha(uint32_t key);
int HsdText_GetDefinitionRepeatStepY(uint32_t key);

// A dynamic string: its number (3234..3489), or -1 for a text of 64
// characters or more or when every slot is in use.
int HsdText_AddString(const char *text);
// Frees a dynamic string slot; other numbers are ignored.
void HsdText_FreeString(int number);
// Fixed strings below 3234, a dynamic slot's text while in use, else null.
const char *HsdText_GetString(int number);
// Word-wraps text in place at spaces so that no line is wider than width in
// the font: the number of lines. A line without a space to break at stops
// the wrap there.
int HsdText_WordWrap(char *text, FontRecord *font, float width);
