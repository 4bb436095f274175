// The match HUD in a real custom-boot match on the GL device: with the
// display options for the score bar, team panels and radar on, the score bar
// shows both short names, the score and a running clock, and the panels and
// radar are drawn where the scene puts them; with the default settings none
// of them is.
#include "game/data/GameSettings.h"
#include "Core/text/Language.h"
#include "game/common/Util.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Ball.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/control/Selection.h"
#include "game/match/MatchPhase.h"
#include "game/match/TeamStats.h"
#include "game/presentation/CutsceneDirector.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudCutscene.h"
#include "game/presentation/hud/HudKeys.h"
#include "game/presentation/hud/HudPanels.h"
#include "game/presentation/hud/HudReplay.h"
#include "game/presentation/hud/HudResult.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdUi.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Capture {
    int playFrames = 0;
    uint32_t panels = 0;
    std::vector<uint32_t> picture;
    uint32_t width = 0, height = 0;
    std::string homeName, awayName, score, firstSeconds, lastSeconds;
};

std::string Shown(uint32_t key)
{
    const char *text = HsdText_GetShownText(HsdText_FindByKey(key));
    return text ? text : "";
}

// Plays until the HUD has shown its in-play screen for 150 frames, then
// keeps that frame's picture and texts.
Capture PlayMatch(bool options, std::string *error)
{
    Capture c;
    GlMatchRunOptions o;
    o.maxFrames = 700;
    if (options)
        o.beforeFirstFrame = [] {
            GameSettings_SetOptionAt8(1);
            GameSettings_SetOptionAt12(1);
            GameSettings_SetOptionAt16(1);
        };
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        if (!after || !c.picture.empty()) return;
        if (Hud_GetState() != HUD_STATE_PLAY || Hud_GetState1Variant() != 0) return;
        c.playFrames++;
        if (c.playFrames == 20) c.firstSeconds = Shown(HUDKEY_CLOCK_SECONDS);
        if (c.playFrames < 150) return;
        c.panels = Hud_GetShownPanels();
        c.homeName = Shown(HUDKEY_SCORE_HOME_NAME);
        c.awayName = Shown(HUDKEY_SCORE_AWAY_NAME);
        c.score = Shown(HUDKEY_SCORE_HOME) + "-" + Shown(HUDKEY_SCORE_AWAY);
        c.lastSeconds = Shown(HUDKEY_CLOCK_SECONDS);
        c.picture = GlFixture_ReadBackBuffer();
        c.width = GlFixture_Width();
        c.height = GlFixture_Height();
    }, error);
    EXPECT_EQ(r.started, 1) << (error ? *error : "");
    return c;
}

// Share of pixels that differ between two pictures inside a layout rectangle.
double Differing(const Capture &a, const Capture &b, float x0, float y0, float x1, float y1)
{
    if (a.picture.empty() || a.picture.size() != b.picture.size()) return -1.0;
    int n = 0, total = 0;
    for (float y = y0; y < y1; y += 1.0f)
        for (float x = x0; x < x1; x += 1.0f) {
            const uint32_t px = (uint32_t)(x * (float)a.width / 640.0f), py = (uint32_t)(y * (float)a.height / 512.0f);
            const size_t i = (size_t)py * a.width + px;
            total++;
            n += (a.picture[i] & 0xFFFFFFu) != (b.picture[i] & 0xFFFFFFu);
        }
    return total ? (double)n / total : -1.0;
}

