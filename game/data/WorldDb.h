// Stands in for the world database of clubs, teams and players until it is
// built: no database is loaded; a player's key is his id, his position bytes
// are 0 (goalkeeper) unless set, and the edition's club is club 1 with club
// 14 at every place of its list.
#pragma once
#include <cstdint>

// Start-up walk of every club.
void WorldDb_CheckAllClubs();

// Playing position byte k (0 or 1) of the player; 0 (goalkeeper) when unknown.
int WorldDb_GetPlayerPosition(int playerId, int k);
// Sets a player's position byte k (0 or 1); up to 64 players are kept.
void WorldDb_SetPlayerPosition(int playerId, int k, int position);

// The player's 32-bit key; 0 when unknown.
int32_t WorldDb_GetPlayerKey(int32_t playerId);

// The edition's club and the club at an index of its list.
int WorldDb_GetEditionClub();
int WorldDb_GetEditionClubAt(int index);
