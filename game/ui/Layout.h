// Stands in for the 2D layout layer of the front end until it is built: it
// keeps whether it is initialised; its primary port stays 0.
#pragma once

void Layout_Init();
// The menus' shutdown: the layout runtime is no longer initialised.
void Layout_Shutdown();
int Layout_IsInitialised();
// The layout menu's primary port (0 to 3).
int Layout_GetPrimaryPort();
// The port that drives the layout menu (0 to 3).
void Layout_SetActivePort(int port);
int Layout_GetActivePort();
