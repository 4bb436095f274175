// Team role pairs. A stand-in until the team AI is built: its entries, called
// by the match handler, do nothing.
#pragma once

void TeamRoles_Update();
void TeamRoles_OnControlGained();
