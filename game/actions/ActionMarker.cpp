/*
 * Builds and draws ground markers: a flat textured arrow that points along a man's heading, and a
 * circle with a line that leads a man to a coming ball point. Building the arrow is pure geometry;
 * drawing it first passes the gates, fetches both sprites through the installed hooks, then
 * submits the shapes. The hook table is the only state kept, so the hooks must be installed before
 * an arrow can show. The ball point aid does not use them and goes through the debug drawing
 * calls.
 */
#include "game/actions/ActionMarker.h"

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionHooks.h"
#include "game/common/Tweak.h"
#include "game/data/GameSettings.h"
#include "game/match/DebugDraw.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"
#include <cmath>

namespace {

constexpr float kHalf = 0.4f;        // half the base square
constexpr float kShaftFactor = 1.3f; // metres of shaft per unit of length
// Tip distance at length 0. A length of 2 puts the tip at 1.3 * 2 + 1.2 = 3.8 m and the end of the
// head at 4.4 m.
constexpr float kShaftStart = 1.2f;
constexpr float kShaftHalfWidth = 0.1f;
constexpr float kHeadHalfWidth = 0.34f;
constexpr float kHeadLength = 0.6f;
constexpr float kHeight = 0.01f;
constexpr float kTexel = 1.0f / 255.0f;

ActionMarkerHooks g_hooks = {};

// A ground point `along` metres in front of the position and `across` to
// its left, for a heading with cosine c and sine sn.
void Put(float *out, const Vector4 *p, float c, float sn, float along, float across)
{
    // At heading 0 `along` runs to +x and `across` to +z; at a quarter turn `along` runs to +z and
    // `across` to -x.
    out[0] = p->x + c * along - sn * across;
    out[1] = kHeight;
    out[2] = p->z + sn * along + c * across;
    out[3] = 1.0f;
}

} // namespace

// The struct is copied, so the caller's need not outlive the call.
void ActionMarker_SetHooks(const ActionMarkerHooks *hooks) { g_hooks = hooks ? *hooks : ActionMarkerHooks{}; }

void ActionMarker_BuildArrow(const Vector4 *p, float angle, float length, uint32_t colour, ActionMarkerArrow *out)
{
    const float c = std::cos(angle), sn = std::sin(angle);
    // The caller's alpha is overridden: 0x00FF0000 becomes 0xFFFF0000.
    colour |= 0xFF000000u;
    *out = ActionMarkerArrow{};
    // Corners 1 and 2 down one side, 3 and 4 down the other (1 and 3 at the back).
    const float along[4] = {-kHalf, kHalf, -kHalf, kHalf}, across[4] = {kHalf, kHalf, -kHalf, -kHalf};
    // Shared by the shaft's front edge and the head's back edge, so the two meet at any length.
    const float tipL = kShaftFactor * length + kShaftStart;
    for (int k = 0; k < 4; k++) {
        Put(out->base.corner[k], p, c, sn, along[k], across[k]);
        out->base.u[k] = across[k] > 0.0f ? 0.0f : 1.0f;
        out->base.v[k] = along[k] > 0.0f ? 0.0f : 1.0f;
        out->base.colour[k] = colour;
        const bool front = along[k] > 0.0f, left = across[k] > 0.0f;
        // The shaft starts at 0.37 m, 0.03 m inside the base square's front edge at 0.4 m, so no
        // gap shows.
        Put(out->shaft.corner[k], p, c, sn, front ? tipL : kHalf - 0.03f, left ? kShaftHalfWidth : -kShaftHalfWidth);
        // The shaft uses the middle strip of its sprite, u 0.28 to 0.72 and v 0 to 0.71; the head
        // takes v 0.71 to 1 of the same sprite.
        out->shaft.u[k] = (left ? 71.4f : 183.6f) * kTexel;
        out->shaft.v[k] = (front ? 181.05f : 0.0f) * kTexel;
        out->shaft.colour[k] = colour;
    }
    Put(out->head.corner[0], p, c, sn, tipL, kHeadHalfWidth);
    Put(out->head.corner[1], p, c, sn, tipL, -kHeadHalfWidth);
    Put(out->head.corner[2], p, c, sn, tipL + kHeadLength, 0.0f);
    const float hu[3] = {0.0f, 255.0f, 127.5f}, hv[3] = {181.05f, 181.05f, 255.0f};
    for (int k = 0; k < 3; k++) {
        out->head.u[k] = hu[k] * kTexel;
        out->head.v[k] = hv[k] * kTexel;
        out->head.colour[k] = colour;
    }
}

void ActionMarker_DrawArrow(const Vector4 *position, float angle, float length, int port, uint32_t colour)
{
    if (!position || ActionHooks_Get()->cutsceneIsPlaying() || GameSettings_GetPortArrows(port) == 2) return;
    if (!g_hooks.findSprite || !g_hooks.setSprite) return;
    const void *arrow1 = g_hooks.findSprite("Arrow1");
    const void *arrow2 = g_hooks.findSprite("Arrow2");
    // Both sprites are fetched before the first draw, so a missing one never leaves half an arrow.
    if (!arrow1 || !arrow2) return;
    ActionMarkerArrow a;
    ActionMarker_BuildArrow(position, angle, length, colour, &a);
    g_hooks.setSprite(arrow1);
    Blitter3D_DrawQuads(&a.base, 1);
    g_hooks.setSprite(arrow2);
    Blitter3D_DrawQuads(&a.shaft, 1);
    Blitter3D_DrawTexturedTriangles(&a.head, 1);
}

void ActionMarker_DrawAutoHome(int team)
{
    if ((team != 0 && team != 1) || !g_tweak.autoHome) return;
    bool human = false;
    for (int port = 0; port < 4; port++)
        if (ActionHooks_Get()->padSlotIsActive(port) && ActionHooks_Get()->padSlotGetTeam(port) == team) human = true;
    const Footballer *man = human ? ActionHooks_Get()->selectionGetSelectedMan(team) : nullptr;
    const Footballer *holder = Possession_FindHolder();
    if (!man || !holder || Footballer_GetTeam(holder) == team) return;
    const int last = BallPath_GetLength() - 1;
    int index = g_tweak.oppositionHomeFutureFrames;
    // Keeps the index on the path: with 100 points a setting of 150 gives 99 and -5 gives 0.
    index = index < 0 ? 0 : index > last ? last : index;
    const BallPathPoint *point = BallPath_GetPoint(index);
    if (!point) return;
    // The ball's own height is dropped, so a point in a high flight is still marked near the
    // ground.
    const Vector4 target = {point->position.x, 0.3f, point->position.z, 1.0f};
    DebugColour colour;
    DebugDraw_SetSolidColour(&colour, 0xFF0000FFu);
    const DebugAnchor anchor = {DEBUGANCHOR_POINT, {}, &target};
    const DebugArc circle = {0.0f, 2.0f * 3.14159265f, 0.5f, colour};
    DebugDraw_ArcAtAnchorHeight(&anchor, &circle);
    const Vector4 *from = Footballer_GetLocation(man);
    const Vector4 start = {from->x, 0.3f, from->z, 1.0f};
    DebugDraw_Line(&start, &target, &colour);
}

void ActionMarker_Init() {}
void ActionMarker_RenderHook() {}
