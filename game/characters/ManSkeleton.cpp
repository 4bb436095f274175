/*
 * Places a Man in the world and hands his pose to the skeleton. ManSkeleton_Update refreshes the
 * pose first, then gives one world matrix to the level-0 body and the models of the current level,
 * and last sets the pose on the level-0 body's skeleton.
 */
#include "game/characters/ManSkeleton.h"

#include "Core/scene/Skeleton.h"
#include "Core/scene/Smodel.h"
#include "game/characters/Man.h"

#include <cmath>
#include <initializer_list>

void ManSkeleton_WorldMatrix(const Man *man, Matrix *out)
{
    if (!man || !out) return;
    // A bodyScale of 1 gives 0.01, so a model 180 units high stands 1.8 high.
    const float k = man->bodyScale * 0.01f;
    const float c = cosf(man->rotation[1]), s = sinf(man->rotation[1]);
    // Rows: the scaled rotation about y (as MathFunctions_MatrixRotationY
    // builds it), then the position.
    *out = Matrix{{c * k, 0.0f, -s * k, 0.0f, 0.0f, k, 0.0f, 0.0f, s * k, 0.0f, c * k, 0.0f, man->position.x,
                   man->position.y, man->position.z, 1.0f}};
}

void ManSkeleton_Update(Man *man)
{
    if (!man || !man->bodies[0]) return;
    Man_UpdatePose(man);
    Matrix world;
    ManSkeleton_WorldMatrix(man, &world);
    SmodelRecord *first = (SmodelRecord *)man->bodies[0];
    Smodel_SetMatrix(first, &world);
    // A level outside 0 to 2 falls back to 2, keeping the array reads in range.
    const int level = man->lod >= 0 && man->lod < 3 ? man->lod : 2;
    for (void *model : {man->bodies[level], man->heads[level], man->hair[level]})
        if (model) Smodel_SetMatrix((SmodelRecord *)model, &world);
    SkeletonRecord *skeleton = Smodel_GetSkeleton(first);
    if (!skeleton) return;
    const uint32_t bones = Skeleton_GetBoneCount(skeleton);
    if (bones <= MAN_BONES) {
        Skeleton_SetPose(skeleton, man->pose);
        return;
    }
    // A skeleton with bones past the pose's 44 keeps them unturned, never
    // reading past the pose.
    static Matrix padded[SKELETON_MAX_BONES];
    // With 46 bones, entries 0 to 43 are copied and 44 and 45 become identity.
    for (uint32_t i = 0; i < bones; ++i) {
        if (i < (uint32_t)MAN_BONES) padded[i] = man->pose[i];
        else MathFunctions_MatrixIdentity(&padded[i]);
    }
    Skeleton_SetPose(skeleton, padded);
}
