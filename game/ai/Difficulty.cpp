/*
 * Filters decisions by chance, then by time. The throttle draws against an acceptance table and
 * turns a refused code into a dribble on the ball, or into no code and a neutral pad off it. The
 * result goes to the delay, which stores a decision with its context or pad and hands it out once
 * the countdown ends. Both stages share the per-team state, and a change of man or a fresh gain of
 * possession clears what it holds. Difficulty_Init must run first, because zeroed state is not
 * idle: an off-ball current code of 0 reads as an action under way.
 */
#include "game/ai/Difficulty.h"

#include <cstdio>

#include "Core/system/CRand.h"
#include "game/ai/CpuDefend.h"
#include "game/control/PadSlot.h"
#include "game/data/Competition.h"
#include "game/common/DebugMenu.h"
#include "game/data/CareerPlayer.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

namespace {

constexpr int TEAMS = 2;
constexpr int kOnNone = POSSCODE_NONE;   // throttle: no held on-ball code
constexpr int kOffNone = CPUDEFEND_NONE; // throttle: no held off-ball code
constexpr int kOnCurrentNone = POSSCODE_WAIT;
// Lies just past the last off-ball table row, 8, so it cannot be taken for a code the tables hold.
constexpr int kOffCurrentNone = 9;

// On-ball acceptance by code 0..14 and level: holder (A) and a brain man
// without the ball (B).
const float kOnBallA[15][5] = {
    {1, 1, 1, 1, 1},
    {0.45f, 0.55f, 0.85f, 0.95f, 1},
    {1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1},
    {0.45f, 0.55f, 0.75f, 0.9f, 1},
    {0.45f, 0.55f, 0.75f, 0.9f, 1},
    {0.45f, 0.55f, 0.9f, 0.95f, 1},
    {0.45f, 0.55f, 0.85f, 0.95f, 1},
    {1, 1, 1, 1, 1},
    {0.45f, 0.55f, 0.9f, 0.95f, 1},
    {1, 1, 1, 1, 1},
    {0.45f, 0.55f, 0.75f, 0.9f, 1},
    {0, 0.25f, 0.75f, 0.9f, 1},
    {0, 0.25f, 0.75f, 0.9f, 1},
    {0, 0, 0, 0, 0},
};
// Rows 1, 6, 7 and 9 differ from the holder's table, with lower chances at some of levels 1 to 3:
// code 7 at level 2 gives 0.75 here against 0.85.
const float kOnBallB[15][5] = {
    {1, 1, 1, 1, 1},
    {0.45f, 0.55f, 0.75f, 0.9f, 1},
    {1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1},
    {0.45f, 0.55f, 0.75f, 0.9f, 1},
    {0.45f, 0.55f, 0.75f, 0.9f, 1},
    {0.45f, 0.55f, 0.75f, 0.9f, 1},
    {0.45f, 0.55f, 0.75f, 0.9f, 1},
    {1, 1, 1, 1, 1},
    {0.45f, 0.45f, 0.9f, 0.95f, 1},
    {1, 1, 1, 1, 1},
    {0.45f, 0.55f, 0.75f, 0.9f, 1},
    {0, 0.25f, 0.75f, 0.9f, 1},
    {0, 0.25f, 0.75f, 0.9f, 1},
    {0, 0, 0, 0, 0},
};
const float kOffBall[9][5] = {
    {0.45f, 0.55f, 0.75f, 0.9f, 1}, {0, 0.25f, 0.75f, 0.9f, 1}, {0.45f, 0.55f, 1, 1, 1},
    {0.45f, 0.55f, 0.75f, 0.9f, 1}, {0, 0.15f, 0.4f, 0.85f, 1}, {0, 0.1f, 0.25f, 0.9f, 1},
    {1, 1, 1, 1, 1},                {1, 1, 1, 1, 1},            {1, 1, 1, 1, 1},
};
const int kOnBallDelay[15][5] = {
    {0, 0, 0, 0, 0},       {5, 5, 5, 0, 0},       {0, 0, 0, 0, 0},       {0, 0, 0, 0, 0},
    {55, 45, 25, 25, 25},  {55, 45, 25, 25, 25},  {55, 45, 25, 25, 25},  {55, 45, 25, 10, 0},
    {0, 0, 0, 0, 0},       {20, 15, 10, 5, 0},    {0, 0, 0, 0, 0},       {55, 45, 25, 10, 0},
    {55, 45, 25, 10, 0},   {55, 45, 25, 25, 25},  {0, 0, 0, 0, 0},
};
const int kOffBallDelay[9][5] = {
    {0, 0, 0, 0, 0},      {25, 15, 5, 2, 0},    {55, 45, 10, 5, 0}, {55, 45, 10, 5, 0}, {55, 45, 25, 10, 0},
    {55, 45, 25, 10, 0},  {0, 0, 0, 0, 0},      {0, 0, 0, 0, 0},    {0, 0, 0, 0, 0},
};

// Remembers the last refused code of each kind, so that asking for it again on the next frame does
// not simply win a new draw.
struct Throttle {
    int onBallCode, offBallCode, onBallFrames, offBallFrames;
};

// A reset leaves slot, code and block as they were. Code and block count only while active is set,
// but slot is compared on each call to notice a change of man.
struct OnBallDelay {
    int active, slot, frames, code;
    AIContext block;
};

struct OffBallDelay {
    int active, slot, frames, code;
    VirtualPad pad;
};

struct State {
    int levels[TEAMS];
    int savedLevel;
    int modsDisabled;
    int menuItem = -1;
    Throttle throttle[TEAMS];
    // One entry serves both throttles, so a call for another man, on or off the ball, wipes both
    // held codes of the team.
    int lastSlot[TEAMS];
    int offBallCurrent[TEAMS];
    int onBallCurrent[TEAMS];
    OnBallDelay onDelay[TEAMS];
    OffBallDelay offDelay[TEAMS];
    int initialised;
    char menuText[64];
};
State s;

int LevelOf(int team) { return Difficulty_MapLevel(s.levels[team]); }

// Codes that run on over many frames. Once one of them is current, any other in this list also
// passes without a draw or delay, so a run may turn into a follow-up at once.
bool OnBallOngoing(int code)
{
    return code == POSSCODE_RUN || code == POSSCODE_PASS_DIRECTION || code == POSSCODE_FOLLOW_UP ||
           code == POSSCODE_NO_DECISION;
}
// Off-ball code 8: the throttle's tables carry it as ongoing, though no
// defender's decision gives it.
constexpr int kOffBallSpareCode = 8;
// The range test relies on the enum's order: a code inserted between its two ends becomes ongoing
// too.
bool OffBallOngoing(int code)
{
    return (code >= CPUDEFEND_PRESS && code <= CPUDEFEND_HOLD_OFF_CHASE) || code == CPUDEFEND_RUN_AT_BALL ||
           code == kOffBallSpareCode;
}

float Draw() { return static_cast<float>(CRand_Next()) / static_cast<float>(CRAND_MAX); }

// Clears the codes of both kinds but not the frame counts; a leftover count is overwritten at the
// next refusal.
void ResetThrottle(int team)
{
    s.throttle[team].onBallCode = kOnNone;
    s.throttle[team].offBallCode = kOffNone;
}

// Drops pending decisions of both kinds and also forgets the ongoing actions, so the next ongoing
// code must face the draw and the delay again.
void ResetDelays(int team)
{
    s.onDelay[team].active = 0;
    s.onDelay[team].frames = 0;
    s.offDelay[team].active = 0;
    s.offDelay[team].frames = 0;
    s.offBallCurrent[team] = kOffCurrentNone;
    s.onBallCurrent[team] = kOnCurrentNone;
}

// Possession gained last frame, a delay pending or another man: the held
// decision belongs to something that is over.
void MaybeResetThrottle(int team, int slot)
{
    if (Possession_WasGainedLastFrame() || Difficulty_IsDelayActive(team) || slot != s.lastSlot[team]) ResetThrottle(team);
    s.lastSlot[team] = slot;
}

void RefreshMenuText()
{
    std::snprintf(s.menuText, sizeof s.menuText, "AI Difficulty mods (%s)", s.modsDisabled ? "Disabled" : "Enabled");
    if (s.menuItem >= 0) DebugMenu_SetItemText(s.menuItem, s.menuText);
}

} // namespace

