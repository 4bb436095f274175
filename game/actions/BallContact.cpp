/*
 * Lets a footballer's animation drive the ball each frame and keeps the kick record in step.
 * BallContact_Update has Build gather the man, his contact frames and the record's state into a
 * context, BallContact_Phase turns that into a phase, and the phase selects a free update, a trap,
 * a kick or a carry. The record's contactState links the frames: a trap sets it to 1, a kick or a
 * free frame returns it to 0. The finished context is copied to s_prev, which the next frame's
 * carry reads. Challenge deflections, kick predictions and direct edits of the record enter
 * through their own functions.
 */
#include "game/actions/BallContact.h"

#include "Core/math/MathFunctions.h"
#include "Core/system/CRand.h"

#include "game/actions/ActionHooks.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include <cmath>

namespace {

BallContactContext s_ctx;
BallContactContext s_prev;


void KeepAboveGround(BallState *ball)
{
    if (ball->position.y < Ball_GetRadius()) ball->position.y = Ball_GetRadius();
}

// With no man the context stays zeroed with anim -1, so test valid before using the rest. While a
// contact event is pending this also writes its kind to the man as his touch kind, which Trap and
// KickStep read later in the frame.
void Build(BallContactContext *c, const KickRecord *record)
{
    *c = BallContactContext{};
    c->anim = -1;
    Footballer *holder = Possession_FindHolder();
    Footballer *man = holder ? holder : Possession_GetContactMan();
    c->holder = holder != nullptr;
    c->man = man;
    const Man *m = man ? Footballer_GetMan(man) : nullptr;
    c->valid = m != nullptr;
    c->recordIdle = !record || record->contactState == 0;
    if (!c->valid) return;
    c->anim = ManAnim_GetAnimId(m);
    AnimInfo info{};
    AnimBank_GetInfo(&info, c->anim);
    c->hasTrack = AnimBallPos_Has(c->anim);
    c->firstProperty = AnimProp_Flag6(c->anim);
    c->kickProperty = AnimProp_Flag5(c->anim);
    c->contact1 = (int)info.contactFrame1;
    c->contact2 = (int)info.contactFrame2;
    c->singleContact = c->contact1 == c->contact2;
    c->frameCount = info.frameCount;
    c->current = (int)(ManAnim_GetFrame(m) + 0.5f);
    // The animation's time runs faster when it plays at a shortened length.
    c->frameTime = (float)Man_GetAnimStep() * ManAnim_GetTimeScale(m);
    c->firstPassed = c->firstProperty && c->current >= c->contact1;
    c->kickPassed = c->kickProperty && c->current >= c->contact2;
    c->touched = Footballer_HasTouchedBall(man);
    // A trap needs an idle record, and Trap sets contactState to 1, so it does not repeat next
    // frame. The kick has no such condition because it may follow a trap that left the record
    // busy.
    c->firstPending = c->firstPassed && c->recordIdle && !c->touched;
    c->kickPending = c->kickPassed && !c->touched;
    if (c->frameTime > 0.0f) {
        // firstFraction is the share of the frame before the trap, kickFraction the share left
        // after the kick. With frameTime 2 and current 11, a contact at frame 10 gives (10 - 9) /
        // 2 = 0.5 and (11 - 10) / 2 = 0.5. A contact at frame 5 clamps to 0 and 1. Without frame
        // time both stay 0.
        c->firstFraction = MathFunctions_Clamp01(((float)c->contact1 - ((float)c->current - c->frameTime)) / c->frameTime);
        c->kickFraction = MathFunctions_Clamp01(((float)c->current - (float)c->contact2) / c->frameTime);
    }
    // The started action's contact event says how this contact plays.
    if (Footballer_IsContactEventPending(man)) Footballer_SetTouchKind(man, Footballer_GetContactEventKind(man));
    c->keepHeight = !AnimProp_HasFlag(c->anim, ANIMPROP_FREE_BALL_HEIGHT);
    c->involved = Possession_IsManInvolved();
    const AnimInfoCopy *w = ManAnim_GetCopy(m);
    c->facing = Footballer_GetHeading(man) - (w ? -w->info.turn.y : 0.0f);
    c->mirrored = ManAnim_IsMirrored(m);
    c->phase = BallContact_Phase(c, c->holder);
}

void Carry(const BallContactContext *c, BallState *ball)
{
    if (c->current < c->contact1 || c->current > c->contact2) return;
    AnimBallSample s;
    if (!AnimBallPos_IsOnTrack(AnimBallPos_EvalForMan(&s, Footballer_GetMan(c->man), nullptr))) return;
    Matrix rotation;
    Vector4 position[2];
    AnimBallPos_SplitTransform(&rotation, position, &s);
    Ball_SetOrientation(ball, &rotation);
    ball->position.x = position[0].x;
    ball->position.y = position[0].y;
    ball->position.z = position[0].z;
    KeepAboveGround(ball);
}

void Trap(const BallContactContext *c, KickRecord *record, BallState *ball)
{
    Footballer *man = c->man;
    Ball_Roll(ball, c->firstFraction);
    const Matrix saved = *Ball_GetOrientation(ball);
    Vector4 point = *Footballer_GetAnimPointA(man);
    // The last matching rule wins: the ball's own height replaces the first touch's ground height,
    // the action value replaces both, and the result is then held at one radius or more.
    if (Footballer_GetTouchKind(man) == TOUCHKIND_FIRST_TOUCH) point.y = Ball_GetRadius();
    if (c->keepHeight) point.y = ball->position.y;
    if (c->involved) point.y = Footballer_GetActionValue(man);
    if (point.y < Ball_GetRadius()) point.y = Ball_GetRadius();
    point.w = 1.0f;
    if (Footballer_GetActionKind(man) != KICKKIND_TRAP) Ball_Place(ball, &point);
    if (!c->holder) Possession_GainControl();
    // Marks the record busy, which keeps Build from raising firstPending again and lets a carry
    // follow.
    if (record) record->contactState = 1;
    if (Footballer_GetTouchKind(man) != TOUCHKIND_TRAP)
        Ball_RecordContact(ball, &point, &saved, c->firstFraction, Ball_GetVelocity(ball), Ball_GetSideSpin(ball),
                           Ball_GetTopSpin(ball), 0);
}

void KickStep(const BallContactContext *c, KickRecord *record, BallState *ball)
{
    Footballer *man = c->man;
    const int touch = Footballer_GetTouchKind(man);
    Vector4 point = *Footballer_GetAnimPointB(man);
    if (touch == TOUCHKIND_NONE || touch == TOUCHKIND_FIRST_TOUCH || point.y < Ball_GetRadius())
        point.y = Ball_GetRadius();
    if (c->keepHeight || c->involved) point.y = ball->position.y;
    point.w = 1.0f;
    BallContact_OnContact(man, record, ball, &point);
    if (touch == TOUCHKIND_TRAP) {
        Ball_Update(ball);
        return;
    }
    AnimBallSample s;
    if (AnimBallPos_GetFinalBall(&s, c->anim)) {
        Matrix rotation;
        Vector4 position[2];
        AnimBallPos_TransformForMan(&rotation, position, Footballer_GetMan(man), nullptr, &s.ball);
        Ball_SetOrientation(ball, &rotation);
    }
    Ball_UpdateTopSpin(ball);
    Ball_UpdateSideSpin(ball);
    Ball_RecordContact(ball, &point, Ball_GetOrientation(ball), 1.0f - c->kickFraction, Ball_GetVelocity(ball),
                       Ball_GetSideSpin(ball), Ball_GetTopSpin(ball), 1);
    Ball_Roll(ball, c->kickFraction);
    // The rest of the frame after the contact.
    const Matrix orientation = *Ball_GetOrientation(ball);
    // A full step runs on a copy with events off, and the ball is blended kickFraction of the way
    // towards it, so 0.25 covers a quarter of the step. Ball_Roll has already turned the ball for
    // that share, so its orientation is saved and put back after the blend.
    BallState next = *ball;
    Ball_SetNoEvents(&next, 1);
    Ball_StepFrame(&next);
    Ball_Lerp(ball, ball, &next, c->kickFraction);
    Ball_SetOrientation(ball, &orientation);
}

// A new animation took over the carried ball: its orientation from the
// previous animation's last key.
void CarryAcross(const BallContactContext *c, BallState *ball)
{
    // Acts only if the same man trapped or carried the ball last frame and his frame number has
    // fallen, say from 20 to 3, the sign that an animation started afresh. s_prev must still hold
    // last frame's context here, so the update overwrites it only after the dispatch.
    if (!(s_prev.phase == BALLCONTACT_CARRY || s_prev.phase == BALLCONTACT_TRAP)) return;
    if (s_prev.man != c->man || c->current >= s_prev.current) return;
    AnimBallSample s;
    if (!AnimBallPos_GetFinalBall(&s, s_prev.anim)) return;
    Matrix rotation;
    Vector4 position[2];
    AnimBallPos_TransformForMan(&rotation, position, Footballer_GetMan(c->man), nullptr, &s.ball);
    Ball_SetOrientation(ball, &rotation);
    ball->contactMatrix = rotation;
    Ball_RecordContact(ball, Footballer_GetAnimPointA(c->man), &rotation, 0.0f, Ball_GetVelocity(ball),
                       Ball_GetSideSpin(ball), Ball_GetTopSpin(ball), 0);
}

} // namespace

