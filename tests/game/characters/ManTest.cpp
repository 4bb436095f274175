// The Man: pool and lifecycle, playback on a Man over a small bank parsed in
// memory, and the per-footballer step that turns root motion into where the
// footballer is and will be.
#include "game/characters/AnimFacing.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"

#include "Core/system/Heap.h"
#include "game/common/DebugMenu.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/match/ActionPlan.h"
#include "game/ai/CpuPad.h"
#include "game/characters/AnimFlags.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/PadSlot.h"
#include "game/control/Selection.h"
#include "game/data/MatchInfo.h"
#include "game/data/Competition.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/Heading.h"
#include "game/match/MatchEntities.h"
#include "game/shell/FloorHooks.h"
#include "tests/game/characters/AnimBankFixture.h"
#include "tests/support/TestEngine.h"
#include "tools/animbank/AnimBankWriter.h"

#include "tests/support/TestRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float kRest = -1.5707964f; // the bank's rest heading of the root

enum Slot {
    SLOT_FORWARD = 0, // 100 ms: 100 cm ahead and 30 cm to the side; events 2 at 40, 3 at 60
    SLOT_TURN = 1,    // 100 ms: turns 0.5 rad on the spot
    SLOT_STAND = 2,   // 200 ms, no motion
    SLOT_TWO = 3,     // the forward clip, then the turn
    SLOT_PLAIN = 4,   // the forward clip whole
};

void *Block(const std::vector<uint8_t> &bytes)
{
    void *b = Heap_Alloc((uint32_t)bytes.size() + 1);
    memcpy(b, bytes.data(), bytes.size());
    return b;
}

class ManTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FloorHooks_Install();
        TestEngine_Start(32u << 20);
        std::vector<AnimBankWriterAnim> anims = {
            AnimFixture_Anim({0, 100}, {0, 0, 0, 30, 0, 100}, {kRest, kRest}),
            AnimFixture_Anim({0, 100}, {0, 0, 0, 0, 0, 0}, {kRest, kRest + 0.5f}),
            AnimFixture_Anim({0, 200}, {0, 0, 0, 0, 0, 0}, {kRest, kRest}),
        };
        std::vector<AnimBankWriterClip> clips = {{0, {40}, {60}}, {1, {}, {}}, {2, {}, {}}};
        std::vector<AnimBankWriterSlot> slots(ANIMBANK_SLOTS, AnimBankWriterSlot{100, {{0, 0, 100, 0, 0}}});
        slots[SLOT_TURN] = {100, {{1, 0, 100, 0, 0}}};
        slots[SLOT_STAND] = {200, {{2, 0, 200, 0, 0}}};
        slots[SLOT_TWO] = {200, {{0, 0, 100, 0, 0}, {1, 0, 100, 0, 0}}};
        const std::vector<uint8_t> bank = AnimBankWriter_Bank(anims);
        const std::vector<uint8_t> table = AnimBankWriter_Table(clips, slots);
        AnimFacing_Init();
        ASSERT_EQ(AnimBank_ParseBank(Block(bank), (uint32_t)bank.size(), "bank"), 0);
        ASSERT_EQ(AnimBank_ParseTable(Block(table), (uint32_t)table.size(), "table"), 0);
        AnimBank_BuildIdCache();
        AnimInfo_BuildTable();
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        p.defaultAnim = Id(SLOT_STAND);
        p.homeStrip = p.awayStrip = 0;
        Man_Load(&p);
    }
    void TearDown() override
    {
        Man_UnLoad();
        AnimBank_Unload();
        TestEngine_Stop();
    }
    static int Id(int slot) { return AnimBank_GetAnimId(slot); }
    static Man *NewMan()
    {
        ManDesc d;
        Man_InitDesc(&d);
        d.height = 1.85f;
        return Man_Create(&d);
    }
};

TEST_F(ManTest, PoolHandsOutRecordsInOrderAndRefusesTheFortySixth)
{
    Man *men[MAN_POOL_SIZE];
    for (int i = 0; i < MAN_POOL_SIZE; i++) {
        men[i] = NewMan();
        ASSERT_NE(men[i], nullptr) << i;
        if (i) {
            EXPECT_EQ(men[i], men[i - 1] + 1) << i;
        }
    }
    EXPECT_EQ(Man_GetActiveCount(), MAN_POOL_SIZE);
    EXPECT_EQ(Man_GetFirst(), men[MAN_POOL_SIZE - 1]); // pushed at the front
    // The pool is used up: creation fails cleanly.
    EXPECT_EQ(NewMan(), nullptr);
    EXPECT_EQ(Man_GetActiveCount(), MAN_POOL_SIZE);
    // A released record is the next one handed out, with fresh values.
    Man_SetPosition(men[7], 5, 5, 5);
    Man_Destroy(men[7]);
    Man_Destroy(men[7]); // a second release is ignored
    EXPECT_EQ(Man_GetActiveCount(), MAN_POOL_SIZE - 1);
    Man *again = NewMan();
    EXPECT_EQ(again, men[7]);
    Vector4 p;
    Man_GetPosition(again, &p);
    EXPECT_EQ(p.y, 100.0f);
    EXPECT_EQ(again->fresh, 1);
    EXPECT_EQ(again->current.slot, -1);
    EXPECT_EQ(again->pose[0].m[0], 1.0f);
    EXPECT_FLOAT_EQ(Man_GetHeight(again), 1.85f);
    for (const AnimPart &e : again->startRing) EXPECT_EQ(e.clip, -1);
    // A new load empties the active list.
    Man_Load();
    EXPECT_EQ(Man_GetActiveCount(), 0);
    EXPECT_EQ(Man_GetFirst(), nullptr);
    EXPECT_EQ(NewMan(), men[0]);
}

