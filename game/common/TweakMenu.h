// The tweak-page table: the match's tuning variables as labelled items on
// titled pages, for the developer screens and the tweak script.
#pragma once
#include <cstdint>

typedef void (*TweakCallback)();

constexpr int TWEAK_MAX_PAGES = 44;
constexpr int TWEAK_PAGE_RECORDS = 45; // the last record always stays empty
constexpr int TWEAK_ITEMS_PER_PAGE = 30;

struct TweakItem {
    int32_t *toggleVar;
    float *floatVar;
    int32_t *intVar;
    TweakCallback callback;
    int32_t intMin, intMax, intStep;
    float floatMin, floatMax, floatStep;
    char label[64];
};

struct TweakPage {
    int32_t count;
    TweakItem items[TWEAK_ITEMS_PER_PAGE];
    char title[40];
};

// Starts a page; ignored once 44 pages exist.
void TweakMenu_AddPage(const char *title);
// Append an item to the last page started; ignored on a full page or
// before the first page.
void TweakMenu_AddInt(const char *label, int32_t *var, int32_t min, int32_t max, int32_t step, TweakCallback cb);
void TweakMenu_AddFloat(const char *label, float *var, float min, float max, float step, TweakCallback cb);
void TweakMenu_AddToggle(const char *label, int32_t *var, TweakCallback cb);
// The first of the 45 page records.
TweakPage *TweakMenu_GetPages();
int32_t TweakMenu_GetPageCount();
// Sets the registered flag and registers every tweak variable.
void TweakMenu_RegisterAll();
// Registers again without touching the flag.
void TweakMenu_RegisterAllAgain();
int TweakMenu_IsRegistered();
void TweakMenu_ClearRegistered();
// Empties the table (every record back to its start state).
void TweakMenu_Reset();
