// The match record of one footballer: identity, position and heading, the
// animation's anchor and end point, the current action's chain and kick,
// the ball, challenge, play and run state, and the movement target. Plain
// data reached through one-line accessors; the 3D character is linked, not
// owned.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/ActionPlan.h"
#include "game/match/BallTypes.h"
#include "game/match/Heading.h"
#include "game/match/MatchEntities.h"

#include <cstdint>

struct Man;

struct ModelRotation {
    float xAngle, yaw, zAngle, w;
};

struct Footballer {
    ActionParamBlock motionParams;
    KickParams kickParams;
    Man *characterSlot;
    Man **character;          // designates characterSlot after a reset
    int32_t perTickWord;
    ActionChain chain;
    int32_t actionCode;
    int32_t actionStarted;
    int32_t inChallenge;
    int32_t challengeFlag2;
    int32_t challengeValue;
    int32_t challengeKind;
    ManRef challenger;
    Vector4 rootAnchor;
    Vector4 animEndPosition;
    Vector4 animVectors[2];
    Vector4 animPointA;
    Vector4 animPointB;
    ManRef id;
    Vector4 position;
    ModelRotation rotation;
    HeadingRecord heading;
    HeadingRecord *headingPtr;
    Vector4 previousPosition;
    int32_t contactFlag;
    int32_t touchKind;
    int32_t actionForced;
    int32_t hasBall;
    int32_t gainedControl;
    int32_t touchedBall;
    float ballDistance;
    int32_t interceptIndex;
    int32_t collisionFlag;
    int32_t reactionPending;
    int32_t reactionLatched;
    int32_t reactionKind;
    int32_t collisionContact;
    int32_t frameFlag;
    int32_t contactOpponent;
    int32_t playState;  // FootballerPlayState
    int32_t playOption; // 17 when none
    int32_t running;
    uint64_t watchTimer; // milliseconds
    int32_t sprinting;
    int32_t runVariant;
    int32_t runVariantFlag;
    int32_t counters[2];
    Vector4 stickInput;
    int32_t keeperPlanFlag;
    int32_t keeperFlip;
    float startHeading;
    float endHeading;
    float startMoveDir;
    float endMoveDir;
    int32_t startMoveSector;
    int32_t endMoveSector;
    int32_t brainState;
    int32_t brainSubState;
    int32_t onBall;
    int32_t possessionRequest;
    int32_t touchEnable;
    int32_t touchFlag;
    int32_t touchFlag2;
    float spareScale;
    int32_t sprintFlag;
    int32_t requestBits;
    int32_t requestValue;
    int32_t valueOverrideFlag;
    float valueOverride;
    Vector4 targetPosition;
    float targetHeading;
    float moveSpeedScale;
    float moveScale2;
    float spareFloats[2];
    int32_t actionKind;
    int32_t actionFlagA;
    int32_t actionFlagB;
    int32_t excluded;
    int32_t inputSector; // 16 while the stick is centred
    int32_t onRun;
    float challengeValueA;
    float challengeValueB;
    float actionValue;
    int32_t duelRole;
    float animSpeed;
    int32_t hasAnimSpeed;
    int32_t actionFlagC;
    // What the started action's contact will be (read at the contact frame).
    int32_t contactEventPending;
    int32_t contactEventKind;
    int32_t contactValue;
    float contactDirection;
    int32_t eventTargets[2];
    int32_t actionAnimId;
    int32_t exitSector;
    int32_t hasExit;
    int32_t handlerWords[5];
    // A started action as the animation step keeps it until the begin step
    // hands it to the Man (the plan copy is `chain`, its entry play records
    // the chain entries; the single animation's play record `motionParams`).
    int32_t planCopyFlag;
    int32_t animStartPending;
    int32_t headingOverrideFlag;
    float overrideHeading;
    int32_t playModeOverrideFlag;
    int32_t playMode;
    int32_t newAnimBallWord; // property 5 of the animation begun last
    int32_t markWords[2];
};

// Every field to its start value; the man stands at (x, y, z).
void Footballer_Reset(Footballer *f, ManRef id, float x, float y, float z);
// Clears the per-tick fields (start of every tick and end of a reset).
void Footballer_ClearPerTick(Footballer *f);
// Once per tick for every active man, before his animation step.
void Footballer_FrameStep(Footballer *f);

// Identity and place.
const Vector4 *Footballer_GetPosition(const Footballer *f);
const Vector4 *Footballer_GetLocation(const Footballer *f);
// Moves the man; the animation's anchor and end point move with him.
void Footballer_SetPosition(Footballer *f, const Vector4 *p);
const Vector4 *Footballer_GetPreviousPosition(const Footballer *f);
ManRef Footballer_GetId(const Footballer *f);
int Footballer_GetTeam(const Footballer *f);
int Footballer_GetSlot(const Footballer *f);

