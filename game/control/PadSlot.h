// The controller slot table: which controller port plays for which side, its
// index among the side's controllers and whether its user lets the game switch
// his man automatically; beside it the side controller table and the input
// switch that the penalty shoot-out turns off.
#pragma once

// 1 when the controller slot of the port is present and playing.
int PadSlot_IsActive(int port);
// The side the port plays for, -1 when unassigned.
int PadSlot_GetTeam(int port);
// The port's index among its side's controllers (port order), -1 when
// unassigned.
int PadSlot_GetTeamIndex(int port);
// 1 when the side has an n-th controller.
int PadSlot_HasTeamPad(int side, int n);
// The port of the side's n-th controller when that port's slot is present,
// else -1.
int PadSlot_GetTeamPad(int side, int n);
// Number of active ports of the side.
int PadSlot_CountTeamPads(int side);
// The n-th active port in port order: 1 with its side and port, 0 when there
// are fewer active ports.
int PadSlot_FindNthActive(int n, int *outSide, int *outPort);
// The automatic-switch setting of the side's n-th controller when its port
// is active (0 never switch, 1 switch), else 1.
int PadSlot_GetSwitchMode(int side, int n);
void PadSlot_SetInputEnabled(int on);
int PadSlot_IsInputEnabled();

// Match init: the table from the match set-up (PadSlot_Reset).
void PadSlot_Init();
// Every port unassigned and input enabled, then each port whose set-up entry
// names side 0 or 1 is given to that side (`MatchInfo_GetPortEntry`: side,
// then 1 when its user never wants automatic switching).
void PadSlot_Reset();
