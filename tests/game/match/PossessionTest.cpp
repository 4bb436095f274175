/*
 * Drives the possession state by hand: men ask for the ball, take it, pass it and touch it, and
 * the tests read back who holds it, which pass is in flight and what the AI mode became. A request
 * makes a man the contact man, gaining control turns him into the holder, and the update at the
 * end of a tick moves the timers on and drops what has lapsed. This state is global and shared
 * with the entities, match phase, selection and AI schedule, so the fixture resets them together.
 * Touch kinds, on-ball flags and brain states are set by the tests before the call that reads
 * them.
 */
#include "game/match/Possession.h"

#include "game/actions/ManAction.h"
#include "game/ai/AISchedule.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/Selection.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/characters/Man.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

// Fresh is kept apart from SetUp because the touch table runs it again for each row, and the saved
// time scale must not be overwritten by that.
class PossessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Taken before Fresh sets the scale to 1, otherwise TearDown would put back the test's own
        // value.
        savedScale = g_frameTimingBaseScale;
        Fresh();
    }
    // Everything the tests use back to its start, with 20 ms per tick so
    // that loose times land on whole seconds.
    void Fresh()
    {
        MatchEntities_Reset();
        // Team 0 stands at x 0 to 10 and team 1 at x 20 to 30, with z equal to the slot, so man
        // (1, 7) is at (27, 7) and no two men share a spot.
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++)
                Footballer_Reset(Man(t, s), ManRef{t, s}, (float)(t * 20 + s), 0.0f, (float)s);
        Vector4 centre = {0, 0.11f, 0, 1};
        Ball_Reset(MatchEntities_GetBall(), &centre);
        *MatchEntities_GetKickRecord(0) = KickRecord{};
        MatchPhase_Reset();
        // The timers run in open play but not in a stoppage, so tests that count ticks need this
        // state.
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        // The scale has to be set before FrameTiming_Init, which works out the tick from it. At
        // 1.0 a tick is 20 ms, so 100 ticks make 2000 ms.
        g_frameTimingBaseScale = 1.0f;
        FrameTiming_Init();
        Possession_Init();
        ManAction_Init();
        Selection_Init();
        AISchedule_Init();
    }
    void TearDown() override
    {
        // The scale is a global that outlives the test, and the timing has to be worked out again
        // from the restored value.
        g_frameTimingBaseScale = savedScale;
        FrameTiming_Init();
    }

    static Footballer *Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }

    // The man asks for the ball and takes it.
    static void Give(int team, int slot)
    {
        // The numbers after the man are the take flag, the contact kind and the force flag. With
        // take and force set, the request succeeds against a holder or a plain contact man, but
        // not against another man's contact that has a kind. A failed ASSERT_EQ leaves just this
        // helper, and the calling test carries on.
        ASSERT_EQ(Possession_RequestControl(Man(team, slot), 1, 0, 1), 1);
        Possession_GainControl();
    }

    static void Ticks(int n)
    {
        for (int i = 0; i < n; i++) Possession_Update();
    }
    // Ticks, each from a fresh AI frame; the number of them in which the
    // AI mode was set.
    static int TicksSettingTheAIMode(int n)
    {
        // The flag is read after each tick, so a mode set again and again gives a higher count
        // than one set once.
        int set = 0;
        for (int i = 0; i < n; i++) {
            AISchedule_FrameStart();
            Possession_Update();
            set += AISchedule_ModeChanged();
        }
        return set;
    }

    float savedScale = 1.4f;
};

} // namespace

