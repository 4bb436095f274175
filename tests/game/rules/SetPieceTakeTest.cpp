// The taking controls through the set-piece buttons, as a human's pad
// reaches them, and the computer's armed kicks: the kick kind each button
// gives, the power bar's charge, release and full bar, the aim and the
// kick shape, the throw-in run-up and the restless moves; the penalty's
// countdown, full-bar shot and the keeper's dive zone; the kick-off's
// press; the keeper's ball in hands.
#include "Core/file/File.h"
#include "Core/graphics/Blitter3D.h"
#include "Core/system/Timer.h"
#include "game/shell/MatchHooks.h"
#include "game/actions/ActionHooks.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/characters/AnimBank.h"
#include "game/common/FileWrapper.h"
#include "game/common/Tweak.h"
#include "game/control/Aftertouch.h"
#include "game/control/PowerBar.h"
#include "game/control/SetPieceButtons.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/ControlTypes.h"
#include "game/match/DebugDraw.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/BallInHands.h"
#include "game/rules/KickOffTake.h"
#include "game/rules/PenaltyTake.h"
#include "game/rules/SetPieceKick.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceTake.h"
#include "game/shell/FloorHooks.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

int BallOutUp() { return 1; }

// The sounds the match asks for, while a recorder is installed.
std::vector<int> s_sounds;
void RecordSound(int id) { s_sounds.push_back(id); }
struct SoundRecorder {
    ActionHooks saved = *ActionHooks_Get();
    SoundRecorder()
    {
        ActionHooks hooks = saved;
        hooks.audioPlaySound = RecordSound;
        ActionHooks_Set(&hooks);
        s_sounds.clear();
    }
    ~SoundRecorder() { ActionHooks_Set(&saved); }
};

// Team 0 attacks +x; its man 5 takes, its man 0 is the keeper; team 1's
// man 0 keeps goal at a penalty. The taker's pad is slot 0 unless the
// computer takes.
class SetPieceTakeControls : public ::testing::Test {
  protected:
    void SetUp() override
    {
        const std::string data = TestPaths_BuildFile("bin/data");
        ASSERT_FALSE(TestReadFile(data + "/actions/anim44.b64").empty()) << "the build did not make the animations";
        File_SetDataFolder(data.c_str());
        TestEngine_Start(64u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        FileWrapper_Init(nullptr);
        ASSERT_EQ(AnimBank_Load(0), 0);
        FloorHooks_Install();
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        MatchEntities_InitMatch();
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++)
                Footballer_Reset(MatchEntities_GetMan(t, m), ManRef{t, m}, t ? 10.0f : -10.0f, 0.0f, m - 5.0f);
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        savedTweaks = g_tweak;
        SetPieceStateHooks hooks{};
        hooks.kickExecSetSetPieceAim = KickExec_SetSetPieceAim;
        hooks.powerBarPower = PowerBar_GetPower;
        hooks.ballOutZSign = BallOutUp;
        SetPieceState_SetHooks(&hooks);
        SetPieceState_Reset();
        SetPieceState_Init();
        PowerBar_Init();
        Aftertouch_End(0);
    }
    void TearDown() override
    {
        g_tweak = savedTweaks;
        // The game's hooks back, as the test main installed them: later
        // tests in this process run set-piece code through them.
        MatchHooks_Install();
        AnimBank_Unload();
        FileWrapper_DeInit();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }

    static constexpr int kTaker = 5;
    static Footballer *Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }
    static Footballer *Taker() { return Man(0, kTaker); }

    // A restart of the type with the ball and the taker on (x, z).
    static void Begin(int type, float x, float z, int padSlot = 0, int taker = kTaker)
    {
        SetPieceState_SetTeam(0);
        SetPieceState_SetTaker(taker);
        SetPieceState_SetReceiver(-1);
        SetPieceState_SetRestartType(type);
        const Vector4 spot = {x, 0.11f, z, 1.0f};
        SetPieceState_SetBallSpot(&spot);
        const Vector4 at = {x, 0.0f, z, 1.0f};
        SetPieceState_SetTakerSpot(&at);
        Footballer_SetPosition(Man(0, taker), &at);
        SetPieceState_Begin();
        SetPieceState_SetCoverSlot(padSlot);
    }
    // One frame of a held button: the pad sends the hold before the press.
    static void Frame(int held, int pressed, int released)
    {
        if (held == PAD_BUTTON_SHOOT || pressed == PAD_BUTTON_SHOOT) SetPieceButtons_Hold5(Taker());
        if (pressed == PAD_BUTTON_SHOOT) SetPieceButtons_Press5(Taker());
        if (released == PAD_BUTTON_SHOOT) SetPieceButtons_Release5(Taker());
        if (held == PAD_BUTTON_ALTERNATIVE || pressed == PAD_BUTTON_ALTERNATIVE) SetPieceButtons_Hold7(Taker());
        if (pressed == PAD_BUTTON_ALTERNATIVE) SetPieceButtons_Press7(Taker());
        if (released == PAD_BUTTON_ALTERNATIVE) SetPieceButtons_Release7(Taker());
        if (pressed == PAD_BUTTON_PASS) SetPieceButtons_Press6(Taker());
        PowerBar_Update();
    }
    // Press, hold for `frames`, release.
    static float Charge(int button, int frames)
    {
        Frame(0, button, 0);
        for (int i = 0; i < frames; i++) Frame(button, 0, 0);
        const float power = PowerBar_GetPower(0);
        Frame(0, 0, button);
        return power;
    }
    static int Code(const Footballer *f) { return ManAction_GetActionCode(f); }

    TweakVars savedTweaks{};
};

