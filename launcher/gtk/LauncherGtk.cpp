// The launcher's windows: the "PLEASE WAIT" window, the start dialog, the
// settings sheet with its graphics page, and message boxes. Everything they
// decide is done by the logic modules; these are views over them.
#include "launcher/GraphicsPage.h"
#include "launcher/Launcher.h"
#include "launcher/Settings.h"

#include "Core/system/Destruct.h"

#include <gtk/gtk.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

GtkWidget *s_pleaseWait;

// Texts are Latin-1 inside the launcher; GTK takes UTF-8.
std::string Utf8(const char *latin1)
{
    gchar *u = g_convert(latin1 ? latin1 : "", -1, "UTF-8", "ISO-8859-1", nullptr, nullptr, nullptr);
    std::string out = u ? u : "";
    g_free(u);
    return out;
}

std::string Upper(const char *latin1)
{
    std::string s = latin1 ? latin1 : "";
    for (char &c : s)
        c = (char)std::toupper((unsigned char)c);
    return Utf8(s.c_str());
}

void GtkMessage(const char *text, int icon)
{
    GtkMessageType type = icon == LAUNCHER_ICON_ERROR     ? GTK_MESSAGE_ERROR
                          : icon == LAUNCHER_ICON_WARNING ? GTK_MESSAGE_WARNING
                                                          : GTK_MESSAGE_INFO;
    GtkWidget *box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", Utf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), "Turfwise Soccer 2006");
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

void ShowPleaseWait(const char *text)
{
    s_pleaseWait = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(s_pleaseWait), FALSE);
    gtk_window_set_position(GTK_WINDOW(s_pleaseWait), GTK_WIN_POS_CENTER);
    gtk_window_set_default_size(GTK_WINDOW(s_pleaseWait), 260, 70);
    gtk_container_add(GTK_CONTAINER(s_pleaseWait), gtk_label_new(Utf8(text).c_str()));
    gtk_widget_show_all(s_pleaseWait);
    while (gtk_events_pending())
        gtk_main_iteration();
}

void HidePleaseWait()
{
    if (s_pleaseWait)
        gtk_widget_destroy(s_pleaseWait);
    s_pleaseWait = nullptr;
}

// ---- graphics page ---------------------------------------------------------

struct GraphicsPageView {
    GraphicsPageState state;
    GtkWidget *combo;
    GtkWidget *scale;
    GtkWidget *check;
};

void GraphicsView_Show(GraphicsPageView *v)
{
    gtk_combo_box_set_active(GTK_COMBO_BOX(v->combo), v->state.selected);
    gtk_range_set_value(GTK_RANGE(v->scale), v->state.quality);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(v->check), v->state.highDetail ? TRUE : FALSE);
}

void GraphicsView_Take(GraphicsPageView *v)
{
    v->state.selected = gtk_combo_box_get_active(GTK_COMBO_BOX(v->combo));
    v->state.quality = (int32_t)gtk_range_get_value(GTK_RANGE(v->scale));
    v->state.highDetail = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(v->check)) ? 1 : 0;
}

void OnGraphicsDefaults(GtkButton *, gpointer data)
{
    auto *v = static_cast<GraphicsPageView *>(data);
    GraphicsView_Take(v);
    GraphicsPage_SetDefaults(&v->state, Launcher_IsLowEndCard());
    GraphicsView_Show(v);
}

GtkWidget *GraphicsView_Build(GraphicsPageView *v)
{
    GraphicsPage_Init(&v->state, Launcher_GetMaxMultisampleQualityValue());
    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 8);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);

    gtk_grid_attach(GTK_GRID(grid), gtk_label_new(Utf8(Launcher_Text("STR_PC_GRAPHICS_RESOLUTION")).c_str()), 0, 0, 1, 1);
    v->combo = gtk_combo_box_text_new();
    for (int e = 0; e < v->state.entryCount; e++) {
        char text[32];
        GraphicsPage_EntryText(&v->state.entries[e], text, sizeof(text));
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(v->combo), text);
    }
    gtk_grid_attach(GTK_GRID(grid), v->combo, 1, 0, 1, 1);

    gtk_grid_attach(GTK_GRID(grid), gtk_label_new(Utf8(Launcher_Text("STR_PC_GRAPHICS_ANTIALIASING")).c_str()), 0, 1, 1, 1);
    v->scale = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, v->state.maxQuality > 0 ? v->state.maxQuality : 1, 1);
    gtk_scale_set_digits(GTK_SCALE(v->scale), 0);
    for (int q = 0; q <= v->state.maxQuality; q++)
        gtk_scale_add_mark(GTK_SCALE(v->scale), q, GTK_POS_BOTTOM, nullptr);
    gtk_widget_set_sensitive(v->scale, v->state.maxQuality > 0);
    gtk_widget_set_hexpand(v->scale, TRUE);
    gtk_grid_attach(GTK_GRID(grid), v->scale, 1, 1, 1, 1);

    v->check = gtk_check_button_new_with_label(Utf8(Launcher_Text("STR_PC_HIGHGRAPHICS_QUALITY")).c_str());
    gtk_grid_attach(GTK_GRID(grid), v->check, 0, 2, 2, 1);

    GtkWidget *defaults = gtk_button_new_with_label(Utf8(Launcher_Text("STR_PC_SET_DEFAULTS")).c_str());
    g_signal_connect(defaults, "clicked", G_CALLBACK(OnGraphicsDefaults), v);
    gtk_grid_attach(GTK_GRID(grid), defaults, 0, 3, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), gtk_label_new(Utf8(Launcher_Text("STR_PC_PLEASE_NOTE_MESS2")).c_str()), 0, 4, 2, 1);
    gtk_grid_attach(GTK_GRID(grid), gtk_label_new(Utf8(Launcher_Text("STR_PC_PLEASE_NOTE_MESS4")).c_str()), 0, 5, 2, 1);
    GraphicsView_Show(v);
    return grid;
}

