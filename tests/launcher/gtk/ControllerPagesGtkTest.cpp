// The controller pages in real windows on a virtual display, with scripted
// pads: the sheet opens on the controllers page, pads are given to players,
// the keyboard page captures a real key event and the joystick page a pad
// button, its Set Defaults applies a preset, and Save writes the file while
// Cancel changes nothing.
#include "launcher/JoystickPage.h"
#include "launcher/Launcher.h"
#include "launcher/Pads.h"
#include "launcher/Settings.h"
#include "launcher/gtk/ControllerPages.h"
#include "launcher/gtk/LauncherGtk.h"
#include "launcher/gtk/MainPropertySheet.h"

#include "Core/file/File.h"
#include "Core/graphics/Graphics.h"
#include "Core/input/Keyboard.h"
#include "game/common/FeString.h"
#include "platform/gpu/null/GpuNull.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputKeys.h"
#include "platform/input/scripted/InputScripted.h"
#include "platform/os/OsMessageBox.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_messages;
// Takes the launcher's messages in place of a window. Null text is kept as an empty string, since
// a std::string cannot be built from null.
void RecordMessage(const char *text, int) { s_messages.push_back(text ? text : ""); }

// A script for the main loop. A step returns true when it is done and false to be called again on
// a later tick. `next` is the first step not yet done; StepTick advances it, and GiveUp and Run
// read it to tell how far the script came. The object belongs to the test and must outlive the
// timer that points to it.
struct Steps {
    std::vector<std::function<bool()>> steps;
    size_t next = 0;
};