// Heading.
float Footballer_GetHeading(const Footballer *f);
// Model yaw = the negated heading, wrapped; the record takes it as given.
void Footballer_SetHeading(Footballer *f, float heading);
HeadingRecord *Footballer_GetHeadingRecord(Footballer *f);
int32_t Footballer_GetStartHeadingSector(const Footballer *f);
int32_t Footballer_GetHeadingSector(const Footballer *f);
int32_t Footballer_GetEndHeadingSector(const Footballer *f);
void Footballer_SetStartHeadingSector(Footballer *f, int32_t s);
void Footballer_SetEndHeadingSector(Footballer *f, int32_t s);
float Footballer_GetStartHeading(const Footballer *f);
void Footballer_SetStartHeading(Footballer *f, float a);
float Footballer_GetEndHeading(const Footballer *f);
void Footballer_SetEndHeading(Footballer *f, float a);
float Footballer_GetStartMoveDir(const Footballer *f);
void Footballer_SetStartMoveDir(Footballer *f, float a);
float Footballer_GetEndMoveDir(const Footballer *f);
void Footballer_SetEndMoveDir(Footballer *f, float a);
int32_t Footballer_GetStartMoveSector(const Footballer *f);
void Footballer_SetStartMoveSector(Footballer *f, int32_t s);
int32_t Footballer_GetEndMoveSector(const Footballer *f);
void Footballer_SetEndMoveSector(Footballer *f, int32_t s);
const ModelRotation *Footballer_GetRotation(const Footballer *f);
void Footballer_SetRotation(Footballer *f, const ModelRotation *r);

// Animation points.
Vector4 *Footballer_GetAnimEndPosition(Footballer *f);
Vector4 *Footballer_GetRootAnchor(Footballer *f);
Vector4 *Footballer_GetAnimVector(Footballer *f, int i);
Vector4 *Footballer_GetAnimPointA(Footballer *f);
Vector4 *Footballer_GetAnimPointB(Footballer *f);
ActionParamBlock *Footballer_GetMotionParams(Footballer *f);
void Footballer_CopyMotionParams(Footballer *f, const ActionParamBlock *params);
ActionChain *Footballer_GetChain(Footballer *f);

// The kick of the current action.
KickParams *Footballer_GetKickParams(Footballer *f);
void Footballer_SetKickParams(Footballer *f, const KickParams *k);

// The 3D character.
void Footballer_SetMan(Footballer *f, Man *man);
Man *Footballer_GetMan(const Footballer *f);
struct ActionPlan;
// Records the start of a one-animation action: marks the action as
// starting, stores the animation and exit sector and takes the plan's
// contact event, kick, action value and kind. The Man plays nothing here:
// the footballer's animation step starts the plan handed to it.
void Footballer_StartActionAnim(Footballer *f, int animId, const ActionPlan *plan);
// The same for a chain, with the handler words and the chain's exit.
void Footballer_StartActionChain(Footballer *f, const ActionPlan *plan);
// The contact event the last started action left: 1 while pending.
int32_t Footballer_IsContactEventPending(const Footballer *f);
int32_t Footballer_GetContactEventKind(const Footballer *f);
void Footballer_SetContactEvent(Footballer *f, int32_t pending, int32_t kind);
int32_t Footballer_GetContactValue(const Footballer *f);
float Footballer_GetContactDirection(const Footballer *f);
void Footballer_SetContactTouch(Footballer *f, int32_t value, float direction);
void Footballer_SetEventTargets(Footballer *f, int32_t a, int32_t b);
const int32_t *Footballer_GetEventTargets(const Footballer *f);
int32_t Footballer_GetActionAnimId(const Footballer *f);
Man **Footballer_GetManSlot(Footballer *f);
int Footballer_IsOwnManSlot(const Footballer *f);

