/*
 * Turns a requested move code and the animation now playing into the next keeper animation, its
 * mirroring, displacement and turn. The entries form a graph of keeper states: each leads from one
 * state to another, or loops in one. GKSaveTable_Choose finds the current state, resolves the
 * request to an entry, swaps in a variant by angle, room and match situation, then picks the side
 * and measures the chain. One call gives one step, so a longer way is walked over several calls as
 * the current animation changes. GKSaveTable_InitTuning must run before directions are resolved,
 * because the sector bounds come from the shared tuning.
 */
#include "game/keeper/GKSaveTable.h"

#include "Core/system/Random.h"
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/keeper/GKSave.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"

#include <cmath>

namespace {

// Spreads in radians per frame, equal to 1.5, 1, 0.12 and 4 degrees; ChainData multiplies them by
// the move's frames to get how far the turn may stray.
constexpr float k1_5 = 0.02617994f;
constexpr float k1 = 0.01745329f;
constexpr float k012 = 0.002094395f;
constexpr float k4 = 0.06981317f;

// Positions matter, since the code below uses fixed indices: 0..22 are the transitions the path
// search sees, 23..44 are transitions reached only through GKSaveTable_Variant, and 45..65 start
// and end in the same state. Inserting a row would shift every one of those numbers.
const GKSaveTableEntry kEntries[GKSAVETABLE_ENTRIES] = {
    {1447, 3, 0, 10, 0.2f, k1_5, 0, 1},  {1447, 3, 0, 11, 0.2f, k1_5, 0, 2},  {1449, 3, 10, 0, 0.2f, k1_5, 0, 1},
    {1449, 3, 11, 0, 0.2f, k1_5, 0, 2},  {437, 1, 1, 0, 0.4f, k1_5, 0, 0},    {417, 1, 0, 1, 0.4f, k1_5, 0, 0},
    {1849, 3, 0, 12, 0.4f, k1_5, 0, 2},  {1850, 3, 12, 0, 0.4f, k1_5, 0, 2},  {1512, 1, 1, 8, 1.1f, k1, 0, 0},
    {989, 0, 4, 8, 1.1f, k1, 0, 0},      {978, 0, 8, 1, 1.1f, k1, 0, 0},      {939, 0, 4, 1, 0, k012, 0, 0},
    {977, 0, 7, 1, 0, k012, 0, 0},       {918, 1, 1, 3, 0, k012, 1, 0},       {1579, 0, 3, 1, 0, k012, 0, 0},
    {965, 0, 3, 4, 0, k012, 0, 0},       {1539, 1, 1, 4, 0, k012, 0, 0},      {998, 0, 5, 4, 0, k012, 0, 0},
    {997, 0, 4, 5, 0, k012, 0, 0},       {932, 0, 8, 4, 0.4f, k012, 0, 0},    {1838, 4, 17, 0, 0, k012, 0, 0},
    {1841, 4, 16, 0, 0, k012, 0, 0},     {976, 1, 1, 7, 0, k012, 0, 0},       {1448, 3, 0, 10, 0.2f, k1_5, 0, 1},
    {1448, 3, 0, 11, 0.2f, k1_5, 0, 2},  {1450, 3, 10, 0, 0.2f, k1_5, 0, 1},  {1450, 3, 11, 0, 0.2f, k1_5, 0, 2},
    {1839, 4, 17, 0, 0, k012, 0, 0},     {1840, 4, 17, 0, 0, k012, 0, 0},     {1842, 4, 16, 0, 0, k012, 0, 0},
    {1843, 4, 16, 0, 0, k012, 0, 0},     {1844, 4, 16, 0, 0, k012, 0, 0},     {1851, 4, 16, 0, 0, 0, 0, 0},
    {1852, 4, 16, 0, 0, 0, 0, 0},        {1853, 4, 16, 0, 0, 0, 0, 0},        {1853, 4, 16, 0, 0, 0, 0, 0},
    {1559, 2, 4, 1, 0, k012, 0, 0},      {1560, 2, 4, 1, 0, k012, 0, 0},      {1561, 2, 4, 1, 0, k012, 0, 0},
    {1562, 2, 4, 1, 0, k012, 0, 0},      {916, 2, 1, 4, 0, k012, 0, 0},       {917, 2, 1, 4, 0, k012, 0, 0},
    {914, 2, 1, 4, 0, k012, 0, 0},       {915, 2, 1, 4, 0, k012, 0, 0},       {1540, 1, 4, 1, 0, k012, 1, 0},
    {931, 0, 8, 8, 0, k012, 1, 0},       {1442, 3, 11, 11, 2.1f, k1_5, 1, 2}, {1443, 3, 10, 10, 2.1f, k1_5, 1, 1},
    {1444, 3, 0, 0, 2.3f, k4, 1, 2},     {1445, 3, 11, 11, 2.3f, k4, 1, 2},   {1446, 3, 11, 11, 2.3f, k4, 1, 2},
    {1445, 3, 10, 10, 2.3f, k4, 1, 1},   {1444, 3, 0, 0, 2.3f, k4, 1, 1},     {1443, 3, 11, 11, 2.3f, k1_5, 1, 2},
    {416, 3, 0, 0, 0.2f, k012, 1, 2},    {1848, 3, 12, 12, 5, k012, 1, 2},    {1857, 4, 16, 16, 0, 0, 0, 0},
    {1653, 1, 1, 1, 0, k012, 1, 0},      {956, 0, 3, 3, 0, k012, 1, 0},       {959, 0, 7, 7, 0, k012, 1, 0},
    {973, 0, 4, 4, 0, k012, 1, 0},       {943, 2, 4, 4, 0, k012, 0, 0},       {942, 2, 4, 4, 0, k012, 0, 0},
    {945, 2, 4, 4, 0, k012, 0, 0},       {944, 2, 4, 4, 0, k012, 0, 0},       {1604, 0, 5, 5, 0, k012, 1, 0},
};

// Keeper animations without a move entry and the state they leave him in.
const GKSaveTableLoose kLoose[GKSAVETABLE_LOOSE] = {
    {1254, 0, 0},  {1400, 0, 0},  {498, 0, 0},   {1256, 0, 0},  {457, 0, 0},   {438, 0, 0},   {496, 0, 0},
    {484, 0, 0},   {454, 0, 0},   {471, 0, 0},   {499, 0, 0},   {1857, 16, 0}, {1460, 16, 0}, {1463, 16, 0},
    {1466, 16, 0}, {1469, 16, 0}, {1472, 16, 0}, {1475, 16, 0}, {1478, 16, 0}, {1481, 16, 0}, {1858, 16, 0},
    {1486, 16, 0}, {1498, 17, 0}, {1801, 16, 0}, {1807, 17, 0}, {482, 16, 0},  {1402, 16, 0}, {1403, 16, 0},
    {1412, 16, 0}, {1411, 16, 0}, {444, 16, 0},  {443, 16, 0},  {447, 16, 0},  {446, 16, 0},  {451, 16, 0},
    {452, 16, 0},  {453, 16, 0},  {421, 16, 0},  {420, 16, 0},  {419, 16, 0},  {473, 16, 0},  {466, 16, 0},
    {425, 16, 0},  {402, 16, 0},  {406, 16, 0},  {1860, 1, 0},  {1859, 1, 0},  {1863, 16, 0}, {1866, 17, 0},
    {1869, 17, 0}, {1872, 17, 0},
};

// Direction entry of each of the eight sectors.
const int kDirectionEntry[8] = {46, 47, 48, 51, 50, 49, 52, 53};

// About 20 degrees, added on both sides of one sector.
constexpr float kSectorWidening = 0.3490658f;
constexpr float kQuadrant[4] = {0.7853982f, 2.3561945f, 3.9269907f, 5.4977870f};
constexpr float kTwoPi = 6.2831853f;

SaveTuning s_tuning;

// Some animations appear twice with different end states, told apart only by side: 1447 leads from
// 0 to 10 in one entry and to 11 in the other. A side that is neither of the two named values fits
// both.
bool SideFits(int side, int mirrored)
{
    if (side == GKSAVETABLE_SIDE_MIRRORED) return mirrored != 0;
    if (side == GKSAVETABLE_SIDE_UNMIRRORED) return mirrored == 0;
    return true;
}

float VectorAngle(const Vector4 &v) { return Angle_Wrap(atan2f(v.z, v.x)); }

// The upgrade of one entry by the angle and the four fit flags.
int Upgrade(int entry, const int to[4], float a, const SaveSelection *s)
{
    const SaveTuning *t = s->tuning ? s->tuning : &s_tuning;
    // At or below the guard the entry stays as it is, whatever the fit flags say.
    if (!(a > t->upgradeGuard)) return entry;
    int e = entry;
    for (int i = 0; i < 4; i++)
        if (a > t->upgrade[i] && s->fit[i]) e = to[i];
    return e;
}

void ChainData(int entry, int mirrored, const SaveSelection *s, int moving, SaveChainData *out)
{
    const GKSaveTableEntry &e = kEntries[entry];
    ActionChain chain;
    ActionChain_Clear(&chain);
    ActionChain_AddAnimRaw(&chain, e.animId, mirrored, GKSAVETABLE_REQUEST_ID);
    const Man *man = s->keeper ? Footballer_GetMan(s->keeper) : nullptr;
    const float h = man ? Man_GetHeight(man) : 1.85f;
    const int lengthMs = GKSaveTable_ShortestLength(e.animId);
    const float L = GKSaveTable_ShortestFrames(e.animId);
    const Vector4 origin{0, 0, 0, 1};
    Vector4 d;
    if (moving) {
        // The velocity is per frame, so times L it gives the whole travel; the displacement is the
        // point on that path nearest the aim.
        const Vector4 travel{s->velocity.x * L, s->velocity.y * L, s->velocity.z * L, 1};
        Geom_ClosestPointOnSegment(&origin, &s->localAim, &travel, &d);
    } else {
        d = s->localAim;
        if (e.cap > 0) d = GKSaveTable_LimitLength(&d, e.cap);
        else if (GKSaveTable_HasReachBox(e.animId)) {
            Vector4 clamped = d;
            // The clamped point only sets the direction and the limit; the displacement is then
            // the point nearest the aim on the line from the keeper to it. If the clamp fails, the
            // aim is used unshortened.
            if (ActionAnimData_ClampToReach(e.animId, 10, &clamped))
                Geom_ClosestPointOnSegment(&origin, &s->localAim, &clamped, &d);
        } else {
            // A stance move has no reach box to stretch into (its record, if
            // any, is a point): it carries the keeper toward his aim as far as
            // its own travel.
            d = GKSaveTable_LimitLength(&d, GKSaveTable_OwnTravel(e.animId));
        }
    }
    d.w = 1;
    // The displacement must be in the chain before it is measured, because the turn below is
    // worked out from where the move ends.
    if (chain.count > 0) AnimInfo_SetDisplacement(&chain.entries[0].anim, &d);
    ChainMeasure m{};
    ActionChain_Measure(&m, &chain, h);
    const float base = -m.totalTurn;
    // What is left of the aim vector after the move gives the direction to face. If nothing is
    // left, the move's own turn is kept.
    const Vector4 v{s->aimVector.x - m.totalDisplacement.x, 0, s->aimVector.z - m.totalDisplacement.z, 0};
    float phi = (v.x != 0 || v.z != 0) ? VectorAngle(v) : base;
    // With a spread of 1.5 degrees a frame and a move of 20 frames, the turn may differ from the
    // animation's own by up to 30 degrees either way.
    const float span = e.spread * L;
    float clamped = phi;
    Angle_ClampToArc(phi, Angle_Wrap(base - span), Angle_Wrap(base + span), base, &clamped);
    out->displacement = d;
    // Turns run opposite in sign to these angles, which is why base was negated above and the
    // result is negated back.
    out->turn = -clamped;
    out->mirrored = mirrored;
    // This holds milliseconds, not frames.
    out->frameCount = lengthMs;
}

} // namespace

