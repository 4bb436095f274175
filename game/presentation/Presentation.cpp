/*
 * Runs the scenes that fill a stoppage of the match: lists of steps such as pauses, cutscenes,
 * replays and hand-offs, played in order until the match is asked to move on. Entering a stoppage
 * sets a latch; the update then picks a scene from the previous state and the referee's code, and
 * from there tests, advances and updates the running step frame by frame. One static record holds
 * the scene lists, the position in them and the inputs, which last for one update. The match facts
 * must be filled before the initialisation, because the scene lists are built from them.
 */
#include "game/presentation/Presentation.h"
#include "Core/system/FileLog.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudPanels.h"

#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchScenario.h"
#include "game/data/WorldDb.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/AudioDirector.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/CutsceneDirector.h"
#include "game/presentation/audio/MatchFacts.h"
#include "game/presentation/replay/Replay.h"
#include "game/presentation/replay/ReplayDirector.h"
#include "game/rules/FoulReport.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Referee.h"
#include "game/rules/Restart.h"
#include "game/rules/Shootout.h"
#include "game/world/camera/View.h"
#include "game/world/screen/Transition.h"

#include <cstdio>

namespace {
// The previous match state after a scenario start.
constexpr int kPrevStateScenario = 5;
// The club groups of national teams.
constexpr int kNationalGroupA = 8, kNationalGroupB = 9;
// The competition kind that has no match-start scene.
constexpr int kCompetitionNoStartScene = 7;
// Skip and abort words of a controller's action record (the record read as
// 32-bit words: held 0..19, pressed 20..39).
constexpr int kSkipWordA = 24, kSkipWordB = 26, kAbortWord = 29;
// Field numbers in the match facts record; they equal those of MatchFactsField and must change
// with them. The human-controlled field is the base of a pair, indexed by team.
constexpr int kMatchFactsRoundFlagB = 14;
constexpr int kMatchFactsHuman0 = 2;
constexpr int kMatchFactsScoreWinner = 21;
constexpr int kMatchFactsWinner = 23;
constexpr int kMatchFactsChampion0 = 42;
constexpr int kSkipDelayMs = 1000;

constexpr float kGravity = 10.34f;
constexpr float kDefaultDt = 0.028f; // the frame time before any is set
constexpr float PerFrame(float dt, float g)
{
    // Gravity enters with the square of the frame time: a dt of 0.028 scales to 0.02, its square
    // is 0.0004, and with 10.34 the result is 0.004136 per frame.
    return (dt * 0.71428573f) * (dt * 0.71428573f) * g;
}

struct Director {
    int initialised;
    PresentationSceneRecord scenes[PRESENTATION_SCENES];
    int scene = PRESSCENE_NONE;
    // Starts at -1 so that advancing by one lands on step 0.
    int stepIndex = -1;
    // Points into scenes[] at stepIndex and is null between steps; clearing that scene would empty
    // the step under it.
    const PresentationStep *step;
    // A step with an event waits in CUTSCENE_REQUESTED, then becomes RUNNING_CUTSCENE once the
    // cutscene plays or RUNNING when none comes. Pauses, replays and hand-offs have nothing to
    // wait for and go to RUNNING_CUTSCENE directly, whatever the name suggests.
    int stepState = PRESSTATE_IDLE;
    int stepTimerMs;
    int elapsedMs;
    int skip;
    int abort;
    // Outlives the abort input: the scene is ended later, when the screen is covered.
    int abortPending;
    int transitionStarted;
    int uncovered; // the step's first covered screen has been uncovered
    int skipAsked; // a skip behind a transition waits for the cover
    int lineUpMs;      // time since the line-up's intro step started
    int lineUpSkipped; // a skip passed the line-up on to its last part
    int latch;
    int enabled[4] = {1, 1, 1, 1};
    int cpuOnly;
    int substitutionCount;
    int substitutionsPending;
    int notedNow; // substitutions reported since the scene end began
    int statsShown;
    // The camera in use before the preset camera took over, -1 while none has been noted.
    int previousCamera = -1;
    int overlayMode;
    // Update switches per step kind 0..8: tick, logic, actions, men check.
    int switches[9][4];
    float gravity = kGravity;
    float gravityPerFrame = PerFrame(kDefaultDt, kGravity);
};
Director s;
PresentationShellHooks s_shell = {};

// Without a hook the state is 2, the value a hand-off step waits for, so such a step ends at once
// instead of holding the match.
int ShellGameState() { return s_shell.gameState ? s_shell.gameState() : 2; }

const int32_t *Facts() { return MatchFacts_Get(); }
int Fact(int field) { return Facts()[field]; }
int IsHumanTeam(int team) { return (team == 0 || team == 1) && Fact(kMatchFactsHuman0 + team) != 0; }

void ClearScene(int id)
{
    // The input handler, marks and end transition are wiped too, so a builder has to set them
    // after this call.
    s.scenes[id] = PresentationSceneRecord{};
}

// Adds a step; a cutscene kind only when the catalogue has the event, and
// never past the scene's capacity.
void AddStep(int id, int kind, int event, int cue, int flags, int durationMs, int secondMs = 0, int tag = 0)
{
    PresentationSceneRecord &sc = s.scenes[id];
    if (sc.stepCount >= PRESENTATION_MAX_STEPS) return;
    // The refusal is silent; a caller that depends on the step has to look at stepCount, as the
    // match-start builder does. Interval and line-up part steps are not checked against the
    // catalogue.
    if ((kind == PRESSTEP_CUTSCENE || kind == PRESSTEP_INTRO || kind == PRESSTEP_KIND_7) && !Cutscene_HasEvent(event))
        return;
    sc.steps[sc.stepCount++] = PresentationStep{kind, event, cue, flags, durationMs, secondMs, tag};
}
void AddPause(int id, int ms, int flags) { AddStep(id, PRESSTEP_PAUSE, 0, -1, flags, ms); }
void AddCutscene(int id, int event, int flags) { AddStep(id, PRESSTEP_CUTSCENE, event, -1, flags, 0); }
void AddReplay(int id, int flags) { AddStep(id, PRESSTEP_REPLAY, 0, -1, flags, 0); }
void AddHandOff(int id) { AddStep(id, PRESSTEP_HAND_OFF, 0, -1, 0, 0); }
void SetEnd(int id, int transition, int periodAdvance = 0)
{
    s.scenes[id].endTransition = transition;
    s.scenes[id].periodAdvance = periodAdvance;
}

int ActionWord(const MatchPadRecord *r, int word)
{
    // The record's words in order: held, pressed, released, ...
    const int32_t *words = &r->held[0];
    // The pressed words begin at 20, so the skip words 24 and 26 are pressed[4] and pressed[6] and
    // the abort word 29 is pressed[9].
    return words[word];
}

void SkipOnlyInput(const MatchPadRecord *record)
{
    if (ActionWord(record, kSkipWordA) || ActionWord(record, kSkipWordB)) s.skip = 1;
}

// Intervals and hand-offs have no switch of their own. The master switch is not looked at here;
// Presentation_AdvanceStep tests it separately.
int KindEnabled(int kind)
{
    switch (kind) {
    case PRESSTEP_REPLAY: return s.enabled[PRESSWITCH_REPLAYS];
    case PRESSTEP_PAUSE: return s.enabled[PRESSWITCH_PAUSES];
    case PRESSTEP_CUTSCENE:
    case PRESSTEP_INTRO:
    case PRESSTEP_LINE_UP_PART: // the line-up goes with its cutscene
    case PRESSTEP_KIND_7: return s.enabled[PRESSWITCH_CUTSCENES];
    case PRESSTEP_INTERVAL:
    case PRESSTEP_HAND_OFF: return 1;
    default: return 0; // outside 1..8
    }
}

int CutsceneActive() { return Cutscene_IsPlaying() || Cutscene_IsLoading(); }

void StopCutscene()
{
    if (CutsceneActive()) Cutscene_Stop();
}

// Uncovers a covering or covered screen.
void UncoverScreen()
{
    const int state = Transition_GetState();
    if (state == TRANSITION_COVERING) {
        // A cover still under way is completed first, so that the finish starts from a covered
        // screen in both branches.
        Transition_Cover();
        Transition_Finish();
    } else if (state == TRANSITION_COVERED) {
        Transition_Finish();
    }
}

void StartTransitionOnce()
{
    // The step update and the end test call this on many frames in a row; the flag keeps it to one
    // start per step and is cleared when the next step starts.
    if (s.transitionStarted) return;
    s.transitionStarted = 1;
    Presentation_StartStepTransition();
}

float TransitionLengthMs() { return Transition_GetDurationMs(0); }

// The substitutions of a stoppage: the computer teams plan theirs, then
// every queued change is made and reported through NoteSubstitutions.
void RunSubstitutions(int flush)
{
    // The planning has to come first, otherwise the computer teams' changes would miss this
    // stoppage.
    Referee_PlanCpuSubstitutions();
    Substitution_ExecuteAll();
    // Flushing drops the announcements and both counters, so no substitution scene follows;
    // without it the counters stay for Presentation_EndScene to act on.
    if (flush) {
        Substitution_FlushAnnouncements();
        s.substitutionCount = 0;
        s.substitutionsPending = 0;
    }
}

void ApplyRemovals()
{
    Referee_ApplyPendingRemovalA();
    Referee_ApplyPendingRemovalB();
}

int IsIntervalScene(int scene)
{
    return scene == PRESSCENE_HALF_TIME || scene == PRESSCENE_BEFORE_EXTRA_TIME || scene == PRESSCENE_EXTRA_TIME_INTERVAL;
}

// The winner cutscene of round flag B: 11 when `team` is human-controlled.
void AddWinnerCutscene(int id, int team)
{
    AddCutscene(id, IsHumanTeam(team) ? PRESEVENT_WINNER_HUMAN : PRESEVENT_WINNER_CPU, 0x803);
}

void RefreshEndFacts()
{
    MatchFacts_Compute();
    (void)TeamStats_GetWinner();
}

void Abort()
{
    // Needs a running scene, since it indexes the scene list. Between steps the scene's last step
    // decides whether the abort goes behind a transition. If it does, only the cover is started
    // here and Presentation_Update ends the scene later.
    const PresentationSceneRecord &sc = s.scenes[s.scene];
    const PresentationStep *step = s.step ? s.step : (sc.stepCount > 0 ? &sc.steps[sc.stepCount - 1] : nullptr);
    if (step && (step->flags & PRESFLAG_TRANSITION)) {
        StartTransitionOnce();
        s.abortPending = 1;
        return;
    }
    Presentation_EndScene();
}
} // namespace