TEST_F(SetPieceTakeControls, EachButtonGivesItsKickKind)
{
    struct Case {
        int type, button, kind;
    } cases[] = {
        {RESTART_GOAL_KICK, PAD_BUTTON_PASS, SETPIECEKICK_GOAL_KICK_PASS},
        {RESTART_GOAL_KICK, PAD_BUTTON_SHOOT, SETPIECEKICK_GOAL_KICK},
        {RESTART_CORNER, PAD_BUTTON_PASS, SETPIECEKICK_CORNER_SHORT},
        {RESTART_CORNER, PAD_BUTTON_SHOOT, SETPIECEKICK_CORNER},
        {RESTART_CORNER, PAD_BUTTON_ALTERNATIVE, SETPIECEKICK_CORNER},
        {RESTART_THROW_IN, PAD_BUTTON_PASS, SETPIECEKICK_THROW_IN_SHORT},
        {RESTART_THROW_IN, PAD_BUTTON_SHOOT, SETPIECEKICK_THROW_IN_LONG},
        {RESTART_FREE_KICK_NEAR, PAD_BUTTON_PASS, SETPIECEKICK_FREE_KICK_PASS},
        {RESTART_FREE_KICK_NEAR, PAD_BUTTON_SHOOT, SETPIECEKICK_FREE_KICK},
        {RESTART_FREE_KICK, PAD_BUTTON_ALTERNATIVE, SETPIECEKICK_FREE_KICK_SECOND},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " button " << c.button);
        PowerBar_Init();
        Begin(c.type, c.type == RESTART_THROW_IN ? 10.0f : 30.0f, c.type == RESTART_THROW_IN ? 34.8f : 20.0f);
        if (c.button == PAD_BUTTON_PASS) {
            Frame(0, PAD_BUTTON_PASS, 0);
        } else {
            const float charged = Charge(c.button, 10);
            EXPECT_GT(charged, 0.0f) << "the bar charged while held";
            EXPECT_NEAR(SetPieceState_GetKickParamsPtr()->power, charged, 0.05f);
        }
        EXPECT_EQ(SetPieceState_GetTakeStep(), TAKESTEP_KICK_CHOSEN);
        EXPECT_EQ(SetPieceState_GetKickKind(), c.kind);
        EXPECT_FLOAT_EQ(SetPieceState_GetKickParamsPtr()->direction, SetPieceState_GetAimAngle());
        SetPieceTake_Update();
        EXPECT_EQ(SetPieceState_GetTakeStep(), TAKESTEP_KICK_POSTED);
        EXPECT_EQ(Code(Taker()), ACTION_SET_PIECE_KICK);
        // Nothing more once the kick is posted.
        Frame(0, PAD_BUTTON_PASS, 0);
        EXPECT_EQ(SetPieceState_GetKickKind(), c.kind);
    }
}

TEST_F(SetPieceTakeControls, TheKickButtonOpensTheAftertouchAndTheBar)
{
    Begin(RESTART_FREE_KICK, 30.0f, 10.0f);
    // A hold before the press does nothing at the aim.
    SetPieceButtons_Hold5(Taker());
    EXPECT_EQ(PowerBar_GetState(0), POWERBAR_IDLE);
    SetPieceButtons_Press5(Taker());
    EXPECT_EQ(SetPieceState_GetTakeStep(), TAKESTEP_POWER_BAR);
    EXPECT_EQ(Aftertouch_GetState()->kicker, Taker());
    // Released, the bar does not charge on into play.
    Charge(PAD_BUTTON_SHOOT, 5);
    EXPECT_NE(PowerBar_GetState(0), POWERBAR_CHARGING);
}

TEST_F(SetPieceTakeControls, AFullBarKicksWithoutTheRelease)
{
    for (int button : {PAD_BUTTON_SHOOT, PAD_BUTTON_ALTERNATIVE}) {
        PowerBar_Init();
        Begin(RESTART_CORNER, 52.0f, 34.0f);
        Frame(0, button, 0);
        int frames = 0;
        while (SetPieceState_GetTakeStep() == TAKESTEP_POWER_BAR && frames < 500) {
            Frame(button, 0, 0);
            SetPieceTake_Update();
            frames++;
        }
        EXPECT_EQ(SetPieceState_GetTakeStep(), TAKESTEP_KICK_CHOSEN) << button;
        EXPECT_EQ(SetPieceState_GetKickKind(), SETPIECEKICK_CORNER) << button;
        // The bar's power at the frame it reached the full mark.
        const float full = PowerBar_GetFullMark(Taker());
        EXPECT_GE(SetPieceState_GetKickParamsPtr()->power, full) << button;
        EXPECT_LT(SetPieceState_GetKickParamsPtr()->power, full + 0.05f) << button;
    }
}

