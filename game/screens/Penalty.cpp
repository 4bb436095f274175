#include "game/screens/Penalty.h"

namespace {
int s_frames[2];
}

void Penalty_SetKitFrames(int home, int away)
{
    s_frames[0] = home < 0 ? 0 : home;
    s_frames[1] = away < 0 ? 0 : away;
}

int Penalty_GetKitFrame(int side) { return side == 0 || side == 1 ? s_frames[side] : 0; }
