#include "game/world/fx/FxCrowd.h"

namespace {
int s_stadiumView;
}

void FxCrowd_SetCrowdModel(const void *, uint32_t) {}
void FxCrowd_SetStadiumView(int flag) { s_stadiumView = flag; }
int FxCrowd_GetStadiumView() { return s_stadiumView; }
