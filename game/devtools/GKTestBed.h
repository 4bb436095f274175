// The goalkeeper test bed: one striker shoots at one keeper again and again
// (shot saver), or the sides play freely (free mode); the keeper and the
// striker are moved with the pad and the kick tool fires set shots. It runs
// under match tool 11: the match hands it the controlling pad every frame,
// and the keeper AI, the referee and the match handler ask it its state.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct DevMenu;
struct PadActionRecord;

enum GKTestBedMode : int32_t { GKTESTBED_SHOT_SAVER = 0, GKTESTBED_FREE_MODE = 1, GKTESTBED_NOT_SET_UP = 2 };

// Start-up: shot saver armed, menus built, kick tool started, clock paused.
void GKTestBed_Start();
// Closes the developer menus when the test bed opened them, shuts the kick
// tool down, not running.
void GKTestBed_Shutdown();
int GKTestBed_IsRunning();
// On: the main menu becomes current. The menu is hidden either way.
void GKTestBed_Activate(int flag);

// The per-frame pad step under match tool 11: 1 when the test bed took the
// pad, 0 when the menu did.
int GKTestBed_PadStep(const PadActionRecord *pad);
// The kick tool's per-frame simulation while it edits.
void GKTestBed_KickToolStep();
void GKTestBed_Render();

void GKTestBed_ResetShotSaver();
void GKTestBed_ResetFreeMode();
// Mode 0 the shot saver, 1 free mode (the referee's restarts).
void GKTestBed_ResetForMode(int mode);

// Queries; each answers 0 (GetMode 2) while inactive.
int GKTestBed_IsActive();
int GKTestBed_IsShotSaverArmed();
// Active and (a developer menu is visible or a man is being positioned).
int GKTestBed_IsPositioning();
int GKTestBed_IsShotSaverActive();
int GKTestBed_GetMode();
// Active and positioning the keeper (his saves then wait).
int GKTestBed_HoldsKeeper();
// 1 while the shot saver is armed and nobody is being positioned (0 while
// inactive): the keeper then stays where he stands.
int GKTestBed_Query();

// What is being positioned: 0 none, 1 the keeper, 2 the striker.
void GKTestBed_SetPositioning(int positioning);
int GKTestBed_GetPositioning();
// The menu actions that start positioning.
void GKTestBed_PositionKeeper();
void GKTestBed_PositionStriker();
// Starts the kick tool from the shot saver (shot-saver reset first).
void GKTestBed_StartKickTool();
int GKTestBed_GetAllOpponents();
void GKTestBed_SetAllOpponents(int flag);
int GKTestBed_GetVisualAids();
const Vector4 *GKTestBed_GetKeeperSpot();
const Vector4 *GKTestBed_GetStrikerSpot();
DevMenu *GKTestBed_GetMainMenu();
DevMenu *GKTestBed_GetShotSaverMenu();
DevMenu *GKTestBed_GetFreeModeMenu();

// A record the test bed hands out: `first` -1 and `flag` 0 when initialised.
struct GKTestBedRecord {
    int32_t first;
    int32_t flag;
};
// Puts a record in its initial state (null is ignored).
void GKTestBed_InitRecord(GKTestBedRecord *record);
// The test bed's own record.
GKTestBedRecord *GKTestBed_GetRecord();

// Spare entries: 0 to 9 do nothing, 10 to 14 answer 0, 15 to 19 answer -1.
void GKTestBed_Spare0();
void GKTestBed_Spare1();
void GKTestBed_Spare2();
void GKTestBed_Spare3();
void GKTestBed_Spare4();
void GKTestBed_Spare5();
void GKTestBed_Spare6();
void GKTestBed_Spare7();
void GKTestBed_Spare8();
void GKTestBed_Spare9();
int GKTestBed_Spare10();
int GKTestBed_Spare11();
int GKTestBed_Spare12();
int GKTestBed_Spare13();
int GKTestBed_Spare14();
int GKTestBed_Spare15();
int GKTestBed_Spare16();
int GKTestBed_Spare17();
int GKTestBed_Spare18();
int GKTestBed_Spare19();