// Action.
int32_t Footballer_GetActionCode(const Footballer *f);
void Footballer_SetActionCode(Footballer *f, int32_t code);
void Footballer_SetActionStarted(Footballer *f, int32_t v);
int32_t Footballer_GetActionStarted(const Footballer *f);
void Footballer_SetActionForced(Footballer *f, int32_t v);
int32_t Footballer_GetActionForced(const Footballer *f);
int32_t Footballer_GetActionKind(const Footballer *f);
void Footballer_SetActionKind(Footballer *f, int32_t kind);
void Footballer_SetActionFlagA(Footballer *f, int32_t v);
int32_t Footballer_GetActionFlagA(const Footballer *f);
void Footballer_SetActionFlagB(Footballer *f, int32_t v);
int32_t Footballer_GetActionFlagB(const Footballer *f);
void Footballer_SetActionFlagC(Footballer *f, int32_t v);
int32_t Footballer_GetActionFlagC(const Footballer *f);
float Footballer_GetActionValue(const Footballer *f);
void Footballer_SetActionValue(Footballer *f, float v);
int32_t Footballer_GetPerTickWord(const Footballer *f);
void Footballer_SetPerTickWord(Footballer *f, int32_t v);

// Ball.
int Footballer_HasBall(const Footballer *f);
void Footballer_SetHasBall(Footballer *f);
// Clears has-ball and the gained-control flag.
void Footballer_ClearHasBall(Footballer *f);
int Footballer_HasGainedControl(const Footballer *f);
int Footballer_HasTouchedBall(const Footballer *f);
void Footballer_SetTouchedBall(Footballer *f, int32_t v);
float Footballer_GetBallDistance(const Footballer *f);
void Footballer_SetBallDistance(Footballer *f, float d);
// With flag 0 the index is capped at 127.
int32_t Footballer_GetInterceptIndex(const Footballer *f, int flag);
void Footballer_SetInterceptIndex(Footballer *f, int32_t i);
int32_t Footballer_GetContactFlag(const Footballer *f);
void Footballer_SetContactFlag(Footballer *f, int32_t v);
// The kind of a man's touch of the ball, read by possession when he touches it.
// Kind 3 has a row in possession's table, but no kick gives it.
enum TouchKind : int32_t {
    TOUCHKIND_NONE = 0,
    TOUCHKIND_PASS = 1,             // locks the passer out of selection as having passed
    TOUCHKIND_SHOT = 2,             // possession remembers the last such touch and its man
    TOUCHKIND_CHALLENGE = 4,        // the challenger who knocked the ball away
    TOUCHKIND_KICK = 5,             // lofted kicks, the strike below its strong threshold, the on-ball pass
    TOUCHKIND_STRONG_KICK = 6,      // the strike past its strong threshold, the keeper putting the ball down
    TOUCHKIND_DRIBBLE_KICK = 7,     // the move table's dribble kick
    TOUCHKIND_KEEPER_CLEARANCE = 8, // a keeper's directed clearance; he is not the last toucher
    TOUCHKIND_KEEPER_CONTACT = 9,   // any other keeper contact, played without power
    TOUCHKIND_FIRST_TOUCH = 10,     // a first touch of the ball at his feet
    TOUCHKIND_TRAP = 11,
};
int32_t Footballer_GetTouchKind(const Footballer *f);
void Footballer_SetTouchKind(Footballer *f, int32_t kind);
int32_t Footballer_GetTouchEnable(const Footballer *f);
void Footballer_SetTouchEnable(Footballer *f, int32_t v);
int32_t Footballer_GetTouchFlag(const Footballer *f);
int32_t Footballer_GetTouchFlag2(const Footballer *f);
void Footballer_SetTouchFlags(Footballer *f, int32_t flag, int32_t flag2);
int32_t Footballer_IsOnBall(const Footballer *f);
void Footballer_SetOnBall(Footballer *f, int32_t v);
int32_t Footballer_GetPossessionRequest(const Footballer *f);
void Footballer_SetPossessionRequest(Footballer *f, int32_t v);

// Challenges and reactions.
void Footballer_SetChallenge(Footballer *f, ManRef challenger, int32_t kind, int32_t value);
int32_t Footballer_GetChallengeKind(const Footballer *f);
int32_t Footballer_GetChallengeValue(const Footballer *f);
ManRef Footballer_GetChallengerId(const Footballer *f);
int Footballer_IsInChallenge(const Footballer *f);
int32_t Footballer_GetChallengeFlag2(const Footballer *f);
void Footballer_MarkChallenge(Footballer *f);
void Footballer_ClearChallenge(Footballer *f);
float Footballer_GetChallengeValueA(const Footballer *f);
void Footballer_SetChallengeValueA(Footballer *f, float v);
float Footballer_GetChallengeValueB(const Footballer *f);
void Footballer_SetChallengeValueB(Footballer *f, float v);
void Footballer_SetReaction(Footballer *f, int32_t kind);
int Footballer_IsReactionPending(const Footballer *f);
int32_t Footballer_GetReactionLatched(const Footballer *f);
int32_t Footballer_GetReactionKind(const Footballer *f);
void Footballer_LatchReaction(Footballer *f);
int32_t Footballer_GetCollisionFlag(const Footballer *f);
void Footballer_SetCollisionFlag(Footballer *f, int32_t v);
int32_t Footballer_GetCollisionContact(const Footballer *f);
void Footballer_SetCollisionContact(Footballer *f, int32_t v);
int32_t Footballer_GetFrameFlag(const Footballer *f);
void Footballer_SetFrameFlag(Footballer *f, int32_t v);
int32_t Footballer_GetContactOpponent(const Footballer *f);
void Footballer_SetContactOpponent(Footballer *f, int32_t slot);
int32_t Footballer_GetDuelRole(const Footballer *f);
void Footballer_SetDuelRole(Footballer *f, int32_t role);