// ---- settings sheet --------------------------------------------------------

// 1 when the sheet ended with Save.
int RunSettingsSheet(GtkWindow *parent)
{
    GtkWidget *sheet = gtk_dialog_new_with_buttons(Utf8(Launcher_Text("STR_PC_CONFIG_WINDOW_TITLE")).c_str(), parent,
                                                   GTK_DIALOG_MODAL, Utf8(Launcher_Text("STR_PC_SAVE")).c_str(),
                                                   GTK_RESPONSE_OK, Utf8(Launcher_Text("STR_PC_CANCEL")).c_str(),
                                                   GTK_RESPONSE_CANCEL, nullptr);
    GtkWidget *notebook = gtk_notebook_new();
    // The controllers, keyboard and joystick pages go in front of this one.
    GraphicsPageView graphics = {};
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), GraphicsView_Build(&graphics),
                             gtk_label_new(Utf8(Launcher_Text("STR_OPTIONS_GRAPHICS")).c_str()));
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(sheet))), notebook, TRUE, TRUE, 0);
    gtk_widget_show_all(sheet);
    int saved = gtk_dialog_run(GTK_DIALOG(sheet)) == GTK_RESPONSE_OK;
    if (saved) {
        GraphicsView_Take(&graphics);
        GraphicsPage_Ok(&graphics.state);
    }
    gtk_widget_destroy(sheet);
    return saved;
}

// ---- start dialog ----------------------------------------------------------

enum StartResponse { START_PLAY = 1055, START_SETTINGS = 1056, START_README = 1057, START_QUIT = 1045 };

void RunStartDialog()
{
    GtkWidget *dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), Utf8(Launcher_Text("STR_PC_TURFWISE")).c_str());
    gtk_dialog_add_button(GTK_DIALOG(dialog), Upper(Launcher_Text("STR_PLAY_SETTINGS")).c_str(), START_PLAY);
    gtk_dialog_add_button(GTK_DIALOG(dialog), Upper(Launcher_Text("STR_SETTINGS")).c_str(), START_SETTINGS);
    gtk_dialog_add_button(GTK_DIALOG(dialog), Upper(Launcher_Text("STR_VIEWREADME")).c_str(), START_README);
    gtk_dialog_add_button(GTK_DIALOG(dialog), Upper(Launcher_Text("STR_QUIT")).c_str(), START_QUIT);

    HidePleaseWait();
    Start_OnOpen();
    gtk_widget_show_all(dialog);
    for (;;) {
        int response = gtk_dialog_run(GTK_DIALOG(dialog));
        if (response == START_PLAY) {
            // A game that cannot be started leaves the dialog open.
            if (Launcher_StartGame())
                break;
        } else if (response == START_SETTINGS) {
            if (RunSettingsSheet(GTK_WINDOW(dialog))) {
                if (!Settings_Save())
                    Launcher_Message(Launcher_Text("STR_PC_CONFIG_SAVE_ERROR"), LAUNCHER_ICON_ERROR);
            } else {
                Settings_FreeIni();
                Settings_Load();
            }
            Settings_FreeIni();
        } else if (response == START_README) {
            Launcher_ViewReleaseNotes();
        } else {
            break;
        }
    }
    gtk_widget_destroy(dialog);
}

} // namespace

int main(int argc, char **argv)
{
    if (!gtk_init_check(&argc, &argv)) {
        g_printerr("Settings: no display\n");
        return 1;
    }
    LauncherUi ui = {};
    ui.message = GtkMessage;
    ui.showPleaseWait = ShowPleaseWait;
    ui.hidePleaseWait = HidePleaseWait;
    Launcher_SetUi(&ui);
    if (Launcher_StartEngine())
        RunStartDialog();
    HidePleaseWait();
    if (Destruct_IsInitialised())
        Destruct_Run(Destruct_GetMainStack());
    return 0;
}
