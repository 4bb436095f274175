/*
 * Follows challenges from frame to frame, decides how they end and hands the outcome to the
 * reports. FrameStart clears the frame's record and verdict; UpdateReports then walks the active
 * men, gathers a result for a man whose challenge is running or starting, merges it into his state
 * and resolves it once ready. If no man gets that far, the kick contact between the ball man and
 * his challenger is tried. Both routes end in ChallengeEval_Resolve, which stores the record that
 * FillReports reads. The per-man states outlive the frame, and the body tests share one last
 * contact.
 */
#include "game/rules/ChallengeEval.h"

#include "Core/system/CRand.h"
#include "Core/system/Timer.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/AnimProp.h"
#include "game/actions/Reception.h"
#include "game/actions/Rumble.h"
#include "game/actions/Shield.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/Aftertouch.h"
#include "game/control/Selection.h"
#include "game/control/TackleOutcome.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/BodyCollision.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MenCollision.h"
#include "game/match/PitchGrid.h"
#include "game/match/Possession.h"
#include "game/rules/ChallengeAngle.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/Discipline.h"
#include "game/rules/FoulReport.h"

#include <cmath>

namespace {

// 1/32767, so that a CRand_Next() draw of 32767 becomes about 1.
constexpr float kFraction = 0.00003051851f;
constexpr int kTeams = 2, kSlots = 11;
constexpr int kKeeperSlot = 0;
// pi / 8, or 22.5 degrees: the headings of both men must differ by less than this for a contest.
constexpr float kContestHeadingLimit = 0.392699f;
constexpr float kPi = 3.14159265f;

// Animation properties read here.
constexpr int kPropCarrierTurned = 31;
// Same number as kPropChallengeA: the property is read on the carrier in one place and on the
// challenger in the other.
constexpr int kPropCarrierTurnedB = 45;
constexpr int kPropChallengeA = 45;
constexpr int kPropChallengeB = 46;
constexpr int kPropFollowHeld = 53;
constexpr int kPropFollowRound = 54;
constexpr int kPropNeverLate = 101;
// The carrier's action and touch kinds of a contest.
constexpr int kActionDribble = 28;
constexpr int kTouchDribble = 10;
// Brain sub-states of a man who does not count as having the ball.
constexpr int kBrainSubIdle[] = {0, 1, 2, 4};
// The selection lock of a man beaten in a clean tackle.
constexpr int kDisallowTackled = 4;
// Aftertouch mode started by a human's sliding tackle.
constexpr int kAftertouchTackle = 3;

float s_params[CHALLENGEEVAL_PARAMS] = {0.0f, 4.0f, 5.0f, 9.0f, 12.0f, 5.0f};
// The value and point of the latest body test, written on a miss as well and for whichever man was
// tested. Copy them into a record before another test runs.
float s_lastContactValue = 1.0f;
Vector4 s_lastContactPoint = {0.0f, 0.0f, 0.0f, 1.0f};
ChallengeRecord s_record;
// Set once a record is stored in this frame. s_evaluated is set when a man's state has been
// brought to a decision, which may happen without a record.
int s_resolved;
int s_evaluated;
// Filled while a challenge is resolved and handed to the report by FillReports. What the leading
// entries hold depends on the outcome.
float s_details[CHALLENGEREPORT_DETAILS];
ChallengeManState s_states[kTeams][kSlots];
TimerRecord *s_timer;

// Slot -1, which the states use for no opponent, gives nullptr here.
Footballer *OtherTeamMan(const Footballer *man, int slot)
{
    if (!man || slot < 0 || slot >= kSlots) return nullptr;
    return MatchEntities_GetMan(1 - Footballer_GetTeam(man), slot);
}

int IsKeeper(const Footballer *f) { return f && Footballer_GetSlot(f) == kKeeperSlot; }
int IsSliding(int challengeKind)
{
    return challengeKind == CHALLENGE_MAN_KIND_SLIDE_A || challengeKind == CHALLENGE_MAN_KIND_SLIDE_B;
}
int CurrentAnim(const Footballer *f)
{
    const Man *m = f ? Footballer_GetMan(f) : nullptr;
    return m ? ManAnim_GetAnimId(m) : -1;
}
int AnimHas(const Footballer *f, int property)
{
    const int anim = CurrentAnim(f);
    return anim >= 0 && AnimFlags_Test(nullptr, anim, property) ? 1 : 0;
}
int IsFinishing(const Footballer *f)
{
    const Man *m = f ? Footballer_GetMan(f) : nullptr;
    // Without a body the man counts as finishing, so ChallengeEval_IsInLiveChallenge does not take
    // him for live.
    return m ? AnimProp_IsCurrentFinishing(m) : 1;
}
float WrapAngle(float a)
{
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

// ---- records and resolution -----------------------------------------------------

} // namespace

void ChallengeEval_SetReactionDetails(const ChallengeRecord *r)
{
    if (!r) return;
    // Cleared first so that entries of an earlier outcome do not leak into one that fills fewer.
    for (float &d : s_details) d = 0.0f;
    Footballer *a = r->manA;
    switch (r->outcome) {
    case CHALLENGE_OUTCOME_TACKLE:
        if (a) {
            s_details[0] = Footballer_GetChallengeValueA(a);
            s_details[1] = Footballer_GetChallengeValueB(a);
        }
        // Sliding challenges are the ones reported as CHALLENGE_KIND_3, so aftertouch starts for a
        // human whose slide ended as a tackle.
        if (r->manB && r->kind == CHALLENGE_KIND_3 && g_tweak.enableAftertouch &&
            ActionRequest_IsHumanControlled(r->manB))
            Aftertouch_Start(r->manB, kAftertouchTackle);
        break;
    case CHALLENGE_OUTCOME_CONTEST:
        if (a) {
            s_details[0] = Footballer_GetChallengeValueA(a);
            s_details[1] = Footballer_GetChallengeValueB(a);
        }
        break;
    case CHALLENGE_OUTCOME_BODY_POINT:
        if (a) s_details[0] = Footballer_GetEndHeading(a);
        break;
    default: break;
    }
}

namespace {

// Returns whether the man can index s_states, not an index. The out-parameters are also written
// when the check fails, so use them after a result of 1.
int StateIndex(const Footballer *man, int *team, int *slot)
{
    if (!man) return 0;
    *team = Footballer_GetTeam(man);
    *slot = Footballer_GetSlot(man);
    return MatchEntities_IsValidTeam(*team) && *slot >= 0 && *slot < kSlots;
}

} // namespace

// ---- parameters, kinds, the record ----------------------------------------------

float ChallengeEval_GetParam(int index)
{
    if (index < 0 || index >= CHALLENGEEVAL_PARAMS) return 0.0f;
    // Entry 0 is read from the ball at each call, so the copy made in ChallengeEval_Init does not
    // matter here.
    return index == 0 ? Ball_GetRadius() : s_params[index];
}

float ChallengeEval_GetDistance(const Footballer *a, const Footballer *b)
{
    if (!a || !b) return 0.0f;
    const Vector4 *p = Footballer_GetPosition(a), *q = Footballer_GetPosition(b);
    const float dx = p->x - q->x, dz = p->z - q->z;
    return std::sqrt(dx * dx + dz * dz);
}

void ChallengeEval_SetContactDefaults() { s_lastContactValue = 1.0f; }
float ChallengeEval_GetLastContactValue() { return s_lastContactValue; }
void ChallengeEval_GetLastContactPoint(Vector4 *out)
{
    if (out) *out = s_lastContactPoint;
}

// One bit per group of kinds, matched against the kindMask of the reaction table. Kinds 3 and 5
// share a bit. A result of 0 matches no row, and the table search then ignores the kind.
int ChallengeEval_KindBit(int kind)
{
    switch (kind) {
    case CHALLENGE_KIND_0: return 1;
    case CHALLENGE_KIND_1: return 2;
    case CHALLENGE_KIND_2: return 4;
    case CHALLENGE_KIND_3:
    case CHALLENGE_KIND_5: return 8;
    case CHALLENGE_KIND_CONTACT: return 16;
    default: return 0;
    }
}

// Maps the challenge kind kept on the man to the kind used in records and discipline queries; the
// two enumerations are numbered separately.
int ChallengeEval_KindToReportKind(int challengeKind)
{
    switch (challengeKind) {
    case CHALLENGE_MAN_KIND_1: return CHALLENGE_KIND_2;
    case CHALLENGE_MAN_KIND_2:
    case CHALLENGE_MAN_KIND_3:
    case CHALLENGE_MAN_KIND_4:
    case CHALLENGE_MAN_KIND_6: return CHALLENGE_KIND_0;
    case CHALLENGE_MAN_KIND_5: return CHALLENGE_KIND_1;
    case CHALLENGE_MAN_KIND_SLIDE_A:
    case CHALLENGE_MAN_KIND_SLIDE_B: return CHALLENGE_KIND_3;
    default: return CHALLENGE_KIND_NONE;
    }
}

void ChallengeEval_InitRecord(ChallengeRecord *r)
{
    if (!r) return;
    *r = ChallengeRecord{};
    r->kind = CHALLENGE_KIND_NONE;
    r->contactValue = 1.0f;
    const BallState *ball = MatchEntities_GetBall();
    // Until a body contact supplies a point, the record uses the ball's position.
    r->contactPoint = ball ? ball->position : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

// Common end of both routes. The record is copied before the reactions are chosen, and a second
// call in the same frame would replace it, so callers stop after one.
void ChallengeEval_Resolve(const ChallengeRecord *r)
{
    if (!r) return;
    s_resolved = 1;
    s_record = *r;
    ChallengeEval_ChooseReactions(r->manA, r->manB, r->reactionB, r->reactionA, ChallengeEval_KindBit(r->kind));
    ChallengeEval_SetReactionDetails(r);
}

int ChallengeEval_IsResolved() { return s_resolved; }
const ChallengeRecord *ChallengeEval_GetLastRecord() { return &s_record; }

// ---- match entries -----------------------------------------------------------------

void ChallengeEval_Init()
{
    ChallengeReport_Clear();
    FoulReport_Clear();
    s_params[0] = Ball_GetRadius();
    Discipline_ClearVerdict();
    ChallengeEval_SetContactDefaults();
    // The timer is kept when Init runs again and is merely stopped, so repeated calls do not
    // create more of them.
    if (!s_timer) s_timer = Timer_Create();
    if (s_timer) Timer_Stop(s_timer);
}

void ChallengeEval_DeInit()
{
    if (s_timer) Timer_Destroy(&s_timer);
    s_timer = nullptr;
}

void ChallengeEval_ResetAll()
{
    ChallengeReport_Clear();
    FoulReport_Clear();
    ChallengeAngle_Reset();
    ChallengeEval_InitRecord(&s_record);
    s_resolved = 0;
    Discipline_ClearVerdict();
    ChallengeEval_ClearAllStates();
}

// Unlike ChallengeEval_ResetAll this leaves the per-man states alone, since a challenge runs over
// several frames. The reaction moves given last also stay.
void ChallengeEval_FrameStart()
{
    ChallengeReport_ClearFlag();
    FoulReport_ClearFlag();
    ChallengeEval_InitRecord(&s_record);
    s_resolved = 0;
    Discipline_ClearVerdict();
    s_evaluated = 0;
}

// Disarming is enough: the remaining fields are rebuilt by ChallengeEval_ResetState when the man's
// next challenge starts.
void ChallengeEval_ClearActiveMen()
{
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it))
        if (ChallengeManState *st = ChallengeEval_GetState(Footballer_GetTeam(f), Footballer_GetSlot(f)))
            st->armed = 0;
}