TEST_F(SetPieceTakeControls, TheStickTurnsTheAim)
{
    const Vector4 left = {0.0f, 0.0f, 1.0f, 0.0f};
    // With the game camera the stick's direction is the aim at once.
    g_tweak.useGameCamera = 1;
    Begin(RESTART_FREE_KICK, 30.0f, 10.0f);
    SetPieceState_TickElapsed();
    SetPieceButtons_LeftStick(Taker(), &left);
    EXPECT_NEAR(SetPieceState_GetAimAngle(), kPi / 2, 1e-5f);
    EXPECT_FLOAT_EQ(SetPieceState_GetElapsed(), 0.0f);
    // Without it only the stick's x turns it, by the aim step a frame.
    g_tweak.useGameCamera = 0;
    Begin(RESTART_FREE_KICK, 30.0f, 10.0f);
    const float before = SetPieceState_GetAimAngle();
    SetPieceButtons_LeftStick(Taker(), &left);
    EXPECT_FLOAT_EQ(SetPieceState_GetAimAngle(), before);
    const Vector4 right = {0.5f, 0.0f, 0.5f, 0.0f};
    SetPieceButtons_LeftStick(Taker(), &right);
    EXPECT_NEAR(SetPieceState_GetAimAngle(), before - FrameTiming_GetFrameScale() * 0.025f * 0.5f, 1e-5f);
    // Not once the bar runs.
    SetPieceButtons_Press5(Taker());
    const float charging = SetPieceState_GetAimAngle();
    SetPieceButtons_LeftStick(Taker(), &right);
    EXPECT_FLOAT_EQ(SetPieceState_GetAimAngle(), charging);
}

TEST_F(SetPieceTakeControls, AimClampAndTheThrowInLimit)
{
    // A goal kick turns 95 degrees either side of straight upfield.
    g_tweak.useGameCamera = 1;
    Begin(RESTART_GOAL_KICK, -47.0f, 9.0f);
    const Vector4 back = {-1.0f, 0.0f, -0.1f, 0.0f};
    SetPieceButtons_LeftStick(Taker(), &back);
    EXPECT_NEAR(SetPieceState_GetAimAngle(), -1.65806f, 1e-4f);
    // A throw-in from the +z line turns 80 degrees either side of straight
    // in; near the goal line of its own half it never aims past the line to
    // 2.5 m inside the touchline on that goal line.
    struct Case {
        float spotX, x, z, want;
    } cases[] = {
        {10.0f, 1.0f, 0.0f, -0.174533f},
        {10.0f, -1.0f, 0.0f, -2.967060f},
        {10.0f, 0.0f, -1.0f, -kPi / 2},
        {45.0f, 1.0f, 0.0f, std::atan(7.46f / 2.4975f) - kPi / 2},
        {45.0f, -1.0f, 0.0f, -2.967060f},
        {-45.0f, -1.0f, 0.0f, std::atan(-7.46f / 2.4975f) - kPi / 2},
    };
    for (const Case &c : cases) {
        Begin(RESTART_THROW_IN, c.spotX, 34.8f);
        const Vector4 stick = {c.x, 0.0f, c.z, 0.0f};
        SetPieceButtons_LeftStick(Taker(), &stick);
        EXPECT_NEAR(std::remainder(SetPieceState_GetAimAngle() - c.want, 2 * kPi), 0.0f, 1e-4f)
            << c.spotX << ": " << c.x << ", " << c.z;
    }
}

TEST_F(SetPieceTakeControls, TheSecondStickShapesTheKick)
{
    g_tweak.showBall = 1;
    const Vector4 upRight = {1.0f, 0.0f, -1.0f, 0.0f};
    // A goal kick's bend does not change; its loft does.
    Begin(RESTART_GOAL_KICK, -47.0f, 0.0f);
    SetPieceState_SetKickShape(0.0f, 0.5f);
    SetPieceButtons_RightStick(Taker(), &upRight);
    float x, y;
    SetPieceState_GetKickShape(&x, &y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.75f);
    // A corner's (0.9, 0.9) nudged up: y held at 1, then scaled to length 1.
    Begin(RESTART_CORNER, 52.0f, 34.0f);
    SetPieceState_SetKickShape(0.9f, 0.9f);
    const Vector4 up = {0.0f, 0.0f, -1.0f, 0.0f};
    SetPieceButtons_RightStick(Taker(), &up);
    SetPieceState_GetKickShape(&x, &y);
    EXPECT_NEAR(x, 0.9f / std::sqrt(1.81f), 1e-6f);
    EXPECT_NEAR(y, 1.0f / std::sqrt(1.81f), 1e-6f);
    // With "Show ball" off the second stick is not routed.
    g_tweak.showBall = 0;
    SetPieceButtons_RightStick(Taker(), &upRight);
    float x2, y2;
    SetPieceState_GetKickShape(&x2, &y2);
    EXPECT_FLOAT_EQ(x2, x);
    EXPECT_FLOAT_EQ(y2, y);
}

