/*
 * Builds and serves the reach boxes of action animations. The init clears the index, takes records
 * from a fixed store first for the fixed build list and then for bank animations picked by
 * property, and computes the box corners once the factors are set. Records are found through a
 * byte index from bank slot to store position, so a query by animation id asks the bank for the
 * slot first. A query without a record falls back to a default at the contact point, and the
 * clamps pull the caller's point or time into the resulting range. The bank and the action hooks
 * must be in place before the init.
 */
#include "game/actions/ActionAnimData.h"

#include "game/actions/ActionHooks.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/match/Angle.h"
#include "game/match/Geom.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// Filled from the front. When a slot is built a second time, its earlier record stays here and
// stays counted, but the index no longer leads to it.
ActionAnimData s_store[ACTIONANIMDATA_RECORDS];
int s_count = 0;
// Store record of each bank slot; only entries below the count are records
// (255 marks none after an init).
uint8_t s_index[ANIMBANK_SLOTS];

// ---- the keeper's keyed save animations ------------------------------------------
// The keeper module answers which saves are keyed and where their reach
// point lies (the measured displacement of the save and its hold).
int IsKeyedSaveAnim(int animId)
{
    // Without the hook no animation counts as keyed, so saves go through the option builder and
    // take their reach from the contact point.
    return ActionHooks_Get()->gkActionIsSaveAnim && ActionHooks_Get()->gkActionIsSaveAnim(animId);
}
void GetSaveAnimInfo(int animId, Vector4 *outPoint, float *outValue)
{
    *outPoint = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    // The defaults are written first because the hook may be absent. ComputeCorners passes a null
    // outValue, which the hook then receives as it is.
    if (outValue) *outValue = 0.0f;
    if (ActionHooks_Get()->gkActionGetSaveAnimInfo) ActionHooks_Get()->gkActionGetSaveAnimInfo(animId, outPoint, outValue);
}

// ---- records -------------------------------------------------------------------
void SetAllFactorsOne(ActionAnimData *r)
{
    ActionAnimData_ResetSpatialFactors(r);
    ActionAnimData_ResetTimeFactors(r);
}

ActionAnimData *Slot(int slot)
{
    // The range test must come before the index is read. The store holds 236 records, so the
    // marker 255 is never below the count and fails the last test just as a missing record does.
    if (slot < 0 || slot >= ANIMBANK_SLOTS || s_index[slot] >= s_count) return nullptr;
    return &s_store[s_index[slot]];
}

// Takes the next store record for the slot; null when the store is full or
// the slot is bad (the build is dropped).
ActionAnimData *NewRecord(int slot)
{
    // A full store is refused before anything is written, so the slot keeps the record it had. The
    // count is at most 235 when it is narrowed to a byte below, so it cannot collide with the
    // marker 255.
    if (slot < 0 || slot >= ANIMBANK_SLOTS || s_count >= ACTIONANIMDATA_RECORDS) return nullptr;
    ActionAnimData *r = &s_store[s_count];
    *r = ActionAnimData{};
    r->highCorner = r->lowCorner = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    s_index[slot] = (uint8_t)s_count++;
    return r;
}

Vector4 ContactPoint(int slot)
{
    AnimInfo info;
    // A slot the bank cannot describe gets the origin, which leaves its default box without
    // extent.
    if (!AnimInfo_GetBySlot(&info, slot)) return Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    return info.contact1;
}

// On-ball option animations: property 50 or an option row's animation.
int IsOptionLike(int animId)
{
    return AnimProp_HasFlag(animId, ANIMPROP_OPTION_REACH) || ActionHooks_Get()->onBallEvalIsOptionAnim(animId);
}

// Multiplies the reference point by the high factors for the far corner and by the low factors for
// the near one, so the factors must be final before this runs. With a contact height of 1.0 and y
// factors of 1.5 and 0.6, the box spans 0.6 to 1.5.
void ComputeCorners(int slot, ActionAnimData *r)
{
    const int animId = AnimBank_GetAnimId(slot);
    Vector4 p;
    if (IsKeyedSaveAnim(animId)) GetSaveAnimInfo(animId, &p, nullptr);
    else p = ContactPoint(slot);
    const float high[4] = {r->highFactorX, r->highFactorY, r->highFactorZ, r->highFactorW};
    const float low[4] = {r->lowFactorX, r->lowFactorY, r->lowFactorZ, r->lowFactorW};
    // Walks each Vector4 as four consecutive floats, which relies on x, y, z and w lying next to
    // each other in that order.
    float *hc = &r->highCorner.x, *lc = &r->lowCorner.x;
    const float *pc = &p.x;
    for (int i = 0; i < 4; i++) {
        hc[i] = pc[i] * high[i];
        lc[i] = pc[i] * low[i];
    }
    // The box is stored on the positive side of z only. ClampBetween mirrors it to the side of the
    // point being clamped.
    lc[2] = fabsf(lc[2]);
    hc[2] = fabsf(hc[2]);
    // A box without extent on an axis (no contact point there) takes the
    // factors themselves as its corner.
    if (IsOptionLike(animId) || AnimProp_HasFlag(animId, ANIMPROP_KEEPER_SAVE)) {
        // Only the high corner is tested, and a negative one counts as missing extent too. For a
        // contact point at x 0 with x factors 1.5 and 0, the far corner becomes 1.5 and the near
        // one 0 instead of both being 0. Here w is left alone.
        for (int i = 0; i < 3; i++)
            if (hc[i] <= 1e-6f) {
                hc[i] = high[i];
                lc[i] = low[i];
            }
    }
}