// The hooks are copied, so the caller's record need not live on; null removes all of them, and
// each call elsewhere is guarded against a missing hook.
void Presentation_SetShellHooks(const PresentationShellHooks *hooks) { s_shell = hooks ? *hooks : PresentationShellHooks{}; }

// ---- lifecycle --------------------------------------------------------------------

void Presentation_Init()
{
    // Has to be known before the builders run, because they leave out hand-offs and time the
    // intervals by it.
    s.cpuOnly = ActiveMan_IsCpuOnlyMatch();
    // The end-of-match and substitution scenes are built only when they are needed, so until then
    // they must be empty and not left over from the previous match.
    for (int id = 0; id < PRESENTATION_SCENES; id++) ClearScene(id);
    Presentation_BuildMatchStartScene();
    Presentation_BuildScenes();
    Presentation_BuildExtraTimeScenes();
    for (int kind = 0; kind < 9; kind++)
        for (int sw = 0; sw < 4; sw++) s.switches[kind][sw] = 0;
    // A pause is the only kind with switches on: tick, logic and the men check run and actions are
    // off, so the match goes on moving behind it. The other kinds keep all four off.
    s.switches[PRESSTEP_PAUSE][0] = 1;
    s.switches[PRESSTEP_PAUSE][1] = 1;
    s.switches[PRESSTEP_PAUSE][2] = 0;
    s.switches[PRESSTEP_PAUSE][3] = 1;
    for (int &e : s.enabled) e = 1;
    s.skip = s.abort = s.abortPending = 0;
    s.transitionStarted = s.uncovered = 0;
    s.latch = 0;
    s.stepTimerMs = s.elapsedMs = 0;
    s.lineUpMs = s.lineUpSkipped = 0;
    s.substitutionCount = s.substitutionsPending = 0;
    s.statsShown = 0;
    s.previousCamera = -1;
    s.overlayMode = 0;
    s.scene = PRESSCENE_NONE;
    s.stepIndex = -1;
    s.step = nullptr;
    s.stepState = PRESSTATE_IDLE;
    s.initialised = 1;
}

void Presentation_LatchStoppage()
{
    // The entry into the stoppage is a brief signal; the latch holds it until Presentation_Update
    // uses it, so a stoppage chooses its scene once. Leaving the stoppage drops a latch that was
    // not used.
    if (MatchPhase_GetState() != MATCHSTATE_STOPPAGE) s.latch = 0;
    else if (MatchPhase_JustEnteredStoppage()) s.latch = 1;
}

void Presentation_HandlePadInput(const MatchPadRecord *record, int)
{
    if (!record) return;
    // A scene with its own handler gets the record alone, so the abort word has no effect there.
    if (s.scene != PRESSCENE_NONE && s.scenes[s.scene].inputHandler) {
        s.scenes[s.scene].inputHandler(record);
        return;
    }
    SkipOnlyInput(record);
    // Abort is taken only during the match-start scene; elsewhere these inputs can do no more than
    // skip.
    if (ActionWord(record, kAbortWord) && s.scene == PRESSCENE_MATCH_START) s.abort = 1;
}

