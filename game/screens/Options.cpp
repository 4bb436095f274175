/*
 * Gives the rest of the game step-based access to the player options and runs the main menu's
 * options screen on top of it. Binding installs the handlers; each entry finds the gadgets again,
 * fills their items and selects the stored values. While the user moves the items only the music
 * volume and the controller's vibration react, and the settings record stays as it was. Saving
 * copies the shown items into the record and starts the save flow, which ends by leaving the
 * screen; going back compares items with record and asks first if they differ. The entry step must
 * have run before the others find any gadgets in the shared state.
 */
#include "game/screens/Options.h"

#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/data/SaveGame.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/menu/FeMusic.h"
#include "game/ui/menu/PadMap.h"
#include "game/world/camera/View.h"

#include <initializer_list>

// The added one makes the stored volumes 9, 19 up to 79 land exactly on steps 1 to 8. A volume
// between two steps goes down to the lower one: 45 gives 46 / 10 = 4.
int Options_VolumeToStep(int volume) { return volume <= 0 ? volume : (volume + 1) / 10; }
int Options_StepToVolume(int step) { return step <= 0 ? step : step * 10 - 1; }

// Each setter and getter pair converts in opposite directions, so a step survives the round trip:
// step 3 is stored as 29 and read back as 30 / 10 = 3.
void Options_SetCrowdVolumeStep(int step) { GameSettings_SetCrowdVolume(Options_StepToVolume(step)); }
int Options_GetCrowdVolumeStep() { return Options_VolumeToStep(GameSettings_GetCrowdVolume()); }
void Options_SetSfxVolumeStep(int step) { GameSettings_SetSfxVolume(Options_StepToVolume(step)); }
int Options_GetSfxVolumeStep() { return Options_VolumeToStep(GameSettings_GetSfxVolume()); }
void Options_SetMusicVolumeStep(int step) { GameSettings_SetMusicVolume(Options_StepToVolume(step)); }
int Options_GetMusicVolumeStep() { return Options_VolumeToStep(GameSettings_GetMusicVolume()); }

void Options_SetVibration(int value)
{
    for (int port = 0; port < OPTIONS_PORTS; port++) GameSettings_SetPortVibration(port, value);
    PadMap_ApplyVibrationSettings();
}

int Options_GetVibration() { return GameSettings_GetPortVibration(0); }
void Options_SetOverlaySwitch(int value) { GameSettings_SetOptionAt8(value); }
int Options_GetOverlaySwitch() { return GameSettings_GetOptionAt8(); }

void Options_SetCameraOption(int flag)
{
    // Any non-zero flag becomes 1, because the reading side counts the option as on only when it
    // equals 1 exactly.
    const int value = flag ? 1 : 0;
    GameSettings_SetCameraOption(value);
    View_SetMatchCameraStyle(value);
}

int Options_IsCameraOptionOn() { return GameSettings_GetCameraOption() == 1 ? 1 : 0; }
void Options_SetPlayerArrows(int mode) { GameSettings_SetPlayerArrows(mode); }
int Options_GetPlayerArrows() { return GameSettings_GetPlayerArrows(); }
void Options_SetPortArrows(int port, int mode) { GameSettings_SetPortArrows(port, mode); }
void Options_SetScoreDisplay(int mode) { GameSettings_SetScoreDisplay(mode); }
int Options_GetScoreDisplay() { return GameSettings_GetScoreDisplay(); }

// Clearing the whole record first keeps its two unused words at 0. The player-arrow mode has no
// place in the snapshot, so it is not captured here.
void Options_LoadSnapshot(OptionsSnapshot *snapshot)
{
    if (!snapshot) return;
    *snapshot = OptionsSnapshot{};
    snapshot->crowdStep = Options_GetCrowdVolumeStep();
    snapshot->musicStep = Options_GetMusicVolumeStep();
    snapshot->sfxStep = Options_GetSfxVolumeStep();
    snapshot->vibration = Options_GetVibration();
    snapshot->scoreDisplay = Options_GetScoreDisplay();
}

void Options_ApplySnapshot(const OptionsSnapshot *snapshot)
{
    if (!snapshot) return;
    // Camera option and overlay switch are reset rather than restored, as the snapshot holds no
    // value for them. The player arrows are left untouched.
    Options_SetCameraOption(0);
    Options_SetOverlaySwitch(0);
    Options_SetVibration(snapshot->vibration);
    Options_SetCrowdVolumeStep(snapshot->crowdStep);
    Options_SetMusicVolumeStep(snapshot->musicStep);
    Options_SetSfxVolumeStep(snapshot->sfxStep);
    Options_SetScoreDisplay(snapshot->scoreDisplay);
}

// ---- the options screen of the main menu

namespace {
// The order must follow OptionsSetting, since the same index picks the gadget, its items and its
// stored value. It differs from OptionsSnapshot, where music comes before effects.
const char *const kSettingNames[OPTIONS_SETTINGS] = {"CrowdVol", "SFXVol", "MusicVol", "PlayerArrows", "Display",
                                                     "Vibration"};
// Nine texts for steps 0 to 8, so an item's index is the volume step itself and needs no
// conversion.
const char *const kStepTexts[OPTIONS_VOLUME_STEPS + 1] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};

