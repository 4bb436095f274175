/*
 * Turns a keeper's touch of the ball into the kick stored in his action plan, and answers
 * questions about the table of keyed save animations. Callers fill the single pending contact
 * through the setters, then GKAction_PrepareContact derives the contact directions, deflects a
 * clearance, steers it away from his own goal, writes the kick and clears the contact. The save
 * table is fixed; the data measured for each row is kept in a parallel array and filled on first
 * need. One pending contact is shared by both teams, so it has to be prepared before the next is
 * set up.
 */
#include "game/keeper/GKAction.h"

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimInfo.h"
#include "game/common/Tweak.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKCover.h"
#include "game/match/ActionPlan.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"

#include <cmath>

namespace {

// A row's index is its identity: s_data uses the same index, and the lookups return it. Searches
// run from the top, so when an id occurs more than once in a column the first row answers.
const GKKeyedSaveRow kRows[GKACTION_KEYED_SAVES] = {
    {1464, 1465, 1466, 1847}, {1467, 1468, 1469, 1847}, {1470, 1471, 1472, 1847}, {1473, 1474, 1475, 1847},
    {1479, 1480, 1481, 1847}, {1476, 1477, 1478, 1847}, {1482, 1483, 1858, 1847}, {1835, 1836, 1837, 0},
    {1484, 1485, 1486, 1847}, {1487, 1488, 1489, 1846}, {1490, 1491, 1492, 1846}, {1493, 1494, 1495, 1846},
    {1496, 1497, 1498, 1845}, {1458, 1459, 1460, 1847}, {1461, 1462, 1463, 1847}, {1499, 1800, 1801, 1847},
    {1802, 1803, 1804, 1846}, {1805, 1806, 1807, 1845}, {1808, 1809, 1810, 0},    {1811, 1812, 1813, 0},
    {1814, 1815, 1816, 0},    {1817, 1818, 1819, 0},    {1820, 1821, 1822, 0},    {1823, 1824, 1825, 0},
    {1826, 1827, 1828, 0},    {1829, 1830, 1831, 0},    {1832, 1833, 1834, 0},    {1861, 1862, 1863, 1847},
    {1864, 1865, 1866, 1845}, {1867, 1868, 1869, 1845}, {1870, 1871, 1872, 1845},
};

GKKeyedSaveData s_data[GKACTION_KEYED_SAVES];
// The measure depends only on the bank; the animation data of the actions
// asks before the recovery's init has measured, so the first ask measures.
int s_measured = 0;

// anim below 0 means no contact is pending. clearedForward outlives the contact, so it can be read
// after GKAction_PrepareContact has cleared the rest.
struct {
    GKPendingContact contact;
    int initialised;
    int clearedForward;
} s;

// About the vertical axis, the match's turning convention.
Vector4 RotateY(const Vector4 &v, float angle)
{
    const float c = cosf(angle), sn = sinf(angle);
    return Vector4{v.x * c + v.z * sn, v.y, -v.x * sn + v.z * c, 0.0f};
}

float Length(const Vector4 &v) { return sqrtf(v.x * v.x + v.y * v.y + v.z * v.z); }

Vector4 Scaled(const Vector4 &v, float k) { return Vector4{v.x * k, v.y * k, v.z * k, 0.0f}; }

// About a unit axis (Rodrigues).
Vector4 RotateAbout(const Vector4 &v, const Vector4 &axis, float angle)
{
    const float c = cosf(angle), sn = sinf(angle);
    const float d = v.x * axis.x + v.y * axis.y + v.z * axis.z;
    const Vector4 cr{axis.y * v.z - axis.z * v.y, axis.z * v.x - axis.x * v.z, axis.x * v.y - axis.y * v.x, 0.0f};
    return Vector4{v.x * c + cr.x * sn + axis.x * d * (1.0f - c), v.y * c + cr.y * sn + axis.y * d * (1.0f - c),
                   v.z * c + cr.z * sn + axis.z * d * (1.0f - c), 0.0f};
}

// The keeper attributes the contact reads (deflection spread and reach).
constexpr int kAttrHandling = 13;
constexpr int kAttrReflexes = 14;
constexpr int kKeeperSlot = 0;

// Any team other than 0 or 1 reads as 0, so it gets no deflection range.
int KeeperAttr(int team, int attribute)
{
    return team == 0 || team == 1 ? MatchPlayer_GetAttribute(team, kKeeperSlot, attribute) : 0;
}

// A zero vector stays zero instead of dividing by zero; callers detect a missing direction by
// testing the length of the result.
Vector4 Normalised(const Vector4 &v)
{
    const float len = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len <= 0.0f) return Vector4{0, 0, 0, 0};
    return Vector4{v.x / len, v.y / len, v.z / len, 0.0f};
}