void GKSaveTable_InitTuning()
{
    s_tuning.selectionLimit = 2.7488936f;
    s_tuning.upgradeGuard = 0.3926991f;
    const float b[4] = {0.3926991f, 1.1780972f, 1.9634954f, 2.7488936f};
    // The bounds are 22.5, 67.5, 112.5 and 157.5 degrees, 45 apart; sectors and upgrades start
    // from the same values.
    for (int i = 0; i < 4; i++) s_tuning.upgrade[i] = s_tuning.sector[i] = b[i];
}

const SaveTuning *GKSaveTable_GetTuning() { return &s_tuning; }

const GKSaveTableEntry *GKSaveTable_GetEntry(int index)
{
    return index >= 0 && index < GKSAVETABLE_ENTRIES ? &kEntries[index] : nullptr;
}

const GKSaveTableLoose *GKSaveTable_GetLoose(int index)
{
    return index >= 0 && index < GKSAVETABLE_LOOSE ? &kLoose[index] : nullptr;
}

// Several codes share a state, and an unknown code asks for the ready state. GKSTATE_DIRECTION is
// a placeholder that ResolveWith replaces with the starting state of the chosen direction entry.
int GKSaveTable_RequestedState(int moveCode)
{
    switch (moveCode) {
    case GKSAVEMOVE_0:
    case GKSAVEMOVE_1: return GKSTATE_4;
    case GKSAVEMOVE_2: return GKSTATE_5;
    case GKSAVEMOVE_3: return GKSTATE_7;
    case GKSAVEMOVE_4: return GKSTATE_8;
    case GKSAVEMOVE_TURN:
    case GKSAVEMOVE_6:
    case GKSAVEMOVE_7:
    case GKSAVEMOVE_DIRECTION: return GKSTATE_DIRECTION;
    case GKSAVEMOVE_RUSH: return GKSTATE_RUSH;
    case GKSAVEMOVE_STAND: return GKSTATE_STAND;
    default: return GKSTATE_READY;
    }
}

