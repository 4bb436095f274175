#include "game/actions/Receive.h"

void Receive_Start() {}
void Receive_End() {}
void Receive_Update() {}
int Receive_ClassifyTrap(int, float) { return 0; }
int Receive_GetStandAnim(int, int) { return 1452; }
