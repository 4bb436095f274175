/*
 * Builds a short sequence of animations for a footballer, measures where and when it meets the
 * ball, and bends it towards the ball's path. Entries are filled from the animation bank by the
 * add and insert methods, or by ActionChain_Finalise when the chain is not yet marked built.
 * ActionChain_Measure walks the entries into a ChainMeasure; the fit methods compare that with the
 * ball, spread the difference over the entries and set the first entry's facing. Animation angles
 * are negated headings, and lengths count as milliseconds. A parameter h is the man's height in
 * some methods and a heading in others.
 */
#include "game/actions/ActionChain.h"

#include "game/actions/AnimProp.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimBank.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/match/FootballerAnim.h"
#include "game/match/Angle.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"

#include <cmath>

namespace {

// Turns a vector by an animation angle, whose sign is opposite to a heading: (1, 0, 0) turned by
// pi/2 becomes (0, 0, -1). Height and w pass through.
Vector4 Rotate(const Vector4 &v, float t)
{
    const float c = cosf(t), s = sinf(t);
    return Vector4{v.x * c + v.z * s, v.y, v.z * c - v.x * s, v.w};
}

void Add(Vector4 &a, const Vector4 &b)
{
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
}

// Appends a bank copy without checking for room, so callers test the count first. The copy goes
// into a local, so an animation the bank lacks leaves the chain as it was.
int Fill(ActionChain *chain, int animId, int requestedId)
{
    ActionChainEntry &e = chain->entries[chain->count];
    AnimInfoCopy copy{};
    if (!AnimBank_CopyInfo(&copy, animId)) return 0;
    // Resets the slot first, because clearing a chain only zeroes its count and old entry data
    // stays behind.
    e = ActionChainEntry{};
    e.anim = copy;
    e.animId = animId;
    e.requestedId = requestedId;
    chain->count++;
    return 1;
}

// Divides the length by the animation's fixed rate, if it has one: 600 at rate 1.5 becomes 400. It
// divides on every call, so a second call shortens the entry again.
void ApplyFixedRate(ActionChainEntry *e)
{
    float rate = 1.0f;
    if (!AnimProp_GetFixedRate(&rate, e->animId) || rate <= 0.0f) return;
    AnimInfo_SetFrameCount(&e->anim, (uint32_t)((float)e->anim.info.frameCount / rate));
}

float EntryLength(const ActionChainEntry &e) { return (float)e.anim.info.frameCount; }

} // namespace

// Wraps an angle into -pi up to pi with integer overflow. The first factor makes a full turn 2^24
// units, the shift by 8 pushes whole turns out of the top, and the last factor is 2 pi / 2^32. For
// example 4.712 (three quarters of a turn) comes back as about -1.571. The input must stay below
// about 804 radians in size, or the integer conversion overflows.
float ActionChain_WrapAngle(float a)
{
    const int32_t bam = (int32_t)(a * 2670176.75f);
    const int32_t shifted = (int32_t)((uint32_t)bam << 8);
    return (float)shifted * 1.4629181e-9f;
}

float ActionChain_GetHeading(const Vector4 *v) { return ActionChain_WrapAngle(atan2f(v->z, v->x)); }
float ActionChain_PlanarLengthSq(const Vector4 *v) { return v->x * v->x + v->z * v->z; }

// The matrix takes the animation sign, hence the negated heading.
void ActionChain_RotationForAngle(Matrix *out, float a) { MathFunctions_MatrixRotationY(out, -a); }
int ActionChain_IsTurnToTargetOn() { return 1; }

// Expresses a world vector in the frame of heading h, where x points forward: with h = pi/2, world
// (0, 0, 1) becomes (1, 0, 0). ActionChain_ToWorld is the exact inverse, so a sign change in one
// must be mirrored in the other.
void ActionChain_ToLocal(Vector4 *out, const Vector4 *v, float h)
{
    const float c = cosf(h), s = sinf(h);
    *out = Vector4{v->x * c + v->z * s, v->y, v->z * c - v->x * s, v->w};
}

void ActionChain_ToWorld(Vector4 *out, const Vector4 *v, float h)
{
    const float c = cosf(h), s = sinf(h);
    *out = Vector4{v->x * c - v->z * s, v->y, v->x * s + v->z * c, v->w};
}

// Tests x and z separately, so the accepted area is a square, not a circle, and height does not
// count. A cleared flag answers 0 without looking at the point.
int ActionChain_IsAtStartPoint(const Vector4 *point, const Footballer *f, int flag)
{
    if (!flag) return 0;
    const Vector4 *p = Footballer_GetPosition(f);
    return fabsf(p->x - point->x) < ACTIONCHAIN_START_POINT && fabsf(p->z - point->z) < ACTIONCHAIN_START_POINT;
}

// ---- building ------------------------------------------------------------

void ActionChain_Clear(ActionChain *chain) { chain->count = 0; }

// Moves the chain into the plan by value. The built mark travels with it, so ActionChain_Finalise
// leaves a chain alone that the add methods have marked. The mode flag is cleared because it
// belonged to the plan's previous chain state.
void ActionChain_HandOver(ActionChain *chain, ActionPlan *plan)
{
    if (!chain || !plan) return;
    plan->chain = *chain;
    plan->flags &= (uint16_t)~ACTIONPLAN_HAS_MODE;
    ActionChain_Clear(chain);
}

// Applies the two rules that come from animation properties. The rate depends on the resolved
// animation, while mirroring needs both the resolved animation's flag and the move that was asked
// for, which is why entries keep both ids. It can switch mirroring on but never off.
void ActionChain_PrepareEntry(ActionChainEntry *e)
{
    ApplyFixedRate(e);
    if (AnimProp_Flag99(e->animId) && AnimProp_IsMirroredMove(e->requestedId)) AnimInfo_SetMirrored(&e->anim, 1);
}

