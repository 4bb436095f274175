// Controller input to action requests. A stand-in until user control is
// built: its entries, called by the match handler, do nothing.
#pragma once

void PadInput_UpdatePad(int port);
// A direction that picks a tactic routine slot of the team: +x slot 0,
// +z slot 1, -z slot 2, -x slot 3 (x first). Port -1 keeps no edges, so any
// non-zero direction switches.
void PadInput_UpdateRoutineStick(int team, int x, int z, int port);
