/*
 * Carries a footballer's chosen action into his Man's animation and brings the resulting motion
 * back. The start functions only record an action and raise animStartPending; the begin-step
 * functions then place the Man and start the animation, and the end step applies the motion,
 * copies position and facing back and, for a newly started animation, works out where it will
 * finish. The rest drains condition, clears state and answers questions about the playing
 * animation. Animation and Man calls go through the shared s_hooks table, which must be filled
 * before those functions run.
 */
#include "game/match/FootballerAnim.h"

#include "game/match/ActionPlan.h"
#include "game/match/AnimProperty.h"

#include "game/common/Tweak.h"
#include "game/match/Angle.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Heading.h"
#include "game/match/Ball.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {

// Zero-initialised, so there is nothing to call until FootballerAnim_SetHooks has supplied a
// table.
FootballerAnimHooks s_hooks = {};

} // namespace

// The table is copied, so the caller's own need not outlive the call. Passing null goes back to
// the empty table.
void FootballerAnim_SetHooks(const FootballerAnimHooks *hooks) { s_hooks = hooks ? *hooks : FootballerAnimHooks{}; }

namespace {

constexpr float kHalfPi = 1.5707964f;
// Preset before the direction lookup, so a code that is not filled in falls back to the heading.
constexpr int kNoDirection = 16;

// Picks the drain rule in FootballerAnim_UpdateCondition: 1 drains sprint energy, 0 drains stamina
// by frame scale.
int s_movementEquation = 1;

float Q(float a) { return s_hooks.manQuantiseAngle(a); }

// Reduces the test to exactly 0 or 1, because callers store the result straight into footballer
// fields.
int Has(int animId, int property) { return s_hooks.animFlagsTest(nullptr, animId, property) ? 1 : 0; }

// v rotated about the vertical axis by `angle` (x' = x cos + z sin).
Vector4 RotateY(const Vector4 &v, float angle)
{
    const float c = cosf(angle), s = sinf(angle);
    // The result has w = 0, an offset rather than a place. With angle = pi/2, (1, 0, 0) becomes
    // (0, 0, -1).
    return Vector4{v.x * c + v.z * s, v.y, -v.x * s + v.z * c, 0.0f};
}

// Sets w to 1 whatever the inputs hold, since a start position plus an offset is again a position.
Vector4 Add(const Vector4 &a, const Vector4 &b) { return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, 1.0f}; }

// The movement direction a compass code of property 27 or 28 gives,
// relative to a heading; code 16 is the heading itself.
float MoveDirection(int animId, int mirrored, int property, float heading)
{
    int code = kNoDirection;
    s_hooks.animFlagsDirectionMirrored(&code, animId, mirrored, property);
    if (code == kNoDirection || code < 0) return heading;
    // The sector angle is shifted back a quarter turn before the heading is added, and each sum is
    // quantised again.
    return Q(Q(Angle_FromSector(code) - kHalfPi) + heading);
}

} // namespace

// Any nonzero argument is stored as 1, so the getter returns only 0 or 1.
void FootballerAnim_SetMovementEquation(int on) { s_movementEquation = on ? 1 : 0; }
int FootballerAnim_GetMovementEquation() { return s_movementEquation; }