// Whether the keeper plays the contact animation mirrored: the plan's own
// entry knows; without one the keeper's flip stands for it.
bool PlaysMirrored(const ActionPlan *plan, const Footballer *keeper, int anim)
{
    // Bounded by the array size as well as by count. The first entry with this animation decides,
    // even if a later one has it with another flag.
    for (int i = 0; i < plan->chain.count && i < ACTIONCHAIN_ENTRIES; i++) {
        const ActionChainEntry &e = plan->chain.entries[i];
        if (e.animId == anim) return (e.anim.runtimeFlags & ANIMINFO_MIRRORED) != 0;
    }
    return Footballer_IsKeeperFlipped(keeper) != 0;
}

void ClearKick(ActionPlan *plan)
{
    plan->kickClass = KICKCLASS_NONE;
    plan->kick = KickParams{};
    plan->actionKind = KICKKIND_NONE;
}

} // namespace

// Looks in the save column alone; follow-up animations need GKAction_FindKeyedRowIn. Row 0 is a
// real answer, so callers must test for a negative result and not for zero.
int GKAction_FindKeyedRow(int animId)
{
    for (int i = 0; i < GKACTION_KEYED_SAVES; i++)
        if (kRows[i].save == animId) return i;
    return -1;
}

int GKAction_IsSaveAnim(int animId) { return GKAction_FindKeyedRow(animId) >= 0 ? 1 : 0; }

const GKKeyedSaveRow *GKAction_GetKeyedRow(int row)
{
    return row >= 0 && row < GKACTION_KEYED_SAVES ? &kRows[row] : nullptr;
}

// Does not measure: the row reads as zeros until GKAction_MeasureKeyedSaves has run.
const GKKeyedSaveData *GKAction_GetKeyedData(int row)
{
    return row >= 0 && row < GKACTION_KEYED_SAVES ? &s_data[row] : nullptr;
}

// Builds a two-part chain of save and hold for each row and measures it at 1.85, the height that
// GKAction_GetScaledSaveAnimInfo later divides out. The contact frame pairs come from the two
// animations separately, A from the save and B from the hold.
void GKAction_MeasureKeyedSaves()
{
    s_measured = 1;
    for (int i = 0; i < GKACTION_KEYED_SAVES; i++) {
        GKKeyedSaveData &d = s_data[i];
        d = GKKeyedSaveData{};
        ActionChain chain;
        ActionChain_Clear(&chain);
        ActionChain_AddAnimRaw(&chain, kRows[i].save, 0, 0);
        ActionChain_AddAnimRaw(&chain, kRows[i].hold, 0, 0);
        ChainMeasure m{};
        ActionChain_Measure(&m, &chain, 1.85f);
        d.displacement[0] = m.totalDisplacement.x;
        d.displacement[1] = m.totalDisplacement.y;
        d.displacement[2] = m.totalDisplacement.z;
        d.displacement[3] = 1.0f;
        AnimInfoCopy a{}, b{};
        AnimBank_CopyInfo(&a, kRows[i].save);
        AnimBank_CopyInfo(&b, kRows[i].hold);
        d.contactA[0] = AnimInfo_GetContactFrame(&a);
        d.contactA[1] = AnimInfo_GetSecondContactFrame(&a);
        d.contactB[0] = AnimInfo_GetContactFrame(&b);
        d.contactB[1] = AnimInfo_GetSecondContactFrame(&b);
        d.contactMs = m.contactTime;
        d.contactFrames = m.contactFrames;
    }
}

