/*
 * Keeps one footballer's match state and changes it through small functions that take the record
 * as their first argument. Footballer_Reset builds a usable record, Footballer_ClearPerTick drops
 * the requests that last one tick, and Footballer_FrameStep latches the reaction, saves the old
 * position and brings yaw and heading into step. Starting an action copies an ActionPlan into the
 * record and marks it as started; no animation is played here. Calls into the Man, the selection,
 * the action timers and the player AI go through one hook table shared by all footballers, which
 * has to be installed before the functions that use it run.
 */
#include "game/match/Footballer.h"

#include "game/match/ActionPlan.h"
#include "game/match/FootballerAnim.h"
#include "game/match/MatchClock.h"
#include "game/match/Angle.h"
#include "game/common/Tweak.h"

#include <cmath>
#include <cstring>

namespace {

// All entries are null until Footballer_SetHooks runs, and the callers below do not test them. A
// hook table therefore has to be complete before a frame step, an action start,
// Footballer_IsAnimUnlocked or Footballer_ClearAIFlag.
FootballerHooks s_hooks = {};

// The ball-watch timer runs on match time, so a delay covers the same ticks
// whatever the frame rate or the load (and a replayed match stays the same).
uint64_t MatchTimeMs() { return (uint64_t)(uint32_t)MatchClock_GetTickMs(); }

} // namespace

// The table is copied, so the caller's struct may go out of scope afterwards. Later changes to
// that struct have no effect until it is installed again.
void Footballer_SetHooks(const FootballerHooks *hooks) { s_hooks = hooks ? *hooks : FootballerHooks{}; }

namespace {
// A point, not a direction: w is 1, as in the positions stored in the record.
const Vector4 kOrigin = {0, 0, 0, 1};

// Leaves w alone, so a shifted point stays a point.
void AddDisplacement(Vector4 *v, float dx, float dy, float dz)
{
    v->x += dx;
    v->y += dy;
    v->z += dz;
}
} // namespace

// The record holds pointers into itself (headingPtr, character). A plain struct copy would keep
// pointing at the source record, so a man's record has to be reset in place rather than copied
// from a prepared one.
void Footballer_Reset(Footballer *f, ManRef id, float x, float y, float z)
{
    // Everything starts at zero, and the lines below set only what needs another value. This also
    // empties characterSlot and both internal pointers, so it has to come before they are set. The
    // record must stay plain data for this to be valid.
    std::memset(f, 0, sizeof *f);
    f->id = id;
    f->position = Vector4{x, y, z, 1};
    f->rotation = ModelRotation{0, 0, 0, 1};
    f->headingPtr = &f->heading;
    Heading_Init(&f->heading);
    // The origin, not (x, y, z): the difference between position and previousPosition means
    // nothing until the first Footballer_FrameStep has copied the position over.
    f->previousPosition = kOrigin;
    f->character = &f->characterSlot;
    // The zero left by the wipe would read as a man standing exactly on the ball, so he starts far
    // from it until a distance is stored.
    f->ballDistance = 1000.0f;
    // Men are reset before the match clock restarts from 0: a time read now
    // would still be the last match's and hold every man's watch until the
    // new match caught up with it. 0 has passed whenever he is next asked.
    f->watchTimer = 0;
    f->stickInput = kOrigin;
    // Zeroes would name team 0, slot 0, so -1 in both parts stands for no challenger.
    f->challenger = ManRef{-1, -1};
    // Has to be set explicitly, because option 0 is PLAYOPTION_PASS.
    f->playOption = PLAYOPTION_NONE;
    f->spareScale = 1.0f;
    f->actionKind = KICKKIND_UNSET;
    f->targetPosition = kOrigin;
    f->duelRole = 2;
    f->animSpeed = 1.0f;
    FootballerAnim_ResetFrame(f);
}

// Anything cleared here has to be asked for again each tick, after this call: a run requested
// before it is lost. The two move scales go back to 1 rather than 0, and as the wipe in
// Footballer_Reset leaves them at 0, this has to follow a reset before they are used.
void Footballer_ClearPerTick(Footballer *f)
{
    // Footballer_StartActionAnim and Footballer_StartActionChain set this to 1, so a start is
    // visible only until the next clear.
    f->actionStarted = 0;
    f->perTickWord = 0;
    // Only the mark is dropped; the chain's entries are left in place and should not be read as
    // current while it is 0.
    f->chain.built = 0;
    f->challengeFlag2 = 0;
    f->actionForced = 0;
    f->collisionContact = 0;
    f->running = 0;
    f->sprinting = 0;
    f->runVariant = 0;
    f->sprintFlag = 0;
    f->possessionRequest = 0;
    f->actionFlagA = 0;
    f->actionFlagB = 0;
    f->moveSpeedScale = 1.0f;
    f->moveScale2 = 1.0f;
}

