// The shell's game-state table: one descriptor per game state, found by its
// id. The in-game team management (10) is the one registered; nothing in
// play selects it.
#pragma once

enum GameStateId {
    GAMESTATE_TEAM_MANAGEMENT = 10,
};

struct GameStateDescriptor {
    int id;
    int (*init)();
    int (*secondInit)(); // may be null
    int (*deinit)();
    int (*update)();
    int (*render)();
};

// The descriptor of the state, or null for an id the table does not hold.
const GameStateDescriptor *GameState_Find(int id);
int GameState_GetCount();
