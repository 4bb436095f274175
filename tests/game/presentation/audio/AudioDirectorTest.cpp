// The audio director on the null sound device over a reset match: the
// trigger ring and its skip rule, the snapshot's remembered event and the
// after-shot flags, conditions by event kind and team, referee decisions
// with the extra-time rule, shot-miss areas, stadium hits and bounces,
// challenges, the once-a-match clock triggers with their seeded offset, the
// lead and comeback flags, and the reactions with their keys, volume and
// mode 2.
#include "tests/game/presentation/audio/AudioTestSupport.h"

#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/AudioDirector.h"
#include "game/presentation/audio/CrowdAtmosphere.h"
#include "game/presentation/audio/MatchFacts.h"
#include "game/presentation/replay/Replay.h"
#include "game/data/Competition.h"
#include "game/match/StadiumCollision.h"
#include "game/rules/ChallengeEval.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/FoulReport.h"
#include "game/rules/RefDecision.h"
#include "game/rules/RefSource.h"
#include "game/rules/Restart.h"
#include "game/rules/Shootout.h"
#include "tests/support/BallScript.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

class AudioDirectorTest : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        Audio_SetGameMode(AUDIO_MODE_MATCH, 3, 4);
        MatchEntities_Reset();
        MatchPhase_Reset();
        MatchClock_InitQuiet();
        MatchStats_Reset();
        TeamStats_Reset();
        Replay_Reset();
        FrameTiming_Init();
        BallScript_PlaceStill(0.0f, 0.11f, 0.0f);
        AudioDirector_Init(AUDIODIR_MODE_FULL);
    }
    void TearDown() override
    {
        AudioDirector_DeInit();
        AudioFixture::TearDown();
    }
    // One frame whose top event is given (kind 0: none): the trigger handed
    // out, then whatever stayed in the ring, in table order.
    std::vector<int> Frame(int kind = MATCHEVENT_NONE, int team = 0, int player = 5)
    {
        if (kind != MATCHEVENT_NONE) MatchStats_AddEvent(MatchEvent{team, player, kind});
        MatchStats_Update();
        int id = 0, parameter = 0;
        AudioDirector_ScanTriggers(&id, &parameter);
        std::vector<int> out;
        if (id) out.push_back(id);
        for (int left = AudioDirector_CountTriggers(); left > 0; left--) {
            AudioDirector_PopTrigger(&parameter, &id);
            out.push_back(id);
        }
        return out;
    }
    // The match clock showing these seconds (the clock shows its own
    // milliseconds scaled to the game's length).
    static void SetClock(int32_t seconds)
    {
        int32_t ms = seconds * 1000 / 18;
        for (int i = 0; i < 400; i++) {
            MatchClock_SetElapsedMs(ms);
            MatchClock_Tick();
            const int32_t got = MatchClock_GetSeconds();
            if (got == seconds) return;
            const int32_t step = (seconds - got) * 50;
            ms += step != 0 ? step : (got < seconds ? 1 : -1);
            if (got > seconds && step == 0) ms -= 1;
        }
        FAIL() << "the clock never showed " << seconds;
    }
    int Handed(int kind = MATCHEVENT_NONE, int team = 0, int player = 5)
    {
        if (kind != MATCHEVENT_NONE) MatchStats_AddEvent(MatchEvent{team, player, kind});
        MatchStats_Update();
        int id = 0, parameter = 0;
        AudioDirector_ScanTriggers(&id, &parameter);
        return id;
    }
};

TEST_F(AudioDirectorTest, TheRingHoldsEightAndWraps)
{
    for (int i = 0; i < AUDIODIR_RING; i++) ASSERT_EQ(AudioDirector_PushTrigger(10 + i, i), 1);
    EXPECT_EQ(AudioDirector_PushTrigger(30, 0), 0);
    EXPECT_EQ(AudioDirector_CountTriggers(), AUDIODIR_RING);
    for (int i = 0; i < AUDIODIR_RING; i++) {
        int id = 0, parameter = 0;
        AudioDirector_PopTrigger(&parameter, &id);
        EXPECT_EQ(id, 10 + i);
        EXPECT_EQ(parameter, i);
    }
    int id = 5, parameter = 5;
    AudioDirector_PopTrigger(&parameter, &id);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(parameter, -1);
    EXPECT_EQ(AudioDirector_NextIndex(7), 0);
    EXPECT_EQ(AudioDirector_NextIndex(3), 4);
    // A full ring drops what fires: the oldest entry is handed out.
    for (int i = 0; i < AUDIODIR_RING; i++) AudioDirector_PushTrigger(10 + i, i);
    const std::vector<int> got = Frame(MATCHEVENT_GOAL, 0);
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0], 10);
    for (int t : got) EXPECT_NE(t, AUDIOTRIG_GOAL_0);
}

