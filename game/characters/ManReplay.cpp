#include "game/characters/ManReplay.h"

#include "Core/math/MathFunctions.h"
#include "Core/math/Quaternion.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/AnimPlayer.h"
#include "game/characters/Man.h"
#include "game/characters/Pose.h"

namespace {
ManReplayHooks s_hooks;
}

void ManReplay_SetHooks(const ManReplayHooks *hooks) { s_hooks = hooks ? *hooks : ManReplayHooks{}; }

namespace {

constexpr float kQuarterTurn = 1.5707964f;
// Animation property: the ball track is not to place the ball.
constexpr int kNoBallPlacement = 8;


// num / den, or 0 when the span is empty.
float Fraction(float num, float den) { return den != 0.0f ? num / den : 0.0f; }

// The root multiplied by a turn about the vertical axis.
void TurnRoot(Quat *root, float angle)
{
    Quat q, t;
    Quaternion_FromAngles(&q, angle, 0.0f, 0.0f);
    Quaternion_Multiply(&t, root, &q);
    *root = t;
}

// The root translation turned by a facing, plus an anchor in centimetres.
Vector4 RootInWorld(const AnimPlayer *player, float facing, float x, float z)
{
    Vector4 v = player->pose.translations[0];
    AnimPlayer_RotateXZ(&v.x, &v.z, facing);
    v.x += x * 100.0f;
    v.z += z * 100.0f;
    return v;
}

} // namespace

void Man_ApplyPlayModifiers(Man *man, const ManReplayRecord *r, float t)
{
    if (!man || !r) return;
    AnimInfo info;
    if (!AnimBank_GetInfo(&info, r->animId)) return;
    const float s = AnimBank_GetStartFrame(r->animId);
    const float l = AnimBank_GetLength(r->animId);
    const float frames = (float)info.frameCount;
    Vector4 &tr = man->player.pose.translations[0];
    Quat &rot = man->player.pose.rotations[0];

    // Travel since the start, turned from bank axes to the game's. A
    // mirrored pose has the bank's x (the game's z) negated.
    const float startX = (r->flags & MANREPLAY_MIRRORED) ? -info.rootStart.x : info.rootStart.x;
    tr.x -= startX;
    tr.z -= info.rootStart.z;
    AnimPlayer_RotateXZ(&tr.x, &tr.z, kQuarterTurn);
    TurnRoot(&rot, kQuarterTurn);

    man->position = {r->positionX, 0.0f, r->positionZ, 1.0f};

    // An empty span spreads nothing (no division by zero).
    if (r->flags & (MANREPLAY_DISPLACE_BY_LENGTH | MANREPLAY_DISPLACE_TO_END)) {
        const float e = MathFunctions_Clamp01((r->flags & MANREPLAY_DISPLACE_BY_LENGTH) ? Fraction(t - s, l)
                                                                          : Fraction(t - s, frames - s));
        tr.x += e * r->displacementX * 100.0f;
        tr.z += e * r->displacementZ * 100.0f;
    } else {
        tr.x *= r->displacementX;
        tr.z *= r->displacementZ;
    }

    tr.y += AnimBank_GetWindowWeight(AnimBank_GetSlot(r->animId), t) * r->heightFactor;

    man->rotation[0] = 0.0f;
    man->rotation[1] = r->facing;
    man->rotation[2] = 0.0f;
    man->rotation[3] = 0.0f;

    float g;
    if (r->flags & MANREPLAY_TURN_TO_END) {
        g = Fraction(t - s, frames - s);
        if (g > 1.0f) {
            // Past the end the whole turn has been made: the path swings
            // about the pivot.
            const float px = r->pivotX * 100.0f, pz = r->pivotZ * 100.0f;
            float x = tr.x - px, z = tr.z - pz;
            AnimPlayer_RotateXZ(&x, &z, r->turn);
            tr.x = px + x;
            tr.z = pz + z;
        }
        g = MathFunctions_Clamp01(g);
    } else {
        g = MathFunctions_Clamp01(Fraction(t - s, l));
    }
    TurnRoot(&rot, g * r->turn);
}