TEST(HudMatchGlTest, ScoreBarPanelsAndRadarFollowTheDisplayOptions)
{
    std::string error;
    const Capture on = PlayMatch(true, &error);
    ASSERT_FALSE(on.picture.empty()) << "the in-play HUD was not reached " << error;
    const Capture off = PlayMatch(false, &error);
    ASSERT_FALSE(off.picture.empty()) << "the in-play HUD was not reached " << error;

    EXPECT_TRUE(on.panels & 1u << HUD_PANEL_SCORE);
    EXPECT_TRUE(on.panels & 1u << HUD_PANEL_TEAM);
    EXPECT_TRUE(on.panels & 1u << HUD_PANEL_RADAR);
    EXPECT_EQ(off.panels, 1u << HUD_PANEL_INDICATORS | 1u << HUD_PANEL_LANDING);
    EXPECT_FALSE(on.homeName.empty());
    EXPECT_FALSE(on.awayName.empty());
    EXPECT_EQ(on.score, "0-0");
    EXPECT_NE(on.firstSeconds, on.lastSeconds) << "the clock's seconds stand still";

    // The score bar's frame, the team panels and the radar are drawn in the
    // first run and not in the second.
    EXPECT_GT(Differing(on, off, 24, 22, 100, 42), 0.5);
    EXPECT_GT(Differing(on, off, 24, 432, 196, 458), 0.5);
    EXPECT_GT(Differing(on, off, 556, 322, 616, 418), 0.3);
    // Away from them the two pictures agree.
    EXPECT_LT(Differing(on, off, 250, 150, 400, 300), 0.05);
}

// A goal replay: the letterbox bands slide in over the top and bottom of
// the picture and the goal's minute shows as "MM:00".
TEST(HudMatchGlTest, AGoalReplayShowsTheLetterboxAndTheGoalTime)
{
    int playFrames = 0, replayFrames = 0, letterboxIn = 0;
    std::string goalTime;
    std::vector<uint32_t> picture;
    uint32_t width = 0, height = 0;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = 500;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        if (!after || !picture.empty()) return;
        if (Replay_IsActive() == REPLAY_GOAL) {
            if (Hud_GetState() != HUD_STATE_REPLAY) return;
            if (++replayFrames < 40) return;
            letterboxIn = HudReplay_IsLetterboxIn();
            goalTime = Shown(HUDKEY_GOAL_TIME);
            picture = GlFixture_ReadBackBuffer();
            width = GlFixture_Width();
            height = GlFixture_Height();
            return;
        }
        if (Hud_GetState() == HUD_STATE_PLAY && ++playFrames == 60) Replay_StartGoal(0);
    }, &error);
    ASSERT_EQ(r.started, 1) << error;
    ASSERT_FALSE(picture.empty()) << "the replay screen was not reached";
    EXPECT_EQ(letterboxIn, 1);
    ASSERT_EQ(goalTime.size(), 5u);
    EXPECT_EQ(goalTime.substr(2), ":00");
    // Both bands are the dark panel colour across the whole width.
    auto dark = [&](float x, float y) {
        const uint32_t px = (uint32_t)(x * (float)width / 640.0f), py = (uint32_t)(y * (float)height / 512.0f);
        const uint32_t c = picture[(size_t)py * width + px];
        return (c >> 16 & 255) < 64 && (c >> 8 & 255) < 64 && (c & 255) < 64;
    };
    int top = 0, bottom = 0, total = 0;
    for (float x = 2; x < 638; x += 8, total++) {
        top += dark(x, 30);
        bottom += dark(x, 505);
    }
    EXPECT_GT(top, total * 9 / 10);
    EXPECT_GT(bottom, total * 9 / 10);
}


