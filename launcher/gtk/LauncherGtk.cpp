/*
 * Puts the launcher's decisions on screen with GTK: message boxes, the please-wait window, the
 * start dialog and the picture drawn behind a page's controls. LauncherGtk_Main starts GTK, hands
 * these functions to the launcher logic as callbacks, loads the style sheet and then lets
 * Launcher_InitInstance run the program, so control comes back here through the callbacks. The
 * start dialog loops over its buttons and opens the settings sheet from there. Launcher texts
 * arrive as Latin-1 and are converted just before they reach a widget. The windows now open are
 * kept in file statics.
 */
#include "launcher/gtk/LauncherGtk.h"

#include "launcher/Launcher.h"
#include "launcher/LauncherBitmap.h"
#include "launcher/Settings.h"
#include "launcher/gtk/MainPropertySheet.h"

#include "game/common/FeString.h"
#include "platform/os/OsMessageBox.h"

#include <cstring>
#include <string>

namespace {

// Null while no please-wait window is up; HidePleaseWait relies on that.
GtkWidget *s_pleaseWait;
// startDialog is kept current by LauncherGtk_RunStartDialog; the sheet's fields are refilled on
// each LauncherGtk_GetWindows call.
LauncherGtkWindows s_windows;

// The page's colours: the trackbar's brush and the labels' background over
// the page picture.
const char *const kStyle =
    "#start-dialog button { font-family: \"Helvetica Bold\", Helvetica, sans-serif; font-weight: 400;"
    " font-size: 10px; }\n"
    "#graphics-page grid > label, #graphics-page checkbutton { color: white; background-color: transparent; }\n"
    "#graphics-page scale trough { background-color: rgb(83,103,194); }\n"
    "#controllers-page grid > label { background-color: transparent; }\n"
    "#keyboard-page, #joystick-page { background-color: rgb(83,103,194); }\n"
    "#keyboard-page grid > label, #joystick-page grid > label { background-color: transparent; }\n"
    "#keyboard-page #column-header, #joystick-page #column-header { color: white; }\n"
    "#keyboard-page entry, #joystick-page entry { background-color: rgb(111,163,210); }\n";

// The picture control: the page's bitmap behind its controls, stretched to
// cover the page when the controls need more room than the picture has.
gboolean DrawPicture(GtkWidget *widget, cairo_t *cr, gpointer data)
{
    // Borrowed: the page widget owns the surface through its "bitmap" data, so it lives as long as
    // this handler can run.
    auto *bitmap = static_cast<cairo_surface_t *>(data);
    double w = gtk_widget_get_allocated_width(widget), h = gtk_widget_get_allocated_height(widget);
    double bw = cairo_image_surface_get_width(bitmap), bh = cairo_image_surface_get_height(bitmap);
    cairo_save(cr);
    // Each axis is scaled on its own, so proportions may change: a 400x300 picture in a 500x300
    // page is drawn at 1.25 by 1.0.
    cairo_scale(cr, w / bw, h / bh);
    cairo_set_source_surface(cr, bitmap, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    return FALSE; // the controls are drawn over it
}

} // namespace

// A page holding `controls` over bitmap `bitmapId`.
GtkWidget *LauncherGtk_PicturePage(GtkWidget *controls, int bitmapId)
{
    GtkWidget *page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(page), controls, TRUE, TRUE, 0);
    // Stored before the bitmap is created, so the id can be read even from a page that ends up
    // without a picture.
    g_object_set_data(G_OBJECT(page), "bitmap-id", GINT_TO_POINTER(bitmapId));
    cairo_surface_t *bitmap = LauncherBitmap_Create(bitmapId);
    if (!bitmap)
        return page;
    // The request is a minimum, so the page is never given less room than the picture; larger
    // controls can still make it grow.
    gtk_widget_set_size_request(page, cairo_image_surface_get_width(bitmap), cairo_image_surface_get_height(bitmap));
    // Hands the surface to the page, which destroys it when the page itself is finalized or the
    // data is replaced.
    g_object_set_data_full(G_OBJECT(page), "bitmap", bitmap,
                           [](gpointer b) { cairo_surface_destroy(static_cast<cairo_surface_t *>(b)); });
    g_signal_connect(page, "draw", G_CALLBACK(DrawPicture), bitmap);
    return page;
}

