// The referee's verdict on a contact: fouls, the card draw, the card
// adjustment that keeps a side able to finish, and the injury allowance.
#include "Core/system/CRand.h"
#include "game/common/Tweak.h"
#include "game/data/Competition.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"
#include "game/rules/Discipline.h"
#include "game/rules/RefereeHooks.h"
#include "tests/support/TestRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Incident {
    int kind, team, slot;
};
// The hook is a plain function pointer with nowhere to carry a destination, so the incidents land
// in a global. SetUp empties it, and a test that judges twice has to clear it in between, or
// front() would still give the first judgement's incident.
std::vector<Incident> g_incidents;
void NoteIncident(int kind, int team, int slot) { g_incidents.push_back({kind, team, slot}); }

class DisciplineTest : public testing::Test {
protected:
    // Team 0's attack sign, reread in each SetUp. Team 0's own goal line lies at x = -a0 * 52.46,
    // so multiplying by a0 keeps the placements right whichever way the side attacks.
    int a0 = 1;

    // Table tests call this again for each row, so it has to put back what a verdict can change:
    // bookings, sendings-off, injuries, the verdict itself and the tweaks. The competition kind is
    // set before Discipline_InitMatch, which takes its competition flag from it; a test that
    // changes the kind has to run Discipline_InitMatch again.
    void SetUp() override
    {
        TestRecord_Start();
        Competition_SetKind(COMPETITION_SINGLE_MATCH);
        MatchEntities_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer_Reset(Man(t, s), ManRef{t, s}, 0.0f, 0.0f, -30.0f + 6.0f * (float)s);
                MatchEntities_SetManActive(ManRef{t, s}, 1);
                Footballer_SetContactOpponent(Man(t, s), -1);
            }
        MatchEntities_BuildActiveList();
        MatchEntities_SetKeeperPractice(0);
        Possession_Init();
        // Sixteen players a side: the statistics size the condition table by them.
        MatchPlayer_Reset();
        for (int side = 0; side < 2; side++)
            for (int slot = 0; slot < 16; slot++) MatchPlayer_Fill(side, slot, side * 100 + slot);
        TeamStats_Reset();
        Condition_Reset();
        Substitution_Init();
        Discipline_InitMatch();
        Discipline_Reset();
        Discipline_ClearVerdict();
        a0 = MatchEntities_GetAttackSign(0);
        g_incidents.clear();
        RefereeHooks hooks{};
        hooks.setIncident = NoteIncident;
        RefereeHooks_Set(&hooks);
        g_tweak.forceFoulResultYellowCard = g_tweak.forceFoulResultRedCard = g_tweak.forceFoulCauseInjury = 0;
    }
    void TearDown() override
    {
        RefereeHooks_Set(nullptr);
        g_tweak.forceFoulResultYellowCard = g_tweak.forceFoulResultRedCard = g_tweak.forceFoulCauseInjury = 0;
        TestRecord_Stop();
    }

    static Footballer *Man(int t, int s) { return MatchEntities_GetMan(t, s); }
    // Only the kind and the two men are filled in. Contact stays 0 and the angle stays as
    // Discipline_InitQuery leaves it, so a test that needs other values sets them on the returned
    // query.
    DisciplineQuery Query(int kind, Footballer *challenger, Footballer *victim)
    {
        DisciplineQuery q;
        Discipline_InitQuery(&q);
        q.kind = kind;
        q.challenger = challenger;
        q.victim = victim;
        return q;
    }
    // Team 0's outfield men well up the pitch, the man at `slot` this far
    // from his own goal line (the keeper stays on it).
    void PlaceLastDefender(int slot, float distance)
    {
        // With a0 = 1 and a distance of 10 the own line is at -52.46, the other outfield men stand
        // at 30 and the man at `slot` at -42.46. He is placed last because the loop moves him
        // upfield too.
        const float ownLine = -(float)a0 * 52.46f;
        for (int s = 1; s < 11; s++) Man(0, s)->position.x = (float)a0 * 30.0f;
        Man(0, 0)->position.x = ownLine;
        Man(0, slot)->position.x = ownLine + (float)a0 * distance;
    }
    void SendOffMen(int team, int count)
    {
        // Taken from the top slots: a count of 4 removes 7 to 10 and leaves seven men, keeper
        // included. Slots 5 and 6, which the tables judge, stay on the pitch.
        for (int s = 11 - count; s < 11; s++) Condition_SendOff(team, s);
    }
};

