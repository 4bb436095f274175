// Request codes against the situation: classes, the facts that flip each
// class, the normal and first-time pairs, play options and fallbacks.
#include "game/actions/ActionRequest.h"
#include "game/actions/Situation.h"

#include <cstring>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

using Edit = std::function<void(SituationRecord &)>;

// Baseline for the fact tests: every field is zero except canAct and inPlay. Starting with either
// of them at 0 would fail class 0 before any other fact counted, as its "canAct" and "inPlay"
// breaks show.
SituationRecord Live()
{
    SituationRecord s{};
    s.canAct = 1;
    s.inPlay = 1;
    return s;
}

TEST(ActionCondition, ClassesOfCodes)
{
    // Classes do not follow code ranges, so neighbours are listed on purpose: 8 and 10 are class
    // 11 while 9 between them is 18, and 47 is class 0 while 48 is 18. Class 18 is also what 0 and
    // -1 get.
    struct Case { int code, cls; } cases[] = {
        {1, 0}, {2, 0}, {6, 0}, {7, 0}, {41, 0}, {45, 0}, {46, 0}, {47, 0}, {50, 0}, {52, 1}, {53, 2}, {54, 3},
        {65, 4}, {72, 4}, {133, 4}, {89, 5}, {91, 5}, {3, 6}, {4, 7}, {5, 7}, {34, 8}, {35, 8}, {36, 9}, {37, 9},
        {38, 10}, {40, 10}, {8, 11}, {10, 11}, {12, 11}, {13, 11}, {15, 11}, {17, 11}, {19, 11}, {21, 11}, {23, 11},
        {25, 11}, {33, 11}, {60, 12}, {61, 13}, {57, 14}, {73, 15}, {86, 15}, {87, 16}, {88, 16}, {58, 17},
        {0, 18}, {9, 18}, {11, 18}, {42, 18}, {48, 18}, {94, 18}, {95, 18}, {-1, 18},
    };
    for (const Case &c : cases) EXPECT_EQ(ActionRequest_GetConditionClass(c.code), c.cls) << c.code;
    SituationRecord all{};
    // With every byte 0xFF no field is left at zero, so the two refusals below cannot come from a
    // fact that was merely unset. Class 40 stands for a number beyond the classes in the table.
    std::memset(&all, 0xFF, sizeof(all));
    EXPECT_EQ(ActionRequest_CheckCondition(&all, 18), 0);
    EXPECT_EQ(ActionRequest_CheckCondition(&all, 40), 0);
    // Class 15 is met by the bare Live() record in the next test, so this 0 is down to the null
    // pointer and not to the class.
    EXPECT_EQ(ActionRequest_CheckCondition(nullptr, 15), 0);
}

