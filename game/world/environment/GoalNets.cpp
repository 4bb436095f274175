/*
 * Makes the meshes of the goal nets ripple after an impact and bulge around the ball. Init fetches
 * the net parts from the stadium, so that must be loaded first, and keeps each vertex's rest
 * position with a flag saying whether it may move. AddImpact files a hit; each Update ages the
 * hits, rewrites the struck goal's meshes from the rest positions and drops faded hits. The replay
 * calls save and restore the hits, and restoring also pushes the net out around a ball lying in
 * it. Everything works on the one state `s`, which DeInit frees and clears.
 */
#include "game/world/environment/GoalNets.h"

#include "Core/scene/FModel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Heap.h"
#include "game/match/Ball.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/world/environment/BallModel.h"
#include "game/world/environment/Stadium.h"

#include <cmath>
#include <cstring>

namespace {

// One net part of one goal. Its vertices form a run in the goal's arrays: if part 0 has 100
// vertices, part 1 has first = 100 and its vertex 5 is entry 105.
struct PartRecord {
    FModelRecord *model;
    TSshape *mesh;
    Vector4 boxMin, boxMax;
    uint32_t vertexCount;
    uint32_t first; // index of its first vertex in the goal's arrays
};

struct Impact {
    Vector4 point;
    float amplitude;
    // Updates since the hit; age is this divided by the tick rate, so it is in seconds.
    int32_t counter;
    float age;
    float strength;
};

struct NetsState {
    PartRecord parts[GOALNETS_GOALS][GOALNETS_PARTS];
    Vector4 boxMin[GOALNETS_GOALS], boxMax[GOALNETS_GOALS];
    // Three floats per vertex, all parts in a row; null when the goal has no vertices or the
    // allocation failed, which Deform and PushAroundBall test before doing anything.
    float *rest[GOALNETS_GOALS];
    uint8_t *flags[GOALNETS_GOALS];
    uint32_t vertexCount[GOALNETS_GOALS];
    int pushed[GOALNETS_GOALS]; // pinned or held vertices moved: rewrite them all
    Impact impacts[GOALNETS_IMPACTS];
    int count;
    // The goal of the latest impact; Update deforms this goal only.
    int goalEnd;
    int enabled;
    // 0 while a mesh may still be displaced, which makes an Update without impacts write the rest
    // positions once more before it stops touching the net.
    int atRest;
};
NetsState s = {};

// How the ball pushes a part: the direction for each goal, and the two axes across it along which
// the push falls off.
struct PushRow {
    float normal[GOALNETS_GOALS][3];
    int mask[3]; // axes measured in the plane
};
constexpr PushRow kPush[GOALNETS_PARTS] = {
    {{{0, 0, -1}, {0, 0, 1}}, {1, 1, 0}},
    {{{0, 0, 1}, {0, 0, -1}}, {1, 1, 0}},
    {{{0, 1, 0}, {0, 1, 0}}, {1, 0, 1}},
    {{{-1, 0, 0}, {1, 0, 0}}, {0, 1, 1}},
};

bool Near(float a, float b) { return fabsf(a - b) < GOALNETS_NEAR; }

float FramesPerSecond()
{
    // Ages are divided by this rate, so a zero or negative one is replaced by 50.
    const float f = FrameTiming_GetTicksPerSecond();
    return f > 0.0f ? f : 50.0f;
}

void Strengths()
{
    for (int k = 0; k < s.count; ++k) {
        Impact &i = s.impacts[k];
        // Half the amplitude at age 0, a quarter after one second, a tenth after two. The test
        // below also turns a NaN into 0.
        const float st = i.amplitude / (2.0f * i.age * i.age + 2.0f);
        i.strength = st > 0.0f ? st : 0.0f;
    }
}

// Writes a goal's positions: the rest positions with the ripple of the
// impacts on free vertices (none when `ripple` is 0).
void Deform(int goal, int ripple)
{
    if (goal < 0 || goal >= GOALNETS_GOALS || !s.rest[goal]) return;
    Strengths();
    float weight[GOALNETS_IMPACTS] = {};
    for (int k = 0; k < s.count; ++k) {
        // Fades the ripple in over the first eighth of a second so that the net does not jump: at
        // 50 ticks per second the first update has age 0.02 and weight 0.16 of the strength.
        const float a = 8.0f * s.impacts[k].age;
        weight[k] = s.impacts[k].strength * (a < 1.0f ? a : 1.0f);
    }
    // Free vertices are rewritten on every call, the others only after a push has moved some of
    // them.
    const int all = s.pushed[goal];
    for (int part = 0; part < GOALNETS_PARTS; ++part) {
        PartRecord &p = s.parts[goal][part];
        if (!p.mesh || !p.vertexCount || TSshape_LockVertices(p.mesh) != 0) continue;
        int axis = 0;
        float sign = 1.0f;
        GoalNets_GetPartAxis(goal, part, &axis, &sign);
        for (uint32_t i = 0; i < p.vertexCount; ++i) {
            const uint32_t at = p.first + i;
            const uint8_t flag = s.flags[goal][at];
            if (flag != GOALNETS_FREE && !all) continue;
            const float *r = s.rest[goal] + 3 * at;
            float c[3] = {r[0], r[1], r[2]};
            if (flag == GOALNETS_FREE && ripple) {
                for (int k = 0; k < s.count; ++k) {
                    const Impact &im = s.impacts[k];
                    // Distance as the sum of the three axis differences. As c already holds the
                    // shift of the earlier impact, a second one is measured from the moved vertex.
                    const float m = fabsf(c[0] - im.point.x) + fabsf(c[1] - im.point.y) + fabsf(c[2] - im.point.z);
                    // The ripple spreads from 3 units at age 0 to 6 after one second; u falls from
                    // 1 at the point of impact to 0 at that radius. At age 1 and distance 3, u is
                    // 0.5.
                    const float radius = 3.0f * (im.age + 1.0f);
                    const float u = (radius - m) / radius;
                    if (u > 0.0f)
                        c[axis] += (0.5f * cosf(10.0f * (m + im.age)) + cosf(m + 8.0f * im.age)) * weight[k] * sign * u;
                }
            }
            TSshapeSourceVertex v;
            if (TSshape_GetVertex(&v, i) != 0) continue;
            v.x = c[0], v.y = c[1], v.z = c[2];
            TSshape_SetVertex(i, &v);
        }
        // The vertex calls name no mesh and work on the locked one, so each part is unlocked
        // before the next is locked.
        TSshape_UnlockVertices();
    }
    s.pushed[goal] = 0;
}

// Moves vertices near the ball outwards from where they are now, not from rest. It must therefore
// run after Deform, which would overwrite the bulge.
void PushAroundBall(int goal)
{
    if (goal < 0 || goal >= GOALNETS_GOALS || !s.rest[goal]) return;
    BallState *ball = MatchEntities_GetBall();
    if (!ball) return;
    const Vector4 b = *Ball_GetPosition(ball);
    float radius = 0.0f;
    BallModel_GetRadius(&radius, 0);
    const float reach = GOALNETS_PUSH_REACH * GOALNETS_PUSH_SCALE * radius;
    const float centre[3] = {b.x, b.y, b.z};
    for (int part = 0; part < GOALNETS_PARTS; ++part) {
        PartRecord &p = s.parts[goal][part];
        if (!p.mesh || !p.vertexCount || TSshape_LockVertices(p.mesh) != 0) continue;
        for (uint32_t i = 0; i < p.vertexCount; ++i) {
            const uint8_t flag = s.flags[goal][p.first + i];
            // Pinned vertices stay on the frame; held ones do move here, though Deform never
            // ripples them.
            if (flag == GOALNETS_PINNED) continue;
            TSshapeSourceVertex v;
            if (TSshape_GetVertex(&v, i) != 0) continue;
            float c[3] = {v.x, v.y, v.z};
            const float dx = c[0] - centre[0], dy = c[1] - centre[1], dz = c[2] - centre[2];
            if (sqrtf(dx * dx + dy * dy + dz * dz) >= reach) continue;
            // Held vertices of roof and back both take the back's row, so vertices at the same
            // place on their common edge move alike and the seam stays closed.
            const PushRow &row = kPush[flag == GOALNETS_HELD ? GOALNETS_PART_BACK : part];
            const float *n = row.normal[goal];
            float d2 = 0.0f;
            const float delta[3] = {dx, dy, dz};
            for (int k = 0; k < 3; ++k)
                if (row.mask[k]) d2 += delta[k] * delta[k];
            // 1 for a vertex straight ahead of the ball, less to the sides: d2 = 0.25 gives 0.8,
            // so a vertex 0.1 short of the target moves 0.08.
            const float f = 1.0f / (d2 + 1.0f);
            // Coordinates along n: the target sits 1.2 radii beyond the ball.
            const float along = c[0] * n[0] + c[1] * n[1] + c[2] * n[2];
            const float target = centre[0] * n[0] + centre[1] * n[1] + centre[2] * n[2] + GOALNETS_PUSH_SCALE * radius;
            const float moved = along + (target - along) * f;
            // With f below 1 this holds just when the vertex already lies beyond the target; it is
            // left alone rather than drawn back to the ball.
            if (target < moved) continue;
            for (int k = 0; k < 3; ++k) c[k] += (moved - along) * n[k];
            v.x = c[0], v.y = c[1], v.z = c[2];
            TSshape_SetVertex(i, &v);
            s.pushed[goal] = 1;
        }
        TSshape_UnlockVertices();
    }
}

// Goal 1 is the one at positive x; without a ball the answer is 0.
int BallEnd()
{
    BallState *ball = MatchEntities_GetBall();
    return ball && Ball_GetPosition(ball)->x >= 0.0f ? 1 : 0;
}

} // namespace

