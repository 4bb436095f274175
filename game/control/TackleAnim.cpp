/*
 * Picks a tackle animation by narrowing a registered table in two passes.
 * TackleAnim_SelectFromTable has the man and ball measured, makes the given entry current, filters
 * its rows by flags and angles, then lets the choice test where the ball will be at each
 * survivor's contact frame. The filter and the choice both read their rows through the current
 * entry in the shared state, so the indices from one mean something to the other only while that
 * entry stays current. A failed measurement skips both passes and leaves the current entry as it
 * was.
 */
#include "game/control/TackleAnim.h"

#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimInfo.h"
#include "game/control/Tackle.h"
#include "game/control/TackleEditor.h"

#include <cfloat>

namespace {

struct Entry {
    int used;
    const TackleAnimRow *rows;
    int count;
};

struct State {
    Entry entries[TACKLEANIM_MAX_TABLES];
    int capacity;
    int current;
};
State s = {{}, 0, -1};

// A flag that is neither ANY nor SET is handled as CLEAR, so it matches a value of zero.
bool FlagMatches(int flag, int value)
{
    if (flag == TACKLEANIM_FLAG_ANY) return true;
    return flag == TACKLEANIM_FLAG_SET ? value != 0 : value == 0;
}

} // namespace

void TackleAnim_Init(int capacity)
{
    s = State{};
    s.capacity = capacity < 0 ? 0 : (capacity > TACKLEANIM_MAX_TABLES ? TACKLEANIM_MAX_TABLES : capacity);
    // A cleared State has current 0, which is a valid entry index, so "none" has to be written as
    // -1 explicitly.
    s.current = -1;
    TackleEditor_AddDebugItem();
}

void TackleAnim_Reset()
{
    s = State{};
    s.current = -1;
}

// The entry keeps the pointer and not the rows, so the table must outlive its registration. The
// first free entry is taken, so an index given up by TackleAnim_Unregister can be handed out
// again.
int TackleAnim_Register(const TackleAnimRow *rows, int count)
{
    if (!rows || count <= 0 || count > TACKLEANIM_MAX_ROWS) return -1;
    for (int i = 0; i < s.capacity; i++) {
        if (s.entries[i].used) continue;
        s.entries[i] = Entry{1, rows, count};
        return i;
    }
    return -1;
}

void TackleAnim_Unregister(int entry)
{
    if (entry < 0 || entry >= s.capacity) return;
    s.entries[entry] = Entry{};
    if (s.current == entry) s.current = -1;
}

void TackleAnim_SetCurrent(int entry)
{
    s.current = (entry >= 0 && entry < s.capacity && s.entries[entry].used) ? entry : -1;
}

int TackleAnim_GetCurrent() { return s.current; }

const TackleAnimRow *TackleAnim_GetRows(int entry, int *outCount)
{
    const bool ok = entry >= 0 && entry < s.capacity && s.entries[entry].used;
    if (outCount) *outCount = ok ? s.entries[entry].count : 0;
    return ok ? s.entries[entry].rows : nullptr;
}

int TackleAnim_InRange(float a, float lo, float hi)
{
    if (lo <= hi) return lo <= a && a <= hi;
    // The range runs across the wrap at pi. With lo = 3.0 and hi = -3.0, 3.1 passes the first
    // test, -3.1 passes the second and 0 fails both.
    return a >= lo || a <= hi;
}

int TackleAnim_Filter(int *outIndices, const TackleGeometry *g)
{
    int count = 0;
    const TackleAnimRow *rows = TackleAnim_GetRows(s.current, &count);
    if (!rows || !outIndices || !g) return 0;
    int n = 0;
    for (int i = 0; i < count; i++) {
        const TackleAnimRow &r = rows[i];
        if (!FlagMatches(r.flagA, g->manFlag)) continue;
        if (!FlagMatches(r.flagB, g->hasTarget)) continue;
        // The ball's angle counts only while ballMoving is set; otherwise range 1 rules out no
        // row. Ranges 2 and 3 are likewise skipped when there is no target.
        if (g->ballMoving && !TackleAnim_InRange(g->ballAngle, r.range1Lo, r.range1Hi)) continue;
        if (g->hasTarget) {
            if (!TackleAnim_InRange(g->targetAngle, r.range2Lo, r.range2Hi)) continue;
            if (!TackleAnim_InRange(g->bearing, r.range3Lo, r.range3Hi)) continue;
        }
        outIndices[n++] = i;
    }
    return n;
}

