/*
 * Runs a small pool of animation channels and turns their combined result into a skeleton's
 * matrices. AnimPlayer_Init threads the pool into a free list, so it must come first. Starting a
 * channel moves it to the tail of the active list, and AnimPlayer_Update ticks that list in order,
 * handing each running channel the same displacement and heading to add to. Those totals end up in
 * the root matrix. With posing off only the root is built, and AnimPlayer_Pose later rebuilds the
 * other bones from the animation that showed last.
 */
#include "game/characters/AnimPlayer.h"

#include "Core/math/MathFunctions.h"
#include "Core/math/Quaternion.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/AnimPose.h"
#include "game/characters/Pose.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265f;

const int32_t *BuildFootballerMap()
{
    static int32_t map[BANKANIM_BONES];
    for (int i = 0; i < BANKANIM_BONES; i++) map[i] = i;
    // Bones 8 to 21 pair with 22 to 35, so 8 maps to 22 and 22 back to 8. Both directions are
    // written because the map must be its own inverse for a pairwise swap.
    for (int i = 8; i <= 21; i++) {
        map[i] = i + 14;
        map[i + 14] = i;
    }
    // Here 36 to 39 pair with 40 to 43, the last bones of the skeleton. Bones 0 to 7 keep their
    // identity entry and so have no partner.
    for (int i = 36; i <= 39; i++) {
        map[i] = i + 4;
        map[i + 4] = i;
    }
    return map;
}

} // namespace

void AnimPlayer_RotateXZ(float *x, float *z, float angle)
{
    float c = cosf(angle), s = sinf(angle);
    // Both sums are finished before either result is stored, because the second still needs the
    // old x. With an angle of pi/2, (0, 1) becomes (1, 0): its heading goes from 0 to pi/2.
    float nx = *x * c + *z * s;
    float nz = -*x * s + *z * c;
    *x = nx;
    *z = nz;
}

const int32_t *AnimPlayer_GetFootballerMirrorMap()
{
    // A function static is built once, on the first call, so the returned pointer stays valid for
    // the whole run.
    static const int32_t *map = BuildFootballerMap();
    return map;
}

void AnimPlayer_Init(AnimPlayer *player, int boneCount, const int32_t *mirrorMap, Matrix *matrices,
                     float *anchorFacing, Vector4 *anchorPosition)
{
    if (!player) return;
    memset(player, 0, sizeof(*player));
    if (boneCount < 1) boneCount = 1;
    if (boneCount > BANKANIM_BONES) boneCount = BANKANIM_BONES;
    player->boneCount = boneCount;
    for (int i = 0; i < BANKANIM_BONES; i++) {
        // The memset left all-zero quaternions, which are not rotations. A bone that no animation
        // range covers keeps the identity set here.
        Quaternion_Identity(&player->pose.rotations[i]);
        Quaternion_Identity(&player->savedRotations[i]);
        player->pose.translations[i] = {0, 0, 0, 1};
        // The caller's map is read only below boneCount, so it may be as short as the skeleton.
        int m = mirrorMap ? mirrorMap[i < boneCount ? i : 0] : i;
        // A partner outside the skeleton is replaced by the bone itself. With 30 bones the
        // footballer map sends 16 to 30, which does not exist, so 16 stays 16.
        player->mirrorMap[i] = (i < boneCount && m >= 0 && m < boneCount) ? m : i;
    }
    player->savedRoot = {0, 0, 0, 1};
    player->matrices = matrices;
    player->anchorFacing = anchorFacing;
    player->anchorPosition = anchorPosition;
    if (anchorPosition) *anchorPosition = {0, 0, 0, 1};
    for (int i = 0; i < ANIMPLAYER_CHANNELS; i++)
        player->pool[i].next = i + 1 < ANIMPLAYER_CHANNELS ? &player->pool[i + 1] : nullptr;
    player->freeList = &player->pool[0];
    player->active = nullptr;
    player->activeCount = 0;
    player->lastReleasedSlot = ANIMPLAYER_FIRST_RELEASED_SLOT;
    player->posing = 1;
}

void AnimPlayer_Free(AnimPlayer *player)
{
    // The buffers live inside the record; only the links are dropped.
    if (!player) return;
    // Without a free list AnimPlayer_StartChannel returns null until AnimPlayer_Init runs again.
    player->active = nullptr;
    player->activeCount = 0;
    player->freeList = nullptr;
    player->poseAnim = nullptr;
    player->poseStale = 0;
}

