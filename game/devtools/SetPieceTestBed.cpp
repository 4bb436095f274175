/*
 * Developer tool that awards restarts and moves men from a small menu tree, keeping its settings
 * in one static block. SetPieceTestBed_Start builds the menus and starts the kick tool; once
 * SetPieceTestBed_Activate has switched it on, the pad step drives the visible menu, whose items
 * write the settings or call the trigger and toggle functions. All but one of the triggers become
 * a Restart_Request built from the awarded team and side; the ball-in-hands trigger changes
 * possession and the ball directly. While continuous positioning is set, each update puts the
 * active men back at their targets.
 */
#include "game/devtools/SetPieceTestBed.h"

#include "Core/math/MathFunctions.h"
#include "game/actions/Action.h"
#include "game/actions/ManFlags.h"
#include "game/devtools/DevMenu.h"
#include "game/devtools/KickTool.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceTake.h"
#include "game/ui/menu/PadMap.h"

namespace {

// Index into the pad record's pressed array; SetPieceTestBed_PadStep shows the menu on it when the
// menu is not already taking the pad.
constexpr int ACT_MENU = 8;
// Restart request kinds.
constexpr int REQ_FREE_KICK_AT_BALL = 1, REQ_FREE_KICK_AT_SPOT = 2, REQ_CORNER = 3, REQ_THROW_IN = 4,
              REQ_PENALTY = 6, REQ_GOAL_KICK = 7, REQ_KICK_OFF = 8;
constexpr int kContinuousRestartType = 5;
// Footballer flags the loose-ball switch drives.
constexpr int kSharedLooseBallFlag = 2, kManLooseBallFlag = 1;

// One static instance, because the menu items hold the addresses of teamAwarded, sideOfPitch and
// continuous, and the menus refer to each other by address. The block must therefore outlive every
// menu built from it. The flags are plain 0 or 1.
struct SetPieceTestBedState {
    int32_t running, active, deactivated;
    int32_t teamAwarded, sideOfPitch;
    int32_t playerTeamOn, cplTeamOn, looseBallOn, playerPassive;
    int32_t continuous;
    int32_t returnToMain, frameFlag;
    Vector4 ballSpot, targetSpot;
    int32_t openedMenus;
    DevMenu mainMenu, triggerMenu, debugMenu;
};
SetPieceTestBedState s;

void BackToMain() { DevMenu_SetCurrent(&s.mainMenu); }

// Turns the menu's 0 or 1 into the sign the restart request takes: side 1 gives +1 and side 0
// gives -1.
int SideSign() { return s.sideOfPitch == 1 ? 1 : -1; }

// Team and side are read at the moment of the trigger, so changing them in the menu affects the
// next request and not one already made.
void Request(int kind, int end, const Vector4 *spot)
{
    Restart_Request(kind, s.teamAwarded, SideSign(), end, spot);
}

// Asked afresh for the awarded team each time, so the answer follows whatever direction the match
// reports for that team. The corner uses it as it is, the goal kick and kick-off negated.
int AttackSign() { return MatchEntities_GetAttackSign(s.teamAwarded); }

// Both ends are included: 0 to 10 covers eleven men, 1 to 10 leaves out slot 0, the keeper.
void SetRange(int team, int first, int last, int active)
{
    for (int slot = first; slot <= last; slot++) MatchEntities_SetManActive(ManRef{team, slot}, active);
}

void BuildMenus()
{
    const DevMenuItem trigger[10] = {
        DevMenu_ItemInt("Team Awarded To", &s.teamAwarded, 0, 1),
        DevMenu_ItemInt("Side Of Pitch", &s.sideOfPitch, 0, 1),
        DevMenu_ItemAction("Trigger Corner", SetPieceTestBed_TriggerCorner),
        DevMenu_ItemAction("Trigger FreeKick At Current Spot", SetPieceTestBed_TriggerFreeKickAtBall),
        DevMenu_ItemAction("Trigger FreeKick At Target Spot", SetPieceTestBed_TriggerFreeKickAtTarget),
        DevMenu_ItemAction("Trigger Penalty", SetPieceTestBed_TriggerPenalty),
        DevMenu_ItemAction("Trigger Goal Kick", SetPieceTestBed_TriggerGoalKick),
        DevMenu_ItemAction("Trigger ThrowIn", SetPieceTestBed_TriggerThrowIn),
        DevMenu_ItemAction("Trigger Ball In Hands", SetPieceTestBed_TriggerBallInHands),
        DevMenu_ItemAction("Trigger Kick Off", SetPieceTestBed_TriggerKickOff),
    };
    // BackToMain is the back action of both submenus; the main menu is built with none, so it is
    // the root of the tree.
    s.triggerMenu = DevMenu_Build("Set Piece Trigger Menu", nullptr, BackToMain, trigger, 10);
    const DevMenuItem debug[6] = {
        DevMenu_ItemAction("Toggle Player Team", SetPieceTestBed_TogglePlayerTeam),
        DevMenu_ItemAction("Toggle CPL Team", SetPieceTestBed_ToggleCplTeam),
        DevMenu_ItemAction("Toggle Loose Ball Collection", SetPieceTestBed_ToggleLooseBallCollection),
        DevMenu_ItemInt("Toggle Continuous Positonning", &s.continuous, 0, 1),
        DevMenu_ItemAction("Toggle PLayer Passive", SetPieceTestBed_TogglePlayerPassive),
        DevMenu_ItemAction("Nullify AI Gk", SetPieceTestBed_NullifyKeeper),
    };
    s.debugMenu = DevMenu_Build("Set Piece Trigger Menu", nullptr, BackToMain, debug, 6);
    const DevMenuItem main[2] = {
        DevMenu_ItemSubMenu("Trigger A set Piece", &s.triggerMenu),
        DevMenu_ItemSubMenu("Debug Functions", &s.debugMenu),
    };
    s.mainMenu = DevMenu_Build("Set Piece Test Bed", nullptr, nullptr, main, 2);
}

// Runs from every update while continuous positioning is on, whether or not the test bed is
// active. Men who are switched off, or for whom no footballer is found, are left where they are.
void PlaceEveryManAtHisTarget()
{
    // The ball spot and restart type go in before SetPiecePos_Setup, and the targets are read back
    // only after setup, defence and snapshot have run. Keep this order, since the loop below takes
    // its positions from that result.
    SetPieceState_SetBallSpot(&s.ballSpot);
    SetPieceState_SetRestartType(kContinuousRestartType);
    SetPiecePos_Setup();
    SetPiecePos_SetUpDefence();
    SetPiecePos_SnapshotMen();
    for (int team = 0; team < 2; team++) {
        for (int slot = 0; slot < 11; slot++) {
            if (!MatchEntities_IsManActive(team, slot)) continue;
            Footballer *f = MatchEntities_GetManChecked(team, slot);
            if (!f) continue;
            Vector4 target{};
            SetPiecePos_GetManTarget(&target, team, slot);
            Footballer_SetPosition(f, &target);
        }
    }
    // The ball goes to the same spot that was handed to the set-piece state, so men and ball agree
    // on where the restart is.
    if (BallState *ball = MatchEntities_GetBall()) Ball_Place(ball, &s.ballSpot);
}

} // namespace