// Takes an already resolved animation id and the caller's own mirror choice instead of the mirror
// rule.
int ActionChain_AddAnimRaw(ActionChain *chain, int animId, int mirrored, int requestedId)
{
    // Set before the checks, so even a failed add marks the chain as built and
    // ActionChain_Finalise will not add to it.
    chain->built = 1;
    if (chain->count < 0 || chain->count >= ACTIONCHAIN_ENTRIES) return 0;
    if (!Fill(chain, animId, requestedId)) return 0;
    ActionChainEntry &e = chain->entries[chain->count - 1];
    ApplyFixedRate(&e);
    AnimInfo_SetMirrored(&e.anim, mirrored);
    e.prepared = 1;
    return 1;
}

// Resolves the move to an animation but stores the move itself as the requested id.
int ActionChain_AddAnim(ActionChain *chain, int moveId, int mirrored)
{
    chain->built = 1;
    return ActionChain_AddAnimRaw(chain, AnimProp_ResolveId(moveId), mirrored, moveId);
}

int ActionChain_AddAnimAtRate(ActionChain *chain, int moveId, float rate)
{
    chain->built = 1;
    if (chain->count < 0 || chain->count >= ACTIONCHAIN_ENTRIES) return 0;
    if (!Fill(chain, AnimProp_ResolveId(moveId), moveId)) return 0;
    ActionChainEntry &e = chain->entries[chain->count - 1];
    ActionChain_PrepareEntry(&e);
    // The extra rate works on top of the fixed rate already applied: length 600 with fixed rate 2
    // is 300 here, and rate 1.5 makes it 200. Zero and negative rates are ignored.
    if (rate > 0.0f && rate != 1.0f) AnimInfo_SetFrameCount(&e.anim, (uint32_t)(EntryLength(e) / rate));
    e.prepared = 1;
    return 1;
}

int ActionChain_AddAnimGetEntry(ActionChain *chain, ActionChainEntry **outEntry, int moveId)
{
    int ok = ActionChain_AddAnimAtRate(chain, moveId, 1.0f);
    // On failure the caller still gets a pointer, to the first slot, so the return value has to be
    // tested before the entry is used.
    if (outEntry) *outEntry = ok ? &chain->entries[chain->count - 1] : &chain->entries[0];
    return ok;
}

// Leaves both the chain's built mark and the entry's prepared mark alone. Rate and mirror rules
// are therefore still open, and ActionChain_Finalise applies them when the plan keeps its chain.
int ActionChain_AddAnimPlain(ActionChain *chain, int moveId)
{
    if (chain->count < 0 || chain->count >= ACTIONCHAIN_ENTRIES) return 0;
    return Fill(chain, AnimProp_ResolveId(moveId), moveId);
}

int ActionChain_InsertAnimFirst(ActionChain *chain, int moveId)
{
    if (chain->count < 0 || chain->count >= ACTIONCHAIN_ENTRIES) return 0;
    const int animId = AnimProp_ResolveId(moveId);
    AnimInfoCopy copy{};
    // Fetched before anything moves, so a failed lookup leaves the order intact.
    if (!AnimBank_CopyInfo(&copy, animId)) return 0;
    // Runs from the back so that each entry is copied before its slot is overwritten. Entry
    // pointers taken earlier now refer to different animations.
    for (int i = chain->count; i > 0; i--) chain->entries[i] = chain->entries[i - 1];
    ActionChainEntry &e = chain->entries[0];
    e = ActionChainEntry{};
    e.anim = copy;
    e.animId = animId;
    e.requestedId = moveId;
    chain->count++;
    return 1;
}

int ActionChain_InsertAnimFirstPrepared(ActionChain *chain, int moveId)
{
    chain->built = 1;
    if (!ActionChain_InsertAnimFirst(chain, moveId)) return 0;
    ActionChain_PrepareEntry(&chain->entries[0]);
    chain->entries[0].prepared = 1;
    return 1;
}