// The order matters: the reaction is latched before its pending mark is cleared, the old position
// is saved before this tick's movement, and the heading is taken from the yaw only after the turn
// below.
void Footballer_FrameStep(Footballer *f)
{
    // A reaction set during one tick is seen as latched after the next step. The latch carries
    // only that there was one, since the kind is zeroed below.
    f->reactionLatched = f->reactionPending;
    f->previousPosition = f->position;
    f->reactionPending = 0;
    f->reactionKind = 0;
    f->touchFlag2 = 0;
    f->frameFlag = 0;
    // Slot 0 can be a real opponent, so no contact is -1.
    f->contactOpponent = -1;

    float target;
    // The target is compared only when the call reports an angle. The tolerance of 0.2 and the
    // step of 0.25 work together: with 0.3 left to turn, one step leaves 0.05 and the turning
    // stops; with 0.21 left, the step overshoots by 0.04, still inside the tolerance, so he does
    // not swing back and forth.
    if (FootballerAnim_AutoFaceAngle(f, &target) && std::fabs(target - f->rotation.yaw) > 0.2f) {
        // Only an exact 1 turns the man here. For any other answer his yaw is left alone and the
        // pass target's update is called instead.
        if (s_hooks.selectionFlag1(0, f) == 1) {
            if (Angle_IsNegativeTurn(f->rotation.yaw, target)) f->rotation.yaw -= 0.25f;
            else f->rotation.yaw += 0.25f;
            // The Man is given the new yaw at once, with the other two angles unchanged; the final
            // 0 is the hook's withAnimation argument.
            s_hooks.manSetFacing(Footballer_GetMan(f), f->rotation.xAngle, f->rotation.yaw, f->rotation.zAngle, 0);
        } else {
            s_hooks.passTargetUpdateForFrameStep(f);
        }
    }
    // Runs even when no turn was made, so a yaw stored through Footballer_SetRotation reaches the
    // heading here. The compass update follows because it works on the record whose angle has just
    // changed.
    f->heading.angle = Heading_NegateAngle(f->rotation.yaw);
    Heading_UpdateCompass(&f->heading);
    FootballerAnim_UpdateCondition(f);
}

const Vector4 *Footballer_GetPosition(const Footballer *f) { return &f->position; }
const Vector4 *Footballer_GetLocation(const Footballer *f) { return &f->position; }

// Example: a man at x = 10 whose animation ends at x = 12 is moved to x = 15; the end point shifts
// by the same 5 to 17, so the running animation keeps its shape. previousPosition is not shifted,
// so the jump shows in the difference between the two until the next frame step.
void Footballer_SetPosition(Footballer *f, const Vector4 *p)
{
    // Taken before the position is overwritten, or the displacement would be zero.
    float dx = p->x - f->position.x, dy = p->y - f->position.y, dz = p->z - f->position.z;
    AddDisplacement(&f->rootAnchor, dx, dy, dz);
    AddDisplacement(&f->animEndPosition, dx, dy, dz);
    f->position = *p;
}

const Vector4 *Footballer_GetPreviousPosition(const Footballer *f) { return &f->previousPosition; }
ManRef Footballer_GetId(const Footballer *f) { return f->id; }
int Footballer_GetTeam(const Footballer *f) { return f->id.team; }
int Footballer_GetSlot(const Footballer *f) { return f->id.slot; }

float Footballer_GetHeading(const Footballer *f) { return f->heading.angle; }

// Updates yaw and heading together, because the next frame step derives the heading from the yaw
// and would undo a change made to the heading alone. The compass sectors are not refreshed here,
// and the Man is not turned.
void Footballer_SetHeading(Footballer *f, float heading)
{
    f->rotation.yaw = Angle_Wrap(-heading);
    f->heading.angle = heading;
}

