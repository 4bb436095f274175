// The ball's contact windows for a man: his bands, the crossings of the
// predicted path through them, their grouping into windows, and the
// nearest-window and window-at-step answers on made-up windows.
#include "game/ai/ContactWindows.h"
#include "game/characters/Man.h"
#include "game/data/MatchInfo.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Crossing {
    int band, row, direction;
};
bool operator==(const Crossing &a, const Crossing &b)
{
    return a.band == b.band && a.row == b.row && a.direction == b.direction;
}
std::ostream &operator<<(std::ostream &o, const Crossing &c)
{
    return o << "(band " << c.band << " row " << c.row << " dir " << c.direction << ")";
}

constexpr int L = CONTACT_ROW_LOW, C = CONTACT_ROW_CONTACT, H = CONTACT_ROW_HIGH;
constexpr int UP = CONTACT_RISING, DOWN = CONTACT_FALLING;

// A lob from the ground: up through every band, over the head, down through
// every band to the ground, and up again after the bounce.
const Crossing kLob[] = {
    {0, L, UP},   {0, H, UP},   {1, L, UP},   {1, C, UP},   {1, H, UP},   {2, L, UP},   {2, C, UP},
    {2, H, UP},   {3, L, UP},   {3, C, UP},   {3, H, UP},   {4, L, UP},   {4, C, UP},   {4, H, UP},
    {4, H, DOWN}, {4, C, DOWN}, {4, L, DOWN}, {3, H, DOWN}, {3, C, DOWN}, {3, L, DOWN}, {2, H, DOWN},
    {2, C, DOWN}, {2, L, DOWN}, {1, H, DOWN}, {1, C, DOWN}, {1, L, DOWN}, {0, H, DOWN}, {0, C, DOWN},
    {0, H, UP},   {1, L, UP},
};
constexpr int kLobCount = sizeof(kLob) / sizeof(kLob[0]);

class ContactWindowsTest : public ::testing::Test {
protected:
    ActionScene scene;
    float r = 0.0f;
    Footballer *man = nullptr;

    void SetUp() override
    {
        MatchInfo_ResetPorts();
        ContactWindows_Init();
        r = Ball_GetRadius();
        man = ActionScene::Man(0, 5);
    }
    void TearDown() override { MatchInfo_ResetPorts(); }

    void Lob() { ActionScene::LaunchBall(Vector4{0, r, 0, 1}, Vector4{0.15f, 0.2f, 0, 0}); }
    void Roll() { ActionScene::LaunchBall(Vector4{0, r, 0, 1}, Vector4{0.3f, 0, 0, 0}); }
    static void SetPorts(int n)
    {
        MatchInfo_ResetPorts();
        for (int p = 0; p < n; p++) MatchInfo_SetPort(p, p % 2, 0, p);
    }
    static float RowHeight(const BandTable &b, const ContactEntry &e)
    {
        const ContactBand &band = b.bands[e.band];
        return e.row == L ? band.low : (e.row == C ? band.contact : band.high);
    }
    static Crossing Of(const ContactEntry &e) { return Crossing{e.band, e.row, e.direction}; }

