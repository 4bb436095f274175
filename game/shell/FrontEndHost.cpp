#include "game/shell/FrontEndHost.h"

#include "game/match/MatchHost.h"
#include "game/screens/TeamMgmt.h"
#include "game/shell/MatchFlow.h"
#include "game/ui/Layout.h"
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

int IsStatsScreenCurrent() { return ScreenStack_IsCurrentScreenNamed("MatchStats"); }
void ShowStatsScreen() { ScreenStack_Push("MatchStats"); }

} // namespace

void FrontEndHost_Install()
{
    const MatchHost host = {IsMatchRunning,       Layout_GetPrimaryPort, PadMap_IsPortConnected,
                            PadMap_AreUsedPortsConnected, TakePortActions, IsStatsScreenCurrent,
                            ShowStatsScreen,      TeamMgmt_ClearPending};
    MatchHost_Set(&host);
}
