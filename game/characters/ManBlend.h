// Face and animation morphs of the footballers' level-0 heads: the face
// setting baked once into a head's own shape, and the per-frame animation
// weights from the current animation's morph tracks applied on top for the
// men drawn at level of detail 0.
#pragma once
#include <cstdint>

struct SmodelRecord;

constexpr int FACE_CHOICES = 6;
constexpr int FACE_SLIDERS = 30;
constexpr int ANIM_MORPHS = 35;

// Six exclusive shape choices (a target of the group, or the group's count
// for none) and thirty slider weights.
struct FaceSetting {
    int32_t choices[FACE_CHOICES];
    float sliders[FACE_SLIDERS];
};

// Targets in each choice group (also each group's value meaning none).
int ManBlend_GetChoiceCount(int group);
// A face setting that changes nothing.
void ManBlend_ClearFace(FaceSetting *face);

// Builds the request (choices at weight 1, nonzero sliders, nonzero
// animation weights; a choice out of range is skipped) over the head remap
// list and writes the points into the model's first skin.
void ManBlend_ApplyToModel(SmodelRecord *model, const void *base, const FaceSetting *face, const float *weights);
// The same into a shape with as many points (target = base in place).
void ManBlend_ApplyToShape(void *target, const void *base, const FaceSetting *face, const float *weights);

// Per frame: every active Man at level 0, in view and visible (with the
// morph switch on) gets his animation weights from his morph tracks at his
// frame x 0.025, and his level-0 head the morphed shape.
void ManBlend_UpdateAll();

// The replay sits above the characters: the game installs the query at
// start-up (none installed: no replay runs).
struct ManBlendHooks {
    int (*replayActive)();
};
void ManBlend_SetHooks(const ManBlendHooks *hooks);
