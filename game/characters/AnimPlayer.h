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
    // Posing every bone at each update (1 after init) or the root alone,
    // with the rest built when the drawing side asks (AnimPlayer_Pose).
    int32_t posing;
    int32_t poseStale;          // the matrices past the root lag the update
    const BankAnim *poseAnim;   // the last channel evaluated: what shows
    float poseTime;
    int32_t poseMirrored;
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
// x and z, cm, world axes; y is the pose height plus the raise). Without
// `posing` only the root is evaluated and built (the same root, bit for
// bit) and the other matrices wait for AnimPlayer_Pose.
void AnimPlayer_Update(AnimPlayer *player, float dt);
// Whether updates pose every bone (1) or the root alone (0).
void AnimPlayer_SetPosing(AnimPlayer *player, int posing);
// Brings the matrices past the root up to the last update: the channel that
// showed last evaluated in full at its time, the root left as the update
// made it. 1 when it built them, 0 when they were already current.
int AnimPlayer_Pose(AnimPlayer *player);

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
// The same for the root bone alone.
void AnimPlayer_EvaluateRoot(AnimPlayer *p, const BankAnim *anim, float time);