void SetPieceTestBed_Start()
{
    s.running = 1;
    s.active = 0;
    s.deactivated = 0;
    s.playerTeamOn = 1;
    s.cplTeamOn = 1;
    s.looseBallOn = 1;
    s.openedMenus = 0;
    // openedMenus records that the menu system was opened here. If another tool already had it
    // open, the flag stays 0 and SetPieceTestBed_Shutdown leaves it open.
    if (!DevMenu_IsOpen()) {
        DevMenu_Open();
        s.openedMenus = 1;
    }
    BuildMenus();
    KickTool_Startup();
}

void SetPieceTestBed_Shutdown()
{
    KickTool_Shutdown();
    if (s.openedMenus) DevMenu_Close();
    s.openedMenus = 0;
    s.running = 0;
    s.active = 0;
}

int SetPieceTestBed_IsRunning() { return s.running; }

// Switching on leaves the menu hidden until the menu button is pressed. Switching off latches the
// deactivated flag, which SetPieceTestBed_TakeDeactivated hands out once.
void SetPieceTestBed_Activate(int flag)
{
    if (flag) {
        DevMenu_SetCurrent(&s.mainMenu);
        DevMenu_SetVisible(0);
        s.active = 1;
        SetPieceTestBed_ResetSelection();
    } else {
        DevMenu_SetVisible(0);
        s.active = 0;
        s.deactivated = 1;
    }
}

