// The referee's decision codes that presentation and audio read, the
// match's tie-break rule and the referee's debug display switch.
#pragma once

enum RefDecisionCode {
    REFCODE_NONE = 0,
    REFCODE_SHOOTOUT_GOAL = 1,
    REFCODE_SHOOTOUT_DECIDED = 2,
    REFCODE_SHOOTOUT_MISS = 3,
    REFCODE_FREE_KICK = 4,
    REFCODE_OFFSIDE = 5,
    REFCODE_PENALTY = 6,
    REFCODE_GOAL_KICK = 7, // ball out: 6 + the ball-out type
    REFCODE_CORNER = 8,
    REFCODE_GOAL = 9,
    REFCODE_THROW_IN = 10,
    REFCODE_KEEPER_HOLDS = 11,
    REFCODE_PERIOD_START = 12,
    REFCODE_HALF_TIME = 13, // period end: 11 + the period-end result
    REFCODE_EXTRA_TIME = 14,
    REFCODE_EXTRA_TIME_SECOND_HALF = 15,
    REFCODE_SHOOTOUT_FOLLOWS = 16,
    REFCODE_FINAL_WHISTLE = 17,
    REFCODE_GOLDEN_GOAL = 18,
    REFCODE_NONE_YET = 19,
};

enum RefDecisionClass {
    REFCLASS_NONE = 0,
    REFCLASS_RESTART = 1,
    REFCLASS_PERIOD = 2,
    REFCLASS_FOUL = 3,
    REFCLASS_OTHER = 4,
};

// TieBreakRule: from the competition's tie-break action.
enum TieBreakRule {
    TIEBREAK_NONE = 0, // the draw stands
    TIEBREAK_EXTRA_TIME_THEN_PENALTIES = 1,
    TIEBREAK_GOLDEN_GOAL = 2,
    TIEBREAK_LEAD_AT_EXTRA_HALF = 3, // extra time ended by a lead at its half
    TIEBREAK_PENALTIES = 4,          // straight after normal time
    TIEBREAK_DRAW_STANDS = 5,        // the competition plays no tie-break
};
// This frame's code 0, last code 19, the tie-break rule from the match's
// competition fixture; the first call also adds the debug item that
// switches the display.
void RefDecision_Init();
// 1 once initialised.
int RefDecision_IsReady();
void RefDecision_DeInit();
// Every frame after the referee's step: this frame's code.
void RefDecision_Update();
// The code the current decision gives in the current mode.
int RefDecision_ComputeAnyCode();

int RefDecision_GetCode();
int RefDecision_GetLastCode();
int RefDecision_IsCode(int code);
// The match has just entered restart pending and the last code is c.
int RefDecision_IsCodeOnEntry(int code);
// For 5 the offside whistle; else this frame's code is c.
int RefDecision_IsCodeOrOffsideWhistle(int code);
int RefDecision_GetClass(int code);
// -1 for a period code this frame, else the decision's team.
int RefDecision_GetAwardedTeam();
int RefDecision_GetTieBreakRule();
void RefDecision_SetTieBreakRule(int rule);
// The rule a competition's tie-break action gives.
int RefDecision_TieBreakFromAction(int action);
// Flips the debug display (the end-of-period source's last evaluation) and
// the item's text with it.
void RefDecision_ToggleDisplay();
// The debug item's text: "Last referee decision info (Enabled|Disabled)".
void RefDecision_UpdateMenuText();
int RefDecision_IsDisplayOn();
int RefDecision_Stub();
