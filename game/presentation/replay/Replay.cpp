/*
 * Runs the replay side of a match as one state machine held in m. In normal play, Replay_Update
 * gives the frame a tag and stores it; those tags are what the start scans later search to find
 * where a replay should begin. Starting a replay copies the live match into s_live, sets the mode,
 * places the cursor and stops the clock. From then on Replay_Update steps that mode instead of
 * recording, until the step reports its end or input calls Replay_Stop, which puts the copy back.
 * The copy must be taken before playback changes the ball, the men or the clock.
 */
#include "game/presentation/replay/Replay.h"

#include "Core/input/Keyboard.h"
#include "game/characters/Man.h"
#include "game/common/DebugMenu.h"
#include "game/common/Ini.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/FoulReport.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Shootout.h"
#include "game/world/camera/View.h"
#include "game/world/environment/Crowd.h"
#include "game/world/screen/Transition.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kViewingLoadedReplay = 1; // competition kind of the replay viewer
constexpr int kPeriodExtraFirst = 3, kPeriodExtraSecond = 4;
constexpr int kCardYellow = 1, kCardLast = 3;
// The marker fades out over the first half of the period and back in over the second.
constexpr int kBlinkPeriodMs = 1000, kBlinkHalfMs = 500;
constexpr float kMarkerX = 570.0f, kMarkerY = 30.0f;
// How far back from the newest frame a tag must lie before FindStart accepts it, so a replay does
// not open on the last moments. The offside lead is instead run-up added before the frame that was
// found.
constexpr float kSetPieceScanSeconds = 1.0f, kPossessionScanSeconds = 7.0f, kOffsideLeadSeconds = 3.0f;
constexpr float kGoalBackSeconds = 1.0f, kGoalReplaySpeed = 0.5f;

// DirectInput key codes of the replay keys.
constexpr int32_t kKeyEscape = 0x01, kKey1 = 0x02, kKey2 = 0x03, kKey3 = 0x04;
constexpr int32_t kKeyPad1 = 0x4F, kKeyPad2 = 0x50, kKeyPad3 = 0x51;

// Action words of a pad record (seven arrays of 20 words).
constexpr int kWordSwitchToUser = 8, kWordStop = 44, kWordPause = 46, kWordRewind = 47, kWordPauseAlt = 49;
// Word ranges that count as activity when a port claims the replay: the whole third array of the
// record (2 * 20 = 40 to 59) and the last four words of the sixth (116 to 119). Word 8 lies
// outside both, so it cannot claim a port by itself.
constexpr int kClaimFirst = 40, kClaimLast = 59, kClaimStickFirst = 116, kClaimStickLast = 119;

// One slot of the snapshot. hasMan records whether the footballer had a Man when saved, so a
// restore never copies stale bytes into one that appeared later.
struct LiveMan {
    Footballer footballer;
    Man man;
    int32_t hasMan;
    int32_t active;
};

// The live match as it stood when a replay started. There is a single copy, so a new start
// overwrites the previous one.
struct LiveState {
    int32_t crowd[2][REPLAY_CROWD_WORDS];
    BallState ball;
    LiveMan men[REPLAY_MEN];
    int32_t preset;
    int32_t clockRunning;
};

// State shared by the whole module. The instance has static storage, so fields without an
// initialiser start at zero or null; -1 stands for no team or no port.
struct Modes {
    int mode;
    int recording;
    int sequenceStart;
    int lastPossessionTeam = -1;
    int setPieceNoted;
    float startProgress;
    int startPort = -1;
    int replayTeam = -1;
    int portOwned;
    int goalReplay;
    int played;
    // Decides whether Replay_Stop writes s_live back. BeginStart sets it for a new replay, and
    // Replay_SetRestoreOnStop can clear it while one runs.
    int liveSaved = 1;
    int allowSaveAnytime;
    int debugItemAdded;
    void *marker;
    int blinkMs;
    int request;
    ReplayUserReplayRule userRule;
    ReplayStoppedHook stoppedHook;
    ReplayOverlayHooks overlay;
};
Modes m;
LiveState s_live;

