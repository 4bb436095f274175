/*
 * Brings up the engine, an animation bank and a 22-man match so that a test can step one
 * footballer's actions frame by frame. The scene holds its ActionBank as a member, so the engine,
 * maths library and animation ids are ready before the scene's constructor resets the match
 * modules and creates the men, and they go down only after its destructor has destroyed them. The
 * men sit in one file-wide table and the footballers and ball in MatchEntities, so two scenes must
 * not be alive at once. A test places a man, launches the ball and then calls Frame repeatedly.
 */
#include "tests/support/ActionScene.h"

#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "game/actions/ActionAttr.h"
#include "game/actions/ActionExec.h"
#include "game/actions/ActionTimer.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/Man.h"
#include "game/common/Tweak.h"
#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallParams.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"
#include "Core/file/File.h"
#include "Core/system/Timer.h"
#include "game/common/FileWrapper.h"
#include "game/shell/FloorHooks.h"
#include "tools/animbank/AnimBankWriter.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

::Man *s_men[2][11];

// Root (bone 0) moving ahead (bank z) and turning; bones 2..43 static.
AnimBankWriterAnim Anim(float length, float ahead, float turn)
{
    AnimBankWriterAnim a;
    a.times = {0.0f, length};
    // Bones 0 and 1 are keyed, so each pass of the loop below pushes two rotations. Bones 2 to 43
    // are static, which makes 43 - 2 + 1 = 42 entries in statics.
    a.ranges = {{0, 1}};
    a.staticRanges = {{2, 43}};
    // The root rests at the bank heading -pi/2, as footballer animations do.
    const float headings[2] = {-1.5707964f, turn - 1.5707964f};
    for (int k = 0; k < 2; k++) {
        // A turn about y by heading h is the quaternion (0, sin(h/2), 0, cos(h/2)). With turn 0.5
        // the root goes from -1.571 to -1.071 rad, while bone 1 keeps the identity.
        a.keys.push_back(AnimBankWriter_PackRotation(0, sinf(headings[k] * 0.5f), 0, cosf(headings[k] * 0.5f)));
        a.keys.push_back(AnimBankWriter_PackRotation(0, 0, 0, 1));
        const float r[4] = {0.0f, 0.0f, k ? ahead : 0.0f, 1.0f};
        a.roots.insert(a.roots.end(), r, r + 4);
    }
    a.statics.assign(42, 0);
    return a;
}

// Copies the bytes to the engine heap, because the writer's vectors die when LoadBank returns
// while the bank stays in use. The extra byte keeps the request above zero for an empty vector.
void *Block(const std::vector<uint8_t> &bytes)
{
    void *b = Heap_Alloc((uint32_t)bytes.size() + 1);
    memcpy(b, bytes.data(), bytes.size());
    return b;
}

