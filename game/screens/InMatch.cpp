/*
 * Lays out the title line of a screen's header and runs the options screen reached from a paused
 * match. Entering that screen loads the options into a snapshot and ties the rows to its fields,
 * so a change lands in the snapshot and its handler lets the player hear or feel it at once.
 * Continue keeps the row values and a confirmed cancel puts the old ones back; both then apply the
 * snapshot, restart the crowd sound and pop the screen. A cancel with nothing changed just pops.
 */
#include "game/screens/InMatch.h"

#include "Core/text/Font.h"
#include "game/presentation/audio/CrowdAtmosphere.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/Options.h"
#include "game/screens/PauseMen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/menu/PadMap.h"

#include <initializer_list>

namespace {
// Font_GetStringWidth reports the height through its last argument; the width is dropped. Without
// a font the height stays 0.
float LetterHeight(TextBox *box, const char *letter)
{
    float h = 0.0f;
    if (const FontRecord *font = box->GetFontRecord()) Font_GetStringWidth(font, letter, &h);
    return h;
}
} // namespace

void InMatch_SetHeaderTitles(Screen *screen)
{
    Panel *header = screen ? screen->FindPanel("Header") : nullptr;
    if (!header) return;
    TextBox *title = dynamic_cast<TextBox *>(header->FindGadget("TitleText"));
    TextBox *subtitle = dynamic_cast<TextBox *>(header->FindGadget("SubtitleText"));
    TextBox *hyphen = dynamic_cast<TextBox *>(header->FindGadget("HyphenText"));
    // Before any menu section is chosen the section colour is empty: the
    // scripted colours stay.
    const uint32_t colour = FrontEnd_GetMenuColour();
    // A top byte of 0 marks the colour as unset.
    const bool coloured = (colour >> 24) != 0;
    if (title) {
        if (coloured) title->SetTextColourRaw(colour);
        title->SetText(screen->title);
    }
    // The title is already set by now, so a header without the other two boxes still shows it.
    if (!subtitle || !hyphen) return;
    if (coloured) subtitle->SetTextColourRaw(colour);
    subtitle->SetText(screen->subtitle);
    const bool both = screen->title && screen->subtitle;
    hyphen->SetHidden(!both);
    if (!both || !title) return;
    // The hyphen and subtitle are chained from the title's measured width. With the title at x
    // 100, a text width of 200 and a hyphen 10 wide, the hyphen goes to 305 and the subtitle to
    // 320.
    hyphen->x = title->x + title->textWidth + 0.5f * hyphen->width;
    hyphen->y = title->y;
    subtitle->x = hyphen->x + 1.5f * hyphen->width;
    // Half the difference in letter height is added to y to line up the two fonts: heights of 20
    // and 12 put the subtitle 4 units past the title's y.
    subtitle->y = title->y + (LetterHeight(title, "E") - LetterHeight(subtitle, "e")) * 0.5f;
}

void InMatch_HeaderEnter(PanelItem *item)
{
    // The isPanel test is what makes the cast below valid.
    if (!item || !item->isPanel) return;
    Panel *panel = static_cast<Panel *>(item);
    if (!panel->owner) return;
    InMatch_SetHeaderTitles(panel->owner);
    const uint32_t colour = FrontEnd_GetMenuColour();
    if (Gadget *box = (colour >> 24) != 0 ? panel->FindGadget("TitleBox") : nullptr) {
        box->SetColourRaw(colour);
        box->SetColourSet(true);
    }
    if (Gadget *logo = panel->FindGadget("LogoBox")) logo->SetHidden(panel->noLogo == 1);
}

// ---- the in-match options screen

