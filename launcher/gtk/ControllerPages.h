// The controller pages' windows: the controllers page (first in the settings
// sheet) and the keyboard page, joystick page and action-mapping dialog it
// opens modally. Their logic is launcher/PlayerPage, KeyboardPage,
// JoystickPage and ActionMappingDialog; the timers are GLib timeouts running
// the logic's steps.
#pragma once
#include "launcher/KeyboardPage.h"
#include "launcher/PlayerPage.h"

#include <gtk/gtk.h>

struct PlayerPageView {
    PlayerPage page;
    GtkWidget *root;
    GtkWidget *lists[PLAYERPAGE_ROWS];
    GtkWidget *labels[PLAYERPAGE_ROWS];
    GtkWidget *configure[PLAYERPAGE_ROWS];
    GtkWidget *defaults;
    GtkWidget *refresh;
    int updating; // 1 while the view fills its lists (no selection events)
    unsigned timer; // the page's 1000 ms timer while its window exists
};

// Builds the controllers page (its logic initialised) and answers its widget.
GtkWidget *PlayerPageView_Build(PlayerPageView *view);
// Shows the page's state in its controls.
void PlayerPageView_Show(PlayerPageView *view);

// The modal pages on screen, for whatever drives the launcher without a user
// (each null while closed).
struct ControllerPagesWindows {
    GtkWidget *keyboardPage;
    GtkWidget *keyFields[KEYBOARDPAGE_ROWS][KEYBOARDPAGE_SETS];
    GtkWidget *joystickPage;
    GtkWidget *padFields[JOYSTICKPAGE_FIELDS];
    GtkWidget *vibration;
    GtkWidget *actionMapping;
    GtkWidget *actionFeedback; // the mapping dialog's feedback text
    // The pages' pictures (each draws its bitmap behind the page's controls).
    GtkWidget *keyboardPicture;
    GtkWidget *joystickPicture;
    // The joystick page's picture-layout controls (hidden).
    GtkWidget *assignHint;
    GtkWidget *sticks;
};
const ControllerPagesWindows *ControllerPages_GetWindows();
// Gives the logic its modal pages.
void ControllerPages_InstallRunners();
