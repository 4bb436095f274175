/*
 * Drives the replay screen: letterbox bars with a caption and progress marker, the goal-time
 * display of a goal replay, and a row of control icons. HudReplay_Create resets the shared
 * s_replay record, places the bars and starts the animations, whose end callbacks start the steps
 * that follow. HudReplay_Update does nothing until the upper bar's slide has ended and set
 * inPlace. The icon row exists only for one round kind; until SetUpRow has raised rowSetUp, its
 * count reads 0 and the select and play/pause calls return at once.
 */
#include "game/presentation/hud/HudReplay.h"

#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/common/Util.h"
#include "game/match/TeamStats.h"
#include "game/presentation/replay/Replay.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudKeys.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdUi.h"
#include "game/world/camera/View.h"

#include <cstdio>
#include <initializer_list>

namespace {

constexpr int kTopBarLayer = 1, kBottomBarLayer = 2, kGoalLayer = 4, kGoalExtraLayer = 5, kGoalSlideLayer = 6,
              kGoalDetailLayer = 7, kCaptionLayer = 10, kRowLayerA = 11, kRowLayerB = 12;
constexpr int kBarSlideMs = 300, kGoalFadeMs = 300, kGoalDetailMs = 150;
constexpr int kCaptionDim = 100;
constexpr float kExtraShift = 9.0f;
constexpr uint32_t kIconKeys = 13100; // icon n: keys + 2n and + 2n + 1; the play/pause second look at + 28
constexpr uint32_t kFurtherKeys = kIconKeys + 2 * HUD_REPLAY_ICONS;

struct Icon {
    int first, second;
    float x, y, width, height;
};

struct Screen {
    int letterbox;
    int inPlace;
    uint16_t caption;
    int fill, marker;
    // Measured once at creation, since the update shrinks the fill element itself and could not
    // recover the full width from it later.
    float fillWidth, fillRight;
    int extraTime; // the goal time shows on its extra-time layer
    int rowSetUp;
    // The extra entry at the end holds the pair of elements that only lend their textures to the
    // play/pause icon.
    Icon icons[HUD_REPLAY_ICONS + 1];
    // Maps a button's position in the row to its icon number; only the first count entries are
    // valid.
    int buttons[HUD_REPLAY_ICONS];
    int count, selected;
    TextureRecord *ownLook[2], *playingLook[2];
};
Screen s_replay;

void Slide(int layer, float y, int ms, void (*onEnd)(void *)) { Hud_SlideLayer(layer, y, ms, onEnd); }
void FadeIn(int layer, int ms, void (*onEnd)(void *)) { Hud_FadeLayer(layer, 0, 255, ms, onEnd); }



int LastGoalMinute()
{
    GoalEntry goal;
    int index = -1, team = -1;
    TeamStats_GetLastGoal(&goal, &index, &team);
    // Before any goal (a goal replay started by hand) the clock's minute.
    return goal.minute >= 0 ? goal.minute : Hud_GetClock(HUD_CLOCK_MINUTES);
}

// Second step of the goal chain, run when the goal layer's fade ends: the frame slides in for 300
// ms, then the detail layer fades in over 150 ms, so the whole chain takes about 750 ms.
void GoalSlide(void *)
{
    const uint32_t frame = s_replay.extraTime ? (uint32_t)HUDKEY_GOAL_EXTRA_FRAME : (uint32_t)HUDKEY_GOAL_FRAME;
    Hud_SlideInFromLeft(kGoalSlideLayer, frame, kBarSlideMs, [](void *) {
        HsdUi_SetLayerClip(kGoalSlideLayer, 0, 0, 0, 0, 0);
        FadeIn(kGoalDetailLayer, kGoalDetailMs, nullptr);
    });
}

void SetUpRow(int goalReplay)
{
    for (int n = 0; n <= HUD_REPLAY_ICONS; n++) {
        Icon &icon = s_replay.icons[n];
        const uint32_t key = n < HUD_REPLAY_ICONS ? kIconKeys + 2u * (uint32_t)n : kFurtherKeys;
        icon.first = HsdUi_FindElement(key);
        icon.second = HsdUi_FindElement(key + 1);
        float l = 0, r = 0, t = 0, b = 0;
        if (icon.second >= 0) HsdUi_GetElementRect(icon.second, &l, &r, &t, &b);
        // The left and right edges may come in either order: l = 120 and r = 80 give x = 80 and
        // width 40. A missing element leaves a rectangle of zeros.
        icon.x = l < r ? l : r;
        icon.y = t;
        icon.width = r > l ? r - l : l - r;
        icon.height = b - t;
    }
    Icon &further = s_replay.icons[HUD_REPLAY_ICONS];
    HsdUi_HideElement(further.first);
    HsdUi_HideElement(further.second);
    const Icon &pp = s_replay.icons[HUD_REPLAY_PLAY_PAUSE];
    // Both looks must be read before Hud_ReplayPlayPauseIcon runs at the end of this function,
    // because that call overwrites the icon's own textures.
    s_replay.ownLook[0] = HsdUi_GetElementTexture(pp.first);
    s_replay.ownLook[1] = HsdUi_GetElementTexture(pp.second);
    s_replay.playingLook[0] = HsdUi_GetElementTexture(further.first);
    s_replay.playingLook[1] = HsdUi_GetElementTexture(further.second);
    if (!goalReplay) {
        const Icon &goal = s_replay.icons[HUD_REPLAY_GOAL_ONLY_ICON];
        Icon &last = s_replay.icons[HUD_REPLAY_LAST_ICON];
        HsdUi_HideElement(goal.first);
        HsdUi_HideElement(goal.second);
        // Without the goal-only icon the last one moves halfway into the gap: at x 400 and 440 it
        // ends up at 420. Its stored x follows, so the record matches the screen.
        const float x = (goal.x + last.x) * 0.5f;
        for (int e : {last.first, last.second}) {
            float ex, ey;
            HsdUi_GetElementPosition(e, &ex, &ey);
            HsdUi_SetElementPosition(e, x, ey);
        }
        last.x = x;
    }
    s_replay.count = Hud_ReplayControlsBuild(goalReplay, s_replay.buttons);
    // Must be set, along with the count, before the two calls below, which return early while it
    // is 0.
    s_replay.rowSetUp = 1;
    for (int layer : {kRowLayerA, kRowLayerB, 0, kCaptionLayer}) HsdUi_ShowLayer(layer);
    Hud_ReplayControlsSelect(0);
    Hud_ReplayPlayPauseIcon(1);
}

} // namespace

