/*
 * Builds the GTK windows for choosing and mapping controllers, while the choices themselves live
 * in the page objects. Each callback passes a user event or timer tick to the page, and a Show
 * function then copies the page's state back into the widgets. The controllers page is embedded
 * and runs on the launcher's main loop. The keyboard, joystick and action-mapping windows block in
 * gtk_dialog_run, whose nested loop keeps their timers and events alive. Their view structs are
 * locals that callbacks reach by pointer, so timers must be removed before each runner returns.
 * s_windows publishes the widgets of whichever dialogs are open.
 */
#include "launcher/gtk/ControllerPages.h"

#include "launcher/ActionMappingDialog.h"
#include "launcher/JoystickPage.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherBitmap.h"
#include "launcher/gtk/LauncherGtk.h"

#include "platform/input/InputDevice.h"

#include <cstdio>
#include <string>

namespace {

// The widgets of the open dialogs. Each runner fills its own members once its window is built and
// nulls them before destroying it, so a non-null member is a live widget. RunActionMapping also
// reads joystickPage from here to find its parent.
ControllerPagesWindows s_windows;

// Returns a temporary string. Callers take c_str() inside the same GTK call, which is long enough
// because GTK copies titles and labels; the pointer must not be kept longer.
std::string Text(const char *key) { return LauncherGtk_Utf8(Launcher_Text(key)); }

// The text must already be UTF-8, as GTK requires. A name is given only where a style rule or a
// widget search has to tell the label apart, as with "column-header".
GtkWidget *Label(const std::string &utf8, const char *name = nullptr)
{
    GtkWidget *label = gtk_label_new(utf8.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    if (name)
        gtk_widget_set_name(label, name);
    return label;
}

// A read-only, centred, bordered capture field of 120 x 20 pixels.
GtkWidget *CaptureField()
{
    GtkWidget *entry = gtk_entry_new();
    // Typing can't alter the field. Input goes to the page object, and the resulting text comes
    // back through SetEntryText.
    gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
    gtk_entry_set_alignment(GTK_ENTRY(entry), 0.5f);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 14);
    // A size request is a minimum, so the 14-character width or the theme may still make the field
    // larger than 120 x 20.
    gtk_widget_set_size_request(entry, 120, 20);
    gtk_widget_set_can_focus(entry, TRUE);
    return entry;
}

// Sets the text only when it differs. The timers call this for every field on every tick, and an
// unconditional gtk_entry_set_text would reset the cursor and selection and redraw each time.
void SetEntryText(GtkWidget *entry, const char *latin1)
{
    std::string text = LauncherGtk_Utf8(latin1);
    if (text != gtk_entry_get_text(GTK_ENTRY(entry)))
        gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
}

// ---- controllers page -----------------------------------------------------------

struct RowRef {
    PlayerPageView *view;
    int row;
};
// Signal data for the row callbacks. It is static because the handlers outlive
// PlayerPageView_Build, and it is shared by the whole program, so only one controllers page can be
// in use at a time.
RowRef s_rows[PLAYERPAGE_ROWS];

// Passes the chosen entry to the page, then refills all rows, so changes that the selection causes
// elsewhere show too. The index is -1 when nothing is active. While PlayerPageView_Show rebuilds
// the lists, "changed" fires as well; without the updating check those signals would overwrite the
// selection and start another rebuild.
void OnListChanged(GtkComboBox *combo, gpointer data)
{
    auto *ref = static_cast<RowRef *>(data);
    if (ref->view->updating)
        return;
    PlayerPage_Select(&ref->view->page, ref->row, gtk_combo_box_get_active(combo));
    PlayerPageView_Show(ref->view);
}

void OnConfigure(GtkButton *, gpointer data)
{
    auto *ref = static_cast<RowRef *>(data);
    PlayerPage_Configure(&ref->view->page, ref->row);
    PlayerPageView_Show(ref->view);
}

void OnDefaults(GtkButton *, gpointer data)
{
    auto *view = static_cast<PlayerPageView *>(data);
    PlayerPage_SetDefaults(&view->page);
    PlayerPageView_Show(view);
}

void OnRefresh(GtkButton *, gpointer data)
{
    auto *view = static_cast<PlayerPageView *>(data);
    PlayerPage_Refresh(&view->page);
    PlayerPageView_Show(view);
}

// Advances only the page and redraws nothing. It keeps itself scheduled, so OnPlayerPageDestroyed
// is what stops it.
gboolean PlayerTick(gpointer data)
{
    PlayerPage_Tick(&static_cast<PlayerPageView *>(data)->page);
    return G_SOURCE_CONTINUE;
}

// Stops the timer before it can tick for a page whose widgets are gone. Clearing the id makes a
// repeated "destroy" harmless, as GLib complains about removing an unknown source.
void OnPlayerPageDestroyed(GtkWidget *, gpointer data)
{
    auto *view = static_cast<PlayerPageView *>(data);
    if (view->timer)
        g_source_remove(view->timer);
    view->timer = 0;
}

// ---- keyboard page ----------------------------------------------------------------

struct KeyboardView {
    KeyboardPage *page;
    GtkWidget *dialog;
    // Entries stay null for rows without a name, because RunKeyboardPage creates no widget for
    // them.
    GtkWidget *fields[KEYBOARDPAGE_ROWS][KEYBOARDPAGE_SETS];
};

// Tells a focus or click handler which field it serves. The view is untyped because keyboard and
// joystick fields share this struct: each handler must cast it to its own view type, and the
// joystick page leaves set at 0.
struct FieldRef {
    void *view;
    int row, set;
};

void KeyboardView_Show(KeyboardView *v)
{
    for (int r = 0; r < KEYBOARDPAGE_ROWS; r++) {
        for (int s = 0; s < KEYBOARDPAGE_SETS; s++) {
            if (v->fields[r][s])
                SetEntryText(v->fields[r][s], v->page->fields[r][s].text);
        }
    }
}

// Redraws after every tick, so text changed by the page's own timing appears without a further key
// event.
gboolean KeyboardTick(gpointer data)
{
    auto *v = static_cast<KeyboardView *>(data);
    KeyboardPage_Tick(v->page);
    KeyboardView_Show(v);
    return G_SOURCE_CONTINUE;
}

// Connected to the dialog itself, so it runs before GTK's own key handling. Presses and releases
// both arrive here and are told apart by the last argument. As an example of the code shift, X
// keycode 9 becomes Linux code 1, the Escape key. With a field focused, returning TRUE lets even
// Escape or Tab be captured; with none focused, they keep their usual effect in the dialog.
gboolean OnKeyboardKey(GtkWidget *, GdkEventKey *event, gpointer data)
{
    auto *v = static_cast<KeyboardView *>(data);
    // X servers number keys 8 above the Linux input codes.
    int code = InputDevice_KeyFromLinuxCode((int32_t)event->hardware_keycode - 8);
    KeyboardPage_KeyEvent(v->page, code, event->type == GDK_KEY_PRESS);
    // A focused field takes every key: none moves the focus or closes the page.
    return v->page->focusedRow >= 0 ? TRUE : FALSE;
}

// Serves both focus-in and focus-out: event->in is 1 or 0 and tells the page whether the field
// gains or loses capture. Returning FALSE lets the entry do its own focus handling as well.
gboolean OnKeyFieldFocus(GtkWidget *, GdkEventFocus *event, gpointer data)
{
    auto *ref = static_cast<FieldRef *>(data);
    auto *v = static_cast<KeyboardView *>(ref->view);
    KeyboardPage_SetFocus(v->page, ref->row, ref->set, event->in);
    return FALSE;
}

// Runs the keyboard page until it is accepted or dismissed, returning LAUNCHER_DIALOG_OK only when
// KeyboardPage_Ok agrees. Closing the window counts as cancel.
int RunKeyboardPage(KeyboardPage *page)
{
    KeyboardView v = {};
    v.page = page;
    v.dialog = gtk_dialog_new();
    gtk_widget_set_name(v.dialog, "keyboard-page");
    gtk_window_set_title(GTK_WINDOW(v.dialog), LauncherGtk_Utf8(page->title).c_str());
    gtk_window_set_modal(GTK_WINDOW(v.dialog), TRUE);
    gtk_dialog_add_button(GTK_DIALOG(v.dialog), Text("STR_CONTROLLERALLOCATION_CONFIG_A").c_str(),
                          KEYBOARDPAGE_LEFT_HANDED);
    gtk_dialog_add_button(GTK_DIALOG(v.dialog), Text("STR_CONTROLLERALLOCATION_CONFIG_B").c_str(),
                          KEYBOARDPAGE_RIGHT_HANDED);
    gtk_dialog_add_button(GTK_DIALOG(v.dialog), Text("STR_PC_OK").c_str(), KEYBOARDPAGE_OK);
    gtk_dialog_add_button(GTK_DIALOG(v.dialog), Text("STR_PC_CANCEL").c_str(), KEYBOARDPAGE_CANCEL);
    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 16);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
    gtk_grid_attach(GTK_GRID(grid), Label(Text("STR_PC_ASSIGNEDKEY"), "column-header"), 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), Label(Text("STR_PC_ALTERNATEKEY"), "column-header"), 2, 0, 1, 1);
    // The handlers keep pointers into this array and to v, so both must outlive the widgets. They
    // do, because the dialog is destroyed before this function returns.
    FieldRef refs[KEYBOARDPAGE_ROWS][KEYBOARDPAGE_SETS];
    int line = 1;
    for (int r = 0; r < KEYBOARDPAGE_ROWS; r++) {
        const char *name = KeyboardPage_GetRowName(r);
        if (!name[0])
            continue;
        gtk_grid_attach(GTK_GRID(grid), Label(LauncherGtk_Utf8(name)), 0, line, 1, 1);
        for (int s = 0; s < KEYBOARDPAGE_SETS; s++) {
            GtkWidget *field = CaptureField();
            refs[r][s] = {&v, r, s};
            g_signal_connect(field, "focus-in-event", G_CALLBACK(OnKeyFieldFocus), &refs[r][s]);
            g_signal_connect(field, "focus-out-event", G_CALLBACK(OnKeyFieldFocus), &refs[r][s]);
            gtk_grid_attach(GTK_GRID(grid), field, 1 + s, line, 1, 1);
            v.fields[r][s] = field;
        }
        line++;
    }
    GtkWidget *picture = LauncherGtk_PicturePage(grid, LAUNCHERBITMAP_KEYBOARD_PAGE);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(v.dialog))), picture, TRUE, TRUE, 0);
    g_signal_connect(v.dialog, "key-press-event", G_CALLBACK(OnKeyboardKey), &v);
    g_signal_connect(v.dialog, "key-release-event", G_CALLBACK(OnKeyboardKey), &v);
    KeyboardView_Show(&v);
    gtk_widget_show_all(v.dialog);
    // No field is armed until the user picks one.
    gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(v.dialog), KEYBOARDPAGE_OK));
    s_windows.keyboardPage = v.dialog;
    s_windows.keyboardPicture = picture;
    for (int r = 0; r < KEYBOARDPAGE_ROWS; r++)
        for (int s = 0; s < KEYBOARDPAGE_SETS; s++)
            s_windows.keyFields[r][s] = v.fields[r][s];
    guint timer = g_timeout_add(KEYBOARDPAGE_TIMER_MS, KeyboardTick, &v);
    int result = LAUNCHER_DIALOG_CANCEL;
    for (;;) {
        int response = gtk_dialog_run(GTK_DIALOG(v.dialog));
        // The defaults buttons end gtk_dialog_run but not the page: the loop shows the new keys
        // and runs the same dialog again. The left-handed response passes 0 and the right-handed
        // one 1.
        if (response == KEYBOARDPAGE_LEFT_HANDED || response == KEYBOARDPAGE_RIGHT_HANDED) {
            KeyboardPage_ApplyDefaults(page, response == KEYBOARDPAGE_LEFT_HANDED ? 0 : 1);
            KeyboardView_Show(&v);
            continue;
        }
        if (response == KEYBOARDPAGE_OK) {
            // A refusal keeps the dialog open with its current assignments, so the user can
            // correct them or cancel.
            if (KeyboardPage_Ok(page) != LAUNCHER_DIALOG_OK)
                continue;
            result = LAUNCHER_DIALOG_OK;
        }
        break;
    }
    // KeyboardTick holds a pointer to the local v, so the source has to go before the function
    // returns.
    g_source_remove(timer);
    page->timerRunning = 0;
    s_windows.keyboardPage = nullptr;
    s_windows.keyboardPicture = nullptr;
    for (auto &row : s_windows.keyFields)
        for (GtkWidget *&f : row)
            f = nullptr;
    gtk_widget_destroy(v.dialog);
    return result;
}

