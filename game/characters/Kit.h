// Stands in for the team kits until they are built: the start-up reads no
// kit data and makes no render targets; only whether the module is started
// is kept.
#pragma once

// Kit data and kit render targets (start-up) and their shutdown.
void Kit_Init();
void Kit_DeInit();
// 1 from Kit_Init to Kit_DeInit.
int Kit_IsInitialised();

struct Man;
// Per-man kit work: nothing is composited while no kit is made.
void Kit_ApplyToModel(int kitSlot, void *model);
void Kit_ApplyBootsAndGloves(Man *man, int teamId, int headId);
void Kit_LayoutShirtText(Man *man);
void *Kit_CreateShirtBackTexture(Man *man);
void Kit_SetShirtBackTexture(void *model, void *texture);