// Appends an animation that carries on from the one the man is playing, taking over its mirroring,
// pace, turn change, displacement change and raise. If the play parameters cannot be read, the
// plain entry stays and the call still succeeds.
int ActionChain_AddContinuation(ActionChain *chain, int animId, int requestedId, const Man *man, int keepDisplacement)
{
    if (!ActionChain_AddAnimRaw(chain, animId, ManAnim_IsMirrored(man), requestedId)) return 0;
    AnimPlayParams p;
    if (!ManAnim_GetPlayParams(man, &p)) return 1;
    ActionChainEntry &e = chain->entries[chain->count - 1];
    const uint32_t r = p.working.runtimeFlags;
    const float mirror = AnimInfo_IsMirrored(&e.anim) ? -1.0f : 1.0f;
    if ((r & ANIMINFO_FRAMES_SET) && p.timeScale > 0.0f) {
        // The playing animation runs at its length over the bank's; the
        // continuation keeps that pace.
        float n = truncf(EntryLength(e) / p.timeScale);
        // Keeps the length within 1 to 65535 before the conversion; a large time scale would
        // otherwise truncate it to zero.
        if (n < 1.0f) n = 1.0f;
        if (n > 65535.0f) n = 65535.0f;
        AnimInfo_SetFrameCount(&e.anim, (uint32_t)n);
    }
    // The turn change changes sign on a mirrored entry: a delta of 0.2 is added as -0.2.
    if (r & (ANIMINFO_TURN_SET | ANIMINFO_TURN_ADJUSTED))
        AnimInfo_SetTurn(&e.anim, AnimInfo_GetTurn(&e.anim) + mirror * p.turnDelta);
    // At most one displacement change is carried over, with a contact shift taking priority over
    // an offset and an offset over scaling.
    if (keepDisplacement) {
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &e.anim);
        if (r & ANIMINFO_CONTACT_ALIGNED) {
            // The contact shift reaches the contact; the whole length moves
            // by it scaled to the end. Without a contact time it moves as is.
            const float ct = AnimInfo_GetContactFrame(&e.anim);
            // With length 1000 and contact at 400 the factor is 2.5, so a contact shift of 0.2
            // lengthens the whole displacement by 0.5.
            const float k = ct > 0.0f ? EntryLength(e) / ct : 1.0f;
            d.x += k * p.contactShiftX;
            d.z += k * p.contactShiftZ;
            AnimInfo_SetDisplacement(&e.anim, &d);
        } else if ((r & ANIMINFO_DISPLACEMENT_SET) && !(r & ANIMINFO_DISTANCE_SCALED)) {
            // In this case xScale and zScale hold distances to add; in the next one they are
            // factors.
            d.x += p.xScale;
            d.z += p.zScale;
            AnimInfo_SetDisplacement(&e.anim, &d);
        } else if (r & (ANIMINFO_DISTANCE_SCALED | ANIMINFO_DISPLACEMENT_SCALED)) {
            d.x *= p.xScale;
            d.z *= p.zScale;
            // Expects the wanted displacement, not the factors, so the multiplication is done
            // beforehand.
            AnimInfo_ScaleDisplacement(&e.anim, &d);
        }
    }
    // The play parameters hold the raise in hundredths of the unit used here: 5 becomes 0.05.
    // Values up to 0.0005 count as no raise.
    if (p.raise > 0.0005f) AnimInfo_RaiseContactByWindow(&e.anim, 0.01f * p.raise, AnimBank_GetSlot(animId));
    return 1;
}

// Unlike the file-local ApplyFixedRate, this respects a length that was set explicitly and leaves
// such an entry alone.
void ActionChain_ApplyFixedRate(ActionChainEntry *e, int animId)
{
    if (e->anim.runtimeFlags & ANIMINFO_FRAMES_SET) return;
    float rate = 1.0f;
    if (!AnimProp_GetFixedRate(&rate, animId) || rate <= 0.0f) return;
    AnimInfo_SetFrameCount(&e->anim, (uint32_t)(EntryLength(*e) / rate));
}

void ActionChain_ApplyMirrorRule(ActionChainEntry *e, int animId, int requestedId)
{
    if (AnimProp_Flag99(animId) && AnimProp_IsMirroredMove(requestedId)) AnimInfo_SetMirrored(&e->anim, 1);
}

void ActionChain_ApplyEntryFixedRate(ActionChainEntry *e) { ActionChain_ApplyFixedRate(e, e->animId); }
void ActionChain_ApplyEntryMirrorRule(ActionChainEntry *e) { ActionChain_ApplyMirrorRule(e, e->animId, e->requestedId); }

// Moves both contacts by the same amount, so their distance from each other stays the same, and
// leaves the entry's displacement alone. The fields are written directly, so the flag has to be
// set by hand; ActionChain_ReapplyAdjustments carries over only what the flags record.
void ActionChain_ShiftEntryContacts(AnimInfoCopy *c, float dx, float dy, float dz)
{
    AnimInfo &i = c->info;
    i.contact1.x += dx;
    i.contact1.y += dy;
    i.contact1.z += dz;
    i.contact2.x += dx;
    i.contact2.y += dy;
    i.contact2.z += dz;
    c->runtimeFlags |= ANIMINFO_CONTACT_ALIGNED;
}

// Does nothing for an empty chain or when the last entry has no ball contact.
void ActionChain_ShiftLastContacts(ActionChain *chain, float dx, float dy, float dz)
{
    if (chain->count <= 0) return;
    ActionChainEntry &e = chain->entries[chain->count - 1];
    if (ActionChain_IsBallContact(e.animId)) ActionChain_ShiftEntryContacts(&e.anim, dx, dy, dz);
}

// Here h is the man's height, which the contact offset is read and written with; both calls need
// the same value. The contact moves in the ground plane only.
void ActionChain_AlignLastContact(ActionChain *chain, float dx, float dz, float h)
{
    if (chain->count <= 0) return;
    ActionChainEntry &e = chain->entries[chain->count - 1];
    if (!ActionChain_IsBallContact(e.animId)) return;
    Vector4 c;
    AnimInfo_GetContactOffset(&c, &e.anim, h);
    c.x += dx;
    c.z += dz;
    AnimInfo_AlignContact(&e.anim, &c, h);
}

void ActionChain_ShiftEntry(ActionChainEntry *e, const Vector4 *share, float h)
{
    ActionChain_DistributeToEntry(e, share, h, 0);
}

// Checks only the parts that are asked for, each axis by itself, and a value exactly on the limit
// passes. The turn must already be wrapped: 6.2 would fail although it is only about 0.08 short of
// a full turn.
int ActionChain_IsWithinTolerance(int checkXZ, int checkY, int checkTurn, const Vector4 *corr, float turn)
{
    if (checkXZ && (fabsf(corr->x) > ACTIONCHAIN_TOLERANCE_XZ || fabsf(corr->z) > ACTIONCHAIN_TOLERANCE_XZ)) return 0;
    if (checkY && fabsf(corr->y) > ACTIONCHAIN_TOLERANCE_Y) return 0;
    if (checkTurn && fabsf(turn) > ACTIONCHAIN_TOLERANCE_TURN) return 0;
    return 1;
}