void Presentation_SetEnabled(int which, int value)
{
    if (which >= 0 && which < 4) s.enabled[which] = value ? 1 : 0;
}

int Presentation_IsEnabled(int which) { return which >= 0 && which < 4 ? s.enabled[which] : 0; }

void Presentation_NoteSubstitutions(int count)
{
    // The count replaces the earlier one and is not added to it, so a caller has to report the
    // whole number.
    s.substitutionCount = count;
    s.notedNow = count;
    // Intervals make their changes without a scene, so they never set the pending flag.
    if (count > 0 && !IsIntervalScene(s.scene)) s.substitutionsPending = 1;
}

int Presentation_GetSubstitutionCount() { return s.substitutionCount; }
int Presentation_AreSubstitutionsPending() { return s.substitutionsPending; }

void Presentation_InterruptMenAnimations()
{
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        if (Footballer_IsExcluded(f)) continue;
        const Man *man = Footballer_GetMan(f);
        if (!man) continue;
        const int anim = ManAnim_GetAnimId(man);
        int pair[2] = {0, 0};
        // Only men whose animation has flag 21 and a play class other than 0 are interrupted; the
        // rest finish what they are doing.
        if (!AnimProp_Flag21(anim) || ManAnim_GetPlayClass(man, pair, anim) == 0) continue;
        // Older requests are cleared before the recovery is posted; in the other order the
        // recovery could be cleared along with them.
        ManAction_ClearPending(f);
        ManAction_PostAction(f, ACTION_RECOVER);
    }
}

void Presentation_StartDefaultTransition() { Presentation_StartStepTransition(); }

// ---- scene building -----------------------------------------------------------

void Presentation_BuildMatchStartScene()
{
    ClearScene(PRESSCENE_MATCH_START);
    // Set before the early return, so a match start without steps still moves the match on.
    SetEnd(PRESSCENE_MATCH_START, PRESEND_ADVANCE);
    if (Competition_GetKind() == kCompetitionNoStartScene || MatchScenario_IsActive()) return;
    const auto national = [](int32_t club) {
        const int group = WorldDb_GetClubGroup(club);
        return group == kNationalGroupA || group == kNationalGroupB;
    };
    // The line-up is shown when round flag B is set, or when both clubs belong to the national
    // groups; one national team is not enough.
    if (Fact(kMatchFactsRoundFlagB) || (national(MatchInfo_GetHomeClub()) && national(MatchInfo_GetAwayClub()))) {
        // The intro step starts the line-up cutscene with the title over it;
        // the parts after it run while the cutscene plays: the home sheet,
        // the home men on the pitch, the away sheet, the away men on the
        // pitch. Each part ends early when the cutscene does; the last ends
        // with it (or on the skip) behind the covering transition.
        constexpr int kPartFlags = PRESFLAG_CUTSCENE_ENDS | PRESFLAG_TIMER_ENDS;
        constexpr int kLastFlags =
            PRESFLAG_CUTSCENE_ENDS | PRESFLAG_SKIP_ENDS | PRESFLAG_TRANSITION | PRESFLAG_SKIP_AFTER_1S;
        AddStep(PRESSCENE_MATCH_START, PRESSTEP_INTRO, PRESEVENT_LINE_UP, 2, kPartFlags, PRESENTATION_LINE_UP_TITLE_MS,
                2000, PRESTAG_TITLE);
        // The intro is refused when the catalogue has no line-up cutscene. The parts run over that
        // cutscene, so they are left out as well and the scene stays empty.
        if (s.scenes[PRESSCENE_MATCH_START].stepCount > 0) {
            AddStep(PRESSCENE_MATCH_START, PRESSTEP_LINE_UP_PART, 0, -1, kPartFlags, PRESENTATION_LINE_UP_SHEET_MS, 0,
                    PRESTAG_SHEET);
            AddStep(PRESSCENE_MATCH_START, PRESSTEP_LINE_UP_PART, 0, -1, kPartFlags, PRESENTATION_LINE_UP_PITCH_MS, 0,
                    PRESTAG_PITCH);
            AddStep(PRESSCENE_MATCH_START, PRESSTEP_LINE_UP_PART, 0, -1, kPartFlags, PRESENTATION_LINE_UP_AWAY_MS, 0,
                    PRESTAG_SHEET_AWAY);
            AddStep(PRESSCENE_MATCH_START, PRESSTEP_LINE_UP_PART, 0, -1, kLastFlags, 10000, 0, PRESTAG_PITCH_ALONE);
        }
    }
    PresentationSceneRecord &sc = s.scenes[PRESSCENE_MATCH_START];
    // The mark is the last step, 4 when all five were added, and is where a skip jumps to. In an
    // empty scene it is -1, which no step index lies below, so the jump never happens.
    sc.marks[0] = sc.stepCount - 1;
    sc.markCount = 1;
}

