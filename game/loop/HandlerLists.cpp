/*
 * The ordered step tables the match runs on, with the small adapters and conditions they refer to.
 * A row pairs a display name with a function, plus either the kind of start or reset it belongs to
 * or a condition that gates it. The functions at the end of the file hand a table out as pointer
 * and count, and two predicates decide whether a start or reset row applies. kTick leads into the
 * prepare, logic, physics and rules tables, which nest further ones. Rows communicate through
 * module state, so moving one changes what later rows see. The entered restart is held in
 * s_entered.
 */
#include "game/loop/HandlerLists.h"

#include <iterator>

#include "Core/graphics/Viewport.h"
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionAttr.h"
#include "game/actions/ActionExec.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ActionTimer.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/AnimProp.h"
#include "game/actions/BallContact.h"
#include "game/actions/Shield.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManFlags.h"
#include "game/actions/ManState.h"
#include "game/actions/MoveChoice.h"
#include "game/actions/PassChoice.h"
#include "game/actions/ActionMarker.h"
#include "game/actions/Rumble.h"
#include "game/actions/PowerKick.h"
#include "game/actions/RestartKick.h"
#include "game/actions/Run.h"
#include "game/actions/Situation.h"
#include "game/actions/TeamAction.h"
#include "game/ai/AISchedule.h"
#include "game/ai/AISupport.h"
#include "game/ai/ContactWindows.h"
#include "game/ai/FlightTable.h"
#include "game/ai/Intercept.h"
#include "game/ai/CallForBall.h"
#include "game/ai/CpuDefend.h"
#include "game/ai/CpuPad.h"
#include "game/match/CpuSubs.h"
#include "game/ai/Difficulty.h"
#include "game/ai/InterceptPlan.h"
#include "game/ai/MarkRunners.h"
#include "game/ai/IdleMen.h"
#include "game/ai/BrainWatch.h"
#include "game/ai/HolderWatch.h"
#include "game/ai/KickoffPlan.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PossSituation.h"
#include "game/ai/PossStage.h"
#include "game/ai/DribbleMoves.h"
#include "game/ai/PossessorBrain.h"
#include "game/ai/Pressure.h"
#include "game/ai/RunTarget.h"
#include "game/ai/SpaceSectors.h"
#include "game/ai/TacticsSwap.h"
#include "game/ai/TeamPosition.h"
#include "game/ai/TeamRoles.h"
#include "game/ai/TeamShape.h"
#include "game/ai/Threat.h"
#include "game/ai/ZoneAI.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimObjects.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/characters/NonPlayer.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/Challenge.h"
#include "game/control/Slide.h"
#include "game/control/Tackle.h"
#include "game/control/HumanControl.h"
#include "game/control/PadInput.h"
#include "game/control/OnBallEval.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/control/PowerBar.h"
#include "game/control/RestartRole.h"
#include "game/control/Selection.h"
#include "game/control/SetPieceButtons.h"
#include "game/control/ShotAim.h"
#include "game/control/Support.h"
#include "game/control/TackleAnim.h"
#include "game/control/TackleEditor.h"
#include "game/control/TackleOutcome.h"
#include "game/devtools/GKTestBed.h"
#include "game/devtools/MatchTestBeds.h"
#include "game/common/MatchDevTool.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKDistribution.h"
#include "game/keeper/GKGoalMouth.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKMode.h"
#include "game/keeper/GKPenaltyDive.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKPosition.h"
#include "game/keeper/GKReach.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKSave.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/keeper/GKSaveHierarchy.h"
#include "game/keeper/GKShotWatch.h"
#include "game/keeper/GKState.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallParams.h"
#include "game/match/BallPath.h"
#include "game/data/CareerPlayer.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/GoalFrame.h"
#include "game/loop/Handler.h"
#include "game/match/Heading.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchTick.h"
#include "game/match/MenCollision.h"
#include "game/match/PitchGeom.h"
#include "game/match/PitchGrid.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/StadiumCollision.h"
#include "game/match/Substitution.h"
#include "game/match/TeamFocus.h"
#include "game/match/TeamStats.h"
#include "game/presentation/hud/HudPanels.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/ChallengeEval.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/FreeKickWall.h"
#include "game/rules/IncidentalMove.h"
#include "game/rules/Offside.h"
#include "game/rules/PenaltyKick.h"
#include "game/rules/PeriodEnd.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPieceDistrib.h"
#include "game/rules/SetPieceExec.h"
#include "game/rules/SetPieceMarkerPairs.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/StoppageReaction.h"
#include "game/rules/PenaltyDive.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceStart.h"
#include "game/rules/SetPieceTaker.h"
#include "game/rules/SetPieceTaking.h"
#include "game/rules/SetPieceAITuning.h"
#include "game/rules/Shootout.h"
#include "game/rules/Discipline.h"
#include "game/rules/SetPieceShortPass.h"
#include "game/rules/TargetZone.h"
#include "game/rules/SetPieceKickSnapshot.h"
#include "game/rules/SetPieceRelax.h"
#include "game/rules/SetPieceShape.h"
#include "game/world/environment/BallModel.h"
#include "game/world/camera/View.h"
#include "game/world/environment/Environment.h"

namespace {

// The animation number handed to ManAnim_PlayDefault for the active men when a restart places
// them. HandlerLists_EachManPlaysRestartAnim is its one user here.
constexpr int kRestartAnim = 908;
// How long a hold lasts after its trigger, counted in runs of HandlerLists_RefreshHoldCounters. A
// trigger writes 25, the next run without one leaves 24, and the counter is back at 0 after 25
// such runs.
constexpr int kHoldFrames = 25;

// Calls fn once for each man the entity store's iterator yields, in the iterator's order. The
// iterator lives on this stack frame, so walks do not share a position. With nobody active the
// first call returns null and fn is never called. Men who are off the pitch are not reached, so a
// per-man step built on this leaves their state as it was.
template <typename Fn>
void ForEachActiveMan(Fn fn)
{
    // The same iterator must go to the First and the Next call, since it carries the position of
    // the walk.
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) fn(f);
}

// Reads a switch through Handler_GetUpdateSwitch rather than from a stored value, so the
// conditions below also see its special case: while the goalkeeper test bed positions, each switch
// reads 0 and the steps gated by one stop together.
bool Switch(int kind) { return Handler_GetUpdateSwitch(kind) != 0; }

// The restart being entered, read once at the start of the entry: the
// restart controller's step near its end may already move the set-piece
// state on.
struct EnteredRestart {
    // Decides two things during the entry: whether a keeper may keep the ball, and whether the men
    // are put into the restart animation at the end.
    int type;
    // The team the restart belongs to, compared with Footballer_GetTeam to tell the favoured
    // keeper from the other one.
    int team;
};
// Written only by HandlerLists_ReadEnteredRestart and meaningful only while kRestartEntry is being
// walked. Afterwards it keeps the last restart's values, so code outside the entry should ask
// SetPieceState instead.
EnteredRestart s_entered;

} // namespace

// ---- steps that need an argument or a walk over the men, and the lists' conditions ----

// The tackle table registry of eight and the debug menu line "Toggle Anim
// Selection Editor".
void HandlerLists_InitTackleAnim() { TackleAnim_Init(TACKLEANIM_MAX_TABLES); }

// The ball on the centre spot, its kick record cleared.
void HandlerLists_ResetBallOnCentreSpot()
{
    // The height is the ball's radius, not 0, because the position is that of the ball's centre:
    // at one radius above the ground the ball rests on the grass instead of sitting half in it.
    const Vector4 spot = {0.0f, Ball_GetRadius(), 0.0f, 1.0f};
    Ball_Reset(MatchEntities_GetBall(), &spot);
    // Record 0 is the one the ball contact steps below also work on. Clearing it along with the
    // ball keeps a kick from before a restart in place from being applied to the newly placed
    // ball. If the store has no record the ball is still reset and nothing else happens.
    KickRecord *record = MatchEntities_GetKickRecord(0);
    if (record) *record = KickRecord{};
}

// Shared by kInit and kFrameConstants, so the animation step is derived the same way at a start
// and after a frame time change. It takes the frame time in whole milliseconds. In kInit it must
// stay below FrameTiming_Init, which sets up the value it reads.
void HandlerLists_SetManAnimStepFromFrameTiming() { Man_SetAnimStep(FrameTiming_GetFrameMsInt()); }
// The argument runs opposite to firstStart: 0 at the first start, 1 at a restart in place. The two
// adapters stand next to each other in kInit, one marked F and the other R, so exactly one of them
// runs at any start and MoveChoice is set up at the same point either way.
void HandlerLists_InitMoveChoiceAtFirstStart() { MoveChoice_Init(0); }
void HandlerLists_InitMoveChoiceAtRestart() { MoveChoice_Init(1); }

void HandlerLists_InitPossessorStages()
{
    // Initialises stages 0 to 12, one more than the reset numbering reaches. The two reset loops
    // below cover 0 to 5 and 7 to 11, so a change in the number or order of stages has to be
    // carried through all three loops.
    for (int stage = 0; stage < 13; stage++) PossStage_Init(stage);
}