// ---- the fixed builds ------------------------------------------------------------
enum Source : uint8_t { CONST, DX, DZ, CX, CY, CZ };
struct Factor {
    Source src;
    float k; // the value of a constant, the tuning step of a stretch
};
// The helpers keep the rule table short: C is a fixed factor, the Fd ones stretch by the root
// displacement and the Fc ones by the contact point, each on the axis in its last letter.
constexpr Factor C(float v) { return Factor{CONST, v}; }
constexpr Factor Fdx(float k) { return Factor{DX, k}; }
constexpr Factor Fdz(float k) { return Factor{DZ, k}; }
constexpr Factor Fcx(float k) { return Factor{CX, k}; }
constexpr Factor Fcy(float k) { return Factor{CY, k}; }
constexpr Factor Fcz(float k) { return Factor{CZ, k}; }

// The initializers below are positional: high x, y, z, time and extra, then the same five for low.
// Reordering the fields would silently change the meaning of the rules.
struct Rule {
    Factor hx, hy, hz;
    float highTime, highExtra;
    Factor lx, ly, lz;
    float lowTime, lowExtra;
};

// A contact point 1.0 ahead gives corners at 0.9 and 1.1 on x. The time factors let an animation
// of length 40 run from 38 to 80.
constexpr Rule kPlain11 = {C(1.1f), C(1), C(1.1f), 2, 1, C(0.9f), C(1), C(0.9f), 0.95f, 1};
constexpr Rule k978 = {C(1.1f), C(1), C(1), 2, 1, C(0.9f), C(1), C(0.9f), 0.95f, 1};
constexpr Rule k977 = {C(1), C(1), C(1), 2, 1, C(1), C(1), C(1), 0.95f, 1};
constexpr Rule kStretch2 = {Fdx(2), C(1), Fdz(2), 2, 1, Fdx(-1), C(1), Fdz(-1), 0.95f, 1};
constexpr Rule k437 = {Fdx(2), C(1), Fdz(2), 1, 1, Fdx(-1), C(1), Fdz(-1), 0.2f, 1};
constexpr Rule k417 = {Fdx(2), C(1), Fdz(2), 1, 1, Fdx(-1), C(1), Fdz(-1), 0.1f, 1};
constexpr Rule k416 = {Fdx(2), C(1), Fdz(2), 1, 1, Fdx(-1), C(1), Fdz(-1), 0.3f, 1};
constexpr Rule k1539 = {Fdx(2), C(1), Fdz(2), 1, 1, Fdx(-1), C(1), Fdz(-1), 1, 1};
constexpr Rule k931 = {Fdx(6), C(1), Fdz(6), 1, 1, Fdx(-3), C(1), Fdz(-3), 0.95f, 1};
constexpr Rule k965 = {Fdx(3), C(1), Fdz(3), 2, 1, Fdx(-3), C(1), Fdz(-3), 0.95f, 1};
constexpr Rule k939 = {C(1.1f), C(1), C(1.1f), 2, 1, C(0.9f), C(1), C(0.9f), 0.5f, 1};
constexpr Rule k956 = {Fdz(2), C(1), Fdz(2), 1.2f, 1, Fdz(-1), C(1), Fdz(-1), 0.7f, 1};
constexpr Rule k929 = {Fdx(2), C(1), Fdz(5), 2, 1.2f, Fdx(-2), C(1), Fdz(-3), 0.66f, 0.1f};
constexpr Rule k1604 = {C(1.1f), C(1), C(1), 2, 1.2f, C(0.9f), C(1), C(1), 0.66f, 0.9f};
constexpr Rule k110 = {C(1.1f), C(1), C(1), 1.5f, 1.5f, C(0.9f), C(1), C(1), 0.75f, 0.8f};
constexpr Rule kSave = {C(1.1f), C(1), C(1.1f), 1.2f, 1.2f, C(0.9f), C(1), C(0.9f), 0.8f, 0.9f};
constexpr Rule k914 = {C(1.1f), C(1), C(1.1f), 1.2f, 1.1f, C(0.9f), C(1), C(0.9f), 0.8f, 0.9f};
constexpr Rule k915 = {C(1.1f), C(1), C(1.2f), 1.2f, 1.2f, C(0.9f), C(1), C(0.9f), 0.8f, 0.9f};
constexpr Rule k102First = {C(1), C(1), C(1), 1, 1, C(1), C(1), C(1), 1, 0.8f};
constexpr Rule kTackle = {C(1.2f), C(1), C(1.2f), 1.2f, 1.2f, C(0.9f), C(1), C(0.9f), 0.8f, 0.9f};
constexpr Rule k121 = {C(1.2f), C(1.1f), C(1.2f), 1.2f, 1.2f, C(0.9f), C(0.9f), C(0.9f), 0.8f, 0.9f};
constexpr Rule k101 = {C(1.2f), Fcy(2.75f), C(1.2f), 1.2f, 3.2f, C(0.9f), Fcy(-1), C(0.9f), 0.8f, 0.9f};
constexpr Rule kHigh = {Fcx(4), Fcy(2.75f), Fcz(4), 1.2f, 1, Fcx(-1), Fcy(-1), Fcz(-1), 0.8f, 1};