TEST_F(AudioDirectorTest, ATriggerFiringThreeFramesRunningIsHandedOutFirstAndThird)
{
    EXPECT_EQ(Handed(MATCHEVENT_HIT_POST), 51);
    EXPECT_EQ(Handed(MATCHEVENT_HIT_POST), 0);
    EXPECT_EQ(AudioDirector_GetSkipFlag(), 1);
    EXPECT_EQ(Handed(MATCHEVENT_HIT_POST), 51);
    EXPECT_EQ(AudioDirector_GetSkipFlag(), 0);
    EXPECT_EQ(Handed(), 0);
}

TEST_F(AudioDirectorTest, EventsFireTheirTriggersByKindAndTeam)
{
    struct Case {
        int kind, team;
        std::vector<int> triggers; // in table order
    } cases[] = {
        {MATCHEVENT_GOAL, 0, {83}},
        {MATCHEVENT_GOAL, 1, {84}},
        {MATCHEVENT_OWN_GOAL, 0, {82}},
        {MATCHEVENT_OWN_GOAL, 1, {81}},
        {MATCHEVENT_CORNER, 0, {99, 101, 136}}, // 101: within 10 s of the team's last kind 1 (none: 0 s)
        {MATCHEVENT_CORNER, 1, {100, 102, 137}},
        {MATCHEVENT_OFFSIDE, 1, {72}},
        {MATCHEVENT_BOOKING, 0, {75}},
        {MATCHEVENT_SENDING_OFF, 1, {78}},
        {MATCHEVENT_KICKOFF_AFTER_GOAL, 0, {98}},
        {MATCHEVENT_FREE_KICK, 1, {104}},
        {MATCHEVENT_THROW_IN, 0, {107}},
        {MATCHEVENT_KICK_22, 0, {24, 105}},
        {MATCHEVENT_PENALTY, 1, {126}},
        {MATCHEVENT_PENALTY, 0, {127}},
        {MATCHEVENT_HIT_BAR, 1, {52}},
        {MATCHEVENT_CUTSCENE, 0, {68}},
        {MATCHEVENT_CONTROL_KEPT, 0, {2}},
    };
    for (const Case &c : cases) {
        MatchStats_Reset();
        AudioDirector_Init(AUDIODIR_MODE_FULL);
        EXPECT_EQ(Frame(c.kind, c.team), c.triggers) << c.kind << " team " << c.team;
    }
}

TEST_F(AudioDirectorTest, TheRememberedEventAndTheAfterShotFlags)
{
    Frame(MATCHEVENT_CORNER, 1);
    EXPECT_EQ(AudioDirector_GetRememberedEventKind(), MATCHEVENT_CORNER);
    EXPECT_EQ(AudioDirector_GetRememberedEventTeam(), 1);
    Frame(MATCHEVENT_BALL_IN_PLAY, 0); // below kind 2: not remembered
    EXPECT_EQ(AudioDirector_GetRememberedEventKind(), MATCHEVENT_CORNER);
    // Corner within 10 s of team 0's ball-in-play event: 101 (the clock is
    // 20 s past it for team 1's corner a frame later: no 102).
    SetClock(5);
    std::vector<int> got = Frame(MATCHEVENT_CORNER, 0);
    EXPECT_NE(std::find(got.begin(), got.end(), 101), got.end());
    SetClock(20);
    got = Frame(MATCHEVENT_CORNER, 1);
    EXPECT_EQ(std::find(got.begin(), got.end(), 102), got.end());

    // A shot handed out sets the after-shot flag; a bounce keeps it; any
    // other trigger clears it.
    AudioDirector_PushTrigger(AUDIOTRIG_SHOT_HIGH, -1);
    Frame();
    EXPECT_EQ(AudioDirector_GetAfterShotFlag(), 1);
    AudioDirector_PushTrigger(AUDIOTRIG_BOUNCE_SOFT, -1);
    Frame();
    EXPECT_EQ(AudioDirector_GetAfterShotFlag(), 1);
    AudioDirector_PushTrigger(2, -1);
    Frame();
    EXPECT_EQ(AudioDirector_GetAfterShotFlag(), 0);
}

