// Possession of the ball: which team has it, which man holds it, which man
// is about to take it (the contact man), the pass in flight, who touched it
// last and the time counters that the AI, the referee, the statistics and
// the presentation read. Every decision of who has the ball is made here;
// the man-to-ball events arrive from the action and ball-contact code.
// Times are milliseconds; per-tick flags come in pairs (this tick, last
// tick) moved at the end-of-tick step.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/MatchEntities.h"

#include <cstdint>

struct Footballer;

struct PossessionRecord {
    int32_t teamFlag;
    int32_t team;
    int32_t holderFlag;
    int32_t holderSlot;
    Footballer *holder;
    int32_t contactCounter; // ticks since the contact man was set
    int32_t contactFlag;
    int32_t contactGiven;
    Footballer *contactMan;
    int32_t contactKind;
    int32_t gainedLatch;
    ManRef lastContactRef;
    int32_t lastHolderSlot[2];
    int32_t holdTime;
    int32_t timeWithoutBall[2];
    int32_t looseTime;
    int32_t gainedThisTick;
    int32_t deflectionPending;
    int32_t deflectedLastTick;
    int32_t touchedSincePass;
    int32_t touchedLastTick;
    int32_t touchedThisTick;
    int32_t timeSinceTouch;
    int32_t manInvolved;
    int32_t passInFlight;
    int32_t passStartedLastTick;
    int32_t passStartedThisTick;
    int32_t passKind;
    ManRef passer;
    int32_t passToMan;
    ManRef passTarget;
    int32_t queuedPassFlag;
    ManRef queuedTarget;
    ManRef queuedPasser;
    int32_t queuedKind;
    int32_t kind2Flag;
    int32_t kind2ThisTick;
    ManRef kind2Toucher;
    ManRef lastToucher;
    int32_t lastToucherFlag;
    int32_t lastToucherLine;
    Vector4 lastContactPosition;
    Footballer *lastContactMan;
    ManRef lastOutfieldContact;
    int32_t lastOutfieldFlag;
    int32_t lastContactTeam;
    int32_t lastContactTeamFlag;
    int32_t lastContactTeamAgain;
    int32_t lastContactLine;
};

// ---- readers --------------------------------------------------------------

int Possession_HasTeamPossession();
int Possession_IsNoTeamInPossession();
int Possession_GetTeam();
int Possession_HasHolder();
// 1 when nobody holds the ball.
int Possession_IsLooseBall();
int Possession_GetHolderSlot();
Footballer *Possession_GetHolder();
// The holder's record through the entity store; null without a holder.
Footballer *Possession_FindHolder();
int Possession_HasContactMan();
Footballer *Possession_GetContactMan();
int Possession_GetContactKind();
int Possession_WasGainedLastFrame();
int Possession_GetHoldTime();
int Possession_GetLooseTime();
// 0 for a team other than 0 or 1.
int Possession_GetTeamTimeWithoutBall(int team);
// 0 for a team other than 0 or 1.
int Possession_GetLastHolderSlot(int team);
int Possession_IsPassInFlight();
int Possession_GetPassStartedLastFrame();
int Possession_GetPassKind();
int Possession_IsPassToMan();
int Possession_GetPassTargetTeam();
int Possession_GetPassTargetSlot();
ManRef Possession_GetPassTargetRef();
ManRef Possession_GetPasserRef();
int Possession_HasKind2Touch();
int Possession_GetKind2TouchThisFrame();
ManRef Possession_GetKind2ToucherRef();
int Possession_IsTouchedSincePass();
int Possession_WasTouchedLastFrame();
int Possession_GetTimeSinceTouch();
int Possession_WasDeflectedLastFrame();
int Possession_IsManInvolved();
void Possession_ClearManInvolved();
// The last man who played the ball; the out flag (may be null) is 1 when
// there is one.
ManRef Possession_GetLastToucherRef(int *outFlag);
// The controller slot (0 to 3) of the last toucher, -1 when none.
int Possession_GetLastToucherLine();
// The last man in contact with the ball (null when none); out flag = the
// last-contact-team flag, out position = where it happened (either may be
// null).
Footballer *Possession_GetLastContact(int *outFlag, Vector4 *outPosition);
int Possession_GetLastContactTeam(int *outFlag);
ManRef Possession_GetLastOutfieldContactRef(int *outFlag);
// The last contact man's reference, {-1, -1} when none.
ManRef Possession_GetLastContactRef();
// 1 and the holder's heading; 0 and heading 0 without a holder.
int Possession_GetHolderHeading(float *outHeading);
const PossessionRecord *Possession_GetRecord();

// ---- man tests ------------------------------------------------------------