    // An entry on the current path at a step.
    static ContactEntry Entry(int step, int band, int row, int direction, float fraction = 0.5f)
    {
        const Vector4 &p0 = BallPath_GetPoint(step - 1)->position, &p1 = BallPath_GetPoint(step)->position;
        ContactEntry e{};
        e.timeMs = (float)FrameTiming_GetMsPerFrame() * ((float)step - 1.0f + fraction);
        e.step = step;
        e.fraction = fraction;
        e.position = {p0.x + fraction * (p1.x - p0.x), p0.y, p0.z + fraction * (p1.z - p0.z), 1};
        e.band = band;
        e.row = row;
        e.direction = direction;
        return e;
    }
    // Four windows on a rolling ball's path:
    //   0: steps 10..20, band 0, rising, contact at 12
    //   1: steps 30..40, band 1, falling, contact at 33
    //   2: steps 60..70, entered at fraction 0 in band 2, left in band 3
    //   3: steps 80..90, band 0, falling
    static ContactList MadeUpList()
    {
        ContactList l{};
        const ContactEntry e[] = {
            Entry(10, 0, L, UP),   Entry(12, 0, C, UP),   Entry(20, 0, H, UP),         Entry(30, 1, H, DOWN),
            Entry(33, 1, C, DOWN), Entry(40, 1, L, DOWN), Entry(60, 2, L, UP, 0.0f), Entry(70, 3, H, UP),
            Entry(80, 0, H, DOWN), Entry(90, 0, L, DOWN),
        };
        for (const ContactEntry &x : e) l.entries[l.count++] = x;
        l.capacity = CONTACTLIST_CAPACITY;
        l.endsLow = 1;
        return l;
    }
    std::vector<ContactEntry> Crossings()
    {
        BandTable b;
        ContactWindows_BuildBands(&b, man, 0);
        ContactList l;
        ContactList_Build(&l, &b);
        return std::vector<ContactEntry>(l.entries, l.entries + l.count);
    }
};

TEST_F(ContactWindowsTest, BandsAreTheBaseFractionsOfTheMansHeight)
{
    const float h = Man_GetHeight(Footballer_GetMan(man));
    const float lows[] = {0.0f, 0.25f, 0.45f, 0.6f, 0.9f}, highs[] = {0.2f, 0.42f, 0.55f, 0.8f, 1.0f};
    for (int kind = 0; kind < 3; kind++) {
        BandTable b;
        ContactWindows_BuildBands(&b, man, kind);
        EXPECT_FLOAT_EQ(b.bands[0].low, std::fmax(r, 0.0f)) << kind;
        for (int i = 0; i < CONTACT_BANDS; i++) {
            if (i > 0) {
                EXPECT_FLOAT_EQ(b.bands[i].low, lows[i] * h) << kind << " band " << i;
            }
            EXPECT_FLOAT_EQ(b.bands[i].high, highs[i] * h) << kind << " band " << i;
            EXPECT_GE(b.bands[i].contact, b.bands[i].low) << kind << " band " << i;
            EXPECT_LE(b.bands[i].contact, b.bands[i].high) << kind << " band " << i;
        }
    }
}

TEST_F(ContactWindowsTest, RollingBallGivesNoCrossingsAfterTheStartCheck)
{
    Roll();
    const std::vector<ContactEntry> l = Crossings();
    // Entered at the start, left where the path ends: nothing in between.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].step, 0);
    EXPECT_EQ(l[0].band, 0);
    EXPECT_EQ(l[0].timeMs, 0.0f);
    EXPECT_EQ(l[1].step, BallPath_GetLength() - 1);
    EXPECT_EQ(l[1].band, 0);

    ContactWindows w;
    EXPECT_EQ(ContactWindows_Build(&w, man, 0), 0);
    ASSERT_EQ(w.count, 1);
    EXPECT_EQ(w.oneBand, 1);
    EXPECT_EQ(w.hasContact[0], 0);
    EXPECT_EQ(ContactWindows_LastLowEnd(&w), BallPath_GetLength() - 1);
}

TEST_F(ContactWindowsTest, LobCrossesEveryBandInOrderAtTheRowsHeights)
{
    Lob();
    BandTable b;
    ContactWindows_BuildBands(&b, man, 0);
    const std::vector<ContactEntry> l = Crossings();
    ASSERT_GE((int)l.size(), kLobCount);
    float lastTime = -1.0f;
    for (int i = 0; i < kLobCount; i++) {
        EXPECT_EQ(Of(l[i]), kLob[i]) << "entry " << i;
        EXPECT_GE(l[i].timeMs, lastTime) << "entry " << i;
        lastTime = l[i].timeMs;
        EXPECT_NEAR(l[i].timeMs, (float)FrameTiming_GetMsPerFrame() * ((float)l[i].step - 1.0f + l[i].fraction), 1e-2f);
        // Stepped frame by frame, a crossing in flight lies at its row's
        // height (the start and the bounce are not on a straight segment).
        const bool bounce = i == 28;
        if (i > 0 && !bounce) {
            EXPECT_NEAR(l[i].position.y, RowHeight(b, l[i]), 1e-3f) << "entry " << i;
        }
    }
}

