// Stands in for the options screen until it is built: it keeps each port's
// player-arrow option.
#pragma once

void Options_SetPortArrows(int port, int arrowMode);
// The port's arrow option; 0 for a port outside 0 to 3.
int Options_GetPortArrows(int port);
// The settings' player-arrow option shown to a user who picks his arrows.
int Options_GetPlayerArrows();
// The score and clock display option (0 always on, 1 while the ball is dead).
int Options_GetScoreDisplay();
