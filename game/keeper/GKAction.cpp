#include "game/keeper/GKAction.h"

#include "Core/math/MathFunctions.h"

int GKAction_IsSaveAnim(int) { return 0; }

int GKAction_GetSaveAnimInfo(int, Vector4 *outOffset, float *outTime)
{
    if (outOffset) *outOffset = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    if (outTime) *outTime = 0.0f;
    return 0;
}

void GKAction_Init() {}

void GKAction_PrepareContact(ActionPlan *, BallState *, Footballer *) {}
