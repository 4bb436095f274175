/*
 * Measures each bank slot's root movement, turn and ball contacts into a shared table, and lets
 * callers reshape private copies of an entry. AnimInfo_BuildTable fills the basic values of each
 * slot first, because the contact pass reads the start frame and reference offset from them.
 * Callers then take a working copy by slot or animation id and adjust its timing, distance, turn,
 * height or contact point. Edits to displacement and turn carry the contacts along, and
 * runtimeFlags records them so that conflicting later edits are refused. Bank data is in
 * centimetres on its own axes, while the table holds metres on the game's axes.
 */
#include "game/characters/AnimInfo.h"

#include "Core/system/Heap.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFacing.h"
#include "game/characters/Pose.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Owned here and released by AnimInfo_FreeTable. The count is set only once the allocation has
// succeeded, so it stays 0 while the pointer is null.
AnimInfo *s_table = nullptr;
int s_count = 0;

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// Slots that AnimInfo_ComputeContacts marks with ANIMINFO_SPECIAL.
const int kSpecialSlots[] = {102, 116, 130, 913, 924, 929, 953, 956};

// A copy always stores unmirrored values; mirroring happens on the way in or out. Negation is its
// own inverse, so the same call serves reads and writes, and it also flips turn angles.
float Mz(const AnimInfoCopy *c, float z) { return (c->runtimeFlags & ANIMINFO_MIRRORED) ? -z : z; }

// Ignores y. Edits store this ground length as the distance, whereas AnimInfo_Build includes the
// height change.
float PlanarLength(const Vector4 &v) { return sqrtf(v.x * v.x + v.z * v.z); }

// Contact frames count from the clip's frame 0, so the start is removed first: start 10, 40 frames
// and contact 20 give 0.25.
float Fraction(const AnimInfo &i, float contactFrame)
{
    return i.frameCount ? (contactFrame - (float)i.startFrame) / (float)i.frameCount : 0.0f;
}

void RotateY(Vector4 *v, float a)
{
    float c = cosf(a), s = sinf(a);
    // Both results are computed before either is written, since each needs the old x and z. A
    // quarter turn takes (0, 0, 1) to (1, 0, 0).
    float x = v->x * c + v->z * s;
    float z = -v->x * s + v->z * c;
    v->x = x;
    v->z = z;
}

float Heading(const Pose &pose)
{
    Matrix m;
    Pose_BuildMatrices(&m, &pose, 1);
    return atan2f(m.m[8], m.m[10]);
}

// Root translation of the slot's first-part animation at a time, metres plus the reference offset.
void RootAt(const BankAnim *anim, float t, const Vector4 &ref, Vector4 *out)
{
    BankAnim_EvaluateRoot(anim, t, out);
    out->x = out->x * 0.01f + ref.x;
    out->y = out->y * 0.01f + ref.y;
    out->z = out->z * 0.01f + ref.z;
}

void BallAt(int slot, float t, Vector4 *out)
{
    AnimBallSample sample;
    Matrix scale;
    MathFunctions_MatrixScaleUniform(&scale, 100.0f);
    AnimBallPos_EvalSlot(&sample, slot, t, 0, nullptr, 0.0f, nullptr, &scale, 1.0f);
    *out = {sample.ball.m[12], sample.ball.m[13], sample.ball.m[14], 1.0f};
}

// A zero vector stays zero instead of being divided by its length; w becomes 1 either way.
void Normalised(Vector4 *v)
{
    float l = sqrtf(v->x * v->x + v->y * v->y + v->z * v->z);
    if (l > 0.0f) {
        v->x /= l;
        v->y /= l;
        v->z /= l;
    }
    v->w = 1.0f;
}

} // namespace

// Corrects by one turn at most, so the input must lie within three half turns of zero. For
// example, 3.5 becomes about -2.78.
float AnimInfo_WrapAngle(float a)
{
    if (a > kPi) a -= kTwoPi;
    else if (a < -kPi) a += kTwoPi;
    return a;
}

void AnimInfo_ToGameAxes(Vector4 *out, const Vector4 *bank)
{
    // Copied first so that out and bank may be the same vector. Bank (1, 2, 3) becomes game (3, 2,
    // -1).
    Vector4 v = *bank;
    *out = {v.z, v.y, -v.x, v.w};
}

void AnimInfo_Reset(AnimInfo *info)
{
    // The upper four flag bits survive a reset and the lower four are cleared. Fields such as the
    // start frame and reach corners are not touched, which is why AnimInfo_Build zeroes the whole
    // record beforehand.
    uint8_t infoKeep = (uint8_t)(info->infoFlags & 0xF0);
    Vector4 one = {0, 0, 0, 1};
    Vector4 *vs[] = {&info->displacement, &info->turn, &info->referenceOffset, &info->contact1,
                     &info->ballDirection1, &info->ballPosition1, &info->contact2, &info->ballDirection2,
                     &info->ballPosition2, &info->rootStart, &info->target};
    for (Vector4 *v : vs) *v = one;
    info->frameCount = 0;
    info->distance = 0;
    info->raise = 0;
    info->contactFrame1 = info->contactFrame2 = 0;
    info->infoFlags = (uint8_t)infoKeep;
}