// Falls back to the embedded record when the pointer has not been set. The sector accessors below
// go straight to the embedded record and do not follow headingPtr.
HeadingRecord *Footballer_GetHeadingRecord(Footballer *f) { return f->headingPtr ? f->headingPtr : &f->heading; }
int32_t Footballer_GetStartHeadingSector(const Footballer *f) { return f->heading.startSector; }
int32_t Footballer_GetHeadingSector(const Footballer *f) { return f->heading.sector; }
int32_t Footballer_GetEndHeadingSector(const Footballer *f) { return f->heading.endSector; }
void Footballer_SetStartHeadingSector(Footballer *f, int32_t s) { f->heading.startSector = s; }
void Footballer_SetEndHeadingSector(Footballer *f, int32_t s) { f->heading.endSector = s; }
// The start and end angles and move sectors are fields of their own. Setting one does not update
// the matching sector in the heading record, so a caller that changes both has to store both.
float Footballer_GetStartHeading(const Footballer *f) { return f->startHeading; }
void Footballer_SetStartHeading(Footballer *f, float a) { f->startHeading = a; }
float Footballer_GetEndHeading(const Footballer *f) { return f->endHeading; }
void Footballer_SetEndHeading(Footballer *f, float a) { f->endHeading = a; }
float Footballer_GetStartMoveDir(const Footballer *f) { return f->startMoveDir; }
void Footballer_SetStartMoveDir(Footballer *f, float a) { f->startMoveDir = a; }
float Footballer_GetEndMoveDir(const Footballer *f) { return f->endMoveDir; }
void Footballer_SetEndMoveDir(Footballer *f, float a) { f->endMoveDir = a; }
int32_t Footballer_GetStartMoveSector(const Footballer *f) { return f->startMoveSector; }
void Footballer_SetStartMoveSector(Footballer *f, int32_t s) { f->startMoveSector = s; }
int32_t Footballer_GetEndMoveSector(const Footballer *f) { return f->endMoveSector; }
void Footballer_SetEndMoveSector(Footballer *f, int32_t s) { f->endMoveSector = s; }
const ModelRotation *Footballer_GetRotation(const Footballer *f) { return &f->rotation; }
// The heading keeps its old angle until the next Footballer_FrameStep; use Footballer_SetHeading
// when both must agree at once.
void Footballer_SetRotation(Footballer *f, const ModelRotation *r) { f->rotation = *r; }

Vector4 *Footballer_GetAnimEndPosition(Footballer *f) { return &f->animEndPosition; }
Vector4 *Footballer_GetRootAnchor(Footballer *f) { return &f->rootAnchor; }
// The mask keeps the index inside the two elements: 2 gives element 0, and 3 or -1 gives element
// 1. The counters and spare floats are indexed in the same way.
Vector4 *Footballer_GetAnimVector(Footballer *f, int i) { return &f->animVectors[i & 1]; }
Vector4 *Footballer_GetAnimPointA(Footballer *f) { return &f->animPointA; }
Vector4 *Footballer_GetAnimPointB(Footballer *f) { return &f->animPointB; }
ActionParamBlock *Footballer_GetMotionParams(Footballer *f) { return &f->motionParams; }
void Footballer_CopyMotionParams(Footballer *f, const ActionParamBlock *params) { f->motionParams = *params; }
ActionChain *Footballer_GetChain(Footballer *f) { return &f->chain; }

KickParams *Footballer_GetKickParams(Footballer *f) { return &f->kickParams; }
void Footballer_SetKickParams(Footballer *f, const KickParams *k) { f->kickParams = *k; }

// Writes through the pointer, so if character designates a slot outside this record, that slot
// changes and everyone sharing it sees the new Man. Only a null pointer is redirected to the
// record's own slot.
void Footballer_SetMan(Footballer *f, Man *man)
{
    if (!f->character) f->character = &f->characterSlot;
    *f->character = man;
}

// Null either when no slot is designated or when the slot is empty.
Man *Footballer_GetMan(const Footballer *f) { return f->character ? *f->character : nullptr; }
Man **Footballer_GetManSlot(Footballer *f) { return f->character; }
int Footballer_IsOwnManSlot(const Footballer *f) { return f->character == &f->characterSlot; }

int32_t Footballer_GetActionCode(const Footballer *f) { return f->actionCode; }
void Footballer_SetActionCode(Footballer *f, int32_t code) { f->actionCode = code; }
void Footballer_SetActionStarted(Footballer *f, int32_t v) { f->actionStarted = v; }
int32_t Footballer_GetActionStarted(const Footballer *f) { return f->actionStarted; }
void Footballer_SetActionForced(Footballer *f, int32_t v) { f->actionForced = v; }
int32_t Footballer_GetActionForced(const Footballer *f) { return f->actionForced; }
int32_t Footballer_GetActionKind(const Footballer *f) { return f->actionKind; }
void Footballer_SetActionKind(Footballer *f, int32_t kind) { f->actionKind = kind; }
void Footballer_SetActionFlagA(Footballer *f, int32_t v) { f->actionFlagA = v; }
int32_t Footballer_GetActionFlagA(const Footballer *f) { return f->actionFlagA; }
void Footballer_SetActionFlagB(Footballer *f, int32_t v) { f->actionFlagB = v; }
int32_t Footballer_GetActionFlagB(const Footballer *f) { return f->actionFlagB; }
void Footballer_SetActionFlagC(Footballer *f, int32_t v) { f->actionFlagC = v; }
int32_t Footballer_GetActionFlagC(const Footballer *f) { return f->actionFlagC; }
float Footballer_GetActionValue(const Footballer *f) { return f->actionValue; }
void Footballer_SetActionValue(Footballer *f, float v) { f->actionValue = v; }
int32_t Footballer_GetPerTickWord(const Footballer *f) { return f->perTickWord; }
void Footballer_SetPerTickWord(Footballer *f, int32_t v) { f->perTickWord = v; }

