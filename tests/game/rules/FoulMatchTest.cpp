// Fouls, cards and the shoot-out in computer-v-computer matches through the
// real game frame: a foul judged in play gives its restart at the victim's
// spot, cards book and send men off, and a shoot-out-only match is decided
// and ends.
#include "game/actions/ActionHooks.h"
#include "game/common/Tweak.h"
#include "game/data/MatchInfo.h"
#include "game/match/Ball.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/ChallengeEval.h"
#include "game/rules/Discipline.h"
#include "game/rules/FoulReport.h"
#include "game/rules/FoulSource.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Restart.h"
#include "game/rules/Shootout.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A challenge judged inside the frame, from the teams' action update (before
// the referee's sources read the reports). A slide goes through the game's
// own resolution: the offender's challenge state is left decided as a
// tackle outcome that judged it a foul, then resolved and reported as the
// frame's evaluation does. A contact is judged by the referee directly (the
// forcing tweaks) and its verdict copied into the foul report.
struct ScriptedFoul {
    bool armed = false;
    bool slide = true; // a slide with the outcome given; else a contact
    ManRef offender{-1, -1}, victim{-1, -1};
    Vector4 at{0, 0, 0, 1}; // the victim is put here first
    bool judged = false;
};
ScriptedFoul g_foul;
void (*g_popHook)() = nullptr;

void ResolveScriptedSlide(Footballer *offender, Footballer *victim)
{
    Footballer_SetChallenge(offender, Footballer_GetId(victim), CHALLENGE_MAN_KIND_SLIDE_A, 0);
    ChallengeManState *st = ChallengeEval_GetState(Footballer_GetTeam(offender), Footballer_GetSlot(offender));
    ASSERT_NE(st, nullptr);
    *st = ChallengeManState{};
    st->ready = 1;
    st->sliding = 1;
    st->opponent = victim;
    st->opponentSlot = Footballer_GetSlot(victim);
    st->angle = ChallengeEval_GetApproachAngle(offender, victim);
    st->tackleResult = 1;
    st->tackleFoul = 1;
    ChallengeEval_ResolveMan(st, offender);
    ChallengeEval_FillReports();
    *st = ChallengeManState{};
    Footballer_ClearChallenge(offender);
}

void JudgeInFrame()
{
    if (g_popHook) g_popHook();
    if (!g_foul.armed) return;
    Footballer *victim = MatchEntities_GetManByRef(g_foul.victim);
    Footballer *offender = MatchEntities_GetManByRef(g_foul.offender);
    if (!victim || !offender) return;
    // A keeper holding the ball stops a slide being judged: wait for play.
    if (g_foul.slide && MatchEntities_IsKeeperHolding()) return;
    g_foul.armed = false;
    Footballer_SetPosition(victim, &g_foul.at);
    if (g_foul.slide) {
        ResolveScriptedSlide(offender, victim);
        g_foul.judged = FoulReport_IsFoul() && FoulReport_GetVictim() == victim;
        return;
    }
    DisciplineQuery q;
    Discipline_InitQuery(&q);
    q.challenger = offender;
    q.victim = victim;
    Discipline_ClearVerdict();
    Discipline_JudgeContact(&q);
    if (!Discipline_IsFoul()) return;
    FoulReport_Set(Discipline_GetOffender(), Discipline_GetVictim(), Discipline_GetInjury());
    FoulReport_SetCard(Discipline_GetCard());
    g_foul.judged = true;
}

void ArmFoul(const ScriptedFoul &f)
{
    if (ActionHooks_Get()->setPieceStartPopTargetManFlag != JudgeInFrame) {
        ActionHooks hooks = *ActionHooks_Get();
        g_popHook = hooks.setPieceStartPopTargetManFlag;
        hooks.setPieceStartPopTargetManFlag = JudgeInFrame;
        ActionHooks_Set(&hooks);
    }
    g_foul = f;
    g_foul.armed = true;
}

bool InOpenPlay() { return MatchPhase_GetState() == MATCHSTATE_IN_PLAY && MatchRun_IsOpenPlay(); }

float Distance2D(const Vector4 &a, const Vector4 &b) { return std::hypot(a.x - b.x, a.z - b.z); }

class FoulMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
        g_tweak.forceFoulResultYellowCard = 0;
    }
    void TearDown() override
    {
        g_tweak.forceFoulResultYellowCard = 0;
        g_foul = ScriptedFoul{};
    }
};

