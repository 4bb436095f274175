// Save captions: the description, its flags, the conditions, the random
// pick, the text and what a reset keeps.
#include "game/keeper/GKCaption.h"

#include "Core/system/CRand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks how a save description becomes a caption: the setters fill one module-wide description,
// flags are worked out from it, captions whose conditions hold become eligible, and one of them is
// drawn at random. WholeSave supplies the planner's parts and the animation, and most tests that
// call GKCaption_Choose go through it first. The choice empties the description again, so it has
// to be refilled before each further choice. Because the state outlives a test, those that use it
// start from GKCaption_Init or GKCaption_Reset; the flag, condition and pick tests work on local
// data instead.
float AsFloat(uint32_t u)
{
    float f;
    // The bits are copied, not converted: a cast from uint32_t would turn the bit pattern into a
    // large number, and the comparison with the unset marker would fail.
    memcpy(&f, &u, sizeof(f));
    return f;
}

// Eight different values, so that a word kept or copied to the wrong place shows; the reset test
// reads the last one back as 8.
const int32_t kSituation[GKCAPTION_SITUATION_WORDS] = {1, 2, 3, 4, 5, 6, 7, 8};

// A save whose description is whole: candidate, save animation (one no
// bank is loaded for, so no animation property), both planner parts and the
// shot vector; `fast` is description word 37.
void WholeSave(int fast, float side)
{
    // The candidate goes in before the animation at the end, because setting a candidate drops an
    // animation recorded earlier. With the two calls swapped the description would lack its
    // animation and no caption would be found.
    uint32_t cand[GKCAPTION_CANDIDATE_WORDS] = {};
    cand[GKCAPTION_WORD_KIND] = 0;
    GKCaption_SetPlanCandidate(cand);
    int32_t step[GKCAPTION_STEP_WORDS] = {};
    step[GKCAPTION_STEP_WORD_37] = fast;
    GKCaption_SetReachRecord(kSituation);
    GKCaption_SetMeasureRecord(step);
    // The third component is the side. Beyond 1 either way it sets the left or right flag, so a
    // side of 0 gives neither and -2 gives left.
    const Vector4 shot{0.5f, 1.0f, side, 1};
    GKCaption_SetShotVector(&shot);
    GKCaption_SetSaveAnim(1487);
}

TEST(GKCaptionTest, InitResetsTheDescriptionInTheQuietMode)
{
    // Undoes whatever an earlier test left in the module, so that the change from 0 to 1 across
    // GKCaption_Init can be seen.
    GKCaption_Reset();
    EXPECT_EQ(GKCaption_IsInitialised(), 0);
    GKCaption_Init();
    EXPECT_EQ(GKCaption_IsInitialised(), 1);
    EXPECT_EQ(GKCaption_GetOutputMode(), GKCAPTION_OUTPUT_MODE_QUIET);
    const SaveDescription *d = GKCaption_GetDescription();
    // The candidate is an array of raw words in which some hold floats and some integers. These
    // five are reset to the float marker; the kind, the animation and words 18 and 19 have integer
    // defaults, and word 4 is plain zero.
    for (int i : {0, 1, 2, 3, 15}) EXPECT_EQ(AsFloat(d->planCandidate[i]), GKCAPTION_UNSET_MARKER) << i;
    EXPECT_EQ((int32_t)d->planCandidate[GKCAPTION_WORD_KIND], GKCAPTION_KIND_NONE);
    EXPECT_EQ((int32_t)d->planCandidate[GKCAPTION_WORD_ANIM], -1);
    EXPECT_EQ((int32_t)d->planCandidate[18], -1);
    EXPECT_EQ((int32_t)d->planCandidate[19], -1);
    EXPECT_EQ(d->planCandidate[4], 0u);
    for (float w : d->shotVector) EXPECT_EQ(w, GKCAPTION_UNSET_MARKER);
    EXPECT_EQ(d->animationSet + d->situationSet + d->stepSet + d->shotVectorSet, 0);
    EXPECT_EQ(GKCaption_GetIndex(), GKCAPTION_INDEX_NONE);
    EXPECT_EQ(GKCaption_HasCaption(), 0);
}

