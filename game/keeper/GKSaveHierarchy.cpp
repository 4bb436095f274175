/*
 * Picks one save from a list of table indices by lowest rank, with a random draw to separate
 * equals. GKSaveHierarchy_Init computes the ranks and must run before a choice, since the choosers
 * read them without checking the initialised flag. GKSaveHierarchy_Choose goes either to the plain
 * rank choice or to the distance choice, which first turns the gap between ball and holder into a
 * mask; both end in PickBest. The remaining functions look up the side, animation property or rank
 * of a single entry.
 */
#include "game/keeper/GKSaveHierarchy.h"

#include "game/actions/AnimProp.h"
#include "game/common/MemCheck.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

namespace {

// Callers pass positions in this table as indices, so rows cannot be reordered or inserted without
// changing what those indices mean. Row 0 has rank 0; the row for 473 has rank 4 + 5 * 3 = 19, the
// highest here.
const GKSaveHierarchyEntry kTable[GKSAVEHIERARCHY_ENTRIES] = {
    {1487, 0, 0, 4, 1}, {1808, 1, 0, 0, 1}, {1811, 1, 0, 0, 1}, {1814, 1, 0, 2, 1}, {1802, 1, 0, 4, 2},
    {1817, 1, 1, 2, 1}, {1805, 2, 0, 4, 2}, {1490, 0, 1, 5, 2}, {1493, 0, 1, 5, 2}, {1820, 2, 1, 1, 1},
    {1823, 2, 1, 1, 1}, {1826, 2, 1, 3, 1}, {1496, 2, 1, 5, 1}, {1829, 2, 1, 0, 1}, {1832, 2, 1, 2, 1},
    {1484, 2, 2, 1, 1}, {1482, 2, 2, 5, 1}, {1835, 2, 2, 3, 1}, {1470, 2, 3, 1, 1}, {1467, 2, 3, 5, 4},
    {1464, 2, 3, 3, 1}, {1461, 2, 3, 5, 4}, {1458, 2, 3, 2, 1}, {1479, 2, 2, 1, 1}, {1476, 2, 2, 5, 4},
    {1473, 2, 2, 3, 1}, {481, 3, 0, 2, 1},  {482, 3, 0, 0, 1},  {1402, 4, 2, 0, 8}, {1414, 4, 1, 1, 1},
    {1413, 4, 0, 1, 1}, {1412, 4, 0, 0, 1}, {1411, 4, 0, 4, 8}, {444, 4, 2, 0, 1},  {443, 4, 2, 4, 1},
    {447, 4, 2, 1, 1},  {446, 2, 2, 4, 8},  {445, 4, 2, 3, 1},  {451, 4, 2, 5, 1},  {452, 4, 2, 1, 8},
    {453, 4, 2, 3, 1},  {421, 4, 2, 1, 1},  {420, 4, 2, 5, 8},  {419, 4, 2, 1, 1},  {1499, 2, 2, 5, 4},
    {473, 4, 3, 4, 8},  {466, 4, 1, 4, 8},  {425, 4, 2, 4, 4},  {405, 4, 2, 2, 1},  {402, 4, 2, 2, 1},
    {406, 4, 3, 2, 1},  {1861, 0, 2, 4, 2}, {1864, 0, 2, 4, 2}, {1867, 0, 2, 4, 2}, {1870, 0, 2, 4, 2},
    {1409, 4, 2, 0, 1},
};

struct State {
    int32_t ranks[GKSAVEHIERARCHY_ENTRIES];
    int initialised;
    MemCheckSection initSection, deinitSection;
} s;

bool ValidIndex(int i) { return i >= 0 && i < GKSAVEHIERARCHY_ENTRIES; }

// The least rank + random spread among the entries that pass the mask test
// (all when mask is negative); best starts at `best`.
int PickBest(const int *entries, int count, float best, int mask, float *outRank)
{
    int chosen = -1;
    for (int k = 0; k < count; k++) {
        const int i = entries[k];
        if (!ValidIndex(i)) continue;
        // Every bit the entry carries must be present in the mask: an entry with 4 passes a mask
        // of 6, an entry with 8 does not.
        if (mask >= 0 && (kTable[i].distanceMask & mask) != kTable[i].distanceMask) continue;
        // Ranks are whole numbers and the draw stays below 1, so a worse rank cannot overtake a
        // better one; the draw only decides between equal ranks. Entries that were skipped above
        // use no draw.
        const float r = Geom_RandFloat(0.0f, 0.9f);
        const float v = (float)s.ranks[i] + r;
        if (v < best) {
            best = v;
            chosen = i;
        }
    }
    if (chosen >= 0 && outRank) *outRank = (float)s.ranks[chosen];
    return chosen;
}

} // namespace

