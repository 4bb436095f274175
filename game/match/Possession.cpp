/*
 * Keeps one static record of who has the ball: the team in possession, the holder, the contact man
 * who may become holder, the pass in flight and the men who last touched it. A claim runs from
 * Possession_RequestControl through the contact man to Possession_GainControl; touches,
 * deflections and releases take possession away again. Events raise this-tick flags, which
 * Possession_EndFrame moves into the last-tick ones; Possession_Update calls that first, then
 * corrects the record and advances the timers. Flags decide whether the pointer or number beside
 * them counts, so stored values can outlive their flags.
 */
#include "game/match/Possession.h"

#include "game/match/Ball.h"
#include "game/match/ControlTypes.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"

#include <cmath>
#include <cstring>

namespace {

// Several functions below call these without a null test, so they must be installed before play
// starts.
PossessionHooks s_hooks = {};

} // namespace

// The table is copied, so the caller's own may go away afterwards; null empties every hook.
void Possession_SetHooks(const PossessionHooks *hooks) { s_hooks = hooks ? *hooks : PossessionHooks{}; }

namespace {

PossessionRecord s;

// A holder already in this animation keeps it when the ball is taken from
// him.
constexpr int kTakenAnimation = 1341;
// Possession is given up when a pass has been loose this long (ms), or a
// timed contact has waited this many ticks.
constexpr int32_t kPassLooseLimitMs = 2000;
constexpr int32_t kTimedContactLimit = 1500;

const ManRef kNoMan = {-1, -1};

int IsKeeper(const Footballer *f) { return Footballer_GetSlot(f) == 0; }

// Forgets the holder (his has-ball flags with him) but not the team.
void DropHolderOnly()
{
    // The man's flag goes first, while the pointer still names him; holderSlot is left at its old
    // value.
    if (s.holder) Footballer_ClearHasBall(s.holder);
    s.holder = nullptr;
    s.holderFlag = 0;
}

// Looks at the stored target and not at passInFlight, so it stays true after the pass has ended
// until passToMan is reset.
int IsPassToKeeper() { return s.passToMan && s.passTarget.slot == 0; }

// What a touch of each kind does to the possession record.
struct TouchEffect {
    int clearsTeam;
    int recordsContact;
    int recordsToucher;
    int endsPass;
    int clearsHolder;
    int lockOut; // SelectionDisallowReason, -1 none
};
// TOUCHKIND_PASS clears the team only for a pass without receiver (handled apart).
constexpr TouchEffect kTouch[12] = {
    {0, 0, 0, 0, 0, -1}, // 0 TOUCHKIND_NONE
    {0, 1, 1, 0, 1, SELECTION_DISALLOW_PASSED}, // 1 TOUCHKIND_PASS
    {1, 1, 1, 0, 1, SELECTION_DISALLOW_KICKED_BALL}, // 2 TOUCHKIND_SHOT
    {1, 1, 1, 0, 1, SELECTION_DISALLOW_KICKED_BALL}, // 3: no kick class writes it
    {1, 1, 1, 0, 1, -1}, // 4 TOUCHKIND_CHALLENGE
    {1, 1, 1, 1, 1, SELECTION_DISALLOW_KICKED_BALL}, // 5 TOUCHKIND_KICK
    {0, 0, 0, 0, 0, -1}, // 6 TOUCHKIND_STRONG_KICK
    {1, 1, 1, 0, 1, -1}, // 7 TOUCHKIND_DRIBBLE_KICK
    {1, 1, 0, 0, 1, -1}, // 8 TOUCHKIND_KEEPER_CLEARANCE
    {0, 1, 1, 0, 1, -1}, // 9 TOUCHKIND_KEEPER_CONTACT
    {0, 0, 0, 0, 0, -1}, // 10 TOUCHKIND_FIRST_TOUCH
    {1, 0, 0, 1, 1, -1}, // 11 TOUCHKIND_TRAP
};

} // namespace

// ---- readers --------------------------------------------------------------