TEST(GKCaptionTest, FlagsFromADescription)
{
    struct Case {
        const char *what;
        void (*fill)(SaveDescription *);
        // A pointer to member lets each row name the field it expects; nullptr means that the
        // description must set no flag at all.
        int32_t CaptionFlags::*flag; // the one flag that is then set
    };
    // The side limits are strict: 1.01 sets right and exactly 1 sets nothing. Contact has two
    // sources, the contact result and a release, and kinds 4 and 5 share one flag. Words 37 and 38
    // sit at places 4 and 5 of the step record, and their neighbour at place 3 must have no
    // effect.
    const Case cases[] = {
        {"side left", [](SaveDescription *d) { d->shotVector[2] = -1.01f; }, &CaptionFlags::left},
        {"side right", [](SaveDescription *d) { d->shotVector[2] = 1.01f; }, &CaptionFlags::right},
        {"side at -1", [](SaveDescription *d) { d->shotVector[2] = -1.0f; }, nullptr},
        {"side at 1", [](SaveDescription *d) { d->shotVector[2] = 1.0f; }, nullptr},
        {"held", [](SaveDescription *d) { d->held = 1; }, &CaptionFlags::held},
        {"contact result", [](SaveDescription *d) { d->contactResult = 1; }, &CaptionFlags::contact},
        {"released", [](SaveDescription *d) { d->released = 1; }, &CaptionFlags::contact},
        {"word 37", [](SaveDescription *d) { d->step[4] = 1; }, &CaptionFlags::word37},
        {"word 38", [](SaveDescription *d) { d->step[5] = 1; }, &CaptionFlags::word38},
        {"step word 3", [](SaveDescription *d) { d->step[3] = 1; }, nullptr},
        {"forward", [](SaveDescription *d) { d->clearedForward = 1; }, &CaptionFlags::forward},
        {"rushing", [](SaveDescription *d) { d->rushing = 1; }, &CaptionFlags::rushing},
        {"kind 4", [](SaveDescription *d) { d->planCandidate[GKCAPTION_WORD_KIND] = 4; }, &CaptionFlags::kind45},
        {"kind 5", [](SaveDescription *d) { d->planCandidate[GKCAPTION_WORD_KIND] = 5; }, &CaptionFlags::kind45},
        {"kind 6", [](SaveDescription *d) { d->planCandidate[GKCAPTION_WORD_KIND] = 6; }, &CaptionFlags::kind6},
        {"kind 7", [](SaveDescription *d) { d->planCandidate[GKCAPTION_WORD_KIND] = 7; }, nullptr},
        {"spare A", [](SaveDescription *d) { d->spareA = 1; }, &CaptionFlags::spareA},
        {"spare B", [](SaveDescription *d) { d->spareB = 1; }, &CaptionFlags::spareB},
        {"no plan", [](SaveDescription *d) { d->noPlan = 1; }, nullptr},
    };
    for (const Case &c : cases) {
        SaveDescription d{};
        // Zeroed memory would mean kind 0 and animation 0, which are real values. Both are set to
        // none so that only the field the row fills can raise a flag.
        d.planCandidate[GKCAPTION_WORD_KIND] = (uint32_t)GKCAPTION_KIND_NONE;
        d.planCandidate[GKCAPTION_WORD_ANIM] = (uint32_t)-1;
        c.fill(&d);
        CaptionFlags f;
        // Filled with rubbish first, so a flag that GKCaption_ComputeFlags leaves unwritten
        // differs from the zeroed expectation instead of passing by luck.
        memset(&f, 0x5a, sizeof(f));
        GKCaption_ComputeFlags(&d, &f);
        CaptionFlags want{};
        if (c.flag) want.*(c.flag) = 1;
        // Comparing the whole structure also catches an extra flag, the animation properties
        // included, which a check of the one expected field would miss.
        EXPECT_EQ(memcmp(&f, &want, sizeof(f)), 0) << c.what;
    }
}

// Each condition against its flags, and against the same flags less one.
using Prop = void (*)(CaptionFlags *, int);
// Takes the property's own number, as the condition table does, and shifts it to an array place; a
// number below GKCAPTION_FIRST_PROPERTY would write in front of the array.
void P(CaptionFlags *f, int n) { f->property[n - GKCAPTION_FIRST_PROPERTY] = 1; }