// Texts are Latin-1 inside the launcher; GTK takes UTF-8.
std::string LauncherGtk_Utf8(const char *latin1)
{
    // A null text becomes an empty one, and a failed conversion also yields an empty string rather
    // than a null pointer. g_free accepts that null.
    gchar *u = g_convert(latin1 ? latin1 : "", -1, "UTF-8", "ISO-8859-1", nullptr, nullptr, nullptr);
    std::string out = u ? u : "";
    g_free(u);
    return out;
}

namespace {

// The game's Latin-1 upper case, accented letters included.
std::string Upper(const char *latin1)
{
    // Upper-casing works on single bytes, so it has to come before the UTF-8 conversion, where an
    // accented letter takes two. The cast to unsigned char keeps a letter such as 0xE9 from being
    // passed as a negative number.
    std::string s = latin1 ? latin1 : "";
    for (char &c : s)
        c = (char)FeString_ToUpperChar((unsigned char)c);
    return LauncherGtk_Utf8(s.c_str());
}

// A modal box with its answer (GTK_RESPONSE_...).
int RunBox(const char *text, const char *title, GtkMessageType type, GtkButtonsType buttons)
{
    // The text goes through "%s" so that a percent sign in it is printed and not read as a format.
    GtkWidget *box =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, buttons, "%s", LauncherGtk_Utf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), LauncherGtk_Utf8(title).c_str());
    // Blocks in a nested main loop until the box is answered. Closing the window gives a response
    // other than YES, which both yes/no callers treat as no.
    int answer = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    return answer;
}

void GtkMessage(const char *text, int icon)
{
    // An icon that is neither error nor warning falls back to the information look.
    GtkMessageType type = icon == LAUNCHER_ICON_ERROR     ? GTK_MESSAGE_ERROR
                          : icon == LAUNCHER_ICON_WARNING ? GTK_MESSAGE_WARNING
                                                          : GTK_MESSAGE_INFO;
    RunBox(text, "Turfwise Soccer 2006", type, GTK_BUTTONS_OK);
}

int GtkAsk(const char *text, int icon)
{
    (void)icon;
    return RunBox(text, "Turfwise Soccer 2006", GTK_MESSAGE_WARNING, GTK_BUTTONS_YES_NO) == GTK_RESPONSE_YES ? 1 : 0;
}

// The engine's boxes (run-time reports).
int GtkBoxSink(const char *text, const char *title, int style)
{
    // The yes/no style is the one whose answer matters; the other styles show a single OK button
    // and report OK however the box was closed.
    if (style == OSBOX_QUESTION_YESNO)
        return RunBox(text, title, GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO) == GTK_RESPONSE_YES ? OSBOX_ANSWER_YES
                                                                                                 : OSBOX_ANSWER_NO;
    RunBox(text, title, style == OSBOX_ERROR_OK ? GTK_MESSAGE_ERROR
                        : style == OSBOX_WARNING_OK ? GTK_MESSAGE_WARNING
                                                    : GTK_MESSAGE_INFO,
           GTK_BUTTONS_OK);
    return OSBOX_ANSWER_OK;
}

