/*
 * Raises the custom player named by a won prize, shows him with his new stars and asks whether to
 * save. Upgrade_SetTeam must be called after Upgrade_Bind, which resets the team to -1, and before
 * Upgrade_OnEnter, which applies the upgrade, records it and fills the screen. Ticks then keep the
 * kit, camera and button highlight current, while "CONTINUE" leads through the popups to a save or
 * back to the menu. One static state carries the team, the star frame and the preview flag between
 * these handlers.
 */
#include "game/screens/Upgrade.h"

#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/FePreview.h"
#include "game/screens/MatchScore.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <initializer_list>

namespace {
constexpr const char *kStars = "UpgradeStarsBig";

struct State {
    int32_t winner = -1;
    int32_t prize, displayType;
    Screen *screen;
    Gadget *stars;
    int32_t starFrame;
    int previewVisible;
    int kitStrip;
    UpgradeRecord record{-1, -1, 0};
    char name[UPGRADE_NAME_CHARS];
    TooltipBar bar;
};
State s;

// Used on entry and on resume, since HideStars unloads the texture: it must be loaded again before
// the gadget is given the sprite.
void ShowStars()
{
    if (!s.stars) return;
    FeSprite_LoadTexture(kStars);
    s.stars->SetSprite(0, kStars);
    s.stars->currentFrame = (int16_t)s.starFrame;
    s.stars->SetHidden(false);
}

void HideStars()
{
    // Hidden before the texture goes, so that the gadget is not left visible with an unloaded
    // sprite.
    if (s.stars) s.stars->SetHidden(true);
    FeSprite_UnloadTexture(kStars);
}

void LeaveToMenu()
{
    TestScreen_SetReturnToCareer(0);
    ScreenStack_Push("TestScreen");
}

void BackToCareer() { ScreenStack_GoBack("ManageCust"); }

void OnEnterItem(PanelItem *item) { Upgrade_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { Upgrade_OnResume(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { Upgrade_OnUpdate(static_cast<Screen *>(item)); }
} // namespace

void Upgrade_SetTeam(int32_t customTeamId) { s.winner = customTeamId; }
int32_t Upgrade_GetTeam() { return s.winner; }

// Finds the player by his code byte, raises him in place in the team's record, then works out his
// id from his position. Without a match nothing is changed, newStars included, so the caller must
// set that beforehand. The result -1 cannot be mistaken for a player, as custom ids start at -2.
int32_t Upgrade_RaisePlayer(uint8_t *team, int32_t teamId, int code, int32_t stars, int32_t *newStars)
{
    uint8_t *player = EditTables_FindCustomPlayerByByte(team, code);
    if (!player) return -1;
    EditTables_UpgradePlayer(player, stars);
    // Read back from the record instead of added up, so the caller gets what the upgrade really
    // stored.
    if (newStars) *newStars = EditTables_GetCustomPlayerStars(player);
    // Custom player ids count down from -2, sixteen a team.
    const int32_t slot = -2 - teamId, index = (int32_t)((player - team) / CUSTOMPLAYER_BYTES);
    // For team -3 the slot is 1; its player at index 5 gets -2 - (1 * 16 + 5) = -23. Team -2
    // covers ids -2 to -17.
    return -2 - (slot * UPGRADE_CUSTOM_PLAYERS + index);
}

void Upgrade_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->inputFilter = Upgrade_FilterInput;
    screen->midDraw = Upgrade_Draw;
    screen->popupClosedHandler = Upgrade_OnPopupResult;
    screen->tickHandler = OnTick;
    s.winner = -1;
    // Looked up once and kept: ShowStars and HideStars both test it for null.
    s.stars = screen->FindPanelGadget("Upgd", "StarGraphic");
}

void Upgrade_OnEnter(Screen *screen)
{
    s.screen = screen;
    FrontEnd_SetMenuSection(UPGRADE_SECTION);
    s.prize = Competition_GetPrizeId();
    s.displayType = Competition_GetDisplayType();
    Background_SetArchive(FrontEnd_GetSectionArchive());
    if (screen) screen->SetBackgroundName("upgrade_pl");
    FePreview_Reset();
    FePreview_SetHomeKit(FePreview_GetModel(0), s.winner);
    // Zero makes the Upgrade_OnUpdate call at the end of entry set the kit once more; after that
    // the value stays 1 and ticks skip it.
    s.kitStrip = 0;

    // Only a career entry's pending unlock names a player.
    uint8_t code = 255;
    // Starts negative so that, if no reward is filled in, no player is raised and his id stays -1.
    int32_t stars = -1;
    FrontEnd_GetPlayerRewardInfo(&code, &stars);
    int32_t newStars = 0, player = -1;
    if (stars >= 0) player = Upgrade_RaisePlayer(CustomSquad_GetTeam(s.winner), s.winner, code, stars, &newStars);
    // Stars can be set here while the player is -1: that means the code matched nobody in the
    // team.
    s.record = {s.winner, player, stars};
    const int32_t words[3] = {s.record.team, s.record.player, s.record.stars};
    FrontEnd_SaveRewardRecord(words);
    FrontEnd_SetRewardValue(1);

    // Seven stars give frame 5; two or fewer, and the 0 left when nobody was raised, give frame 0.
    s.starFrame = newStars > UPGRADE_STAR_FRAME_BASE ? newStars - UPGRADE_STAR_FRAME_BASE : 0;
    ShowStars();
    FePreview_SetPlayer(0, player);
    s.previewVisible = 1;
    if (TextBox *text = dynamic_cast<TextBox *>(screen ? screen->FindPanelGadget("Upgd", "Text3") : nullptr)) {
        // With no player both halves are empty and the text shown is just ".".
        const char *first = player != -1 ? WorldDb_GetPlayerFirstName(player) : nullptr;
        const char *last = player != -1 ? WorldDb_GetPlayerSurname(player) : nullptr;
        // Names are the user's text: copied, never a format.
        std::snprintf(s.name, sizeof s.name, "%s.%s", first ? first : "", last ? last : "");
        text->SetText(s.name);
    }
    if (Gadget *title = screen ? screen->FindPanelGadget("Header", "TitleText") : nullptr)
        title->SetColourRaw(FrontEnd_GetMenuColour());

    s.bar.Attach("Tooltip");
    for (int b : {0, 2, 3}) s.bar.HideButton(b);
    s.bar.ShowButton(UPGRADE_BAR_CONTINUE);
    s.bar.SetButtonPosition(UPGRADE_BAR_CONTINUE, UPGRADE_CONTINUE_X, s.bar.GetButtonY(UPGRADE_BAR_CONTINUE));
    s.bar.SetButtonText(UPGRADE_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonHandler(UPGRADE_BAR_CONTINUE, Upgrade_Continue);
    s.bar.SelectButton(UPGRADE_BAR_CONTINUE, 1);
    if (Panel *bar = s.bar.GetPanel(); bar && screen) screen->SetPortPanel(bar, 0);
    // Run once by hand so that kit and camera are set without waiting for the first tick.
    Upgrade_OnUpdate(screen);
}

void Upgrade_OnResume(Screen *screen)
{
    Upgrade_OnUpdate(screen);
    ShowStars();
}

void Upgrade_OnUpdate(Screen *)
{
    // The kit is set only when the strip changes, while the camera preset below is applied on
    // every tick.
    if (s.kitStrip != 1) {
        s.kitStrip = 1;
        FePreview_SetHomeKit(FePreview_GetModel(0), s.winner);
    }
    FePreview_SetCameraPreset(0, UPGRADE_CAMERA_PRESET, 0, UPGRADE_CAMERA_EASING);
    s.bar.UpdateHighlight();
}

int Upgrade_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    HideStars();
    return 0;
}

void Upgrade_Draw(Screen *)
{
    // Cleared first so that depth left by earlier drawing cannot hide the player model.
    FrontEnd_ClearDepth();
    if (s.previewVisible) FePreview_Draw(0, 0);
}

void Upgrade_Continue(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    // Upgrade_Draw skips the model while this is 0, which keeps it off the screen behind the
    // popup.
    s.previewVisible = 0;
    Popup_Request(UPGRADE_POPUP_X, UPGRADE_POPUP_Y, "Popup_YN", UPGRADE_POPUP_SAVE, "SAVE_PROGRESS", nullptr, "Yes", 0,
                  0, 0);
}

void Upgrade_OnPopupResult(Screen *, int id, int answer)
{
    if (id == UPGRADE_POPUP_SAVE) {
        if (answer == UPGRADE_ANSWER_YES) {
            // The star texture is released before the save screens take over; Upgrade_OnResume
            // loads it again if this screen comes back.
            HideStars();
            SaveFlow_Start(SAVEFLOW_SAVE, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_SETTINGS, SAVEFOLDER_MAIN,
                           SAVEFLOW_TEAM_NONE, Upgrade_SaveDone, SAVEFLOW_GROUP_NONE);
        } else if (answer == UPGRADE_ANSWER_NO) {
            s.previewVisible = 0;
            Popup_Request(UPGRADE_POPUP_X, UPGRADE_POPUP_Y, "Popup_YN", UPGRADE_POPUP_NOSAVE, "UNLOCK_NOSAVE_WARNING",
                          nullptr, "No", 0, 0, 0);
        } else {
            // Neither yes nor no: the question is dropped and the player is shown again.
            s.previewVisible = 1;
        }
        return;
    }
    if (id == UPGRADE_POPUP_NOSAVE) {
        // Restored for either answer, because anything but yes stays on this screen.
        s.previewVisible = 1;
        if (answer == UPGRADE_ANSWER_YES) LeaveToMenu();
    }
}

// Picks what to save once a device is chosen. A career match with a valid custom slot saves the
// team; everything else saves the settings and goes back to "ManageCust".
void Upgrade_SaveDone(int device, SaveFolderList *, int)
{
    const MatchScoreRecord *last = MatchScore_GetRecord();
    // Team -4 gives slot 2. The unset team -1 gives -1, which the range test below turns away.
    const int32_t slot = -2 - s.winner;
    if (last && last->origin == UPGRADE_ORIGIN_CAREER && slot >= 0 && slot < SAVEFLOW_CUSTOM_SLOTS) {
        // The career's competition is over for this team: the team is saved
        // with its upgrade, and that save goes back to career management.
        SaveFlow_SetCareerFlag(SAVEFLOW_TEAM_CUSTOM_FIRST + slot, 0);
        SaveFlow_SaveCustomTeam(device);
        return;
    }
    SaveFlow_SaveSettings(device, BackToCareer);
}

// Points at the live state, so the next entry changes what the caller sees.
const UpgradeRecord *Upgrade_GetRecord() { return &s.record; }
int32_t Upgrade_GetStarFrame() { return s.starFrame; }
int Upgrade_IsPreviewVisible() { return s.previewVisible; }