TEST_F(PossessionTest, GainingControlMakesTheHolder)
{
    // Neither team 1 nor slot 7 is zero, so a value left at zero cannot pass for the right answer.
    Footballer *m = Man(1, 7);
    // With no holder and no other contact man, a plain request without take or force is enough.
    ASSERT_EQ(Possession_RequestControl(m, 0, 0, 0), 1);
    EXPECT_EQ(Footballer_GetPossessionRequest(m), 1);
    EXPECT_EQ(Possession_GetContactMan(), m);
    Possession_GainControl();

    EXPECT_EQ(Possession_HasTeamPossession(), 1);
    EXPECT_EQ(Possession_GetTeam(), 1);
    EXPECT_EQ(Possession_GetHolder(), m);
    EXPECT_EQ(Possession_FindHolder(), m);
    EXPECT_EQ(Possession_GetHolderSlot(), 7);
    EXPECT_EQ(Possession_GetLastHolderSlot(1), 7);
    EXPECT_EQ(Possession_HasContactMan(), 0);
    EXPECT_EQ(Footballer_HasBall(m), 1);
    // Set to the opposite of what is expected, so a call that leaves the flag unwritten shows up.
    int flag = 0;
    ManRef last = Possession_GetLastToucherRef(&flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(last.team, 1);
    EXPECT_EQ(last.slot, 7);
    EXPECT_EQ(Possession_GetLastContactRef().slot, 7);
    EXPECT_EQ(Possession_GetLastContactTeam(&flag), 1);
    // The gain shows as last tick's after the end-of-tick step.
    Possession_Update();
    EXPECT_EQ(Possession_WasGainedLastFrame(), 1);

    // Gaining the ball again keeps his has-ball flag.
    Give(1, 7);
    EXPECT_EQ(Footballer_HasBall(m), 1);
    // Control without a contact man changes nothing.
    Possession_GainControl();
    EXPECT_EQ(Possession_GetHolder(), m);
}

TEST_F(PossessionTest, TakingTheBallFromTheHolderPostsHisRequest)
{
    Give(0, 4);
    Footballer *holder = Man(0, 4);
    Footballer *taker = Man(1, 2);

    // The holder has an action and its parameters pending.
    ActionParamBlock block{};
    // Posted first so that there is something to clear; without it the later checks for no action
    // and no parameters would hold anyway.
    ManAction_PostAction(holder, 100);
    ManAction_SetParams(holder, &block, 1);

    // Without the take flag the holder keeps it.
    EXPECT_EQ(Possession_RequestControl(taker, 0, 0, 1), 0);
    EXPECT_EQ(Possession_GetHolder(), holder);
    EXPECT_EQ(ManAction_IsRequestPending(holder), 0);
    EXPECT_EQ(ManAction_IsActionPending(holder), 1);

    // The take flag alone is enough against a holder. He loses the ball at once, but the taker is
    // just the contact man until control is gained, so between the two calls neither man nor team
    // has possession.
    EXPECT_EQ(Possession_RequestControl(taker, 1, 0, 0), 1);
    EXPECT_EQ(ManAction_IsActionPending(holder), 0); // his pending action cleared
    EXPECT_EQ(ManAction_IsRequestPending(holder), 1);
    EXPECT_EQ(ManAction_GetRequestCode(holder), 260);
    EXPECT_EQ(ManAction_HasParams(holder), 0); // parameters absent
    EXPECT_EQ(ManAction_IsRequestPending(taker), 0);
    EXPECT_EQ(Possession_HasHolder(), 0);
    EXPECT_EQ(Possession_HasTeamPossession(), 0);
    EXPECT_EQ(Footballer_HasBall(holder), 0);
    EXPECT_EQ(Possession_GetContactMan(), taker);

    Possession_GainControl();
    EXPECT_EQ(Possession_GetTeam(), 1);
    EXPECT_EQ(Possession_GetHolder(), taker);
}

TEST_F(PossessionTest, RequestsAgainstAnExistingContact)
{
    Footballer *a = Man(0, 3);
    Footballer *b = Man(0, 8);
    ASSERT_EQ(Possession_RequestControl(a, 0, 0, 0), 1);
    // A plain request does not displace the contact man; a forced one does.
    EXPECT_EQ(Possession_RequestControl(b, 0, 0, 0), 0);
    // The displaced man's own request flag has to go with his contact, or two men would appear to
    // be asking at once.
    EXPECT_EQ(Possession_RequestControl(b, 0, 0, 1), 1);
    EXPECT_EQ(Possession_GetContactMan(), b);
    EXPECT_EQ(Footballer_GetPossessionRequest(a), 0);
    EXPECT_EQ(Footballer_GetPossessionRequest(b), 1);
    // A contact with a kind belongs to its man alone.
    ASSERT_EQ(Possession_RequestControl(b, 0, 1, 0), 1);
    EXPECT_EQ(Possession_RequestControl(a, 1, 0, 1), 0);
    EXPECT_EQ(Possession_RequestControl(a, 0, 2, 1), 0);
    EXPECT_EQ(Possession_GetContactKind(), 1);
}

TEST_F(PossessionTest, PassWithoutReceiver)
{
    // A receiver counts if his team and slot exist and his slot differs from the passer's,
    // whatever team he is in. Otherwise the target becomes the passer's team with slot -1, so {1,
    // 3} to {0, 3} gives {1, -1}. The pass is in flight either way.
    struct Case {
        ManRef passer, target;
        int toMan;
        ManRef expected;
    } cases[] = {
        {{0, 5}, {0, 9}, 1, {0, 9}},
        {{0, 5}, {0, 5}, 0, {0, -1}},  // same slot
        {{1, 3}, {0, 3}, 0, {1, -1}},  // same slot of the other team
        {{0, 5}, {0, -1}, 0, {0, -1}}, // no man named
        {{1, 2}, {4, 7}, 0, {1, -1}},  // no such team
    };
    // The rows run on without a reset. The first leaves slot 9 as receiver, so the second also
    // shows that an old receiver does not survive a new pass.
    for (const Case &c : cases) {
        Footballer *r = Possession_StartPass(c.passer, c.target, 3);
        EXPECT_EQ(Possession_IsPassToMan(), c.toMan) << c.passer.slot << "->" << c.target.slot;
        EXPECT_EQ(Possession_GetPassTargetTeam(), c.expected.team);
        EXPECT_EQ(Possession_GetPassTargetSlot(), c.expected.slot);
        EXPECT_EQ(r, c.toMan ? Man(c.target.team, c.target.slot) : nullptr);
        EXPECT_EQ(Possession_IsPassInFlight(), 1);
        EXPECT_EQ(Possession_GetPassKind(), 3);
    }
}

// A kick without a receiver ends the pass before it: the old pass must not
// stay in flight; with one, the new pass replaces it.
TEST_F(PossessionTest, StartPassOrClearByTargetSlot)
{
    // Slot 0 is a real receiver, so the test for one must be against -1 and not against zero.
    struct Case {
        int targetSlot;
        int inFlight, toMan;
    } cases[] = {{7, 1, 1}, {0, 1, 1}, {-1, 0, 0}};
    for (const Case &c : cases) {
        // The earlier pass belongs to team 1, so reading team 0 as the passer afterwards proves
        // that the record was replaced.
        Possession_StartPass(ManRef{1, 4}, ManRef{1, 9}, POSSESSION_PASS);
        Possession_StartPassOrClear(ManRef{0, 5}, ManRef{0, c.targetSlot}, POSSESSION_PASS_POWER_KICK);
        EXPECT_EQ(Possession_IsPassInFlight(), c.inFlight) << c.targetSlot;
        EXPECT_EQ(Possession_IsPassToMan(), c.toMan) << c.targetSlot;
        if (c.inFlight) {
            EXPECT_EQ(Possession_GetPassTargetSlot(), c.targetSlot);
            EXPECT_EQ(Possession_GetPassKind(), POSSESSION_PASS_POWER_KICK);
            EXPECT_EQ(Possession_GetPasserRef().team, 0);
        }
    }
}

TEST_F(PossessionTest, QueuedPassStartsOnRequest)
{
    // A queued pass with no receiver starts nothing. Possession_StartPass differs here: given slot
    // -1, it still puts a pass in flight.
    Possession_QueuePass(ManRef{0, 2}, ManRef{0, -1}, 4);
    Possession_StartQueuedPass();
    EXPECT_EQ(Possession_IsPassInFlight(), 0);

    Possession_QueuePass(ManRef{0, 2}, ManRef{0, 6}, 4);
    Possession_StartQueuedPass();
    EXPECT_EQ(Possession_IsPassInFlight(), 1);
    EXPECT_EQ(Possession_GetPassTargetSlot(), 6);
    EXPECT_EQ(Possession_GetPasserRef().slot, 2);
    // The queue was used up: the next call only clears the pass.
    Possession_StartQueuedPass();
    EXPECT_EQ(Possession_IsPassInFlight(), 0);
    EXPECT_EQ(Possession_IsPassToMan(), 0);
}

// Each touch kind's effects with a holder, a contact man and a pass to a man
// in flight.
TEST_F(PossessionTest, TouchKindTable)
{
    // Row 5 reads: the contact man stays, the toucher is recorded as last contact and last
    // toucher, the team, holder and pass are gone, and he is locked out for reason 2. A lockOut of
    // -1 means no reason. Kind 4 alone clears the contact man, and kind 8 alone records a contact
    // without a toucher.
    struct Case {
        int kind, clearsContact, recordsContact, recordsToucher, keepsTeam, keepsHolder, keepsPass, lockOut;
    } cases[] = {
        {0, 0, 0, 0, 1, 1, 1, -1}, {1, 0, 1, 1, 1, 0, 1, 3},  {2, 0, 1, 1, 0, 0, 1, 2},
        {3, 0, 1, 1, 0, 0, 1, 2},  {4, 1, 1, 1, 0, 0, 1, -1}, {5, 0, 1, 1, 0, 0, 0, 2},
        {6, 0, 0, 0, 1, 1, 1, -1}, {7, 0, 1, 1, 0, 0, 1, -1}, {8, 0, 1, 0, 0, 0, 1, -1},
        {9, 0, 1, 1, 1, 0, 1, -1}, {10, 0, 0, 0, 1, 1, 1, -1}, {11, 0, 0, 0, 0, 0, 0, -1},
    };
    // Reason 2 ("Just Kicked Ball") is 0 s by default and would lock nobody
    // out; reason 3 has no time at all.
    const float kicked = g_tweak.justKickedBall;
    // Long enough that the lock still stands when it is read right after the touch.
    g_tweak.justKickedBall = 1.0f;
    for (const Case &c : cases) {
        // A touch can take away the holder, the team and the pass, so the next row needs them
        // built up again.
        Fresh();
        Give(0, 4);
        Footballer *holder = Man(0, 4);
        Footballer *contact = Man(0, 9);
        Footballer *toucher = Man(1, 6);
        // Set directly because a request would not leave both men in place: without the take flag
        // it is refused, and with it the holder loses the ball.
        Possession_SetContactMan(contact);
        Possession_StartPass(ManRef{0, 4}, ManRef{0, 9}, 1);
        // Gaining the ball made the holder the last toucher; clearing that leaves just what the
        // touch itself records.
        Possession_ClearLastToucher();
        Selection_Init();

        // The touch works from the kind stored on the man, so it is set first.
        Footballer_SetTouchKind(toucher, c.kind);
        Possession_OnTouch(toucher);

        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Possession_HasContactMan(), !c.clearsContact);
        int flag = 0;
        Footballer *last = Possession_GetLastContact(&flag, nullptr);
        EXPECT_EQ(flag && last == toucher, c.recordsContact);
        ManRef lt = Possession_GetLastToucherRef(&flag);
        EXPECT_EQ(flag && lt.team == 1 && lt.slot == 6, c.recordsToucher);
        EXPECT_EQ(Possession_HasTeamPossession(), c.keepsTeam);
        EXPECT_EQ(Possession_GetHolder() == holder, c.keepsHolder);
        EXPECT_EQ(Footballer_HasBall(holder), c.keepsHolder);
        EXPECT_EQ(Possession_IsPassInFlight(), c.keepsPass);
        // Kind 1 is listed with reason 3, which has no time, so its toucher reads -1 like a man
        // who was not locked out.
        EXPECT_EQ(Selection_GetDisallowReason(toucher), c.lockOut == 3 ? -1 : c.lockOut);
        EXPECT_EQ(Selection_GetDisallowReason(holder), -1);
        EXPECT_EQ(Possession_HasKind2Touch(), c.kind == 2);
        EXPECT_EQ(Possession_IsTouchedSincePass(), 1);
        EXPECT_EQ(Footballer_HasTouchedBall(toucher), 1);
        // A soft touch marks the ball while the holder has no touch flag.
        EXPECT_EQ(MatchEntities_GetBall()->touchMode, c.kind == 10);
    }
    // The tweak values are global and the fixture does not restore them.
    g_tweak.justKickedBall = kicked;
}