// Length of one stored frame in seconds, used to turn the scan times into frame counts. At 50
// ticks per second it is 0.02; the same value is the fallback for a zero rate, which keeps later
// divisions by it valid.
float FrameSeconds()
{
    const float tps = FrameTiming_GetTicksPerSecond();
    return tps > 0.0f ? 1.0f / tps : 0.02f;
}

// Reads word w at byte offset 4 * w. The memcpy avoids reading the record through an unrelated
// pointer type.
int Word(const MatchPadRecord *record, int w)
{
    int32_t v;
    std::memcpy(&v, (const uint8_t *)record + 4 * w, 4);
    return v;
}

bool KeyReleased(int32_t a, int32_t b) { return Keyboard_IsKeyReleased(a) || Keyboard_IsKeyReleased(b); }

// The team awarded by the decision, or -1 when no controller plays for it.
int ReplayTeam()
{
    const int team = RefDecision_GetAwardedTeam();
    if (team != 0 && team != 1) return -1;
    return PadSlot_CountTeamPads(team) > 0 ? team : -1;
}

// Copies footballers and men byte for byte, so pointers inside them are kept as pointers and what
// they point to is not saved. A missing ball or footballer is skipped, leaving older bytes in its
// place.
void SaveLiveState()
{
    LiveState &l = s_live;
    for (int side = 0; side < 2; side++) Crowd_GetTrack(side, l.crowd[side]);
    if (BallState *ball = MatchEntities_GetBall()) l.ball = *ball;
    for (int team = 0; team < REPLAY_TEAMS; team++)
        for (int slot = 0; slot < REPLAY_TEAM_MEN; slot++) {
            LiveMan &lm = l.men[team * REPLAY_TEAM_MEN + slot];
            Footballer *f = MatchEntities_GetMan(team, slot);
            if (f) std::memcpy((void *)&lm.footballer, f, sizeof *f);
            Man *man = f ? Footballer_GetMan(f) : nullptr;
            lm.hasMan = man ? 1 : 0;
            if (man) std::memcpy((void *)&lm.man, man, sizeof *man);
            lm.active = MatchEntities_IsManActiveByRef(ManRef{team, slot});
        }
    View_GetCameraIndex(&l.preset);
    // Must be read before the caller stops the clock, otherwise Replay_Stop would find it stopped
    // and not start it again.
    l.clockRunning = MatchClock_IsRunning();
}

// Writes the snapshot back in the same slot order as SaveLiveState. The clock is left to
// Replay_Stop.
void RestoreLiveState()
{
    LiveState &l = s_live;
    for (int side = 0; side < 2; side++) Crowd_SetTrack(side, l.crowd[side]);
    if (BallState *ball = MatchEntities_GetBall()) *ball = l.ball;
    for (int team = 0; team < REPLAY_TEAMS; team++)
        for (int slot = 0; slot < REPLAY_TEAM_MEN; slot++) {
            LiveMan &lm = l.men[team * REPLAY_TEAM_MEN + slot];
            Footballer *f = MatchEntities_GetMan(team, slot);
            if (!f) continue;
            std::memcpy((void *)f, &lm.footballer, sizeof *f);
            Man *man = Footballer_GetMan(f);
            if (man && lm.hasMan) {
                std::memcpy((void *)man, &lm.man, sizeof *man);
                // The drawn pose follows the live animation again.
                man->player.poseStale = 1;
            }
            MatchEntities_SetManActive(ManRef{team, slot}, lm.active);
        }
    // The camera is switched only if the preset differs from the saved one. This runs after
    // Replay_Stop has chosen a match camera, so the saved preset has the last word.
    int preset = -1;
    View_GetCameraIndex(&preset);
    if (preset != l.preset) View_SetCamera(l.preset);
}

