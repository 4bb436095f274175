// The upgrade screen after a career competition is won: the custom
// player the prize names is raised by the prize's stars (never past 10),
// shown in the player preview with his new stars; "CONTINUE" offers to
// save the progress.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;
struct SaveFolderList;

constexpr int UPGRADE_SECTION = 6;
constexpr int UPGRADE_POPUP_SAVE = 38;
constexpr int UPGRADE_POPUP_NOSAVE = 40;
constexpr int UPGRADE_ANSWER_YES = 1;
constexpr int UPGRADE_ANSWER_NO = 2;
constexpr int UPGRADE_MAX_STARS = 10;
// The big star sprite's first frame shows two stars.
constexpr int UPGRADE_STAR_FRAME_BASE = 2;
constexpr int UPGRADE_CAMERA_PRESET = 20;
constexpr float UPGRADE_CAMERA_EASING = 0.05f;
constexpr uint32_t UPGRADE_CLEAR_COLOUR = 0xFF000000u;
constexpr float UPGRADE_CONTINUE_X = 300.0f;
constexpr int UPGRADE_BAR_CONTINUE = 1;
constexpr float UPGRADE_POPUP_X = 320.0f, UPGRADE_POPUP_Y = 256.0f;
constexpr int UPGRADE_CUSTOM_PLAYERS = 16;
constexpr int32_t UPGRADE_ORIGIN_CAREER = 1;
constexpr int UPGRADE_NAME_CHARS = 40;

// The upgrade the screen made: the team, the player and the stars given.
struct UpgradeRecord {
    int32_t team, player, stars;
};

void Upgrade_SetTeam(int32_t customTeamId);
int32_t Upgrade_GetTeam();

// Raises the player of a custom team record (16 player records laid end to
// end) whose code byte equals the code, by the stars; the player's id, or
// -1 when no player carries the code. His new stars go to newStars.
int32_t Upgrade_RaisePlayer(uint8_t *team, int32_t teamId, int code, int32_t stars, int32_t *newStars);

void Upgrade_Bind(Screen *screen);
void Upgrade_OnEnter(Screen *screen);
void Upgrade_OnResume(Screen *screen);
void Upgrade_OnUpdate(Screen *screen);
// Back hides the stars, releases their sprite and is consumed.
int Upgrade_FilterInput(Screen *screen, int port, int code);
void Upgrade_Draw(Screen *screen);
void Upgrade_OnPopupResult(Screen *screen, int id, int answer);
void Upgrade_Continue(SelectableButton *button);
void Upgrade_SaveDone(int device, SaveFolderList *lists, int unused);

// For callers and tests.
const UpgradeRecord *Upgrade_GetRecord();
int32_t Upgrade_GetStarFrame();
int Upgrade_IsPreviewVisible();
