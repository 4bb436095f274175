/*
 * Turns a pitch point into a number from its depth up the pitch plus one zone bonus, and stores
 * such a number per man. An update flips to the other team and rewrites its row of the table,
 * adding further bonuses when that team has the ball, so a row is refreshed on alternate updates.
 * Threat_Init must run before the first update for team 0 to come first. The drawing rates both
 * teams afresh and does not read the table.
 */
#include "game/ai/Threat.h"

#include "game/ai/PitchZone.h"
#include "game/ai/TeamRoles.h"
#include "game/common/Tweak.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"

#include "Core/scene/Camera.h"
#include "Core/text/Font.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr float kBaseScale = 0.09531072f; // 10 over the pitch length
constexpr int kTeams = 2;
constexpr int kMen = 11;
constexpr float kDrawHeight = 1.0f;
constexpr float kDrawMargin = 3.0f;
constexpr int kDrawFont = 5;
constexpr uint32_t kDrawFlags = 17;
constexpr float kScreenW = 640.0f; // the projection's screen layout
constexpr float kScreenH = 480.0f;

// Multiples of the pressure step for each bonus.
constexpr float kBonusFactor[THREAT_BONUS_COUNT] = {5.5f, 5.0f, 2.0f, 3.0f, 2.5f, 1.0f, 0.5f, 3.0f, 4.0f};

struct ThreatState {
    float table[kTeams][kMen];
    int ratedTeam;
    int teams;
    int men;
    int initialised;
    int display;
};

ThreatState s;
float s_bonus[THREAT_BONUS_COUNT];
int s_bonusSet = 0;
ThreatDrawHooks s_draw = {};

// Runs at the head of the functions that read a bonus. The flag and the bonuses lie outside
// ThreatState, so clearing that in Threat_Init leaves them fixed.
void FixBonuses()
{
    if (s_bonusSet) return;
    const float b = (float)g_tweak.opponentPressure;
    for (int i = 0; i < THREAT_BONUS_COUNT; i++) s_bonus[i] = kBonusFactor[i] * b;
    s_bonusSet = 1;
}
} // namespace

float Threat_GetBonus(int which)
{
    FixBonuses();
    return (which >= 0 && which < THREAT_BONUS_COUNT) ? s_bonus[which] : 0.0f;
}

float Threat_Rate(const Vector4 *p, int sign)
{
    FixBonuses();
    // A point on the halfway line is 52.46 from the goal line, which gives 52.46 * 0.0953 = 5.0
    // before any bonus.
    float v = PitchGeom_DistanceToOtherGoalLine(p->x, sign) * kBaseScale;
    PitchZoneRecord z;
    PitchZone_FillRecord(&z, p, sign);
    // The first match returns, so zone bonuses do not add up and the order of the tests decides: a
    // point in the near funnel takes factor 2 even where the box test further down, worth 3, would
    // also hold.
    if (z.deepFunnel == PITCHZONE_DEEP_FUNNEL_ATTACKED) return v + s_bonus[THREAT_BONUS_DEEP_FUNNEL];
    if (z.funnel == PITCHZONE_FUNNEL_ATTACKED_DEEP) return v + s_bonus[THREAT_BONUS_FUNNEL_DEEP];
    if (z.funnel == PITCHZONE_FUNNEL_ATTACKED_NEAR) return v + s_bonus[THREAT_BONUS_FUNNEL_NEAR];
    if (z.box == PITCHZONE_ATTACKED_BOX) return v + s_bonus[THREAT_BONUS_ATTACKED_BOX];
    if (PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, p, sign)) return v + s_bonus[THREAT_BONUS_WIDE];
    if (z.third == PITCHZONE_ATTACKING_THIRD) return v + s_bonus[THREAT_BONUS_THIRD_0];
    if (z.third == PITCHZONE_MIDDLE_THIRD) return v + s_bonus[THREAT_BONUS_THIRD_1];
    return v;
}

float Threat_GetMan(int team, int slot)
{
    if (team < 0 || team >= kTeams || slot < 0 || slot >= kMen) return 0.0f;
    return s.table[team][slot];
}

void Threat_Update()
{
    FixBonuses();
    s.ratedTeam ^= 1;
    s.teams = MatchEntities_GetTeamCount();
    const int team = s.ratedTeam;
    s.men = MatchEntities_GetMenCount(team);
    // The table has 11 columns, so a larger count is cut before it bounds the loop.
    if (s.men > kMen) s.men = kMen;
    const int sign = MatchEntities_GetAttackSign(team);
    const int inPossession = Possession_GetTeam() == team;
    // Stays -1 while the other side has the ball or nobody holds it, which switches off both
    // bonuses below.
    const int holder = (inPossession && Possession_HasHolder()) ? Possession_GetHolderSlot() : -1;
    for (int m = 0; m < s.men; m++) {
        float v = Threat_Rate(Footballer_GetLocation(MatchEntities_GetMan(team, m)), sign);
        if (holder >= 0 && TeamRoles_IsRolePair(team, holder, m)) v += s_bonus[THREAT_BONUS_ROLE_PAIR];
        s.table[team][m] = v;
    }
    // Added after the loop because the loop overwrites the man's cell.
    if (holder >= 0 && holder < kMen) s.table[team][holder] += s_bonus[THREAT_BONUS_HOLDER];
}

void Threat_Init()
{
    FixBonuses();
    s = ThreatState{};
    s.ratedTeam = 1; // the first update rates team 0
    s.teams = kTeams;
    s.men = kMen;
    s.initialised = 1;
    s.display = 1;
}

void Threat_Reset() { s.initialised = 0; }
int Threat_IsInitialised() { return s.initialised; }
int Threat_GetRatedTeam() { return s.ratedTeam; }
void Threat_SetDisplay(int on) { s.display = on; }
int Threat_IsDisplayOn() { return s.display; }

void Threat_SetDrawHooks(const ThreatDrawHooks *hooks) { s_draw = hooks ? *hooks : ThreatDrawHooks{}; }

void Threat_Draw()
{
    if (!s.display || !s_draw.font || !s_draw.camera) return;
    const FontRecord *font = s_draw.font(kDrawFont);
    CameraRecord *camera = s_draw.camera();
    if (!font || !camera) return;
    for (int t = 0; t < kTeams; t++) {
        const int sign = MatchEntities_GetAttackSign(t);
        for (int m = 0; m < kMen; m++) {
            const Vector4 *p = Footballer_GetLocation(MatchEntities_GetMan(t, m));
            // Rated again here, so the figure lacks the role-pair and holder bonuses that the
            // table value may include.
            const float v = Threat_Rate(p, sign);
            Vector4 above = *p;
            above.y += kDrawHeight;
            Vector4 screen;
            Camera_ProjectToScreen(camera, &screen, &above);
            // Labels off the screen are held at its edge: x stays in 3..637 and y in 3..477.
            const float x = std::clamp(screen.x, kDrawMargin, kScreenW - kDrawMargin);
            const float y = std::clamp(screen.y, kDrawMargin, kScreenH - kDrawMargin);
            const uint32_t colour = v < 20.0f ? 0xFFFFFF00u : (v < 30.0f ? 0xFFFF8000u : 0xFFFF0000u);
            char text[32];
            std::snprintf(text, sizeof text, "%3.1f", v);
            Font_Print(font, text, x, y, kDrawFlags, colour);
        }
    }
}