int Footballer_HasBall(const Footballer *f) { return f->hasBall; }

// Both marks rise and fall together here and in Footballer_ClearHasBall; touchedBall is separate
// and is not changed by either.
void Footballer_SetHasBall(Footballer *f)
{
    f->hasBall = 1;
    f->gainedControl = 1;
}

void Footballer_ClearHasBall(Footballer *f)
{
    f->hasBall = 0;
    f->gainedControl = 0;
}

int Footballer_HasGainedControl(const Footballer *f) { return f->gainedControl; }
int Footballer_HasTouchedBall(const Footballer *f) { return f->touchedBall; }
void Footballer_SetTouchedBall(Footballer *f, int32_t v) { f->touchedBall = v; }
float Footballer_GetBallDistance(const Footballer *f) { return f->ballDistance; }
void Footballer_SetBallDistance(Footballer *f, float d) { f->ballDistance = d; }

int32_t Footballer_GetInterceptIndex(const Footballer *f, int flag)
{
    // Example: a stored 200 is returned as 127 with flag 0 and as 200 with any other flag. The
    // stored value is not altered, and a negative index passes through unchanged.
    if (flag == 0 && f->interceptIndex > 127) return 127;
    return f->interceptIndex;
}

void Footballer_SetInterceptIndex(Footballer *f, int32_t i) { f->interceptIndex = i; }
int32_t Footballer_GetContactFlag(const Footballer *f) { return f->contactFlag; }
void Footballer_SetContactFlag(Footballer *f, int32_t v) { f->contactFlag = v; }
int32_t Footballer_GetTouchKind(const Footballer *f) { return f->touchKind; }
void Footballer_SetTouchKind(Footballer *f, int32_t kind) { f->touchKind = kind; }
int32_t Footballer_GetTouchEnable(const Footballer *f) { return f->touchEnable; }
void Footballer_SetTouchEnable(Footballer *f, int32_t v) { f->touchEnable = v; }
int32_t Footballer_GetTouchFlag(const Footballer *f) { return f->touchFlag; }
int32_t Footballer_GetTouchFlag2(const Footballer *f) { return f->touchFlag2; }

// The two flags differ in life: Footballer_FrameStep clears the second, while the first stays
// until it is set again.
void Footballer_SetTouchFlags(Footballer *f, int32_t flag, int32_t flag2)
{
    f->touchFlag = flag;
    f->touchFlag2 = flag2;
}

int32_t Footballer_IsOnBall(const Footballer *f) { return f->onBall; }
void Footballer_SetOnBall(Footballer *f, int32_t v) { f->onBall = v; }
int32_t Footballer_GetPossessionRequest(const Footballer *f) { return f->possessionRequest; }
void Footballer_SetPossessionRequest(Footballer *f, int32_t v) { f->possessionRequest = v; }

// Records who challenges and how, but does not put the man in a challenge; that takes
// Footballer_MarkChallenge.
void Footballer_SetChallenge(Footballer *f, ManRef challenger, int32_t kind, int32_t value)
{
    f->challenger = challenger;
    f->challengeKind = kind;
    f->challengeValue = value;
}

int32_t Footballer_GetChallengeKind(const Footballer *f) { return f->challengeKind; }
int32_t Footballer_GetChallengeValue(const Footballer *f) { return f->challengeValue; }
ManRef Footballer_GetChallengerId(const Footballer *f) { return f->challenger; }
int Footballer_IsInChallenge(const Footballer *f) { return f->inChallenge; }
int32_t Footballer_GetChallengeFlag2(const Footballer *f) { return f->challengeFlag2; }

// inChallenge holds until Footballer_ClearChallenge, whereas challengeFlag2 is also dropped by the
// next Footballer_ClearPerTick. The second therefore tells a challenge marked this tick from one
// still going on.
void Footballer_MarkChallenge(Footballer *f)
{
    f->inChallenge = 1;
    f->challengeFlag2 = 1;
}

// Does not reset challengeValueA and challengeValueB, which keep their last values.
void Footballer_ClearChallenge(Footballer *f)
{
    f->inChallenge = 0;
    f->challengeFlag2 = 0;
    f->challengeKind = 0;
    f->challengeValue = 0;
    f->challenger = ManRef{-1, -1};
}

