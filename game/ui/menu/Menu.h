// The menu driver: every frame it decides whether the menus own the input,
// runs the front end's step when they do, reads the game's notices on event
// queue 0 (pause, end of match, ...), records a finished match into the
// competition, and hands control back to the game on event queue 1.
#pragma once

enum MenuMode {
    MENU_MODE_GAME = 0,    // the match owns the input; only notices are watched
    MENU_MODE_MENU = 1,    // the front end owns the input
    MENU_MODE_CLOSING = 2, // handing back to the game
};

// What the menus need of the game shell's front-end flow, installed by the
// shell at start-up; a missing hook falls back as noted.
struct MenuHooks {
    // Puts the shell's front-end flow record at its start values (absent:
    // nothing to reset).
    void (*resetFlow)();
    // Asks the shell to leave the match: leave (1) on event queue 1 and the
    // shell's leave flag (absent: only the message is posted).
    void (*requestLeaveMatch)();
    // The shell's step back to the front end after a match (absent: nothing).
    void (*returnToFrontEnd)();
};
// Copies the hooks; null removes them all.
void Menu_SetHooks(const MenuHooks *hooks);

// Start-up step "Menu_Init (Permenant Data)": menu mode with menu input on.
void Menu_Init();
int Menu_IsInitialised();
// Start-up step "Menu_Load (Temporary data)"; nothing to load here.
void Menu_Load();
// Last step of the start-up: builds the default custom teams, starts the front end.
void Menu_StartFrontEnd();
// The per-frame driver: runs steps until one reports a non-zero result.
int Menu_Update();
// One step of the watch over a match (game mode): acts on the oldest notice
// of event queue 0 (result 0), or 1 when there is none; then one front-end
// step either way.
int Menu_UpdatePauseFlow();
void Menu_EnterMenuMode();
void Menu_LeaveMenuMode();
int Menu_GetMode();
// Hands control back to the game with `result` on event queue 1; the next
// Menu_Update is back in game mode.
void Menu_ReturnToGame(int result);
void Menu_ReturnToGameDefault();
// Leaves the match for the menus (result 2 on queue 1).
void Menu_QuitMatchToMenu();
// Records the finished match into the competition, then asks to leave it.
void Menu_RecordMatchResult();
void Menu_ResetLayoutMenu();
void Menu_Render();
void Menu_Shutdown();

// Platform hooks: called at these places, they do nothing here (or answer 0).
// Told right after the match set-up or match information is written.
void Menu_OnMatchSetupChanged();
// A match is about to start (match set-up, front-end launch).
void Menu_OnMatchStart();
// The in-match overlay panels' two hooks.
void Menu_HudNotify();
int Menu_HudQuery();
// The save list is about to change (save flow, front-end launch).
void Menu_OnSaveList();
// Team statistics when career statistics are stored; 0.
int Menu_StoreCareerStats();
void Menu_OnSave();
void Menu_OnReturnToFrontEnd();
void Menu_OnShutdown();
void Menu_OnTeamMgmtOpen();
void Menu_OnTeamMgmtClose();
// The team management ended from its confirmation page (5 in a match, 6 outside).
void Menu_OnTeamMgmtNotice(int code);
void Menu_OnCustomBoot();
void Menu_OnStartupStep();
// The platform's menu name, "fe_pm_g01".
const char *Menu_GetPlatformName();
// Value adjusters: value + step clamped to [minimum, maximum], then the
// callback (when given) with the same arguments.
typedef void (*MenuAdjustFloatCallback)(float *value, float step, float minimum, float maximum);
typedef void (*MenuAdjustIntCallback)(int *value, int step, int minimum, int maximum);
void Menu_AdjustFloat(float *value, float step, float minimum, float maximum, MenuAdjustFloatCallback callback);
void Menu_AdjustInt(int *value, int step, int minimum, int maximum, MenuAdjustIntCallback callback);
