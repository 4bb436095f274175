// Challenges between two men of opposite teams: each in-play frame every
// active man's challenge state is examined (armed by a challenge flag or a
// contact opponent, evaluated into a contact class, resolved once ready),
// and failing that the current one-on-one duel's kick contact is checked.
// A resolved challenge chooses both men's reactions (stumble, fall, a slower
// or faster animation) and fills the challenge and foul reports. At most
// one challenge is resolved per frame.
#pragma once

#include "Core/math/MathFunctions.h"

struct Footballer;

// ---- the challenge record ----------------------------------------------------

// Challenge kinds of a record (6 none) and their kind bits.
enum ChallengeRecordKind {
    CHALLENGE_KIND_0 = 0,
    CHALLENGE_KIND_1 = 1,
    CHALLENGE_KIND_2 = 2,
    CHALLENGE_KIND_3 = 3,
    CHALLENGE_KIND_CONTACT = 4, // the duel's body contact and contest
    CHALLENGE_KIND_5 = 5,
    CHALLENGE_KIND_NONE = 6,
};
// Reaction requests: 1..3 choose a reaction move (1 the rows giving
// reaction 4, 2 those giving reaction 5, 3 all), 4 and 5 set a slow or fast
// animation speed.
enum ChallengeReactionRequest {
    CHALLENGE_REQUEST_NONE = 0,
    CHALLENGE_REQUEST_STUMBLE = 1,
    CHALLENGE_REQUEST_FALL = 2,
    CHALLENGE_REQUEST_ANY = 3,
    CHALLENGE_REQUEST_SLOW = 4,
    CHALLENGE_REQUEST_FAST = 5,
};
// The reaction a move gives the man (Footballer_SetReaction).
enum ChallengeReactionKind { CHALLENGE_REACTION_STUMBLE = 4, CHALLENGE_REACTION_FALL = 5 };
constexpr float CHALLENGE_SPEED_SLOW = 0.8f;
constexpr float CHALLENGE_SPEED_FAST = 1.2f;
// Outcomes: what the contact part of the report carries.
enum ChallengeOutcome {
    CHALLENGE_OUTCOME_NONE = 0,
    CHALLENGE_OUTCOME_TACKLE = 1,
    CHALLENGE_OUTCOME_CONTEST = 2,
    CHALLENGE_OUTCOME_BODY = 3, // also a contest whose carrier turns (property 31)
    CHALLENGE_OUTCOME_BODY_POINT = 4,
};

struct ChallengeRecord {
    int kind;
    float angle; // degrees -180..180
    int reactionB, reactionA;
    Footballer *manB; // the challenging man
    Footballer *manA; // his opponent
    int outcome;
    float contactValue;
    Vector4 contactPoint;
};

// Kind 6, angle 0, no requests, no men, outcome 0, contact value 1, the
// contact point at the ball.
void ChallengeEval_InitRecord(ChallengeRecord *r);
// 0 -> 1, 1 -> 2, 2 -> 4, 3 and 5 -> 8, 4 -> 16; 0 for anything else.
int ChallengeEval_KindBit(int kind);
// A man's challenge kind as a report kind: 1 -> 2, 2..4 and 6 -> 0, 5 -> 1,
// 7 and 8 (slides) -> 3, anything else 6.
int ChallengeEval_KindToReportKind(int challengeKind);

// Resolves a record: marks it resolved, keeps it as the last challenge,
// chooses both men's reactions and writes the reaction details.
void ChallengeEval_Resolve(const ChallengeRecord *r);
// The detail words of a record's outcome: 1 and 2 the opponent's challenge
// values (1 also starts a human slider's aftertouch), 4 his end heading.
void ChallengeEval_SetReactionDetails(const ChallengeRecord *r);
// 1 once a record was resolved since the frame start.
int ChallengeEval_IsResolved();
// The last resolved record (kept until the next frame start).
const ChallengeRecord *ChallengeEval_GetLastRecord();

// ---- match entries -------------------------------------------------------------

