#include "game/actions/ActionRequest.h"

#include "game/control/ActiveMan.h"

void ActionRequest_Init() {}
void ActionRequest_Reset() {}
void ActionRequest_BufferReset() {}
void ActionRequest_Update() {}
void ActionRequest_UpdateBuffered() {}
int ActionRequest_HasBuffered() { return 0; }
void ActionRequest_OnExecuted(int, int, int) {}

void ActionRequest_BeginFrame() {}

int ActionRequest_MoveClassOf(int code)
{
    switch (code) {
    case 68: case 79: case 80: case 105: case 106: case 107: case 108:
    case 109: case 122: case 124: case 125: case 129: case 132:
        return 5;
    case 71: case 72: case 85: case 86: case 130:
        return 3;
    case 81: case 110:
        return 0;
    case 97:
        return 6;
    case 111: case 112:
        return 2;
    default:
        return 4;
    }
}

int ActionRequest_TeamHasHumanMan(int team)
{
    for (int m = 0; m < 11; m++)
        if (ActiveMan_IsHumanControlled(team, m)) return 1;
    return 0;
}