AnimChannel *AnimPlayer_StartChannel(AnimPlayer *player, const BankAnim *anim, const AnimChannelParams *params,
                                     int slot, float *facing, float *positionX, float *positionZ)
{
    if (!player || !anim || player->activeCount > ANIMPLAYER_CHANNELS - 1 || !player->freeList) return nullptr;
    AnimChannel *c = player->freeList;
    // The link has to be read before the memset below wipes it.
    player->freeList = c->next;
    memset(c, 0, sizeof(*c));
    c->anim = anim;
    c->slot = slot;
    if (params) c->params = *params;
    else AnimChannel_InitParams(&c->params);
    // Channel time counts from the start frame, so both cuts shorten the run: a duration of 1000
    // with startFrame 100 and endTrim 200 plays for 700.
    c->playLength = BankAnim_GetDuration(anim) - (c->params.endTrim + c->params.startFrame);
    c->firstUpdate = 1;
    AnimInfo info;
    c->previousRoot = {0, 0, 0, 1};
    // Without a record for the slot the previous root stays at the origin.
    if (AnimInfo_GetBySlot(&info, slot)) c->previousRoot = info.rootStart;
    c->heading = -kPi * 0.5f;
    // AnimPose_Mirror negates the root's x, so the starting root must be negated too, or the first
    // step would measure a sideways jump between the two sides.
    if (c->params.mirrored) {
        c->params.turnDelta = -c->params.turnDelta;
        c->previousRoot.x = -c->previousRoot.x;
    }
    // Moves the contact frame onto the channel's own clock, which is 0 at the start frame.
    c->params.contactFrame -= c->params.startFrame;
    c->facing = facing;
    c->positionX = positionX;
    c->positionZ = positionZ;
    c->next = nullptr;
    // Walking the links rather than the channels lets an empty list take the same path. Appending
    // keeps updates in the order the channels were started.
    AnimChannel **tail = &player->active;
    while (*tail) tail = &(*tail)->next;
    *tail = c;
    player->activeCount++;
    return c;
}

void AnimPlayer_ReleaseChannel(AnimPlayer *player, AnimChannel *channel)
{
    if (!player || !channel) return;
    // Only a channel found in the active list is released, so releasing the same one twice in a
    // row cannot put it on the free list twice.
    for (AnimChannel **link = &player->active; *link; link = &(*link)->next) {
        if (*link != channel) continue;
        *link = channel->next;
        channel->next = player->freeList;
        player->freeList = channel;
        player->activeCount--;
        player->lastReleasedSlot = channel->slot;
        return;
    }
}

void AnimPlayer_Update(AnimPlayer *player, float dt)
{
    if (!player) return;
    // The totals start at zero on each update, so the root matrix carries this update's motion and
    // not a running position.
    Vector4 D = {0, 0, 0, 1};
    float H = 0.0f;
    AnimChannel *c = player->active;
    while (c) {
        // Releasing a channel points its link at the free list, so the successor is fetched first.
        AnimChannel *next = c->next;
        // A channel that reached its end is released on the following update, which leaves it
        // readable in between.
        if (c->finished) {
            AnimPlayer_ReleaseChannel(player, c);
            c = next;
            continue;
        }
        float s = dt * c->params.timeScale;
        if (!c->started) {
            if (c->params.startDelay > dt) {
                c->params.startDelay -= dt;
                c = next;
                continue;
            }
            // Only the part of dt left after the delay is played, and the delay itself is not
            // scaled: dt 16, delay 10 and timeScale 2 give a step of 12.
            s = (dt - c->params.startDelay) * c->params.timeScale;
            c->params.startDelay = 0.0f;
            c->started = 1;
        }
        c->step = s;
        c->time += s;
        if (c->time >= c->playLength) {
            c->finished = 1;
            // The step is cut to what was left to play. If time goes from 95 to 105 with a
            // playLength of 100, the step drops from 10 to 5 and the last motion is neither lost
            // nor overshot.
            c->step = s - (c->time - c->playLength);
            c->time = c->playLength;
        }
        AnimChannel_Update(player, c, &D, &H);
        c = next;
    }
    Matrix local[BANKANIM_BONES];
    // A player without matrices still needs somewhere to build, so a scratch array on the stack
    // takes the result.
    Matrix *out = player->matrices ? player->matrices : local;
    Pose_BuildMatrices(out, &player->pose, player->posing ? player->boneCount : 1);
    player->poseStale = player->posing ? 0 : 1;
    // Turning by the difference replaces the pose's own heading with H: a matrix facing 0.5 with H
    // at 0.2 is turned by -0.3.
    AnimPlayer_RotateMatrix(&out[0], H - AnimPlayer_MatrixHeading(out[0]));
    out[0].m[12] = D.x;
    out[0].m[14] = D.z;
    out[0].m[13] += D.y;
}

void AnimPlayer_SetPosing(AnimPlayer *player, int posing)
{
    if (player) player->posing = posing ? 1 : 0;
}