TEST(GKCaptionTest, ConditionsNeedEveryTerm)
{
    struct Case {
        int index;
        void (*set)(CaptionFlags *, void (*)(CaptionFlags *, int));
    };
    // Each row sets exactly the flags its caption needs. A surplus flag would fail the test, since
    // clearing it would leave the caption still matching.
    const Case cases[] = {
        {0, [](CaptionFlags *f, Prop p) { p(f, 67), f->left = 1; }},
        {3, [](CaptionFlags *f, Prop p) { p(f, 67), p(f, 69), f->right = 1; }},
        {4, [](CaptionFlags *f, Prop p) { p(f, 67), p(f, 70), f->left = 1; }},
        {10, [](CaptionFlags *f, Prop p) { p(f, 75); }},
        {14, [](CaptionFlags *f, Prop p) { p(f, 68), f->held = f->word37 = 1; }},
        {15, [](CaptionFlags *f, Prop p) { p(f, 72), f->held = f->word37 = 1; }},
        {21, [](CaptionFlags *f, Prop p) { p(f, 70), f->held = f->spareB = f->word37 = 1; }},
        {22, [](CaptionFlags *f, Prop p) { p(f, 71), f->spareB = 1; }},
        {26, [](CaptionFlags *f, Prop p) { p(f, 74), f->contact = f->forward = 1; }},
        {29, [](CaptionFlags *f, Prop) { f->contact = f->kind45 = 1; }},
        {56, [](CaptionFlags *f, Prop) { f->rushing = f->held = f->kind45 = 1; }},
        {60, [](CaptionFlags *f, Prop) { f->rushing = f->held = f->word37 = 1; }},
        {62, [](CaptionFlags *f, Prop) { f->rushing = f->contact = 1; }},
        {74, [](CaptionFlags *f, Prop) { f->contact = f->spareA = 1; }},
    };
    for (const Case &c : cases) {
        CaptionFlags f{};
        c.set(&f, P);
        EXPECT_TRUE(GKCaption_Matches(&f, c.index)) << c.index;
        // Reads the flags as 22 consecutive int32_t words. If CaptionFlags gains a field, this
        // count and the one in the next test must grow with it, or the new flag goes untested.
        int32_t *w = reinterpret_cast<int32_t *>(&f);
        for (int i = 0; i < 22; i++) {
            if (!w[i]) continue;
            w[i] = 0;
            EXPECT_FALSE(GKCaption_Matches(&f, c.index)) << c.index << " without flag " << i;
            // Put back before the next flag is tried, so each failure comes from one missing term.
            // Caption 21, for example, is tried four times: without property 70, held, spare B and
            // word 37 in turn.
            w[i] = 1;
        }
    }
}

TEST(GKCaptionTest, CategoryOneIsNeverChosenWithEveryFlagSet)
{
    CaptionFlags all;
    int32_t *w = reinterpret_cast<int32_t *>(&all);
    // Left and right are both on here, which no real side value can produce. It works because
    // conditions only ask for flags to be set, so with every flag on each caption that has a
    // condition must match.
    for (int i = 0; i < 22; i++) w[i] = 1;
    int never = 0;
    for (int i = 0; i < GKCAPTION_COUNT; i++) {
        const int cat = GKCaption_GetCategory(i);
        ASSERT_TRUE(cat == GKCAPTION_CATEGORY_CONDITION || cat == GKCAPTION_CATEGORY_NEVER) << i;
        never += cat == GKCAPTION_CATEGORY_NEVER;
        EXPECT_EQ(GKCaption_Matches(&all, i), cat == GKCAPTION_CATEGORY_CONDITION) << i;
    }
    // The tally pins how many captions have no condition; giving one of them a condition means
    // changing this number too.
    EXPECT_EQ(never, 37);
    // 75 and 76 have texts of their own but are error entries outside the table of captions, so
    // they have no category and can't match.
    for (int i : {-1, 75, 76, 1000}) EXPECT_EQ(GKCaption_GetCategory(i), GKCAPTION_CATEGORY_NONE) << i;
    EXPECT_FALSE(GKCaption_Matches(&all, 75));
    // Picked from every caption marked eligible, only those with a
    // condition can come out.
    int32_t eligible[GKCAPTION_COUNT];
    for (int i = 0; i < GKCAPTION_COUNT; i++)
        eligible[i] = GKCaption_GetCategory(i) == GKCAPTION_CATEGORY_CONDITION && GKCaption_Matches(&all, i);
    CRand_Seed(7);
    for (int k = 0; k < 500; k++)
        EXPECT_EQ(GKCaption_GetCategory(GKCaption_PickRandom(eligible)), GKCAPTION_CATEGORY_CONDITION);
}

