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

TEST(GKCaptionTest, ResetKeepsReleasedAndUnusedPlannerParts)
{
    GKCaption_Init();
    const int32_t situation[GKCAPTION_SITUATION_WORDS] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int32_t step[GKCAPTION_STEP_WORDS] = {9, 9, 9, 9, 37, 38, 9, 9, 9, 9, 9, 9};
    const Vector4 shot{0.5f, 1.0f, -1.5f, 1};
    GKCaption_SetReachRecord(situation);
    GKCaption_SetMeasureRecord(step);
    GKCaption_SetShotVector(&shot);
    GKCaption_SetHeld(1);
    GKCaption_SetReleased(1);
    GKCaption_SetContactResult(1);
    GKCaption_SetClearedForward(1);
    GKCaption_SetRushFlag(1);
    SaveDescription d = *GKCaption_GetDescription();
    EXPECT_EQ(d.situationSet + d.stepSet + d.shotVectorSet, 3);
    EXPECT_EQ(d.step[4], 37);
    EXPECT_FLOAT_EQ(d.shotVector[2], -1.5f);
    EXPECT_EQ(d.rushing, 1);
    // No save animation recorded yet: a reset keeps the planner's parts.
    GKCaption_ResetDescription(&d);
    EXPECT_EQ(d.situationSet + d.stepSet + d.shotVectorSet, 3);
    EXPECT_EQ(d.situation[7], 8);
    EXPECT_EQ(d.held + d.contactResult + d.clearedForward + d.rushing, 0);
    EXPECT_EQ(d.released, 1);
    // Once the animation has used them, they go too.
    d.animationSet = 1;
    GKCaption_ResetDescription(&d);
    EXPECT_EQ(d.situationSet + d.stepSet + d.shotVectorSet, 0);
    EXPECT_EQ(AsFloat(*(const uint32_t *)&d.shotVector[0]), GKCAPTION_UNSET_MARKER);
    EXPECT_EQ(d.released, 1);
}

TEST(GKCaptionTest, ChoiceFindsNoneAndStartsTheNextDescription)
{
    GKCaption_Init();
    GKCaption_SetSaveAnim(1487);
    EXPECT_EQ(GKCaption_GetDescription()->animationSet, 1);
    EXPECT_EQ((int32_t)GKCaption_GetDescription()->planCandidate[GKCAPTION_WORD_ANIM], 1487);
    GKCaption_SetHeld(1);
    GKCaption_Choose();
    EXPECT_EQ(GKCaption_GetIndex(), GKCAPTION_INDEX_NOT_FOUND);
    EXPECT_EQ(GKCaption_GetDescription()->held, 0);
    EXPECT_EQ((int32_t)GKCaption_GetDescription()->planCandidate[GKCAPTION_WORD_ANIM], -1);
    GKCaption_Init();
    EXPECT_EQ(GKCaption_GetIndex(), GKCAPTION_INDEX_NONE);
    EXPECT_EQ(GKCaption_GetReleased(), 0);
}

} // namespace
