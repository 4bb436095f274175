// The action protocol's hot paths: a five-entry chain measure and the kick
// fit that every kick runs, beside a measure that reads the bank records
// afresh for every entry; the executor over 22 men in one frame, beside
// a start-rule lookup that scans the attribute rows instead of the index;
// and the action part of a logic step (validation, the three updates, the
// executor) for 22 men with pending requests, beside a validation that builds
// every man's situation whether he has a request or not.
#include "game/actions/ActionAttr.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ActionExec.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ActionTimer.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManFlags.h"
#include "game/actions/Situation.h"
#include "game/actions/KickAction.h"
#include "game/control/ActiveMan.h"
#include "game/control/PowerBar.h"
#include "game/match/Possession.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/match/Footballer.h"
#include "game/characters/Man.h"
#include "tests/support/ActionScene.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

ActionPlan FiveEntryPlan()
{
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    const int slots[5] = {ACTIONBANK_TURN, ACTIONBANK_STEP, ACTIONBANK_TURN, ACTIONBANK_STEP, ACTIONBANK_KICK};
    for (int s : slots) ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(s), 1.0f);
    return plan;
}

void BM_MeasureFiveEntries(benchmark::State &state)
{
    ActionScene scene;
    const ActionPlan plan = FiveEntryPlan();
    ChainMeasure m;
    for (auto _ : state) {
        ActionChain_Measure(&m, &plan.chain, 1.85f);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_MeasureFiveEntries);

// The naive way: every entry's information read from the bank again.
void BM_MeasureFiveEntriesFromBank(benchmark::State &state)
{
    ActionScene scene;
    const ActionPlan plan = FiveEntryPlan();
    for (auto _ : state) {
        Vector4 total = {0, 0, 0, 0};
        float turn = 0.0f, time = 0.0f;
        for (int i = 0; i < plan.chain.count; i++) {
            AnimInfoCopy c;
            AnimBank_CopyInfo(&c, plan.chain.entries[i].animId);
            Vector4 d;
            AnimInfo_GetDisplacement(&d, &c);
            total.x += d.x * cosf(turn) + d.z * sinf(turn);
            total.z += d.z * cosf(turn) - d.x * sinf(turn);
            turn += AnimInfo_GetTurn(&c);
            time += (float)c.info.frameCount;
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(time);
    }
}
BENCHMARK(BM_MeasureFiveEntriesFromBank);

void BM_MeasureAndFitToTarget(benchmark::State &state)
{
    ActionScene scene;
    const ActionPlan fresh = FiveEntryPlan();
    Footballer *man = ActionScene::Man(0, 5);
    ChainMeasure m;
    ActionChain_Measure(&m, &fresh.chain, 1.85f);
    ActionScene::Place(man, -m.contactDisplacement.x - 0.5f, -m.contactDisplacement.z, 0.0f);
    ActionPlan plan;
    for (auto _ : state) {
        plan = fresh;
        benchmark::DoNotOptimize(ActionChain_FitToTarget(&m, &plan, man, 1, 0));
    }
}
BENCHMARK(BM_MeasureAndFitToTarget);

// One frame of the executor over 22 men: half start an animation at once,
// half hold a request their running animation does not allow yet.
void BM_ExecutorOver22Men(benchmark::State &state)
{
    ActionScene scene;
    const int step = ActionScene::Anim(ACTIONBANK_STEP);
    for (auto _ : state) {
        state.PauseTiming();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer *f = ActionScene::Man(t, s);
                ManAnim_Play(Footballer_GetMan(f), MANANIM_MODE_NOW, step, nullptr);
                Man_Update(Footballer_GetMan(f));
                ManAction_PostRequest(f, ACTION_RUN);
                if (s & 1) ManAction_PostAction(f, ACTION_REACTION_FIXED_A);
            }
        state.ResumeTiming();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) ActionExec_Update(ActionScene::Ball(), ActionScene::Man(t, s));
    }
}
BENCHMARK(BM_ExecutorOver22Men);

void BM_StartRuleByIndex(benchmark::State &state)
{
    ActionAttr_Build();
    int code = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ActionAttr_GetStartRule(ActionAttr_GetRow(code)));
        code = (code + 37) % ACTIONATTR_CODES;
    }
}
BENCHMARK(BM_StartRuleByIndex);

// The naive lookup: scan the codes for the row.
void BM_StartRuleByScan(benchmark::State &state)
{
    ActionAttr_Build();
    int codes[ACTIONATTR_ROWS], n = 0;
    for (int c = 0; c < ACTIONATTR_CODES; c++)
        if (ActionAttr_GetRow(c) >= 0) codes[n++] = c;
    int code = 0;
    for (auto _ : state) {
        int row = -1;
        for (int i = 0; i < n; i++)
            if (codes[i] == code) row = i;
        benchmark::DoNotOptimize(ActionAttr_GetStartRule(row));
        code = (code + 37) % ACTIONATTR_CODES;
    }
}
BENCHMARK(BM_StartRuleByScan);

struct ActionStepScene {
    ActionStepScene()
    {
        ActiveMan_Init();
        ActiveMan_SetSlots(0, 1, 1);
        ActiveMan_Assign(0, 0, 7);
        PowerBar_Init();
        ActionRequest_Init();
        ActionTimer_Init();
        ManFlags_Start();
        ActionUpdate_Init();
        Possession_GiveBallTo(ActionScene::Man(0, 7));
    }
    ~ActionStepScene()
    {
        ActionUpdate_Reset();
        ManFlags_Stop();
        ActionRequest_BufferReset();
        ActiveMan_Init();
    }
    // Every man asks for something: passes, charges, runs, slides.
    static void PostRequests()
    {
        const int codes[6] = {ACTION_PASS_REQUEST, ACTION_BAR_RESET_PRESS5, ACTION_RUN_REQUEST, ACTION_SLIDE_TACKLE,
                               ACTION_PASS_REQUEST_FIRST_TIME, ACTION_BAR_PRESS5};
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer *f = ActionScene::Man(t, s);
                ManAction_PostRequest(f, codes[(t * 11 + s) % 6]);
                ManAction_PostAction(f, ACTION_STOP_MOVING);
            }
    }
    ActionScene scene;
};

void BM_ActionStep22Men(benchmark::State &state)
{
    ActionStepScene step;
    for (auto _ : state) {
        ActionStepScene::PostRequests();
        ActionUpdate_UpdateTeamActions();
        ActionUpdate_UpdateAll();
        ActionUpdate_UpdateTeams();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) ActionExec_Update(ActionScene::Ball(), ActionScene::Man(t, s));
    }
}
BENCHMARK(BM_ActionStep22Men)->Unit(benchmark::kMicrosecond);

// The naive validation: every man's situation built and every pending code
// checked, pending or not.
void BM_ValidateEveryManNaively(benchmark::State &state)
{
    ActionStepScene step;
    for (auto _ : state) {
        ActionStepScene::PostRequests();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer *f = ActionScene::Man(t, s);
                SituationRecord r;
                Situation_Build(ActionScene::Ball(), f, &r);
                benchmark::DoNotOptimize(ActionRequest_CodeFits(&r, ManAction_GetRequestCode(f)));
                benchmark::DoNotOptimize(ActionRequest_CodeFits(&r, ManAction_GetActionCode(f)));
            }
    }
}
BENCHMARK(BM_ValidateEveryManNaively)->Unit(benchmark::kMicrosecond);

} // namespace