float Footballer_GetChallengeValueA(const Footballer *f) { return f->challengeValueA; }
void Footballer_SetChallengeValueA(Footballer *f, float v) { f->challengeValueA = v; }
float Footballer_GetChallengeValueB(const Footballer *f) { return f->challengeValueB; }
void Footballer_SetChallengeValueB(Footballer *f, float v) { f->challengeValueB = v; }

// There is room for one reaction: a second one before the latch replaces the first one's kind.
void Footballer_SetReaction(Footballer *f, int32_t kind)
{
    f->reactionPending = 1;
    f->reactionKind = kind;
}

int Footballer_IsReactionPending(const Footballer *f) { return f->reactionPending; }
int32_t Footballer_GetReactionLatched(const Footballer *f) { return f->reactionLatched; }
int32_t Footballer_GetReactionKind(const Footballer *f) { return f->reactionKind; }

// Does the same latching as the frame step. A second latch with no new reaction in between copies
// a pending mark of 0 and so loses the first.
void Footballer_LatchReaction(Footballer *f)
{
    f->reactionLatched = f->reactionPending;
    f->reactionPending = 0;
    f->reactionKind = 0;
}

int32_t Footballer_GetCollisionFlag(const Footballer *f) { return f->collisionFlag; }
void Footballer_SetCollisionFlag(Footballer *f, int32_t v) { f->collisionFlag = v; }
int32_t Footballer_GetCollisionContact(const Footballer *f) { return f->collisionContact; }
void Footballer_SetCollisionContact(Footballer *f, int32_t v) { f->collisionContact = v; }
int32_t Footballer_GetFrameFlag(const Footballer *f) { return f->frameFlag; }
void Footballer_SetFrameFlag(Footballer *f, int32_t v) { f->frameFlag = v; }
int32_t Footballer_GetContactOpponent(const Footballer *f) { return f->contactOpponent; }
void Footballer_SetContactOpponent(Footballer *f, int32_t slot) { f->contactOpponent = slot; }
int32_t Footballer_GetDuelRole(const Footballer *f) { return f->duelRole; }
void Footballer_SetDuelRole(Footballer *f, int32_t role) { f->duelRole = role; }

int32_t Footballer_GetPlayState(const Footballer *f) { return f->playState; }
int Footballer_IsAboutToPlay(const Footballer *f) { return f->playState == PLAYSTATE_ABOUT_TO_PLAY || f->playState == PLAYSTATE_PLAYING; }
// Leaves the play option as it is, so the option may be chosen before or after this call.
void Footballer_StartPlay(Footballer *f) { f->playState = PLAYSTATE_ABOUT_TO_PLAY; }
void Footballer_HoldPlayState(Footballer *f) { f->playState = PLAYSTATE_HELD; }

// A held state is not carried on: it falls to none and loses its option. Call
// Footballer_ReleasePlayState first when a held play should go ahead.
void Footballer_AdvancePlayState(Footballer *f)
{
    if (f->playState == PLAYSTATE_ABOUT_TO_PLAY || f->playState == PLAYSTATE_PLAYING) {
        f->playState = PLAYSTATE_PLAYING;
    } else {
        f->playState = PLAYSTATE_NONE;
        f->playOption = PLAYOPTION_NONE;
    }
}

void Footballer_ClearPlayState(Footballer *f, int keepHeld)
{
    // The early return also preserves the option, so the held play can still be released with what
    // it was going to do.
    if (keepHeld && f->playState == PLAYSTATE_HELD) return;
    f->playState = PLAYSTATE_NONE;
    f->playOption = PLAYOPTION_NONE;
}

void Footballer_ReleasePlayState(Footballer *f)
{
    // Other states are left alone, so releasing a man who is already playing does not restart him.
    if (f->playState == PLAYSTATE_HELD) f->playState = PLAYSTATE_ABOUT_TO_PLAY;
}

void Footballer_SetPlayOption(Footballer *f, int32_t option) { f->playOption = option; }
int32_t Footballer_GetPlayOption(const Footballer *f) { return f->playOption; }

void Footballer_StartRun(Footballer *f) { f->running = 1; }

// A sprint is also a run, so Footballer_IsRunning holds for it too. All three marks end at the
// next per-tick clear.
void Footballer_StartSprint(Footballer *f)
{
    f->running = 1;
    f->sprintFlag = 1;
    f->sprinting = 1;
}

// runVariant lasts for the tick, but runVariantFlag is not in the per-tick clear and stays 1 until
// Footballer_SetRunVariantFlag changes it.
void Footballer_StartRunVariant(Footballer *f)
{
    f->running = 1;
    f->runVariantFlag = 1;
    f->runVariant = 1;
}