// The ripple moves a part along one axis only: sides along z, roof along y, back along x. Only the
// back's sign depends on the goal, as the two backs face opposite ways. A part out of range counts
// as part 0.
void GoalNets_GetPartAxis(int goal, int part, int *axis, float *sign)
{
    static const int axes[GOALNETS_PARTS] = {2, 2, 1, 0};
    static const float signs[GOALNETS_PARTS] = {1.0f, -1.0f, -1.0f, 1.0f};
    const int p = part >= 0 && part < GOALNETS_PARTS ? part : 0;
    if (axis) *axis = axes[p];
    if (sign) *sign = p == GOALNETS_PART_BACK && goal == 1 ? -1.0f : signs[p];
}

// Decides from the part's box how a vertex may move: pinned at the borders, held along the edge
// where roof and back meet, free elsewhere.
uint8_t GoalNets_FlagVertex(int part, const Vector4 *v, const Vector4 *lo, const Vector4 *hi)
{
    switch (part) {
    case GOALNETS_PART_SIDE_A:
    case GOALNETS_PART_SIDE_B:
        return Near(v->y, lo->y) || Near(v->y, hi->y) || Near(v->x, lo->x) || Near(v->x, hi->x) ? GOALNETS_PINNED
                                                                                                 : GOALNETS_FREE;
    case GOALNETS_PART_ROOF: {
        const float X = fmaxf(fabsf(lo->x), fabsf(hi->x)), x0 = fminf(fabsf(lo->x), fabsf(hi->x));
        const float Z = fabsf(hi->z);
        // The held band is wider in the middle of the goal: 0.5 at z = 0, narrowing to 0.25 at the
        // sides. Taking Z from hi alone relies on a box centred on z = 0.
        const float g = 0.25f + (Z > 0.0f ? 0.25f * (Z - fabsf(v->z)) / Z : 0.0f);
        const bool zEdge = Near(v->z, lo->z) || Near(v->z, hi->z);
        const bool outer = X - fabsf(v->x) < g;
        // Tested before pinning, so that only the corners of the outer edge are pinned and the
        // stretch between them can follow the ball.
        if (outer && !zEdge) return GOALNETS_HELD;
        return outer || fabsf(v->x) - x0 < GOALNETS_NEAR || zEdge ? GOALNETS_PINNED : GOALNETS_FREE;
    }
    case GOALNETS_PART_BACK: {
        const float Z = fabsf(hi->z);
        // The same band measured down from the top edge: 0.375 at z = 0, 0.25 at the sides.
        const float g = 0.25f + (Z > 0.0f ? 0.125f * (Z - fabsf(v->z)) / Z : 0.0f);
        const bool zEdge = Near(v->z, lo->z) || Near(v->z, hi->z);
        const bool top = fabsf(v->y - hi->y) < g;
        if (top && !zEdge) return GOALNETS_HELD;
        return Near(v->y, lo->y) || top || zEdge ? GOALNETS_PINNED : GOALNETS_FREE;
    }
    default:
        return GOALNETS_PINNED;
    }
}