// Slides on team 0's man 9 at three spots: far from the goal team 0 attacks,
// within 42.5 m of it, and on the corner of the penalty area. Each gives its
// restart to team 0 at the spot, and each is taken.
TEST_F(FoulMatchTest, FoulsGiveTheRestartAtTheVictimsSpotAndAreTaken)
{
    struct Case {
        const char *what;
        float x, z; // x toward the goal team 0 attacks
        int foulType, restart;
    } cases[] = {
        {"far free kick", 5.0f, 10.0f, FOULTYPE_FREE_KICK, RESTART_FREE_KICK},
        {"near free kick", 30.0f, -12.0f, FOULTYPE_FREE_KICK, RESTART_FREE_KICK_NEAR},
        {"penalty", 40.0f, 20.22f, FOULTYPE_PENALTY, RESTART_PENALTY},
    };
    size_t next = 0;
    enum { WAIT, FOULED, RESTARTING } step = WAIT;
    int waitFrames = 0, taken = 0;
    Vector4 spot{};
    std::vector<std::string> seen;
    MatchRun_Play(3, 0, 40000, [&](int, int after) {
        if (!after || next >= std::size(cases)) return;
        const Case &c = cases[next];
        switch (step) {
        case WAIT:
            if (!InOpenPlay() || ++waitFrames < 50) return;
            {
                ScriptedFoul f;
                f.offender = ManRef{1, 5};
                f.victim = ManRef{0, 9};
                f.at = Vector4{c.x * (float)MatchEntities_GetAttackSign(0), 0.0f, c.z, 1.0f};
                spot = f.at;
                ArmFoul(f);
            }
            step = FOULED;
            waitFrames = 0;
            return;
        case FOULED: {
            if (g_foul.armed && ++waitFrames < 2000) return; // the keeper still holds the ball
            EXPECT_TRUE(g_foul.judged) << c.what;
            const RefereeDecision *d = Restart_GetDecision();
            EXPECT_EQ(d->kind, DECISION_FOUL) << c.what;
            EXPECT_EQ(d->foulType, c.foulType) << c.what;
            EXPECT_EQ(d->team, 0) << c.what;
            EXPECT_EQ(d->restartType, c.restart) << c.what;
            Vector4 s;
            FoulSource_GetSpot(&s);
            EXPECT_LT(Distance2D(s, spot), 0.01f) << c.what;
            step = RESTARTING;
            waitFrames = 0;
            return;
        }
        case RESTARTING:
            // Taken: the restart staged, then play running again with the
            // ball played away from where it was placed.
            if (++waitFrames > 4000) {
                ADD_FAILURE() << c.what << ": never taken";
                next = std::size(cases);
                return;
            }
            if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY || SetPieceState_IsInProgress()) return;
            {
                Vector4 placed;
                SetPieceState_GetBallSpot(&placed);
                if (c.foulType == FOULTYPE_FREE_KICK) {
                    EXPECT_LT(Distance2D(placed, spot), 0.5f) << c.what;
                }
                if (Distance2D(*Ball_GetPosition(MatchEntities_GetBall()), placed) < 1.0f) return;
            }
            taken++;
            seen.push_back(c.what);
            next++;
            step = WAIT;
            waitFrames = 0;
            return;
        }
    });
    EXPECT_EQ(taken, (int)std::size(cases));
}