void ShowPleaseWait(const char *text)
{
    s_pleaseWait = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(s_pleaseWait), FALSE);
    gtk_window_set_position(GTK_WINDOW(s_pleaseWait), GTK_WIN_POS_CENTER);
    gtk_window_set_default_size(GTK_WINDOW(s_pleaseWait), 260, 70);
    gtk_container_add(GTK_CONTAINER(s_pleaseWait), gtk_label_new(LauncherGtk_Utf8(text).c_str()));
    gtk_widget_show_all(s_pleaseWait);
    // No main loop need be running here, so the queued events are handled by hand; otherwise the
    // window might not be painted before the caller goes on with its work.
    while (gtk_events_pending())
        gtk_main_iteration();
}

void HidePleaseWait()
{
    // Harmless when no window is up, so the start dialog can call it unconditionally.
    if (s_pleaseWait)
        gtk_widget_destroy(s_pleaseWait);
    s_pleaseWait = nullptr;
}

// ---- start dialog ----------------------------------------------------------

// A pitch seen from above, under the start dialog's buttons.
gboolean DrawPitch(GtkWidget *area, cairo_t *cr, gpointer)
{
    double w = gtk_widget_get_allocated_width(area), h = gtk_widget_get_allocated_height(area);
    for (int stripe = 0; stripe < 10; stripe++) {
        double shade = stripe % 2 ? 0.42 : 0.48;
        cairo_set_source_rgb(cr, 0.10, shade, 0.16);
        // Stripes are one unit wider than their share, so neighbours overlap and no seam shows. At
        // a width of 420 each is 43 wide and starts 42 after the last.
        cairo_rectangle(cr, w * stripe / 10.0, 0, w / 10.0 + 1, h);
        cairo_fill(cr);
    }
    // Markings keep a margin of 10 and scale with the area. At 420x200 the field is 400x180, the
    // halfway line is at x 210, the circle's radius is 36 and each box is about 57x90.
    double m = 10, pw = w - 2 * m, ph = h - 2 * m;
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, m, m, pw, ph);
    cairo_move_to(cr, w / 2, m);
    cairo_line_to(cr, w / 2, h - m);
    // Stroking also clears the path; without it the arc below would be joined to the end of the
    // halfway line.
    cairo_stroke(cr);
    cairo_arc(cr, w / 2, h / 2, ph / 5, 0, 2 * G_PI);
    cairo_stroke(cr);
    cairo_rectangle(cr, m, h / 2 - ph / 4, pw / 7, ph / 2);
    cairo_rectangle(cr, w - m - pw / 7, h / 2 - ph / 4, pw / 7, ph / 2);
    cairo_stroke(cr);
    return FALSE;
}

} // namespace

void LauncherGtk_OnSettings(GtkWindow *parent)
{
    // On Cancel the settings are freed and loaded again, so the next opening starts from the
    // stored values. Either way the ini is freed at the end.
    if (MainPropertySheet_Run(parent)) {
        if (!Settings_Save())
            Launcher_Message(Launcher_Text("STR_PC_CONFIG_SAVE_ERROR"), LAUNCHER_ICON_ERROR);
    } else {
        Settings_FreeIni();
        Settings_Load();
    }
    Settings_FreeIni();
}

