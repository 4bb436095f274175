/*
 * Checks the menus' cursor pictures, the F12 screenshot and the lost-controller shade against a
 * recording graphics device and scripted input. The cursor and screenshot tests run on temporary
 * folders that the fixture fills with pictures and settings, then compare the selected cursor or
 * the files on disk. The shade test changes the port state and counts the draw calls of one
 * message draw. Input, files and pads are program-wide state, so each fixture sets it up before a
 * test and puts it back afterwards.
 */
#include "tests/Core/graphics/TextureFixture.h"

#include "Core/file/File.h"
#include "Core/file/Registry.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Cursor.h"
#include "Core/input/Keyboard.h"
#include "Core/input/Mouse.h"
#include "Core/system/System.h"
#include "Core/system/Timer.h"
#include "game/common/ConfigPc.h"
#include "game/common/FileWrapper.h"
#include "game/ui/menu/MenuInput.h"
#include "game/ui/menu/PadMap.h"
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

// The menus' cursors and F12 on the recording device, with a data folder,
// the file wrapper and a settings file of the test's own.
class MenuCursor : public TextureFixture {
protected:
    TestTempDir tmp;

    void SetUp() override
    {
        // The folders are redirected before File_Init, and LoadSettings relies on the result: its
        // path is this documents folder plus the userFolder name given below.
        setenv("TW_DOCUMENTS_DIR", tmp.File("docs").c_str(), 1);
        setenv("TW_CONFIG_DIR", tmp.File("config").c_str(), 1);
        TextureFixture::SetUp();
        File_SetDataFolder(tmp.File("data").c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        std::snprintf(fp.userFolder, sizeof(fp.userFolder), "%s", "Turfwise Soccer 2006");
        File_Init(&fp);
        System_SetFileRoot(FILE_ROOT_DATA);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        FileWrapperParams wp;
        FileWrapper_GetDefaults(&wp);
        wp.retryAttempts = 2;
        wp.retryDelayMs = 1;
        FileWrapper_Init(&wp);
        Registry_Init(nullptr);
        CursorParams cp;
        Cursor_GetDefaults(&cp); // a pool of one, as the game has
        ASSERT_EQ(Cursor_Init(&cp), 0);
        ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
        InputScripted_Reset();
        Keyboard_Init(nullptr);
        Mouse_Init(nullptr);
    }
    void TearDown() override
    {
        // The wrapper stops before the base fixture goes, and the backend, data folder and
        // environment are put back last, so a later test does not inherit the scripted input or a
        // deleted folder.
        FileWrapper_DeInit();
        TextureFixture::TearDown();
        InputDevice_SelectBackend(INPUT_BACKEND_SDL);
        File_SetDataFolder(nullptr);
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
    }
    // Writes an opaque grey 32 x 32 picture where the menus look for it; the name is given without
    // folder or extension. A failed write ends only this helper, not the calling test.
    void WriteCursor(const char *name)
    {
        std::vector<uint32_t> argb(32 * 32, 0xFF808080u);
        std::vector<uint8_t> dds = DdsWriter_Write(21, 32, 32, argb.data(), 1, 1);
        ASSERT_TRUE(TestWriteFile(tmp.File(std::string("data/pc/") + name + ".dds"), dds.data(), dds.size()));
    }
    // Replaces the whole settings file and reloads it, so a test can switch a setting midway. The
    // argument is the body of the graphics section, each line with its own line end.
    void LoadSettings(const std::string &graphics)
    {
        std::string text = "[graphics]\r\n" + graphics;
        ASSERT_TRUE(TestWriteFile(tmp.File("docs/Turfwise Soccer 2006/configpc.ini"), text.data(), text.size()));
        ConfigPc_Load();
    }
};

TEST_F(MenuCursor, ImagesShowWithTheirHotspotsAndAMissingPictureShowsNone)
{
    // Five of the six pictures are written; the last part of the test needs "cross" to be absent.
    for (const char *name : {"pointer", "finger", "hscroll", "vscroll", "timer"}) WriteCursor(name);
    // The engine's start-up pointer holds the one cursor of the pool.
    TextureRecord *pointer = Texture_Create("Pointer", 32, 32, GPU_FMT_A8R8G8B8, 1, 0);
    Cursor_Select(Cursor_Create(pointer, 9, 3));
    ASSERT_NE(Cursor_GetCurrent(), nullptr);

    ViewportRecord *view = Viewport_Create();
    ASSERT_NE(view, nullptr);
    Viewport_SetRect(view, 30, 40, 500, 300);
    Viewport_Select(view);
    // The view must be selected before this call, because the hit rectangle is taken from it. With
    // a pool of one, the menus can get a cursor of their own only once the start-up pointer has
    // given up its place.
    MenuInput_Init();
    EXPECT_EQ(MenuInput_GetCursorImage(), 4);
    MenuScreenRect hit{};
    MenuInput_GetHitRect(&hit);
    EXPECT_EQ(hit.x, 30);
    EXPECT_EQ(hit.y, 40);
    EXPECT_EQ(hit.w, 500);
    EXPECT_EQ(hit.h, 300);
    Viewport_Select(nullptr);
    ASSERT_NE(MenuInput_GetCursor(), nullptr);
    EXPECT_EQ(Cursor_GetCurrent(), MenuInput_GetCursor());
    EXPECT_EQ(MenuInput_GetCursor()->hardware, 1);
    EXPECT_EQ(MenuInput_GetCursor()->texture, Texture_Find("cursor_texture_4"));

    struct Case {
        int image, hotX, hotY;
    };
    // Image 4 is already selected, so the walk from 0 makes every step a real change, and each one
    // has to free the pool's single cursor before the next can exist.
    const Case cases[] = {{0, 12, 9}, {1, 12, 7}, {2, 12, 9}, {3, 16, 16}, {4, 16, 16}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.image);
        MenuInput_SetCursor(c.image);
        ASSERT_NE(MenuInput_GetCursor(), nullptr);
        EXPECT_EQ(MenuInput_GetCursor()->hotX, c.hotX);
        EXPECT_EQ(MenuInput_GetCursor()->hotY, c.hotY);
        EXPECT_EQ(Cursor_GetCurrent(), MenuInput_GetCursor());
    }
    // "pc\cross.dds" is missing: its texture stays empty and shows no cursor.
    EXPECT_EQ(Texture_Find("cursor_texture_5"), nullptr);
    MenuInput_SetCursor(5);
    // The index moves to 5 even though no cursor could be made, and the previous cursor must not
    // stay selected.
    EXPECT_EQ(MenuInput_GetCursorImage(), 5);
    EXPECT_EQ(MenuInput_GetCursor(), nullptr);
    EXPECT_EQ(Cursor_GetCurrent(), nullptr);
    MenuInput_SetCursor(1); // the pool is free again
    EXPECT_NE(MenuInput_GetCursor(), nullptr);
    // Valid images run from 0 to 5, so 6 and -1 lie just outside on either side and leave image 1
    // in place.
    MenuInput_SetCursor(6);
    MenuInput_SetCursor(-1);
    EXPECT_EQ(MenuInput_GetCursorImage(), 1);
}