// With "Force Foul Result Yellow Card " on, two fouls by team 1's man 6 book
// him and then send him off: presentation takes him out and ten men play on.
// The victim of each foul is injured and leaves when presentation asks.
TEST_F(FoulMatchTest, ASecondBookingSendsTheManOffAndTenMenPlayOn)
{
    g_tweak.forceFoulResultYellowCard = 1;
    int fouls = 0, waitFrames = 0, framesAfter = 0, bookings[2] = {-1, -1};
    int victimsGone = 0, cards[2] = {-1, -1}, injured[2] = {-1, -1};
    bool sentOff = false, bookedOff = false, injuryPending = false;
    int menAfter = -1;
    MatchRun_Play(4, 0, 30000, [&](int, int after) {
        if (!after) return;
        if (sentOff) {
            if (MatchPhase_GetState() == MATCHSTATE_IN_PLAY) framesAfter++;
            menAfter = 0;
            for (int s = 0; s < 11; s++) menAfter += MatchEntities_IsManActive(1, s) ? 1 : 0;
            return;
        }
        if (g_foul.judged) {
            cards[fouls] = FoulReport_GetCard();
            bookings[fouls] = Condition_GetBookings(1, 6);
            bookedOff = Condition_IsSentOff(1, 6);
            injured[fouls] = Condition_GetInjury(0, g_foul.victim.slot);
            fouls++;
            g_foul.judged = false;
            waitFrames = 0;
        }
        if (fouls == 2 && !MatchEntities_IsManActive(1, 6)) sentOff = true;
        // The injured victim of the first foul waits for presentation to
        // take him off.
        if (fouls == 1 && Restart_IsInjuryPending()) injuryPending = true;
        if (injuryPending && !Restart_IsInjuryPending()) victimsGone = 1;
        if (fouls >= 2 || !InOpenPlay() || ++waitFrames < 50) return;
        if (fouls == 1 && !victimsGone) return;
        ScriptedFoul f;
        f.slide = false;
        f.offender = ManRef{1, 6};
        f.victim = ManRef{0, fouls == 0 ? 8 : 7};
        f.at = Vector4{0.0f, 0.0f, 5.0f, 1.0f};
        ArmFoul(f);
        waitFrames = -100000; // one at a time
    });
    ASSERT_EQ(fouls, 2);
    EXPECT_EQ(cards[0], DISCIPLINE_CARD_YELLOW);
    EXPECT_EQ(bookings[0], 1);
    EXPECT_EQ(cards[1], DISCIPLINE_CARD_SECOND_YELLOW);
    EXPECT_TRUE(bookedOff);
    EXPECT_TRUE(sentOff) << "presentation never took him out";
    EXPECT_EQ(menAfter, 10);
    EXPECT_GT(framesAfter, 500) << "ten men play on";
    EXPECT_EQ(injured[0], DISCIPLINE_INJURY_STATE);
    EXPECT_EQ(victimsGone, 1) << "the injured victim left";
}

// A shoot-out-only match: kicks alternate from team 1 as penalty restarts
// until the rule decides it, and the match ends.
TEST_F(FoulMatchTest, AShootoutOnlyMatchIsDecidedAndEnds)
{
    std::vector<int> kickers, codes;
    int lastTaken = -1;
    bool wasActive = false, decided = false;
    const MatchRunResult r = MatchRun_Play(7, 0, 40000, [&](int frame, int after) {
        if (frame == 0 && !after) MatchInfo_SetRoundKind(4);
        if (!after) return;
        wasActive = wasActive || Shootout_IsActive();
        if (const int code = RefDecision_GetCode()) codes.push_back(code);
        decided = decided || (Shootout_IsOver() && Restart_IsMatchDecided());
        const int taken = Shootout_GetKicksTaken(0) + Shootout_GetKicksTaken(1);
        if (taken != lastTaken) {
            lastTaken = taken;
            if (!Shootout_IsOver()) kickers.push_back(Shootout_GetKickingTeam());
        }
        if (Shootout_IsActive() && SetPieceState_IsInProgress()) {
            EXPECT_EQ(SetPieceState_GetRestartType(), RESTART_PENALTY);
        }
    });
    std::string order;
    for (int k : kickers) order += std::to_string(k);
    std::printf("shoot-out: kicks %d-%d goals %d-%d order %s frames %d\n", Shootout_GetKicksTaken(0),
                Shootout_GetKicksTaken(1), Shootout_GetGoals(0), Shootout_GetGoals(1), order.c_str(), r.frames);
    EXPECT_TRUE(wasActive);
    EXPECT_TRUE(Shootout_IsOver());
    EXPECT_EQ(r.ended, 1) << "the match did not end";
    ASSERT_FALSE(kickers.empty());
    for (size_t i = 0; i < kickers.size(); i++) EXPECT_EQ(kickers[i], i % 2 == 0 ? 1 : 0) << "kick " << i;
    const int k0 = Shootout_GetKicksTaken(0), k1 = Shootout_GetKicksTaken(1);
    const int g0 = Shootout_GetGoals(0), g1 = Shootout_GetGoals(1);
    EXPECT_NE(g0, g1);
    EXPECT_TRUE(k1 == k0 || k1 == k0 + 1);
    EXPECT_EQ(Shootout_GetLastResult(), g0 > g1 ? SHOOTOUT_DECIDED_TEAM0 : SHOOTOUT_DECIDED_TEAM1);
    EXPECT_TRUE(decided);
    // The referee's codes for presentation: a goal or a miss per kick, then
    // the decision.
    int goalCodes = 0, missCodes = 0;
    for (int code : codes) {
        goalCodes += code == REFCODE_SHOOTOUT_GOAL;
        missCodes += code == REFCODE_SHOOTOUT_MISS;
    }
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), REFCODE_SHOOTOUT_DECIDED);
    EXPECT_EQ(goalCodes + missCodes + 1, k0 + k1);
}

} // namespace
