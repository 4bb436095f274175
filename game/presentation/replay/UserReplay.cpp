/*
 * Drives the replay that a player steers by hand, around one shared camera record. Start opens the
 * cursor at the first frame and marks the replay playing. Step then advances the cursor, poses the
 * match from the frame it yields and, in two of the views, moves the camera target to the ball or
 * the followed man. The view, player, zoom, speed and pause calls change that record, the camera
 * or the cursor between steps. Step leaves the state alone when the replay ends, so its caller
 * must act on the 0 and call Stop.
 */
#include "game/presentation/replay/UserReplay.h"

#include "Core/text/Font.h"
#include "game/characters/AnimBank.h"
#include "game/data/MatchPlayer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/presentation/replay/Replay.h"
#include "game/presentation/replay/ReplayCursor.h"
#include "game/presentation/replay/ReplayRecorder.h"
#include "game/presentation/replay/ReplayStore.h"
#include "game/world/camera/View.h"

#include <cstdio>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDebugX = 600.0f;
constexpr float kStartZoom = 2.0f;
// A smaller zoom value is closer in; the lower floor applies only while a man is followed.
constexpr float kMaxZoom = 4.0f, kMinZoomFollowing = 0.2f, kMinZoom = 0.8f;
constexpr int kPlayerView = 2;
// Indexed by the view number, not by preset. Entry kPlayerView is 22, equal to
// USERREPLAY_START_PRESET, so the view set by Start agrees with its preset.
constexpr int kViewPresets[USERREPLAY_VIEWS] = {1, 14, 22, 6, 9, 11};
constexpr int kTargetHolder = 0, kTargetChosen = 1;

struct Camera {
    int state;
    int view;
    int source;
    int following;
    int team, man;
    int previousPreset;
    // Negative means no target is known, and Step then skips the target update.
    int target = -1;
    int debugText;
    ReplayCapture frame;
};
Camera u;

void (*s_menuState)(int);
void ReplayMenuState(int state)
{
    if (s_menuState) s_menuState(state);
}

} // namespace

void ReplayCamera_Init()
{
    u.target = View_FindTarget("Replay Camera");
    u.state = USERREPLAY_OFF;
}

void UserReplay_Start()
{
    View_GetCameraIndex(&u.previousPreset);
    View_SetCamera(USERREPLAY_START_PRESET);
    View_SetZoom(kStartZoom);
    int flag = 0;
    const int team = Possession_GetLastContactTeam(&flag);
    // The default quarter turn stands when no valid team made the last contact. Otherwise an
    // attack sign of 1 gives pi and the other direction 0.
    float rotation = -kPi / 2.0f;
    if (flag && (team == 0 || team == 1)) rotation = MatchEntities_GetAttackSign(team) == 1 ? kPi : 0.0f;
    View_SetRotation(rotation);
    const ReplayCursorParams params = {1.0f, REPLAYEND_STOP};
    ReplayCursor_SetPosition(ReplayCursor_Open(&params), 0.0f);
    u.view = kPlayerView;
    u.source = kTargetChosen;
    u.following = 0;
    u.team = -1;
    u.man = -1;
    u.state = USERREPLAY_PLAYING;
}

void UserReplay_Stop(int poseLast)
{
    if (poseLast && ReplayStore_GetFrameCount() >= 2) {
        ReplayCursor *c = ReplayCursor_GetCursor();
        // The cursor takes the store's current count and sits on the last index with speed 0, so
        // the step does not run on: 120 frames give position 119. It has to be set up before the
        // step that fills the frame.
        c->count = ReplayStore_GetFrameCount();
        c->position = (float)(c->count - 1);
        c->speed = 0.0f;
        if (ReplayCursor_Step(c, &u.frame)) Replay_ApplyFrame(&u.frame);
    }
    u.state = USERREPLAY_OFF;
}