TEST_F(ContactWindowsTest, LobWindowsPairEntriesWithExitsAndKeepTheirContacts)
{
    Lob();
    ContactWindows w;
    const int last = ContactWindows_Build(&w, man, 0);
    const int bands[] = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0};
    ASSERT_GE(w.count, 10);
    for (int i = 0; i < 10; i++) {
        const ContactEntry *win = w.windows[i];
        EXPECT_EQ(win[CONTACT_WINDOW_ENTRY].band, bands[i]) << i;
        EXPECT_EQ(win[CONTACT_WINDOW_EXIT].band, bands[i]) << i;
        EXPECT_LE(win[CONTACT_WINDOW_ENTRY].timeMs, win[CONTACT_WINDOW_EXIT].timeMs) << i;
        EXPECT_EQ(w.hasContact[i], i == 0 ? 0 : 1) << i;
        if (w.hasContact[i]) {
            EXPECT_EQ(win[CONTACT_WINDOW_CONTACT].row, C) << i;
            EXPECT_LE(win[CONTACT_WINDOW_ENTRY].timeMs, win[CONTACT_WINDOW_CONTACT].timeMs) << i;
            EXPECT_LE(win[CONTACT_WINDOW_CONTACT].timeMs, win[CONTACT_WINDOW_EXIT].timeMs) << i;
        }
    }
    // The window over the bounce: entered falling, left rising.
    EXPECT_EQ(w.windows[9][CONTACT_WINDOW_ENTRY].direction, DOWN);
    EXPECT_EQ(w.windows[9][CONTACT_WINDOW_EXIT].direction, UP);
    // The first range ends with the last window entered rising before the
    // ball comes down; the last boundary is the last window.
    ASSERT_GE(w.boundaryCount, 2);
    EXPECT_EQ(w.boundaries[0], 4);
    EXPECT_EQ(last, w.boundaryCount - 1);
    EXPECT_EQ(w.boundaries[last], w.count - 1);
    EXPECT_EQ(w.oneBand, 1);
}

TEST_F(ContactWindowsTest, ThreeOrMorePortsSampleThePathEverySixSteps)
{
    Lob();
    BandTable b;
    ContactWindows_BuildBands(&b, man, 0);
    SetPorts(0);
    const std::vector<ContactEntry> fine = Crossings();
    for (int ports = 1; ports <= 4; ports++) {
        SetPorts(ports);
        ASSERT_EQ(MatchInfo_CountActivePorts(), ports);
        const std::vector<ContactEntry> l = Crossings();
        ASSERT_GE((int)l.size(), kLobCount) << ports;
        float worst = 0.0f;
        for (int i = 0; i < kLobCount; i++) {
            EXPECT_EQ(Of(l[i]), kLob[i]) << ports << " ports, entry " << i;
            if (ports < 3) {
                EXPECT_EQ(l[i].timeMs, fine[i].timeMs) << ports << " ports, entry " << i;
                continue;
            }
            // Straight lines between samples six steps apart: near the
            // fine crossing, but no longer exactly at the row's height.
            EXPECT_NEAR(l[i].timeMs, fine[i].timeMs, 6.0f * (float)FrameTiming_GetMsPerFrame()) << i;
            if (i > 0 && i != 28) {
                worst = std::fmax(worst, std::fabs(l[i].position.y - RowHeight(b, l[i])));
            }
        }
        if (ports >= 3) {
            EXPECT_GT(worst, 0.005f) << ports;
        }
    }
}