void ChallengeEval_ClearAllStates()
{
    for (auto &team : s_states)
        for (ChallengeManState &st : team) st.armed = 0;
}

void ChallengeEval_UpdateReports()
{
    // The kick test runs when no man was brought to a decision. A decision that stores no record,
    // such as a plain miss, still keeps it from running, and FillReports then returns at once.
    if (!ChallengeEval_RunEvaluation() && !ChallengeEval_CheckKickContact()) return;
    ChallengeEval_FillReports();
}

void ChallengeEval_FillReports()
{
    if (!s_resolved) return;
    const ChallengeRecord *r = &s_record;
    ChallengeReport_SetFromRecord(r, Discipline_IsLastDefender(r->manB, nullptr),
                                  Discipline_IsLastDefender(r->manA, nullptr));
    // The verdict was left in the discipline module while the man was resolved, and FrameStart
    // clears it, so it has to be read in the same frame.
    const int foul = Discipline_IsFoul();
    const int injury = Discipline_GetInjury();
    if (foul) {
        Footballer *offender = Discipline_GetOffender();
        Vector4 position;
        Discipline_GetPosition(&position);
        FoulReport_Set(offender, Discipline_GetVictim(), injury);
        FoulReport_SetCard(Discipline_GetCard());
        FoulReport_SetPosition(&position);
        // The record's angle is measured from manB towards manA, so the report must know whether
        // the offender is manB.
        FoulReport_SetAngle(FoulReport_AngleFromOffender(r->angle, r->manB == offender));
    }
    ChallengeReport_SetContactPart(r, s_details);
    const int manKind = r->manB ? Footballer_GetChallengeKind(r->manB) : 0;
    if (r->manB && r->manA)
        Rumble_OnChallenge(r->manA, r->manB, r->outcome != CHALLENGE_OUTCOME_NONE, foul, manKind);
    if (foul) Reception_NoteChallenge(r->manB, r->manA, foul, injury, manKind);
}