namespace {

// Action flag bits of an action result.
constexpr uint16_t kOwnPlayRecord = ACTIONPLAN_PARAMS;
constexpr uint16_t kHeadingOverride = 0x2;
constexpr uint16_t kWholePlan = ACTIONPLAN_KEEP_CHAIN;
constexpr uint16_t kModeOverride = ACTIONPLAN_HAS_MODE;

// The mode occupies bits 5 to 12 of the flags: flags of 0x60 give mode 3.
int ModeBits(const ActionPlan *r) { return (r->flags >> 5) & 0xff; }

void ClearTouches(Footballer *f)
{
    Footballer_SetTouchEnable(f, 0);
    Footballer_SetTouchFlags(f, 0, 0);
}

// Steps 1 and 2 of both begin steps: the Man stands where the footballer
// stands, on the ground, facing his quantised yaw.
Man *PlaceMan(Footballer *f)
{
    Man *man = Footballer_GetMan(f);
    // Leaves before the footballer is changed; both begin steps take the null as a signal to start
    // nothing.
    if (!man) return nullptr;
    ModelRotation r = *Footballer_GetRotation(f);
    // The quantised yaw is written back to the footballer as well, so he and his Man hold the same
    // facing.
    r.yaw = Q(r.yaw);
    Footballer_SetRotation(f, &r);
    f->position.y = 0.0f;
    s_hooks.manMoveTo(man, f->position.x, 0.0f, f->position.z);
    float angle = 0.0f;
    // Only the yes or no answer matters here; it decides the last argument of manSetFacing, and
    // the angle is not used.
    const int own = FootballerAnim_AutoFaceAngle(f, &angle);
    s_hooks.manSetFacing(man, r.xAngle, r.yaw, r.zAngle, own ? 0 : 1);
    return man;
}

// Turns the possession request into the on-ball flag at the moment an animation starts; any
// nonzero request counts as 1.
void LatchOnBall(Footballer *f) { Footballer_SetOnBall(f, Footballer_GetPossessionRequest(f) ? 1 : 0); }

// The first animation's mode when the action names none: 1 (at once) when
// the playing animation is locked (property 4), else `mode`.
int FirstMode(const Footballer *f, const Man *man, int mode)
{
    // Checked first, so a mode named by the action wins even over a locked animation.
    if (f->playModeOverrideFlag) return f->playMode;
    if (Has(s_hooks.manAnimAnimId(man), ANIMPROP_LEAVE_AT_ONCE)) return MANANIM_MODE_NOW;
    return mode;
}

void ApplyHeadingOverride(const Footballer *f, AnimInfoCopy *record)
{
    if (!f->headingOverrideFlag) return;
    // Changes only the play record. The footballer's own override flag stays set until
    // FootballerAnim_SetupNewAnim drops it.
    s_hooks.animInfoSetFacingOverride(record, Q(Heading_NegateAngle(f->overrideHeading)));
}

} // namespace

// Records a single move, or a whole chain when the plan asks for it, without touching the Man.
// FootballerAnim_BeginStep plays it once animStartPending is seen.
void FootballerAnim_StartAction(Footballer *f, int moveId, const ActionPlan *r)
{
    if (!f || !r) return;
    f->actionStarted = 1;
    f->animStartPending = 1;
    f->motionParams.anim.runtimeFlags = 0;
    Footballer_SetContactFlag(f, 0);
    Footballer_SetTouchKind(f, TOUCHKIND_NONE);
    f->planCopyFlag = 0;
    Footballer_SetActionKind(f, r->actionKind);
    Footballer_SetActionCode(f, moveId);
    const int a = s_hooks.animPropResolveId(moveId);
    if (Has(a, ANIMPROP_CLEARS_TOUCH)) ClearTouches(f);
    s_hooks.footballerApplyContactClass(f, r);
    // If the bank has no record for this move, the info is reset so that nothing from the previous
    // action is played.
    if (!s_hooks.animBankCopyInfo(&f->motionParams.anim, a)) {
        s_hooks.animInfoReset(&f->motionParams.anim.info);
        f->motionParams.anim.runtimeFlags = 0;
    }
    f->motionParams.animId = a;
    // Comes after the bank copy so that a record supplied by the plan replaces the bank's.
    if (r->flags & kOwnPlayRecord) {
        f->motionParams.anim = r->params.anim;
        // A contact variant rides in the parameters in place of the move's
        // own animation.
        if (r->params.anim.runtimeFlags & ANIMINFO_ANIM_REPLACED) f->motionParams.animId = r->params.animId;
    }
    // Works on a local copy because the plan is const; the ground field is zeroed before the
    // footballer gets it.
    KickParams k = r->kick;
    k.ground = 0;
    Footballer_SetKickParams(f, &k);
    f->headingOverrideFlag = (r->flags & kHeadingOverride) ? 1 : 0;
    f->overrideHeading = r->overrideHeading;
    f->playModeOverrideFlag = (r->flags & kModeOverride) ? 1 : 0;
    // Stored even without an override; FirstMode reads it only when playModeOverrideFlag is set.
    f->playMode = ModeBits(r);
    // With planCopyFlag set, FootballerAnim_BeginStep plays the chain and ignores the single
    // record prepared above.
    if (r->flags & kWholePlan) {
        f->planCopyFlag = 1;
        f->chain = r->chain;
        // Capped at the array size, so a larger count cannot run past the entries; a zero or
        // negative count skips the loop.
        const int n = f->chain.count < ACTIONCHAIN_ENTRIES ? f->chain.count : ACTIONCHAIN_ENTRIES;
        for (int i = 0; i < n; i++)
            if (Has(f->chain.entries[i].animId, ANIMPROP_CLEARS_TOUCH)) ClearTouches(f);
    }
}