float GoalNets_ImpactAmplitude(float metresPerFrame, float framesPerSecond)
{
    float a = fabsf(metresPerFrame) * framesPerSecond * GOALNETS_AMPLITUDE_GAIN;
    // Written as a negated comparison so that a NaN speed also ends at the minimum.
    if (!(a >= GOALNETS_MIN_AMPLITUDE)) a = GOALNETS_MIN_AMPLITUDE;
    if (a > GOALNETS_MAX_AMPLITUDE) a = GOALNETS_MAX_AMPLITUDE;
    return a;
}

void GoalNets_Init()
{
    // Frees the arrays of an earlier Init, which would otherwise be lost when the pointers are
    // replaced.
    GoalNets_DeInit();
    s.atRest = 1;
    s.enabled = 1;
    for (int goal = 0; goal < GOALNETS_GOALS; ++goal) {
        // Starts inside out so that the first part's box replaces both corners.
        Vector4 lo{1e9f, 1e9f, 1e9f, 1}, hi{-1e9f, -1e9f, -1e9f, 1};
        for (int part = 0; part < GOALNETS_PARTS; ++part) {
            PartRecord &p = s.parts[goal][part];
            p.model = Stadium_GetNetPart(goal, part);
            p.mesh = p.model ? FModel_GetShape(p.model) : nullptr;
            if (!p.model) continue;
            FModel_GetBounds(p.model, &p.boxMin, &p.boxMax);
            lo.x = fminf(lo.x, p.boxMin.x), lo.y = fminf(lo.y, p.boxMin.y), lo.z = fminf(lo.z, p.boxMin.z);
            hi.x = fmaxf(hi.x, p.boxMax.x), hi.y = fmaxf(hi.y, p.boxMax.y), hi.z = fmaxf(hi.z, p.boxMax.z);
        }
        s.boxMin[goal] = lo, s.boxMax[goal] = hi;
    }
    // The first part of goal 0 stands for the whole set: without it the nets are off and no arrays
    // are made.
    if (!s.parts[0][0].model) {
        s.enabled = 0;
        return;
    }
    // Counts the vertices of all parts first, as the goal's arrays are allocated in one piece,
    // then fills them.
    for (int goal = 0; goal < GOALNETS_GOALS; ++goal) {
        uint32_t total = 0;
        for (PartRecord &p : s.parts[goal]) {
            p.first = total;
            p.vertexCount = 0;
            if (p.mesh && TSshape_Open(p.mesh) == 0) {
                p.vertexCount = TSshape_GetVertexCount();
                TSshape_Close();
            }
            total += p.vertexCount;
        }
        if (!total) continue;
        s.rest[goal] = (float *)Heap_Alloc(total * 3 * (uint32_t)sizeof(float));
        s.flags[goal] = (uint8_t *)Heap_Alloc(total);
        // If either array is missing, both are given up; the goal keeps a vertex count of 0, so
        // its net stays still and the vertex getters return 1.
        if (!s.rest[goal] || !s.flags[goal]) {
            Heap_FreeIfNotNull(s.rest[goal]);
            Heap_FreeIfNotNull(s.flags[goal]);
            s.rest[goal] = nullptr;
            s.flags[goal] = nullptr;
            continue;
        }
        s.vertexCount[goal] = total;
        for (int part = 0; part < GOALNETS_PARTS; ++part) {
            PartRecord &p = s.parts[goal][part];
            const int locked = p.vertexCount && TSshape_LockVertices(p.mesh) == 0;
            for (uint32_t i = 0; i < p.vertexCount; ++i) {
                TSshapeSourceVertex v{};
                if (locked) TSshape_GetVertex(&v, i);
                float *r = s.rest[goal] + 3 * (p.first + i);
                r[0] = v.x, r[1] = v.y, r[2] = v.z;
                const Vector4 position{v.x, v.y, v.z, 1.0f};
                // A vertex that could not be read stays where it is.
                s.flags[goal][p.first + i] =
                    locked ? GoalNets_FlagVertex(part, &position, &p.boxMin, &p.boxMax) : (uint8_t)GOALNETS_PINNED;
            }
            if (locked) TSshape_UnlockVertices();
        }
    }
}