// ---- the duel's kick contact -------------------------------------------------------

namespace {

// Chances by attribute difference: stronger is the share of the better man, weaker that of the
// other, and what is left of 1 is neutral.
struct ContestRow {
    int min, max;
    float stronger, weaker;
};
const ContestRow kContest[] = {
    {0, 0, 0.45f, 0.45f},    {1, 5, 0.5f, 0.41f},     {6, 10, 0.55f, 0.37f},   {11, 20, 0.6f, 0.33f},
    {21, 30, 0.65f, 0.29f},  {31, 40, 0.7f, 0.25f},   {41, 50, 0.75f, 0.21f},  {51, 60, 0.8f, 0.17f},
    {61, 70, 0.85f, 0.13f},  {71, 80, 0.9f, 0.09f},   {81, 100, 0.95f, 0.05f},
};

} // namespace

// Picks the row by the absolute difference and walks r through its shares. With 70 against 58 the
// difference is 12, so the better man wins below 0.6, the other below 0.93, and the rest is
// neutral.
int ChallengeEval_ContestByAttributes(int carrierAttr, int challengerAttr, float r)
{
    const int diff = carrierAttr > challengerAttr ? carrierAttr - challengerAttr : challengerAttr - carrierAttr;
    // Starting from the last row covers differences above 100, which no range contains.
    const ContestRow *row = &kContest[sizeof(kContest) / sizeof(kContest[0]) - 1];
    for (const ContestRow &c : kContest)
        if (diff >= c.min && diff <= c.max) {
            row = &c;
            break;
        }
    const int carrierStronger = carrierAttr > challengerAttr;
    const int stronger = carrierStronger ? CHALLENGE_CONTEST_CARRIER : CHALLENGE_CONTEST_CHALLENGER;
    // Equal men: either way the challenger wins.
    const int weaker = carrierAttr == challengerAttr ? CHALLENGE_CONTEST_CHALLENGER
                       : carrierStronger             ? CHALLENGE_CONTEST_CHALLENGER
                                                     : CHALLENGE_CONTEST_CARRIER;
    if (r < row->stronger) return stronger;
    if (r < row->stronger + row->weaker) return weaker;
    return CHALLENGE_CONTEST_NEUTRAL;
}

int ChallengeEval_ContestStrength(const Footballer *carrier, const Footballer *challenger)
{
    if (!carrier || !challenger) return CHALLENGE_CONTEST_NEUTRAL;
    const ManRef c = Footballer_GetId(carrier), h = Footballer_GetId(challenger);
    const int ca = MatchPlayer_GetAttribute(c.team, c.slot, 1);
    const int ha = MatchPlayer_GetAttribute(h.team, h.slot, 1);
    return ChallengeEval_ContestByAttributes(ca, ha, (float)CRand_Next() * kFraction);
}

// Turns the contest result into a reaction code for each man. The limits are cumulative: when the
// carrier wins, 0.03, 0.08 and 0.28 mean shares of 3, 5, 20 and 72 percent. A neutral contest
// yields nothing in 80 percent of draws, and the out-parameters are then left untouched.
int ChallengeEval_OutcomeForDraw(int contest, float r, int *outCarrier, int *outChallenger)
{
    int c = 0, h = 0;
    switch (contest) {
    case CHALLENGE_CONTEST_CHALLENGER:
        if (r < 0.03f) c = 2, h = 1;
        else if (r < 0.23f) c = 2, h = 0;
        else if (r < 0.88f) c = 1, h = 0;
        else c = 0, h = 5;
        break;
    case CHALLENGE_CONTEST_CARRIER:
        if (r < 0.03f) c = 1, h = 2;
        else if (r < 0.08f) c = 0, h = 2;
        else if (r < 0.28f) c = 0, h = 1;
        else c = 0, h = 4;
        break;
    case CHALLENGE_CONTEST_NEUTRAL:
        if (r < 0.1f) c = 1, h = 1;
        else if (r < 0.2f) c = 2, h = 2;
        else return 0;
        break;
    default: return 0;
    }
    if (outCarrier) *outCarrier = c;
    if (outChallenger) *outChallenger = h;
    return 1;
}

