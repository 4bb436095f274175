// One animation playing on an animation player: its playback modifiers,
// its advance and the root motion it contributes each update.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/characters/BankAnim.h"

#include <cstdint>

struct AnimPlayer;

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

void AnimChannel_InitParams(AnimChannelParams *params);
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
