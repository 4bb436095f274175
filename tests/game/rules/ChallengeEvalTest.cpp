// Challenge evaluation and resolution on a hand-set match: the contest and
// reaction tables, the approach angle, the per-man challenge states and
// their resolution into the challenge and foul reports.
#include "Core/system/CRand.h"
#include "game/actions/AnimProp.h"
#include "game/actions/Reception.h"
#include "game/common/Tweak.h"
#include "game/match/Attributes.h"
#include "game/rules/ChallengeEval.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/Discipline.h"
#include "game/rules/FoulReport.h"
#include "tests/game/rules/RefereeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Plain tests come first and call the table lookups with the random draw passed in, so each edge
// is pinned without a generator. The fixture tests then follow one man's ChallengeManState through
// its stages: flagged or armed, evaluated into a ChallengeEvalResult, merged back into the state,
// resolved into a ChallengeRecord and copied into the challenge and foul reports. Evaluator,
// possession, reports and tweaks are shared state behind free functions, so leftovers from one
// case can change the next. For that reason the resolution tests reset and start a frame first,
// and read the reports only after ChallengeEval_FillReports.
constexpr float kPi = 3.14159265f;

TEST(ChallengeContestTest, TableByAttributeDifferenceWithInjectedDraw)
{
    // A table row holds the range of the attribute difference, the stronger man's share of the
    // draw and the weaker man's share; what is left is neutral. With the carrier 3 up, 0.5 and
    // 0.41 put the neutral edge at 0.91. With the challenger 75 up, 0.9 and 0.09 put it at 0.99,
    // so 0.95 still goes to the carrier and 0.995 to nobody.
    struct Case {
        int carrier, challenger;
        float r;
        int expected;
    } cases[] = {
        // Equal men: the challenger wins below 0.9, else neutral.
        {50, 50, 0.0f, CHALLENGE_CONTEST_CHALLENGER},
        {50, 50, 0.449f, CHALLENGE_CONTEST_CHALLENGER},
        {50, 50, 0.899f, CHALLENGE_CONTEST_CHALLENGER},
        {50, 50, 0.9f, CHALLENGE_CONTEST_NEUTRAL},
        // Carrier 3 stronger: {1, 5, 0.5, 0.41}.
        {53, 50, 0.499f, CHALLENGE_CONTEST_CARRIER},
        {53, 50, 0.5f, CHALLENGE_CONTEST_CHALLENGER},
        {53, 50, 0.909f, CHALLENGE_CONTEST_CHALLENGER},
        {53, 50, 0.91f, CHALLENGE_CONTEST_NEUTRAL},
        // Challenger 75 stronger: {71, 80, 0.9, 0.09}.
        {10, 85, 0.899f, CHALLENGE_CONTEST_CHALLENGER},
        {10, 85, 0.95f, CHALLENGE_CONTEST_CARRIER},
        {10, 85, 0.995f, CHALLENGE_CONTEST_NEUTRAL},
        // Row edges: a difference of 10 and of 11.
        {60, 50, 0.549f, CHALLENGE_CONTEST_CARRIER},
        {61, 50, 0.59f, CHALLENGE_CONTEST_CARRIER},
        {100, 0, 0.97f, CHALLENGE_CONTEST_CHALLENGER},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChallengeEval_ContestByAttributes(c.carrier, c.challenger, c.r), c.expected)
            << c.carrier << " v " << c.challenger << " r " << c.r;
}

TEST(ChallengeContestTest, OutcomePairsByDraw)
{
    // The same draw means different things per contest: 0.2 gives the pair 2 and 0 when the
    // challenger won, 0 and 1 when the carrier won, and no pair at all when neutral. An unknown
    // contest such as 7 also has no pair, even at draw 0.
    struct Case {
        int contest;
        float r;
        int has, carrier, challenger;
    } cases[] = {
        {CHALLENGE_CONTEST_CHALLENGER, 0.02f, 1, 2, 1}, {CHALLENGE_CONTEST_CHALLENGER, 0.2f, 1, 2, 0},
        {CHALLENGE_CONTEST_CHALLENGER, 0.5f, 1, 1, 0},  {CHALLENGE_CONTEST_CHALLENGER, 0.9f, 1, 0, 5},
        {CHALLENGE_CONTEST_CARRIER, 0.02f, 1, 1, 2},    {CHALLENGE_CONTEST_CARRIER, 0.05f, 1, 0, 2},
        {CHALLENGE_CONTEST_CARRIER, 0.2f, 1, 0, 1},     {CHALLENGE_CONTEST_CARRIER, 0.5f, 1, 0, 4},
        {CHALLENGE_CONTEST_NEUTRAL, 0.05f, 1, 1, 1},    {CHALLENGE_CONTEST_NEUTRAL, 0.15f, 1, 2, 2},
        {CHALLENGE_CONTEST_NEUTRAL, 0.2f, 0, 0, 0},     {7, 0.0f, 0, 0, 0},
    };
    for (const Case &c : cases) {
        int a = -1, b = -1;
        EXPECT_EQ(ChallengeEval_OutcomeForDraw(c.contest, c.r, &a, &b), c.has) << c.contest << " " << c.r;
        // The two outputs are compared only when a pair was reported; callers must look at the
        // return value before using them.
        if (c.has) {
            EXPECT_EQ(a, c.carrier) << c.contest << " " << c.r;
            EXPECT_EQ(b, c.challenger) << c.contest << " " << c.r;
        }
    }
}