int TackleAnim_Choose(const int *indices, int count, ActionChain *chain, TackleGeometry *g)
{
    int rowCount = 0;
    const TackleAnimRow *rows = TackleAnim_GetRows(s.current, &rowCount);
    if (!rows || !indices || !chain || !g) return TACKLEANIM_NO_ANIM;
    float best = FLT_MAX;
    int result = TACKLEANIM_NO_ANIM;
    ActionChainEntry chosen = {};
    Vector4 correction = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < count; k++) {
        if (indices[k] < 0 || indices[k] >= rowCount) continue;
        const TackleAnimRow &r = rows[indices[k]];
        const int a = AnimProp_ResolveId(r.anim);
        ActionChainEntry e = {};
        if (!AnimBank_CopyInfo(&e.anim, a)) continue;
        ActionChain_ApplyFixedRate(&e, a);
        ActionChain_ApplyMirrorRule(&e, a, r.anim);
        const float c = AnimInfo_GetContactFrame(&e.anim);
        // Strictly earlier contacts go on, so of fitting rows with contact frames 12, 9 and 9 the
        // second wins. Since best moves only after the box test, an early row that misses its box
        // doesn't shut out later ones.
        if (!(c < best)) continue;
        Vector4 p;
        ActionChain_BallPositionAt(&p, c);
        const Vector4 rel = {p.x - g->m.x, p.y - g->m.y, p.z - g->m.z, 0.0f};
        Vector4 l, off;
        ActionChain_ToLocal(&l, &rel, g->h);
        AnimInfo_GetContactOffset(&off, &e.anim, g->height);
        // The gap between the ball and the animation's own contact point at frame c, in the man's
        // frame. The box limits this gap, bounds excluded, and the winner's gap becomes the
        // correction spread over its entry below.
        const Vector4 d = {l.x - off.x, l.y - off.y, l.z - off.z, 0.0f};
        if (!(r.boxMin[0] < d.x && d.x < r.boxMax[0] && r.boxMin[1] < d.y && d.y < r.boxMax[1] &&
              r.boxMin[2] < d.z && d.z < r.boxMax[2]))
            continue;
        best = c;
        result = r.anim;
        chosen = e;
        chosen.animId = a;
        correction = d;
        g->result = r.result;
    }
    if (result == TACKLEANIM_NO_ANIM) return result;
    // The chain is written only after all candidates have been tried. The entry carries both ids:
    // animId is the resolved one, requestedId the id as the table gives it.
    ActionChainEntry &entry = chain->entries[0];
    entry = chosen;
    entry.requestedId = result;
    entry.prepared = 1;
    chain->count = 1;
    chain->built = 1;
    ActionChain_DistributeToEntry(&entry, &correction, g->height, 0);
    AnimInfo_SetFacingOverride(&entry.anim, -g->h);
    return result;
}

int TackleAnim_SelectFromTable(int entry, ActionChain *chain, BallState *ball, Footballer *f,
                               TackleGeometry *outGeometry)
{
    TackleGeometry g;
    Tackle_Measure(&g, ball, f);
    int id = TACKLEANIM_NO_ANIM;
    if (!g.failed) {
        TackleAnim_SetCurrent(entry);
        int indices[TACKLEANIM_MAX_ROWS];
        const int n = TackleAnim_Filter(indices, &g);
        id = TackleAnim_Choose(indices, n, chain, &g);
    }
    if (outGeometry) *outGeometry = g;
    return id;
}

int TackleAnim_IsEditorOn() { return TackleEditor_IsOn(); }
void TackleAnim_RestartHook() {}