TEST_F(AudioDirectorTest, KickPowerBandsPickTheShotTrigger)
{
    struct Case {
        int kind;
        float power;
        int trigger;
    } cases[] = {
        {MATCHEVENT_KICK_1_20, 10.0f, 7},  {MATCHEVENT_KICK_1_20, 18.0f, 8}, {MATCHEVENT_KICK_1_20, 27.9f, 8},
        {MATCHEVENT_KICK_1_20, 28.0f, 9},  {MATCHEVENT_KICK_1_20, 100.0f, 0}, {MATCHEVENT_KICK_4, 24.0f, 11},
        {MATCHEVENT_KICK_4, 25.0f, 12},    {MATCHEVENT_KICK_12, 19.0f, 27},  {MATCHEVENT_KICK_12, 20.0f, 28},
        {MATCHEVENT_KICK_12, 35.0f, 29},
    };
    for (const Case &c : cases) {
        AudioDirector_Init(AUDIODIR_MODE_FULL);
        KickParams kick = {};
        kick.power = c.power;
        kick.elevation = 0.1f;
        // The ball's own flag as a kick leaves it (a kick proper needs the
        // math library).
        MatchEntities_GetBall()->justKicked = 1;
        MatchStats_SetLastKick(&kick);
        ASSERT_EQ(Ball_WasJustKicked(MatchEntities_GetBall()), 1);
        MatchStats_AddEvent(MatchEvent{0, 5, c.kind});
        MatchStats_Update();
        int id = 0, parameter = 0;
        AudioDirector_ScanTriggers(&id, &parameter);
        if (c.trigger)
            EXPECT_EQ(id, c.trigger) << c.kind << " at " << c.power;
        else
            EXPECT_TRUE(id != 7 && id != 8 && id != 9) << c.kind << " at " << c.power << ": " << id;
        if (c.trigger) EXPECT_EQ(parameter, 5);
    }
}

TEST_F(AudioDirectorTest, BouncesFireByTheirUpwardSpeed)
{
    struct Case {
        float up;
        int trigger;
    } cases[] = {
        {0.05f, 0}, {0.1f, AUDIOTRIG_BOUNCE_SOFT}, {0.249f, AUDIOTRIG_BOUNCE_SOFT}, {0.25f, AUDIOTRIG_BOUNCE_HARD},
        {99.0f, AUDIOTRIG_BOUNCE_HARD}, {100.0f, 0},
    };
    for (const Case &c : cases) {
        AudioDirector_Init(AUDIODIR_MODE_FULL);
        BallState *ball = MatchEntities_GetBall();
        const Vector4 v = {0.0f, c.up, 0.0f, 0.0f};
        Ball_SetVelocity(ball, &v);
        ball->bouncedThisStep = 1; // the ball's own flag as a bounce leaves it
        EXPECT_EQ(Handed(), c.trigger) << c.up;
        ball->bouncedThisStep = 0;
    }
}

// The triggers of `got` that are among `ids`, in the order handed out.
std::vector<int> Among(const std::vector<int> &got, std::initializer_list<int> ids)
{
    std::vector<int> out;
    for (int t : got)
        if (std::find(ids.begin(), ids.end(), t) != ids.end()) out.push_back(t);
    return out;
}

// The referee's decisions as the rules step makes them: a request gathered
// into this frame's decision, and for a period's end the result of its
// evaluation (the match decided: the final whistle).
enum DecisionKind { DECIDE_FREE_KICK, DECIDE_PENALTY, DECIDE_PERIOD_END };
void Decide(DecisionKind kind, int team, int periodEndResult = 0, int decided = 0)
{
    Restart_Reset();
    RefSource_SetMatchDecided(0);
    Restart_FrameStart();
    const int request = kind == DECIDE_FREE_KICK ? REQUEST_FREE_KICK_AT_BALL
                      : kind == DECIDE_PENALTY   ? REQUEST_PENALTY
                                                 : REQUEST_PERIOD_END;
    Restart_Request(request, team, 1, 1, nullptr);
    Restart_UpdateAlways();
    if (kind == DECIDE_PERIOD_END) Restart_SetPeriodEndResult(periodEndResult);
    RefSource_SetMatchDecided(decided);
    RefDecision_Update();
    RefSource_SetMatchDecided(0);
}

// The man given his own team and slot (the reset match leaves them unset).
Footballer *Man(int team, int slot)
{
    Footballer *f = MatchEntities_GetMan(team, slot);
    Footballer_Reset(f, ManRef{team, slot}, 0.0f, 0.0f, 0.0f);
    return f;
}