void Hud_FormatGoalTime(int minute, char out[16]) { std::snprintf(out, 16, "%02d:00", minute); }

void HudReplay_Create()
{
    HsdUi_LoadScene(HUD_SCENE_REPLAY);
    HsdUi_HideLayer(0);
    s_replay = Screen{};
    s_replay.caption = HSD_NO_TEXT;
    const int goalReplay = Replay_IsActive() == REPLAY_GOAL;
    const int kind = Hud_ReplayCaptionKind(goalReplay, Replay_IsActive());
    // For other kinds no slide runs, so inPlace stays 0 and HudReplay_Update never touches the
    // caption or the progress elements.
    s_replay.letterbox = kind == 0 || kind == 3;
    if (s_replay.letterbox) {
        s_replay.caption = HsdText_CreateWithText(HUDKEY_REPLAY_CAPTION, "");
        float tx, ty, tw, th, bx, by, bw, bh;
        HsdUi_GetDefinitionRect(HUDKEY_LETTERBOX_TOP, &tx, &ty, &tw, &th);
        HsdUi_GetDefinitionRect(HUDKEY_LETTERBOX_BOTTOM, &bx, &by, &bw, &bh);
        // The upper bar's layer rests where the bar meets the top edge.
        const float rest = -ty;
        // The lower bar's distance to the bottom edge. With a space height of 480 and the bar
        // defined at y 420 this is 60, so the bar starts just below the screen and slides back to
        // offset 0.
        const float lowered = HSD_SPACE_HEIGHT - by;
        HsdUi_SetLayerOffset(kTopBarLayer, 0.0f, rest + lowered);
        HsdUi_SetLayerOffset(kBottomBarLayer, 0.0f, lowered);
        HsdUi_ShowLayer(kTopBarLayer);
        HsdUi_ShowLayer(kBottomBarLayer);
        HsdUi_ShowLayer(kCaptionLayer);
        // One callback is enough to report both bars, as the two slides start together and last
        // equally long.
        Slide(kTopBarLayer, rest, kBarSlideMs, [](void *) { s_replay.inPlace = 1; });
        Slide(kBottomBarLayer, 0.0f, kBarSlideMs, nullptr);
    }
    s_replay.fill = HsdUi_FindElement(HUDKEY_PROGRESS_FILL);
    s_replay.marker = HsdUi_FindElement(HUDKEY_PROGRESS_MARKER);
    if (s_replay.fill >= 0) {
        s_replay.fillWidth = HsdUi_GetElementWidth(s_replay.fill);
        float l, r, t, b;
        HsdUi_GetElementRect(s_replay.fill, &l, &r, &t, &b);
        s_replay.fillRight = r;
    }
    if (goalReplay) {
        const int extra = Hud_IsExtraTime();
        s_replay.extraTime = extra;
        char time[16];
        Hud_FormatGoalTime(LastGoalMinute(), time);
        HsdText_CreateWithText(extra ? (uint32_t)HUDKEY_GOAL_TIME_EXTRA : (uint32_t)HUDKEY_GOAL_TIME, time);
        const uint16_t second = HsdText_CreateWithText(HUDKEY_GOAL_TIME_SECOND, "");
        if (extra) {
            // The extra-time layer is wider: its second text and frames sit further right.
            HsdText_MoveBy(second, kExtraShift, 0.0f);
            for (uint32_t key : {(uint32_t)HUDKEY_GOAL_EXTRA_FRAME, HUDKEY_GOAL_EXTRA_FRAME + 1u}) {
                const int e = HsdUi_FindElement(key);
                float x, y;
                HsdUi_GetElementPosition(e, &x, &y);
                HsdUi_SetElementPosition(e, x + kExtraShift, y);
            }
        }
        FadeIn(extra ? kGoalExtraLayer : kGoalLayer, kGoalFadeMs, GoalSlide);
    }
    if (MatchInfo_GetRoundKind() == HUD_ROUND_REPLAY_CONTROLS) SetUpRow(goalReplay);
}

