// The player AI record: its resets, the planning budget, the lead chasers,
// the brain-state entry resets, the job-end clears and the hand-over of the
// stored plan to the executor.
#include "game/actions/ActionChain.h"
#include "game/characters/AnimFlags.h"
#include "game/control/Aftertouch.h"
#include "tests/game/ai/PlayerAIFixture.h"

#include <cstring>

namespace {

using PlayerAIRecordTest = PlayerAIFixture;

// Every field to a value no reset writes.
void Scribble(PlayerAIRecord *r)
{
    // The fill below would overwrite team and slot, which are the record's identity and are
    // checked later as kept, so they are saved first and put back.
    const int team = r->team, slot = r->slot;
    // With 0x5a in each byte an int reads 1515870810 and a float about 1.5e16. No reset writes
    // either, so a field that a reset skips fails its check.
    std::memset(static_cast<void *>(r), 0x5a, sizeof(*r));
    r->team = team;
    r->slot = slot;
    // The pattern would be a huge entry count, so the chain is left empty before anything can walk
    // it.
    r->plan.chain.count = 0;
    // From here on come the fields that PlayerAI_ResetRecord must leave alone. Each gets its own
    // non-zero value, so that kept and cleared can be told apart.
    r->planStamp = 77;
    r->plannedThisEpisode = 1;
    r->ballHeading = 0.25f;
    r->approachHeading = -0.5f;
    r->ballVelocity = Vector4{1.0f, 2.0f, 3.0f, 4.0f};
}

// A cleared point is a position, not a zero vector: w is 1, so clearing the record with zero bytes
// alone would fail here.
void ExpectOrigin(const Vector4 &v)
{
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.w, 1.0f);
}

TEST_F(PlayerAIRecordTest, ResetWritesThePlanFieldsAndKeepsStampEpisodeHeadingsAndIdentity)
{
    // Neither team 1 nor slot 4 is zero, so an identity wiped to zero would show.
    PlayerAIRecord *r = PlayerAI_GetRecord(Man(1, 4));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->team, 1);
    EXPECT_EQ(r->slot, 4);
    Scribble(r);
    PlayerAI_ResetRecord(r);
    EXPECT_EQ(r->moveScales.set, 0);
    EXPECT_EQ(r->moveScales.speed, 1.0f);
    EXPECT_EQ(r->moveScales.second, 1.0f);
    EXPECT_EQ(r->plan.kickClass, 0);
    EXPECT_EQ(r->plan.resetNine, 9);
    EXPECT_EQ(r->plan.chain.count, 0);
    EXPECT_EQ(r->thought, 0);
    EXPECT_EQ(r->fresh, 0);
    EXPECT_EQ(r->reachable, 0);
    EXPECT_EQ(r->timeToReach, 0.0f);
    EXPECT_EQ(r->reachIndex, 0);
    EXPECT_EQ(r->actionFrames, 0);
    ExpectOrigin(r->reachPoint);
    EXPECT_EQ(r->planKind, 0);
    EXPECT_EQ(r->plannedAnim, 1452);
    EXPECT_EQ(r->assistCooldown, 0);
    EXPECT_EQ(r->heightClass, 5);
    EXPECT_EQ(r->headingValid, 0);
    EXPECT_EQ(r->heading, 0.0f);
    EXPECT_EQ(r->crossingFlag, 0);
    EXPECT_EQ(r->approachFrames, 0);
    ExpectOrigin(r->moveTarget);
    EXPECT_EQ(r->extraFrames, 0);
    EXPECT_EQ(r->rememberedRequest, 0);
    EXPECT_EQ(r->noPlan, 0);
    EXPECT_EQ(r->waiting, 0);
    // Kept.
    EXPECT_EQ(r->planStamp, 77);
    EXPECT_EQ(r->plannedThisEpisode, 1);
    EXPECT_EQ(r->ballHeading, 0.25f);
    EXPECT_EQ(r->approachHeading, -0.5f);
    EXPECT_EQ(r->ballVelocity.z, 3.0f);
    EXPECT_EQ(r->team, 1);
    EXPECT_EQ(r->slot, 4);

    // Match init clears the kept fields too.
    PlayerAI_InitAll();
    // The pointer fetched before the init is read again here, so the init has to rewrite the
    // records in place.
    EXPECT_EQ(r->planStamp, 0);
    EXPECT_EQ(r->plannedThisEpisode, 0);
    EXPECT_EQ(r->plannedAnim, 1452);
    EXPECT_EQ(PlayerAI_GetFrameCounter(), 0);
    // Slot 0 is a real man, so "no receiver" has to be -1.
    EXPECT_EQ(PlayerAI_GetPassReceiver(0), -1);
    EXPECT_EQ(PlayerAI_GetPassReceiver(1), -1);
}