// Points into the chain itself, so changes through it alter the entry.
ActionChainEntry *ActionChain_GetEntry(ActionChain *chain, int i)
{
    return (i >= 0 && i < chain->count) ? &chain->entries[i] : nullptr;
}

int ActionChain_GetLastAnimId(const ActionChain *chain)
{
    return chain->count > 0 ? chain->entries[chain->count - 1].animId : -1;
}

// Five entries or more count as full. The add methods do not ask this; they compare with
// ACTIONCHAIN_ENTRIES themselves.
int ActionChain_IsFull(const ActionChain *chain) { return chain->count > 4; }

// Rebuilds the entry from a fresh bank copy and replays on it the adjustments that the source's
// flags record. A change without its flag is lost here. If the bank has no such animation, the
// entry keeps its old state and its prepared mark is not touched.
void ActionChain_ReapplyAdjustments(ActionChainEntry *e, const AnimInfoCopy *src, float manHeight)
{
    AnimInfoCopy fresh{};
    if (!AnimBank_CopyInfo(&fresh, e->animId)) return;
    const AnimInfoCopy s = *src; // src may be the entry's own copy
    e->anim = fresh;
    const uint32_t f = s.runtimeFlags;
    if (f & ANIMINFO_FRAMES_SET) AnimInfo_SetFrameCount(&e->anim, s.info.frameCount);
    if (f & ANIMINFO_DISTANCE_SCALED) AnimInfo_ScaleDistance(&e->anim, s.info.distance);
    // A displacement that was set wins over one that was scaled, so only one of the two is
    // replayed.
    if (f & ANIMINFO_DISPLACEMENT_SET) {
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &s);
        AnimInfo_SetDisplacement(&e->anim, &d);
    } else if (f & ANIMINFO_DISPLACEMENT_SCALED) {
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &s);
        AnimInfo_ScaleDisplacement(&e->anim, &d);
    }
    if (f & ANIMINFO_TURN_SET) AnimInfo_SetTurn(&e->anim, AnimInfo_GetTurn(&s));
    if (f & ANIMINFO_RAISED) AnimInfo_RaiseContactByWindow(&e->anim, AnimInfo_GetRaise(&s), AnimBank_GetSlot(e->animId));
    if (f & ANIMINFO_FACING_OVERRIDE) AnimInfo_SetFacingOverride(&e->anim, AnimInfo_GetFacingOverride(&s));
    if (f & ANIMINFO_TARGET) {
        Vector4 t;
        AnimInfo_GetTarget(&t, &s);
        AnimInfo_SetTarget(&e->anim, &t);
    }
    // Comes after displacement, turn and raise, which can move the contact; the source's offset is
    // then set outright.
    if (f & ANIMINFO_CONTACT_ALIGNED) {
        Vector4 c;
        AnimInfo_GetContactOffset(&c, &s, manHeight);
        AnimInfo_AlignContact(&e->anim, &c, manHeight);
    }
    // The fixed rate divides the length restored above: a restored 600 at rate 1.5 ends as 400.
    ActionChain_PrepareEntry(e);
    // Mirrors for a mirrored source or a mirrored move, without the property flag that
    // ActionChain_PrepareEntry asks for.
    if ((f & ANIMINFO_MIRRORED) || AnimProp_IsMirroredMove(e->requestedId)) AnimInfo_SetMirrored(&e->anim, 1);
    e->prepared = 1;
}

// Completes a plan's chain once. A kept chain has each entry rebuilt from its own adjustments;
// otherwise the handler's animation is added and takes the plan's parameters if there are some. A
// chain already marked built returns at once, so its facing is not set here either.
void ActionChain_Finalise(ActionPlan *plan, int animId, Footballer *f)
{
    ActionChain *chain = &plan->chain;
    if (chain->built) return;
    const float h = Man_GetHeight(Footballer_GetMan(f));
    if (plan->flags & ACTIONPLAN_KEEP_CHAIN) {
        for (int i = 0; i < chain->count; i++)
            ActionChain_ReapplyAdjustments(&chain->entries[i], &chain->entries[i].anim, h);
    } else {
        // The handler's animation is already resolved.
        ActionChain_AddAnimRaw(chain, animId, 0, animId);
        if ((plan->flags & ACTIONPLAN_PARAMS) && chain->count > 0)
            ActionChain_ReapplyAdjustments(&chain->entries[0], &plan->params.anim, h);
    }
    // Has to follow the rebuild, which replaces the first entry's whole animation copy. Clearing
    // the flag makes the value apply only once.
    if ((plan->flags & ACTIONPLAN_ANIM_FLAG) && chain->count > 0) {
        AnimInfo_SetFacingOverride(&chain->entries[0].anim, -plan->actionValue);
        plan->flags &= (uint16_t)~ACTIONPLAN_ANIM_FLAG;
    }
    chain->built = 1;
}

// ---- measuring -----------------------------------------------------------

int ActionChain_IsBallContact(int animId) { return AnimBallPos_Has(animId) && !AnimProp_Flag8(animId); }

// Wider than ActionChain_IsBallContact: it also accepts animations with flag 30 unless flag 101 is
// set. It decides how an entry is shifted or stretched, while measuring looks at ball contacts
// only.
int ActionChain_IsContactTimed(int animId)
{
    return ActionChain_IsBallContact(animId) || (AnimProp_Flag30(animId) && !AnimProp_Flag101(animId));
}

namespace {

// Limits the count to the array, so measuring a chain with a bad count reads no entry outside it.
int EntryCount(const ActionChain *chain)
{
    if (chain->count < 0) return 0;
    return chain->count < ACTIONCHAIN_ENTRIES ? chain->count : ACTIONCHAIN_ENTRIES;
}

} // namespace

