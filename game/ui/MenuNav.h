// Stands in for the menu input of the four controller ports until it is
// built: no port has a menu action (22).
#pragma once

constexpr int MENUNAV_NO_ACTION = 22;

// Reads the menu actions of the four ports.
void MenuNav_PollPorts();
// The port's menu action last polled; 22 = no action.
int MenuNav_GetPortAction(int port);
// A port's suppress-until-release flag (the front end clears it each frame).
void MenuNav_SetSuppress(int port, int on);
int MenuNav_GetSuppress(int port);
