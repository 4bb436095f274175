#include "game/shell/FrontEndHost.h"

#include "game/match/MatchHost.h"
#include "game/match/TeamMgmt.h"
#include "game/presentation/Presentation.h"
#include "game/shell/MatchFlow.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/frontend/ScreenStack.h"

namespace {

// Each port's action record as the match's pad step last took it.
PadActionRecord s_matchRecords[PADMAP_PORTS];

int IsMatchRunning() { return MatchFlow_GetState() == MATCHFLOW_MATCH_RUNNING ? 1 : 0; }

void TakePortActions(int port)
{
    if (port >= 0 && port < PADMAP_PORTS) PadMap_GetActionRecord(&s_matchRecords[port], port);
}

void GetPortRecord(int port, MatchPadRecord *out)
{
    if (!out) return;
    *out = MatchPadRecord{};
    if (port < 0 || port >= PADMAP_PORTS) return;
    const PadActionRecord &r = s_matchRecords[port];
    for (int k = 0; k < PADMAP_ACTIONS; k++) {
        out->held[k] = r.held[k];
        out->pressed[k] = r.pressed[k];
        out->released[k] = r.released[k];
        out->doubleTap[k] = r.doubleTap[k];
        out->tripleTap[k] = r.tripleTap[k];
        out->value[k] = r.value[k];
        out->amount[k] = r.amount[k];
    }
}

int IsStatsScreenCurrent() { return ScreenStack_IsCurrentScreenNamed("MatchStats"); }
void ShowStatsScreen()
{
    // With no statistics screen to show (its data missing, the stack full)
    // the break goes on as if it had been seen: no match waits on it.
    if (!ScreenStack_Push("MatchStats")) Presentation_SetStatsShown(1);
}

} // namespace

void FrontEndHost_Install()
{
    const MatchHost host = {IsMatchRunning,       Layout_GetPrimaryPort, PadMap_IsPortConnected,
                            PadMap_AreUsedPortsConnected, TakePortActions, IsStatsScreenCurrent,
                            ShowStatsScreen,      TeamMgmt_ResetSubstitutions, GetPortRecord,
                            PadMap_GetTimeMs,     PadMap_SetPortInUse,   PadMap_ClearPortsInUse};
    MatchHost_Set(&host);
}