// Shared by all handlers of the screen. The setting pointers are null until the first entry, and
// stay null for a gadget the script lacks.
struct OptionsScreenState {
    Screen *screen;
    SettingButton *settings[OPTIONS_SETTINGS];
    // The vibration item at the last entry or change, kept to tell a switch from off to on from
    // other changes.
    int vibrationSeen;
};
OptionsScreenState o;

SettingButton *Setting(int which) { return which >= 0 && which < OPTIONS_SETTINGS ? o.settings[which] : nullptr; }

// The fallback answers for a missing gadget. Code that stores values must check the gadget first,
// or the fallback would be saved as if chosen.
int Selected(int which, int fallback)
{
    const SettingButton *b = Setting(which);
    return b ? b->GetSelectedItem() : fallback;
}

// A missing panel, a missing gadget or one of another type all give null, and this overwrites
// pointers left from an earlier entry.
void FindSettings(Screen *screen)
{
    Panel *main = screen ? screen->FindPanel("Main") : nullptr;
    for (int i = 0; i < OPTIONS_SETTINGS; i++)
        o.settings[i] = main ? dynamic_cast<SettingButton *>(main->FindGadget(kSettingNames[i])) : nullptr;
}

// Selecting a setting moves it to its next item.
void NextItem(SelectableButton *button)
{
    if (SettingButton *b = dynamic_cast<SettingButton *>(button)) b->StepRight();
}

void Leave() { ScreenStack_Pop(1); }

// Joins the two halves of the save: once a device is known the settings are written to it, with
// Leave handed on as the step after that.
void SaveDone(int device, SaveFolderList *, int) { SaveFlow_SaveSettings(device, Leave); }

// The cast is valid because this handler is installed on a Screen only.
void OnEnterItem(PanelItem *item) { Options_OnEnter(static_cast<Screen *>(item)); }
} // namespace

void Options_Bind(Screen *screen)
{
    if (!screen) return;
    o.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = Options_InputFilter;
    screen->popupClosedHandler = Options_OnPopupResult;
}

void Options_OnEnter(Screen *screen)
{
    if (!screen) return;
    o.screen = screen;
    FindSettings(screen);
    // Before any menu section is chosen its colours are empty: the scripted
    // colours stay.
    const uint32_t colour = FrontEnd_GetMenuColour();
    // Only the top byte decides: 0xFF102030 recolours the gadgets, while 0x00102030 leaves them as
    // scripted.
    const bool coloured = (colour >> 24) != 0;
    if (Gadget *box = coloured ? screen->FindPanelGadget("Header", "TitleBox") : nullptr) {
        box->SetColourRaw(colour);
        box->SetColourSet(true);
    }
    if (Gadget *back = coloured ? screen->FindGadget("BG_BOX") : nullptr) {
        back->SetColourRaw(FrontEnd_GetMenuColour1());
        back->SetColourSet(true);
    }
    // Listed in OptionsSetting order. Any non-zero score display counts as DEADBALLS, so a stored
    // 3 would select item 1.
    const int initial[OPTIONS_SETTINGS] = {
        Options_GetCrowdVolumeStep(), Options_GetSfxVolumeStep(), Options_GetMusicVolumeStep(),
        Options_GetPlayerArrows(),    Options_GetScoreDisplay() != 0 ? OPTIONS_SCORE_DEADBALLS : OPTIONS_SCORE_ALWAYS_ON,
        Options_GetVibration()};
    for (int i = 0; i < OPTIONS_SETTINGS; i++) {
        SettingButton *b = o.settings[i];
        if (!b) continue;
        if (coloured) {
            b->SetColourRaw(colour);
            b->SetColourSet(true);
            b->SetItemColour(FrontEnd_GetMenuColour2());
        }
        b->selectHandler = NextItem;
        // The items are added anew on each entry, so the count must restart at 0 or the list would
        // grow every time.
        b->itemCount = 0;
        switch (i) {
        case OPTIONS_CROWD:
        case OPTIONS_SFX:
        case OPTIONS_MUSIC:
            for (const char *text : kStepTexts) b->AddItem(text);
            break;
        // The keys stand in the order of OptionsArrowMode, which lets the item index be stored
        // directly as the mode.
        case OPTIONS_ARROWS:
            for (const char *key : {"ONALLTIME", "ONINPOSSESSION", "OFF"}) b->AddItemByKey(key);
            break;
        case OPTIONS_DISPLAY:
            for (const char *key : {"ALWAYS_ON", "DEADBALLS"}) b->AddItemByKey(key);
            break;
        // Vibration is the one setting left for this case; item 0 is off and item 1 is on.
        default:
            for (const char *key : {"OFF", "ON"}) b->AddItemByKey(key);
            break;
        }
        // A stored value outside the items shows the first.
        const int value = initial[i];
        b->SetSelectedItem(value >= 0 && value < b->GetItemCount() ? value : 0);
    }
    // Attached after the items and stored values are in place, so the first fill cannot reach
    // these two callbacks.
    if (SettingButton *music = o.settings[OPTIONS_MUSIC]) music->SetChangeCallback(Options_OnMusicChanged);
    if (SettingButton *vibration = o.settings[OPTIONS_VIBRATION]) vibration->SetChangeCallback(Options_OnVibrationChanged);
    // Taken from the item now shown, so vibration that was already on at entry is not mistaken for
    // a fresh switch.
    o.vibrationSeen = Selected(OPTIONS_VIBRATION, 0);
    if (SelectableButton *save = dynamic_cast<SelectableButton *>(screen->FindPanelGadget("Main", "Save")))
        save->selectHandler = Options_OnSave;
    if (Panel *main = screen->FindPanel("Main"))
        if (SettingButton *display = o.settings[OPTIONS_DISPLAY]) main->SetFocus(display);
}

