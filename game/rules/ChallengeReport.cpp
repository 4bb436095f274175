/*
 * Keeps one module-wide copy of the last challenge and answers queries about it, with a separate
 * slot for a pending ball deflection. The record path runs in two steps: the men, kind, angle and
 * moves are copied first, then the contact part. Two direct setters write smaller subsets and
 * leave the other fields as they were. The has and contact flags can be dropped on their own while
 * the remaining data stays readable, whereas a full clear resets both the report and the
 * deflection.
 */
#include "game/rules/ChallengeReport.h"

#include "game/actions/AnimProp.h"
#include "game/actions/Rumble.h"
#include "game/match/Footballer.h"
#include "game/rules/ChallengeAngle.h"
#include "game/rules/ChallengeEval.h"
#include "game/rules/FoulReport.h"

namespace {

struct Report {
    int has;
    // A record's kind, or the caller's number stored unconverted by ChallengeReport_SetChallenge,
    // so the same value can mean different things by source.
    int kind;
    float angle;
    Footballer *challenger, *opponent;
    int moveChallenger, moveOpponent;
    int lastDefChallenger, lastDefOpponent;
    int contact;
    float contactValue;
    Vector4 contactPoint;
    float details[CHALLENGEREPORT_DETAILS];
    int outcome;
};

Report Fresh()
{
    // Zero is a real kind, so zeroing alone would not read as "none"; kind 6 has to be set
    // explicitly.
    Report r{};
    r.kind = CHALLENGE_KIND_NONE;
    r.contactValue = 1.0f;
    r.contactPoint = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    return r;
}

Report s = Fresh();
ChallengeDeflection s_deflection;

} // namespace

int ChallengeReport_HasChallenge() { return s.has; }
int ChallengeReport_GetKind() { return s.kind; }
float ChallengeReport_GetAngle() { return s.angle; }
Footballer *ChallengeReport_GetChallenger() { return s.challenger; }
Footballer *ChallengeReport_GetOpponent() { return s.opponent; }

int ChallengeReport_GetReactionMove(const Footballer *f)
{
    // The stored men may be null, so without this test a null argument could match an empty slot
    // and return a leftover move.
    if (!f) return 0;
    if (f == s.challenger) return s.moveChallenger;
    if (f == s.opponent) return s.moveOpponent;
    return 0;
}

int ChallengeReport_GetReactionAnim(const Footballer *f)
{
    const int move = ChallengeReport_GetReactionMove(f);
    if (!move) return 0;
    const int anim = AnimProp_ResolveId(move);
    return anim > 0 ? anim : 0;
}

int ChallengeReport_IsLastDefender(const Footballer *f)
{
    if (!f) return 0;
    if (f == s.challenger) return s.lastDefChallenger;
    if (f == s.opponent) return s.lastDefOpponent;
    return 0;
}

int ChallengeReport_HasContact() { return s.contact; }
void ChallengeReport_ClearContact() { s.contact = 0; }
int ChallengeReport_GetOutcome() { return s.outcome; }
int ChallengeReport_IsOutcome3() { return s.outcome == CHALLENGE_OUTCOME_BODY; }
int ChallengeReport_IsOutcome124()
{
    return s.outcome == CHALLENGE_OUTCOME_TACKLE || s.outcome == CHALLENGE_OUTCOME_CONTEST ||
           s.outcome == CHALLENGE_OUTCOME_BODY_POINT;
}
int ChallengeReport_IsCleanTackle() { return s.outcome == CHALLENGE_OUTCOME_TACKLE && !FoulReport_IsFoul(); }

void ChallengeReport_GetDetails(float out[CHALLENGEREPORT_DETAILS])
{
    if (!out) return;
    for (int i = 0; i < CHALLENGEREPORT_DETAILS; i++) out[i] = s.details[i];
}
float ChallengeReport_GetContactValue() { return s.contactValue; }
void ChallengeReport_GetContactPoint(Vector4 *out)
{
    if (out) *out = s.contactPoint;
}

void ChallengeReport_SetFromRecord(const ChallengeRecord *r, int lastDefenderB, int lastDefenderA)
{
    if (!r) return;
    s.has = 1;
    s.kind = r->kind;
    s.angle = r->angle;
    // The record's B is the challenger and A the opponent; the last-defender arguments follow the
    // same order.
    s.challenger = r->manB;
    s.opponent = r->manA;
    s.lastDefChallenger = lastDefenderB ? 1 : 0;
    s.lastDefOpponent = lastDefenderA ? 1 : 0;
    // The moves are read at this moment, so both men's reactions must already have been chosen.
    s.moveChallenger = ChallengeAngle_GetReactionMove(r->manB);
    s.moveOpponent = ChallengeAngle_GetReactionMove(r->manA);
}

void ChallengeReport_SetContactPart(const ChallengeRecord *r, const float details[CHALLENGEREPORT_DETAILS])
{
    if (!r) return;
    s.contact = r->outcome != CHALLENGE_OUTCOME_NONE;
    // With outcome 0 only the flag changes: value, point, details and outcome still hold the
    // earlier contact. Outcome 4 sets the flag to 1 and overwrites all four.
    if (!s.contact) return;
    s.contactValue = r->contactValue;
    s.contactPoint = r->contactPoint;
    for (int i = 0; i < CHALLENGEREPORT_DETAILS; i++) s.details[i] = details ? details[i] : 0.0f;
    s.outcome = r->outcome;
}

void ChallengeReport_SetChallenge(Footballer *challenger, Footballer *opponent, int kind, int contact, int foul)
{
    s.has = 1;
    s.challenger = challenger;
    s.opponent = opponent;
    s.kind = kind;
    s.contact = contact ? 1 : 0;
    // The opponent goes first here, the reverse of this function's own order.
    Rumble_OnChallenge(opponent, challenger, contact, foul, kind);
}

void ChallengeReport_Set(Footballer *challenger, Footballer *opponent, int tackle)
{
    // A null challenger leaves the flag at 0, though the men and outcome are still overwritten.
    s.has = challenger != nullptr;
    s.challenger = challenger;
    s.opponent = opponent;
    s.outcome = tackle ? CHALLENGE_OUTCOME_TACKLE : CHALLENGE_OUTCOME_NONE;
}

void ChallengeReport_ClearFlag() { s.has = 0; }

void ChallengeReport_Clear()
{
    s = Fresh();
    ChallengeReport_ClearDeflection();
}

void ChallengeReport_SetDeflection(const ChallengeDeflection *d) { s_deflection = d ? *d : ChallengeDeflection{}; }
const ChallengeDeflection *ChallengeReport_GetDeflection()
{
    // A result of 0 marks the slot empty. The pointer refers to shared storage, so a later set or
    // clear changes what it shows.
    return s_deflection.result != 0 ? &s_deflection : nullptr;
}
void ChallengeReport_ClearDeflection() { s_deflection = ChallengeDeflection{}; }