// Sums root movement and turn over the slot's parts. A slot without a record keeps the reset
// values, with a frame count of 0.
void AnimInfo_Build(AnimInfo *out, int slot)
{
    memset(out, 0, sizeof(*out));
    AnimInfo_Reset(out);
    const AnimSlotRecord *r = AnimBank_GetSlotRecord(slot);
    if (!r) return;
    out->frameCount = (uint16_t)(r->length & 0xFFFF);
    out->startFrame = (uint16_t)r->parts[0].startFrame;
    float turn = 0.0f;
    Vector4 disp = {0, 0, 0, 1};
    bool facing = AnimFacing_HasTrack(slot) != 0;
    Pose pose;
    memset(&pose, 0, sizeof(pose));
    // Each part adds only the movement between its own start and end, so a jump between parts does
    // not count: 0 to 100 cm followed by 30 to 80 cm gives 1.5 m. A part whose animation is not
    // found adds nothing.
    for (int p = 0; p < r->partCount; p++) {
        const AnimPart &part = r->parts[p];
        const AnimClip *clip = AnimBank_GetClip((uint32_t)part.clip);
        const BankAnim *anim = clip ? AnimBank_GetBankAnim(clip->bankIndex) : nullptr;
        if (!anim) continue;
        BankAnim_Evaluate(&pose, anim, (float)part.startFrame);
        // Copied out because the same pose is evaluated again for the end frame; the start heading
        // must be taken before that too.
        Vector4 start = pose.translations[0];
        // Overwritten for each part, so the last part with an animation decides it. The correction
        // goes into this field only, not into the displacement.
        out->rootStart = {start.x + BANKANIM_ROOT_CORRECTION_X, start.y, start.z + BANKANIM_ROOT_CORRECTION_Z, 1.0f};
        // A facing track, where the slot has one, takes precedence over the heading read from the
        // root's matrix.
        float a0 = facing ? AnimFacing_GetAngle(slot, (float)part.startFrame) : Heading(pose);
        BankAnim_Evaluate(&pose, anim, (float)part.endFrame);
        Vector4 end = pose.translations[0];
        disp.x += end.x - start.x;
        disp.y += end.y - start.y;
        disp.z += end.z - start.z;
        float a1 = facing ? AnimFacing_GetAngle(slot, (float)part.endFrame) : Heading(pose);
        // Wrapping after each part keeps the running sum small enough for the single correction in
        // AnimInfo_WrapAngle.
        turn = AnimInfo_WrapAngle(turn + a1 - a0);
    }
    out->turn = {0, turn, 0, 1};
    // RootAt adds this offset, so contact heights include one metre. It cancels in x and z, where
    // the start position is subtracted.
    out->referenceOffset = {0, 1, 0, 1};
    Vector4 m = {disp.x * 0.01f, disp.y * 0.01f, disp.z * 0.01f, 1.0f};
    AnimInfo_ToGameAxes(&out->displacement, &m);
    out->distance = sqrtf(m.x * m.x + m.y * m.y + m.z * m.z);
}

