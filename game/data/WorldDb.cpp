#include "game/data/WorldDb.h"

namespace {
struct PlayerPositions {
    int playerId;
    int position[2];
};
constexpr int kPlayers = 64;
PlayerPositions s_players[kPlayers];
int s_playerCount;

PlayerPositions *Find(int playerId)
{
    for (int i = 0; i < s_playerCount; i++)
        if (s_players[i].playerId == playerId) return &s_players[i];
    return nullptr;
}
} // namespace

void WorldDb_CheckAllClubs() {}

int WorldDb_GetPlayerPosition(int playerId, int k)
{
    if (k != 0 && k != 1) return 0;
    const PlayerPositions *p = Find(playerId);
    return p ? p->position[k] : 0;
}

void WorldDb_SetPlayerPosition(int playerId, int k, int position)
{
    if (k != 0 && k != 1) return;
    PlayerPositions *p = Find(playerId);
    if (!p) {
        if (s_playerCount >= kPlayers) return;
        p = &s_players[s_playerCount++];
        *p = PlayerPositions{playerId, {0, 0}};
    }
    p->position[k] = position;
}

int32_t WorldDb_GetPlayerKey(int32_t playerId) { return playerId; }

int WorldDb_GetEditionClub() { return 1; }
int WorldDb_GetEditionClubAt(int) { return 14; }
