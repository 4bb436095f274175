// Replays played in a custom-boot computer match over the GL match harness,
// the way a player and the referee's scenes meet them: a user replay started
// from the pad and driven by the replay keys, with its blinking marker; a
// shot just wide whose goal-kick scene replays it slowed at the goal mouth;
// an offside whose check freezes at the pass with the line drawn at the
// second-deepest defender; and a replay written out, loaded back and played
// in the replay viewer.
#include <gtest/gtest.h>

#include "Core/input/Keyboard.h"
#include "game/characters/Man.h"
#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/TeamStats.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/RefDecision.h"
#include "game/shell/MatchFlow.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/world/camera/View.h"
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"
#include "tests/game/presentation/ReplayLook.h"
#include "tests/support/BallScript.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// DirectInput codes of the replay keys.
constexpr int32_t kKey1 = 0x02, kKey2 = 0x03, kKey3 = 0x04;

// The custom boot goes into the match without the front end: its sprite
// table ("Rep_R", "White") is loaded as the front end loads it first.
void LoadFrontEndSprites()
{
    ScriptHost_Open();
    FrontEnd_SetScriptGlobals();
    FeSprite_LoadAll();
    ScriptHost_Close();
}

// The key of controller configuration 0 that feeds the action slot.
int KeyForSlot(int slot)
{
    const uint8_t *bytes = GameSettings_GetControllerConfig(0);
    for (int k = 0; bytes && k < PADMAP_ACTIONS; k++) {
        int32_t key, to;
        std::memcpy(&key, bytes + k * 8, 4);
        std::memcpy(&to, bytes + k * 8 + 4, 4);
        if (to == slot) return key;
    }
    return slot; // no configuration: keys feed their own slots
}

// The marker as the match render drew it.
struct MarkerDraw {
    float x, y;
    int alpha;
    int mode;
    int textured; // the sprite had its texture to draw with
};
std::vector<MarkerDraw> g_markerDraws;
ReplayOverlayHooks g_gameOverlay;

void RecordMarker(void *sprite, float x, float y, int alpha)
{
    if (g_gameOverlay.drawSprite) g_gameOverlay.drawSprite(sprite, x, y, alpha);
    const int textured = sprite && ((const FeSpriteRecord *)sprite)->texture ? 1 : 0;
    g_markerDraws.push_back({x, y, alpha, Replay_GetMode(), textured});
}

// Watches the marker the game draws (the shell's own hooks still draw it).
void WatchMarker()
{
    g_gameOverlay = *Replay_GetOverlayHooks();
    ReplayOverlayHooks watched = g_gameOverlay;
    watched.drawSprite = RecordMarker;
    Replay_SetOverlayHooks(&watched);
}

// Scripted keyboard and pads for a run: the keys are read through the
// keyboard module as the game reads them (the pad reader leaves the
// keyboard to the test).
struct ScriptedInput {
    std::map<int32_t, int> down;
    ScriptedInput()
    {
        InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED);
        InputScripted_Reset();
        ScriptedPads_Install();
        ScriptedPads_Connect(0, 1);
    }
    ~ScriptedInput()
    {
        ScriptedPads_Remove();
        InputScripted_Reset();
        InputDevice_SelectBackend(INPUT_BACKEND_SDL);
    }
    // Before a frame: the keys as scripted, read once.
    void Feed()
    {
        for (const auto &k : down) InputScripted_SetKey(k.first, k.second);
        Keyboard_Update();
    }
};