// A kind 1 touch ends the hold in both halves. With slot 8 as receiver the team keeps possession;
// a pass aimed at the passer's own slot has no receiver, and the team loses it.
TEST_F(PossessionTest, KindOneDuringAPassKeepsTheTeamOnlyWithAReceiver)
{
    Give(0, 4);
    Footballer_SetTouchKind(Man(0, 4), 1);
    Possession_StartPass(ManRef{0, 4}, ManRef{0, 8}, 1);
    Possession_OnTouch(Man(0, 4));
    EXPECT_EQ(Possession_HasHolder(), 0);
    EXPECT_EQ(Possession_HasTeamPossession(), 1);
    EXPECT_EQ(Possession_GetTeam(), 0);

    Give(0, 4);
    Possession_StartPass(ManRef{0, 4}, ManRef{0, 4}, 1); // into space
    Possession_OnTouch(Man(0, 4));
    EXPECT_EQ(Possession_HasHolder(), 0);
    EXPECT_EQ(Possession_HasTeamPossession(), 0);
}

TEST_F(PossessionTest, SoftTouchMarksTheBallWhileTheHolderHasNoTouchFlag)
{
    // The man's touch is not enabled at this point, so his touch flag stays 0 through the first
    // touch and the ball gets the mark.
    Give(0, 4);
    Footballer *holder = Man(0, 4);
    Footballer_SetTouchKind(holder, 10);
    Possession_OnTouch(holder);
    EXPECT_EQ(MatchEntities_GetBall()->touchMode, 1);
    EXPECT_EQ(Footballer_GetTouchFlag(holder), 0);
    EXPECT_EQ(Possession_GetHolder(), holder);
    // With his touch enabled the touch sets his flags first: no mark.
    Footballer_SetTouchEnable(holder, 1);
    Possession_OnTouch(holder);
    EXPECT_EQ(Footballer_GetTouchFlag(holder), 1);
    // The mark left by the first touch is taken off again, not merely left alone.
    EXPECT_EQ(MatchEntities_GetBall()->touchMode, 0);
}