void LauncherGtk_RunStartDialog()
{
    GtkWidget *dialog = gtk_dialog_new();
    gtk_widget_set_name(dialog, "start-dialog");
    gtk_window_set_title(GTK_WINDOW(dialog), LauncherGtk_Utf8(Launcher_Text("STR_PC_TURFWISE")).c_str());
    GtkWidget *picture = gtk_drawing_area_new();
    gtk_widget_set_size_request(picture, 420, 200);
    g_signal_connect(picture, "draw", G_CALLBACK(DrawPitch), nullptr);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), picture, TRUE, TRUE, 0);
    gtk_dialog_add_button(GTK_DIALOG(dialog), Upper(Launcher_Text("STR_PLAY_SETTINGS")).c_str(), LAUNCHERGTK_PLAY);
    gtk_dialog_add_button(GTK_DIALOG(dialog), Upper(Launcher_Text("STR_SETTINGS")).c_str(), LAUNCHERGTK_SETTINGS);
    gtk_dialog_add_button(GTK_DIALOG(dialog), Upper(Launcher_Text("STR_VIEWREADME")).c_str(), LAUNCHERGTK_README);
    gtk_dialog_add_button(GTK_DIALOG(dialog), Upper(Launcher_Text("STR_QUIT")).c_str(), LAUNCHERGTK_QUIT);

    // The wait window goes before Start_OnOpen, and the dialog is shown only after that call
    // returns.
    HidePleaseWait();
    Start_OnOpen();
    gtk_widget_show_all(dialog);
    s_windows.startDialog = dialog;
    for (;;) {
        // Settings and the release notes return to this loop with the dialog still open. Quit and
        // closing the window both reach the last branch.
        int response = gtk_dialog_run(GTK_DIALOG(dialog));
        if (response == LAUNCHERGTK_PLAY) {
            // A game that cannot be started leaves the dialog open.
            if (Launcher_StartGame())
                break;
        } else if (response == LAUNCHERGTK_SETTINGS) {
            LauncherGtk_OnSettings(GTK_WINDOW(dialog));
        } else if (response == LAUNCHERGTK_README) {
            Launcher_ViewReleaseNotes();
        } else {
            break;
        }
    }
    s_windows.startDialog = nullptr;
    gtk_widget_destroy(dialog);
}

const LauncherGtkWindows *LauncherGtk_GetWindows()
{
    // The result points at one shared struct that is refreshed only here, so call again after a
    // window opens or closes instead of keeping the pointers.
    const MainPropertySheet *sheet = MainPropertySheet_GetOpen();
    s_windows.sheet = sheet ? sheet->dialog : nullptr;
    s_windows.resolution = sheet ? sheet->graphics.combo : nullptr;
    s_windows.antialiasing = sheet ? sheet->graphics.scale : nullptr;
    s_windows.highDetail = sheet ? sheet->graphics.check : nullptr;
    s_windows.defaults = sheet ? sheet->graphics.defaults : nullptr;
    s_windows.notebook = sheet ? sheet->notebook : nullptr;
    for (int r = 0; r < 4; r++) {
        s_windows.players[r] = sheet && sheet->controllers ? sheet->controllers->lists[r] : nullptr;
        s_windows.configure[r] = sheet && sheet->controllers ? sheet->controllers->configure[r] : nullptr;
    }
    s_windows.controllerDefaults = sheet && sheet->controllers ? sheet->controllers->defaults : nullptr;
    return &s_windows;
}

void LauncherGtk_InstallUi()
{
    // Zeroed first, so a callback not assigned below stays null.
    LauncherUi ui = {};
    ui.message = GtkMessage;
    ui.showPleaseWait = ShowPleaseWait;
    ui.hidePleaseWait = HidePleaseWait;
    ui.runStartDialog = LauncherGtk_RunStartDialog;
    ui.ask = GtkAsk;
    Launcher_SetUi(&ui);
    ControllerPages_InstallRunners();
    OsMessageBox_SetSink(GtkBoxSink);
}

void LauncherGtk_ApplyStyle()
{
    GtkCssProvider *css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, kStyle, -1, nullptr);
    // The screen keeps its own reference to the provider, which is why ours can be dropped below.
    // A default screen must exist, so this runs after GTK is initialised.
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    gtk_window_set_default_icon_name("turfwise-soccer-2006");
}

int LauncherGtk_Main(int argc, char **argv)
{
    // Unlike gtk_init, this returns on a missing display instead of ending the process, so the
    // failure can be reported as exit code 1.
    if (!gtk_init_check(&argc, &argv)) {
        g_printerr("Settings: no display\n");
        return 1;
    }
    // Must precede Launcher_InitInstance, so the callbacks are in place before the logic can need
    // them.
    LauncherGtk_InstallUi();
    LauncherGtk_ApplyStyle();
    return Launcher_InitInstance();
}
