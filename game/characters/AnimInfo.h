// AnimInfo: the per-animation summary that planning code works with (root
// displacement and turn, two ball contacts, length, reach box), one per bank
// slot, built when the bank loads. Metres and game axes; a bank vector
// (x, y, z) is (z, y, -x) in game axes. Callers take a working copy, bend
// it to the situation and hand it to playback; the runtime flags record
// what they changed.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/AnimInfoTypes.h"

#include <cstdint>

// Table build (from the bank load) and release.
int AnimInfo_BuildTable();
void AnimInfo_FreeTable();
void AnimInfo_Reset(AnimInfo *info);
void AnimInfo_Build(AnimInfo *out, int slot);
void AnimInfo_ComputeContacts(AnimInfo *info, int slot);
void AnimInfo_ComputeAllContacts();
void AnimInfo_ToGameAxes(Vector4 *out, const Vector4 *bank);
float AnimInfo_WrapAngle(float a);

// Lookups: 1 on success, 0 without a table, output, or slot.
int AnimBank_GetInfo(AnimInfo *out, int animId);
int AnimBank_CopyInfo(AnimInfoCopy *out, int animId);
int AnimInfo_GetBySlot(AnimInfo *out, int slot);
int AnimInfo_CopyBySlot(AnimInfoCopy *out, int slot);

// Working-copy operations.
int AnimInfo_IsMirrored(const AnimInfoCopy *c);
void AnimInfo_SetMirrored(AnimInfoCopy *c, int mirrored);
void AnimInfo_SetFrameCount(AnimInfoCopy *c, uint32_t frames);
float AnimInfo_GetDistance(const AnimInfoCopy *c);
void AnimInfo_ScaleDistance(AnimInfoCopy *c, float distance);
void AnimInfo_GetDisplacement(Vector4 *out, const AnimInfoCopy *c);
void AnimInfo_ScaleDisplacement(AnimInfoCopy *c, const Vector4 *v);
void AnimInfo_SetDisplacement(AnimInfoCopy *c, const Vector4 *v);
void AnimInfo_AddDisplacement(AnimInfoCopy *c, const Vector4 *v);
void AnimInfo_GetTarget(Vector4 *out, const AnimInfoCopy *c);
void AnimInfo_SetTarget(AnimInfoCopy *c, const Vector4 *v);
float AnimInfo_GetFacingOverride(const AnimInfoCopy *c);
void AnimInfo_SetFacingOverride(AnimInfoCopy *c, float value);
float AnimInfo_GetTurn(const AnimInfoCopy *c);
void AnimInfo_SetTurn(AnimInfoCopy *c, float angle);
void AnimInfo_SetTurnAtContact(AnimInfoCopy *c, float angle);
uint32_t AnimInfo_AdjustTurn(AnimInfoCopy *c, float angle);
float AnimInfo_GetRaise(const AnimInfoCopy *c);
void AnimInfo_RaiseContactByWindow(AnimInfoCopy *c, float height, int slot);
void AnimInfo_RaiseContact(AnimInfoCopy *c, float height, int slot);
void AnimInfo_RaiseContactAt(AnimInfoCopy *c, float height, float frame, int slot);
void AnimInfo_GetContactOffset(Vector4 *out, const AnimInfoCopy *c, float height);
void AnimInfo_GetSecondContactOffset(Vector4 *out, const AnimInfoCopy *c, float height);
void AnimInfo_GetContactOffsetLocal(Vector4 *out, const AnimInfoCopy *c, float height);
void AnimInfo_GetSecondContactOffsetLocal(Vector4 *out, const AnimInfoCopy *c, float height);
uint32_t AnimInfo_AlignContact(AnimInfoCopy *c, const Vector4 *target, float height);
float AnimInfo_GetContactFrame(const AnimInfoCopy *c);
float AnimInfo_GetSecondContactFrame(const AnimInfoCopy *c);
float AnimInfo_GetStartFrame(const AnimInfoCopy *c);
void AnimInfo_GetBallDirection(Vector4 *out, const AnimInfoCopy *c);
void AnimInfo_GetSecondBallDirection(Vector4 *out, const AnimInfoCopy *c);
void AnimInfo_GetReachBox(int slot, const Vector4 *direction, int allKeys, float margin, Vector2 *outCorner1,
                          Vector2 *outCorner2);
// The drift (metres, spread over the animation in proportion to time) that
// keeps the ball's coordinate on one side of `limit` at every usable key
// from key 1 on: the least drift for side 1 (at or above the limit), the
// greatest for side 0 (at or below). Axis 0 is the game z, 1 the height, 2
// the game x. Keys as in the reach box. 1 with *outValue set, 0 when the
// slot has no track or no usable key.
int AnimInfo_SolveBallOffset(int slot, float limit, int axis, int side, int allKeys, float *outValue);