int Possession_HasTeamPossession() { return s.teamFlag; }
int Possession_IsNoTeamInPossession() { return !s.teamFlag; }
int Possession_GetTeam() { return s.team; }
int Possession_HasHolder() { return s.holderFlag; }
int Possession_IsLooseBall() { return !s.holderFlag; }
// Still the last holder's slot after he has lost the ball; ask Possession_HasHolder first.
int Possession_GetHolderSlot() { return s.holderSlot; }
Footballer *Possession_GetHolder() { return s.holderFlag ? s.holder : nullptr; }

Footballer *Possession_FindHolder()
{
    if (!s.holderFlag) return nullptr;
    return MatchEntities_GetManChecked(s.team, s.holderSlot);
}

int Possession_HasContactMan() { return s.contactFlag; }
Footballer *Possession_GetContactMan() { return s.contactFlag ? s.contactMan : nullptr; }
int Possession_GetContactKind() { return s.contactKind; }
// Already 1 in the tick of the gain, since Possession_GainControl raises the latch at once; it
// falls at the second Possession_EndFrame after that at the latest.
int Possession_WasGainedLastFrame() { return s.gainedLatch; }
int Possession_GetHoldTime() { return s.holdTime; }
int Possession_GetLooseTime() { return s.looseTime; }

int Possession_GetTeamTimeWithoutBall(int team)
{
    return team == 0 || team == 1 ? s.timeWithoutBall[team] : 0;
}

int Possession_GetLastHolderSlot(int team) { return team == 0 || team == 1 ? s.lastHolderSlot[team] : 0; }
int Possession_IsPassInFlight() { return s.passInFlight; }
int Possession_GetPassStartedLastFrame() { return s.passStartedLastTick; }
int Possession_GetPassKind() { return s.passKind; }
int Possession_IsPassToMan() { return s.passToMan; }
int Possession_GetPassTargetTeam() { return s.passTarget.team; }
int Possession_GetPassTargetSlot() { return s.passTarget.slot; }
ManRef Possession_GetPassTargetRef() { return s.passTarget; }
ManRef Possession_GetPasserRef() { return s.passer; }
int Possession_HasKind2Touch() { return s.kind2Flag; }
int Possession_GetKind2TouchThisFrame() { return s.kind2ThisTick; }
ManRef Possession_GetKind2ToucherRef() { return s.kind2Toucher; }
int Possession_IsTouchedSincePass() { return s.touchedSincePass; }
int Possession_WasTouchedLastFrame() { return s.touchedLastTick; }
int Possession_GetTimeSinceTouch() { return s.timeSinceTouch; }
int Possession_WasDeflectedLastFrame() { return s.deflectedLastTick; }
int Possession_IsManInvolved() { return s.manInvolved; }
void Possession_ClearManInvolved() { s.manInvolved = 0; }

ManRef Possession_GetLastToucherRef(int *outFlag)
{
    if (outFlag) *outFlag = s.lastToucherFlag;
    return s.lastToucher;
}

int Possession_GetLastToucherLine() { return s.lastToucherLine; }

Footballer *Possession_GetLastContact(int *outFlag, Vector4 *outPosition)
{
    // The man is returned even when the flag is 0, so a caller that needs a current contact must
    // read outFlag.
    if (outFlag) *outFlag = s.lastContactTeamFlag;
    if (outPosition) *outPosition = s.lastContactPosition;
    return s.lastContactMan;
}

int Possession_GetLastContactTeam(int *outFlag)
{
    if (outFlag) *outFlag = s.lastContactTeamFlag;
    return s.lastContactTeam;
}

ManRef Possession_GetLastOutfieldContactRef(int *outFlag)
{
    if (outFlag) *outFlag = s.lastOutfieldFlag;
    return s.lastOutfieldContact;
}

ManRef Possession_GetLastContactRef()
{
    // Also stores the answer in the record, so this getter changes what Possession_GetRecord
    // shows.
    s.lastContactRef = s.lastContactMan ? Footballer_GetId(s.lastContactMan) : kNoMan;
    return s.lastContactRef;
}

int Possession_GetHolderHeading(float *outHeading)
{
    Footballer *holder = Possession_GetHolder();
    if (outHeading) *outHeading = holder ? Footballer_GetHeading(holder) : 0.0f;
    return holder != nullptr;
}

const PossessionRecord *Possession_GetRecord() { return &s; }

// ---- man tests ------------------------------------------------------------