// ---- joystick page -------------------------------------------------------------------

struct JoystickView;
// Data for one queued click. It lives inside the view rather than in the handler because
// RunPadCommand reads it after the click handler has returned.
struct PadCommand {
    JoystickView *view;
    int field;
};

struct JoystickView {
    JoystickPage *page;
    GtkWidget *dialog;
    GtkWidget *fields[JOYSTICKPAGE_FIELDS];
    GtkWidget *vibration;
    PadCommand command;
    guint pendingCommand; // a click's command waiting for the main loop
};

// Copies the page's state to the widgets. Any non-zero vibrationChecked counts as checked. Setting
// the box may fire OnVibrationToggled, which merely writes the same state back to the page.
void JoystickView_Show(JoystickView *v)
{
    for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++)
        SetEntryText(v->fields[f], v->page->fields[f].text);
    if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(v->vibration)) != (v->page->vibrationChecked != 0))
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(v->vibration), v->page->vibrationChecked ? TRUE : FALSE);
}

// The source stays alive while the page's own timer is stopped; only the page tick is skipped.
// Texts are still refreshed, and ticking resumes if timerRunning is set again.
gboolean JoystickTick(gpointer data)
{
    auto *v = static_cast<JoystickView *>(data);
    if (v->page->timerRunning)
        JoystickPage_Tick(v->page);
    JoystickView_Show(v);
    return G_SOURCE_CONTINUE;
}

