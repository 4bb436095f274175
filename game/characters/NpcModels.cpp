/*
 * Uses a cutscene id directly as the non-player index, after a range check.
 */
#include "game/characters/NpcModels.h"

#include "game/characters/NonPlayer.h"

static_assert(NPCMODELS_COUNT == NONPLAYER_COUNT, "one id per non-player");

Man *NpcModels_Get(int id) { return id >= 0 && id < NPCMODELS_COUNT ? NonPlayer_GetMan(id) : nullptr; }
