/*
 * Follows the created player through a match by searching both teams again on each update, so a
 * change of slot or a substitution is picked up without an event. Start sets the baseline, and
 * Update then refreshes his place, the tick counters and the focus mode. The getters, the minutes
 * and the stored statistics all read that one shared state.
 */
#include "game/data/CareerPlayer.h"

#include "game/data/CustomSquad.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/TeamStats.h"

namespace {
struct State {
    Footballer *man;
    int32_t team, slot, squadIndex;
    int32_t onPitch, playedThisMatch;
    int32_t focusMode, focusAllowed;
    int32_t ticksOnPitch, ticks;
};
State s;

// The first match in team and slot order wins; the outputs are left alone when nobody matches.
bool Find(int *outTeam, int *outSlot)
{
    for (int t = 0; t < 2; t++)
        for (int slot = 0; slot <= 10; slot++) {
            if (!MatchEntities_IsManActive(t, slot)) continue;
            if (CustomSquad_IsCreatedPlayer(WorldDb_GetPlayerKey(MatchPlayer_GetPlayerId(t, slot)))) {
                *outTeam = t;
                *outSlot = slot;
                return true;
            }
        }
    return false;
}

void Store(bool found, int team, int slot)
{
    s.man = found ? MatchEntities_GetMan(team, slot) : nullptr;
    // Where he was last seen stays known after he leaves, so his match can
    // still go to his career record.
    if (found) {
        s.team = team;
        s.slot = slot;
    }
    s.onPitch = found ? 1 : 0;
    if (found) s.playedThisMatch = 1;
    s.focusAllowed = MatchInfo_CountActivePorts() == 1 ? 1 : 0;
}
} // namespace

void CareerPlayer_Start()
{
    int team = -1, slot = -1;
    const bool found = Find(&team, &slot);
    // Store keeps the old team and slot when he isn't found, so the previous match's values must
    // be cleared first.
    s.team = s.slot = -1;
    Store(found, team, slot);
    s.squadIndex = found ? MatchPlayer_GetSquadIndex(team, slot) : -1;
    s.focusMode = (found && s.focusAllowed) ? 1 : 0;
    // Store has just set this for a man who was found, so it is cleared again: he counts as having
    // played only from the first update that finds him.
    s.playedThisMatch = 0;
    s.ticksOnPitch = 0;
    s.ticks = 0;
}

void CareerPlayer_Update()
{
    int team = -1, slot = -1;
    const bool found = Find(&team, &slot);
    if (found) {
        s.squadIndex = MatchPlayer_GetSquadIndex(team, slot);
        s.ticksOnPitch++;
    } else if (s.focusAllowed) {
        s.focusMode = 0;
    }
    // Read before Store overwrites it. Focus comes on only when the man changes, so a mode the
    // user has set isn't undone on every tick.
    Footballer *previous = s.man;
    Store(found, team, slot);
    if (found && s.man != previous && s.focusAllowed) s.focusMode = 1;
    // Has to follow Store, which works out focusAllowed afresh on each update and would otherwise
    // lift the shoot-out's ban.
    if (MatchPhase_GetPeriod() == MATCHPERIOD_SHOOTOUT) {
        if (s.focusAllowed) s.focusMode = 0;
        s.focusAllowed = 0;
    }
    s.ticks++;
}

void CareerPlayer_Reset() {}

Footballer *CareerPlayer_GetMan() { return s.man; }
int CareerPlayer_IsOnPitch() { return s.onPitch; }
int CareerPlayer_WasOnPitch() { return s.playedThisMatch; }
int CareerPlayer_GetTeam() { return s.team; }
int CareerPlayer_GetSlot() { return s.slot; }
int CareerPlayer_GetSquadIndex() { return s.squadIndex; }
// The man is tested too, because team and slot keep their last values after he leaves.
int CareerPlayer_Is(int team, int slot) { return (s.man && s.team == team && s.slot == slot) ? 1 : 0; }
int CareerPlayer_GetFocusMode() { return s.focusMode; }
int CareerPlayer_IsFocusAllowed() { return s.focusAllowed; }

int CareerPlayer_SetFocusMode(int mode)
{
    const int previous = s.focusMode;
    if (s.focusAllowed) s.focusMode = mode;
    return previous;
}

void CareerPlayer_ToggleFocus()
{
    if (s.focusAllowed) s.focusMode = s.focusMode ? 0 : 1;
}

int CareerPlayer_GetMinutesPlayed()
{
    // 2700 of 5400 ticks is a share of 0.5, which at 90 minutes gives 45; fractions are cut off.
    // Before the first update the share is 0, which avoids dividing by zero.
    const float share = s.ticks != 0 ? static_cast<float>(s.ticksOnPitch) / static_cast<float>(s.ticks) : 0.0f;
    return static_cast<int>(share * static_cast<float>(MatchClock_ToMinutes(MatchClock_GetSeconds())));
}

void CareerPlayer_StoreStats()
{
    // Works after he has gone off as well, since the team and squad index last seen are kept.
    if (s.playedThisMatch) TeamStats_StoreCareerStats(s.team, s.squadIndex);
}

int CareerPlayer_GetHumanTeamLevel() { return CAREERPLAYER_HUMAN_TEAM_LEVEL; }
void CareerPlayer_OnEvent(int) {}