int GKAction_GetSaveAnimInfo(int animId, Vector4 *outOffset, float *outTime)
{
    const int row = GKAction_FindKeyedRow(animId);
    // The outputs get their defaults before the lookup, so an animation outside the table leaves a
    // zero offset and time rather than whatever the caller had there.
    if (outOffset) *outOffset = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    if (outTime) *outTime = 0.0f;
    if (row < 0) return 0;
    if (!s_measured) GKAction_MeasureKeyedSaves();
    const GKKeyedSaveData &d = s_data[row];
    if (outOffset) *outOffset = Vector4{d.displacement[0], d.displacement[1], d.displacement[2], 1.0f};
    if (outTime) *outTime = d.contactMs;
    return 1;
}

// An unknown column yields -1 for every row, and the test for v >= 0 keeps that from matching an
// animId of -1.
void GKAction_FindKeyedRowIn(int column, int animId, int *outRow, int *outFound)
{
    int row = -1;
    for (int i = 0; i < GKACTION_KEYED_SAVES && row < 0; i++) {
        const GKKeyedSaveRow &r = kRows[i];
        const int v = column == GKKEYED_COLUMN_SAVE    ? r.save
                      : column == GKKEYED_COLUMN_PARRY ? r.parry
                      : column == GKKEYED_COLUMN_HOLD  ? r.hold
                                                       : -1;
        if (v >= 0 && v == animId) row = i;
    }
    if (outRow) *outRow = row;
    if (outFound) *outFound = row >= 0 ? 1 : 0;
}

// The hold column is searched first, so an id present in both columns is answered from its hold
// row. The save is -1 when neither has it.
void GKAction_GetSaveOfFollowUp(int animId, int *outFound, int *outSave)
{
    int row = -1, found = 0;
    GKAction_FindKeyedRowIn(GKKEYED_COLUMN_HOLD, animId, &row, &found);
    if (!found) GKAction_FindKeyedRowIn(GKKEYED_COLUMN_PARRY, animId, &row, &found);
    if (outFound) *outFound = found;
    if (outSave) *outSave = found ? kRows[row].save : -1;
}

int GKAction_GetScaledSaveAnimInfo(int animId, float height, Vector4 *outOffset, int *outFrames)
{
    Vector4 o{};
    const int row = GKAction_FindKeyedRow(animId);
    // Called before s_data is read below, because this call triggers the first measurement; the
    // frame count would otherwise still be 0.
    GKAction_GetSaveAnimInfo(animId, &o, nullptr);
    // The factor is 1 / 1.85, so a keeper of the measured height gets the offset unchanged. At
    // height 2.0 it is about 1.081, and an offset of 3.0 becomes about 3.24. The frame count is
    // not scaled.
    const float k = height * 0.5405405f;
    if (outOffset) *outOffset = Vector4{o.x * k, o.y * k, o.z * k, o.w};
    if (outFrames) *outFrames = row >= 0 ? s_data[row].contactFrames : 0;
    return row >= 0 ? 1 : 0;
}

// Reads the stored pairs without starting a measurement, so they are 0 if none has been made.
int GKAction_GetKeyedSaveData(int animId, float outPairA[2], float outPairB[2], int *outHold)
{
    const int row = GKAction_FindKeyedRow(animId);
    for (int i = 0; i < 2; i++) {
        if (outPairA) outPairA[i] = row >= 0 ? s_data[row].contactA[i] : 0.0f;
        if (outPairB) outPairB[i] = row >= 0 ? s_data[row].contactB[i] : 0.0f;
    }
    if (outHold) *outHold = row >= 0 ? kRows[row].hold : -1;
    return row >= 0 ? 1 : 0;
}

