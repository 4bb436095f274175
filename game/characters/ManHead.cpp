/*
 * Works out where a Man looks and turns that into head, neck and eye rotations.
 * Man_UpdateHeadTracking picks targets, measures them in the spine's frame with
 * HeadTrack_TargetAngles, eases headTurn toward the result and leaves the remainder in eyeAngles.
 * Man_ApplyHeadTurn then bends a pose by those turns, while Man_DrawEyes places the eyeballs at
 * points of the kind Man_PlaceEyes produces. Matrices hold their axes in rows with the translation
 * in elements 12 to 14, so products run from child to parent.
 */
#include "game/characters/ManHead.h"

#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Smodel.h"
#include "game/characters/Man.h"
#include "game/characters/Shape.h"
#include "game/common/Platform.h"
#include "game/match/Ball.h"
#include "game/match/MatchEntities.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
// Head first-angle and second-angle limits, the outer limit with one target,
// the eyes' reach from the head, the dead zone.
constexpr float kFirstLimit = 0.5f, kSecondLimit = 0.8f, kOuterFirst = 0.9f;
constexpr float kEyeFirst = 0.4f, kEyeSecond = 0.1f, kDeadZone = 0.06f;
constexpr int kEyePointA = 123, kEyePointB = 133;


float Dot(const Vector4 &a, const Vector4 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Unit length; 0 when there is no length to keep.
float Normalise(Vector4 *v)
{
    const float l = std::sqrt(Dot(*v, *v));
    // Negated so that a NaN length also returns 0 and leaves the vector undivided.
    if (!(l > 1e-12f)) return 0.0f;
    v->x /= l;
    v->y /= l;
    v->z /= l;
    return l;
}

int BoneInRange(int bone) { return bone >= 0 && bone < MAN_BONES; }

// The pose's own turn of a bone: about y from its first row, about x from
// its second.
void PoseAngles(const Matrix &m, float *a, float *b)
{
    *a = -atan2f(m.m[2], m.m[0]);
    *b = atan2f(m.m[6], m.m[5]);
}

// Moves t toward w by at most step, outside the dead zone.
float Approach(float t, float w, float step)
{
    // The step is capped by the remaining distance, so it cannot overshoot: from 0 toward 0.5 with
    // step 0.1 gives 0.1, while a goal of 0.05 is inside the dead zone and gives 0.
    const float d = w - t;
    if (d > kDeadZone) return t + (step < d ? step : d);
    if (d < -kDeadZone) return t - (step < -d ? step : -d);
    return t;
}

} // namespace

void HeadTrack_TargetAngles(float *a, float *b, const Vector4 *target, const Vector4 *head, const Vector4 *forward,
                            const Vector4 *up, const Vector4 *side)
{
    float ra = 0.0f, rb = 0.0f;
    if (target && head && forward && up && side) {
        Vector4 d{target->x - head->x, target->y - head->y, target->z - head->z, 0.0f};
        // This double cross product removes the part of d along up, leaving the level direction to
        // the target. The length of up only scales h, which Normalise undoes.
        Vector4 h = MathFunctions_Cross(MathFunctions_Cross(*up, d), *up);
        // A target on the head or straight above it has no level direction:
        // it gives no angles rather than NaN.
        if (Normalise(&h) > 0.0f && Normalise(&d) > 0.0f) {
            // Halved because Man_ApplyHeadTurn applies the first angle to both the neck and the
            // head. The 0.999 keeps acosf inside its domain, so a target dead ahead reads about
            // 0.022 rather than 0.
            ra = 0.5f * acosf(0.999f * MathFunctions_Clamp(Dot(h, *forward), -1.0f, 1.0f));
            if (Dot(*up, MathFunctions_Cross(h, *forward)) > 0.0f) ra = -ra;
            rb = acosf(0.999f * MathFunctions_Clamp(Dot(h, d), -1.0f, 1.0f));
            // acosf gives no sign; the side axis tells which way h must turn to reach d.
            if (Dot(*side, MathFunctions_Cross(h, d)) < 0.0f) rb = -rb;
        }
    }
    if (a) *a = ra;
    if (b) *b = rb;
}

