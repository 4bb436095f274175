#include "game/rules/ChallengeReport.h"

#include "game/match/Footballer.h"

namespace {
Footballer *s_challenger, *s_challenged;
int s_won, s_contact;
Footballer *s_offender, *s_victim;
int s_foul, s_injury, s_card;
float s_angle;
Vector4 s_position = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kFromBehind = 150.0f;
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
}

int ChallengeReport_HasContact() { return s_contact; }
void ChallengeReport_SetContact(int contact) { s_contact = contact ? 1 : 0; }
void ChallengeReport_ClearContact() { s_contact = 0; }

int FoulReport_IsFoul() { return s_foul; }
Footballer *FoulReport_GetOffender() { return s_offender; }
Footballer *FoulReport_GetVictim() { return s_victim; }
int FoulReport_GetInjury() { return s_injury; }
int FoulReport_GetCard() { return s_card; }

void FoulReport_GetPosition(Vector4 *out)
{
    if (out) *out = s_position;
}

float FoulReport_GetAngle() { return s_angle; }
int FoulReport_IsFromBehind() { return s_angle >= kFromBehind || s_angle <= -kFromBehind; }

void FoulReport_Set(Footballer *offender, Footballer *victim, int injury)
{
    s_foul = 1;
    s_offender = offender;
    s_victim = victim;
    s_injury = injury;
    s_card = FOULCARD_NONE;
    s_angle = 0.0f;
    s_position = victim ? victim->position : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

void FoulReport_SetCard(int card) { s_card = card >= 0 && card <= 3 ? card : FOULCARD_NONE; }
void FoulReport_SetAngle(float degrees) { s_angle = degrees; }

void FoulReport_Clear()
{
    s_foul = 0;
    s_offender = s_victim = nullptr;
    s_injury = 0;
    s_card = FOULCARD_NONE;
    s_angle = 0.0f;
    s_position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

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