// Uses a fresh random number, separate from the one that settled the contest.
int ChallengeEval_DrawOutcome(int contest, int *outCarrier, int *outChallenger)
{
    return ChallengeEval_OutcomeForDraw(contest, (float)CRand_Next() * kFraction, outCarrier, outChallenger);
}

// Codes outside 1 to 4 give no outcome. In a contest the carrier's code is passed, so a draw of 0
// for him gives none even if the challenger reacts.
int ChallengeEval_ReactionForCode(const Footballer *carrier, int code)
{
    if (code < 1 || code > 4) return CHALLENGE_OUTCOME_NONE;
    return AnimHas(carrier, kPropCarrierTurned) ? CHALLENGE_OUTCOME_BODY : CHALLENGE_OUTCOME_CONTEST;
}

int ChallengeEval_TestBodyContact(Footballer *h, Footballer *c)
{
    if (!h || !c) return 0;
    const int p53 = AnimHas(h, kPropFollowHeld), p54 = AnimHas(h, kPropFollowRound);
    // The overlap test is run just for property 54, so the shared contact point is fresh only when
    // hit is set.
    const int hit = p54 && ChallengeEval_TestBodyOverlap(h);
    // Contact counts either when an animation with one of the properties is finishing or when the
    // overlap test hits, whichever comes first.
    if (!(((p53 || p54) && IsFinishing(h)) || hit)) return 0;
    ChallengeRecord r;
    ChallengeEval_InitRecord(&r);
    r.kind = CHALLENGE_KIND_CONTACT;
    r.manB = h;
    r.manA = c;
    r.angle = ChallengeEval_GetApproachAngle(h, c);
    r.reactionA = CHALLENGE_REQUEST_STUMBLE;
    if (hit) {
        r.outcome = CHALLENGE_OUTCOME_BODY_POINT;
        r.contactPoint = s_lastContactPoint;
        r.contactValue = s_lastContactValue;
    } else {
        r.outcome = CHALLENGE_OUTCOME_BODY;
    }
    ChallengeEval_Resolve(&r);
    return 1;
}

// A contest needs a ball just kicked by a dribbling carrier, a challenger without either challenge
// property, and both men heading nearly the same way. The cheap conditions come first, so random
// numbers are drawn only for a contest that really takes place.
int ChallengeEval_TestContest(Footballer *h, Footballer *c)
{
    if (!h || !c || !Shield_IsInRange()) return 0;
    const BallState *ball = MatchEntities_GetBall();
    if (!ball || !Ball_WasJustKicked(ball)) return 0;
    if (Footballer_GetActionKind(c) != kActionDribble || Footballer_GetTouchKind(c) != kTouchDribble) return 0;
    if (AnimHas(h, kPropChallengeA) || AnimHas(h, kPropChallengeB)) return 0;
    if (std::fabs(WrapAngle(Footballer_GetHeading(h) - Footballer_GetHeading(c))) >= kContestHeadingLimit) return 0;
    int first = 0, second = 0;
    if (!ChallengeEval_DrawOutcome(ChallengeEval_ContestStrength(c, h), &first, &second)) return 0;
    ChallengeRecord r;
    ChallengeEval_InitRecord(&r);
    r.kind = CHALLENGE_KIND_CONTACT;
    r.manB = h;
    r.reactionB = second;
    r.manA = c;
    // The drawn codes serve directly as reaction requests, so their numbers must stay in step with
    // the request constants.
    r.reactionA = first;
    r.angle = ChallengeEval_GetApproachAngle(h, c);
    r.outcome = ChallengeEval_ReactionForCode(c, first);
    ChallengeEval_Resolve(&r);
    return 1;
}

int ChallengeEval_CheckKickContact()
{
    Footballer *c = Shield_GetBallMan(), *h = Shield_GetChallenger();
    if (!c || !h) return 0;
    // A carrier with one of these properties gets the body contact test alone; the contest is not
    // tried if that fails.
    if (AnimHas(c, kPropCarrierTurned) || AnimHas(c, kPropCarrierTurnedB)) return ChallengeEval_TestBodyContact(h, c);
    return ChallengeEval_TestContest(h, c);
}

// ---- body tests -----------------------------------------------------------------------

int ChallengeEval_TestManBodies(Footballer *man)
{
    if (!man) return 0;
    MenCollisionBallQuery q{Footballer_GetId(man), BODYSET_ALL, 1, ChallengeEval_GetParam(0)};
    BodyContact contact{};
    const int hit = MenCollision_TestChallengeBodies(&contact, &q);
    s_lastContactPoint = contact.point;
    s_lastContactValue = contact.t;
    // Keeps the point from lying lower than the centre of a ball resting on ground at height 0.
    if (hit && s_lastContactPoint.y < q.radius) s_lastContactPoint.y = q.radius;
    return hit ? 1 : 0;
}

int ChallengeEval_TestBodyOverlap(Footballer *man) { return ChallengeEval_TestManBodies(man); }

int ChallengeEval_TestPair(Footballer *man, Footballer *other)
{
    if (!man || !other) return 0;
    MenCollisionPairQuery q{Footballer_GetId(man), Footballer_GetId(other), BODYSET_ALL, BODYSET_ALL, 0};
    BodyContact contact{};
    return MenCollision_TestBodies(&contact, &q) ? 1 : 0;
}