TEST(ChallengeKindTest, KindBitsAndReportKinds)
{
    // The mapping is not one to one: kinds 3 and 5 share bit 8, and kind 6 has no bit, which
    // leaves the kind filter nothing to match.
    const int bits[] = {1, 2, 4, 8, 16, 8, 0};
    for (int k = 0; k <= 6; k++) EXPECT_EQ(ChallengeEval_KindBit(k), bits[k]) << k;
    // Kinds 7 and 8 fold into report kind 3, while 0 and 9, at the two ends of the tested range,
    // both give 6.
    const int report[] = {6, 2, 0, 0, 0, 1, 0, 3, 3, 6};
    for (int k = 0; k <= 9; k++) EXPECT_EQ(ChallengeEval_KindToReportKind(k), report[k]) << k;
}

// Wraps the fixed-buffer call so that a result can be compared as a list, order and duplicates
// included. Only the first n entries of the buffer are written to the vector, as the rest is
// uninitialised. The default avoid of -1 stands for no animation to keep away from.
std::vector<int> Candidates(int anim, int request, int kindBit, float angle, int side, int avoid = -1)
{
    int rows[128];
    const int n = ChallengeEval_ReactionCandidates(anim, request, kindBit, angle, side, avoid, rows, 128);
    return std::vector<int>(rows, rows + n);
}

// Animation 1300 is a man on the ground: always the general family.
constexpr int kGroundAnim = 1300;

// The filters narrow one list in turn, and a filter that would leave it empty is skipped. A
// request therefore still gets a reaction when no row fits it fully, at the price of one that
// ignores the kind, angle or side.
TEST(ChallengeReactionTest, GeneralFamilyFiltersByKindAngleAndSide)
{
    // Angle -150: rows 34 and 35 directly, 30 to 32 through -150 + 360;
    // side 2 leaves 30, 34 and 35.
    EXPECT_EQ(Candidates(kGroundAnim, CHALLENGE_REQUEST_ANY, 8, -150.0f, 2), (std::vector<int>{30, 34, 35}));
    // Asking for a fall gives the same list as asking for anything: the rows it would remove, 31
    // and 32, are stumbles that side 2 has already ruled out.
    EXPECT_EQ(Candidates(kGroundAnim, CHALLENGE_REQUEST_FALL, 8, -150.0f, 2), (std::vector<int>{30, 34, 35}));
    // Stumbles (reaction 4) for kind bit 8 at -150 are 31 and 32, on sides 1
    // and 0: the side filter would empty the list and is skipped.
    EXPECT_EQ(Candidates(kGroundAnim, CHALLENGE_REQUEST_STUMBLE, 8, -150.0f, 2), (std::vector<int>{31, 32}));
    // Here side 1 does match a row, so the side filter takes effect and 32 is dropped, unlike the
    // call above.
    EXPECT_EQ(Candidates(kGroundAnim, CHALLENGE_REQUEST_STUMBLE, 8, -150.0f, 1), (std::vector<int>{31}));
    // Kind bit 16 from straight on: no general row serves -10 degrees, so
    // the angle filter is skipped.
    EXPECT_EQ(Candidates(kGroundAnim, CHALLENGE_REQUEST_FALL, 16, -10.0f, 2), (std::vector<int>{26}));
    // Kind bit 1 falls are rows 26 and 28 only: at 150 degrees neither
    // serves the angle, so that filter is skipped.
    EXPECT_EQ(Candidates(kGroundAnim, CHALLENGE_REQUEST_FALL, 1, 150.0f, 2), (std::vector<int>{26, 28}));
    // A kind bit no row serves: that filter is skipped too.
    EXPECT_EQ(Candidates(kGroundAnim, CHALLENGE_REQUEST_FALL, 0, 90.0f, 2), (std::vector<int>{28, 36, 44}));
}