// Returns 0 both when the cursor yields no frame and when it has finished; in the second case the
// last frame has still been posed.
int UserReplay_Step()
{
    ReplayCursor *c = ReplayCursor_GetCursor();
    if (!ReplayCursor_Step(c, &u.frame)) return 0;
    Replay_ApplyFrame(&u.frame);
    if (u.view == 1 || u.view == kPlayerView) {
        int team = u.team, man = u.man, follow = u.following;
        if (u.source == kTargetHolder) {
            follow = c->holderPresent;
            team = c->holderTeam;
            man = c->holderSlot;
        }
        // The ball is the target unless a valid man is followed. The range test below also keeps a
        // team or slot of -1 away from the entity lookup.
        Vector4 at = u.frame.ballPosition;
        if (follow && (team == 0 || team == 1) && man >= 0 && man < REPLAY_TEAM_MEN) {
            MatchEntities_GetManPosition(&at, team, man);
            // Aims at 85% of his height instead of his ground position: a height of 180 raises the
            // target by 1.53.
            if (u.source == kTargetChosen) at.y += (float)MatchPlayer_GetHeight(team, man) * 0.01f * 0.85f;
        }
        at.w = 1.0f;
        const Vector4 data[2] = {at, {0, 0, 0, 1}};
        if (u.target >= 0) View_SetTarget(u.target, data);
    }
    return c->finished ? 0 : 1;
}

void UserReplay_NextView()
{
    u.view = (u.view + 1) % USERREPLAY_VIEWS;
    View_SetCamera(kViewPresets[u.view]);
    if (u.view == kPlayerView) View_SetZoom(kStartZoom);
    // Dropping the follow flag puts the target back on the ball. The team and man keep their old
    // values, which is why the getters test the flag first.
    u.following = 0;
    u.source = kTargetChosen;
}

void UserReplay_PreviousView()
{
    // Five steps forward in a ring of six equal one step back: from view 2 it passes 3, 4, 5 and 0
    // and ends on 1. Each step also sets its preset, so the camera ends on the last one.
    for (int i = 0; i < USERREPLAY_VIEWS - 1; i++) UserReplay_NextView();
}

void UserReplay_SelectPlayer(int backwards)
{
    ReplayMenuState(0);
    if (u.view != kPlayerView) u.view = kPlayerView;
    u.source = kTargetChosen;
    // Preset and zoom are read before the camera is switched, so that moving from man to man keeps
    // the viewer's zoom, while coming from another preset starts at 2.
    int preset = -1;
    View_GetCameraIndex(&preset);
    const float zoom = View_GetZoom();
    View_SetCamera(USERREPLAY_FOLLOW_PRESET);
    View_SetZoom(preset == USERREPLAY_FOLLOW_PRESET ? zoom : kStartZoom);
    // The first press starts at team 0, man 0 in either direction; later presses move on from the
    // current man.
    if (!u.following) {
        u.following = 1;
        u.team = 0;
        u.man = 0;
    } else {
        // The next active man, across teams, wrapping.
        int index = u.team * REPLAY_TEAM_MEN + u.man;
        // Men are numbered through both teams. Going back adds REPLAY_MEN - 1, which keeps the
        // remainder from turning negative at index 0. At most one full lap is made, so with nobody
        // else active it ends on the man it began with.
        for (int i = 0; i < REPLAY_MEN; i++) {
            index = (index + (backwards ? REPLAY_MEN - 1 : 1)) % REPLAY_MEN;
            if (MatchEntities_IsManActive(index / REPLAY_TEAM_MEN, index % REPLAY_TEAM_MEN)) break;
        }
        u.team = index / REPLAY_TEAM_MEN;
        u.man = index % REPLAY_TEAM_MEN;
    }
    ReplayMenuState(1);
}

void UserReplay_Zoom(int in)
{
    // Outside the player view both limits are 1, so a call there forces the zoom to 1.
    float step = 1.0f, lo = 1.0f, hi = 1.0f;
    if (u.view == kPlayerView) {
        // Half a zoom unit per second if called once a tick: at 50 ticks per second each call
        // moves 0.01.
        step = 0.5f / FrameTiming_GetTicksPerSecond();
        lo = (u.following && u.source == kTargetChosen) ? kMinZoomFollowing : kMinZoom;
        hi = kMaxZoom;
    }
    float z = View_GetZoom() + (in ? -step : step);
    z = z < lo ? lo : (z > hi ? hi : z);
    View_SetZoom(z);
}

