// Tackle outcome: what a tackle that met an opponent produced (won, foul,
// card, injury) from the angle of approach, three attributes and draws of
// the game's random generator, against the thresholds of the tweak page
// "Equations (Tackling)". Also keeps the last tackle started (who and when).
#pragma once
#include <cstdint>

struct Footballer;

// The tackle kind that counts as a slide.
constexpr int TACKLEOUTCOME_KIND_SLIDE = 1;
// Attributes the outcome reads.
constexpr int TACKLEOUTCOME_ATTR_TACKLER = 0;
constexpr int TACKLEOUTCOME_ATTR_STANDING = 6;
constexpr int TACKLEOUTCOME_ATTR_VICTIM = 9;

// Per-match entries called by the match handler: both forget the last tackle.
void TackleOutcome_Init();
void TackleOutcome_Reset();

// The tackler t's tackle on the victim v: kind 1 a slide, anything else a
// standing tackle. The result is 1 when the tackle was won. Outputs may be
// null and are 0 unless set: foul, injury, yellow, red.
int TackleOutcome_Resolve(const Footballer *t, const Footballer *v, int kind, int *outFoul, int *outInjury,
                          int *outYellow, int *outRed);
// Degrees 0..180 between the victim's heading and the direction from him
// to the tackler (0 from straight in front, 180 from behind).
float Tackle_GetApproachAngle(const Footballer *tackler, const Footballer *victim);

// The challenger starts a tackle now (a standing challenge, a slide or a
// tackle animation): his team and slot and the match time are kept.
void TackleOutcome_RecordTackle(const Footballer *challenger);
// 1 and the last recorded tackle's team, slot and match time (ms); 0 when
// none was recorded since the match init or reset. Outputs may be null.
int TackleOutcome_GetLastTackle(int *team, int *slot, int32_t *timeMs);