// Each class: a situation that meets it, then single facts that each break it.
TEST(ActionCondition, FactsThatFlipEachClass)
{
    // meet is applied to a Live() record and must give 1; each edit in breaks is then applied on
    // top of it and must give 0. The string only labels a failure.
    struct Case {
        int cls;
        Edit meet;
        std::vector<std::pair<const char *, Edit>> breaks;
    };
    // For class 15, which needs nothing beyond Live(). Its list of breaks is empty, so only the
    // meeting situation is checked.
    const Edit none = [](SituationRecord &) {};
    // Rows are not in class order (9 follows 0), so the class is read from cls and not from the
    // position. Some breaks need two fields to form one fact: in class 2, "chase" sets both
    // brain2048 and inZone6, the same two that meet class 8.
    std::vector<Case> cases = {
        {0, [](SituationRecord &s) { s.hasBall = 1; },
         {{"ballHigh", [](SituationRecord &s) { s.ballHigh = 1; }}, {"barBusy", [](SituationRecord &s) { s.barBusy = 1; }},
          {"edgeTest", [](SituationRecord &s) { s.edgeTest = 1; }}, {"canAct", [](SituationRecord &s) { s.canAct = 0; }},
          {"inPlay", [](SituationRecord &s) { s.inPlay = 0; }}, {"uninvolved", [](SituationRecord &s) { s.hasBall = 0; }}}},
        {9, [](SituationRecord &s) { s.contactExists = 1; }, {{"ballHigh", [](SituationRecord &s) { s.ballHigh = 1; }}}},
        {1, [](SituationRecord &s) { s.holderExists = 1; s.possession = 3; s.requestBlock = 1; },
         {{"requestBlock", [](SituationRecord &s) { s.requestBlock = 0; }}, {"own ball", [](SituationRecord &s) { s.possession = 2; }},
          {"engaged", [](SituationRecord &s) { s.brainEngaged = 1; }}, {"challenge", [](SituationRecord &s) { s.inChallenge = 1; }},
          {"idle keeper", [](SituationRecord &s) { s.isKeeper = 1; }}}},
        {2, [](SituationRecord &s) { s.withinChallengeReach = 1; },
         {{"reach", [](SituationRecord &s) { s.withinChallengeReach = 0; }}, {"hasBall", [](SituationRecord &s) { s.hasBall = 1; }},
          {"contact", [](SituationRecord &s) { s.contactExists = 1; }},
          {"engaged", [](SituationRecord &s) { s.inBrainState = 1; s.brain1 = 1; }},
          {"chase", [](SituationRecord &s) { s.brain2048 = 1; s.inZone6 = 1; }}, {"ballHigh", [](SituationRecord &s) { s.ballHigh = 1; }},
          {"canPlayBall", [](SituationRecord &s) { s.canPlayBall = 1; }}, {"challenge", [](SituationRecord &s) { s.inChallenge = 1; }},
          {"inPlay", [](SituationRecord &s) { s.inPlay = 0; }}, {"idle keeper", [](SituationRecord &s) { s.isKeeper = 1; }}}},
        {3, [](SituationRecord &s) { s.slideChance = 1; },
         {{"slideBlocked", [](SituationRecord &s) { s.slideBlocked = 1; }}, {"chance", [](SituationRecord &s) { s.slideChance = 0; }},
          {"canPlayBall", [](SituationRecord &s) { s.canPlayBall = 1; }}, {"challenge", [](SituationRecord &s) { s.inChallenge = 1; }},
          {"idle keeper", [](SituationRecord &s) { s.isKeeper = 1; }}}},
        {4, [](SituationRecord &s) { s.possession = 3; s.inBrainState = 1; s.passInFlight = 1; },
         {{"own ball", [](SituationRecord &s) { s.possession = 2; }}, {"pass kind", [](SituationRecord &s) { s.passKind = 1; }},
          {"no pass", [](SituationRecord &s) { s.passInFlight = 0; }}, {"contact", [](SituationRecord &s) { s.contactExists = 1; }},
          {"canAct", [](SituationRecord &s) { s.canAct = 0; }}}},
        {5, [](SituationRecord &s) { s.ballHigh = 1; },
         {{"low", [](SituationRecord &s) { s.ballHigh = 0; }}, {"barBusy", [](SituationRecord &s) { s.barBusy = 1; }}}},
        {6, [](SituationRecord &s) { s.controlsBall = 1; },
         {{"touchMode", [](SituationRecord &s) { s.touchMode = 1; }}, {"engaged", [](SituationRecord &s) { s.brainEngaged = 1; }},
          {"no control", [](SituationRecord &s) { s.controlsBall = 0; }}, {"barBusy", [](SituationRecord &s) { s.barBusy = 1; }}}},
        {7, [](SituationRecord &s) { s.touchMode = 1; s.possession = 2; },
         {{"touchMode", [](SituationRecord &s) { s.touchMode = 0; }}, {"theirs", [](SituationRecord &s) { s.possession = 3; }},
          {"barBusy", [](SituationRecord &s) { s.barBusy = 1; }}}},
        {8, [](SituationRecord &s) { s.brain2048 = 1; s.inZone6 = 1; },
         {{"no chase", [](SituationRecord &s) { s.inZone6 = 0; }}, {"edgeTest", [](SituationRecord &s) { s.edgeTest = 1; }},
          {"ballHigh", [](SituationRecord &s) { s.ballHigh = 1; }}}},
        {10, [](SituationRecord &s) { s.barCharging = 1; s.inBrainState = 1; },
         {{"released", [](SituationRecord &s) { s.barCharging = 0; s.barReleased = 1; }},
          {"uninvolved", [](SituationRecord &s) { s.inBrainState = 0; }}}},
        {11, [](SituationRecord &s) { s.barState6 = 1; s.hasBall = 1; },
         {{"bar idle", [](SituationRecord &s) { s.barState6 = 0; }}, {"inPlay", [](SituationRecord &s) { s.inPlay = 0; }}}},
        {12, [](SituationRecord &s) { s.ballNotOurs = 1; },
         {{"keeper", [](SituationRecord &s) { s.isKeeper = 1; }}, {"attack half", [](SituationRecord &s) { s.ballInAttackHalf = 1; }},
          {"prop 51", [](SituationRecord &s) { s.keeperProp51 = 1; }}, {"prop 21", [](SituationRecord &s) { s.keeperProp21 = 1; }},
          {"prop 62", [](SituationRecord &s) { s.keeperProp62 = 1; }}, {"ours", [](SituationRecord &s) { s.ballNotOurs = 0; }}}},
        {13, [](SituationRecord &s) { s.keeperMode = 1; }, {{"mode", [](SituationRecord &s) { s.keeperMode = 0; }}}},
        {14, [](SituationRecord &s) { s.mateHolds = 1; }, {{"ours", [](SituationRecord &s) { s.mateHolds = 0; }}}},
        {15, none, {}},
        {16, [](SituationRecord &s) { s.inPlay = 0; s.canAct = 0; }, {}},
        {17, [](SituationRecord &s) { s.brain1 = 1; }, {{"brain", [](SituationRecord &s) { s.brain1 = 0; }}}},
    };
    for (const Case &c : cases) {
        // Built anew for each class, so facts set for one row cannot leak into the next.
        SituationRecord base = Live();
        c.meet(base);
        // Must hold before the breaks mean anything: if the base already gave 0, every break would
        // pass without proving that its fact matters.
        EXPECT_EQ(ActionRequest_CheckCondition(&base, c.cls), 1) << "class " << c.cls;
        for (const auto &[name, edit] : c.breaks) {
            // A fresh copy per break keeps the edits from adding up, so each 0 belongs to one
            // named fact.
            SituationRecord s = base;
            edit(s);
            EXPECT_EQ(ActionRequest_CheckCondition(&s, c.cls), 0) << "class " << c.cls << " " << name;
        }
    }
    // A keeper with his plan busy may challenge.
    SituationRecord k = Live();
    k.withinChallengeReach = 1;
    k.isKeeper = 1;
    // The one difference from the "idle keeper" break of class 2: there isKeeper alone gives 0,
    // here keeperBusy lifts that refusal.
    k.keeperBusy = 1;
    EXPECT_EQ(ActionRequest_CheckCondition(&k, 2), 1);
    // Codes 1 and 2 fit the same situations.
    SituationRecord p = Live();
    // hasBall on a live record meets class 0, the class of both code 1 and code 2. Code 95 is
    // class 18, so the same record does not fit it.
    p.hasBall = 1;
    EXPECT_EQ(ActionRequest_CodeFits(&p, 1), 1);
    EXPECT_EQ(ActionRequest_CodeFits(&p, 2), 1);
    EXPECT_EQ(ActionRequest_CodeFits(&p, 95), 0);
}

