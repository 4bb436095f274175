// The game program as a player meets it: its own process with the real
// clock, in a real X server, keys pressed through the X test extension and
// the window grabbed after each step. Each step is printed; a failing step
// keeps its grab (PPM) and the game's output under test-output/e2e/ in the
// build tree.
#include "tests/support/ExitLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/GameWindow.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class GameWindowTest : public ::testing::Test {
protected:
    TestTempDir dir;
    GameWindow game;
    std::string data;     // the run's own copy of the default data
    std::string log;      // the game's stdout and stderr
    std::string keepDir;  // where a failing step's grab goes
    int grabs = 0;

    void SetUp() override
    {
        if (!game.HasDisplay())
            GTEST_SKIP() << "no X server (run under xvfb-run)";
        for (const char *sub : {"run", "cache", "docs", "cfg"})
            fs::create_directories(dir.path + "/" + sub);
        fs::permissions(dir.path + "/run", fs::perms::owner_all, fs::perm_options::replace);
        data = dir.path + "/data";
        fs::copy(TestPaths_BuildFile("bin/data"), data, fs::copy_options::recursive);
        log = dir.path + "/game.log";
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        keepDir = TestPaths_BinaryDir() + "/test-output/e2e/" + info->name();
    }

    void TearDown() override
    {
        if (HasFailure() && fs::exists(log)) {
            fs::create_directories(keepDir);
            fs::copy_file(log, keepDir + "/game.log", fs::copy_options::overwrite_existing);
            std::printf("  kept the game's output and grabs in %s\n", keepDir.c_str());
        }
    }

    void Launch()
    {
        Step("start the game");
        ASSERT_TRUE(game.Start(TestPaths_BuildFile("bin/TurfwiseSoccer2006"),
                               {"--frames", "100000000", "--data", data}, dir.path, log));
        ASSERT_TRUE(game.WaitForWindow(90000)) << "no game window within 90 s\n" << Log();
    }

    void Step(const char *what)
    {
        std::printf("[e2e %6.1f s] %s\n", game.ElapsedMs() / 1000.0, what);
        std::fflush(stdout);
    }

    std::string Log() const
    {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Grabs the window; a failing check later keeps it.
    GamePicture Grab(const char *name)
    {
        GamePicture p = game.Grab();
        char file[128];
        std::snprintf(file, sizeof file, "/%02d-%s.ppm", ++grabs, name);
        if (!p.Empty()) {
            fs::create_directories(dir.path + "/grabs");
            p.Save(dir.path + "/grabs" + file);
        }
        return p;
    }

    void KeepGrabs()
    {
        fs::create_directories(keepDir);
        if (fs::exists(dir.path + "/grabs"))
            for (const auto &e : fs::directory_iterator(dir.path + "/grabs"))
                fs::copy_file(e.path(), keepDir + "/" + e.path().filename().string(),
                              fs::copy_options::overwrite_existing);
    }

    // Waits until the game's output holds `text` at least `count` times.
    bool WaitForLine(const std::string &text, int count, int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs && game.Running(); waited += 100) {
            std::string all = Log();
            int n = 0;
            for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
                n++;
            if (n >= count)
                return true;
            Sleep(100);
        }
        return false;
    }

    // Grabs until `good` accepts a picture: the last grab.
    GamePicture WaitForPicture(const char *name, int timeoutMs, const std::function<bool(const GamePicture &)> &good)
    {
        GamePicture p;
        for (int waited = 0; waited < timeoutMs && game.Running(); waited += 250) {
            p = game.Grab();
            if (!p.Empty() && good(p))
                break;
            Sleep(250);
        }
        char file[128];
        std::snprintf(file, sizeof file, "/%02d-%s.ppm", ++grabs, name);
        if (!p.Empty()) {
            fs::create_directories(dir.path + "/grabs");
            p.Save(dir.path + "/grabs" + file);
        }
        return p;
    }

    int ScreenLines(const std::string &name)
    {
        std::string all = Log(), text = "Screen: " + name + "\n";
        int n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            n++;
        return n;
    }
};

