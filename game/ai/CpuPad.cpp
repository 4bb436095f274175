/*
 * Plays virtual pads for computer-driven men as button and stick input. CpuPad_UpdateAll goes
 * through the men, takes a man's pad from the possessor brain if he is the watched holder or from
 * the store otherwise, and CpuPad_Feed turns it into down flags, button events and a move for the
 * action requests. The store outlives a feed: a pad is played again on later updates until it is
 * overwritten through CpuPad_GetManPad or cleared by CpuPad_Init. Feeding needs the enable flag at
 * 1, which CpuPad_Init sets.
 */
#include "game/ai/CpuPad.h"

#include "game/actions/ActionRequest.h"
#include "game/actions/ManAction.h"
#include "game/ai/HolderWatch.h"
#include "game/ai/PossessorBrain.h"
#include "game/ai/TacticsSwap.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadInput.h"
#include "game/control/PowerBar.h"
#include "game/keeper/GKPosition.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"

namespace {

constexpr int TEAMS = 2;
constexpr int MEN = 11;

struct State {
    VirtualPad pads[TEAMS][MEN];
    int padsEnabled;
};

State s = [] {
    State st{};
    for (auto &team : st.pads)
        for (VirtualPad &p : team) VirtualPad_Clear(&p);
    return st;
}();

bool NotIdle(int32_t v) { return v != kPadIdle; }

} // namespace

void CpuPad_Init()
{
    s.padsEnabled = 1;
    // Every match starts from the store as the program built it: a keeper
    // fed from the store while engaged must not replay a pad left from an
    // earlier match.
    for (auto &team : s.pads)
        for (VirtualPad &p : team) VirtualPad_Clear(&p);
}
void CpuPad_Reset() {}
void CpuPad_SetEnabled(int flag) { s.padsEnabled = flag; }
int CpuPad_IsEnabled() { return s.padsEnabled; }

VirtualPad *CpuPad_GetManPad(int team, int slot)
{
    if (team < 0 || team >= TEAMS || slot < 0 || slot >= MEN) return nullptr;
    // Points into the store itself, so what the caller writes is what the next CpuPad_UpdateAll
    // copies for this man.
    return &s.pads[team][slot];
}

// The slot comes first here, unlike in the neighbouring functions. A keeper under CONTROL_KEEPER
// is driven only while he holds the ball or is engaged.
int CpuPad_IsPadDriven(int slot, int team)
{
    const int mode = ActiveMan_GetControlMode(team, slot);
    int driven = mode == CONTROL_CPU_SLOT;
    if (slot == 0 && mode == CONTROL_KEEPER) {
        const bool holds = Possession_HasHolder() && Possession_GetHolderSlot() == 0 && Possession_GetTeam() == team;
        driven = (holds || GKPosition_IsKeeperEngaged(team)) ? 1 : 0;
    }
    return driven;
}

int CpuPad_IsHolderMate(int team, int slot)
{
    return Possession_HasHolder() && Possession_GetTeam() == team && Possession_GetHolderSlot() != slot ? 1 : 0;
}

void CpuPad_PreloadPower(int team, const VirtualPad *pad)
{
    // The bar is reset before the press, so the preload does not build on an earlier kick. Button
    // 5 wins over 7, and 0 is passed when both are idle.
    PowerBar_Reset(team);
    int button = 0;
    if (NotIdle(pad->button5)) button = 5;
    else if (NotIdle(pad->button7)) button = 7;
    PowerBar_Press(team, button, nullptr);
    PowerBar_SetKickVariant(team, NotIdle(pad->button10) ? 1 : 0);
    PowerBar_SetPower(team, pad->power);
}