int Possession_IsManPlayingBall(const Footballer *f)
{
    if (!f || !Footballer_HasTouchedBall(f)) return 0;
    int32_t kind = Footballer_GetTouchKind(f);
    if (kind == TOUCHKIND_NONE || kind == TOUCHKIND_STRONG_KICK || kind == TOUCHKIND_FIRST_TOUCH) return 0;
    return !s_hooks.animPropIsCurrentFinishing(Footballer_GetMan(f));
}

int Possession_CanManPlayBall(const Footballer *f)
{
    if (!f) return 0;
    // The contact man counts before he has touched the ball, and the kind of touch is not asked.
    int contact = s.contactFlag && s.contactMan == f;
    if (!Footballer_HasTouchedBall(f) && !contact) return 0;
    return !s_hooks.animPropIsCurrentFinishing(Footballer_GetMan(f));
}

int Possession_CanManPlayBallOrFlag(const Footballer *f)
{
    if (!f) return 0;
    return Possession_CanManPlayBall(f) || Footballer_IsInChallenge(f);
}

void Possession_NoteManInvolved(const Footballer *f)
{
    if (!f) return;
    if (s.contactFlag) {
        if (s.contactMan == f) s.manInvolved = 1;
    } else if (s.holderFlag && s.holder == f) {
        s.manInvolved = 1;
    }
}

// ---- events and commands --------------------------------------------------

int Possession_RequestControl(Footballer *f, int take, int kind, int force)
{
    if (!f) return 0;
    // A contact made with a nonzero kind belongs to its man: others are refused whatever take and
    // force say.
    if (s.contactKind != 0 && s.contactMan != f) return 0;
    if (s.holderFlag) {
        if (!take) return 0;
        Footballer *holder = s.holder;
        if (holder && FootballerAnim_GetAnimId(holder) != kTakenAnimation) {
            s_hooks.playBallTaken(holder);
        }
        Possession_ClearHolder();
    } else if (s.contactFlag && !force && kind == 0) {
        // A plain request yields to the existing contact, even when that is the same man.
        return 0;
    }
    Possession_SetContactMan(f);
    s.contactKind = kind;
    Footballer_SetPossessionRequest(f, 1);
    return 1;
}

void Possession_SetContactMan(Footballer *f)
{
    if (!f) return;
    // Lowered before it is raised: with the same man asked again, the other order would leave his
    // request at 0.
    if (s.contactMan) Footballer_SetPossessionRequest(s.contactMan, 0);
    Footballer_SetPossessionRequest(f, 1);
    s.contactMan = f;
    s.contactFlag = 1;
    s.kind2Flag = 0;
    s.passInFlight = 0;
    s.manInvolved = 0;
    s.contactCounter = 1;
}

void Possession_GainControl()
{
    // Kept in a local because Possession_ClearContact below sets s.contactMan to null.
    Footballer *m = s.contactMan;
    if (!m) return;
    s.gainedThisTick = 1;
    Possession_ClearContact();

    m->hasBall = 1;
    if (IsKeeper(m) && s_hooks.animPropFlag57(FootballerAnim_GetAnimId(m))) MatchEntities_SetKeeperHolding(m);
    int team = Footballer_GetTeam(m);
    int slot = Footballer_GetSlot(m);
    // A pass into space carries the passer's team, so a team-mate who reaches that one is marked
    // too.
    if (s.passInFlight && team == s.passTarget.team) m->gainedControl = 1;

    // A man who gains the ball again keeps his own has-ball flag.
    if (s.holder != m) DropHolderOnly();
    s.teamFlag = 1;
    s.team = team;
    s.holderFlag = 1;
    s.holderSlot = slot;
    s.holder = m;
    s.gainedLatch = 1;
    s.holdTime = 0;
    s.looseTime = 0;
    if (team == 0 || team == 1) {
        s.timeWithoutBall[team] = 0;
        s.lastHolderSlot[team] = slot;
    }

    Possession_RecordLastContact(m);

    // A keeper's directed clearance does not make him the last toucher, unless
    // the last kick was a throw-in without the kick flag.
    int clearance = Footballer_GetActionKind(m) == KICKKIND_KEEPER_CLEARANCE;
    const KickRecord *kick = MatchEntities_GetKickRecord(0);
    int countsAsTouch = kick && kick->lastKickKind == KICKKIND_THROW_IN && kick->kickFlag == 0;
    if (!clearance || countsAsTouch) Possession_RecordLastToucher(m);

    MatchEntities_LatchTouchEvent(1);
}