// Returns a frame's tag and optionally its marker. The defaults, tag 0 and marker -1, stand if the
// read writes nothing.
int TagAt(int index, int32_t *marker)
{
    int32_t tag = 0, mk = -1;
    ReplayStore_ReadTag(index, &tag, &mk, nullptr);
    if (marker) *marker = mk;
    return tag;
}

// The start scan: from the newest frame backwards. Leaves the cursor on the
// start at speed 1 and keeps the start progress.
void FindStart()
{
    // Opening the cursor comes first because the frame count used by both scans is taken from it.
    // m.mode must already be set, since it selects the scan.
    const ReplayCursorParams params = {-1.0f, REPLAYEND_STOP};
    ReplayCursor *c = ReplayCursor_Open(&params);
    const int total = c->count;
    const float dt = FrameSeconds();
    int start = 0;
    if (m.mode == REPLAY_OFFSIDE_CHECK) {
        // The search has two stages: find the newest frame tagged offside, then go on backwards
        // for the play that led to it. Tags newer than the offside are ignored.
        bool armed = false;
        int moment = -1;
        for (int i = total - 1; i >= 0; i--) {
            int32_t marker = -1;
            const int tag = TagAt(i, &marker);
            if (!armed) {
                if (tag == REPLAYTAG_OFFSIDE) {
                    armed = true;
                    i--; // one further frame
                }
                continue;
            }
            // A set piece is accepted whatever its marker, while a kick or possession change also
            // needs the matching marker.
            if (tag == REPLAYTAG_SET_PIECE ||
                ((tag == REPLAYTAG_POSSESSION_CHANGE || tag == REPLAYTAG_KICK) && marker == m.replayTeam)) {
                moment = i;
                break;
            }
        }
        // Backs up three seconds from the moment found. At 50 ticks per second a moment at frame
        // 400 gives 400 - 150 = 250; one at frame 100 is clamped to 0. With no moment found,
        // playback starts at the oldest frame.
        start = moment >= 0 ? std::max(0, moment - (int)(kOffsideLeadSeconds / dt)) : 0;
    } else {
        // Time already passed over, 0 at the newest frame. At 50 ticks per second a set piece
        // counts from about 50 frames back and a kick or possession change from about 350. If
        // nothing qualifies, start stays 0.
        float scanned = 0.0f;
        for (int i = total - 1; i >= 0; i--, scanned += dt) {
            const int tag = TagAt(i, nullptr);
            if ((tag == REPLAYTAG_SET_PIECE && scanned >= kSetPieceScanSeconds) ||
                ((tag == REPLAYTAG_POSSESSION_CHANGE || tag == REPLAYTAG_KICK) && scanned >= kPossessionScanSeconds)) {
                start = i;
                break;
            }
        }
    }
    c->position = total > 0 ? (float)start : 0.0f;
    c->speed = 1.0f;
    // Kept so that the rewind button can return here later.
    m.startProgress = ReplayCursor_GetProgress(c);
}

// The goal replay's end scan: the progress one second before the last
// possession change or kick (or a set piece at least a second back).
float FindGoalStart()
{
    // Unlike FindStart, this takes a kick or possession change however recent it is, and it leaves
    // the cursor alone.
    const int total = ReplayStore_GetFrameCount();
    const float dt = FrameSeconds();
    float scanned = 0.0f;
    int at = 0;
    for (int i = total - 1; i >= 0; i--, scanned += dt) {
        const int tag = TagAt(i, nullptr);
        if ((tag == REPLAYTAG_SET_PIECE && scanned >= kSetPieceScanSeconds) || tag == REPLAYTAG_POSSESSION_CHANGE ||
            tag == REPLAYTAG_KICK) {
            at = std::max(0, i - (int)(kGoalBackSeconds / dt));
            break;
        }
    }
    // Progress is the index over the last index. With 501 frames at 50 ticks per second and a kick
    // at frame 400, at is 350 and the result 350 / 500 = 0.7. Fewer than two frames give 0,
    // avoiding a division by zero.
    return total > 1 ? (float)at / (float)(total - 1) : 0.0f;
}