// Finds the first and last ball contact of a slot, with the ball's direction at each. The
// outermost key of the ball track may lie outside the contact itself, in which case the key next
// to it is used.
void AnimInfo_ComputeContacts(AnimInfo *info, int slot)
{
    bool special = false;
    for (int sp : kSpecialSlots) special |= (sp == slot);
    // Keeps the low four flag bits and rebuilds the high ones, so repeating the pass leaves no old
    // special mark.
    info->infoFlags = (uint8_t)((info->infoFlags & 0x0F) | (special ? ANIMINFO_SPECIAL : 0));
    const Vector4 unit = {0, 0, 0, 1};
    const AnimBallTrack *track = AnimBallPos_GetTrack(slot);
    // The contacts measure the root on the bank entry numbered as the slot, else the first part's.
    const BankAnim *anim = AnimBank_GetBankAnim(slot);
    if (!anim) anim = AnimBank_GetSlotBankAnim(slot);
    // Without both a ball track and an animation the contacts get neutral values, and the missing
    // flag makes the contact getters return zeros. The reach corners keep what they held.
    if (!track || !anim) {
        info->infoFlags &= (uint8_t)~ANIMINFO_HAS_CONTACTS;
        info->contact1 = info->ballDirection1 = info->contact2 = info->ballDirection2 = unit;
        info->contactFrame1 = info->contactFrame2 = 0;
        return;
    }
    info->infoFlags |= ANIMINFO_HAS_CONTACTS;
    uint32_t n = track->keyCount;
    float T0 = AnimBallPos_FirstKeyTime(track), T1, Tm, Tn;
    // Key 1 and the key before the last are the inner candidates; in a track of three keys they
    // are the same key.
    AnimBallPos_GetKey(slot, 1, nullptr, &T1);
    AnimBallPos_GetKey(slot, n - 2, nullptr, &Tm);
    Tn = AnimBallPos_LastKeyTime(track);
    Vector4 B0, B1, Bm, Bn;
    BallAt(slot, T0, &B0);
    BallAt(slot, T1, &B1);
    BallAt(slot, Tm, &Bm);
    BallAt(slot, Tn, &Bn);
    const Vector4 &ref = info->referenceOffset;
    float duration = BankAnim_GetDuration(anim);
    Vector4 Rs;
    RootAt(anim, (float)info->startFrame, ref, &Rs);
    float *rs = &Rs.x;
    for (int i = 0; i < 3; i++)
        if (std::fpclassify(rs[i]) == FP_SUBNORMAL) rs[i] = 0.0f;
    // A contact is the ball's position plus the root's travel since the start frame. Contact minus
    // ball position is therefore the travel alone, which the scaling and turning code below relies
    // on: 2 m of travel with the ball 0.3 m ahead gives 2.3. In y the root's full height is kept,
    // not its change.
    auto contact = [&](float t, const Vector4 &B, Vector4 *cp, Vector4 *bp) {
        Vector4 R;
        RootAt(anim, t, ref, &R);
        Vector4 c = {B.x + R.x - Rs.x, B.y + R.y, B.z + R.z - Rs.z, 1.0f};
        AnimInfo_ToGameAxes(cp, &c);
        cp->w = 1.0f;
        AnimInfo_ToGameAxes(bp, &B);
    };
    // A track starting at time 0 has no earlier key to derive a direction from, so its first key
    // is the contact and the direction is fixed to game x. Otherwise key 0 only supplies the
    // approach, and the direction runs from it to key 1.
    if (T0 == 0.0f) {
        info->contactFrame1 = T0;
        contact(T0, B0, &info->contact1, &info->ballPosition1);
        info->ballDirection1 = {1, 0, 0, 1};
    } else {
        info->contactFrame1 = T1;
        contact(T1, B1, &info->contact1, &info->ballPosition1);
        Vector4 d = {B1.x - B0.x, B1.y - B0.y, B1.z - B0.z, 1}, g;
        AnimInfo_ToGameAxes(&g, &d);
        Normalised(&g);
        info->ballDirection1 = g;
    }
    // The mirror case at the end: a last key exactly at the duration is itself the contact and
    // gets a zero direction. Otherwise the last key only shows where the ball goes after the key
    // before it.
    if (Tn == duration) {
        info->contactFrame2 = Tn;
        contact(Tn, Bn, &info->contact2, &info->ballPosition2);
        info->ballDirection2 = unit;
    } else {
        info->contactFrame2 = Tm;
        contact(Tm, Bm, &info->contact2, &info->ballPosition2);
        Vector4 d = {Bn.x - Bm.x, Bn.y - Bm.y, Bn.z - Bm.z, 1}, g;
        AnimInfo_ToGameAxes(&g, &d);
        Normalised(&g);
        info->ballDirection2 = g;
    }
    Vector2 c1, c2;
    Vector4 none = {0, 0, 0, 0};
    AnimInfo_GetReachBox(slot, &none, 0, 0.0f, &c1, &c2);
    info->reachCorner1[0] = c1.x;
    info->reachCorner1[1] = c1.y;
    info->reachCorner2[0] = c2.x;
    info->reachCorner2[1] = c2.y;
}