bool LoadBank()
{
    // Distances are in centimetres: 60 is the step's 0.6 m. The index here is the clip number that
    // clipOf uses below.
    std::vector<AnimBankWriterAnim> anims = {Anim(340, 0, 0), Anim(340, 60, 0), Anim(340, 30, 0.5f),
                                             Anim(408, 40, 0)};
    std::vector<AnimBankWriterClip> clips;
    for (int16_t k = 0; k < 4; k++) clips.push_back({k, {}, {}});
    std::vector<AnimBankWriterSlot> slots;
    const int16_t clipOf[ACTIONBANK_SLOTS] = {0, 1, 2, 3, 3, 1, 0, 0, 1, 3};
    // Slots past the scene's own ten all play the stand, so the table is full. Slots that share a
    // clip, such as STEP, TIMED and RATE on clip 1, are told apart by the properties set further
    // down.
    for (int i = 0; i < ANIMBANK_SLOTS; i++) {
        const int16_t clip = i < ACTIONBANK_SLOTS ? clipOf[i] : 0;
        const int16_t len = clip == 3 ? 408 : 340;
        slots.push_back({len, {{clip, 0, len, 0, 0}}});
    }
    // The kick: approach, first contact at 170, second at 272, away.
    std::vector<std::vector<AnimBankWriterBallKey>> tracks = {
        {{100, 10, 11, 60}, {170, 10, 11, 70}, {272, 10, 11, 72}, {340, 10, 11, 150}},
        {{100, 10, 11, 60}, {170, 10, 11, 70}, {272, 10, 11, 72}, {340, 10, 11, 150}},
        {{100, 10, 11, 60}, {170, 10, 11, 70}, {340, 10, 11, 150}}};
    // Runs parallel to tracks: entry i names the slot that plays track i. The third track has no
    // key at 272, which is what sets KICK1 apart from KICK.
    std::vector<int32_t> ballSlots = {ACTIONBANK_KICK, ACTIONBANK_KICK8, ACTIONBANK_KICK1};
    std::vector<uint8_t> bank = AnimBankWriter_Bank(anims);
    std::vector<uint8_t> table = AnimBankWriter_Table(clips, slots);
    std::vector<uint8_t> balls = AnimBankWriter_BallTracks(ballSlots, tracks, {408, 408, 408});
    if (AnimBank_ParseBank(Block(bank), (uint32_t)bank.size(), "actions bank") != 0) return false;
    if (AnimBank_ParseTable(Block(table), (uint32_t)table.size(), "actions table") != 0) return false;
    AnimBallPos_Init(nullptr);
    if (AnimBallPos_LoadImage(Block(balls), (uint32_t)balls.size(), 1, "actions balls") != 0) return false;
    AnimBank_BuildIdCache();
    AnimInfo_BuildTable();

    // The test bank's slots mean what this scene says: start from plain rows.
    for (int s = 0; s < ACTIONBANK_SLOTS; s++) {
        // Value initialisation clears every field not set here, so no flag from an earlier row
        // remains under the properties added next.
        AnimPropRow plain{};
        plain.animId = AnimBank_GetAnimId(s);
        plain.playMode = 1;
        plain.rate79 = plain.rate81 = 1.0f;
        plain.direction27 = plain.direction28 = 16;
        AnimFlags_SetRow(s, &plain);
    }
    struct Props {
        int slot;
        int property;
    } props[] = {{ACTIONBANK_KICK8, 8}, {ACTIONBANK_TIMED, 30}, {ACTIONBANK_FLAG3, 3}, {ACTIONBANK_FLAG4, 4},
                 {ACTIONBANK_RATE, 78}, {ACTIONBANK_TURN, 99},  {ACTIONBANK_KICK, 5},  {ACTIONBANK_KICK, 6},
                 {ACTIONBANK_KICK1, 5}, {ACTIONBANK_KICK1, 6}};
    // Each entry reads the stored row, adds one flag and writes it back, so a slot listed twice,
    // such as KICK with 5 and 6, ends up with both.
    for (const Props &p : props) {
        AnimPropRow row = *AnimFlags_GetRow(p.slot);
        AnimFlags_SetRowFlag(&row, p.property, 1);
        if (p.property == 78) row.rate79 = 2.0f;
        AnimFlags_SetRow(p.slot, &row);
    }
    for (int s = 0; s < ACTIONBANK_SLOTS; s++) {
        AnimMoveRow move = *AnimFlags_GetMoveRow(ACTIONBANK_MOVE_BASE + s);
        move.animId = AnimBank_GetAnimId(s);
        move.mirrored = 0;
        AnimFlags_SetMoveRow(ACTIONBANK_MOVE_BASE + s, &move);
    }
    AnimMoveRow mirror = *AnimFlags_GetMoveRow(ACTIONBANK_MIRROR_MOVE);
    mirror.animId = AnimBank_GetAnimId(ACTIONBANK_TURN);
    mirror.mirrored = 1;
    AnimFlags_SetMoveRow(ACTIONBANK_MIRROR_MOVE, &mirror);
    return true;
}

} // namespace

namespace {
// Loads the built animation set through the game's file layer. The files are checked first so that
// a missing or empty one is reported by name and not just as a failed load.
bool LoadDefaultBank()
{
    const std::string folder = TestPaths_BuildFile("bin/data");
    for (const char *name : {"anim44.b64", "anim44.xxx", "AnimData.big", "ballanim.b64"}) {
        if (TestReadFile(folder + "/actions/" + name).empty()) {
            ADD_FAILURE() << "the build did not make " << name;
            return false;
        }
    }
    File_SetDataFolder(folder.c_str());
    FileParams fp;
    File_GetDefaults(&fp);
    File_Init(&fp);
    TimerParams tp;
    Timer_GetDefaults(&tp);
    tp.timerCount = 4;
    Timer_Init(&tp);
    FileWrapper_Init(nullptr);
    return AnimBank_Load(0) == 0;
}
} // namespace

ActionBank::ActionBank(bool defaultSet) : defaultData(defaultSet)
{
    TestEngine_Start(defaultSet ? (64u << 20) : (32u << 20));
    // The ball's step needs the math library.
    MathFunctionsParams p;
    MathTest_FillParams(&p, 1, MathTest_LibraryFolder());
    MathFunctions_Init(&p);
    loaded = defaultSet ? LoadDefaultBank() : LoadBank();
    // EXPECT lets the constructor run on after a failure, so the test is marked failed but its
    // body still runs; it can look at loaded.
    EXPECT_TRUE(loaded) << "the action bank did not load";
    // A fresh pool of Men with the default settings.
    Man_Load();
}

ActionBank::~ActionBank()
{
    // The men go before the animations they play, and the engine stops only after both have been
    // unloaded.
    Man_UnLoad();
    AnimFlags_RestoreDefaults();
    AnimBank_Unload();
    if (defaultData) {
        FileWrapper_DeInit();
        File_SetDataFolder(nullptr);
    }
    TestEngine_Stop();
    if (MathFunctions_IsInitialised()) MathFunctions_DeInit();
}

int ActionBank::Anim(int slot) { return AnimBank_GetAnimId(slot); }