void Man_UpdateHeadTracking(Man *man, float speed)
{
    if (!man) return;
    Vector4 targets[2];
    int useA = man->lookAt[1] != 0, useB = man->lookAt[2] != 0;
    // Watching the ball overrides both stored targets. Without a ball both flags are 0, so the
    // unfilled targets are not read.
    if (man->lookAt[0]) {
        BallState *ball = MatchEntities_GetBall();
        useA = useB = ball != nullptr;
        if (ball) targets[0] = targets[1] = *Ball_GetPosition(ball);
    } else {
        targets[0] = man->lookTargets[0];
        targets[1] = man->lookTargets[1];
    }
    SmodelRecord *body = (SmodelRecord *)man->bodies[0];
    const Bone *spineBone = (const Bone *)man->bones[2], *headBone = (const Bone *)man->bones[0];
    // Clearing the flags instead of returning lets the wanted angles stay 0, so the head still
    // eases back to centre.
    if (!body || !spineBone || !headBone) useA = useB = 0;

    float a0 = 0.0f, b0 = 0.0f, a1 = 0.0f, b1 = 0.0f;
    if (useA || useB) {
        const Matrix *world = Smodel_GetMatrix(body);
        Matrix spine, headM;
        Camera_MatrixMultiply(&spine, Skeleton_GetBoneMatrix(spineBone), world);
        Camera_MatrixMultiply(&headM, Skeleton_GetBoneMatrix(headBone), world);
        // The axes come from the spine, so the head's own turn does not feed back into the
        // measurement; the head matrix supplies only the position.
        Vector4 forward{spine.m[8], spine.m[9], spine.m[10], 0.0f};
        Normalise(&forward);
        const Vector4 up{spine.m[0], spine.m[1], spine.m[2], 0.0f};
        const Vector4 side{spine.m[4], spine.m[5], spine.m[6], 0.0f};
        const Vector4 head{headM.m[12], headM.m[13], headM.m[14], 1.0f};
        if (useA) HeadTrack_TargetAngles(&a0, &b0, &targets[0], &head, &forward, &up, &side);
        if (useB) HeadTrack_TargetAngles(&a1, &b1, &targets[1], &head, &forward, &up, &side);
        else a1 = a0, b1 = b0;

        // What the animation already turns the neck and head by.
        float nA = 0.0f, nB = 0.0f, hA = 0.0f, hB = 0.0f;
        if (BoneInRange(man->boneIndex[1])) PoseAngles(man->pose[man->boneIndex[1]], &nA, &nB);
        if (BoneInRange(man->boneIndex[0])) PoseAngles(man->pose[man->boneIndex[0]], &hA, &hB);
        // The pose's x turn (the second angle) offsets the head's first angle and its y turn
        // offsets the second, hence the crossed use below. The x part is halved because the first
        // angle acts on two bones.
        const float cA = hA + nA, cB = (hB + nB) * 0.5f;
        // With only the second target, a0 and b0 are still 0: the head returns to centre and just
        // the eyes follow, within their reach of straight ahead.
        if (useB) {
            a0 = MathFunctions_Clamp(a0, -kFirstLimit, kFirstLimit);
            b0 = MathFunctions_Clamp(b0, -kSecondLimit, kSecondLimit);
            // The eyes may lead the head by their reach only: with a0 at 0.5, a1 is held within
            // 0.1 to 0.9.
            a1 = MathFunctions_Clamp(a1, a0 - kEyeFirst, a0 + kEyeFirst);
            b1 = MathFunctions_Clamp(b1, b0 - kEyeSecond, b0 + kEyeSecond);
            if (useA) {
                a0 -= cB;
                b0 -= cA;
            }
            a1 -= cB;
            b1 -= cA;
        } else if (a0 > -kOuterFirst && a0 < kOuterFirst && b0 > -kSecondLimit && b0 < kSecondLimit) {
            // The eye angles keep the unclamped target, so the eyes cover what the head cannot. A
            // first angle of 0.7 turns the head to 0.5 and leaves 0.2 for the eyes.
            a0 = MathFunctions_Clamp(a0, -kFirstLimit, kFirstLimit) - cB;
            b0 -= cA;
            a1 -= cB;
            b1 -= cA;
        } else {
            // Beyond the outer limits the Man gives up and faces ahead rather than straining at
            // the limit.
            a0 = b0 = a1 = b1 = 0.0f;
        }
    }

    // One step for both angles, from the first angle's distance.
    float *turn = man->headTurn;
    // The speed shrinks with the distance left, so the turn eases out; the cap of 8 is reached
    // from 0.48 radians on.
    const float far = fabsf(a0 - turn[0]) * 16.666668f;
    // With speed 20, a rate scale of 1 and the cap reached, the step is 20 x 8 x 0.25 / 50 x 0.05
    // = 0.04 radians.
    const float step = speed * (far < 8.0f ? far : 8.0f) * 0.25f / (50.0f / Platform_GetUpdateRateScale()) * 0.05f;
    turn[0] = Approach(turn[0], a0, step);
    turn[1] = Approach(turn[1], b0, step);

    // Measured from the turn just updated, so the eyes make up for a lagging head. Doubling undoes
    // the half angle, as the eyes have no second bone to share it with.
    man->eyeAngles[0] = -MathFunctions_Clamp(2.0f * (a1 - turn[0]), -kEyeFirst, kEyeFirst);
    man->eyeAngles[1] = MathFunctions_Clamp(b1 - turn[1], -kEyeSecond, kEyeSecond);
}