// Bounds the ball's ground positions over the animation, with an extra displacement spread evenly
// over its duration. For bank x from -50 to 20, bank z from 100 to 300 and margin 0.1, the corners
// are (0.9, 0.6) and (3.1, -0.3).
void AnimInfo_GetReachBox(int slot, const Vector4 *direction, int allKeys, float margin, Vector2 *outCorner1,
                          Vector2 *outCorner2)
{
    const AnimBallTrack *track = AnimBallPos_GetTrack(slot);
    const BankAnim *anim = AnimBank_GetSlotBankAnim(slot);
    *outCorner1 = {0, 0};
    *outCorner2 = {0, 0};
    if (!track || !anim) return;
    Vector4 d = {0, 0, 0, 0};
    if (direction) {
        // Game axes back to bank axes, metres to centimetres.
        d = {-direction->z * 100.0f, direction->y * 100.0f, direction->x * 100.0f, 0};
    }
    float duration = BankAnim_GetDuration(anim);
    float minX = FLT_MAX, minZ = FLT_MAX, maxX = -FLT_MAX, maxZ = -FLT_MAX;
    for (uint32_t k = 0; k < track->keyCount; k++) {
        Vector4 p;
        float t;
        AnimBallPos_GetKey(slot, k, &p, &t);
        if (t > duration) continue;
        // Unless allKeys is set, a first key after time 0 or a last key off the duration is left
        // out, matching the choice of contacts.
        if (!allKeys && ((k == 0 && t != 0.0f) || (k + 1 == track->keyCount && t != duration))) continue;
        Vector4 r;
        BankAnim_EvaluateRoot(anim, t, &r);
        float f = duration != 0.0f ? t / duration : 0.0f;
        float x = p.x + r.x + f * d.x, z = p.z + r.z + f * d.z;
        minX = fminf(minX, x);
        maxX = fmaxf(maxX, x);
        minZ = fminf(minZ, z);
        maxZ = fmaxf(maxZ, z);
    }
    // No key qualified, so the limits still hold their starting extremes; the corners stay at
    // zero.
    if (minX > maxX) return;
    // Bank (x, z) -> game (z, -x): corner 1 smallest game x and largest game z.
    *outCorner1 = {minZ * 0.01f - margin, -minX * 0.01f + margin};
    *outCorner2 = {maxZ * 0.01f + margin, -maxX * 0.01f - margin};
}

// Finds the extra displacement over the whole animation that puts the ball on one side of a limit
// at each key considered. A nonzero side means at or above the limit, zero means at or below it.
// Returns 0 and leaves outValue alone if no key qualifies.
int AnimInfo_SolveBallOffset(int slot, float limit, int axis, int side, int allKeys, float *outValue)
{
    const AnimBallTrack *track = AnimBallPos_GetTrack(slot);
    const BankAnim *anim = AnimBank_GetSlotBankAnim(slot);
    if (!track || !anim || axis < 0 || axis > 2 || !outValue) return 0;
    // Bank axis `axis`, centimetres; bank x is the game's -z.
    float bound = limit * 100.0f;
    int above = side != 0;
    // The limit is given on the game's axis, so for bank x both its sign and the side are flipped,
    // and the result is flipped back at the end.
    if (axis == 0) {
        bound = -bound;
        above = !above;
    }
    float duration = BankAnim_GetDuration(anim);
    int found = 0;
    float best = 0.0f;
    for (uint32_t k = 1; k < track->keyCount; k++) {
        Vector4 p, r;
        float t;
        AnimBallPos_GetKey(slot, k, &p, &t);
        // At time 0 none of the extra displacement has been applied, so such a key cannot be moved
        // and would divide by zero.
        if (t > duration || t <= 0.0f) continue;
        if (!allKeys && k + 1 == track->keyCount && t != duration) continue;
        BankAnim_EvaluateRoot(anim, t, &r);
        float c = (&p.x)[axis] + (&r.x)[axis];
        // Only the elapsed share of the offset acts at a key, so the gap is divided by that share.
        // With a limit of 200 cm, a key at 150 halfway needs 100 and one at 120 at the end needs
        // 80; for the upper side the larger, 100, satisfies both.
        float need = (bound - c) / (t / duration);
        if (!found || (above ? need > best : need < best)) best = need;
        found = 1;
    }
    if (!found) return 0;
    *outValue = (axis == 0 ? -best : best) * 0.01f;
    return 1;
}

void AnimInfo_ComputeAllContacts()
{
    for (int i = 0; i < s_count; i++) AnimInfo_ComputeContacts(&s_table[i], i);
}

// Returns 0 on success and 1 on failure, the reverse of the getters. The old table is freed first,
// so a failed rebuild leaves no table.
int AnimInfo_BuildTable()
{
    AnimBank_BuildIdCache();
    AnimInfo_FreeTable();
    int count = AnimBank_GetSlotCount();
    if (count <= 0) return 1;
    s_table = static_cast<AnimInfo *>(Heap_AllocAligned((uint32_t)(count * sizeof(AnimInfo)), 16));
    if (!s_table) return 1;
    // Must be set before the contact pass, which loops up to this count.
    s_count = count;
    for (int i = 0; i < count; i++) AnimInfo_Build(&s_table[i], i);
    AnimInfo_ComputeAllContacts();
    return 0;
}

void AnimInfo_FreeTable()
{
    if (s_table) Heap_Free(s_table);
    s_table = nullptr;
    s_count = 0;
}

int AnimInfo_GetBySlot(AnimInfo *out, int slot)
{
    // Failure leaves out unchanged. The range check also covers the lookups by animation id, which
    // pass on whatever slot they get.
    if (!out || !s_table || slot < 0 || slot >= s_count) return 0;
    *out = s_table[slot];
    return 1;
}