TEST_F(PlayerAIRecordTest, ModeChangeClearsStampsAndTheFrameCounter)
{
    PlayerAI_StartFrame();
    PlayerAI_StartFrame();
    EXPECT_EQ(PlayerAI_GetFrameCounter(), 2);
    PlayerAI_GetRecord(Man(0, 3))->planStamp = 2;
    PlayerAI_GetRecord(Man(1, 9))->planStamp = 1;
    // Stamps and counter have to be cleared together. If only the counter went back to 0, the old
    // stamp of 2 would equal it again two frames later.
    PlayerAI_ClearPlanStamps();
    EXPECT_EQ(PlayerAI_GetFrameCounter(), 0);
    EXPECT_EQ(PlayerAI_GetRecord(Man(0, 3))->planStamp, 0);
    EXPECT_EQ(PlayerAI_GetRecord(Man(1, 9))->planStamp, 0);
}

// The first computer man to plan blocks every later computer man of either
// team until the next frame; he himself may not plan twice; a human-
// controlled man plans anyway, but not twice either, and his claim blocks
// the computer men as well.
TEST_F(PlayerAIRecordTest, OnePlannerPerFrameForComputerMen)
{
    Controllers(true);
    Footballer *first = Man(0, 4), *later = Man(1, 6), *human = Man(0, 10);
    ASSERT_EQ(ActiveMan_IsHumanControlled(0, 10), 1);
    EXPECT_EQ(PlayerAI_MayPlan(first), 1);
    // Asking claims nothing: the first man was just told yes, and the second still is too. Only
    // PlayerAI_ClaimPlanner uses up the frame.
    EXPECT_EQ(PlayerAI_MayPlan(later), 1);
    PlayerAI_ClaimPlanner(first);
    EXPECT_EQ(PlayerAI_MayPlan(first), 0) << "the same man twice in a frame";
    EXPECT_EQ(PlayerAI_MayPlan(later), 0);
    EXPECT_EQ(PlayerAI_MayPlan(Man(0, 5)), 0);
    EXPECT_EQ(PlayerAI_MayPlan(human), 1);
    PlayerAI_ClaimPlanner(human);
    EXPECT_EQ(PlayerAI_MayPlan(human), 0);
    EXPECT_EQ(PlayerAI_MayPlan(first), 0) << "a human's claim counts for the computer men too";
    PlayerAI_StartFrame();
    EXPECT_EQ(PlayerAI_MayPlan(later), 1);
    EXPECT_EQ(PlayerAI_MayPlan(human), 1);
    // Nobody has claimed since the new frame began, so this refusal comes from the null man and
    // not from the budget.
    EXPECT_EQ(PlayerAI_MayPlan(nullptr), 0);
}