struct Build {
    int animId;
    const Rule *rule;
};
// The order matters: a later build for the same animation replaces the
// earlier one in the index.
const Build kBuilds[] = {
    {956, &k956},     {931, &k931},     {1539, &k1539},   {929, &k929},       {1604, &k1604},
    {965, &k965},     {939, &k939},     {1579, &kStretch2}, {940, &kStretch2}, {918, &kStretch2},
    {110, &k110},     {416, &k416},     {417, &k417},     {437, &k437},       {976, &kStretch2},
    {977, &k977},     {978, &k978},     {1512, &kPlain11}, {997, &kPlain11},  {998, &kPlain11},
    {916, &kSave},    {917, &kSave},    {914, &k914},     {915, &k915},       {944, &kSave},
    {945, &kSave},    {942, &kSave},    {943, &kSave},    {989, &kSave},      {1559, &kSave},
    {1560, &kSave},   {1561, &kSave},   {1562, &kSave},   {953, &kSave},      {932, &kSave},
    {102, &k102First}, {121, &k121},    {101, &k101},     {102, &kTackle},    {100, &kHigh},
    {104, &kHigh},    {106, &kHigh},    {116, &kTackle},  {119, &kTackle},    {120, &kTackle},
    {117, &kTackle},  {118, &kTackle},  {114, &kTackle},  {119, &kTackle},    {120, &kTackle},
    {117, &kTackle},  {118, &kTackle},
};

// Resolves a rule entry against one animation. The displacement or contact coordinate is used only
// by the stretch sources; a constant returns its own value.
float Evaluate(const Factor &f, const Vector4 &d, const Vector4 &c)
{
    switch (f.src) {
    case DX: return ActionAnimData_StretchFactor(f.k, d.x);
    case DZ: return ActionAnimData_StretchFactor(f.k, d.z);
    case CX: return ActionAnimData_StretchFactor(f.k, c.x);
    case CY: return ActionAnimData_StretchFactor(f.k, c.y);
    case CZ: return ActionAnimData_StretchFactor(f.k, c.z);
    case CONST: break;
    }
    return f.k;
}

// Turns one list entry into a stored record but leaves its corners at zero, since
// ActionAnimData_FillCorners computes them after the last build.
void BuildOne(const Build &b)
{
    AnimInfo info;
    if (!AnimBank_GetInfo(&info, b.animId)) return; // not in this bank: no record
    ActionAnimData *r = NewRecord(AnimBank_GetSlot(b.animId));
    if (!r) return;
    Vector4 d = info.displacement;
    d.x = fabsf(d.x);
    d.z = fabsf(d.z);
    const Vector4 &c = info.contact1;
    const Rule &u = *b.rule;
    r->highFactorX = Evaluate(u.hx, d, c);
    r->highFactorY = Evaluate(u.hy, d, c);
    r->highFactorZ = Evaluate(u.hz, d, c);
    r->highFactorW = 1.0f;
    r->highTimeFactor = u.highTime;
    r->highExtraFactor = u.highExtra;
    r->lowFactorX = Evaluate(u.lx, d, c);
    r->lowFactorY = Evaluate(u.ly, d, c);
    r->lowFactorZ = Evaluate(u.lz, d, c);
    r->lowFactorW = 1.0f;
    r->lowTimeFactor = u.lowTime;
    r->lowExtraFactor = u.lowExtra;
}