TEST_F(SetPieceTakeControls, RestlessAfterEightSecondsWithoutInput)
{
    Begin(RESTART_FREE_KICK, 30.0f, 10.0f);
    SetPieceTake_Update();
    EXPECT_EQ(Code(Taker()), ACTION_STAND_TAKER);
    const Vector4 stick = {0.3f, 0.0f, 0.2f, 0.0f};
    int restlessAt = -1, frames = 0;
    for (; frames < 1000 && restlessAt < 0; frames++) {
        // The stick touched once 4 s in starts the wait again.
        if (frames == 4000 / FrameTiming_GetMsPerFrame()) SetPieceButtons_LeftStick(Taker(), &stick);
        SetPieceState_TickElapsed();
        SetPieceTake_Update();
        if (Code(Taker()) == ACTION_SET_PIECE_RESTLESS) restlessAt = frames;
    }
    ASSERT_GE(restlessAt, 0);
    const float seconds = (float)(restlessAt + 1) * (float)FrameTiming_GetMsPerFrame() * 0.001f;
    EXPECT_NEAR(seconds, 12.0f, 0.1f);
    EXPECT_LT(SetPieceState_GetElapsed(), 0.1f);
}

TEST_F(SetPieceTakeControls, ThrowInRunUpRules)
{
    struct Case {
        float x;
        float walked;
        float aimX;
        int runUp;
    } cases[] = {
        {10.0f, 0.0f, 1.0f, 1},  // aimed up the line for 3 s
        {10.0f, 3.1f, 1.0f, 0},  // walked back more than 3 m already
        {10.0f, 0.0f, 0.0f, 0},  // aimed into the pitch
        {47.0f, 0.0f, 1.0f, 0},  // near the goal line
        {-40.0f, 0.0f, 1.0f, 1}, // in the own half, up the line
    };
    g_tweak.useGameCamera = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " walked " << c.walked << " aim " << c.aimX);
        Begin(RESTART_THROW_IN, c.x, 34.8f);
        SetPieceState_AddAccumulator(c.walked);
        const Vector4 stick = {c.aimX, 0.0f, -1.0f + std::fabs(c.aimX), 0.0f};
        SetPieceButtons_LeftStick(Taker(), &stick);
        int at = -1;
        for (int f = 0; f < 200 && at < 0; f++) {
            SetPieceState_TickElapsed();
            SetPieceTake_Update();
            if (SetPieceState_GetTakeStep() == TAKESTEP_THROW_RUN_UP) at = f;
        }
        EXPECT_EQ(at >= 0, c.runUp == 1);
        if (at >= 0) {
            EXPECT_EQ(Code(Taker()), ACTION_THROW_IN_RUN_UP);
            EXPECT_NEAR((float)(at + 1) * (float)FrameTiming_GetMsPerFrame() * 0.001f, 3.0f, 0.05f);
        }
    }
    // The computer runs up at once while short of its wanted distance.
    Begin(RESTART_THROW_IN, 10.0f, 34.8f, -1);
    SetPieceState_SetRunUpDistance(4.0f);
    SetPieceTake_Update();
    EXPECT_EQ(SetPieceState_GetTakeStep(), TAKESTEP_THROW_RUN_UP);
}

TEST_F(SetPieceTakeControls, ComputerFiresWithAndWithoutTheBar)
{
    // With the bar it charges to the target power first.
    Begin(RESTART_CORNER, 52.0f, 34.0f, -1);
    SetPieceState_ArmCpuKick(0.4f, SETPIECEKICK_CORNER, 1);
    int frames = 0;
    while (SetPieceState_GetTakeStep() == TAKESTEP_AIM && frames < 200) {
        SetPieceTake_Update();
        PowerBar_Update();
        frames++;
    }
    EXPECT_GT(frames, 3);
    EXPECT_GE(PowerBar_GetPower(0), 0.4f);
    EXPECT_EQ(SetPieceState_GetKickKind(), SETPIECEKICK_CORNER);
    SetPieceTake_Update();
    EXPECT_EQ(Code(Taker()), ACTION_SET_PIECE_KICK);
    // Without it the kind is taken the same frame; the kick's direction and
    // power stay as the computer wrote them.
    Begin(RESTART_GOAL_KICK, -47.0f, 0.0f, -1);
    SetPieceState_SetKickParams(SETPIECEKICK_NONE, 0.3f, 0.8f, 0.0f, 1.0f);
    SetPieceState_ArmCpuKick(0.0f, SETPIECEKICK_GOAL_KICK_PASS, 0);
    SetPieceTake_Update();
    EXPECT_EQ(SetPieceState_GetTakeStep(), TAKESTEP_KICK_CHOSEN);
    EXPECT_EQ(SetPieceState_GetKickKind(), SETPIECEKICK_GOAL_KICK_PASS);
    EXPECT_FLOAT_EQ(SetPieceState_GetKickParamsPtr()->power, 0.8f);
    EXPECT_FLOAT_EQ(SetPieceState_GetKickParamsPtr()->direction, 0.3f);
    // A human's buttons do nothing for a computer's goal kick or throw-in
    // second button: it is not routed.
    EXPECT_EQ(SetPieceButtons_Lookup(SETPIECEBUTTON_PRESS_ALTERNATIVE, RESTART_GOAL_KICK, SETPIECEROLE_TAKER_SIDE).button,
              nullptr);
    EXPECT_EQ(SetPieceButtons_Lookup(SETPIECEBUTTON_PRESS_ALTERNATIVE, RESTART_THROW_IN, SETPIECEROLE_TAKER_SIDE).button,
              nullptr);
}

