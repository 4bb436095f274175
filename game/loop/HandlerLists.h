// The match handler's lists as tables of named steps: the per-match init and
// reset of every match module, the parts of a match tick and the draws of
// the match, each in the order the handler runs them. A step may rely on
// every step before it in its list. The handler walks the tables; the names
// are there so that the order can be read and checked as a whole.
#pragma once

// When a step of the init or the reset list runs.
enum HandlerWhen {
    HANDLER_ALWAYS = 0,
    HANDLER_FIRST_START = 1, // init list: only at the build (first start 1)
    HANDLER_RESTART = 2,     // init list: only at a restart in place (first start 0)
    HANDLER_DEBUG_RESET = 3, // reset list: only when the debug tools are reset too (keep-debug 0)
};

struct HandlerModuleStep {
    HandlerWhen when;
    const char *name;
    void (*run)();
};

struct HandlerModuleList {
    const HandlerModuleStep *steps;
    int count;
};

// A step of a tick part or of the render: it runs when `when` is null or
// answers non-zero at the moment the walk reaches it.
struct HandlerFrameStep {
    const char *name;
    void (*run)();
    int (*when)();
};

struct HandlerFrameList {
    const HandlerFrameStep *steps;
    int count;
};

// The frame lists. A part of the tick is itself a step of the list above it
// (the logic holds the AI, the physics holds the men and the ball).
enum HandlerFrameListId {
    HANDLER_LIST_TICK = 0,        // hold counters, prepare, logic, physics, rules
    HANDLER_LIST_PREPARE,         // frame starts, published events, switches, frame timing
    HANDLER_LIST_RESTART_ENTRY,   // the tick in which a restart is entered
    HANDLER_LIST_FRAME_CONSTANTS, // everything that depends on the frame time
    HANDLER_LIST_LOGIC,           // requests, the AI, action updates, set pieces, action execution
    HANDLER_LIST_AI,              // the AI update-all list
    HANDLER_LIST_PHYSICS,         // men, ball, ball distances
    HANDLER_LIST_MEN,
    HANDLER_LIST_BALL,
    HANDLER_LIST_RULES,           // referee, possession, clock, tick counter, roles
    HANDLER_LIST_RENDER,          // the draws of the match
    HANDLER_FRAME_LIST_COUNT
};

// Handler_InitModules' list (firstStart 1 at the build, 0 at a restart).
HandlerModuleList HandlerLists_InitModules();
// Handler_ResetModules' list.
HandlerModuleList HandlerLists_ResetModules();
// 1 when a step of the init list runs for the first-start flag.
int HandlerLists_RunsAtInit(HandlerWhen when, int firstStart);
// 1 when a step of the reset list runs for the keep-debug flag.
int HandlerLists_RunsAtReset(HandlerWhen when, int keepDebug);
// A frame list; an empty list for an id outside the enumeration.
HandlerFrameList HandlerLists_Frame(int id);

// The steps the lists run in place of a module's own function: a call with
// its arguments, a walk over the active men, or a value the step reads
// first. Each row names the module function it stands for; the steps are
// here so that a row can be checked for the function it really runs.
void HandlerLists_InitTackleAnim();
void HandlerLists_ResetBallOnCentreSpot();
void HandlerLists_SetManAnimStepFromFrameTiming();
void HandlerLists_InitMoveChoiceAtFirstStart();
void HandlerLists_InitMoveChoiceAtRestart();
void HandlerLists_InitPossessorStages();
void HandlerLists_ResetPossessorStagesBeforeShape();
void HandlerLists_ResetPossessorStagesAfterShape();
void HandlerLists_ComputeBallPhysicsConstants();
void HandlerLists_SetupPracticeMenAtStart();
void HandlerLists_SetupPracticeMenFromTick();
void HandlerLists_RefreshHoldCounters();
void HandlerLists_ResetEachMansFrame();
void HandlerLists_ClearEachMansPlayState();
void HandlerLists_ClearChaserOfTeamInPossession();
void HandlerLists_ClearEachMansRequests();
void HandlerLists_SetMenCollisionForPlay();
void HandlerLists_ReadEnteredRestart();
void HandlerLists_ClearEachMansActionState();
void HandlerLists_ClearBallTouchMode();
void HandlerLists_EachManPlaysRestartAnim();
void HandlerLists_UpdatePassTargetsForHolder();
void HandlerLists_UpdatePassCandidatesForHolder();
void HandlerLists_ExecuteEachMansAction();
// The set-piece kick executor's step; its outcome is read through its query.
void HandlerLists_UpdateSetPieceExec();
void HandlerLists_StepEachFootballer();
void HandlerLists_PlaceEachMan();
void HandlerLists_TakeEachMansRootMotion();
void HandlerLists_StepEachMansCharacter();
void HandlerLists_UpdateEachMansKickMarker();
void HandlerLists_UpdateEachMansLookFlag();
void HandlerLists_ClearBallMotionChanged();
void HandlerLists_ResetGoalFrame();
void HandlerLists_TestBallAgainstMen();
void HandlerLists_TestBallAgainstGoalFrame();
void HandlerLists_TestBallAgainstStadium();
void HandlerLists_InitBallContact();
void HandlerLists_UpdateBallContact();
void HandlerLists_ResetBothKeeperPlans();
void HandlerLists_PredictBallPath();
void HandlerLists_ReboundBallContact();
void HandlerLists_SelectDefaultViewport();
void HandlerLists_SelectView();
void HandlerLists_RenderEnvironmentOpaque();
void HandlerLists_RenderEnvironmentMen();
void HandlerLists_RenderEnvironmentTransparent();
void HandlerLists_GiveStoppageViewToEnvironment();
void HandlerLists_DrawCutsceneStagedMen();
void HandlerLists_DrawCutsceneSecondPass();
void HandlerLists_ShowActiveMensModels();
void HandlerLists_QuerySetPieceState();

// The conditions of the frame lists' steps that are not a module's own
// query: the update switches, the shoot-out's end, a cutscene, a test bed.
int HandlerLists_EnteredRestartPlacesMen();
int HandlerLists_ShootoutDecided();
int HandlerLists_LogicOn();
int HandlerLists_PlayGoesOn();
int HandlerLists_LogicOnWithBufferedRequests();
int HandlerLists_LogicOnWithBallHeld();
int HandlerLists_ActionsOn();
int HandlerLists_PresentationStepOn();
int HandlerLists_SetPieceTakerOn();
int HandlerLists_KeeperFreeOfTestBed();
int HandlerLists_PhysicsOn();
int HandlerLists_BallUpdateAllowed();
int HandlerLists_NoCutsceneView();
int HandlerLists_NoCutscene();
// "Display Goalie Movement" is on.
int HandlerLists_GoalieMovementShown();
int HandlerLists_MenModelsFollowTheStore();
int HandlerLists_BallShown();
