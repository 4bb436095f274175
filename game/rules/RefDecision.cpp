/*
 * Translates the referee's current decision into a single code that other systems poll.
 * RefDecision_Update clears the frame's code, then, if Restart holds a decision, lets
 * RefDecision_ComputeAnyCode pick the normal or the shoot-out mapping by the restart mode. The
 * frame's code falls back to REFCODE_NONE without a decision, while the last code stays until
 * another decision replaces it. RefDecision_Init must run first, as it loads the tie-break rule.
 */
#include "game/rules/RefDecision.h"

#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "game/common/DebugMenu.h"
#include "game/match/MatchPhase.h"
#include "game/rules/BallOut.h"
#include "game/rules/FoulSource.h"
#include "game/rules/PeriodEnd.h"
#include "game/rules/RefSource.h"
#include "game/rules/Restart.h"
#include "game/rules/Shootout.h"

namespace {
int s_code;
int s_lastCode = REFCODE_NONE_YET;
int s_rule;
int s_display;
int s_registered;
int32_t s_menuItem = -1;
int s_ready;

int NormalCode(const RefereeDecision *d)
{
    switch (d->kind) {
    case DECISION_BALL_OUT:
        // The range check protects the arithmetic below, which needs both enums in the same order:
        // two types above the goal kick gives 7 + 2 = 9, REFCODE_GOAL.
        if (d->ballOutType < BALLOUT_GOAL_KICK || d->ballOutType > BALLOUT_KEEPER_HOLDS) return REFCODE_NONE;
        return Restart_IsMatchDecided() ? REFCODE_GOLDEN_GOAL
                                        : REFCODE_GOAL_KICK + (d->ballOutType - BALLOUT_GOAL_KICK);
    case DECISION_FOUL:
        return d->foulType == FOULTYPE_FREE_KICK ? REFCODE_FREE_KICK
             : d->foulType == FOULTYPE_PENALTY   ? REFCODE_PENALTY
             : d->foulType == FOULTYPE_OFFSIDE   ? REFCODE_OFFSIDE
                                                 : REFCODE_NONE;
    case DECISION_PERIOD:
        if (d->periodType == PERIODEVENT_START || d->periodType == PERIODEVENT_MAPPED) return REFCODE_PERIOD_START;
        if (d->periodType != PERIODEVENT_END) return REFCODE_NONE;
        // A decided match ends here whatever the period-end result says, so this test comes before
        // it.
        if (Restart_IsMatchDecided()) return REFCODE_FINAL_WHISTLE;
        {
            const int result = Restart_GetPeriodEndResult();
            return result >= PERIODEND_HALF_TIME && result <= PERIODEND_SHOOTOUT
                       ? REFCODE_HALF_TIME + (result - PERIODEND_HALF_TIME)
                       : REFCODE_NONE;
        }
    default: return REFCODE_NONE;
    }
}

int ShootoutCode()
{
    // Checked before the kick result, so a period start wins over a result that is still set.
    if (PeriodEnd_IsPeriodStart()) return REFCODE_PERIOD_START;
    switch (Shootout_GetLastResult()) {
    case SHOOTOUT_GOAL_TEAM0:
    case SHOOTOUT_GOAL_TEAM1: return REFCODE_SHOOTOUT_GOAL;
    case SHOOTOUT_MISS_TEAM0:
    case SHOOTOUT_MISS_TEAM1: return REFCODE_SHOOTOUT_MISS;
    case SHOOTOUT_DECIDED_TEAM0:
    case SHOOTOUT_DECIDED_TEAM1: return REFCODE_SHOOTOUT_DECIDED;
    default: return REFCODE_NONE;
    }
}
} // namespace

