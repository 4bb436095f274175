/*
 * Turns the replay menu's buttons, keys and pad input into ReplayControl calls and shows the
 * replay's progress, camera and followed player in return. ReplayMenu_Bind must come first, since
 * it caches the panels and measures gadgets that later frames change. ReplayMenu_OnEnter then
 * resets the menu to its full panel, and ReplayMenu_OnFrame does the continuous work. Button
 * handlers for turning, zooming and winding just raise flags, which the frame handler applies. The
 * full and minimised panels share the code through `s.shown`, which points at the gadgets of the
 * panel on show.
 */
#include "game/screens/ReplayMenu.h"

#include "Core/input/Keyboard.h"
#include "Core/system/Timer.h"
#include "game/data/MatchInfo.h"
#include "game/data/SquadPick.h"
#include "game/data/WorldDb.h"
#include "game/match/ReplayControl.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/Dummy.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/menu/PadMap.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int PORTS = 4;

struct Label {
    int preset;
    const char *key;
};
// Maps camera presets to label keys. The preset numbers follow no order, so the table is searched
// by value: preset 9 gives "CAMERA_3".
const Label kLabels[] = {{22, "CAMERA_1"}, {6, "CAMERA_2"}, {9, "CAMERA_3"},
                         {11, "CAMERA_4"}, {1, "CAMERA_5"}, {14, "CAMERA_6"}};

// The gadgets of the panel on show.
struct Shown {
    Gadget *progressBar = nullptr;
    Gadget *arrowL = nullptr;
    Gadget *arrowR = nullptr;
    TextBox *playerName = nullptr;
};

// State of the one replay menu. The panel pointers, full bar width and normal colour come from
// ReplayMenu_Bind and outlast a visit; ReplayMenu_OnEnter resets most of the rest.
struct ReplayMenuState {
    Screen *screen = nullptr;
    Panel *full = nullptr;
    Panel *minimised = nullptr;
    Shown shown;
    Gadget *rotate = nullptr;
    Gadget *zoom = nullptr;
    // Width of the progress bar at full progress, used for the bars of both panels.
    float fullWidth = 0.0f;
    // Normal colour of `Rotate`, which is also given to `ZoomUD` when the two are not dimmed.
    uint32_t rotateColour = 0;
    // The port that started the replay; ReplayMenu_InputFilter swallows input from the others.
    int port = -1;
    int minimisedOn = 0;
    int preset = -1;
    int state = REPLAYMENU_FOLLOW_STARTED;
    // Set by ReplayMenu_SetReplayState and cleared once ReplayMenu_OnFrame has handled a follow
    // change.
    int stateChanged = 0;
    int team = 0, player = 0;
    int32_t club = -1;
    char name[REPLAYMENU_NAME_CHARS] = "";
    int hold[REPLAYMENU_HOLDS] = {};
    // Shared by winding and turning; it grows while a hold lasts and falls back in ClearHolds.
    float speed = REPLAYMENU_IDLE_SPEED;
    TimerRecord *timer = nullptr;
    uint64_t arrowPressMs = 0;
    int arrowShown = 0;
    int arrowSide = 0; // 0 previous (left), 1 next (right)
};
ReplayMenuState s;

const ReplayControl *Replay() { return ReplayControl_Get(); }

uint64_t NowMs() { return s.timer ? Timer_GetElapsed(s.timer, TIMER_MILLISECONDS) : 0; }

void SetHidden(Gadget *g, bool hidden)
{
    if (g) g->SetHidden(hidden);
}

// Starts from an empty record, so a gadget missing from this panel reads null instead of keeping
// the other panel's pointer.
Shown BindShown(Panel *panel)
{
    Shown out;
    if (!panel) return out;
    out.progressBar = panel->FindGadget("ProgressBar");
    out.arrowL = panel->FindGadget("ArrowL");
    out.arrowR = panel->FindGadget("ArrowR");
    out.playerName = dynamic_cast<TextBox *>(panel->FindGadget("PlayerName"));
    return out;
}

// The followed player's team, club and name.
void ReadFollowed()
{
    Replay()->cameraTeam(&s.team, &s.player);
    s.club = s.team == 1 ? MatchInfo_GetAwayClub() : MatchInfo_GetHomeClub();
    // The id stays -1 when there is no squad pick or the player index is outside 0 to 15.
    // ReplayMenu_FormatName copes with null names.
    int32_t id = -1;
    if (SquadPick *pick = FrontEnd_GetSquadPick(s.team == 1 ? 1 : 0))
        if (s.player >= 0 && s.player < 16) id = pick->squad[s.player];
    ReplayMenu_FormatName(WorldDb_GetPlayerFirstName(id), WorldDb_GetPlayerSurname(id), s.name, sizeof s.name);
}

