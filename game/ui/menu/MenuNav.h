// Menu navigation: one menu action per port and frame, decoded from the
// port's action slots, with press-to-release suppression and key repeat.
#pragma once
#include "game/ui/menu/PadMap.h"

constexpr int MENUNAV_NO_ACTION = 22;

void MenuNav_Init();
void MenuNav_DeInit();
int MenuNav_IsInitialised();
// Decodes every port (initialising the module on first use).
void MenuNav_PollPorts();
void MenuNav_UpdatePort(int port);
// Port 0 on a keyboard answers from the raw keyboard's keys; 22 = none.
int MenuNav_GetPortAction(int port);
float MenuNav_GetPortAmount(int port);
int MenuNav_GetPortDiagonal(int port);
int MenuNav_GetPortRawAction(int port);
float MenuNav_GetPortRawAmount(int port);
int MenuNav_IsActionOnAnyPort(int action);
void MenuNav_SetSuppress(int port, int on);
int MenuNav_GetSuppress(int port);
void MenuNav_SetEnabled(int on);
// Replaces the key-to-slot table used for reading; returns the previous one.
const PadKeySlot *MenuNav_SetActionTable(const PadKeySlot *table);
void MenuNav_SetRepeatIntervals(int fastMs, int slowMs);
void MenuNav_ResetRepeatIntervals();
void MenuNav_SetPortInUse(int port, int on);
void MenuNav_ClearPortsInUse();
