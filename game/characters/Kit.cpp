#include "game/characters/Kit.h"

#include "game/characters/ShirtText.h"

#include <cstring>

namespace {
int s_initialised;
// The match makes four kits; the front-end preview as many.
constexpr int kKitRecords = 4;
Kit s_kits[kKitRecords];
} // namespace

void Kit_Init()
{
    ShirtText_Init();
    s_initialised = 1;
}
void Kit_DeInit()
{
    ShirtText_Shutdown();
    s_initialised = 0;
}
int Kit_IsInitialised() { return s_initialised; }

int Kit_Create(Kit **out, int teamId, int kitChoice, int strip, int style, const char *name)
{
    if (!out) return 1;
    *out = nullptr;
    for (Kit &k : s_kits) {
        if (k.inUse) continue;
        memset(&k, 0, sizeof k);
        k.teamId = teamId;
        k.kitChoice = kitChoice;
        k.strip = strip;
        k.style = style;
        k.inUse = 1;
        k.archedName = 1;
        k.nameHeight = 26;
        k.numberHeight = 82;
        k.distanceLevel = -1;
        if (name) strncpy(k.name, name, sizeof k.name - 1);
        Kit_SetTextColours(&k, teamId, strip, style);
        *out = &k;
        return 0;
    }
    return 1;
}

void Kit_Destroy(Kit **kit)
{
    if (!kit || !*kit) return;
    for (Kit &k : s_kits)
        if (&k == *kit) {
            ShirtText_ReleaseKitPalette(&k);
            k.inUse = 0;
        }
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
void Kit_SetShirtBackTexture(void *, void *) {}
