// The in-play penalty tracker: tells the statistics whether a penalty taken
// in open play was scored (a goal within 3 played seconds of the kick).
#pragma once

#include "game/match/MatchEntities.h"

// A tracked kick: kicker, minute and the played seconds at the kick.
struct PenaltyKickRecord {
    int tracking, team, slot, minute;
    int32_t startSeconds;
};

// Tracking on for the kicker, from now.
void PenaltyKick_Start(int team, int slot, int minute);
// Per frame in the rules step after the decision codes.
void PenaltyKick_Update();
// 1 while a kick is tracked, with its kicker and minute.
int PenaltyKick_IsTracking(ManRef *outRef, int *outMinute);
// The last update's verdict (kept until the next update).
int PenaltyKick_WasScored();
void PenaltyKick_Reset();
void PenaltyKick_ClearRecord();
void PenaltyKick_ClearRecordAt(PenaltyKickRecord *record);
void PenaltyKick_ClearEnable();
