// The match handler: build, per-frame update, tick, render and teardown of
// a match. It walks the lists of game/loop/HandlerLists.h: the two fixed
// lists through which every match module is initialised and reset, the
// parts of the tick and the draws of the render. A module's place in these
// lists is part of its contract: it may rely on every module earlier in a
// list being ready. What the match needs of the front end it asks through
// game/match/MatchHost.h.
#pragma once
#include <cstdint>

// The update switches (Handler_SetUpdateSwitch).
enum HandlerSwitch {
    HANDLER_SWITCH_TICK = 0,         // the whole match tick
    HANDLER_SWITCH_LOGIC = 1,        // the logic part of the tick
    HANDLER_SWITCH_ACTIONS = 2,      // per-man action updates, AI scheduler
    HANDLER_SWITCH_PRESENTATION = 3, // the presentation director's tick step
    HANDLER_SWITCH_PHYSICS = 4,      // men and ball
    HANDLER_SWITCH_SPARE = 5,        // nothing reads it
    HANDLER_SWITCH_AI = 6,           // the AI update-all list
    HANDLER_SWITCH_SETPIECE = 7,     // the CPU set-piece taker
    HANDLER_SWITCH_COUNT = 8
};

// ---- build and teardown ------------------------------------------------------
// Before the loading screen builds the match: scenario formations, then the
// 2 x 16 match players (preset table for competition kind 1).
void Handler_PrepareTeams();
// Builds the match; always 0.
int Handler_Init();
// Tears the match down; 1 when the teardown's memory section balanced the
// build's, else 0.
int Handler_DeInit();
// 1 from the end of Handler_Init to Handler_DeInit.
int Handler_IsBuilt();

void Handler_StartMatch();
void Handler_RestartMatch();
void Handler_EndMatch();

// The module init list (firstStart 1 at the build, 0 at a restart in place).
void Handler_InitModules(int firstStart);
// Init list with first start, then the switch defaults.
void Handler_StartModules();
// Init list without first start, the switch defaults, then the in-match
// team management's pending substitutions cleared.
void Handler_RestartModules();
// The module reset list; keepDebug 0 also resets the debug tools.
void Handler_ResetModules(int keepDebug);

// The restart request word: 1 restarts the match in place at the next
// update that simulates without a replay.
void Handler_SetFrameMode(int value);
int Handler_GetFrameMode();

void Handler_LoadMen();
// Destroys every man; 1 when the section balanced Handler_LoadMen's.
int Handler_Unload();
// Every man of the full list back to his kick-off rest place.
void Handler_ResetMen();
// mech\distance.bin and mech\Dribble.bin (only while the file layer runs).
void Handler_LoadMechanics();
void Handler_FreeMechanics();

// The switch values after a module start (0..2,4..7 on, 3 off).
void Handler_SetSwitchDefaults();
// Values outside 0..7 are ignored.
void Handler_SetUpdateSwitch(int kind, int value);
// 0 for any kind outside 0..7 and for every kind while the goalkeeper test
// bed positions.
int Handler_GetUpdateSwitch(int kind);

// The clock for the competition's match length (0..3 give 5, 10, 15, 20
// minutes, anything else 5) over 90 game minutes.
void Handler_SetupClock();
// Keeper practice: outfield men removed; fromTick 0 also sets an unlimited
// clock and starts it.
void Handler_SetupPracticeMen(int fromTick);
// Second leg of a two-legged tie: previous-leg goals and the tie flag.
void Handler_SetupTwoLegTie();
// The clock length in minutes for a match-length setting.
int Handler_MatchLengthMinutes(int setting);

// ---- per frame -------------------------------------------------------------
void Handler_Update();
// One match tick: a draw of the random generator, then (unless the tick
// switch is off, the goalkeeper test bed positions or the maths library is
// not running) the tick list.
void Handler_Tick();
// The parts of the tick, each walking its list.
void Handler_TickPrepare();
void Handler_TickLogic();
void Handler_TickPhysics();
void Handler_TickMen();
void Handler_TickBall();
void Handler_TickRules();
void Handler_UpdateAI();
// The tick in which the match phase enters a restart: every man's restart
// step and the modules' restart resets (from the prepare part).
void Handler_TickRestartEntry();
// Switches 1, 2, 3 and 7 for this tick (from the prepare part).
void Handler_SetTickSwitches();
// Everything that depends on the frame time, recomputed after a change.
void Handler_RefreshFrameConstants();
void Handler_Render();
// The cutscene-camera word: cleared while the game state is not "match
// running" (the render's second step).
void Handler_UpdateCutsceneCamera();
int Handler_GetCutsceneCamera();
void Handler_UpdateControllers();
void Handler_ComputeFrameFlags();
void Handler_UpdateCameraTargets();
void Handler_FrameStartMen();

// The per-frame flags of the last Handler_Update.
int Handler_IsSimulating();
int Handler_IsRestartNow();
int Handler_IsFollowingCamera();
int Handler_IsAudioDirectorOn();
int Handler_IsStatsScreenShown();
int Handler_GetStatsDelay();
// The camera target index (0 "Ball", 1 "Player", 2 "Ball Pos Pla",
// 3 "Ball Focal Point"); -1 when unknown or out of range.
int Handler_GetCameraTarget(int which);
