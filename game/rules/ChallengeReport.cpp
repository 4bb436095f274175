#include "game/rules/ChallengeReport.h"

#include "game/actions/Rumble.h"
#include "game/match/Footballer.h"

namespace {
Footballer *s_challenger, *s_challenged;
int s_won, s_contact, s_kind;
} // namespace

Footballer *ChallengeReport_GetChallenger() { return s_challenger; }
Footballer *ChallengeReport_GetChallenged() { return s_challenged; }
int ChallengeReport_IsWon() { return s_won; }

void ChallengeReport_Set(Footballer *challenger, Footballer *challenged, int won)
{
    s_challenger = challenger;
    s_challenged = challenged;
    s_won = won;
}

void ChallengeReport_Clear()
{
    ChallengeReport_Set(nullptr, nullptr, 0);
    s_contact = 0;
    s_kind = 0;
}

void ChallengeReport_SetChallenge(Footballer *challenger, Footballer *challenged, int kind, int contact, int foul)
{
    s_challenger = challenger;
    s_challenged = challenged;
    s_kind = kind;
    s_contact = contact ? 1 : 0;
    Rumble_OnChallenge(challenged, challenger, contact, foul, kind);
}

int ChallengeReport_GetKind() { return s_kind; }

int ChallengeReport_HasContact() { return s_contact; }
void ChallengeReport_SetContact(int contact) { s_contact = contact ? 1 : 0; }
void ChallengeReport_ClearContact() { s_contact = 0; }

void ChallengeReport_Reset() { ChallengeReport_ClearDeflection(); }

int ChallengeReport_GetReactionAnim(const Footballer *) { return 0; }

namespace {
ChallengeDeflection s_deflection;
}

void ChallengeReport_SetDeflection(const ChallengeDeflection *d) { s_deflection = d ? *d : ChallengeDeflection{}; }
const ChallengeDeflection *ChallengeReport_GetDeflection()
{
    return s_deflection.result != 0 ? &s_deflection : nullptr;
}
void ChallengeReport_ClearDeflection() { s_deflection = ChallengeDeflection{}; }