// The pending contacts are tested before the carry, so a due trap or kick wins. For a holder with
// a ball track, both properties, contacts at 10 and 20 and no touch yet, frame 5 is free, frame 10
// traps, 11 to 19 carry and 20 kicks. If the animation jumps from 9 to 20 with the record idle,
// trap and kick share that frame.
int BallContact_Phase(const BallContactContext *c, int holdsBall)
{
    if (!c->valid || !c->hasTrack) return BALLCONTACT_FREE;
    if (!c->firstProperty && !c->kickProperty && c->recordIdle) return BALLCONTACT_FREE;
    if (c->firstPending && c->kickPending)
        return c->singleContact ? BALLCONTACT_TRAP_AND_KICK : BALLCONTACT_TRAP_THEN_KICK;
    if (c->firstPending) return BALLCONTACT_TRAP;
    if (c->kickPending) return BALLCONTACT_KICK;
    const bool beforeFirst = c->firstProperty && c->current < c->contact1;
    if (holdsBall && !c->kickPassed && !beforeFirst) return BALLCONTACT_CARRY;
    return BALLCONTACT_FREE;
}

const BallContactContext *BallContact_GetLastContext() { return &s_prev; }

void BallContact_Update(KickRecord *record, BallState *ball)
{
    if (!record || !ball) return;
    Ball_StoreReferencePosition(ball);
    BallContactContext &c = s_ctx;
    Build(&c, record);
    record->frameFlagA = (c.valid && c.kickProperty && !c.kickPassed) ? 1 : 0;
    // Counted before the dispatch from the state the last frame left, so a kick in this frame
    // still resets the count to 0.
    if (record->contactState == 0) ++record->idleFrames;
    switch (c.phase) {
    case BALLCONTACT_FREE:
        record->contactState = 0;
        Ball_Update(ball);
        break;
    case BALLCONTACT_TRAP:
        Trap(&c, record, ball);
        // The track has the last word: if the trap frame lies on it, Carry replaces the position
        // Trap chose.
        Carry(&c, ball);
        break;
    case BALLCONTACT_KICK:
        KickStep(&c, record, ball);
        break;
    case BALLCONTACT_TRAP_THEN_KICK:
    case BALLCONTACT_TRAP_AND_KICK:
        Trap(&c, record, ball);
        KickStep(&c, record, ball);
        break;
    case BALLCONTACT_CARRY:
        CarryAcross(&c, ball);
        Ball_SetMotionChanged(ball);
        Carry(&c, ball);
        break;
    }
    if (c.phase >= BALLCONTACT_TRAP && c.phase <= BALLCONTACT_TRAP_AND_KICK && c.man &&
        Footballer_GetTouchKind(c.man) != TOUCHKIND_TRAP) {
        Ball_SetMotionChanged(ball);
        if (c.phase != BALLCONTACT_TRAP) BallPath_Predict(ball);
    }
    s_prev = c;
    record->frameFlagB = 0;
    KeepAboveGround(ball);
}