TEST_F(PossessionTest, PassToTheGoalkeeperNeverTimesOut)
{
    Give(0, 5);
    Footballer_SetTouchKind(Man(0, 5), 1);
    // Slot 0 is the goalkeeper. A pass to him is spared both the two second limit and the need for
    // a man going after the ball, which the next two tests show for other cases.
    Possession_StartPass(ManRef{0, 5}, ManRef{0, 0}, 1);
    Possession_OnTouch(Man(0, 5));
    ASSERT_EQ(Possession_HasHolder(), 0);
    Ticks(500); // 10 s loose, nobody in a brain state
    EXPECT_EQ(Possession_HasTeamPossession(), 1);
    EXPECT_EQ(Possession_GetTeam(), 0);
    EXPECT_EQ(Possession_IsPassInFlight(), 1);
    EXPECT_EQ(AISchedule_ModeChanged(), 0);
    EXPECT_EQ(AISchedule_GetMode(), 6);
}

TEST_F(PossessionTest, LoosePassIsLostAfterTwoSeconds)
{
    Give(0, 5);
    Footballer_SetTouchKind(Man(0, 5), 1);
    Possession_StartPass(ManRef{0, 5}, ManRef{0, 9}, 1);
    // The kind 1 touch removes the holder but keeps the team and the pass, and from here the loose
    // time runs.
    Possession_OnTouch(Man(0, 5));
    // Someone is going for the ball, so only the loose time can end it.
    Footballer_SetBrainState(Man(0, 9), 4);
    Ticks(100);
    EXPECT_EQ(Possession_GetLooseTime(), 2000);
    // The update checks the time before adding to it. This tick sees 2000, which is not over the
    // limit, and leaves 2020; the next one sees 2020 and ends the pass and the team's possession.
    Ticks(1); // exactly 2000 at the check: kept
    EXPECT_EQ(Possession_HasTeamPossession(), 1);
    EXPECT_EQ(Possession_IsPassInFlight(), 1);
    EXPECT_EQ(AISchedule_ModeChanged(), 0);
    Ticks(1);
    EXPECT_EQ(Possession_HasTeamPossession(), 0);
    EXPECT_EQ(Possession_IsPassInFlight(), 0);
    EXPECT_EQ(AISchedule_ModeChanged(), 1);
    EXPECT_EQ(AISchedule_GetMode(), 5); // the ball is loose
}