// Records a whole chain together with its challenge data. FootballerAnim_BeginPlanStep is its
// match, since that plays the chain without consulting planCopyFlag, which is not set here.
void FootballerAnim_StartPlan(Footballer *f, const ActionPlan *r)
{
    if (!f || !r) return;
    f->actionStarted = 1;
    f->animStartPending = 1;
    Footballer_SetContactFlag(f, 0);
    Footballer_SetTouchKind(f, TOUCHKIND_NONE);
    Footballer_SetActionKind(f, r->actionKind);
    // Held between 0 and ACTIONCHAIN_ENTRIES; both loops below rely on this.
    const int n = r->chain.count < 0 ? 0 : (r->chain.count < ACTIONCHAIN_ENTRIES ? r->chain.count : ACTIONCHAIN_ENTRIES);
    for (int i = 0; i < n; i++)
        if (Has(r->chain.entries[i].animId, ANIMPROP_CLEARS_TOUCH)) ClearTouches(f);
    s_hooks.footballerApplyContactClass(f, r);
    KickParams k = r->kick;
    k.ground = 0;
    Footballer_SetKickParams(f, &k);
    if (r->hasChallenge) {
        f->challengeKind = r->challengeKind;
        f->challengeValue = r->challengeValue;
        // The challenger is kept as a team and slot pair, not as a pointer.
        f->challenger = ManRef{r->challengerTeam, r->challengerSlot};
    } else {
        Footballer_ClearChallenge(f);
    }
    f->playModeOverrideFlag = (r->flags & kModeOverride) ? 1 : 0;
    f->playMode = ModeBits(r);
    // Must precede the loop below, which fills in the footballer's copy and leaves the plan
    // untouched.
    f->chain = r->chain;
    // Entries whose length was never set take their move's own description.
    for (int i = 0; i < n; i++) {
        ActionChainEntry &e = f->chain.entries[i];
        // A frame count of 0 or 1 counts as unset. The lookup goes through a temporary, so an
        // entry whose move is not found keeps what it had.
        if (e.anim.info.frameCount > 1) continue;
        AnimInfoCopy fresh;
        if (s_hooks.animBankCopyInfo(&fresh, s_hooks.animPropResolveId(e.requestedId))) e.anim = fresh;
    }
    Footballer_SetActionValue(f, r->actionValue);
}

void FootballerAnim_BeginStep(Footballer *f)
{
    if (!f) return;
    Man *man = PlaceMan(f);
    // The Man has already been placed by now, so placement happens on every call but an animation
    // starts only when one is pending.
    if (!man || !f->animStartPending) return;
    if (f->planCopyFlag) {
        f->animStartPending = 0;
        LatchOnBall(f);
        const int n = f->chain.count < ACTIONCHAIN_ENTRIES ? f->chain.count : ACTIONCHAIN_ENTRIES;
        for (int i = 0; i < n; i++) {
            ActionChainEntry &e = f->chain.entries[i];
            // In a chain the entry's own animation supplies the mode, whereas the single path
            // below asks the animation already playing.
            int mode = s_hooks.animPropValue2(e.animId);
            if (i > 0) {
                // Later entries must queue; any other mode could cut off the entry started just
                // before.
                mode = MANANIM_MODE_QUEUE;
            } else {
                ApplyHeadingOverride(f, &e.anim);
                mode = FirstMode(f, man, mode);
            }
            s_hooks.manAnimStartMove(&e.anim, man, mode, e.requestedId);
        }
    } else if (f->actionStarted) {
        f->animStartPending = 0;
        LatchOnBall(f);
        // A single animation cuts in as the one playing allows.
        int mode = s_hooks.animPropValue2(s_hooks.manAnimAnimId(man));
        ApplyHeadingOverride(f, &f->motionParams.anim);
        mode = FirstMode(f, man, mode);
        // For a replaced animation the action code no longer names what is to be played, so the
        // animation id is passed separately.
        if (f->motionParams.anim.runtimeFlags & ANIMINFO_ANIM_REPLACED)
            s_hooks.actionTimerPlayEntryAnim(&f->motionParams.anim, man, mode, Footballer_GetActionCode(f),
                                      f->motionParams.animId);
        else
            s_hooks.manAnimStartMove(&f->motionParams.anim, man, mode, Footballer_GetActionCode(f));
    }
}