TEST(GKCaptionTest, PickIsRandModuloTheCount)
{
    int32_t eligible[GKCAPTION_COUNT] = {};
    // With nothing eligible there is no count to divide by, so the pick must answer with the
    // not-found index before it takes a remainder.
    EXPECT_EQ(GKCaption_PickRandom(eligible), GKCAPTION_INDEX_NOT_FOUND);
    // Any value other than zero counts as eligible and none carries extra weight: 1, 7 and -1 each
    // stand for a single entry.
    eligible[3] = 1;
    eligible[10] = 7;
    eligible[40] = -1;
    const int order[] = {3, 10, 40};
    for (uint32_t seed = 0; seed < 40; seed++) {
        CRand_Seed(seed);
        // The same seed is used twice: once to learn the first random number, once for the pick
        // itself. With three eligible entries, a remainder of 0 gives caption 3, 1 gives 10 and 2
        // gives 40. A pick that drew an extra number first would break this.
        const int r = CRand_Next() % 3;
        CRand_Seed(seed);
        EXPECT_EQ(GKCaption_PickRandom(eligible), order[r]) << seed;
    }
}

TEST(GKCaptionTest, AHeldSaveWithAFastBallGetsOneOfTheHeldCaptions)
{
    GKCaption_Init();
    // The fixed seed makes the 60 draws the same on every run, so whether all three captions turn
    // up doesn't depend on chance.
    CRand_Seed(11);
    std::set<int> seen;
    for (int k = 0; k < 60; k++) {
        WholeSave(1, 0.0f);
        GKCaption_SetHeld(1);
        GKCaption_Choose();
        seen.insert(GKCaption_GetIndex());
        // The flags belong to the last choice and outlast it, although the description's own held
        // mark has been cleared by then.
        EXPECT_EQ(GKCaption_GetFlags()->held, 1);
        EXPECT_EQ(GKCaption_GetFlags()->word37, 1);
    }
    EXPECT_EQ(seen, (std::set<int>{7, 13, 16}));
}

TEST(GKCaptionTest, ADescriptionMissingAPartFindsNoCaption)
{
    struct Case {
        const char *missing;
        void (*undo)();
    };
    // Setting a fresh candidate takes the animation away. The other parts are removed by clearing
    // their marks through the getter, which gives access to the module's live description and not
    // to a copy.
    const Case cases[] = {
        {"nothing", [] {}},
        {"save animation", [] { GKCaption_SetPlanCandidate(std::vector<uint32_t>(20).data()); }},
        {"reach record", [] { const_cast<SaveDescription *>(GKCaption_GetDescription())->situationSet = 0; }},
        {"measure record", [] { const_cast<SaveDescription *>(GKCaption_GetDescription())->stepSet = 0; }},
        {"shot vector", [] { const_cast<SaveDescription *>(GKCaption_GetDescription())->shotVectorSet = 0; }},
    };
    for (const Case &c : cases) {
        GKCaption_Init();
        // GKCaption_Init goes back to the quiet mode, in which the output stays empty, so the text
        // mode has to be chosen again for every row.
        GKCaption_SetOutputMode(GKCAPTION_OUTPUT_MODE_TEXT);
        WholeSave(1, 0.0f);
        GKCaption_SetHeld(1);
        c.undo();
        GKCaption_Choose();
        const bool whole = std::string(c.missing) == "nothing";
        if (whole) {
            EXPECT_TRUE(GKCaption_HasCaption());
            EXPECT_STREQ(GKCaption_GetOutput(), GKCaption_GetText(GKCaption_GetIndex()));
        } else {
            EXPECT_EQ(GKCaption_GetIndex(), GKCAPTION_INDEX_NOT_FOUND) << c.missing;
            EXPECT_STREQ(GKCaption_GetOutput(), "Error : No appropriate save commentary found when one is expected");
        }
    }
}