TEST_F(PlayerAIRecordTest, NobodyPlansWhileAftertouchIsActive)
{
    Aftertouch_Init();
    // The man with aftertouch is in team 1 and the one who asks is in team 0, so the block reaches
    // across teams.
    Aftertouch_Start(Man(1, 9), 2);
    ASSERT_EQ(Aftertouch_IsActive(), 1);
    EXPECT_EQ(PlayerAI_MayPlan(Man(0, 4)), 0);
    Aftertouch_End(0);
    // No new frame was started in between: the refusal above used up no budget, and permission
    // returns as soon as aftertouch ends.
    EXPECT_EQ(PlayerAI_MayPlan(Man(0, 4)), 1);
}

// Puts a man into a brain state with a given reach plan. The record is written after the state, so
// that nothing the state change does to it can undo these values.
void Chaser(int team, int slot, int32_t state, int reachable, int index)
{
    Footballer_SetBrainState(PlayerAIFixture::Man(team, slot), state);
    PlayerAIRecord *r = PlayerAI_GetRecord(PlayerAIFixture::Man(team, slot));
    r->reachable = reachable;
    r->reachIndex = index;
}

// Reachable men of the masked states with the smallest index below 128,
// the first in slot order on ties.
TEST_F(PlayerAIRecordTest, LeadChaserByReachIndex)
{
    Chaser(0, 2, 256, 1, 40);
    Chaser(0, 3, 16, 1, 30);
    Chaser(0, 4, 2048, 1, 30);   // tie: slot 3 is first
    Chaser(0, 5, 2, 1, 10);      // earliest, but not a lead state
    Chaser(0, 6, 1, 0, 5);       // no reach plan
    Chaser(1, 1, 256, 1, 128);   // too late for a lead
    Chaser(1, 2, 1, 1, 127);
    // Has to run after the records are set and before the leads are read, and again after a later
    // change, as it does below.
    PlayerAI_UpdateLeadChasers();
    EXPECT_EQ(PlayerAI_GetLeadChaser(0), Man(0, 3));
    EXPECT_EQ(PlayerAI_GetLeadChaser(1), Man(1, 2));
    // Slot 6 has the smaller index, 5, but is not reachable and is passed over. That leaves slot 5
    // with 10, whom the lead search skipped because of his state.
    EXPECT_EQ(PlayerAI_FindEarliestChaser(0), Man(0, 5)) << "any brain state";
    // With the mask narrowed to 2048 slot 3 drops out, so the tie at 30 no longer matters and slot
    // 4 wins.
    EXPECT_EQ(PlayerAI_FindLeadChaser(0, 2048), Man(0, 4));
    EXPECT_EQ(PlayerAI_FindLeadChaser(0, 4), nullptr);

    // Slot 2 moves from 127, the last index that counts, to 200. Slot 1 still has 128, so team 1
    // has nobody left for either search.
    Chaser(1, 2, 1, 1, 200);
    PlayerAI_UpdateLeadChasers();
    EXPECT_EQ(PlayerAI_GetLeadChaser(1), nullptr) << "an index of 128 or more never leads";
    EXPECT_EQ(PlayerAI_FindEarliestChaser(1), nullptr);
    EXPECT_EQ(PlayerAI_GetLeadChaser(2), nullptr);
}

TEST_F(PlayerAIRecordTest, FirstInStateIsAnExactMatchInSlotOrder)
{
    Footballer_SetBrainState(Man(1, 7), 16);
    // This state, 272, contains bit 16 and sits in an earlier slot than 7. A mask test for 16
    // would return slot 3, an exact comparison returns slot 7.
    Footballer_SetBrainState(Man(1, 3), 16 | 256);
    Footballer_SetBrainState(Man(1, 9), 16);
    EXPECT_EQ(PlayerAI_FindFirstInState(1, 16), Man(1, 7));
    EXPECT_EQ(PlayerAI_FindFirstInState(1, 16 | 256), Man(1, 3));
    EXPECT_EQ(PlayerAI_FindFirstInState(0, 16), nullptr);
    EXPECT_EQ(PlayerAI_FindFirstInState(-1, 16), nullptr);
}