// First step of each start function, called while the live match is still in place. It also clears
// the goal flag left by an earlier replay and turns restoring back on.
void BeginStart()
{
    m.goalReplay = 0;
    m.played = 1;
    m.liveSaved = 1;
    SaveLiveState();
}

// Second half of an automatic start. The caller has to set m.mode and start the director
// beforehand. The port is left free, so a player must claim it through Replay_HandleInput.
void BeginAuto()
{
    MatchStats_AddBallEvent(MATCHEVENT_REPLAY);
    m.portOwned = 0;
    m.startPort = -1;
    m.replayTeam = ReplayTeam();
    FindStart();
    MatchClock_Stop();
    if (RefDecision_GetCode() == REFCODE_GOAL) m.goalReplay = 1;
}

void StopClockOnly() { MatchClock_Stop(); }

} // namespace

// ---- lifecycle ------------------------------------------------------------------

namespace {
constexpr int kDebugBank = 1, kDebugButton = 6;
int32_t s_debugItem = -1;
// Rewrites the menu text from the current setting, so it must be called after each toggle.
void LabelDebugItem()
{
    DebugMenu_SetItemText(s_debugItem, UserReplay_IsDebugTextOn() ? "Toggle replay debug text (Enabled)"
                                                                   : "Toggle replay debug text (Disabled)");
}
void ToggleDebugText()
{
    UserReplay_SetDebugText(!UserReplay_IsDebugTextOn());
    LabelDebugItem();
}
} // namespace

void Replay_Init()
{
    m.setPieceNoted = 0;
    m.lastPossessionTeam = -1;
    m.startProgress = 0.0f;
    m.liveSaved = 1;
    Ini_GetIntDefault(&m.allowSaveAnytime, "QAAllowReplaySaveAnytime", "Replays", 0);
    ReplayStore_Init();
    OffsideLine_Init();
    Replay_Reset();
    ReplayDirector_Init();
    if (!m.debugItemAdded) {
        // Once per program run.
        m.debugItemAdded = 1;
        s_debugItem = DebugMenu_AddItem(kDebugBank, "Toggle replay debug text (%s)");
        // A negative index means no item was added, so there is nothing to bind or label.
        if (s_debugItem >= 0) {
            DebugMenu_BindButton(s_debugItem, kDebugButton, ToggleDebugText);
            LabelDebugItem();
        }
    }
    // The lookup is repeated in Replay_Reset and Replay_DrawOverlay, because the hooks or the
    // sprite may not be available yet.
    if (!m.marker && m.overlay.findSprite) m.marker = m.overlay.findSprite("Rep_R");
    m.blinkMs = 0;
}

// Clears the mode directly instead of going through Replay_Stop, so the snapshot is not written
// over the match being set up.
void Replay_Reset()
{
    ReplayCursor_Reset();
    ReplayStore_Reset();
    ReplayCamera_Init();
    m.portOwned = 0;
    m.startPort = -1;
    m.mode = REPLAY_NONE;
    m.recording = 0;
    m.sequenceStart = 1;
    if (!m.marker && m.overlay.findSprite) m.marker = m.overlay.findSprite("Rep_R");
}

void Replay_DeInit()
{
    ReplayStore_DeInit();
    ReplayDirector_DeInit();
    m.portOwned = 0;
    m.startPort = -1;
    m.mode = REPLAY_NONE;
    m.recording = 0;
    m.sequenceStart = 1;
    m.blinkMs = 0;
}