// Replaces three values only, so the planned direction and sidespin stay. A top spin tweak of 2500
// gives 0.5, and a power tweak of 30 gives 15.
void BallContact_ApplyChip(KickParams *kick)
{
    kick->elevation = g_tweak.chipAngle * MATHFUNCTIONS_DEG;
    kick->topspin = g_tweak.chipTopSpin / 5000.0f;
    kick->power = g_tweak.chipPower * 0.5f;
}

// A chip overwrites the caller's parameters, so pass a copy if the plan must survive. The last
// kick kind is stored even when the kick is then dropped, and with aftertouch disabled the kick
// goes to the ball unshaped.
void BallContact_ApplyKick(KickParams *kick, Footballer *f, BallState *ball)
{
    if (!kick || !f || !ball) return;
    KickRecord *record = MatchEntities_GetKickRecord(0);
    const int kind = Footballer_GetActionKind(f);
    if (record) record->lastKickKind = kind;
    if (g_tweak.enableAftertouch) {
        if (kind == KICKKIND_VOLLEY_PASS || kind == KICKKIND_ONBALL_PASS || kind == KICKKIND_VOLLEY_SHOT ||
            kind == KICKKIND_ONBALL_SHOT) {
            ActionHooks_Get()->aftertouchStart(f, AFTERTOUCH_VOLLEY_DEFLECT);
            ActionHooks_Get()->selectionDisallowMan(f, SELECTION_DISALLOW_HEAD_OR_VOLLEY);
        } else if (kind == KICKKIND_CHIP &&
                   ActionHooks_Get()->activeManIsHumanControlled(Footballer_GetTeam(f), Footballer_GetSlot(f))) {
            BallContact_ApplyChip(kick);
        } else if (kind == KICKKIND_REBOUND) {
            for (int t = 0; t < 2; t++) {
                const Footballer *keeper = MatchEntities_GetMan(t, 0);
                // Man 0 of either team with his plan flag set cancels the rebound kick: neither
                // the aftertouch nor Ball_Kick runs.
                if (keeper && Footballer_GetKeeperPlanFlag(keeper)) return;
            }
            ActionHooks_Get()->aftertouchStart(f, AFTERTOUCH_TACKLE_DEFLECT);
        }
    }
    Ball_Kick(ball, kick);
}

