// Operations on a bone pose: packed rotation unpacking, rotation blending
// and the bones' matrices.
#pragma once
#include "game/characters/BankAnim.h"

#include <cstdint>

// Smallest-three unpacking of a 32-bit packed rotation.
void Pose_UnpackRotation(Quat *out, uint32_t packed);
// Linear blend towards b or -b, whichever is nearer; not renormalised.
void Pose_LerpRotation(const Quat *a, const Quat *b, Quat *out, float t);
// 4x4 matrices (rotation rows, translation row) of the first `count` bones.
void Pose_BuildMatrices(Matrix *out, const Pose *pose, int count);
