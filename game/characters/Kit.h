// Stands in for the team kits until they are built: the start-up reads no
// kit data and makes no render targets, a kit is a record of what was asked
// for with no textures, and no team offers a choice of sleeve styles.
#pragma once

#include <cstdint>

// Kit data and kit render targets (start-up) and their shutdown.
void Kit_Init();
void Kit_DeInit();
// 1 from Kit_Init to Kit_DeInit.
int Kit_IsInitialised();

// One made kit: the team, strip (1 first, 0 second), style (0..4) and its
// two-letter name ("HM", "HG", "AM", "AG").
struct Kit {
    int32_t teamId;
    int32_t kitChoice;
    int32_t strip;
    int32_t style;
    char name[3];
    int32_t inUse;
};

// Makes a team's kit of one style into *out; 0 on success, 1 when no record
// is left (then *out is null).
int Kit_Create(Kit **out, int teamId, int kitChoice, int strip, int style, const char *name);
// Releases a kit made by Kit_Create and clears the pointer; null is ignored.
void Kit_Destroy(Kit **kit);
// 1 when the team's kit of that choice and strip comes in the style (no
// team's does until the kit data is read).
int Kit_HasStyle(int teamId, int kitChoice, int strip, int style);
// Kits made and not yet destroyed.
int Kit_GetLiveCount();
// 1 when either team's chosen strip has a black first shirt colour (no
// team's has while the kit data is not read).
int Kit_TeamWearsBlack();

struct Man;
// Per-man kit work: nothing is composited while no kit has textures.
void Kit_ApplyToModel(Kit *kit, void *model);
void Kit_ApplyBootsAndGloves(Man *man, int teamId, int headId);
void Kit_LayoutShirtText(Man *man);
void *Kit_CreateShirtBackTexture(Man *man);
void Kit_SetShirtBackTexture(void *model, void *texture);