TEST_F(AudioDirectorTest, DecisionCodesFireByAwardedTeamScoreAndExtraTimeRule)
{
    const int32_t savedRule = Competition_GetExtraTimeRule();
    struct Case {
        DecisionKind kind;
        int team, periodEndResult, decided, rule, goals0, goals1;
        int code;
        std::vector<int> triggers; // in table order
    } cases[] = {
        {DECIDE_FREE_KICK, 0, 0, 0, EXTRATIME_NONE, 0, 0, REFCODE_FREE_KICK, {73}},
        {DECIDE_FREE_KICK, 1, 0, 0, EXTRATIME_NONE, 0, 0, REFCODE_FREE_KICK, {74}},
        {DECIDE_PENALTY, 1, 0, 0, EXTRATIME_NONE, 0, 0, REFCODE_PENALTY, {79}},
        {DECIDE_PENALTY, 0, 0, 0, EXTRATIME_NONE, 0, 0, REFCODE_PENALTY, {80}},
        // Half time by the score.
        {DECIDE_PERIOD_END, 0, PERIODEND_HALF_TIME, 0, EXTRATIME_NONE, 1, 0, REFCODE_HALF_TIME, {85, 92}},
        {DECIDE_PERIOD_END, 0, PERIODEND_HALF_TIME, 0, EXTRATIME_NONE, 0, 2, REFCODE_HALF_TIME, {85, 93}},
        {DECIDE_PERIOD_END, 0, PERIODEND_HALF_TIME, 0, EXTRATIME_NONE, 1, 1, REFCODE_HALF_TIME, {85, 94}},
        // Extra time follows: by the competition's rule.
        {DECIDE_PERIOD_END, 0, PERIODEND_EXTRA_TIME, 0, EXTRATIME_THEN_PENALTIES, 1, 1, REFCODE_EXTRA_TIME, {87}},
        {DECIDE_PERIOD_END, 0, PERIODEND_EXTRA_TIME, 0, EXTRATIME_GOLDEN_GOAL, 1, 1, REFCODE_EXTRA_TIME, {88}},
        {DECIDE_PERIOD_END, 0, PERIODEND_EXTRA_TIME, 0, EXTRATIME_SILVER_GOAL, 1, 1, REFCODE_EXTRA_TIME, {}},
        {DECIDE_PERIOD_END, 0, PERIODEND_EXTRA_TIME, 0, EXTRATIME_PENALTIES, 1, 1, REFCODE_EXTRA_TIME, {}},
        {DECIDE_PERIOD_END, 0, PERIODEND_EXTRA_TIME_SECOND_HALF, 0, EXTRATIME_GOLDEN_GOAL, 1, 1,
         REFCODE_EXTRA_TIME_SECOND_HALF, {86}},
        // The shoot-out follows: 89 with penalties straight away, 90 after extra time.
        {DECIDE_PERIOD_END, 0, PERIODEND_SHOOTOUT, 0, EXTRATIME_PENALTIES, 1, 1, REFCODE_SHOOTOUT_FOLLOWS, {89}},
        {DECIDE_PERIOD_END, 0, PERIODEND_SHOOTOUT, 0, EXTRATIME_THEN_PENALTIES, 1, 1, REFCODE_SHOOTOUT_FOLLOWS, {90}},
        {DECIDE_PERIOD_END, 0, PERIODEND_SHOOTOUT, 0, EXTRATIME_GOLDEN_GOAL, 1, 1, REFCODE_SHOOTOUT_FOLLOWS, {90}},
        {DECIDE_PERIOD_END, 0, PERIODEND_SHOOTOUT, 0, EXTRATIME_NONE, 1, 1, REFCODE_SHOOTOUT_FOLLOWS, {}},
        {DECIDE_PERIOD_END, 0, PERIODEND_SHOOTOUT, 0, EXTRATIME_SILVER_GOAL, 1, 1, REFCODE_SHOOTOUT_FOLLOWS, {}},
        // The final whistle by the score.
        {DECIDE_PERIOD_END, 0, PERIODEND_HALF_TIME, 1, EXTRATIME_NONE, 2, 1, REFCODE_FINAL_WHISTLE, {91, 95}},
        {DECIDE_PERIOD_END, 0, PERIODEND_HALF_TIME, 1, EXTRATIME_NONE, 0, 1, REFCODE_FINAL_WHISTLE, {91, 96}},
        {DECIDE_PERIOD_END, 0, PERIODEND_HALF_TIME, 1, EXTRATIME_NONE, 0, 0, REFCODE_FINAL_WHISTLE, {91, 97}},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(Competition_SetExtraTimeRule(c.rule), 1) << c.rule;
        TeamStats_Reset();
        for (int i = 0; i < c.goals0; i++) TeamStats_AddGoal(0, 0, 0, 0);
        for (int i = 0; i < c.goals1; i++) TeamStats_AddGoal(1, 0, 0, 0);
        AudioDirector_Init(AUDIODIR_MODE_FULL); // the rule is read as the match starts
        Decide(c.kind, c.team, c.periodEndResult, c.decided);
        ASSERT_EQ(RefDecision_GetCode(), c.code) << "case code " << c.code << " rule " << c.rule;
        const std::vector<int> got =
            Among(Frame(), {73, 74, 79, 80, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 108});
        EXPECT_EQ(got, c.triggers) << "code " << c.code << " rule " << c.rule << " score " << c.goals0 << "-"
                                   << c.goals1;
    }
    // The rule in force is the one read at the start: a change later in the
    // match does not move the triggers.
    ASSERT_EQ(Competition_SetExtraTimeRule(EXTRATIME_PENALTIES), 1);
    AudioDirector_Init(AUDIODIR_MODE_FULL);
    ASSERT_EQ(Competition_SetExtraTimeRule(EXTRATIME_THEN_PENALTIES), 1);
    Decide(DECIDE_PERIOD_END, 0, PERIODEND_SHOOTOUT);
    EXPECT_EQ(Among(Frame(), {89, 90}), std::vector<int>{89});
    Restart_Reset();
    RefDecision_Update();
    Competition_SetExtraTimeRule(savedRule);
    TeamStats_Reset();
}

