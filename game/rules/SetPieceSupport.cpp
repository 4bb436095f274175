#include "game/rules/SetPieceSupport.h"

#include "game/ai/TeamShape.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"

namespace {

constexpr float kHalfLength = 52.46f;
constexpr int kCornerMen = 2;

Vector4 (*s_targets)[11] = nullptr;

struct ManList {
    int men[11];
    int count;
    void Add(int man)
    {
        if (count < 11) men[count++] = man;
    }
};

bool IsActive(int team, int man) { return MatchEntities_IsManActiveByRef(ManRef{team, man}) != 0; }

float TargetX(int team, int man) { return s_targets ? s_targets[team][man].x : 0.0f; }

// Inserts a man by key k - x, largest first; a man whose key equals one
// already listed goes before it.
void InsertByKey(ManList *list, int team, int man, float k)
{
    if (list->count >= 11) return;
    const float key = k - TargetX(team, man);
    int at = list->count;
    while (at > 0 && k - TargetX(team, list->men[at - 1]) <= key) {
        list->men[at] = list->men[at - 1];
        at--;
    }
    list->men[at] = man;
    list->count++;
}

struct Spares {
    ManList a; // unflagged, active
    ManList b; // flagged, active
    ManList c; // flagged, inactive
};

// Men 1..10 not listed, by flag and activity, each list by target x.
Spares BuildSpares(int team, const int flagsIn[11], const bool listed[11])
{
    Spares s{};
    const int other = 1 - team;
    const float k = kHalfLength * (float)(MatchEntities_GetAttackSign(other) < 0 ? -1 : 1);
    for (int man = 1; man < 11; man++) {
        if (listed[man]) continue;
        const bool active = IsActive(team, man);
        if (!flagsIn[man]) {
            if (active) InsertByKey(&s.a, team, man, k);
        } else if (active) {
            InsertByKey(&s.b, team, man, k);
        } else {
            InsertByKey(&s.c, team, man, k);
        }
    }
    return s;
}

// Fills the kept list up to n from A, then from B; returns how many of each
// were used.
void FillKept(ManList *kept, int n, const Spares &s, int *usedA, int *usedB)
{
    *usedA = *usedB = 0;
    while (kept->count < n && *usedA < s.a.count) kept->Add(s.a.men[(*usedA)++]);
    while (kept->count < n && *usedB < s.b.count) kept->Add(s.b.men[(*usedB)++]);
}

// The marker list (B not used, then A not used, at most |B| + |C|), the out
// flags, and the hand-over of the inactive flagged men's targets to the men
// newly flagged.
void FinishMarkers(int team, const int flagsIn[11], const Spares &s, int usedA, int usedB, int flagsOut[11])
{
    ManList markers{};
    const int cap = s.b.count + s.c.count;
    for (int i = usedB; i < s.b.count && markers.count < cap; i++) markers.Add(s.b.men[i]);
    for (int i = usedA; i < s.a.count && markers.count < cap; i++) markers.Add(s.a.men[i]);
    for (int man = 0; man < 11; man++) flagsOut[man] = 0;
    for (int i = 0; i < markers.count; i++) flagsOut[markers.men[i]] = 1;
    int next = s.c.count - 1;
    for (int man = 0; man < 11 && next >= 0; man++) {
        if (!flagsOut[man] || flagsIn[man]) continue;
        if (s_targets) s_targets[team][man] = s_targets[team][s.c.men[next]];
        next--;
    }
}

} // namespace

void SetPieceSupport_Init(Vector4 (*targets)[11]) { s_targets = targets; }
void SetPieceSupport_DeInit() {}

void SetPieceSupport_FilterWallList(int team, const int flagsIn[11], const int *listIn, int n, int flagsOut[11],
                                    int *listOut, int *countOut)
{
    if (countOut) *countOut = 0;
    if ((team != 0 && team != 1) || !flagsIn || !flagsOut || !listOut || !countOut) return;
    if (!listIn) n = 0;
    if (n > 11) n = 11;
    if (n < 0) n = 0;
    ManList kept{};
    bool listed[11] = {};
    for (int i = 0; i < n; i++) {
        const int man = listIn[i];
        if (man < 0 || man >= 11) continue;
        listed[man] = true;
        if (IsActive(team, man)) kept.Add(man);
    }
    const Spares s = BuildSpares(team, flagsIn, listed);
    int usedA, usedB;
    FillKept(&kept, n, s, &usedA, &usedB);
    FinishMarkers(team, flagsIn, s, usedA, usedB, flagsOut);
    for (int i = 0; i < kept.count; i++) listOut[i] = kept.men[i];
    *countOut = kept.count;
}

void SetPieceSupport_AssignCornerMen(int team, const int flagsIn[11], int flagsOut[11])
{
    if ((team != 0 && team != 1) || !flagsIn || !flagsOut) return;
    int bySlot[11];
    TeamShape_GetMenBySlot(team, bySlot);
    ManList kept{}, missing{};
    bool listed[11] = {};
    for (int slot = 1; slot <= kCornerMen; slot++) {
        const int man = bySlot[slot];
        if (man < 0 || man >= 11) continue;
        listed[man] = true;
        if (IsActive(team, man)) kept.Add(man);
        else missing.Add(man);
    }
    const int firstAppended = kept.count;
    const Spares s = BuildSpares(team, flagsIn, listed);
    int usedA, usedB;
    FillKept(&kept, kCornerMen, s, &usedA, &usedB);
    FinishMarkers(team, flagsIn, s, usedA, usedB, flagsOut);
    // The men brought in stand where the missing men would have stood.
    for (int i = firstAppended, j = 0; i < kept.count && j < missing.count; i++, j++)
        if (s_targets) s_targets[team][kept.men[i]] = s_targets[team][missing.men[j]];
    if (kept.count > 0) SetPieceState_FlagManA(kept.men[0]);
    if (kept.count > 1) SetPieceState_FlagManB(kept.men[1]);
}
