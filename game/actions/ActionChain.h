// Action chains: up to five animations played one after the other, their
// measure (where the chain takes the man, how far it turns him, when it
// first touches the ball) and the fitting of a chain to a target: the
// entries are stretched in time and shifted so that the man's ball contact
// lands on the predicted ball.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/ActionPlan.h"

#include <cstdint>

struct Footballer;
struct Man;

struct ChainMeasure {
    Vector4 totalDisplacement;
    Vector4 contactDisplacement;
    Vector4 secondContactDisplacement;
    float totalTurn;
    float contactTurn;
    float totalTime;
    float contactTime;
    int32_t contactFrames;
    float contactDistance;
    float contactDistanceSq;
    float secondContactDistanceSq;
    float weightSum;
};

// Tolerances of the fits.
constexpr float ACTIONCHAIN_TOLERANCE_XZ = 1.5f;
constexpr float ACTIONCHAIN_TOLERANCE_Y = 0.5f;
constexpr float ACTIONCHAIN_TOLERANCE_TURN = 0.78539819f;
constexpr float ACTIONCHAIN_START_POINT = 0.5f;

// Building. Appends return 1, or 0 when the chain is full (or the
// animation is not loaded); every append sets `built`, refused or not.
void ActionChain_Clear(ActionChain *chain);
int ActionChain_AddAnim(ActionChain *chain, int moveId, int mirrored);
int ActionChain_AddAnimRaw(ActionChain *chain, int animId, int mirrored, int requestedId);
int ActionChain_AddAnimAtRate(ActionChain *chain, int moveId, float rate);
int ActionChain_AddAnimGetEntry(ActionChain *chain, ActionChainEntry **outEntry, int moveId);
// Resolves and copies only: no rate, no mirroring, not prepared, `built`
// untouched.
int ActionChain_AddAnimPlain(ActionChain *chain, int moveId);
// Moves every entry up one and fills entry 0 like AddAnimPlain; the
// prepared form also prepares it and sets `built`.
int ActionChain_InsertAnimFirst(ActionChain *chain, int moveId);
int ActionChain_InsertAnimFirstPrepared(ActionChain *chain, int moveId);
// Appends an animation that carries on from the one the man is playing:
// his mirroring, his playing length factor and turn offset, with
// keepDisplacement his displacement change, and his contact raise.
int ActionChain_AddContinuation(ActionChain *chain, int animId, int requestedId, const Man *man, int keepDisplacement);
ActionChainEntry *ActionChain_GetEntry(ActionChain *chain, int i);
int ActionChain_GetLastAnimId(const ActionChain *chain);
int ActionChain_IsFull(const ActionChain *chain);
// Hands a module's prepared chain to the plan being executed: the plan
// takes a copy, loses its start-mode bit, and the module's chain is
// emptied so it is played once.
void ActionChain_HandOver(ActionChain *chain, ActionPlan *plan);
// The fixed-rate rule and the mirror rule (property 99 with move property 1).
void ActionChain_PrepareEntry(ActionChainEntry *entry);
// The fixed rate only while the entry's length was not set.
void ActionChain_ApplyFixedRate(ActionChainEntry *entry, int animId);
void ActionChain_ApplyMirrorRule(ActionChainEntry *entry, int animId, int requestedId);
void ActionChain_ApplyEntryFixedRate(ActionChainEntry *entry);
void ActionChain_ApplyEntryMirrorRule(ActionChainEntry *entry);
// Contact helpers: shift both contact points (marking the contact aligned);
// on the last entry only when it is a ball contact.
void ActionChain_ShiftEntryContacts(AnimInfoCopy *copy, float dx, float dy, float dz);
void ActionChain_ShiftLastContacts(ActionChain *chain, float dx, float dy, float dz);
void ActionChain_AlignLastContact(ActionChain *chain, float dx, float dz, float manHeight);
void ActionChain_ShiftEntry(ActionChainEntry *entry, const Vector4 *share, float manHeight);
// Replays the adjustments `source` records onto a fresh bank copy of the
// entry's animation, then prepares it.
void ActionChain_ReapplyAdjustments(ActionChainEntry *entry, const AnimInfoCopy *source, float manHeight);
// Completes a plan that no handler built a chain for (nothing while
// `built` is set).
void ActionChain_Finalise(ActionPlan *plan, int animId, Footballer *f);

// Entry kinds.
int ActionChain_IsBallContact(int animId);
int ActionChain_IsContactTimed(int animId);