// Order matters: flags and hold times are cleared, then power and situation are prepared, then the
// down flags, the events and the move follow. May set button 11 to idle in the pad it is given.
void CpuPad_Feed(VirtualPad *pad, int team, int slot)
{
    Footballer *man = MatchEntities_GetMan(team, slot);
    if (!man) return;
    BallState *ball = MatchEntities_GetBallAt(0);
    // Button 13 wins over button 11.
    if (NotIdle(pad->button13) && NotIdle(pad->button11)) pad->button11 = kPadIdle;
    ActionRequest_ClearButtonsDown();
    // The computer never accumulates hold time.
    ActionRequest_ClearHoldTimes();
    if (pad->aim) CpuPad_PreloadPower(team, pad);
    ActionRequest_BuildSituation(man);

    const struct {
        int button;
        int32_t value;
    } down[] = {{5, pad->button5},   {6, pad->button6},   {4, pad->button4},  {7, pad->button7},
                {10, pad->button10}, {12, pad->button12}, {11, pad->button11}};
    // All down flags are set before the first event, so buttons such as 10 and 12 are already
    // marked when 5 or 7 is dispatched.
    for (const auto &d : down)
        if (NotIdle(d.value)) ActionRequest_SetButtonDown(d.button);

    const struct {
        int button;
        int32_t value;
    } events[] = {{5, pad->button5}, {6, pad->button6}, {4, pad->button4}, {7, pad->button7}};
    for (const auto &e : events) {
        if (!NotIdle(e.value)) continue;
        // With aim set, a held button is sent as a release, its power having been preloaded above;
        // without aim it is sent as down. Any other value that is not idle counts as a press.
        if (e.value == kPadHeld) {
            if (pad->aim) ActionRequest_DispatchReleased(2, e.button, ball, man);
            else ActionRequest_DispatchDown(2, e.button, ball, man);
        } else {
            ActionRequest_DispatchPressed(2, e.button, ball, man);
        }
    }
    // A held button 10 only counts as down; 12 and 11 send no events.
    if (pad->button10 == kPadPressed) ActionRequest_DispatchPressed(2, 10, ball, man);
    if (pad->button13 == kPadPressed) ActionRequest_DispatchPressed(2, 13, ball, man);
    else if (pad->button13 == kPadHeld) ActionRequest_DispatchDown(2, 13, ball, man);

    // A save the keeper's planner has just posted is not yet played: a plain
    // move from the pad would replace it and the save would start late.
    const int32_t posted = ManAction_GetActionCode(man);
    const bool savePending = ManAction_IsActionPending(man) &&
                             (posted == ACTION_KEEPER_PLAN || posted == ACTION_KEEPER_SAVE);
    if (!pad->noMove && !savePending) {
        const int m = PossessorBrain_GetPadMoveMode(team);
        // Only modes 1 and 2 are passed on; everything else becomes 0.
        const int mode = (m == 1 || m == 2) ? m : 0;
        ActionRequest_DispatchMove(2, ball, man, &pad->stick, nullptr, nullptr, nullptr, mode);
    }
}

void CpuPad_UpdateAll()
{
    VirtualPad work;
    VirtualPad_Clear(&work);
    if (g_tweak.disableAi) return;
    const int teamInPossession = Possession_HasTeamPossession() ? 1 : 0;
    int watchTeam = -1, watchSlot = -1;
    HolderWatch_GetHolder(&watchTeam, &watchSlot);
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY || s.padsEnabled != 1) return;

    const int teams = MatchEntities_GetTeamCount();
    for (int t = 0; t < teams && t < TEAMS; t++) {
        const int men = MatchEntities_GetMenCount(t);
        for (int slot = 0; slot < men && slot < MEN; slot++) {
            const int driven = CpuPad_IsPadDriven(slot, t);
            // While a team has a holder, only he of that team is fed.
            if (Possession_HasHolder() && Possession_GetTeam() == t && Possession_GetHolderSlot() != slot) continue;
            if (!driven) continue;
            VirtualPad_Reset(&work);
            if (teamInPossession && t == watchTeam && slot == watchSlot) {
                PossessorBrain_GetPad(&work, t);
                if (g_tweak.stopCpuPossessorControls) {
                    work.stick.x = work.stick.y = work.stick.z = 0.0f;
                    work.button6 = work.button7 = work.button5 = work.button4 = kPadIdle;
                    work.button10 = work.button12 = work.button11 = work.button13 = kPadIdle;
                }
            } else {
                // A copy, so the button 11 change in CpuPad_Feed does not reach the store.
                work = s.pads[t][slot];
            }
            CpuPad_Feed(&work, t, slot);

            Footballer *man = MatchEntities_GetMan(t, slot);
            // The override is looked at after the normal feed, and only when the man then has no
            // pending request. Its stick is used only with noMove set and is cut to whole numbers
            // towards zero, 0.9 becoming 0.
            if (man && !ManAction_IsRequestPending(man) && TacticsSwap_HasOverride(t)) {
                TacticsSwap_GetOverridePad(&work, t);
                if (work.noMove) {
                    PadInput_UpdateRoutineStick(t, static_cast<int>(work.stick.x), static_cast<int>(work.stick.z), -1);
                }
                TacticsSwap_OnOverrideApplied(t);
            }
        }
    }
}