gboolean OnPadFieldFocus(GtkWidget *, GdkEventFocus *event, gpointer data)
{
    auto *ref = static_cast<FieldRef *>(data);
    auto *v = static_cast<JoystickView *>(ref->view);
    JoystickPage_SetFocus(v->page, ref->row, event->in);
    JoystickView_Show(v);
    return FALSE;
}

// A click on a field is the field's command to the page (some fields then
// wait for the pad in the action-mapping dialog). It runs once the click is
// over, with the field's focus settled.
gboolean RunPadCommand(gpointer data)
{
    auto *command = static_cast<PadCommand *>(data);
    JoystickView *v = command->view;
    // Cleared before the command runs, because the command can open a nested dialog loop and this
    // source removes itself on return. A stale id would block later clicks and be removed a second
    // time when the page closes.
    v->pendingCommand = 0;
    JoystickPage_OnCommand(v->page, JOYSTICKPAGE_FIELD_FIRST + command->field, JOYSTICKPAGE_COMMAND_CLICKED);
    JoystickView_Show(v);
    return G_SOURCE_REMOVE;
}

// Queues at most one command. A further press is ignored until the queued one starts, so
// v->command can't be overwritten while it waits. Double-click events have another type and are
// dropped too. FALSE lets the entry take the focus, which happens before the idle callback runs.
gboolean OnPadFieldClick(GtkWidget *, GdkEventButton *event, gpointer data)
{
    auto *ref = static_cast<FieldRef *>(data);
    auto *v = static_cast<JoystickView *>(ref->view);
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY || v->pendingCommand)
        return FALSE;
    v->command = {v, ref->row};
    v->pendingCommand = g_idle_add(RunPadCommand, &v->command);
    return FALSE;
}