// Chains the entries' movements, turning each by the sum of the turns before it. Two entries that
// each move 1 forward, the first turning by pi/2, give a total of (1, 0, -1). The contact sum
// stops at the first ball contact, while the second-contact sum runs over the whole chain.
void ActionChain_MeasureDisplacement(ChainMeasure *m, const ActionChain *chain, float h)
{
    m->totalDisplacement = m->contactDisplacement = m->secondContactDisplacement = Vector4{};
    m->weightSum = 0.0f;
    float acc = 0.0f;
    bool contactFound = false;
    for (int i = 0, n = EntryCount(chain); i < n; i++) {
        const ActionChainEntry &e = chain->entries[i];
        const bool ball = ActionChain_IsBallContact(e.animId);
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &e.anim);
        // Vertical movement is dropped, so height enters the sums through contact offsets only.
        d.y = 0.0f;
        const Vector4 r = Rotate(d, acc);
        Add(m->totalDisplacement, r);
        if (!contactFound) {
            if (ball) {
                Vector4 c;
                AnimInfo_GetContactOffset(&c, &e.anim, h);
                Add(m->contactDisplacement, Rotate(c, acc));
                contactFound = true;
            } else {
                Add(m->contactDisplacement, r);
            }
        }
        if (ball) {
            Vector4 c2;
            AnimInfo_GetSecondContactOffset(&c2, &e.anim, h);
            Add(m->secondContactDisplacement, Rotate(c2, acc));
            // The weight of a contact entry is its second contact's reach.
            m->weightSum += c2.x * c2.x + c2.z * c2.z;
        } else {
            Add(m->secondContactDisplacement, r);
            m->weightSum += AnimInfo_GetDistance(&e.anim);
        }
        // Added after the entry's own vectors were turned, because a turn affects only the entries
        // that follow.
        acc = ActionChain_WrapAngle(acc + AnimInfo_GetTurn(&e.anim));
    }
    // Without a ball contact the end of the chain serves as the contact point.
    if (!contactFound) m->contactDisplacement = m->totalDisplacement;
}

// Sums the turns up to the first ball contact and over the whole chain. At the contact entry the
// ball's direction replaces the entry's turn.
void ActionChain_MeasureTurn(ChainMeasure *m, const ActionChain *chain)
{
    m->totalTurn = m->contactTurn = 0.0f;
    bool contactFound = false;
    for (int i = 0, n = EntryCount(chain); i < n; i++) {
        const ActionChainEntry &e = chain->entries[i];
        const float turn = AnimInfo_GetTurn(&e.anim);
        if (!contactFound) {
            if (ActionChain_IsBallContact(e.animId)) {
                Vector4 dir;
                AnimInfo_GetSecondBallDirection(&dir, &e.anim);
                // A zero direction means there is none, and the contact then adds no turn.
                // Otherwise the heading is subtracted to get the animation sign: (0, 0, 1) adds
                // -pi/2.
                if (dir.x != 0.0f || dir.y != 0.0f || dir.z != 0.0f)
                    m->contactTurn = ActionChain_WrapAngle(m->contactTurn - atan2f(dir.z, dir.x));
                contactFound = true;
            } else {
                m->contactTurn = ActionChain_WrapAngle(m->contactTurn + turn);
            }
        }
        m->totalTurn = ActionChain_WrapAngle(m->totalTurn + turn);
    }
}

// Adds full lengths up to the contact entry and only its contact time there. An entry of 400
// followed by one of 1000 with contact at 300 gives a contact time of 700 and a total of 1400.
void ActionChain_MeasureFrames(ChainMeasure *m, const ActionChain *chain)
{
    m->totalTime = m->contactTime = 0.0f;
    bool contactFound = false;
    for (int i = 0, n = EntryCount(chain); i < n; i++) {
        const ActionChainEntry &e = chain->entries[i];
        if (!contactFound) {
            if (ActionChain_IsBallContact(e.animId)) {
                m->contactTime += AnimInfo_GetContactFrame(&e.anim);
                contactFound = true;
            } else {
                m->contactTime += EntryLength(e);
            }
        }
        m->totalTime += EntryLength(e);
    }
    if (!contactFound) m->contactTime = m->totalTime;
    // The sums are milliseconds in spite of the word frame in the names they come from; this
    // converts to match frames.
    m->contactFrames = FrameTiming_MsToFrames(m->contactTime);
}

// The result describes the chain as it is now and goes stale once an entry is adjusted. Apart from
// ActionChain_FitReach, the fit methods leave it at the values from before the correction.
void ActionChain_Measure(ChainMeasure *m, const ActionChain *chain, float h)
{
    *m = ChainMeasure{};
    ActionChain_MeasureDisplacement(m, chain, h);
    ActionChain_MeasureTurn(m, chain);
    ActionChain_MeasureFrames(m, chain);
    m->contactDistanceSq = ActionChain_PlanarLengthSq(&m->contactDisplacement);
    m->contactDistance = sqrtf(m->contactDistanceSq);
    m->secondContactDistanceSq = ActionChain_PlanarLengthSq(&m->secondContactDisplacement);
}

void ActionChain_MeasureContactOffset(Vector4 *out, const ActionChain *chain, float h)
{
    ChainMeasure m;
    ActionChain_Measure(&m, chain, h);
    *out = m.contactDisplacement;
}

const Vector4 *ActionChain_GetBallPathPoint(int i) { return &BallPath_GetPoint(i)->position; }