int AnimInfo_CopyBySlot(AnimInfoCopy *out, int slot)
{
    if (!out || !AnimInfo_GetBySlot(&out->info, slot)) return 0;
    // A fresh copy is unmirrored and has no edit recorded, so no edit is blocked yet.
    out->runtimeFlags = 0;
    return 1;
}

int AnimBank_GetInfo(AnimInfo *out, int animId) { return AnimInfo_GetBySlot(out, AnimBank_GetSlot(animId)); }
int AnimBank_CopyInfo(AnimInfoCopy *out, int animId) { return AnimInfo_CopyBySlot(out, AnimBank_GetSlot(animId)); }

// ---- working copies -------------------------------------------------------------------

int AnimInfo_IsMirrored(const AnimInfoCopy *c) { return (c->runtimeFlags & ANIMINFO_MIRRORED) ? 1 : 0; }
// Changes only the flag. Values written earlier stay as stored, and their z and turn change sign
// when read.
void AnimInfo_SetMirrored(AnimInfoCopy *c, int mirrored)
{
    if (mirrored) c->runtimeFlags |= ANIMINFO_MIRRORED;
    else c->runtimeFlags &= ~ANIMINFO_MIRRORED;
}

void AnimInfo_SetFrameCount(AnimInfoCopy *c, uint32_t frames)
{
    AnimInfo &i = c->info;
    // Taken before the count is overwritten. Contacts keep their share of the animation: start 10,
    // contact 20 and 40 frames stretched to 80 move the contact to 30. An old count of 0 puts both
    // contacts on the start frame.
    float r = i.frameCount ? (float)frames / (float)i.frameCount : 0.0f;
    i.frameCount = (uint16_t)frames;
    c->runtimeFlags |= ANIMINFO_FRAMES_SET;
    if (i.infoFlags & ANIMINFO_HAS_CONTACTS) {
        float st = (float)i.startFrame;
        i.contactFrame1 = st + (i.contactFrame1 - st) * r;
        i.contactFrame2 = st + (i.contactFrame2 - st) * r;
    }
}

float AnimInfo_GetDistance(const AnimInfoCopy *c) { return c->info.distance; }

namespace {
void ScaleContacts(AnimInfo &i, float sx, float sz)
{
    if (!(i.infoFlags & ANIMINFO_HAS_CONTACTS)) return;
    i.contact1.x = i.ballPosition1.x + (i.contact1.x - i.ballPosition1.x) * sx;
    i.contact1.z = i.ballPosition1.z + (i.contact1.z - i.ballPosition1.z) * sz;
    i.contact2.x = i.ballPosition2.x + (i.contact2.x - i.ballPosition2.x) * sx;
    i.contact2.z = i.ballPosition2.z + (i.contact2.z - i.ballPosition2.z) * sz;
}
// Spreads an added displacement evenly over time, so a contact a quarter of the way through moves
// by a quarter of it.
void MoveContacts(AnimInfo &i, float dx, float dz)
{
    if (!(i.infoFlags & ANIMINFO_HAS_CONTACTS)) return;
    float q1 = Fraction(i, i.contactFrame1), q2 = Fraction(i, i.contactFrame2);
    i.contact1.x += dx * q1;
    i.contact1.z += dz * q1;
    i.contact2.x += dx * q2;
    i.contact2.z += dz * q2;
}
} // namespace

void AnimInfo_ScaleDistance(AnimInfoCopy *c, float d)
{
    // Bits 0x4 and 0x100 are set by AnimInfo_SetDisplacement and AnimInfo_AddDisplacement, so the
    // distance cannot be scaled after either of them.
    if (c->runtimeFlags & (0x2 | 0x4 | 0x100 | 0x200 | 0x400)) return;
    AnimInfo &i = c->info;
    float r = i.distance != 0.0f ? d / i.distance : 0.0f;
    c->runtimeFlags |= ANIMINFO_DISTANCE_SCALED;
    i.distance = d;
    i.displacement.x *= r;
    i.displacement.z *= r;
    ScaleContacts(i, r, r);
}

void AnimInfo_GetDisplacement(Vector4 *out, const AnimInfoCopy *c)
{
    const Vector4 &d = c->info.displacement;
    *out = {d.x, d.y, Mz(c, d.z), d.w};
}

void AnimInfo_ScaleDisplacement(AnimInfoCopy *c, const Vector4 *v)
{
    if (c->runtimeFlags & (0x2 | 0x4 | 0x200 | 0x400)) return;
    AnimInfo &i = c->info;
    const float eps = 1.1920929e-7f;
    // Each axis has its own ratio. A component that is practically zero cannot be stretched, so it
    // becomes 0 whatever v asks for; use AnimInfo_SetDisplacement to introduce movement on such an
    // axis.
    float sx = fabsf(i.displacement.x) < eps ? 0.0f : v->x / i.displacement.x;
    float sz = fabsf(i.displacement.z) < eps ? 0.0f : Mz(c, v->z) / i.displacement.z;
    c->runtimeFlags |= ANIMINFO_DISPLACEMENT_SCALED;
    i.displacement.x *= sx;
    i.displacement.z *= sz;
    i.distance = PlanarLength(i.displacement);
    ScaleContacts(i, sx, sz);
}

