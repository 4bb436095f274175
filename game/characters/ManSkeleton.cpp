#include "game/characters/ManSkeleton.h"

#include "Core/math/MathFunctions.h"
#include "Core/scene/Smodel.h"
#include "game/characters/Man.h"

void ManSkeleton_Update(Man *man)
{
    if (!man) return;
    // The same placement the ball's animation positions use: turned about
    // the vertical by the facing, then moved to the man's position.
    Matrix world;
    MathFunctions_MatrixRotationY(&world, man->rotation[1]);
    world.m[12] = man->position.x;
    world.m[13] = man->position.y;
    world.m[14] = man->position.z;
    for (void *body : man->bodies)
        if (body) Smodel_SetMatrix(static_cast<SmodelRecord *>(body), &world);
}