void BallContact_OnContact(Footballer *f, KickRecord *record, BallState *ball, const Vector4 *point)
{
    if (!f || !ball) return;
    const int touch = Footballer_GetTouchKind(f);
    if (touch != TOUCHKIND_TRAP && point) Ball_Place(ball, point);
    if (touch == TOUCHKIND_NONE) {
        if (record) record->lastKickKind = KICKKIND_NONE;
    } else if (touch == TOUCHKIND_TRAP) {
        if (record) record->lastKickKind = KICKKIND_TRAP;
    } else {
        // The man's own kick stays as planned; the ball's kick may be shaped.
        KickParams kick = *Footballer_GetKickParams(f);
        BallContact_ApplyKick(&kick, f, ball);
        TeamStats_RecordKick(f, Footballer_GetActionKind(f));
    }
    Footballer_SetContactEvent(f, 0, Footballer_GetContactEventKind(f));
    MatchPhase_RequestAdvanceFromRestart();
    if (SetPieceState_IsInProgress()) ActionHooks_Get()->setPieceStartOnTaken();
    Possession_OnTouch(f);
    if (record) {
        record->contactState = 0;
        record->contactFlag = 0;
        record->kickFlag = 0;
        record->contactFlag2 = 0;
        record->idleFrames = 0;
    }
}

void BallContact_ApplyChallengeDeflection(KickRecord *record, BallState *ball)
{
    const ChallengeDeflection *pending = ActionHooks_Get()->challengeReportGetDeflection();
    if (!pending || !ball) return;
    // Copied by value before the clear, because the pointer leads to the report's own entry.
    // Clearing first makes a result count once, including one that matches no case below.
    const ChallengeDeflection d = *pending;
    ActionHooks_Get()->challengeReportClearDeflection();
    if (d.result == 3) {
        if (record) record->contactState = 0;
        Possession_ClearHolder();
        Possession_ClearContact();
        return;
    }
    if (d.result != 1 && d.result != 2 && d.result != 4) return;
    if (d.holder) Possession_ReleaseMan(d.holder);
    Possession_ClearHolder();
    Possession_ClearContact();
    Vector4 point = d.point;
    point.w = 1.0f;
    Ball_Place(ball, &point);
    if (record) record->lastKickKind = KICKKIND_REBOUND;
    const int challengeKind = d.challenger ? Footballer_GetChallengeKind(d.challenger) : 0;
    const bool slide = challengeKind == 7 || challengeKind == 8;
    if (g_tweak.enableAftertouch && d.challenger && slide) ActionHooks_Get()->aftertouchStart(d.challenger, AFTERTOUCH_TACKLE_DEFLECT);
    KickParams kick = {d.kick[0], d.kick[1], d.kick[2], d.kick[3], d.kick[4], (int32_t)d.kick[5]};
    Ball_Kick(ball, &kick);
    Ball_SetMotionChanged(ball);
    BallPath_Predict(ball);
    // Moves the ball over the part of the frame left after the challenge. A fraction of 0.7 adds
    // 0.3 of the velocity; at 0.95 the remaining 0.05 is under the threshold and the ball stays
    // put. The path was predicted before this move, so it starts at the contact point.
    const float rest = 1.0f - d.fraction;
    if (rest > 0.1f) {
        ball->position.x += ball->velocity.x * rest;
        ball->position.y += ball->velocity.y * rest;
        ball->position.z += ball->velocity.z * rest;
    }
    if (d.holder) ActionHooks_Get()->selectionDisallowMan(d.holder, slide ? SELECTION_DISALLOW_BEEN_SLIDE_TACKLED : SELECTION_DISALLOW_BEEN_TACKLED);
    if (d.challenger) {
        Footballer_SetTouchKind(d.challenger, TOUCHKIND_CHALLENGE);
        Possession_OnTouch(d.challenger);
    }
    if (record) record->contactState = 0;
    if (d.challenger) TeamStats_RecordKick(d.challenger, 29);
}