TEST_F(SetPieceTakeControls, ComputerSteersTheAimAndShapeByTheStep)
{
    g_tweak.useGameCamera = 0;
    Begin(RESTART_FREE_KICK, 30.0f, 10.0f, -1);
    const float start = SetPieceState_GetAimAngle();
    SetPieceState_SetKickParams(SETPIECEKICK_NONE, start + 0.1f, 0.5f, 0.6f, -0.6f);
    SetPieceState_SetKickShape(0.0f, 0.0f);
    SetPieceTake_Update();
    EXPECT_NEAR(SetPieceState_GetAimAngle(), start + 0.025f, 1e-5f);
    float x, y;
    SetPieceState_GetKickShape(&x, &y);
    EXPECT_NEAR(x, 0.25f, 1e-6f);
    EXPECT_NEAR(y, -0.2f, 1e-6f) << "the loft floor";
    EXPECT_FLOAT_EQ(KickExec_GetSetPieceAim(), start + 0.1f) << "the aim shown is the wanted one";
    int computer = 0, aim = 0, loft = 0, bend = 0;
    for (int i = 0; i < 4; i++) SetPieceTake_Update();
    SetPieceTake_GetCpuAimState(&computer, &aim, &loft, &bend);
    EXPECT_EQ(computer, 1);
    EXPECT_EQ(aim, 1);
    EXPECT_EQ(loft, 1) << "reached the clamped shape";
    EXPECT_EQ(bend, 1);
    SetPieceState_GetKickShape(&x, &y);
    EXPECT_NEAR(x, 0.6f, 1e-6f);
}

TEST_F(SetPieceTakeControls, TakerStandsBehindTheBallAlongTheAim)
{
    g_tweak.useGameCamera = 1;
    Begin(RESTART_CORNER, 52.0f, -34.0f);
    SetPieceTake_Update();
    const Vector4 *p = Footballer_GetPosition(Taker());
    const float aim = SetPieceState_GetAimAngle();
    EXPECT_NEAR(p->x, 52.0f - 2.0f * std::cos(aim), 1e-4f);
    EXPECT_NEAR(p->z, -34.0f - 2.0f * std::sin(aim), 1e-4f);
    EXPECT_NEAR(std::remainder(Footballer_GetHeading(Taker()) - aim, 2 * kPi), 0.0f, 1e-4f);
    // Without the game camera, far from his start spot, he walks there.
    g_tweak.useGameCamera = 0;
    Begin(RESTART_FREE_KICK, 30.0f, 10.0f);
    const Vector4 away = {20.0f, 0.0f, 20.0f, 1.0f};
    Footballer_SetPosition(Taker(), &away);
    SetPieceTake_Update();
    EXPECT_EQ(Code(Taker()), ACTION_SET_PIECE_WALK_TO_BALL);
}

// The development overlay rings the taker of an aimed restart at the
// restart's distance from the ball (drawn last); a penalty gets none.
TEST_F(SetPieceTakeControls, TheDebugCirclesRingTheTaker)
{
    Begin(RESTART_CORNER, 52.0f, 34.0f);
    const Vector4 at = {49.0f, 0.0f, 31.0f, 1.0f};
    Footballer_SetPosition(Taker(), &at);
    SetPieceTake_DrawDebug();
    const Blitter3DLine *lines = nullptr;
    const int n = DebugDraw_GetLastBatch(&lines);
    ASSERT_GT(n, 8);
    for (int i = 0; i < n; i++) {
        EXPECT_NEAR(std::hypot(lines[i].end1[0] - at.x, lines[i].end1[2] - at.z), SetPieceState_GetTypeParam(), 1e-3f);
        EXPECT_EQ(lines[i].colour1, SETPIECETAKE_DEBUG_DISTANCE_COLOUR);
    }
    // A line drawn before stays the last thing drawn at a penalty.
    const Vector4 a = {0.0f, 0.0f, 0.0f, 1.0f}, b = {1.0f, 0.0f, 0.0f, 1.0f};
    DebugColour c;
    DebugDraw_SetSolidColour(&c, 0xFF123456u);
    DebugDraw_Line(&a, &b, &c);
    Begin(RESTART_PENALTY, 41.46f, 0.0f);
    SetPieceTake_DrawDebug();
    ASSERT_EQ(DebugDraw_GetLastBatch(&lines), 1);
    EXPECT_EQ(lines[0].colour1, 0xFF123456u);
}

// ---- penalty ----------------------------------------------------------------