// ---- the option records ----------------------------------------------------------
struct OptionRow {
    // Spatial factors only, high then low. The time, extra and w factors of an option record stay
    // at 1.
    float hx, hy, hz, lx, ly, lz;
};
// A row for every record the store can still take after the fixed builds.
constexpr int kOptionRows = ACTIONANIMDATA_RECORDS - (int)(sizeof(kBuilds) / sizeof(kBuilds[0]));
// The remainders spread the rows over their ranges without a pattern of neighbours. Row 18, the
// first of the computed ones, gives high factors 1.2, 1.6 and 1.5 and a low y of 0.65.
constexpr std::array<OptionRow, kOptionRows> MakeOptionRows()
{
    std::array<OptionRow, kOptionRows> t{};
    for (int i = 0; i < kOptionRows; i++) {
        if (i < 12) t[i] = {1.5f, 1.5f, 1.5f, 0.0f, 0.6f, 0.0f};
        else if (i < 18) t[i] = {1.5f, 1.5f, 1.5f, 0.0f, 0.7f, 0.0f};
        // The rest: reach boxes of 1.2 to 1.6 m ahead and sideways, 1.3 to
        // 1.6 m up, a floor of 0.5 to 0.7 m.
        else
            t[i] = {1.2f + 0.05f * (float)((i * 7) % 9), 1.3f + 0.05f * (float)((i * 5) % 7),
                    1.2f + 0.05f * (float)((i * 3) % 8), 0.0f, 0.5f + 0.05f * (float)(i % 5), 0.0f};
    }
    return t;
}
constexpr std::array<OptionRow, kOptionRows> kOptionTable = MakeOptionRows();
// A keeper save's row on the reach table's scale: the table multiplies the
// forward and sideways factors by about 0.015 for a perfect keeper at the
// default level, so a perfect keeper reaches 1 to 1.5 times the contact
// offset and a poor one little beyond the near corner. The floor reaches
// down to a ball rolling along the ground.
// The lowest a low save's reach box goes, as a share of its contact height:
// below a resting ball's centre.
constexpr float kLowSaveFloor = 0.2f;

// Gives 70 to 102 ahead and sideways, 1.3 to 1.6 up and a floor of 0.2 to 0.4. Row 10, for
// example, gives high factors 98, 1.35 and 82 and a low y of 0.2.
constexpr OptionRow KeeperSaveRow(int i)
{
    return {70.0f + 4.0f * (float)((i * 7) % 9), 1.3f + 0.05f * (float)((i * 5) % 7),
            70.0f + 4.0f * (float)((i * 3) % 9), 0.0f, 0.2f + 0.05f * (float)(i % 5), 0.0f};
}

// ---- save time windows -------------------------------------------------------------
struct SaveWindow {
    int first, last;
    // Shares of the animation's length: q for the earliest time, x for the latest. Keep x at least
    // as large as q, or a time under the low bound would be raised past the high one.
    float q, x;
};
// The first matching range wins. The ranges do not overlap now; an added one that does must stand
// before the range it overrides.
const SaveWindow kSaveWindows[] = {
    {416, 416, 0.9f, 1},    {1442, 1446, 0.9f, 1}, {417, 417, 0.5f, 1},   {437, 437, 0.5f, 1},
    {908, 908, 1, 1},       {929, 929, 1, 1},      {932, 932, 1, 1},      {942, 945, 1, 1},
    {965, 965, 1, 1},       {1539, 1539, 1, 1},    {914, 917, 0.75f, 1},  {931, 931, 0.75f, 1},
    {939, 939, 0.75f, 1},   {978, 978, 0.75f, 1},  {989, 989, 0.75f, 1},  {1512, 1512, 0.75f, 1},
    {1540, 1540, 0.75f, 1}, {1559, 1562, 0.75f, 1}, {918, 918, 1.5f, 2},  {940, 940, 1.5f, 2},
    {956, 956, 1.5f, 2},    {964, 964, 1.5f, 2},   {1579, 1579, 1.5f, 2}, {953, 953, 1, 1.6f},
    {997, 998, 1, 1.6f},    {959, 959, 1.2f, 1.5f}, {976, 977, 1.2f, 1.5f}, {1838, 1844, 0.7f, 1},
    {1848, 1848, 0.7f, 1},
};