// Writes the label of the panel on show. The player camera shows the followed player's name, so
// ReadFollowed has to run before this when the player may have changed. A preset without a label
// empties the box.
void RefreshLabel()
{
    TextBox *box = s.shown.playerName;
    if (!box) return;
    if (s.preset == REPLAYMENU_PLAYER_CAMERA) {
        box->SetText(s.name);
        return;
    }
    const char *key = ReplayMenu_CameraLabel(s.preset);
    if (key) box->SetTextByKey(key);
    else box->SetText("");
}

void ShowArrows()
{
    SetHidden(s.shown.arrowL, false);
    SetHidden(s.shown.arrowR, false);
}

// Starts the blink of one arrow. ReplayMenu_OnFrame keeps that arrow hidden until
// REPLAYMENU_ARROW_MS has passed since this moment, then shows both.
void StartArrow(int side)
{
    s.arrowSide = side;
    s.arrowPressMs = NowMs();
    s.arrowShown = 1;
}

void Focus(Panel *panel, const char *gadget)
{
    if (!s.screen || !panel) return;
    s.screen->SetPortPanel(panel, 0);
    if (Gadget *g = panel->FindGadget(gadget)) panel->SetFocus(g);
}

void Show(Panel *panel)
{
    if (!panel) return;
    // Undoes the flag that HideNow leaves set, before the panel is opened again.
    panel->skipNextOpen = 0;
    if (!panel->IsVisible()) panel->Open();
}

// Closes the panel by writing its state directly instead of asking it to close. Show is the
// counterpart and must be used to bring the panel back.
void HideNow(Panel *panel)
{
    if (!panel) return;
    panel->state = PANELITEM_CLOSED;
    panel->skipNextOpen = 1;
}

// ---- button actions ----------------------------------------------------------------
void OnMinimise(SelectableButton *) { ReplayMenu_ToggleMinimise(); }
void OnFollowPrevious(SelectableButton *)
{
    // The argument runs opposite to the arrow side: 1 follows the previous player (left, side 0)
    // and 0 the next (right, side 1).
    Replay()->followPlayer(1);
    StartArrow(0);
    Audio_PlaySound(AUDIO_SOUND_CHANGE);
}
void OnFollowNext(SelectableButton *)
{
    Replay()->followPlayer(0);
    StartArrow(1);
    Audio_PlaySound(AUDIO_SOUND_CHANGE);
}
// Raises a flag instead of acting at once, so that RunHolds can repeat the action on each frame
// while select is held.
void OnRotateLeft(SelectableButton *) { s.hold[REPLAYMENU_HOLD_ROTATE_LEFT] = 1; }
void OnRotateRight(SelectableButton *) { s.hold[REPLAYMENU_HOLD_ROTATE_RIGHT] = 1; }
void OnZoomDown(SelectableButton *) { s.hold[REPLAYMENU_HOLD_ZOOM_DOWN] = 1; }
void OnZoomUp(SelectableButton *) { s.hold[REPLAYMENU_HOLD_ZOOM_UP] = 1; }
void OnNextCamera(SelectableButton *) { Replay()->cameraNext(); }
void OnPreviousCamera(SelectableButton *) { Replay()->cameraPrevious(); }
void OnStop(SelectableButton *) { Replay()->stopFromMenu(); }
void OnRestart(SelectableButton *) { Replay()->restart(); }
void OnPlayPause(SelectableButton *) { Replay()->togglePause(); }
void OnRewind(SelectableButton *) { s.hold[REPLAYMENU_HOLD_REWIND] = 1; }
void OnFastForward(SelectableButton *) { s.hold[REPLAYMENU_HOLD_FAST_FORWARD] = 1; }

// A null handler or text leaves that part of the button alone, so one call can set just a caption.
// Handlers are assigned, not added, so binding again on each entry does no harm.
void Bind(Panel *panel, const char *name, SelectableHandler handler, const char *text = nullptr)
{
    SelectableButton *b = panel ? dynamic_cast<SelectableButton *>(panel->FindGadget(name)) : nullptr;
    if (!b) return;
    if (handler) b->selectHandler = handler;
    if (text) b->SetText(text);
}

