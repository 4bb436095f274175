/*
 * Builds and runs the modal settings sheet, a notebook with the controllers page and the graphics
 * page. Each graphics control mirrors a field of GraphicsPageState: one function copies state to
 * controls, another copies controls back, and the state goes to GraphicsPage_Ok only on Save. Both
 * leaving the controllers page and saving ask PlayerPage_CanLeave first. The sheet lives on the
 * stack of MainPropertySheet_Run, and s_open points to it while its dialog runs.
 */
#include "launcher/gtk/MainPropertySheet.h"

#include "launcher/GraphicsPage.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherBitmap.h"
#include "launcher/Pads.h"
#include "launcher/gtk/LauncherGtk.h"

namespace {

// ---- graphics page ---------------------------------------------------------

// A label with a string key's text.
GtkWidget *TextLabel(const char *key) { return gtk_label_new(LauncherGtk_Utf8(Launcher_Text(key)).c_str()); }

// Copies state to controls. The combo must already hold its entries, since selected is an index
// into them.
void GraphicsView_Show(GraphicsPageView *v)
{
    gtk_combo_box_set_active(GTK_COMBO_BOX(v->combo), v->state.selected);
    gtk_range_set_value(GTK_RANGE(v->scale), v->state.quality);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(v->check), v->state.highDetail ? TRUE : FALSE);
}

// The reverse of GraphicsView_Show. Combo rows were appended in the order of state.entries, so the
// active row is the entry's index, or -1 when none is chosen.
void GraphicsView_Take(GraphicsPageView *v)
{
    v->state.selected = gtk_combo_box_get_active(GTK_COMBO_BOX(v->combo));
    v->state.quality = (int32_t)gtk_range_get_value(GTK_RANGE(v->scale));
    v->state.highDetail = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(v->check)) ? 1 : 0;
}

void OnGraphicsDefaults(GtkButton *, gpointer data)
{
    auto *v = static_cast<GraphicsPageView *>(data);
    // Reads the controls first, so a field that SetDefaults leaves alone keeps what the user sees
    // instead of an older value.
    GraphicsView_Take(v);
    GraphicsPage_SetDefaults(&v->state, Launcher_IsLowEndCard());
    GraphicsView_Show(v);
}

GtkWidget *GraphicsView_Build(GraphicsPageView *v)
{
    // Comes first because the entry count and the highest quality decide how the combo and the
    // scale are built.
    GraphicsPage_Init(&v->state, Launcher_GetMaxMultisampleQualityValue());
    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 8);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);

    gtk_grid_attach(GTK_GRID(grid), TextLabel("STR_PC_GRAPHICS_RESOLUTION"), 0, 0, 1, 1);
    v->combo = gtk_combo_box_text_new();
    for (int e = 0; e < v->state.entryCount; e++) {
        char text[32];
        GraphicsPage_EntryText(&v->state.entries[e], text, sizeof(text));
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(v->combo), text);
    }
    gtk_grid_attach(GTK_GRID(grid), v->combo, 1, 0, 1, 1);

    gtk_grid_attach(GTK_GRID(grid), TextLabel("STR_PC_GRAPHICS_ANTIALIASING"), 0, 1, 1, 1);
    // GTK needs a range whose maximum is above its minimum, so with no antialiasing levels the
    // scale runs 0 to 1 and is disabled below.
    v->scale =
        gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, v->state.maxQuality > 0 ? v->state.maxQuality : 1, 1);
    gtk_scale_set_digits(GTK_SCALE(v->scale), 0);
    // One mark for each level including 0: a highest quality of 4 gives five marks.
    for (int q = 0; q <= v->state.maxQuality; q++)
        gtk_scale_add_mark(GTK_SCALE(v->scale), q, GTK_POS_BOTTOM, nullptr);
    gtk_widget_set_sensitive(v->scale, v->state.maxQuality > 0);
    gtk_widget_set_hexpand(v->scale, TRUE);
    gtk_grid_attach(GTK_GRID(grid), v->scale, 1, 1, 1, 1);

    v->check = gtk_check_button_new_with_label(LauncherGtk_Utf8(Launcher_Text("STR_PC_HIGHGRAPHICS_QUALITY")).c_str());
    gtk_grid_attach(GTK_GRID(grid), v->check, 0, 2, 2, 1);

    GtkWidget *defaults = gtk_button_new_with_label(LauncherGtk_Utf8(Launcher_Text("STR_PC_SET_DEFAULTS")).c_str());
    g_signal_connect(defaults, "clicked", G_CALLBACK(OnGraphicsDefaults), v);
    gtk_grid_attach(GTK_GRID(grid), defaults, 0, 3, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), TextLabel("STR_PC_PLEASE_NOTE_MESS2"), 0, 4, 2, 1);
    gtk_grid_attach(GTK_GRID(grid), TextLabel("STR_PC_PLEASE_NOTE_MESS4"), 0, 5, 2, 1);
    GraphicsView_Show(v);
    v->defaults = defaults;
    GtkWidget *page = LauncherGtk_PicturePage(grid, LAUNCHERBITMAP_GRAPHICS_PAGE);
    gtk_widget_set_name(page, "graphics-page");
    return page;
}

