// The possessor brain's holder watch: who holds the ball. Its least form
// reads the possession module directly.
#pragma once

// The holder's team and slot; -1 and -1 when no man holds the ball.
void HolderWatch_GetHolder(int *team, int *slot);
