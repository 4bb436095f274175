/*
 * Drives the crowd effects through a generated model: the bytes are handed to the crowd layer,
 * FxMain_Init reads groups and lamps out of them, and stepped frames then throw confetti and paper
 * rolls and light flashes. The tests read the results back through the FxCrowd and FxLights
 * getters, which look at the same shared state that the frames change. The model therefore has to
 * be set before the init, and the camera and the force settings before the stepping. Pure
 * calculations and damaged models are tested as well, the fuzz round by calling the extraction
 * directly.
 */
#include "tests/game/world/fx/FxFixture.h"

#include "Core/system/Timer.h"
#include "game/presentation/replay/Replay.h"

#include <cmath>

namespace {

class FxCrowdTest : public FxFixture {
protected:
    std::vector<uint8_t> model;

    // The layer built over a crowd-effect model of that shape.
    void Build(const EnvironFxModel &spec = EnvironFxModel())
    {
        // Kept in a member, not a local, so that the pointer handed over on the next line stays
        // good through the init and the frames that a test steps afterwards.
        model = EnvironGen_CrowdEffectModel(spec);
        FxCrowd_SetCrowdModel(model.data(), (uint32_t)model.size());
        FxMain_Init();
    }
    void Frame(int ms)
    {
        TimerRecord *timer = FxManager_GetTimer();
        // Adds to the present reading instead of setting it, so calls pile up: three of 20 ms put
        // 60 ms on.
        Timer_SetElapsed(timer, TIMER_MILLISECONDS, Timer_GetElapsed(timer, TIMER_MILLISECONDS) + (uint64_t)ms);
    }
    // Looks at the north stand from the halfway line, far enough off.
    void LookAtStands() { PointCamera({0, 10, -120, 1}, {0, 0, 1, 0}); }
    // One game frame: the clock steps (the game's frame does it), then the
    // effects update and draw.
    void Step(int ms = 20)
    {
        // The time must go on before FxManager_UpdateTime, or the update and draw below would run
        // on the clock of the step before.
        Frame(ms);
        FxManager_UpdateTime();
        FxMain_Update();
        FxMain_RenderParticles();
        FxMain_RenderLate();
    }
};

TEST_F(FxCrowdTest, ExtractFindsTheGroupsPointsAndLamps)
{
    Build();
    ASSERT_EQ(FxCrowd_GetGroupCount(), 4);
    for (int g = 0; g < 4; g++) {
        const FxCrowdGroup *group = FxCrowd_GetGroup(g);
        EXPECT_EQ(group->confettiCount, 32) << g;
        EXPECT_EQ(group->streamerCount, 32) << g;
        EXPECT_EQ(group->confettiColour[0] >> 24, 0xFFu);
        EXPECT_LT(group->boxMin.x, group->boxMax.x);
        // The box the render culls by holds the stand's points, and the
        // stands lie round the pitch, not over the centre spot.
        auto inside = [group](const Vector4 &p) {
            // Both ends count as inside, so a point lying exactly on a face of the box passes.
            return p.x >= group->boxMin.x && p.x <= group->boxMax.x && p.y >= group->boxMin.y && p.y <= group->boxMax.y &&
                   p.z >= group->boxMin.z && p.z <= group->boxMax.z;
        };
        for (int i = 0; i < 32; i++) {
            EXPECT_TRUE(inside(group->confetti[i])) << g << " " << i;
            EXPECT_TRUE(inside(group->streamer[i])) << g << " " << i;
        }
        EXPECT_FALSE(inside(Vector4{0, 0, 0, 1})) << g;
    }
    std::vector<std::array<float, 3>> lamps = EnvironGen_FxLampPositions(EnvironFxModel(), 0);
    EXPECT_FLOAT_EQ(FxCrowd_GetGroup(0)->confetti[0].y, 4.0f);
    ASSERT_EQ(FxLights_GetGroupCount(), 4);
    const FxLightGroup *bank = FxLights_GetGroup(0);
    EXPECT_EQ(bank->kind, 1);
    EXPECT_EQ(bank->lampCount, 6);
    EXPECT_FLOAT_EQ(bank->lamps[0].x, lamps[0][0]);
    EXPECT_NEAR(bank->lamps[0].sizeA, 0.8f, 1e-5f);
    EXPECT_NEAR(bank->lamps[0].sizeB, 0.5f, 1e-5f);
    EXPECT_EQ(bank->hasDirection, 1);
    EXPECT_LT(bank->direction.y, 0.0f); // towards the pitch, down
    EXPECT_EQ(FxCrowd_GetTuning()->renderCrowdFx, 1);
    EXPECT_EQ(FxCrowd_GetConfetti()->t.particleCount, 512);
    EXPECT_EQ(FxCrowd_GetToiletRolls()->t.particleCount, 8);
}

TEST_F(FxCrowdTest, TooFewGroupsOrADamagedModelGiveNoCrowdEffects)
{
    EnvironFxModel two;
    two.groups = 2;
    Build(two);
    // Two groups are not enough, and the count falls to a single group, not to two; the crowd
    // effects and the lamps stay off with it.
    EXPECT_EQ(FxCrowd_GetGroupCount(), 1);
    EXPECT_EQ(FxCrowd_GetTuning()->renderCrowdFx, 0);
    EXPECT_EQ(FxLights_GetGroupCount(), 0);
    FxMain_DeInit();
    // The first half of the two-group model, passed with its own shorter size, so the reader meets
    // the end of the data early.
    std::vector<uint8_t> junk(model.begin(), model.begin() + model.size() / 2);
    FxCrowd_SetCrowdModel(junk.data(), (uint32_t)junk.size());
    FxMain_Init();
    EXPECT_EQ(FxCrowd_GetGroupCount(), 1);
    EXPECT_EQ(FxCrowd_GetGroup(0)->confettiCount, 0);
    EXPECT_EQ(FxCrowd_GetTuning()->renderCrowdFx, 0);
}

TEST_F(FxCrowdTest, AGroupWithThirtyOnePointsNeverThrowsConfetti)
{
    EnvironFxModel spec;
    // One short of the 32 points that each group of the default model has.
    spec.confettiPoints = 31;
    Build(spec);
    LookAtStands();
    FxManager_GetTuning()->forceConfetti = 1;
    for (int i = 0; i < 60; i++) Step();
    EXPECT_EQ(FxCrowd_GetConfetti()->t.emitting, 1); // switched on by the settings...
    // ...but no group started it with its points: they stay the first
    // group's (31 points read, the 32nd at the origin).
    EXPECT_EQ(FxCrowd_GetGroup(0)->confettiCount, 31);
}

TEST_F(FxCrowdTest, ConfettiAndRollsAreThrownFromVisibleStandsAndReplaysClearThem)
{
    Build();
    LookAtStands();
    FxManager_GetTuning()->forceConfetti = 1;
    FxManager_GetTuning()->forceFlashes = 1;
    for (int i = 0; i < 60; i++) Step();
    EXPECT_GT(FxCrowd_GetVisibleGroups(), 0);
    EXPECT_GT(FxCrowd_GetConfetti()->living, 0);
    EXPECT_GT(FxCrowd_GetToiletRolls()->living, 0);
    EXPECT_GT(FxCrowd_GetLiveFlashes(), 0);
    int streamers = 0;
    for (int i = 0; i < FXCROWD_STREAMERS; i++) streamers += FxCrowd_GetStreamer(i)->inUse;
    // Each living roll holds one streamer slot, so the two counts must agree.
    EXPECT_EQ(streamers, FxCrowd_GetToiletRolls()->living);
    Replay_StartGoal(0);
    // The clearing is looked for after one whole frame, not straight after the replay starts.
    Step();
    // Every flash of the play is gone; only ones started this frame remain.
    for (int i = 0; i < FXCROWD_FLASHES; i++) EXPECT_LE(FxCrowd_GetFlash(i)->age, 40);
    EXPECT_EQ(FxCrowd_GetConfetti()->living, 0);
    EXPECT_EQ(FxCrowd_GetToiletRolls()->living, 0);
    for (int i = 0; i < FXCROWD_STREAMERS; i++) EXPECT_EQ(FxCrowd_GetStreamer(i)->inUse, 0);
    Replay_Stop();
}

TEST_F(FxCrowdTest, NothingStartsWithinSeventyFiveMetresOfTheCamera)
{
    Build();
    PointCamera({0, 6, 38, 1}, {0, 0, 1, 0}); // in the north stand's face
    FxManager_GetTuning()->forceConfetti = 1;
    for (int i = 0; i < 50; i++) Step();
    FxParticleSystem *confetti = FxCrowd_GetConfetti();
    Vector4 eye = {0, 6, 38, 1};
    for (int i = 0; i < confetti->t.particleCount; i++) {
        const FxParticle &p = confetti->particles[i];
        // Only freshly thrown pieces are measured, since older ones may have drifted nearer to the
        // camera; the metre of slack below allows for movement since the throw.
        if (p.state != FXPARTICLE_ALIVE || p.age > 0.03f) continue;
        EXPECT_GE(FxVec3_Distance(&p.position, &eye), 75.0f - 1.0f);
    }
}

TEST_F(FxCrowdTest, FlashIntervalAlphaAndThePool)
{
    // The interval shrinks as the frame time grows: 92 at 1 ms becomes about 4.6 at 20 ms, cut
    // down to 4.
    EXPECT_EQ(FxCrowd_FlashInterval(20.0f, 27.0f, 10), 4);
    EXPECT_EQ(FxCrowd_FlashInterval(0.0f, 27.0f, 10), 92);   // frame time held to 1 ms
    EXPECT_EQ(FxCrowd_FlashInterval(20.0f, 0.0f, 10), INT32_MAX); // no rate: never
    EXPECT_EQ(FxCrowd_FlashInterval(2000.0f, 100.0f, 1), 1); // at least 1
    Build();
    LookAtStands();
    FxManager_GetTuning()->forceFlashes = 1;
    FxManager_GetTuning()->flashRateOnGoal = 100.0f;
    // The 100 steps of 20 ms below make 2000 ms, well short of this lifetime, so the pool can only
    // fill up.
    FxCrowd_GetTuning()->flashDurationMs = 5000; // nothing expires
    for (int i = 0; i < 100; i++) Step();
    EXPECT_EQ(FxCrowd_GetLiveFlashes(), FXCROWD_FLASHES); // the 17th finds no slot
    // A flash 70 ms into 140 has half its alpha.
    FxCrowd_GetTuning()->flashDurationMs = 140;
    // Empties the full pool, so that the flash found next is a new one under the 140 ms lifetime.
    FxCrowd_ResetFlashes();
    // Steps of 1 ms stop the loop while the first flash is still young.
    for (int i = 0; i < 200 && FxCrowd_GetLiveFlashes() == 0; i++) Step(1);
    int slot = -1;
    for (int i = 0; i < FXCROWD_FLASHES; i++)
        if (FxCrowd_GetFlash(i)->age >= 0) slot = i;
    ASSERT_GE(slot, 0);
    // The age is written by hand, as stepping would not land on exactly 70; 70 / 140 is 0.5, and
    // 116 as the half means a full alpha of about 232.
    const_cast<FxFlashSlot *>(FxCrowd_GetFlash(slot))->age = 70;
    EXPECT_EQ(FxCrowd_GetFlashAlpha(slot), 116u);
}

TEST_F(FxCrowdTest, StreamerTailRingFollowsTheRoll)
{
    Build();
    LookAtStands();
    FxManager_GetTuning()->forceConfetti = 1;
    const FxStreamer *st = nullptr;
    for (int f = 0; f < 200 && !st; f++) {
        Step();
        for (int i = 0; i < FXCROWD_STREAMERS; i++)
            if (FxCrowd_GetStreamer(i)->inUse) st = FxCrowd_GetStreamer(i);
    }
    ASSERT_NE(st, nullptr);
    // Copied out first, because st points at the live slot and the next step changes it.
    int head = st->head;
    Step();
    // The roll may end during that step and give up its slot, so the ring is checked only if it is
    // still held.
    if (st->inUse) {
        // The head wraps round: from FXCROWD_TAIL - 1 it goes to 0.
        EXPECT_EQ(st->head, (head + 1) % FXCROWD_TAIL);
        EXPECT_EQ(st->colour, FXCROWD_PAPER_COLOUR);
    }
}

TEST_F(FxCrowdTest, FuzzedModelsNeverCrash)
{
    std::vector<uint8_t> good = EnvironGen_CrowdEffectModel();
    for (int round = 0; round < 40; round++) {
        std::vector<uint8_t> bad = good;
        // The XOR value runs from 1 to 255, never 0, so each hit really changes its byte; the
        // modulo keeps the index within the model.
        for (int k = 0; k < 8; k++) bad[(size_t)CRand_Next() * 7919u % bad.size()] ^= (uint8_t)(1 + CRand_Next() % 255);
        int n = FxCrowd_ExtractCrowdData(bad.data(), (uint32_t)bad.size());
        // Even an unreadable model leaves one group, so the loop below always has something to
        // check.
        EXPECT_GE(n, 1);
        for (int g = 0; g < n; g++) EXPECT_LE(FxCrowd_GetGroup(g)->confettiCount, FXCROWD_MAX_POINTS);
        // The lamps are released after each round, before the next extraction; the crowd's own
        // data is released once, after the last.
        FxLights_DeInit();
    }
    FxCrowd_DeInit();
}

} // namespace