void Replay_Update()
{
    // A replay needs at least two frames to move between, so with fewer it is stopped before its
    // step runs.
    if (m.mode != REPLAY_NONE && ReplayStore_GetFrameCount() < 2) {
        Replay_Stop();
        m.mode = REPLAY_NONE;
    }
    if (m.mode > REPLAY_LAST_MODE) m.mode = REPLAY_NONE;
    if (m.mode != REPLAY_NONE) m.blinkMs = (m.blinkMs + FrameTiming_GetMsPerFrame()) % kBlinkPeriodMs;
    // The replay cases return before the recording code, which keeps replayed frames out of the
    // store.
    switch (m.mode) {
    case REPLAY_USER:
        UserReplay_Step();
        return;
    case REPLAY_OFFSIDE_CHECK:
        if (!OffsideCheck_Step()) Replay_Stop();
        return;
    case REPLAY_HIGHLIGHT:
    case REPLAY_SET_PIECE:
    case REPLAY_GOAL:
        if (!ReplayDirector_Step()) Replay_Stop();
        return;
    default:
        break;
    }
    if (!m.recording) return;
    BallState *ball = MatchEntities_GetBall();
    const int possession = Possession_GetTeam();
    int tag = REPLAYTAG_NONE;
    // A frame carries one tag, so the order of these tests is the priority: offside, set piece,
    // kick, possession change. A kick that also changes possession is stored as a kick.
    if (RefDecision_IsCodeOrOffsideWhistle(REFCODE_OFFSIDE)) {
        tag = REPLAYTAG_OFFSIDE;
    } else if (m.setPieceNoted) {
        tag = REPLAYTAG_SET_PIECE;
    } else if (ball && Ball_WasJustKicked(ball)) {
        tag = REPLAYTAG_KICK;
        int flag = 0;
        const int team = Possession_GetLastContactTeam(&flag);
        // The kick is credited to the team of the last contact when that is reported as valid,
        // otherwise to the team in possession.
        Replay_SetMarker(flag && (team == 0 || team == 1) ? team : possession);
    } else if (possession != m.lastPossessionTeam) {
        tag = REPLAYTAG_POSSESSION_CHANGE;
    }
    Replay_SetFrameTag(tag);
    // The note is used up even when the offside tag took precedence, so it cannot mark a later
    // frame. While recording is off this line is not reached and the note waits.
    m.setPieceNoted = 0;
    m.lastPossessionTeam = possession;
    // The flag is raised for one stored frame only and lowered again below, so a sequence has a
    // single first frame.
    Replay_SetSequenceStart(m.sequenceStart);
    ReplayStore_RecordFrame();
    m.sequenceStart = 0;
    Replay_SetSequenceStart(0);
}

void Replay_HandleInput(const MatchPadRecord *record, int port)
{
    if (!record || m.mode == REPLAY_NONE) return;
    // Until a port owns the replay, a record does nothing unless its port qualifies. The port must
    // be active (or the match CPU only), connected and show some activity, and must play for
    // m.replayTeam if one is set.
    if (!m.portOwned) {
        const MatchHost *host = MatchHost_Get();
        const bool playing = PadSlot_IsActive(port) || ActiveMan_IsCpuOnlyMatch();
        // Without a host, or without its callback, the port counts as connected.
        const bool connected = host && host->isPortConnected ? host->isPortConnected(port) != 0 : true;
        bool any = false;
        for (int w = kClaimFirst; w <= kClaimLast && !any; w++) any = Word(record, w) != 0;
        for (int w = kClaimStickFirst; w <= kClaimStickLast && !any; w++) any = Word(record, w) != 0;
        const int team = PadSlot_GetTeam(port);
        if (!(playing && connected && any && (m.replayTeam == -1 || team == m.replayTeam))) return;
        m.portOwned = 1;
        m.startPort = port;
    }
    // Checked after the claim, so a port can take the replay during a screen transition, but its
    // commands wait until the transition ends.
    if (Transition_GetState() != TRANSITION_IDLE) return;
    switch (m.mode) {
    case REPLAY_USER:
        if (KeyReleased(kKey1, kKeyPad1)) Replay_Stop();
        else if (KeyReleased(kKey3, kKeyPad3)) Replay_TogglePause();
        else if (KeyReleased(kKey2, kKeyPad2)) UserReplay_Rewind();
        return;
    case REPLAY_OFFSIDE_CHECK:
        if (KeyReleased(kKey1, kKeyPad1) || Word(record, kWordStop)) Replay_Stop();
        else if (ActiveMan_IsCpuOnlyMatch()) {
            // With no human side the port is released again, so another one can claim the check on
            // a later call.
            m.portOwned = 0;
            m.startPort = -1;
        }
        return;
    default:
        // Rewind is tested first, so it wins over switching and stopping in the same record.
        if (Word(record, kWordRewind)) {
            ReplayCursor_SetPosition(ReplayCursor_GetCursor(), m.startProgress);
        } else if (Word(record, kWordSwitchToUser)) {
            Replay_SwitchToUser();
            // The pause words act here only together with the switch, so the user replay can open
            // with its pause toggled.
            if (Word(record, kWordPause) || Word(record, kWordPauseAlt)) Replay_TogglePause();
        } else if (KeyReleased(kKey1, kKeyPad1) || Keyboard_IsKeyReleased(kKeyEscape) || Word(record, kWordStop)) {
            Replay_Stop();
        }
        return;
    }
}

