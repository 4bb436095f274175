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
    const SaveDescription was = *d;
    *d = SaveDescription{};
    d->released = was.released;
    for (float &w : d->shotVector) w = GKCAPTION_UNSET_MARKER;
    // The planner's parts stay until a save animation has used them.
    if (!was.animationSet) {
        memcpy(d->situation, was.situation, sizeof(d->situation));
        memcpy(d->step, was.step, sizeof(d->step));
        memcpy(d->shotVector, was.shotVector, sizeof(d->shotVector));
        d->situationSet = was.situationSet;
        d->stepSet = was.stepSet;
        d->shotVectorSet = was.shotVectorSet;
    }
    static const int kMarked[] = {0, 1, 2, 3, 15};
    for (int i : kMarked) d->planCandidate[i] = Bits(GKCAPTION_UNSET_MARKER);
    d->planCandidate[GKCAPTION_WORD_KIND] = (uint32_t)GKCAPTION_KIND_NONE;
    d->planCandidate[GKCAPTION_WORD_ANIM] = (uint32_t)-1;
    d->planCandidate[18] = d->planCandidate[19] = (uint32_t)-1;
}

void GKCaption_Init()
{
    s.description = SaveDescription{};
    s.description.animationSet = 1; // a full reset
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
void GKCaption_SetRushFlag(int value)
{
    s.rushFlag = value;
    s.description.rushing = value;
}

void GKCaption_SetSaveAnim(int animId)
{
    s.description.planCandidate[GKCAPTION_WORD_ANIM] = (uint32_t)animId;
    s.description.animationSet = 1;
}

void GKCaption_SetReachRecord(const void *words)
{
    if (!words) return;
    memcpy(s.description.situation, words, sizeof(s.description.situation));
    s.description.situationSet = 1;
}

void GKCaption_SetMeasureRecord(const void *words)
{
    if (!words) return;
    memcpy(s.description.step, words, sizeof(s.description.step));
    s.description.stepSet = 1;
}

void GKCaption_SetShotVector(const Vector4 *v)
{
    if (!v) return;
    s.description.shotVector[0] = v->x;
    s.description.shotVector[1] = v->y;
    s.description.shotVector[2] = v->z;
    s.description.shotVector[3] = v->w;
    s.description.shotVectorSet = 1;
}

void GKCaption_SetHeld(int value) { s.description.held = value; }
void GKCaption_SetContactResult(int value) { s.description.contactResult = value; }
void GKCaption_SetReleased(int value) { s.description.released = value; }
int GKCaption_GetReleased() { return s.description.released; }
void GKCaption_SetClearedForward(int value) { s.description.clearedForward = value; }

void GKCaption_Choose()
{
    s.index = GKCAPTION_INDEX_NOT_FOUND;
    GKCaption_ResetDescription(&s.description);
}
int GKCaption_GetRushFlag() { return s.rushFlag; }

const SaveDescription *GKCaption_GetDescription() { return &s.description; }

int GKCaption_GetIndex() { return s.index; }
