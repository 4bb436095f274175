// Player attributes in a match: where the action code turns a player's
// ability into numbers, with stamina, attribute-weighted random draws, the
// kick tuning table and the choice of foot and technique. A developer switch
// turns it all off (every attribute reads 100, no randomness).
#pragma once
#include "game/match/MatchEntities.h"

#include <cstdint>

constexpr int ATTRIBUTES_TUNING_VALUES = 98;

void Attributes_Init();
// With the goalkeeper-inversion flag 1, a goalkeeper's attributes outside
// 0..5 read 100 minus the stored value.
int32_t Attributes_Get(ManRef man, int attribute, int flag);
// With flag 1, blended with attribute 11 or 12 and weakened by stamina
// (percent). It reads the stored attribute even while attributes are
// switched off.
int32_t Attributes_GetWithStamina(ManRef man, int attribute, int flag, int32_t stamina);
int32_t Attributes_GetClass(ManRef man);
float Attributes_GetFixedValue(int index);
void Attributes_SetFixedValue(int index, float value);
int Attributes_RollChance(float low, float high, float percent);
float Attributes_Blend(float a, float b, float percent);
float Attributes_Jitter(float x, float low, float high);
float Attributes_JitterSigned(float x, float low, float high);
float Attributes_JitterAngleSigned(float angle, float low, float high);
float Attributes_JitterAngle(float angle, float low, float high);
float Attributes_BestOfDraws(float low, float high, float target, int count);
float Attributes_Lerp(float low, float high, float percent, int count);
// Technique 0..4 for a kick toward `targetAngle`; outFlag may be null.
int32_t Attributes_ChooseKickFoot(float targetAngle, float kickValue, ManRef man, int32_t *outFlag);
int Attributes_IsDisabled();
void Attributes_SetDisabled(int flag);
void Attributes_ToggleEnabled();
int32_t Attributes_GetTeamValue(int team);
void Attributes_SetTeamValue(int team, int32_t value);

// The squad's attribute and foot records live with the game data above.
struct AttributesHooks {
    int32_t (*matchPlayerAttribute)(int side, int slot, int attribute);
    int32_t (*matchPlayerFoot)(int side, int slot);
};
// Installs the calls (null clears them).
void Attributes_SetHooks(const AttributesHooks *hooks);