// ---- angle limits ------------------------------------------------------------------
struct AngleGroup {
    // The limits a and b form one window and c and d the other. ActionAnimData_GetAngleLimits
    // writes the c and d window first.
    float a, b, c, d; // degrees
};
constexpr AngleGroup kFrontLeft = {40, -60, 60, -100};
constexpr AngleGroup kFrontRight = {100, 40, 160, -40};
constexpr AngleGroup kAhead = {46, -46, 91, -91};
constexpr AngleGroup kWide = {160, 40, 92, -90};
constexpr AngleGroup k500 = {22, -22, -10, -120};
constexpr AngleGroup kNarrow = {30, -30, 45, -45};
constexpr AngleGroup kHalf = {30, -30, 60, -60};

struct AngleKey {
    int first, last;
    const AngleGroup *g;
};
const AngleKey kAngleKeys[] = {
    {2104, 2104, &kFrontLeft}, {2108, 2108, &kFrontLeft}, {2112, 2112, &kFrontLeft}, {2115, 2115, &kFrontLeft},
    {1227, 1227, &kFrontLeft}, {1274, 1274, &kFrontLeft}, {1279, 1279, &kFrontLeft}, {1281, 1281, &kFrontLeft},
    {1284, 1284, &kFrontLeft}, {1287, 1287, &kFrontLeft}, {1290, 1292, &kFrontLeft},
    {2105, 2105, &kFrontRight}, {2109, 2109, &kFrontRight}, {2114, 2114, &kFrontRight},
    {2117, 2117, &kFrontRight}, {1231, 1231, &kFrontRight}, {1276, 1276, &kFrontRight},
    {1283, 1283, &kFrontRight}, {1286, 1286, &kFrontRight}, {1289, 1289, &kFrontRight},
    {2113, 2113, &kAhead}, {2116, 2116, &kAhead}, {1229, 1229, &kAhead}, {1275, 1275, &kAhead},
    {1280, 1280, &kAhead}, {1282, 1282, &kAhead}, {1285, 1285, &kAhead}, {1288, 1288, &kAhead},
    {512, 512, &kWide}, {515, 517, &kWide}, {537, 537, &kWide},
    {500, 500, &k500},
    // The rest of the table.
    {211, 211, &kNarrow},
    {501, 506, &kHalf}, {508, 508, &kHalf}, {510, 511, &kHalf}, {513, 514, &kHalf}, {519, 519, &kHalf},
    {536, 536, &kHalf},
    {1061, 1074, &kAhead}, {1212, 1214, &kAhead}, {1216, 1218, &kAhead},
    {1223, 1226, &kFrontLeft}, {1228, 1228, &kFrontLeft}, {1277, 1277, &kFrontLeft},
    {2106, 2106, &kFrontLeft}, {2110, 2110, &kFrontLeft},
    {1230, 1230, &kFrontRight}, {1278, 1278, &kFrontRight}, {2107, 2107, &kFrontRight},
    {2111, 2111, &kFrontRight},
};

const AngleGroup *FindAngles(int animId)
{
    for (const AngleKey &k : kAngleKeys)
        if (animId >= k.first && animId <= k.last) return k.g;
    return nullptr;
}

// ---- clamping -----------------------------------------------------------------------
// The point's side of z (zero counts as positive) decides the side of
// both corners; the point keeps its side afterwards.
int ClampBetween(int axes, Vector4 nearC, Vector4 farC, Vector4 *point)
{
    const bool nonNegative = point->z >= 0.0f;
    // The corners are copies, so they can be mirrored freely. A z of -2 against corners at 0.4 and
    // 1.5 is clamped between -0.4 and -1.5 and ends at -1.5. Both signs are checked because
    // default corners and displacements may have a negative z.
    for (Vector4 *c : {&nearC, &farC})
        if ((nonNegative && c->z < 0.0f) || (!nonNegative && c->z > 0.0f)) c->z = -c->z;
    int clamped = 0;
    const int bits[3] = {ACTIONANIMDATA_AXIS_X, ACTIONANIMDATA_AXIS_Y, ACTIONANIMDATA_AXIS_Z};
    float *p = &point->x;
    const float *n = &nearC.x, *f = &farC.x;
    // The result is gathered with a bitwise or, so an axis clamped early does not keep the later
    // ones from being clamped. Axes not requested keep their value.
    for (int i = 0; i < 3; i++)
        if (axes & bits[i]) clamped |= Geom_ClampToRange(&p[i], p[i], n[i], f[i]) != 0;
    if ((nonNegative && point->z <= 0.0f) || (!nonNegative && point->z >= 0.0f)) point->z = -point->z;
    return clamped;
}

// Leaves w as it is, so nested calls multiply only x, y and z.
Vector4 Scaled(const Vector4 &v, float s) { return Vector4{v.x * s, v.y * s, v.z * s, v.w}; }

} // namespace

// ---- match init ---------------------------------------------------------------------