void HudReplay_Destroy(void (*onDone)())
{
    s_replay.rowSetUp = 0;
    if (onDone) onDone();
}

int HudReplay_IsLetterboxIn() { return s_replay.inPlace; }

void HudReplay_Update()
{
    if (!s_replay.inPlace) return;
    int preset = 0;
    View_GetCameraIndex(&preset);
    // 0 names the player followed, 1 leaves the caption empty at full alpha, 2 leaves it empty and
    // dims its layer.
    const int cameraKind = preset == HUD_CAMERA_FOLLOW ? 0 : preset == HUD_CAMERA_PLAIN ? 1 : 2;
    char caption[80] = "";
    const int team = Replay_GetCameraTeam();
    if (cameraKind == 0 && team >= 0) {
        char surname[64];
        // Copied because the upper-casing works in place; names longer than 63 bytes are cut.
        std::snprintf(surname, sizeof surname, "%s", MatchPlayer_GetSurname(team, Replay_GetCameraSlot()));
        Util_ToUpperLatin1(surname);
        std::snprintf(caption, sizeof caption, "%s - %s", "", surname);
    }
    HsdText_SetText(s_replay.caption, caption);
    HsdUi_SetLayerAlpha(kCaptionLayer, cameraKind == 2 ? kCaptionDim : 255);
    const float p = Replay_GetProgress();
    if (s_replay.fill >= 0) HsdUi_SetElementWidth(s_replay.fill, p * s_replay.fillWidth);
    if (s_replay.marker >= 0) {
        float x, y;
        HsdUi_GetElementPosition(s_replay.marker, &x, &y);
        // Keeps the marker at the moving end of the fill. With a right edge of 500, a width of 200
        // and p = 0.25 it stands at 500 - 150 = 350; at p = 1 it reaches the right edge.
        HsdUi_SetElementPosition(s_replay.marker, s_replay.fillRight - (1.0f - p) * s_replay.fillWidth, y);
    }
}

// Lists the icons in row order and returns how many there are. Leaving out the goal-only icon
// moves the last icon one button forward, so callers must go through this table and not take a
// button's index for its icon.
int Hud_ReplayControlsBuild(int goalReplay, int out[HUD_REPLAY_ICONS])
{
    int n = 0;
    for (int icon = 0; icon < HUD_REPLAY_GOAL_ONLY_ICON; icon++) out[n++] = icon;
    if (goalReplay) out[n++] = HUD_REPLAY_GOAL_ONLY_ICON;
    out[n++] = HUD_REPLAY_LAST_ICON;
    return n;
}

int Hud_ReplayControlsGetCount() { return s_replay.rowSetUp ? s_replay.count : 0; }
int Hud_ReplayControlsGetSelected() { return s_replay.selected; }

// Shows the second element of the chosen icon and hides that of the others, including an icon left
// out of the row. An index out of range keeps the previous selection.
void Hud_ReplayControlsSelect(int button)
{
    if (!s_replay.rowSetUp || button < 0 || button >= s_replay.count) return;
    const int chosen = s_replay.buttons[button];
    for (int icon = 0; icon < HUD_REPLAY_ICONS; icon++) {
        if (icon == chosen) HsdUi_ShowElement(s_replay.icons[icon].second);
        else HsdUi_HideElement(s_replay.icons[icon].second);
    }
    s_replay.selected = button;
}

// Changes both elements' textures, so the look is right whether or not the icon is currently
// selected.
void Hud_ReplayPlayPauseIcon(int playing)
{
    if (!s_replay.rowSetUp) return;
    const Icon &pp = s_replay.icons[HUD_REPLAY_PLAY_PAUSE];
    TextureRecord *const *look = playing ? s_replay.playingLook : s_replay.ownLook;
    HsdUi_SetElementTexture(pp.first, look[0]);
    HsdUi_SetElementTexture(pp.second, look[1]);
}