TEST_F(DisciplineTest, QueryStartsEmpty)
{
    DisciplineQuery q{3, 1, 10.0f, 20.0f, Man(0, 1), Man(1, 1)};
    Discipline_InitQuery(&q);
    EXPECT_EQ(q.kind, DISCIPLINE_KIND_NONE);
    EXPECT_EQ(q.contact, 0);
    EXPECT_EQ(q.challenger, nullptr);
    EXPECT_EQ(q.victim, nullptr);
    EXPECT_EQ(Discipline_GetQuerySize(), 16);
    EXPECT_EQ(Discipline_Always(), 1);
}

TEST_F(DisciplineTest, FromBehindFrom150Degrees)
{
    // The limit is inclusive and the sign of the angle does not matter: 150 and -150 pass, 149.9
    // and -149.9 do not.
    EXPECT_TRUE(Discipline_IsFromBehind(150.0f));
    EXPECT_TRUE(Discipline_IsFromBehind(-150.0f));
    EXPECT_TRUE(Discipline_IsFromBehind(180.0f));
    EXPECT_FALSE(Discipline_IsFromBehind(149.9f));
    EXPECT_FALSE(Discipline_IsFromBehind(-149.9f));
}

TEST_F(DisciplineTest, LastDefenderIsTheOutfieldManNearestHisOwnLine)
{
    PlaceLastDefender(4, 10.0f);
    float d = -1.0f;
    EXPECT_TRUE(Discipline_IsLastDefender(Man(0, 4), &d));
    EXPECT_NEAR(d, 10.0f, 1e-3f);
    EXPECT_FALSE(Discipline_IsLastDefender(Man(0, 5), &d));
    // The keeper behind him does not count, and is never the last defender.
    EXPECT_FALSE(Discipline_IsLastDefender(Man(0, 0), &d));
    // A team-mate nearer the line takes it from him.
    Man(0, 6)->position.x = -(float)a0 * 52.46f + (float)a0 * 5.0f;
    EXPECT_FALSE(Discipline_IsLastDefender(Man(0, 4), &d));
}

TEST_F(DisciplineTest, SlideOnAKeeperOnlyWhenHeTouchesSlotZero)
{
    DisciplineQuery q = Query(DISCIPLINE_KIND_SLIDE, Man(0, 9), Man(1, 0));
    // Yellow and injured are both passed as 1, so a slide that got past the contact check would
    // leave a booking. Here -1 is no contact and 3 a contact with another slot; neither is enough.
    for (int opponent : {-1, 3}) {
        Footballer_SetContactOpponent(Man(1, 0), opponent);
        Discipline_ClearVerdict();
        Discipline_JudgeSlide(&q, 0, 1, 1);
        EXPECT_FALSE(Discipline_IsFoul()) << opponent;
        EXPECT_EQ(Condition_GetBookings(0, 9), 0) << "nothing else happens";
    }
    Footballer_SetContactOpponent(Man(1, 0), 0);
    Discipline_JudgeSlide(&q, 0, 1, 0);
    EXPECT_TRUE(Discipline_IsFoul());
    EXPECT_EQ(Discipline_GetCard(), DISCIPLINE_CARD_YELLOW);
}

TEST_F(DisciplineTest, SlideAppliesTheTackleOutcome)
{
    struct Case {
        int red, yellow, injured;
        int card, injury;
    } cases[] = {
        {0, 0, 0, DISCIPLINE_CARD_NONE, 0},
        {0, 1, 0, DISCIPLINE_CARD_YELLOW, 0},
        {1, 1, 0, DISCIPLINE_CARD_YELLOW, 0}, // a yellow wins over a red
        {1, 0, 0, DISCIPLINE_CARD_RED, 0},
        {0, 0, 1, DISCIPLINE_CARD_NONE, 1},
    };
    for (const Case &c : cases) {
        // Without a fresh start the rows would affect each other: the second row books man 8, so
        // the third would find him already booked and its yellow would be a second one.
        SetUp();
        Man(1, 7)->position = Vector4{12.0f, 0.0f, -5.0f, 1.0f};
        DisciplineQuery q = Query(DISCIPLINE_KIND_SLIDE, Man(0, 8), Man(1, 7));
        Discipline_JudgeSlide(&q, c.red, c.yellow, c.injured);
        SCOPED_TRACE(testing::Message() << c.red << c.yellow << c.injured);
        EXPECT_TRUE(Discipline_IsFoul());
        EXPECT_EQ(Discipline_GetCard(), c.card);
        EXPECT_EQ(Discipline_GetInjury(), c.injury);
        EXPECT_EQ(Discipline_GetOffender(), Man(0, 8));
        EXPECT_EQ(Discipline_GetVictim(), Man(1, 7));
        Vector4 at;
        Discipline_GetPosition(&at);
        EXPECT_EQ(at.x, 12.0f);
        EXPECT_EQ(at.z, -5.0f);
        EXPECT_EQ(Condition_IsSentOff(0, 8), c.card == DISCIPLINE_CARD_RED);
        EXPECT_EQ(Condition_GetBookings(0, 8), c.card == DISCIPLINE_CARD_YELLOW ? 1 : 0);
        EXPECT_EQ(Condition_GetInjury(1, 7), c.injury ? DISCIPLINE_INJURY_STATE : 0);
        EXPECT_EQ(Discipline_GetAvailable(1), c.injury ? -1 : 0) << "the victim's side counts one fewer";
    }
}