int Difficulty_MapLevel(int level)
{
    return (level >= DIFFICULTY_WEAKEST && level <= DIFFICULTY_STRONGEST && level != DIFFICULTY_MIDDLE) ? level
                                                                                                    : DIFFICULTY_MIDDLE;
}

void Difficulty_Init()
{
    s.modsDisabled = 0;
    const int level = Difficulty_MapLevel(Competition_GetSkillLevel());
    s.levels[0] = s.levels[1] = s.savedLevel = level;
    // Applied after the competition level so that it wins for teams with an active pad; savedLevel
    // keeps the competition's value.
    const int human = Difficulty_MapLevel(CareerPlayer_GetHumanTeamLevel());
    for (int slot = 0; slot < 4; slot++) {
        if (!PadSlot_IsActive(slot)) continue;
        // A slot without a side has no team to set.
        const int team = PadSlot_GetTeam(slot);
        if (MatchEntities_IsValidTeam(team)) s.levels[team] = human;
    }
    // The item outlives a match, since Difficulty_Reset keeps its number; without this test each
    // init would add another line.
    if (s.menuItem < 0) {
        s.menuItem = DebugMenu_AddItem(1, "AI Difficulty mods");
        if (s.menuItem >= 0) DebugMenu_BindButton(s.menuItem, 6, Difficulty_ToggleMods);
    }
    RefreshMenuText();
    for (int t = 0; t < TEAMS; t++) {
        ResetThrottle(t);
        // No hold is left over from the last match.
        s.throttle[t].onBallFrames = s.throttle[t].offBallFrames = 0;
        // Matches no slot, so the first decision of the match starts with a cleared throttle.
        s.lastSlot[t] = -1;
    }
    Difficulty_InitDelays();
    s.initialised = 1;
}

