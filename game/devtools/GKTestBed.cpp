/*
 * Sets up goalkeeper practice inside a match by switching men on and off, placing them and the
 * ball, and offering the commands through three DevMenu menus. Starting prepares everything but
 * leaves the bed inactive; GKTestBed_Activate then makes the main menu current. Each pad step goes
 * to the visible menu, the running kick tool or the man being positioned, in that order. Positions
 * chosen with the pad are kept in s, and the next shot saver reset puts the men back there.
 */
#include "game/devtools/GKTestBed.h"

#include <cmath>

#include "game/actions/Action.h"
#include "game/ai/TeamShape.h"
#include "game/characters/Man.h"
#include "game/devtools/DevMenu.h"
#include "game/devtools/KickTool.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/ui/menu/PadMap.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"

namespace {

constexpr float kPi = 3.1415927f;
// Distance per pad step for each held direction, so ten steps move a man 3 units.
constexpr float kMoveStep = 0.3f;
constexpr int kKeeperTeam = 1, kStrikerTeam = 0, kStrikerSlot = 6;
// DevMenu_Update uses the same action to hide a visible menu. The pad step here handles it only
// while the menu is hidden, so one press never does both.
constexpr int ACT_MENU = 8;

// In positioning, 0 means nobody, 1 the keeper and 2 the striker. A shot saver reset sets armed
// and an executed kick clears it. openedMenus records whether this bed opened the menu framework
// and so has to close it.
struct GKTestBedState {
    int32_t running, active, mode, positioning, armed, allOpponents, visualAids;
    Vector4 keeperSpot, strikerSpot;
    int32_t openedMenus;
    DevMenu mainMenu, shotSaverMenu, freeModeMenu;
};
GKTestBedState s;

void SetActive(int team, int slot, int active) { MatchEntities_SetManActive(ManRef{team, slot}, active); }

void PlaceMan(Footballer *f, const Vector4 &spot, float heading)
{
    if (!f) return;
    Footballer_SetPosition(f, &spot);
    Footballer_SetHeading(f, heading);
    Action_Request221(f);
}

// The sub-menus are built without a parent, so their back action comes here.
void BackToMain() { DevMenu_SetCurrent(&s.mainMenu); }

// Called by the kick tool when it finishes. Ending without a kick leaves the bed armed.
void KickToolFinished(int executed)
{
    DevMenu_SetCurrent(&s.shotSaverMenu);
    if (executed) s.armed = 0;
}

// The item arrays can be locals because DevMenu_Build copies them. The menus themselves must live
// in s, since the main menu's items keep the addresses of the other two. The framework has to be
// open by now.
void BuildMenus()
{
    const DevMenuItem shotSaver[5] = {
        DevMenu_ItemAction("Shot Saver Reset", GKTestBed_ResetShotSaver),
        DevMenu_ItemAction("Position Keeper", GKTestBed_PositionKeeper),
        DevMenu_ItemAction("Position Striker", GKTestBed_PositionStriker),
        DevMenu_ItemToggle("Visual Debug Aids", &s.visualAids),
        DevMenu_ItemAction("ACtivate Kick Tool", GKTestBed_StartKickTool),
    };
    s.shotSaverMenu = DevMenu_Build("Shot Saver Mode", nullptr, BackToMain, shotSaver, 5);
    const DevMenuItem freeMode[2] = {
        DevMenu_ItemAction("Free Mode Reset", GKTestBed_ResetFreeMode),
        DevMenu_ItemToggle("Visual Debug Aids", &s.visualAids),
    };
    s.freeModeMenu = DevMenu_Build("Free Mode Mode", nullptr, BackToMain, freeMode, 2);
    const DevMenuItem main[2] = {
        DevMenu_ItemSubMenu("Shot Save Mode", &s.shotSaverMenu),
        DevMenu_ItemSubMenu("Free Mode", &s.freeModeMenu),
    };
    s.mainMenu = DevMenu_Build("Goalkeeper Test Bed", nullptr, nullptr, main, 2);
}

Footballer *PositionedMan()
{
    if (s.positioning == 1) return MatchEntities_GetManChecked(kKeeperTeam, 0);
    if (s.positioning == 2) return MatchEntities_GetManChecked(kStrikerTeam, kStrikerSlot);
    return nullptr;
}

void ViewDirections(Vector4 *forward, Vector4 *side)
{
    Vector4 f{};
    if (const CameraView *view = View_GetView()) CameraView_GetDirection(view, &f);
    else f = Vector4{0.0f, 0.0f, 1.0f, 0.0f};
    // Dropping the vertical part keeps movement level and makes its speed independent of the
    // camera's tilt.
    f.y = 0.0f;
    f.w = 0.0f;
    float length = std::sqrt(f.x * f.x + f.z * f.z);
    // A camera looking straight down has no level direction. The length is then 0, both vectors
    // stay zero and the man does not move, instead of a division by zero.
    if (length > 0.0f) f.x /= length, f.z /= length;
    const Vector4 up = {0.0f, 1.0f, 0.0f, 0.0f};
    Vector4 sv{};
    MathFunctions_Vector4Cross(&sv, &f, &up);
    length = std::sqrt(sv.x * sv.x + sv.y * sv.y + sv.z * sv.z);
    if (length > 0.0f) sv.x /= length, sv.y /= length, sv.z /= length;
    *forward = f;
    *side = sv;
}

} // namespace