TEST_F(DisciplineTest, ContactFoulsOnlyTheBallHolder)
{
    DisciplineQuery q = Query(DISCIPLINE_KIND_NONE, Man(0, 8), Man(1, 7));
    Discipline_JudgeContact(&q);
    EXPECT_FALSE(Discipline_IsFoul()) << "a man without the ball is never fouled";
    // The ball at his feet does not make him the holder.
    Footballer_SetHasBall(Man(1, 7));
    Discipline_JudgeContact(&q);
    EXPECT_FALSE(Discipline_IsFoul());
    Possession_GiveBallTo(Man(1, 7));
    Discipline_SetEnabled(0);
    Discipline_JudgeContact(&q);
    EXPECT_FALSE(Discipline_IsFoul()) << "not while disabled";
    // Discipline_Reset turns judging back on and leaves possession alone, so the next call fouls.
    Discipline_Reset();
    Discipline_JudgeContact(&q);
    EXPECT_TRUE(Discipline_IsFoul());
    EXPECT_EQ(Discipline_GetCard(), DISCIPLINE_CARD_NONE) << "kind 6 draws no card";
    EXPECT_EQ(Discipline_GetInjury(), 1) << "injured whenever allowed";
}

TEST_F(DisciplineTest, ForcedYellowFoulsAnyManAndBooksHimTwice)
{
    g_tweak.forceFoulResultYellowCard = 1;
    // The victim does not hold the ball, which would normally rule out a contact foul; the forced
    // yellow gets past that check.
    DisciplineQuery q = Query(DISCIPLINE_KIND_NONE, Man(0, 8), Man(1, 7));
    Discipline_JudgeContact(&q);
    EXPECT_TRUE(Discipline_IsFoul());
    EXPECT_EQ(Discipline_GetCard(), DISCIPLINE_CARD_YELLOW);
    ASSERT_FALSE(g_incidents.empty());
    EXPECT_EQ(g_incidents.front().kind, DISCIPLINE_INCIDENT_BOOKED);
    // Only the verdict is cleared. The booking is kept by Condition and survives, which is what
    // turns the next yellow into a second yellow and a sending-off.
    Discipline_ClearVerdict();
    g_incidents.clear();
    Discipline_JudgeContact(&q);
    EXPECT_EQ(Discipline_GetCard(), DISCIPLINE_CARD_SECOND_YELLOW);
    EXPECT_TRUE(Condition_IsSentOff(0, 8));
    ASSERT_FALSE(g_incidents.empty());
    EXPECT_EQ(g_incidents.front().kind, DISCIPLINE_INCIDENT_SENT_OFF);
}

