#include "game/screens/PauseMen.h"

namespace {
int s_port = -1;
int s_result;
int s_returnToCareer;
} // namespace

void PauseMen_SetFlag(int port) { s_port = port; }
int PauseMen_GetFlag() { return s_port; }
int PauseMen_GetPort() { return s_port; }
void PauseMen_SetResult(int value) { s_result = value; }
int PauseMen_GetResult() { return s_result; }
void PauseMen_SetReturnToCareer(int origin) { s_returnToCareer = origin; }
int PauseMen_GetReturnToCareer() { return s_returnToCareer; }
