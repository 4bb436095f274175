// One frame of the league table with a 24-team league on the default data
// and the recording device (call log off): every screen's update, the
// screen's own per-frame step and its draw (budget: the screen's own work
// under 50 us over the empty front-end frame, no table built), beside the
// empty front-end frame; and the screen's entry, which builds the table
// (budget: under 1 ms).
#include "BenchEngine.h"

#include "game/data/ClubNameTable.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/screens/League.h"
#include "game/shell/FloorHooks.h"
#include "game/shell/GameHooks.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/gadgets/Gadget.h"
#include "game/ui/frontend/ScreenStack.h"
#include "tests/support/MatchRun.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kTeams = 24;

void Stop()
{
    FrontEnd_Shutdown();
    Competition_Reset();
    GameData::DeInit();
    BenchEngine_Stop();
}

Screen *Start(benchmark::State &state)
{
    const std::string folder = MatchRun_BuiltData();
    if (folder.empty()) {
        state.SkipWithError("the default data set has not been built");
        return nullptr;
    }
    BenchEngineParams b;
    b.dataFolder = folder.c_str();
    b.arenaSize = 64u << 20;
    if (!BenchEngine_Open(state, b, "no recording device")) return nullptr;
    GpuNull_SetLogging(Graphics_GetDevice(), 0);
    GameHooks_Install();
    FloorHooks_Install();
    GameData::Init();
    FrontEnd_Init();
    Competition_Construct(GameData::GetCompetition());
    CompetitionRules rules;
    Competition_InitRules(&rules);
    rules.kind = COMPETITION_LEAGUE;
    rules.teamCount = kTeams;
    rules.legs = 1;
    rules.groupCount = 1;
    std::snprintf(rules.name, sizeof rules.name, "%s", "Bench League");
    for (int i = 0; i < kTeams; i++) rules.teams[i] = {ClubNameTable_GetEntry(i)->clubId, i == 0 ? 1 : 0};
    const int started = Competition_Start(GameData::GetCompetition(), &rules);
    Competition_DestroyRules(&rules);
    if (started != COMPSTART_OK) {
        state.SkipWithError("the league did not start");
        Stop();
        return nullptr;
    }
    Screen *screen = ScreenStack_Push("League");
    if (!screen) {
        state.SkipWithError("no league screen");
        Stop();
        return nullptr;
    }
    for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    return screen;
}

void BM_LeagueFrame_ScreenFrame(benchmark::State &state)
{
    Screen *screen = Start(state);
    if (!screen) return;
    for (auto _ : state) {
        Screen_UpdateAll(FRONTEND_STEP);
        League_OnFrame(screen);
        screen->Draw();
    }
    // What the frame drew: the open panels and their shown gadgets.
    int panels = 0, gadgets = 0;
    for (int i = 0; i < screen->panelRecordCount; i++) {
        Panel *p = screen->panels[i];
        if (!p->IsVisible()) continue;
        panels++;
        for (int g = 0; g < p->gadgetCount; g++) gadgets += !p->gadgets[g]->IsHidden();
    }
    state.counters["panels"] = panels;
    state.counters["gadgets"] = gadgets;
    state.counters["rows"] = League_GetRowMax() + LEAGUE_SHOWN;
    Stop();
}
BENCHMARK(BM_LeagueFrame_ScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_LeagueFrame_EmptyFrontEndFrame(benchmark::State &state)
{
    Screen *screen = Start(state);
    if (!screen) return;
    for (auto _ : state) Screen_UpdateAll(FRONTEND_STEP);
    Stop();
}
BENCHMARK(BM_LeagueFrame_EmptyFrontEndFrame)->Unit(benchmark::kMicrosecond);

void BM_LeagueFrame_Enter(benchmark::State &state)
{
    Screen *screen = Start(state);
    if (!screen) return;
    for (auto _ : state) League_OnEnter(screen);
    Stop();
}
BENCHMARK(BM_LeagueFrame_Enter)->Unit(benchmark::kMicrosecond);

} // namespace