// Play state: what the man does with his play option.
enum FootballerPlayState {
    PLAYSTATE_NONE = 0,
    PLAYSTATE_ABOUT_TO_PLAY = 1,
    PLAYSTATE_PLAYING = 2,
    PLAYSTATE_HELD = 3,
};

// Play option: the on-ball play the man is about to make.
enum FootballerPlayOption {
    PLAYOPTION_PASS = 0,
    PLAYOPTION_POWER_KICK = 1,
    PLAYOPTION_SHOT = 2,
    PLAYOPTION_AIMED_SHOT = 3,
    PLAYOPTION_STRIKE_A = 4,
    PLAYOPTION_STRIKE_B = 5,
    PLAYOPTION_STRIKE_C = 6,
    PLAYOPTION_PRIMARY_PASS = 7,
    PLAYOPTION_SECONDARY_PASS = 8,
    PLAYOPTION_FALLBACK_SHOT = 9,
    PLAYOPTION_FALLBACK_PASS = 10,
    PLAYOPTION_FALLBACK_POWER_KICK = 11,
    PLAYOPTION_CROSS_A = 12,
    PLAYOPTION_CROSS_B = 13,
    PLAYOPTION_CROSS_C = 14,
    PLAYOPTION_PASS_TO_TARGET = 15,
    PLAYOPTION_POWER_SHOT = 16,
    PLAYOPTION_NONE = 17,
};

int32_t Footballer_GetPlayState(const Footballer *f);
int Footballer_IsAboutToPlay(const Footballer *f);
void Footballer_StartPlay(Footballer *f);
void Footballer_HoldPlayState(Footballer *f);
// 1 or 2 becomes 2; anything else 0 with play option 17.
void Footballer_AdvancePlayState(Footballer *f);
// Keeps a held state when keepHeld is non-zero; otherwise state 0, option 17.
void Footballer_ClearPlayState(Footballer *f, int keepHeld);
void Footballer_ReleasePlayState(Footballer *f);
void Footballer_SetPlayOption(Footballer *f, int32_t option);
int32_t Footballer_GetPlayOption(const Footballer *f);

// Running.
void Footballer_StartRun(Footballer *f);
void Footballer_StartSprint(Footballer *f);
void Footballer_StartRunVariant(Footballer *f);
int32_t Footballer_GetRunVariant(const Footballer *f);
int Footballer_IsRunning(const Footballer *f);
int Footballer_IsSprinting(const Footballer *f);
void Footballer_SetSprintFlag(Footballer *f, int32_t v);
int32_t Footballer_GetSprintFlag(const Footballer *f);
int32_t Footballer_GetRunVariantFlag(const Footballer *f);
void Footballer_SetRunVariantFlag(Footballer *f, int32_t v);
void Footballer_ClearCounters(Footballer *f);
void Footballer_IncrementCounter(Footballer *f, int i);
int32_t Footballer_GetCounter(const Footballer *f, int i);
void Footballer_SetStickInput(Footballer *f, const Vector4 *v);
const Vector4 *Footballer_GetStickInput(const Footballer *f);
int32_t Footballer_GetInputSector(const Footballer *f);
// 16 when x and z are both zero (either sign), else the vector's sector.
void Footballer_SetInputSector(Footballer *f, const Vector4 *stick);
void Footballer_SetOnRun(Footballer *f, int32_t v);
int Footballer_IsOnRun(const Footballer *f);

// Goalkeeper.
void Footballer_SetKeeperPlanFlag(Footballer *f);
void Footballer_ClearKeeperPlanFlag(Footballer *f);
int32_t Footballer_GetKeeperPlanFlag(const Footballer *f);
void Footballer_SetKeeperFlip(Footballer *f);
void Footballer_ClearKeeperFlip(Footballer *f);
int Footballer_IsKeeperFlipped(const Footballer *f);

