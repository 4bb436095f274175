// The 44-bone footballer skeleton, defined once for the data tools and the
// fixtures: bone names (the animation banks and the body models address
// bones by these positions), parents (each before its children) and the
// bind offset of each bone from its parent, in centimetres, standing at the
// origin, laid out as the builders draw the body: facing -z, left at +x.
// The files carry it turned into the model frame (FootballerSkeleton_ToModel). Bones 0..7 are the root, pelvis, spine, neck and head line;
// 8..21 the left limbs and 22..35 their right mirrors (bone b and b + 14);
// 36..43 fingers and props that no clip moves. Header only: animgen links
// no model code.
#pragma once

constexpr int FOOTBALLER_BONES = 44;

inline const char *const kFootballerBoneNames[FOOTBALLER_BONES] = {
    "Plyr_Bip", "Plyr_Bip Pelvis", "Plyr_Bip Spine", "Plyr_Bip Spine1", "Plyr_Bip Neck", "Plyr_Bip Head",
    "Plyr_Bip Spine2", "Plyr_Bip Ponytail", "Plyr_Bip L Thigh", "Plyr_Bip L Calf", "Plyr_Bip L Foot",
    "Plyr_Bip L Toe0", "Plyr_Bip L Clavicle", "Plyr_Bip L UpperArm", "Plyr_Bip L Forearm", "Plyr_Bip L Hand",
    "Plyr_Bip L Finger0", "Plyr_Bip L Finger1", "Plyr_Bip L Finger2", "Plyr_Bip L Finger3",
    "Plyr_Bip L Finger4", "Plyr_Bip L Twist", "Plyr_Bip R Thigh", "Plyr_Bip R Calf", "Plyr_Bip R Foot",
    "Plyr_Bip R Toe0", "Plyr_Bip R Clavicle", "Plyr_Bip R UpperArm", "Plyr_Bip R Forearm", "Plyr_Bip R Hand",
    "Plyr_Bip R Finger0", "Plyr_Bip R Finger1", "Plyr_Bip R Finger2", "Plyr_Bip R Finger3",
    "Plyr_Bip R Finger4", "Plyr_Bip R Twist", "Plyr_Bip Prop0", "Plyr_Bip Prop1", "Plyr_Bip Prop2",
    "Plyr_Bip Prop3", "Plyr_Bip Prop4", "Plyr_Bip Prop5", "Plyr_Bip Prop6", "Plyr_Bip Prop7"};

struct FootballerBone {
    int parent;
    float x, y, z; // offset from the parent, cm
};

// Left limbs at +x; the right ones mirror them.
inline const FootballerBone kFootballerBones[FOOTBALLER_BONES] = {
    {-1, 0, 0, 0},     {0, 0, 95, 0},      {1, 0, 10, 0},     {2, 0, 20, 0},     {3, 0, 28, 0},
    {4, 0, 10, 0},     {3, 0, 15, 0},      {5, 0, 12, -10},   {1, 10, -5, 0},    {8, 0, -44, 0},
    {9, 0, -42, 0},    {10, 0, -4, -12},   {3, 6, 22, 0},     {12, 14, 0, 0},    {13, 0, -28, 0},
    {14, 0, -25, 0},   {15, 0, -8, 0},     {15, 0, -8, 0},    {15, 0, -8, 0},    {15, 0, -8, 0},
    {15, 0, -8, 0},    {14, 0, -12, 0},    {1, -10, -5, 0},   {22, 0, -44, 0},   {23, 0, -42, 0},
    {24, 0, -4, -12},  {3, -6, 22, 0},     {26, -14, 0, 0},   {27, 0, -28, 0},   {28, 0, -25, 0},
    {29, 0, -8, 0},    {29, 0, -8, 0},     {29, 0, -8, 0},    {29, 0, -8, 0},    {29, 0, -8, 0},
    {28, 0, -12, 0},   {0, 0, 0, 0},       {0, 0, 0, 0},      {0, 0, 0, 0},      {0, 0, 0, 0},
    {0, 0, 0, 0},      {0, 0, 0, 0},       {0, 0, 0, 0},      {0, 0, 0, 0}};

// The bone's bind position as the builders lay the body out (sum of the
// offsets up the chain).
inline void FootballerSkeleton_BindPosition(int bone, float out[3])
{
    out[0] = out[1] = out[2] = 0;
    for (int b = bone; b >= 0 && b < FOOTBALLER_BONES; b = kFootballerBones[b].parent) {
        out[0] += kFootballerBones[b].x;
        out[1] += kFootballerBones[b].y;
        out[2] += kFootballerBones[b].z;
    }
}

// ---- the model frame ----------------------------------------------------------------
// The builders lay the body out facing -z with its left at +x. The model
// frame the files hold turns it a quarter turn about the vertical (-pi/2
// about y): the toes point along +x, the way the root travels, and the left
// lies along +z, the axis the animation mirror reflects. (x, y, z, w)
inline constexpr float kFootballerModelTurn[4] = {0.0f, -0.70710678f, 0.0f, 0.70710678f};

// A builder's point or direction in the model frame.
inline void FootballerSkeleton_ToModel(const float v[3], float out[3])
{
    const float x = v[0], y = v[1], z = v[2];
    out[0] = -z, out[1] = y, out[2] = x;
}

// The bone's bind position in the model frame.
inline void FootballerSkeleton_ModelPosition(int bone, float out[3])
{
    float p[3];
    FootballerSkeleton_BindPosition(bone, p);
    FootballerSkeleton_ToModel(p, out);
}