void Difficulty_Reset() { s.initialised = 0; }
int Difficulty_IsInitialised() { return s.initialised; }
const int *Difficulty_GetLevels() { return s.levels; }

void Difficulty_SetLevel(int team, int level)
{
    // Stored as given, even when out of range; LevelOf maps it at each table lookup.
    if (MatchEntities_IsValidTeam(team)) s.levels[team] = level;
}

int Difficulty_AreModsDisabled() { return s.modsDisabled; }

void Difficulty_SetModsDisabled(int flag)
{
    s.modsDisabled = flag ? 1 : 0;
    RefreshMenuText();
}

void Difficulty_ToggleMods()
{
    s.modsDisabled = !s.modsDisabled;
    // Switching the mods back on gives both teams the saved competition level, replacing any level
    // set for a human team.
    const int level = s.modsDisabled ? DIFFICULTY_WEAKEST : s.savedLevel;
    s.levels[0] = s.levels[1] = level;
    RefreshMenuText();
}

const char *Difficulty_GetMenuText() { return s.menuText; }

float Difficulty_GetOnBallProbability(int code, int level, int notHolder)
{
    if (code == POSSCODE_WAIT) return 1.0f; // the wait is kept as the brain decided it
    // The on-ball tables need a row for every code up to POSSCODE_TURN, as this is the only bound
    // on the index.
    if (code < 0 || code > POSSCODE_TURN) return 1.0f;
    level = Difficulty_MapLevel(level);
    return notHolder ? kOnBallB[code][level] : kOnBallA[code][level];
}

float Difficulty_GetOffBallProbability(int code, int level)
{
    if (code < 0 || code > 8) return 1.0f;
    return kOffBall[code][Difficulty_MapLevel(level)];
}

int Difficulty_GetOnBallDelay(int code, int level)
{
    if (code < 0 || code > POSSCODE_TURN) return 0;
    return kOnBallDelay[code][Difficulty_MapLevel(level)];
}