void Presentation_BuildScenes()
{
    // Without steps the scene ends as soon as it starts, which still requests the match transition
    // and makes the due substitutions.
    ClearScene(PRESSCENE_PERIOD_START);
    SetEnd(PRESSCENE_PERIOD_START, PRESEND_ADVANCE);

    ClearScene(PRESSCENE_GOAL_KICK);
    AddPause(PRESSCENE_GOAL_KICK, 2000, 0x280a);
    AddReplay(PRESSCENE_GOAL_KICK, 0x880);
    SetEnd(PRESSCENE_GOAL_KICK, PRESEND_ADVANCE);

    ClearScene(PRESSCENE_THROW_IN);
    AddPause(PRESSCENE_THROW_IN, 2000, 0x280a);
    SetEnd(PRESSCENE_THROW_IN, PRESEND_ADVANCE);

    ClearScene(PRESSCENE_CORNER);
    AddPause(PRESSCENE_CORNER, 2000, 0x280a);
    AddReplay(PRESSCENE_CORNER, 0x880);
    SetEnd(PRESSCENE_CORNER, PRESEND_ADVANCE);

    ClearScene(PRESSCENE_GOAL);
    AddPause(PRESSCENE_GOAL, 2000, 0x280a);
    AddCutscene(PRESSCENE_GOAL, PRESEVENT_GOAL, 0x2803);
    AddReplay(PRESSCENE_GOAL, 0x840);
    SetEnd(PRESSCENE_GOAL, PRESEND_ADVANCE);

    ClearScene(PRESSCENE_HALF_TIME);
    AddPause(PRESSCENE_HALF_TIME, 2000, 0x280a);
    if (!MatchScenario_IsActive()) {
        // With computer teams alone the interval has a length of 30000 ms and no hand-off follows.
        // With a human side its length is 0 and the hand-off step opens the team management.
        if (s.cpuOnly) AddStep(PRESSCENE_HALF_TIME, PRESSTEP_INTERVAL, PRESEVENT_INTERVAL, -1, 0x90a, 30000);
        else AddStep(PRESSCENE_HALF_TIME, PRESSTEP_INTERVAL, PRESEVENT_INTERVAL, -1, 0x902, 0);
    }
    if (!s.cpuOnly) AddHandOff(PRESSCENE_HALF_TIME);
    s.scenes[PRESSCENE_HALF_TIME].inputHandler = SkipOnlyInput;
    // The last argument makes the end of the scene set the next period and swap the ends.
    SetEnd(PRESSCENE_HALF_TIME, PRESEND_ADVANCE, 1);

    ClearScene(PRESSCENE_SHOOTOUT_GOAL);
    AddPause(PRESSCENE_SHOOTOUT_GOAL, 2000, 0x280a);
    AddCutscene(PRESSCENE_SHOOTOUT_GOAL, PRESEVENT_SHOOTOUT_GOAL, 0x2803);
    SetEnd(PRESSCENE_SHOOTOUT_GOAL, PRESEND_ADVANCE);

    ClearScene(PRESSCENE_SHOOTOUT_MISS);
    AddPause(PRESSCENE_SHOOTOUT_MISS, 2000, 0x280a);
    SetEnd(PRESSCENE_SHOOTOUT_MISS, PRESEND_ADVANCE);

    ClearScene(PRESSCENE_FREE_KICK);
    AddPause(PRESSCENE_FREE_KICK, 2000, 0x80a);
    AddCutscene(PRESSCENE_FREE_KICK, PRESEVENT_FOUL, 0x2803);
    AddReplay(PRESSCENE_FREE_KICK, 0x820);
    AddCutscene(PRESSCENE_FREE_KICK, PRESEVENT_AFTER_FOUL, 0x2803);
    SetEnd(PRESSCENE_FREE_KICK, PRESEND_ADVANCE);

    ClearScene(PRESSCENE_OFFSIDE);
    AddPause(PRESSCENE_OFFSIDE, 2000, 0x280a);
    AddCutscene(PRESSCENE_OFFSIDE, PRESEVENT_OFFSIDE, 0x2803);
    AddReplay(PRESSCENE_OFFSIDE, 0x810);
    SetEnd(PRESSCENE_OFFSIDE, PRESEND_ADVANCE);

    ClearScene(PRESSCENE_KEEPER_HOLDS);
    SetEnd(PRESSCENE_KEEPER_HOLDS, PRESEND_ADVANCE);
}

void Presentation_BuildExtraTimeScenes()
{
    ClearScene(PRESSCENE_BEFORE_EXTRA_TIME);
    AddPause(PRESSCENE_BEFORE_EXTRA_TIME, 2000, 0x280a);
    if (!MatchScenario_IsActive()) {
        if (s.cpuOnly) AddStep(PRESSCENE_BEFORE_EXTRA_TIME, PRESSTEP_INTERVAL, PRESEVENT_INTERVAL, -1, 0x90a, 10000);
        else AddStep(PRESSCENE_BEFORE_EXTRA_TIME, PRESSTEP_INTERVAL, PRESEVENT_INTERVAL, -1, 0x902, 0);
    }
    if (!s.cpuOnly) AddHandOff(PRESSCENE_BEFORE_EXTRA_TIME);
    s.scenes[PRESSCENE_BEFORE_EXTRA_TIME].inputHandler = SkipOnlyInput;
    SetEnd(PRESSCENE_BEFORE_EXTRA_TIME, PRESEND_ADVANCE, 1);

    ClearScene(PRESSCENE_EXTRA_TIME_INTERVAL);
    AddPause(PRESSCENE_EXTRA_TIME_INTERVAL, 4000, 0x280a);
    if (!s.cpuOnly) AddHandOff(PRESSCENE_EXTRA_TIME_INTERVAL);
    // No period advance here: Presentation_ChooseScene has already set the second half of extra
    // time and swapped the ends, and a second swap would undo it.
    SetEnd(PRESSCENE_EXTRA_TIME_INTERVAL, PRESEND_ADVANCE);

    ClearScene(PRESSCENE_BEFORE_SHOOTOUT);
    AddPause(PRESSCENE_BEFORE_SHOOTOUT, 2000, 0x280a);
    // Added for computer-only matches too, because with no active port this step has the shell
    // sort both teams before the shoot-out.
    AddHandOff(PRESSCENE_BEFORE_SHOOTOUT);
    SetEnd(PRESSCENE_BEFORE_SHOOTOUT, PRESEND_ADVANCE, 1);
}

void Presentation_BuildMatchDecidedScene()
{
    // Must come before the winner is read: until then the field holds 2, which IsHumanTeam takes
    // for no team, and a human winner would get the computer's cutscene.
    RefreshEndFacts();
    ClearScene(PRESSCENE_MATCH_DECIDED);
    AddPause(PRESSCENE_MATCH_DECIDED, 2000, 0x808);
    AddReplay(PRESSCENE_MATCH_DECIDED, 0x800);
    if (Fact(kMatchFactsRoundFlagB)) AddWinnerCutscene(PRESSCENE_MATCH_DECIDED, Fact(kMatchFactsWinner));
    SetEnd(PRESSCENE_MATCH_DECIDED, PRESEND_TO_IDLE);
}

void Presentation_BuildMatchOverScene()
{
    RefreshEndFacts();
    ClearScene(PRESSCENE_MATCH_OVER);
    AddPause(PRESSCENE_MATCH_OVER, 1000, 0x808);
    if (Fact(kMatchFactsRoundFlagB)) {
        AddWinnerCutscene(PRESSCENE_MATCH_OVER, Fact(kMatchFactsWinner));
    } else if (!Competition_IsCompleted() && Competition_IsFinished() && Fact(kMatchFactsChampion0) && IsHumanTeam(0)) {
        AddCutscene(PRESSCENE_MATCH_OVER, PRESEVENT_WINNER_HUMAN, 0x2801);
    }
    SetEnd(PRESSCENE_MATCH_OVER, PRESEND_TO_IDLE);
}

void Presentation_BuildShootoutWonScene()
{
    RefreshEndFacts();
    ClearScene(PRESSCENE_SHOOTOUT_WON);
    AddPause(PRESSCENE_SHOOTOUT_WON, 1000, 0x808);
    AddCutscene(PRESSCENE_SHOOTOUT_WON, PRESEVENT_SHOOTOUT_WON, 0x2803);
    AddReplay(PRESSCENE_SHOOTOUT_WON, 0x800);
    // Takes the score winner, which decides a level score by the shoot-out goals; the other end
    // scenes take the winner reported by the team statistics.
    if (Fact(kMatchFactsRoundFlagB)) AddWinnerCutscene(PRESSCENE_SHOOTOUT_WON, Fact(kMatchFactsScoreWinner));
    SetEnd(PRESSCENE_SHOOTOUT_WON, PRESEND_TO_IDLE);
}

