#include "game/presentation/Presentation.h"

#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Substitution.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Referee.h"
#include "game/rules/Restart.h"
#include "game/rules/Shootout.h"

namespace {
int s_scene = PRESSCENE_NONE;
int s_stepState = PRESSTATE_IDLE;
int s_stepKind;
int s_statsShown;
int s_substitutionCount;
int s_substitutionsPending;
PresentationRequest s_request;
// The least director's stoppage: frames waited, and a period change owed
// by a period-end whistle. At the end of the wait the substitutions run, as
// the full director's substitution step would.
constexpr int kStoppagePause = 25;
int s_waited;
int s_periodChange;

int IsStatsScene()
{
    return s_scene == PRESSCENE_MATCH_DECIDED || s_scene == PRESSCENE_MATCH_OVER || s_scene == PRESSCENE_SHOOTOUT_WON;
}
} // namespace

int Presentation_IsStepRunning() { return s_stepState == PRESSTATE_RUNNING; }
int Presentation_GetStepKind() { return s_stepKind; }

void Presentation_StartStep(int kind)
{
    s_stepKind = kind;
    s_stepState = PRESSTATE_RUNNING;
}

void Presentation_EndScene()
{
    s_stepState = PRESSTATE_IDLE;
    s_scene = PRESSCENE_NONE;
}

int Presentation_GetScene() { return s_scene; }
void Presentation_SetScene(int scene) { s_scene = scene; }

void Presentation_Request(int kind, int target, int valueA, int valueB)
{
    s_request = PresentationRequest{kind, target, valueA, valueB};
}

const PresentationRequest *Presentation_GetRequest() { return &s_request; }

void Presentation_NoteSubstitutions(int count)
{
    s_substitutionCount = count;
    if (s_scene != PRESSCENE_HALF_TIME && s_scene != PRESSCENE_BEFORE_EXTRA_TIME && s_scene != PRESSCENE_EXTRA_TIME_INTERVAL)
        s_substitutionsPending = 1;
}

int Presentation_GetSubstitutionCount() { return s_substitutionCount; }
int Presentation_AreSubstitutionsPending() { return s_substitutionsPending; }

void Presentation_Init()
{
    s_scene = PRESSCENE_NONE;
    s_stepState = PRESSTATE_IDLE;
    s_statsShown = 0;
    s_substitutionCount = 0;
    s_substitutionsPending = 0;
    s_waited = 0;
    s_periodChange = 0;
}

int Presentation_GetStoppagePause() { return kStoppagePause; }

void Presentation_Update()
{
    const int code = RefDecision_GetCode();
    if (code == 17) MatchPhase_SetMatchOver();
    else if (code >= 13 && code <= 16) s_periodChange = 1;
    if (MatchPhase_IsMatchOver() || MatchPhase_GetState() != MATCHSTATE_STOPPAGE) {
        s_waited = 0;
        return;
    }
    if (++s_waited < kStoppagePause) return;
    s_waited = 0;
    if (s_periodChange) {
        s_periodChange = 0;
        const int period = Restart_GetNextPeriod();
        MatchPhase_SetPeriod(period);
        if (period >= MATCHPERIOD_SECOND_HALF && period <= MATCHPERIOD_EXTRA_SECOND_HALF) MatchEntities_SwapEnds();
        Referee_PreparePeriod(period);
        // The shoot-out is not played yet: the match ends where it would start.
        if (period == MATCHPERIOD_SHOOTOUT && !Shootout_IsActive()) {
            MatchPhase_SetMatchOver();
            return;
        }
    }
    // The stoppage's substitutions: the computer managers choose theirs,
    // then every queued change is made before play restarts.
    Restart_DoCpuSubstitutions();
    Substitution_ExecuteAll();
    MatchPhase_RequestTransition(MATCHTRANSITION_ADVANCE);
}
void Presentation_InitMatchValues() {}
void Presentation_Tick() {}
void Presentation_FrameStep() {}
void Presentation_InitFrameConstants() {}
void Presentation_SetStatsShown(int shown) { s_statsShown = shown; }
int Presentation_HasStatsRequest() { return IsStatsScene(); }
int Presentation_IsStatsRequestServed() { return s_statsShown; }
int Presentation_StatsMayShow() { return IsStatsScene() && s_statsShown; }
int Presentation_GetSwitch(int) { return 1; }
void Presentation_SetPause(int, int) {}
int Presentation_GetTickSwitch() { return 1; }

void Presentation_HandleInput(const MatchPadRecord *, int) {}

void Presentation_RenderPitchOverlays() {}