void OnVibrationToggled(GtkToggleButton *button, gpointer data)
{
    static_cast<JoystickView *>(data)->page->vibrationChecked = gtk_toggle_button_get_active(button) ? 1 : 0;
}

// Runs the joystick page in the same way as the keyboard page: defaults and a refused OK loop back
// into the dialog, and every other response leaves it with LAUNCHER_DIALOG_CANCEL.
int RunJoystickPage(JoystickPage *page)
{
    JoystickView v = {};
    v.page = page;
    v.dialog = gtk_dialog_new();
    gtk_widget_set_name(v.dialog, "joystick-page");
    gtk_window_set_title(GTK_WINDOW(v.dialog), LauncherGtk_Utf8(page->title).c_str());
    gtk_window_set_modal(GTK_WINDOW(v.dialog), TRUE);
    gtk_dialog_add_button(GTK_DIALOG(v.dialog), Text("STR_PC_SET_DEFAULTS").c_str(), JOYSTICKPAGE_SET_DEFAULTS);
    gtk_dialog_add_button(GTK_DIALOG(v.dialog), Text("STR_OK").c_str(), JOYSTICKPAGE_OK);
    gtk_dialog_add_button(GTK_DIALOG(v.dialog), Text("STR_PC_CANCEL").c_str(), JOYSTICKPAGE_CANCEL);
    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 16);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
    gtk_grid_attach(GTK_GRID(grid), Label(Text("STR_PC_ASSIGNEDBUTTON"), "column-header"), 1, 0, 1, 1);
    FieldRef refs[JOYSTICKPAGE_FIELDS];
    for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++) {
        gtk_grid_attach(GTK_GRID(grid), Label(LauncherGtk_Utf8(page->actionNames[f])), 0, f + 1, 1, 1);
        GtkWidget *field = CaptureField();
        refs[f] = {&v, f, 0};
        g_signal_connect(field, "focus-in-event", G_CALLBACK(OnPadFieldFocus), &refs[f]);
        g_signal_connect(field, "focus-out-event", G_CALLBACK(OnPadFieldFocus), &refs[f]);
        g_signal_connect(field, "button-press-event", G_CALLBACK(OnPadFieldClick), &refs[f]);
        gtk_grid_attach(GTK_GRID(grid), field, 1, f + 1, 1, 1);
        v.fields[f] = field;
    }
    v.vibration = gtk_check_button_new_with_label(Text("VIBRATION").c_str());
    // An insensitive box still displays the stored vibration state but can't be toggled by the
    // user.
    gtk_widget_set_sensitive(v.vibration, page->vibrationEnabled ? TRUE : FALSE);
    gtk_grid_attach(GTK_GRID(grid), v.vibration, 0, JOYSTICKPAGE_FIELDS + 1, 2, 1);
    // The hint and the Sticks button belong to the picture layout, which the
    // page never enters: both stay hidden.
    GtkWidget *hint = gtk_label_new(Text("STR_PC_SETTINGS_LABEL_ASSIGN").c_str());
    gtk_label_set_justify(GTK_LABEL(hint), GTK_JUSTIFY_CENTER);
    // Without this flag, the gtk_widget_show_all call on the dialog below would reveal the hint;
    // the same holds for the button.
    gtk_widget_set_no_show_all(hint, TRUE);
    gtk_grid_attach(GTK_GRID(grid), hint, 0, JOYSTICKPAGE_FIELDS + 2, 2, 1);
    GtkWidget *sticks = gtk_button_new_with_label("Sticks");
    gtk_widget_set_no_show_all(sticks, TRUE);
    gtk_grid_attach(GTK_GRID(grid), sticks, 0, JOYSTICKPAGE_FIELDS + 3, 1, 1);
    GtkWidget *picture = LauncherGtk_PicturePage(grid, LAUNCHERBITMAP_JOYSTICK_PAGE);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(v.dialog))), picture, TRUE, TRUE, 0);
    // The fields and the vibration box must all exist by now, since this call writes to each of
    // them. "toggled" is connected afterwards, so the first fill doesn't report back to the page.
    JoystickView_Show(&v);
    g_signal_connect(v.vibration, "toggled", G_CALLBACK(OnVibrationToggled), &v);
    gtk_widget_show_all(v.dialog);
    // Starts on OK so that opening the page doesn't put a capture field in focus.
    gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(v.dialog), JOYSTICKPAGE_OK));
    s_windows.joystickPage = v.dialog;
    for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++)
        s_windows.padFields[f] = v.fields[f];
    s_windows.vibration = v.vibration;
    s_windows.joystickPicture = picture;
    s_windows.assignHint = hint;
    s_windows.sticks = sticks;
    guint timer = g_timeout_add(JOYSTICKPAGE_TIMER_MS, JoystickTick, &v);
    int result = LAUNCHER_DIALOG_CANCEL;
    for (;;) {
        int response = gtk_dialog_run(GTK_DIALOG(v.dialog));
        if (response == JOYSTICKPAGE_SET_DEFAULTS) {
            JoystickPage_ApplyDefaults(page);
            JoystickView_Show(&v);
            continue;
        }
        if (response == JOYSTICKPAGE_OK) {
            if (JoystickPage_Ok(page) != LAUNCHER_DIALOG_OK)
                continue;
            result = LAUNCHER_DIALOG_OK;
        }
        break;
    }
    g_source_remove(timer);
    // A click may still be queued when the dialog ends. Its idle callback would then use v after
    // this function had returned, so it is withdrawn here.
    if (v.pendingCommand)
        g_source_remove(v.pendingCommand);
    s_windows.joystickPage = nullptr;
    s_windows.vibration = nullptr;
    s_windows.joystickPicture = nullptr;
    s_windows.assignHint = nullptr;
    s_windows.sticks = nullptr;
    for (GtkWidget *&f : s_windows.padFields)
        f = nullptr;
    gtk_widget_destroy(v.dialog);
    return result;
}