int Options_InputFilter(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    Options_OnBack();
    return 0;
}

// Compares steps, not raw volumes: a stored 75 shows as step 7 and counts as unchanged, although
// saving step 7 would store 69. Missing gadgets are skipped.
int Options_HasChanges()
{
    const int stored[OPTIONS_SETTINGS] = {
        Options_GetCrowdVolumeStep(), Options_GetSfxVolumeStep(), Options_GetMusicVolumeStep(),
        Options_GetPlayerArrows(),    Options_GetScoreDisplay() != 0 ? OPTIONS_SCORE_DEADBALLS : OPTIONS_SCORE_ALWAYS_ON,
        Options_GetVibration()};
    for (int i = 0; i < OPTIONS_SETTINGS; i++)
        if (o.settings[i] && o.settings[i]->GetSelectedItem() != stored[i]) return 1;
    return 0;
}

void Options_OnBack()
{
    Audio_PlaySound(AUDIO_SOUND_BACK);
    if (!Options_HasChanges()) {
        Leave();
        return;
    }
    Popup_Request(OPTIONS_POPUP_X, OPTIONS_POPUP_Y, "Popup_YN", OPTIONS_POPUP_CANCEL, "OPTCANCELASK", nullptr, "No", 0, 0,
                  0);
}

void Options_OnPopupResult(Screen *, int id, int answer)
{
    // Any other popup or answer keeps the screen open with the items as the user left them.
    if (id != OPTIONS_POPUP_CANCEL || answer != OPTIONS_ANSWER_YES) return;
    // The music follows its item while it is moved, so leaving without storing has to bring the
    // stored volume back.
    FeMusic_SetVolume(GameSettings_GetMusicVolume());
    Leave();
}

void Options_StoreSettings()
{
    // Each value is stored only if its gadget exists. Without the check, the fallback 0 would
    // silence a volume or switch off vibration for a setting that was never shown.
    if (o.settings[OPTIONS_CROWD]) Options_SetCrowdVolumeStep(Selected(OPTIONS_CROWD, 0));
    if (o.settings[OPTIONS_SFX]) Options_SetSfxVolumeStep(Selected(OPTIONS_SFX, 0));
    if (o.settings[OPTIONS_MUSIC]) Options_SetMusicVolumeStep(Selected(OPTIONS_MUSIC, 0));
    if (o.settings[OPTIONS_ARROWS]) Options_SetPlayerArrows(Selected(OPTIONS_ARROWS, 0));
    if (o.settings[OPTIONS_DISPLAY]) Options_SetScoreDisplay(Selected(OPTIONS_DISPLAY, 0));
    if (o.settings[OPTIONS_VIBRATION]) Options_SetVibration(Selected(OPTIONS_VIBRATION, 0));
}

void Options_OnSave(SelectableButton *)
{
    // The record must hold the shown values before the save begins, since SaveDone passes on only
    // the device and no values.
    Options_StoreSettings();
    SaveFlow_Start(OPTIONS_SAVE_DIRECTION, OPTIONS_SAVE_RETURN, SAVEKIND_SETTINGS, OPTIONS_SAVE_FOLDER,
                   OPTIONS_SAVE_TEAM_NONE, SaveDone, Competition_GetKind());
}

// Only the playing music changes here: step 5 is heard at volume 49, while the record keeps its
// old value until the save.
void Options_OnMusicChanged() { FeMusic_SetVolume(Options_StepToVolume(Selected(OPTIONS_MUSIC, 0))); }

void Options_OnVibrationChanged()
{
    const int value = Selected(OPTIONS_VIBRATION, 0);
    const int port = Screen_GetLastSidewaysPort();
    // Rumbles only on the change from off to on and only when a port is known. The port's
    // vibration is enabled first, because the new value is not yet in the settings record.
    if (value != 0 && o.vibrationSeen == 0 && port >= 0) {
        PadMap_SetVibrationEnabled(port, 1);
        PadMap_Rumble(port, OPTIONS_RUMBLE_KIND);
    }
    // Updated on every change, even without a rumble, so switching off and on again rumbles once
    // more.
    o.vibrationSeen = value;
}

SettingButton *Options_GetSetting(int which) { return Setting(which); }