int AnimPlayer_Pose(AnimPlayer *player)
{
    if (!player || !player->poseStale) return 0;
    player->poseStale = 0;
    const Quat rootRotation = player->pose.rotations[0];
    const Vector4 rootTranslation = player->pose.translations[0];
    if (player->poseAnim) {
        AnimPlayer_EvaluateAnim(player, player->poseAnim, player->poseTime);
        if (player->poseMirrored) AnimPose_Mirror(&player->pose, player->boneCount, player->mirrorMap);
    }
    // The root is the update's: evaluated alike, and turned and moved since.
    player->pose.rotations[0] = rootRotation;
    player->pose.translations[0] = rootTranslation;
    if (!player->matrices || player->boneCount < 2) return 1;
    // Building starts again at bone 0 and would overwrite the turn and movement AnimPlayer_Update
    // put into the root matrix, so that matrix is set aside and restored.
    const Matrix root = player->matrices[0];
    Pose_BuildMatrices(player->matrices, &player->pose, player->boneCount);
    player->matrices[0] = root;
    return 1;
}

void AnimPlayer_SavePose(AnimPlayer *player)
{
    if (!player) return;
    memcpy(player->savedRotations, player->pose.rotations, sizeof(player->savedRotations));
    // One translation is enough, since evaluation writes none but the root's.
    player->savedRoot = player->pose.translations[0];
}

void AnimPlayer_EvalPose(AnimPlayer *player, const BankAnim *anim, float time, int mirrored, int rootOnly)
{
    if (!player || !anim) return;
    // The caller builds the matrices from this pose: nothing is left to catch up.
    player->poseStale = 0;
    AnimPlayer_EvaluateAnim(player, anim, time);
    // rootOnly narrows the mirroring alone; the evaluation above has written every bone the
    // animation covers.
    if (mirrored) AnimPose_Mirror(&player->pose, rootOnly ? 1 : player->boneCount, player->mirrorMap);
}

void AnimPlayer_BlendToSaved(AnimPlayer *player, float weight, const Vector4 *translation, float angleA, float angleB)
{
    if (!player) return;
    Quat ra, rb, t;
    Quaternion_FromAngles(&ra, angleA, 0.0f, 0.0f);
    Quaternion_FromAngles(&rb, angleB, 0.0f, 0.0f);
    Quaternion_Multiply(&t, &player->pose.rotations[0], &ra);
    player->pose.rotations[0] = t;
    Quaternion_Multiply(&t, &player->savedRotations[0], &rb);
    // The turned root is stored back into the saved pose, so angleB adds up over repeated calls
    // until AnimPlayer_SavePose overwrites it.
    player->savedRotations[0] = t;
    for (int i = 0; i < player->boneCount; i++) {
        Quaternion_Slerp(&t, &player->pose.rotations[i], &player->savedRotations[i], weight);
        player->pose.rotations[i] = t;
    }
    // The offset fades in with the weight: x of 8 at weight 0.25 moves the root by 2.
    if (translation) {
        player->pose.translations[0].x += translation->x * weight;
        player->pose.translations[0].y += translation->y * weight;
        player->pose.translations[0].z += translation->z * weight;
    }
}

// Elements 8 and 10 are the x and z of the row the z axis maps to, so the identity gives atan2(0,
// 1) = 0.
float AnimPlayer_MatrixHeading(const Matrix &m) { return atan2f(m.m[8], m.m[10]); }

void AnimPlayer_RotateMatrix(Matrix *m, float angle)
{
    // One sine and cosine for the three rows (AnimPlayer_RotateXZ's sums).
    const float c = cosf(angle), s = sinf(angle);
    // Height components and the translation row are left alone.
    for (int r = 0; r < 3; r++) {
        float &x = m->m[r * 4 + 0], &z = m->m[r * 4 + 2];
        const float nx = x * c + z * s;
        const float nz = -x * s + z * c;
        x = nx;
        z = nz;
    }
}

void AnimPlayer_EvaluateAnim(AnimPlayer *p, const BankAnim *anim, float time)
{
    BankAnim_Evaluate(&p->pose, anim, time);
    // Evaluation writes the root translation afresh each time, so the correction never
    // accumulates.
    p->pose.translations[0].x += BANKANIM_ROOT_CORRECTION_X;
    p->pose.translations[0].z += BANKANIM_ROOT_CORRECTION_Z;
}

void AnimPlayer_EvaluateRoot(AnimPlayer *p, const BankAnim *anim, float time)
{
    BankAnim_EvaluateRootBone(&p->pose, anim, time);
    // Must match the correction in AnimPlayer_EvaluateAnim, or the root would shift when posing is
    // switched.
    p->pose.translations[0].x += BANKANIM_ROOT_CORRECTION_X;
    p->pose.translations[0].z += BANKANIM_ROOT_CORRECTION_Z;
}
