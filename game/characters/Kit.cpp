#include "game/characters/Kit.h"

#include <cstring>

namespace {
int s_initialised;
// The match makes four kits; the front-end preview as many.
constexpr int kKitRecords = 4;
Kit s_kits[kKitRecords];
} // namespace

void Kit_Init() { s_initialised = 1; }
void Kit_DeInit() { s_initialised = 0; }
int Kit_IsInitialised() { return s_initialised; }

int Kit_Create(Kit **out, int teamId, int kitChoice, int strip, int style, const char *name)
{
    if (!out) return 1;
    *out = nullptr;
    for (Kit &k : s_kits) {
        if (k.inUse) continue;
        k = Kit{teamId, kitChoice, strip, style, {0, 0, 0}, 1};
        if (name) strncpy(k.name, name, sizeof k.name - 1);
        *out = &k;
        return 0;
    }
    return 1;
}

void Kit_Destroy(Kit **kit)
{
    if (!kit || !*kit) return;
    for (Kit &k : s_kits)
        if (&k == *kit) k.inUse = 0;
    *kit = nullptr;
}

int Kit_HasStyle(int, int, int, int) { return 0; }

int Kit_GetLiveCount()
{
    int n = 0;
    for (const Kit &k : s_kits) n += k.inUse ? 1 : 0;
    return n;
}

void Kit_ApplyToModel(Kit *, void *) {}
void Kit_ApplyBootsAndGloves(Man *, int, int) {}
void Kit_LayoutShirtText(Man *) {}
void *Kit_CreateShirtBackTexture(Man *) { return nullptr; }
void Kit_SetShirtBackTexture(void *, void *) {}

int Kit_TeamWearsBlack() { return 0; }