int Difficulty_GetOffBallDelay(int code, int level)
{
    if (code < 0 || code > 8) return 0;
    return kOffBallDelay[code][Difficulty_MapLevel(level)];
}

// A refusal stores the code and its hold, and while the same code keeps coming it is answered with
// a dribble. For the holder, the refusing call is followed by 50 more refused calls, the last of
// which clears the hold, so the next one draws again. A null man or bad team skips both stages.
int Difficulty_ThrottleOnBall(int code, const Footballer *man, AIContext *block)
{
    if (!man) return code;
    const int team = Footballer_GetTeam(man), slot = Footballer_GetSlot(man);
    if (!MatchEntities_IsValidTeam(team)) return code;
    const Footballer *holder = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
    const bool notHolder = holder != man;
    MaybeResetThrottle(team, slot);
    Throttle &th = s.throttle[team];
    if (code != th.onBallCode || code == kOnNone) {
        // The hold also runs down while other codes come in.
        if (th.onBallFrames > 0 && --th.onBallFrames <= 0) ResetThrottle(team);
        if (code != POSSCODE_DRIBBLE && code != kOnNone) {
            const float r = Draw();
            float p = Difficulty_GetOnBallProbability(code, LevelOf(team), notHolder ? 1 : 0);
            // Drawing afresh on each frame would soon break off a running action: at 0.55 a frame,
            // only about 0.25% would survive ten frames.
            if (OnBallOngoing(code) && s.onBallCurrent[team] != kOnCurrentNone) p = 1.0f;
            // Slot 0 is exempt from refusal here and from delay in the next stage.
            if (slot == 0) p = 1.0f;
            if (r > p) {
                th.onBallCode = code;
                th.onBallFrames = kDifficultyHoldFrames;
                code = POSSCODE_DRIBBLE;
            }
        }
    } else {
        // For a man without the ball the count stands still while he repeats the refused code.
        if (!notHolder && --th.onBallFrames <= 0) ResetThrottle(team);
        code = POSSCODE_DRIBBLE;
    }
    return Difficulty_DelayOnBall(code, team, slot, block);
}

int Difficulty_DelayOnBall(int code, int team, int slot, AIContext *block)
{
    if (!MatchEntities_IsValidTeam(team)) return code;
    OnBallDelay &d = s.onDelay[team];
    if (Possession_WasGainedLastFrame() || slot != d.slot) ResetDelays(team);
    d.slot = slot;
    // A pending decision ignores the incoming code, even none, and goes out as it was stored.
    if (d.active) {
        if (d.frames > 0) {
            d.frames--;
            code = POSSCODE_DRIBBLE;
        } else {
            code = d.code;
            // The released code needs the context it was decided with, not the one of this frame.
            if (block) *block = d.block;
            ResetDelays(team);
        }
    } else if (code == kOnNone) {
        ResetDelays(team);
    } else {
        int f = Difficulty_GetOnBallDelay(code, LevelOf(team));
        if (OnBallOngoing(code) && s.onBallCurrent[team] != kOnCurrentNone) f = 0;
        // Disabling the mods stops new delays from starting; one already pending still runs out.
        if (slot != 0 && f > 0 && !s.modsDisabled) {
            d.active = 1;
            d.code = code;
            // This call is the first held one, hence the 1 taken off. A delay of 10 holds this
            // call and the next 9, and the 11th releases the decision.
            d.frames = f - 1;
            if (block) d.block = *block;
            code = POSSCODE_DRIBBLE;
        }
    }
    // Runs after the reset of a release, so a released run is marked as current and passes freely
    // on the next frame. A dribble leaves the mark alone, since it may only stand for a held or
    // refused code.
    if (OnBallOngoing(code)) s.onBallCurrent[team] = code;
    else if (code != POSSCODE_DRIBBLE && code != kOnNone) s.onBallCurrent[team] = kOnCurrentNone;
    return code;
}

