// Precomputed reach data of the action animations. A stand-in until the
// player actions are built: its entries, called by the match handler, do
// nothing.
#pragma once

void ActionAnimData_Init();
void ActionAnimData_BuildOptionRecords();
void ActionAnimData_Reset();