void BindButtons()
{
    // Both panels use the same names for these gadgets, so one loop serves the two.
    for (Panel *p : {s.full, s.minimised}) {
        Bind(p, "MinimiseBut", nullptr, "6");
        Bind(p, "MinimiseBox", OnMinimise);
        Bind(p, "CameraL", OnFollowPrevious);
        Bind(p, "CameraR", OnFollowNext);
    }
    Panel *p = s.full;
    Bind(p, "ExitBut", nullptr, "1");
    Bind(p, "RestartBut", nullptr, "2");
    Bind(p, "PlayPauseBut", nullptr, "3");
    Bind(p, "FFRWBut", nullptr, "4/5");
    if (p) {
        if (TextBox *t = dynamic_cast<TextBox *>(p->FindGadget("Bot_Col1_But2a_Icon"))) t->SetText("+");
        if (TextBox *t = dynamic_cast<TextBox *>(p->FindGadget("Bot_Col1_But2b_Icon"))) t->SetText("-");
    }
    Bind(p, "Bot_Col1_But1a", OnRotateLeft);
    Bind(p, "Bot_Col1_But1b", OnRotateRight);
    Bind(p, "Bot_Col1_But2a", OnZoomDown);
    Bind(p, "Bot_Col1_But2b", OnZoomUp);
    Bind(p, "Bot_Col1_But3a", OnNextCamera);
    Bind(p, "Bot_Col1_But3b", OnPreviousCamera);
    Bind(p, "Bot_Col2_But1", OnStop);
    Bind(p, "Bot_Col2_But2", OnRestart);
    Bind(p, "Bot_Col3_But1", OnPlayPause);
    Bind(p, "Bot_Col3_But2a", OnRewind);
    Bind(p, "Bot_Col3_But2b", OnFastForward);
}

// Drops the flags and the built-up speed together, so the next hold speeds up from the start
// again.
void ClearHolds(float speed)
{
    for (int &h : s.hold) h = 0;
    s.speed = speed;
}

// Applies the raised flags once per frame. Fast forward wins over rewind, and left over right,
// when both are raised.
void RunHolds()
{
    const ReplayControl *r = Replay();
    if (s.hold[REPLAYMENU_HOLD_ZOOM_DOWN]) r->zoomStep(0);
    if (s.hold[REPLAYMENU_HOLD_ZOOM_UP]) r->zoomStep(1);
    if (s.hold[REPLAYMENU_HOLD_FAST_FORWARD] || s.hold[REPLAYMENU_HOLD_REWIND]) {
        // The speed grows before it is used, so the first frame already sends the starting speed
        // times the growth factor, the second that times the factor again, and so on up to the
        // cap. Rewinding sends the same figure negated.
        s.speed = std::min(s.speed * REPLAYMENU_SPEED_GROWTH, REPLAYMENU_WIND_SPEED_MAX);
        r->setPlaybackSpeed(s.hold[REPLAYMENU_HOLD_FAST_FORWARD] ? s.speed : -s.speed);
    }
    if (s.hold[REPLAYMENU_HOLD_ROTATE_LEFT] || s.hold[REPLAYMENU_HOLD_ROTATE_RIGHT]) {
        s.speed = std::min(s.speed * REPLAYMENU_SPEED_GROWTH, REPLAYMENU_ROTATE_SPEED_MAX);
        const float turn = s.hold[REPLAYMENU_HOLD_ROTATE_LEFT] ? -s.speed : s.speed;
        // Rotation is relative: the turn is added to the replay's current angle, so longer holds
        // turn faster.
        r->setRotation(r->rotation() + turn);
    }
}