// ---- action-mapping dialog --------------------------------------------------------------

struct MappingView {
    ActionMappingDialog *dialog;
    GtkWidget *window;
    GtkWidget *feedback;
};

// Polls for the awaited pad input. When the tick reports success, the feedback label is updated
// first and the OK response then ends gtk_dialog_run. Otherwise the source lives only as long as
// the dialog's timerRunning stays set.
gboolean MappingTick(gpointer data)
{
    auto *v = static_cast<MappingView *>(data);
    if (ActionMappingDialog_Tick(v->dialog)) {
        gtk_label_set_text(GTK_LABEL(v->feedback), v->dialog->feedback);
        gtk_dialog_response(GTK_DIALOG(v->window), GTK_RESPONSE_OK);
        return G_SOURCE_REMOVE;
    }
    return v->dialog->timerRunning ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

int RunActionMapping(ActionMappingDialog *dialog)
{
    MappingView v = {};
    v.dialog = dialog;
    // Placed over the joystick page when that is open; otherwise the dialog has no parent.
    GtkWindow *parent = s_windows.joystickPage ? GTK_WINDOW(s_windows.joystickPage) : nullptr;
    v.window = gtk_dialog_new_with_buttons("Action mapping", parent, GTK_DIALOG_MODAL, Text("STR_PC_CANCEL").c_str(),
                                           GTK_RESPONSE_CANCEL, nullptr);
    gtk_widget_set_name(v.window, "action-mapping");
    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
    gtk_grid_attach(GTK_GRID(grid), Label("Press a button on controller for:"), 0, 0, 1, 1);
    v.feedback = gtk_label_new(dialog->feedback);
    s_windows.actionFeedback = v.feedback;
    gtk_label_set_xalign(GTK_LABEL(v.feedback), 1.0f);
    gtk_widget_set_hexpand(v.feedback, TRUE);
    gtk_grid_attach(GTK_GRID(grid), v.feedback, 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), Label("Attack:"), 0, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), Label(dialog->attack), 1, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), Label("Defend:"), 0, 2, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), Label(dialog->defend), 1, 2, 1, 1);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(v.window))), grid, TRUE, TRUE, 0);
    gtk_widget_show_all(v.window);
    s_windows.actionMapping = v.window;
    guint timer = dialog->timerRunning ? g_timeout_add(ACTIONMAPPING_TIMER_MS, MappingTick, &v) : 0;
    int response = gtk_dialog_run(GTK_DIALOG(v.window));
    if (dialog->timerRunning && timer)
        g_source_remove(timer);
    // Covers the Cancel button and a closed window, where the dialog object has not yet recorded
    // an end.
    if (!dialog->ended)
        ActionMappingDialog_Cancel(dialog);
    s_windows.actionMapping = nullptr;
    s_windows.actionFeedback = nullptr;
    gtk_widget_destroy(v.window);
    // Both must agree: the window was answered with OK, and the dialog object holds an OK result.
    // Anything else is reported as cancel.
    return response == GTK_RESPONSE_OK && dialog->result == LAUNCHER_DIALOG_OK ? LAUNCHER_DIALOG_OK
                                                                              : LAUNCHER_DIALOG_CANCEL;
}

} // namespace

