/*
 * Queues typed characters between FrontEnd_PushChar and FrontEnd_PopChar, and hands out pointers
 * to two static squad picks, so a reset shows through pointers taken earlier.
 */
#include "game/ui/FrontEnd.h"

#include "game/data/SquadPick.h"

namespace {
int s_ring[FRONTEND_CHAR_RING];
int s_head;
int s_count;
SquadPick s_picks[2] = {{0, 0, -1}, {1, 0, -1}};
} // namespace

void FrontEnd_PushChar(int character)
{
    // With 128 characters held, (s_head + 128) % 128 is s_head itself: the oldest is overwritten,
    // so s_head must then step on.
    s_ring[(s_head + s_count) % FRONTEND_CHAR_RING] = character;
    if (s_count < FRONTEND_CHAR_RING)
        s_count++;
    else
        s_head = (s_head + 1) % FRONTEND_CHAR_RING;
}

int FrontEnd_PopChar()
{
    if (s_count == 0)
        return -1;
    int c = s_ring[s_head];
    s_head = (s_head + 1) % FRONTEND_CHAR_RING;
    s_count--;
    return c;
}

void FrontEnd_Update() {}

SquadPick *FrontEnd_GetSquadPick(int side) { return side == 0 || side == 1 ? &s_picks[side] : nullptr; }

void FrontEnd_FreeSquadPicks()
{
    s_picks[0] = SquadPick{0, 0, -1};
    s_picks[1] = SquadPick{1, 0, -1};
}

void FrontEnd_Shutdown() {}
void FrontEnd_FreeResourceTable() {}
