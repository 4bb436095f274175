// The set-piece test bed: from a menu the developer awards any restart to
// either side on either side of the pitch, switches whole sides on and off,
// makes the human side passive or the computer keeper harmless, and can keep
// every man at his set-piece place continuously. It runs under match tool 9.
#pragma once
#include <cstdint>

struct DevMenu;
struct PadActionRecord;

void SetPieceTestBed_Start();
void SetPieceTestBed_Shutdown();
int SetPieceTestBed_IsRunning();
// On: the main menu becomes current, the menu hidden, the award and the
// continuous positioning back to 0. Off: hidden, inactive, deactivated.
void SetPieceTestBed_Activate(int flag);
// 1 when the test bed took the pad, 0 when the menu did.
int SetPieceTestBed_PadStep(const PadActionRecord *pad);
void SetPieceTestBed_Update();
void SetPieceTestBed_Render();

int SetPieceTestBed_IsActive();
int SetPieceTestBed_IsRunningActive();
int SetPieceTestBed_IsMenuShown();
// Answers the deactivated flag and clears it.
int SetPieceTestBed_TakeDeactivated();
// Team awarded 0, continuous positioning 0.
void SetPieceTestBed_ResetSelection();
// A spare entry: does nothing.
void SetPieceTestBed_Spare();

// The trigger actions.
void SetPieceTestBed_TriggerCorner();
void SetPieceTestBed_TriggerFreeKickAtBall();
void SetPieceTestBed_TriggerFreeKickAtTarget();
void SetPieceTestBed_TriggerPenalty();
void SetPieceTestBed_TriggerGoalKick();
void SetPieceTestBed_TriggerThrowIn();
void SetPieceTestBed_TriggerBallInHands();
void SetPieceTestBed_TriggerKickOff();
// The debug functions.
void SetPieceTestBed_TogglePlayerTeam();
void SetPieceTestBed_ToggleCplTeam();
void SetPieceTestBed_ToggleLooseBallCollection();
void SetPieceTestBed_TogglePlayerPassive();
void SetPieceTestBed_NullifyKeeper();

// The menu's values: "Team Awarded To", "Side Of Pitch", "Toggle Continuous
// Positonning", and the switches.
int32_t *SetPieceTestBed_TeamAwarded();
int32_t *SetPieceTestBed_SideOfPitch();
int32_t *SetPieceTestBed_ContinuousPositioning();
int SetPieceTestBed_IsPlayerTeamOn();
int SetPieceTestBed_IsCplTeamOn();
int SetPieceTestBed_IsLooseBallCollectionOn();
int SetPieceTestBed_IsPlayerPassive();
DevMenu *SetPieceTestBed_GetMainMenu();
DevMenu *SetPieceTestBed_GetTriggerMenu();
DevMenu *SetPieceTestBed_GetDebugMenu();