// A record in the middle of a plan.
void Planned(PlayerAIRecord *r)
{
    // The plan values differ from what the resets write (index 12 against 0 or -1, height class 2
    // against 5, animation 600 against 1452), so both clearing and keeping can be seen.
    r->reachable = 1;
    r->timeToReach = 400.0f;
    r->reachIndex = 12;
    r->actionFrames = 6;
    r->reachPoint = Vector4{3.0f, 0.5f, 4.0f, 1.0f};
    r->moveTarget = Vector4{2.0f, 0.0f, 3.0f, 1.0f};
    r->planKind = 9;
    r->plannedAnim = 600;
    r->assistCooldown = 3;
    r->heightClass = 2;
    r->heading = 1.0f;
    r->plannedThisEpisode = 1;
    r->fresh = 0;
}

TEST_F(PlayerAIRecordTest, BrainStateEntryResets)
{
    Footballer *f = Man(0, 7);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    struct Case {
        int clearEpisode;
        int episodeAfter;
    } cases[] = {{1, 0}, {0, 1}};
    for (const Case &c : cases) {
        Planned(r);
        PlayerAI_ResetForState(f, c.clearEpisode);
        EXPECT_EQ(r->fresh, 1);
        EXPECT_EQ(r->reachable, 0);
        EXPECT_EQ(r->planKind, 0);
        EXPECT_EQ(r->heightClass, 5);
        EXPECT_EQ(r->plannedThisEpisode, c.episodeAfter) << c.clearEpisode;
    }

    // Entry into 32 clears only the reach plan's point, index, time, flag
    // and planned animation.
    Planned(r);
    PlayerAI_ResetForHolder(f);
    EXPECT_EQ(r->reachable, 0);
    EXPECT_EQ(r->timeToReach, 0.0f);
    EXPECT_EQ(r->plannedAnim, 1452);
    // The index becomes -1 here, while the full reset and the job-end clears write 0.
    EXPECT_EQ(r->reachIndex, -1);
    ExpectOrigin(r->reachPoint);
    // From here on the values set by Planned must survive. PlayerAI_ResetForState would have
    // turned plan kind 9 into 0 and height class 2 into 5.
    EXPECT_EQ(r->actionFrames, 6);
    EXPECT_EQ(r->moveTarget.x, 2.0f);
    EXPECT_EQ(r->planKind, 9);
    EXPECT_EQ(r->assistCooldown, 3);
    EXPECT_EQ(r->heightClass, 2);
    EXPECT_EQ(r->heading, 1.0f);
    EXPECT_EQ(r->plannedThisEpisode, 1);
    EXPECT_EQ(r->fresh, 0);

    Planned(r);
    PlayerAI_ResetMan(0, 7);
    EXPECT_EQ(r->reachable, 0);
    // Unlike PlayerAI_ResetForState, this reset does not mark the record fresh, and it keeps the
    // episode flag.
    EXPECT_EQ(r->fresh, 0);
    EXPECT_EQ(r->plannedThisEpisode, 1);
    // Teams run from 0 to 1 and slots from 0 to 10, so 2 and 11 are the first values outside. The
    // calls only have to return.
    PlayerAI_ResetMan(2, 0); // outside the store: nothing
    PlayerAI_ResetMan(0, 11);
}