void ActionAnimData_Init()
{
    // Works bytewise because each index entry is a single byte. With the count back at 0, the
    // builds reuse the store from its first record and NewRecord clears each one it takes.
    memset(s_index, ACTIONANIMDATA_NO_RECORD, sizeof(s_index));
    s_count = 0;
    ActionAnimData_BuildAll();
    ActionAnimData_FillCorners();
}

void ActionAnimData_InitHook() {}
void ActionAnimData_Reset() {}

void ActionAnimData_BuildAll()
{
    // The fixed list goes first, so when room runs out it is the option records that are dropped.
    // An option record built for a slot that already has a fixed one replaces it in the index.
    for (const Build &b : kBuilds) BuildOne(b);
    ActionAnimData_BuildOptionRecords();
}

void ActionAnimData_BuildOptionRecords()
{
    int row = 0;
    const int slots = AnimBank_GetSlotCount() < ANIMBANK_SLOTS ? AnimBank_GetSlotCount() : ANIMBANK_SLOTS;
    for (int slot = 0; slot < slots; slot++) {
        const int animId = AnimBank_GetAnimId(slot);
        if (animId < 0) continue;
        const bool qualifies =
            AnimProp_HasFlag(animId, ANIMPROP_OPTION_REACH) || ActionHooks_Get()->onBallEvalIsOptionAnim(animId) ||
            AnimProp_HasFlag(animId, ANIMPROP_KEEPER_SAVE) || AnimProp_HasFlag(animId, ANIMPROP_KEEPER_HOLDS) ||
            AnimProp_HasFlag(animId, ANIMPROP_KEEPER_SAVE_SIDE);
        // A keyed save is left out here and keeps the record of the fixed list, if it has one,
        // with the keeper module's reach point.
        if (!qualifies || IsKeyedSaveAnim(animId)) continue;
        // The row pointer advances even when the store is full; a bank with
        // more such animations than rows keeps taking the last row.
        const int index = row < kOptionRows ? row : kOptionRows - 1;
        // A keeper save's row is on the reach table's scale: on the option
        // scale no save would fit the keeper's reach table at all.
        OptionRow o = AnimProp_HasFlag(animId, ANIMPROP_KEEPER_SAVE) ? KeeperSaveRow(index) : kOptionTable[index];
        // A low save reaches down to a ball lying at the keeper's feet.
        if (AnimProp_HasFlag(animId, ANIMPROP_KEEPER_SAVE) && AnimProp_HasFlag(animId, ANIMPROP_SAVE_RELEASE_BOUND))
            o.ly = fminf(o.ly, kLowSaveFloor);
        row++;
        ActionAnimData *r = NewRecord(slot);
        if (!r) continue;
        // NewRecord leaves the factors at zero. Without this step the time factors would stay 0
        // and ActionAnimData_ClampTime would have a range of no length.
        SetAllFactorsOne(r);
        r->highFactorX = o.hx;
        r->highFactorY = o.hy;
        r->highFactorZ = o.hz;
        r->lowFactorX = o.lx;
        r->lowFactorY = o.ly;
        r->lowFactorZ = o.lz;
    }
}

void ActionAnimData_FillCorners()
{
    // Goes by slot and not by store position, because the reference point depends on the animation
    // in the slot. Replaced records are passed over this way.
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot++)
        if (ActionAnimData *r = Slot(slot)) ComputeCorners(slot, r);
}

// Adds 0.14 per step to the size of the coordinate, takes the ratio to that size and divides by
// the size again. For k 2 and v 2 this is 2.28, then 1.14, then 0.57. A negative step larger than
// the coordinate gives 0: k -1 and v 0.1 would reach -0.04.
float ActionAnimData_StretchFactor(float k, float v)
{
    const float c = fabsf(v);
    const float d = 0.14f * k + c;
    const float e = (d < 0.0f || c <= 1.1920929e-7f) ? 0.0f : d / c;
    // Both sides of the axis stretch alike: a negative coordinate is divided
    // by its size, not by the floor kept for a vanishing one.
    const float v2 = c <= 1e-8f ? 1e-8f : c;
    return e / v2;
}

int ActionAnimData_GetRecordCount() { return s_count; }

// ---- queries -----------------------------------------------------------------------

int ActionAnimData_GetRecord(ActionAnimData *out, int slot)
{
    if (!out) return 0;
    if (const ActionAnimData *r = Slot(slot)) {
        *out = *r;
        return 1;
    }
    *out = ActionAnimData{};
    SetAllFactorsOne(out);
    // The default takes the contact point even for a keyed save, and its z keeps its sign, unlike
    // the corners of a built record.
    out->highCorner = out->lowCorner = ContactPoint(slot);
    return 0;
}