TEST_F(PossessionTest, TeamWithoutHolderOrChaserLosesTheBall)
{
    Give(1, 3);
    // Dropping the holder leaves the team in possession. With no pass in flight and no man going
    // for the ball, the next tick takes that away too.
    Possession_DropHolder();
    ASSERT_EQ(Possession_HasTeamPossession(), 1);
    EXPECT_EQ(TicksSettingTheAIMode(1), 1);
    EXPECT_EQ(Possession_HasTeamPossession(), 0);
    EXPECT_EQ(AISchedule_GetMode(), 5);
}

TEST_F(PossessionTest, TimedContactExpiresOnce)
{
    Footballer *m = Man(1, 9);
    // Without the on-ball flag the first update would drop the contact, long before its time is
    // up.
    Footballer_SetOnBall(m, 1);
    ASSERT_EQ(Possession_RequestControl(m, 0, 1, 0), 1);
    // 1500 ticks of 20 ms make 30 s. The contact is still there after exactly that long and goes
    // on the tick after.
    int modeSet = TicksSettingTheAIMode(1500);
    EXPECT_EQ(Possession_HasContactMan(), 1);
    modeSet += TicksSettingTheAIMode(1);
    EXPECT_EQ(Possession_HasContactMan(), 0);
    EXPECT_EQ(Possession_GetContactKind(), 0);
    // Further ticks must not set the mode again: the sum over all 1551 ticks stays at 1.
    modeSet += TicksSettingTheAIMode(50);
    EXPECT_EQ(modeSet, 1);
    EXPECT_EQ(AISchedule_GetMode(), 5);
}

