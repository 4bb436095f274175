#include "game/presentation/CutsceneDirector.h"

namespace {
constexpr int kCatalogue[] = {5, 11, 12, 13, 15, 16, 17, 18, 19, 28, 29, 31};
int s_afterFoul;
} // namespace

void CutsceneDirector_Reset() { s_afterFoul = 0; }

int Cutscene_HasEvent(int event)
{
    for (int e : kCatalogue)
        if (e == event) return 1;
    return 0;
}

int Cutscene_PlayEvent(int, int) { return 0; }
void Cutscene_SetAfterFoul(int flag) { s_afterFoul = flag ? 1 : 0; }
int Cutscene_IsAfterFoul() { return s_afterFoul; }