// A scripted goal, then half time: the HUD turns to its result screen over
// the interval, and its scorers page lists the scorer in black where the
// scene puts the home side's first line.
TEST(HudMatchGlTest, TheResultPageListsTheScorers)
{
    int playFrames = 0, resultFrames = 0, stoppageSkipped = 0, intervalPlayed = 0;
    std::string scorerLine, surname;
    std::vector<uint32_t> picture;
    uint32_t width = 0, height = 0;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = 900;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        if (!after || !picture.empty()) return;
        // The added time drawn: on to its end too.
        if (!stoppageSkipped && MatchClock_IsInStoppageTime()) {
            stoppageSkipped = 1;
            MatchClock_SetElapsedMs(MatchClock_GetClockLengthMs() / 2 + MatchClock_GetStoppageMs() - 200);
        }
        // The interval plays no cutscene of its own yet: one of the
        // catalogue's stands in, and the result screen shows over it.
        if (!intervalPlayed && Presentation_GetScene() == PRESSCENE_HALF_TIME &&
            Presentation_GetStepKind() == PRESSTEP_INTERVAL && !Cutscene_IsPlaying() && !Cutscene_IsLoading()) {
            intervalPlayed = 1;
            for (int event : {28, 29, 31, 5, 11, 12, 13, 15, 16, 17, 18, 19})
                if (Cutscene_HasEvent(event) && Cutscene_PlayEvent(event, 0)) break;
        }
        if (Hud_GetState() == HUD_STATE_RESULT && HudResult_GetPage() == HUD_PAGE_SCORERS) {
            if (++resultFrames < 20) return;
            scorerLine = Shown(HUDKEY_SCORER_HOME);
            picture = GlFixture_ReadBackBuffer();
            width = GlFixture_Width();
            height = GlFixture_Height();
            return;
        }
        if (Hud_GetState() == HUD_STATE_PLAY && ++playFrames == 60) {
            // A goal with its scorer: the half's end writes it to the fixture.
            TeamStats_AddGoal(0, 0, 1, 0);
            GoalEntry goal{};
            int index = -1, team = -1;
            TeamStats_GetLastGoal(&goal, &index, &team);
            char name[64];
            std::snprintf(name, sizeof name, "%s", MatchPlayer_GetSurname(goal.team, goal.slot));
            Util_ToUpperLatin1(name);
            surname = name;
            // Half time in a moment, the ball still at the centre spot.
            MatchClock_SetElapsedMs(MatchClock_GetClockLengthMs() / 2 - 200);
            const Vector4 centre = {0.0f, Ball_GetRadius(), 0.0f, 1.0f}, still = {0.0f, 0.0f, 0.0f, 0.0f};
            Ball_Place(MatchEntities_GetBall(), &centre);
            Ball_SetVelocity(MatchEntities_GetBall(), &still);
        }
    }, &error);
    ASSERT_EQ(r.started, 1) << error;
    ASSERT_FALSE(picture.empty()) << "the result screen was not reached";
    ASSERT_FALSE(surname.empty());
    EXPECT_EQ(scorerLine.rfind(surname, 0), 0u) << scorerLine;
    // The line drawn: dark text pixels where the scene puts it.
    auto darkIn = [&](float x0, float y0, float x1, float y1) {
        int n = 0;
        for (float y = y0; y < y1; y += 1.0f)
            for (float x = x0; x < x1; x += 1.0f) {
                const uint32_t px = (uint32_t)(x * (float)width / 640.0f), py = (uint32_t)(y * (float)height / 512.0f);
                const uint32_t c = picture[(size_t)py * width + px];
                n += (c >> 16 & 255) < 40 && (c >> 8 & 255) < 40 && (c & 255) < 40;
            }
        return n;
    };
    EXPECT_GT(darkIn(96, 130, 220, 144), 10);
}