// Pins the duplicate on purpose: the angle is tried as given and again a full turn on, and a row
// that accepts both is added for each. Code that reads the list must not take its rows to be
// distinct.
TEST(ChallengeReactionTest, RowServingBothWaysIsListedTwice)
{
    int anim14 = -1;
    // Finds the first animation with the property, passing over 1300 to 1341, so that the man is
    // not one on the ground like kGroundAnim, who would be given the general family instead.
    for (int id = 0; id < 2118 && anim14 < 0; id++)
        if (AnimProp_Flag14(id) && id != kGroundAnim && !(id >= 1300 && id <= 1341)) anim14 = id;
    if (anim14 < 0) GTEST_SKIP() << "no animation with property 14 in the tables";
    // -180 lies in -180..180 both as it is and as +180.
    const std::vector<int> rows = Candidates(anim14, CHALLENGE_REQUEST_STUMBLE, 1, -180.0f, 1);
    EXPECT_EQ(rows, (std::vector<int>{2, 2}));
}

TEST(ChallengeReactionTest, ManBsAnimationDroppedOnlyWhileRowsRemain)
{
    const int anim540 = AnimProp_ResolveId(540);
    const int anim546 = AnimProp_ResolveId(546);
    const int anim545 = AnimProp_ResolveId(545);
    // If these moves resolved to one animation, avoiding the first would drop more than row 30 and
    // the expected list would not hold.
    if (anim540 == anim546 || anim540 == anim545) GTEST_SKIP() << "the reaction moves share an animation";
    // Without the avoided animation this request gives 30, 34 and 35; row 30 plays it and is taken
    // out, since two others remain.
    EXPECT_EQ(Candidates(kGroundAnim, CHALLENGE_REQUEST_FALL, 8, -150.0f, 2, anim540),
              (std::vector<int>{34, 35}));
    // One row left: nothing is dropped.
    EXPECT_EQ(Candidates(kGroundAnim, CHALLENGE_REQUEST_STUMBLE, 8, -150.0f, 1, AnimProp_ResolveId(564)),
              (std::vector<int>{31}));
}

// Gives each test a match in which no man has a challenge or a contact opponent and no foul result
// is forced, so whatever a test finds flagged is what it set itself.
class ChallengeEvalTest : public RefereeFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the loop below fetches the men and writes to
        // them.
        RefereeFixture::SetUp();
        ChallengeEval_Init();
        ChallengeEval_ResetAll();
        ChallengeEval_FrameStart();
        Reception_ClearChallengeNote();
        g_tweak.tsTackling = 1;
        g_tweak.forceFoulResultYellowCard = g_tweak.forceFoulResultRedCard = g_tweak.forceFoulCauseInjury = 0;
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer *f = MatchEntities_GetMan(t, s);
                Footballer_ClearChallenge(f);
                Footballer_SetContactOpponent(f, -1);
            }
    }
    void TearDown() override
    {
        // Some tests switch tackling off or override the attributes. Both outlive the test object,
        // so they are put back here, which also covers a test that an ASSERT has ended early.
        g_tweak.tsTackling = 1;
        g_tweak.forceFoulResultYellowCard = 0;
        Attributes_SetDisabled(0);
    }
    Footballer *Man(int t, int s) { return MatchEntities_GetMan(t, s); }
    // Puts a man on the ground plane, x and z, at height 0. The heading is in radians, while the
    // evaluator's angles are in degrees.
    void Place(Footballer *f, float x, float z, float heading = 0.0f)
    {
        Vector4 p = {x, 0.0f, z, 1.0f};
        Footballer_SetPosition(f, &p);
        Footballer_SetHeading(f, heading);
    }
};

// The bearing runs from the first man to the second, and the heading is the second man's. With him
// at (0, 1) facing 0 the bearing is 90, so the angle is 0 - 90 = -90; at (1, 0) the bearing is 0
// and a heading of -2.7 radians comes out as -154.7.
TEST_F(ChallengeEvalTest, ApproachAngleIsHeadingLessBearing)
{
    Footballer *a = Man(0, 5), *b = Man(1, 5);
    struct Case {
        float bx, bz, heading, expected;
    } cases[] = {
        {1, 0, 0.0f, 0.0f},          {1, 0, kPi / 2, 90.0f}, {0, 1, 0.0f, -90.0f},
        {1, 0, -2.7f, -154.7f},      {-1, 0, 0.0f, -180.0f},
    };
    for (const Case &c : cases) {
        Place(a, 0, 0);
        Place(b, c.bx, c.bz, c.heading);
        // Sizes are compared first because half a turn may come out as 180 or -180; the sign is
        // checked below only for cases clear of that edge.
        EXPECT_NEAR(std::fabs(ChallengeEval_GetApproachAngle(a, b)), std::fabs(c.expected), 0.05f)
            << c.bx << "," << c.bz << " h " << c.heading;
        if (std::fabs(c.expected) < 179.0f) EXPECT_NEAR(ChallengeEval_GetApproachAngle(a, b), c.expected, 0.05f);
    }
    EXPECT_EQ(ChallengeEval_GetApproachAngle(nullptr, b), 0.0f);

    FoulReport_Set(a, b, 0);
    const float angles[] = {150.0f, -150.0f, 149.9f, 0.0f};
    // From behind means 150 degrees or more to either side, with the edge itself included.
    const int behind[] = {1, 1, 0, 0};
    for (int i = 0; i < 4; i++) {
        FoulReport_SetAngle(angles[i]);
        EXPECT_EQ(FoulReport_IsFromBehind(), behind[i]) << angles[i];
    }
}

