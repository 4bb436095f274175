// Formation: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void Formation_LoadPositions();
void Formation_FreePositions();