// Animations in none of the groups answer 0 and 0. The three groups do not overlap; if an id were
// added to two of them, the later check would win.
void GKAction_GetKickRange(int animId, float *outA, float *outB)
{
    static const int kShort[] = {425, 446, 466, 473, 1409, 1499};
    static const int kLong[] = {402, 405, 406, 408, 419, 420, 421, 442, 443, 444, 445,
                                447, 451, 452, 453, 481, 482, 1402, 1403};
    float a = 0.0f, b = 0.0f;
    for (int id : kShort)
        if (id == animId) a = 6.0f, b = 12.0f;
    if (animId >= 1411 && animId <= 1414) a = 1.0f, b = 1.2f;
    for (int id : kLong)
        if (id == animId) a = 12.0f, b = 15.0f;
    if (outA) *outA = a;
    if (outB) *outB = b;
}

// The mean of the two attributes is taken as a percentage of a full turn. With 60 and 40 the mean
// is 50, giving half a turn, about 3.14 radians; chosenSaveHalves cuts that to about 1.57.
float GKAction_GetDeflectRange(int team)
{
    const float spread = (float)(KeeperAttr(team, kAttrReflexes) + KeeperAttr(team, kAttrHandling));
    float range = spread * 0.5f * 0.01f * (2.0f * MATHFUNCTIONS_PI);
    const KeeperArcRecord *arc = GKCover_GetRecord(team);
    if (arc && arc->chosenSaveHalves) range *= 0.5f;
    return range;
}

// Takes only the length from dir; the new direction comes from dirA turned about an axis near it.
// On failure dir is left untouched and the answer is 0.
int GKAction_DeflectDirection(const Vector4 *dirA, const Vector4 *dirB, float angle, Vector4 *dir)
{
    if (!dirA || !dirB || !dir) return 0;
    const float keep = Length(*dir);
    const Vector4 a = *dirA, b = *dirB;
    // A zero sum has no direction to turn about: the clearance keeps its own.
    const Vector4 a1 = Normalised(Vector4{b.x + a.x, b.y + a.y, b.z + a.z, 0.0f});
    if (Length(a1) <= 0.0f) return 0;
    // For unit inputs the axis lies a quarter of the way from a to b. If they are 90 degrees
    // apart, a1 is 45 and the axis 22.5 degrees from a, so before the height is restored the
    // turned vector strays at most 45 degrees from a.
    const Vector4 axis = Normalised(Vector4{a1.x + a.x, a1.y + a.y, a1.z + a.z, 0.0f});
    if (Length(axis) <= 0.0f) return 0;
    Vector4 turned = RotateAbout(a, axis, angle);
    // The turn can tilt the direction up or down; putting back a's height keeps the spread mainly
    // sideways.
    turned.y = a.y;
    const Vector4 n = Normalised(turned);
    if (Length(n) <= 0.0f) return 0;
    *dir = Scaled(n, keep);
    return 1;
}

// Needs both directions in the pending contact; GKAction_PrepareContact fills them just before
// calling.
int GKAction_Deflect(int team, Vector4 *dir)
{
    const float angle = Geom_RandFloat(0.0f, GKAction_GetDeflectRange(team));
    return GKAction_DeflectDirection(&s.contact.dirA, &s.contact.dirB, angle, dir);
}

