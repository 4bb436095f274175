/*
 * Holds each team's substitution slots and keeper request while play runs, then exchanges the men
 * when Substitution_ExecuteAll is called. A pending slot is turned into a man through the team
 * shape, goes through Substitution_Swap and ends as done, with an announcement when no kits
 * changed hands. The announcements are read in order with the getters and
 * Substitution_PopAnnouncement. Everything lives in one static state that Substitution_Init
 * resets. Apart from the scene and replay calls the hooks are called untested, so they must be
 * installed before anything is carried out.
 */
#include "game/match/Substitution.h"

#include "game/match/CpuSubs.h"
#include "game/match/Condition.h"
#include "game/match/FootballerModels.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchStats.h"
#include "game/match/TeamStats.h"

namespace {
SubstitutionHooks s_hooks;
}

void Substitution_SetHooks(const SubstitutionHooks *hooks) { s_hooks = hooks ? *hooks : SubstitutionHooks{}; }

namespace {

constexpr int kTeams = 2;
constexpr int kPitchSlots = 11;
constexpr int kSquadSlots = 16;
constexpr int kBenchSlots = 5;
constexpr SubstitutionSlot kFreeSlot = {-1, -1, SUBSTITUTION_FREE, 0};
constexpr SubstitutionAnnouncement kNoAnnouncement = {-1, -1, -1, 0};

struct Keeper {
    int32_t flag;
    int32_t slot;
};

struct State {
    SubstitutionSlot slots[kTeams][SUBSTITUTION_SLOTS];
    SubstitutionAnnouncement queue[SUBSTITUTION_ANNOUNCEMENTS];
    // The queue fills from the front and never wraps: entries from readIndex up to count are
    // unread, and readIndex stays at or below count. Only Substitution_ResetAll moves the two back
    // to 0.
    int32_t readIndex;
    int32_t count;
    Keeper keeper[kTeams];
    int32_t initialised;
};

State s;

bool ValidTeam(int team) { return team == 0 || team == 1; }
bool ValidIndex(int index) { return index >= 0 && index < SUBSTITUTION_SLOTS; }

int IsKeeperKit(const Man *m) { return s_hooks.manIsKeeperKit(m); }

// The kit, build and role of two characters change hands, and their skins
// are put on again.
void ExchangeKits(Man *a, Man *b) { s_hooks.manExchangeKits(a, b); }

void QueueAnnouncement(SubstitutionAnnouncement a)
{
    // Reading an entry does not free its place, since count does not go down before a reset. The
    // six places match two teams of three slots.
    if (s.count >= SUBSTITUTION_ANNOUNCEMENTS) return; // a full queue drops the newest
    s.queue[s.count++] = a;
}

void AddPending(int team, int offSlot, int onSlot, int extra)
{
    if (!ValidTeam(team)) return;
    for (SubstitutionSlot &slot : s.slots[team]) {
        if (slot.state != SUBSTITUTION_FREE) continue;
        slot = SubstitutionSlot{offSlot, onSlot, SUBSTITUTION_PENDING, extra};
        return;
    }
}

int CountState(int team, int state)
{
    if (!ValidTeam(team)) return 0;
    int n = 0;
    for (const SubstitutionSlot &slot : s.slots[team])
        if (slot.state == state) n++;
    return n;
}

int AnnouncementValid()
{
    if (s.readIndex >= s.count) return 0;
    const SubstitutionAnnouncement &a = s.queue[s.readIndex];
    return ValidTeam(a.team) && a.onSlot >= 0 && a.onSlot < kSquadSlots && a.offSlot >= 0 &&
           a.offSlot < kSquadSlots;
}

} // namespace

void Substitution_AddPending(int team, int offSlot, int onSlot) { AddPending(team, offSlot, onSlot, 0); }

void Substitution_AddPendingEx(int team, int offSlot, int onSlot, int extra)
{
    AddPending(team, offSlot, onSlot, extra);
}

void Substitution_SetSlot(int team, int index, int offSlot, int onSlot, int state, int extra)
{
    if (!ValidTeam(team) || !ValidIndex(index)) return;
    s.slots[team][index] = SubstitutionSlot{offSlot, onSlot, state, extra};
}