// Plays the recorded chain like FootballerAnim_BeginStep, but by animation id rather than
// requested id and without applying a heading override.
void FootballerAnim_BeginPlanStep(Footballer *f)
{
    if (!f) return;
    Man *man = PlaceMan(f);
    if (!man || !f->animStartPending) return;
    f->animStartPending = 0;
    LatchOnBall(f);
    const int n = f->chain.count < ACTIONCHAIN_ENTRIES ? f->chain.count : ACTIONCHAIN_ENTRIES;
    for (int i = 0; i < n; i++) {
        ActionChainEntry &e = f->chain.entries[i];
        // Only the first entry can cut in on the playing animation; the others wait in the queue
        // behind it.
        const int mode = i > 0 ? MANANIM_MODE_QUEUE : FirstMode(f, man, s_hooks.animPropValue2(e.animId));
        s_hooks.manAnimPlay(man, mode, e.animId, &e.anim);
    }
}

void FootballerAnim_EndStep(Footballer *f)
{
    Man *man = Footballer_GetMan(f);
    if (!f || !man) return;
    const int a = s_hooks.manAnimAnimId(man);
    float angle = 0.0f;
    const int own = FootballerAnim_AutoFaceAngle(f, &angle);
    // A footballer facing by his own rule discards the animation's turn.
    if (own) s_hooks.discardAnimTurn(man);
    // Applied before the position is copied, so that the footballer receives this step's result
    // and not the previous one.
    s_hooks.manApplyVelocity(man);
    Vector4 p;
    s_hooks.manCopyPosition(man, &p);
    Footballer_SetPosition(f, &p);
    Vector4 facing;
    s_hooks.manFacing(man, &facing, own ? 0 : 1);
    ModelRotation r = *Footballer_GetRotation(f);
    r.xAngle = facing.x;
    // A footballer facing by his own rule keeps the exact yaw; otherwise it is quantised like the
    // one set in PlaceMan.
    r.yaw = own ? facing.y : Q(facing.y);
    r.zAngle = facing.z;
    Footballer_SetRotation(f, &r);
    // Runs after position and rotation are stored, and only on a step where the Man reports a
    // newly started animation.
    if (s_hooks.manAnimHasStarted(man)) FootballerAnim_SetupNewAnim(f, man, a);
    HeadingRecord *h = Footballer_GetHeadingRecord(f);
    // The heading record uses the opposite sign to the yaw. The angle is set before the compass is
    // refreshed from it.
    Heading_SetAngle(h, Heading_NegateAngleAlt(r.yaw));
    Heading_UpdateCompass(h);
}