void Possession_GiveBallTo(Footballer *f)
{
    if (!f) return;
    // Skips Possession_SetContactMan, so a pass in flight is still in flight when the gain is
    // judged; the contact is used up inside Possession_GainControl.
    s.contactGiven = 1;
    s.contactMan = f;
    Possession_GainControl();
}

void Possession_OnTouch(Footballer *f)
{
    if (!f) return;
    // The kind is read from the man, so his touch kind must be set before this is called.
    int32_t kind = Footballer_GetTouchKind(f);
    // Unknown kinds count as a touch with no further effect.
    const TouchEffect &e = kind >= 0 && kind < 12 ? kTouch[kind] : kTouch[0];

    s_hooks.selectionClearDisallowReason(8);
    s.touchedThisTick = 1;
    Footballer_SetTouchedBall(f, 1);

    if (kind == TOUCHKIND_CHALLENGE) Possession_ClearContact();
    if (e.recordsContact) Possession_RecordLastContact(f);
    if (e.recordsToucher) Possession_RecordLastToucher(f);
    if (kind == TOUCHKIND_FIRST_TOUCH && Footballer_GetTouchEnable(f)) Footballer_SetTouchFlags(f, 1, 1);

    if (kind == TOUCHKIND_SHOT) {
        // kind2Flag lasts until the next contact or reset, kind2ThisTick only until the end of the
        // tick.
        s.kind2Flag = 1;
        s.kind2ThisTick = 1;
        s.kind2Toucher = Footballer_GetId(f);
    }
    s.touchedSincePass = 1;
    s.timeSinceTouch = 0;

    // A pass to a man keeps teamFlag up with no holder while the ball travels. passToMan comes
    // from Possession_StartPass, so that has to run before the touch is reported.
    if (e.clearsTeam || (kind == TOUCHKIND_PASS && !s.passToMan)) s.teamFlag = 0;
    if (e.endsPass) s.passInFlight = 0;
    if (e.clearsHolder) DropHolderOnly();

    if (e.lockOut >= 0) s_hooks.selectionDisallowMan(f, e.lockOut);

    BallState *ball = MatchEntities_GetBall();
    if (ball) {
        int soft = kind == TOUCHKIND_FIRST_TOUCH && s.holderFlag && s.holder && Footballer_GetTouchFlag(s.holder) == 0;
        Ball_SetTouchMode(ball, soft ? 1 : 0);
    }

    s.manInvolved = 0;
    MatchEntities_LatchTouchEvent(2);
}

void Possession_OnDeflection(Footballer *f)
{
    if (!f) return;
    Possession_ResetTouchState();
    Possession_RecordLastContact(f);
    // A keeper's deflection becomes the last contact but leaves the previous toucher standing.
    if (!IsKeeper(f)) Possession_RecordLastToucher(f);
    s.deflectionPending = 1;
    s.looseTime = 0;
}

Footballer *Possession_StartPass(ManRef passer, ManRef target, int kind)
{
    s.touchedSincePass = 0;
    s.passInFlight = 1;
    s.passStartedThisTick = 1;
    // A target that names no man is a pass into space, whatever its slot.
    if (passer.slot != target.slot && MatchEntities_IsValidSlot(target.team, target.slot)) {
        s.passToMan = 1;
        s.passTarget = target;
    } else {
        s.passToMan = 0;
        // Slot -1 keeps a pass into space from matching any man; a target with the passer's own
        // slot number ends up here too.
        s.passTarget = ManRef{passer.team, -1};
    }
    s.passer = passer;
    s.passKind = kind;
    return s.passToMan ? MatchEntities_GetManChecked(target.team, target.slot) : nullptr;
}

void Possession_StartPassOrClear(ManRef passer, ManRef target, int kind)
{
    if (target.slot >= 0) Possession_StartPass(passer, target, kind);
    else Possession_ClearPassState();
}