void Substitution_ClearSlot(int team, int index)
{
    if (ValidTeam(team) && ValidIndex(index)) s.slots[team][index] = kFreeSlot;
}

void Substitution_MarkDone(int team, int index, int kitExchanged)
{
    if (!ValidTeam(team) || !ValidIndex(index)) return;
    SubstitutionSlot &slot = s.slots[team][index];
    slot.state = SUBSTITUTION_DONE;
    if (kitExchanged) return;
    QueueAnnouncement(SubstitutionAnnouncement{slot.onSlot, s_hooks.teamShapeManInSlot(team, slot.offSlot), team, 1});
}

void Substitution_LimitSlots(int team, int left)
{
    if (!ValidTeam(team) || left < 0 || left > 2) return;
    // Works down from the last slot: left 1 marks slots 2 and 1 and keeps slot 0. A request still
    // pending in a marked slot is closed with it and will not be carried out.
    for (int i = SUBSTITUTION_SLOTS - 1; i >= left; i--) s.slots[team][i].state = SUBSTITUTION_DONE;
}

int Substitution_FindPending(int team)
{
    if (!ValidTeam(team)) return -1;
    for (int i = 0; i < SUBSTITUTION_SLOTS; i++)
        if (s.slots[team][i].state == SUBSTITUTION_PENDING) return i;
    return -1;
}

const SubstitutionSlot *Substitution_GetSlot(int team, int index)
{
    return ValidTeam(team) && ValidIndex(index) ? &s.slots[team][index] : nullptr;
}

int Substitution_CountPending(int team) { return CountState(team, SUBSTITUTION_PENDING); }
int Substitution_CountDone(int team) { return CountState(team, SUBSTITUTION_DONE); }
int Substitution_GetRemaining(int team) { return CountState(team, SUBSTITUTION_FREE); }

const SubstitutionAnnouncement *Substitution_GetAnnouncement()
{
    // Once all are read readIndex equals count, so the last entry is used. With an empty queue
    // count - 1 is -1 and entry 0 is returned, so the result is never null.
    int i = s.readIndex < s.count ? s.readIndex : s.count - 1;
    return &s.queue[i < 0 ? 0 : i];
}

int Substitution_GetAnnouncedOut(ManRef *out)
{
    if (!AnnouncementValid()) return 0;
    const SubstitutionAnnouncement &a = s.queue[s.readIndex];
    if (out) *out = ManRef{a.team, a.offSlot};
    return 1;
}

int Substitution_GetAnnouncedIn(ManRef *out)
{
    if (!AnnouncementValid()) return 0;
    const SubstitutionAnnouncement &a = s.queue[s.readIndex];
    if (out) *out = ManRef{a.team, a.onSlot};
    return 1;
}

void Substitution_PopAnnouncement()
{
    if (s.readIndex >= s.count) return;
    s.queue[s.readIndex++].state = 2;
}

void Substitution_FlushAnnouncements()
{
    while (s.readIndex < s.count) s.queue[s.readIndex++].state = 2;
}

void Substitution_RequestKeeperSwap(int team, int slot)
{
    if (ValidTeam(team)) s.keeper[team] = Keeper{1, slot};
}

int Substitution_HasKeeperSwap(int team) { return ValidTeam(team) ? s.keeper[team].flag : 0; }

int Substitution_GetKeeperSwap(int team)
{
    return ValidTeam(team) && s.keeper[team].flag ? s.keeper[team].slot : 0;
}

void Substitution_ClearKeeperSwap(int team)
{
    if (ValidTeam(team)) s.keeper[team] = Keeper{0, 0};
}