int ActionAnimData_Get(int animId, ActionAnimData *out) { return ActionAnimData_GetRecord(out, AnimBank_GetSlot(animId)); }

int ActionAnimData_ClampToReach(int animId, int axes, Vector4 *point)
{
    return ActionAnimData_ClampToReachScaled(animId, axes, 1.0f, point);
}

int ActionAnimData_ClampToReachScaled(int animId, int axes, float scale, Vector4 *point)
{
    if (!point) return 0;
    ActionAnimData r;
    ActionAnimData_Get(animId, &r);
    // The margins of 0.9 and 1.1 come on top of the record's own factors. A contact point 1.0
    // ahead with factors 0.9 and 1.1 accepts x from 0.81 to 1.21 at scale 1.
    return ClampBetween(axes, Scaled(Scaled(r.lowCorner, 0.9f), scale), Scaled(Scaled(r.highCorner, 1.1f), scale),
                        point);
}

int ActionAnimData_ClampToDisplacement(int animId, int axes, Vector4 *point)
{
    if (!point) return 0;
    Vector4 nearC, farC;
    // With keepY 0 a low y factor under 1 is raised to 1, so the near bound in height is not below
    // the displacement itself.
    ActionAnimData_GetScaledDisplacement(animId, 1, &nearC, 0);
    ActionAnimData_GetScaledDisplacement(animId, 0, &farC, 0);
    return ClampBetween(axes, nearC, farC, point);
}

void ActionAnimData_GetScaledCorner(int animId, int low, Vector4 *out)
{
    if (!out) return;
    ActionAnimData r;
    ActionAnimData_Get(animId, &r);
    *out = low ? Scaled(r.lowCorner, 0.9f) : Scaled(r.highCorner, 1.1f);
}

void ActionAnimData_GetScaledDisplacement(int animId, int low, Vector4 *out, int keepY)
{
    if (!out) return;
    ActionAnimData r;
    ActionAnimData_Get(animId, &r);
    AnimInfo info;
    Vector4 d = AnimBank_GetInfo(&info, animId) ? info.displacement : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    float fy = low ? r.lowFactorY : r.highFactorY;
    if (low && !keepY && fy <= 1.0f) fy = 1.0f;
    if (low) *out = Vector4{d.x * r.lowFactorX, d.y * fy, d.z * r.lowFactorZ, r.lowFactorW};
    else *out = Vector4{d.x * r.highFactorX, d.y * fy, d.z * r.highFactorZ, r.highFactorW};
}

int ActionAnimData_ClampSaveTime(int animId, float *time)
{
    if (!time) return 0;
    float q = 1.0f, x = 1.0f;
    for (const SaveWindow &w : kSaveWindows)
        if (animId >= w.first && animId <= w.last) {
            q = w.q;
            x = w.x;
            break;
        }
    const float length = AnimBank_GetLength(animId);
    // Both bounds are cut to whole units. For length 40 and q 0.9 the low bound is 35.16, cut to
    // 35, and with x 1 the high bound is 40. An animation without a window uses 1 for both and
    // gets 39 to 40.
    const float low = truncf(length * q * 0.97656244f);
    const float high = truncf(length * x);
    if (*time < low) {
        *time = low;
        return 1;
    }
    if (*time > high) {
        *time = high;
        return 1;
    }
    return 0;
}

void ActionAnimData_GetAngleLimits(int animId, float out[4])
{
    if (!out) return;
    const AngleGroup *g = FindAngles(animId);
    // A group in which either window has equal limits counts as having none, and the default then
    // replaces both windows.
    if (!g || g->a == g->b || g->c == g->d) {
        out[0] = -MATHFUNCTIONS_PI / 2.0f;
        out[1] = MATHFUNCTIONS_PI / 2.0f;
        out[2] = -MATHFUNCTIONS_PI / 4.0f;
        out[3] = MATHFUNCTIONS_PI / 4.0f;
        return;
    }
    const float toRad = 0.017453292f;
    const float v[4] = {g->c * toRad, g->d * toRad, g->a * toRad, g->b * toRad};
    for (int i = 0; i < 4; i += 2) {
        // Swaps a pair whose short turn runs the negative way. The group 30, -30, 45, -45 comes
        // out as -45, 45, -30, 30, in radians.
        const bool swap = Angle_IsNegativeTurn(v[i], v[i + 1]) != 0;
        out[i] = swap ? v[i + 1] : v[i];
        out[i + 1] = swap ? v[i] : v[i + 1];
    }
}

float ActionAnimData_DistanceSqXZ(const Vector4 *a, const Vector4 *b)
{
    const float dx = a->x - b->x, dz = a->z - b->z;
    return dx * dx + dz * dz;
}