// Prepares the footballer for an animation that has just started: flags from its properties, then
// end position, headings, contact points and movement directions, all worked out from the Man's
// anchor.
void FootballerAnim_SetupNewAnim(Footballer *f, Man *man, int a)
{
    if (!f || !man) return;
    Footballer_SetTouchedBall(f, 0);
    f->newAnimBallWord = Has(a, ANIMPROP_BALL_CONTACT);
    f->actionAnimId = a;
    Footballer_SetCollisionFlag(f, (Has(a, ANIMPROP_COLLISION) || a == FOOTBALLERANIM_ANIM_COLLIDING) ? 1 : 0);
    // A contact-timed animation outside a challenge leaves the challenge state alone; one that is
    // not contact-timed clears it.
    if (Has(a, ANIMPROP_CONTACT_TIMED)) {
        if (Has(a, ANIMPROP_IN_CHALLENGE)) Footballer_MarkChallenge(f);
    } else {
        Footballer_ClearChallenge(f);
    }
    // The override was meant for the animation that has now started, so it must not bend the next
    // one.
    f->headingOverrideFlag = 0;

    AnimInfoCopy w;
    uint32_t adjusted;
    s_hooks.playedAnim(man, &w, &adjusted);
    const int mirrored = (w.runtimeFlags & ANIMINFO_MIRRORED) ? 1 : 0;
    Vector4 start;
    s_hooks.manAnchorPosition(man, &start);
    start.w = 1.0f;
    *Footballer_GetRootAnchor(f) = start;

    float turn, startHeading;
    Vector4 d;
    // `adjusted` marks a record whose getters already give the bent,
    // mirrored values.
    if (adjusted) {
        turn = -s_hooks.animInfoTurn(&w);
        startHeading = -Q(s_hooks.manAnchorFacing(man));
        s_hooks.animInfoDisplacement(&d, &w);
    } else {
        // The copy keeps turn and displacement unmirrored.
        turn = -w.info.turn.y;
        // Mirroring reverses the turn: a stored turn.y of 0.5 gives -0.5 normally and 0.5 when
        // mirrored.
        if (mirrored) turn = -turn;
        startHeading = Heading_NegateAngleAlt(Q(s_hooks.manAnchorFacing(man)));
        d = w.info.displacement;
        AnimInfoCopy fresh{};
        const int haveFresh = s_hooks.animBankCopyInfo(&fresh, a);
        // The bank displacement is shifted by as much as the first contact point was moved. If
        // contact1.x went from 2 to 2.5, a displacement x of 4 becomes 4.5.
        if (haveFresh && (w.runtimeFlags & ANIMINFO_CONTACT_ALIGNED)) {
            d = fresh.info.displacement;
            d.x += w.info.contact1.x - fresh.info.contact1.x;
            d.y += w.info.contact1.y - fresh.info.contact1.y;
            d.z += w.info.contact1.z - fresh.info.contact1.z;
        } else if (haveFresh && (w.runtimeFlags & ANIMINFO_DISTANCE_SCALED)) {
            // A zero bank distance keeps the bank's own displacement.
            const float k = fresh.info.distance != 0.0f ? w.info.distance / fresh.info.distance : 1.0f;
            // With a bank distance of 4 and a played distance of 5, k is 1.25 and a displacement
            // of (8, 0, 0) becomes (10, 0, 0).
            d = Vector4{fresh.info.displacement.x * k, fresh.info.displacement.y * k, fresh.info.displacement.z * k, 0};
        }
        // Flipped last, because the displacements combined above are all unmirrored.
        if (mirrored) d.z = -d.z;
    }
    // The minus sign makes headings run from x towards z: at a start heading of pi/2, a
    // displacement of (1, 0, 0) ends one unit along z.
    const Vector4 end = Add(start, RotateY(d, -startHeading));
    *Footballer_GetAnimEndPosition(f) = end;
    *Footballer_GetAnimVector(f, 0) = end;
    const float endHeading = Q(Q(turn) + startHeading);
    Footballer_SetStartHeading(f, startHeading);
    Footballer_SetEndHeading(f, endHeading);

    if (adjusted) {
        const float height = s_hooks.manHeight(man);
        Vector4 o;
        s_hooks.animInfoContactOffset(&o, &w, height);
        *Footballer_GetAnimPointA(f) = Add(start, RotateY(o, -startHeading));
        s_hooks.animInfoSecondContactOffset(&o, &w, height);
        *Footballer_GetAnimPointB(f) = Add(start, RotateY(o, -startHeading));
    } else if (w.info.infoFlags & ANIMINFO_HAS_CONTACTS) {
        // Local copies, so mirroring the contacts does not alter the record.
        Vector4 p0 = w.info.contact1, p1 = w.info.contact2;
        if (mirrored) {
            p0.z = -p0.z;
            p1.z = -p1.z;
        }
        Vector4 r;
        // Each point depends on its own property: A on clearing the touch, B on ball contact.
        // Without the property the stored point is left as it was.
        if (Has(a, ANIMPROP_CLEARS_TOUCH)) {
            s_hooks.teamActionRotateByAngle(&r, &p0, startHeading);
            *Footballer_GetAnimPointA(f) = Add(start, r);
        }
        if (Has(a, ANIMPROP_BALL_CONTACT)) {
            s_hooks.teamActionRotateByAngle(&r, &p1, startHeading);
            *Footballer_GetAnimPointB(f) = Add(start, r);
        }
    } else {
        *Footballer_GetAnimPointA(f) = Vector4{0, 0, 0, 1};
        *Footballer_GetAnimPointB(f) = Vector4{0, 0, 0, 1};
    }

    // The man on the ball begins something new: a turn the pad asked for
    // before it is dropped.
    if (s_hooks.actionRequestPossessionSwitch() && Possession_GetHolder() == f) s_hooks.actionRequestClearTurnRequest();

    HeadingRecord *h = Footballer_GetHeadingRecord(f);
    Heading_SetStartSector(h, Heading_AngleToSector(Q(startHeading)));
    Heading_SetEndSector(h, Heading_AngleToSector(Q(endHeading)));
    // Property 27 is read against the start heading and 28 against the end heading, so the
    // movement direction can differ from the facing at either end.
    const float startMove = MoveDirection(a, mirrored, 27, startHeading);
    const float endMove = MoveDirection(a, mirrored, 28, endHeading);
    Footballer_SetStartMoveDir(f, startMove);
    Footballer_SetEndMoveDir(f, endMove);
    Footballer_SetStartMoveSector(f, Heading_AngleToSector(Q(startMove)));
    Footballer_SetEndMoveSector(f, Heading_AngleToSector(Q(endMove)));
}