TEST_F(ChallengeEvalTest, ArmingAndTheFourDecisionFlags)
{
    Footballer *m = Man(0, 6);
    ChallengeManState *st = ChallengeEval_GetState(0, 6);
    // Filled in by each call below; the return value says whether to evaluate at all, the flags
    // say how.
    ChallengeDecision d;
    // Nothing flagged: skipped.
    EXPECT_EQ(ChallengeEval_NeedsEvaluation(st, &d, m), 0);
    // The second challenge flag: evaluate and reset, not a tackle.
    Footballer_MarkChallenge(m);
    EXPECT_EQ(ChallengeEval_NeedsEvaluation(st, &d, m), 1);
    EXPECT_EQ(d.reset, 1);
    EXPECT_EQ(d.tackle, 0);
    Footballer_ClearChallenge(m);
    // A contact opponent: evaluate, reset and tackle; not live -> finished.
    Footballer_SetContactOpponent(m, 4);
    EXPECT_EQ(ChallengeEval_NeedsEvaluation(st, &d, m), 1);
    EXPECT_EQ(d.reset + d.tackle + d.finished, 3);
    // Armed: evaluated without a reset; a sliding state with an opponent
    // renews the challenge as kind 8.
    Footballer_SetContactOpponent(m, -1);
    *st = ChallengeManState{};
    st->armed = 1;
    st->sliding = 1;
    st->opponent = Man(1, 4);
    // This call is more than a query: for a sliding state with an opponent it also writes the
    // challenge back onto the man, which is checked last.
    EXPECT_EQ(ChallengeEval_NeedsEvaluation(st, &d, m), 1);
    EXPECT_EQ(d.reset, 0);
    EXPECT_EQ(d.tackle, 0);
    EXPECT_EQ(Footballer_GetChallengeKind(m), CHALLENGE_MAN_KIND_SLIDE_B);
}

TEST_F(ChallengeEvalTest, ResetNotesTheHolderAndTheKind)
{
    Footballer *m = Man(0, 6), *holder = Man(1, 4);
    Place(m, 0, 0);
    Place(holder, 1, 0, kPi / 2);
    Possession_GiveBallTo(holder);
    Footballer_SetChallenge(m, Footballer_GetId(holder), CHALLENGE_MAN_KIND_SLIDE_A, 0);
    ChallengeManState *st = ChallengeEval_GetState(0, 6);
    // Set beforehand so that the checks below prove the reset clears them rather than finding them
    // zero already.
    st->ready = st->engaged = 1;
    ChallengeEval_ResetState(st, m);
    EXPECT_EQ(st->armed, 1);
    EXPECT_EQ(st->ready, 0);
    EXPECT_EQ(st->engaged, 0);
    EXPECT_EQ(st->opponent, holder);
    // The reset knows the opponent as a man but leaves his slot unset; the slot arrives later,
    // when a result that has one is merged.
    EXPECT_EQ(st->opponentSlot, -1);
    // The holder stands at bearing 0 from the challenger and faces a quarter turn, so the angle is
    // 90 - 0.
    EXPECT_NEAR(st->angle, 90.0f, 0.05f);
    EXPECT_EQ(st->sliding, 1);
    EXPECT_EQ(st->kind1, 0);
}

TEST_F(ChallengeEvalTest, TackleThresholdsByBallAndAttributes)
{
    // The cases bracket a threshold of about 0.1 against a man with the ball and about 0.25
    // against one without. Attributes shift the movement: 0.2 with 20 points up counts as 0.3 and
    // passes 0.25, while 0.15 with 20 points down counts as 0.05 and misses 0.1.
    struct Case {
        int withBall;
        float moved;
        int attrChallenger, attrOpponent;
        int expected;
    } cases[] = {
        {1, 0.11f, 50, 50, CHALLENGE_CLASS_FOUL},    {1, 0.09f, 50, 50, CHALLENGE_CLASS_MISSED},
        {0, 0.2f, 50, 50, CHALLENGE_CLASS_MISSED},   {0, 0.26f, 50, 50, CHALLENGE_CLASS_FOUL},
        // 20 points up add 0.1; 20 points down take it off.
        {0, 0.2f, 60, 40, CHALLENGE_CLASS_FOUL},     {1, 0.15f, 40, 60, CHALLENGE_CLASS_MISSED},
    };
    Footballer *m = Man(0, 6), *o = Man(1, 4);
    for (const Case &c : cases) {
        // With the attributes disabled the team values stand in for them, so the difference
        // between the two men is exactly the one in the case.
        Attributes_SetDisabled(1);
        Attributes_SetTeamValue(0, c.attrChallenger);
        Attributes_SetTeamValue(1, c.attrOpponent);
        // Drops the holder left by the case before; otherwise a case without the ball could be
        // judged by the lower threshold.
        Possession_ReleaseHolder();
        Possession_Init();
        if (c.withBall) Possession_GiveBallTo(o);
        Ball_SetOnGround(MatchEntities_GetBall(), 1);
        Footballer_SetBrainState(o, 0);
        Footballer_SetBrainSubState(o, 0);
        Place(m, 0, 0);
        // The previous position is saved between the two placings, since movement is the step from
        // previous to current position. The opponent gets the same treatment without a second
        // placing, so he counts as standing still.
        m->previousPosition = m->position;
        Place(o, 0.5f, 0);
        o->previousPosition = o->position;
        Place(m, -c.moved, 0); // moved back, relative movement +moved on x
        Footballer_SetContactOpponent(m, 4);
        ChallengeEvalResult r;
        ChallengeEval_ClearResult(&r);
        ASSERT_EQ(ChallengeEval_EvaluateTackle(m, &r), 1);
        EXPECT_EQ(r.cls, c.expected) << c.withBall << " " << c.moved << " " << c.attrChallenger;
        EXPECT_EQ(r.decided, 1);
        EXPECT_EQ(r.engaged, 1);
        EXPECT_EQ(r.opponent, o);
        EXPECT_EQ(r.opponentSlot, 4);
    }
}