void Man_SetPoseFromRecord(Man *man, const ManReplayRecord *r)
{
    if (!man || !r) return;
    AnimPlayer *player = &man->player;
    man->replayTime = r->time;
    const int mirrored = (r->flags & MANREPLAY_MIRRORED) ? 1 : 0;

    // The blend source's first frame, saved as the pose to blend from.
    const ManReplayRecord *b = r->blendSource;
    const BankAnim *sourceAnim = nullptr;
    if (b && b->blendWeight > 0.0f && AnimBank_GetSlot(b->animId) >= 0)
        sourceAnim = AnimBank_GetSlotBankAnim(AnimBank_GetSlot(b->animId));
    Vector4 S = {0, 0, 0, 0};
    if (sourceAnim) {
        const float t0 = AnimBank_GetStartFrame(b->animId);
        AnimPlayer_EvalPose(player, sourceAnim, t0, (b->flags & MANREPLAY_MIRRORED) ? 1 : 0, 0);
        Man_ApplyPlayModifiers(man, b, t0);
        AnimPlayer_SavePose(player);
        S = RootInWorld(player, b->facing, b->positionX, b->positionZ);
    }

    const int slot = AnimBank_GetSlot(r->animId);
    man->replaySlot = slot;
    const BankAnim *anim = slot >= 0 ? AnimBank_GetSlotBankAnim(slot) : nullptr;
    if (anim) {
        Vector4 R = {0, 0, 0, 0};
        if (sourceAnim) {
            AnimPlayer_EvalPose(player, anim, r->blendSourceTime, mirrored, 1);
            Man_ApplyPlayModifiers(man, r, r->blendSourceTime);
            R = RootInWorld(player, r->facing, r->positionX, r->positionZ);
        }
        AnimPlayer_EvalPose(player, anim, r->time, mirrored, 0);
        Man_ApplyPlayModifiers(man, r, r->time);
        if (sourceAnim) {
            // Where the source put the root, seen from this animation's facing.
            Vector4 D = {S.x - R.x, S.y - R.y, S.z - R.z, 0.0f};
            AnimPlayer_RotateXZ(&D.x, &D.z, -r->facing);
            AnimPlayer_BlendToSaved(player, b->blendWeight, &D, r->facing, b->facing);
        }
    }

    Pose_BuildMatrices(man->pose, &player->pose, MAN_BONES);
    Matrix &root = man->pose[0];
    float x = root.m[12], z = root.m[14];
    AnimPlayer_RotateXZ(&x, &z, man->rotation[1]);
    man->position.x += x * 0.01f;
    man->position.z += z * 0.01f;
    root.m[12] = 0.0f;
    root.m[14] = 0.0f;

    int noBall = 0;
    if ((r->flags & MANREPLAY_BALL) && AnimBallPos_Has(r->animId) && !AnimFlags_Test(&noBall, r->animId, kNoBallPlacement)) {
        Matrix ball;
        MathFunctions_MatrixIdentity(&ball);
        if (s_hooks.getBallMatrix) s_hooks.getBallMatrix(&ball);
        AnimBallSample sample;
        AnimBallPos_EvalForManAt(&sample, man, &ball, r->animId, r->time, mirrored);
        AnimInfo info;
        if (AnimBank_GetInfo(&info, r->animId) && info.contactFrame1 <= r->time && r->time <= info.contactFrame2) {
            const Vector4 position = {sample.ball.m[12], sample.ball.m[13], sample.ball.m[14], sample.ball.m[15]};
            if (s_hooks.setBallPosition) s_hooks.setBallPosition(&position);
            Matrix orientation = sample.ball;
            orientation.m[12] = orientation.m[13] = orientation.m[14] = 0.0f;
            orientation.m[15] = 1.0f;
            if (s_hooks.setBallMatrix) s_hooks.setBallMatrix(&orientation);
        }
    }

    // The blended root carries both facings.
    if (sourceAnim) man->rotation[1] = 0.0f;
    Man_ApplyHeadTurn(man->headTurn, man->boneIndex[0], man->boneIndex[1], man->pose, man->headSize);
}