TEST_F(PossessionTest, ContactOffTheBallIsDropped)
{
    Footballer *m = Man(0, 2);
    ASSERT_EQ(Possession_RequestControl(m, 0, 0, 0), 1);
    // The request is accepted while the flag is still off, because it is the update that checks
    // it. The flag therefore has to be on before the first tick.
    Footballer_SetOnBall(m, 1);
    Possession_Update();
    EXPECT_EQ(Possession_HasContactMan(), 1);
    Footballer_SetOnBall(m, 0);
    Possession_Update();
    EXPECT_EQ(Possession_HasContactMan(), 0);
}

TEST_F(PossessionTest, TimersStandStillInAStoppage)
{
    Give(0, 6);
    Possession_Update(); // the tick after the gain adds no hold time
    EXPECT_EQ(Possession_GetHoldTime(), 0);
    Ticks(3);
    // Four ticks have run since the gain. The first adds no hold time, so the holder has 3 x 20 =
    // 60 ms, while the other team's time without the ball has 4 x 20 = 80.
    EXPECT_EQ(Possession_GetHoldTime(), 60);
    EXPECT_EQ(Possession_GetTeamTimeWithoutBall(1), 80);
    EXPECT_EQ(Possession_GetTeamTimeWithoutBall(0), 0);
    EXPECT_EQ(Possession_GetLooseTime(), 0);

    Footballer *stray = Man(1, 1);
    // Written straight to the field, so the possession state still names man (0, 6) as holder. An
    // update in play clears the flag from a man who is not the holder; one in a stoppage leaves
    // it.
    stray->hasBall = 1;
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    Ticks(10);
    EXPECT_EQ(Possession_GetHoldTime(), 60);
    EXPECT_EQ(Possession_GetTeamTimeWithoutBall(1), 80);
    EXPECT_EQ(Possession_GetTimeSinceTouch(), 80);
    EXPECT_EQ(Footballer_HasBall(stray), 1);

    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    Possession_Update();
    // One tick of play adds 20 ms to the 60 from before the stoppage; the ten ticks in between
    // count for nothing.
    EXPECT_EQ(Possession_GetHoldTime(), 80);
    EXPECT_EQ(Footballer_HasBall(stray), 0);
    EXPECT_EQ(Footballer_HasBall(Man(0, 6)), 1);
}

