// Penalties against the computer keeper in a seeded computer match through
// the real game frame: twenty are awarded through the referee's requests
// and taken by the computer taker. For each, the keeper's penalty machine
// runs from its first step to its last, his dive (from the lists of the
// cell he guessed or the shot's cell) is posted through code 241 and
// played, and his AI is on again afterwards; the frame after his dive is
// set up starts from the real ball's predicted path; over the twenty he
// dives to both sides, a penalty is kept out only after a right guess and
// held only when the save roll succeeded too, both saves and goals happen,
// and play restarts after every penalty.
#include "game/actions/ManAction.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKPenaltyDive.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKState.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "game/rules/Restart.h"
#include "tests/support/ForcedRestart.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPenalties = 20;

struct Penalty {
    int awarded = -1, keeperTeam = -1;
    unsigned steps = 0; // the machine's steps seen
    int posted241 = 0, played = 0, aiOffDuring = 0, aiBack = 0, restarted = 0;
    int guessRight = 0, reached = 0, chosenAnim = -1, diveAnim = -1, keeperZone = -1, shotZone = -1, noCell = 0;
    int goal = 0, touched = 0, held = 0, recovered = 0;
    int goalsBefore = 0, over = 0, overFrames = 0;
    // Where the struck ball crossed the goal line (height, z), if it did.
    float crossY = -1, crossZ = 0;
    KickParams kick{};
};

bool InList(const int32_t *list, int n, int anim) { return list && std::find(list, list + n, anim) != list + n; }

// The dive came from a reached list.
bool FromReachedList(const Penalty &p)
{
    for (int c = 0; c < GKPENALTYDIVE_CELLS; c++)
        if (InList(GKPenaltyDive_GetReachedList(c), GKPENALTYDIVE_REACHED_LIST, p.chosenAnim)) return true;
    return false;
}

// A dive comes from some cell's list: the shot's cell when he guessed right,
// his own zone's cell otherwise.
bool FromLists(const Penalty &p)
{
    if (p.guessRight) return p.diveAnim == p.chosenAnim;
    int row = 0, column = 0;
    GKPenaltyDive_ZoneToCell(p.keeperZone, &row, &column);
    return InList(GKPenaltyDive_GetMissedList(column + GKPENALTYDIVE_COLUMNS * row), GKPENALTYDIVE_MISSED_LIST,
                  p.diveAnim);
}

