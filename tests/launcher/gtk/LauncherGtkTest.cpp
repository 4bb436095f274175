// The launcher's windows driven by code on a virtual display: the start
// dialog opens the settings sheet, a resolution is picked, the detail switch
// toggled, and Save or Cancel decides what the settings file holds.
#include "launcher/Launcher.h"
#include "launcher/Settings.h"
#include "launcher/gtk/LauncherGtk.h"

#include "Core/graphics/Graphics.h"
#include "platform/gpu/null/GpuNull.h"
#include "platform/os/OsMessageBox.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A file-level list, because RecordMessage is a plain function and cannot capture the fixture. It
// outlives each test, so SetUp clears it.
std::vector<std::string> s_messages;
void RecordMessage(const char *text, int) { s_messages.push_back(text ? text : ""); }

// Steps run one after another from the main loop the dialogs run: each is
// tried every few milliseconds until it answers true.
struct Driver {
    std::vector<std::function<bool()>> steps;
    // Index of the step to try next. It equals steps.size() once the script is through, which is
    // what Run checks.
    size_t next = 0;
    // Counts timer calls over the whole script, not per step.
    int ticks = 0;
};

// GLib timer callback: the return value decides whether the timer fires again or is removed.
gboolean DriverTick(gpointer data)
{
    auto *d = static_cast<Driver *>(data);
    // A window that never appears must not hang the test: give up, close what is open.
    if (++d->ticks > 1000) {
        // At 5 ms a tick this point comes after about five seconds.
        const LauncherGtkWindows *w = LauncherGtk_GetWindows();
        // The sheet is answered before the start dialog that opened it, one window per tick. The
        // timer goes on until both pointers are null.
        if (w->sheet) gtk_dialog_response(GTK_DIALOG(w->sheet), GTK_RESPONSE_CANCEL);
        else if (w->startDialog) gtk_dialog_response(GTK_DIALOG(w->startDialog), LAUNCHERGTK_QUIT);
        return w->sheet || w->startDialog ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
    // Steps that answer true follow each other within one tick. A false leaves next where it is,
    // so the same step runs again from its top and must not have changed anything before answering
    // false.
    while (d->next < d->steps.size() && d->steps[d->next]())
        d->next++;
    return d->next < d->steps.size() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

// Presses the real button instead of sending the response, so a dialog without that button fails
// the test. ASSERT_NE needs a void function and leaves only this helper; the calling step carries
// on.
void Click(GtkWidget *dialog, int response)
{
    GtkWidget *button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
    ASSERT_NE(button, nullptr) << response;
    gtk_button_clicked(GTK_BUTTON(button));
}

// Returns the text in column 0 of a combo row, or an empty string when the index is past the end.
// gtk_tree_model_get hands out a newly allocated string, hence the copy and the g_free.
std::string EntryText(GtkWidget *combo, int index)
{
    GtkTreeModel *model = gtk_combo_box_get_model(GTK_COMBO_BOX(combo));
    GtkTreeIter it;
    if (!gtk_tree_model_iter_nth_child(model, &it, nullptr, index)) return "";
    gchar *text = nullptr;
    gtk_tree_model_get(model, &it, 0, &text, -1);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// Returns the whole "key=value" line without its line end. The leading newline in the search keeps
// a key from matching the tail of a longer one, but also means the first line of the file is never
// found. In "a\r\nres_x=800\r\n" at is 2 and end is 12, so 9 characters from index 3 are taken.
std::string Line(const std::string &file, const std::string &key)
{
    size_t at = file.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    size_t end = file.find('\r', at + 1);
    return file.substr(at + 1, end - at - 1);
}

class LauncherGtkTest : public ::testing::Test {
protected:
    TestTempDir tmp;
    std::string file;

    void SetUp() override
    {
        // No accessibility bus on a virtual display.
        setenv("NO_AT_BRIDGE", "1", 1);
        // gtk_init_check reports a missing display, where gtk_init would end the whole test
        // program.
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "the windows need a display (run under xvfb-run)";
        // These point the launcher's directories into the temporary one, before the engine is
        // started below.
        setenv("TW_DOCUMENTS_DIR", tmp.File("docs").c_str(), 1);
        setenv("TW_CONFIG_DIR", tmp.File("config").c_str(), 1);
        setenv("TW_DATA_DIR", tmp.File("data").c_str(), 1);
        file = tmp.File("docs") + "/Turfwise Soccer 2006/configpc.ini";
        LauncherGtk_InstallUi();
        LauncherGtk_ApplyStyle();
        // Message boxes are recorded instead of waiting for a click.
        LauncherUi ui = {};
        ui.message = RecordMessage;
        Launcher_SetUi(&ui);
        s_messages.clear();
        // The null graphics device is handed over before Launcher_StartEngine, so no real adapter
        // is involved.
        GpuNullConfig cfg;
        GpuNull_GetDefaultConfig(&cfg);
        Graphics_UseDeviceObject(GpuNull_Create(&cfg));
        ASSERT_EQ(Launcher_StartEngine(), 1);
    }

    void TearDown() override
    {
        Settings_FreeIni();
        Settings_Reset();
        TestEngine_Stop();
        Launcher_SetUi(nullptr);
        OsMessageBox_SetSink(nullptr);
        // The environment belongs to the process, so values left here would reach later tests.
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
        unsetenv("TW_DATA_DIR");
    }

    // The timer is set up first because LauncherGtk_RunStartDialog returns only when the dialog is
    // done. GLib keeps just the raw pointer, so the driver, and the locals its steps capture by
    // reference, must outlive this call.
    void Run(Driver *driver)
    {
        g_timeout_add(5, DriverTick, driver);
        LauncherGtk_RunStartDialog();
        // Also catches the give-up path in DriverTick, which closes the windows with steps left
        // over.
        EXPECT_EQ(driver->next, driver->steps.size()) << "the script did not run to its end";
        EXPECT_EQ(LauncherGtk_GetWindows()->startDialog, nullptr);
    }
};

TEST_F(LauncherGtkTest, SaveWritesThePickedResolutionAndDetail)
{
    std::string picked;
    int detailBefore = -1;
    Driver d;
    d.steps = {
        [] {
            const LauncherGtkWindows *w = LauncherGtk_GetWindows();
            if (!w->startDialog) return false;
            Click(w->startDialog, LAUNCHERGTK_SETTINGS);
            return true;
        },
        [&] {
            const LauncherGtkWindows *w = LauncherGtk_GetWindows();
            if (!w->sheet) return false;
            // A size other than the stored one: the last entry unlike it.
            char stored[32];
            // Must have the same form as the combo's entries, since the two are compared as text.
            std::snprintf(stored, sizeof stored, "%d x %d", Settings_GetResX(), Settings_GetResY());
            GtkTreeModel *model = gtk_combo_box_get_model(GTK_COMBO_BOX(w->resolution));
            int count = gtk_tree_model_iter_n_children(model, nullptr);
            // With "640 x 480" and "800 x 600" listed and 800 x 600 stored, row 1 is skipped and
            // row 0 picked. If no entry differs, picked stays empty and the test fails after Run.
            for (int i = count - 1; i >= 0; i--) {
                if (EntryText(w->resolution, i) != stored) {
                    picked = EntryText(w->resolution, i);
                    gtk_combo_box_set_active(GTK_COMBO_BOX(w->resolution), i);
                    break;
                }
            }
            // Read before the click flips the switch, so the value to expect in the file is 1 -
            // detailBefore.
            detailBefore = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w->highDetail)) ? 1 : 0;
            gtk_button_clicked(GTK_BUTTON(w->highDetail));
            Click(w->sheet, GTK_RESPONSE_OK);
            return true;
        },
        [] {
            const LauncherGtkWindows *w = LauncherGtk_GetWindows();
            // Quit is pressed only once the sheet is gone and the start dialog is there again.
            if (w->sheet || !w->startDialog) return false;
            Click(w->startDialog, LAUNCHERGTK_QUIT);
            return true;
        },
    };
    Run(&d);

    ASSERT_FALSE(picked.empty()) << "the adapter's modes give more than one size";
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(picked.c_str(), "%d x %d", &width, &height), 2);
    std::string text = TestReadFile(file);
    EXPECT_EQ(Line(text, "res_x"), "res_x=" + std::to_string(width));
    EXPECT_EQ(Line(text, "res_y"), "res_y=" + std::to_string(height));
    // One switch sets all six options, depth of field included.
    const std::string detail = std::to_string(1 - detailBefore);
    for (const char *key : {"OPT_DOF", "OPT_STADSHAD", "OPT_SCORE", "OPT_PLAYERSHAD", "OPT_PITCHDEG", "OPT_HIGHDETAIL"})
        EXPECT_EQ(Line(text, key), std::string(key) + "=" + detail);
    // The missing file was repaired when the dialog opened: the notice only.
    EXPECT_EQ(s_messages.size(), 1u);
}