TEST_F(PlayerAIRecordTest, JobEndClears)
{
    PlayerAIRecord *r = PlayerAI_GetRecord(Man(1, 8));
    struct Case {
        // The three clears share one signature and differ only in plan kind and cooldown.
        // PlayerAI_ClearFinished leaves kind 18, PlayerAI_ClearTaken leaves 0, and
        // PlayerAI_ClearSpent keeps the 9 and 3 from Planned.
        void (*clear)(PlayerAIRecord *);
        int planKind, cooldown;
    } cases[] = {{PlayerAI_ClearFinished, 18, 0}, {PlayerAI_ClearTaken, 0, 0}, {PlayerAI_ClearSpent, 9, 3}};
    for (const Case &c : cases) {
        Planned(r);
        c.clear(r);
        EXPECT_EQ(r->reachable, 0);
        EXPECT_EQ(r->timeToReach, 0.0f);
        EXPECT_EQ(r->actionFrames, 0);
        EXPECT_EQ(r->reachIndex, 0);
        ExpectOrigin(r->reachPoint);
        EXPECT_EQ(r->planKind, c.planKind);
        EXPECT_EQ(r->assistCooldown, c.cooldown);
        // The move target and planned animation outlive all three clears, whereas a full reset
        // sets them to the origin and 1452.
        EXPECT_EQ(r->moveTarget.x, 2.0f);
        EXPECT_EQ(r->plannedAnim, 600);
    }
    PlayerAI_ClearFinished(nullptr);
}

// Codes 262 to 264 hand over the stored plan with the planned animation;
// 261 answers with the chain's first animation once the chain is built.
TEST_F(PlayerAIRecordTest, HandOverOfTheStoredPlan)
{
    Footballer *f = Man(0, 6);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    r->plannedAnim = 600;
    r->plan.actionKind = 14;
    r->plan.kickClass = 3;
    struct Case {
        int code;
        bool built;
        int anim;
    } cases[] = {{261, false, 600}, {262, false, 600}, {263, false, 600}, {264, false, 600},
                 {261, true, ActionScene::Move(ACTIONBANK_KICK)}, {262, true, 600}, {264, true, 600}};
    for (const Case &c : cases) {
        // The chain belongs to the record and lasts from case to case. Without this clear the
        // second built case would hold two entries and fail the count of 1.
        ActionChain_Clear(&r->plan.chain);
        r->plan.chain.built = 0;
        if (c.built) {
            ASSERT_EQ(ActionChain_AddAnim(&r->plan.chain, ActionScene::Move(ACTIONBANK_KICK), 0), 1);
        }
        ActionPlan plan{};
        EXPECT_EQ(PlayerAI_HandOverAction(&plan, f, c.code), c.anim) << c.code << " " << c.built;
        // The stored plan is copied out whatever the code is; the code only affects which
        // animation is returned.
        EXPECT_EQ(plan.actionKind, 14);
        EXPECT_EQ(plan.kickClass, 3);
        EXPECT_EQ(plan.chain.count, c.built ? 1 : 0);
    }
    // A built chain that holds nothing has no first animation.
    ActionChain_Clear(&r->plan.chain);
    r->plan.chain.built = 1;
    ActionPlan plan{};
    EXPECT_EQ(PlayerAI_HandOverAction(&plan, f, 261), 600);
    // Without a man there is no record to read, and the answer is 1452, the value a reset gives
    // the planned animation.
    EXPECT_EQ(PlayerAI_HandOverAction(&plan, nullptr, 262), 1452);
}

TEST_F(PlayerAIRecordTest, StoredPlanCarriesStartModeOne)
{
    PlayerAIRecord *r = PlayerAI_GetRecord(Man(0, 2));
    ActionPlan plan{};
    plan.flags = 0xFFFF;
    plan.actionKind = 10;
    PlayerAI_StorePlan(r, &plan);
    // Storing clears bits 6 to 12 (0xFFFF becomes 0xE03F) and sets bits 4 and 5 (0x0001 becomes
    // 0x0031 below). The remaining bits pass through. It takes both inputs to show this, one with
    // all bits set and one nearly empty.
    EXPECT_EQ(r->plan.flags, 0xE03F);
    EXPECT_EQ(ActionPlan_GetStartMode(&r->plan), 1);
    EXPECT_EQ(r->plan.actionKind, 10);
    plan.flags = 0x0001;
    PlayerAI_StorePlan(r, &plan);
    EXPECT_EQ(r->plan.flags, 0x0031);
}