// The draws the card takes: n draws at p x 0.33, a card step per draw below
// it, stopping at red. The expected card and the draws used come from the
// same generator sequence.
TEST_F(DisciplineTest, CardDrawsByKindAngleAndLastDefender)
{
    // A body challenge at angle 0, with contact and no last-defender effect, takes one draw. Lack
    // of contact, an angle of 150 degrees or more, and being last close to the line each raise
    // that: 3 draws from behind with contact, 8 with all three. For a body challenge 27.9 m still
    // counts as close and 28 m does not; for a slide 10 m counts and 14 m does not. Contact takes
    // one draw off a slide or tackle.
    struct Case {
        int kind, contact;
        float angle, lastDefender; // < 0: not the last defender
        int draws;
        float p;
    } cases[] = {
        {DISCIPLINE_KIND_TACKLE, 1, 0.0f, -1.0f, 0, 0.25f},
        {DISCIPLINE_KIND_TACKLE, 0, 0.0f, -1.0f, 1, 0.25f},
        {DISCIPLINE_KIND_SLIDE, 0, 0.0f, 10.0f, 2, 0.25f},
        {DISCIPLINE_KIND_SLIDE, 1, 0.0f, 10.0f, 1, 0.25f},
        {DISCIPLINE_KIND_SLIDE, 0, 0.0f, 14.0f, 1, 0.25f},
        {DISCIPLINE_KIND_BODY, 1, 150.0f, -1.0f, 3, 0.3f},
        {DISCIPLINE_KIND_BODY, 0, 149.0f, -1.0f, 2, 0.3f},
        {DISCIPLINE_KIND_BODY, 0, -170.0f, 10.0f, 8, 0.3f},
        {DISCIPLINE_KIND_BODY, 1, 0.0f, 14.0f, 2, 0.3f},
        {DISCIPLINE_KIND_BODY, 1, 0.0f, 27.9f, 2, 0.3f},
        {DISCIPLINE_KIND_BODY, 1, 0.0f, 28.0f, 1, 0.3f},
        {2, 0, 180.0f, 5.0f, 0, 0.0f},
    };
    for (const Case &c : cases)
        for (uint32_t seed : {1u, 77u, 4242u, 99991u}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " contact " << c.contact << " angle " << c.angle
                                            << " last " << c.lastDefender << " seed " << seed);
            if (c.lastDefender >= 0.0f) PlaceLastDefender(5, c.lastDefender);
            else PlaceLastDefender(2, 3.0f); // someone else is last
            DisciplineQuery q = Query(c.kind, Man(0, 5), Man(1, 5));
            q.contact = c.contact;
            q.firstAngle = c.angle;
            // The same seed is used twice, once for the code and once for the replay. The
            // generator state is saved in between, since reseeding overwrites it.
            CRand_Seed(seed);
            const int card = Discipline_DrawCard(&q);
            const uint32_t after = CRand_GetState();
            CRand_Seed(seed);
            // The replay counts the card as steps up from none. With p = 0.3 a draw passes below
            // 0.099, with 0.25 below 0.0825. Reaching red ends the loop, so a row of 8 draws may
            // use fewer.
            int expected = 0;
            for (int i = 0; i < c.draws && expected < DISCIPLINE_CARD_RED; i++)
                if ((float)CRand_Next() * 0.00003051851f < c.p * 0.33f) expected++;
            EXPECT_EQ(card, expected);
            EXPECT_EQ(after, CRand_GetState()) << "draws used";
        }
}

TEST_F(DisciplineTest, ForcedCardsAndKeeperPracticeTakeNoDraw)
{
    DisciplineQuery q = Query(DISCIPLINE_KIND_BODY, Man(0, 5), Man(1, 5));
    // A body challenge from behind would take several draws, so an unchanged generator at the end
    // shows that the forced cards and keeper practice settle the card without drawing.
    q.firstAngle = 180.0f;
    CRand_Seed(5);
    const uint32_t start = CRand_GetState();
    g_tweak.forceFoulResultRedCard = 1;
    EXPECT_EQ(Discipline_DrawCard(&q), DISCIPLINE_CARD_RED);
    // The red tweak is still on here, so this also shows that a forced yellow wins over a forced
    // red.
    g_tweak.forceFoulResultYellowCard = 1;
    EXPECT_EQ(Discipline_DrawCard(&q), DISCIPLINE_CARD_YELLOW);
    g_tweak.forceFoulResultYellowCard = g_tweak.forceFoulResultRedCard = 0;
    MatchEntities_SetKeeperPractice(1);
    EXPECT_EQ(Discipline_DrawCard(&q), DISCIPLINE_CARD_NONE);
    MatchEntities_SetKeeperPractice(0);
    EXPECT_EQ(CRand_GetState(), start);
}

