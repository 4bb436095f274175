#include "game/devtools/GKTestBed.h"

namespace {
int s_active;
int s_positioning;
} // namespace

void GKTestBed_Activate(int flag) { s_active = flag ? 1 : 0; }
int GKTestBed_IsActive() { return s_active; }
void GKTestBed_SetPositioning(int positioning) { s_positioning = positioning; }
int GKTestBed_IsPositioning() { return s_active && s_positioning != 0; }
int GKTestBed_HoldsKeeper() { return s_active && s_positioning == 1; }
void GKTestBed_PadStep() {}