void Presentation_BuildSubstitutionScene(int hadSteps)
{
    ClearScene(PRESSCENE_SUBSTITUTIONS);
    if (!hadSteps) AddPause(PRESSCENE_SUBSTITUTIONS, 2000, 0x280a);
    // One cutscene per reported change, so a count of 3 after a scene with steps makes three
    // steps. AddStep drops what exceeds the capacity.
    for (int i = 0; i < s.substitutionCount; i++) AddCutscene(PRESSCENE_SUBSTITUTIONS, PRESEVENT_SUBSTITUTION, 0x1801);
    SetEnd(PRESSCENE_SUBSTITUTIONS, PRESEND_ADVANCE);
}

const PresentationSceneRecord *Presentation_GetSceneRecord(int scene)
{
    return scene >= 0 && scene < PRESENTATION_SCENES ? &s.scenes[scene] : nullptr;
}

// ---- scene choice --------------------------------------------------------------

int Presentation_SceneFor(int prevState, int period, int code)
{
    // Coming from idle the period decides, since no decision of the referee led here.
    if (prevState == MATCHSTATE_IDLE) {
        switch (period) {
        case MATCHPERIOD_FIRST_HALF: return PRESSCENE_MATCH_START;
        case MATCHPERIOD_SECOND_HALF:
        case MATCHPERIOD_EXTRA_FIRST_HALF:
        case MATCHPERIOD_EXTRA_SECOND_HALF: return PRESSCENE_PERIOD_START;
        case MATCHPERIOD_SHOOTOUT: return PRESSCENE_BEFORE_SHOOTOUT;
        default: return PRESSCENE_NONE;
        }
    }
    // Any other previous state has no scene, and Presentation_ChooseScene then moves the match on
    // itself.
    if (prevState != MATCHSTATE_IN_PLAY && prevState != kPrevStateScenario) return PRESSCENE_NONE;
    // A scenario start has no decision of its own and is shown as a throw-in, whatever code was
    // left from before.
    if (prevState == kPrevStateScenario) code = REFCODE_THROW_IN;
    switch (code) {
    case REFCODE_SHOOTOUT_GOAL: return PRESSCENE_SHOOTOUT_GOAL;
    case REFCODE_SHOOTOUT_DECIDED: return PRESSCENE_SHOOTOUT_WON;
    case REFCODE_SHOOTOUT_MISS: return PRESSCENE_SHOOTOUT_MISS;
    case REFCODE_FREE_KICK: return PRESSCENE_FREE_KICK;
    case REFCODE_OFFSIDE: return PRESSCENE_OFFSIDE;
    case REFCODE_PENALTY: return PRESSCENE_FREE_KICK;
    case REFCODE_GOAL_KICK: return PRESSCENE_GOAL_KICK;
    case REFCODE_CORNER: return PRESSCENE_CORNER;
    case REFCODE_GOAL: return PRESSCENE_GOAL;
    case REFCODE_THROW_IN: return PRESSCENE_THROW_IN;
    case REFCODE_KEEPER_HOLDS: return PRESSCENE_KEEPER_HOLDS;
    case REFCODE_PERIOD_START: return PRESSCENE_NONE;
    case REFCODE_HALF_TIME: return PRESSCENE_HALF_TIME;
    case REFCODE_EXTRA_TIME: return PRESSCENE_BEFORE_EXTRA_TIME;
    case REFCODE_EXTRA_TIME_SECOND_HALF: return PRESSCENE_EXTRA_TIME_INTERVAL;
    case REFCODE_SHOOTOUT_FOLLOWS: return PRESSCENE_BEFORE_SHOOTOUT;
    case REFCODE_FINAL_WHISTLE: return PRESSCENE_MATCH_OVER;
    case REFCODE_GOLDEN_GOAL: return PRESSCENE_MATCH_DECIDED;
    default: return PRESSCENE_NONE;
    }
}

void Presentation_ChooseScene()
{
    s.transitionStarted = 0;
    s.previousCamera = -1;
    const int prev = MatchPhase_GetPrevState();
    const int code = RefDecision_GetLastCode();
    const int scene = Presentation_SceneFor(prev, MatchPhase_GetPeriod(), code);
    // Done before the scene starts, because starting a scene without usable steps runs straight
    // through to its end. The end-of-match scenes also have to be built here, after the win is
    // counted, as they read the result.
    if (prev == MATCHSTATE_IN_PLAY) {
        // The extra work of the decisions that end a period or the match.
        switch (code) {
        case REFCODE_SHOOTOUT_DECIDED:
            TeamStats_ComputePercentages();
            TeamStats_CountWin();
            Presentation_BuildShootoutWonScene();
            break;
        case REFCODE_HALF_TIME: TeamStats_ComputePercentages(); break;
        case REFCODE_EXTRA_TIME:
            MatchPhase_SetPeriod(MATCHPERIOD_EXTRA_FIRST_HALF);
            TeamStats_ComputePercentages();
            break;
        case REFCODE_EXTRA_TIME_SECOND_HALF:
            // The period is set and the ends are swapped before the referee prepares the half, so
            // the preparation sees the new sides.
            MatchPhase_SetPeriod(MATCHPERIOD_EXTRA_SECOND_HALF);
            MatchEntities_SwapEnds();
            Referee_PreparePeriod(MATCHPERIOD_EXTRA_SECOND_HALF);
            break;
        case REFCODE_FINAL_WHISTLE:
            TeamStats_ComputePercentages();
            TeamStats_CountWin();
            Presentation_BuildMatchOverScene();
            break;
        case REFCODE_GOLDEN_GOAL:
            TeamStats_ComputePercentages();
            TeamStats_CountWin();
            Presentation_BuildMatchDecidedScene();
            break;
        default: break;
        }
    }
    Presentation_StartScene(scene);
    // A stoppage that has no scene still moves on: nothing else would take
    // the match out of it.
    if (scene == PRESSCENE_NONE) MatchPhase_RequestTransition(MATCHTRANSITION_ADVANCE);
    // Cleared after the start, so a skip recorded in the previous scene does not carry over into
    // this stoppage.
    SetPieceState_SetSceneSkipped(0);
    s.overlayMode = 0;
}

void Presentation_StartScene(int scene)
{
    s.scene = scene >= 0 && scene < PRESENTATION_SCENES ? scene : PRESSCENE_NONE;
    // Position -1 makes the advance below take step 0. For an invalid scene number the advance
    // returns at once and nothing runs.
    s.stepIndex = -1;
    s.step = nullptr;
    s.stepState = PRESSTATE_IDLE;
    Presentation_AdvanceStep();
}

// ---- steps -------------------------------------------------------------------------