TEST_F(ContactWindowsTest, HeightEqualToABandsHighCountsInsideIt)
{
    BandTable b;
    ContactWindows_BuildBands(&b, man, 0);
    struct Case {
        float height;
        int band;
    };
    const Case cases[] = {
        {0.0f, 0},
        {b.bands[0].high, 0},
        {b.bands[0].high + 0.001f, 1},
        {(b.bands[0].high + b.bands[1].low) * 0.5f, 1},
        {b.bands[1].high, 1},
        {b.bands[2].high, 2},
        {b.bands[3].high + 0.001f, 4},
        {b.bands[4].high, 4},
        {b.bands[4].high + 0.001f, 5},
        {9.0f, 5},
    };
    for (const Case &c : cases) EXPECT_EQ(ContactWindows_BandOfHeight(man, c.height), c.band) << c.height;

    // A ball dropped from band 1's high value starts inside band 1.
    ActionScene::LaunchBall(Vector4{0, b.bands[1].high, 0, 1}, Vector4{0, 0, 0, 0});
    ASSERT_EQ(BallPath_GetPoint(0)->position.y, b.bands[1].high);
    const std::vector<ContactEntry> l = Crossings();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(Of(l[0]), (Crossing{1, H, DOWN}));
    EXPECT_EQ(l[0].step, 0);
    EXPECT_EQ(Of(l[1]), (Crossing{1, C, DOWN}));
    EXPECT_EQ(Of(l[2]), (Crossing{1, L, DOWN}));
}

TEST_F(ContactWindowsTest, EndsLowFollowsTheBallsLastTurn)
{
    // Still climbing when the path ends.
    ActionScene::LaunchBall(Vector4{0, r, 0, 1}, Vector4{0.0f, 1.5f, 0, 0});
    ASSERT_GT(BallPath_GetPoint(BallPath_GetLength() - 1)->velocity.y, 0.0f);
    ContactWindows w;
    ContactWindows_Build(&w, man, 0);
    EXPECT_EQ(w.endsLow, 0);
    // Coming down at the end, high above the man.
    ActionScene::LaunchBall(Vector4{0, r, 0, 1}, Vector4{0.1f, 0.3f, 0, 0});
    ASSERT_LT(BallPath_GetPoint(BallPath_GetLength() - 1)->velocity.y, 0.0f);
    ContactWindows_Build(&w, man, 0);
    EXPECT_EQ(w.endsLow, 1);
}

TEST_F(ContactWindowsTest, GroupingOfAMadeUpList)
{
    Roll();
    const ContactList l = MadeUpList();
    ContactWindows w;
    ContactWindows_Group(&w, &l);
    ASSERT_EQ(w.count, 4);
    const int entrySteps[] = {10, 30, 60, 80}, exitSteps[] = {20, 40, 70, 90}, contacts[] = {1, 1, 0, 0};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(w.windows[i][CONTACT_WINDOW_ENTRY].step, entrySteps[i]) << i;
        EXPECT_EQ(w.windows[i][CONTACT_WINDOW_EXIT].step, exitSteps[i]) << i;
        EXPECT_EQ(w.hasContact[i], contacts[i]) << i;
    }
    EXPECT_EQ(w.windows[0][CONTACT_WINDOW_CONTACT].step, 12);
    EXPECT_EQ(w.windows[1][CONTACT_WINDOW_CONTACT].step, 33);
    EXPECT_EQ(w.oneBand, 0); // window 2 leaves another band
    EXPECT_EQ(w.endsLow, 1);
    ASSERT_EQ(w.boundaryCount, 3);
    EXPECT_EQ(w.boundaries[0], 0);
    EXPECT_EQ(w.boundaries[1], 2);
    EXPECT_EQ(w.boundaries[2], 3);
}