void Possession_QueuePass(ManRef passer, ManRef target, int kind)
{
    s.queuedPasser = passer;
    s.queuedTarget = target;
    s.queuedKind = kind;
    // A target slot of -1 queues nothing, and the later start then clears the pass state instead.
    // Only one pass is kept, so a second call replaces the first.
    s.queuedPassFlag = target.slot != -1;
}

void Possession_StartQueuedPass()
{
    // Call once per queued pass: a second call finds the flag down and clears the pass just
    // started.
    if (s.queuedPassFlag) {
        Possession_StartPass(s.queuedPasser, s.queuedTarget, s.queuedKind);
        s.queuedPassFlag = 0;
    } else {
        Possession_ClearPassState();
    }
}

void Possession_ClearPassState()
{
    s.touchedSincePass = 0;
    s.passInFlight = 0;
    s.passToMan = 0;
}

void Possession_ReleaseMan(Footballer *f)
{
    if (!f) return;
    if (s.holderFlag && s.holder == f)
        Possession_ClearHolder();
    else if (s.contactFlag && s.contactMan == f)
        Possession_ClearContact();
}

// Takes the team's possession as well, whereas Possession_DropHolder leaves teamFlag as it is.
void Possession_ClearHolder()
{
    s.teamFlag = 0;
    DropHolderOnly();
    s.gainedLatch = 0;
}

void Possession_ReleaseHolder()
{
    s.passInFlight = 0;
    Possession_ClearHolder();
}

void Possession_DropHolder() { DropHolderOnly(); }

void Possession_ClearContact()
{
    s.contactFlag = 0;
    s.contactGiven = 0;
    s.contactMan = nullptr;
    s.contactKind = 0;
}

void Possession_ClearLooseTime() { s.looseTime = 0; }

void Possession_ClearLastToucher()
{
    // Only the flags fall; the stored men, team and position remain and are still handed out.
    s.lastToucherFlag = 0;
    s.lastContactTeamFlag = 0;
    s.lastOutfieldFlag = 0;
    s.manInvolved = 0;
}

void Possession_SetLastOutfieldContactRef(ManRef ref)
{
    s.lastOutfieldContact = ref;
    s.lastOutfieldFlag = 1;
}

void Possession_RecordLastContact(Footballer *f)
{
    if (!f) return;
    ManRef id = Footballer_GetId(f);
    s.lastContactPosition = *Footballer_GetPosition(f);
    s.lastContactMan = f;
    s.lastContactTeam = id.team;
    s.lastContactTeamFlag = 1;
    if (!IsKeeper(f)) Possession_SetLastOutfieldContactRef(id);
    s.lastContactTeamAgain = id.team;
    s.lastContactLine = s_hooks.activeManSlotOfMan(id.team, id.slot);
}

void Possession_RecordLastToucher(Footballer *f)
{
    if (!f) return;
    ManRef id = Footballer_GetId(f);
    s.lastToucher = id;
    s.lastToucherLine = s_hooks.activeManSlotOfMan(id.team, id.slot);
    s.lastToucherFlag = 1;
}

// Leaves the timers and the last-contact and last-toucher data alone; a queued pass is lost along
// with one in flight.
void Possession_ResetTouchState()
{
    s.kind2Flag = 0;
    s.passInFlight = 0;
    s.queuedPassFlag = 0;
    s.touchedSincePass = 0;
    s.teamFlag = 0;
    DropHolderOnly();
    s.gainedLatch = 0;
    Possession_ClearContact();
}

void Possession_OnWoodwork() { Possession_ResetTouchState(); }

// ---- lifecycle ------------------------------------------------------------

void Possession_Init()
{
    // Zeroing comes first so that Possession_Reset finds no old holder to write to.
    std::memset(&s, 0, sizeof s);
    Possession_Reset();
    s.lastHolderSlot[0] = 0;
    s.lastHolderSlot[1] = 0;
}

void Possession_Reset()
{
    Possession_ResetTouchState();
    s.holdTime = 0;
    s.looseTime = 0;
    s.timeSinceTouch = 0;
    s.timeWithoutBall[0] = 0;
    s.timeWithoutBall[1] = 0;
    Possession_ClearContact();
    // With team, pass and contact cleared just above, this finds nothing lost and so does not call
    // back into Possession_Reset.
    Possession_EndFrame();
    // Cleared after Possession_EndFrame, which may just have moved a pending deflection into
    // deflectedLastTick.
    s.deflectionPending = 0;
    s.deflectedLastTick = 0;
    s.manInvolved = 0;
}