TEST_F(AudioDirectorTest, ShotMissAreasByEndHeightWidthAndContactTeam)
{
    const int s0 = MatchEntities_GetAttackSign(0);
    struct Case {
        int end; // 0: the end team 0 attacks, 1: the other
        int contactTeam, shot;
        float y, z;
        std::vector<int> triggers;
    } cases[] = {
        {0, 0, 1, 3.0f, 1.0f, {32}}, // over the bar
        {0, 1, 1, 3.0f, 1.0f, {32}}, // whoever touched it last
        {0, 0, 1, 3.0f, 4.0f, {33}}, // just wide
        {0, 0, 1, 1.0f, -4.0f, {33}},
        {0, 0, 1, 2.0f, 1.0f, {}}, // under the bar, between the posts
        {0, 0, 1, 6.0f, 2.0f, {36}},
        {0, 1, 1, 6.0f, 2.0f, {}}, // high and by the other team: no
        {0, 0, 1, 6.0f, -8.0f, {37}},
        {0, 0, 1, 3.0f, 8.0f, {37}},
        {0, 0, 1, 13.0f, 1.0f, {}}, // above every area
        {0, 0, 1, 1.0f, 14.0f, {}}, // beyond the far band
        {0, 0, 0, 3.0f, 1.0f, {}}, // not a shot
        {1, 0, 1, 3.0f, 1.0f, {34}},
        {1, 1, 1, 3.0f, -4.5f, {35}},
        {1, 1, 1, 6.0f, 2.0f, {38}},
        {1, 0, 1, 6.0f, 2.0f, {}},
        {1, 1, 1, 10.0f, 10.0f, {39}},
    };
    for (const Case &c : cases) {
        AudioDirector_Init(AUDIODIR_MODE_FULL);
        const float x = (c.end == 0 ? s0 : -s0) * 53.0f;
        Man(c.contactTeam, 9);
        BallScript_TouchBy(c.contactTeam, 9);
        BallScript_PlaceStill(x, c.y, c.z);
        MatchEntities_GetKickRecord(0)->lastKickKind = c.shot ? KICKKIND_SHOT_FIRST : KICKKIND_NONE;
        EXPECT_EQ(Among(Frame(), {32, 33, 34, 35, 36, 37, 38, 39}), c.triggers)
            << "end " << c.end << " contact " << c.contactTeam << " y " << c.y << " z " << c.z;
    }
    // Back on the pitch, the same shot kind and height: nothing.
    AudioDirector_Init(AUDIODIR_MODE_FULL);
    BallScript_PlaceStill(s0 * 50.0f, 3.0f, 1.0f);
    EXPECT_EQ(Among(Frame(), {32, 33, 34, 35, 36, 37, 38, 39}), std::vector<int>{});
    MatchEntities_GetKickRecord(0)->lastKickKind = KICKKIND_NONE;
    BallScript_PlaceStill(0.0f, 0.11f, 0.0f);
}

// A wall of the stadium across the ball's path beyond one goal line.
const Vector4 kWall[4] = {{60, 0, -10, 1}, {60, 10, -10, 1}, {60, 0, 10, 1}, {60, 10, 10, 1}};
const uint16_t kWallStrip[4] = {0, 1, 2, 3};
const StadiumCollisionModel kWallModel = {{60, 0, -10, 1}, {60, 10, 10, 1}, kWall, 4, kWallStrip, 4};
int32_t OneModel() { return 1; }
const StadiumCollisionModel *WallModel(int32_t) { return &kWallModel; }