// The spots are set before the reset, which places the men on them, and the framework is opened
// before the menus are built, which need its allocations.
void GKTestBed_Start()
{
    s.active = 0;
    s.positioning = 0;
    s.mode = GKTESTBED_SHOT_SAVER;
    s.keeperSpot = {45.0f, 0.0f, 0.0f, 1.0f};
    s.strikerSpot = {10.0f, 0.0f, 0.0f, 1.0f};
    s.openedMenus = 0;
    if (!DevMenu_IsOpen()) {
        DevMenu_Open();
        s.openedMenus = 1;
    }
    GKTestBed_ResetShotSaver();
    KickTool_Startup();
    BuildMenus();
    MatchClock_Pause();
    View_SetMatchCameraStyle(1);
    s.allOpponents = 0;
    s.running = 1;
}

// Closes the framework only if this bed opened it, so menus belonging to another user survive.
void GKTestBed_Shutdown()
{
    if (s.openedMenus) DevMenu_Close();
    s.openedMenus = 0;
    KickTool_Shutdown();
    s.running = 0;
    s.active = 0;
    s.positioning = 0;
}

int GKTestBed_IsRunning() { return s.running; }

// Hides the menu in both directions, so after activation it takes a press of the menu action to
// show it. Deactivating leaves the current menu set.
void GKTestBed_Activate(int flag)
{
    if (flag) DevMenu_SetCurrent(&s.mainMenu);
    DevMenu_SetVisible(0);
    s.active = flag ? 1 : 0;
}

