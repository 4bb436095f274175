// The world database of clubs, teams and players.
#pragma once
#include <cstdint>

// Start-up walk of every club.
void WorldDb_CheckAllClubs();

// Playing position byte k (0 or 1) of the player; 0 (goalkeeper) when unknown.
int WorldDb_GetPlayerPosition(int playerId, int k);

// The player's 32-bit key; 0 when unknown (least form: the id itself).
int32_t WorldDb_GetPlayerKey(int32_t playerId);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
int WorldDb_GetEditionClub();
int WorldDb_GetEditionClubAt(int a0);
