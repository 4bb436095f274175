/*
 * Turns a face setting and animation weights into a list of weighted morph targets and blends them
 * over a base shape, writing into a model's first mesh or another shape. Both Apply functions fill
 * the one shared request through Build and use it at once, so its contents hold only until the
 * next call. ManBlend_UpdateAll repeats this for the near heads, choosing which track set and time
 * drive each one.
 */
#include "game/characters/ManBlend.h"

#include "game/characters/AnimBank.h"
#include "game/characters/AnimMorph.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/characters/Morph.h"
#include "game/characters/MorphTrack.h"
#include "game/characters/Shape.h"

#include <cstring>

namespace {
ManBlendHooks s_hooks;
}

void ManBlend_SetHooks(const ManBlendHooks *hooks) { s_hooks = hooks ? *hooks : ManBlendHooks{}; }

namespace {

const int kChoiceCounts[FACE_CHOICES] = {4, 3, 6, 8, 3, 3};

MorphRequest s_request;

const void *ChoiceTarget(int group, int i)
{
    switch (group) {
    case 0: return HeadLoad_GetGroupTarget0(i);
    case 1: return HeadLoad_GetGroupTarget1(i);
    case 2: return HeadLoad_GetGroupTarget2(i);
    case 3: return HeadLoad_GetGroupTarget3(i);
    case 4: return HeadLoad_GetGroupTarget4(i);
    default: return HeadLoad_GetGroupTarget5(i);
    }
}

void Build(const void *base, const FaceSetting *face, const float *weights)
{
    MorphRequest &r = s_request;
    r.remap = (const int32_t *)HeadLoad_GetRemapList();
    r.remapCount = HeadLoad_GetRemapCount();
    r.base = base;
    Morph_Clear(&r);
    if (face) {
        for (int g = 0; g < FACE_CHOICES; ++g) {
            const int c = face->choices[g];
            // Only a target of the group: never an index past it.
            if (c >= 0 && c < kChoiceCounts[g]) Morph_Push(&r, ChoiceTarget(g, c), 1.0f);
        }
        for (int i = 0; i < FACE_SLIDERS; ++i)
            if (face->sliders[i] != 0.0f) Morph_Push(&r, HeadLoad_GetSliderTarget(i), face->sliders[i]);
    }
    if (weights)
        for (int i = 0; i < ANIM_MORPHS; ++i)
            if (weights[i] != 0.0f) Morph_Push(&r, HeadLoad_GetAnimTarget(i), weights[i]);
}

} // namespace

int ManBlend_GetChoiceCount(int group) { return group >= 0 && group < FACE_CHOICES ? kChoiceCounts[group] : 0; }

void ManBlend_ClearFace(FaceSetting *face)
{
    if (!face) return;
    memset(face, 0, sizeof *face);
    // The count itself is the first index Build rejects: in group 3, 7 is the last target and 8
    // pushes nothing. Zeros alone would select the first target of every group at full weight.
    for (int g = 0; g < FACE_CHOICES; ++g) face->choices[g] = kChoiceCounts[g];
}

void ManBlend_ApplyToModel(SmodelRecord *model, const void *base, const FaceSetting *face, const float *weights)
{
    if (!model || !base) return;
    Build(base, face, weights);
    Morph_ApplyFirstMesh(model, &s_request);
}

void ManBlend_ApplyToShape(void *target, const void *base, const FaceSetting *face, const float *weights)
{
    void *work = Morph_GetWork();
    if (!target || !base || !work || Shape_GetCount(target) != Shape_GetCount(base)) return;
    Build(base, face, weights);
    // The blend goes to the work shape first, so a failure leaves target untouched and target may
    // be the base itself. Only the points, 8 bytes each, are copied over; target keeps its own
    // header.
    if (Morph_Blend(work, &s_request) != 0) return;
    memcpy((uint8_t *)target + SHAPE_HEADER, (const uint8_t *)work + SHAPE_HEADER, 8 * (size_t)Shape_GetCount(base));
}

void ManBlend_UpdateAll()
{
    if (!Man_GetMorphSwitch()) return;
    for (Man *m = Man_GetFirst(); m; m = m->next) {
        if (m->lod != 0 || !m->inView || !m->visible) continue;
        // Weights start from zero, so a man with no usable track set gets his plain base head back
        // instead of keeping last frame's expression.
        memset(m->morphWeights, 0, sizeof m->morphWeights);
        const MorphTrackSet *set;
        float time;
        // An override wins over a replay, and a replay over the current animation; each source
        // brings its own clock.
        if (m->overrideMorph) {
            set = m->overrideMorph;
            time = m->overrideMorphTime;
        } else if (s_hooks.replayActive && s_hooks.replayActive()) {
            set = AnimMorph_Get(m->replaySlot);
            time = m->replayTime;
        } else {
            set = AnimMorph_Get(m->current.slot);
            time = ManAnim_GetFrame(m);
        }
        if (set && set->data) MorphTrack_Evaluate(time * 0.025f, m->morphWeights, set);
        if (m->headShape) ManBlend_ApplyToModel((SmodelRecord *)m->heads[0], m->headShape, nullptr, m->morphWeights);
    }
}
