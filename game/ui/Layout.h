// The 2D layout layer of the front end.
#pragma once

void Layout_Init();
// The layout menu's primary port (0 to 3; stays 0).
int Layout_GetPrimaryPort();
