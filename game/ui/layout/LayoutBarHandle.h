// A handle on a group's first layout sprite for fill bars: the bar shows the
// left part of its image as it fills.
#pragma once
#include <cstdint>

struct LayoutBarHandle {
    int32_t groupId;
    int32_t slot;
    float u0, v0, u1, v1;
    float width, height; // full size
};

// Stores the group, its first sprite, that sprite's texture window and size.
void LayoutBarHandle_Init(LayoutBarHandle *handle, int32_t groupId);
// Width and u1 become fraction times their full values.
void LayoutBarHandle_SetFill(LayoutBarHandle *handle, float fraction);
void LayoutBarHandle_Restore(LayoutBarHandle *handle);
