// The game program as a player meets it: its own process with the real
// clock, in a real X server, keys pressed through the X test extension and
// the window grabbed after each step. Each step is printed; a failing step
// keeps its grab (PPM) and the game's output under test-output/e2e/ in the
// build tree.
#include "tests/support/ExitLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

    // The last line of the game's output that starts with `prefix`, without it.
    std::string LastLine(const std::string &prefix) const
    {
        std::string all = Log();
        size_t last = all.rfind(prefix);
        if (last == std::string::npos)
            return "";
        size_t end = all.find('\n', last);
        return all.substr(last + prefix.size(), end == std::string::npos ? std::string::npos : end - last - prefix.size());
    }

    // The screen the game named last ("" before the first).
    std::string LastScreen() const
    {
        std::string all = Log();
        size_t last = all.rfind("Screen: ");
        if (last == std::string::npos)
            return "";
        size_t end = all.find('\n', last);
        return end == std::string::npos ? "" : all.substr(last + 8, end - last - 8);
    }

    // Waits until the last screen named is `name`; false after `timeoutMs`.
    bool WaitForScreen(const std::string &name, int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs && game.Running(); waited += 100) {
            if (LastScreen() == name)
                return true;
            Sleep(100);
        }
        return LastScreen() == name;
    }

    // Presses `key` until the screen named `name` comes, waiting `gapMs`
    // after each press; true once it came.
    bool KeyUntilScreen(const char *key, const std::string &name, int tries, int gapMs)
    {
        for (int i = 0; i < tries && game.Running(); i++) {
            if (LastScreen() == name)
                return true;
            game.Key(key);
            if (WaitForScreen(name, gapMs))
                return true;
        }
        return LastScreen() == name;
    }

    // A screen of the menus: text and buttons, not one colour.
    void ExpectMenuPicture(const GamePicture &p, const char *what)
    {
        EXPECT_GE(p.Colours(), 12) << what << " is one colour or nearly";
        EXPECT_GT(p.MenuBlue(), 0.02f) << what << ": no bars or buttons";
        EXPECT_GT(p.NotBlack(), 0.5f) << what << " is mostly black";
    }

    // From the first start to a friendly's kick-off with the keyboard alone:
    // the intros skipped, the main menu's Friendly, the two clubs as they
    // are offered, the keyboard on the home side, the conditions as offered
    // (the shortest match length on a fresh set-up), the home eleven
    // confirmed. Ends when the match picture shows.
    void PlayFriendlyToKickOff()
    {
        Launch();
        if (HasFatalFailure())
            return;

        Step("skip the intros: the start screen shows");
        ASSERT_TRUE(KeyUntilScreen("Return", "StartScrn", 40, 1500)) << "no start screen\n" << Log();
        Step("Return: the main menu");
        // Four seconds between presses: a second one landing on the menu
        // would choose its first button.
        ASSERT_TRUE(KeyUntilScreen("Return", "TestScreen", 8, 4000)) << "no main menu\n" << Log();
        GamePicture menu = WaitForPicture("menu", 10000, [](const GamePicture &p) { return p.ButtonBlue() > 0.05f; });
        EXPECT_GT(menu.ButtonBlue(), 0.05f) << "the menu's buttons are not drawn";
        Sleep(1000);

        Step("Return on Friendly: the team choice");
        ASSERT_TRUE(KeyUntilScreen("Return", "Friendly", 3, 6000)) << "Friendly did not open\n" << Log();
        Sleep(2000);
        GamePicture teams = Grab("friendly-teams");
        ExpectMenuPicture(teams, "the team choice");

        Step("Return on DONE: the controller choice");
        ASSERT_TRUE(KeyUntilScreen("Return", "ContSelect", 3, 6000)) << "DONE did not lead on\n" << Log();
        Sleep(2000);
        GamePicture pads = Grab("controllers");
        EXPECT_GE(pads.Colours(), 12) << "the controller choice is one colour or nearly";
        EXPECT_GT(pads.DifferenceFrom(teams), 0.2f);

        Step("Left, Return, Return: the keyboard plays the home side; the match conditions");
        // A key the screen gets while it still slides in is lost: Left
        // again until the keyboard's picture has moved.
        GamePicture placed = pads;
        for (int i = 0; i < 3 && placed.DifferenceFrom(pads) < 0.01f && game.Running(); i++) {
            game.Key("Left");
            Sleep(1500);
            placed = Grab("controller-home");
        }
        EXPECT_GT(placed.DifferenceFrom(pads), 0.01f) << "the keyboard did not move to the home side";
        game.Key("Return");
        Sleep(1500);
        ASSERT_TRUE(KeyUntilScreen("Return", "MatchCond", 2, 6000)) << "the controller choice did not lead on\n" << Log();
        Sleep(2000);
        GamePicture conditions = Grab("conditions");
        ExpectMenuPicture(conditions, "the match conditions");

        Step("Return on DONE: the squads");
        ASSERT_TRUE(KeyUntilScreen("Return", "SquadSelect", 3, 6000)) << "the conditions did not lead on\n" << Log();
        Sleep(2000);
        GamePicture squads = Grab("squads");
        EXPECT_GE(squads.Colours(), 12) << "the squads are one colour or nearly";

        Step("Down to the footer, Up to Confirm, Return: the match loads");
        // The eleven, the substitutes, the confirm box, the footer: Down
        // stops at the footer, whatever the formation's rows.
        for (int i = 0; i < 16; i++) {
            game.Key("Down");
            Sleep(250);
        }
        game.Key("Up");
        Sleep(800);
        ASSERT_TRUE(KeyUntilScreen("Return", "PreMatchV", 2, 8000)) << "Confirm did not lead on\n" << Log();
        ASSERT_TRUE(WaitForLine("Match warm-up:", 1, 150000)) << "no match within 150 s\n" << Log();
        ASSERT_TRUE(WaitForScreen("Dummy", 30000)) << "no match screen\n" << Log();
    }

    // The line-up and the kick-off, taken with the keyboard's pass key (it
    // skips the line-up too): grass, both sides' kits and at least ten men
    // in the first pictures, then the ball, which moves once it is taken.
    void CheckKickOff()
    {
        Step("the match: grass, both kits and ten men as the teams line up");
        GamePicture first = WaitForPicture("line-up", 60000, [](const GamePicture &p) { return p.Grass() > 0.3f; });
        ASSERT_GT(first.Grass(), 0.3f) << "no match picture\n" << Log();
        // Men who stand together show as one figure: the most seen in one
        // picture around the kick-off counts.
        size_t mostMen = first.Figures().size();
        int kits = GamePicture::KitColours(first.Figures());

        Step("Z: the ball, and it moves once the kick-off is taken");
        // The kick-off waits for its men; the pass key is pressed until the
        // ball has left its spot by more than the picture's jitter, and the
        // men are counted a few seconds on as they take their places.
        std::vector<PictureBlob> ballAt;
        GamePicture ballShown, moved;
        int after = 0;
        for (int i = 0; i < 45 && after < 5 && game.Running(); i++) {
            if (moved.Empty())
                game.Key("z");
            Sleep(1000);
            GamePicture p = Grab("kick-off");
            std::vector<PictureBlob> men = p.Figures(), balls = p.Balls();
            std::printf("  %.0f%% grass, %zu figures, %d kit colours, %zu ball-like\n", 100 * p.Grass(), men.size(),
                        GamePicture::KitColours(men), balls.size());
            mostMen = std::max(mostMen, men.size());
            kits = std::max(kits, GamePicture::KitColours(men));
            if (!moved.Empty()) {
                after++;
                continue;
            }
            if (p.Grass() < 0.3f || balls.empty())
                continue;
            if (ballAt.empty()) {
                ballAt = balls;
                ballShown = p;
                continue;
            }
            for (const PictureBlob &b : balls) {
                bool near = false;
                for (const PictureBlob &a : ballAt)
                    near = near || (std::abs(a.CentreX() - b.CentreX()) < 8 && std::abs(a.CentreY() - b.CentreY()) < 8);
                if (!near)
                    moved = p;
            }
        }
        EXPECT_GE(mostMen, 10u) << "fewer than ten men in any picture around the kick-off";
        EXPECT_GE(kits, 2) << "both sides' kits are not in the picture";
        ASSERT_FALSE(ballAt.empty()) << "no ball in the picture";
        ASSERT_FALSE(moved.Empty()) << "the ball did not move after the kick-off";
        EXPECT_GT(moved.DifferenceFrom(ballShown), 0.0005f) << "the match picture is frozen";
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

    Step("the mouse: a click on Options opens the options screen, Escape comes back");
    {
        // The "Options" button's middle in the menu's 640 x 480 layout.
        GamePicture p = back;
        game.Click(200 * p.width / 640, 320 * p.height / 480);
        EXPECT_TRUE(WaitForLine("Screen: Options", 1, 10000)) << "the click opened nothing\n" << Log();
        Sleep(1000);
        Grab("options-by-mouse");
        game.Key("Escape");
        EXPECT_TRUE(WaitForLine("Screen: TestScreen", menus + 2, 10000)) << "Escape did not return to the menu";
        Sleep(1000);
    }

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

// The friendly as a player starts it: chosen on the keyboard alone from the
// main menu to the kick-off, which the keyboard's pass key takes; the window
// closed then ends the game.
TEST_F(GameWindowTest, AFriendlyChosenByKeysKicksOff)
{
    PlayFriendlyToKickOff();
    if (HasFatalFailure()) {
        KeepGrabs();
        return;
    }
    CheckKickOff();

    Step("close the window: the game ends with exit code 0");
    game.Close();
    int code = game.WaitForExit(kExitLimitMs);
    EXPECT_EQ(code, 0) << (code < 0 ? "still running past the limit after the window was closed" : "") << "\n" << Log();
    if (HasFailure())
        KeepGrabs();
}

// The shortest friendly played to full time in real time: the clock runs,
// the half-time break is skipped with the pass key, the statistics and the
// result screen follow, the result leads back to the main menu and its Quit
// ends the game with exit code 0. Takes the match's length and more.
TEST_F(GameWindowTest, FullTimeAFriendlyReachesItsResultAndTheMenuQuits)
{
    PlayFriendlyToKickOff();
    if (HasFatalFailure()) {
        KeepGrabs();
        return;
    }
    CheckKickOff();

    Step("the match runs to full time (the pass key skips the break; the arrows run now and then)");
    GamePicture last = Grab("match-running");
    int frozen = 0;
    bool stats = false;
    for (int waited = 0; waited < 720000 && game.Running(); waited += 3000) {
        std::string screen = LastScreen();
        if (screen == "MatchScore")
            break;
        if (screen == "MatchStats") {
            // "CONTINUE", then "No" to the replay question.
            if (!stats)
                Step("  the statistics: Return, then No to the replay");
            stats = true;
            Sleep(2000);
            game.Key("Return");
            Sleep(1000);
            continue;
        }
        if (screen == "Dummy") {
            // Now and then the human's man runs, as a player's would: a man
            // left standing on the ball holds play up round him.
            if (waited % 15000 == 0)
                game.Key(waited % 30000 == 0 ? "Right" : "Left", 1500);
            game.Key("z");
        }
        Sleep(3000);
        if (waited % 30000 == 0) {
            GamePicture now = Grab("match");
            frozen = now.DifferenceFrom(last) < 0.0005f ? frozen + 1 : 0;
            EXPECT_LT(frozen, 3) << "the match picture stood still for a minute and a half";
            std::printf("[e2e %6.1f s]   %s, %.0f%% grass; %s\n", game.ElapsedMs() / 1000.0, screen.c_str(),
                        100 * now.Grass(), LastLine("Presentation: ").c_str());
            std::fflush(stdout);
            last = now;
        }
    }
    if (!WaitForScreen("MatchScore", 5000)) {
        KeepGrabs();
        FAIL() << "no result screen\n" << Log();
    }
    Step("the result screen shows");
    Sleep(3000);
    GamePicture result = Grab("result");
    ExpectMenuPicture(result, "the result screen");

    Step("Return on CONTINUE: the main menu");
    ASSERT_TRUE(KeyUntilScreen("Return", "TestScreen", 4, 6000)) << "the result did not lead to the main menu\n" << Log();
    GamePicture menu = WaitForPicture("menu-after-match", 10000, [](const GamePicture &p) { return p.ButtonBlue() > 0.05f; });
    EXPECT_GT(menu.ButtonBlue(), 0.05f) << "the menu's buttons are not drawn";
    Sleep(1000);

    Step("Down to Quit, Return: the game ends with exit code 0");
    for (int i = 0; i < 7; i++) {
        game.Key("Down");
        Sleep(400);
    }
    Grab("menu-quit");
    game.Key("Return");
    int code = game.WaitForExit(10000);
    EXPECT_EQ(code, 0) << (code < 0 ? "still running 10 s after Quit" : "") << "\n" << Log();
    if (HasFailure())
        KeepGrabs();
}

} // namespace