// With a human on port 0, his controlled man's initials are printed over
// his head in the port's indicator colour, the HUD's panels shown or not.
TEST(HudMatchGlTest, TheControlledMansInitialsShowInThePortsColour)
{
    std::vector<uint32_t> picture;
    uint32_t width = 0, height = 0;
    HudPlayerIndicator indicator{};
    uint32_t colour = 0;
    int onScreenFrames = 0;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = 400;
    o.numPlayers = 1;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        if (!after || !picture.empty()) return;
        const HudPlayerIndicator *ind = Hud_GetPlayerIndicator(0);
        // A man well inside the picture, so the label is not clamped.
        if (!ind || ind->edge != HUD_EDGE_ON_SCREEN || ind->x < 80 || ind->x > 560 || ind->y < 80 || ind->y > 400) return;
        if (++onScreenFrames < 30) return;
        indicator = *ind;
        colour = Selection_GetPortColour(0);
        picture = GlFixture_ReadBackBuffer();
        width = GlFixture_Width();
        height = GlFixture_Height();
    }, &error);
    ASSERT_EQ(r.started, 1) << error;
    ASSERT_FALSE(picture.empty()) << "port 0's man never stood well inside the picture";
    float lx, ly;
    Hud_LabelPosition(&indicator, &lx, &ly);
    EXPECT_FLOAT_EQ(ly, indicator.y - 15.0f);
    // The label is the port's colour laid over the pitch at most at the
    // colour's alpha (the glyphs' edges thin it): pixels that lie between
    // the pitch and the port's colour, no further than that alpha, round the
    // label's place (the text is a few pixels high, centred on lx; the
    // projection's space is 640 x 480). Grey pitch lines and the black
    // shadow lie off that path.
    auto at = [&](float x, float y) {
        const int px = (int)(x * (float)width / 640.0f), py = (int)(y * (float)height / 480.0f);
        return picture[(size_t)(py < 0 ? 0 : py) * width + (size_t)(px < 0 ? 0 : px)];
    };
    const uint32_t pitch = at(lx, ly - 20.0f);
    const float alpha = (float)(colour >> 24) / 255.0f;
    float dir[3], len2 = 0.0f;
    for (int k = 0; k < 3; k++) {
        dir[k] = (float)(colour >> (16 - 8 * k) & 255) - (float)(pitch >> (16 - 8 * k) & 255);
        len2 += dir[k] * dir[k];
    }
    ASSERT_GT(len2, 60.0f * 60.0f) << "the port's colour is the pitch's";
    auto near = [&](uint32_t c) {
        float d[3], t = 0.0f;
        for (int k = 0; k < 3; k++) {
            d[k] = (float)(c >> (16 - 8 * k) & 255) - (float)(pitch >> (16 - 8 * k) & 255);
            t += d[k] * dir[k];
        }
        t /= len2;
        if (t < 0.12f || t > alpha + 0.08f) return false;
        float off = 0.0f;
        for (int k = 0; k < 3; k++) off += (d[k] - t * dir[k]) * (d[k] - t * dir[k]);
        return off < 14.0f * 14.0f;
    };
    auto count = [&](float cx, float cy) {
        int n = 0;
        const int x0 = (int)((cx - 24.0f) * (float)width / 640.0f), x1 = (int)((cx + 24.0f) * (float)width / 640.0f);
        const int y0 = (int)((cy - 6.0f) * (float)height / 480.0f), y1 = (int)((cy + 16.0f) * (float)height / 480.0f);
        for (int y = y0 < 0 ? 0 : y0; y < y1 && y < (int)height; y++)
            for (int x = x0 < 0 ? 0 : x0; x < x1 && x < (int)width; x++)
                n += near(picture[(size_t)y * width + (size_t)x]);
        return n;
    };
    const int atLabel = count(lx, ly);
    EXPECT_GE(atLabel, 12) << "no initials in the port's colour at (" << lx << ", " << ly << ")";
    // Not a colour the picture has anyway: far less of it beside the label.
    EXPECT_GT(atLabel, 2 * count(lx + 70.0f, ly));
    EXPECT_GT(atLabel, 2 * count(lx - 70.0f, ly));
}

// Two national sides open with the line-up cutscene: over it the title
// rises into its bar with both names round "VS", then the home team sheet
// shows in its frame on the left.
struct Picture {
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    // Share of the rectangle's pixels (layout space) in the dark panel's colour.
    double DarkShare(float x0, float y0, float x1, float y1) const
    {
        if (pixels.empty()) return -1.0;
        int n = 0, total = 0;
        for (float y = y0; y < y1; y += 2.0f)
            for (float x = x0; x < x1; x += 2.0f) {
                const uint32_t px = (uint32_t)(x * (float)width / 640.0f), py = (uint32_t)(y * (float)height / 512.0f);
                const uint32_t c = pixels[(size_t)py * width + px];
                n += (c >> 16 & 255) < 90 && (c >> 8 & 255) < 90 && (c & 255) < 90;
                total++;
            }
        return total ? (double)n / total : -1.0;
    }
};