int Difficulty_ThrottleOffBall(VirtualPad *pad, int team, int slot, int code)
{
    if (!MatchEntities_IsValidTeam(team)) return code;
    MaybeResetThrottle(team, slot);
    Throttle &th = s.throttle[team];
    // Unlike the on-ball hold, this one counts down on every repeat, whoever has the ball.
    if (th.offBallCode == code && code != CPUDEFEND_NONE) {
        code = CPUDEFEND_NONE;
        VirtualPad_Neutralise(pad);
        if (--th.offBallFrames <= 0) ResetThrottle(team);
    } else {
        if (th.offBallFrames > 0 && --th.offBallFrames <= 0) ResetThrottle(team);
        if (code != CPUDEFEND_NONE) {
            const float r = Draw();
            float p = Difficulty_GetOffBallProbability(code, LevelOf(team));
            if (OffBallOngoing(code) && s.offBallCurrent[team] != kOffCurrentNone) p = 1.0f;
            if (slot == 0) p = 1.0f;
            if (r > p) {
                VirtualPad_Neutralise(pad);
                th.offBallCode = code;
                th.offBallFrames = kDifficultyHoldFrames;
                code = CPUDEFEND_NONE;
            }
        }
    }
    return Difficulty_DelayOffBall(code, team, slot, pad);
}

int Difficulty_DelayOffBall(int code, int team, int slot, VirtualPad *pad)
{
    if (!MatchEntities_IsValidTeam(team)) return code;
    OffBallDelay &d = s.offDelay[team];
    if (Possession_WasGainedLastFrame() || slot != d.slot) ResetDelays(team);
    d.slot = slot;
    if (d.active) {
        if (d.frames > 0) {
            code = CPUDEFEND_NONE;
            VirtualPad_Neutralise(pad);
            d.frames--;
        } else {
            code = d.code;
            *pad = d.pad;
            ResetDelays(team);
        }
    } else if (code != CPUDEFEND_NONE) {
        int f = Difficulty_GetOffBallDelay(code, LevelOf(team));
        if (OffBallOngoing(code) && s.offBallCurrent[team] != kOffCurrentNone) f = 0;
        if (slot != 0 && f > 0 && !s.modsDisabled) {
            d.active = 1;
            d.code = code;
            // The pad must be saved before it is neutralised below, or the release would hand back
            // an empty one.
            d.pad = *pad;
            d.frames = f - 1;
            VirtualPad_Neutralise(pad);
            code = CPUDEFEND_NONE;
        }
    } else {
        // A refused code arrives here as none, so with no delay pending it also ends the ongoing
        // marks of both kinds.
        ResetDelays(team);
    }
    if (code != CPUDEFEND_NONE) s.offBallCurrent[team] = OffBallOngoing(code) ? code : kOffCurrentNone;
    return code;
}

// Unlike Difficulty_ResetDelays, this also clears the stored pads and sets the remembered slots to
// 0.
void Difficulty_InitDelays()
{
    for (int t = 0; t < TEAMS; t++) {
        ResetDelays(t);
        VirtualPad_Clear(&s.offDelay[t].pad);
        s.onDelay[t].slot = s.offDelay[t].slot = 0;
        s.offBallCurrent[t] = kOffCurrentNone;
        s.onBallCurrent[t] = kOnCurrentNone;
    }
}

void Difficulty_ResetDelays()
{
    for (int t = 0; t < TEAMS; t++) ResetDelays(t);
}

int Difficulty_GetCurrentOnBallCode(int team) { return MatchEntities_IsValidTeam(team) ? s.onBallCurrent[team] : kOnCurrentNone; }
int Difficulty_GetCurrentOffBallCode(int team) { return MatchEntities_IsValidTeam(team) ? s.offBallCurrent[team] : kOffCurrentNone; }
// Counts a pending delay of either kind, so an off-ball delay clears the on-ball throttle as well.
int Difficulty_IsDelayActive(int team)
{
    return MatchEntities_IsValidTeam(team) && (s.onDelay[team].active || s.offDelay[team].active) ? 1 : 0;
}