// Returns the first touching neighbour in grid order, not the nearest. Team-mates are included, so
// callers must compare teams themselves.
int ChallengeEval_FindNeighbourContact(Footballer *man, Footballer **outMan)
{
    if (outMan) *outMan = nullptr;
    if (!man) return 0;
    const ManRef self = Footballer_GetId(man);
    const int n = PitchGrid_GetNeighbourCount(self);
    const Vector4 *p = Footballer_GetPosition(man);
    for (int k = 0; k < n; k++) {
        const ManRef ref = PitchGrid_GetNeighbour(self, k);
        if (ref.team == self.team && ref.slot == self.slot) continue;
        Footballer *other = MatchEntities_GetManByRef(ref);
        if (!other) continue;
        const Vector4 *q = Footballer_GetPosition(other);
        const float dx = q->x - p->x, dz = q->z - p->z;
        // The squared distance rejects far men before the costlier body test.
        if (dx * dx + dz * dz >= CHALLENGE_NEIGHBOUR_RADIUS_SQ) continue;
        if (!ChallengeEval_TestPair(man, other)) continue;
        if (outMan) *outMan = other;
        return 1;
    }
    return 0;
}

// ---- per-man states ---------------------------------------------------------------------

ChallengeManState *ChallengeEval_GetState(int team, int slot)
{
    if (!MatchEntities_IsValidTeam(team) || slot < 0 || slot >= kSlots) return nullptr;
    return &s_states[team][slot];
}

void ChallengeEval_ClearResult(ChallengeEvalResult *r)
{
    if (!r) return;
    *r = ChallengeEvalResult{};
    r->opponentSlot = -1;
    r->cls = CHALLENGE_CLASS_NONE;
}

// Reads late as the previous merge left it, not the animation as it is now.
int ChallengeEval_StateIsActive(const ChallengeManState *st)
{
    return st && st->late && (st->engaged || st->kind1);
}

int ChallengeEval_IsInLiveChallenge(const Footballer *man)
{
    return man && Footballer_IsInChallenge(man) && !IsFinishing(man);
}

int ChallengeEval_IsAnimLate(const Footballer *man)
{
    const Man *m = man ? Footballer_GetMan(man) : nullptr;
    if (!m) return 0;
    const int anim = ManAnim_GetAnimId(m);
    if (anim < 0 || AnimFlags_Test(nullptr, anim, kPropNeverLate)) return 0;
    const AnimInfoCopy *copy = ManAnim_GetCopy(m);
    if (!copy) return 0;
    const int contact = (int)AnimInfo_GetSecondContactFrame(copy);
    // Late begins more than one frame step after the second contact. With a contact at 300 and a
    // step of 20, a frame value of 320 is not late but 321 is.
    return contact + FrameTiming_GetMsPerFrame() < (int)ManAnim_GetFrame(m);
}

// Decides whether the man is evaluated and by which path. An unarmed man starts a new challenge
// through his flag or a contact opponent, and both ask for a state reset; the contact opponent
// also selects the tackle path. An armed man carries on with the state he has.
int ChallengeEval_NeedsEvaluation(ChallengeManState *st, ChallengeDecision *d, Footballer *man)
{
    *d = ChallengeDecision{};
    d->evaluate = st->armed;
    if (!st->armed) {
        if (Footballer_GetChallengeFlag2(man)) {
            d->evaluate = d->reset = 1;
        } else if (Footballer_GetContactOpponent(man) != -1) {
            d->evaluate = d->reset = d->tackle = 1;
        } else {
            return 0;
        }
    }
    const int live = ChallengeEval_IsInLiveChallenge(man);
    int lateEngaged = 0;
    // On a reset the stored state still belongs to an earlier challenge, so it must not be
    // consulted.
    if (!d->reset) {
        lateEngaged = ChallengeEval_StateIsActive(st);
        if (st->sliding && st->opponent)
            Footballer_SetChallenge(man, Footballer_GetId(st->opponent), CHALLENGE_MAN_KIND_SLIDE_B, 0);
        d->tackle = 0;
    }
    d->finished = !live || lateEngaged;
    return d->evaluate;
}

// Starts a challenge afresh and arms it. The angle to the holder is taken here and later serves as
// the first angle of the discipline query, while sliding and kind1 keep the kind the challenge
// started with.
void ChallengeEval_ResetState(ChallengeManState *st, Footballer *man)
{
    *st = ChallengeManState{};
    st->opponentSlot = -1;
    st->cls = CHALLENGE_CLASS_NONE;
    st->armed = 1;
    if (Possession_HasHolder()) {
        Footballer *holder = Possession_GetHolder();
        st->opponent = holder;
        st->angle = ChallengeEval_GetApproachAngle(man, holder);
    }
    const int kind = Footballer_GetChallengeKind(man);
    st->sliding = IsSliding(kind);
    st->kind1 = kind == CHALLENGE_MAN_KIND_1;
}