TEST_F(AudioDirectorTest, StadiumHitsFireByTheBallsSpeed)
{
    const StadiumCollisionHooks hooks = {OneModel, WallModel, nullptr};
    StadiumCollision_SetHooks(&hooks);
    BallState *ball = MatchEntities_GetBall();
    struct Case {
        int hits;
        float speed;
        std::vector<int> triggers;
    } cases[] = {
        {1, 0.1f, {}}, {1, 0.2f, {42}}, {1, 0.399f, {42}}, {1, 0.4f, {43}}, {1, 99.0f, {43}}, {1, 100.0f, {}},
        {0, 0.3f, {}}, // the ball stopped short of the wall
    };
    for (const Case &c : cases) {
        AudioDirector_Init(AUDIODIR_MODE_FULL);
        // Less than a metre apart, so the second placing keeps the first as
        // the ball's reference.
        const Vector4 from = {59.7f, 1.0f, 0.0f, 1.0f}, to = {c.hits ? 60.3f : 59.8f, 1.0f, 0.0f, 1.0f};
        Ball_Place(ball, &from);
        Ball_StoreReferencePosition(ball);
        Ball_Place(ball, &to);
        StadiumCollision_Test(ball);
        ASSERT_EQ(StadiumCollision_WasHit(), c.hits);
        ball->speed = c.speed; // as the ball leaves the wall
        EXPECT_EQ(Among(Frame(), {42, 43}), c.triggers) << c.hits << " at " << c.speed;
    }
    StadiumCollision_SetHooks(nullptr);
    StadiumCollision_Init();
    BallScript_PlaceStill(0.0f, 0.11f, 0.0f);
}

TEST_F(AudioDirectorTest, ChallengesFireByChallengerTeamAndOutcomeWithoutAFoul)
{
    struct Case {
        int challenge, team, outcome, foul;
        std::vector<int> triggers;
    } cases[] = {
        {1, 0, CHALLENGE_OUTCOME_TACKLE, 0, {55}},
        {1, 0, CHALLENGE_OUTCOME_BODY, 0, {57}},
        {1, 1, CHALLENGE_OUTCOME_CONTEST, 0, {56}},
        {1, 1, CHALLENGE_OUTCOME_BODY, 0, {58}},
        {1, 1, CHALLENGE_OUTCOME_BODY_POINT, 0, {56}},
        {1, 0, CHALLENGE_OUTCOME_TACKLE, 1, {}}, // a foul: the whistle's, not the crowd's
        {1, 1, CHALLENGE_OUTCOME_BODY, 1, {}},
        {0, 0, CHALLENGE_OUTCOME_TACKLE, 0, {}},
    };
    for (const Case &c : cases) {
        AudioDirector_Init(AUDIODIR_MODE_FULL);
        ChallengeReport_Clear();
        FoulReport_Clear();
        Footballer *challenger = Man(c.team, 4), *opponent = Man(1 - c.team, 7);
        if (c.challenge) {
            ChallengeRecord r;
            ChallengeEval_InitRecord(&r);
            r.manB = challenger;
            r.manA = opponent;
            r.outcome = c.outcome;
            ChallengeReport_SetChallenge(challenger, opponent, r.kind, 1, c.foul);
            ChallengeReport_SetContactPart(&r, nullptr);
        }
        if (c.foul) FoulReport_Set(challenger, opponent, 0);
        EXPECT_EQ(Among(Frame(), {55, 56, 57, 58}), c.triggers)
            << "team " << c.team << " outcome " << c.outcome << " foul " << c.foul;
    }
    ChallengeReport_Clear();
    FoulReport_Clear();
}

TEST_F(AudioDirectorTest, ShootoutKicksFireOnceEachByTheirResult)
{
    auto has = [](const std::vector<int> &v, int t) { return std::find(v.begin(), v.end(), t) != v.end(); };
    MatchPhase_SetPeriod(MATCHPERIOD_SHOOTOUT);
    Shootout_SetUp(); // team 1 kicks first
    ASSERT_EQ(Shootout_GetKickingTeam(), 1);
    std::vector<int> got = Frame();
    EXPECT_FALSE(has(got, 133) || has(got, 135));
    Shootout_RecordKick(1);
    got = Frame();
    EXPECT_TRUE(has(got, 133));
    EXPECT_FALSE(has(got, 135));
    got = Frame(); // the count did not change
    EXPECT_FALSE(has(got, 133) || has(got, 135));
    Shootout_RecordKick(0);
    got = Frame();
    EXPECT_TRUE(has(got, 135));
    EXPECT_FALSE(has(got, 133));
    Shootout_Reset();
    MatchPhase_Reset();
}