void GoalNets_DeInit()
{
    for (int goal = 0; goal < GOALNETS_GOALS; ++goal) {
        Heap_FreeIfNotNull(s.rest[goal]);
        Heap_FreeIfNotNull(s.flags[goal]);
    }
    s = NetsState{};
}

// Velocity is in metres per frame. A hit arriving while all slots are taken is ignored.
void GoalNets_AddImpact(const Vector4 *position, const Vector4 *velocity)
{
    if (!position || !velocity || s.count >= GOALNETS_IMPACTS) return;
    Impact &i = s.impacts[s.count];
    i.point = *position;
    i.point.w = 1.0f;
    s.goalEnd = position->x >= 0.0f ? 1 : 0;
    const float speed = sqrtf(velocity->x * velocity->x + velocity->y * velocity->y + velocity->z * velocity->z);
    i.amplitude = GoalNets_ImpactAmplitude(speed, FramesPerSecond());
    i.counter = 0;
    i.age = 0.0f;
    i.strength = i.amplitude / 2.0f;
    ++s.count;
}

void GoalNets_Update()
{
    const float fps = FramesPerSecond();
    for (Impact &i : s.impacts) {
        // Free slots are counted too, which does no harm because AddImpact starts its slot again
        // at 0.
        ++i.counter;
        i.age = (float)i.counter / fps;
    }
    Strengths();
    if (s.count > 0) {
        if (s.enabled) Deform(s.goalEnd, 1);
        s.atRest = 0;
    } else if (!s.atRest) {
        if (s.enabled) Deform(s.goalEnd, 0);
        s.atRest = 1;
    }
    // Expire: a faded first impact hands its slot to the second.
    int k = 0;
    // After a removal k stays put, so an impact moved into slot 0 is tested in the same pass. When
    // the last one goes, the next Update returns the net to rest.
    while (k < s.count) {
        if (s.impacts[k].strength < GOALNETS_EXPIRED_STRENGTH) {
            if (k == 0 && s.count == 2) s.impacts[0] = s.impacts[1];
            --s.count;
        } else {
            ++k;
        }
    }
}

