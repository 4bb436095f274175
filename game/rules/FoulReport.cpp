/*
 * Holds the details of one foul for other code to read, with no judgement of its own. Set starts a
 * fresh record and wipes the card and angle, so SetCard, SetAngle and SetPosition have to follow
 * it. The flag can be dropped alone while the other details stay readable.
 */
#include "game/rules/FoulReport.h"

#include "game/match/Footballer.h"

namespace {
// Borrowed pointers: they must stay valid for as long as the getters may be used.
Footballer *s_offender, *s_victim;
int s_foul, s_injury, s_card;
float s_angle;
Vector4 s_position = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kFromBehind = 150.0f;
} // namespace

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
    // Copied at this moment, so the spot does not follow the victim afterwards; a null victim
    // gives the centre of the pitch.
    s_position = victim ? victim->position : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

void FoulReport_SetCard(int card) { s_card = card >= 0 && card <= 3 ? card : FOULCARD_NONE; }
void FoulReport_SetAngle(float degrees) { s_angle = degrees; }
// Seen from the other man the direction is reversed: 170 becomes -10, -30 becomes 150 and 0
// becomes 180. An input within -180..180 stays within it, as IsFromBehind expects.
float FoulReport_AngleFromOffender(float angle, int challengerIsOffender)
{
    if (challengerIsOffender) return angle;
    return angle > 0.0f ? angle - 180.0f : angle + 180.0f;
}
void FoulReport_SetPosition(const Vector4 *p)
{
    if (p) s_position = *p;
}
void FoulReport_ClearFlag() { s_foul = 0; }

void FoulReport_Clear()
{
    s_foul = 0;
    s_offender = s_victim = nullptr;
    s_injury = 0;
    s_card = FOULCARD_NONE;
    s_angle = 0.0f;
    s_position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}
