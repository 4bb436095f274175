#include "game/characters/HeadLoad.h"

#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "game/characters/Man.h"

namespace {
int s_initialised;
}

void HeadLoad_Init(int) { s_initialised = 1; }
void HeadLoad_DeInit() { s_initialised = 0; }
int HeadLoad_IsInitialised() { return s_initialised; }

void HeadLoad_Update() {}
void HeadLoad_OpenArchives() {}
void HeadLoad_CloseArchives() {}
void HeadLoad_LoadShared() {}
void HeadLoad_Finish() {}

void *HeadLoad_CreateHead(void *, int, int) { return nullptr; }
void HeadLoad_ApplyHeadTextures(void *, void *, void *) {}
void HeadLoad_ReleaseHair(void *, int) {}
void *HeadLoad_GetEyeball() { return nullptr; }
void Man_AttachHeadAndHair(Man *man)
{
    if (!man) return;
    SmodelRecord *first = (SmodelRecord *)man->bodies[0];
    SkeletonRecord *skeleton = first ? Smodel_GetSkeleton(first) : nullptr;
    SmodelRecord *hair = (SmodelRecord *)man->hair[0];
    if (hair && skeleton) Smodel_SetSkeleton(hair, skeleton);
    for (int level = 0; level < 3; level++) {
        SmodelRecord *body = (SmodelRecord *)man->bodies[level];
        SmodelRecord *head = (SmodelRecord *)man->heads[level];
        if (!body) continue;
        // One model per level draws body, head and hair on one skeleton.
        if (skeleton) {
            Smodel_SetSkeleton(body, skeleton);
            if (head) Smodel_SetSkeleton(head, skeleton);
        }
        if (Smodel_GetSkinCount(body) < 3 && Smodel_SetSkinCount(body, 3) != 0) continue;
        Smodel_SetSkin(body, 1, Smodel_GetSkin(body, 0));
        Smodel_SetSkin(body, 0, head ? Smodel_GetSkin(head, 0) : nullptr);
        if (hair) Smodel_SetSkin(body, 2, Smodel_GetSkin(hair, 0));
    }
}