TEST_F(ManTest, KitBodyTypeAndNameFromTheDescription)
{
    struct Case {
        int kind, training, preferAlt, homeStrip;
        int kit, bodyType;
    } cases[] = {
        // A club without finished kits has every style but short keeper
        // sleeves: short outfield sleeves (body 3) unless the long ones are
        // preferred (body 4); keepers in long sleeves (body 0).
        {0, 0, 0, 0, 0, 3}, {1, 0, 0, 0, 1, 0}, {2, 0, 0, 0, 2, 3}, {3, 0, 0, 0, 3, 0},
        {0, 0, 1, 0, 0, 4}, {1, 0, 1, 0, 1, 0}, {0, 1, 0, 0, 0, 5}, {3, 1, 0, 0, 3, 2},
        // A side without a strip and kinds outside the four kit slots wear none.
        {0, 0, 0, 2, -1, 3}, {4, 0, 0, 0, -1, 3}, {-1, 0, 0, 0, -1, 3}, {99, 0, 0, 0, -1, 3},
    };
    for (const Case &c : cases) {
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        p.homeStrip = c.homeStrip;
        p.awayStrip = 0;
        p.training = c.training;
        p.preferAltStyles = c.preferAlt;
        Man_Load(&p);
        ManDesc d;
        Man_InitDesc(&d);
        d.kind = c.kind;
        Man *m = Man_Create(&d);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->kit, c.kit) << c.kind << " " << c.homeStrip;
        EXPECT_EQ(m->desc.bodyType, c.bodyType) << c.kind << " " << c.training << " " << c.preferAlt;
    }
    ManDesc d;
    Man_InitDesc(&d);
    EXPECT_STREQ(d.name, "DEFAULT NAME");
    EXPECT_EQ(d.height, 2.0f);
    EXPECT_EQ(d.playerId, -1);
    strcpy(d.name, "m\xe9nd\xf7z \xff");
    Man *m = Man_Create(&d);
    EXPECT_STREQ(m->desc.name, "M\xc9ND\xf7Z \x9f");
    EXPECT_FLOAT_EQ(m->bodyScale, 2.0f * 0.5405405f);
    EXPECT_EQ(Man_Create(nullptr), nullptr);
}

// Two kits a side with a strip; a second load releases the first load's
// kits, the unload every kit.
TEST_F(ManTest, LoadMakesTheSidesKitsAndUnloadReleasesThem)
{
    struct Case {
        int homeStrip, awayStrip, kits;
    } cases[] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 2}, {0, 2, 2}, {2, 2, 0}};
    for (const Case &c : cases) {
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        p.homeStrip = c.homeStrip;
        p.awayStrip = c.awayStrip;
        Man_Load(&p);
        EXPECT_EQ(Kit_GetLiveCount(), c.kits) << c.homeStrip << " " << c.awayStrip;
    }
    Man_Load();
    Man_UnLoad();
    EXPECT_EQ(Kit_GetLiveCount(), 0);
    EXPECT_EQ(Man_IsLoaded(), 0);
    Man_UnLoad(); // without a load only the flag is cleared
    EXPECT_EQ(Kit_GetLiveCount(), 0);
}

// The first request plays at once whatever its mode; later ones wait for
// their moment: mode 1 the next update, modes 2 and 3 the clip's event
// frames (40 and 60), 5 and the others the end of the animation (100, so
// the update that reaches it).
TEST_F(ManTest, PlayModesStartAtTheirMoment)
{
    struct Case {
        int mode;
        int startUpdate; // update (20 ms each) in which the new animation starts
    } cases[] = {{1, 2}, {2, 3}, {3, 4}, {5, 5}, {0, 5}, {4, 5}};
    for (const Case &c : cases) {
        Man *m = NewMan();
        ASSERT_EQ(ManAnim_Play(m, MANANIM_MODE_QUEUE, Id(SLOT_FORWARD), nullptr), 1);
        EXPECT_EQ(ManAnim_IsFresh(m), 0);
        Man_Update(m); // time 20
        ASSERT_EQ(ManAnim_GetAnimId(m), Id(SLOT_FORWARD));
        ASSERT_EQ(ManAnim_Play(m, c.mode, Id(SLOT_TURN), nullptr), 1);
        int started = 0;
        for (int u = 2; u <= 8 && !started; u++) {
            Man_Update(m);
            if (ManAnim_GetAnimId(m) == Id(SLOT_TURN)) {
                started = u;
                EXPECT_EQ(ManAnim_HasStarted(m), 1);
            }
        }
        EXPECT_EQ(started, c.startUpdate) << "mode " << c.mode;
        Man_Destroy(m);
    }
}

TEST_F(ManTest, QueueHoldsEightAndOtherModesEmptyIt)
{
    Man *m = NewMan();
    ASSERT_EQ(ManAnim_Play(m, 1, Id(SLOT_STAND), nullptr), 1);
    Man_Update(m);
    for (int i = 0; i < MANANIM_QUEUE; i++) EXPECT_EQ(ManAnim_Play(m, 5, Id(SLOT_FORWARD), nullptr), 1);
    EXPECT_EQ(ManAnim_Play(m, 5, Id(SLOT_FORWARD), nullptr), 0);
    EXPECT_EQ(ManAnim_GetQueued(m), MANANIM_QUEUE);
    EXPECT_EQ(m->queue.highWater, MANANIM_QUEUE);
    EXPECT_EQ(ManAnim_Play(m, 3, Id(SLOT_TURN), nullptr), 1);
    EXPECT_EQ(ManAnim_GetQueued(m), 1);
    EXPECT_EQ(ManAnim_Play(m, 1, -7, nullptr), 0);
    EXPECT_EQ(ManAnim_Play(nullptr, 1, Id(SLOT_TURN), nullptr), 0);
}

