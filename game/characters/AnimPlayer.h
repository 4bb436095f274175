// The animation player each Man owns: a 44-bone pose, up to five channels
// advanced together, and the root motion (how far the Man moves and turns
// this update) with the caller's stretch, extra turn, contact alignment and
// raise spread over each animation. Channels live in a fixed pool inside
// the player, so starting one never allocates.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/characters/AnimChannel.h"
#include "game/characters/BankAnim.h"

#include <cstdint>

constexpr int ANIMPLAYER_CHANNELS = 5;
constexpr int ANIMPLAYER_FIRST_RELEASED_SLOT = 712; // slot of the default animation

struct AnimPlayer {
    AnimChannel pool[ANIMPLAYER_CHANNELS];
    AnimChannel *active;
    int32_t activeCount;
    AnimChannel *freeList;
    Pose pose;
    Matrix *matrices; // bone count matrices, the Man's pose matrices
    int32_t mirrorMap[BANKANIM_BONES];
    int32_t boneCount;
    Quat savedRotations[BANKANIM_BONES];
    Vector4 savedRoot;
    float *anchorFacing;
    Vector4 *anchorPosition;
    int32_t lastReleasedSlot;
};

// The 44-bone footballer skeleton's mirror pairs.
const int32_t *AnimPlayer_GetFootballerMirrorMap();

void AnimPlayer_Init(AnimPlayer *player, int boneCount, const int32_t *mirrorMap, Matrix *matrices,
                     float *anchorFacing, Vector4 *anchorPosition);
void AnimPlayer_Free(AnimPlayer *player);
// Null when five channels are active (or no player or animation).
AnimChannel *AnimPlayer_StartChannel(AnimPlayer *player, const BankAnim *anim, const AnimChannelParams *params,
                                     int slot, float *facing, float *positionX, float *positionZ);
void AnimPlayer_ReleaseChannel(AnimPlayer *player, AnimChannel *channel);
// Advances every channel by dt and builds the pose matrices; the root matrix
// then carries this update's turn (its heading) and movement (translation
// x and z, cm, world axes; y is the pose height plus the raise).
void AnimPlayer_Update(AnimPlayer *player, float dt);

// Setting a pose from a record (replays).
void AnimPlayer_SavePose(AnimPlayer *player);
void AnimPlayer_EvalPose(AnimPlayer *player, const BankAnim *anim, float time, int mirrored, int rootOnly);
void AnimPlayer_BlendToSaved(AnimPlayer *player, float weight, const Vector4 *translation, float angleA, float angleB);

// Rotates (x, z) about the vertical axis so that a heading atan2(x, z)
// grows by `angle`.
void AnimPlayer_RotateXZ(float *x, float *z, float angle);
// The heading of a matrix's rotation about the vertical axis.
float AnimPlayer_MatrixHeading(const Matrix &m);
// Turns the rotation rows of a matrix about the vertical axis.
void AnimPlayer_RotateMatrix(Matrix *m, float angle);
// The animation's pose at `time` into the player's pose, root corrected.
void AnimPlayer_EvaluateAnim(AnimPlayer *p, const BankAnim *anim, float time);
