// Stands in for the tooltips and the footer bar until they are built: the
// front end's start readies them; the current line holds no texts yet, only
// whether it was last laid out compact (a popup open).
#pragma once

void Tooltip_Init();
int Tooltip_IsInitialised();
// Rebuilds and lays out the current line; compact while a popup is open.
void Tooltip_Refresh(int compact);
// The layout of the last rebuild (0 before any).
int Tooltip_IsCompact();