// The team shape takes the seventh turn among the twelve stage resets.
void HandlerLists_ResetPossessorStagesBeforeShape()
{
    // Stages 0 to 5. Turn 6 is left out here because the TeamShape_Reset row that follows in
    // kReset fills it. The three rows have to stay together in that order to keep the sequence of
    // turns.
    for (int stage = 0; stage < 6; stage++) PossStage_Reset(stage);
}

void HandlerLists_ResetPossessorStagesAfterShape()
{
    // Picks up at 7, straight after the turn taken by the team shape, and ends with stage 11.
    for (int stage = 7; stage < 12; stage++) PossStage_Reset(stage);
}

// Its result (always 1) says nothing the lists need.
void HandlerLists_ComputeBallPhysicsConstants() { Ball_ComputePhysicsConstants(); }

// The argument 0 also gives keeper practice its unlimited, running clock. That is why the row
// stands far below Handler_SetupClock in kInit: run earlier, the practice clock would be replaced
// by one of the competition's match length.
void HandlerLists_SetupPracticeMenAtStart() { Handler_SetupPracticeMen(0); }
// Run by the last row of kPrepare on every tick. The argument 1 limits it to removing the outfield
// men. With 0 the practice clock would be set up and started afresh on each tick.
void HandlerLists_SetupPracticeMenFromTick() { Handler_SetupPracticeMen(1); }

// Keeps the two hold counters of the Run module. It is the first row of kTick, so the logic and
// physics parts of the same tick already see the refreshed values. The row is gated by
// Run_IsHoldSwitchOn: with that switch off the counters are neither refilled nor counted down,
// they stand still.
void HandlerLists_RefreshHoldCounters()
{
    for (int i = 0; i < 2; i++) {
        // A trigger sets the counter to the full 25 whatever it held, so repeated triggers prolong
        // a hold but never add up: a counter at 10 goes to 25, not 35. The else keeps the tick of
        // the trigger from also counting down, and the test for more than 0 stops the countdown at
        // 0, so a counter is not driven negative.
        if (Run_TakeHoldTrigger(i)) Run_SetHoldCounter(i, kHoldFrames);
        else if (Run_GetHoldCounter(i) > 0) Run_SetHoldCounter(i, Run_GetHoldCounter(i) - 1);
    }
}

// The flags that say an action started this frame live for one tick.
void HandlerLists_ResetEachMansFrame()
{
    ForEachActiveMan([](Footballer *f) { FootballerAnim_ResetFrame(f); });
}

// A change of control voids every man's play and request state.
void HandlerLists_ClearEachMansPlayState()
{
    ForEachActiveMan([](Footballer *f) { FootballerAnim_ClearPlayState(f); });
}

// Run when control was gained in the previous tick: the side that now has the ball needs no
// chaser, so its flag goes while the other team's is left alone.
void HandlerLists_ClearChaserOfTeamInPossession()
{
    const int team = Possession_GetTeam();
    // Possession_GetTeam can give a value that is neither team. The test keeps such a value from
    // being used as a team number, and in that case no flag is cleared.
    if (team == 0 || team == 1) MatchEntities_ClearChaserFlag(team);
}

// The answer to a touch of the ball, where a gain of control clears the play state instead. Both
// events can fall in the same tick, and kPrepare then clears the play state first and the requests
// a few rows later.
void HandlerLists_ClearEachMansRequests()
{
    ForEachActiveMan([](Footballer *f) { FootballerAnim_ClearRequests(f); });
}

void HandlerLists_SetMenCollisionForPlay()
{
    // The second argument is 1 in MATCHSTATE_IN_PLAY and 0 in every other match state. It is set
    // again on each tick in the prepare part, before the physics part runs the collision steps, so
    // a change of state takes effect in the same tick and nobody has to switch it back.
    MenCollision_SetEnabled(1, MatchPhase_GetState() == MATCHSTATE_IN_PLAY ? 1 : 0);
}


// Has to remain the first row of kRestartEntry. Two later steps depend on the copy: clearing the
// men's action state, which follows at once, and the restart animation in the last row, which
// comes after Restart_OnPhase has run. Reading the live state there could give a different restart
// from the one that was entered.
void HandlerLists_ReadEnteredRestart()
{
    s_entered.type = SetPieceState_GetRestartType();
    s_entered.team = SetPieceState_GetTeam();
}

// The keeper of the team awarded a goal kick or a keeper's free kick keeps
// the ball; everybody else drops whatever he held.
void HandlerLists_ClearEachMansActionState()
{
    ForEachActiveMan([](Footballer *f) {
        // Three things must hold together: one of the two keeper restarts, slot 0, and the team
        // that has the restart. With RESTART_KEEPER_HOLDS for team 1, slot 0 of team 1 qualifies,
        // while slot 0 of team 0 and the outfield men of both sides do not.
        const bool keeperRestart = (s_entered.type == RESTART_KEEPER_HOLDS || s_entered.type == RESTART_NEVER_SET) &&
                                   Footballer_GetSlot(f) == 0 && Footballer_GetTeam(f) == s_entered.team;
        // The argument says whether the man lets go of the ball: 0 lets the favoured keeper keep
        // it, 1 makes anyone else drop it. The rest of the clearing is asked for in both cases.
        FootballerAnim_ClearActionState(f, keeperRestart ? 0 : 1);
    });
}

void HandlerLists_ClearBallTouchMode() { Ball_ClearTouchMode(MatchEntities_GetBall()); }

int HandlerLists_EnteredRestartPlacesMen()
{
    // A range test, so it depends on the order of the restart enumeration: every value from
    // RESTART_KICKOFF_AFTER_GOAL up to and including RESTART_PENALTY counts. A new restart type
    // inserted between those two would place the men as well, and one added outside them would
    // not.
    return s_entered.type >= RESTART_KICKOFF_AFTER_GOAL && s_entered.type <= RESTART_PENALTY ? 1 : 0;
}

// The last step of the restart entry. By then the men's action and animation state has been
// cleared and the modules have been reset, so the animation started here is not wiped by an
// earlier row's work. MANANIM_MODE_NOW asks for it at once.
void HandlerLists_EachManPlaysRestartAnim()
{
    ForEachActiveMan([](Footballer *f) { ManAnim_PlayDefault(Footballer_GetMan(f), MANANIM_MODE_NOW, kRestartAnim); });
}

// Logic: switch 1 gates the requests; once the shoot-out is decided nobody
// plays any more, so the AI, the action updates, the set-piece taker and
// the action execution stop, and with them the presentation's tick step.
int HandlerLists_ShootoutDecided() { return MatchPhase_GetPeriod() == MATCHPERIOD_SHOOTOUT && Shootout_IsOver() ? 1 : 0; }
// Returns int rather than bool because it stands in the lists as a condition, and the conditions
// share one function type.
int HandlerLists_LogicOn() { return Switch(HANDLER_SWITCH_LOGIC) ? 1 : 0; }
// The gate for everything that makes men act. With the logic switch on and the shoot-out still
// running it is 1. Once the shoot-out is decided it is 0, although HandlerLists_LogicOn is still
// 1, so the request and pass target rows of kLogic carry on while the AI and the actions stop.
int HandlerLists_PlayGoesOn() { return HandlerLists_LogicOn() && !HandlerLists_ShootoutDecided() ? 1 : 0; }
// Spares the buffered update when nothing is buffered. It stands below the ActionRequest_Update
// row in kLogic, so that row runs before the buffered requests are dealt with.
int HandlerLists_LogicOnWithBufferedRequests() { return HandlerLists_LogicOn() && ActionRequest_HasBuffered() ? 1 : 0; }
// Gates both pass steps: with a loose ball there is no passer, and targets and candidates have
// nobody to be worked out for.
int HandlerLists_LogicOnWithBallHeld() { return HandlerLists_LogicOn() && Possession_GetHolder() ? 1 : 0; }
// Needs three things at once: logic on, shoot-out not decided, actions switch on. The final row of
// kLogic asks only for HandlerLists_PlayGoesOn, so with the actions switch off the men's actions
// are still executed but no longer updated.
int HandlerLists_ActionsOn() { return HandlerLists_PlayGoesOn() && Switch(HANDLER_SWITCH_ACTIONS) ? 1 : 0; }
// Does not follow the logic switch the way its neighbours do, because the presentation may step
// while the match logic is off.
int HandlerLists_PresentationStepOn()
{
    // The shoot-out part counts only while logic is on. With the presentation switch on the result
    // is 1 for logic off, 1 for logic on in ordinary play, and 0 for logic on with the shoot-out
    // decided. Writing this as HandlerLists_PlayGoesOn would wrongly stop the presentation
    // whenever logic is off.
    return Switch(HANDLER_SWITCH_PRESENTATION) && !(HandlerLists_LogicOn() && HandlerLists_ShootoutDecided()) ? 1 : 0;
}
// Combines the general gate with the set-piece switch, so the CPU taker can be stopped alone while
// the rest of the logic goes on.
int HandlerLists_SetPieceTakerOn() { return HandlerLists_PlayGoesOn() && Switch(HANDLER_SWITCH_SETPIECE) ? 1 : 0; }