// Measuring.
void ActionChain_Measure(ChainMeasure *m, const ActionChain *chain, float manHeight);
// The measure's parts: the displacements and weight sum, the turns, the
// times and contact frames.
void ActionChain_MeasureDisplacement(ChainMeasure *m, const ActionChain *chain, float manHeight);
void ActionChain_MeasureTurn(ChainMeasure *m, const ActionChain *chain);
void ActionChain_MeasureFrames(ChainMeasure *m, const ActionChain *chain);
// The measure's contact displacement alone.
void ActionChain_MeasureContactOffset(Vector4 *out, const ActionChain *chain, float manHeight);
// The predicted ball at a time (animation milliseconds from now), between
// the path's frames.
void ActionChain_BallPositionAt(Vector4 *out, float time);
const Vector4 *ActionChain_GetBallPathPoint(int i);

// Spreads a correction (chain frame) over the entries by their weights;
// mode 2 stretches contact-timed entries.
void ActionChain_Distribute(const ChainMeasure *m, ActionChain *chain, const Vector4 *correction, float manHeight,
                            int mode);
void ActionChain_DistributeToEntry(ActionChainEntry *entry, const Vector4 *share, float manHeight, int stretch);
// Moves the entries' contacts (or ends) later by their share of the slack.
void ActionChain_StretchTimes(const ChainMeasure *m, ActionChain *chain, float slack);
void ActionChain_StretchEntryTime(ActionChainEntry *entry, float x);

// Fits the plan's chain so the contact meets the predicted ball at the
// chain's contact time. flags bit 0: fail beyond 1.5 m in x or z. 1 on
// success, 0 for an empty chain or a failed tolerance (chain untouched).
int ActionChain_FitToTarget(ChainMeasure *m, ActionPlan *plan, Footballer *f, int flags, int turnToBall);

// The player AI's timed move: the contact meets the ball at time t (from
// the start point when startFlag is set, heading for the ball). Within
// 1.5 m and pi/4, the chain is stretched by the slack and the correction
// distributed; a man off the start point fails after adjusting. The result
// is also the footballer's action flag C.
int ActionChain_FitTimed(ChainMeasure *m, ActionChain *chain, Footballer *f, float t, const Vector4 *startPoint,
                         int startFlag);
// A directed dribble touch: from where the man stands (start mode 1) or
// where his current animation ends (the ball then met that much later),
// played in his end heading; within 1.5 m the last entry's exit is turned
// to the sector and the correction distributed.
int ActionChain_FitDirected(ChainMeasure *m, ActionChain *chain, Footballer *f, int startMode, int exitSector);
// A turn toward the ball leaving in a sector (9: the chain's own exit);
// within 1.5 m and pi/4.
int ActionChain_FitExitSector(ChainMeasure *m, ActionChain *chain, Footballer *f, int sector);
// A planned on-ball move: time and heading given, no tolerance.
int ActionChain_FitPlanned(ChainMeasure *m, ActionChain *chain, Footballer *f, float t, float heading);

struct ReachRequest {
    int32_t aimContact;
    int32_t distribute;
    int32_t stretch;
    int32_t check;
    int32_t correct;
    float leadTime;
    float minReach;
    float maxReach;
};
// Tackles and challenges: turns the chain to the ball (or keeps the man's
// heading), clamps the reach into the band when checking and spreads the
// correction when asked; *outInReach tells whether the ball was reached.
int ActionChain_FitReach(int *outInReach, ChainMeasure *m, ActionChain *chain, Footballer *f,
                         const ReachRequest *reach);

// Helpers.
float ActionChain_WrapAngle(float a);
float ActionChain_GetHeading(const Vector4 *v);
float ActionChain_PlanarLengthSq(const Vector4 *v);
// Rotation about y for -a.
void ActionChain_RotationForAngle(Matrix *out, float a);
int ActionChain_IsAtStartPoint(const Vector4 *point, const Footballer *f, int flag);
int ActionChain_IsTurnToTargetOn();
// True unless a requested check fails: |x| or |z| of the correction beyond
// 1.5 m, |y| beyond 0.5 m, the turn beyond pi/4.
int ActionChain_IsWithinTolerance(int checkXZ, int checkY, int checkTurn, const Vector4 *correction, float turn);
// World vector to the local frame of a heading (ahead is +x), and back.
void ActionChain_ToLocal(Vector4 *out, const Vector4 *v, float heading);
void ActionChain_ToWorld(Vector4 *out, const Vector4 *v, float heading);