// Follows the clearance from the contact target to the team's own goal line. If it would cross
// between the widened posts, it is re-aimed at the nearer one and the answer is 1; otherwise dir
// is unchanged.
int GKAction_AvoidOwnGoal(int team, Vector4 *dir)
{
    if (!dir || (team != 0 && team != 1)) return 0;
    const Vector4 &from = s.contact.target;
    const Vector4 ray = Scaled(Normalised(*dir), GKACTION_CLEAR_RAY);
    // A path parallel to the goal line never crosses it, and the division below would fail.
    if (ray.x == 0.0f) return 0;
    const float lineX = -(float)MatchEntities_GetAttackSign(team) * GKACTION_GOAL_LINE_X;
    // t is the share of the ray used up at the line: below 0 the line is behind the ball, above 1
    // it is out of the ray's reach.
    const float t = (lineX - from.x) / ray.x;
    const float z = from.z + t * ray.z;
    const float u = (z + GKACTION_GOAL_LINE_HALF) / (2.0f * GKACTION_GOAL_LINE_HALF);
    // Better handling sends the ball wider of the post: an attribute of 80 adds 0.8 to the
    // distance from the centre.
    const float post = GKACTION_POST_Z + (float)KeeperAttr(team, kAttrHandling) * 0.01f;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f || fabsf(z) >= post) return 0;
    const Vector4 crossing{lineX, from.y + t * ray.y, z <= 0.0f ? -post : post, 0.0f};
    // The horizontal aim changes but the original height component is put back, so the loft of the
    // clearance does not depend on the height of the crossing.
    const float keepY = dir->y;
    *dir = Scaled(Normalised(Vector4{crossing.x - from.x, crossing.y - from.y, crossing.z - from.z, 0.0f}), Length(*dir));
    dir->y = keepY;
    return 1;
}

int GKAction_IsSaveFollowUp(int animId)
{
    for (int i = 0; i < GKACTION_KEYED_SAVES; i++)
        if (kRows[i].hold == animId || kRows[i].parry == animId) return 1;
    return 0;
}

void GKAction_ClearContact()
{
    s.contact = GKPendingContact{};
    s.contact.kind = GKCONTACT_NONE;
    // Zero would pass the anim < 0 test in GKAction_PrepareContact and count as a pending contact,
    // so the empty mark has to be -1.
    s.contact.anim = -1;
}

void GKAction_ClearContactCopy() { GKAction_ClearContact(); }

void GKAction_Init()
{
    GKAction_ClearContact();
    s.clearedForward = 0;
    s.initialised = 1;
}

void GKAction_Reset()
{
    s.initialised = 0;
    // Makes the next ask measure the table again; the old figures stay in s_data until then.
    s_measured = 0;
}

void GKAction_SetContactTarget(const Vector4 *target)
{
    if (target) s.contact.target = *target;
}
void GKAction_SetContactKind(int kind) { s.contact.kind = kind; }
void GKAction_SetContactPower(float power) { s.contact.power = power; }
void GKAction_SetContactHeading(float heading) { s.contact.heading = heading; }
void GKAction_SetContactAnim(int animId) { s.contact.anim = animId; }
// A null leaves that direction as it was. GKAction_PrepareContact recomputes both from the
// animation, so values set here do not survive into the kick.
void GKAction_SetContactDirections(const Vector4 *dirA, const Vector4 *dirB)
{
    if (dirA) s.contact.dirA = *dirA;
    if (dirB) s.contact.dirB = *dirB;
}
const GKPendingContact *GKAction_GetContact() { return &s.contact; }
int GKAction_GetClearedForward() { return s.clearedForward; }

