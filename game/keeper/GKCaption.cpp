#include "game/keeper/GKCaption.h"

#include <cstring>

namespace {

struct {
    SaveDescription description;
    int index;
    int outputMode;
    int initialised;
    int rushFlag;
} s;

uint32_t Bits(float f)
{
    uint32_t u;
    memcpy(&u, &f, sizeof(u));
    return u;
}

} // namespace

void GKCaption_ResetDescription(SaveDescription *d)
{
    if (!d) return;
    *d = SaveDescription{};
    static const int kMarked[] = {0, 1, 2, 3, 15};
    for (int i : kMarked) d->planCandidate[i] = Bits(GKCAPTION_UNSET_MARKER);
    d->planCandidate[GKCAPTION_WORD_KIND] = (uint32_t)GKCAPTION_KIND_NONE;
    d->planCandidate[GKCAPTION_WORD_ANIM] = (uint32_t)-1;
    d->planCandidate[18] = d->planCandidate[19] = (uint32_t)-1;
}

void GKCaption_Init()
{
    GKCaption_ResetDescription(&s.description);
    s.index = GKCAPTION_INDEX_NONE;
    s.outputMode = GKCAPTION_OUTPUT_MODE_START;
    s.initialised = 1;
}

void GKCaption_SetPlanCandidate(const void *words)
{
    if (!words) return;
    memcpy(s.description.planCandidate, words, sizeof(s.description.planCandidate));
    s.description.animationSet = 0;
}

void GKCaption_SetNoPlan(int value) { s.description.noPlan = value; }
void GKCaption_SetRushFlag(int value) { s.rushFlag = value; }
int GKCaption_GetRushFlag() { return s.rushFlag; }

const SaveDescription *GKCaption_GetDescription() { return &s.description; }

int GKCaption_GetIndex() { return s.index; }