TEST(GKCaptionTest, NoTextInTheQuietMode)
{
    GKCaption_Init();
    WholeSave(0, -2.0f);
    GKCaption_SetContactResult(1);
    GKCaption_Choose();
    // A contact on the left fits two captions and the generator isn't seeded here, so either is
    // accepted.
    EXPECT_TRUE(GKCaption_GetIndex() == 8 || GKCaption_GetIndex() == 27) << GKCaption_GetIndex();
    EXPECT_STREQ(GKCaption_GetOutput(), "");
    GKCaption_SetOutputMode(GKCAPTION_OUTPUT_MODE_TEXT);
    // Described afresh because the first choice used up the description. The mode alone wouldn't
    // bring out the text of a caption already chosen.
    WholeSave(0, -2.0f);
    GKCaption_SetContactResult(1);
    GKCaption_Choose();
    EXPECT_STREQ(GKCaption_GetOutput(), GKCaption_GetText(GKCaption_GetIndex()));
}

TEST(GKCaptionTest, FormatWritesTheTextWithinTheBuffer)
{
    EXPECT_STREQ(GKCaption_GetText(75), "Error : Default NOTVALUE found in save commentary code");
    EXPECT_STREQ(GKCaption_GetText(76), "Error : No appropriate save commentary found when one is expected");
    for (int i : {-1, 77, 9999}) EXPECT_STREQ(GKCaption_GetText(i), "Error : Junk data commentary found when one is expected");
    EXPECT_STREQ(GKCaption_GetText(11), "He's equal to the shot");
    struct Case {
        int index;
        size_t size;
        const char *want;
    };
    // The size includes the terminator: 11 bytes hold the ten letters of "The keeper", and 1 byte
    // holds only the empty string.
    const Case cases[] = {
        {7, GKCAPTION_TEXT_SIZE, "The keeper makes the save"},
        {7, 11, "The keeper"},
        {7, 1, ""},
        {53, 26, "Good block - Corner!"},
        {76, GKCAPTION_TEXT_SIZE, "Error : No appropriate save commentary found when one is expected"},
    };
    for (const Case &c : cases) {
        // Eight spare bytes lie beyond the largest size used, so a write past the end lands in the
        // buffer and is seen as a changed '#'.
        char buffer[GKCAPTION_TEXT_SIZE + 8];
        memset(buffer, '#', sizeof(buffer));
        const int n = GKCaption_Format(buffer, c.size, c.index);
        EXPECT_STREQ(buffer, c.want) << c.index << " in " << c.size;
        // The result is the length actually written, unlike snprintf, which reports the full
        // length: caption 7 in 11 bytes gives 10, not 25.
        EXPECT_EQ(n, (int)strlen(c.want));
        for (size_t i = c.size; i < sizeof(buffer); i++) ASSERT_EQ(buffer[i], '#') << "written past the end at " << i;
    }
    char one = '#';
    // With no room even for a terminator nothing may be written, so the byte keeps its '#'.
    EXPECT_EQ(GKCaption_Format(&one, 0, 7), 0);
    EXPECT_EQ(one, '#');
    EXPECT_EQ(GKCaption_Format(nullptr, 10, 7), 0);
    // Every text fits the module's own buffer whole.
    for (int i = -1; i <= 77; i++) EXPECT_LT(strlen(GKCaption_GetText(i)), GKCAPTION_TEXT_SIZE) << i;
}