TEST_F(PlayerAIRecordTest, ReachTargetAndCompatibilityReads)
{
    Footballer *f = Man(1, 5);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    Planned(r);
    // All four queries must give the same reach point, so one loop covers them. The flag starts at
    // 0 and has to be set by the call.
    void (*queries[])(const Footballer *, Vector4 *, int *) = {PlayerAI_GetReachTarget, PlayerAI_GetReceiverTarget,
                                                                 PlayerAI_GetLooseBallTarget, PlayerAI_GetHolderTarget};
    for (auto q : queries) {
        Vector4 p{};
        int valid = 0;
        q(f, &p, &valid);
        EXPECT_EQ(valid, 1);
        EXPECT_EQ(p.x, 3.0f);
        EXPECT_EQ(p.z, 4.0f);
    }
    EXPECT_EQ(PlayerAI_GetReachIndex(f), 12);
    EXPECT_EQ(PlayerAI_GetReleaseFrame(f), 12);
    EXPECT_EQ(PlayerAI_GetPlanKind(f), 9);
    Vector4 look{};
    EXPECT_EQ(PlayerAI_GetLookTarget(f, &look), 1);
    EXPECT_EQ(look.x, 3.0f);
    // Dropping the flag is enough to withdraw the look target; the point itself is not touched
    // here.
    PlayerAI_SetReachable(f, 0);
    EXPECT_EQ(PlayerAI_GetLookTarget(f, &look), 0);
    // The flag starts at 1, so a query that merely returned early for a null man would fail: it
    // has to write 0.
    int valid = 1;
    PlayerAI_GetReachTarget(nullptr, &look, &valid);
    EXPECT_EQ(valid, 0);
}

// The run measures and metrics: a step of 0.6 m in 340 ms for the run, a
// stand for the sprint (no distance, no speed); an animation that is not
// loaded gives no time and no speed rather than a division by zero.
TEST_F(PlayerAIRecordTest, RunMetricsAtInit)
{
    // The rows are copied by value, because the calls below overwrite the table entries and the
    // originals are needed for the restore at the end.
    const AnimMoveRow run = *AnimFlags_GetMoveRow(584), sprint = *AnimFlags_GetMoveRow(574);
    AnimMoveRow row = run;
    row.animId = ActionScene::Anim(ACTIONBANK_STEP);
    row.mirrored = 0;
    AnimFlags_SetMoveRow(584, &row);
    row.animId = ActionScene::Anim(ACTIONBANK_STAND);
    AnimFlags_SetMoveRow(574, &row);
    // The init measures the runs from the move rows, so it must follow each row change before the
    // metrics are read.
    PlayerAI_InitAll();
    const PlayerAIRunMetrics *m = PlayerAI_GetRunMetrics(0);
    EXPECT_NEAR(m->distance, 0.6f, 1e-3f);
    EXPECT_GT(m->time, 0.0f);
    // Speed is in metres per millisecond: 0.6 m in 340 ms gives about 0.0018.
    EXPECT_FLOAT_EQ(m->speed, m->distance / m->time);
    EXPECT_FLOAT_EQ(PlayerAI_GetRunMeasure(0)->totalTime, m->time);
    EXPECT_NEAR(PlayerAI_GetRunMetrics(1)->distance, 0.0f, 1e-4f);
    EXPECT_NEAR(PlayerAI_GetRunMetrics(1)->speed, 0.0f, 1e-6f);

    row.animId = -1;
    AnimFlags_SetMoveRow(584, &row);
    PlayerAI_InitAll();
    EXPECT_EQ(PlayerAI_GetRunMetrics(0)->time, 0.0f);
    EXPECT_EQ(PlayerAI_GetRunMetrics(0)->speed, 0.0f);
    // The move table is shared with other tests, so both rows go back to their first contents.
    AnimFlags_SetMoveRow(584, &run);
    AnimFlags_SetMoveRow(574, &sprint);
}

} // namespace