namespace {
struct InMatchState {
    Screen *screen;
    Panel *panel;
    SettingButton *rows[INMATCH_ROWS];
    SelectableButton *continueButton;
    OptionsSnapshot snapshot;
    int savedDisplay;
    int port;
};
InMatchState m;

// FindRows leaves all the rows null when the panel has no usable Options row, so this one row
// answers for the group.
bool HasOptions() { return m.rows[INMATCH_ROW_CROWD] != nullptr; }

// The gadget n places after a named one in its panel's list.
Gadget *FollowingGadget(Panel *panel, Gadget *first, int n)
{
    // A place past the end gives null: with five gadgets and the first at index 2, n = 2 finds the
    // last one and n = 3 finds nothing.
    for (int i = 0; panel && first && i < panel->gadgetCount; i++)
        if (panel->gadgets[i] == first) return i + n < panel->gadgetCount ? panel->gadgets[i + n] : nullptr;
    return nullptr;
}

void FindRows(Screen *screen)
{
    m.panel = screen ? screen->FindPanel("OptButt") : nullptr;
    // Cleared before the search so that an early return cannot leave pointers from a previous
    // screen.
    for (SettingButton *&row : m.rows) row = nullptr;
    m.continueButton = m.panel ? dynamic_cast<SelectableButton *>(m.panel->FindGadget("Continue")) : nullptr;
    Gadget *options = m.panel ? m.panel->FindGadget("Options") : nullptr;
    // Rows are found by position, not by name, so the panel's gadget order must match the row
    // indices. Index 0 is the Options gadget itself.
    if (!dynamic_cast<SettingButton *>(options)) return;
    // The three rows after it only count with it; a row of another kind
    // is left out.
    for (int i = 0; i < INMATCH_ROWS; i++) m.rows[i] = dynamic_cast<SettingButton *>(FollowingGadget(m.panel, options, i));
}

void LeaveWithSnapshot()
{
    // The options are applied before the crowd layers restart, so that the layers start under the
    // final settings.
    Options_ApplySnapshot(&m.snapshot);
    CrowdAtmosphere_StopLayers();
    CrowdAtmosphere_StartLayers();
    ScreenStack_Pop(1);
}

void OnEnterItem(PanelItem *item) { InMatch_OnEnter(static_cast<Screen *>(item)); }
} // namespace

void InMatch_Bind(Screen *screen)
{
    if (!screen) return;
    m.screen = screen;
    screen->enterHandler = OnEnterItem;
    // Resuming runs the whole entry again: the snapshot is reloaded and the rows are bound afresh.
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = InMatch_FilterInput;
    screen->popupClosedHandler = InMatch_OnPopupResult;
    // Only the pausing port has a panel here.
    screen->SetUseAllControllers(false);
    screen->SetInUseControllers(false);
    FindRows(screen);
}

void InMatch_OnEnter(Screen *screen)
{
    if (!screen) return;
    m.screen = screen;
    FindRows(screen);
    screen->hideOthersUnderPopup = 1;
    Options_LoadSnapshot(&m.snapshot);
    // Kept apart because the display row is a plain item list with no bound value that could be
    // restored.
    m.savedDisplay = m.snapshot.scoreDisplay;
    m.port = PauseMen_GetPort();
    PauseMen_SetPortPanel(screen, m.panel, m.port);
    if (HasOptions()) {
        if (SettingButton *crowd = m.rows[INMATCH_ROW_CROWD]) {
            crowd->SetTextByKey("CROWDVOL");
            // The row works on the snapshot field itself, in whole steps from 0 to
            // OPTIONS_VOLUME_STEPS, and the handler reads the new step from there.
            crowd->BindValue(0.0f, (float)OPTIONS_VOLUME_STEPS, 1.0f, nullptr, nullptr, &m.snapshot.crowdStep,
                             InMatch_OnCrowdVolumeChanged);
            // The handler plays its own preview, so the row's change sound is turned off.
            crowd->SetChangeSound(false);
        }
        if (SettingButton *sfx = m.rows[INMATCH_ROW_SFX]) {
            sfx->SetTextByKey("SFXVOL");
            sfx->BindValue(0.0f, (float)OPTIONS_VOLUME_STEPS, 1.0f, nullptr, nullptr, &m.snapshot.sfxStep,
                           InMatch_OnSfxVolumeChanged);
            sfx->SetChangeSound(false);
        }
        if (SettingButton *display = m.rows[INMATCH_ROW_DISPLAY]) {
            display->SetTextByKey("SCORETIMEDISPLAY");
            if (m.panel) m.panel->SetFocus(display);
            // The list is rebuilt on each entry; without the reset the two items would pile up.
            // Item 0 is always on and item 1 is dead balls, the order InMatch_Apply relies on.
            display->itemCount = 0;
            display->AddItemByKey("ALWAYS_ON");
            display->AddItemByKey("DEADBALLS");
            display->SetSelectedItem(m.snapshot.scoreDisplay != 0 ? 1 : 0);
        }
        if (SettingButton *vibration = m.rows[INMATCH_ROW_VIBRATION]) {
            vibration->SetTextByKey("VIBRATION");
            vibration->BindValue(0.0f, 1.0f, 1.0f, &m.snapshot.vibration, nullptr, nullptr, InMatch_OnVibrationChanged);
        }
    }
    if (m.continueButton) {
        m.continueButton->SetTextByKey("CONTINUE");
        m.continueButton->SetFlag(GADGET_FLAG_SHADOW, true);
        m.continueButton->selectHandler = InMatch_OnContinue;
    }
}