void HandlerLists_UpdatePassTargetsForHolder()
{
    // Fetches the holder itself and checks him, although the row's condition has already asked.
    // The step can therefore be called without its condition, and does nothing when nobody holds
    // the ball.
    if (Footballer *holder = Possession_GetHolder()) PassTarget_UpdateForHolder(holder);
}

void HandlerLists_UpdatePassCandidatesForHolder()
{
    if (Footballer *holder = Possession_GetHolder()) PassChoice_UpdateCandidates(holder);
}

void HandlerLists_UpdateSetPieceExec() { SetPieceExec_Update(); }

// Closes the logic part, after the requests, the AI and the action updates have settled what each
// man is to do. The physics part then moves the men and the ball on the result within the same
// tick.
void HandlerLists_ExecuteEachMansAction()
{
    ForEachActiveMan([](Footballer *f) { ActionExec_Update(MatchEntities_GetBall(), f); });
}

// Guards the save alone. While the test bed holds the keeper, the other goalkeeper rows of kAI go
// on updating, so watching, planning and positioning stay current.
int HandlerLists_KeeperFreeOfTestBed() { return GKTestBed_HoldsKeeper() ? 0 : 1; }

// Gates the whole physics row of kTick: men, ball and ball distances stop together. The rules part
// has no such condition and still runs.
int HandlerLists_PhysicsOn() { return Switch(HANDLER_SWITCH_PHYSICS) ? 1 : 0; }

void HandlerLists_StepEachFootballer()
{
    ForEachActiveMan([](Footballer *f) { Footballer_FrameStep(f); });
}

// First of three separate walks: all men are placed, then all are stepped, then the root motion of
// all is taken back. A man has to go through them in that order, because the step moves him from
// where he was placed and the last walk reads what the step produced.
void HandlerLists_PlaceEachMan()
{
    ForEachActiveMan([](Footballer *f) {
        // A man whose chain is built starts the step from his plan, any other man starts the
        // ordinary way. The choice is made afresh each tick, so a man changes over as soon as his
        // chain is built or dropped. An active man must have a chain object here even if it is not
        // built.
        if (Footballer_GetChain(f)->built) FootballerAnim_BeginPlanStep(f);
        else FootballerAnim_BeginStep(f);
    });
}

void HandlerLists_TakeEachMansRootMotion()
{
    ForEachActiveMan([](Footballer *f) { FootballerAnim_EndStep(f); });
}

// The middle of the three walks. It advances the characters that HandlerLists_PlaceEachMan has
// just put in position, and needs that placement to be finished.
void HandlerLists_StepEachMansCharacter()
{
    ForEachActiveMan([](Footballer *f) { ActionTimer_UpdateMan(f); });
}

void HandlerLists_UpdateEachMansKickMarker()
{
    ForEachActiveMan([](Footballer *f) { KickExec_UpdateMarker(f); });
}

// Hands over the Man, not the Footballer, because the flag belongs to the model side of a player.
void HandlerLists_UpdateEachMansLookFlag()
{
    ForEachActiveMan([](Footballer *f) { KickAction_UpdateManLookFlag(Footballer_GetMan(f)); });
}

void HandlerLists_ClearBallMotionChanged() { Ball_ClearMotionChanged(MatchEntities_GetBall()); }
// The goal frame's per-frame reset, and where the ball starts before it moves.
void HandlerLists_ResetGoalFrame()
{
    // Both halves must come before HandlerLists_UpdateBallContact moves the ball. Stored later,
    // the start would already be the end position and the goal frame test would lose the stretch
    // the ball travelled in this tick.
    GoalFrame_FrameReset();
    GoalFrame_StoreBallStart(MatchEntities_GetBall());
}
void HandlerLists_TestBallAgainstMen() { MenCollision_TestBall(); }
void HandlerLists_TestBallAgainstGoalFrame() { GoalFrame_Test(MatchEntities_GetBall()); }
void HandlerLists_TestBallAgainstStadium() { StadiumCollision_Test(MatchEntities_GetBall()); }
// A developer setting that gates only the contact update, in which the ball takes its step. With
// it at 0 the ball is not stepped, yet the later rows of kBall still test it against the men, the
// frame and the stadium and predict its path.
int HandlerLists_BallUpdateAllowed() { return g_tweak.allowBallUpdate ? 1 : 0; }
int HandlerLists_GoalieMovementShown() { return g_tweak.displayGoalieMovement ? 1 : 0; }
// Run by kInit below MatchEntities_InitMatch and the reset of the ball, since it works on the
// entity store's kick record, which has to be set up and cleared by then.
void HandlerLists_InitBallContact() { BallContact_Init(MatchEntities_GetKickRecord(0)); }
void HandlerLists_UpdateBallContact() { BallContact_Update(MatchEntities_GetKickRecord(0), MatchEntities_GetBall()); }

// Both teams are reset whichever goal was struck: a ball that comes off the frame no longer
// follows the flight either plan was made for. It runs only in a tick where the frame was hit, and
// just before the path is predicted anew.
void HandlerLists_ResetBothKeeperPlans()
{
    GKPlan_ResetTeam(0);
    GKPlan_ResetTeam(1);
}

// The last row of kBall, so the prediction starts from the ball as the collisions with men, frame
// and stadium have left it. Earlier in the list it would describe a flight that a bounce has since
// ended.
void HandlerLists_PredictBallPath() { BallPath_Predict(MatchEntities_GetBall()); }
// Belongs to the rules part, not the ball part: it runs after the restart and offside updates and
// before the referee's decision, so that decision is made with any rebound already noted.
void HandlerLists_ReboundBallContact()
{
    BallContact_OnRebound(MatchEntities_GetKickRecord(0), MatchEntities_GetBall());
}

void HandlerLists_SelectDefaultViewport() { Viewport_Select(Viewport_GetDefault()); }
// Stricter than HandlerLists_NoCutscene, which asks only whether a cutscene plays. Here the
// cutscene-camera word must be 0 too. In a stoppage view without a playing cutscene the
// non-players are therefore not hidden, while the ball steps still run.
int HandlerLists_NoCutsceneView() { return !Handler_GetCutsceneCamera() && !Cutscene_IsPlaying() ? 1 : 0; }
// The stoppage scene's flag tells the cameras whether the cutscene's camera renders.
void HandlerLists_SelectView()
{
    // Told before View_Select, because the selection has to know which camera renders. The value
    // is also fresh: Handler_UpdateCutsceneCamera runs earlier in kRender and clears the word once
    // the match is no longer running.
    View_SetCutsceneCameraActive(Handler_GetCutsceneCamera());
    View_Select();
}
void HandlerLists_RenderEnvironmentOpaque() { Environment_RenderOpaque(); }
void HandlerLists_RenderEnvironmentMen() { Environment_RenderMen(); }
void HandlerLists_RenderEnvironmentTransparent() { Environment_RenderTransparent(); }
// Stands before the opaque pass in kRender, so all three environment passes of a frame work with
// the same view setting.
void HandlerLists_GiveStoppageViewToEnvironment() { Environment_SetStoppageView(Handler_GetCutsceneCamera()); }
int HandlerLists_NoCutscene() { return Cutscene_IsPlaying() ? 0 : 1; }
// The argument 1 asks for the staged men, drawn where the ball's shadows go in ordinary play. The
// second pass, with 0, comes after the environment has rendered the men. The two calls share the
// condition Cutscene_IsPlaying.
void HandlerLists_DrawCutsceneStagedMen() { Cutscene_Render(1); }
void HandlerLists_DrawCutsceneSecondPass() { Cutscene_Render(0); }

// The men's models show whom the entity store has on the pitch (the head
// viewer's tool 7 places its own).
int HandlerLists_MenModelsFollowTheStore() { return MatchDevTool_IsTool7() ? 0 : 1; }
void HandlerLists_ShowActiveMensModels()
{
    ForEachActiveMan([](Footballer *f) {
        Man *man = Footballer_GetMan(f);
        // A footballer without a model is passed over. This runs just before
        // Environment_RenderMen, so the visible flag is settled for the frame being drawn.
        if (man) man->visible = MatchEntities_IsManActive(Footballer_GetTeam(f), Footballer_GetSlot(f));
    });
}

// The ball is drawn unless a cutscene draws its own or the stadium hides it
// outside a replay.
int HandlerLists_BallShown()
{
    // A playing cutscene outranks a replay: with both active the result is 0. Without a cutscene,
    // a ball outside the stadium's box gives 0 in live play and 1 in a replay, and a ball inside
    // it gives 1 in both.
    return !Cutscene_IsPlaying() && (!StadiumCollision_IsBallOutside() || Replay_IsActive()) ? 1 : 0;
}

// The overlay's caller asks whether a set piece runs; nothing in the overlay
// uses the answer yet.
void HandlerLists_QuerySetPieceState() { SetPieceState_IsInProgress(); }