TEST_F(ChallengeEvalTest, FinishedEvaluation)
{
    Footballer *m = Man(0, 6);
    ChallengeManState st{};
    ChallengeEvalResult r;
    // A kind-1 state is left undecided here even though nothing else is set.
    st.kind1 = 1;
    ChallengeEval_ClearResult(&r);
    ChallengeEval_EvaluateFinished(m, &r, &st);
    EXPECT_EQ(r.decided, 0);
    st = ChallengeManState{};
    st.engaged = 1;
    // Only the slot is given; the evaluation finds the man himself by taking that slot in the
    // other team.
    st.opponentSlot = 3;
    ChallengeEval_EvaluateFinished(m, &r, &st);
    EXPECT_EQ(r.decided, 1);
    EXPECT_EQ(r.cls, CHALLENGE_CLASS_FOUL);
    EXPECT_EQ(r.opponent, Man(1, 3));
    // The engaged flag alone now separates a foul from a miss; both are decided results.
    st.engaged = 0;
    ChallengeEval_ClearResult(&r);
    ChallengeEval_EvaluateFinished(m, &r, &st);
    EXPECT_EQ(r.decided, 1);
    EXPECT_EQ(r.cls, CHALLENGE_CLASS_MISSED);
}

TEST_F(ChallengeEvalTest, ContactWithoutTouchResetsAnEngagedState)
{
    // No bodies touch in this scene (the men have no body models).
    Footballer *m = Man(0, 6);
    Place(m, 0, 0);
    // Both tackling modes must treat the lack of contact alike, so the same checks run with the
    // tweak off and on.
    for (int tackling = 0; tackling <= 1; tackling++) {
        g_tweak.tsTackling = tackling;
        ChallengeManState st{};
        st.armed = 1;
        st.engaged = 1;
        st.ready = 1;
        ChallengeEvalResult r;
        ChallengeEval_ClearResult(&r);
        ChallengeEval_EvaluateContact(m, &st, &r);
        EXPECT_EQ(st.engaged, 0) << tackling;
        EXPECT_EQ(st.ready, 0) << tackling;
        // Staying armed matters: the man is evaluated again later instead of his challenge ending
        // here.
        EXPECT_EQ(st.armed, 1) << tackling;
        EXPECT_EQ(r.decided, 0) << tackling;
        // A state that already saw contact gives an empty result.
        st = ChallengeManState{};
        st.contactSeen = 1;
        st.engaged = 1;
        ChallengeEval_ClearResult(&r);
        ChallengeEval_EvaluateContact(m, &st, &r);
        // The engaged flag survives, which shows that a state with contact seen is left alone and
        // not reset as above.
        EXPECT_EQ(st.engaged, 1) << tackling;
        EXPECT_EQ(r.cls, CHALLENGE_CLASS_NONE) << tackling;
    }
}

