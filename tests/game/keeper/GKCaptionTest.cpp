// The save description's reset values and the planner parts it keeps.
#include "game/keeper/GKCaption.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

float AsFloat(uint32_t u)
{
    float f;
    memcpy(&f, &u, sizeof(f));
    return f;
}

TEST(GKCaptionTest, ResetMarksTheCandidateCopyUnset)
{
    GKCaption_Init();
    const SaveDescription *d = GKCaption_GetDescription();
    for (int i : {0, 1, 2, 3, 15}) EXPECT_EQ(AsFloat(d->planCandidate[i]), GKCAPTION_UNSET_MARKER) << i;
    EXPECT_EQ((int32_t)d->planCandidate[GKCAPTION_WORD_KIND], GKCAPTION_KIND_NONE);
    EXPECT_EQ((int32_t)d->planCandidate[GKCAPTION_WORD_ANIM], -1);
    EXPECT_EQ((int32_t)d->planCandidate[18], -1);
    EXPECT_EQ((int32_t)d->planCandidate[19], -1);
    EXPECT_EQ(d->planCandidate[4], 0u);
    EXPECT_EQ(d->noPlan, 0);
    EXPECT_EQ(GKCaption_GetIndex(), GKCAPTION_INDEX_NONE);
}

TEST(GKCaptionTest, CandidateCopyAndNoPlanWord)
{
    GKCaption_Init();
    uint32_t words[GKCAPTION_CANDIDATE_WORDS];
    for (int i = 0; i < GKCAPTION_CANDIDATE_WORDS; i++) words[i] = (uint32_t)(100 + i);
    GKCaption_SetPlanCandidate(words);
    const SaveDescription *d = GKCaption_GetDescription();
    for (int i = 0; i < GKCAPTION_CANDIDATE_WORDS; i++) EXPECT_EQ(d->planCandidate[i], (uint32_t)(100 + i)) << i;
    GKCaption_SetNoPlan(1);
    EXPECT_EQ(d->noPlan, 1);
    GKCaption_SetNoPlan(0);
    EXPECT_EQ(d->noPlan, 0);
    GKCaption_SetPlanCandidate(nullptr); // ignored
    EXPECT_EQ(d->planCandidate[0], 100u);
}

} // namespace