namespace {

// ---- the lists --------------------------------------------------------------------

constexpr HandlerWhen A = HANDLER_ALWAYS;
// F and R exclude each other: HandlerLists_RunsAtInit takes F rows when firstStart is set and R
// rows when it is not. Either mark in kReset would keep a row from ever running, because the reset
// test does not know them.
constexpr HandlerWhen F = HANDLER_FIRST_START;
constexpr HandlerWhen R = HANDLER_RESTART;
// For kReset only: such a row runs when keepDebug is 0. HandlerLists_RunsAtInit matches no case
// for it, so in kInit the row would be skipped at both kinds of start.
constexpr HandlerWhen D = HANDLER_DEBUG_RESET;

// Read from top to bottom at a build and at a restart in place. Some orders that must survive an
// edit: MatchEntities_InitMatch before the steps that fetch the ball or kick record,
// FrameTiming_Init before the animation step, MatchClock_Init before Handler_SetupClock. Modules
// with an F set-up keep it across restarts and may have a lighter R row: Intercept_Init runs at
// the build, Intercept_Restart at a restart. ActionAttr_Build is listed under both marks, so it
// runs once either way, but at a restart only after the two tackle and challenge hooks.
const HandlerModuleStep kInit[] = {
    {A, "RestartRole_Init", RestartRole_Init},
    // Tackle and challenge set-ups and the goal posts, once per build.
    {F, "TackleAnim_Init", HandlerLists_InitTackleAnim},
    {F, "Tackle_Init", Tackle_Init},
    {F, "Challenge_Init", Challenge_Init},
    {F, "Slide_Init", Slide_Init},
    {F, "Challenge_InitAnimData", Challenge_InitAnimData},
    {F, "TackleOutcome_Init", TackleOutcome_Init},
    {F, "PitchGeom_InitPosts", PitchGeom_InitPosts},
    {A, "ChallengeEval_Init", ChallengeEval_Init},
    {A, "Situation_Init", Situation_Init},
    // Frame timing, tick counter, controller slots, entity store, requests.
    {A, "FrameTiming_Init", FrameTiming_Init},
    {A, "MatchTick_Reset", MatchTick_Reset},
    {A, "PadSlot_Init", PadSlot_Init},
    {A, "PadInput_Init", PadInput_Init},
    {A, "MatchEntities_InitMatch", MatchEntities_InitMatch},
    {A, "ManAction_Init", ManAction_Init},
    {A, "ActionRequest_Init", ActionRequest_Init},
    {A, "BallParams_Reset", BallParams_Reset},
    {A, "CareerPlayer_Start", CareerPlayer_Start},
    {A, "Difficulty_Init", Difficulty_Init},
    // The ball on the centre spot, the men at their rest places.
    {A, "Ball_Reset", HandlerLists_ResetBallOnCentreSpot},
    {A, "Handler_ResetMen", Handler_ResetMen},
    {A, "TeamStats_Reset", TeamStats_Reset},
    {A, "Substitution_Init", Substitution_Init},
    {A, "Condition_Reset", Condition_Reset},
    {A, "Gravity_ResetB", Gravity_ResetB},
    {A, "Ball_ComputePhysicsConstants", HandlerLists_ComputeBallPhysicsConstants},
    {A, "GoalFrame_Init", GoalFrame_Init},
    {A, "StadiumCollision_Init", StadiumCollision_Init},
    {A, "Heading_InitTuning", Heading_InitTuning},
    {A, "AnimProp_Init", AnimProp_Init},
    {A, "Possession_Init", Possession_Init},
    {A, "MatchEntities_ResetTuningValues", MatchEntities_ResetTuningValues},
    {F, "AnimFlags_Init", AnimFlags_Init},
    {F, "Intercept_Init", Intercept_Init},
    {A, "FlightTable_Build", FlightTable_Build},
    {A, "ContactWindows_Init", ContactWindows_Init},
    {F, "InterceptPlan_Init", InterceptPlan_Init},
    {F, "CallForBall_Init", CallForBall_Init},
    {R, "AnimFlags_Restart", AnimFlags_Restart},
    {R, "Intercept_Restart", Intercept_Restart},
    {R, "InterceptPlan_Restart", InterceptPlan_Restart},
    {R, "CallForBall_Restart", CallForBall_Restart},
    // Human control and the action modules.
    {A, "ActiveMan_Init", ActiveMan_Init},
    {A, "KickExec_Init", KickExec_Init},
    {A, "PowerKick_Init", PowerKick_Init},
    {A, "RestartKick_Init", RestartKick_Init},
    {A, "ActionMarker_Init", ActionMarker_Init},
    {A, "Rumble_Init", Rumble_Init},
    {A, "SetPieceButtons_Init", SetPieceButtons_Init},
    {A, "Run_ResetTurnBudget", Run_ResetTurnBudget},
    {F, "Run_ClearSprintTurnMode", Run_ClearSprintTurnMode},
    {A, "Run_InitStepTables", Run_InitStepTables},
    {A, "Run_BuildTurnTables", Run_BuildTurnTables},
    {A, "PassTarget_Init", PassTarget_Init},
    {A, "ShotAim_Init", ShotAim_Init},
    {A, "KickExec_InitHook", KickExec_InitHook},
    {A, "Support_Init", Support_Init},
    {A, "ActionAnimData_Init", ActionAnimData_Init},
    {A, "KickAction_Init", KickAction_Init},
    {A, "KickAction_InitHook", KickAction_InitHook},
    {A, "BallContact_Init", HandlerLists_InitBallContact},
    {A, "TeamAction_Init", TeamAction_Init},
    {A, "KickAction_ResetTouchRecords", KickAction_ResetTouchRecords},
    {A, "PassChoice_Init", PassChoice_Init},
    {A, "TeamAction_InitHook", TeamAction_InitHook},
    {A, "ActionUpdate_Init", ActionUpdate_Init},
    {A, "ActionTimer_Init", ActionTimer_Init},
    // Action timers, AI scheduling and support lists.
    {F, "ActionTimer_InitPassFlags", ActionTimer_InitPassFlags},
    {F, "AISchedule_Init", AISchedule_Init},
    {F, "AISchedule_InitThinkOrder", AISchedule_InitThinkOrder},
    {F, "AISupport_Init", AISupport_Init},
    {R, "ActionTimer_Restart", ActionTimer_Restart},
    {R, "AISchedule_Restart", AISchedule_Restart},
    {R, "AISupport_Restart", AISupport_Restart},
    {R, "AISchedule_RestartThinkOrder", AISchedule_RestartThinkOrder},
    {A, "Attributes_Init", Attributes_Init},
    {A, "ManState_Init", ManState_Init},
    {F, "ActionAttr_Build", ActionAttr_Build},
    {R, "TackleAnim_RestartHook", TackleAnim_RestartHook},
    {R, "Challenge_RestartHook", Challenge_RestartHook},
    {R, "ActionAttr_Build", ActionAttr_Build},
    // Referee follow-up, player AI, power bar, ball path and guide, team shape.
    {A, "PlayerAI_InitAll", PlayerAI_InitAll},
    {A, "PlayerAI_ClearBallRace", PlayerAI_ClearBallRace},
    {A, "PlayerAI_ClearAfterTouchLatch", PlayerAI_ClearAfterTouchLatch},
    {A, "PlayerAI_ClearPlanStamps", PlayerAI_ClearPlanStamps},
    {A, "PlayerAI_ClearPassReceivers", PlayerAI_ClearPassReceivers},
    {A, "OnBallEval_Init", OnBallEval_Init},
    {A, "PowerBar_Init", PowerBar_Init},
    {A, "Man_SetAnimStep", HandlerLists_SetManAnimStepFromFrameTiming},
    {A, "BallPath_Init", BallPath_Init},
    {A, "BallGuide_Init", BallGuide_Init},
    {A, "Threat_Init", Threat_Init},
    {A, "TeamShape_Init", TeamShape_Init},
    // Set pieces.
    {A, "SetPieceExec_Init", SetPieceExec_Init},
    {A, "PenaltyDive_Init", PenaltyDive_Init},
    {A, "SetPieceDistrib_Init", SetPieceDistrib_Init},
    {A, "SetPieceTaker_InitCross", SetPieceTaker_InitCross},
    {A, "SetPieceTaker_InitShot", SetPieceTaker_InitShot},
    {A, "SetPieceAITuning_Init", SetPieceAITuning_Init},
    {A, "SetPieceTaker_Reset", SetPieceTaker_Reset},
    {A, "SetPieceShortPass_Init", SetPieceShortPass_Init},
    {A, "SetPieceTaker_InitFlags", SetPieceTaker_InitFlags},
    {A, "IncidentalMove_Init", IncidentalMove_Init},
    {A, "SetPieceShape_Init", SetPieceShape_Init},
    {A, "StoppageReaction_Init", StoppageReaction_Init},
    {A, "SetPieceRelax_Init", SetPieceRelax_Init},
    // Team AI.
    {A, "TeamShape_InitRecords", TeamShape_InitRecords},
    {A, "TeamRoles_Init", TeamRoles_Init},
    {A, "TeamPosition_Init", TeamPosition_Init},
    {A, "RunTarget_Init", RunTarget_Init},
    {A, "IdleMen_Init", IdleMen_Init},
    {F, "MoveChoice_Init", HandlerLists_InitMoveChoiceAtFirstStart},
    {R, "MoveChoice_Init", HandlerLists_InitMoveChoiceAtRestart},
    {A, "CallForBall_InitCallers", CallForBall_InitCallers},
    {A, "ZoneAI_Init", ZoneAI_Init},
    {A, "PitchZone_Init", PitchZone_Init},
    // Rules, pitch grid, collisions.
    {A, "Restart_Init", Restart_Init},
    {A, "Discipline_InitMatch", Discipline_InitMatch},
    {A, "RefDecision_Init", RefDecision_Init},
    {A, "PitchGrid_Init", PitchGrid_Init},
    {A, "Offside_Init", Offside_Init},
    {A, "MenCollision_Init", MenCollision_Init},
    // Clock, angles, the match's random sequence, the clock's length.
    {A, "MatchClock_Init", MatchClock_Init},
    {A, "Angle_Init", Angle_Init},
    {A, "GameRandom_ResetSequence", GameRandom_ResetSequence},
    {A, "GameRandom_SeedMatchDraws", GameRandom_SeedMatchDraws},
    {A, "Handler_SetupClock", Handler_SetupClock},
    // The CPU possessor brain.
    {A, "SpaceSectors_Init", SpaceSectors_Init},
    {A, "HolderWatch_Init", HolderWatch_Init},
    {A, "Pressure_Init", Pressure_Init},
    {A, "PossSituation_Init", PossSituation_Init},
    {A, "PossStage_Init", HandlerLists_InitPossessorStages},
    {A, "PossSituation_InitDirectionTable", PossSituation_InitDirectionTable},
    {A, "DribbleMoves_Init", DribbleMoves_Init},
    {A, "PossessorBrain_Init", PossessorBrain_Init},
    {A, "KickoffPlan_Reset", KickoffPlan_Reset},
    {A, "BrainWatch_Init", BrainWatch_Init},
    {A, "DribbleMoves_Init", DribbleMoves_Init},
    {A, "TacticsSwap_Init", TacticsSwap_Init},
    {A, "CallForBall_InitHook", CallForBall_InitHook},
    {A, "CpuDefend_Init", CpuDefend_Init},
    // Goalkeepers and set pieces.
    {A, "GKIntercept_Init", GKIntercept_Init},
    {A, "GKMode_Init", GKMode_Init},
    {A, "GKPosition_Init", GKPosition_Init},
    {A, "GKGoalMouth_Init", GKGoalMouth_Init},
    {A, "GKDistribution_Init", GKDistribution_Init},
    {A, "SetPieceSeq_Init", SetPieceSeq_Init},
    {A, "FreeKickWall_Stop", FreeKickWall_Stop},
    {A, "SetPiecePos_Init", SetPiecePos_Init},
    {A, "PlayerRuns_Init", PlayerRuns_Init},
    {A, "MarkRunners_Init", MarkRunners_Init},
    {A, "SetPieceStart_Init", SetPieceStart_Init},
    {A, "SetPieceTaking_Init", SetPieceTaking_Init},
    {A, "GKRecover_Init", GKRecover_Init},
    {A, "ActionAnimData_InitHook", ActionAnimData_InitHook},
    {A, "GKAttr_Init", GKAttr_Init},
    {A, "GKState_Init", GKState_Init},
    {A, "GKReach_Init", GKReach_Init},
    {A, "GKShotWatch_Init", GKShotWatch_Init},
    {A, "GKPlan_Init", GKPlan_Init},
    {A, "GKPenaltyDive_Init", GKPenaltyDive_Init},
    {A, "GKSaveDecision_Init", GKSaveDecision_Init},
    {A, "GKAction_Init", GKAction_Init},
    {A, "GKSaveHierarchy_Init", GKSaveHierarchy_Init},
    {A, "GKCaption_Init", GKCaption_Init},
    {A, "CpuSubs_Init", CpuSubs_Init},
    {A, "SetPieceKickSnapshot_Init", SetPieceKickSnapshot_Init},
    {A, "GKSave_Init", GKSave_Init},
    {A, "SetPieceMarkerPairs_Init", SetPieceMarkerPairs_Init},
    {A, "CpuPad_Init", CpuPad_Init},
    // Team focus and keeper practice.
    {A, "TeamFocus_Start", TeamFocus_Start},
    {A, "Handler_SetupPracticeMen", HandlerLists_SetupPracticeMenAtStart},
    // Last: hooks that want every module above ready.
    {A, "ManFlags_StartHook", ManFlags_StartHook},
    {A, "KickExec_StartHook", KickExec_StartHook},
    {A, "PowerBar_StartHook", PowerBar_StartHook},
    {A, "Run_ResetLooseTouchTimers", Run_ResetLooseTouchTimers},
    {A, "Aftertouch_Init", Aftertouch_Init},
    {A, "Support_InitHook", Support_InitHook},
    {A, "GKCover_Init", GKCover_Init},
};

// Not the reverse of kInit but an order of its own. With keepDebug 1 the D rows are skipped, which
// leaves modules such as Tackle, AnimFlags, Intercept and AISupport as their first-start set-up
// made them, ready for a restart that will not run that set-up again. With 0 they are reset too.
// TeamShape_Reset appears twice, once near the top and once between the possessor stages, so it
// must tolerate a second call in one reset.
const HandlerModuleStep kReset[] = {
    {A, "CareerPlayer_Reset", CareerPlayer_Reset},
    {A, "RestartRole_Reset", RestartRole_Reset},
    {A, "BallPath_Disable", BallPath_Disable},
    {A, "BallGuide_Cancel", BallGuide_Cancel},
    {A, "TeamShape_Reset", TeamShape_Reset},
    {A, "CpuPad_Reset", CpuPad_Reset},
    {A, "ActionRequest_Reset", ActionRequest_Reset},
    {A, "ActionRequest_BufferReset", ActionRequest_BufferReset},
    {A, "MoveChoice_Reset", MoveChoice_Reset},
    {A, "CallForBall_Reset", CallForBall_Reset},
    {A, "ZoneAI_Reset", ZoneAI_Reset},
    {A, "TeamRoles_Reset", TeamRoles_Reset},
    {A, "PitchZone_Reset", PitchZone_Reset},
    {A, "Threat_Reset", Threat_Reset},
    // The possessor brain: situation helpers, stage modules, pipeline.
    {A, "PossSituation_Reset", PossSituation_Reset},
    {A, "PossStage_Reset", HandlerLists_ResetPossessorStagesBeforeShape},
    {A, "TeamShape_Reset", TeamShape_Reset},
    {A, "PossStage_Reset", HandlerLists_ResetPossessorStagesAfterShape},
    {A, "PossessorBrain_ResetAll", PossessorBrain_ResetAll},
    {A, "TeamStats_Reset", TeamStats_Reset},
    {A, "MatchClock_Reset", MatchClock_Reset},
    // Goalkeepers, player runs and set-piece positions.
    {A, "GKPosition_Reset", GKPosition_Reset},
    {A, "GKGoalMouth_Reset", GKGoalMouth_Reset},
    {A, "GKMode_Reset", GKMode_Reset},
    {A, "GKGoalMouth_ClearRushes", GKGoalMouth_ClearRushes},
    {A, "PlayerRuns_Reset", PlayerRuns_Reset},
    {A, "SetPiecePos_DeInit", SetPiecePos_DeInit},
    {A, "FreeKickWall_Stop", FreeKickWall_Stop},
    {A, "SetPiecePos_ClearSequenceStartFlag", SetPiecePos_ClearSequenceStartFlag},
    {A, "PlayerRuns_DeInit", PlayerRuns_DeInit},
    {A, "MarkRunners_ResetAll", MarkRunners_ResetAll},
    {A, "GKPlan_Reset", GKPlan_Reset},
    {A, "GKSaveDecision_Reset", GKSaveDecision_Reset},
    {A, "GKShotWatch_Reset", GKShotWatch_Reset},
    {A, "GKRecover_Reset", GKRecover_Reset},
    {A, "GKShotWatch_ResetAll", GKShotWatch_ResetAll},
    {A, "GKSaveHierarchy_DeInit", GKSaveHierarchy_DeInit},
    {A, "GKReach_Reset", GKReach_Reset},
    {A, "Difficulty_Reset", Difficulty_Reset},
    {A, "SetPieceRelax_Reset", SetPieceRelax_Reset},
    {A, "ActionAnimData_Reset", ActionAnimData_Reset},
    {A, "GKState_Reset", GKState_Reset},
    {A, "GKRecover_ClearRequests", GKRecover_ClearRequests},
    {A, "GKIntercept_Reset", GKIntercept_Reset},
    {A, "GKCaption_Reset", GKCaption_Reset},
    {A, "SetPieceKickSnapshot_Reset", SetPieceKickSnapshot_Reset},
    {A, "TeamFocus_Stop", TeamFocus_Stop},
    // Set-piece AI.
    {A, "SetPieceDistrib_Reset", SetPieceDistrib_Reset},
    {A, "SetPieceExec_Shutdown", SetPieceExec_Shutdown},
    {A, "PenaltyDive_DeInit", PenaltyDive_DeInit},
    {A, "SetPieceAITuning_Shutdown", SetPieceAITuning_Shutdown},
    {A, "SetPieceTaker_ResetCross", SetPieceTaker_ResetCross},
    {A, "SetPieceTaker_ResetShot", SetPieceTaker_ResetShot},
    {A, "SetPieceTaker_ClearFlags", SetPieceTaker_ClearFlags},
    {A, "SetPieceShortPass_Shutdown", SetPieceShortPass_Shutdown},
    {A, "IncidentalMove_DeInit", IncidentalMove_DeInit},
    {A, "SetPieceShape_DeInit", SetPieceShape_DeInit},
    {A, "StoppageReaction_DeInit", StoppageReaction_DeInit},
    {A, "SetPieceMarkerPairs_Reset", SetPieceMarkerPairs_Reset},
    {A, "GKSave_Reset", GKSave_Reset},
    {A, "ActionUpdate_Reset", ActionUpdate_Reset},
    {A, "Shield_Reset", Shield_Reset},
    {A, "PassChoice_Reset", PassChoice_Reset},
    {D, "TackleEditor_Reset", TackleEditor_Reset},
    {D, "TackleAnim_Reset", TackleAnim_Reset},
    {A, "ChallengeEval_ResetAll", ChallengeEval_ResetAll},
    // The module timer goes with the match (an engine started again
    // later must not find the old one).
    {A, "ChallengeEval_DeInit", ChallengeEval_DeInit},
    {A, "SetPieceButtons_Reset", SetPieceButtons_Reset},
    {A, "Rumble_DeInit", Rumble_DeInit},
    {A, "Situation_ResetHook", Situation_ResetHook},
    // The debug tools and the modules they drive.
    {D, "AnimFlags_Reset", AnimFlags_Reset},
    {D, "ActionTimer_Reset", ActionTimer_Reset},
    {D, "Tackle_Reset", Tackle_Reset},
    {D, "TackleOutcome_Reset", TackleOutcome_Reset},
    {D, "Challenge_Reset", Challenge_Reset},
    {D, "Challenge_ResetSlide", Challenge_ResetSlide},
    {D, "Challenge_ResetAnimData", Challenge_ResetAnimData},
    {D, "CallForBall_ResetCallers", CallForBall_ResetCallers},
    {D, "Intercept_Reset", Intercept_Reset},
    {D, "ContactWindows_Reset", ContactWindows_Reset},
    {D, "InterceptPlan_Reset", InterceptPlan_Reset},
    {D, "Run_Reset", Run_Reset},
    {D, "ActionTimer_ResetPassFlags", ActionTimer_ResetPassFlags},
    {D, "AISchedule_Reset", AISchedule_Reset},
    {D, "AISchedule_ResetThinkOrder", AISchedule_ResetThinkOrder},
    {D, "AISupport_Reset", AISupport_Reset},
    // Last: hooks.
    {A, "ActionAttr_Reset", ActionAttr_Reset},
    {A, "ManFlags_ResetHook", ManFlags_ResetHook},
    {A, "KickExec_Reset", KickExec_Reset},
    // A ball that left the stadium's box in one match is not hidden in the next.
    {A, "StadiumCollision_Reset", StadiumCollision_Reset},
};

// One tick from top to bottom. The three fields are name, step and condition, and a null condition
// means the step always runs. Prepare settles the switches and events that logic reads, logic
// decides the actions, physics moves men and ball, and the rules judge the result in the same
// tick. With physics off the rules still run, on positions that have not moved.
const HandlerFrameStep kTick[] = {
    {"Run_SetHoldCounter", HandlerLists_RefreshHoldCounters, Run_IsHoldSwitchOn},
    {"Run_UpdateLooseTouchTimers", Run_UpdateLooseTouchTimers, nullptr},
    {"Handler_TickPrepare", Handler_TickPrepare, nullptr},
    {"Handler_TickLogic", Handler_TickLogic, nullptr},
    {"Handler_TickPhysics", Handler_TickPhysics, HandlerLists_PhysicsOn},
    {"Handler_TickRules", Handler_TickRules, nullptr},
};

// Takes up the events that MatchEntities_PublishTouchEvents put out near the end of the previous
// tick, so the answer to a touch or a gain of control comes one tick later. The switches are set
// after those events and before the logic part reads them. FrameTiming_CheckChange stands below
// the row that asks FrameTiming_HasChanged, and that order matters: the question is put before
// this tick's check is made.
const HandlerFrameStep kPrepare[] = {
    // Frame starts.
    {"Restart_FrameStart", Restart_FrameStart, nullptr},
    {"MatchEntities_FrameStart", MatchEntities_FrameStart, nullptr},
    {"KickAction_FrameStart", KickAction_FrameStart, nullptr},
    {"FootballerAnim_ResetFrame", HandlerLists_ResetEachMansFrame, nullptr},
    {"ManState_ResetThoughtFlags", ManState_ResetThoughtFlags, nullptr},
    {"AISchedule_FrameStart", AISchedule_FrameStart, nullptr},
    {"PlayerAI_StartFrame", PlayerAI_StartFrame, nullptr},
    // Events the previous tick published.
    {"FootballerAnim_ClearPlayState", HandlerLists_ClearEachMansPlayState, MatchEntities_WasControlGained},
    {"MatchEntities_ClearChaserFlag", HandlerLists_ClearChaserOfTeamInPossession, MatchEntities_WasControlGained},
    {"PossessorBrain_ControlGained", PossessorBrain_ControlGained, MatchEntities_WasControlGained},
    {"GKPlan_ControlGained", GKPlan_ControlGained, MatchEntities_WasControlGained},
    {"PlayerAI_ControlGained", PlayerAI_ControlGained, MatchEntities_WasControlGained},
    {"FootballerAnim_ClearRequests", HandlerLists_ClearEachMansRequests, MatchEntities_WasBallTouched},
    {"Handler_TickRestartEntry", Handler_TickRestartEntry, MatchPhase_JustEnteredRestart},
    {"Restart_OnPhase", Restart_OnPhase, MatchPhase_JustEnteredPlay},
    // This tick's switches and frame timing.
    {"Handler_SetTickSwitches", Handler_SetTickSwitches, nullptr},
    {"MenCollision_SetOption", HandlerLists_SetMenCollisionForPlay, nullptr},
    {"Handler_RefreshFrameConstants", Handler_RefreshFrameConstants, FrameTiming_HasChanged},
    {"FrameTiming_CheckChange", FrameTiming_CheckChange, nullptr},
    {"HumanControl_CountDown", HumanControl_CountDown, nullptr},
    {"Handler_SetupPracticeMen", HandlerLists_SetupPracticeMenFromTick, nullptr},
};

// Some rows reuse a start or reset function, such as BrainWatch_Init, HolderWatch_Init,
// GKCover_Init and KickoffPlan_Reset. Those functions therefore run many times in a match and must
// leave a state that play can continue from. The men are cleared first, then the modules forget
// the finished phase, and only then does Restart_OnPhase act on the new one.
const HandlerFrameStep kRestartEntry[] = {
    {"SetPieceState_GetRestartType", HandlerLists_ReadEnteredRestart, nullptr},
    {"FootballerAnim_ClearActionState", HandlerLists_ClearEachMansActionState, nullptr},
    {"Ball_ClearTouchMode", HandlerLists_ClearBallTouchMode, nullptr},
    {"ActionTimer_FrameStart", ActionTimer_FrameStart, nullptr},
    {"CallForBall_RestartReset", CallForBall_RestartReset, nullptr},
    {"TeamRoles_Tick", TeamRoles_Tick, nullptr},
    {"TeamShape_RestartReset", TeamShape_RestartReset, nullptr},
    {"KickoffPlan_Reset", KickoffPlan_Reset, nullptr},
    {"BrainWatch_Init", BrainWatch_Init, nullptr},
    {"GKAttr_OnRestart", GKAttr_OnRestart, nullptr},
    {"GKMode_OnRestart", GKMode_OnRestart, nullptr},
    {"GKRecover_RestartReset", GKRecover_RestartReset, nullptr},
    {"GKPosition_OnRestart", GKPosition_OnRestart, nullptr},
    {"GKIntercept_OnRestart", GKIntercept_OnRestart, nullptr},
    {"GKCaption_OnRestart", GKCaption_OnRestart, nullptr},
    {"InterceptPlan_RestartReset", InterceptPlan_RestartReset, nullptr},
    {"IdleMen_ResetTargets", IdleMen_ResetTargets, nullptr},
    {"TeamPosition_ResetForRestart", TeamPosition_ResetForRestart, nullptr},
    {"PossessorBrain_ResetAll", PossessorBrain_ResetAll, nullptr},
    {"HolderWatch_Init", HolderWatch_Init, nullptr},
    {"GKPlan_RestartReset", GKPlan_RestartReset, nullptr},
    {"GKShotWatch_ResetAll", GKShotWatch_ResetAll, nullptr},
    {"KickAction_RestartReset", KickAction_RestartReset, nullptr},
    {"ManState_RestartReset", ManState_RestartReset, nullptr},
    {"PlayerAI_RestartReset", PlayerAI_RestartReset, nullptr},
    {"AISchedule_RestartReset", AISchedule_RestartReset, nullptr},
    {"Offside_ResetAtRestart", Offside_ResetAtRestart, nullptr},
    {"GKCover_Init", GKCover_Init, nullptr},
    {"Restart_OnPhase", Restart_OnPhase, nullptr},
    {"ManAnim_PlayDefault", HandlerLists_EachManPlaysRestartAnim, HandlerLists_EnteredRestartPlacesMen},
};

// In dependency order.
const HandlerFrameStep kFrameConstants[] = {
    {"Man_SetAnimStep", HandlerLists_SetManAnimStepFromFrameTiming, nullptr},
    {"Ball_ComputePhysicsConstants", HandlerLists_ComputeBallPhysicsConstants, nullptr},
    {"Heading_InitTuning", Heading_InitTuning, nullptr},
    {"Gravity_ResetB", Gravity_ResetB, nullptr},
    {"BallParams_Reset", BallParams_Reset, nullptr},
    {"GKPlan_InitFrameConstants", GKPlan_InitFrameConstants, nullptr},
    {"OnBallEval_ResetFrame", OnBallEval_ResetFrame, nullptr},
    {"PlayerAI_InitFrameConstants", PlayerAI_InitFrameConstants, nullptr},
    {"MenCollision_Prepare", MenCollision_Prepare, nullptr},
};

// Requests come first, then the pass targets and candidates for the holder, then the AI, which can
// rely on both, then the action updates and at the end the execution. A row carries its own
// condition, so parts drop out singly: with the logic switch on and the shoot-out decided, the
// request, aftertouch and pass rows still run and the rows from Handler_UpdateAI down do not.
const HandlerFrameStep kLogic[] = {
    {"ActionRequest_Update", ActionRequest_Update, HandlerLists_LogicOn},
    {"Aftertouch_Update", Aftertouch_Update, HandlerLists_LogicOn},
    {"ActionRequest_UpdateBuffered", ActionRequest_UpdateBuffered, HandlerLists_LogicOnWithBufferedRequests},
    {"PassTarget_UpdateForHolder", HandlerLists_UpdatePassTargetsForHolder, HandlerLists_LogicOnWithBallHeld},
    {"PassChoice_UpdateCandidates", HandlerLists_UpdatePassCandidatesForHolder, HandlerLists_LogicOnWithBallHeld},
    {"Handler_UpdateAI", Handler_UpdateAI, HandlerLists_PlayGoesOn},
    {"ActionUpdate_UpdateTeamActions", ActionUpdate_UpdateTeamActions, HandlerLists_ActionsOn},
    {"ActionUpdate_UpdateAll", ActionUpdate_UpdateAll, HandlerLists_ActionsOn},
    {"ActionUpdate_UpdateTeams", ActionUpdate_UpdateTeams, HandlerLists_ActionsOn},
    {"AISchedule_Update", AISchedule_Update, HandlerLists_ActionsOn},
    {"Presentation_InterruptMenAnimations", Presentation_InterruptMenAnimations, HandlerLists_PresentationStepOn},
    {"SetPieceStart_Update", SetPieceStart_Update, HandlerLists_SetPieceTakerOn},
    {"ActionExec_Update", HandlerLists_ExecuteEachMansAction, HandlerLists_PlayGoesOn},
};

// Reached through the Handler_UpdateAI row of kLogic, whose condition already covers the logic
// switch and a decided shoot-out, so a row added here need not ask again. The order carries data:
// the keepers' watch and plans come before the team AI, the space and watch updates before
// PossessorBrain_Update, and keeper mode before keeper position. The save comes last so that it
// acts on what all of them have worked out for this tick.
const HandlerFrameStep kAI[] = {
    // Goalkeepers first.
    {"GKShotWatch_Update", GKShotWatch_Update, nullptr},
    {"GKAttr_Update", GKAttr_Update, nullptr},
    {"GKPlan_Update", GKPlan_Update, nullptr},
    {"GKRecover_Update", GKRecover_Update, nullptr},
    {"GKShotWatch_Expire", GKShotWatch_Expire, nullptr},
    // Team AI and the possessor brain.
    {"Threat_Update", Threat_Update, nullptr},
    {"SetPieceSeq_Update", SetPieceSeq_Update, nullptr},
    {"TeamShape_Update", TeamShape_Update, nullptr},
    {"TeamPosition_Update", TeamPosition_Update, nullptr},
    {"RunTarget_Update", RunTarget_Update, nullptr},
    {"IdleMen_Update", IdleMen_Update, nullptr},
    {"PlayerRuns_Update", PlayerRuns_Update, nullptr},
    {"MarkRunners_Update", MarkRunners_Update, nullptr},
    {"ZoneAI_Update", ZoneAI_Update, nullptr},
    {"HolderWatch_Update", HolderWatch_Update, nullptr},
    {"KickoffPlan_Update", KickoffPlan_Update, nullptr},
    {"SpaceSectors_Update", SpaceSectors_Update, nullptr},
    {"BrainWatch_Update", BrainWatch_Update, nullptr},
    {"PossessorBrain_Update", PossessorBrain_Update, nullptr},
    {"CpuDefend_UpdateAll", CpuDefend_UpdateAll, nullptr},
    {"CpuPad_UpdateAll", CpuPad_UpdateAll, nullptr},
    // Goalkeeper state, interception, mode, positioning.
    {"GKState_Update", GKState_Update, nullptr},
    {"GKIntercept_Update", GKIntercept_Update, nullptr},
    {"GKMode_Update", GKMode_Update, nullptr},
    {"GKPenaltyDive_UpdateAll", GKPenaltyDive_UpdateAll, nullptr},
    {"GKPosition_Update", GKPosition_Update, nullptr},
    {"TacticsSwap_Update", TacticsSwap_Update, TacticsSwap_IsOn},
    // Set-piece AI.
    {"SetPieceTaker_Update", SetPieceTaker_Update, nullptr},
    {"SetPieceExec_Update", HandlerLists_UpdateSetPieceExec, nullptr},
    {"PenaltyDive_Update", PenaltyDive_Update, nullptr},
    {"SetPieceTaker_UpdateCross", SetPieceTaker_UpdateCross, nullptr},
    {"SetPieceTaker_UpdateShot", SetPieceTaker_UpdateShot, nullptr},
    {"SetPieceShortPass_Update", SetPieceShortPass_Update, nullptr},
    {"IncidentalMove_Update", IncidentalMove_Update, nullptr},
    {"SetPieceShape_Update", SetPieceShape_Update, nullptr},
    {"TargetZone_Hook", TargetZone_Hook, nullptr},
    {"SetPieceDistrib_Update", SetPieceDistrib_Update, nullptr},
    {"SetPieceKickSnapshot_Update", SetPieceKickSnapshot_Update, nullptr},
    {"SetPieceRelax_Update", SetPieceRelax_Update, nullptr},
    // The save itself last, unless the test bed holds the keeper.
    {"GKSave_Update", GKSave_Update, HandlerLists_KeeperFreeOfTestBed},
};

// The men move before the ball, so the ball is tested against where they stand now and not where
// they stood a tick ago. The distances come last because they need the final position of both. The
// logic part of the next tick and the rules part of this one then find them up to date.
const HandlerFrameStep kPhysics[] = {
    {"Handler_TickMen", Handler_TickMen, nullptr},
    {"Handler_TickBall", Handler_TickBall, nullptr},
    {"Possession_UpdateBallDistances", Possession_UpdateBallDistances, nullptr},
};

// The pitch grid is brought up to date once the men have their new positions and before they are
// tested against each other. The bounds come after the pushing apart, since a push can carry a man
// over the edge. In the other order he could end the tick outside.
const HandlerFrameStep kMen[] = {
    {"Footballer_FrameStep", HandlerLists_StepEachFootballer, nullptr},
    // Animation: each Man placed, stepped, his root motion taken back; then
    // every man's level, world matrix and posed skeleton.
    {"FootballerAnim_BeginStep", HandlerLists_PlaceEachMan, nullptr},
    {"ActionTimer_UpdateMan", HandlerLists_StepEachMansCharacter, nullptr},
    {"FootballerAnim_EndStep", HandlerLists_TakeEachMansRootMotion, nullptr},
    {"Man_UpdateAllDetail", Man_UpdateAllDetail, nullptr},
    // The pitch grid, then men against men and the pitch bounds.
    {"PitchGrid_Update", PitchGrid_Update, nullptr},
    {"MenCollision_PushApart", MenCollision_PushApart, nullptr},
    {"MenCollision_KeepInBounds", MenCollision_KeepInBounds, nullptr},
    {"KickExec_UpdateMarker", HandlerLists_UpdateEachMansKickMarker, nullptr},
    {"KickAction_UpdateManLookFlag", HandlerLists_UpdateEachMansLookFlag, nullptr},
};

// The frame's reset comes before the test and the two rows that ask GoalFrame_WasHitThisFrame come
// after it, so they answer for this tick alone. Moved above the test, they would miss the hit.
// When the frame is struck, possession is told first, then the keepers' plans are dropped, and the
// new path is predicted last.
const HandlerFrameStep kBall[] = {
    {"GKShotWatch_BallStep", GKShotWatch_BallStep, nullptr},
    {"Ball_ClearMotionChanged", HandlerLists_ClearBallMotionChanged, nullptr},
    {"GoalFrame_FrameReset", HandlerLists_ResetGoalFrame, nullptr},
    // The ball's own step runs inside the contact update.
    {"BallContact_Update", HandlerLists_UpdateBallContact, HandlerLists_BallUpdateAllowed},
    // The ball against the men, the goal frame and the stadium.
    {"MenCollision_TestBall", HandlerLists_TestBallAgainstMen, nullptr},
    {"GoalFrame_Test", HandlerLists_TestBallAgainstGoalFrame, nullptr},
    {"StadiumCollision_Test", HandlerLists_TestBallAgainstStadium, nullptr},
    {"Possession_OnWoodwork", Possession_OnWoodwork, GoalFrame_WasHitThisFrame},
    {"GKPlan_ResetTeam", HandlerLists_ResetBothKeeperPlans, GoalFrame_WasHitThisFrame},
    {"BallPath_Predict", HandlerLists_PredictBallPath, nullptr},
};

// Works on the positions the physics part has just left. The referee decides before
// Restart_CountGoal, so the decision is already there when a goal is counted. MatchTick_Advance
// splits the list: rows above it see the old tick number, rows below it the next one, which
// includes the publishing of touch events. The prepare part of the following tick answers those
// events.
const HandlerFrameStep kRules[] = {
    // Restarts, offside and the referee.
    {"Restart_Update", Restart_Update, nullptr},
    {"Offside_Update", Offside_Update, nullptr},
    {"BallContact_OnRebound", HandlerLists_ReboundBallContact, nullptr},
    {"RefDecision_Update", RefDecision_Update, nullptr},
    {"PenaltyKick_Update", PenaltyKick_Update, nullptr},
    {"Restart_CountGoal", Restart_CountGoal, nullptr},
    // Possession and control.
    {"Possession_Update", Possession_Update, nullptr},
    {"Selection_UpdateArrows", Selection_UpdateArrows, nullptr},
    {"Intercept_Update", Intercept_Update, nullptr},
    {"ActiveMan_Update", ActiveMan_Update, nullptr},
    {"TeamFocus_Update", TeamFocus_Update, nullptr},
    // Clock, statistics, the tick counter, published events, roles.
    {"MatchClock_Tick", MatchClock_Tick, nullptr},
    {"TeamStats_Update", TeamStats_Update, nullptr},
    {"MatchTick_Advance", MatchTick_Advance, nullptr},
    {"MatchEntities_PublishTouchEvents", MatchEntities_PublishTouchEvents, nullptr},
    // After the touches are published, so a kick's touch shows the bar this frame.
    {"PowerBar_Update", PowerBar_Update, nullptr},
    {"CallForBall_Validate", CallForBall_Validate, nullptr},
    {"CareerPlayer_Update", CareerPlayer_Update, nullptr},
    {"Support_UpdateGrid", Support_UpdateGrid, nullptr},
    {"SetPieceButtons_Tick", SetPieceButtons_Tick, nullptr},
};

// Draws from back to front in kind: opaque surroundings, shadows, men, ball, then transparent
// parts, which have to blend over what is already there, and last the markers and text. In
// ordinary play the BallModel rows draw the ball and its shadows. While a cutscene plays they are
// skipped and the two Cutscene_Render rows take over. The view is selected before the first
// environment pass, since later rows draw through it.
const HandlerFrameStep kRender[] = {
    {"Viewport_Select", HandlerLists_SelectDefaultViewport, Viewport_IsInitialised},
    // The cutscene-camera word, then the camera and the opaque pass.
    {"Handler_UpdateCutsceneCamera", Handler_UpdateCutsceneCamera, nullptr},
    {"NonPlayer_HideAll", NonPlayer_HideAll, HandlerLists_NoCutsceneView},
    {"Environment_SetStoppageView", HandlerLists_GiveStoppageViewToEnvironment, nullptr},
    {"View_Select", HandlerLists_SelectView, nullptr},
    {"Environment_RenderOpaque", HandlerLists_RenderEnvironmentOpaque, nullptr},
    // A cutscene's staged men, or the ball's shadows.
    {"Cutscene_Render", HandlerLists_DrawCutsceneStagedMen, Cutscene_IsPlaying},
    {"BallModel_Update", BallModel_Update, HandlerLists_NoCutscene},
    {"BallModel_RenderShadows", BallModel_RenderShadows, HandlerLists_NoCutscene},
    // The men, the ball, then everything transparent.
    {"ShowActiveMen", HandlerLists_ShowActiveMensModels, HandlerLists_MenModelsFollowTheStore},
    {"Environment_RenderMen", HandlerLists_RenderEnvironmentMen, nullptr},
    {"Cutscene_Render", HandlerLists_DrawCutsceneSecondPass, Cutscene_IsPlaying},
    {"BallModel_Render", BallModel_Render, HandlerLists_BallShown},
    {"Environment_RenderTransparent", HandlerLists_RenderEnvironmentTransparent, nullptr},
    // Markers and debug drawings.
    {"Selection_RenderMarkers", Selection_RenderMarkers, nullptr},
    // The controlled men's initials, HUD shown or not.
    {"Hud_DrawPlayerLabels", Hud_DrawPlayerLabels, nullptr},
    {"ActionMarker_RenderHook", ActionMarker_RenderHook, nullptr},
    {"Support_DrawDebug", Support_DrawDebug, nullptr},
    {"Support_DrawBallIntoSpace", Support_DrawBallIntoSpace, nullptr},
    {"Support_DrawFormationRadar", Support_DrawFormationRadar, nullptr},
    {"Support_DrawAttackDefendLines", Support_DrawAttackDefendLines, nullptr},
    {"GKCover_DrawDebug", GKCover_DrawDebug, HandlerLists_GoalieMovementShown},
    {"PeriodEnd_DrawDebug", PeriodEnd_DrawDebug, RefDecision_IsDisplayOn},
    // Replay overlay and text.
    {"Replay_DrawOverlay", Replay_DrawOverlay, Replay_IsActive},
    {"SetPieceState_IsInProgress", HandlerLists_QuerySetPieceState, Replay_IsActive},
    // The objects the men's animations hold.
    {"AnimObjects_RenderAll", AnimObjects_RenderAll, nullptr},
    {"UserReplay_DrawDebugText", UserReplay_DrawDebugText, nullptr},
    // The playing cutscene's name, under its debug switch.
    {"Cutscene_DrawName", Cutscene_DrawName, Cutscene_IsPlaying},
    // The developer test beds' menus and overlays.
    {"MatchTestBeds_Render", MatchTestBeds_Render, nullptr},
};

// Takes the table by reference, so N is the real number of rows and adding or removing one needs
// no count kept by hand. Passing a pointer would not compile, which rules out a wrong length.
template <size_t N>
HandlerFrameList Frame(const HandlerFrameStep (&steps)[N])
{
    // Holds a pointer to the table, not a copy. The tables are constants with static storage, so
    // the list stays valid for as long as the program runs.
    return HandlerFrameList{steps, (int)N};
}

} // namespace

