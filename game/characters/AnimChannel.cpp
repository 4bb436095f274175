/*
 * Turns a playing animation into the player's pose and into root motion. An update evaluates the
 * keyframes at the channel's time, takes the root's change since the previous update, shapes it
 * with the parameters and adds it to the caller's D (centimetres) and H (radians). The previous
 * root and heading are kept in the channel, so updates must follow the clock in order, with time
 * and step already advanced.
 */
#include "game/characters/AnimChannel.h"

#include "Core/math/MathFunctions.h"
#include "Core/math/Quaternion.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFacing.h"
#include "game/characters/AnimPlayer.h"
#include "game/characters/AnimPose.h"
#include "game/characters/Pose.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kTiny = 1.1920929e-7f;

float WrapPositive(float a)
{
    if (a < 0.0f) a += kTwoPi;
    else if (a >= kTwoPi) a -= kTwoPi;
    return a;
}

// This step's root delta from the channel's root matrix; returns the new
// heading h and the change d, leaving the change alone in the matrix.
void RootMotion(AnimChannel *c, Matrix *root, float *outH, float *outD)
{
    const AnimChannelParams &pr = c->params;
    float dx = root->m[12] - c->previousRoot.x;
    float dz = root->m[14] - c->previousRoot.z;
    // Stored raw, before any scaling, so the next difference is again between two keyframe
    // positions.
    c->previousRoot.x = root->m[12];
    c->previousRoot.z = root->m[14];
    if (pr.absoluteDisplacement) {
        // The offset in metres is dealt out by share of the play length, in centimetres: a 20 ms
        // step of 1000 ms gives k = 2, so an xScale of 0.5 adds 1 cm now and 50 cm overall. Game x
        // runs along bank z and game z against bank x, hence the crossed names.
        float k = c->playLength > kTiny ? c->step / c->playLength * 100.0f : 0.0f;
        dx -= k * pr.zScale;
        dz += k * pr.xScale;
    } else {
        dx *= pr.zScale;
        dz *= pr.xScale;
    }
    if (pr.contactAligned) {
        float v = 0.0f;
        if (pr.contactFrame > kTiny) {
            // Shares of the way to the contact after and before this step. With contactFrame 400,
            // time 420 and step 40 they are 1 and 0.95, so v is 5; past the contact v is 0.
            float a = MathFunctions_Clamp01(c->time / pr.contactFrame);
            float b = MathFunctions_Clamp01((c->time - c->step) / pr.contactFrame);
            v = (a - b) * 100.0f;
        }
        dx -= v * pr.contactShiftZ;
        dz += v * pr.contactShiftX;
        // The contact root takes the opposite shift because AccumulateMotion measures from it to
        // the unshifted pose translation.
        c->params.contactRootX += v * pr.contactShiftZ;
        c->params.contactRootZ -= v * pr.contactShiftX;
    }
    root->m[12] = dx;
    root->m[14] = dz;
    float h = AnimPlayer_MatrixHeading(*root);
    float d = h - c->heading;
    c->heading = h;
    // d - h is minus the previous heading: going from 0.30 to 0.35 turns by -0.30 and leaves 0.05.
    AnimPlayer_RotateMatrix(root, d - h);
    // The step's movement too is taken relative to the root's heading, so a
    // clip moves the Man along his own facing whatever its rest heading.
    AnimPlayer_RotateXZ(&root->m[12], &root->m[14], d - h);
    *outH = h;
    *outD = d;
}