TEST_F(MenuCursor, TheDefaultDataHoldsAllSixCursors)
{
    const std::string data = TestPaths_BuildFile("bin/data");
    ASSERT_FALSE(TestReadFile(data + "/pc/cross.dds").empty()) << "the build did not make the cursors";
    File_SetDataFolder(data.c_str());
    // Loading needs only the data folder and the texture system, so MenuInput_Init is not called
    // here.
    MenuInput_LoadCursors();
    for (int i = 0; i < MENUINPUT_CURSORS; i++) {
        SCOPED_TRACE(i);
        TextureRecord *t = Texture_Find(("cursor_texture_" + std::to_string(i)).c_str());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, 32u);
        EXPECT_EQ(t->height, 32u);
        EXPECT_EQ(t->format, (uint32_t)GPU_FMT_A8R8G8B8);
    }
}

// Gives the file names in a folder. The error code keeps a folder that does not exist yet from
// throwing: the result is then an empty set.
std::set<std::string> Shots(const std::string &folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (auto &entry : std::filesystem::directory_iterator(folder, error)) names.insert(entry.path().filename());
    return names;
}

// F12 takes one screenshot per press while the settings allow them.
TEST_F(MenuCursor, F12TakesOneScreenshotAPressWhenEnabled)
{
    // Shots go to the documents folder (the program's may be read-only).
    const std::string folder = tmp.File("docs/Turfwise Soccer 2006/ScreenShots");
    const std::set<std::string> before = Shots(folder);
    ASSERT_TRUE(before.empty());
    MenuInput_Init();
    // One input frame with F12 up or down. The keyboard must be sampled before
    // MenuInput_ReadMouse, which is where the key is acted on.
    auto press = [&](int down) {
        InputScripted_SetKey(0x58, down);
        Keyboard_Update();
        MenuInput_ReadMouse();
    };

    LoadSettings("screen_shot=0\r\n");
    press(1);
    // The release makes the next press a new one, so the first picture below depends on the
    // setting alone.
    press(0);
    EXPECT_EQ(Shots(folder), before);

    LoadSettings("screen_shot=1\r\n");
    press(1);
    press(1); // held: no second picture
    std::set<std::string> after = Shots(folder);
    EXPECT_EQ(after.size(), before.size() + 1);
    press(0);
    press(1);
    std::set<std::string> again = Shots(folder);
    // The second picture needs a name of its own: if it overwrote the first, the set would still
    // hold one entry.
    EXPECT_EQ(again.size(), before.size() + 2);
    for (const std::string &name : again) {
        if (before.count(name)) continue;
        // A result of 0 from rfind means the name starts with "shot"; "BM" is the signature that
        // opens a bitmap file.
        EXPECT_EQ(name.rfind("shot", 0), 0u) << name;
        EXPECT_EQ(TestReadFile(folder + "/" + name).substr(0, 2), "BM") << name;
    }
}