void Man_ApplyHeadTurn(float *turn, int headBone, int neckBone, Matrix *pose, float headSize)
{
    if (!turn || !pose) return;
    // Tilts the head against its first turn: 0.5 gives -0.2. It is stored back into the caller's
    // array.
    turn[2] = turn[0] * -0.4f;
    if (BoneInRange(headBone)) {
        // Z by the third, X by the first, Y by the second, then the size.
        Matrix z, x, y, zx, r, scale, rs;
        MathFunctions_MatrixRotationZ(&z, turn[2]);
        MathFunctions_MatrixRotationX(&x, turn[0]);
        MathFunctions_MatrixRotationY(&y, turn[1]);
        Camera_MatrixMultiply(&zx, &z, &x);
        Camera_MatrixMultiply(&r, &zx, &y);
        MathFunctions_MatrixScaleUniform(&scale, headSize);
        Camera_MatrixMultiply(&rs, &r, &scale);
        // The pose is changed in place, so a second call on the same pose would add the turn and
        // the size again.
        Camera_MatrixMultiply(&pose[headBone], &pose[headBone], &rs);
    }
    if (BoneInRange(neckBone)) {
        Matrix n;
        MathFunctions_MatrixRotationX(&n, turn[0]);
        Camera_MatrixMultiply(&pose[neckBone], &pose[neckBone], &n);
    }
}

void Man_PlaceEyes(const void *headShape, const Bone *headBone, Vector4 *eyeA, Vector4 *eyeB)
{
    if (!headShape || !headBone) return;
    const int points[2] = {kEyePointA, kEyePointB};
    Vector4 *eyes[2] = {eyeA, eyeB};
    for (int i = 0; i < 2; ++i) {
        ShapePoint p;
        if (!eyes[i] || !Shape_GetPoint(headShape, (uint32_t)points[i], &p)) continue;
        // Shape points are in sixteenths: 160 becomes 10.0.
        const Vector4 model{(float)p.x / 16.0f, (float)p.y / 16.0f, (float)p.z / 16.0f, 1.0f};
        // The inverse bind takes the point from model space to the head bone's space, so the
        // bone's current matrix can carry it in Man_DrawEyes.
        Camera_TransformPoint(eyes[i], &model, Skeleton_GetBoneInverseBind(headBone));
        eyes[i]->w = 1.0f;
    }
}

void Man_DrawEyes(const Matrix *parent, const Bone *headBone, const Vector4 *eyeA, const Vector4 *eyeB,
                  const float *eyeAngles, NodeModelRecord *eyeball)
{
    if (!parent || !headBone || !eyeA || !eyeB || !eyeAngles || !eyeball) return;
    Matrix h, z, x, y, zx, e;
    Camera_MatrixMultiply(&h, Skeleton_GetBoneMatrix(headBone), parent);
    MathFunctions_MatrixRotationZ(&z, kHalfPi);
    MathFunctions_MatrixRotationX(&x, eyeAngles[0]);
    // The half turn here and the quarter turn about z are the eyeball's rest orientation, kept
    // when both eye angles are 0.
    MathFunctions_MatrixRotationY(&y, eyeAngles[1] + kPi);
    Camera_MatrixMultiply(&zx, &z, &x);
    Camera_MatrixMultiply(&e, &zx, &y);
    for (const Vector4 *eye : {eyeA, eyeB}) {
        // Both eyes share one rotation; only the translation row changes between them.
        e.m[12] = eye->x;
        e.m[13] = eye->y;
        e.m[14] = eye->z;
        Matrix at;
        Camera_MatrixMultiply(&at, &e, &h);
        HeadLoad_DrawEyeballAt(eyeball, &at);
    }
}

void Man_GetHeadPosition(const Man *man, Vector4 *out)
{
    if (!man || !out) return;
    SmodelRecord *body = (SmodelRecord *)man->bodies[0];
    const Bone *head = (const Bone *)man->bones[0];
    if (!body || !head) {
        *out = Vector4{man->position.x, man->position.y + Man_GetHeight(man), man->position.z, 1.0f};
        return;
    }
    Matrix m;
    Camera_MatrixMultiply(&m, Skeleton_GetBoneMatrix(head), Smodel_GetMatrix(body));
    *out = Vector4{m.m[12], m.m[13], m.m[14], 1.0f};
}

void HeadLoad_DrawEyeballAt(NodeModelRecord *model, const Matrix *matrix)
{
    if (!model || !matrix) return;
    ModelNode *root = NodeModel_GetRootNode(model);
    if (!root) return;
    // The root's matrix is replaced on each call, so one eyeball model can be drawn for both eyes
    // in turn.
    NodeModel_SetNodeMatrix(root, matrix);
    NodeModel_UpdateMatrices(model);
    NodeModel_Render(model);
}

float HeadTrack_Atan(float x) { return atanf(x); }
float HeadTrack_Atan2(float y, float x) { return atan2f(y, x); }