TEST_F(ChallengeEvalTest, MergeOfDecidedAndUndecidedResults)
{
    Footballer *m = Man(0, 6), *o = Man(1, 2);
    ChallengeEvalResult r;
    ChallengeEval_ClearResult(&r);
    r.bodyHit = r.engaged = r.decided = r.hasOpponent = r.hasOpponentSlot = 1;
    r.opponent = o;
    r.opponentSlot = 2;
    r.cls = CHALLENGE_CLASS_CLEAN;
    r.tackleFoul = 1;
    r.tackleResult = 1;
    r.tackleYellow = 1;
    ChallengeManState st{};
    st.armed = 1;
    ChallengeEval_MergeResult(&r, &st, m);
    EXPECT_EQ(st.contactSeen, 1);
    EXPECT_EQ(st.engaged, 1);
    EXPECT_EQ(st.opponent, o);
    EXPECT_EQ(st.opponentSlot, 2);
    // A decided result moves the state on from waiting for evaluation, armed, to waiting for
    // resolution, ready.
    EXPECT_EQ(st.armed, 0);
    EXPECT_EQ(st.ready, 1);
    EXPECT_EQ(st.cls, CHALLENGE_CLASS_CLEAN);
    EXPECT_EQ(st.tackleFoul + st.tackleResult + st.tackleYellow, 3);

    // A kind-1 state stays armed on a decided result while not late.
    st = ChallengeManState{};
    st.armed = 1;
    st.kind1 = 1;
    // Merges the same decided result a second time, so only the kind-1 flag differs from the case
    // above.
    ChallengeEval_MergeResult(&r, &st, m);
    EXPECT_EQ(st.armed, 1);
    EXPECT_EQ(st.ready, 1);
    // Undecided on kind 1: not ready (not late); class copied unless 1.
    ChallengeEval_ClearResult(&r);
    r.cls = CHALLENGE_CLASS_FOUL;
    ChallengeEval_MergeResult(&r, &st, m);
    EXPECT_EQ(st.ready, 0);
    EXPECT_EQ(st.cls, CHALLENGE_CLASS_FOUL);
    // A miss must not wipe out a foul class noted earlier, so the state keeps the foul after this
    // merge.
    r.cls = CHALLENGE_CLASS_MISSED;
    ChallengeEval_MergeResult(&r, &st, m);
    EXPECT_EQ(st.cls, CHALLENGE_CLASS_FOUL);
    // Undecided on another state changes nothing more.
    ChallengeManState other{};
    other.armed = 1;
    other.cls = CHALLENGE_CLASS_BODY;
    r.cls = CHALLENGE_CLASS_CLEAN;
    ChallengeEval_MergeResult(&r, &other, m);
    EXPECT_EQ(other.armed, 1);
    EXPECT_EQ(other.ready, 0);
    EXPECT_EQ(other.cls, CHALLENGE_CLASS_BODY);
    // Without a Man playing, no animation is late.
    EXPECT_EQ(ChallengeEval_IsAnimLate(m), 0);
}

TEST_F(ChallengeEvalTest, OneResolutionPerFrameInActiveManOrder)
{
    ChallengeManState *a = ChallengeEval_GetState(0, 3), *b = ChallengeEval_GetState(0, 7);
    // Both men are due in the same frame; slot 3 comes before slot 7 in the active list and takes
    // the frame's only turn.
    a->armed = b->armed = 1;
    // Opens a new frame, which frees the single turn; without the next such call the second man
    // would go on waiting.
    ChallengeEval_FrameStart();
    EXPECT_EQ(ChallengeEval_RunEvaluation(), 1);
    EXPECT_EQ(a->armed, 0);
    EXPECT_EQ(b->armed, 1) << "the second man waits for the next frame";
    ChallengeEval_FrameStart();
    EXPECT_EQ(ChallengeEval_RunEvaluation(), 1);
    EXPECT_EQ(b->armed, 0);
    ChallengeEval_FrameStart();
    // With nobody armed any more the run reports that it had nothing to do.
    EXPECT_EQ(ChallengeEval_RunEvaluation(), 0);
}

TEST_F(ChallengeEvalTest, KeeperHoldingEndsTheFrameWithoutResolving)
{
    ChallengeManState *a = ChallengeEval_GetState(0, 3);
    // Ready with a won tackle, so it is the keeper holding the ball that stops this from being
    // resolved.
    a->ready = 1;
    a->tackleResult = 1;
    MatchEntities_SetKeeperHolding(Man(1, 0));
    // The return value of 1 means the frame's turn is over, not that a challenge was resolved;
    // only ChallengeEval_IsResolved tells the two apart.
    EXPECT_EQ(ChallengeEval_ResolveMan(a, Man(0, 3)), 1);
    EXPECT_EQ(ChallengeEval_IsResolved(), 0);
    MatchEntities_ClearKeeperHolding();
}

// One victim per case: his slot, the slot he is in contact with, where -1 is nobody, and whether
// the slide should count as a foul on him.
struct SlideCase {
    int victimSlot;
    int victimContactOpponent;
    int foul;
};