void AccumulateMotion(const AnimPlayer *p, Matrix *root, AnimChannel *c, float *H, Vector4 *D, float h, float d)
{
    const AnimChannelParams &pr = c->params;
    float T = pr.turnDelta;
    float part = 0.0f;
    if (T != 0.0f) {
        float prev = c->time - c->step;
        float cf = pr.contactFrame;
        if (pr.turnAdjusted) {
            // The whole turn is spread up to the contact frame. Until then the path keeps to the
            // facing without the turn; afterwards part is 0 and the path follows the full facing.
            part = cf != 0.0f ? T * MathFunctions_Clamp01(prev / cf) : 0.0f;
            if (cf >= c->time) {
                if (cf != 0.0f) *H += T * c->step / cf;
            } else if (prev <= cf) {
                // The contact passes in this step: pivot the path about it.
                float vx = p->pose.translations[0].x - pr.contactRootX;
                float vz = p->pose.translations[0].z - pr.contactRootZ;
                // The arm from contact to root is made heading-relative like the step itself, then
                // turned by T; the difference swings the path.
                AnimPlayer_RotateXZ(&vx, &vz, d - h);
                float tx = vx, tz = vz;
                AnimPlayer_RotateXZ(&tx, &tz, T);
                root->m[12] += tx - vx;
                root->m[14] += tz - vz;
                // Just the piece before the contact still turns: with cf 400 and prev 380, 20/400
                // of T.
                if (cf != 0.0f) *H += T * (cf - prev) / cf;
            } else {
                part = 0.0f;
            }
        } else if (c->playLength > kTiny) {
            part = T * (prev > 0.0f ? prev : 0.0f) / c->playLength;
            *H += T * c->step / c->playLength;
        }
    }
    float x = root->m[12], z = root->m[14];
    AnimPlayer_RotateXZ(&x, &z, (c->facing ? *c->facing : 0.0f) - part);
    D->x += x;
    D->z += z;
    if (pr.raise != 0.0f) D->y += pr.raise * AnimBank_GetWindowWeight(c->slot, pr.startFrame + c->time);
}

} // namespace

void AnimChannel_RootMotion(AnimChannel *channel, Matrix *root, float *outH, float *outD)
{
    if (channel && root && outH && outD) RootMotion(channel, root, outH, outD);
}

void AnimChannel_AccumulateMotion(const AnimPlayer *player, Matrix *root, AnimChannel *channel, float *H, Vector4 *D,
                                  float h, float d)
{
    if (player && root && channel && H && D) AccumulateMotion(player, root, channel, H, D, h, d);
}

void AnimChannel_InitParams(AnimChannelParams *params)
{
    if (!params) return;
    memset(params, 0, sizeof(*params));
    params->timeScale = 1.0f;
    params->xScale = 1.0f;
    params->zScale = 1.0f;
}