// ---- control ---------------------------------------------------------------------

void Replay_SetRecording(int on)
{
    // Only the change from off to on starts a new sequence; repeating the call while recording has
    // no effect on it.
    if (on && !m.recording) m.sequenceStart = 1;
    m.recording = on ? 1 : 0;
}
int Replay_IsRecording() { return m.recording; }
void Replay_NoteSetPieceTaken() { m.setPieceNoted = 1; }

void Replay_StartHighlight()
{
    BeginStart();
    m.mode = REPLAY_HIGHLIGHT;
    ReplayDirector_StartHighlight();
    BeginAuto();
}

int Replay_StartSetPiece()
{
    const int card = FoulReport_GetCard();
    const bool carded = card >= kCardYellow && card <= kCardLast;
    // Tested before BeginStart, so a refusal leaves the snapshot, mode and clock untouched.
    if (!carded && RefDecision_GetCode() != REFCODE_PENALTY && !FoulReport_GetInjury()) return 0;
    BeginStart();
    m.mode = REPLAY_SET_PIECE;
    ReplayDirector_StartSetPiece();
    BeginAuto();
    return 1;
}

void Replay_StartGoal(int team)
{
    BeginStart();
    m.mode = REPLAY_GOAL;
    ReplayDirector_StartGoal(team);
    // Repeats the steps of BeginAuto so that the cursor can be moved and slowed between the scan
    // and stopping the clock.
    MatchStats_AddBallEvent(MATCHEVENT_REPLAY);
    m.portOwned = 0;
    m.startPort = -1;
    m.replayTeam = ReplayTeam();
    FindStart();
    ReplayCursor *c = ReplayCursor_GetCursor();
    const float p = ReplayCursor_GetProgress(c);
    const float s2 = FindGoalStart();
    c->speed = kGoalReplaySpeed;
    // Takes the later of the two starts: with 0.2 from FindStart and 0.7 from FindGoalStart, play
    // begins at 0.7. m.startProgress keeps 0.2, and that is where rewind returns.
    ReplayCursor_SetPosition(c, std::max(s2, p));
    MatchClock_Stop();
    if (RefDecision_GetCode() == REFCODE_GOAL) m.goalReplay = 1;
}

void Replay_StartOffsideCheck()
{
    BeginStart();
    m.mode = REPLAY_OFFSIDE_CHECK;
    m.portOwned = 0;
    m.startPort = -1;
    m.replayTeam = -1;
    OffsideCheck_Start();
    FindStart();
    StopClockOnly();
}