void Possession_EndFrame()
{
    // Copied before they are cleared below; a second call in the same tick would wipe the
    // last-tick flags.
    s.touchedLastTick = s.touchedThisTick;
    s.deflectedLastTick = s.deflectionPending;
    s.gainedLatch = s.gainedThisTick;
    s.passStartedLastTick = s.passStartedThisTick;
    s.kind2ThisTick = 0;
    s.touchedThisTick = 0;
    s.gainedThisTick = 0;
    s.passStartedThisTick = 0;
    s.deflectionPending = 0;

    // The ball travelling to the own goalkeeper stays the team's.
    if (IsPassToKeeper()) return;

    int lost = 0;
    // A team with no holder keeps the ball if a man is found in brain state 0 or 1, or if the
    // contact man is on the ball.
    if (s.teamFlag && !s.holderFlag && !s_hooks.manStateFindManWithBrainState(0) && !s_hooks.manStateFindManWithBrainState(1) &&
        (!s.contactFlag || !s.contactMan || !Footballer_IsOnBall(s.contactMan)))
        lost = 1;
    // looseTime runs from the loss of the holder, not from the start of the pass; at 20 ms a
    // frame, 2000 is still allowed and 2020 is lost.
    if (s.passInFlight && s.looseTime > kPassLooseLimitMs) lost = 1;
    // The counter starts at 1 and rises after this test in each Possession_Update, so the 1501st
    // update gives up.
    if (s.contactKind == 1 && s.contactCounter > kTimedContactLimit) lost = 1;
    if (!lost) return;
    // Runs Possession_EndFrame once more, so the last-tick flags filled above read 0 afterwards.
    Possession_Reset();
    s_hooks.aiScheduleSetMode(5);
}

void Possession_Update()
{
    // Has to come first: the timers below read the latches it fills.
    Possession_EndFrame();

    if (s.contactFlag && s.contactMan && !Footballer_IsOnBall(s.contactMan)) {
        int anim = FootballerAnim_GetAnimId(s.contactMan);
        if (!s_hooks.animPropFlag6(anim) && !s_hooks.keeperActionIsSaveAnim(anim)) Possession_ClearContact();
    }

    int skipPassSteps = 0;
    // Without holder or contact man the team keeps possession only through a pass: one in flight,
    // or one meant for the keeper.
    if (!s.holderFlag && !s.contactFlag && s.teamFlag) {
        if (IsPassToKeeper())
            skipPassSteps = 1;
        else if (!s.passInFlight)
            s.teamFlag = 0;
    }
    if (!skipPassSteps) {
        if (s.passInFlight && s.touchedSincePass && s.holderFlag) s.passInFlight = 0;
        if (s.contactFlag) s.contactCounter++;
    }

    // In a stoppage the record is still corrected above, but the timers stand still.
    if (MatchPhase_GetState() == MATCHSTATE_STOPPAGE) return;

    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        // Leaves at most the holder with a has-ball flag; with no holder every active man loses
        // his.
        if (s.holderFlag && f == s.holder) continue;
        if (Footballer_HasBall(f)) Footballer_ClearHasBall(f);
    }

    int32_t dt = FrameTiming_GetMsPerFrame();
    if (!s.gainedLatch) s.holdTime += dt;
    if (!s.touchedLastTick) s.timeSinceTouch += dt;
    if (!s.holderFlag) s.looseTime += dt;
    // With no team in possession both timers run; with team 0 in possession only team 1's does.
    for (int team = 0; team < 2; team++)
        if (!s.teamFlag || s.team != team) s.timeWithoutBall[team] += dt;
}

void Possession_UpdateBallDistances()
{
    BallState *ball = MatchEntities_GetBall();
    if (!ball) return;
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        const Vector4 *p = Footballer_GetPosition(f);
        // Height is left out, so a ball directly overhead is at distance 0.
        float dx = p->x - ball->position.x;
        float dz = p->z - ball->position.z;
        Footballer_SetBallDistance(f, std::sqrt(dx * dx + dz * dz));
    }
}