// ---- the pelvis rest turn --------------------------------------------------------------
// The pelvis (bone 1) and every bone it carries rest turned by this
// quaternion (x, y, z, w) in model space: a half turn's worth of quarter
// turns, -pi/2 about z then -pi/2 about y; it keeps the bone's local y
// along the model's left-right z and its -x upward. The game mirrors the pelvis in
// that frame and the bones below it about their local y, so a pose keyed
// without the turn would mirror upside down. The bind matrices carry the
// turn, so the skin rests exactly where the offsets above put it.
inline constexpr float kFootballerPelvisRest[4] = {0.5f, -0.5f, -0.5f, 0.5f};

// 1 when the bone is the pelvis or hangs below it (its frame is turned).
inline int FootballerSkeleton_IsTurned(int bone)
{
    for (int b = bone; b >= 0 && b < FOOTBALLER_BONES; b = kFootballerBones[b].parent)
        if (b == 1) return 1;
    return 0;
}

// Quaternion product a x b (b applied first), (x, y, z, w).
inline void FootballerSkeleton_QuatMultiply(const float a[4], const float b[4], float out[4])
{
    const float x = a[3] * b[0] + b[3] * a[0] + a[1] * b[2] - a[2] * b[1];
    const float y = a[3] * b[1] + b[3] * a[1] + a[2] * b[0] - a[0] * b[2];
    const float z = a[3] * b[2] + b[3] * a[2] + a[0] * b[1] - a[1] * b[0];
    const float w = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
    out[0] = x, out[1] = y, out[2] = z, out[3] = w;
}

// v turned by the unit quaternion q (or by its inverse when inverse is set).
inline void FootballerSkeleton_Rotate(const float q[4], int inverse, const float v[3], float out[3])
{
    const float s = inverse ? -1.0f : 1.0f;
    const float qx = q[0] * s, qy = q[1] * s, qz = q[2] * s, qw = q[3];
    // t = 2 (q.xyz x v); v' = v + w t + q.xyz x t
    const float tx = 2.0f * (qy * v[2] - qz * v[1]);
    const float ty = 2.0f * (qz * v[0] - qx * v[2]);
    const float tz = 2.0f * (qx * v[1] - qy * v[0]);
    out[0] = v[0] + qw * tx + (qy * tz - qz * ty);
    out[1] = v[1] + qw * ty + (qz * tx - qx * tz);
    out[2] = v[2] + qw * tz + (qx * ty - qy * tx);
}

// The bone's offset from its parent in the parent's own (possibly turned) frame.
inline void FootballerSkeleton_LocalOffset(int bone, float out[3])
{
    const FootballerBone &b = kFootballerBones[bone];
    const float d[3] = {b.x, b.y, b.z};
    float v[3];
    FootballerSkeleton_ToModel(d, v);
    if (b.parent >= 0 && FootballerSkeleton_IsTurned(b.parent)) FootballerSkeleton_Rotate(kFootballerPelvisRest, 1, v, out);
    else out[0] = v[0], out[1] = v[1], out[2] = v[2];
}

// The inverse of the bone's bind matrix, rows of three (three rotation rows,
// then the translation row; row vectors): it undoes the bind position and,
// for a turned bone, the pelvis rest turn.
inline void FootballerSkeleton_InverseBind(int bone, float out[12])
{
    float p[3];
    FootballerSkeleton_ModelPosition(bone, p);
    const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int turned = FootballerSkeleton_IsTurned(bone);
    // Row r is model axis r seen in the bone's frame; the translation row is
    // the bind position seen the same way, negated.
    for (int r = 0; r < 3; ++r) {
        if (turned) FootballerSkeleton_Rotate(kFootballerPelvisRest, 1, axes[r], &out[r * 3]);
        else out[r * 3] = axes[r][0], out[r * 3 + 1] = axes[r][1], out[r * 3 + 2] = axes[r][2];
    }
    float t[3];
    if (turned) FootballerSkeleton_Rotate(kFootballerPelvisRest, 1, p, t);
    else t[0] = p[0], t[1] = p[1], t[2] = p[2];
    out[9] = -t[0], out[10] = -t[1], out[11] = -t[2];
}

// A bone's key from the rotation q it makes in the builders' frame (the
// frame its motion is designed in), so the body moves the same: q is first
// carried into the model frame; the pelvis gets it after the rest turn, a
// bone below it sees it in the turned frame.
inline void FootballerSkeleton_BoneKey(int bone, const float q[4], float out[4])
{
    const float *m = kFootballerModelTurn;
    const float back[4] = {-m[0], -m[1], -m[2], m[3]};
    float half[4], qm[4];
    FootballerSkeleton_QuatMultiply(m, q, half);
    FootballerSkeleton_QuatMultiply(half, back, qm);
    if (!FootballerSkeleton_IsTurned(bone)) {
        for (int i = 0; i < 4; ++i) out[i] = qm[i];
        return;
    }
    float t[4];
    FootballerSkeleton_QuatMultiply(qm, kFootballerPelvisRest, t);
    if (bone == 1) {
        for (int i = 0; i < 4; ++i) out[i] = t[i];
        return;
    }
    const float inv[4] = {-kFootballerPelvisRest[0], -kFootballerPelvisRest[1], -kFootballerPelvisRest[2],
                          kFootballerPelvisRest[3]};
    FootballerSkeleton_QuatMultiply(inv, t, out);
}