Picture Grab()
{
    Picture p;
    p.pixels = GlFixture_ReadBackBuffer();
    p.width = GlFixture_Width();
    p.height = GlFixture_Height();
    return p;
}

TEST(HudMatchGlTest, TheLineUpShowsTheTitleThenATeamSheet)
{
    int titleFrames = 0, sheetFrames = 0;
    Picture title, sheet;
    std::string home, vs, away, sheetTeam;
    float topOffset = 0;
    PresentationSceneRecord lineUp{};
    std::string error;
    GlMatchRunOptions o;
    o.clubGroup = 8; // national sides
    o.maxFrames = 600;
    o.beforeFirstFrame = [] { GameSettings_SetOptionAt28(1); }; // cutscenes on
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        if (!after || !sheet.pixels.empty() || Hud_GetState() != HUD_STATE_CUTSCENE) return;
        if (lineUp.stepCount == 0) lineUp = *Presentation_GetSceneRecord(PRESSCENE_MATCH_START);
        if (Hud_GetState0Variant() == HUD_CUT_TITLE_IN) {
            if (++titleFrames == 30) {
                title = Grab();
                home = Shown(HUDKEY_TITLE_HOME);
                vs = Shown(HUDKEY_TITLE_VS);
                away = Shown(HUDKEY_TITLE_AWAY);
                topOffset = HsdUi_GetLayer(8)->offsetY;
            }
        } else if (Hud_GetState0Variant() == HUD_CUT_SHEET && !title.pixels.empty() && ++sheetFrames == 10) {
            sheet = Grab();
            sheetTeam = Shown(HUDKEY_SHEET_TEAM);
        }
    }, &error);
    ASSERT_EQ(r.started, 1) << error;
    // The director's line-up: the intro step and four parts, tagged title,
    // home sheet, home pitch, away sheet, away pitch; the mark on the last.
    ASSERT_EQ(lineUp.stepCount, 5);
    const int tags[5] = {PRESTAG_TITLE, PRESTAG_SHEET, PRESTAG_PITCH, PRESTAG_SHEET_AWAY, PRESTAG_PITCH_ALONE};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(lineUp.steps[i].kind, i == 0 ? PRESSTEP_INTRO : PRESSTEP_LINE_UP_PART) << i;
        EXPECT_EQ(lineUp.steps[i].tag, tags[i]) << i;
        EXPECT_TRUE(lineUp.steps[i].flags & PRESFLAG_CUTSCENE_ENDS) << i; // every part ends with the cutscene
    }
    EXPECT_EQ(lineUp.steps[0].event, PRESEVENT_LINE_UP);
    EXPECT_EQ(lineUp.steps[4].flags, 0x2803);
    ASSERT_EQ(lineUp.markCount, 1);
    EXPECT_EQ(lineUp.marks[0], 4);
    ASSERT_FALSE(title.pixels.empty()) << "the title never showed over the line-up (" << titleFrames << " frames)";
    ASSERT_FALSE(sheet.pixels.empty()) << "no team sheet after the title";
    EXPECT_EQ(home, Hud_GetTeamName(0, 0));
    EXPECT_EQ(away, Hud_GetTeamName(1, 0));
    EXPECT_FALSE(home.empty());
    EXPECT_EQ(vs, "VS");
    EXPECT_FLOAT_EQ(topOffset, -106.0f);
    // The title's bar has risen into the picture: dark across the width,
    // the cutscene's picture just above it.
    EXPECT_GT(title.DarkShare(10, 402, 630, 434), 0.7);
    EXPECT_LT(title.DarkShare(10, 340, 630, 390), 0.3);
    // The team sheet's frame on the left, not there under the title alone.
    EXPECT_EQ(sheetTeam, Hud_GetTeamName(0, 0));
    EXPECT_GT(sheet.DarkShare(24, 48, 286, 380), 0.6);
    EXPECT_LT(title.DarkShare(24, 48, 286, 380), 0.5);
}

} // namespace