// Decides a contact tackle at once, without following it over frames. Without a valid opponent the
// cleared result stands and nothing is decided.
int ChallengeEval_EvaluateTackle(Footballer *man, ChallengeEvalResult *r)
{
    Footballer *opp = OtherTeamMan(man, Footballer_GetContactOpponent(man));
    if (!opp) return 0;
    // Any one of these signs is enough; otherwise the opponent's brain sub-state must lie outside
    // the idle list. Together with a ball on the ground this selects the separate threshold.
    int hasBall = opp == Possession_GetHolder() || opp == Possession_GetContactMan() || Footballer_HasBall(opp) ||
                  Footballer_GetBrainState(opp) != 0;
    if (!hasBall) {
        const int sub = Footballer_GetBrainSubState(opp);
        hasBall = 1;
        for (int idle : kBrainSubIdle)
            if (sub == idle) hasBall = 0;
    }
    const BallState *ball = MatchEntities_GetBall();
    const float threshold =
        hasBall && ball && Ball_IsOnGround(ball) ? CHALLENGE_TACKLE_THRESHOLD_BALL : CHALLENGE_TACKLE_THRESHOLD;
    const Vector4 *mp = Footballer_GetPreviousPosition(man), *m = Footballer_GetPosition(man);
    const Vector4 *op = Footballer_GetPreviousPosition(opp), *o = Footballer_GetPosition(opp);
    // Displacement since the previous position, the man's minus the opponent's: two men running
    // side by side at the same speed give 0.
    const float dx = (mp->x - m->x) - (op->x - o->x);
    const float dz = (mp->z - m->z) - (op->z - o->z);
    const int attrDiff = Attributes_Get(Footballer_GetId(man), 1, 1) - Attributes_Get(Footballer_GetId(opp), 1, 1);
    const float moved = std::fabs(dx > dz ? dx : dz) + CHALLENGE_ATTRIBUTE_WEIGHT * (float)attrDiff;
    r->cls = moved > threshold ? CHALLENGE_CLASS_FOUL : CHALLENGE_CLASS_MISSED;
    r->bodyHit = ChallengeEval_TestManBodies(man);
    r->engaged = r->decided = 1;
    r->hasOpponent = r->hasOpponentSlot = 1;
    r->opponent = opp;
    r->opponentSlot = Footballer_GetSlot(opp);
    return 1;
}

void ChallengeEval_EvaluateFinished(Footballer *man, ChallengeEvalResult *r, const ChallengeManState *st)
{
    // Kind-1 challenges are closed by ChallengeEval_MergeResult when the animation is late, so
    // nothing is decided here.
    if (st->kind1) return;
    r->decided = 1;
    if (st->engaged) {
        r->cls = CHALLENGE_CLASS_FOUL;
        r->opponent = OtherTeamMan(man, st->opponentSlot);
        r->hasOpponent = 1;
    } else {
        r->cls = CHALLENGE_CLASS_MISSED;
    }
}

namespace {

void SetOpponent(ChallengeEvalResult *r, Footballer *opp, int withSlot)
{
    r->opponent = opp;
    r->hasOpponent = 1;
    // Without withSlot the slot already in the state survives, because merging copies only what is
    // flagged.
    if (withSlot) {
        r->opponentSlot = opp ? Footballer_GetSlot(opp) : -1;
        r->hasOpponentSlot = 1;
    }
}

// Contact step for tsTackling, where TackleOutcome_Resolve supplies the result. Later resolution
// reads the tackle fields rather than cls, so what counts here is mainly whether the result is
// marked decided.
void ContactWithTackling(Footballer *man, ChallengeManState *st, ChallengeEvalResult *r, int hit,
                         Footballer *neighbour)
{
    Footballer *tackled = nullptr;
    if (!neighbour) {
        if (!hit) {
            // An engaged man who touches nothing any more starts over, with a new angle and no
            // engagement.
            if (st->engaged) ChallengeEval_ResetState(st, man);
            return;
        }
        tackled = Possession_GetHolder();
    } else {
        if (Footballer_GetTeam(neighbour) == Footballer_GetTeam(man)) return;
        tackled = neighbour;
    }
    int foul = 0, injury = 0, yellow = 0, red = 0;
    const int result = TackleOutcome_Resolve(man, tackled, st->sliding ? TACKLEOUTCOME_KIND_SLIDE : 0, &foul,
                                             &injury, &yellow, &red);
    r->tackleResult = result;
    r->tackleFoul = foul;
    r->tackleInjury = injury;
    r->tackleYellow = yellow;
    r->tackleRed = red;
    const int holder = Possession_HasHolder();
    const int neighbourSlot = neighbour ? Footballer_GetSlot(neighbour) : -1;
    if (result == 1 && !foul) {
        if (holder) {
            r->decided = 1;
            r->cls = CHALLENGE_CLASS_CLEAN;
            SetOpponent(r, tackled, 1);
        } else {
            // Without a holder nothing is decided, so the man stays armed and is tested again in
            // the next frame.
            r->cls = CHALLENGE_CLASS_MISSED;
        }
    } else if (result == 1) {
        if (hit) {
            r->decided = 1;
            r->cls = CHALLENGE_CLASS_BODY;
            SetOpponent(r, tackled, 0);
        } else if (holder) {
            r->decided = r->engaged = 1;
            r->cls = CHALLENGE_CLASS_FOUL;
            SetOpponent(r, tackled, 0);
            r->opponentSlot = neighbourSlot;
            r->hasOpponentSlot = 1;
        } else {
            r->cls = CHALLENGE_CLASS_MISSED;
        }
    } else {
        r->decided = r->engaged = 1;
        r->cls = CHALLENGE_CLASS_FOUL;
        SetOpponent(r, tackled, 0);
        r->opponentSlot = neighbourSlot;
        r->hasOpponentSlot = 1;
    }
}

// A body hit decides the challenge as clean even if the man was engaged with an opponent before.
// Without a hit, the first touch of an opponent engages him but decides nothing.
void ContactKind1(ChallengeManState *st, ChallengeEvalResult *r, int hit, Footballer *man, Footballer *neighbour)
{
    if (!hit) {
        if (neighbour && Footballer_GetTeam(neighbour) != Footballer_GetTeam(man) && !st->engaged) {
            r->engaged = 1;
            r->cls = CHALLENGE_CLASS_FOUL;
            SetOpponent(r, neighbour, 1);
        }
        return;
    }
    r->bodyHit = 1;
    if (Possession_HasHolder()) {
        r->engaged = 1;
        SetOpponent(r, Possession_GetHolder(), 1);
    }
    r->decided = 1;
    r->cls = CHALLENGE_CLASS_CLEAN;
}

// Without a body hit it takes two frames to decide. If frame 1 touches slot 7, the man is engaged;
// in frame 2, slot 7 again gives a foul class, slot 4 gives OTHER_MAN, and touching nobody resets
// the state.
void ContactOther(Footballer *man, ChallengeManState *st, ChallengeEvalResult *r, int hit, Footballer *neighbour)
{
    if (!hit) {
        if (neighbour) {
            if (Footballer_GetTeam(neighbour) == Footballer_GetTeam(man)) return;
            SetOpponent(r, neighbour, 1);
            if (st->engaged) {
                r->decided = 1;
                // The state still holds the slot from the earlier frame, because this frame's
                // result is merged afterwards.
                r->cls = Footballer_GetSlot(neighbour) == st->opponentSlot ? CHALLENGE_CLASS_FOUL
                                                                           : CHALLENGE_CLASS_OTHER_MAN;
            } else {
                r->engaged = 1;
            }
        } else if (st->engaged) {
            ChallengeEval_ResetState(st, man);
        }
        return;
    }
    r->bodyHit = 1;
    if (st->engaged) {
        r->decided = 1;
        r->cls = CHALLENGE_CLASS_BODY;
        SetOpponent(r, OtherTeamMan(man, st->opponentSlot), 0);
        return;
    }
    r->decided = 1;
    if (!Possession_HasHolder()) {
        r->cls = CHALLENGE_CLASS_CLEAN;
        return;
    }
    Footballer *holder = Possession_GetHolder();
    SetOpponent(r, holder, 1);
    const Vector4 *p = Footballer_GetPosition(man), *h = Footballer_GetPosition(holder);
    const float toHolder = std::atan2(h->z - p->z, h->x - p->x);
    // A small difference means the holder faces along the line from the challenger, who is thus
    // behind him: that is body contact, from elsewhere it is clean.
    const float diff = WrapAngle(Footballer_GetHeading(holder) - toHolder);
    r->cls = std::fabs(diff) < CHALLENGE_BEHIND_HEADING ? CHALLENGE_CLASS_BODY : CHALLENGE_CLASS_CLEAN;
}

} // namespace

