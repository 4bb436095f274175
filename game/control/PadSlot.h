// The human controller slots of a match.
#pragma once

// 1 when the controller slot of the port is present and playing.
int PadSlot_IsActive(int port);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void PadSlot_Init();