gboolean StepTick(gpointer data)
{
    auto *d = static_cast<Steps *>(data);
    // Steps that finish at once run in the same tick, and the first false ends the tick. A waiting
    // step is therefore called many times, so it must test its condition before it acts, or its
    // action would be repeated.
    while (d->next < d->steps.size() && d->steps[d->next]())
        d->next++;
    return d->next < d->steps.size() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

// A stuck script must not hang the run: every window is closed.
gboolean GiveUp(gpointer data)
{
    auto *d = static_cast<Steps *>(data);
    if (d->next < d->steps.size()) {
        ADD_FAILURE() << "gave up at step " << d->next;
        // With the size cut to `next`, StepTick sees the script as finished and removes its
        // source. Run took the full count beforehand, so its comparison still fails.
        d->steps.resize(d->next); // no step runs on closing windows
    }
    // Closes one window per call, the innermost first: a page lies over the sheet, and the sheet
    // over the start dialog. The outer windows follow on later calls of the timer.
    const ControllerPagesWindows *p = ControllerPages_GetWindows();
    const LauncherGtkWindows *w = LauncherGtk_GetWindows();
    if (p->keyboardPage) gtk_dialog_response(GTK_DIALOG(p->keyboardPage), KEYBOARDPAGE_CANCEL);
    else if (p->joystickPage) gtk_dialog_response(GTK_DIALOG(p->joystickPage), JOYSTICKPAGE_CANCEL);
    else if (w->sheet) gtk_dialog_response(GTK_DIALOG(w->sheet), GTK_RESPONSE_CANCEL);
    else if (w->startDialog) gtk_dialog_response(GTK_DIALOG(w->startDialog), LAUNCHERGTK_QUIT);
    // The source has to stay alive, both for the windows still open and because Run removes it by
    // its id afterwards.
    return G_SOURCE_CONTINUE;
}

// Clicks from the main loop: a button that opens a modal page must not run
// it inside the script's step.
void ClickLater(GtkWidget *button)
{
    // GLib does not dispatch a source again while its callback is running. A page run from inside
    // a step would therefore block StepTick, and nothing could press the page's buttons. The idle
    // source runs once, after the step has returned, so the button must still exist then.
    g_idle_add(
        [](gpointer b) {
            gtk_button_clicked(GTK_BUTTON(b));
            return G_SOURCE_REMOVE;
        },
        button);
}

// Queues a dialog response to be sent after the current step has returned. The dialog must still
// exist when the idle source runs.
void RespondLater(GtkWidget *dialog, int response)
{
    struct R {
        GtkWidget *dialog;
        int response;
    };
    // The callback takes a single pointer, so the two values travel in a heap object that the
    // callback frees. Returning G_SOURCE_REMOVE keeps it from running twice on the freed object.
    g_idle_add(
        [](gpointer data) {
            auto *r = static_cast<R *>(data);
            gtk_dialog_response(GTK_DIALOG(r->dialog), r->response);
            delete r;
            return G_SOURCE_REMOVE;
        },
        new R{dialog, response});
}

// Moves the focus and sends the matching event by hand. In GTK 3, grabbing the focus sends no
// focus-in while the top-level window is not active, which cannot be relied on in a virtual
// display. With `in` false no other widget takes the focus; the field just gets its focus-out.
void Focus(GtkWidget *widget, bool in)
{
    if (in)
        gtk_widget_grab_focus(widget);
    GdkEvent *event = gdk_event_new(GDK_FOCUS_CHANGE);
    // gdk_event_free drops a reference on the event's window, so the event needs one of its own.
    // Key and Click do the same.
    event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->focus_change.send_event = TRUE;
    event->focus_change.in = in ? TRUE : FALSE;
    gtk_widget_send_focus_change(widget, event);
    gdk_event_free(event);
}

// A key event as the X server sends it: its key code is the Linux code + 8.
void Key(GtkWidget *window, int linuxCode, bool press)
{
    GdkEvent *event = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    // Q is Linux code 16 and goes out as 24.
    event->key.hardware_keycode = (guint16)(linuxCode + 8);
    // The keyval is q whatever code is passed. It agrees with 16, the code the script sends;
    // another key would need its own value.
    event->key.keyval = GDK_KEY_q;
    GdkSeat *seat = gdk_display_get_default_seat(gdk_display_get_default());
    // GTK 3 expects an input event to name its device; one made by gdk_event_new has none.
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    gtk_widget_event(window, event);
    gdk_event_free(event);
}

// A click of the first mouse button on a widget.
void Click(GtkWidget *widget)
{
    // Sends the press without a release, so it reaches handlers of the press but does not make a
    // full click on a button. ClickLater is the way to activate buttons.
    GdkEvent *event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.button = GDK_BUTTON_PRIMARY;
    event->button.x = event->button.y = 5;
    GdkSeat *seat = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_event_set_device(event, gdk_seat_get_pointer(seat));
    gtk_widget_event(widget, event);
    gdk_event_free(event);
}

// The widget as drawn on screen, in an image of its size.
cairo_surface_t *Draw(GtkWidget *widget)
{
    // The size comes from the allocation, so the widget must have been laid out and mapped before.
    // The caller destroys the returned surface.
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, gtk_widget_get_allocated_width(widget),
                                                    gtk_widget_get_allocated_height(widget));
    cairo_t *cr = cairo_create(s);
    gtk_widget_draw(widget, cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels of an image surface are read directly, as Pixel
    // does.
    cairo_surface_flush(s);
    return s;
}

uint32_t Pixel(cairo_surface_t *s, int x, int y)
{
    uint32_t p;
    // Rows are a stride apart, which may be more than four bytes times the width: pixel (2, 2)
    // starts at 2 * stride + 8. The 32-bit value is in native byte order with alpha in the top
    // byte, then red, green and blue.
    std::memcpy(&p, cairo_image_surface_get_data(s) + (size_t)y * (size_t)cairo_image_surface_get_stride(s) + (size_t)x * 4, 4);
    return p;
}

std::vector<std::string> Entries(GtkWidget *combo)
{
    std::vector<std::string> out;
    GtkTreeModel *model = gtk_combo_box_get_model(GTK_COMBO_BOX(combo));
    GtkTreeIter it;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &it); ok; ok = gtk_tree_model_iter_next(model, &it)) {
        gchar *text = nullptr;
        // The model hands out a copy of the string in column 0, which has to be freed here.
        gtk_tree_model_get(model, &it, 0, &text, -1);
        out.push_back(text ? text : "");
        g_free(text);
    }
    return out;
}