// The first match wins, so of the two identical entries for 1853 only the earlier index is
// returned.
int GKSaveTable_FindEntry(int animId, int mirrored)
{
    for (int i = 0; i < GKSAVETABLE_ENTRIES; i++)
        if (kEntries[i].animId == animId && SideFits(kEntries[i].side, mirrored)) return i;
    return -1;
}

int GKSaveTable_FindLoose(int animId)
{
    for (int i = 0; i < GKSAVETABLE_LOOSE; i++)
        if (kLoose[i].animId == animId) return i;
    return -1;
}

int GKSaveTable_CurrentState(int animId, int mirrored)
{
    const int e = GKSaveTable_FindEntry(animId, mirrored);
    if (e >= 0) return kEntries[e].to;
    const int l = GKSaveTable_FindLoose(animId);
    // An animation in neither list counts as standing.
    return l >= 0 ? kLoose[l].state : GKSTATE_STAND;
}

int GKSaveTable_IsKeyedWithSide(int animId, int mirrored)
{
    const int e = GKSaveTable_FindEntry(animId, mirrored);
    return e >= 0 ? kEntries[e].keyed : 0;
}

// Looks for a direct entry and, while doing so, marks the states that have an entry into the goal
// state. The second pass returns the first entry from here into a marked state, so ways of more
// than two steps are not found. From 10 to 1 there is no direct entry, but 0 leads to 1, so the
// answer is entry 2, from 10 to 0.
int GKSaveTable_FindPath(int from, int to)
{
    const int first = from == to ? 45 : 0;
    const int last = from == to ? 65 : 22;
    bool marked[32] = {};
    for (int i = first; i <= last; i++) {
        const GKSaveTableEntry &e = kEntries[i];
        if (e.from == from && e.to == to) return i;
        if (e.to == to && e.from >= 0 && e.from < 32) marked[e.from] = true;
    }
    for (int i = first; i <= last; i++) {
        const GKSaveTableEntry &e = kEntries[i];
        if (e.from == from && e.to >= 0 && e.to < 32 && marked[e.to]) return i;
    }
    return -1;
}