// A null pad also answers 0. The press that shows the menu is not passed on to DevMenu_Update in
// that step, so it cannot act on an item as well.
int SetPieceTestBed_PadStep(const PadActionRecord *pad)
{
    if (!pad) return 0;
    int took = 1;
    if (s.active && DevMenu_IsVisible()) {
        DevMenu_Update(pad);
        took = 0;
    } else if (pad->pressed[ACT_MENU]) {
        DevMenu_SetVisible(1);
    }
    // The kick tool gets the pad independently of the menu, so with both showing one press reaches
    // both.
    if (s.active && KickTool_IsActive()) KickTool_PadStep(pad);
    return took;
}

void SetPieceTestBed_Update()
{
    s.frameFlag = 0;
    if (s.returnToMain) {
        s.returnToMain = 0;
        DevMenu_SetCurrent(&s.mainMenu);
    }
    if (s.active && KickTool_IsActive()) KickTool_Simulate();
    if (s.continuous) PlaceEveryManAtHisTarget();
}

void SetPieceTestBed_Render()
{
    // The taker's circles under the menu.
    if (s.active) {
        SetPieceTake_DrawDebug();
        DevMenu_Render();
    }
    // The kick tool's overlay depends on its own active flag, not on the test bed's. Its help
    // gives way while the menu is visible.
    if (KickTool_IsActive()) {
        KickTool_DrawOverlay();
        if (!DevMenu_IsVisible()) KickTool_DrawHelp();
    }
}

int SetPieceTestBed_IsActive() { return s.active; }
int SetPieceTestBed_IsRunningActive() { return s.active; }
int SetPieceTestBed_IsMenuShown() { return s.active && DevMenu_IsVisible(); }

int SetPieceTestBed_TakeDeactivated()
{
    // Copied before clearing, so one deactivation is reported to one caller; asking again gives 0
    // until the next switch-off.
    const int flag = s.deactivated;
    s.deactivated = 0;
    return flag;
}

void SetPieceTestBed_Spare() {}

// The side of the pitch is kept, so it survives switching the test bed off and on.
void SetPieceTestBed_ResetSelection()
{
    s.teamAwarded = 0;
    s.continuous = 0;
}

void SetPieceTestBed_TriggerCorner() { Request(REQ_CORNER, AttackSign(), nullptr); }
void SetPieceTestBed_TriggerFreeKickAtBall() { Request(REQ_FREE_KICK_AT_BALL, -s.teamAwarded, nullptr); }
void SetPieceTestBed_TriggerFreeKickAtTarget() { Request(REQ_FREE_KICK_AT_SPOT, -s.teamAwarded, &s.targetSpot); }
// The end follows the team number alone, team 1 giving +1 and team 0 giving -1; the attack sign is
// not asked.
void SetPieceTestBed_TriggerPenalty() { Request(REQ_PENALTY, s.teamAwarded == 1 ? 1 : -1, nullptr); }
// The negated attack sign names the end the team defends: a team attacking +1 takes its goal kick
// at -1.
void SetPieceTestBed_TriggerGoalKick() { Request(REQ_GOAL_KICK, -AttackSign(), nullptr); }
void SetPieceTestBed_TriggerThrowIn() { Request(REQ_THROW_IN, -s.teamAwarded, nullptr); }
void SetPieceTestBed_TriggerKickOff() { Request(REQ_KICK_OFF, -AttackSign(), nullptr); }