void ChallengeEval_EvaluateContact(Footballer *man, ChallengeManState *st, ChallengeEvalResult *r)
{
    const int tackling = g_tweak.tsTackling;
    int hit = 0;
    Footballer *neighbour = nullptr;
    // With tsTackling the tests go on after contact was seen, which refreshes the shared contact
    // point although the result is no longer evaluated.
    if (tackling || !st->contactSeen) {
        hit = ChallengeEval_TestManBodies(man);
        ChallengeEval_FindNeighbourContact(man, &neighbour);
    }
    if (st->contactSeen) return;
    if (tackling) ContactWithTackling(man, st, r, hit, neighbour);
    else if (st->kind1) ContactKind1(st, r, hit, man, neighbour);
    else ContactOther(man, st, r, hit, neighbour);
}

// Copies only what the result flags, so an empty result keeps the opponent and the engagement.
// Contact and engagement are latched: they are set here and cleared by a state reset.
void ChallengeEval_MergeResult(const ChallengeEvalResult *r, ChallengeManState *st, Footballer *man)
{
    if (r->bodyHit) st->contactSeen = 1;
    if (r->engaged) st->engaged = 1;
    if (r->hasOpponent) st->opponent = r->opponent;
    if (r->hasOpponentSlot) st->opponentSlot = r->opponentSlot;
    // Refreshed after the evaluation and first used for the next frame's decision, except for the
    // kind-1 handling below.
    st->late = ChallengeEval_IsAnimLate(man);
    if (r->decided) {
        // Deciding normally disarms, so the man is not resolved again next frame. A kind-1
        // challenge stays armed until its animation is late.
        if (!(st->kind1 && !st->late)) st->armed = 0;
        st->ready = 1;
        st->cls = r->cls;
        st->tackleFoul = r->tackleFoul;
        st->tackleResult = r->tackleResult;
        st->tackleInjury = r->tackleInjury;
        st->tackleRed = r->tackleRed;
        st->tackleYellow = r->tackleYellow;
    } else if (st->kind1) {
        st->ready = 0;
        if (st->late) {
            st->armed = 0;
            st->ready = 1;
        }
        if (r->cls != CHALLENGE_CLASS_MISSED) st->cls = r->cls;
    }
}

namespace {

// The referee's contact verdict, read back as foul or not.
int JudgeContact(const DisciplineQuery *q)
{
    Discipline_JudgeContact(q);
    return Discipline_IsFoul();
}

} // namespace