int GKSaveTable_Step(int from, int to)
{
    int e = GKSaveTable_FindPath(from, to);
    // If the wanted state is out of reach within two steps, the keeper heads for ready instead;
    // with no way there either, entry 0 is the last resort.
    if (e < 0) e = GKSaveTable_FindPath(from, GKSTATE_READY);
    return e < 0 ? 0 : e;
}

// Each out[k] is the upper bound of sector k and the lower bound of the next, so widening one
// sector narrows its neighbours. With the first direction entry current, sector 0 grows from
// -22.5..22.5 degrees to -42.5..42.5.
void GKSaveTable_SectorBounds(int currentEntry, float out[8])
{
    for (int i = 0; i < 4; i++) {
        out[i] = s_tuning.sector[i];
        out[i + 4] = Angle_Wrap(s_tuning.sector[i] + MATHFUNCTIONS_PI);
    }
    const int k = currentEntry - GKSAVETABLE_E_FIRST_DIRECTION;
    if (k < 0 || k > 7) return;
    const int lower = k == 0 ? 7 : k - 1;
    out[lower] = Angle_Wrap(out[lower] - kSectorWidening);
    out[k] = Angle_Wrap(out[k] + kSectorWidening);
}

int GKSaveTable_DirectionEntry(float aimAngle, int currentEntry)
{
    float b[8];
    GKSaveTable_SectorBounds(currentEntry, b);
    // Sector 0 lies across the zero angle, so its lower bound is the last element. The first
    // sector that contains the angle wins, and if none does, sector 0's entry is used.
    for (int k = 0; k < 8; k++)
        if (Angle_IsBetween(aimAngle, b[k == 0 ? 7 : k - 1], b[k], 0)) return kDirectionEntry[k];
    return kDirectionEntry[0];
}