void Substitution_ExecuteAll()
{
    int plain = 0;
    for (int team = 0; team < kTeams; team++) {
        if (s.keeper[team].flag) {
            // The keeper swap comes before the substitutions, so these find the two men already in
            // their new places. Clearing the request keeps the next call from swapping them back.
            Substitution_SwapKeeper(team, s.keeper[team].slot);
            Substitution_ClearKeeperSwap(team);
        }
        plain += Substitution_ExecuteTeam(team);
        if (CpuSubs_HasTacticsChange(team)) {
            MatchEntities_SetFormationClamped(team, CpuSubs_GetTacticsFormation(team), 1);
            s_hooks.teamShapeRebuild(team);
            // Applied once: left set, every later stoppage would put this
            // formation back over any newer change.
            CpuSubs_ClearTacticsChange(team);
        }
    }
    if (plain > 0 && s_hooks.noteSubstitutions) s_hooks.noteSubstitutions(plain);
}

int Substitution_ExecuteTeam(int team)
{
    int plain = 0;
    // The search starts afresh each round, so every path through the body must mark its slot done;
    // a slot left pending would be found again and the loop would not end.
    for (int index = Substitution_FindPending(team); index >= 0; index = Substitution_FindPending(team)) {
        const SubstitutionSlot slot = s.slots[team][index];
        int off = s_hooks.teamShapeManInSlot(team, slot.offSlot);
        if (off < 0 || off >= kPitchSlots || slot.onSlot < kPitchSlots || slot.onSlot >= kSquadSlots) {
            // Names no man on the pitch or no substitute: used up, nothing
            // exchanged, nothing announced.
            s.slots[team][index].state = SUBSTITUTION_DONE;
            continue;
        }
        TeamStats_RecordSubstitution(team, slot.onSlot, off);
        int kit = Substitution_Swap(off, slot.onSlot, team);
        MatchStats_MoveToBench(team, off);
        s_hooks.teamSheetApplySubstitution(team, index);
        // Kit result 0 queues an announcement and counts as plain, 1 does neither. The -1 result
        // cannot occur, because the range test above already covers the one in Substitution_Swap.
        Substitution_MarkDone(team, index, kit == 1);
        if (kit != 1) plain++;
    }
    return plain;
}

int Substitution_Swap(int offSlot, int onSlot, int team)
{
    if (!ValidTeam(team) || offSlot < 0 || offSlot >= kPitchSlots || onSlot < kPitchSlots || onSlot >= kSquadSlots)
        return -1;

    s_hooks.matchPlayerSwapSlots(team, offSlot, onSlot);
    int32_t minutes = 0;
    MatchClock_GetMinutesSeconds(&minutes, nullptr);
    // The entry minute and the substituted-off mark are set while the condition records still go
    // by the old slots; Condition_Swap then exchanges the records. After the swap both marks would
    // land on the wrong man.
    Condition_SetEntryMinute(team, onSlot, minutes);
    Condition_SetSubstitutedOff(team, offSlot);
    Condition_Swap(team, onSlot, offSlot);

    const ManRef ref = {team, offSlot};
    const int bench = onSlot - kPitchSlots;
    Man *in = FootballerModels_GetBench(team, bench);
    Man *out = FootballerModels_Get(ref);
    int kit = 0;
    if (in && out) {
        s_hooks.manTakeOver(in, out);
        // Unequal when one man wears the keeper kit and the other does not, for instance an
        // outfield man coming on for the keeper. The exchange leaves the pitch place with the kind
        // of kit it had.
        if (IsKeeperKit(in) != IsKeeperKit(out)) {
            ExchangeKits(in, out);
            kit = 1;
        }
    }
    // The places are exchanged even when a character is missing, so a null moves along.
    // MatchEntities_BindMen has to follow once both are written, to pick up the new men.
    FootballerModels_Set(ref, in);
    FootballerModels_SetBench(team, bench, out);
    MatchEntities_BindMen();
    MatchEntities_SetManActive(ref, 1);
    s_hooks.keeperReachRebuildTeam(team);
    return kit;
}