// A part ending inside an update: the next part starts with the leftover
// time, both play in that update, and the old channel goes at the next.
TEST_F(ManTest, PartEndingInsideAnUpdateHandsOverTheRest)
{
    Man_SetAnimStep(30);
    Man *m = NewMan();
    ASSERT_EQ(ManAnim_Play(m, 1, Id(SLOT_TWO), nullptr), 1);
    for (int u = 0; u < 3; u++) Man_Update(m); // 90 ms of the forward part
    EXPECT_FLOAT_EQ(ManAnim_GetElapsed(m), 90.0f);
    Man_Update(m);
    EXPECT_EQ(m->player.activeCount, 2);
    EXPECT_FLOAT_EQ(ManAnim_GetElapsed(m), 20.0f); // the turn part got 20 of the 30
    EXPECT_EQ(ManAnim_GetAnimId(m), Id(SLOT_TWO));
    EXPECT_EQ(ManAnim_HasStarted(m), 0); // the same animation goes on
    // 10 ms of the forward clip's motion (1 cm/ms ahead, 0.3 to the side).
    Vector4 v;
    Man_GetVelocity(m, &v);
    EXPECT_NEAR(v.x, 0.10f, 1e-4f);
    EXPECT_NEAR(v.z, -0.03f, 1e-4f);
    Man_Update(m);
    EXPECT_EQ(m->player.activeCount, 1);
    // The turn part runs out at 100: the queue is empty, so the default
    // animation follows and the Man is fresh again.
    for (int u = 0; u < 2; u++) Man_Update(m);
    EXPECT_EQ(ManAnim_GetAnimId(m), Id(SLOT_STAND));
    EXPECT_EQ(ManAnim_IsFresh(m), 1);
    EXPECT_EQ(ManAnim_IsFinishing(m), 0);
    for (int u = 0; u < 10 && !ManAnim_IsFinishing(m); u++) Man_Update(m);
    EXPECT_EQ(ManAnim_IsFinishing(m), 1);
    Man_SetAnimStep(20);
}

TEST_F(ManTest, NothingPlayingCountsAsFinishingUnlessQueued)
{
    Man *m = NewMan();
    EXPECT_EQ(ManAnim_IsFinishing(m), 1);
    EXPECT_EQ(ManAnim_GetAnimId(m), -1);
    ASSERT_EQ(ManAnim_Play(m, 1, Id(SLOT_FORWARD), nullptr), 1);
    EXPECT_EQ(ManAnim_IsFinishing(m), 0);
    Man_Update(m);
    EXPECT_EQ(ManAnim_IsFinishing(m), 0);
    EXPECT_EQ(ManAnim_GetAnimId(nullptr), -1);
    EXPECT_EQ(ManAnim_IsFinishing(nullptr), 0);
}