// Turns a ready state into the final class, asks for a verdict where needed and builds the record.
// The challenger becomes manB, his opponent manA.
int ChallengeEval_ResolveMan(ChallengeManState *st, Footballer *man)
{
    if (!st->ready) return 0;
    Footballer *opp = st->opponent;
    DisciplineQuery q;
    Discipline_InitQuery(&q);
    q.kind = ChallengeEval_KindToReportKind(Footballer_GetChallengeKind(man));
    q.contact = st->contactSeen;
    // The first angle dates from the start of the challenge, the second is taken now. The record
    // also carries the first.
    q.firstAngle = st->angle;
    q.secondAngle = opp ? ChallengeEval_GetApproachAngle(man, opp) : 0.0f;
    q.challenger = man;
    q.victim = opp;
    const int holderIsKeeper = MatchEntities_IsKeeperHolding();
    int cls;
    const int tackling = g_tweak.tsTackling;
    if (tackling) {
        if (holderIsKeeper) {
            cls = CHALLENGE_CLASS_NONE;
        } else if (st->tackleResult == 0) {
            // This path relies on the tackle fields alone; st->cls is not read.
            cls = CHALLENGE_CLASS_MISSED;
        } else if ((IsSliding(Footballer_GetChallengeKind(man)) && st->tackleFoul == 1) ||
                   g_tweak.forceFoulResultYellowCard || g_tweak.forceFoulResultRedCard) {
            Discipline_JudgeSlide(&q, st->tackleRed, st->tackleYellow, st->tackleInjury == 1);
            cls = Discipline_IsFoul() ? CHALLENGE_CLASS_FOUL : CHALLENGE_CLASS_BODY;
        } else {
            if (opp) Selection_DisallowMan(opp, kDisallowTackled);
            cls = CHALLENGE_CLASS_CLEAN;
        }
    } else {
        switch (st->cls) {
        case CHALLENGE_CLASS_MISSED:
        case CHALLENGE_CLASS_CLEAN: cls = st->cls; break;
        case CHALLENGE_CLASS_FOUL:
            // OTHER_MAN serves as a marker here: with a holder the contact goes to the referee,
            // without one it becomes BODY and is not judged.
            cls = Possession_HasHolder() ? CHALLENGE_CLASS_OTHER_MAN : CHALLENGE_CLASS_BODY;
            if (cls == CHALLENGE_CLASS_OTHER_MAN)
                cls = JudgeContact(&q) ? CHALLENGE_CLASS_FOUL : CHALLENGE_CLASS_BODY;
            break;
        case CHALLENGE_CLASS_BODY:
            cls = JudgeContact(&q) ? CHALLENGE_CLASS_FOUL : CHALLENGE_CLASS_CLEAN;
            break;
        case CHALLENGE_CLASS_OTHER_MAN:
            cls = JudgeContact(&q) ? CHALLENGE_CLASS_FOUL : CHALLENGE_CLASS_BODY;
            break;
        default: cls = CHALLENGE_CLASS_NONE; break;
        }
        // A ball in the keeper's hands cannot be won cleanly. As this is the path without
        // tsTackling, the miss below then stores no record.
        if (holderIsKeeper && cls == CHALLENGE_CLASS_CLEAN) cls = CHALLENGE_CLASS_MISSED;
    }
    ChallengeRecord r;
    ChallengeEval_InitRecord(&r);
    r.kind = q.kind;
    r.angle = q.firstAngle;
    r.manB = man;
    r.manA = opp;
    if (st->contactSeen) {
        r.contactValue = s_lastContactValue;
        r.contactPoint = s_lastContactPoint;
    }
    int resolve = 1;
    switch (cls) {
    case CHALLENGE_CLASS_MISSED:
        if (tackling) {
            // With tsTackling a miss lets the challenger himself react, unless he is the keeper or
            // holds the ball.
            if (!IsKeeper(man) && man != Possession_GetHolder()) r.reactionB = CHALLENGE_REQUEST_ANY;
        } else {
            resolve = 0;
        }
        break;
    case CHALLENGE_CLASS_CLEAN:
        r.outcome = CHALLENGE_OUTCOME_TACKLE;
        r.reactionA = CHALLENGE_REQUEST_FALL;
        break;
    case CHALLENGE_CLASS_FOUL:
        if (opp) {
            r.reactionA = CHALLENGE_REQUEST_FALL;
            // The outcome becomes a tackle only if body contact was seen; otherwise the foul just
            // makes the opponent fall.
            if (st->contactSeen) r.outcome = CHALLENGE_OUTCOME_TACKLE;
        }
        break;
    case CHALLENGE_CLASS_BODY:
        if (opp && !IsKeeper(opp) && opp != Possession_GetHolder()) r.reactionA = CHALLENGE_REQUEST_ANY;
        break;
    default: resolve = 0; break;
    }
    if (resolve) ChallengeEval_Resolve(&r);
    // Set even when no record was stored, which ends the walk over the men for this frame.
    s_evaluated = 1;
    return 1;
}

void ChallengeEval_EvaluateMan(Footballer *man, const ChallengeDecision *d, ChallengeEvalResult *r,
                               ChallengeManState *st)
{
    // The reset must come before the evaluation, which reads kind1, engaged and the slot from the
    // state. The tackle path takes precedence over a finished challenge.
    if (d->reset) ChallengeEval_ResetState(st, man);
    ChallengeEval_ClearResult(r);
    if (d->tackle) ChallengeEval_EvaluateTackle(man, r);
    else if (d->finished) ChallengeEval_EvaluateFinished(man, r, st);
    else ChallengeEval_EvaluateContact(man, st, r);
}

int ChallengeEval_RunEvaluation()
{
    s_evaluated = 0;
    ChallengeEval_EvaluateAll();
    return s_evaluated;
}

// Stops after the first man resolved, so a frame yields at most one result from here. Men further
// on keep their armed states and get their turn in a later frame.
void ChallengeEval_EvaluateAll()
{
    ManIterator it;
    for (Footballer *man = MatchEntities_FirstActiveMan(&it); man && !s_evaluated;
         man = MatchEntities_NextActiveMan(&it)) {
        int team = 0, slot = 0;
        if (!StateIndex(man, &team, &slot)) continue;
        ChallengeManState *st = &s_states[team][slot];
        ChallengeDecision d;
        if (!ChallengeEval_NeedsEvaluation(st, &d, man)) continue;
        ChallengeEvalResult r;
        ChallengeEval_EvaluateMan(man, &d, &r, st);
        ChallengeEval_MergeResult(&r, st, man);
        ChallengeEval_ResolveMan(st, man);
    }
}