void GoalNets_GetReplayState(GoalNetsReplayState *out)
{
    if (!out) return;
    *out = GoalNetsReplayState{};
    const Impact &a = s.impacts[0], &b = s.impacts[1];
    out->point0[0] = a.point.x, out->point0[1] = a.point.y, out->point0[2] = a.point.z;
    out->point1[0] = b.point.x, out->point1[1] = b.point.y, out->point1[2] = b.point.z;
    // Slots not in use report amplitude and age 0, though their old points are still copied.
    out->amplitude[0] = s.count > 0 ? a.amplitude : 0.0f;
    out->amplitude[1] = s.count > 1 ? b.amplitude : 0.0f;
    out->age[0] = s.count > 0 ? a.age : 0.0f;
    out->age[1] = s.count > 1 ? b.age : 0.0f;
    out->count = s.count;
    out->goalEnd = s.goalEnd;
}

void GoalNets_SetReplayState(const GoalNetsReplayState *r)
{
    if (!r) return;
    // The count indexes the impact slots, so a recorded value outside their range is clamped.
    const int count = r->count < 0 ? 0 : r->count > GOALNETS_IMPACTS ? GOALNETS_IMPACTS : r->count;
    const float *points[2] = {r->point0, r->point1};
    const float fps = FramesPerSecond();
    for (int k = 0; k < GOALNETS_IMPACTS; ++k) {
        Impact &i = s.impacts[k];
        i.point = Vector4{points[k][0], points[k][1], points[k][2], 1.0f};
        i.amplitude = r->amplitude[k];
        i.age = std::isfinite(r->age[k]) ? r->age[k] : 0.0f;
        // Rebuilds the counter so that Update carries on from the recorded age: 0.3 s at 50 ticks
        // gives 15. The added half rounds, as 14.999 would otherwise be cut to 14.
        i.counter = (int32_t)(i.age * fps + 0.5f);
    }
    s.count = count;
    s.goalEnd = r->goalEnd ? 1 : 0;
    const int end = BallEnd();
    if (!s.enabled) {
        Deform(end, 0);
    } else if (s.count > 0) {
        Deform(s.goalEnd, 1);
        s.atRest = 0;
    } else if (s.atRest) {
        Deform(end, 0);
    } else {
        Deform(s.goalEnd, 0);
        s.atRest = 1;
    }
    BallState *ball = MatchEntities_GetBall();
    // The push comes after the deformation above, and clearing atRest lets a later call without
    // impacts write the rest positions again.
    if (ball && Ball_GetStateWord(ball) == GOALNETS_BALL_IN_NET && s.enabled) {
        PushAroundBall(end);
        s.atRest = 0;
    }
}