void SetPieceTestBed_TriggerBallInHands()
{
    // The holder is fetched before Possession_Reset, so that his own has-ball mark goes together
    // with the shared record.
    if (Footballer *holder = Possession_GetHolder()) Footballer_ClearHasBall(holder);
    Possession_Reset();
    const KickParams none{};
    MatchStats_SetLastKick(&none);
    BallState *ball = MatchEntities_GetBall();
    const Footballer *keeper = MatchEntities_GetManChecked(s.teamAwarded, 0);
    // By this point possession and the last kick are already cleared, and they stay cleared even
    // when there is no ball or keeper to place it by.
    if (!ball || !keeper) return;
    Vector4 spot = *Footballer_GetLocation(keeper);
    spot.x -= static_cast<float>(AttackSign());
    // The keeper's height is replaced by the ball's radius, so the ball's centre sits one radius
    // above y = 0.
    spot.y = Ball_GetRadius();
    spot.w = 1.0f;
    Ball_Place(ball, &spot);
}

void SetPieceTestBed_TogglePlayerTeam()
{
    s.playerTeamOn = !s.playerTeamOn;
    SetRange(0, 0, 10, s.playerTeamOn);
}

// Starts at slot 1, so unlike the other team this one keeps its keeper on the pitch;
// SetPieceTestBed_NullifyKeeper deals with him separately.
void SetPieceTestBed_ToggleCplTeam()
{
    s.cplTeamOn = !s.cplTeamOn;
    SetRange(1, 1, 10, s.cplTeamOn);
}

void SetPieceTestBed_ToggleLooseBallCollection()
{
    s.looseBallOn = !s.looseBallOn;
    ManFlags_SetMatch(kSharedLooseBallFlag, s.looseBallOn);
    ManFlags_SetMatch(kSharedLooseBallFlag, s.looseBallOn);
    ManFlags_SetForTeam(0, kManLooseBallFlag, s.looseBallOn);
    ManFlags_SetForTeam(1, kManLooseBallFlag, s.looseBallOn);
}

// Only flips the flag; it takes effect through whoever asks SetPieceTestBed_IsPlayerPassive.
void SetPieceTestBed_TogglePlayerPassive() { s.playerPassive = !s.playerPassive; }

// Moves him once and leaves him active. With continuous positioning on, the next update puts him
// back at his set-piece target.
void SetPieceTestBed_NullifyKeeper()
{
    Footballer *keeper = MatchEntities_GetManChecked(1, 0);
    if (!keeper) return;
    const Vector4 corner = {52.46f, 0.0f, 34.8025f, 1.0f};
    Footballer_SetPosition(keeper, &corner);
}

// The address itself is handed out, so a write through it changes the same value the menu item
// edits.
int32_t *SetPieceTestBed_TeamAwarded() { return &s.teamAwarded; }
int32_t *SetPieceTestBed_SideOfPitch() { return &s.sideOfPitch; }
int32_t *SetPieceTestBed_ContinuousPositioning() { return &s.continuous; }
int SetPieceTestBed_IsPlayerTeamOn() { return s.playerTeamOn; }
int SetPieceTestBed_IsCplTeamOn() { return s.cplTeamOn; }
int SetPieceTestBed_IsLooseBallCollectionOn() { return s.looseBallOn; }
int SetPieceTestBed_IsPlayerPassive() { return s.playerPassive; }
DevMenu *SetPieceTestBed_GetMainMenu() { return &s.mainMenu; }
DevMenu *SetPieceTestBed_GetTriggerMenu() { return &s.triggerMenu; }
DevMenu *SetPieceTestBed_GetDebugMenu() { return &s.debugMenu; }
