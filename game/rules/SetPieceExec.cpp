#include "game/rules/SetPieceExec.h"

namespace {

struct State {
    int done, success;
};
State s = {1, 0};

int Take()
{
    s.done = 1;
    s.success = 0;
    return 0;
}

} // namespace

void SetPieceExec_Init() { s = {1, 0}; }
void SetPieceExec_Reset() { s = {1, 0}; }
void SetPieceExec_Update() {}

int SetPieceExec_Request(int, int, const Vector4 *, const Vector4 *, float, float) { return Take(); }

int SetPieceExec_RequestFixedLoft(int, const Vector4 *, const Vector4 *, float, float, float) { return Take(); }

void SetPieceExec_GetResult(int *outDone, int *outSuccess, SetPieceKick *outTrial)
{
    if (outDone) *outDone = s.done;
    if (outSuccess) *outSuccess = s.success;
    if (outTrial) *outTrial = SetPieceKick{};
}