TEST_F(SetPieceTakeControls, PenaltyCountdownThenAFullBarShoots)
{
    Begin(RESTART_PENALTY, 41.46f, 0.0f);
    PenaltyTake_Begin();
    // Nothing before the countdown is over.
    SetPieceButtons_Press5(Taker());
    SetPieceButtons_Hold5(Taker());
    EXPECT_EQ(PowerBar_GetState(0), POWERBAR_IDLE);
    int frames = 0;
    while (SetPieceState_GetPenaltyStep() == PENALTYSTEP_COUNTDOWN && frames < 500) {
        PenaltyTake_Update();
        frames++;
    }
    EXPECT_NEAR((float)frames * (float)FrameTiming_GetMsPerFrame() * 0.001f, 3.0f, 0.1f);
    EXPECT_EQ(SetPieceState_GetPenaltyStep(), PENALTYSTEP_AIM);
    EXPECT_EQ(Code(Man(1, 0)), ACTION_WAIT_THEN_PLAY) << "the keeper waits in his stance";
    // The stick aims within 60 degrees of the goal.
    const Vector4 wide = {0.0f, 0.0f, 1.0f, 0.0f};
    SetPieceButtons_LeftStick(Taker(), &wide);
    EXPECT_NEAR(SetPieceState_GetAimAngle(), kPi / 3, 1e-4f);
    // Held to a full bar: the shot without the release.
    SetPieceButtons_Press5(Taker());
    EXPECT_EQ(Aftertouch_GetKind(), AFTERTOUCH_DIRECT_FREE_KICK);
    frames = 0;
    while (SetPieceState_GetPenaltyStep() == PENALTYSTEP_AIM && frames < 500) {
        SetPieceButtons_Hold5(Taker());
        PowerBar_Update();
        frames++;
    }
    EXPECT_EQ(SetPieceState_GetPenaltyStep(), PENALTYSTEP_SHOT_TAKEN);
    EXPECT_EQ(SetPieceState_GetKickKind(), SETPIECEKICK_PENALTY);
    EXPECT_GE(SetPieceState_GetKickParamsPtr()->power, PowerBar_GetFullMark(Taker()));
    EXPECT_EQ(Code(Taker()), ACTION_SET_PIECE_KICK);
    EXPECT_NE(PowerBar_GetState(0), POWERBAR_CHARGING);
}

// One sound as the penalty's countdown ends, one as a period's kick-off
// is ready to be taken; none before and none again.
TEST_F(SetPieceTakeControls, SoundsMarkTheCountdownsEndAndTheKickOffsReadiness)
{
    SoundRecorder recorder;
    Begin(RESTART_PENALTY, 41.46f, 0.0f);
    PenaltyTake_Begin();
    for (int frames = 0; SetPieceState_GetPenaltyStep() == PENALTYSTEP_COUNTDOWN && frames < 500; frames++) {
        EXPECT_TRUE(s_sounds.empty());
        PenaltyTake_Update();
    }
    EXPECT_EQ(s_sounds, std::vector<int>{PENALTYTAKE_SOUND_COUNTDOWN_OVER});
    for (int i = 0; i < 10; i++) PenaltyTake_Update();
    EXPECT_EQ(s_sounds.size(), 1u);

    s_sounds.clear();
    Begin(RESTART_KICKOFF_PERIOD, 0.0f, 0.0f, -1);
    SetPieceState_SetKickOffStep(KICKOFFSTEP_START);
    for (int frames = 0; SetPieceState_GetRestartType() == RESTART_KICKOFF_PERIOD && frames < 2000; frames++) {
        EXPECT_TRUE(s_sounds.empty());
        KickOffTake_Update();
        SetPieceState_TickElapsed();
    }
    EXPECT_EQ(SetPieceState_GetRestartType(), RESTART_KICKOFF_AFTER_GOAL);
    EXPECT_EQ(s_sounds, std::vector<int>{KICKOFFTAKE_SOUND_READY});
    for (int i = 0; i < 100; i++) KickOffTake_Update();
    EXPECT_EQ(s_sounds.size(), 1u);
}

TEST_F(SetPieceTakeControls, PenaltyReleaseShootsForTheTakingSideOnly)
{
    Begin(RESTART_PENALTY, 41.46f, 0.0f);
    SetPieceState_SetPenaltyStep(PENALTYSTEP_AIM);
    SetPieceButtons_Press5(Taker());
    for (int i = 0; i < 5; i++) {
        SetPieceButtons_Hold5(Taker());
        PowerBar_Update();
    }
    // The defending keeper's release is no shot.
    PenaltyTake_Shoot(Man(1, 0));
    EXPECT_EQ(SetPieceState_GetPenaltyStep(), PENALTYSTEP_AIM);
    const float power = PowerBar_GetPower(0);
    SetPieceButtons_Release5(Taker());
    EXPECT_EQ(SetPieceState_GetPenaltyStep(), PENALTYSTEP_SHOT_TAKEN);
    EXPECT_FLOAT_EQ(SetPieceState_GetKickParamsPtr()->power, power);
}