void AnimInfo_SetDisplacement(AnimInfoCopy *c, const Vector4 *v)
{
    // Bit 0x4 is not tested here, so the displacement can be set again, or set after an addition.
    // AnimInfo_AddDisplacement does test it and therefore works only once per copy.
    if (c->runtimeFlags & (0x200 | 0x400 | 0x2)) return;
    AnimInfo &i = c->info;
    c->runtimeFlags |= 0x104;
    // The change is worked out in stored, unmirrored coordinates; y of v is ignored.
    float dx = v->x - i.displacement.x, dz = Mz(c, v->z) - i.displacement.z;
    i.displacement.x += dx;
    i.displacement.z += dz;
    i.distance = PlanarLength(i.displacement);
    MoveContacts(i, dx, dz);
}

void AnimInfo_AddDisplacement(AnimInfoCopy *c, const Vector4 *v)
{
    if (c->runtimeFlags & (0x2 | 0x4 | 0x200 | 0x400)) return;
    AnimInfo &i = c->info;
    c->runtimeFlags |= 0x104;
    float dx = v->x, dz = Mz(c, v->z);
    i.displacement.x += dx;
    i.displacement.z += dz;
    i.distance = PlanarLength(i.displacement);
    MoveContacts(i, dx, dz);
}

void AnimInfo_GetTarget(Vector4 *out, const AnimInfoCopy *c)
{
    *out = (c->runtimeFlags & ANIMINFO_TARGET) ? c->info.target : Vector4{0, 0, 0, 0};
}
// Stored and returned as given: unlike the displacement, the target is not mirrored.
void AnimInfo_SetTarget(AnimInfoCopy *c, const Vector4 *v)
{
    c->runtimeFlags |= ANIMINFO_TARGET;
    c->info.target = *v;
}
float AnimInfo_GetFacingOverride(const AnimInfoCopy *c)
{
    return (c->runtimeFlags & ANIMINFO_FACING_OVERRIDE) ? c->info.facingOverride : 0.0f;
}
void AnimInfo_SetFacingOverride(AnimInfoCopy *c, float value)
{
    c->runtimeFlags |= ANIMINFO_FACING_OVERRIDE;
    c->info.facingOverride = value;
}

float AnimInfo_GetTurn(const AnimInfoCopy *c) { return Mz(c, c->info.turn.y); }

void AnimInfo_SetTurn(AnimInfoCopy *c, float angle)
{
    float a = Mz(c, angle);
    // The first turn edit wins; a later AnimInfo_SetTurn, or one after AnimInfo_AdjustTurn, is
    // ignored.
    if (c->runtimeFlags & (ANIMINFO_TURN_SET | ANIMINFO_TURN_ADJUSTED)) return;
    AnimInfo &i = c->info;
    a = AnimInfo_WrapAngle(a);
    // Wrapped so the contacts turn the short way: from 3.0 to -3.0 is about +0.28, not -6.
    float diff = AnimInfo_WrapAngle(a - i.turn.y);
    i.turn.y = a;
    c->runtimeFlags |= ANIMINFO_TURN_SET;
    if (!(i.infoFlags & ANIMINFO_HAS_CONTACTS)) return;
    auto turnContact = [&](float q, Vector4 &bp, Vector4 &bd, Vector4 &cp) {
        // The root's travel is saved before the ball turns and added back afterwards, so only the
        // ball's offset swings around the body. Each contact gets the share of the turn reached by
        // its frame.
        float rx = cp.x - bp.x, rz = cp.z - bp.z;
        RotateY(&bp, q * diff);
        RotateY(&bd, q * diff);
        cp.x = rx + bp.x;
        cp.z = rz + bp.z;
    };
    turnContact(Fraction(i, i.contactFrame1), i.ballPosition1, i.ballDirection1, i.contact1);
    turnContact(Fraction(i, i.contactFrame2), i.ballPosition2, i.ballDirection2, i.contact2);
}

// Takes the turn wanted at the second contact and scales it up to the whole animation: 0.5 radians
// at the halfway point becomes a full turn of 1.0. A second contact at the very start leaves the
// copy unchanged, as no turn has happened by then.
void AnimInfo_SetTurnAtContact(AnimInfoCopy *c, float angle)
{
    if (c->runtimeFlags & (ANIMINFO_TURN_SET | ANIMINFO_TURN_ADJUSTED)) return;
    if (!(c->info.infoFlags & ANIMINFO_HAS_CONTACTS)) return;
    float q2 = Fraction(c->info, c->info.contactFrame2);
    if (q2 == 0.0f) return;
    AnimInfo_SetTurn(c, AnimInfo_WrapAngle(angle) / q2);
}