// Consumes the pending contact: every path with a plan ends by clearing it, so a second call
// without a new contact clears the plan's kick. Without a plan nothing is touched and the contact
// stays pending.
void GKAction_PrepareContact(ActionPlan *plan, BallState *ball, Footballer *keeper)
{
    if (!plan) return;
    GKPendingContact &c = s.contact;
    if (c.anim < 0 || !keeper) {
        ClearKick(plan);
        GKAction_ClearContact();
        return;
    }
    plan->kickClass = KICKCLASS_KICK;
    const float p = c.kind == GKCONTACT_CLEARANCE ? c.power : 0.0f;

    AnimInfoCopy info{};
    AnimBank_CopyInfo(&info, c.anim);
    // The animation data is stored for the unmirrored pose, so a mirrored one needs its z reversed
    // before the turn into the pitch's axes.
    const float zSign = PlaysMirrored(plan, keeper, c.anim) ? -1.0f : 1.0f;
    const Vector4 &bd = info.info.ballDirection1;
    const Vector4 &cp = info.info.contact1;
    c.dirA = Normalised(RotateY(Vector4{bd.x, bd.y, bd.z * zSign, 0}, -c.heading));
    // The contact offset is negated, giving the direction from the contact point back towards the
    // animation's origin: an offset along +x gives -x before turning.
    c.dirB = Normalised(RotateY(Vector4{-cp.x, -cp.y, -cp.z * zSign, 0}, -c.heading));

    KickParams &k = plan->kick;
    int forward = 0;
    if (c.kind == GKCONTACT_CLEARANCE) {
        // Back along the ball's path, then off the animation's contact
        // direction by the keeper's spread, never into his own goal.
        const int team = Footballer_GetTeam(keeper);
        Vector4 dir{0, 0, 0, 0};
        // Without a ball the direction stays zero; the deflection keeps that zero length, and the
        // kick then gets direction and elevation 0.
        if (ball) dir = Vector4{-ball->velocity.x, -ball->velocity.y, -ball->velocity.z, 0};
        GKAction_Deflect(team, &dir);
        GKAction_AvoidOwnGoal(team, &dir);
        dir = Scaled(dir, p);
        const float h = sqrtf(dir.x * dir.x + dir.z * dir.z);
        // The tweak can weaken the clearance but not strengthen it: 0.8 is used as it is, 1.3
        // counts as 1.
        const float reduction = g_tweak.contactPowerReduction < 1.0f ? g_tweak.contactPowerReduction : 1.0f;
        k.power = Ball_PerSecond(p) * reduction;
        const float clamp = g_tweak.contactAngleClamp * MATHFUNCTIONS_DEG;
        float elevation = Angle_FromBinary(Angle_ToBinary(atan2f(dir.y, h)));
        // Only the upper side is limited; a downward elevation passes through unchanged.
        if (elevation > clamp) elevation = clamp;
        k.elevation = elevation;
        // Measured in the x-z plane from +x towards +z, so a clearance along +z is a quarter turn.
        k.direction = atan2f(dir.z, dir.x);
        const int sign = MatchEntities_GetAttackSign(team);
        // Forward means towards the goal the team attacks: with sign -1 an x of -3 gives 3, so it
        // counts, while an x of exactly 0 does not.
        forward = dir.x * (float)sign > 0.0f ? 1 : 0;
        plan->kickClass = KICKCLASS_KEEPER_CLEARANCE;
        plan->actionKind = KICKKIND_KEEPER_CLEARANCE;
        Footballer_SetTouchKind(keeper, TOUCHKIND_KEEPER_CLEARANCE);
    } else {
        // A mere touch carries no kick of its own; the kick class and touch kind tell it apart
        // from a clearance.
        k.power = k.elevation = k.direction = 0.0f;
        plan->kickClass = KICKCLASS_KEEPER_TOUCH;
        plan->actionKind = KICKKIND_KEEPER_CONTACT;
        Footballer_SetTouchKind(keeper, TOUCHKIND_KEEPER_CONTACT);
    }
    k.sidespin = 0.0f;
    k.topspin = GKACTION_CONTACT_TOPSPIN;
    s.clearedForward = forward;
    const bool followUp = GKAction_IsSaveFollowUp(c.anim) != 0;
    // Saves and their follow-ups are kept out of this caption input; follow-ups have the caption
    // chosen instead.
    if (AnimProp_Flag62(c.anim) && !followUp && !GKAction_IsSaveAnim(c.anim)) GKCaption_SetClearedForward(forward);
    if (followUp) GKCaption_Choose();
    // Must come last, because c refers to this same record and its animation is still read just
    // above.
    GKAction_ClearContact();
}
