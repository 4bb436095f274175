/*
 * Chooses move targets for the men and starts them moving. The update picks one of two passes by
 * the set-piece stage; both write into a shared target table, and StartMove hands the footballer
 * his entry and may post a locomotion action. In open play the target comes from a fixed order of
 * sources, and a deselected man can be held idle by a flag and a timer. A target must be stored
 * before the man is moved.
 */
#include "game/ai/IdleMen.h"

#include "game/actions/ManAction.h"
#include "game/actions/MoveChoice.h"
#include "game/actions/AnimProp.h"
#include "game/ai/CpuPad.h"
#include "game/ai/MarkRunners.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/TeamPosition.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PassTarget.h"
#include "game/control/Selection.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/Angle.h"
#include "game/match/FootballerAnim.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceShape.h"
#include "game/rules/StoppageReaction.h"

#include <cmath>

namespace {

constexpr Vector4 kIdle{0.0f, 0.0f, 0.0f, 1.0f};

Vector4 s_target[2][11];
int s_deselected[2][11];
int s_idleMs[2][11];

bool Ok(int team, int man) { return team >= 0 && team < 2 && man >= 0 && man < 11; }

int ModeOf(int team, int man) { return ActiveMan_GetControlMode(team, man); }

// About 5.7 degrees; a smaller remaining turn does not hold back the next move.
constexpr float kTurnPlayedOut = 0.1f; // radians

// How far the man's current animation has still to turn him.
float TurnLeft(const Footballer *f)
{
    return std::fabs(Angle_Wrap(Footballer_GetEndHeading(f) - Footballer_GetHeading(f)));
}

// Puts the man on his way: the target, and a locomotion when his animation
// may be cut (a move posted every frame would queue behind the one playing).
void StartMove(Footballer *f, int team, int man)
{
    if (!f || Selection_IsUnselectable(f)) return;
    if (g_tweak.stopReceieversPassing && man != 0) {
        const BallState *ball = MatchEntities_GetBall();
        const ManRef *r = PassTarget_GetReceiver();
        if (ball && !Ball_IsPlaced(ball) && r && r->slot == man) return;
    }
    // The target is refreshed even when the tests below keep the current animation, so a man in
    // mid-clip already has the new one.
    Footballer_SetTargetPosition(f, &s_target[team][man]);
    const Man *m = Footballer_GetMan(f);
    if (!AnimProp_IsCurrentFinishing(m) && !AnimProp_IsCurrentFlag4OrFresh(m)) return;
    // A standing clip the last choice gave a turn is his turn toward the
    // target: the next choice starts from where it ends, so it plays out.
    if (!AnimProp_IsCurrentFinishing(m) && TurnLeft(f) > kTurnPlayedOut) return;
    if (!MoveChoice_ChooseMove(f)) return;
    ManAction_PostAction(f, ACTION_LOCOMOTION);
}

void OpenPlayPass()
{
    const int restart = SetPieceState_IsInProgress();
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        if (MatchEntities_IsShootOutMode(t)) continue;
        // The team facing a restart starts with the flag set, which lets its men through the
        // control-mode test below whatever their mode.
        int flag = restart && SetPieceState_GetTeam() != t ? 1 : 0;
        const int men = MatchEntities_GetMenCount(t);
        for (int m = 1; m < men && m < 11; m++) {
            const int mode = ModeOf(t, m);
            if (CpuPad_IsHolderMate(t, m) && mode == CONTROL_CPU_SLOT) flag = 1;
            // Asked before the active and control tests, because the call also stores the target
            // and can advance the idle timer. Both are kept up even for a man who is not moved
            // this frame.
            const int got = IdleMen_GetTarget(&s_target[t][m], t, m);
            if (!got || !MatchEntities_IsManActive(t, m)) continue;
            if (mode != CONTROL_CPU && !flag) continue;
            const Footballer *f = MatchEntities_GetMan(t, m);
            if (!f || Footballer_IsExcluded(f)) continue;
            // The receiver of a pass in flight is left to meet the ball.
            if (Possession_IsPassInFlight() && Possession_GetPassTargetTeam() == t && Possession_GetPassTargetSlot() == m)
                continue;
            IdleMen_MoveMan(t, m);
        }
    }
}

