// The referee's decision codes that presentation and audio read, the
// match's tie-break rule and the referee's debug display switch.
#pragma once

// RefDecisionCode: 0 none; shoot-out 1 goal, 2 decided, 3 miss; 4 free
// kick, 5 offside, 6 penalty; ball out 7 goal kick, 8 corner, 9 goal,
// 10 throw-in, 11 keeper holds; 12 a period starts; period end 13 half time,
// 14 extra time follows, 15 second extra-time half follows, 16 shoot-out
// follows, 17 final whistle; 18 golden goal; 19 none yet.
enum {
    REFCODE_NONE = 0,
    REFCODE_NONE_YET = 19,
};

// TieBreakRule: 0 and 5 the draw stands; 1 extra time, then penalties;
// 2 extra time with golden goal; 3 extra time ended by a lead at its half;
// 4 penalties straight after normal time.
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
// 0 none, 1 restart, 2 period, 3 foul, 4 other.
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
