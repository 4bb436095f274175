#include "game/rules/SetPieceSupport.h"

namespace {
Vector4 (*s_targets)[11] = nullptr;
} // namespace

void SetPieceSupport_Init(Vector4 (*targets)[11]) { s_targets = targets; }
void SetPieceSupport_DeInit() {}

void SetPieceSupport_FilterWallList(int, const int flagsIn[11], const int *listIn, int n, int flagsOut[11],
                                    int *listOut, int *countOut)
{
    for (int i = 0; i < 11; i++) flagsOut[i] = flagsIn[i];
    int count = 0;
    for (int i = 0; i < n && i < 11; i++) listOut[count++] = listIn[i];
    *countOut = count;
}

void SetPieceSupport_AssignCornerMen(int, const int flagsIn[11], int flagsOut[11])
{
    for (int i = 0; i < 11; i++) flagsOut[i] = flagsIn[i];
}
