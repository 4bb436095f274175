// The player arrow marker. A stand-in until the player actions are built: its
// entries, called by the match handler, do nothing.
#pragma once

void PlayerMarker_Init();
