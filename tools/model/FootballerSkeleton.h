// The 44-bone footballer skeleton, defined once for the data tools and the
// fixtures: bone names (the animation banks and the body models address
// bones by these positions), parents (each before its children) and the
// bind offset of each bone from its parent, in centimetres, standing at the
// origin. Bones 0..7 are the root, pelvis, spine, neck and head line;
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

// The bone's bind position in model space (sum of the offsets up the chain).
inline void FootballerSkeleton_BindPosition(int bone, float out[3])
{
    out[0] = out[1] = out[2] = 0;
    for (int b = bone; b >= 0 && b < FOOTBALLER_BONES; b = kFootballerBones[b].parent) {
        out[0] += kFootballerBones[b].x;
        out[1] += kFootballerBones[b].y;
        out[2] += kFootballerBones[b].z;
    }
}