// Returns 0 without contacts, otherwise the runtime flags, whether or not the turn was applied;
// the caller can test ANIMINFO_TURN_ADJUSTED.
uint32_t AnimInfo_AdjustTurn(AnimInfoCopy *c, float angle)
{
    AnimInfo &i = c->info;
    if (!(i.infoFlags & ANIMINFO_HAS_CONTACTS)) return 0;
    uint32_t f = c->runtimeFlags;
    if ((f & 0x8) || (f & 0x2) || ((f & 0x4) && !(f & 0x200))) return f;
    c->runtimeFlags |= ANIMINFO_TURN_ADJUSTED;
    float adj = Mz(c, angle);
    i.turnAdjustment = adj;
    i.turn.y = AnimInfo_WrapAngle(i.turn.y + adj);
    // The pivot is where the root stands at the first contact. It must be taken before the ball
    // positions rotate, and it leaves the travel up to that contact unchanged while the rest of
    // the path swings around it.
    float ox = i.contact1.x - i.ballPosition1.x, oz = i.contact1.z - i.ballPosition1.z;
    auto about = [&](Vector4 &v) {
        Vector4 r = {v.x - ox, 0, v.z - oz, 0};
        RotateY(&r, adj);
        v.x = r.x + ox;
        v.z = r.z + oz;
    };
    about(i.contact1);
    about(i.contact2);
    about(i.displacement);
    RotateY(&i.ballPosition1, adj);
    RotateY(&i.ballPosition2, adj);
    RotateY(&i.ballDirection1, adj);
    RotateY(&i.ballDirection2, adj);
    i.distance = PlanarLength(i.displacement);
    return c->runtimeFlags;
}

float AnimInfo_GetRaise(const AnimInfoCopy *c) { return (c->runtimeFlags & ANIMINFO_RAISED) ? c->info.raise : 0.0f; }

void AnimInfo_RaiseContactByWindow(AnimInfoCopy *c, float h, int slot)
{
    AnimInfo &i = c->info;
    i.raise = h;
    c->runtimeFlags |= ANIMINFO_RAISED;
    if (!(i.infoFlags & ANIMINFO_HAS_CONTACTS) || !AnimBank_HasWindow(slot)) return;
    // Weights are looked up with the table's own contact frames, because those in the copy may
    // have been moved by AnimInfo_SetFrameCount.
    AnimInfo own;
    if (!AnimInfo_GetBySlot(&own, slot)) return;
    i.contact1.y += h * AnimBank_GetWindowWeight(slot, own.contactFrame1);
    i.contact2.y += h * AnimBank_GetWindowWeight(slot, own.contactFrame2);
}

// Here h is the lift wanted at the first contact, and the full raise is derived from it: 0.1 at
// weight 0.5 means a raise of 0.2, which lifts a second contact of weight 0.25 by 0.05. Outside
// the raise window nothing changes.
void AnimInfo_RaiseContact(AnimInfoCopy *c, float h, int slot)
{
    AnimInfo &i = c->info;
    if (!(i.infoFlags & ANIMINFO_HAS_CONTACTS) || !AnimBank_ContactInRaiseWindow(slot)) return;
    AnimInfo own;
    AnimInfo_GetBySlot(&own, slot);
    c->runtimeFlags |= ANIMINFO_RAISED;
    i.contact1.y += h;
    float w1 = AnimBank_GetWindowWeight(slot, own.contactFrame1);
    i.raise = w1 > 0.0f ? h / w1 : 0.0f;
    i.contact2.y += AnimBank_GetWindowWeight(slot, own.contactFrame2) * i.raise;
}

// Like AnimInfo_RaiseContact, but h applies at the given frame. The raise is stored even for a
// copy without contacts.
void AnimInfo_RaiseContactAt(AnimInfoCopy *c, float h, float frame, int slot)
{
    AnimInfo &i = c->info;
    if (!AnimBank_FrameInRaiseWindow(slot, frame)) return;
    c->runtimeFlags |= ANIMINFO_RAISED;
    float w = AnimBank_GetWindowWeight(slot, frame);
    i.raise = w > 0.0f ? h / w : 0.0f;
    if (i.infoFlags & ANIMINFO_HAS_CONTACTS) {
        AnimInfo own;
        AnimInfo_GetBySlot(&own, slot);
        i.contact1.y += h;
        i.contact2.y += AnimBank_GetWindowWeight(slot, own.contactFrame2) * i.raise;
    }
}