TEST_F(DisciplineTest, CardAdjustmentKeepsASideAbleToFinish)
{
    // sentOff removes team-mates before the card, bookings are the man's own, and lost is the
    // return value, 1 where the side loses a man. Protection starts at seven fit: 11 - 4 = 7
    // reduces the red, 11 - 3 = 8 lets it stand. A protected red falls to a yellow, or to nothing
    // if he is already booked, since a second yellow would send him off as well.
    struct Case {
        const char *what;
        int card, slot, sentOff, bookings, league;
        int out, lost;
    } cases[] = {
        {"a red stands", DISCIPLINE_CARD_RED, 6, 0, 0, 0, DISCIPLINE_CARD_RED, 1},
        {"a red at 7 fit becomes a yellow", DISCIPLINE_CARD_RED, 6, 4, 0, 0, DISCIPLINE_CARD_YELLOW, 0},
        {"... and is cancelled when he is booked", DISCIPLINE_CARD_RED, 6, 4, 1, 0, DISCIPLINE_CARD_NONE, 0},
        {"8 fit is not protected", DISCIPLINE_CARD_RED, 6, 3, 0, 0, DISCIPLINE_CARD_RED, 1},
        {"a keeper's red is always reduced", DISCIPLINE_CARD_RED, 0, 0, 0, 0, DISCIPLINE_CARD_YELLOW, 0},
        {"a first yellow", DISCIPLINE_CARD_YELLOW, 6, 0, 0, 0, DISCIPLINE_CARD_YELLOW, 0},
        {"a second yellow", DISCIPLINE_CARD_YELLOW, 6, 0, 1, 0, DISCIPLINE_CARD_SECOND_YELLOW, 1},
        {"a booked keeper's yellow is cancelled", DISCIPLINE_CARD_YELLOW, 0, 0, 1, 0, DISCIPLINE_CARD_NONE, 0},
        {"short of 17 in a competition", DISCIPLINE_CARD_YELLOW, 6, 0, 1, 1, DISCIPLINE_CARD_NONE, 0},
        {"a red short of 17", DISCIPLINE_CARD_RED, 6, 0, 0, 1, DISCIPLINE_CARD_YELLOW, 0},
        {"no card", DISCIPLINE_CARD_NONE, 6, 0, 0, 0, DISCIPLINE_CARD_NONE, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        // A league with no squads loaded leaves each side none available.
        if (c.league) {
            // The flag is worked out in Discipline_InitMatch, which SetUp ran for a single match,
            // so it has to run again after the kind changes.
            Competition_SetKind(COMPETITION_LEAGUE);
            Discipline_InitMatch();
            ASSERT_TRUE(Discipline_IsCompetition());
        }
        SendOffMen(0, c.sentOff);
        for (int b = 0; b < c.bookings; b++) Condition_Book(0, c.slot);
        int card = c.card;
        const int lost = Discipline_AdjustCard(Man(0, c.slot), &card);
        EXPECT_EQ(card, c.out) << c.what;
        EXPECT_EQ(lost, c.lost) << c.what;
    }
}

TEST_F(DisciplineTest, CompetitionFlagByKind)
{
    // COMPETITION_NONE counts as a competition while kind 6 and practice do not, so the flag does
    // not simply mean that some kind has been set.
    struct Case {
        int kind, competition;
    } cases[] = {{COMPETITION_SINGLE_MATCH, 0}, {COMPETITION_REPLAY, 0},  {COMPETITION_LEAGUE, 1}, {COMPETITION_CUP, 1},
                 {6, 0},                         {COMPETITION_PRACTICE, 0}, {COMPETITION_NONE, 1}};
    for (const Case &c : cases) {
        Competition_SetKind(c.kind);
        Discipline_InitMatch();
        EXPECT_EQ(Discipline_IsCompetition(), c.competition) << c.kind;
    }
}

TEST_F(DisciplineTest, InjuryAllowance)
{
    struct Case {
        const char *what;
        int slot, sentOff, subsLeft, league;
        int allowed;
    } cases[] = {
        {"an outfield man", 5, 0, 3, 0, 1},
        {"a keeper", 0, 0, 3, 0, 0},
        {"7 fit", 5, 4, 3, 0, 0},
        {"no substitution left", 5, 0, 0, 0, 0},
        {"one substitution left", 5, 0, 1, 0, 1},
        {"short in a competition", 5, 0, 3, 1, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        if (c.league) {
            Competition_SetKind(COMPETITION_LEAGUE);
            Discipline_InitMatch();
        }
        SendOffMen(1, c.sentOff);
        Substitution_LimitSlots(1, c.subsLeft);
        // Discipline_CanInjure is more than a query: when it allows the injury it also takes one
        // from the side's available count, so asking twice would count two. A refusal leaves the
        // count alone. The count is read first because its start depends on the competition kind.
        const int before = Discipline_GetAvailable(1);
        EXPECT_EQ(Discipline_CanInjure(Man(1, c.slot)), c.allowed) << c.what;
        EXPECT_EQ(Discipline_GetAvailable(1), before - c.allowed) << c.what;
    }
}

} // namespace