// ---- controllers page view ---------------------------------------------------------------

GtkWidget *PlayerPageView_Build(PlayerPageView *view)
{
    // Must come first, because the row labels and the first PlayerPageView_Show read the page it
    // sets up.
    PlayerPage_Init(&view->page);
    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 8);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
    for (int r = 0; r < PLAYERPAGE_ROWS; r++) {
        // Filled before the signals are connected, as both row handlers receive its address. The
        // view must outlive the returned widget, since the handlers and the timer keep pointers to
        // it.
        s_rows[r] = {view, r};
        view->labels[r] = Label(LauncherGtk_Utf8(view->page.labels[r]));
        gtk_grid_attach(GTK_GRID(grid), view->labels[r], 0, r, 1, 1);
        view->lists[r] = gtk_combo_box_text_new();
        gtk_widget_set_hexpand(view->lists[r], TRUE);
        g_signal_connect(view->lists[r], "changed", G_CALLBACK(OnListChanged), &s_rows[r]);
        gtk_grid_attach(GTK_GRID(grid), view->lists[r], 1, r, 1, 1);
        view->configure[r] = gtk_button_new_with_label(Text("STR_PC_CONFIGURE_BUTTON").c_str());
        g_signal_connect(view->configure[r], "clicked", G_CALLBACK(OnConfigure), &s_rows[r]);
        gtk_grid_attach(GTK_GRID(grid), view->configure[r], 2, r, 1, 1);
    }
    GtkWidget *buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    view->defaults = gtk_button_new_with_label(Text("STR_PC_SET_DEFAULTS").c_str());
    g_signal_connect(view->defaults, "clicked", G_CALLBACK(OnDefaults), view);
    view->refresh = gtk_button_new_with_label(Text("STR_PC_REFRESH").c_str());
    g_signal_connect(view->refresh, "clicked", G_CALLBACK(OnRefresh), view);
    gtk_box_pack_start(GTK_BOX(buttons), view->defaults, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(buttons), view->refresh, FALSE, FALSE, 0);
    gtk_grid_attach(GTK_GRID(grid), buttons, 0, PLAYERPAGE_ROWS, 3, 1);
    view->root = LauncherGtk_PicturePage(grid, LAUNCHERBITMAP_CONTROLLERS_PAGE);
    gtk_widget_set_name(view->root, "controllers-page");
    // The page's one-second timer lives as long as its window.
    view->timer = g_timeout_add(PLAYERPAGE_TIMER_MS, PlayerTick, view);
    g_signal_connect(view->root, "destroy", G_CALLBACK(OnPlayerPageDestroyed), view);
    PlayerPageView_Show(view);
    return view->root;
}