// Reports cleared, parameters set, verdict and contact defaults, the module
// timer created and stopped.
void ChallengeEval_Init();
// The module timer destroyed.
void ChallengeEval_DeInit();
// Reports, record and verdict cleared; the armed flag of all 22 men cleared
// (the referee's reset).
void ChallengeEval_ResetAll();
// The per-frame flags: has-challenge, foul, the record and its resolved
// flag, the verdict and the evaluation flag (the referee's frame start).
void ChallengeEval_FrameStart();
// The armed flags of the active men cleared (entry to restart pending).
void ChallengeEval_ClearActiveMen();
// The armed flags of all 22 men cleared.
void ChallengeEval_ClearAllStates();
// Each in-play frame from the referee: the per-man evaluation, then,
// failing that, the duel's kick-contact check; a resolved challenge fills
// the reports.
void ChallengeEval_UpdateReports();
// The update's report step: the resolved record and the verdict copied into
// both reports; nothing when no record was resolved this frame.
void ChallengeEval_FillReports();
// 1 when a man's challenge was resolved this frame.
int ChallengeEval_RunEvaluation();
// Every active man in order, up to the frame's first resolution.
void ChallengeEval_EvaluateAll();
// 1 when the current duel's kick contact resolved a challenge.
int ChallengeEval_CheckKickContact();

// ---- the duel's kick contact ----------------------------------------------------

// Contest results: who won the ball.
enum ChallengeContest { CHALLENGE_CONTEST_CHALLENGER = 0, CHALLENGE_CONTEST_CARRIER = 1, CHALLENGE_CONTEST_NEUTRAL = 2 };
// The contest table by |attribute 1 difference| with one draw r in 0..1.
int ChallengeEval_ContestByAttributes(int carrierAttr, int challengerAttr, float r);
// The same with the men's attribute 1 and a C-library draw.
int ChallengeEval_ContestStrength(const Footballer *carrier, const Footballer *challenger);
// The reaction request pair (carrier, challenger) of a contest result for a
// draw r in 0..1; 0 when there is none.
int ChallengeEval_OutcomeForDraw(int contest, float r, int *outCarrier, int *outChallenger);
// The same with a C-library draw.
int ChallengeEval_DrawOutcome(int contest, int *outCarrier, int *outChallenger);
// 0 when the code is outside 1..4, else 3 when the carrier's animation has
// property 31, else 2.
int ChallengeEval_ReactionForCode(const Footballer *carrier, int code);
// The duel's body contact of the challenger h on the carrier c; 1 when a
// challenge was resolved.
int ChallengeEval_TestBodyContact(Footballer *h, Footballer *c);
// The duel's contest; 1 when a challenge was resolved.
int ChallengeEval_TestContest(Footballer *h, Footballer *c);

// ---- angles, reactions, parameters --------------------------------------------

// b's heading less the bearing from a to b, degrees -180..180; 0 when
// either is missing.
float ChallengeEval_GetApproachAngle(const Footballer *a, const Footballer *b);
// Reaction moves (requests 1..3) or animation speeds (4, 5) for both men,
// B first; nothing unless both exist.
void ChallengeEval_ChooseReactions(Footballer *manA, Footballer *manB, int reactionB, int reactionA, int kindBit);
// The candidate rows of the reaction table for one man: the family, the
// request, then each filter that leaves at least one row (kind bit, angle
// or angle + 360, side, B's animation). avoidAnim < 0: no animation dropped.
// Returns the count; rows written up to `cap`.
int ChallengeEval_ReactionCandidates(int animId, int request, int kindBit, float angle, int side, int avoidAnim,
                                     int *outRows, int cap);
// Reaction table row: its move and the reaction it gives; 0 outside 0..60.
constexpr int CHALLENGE_REACTION_ROWS = 61;
int ChallengeEval_ReactionRowMove(int row);
int ChallengeEval_ReactionRowKind(int row);

// The challenge parameters: 0 the ball radius (the body-test radius), then
// 4, 5, 9, 12, 5; 0 outside 0..5. The tackle and challenge plans carry
// value 1 or 2 as the referee's challenge value.
constexpr int CHALLENGEEVAL_PARAMS = 6;
float ChallengeEval_GetParam(int index);
// The horizontal distance of two men; 0 when either is missing.
float ChallengeEval_GetDistance(const Footballer *a, const Footballer *b);
// The last contact of a body test (value 1.0 after the contact defaults).
void ChallengeEval_SetContactDefaults();
float ChallengeEval_GetLastContactValue();
void ChallengeEval_GetLastContactPoint(Vector4 *out);

// ---- per-man challenge states ----------------------------------------------------

