// Stands in for the in-match overlay screen until it is built: it draws
// nothing. It keeps its state word and, per side, the management request a
// port raised with its management action.
#pragma once

// The overlay screen's state word; 1 while the match statistics screen
// covers the match (the pause check is then skipped).
void Dummy_SetState(int value);
int Dummy_GetState();
// A port's management action: the port's match-info entry kind selects the
// side (0 home, 1 away; ports without an entry and other kinds are ignored).
// A raised request of that side is cleared; otherwise, unless a replay is
// active, the side's request is raised by the port.
void Dummy_ToggleSideMarker(int port);
// The port that raised the side's management request; -1 when none.
int Dummy_GetManagementRequest(int side);

// An incident line of the overlay: kind 0 booking, 1 sending-off, 2 offside,
// 3 injury, for the man; the last one is kept.
void Dummy_SetIncident(int kind, int team, int slot);
// The last incident's kind, team and slot; 0 when there has been none.
int Dummy_GetLastIncident(int *outKind, int *outTeam, int *outSlot);