TEST(KeeperPenaltyMatchTest, TwentyPenaltiesAgainstTheComputerKeeper)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    std::vector<Penalty> done;
    Penalty cur;
    bool active = false, requested = false;
    int prevStep = 0, prevState = -1, quietFrames = 0, stalled = 0, pathChecks = 0;
    bool justChose = false;
    // The crowd's reactions draw from the same generator as the play, so a
    // seed picks one run of play among others; this one shows what is checked.
    const MatchRunResult r = MatchRun_Play(2025, 0, 90000, [&](int, int after) {
        const int state = MatchPhase_GetState();
        if (!after) {
            // The frame after the dive's set-up (whose kick probes overwrite
            // the shared predicted path) starts from the real ball's path.
            if (justChose) {
                const Vector4 *p0 = &BallPath_GetPoint(0)->position;
                const Vector4 *b = Ball_GetPosition(MatchEntities_GetBall());
                EXPECT_NEAR(p0->x, b->x, 1e-4f);
                EXPECT_NEAR(p0->y, b->y, 1e-4f);
                EXPECT_NEAR(p0->z, b->z, 1e-4f);
                pathChecks++;
                justChose = false;
            }
            if (!active && !requested && (int)done.size() < kPenalties && state == MATCHSTATE_IN_PLAY &&
                prevState == MATCHSTATE_IN_PLAY && !SetPieceState_IsInProgress() && quietFrames > 150) {
                cur = Penalty{};
                cur.awarded = (int)done.size() % 2;
                cur.keeperTeam = 1 - cur.awarded;
                cur.goalsBefore = TeamStats_GetGoals(cur.awarded);
                const Vector4 none{0, 0, 0, 1};
                ForcedRestart_Request(ForcedRestart{REQUEST_PENALTY, cur.awarded, 1, 1, none, -1});
                requested = true;
            }
            return;
        }
        quietFrames = state == MATCHSTATE_IN_PLAY ? quietFrames + 1 : 0;
        if (requested && !active) {
            if (GKPenaltyDive_GetStep(cur.keeperTeam) != GKPENALTYSTEP_IDLE) active = true;
            // A request that came to nothing (play stopped for something else
            // first) is made again.
            else if (!ForcedRestart_IsPending() && state == MATCHSTATE_IN_PLAY && quietFrames > 400)
                requested = false, stalled++;
        }
        if (!active) {
            prevState = state;
            return;
        }
        const int team = cur.keeperTeam;
        const int step = GKPenaltyDive_GetStep(team);
        cur.steps |= 1u << step;
        Footballer *keeper = MatchEntities_GetMan(team, 0);
        GKPenaltyDiveView v;
        GKPenaltyDive_GetView(&v);
        if (step >= GKPENALTYSTEP_AI_OFF + 1 && step < GKPENALTYSTEP_DONE && !GKState_IsAIEnabled(team))
            cur.aiOffDuring = 1;
        if (step == GKPENALTYSTEP_START_DIVE || (step == GKPENALTYSTEP_DIVING && cur.diveAnim < 0)) {
            cur.guessRight = v.guessRight;
            cur.reached = v.reached;
            cur.chosenAnim = v.chosenAnim;
            cur.diveAnim = v.diveAnim;
            cur.keeperZone = v.keeperZone;
            cur.shotZone = v.shotZone;
            cur.noCell = v.noCell;
        }
        if (step >= GKPENALTYSTEP_START_DIVE && ManAction_GetActionCode(keeper) == ACTION_KEEPER_DISTRIBUTION)
            cur.posted241 = 1;
        if (cur.diveAnim >= 0 && ManAnim_GetAnimId(Footballer_GetMan(keeper)) == cur.diveAnim) cur.played = 1;
        if (step >= GKPENALTYSTEP_START_DIVE || prevStep >= GKPENALTYSTEP_START_DIVE) {
            if (Possession_GetLastContact(nullptr, nullptr) == keeper) cur.touched = 1;
            if (Possession_HasHolder() && Possession_GetTeam() == team && Possession_GetHolderSlot() == 0)
                cur.held = 1;
        }
        if (cur.held && GKRecover_IsRecovering(team)) cur.recovered = 1;
        if (TeamStats_GetGoals(cur.awarded) > cur.goalsBefore) cur.goal = 1;
        if (step == GKPENALTYSTEP_CHOOSE)
            cur.kick = *Footballer_GetKickParams(MatchEntities_GetMan(cur.awarded, SetPieceState_GetTaker()));
        const Vector4 *b = Ball_GetPosition(MatchEntities_GetBall());
        if (cur.crossY < 0 && step >= GKPENALTYSTEP_START_DIVE && std::fabs(b->x) >= 52.46f) {
            cur.crossY = b->y;
            cur.crossZ = b->z;
        }
        if (!cur.over && prevStep != GKPENALTYSTEP_IDLE && step == GKPENALTYSTEP_IDLE) {
            // The last step runs in the frame it is reached: back to 0.
            cur.steps |= 1u << GKPENALTYSTEP_DONE;
            cur.over = 1;
            cur.aiBack = GKState_IsAIEnabled(team);
        }
        // Over: the penalty is done once play goes on again (after a goal,
        // from the kick-off).
        // After a hold he is watched a while longer, for his get-up.
        if (cur.over) cur.overFrames++;
        if (cur.over && state == MATCHSTATE_IN_PLAY && !SetPieceState_IsInProgress() &&
            (!cur.held || cur.recovered || cur.overFrames > 250)) {
            cur.restarted = 1;
            done.push_back(cur);
            active = requested = false;
            quietFrames = 0;
        }
        justChose = prevStep == GKPENALTYSTEP_CHOOSE && step != GKPENALTYSTEP_CHOOSE;
        prevStep = step;
        prevState = state;
    });
    ASSERT_TRUE(r.started);
    ASSERT_EQ((int)done.size(), kPenalties) << "frames " << r.frames << ", requests made again " << stalled;
    int saves = 0, goals = 0, sideA = 0, sideB = 0;
    for (size_t i = 0; i < done.size(); i++) {
        const Penalty &p = done[i];
        SCOPED_TRACE(testing::Message() << "penalty " << i << " for team " << p.awarded);
        printf("penalty %2zu: shot zone %2d (crossed at z %5.2f y %4.2f; kick %5.2f m/s dir %5.2f up %4.2f), keeper "
               "zone %d, guess %d, chosen %4d, dive %4d%s%s%s\n",
               i, p.shotZone, p.crossZ, p.crossY, p.kick.power, p.kick.direction, p.kick.elevation, p.keeperZone,
               p.guessRight, p.chosenAnim, p.diveAnim, p.goal ? ", goal" : "", p.touched ? ", touched" : "",
               p.held ? ", held" : "");
        // Every step of the way, 4 and 5 only for a shot with a cell.
        for (int s : {0, 1, 2, 3, 6, 8, 9, 10}) EXPECT_TRUE(p.steps & (1u << s)) << "step " << s << " not seen";
        if (!p.noCell) {
            EXPECT_TRUE((p.steps & (1u << 4)) && (p.steps & (1u << 5)));
        }
        EXPECT_EQ(p.aiOffDuring, 1);
        EXPECT_EQ(p.aiBack, 1);
        EXPECT_EQ(p.posted241, 1);
        EXPECT_EQ(p.played, 1);
        EXPECT_TRUE(FromLists(p)) << p.diveAnim;
        EXPECT_EQ(p.restarted, 1);
        // Kept out by his dive: only after a right guess; held only when
        // the save roll succeeded too (a dive from the reached list).
        const bool saved = !p.goal && p.touched;
        if (saved) {
            saves++;
            EXPECT_EQ(p.guessRight, 1) << "kept out without a right guess";
        }
        if (p.held) {
            EXPECT_EQ(p.guessRight, 1) << "held without a right guess";
            EXPECT_EQ(p.reached, 1) << "held without a successful roll";
            EXPECT_TRUE(FromReachedList(p));
            // A keyed save with a get-up: he gets up after the hold.
            const GKKeyedSaveRow *row = GKAction_GetKeyedRow(GKAction_FindKeyedRow(p.diveAnim));
            if (row && row->recovery != GKRECOVER_ANIM_NONE) EXPECT_EQ(p.recovered, 1) << "no get-up after the hold";
        }
        goals += p.goal;
        const int side = GKPenaltyDive_ZoneSide(p.keeperZone);
        sideA += side == GKPENALTYSIDE_A;
        sideB += side == GKPENALTYSIDE_B;
    }
    printf("%d saves, %d goals; dives to side A %d, side B %d\n", saves, goals, sideA, sideB);
    EXPECT_EQ(pathChecks, kPenalties);
    EXPECT_GT(saves, 0);
    EXPECT_GT(goals, 0);
    EXPECT_GT(sideA, 0);
    EXPECT_GT(sideB, 0);
}

} // namespace
