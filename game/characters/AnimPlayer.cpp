#include "game/characters/AnimPlayer.h"

#include "Core/math/MathFunctions.h"
#include "Core/math/Quaternion.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Pose.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kTiny = 1.1920929e-7f;


float Heading(const Matrix &m) { return atan2f(m.m[8], m.m[10]); }

// Turns the rotation rows of a matrix about the vertical axis.
void RotateMatrix(Matrix *m, float angle)
{
    for (int r = 0; r < 3; r++) AnimPlayer_RotateXZ(&m->m[r * 4 + 0], &m->m[r * 4 + 2], angle);
}

float WrapPositive(float a)
{
    if (a < 0.0f) a += kTwoPi;
    else if (a >= kTwoPi) a -= kTwoPi;
    return a;
}

void Evaluate(AnimPlayer *p, const BankAnim *anim, float time)
{
    BankAnim_Evaluate(&p->pose, anim, time);
    p->pose.translations[0].x += BANKANIM_ROOT_CORRECTION_X;
    p->pose.translations[0].z += BANKANIM_ROOT_CORRECTION_Z;
}

// This step's root delta from the channel's root matrix; returns the new
// heading h and the change d, leaving the change alone in the matrix.
void RootMotion(AnimChannel *c, Matrix *root, float *outH, float *outD)
{
    const AnimChannelParams &pr = c->params;
    float dx = root->m[12] - c->previousRoot.x;
    float dz = root->m[14] - c->previousRoot.z;
    c->previousRoot.x = root->m[12];
    c->previousRoot.z = root->m[14];
    if (pr.absoluteDisplacement) {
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
            float a = MathFunctions_Clamp01(c->time / pr.contactFrame);
            float b = MathFunctions_Clamp01((c->time - c->step) / pr.contactFrame);
            v = (a - b) * 100.0f;
        }
        dx -= v * pr.contactShiftZ;
        dz += v * pr.contactShiftX;
        c->params.contactRootX += v * pr.contactShiftZ;
        c->params.contactRootZ -= v * pr.contactShiftX;
    }
    root->m[12] = dx;
    root->m[14] = dz;
    float h = Heading(*root);
    float d = h - c->heading;
    c->heading = h;
    RotateMatrix(root, d - h);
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
            part = cf != 0.0f ? T * MathFunctions_Clamp01(prev / cf) : 0.0f;
            if (cf >= c->time) {
                if (cf != 0.0f) *H += T * c->step / cf;
            } else if (prev <= cf) {
                // The contact passes in this step: pivot the path about it.
                float vx = p->pose.translations[0].x - pr.contactRootX;
                float vz = p->pose.translations[0].z - pr.contactRootZ;
                AnimPlayer_RotateXZ(&vx, &vz, d - h);
                float tx = vx, tz = vz;
                AnimPlayer_RotateXZ(&tx, &tz, T);
                root->m[12] += tx - vx;
                root->m[14] += tz - vz;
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

const int32_t *BuildFootballerMap()
{
    static int32_t map[BANKANIM_BONES];
    for (int i = 0; i < BANKANIM_BONES; i++) map[i] = i;
    for (int i = 8; i <= 21; i++) {
        map[i] = i + 14;
        map[i + 14] = i;
    }
    for (int i = 36; i <= 39; i++) {
        map[i] = i + 4;
        map[i + 4] = i;
    }
    return map;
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

void AnimPlayer_RotateXZ(float *x, float *z, float angle)
{
    float c = cosf(angle), s = sinf(angle);
    float nx = *x * c + *z * s;
    float nz = -*x * s + *z * c;
    *x = nx;
    *z = nz;
}

const int32_t *AnimPlayer_GetFootballerMirrorMap()
{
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
        Quaternion_Identity(&player->pose.rotations[i]);
        Quaternion_Identity(&player->savedRotations[i]);
        player->pose.translations[i] = {0, 0, 0, 1};
        int m = mirrorMap ? mirrorMap[i < boneCount ? i : 0] : i;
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
}

void AnimPlayer_Free(AnimPlayer *player)
{
    // The buffers live inside the record; only the links are dropped.
    if (!player) return;
    player->active = nullptr;
    player->activeCount = 0;
    player->freeList = nullptr;
}

void AnimChannel_InitParams(AnimChannelParams *params)
{
    if (!params) return;
    memset(params, 0, sizeof(*params));
    params->timeScale = 1.0f;
    params->xScale = 1.0f;
    params->zScale = 1.0f;
}

AnimChannel *AnimPlayer_StartChannel(AnimPlayer *player, const BankAnim *anim, const AnimChannelParams *params,
                                     int slot, float *facing, float *positionX, float *positionZ)
{
    if (!player || !anim || player->activeCount > ANIMPLAYER_CHANNELS - 1 || !player->freeList) return nullptr;
    AnimChannel *c = player->freeList;
    player->freeList = c->next;
    memset(c, 0, sizeof(*c));
    c->anim = anim;
    c->slot = slot;
    if (params) c->params = *params;
    else AnimChannel_InitParams(&c->params);
    c->playLength = BankAnim_GetDuration(anim) - (c->params.endTrim + c->params.startFrame);
    c->firstUpdate = 1;
    AnimInfo info;
    c->previousRoot = {0, 0, 0, 1};
    if (AnimInfo_GetBySlot(&info, slot)) c->previousRoot = info.rootStart;
    c->heading = -kPi * 0.5f;
    if (c->params.mirrored) {
        c->params.turnDelta = -c->params.turnDelta;
        c->previousRoot.x = -c->previousRoot.x;
    }
    c->params.contactFrame -= c->params.startFrame;
    c->facing = facing;
    c->positionX = positionX;
    c->positionZ = positionZ;
    c->next = nullptr;
    AnimChannel **tail = &player->active;
    while (*tail) tail = &(*tail)->next;
    *tail = c;
    player->activeCount++;
    return c;
}

void AnimPlayer_ReleaseChannel(AnimPlayer *player, AnimChannel *channel)
{
    if (!player || !channel) return;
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
    Vector4 D = {0, 0, 0, 1};
    float H = 0.0f;
    AnimChannel *c = player->active;
    while (c) {
        AnimChannel *next = c->next;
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
            s = (dt - c->params.startDelay) * c->params.timeScale;
            c->params.startDelay = 0.0f;
            c->started = 1;
        }
        c->step = s;
        c->time += s;
        if (c->time >= c->playLength) {
            c->finished = 1;
            c->step = s - (c->time - c->playLength);
            c->time = c->playLength;
        }
        AnimChannel_Update(player, c, &D, &H);
        c = next;
    }
    Matrix local[BANKANIM_BONES];
    Matrix *out = player->matrices ? player->matrices : local;
    Pose_BuildMatrices(out, &player->pose, player->boneCount);
    RotateMatrix(&out[0], H - Heading(out[0]));
    out[0].m[12] = D.x;
    out[0].m[14] = D.z;
    out[0].m[13] += D.y;
}

void AnimChannel_Update(AnimPlayer *player, AnimChannel *c, Vector4 *D, float *H)
{
    if (!player || !c || !D || !H) return;
    Evaluate(player, c->anim, c->params.startFrame + c->time);
    if (c->params.mirrored) AnimPose_Mirror(&player->pose, player->boneCount, player->mirrorMap);
    Matrix root;
    Pose_BuildMatrices(&root, &player->pose, 1);
    float h = 0.0f, d = 0.0f;
    RootMotion(c, &root, &h, &d);
    if (c->params.hasFacingOverride) {
        *H = 0.0f;
        if (c->facing) *c->facing = c->params.facingOverride;
    }
    if (c->params.hasTarget) {
        D->x = D->z = 0.0f;
        if (c->positionX) *c->positionX = c->params.targetX;
        if (c->positionZ) *c->positionZ = c->params.targetZ;
    }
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
    if (channel->params.mirrored) a = 4.712389f - (a - 4.712389f);
    a = WrapPositive(a);
    float b = WrapPositive(channel->heading);
    return a - b;
}

void AnimPose_Mirror(Pose *pose, int n, const int32_t *map)
{
    if (!pose || n < 1) return;
    if (n > BANKANIM_BONES) n = BANKANIM_BONES;
    const Quat *yPos = AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_Y_POS);
    const Quat *yNeg = AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_Y_NEG);
    const Quat *qa = AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_A);
    const Quat *qb = AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_B);
    Quat t;
    Quat &r0 = pose->rotations[0];
    if (yPos && yNeg) {
        Quaternion_Multiply(&t, &r0, yPos);
        t.y = -t.y;
        t.z = -t.z;
        Quaternion_Multiply(&r0, &t, yNeg);
    }
    pose->translations[0].x = -pose->translations[0].x;
    if (n > 1 && qa && qb) {
        Quat &r1 = pose->rotations[1];
        Quaternion_Multiply(&t, &r1, qb);
        t.x = -t.x;
        t.y = -t.y;
        Quaternion_Multiply(&r1, &t, qa);
    }
    for (int i = 2; i < n; i++) {
        pose->rotations[i].x = -pose->rotations[i].x;
        pose->rotations[i].z = -pose->rotations[i].z;
    }
    const int flip[2] = {36, 40};
    for (int b : flip) {
        if (b >= n) continue;
        Quat &q = pose->rotations[b];
        q = {-q.x, -q.y, -q.z, -q.w};
    }
    if (!map) return;
    for (int i = 0; i < n; i++) {
        int j = map[i];
        if (j > i && j < n) {
            Quat s = pose->rotations[i];
            pose->rotations[i] = pose->rotations[j];
            pose->rotations[j] = s;
        }
    }
}

void AnimPlayer_SavePose(AnimPlayer *player)
{
    if (!player) return;
    memcpy(player->savedRotations, player->pose.rotations, sizeof(player->savedRotations));
    player->savedRoot = player->pose.translations[0];
}

void AnimPlayer_EvalPose(AnimPlayer *player, const BankAnim *anim, float time, int mirrored, int rootOnly)
{
    if (!player || !anim) return;
    Evaluate(player, anim, time);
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
    player->savedRotations[0] = t;
    for (int i = 0; i < player->boneCount; i++) {
        Quaternion_Slerp(&t, &player->pose.rotations[i], &player->savedRotations[i], weight);
        player->pose.rotations[i] = t;
    }
    if (translation) {
        player->pose.translations[0].x += translation->x * weight;
        player->pose.translations[0].y += translation->y * weight;
        player->pose.translations[0].z += translation->z * weight;
    }
}
