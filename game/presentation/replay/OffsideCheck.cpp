/*
 * Replays the recorded passage at half speed, freezes it at the moment an offside is judged on,
 * and draws a strip across the pitch at the defenders' line. OffsideCheck_Start finds that moment
 * from the frame tags, OffsideCheck_Step plays one frame per call until it returns 0, and
 * OffsideCheck_Finish jumps to the newest frame. The line's position, the current frame and the
 * freeze state are shared in `o`. OffsideLine_SetHooks has to come before OffsideLine_Init, which
 * gets the strip's texture through a hook.
 */
#include "game/presentation/replay/OffsideCheck.h"

#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/Texture.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/presentation/replay/ReplayCursor.h"
#include "game/presentation/replay/ReplayRecorder.h"
#include "game/presentation/replay/ReplayStore.h"
#include "game/rules/RefDecision.h"
#include "game/world/camera/View.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr int kCheckPreset = 2;
constexpr float kTolerance = 0.5f; // the offside judgement's tolerance, metres
constexpr float kStripHalf = 0.05f;
constexpr float kCheckSpeed = 0.5f;
constexpr float kFreezeSeconds = 2.0f;

struct Check {
    float lineX;
    // Progress through the recording from 0 to 1, or -1 when no offside tag was found, in which
    // case nothing freezes.
    float moment = -1.0f;
    int frozen;
    int frames;
    int defending = -1;
    int ballTarget = -1, playerTarget = -1, targetsFound;
    TextureRecord *texture;
    int built;
    // OffsideLine_Init sets y and z once; OffsideLine_Draw rewrites x each time.
    float corners[OFFSIDELINE_QUADS][4][3];
    OffsideLineHooks hooks;
    ReplayCapture frame;
};
Check o;

int Attacking() { return o.defending == 0 ? 1 : 0; }

} // namespace

void OffsideLine_SetHooks(const OffsideLineHooks *hooks) { o.hooks = hooks ? *hooks : OffsideLineHooks{}; }

void OffsideLine_Init()
{
    // Without a hook or texture `built` stays 0 and OffsideLine_Draw does nothing.
    o.texture = o.hooks.findSpriteTexture ? o.hooks.findSpriteTexture("White") : nullptr;
    o.built = o.texture ? 1 : 0;
    if (!o.built) return;
    for (int q = 0; q < OFFSIDELINE_QUADS; q++) {
        // The quads join end to end along z, each starting where the one before it stops.
        const float z0 = -OFFSIDELINE_HALF_WIDTH + OFFSIDELINE_QUAD_DEPTH * (float)q;
        const float z1 = z0 + OFFSIDELINE_QUAD_DEPTH;
        const float zs[4] = {z0, z0, z1, z1};
        for (int v = 0; v < 4; v++) {
            o.corners[q][v][0] = 0.0f;
            o.corners[q][v][1] = 0.0f;
            o.corners[q][v][2] = zs[v];
        }
    }
}

void OffsideLine_DeInit() {}

// Returns the x of the second-nearest active man to the goal line his team defends, or 0 with
// fewer than two active men.
float OffsideLine_FromPositions(const float *x, const int *active, int attackSign, float tolerance)
{
    const float goalLine = attackSign == 1 ? -OFFSIDE_GOAL_LINE_X : OFFSIDE_GOAL_LINE_X;
    float nearest = FLT_MAX, second = FLT_MAX;
    float secondX = 0.0f, nearestX = 0.0f;
    for (int slot = 0; slot < 11; slot++) {
        if (!active[slot]) continue;
        const float dist = std::fabs(goalLine - x[slot]);
        // A man takes over as nearest just when he is closer by more than the tolerance. With 0.5,
        // distances 10.0 then 9.7 leave the first as nearest and make the second man the line.
        if (nearest - dist > tolerance) {
            second = nearest;
            secondX = nearestX;
            nearest = dist;
            nearestX = x[slot];
        } else if (dist < second) {
            second = dist;
            secondX = x[slot];
        }
    }
    return secondX;
}

float OffsideLine_Compute(int team)
{
    if (team != 0 && team != 1) return 0.0f;
    float x[11];
    int active[11];
    for (int slot = 0; slot < 11; slot++) {
        Vector4 p = {0, 0, 0, 1};
        MatchEntities_GetManPosition(&p, team, slot);
        x[slot] = p.x;
        active[slot] = MatchEntities_IsManActive(team, slot);
    }
    return OffsideLine_FromPositions(x, active, MatchEntities_GetAttackSign(team), kTolerance);
}

void OffsideLine_SetCameraTargets()
{
    // The lookup happens once, even if a target is missing; a missing one is skipped below.
    if (!o.targetsFound) {
        o.ballTarget = View_FindTarget("Ball");
        o.playerTarget = View_FindTarget("Player");
        o.targetsFound = 1;
    }
    if (Vector4 *ball = o.ballTarget >= 0 ? View_GetTargetData(o.ballTarget) : nullptr) ball->x = o.frame.ballPosition.x;
    if (Vector4 *line = o.playerTarget >= 0 ? View_GetTargetData(o.playerTarget) : nullptr) line->x = o.lineX;
}