void RefDecision_Init()
{
    s_code = REFCODE_NONE;
    s_lastCode = REFCODE_NONE_YET;
    const int action = Competition_GetTieBreakAtMinute(Competition_GetRound(MatchInfo_GetRound()), MatchInfo_GetFixture(), 0);
    s_rule = RefDecision_TieBreakFromAction(action);
    // Later calls reset the codes and the rule but keep the one menu item and its display setting.
    if (!s_registered) {
        s_registered = 1;
        s_menuItem = DebugMenu_AddItem(1, "Last foul decision info");
        DebugMenu_BindButton(s_menuItem, 6, RefDecision_ToggleDisplay);
        RefDecision_UpdateMenuText();
    }
    s_ready = 1;
}

void RefDecision_DeInit() {}

int RefDecision_IsReady() { return s_ready; }

int RefDecision_ComputeAnyCode()
{
    const int mode = Restart_GetMode();
    if (mode == RESTART_MODE_NORMAL) return NormalCode(Restart_GetDecision());
    if (mode == RESTART_MODE_SHOOTOUT) return ShootoutCode();
    return REFCODE_NONE;
}

void RefDecision_Update()
{
    // Cleared before the early return, so a code lasts only while there is a decision; s_lastCode
    // is left alone on that path.
    s_code = REFCODE_NONE;
    if (!Restart_HasDecision()) return;
    s_code = RefDecision_ComputeAnyCode();
    s_lastCode = s_code;
}

int RefDecision_GetCode() { return s_code; }
int RefDecision_GetLastCode() { return s_lastCode; }
int RefDecision_IsCode(int code) { return s_code == code; }

// Compares the last code, not the frame's, because the last one survives frames without a
// decision.
int RefDecision_IsCodeOnEntry(int code)
{
    return MatchPhase_GetState() == MATCHSTATE_RESTART_PENDING &&
           MatchPhase_GetPrevState() != MATCHSTATE_RESTART_PENDING && s_lastCode == code;
}

int RefDecision_IsCodeOrOffsideWhistle(int code)
{
    // Offside is answered by the pending whistle alone; s_code is not consulted for it.
    if (code == REFCODE_OFFSIDE) return Restart_IsOffsideWhistlePending();
    return s_code == code;
}

// Golden goal (18) lies outside the 6..11 restart range and is tested by itself. The shoot-out
// codes 1..3, 19 and unknown values fall through to REFCLASS_OTHER.
int RefDecision_GetClass(int code)
{
    if (code == REFCODE_NONE) return REFCLASS_NONE;
    if (code == REFCODE_FREE_KICK || code == REFCODE_OFFSIDE) return REFCLASS_FOUL;
    if ((code >= REFCODE_PENALTY && code <= REFCODE_KEEPER_HOLDS) || code == REFCODE_GOLDEN_GOAL)
        return REFCLASS_RESTART;
    if (code >= REFCODE_PERIOD_START && code <= REFCODE_FINAL_WHISTLE) return REFCLASS_PERIOD;
    return REFCLASS_OTHER;
}

int RefDecision_GetAwardedTeam()
{
    return RefDecision_GetClass(s_code) == REFCLASS_PERIOD ? -1 : Restart_GetDecisionTeam();
}
int RefDecision_GetTieBreakRule() { return s_rule; }
void RefDecision_SetTieBreakRule(int rule) { s_rule = rule; }

// Action 0 gives 5 and an unknown action gives 0, so the two stay distinguishable.
int RefDecision_TieBreakFromAction(int action)
{
    // Actions 1..4 are the rules of the same number.
    if (action == 0) return TIEBREAK_DRAW_STANDS;
    if (action >= TIEBREAK_EXTRA_TIME_THEN_PENALTIES && action <= TIEBREAK_PENALTIES) return action;
    return TIEBREAK_NONE;
}

void RefDecision_UpdateMenuText()
{
    // The id is negative until the item is added, so there is no text to set.
    if (s_menuItem < 0) return;
    char text[64];
    Util_Format(text, sizeof(text), "Last referee decision info (%s)", s_display ? "Enabled" : "Disabled");
    DebugMenu_SetItemText(s_menuItem, text);
}

void RefDecision_ToggleDisplay()
{
    s_display = !s_display;
    RefDecision_UpdateMenuText();
}
int RefDecision_IsDisplayOn() { return s_display; }
int RefDecision_Stub() { return 0; }