TEST(ActionCondition, ControllingMeansFirstTime)
{
    // One record is changed step by step and keeps its earlier facts, so the order of these lines
    // matters. It is not a Live() record: canAct and inPlay stay 0 and the first answer is still
    // 1.
    SituationRecord s{};
    EXPECT_EQ(ActionRequest_IsControlling(&s), 1); // receiving
    s.isContactMan = 1;
    EXPECT_EQ(ActionRequest_IsControlling(&s), 0);
    s.hasBall = 1;
    EXPECT_EQ(ActionRequest_IsControlling(&s), 0);
    // Flips the answer back to 1 while isContactMan and hasBall are both still set; hasBall alone
    // did not.
    s.touchFlag = 1;
    EXPECT_EQ(ActionRequest_IsControlling(&s), 1);
    // Outweighs touchFlag, which is still set from the step before.
    s.playingBall = 1;
    EXPECT_EQ(ActionRequest_IsControlling(&s), 0);
}

TEST(ActionCondition, PairsBothWays)
{
    // Left is the normal code, right its first-time partner. The order of the numbers does not
    // tell them apart: in {50, 47} the normal code is the larger. No code stands in both columns.
    const int pairs[][2] = {{1, 41}, {8, 33}, {3, 42}, {6, 45}, {7, 46}, {13, 25}, {12, 26}, {10, 27}, {15, 28},
                            {17, 29}, {19, 30}, {21, 31}, {23, 32}, {50, 47}, {4, 43}, {5, 44}};
    // Direction 1 maps left to right and 0 maps back, so 8 gives 33 and 33 gives 8. A left code
    // asked with direction 0 finds no partner and returns 0.
    for (const auto &p : pairs) {
        int out = 0;
        EXPECT_EQ(ActionRequest_MapPair(1, p[0], &out), 1) << p[0];
        EXPECT_EQ(out, p[1]);
        EXPECT_EQ(ActionRequest_MapPair(0, p[1], &out), 1) << p[1];
        EXPECT_EQ(out, p[0]);
        EXPECT_EQ(ActionRequest_MapPair(0, p[0], &out), 0) << p[0];
    }
    // A value that no pair yields, so finding it again after the failed lookup of code 2 proves
    // that out is left untouched on failure.
    int out = -7;
    EXPECT_EQ(ActionRequest_MapPair(1, 2, &out), 0);
    EXPECT_EQ(out, -7);
}

