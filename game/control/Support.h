// Support positions and the ball into space. A stand-in until user control is
// built: its entries, called by the match handler, do nothing.
#pragma once

void Support_Init();
void Support_InitHook();
void Support_Hook();
void Support_UpdateGrid();