TEST(GKCaptionTest, ResetKeepsReleasedAndUnusedPlannerParts)
{
    GKCaption_Init();
    // Only places 4 and 5 have values of their own; the 9s are filler.
    const int32_t step[GKCAPTION_STEP_WORDS] = {9, 9, 9, 9, 37, 38, 9, 9, 9, 9, 9, 9};
    const Vector4 shot{0.5f, 1.0f, -1.5f, 1};
    uint32_t cand[GKCAPTION_CANDIDATE_WORDS] = {};
    cand[0] = 77;
    GKCaption_SetPlanCandidate(cand);
    GKCaption_SetReachRecord(kSituation);
    GKCaption_SetMeasureRecord(step);
    GKCaption_SetShotVector(&shot);
    GKCaption_SetHeld(1);
    GKCaption_SetReleased(1);
    GKCaption_SetContactResult(1);
    GKCaption_SetClearedForward(1);
    GKCaption_SetRushFlag(1);
    GKCaption_SetNoPlan(1);
    GKCaption_SetSpareA(1);
    GKCaption_SetSpareB(1);
    EXPECT_EQ(GKCaption_GetRushFlag(), 1);
    // A copy, so the two resets below leave the module's description full for the module's own
    // reset at the end.
    SaveDescription d = *GKCaption_GetDescription();
    EXPECT_EQ(d.situationSet + d.stepSet + d.shotVectorSet, 3);
    // No save animation recorded yet: a reset keeps the planner's parts.
    GKCaption_ResetDescription(&d);
    EXPECT_EQ(d.situationSet + d.stepSet + d.shotVectorSet, 3);
    EXPECT_EQ(d.situation[7], 8);
    EXPECT_EQ(d.planCandidate[0], 77u);
    EXPECT_FLOAT_EQ(d.shotVector[2], -1.5f);
    // A reset clears these marks whether or not an animation was recorded; only the planner's
    // parts depend on it.
    EXPECT_EQ(d.held + d.contactResult + d.clearedForward + d.rushing + d.noPlan + d.spareA + d.spareB, 0);
    EXPECT_EQ(d.released, 1);
    // Once the animation has used them, they go too; released still stays.
    d.animationSet = 1;
    GKCaption_ResetDescription(&d);
    EXPECT_EQ(d.animationSet + d.situationSet + d.stepSet + d.shotVectorSet, 0);
    EXPECT_EQ(d.shotVector[0], GKCAPTION_UNSET_MARKER);
    EXPECT_EQ(AsFloat(d.planCandidate[0]), GKCAPTION_UNSET_MARKER);
    EXPECT_EQ(d.step[4], 0);
    EXPECT_EQ(d.released, 1);
    // The module's own reset.
    GKCaption_ResetOnly();
    EXPECT_EQ(GKCaption_GetDescription()->held, 0);
    EXPECT_EQ(GKCaption_GetReleased(), 1);
}

TEST(GKCaptionTest, TheChoiceAndARestartStartTheNextDescription)
{
    GKCaption_Init();
    WholeSave(1, 0.0f);
    GKCaption_SetHeld(1);
    GKCaption_Choose();
    EXPECT_TRUE(GKCaption_HasCaption());
    // Fetched once and read after later calls, which works because the pointer refers to the live
    // description and shows each change.
    const SaveDescription *d = GKCaption_GetDescription();
    EXPECT_EQ(d->held, 0);
    EXPECT_EQ(d->animationSet + d->situationSet + d->stepSet + d->shotVectorSet, 0);
    EXPECT_EQ((int32_t)d->planCandidate[GKCAPTION_WORD_ANIM], -1);
    const int kept = GKCaption_GetIndex();
    // A second step with nothing described finds none.
    GKCaption_Choose();
    EXPECT_EQ(GKCaption_GetIndex(), GKCAPTION_INDEX_NOT_FOUND);
    EXPECT_NE(kept, GKCAPTION_INDEX_NOT_FOUND);
    // A restart mid-save: no caption, the unused parts stay.
    WholeSave(1, 0.0f);
    GKCaption_SetPlanCandidate(std::vector<uint32_t>(20).data());
    GKCaption_SetHeld(1);
    // The animation was dropped just before, so the restart clears the held mark but keeps the
    // step record. Once an animation is recorded, the second restart clears the record as well.
    GKCaption_OnRestart();
    EXPECT_EQ(GKCaption_GetIndex(), GKCAPTION_INDEX_NONE);
    EXPECT_EQ(d->held, 0);
    EXPECT_EQ(d->stepSet, 1);
    GKCaption_SetSaveAnim(1487);
    GKCaption_OnRestart();
    EXPECT_EQ(d->stepSet, 0);
    GKCaption_ClearIndex();
    EXPECT_EQ(GKCaption_GetIndex(), GKCAPTION_INDEX_NONE);
}

} // namespace