void ServiceHolds()
{
    if (Keyboard_IsKeyReleased(REPLAYMENU_KEY_HOLD_RESET)) ClearHolds(REPLAYMENU_KEY_RESET_SPEED);
    if (Keyboard_IsKeyDown(REPLAYMENU_KEY_REWIND)) s.hold[REPLAYMENU_HOLD_REWIND] = 1;
    if (Keyboard_IsKeyReleased(REPLAYMENU_KEY_REWIND)) s.hold[REPLAYMENU_HOLD_REWIND] = 0;
    if (Keyboard_IsKeyDown(REPLAYMENU_KEY_FAST_FORWARD)) s.hold[REPLAYMENU_HOLD_FAST_FORWARD] = 1;
    if (Keyboard_IsKeyReleased(REPLAYMENU_KEY_FAST_FORWARD)) s.hold[REPLAYMENU_HOLD_FAST_FORWARD] = 0;
    bool selectHeld = false;
    for (int port = 0; port < PORTS; port++) {
        PadActionRecord r{};
        PadMap_GetActionRecord(&r, port);
        if (r.held[REPLAYMENU_ACTION_SELECT]) selectHeld = true;
    }
    // With select held on no port, the flags and the speed are reset. While it is held, a flag
    // raised by a button stays up from frame to frame.
    if (!selectHeld) {
        ClearHolds(REPLAYMENU_IDLE_SPEED);
        return;
    }
    // Holding select repeats the focused turn or zoom button every frame.
    const Gadget *focus = s.screen ? s.screen->GetFocusedGadget() : nullptr;
    if (!focus || !s.full) return;
    const struct {
        const char *name;
        int hold;
    } repeats[] = {{"Bot_Col1_But1a", REPLAYMENU_HOLD_ROTATE_LEFT},
                   {"Bot_Col1_But1b", REPLAYMENU_HOLD_ROTATE_RIGHT},
                   {"Bot_Col1_But2a", REPLAYMENU_HOLD_ZOOM_DOWN},
                   {"Bot_Col1_But2b", REPLAYMENU_HOLD_ZOOM_UP}};
    // Compares gadgets of the full panel by pointer, so focus in the minimised panel matches none
    // of them. Winding is not listed: its flag was raised by the button press and persists while
    // select is held.
    for (const auto &r : repeats)
        if (focus == s.full->FindGadget(r.name)) s.hold[r.hold] = 1;
}

void OnEnterItem(PanelItem *item) { ReplayMenu_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { ReplayMenu_OnFrame(static_cast<Screen *>(item)); }
void OnPopupResult(Screen *, int, int) {}

} // namespace

void ReplayMenu_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = ReplayMenu_InputFilter;
    screen->popupClosedHandler = OnPopupResult;
    screen->tickHandler = OnTick;
    s.full = screen->FindPanel("ReplayButt");
    s.minimised = screen->FindPanel("ReplayMin");
    Gadget *bar = s.full ? s.full->FindGadget("ProgressBar") : nullptr;
    // Must be read before the first frame, because ReplayMenu_OnFrame overwrites this same width
    // with the scaled one.
    s.fullWidth = bar ? bar->width : 0.0f;
    s.rotate = s.full ? s.full->FindGadget("Rotate") : nullptr;
    s.zoom = s.full ? s.full->FindGadget("ZoomUD") : nullptr;
    // Read here for the same reason: frames replace the colour with the dimmed one.
    s.rotateColour = s.rotate ? s.rotate->colour : 0;
}

void ReplayMenu_OnEnter(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    s.port = Replay()->startPort();
    screen->ClearPortPanel(-1);
    screen->hideOthersUnderPopup = 1;
    // The timer is made on the first entry and again after the end of a replay has destroyed it.
    if (!s.timer && Timer_IsInitialised()) {
        s.timer = Timer_Create();
        if (s.timer) Timer_Start(s.timer);
    }
    HideNow(s.minimised);
    s.minimisedOn = 0;
    // Has to come before RefreshLabel, which writes through `s.shown`.
    s.shown = BindShown(s.full);
    Show(s.full);
    Focus(s.full, "MinimiseBox");
    ReadFollowed();
    s.preset = Replay()->cameraPreset();
    RefreshLabel();
    // The last visit may have ended in the middle of a blink with an arrow still hidden.
    ShowArrows();
    s.arrowShown = 0;
    ClearHolds(REPLAYMENU_IDLE_SPEED);
    BindButtons();
}

int ReplayMenu_InputFilter(Screen *, int port, int code)
{
    if (port != s.port) return 0;
    if (code == REPLAYMENU_INPUT_BACK) {
        Audio_PlaySound(AUDIO_SOUND_BACK);
        HideNow(s.full);
        HideNow(s.minimised);
        // Back closes both panels and stops the replay but leaves the screen stack alone;
        // ReplayMenu_OnFrame goes back once Dummy reports that the replay has ended.
        Replay()->stopFromMenu();
        return 0;
    }
    return 1;
}