void ActionBank::RouteKicks(int slot)
{
    auto route = [slot](int move) {
        AnimMoveRow row = *AnimFlags_GetMoveRow(move);
        row.animId = AnimBank_GetAnimId(slot);
        row.mirrored = 0;
        AnimFlags_SetMoveRow(move, &row);
    };
    // Each table row names a standing move and has a run variant, and both must be routed or a
    // running kick would play another animation. Clearing mirrored makes the slot play as written.
    for (int i = 0; i < KICKEXEC_ROWS; i++) {
        route(KickExec_GetRow(i)->anim);
        route(KickExec_RunVariant(KickExec_GetRow(i)->anim));
    }
    for (int m = 911; m <= 918; m++) route(m);
    route(269);
}

void ActionBank::SetProperty(int slot, int property, bool on)
{
    // Works on a copy of the row, so the slot's other properties survive and nothing changes until
    // the row is written back.
    AnimPropRow row = *AnimFlags_GetRow(slot);
    AnimFlags_SetRowFlag(&row, property, on ? 1 : 0);
    AnimFlags_SetRow(slot, &row);
}

ActionScene::ActionScene(bool defaultData) : bank(defaultData)
{
    FloorHooks_Install(); // the lower folders reach the ones above as in the game
    // A fixed seed and a restarted sequence give each scene the same random draws, whatever ran
    // before it.
    CRand_Seed(1);
    GameRandom_ResetSequence();
    FrameTiming_SetGameSpeed(100);
    FrameTiming_Init();
    Tweak_ResetValues();
    Ball_ComputePhysicsConstants();
    BallParams_Reset();
    BallGuide_Init();
    MatchEntities_Reset();
    MatchPhase_Reset();
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    Possession_Init();
    ManAction_Init();
    ActionAttr_Build();
    BallPath_Init();
    // The match's Men: a fresh pool, animation step of the frame timing, the
    // stand as the animation a Man falls back to.
    ManLoadParams load;
    Man_GetDefaultLoadParams(&load);
    // Read after FrameTiming has been set to speed 100 above, so the men advance 34 ms a tick and
    // a 340 ms animation lasts ten ticks.
    load.animStep = FrameTiming_GetFrameMsInt();
    load.defaultAnim = defaultData ? AnimFlags_GetMoveRow(0)->animId : Anim(ACTIONBANK_STAND);
    Man_Load(&load);
    ManDesc desc;
    Man_InitDesc(&desc);
    desc.height = 1.85f;
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) {
            Footballer *f = Man(t, s);
            // Team 0 stands at x -10 to 0 and team 1 at x 10 to 20, with z from -15 to 15. Slot 7
            // of team 1, for example, is at x 17, z 6.
            Footballer_Reset(f, ManRef{t, s}, (t ? 10.0f : -10.0f) + (float)s, 0.0f, (float)(s - 5) * 3.0f);
            s_men[t][s] = Man_Create(&desc);
            Footballer_SetMan(f, s_men[t][s]);
        }
    LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0, 0, 0, 0});
}

ActionScene::~ActionScene()
{
    // The bank member is destroyed after this body, so the men are handed back while their pool
    // still exists.
    for (auto &team : s_men)
        for (::Man *&m : team) {
            Man_Destroy(m);
            m = nullptr;
        }
    // The footballers live in MatchEntities and outlast the scene, so they must not keep pointers
    // to the destroyed men.
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) Footballer_SetMan(Man(t, s), nullptr);
}
Footballer *ActionScene::Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }
BallState *ActionScene::Ball() { return MatchEntities_GetBall(); }

void ActionScene::LaunchBall(const Vector4 &position, const Vector4 &velocity)
{
    Ball_Reset(Ball(), &position);
    // A zero launch skips this and leaves the ball as Ball_Reset put it; w is not looked at.
    if (velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f) Ball_SetVelocity(Ball(), &velocity);
    Ball()->onGround = position.y <= Ball_GetRadius();
    // Comes last because the prediction starts from the position, velocity and ground flag set
    // above.
    BallPath_Predict(Ball());
}

void ActionScene::Place(Footballer *f, float x, float z, float heading)
{
    Vector4 p = {x, 0.0f, z, 1.0f};
    Footballer_SetPosition(f, &p);
    Footballer_SetHeading(f, heading);
}

void ActionScene::Frame(Footballer *f)
{
    // The resets clear the last frame's state before the executor runs, and an action it starts is
    // already animated in this same frame. Only this man is stepped; no ball step is called here.
    FootballerAnim_ResetFrame(f);
    ManAction_FrameReset(f);
    ActionExec_Update(Ball(), f);
    AnimStep(f);
}

void ActionScene::PlaceMan(Footballer *f)
{
    // As the match physics step: a handed-over chain starts whole.
    if (Footballer_GetChain(f)->built) FootballerAnim_BeginPlanStep(f);
    else FootballerAnim_BeginStep(f);
}

void ActionScene::AnimStep(Footballer *f)
{
    // The step must begin before the update and end after it, since EndStep takes back the root
    // motion that the update produced. Calling PlaceMan separately just before this would begin
    // the step twice.
    PlaceMan(f);
    ActionTimer_UpdateMan(f);
    FootballerAnim_EndStep(f);
}