int InMatch_FilterInput(Screen *screen, int port, int code)
{
    if (!screen || port < 0 || port > 3 || !screen->portPanels[port]) {
        // Another port's back would leave the screen for the pausing one.
        return code == SCREENINPUT_BACK ? 0 : 1;
    }
    if (code != SCREENINPUT_BACK) return 1;
    InMatch_AskCancel();
    return 0;
}

int InMatch_HasChanges()
{
    if (!HasOptions()) return 0;
    for (int row : {INMATCH_ROW_CROWD, INMATCH_ROW_SFX, INMATCH_ROW_VIBRATION})
        if (m.rows[row] && !m.rows[row]->IsBoundValueUnchanged()) return 1;
    if (SettingButton *display = m.rows[INMATCH_ROW_DISPLAY]) {
        // The snapshot keeps the stored display choice until InMatch_Apply, so the selected item
        // is compared with it: item 1 with 0 stored is a change.
        const int selected = display->GetSelectedItem();
        if ((selected == 1 && m.snapshot.scoreDisplay == 0) || (selected == 0 && m.snapshot.scoreDisplay == 1)) return 1;
    }
    return 0;
}

void InMatch_AskCancel()
{
    if (!InMatch_HasChanges()) {
        ScreenStack_Pop(1);
        return;
    }
    // The question goes to the pausing port, and its answer comes back through
    // InMatch_OnPopupResult under the same id.
    Popup_Request(INMATCH_POPUP_X, INMATCH_POPUP_Y, "Popup_OYN", INMATCH_POPUP_CANCEL, "INMATCHCANCELASK", nullptr, "No",
                  m.port, 0, 0);
}

void InMatch_OnPopupResult(Screen *, int id, int answer)
{
    if (id != INMATCH_POPUP_CANCEL || answer != INMATCH_ANSWER_YES) return;
    if (HasOptions()) {
        // The volume handlers have already passed previewed steps to the options, so the old
        // values must be back in the snapshot before it is applied.
        for (int row : {INMATCH_ROW_CROWD, INMATCH_ROW_SFX, INMATCH_ROW_VIBRATION})
            if (m.rows[row]) m.rows[row]->RestoreBoundValues();
        m.snapshot.scoreDisplay = m.savedDisplay;
    }
    LeaveWithSnapshot();
}

void InMatch_OnContinue(SelectableButton *) { InMatch_Apply(); }

void InMatch_Apply()
{
    if (HasOptions()) {
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        for (SettingButton *row : m.rows)
            if (row) row->SaveBoundValues();
        // The display row's item reaches the snapshot only here. A missing row gives always on.
        const SettingButton *display = m.rows[INMATCH_ROW_DISPLAY];
        m.snapshot.scoreDisplay = display && display->GetSelectedItem() != 0 ? OPTIONS_SCORE_DEADBALLS
                                                                             : OPTIONS_SCORE_ALWAYS_ON;
    }
    LeaveWithSnapshot();
}

// Runs after the row has changed the step. The layers are restarted once the volume is set, and
// the clip comes last so that the stop does not cut it off.
void InMatch_OnCrowdVolumeChanged()
{
    Options_SetCrowdVolumeStep(m.snapshot.crowdStep);
    CrowdAtmosphere_StopLayers();
    CrowdAtmosphere_StartLayers();
    CrowdAtmosphere_PlayClipByIndex(INMATCH_CROWD_PREVIEW_CLIP);
}

void InMatch_OnSfxVolumeChanged()
{
    Options_SetSfxVolumeStep(m.snapshot.sfxStep);
    // Played after the volume is set, so the player hears the new level.
    Audio_PlaySound(INMATCH_SFX_PREVIEW_SOUND);
}

void InMatch_OnVibrationChanged()
{
    // Switching off does nothing yet; that value waits in the snapshot until the screen is left.
    // Switching on enables the pad first, so the sample rumble can be felt.
    if (m.snapshot.vibration != 1) return;
    PadMap_SetVibrationEnabled(m.port, 1);
    PadMap_Rumble(m.port, INMATCH_RUMBLE_KIND);
}

// This is the live snapshot, so its values move while the rows are being edited.
const OptionsSnapshot *InMatch_GetSnapshot() { return &m.snapshot; }
SettingButton *InMatch_GetRow(int row) { return row >= 0 && row < INMATCH_ROWS ? m.rows[row] : nullptr; }