void Substitution_SwapKeeper(int team, int slot)
{
    if (!ValidTeam(team) || slot < 1 || slot >= kPitchSlots) return;
    s_hooks.matchPlayerSwapSlots(team, 0, slot);
    Condition_Swap(team, 0, slot);

    const ManRef keeperRef = {team, 0};
    const ManRef otherRef = {team, slot};
    Man *keeper = FootballerModels_Get(keeperRef);
    Man *other = FootballerModels_Get(otherRef);
    if (keeper && other) {
        s_hooks.manTradePlaces(keeper, other);
        if (IsKeeperKit(keeper) != IsKeeperKit(other)) ExchangeKits(keeper, other);
    }
    FootballerModels_Set(keeperRef, other);
    FootballerModels_Set(otherRef, keeper);
    MatchEntities_BindMen();
    s_hooks.keeperReachRebuildTeam(team);
    if (s_hooks.resetReplay) s_hooks.resetReplay();
    if (s_hooks.setReplayRecording) s_hooks.setReplayRecording(1);
}

void Substitution_RestoreModels()
{
    for (int team = 0; team < kTeams; team++) {
        Man *men[kSquadSlots];
        // All 16 characters are collected before the first is registered again. Registering
        // overwrites places in the same tables, so reading them along the way could lose a man or
        // meet him twice.
        for (int i = 0; i < kPitchSlots; i++) men[i] = FootballerModels_Get(ManRef{team, i});
        for (int b = 0; b < kBenchSlots; b++) men[kPitchSlots + b] = FootballerModels_GetBench(team, b);

        for (Man *m : men) {
            if (!m) continue;
            int line = -1;
            // The first line-up slot with the same player id wins. A character whose player is in
            // none of the 16 is not registered again.
            for (int l = 0; l < kSquadSlots && line < 0; l++)
                if (s_hooks.matchPlayerPlayerId(team, l) == s_hooks.manPlayerId(m)) line = l;
            if (line < 0) continue;
            if (line >= kPitchSlots) {
                s_hooks.manSetVisible(m, 0);
                FootballerModels_SetBench(team, line - kPitchSlots, m);
                continue;
            }
            if (line != 0 && IsKeeperKit(m)) {
                // men still holds the order from before the restore, so this looks through the old
                // outfield places. The keeper kit goes to the first other man there whose player
                // has position 0, a goalkeeper.
                for (int i = 1; i <= 10; i++) {
                    Man *o = men[i];
                    if (o && o != m && s_hooks.worldDbPlayerPosition(s_hooks.manPlayerId(o), 0) == 0) {
                        ExchangeKits(m, o);
                        break;
                    }
                }
            } else if (line == 0 && !IsKeeperKit(m)) {
                // The keeper's place lacks the keeper kit: look among all 16 for an outfield
                // player wearing one and trade with him. A goalkeeper in his kit, such as a
                // reserve on the bench, is passed over and keeps it.
                for (Man *o : men) {
                    if (o && o != m && IsKeeperKit(o) && s_hooks.worldDbPlayerPosition(s_hooks.manPlayerId(o), 0) != 0) {
                        ExchangeKits(m, o);
                        break;
                    }
                }
            }
            s_hooks.manSetVisible(m, 1);
            FootballerModels_Set(ManRef{team, line}, m);
        }
    }
    MatchEntities_BindMen();
}

void Substitution_ResetAll()
{
    // Keeper requests are left alone here; Substitution_Init clears them separately.
    for (auto &team : s.slots)
        for (SubstitutionSlot &slot : team) slot = kFreeSlot;
    for (SubstitutionAnnouncement &a : s.queue) a = kNoAnnouncement;
    s.readIndex = 0;
    s.count = 0;
}

void Substitution_ResetSlots(int team)
{
    for (int t = 0; t < kTeams; t++) {
        // With team 0, t = 1 is skipped; with -1 the test never holds and both teams are cleared.
        // The announcement queue is not touched.
        if (ValidTeam(team) && t != team) continue;
        for (SubstitutionSlot &slot : s.slots[t]) slot = kFreeSlot;
    }
}

void Substitution_Init()
{
    s.initialised = 1;
    Substitution_ResetAll();
    Substitution_ClearKeeperSwap(0);
    Substitution_ClearKeeperSwap(1);
}

void Substitution_DeInit()
{
    Substitution_ResetAll();
    s.initialised = 0;
}

int Substitution_IsInitialised() { return s.initialised; }
