// Stands in for the team kits until they are built: the start-up reads no
// kit data and makes no render targets; only whether the module is started
// is kept.
#pragma once

// Kit data and kit render targets (start-up) and their shutdown.
void Kit_Init();
void Kit_DeInit();
// 1 from Kit_Init to Kit_DeInit.
int Kit_IsInitialised();