// Leaves three men active: slot 0 of team 1, and slots 0 and 6 of team 0. It also ends
// positioning, arms the bed and hides the menu.
void GKTestBed_ResetShotSaver()
{
    s.positioning = 0;
    s.mode = GKTESTBED_SHOT_SAVER;
    for (int slot = 0; slot < 11; slot++) {
        SetActive(kKeeperTeam, slot, slot == 0);
        SetActive(kStrikerTeam, slot, slot == 0 || slot == kStrikerSlot);
    }
    Footballer *striker = MatchEntities_GetManChecked(kStrikerTeam, kStrikerSlot);
    if (striker) {
        Footballer_SetPosition(striker, &s.strikerSpot);
        Footballer_SetHeading(striker, 0.0f);
        Footballer_ClearHasBall(striker);
        Action_Request221(striker);
    }
    Possession_Reset();
    if (BallState *ball = MatchEntities_GetBall()) {
        // The ball goes 2 units along x from the striker, so the starting spot of 10 puts it at
        // 12.
        const Vector4 spot = {s.strikerSpot.x + 2.0f, s.strikerSpot.y, s.strikerSpot.z, 1.0f};
        Ball_Place(ball, &spot);
    }
    PlaceMan(MatchEntities_GetManChecked(kKeeperTeam, 0), s.keeperSpot, kPi);
    PlaceMan(MatchEntities_GetManChecked(kStrikerTeam, 0), Vector4{-45.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    s.armed = 1;
    DevMenu_SetVisible(0);
}

// Changes only who is active: all of team 0, and slot 0 of team 1 or its whole side when
// allOpponents is set. Nobody is moved, and armed keeps its value.
void GKTestBed_ResetFreeMode()
{
    s.mode = GKTESTBED_FREE_MODE;
    s.positioning = 0;
    for (int slot = 0; slot < 11; slot++) {
        SetActive(kKeeperTeam, slot, slot == 0 || s.allOpponents);
        SetActive(kStrikerTeam, slot, 1);
    }
    TeamShape_Rebuild(0);
}

void GKTestBed_ResetForMode(int mode)
{
    if (mode == GKTESTBED_SHOT_SAVER) GKTestBed_ResetShotSaver();
    else if (mode == GKTESTBED_FREE_MODE) GKTestBed_ResetFreeMode();
}

// The menu stays visible after this action, so the pad moves the keeper only once the menu has
// been hidden.
void GKTestBed_PositionKeeper()
{
    s.positioning = 1;
    if (Footballer *keeper = MatchEntities_GetManChecked(kKeeperTeam, 0)) Possession_SetContactMan(keeper);
}

void GKTestBed_PositionStriker()
{
    s.positioning = 2;
    if (Possession_GetHolder() && Possession_GetHolderSlot() == kStrikerSlot) Possession_Reset();
}

// The reset puts men and ball on their spots and hides the menu. While the menu was visible, the
// pad step would never reach the kick tool.
void GKTestBed_StartKickTool()
{
    GKTestBed_ResetShotSaver();
    KickTool_StartWithCallback(KickToolFinished);
}

// Returns 0 for a null pad or when the menu took the input, otherwise 1.
int GKTestBed_PadStep(const PadActionRecord *pad)
{
    if (!pad) return 0;
    if (s.active && DevMenu_IsVisible()) {
        DevMenu_Update(pad);
        return 0;
    }
    if (s.active && KickTool_IsActive()) {
        KickTool_PadStep(pad);
        if (pad->pressed[ACT_MENU]) DevMenu_SetVisible(1);
        return 1;
    }
    if (s.positioning == 0) {
        if (pad->pressed[ACT_MENU]) DevMenu_SetVisible(1);
        return 1;
    }
    Vector4 f{}, side{};
    ViewDirections(&f, &side);
    // Ends positioning without a last move; the spot saved by the previous step stands.
    if (pad->pressed[ACT_MENU]) {
        s.positioning = 0;
        DevMenu_SetVisible(1);
        return 1;
    }
    Footballer *man = PositionedMan();
    if (!man) return 1;
    Vector4 p = *Footballer_GetLocation(man);
    const float k = kMoveStep;
    // The directions are tested separately: opposite ones cancel, and two at right angles add up
    // to about 0.42 units.
    if (pad->held[0]) p.x += k * side.x, p.z += k * side.z;
    if (pad->held[1]) p.x -= k * side.x, p.z -= k * side.z;
    if (pad->held[2]) p.x += k * f.x, p.z += k * f.z;
    if (pad->held[3]) p.x -= k * f.x, p.z -= k * f.z;
    Footballer_SetPosition(man, &p);
    // The footballer and his Man each get the position, so the two agree.
    if (Man *character = Footballer_GetMan(man)) Man_SetPosition(character, p.x, p.y, p.z);
    // Saving the spot on each step is what lets the next shot saver reset return him here.
    if (s.positioning == 1) s.keeperSpot = p;
    else s.strikerSpot = p;
    return 1;
}

void GKTestBed_KickToolStep()
{
    if (s.active && KickTool_IsActive()) KickTool_Simulate();
}

void GKTestBed_Render()
{
    if (!s.active) return;
    DevMenu_Render();
    if (KickTool_IsActive()) {
        KickTool_DrawOverlay();
        if (!DevMenu_IsVisible()) KickTool_DrawHelp();
    }
}

int GKTestBed_IsActive() { return s.active; }
int GKTestBed_IsShotSaverArmed() { return s.active && s.mode == GKTESTBED_SHOT_SAVER && s.armed; }
// A visible menu counts as positioning even when no man is being moved.
int GKTestBed_IsPositioning() { return s.active && (DevMenu_IsVisible() || s.positioning != 0); }
int GKTestBed_IsShotSaverActive() { return s.active && s.mode == GKTESTBED_SHOT_SAVER; }
// The stored mode survives deactivation, but is reported only while the bed is active.
int GKTestBed_GetMode() { return s.active ? s.mode : GKTESTBED_NOT_SET_UP; }
int GKTestBed_HoldsKeeper() { return s.active && s.positioning == 1; }
int GKTestBed_Query() { return s.active && s.armed && s.positioning == 0; }
// Stores the value unchecked. With anything other than 0, 1 or 2 no man is found, and the pad step
// moves nobody.
void GKTestBed_SetPositioning(int positioning) { s.positioning = positioning; }
int GKTestBed_GetPositioning() { return s.positioning; }
int GKTestBed_GetAllOpponents() { return s.allOpponents; }
void GKTestBed_SetAllOpponents(int flag) { s.allOpponents = flag ? 1 : 0; }
int GKTestBed_GetVisualAids() { return s.visualAids; }
const Vector4 *GKTestBed_GetKeeperSpot() { return &s.keeperSpot; }
const Vector4 *GKTestBed_GetStrikerSpot() { return &s.strikerSpot; }
DevMenu *GKTestBed_GetMainMenu() { return &s.mainMenu; }
DevMenu *GKTestBed_GetShotSaverMenu() { return &s.shotSaverMenu; }
DevMenu *GKTestBed_GetFreeModeMenu() { return &s.freeModeMenu; }

namespace {
// The same starting values as GKTestBed_InitRecord gives. GKTestBed_GetRecord hands out this one
// shared record, so a caller's writes are seen by the others.
GKTestBedRecord s_record = {-1, 0};
}

void GKTestBed_InitRecord(GKTestBedRecord *record)
{
    if (!record) return;
    record->first = -1;
    record->flag = 0;
}

GKTestBedRecord *GKTestBed_GetRecord() { return &s_record; }

// These entry points have no effect and differ only in their result: none, 0 or -1.
void GKTestBed_Spare0() {}
void GKTestBed_Spare1() {}
void GKTestBed_Spare2() {}
void GKTestBed_Spare3() {}
void GKTestBed_Spare4() {}
void GKTestBed_Spare5() {}
void GKTestBed_Spare6() {}
void GKTestBed_Spare7() {}
void GKTestBed_Spare8() {}
void GKTestBed_Spare9() {}
int GKTestBed_Spare10() { return 0; }
int GKTestBed_Spare11() { return 0; }
int GKTestBed_Spare12() { return 0; }
int GKTestBed_Spare13() { return 0; }
int GKTestBed_Spare14() { return 0; }
int GKTestBed_Spare15() { return -1; }
int GKTestBed_Spare16() { return -1; }
int GKTestBed_Spare17() { return -1; }
int GKTestBed_Spare18() { return -1; }
int GKTestBed_Spare19() { return -1; }
