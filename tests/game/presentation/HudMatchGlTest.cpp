// The match HUD in a real custom-boot match on the GL device: with the
// display options for the score bar, team panels and radar on, the score bar
// shows both short names, the score and a running clock, and the panels and
// radar are drawn where the scene puts them; with the default settings none
// of them is.
#include "game/data/GameSettings.h"
#include "game/match/MatchPhase.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudCutscene.h"
#include "game/presentation/hud/HudKeys.h"
#include "game/presentation/hud/HudPanels.h"
#include "game/presentation/hud/HudReplay.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/Replay.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdUi.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"

#include <gtest/gtest.h>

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