// With x at 0 the speed returns to normal when playing and to a standstill when paused. Otherwise
// it is twice x, so 0.5 gives normal speed and -1 gives -2, even while paused. When off it is 0.
void UserReplay_SetSpeed(float x)
{
    float speed = 0.0f;
    if (u.state == USERREPLAY_PLAYING && x == 0.0f) speed = 1.0f;
    else if ((u.state == USERREPLAY_PLAYING || u.state == USERREPLAY_PAUSED) && x != 0.0f) speed = 2.0f * x;
    ReplayCursor_SetSpeed(speed);
}

void UserReplay_Rewind() { ReplayCursor_SetPosition(ReplayCursor_GetCursor(), 0.0f); }

void Replay_TogglePause()
{
    // Speed and state change together, because SetSpeed reads the state to choose the speed for x
    // = 0. When off, nothing happens.
    if (u.state == USERREPLAY_PLAYING) {
        ReplayCursor_SetSpeed(0.0f);
        u.state = USERREPLAY_PAUSED;
    } else if (u.state == USERREPLAY_PAUSED) {
        ReplayCursor_SetSpeed(1.0f);
        u.state = USERREPLAY_PLAYING;
    }
}

int UserReplay_IsPaused() { return u.state == USERREPLAY_PAUSED ? 1 : 0; }
int UserReplay_IsActive() { return u.state != USERREPLAY_OFF ? 1 : 0; }
int UserReplay_GetState() { return u.state; }
int UserReplay_GetView() { return u.view; }

void Replay_GetCameraTeam(int *team, int *man)
{
    if (team) *team = u.following ? u.team : -1;
    if (man) *man = u.following ? u.man : -1;
}
int Replay_GetCameraTeam() { return u.following ? u.team : -1; }
int Replay_GetCameraSlot() { return u.following ? u.man : -1; }

void UserReplay_SetDebugText(int on) { u.debugText = on ? 1 : 0; }
int UserReplay_IsDebugTextOn() { return u.debugText; }

void UserReplay_DrawDebugText()
{
    if (!u.debugText || u.state == USERREPLAY_OFF || !u.following) return;
    const ReplayOverlayHooks *hooks = Replay_GetOverlayHooks();
    // The team and man must be in range before they index the frame's players below.
    if (!hooks->printDebug || (u.team != 0 && u.team != 1) || u.man < 0 || u.man >= REPLAY_TEAM_MEN) return;
    const ReplayAnimPart &a = u.frame.players[u.team * REPLAY_TEAM_MEN + u.man].anim;
    Vector4 at = {0, 0, 0, 1};
    MatchEntities_GetManPosition(&at, u.team, u.man);
    char line[128];
    std::snprintf(line, sizeof line, "Team = %d, Fblr = %d", u.team, u.man);
    hooks->printDebug(kDebugX, 70.0f, line);
    std::snprintf(line, sizeof line, "%s (%d)", AnimBank_GetAnimName(a.animId), a.animId);
    hooks->printDebug(kDebugX, 90.0f, line);
    std::snprintf(line, sizeof line, "Mirrored = %d, Frame = %.1f", (a.flags & REPLAYPART_MIRRORED) ? 1 : 0, a.time);
    hooks->printDebug(kDebugX, 110.0f, line);
    std::snprintf(line, sizeof line, "Position = (%.2f,%.2f,%.2f) Play Direction = %d", at.x, at.y, at.z,
                  MatchEntities_GetAttackSign(u.team));
    hooks->printDebug(kDebugX, 130.0f, line);
}

void UserReplay_SetMenuStateHook(void (*hook)(int state)) { s_menuState = hook; }
