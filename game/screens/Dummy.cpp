#include "game/screens/Dummy.h"

#include "game/data/MatchInfo.h"
#include "game/presentation/Replay.h"

namespace {
int s_state;
int s_requestPort[2] = {-1, -1};
int s_incident[3];
int s_hasIncident;
} // namespace

void Dummy_SetState(int value) { s_state = value; }
int Dummy_GetState() { return s_state; }

void Dummy_ToggleSideMarker(int port)
{
    if (port < 0 || port > 3) return;
    const int side = MatchInfo_GetPortEntry(port)->side;
    if (side != 0 && side != 1) return;
    if (s_requestPort[side] >= 0)
        s_requestPort[side] = -1;
    else if (!Replay_IsActive())
        s_requestPort[side] = port;
}

int Dummy_GetManagementRequest(int side) { return (side == 0 || side == 1) ? s_requestPort[side] : -1; }

void Dummy_SetIncident(int kind, int team, int slot)
{
    s_incident[0] = kind;
    s_incident[1] = team;
    s_incident[2] = slot;
    s_hasIncident = 1;
}

int Dummy_GetLastIncident(int *outKind, int *outTeam, int *outSlot)
{
    if (outKind) *outKind = s_incident[0];
    if (outTeam) *outTeam = s_incident[1];
    if (outSlot) *outSlot = s_incident[2];
    return s_hasIncident;
}
