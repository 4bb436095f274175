// The animation player each Man owns: a 44-bone pose, up to five channels
// advanced together, and the root motion (how far the Man moves and turns
// this update) with the caller's stretch, extra turn, contact alignment and
// raise spread over each animation. Channels live in a fixed pool inside
// the player, so starting one never allocates.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/characters/BankAnim.h"

#include <cstdint>

constexpr int ANIMPLAYER_CHANNELS = 5;
constexpr int ANIMPLAYER_FIRST_RELEASED_SLOT = 712; // slot of the default animation

// Playback modifiers copied into a channel when it starts (bank time units,
// centimetres on bank axes unless said otherwise).
struct AnimChannelParams {
    float startDelay;
    float startFrame;
    float endTrim;
    float timeScale;
    float xScale;        // factor, or x offset in metres with absoluteDisplacement
    float zScale;
    float turnDelta;     // radians over the animation
    float raise;         // cm
    float contactShiftX; // metres, game axes
    float contactShiftZ;
    float contactFrame;
    float facingOverride;
    float targetX;
    float targetZ;
    float contactRootX;  // bank x, cm
    float contactRootZ;
    int32_t interpolationMode;
    int32_t hasFacingOverride;
    int32_t hasTarget;
    int32_t mirrored;
    int32_t starting;
    int32_t absoluteDisplacement;
    int32_t contactAligned;
    int32_t turnAdjusted;
};

struct AnimChannel {
    const BankAnim *anim;
    float time;
    float step;
    int32_t slot;
    AnimChannelParams params;
    int32_t started;
    int32_t finished;
    float heading;
    Vector4 previousRoot;
    float playLength;
    int32_t firstUpdate;
    float *facing;
    float *positionX;
    float *positionZ;
    AnimChannel *next;
};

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
void AnimChannel_InitParams(AnimChannelParams *params);
// Null when five channels are active (or no player or animation).
AnimChannel *AnimPlayer_StartChannel(AnimPlayer *player, const BankAnim *anim, const AnimChannelParams *params,
                                     int slot, float *facing, float *positionX, float *positionZ);
void AnimPlayer_ReleaseChannel(AnimPlayer *player, AnimChannel *channel);
// Advances every channel by dt and builds the pose matrices; the root matrix
// then carries this update's turn (its heading) and movement (translation
// x and z, cm, world axes; y is the pose height plus the raise).
void AnimPlayer_Update(AnimPlayer *player, float dt);
void AnimChannel_Update(AnimPlayer *player, AnimChannel *channel, Vector4 *rootDelta, float *headingAcc);
// This step's root delta from the channel's root matrix (stretch, absolute
// displacement and contact alignment applied); gives the new root heading
// and its change, leaving the change alone in the matrix.
void AnimChannel_RootMotion(AnimChannel *channel, Matrix *root, float *outH, float *outD);
// Adds the channel's root delta, turned by the Man's facing less the part of
// the turn delta already played, to D and its turn to H; raise into D.y.
void AnimChannel_AccumulateMotion(const AnimPlayer *player, Matrix *root, AnimChannel *channel, float *H, Vector4 *D,
                                  float h, float d);

float AnimChannel_GetTime(const AnimPlayer *player, const AnimChannel *channel);
int AnimChannel_WillEnd(const AnimPlayer *player, const AnimChannel *channel, float step, float *outOvershoot);
float AnimChannel_GetHeading(const AnimChannel *channel);
float AnimChannel_GetFacingCorrection(const AnimPlayer *player, const AnimChannel *channel);
void AnimPose_Mirror(Pose *pose, int boneCount, const int32_t *mirrorMap);

// Setting a pose from a record (replays).
void AnimPlayer_SavePose(AnimPlayer *player);
void AnimPlayer_EvalPose(AnimPlayer *player, const BankAnim *anim, float time, int mirrored, int rootOnly);
void AnimPlayer_BlendToSaved(AnimPlayer *player, float weight, const Vector4 *translation, float angleA, float angleB);

// Rotates (x, z) about the vertical axis so that a heading atan2(x, z)
// grows by `angle`.
void AnimPlayer_RotateXZ(float *x, float *z, float angle);
