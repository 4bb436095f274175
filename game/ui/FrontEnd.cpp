#include "game/ui/FrontEnd.h"

#include "game/data/SquadPick.h"
#include "game/shell/ServiceLog.h"

namespace {
int s_ring[FRONTEND_CHAR_RING];
int s_head;
int s_count;
SquadPick s_picks[2] = {{0}, {1}};
} // namespace

void FrontEnd_PushChar(int character)
{
    ServiceLog_Record("FrontEnd_PushChar", character);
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

void FrontEnd_Update() { ServiceLog_Record("FrontEnd_Update", 0); }

SquadPick *FrontEnd_GetSquadPick(int side)
{
    ServiceLog_Record("FrontEnd_GetSquadPick", side);
    return side == 0 || side == 1 ? &s_picks[side] : nullptr;
}

void FrontEnd_FreeSquadPicks() { ServiceLog_Record("FrontEnd_FreeSquadPicks", 0); }
void FrontEnd_Shutdown() { ServiceLog_Record("FrontEnd_Shutdown", 0); }
void FrontEnd_FreeResourceTable() { ServiceLog_Record("FrontEnd_FreeResourceTable", 0); }