// ---- further accessors -----------------------------------------------------------------

int ActionAnimData_GetSlotRecord(int slot, ActionAnimData *out)
{
    const ActionAnimData *r = Slot(slot);
    if (!r || !out) return 0;
    *out = *r;
    return 1;
}

int ActionAnimData_HasRecord(int slot) { return Slot(slot) ? 1 : 0; }

// Takes a new store record on each call, even when the slot already has one, so repeated calls use
// up the store. The corners are kept as given and not recomputed. To change an existing record,
// use ActionAnimData_SetFactors or ActionAnimData_SetCorner.
int ActionAnimData_StoreForSlot(int slot, const ActionAnimData *record)
{
    if (!record) return -1;
    ActionAnimData *r = NewRecord(slot);
    if (!r) return -1;
    *r = *record;
    return 0;
}

int ActionAnimData_StoreForAnim(int animId, const ActionAnimData *record)
{
    return ActionAnimData_StoreForSlot(AnimBank_GetSlot(animId), record);
}

int ActionAnimData_SetFactors(int slot, const Vector4 *high, const Vector4 *low)
{
    ActionAnimData *r = Slot(slot);
    if (!r || !high || !low) return -1;
    r->highFactorX = high->x;
    r->highFactorY = high->y;
    r->highFactorZ = high->z;
    r->highFactorW = high->w;
    r->lowFactorX = low->x;
    r->lowFactorY = low->y;
    r->lowFactorZ = low->z;
    r->lowFactorW = low->w;
    // Overwrites corners set by hand, so a call to ActionAnimData_SetCorner has to come after this
    // one to last.
    ComputeCorners(slot, r);
    return 0;
}

int ActionAnimData_SetCorner(int slot, int low, const Vector4 *corner)
{
    ActionAnimData *r = Slot(slot);
    if (!r || !corner) return -1;
    (low ? r->lowCorner : r->highCorner) = *corner;
    return 0;
}

// Each output may be null, which lets the scale helpers ask for a single value. An animation
// without a record yields factors of 1.
void ActionAnimData_GetFactors(int animId, int low, Vector4 *outFactors, float *outTime, float *outExtra)
{
    ActionAnimData r;
    ActionAnimData_Get(animId, &r);
    if (outFactors)
        *outFactors = low ? Vector4{r.lowFactorX, r.lowFactorY, r.lowFactorZ, r.lowFactorW}
                          : Vector4{r.highFactorX, r.highFactorY, r.highFactorZ, r.highFactorW};
    if (outTime) *outTime = low ? r.lowTimeFactor : r.highTimeFactor;
    if (outExtra) *outExtra = low ? r.lowExtraFactor : r.highExtraFactor;
}

float ActionAnimData_ScaleExtra(int animId, int low, float value)
{
    float extra = 1.0f;
    ActionAnimData_GetFactors(animId, low, nullptr, nullptr, &extra);
    return value * extra;
}

float ActionAnimData_ScaleTime(int animId, int low)
{
    float time = 1.0f;
    ActionAnimData_GetFactors(animId, low, nullptr, &time, nullptr);
    return AnimBank_GetLength(animId) * time;
}

int ActionAnimData_ClampExtra(int animId, float x, float *value)
{
    // The value is clamped in place around the reference x. With extra factors 0.9 and 1.2 and x
    // 10 the range is 9 to 12, so 15 becomes 12.
    if (!value) return 0;
    return Geom_ClampToRange(value, *value, ActionAnimData_ScaleExtra(animId, 1, x),
                             ActionAnimData_ScaleExtra(animId, 0, x)) != 0;
}

int ActionAnimData_ClampTime(int animId, float *time)
{
    // Unlike ActionAnimData_ClampSaveTime, this uses the record's factors and does not cut to
    // whole units. Factors 0.7 and 1.2 with length 40 give 28 to 48.
    if (!time) return 0;
    return Geom_ClampToRange(time, *time, ActionAnimData_ScaleTime(animId, 1), ActionAnimData_ScaleTime(animId, 0)) !=
           0;
}

void ActionAnimData_ResetSpatialFactors(ActionAnimData *record)
{
    // Touches the factors only. Corners already computed stay as they were until they are filled
    // again.
    if (!record) return;
    record->highFactorX = record->highFactorY = record->highFactorZ = record->highFactorW = 1.0f;
    record->lowFactorX = record->lowFactorY = record->lowFactorZ = record->lowFactorW = 1.0f;
}

void ActionAnimData_ResetTimeFactors(ActionAnimData *record)
{
    if (!record) return;
    record->highTimeFactor = record->highExtraFactor = 1.0f;
    record->lowTimeFactor = record->lowExtraFactor = 1.0f;
}