// The reconnect notice shades the screen only while a port in use has lost
// its controller (no front-end fonts here, so no text is printed).
class ReconnectNotice : public TextureFixture {
protected:
    void SetUp() override
    {
        TextureFixture::SetUp();
        ASSERT_EQ(Blitter2D_Init(nullptr), 0);
        ScriptedPads_Install();
        // Port mapping and the in-use marks outlive a test, so they are cleared here and again in
        // TearDown.
        PadMap_ResetPorts();
        PadMap_ClearPortsInUse();
    }
    void TearDown() override
    {
        ScriptedPads_Remove();
        PadMap_ResetPorts();
        PadMap_ClearPortsInUse();
        TextureFixture::TearDown();
    }
    // Draw calls made by a single message draw. The log is emptied first, so earlier drawing does
    // not count, and both kinds of primitive call are added up.
    int Draws()
    {
        GpuNull_ClearLog(gpu);
        PadMap_DrawReconnectMessage();
        return Count("DrawIndexedPrimitive") + Count("DrawPrimitive");
    }
};

TEST_F(ReconnectNotice, ShadesOnlyWhileAPortInUseIsMissing)
{
    ScriptedPads_Connect(1, 1);
    // A change of connection is seen only after PadMap_Update, while the in-use marks below take
    // effect at once.
    PadMap_Update();
    EXPECT_EQ(Draws(), 0); // nothing in use
    PadMap_SetPortInUse(1, 1);
    EXPECT_EQ(Draws(), 0); // in use and connected
    PadMap_SetPortInUse(2, 1);
    EXPECT_EQ(Draws(), 1); // port 2 has nothing
    // Port 2 is released before port 1 loses its pad, so the one draw at the end can come only
    // from port 1.
    PadMap_SetPortInUse(2, 0);
    ScriptedPads_Connect(1, 0);
    PadMap_Update();
    EXPECT_EQ(Draws(), 1);
}

} // namespace
