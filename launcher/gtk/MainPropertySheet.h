// The settings sheet: a modal notebook of pages with Save and Cancel: the
// controllers page first, then the graphics page.
#pragma once
#include "launcher/GraphicsPage.h"
#include "launcher/gtk/ControllerPages.h"

#include <gtk/gtk.h>

// The graphics page's state and its controls.
struct GraphicsPageView {
    GraphicsPageState state;
    GtkWidget *combo;    // resolutions
    GtkWidget *scale;    // antialiasing
    GtkWidget *check;    // high detail
    GtkWidget *defaults; // "Set Defaults"
};

struct MainPropertySheet {
    GtkWidget *dialog;
    GtkWidget *notebook;
    GtkWidget *graphicsPage;
    GraphicsPageView graphics;
    GtkWidget *controllersPage;
    PlayerPageView *controllers; // heap: the page holds eight pad pages
};

// Builds the sheet's pages into its notebook (the audio page is not added).
void MainPropertySheet_AddPages(MainPropertySheet *sheet);
// Runs a sheet modally over `parent`: 1 when it ended with Save (the pages'
// choices are then in the settings store), 0 otherwise (nothing changed).
int MainPropertySheet_Run(GtkWindow *parent);
// The sheet on screen, or null.
const MainPropertySheet *MainPropertySheet_GetOpen();