TEST_F(AudioDirectorTest, KeeperSavesAfterAnOpponentsShotAreSpacedBy10Seconds)
{
    auto has = [](const std::vector<int> &v, int t) { return std::find(v.begin(), v.end(), t) != v.end(); };
    KickParams kick = {};
    kick.power = 20.0f;
    MatchEntities_GetBall()->justKicked = 1;
    MatchStats_SetLastKick(&kick);
    SetClock(30);
    Frame(MATCHEVENT_KICK_4, 1); // team 1's volley is remembered
    MatchEntities_GetBall()->justKicked = 0;
    EXPECT_TRUE(has(Frame(MATCHEVENT_CONTROL_KEPT, 0, 0), 60)); // team 0's keeper keeps it
    Frame(MATCHEVENT_KICK_4, 1);
    EXPECT_FALSE(has(Frame(MATCHEVENT_CONTROL_KEPT, 0, 0), 60)) << "within 10 s of the last save";
    SetClock(45);
    Frame(MATCHEVENT_KICK_4, 1);
    EXPECT_TRUE(has(Frame(MATCHEVENT_CONTROL_KEPT, 0, 0), 60));
    // Not after a kind of event that does not open the check.
    SetClock(80);
    Frame(MATCHEVENT_CORNER, 1);
    EXPECT_FALSE(has(Frame(MATCHEVENT_CONTROL_KEPT, 0, 0), 60));
    // Nor for a keeper of the shooting side.
    Frame(MATCHEVENT_KICK_4, 1);
    EXPECT_FALSE(has(Frame(MATCHEVENT_CONTROL_KEPT, 1, 0), 61));
}

TEST_F(AudioDirectorTest, ClockTriggersFireOnceWithTheSeededOffset)
{
    CRand_Seed(11);
    AudioDirector_Init(AUDIODIR_MODE_FULL);
    const int offset = AudioDirector_GetClockOffset();
    ASSERT_GE(offset, 0);
    ASSERT_LT(offset, 300);
    const int32_t half = MatchClock_GetHalfTimeSeconds(), full = MatchClock_GetFullTimeSeconds();
    struct Case {
        int32_t seconds;
        int trigger; // handed out, 0 none
    } cases[] = {
        {half - offset - 1, 0},
        {half - offset + 1, 123},
        {half - offset + 2, 0}, // once only
        {full - (300 - offset) - 1, 0},
        {full - (300 - offset) + 1, 124},
        {full - (300 - offset) + 2, 0},
    };
    for (const Case &c : cases) {
        SetClock(c.seconds);
        ASSERT_EQ(MatchClock_GetSeconds(), c.seconds);
        EXPECT_EQ(Handed(), c.trigger) << c.seconds;
    }
}

TEST_F(AudioDirectorTest, LeadAndComebackFlags)
{
    // Team 0 three up after its own shot: the comeback starts; team 1 answers.
    for (int i = 0; i < 3; i++) TeamStats_AddGoal(0, 0, 0, 0);
    Frame(MATCHEVENT_KICK_1_20, 0);
    std::vector<int> got = Frame(MATCHEVENT_CONTROL_KEPT, 0, 3);
    EXPECT_NE(std::find(got.begin(), got.end(), 117), got.end());
    EXPECT_EQ(AudioDirector_GetComebackState(), 1);
    got = Frame(MATCHEVENT_CONTROL_KEPT, 1, 3);
    EXPECT_NE(std::find(got.begin(), got.end(), 118), got.end());
    EXPECT_EQ(AudioDirector_GetComebackState(), 2);

    // A one-goal lead late on fires once; the equaliser clears it.
    TeamStats_Reset();
    TeamStats_AddGoal(1, 0, 0, 0);
    SetClock(MatchClock_GetFullTimeSeconds() - 200);
    got = Frame();
    EXPECT_NE(std::find(got.begin(), got.end(), 120), got.end());
    got = Frame();
    EXPECT_EQ(std::find(got.begin(), got.end(), 120), got.end());
    TeamStats_AddGoal(0, 0, 0, 0);
    got = Frame();
    EXPECT_NE(std::find(got.begin(), got.end(), 122), got.end());
}