void SetPiecePass(int stage)
{
    if (stage != SETPIECESEQ_STOPPED && stage != SETPIECESEQ_WALKING && stage != SETPIECESEQ_SET) return;
    const int restartTeam = SetPieceState_GetTeam();
    const int type = SetPieceState_GetRestartType();
    const int taker = SetPieceState_GetTaker();
    const int receiver = SetPieceState_GetReceiver();
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        const int men = MatchEntities_GetMenCount(t);
        for (int m = 0; m < men && m < 11; m++) {
            if (!MatchEntities_IsManActive(t, m)) continue;
            Footballer *f = MatchEntities_GetMan(t, m);
            if (!f || FootballerAnim_IsFlag21(f)) continue;
            const bool isTaker = t == restartTeam && m == taker;
            if (stage == SETPIECESEQ_SET) {
                // Once the restart is set, the keeper and the taker are left alone and the others
                // move only if the shape has a target for them.
                if (m == 0 || isTaker) continue;
                if (SetPieceShape_GetManTarget(ManRef{t, m}, &s_target[t][m])) StartMove(f, t, m);
                continue;
            }
            if (isTaker) {
                // When the keeper holds the ball the taker gets no new spot, and the test further
                // down also skips StartMove for him.
                if (type != RESTART_KEEPER_HOLDS) SetPieceState_GetTakerSpot(&s_target[t][m]);
            } else if (t == restartTeam && m == receiver) {
                SetPieceState_GetTargetSpot(&s_target[t][m]);
            } else {
                SetPiecePos_GetManTarget(&s_target[t][m], t, m);
            }
            // Comes before the keeper test, so an enlisted man gets the position step in place of
            // a locomotion even when he is man 0.
            if (StoppageReaction_IsEnlisted(ManRef{t, m})) {
                ManAction_PostAction(f, ACTION_SET_PIECE_POSITION_STEP);
                continue;
            }
            if (m == 0 || (isTaker && type == RESTART_KEEPER_HOLDS)) continue;
            StartMove(f, t, m);
        }
    }
}

} // namespace

void IdleMen_ResetTargets()
{
    for (auto &team : s_target)
        for (Vector4 &v : team) v = kIdle;
}

void IdleMen_Init()
{
    IdleMen_ResetTargets();
    for (int t = 0; t < 2; t++)
        for (int m = 1; m < 11; m++) s_deselected[t][m] = s_idleMs[t][m] = 0;
}

void IdleMen_SetDeselected(int team, int man, int flag)
{
    if (Ok(team, man)) s_deselected[team][man] = flag ? 1 : 0;
}

int IdleMen_IsDeselected(int team, int man) { return Ok(team, man) ? s_deselected[team][man] : 0; }

void IdleMen_GetMoveTarget(Vector4 *out, int team, int man)
{
    if (out) *out = Ok(team, man) ? s_target[team][man] : kIdle;
}

int IdleMen_GetTarget(Vector4 *out, int team, int man)
{
    if (!out || !Ok(team, man)) return 0;
    // The lookups work on a copy, so one that fails cannot disturb the caller's point. The first
    // source to answer wins: set-piece shape, run, mark, then team position.
    Vector4 v = *out;
    if (SetPieceShape_GetManTarget(ManRef{team, man}, &v)) {
        *out = v;
        // A man with a definite job no longer waits, so each of the first three sources drops the
        // deselected flag.
        s_deselected[team][man] = 0;
        return 1;
    }
    const PlayerRunSlot *run = PlayerRuns_GetSlot(team, man);
    if (run) {
        *out = run->target;
        s_deselected[team][man] = 0;
        return 1;
    }
    if (MarkRunners_GetMarkingPosition(&v, team, man)) {
        *out = v;
        s_deselected[team][man] = 0;
        return 1;
    }
    // Waiting needs both the assistance and the flag; otherwise he gets his team position at once,
    // and the flag is left alone.
    if (!PlayerAI_UseLooseBallAssist(nullptr, team) || !s_deselected[team][man]) {
        TeamPosition_GetTarget(out, team, man);
        return 1;
    }
    s_idleMs[team][man] += FrameTiming_GetMsPerFrame();
    // The limit must be exceeded. From zero, with 16 ms frames and a limit of 500, 32 calls reach
    // 512 and clear the flag; that call still returns 0, and the next one can give him a target.
    if (s_idleMs[team][man] > g_tweak.deSelectedPlayerIdleTimeMs) {
        s_deselected[team][man] = 0;
        s_idleMs[team][man] = 0;
    }
    return 0;
}

void IdleMen_MoveMan(int team, int man)
{
    if (!Ok(team, man) || man == 0) return;
    Footballer *f = MatchEntities_GetMan(team, man);
    if (!f || Footballer_IsRunning(f)) return;
    const int mode = ModeOf(team, man);
    const bool may = mode == CONTROL_CPU || SetPieceState_IsInProgress() ||
                     (CpuPad_IsHolderMate(team, man) && mode == CONTROL_CPU_SLOT);
    if (may) StartMove(f, team, man);
}

void IdleMen_Update()
{
    const int stage = SetPieceSeq_GetStage();
    if (stage != SETPIECESEQ_IN_PLAY) {
        SetPiecePass(stage);
    } else {
        OpenPlayPass();
    }
}