// Tells whether the footballer turns by his own rule instead of by the animation, and gives the
// angle if so. On a 0 return outAngle is left untouched, so callers preset it; it may also be
// null.
int FootballerAnim_AutoFaceAngle(Footballer *f, float *outAngle)
{
    if (!f) return 0;
    const int own = s_hooks.selectionFlag1(0, f) == 1 ||
                    (s_hooks.actionRequestReceiveTurnSwitch() && Footballer_GetBrainState(f) == BRAIN_RECEIVER);
    if (!own) return 0;
    Vector4 v;
    s_hooks.playerAIFacingTarget(f, &v);
    // A zero vector has no direction, so the animation keeps control of the facing.
    if (v.x == 0.0f && v.z == 0.0f) return 0;
    const BallState *ball = Ball_GetBall();
    if (ball && Ball_IsPlaced(ball)) return 0;
    // The direction is turned back by pi/3. Leaving quantising aside, v.x = v.z = 1 gives 0.785 -
    // 1.047 = -0.262.
    if (outAngle) *outAngle = Q(Q(atan2f(v.z, v.x)) - 1.0471976f);
    return 1;
}

// Lowers one footballer's condition by one step. Practice matches drain nothing, and the new value
// is held between 0 and 100.
void FootballerAnim_UpdateCondition(Footballer *f)
{
    if (!f || s_hooks.competitionKind() == COMPETITION_PRACTICE) return;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    int rest = 0;
    int value84 = 0;
    const int anim = s_hooks.manAnimAnimId(Footballer_GetMan(f));
    if (anim >= 0 && s_hooks.animFlagsValue84(&value84, anim, ANIMPROP_NO_ENERGY_DRAIN) && value84 != 0) rest = 1;
    // A man a pad drives rests unless he sprints; so do his unselected team-mates.
    if (s_hooks.actionRequestIsHumanControlled(f) && !s_hooks.selectionFlag9(f)) rest = 1;
    if (s_hooks.selectionIsTeamMateOfControlled(f)) rest = 1;
    // Holds which drain rule is in force, not whether this man is sprinting.
    const int sprinting = s_movementEquation;
    float d = 0.0f;
    if (s_movementEquation) {
        if (!rest) {
            const float divisor = g_tweak.v38SprintEnergyStatDivisor;
            const float attribute = (float)s_hooks.matchPlayerAttribute(team, slot, 8);
            // Both tweaks reach 0 within their ranges: a zero denominator drains nothing.
            const float sum = divisor != 0.0f ? attribute / divisor + g_tweak.v37NormalSprintTime : 0.0f;
            // A fixed amount per call, not scaled by frame time. With attribute 80, divisor 2 and
            // v37NormalSprintTime 10, sum is 50 and d is -0.04.
            d = (sum != 0.0f && std::isfinite(sum)) ? -(0.02f / sum * 100.0f) : 0.0f;
            // A negative sum would turn the drain into a gain.
            if (d > 0.0f) d = 0.0f;
        }
    } else {
        d = rest ? 0.0f : -0.008f * FrameTiming_GetFrameScale();
    }
    // Kinds 1, 2 and 3 divide the drain by 2, 3 and 4; other values leave it whole.
    switch (s_hooks.competitionMatchLength()) {
    case 1: d *= 0.5f; break;
    case 2: d *= 0.33333334f; break;
    case 3: d *= 0.25f; break;
    default: break;
    }
    // The factor is 2 - attribute / 100, so 0 doubles the drain and 100 leaves it unchanged.
    if (!s_movementEquation) d *= (float)s_hooks.matchPlayerAttribute(team, slot, 2) * -0.01f + 2.0f;
    // An attribute above 200 would make that factor negative and raise the value; this stops it.
    if (d > 0.0f) d = 0.0f;
    const float before = sprinting ? Condition_GetSprintEnergy(team, slot) : Condition_GetStamina(team, slot);
    float value = before + d;
    if (value < 0.0f) value = 0.0f;
    if (value > 100.0f) value = 100.0f;
    // Under the sprint rule the same value goes into both stores, so stamina follows sprint
    // energy.
    if (sprinting) Condition_SetSprintEnergy(team, slot, value);
    Condition_SetStamina(team, slot, value);
}