void Presentation_AdvanceStep()
{
    // Each turn takes the next enabled step and starts it; the loop repeats only when a cutscene
    // step did not get going. Running out of steps ends the scene.
    for (;;) {
        if (s.scene == PRESSCENE_NONE) return;
        const PresentationSceneRecord &sc = s.scenes[s.scene];
        // Skipping the line-up at step 1 first gives 2, which is then raised to the mark at 4, so
        // the parts between are never started.
        int index = s.stepIndex + 1;
        // A skipped line-up goes on at its last part, which ends it.
        if (s.lineUpSkipped && s.scene == PRESSCENE_MATCH_START && sc.markCount > 0 && index < sc.marks[0])
            index = sc.marks[0];
        while (index < sc.stepCount && !KindEnabled(sc.steps[index].kind)) index++;
        if (index >= sc.stepCount || !s.enabled[PRESSWITCH_MASTER]) {
            // A cover begun by the last step has no following step to lift it, so it is lifted
            // here. Ending the scene calls this function again for a substitution scene; that
            // stops because the pending flag is cleared first.
            UncoverScreen();
            Presentation_EndScene();
            return;
        }
        s.stepIndex = index;
        s.step = &sc.steps[index];
        Presentation_StartStep();
        // With no variant for the situation, or with cutscenes off, nothing is loading or playing
        // after the start, and the scene goes straight to its next step. Other kinds with an event
        // are not passed over here.
        if (s.step && s.step->kind == PRESSTEP_CUTSCENE && !CutsceneActive()) continue;
        return;
    }
}

void Presentation_StartStep()
{
    const PresentationStep *step = s.step;
    if (!step) return;
    s.transitionStarted = 0;
    s.uncovered = 0;
    s.skipAsked = 0;
    // Under the debug output, each step names itself, so a run watched from
    // outside can tell a held scene from a stalled picture.
    char note[64];
    std::snprintf(note, sizeof note, "Presentation: scene %d, step kind %d\n", s.scene, step->kind);
    FileLog_DebugOutput(note);
    if (step->kind == PRESSTEP_INTRO) {
        // Reset by the intro alone: the time and the skip run on through all parts of the line-up.
        s.lineUpMs = 0;
        s.lineUpSkipped = 0;
    }
    switch (step->kind) {
    case PRESSTEP_REPLAY: {
        StopCutscene();
        if (step->flags & PRESFLAG_REPLAY_OFFSIDE) Replay_StartOffsideCheck();
        if (step->flags & PRESFLAG_REPLAY_SET_PIECE) Replay_StartSetPiece();
        if (step->flags & PRESFLAG_REPLAY_HIGHLIGHT) Replay_StartHighlight();
        // A near miss is shown only if the team that kicked last was the attacking one. A goal
        // kick for team 1 after a kick by team 0 shows team 0, while a corner needs kicker and
        // awarded team to be the same. If nothing starts, the step counts as done because no
        // replay is active.
        if ((step->flags & PRESFLAG_REPLAY_NEAR_MISS) && ReplayDirector_IsNearMiss()) {
            const int kicker = TeamStats_GetLastKickerRef().team;
            const int awarded = Restart_GetDecisionTeam();
            int team = -1;
            if (s.scene == PRESSCENE_GOAL_KICK && kicker != awarded) team = kicker;
            if (s.scene == PRESSCENE_CORNER && kicker == awarded) team = kicker;
            if (team == 0 || team == 1) Replay_StartGoal(team);
        }
        s.stepState = PRESSTATE_RUNNING_CUTSCENE;
        break;
    }
    case PRESSTEP_PAUSE:
        StopCutscene();
        s.stepState = PRESSTATE_RUNNING_CUTSCENE;
        break;
    case PRESSTEP_HAND_OFF:
        if (IsIntervalScene(s.scene)) {
            if (MatchInfo_CountActivePorts() != 0) {
                // The queued changes are made and the announcements emptied before the shell takes
                // over, so nothing is left waiting behind the management screen.
                RunSubstitutions(1);
                if (s_shell.enterTeamManagement) s_shell.enterTeamManagement();
            }
        } else if (s.scene == PRESSCENE_BEFORE_SHOOTOUT) {
            if (MatchInfo_CountActivePorts() != 0) {
                RunSubstitutions(1);
                if (s_shell.resetManagementSides) s_shell.resetManagementSides();
            } else if (s_shell.sortAvailable) {
                s_shell.sortAvailable(0, 0);
                s_shell.sortAvailable(1, 0);
            }
        } else {
            const Footballer *victim = FoulReport_GetVictim();
            if (FoulReport_GetInjury() && victim && IsHumanTeam(Footballer_GetTeam(victim))) {
                ApplyRemovals();
                if (s_shell.enterTeamManagement) s_shell.enterTeamManagement();
            }
        }
        s.stepState = PRESSTATE_RUNNING_CUTSCENE;
        break;
    default:
        if (step->event != 0) {
            // The result is not used; Presentation_UpdateStep finds out whether a cutscene came by
            // asking if one is playing or loading.
            Cutscene_PlayEvent(step->event, (step->flags & PRESFLAG_EVENT_OPTION) ? 1 : 0);
            s.stepState = PRESSTATE_CUTSCENE_REQUESTED;
        } else {
            s.stepState = PRESSTATE_RUNNING_CUTSCENE;
        }
        break;
    }
    const int tstate = Transition_GetState();
    if (tstate != TRANSITION_IDLE) {
        // A transition in motion is forced to fully covered. A step without an event can be shown
        // immediately and lifts it; one with an event keeps the screen covered while its cutscene
        // loads.
        if (tstate == TRANSITION_COVERING || tstate == TRANSITION_UNCOVERING) Transition_Cover();
        if (step->event == 0) Transition_Finish();
    }
    s.stepTimerMs = 0;
    s.elapsedMs = 0;
}

void Presentation_StartStepTransition()
{
    // A screen that is covering or covered is left alone, so a repeated call does not restart the
    // cover.
    const int state = Transition_GetState();
    if (state == TRANSITION_IDLE || state == TRANSITION_UNCOVERING) Transition_Start();
}