int GKSaveTable_Variant(int entry, const SaveSelection *s)
{
    const SaveTuning *t = s->tuning ? s->tuning : &s_tuning;
    const float a = fabsf(s->selectionAngle);
    int e = entry;
    // These follow the order of the fit flags: entries 64, 63, 62 and 61 are animations 944, 945,
    // 942 and 943. Each replacement keeps the start and end state of the entry it replaces.
    static const int kFrom60[4] = {64, 63, 62, 61};
    static const int kFrom11[4] = {36, 37, 38, 39};
    static const int kFrom16[4] = {40, 41, 42, 43};
    if (e == 60) e = Upgrade(e, kFrom60, a, s);
    else if (e == 11) e = Upgrade(e, kFrom11, a, s);
    else if (e == 16) e = Upgrade(e, kFrom16, a, s);
    // This comes after the upgrades, so an entry 11 reached from 9 is not upgraded. Below the
    // limit of 157.5 degrees the keeper goes to state 1 instead of 8 or 4.
    if (e == 9 && a < t->selectionLimit) e = 11;
    else if (e == 19 && a < t->selectionLimit) e = 10;
    if (e == 20 || e == 21) {
        float q0 = s->selectionAngle;
        if (q0 < 0) q0 += kTwoPi;
        // Quadrants are centred on 0, 90, 180 and 270 degrees: -90 becomes 270 and falls in
        // quadrant 3, while anything from 315 up is quadrant 0 again.
        const int q = q0 < kQuadrant[0] ? 0 : q0 < kQuadrant[1] ? 1 : q0 < kQuadrant[2] ? 2 : q0 < kQuadrant[3] ? 3 : 0;
        if (e == 20) {
            if (q == 1 || q == 3) e = 27;
            else if (q == 2) e = 28;
        } else {
            if (q == 1) e = s->currentMirrored ? 30 : 29;
            else if (q == 2) e = 31;
            else if (q == 3) e = s->currentMirrored ? 29 : 30;
        }
    }
    // Entries 23..26 repeat the states and sides of 0..3 with other animations, used when the aim
    // has a positive local x.
    if (e >= 0 && e <= 3 && s->localAim.x > 0) e += 23;
    if ((e == 21 || e == 29 || e == 30 || e == 31) && !s->inPlay && !s->penaltyRestart) {
        // Half of the draws leave the entry alone. The other half draw again: one in five goes to
        // the down loop unless it is already playing, and the rest take the matching entry of
        // 32..35, so 29 becomes 33.
        if ((Random_Get(GKSAVETABLE_RANDOM_GENERATOR) & 1) == 0) {
            if (Random_Get(GKSAVETABLE_RANDOM_GENERATOR) % 5 == 0 && s->currentAnim != GKSAVETABLE_ANIM_DOWN_LOOP) e = GKSAVETABLE_E_DOWN_LOOP;
            else e = e == 21 ? 32 : e == 29 ? 33 : e == 30 ? 34 : 35;
        }
    }
    return e;
}

