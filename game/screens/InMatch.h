// The in-match options screen over the paused match (crowd and effects
// volume, score and time display, vibration; only the pausing port drives
// it, and backing out of changed values asks first), and the header every
// script-described screen shares (title, hyphen, subtitle).
#pragma once

struct Screen;
struct PanelItem;
struct SelectableButton;
struct SettingButton;
struct OptionsSnapshot;

constexpr int INMATCH_POPUP_CANCEL = 7;
// Popups sit at the middle of the layout space.
constexpr float INMATCH_POPUP_X = 320.0f;
constexpr float INMATCH_POPUP_Y = 256.0f;
constexpr int INMATCH_ANSWER_YES = 1;
// The crowd reaction heard after a crowd volume change, the effect heard
// after an effects volume change, and the rumble after vibration is on.
constexpr int INMATCH_CROWD_PREVIEW_CLIP = 9;
constexpr int INMATCH_SFX_PREVIEW_SOUND = 27;
constexpr int INMATCH_RUMBLE_KIND = 5;
// The four rows from the "Options" gadget on.
enum InMatchRow : int {
    INMATCH_ROW_CROWD = 0,
    INMATCH_ROW_SFX = 1,
    INMATCH_ROW_DISPLAY = 2,
    INMATCH_ROW_VIBRATION = 3,
    INMATCH_ROWS = 4,
};

// Installs the handlers and finds the panel, its "Options" gadget and
// "Continue".
void InMatch_Bind(Screen *screen);
// Takes the options snapshot and sets the four rows up for the pausing port.
void InMatch_OnEnter(Screen *screen);
// Back (5) from the pausing port asks before discarding changes; other
// ports act on nothing. 1 lets the default navigation have the code.
int InMatch_FilterInput(Screen *screen, int port, int code);
// Popup 7 answered 1 discards the changes and leaves.
void InMatch_OnPopupResult(Screen *screen, int id, int answer);
void InMatch_OnContinue(SelectableButton *button);
// Keeps the changes, applies them and leaves.
void InMatch_Apply();
// Leaves at once when nothing changed, else asks "INMATCHCANCELASK".
void InMatch_AskCancel();
// 1 when a row no longer shows what it showed on entry.
int InMatch_HasChanges();
void InMatch_OnCrowdVolumeChanged();
void InMatch_OnSfxVolumeChanged();
void InMatch_OnVibrationChanged();
// The snapshot the rows are bound to, and a row (null when missing).
const OptionsSnapshot *InMatch_GetSnapshot();
SettingButton *InMatch_GetRow(int row);

// Fills the screen's "Header" panel from its title and subtitle texts;
// nothing for a screen without one.
void InMatch_SetHeaderTitles(Screen *screen);
// The "Header" template's enter handler (panel): the titles, the title
// box's colour, and the logo box unless the panel says "nologo".
void InMatch_HeaderEnter(PanelItem *panel);