// 1 when he has touched the ball with a touch kind other than 0, 6 and 10
// and his current animation is not finishing.
int Possession_IsManPlayingBall(const Footballer *f);
// 1 when he has touched the ball or is the contact man, and his current
// animation is not finishing.
int Possession_CanManPlayBall(const Footballer *f);
// As Possession_CanManPlayBall, or he is in a challenge.
int Possession_CanManPlayBallOrFlag(const Footballer *f);
// Notes the contact man (while there is one) or else the holder as involved
// in an AI move, when he is the man given.
void Possession_NoteManInvolved(const Footballer *f);

// ---- events and commands --------------------------------------------------

// Asks that the man take the ball; with `take` a holder loses it to him.
// 1 when granted, else 0.
int Possession_RequestControl(Footballer *f, int take, int kind, int force);
// The man becomes the contact man (request flags moved, pass cleared).
void Possession_SetContactMan(Footballer *f);
// The contact man becomes the holder; nothing without a contact man.
void Possession_GainControl();
// Hands the ball straight to the man.
void Possession_GiveBallTo(Footballer *f);
// The man touched the ball with his current touch kind (0 to 11).
void Possession_OnTouch(Footballer *f);
// The ball came off the man.
void Possession_OnDeflection(Footballer *f);
// The kind of a pass: which kick made it.
enum PossessionPassKind : int32_t {
    POSSESSION_PASS = 0,            // a pass action's pass
    POSSESSION_PASS_POWER_KICK = 1, // a kick to a mate chosen by distance: the power kick, the taker's long kicks
};
// A pass starts; passer and target in the same slot give a pass without a
// receiver. Returns the target's record (null without a receiver).
Footballer *Possession_StartPass(ManRef passer, ManRef target, int kind);
// The pass starts when the target has a slot; otherwise the pass state is
// cleared. What every kicker does once his kick's chain fits.
void Possession_StartPassOrClear(ManRef passer, ManRef target, int kind);
// Stores a pass to start later; its flag is 1 when the target's slot is not -1.
void Possession_QueuePass(ManRef passer, ManRef target, int kind);
// Starts the queued pass and clears its flag; without one clears the pass state.
void Possession_StartQueuedPass();
void Possession_ClearPassState();
// Lets go of the man: the holder loses the ball, the contact man the contact.
void Possession_ReleaseMan(Footballer *f);
// Team flag, holder (and his has-ball flags) and gained latch cleared.
void Possession_ClearHolder();
// Pass in flight 0, then Possession_ClearHolder.
void Possession_ReleaseHolder();
// Clears the holder but keeps the team.
void Possession_DropHolder();
void Possession_ClearContact();
void Possession_ClearLooseTime();
// Last-toucher, last-contact-team and last-outfield flags and man involved 0.
void Possession_ClearLastToucher();
void Possession_SetLastOutfieldContactRef(ManRef ref);
void Possession_RecordLastContact(Footballer *f);
void Possession_RecordLastToucher(Footballer *f);
// Forgets the touch state: kind-2 touch, pass, queued pass, team, holder,
// gained latch and contact.
void Possession_ResetTouchState();
// The ball hit the goal frame this tick.
void Possession_OnWoodwork();

// ---- lifecycle ------------------------------------------------------------

// Module init: the record zeroed, reset, both last holder slots 0.
void Possession_Init();
// Touch state, timers and contact cleared, latches moved.
void Possession_Reset();
// First step of the tick's possession update (also part of the reset):
// moves the latches and decides whether possession is lost.
void Possession_EndFrame();
// Once per tick in the rules step.
void Possession_Update();
// Every active man's horizontal distance to the ball.
void Possession_UpdateBallDistances();

struct Man;

// A change of possession tells the actions, the AI schedule, the control
// and the keeper above, and reads the animation property table.
struct PossessionHooks {
    int (*animPropFlag57)(int animId);
    int (*animPropFlag6)(int animId);
    int (*animPropIsCurrentFinishing)(const Man *man);
    // The holder whose ball was taken plays the ball-taken action: his
    // pending action dropped, the code posted with no parameters.
    void (*playBallTaken)(Footballer *holder);
    Footballer *(*manStateFindManWithBrainState)(int team);
    void (*aiScheduleSetMode)(int mode);
    int (*activeManSlotOfMan)(int side, int man);
    void (*selectionClearDisallowReason)(int reason);
    float (*selectionDisallowMan)(const Footballer *f, int reason);
    int (*keeperActionIsSaveAnim)(int animId);
};
// Installs the calls (null clears them).
void Possession_SetHooks(const PossessionHooks *hooks);