// Also drops a pending start: an action recorded but not yet begun when this runs will not be
// played.
void FootballerAnim_ResetFrame(Footballer *f)
{
    if (!f) return;
    Footballer_ClearPerTick(f);
    f->planCopyFlag = 0;
    f->animStartPending = 0;
}

void FootballerAnim_RollReactions(Footballer *f)
{
    if (!f) return;
    // Latched before the contact fields below are reset, so the latch runs while they still hold
    // their old values.
    Footballer_LatchReaction(f);
    f->touchFlag2 = 0;
    Footballer_SetFrameFlag(f, 0);
    Footballer_SetContactOpponent(f, -1);
}

void FootballerAnim_MarkValueA(Footballer *f)
{
    if (!f) return;
    // The two words are set as a pair; FootballerAnim_ClearActionState zeroes both.
    f->markWords[0] = 1;
    f->markWords[1] = 0;
}

void FootballerAnim_LatchOnBall(Footballer *f)
{
    if (f) LatchOnBall(f);
}

void FootballerAnim_ResetPlay(Footballer *f)
{
    if (!f) return;
    Footballer_SetBrainSubState(f, 0);
    Footballer_ClearPlayState(f, 0);
    // The brain state is dropped only while the CPU pad is enabled; otherwise just the sub-state
    // is reset.
    if (s_hooks.cpuPadIsEnabled()) Footballer_SetBrainState(f, BRAIN_NONE);
}

namespace {

// Ages a request over two calls: bits 1 become 2, then 0. requestValue survives the first call and
// is zeroed by the second, so each extra call shortens the request's life.
void RollRequestBits(Footballer *f)
{
    if (f->requestBits & 1) {
        f->requestBits = 2;
    } else if (f->requestBits & 2) {
        f->requestBits = 0;
        f->requestValue = 0;
    }
}

} // namespace