// The whole text must match, so "Name" does not find "Name 1". If nothing matches, the -1 leaves
// the combo box with no active entry when passed to gtk_combo_box_set_active.
int IndexOf(GtkWidget *combo, const std::string &text)
{
    std::vector<std::string> e = Entries(combo);
    for (size_t i = 0; i < e.size(); i++)
        if (e[i] == text) return (int)i;
    return -1;
}

std::string Section(const std::string &file, const std::string &guid)
{
    // Searching for the uid line, and not the bare GUID, keeps a player line with the same GUID
    // from matching. From there it goes back to the section's header and forward to the next one.
    // The [controllers] header has the same beginning, but the writer puts it after the controller
    // records, so the backward search does not meet it.
    size_t at = file.find("uid=" + guid);
    if (at == std::string::npos) return "";
    size_t start = file.rfind("[controller", at);
    size_t end = file.find("\n[", at);
    return file.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The carriage return ends the value: "action_id_map_1=2" must not be satisfied by a line that
// says 20.
bool Has(const std::string &text, const std::string &line) { return text.find(line + "\r") != std::string::npos; }

class ControllerPagesGtkTest : public ::testing::Test {
protected:
    TestTempDir tmp;
    std::string file;

    void SetUp() override
    {
        // Keeps GTK from connecting to the accessibility bus, which a test display usually lacks.
        setenv("NO_AT_BRIDGE", "1", 1);
        // gtk_init would end the whole program without a display; the checking form lets the test
        // fail with a message.
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "the windows need a display (run under xvfb-run)";
        // The folders are set before the engine starts, so the test works on temporary folders and
        // not on the user's own.
        setenv("TW_DOCUMENTS_DIR", tmp.File("docs").c_str(), 1);
        setenv("TW_CONFIG_DIR", tmp.File("config").c_str(), 1);
        setenv("TW_DATA_DIR", tmp.File("data").c_str(), 1);
        file = tmp.File("docs") + "/Turfwise Soccer 2006/configpc.ini";
        LauncherGtk_InstallUi();
        LauncherGtk_ApplyStyle();
        LauncherUi ui = {};
        ui.message = RecordMessage;
        Launcher_SetUi(&ui); // questions are answered Yes
        s_messages.clear();
        // The scripted pads and the null graphics device go in before the engine starts, so it
        // runs without real pads or a graphics card.
        ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
        InputScripted_Reset();
        GpuNullConfig cfg;
        GpuNull_GetDefaultConfig(&cfg);
        Graphics_UseDeviceObject(GpuNull_Create(&cfg));
        ASSERT_EQ(Launcher_StartEngine(), 1);
        // The game's own texts.
        File_SetDataFolder(TestPaths_BuildFile("bin/data").c_str());
        Launcher_LoadStrings();
    }

    // Undoes the global state the test set up. gtest calls it even when an ASSERT in SetUp has
    // failed, so it may run after a partial setup. The pads, text tables and INI data are released
    // while the engine is still running, and the hooks are cleared so that the next test starts
    // without them.
    void TearDown() override
    {
        Pads_Release();
        FeString_FreeTables();
        Settings_FreeIni();
        Settings_Reset();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
        InputScripted_Reset();
        Launcher_SetUi(nullptr);
        Launcher_SetPageRunners(nullptr);
        OsMessageBox_SetSink(nullptr);
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
        unsetenv("TW_DATA_DIR");
    }

    // Adds a scripted pad with four axes and one force effect, and returns the handle that
    // InputScripted_SetPadButton takes.
    static int AddPad(const char *name, int buttons, const char *product, int serial)
    {
        InputPadInfo info;
        std::memset(&info, 0, sizeof info);
        std::snprintf(info.name, sizeof info.name, "%s", name);
        info.buttonCount = buttons;
        info.axisCount = 4;
        const int32_t axes[4] = {INPUT_AXIS_X, INPUT_AXIS_Y, INPUT_AXIS_RX, INPUT_AXIS_RY};
        std::memcpy(info.axisSlot, axes, sizeof axes);
        info.effectCount = 1;
        info.forceAxes = 2;
        SettingsGuid g;
        DeviceGuid_Parse(product, &g);
        std::memcpy(info.productId, &g, 16);
        std::memcpy(info.instanceId, &g, 16);
        // Product and instance ids start out equal; the serial in byte 8 tells apart two pads of
        // the same product. Pads sharing a product must get different serials.
        info.instanceId[8] = (uint8_t)serial;
        return InputScripted_AddPad(&info);
    }

    void Run(Steps *steps)
    {
        // The timers must be attached first, because LauncherGtk_RunStartDialog returns only when
        // the start dialog is done. The script runs inside that call, every 5 ms.
        g_timeout_add(5, StepTick, steps);
        guint guard = g_timeout_add_seconds(60, GiveUp, steps);
        // Taken before the dialog runs, because GiveUp shortens the list.
        size_t count = steps->steps.size();
        LauncherGtk_RunStartDialog();
        g_source_remove(guard);
        EXPECT_EQ(steps->next, count) << "the script stopped at this step";
    }
};

TEST_F(ControllerPagesGtkTest, PagesAssignDevicesKeysAndButtonsAndSaveWritesThem)
{
    // Two pads with the same name and product, which the lists must tell apart, and a third whose
    // product has a preset for Set Defaults.
    const int first = AddPad("Name", 10, "{56781234-0000-0000-0000-504944564944}", 1);
    AddPad("Name", 10, "{56781234-0000-0000-0000-504944564944}", 2);
    const int preset = AddPad("Preset", 10, "{028E045E-0000-0000-0000-504944564944}", 3);
    std::string padGuid, presetGuid;
    std::string passName, qName;
    char name[32];
    // The expected field texts come from Keyboard_GetKeyName, so the test does not depend on how
    // the key names are spelled. Z is the default key for pass, and Q is the one captured in its
    // place.
    Keyboard_GetKeyName(KEY_Z, name);
    passName = name;
    Keyboard_GetKeyName(KEY_Q, name);
    qName = name;
    int ticks = 0;
    const ControllerPagesWindows *pages = ControllerPages_GetWindows();
    auto w = [] { return LauncherGtk_GetWindows(); };
    Steps s;
    // The steps hold references to the locals above, which is sound because Run returns before
    // they go out of scope. Each step begins by waiting for the window or text that the one before
    // it brings about.
    s.steps = {
        [&] {
            if (!w()->startDialog) return false;
            gtk_dialog_response(GTK_DIALOG(w()->startDialog), LAUNCHERGTK_SETTINGS);
            return true;
        },
        [&] {
            if (!w()->sheet) return false;
            EXPECT_EQ(gtk_notebook_get_current_page(GTK_NOTEBOOK(w()->notebook)), 0);
            GtkWidget *first = gtk_notebook_get_nth_page(GTK_NOTEBOOK(w()->notebook), 0);
            EXPECT_STREQ(gtk_widget_get_name(first), "controllers-page");
            // The second pad of the same name is listed as "Name 1". Player one is offered the
            // keyboard and no "None"; the other three are offered "None" and no keyboard.
            EXPECT_EQ(Entries(w()->players[0]), (std::vector<std::string>{"Keyboard", "Name", "Name 1", "Preset"}));
            for (int r = 1; r < 4; r++) {
                EXPECT_EQ(Entries(w()->players[r]), (std::vector<std::string>{"None", "Name", "Name 1", "Preset"}));
                EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(w()->players[r])), 0);
                // With no device chosen there is nothing to configure.
                EXPECT_FALSE(gtk_widget_get_sensitive(w()->configure[r]));
            }
            // Player one's keyboard page.
            ClickLater(w()->configure[0]);
            return true;
        },
        [&] {
            if (!pages->keyboardPage) return false;
            for (int r = 0; r < KEYBOARDPAGE_ROWS; r++)
                EXPECT_NE(pages->keyFields[r][0], nullptr) << r;
            EXPECT_EQ(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(pages->keyboardPicture), "bitmap-id")), 169);
            EXPECT_EQ(gtk_entry_get_text(GTK_ENTRY(pages->keyFields[KEYBOARD_ROW_PASS][0])), passName);
            // The focused field is the one that takes the captured key, so the focus has to come
            // before the key event.
            Focus(pages->keyFields[KEYBOARD_ROW_PASS][0], true);
            Key(pages->keyboardPage, 16, true); // Q
            return true;
        },
        [&] {
            // The captured name may take some ticks to appear, so the step waits for it before it
            // lets the key go and closes the page.
            if (gtk_entry_get_text(GTK_ENTRY(pages->keyFields[KEYBOARD_ROW_PASS][0])) != qName) return false;
            Key(pages->keyboardPage, 16, false);
            RespondLater(pages->keyboardPage, KEYBOARDPAGE_OK);
            return true;
        },
        [&] {
            if (pages->keyboardPage) return false;
            EXPECT_EQ(Settings_GetKeyCode(&KeyboardGuid, SETTINGS_SLOT_PASS, 0), KEY_Q);
            // Player two takes the first pad, then player one takes it from him.
            gtk_combo_box_set_active(GTK_COMBO_BOX(w()->players[1]), IndexOf(w()->players[1], "Name"));
            EXPECT_TRUE(gtk_widget_get_sensitive(w()->configure[1]));
            gtk_combo_box_set_active(GTK_COMBO_BOX(w()->players[0]), IndexOf(w()->players[0], "Name"));
            // A device belongs to one player at a time: when player one takes the pad, player two
            // falls back to entry 0, "None", and his stored GUID becomes the no-device one.
            EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(w()->players[1])), 0);
            EXPECT_FALSE(gtk_widget_get_sensitive(w()->configure[1]));
            EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(1), &NoDeviceGuid));
            char text[40];
            // Kept as text because the written file is searched for it after the windows have
            // closed.
            DeviceGuid_Format(Settings_GetPlayerGuid(0), text);
            padGuid = text;
            ClickLater(w()->configure[0]);
            return true;
        },
        [&] {
            if (!pages->joystickPage) return false;
            Focus(pages->padFields[0], true);
            ticks = 0;
            return true;
        },
        [&] {
            // The page's first step takes the rest position; then the button.
            if (++ticks == 40) InputScripted_SetPadButton(first, 3, 1);
            if (std::string(gtk_entry_get_text(GTK_ENTRY(pages->padFields[0]))) != "Button 3") return false;
            // The button is let go and the field loses the focus before OK, so nothing more can be
            // captured while the page closes.
            InputScripted_SetPadButton(first, 3, 0);
            Focus(pages->padFields[0], false);
            RespondLater(pages->joystickPage, JOYSTICKPAGE_OK);
            return true;
        },
        [&] {
            if (pages->joystickPage) return false;
            // The preset pad for player two: Set Defaults, vibration, OK.
            gtk_combo_box_set_active(GTK_COMBO_BOX(w()->players[1]), IndexOf(w()->players[1], "Preset"));
            char text[40];
            DeviceGuid_Format(Settings_GetPlayerGuid(1), text);
            presetGuid = text;
            ClickLater(w()->configure[1]);
            return true;
        },
        [&] {
            if (!pages->joystickPage) return false;
            // This response leaves the page open; the next step finds it with the preset in its
            // fields.
            RespondLater(pages->joystickPage, JOYSTICKPAGE_SET_DEFAULTS);
            return true;
        },
        [&] {
            // Field 7 shows the last value of the preset, 20, so its text tells that the preset
            // has been applied before vibration is changed.
            if (std::string(gtk_entry_get_text(GTK_ENTRY(pages->padFields[7]))) != "Button 20") return false;
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(pages->vibration), TRUE);
            RespondLater(pages->joystickPage, JOYSTICKPAGE_OK);
            return true;
        },
        [&] {
            if (pages->joystickPage) return false;
            // Cancel changes nothing.
            ClickLater(w()->configure[1]);
            return true;
        },
        [&] {
            if (!pages->joystickPage) return false;
            RespondLater(pages->joystickPage, JOYSTICKPAGE_SET_DEFAULTS);
            // Takes effect at once, before the two queued responses. The preset was already stored
            // by the earlier OK, so the vibration flag is what shows that Cancel dropped the edit:
            // the file must still say 1.
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(pages->vibration), FALSE);
            RespondLater(pages->joystickPage, JOYSTICKPAGE_CANCEL);
            return true;
        },
        [&] {
            if (pages->joystickPage) return false;
            gtk_dialog_response(GTK_DIALOG(w()->sheet), GTK_RESPONSE_OK);
            return true;
        },
        [&] {
            // Both conditions are needed: the sheet has to be gone and the start dialog shown
            // again before it can be told to quit.
            if (w()->sheet || !w()->startDialog) return false;
            gtk_dialog_response(GTK_DIALOG(w()->startDialog), LAUNCHERGTK_QUIT);
            return true;
        },
    };
    Run(&s);
    (void)preset;
    std::string text = TestReadFile(file);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "player1=" + padGuid)) << text;
    EXPECT_TRUE(Has(text, "player2=" + presetGuid)) << text;
    std::string pad = Section(text, padGuid);
    // The first field was given button 3 on the joystick page. Entry 3 was not touched and keeps
    // the -1 of the default map.
    EXPECT_TRUE(Has(pad, "action_id_map_0=3")) << pad;
    EXPECT_TRUE(Has(pad, "action_id_map_3=-1")) << pad;
    std::string presetText = Section(text, presetGuid);
    EXPECT_TRUE(Has(presetText, "OPT_VIBRATION=1")) << presetText;
    // The preset's values for entries 0 to 7, as Set Defaults must have stored them; the last is
    // the "Button 20" seen in field 7.
    const int32_t want[8] = {0, 2, 5, 3, 4, 6, 19, 20};
    for (int e = 0; e < 8; e++)
        EXPECT_TRUE(Has(presetText, "action_id_map_" + std::to_string(e) + "=" + std::to_string(want[e])))
            << presetText;
    // Slot 4 of set 0 is pass. The key captured on the keyboard page must reach the file although
    // player one has since changed to a pad.
    EXPECT_TRUE(Has(text, "id_0_4=" + std::to_string(KEY_Q))) << text;
}

