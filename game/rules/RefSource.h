// The referee's source switches, the match-decided switch and the held
// decision (an offside the referee waits on before whistling).
#pragma once

#include <cstdint>

struct RefereeDecision;

// Sources 1..3 on, the stoppage source off; not decided; no hold; the hold
// delays back to their start values.
void RefSource_Reset();
void RefSource_DeInit();
// Per DecisionKind 1..4; other kinds are ignored / 0.
void RefSource_SetEnabled(int kind, int on);
int RefSource_IsEnabled(int kind);
// The normal gathering into the decision.
void RefSource_Gather(RefereeDecision *decision);
int RefSource_IsHeld();
// Hold 0 and offside whistle pending 0 (two forms).
void RefSource_ReleaseHold();
void RefSource_ReleaseHoldAlt();
int RefSource_IsMatchDecided();
void RefSource_SetMatchDecided(int decided);
int RefSource_IsWhistlePending();
void RefSource_ClearWhistlePending();
int32_t RefSource_GetHoldStart();
// The tweak "Offside Delay" changed: both hold delays take its value.
void RefSource_OnOffsideDelayTweak();
// The offside wait in ms for a man that many metres beyond the line.
int RefSource_GetOffsideDelay(float metres);
void RefSource_SetRestartKickOff(RefereeDecision *decision);