int32_t Footballer_GetRunVariant(const Footballer *f) { return f->runVariant; }
int Footballer_IsRunning(const Footballer *f) { return f->running; }
int Footballer_IsSprinting(const Footballer *f) { return f->sprinting; }
void Footballer_SetSprintFlag(Footballer *f, int32_t v) { f->sprintFlag = v; }
int32_t Footballer_GetSprintFlag(const Footballer *f) { return f->sprintFlag; }
int32_t Footballer_GetRunVariantFlag(const Footballer *f) { return f->runVariantFlag; }
void Footballer_SetRunVariantFlag(Footballer *f, int32_t v) { f->runVariantFlag = v; }

// Starting an action clears these counters as well, so they count from the latest start.
void Footballer_ClearCounters(Footballer *f)
{
    f->counters[0] = 0;
    f->counters[1] = 0;
}

void Footballer_IncrementCounter(Footballer *f, int i) { f->counters[i & 1]++; }
int32_t Footballer_GetCounter(const Footballer *f, int i) { return f->counters[i & 1]; }
void Footballer_SetStickInput(Footballer *f, const Vector4 *v) { f->stickInput = *v; }
const Vector4 *Footballer_GetStickInput(const Footballer *f) { return &f->stickInput; }
int32_t Footballer_GetInputSector(const Footballer *f) { return f->inputSector; }

// Stores only the sector; the vector itself is kept by Footballer_SetStickInput, and a caller that
// wants the two to agree passes the same stick to both. The y component plays no part in the
// centred test.
void Footballer_SetInputSector(Footballer *f, const Vector4 *stick)
{
    // Compared with 0.0f so that -0 counts as centred too.
    if (stick->x == 0.0f && stick->z == 0.0f) f->inputSector = 16;
    else f->inputSector = Angle_VectorToSector(stick, 16);
}

void Footballer_SetOnRun(Footballer *f, int32_t v) { f->onRun = v; }
int Footballer_IsOnRun(const Footballer *f) { return f->onRun; }

void Footballer_SetKeeperPlanFlag(Footballer *f) { f->keeperPlanFlag = 1; }
void Footballer_ClearKeeperPlanFlag(Footballer *f) { f->keeperPlanFlag = 0; }
int32_t Footballer_GetKeeperPlanFlag(const Footballer *f) { return f->keeperPlanFlag; }
void Footballer_SetKeeperFlip(Footballer *f) { f->keeperFlip = 1; }
void Footballer_ClearKeeperFlip(Footballer *f) { f->keeperFlip = 0; }
int Footballer_IsKeeperFlipped(const Footballer *f) { return f->keeperFlip; }

void Footballer_SetBrainState(Footballer *f, int32_t state)
{
    // While the tweak is off the request is dropped silently and the old state stays. The
    // sub-state setter has no such condition, so the two can come from different requests.
    if (g_tweak.allowBallUpdate) f->brainState = state;
}

int32_t Footballer_GetBrainState(const Footballer *f) { return f->brainState; }
void Footballer_SetBrainSubState(Footballer *f, int32_t state) { f->brainSubState = state; }
int32_t Footballer_GetBrainSubState(const Footballer *f) { return f->brainSubState; }

void Footballer_SetRequestValue(Footballer *f, int32_t value)
{
    // Bit 0 marks that a value was given, so a requested 0 can be told from no request. The other
    // bits are kept.
    f->requestBits |= 1;
    f->requestValue = value;
}

int32_t Footballer_GetRequestValue(const Footballer *f) { return f->requestValue; }
// Reads the bit of value 2: request bits of 3 give 1, and bits of 1 give 0.
int Footballer_GetRequestBit2(const Footballer *f) { return (f->requestBits >> 1) & 1; }
int Footballer_HasValueOverride(const Footballer *f) { return f->valueOverrideFlag; }
float Footballer_GetValueOverride(const Footballer *f) { return f->valueOverride; }

// The separate flag lets 0 be a real override, so test Footballer_HasValueOverride before using
// the value.
void Footballer_SetValueOverride(Footballer *f, float v)
{
    f->valueOverride = v;
    f->valueOverrideFlag = 1;
}

void Footballer_ClearValueOverride(Footballer *f)
{
    f->valueOverride = 0;
    f->valueOverrideFlag = 0;
}

void Footballer_SetTargetPosition(Footballer *f, const Vector4 *p) { f->targetPosition = *p; }
const Vector4 *Footballer_GetTargetPosition(const Footballer *f) { return &f->targetPosition; }
void Footballer_SetTargetHeading(Footballer *f, float a) { f->targetHeading = a; }
float Footballer_GetTargetHeading(const Footballer *f) { return f->targetHeading; }

