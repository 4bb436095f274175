// The controller slot table: which controller port plays for which side.
// Stands in for human control until it is built: the match init leaves every
// port unassigned, so no port is active; `PadSlot_Reset` fills the table from
// the match set-up's port assignments.
#pragma once

// 1 when the controller slot of the port is present and playing.
int PadSlot_IsActive(int port);
// The side the port plays for, -1 when unassigned.
int PadSlot_GetTeam(int port);
// The port's index among its side's controllers (port order), -1 when
// unassigned.
int PadSlot_GetTeamIndex(int port);
// Number of active ports of the side.
int PadSlot_CountTeamPads(int side);

// Match init: every port unassigned.
void PadSlot_Init();
// Every port unassigned, then each port whose set-up entry names side 0 or 1
// is given to that side (`MatchInfo_GetPortEntry`).
void PadSlot_Reset();