// Hands out the whole table, rows for both kinds of start included. The caller has to put each
// row's mark through HandlerLists_RunsAtInit, or first-start and restart set-ups would both run.
HandlerModuleList HandlerLists_InitModules() { return HandlerModuleList{kInit, (int)std::size(kInit)}; }
// Unfiltered as well: the debug rows are in it, and HandlerLists_RunsAtReset has to be asked about
// each row.
HandlerModuleList HandlerLists_ResetModules() { return HandlerModuleList{kReset, (int)std::size(kReset)}; }

int HandlerLists_RunsAtInit(HandlerWhen when, int firstStart)
{
    // With firstStart 1 the marks A and F pass and R does not, with 0 A and R pass and F does not.
    // HANDLER_DEBUG_RESET fits none of the three cases and gives 0.
    return when == HANDLER_ALWAYS || (when == HANDLER_FIRST_START && firstStart) ||
           (when == HANDLER_RESTART && !firstStart);
}

int HandlerLists_RunsAtReset(HandlerWhen when, int keepDebug)
{
    // With keepDebug 1 only A rows pass, with 0 D rows pass as well. The start marks F and R give
    // 0 for either value.
    return when == HANDLER_ALWAYS || (when == HANDLER_DEBUG_RESET && !keepDebug);
}

// The one way from a list id to its table. A new table needs its id in the header and a case here;
// until then its id falls through to the default.
HandlerFrameList HandlerLists_Frame(int id)
{
    switch (id) {
    case HANDLER_LIST_TICK: return Frame(kTick);
    case HANDLER_LIST_PREPARE: return Frame(kPrepare);
    case HANDLER_LIST_RESTART_ENTRY: return Frame(kRestartEntry);
    case HANDLER_LIST_FRAME_CONSTANTS: return Frame(kFrameConstants);
    case HANDLER_LIST_LOGIC: return Frame(kLogic);
    case HANDLER_LIST_AI: return Frame(kAI);
    case HANDLER_LIST_PHYSICS: return Frame(kPhysics);
    case HANDLER_LIST_MEN: return Frame(kMen);
    case HANDLER_LIST_BALL: return Frame(kBall);
    case HANDLER_LIST_RULES: return Frame(kRules);
    case HANDLER_LIST_RENDER: return Frame(kRender);
    // An unknown id gives a null pointer with a count of 0, so a caller that loops up to the count
    // runs no step and does not touch the pointer.
    default: return HandlerFrameList{nullptr, 0};
    }
}