void BallContact_PlaceAtFeet(BallState *ball, Footballer *f)
{
    if (!ball || !f) return;
    // The angle turns from the x axis towards z, so 0 puts the ball 0.5 further along x. The man's
    // own height is ignored.
    const float a = Angle_FromSector(Footballer_GetHeadingSector(f));
    const Vector4 *p = Footballer_GetPosition(f);
    Vector4 at = {p->x + 0.5f * std::cos(a), Ball_GetRadius(), p->z + 0.5f * std::sin(a), 1.0f};
    Ball_Place(ball, &at);
    Matrix identity;
    MathFunctions_MatrixIdentity(&identity);
    Ball_SetOrientation(ball, &identity);
}

// A t of 0 gives the ball just after the kick, 1 a full frame later. The flags are set before b is
// copied from a, so the stepped state inherits them. A null pointer leaves out unchanged.
void BallContact_PredictKick(float t, const BallState *ball, const KickParams *kick, BallState *out)
{
    if (!ball || !kick || !out) return;
    BallState a = *ball, b;
    Ball_SetNoEvents(&a, 1);
    Ball_SetNoGuide(&a, 1);
    KickParams k = *kick;
    Ball_Kick(&a, &k);
    b = a;
    Ball_StepFrame(&b);
    Ball_Lerp(out, &a, &b, t);
}

// Contact state and idle count are left alone, so the time since the kick runs on through a
// rebound.
void BallContact_OnRebound(KickRecord *record, BallState *)
{
    if (!record) return;
    record->lastKickKind = KICKKIND_REBOUND;
}

// A null record reads as not idle here, whereas Build treats it as idle.
int BallContact_IsIdle(const KickRecord *record) { return record && record->contactState == 0; }
int BallContact_GetKickFlag(const KickRecord *record) { return record ? record->kickFlag : 0; }

int BallContact_GetKickSubFlag()
{
    const KickRecord *record = MatchEntities_GetKickRecord(0);
    return record ? record->contactFlag2 : 0;
}

int BallContact_GetLastKickType()
{
    const KickRecord *record = MatchEntities_GetKickRecord(0);
    return record ? record->lastKickKind : KICKKIND_NONE;
}

// State 1 stops the idle count and blocks a new trap in Build, so a holder can be carried at once.
// The last kick kind is kept.
void BallContact_Arm(KickRecord *record)
{
    if (!record) return;
    record->contactState = 1;
    record->contactFlag = 0;
    record->kickFlag = 0;
    record->contactFlag2 = 0;
    record->idleFrames = 0;
}

void BallContact_ClearActive(KickRecord *record)
{
    if (record) record->contactState = 0;
}

void BallContact_MarkBodyHit(KickRecord *record)
{
    if (!record) return;
    record->contactFlag = 1;
    record->kickFlag = 1;
    record->idleFrames = 0;
}

// Raises contactFlag2, read by BallContact_GetKickSubFlag, where a body hit raises kickFlag.
// contactState is not touched by either.
void BallContact_MarkBallHit(KickRecord *record)
{
    if (!record) return;
    record->contactFlag = 1;
    record->contactFlag2 = 1;
    record->idleFrames = 0;
}

void BallContact_ClearHitFlag(KickRecord *record)
{
    if (record) record->contactFlag = 0;
}

// Only updates that begin with contactState 0 add to the count, so the time stands still during a
// carry. With a dt of 0.02, 5 idle frames give 100.
float BallContact_GetMsSinceKick(const KickRecord *record)
{
    return record ? (float)record->idleFrames * FrameTiming_GetDt() * 1000.0f : 0.0f;
}

// The kind passes through a local because the whole record is reset. A cleared s_prev has the free
// phase, so CarryAcross cannot reach back to an earlier animation.
void BallContact_Init(KickRecord *record)
{
    if (record) {
        const int32_t kind = record->lastKickKind;
        *record = KickRecord{};
        record->lastKickKind = kind;
    }
    s_ctx = BallContactContext{};
    s_prev = BallContactContext{};
}

// The draw comes before the null check, so the generator advances even without a kick. A draw of 7
// turns a direction of 0.2 into -0.2; a draw of 8 changes nothing.
void BallContact_RandomFlip(KickParams *kick)
{
    const int r = CRand_Next();
    if (!kick || !(r & 1)) return;
    kick->direction = -kick->direction;
    kick->sidespin = -kick->sidespin;
}
