/*
 * Finds a game state's functions by walking a constant table in order; the count comes from the
 * same table, so it follows when a row is added.
 */
#include "game/shell/GameState.h"

#include "game/screens/TeamMgmt.h"

namespace {

const GameStateDescriptor kStates[] = {
    {GAMESTATE_TEAM_MANAGEMENT, TeamMgmt_Init, nullptr, TeamMgmt_DeInit, TeamMgmt_Update, TeamMgmt_Render},
};
static_assert(GAMESTATE_TEAM_MANAGEMENT == TEAMMGMT_GAME_STATE, "the team management's state id");

} // namespace

const GameStateDescriptor *GameState_Find(int id)
{
    for (const GameStateDescriptor &d : kStates)
        if (d.id == id) return &d;
    return nullptr;
}

int GameState_GetCount() { return (int)(sizeof kStates / sizeof kStates[0]); }