// Interpolates the ball's path at a time in milliseconds.
void ActionChain_BallPositionAt(Vector4 *out, float time)
{
    FrameTimingSplit s;
    FrameTiming_SplitMs(&s, time);
    // The path holds 128 points: a time before the first frame or past the
    // last stays on the path's ends.
    int n = s.frames;
    float f = s.fraction;
    if (n < 1) {
        n = 1;
        f = 0.0f;
    } else if (n > BALLPATH_POINTS - 1) {
        n = BALLPATH_POINTS - 1;
        f = 1.0f;
    }
    // The first point belongs to frame 1: frame 5 with fraction 0.25 lies a quarter of the way
    // from point 4 to point 5. That is why the frame must be at least 1.
    const Vector4 &a = *ActionChain_GetBallPathPoint(n - 1), &b = *ActionChain_GetBallPathPoint(n);
    *out = Vector4{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, 1.0f};
}

// ---- adjusting -----------------------------------------------------------

void ActionChain_DistributeToEntry(ActionChainEntry *e, const Vector4 *share, float h, int stretch)
{
    // A contact entry either has its contact moved alone or, with stretch, its whole movement
    // lengthened. Only x and z of the share are used.
    if (ActionChain_IsContactTimed(e->animId)) {
        if (!stretch) {
            Vector4 c;
            AnimInfo_GetContactOffset(&c, &e->anim, h);
            c.x += share->x;
            c.z += share->z;
            AnimInfo_AlignContact(&e->anim, &c, h);
            return;
        }
        const float ct = AnimInfo_GetContactFrame(&e->anim);
        // The contact is reached part of the way through, so the whole must grow by more than the
        // share: length 900 and contact at 300 give 3, and a share of 0.1 adds 0.3.
        const float k = ct > 0.0f ? EntryLength(*e) / ct : 1.0f;
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &e->anim);
        d.x += k * share->x;
        d.z += k * share->z;
        AnimInfo_SetDisplacement(&e->anim, &d);
        return;
    }
    // Without a contact the end of the entry is what counts, so the share is added as it is.
    Vector4 d;
    AnimInfo_GetDisplacement(&d, &e->anim);
    d.x += share->x;
    d.z += share->z;
    AnimInfo_SetDisplacement(&e->anim, &d);
}

// Splits a correction over the entries in proportion to their weight. With a weight sum of 4, a
// first entry of weight 1 takes 0.2 of a correction of 0.8 and the last of two takes 0.6. Mode 2
// stretches whole movements; other modes move contacts alone.
void ActionChain_Distribute(const ChainMeasure *m, ActionChain *chain, const Vector4 *corr, float h, int mode)
{
    float sum = 0.0f;
    for (int i = 0; i < chain->count; i++) {
        ActionChainEntry &e = chain->entries[i];
        float s;
        if (i < chain->count - 1) {
            float w;
            if (ActionChain_IsBallContact(e.animId)) {
                Vector4 c;
                AnimInfo_GetContactOffset(&c, &e.anim, h);
                w = c.x * c.x + c.z * c.z;
            } else {
                w = AnimInfo_GetDistance(&e.anim);
            }
            // With no weight at all, the last entry receives the whole correction.
            s = m->weightSum != 0.0f ? w / m->weightSum : 0.0f;
            sum += s;
        } else {
            // The last entry takes the remainder, so the shares add up to one whatever the
            // weights; a single entry takes everything.
            s = 1.0f - sum;
        }
        const Vector4 share = {corr->x * s, corr->y * s, corr->z * s, corr->w * s};
        ActionChain_DistributeToEntry(&e, &share, h, mode == 2);
    }
}

// Scales the whole length so that the contact, or the end if there is none, comes x later. Length
// 1000 with contact at 400 and x = 100 becomes 1250, which puts the contact at 500.
void ActionChain_StretchEntryTime(ActionChainEntry *e, float x)
{
    const float L = EntryLength(*e);
    const float c = ActionChain_IsContactTimed(e->animId) ? AnimInfo_GetContactFrame(&e->anim) : L;
    if (c == 0.0f) return; // nothing to scale by
    float n = truncf(L * (c + x) / c);
    // An x that takes away the whole contact time or more would give zero or a negative length.
    if (n < 1.0f) n = 1.0f;
    if (n > 65535.0f) n = 65535.0f;
    AnimInfo_SetFrameCount(&e->anim, (uint32_t)n);
}

// Splits the slack by each entry's part of the contact time. An entry of 300 before a contact at
// 200 makes 500, so a slack of 100 is split into 60 and 40. The last entry again takes the
// remainder.
void ActionChain_StretchTimes(const ChainMeasure *m, ActionChain *chain, float slack)
{
    float sum = 0.0f;
    for (int i = 0; i < chain->count; i++) {
        ActionChainEntry &e = chain->entries[i];
        float s;
        if (i < chain->count - 1) {
            const float t = ActionChain_IsBallContact(e.animId) ? AnimInfo_GetContactFrame(&e.anim) : EntryLength(e);
            s = m->contactTime != 0.0f ? t / m->contactTime : 0.0f;
            sum += s;
        } else {
            s = 1.0f - sum;
        }
        ActionChain_StretchEntryTime(&e, s * slack);
    }
}

// ---- fitting -------------------------------------------------------------