void Replay_StartUserReplay(int port)
{
    // When a user replay is not allowed, the call returns with nothing changed.
    if (!Replay_IsUserReplayAllowed()) return;
    BeginStart();
    m.mode = REPLAY_USER;
    UserReplay_Start();
    FindStart();
    // The requesting port owns the replay from the start, so no claim is needed.
    m.startPort = port;
    m.portOwned = 1;
    m.replayTeam = PadSlot_GetTeam(port);
    MatchClock_Stop();
}

void Replay_SwitchToUser()
{
    ReplayCursor *c = ReplayCursor_GetCursor();
    // Read before UserReplay_Start and written back after it, so the picture continues from the
    // same point. BeginStart is deliberately absent here: the snapshot from the automatic replay's
    // start is the one to restore.
    const float progress = ReplayCursor_GetProgress(c);
    m.mode = REPLAY_USER;
    UserReplay_Start();
    ReplayCursor_SetPosition(ReplayCursor_GetCursor(), progress);
}

void Replay_Stop()
{
    if (m.mode == REPLAY_NONE) {
        // With no replay running only the input is freed; camera, clock and match stay as they
        // are.
        m.portOwned = 0;
        m.startPort = -1;
        return;
    }
    if (Competition_GetKind() == kViewingLoadedReplay) {
        // The replay viewer: back to the front end, the frames kept.
        m.mode = REPLAY_NONE;
        m.portOwned = 0;
        m.startPort = -1;
        // Called last, when the mode and port are already cleared, so the hook sees no replay
        // running.
        if (m.stoppedHook) m.stoppedHook();
        return;
    }
    switch (m.mode) {
    case REPLAY_USER:
        UserReplay_Stop(m.liveSaved ? 0 : 1);
        break;
    case REPLAY_OFFSIDE_CHECK:
        OffsideCheck_Finish();
        break;
    case REPLAY_HIGHLIGHT:
    case REPLAY_SET_PIECE:
    case REPLAY_GOAL:
        ReplayDirector_Finish();
        break;
    default:
        break;
    }
    int32_t preset = 0, zoom = 0;
    // A set piece in progress may ask for its own camera and zoom; otherwise the player's camera
    // option applies.
    if (SetPieceState_IsInProgress() && SetPieceState_GetCameraRequest(&preset, &zoom)) {
        View_SetCamera(preset);
        View_SetZoom((float)zoom);
    } else {
        View_SetMatchCameraStyle(GameSettings_GetCameraOption());
    }
    const int wasActive = m.mode != REPLAY_NONE;
    m.mode = REPLAY_NONE;
    m.portOwned = 0;
    m.startPort = -1;
    // m.mode is cleared above before the state goes back. The clock restarts only if it was
    // running when the snapshot was taken.
    if (m.liveSaved && wasActive) {
        RestoreLiveState();
        // The clock runs on as it ran when the replay started.
        if (s_live.clockRunning) MatchClock_Start();
    } else {
        // Without a restore the saved clock state is not consulted and the clock is started.
        MatchClock_Start();
    }
}

void Replay_StopFromMenu() { Replay_Stop(); }

int Replay_SetRestoreOnStop(int flag)
{
    const int previous = m.liveSaved;
    m.liveSaved = flag ? 1 : 0;
    return previous;
}

float Replay_GetOverlayBlink()
{
    // Worked values: 0 ms gives 1.0, 250 ms 0.5, 500 ms 0.0 and 750 ms 0.5.
    const int t = m.blinkMs % kBlinkPeriodMs;
    return t < kBlinkHalfMs ? 1.0f - (float)t / kBlinkHalfMs : (float)(t - kBlinkHalfMs) / kBlinkHalfMs;
}

void Replay_SetOverlayHooks(const ReplayOverlayHooks *hooks)
{
    m.overlay = hooks ? *hooks : ReplayOverlayHooks{};
    // The cached sprite came from the previous hooks, so it is dropped and looked up again through
    // the new ones.
    m.marker = nullptr;
}

const ReplayOverlayHooks *Replay_GetOverlayHooks() { return &m.overlay; }