TEST_F(ContactWindowsTest, AtStepOnMadeUpWindows)
{
    Roll();
    const ContactList l = MadeUpList();
    ContactWindows w;
    ContactWindows_Group(&w, &l);
    struct Case {
        int step;
        int row, band, direction, answerStep;
    };
    const Case cases[] = {
        {10, L, 0, UP, 10},         // the window's own entry
        {15, 3, 0, UP, 15},         // inside a window
        {5, 3, 0, UP, 5},           // before the first window
        {22, 3, 1, DOWN, 22},       // before a falling contact window: never the window before
        {45, L, 1, DOWN, 40},       // nearer the exit before
        {55, 3, 2, UP, 55},         // nearer the next entry
        {60, 3, 2, UP, 60},         // an entry at fraction 0 is not the step's own
        {40, 3, 1, DOWN, 40},       // the exit step lies inside
        {100, 3, 0, DOWN, 100},     // beyond every window
    };
    for (const Case &c : cases) {
        ContactEntry e{};
        EXPECT_EQ(ContactWindows_AtStep(&e, &w, c.step), c.row) << c.step;
        EXPECT_EQ(e.row, c.row) << c.step;
        EXPECT_EQ(e.band, c.band) << c.step;
        EXPECT_EQ(e.direction, c.direction) << c.step;
        EXPECT_EQ(e.step, c.answerStep) << c.step;
        if (c.row == 3) {
            EXPECT_EQ(e.fraction, 1.0f) << c.step;
            EXPECT_EQ(e.timeMs, (float)FrameTiming_GetMsPerFrame() * (float)c.step) << c.step;
            EXPECT_EQ(e.position.x, BallPath_GetPoint(c.step)->position.x) << c.step;
        }
    }
}

TEST_F(ContactWindowsTest, NearestOnMadeUpWindows)
{
    Roll();
    const ContactList l = MadeUpList();
    ContactWindows w;
    ContactWindows_Group(&w, &l);
    auto beside = [](int step, float side) {
        const Vector4 &p = BallPath_GetPoint(step)->position;
        ActionScene::Place(ActionScene::Man(0, 5), p.x, p.z + side, 0.0f);
    };
    ContactEntry e{};
    // Beside the middle of window 0: a made-up entry at that step.
    beside(15, 0.5f);
    ASSERT_EQ(ContactWindows_Nearest(&e, &w, 0, man), 1);
    EXPECT_EQ(e.row, 3);
    EXPECT_EQ(e.step, 15);
    EXPECT_EQ(e.band, 0);
    EXPECT_EQ(e.direction, UP);
    EXPECT_EQ(e.fraction, 1.0f);
    // Past window 0's exit: the exit itself.
    beside(25, 0.5f);
    ASSERT_EQ(ContactWindows_Nearest(&e, &w, 0, man), 1);
    EXPECT_EQ(e.row, H);
    EXPECT_EQ(e.step, 20);
    // Range 1 holds windows 1 and 2: the step inside window 2.
    beside(63, 0.5f);
    ASSERT_EQ(ContactWindows_Nearest(&e, &w, 1, man), 1);
    EXPECT_EQ(e.row, 3);
    EXPECT_EQ(e.step, 63);
    EXPECT_EQ(e.band, 2);
    // Before window 1 in range 1: window 1's entry.
    beside(27, 0.5f);
    ASSERT_EQ(ContactWindows_Nearest(&e, &w, 1, man), 1);
    EXPECT_EQ(e.step, 30);
    EXPECT_EQ(e.row, H);
    EXPECT_EQ(e.direction, DOWN);
    // No such range.
    EXPECT_EQ(ContactWindows_Nearest(&e, &w, 3, man), 0);
    EXPECT_EQ(ContactWindows_Nearest(&e, &w, -1, man), 0);
}

TEST_F(ContactWindowsTest, LastLowEnd)
{
    Roll();
    ContactList l = MadeUpList();
    ContactWindows w;
    ContactWindows_Group(&w, &l);
    EXPECT_EQ(ContactWindows_LastLowEnd(&w), 90);
    l.entries[l.count - 1].band = 1;
    ContactWindows_Group(&w, &l);
    EXPECT_EQ(ContactWindows_LastLowEnd(&w), -1);
    l.count = 0;
    ContactWindows_Group(&w, &l);
    EXPECT_EQ(w.count, 0);
    EXPECT_EQ(ContactWindows_LastLowEnd(&w), -1);
}

TEST_F(ContactWindowsTest, DisabledModuleBuildsNothing)
{
    Roll();
    ContactWindows_Reset();
    ContactWindows w;
    EXPECT_EQ(ContactWindows_Build(&w, man, 0), -1);
    EXPECT_EQ(w.count, 0);
    ContactWindows_Init();
    EXPECT_EQ(ContactWindows_Build(&w, man, 0), 0);
    EXPECT_EQ(w.count, 1);
}

} // namespace