// Intro, start screen, main menu, a friendly screen and back, then the
// window closed as a window manager closes it.
TEST_F(GameWindowTest, FromTheIntroThroughTheMenusToAClosedWindow)
{
    Launch();
    if (HasFatalFailure())
        return;

    Step("intro: its picture fills the letterbox, with no colour band");
    GamePicture intro = WaitForPicture("intro", 60000, [](const GamePicture &p) { return p.NotBlack(0, 0.2f, 1, 0.8f) > 0.5f; });
    bool menuFirst = ScreenLines("StartScrn") > 0;
    if (menuFirst)
        Step("  (the intros were over before the first grab: not checked)");
    else {
        EXPECT_GT(intro.NotBlack(0, 0.2f, 1, 0.8f), 0.5f) << "the intro did not show";
        EXPECT_GT(intro.NotBlack(0.05f, 0.3f, 0.3f, 0.7f), 0.3f) << "the intro's left part is black";
        EXPECT_GT(intro.NotBlack(0.7f, 0.3f, 0.95f, 0.7f), 0.3f) << "the intro's right part is black";
        EXPECT_LT(intro.BrightGreen(), 0.01f) << "a bright green band shows";
    }

    Step("skip the intros: the start screen shows");
    for (int i = 0; i < 20 && ScreenLines("StartScrn") == 0 && game.Running(); i++) {
        game.Key("Return");
        WaitForLine("Screen: StartScrn", 1, 1500);
    }
    ASSERT_GE(ScreenLines("StartScrn"), 1) << "no start screen\n" << Log();
    // The logo panel comes in half a second after the screen.
    GamePicture start = WaitForPicture("start", 10000, [](const GamePicture &p) {
        return p.Colours() >= 8 && p.MenuBlue() > 0.02f && p.NotBlack() > 0.1f;
    });
    EXPECT_GE(start.Colours(), 8) << "the start screen is one colour";
    EXPECT_GT(start.MenuBlue(), 0.02f) << "the start screen's bars are missing";
    EXPECT_GT(start.NotBlack(), 0.1f);

    Step("Return: the main menu shows its buttons");
    // The start screen reads the keys only once its prompt shows, which a
    // loaded machine can put off past the logo: Return again until it does.
    // (Four seconds between presses: a second one landing on the menu would
    // choose its first button.)
    for (int i = 0; i < 8 && ScreenLines("TestScreen") == 0 && game.Running(); i++) {
        game.Key("Return");
        WaitForLine("Screen: TestScreen", 1, 4000);
    }
    ASSERT_TRUE(WaitForLine("Screen: TestScreen", 1, 15000)) << "no main menu\n" << Log();
    Sleep(1500);
    GamePicture menu = WaitForPicture("menu", 10000, [](const GamePicture &p) { return p.ButtonBlue() > 0.05f; });
    EXPECT_GT(menu.ButtonBlue(), 0.05f) << "the menu's buttons are not drawn";
    EXPECT_GE(menu.Colours(), 12);

    Step("Down: the highlight moves");
    game.Key("Down");
    Sleep(1000);
    GamePicture moved = Grab("menu-down");
    EXPECT_GT(moved.DifferenceFrom(menu), 0.002f) << "the highlight did not move";

    Step("Up, Return: the friendly screen opens");
    game.Key("Up");
    Sleep(600);
    int menus = ScreenLines("TestScreen");
    game.Key("Return");
    // The next screen names itself in the log (up to 10 s on a loaded machine).
    std::string opened;
    for (int waited = 0; waited <= 10000; waited += 250) {
        std::string all = Log();
        size_t last = all.rfind("Screen: ");
        ASSERT_NE(last, std::string::npos);
        opened = all.substr(last + 8, all.find('\n', last) - last - 8);
        if (opened != "TestScreen") break;
        Sleep(250);
    }
    Sleep(500);
    EXPECT_NE(opened, "TestScreen") << "Return on the first button opened nothing";
    GamePicture friendly = Grab("friendly");
    EXPECT_GE(friendly.Colours(), 8) << "the friendly screen is one colour";
    EXPECT_GT(friendly.DifferenceFrom(menu), 0.02f) << "the picture did not change";

    Step("Escape: back to the main menu");
    game.Key("Escape");
    EXPECT_TRUE(WaitForLine("Screen: TestScreen", menus + 1, 10000)) << "Escape did not return to the menu";
    Sleep(1500);
    GamePicture back = Grab("menu-again");
    EXPECT_GT(back.ButtonBlue(), 0.05f);

    Step("close the window: the game ends with exit code 0 within 2 s");
    game.Close();
    int code = game.WaitForExit(kExitLimitMs);
    EXPECT_EQ(code, 0) << (code < 0 ? "still running past the limit after the window was closed" : "") << "\n" << Log();
    if (HasFailure())
        KeepGrabs();
}

// A computer-v-computer match started straight away: the pitch fills the
// picture, the picture moves, and SIGTERM ends the game within 2 s.
TEST_F(GameWindowTest, ACustomBootMatchIsDrawnAndEndsOnASignal)
{
    {
        std::ofstream ini(data + "/tw.ini");
        ini << "[ini]\nsave=0\n[CustomBoot]\nCustomBootEnabled=1\nNumPlayers=0\n";
    }
    Launch();
    if (HasFatalFailure())
        return;

    Step("the match: grass fills the picture");
    // The loading picture is a pitch too: the match's first frame is the
    // one after its warm-up line.
    ASSERT_TRUE(WaitForLine("Match warm-up:", 1, 150000)) << "no match within 150 s\n" << Log();
    GamePicture first = WaitForPicture("match", 150000, [](const GamePicture &p) { return p.Grass() > 0.25f; });
    ASSERT_GT(first.Grass(), 0.25f) << "no match picture within 150 s\n" << Log();
    EXPECT_GE(first.Colours(), 20) << "the match picture has too few colours";

    Step("the picture moves");
    Sleep(3000);
    GamePicture later = Grab("match-later");
    EXPECT_GT(later.Grass(), 0.2f);
    EXPECT_GT(later.DifferenceFrom(first), 0.001f) << "the match picture is frozen";

    Step("SIGTERM: the game ends with exit code 0 within 2 s");
    game.Signal(SIGTERM);
    int code = game.WaitForExit(kExitLimitMs);
    EXPECT_EQ(code, 0) << (code < 0 ? "still running past the limit after SIGTERM" : "") << "\n" << Log();
    if (HasFailure())
        KeepGrabs();
}

} // namespace