// Null except while the dialog loop runs; the idle callback checks it because the sheet it points
// to is on the stack.
MainPropertySheet *s_open;

// Runs after the switch; the sheet may have closed since.
gboolean BackToControllers(gpointer)
{
    MainPropertySheet *sheet = s_open;
    if (!sheet)
        return G_SOURCE_REMOVE;
    gtk_notebook_set_current_page(GTK_NOTEBOOK(sheet->notebook),
                                  gtk_notebook_page_num(GTK_NOTEBOOK(sheet->notebook), sheet->controllersPage));
    return G_SOURCE_REMOVE;
}

// The graphics page's choices reach the store only when it was opened.
// Leaving the controllers page needs a device for player one.
void OnSwitchPage(GtkNotebook *notebook, GtkWidget *page, guint, gpointer data)
{
    auto *sheet = static_cast<MainPropertySheet *>(data);
    // This handler runs before the notebook's own, so the current page is still the one being
    // left.
    GtkWidget *current = gtk_notebook_get_nth_page(notebook, gtk_notebook_get_current_page(notebook));
    if (current == sheet->controllersPage && page != current && !PlayerPage_CanLeave(&sheet->controllers->page)) {
        // The switch cannot be refused from here and still goes ahead after the return, so the way
        // back is queued for the next idle moment.
        g_idle_add(BackToControllers, nullptr);
        return;
    }
    if (page == sheet->graphicsPage)
        sheet->graphics.state.shown = 1;
}

} // namespace

// ---- settings sheet --------------------------------------------------------

void MainPropertySheet_AddPages(MainPropertySheet *sheet)
{
    // The controllers page opens the keyboard and joystick pages itself; the
    // audio page is never added.
    sheet->controllers = new PlayerPageView{};
    // Allocated by the line above and deleted by MainPropertySheet_Run once the dialog is gone.
    sheet->controllersPage = PlayerPageView_Build(sheet->controllers);
    gtk_notebook_append_page(GTK_NOTEBOOK(sheet->notebook), sheet->controllersPage,
                             TextLabel("STR_PC_OPTIONS_CONTOLLERS"));
    sheet->graphicsPage = GraphicsView_Build(&sheet->graphics);
    sheet->graphics.state.shown = 0;
    // Connected after the first page is added, because adding a page to an empty notebook selects
    // it and would call the handler before the graphics page is in place.
    g_signal_connect(sheet->notebook, "switch-page", G_CALLBACK(OnSwitchPage), sheet);
    gtk_notebook_append_page(GTK_NOTEBOOK(sheet->notebook), sheet->graphicsPage,
                             TextLabel("STR_OPTIONS_GRAPHICS"));
}

// Runs the dialog until it is cancelled or a Save is accepted. A refused Save simply runs the same
// dialog again, with the user's entries intact.
int MainPropertySheet_Run(GtkWindow *parent)
{
    MainPropertySheet sheet = {};
    sheet.dialog = gtk_dialog_new_with_buttons(
        LauncherGtk_Utf8(Launcher_Text("STR_PC_CONFIG_WINDOW_TITLE")).c_str(), parent, GTK_DIALOG_MODAL,
        LauncherGtk_Utf8(Launcher_Text("STR_PC_SAVE")).c_str(), GTK_RESPONSE_OK,
        LauncherGtk_Utf8(Launcher_Text("STR_PC_CANCEL")).c_str(), GTK_RESPONSE_CANCEL, nullptr);
    sheet.notebook = gtk_notebook_new();
    MainPropertySheet_AddPages(&sheet);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(sheet.dialog))), sheet.notebook, TRUE, TRUE, 0);
    gtk_widget_show_all(sheet.dialog);
    s_open = &sheet;
    int saved = 0;
    for (;;) {
        // Closing the window counts as Cancel, as does any response but OK, and skips the player
        // check.
        saved = gtk_dialog_run(GTK_DIALOG(sheet.dialog)) == GTK_RESPONSE_OK;
        // Save applies the pages: the controllers page must be left whole.
        if (!saved || PlayerPage_CanLeave(&sheet.controllers->page))
            break;
    }
    if (saved) {
        // The controls must be read before the dialog is destroyed.
        GraphicsView_Take(&sheet.graphics);
        GraphicsPage_Ok(&sheet.graphics.state);
    }
    // Cleared before the teardown, so a BackToControllers call still queued finds no sheet and
    // does nothing.
    s_open = nullptr;
    // Signal handlers hold pointers to the sheet and its controllers view while the widgets live,
    // so the view is deleted only after this.
    gtk_widget_destroy(sheet.dialog);
    Pads_Release();
    delete sheet.controllers;
    return saved;
}

// Also null while the pages are being built, since s_open is set just before the loop.
const MainPropertySheet *MainPropertySheet_GetOpen() { return s_open; }