int GKSaveTable_Mirroring(int entry, int currentEntry, const SaveSelection *s)
{
    const GKSaveTableEntry &e = kEntries[entry];
    switch (e.rule) {
    case GKSAVETABLE_RULE_POSE: {
        // Without a move entry for the current animation its own stance
        // property stands in.
        const int curAnim = currentEntry >= 0 ? kEntries[currentEntry].animId : s->currentAnim;
        const int p23 = AnimProp_Value23(curAnim);
        const int p22 = AnimProp_Value22(e.animId);
        // The side flips only when one property is 0 and the other 1; any other pair keeps the
        // current side.
        const bool flip = (p23 == 0 && p22 == 1) || (p23 == 1 && p22 == 0);
        return flip ? !s->currentMirrored : (s->currentMirrored != 0);
    }
    case GKSAVETABLE_RULE_SIDE: {
        AnimInfo info{};
        AnimBank_GetInfo(&info, e.animId);
        const float z = info.displacement.z;
        // Unmirrored only when the aim and the animation's own travel lie on the same side; a zero
        // on either counts as no match and gives mirrored.
        return ((s->localAim.z > 0 && z > 0) || (s->localAim.z < 0 && z < 0)) ? 0 : 1;
    }
    case GKSAVETABLE_RULE_TURN: {
        AnimInfoCopy info{};
        AnimBank_CopyInfo(&info, e.animId);
        AnimInfo_SetMirrored(&info, 0);
        const float g = AnimInfo_GetTurn(&info);
        const float a = s->selectionAngle;
        // Picks the side that leaves the smaller angle to turn. With a = 0.5 and g = 0.5,
        // unmirrored leaves 1.0 and mirrored 0, so the result is 1; a tie stays unmirrored.
        return fabsf(Angle_Wrap(a + g)) > fabsf(Angle_Wrap(a - g)) ? 1 : 0;
    }
    case GKSAVETABLE_RULE_FIXED: return e.side == GKSAVETABLE_SIDE_MIRRORED ? 1 : 0;
    default: return s->currentMirrored != 0;
    }
}

Vector4 GKSaveTable_LimitLength(const Vector4 *v, float cap)
{
    const float len = sqrtf(v->x * v->x + v->y * v->y + v->z * v->z);
    // A vector within the cap, or of zero length, comes back unchanged, which also avoids dividing
    // by zero. For (3, 0, 4) and a cap of 2.5, k is 0.5 and the result (1.5, 0, 2).
    if (!(len > cap) || len <= 0) return *v;
    const float k = cap / len;
    return Vector4{v->x * k, v->y * k, v->z * k, v->w};
}