namespace {
void ContactOffset(Vector4 *out, const AnimInfoCopy *c, float height, const Vector4 &cp, const Vector4 &P)
{
    if (!(c->info.infoFlags & ANIMINFO_HAS_CONTACTS)) {
        *out = {0, 0, 0, 0};
        return;
    }
    // Body height scales the ball's offset but not the root's ground travel: with k at 0.9,
    // contact 2.3 and ball 0.3 give 2.27. The contact's height is scaled as a whole.
    float k = height * 0.5405405f;
    *out = {cp.x - P.x + k * P.x, k * cp.y, Mz(c, cp.z - P.z + k * P.z), cp.w};
}
// Gives the root's travel without the ball's offset; only the vertical part depends on height.
void ContactLocal(Vector4 *out, const AnimInfoCopy *c, float height, const Vector4 &cp, const Vector4 &P)
{
    if (!(c->info.infoFlags & ANIMINFO_HAS_CONTACTS)) {
        *out = {0, 0, 0, 0};
        return;
    }
    float k = height * 0.5405405f;
    *out = {cp.x - P.x, k * (cp.y - P.y), Mz(c, cp.z - P.z), cp.w};
}
} // namespace

void AnimInfo_GetContactOffset(Vector4 *out, const AnimInfoCopy *c, float h)
{
    ContactOffset(out, c, h, c->info.contact1, c->info.ballPosition1);
}
void AnimInfo_GetSecondContactOffset(Vector4 *out, const AnimInfoCopy *c, float h)
{
    ContactOffset(out, c, h, c->info.contact2, c->info.ballPosition2);
}
void AnimInfo_GetContactOffsetLocal(Vector4 *out, const AnimInfoCopy *c, float h)
{
    ContactLocal(out, c, h, c->info.contact1, c->info.ballPosition1);
}
void AnimInfo_GetSecondContactOffsetLocal(Vector4 *out, const AnimInfoCopy *c, float h)
{
    ContactLocal(out, c, h, c->info.contact2, c->info.ballPosition2);
}

// Shifts the path on the ground so that AnimInfo_GetContactOffset at this height gives the
// target's x and z; y is not aligned. Returns 0 without contacts, otherwise the flags.
uint32_t AnimInfo_AlignContact(AnimInfoCopy *c, const Vector4 *target, float height)
{
    AnimInfo &i = c->info;
    if (!(i.infoFlags & ANIMINFO_HAS_CONTACTS)) return 0;
    if (c->runtimeFlags & (0x2 | 0x4)) return c->runtimeFlags;
    Vector4 o;
    AnimInfo_GetContactOffset(&o, c, height);
    // The offset is already on the caller's mirrored side, so the difference is taken there and
    // then converted to stored coordinates.
    float dx = target->x - o.x, dz = Mz(c, target->z - o.z);
    // The first contact, the second and the final displacement move by the same amount, which
    // keeps the movement after the first contact unchanged.
    i.contact1.x += dx;
    i.contact1.z += dz;
    i.infoFlags |= ANIMINFO_ALIGNED;
    c->runtimeFlags |= ANIMINFO_CONTACT_ALIGNED;
    i.displacement.x += dx;
    i.displacement.z += dz;
    i.contact2.x += dx;
    i.contact2.z += dz;
    i.distance = PlanarLength(i.displacement);
    return c->runtimeFlags;
}

// Counted from the animation's start, unlike the stored frame. A result of 0 can mean a contact on
// the first frame or no contacts.
float AnimInfo_GetContactFrame(const AnimInfoCopy *c)
{
    return (c->info.infoFlags & ANIMINFO_HAS_CONTACTS) ? c->info.contactFrame1 - (float)c->info.startFrame : 0.0f;
}
float AnimInfo_GetSecondContactFrame(const AnimInfoCopy *c)
{
    return (c->info.infoFlags & ANIMINFO_HAS_CONTACTS) ? c->info.contactFrame2 - (float)c->info.startFrame : 0.0f;
}
float AnimInfo_GetStartFrame(const AnimInfoCopy *c) { return (float)c->info.startFrame; }

// Without contacts the result is zero in all four components, w included.
void AnimInfo_GetBallDirection(Vector4 *out, const AnimInfoCopy *c)
{
    const Vector4 &d = c->info.ballDirection1;
    *out = (c->info.infoFlags & ANIMINFO_HAS_CONTACTS) ? Vector4{d.x, d.y, Mz(c, d.z), d.w} : Vector4{0, 0, 0, 0};
}
void AnimInfo_GetSecondBallDirection(Vector4 *out, const AnimInfoCopy *c)
{
    const Vector4 &d = c->info.ballDirection2;
    *out = (c->info.infoFlags & ANIMINFO_HAS_CONTACTS) ? Vector4{d.x, d.y, Mz(c, d.z), d.w} : Vector4{0, 0, 0, 0};
}