TEST_F(LauncherGtkTest, CancelLeavesTheFileAndTheStoreAsTheyWere)
{
    Driver d;
    std::string before;
    int32_t resX = 0, detail = 0;
    d.steps = {
        [&] {
            const LauncherGtkWindows *w = LauncherGtk_GetWindows();
            if (!w->startDialog) return false;
            // Taken while the start dialog is open, so that a file repaired on opening is already
            // part of the baseline.
            before = TestReadFile(file);
            resX = Settings_GetResX();
            detail = Settings_GetOption(SETTINGS_OPT_HIGH_DETAIL);
            Click(w->startDialog, LAUNCHERGTK_SETTINGS);
            return true;
        },
        [] {
            const LauncherGtkWindows *w = LauncherGtk_GetWindows();
            if (!w->sheet) return false;
            gtk_combo_box_set_active(GTK_COMBO_BOX(w->resolution), 0);
            gtk_button_clicked(GTK_BUTTON(w->highDetail));
            // Pressed after the two single edits, so Cancel has to discard a reset to defaults as
            // well.
            gtk_button_clicked(GTK_BUTTON(w->defaults));
            Click(w->sheet, GTK_RESPONSE_CANCEL);
            return true;
        },
        [] {
            const LauncherGtkWindows *w = LauncherGtk_GetWindows();
            if (w->sheet || !w->startDialog) return false;
            Click(w->startDialog, LAUNCHERGTK_QUIT);
            return true;
        },
    };
    Run(&d);
    // Two empty texts would compare equal and prove nothing.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(TestReadFile(file), before);
    EXPECT_EQ(Settings_GetResX(), resX);
    EXPECT_EQ(Settings_GetOption(SETTINGS_OPT_HIGH_DETAIL), detail);
}

} // namespace