// Man_SetFacing wraps strictly below -pi (the update's wrap is at or
// below); quantised angles go through a 32-bit binary angle.
TEST_F(ManTest, FacingWrapsAndQuantisedAngles)
{
    Man *m = NewMan();
    struct Case {
        float in, out;
    } cases[] = {{-3.1415927f, -3.1415927f}, {-3.2f, -3.2f + 6.2831855f}, {3.3f, 3.3f - 6.2831855f}, {1.0f, 1.0f}};
    for (const Case &c : cases) {
        Man_SetFacing(m, 0.1f, c.in, 0.2f, 1);
        Vector4 r;
        Man_GetFacing(m, &r, 0);
        EXPECT_NEAR(r.y, c.out, 1e-6f) << c.in;
        EXPECT_EQ(r.x, 0.1f);
        EXPECT_EQ(r.z, 0.2f);
        EXPECT_EQ(r.w, 0.0f);
    }
    EXPECT_NEAR(Man_QuantiseAngle(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Man_QuantiseAngle(3.5f), 3.5f - 6.2831855f, 1e-5f); // past pi it wraps
    EXPECT_EQ(Man_QuantiseAngle(NAN), 0.0f);
    // Every active Man turns by his own turn, wrapping at pi: the turn clip
    // takes 3.0 round past pi.
    Man_SetRotation(m, 0, 3.0f, 0);
    ASSERT_EQ(ManAnim_Play(m, 1, Id(SLOT_TURN), nullptr), 1);
    for (int u = 0; u < 5; u++) Man_UpdateAllAndTurn();
    Vector4 r;
    Man_GetRotation(m, &r);
    EXPECT_NEAR(r.y, 3.5f - 6.2831855f, 2e-3f);
}

class FootballerStepTest : public ManTest {
protected:
    // Pads on the given sides (none by default): a side with a pad has a
    // selection record.
    static void NoPads(int side0 = 0, int side1 = 0)
    {
        MatchInfo_ResetPorts();
        if (side0) MatchInfo_SetPort(0, 0, 0, 0);
        if (side1) MatchInfo_SetPort(1, 1, 0, 1);
        PadSlot_Reset();
        Selection_Init();
    }
    Footballer *f = nullptr;
    Man *man = nullptr;
    void SetUp() override
    {
        ManTest::SetUp();
        Tweak_ResetValues();
        Condition_Reset();
        TestRecord_Start(); // the competition kind and match length
        NoPads();
        f = MatchEntities_GetMan(0, 3);
        Footballer_Reset(f, ManRef{0, 3}, 2.0f, 0.0f, -1.0f);
        man = NewMan();
        Footballer_SetMan(f, man);
    }
    void TearDown() override
    {
        Footballer_SetMan(f, nullptr);
        AnimFlags_RestoreDefaults();
        ManTest::TearDown();
    }
    // Animation property 2 (the play mode) and property 4 of a slot.
    static void SetRow(int slot, int playMode, int locked)
    {
        AnimPropRow row = *AnimFlags_GetRow(slot);
        row.animId = Id(slot);
        row.playMode = playMode;
        AnimFlags_SetRowFlag(&row, 4, locked);
        ASSERT_EQ(AnimFlags_SetRow(slot, &row), 1);
    }
    static void SetMove(int move, int slot)
    {
        AnimMoveRow row = *AnimFlags_GetMoveRow(move);
        row.animId = Id(slot);
        row.mirrored = 0;
        ASSERT_EQ(AnimFlags_SetMoveRow(move, &row), 1);
    }
    void Step()
    {
        FootballerAnim_BeginStep(f);
        Man_Update(man);
        FootballerAnim_EndStep(f);
    }
};

// A forward clip moves the footballer by its displacement along his heading
// and a turning one turns him; a mirrored clip negates the side step and
// the turn. The end position and heading worked out when the animation
// starts are where he is when it ends.
TEST_F(FootballerStepTest, RootMotionMovesHimToThePredictedEnd)
{
    struct Case {
        int slot, mirrored;
        float heading;
        float dx, dz, turn; // in his own frame: ahead, to the side (game z)
    } cases[] = {
        {SLOT_FORWARD, 0, 0.0f, 1.0f, -0.3f, 0.0f}, {SLOT_FORWARD, 1, 0.0f, 1.0f, 0.3f, 0.0f},
        {SLOT_FORWARD, 0, 1.2f, 1.0f, -0.3f, 0.0f}, {SLOT_FORWARD, 1, -2.5f, 1.0f, 0.3f, 0.0f},
        // The root turning by +0.5 turns the heading (the negated facing) by -0.5.
        {SLOT_TURN, 0, 0.4f, 0.0f, 0.0f, -0.5f},    {SLOT_TURN, 1, 0.4f, 0.0f, 0.0f, 0.5f},
    };
    for (const Case &c : cases) {
        Footballer_Reset(f, ManRef{0, 3}, 2.0f, 0.0f, -1.0f);
        Footballer_SetMan(f, man);
        Footballer_SetHeading(f, c.heading);
        AnimInfoCopy copy;
        ASSERT_EQ(AnimBank_CopyInfo(&copy, Id(c.slot)), 1);
        AnimInfo_SetMirrored(&copy, c.mirrored);
        ASSERT_EQ(ManAnim_Play(man, 1, Id(c.slot), &copy), 1);
        Step();
        // Set up at the start: from (2, -1) along the heading.
        const float ch = cosf(c.heading), sh = sinf(c.heading);
        const Vector4 end = {2.0f + c.dx * ch - c.dz * sh, 0, -1.0f + c.dx * sh + c.dz * ch, 1};
        const Vector4 *e = Footballer_GetAnimEndPosition(f);
        EXPECT_NEAR(e->x, end.x, 2e-3f) << c.slot << " " << c.mirrored << " " << c.heading;
        EXPECT_NEAR(e->z, end.z, 2e-3f) << c.slot << " " << c.mirrored << " " << c.heading;
        EXPECT_NEAR(Footballer_GetStartHeading(f), c.heading, 1e-5f);
        EXPECT_NEAR(Footballer_GetEndHeading(f), c.heading + c.turn, 2e-3f);
        EXPECT_EQ(Footballer_GetHeadingRecord(f)->startSector, Heading_AngleToSector(c.heading));
        EXPECT_EQ(Footballer_GetHeadingRecord(f)->endSector, Heading_AngleToSector(c.heading + c.turn));
        for (int u = 0; u < 4; u++) Step();
        const Vector4 *p = Footballer_GetPosition(f);
        EXPECT_NEAR(p->x, end.x, 2e-3f) << c.slot << " " << c.mirrored << " " << c.heading;
        EXPECT_NEAR(p->z, end.z, 2e-3f) << c.slot << " " << c.mirrored << " " << c.heading;
        EXPECT_NEAR(Footballer_GetHeading(f), c.heading + c.turn, 2e-3f) << c.slot << " " << c.mirrored;
        Man_Destroy(man);
        man = NewMan();
        Footballer_SetMan(f, man);
    }
}

TEST_F(FootballerStepTest, ConditionDrain)
{
    const float a = (float)MatchPlayer_GetAttribute(0, 3, 8);
    const float base = 0.02f / (a / 10.0f + 10.0f) * 100.0f; // drain at the start values
    struct Case {
        int kind, length;
        float v37, v38, before, after;
        bool zeroSum;
    } cases[] = {
        {0, 0, 10, 10, 50, 50 - base, false},
        {0, 1, 10, 10, 50, 50 - base * 0.5f, false},
        {0, 2, 10, 10, 50, 50 - base * 0.33333334f, false},
        {0, 3, 10, 10, 50, 50 - base * 0.25f, false},
        {7, 0, 10, 10, 50, 50, false},  // competition kind 7: no change
        {0, 0, 0, 10, 50, 50, true},    // a zero sum drains nothing
        {0, 0, 10, 0, 50, 50, false},   // nor a zero divisor
        {0, 0, 10, 10, 0.01f, 0, false}, // clamped at 0
    };
    for (const Case &c : cases) {
        Competition_Reset();
        Competition_SetKind(c.kind);
        Competition_SetMatchLength(c.length);
        g_tweak.v38SprintEnergyStatDivisor = c.v38;
        g_tweak.v37NormalSprintTime = c.zeroSum ? -(a / c.v38) : c.v37;
        Condition_SetSprintEnergy(0, 3, c.before);
        Condition_SetStamina(0, 3, 77);
        FootballerAnim_UpdateCondition(f);
        EXPECT_NEAR(Condition_GetSprintEnergy(0, 3), c.after, 1e-4f) << c.kind << " " << c.length << " " << c.v37;
        // Sprinting, stamina takes the same new value.
        const float stamina = Condition_GetStamina(0, 3);
        EXPECT_TRUE(stamina == Condition_GetSprintEnergy(0, 3) || (c.kind == 7 && stamina == 77)) << stamina;
        EXPECT_FALSE(std::isnan(stamina));
    }
    Tweak_ResetValues();
    Competition_Reset();
    Competition_SetMatchLength(4);
    // Team-mates of a man a pad drives rest; a pad on the other side does
    // not make them rest.
    for (int side = 0; side < 2; side++) {
        NoPads(side == 0, side == 1);
        Condition_SetSprintEnergy(0, 3, 50);
        FootballerAnim_UpdateCondition(f);
        EXPECT_NEAR(Condition_GetSprintEnergy(0, 3), side == 0 ? 50.0f : 50.0f - base, 1e-4f) << side;
    }
    NoPads();
}

TEST_F(FootballerStepTest, ClearsKeepTheHeldPlayAndRollTheRequests)
{
    struct Case {
        int playState, requestBits;
        int stateAfter, bitsAfter, valueAfter;
    } cases[] = {{3, 1, 3, 2, 9}, {2, 2, 0, 0, 0}, {1, 3, 0, 2, 9}, {0, 0, 0, 0, 9}};
    for (const Case &c : cases) {
        f->playState = c.playState;
        f->requestBits = c.requestBits;
        f->requestValue = 9;
        Footballer_SetOnBall(f, 1);
        Footballer_SetKeeperFlip(f);
        FootballerAnim_ClearPlayState(f);
        EXPECT_EQ(Footballer_GetPlayState(f), c.stateAfter) << c.playState;
        EXPECT_EQ(f->requestBits, c.bitsAfter) << c.requestBits;
        EXPECT_EQ(Footballer_GetRequestValue(f), c.valueAfter) << c.requestBits;
        EXPECT_EQ(Footballer_IsOnBall(f), 0);
        EXPECT_EQ(Footballer_IsKeeperFlipped(f), 0);
    }
    // The keeper holding the ball at his restart keeps it; others lose it.
    for (int keep = 0; keep < 2; keep++) {
        Footballer_SetHasBall(f);
        Footballer_MarkChallenge(f);
        f->playState = 3;
        FootballerAnim_ClearActionState(f, keep);
        EXPECT_EQ(Footballer_HasBall(f), keep ? 0 : 1);
        EXPECT_EQ(Footballer_IsInChallenge(f), 0);
        EXPECT_EQ(Footballer_GetChallengerId(f).team, -1);
        EXPECT_EQ(Footballer_GetPlayState(f), 0);
        EXPECT_EQ(Footballer_GetPlayOption(f), 17);
    }
}

TEST_F(FootballerStepTest, TicksLeftFollowTheChangedFrameCount)
{
    AnimInfoCopy copy;
    ASSERT_EQ(AnimBank_CopyInfo(&copy, Id(SLOT_FORWARD)), 1);
    const int frames = copy.info.frameCount;
    ASSERT_GT(frames, 0);
    AnimInfo_SetFrameCount(&copy, (uint32_t)frames * 2);
    ASSERT_EQ(ManAnim_Play(man, 1, Id(SLOT_FORWARD), &copy), 1);
    Step();
    // Twice the frames play at half the rate: 10 of the bank's ms went by.
    EXPECT_FLOAT_EQ(ManAnim_GetTimeScale(man), 0.5f);
    EXPECT_EQ(FootballerAnim_GetTicksLeft(f), (frames - 10) * 2);
    AnimInfo_SetFrameCount(&copy, 0);
    ASSERT_EQ(ManAnim_Play(man, 1, Id(SLOT_FORWARD), &copy), 1);
    Step();
    // A zero frame count keeps the bank's rate instead of dividing by it.
    EXPECT_FLOAT_EQ(ManAnim_GetTimeScale(man), 1.0f);
    EXPECT_GE(FootballerAnim_GetTicksLeft(f), 0);
    EXPECT_EQ(FootballerAnim_GetTicksLeft(nullptr), 0);
}

constexpr int kMoveForward = 100;
constexpr int kMoveTurn = 101;

// A started action waits in the footballer until the begin step hands it to
// his Man: a single move takes its mode from the animation playing (or from
// the action's override; at once when the playing one is locked), a carried
// plan plays its first entry the same way and queues the rest.
TEST_F(FootballerStepTest, BeginStepStartsTheActionByItsPlayMode)
{
    struct Case {
        int standMode, standLocked, overrideMode; // overrideMode -1: none
        int wholePlan;
        int queuedAfterBegin; // requests waiting once the begin step ran
        int cutsIn;           // the first new animation plays after one update
    } cases[] = {
        {5, 0, -1, 0, 1, 0}, // the standing animation says queue behind it
        {1, 0, -1, 0, 1, 1}, // it lets the next one cut in
        {5, 1, -1, 0, 1, 1}, // locked: at once whatever it says
        {5, 0, 1, 0, 1, 1},  // the action's own mode wins
        {1, 0, 5, 0, 1, 0},
        {5, 0, -1, 1, 2, 0}, // a plan: the second entry queued behind the first
        {5, 0, 1, 1, 2, 1},
    };
    for (const Case &c : cases) {
        SetMove(kMoveForward, SLOT_FORWARD);
        SetMove(kMoveTurn, SLOT_TURN);
        SetRow(SLOT_STAND, c.standMode, c.standLocked);
        SetRow(SLOT_FORWARD, 5, 0); // a plan's first entry takes its own mode
        if (c.wholePlan && c.overrideMode < 0) SetRow(SLOT_FORWARD, c.standMode, 0);
        Man_Destroy(man);
        man = NewMan();
        Footballer_Reset(f, ManRef{0, 3}, 2.0f, 0.5f, -1.0f);
        Footballer_SetMan(f, man);
        ASSERT_EQ(ManAnim_Play(man, 1, Id(SLOT_STAND), nullptr), 1);
        Step();
        ASSERT_EQ(ManAnim_GetAnimId(man), Id(SLOT_STAND));

        ActionPlan r{};
        r.kick = KickParams{10.0f, 0.2f, 0.3f, 0, 0, 1};
        r.actionKind = 7;
        if (c.overrideMode >= 0) r.flags |= (uint16_t)(ACTIONPLAN_HAS_MODE | (c.overrideMode << 5));
        if (c.wholePlan) {
            r.flags |= ACTIONPLAN_KEEP_CHAIN;
            r.chain.count = 2;
            const int moves[2] = {kMoveForward, kMoveTurn}, slots[2] = {SLOT_FORWARD, SLOT_TURN};
            for (int i = 0; i < 2; i++) {
                ASSERT_EQ(AnimBank_CopyInfo(&r.chain.entries[i].anim, Id(slots[i])), 1);
                r.chain.entries[i].animId = Id(slots[i]);
                r.chain.entries[i].requestedId = moves[i];
            }
        }
        FootballerAnim_ResetFrame(f);
        FootballerAnim_StartAction(f, kMoveForward, &r);
        EXPECT_EQ(Footballer_GetKickParams(f)->ground, 0); // the sixth kick word never carries over
        EXPECT_EQ(Footballer_GetKickParams(f)->power, 10.0f);
        EXPECT_EQ(Footballer_GetActionKind(f), 7);
        EXPECT_EQ(ManAnim_GetQueued(man), 0) << "nothing reaches the Man before the begin step";

        FootballerAnim_BeginStep(f);
        EXPECT_EQ(Footballer_GetPosition(f)->y, 0.0f);
        EXPECT_EQ(ManAnim_GetQueued(man), c.queuedAfterBegin) << c.standMode << " " << c.overrideMode;
        EXPECT_EQ(ManAnim_GetQueueFlag(man), 1);
        // A second begin step in the same frame starts nothing more.
        FootballerAnim_BeginStep(f);
        EXPECT_EQ(ManAnim_GetQueued(man), c.queuedAfterBegin);
        Man_Update(man);
        FootballerAnim_EndStep(f);
        EXPECT_EQ(ManAnim_GetAnimId(man), c.cutsIn ? Id(SLOT_FORWARD) : Id(SLOT_STAND))
            << c.standMode << " " << c.standLocked << " " << c.overrideMode << " " << c.wholePlan;
        AnimFlags_RestoreDefaults();
    }
}

// With the heading override the first animation faces the override heading
// (the Man's facing is the negated heading) whatever the footballer faced.
TEST_F(FootballerStepTest, HeadingOverrideTurnsTheFirstAnimation)
{
    SetMove(kMoveForward, SLOT_FORWARD);
    Footballer_SetHeading(f, 0.3f);
    ActionPlan r{};
    r.flags = 0x2 | ACTIONPLAN_HAS_MODE | (1 << 5);
    r.overrideHeading = 1.1f;
    FootballerAnim_ResetFrame(f);
    FootballerAnim_StartAction(f, kMoveForward, &r);
    FootballerAnim_BeginStep(f);
    Man_Update(man);
    float words[7];
    uint32_t flags = 0;
    ManAnim_GetInfoExtra(man, words, &flags);
    EXPECT_NE(flags & ANIMINFO_FACING_OVERRIDE, 0u);
    EXPECT_FLOAT_EQ(words[4], 1.0f); // time scale untouched
    const AnimQueueEntry *state = Man_GetAnimState(man);
    ASSERT_NE(state, nullptr);
    EXPECT_NEAR(state->params.working.info.facingOverride, -1.1f, 1e-5f);
    FootballerAnim_EndStep(f);
    EXPECT_NEAR(Footballer_GetStartHeading(f), 1.1f, 2e-3f);
    EXPECT_EQ(Man_GetAnimState(nullptr), nullptr);
    ManAnim_GetInfoExtra(nullptr, words, &flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(words[0], 0.0f);
}

// A chained plan: entries whose length was never set take their move's own
// description, the challenge comes with the plan or is cleared, and the
// plan step plays every entry, the rest queued behind the first.
TEST_F(FootballerStepTest, PlanStepPlaysEveryEntry)
{
    SetMove(kMoveForward, SLOT_FORWARD);
    SetMove(kMoveTurn, SLOT_TURN);
    for (int withChallenge = 0; withChallenge < 2; withChallenge++) {
        ActionPlan r{};
        r.chain.count = 2;
        r.chain.built = 1;
        r.chain.entries[0].animId = Id(SLOT_FORWARD);
        r.chain.entries[0].requestedId = kMoveForward; // frame count 0: fresh copy
        ASSERT_EQ(AnimBank_CopyInfo(&r.chain.entries[1].anim, Id(SLOT_TURN)), 1);
        r.chain.entries[1].animId = Id(SLOT_TURN);
        r.chain.entries[1].requestedId = kMoveTurn;
        r.actionValue = 0.75f;
        r.hasChallenge = withChallenge;
        r.challengeKind = 3;
        r.challengerTeam = 1;
        r.challengerSlot = 4;
        r.flags = ACTIONPLAN_HAS_MODE | (1 << 5);
        FootballerAnim_ResetFrame(f);
        FootballerAnim_StartPlan(f, &r);
        EXPECT_EQ(Footballer_GetActionValue(f), 0.75f);
        EXPECT_EQ(Footballer_GetChallengerId(f).team, withChallenge ? 1 : -1);
        EXPECT_EQ(Footballer_GetChallengeKind(f), withChallenge ? 3 : 0);
        AnimInfo bank;
        ASSERT_EQ(AnimBank_GetInfo(&bank, Id(SLOT_FORWARD)), 1);
        EXPECT_EQ(Footballer_GetChain(f)->entries[0].anim.info.frameCount, bank.frameCount);
        f->chain.built = 1;
        FootballerAnim_BeginPlanStep(f);
        EXPECT_EQ(ManAnim_GetQueued(man), 2);
        Man_Update(man);
        FootballerAnim_EndStep(f);
        EXPECT_EQ(ManAnim_GetAnimId(man), Id(SLOT_FORWARD));
        EXPECT_EQ(ManAnim_GetQueued(man), 1);
        FootballerAnim_BeginPlanStep(f); // the plan is not started twice
        EXPECT_EQ(ManAnim_GetQueued(man), 1);
    }
}

// The record's play words say which branch works out the end: a record with
// the usual stretch factors is read through its getters, one whose x factor
// is 0 (an absolute displacement) from its fields. Both agree on a
// displacement that was set to what it was, mirrored or not.
TEST_F(FootballerStepTest, BothSetUpBranchesAgree)
{
    for (int absolute = 0; absolute < 2; absolute++) {
        for (int mirrored = 0; mirrored < 2; mirrored++) {
            Man_Destroy(man);
            man = NewMan();
            Footballer_Reset(f, ManRef{0, 3}, 2.0f, 0.0f, -1.0f);
            Footballer_SetMan(f, man);
            Footballer_SetHeading(f, 0.7f);
            AnimInfoCopy copy;
            ASSERT_EQ(AnimBank_CopyInfo(&copy, Id(SLOT_FORWARD)), 1);
            AnimInfo_SetMirrored(&copy, mirrored);
            if (absolute) {
                Vector4 d;
                AnimInfo_GetDisplacement(&d, &copy);
                AnimInfo_SetDisplacement(&copy, &d);
            }
            ASSERT_EQ(ManAnim_Play(man, 1, Id(SLOT_FORWARD), &copy), 1);
            Step();
            float words[7];
            uint32_t flags;
            ManAnim_GetInfoExtra(man, words, &flags);
            EXPECT_EQ(words[0] == 0.0f, absolute == 1);
            const float side = mirrored ? 0.3f : -0.3f;
            const float ch = cosf(0.7f), sh = sinf(0.7f);
            const Vector4 *e = Footballer_GetAnimEndPosition(f);
            EXPECT_NEAR(e->x, 2.0f + ch - side * sh, 2e-3f) << absolute << mirrored;
            EXPECT_NEAR(e->z, -1.0f + sh + side * ch, 2e-3f) << absolute << mirrored;
            EXPECT_NEAR(Footballer_GetEndHeading(f), 0.7f, 2e-3f);
        }
    }
}

TEST_F(FootballerStepTest, ReactionOnBallAndPlayResets)
{
    Footballer_SetReaction(f, 4);
    Footballer_SetTouchFlags(f, 1, 1);
    Footballer_SetFrameFlag(f, 1);
    Footballer_SetContactOpponent(f, 6);
    FootballerAnim_RollReactions(f);
    EXPECT_EQ(Footballer_GetReactionLatched(f), 1);
    EXPECT_EQ(Footballer_IsReactionPending(f), 0);
    EXPECT_EQ(Footballer_GetReactionKind(f), 0);
    EXPECT_EQ(Footballer_GetTouchFlag2(f), 0);
    EXPECT_EQ(Footballer_GetTouchFlag(f), 1);
    EXPECT_EQ(Footballer_GetFrameFlag(f), 0);
    EXPECT_EQ(Footballer_GetContactOpponent(f), -1);

    for (int latch = 0; latch < 2; latch++) {
        Footballer_SetOnBall(f, 1 - latch);
        Footballer_SetPossessionRequest(f, latch);
        FootballerAnim_LatchOnBall(f);
        EXPECT_EQ(Footballer_IsOnBall(f), latch);
    }
    FootballerAnim_ClearOnBall(f);
    EXPECT_EQ(Footballer_GetPossessionRequest(f), 0);

    for (int cpu = 0; cpu < 2; cpu++) {
        CpuPad_SetEnabled(cpu);
        f->brainState = 5;
        Footballer_SetBrainSubState(f, 2);
        f->playState = 3;
        Footballer_SetPlayOption(f, 4);
        FootballerAnim_ResetPlay(f);
        EXPECT_EQ(Footballer_GetBrainSubState(f), 0);
        EXPECT_EQ(Footballer_GetPlayState(f), 0);
        EXPECT_EQ(Footballer_GetPlayOption(f), 17);
        EXPECT_EQ(Footballer_GetBrainState(f), cpu ? 0 : 5);
    }
    CpuPad_SetEnabled(0);
}

// Creation: a Man with models gets idle phases (doubled for keepers), one
// without keeps them 0; the head-turn and eye accessors keep their order.
TEST_F(ManTest, IdlePhasesHeadTurnAndEyes)
{
    for (int kind = 0; kind < 2; kind++) {
        for (int noModels = 0; noModels < 2; noModels++) {
            ManDesc d;
            Man_InitDesc(&d);
            d.kind = kind;
            d.noModels = noModels;
            Man *m = Man_Create(&d);
            ASSERT_NE(m, nullptr);
            for (float phase : m->idle) {
                if (noModels) {
                    EXPECT_EQ(phase, 0.0f);
                }
                EXPECT_GE(phase, 0.0f);
                EXPECT_LT(phase, kind == 1 ? 2.0f : 1.0f);
            }
            // The head bone is a fixed position: found by name even without a
            // body; a man made without models has none (-1), so the head
            // bend never turns his root.
            EXPECT_EQ(m->boneIndex[0], noModels ? -1 : 5);
        }
    }
    Man *m = NewMan();
    Man_SetHeadTurn(m, 0.2f, -0.4f);
    Man_SetEyeAngles(m, 0.6f, 0.1f); // second first
    float a, b;
    Man_GetHeadTurn(m, &a, &b);
    EXPECT_EQ(a, 0.2f);
    EXPECT_EQ(b, -0.4f);
    Man_GetEyeAngles(m, &a, &b);
    EXPECT_EQ(a, 0.1f);
    EXPECT_EQ(b, 0.6f);
    Man_GetHeadTurn(nullptr, &a, &b);
    EXPECT_EQ(a, 0.0f);
    // The head tracking switch off still updates the Man.
    Man_SetHeadTrackingSwitch(0);
    ASSERT_EQ(ManAnim_Play(m, 1, Id(SLOT_FORWARD), nullptr), 1);
    Man_Update(m);
    EXPECT_EQ(ManAnim_GetAnimId(m), Id(SLOT_FORWARD));
    Man_SetHeadTrackingSwitch(1);
}

// A man whose pose is left to the drawing side moves as one posed at every
// update, and his pose, built on request (once, however often it is asked
// for), is the same, head turn and all.
TEST_F(ManTest, PoseBuiltOnRequestIsThePoseBuiltAtEveryUpdate)
{
    Man_SetHeadTrackingSwitch(0);
    Man *every = NewMan(), *asked = NewMan();
    ASSERT_NE(every, nullptr);
    ASSERT_NE(asked, nullptr);
    ASSERT_EQ(asked->boneIndex[0], 5);
    for (Man *m : {every, asked}) {
        Man_SetHeadTurn(m, 0.2f, -0.4f);
        ASSERT_EQ(ManAnim_Play(m, 1, Id(SLOT_TWO), nullptr), 1);
    }
    for (int step = 0; step < 12; step++) {
        Man_SetPoseAll(1);
        Man_Update(every);
        Man_SetPoseAll(0);
        Man_Update(asked);
        EXPECT_EQ(memcmp(&every->pose[0], &asked->pose[0], sizeof(Matrix)), 0) << step;
        EXPECT_EQ(memcmp(every->motion, asked->motion, sizeof(every->motion)), 0) << step;
        if (step % 4 != 3) continue;
        Man_UpdatePose(asked);
        Man_UpdatePose(asked);
        EXPECT_EQ(memcmp(every->pose, asked->pose, sizeof(every->pose)), 0) << step;
    }
    Man_SetHeadTrackingSwitch(1);
}

// Start-up makes the level-of-detail tool and the specular item; their
// buttons step the override round and the power; shutdown removes them.
TEST(ManModuleTest, DebugItemsStepTheOverrideAndSpecular)
{
    TestEngine_Start(8u << 20);
    DebugMenu_Reset();
    Man_Init();
    int32_t lod = -1, spec = -1;
    for (int32_t i = 64; i < 128; i++) {
        if (!DebugMenu_IsItemInUse(i)) continue;
        if (strncmp(DebugMenu_GetItemText(i), "Player LOD Tool", 15) == 0) lod = i;
        if (strncmp(DebugMenu_GetItemText(i), "Specular", 8) == 0) spec = i;
    }
    ASSERT_GE(lod, 0);
    ASSERT_GE(spec, 0);
    EXPECT_STREQ(DebugMenu_GetItemText(lod), "Player LOD Tool - Automatic");
    EXPECT_EQ(Man_GetLodOverride(), -1);
    const int up[] = {0, 1, 2, -1};
    for (int want : up) {
        DebugMenu_RunAction(lod, 7);
        EXPECT_EQ(Man_GetLodOverride(), want);
    }
    DebugMenu_RunAction(lod, 6);
    EXPECT_EQ(Man_GetLodOverride(), 2);
    EXPECT_STREQ(DebugMenu_GetItemText(lod), "Player LOD Tool - LOD 2");
    EXPECT_FLOAT_EQ(Man_GetSpecularFactor(), 0.7f);
    DebugMenu_RunAction(spec, 7);
    EXPECT_EQ(Man_GetSpecularPower(), 710);
    Man_ShutDown();
    EXPECT_EQ(DebugMenu_IsItemInUse(lod), 0);
    EXPECT_EQ(DebugMenu_IsItemInUse(spec), 0);
    EXPECT_EQ(Man_GetMorphSwitch(), 1);
    TestEngine_Stop();
}

} // namespace
