// The launcher's windows: the "PLEASE WAIT" window, the start dialog, the
// settings sheet with its controller and graphics pages, and message boxes. Everything they
// decide is done by the logic modules; these are views over them. GTK is
// used on the main thread only.
#pragma once
#include <gtk/gtk.h>

#include <string>

// The windows that are open and the graphics page's controls, for whatever
// drives the launcher without a user (each null while its window is closed).
struct LauncherGtkWindows {
    GtkWidget *startDialog;
    GtkWidget *sheet;
    GtkWidget *resolution;   // combo box of "%i x %i" entries
    GtkWidget *antialiasing; // scale 0..maximum quality
    GtkWidget *highDetail;   // check box
    GtkWidget *defaults;     // "Set Defaults" button
    GtkWidget *notebook;     // the sheet's pages
    GtkWidget *players[4];   // the controllers page's device lists
    GtkWidget *configure[4]; // its Configure buttons
    GtkWidget *controllerDefaults; // its "Set Defaults" button
};
const LauncherGtkWindows *LauncherGtk_GetWindows();

// Start dialog responses (the buttons' ids).
enum LauncherGtkResponse {
    LAUNCHERGTK_PLAY = 1055,
    LAUNCHERGTK_SETTINGS = 1056,
    LAUNCHERGTK_README = 1057,
    LAUNCHERGTK_QUIT = 1045,
};

// A page holding `controls` over its picture, bitmap `bitmapId` of
// LauncherBitmap.h (the id is kept as the widget's "bitmap-id" data).
GtkWidget *LauncherGtk_PicturePage(GtkWidget *controls, int bitmapId);
// Latin-1 text (the launcher's) as the UTF-8 GTK takes.
std::string LauncherGtk_Utf8(const char *latin1);
// Gives the logic its windows (message boxes, the please-wait window) and
// routes the engine's message boxes (run-time reports) to GTK dialogs.
void LauncherGtk_InstallUi();
// Loads the launcher's look: fonts and colours of the dialogs and the page.
void LauncherGtk_ApplyStyle();
// The start dialog's "Game settings" button: the sheet, then the file saved
// (an error box when that fails) or the edits dropped by reading it again.
void LauncherGtk_OnSettings(GtkWindow *parent);
// Opens the start dialog (loading or repairing the settings first) and runs
// it until the game starts or the user quits.
void LauncherGtk_RunStartDialog();
// The whole program: 0, or 1 without a display.
int LauncherGtk_Main(int argc, char **argv);
