#include "game/ai/AISchedule.h"

#include "game/actions/ManFlags.h"
#include "game/actions/ManState.h"
#include "game/characters/FootballerAnim.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"

namespace {

constexpr int kModeHolder = 1;
constexpr int kModePass = 2;
constexpr int kModeLoose = 5;
constexpr int kModeNone = 6;
constexpr int kReceiverFlag = 12;

int s_mode = kModeNone;
int s_modeChanged;

void SetMode(int mode)
{
    s_mode = mode;
    s_modeChanged = 1;
}

// The man a pass to a man is played to; null for a pass into space.
Footballer *Receiver()
{
    if (!Possession_IsPassToMan()) return nullptr;
    const ManRef r = Possession_GetPassTargetRef();
    return MatchEntities_GetManChecked(r.team, r.slot);
}

bool PassJustStarted()
{
    return Possession_GetPassStartedLastFrame() && Possession_GetPassKind() == 0 && Receiver() &&
           !Possession_WasDeflectedLastFrame();
}

bool HolderInControl()
{
    Footballer *h = Possession_GetHolder();
    return h && Footballer_GetTouchFlag(h) && Footballer_GetTouchFlag2(h) && FootballerAnim_IsFree(h) &&
           !Possession_WasDeflectedLastFrame();
}

// The pass is over once it was touched and nobody has the ball, or its
// receiver gave up his job.
bool PassBroken()
{
    Footballer *r = Receiver();
    if (!r || Footballer_GetBrainState(r) != 1) return true;
    return Possession_IsTouchedSincePass() && !Possession_HasTeamPossession() && !Possession_HasContactMan();
}

// Every man's brain state 0 (`all`), or only the receivers' when no pass is
// being played (the possession module may have ended it).
void ClearStates(bool all)
{
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) {
            Footballer *f = MatchEntities_GetMan(t, m);
            if (f && (all || Footballer_GetBrainState(f) == 1)) ManState_Leave(f);
        }
}

void AssignReceiver()
{
    Footballer *r = Receiver();
    if (!r || !Possession_GetPassStartedLastFrame()) return;
    const int team = Footballer_GetTeam(r), slot = Footballer_GetSlot(r);
    if (FootballerAnim_IsFlag21(r)) {
        ManState_Leave(r);
        return;
    }
    if (MatchEntities_IsManActive(team, slot) && ManFlags_TestEffective(team, slot, kReceiverFlag) &&
        Footballer_GetBrainState(r) != 1)
        ManState_EnterBrainState(r, 1);
}

} // namespace

void AISchedule_PostEvent(int event) { SetMode(event); }

int AISchedule_GetMode() { return s_mode; }
int AISchedule_ModeChanged() { return s_modeChanged; }

void AISchedule_Init()
{
    s_mode = kModeNone;
    s_modeChanged = 0;
}
void AISchedule_InitThinkOrder() {}
void AISchedule_Restart() {}
void AISchedule_RestartThinkOrder() {}
void AISchedule_FrameStart() { s_modeChanged = 0; }
void AISchedule_RestartReset()
{
    s_mode = kModeNone;
    s_modeChanged = 0;
}

void AISchedule_Update()
{
    const int state = MatchPhase_GetState();
    if (state != MATCHSTATE_RESTART_PENDING && state != MATCHSTATE_IN_PLAY) return;
    const int old = s_mode;
    // Every new pass is a change (a new receiver); the other modes only
    // when they differ.
    if (PassJustStarted())
        SetMode(kModePass);
    else if (HolderInControl()) {
        if (s_mode != kModeHolder) SetMode(kModeHolder);
    } else if (s_mode == kModePass && PassBroken())
        SetMode(kModeLoose);
    if (s_modeChanged) {
        ClearStates(true);
        if (s_mode == kModeLoose && old == kModePass) Possession_ReleaseHolder();
    }
    if (s_mode == kModePass)
        AssignReceiver();
    else
        ClearStates(false);
}

void AISchedule_Reset() {}
void AISchedule_ResetThinkOrder() {}