void Replay_DrawOverlay()
{
    if (m.mode == REPLAY_NONE) return;
    if (!m.marker && m.overlay.findSprite) m.marker = m.overlay.findSprite("Rep_R");
    if (!m.marker || !m.overlay.drawSprite) return;
    const float b = Replay_GetOverlayBlink();
    // Below half brightness the marker is hidden outright. It therefore shows from 0 to 250 ms and
    // from 750 ms on, with alpha between 127 and 255, giving a blink rather than a full fade.
    const int alpha = b >= 0.5f ? (int)(255.0f * b) : 0;
    m.overlay.drawSprite(m.marker, kMarkerX, kMarkerY, alpha);
}

void Replay_DrawOffsideLine()
{
    if (m.mode == REPLAY_OFFSIDE_CHECK) OffsideLine_Draw();
}

// ---- queries ---------------------------------------------------------------------

int Replay_IsActive() { return m.mode; }
int Replay_GetMode() { return m.mode; }
int Replay_IsUserReplay() { return m.mode == REPLAY_USER ? 1 : 0; }

int Replay_UsesDirectorCamera()
{
    if (m.mode == REPLAY_NONE) return 0;
    if (m.mode == REPLAY_USER || m.mode == REPLAY_OFFSIDE_CHECK) return 1;
    const int shot = ReplayDirector_GetShot();
    return shot == REPLAYSHOT_SET_PIECE || shot == REPLAYSHOT_SET_PIECE_OPTION ? 0 : 1;
}

int Replay_GetStartPort() { return m.portOwned ? m.startPort : -1; }
int Replay_IsPortOwned() { return m.portOwned; }
int Replay_IsGoalReplay() { return m.goalReplay; }
int Replay_WasPlayed() { return m.played; }
float Replay_GetProgress() { return ReplayCursor_GetProgress(ReplayCursor_GetCursor()); }
int Replay_IsUserPaused() { return UserReplay_IsPaused(); }
float Replay_GetStartProgress() { return m.startProgress; }

float Replay_GetAnimationRate()
{
    if (m.mode == REPLAY_NONE) return 1.0f;
    const ReplayCursor *c = ReplayCursor_GetCursor();
    if (c->speed < 0.0f && c->position <= 0.0f) return 0.0f;
    // The last valid position is count - 1, so with 500 frames forward play reports 0 from
    // position 499. A cursor speed of 0 is returned unchanged.
    if (c->speed > 0.0f && c->position >= (float)(c->count - 1)) return 0.0f;
    return c->speed;
}

float Replay_GetPlayedClockSeconds()
{
    return (float)MatchClock_GetPlayedSeconds() - FrameTiming_GetTicksPerSecond() * (1.0f - Replay_GetProgress());
}

int Replay_IsUserReplayAllowed()
{
    // The tests below are independent vetoes, and the shell's rule is asked only after they have
    // all passed.
    if (MatchPhase_GetState() == MATCHSTATE_RESTART_PENDING) return 0;
    const int restart = SetPieceState_GetRestartType();
    if (restart == RESTART_KICKOFF_PERIOD || restart == RESTART_KICKOFF_PERIOD_2) return 0;
    const int period = MatchPhase_GetPeriod();
    if (MatchClock_IsStoppedForTransition() && (period == kPeriodExtraFirst || period == kPeriodExtraSecond)) return 0;
    if (MatchClock_IsFirstHalfOver() || MatchClock_IsSecondHalfOver()) return 0;
    if (Shootout_IsActive()) return 0;
    return m.userRule ? m.userRule() : 0;
}

void Replay_SetUserReplayRule(ReplayUserReplayRule rule) { m.userRule = rule; }
void Replay_SetStoppedHook(ReplayStoppedHook hook) { m.stoppedHook = hook; }
void Replay_SetRequest(int request) { m.request = request; }
int Replay_GetRequest() { return m.request; }
void Replay_ClearRequest() { m.request = 0; }