TEST_F(PossessionTest, KeeperHoldingAndCatchAsLastToucher)
{
    Footballer *keeper = Man(1, 0);
    ActionBank bank;
    // The property belongs to the animation, so the keeper counts as holding the ball through the
    // body that plays it. That is why he needs a real body here.
    ActionBank::SetProperty(ACTIONBANK_STAND, 57); // he holds the ball
    ManDesc desc;
    // The body's type is written ::Man below because the fixture's own Man function hides the
    // plain name.
    Man_InitDesc(&desc);
    ::Man *body = Man_Create(&desc);
    Footballer_SetMan(keeper, body);
    ASSERT_EQ(ManAnim_Play(body, MANANIM_MODE_NOW, ActionBank::Anim(ACTIONBANK_STAND), nullptr), 1);
    Man_Update(body);
    Footballer_SetActionKind(keeper, 23);
    // The kind of the last kick decides whether the gain counts as a touch: after kind 4 the
    // keeper is not recorded as last toucher, after kind 18 he is.
    MatchEntities_GetKickRecord(0)->lastKickKind = 4;
    Possession_ClearLastToucher();
    Give(1, 0);
    EXPECT_EQ(MatchEntities_IsKeeperHolding(), 1);
    EXPECT_EQ(MatchEntities_GetKeeperHoldingTeam(), 1);
    // Starts at 1, since the answer looked for is 0.
    int flag = 1;
    Possession_GetLastToucherRef(&flag);
    EXPECT_EQ(flag, 0); // a catch of a shot is not a touch
    Possession_GetLastOutfieldContactRef(&flag);
    EXPECT_EQ(flag, 0);

    // Drops the first hold, so that the second gain starts from a loose ball with just the kick
    // kind changed.
    Possession_Reset();
    MatchEntities_GetKickRecord(0)->lastKickKind = 18;
    Give(1, 0);
    Possession_GetLastToucherRef(&flag);
    EXPECT_EQ(flag, 1);
    // The keeper sits in the shared entity table, so he must let go of the body before it is
    // destroyed.
    Footballer_SetMan(keeper, nullptr);
    Man_Destroy(body);
}