// Rebuilds every row from the page instead of patching it, so the page stays the only source of
// truth. For a list of three entries with selected 1, emptying the box and activating entry 1 can
// each emit "changed"; with updating set, OnListChanged ignores both. A selected value of -1
// leaves the box without an active entry.
void PlayerPageView_Show(PlayerPageView *view)
{
    view->updating = 1;
    for (int r = 0; r < PLAYERPAGE_ROWS; r++) {
        const PlayerPageList *list = &view->page.lists[r];
        GtkComboBoxText *combo = GTK_COMBO_BOX_TEXT(view->lists[r]);
        gtk_combo_box_text_remove_all(combo);
        for (int e = 0; e < list->count; e++)
            gtk_combo_box_text_append_text(combo, LauncherGtk_Utf8(list->texts[e]).c_str());
        gtk_combo_box_set_active(GTK_COMBO_BOX(combo), list->selected);
        gtk_widget_set_sensitive(view->lists[r], list->enabled ? TRUE : FALSE);
        gtk_widget_set_sensitive(view->configure[r], view->page.configureEnabled[r] ? TRUE : FALSE);
    }
    view->updating = 0;
}

// The pointer stays valid for the whole run, but the members change as dialogs open and close, so
// test them for null at each use.
const ControllerPagesWindows *ControllerPages_GetWindows() { return &s_windows; }

// Connects the launcher's page logic to these GTK windows. Each runner blocks until its dialog
// closes and answers LAUNCHER_DIALOG_OK or LAUNCHER_DIALOG_CANCEL.
void ControllerPages_InstallRunners()
{
    LauncherPageRunners runners = {};
    runners.keyboardPage = RunKeyboardPage;
    runners.joystickPage = RunJoystickPage;
    runners.actionMapping = RunActionMapping;
    Launcher_SetPageRunners(&runners);
}