TEST_F(ChallengeEvalTest, SlidingFoulGoesToTheSlideVerdict)
{
    const SlideCase cases[] = {
        {7, -1, 1},
        // A keeper is fouled in a slide only when his contact opponent is
        // slot 0.
        {0, -1, 0},
        {0, 5, 0},
        {0, 0, 1},
    };
    for (const SlideCase &c : cases) {
        // Without a fresh state and frame per case, the resolution of the case before would still
        // be in force.
        ChallengeEval_ResetAll();
        ChallengeEval_FrameStart();
        Footballer *m = Man(0, 6), *v = Man(1, c.victimSlot);
        Place(m, 0, 0);
        Place(v, 1, 0, kPi);
        Footballer_SetContactOpponent(v, c.victimContactOpponent);
        Footballer_SetChallenge(m, Footballer_GetId(v), CHALLENGE_MAN_KIND_SLIDE_A, 0);
        ChallengeManState *st = ChallengeEval_GetState(0, 6);
        *st = ChallengeManState{};
        st->ready = 1;
        st->opponent = v;
        st->opponentSlot = c.victimSlot;
        st->tackleResult = 1;
        st->tackleFoul = 1;
        st->tackleYellow = 1;
        st->angle = 30.0f;
        ASSERT_EQ(ChallengeEval_ResolveMan(st, m), 1);
        ASSERT_EQ(ChallengeEval_IsResolved(), 1);
        const ChallengeRecord *r = ChallengeEval_GetLastRecord();
        // The man kind set above is a slide, and it reaches the record as this report kind.
        EXPECT_EQ(r->kind, CHALLENGE_KIND_3);
        // In the record the challenger is man B and the man he challenged is man A, so reactionA
        // belongs to the victim.
        EXPECT_EQ(r->manB, m);
        EXPECT_EQ(r->manA, v);
        if (c.foul) {
            EXPECT_EQ(r->reactionA, CHALLENGE_REQUEST_FALL) << c.victimSlot;
        } else if (c.victimSlot == 0) {
            EXPECT_EQ(r->reactionA, CHALLENGE_REQUEST_NONE) << "a keeper gets no reaction";
        }
        // Despite its name the check also answers for outfield men: slot 7 passes with no contact
        // opponent, while slot 0 passes only in the last case.
        EXPECT_EQ(Discipline_IsKeeperFoulable(v), c.foul);
    }
}

TEST_F(ChallengeEvalTest, SlideFoulFillsBothReports)
{
    Footballer *m = Man(0, 6), *v = Man(1, 7);
    Place(m, 10, 5);
    Place(v, 11, 5, kPi);
    Possession_GiveBallTo(v);
    Footballer_SetChallenge(m, Footballer_GetId(v), CHALLENGE_MAN_KIND_SLIDE_B, 0);
    ChallengeManState *st = ChallengeEval_GetState(0, 6);
    st->ready = 1;
    st->opponent = v;
    st->opponentSlot = 7;
    st->engaged = 1;
    st->tackleResult = 1;
    st->tackleFoul = 1;
    st->angle = -160.0f;
    // Starting the frame after the state is filled does no harm: it clears the frame's results and
    // leaves the men's states as they are.
    ChallengeEval_FrameStart();
    ASSERT_EQ(ChallengeEval_ResolveMan(st, m), 1);
    // Resolving only writes the record; the reports checked below are filled by this separate
    // step.
    ChallengeEval_FillReports();
    EXPECT_EQ(ChallengeReport_HasChallenge(), 1);
    EXPECT_EQ(ChallengeReport_GetChallenger(), m);
    EXPECT_EQ(ChallengeReport_GetOpponent(), v);
    EXPECT_EQ(ChallengeReport_GetKind(), CHALLENGE_KIND_3);
    EXPECT_EQ(FoulReport_IsFoul(), 1);
    EXPECT_EQ(FoulReport_GetOffender(), m);
    EXPECT_EQ(FoulReport_GetVictim(), v);
    EXPECT_FLOAT_EQ(FoulReport_GetAngle(), -160.0f) << "the challenger is the offender: the angle is kept";
    // The angle is kept with its sign, and its size, 160, is past the 150 that counts as from
    // behind.
    EXPECT_EQ(FoulReport_IsFromBehind(), 1);
    Vector4 at;
    FoulReport_GetPosition(&at);
    // The foul is placed at the victim's x of 11, not at the offender's 10.
    EXPECT_FLOAT_EQ(at.x, 11.0f);
    EXPECT_EQ(ChallengeReport_IsCleanTackle(), 0);
    EXPECT_EQ(Reception_GetChallengeNote()->severity, RECEPTION_SEVERITY_SLIDE);
    EXPECT_NE(ChallengeReport_GetReactionMove(v), 0) << "the fouled man is given a fall";
    // The next frame start clears the flags, the men stay for presentation.
    ChallengeEval_FrameStart();
    EXPECT_EQ(ChallengeReport_HasChallenge(), 0);
    EXPECT_EQ(FoulReport_IsFoul(), 0);
    EXPECT_EQ(ChallengeReport_GetChallenger(), m);
}

