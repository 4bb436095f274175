// The ranked save hierarchy: a constant table, in the order of the keeper
// save list, ranking each save and saying at which ball-to-man distances it
// may be used while a save is already in progress. The planner hands it the
// saves that fit and it picks one: the best rank with a small random spread,
// or the best rank among those the current distance allows.
#pragma once
#include <cstdint>

constexpr int GKSAVEHIERARCHY_ENTRIES = 56;

// Distance-mask bits: each a condition on the squared ground distance d2
// between the ball and the man the possession record names. Bit 1 is never
// set by the distance choice.
enum GKSaveDistanceBit : uint8_t {
    GKSAVEDIST_NEVER = 1,
    GKSAVEDIST_FAR = 2,    // d2 >= 0.17
    GKSAVEDIST_NEAR = 4,   // d2 <= 0.42
    GKSAVEDIST_CLOSE = 8,  // d2 <= 0.3
};

// The side the save goes to, as the goal-arc record keeps it.
enum GKSaveClass : int {
    GKSAVECLASS_LEFT = 0,     // table classes 2, 3, 6
    GKSAVECLASS_STRAIGHT = 1, // table classes 4, 5
    GKSAVECLASS_RIGHT = 2,    // table classes 0, 1
    GKSAVECLASS_OTHER = 3,
};

struct GKSaveHierarchyEntry {
    int32_t animId;
    int32_t level;
    int32_t sublevel;
    int32_t tableClass;
    uint8_t distanceMask;
};

// Match start: computes the ranks (rank = level + 5 x sublevel) inside its
// memory-check section.
void GKSaveHierarchy_Init();
// Module reset: clears the initialised flag inside its memory-check section.
void GKSaveHierarchy_DeInit();
// 1 when the deinit gave back what the init took (it takes nothing).
int GKSaveHierarchy_IsBalanced();
int GKSaveHierarchy_IsInitialised();

// Chooses among `count` list indices (0..55, in list order): by distance
// when byDistance is set, else by rank. The chosen entry's rank (without its
// random part) goes to *outRank (may be null). Returns a list index or -1.
int GKSaveHierarchy_Choose(const int *entries, int count, float *outRank, int byDistance);
// count 0 -> -1; count 1 -> that entry without a random draw; otherwise
// the least rank + a draw in 0..0.9 per entry (ties keep the earlier).
int GKSaveHierarchy_ChooseByRank(const int *entries, int count, float *outRank);
// Entries whose distance mask lies inside the situation mask; the least
// rank + a draw. With no man named by the possession record no condition
// holds and the result is -1.
int GKSaveHierarchy_ChooseByDistance(const int *entries, int count, float *outRank);
// The situation mask of a squared distance.
int GKSaveHierarchy_DistanceMask(float d2);

// The hierarchy class of an entry (GKSaveClass); 3 for a bad index.
int GKSaveHierarchy_GetClass(int index);
// 1 when the entry's animation has property 67.
int GKSaveHierarchy_GetProperty67(int index);
// The table entry and its rank (-1 for a bad index).
const GKSaveHierarchyEntry *GKSaveHierarchy_GetEntry(int index);
int GKSaveHierarchy_GetRank(int index);