TEST_F(AudioDirectorTest, ReactionRowsQueueTheirKeys)
{
    struct Case {
        int trigger;
        std::vector<int> allowed; // every queued key is one of these
        int count;
    } cases[] = {
        {3, {14}, 1},       {57, {9, 10}, 2}, {7, {21, 22}, 1}, {46, {28}, 1},
        {91, {25}, 1},      {2, {}, 0},       {141, {}, 0},     {0, {}, 0},
    };
    for (const Case &c : cases) {
        AudioDirector_ClearQueue();
        AudioDirector_PlayReactions(c.trigger);
        int n = 0;
        for (; n < AUDIODIR_QUEUE && AudioDirector_GetQueuedSound(n) != AUDIODIR_QUEUE_EMPTY; n++)
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), AudioDirector_GetQueuedSound(n)), c.allowed.end())
                << c.trigger;
        EXPECT_EQ(n, c.count) << c.trigger;
    }
    AudioDirector_ClearQueue();
    AudioDirector_QueueSound(-1);
    AudioDirector_QueueSound(90);
    EXPECT_EQ(AudioDirector_GetQueuedSound(0), AUDIODIR_QUEUE_EMPTY);
    AudioDirector_QueueSound(89);
    EXPECT_EQ(AudioDirector_GetQueuedSound(0), 89);
}

TEST_F(AudioDirectorTest, TheQueuePlaysAtTheEffectsOptionTriplesSomeKeysAndMode2LeavesOut25To29)
{
    struct Case {
        int mode, key, voices;
    } cases[] = {
        {AUDIODIR_MODE_FULL, 9, 3},  {AUDIODIR_MODE_FULL, 24, 3}, {AUDIODIR_MODE_FULL, 13, 1},
        {AUDIODIR_MODE_FULL, 27, 1}, {AUDIODIR_MODE_REACTIONS_ONLY, 27, 0}, {AUDIODIR_MODE_REACTIONS_ONLY, 25, 0},
        {AUDIODIR_MODE_REACTIONS_ONLY, 9, 3},
    };
    GameSettings_SetSfxVolume(40);
    for (const Case &c : cases) {
        Audio_StopAllVoices();
        Audio_Update();
        AudioDirector_ClearQueue();
        AudioDirector_QueueSound(c.key);
        AudioDirector_PlayQueue(c.mode);
        int voices = 0;
        for (int v = 0; v < AUDIO_VOICE_COUNT; v++) {
            const SoundRecord *r = Audio_GetVoiceSound(v);
            if (Audio_IsVoiceFree(v) || !r || r->key != c.key) continue;
            voices++;
            EXPECT_FLOAT_EQ(Audio_GetVoiceParams(v)->volume, 40 * 0.0125f);
            EXPECT_EQ(Audio_GetVoiceParams(v)->pitchVariation, 1);
        }
        EXPECT_EQ(voices, c.voices) << c.mode << " " << c.key;
        EXPECT_EQ(AudioDirector_GetQueuedSound(0), AUDIODIR_QUEUE_EMPTY);
    }
}

TEST_F(AudioDirectorTest, Mode2RunsNoCrowdAndPauseStopsTheClock)
{
    AudioDirector_DeInit();
    EXPECT_EQ(AudioDirector_IsActive(), 0);
    EXPECT_EQ(CrowdAtmosphere_IsActive(), 0);
    AudioDirector_Init(AUDIODIR_MODE_REACTIONS_ONLY);
    EXPECT_EQ(CrowdAtmosphere_IsActive(), 0);
    EXPECT_EQ(MatchFacts_IsActive(), 1);
    AudioDirector_DeInit();
    AudioDirector_Init(AUDIODIR_MODE_FULL);
    EXPECT_EQ(CrowdAtmosphere_AreLayersStarted(), 1);
    AudioDirector_Pause();
    EXPECT_EQ(AudioDirector_IsPaused(), 1);
    EXPECT_EQ(Audio_IsClockRunning(), 0);
    EXPECT_EQ(Audio_GetVoiceFade(CrowdAtmosphere_GetLayerVoice(0)), AUDIO_FADE_OUT_4);
    AudioDirector_Resume();
    EXPECT_EQ(Audio_IsClockRunning(), 1);
    AudioDirector_SetMode(AUDIODIR_MODE_CROWD_FROZEN);
    EXPECT_EQ(CrowdAtmosphere_GetMood(), CROWDATMOS_MOOD_FROZEN);
    CrowdAtmosphere_SetMood(CROWDATMOS_MOOD_CALM);
    AudioDirector_SetPresentationValue(2);
    EXPECT_EQ(AudioDirector_IsPresentationBusy(), 1);
    AudioDirector_Init(AUDIODIR_MODE_FULL); // the facts clear it
    EXPECT_EQ(AudioDirector_IsPresentationBusy(), 0);
}

} // namespace