TEST_F(ControllerPagesGtkTest, PicturesTimerAndAFieldClickThatRunsTheMappingDialog)
{
    const int pad = AddPad("Name", 10, "{56781234-0000-0000-0000-504944564944}", 1);
    const ControllerPagesWindows *pages = ControllerPages_GetWindows();
    auto w = [] { return LauncherGtk_GetWindows(); };
    guint timer = 0;
    int ticks = 0;
    Steps s;
    s.steps = {
        [&] {
            if (!w()->startDialog) return false;
            gtk_dialog_response(GTK_DIALOG(w()->startDialog), LAUNCHERGTK_SETTINGS);
            return true;
        },
        [&] {
            // The sheet alone is not enough: GTK draws only a mapped widget, and Draw also needs
            // its final size.
            if (!w()->sheet || !gtk_widget_get_mapped(w()->players[0])) return false;
            // The controllers page: its picture behind the controls and its
            // one-second timer running.
            const MainPropertySheet *sheet = MainPropertySheet_GetOpen();
            GtkWidget *page = sheet->controllersPage;
            EXPECT_EQ(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(page), "bitmap-id")), 173);
            EXPECT_EQ(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(sheet->graphicsPage), "bitmap-id")), 172);
            cairo_surface_t *grab = Draw(page);
            uint32_t corner = Pixel(grab, 2, 2);
            // The corner lies in the page's picture, clear of the controls. Each channel may
            // differ by up to 6, so red passes from 105 to 117.
            EXPECT_NEAR((int)((corner >> 16) & 0xFF), 111, 6);
            EXPECT_NEAR((int)((corner >> 8) & 0xFF), 163, 6);
            EXPECT_NEAR((int)(corner & 0xFF), 210, 6);
            cairo_surface_destroy(grab);
            timer = sheet->controllers->timer;
            EXPECT_NE(timer, 0u);
            // The null context is GLib's default one. Finding the id there shows that the timer is
            // attached, not just that a number was stored; the last step looks the same id up
            // again.
            EXPECT_NE(g_main_context_find_source_by_id(nullptr, timer), nullptr);
            gtk_combo_box_set_active(GTK_COMBO_BOX(w()->players[0]), IndexOf(w()->players[0], "Name"));
            ClickLater(w()->configure[0]);
            return true;
        },
        [&] {
            if (!pages->joystickPage) return false;
            EXPECT_EQ(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(pages->joystickPicture), "bitmap-id")), 171);
            // The picture layout's hint and Sticks button exist, hidden.
            if (!pages->sticks || !pages->assignHint) {
                ADD_FAILURE() << "no Sticks button or hint";
                // Ends the step without using the null widgets; the failure is already recorded
                // and the script can go on to close the windows.
                return true;
            }
            EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(pages->sticks)), "Sticks");
            EXPECT_FALSE(gtk_widget_get_visible(pages->sticks));
            EXPECT_FALSE(gtk_widget_get_visible(pages->assignHint));
            // Kick's field is not one that waits in the dialog.
            Click(pages->padFields[JOYSTICK_ACTION_KICK]);
            ticks = 0;
            return true;
        },
        [&] {
            // Checked on each tick for about 100 ms, so a dialog that opens late is caught as well
            // as one that opens at once.
            EXPECT_EQ(pages->actionMapping, nullptr);
            if (++ticks < 20) return false;
            // Sprint's field does.
            Click(pages->padFields[JOYSTICK_ACTION_SPRINT]);
            return true;
        },
        [&] {
            if (!pages->actionMapping) return false;
            EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(pages->actionFeedback)), "(Press button)");
            // Pressed only after the dialog is up and asking for a button. The press itself closes
            // the dialog; the script sends it no response.
            InputScripted_SetPadButton(pad, 7, 1);
            return true;
        },
        [&] {
            if (pages->actionMapping) return false;
            InputScripted_SetPadButton(pad, 7, 0);
            EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(pages->padFields[JOYSTICK_ACTION_SPRINT]))),
                      "Button 7");
            // The pads were listed again for the dialog: the page still reads its own.
            Focus(pages->padFields[JOYSTICK_ACTION_PASS], true);
            ticks = 0;
            return true;
        },
        [&] {
            // The same pause as in the other test: the page needs its rest reading before a press
            // can count as a change. The press goes through the handle from AddPad, which must
            // still reach the page's pad after the dialog.
            if (++ticks == 40) InputScripted_SetPadButton(pad, 9, 1);
            if (std::string(gtk_entry_get_text(GTK_ENTRY(pages->padFields[JOYSTICK_ACTION_PASS]))) != "Button 9")
                return false;
            InputScripted_SetPadButton(pad, 9, 0);
            Focus(pages->padFields[JOYSTICK_ACTION_PASS], false);
            RespondLater(pages->joystickPage, JOYSTICKPAGE_CANCEL);
            return true;
        },
        [&] {
            if (pages->joystickPage) return false;
            gtk_dialog_response(GTK_DIALOG(w()->sheet), GTK_RESPONSE_CANCEL);
            return true;
        },
        [&] {
            if (w()->sheet || !w()->startDialog) return false;
            // The timer went with the page.
            EXPECT_EQ(g_main_context_find_source_by_id(nullptr, timer), nullptr);
            gtk_dialog_response(GTK_DIALOG(w()->startDialog), LAUNCHERGTK_QUIT);
            return true;
        },
    };
    Run(&s);
}

} // namespace
