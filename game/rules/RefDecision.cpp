#include "game/rules/RefDecision.h"

#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "game/common/DebugMenu.h"
#include "game/match/MatchPhase.h"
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
    case 1:
        if (d->ballOutType < 1 || d->ballOutType > 5) return 0;
        return Restart_IsMatchDecided() ? 18 : 6 + d->ballOutType;
    case 3: return d->foulType == 1 ? 4 : d->foulType == 2 ? 6 : d->foulType == 3 ? 5 : 0;
    case 2:
        if (d->periodType == 1 || d->periodType == 3) return 12;
        if (d->periodType != 2) return 0;
        if (Restart_IsMatchDecided()) return 17;
        {
            const int result = Restart_GetPeriodEndResult();
            return result >= 2 && result <= 5 ? 11 + result : 0;
        }
    default: return 0;
    }
}

int ShootoutCode()
{
    if (PeriodEnd_IsPeriodStart()) return 12;
    switch (Shootout_GetLastResult()) {
    case 1:
    case 3: return 1;
    case 2:
    case 4: return 3;
    case 5:
    case 6: return 2;
    default: return 0;
    }
}
} // namespace

void RefDecision_Init()
{
    s_code = 0;
    s_lastCode = REFCODE_NONE_YET;
    const int action = Competition_GetTieBreakAtMinute(MatchInfo_GetRound(), MatchInfo_GetFixture(), 0);
    s_rule = RefDecision_TieBreakFromAction(action);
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
    if (mode == 0) return NormalCode(Restart_GetDecision());
    if (mode == 1) return ShootoutCode();
    return 0;
}

void RefDecision_Update()
{
    s_code = 0;
    if (!Restart_HasDecision()) return;
    s_code = RefDecision_ComputeAnyCode();
    s_lastCode = s_code;
}

int RefDecision_GetCode() { return s_code; }
int RefDecision_GetLastCode() { return s_lastCode; }
int RefDecision_IsCode(int code) { return s_code == code; }

int RefDecision_IsCodeOnEntry(int code)
{
    return MatchPhase_GetState() == MATCHSTATE_RESTART_PENDING &&
           MatchPhase_GetPrevState() != MATCHSTATE_RESTART_PENDING && s_lastCode == code;
}

int RefDecision_IsCodeOrOffsideWhistle(int code)
{
    if (code == 5) return Restart_IsOffsideWhistlePending();
    return s_code == code;
}

int RefDecision_GetClass(int code)
{
    if (code == 0) return 0;
    if (code == 4 || code == 5) return 3;
    if ((code >= 6 && code <= 11) || code == 18) return 1;
    if (code >= 12 && code <= 17) return 2;
    return 4;
}

int RefDecision_GetAwardedTeam() { return RefDecision_GetClass(s_code) == 2 ? -1 : Restart_GetDecisionTeam(); }
int RefDecision_GetTieBreakRule() { return s_rule; }
void RefDecision_SetTieBreakRule(int rule) { s_rule = rule; }

int RefDecision_TieBreakFromAction(int action)
{
    if (action == 0) return 5;
    if (action >= 1 && action <= 4) return action;
    return 0;
}

void RefDecision_UpdateMenuText()
{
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