TEST_F(PossessionTest, DeflectionResetsTheTouchState)
{
    Give(0, 3);
    Possession_StartPass(ManRef{0, 3}, ManRef{0, 7}, 2);
    // The keeper becomes the last contact, but the last toucher is still team 0 from the gain.
    // Holder, team and pass are all cleared.
    Possession_OnDeflection(Man(1, 0));
    EXPECT_EQ(Possession_HasHolder(), 0);
    EXPECT_EQ(Possession_HasTeamPossession(), 0);
    EXPECT_EQ(Possession_IsPassInFlight(), 0);
    EXPECT_EQ(Possession_GetLastContactRef().team, 1);
    int flag = 0;
    ManRef lt = Possession_GetLastToucherRef(&flag);
    EXPECT_EQ(lt.team, 0); // the keeper does not become the last toucher
    // The first update turns the deflection into last frame's, and the second one clears it, so it
    // can be seen for a single tick.
    Possession_Update();
    EXPECT_EQ(Possession_WasDeflectedLastFrame(), 1);
    Possession_Update();
    EXPECT_EQ(Possession_WasDeflectedLastFrame(), 0);
}

TEST_F(PossessionTest, ReleaseAndManTests)
{
    Give(0, 3);
    Footballer *holder = Man(0, 3);
    Footballer *other = Man(0, 4);
    // While another man holds the ball he may not play it; becoming the contact man is what lets
    // him.
    EXPECT_EQ(Possession_CanManPlayBall(other), 0);
    ASSERT_EQ(Possession_RequestControl(other, 1, 0, 0), 1);
    EXPECT_EQ(Possession_CanManPlayBall(other), 1);
    // The former holder has just lost the ball to the other man, so naming him has no effect;
    // naming the contact man does.
    Possession_NoteManInvolved(holder);
    EXPECT_EQ(Possession_IsManInvolved(), 0);
    Possession_NoteManInvolved(other);
    EXPECT_EQ(Possession_IsManInvolved(), 1);
    Possession_ReleaseMan(other);
    EXPECT_EQ(Possession_HasContactMan(), 0);

    // The touched flag stays set for the checks that follow, so the change of answer comes from
    // the kind: 6 does not count as playing the ball, 3 does.
    Footballer_SetTouchKind(other, 6);
    Footballer_SetTouchedBall(other, 1);
    EXPECT_EQ(Possession_IsManPlayingBall(other), 0);
    Footballer_SetTouchKind(other, 3);
    EXPECT_EQ(Possession_IsManPlayingBall(other), 1);
    {
        // Once his animation is finishing he no longer plays the ball.
        ActionBank bank;
        ManDesc desc;
        Man_InitDesc(&desc);
        ::Man *body = Man_Create(&desc);
        Footballer_SetMan(other, body);
        ASSERT_EQ(ManAnim_Play(body, MANANIM_MODE_NOW, ActionBank::Anim(ACTIONBANK_STEP), nullptr), 1);
        Man_Update(body);
        EXPECT_EQ(Possession_IsManPlayingBall(other), 1);
        // The limit of 100 updates makes an animation that does not finish fail the next check
        // instead of looping for ever.
        for (int i = 0; i < 100 && !ManAnim_IsFinishing(body); i++) Man_Update(body);
        EXPECT_EQ(Possession_IsManPlayingBall(other), 0);
        // Detached before the body is destroyed, so the man is not left pointing at freed memory.
        Footballer_SetMan(other, nullptr);
        Man_Destroy(body);
    }

    // Starts at 1 to show that the call writes 0 even when it reports that there is no holder.
    float heading = 1.0f;
    EXPECT_EQ(Possession_GetHolderHeading(&heading), 0);
    EXPECT_EQ(heading, 0.0f);
}

TEST_F(PossessionTest, BallDistancesAreHorizontal)
{
    // On the ground the distance is the root of 9 + 16, which is 5. Counting the 3 m of height
    // between man and ball would give about 5.83.
    Vector4 p = {3, 2.0f, 4, 1};
    Footballer_SetPosition(Man(0, 0), &p);
    Vector4 ball = {0, 5.0f, 0, 1};
    Ball_Place(MatchEntities_GetBall(), &ball);
    // The distance is stored on the man, so it is worked out after both he and the ball have been
    // placed.
    Possession_UpdateBallDistances();
    EXPECT_FLOAT_EQ(Footballer_GetBallDistance(Man(0, 0)), 5.0f);
}