// Player AI.
// Stored only while "Allow Ball Update" is on.
// What the AI wants of the man this frame (entered and run by the actions).
enum BrainState {
    BRAIN_NONE = 0,
    BRAIN_RECEIVER = 1,       // "R"
    BRAIN_LOOSE = 2,          // "L"
    BRAIN_LOOSE_ASSIST = 4,   // "LA"
    BRAIN_LOOSE_KEEPER = 8,   // "LGK", never entered here
    BRAIN_AIR = 16,           // "AIR"
    BRAIN_HOLDER = 32,        // "SD"
    BRAIN_ONE_TWO = 128,      // "1-2"
    BRAIN_CHASER = 256,       // "ALA": the interception pick's chaser
    BRAIN_AFTER_TOUCH = 512,  // "PAA"
    BRAIN_SHORT_LIST = 1024,  // no label
    BRAIN_HUMAN_CHASER = 2048 // "L2"
};
void Footballer_SetBrainState(Footballer *f, int32_t state);
int32_t Footballer_GetBrainState(const Footballer *f);
void Footballer_SetBrainSubState(Footballer *f, int32_t state);
int32_t Footballer_GetBrainSubState(const Footballer *f);
void Footballer_SetRequestValue(Footballer *f, int32_t value);
int32_t Footballer_GetRequestValue(const Footballer *f);
int Footballer_GetRequestBit2(const Footballer *f);
int Footballer_HasValueOverride(const Footballer *f);
float Footballer_GetValueOverride(const Footballer *f);
void Footballer_SetValueOverride(Footballer *f, float v);
void Footballer_ClearValueOverride(Footballer *f);

// Movement.
void Footballer_SetTargetPosition(Footballer *f, const Vector4 *p);
const Vector4 *Footballer_GetTargetPosition(const Footballer *f);
void Footballer_SetTargetHeading(Footballer *f, float a);
float Footballer_GetTargetHeading(const Footballer *f);
// Stored only when 0.01 < value < 10.
void Footballer_SetMoveSpeedScale(Footballer *f, float v);
float Footballer_GetMoveSpeedScale(const Footballer *f);
// Stored only when 0 < value < 10.
void Footballer_SetMoveScale2(Footballer *f, float v);
float Footballer_GetMoveScale2(const Footballer *f);
float Footballer_GetSpareScale(const Footballer *f);
void Footballer_SetSpareScale(Footballer *f, float v);
float Footballer_GetSpareFloat(const Footballer *f, int i);
void Footballer_SetSpareFloat(Footballer *f, int i, float v);

// Timers, animation speed, exclusion.
// Now in milliseconds plus `delayMs`.
void Footballer_SetWatchTimer(Footballer *f, uint64_t delayMs);
int Footballer_IsWatchTimerPending(const Footballer *f);
int Footballer_HasAnimSpeed(const Footballer *f);
float Footballer_GetAnimSpeed(const Footballer *f);
void Footballer_SetAnimSpeed(Footballer *f, float speed);
void Footballer_ResetAnimSpeed(Footballer *f);
int Footballer_IsExcluded(const Footballer *f);
void Footballer_SetExcluded(Footballer *f, int32_t v);
// 1 unless the current animation is locked (property 4) or just started.
int Footballer_IsAnimUnlocked(const Footballer *f);
void Footballer_ClearAIFlag(Footballer *f);

// 1, 2, 4 ... 32 -> 1..6; 128 ... 2048 -> 7..11; anything else 0.
int Footballer_BitToNumber(int32_t mask);

// The footballer's Man, the action timers, the pass target and the
// selection live above the record; so does the player AI's record.
struct FootballerHooks {
    void (*actionTimerSetContactEvent)(Footballer *f, const ActionPlan *plan);
    int (*animPropIsCurrentFlag4OrFresh)(const Man *man);
    void (*manSetFacing)(Man *man, float xAngle, float facing, float zAngle, int withAnimation);
    void (*passTargetUpdateForFrameStep)(Footballer *f);
    int (*selectionFlag1)(int ignored, const Footballer *f);
    // Clears the player AI's "move scales set" mark of the man.
    void (*clearAIMoveScales)(Footballer *f);
};
// Installs the calls (null clears them).
void Footballer_SetHooks(const FootballerHooks *hooks);

// The touch kind a plan's kick class gives the footballer's contact; 0 for
// none (a first touch without the ball makes no contact of its own).
int Footballer_ContactKindOf(const Footballer *f, const ActionPlan *plan);
// The footballer's contact flag and touch kind from the plan's kick class.
void Footballer_ApplyContactClass(Footballer *f, const ActionPlan *plan);