void Footballer_SetMoveSpeedScale(Footballer *f, float v)
{
    // Both limits are excluded, and a refused value leaves the scale as it was instead of being
    // clamped. NaN fails the comparisons and is refused too. Footballer_ClearPerTick puts the
    // scale back to 1, so a lasting change must be stored every tick.
    if (v > 0.01f && v < 10.0f) f->moveSpeedScale = v;
}

float Footballer_GetMoveSpeedScale(const Footballer *f) { return f->moveSpeedScale; }

void Footballer_SetMoveScale2(Footballer *f, float v)
{
    // The lower limit differs from the one above: 0.005 is accepted here but refused by
    // Footballer_SetMoveSpeedScale.
    if (v > 0.0f && v < 10.0f) f->moveScale2 = v;
}

float Footballer_GetMoveScale2(const Footballer *f) { return f->moveScale2; }
float Footballer_GetSpareScale(const Footballer *f) { return f->spareScale; }
void Footballer_SetSpareScale(Footballer *f, float v) { f->spareScale = v; }
float Footballer_GetSpareFloat(const Footballer *f, int i) { return f->spareFloats[i & 1]; }
void Footballer_SetSpareFloat(Footballer *f, int i, float v) { f->spareFloats[i & 1] = v; }

// Stores a deadline, not a duration, and a new call replaces the old deadline even if it was
// later. Set at 5000 ms with a delay of 300, it is pending at 5299 and over at 5300; a delay of 0
// is never pending. The sum is made in 64 bits, so it does not wrap where a 32-bit time would.
void Footballer_SetWatchTimer(Footballer *f, uint64_t delayMs) { f->watchTimer = MatchTimeMs() + delayMs; }
int Footballer_IsWatchTimerPending(const Footballer *f) { return f->watchTimer > MatchTimeMs() ? 1 : 0; }
int Footballer_HasAnimSpeed(const Footballer *f) { return f->hasAnimSpeed; }
float Footballer_GetAnimSpeed(const Footballer *f) { return f->animSpeed; }

// The flag tells a speed of 1 that was asked for from the default 1 that Footballer_ResetAnimSpeed
// restores.
void Footballer_SetAnimSpeed(Footballer *f, float speed)
{
    f->animSpeed = speed;
    f->hasAnimSpeed = 1;
}

void Footballer_ResetAnimSpeed(Footballer *f)
{
    f->hasAnimSpeed = 0;
    f->animSpeed = 1.0f;
}

int Footballer_IsExcluded(const Footballer *f) { return f->excluded; }
void Footballer_SetExcluded(Footballer *f, int32_t v) { f->excluded = v; }
// The hook answers whether the animation is locked or fresh, hence the negation. It receives
// whatever Footballer_GetMan gives, which is null for a man with no character linked.
int Footballer_IsAnimUnlocked(const Footballer *f) { return !s_hooks.animPropIsCurrentFlag4OrFresh(Footballer_GetMan(f)); }

void Footballer_ClearAIFlag(Footballer *f)
{
    // Changes no field of this record; the mark belongs to the player AI, which is reached through
    // the hook.
    s_hooks.clearAIMoveScales(f);
}

int Footballer_BitToNumber(int32_t mask)
{
    // 64 is absent, so the numbers close up after it: 32 gives 6 and 128 gives 7, while 64 gives
    // 0. The values match the BrainState constants. The loop's limit of 11 has to change with the
    // length of this table.
    static const int32_t kBits[] = {1, 2, 4, 8, 16, 32, 128, 256, 512, 1024, 2048};
    // Compares whole values, so a mask with two bits set, such as 3, matches nothing and gives 0.
    for (int i = 0; i < 11; i++)
        if (mask == kBits[i]) return i + 1;
    return 0;
}

// ---- starting actions -------------------------------------------------------

int32_t Footballer_IsContactEventPending(const Footballer *f) { return f->contactEventPending; }
int32_t Footballer_GetContactEventKind(const Footballer *f) { return f->contactEventKind; }
void Footballer_SetContactEvent(Footballer *f, int32_t pending, int32_t kind)
{
    f->contactEventPending = pending;
    f->contactEventKind = kind;
}
int32_t Footballer_GetContactValue(const Footballer *f) { return f->contactValue; }
float Footballer_GetContactDirection(const Footballer *f) { return f->contactDirection; }
void Footballer_SetContactTouch(Footballer *f, int32_t value, float direction)
{
    f->contactValue = value;
    f->contactDirection = direction;
}
void Footballer_SetEventTargets(Footballer *f, int32_t a, int32_t b)
{
    f->eventTargets[0] = a;
    f->eventTargets[1] = b;
}
const int32_t *Footballer_GetEventTargets(const Footballer *f) { return f->eventTargets; }
int32_t Footballer_GetActionAnimId(const Footballer *f) { return f->actionAnimId; }