void GKSaveHierarchy_Init()
{
    MemCheck_BeginSection(&s.initSection, "GKSaveHierarchy_Init");
    // Levels run from 0 to 4, so a step in sublevel outweighs any difference in level: level 4,
    // sublevel 0 ranks 4, ahead of level 0, sublevel 1 at 5.
    for (int i = 0; i < GKSAVEHIERARCHY_ENTRIES; i++) s.ranks[i] = kTable[i].level + 5 * kTable[i].sublevel;
    s.initialised = 1;
    MemCheck_EndSection(&s.initSection);
}

void GKSaveHierarchy_DeInit()
{
    MemCheck_BeginSection(&s.deinitSection, "GKSaveHierarchy_DeInit");
    s.initialised = 0;
    MemCheck_EndSection(&s.deinitSection);
}

int GKSaveHierarchy_IsBalanced() { return MemCheck_IsBalanced(&s.initSection, &s.deinitSection); }

int GKSaveHierarchy_IsInitialised() { return s.initialised; }

int GKSaveHierarchy_Choose(const int *entries, int count, float *outRank, int byDistance)
{
    return byDistance ? GKSaveHierarchy_ChooseByDistance(entries, count, outRank)
                      : GKSaveHierarchy_ChooseByRank(entries, count, outRank);
}

int GKSaveHierarchy_ChooseByRank(const int *entries, int count, float *outRank)
{
    if (!entries || count <= 0) return -1;
    if (count == 1) {
        if (!ValidIndex(entries[0])) return -1;
        if (outRank) *outRank = (float)s.ranks[entries[0]];
        return entries[0];
    }
    // The starting bound of 400 is far above any rank plus draw, so any valid entry beats it. If
    // no index is valid, the result is -1 and *outRank keeps its value.
    return PickBest(entries, count, 400.0f, -1, outRank);
}

// The ranges overlap, so several bits can be set at once: 0.1 gives 12, 0.25 gives 14, 0.35 gives
// 6 and 0.5 gives 2.
int GKSaveHierarchy_DistanceMask(float d2)
{
    int m = 0;
    if (d2 <= 0.3f) m |= GKSAVEDIST_CLOSE;
    if (d2 <= 0.42f) m |= GKSAVEDIST_NEAR;
    if (d2 >= 0.17f) m |= GKSAVEDIST_FAR;
    return m;
}

int GKSaveHierarchy_ChooseByDistance(const int *entries, int count, float *outRank)
{
    if (!entries || count <= 0) return -1;
    // Only a man the possession record names has a distance to the ball;
    // without one no distance condition holds.
    int mask = 0;
    const Footballer *man = nullptr;
    const int team = Possession_GetTeam(), slot = Possession_GetHolderSlot();
    if (MatchEntities_IsValidTeam(team) && MatchEntities_IsValidSlot(team, slot)) man = MatchEntities_GetMan(team, slot);
    if (!man) return -1;
    const Vector4 *b = Ball_GetPosition(MatchEntities_GetBall());
    const Vector4 *p = Footballer_GetPosition(man);
    const float dx = b->x - p->x, dz = b->z - p->z;
    mask = GKSaveHierarchy_DistanceMask(dx * dx + dz * dz);
    // Unlike the rank choice, a single entry gets no shortcut: it must still pass the mask, or the
    // result is -1.
    return PickBest(entries, count, 500.0f, mask, outRank);
}

int GKSaveHierarchy_GetClass(int index)
{
    if (!ValidIndex(index)) return GKSAVECLASS_OTHER;
    // Rows: an entry's table class (0..6); values: the side the save goes to.
    // A table class outside the rows has no side.
    static const int kSideOfTableClass[] = {
        GKSAVECLASS_RIGHT, GKSAVECLASS_RIGHT,    GKSAVECLASS_LEFT, GKSAVECLASS_LEFT,
        GKSAVECLASS_STRAIGHT, GKSAVECLASS_STRAIGHT, GKSAVECLASS_LEFT,
    };
    const int tableClass = kTable[index].tableClass;
    // The bound comes from the array's own size, so rows added to it are covered without a change
    // here.
    if (tableClass < 0 || tableClass >= (int)(sizeof kSideOfTableClass / sizeof kSideOfTableClass[0]))
        return GKSAVECLASS_OTHER;
    return kSideOfTableClass[tableClass];
}

int GKSaveHierarchy_GetProperty67(int index)
{
    return ValidIndex(index) ? AnimProp_Flag67(kTable[index].animId) : 0;
}

const GKSaveHierarchyEntry *GKSaveHierarchy_GetEntry(int index) { return ValidIndex(index) ? &kTable[index] : nullptr; }
int GKSaveHierarchy_GetRank(int index) { return ValidIndex(index) ? s.ranks[index] : -1; }
