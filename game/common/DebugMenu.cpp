/*
 * Keeps two fixed banks of item texts and callback bindings, and maps a single item number onto a
 * bank and a slot. Items are added first, then bound; DebugMenu_RunAction later scans the item's
 * bank for matching bindings. Ready prepares the shared tables on first use.
 */
#include "game/common/DebugMenu.h"


#include <cstdio>

namespace {
struct Bank {
    int32_t inUse[DEBUGMENU_ITEMS_PER_BANK];
    char text[DEBUGMENU_ITEMS_PER_BANK][64];
    DebugMenuBinding bindings[DEBUGMENU_BINDINGS_PER_BANK];
};
Bank s_banks[2];
bool s_ready;
// Zeroed storage would make every binding look bound to item 0, so the free mark -1 has to be
// written before the first search.
void Ready()
{
    if (s_ready) return;
    s_ready = true;
    for (Bank &b : s_banks)
        for (DebugMenuBinding &d : b.bindings) d = DebugMenuBinding{-1, 0, nullptr};
}

Bank *BankOf(int32_t item)
{
    Ready();
    if (item < 0 || item >= 2 * DEBUGMENU_ITEMS_PER_BANK) return nullptr;
    // Item 69 lies in bank 69 / 64 = 1, at slot 69 % 64 = 5; DebugMenu_AddItem builds the number
    // the opposite way.
    return &s_banks[item / DEBUGMENU_ITEMS_PER_BANK];
}
} // namespace

int32_t DebugMenu_AddItem(int bank, const char *text)
{
    Ready();
    if (bank < 0 || bank > 1) return -1;
    Bank &b = s_banks[bank];
    for (int i = 0; i < DEBUGMENU_ITEMS_PER_BANK; i++) {
        if (b.inUse[i]) continue;
        b.inUse[i] = 1;
        std::snprintf(b.text[i], sizeof b.text[i], "%s", (text && *text) ? text : "No heading specified");
        return bank * DEBUGMENU_ITEMS_PER_BANK + i;
    }
    return -1;
}

void DebugMenu_RemoveItem(int32_t item)
{
    Bank *b = BankOf(item);
    if (!b) return;
    b->inUse[item % DEBUGMENU_ITEMS_PER_BANK] = 0;
    // Item numbers are reused, so a binding left here would attach the old callback to the next
    // item given this slot.
    for (DebugMenuBinding &d : b->bindings)
        if (d.item == item) d = DebugMenuBinding{-1, 0, nullptr};
}

void DebugMenu_BindButton(int32_t item, int32_t action, DebugMenuCallback callback)
{
    Bank *b = BankOf(item);
    if (!b) return;
    // Nothing checks for an existing pair: binding the same item and action twice takes two
    // entries, and both run.
    for (DebugMenuBinding &d : b->bindings)
        if (d.item == -1) {
            d = DebugMenuBinding{item, action, callback};
            return;
        }
}

void DebugMenu_SetItemText(int32_t item, const char *text)
{
    Bank *b = BankOf(item);
    // The 64 is the row size of Bank::text; longer text is cut to 63 characters.
    if (b) std::snprintf(b->text[item % DEBUGMENU_ITEMS_PER_BANK], 64, "%s", text ? text : "");
}

int DebugMenu_IsItemInUse(int32_t item)
{
    Bank *b = BankOf(item);
    return b ? b->inUse[item % DEBUGMENU_ITEMS_PER_BANK] : 0;
}

const char *DebugMenu_GetItemText(int32_t item)
{
    Bank *b = BankOf(item);
    return b ? b->text[item % DEBUGMENU_ITEMS_PER_BANK] : "";
}

DebugMenuBinding *DebugMenu_GetBindings(int bank)
{
    Ready();
    return (bank == 0 || bank == 1) ? s_banks[bank].bindings : nullptr;
}

int DebugMenu_RunAction(int32_t item, int32_t action)
{
    Bank *b = BankOf(item);
    if (!b) return 0;
    int ran = 0;
    for (DebugMenuBinding &d : b->bindings)
        if (d.item == item && d.action == action && d.callback) {
            d.callback();
            ran++;
        }
    return ran;
}

void DebugMenu_Reset()
{
    s_ready = false;
    // Value-initialising sets the binding items to 0, not -1, so Ready must run again afterwards,
    // with s_ready already cleared.
    for (Bank &b : s_banks) b = Bank{};
    Ready();
}

const char (*DebugMenu_GetTexts(int bank))[64]
{
    Ready();
    return (bank == 0 || bank == 1) ? s_banks[bank].text : nullptr;
}

int DebugMenu_CountInUse(int bank)
{
    Ready();
    if (bank != 0 && bank != 1) return 0;
    int n = 0;
    for (int32_t mark : s_banks[bank].inUse) n += mark ? 1 : 0;
    return n;
}

void DebugMenu_ClearItems()
{
    Ready();
    for (Bank &b : s_banks) {
        for (int32_t &mark : b.inUse) mark = 0;
        for (DebugMenuBinding &d : b.bindings) d = DebugMenuBinding{-1, 0, nullptr};
    }
}