// A user replay started from the pad in open play: the camera goes to
// preset 22, key 3 pauses and plays on, key 2 rewinds to the first frame,
// key 1 stops it and gives the camera back; the "Rep_R" marker blinks at
// (570, 30) while it runs and is not drawn in play.
TEST(ReplayMatchTest, AUserReplayFromThePadPausesRewindsAndStops)
{
    ScriptedInput input;
    g_markerDraws.clear();
    int phase = 0, wait = 0, presetBefore = -1, presetInReplay = -1, presetAfter = -1;
    int started = 0, movedBeforePause = 0, heldWhilePaused = 1, pausedSeen = 0, playedOn = 0;
    float at = -1.0f, rewoundTo = -1.0f, beforeRewind = -1.0f;
    int stopped = 0, markerInPlay = 0;
    GlMatchRunOptions o;
    o.maxFrames = 1400;
    o.beforeFirstFrame = LoadFrontEndSprites;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after) {
            if (frame == 0) WatchMarker();
            input.Feed();
            return;
        }
        ScriptedPads_ClearActions();
        for (auto &k : input.down) k.second = 0;
        const int mode = Replay_GetMode();
        const ReplayCursor *c = ReplayCursor_GetCursor();
        if (mode == REPLAY_NONE && !g_markerDraws.empty() && g_markerDraws.back().mode == REPLAY_NONE) markerInPlay++;
        switch (phase) {
        case 0:
            if (MatchRun_IsOpenPlay() && ReplayStore_GetFrameCount() > 300) {
                View_GetCameraIndex(&presetBefore);
                ScriptedPads_Release(0, KeyForSlot(PADACTION_USER_REPLAY));
                phase = 1;
            }
            return;
        case 1:
            if (mode != REPLAY_USER) {
                if (++wait > 10) phase = 9;
                return;
            }
            started = 1;
            View_GetCameraIndex(&presetInReplay);
            at = c->position;
            wait = 0;
            phase = 2;
            return;
        case 2: // plays, then key 3
            if (++wait == 30) {
                movedBeforePause = c->position > at;
                input.down[kKey3] = 1;
                phase = 3;
                wait = 0;
            }
            return;
        case 3: // paused: the frame holds
            if (wait == 2) {
                pausedSeen = UserReplay_IsPaused();
                at = c->position;
            } else if (wait > 2 && c->position != at) {
                heldWhilePaused = 0;
            }
            if (++wait == 25) {
                input.down[kKey3] = 1;
                phase = 4;
                wait = 0;
            }
            return;
        case 4: // plays on, then key 2
            if (++wait == 20) {
                playedOn = !UserReplay_IsPaused() && c->position > at;
                beforeRewind = c->position;
                input.down[kKey2] = 1;
                phase = 5;
                wait = 0;
            }
            return;
        case 5:
            if (++wait == 2) rewoundTo = c->position;
            if (wait == 20) {
                input.down[kKey1] = 1;
                phase = 6;
                wait = 0;
            }
            return;
        case 6:
            if (mode == REPLAY_NONE) {
                stopped = 1;
                View_GetCameraIndex(&presetAfter);
                phase = 7;
            } else if (++wait > 5) {
                phase = 9;
            }
            return;
        default: return;
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(started, 1) << "the pad started no user replay (phase " << phase << ")";
    EXPECT_EQ(presetInReplay, USERREPLAY_START_PRESET);
    EXPECT_TRUE(movedBeforePause);
    EXPECT_TRUE(pausedSeen) << "key 3 did not pause";
    EXPECT_TRUE(heldWhilePaused) << "the frame moved while paused";
    EXPECT_TRUE(playedOn) << "key 3 again did not play on";
    EXPECT_GT(beforeRewind, 10.0f);
    EXPECT_GE(rewoundTo, 0.0f);
    EXPECT_LE(rewoundTo, 2.0f) << "key 2 did not rewind to the first frame";
    EXPECT_TRUE(stopped) << "key 1 did not stop the replay";
    EXPECT_EQ(presetAfter, presetBefore);
    EXPECT_EQ(markerInPlay, 0) << "the marker was drawn in play";

    // The marker: at (570, 30), shown at full alpha and hidden in turn
    // over the 1 s blink (shown for about half of it).
    int drawn = 0, shown = 0, hidden = 0, misplaced = 0, badAlpha = 0, changes = 0, last = -1, untextured = 0;
    for (const MarkerDraw &d : g_markerDraws) {
        if (d.mode == REPLAY_NONE) continue;
        drawn++;
        if (d.x != 570.0f || d.y != 30.0f) misplaced++;
        untextured += !d.textured;
        if (d.alpha != 0 && (d.alpha < 127 || d.alpha > 255)) badAlpha++;
        const int visible = d.alpha > 0;
        shown += visible;
        hidden += !visible;
        if (last >= 0 && visible != last) changes++;
        last = visible;
    }
    EXPECT_GT(drawn, 60);
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(untextured, 0) << "the marker had no texture to draw with";
    EXPECT_EQ(badAlpha, 0);
    EXPECT_GE(changes, 2) << "the marker did not blink";
    const double share = drawn ? (double)shown / drawn : 0.0;
    EXPECT_GT(share, 0.35);
    EXPECT_LT(share, 0.65);
    EXPECT_GT(hidden, 0);
}