TEST_F(ChallengeEvalTest, FoulAngleTurnedWhenReportedFromTheVictimsSide)
{
    // An angle already seen from the offender is kept; otherwise it is turned by half a circle and
    // stays within -180 to 180. So 30 becomes 30 - 180 = -150 and -30 becomes -30 + 180 = 150.
    EXPECT_FLOAT_EQ(FoulReport_AngleFromOffender(30.0f, 1), 30.0f);
    EXPECT_FLOAT_EQ(FoulReport_AngleFromOffender(30.0f, 0), -150.0f);
    EXPECT_FLOAT_EQ(FoulReport_AngleFromOffender(-30.0f, 0), 150.0f);
    EXPECT_FLOAT_EQ(FoulReport_AngleFromOffender(0.0f, 0), 180.0f);
}

TEST_F(ChallengeEvalTest, WithoutTacklingTheEvaluatedClassDecides)
{
    // With tackling off the state's class is what counts, so the tackle fields are left at zero in
    // all these cases.
    g_tweak.tsTackling = 0;
    struct Case {
        int cls;
        int holder;       // someone (the opponent) holds the ball
        int keeperHolds;
        int resolved;
        int outcome;
        int foul;
    } cases[] = {
        {CHALLENGE_CLASS_MISSED, 0, 0, 0, CHALLENGE_OUTCOME_NONE, 0},
        {CHALLENGE_CLASS_CLEAN, 0, 0, 1, CHALLENGE_OUTCOME_TACKLE, 0},
        // A keeper holding the ball turns class 2 into 1: nothing resolved.
        {CHALLENGE_CLASS_CLEAN, 0, 1, 0, CHALLENGE_OUTCOME_NONE, 0},
        // Class 3 with nobody on the ball becomes 4: no foul.
        {CHALLENGE_CLASS_FOUL, 0, 0, 1, CHALLENGE_OUTCOME_NONE, 0},
        // Class 3 on the holder asks the contact verdict: a foul.
        {CHALLENGE_CLASS_FOUL, 1, 0, 1, CHALLENGE_OUTCOME_TACKLE, 1},
        // Class 4 on a man without the ball: never a foul, a clean tackle.
        {CHALLENGE_CLASS_BODY, 0, 0, 1, CHALLENGE_OUTCOME_TACKLE, 0},
        {CHALLENGE_CLASS_OTHER_MAN, 1, 0, 1, CHALLENGE_OUTCOME_TACKLE, 1},
        {CHALLENGE_CLASS_NONE, 1, 0, 0, CHALLENGE_OUTCOME_NONE, 0},
    };
    for (const Case &c : cases) {
        ChallengeEval_ResetAll();
        ChallengeEval_FrameStart();
        // Takes the ball from the holder of the case before, since several classes are judged by
        // whether anyone has it.
        Possession_Init();
        Footballer *m = Man(0, 6), *o = Man(1, 7);
        if (c.holder) Possession_GiveBallTo(o);
        if (c.keeperHolds) MatchEntities_SetKeeperHolding(Man(1, 0));
        ChallengeManState st{};
        st.ready = 1;
        st.contactSeen = 1;
        st.opponent = o;
        st.cls = c.cls;
        // The turn is used up in each case, resolved or not, so the difference has to be read from
        // ChallengeEval_IsResolved.
        EXPECT_EQ(ChallengeEval_ResolveMan(&st, m), 1);
        EXPECT_EQ(ChallengeEval_IsResolved(), c.resolved) << c.cls << " " << c.holder;
        // The last record is read only after a resolution; otherwise it would say nothing about
        // this case.
        if (c.resolved) EXPECT_EQ(ChallengeEval_GetLastRecord()->outcome, c.outcome) << c.cls << " " << c.holder;
        ChallengeEval_FillReports();
        EXPECT_EQ(FoulReport_IsFoul(), c.foul) << c.cls << " " << c.holder;
        // Done inside the loop, or the keeper would still be holding the ball when the next class
        // is resolved.
        MatchEntities_ClearKeeperHolding();
    }
}

TEST_F(ChallengeEvalTest, ResetAllAndRestartClearTheArmedFlags)
{
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) ChallengeEval_GetState(t, s)->armed = 1;
    MatchEntities_SetManActive(ManRef{1, 10}, 0);
    // The active list has to be rebuilt after a man is switched off, because clearing the active
    // men goes by that list.
    MatchEntities_BuildActiveList();
    ChallengeEval_ClearActiveMen();
    EXPECT_EQ(ChallengeEval_GetState(0, 0)->armed, 0);
    EXPECT_EQ(ChallengeEval_GetState(1, 10)->armed, 1) << "an inactive man keeps his state";
    ChallengeEval_ResetAll();
    EXPECT_EQ(ChallengeEval_GetState(1, 10)->armed, 0);
    // Teams run from 0 to 1 and slots from 0 to 10; the first index past either end gives null, so
    // callers with an unchecked slot must test for it.
    EXPECT_EQ(ChallengeEval_GetState(2, 0), nullptr);
    EXPECT_EQ(ChallengeEval_GetState(0, 11), nullptr);
}

} // namespace