int ActionChain_FitToTarget(ChainMeasure *m, ActionPlan *plan, Footballer *f, int flags, int turnToBall)
{
    ActionChain *chain = &plan->chain;
    if (chain->count <= 0) return 0;
    const float h = Man_GetHeight(Footballer_GetMan(f));
    ActionChain_Measure(m, chain, h);
    const Vector4 &o = *Footballer_GetPosition(f);
    Vector4 t;
    // The time depends on the chain's own contact time; this fit changes positions but not
    // lengths.
    ActionChain_BallPositionAt(&t, m->contactTime);
    const Vector4 rel = {t.x - o.x, t.y - o.y, t.z - o.z, 0.0f};
    const float heading = turnToBall ? ActionChain_GetHeading(&rel) : Footballer_GetHeading(f);
    Vector4 local;
    ActionChain_ToLocal(&local, &rel, heading);
    const Vector4 corr = {local.x - m->contactDisplacement.x, local.y - m->contactDisplacement.y,
                          local.z - m->contactDisplacement.z, local.w - m->contactDisplacement.w};
    // Only flag bit 0 asks for the tolerance check; otherwise a correction of any size is applied.
    // Refusing here leaves the chain unadjusted.
    if ((flags & 1) && !ActionChain_IsWithinTolerance(1, 0, 0, &corr, 0.0f)) return 0;
    ActionChain_Distribute(m, chain, &corr, h, 0);
    if (turnToBall) AnimInfo_SetFacingOverride(&chain->entries[0].anim, -heading);
    return 1;
}

namespace {

// Gives what the chain's contact lacks to reach t from o, in the frame of heading h. This matches
// the frame ActionChain_MeasureDisplacement works in, which starts with x forward.
Vector4 Correction(const ChainMeasure &m, const Vector4 &o, const Vector4 &t, float h)
{
    const Vector4 rel = {t.x - o.x, t.y - o.y, t.z - o.z, 0.0f};
    Vector4 local;
    ActionChain_ToLocal(&local, &rel, h);
    return Vector4{local.x - m.contactDisplacement.x, local.y - m.contactDisplacement.y,
                   local.z - m.contactDisplacement.z, local.w - m.contactDisplacement.w};
}

float HeadingTo(const Vector4 &o, const Vector4 &t)
{
    const Vector4 rel = {t.x - o.x, 0.0f, t.z - o.z, 0.0f};
    return ActionChain_GetHeading(&rel);
}

} // namespace

// Fits the contact to a given time t as well as to the ball's place at that time. With the start
// flag the chain faces the ball from the start point; otherwise it keeps the man's heading.
int ActionChain_FitTimed(ChainMeasure *m, ActionChain *chain, Footballer *f, float t, const Vector4 *startPoint,
                         int startFlag)
{
    if (chain->count <= 0) return 0;
    const float height = Man_GetHeight(Footballer_GetMan(f));
    ActionChain_Measure(m, chain, height);
    const Vector4 o = (startFlag && startPoint) ? *startPoint : *Footballer_GetPosition(f);
    Vector4 target;
    ActionChain_BallPositionAt(&target, t);
    const float h = startFlag ? HeadingTo(o, target) : Footballer_GetHeading(f);
    const Vector4 corr = Correction(*m, o, target, h);
    const float turn = ActionChain_WrapAngle(h - Footballer_GetHeading(f));
    // Refuses before any entry is changed. Without the start flag the turn is zero, so only the
    // position decides.
    if (!ActionChain_IsWithinTolerance(1, 0, 1, &corr, turn)) {
        Footballer_SetActionFlagC(f, 0);
        return 0;
    }
    // The slack may be negative: contact at 800 wanted at 700 shortens the entries by 100 up to
    // the contact.
    ActionChain_StretchTimes(m, chain, t - m->contactTime);
    ActionChain_Distribute(m, chain, &corr, height, 0);
    // With the start flag the fit counts only if the man already stands at the start point.
    // Otherwise the result is 0 although the entries have been adjusted, so a 0 does not mean the
    // chain is unchanged.
    int result = 1;
    if (startPoint && ActionChain_IsAtStartPoint(startPoint, f, startFlag))
        AnimInfo_SetTarget(&chain->entries[0].anim, startPoint);
    else if (startFlag)
        result = 0;
    AnimInfo_SetFacingOverride(&chain->entries[0].anim, -h);
    Footballer_SetActionFlagC(f, result);
    return result;
}

namespace {

// Turns the last entry's exit by the rotation (animation angles are negated
// headings), then puts its first contact back where it was before the turn.
void RotateExit(ActionChain *chain, float exitRotation, float height)
{
    // Needs at least one entry, which the callers check. The contact offset is read before the
    // turn, as it could not be recovered afterwards.
    ActionChainEntry &last = chain->entries[chain->count - 1];
    Vector4 contactOffset;
    AnimInfo_GetContactOffset(&contactOffset, &last.anim, height);
    AnimInfo_AdjustTurn(&last.anim, -exitRotation);
    AnimInfo_AlignContact(&last.anim, &contactOffset, height);
}

} // namespace

int ActionChain_FitDirected(ChainMeasure *m, ActionChain *chain, Footballer *f, int startMode, int exitSector)
{
    if (chain->count <= 0) return 0;
    const float height = Man_GetHeight(Footballer_GetMan(f));
    ActionChain_Measure(m, chain, height);
    // Started at once the chain begins where the man stands; queued it
    // begins where his current animation ends.
    Vector4 o = *Footballer_GetPosition(f);
    float offset = 0.0f;
    // The ticks left are added to the contact time as they are, so both must use the same unit.
    if (startMode != 1) {
        o = *Footballer_GetAnimEndPosition(f);
        offset = FootballerAnim_GetTicksLeft(f);
    }
    Vector4 target;
    ActionChain_BallPositionAt(&target, offset + m->contactTime);
    const float h = Footballer_GetEndHeading(f);
    const Vector4 corr = Correction(*m, o, target, h);
    // Tested before RotateExit, which already changes the last entry. The turn is not limited
    // here.
    if (!ActionChain_IsWithinTolerance(1, 0, 0, &corr, 0.0f)) return 0;
    // The rotation is the exit sector's angle relative to the man's end heading.
    RotateExit(chain, ActionChain_WrapAngle(Angle_FromSector(exitSector) - h), height);
    ActionChain_Distribute(m, chain, &corr, height, 0);
    AnimInfo_SetFacingOverride(&chain->entries[0].anim, -h);
    return 1;
}

