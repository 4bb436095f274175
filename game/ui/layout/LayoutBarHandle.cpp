/*
 * Keeps a sprite's full size and texture window from Init, so that SetFill and Restore work from
 * those values and repeated fills do not add up.
 */
#include "game/ui/layout/LayoutBarHandle.h"

#include "game/ui/layout/Layout.h"

void LayoutBarHandle_Init(LayoutBarHandle *handle, int32_t groupId)
{
    if (!handle) return;
    *handle = LayoutBarHandle{groupId, Layout_GetSpriteIndex(groupId, 0), 0, 0, 0, 0, 0, 0};
    Layout_GetSpriteUV(handle->slot, &handle->u0, &handle->v0, &handle->u1, &handle->v1);
    Layout_GetSpriteSize(handle->slot, &handle->width, &handle->height);
}

void LayoutBarHandle_SetFill(LayoutBarHandle *handle, float fraction)
{
    if (!handle) return;
    // At fraction 0.25 a full width of 200 becomes 50 and a full u1 of 0.8 becomes 0.2.
    Layout_SetSpriteSize(handle->slot, fraction * handle->width, handle->height);
    Layout_SetSpriteUV(handle->slot, handle->u0, handle->v0, fraction * handle->u1, handle->v1);
}

void LayoutBarHandle_Restore(LayoutBarHandle *handle)
{
    if (!handle) return;
    Layout_SetSpriteSize(handle->slot, handle->width, handle->height);
    Layout_SetSpriteUV(handle->slot, handle->u0, handle->v0, handle->u1, handle->v1);
}