namespace {

// The part common to both kinds of start. The plan's values are copied, so this record does not
// rely on the plan staying alive. The caller has already checked both pointers.
void TakePlan(Footballer *f, int animId, const ActionPlan *plan)
{
    f->actionStarted = 1;
    f->counters[0] = f->counters[1] = 0;
    f->actionAnimId = animId;
    f->exitSector = plan->exitSector;
    f->kickParams = plan->kick;
    f->actionValue = plan->actionValue;
    f->actionKind = plan->actionKind;
    // Called last, so the hook finds the new kick, action value and kind already in the record.
    s_hooks.actionTimerSetContactEvent(f, plan);
}

} // namespace

void Footballer_StartActionAnim(Footballer *f, int animId, const ActionPlan *plan)
{
    if (!f || !plan) return;
    TakePlan(f, animId, plan);
    // A single animation has no chain exit, even though its exit sector was stored; clearing this
    // stops an earlier chain's exit from remaining. The handler words are not cleared and may
    // still be those of an earlier chain.
    f->hasExit = 0;
}

void Footballer_StartActionChain(Footballer *f, const ActionPlan *plan)
{
    // An empty chain is refused before anything is written, since its first entry is read next.
    // The previous action then stays intact and actionStarted is not raised.
    if (!f || !plan || plan->chain.count <= 0) return;
    TakePlan(f, plan->chain.entries[0].animId, plan);
    for (int i = 0; i < 5; i++) f->handlerWords[i] = plan->handlerWords[i];
    // 16 means no sector, as it does for a centred stick. Sector 0 is a real direction, so an exit
    // sector of 0 gives hasExit = 1 and one of 16 gives 0.
    f->hasExit = plan->exitSector != 16;
}

// The touch kind a plan's kick class gives the footballer's contact; 0 for
// none (a first touch without the ball makes no contact of its own).
int Footballer_ContactKindOf(const Footballer *f, const ActionPlan *plan)
{
    switch (plan->kickClass) {
    case KICKCLASS_FIRST_TOUCH:
        // The answer depends on who has the ball at the moment of the call, so changing the
        // has-ball mark first can change the result. The plan's flag forces the touch for a man
        // without the ball.
        return Footballer_HasBall(f) || (plan->flags & ACTIONPLAN_TOUCH_ANYWAY) ? TOUCHKIND_FIRST_TOUCH : TOUCHKIND_NONE;
    // Three classes share one kind: whoever reads the touch kind cannot tell a restart or set
    // piece from an ordinary pass.
    case KICKCLASS_PASS: case KICKCLASS_RESTART_KICK: case KICKCLASS_SET_PIECE: return TOUCHKIND_PASS;
    case KICKCLASS_KICK: return TOUCHKIND_KICK;
    case KICKCLASS_KEEPER_CLEARANCE: return TOUCHKIND_KEEPER_CLEARANCE;
    case KICKCLASS_KEEPER_TOUCH: return TOUCHKIND_KEEPER_CONTACT;
    case KICKCLASS_STRONG_KICK: return TOUCHKIND_STRONG_KICK;
    case KICKCLASS_SHOT: return TOUCHKIND_SHOT;
    case KICKCLASS_CHALLENGE: return TOUCHKIND_CHALLENGE;
    case KICKCLASS_DRIBBLE_KICK: return TOUCHKIND_DRIBBLE_KICK;
    case KICKCLASS_TRAP: return TOUCHKIND_TRAP;
    // Covers KICKCLASS_NONE and any class without a row above, so a newly added class makes no
    // touch until it is given one.
    default: return TOUCHKIND_NONE;
    }
}

void Footballer_ApplyContactClass(Footballer *f, const ActionPlan *plan)
{
    if (!f || !plan) return;
    // Flag and kind can differ: a first touch by a man without the ball and without
    // ACTIONPLAN_TOUCH_ANYWAY sets the flag to 1 but the kind to TOUCHKIND_NONE. A raised flag
    // alone does not mean that the ball is to be touched.
    Footballer_SetContactFlag(f, plan->kickClass != KICKCLASS_NONE ? 1 : 0);
    // The class's contact kind, not the class itself: a receive (class 1
    // without the ball) must not touch the ball as a pass would.
    Footballer_SetTouchKind(f, Footballer_ContactKindOf(f, plan));
}