// A shot just wide of the post: the goal kick's scene plays the goal
// replay, at half speed, dropping to the slow-motion speed when the ball
// reaches the goal mouth (and only there).
TEST(ReplayMatchTest, AShotJustWideIsReplayedSlowAtTheGoalMouth)
{
    int phase = 0, tries = 0, waited = 0, s0 = 1;
    int goalReplayFrames = 0, halfSpeed = 0, slowFrames = 0, slowOutsideZone = 0, nearMiss = 0, goalKickScene = 0;
    GlMatchRunOptions o;
    o.maxFrames = 1800;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        if (!after) {
            if (phase == 0 && MatchRun_IsOpenPlay() && ReplayStore_GetFrameCount() > 200 && tries < 5) {
                // Man 9 of team 0 puts the ball over the goal line 4.2 m from
                // the centre, half a metre outside the post.
                s0 = MatchEntities_GetAttackSign(0);
                Possession_Reset();
                BallScript_TouchBy(0, 9);
                TeamStats_RecordKick(MatchEntities_GetMan(0, 9), 1);
                BallScript_PlaceStill(s0 * 52.0f, 1.0f, 4.2f);
                phase = 1;
                waited = 0;
                tries++;
            } else if (phase == 1) {
                BallScript_PlaceStill(s0 * 53.0f, 1.0f, 4.2f);
                phase = 2;
            }
            return;
        }
        if (phase == 2) {
            if (Presentation_GetScene() == PRESSCENE_GOAL_KICK) goalKickScene = 1;
            if (Replay_GetMode() == REPLAY_GOAL) {
                nearMiss = ReplayDirector_IsNearMiss();
                phase = 3;
            } else if (++waited > 500) {
                phase = 0;
            }
        }
        if (phase == 3) {
            if (Replay_GetMode() != REPLAY_GOAL) {
                phase = 4;
                return;
            }
            goalReplayFrames++;
            const float speed = ReplayCursor_GetCursor()->speed;
            const Vector4 ball = *Ball_GetPosition(MatchEntities_GetBall());
            const float ax = std::fabs(ball.x), az = std::fabs(ball.z);
            const bool inZone = ax >= 50.66f && ax <= 53.96f && az < 8.94f;
            if (speed == 0.5f) halfSpeed++;
            if (std::fabs(speed - 0.07f) < 1e-6f) {
                slowFrames++;
                if (!inZone) slowOutsideZone++;
            }
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_GT(tries, 0) << "play never ran";
    ASSERT_GE(phase, 3) << "no goal replay after " << tries << " shots (goal-kick scene " << goalKickScene << ")";
    EXPECT_TRUE(goalKickScene);
    EXPECT_TRUE(nearMiss);
    EXPECT_GT(goalReplayFrames, 20);
    EXPECT_GT(halfSpeed, 0) << "the replay never ran at half speed";
    EXPECT_GT(slowFrames, 5) << "no slow motion at the goal mouth";
    EXPECT_EQ(slowOutsideZone, 0);
}

// A scripted offside: the check replay plays up to the pass, freezes there
// for two seconds and draws the strip across the pitch at the defending
// team's second-deepest man.
TEST(ReplayMatchTest, AnOffsideCheckFreezesAtThePassWithTheLineDrawn)
{
    int phase = 0, tries = 0, waited = 0, s0 = 1;
    int checkFrames = 0, frozenFrames = 0, frozenMoved = 0, ended = 0, momentTag = -1, momentMarker = -1;
    float frozenAt = -1.0f, moment = -1.0f, lineX = 0.0f, secondX = 1e9f, ballAtFreeze = 0.0f;
    float corners[OFFSIDELINE_QUADS][4][3] = {};
    int built = 0;
    const float r = 0.11f;
    // Team 1's line 20 m into its half (man 2), team 0's man 9 3 m beyond it.
    auto pose = [&]() {
        for (int slot = 1; slot < 11; slot++) {
            if (slot == 2) continue;
            const Vector4 up = {s0 * 8.0f, 0, -30.0f + 5.0f * (float)slot, 1};
            Footballer_SetPosition(MatchEntities_GetMan(1, slot), &up);
        }
        const Vector4 deep = {s0 * 30.0f, 0, -5, 1}, second = {s0 * 20.0f, 0, -8, 1}, runner = {s0 * 23.0f, 0, 5, 1};
        Footballer_SetPosition(MatchEntities_GetMan(1, 0), &deep);
        Footballer_SetPosition(MatchEntities_GetMan(1, 2), &second);
        Footballer_SetPosition(MatchEntities_GetMan(0, 9), &runner);
    };
    GlMatchRunOptions o;
    o.maxFrames = 1800;
    o.beforeFirstFrame = LoadFrontEndSprites;
    std::string error;
    const GlMatchRunResult run = GlMatchRun_Play(o, [&](int, int after) {
        if (!after) {
            switch (phase) {
            case 0:
                if (!MatchRun_IsOpenPlay() || ReplayStore_GetFrameCount() < 250 || tries >= 3) return;
                s0 = MatchEntities_GetAttackSign(0);
                tries++;
                pose();
                phase = 1;
                return;
            case 1: {
                // Man 6 plays the ball forward, nobody holding it.
                pose();
                BallScript_PassFrom(0, 6, s0 * 5.0f, r, 5, s0 * 1.0f);
                phase = 2;
                return;
            }
            case 2: pose(); phase = 3; return;
            case 3: {
                // The ball reaches man 9 where he stands (moved there, not
                // kicked again).
                pose();
                const Vector4 at = {s0 * 23.0f, r, 5, 1};
                Ball_Place(MatchEntities_GetBall(), &at);
                BallScript_TouchBy(0, 9);
                phase = 4;
                waited = 0;
                return;
            }
            case 4:
                if (Presentation_GetScene() != PRESSCENE_NONE) {
                    phase = 5;
                    return;
                }
                pose();
                if (++waited > 200) phase = 0;
                return;
            default: return;
            }
        }
        if (phase < 5) return;
        const int mode = Replay_GetMode();
        if (mode == REPLAY_OFFSIDE_CHECK) {
            checkFrames++;
            const ReplayCursor *c = ReplayCursor_GetCursor();
            if (OffsideCheck_IsFrozen()) {
                if (!frozenFrames) {
                    frozenAt = ReplayCursor_GetProgress(c);
                    moment = OffsideCheck_GetMomentProgress();
                    ballAtFreeze = Ball_GetPosition(MatchEntities_GetBall())->x;
                    const int index = (int)std::lround(moment * (float)(c->count - 1));
                    int32_t tag = 0, marker = -1;
                    ReplayStore_ReadTag(index, &tag, &marker, nullptr);
                    momentTag = tag;
                    momentMarker = marker;
                } else if (ReplayCursor_GetProgress(c) != frozenAt) {
                    frozenMoved++;
                }
                frozenFrames++;
                // The line follows the posed men a step behind: from the
                // second frozen frame on it stands at the frozen frame's.
                lineX = OffsideLine_GetX();
                Vector4 second = {0, 0, 0, 1};
                MatchEntities_GetManPosition(&second, 1, 2);
                secondX = second.x;
                // The frame drawn: the strip as the pitch pass drew it.
                built = OffsideLine_IsBuilt();
                std::memcpy(corners, OffsideLine_GetCorners(), sizeof corners);
            }
        } else if (checkFrames > 0 && !ended) {
            ended = 1;
        }
    }, &error);
    ASSERT_EQ(run.engineStarted, 1) << error;
    ASSERT_GT(tries, 0) << "play never ran";
    ASSERT_GT(checkFrames, 0) << "no offside check (" << RefDecision_GetLastCode() << ")";
    ASSERT_GT(frozenFrames, 0) << "the check never froze";
    // Frozen at the pass: the kick of the attacking team (team 0).
    EXPECT_GE(moment, 0.0f);
    EXPECT_NEAR(frozenAt, moment, 1e-6f);
    EXPECT_EQ(momentTag, REPLAYTAG_KICK);
    EXPECT_EQ(momentMarker, 0);
    EXPECT_NEAR(ballAtFreeze, s0 * 5.0f, 1.0f) << "not frozen where the pass was played";
    // Two seconds still, then the check ends.
    const int twoSeconds = (int)std::lround(2.0f * FrameTiming_GetTicksPerSecond());
    EXPECT_NEAR(frozenFrames, twoSeconds, 2);
    EXPECT_EQ(frozenMoved, 0);
    EXPECT_TRUE(ended);
    // The strip at team 1's second-deepest man, 0.1 m wide, across the pitch.
    EXPECT_EQ(lineX, secondX) << "the line is not at the posed second-deepest man";
    EXPECT_NEAR(lineX, s0 * 20.0f, 0.1f);
    ASSERT_TRUE(built) << "no line texture";
    EXPECT_NEAR(corners[0][0][2], -34.8025f, 1e-4f);
    EXPECT_NEAR(corners[OFFSIDELINE_QUADS - 1][2][2], 34.8025f, 1e-4f);
    for (int q = 0; q < OFFSIDELINE_QUADS; q++) {
        const float a = corners[q][0][0], b = corners[q][1][0];
        EXPECT_NEAR(std::fabs(a - b), 0.1f, 1e-4f) << q;
        EXPECT_NEAR((a + b) / 2.0f, lineX, 1e-4f) << q;
        for (int v = 0; v < 4; v++) EXPECT_EQ(corners[q][v][1], 0.0f);
    }
}

// The frames recorded in play, written out and loaded back in competition
// kind 1 (the replay viewer), pass the load check and are the same frames;
// played back they pose every man where he was recorded; stopping returns
// to the front end and keeps the frames.
TEST(ReplayMatchTest, AReplayWrittenOutAndLoadedBackPlaysInTheViewer)
{
    std::map<int, ReplaySeen> recorded;
    std::vector<std::vector<uint8_t>> frames;
    int phase = 0, prevCount = 0, loadResult = -1, countAfterLoad = -1, sameFrames = 0, checks = 0, misses = 0;
    int replayFrames = 0, stateAfterStop = -1, countAfterStop = -1, modeAfterStop = -1, kindBefore = -1;
    GlMatchRunOptions o;
    o.maxFrames = 1200;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        if (!after) {
            prevCount = ReplayStore_GetFrameCount();
            return;
        }
        const int count = ReplayStore_GetFrameCount();
        if (phase == 0) {
            if (Replay_GetMode() == REPLAY_NONE && count == prevCount + 1) recorded[count - 1] = ReplayLook_Take();
            if (!MatchRun_IsOpenPlay() || count < 400) return;
            // Written out as a save file holds it...
            const std::string path = GlMatchRun_DocumentsFolder() + "/replay.bin";
            {
                std::ofstream out(path, std::ios::binary);
                out.write((const char *)ReplayStore_GetPayload(), REPLAY_PAYLOAD_BYTES);
            }
            for (int i = 0; i < count; i++) {
                const uint8_t *f = ReplayStore_GetFrame(i);
                frames.emplace_back(f, f + REPLAY_FRAME_BYTES);
            }
            // ...the store emptied, the file loaded back in the replay viewer.
            ReplayStore_EmptyPayload(ReplayStore_GetPayload());
            std::vector<uint8_t> loaded(REPLAY_PAYLOAD_BYTES);
            std::ifstream in(path, std::ios::binary);
            in.read((char *)loaded.data(), loaded.size());
            std::memcpy(ReplayStore_GetPayload(), loaded.data(), loaded.size());
            kindBefore = Competition_GetKind();
            Competition_SetKind(1);
            Replay_SetRecording(0);
            loadResult = ReplayStore_UseLoadedPayload(ReplayStore_GetPayload());
            ReplayStore_Reset(); // a viewer's reset keeps the frames
            countAfterLoad = ReplayStore_GetFrameCount();
            for (int i = 0; i < countAfterLoad && i < (int)frames.size(); i++)
                sameFrames += std::memcmp(ReplayStore_GetFrame(i), frames[i].data(), REPLAY_FRAME_BYTES) == 0;
            Replay_StartHighlight();
            phase = 1;
            return;
        }
        if (phase == 1) {
            if (Replay_GetMode() != REPLAY_HIGHLIGHT) return;
            replayFrames++;
            const ReplayCursor *c = ReplayCursor_GetCursor();
            const int i = (int)c->position;
            auto it = recorded.find(i);
            if (replayFrames > 1 && c->position == (float)i && it != recorded.end()) {
                const ReplaySeen now = ReplayLook_Take();
                for (int m = 0; m < REPLAY_MEN; m++) {
                    if (!it->second.active[m]) continue;
                    checks++;
                    if (std::fabs(now.x[m] - it->second.x[m]) > kReplayPackedMetre ||
                        std::fabs(now.z[m] - it->second.z[m]) > kReplayPackedMetre)
                        misses++;
                }
            }
            if (replayFrames == 80) {
                Replay_Stop();
                stateAfterStop = MatchFlow_GetState();
                modeAfterStop = Replay_GetMode();
                countAfterStop = ReplayStore_GetFrameCount();
                phase = 2;
            }
        }
    }, &error);
    Competition_SetKind(kindBefore >= 0 ? kindBefore : 0);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(phase, 2) << "no replay in the viewer (phase " << phase << ")";
    EXPECT_EQ(loadResult, REPLAYPAY_OK);
    EXPECT_EQ(countAfterLoad, (int)frames.size());
    EXPECT_EQ(sameFrames, (int)frames.size()) << "the loaded frames differ";
    EXPECT_GT(checks, 200);
    EXPECT_EQ(misses, 0) << "men not posed where they were recorded";
    EXPECT_EQ(modeAfterStop, REPLAY_NONE);
    EXPECT_EQ(stateAfterStop, MATCHFLOW_FRONT_END_OVER_MATCH) << "stopping did not return to the front end";
    EXPECT_EQ(countAfterStop, (int)frames.size()) << "the viewer's frames were not kept";
    EXPECT_EQ(r.ended, 1);
}

} // namespace