// Faces the ball from where the man stands and turns the last entry so that the chain's total turn
// becomes sector times pi/8. A total of 1.0 with sector 2 gives a rotation of 0.215, leaving
// 0.785.
int ActionChain_FitExitSector(ChainMeasure *m, ActionChain *chain, Footballer *f, int sector)
{
    if (chain->count <= 0) return 0;
    const float height = Man_GetHeight(Footballer_GetMan(f));
    ActionChain_Measure(m, chain, height);
    const Vector4 &o = *Footballer_GetPosition(f);
    Vector4 target;
    ActionChain_BallPositionAt(&target, m->contactTime);
    const float h = HeadingTo(o, target);
    const Vector4 corr = Correction(*m, o, target, h);
    const float turn = ActionChain_WrapAngle(h - Footballer_GetHeading(f));
    if (!ActionChain_IsWithinTolerance(1, 0, 1, &corr, turn)) return 0;
    // Sector 9 keeps the chain's own exit.
    if (sector != 9) RotateExit(chain, ActionChain_WrapAngle(m->totalTurn - (float)sector * 0.39269909f), height);
    ActionChain_Distribute(m, chain, &corr, height, 0);
    AnimInfo_SetFacingOverride(&chain->entries[0].anim, -h);
    return 1;
}

// Takes time and heading as already decided: there is no tolerance check, and only an empty chain
// fails.
int ActionChain_FitPlanned(ChainMeasure *m, ActionChain *chain, Footballer *f, float t, float heading)
{
    if (chain->count <= 0) return 0;
    const float height = Man_GetHeight(Footballer_GetMan(f));
    ActionChain_Measure(m, chain, height);
    Vector4 target;
    ActionChain_BallPositionAt(&target, t);
    const Vector4 corr = Correction(*m, *Footballer_GetPosition(f), target, heading);
    ActionChain_StretchTimes(m, chain, t - m->contactTime);
    ActionChain_Distribute(m, chain, &corr, height, 0);
    AnimInfo_SetFacingOverride(&chain->entries[0].anim, -heading);
    return 1;
}

// Fits the chain to a ball that may be out of reach, as the request's switches say. Returning 1
// means the chain was processed, not that the ball is reachable; outInReach tells that and is not
// written when 0 is returned.
int ActionChain_FitReach(int *outInReach, ChainMeasure *m, ActionChain *chain, Footballer *f,
                         const ReachRequest *reach)
{
    if (chain->count <= 0 || !reach) return 0;
    const float height = Man_GetHeight(Footballer_GetMan(f));
    ActionChain_Measure(m, chain, height);
    const Vector4 &o = *Footballer_GetPosition(f);
    Vector4 target;
    // A positive lead time aims at where the ball is that much before the contact.
    ActionChain_BallPositionAt(&target, m->contactTime - reach->leadTime);
    const float g = HeadingTo(o, target), c = ActionChain_GetHeading(&m->contactDisplacement);
    const float H = Footballer_GetHeading(f);
    float h;
    bool turnOk;
    if (reach->aimContact) {
        // Turns the man so that the contact, not his front, points at the ball: ball heading 1.0
        // and contact heading 0.3 give 0.7.
        h = ActionChain_WrapAngle(g - c);
        turnOk = fabsf(ActionChain_WrapAngle(h - H)) < ACTIONCHAIN_TOLERANCE_TURN;
    } else {
        h = H;
        // The man keeps his heading here, and the ball may lie up to twice the turn tolerance away
        // from it.
        turnOk = fabsf(ActionChain_WrapAngle(g - H)) < 2.0f * ACTIONCHAIN_TOLERANCE_TURN;
    }
    if (!reach->check) turnOk = true;
    Vector4 corr = {0.0f, 0.0f, 0.0f, 1.0f};
    int inReach = 0;
    if (!turnOk || !reach->correct) {
        // A turn that is too large falls back to the man's own heading with no correction. If only
        // the correction is switched off, the aimed heading stays.
        if (!turnOk) h = H;
    } else {
        const Vector4 rel = {target.x - o.x, target.y - o.y, target.z - o.z, 0.0f};
        Vector4 local;
        ActionChain_ToLocal(&local, &rel, h);
        const float d2 = ActionChain_PlanarLengthSq(&local);
        inReach = 1;
        // The distance must be above zero because it is divided by below.
        if (reach->check && d2 > 0.0f) {
            const float d = sqrtf(d2);
            float band = 0.0f;
            if (d2 > reach->maxReach * reach->maxReach) band = reach->maxReach;
            else if (d2 < reach->minReach * reach->minReach) band = reach->minReach;
            // Moves the aim along the same direction to the nearer limit: a ball at 3.0 with a
            // maximum reach of 2.0 is aimed at as if it were at 2.0. A band of zero means the ball
            // lies within the limits.
            if (band != 0.0f) {
                local.x = local.x / d * band;
                local.z = local.z / d * band;
                inReach = 0;
            }
        }
        corr = Vector4{local.x - m->contactDisplacement.x, local.y - m->contactDisplacement.y,
                       local.z - m->contactDisplacement.z, local.w - m->contactDisplacement.w};
    }
    if (reach->distribute) ActionChain_Distribute(m, chain, &corr, height, reach->stretch ? 2 : 0);
    AnimInfo_SetFacingOverride(&chain->entries[0].anim, -h);
    // Measured again so that the caller gets the values of the adjusted chain.
    ActionChain_Measure(m, chain, height);
    if (outInReach) *outInReach = inReach;
    return 1;
}