int GKSaveTable_HasReachBox(int animId)
{
    ActionAnimData r;
    if (!ActionAnimData_Get(animId, &r)) return 0;
    // Corners that differ only in height still count as a point, not a box.
    return r.highCorner.x != r.lowCorner.x || r.highCorner.z != r.lowCorner.z ? 1 : 0;
}

float GKSaveTable_OwnTravel(int animId)
{
    AnimInfo info;
    if (!AnimBank_GetInfo(&info, animId)) return 0.0f;
    return sqrtf(info.displacement.x * info.displacement.x + info.displacement.z * info.displacement.z);
}

int GKSaveTable_ShortestLength(int animId)
{
    float t = 0;
    // Passing in 0 makes the clamp answer with the shortest time it allows; the fraction of a
    // millisecond is dropped.
    ActionAnimData_ClampSaveTime(animId, &t);
    return static_cast<int>(t);
}

float GKSaveTable_ShortestFrames(int animId)
{
    return static_cast<float>(GKSaveTable_ShortestLength(animId)) / GKSAVETABLE_MS_PER_FRAME;
}

void GKSaveTable_ChainStatic(int entry, int mirrored, const SaveSelection *s, SaveChainData *out)
{
    ChainData(entry, mirrored, s, 0, out);
}

void GKSaveTable_ChainMoving(int entry, int mirrored, const SaveSelection *s, SaveChainData *out)
{
    ChainData(entry, mirrored, s, 1, out);
}

namespace {
int ResolveWith(const SaveSelection *s, int *outCurrent)
{
    const int current = GKSaveTable_FindEntry(s->currentAnim, s->currentMirrored);
    *outCurrent = current;
    const int c = current >= 0 ? kEntries[current].to : GKSaveTable_CurrentState(s->currentAnim, s->currentMirrored);
    int r = GKSaveTable_RequestedState(s->moveCode);
    int d = -1;
    if (r == GKSTATE_DIRECTION) {
        d = GKSaveTable_DirectionEntry(s->aimAngle, current);
        // A direction step can only start from its own state, so that becomes the goal. Entry 47
        // starts from 10, so a keeper in state 0 first gets entry 0, from 0 to 10, and the step
        // itself follows on a later call.
        r = kEntries[d].from;
    }
    int e = -1;
    if (c == r) {
        for (int i = 45; i <= 65 && e < 0; i++)
            if (kEntries[i].from == r && kEntries[i].to == r) e = i;
        if (e < 0) e = 0;
    } else {
        e = GKSaveTable_Step(c, r);
    }
    // The loop search stops at the first entry for the state, which for 0, 10 and 11 is a
    // direction entry. It is replaced by the direction really asked for, or by the hold when the
    // request was not a direction.
    if (e >= GKSAVETABLE_E_FIRST_DIRECTION && e <= GKSAVETABLE_E_LAST_DIRECTION) e = d >= 0 ? d : GKSAVETABLE_E_HOLD;
    return GKSaveTable_Variant(e, s);
}
} // namespace

int GKSaveTable_Resolve(const SaveSelection *s)
{
    if (!s) return 0;
    int current;
    return ResolveWith(s, &current);
}

int GKSaveTable_Choose(const SaveSelection *s, int *outAnim, SaveChainData *outData)
{
    if (outAnim) *outAnim = -1;
    if (!s) return -1;
    int current;
    const int e = ResolveWith(s, &current);
    const int m = GKSaveTable_Mirroring(e, current, s);
    SaveChainData data{};
    if (s->moving) GKSaveTable_ChainMoving(e, m, s, &data);
    else GKSaveTable_ChainStatic(e, m, s, &data);
    if (outData) *outData = data;
    // An animation without a bank slot gives -1 here, while the entry index and *outData are still
    // filled in, so callers have to check *outAnim.
    if (outAnim) *outAnim = AnimBank_GetSlot(kEntries[e].animId) >= 0 ? kEntries[e].animId : -1;
    return e;
}
