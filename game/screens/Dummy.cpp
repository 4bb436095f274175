#include "game/screens/Dummy.h"

#include "game/data/MatchInfo.h"
#include "game/presentation/Replay.h"

namespace {
int s_state;
int s_requestPort[2] = {-1, -1};
} // namespace

void Dummy_SetState(int value) { s_state = value; }
int Dummy_GetState() { return s_state; }

void Dummy_ToggleSideMarker(int port)
{
    if (port < 0 || port > 3) return;
    const int side = MatchInfo_GetPortEntry(port)->kind;
    if (side != 0 && side != 1) return;
    if (s_requestPort[side] >= 0)
        s_requestPort[side] = -1;
    else if (!Replay_IsActive())
        s_requestPort[side] = port;
}

int Dummy_GetManagementRequest(int side) { return (side == 0 || side == 1) ? s_requestPort[side] : -1; }