// Channels overwrite the pose but add to the same D and H. Overrides go in before the anchor is
// compared and before this step's motion is added, so the animation starts from the imposed place.
void AnimChannel_Update(AnimPlayer *player, AnimChannel *c, Vector4 *D, float *H)
{
    if (!player || !c || !D || !H) return;
    const float at = c->params.startFrame + c->time;
    if (player->posing) {
        AnimPlayer_EvaluateAnim(player, c->anim, at);
        if (c->params.mirrored) AnimPose_Mirror(&player->pose, player->boneCount, player->mirrorMap);
    } else {
        // Mirroring the root alone turns it exactly as mirroring every bone does.
        AnimPlayer_EvaluateRoot(player, c->anim, at);
        if (c->params.mirrored) AnimPose_Mirror(&player->pose, 1, player->mirrorMap);
    }
    // Each evaluation overwrites the pose: the last channel's is the one shown.
    player->poseAnim = c->anim;
    player->poseTime = at;
    player->poseMirrored = c->params.mirrored ? 1 : 0;
    Matrix root;
    Pose_BuildMatrices(&root, &player->pose, 1);
    float h = 0.0f, d = 0.0f;
    RootMotion(c, &root, &h, &d);
    // Turns gathered from earlier channels are dropped, or they would add to the imposed facing;
    // this channel's own turn still follows below.
    if (c->params.hasFacingOverride) {
        *H = 0.0f;
        if (c->facing) *c->facing = c->params.facingOverride;
    }
    if (c->params.hasTarget) {
        D->x = D->z = 0.0f;
        if (c->positionX) *c->positionX = c->params.targetX;
        if (c->positionZ) *c->positionZ = c->params.targetZ;
    }
    // Compares the starting place with the player's anchor before this animation's own step is
    // added. D is in centimetres and positions in metres: D->x 250 at position 10 gives newX 12.5.
    if (c->firstUpdate) {
        c->firstUpdate = 0;
        Vector4 oldPos = player->anchorPosition ? *player->anchorPosition : Vector4{0, 0, 0, 1};
        float oldFacing = player->anchorFacing ? *player->anchorFacing : 0.0f;
        float facing = c->facing ? *c->facing : 0.0f;
        float newFacing = facing + *H;
        float newX = D->x * 0.01f + (c->positionX ? *c->positionX : 0.0f);
        float newZ = D->z * 0.01f + (c->positionZ ? *c->positionZ : 0.0f);
        float chX = newX - oldPos.x, chZ = newZ - oldPos.z;
        Vector4 keptPos = {newX, oldPos.y, newZ, oldPos.w};
        if (!c->params.hasTarget && fabsf(chX) < 0.001f && fabsf(chZ) < 0.001f) {
            // Start where the last animation left off rather than jitter by under a millimetre.
            D->x -= chX * 100.0f;
            D->z -= chZ * 100.0f;
            keptPos = oldPos;
        }
        if (player->anchorPosition) *player->anchorPosition = keptPos;
        float keptFacing = newFacing;
        if (!c->params.hasFacingOverride && fabsf(newFacing - oldFacing) < 0.001f) {
            *H -= newFacing - oldFacing;
            keptFacing = oldFacing;
        }
        if (player->anchorFacing) *player->anchorFacing = keptFacing;
    }
    // Left set, the overrides would pin the man on every later update.
    c->params.hasFacingOverride = 0;
    c->params.hasTarget = 0;
    AccumulateMotion(player, &root, c, H, D, h, d);
    *H += d;
    if (c->finished && c->facing) *c->facing += AnimChannel_GetFacingCorrection(player, c);
}

float AnimChannel_GetTime(const AnimPlayer *, const AnimChannel *channel)
{
    return channel ? channel->params.startFrame + channel->time : 0.0f;
}

// Looks one step ahead without moving the clock. At 970 with step 40, timeScale 2 and end 1000, t
// is 1050 and the overshoot 50 / 2 = 25. It stays unwritten when the end is not reached.
int AnimChannel_WillEnd(const AnimPlayer *, const AnimChannel *channel, float step, float *outOvershoot)
{
    if (!channel) {
        if (outOvershoot) *outOvershoot = step;
        return 1;
    }
    const AnimChannelParams &p = channel->params;
    float t = step * p.timeScale + p.startFrame + channel->time;
    float end = BankAnim_GetDuration(channel->anim) - p.endTrim;
    if (t < end) return 0;
    // A stopped clock never runs past the end by any real time.
    if (outOvershoot) *outOvershoot = fabsf(p.timeScale) > kTiny ? (t - end) / p.timeScale : 0.0f;
    return 1;
}

float AnimChannel_GetHeading(const AnimChannel *channel) { return channel ? channel->heading : 0.0f; }

float AnimChannel_GetFacingCorrection(const AnimPlayer *, const AnimChannel *channel)
{
    if (!channel || channel->slot < 0 || channel->slot >= ANIMBANK_SLOTS) return 0.0f;
    if (!AnimFacing_HasTrack(channel->slot)) return 0.0f;
    const FacingTrack *track = AnimFacing_GetTrack(channel->slot);
    if (!track || track->keyCount == 0) return 0.0f;
    float a = AnimFacing_GetAngle(channel->slot, channel->params.startFrame + channel->time);
    // Reflects the angle about 3 pi/2, giving 3 pi - a: 0 becomes 3 pi, which the wrap brings to
    // pi.
    if (channel->params.mirrored) a = 4.712389f - (a - 4.712389f);
    a = WrapPositive(a);
    float b = WrapPositive(channel->heading);
    return a - b;
}
