// Stands in for the competition kind choice until it is built: only its
// custom-career flag.
#pragma once

void DIYSel_SetCustom(int custom);
int DIYSel_GetCustom();