void OffsideCheck_Start()
{
    View_SetCamera(kCheckPreset);
    const ReplayCursorParams params = {-1.0f, REPLAYEND_STOP};
    ReplayCursor *c = ReplayCursor_Open(&params);
    o.defending = RefDecision_GetAwardedTeam();
    o.lineX = OffsideLine_Compute(o.defending);
    o.moment = -1.0f;
    const int total = c->count;
    bool armed = false;
    // Searches from the newest frame back. The last offside tag gives a fallback moment, which is
    // replaced by the nearest earlier set piece or kick of the attacking side, if there is one.
    for (int i = total - 1; i >= 0; i--) {
        int32_t tag = 0, marker = -1;
        ReplayStore_ReadTag(i, &tag, &marker, nullptr);
        if (!armed) {
            if (tag == REPLAYTAG_OFFSIDE) {
                // Frame 80 of 101 becomes 80 / 100 = 0.8. A single frame would divide by zero, so
                // it gives 0.
                o.moment = total > 1 ? (float)i / (float)(total - 1) : 0.0f;
                armed = true;
                // Together with the loop's own step, a tag at frame 80 makes the search go on at
                // frame 78.
                i--;
            }
            continue;
        }
        if (tag == REPLAYTAG_SET_PIECE || (tag == REPLAYTAG_KICK && marker == Attacking())) {
            o.moment = total > 1 ? (float)i / (float)(total - 1) : 0.0f;
            break;
        }
    }
    ReplayCursor_SetPosition(c, 0.0f);
    c->speed = kCheckSpeed;
    o.frozen = 0;
    o.frames = 0;
}

int OffsideCheck_Step()
{
    // The line is worked out anew because the men move with each applied frame.
    o.lineX = OffsideLine_Compute(o.defending);
    OffsideLine_SetCameraTargets();
    ReplayCursor *c = ReplayCursor_GetCursor();
    if (!ReplayCursor_Step(c, &o.frame)) return 0;
    Replay_ApplyFrame(&o.frame);
    // While frozen, calls are counted: at 60 ticks per second the replay ends after 120 of them.
    if (o.frozen) {
        o.frames++;
        if ((float)o.frames >= kFreezeSeconds * FrameTiming_GetTicksPerSecond()) return 0;
    } else if (o.moment >= 0.0f && std::fabs(ReplayCursor_GetProgress(c) - o.moment) * (float)(c->count - 1) < 0.5f) {
        c->speed = 0.0f;
        o.frozen = 1;
        o.frames = 0;
    }
    return c->finished ? 0 : 1;
}

// Leaves the match showing the newest recorded frame, wherever the replay stopped. With fewer than
// two frames nothing is applied.
void OffsideCheck_Finish()
{
    if (ReplayStore_GetFrameCount() >= 2) {
        ReplayCursor *c = ReplayCursor_GetCursor();
        c->count = ReplayStore_GetFrameCount();
        c->position = (float)(c->count - 1);
        c->speed = 0.0f;
        if (ReplayCursor_Step(c, &o.frame)) Replay_ApplyFrame(&o.frame);
    }
    o.frozen = 0;
}

void OffsideLine_Draw()
{
    if (!o.built) return;
    const float s = (float)MatchEntities_GetAttackSign(Attacking());
    Blitter3DQuad quads[OFFSIDELINE_QUADS];
    static const float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
    for (int q = 0; q < OFFSIDELINE_QUADS; q++) {
        o.corners[q][0][0] = o.corners[q][3][0] = o.lineX + kStripHalf * s;
        o.corners[q][1][0] = o.corners[q][2][0] = o.lineX - kStripHalf * s;
        for (int v = 0; v < 4; v++) {
            quads[q].corner[v][0] = o.corners[q][v][0];
            quads[q].corner[v][1] = o.corners[q][v][1];
            quads[q].corner[v][2] = o.corners[q][v][2];
            quads[q].corner[v][3] = 1.0f;
            quads[q].u[v] = kU[v];
            quads[q].v[v] = kV[v];
            quads[q].colour[v] = OFFSIDELINE_COLOUR;
        }
    }
    Texture_Set(o.texture, 0);
    Blitter3D_DrawQuads(quads, OFFSIDELINE_QUADS);
}

float OffsideLine_GetX() { return o.lineX; }
const float (*OffsideLine_GetCorners())[4][3] { return o.corners; }
int OffsideLine_IsBuilt() { return o.built; }
float OffsideCheck_GetMomentProgress() { return o.moment; }
int OffsideCheck_IsFrozen() { return o.frozen; }