TEST_F(SetPieceTakeControls, KeeperDiveZoneFromHisStick)
{
    Begin(RESTART_PENALTY, 41.46f, 0.0f);
    PenaltyTake_Begin();
    Footballer *keeper = Man(1, 0);
    // Pressed before the stick moved: zone 7.
    SetPieceButtons_Press6(keeper);
    EXPECT_EQ(SetPieceState_GetZone(), PENALTYTAKE_ZONE_IDLE);
    EXPECT_EQ(PenaltyTake_IsKeeperZoneChosen(), 1);
    // The 8 compass points of his stick (sector 4 = +x, sectors turn
    // clockwise seen from above: 8 is -z).
    struct Case {
        float x, z;
        int zone;
    } cases[] = {
        {0.0f, 1.0f, 8},  {1.0f, 1.0f, 5},   {1.0f, 0.0f, 4},  {1.0f, -1.0f, 3},
        {0.0f, -1.0f, 6}, {-1.0f, -1.0f, 0}, {-1.0f, 0.0f, 1}, {-1.0f, 1.0f, 2},
    };
    for (const Case &c : cases) {
        const Vector4 stick = {c.x, 0.0f, c.z, 0.0f};
        SetPieceButtons_LeftStick(keeper, &stick);
        SetPieceButtons_Hold4(keeper);
        EXPECT_EQ(SetPieceState_GetZone(), c.zone) << c.x << ", " << c.z;
    }
    // The taker's stick is not the keeper's.
    const Vector4 idle{};
    Footballer_SetStickInput(keeper, &idle);
    SetPieceState_SetZone(PENALTYTAKE_ZONE_IDLE);
    SetPieceButtons_Hold4(keeper);
    EXPECT_EQ(SetPieceState_GetZone(), PENALTYTAKE_ZONE_IDLE) << "a hold with the stick idle keeps the zone";
    // At the kick, with an auxiliary man, the zone comes from his stick.
    const Vector4 right = {1.0f, 0.0f, 0.0f, 0.0f};
    Footballer_SetStickInput(keeper, &right);
    SetPieceState_SetAuxSlot(-1);
    PenaltyTake_KeeperZoneFromStick();
    EXPECT_EQ(SetPieceState_GetZone(), PENALTYTAKE_ZONE_IDLE);
    SetPieceState_SetAuxSlot(0);
    PenaltyTake_KeeperZoneFromStick();
    EXPECT_EQ(SetPieceState_GetZone(), 4);
}

// ---- kick-off and the keeper's ball -----------------------------------------

TEST_F(SetPieceTakeControls, KickOffWaitsForTheHumansPress)
{
    Begin(RESTART_KICKOFF_AFTER_GOAL, 0.0f, 0.0f);
    SetPieceState_SetKickOffStep(KICKOFFSTEP_START);
    // A press while the kick-off starts is too early.
    SetPieceButtons_Press5(Taker());
    EXPECT_EQ(SetPieceState_GetKickOffStep(), KICKOFFSTEP_START);
    for (int i = 0; i < 200; i++) {
        KickOffTake_Update();
        SetPieceState_TickElapsed();
    }
    EXPECT_EQ(SetPieceState_GetKickOffStep(), KICKOFFSTEP_WAITING) << "a human one waits past 1.75 s";
    for (int button : {PAD_BUTTON_SHOOT, PAD_BUTTON_PASS}) {
        SetPieceState_SetKickOffStep(KICKOFFSTEP_WAITING);
        SetPieceState_SetKickKind(SETPIECEKICK_NONE);
        EXPECT_EQ(button == PAD_BUTTON_SHOOT ? SetPieceButtons_Press5(Taker()) : SetPieceButtons_Press6(Taker()), 1);
        EXPECT_EQ(SetPieceState_GetKickKind(), SETPIECEKICK_KICKOFF_PASS);
        EXPECT_EQ(SetPieceState_GetKickOffStep(), KICKOFFSTEP_KICK_CHOSEN);
        KickOffTake_Update();
        EXPECT_EQ(SetPieceState_GetKickOffStep(), KICKOFFSTEP_KICK_POSTED);
        EXPECT_EQ(Code(Taker()), ACTION_SET_PIECE_KICK);
    }
    // The computer kicks off 1.75 s in.
    Begin(RESTART_KICKOFF_AFTER_GOAL, 0.0f, 0.0f, -1);
    SetPieceState_SetKickOffStep(KICKOFFSTEP_START);
    int frames = 0;
    while (SetPieceState_GetKickOffStep() != KICKOFFSTEP_KICK_CHOSEN && frames < 500) {
        KickOffTake_Update();
        SetPieceState_TickElapsed();
        frames++;
    }
    EXPECT_GT(SetPieceState_GetElapsed(), 1.75f);
    EXPECT_LT(SetPieceState_GetElapsed(), 1.75f + 0.05f);
}

class BallInHandsControls : public SetPieceTakeControls {
  protected:
    // The keeper at (x, z) facing upfield, run until he is ready.
    void Ready(float x, float z, int padSlot)
    {
        const Vector4 at = {x, 0.0f, z, 1.0f};
        Footballer_SetPosition(Man(0, 0), &at);
        Footballer_SetHeading(Man(0, 0), 0.0f);
        Begin(RESTART_KEEPER_HOLDS, x, z, padSlot, 0);
        BallInHands_ResetRestart();
        SetPieceState_SetControlStep(CONTROLSTEP_CAUGHT);
        for (int i = 0; i < 5 && !BallInHands_IsReady(); i++) BallInHands_Update();
    }
    static Footballer *Keeper() { return MatchEntities_GetMan(0, 0); }
};