void Presentation_UpdateStep()
{
    const PresentationStep *step = s.step;
    if (!step) return;
    const int kind = step->kind;
    if (kind == PRESSTEP_CUTSCENE || (kind >= PRESSTEP_KIND_4 && kind <= PRESSTEP_KIND_7)) Cutscene_Service();
    if (s.stepState == PRESSTATE_CUTSCENE_REQUESTED) {
        // Still loading changes nothing. When nothing is loading or playing either, the request
        // came to nothing and the step runs on without a cutscene.
        if (Cutscene_IsPlaying()) s.stepState = PRESSTATE_RUNNING_CUTSCENE;
        else if (!Cutscene_IsLoading()) s.stepState = PRESSTATE_RUNNING;
    }
    // With no cutscene to supply a view the preset camera is used. The camera before it is noted
    // once, and never the preset itself, which would be lost information on later frames.
    if (s.stepState == PRESSTATE_RUNNING && !(step->flags & PRESFLAG_CUTSCENE_ENDS)) {
        int current = -1;
        View_GetCameraIndex(&current);
        if (s.previousCamera < 0 && current != PRESENTATION_CAMERA_PRESET) s.previousCamera = current;
        View_SetCamera(PRESENTATION_CAMERA_PRESET);
        View_Update();
    }
    const int frameMs = FrameTiming_GetMsPerFrame();
    // A line-up part runs over the cutscene its intro step started.
    const int ownsCutscene = step->event != 0 || kind == PRESSTEP_LINE_UP_PART;
    const int withCutscene = ownsCutscene && Cutscene_IsPlaying() && !Cutscene_IsLoading();
    const int withoutCutscene = s.stepState == PRESSTATE_RUNNING;
    if (withCutscene || withoutCutscene) {
        // Lifts the cover once the step has something to show. The flag limits this to the first
        // cover, since the next one belongs to the end of the step and must stay.
        if (!s.uncovered && Transition_GetState() == TRANSITION_COVERED) {
            s.uncovered = 1;
            Transition_Finish();
        }
        if (ownsCutscene && (step->flags & PRESFLAG_TRANSITION) && !(step->flags & PRESFLAG_EVENT_OPTION)) {
            const float remaining = (float)Cutscene_GetRemainingMs();
            // The cover starts early enough to be complete when the cutscene ends: with a
            // transition of 500 ms and frames of 20 ms it starts once less than 520 ms remain.
            if (remaining < TransitionLengthMs() + (float)frameMs) StartTransitionOnce();
        }
    }
    if ((step->flags & PRESFLAG_TRANSITION) && (step->flags & PRESFLAG_TIMER_ENDS) && step->durationMs > 0) {
        // The same lead for timed steps: 2000 ms with a transition of 500 and frames of 20 starts
        // the cover at a step time of 1480.
        if ((float)step->durationMs - (TransitionLengthMs() + (float)frameMs) <= (float)s.stepTimerMs)
            StartTransitionOnce();
    }
}

int Presentation_IsStepDone()
{
    const PresentationStep *step = s.step;
    if (!step) return 1;
    // A requested cutscene has not settled yet, so the step cannot end, not even by its timer or a
    // skip.
    if (s.stepState != PRESSTATE_RUNNING_CUTSCENE && s.stepState != PRESSTATE_RUNNING) return 0;
    const int flags = step->flags;
    const int behindTransition = (flags & PRESFLAG_TRANSITION) != 0;
    if (step->kind == PRESSTEP_REPLAY) {
        if (!behindTransition) {
            if (!Replay_IsActive()) return 1;
        } else if (!Replay_IsActive()) {
            // The replay is over, but the step holds until the cover is complete, so the change to
            // the next picture is not seen.
            StartTransitionOnce();
            if (Transition_GetState() == TRANSITION_COVERED) return 1;
        }
    }
    // The step lasts as long as the shell is in another game state, for example in the team
    // management.
    if (step->kind == PRESSTEP_HAND_OFF && ShellGameState() == 2) return 1;
    if ((flags & PRESFLAG_CUTSCENE_ENDS) && !CutsceneActive()) return 1;
    // The comparison is strict, so a timer exactly at the duration runs one more frame.
    if ((flags & PRESFLAG_TIMER_ENDS) && s.stepTimerMs > step->durationMs) return 1;
    // The line-up's parts skip as one: a second into the line-up the skip
    // ends a part before the last and passes on to the last part.
    const int lineUp = s.scene == PRESSCENE_MATCH_START &&
                       (step->kind == PRESSTEP_INTRO || step->kind == PRESSTEP_LINE_UP_PART);
    if (lineUp && s.skip && !(flags & PRESFLAG_SKIP_ENDS) && s.lineUpMs > kSkipDelayMs) {
        s.lineUpSkipped = 1;
        return 1;
    }
    // The skip input; behind a transition it starts the cover once and is
    // remembered, and the step ends when the screen is covered.
    const int skipInput = s.skip || (lineUp && s.lineUpSkipped);
    // For the line-up the second is counted from the intro step, otherwise the last part would
    // make a skip wait for a second of its own.
    const int skipAllowed = !(flags & PRESFLAG_SKIP_AFTER_1S) || (lineUp ? s.lineUpMs : s.stepTimerMs) > kSkipDelayMs;
    const int skipNow = skipInput && (((flags & PRESFLAG_SKIP_ENDS) && skipAllowed) ||
                                      ((flags & PRESFLAG_SKIP_AFTER_DURATION) && s.stepTimerMs > step->durationMs));
    if (skipNow) {
        if (!behindTransition) return 1;
        StartTransitionOnce();
        SetPieceState_SetSceneSkipped(1);
        s.skipAsked = 1;
    }
    // The skip input is gone by the next update, so the remembered request is what ends the step
    // when the cover completes.
    if (s.skipAsked && Transition_GetState() == TRANSITION_COVERED) return 1;
    return 0;
}

void Presentation_EndScene()
{
    const int scene = s.scene;
    if (scene == PRESSCENE_NONE) return;
    const PresentationSceneRecord &sc = s.scenes[scene];
    int noShootout = 0;
    StopCutscene();
    if (sc.periodAdvance) {
        // The period is set before it is prepared, and the shoot-out keeps the ends as they are.
        // Whether a shoot-out is active can be asked only after the preparation, which is where
        // one would be set up.
        const int period = Restart_GetNextPeriod();
        MatchPhase_SetPeriod(period);
        if (period != MATCHPERIOD_SHOOTOUT) MatchEntities_SwapEnds();
        Referee_PreparePeriod(period);
        // No shoot-out could be set up: the match ends where it would start.
        if (period == MATCHPERIOD_SHOOTOUT && !Shootout_IsActive()) noShootout = 1;
    }
    // Men due to leave are removed before the substitutions, so the changes are planned on the
    // teams as they now stand.
    ApplyRemovals();
    // Intervals and the shoot-out make their changes without showing them.
    const int flushAll = IsIntervalScene(scene) || MatchPhase_GetPeriod() == MATCHPERIOD_SHOOTOUT;
    // These scenes make no changes at their end; the substitution scene is among them, so it
    // cannot set off another one.
    const int noRun = scene == PRESSCENE_MATCH_DECIDED || scene == PRESSCENE_MATCH_OVER ||
                      scene == PRESSCENE_SHOOTOUT_GOAL || scene == PRESSCENE_SHOOTOUT_MISS ||
                      scene == PRESSCENE_SHOOTOUT_WON || scene == PRESSCENE_KEEPER_HOLDS ||
                      scene == PRESSCENE_SUBSTITUTIONS;
    if (flushAll) {
        RunSubstitutions(1);
    } else if (!noRun) {
        s.notedNow = 0;
        RunSubstitutions(0);
        if (s.notedNow > 0 && !s.substitutionsPending)
            for (int i = 0; i < s.notedNow; i++) Substitution_PopAnnouncement();
    }
    // Kept in a local because the flag is cleared below, before the last use of the answer.
    const int pending = s.substitutionsPending;
    // With changes to show, no match transition is requested: the match stays in the stoppage, and
    // the end of the substitution scene requests it instead.
    if (pending) {
        Cutscene_SetAfterFoul(scene == PRESSCENE_FREE_KICK ? 1 : 0);
        // Has to come before the count is cleared, since it adds one cutscene per change. A scene
        // that had no steps gets a pause in front.
        Presentation_BuildSubstitutionScene(sc.stepCount > 0);
        s.substitutionCount = 0;
        Replay_Reset();
    } else if (sc.endTransition == PRESEND_TO_IDLE || noShootout) {
        MatchPhase_RequestTransition(MATCHTRANSITION_TO_IDLE);
    } else if (sc.endTransition == PRESEND_ADVANCE) {
        MatchPhase_RequestTransition(MATCHTRANSITION_ADVANCE);
    }
    if (scene == PRESSCENE_MATCH_DECIDED || scene == PRESSCENE_MATCH_OVER || scene == PRESSCENE_SHOOTOUT_WON ||
        noShootout)
        MatchPhase_SetMatchOver();
    AudioDirector_SetPresentationValue(0);
    s.stepState = PRESSTATE_IDLE;
    s.step = nullptr;
    s.stepIndex = -1;
    if (pending) {
        s.substitutionsPending = 0;
        s.scene = PRESSCENE_SUBSTITUTIONS;
    } else {
        s.scene = PRESSCENE_NONE;
    }
    // Starts the first substitution step, or returns at once when no scene is left.
    Presentation_AdvanceStep();
    View_SetMatchCameraStyle(GameSettings_GetCameraOption());
    View_Update();
    // This stoppage has had its scene; a latch still set would choose another one.
    s.latch = 0;
}