// Contact classes of an evaluation.
enum ChallengeClass {
    CHALLENGE_CLASS_NONE = 0,
    CHALLENGE_CLASS_MISSED = 1,
    CHALLENGE_CLASS_CLEAN = 2,
    CHALLENGE_CLASS_FOUL = 3,
    CHALLENGE_CLASS_BODY = 4,
    CHALLENGE_CLASS_OTHER_MAN = 5,
};
// Footballer challenge kinds the evaluation reads (1..6 are known by number
// only; 7 and 8 are the slides).
constexpr int CHALLENGE_MAN_KIND_1 = 1;
constexpr int CHALLENGE_MAN_KIND_2 = 2;
constexpr int CHALLENGE_MAN_KIND_3 = 3;
constexpr int CHALLENGE_MAN_KIND_4 = 4;
constexpr int CHALLENGE_MAN_KIND_5 = 5;
constexpr int CHALLENGE_MAN_KIND_6 = 6;
constexpr int CHALLENGE_MAN_KIND_SLIDE_A = 7;
constexpr int CHALLENGE_MAN_KIND_SLIDE_B = 8;

struct ChallengeManState {
    int armed;
    int contactSeen;
    int engaged;
    float angle;
    int late;
    int ready;
    int sliding;
    int kind1;
    int tackleFoul, tackleResult, tackleInjury, tackleRed, tackleYellow;
    int opponentSlot;
    int cls;
    Footballer *opponent;
};

struct ChallengeEvalResult {
    int bodyHit, engaged, decided, hasOpponent, hasOpponentSlot;
    int tackleFoul, tackleResult, tackleInjury, tackleRed, tackleYellow;
    int cls;
    Footballer *opponent;
    int opponentSlot;
};

struct ChallengeDecision {
    int evaluate, finished, reset, tackle;
};

// Tackle-contact thresholds (metres of relative movement) and the weight of
// a point of attribute 1.
constexpr float CHALLENGE_TACKLE_THRESHOLD_BALL = 0.1f;
constexpr float CHALLENGE_TACKLE_THRESHOLD = 0.25f;
constexpr float CHALLENGE_ATTRIBUTE_WEIGHT = 0.005f;
constexpr float CHALLENGE_NEIGHBOUR_RADIUS_SQ = 2.25f;
constexpr float CHALLENGE_BEHIND_HEADING = 1.0f;

// The state of the man in (team, slot); null outside the table.
ChallengeManState *ChallengeEval_GetState(int team, int slot);
void ChallengeEval_ClearResult(ChallengeEvalResult *r);
// 1 when the man needs an evaluation this frame; the four flags written.
int ChallengeEval_NeedsEvaluation(ChallengeManState *state, ChallengeDecision *d, Footballer *man);
void ChallengeEval_ResetState(ChallengeManState *state, Footballer *man);
int ChallengeEval_EvaluateTackle(Footballer *man, ChallengeEvalResult *r);
void ChallengeEval_EvaluateFinished(Footballer *man, ChallengeEvalResult *r, const ChallengeManState *state);
void ChallengeEval_EvaluateContact(Footballer *man, ChallengeManState *state, ChallengeEvalResult *r);
void ChallengeEval_MergeResult(const ChallengeEvalResult *r, ChallengeManState *state, Footballer *man);
// Resolves a ready state; 1 when it got past the ready test (which ends the
// frame's evaluation).
int ChallengeEval_ResolveMan(ChallengeManState *state, Footballer *man);
// Steps 1 to 3 of one man's evaluation as one call.
void ChallengeEval_EvaluateMan(Footballer *man, const ChallengeDecision *d, ChallengeEvalResult *r,
                               ChallengeManState *state);
// late and (engaged or kind 1).
int ChallengeEval_StateIsActive(const ChallengeManState *state);
// In a challenge and his animation not finishing.
int ChallengeEval_IsInLiveChallenge(const Footballer *man);
// His current animation is past its second contact by more than a tick
// (never for an animation with property 101).
int ChallengeEval_IsAnimLate(const Footballer *man);
// The body tests: the man against the ball's movement (the last contact
// kept), and the first close neighbour whose bodies touch his.
int ChallengeEval_TestManBodies(Footballer *man);
int ChallengeEval_FindNeighbourContact(Footballer *man, Footballer **outMan);
// The duel's body test of the challenger: the same body test.
int ChallengeEval_TestBodyOverlap(Footballer *man);
int ChallengeEval_TestPair(Footballer *man, Footballer *other);