void ReplayMenu_OnFrame(Screen *)
{
    const ReplayControl *r = Replay();
    // Progress is a fraction of the full width: 0.25 of a 200 wide bar gives 50.
    if (s.shown.progressBar) s.shown.progressBar->width = r->progress() * s.fullWidth;

    // A reported follow change is handled once: the player is read again, and the arrow blinks
    // only if the team, player or club really differs. Resetting the state afterwards keeps the
    // next frame from repeating the work.
    if (s.state == REPLAYMENU_FOLLOW_CHANGED && s.stateChanged) {
        const int team = s.team, player = s.player;
        const int32_t club = s.club;
        ReadFollowed();
        if (team != s.team || player != s.player || club != s.club) {
            ShowArrows();
            s.arrowPressMs = NowMs();
            s.arrowShown = 1;
        }
        s.preset = r->cameraPreset();
        RefreshLabel();
        s.state = REPLAYMENU_FOLLOW_STARTED;
        s.stateChanged = 0;
    } else if (s.state == REPLAYMENU_FOLLOW_CHANGED) {
        s.state = REPLAYMENU_FOLLOW_STARTED;
    }
    // Checked on each frame as well, so a camera change that came without a follow report still
    // updates the label.
    const int preset = r->cameraPreset();
    if (preset != s.preset) {
        s.preset = preset;
        RefreshLabel();
    }

    if (s.arrowShown) {
        const bool hide = NowMs() - s.arrowPressMs < static_cast<uint64_t>(REPLAYMENU_ARROW_MS);
        SetHidden(s.arrowSide == 0 ? s.shown.arrowL : s.shown.arrowR, hide);
        if (!hide) {
            // Shows both arrows, since a press on the other side during the blink moves
            // `arrowSide` and would leave the first arrow hidden.
            ShowArrows();
            s.arrowShown = 0;
        }
    }

    const bool playerCamera = preset == REPLAYMENU_PLAYER_CAMERA;
    for (Gadget *g : {s.rotate, s.zoom})
        if (g) g->SetColourRaw(playerCamera ? s.rotateColour : REPLAYMENU_DIM_COLOUR);

    // The timer doubles as a one-time guard: it is null after this block, so the way back runs
    // once per visit. Returning here keeps holds and keys from reaching a replay that has ended.
    if (Dummy_HasUserReplayEnded() && s.timer) {
        Timer_Destroy(&s.timer);
        s.timer = nullptr;
        Dummy_SetState(0);
        ScreenStack_GoBack("Dummy");
        return;
    }

    if (Keyboard_IsKeyReleased(REPLAYMENU_KEY_MINIMISE_A) || Keyboard_IsKeyReleased(REPLAYMENU_KEY_MINIMISE_B))
        ReplayMenu_ToggleMinimise();
    // Flags are applied before ServiceHolds can clear them, so a short tap, released before this
    // frame, still takes effect once.
    RunHolds();
    ServiceHolds();
}

// Just records the state for the next frame; of several calls between two frames, the last one
// counts.
void ReplayMenu_SetReplayState(int state)
{
    s.state = state;
    s.stateChanged = 1;
}

void ReplayMenu_ToggleMinimise()
{
    s.minimisedOn = !s.minimisedOn;
    Panel *show = s.minimisedOn ? s.minimised : s.full;
    Panel *hide = s.minimisedOn ? s.full : s.minimised;
    HideNow(hide);
    Show(show);
    // The gadgets must be rebound before RefreshLabel, because the panel now opening was not
    // updated while it was hidden and may carry an old label.
    s.shown = BindShown(show);
    RefreshLabel();
    Focus(show, s.minimisedOn ? "CameraR" : "MinimiseBox");
}

const char *ReplayMenu_CameraLabel(int preset)
{
    for (const Label &l : kLabels)
        if (l.preset == preset) return l.key;
    return nullptr;
}

// Writes the initial, a full stop and the surname: "Ann" and "Lee" give "A.Lee". A null surname
// counts as empty, and text that does not fit is cut to size - 1 characters.
void ReplayMenu_FormatName(const char *first, const char *surname, char *out, int size)
{
    if (!out || size <= 0) return;
    if (!surname) surname = "";
    // An empty first name has no letter to show: the surname stands alone.
    if (!first || first[0] == '\0' || first[0] == ' ') std::snprintf(out, (size_t)size, "%s", surname);
    else std::snprintf(out, (size_t)size, "%c.%s", first[0], surname);
}

int ReplayMenu_IsMinimised() { return s.minimisedOn; }
// An index outside the flags reads as 0, the same as a hold that is not raised.
int ReplayMenu_GetHold(int hold) { return hold >= 0 && hold < REPLAYMENU_HOLDS ? s.hold[hold] : 0; }
float ReplayMenu_GetSpeed() { return s.speed; }
const char *ReplayMenu_GetName() { return s.name; }