// ---- frame ----------------------------------------------------------------------------

void Presentation_Update()
{
    // Until the cover is complete the branches below keep running, so the step goes on behind it.
    // The screen is lifted only after the scene has ended.
    if (s.abortPending && Transition_GetState() == TRANSITION_COVERED) {
        Presentation_EndScene();
        Transition_Finish();
        s.abortPending = 0;
    } else if (s.abort) {
        if (s.scene != PRESSCENE_NONE) Abort();
    } else if (MatchPhase_GetState() == MATCHSTATE_STOPPAGE) {
        if (s.latch) {
            s.latch = 0;
            Presentation_ChooseScene();
        }
        if (s.scene != PRESSCENE_NONE &&
            (s.stepState == PRESSTATE_RUNNING_CUTSCENE || s.stepState == PRESSTATE_RUNNING) && Presentation_IsStepDone()) {
            if (s.scene == PRESSCENE_SUBSTITUTIONS) Substitution_PopAnnouncement();
            // Recording stops with the pause, before the next step starts, as that step may be the
            // replay of what was recorded.
            if (s.step && s.step->kind == PRESSTEP_PAUSE) Replay_SetRecording(0);
            Presentation_AdvanceStep();
        }
        // Asked again because advancing may have ended the scene. A step that has just started
        // gets its first update in the same frame.
        if (s.scene != PRESSCENE_NONE) Presentation_UpdateStep();
    }
    const int frameMs = FrameTiming_GetMsPerFrame();
    // Advanced after the update, so a step sees time 0 in the frame in which it starts. The
    // line-up time also runs outside the line-up, where its value means nothing.
    s.stepTimerMs += frameMs;
    s.elapsedMs += frameMs;
    s.lineUpMs += frameMs;
    // Inputs last for one update whether or not anything used them, so an early press is not
    // stored for a later step.
    s.skip = 0;
    s.abort = 0;
}

// ---- queries ---------------------------------------------------------------------------

int Presentation_GetScene() { return s.scene; }
int Presentation_IsSceneRunning() { return s.scene != PRESSCENE_NONE ? 1 : 0; }
int Presentation_GetStepIndex() { return s.stepIndex; }
int Presentation_GetStepState() { return s.stepState; }
int Presentation_GetStepKind() { return s.scene != PRESSCENE_NONE && s.step ? s.step->kind : 0; }
int Presentation_GetStepTag() { return s.scene != PRESSCENE_NONE && s.step ? s.step->tag : 0; }
int Presentation_StepHasEvent() { return s.scene != PRESSCENE_NONE && s.step && s.step->event != 0 ? 1 : 0; }
int Presentation_IsStepEvent2() { return s.scene != PRESSCENE_NONE && s.step && s.step->event == 2 ? 1 : 0; }
int Presentation_IsStepRunning() { return s.stepState == PRESSTATE_RUNNING ? 1 : 0; }

namespace {
// Only the kind is checked; `which` comes from the four functions below, which pass 0 to 3.
int KindSwitch(int kind, int which) { return kind >= 0 && kind < 9 ? s.switches[kind][which] : 0; }
} // namespace
int Presentation_GetKindTickSwitch(int kind) { return KindSwitch(kind, 0); }
int Presentation_GetKindLogicSwitch(int kind) { return KindSwitch(kind, 1); }
int Presentation_GetKindActionsSwitch(int kind) { return KindSwitch(kind, 2); }
int Presentation_GetKindMenSwitch(int kind) { return KindSwitch(kind, 3); }

int Presentation_IsStatsScene()
{
    return s.scene == PRESSCENE_MATCH_DECIDED || s.scene == PRESSCENE_MATCH_OVER || s.scene == PRESSCENE_SHOOTOUT_WON;
}
int Presentation_GetStatsShown() { return s.statsShown; }
void Presentation_SetStatsShown(int shown) { s.statsShown = shown ? 1 : 0; }

int Presentation_GetMarkIndex()
{
    if (s.scene == PRESSCENE_NONE) return -1;
    const PresentationSceneRecord &sc = s.scenes[s.scene];
    // Finds the first mark at or after the current step: with the line-up's mark at 4, step 1
    // gives 4. The marks are expected in rising order.
    for (int i = 0; i < sc.markCount; i++)
        if (sc.marks[i] >= s.stepIndex) return sc.marks[i];
    return -1;
}

int Presentation_GetOverlayMode() { return s.overlayMode; }
int Presentation_GetStepTimerMs() { return s.stepTimerMs; }
int Presentation_GetPreviousCamera() { return s.previousCamera; }

void Presentation_RenderPitchOverlays()
{
    // The landing marker depends on the HUD being initialised and active; the offside line is
    // drawn without it.
    if (Hud_IsInitialised() && Hud_IsActive()) Hud_RenderLandingMarker();
    Replay_DrawOffsideLine();
}

// ---- gravity --------------------------------------------------------------------------------

namespace {
void RecomputeGravity()
{
    // The per-frame value is stored, not worked out on reading, so it follows a new frame time
    // only after one of the resets below.
    s.gravityPerFrame = PerFrame(FrameTiming_GetDt(), s.gravity);
}
} // namespace

void Gravity_Reset()
{
    s.gravity = kGravity;
    RecomputeGravity();
}

void Gravity_ResetB()
{
    s.gravity = kGravity;
    RecomputeGravity();
}

float Gravity_Get() { return s.gravity; }
float Gravity_GetPerFrame() { return s.gravityPerFrame; }
