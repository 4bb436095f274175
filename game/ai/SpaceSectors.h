// Space sectors around a man: for each of the sixteen compass sectors round
// him, whether an opponent stands near, at middle or at far range in it, how
// far the nearest one is and who he is. One shared table is rebuilt each
// frame for a computer-controlled ball holder; callers may fill their own.
#pragma once
#include <cstdint>

constexpr int SPACESECTORS_COUNT = 16;
constexpr float SPACESECTORS_NONE_DISTANCE = 104.92f;

struct SpaceSectorTable {
    int32_t nearFlag[SPACESECTORS_COUNT]; // an opponent closer than 6 m
    int32_t midFlag[SPACESECTORS_COUNT];  // 6 m or more, closer than 18 m
    int32_t farFlag[SPACESECTORS_COUNT];  // 18 m or more, closer than 24 m
    float freeDistance[SPACESECTORS_COUNT];
    int32_t nearestOpponent[SPACESECTORS_COUNT]; // slot, -1 none
};

// Match init: shared table reset, range limits 6, 18 and 24 m.
void SpaceSectors_Init();
// Every flag 0, free distances 104.92, nearest opponents -1.
void SpaceSectors_Reset(SpaceSectorTable *table);
// Fills the table for the man (team, slot) against every slot of the other
// team; an opponent counts in his own sector and in the neighbour on the side
// of the nearer sector boundary. Nothing for an invalid team or slot (the
// table is still reset).
void SpaceSectors_Build(SpaceSectorTable *table, int team, int slot);
// Widens the near flags round opponents closer than 1.75 m to the two
// sectors either side.
void SpaceSectors_Spread(SpaceSectorTable *table);
// Per frame: for a computer-controlled holder the shared table is built and
// spread; otherwise it keeps its last contents.
void SpaceSectors_Update();
const SpaceSectorTable *SpaceSectors_Get();