TEST(ActionCondition, PlayOptionsAndFallbacks)
{
    // The index is the play option, so option 9 gives code 91. Code 1 stands at both 0 and 17,
    // which means a code cannot be turned back into one option.
    const int codes[18] = {1, 8, 15, 17, 19, 21, 23, 6, 7, 91, 89, 90, 13, 12, 10, 3, 50, 1};
    for (int i = 0; i < 18; i++) EXPECT_EQ(ActionRequest_CodeOfPlayOption(i), codes[i]);
    // One past the last option and one below the first: both give 0, a code whose class 18 is
    // never met in the first test.
    EXPECT_EQ(ActionRequest_CodeOfPlayOption(18), 0);
    EXPECT_EQ(ActionRequest_CodeOfPlayOption(-1), 0);
    // The swap is not a plain two-way exchange. With high set, 1 and 6 both become 89, but 89 with
    // high clear returns only to 1. Code 33 becomes 90 and 90 comes back as 33, yet 33 itself with
    // high clear gives 0, meaning no fallback.
    struct Case { int code, high, out; } cases[] = {
        {1, 1, 89}, {6, 1, 89}, {89, 1, 89}, {7, 1, 90}, {33, 1, 90}, {90, 1, 90}, {28, 1, 91}, {8, 1, 0},
        {1, 0, 1}, {89, 0, 1}, {6, 0, 6}, {7, 0, 7}, {90, 0, 33}, {91, 0, 28}, {33, 0, 0}, {28, 0, 0},
    };
    // The message prints high as well, because codes such as 1, 7 and 33 occur once with each
    // value.
    for (const Case &c : cases) EXPECT_EQ(ActionRequest_SwapFallback(c.code, c.high), c.out) << c.code << " " << c.high;
}

} // namespace
