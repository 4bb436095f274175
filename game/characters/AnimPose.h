// Mirroring a bone pose left for right.
#pragma once
#include "game/characters/BankAnim.h"

#include <cstdint>

void AnimPose_Mirror(Pose *pose, int boneCount, const int32_t *mirrorMap);