void FootballerAnim_ClearActionState(Footballer *f, int keepFlag)
{
    if (!f) return;
    // A nonzero keepFlag is what clears the has-ball state; zero leaves it as it is.
    if (keepFlag) Footballer_ClearHasBall(f);
    Footballer_ClearChallenge(f);
    Footballer_ClearKeeperPlanFlag(f);
    Footballer_ClearKeeperFlip(f);
    Footballer_SetTouchEnable(f, 0);
    Footballer_SetTouchFlags(f, 0, 0);
    Footballer_SetTouchedBall(f, 0);
    Footballer_ClearPlayState(f, 0);
    Footballer_SetRunVariantFlag(f, 0);
    Footballer_SetFrameFlag(f, 0);
    Footballer_ClearValueOverride(f);
    Footballer_SetOnBall(f, 0);
    Footballer_SetPossessionRequest(f, 0);
    f->newAnimBallWord = 0;
    f->markWords[0] = f->markWords[1] = 0;
}

// A narrower clear than FootballerAnim_ClearActionState: touch, challenge and mark fields stay,
// but the pending request is aged by one call.
void FootballerAnim_ClearPlayState(Footballer *f)
{
    if (!f) return;
    Footballer_ClearKeeperPlanFlag(f);
    Footballer_ClearKeeperFlip(f);
    Footballer_ClearPlayState(f, 1);
    Footballer_SetOnBall(f, 0);
    Footballer_SetPossessionRequest(f, 0);
    RollRequestBits(f);
}

void FootballerAnim_ClearRequests(Footballer *f)
{
    if (!f) return;
    Footballer_SetOnBall(f, 0);
    Footballer_SetPossessionRequest(f, 0);
    RollRequestBits(f);
}

void FootballerAnim_ClearOnBall(Footballer *f)
{
    if (!f) return;
    Footballer_SetOnBall(f, 0);
    // The request is cleared along with the flag, because LatchOnBall would otherwise set the flag
    // again at the next start.
    Footballer_SetPossessionRequest(f, 0);
}

// Without a footballer the hook is still asked, with a null Man, and its answer is returned.
int FootballerAnim_GetAnimId(const Footballer *f) { return s_hooks.manAnimAnimId(f ? Footballer_GetMan(f) : nullptr); }

// Gives the frames left in the playing animation, or 0 when its record or bank description is
// unavailable.
int FootballerAnim_GetTicksLeft(const Footballer *f)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    const AnimInfoCopy *w = s_hooks.manAnimCopy(man);
    if (!w) return 0;
    AnimInfo bank;
    if (!s_hooks.currentAnimInfo(man, &bank)) return 0;
    float left = (float)bank.frameCount - s_hooks.manAnimElapsed(man);
    // A changed frame count stretches what is left; a zero count leaves it.
    if ((w->runtimeFlags & ANIMINFO_FRAMES_SET) && bank.frameCount != 0)
        left *= (float)w->info.frameCount / (float)bank.frameCount;
    // Rounds down, so half a frame past the end gives -1. With 40 bank frames, 10 elapsed and a
    // set count of 60, 30 left is stretched to 45.
    return (int)floorf(left);
}

int FootballerAnim_IsFlag9To11(const Footballer *f)
{
    const int a = FootballerAnim_GetAnimId(f);
    return Has(a, ANIMPROP_LOCOMOTION_A) || Has(a, ANIMPROP_LOCOMOTION_B) || Has(a, ANIMPROP_LOCOMOTION_C);
}

int FootballerAnim_IsFlag21(const Footballer *f) { return Has(FootballerAnim_GetAnimId(f), ANIMPROP_BUSY); }

int FootballerAnim_IsFree(const Footballer *f)
{
    const int a = FootballerAnim_GetAnimId(f);
    // Only a keeper's save and the holding animation tie him up, and even those count as free once
    // they are finishing.
    if (!Has(a, ANIMPROP_KEEPER_SAVE) && a != FOOTBALLERANIM_ANIM_HOLDING) return 1;
    return s_hooks.manAnimIsFinishing(f ? Footballer_GetMan(f) : nullptr);
}

int FootballerAnim_IsSpecialAnim(const Footballer *f)
{
    // The collision flag comes from FootballerAnim_SetupNewAnim, so it describes the animation
    // most recently set up.
    return f && (Footballer_IsReactionPending(f) || Footballer_GetCollisionFlag(f)) ? 1 : 0;
}

// A null footballer gives 0, so a 0 here does not prove that someone has the ball.
int FootballerAnim_IsNotHoldingBall(const Footballer *f) { return f && !Footballer_HasBall(f) ? 1 : 0; }