int GoalNets_IsEnabled() { return s.enabled; }
int GoalNets_IsAtRest() { return s.atRest; }
int GoalNets_GetImpactCount() { return s.count; }
int GoalNets_GetGoalEnd() { return s.goalEnd; }
int GoalNets_GetVertexCount(int goal) { return goal >= 0 && goal < GOALNETS_GOALS ? (int)s.vertexCount[goal] : 0; }

// The index runs over all parts of the goal, as in GetMeshVertex. Returns 1 and leaves the outputs
// untouched when it is out of range.
int GoalNets_GetRestVertex(int goal, int i, Vector4 *position, uint8_t *flag)
{
    if (goal < 0 || goal >= GOALNETS_GOALS || i < 0 || (uint32_t)i >= s.vertexCount[goal]) return 1;
    const float *r = s.rest[goal] + 3 * i;
    if (position) *position = Vector4{r[0], r[1], r[2], 1.0f};
    if (flag) *flag = s.flags[goal][i];
    return 0;
}

// Reads the position now in the mesh, ripple and push included, by finding the part whose run
// holds the index. Returns 1 if the index is out of range or the mesh cannot be locked or read.
int GoalNets_GetMeshVertex(int goal, int i, Vector4 *position)
{
    if (goal < 0 || goal >= GOALNETS_GOALS || i < 0 || (uint32_t)i >= s.vertexCount[goal]) return 1;
    for (PartRecord &p : s.parts[goal]) {
        if ((uint32_t)i < p.first || (uint32_t)i >= p.first + p.vertexCount) continue;
        if (TSshape_LockVertices(p.mesh) != 0) return 1;
        TSshapeSourceVertex v{};
        const int bad = TSshape_GetVertex(&v, (uint32_t)i - p.first);
        TSshape_UnlockVertices();
        if (bad) return 1;
        if (position) *position = Vector4{v.x, v.y, v.z, 1.0f};
        return 0;
    }
    return 1;
}

float GoalNets_GetStrength(int slot) { return slot >= 0 && slot < s.count ? s.impacts[slot].strength : 0.0f; }
