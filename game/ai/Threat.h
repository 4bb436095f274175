// Threat rating of pitch positions: how dangerous a man standing at a point
// is for the side attacking toward sign x 52.46. Beside the rating the module
// keeps each man's last value, one team refreshed per frame in turn.
#pragma once
#include "Core/math/MathFunctions.h"

// The bonuses, fixed from "Opponent Pressure" the first time the module is
// used (changing the tweak later leaves them).
enum ThreatBonus {
    THREAT_BONUS_DEEP_FUNNEL = 0,
    THREAT_BONUS_FUNNEL_DEEP = 1, // funnel kind 20
    THREAT_BONUS_FUNNEL_NEAR = 2, // funnel kind 19
    THREAT_BONUS_ATTACKED_BOX = 3,
    THREAT_BONUS_WIDE = 4,        // zone 6
    THREAT_BONUS_THIRD_0 = 5,
    THREAT_BONUS_THIRD_1 = 6,
    THREAT_BONUS_ROLE_PAIR = 7,
    THREAT_BONUS_HOLDER = 8,
    THREAT_BONUS_COUNT = 9,
};

// Rating of the point for the side of the attack sign: 0 at its own goal
// line to 10 at the attacked one, plus the first zone bonus that applies.
float Threat_Rate(const Vector4 *position, int attackSign);
// The man's last table value; 0 for an invalid team or slot.
float Threat_GetMan(int team, int slot);
float Threat_GetBonus(int which);
// Per frame: rates the men of one team (the teams alternate), with the
// role-pair and holder bonuses for the team in possession.
void Threat_Update();
// Match init: counts, flags, table cleared.
void Threat_Init();
// Reset-all: clears the initialised flag.
void Threat_Reset();
int Threat_IsInitialised();
// The team rated last (0 or 1).
int Threat_GetRatedTeam();
void Threat_SetDisplay(int on);
int Threat_IsDisplayOn();

struct FontRecord;
struct CameraRecord;
// The front end's font by number and the current camera, for the debug
// display; without them nothing is drawn.
struct ThreatDrawHooks {
    const FontRecord *(*font)(int index);
    CameraRecord *(*camera)();
};
void Threat_SetDrawHooks(const ThreatDrawHooks *hooks);
// Draws every man's rating (only while the display is on).
void Threat_Draw();
