// The computer managers at work in a whole match: an injured man of a
// computer side is replaced at the next stoppage, and with the score two
// apart the formation changes the managers ask for by minute are made at
// stoppages too.
#include "game/match/CpuSubs.h"
#include "game/ai/TeamShape.h"
#include "game/match/Condition.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

namespace {

TEST(CpuSubstitutionMatchTest, InjuredManIsReplacedAtTheNextStoppage)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    int injuredMan = -1, injuredAt = -1, replacedAt = -1, formationChanges = 0;
    int lastFormation[2] = {-1, -1}, lastRoutine[2] = {-1, -1};
    bool stoppageAfterInjury = false;
    int stateBefore = -1;
    const MatchRunResult r = MatchRun_Play(2024, 0, 200000, [&](int frame, int after) {
        if (!after) {
            stateBefore = MatchPhase_GetState();
            return;
        }
        const int state = MatchPhase_GetState();
        for (int t = 0; t < 2; t++) {
            const int formation = MatchEntities_GetFormation(t), routine = MatchEntities_GetActiveRoutine(t);
            // A set play switched on or off in play may bring its own
            // formation; the managers' changes wait for a stoppage.
            const bool setPlay = lastRoutine[t] >= 0 && routine != lastRoutine[t];
            if (lastFormation[t] >= 0 && formation != lastFormation[t] && !setPlay) {
                formationChanges++;
                EXPECT_EQ(stateBefore, MATCHSTATE_STOPPAGE) << "a formation changed in play, frame " << frame;
            }
            lastFormation[t] = formation;
            lastRoutine[t] = routine;
        }
        if (injuredMan < 0 && frame > 1500 && state == MATCHSTATE_IN_PLAY) {
            // What the referee's foul handling does to a man who must leave.
            injuredMan = TeamShape_GetManInSlot(1, 4);
            Condition_SetInjury(1, injuredMan, 2);
            CpuSubs_NoteInjury(1, injuredMan);
            injuredAt = frame;
        }
        // Two goals up: both managers have a reason to change shape later.
        // Real goals may cut the lead, so it is kept at two.
        while (injuredMan >= 0 && TeamStats_GetGoals(0) - TeamStats_GetGoals(1) < 2) TeamStats_AddGoal(0, 0, 1, 0);
        if (injuredMan >= 0 && state == MATCHSTATE_STOPPAGE) stoppageAfterInjury = true;
        if (injuredMan >= 0 && replacedAt < 0 && Substitution_CountDone(1) > 0) {
            replacedAt = frame;
            EXPECT_TRUE(stoppageAfterInjury) << "replaced before play stopped";
            EXPECT_EQ(Substitution_GetSlot(1, 0)->offSlot, 4);
            EXPECT_EQ(Condition_GetInjury(1, TeamShape_GetManInSlot(1, 4)), 0) << "the injured man is still on";
            EXPECT_EQ(CpuSubs_HasInjury(1), 0);
        }
    });
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.ended);
    ASSERT_GE(injuredAt, 0) << "the match never got into open play";
    EXPECT_GT(replacedAt, injuredAt) << "the injured man was never replaced";
    EXPECT_GT(formationChanges, 0) << "no manager changed formation in a whole match";
}

} // namespace
