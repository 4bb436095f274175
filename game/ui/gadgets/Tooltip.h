// Stands in for the tooltips and the footer bar until they are built: the
// front end's start readies them; there is no tooltip line to show.
#pragma once

void Tooltip_Init();
int Tooltip_IsInitialised();
