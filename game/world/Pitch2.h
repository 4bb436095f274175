// Stands in for the pitch until it is built: it keeps the mowing pattern
// the front end chose for the next match.
#pragma once

void Pitch2_SetPattern(int pattern);
int Pitch2_GetPattern();