TEST_F(BallInHandsControls, HumanDropKickAndThrowOnceReady)
{
    struct Case {
        int button, kind, aftertouch;
    } cases[] = {
        {PAD_BUTTON_SHOOT, SETPIECEKICK_KEEPER_DROP_KICK, 1},
        {PAD_BUTTON_PASS, SETPIECEKICK_KEEPER_THROW, 0},
    };
    for (const Case &c : cases) {
        Aftertouch_End(0);
        const Vector4 at = {-45.0f, 0.0f, 3.0f, 1.0f};
        Footballer_SetPosition(Keeper(), &at);
        Footballer_SetHeading(Keeper(), kPi);
        Begin(RESTART_KEEPER_HOLDS, at.x, at.z, 0, 0);
        BallInHands_ResetRestart();
        SetPieceState_SetControlStep(CONTROLSTEP_CAUGHT);
        // Not ready yet: ignored.
        c.button == PAD_BUTTON_SHOOT ? SetPieceButtons_Press5(Keeper()) : SetPieceButtons_Press6(Keeper());
        EXPECT_NE(SetPieceState_GetControlStep(), CONTROLSTEP_KICK_POSTED);
        for (int i = 0; i < 5 && !BallInHands_IsReady(); i++) BallInHands_Update();
        ASSERT_EQ(BallInHands_IsReady(), 1);
        c.button == PAD_BUTTON_SHOOT ? SetPieceButtons_Press5(Keeper()) : SetPieceButtons_Press6(Keeper());
        EXPECT_EQ(SetPieceState_GetControlStep(), CONTROLSTEP_KICK_POSTED) << c.button;
        EXPECT_EQ(SetPieceState_GetKickKind(), c.kind) << c.button;
        EXPECT_EQ(Code(Keeper()), ACTION_SET_PIECE_KICK) << c.button;
        EXPECT_EQ(Aftertouch_GetState()->kicker == Keeper(), c.aftertouch == 1) << c.button;
        // His choice stands past the countdown.
        for (int i = 0; i < 300; i++) BallInHands_Update();
        EXPECT_EQ(SetPieceState_GetKickKind(), c.kind) << c.button;
    }
}

TEST_F(BallInHandsControls, PutDownAtTheCountdownOrOutsideTheArea)
{
    Ready(-45.0f, 3.0f, 0);
    ASSERT_EQ(BallInHands_IsReady(), 1);
    int frames = 0;
    while (SetPieceState_GetControlStep() != CONTROLSTEP_KICK_POSTED && frames < 1000) {
        BallInHands_Update();
        SetPieceState_TickElapsed();
        frames++;
    }
    EXPECT_NEAR((float)frames * (float)FrameTiming_GetMsPerFrame() * 0.001f, kBallInHandsCountdown, 0.1f);
    EXPECT_EQ(SetPieceState_GetKickKind(), SETPIECEKICK_KEEPER_PUT_DOWN);
    // Ready inside, then out of his area with the ball: down the next frame.
    Ready(-45.0f, 3.0f, 0);
    const Vector4 out = {-36.0f, 0.0f, 3.0f, 1.0f};
    Footballer_SetPosition(Keeper(), &out);
    BallInHands_Update();
    EXPECT_EQ(SetPieceState_GetControlStep(), CONTROLSTEP_KICK_POSTED);
    EXPECT_EQ(SetPieceState_GetKickKind(), SETPIECEKICK_KEEPER_PUT_DOWN);
}

TEST_F(BallInHandsControls, CaughtOutsideHeWalksBackFirst)
{
    Ready(-30.0f, 0.0f, 0);
    // Walked back to the edge of his area, then ready.
    EXPECT_EQ(BallInHands_IsReady(), 1);
    EXPECT_EQ(BallInHands_IsOutsideSafeZone(Footballer_GetPosition(Keeper())), 0);
    EXPECT_EQ(SetPieceState_GetControlStep(), CONTROLSTEP_HOLDING);
    // The stick walks him with the ball and starts his wait again.
    SetPieceState_TickElapsed();
    const Vector4 stick = {1.0f, 0.0f, 0.0f, 0.0f};
    SetPieceButtons_LeftStick(Keeper(), &stick);
    EXPECT_EQ(Code(Keeper()), ACTION_KEEPER_HOLD_POSTURE);
    EXPECT_FLOAT_EQ(SetPieceState_GetElapsed(), 0.0f);
}


// Every man is sent to his spot for the keeper's distribution once, as the
// keeper's ball starts: the spots carry a random jitter and are not drawn
// again every frame.
TEST_F(BallInHandsControls, TheMenAreSentToTheirSpotsOncePerKeepersBall)
{
    const Vector4 sentinel = {99.0f, 0.0f, 99.0f, 1.0f};
    auto markAll = [&] {
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) SetPiecePos_SetManTarget(&sentinel, t, m);
    };
    auto countMarked = [&] {
        int n = 0;
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) {
                Vector4 v;
                SetPiecePos_GetManTarget(&v, t, m);
                if (v.x == sentinel.x && v.z == sentinel.z) n++;
            }
        return n;
    };
    markAll();
    Ready(-45.0f, 3.0f, 0);
    EXPECT_EQ(countMarked(), 0) << "every man got his spot";
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) {
            Vector4 v;
            SetPiecePos_GetManTarget(&v, t, m);
            EXPECT_LE(std::fabs(v.x), 52.46f) << t << " " << m;
            EXPECT_LE(std::fabs(v.z), 34.8025f) << t << " " << m;
        }
    markAll();
    for (int i = 0; i < 10; i++) BallInHands_Update();
    EXPECT_EQ(countMarked(), 22) << "not again while the keeper holds the same ball";
    // The next keeper's ball sends them again.
    Ready(-45.0f, 3.0f, 0);
    EXPECT_EQ(countMarked(), 0);
}

} // namespace
