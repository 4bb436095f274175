// Menu input: the menu actions of the four controller ports.
#pragma once

constexpr int MENUNAV_NO_ACTION = 22;

// Reads the menu actions of the four ports.
void MenuNav_PollPorts();
// The port's menu action last polled; 22 = no action.
int MenuNav_GetPortAction(int port);
