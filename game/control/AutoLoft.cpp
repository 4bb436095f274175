/*
 * Sets the kick angle held by the aftertouch code, from the restart in progress or from where the
 * ball lies. AutoLoft_Apply asks the restart first and falls back on AutoLoft_GetZone, which lays
 * the zones out from the ends of the holder's team, so a change of possession swaps them over.
 * AutoLoft_DrawZones builds the same shapes from the same tweak values, so the two must be changed
 * together.
 */
#include "game/control/AutoLoft.h"

#include "game/common/Tweak.h"
#include "game/control/Aftertouch.h"
#include "game/match/BallTypes.h"
#include "game/match/DebugDraw.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cmath>

namespace {

int InTriangle(float px, float pz, float ax, float az, float bx, float bz, float cx, float cz)
{
    // Each value tells on which side of one edge the point lies. Mixed signs put it outside, while
    // a zero, on an edge, counts as inside. Either winding works, which the callers need because
    // the attack sign and the side mirror the corners.
    const float d1 = (px - bx) * (az - bz) - (ax - bx) * (pz - bz);
    const float d2 = (px - cx) * (bz - cz) - (bx - cx) * (pz - cz);
    const float d3 = (px - ax) * (cz - az) - (cx - ax) * (pz - az);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

} // namespace

int AutoLoft_GetZone(const BallState *ball)
{
    if (!ball) return -1;
    const Footballer *holder = Possession_FindHolder();
    const float sg = holder ? (float)MatchEntities_GetAttackSign(Footballer_GetTeam(holder)) : 1.0f;
    const float x = ball->position.x, y = ball->position.y, z = ball->position.z;
    const float own = -sg * PITCHGEOM_GOAL_LINE_X;
    const float depth = g_tweak.autoLoftDefenseAreaHeight, halfWidth = g_tweak.autoLoftDefenseAreaWidth * 0.5f;
    const float inner = -sg * (PITCHGEOM_GOAL_LINE_X - depth);
    // The product is zero or negative just when x lies between the two lines, whichever is the
    // larger, so one test serves both attack signs.
    const bool inBoxX = (x - own) * (x - inner) <= 0.0f;
    // The height band from 0.05 to 0.15 binds this box alone; the corner triangles below ignore
    // the ball's height.
    if (y >= 0.05f && y <= 0.15f && inBoxX && std::fabs(z) <= halfWidth) return 0;
    for (float side = -1.0f; side <= 1.0f; side += 2.0f) {
        if (InTriangle(x, z, own, side * 20.5f, own, side * PITCHGEOM_TOUCH_LINE_Z, -sg * (PITCHGEOM_GOAL_LINE_X - 16.0f), side * 20.5f)) return 0;
        const float goal = sg * PITCHGEOM_GOAL_LINE_X;
        if (InTriangle(x, z, goal, side * PITCHGEOM_TOUCH_LINE_Z, goal, side * (PITCHGEOM_TOUCH_LINE_Z - g_tweak.autoLoftAttackAreaWidth),
                       sg * (PITCHGEOM_GOAL_LINE_X - g_tweak.autoLoftAttackAreaHeight), side * PITCHGEOM_TOUCH_LINE_Z))
            return 1;
    }
    return -1;
}

void AutoLoft_DrawZones()
{
    const Footballer *holder = Possession_FindHolder();
    const float sg = holder ? (float)MatchEntities_GetAttackSign(Footballer_GetTeam(holder)) : 1.0f;
    const float own = -sg * PITCHGEOM_GOAL_LINE_X, goal = sg * PITCHGEOM_GOAL_LINE_X;
    const float inner = -sg * (PITCHGEOM_GOAL_LINE_X - g_tweak.autoLoftDefenseAreaHeight);
    const float halfWidth = g_tweak.autoLoftDefenseAreaWidth * 0.5f;
    DebugColour defend, attack;
    DebugDraw_SetSolidColour(&defend, 0xFF0000FFu);
    DebugDraw_SetSolidColour(&attack, 0xFFFF0000u);
    const auto line = [](float x0, float z0, float x1, float z1, const DebugColour *c) {
        const Vector4 a = {x0, 0.05f, z0, 1.0f}, b = {x1, 0.05f, z1, 1.0f};
        DebugDraw_Line(&a, &b, c);
    };
    line(own, -halfWidth, inner, -halfWidth, &defend);
    line(inner, -halfWidth, inner, halfWidth, &defend);
    line(inner, halfWidth, own, halfWidth, &defend);
    line(own, halfWidth, own, -halfWidth, &defend);
    for (float side = -1.0f; side <= 1.0f; side += 2.0f) {
        const float tri[2][3][2] = {
            {{own, side * 20.5f}, {own, side * PITCHGEOM_TOUCH_LINE_Z}, {-sg * (PITCHGEOM_GOAL_LINE_X - 16.0f), side * 20.5f}},
            {{goal, side * PITCHGEOM_TOUCH_LINE_Z},
             {goal, side * (PITCHGEOM_TOUCH_LINE_Z - g_tweak.autoLoftAttackAreaWidth)},
             {sg * (PITCHGEOM_GOAL_LINE_X - g_tweak.autoLoftAttackAreaHeight), side * PITCHGEOM_TOUCH_LINE_Z}},
        };
        // The step (e + 1) % 3 joins the third corner back to the first and so closes each
        // triangle.
        for (int k = 0; k < 2; k++)
            for (int e = 0; e < 3; e++)
                line(tri[k][e][0], tri[k][e][1], tri[k][(e + 1) % 3][0], tri[k][(e + 1) % 3][1], k ? &attack : &defend);
    }
}

void AutoLoft_Apply()
{
    const int type = SetPieceState_IsInProgress() ? SetPieceState_GetRestartType() : -1;
    if (type == RESTART_GOAL_KICK) Aftertouch_SetKickAngle(g_tweak.defendAutoloftAngle);
    else if (type == RESTART_CORNER) Aftertouch_SetKickAngle(g_tweak.attackAutoloftAngle);
    else if (AutoLoft_GetZone(MatchEntities_GetBall()) == 1) Aftertouch_SetKickAngle(g_tweak.attackAutoloftAngle);
}
