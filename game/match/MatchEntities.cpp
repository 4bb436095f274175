/*
 * Owns the state shared by a match: both teams' men, the ball, the kick record, per-team flags and
 * the tactics read from the team sheets. Everything lives in one static store, reached through
 * functions that check the team and slot and return a neutral value when they are out of range.
 * Team-sheet, team-shape and port data come in through a hook table, which has to be set before
 * MatchEntities_InitMatch. That call resets the store, picks routines and loads formations. In
 * each frame MatchEntities_FrameStart clears the short-lived flags, touch events are then latched,
 * and MatchEntities_PublishTouchEvents makes them readable.
 */
#include "game/match/MatchEntities.h"

#include "Core/system/CRand.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerModels.h"

#include <cstring>

namespace {

MatchEntitiesHooks s_hooks = {};

} // namespace

// The table is copied, so the caller's struct need not outlive the call; null empties it. The
// hooks are called without a null test, so each one used must be filled in before routines,
// formations or tactics are loaded.
void MatchEntities_SetHooks(const MatchEntitiesHooks *hooks) { s_hooks = hooks ? *hooks : MatchEntitiesHooks{}; }

namespace {
constexpr int TEAMS = 2;
constexpr int SLOTS = 11;
constexpr float kTuningStart[3] = {3.66f, 2.0f, 4.0f};
// Direction-pad position p reads team-sheet entry kPadEntry[p].
constexpr int kPadEntry[4] = {2, 0, 3, 1};

struct Store {
    Footballer men[TEAMS][SLOTS];
    KickRecord kick;
    BallState ball;
    float tuning[3];
    int chaserFlag[TEAMS], chaserSlot[TEAMS];
    int keeperModeFlag[TEAMS], keeperMode[TEAMS];
    int keeperHolding, keeperHoldingTeam;
    int touchMode;
    int sprintDribble;
    int controlGained, ballTouched;
    // Touch events gather in the latches during a frame; controlGained and ballTouched hold the
    // last published result.
    int latchPending, latchKind, controlLatch, touchLatch;
    int passEval;
    int teamCount, menTotal;
    int active[TEAMS][SLOTS];
    int menPerTeam[TEAMS];
    int teamHeld[TEAMS];
    int attackSign[TEAMS];
    // formation is the one in use and selectedFormation the one to return to when a routine ends.
    // baseFormation stands in when formation is 12.
    int formation[TEAMS], selectedFormation[TEAMS], altFormation[TEAMS][2], baseFormation[TEAMS];
    int activeRoutine[TEAMS];
    int routines[TEAMS][4];
    int keeperPractice;
    int shootOut[TEAMS];
    // A slot of the other team, -1 for nobody to mark, or 11 when the marked player was not found
    // there.
    int markTarget[TEAMS][SLOTS];
    int roleOption[TEAMS][SLOTS];
    SlotTactics slotTactics[TEAMS][SLOTS];
    int takers[TEAMS][5];
    // A snapshot of the active flags, renewed only by MatchEntities_BuildActiveList.
    ManRef activeList[TEAMS * SLOTS];
    int8_t activeCount;
    // Every man, active or not, filled by MatchEntities_Reset.
    ManRef fullList[TEAMS * SLOTS];
    uint8_t fullCount;
};
// Gives usable team sizes and active flags before any reset, so the slot checks already work. Both
// walking lists are still empty at this point, so iteration finds nobody until
// MatchEntities_Reset.
Store s = [] {
    Store st{};
    st.teamCount = TEAMS;
    st.menTotal = TEAMS * SLOTS;
    st.menPerTeam[0] = st.menPerTeam[1] = SLOTS;
    for (auto &team : st.active)
        for (int &a : team) a = 1;
    return st;
}();

bool ValidTeam(int team) { return team >= 0 && team < TEAMS; }
// The slot limit is the team's own count, so a team with fewer men would reject its unused slots
// as well.
bool Valid(int team, int slot) { return ValidTeam(team) && slot >= 0 && slot < s.menPerTeam[team]; }

int OtherSide(int team) { return team == 0 ? 1 : 0; }

// A team counts as human when at least one of the four ports is on its side.
bool IsHumanTeam(int team)
{
    for (int port = 0; port < 4; port++)
        if (s_hooks.matchInfoPortEntry(port)->side == team) return true;
    return false;
}

void ReadRoutines(int team)
{
    int side = MatchEntities_TeamToSide(team);
    // Position 0 reads sheet entry 2; a choice of 3 there is stored as routine 4.
    for (int p = 0; p < 4; p++) s.routines[team][p] = MatchEntities_ChoiceToRoutine(s_hooks.teamSheetRoutine(side, kPadEntry[p]));
}

// Slot tactics of a team for a formation, through the shape's slot map
// when it is in force.
void LoadSlotTactics(int team, int formation, const int *menBySlot)
{
    int side = MatchEntities_TeamToSide(team);
    bool mapped = s_hooks.teamShapeIsSlotMapInForce() != 0;
    for (int slot = 0; slot < SLOTS; slot++) {
        // A map entry outside 0 to 10 falls back to the slot's own number, which keeps the sheet
        // lookup in range.
        int src = (mapped && menBySlot[slot] >= 0 && menBySlot[slot] < SLOTS) ? menBySlot[slot] : slot;
        // Only formation 12 takes its slot tactics from the sheet; every other formation gets
        // zeros.
        if (formation == 12) s.slotTactics[team][slot] = SlotTactics{s_hooks.teamSheetSlotTacticA(side, src), s_hooks.teamSheetSlotTacticB(side, src)};
        else s.slotTactics[team][slot] = SlotTactics{0, 0};
    }
}

// Shared step of all the walks. index is the next entry to read, while team and slot name the man
// just returned. At the end of the list, end becomes 1 and team and slot keep the last man, so
// callers must go by the null result.
Footballer *Walk(ManIterator *it, const ManRef *list, int count)
{
    if (!it) return nullptr;
    if (it->index >= count) {
        it->end = 1;
        return nullptr;
    }
    it->team = list[it->index].team;
    it->slot = list[it->index].slot;
    it->index++;
    it->end = 0;
    return &s.men[it->team][it->slot];
}
} // namespace

Footballer *MatchEntities_GetMan(int team, int slot) { return Valid(team, slot) ? &s.men[team][slot] : nullptr; }
Footballer *MatchEntities_GetManByRef(ManRef ref) { return MatchEntities_GetMan(ref.team, ref.slot); }
Footballer *MatchEntities_GetManChecked(int team, int slot) { return MatchEntities_GetMan(team, slot); }
int MatchEntities_IsValidSlot(int team, int slot) { return Valid(team, slot) ? 1 : 0; }

// For an invalid slot the output is left untouched, so the caller should give it a value
// beforehand.
void MatchEntities_GetManPosition(Vector4 *out, int team, int slot)
{
    if (Valid(team, slot) && out) *out = s.men[team][slot].position;
}

BallState *MatchEntities_GetBall() { return &s.ball; }
BallState *MatchEntities_GetBallAt(int index) { return index == 0 ? &s.ball : nullptr; }
KickRecord *MatchEntities_GetKickRecord(int index) { return index == 0 ? &s.kick : nullptr; }
int MatchEntities_GetTeamCount() { return s.teamCount; }
int MatchEntities_GetMenCount(int team) { return ValidTeam(team) ? s.menPerTeam[team] : 0; }

int MatchEntities_IsManActive(int team, int slot) { return Valid(team, slot) ? s.active[team][slot] : 0; }
int MatchEntities_IsManActiveByRef(ManRef ref) { return MatchEntities_IsManActive(ref.team, ref.slot); }

// Changes the flag only. The active walks go on using the old list until
// MatchEntities_BuildActiveList is called.
void MatchEntities_SetManActive(ManRef ref, int active)
{
    if (Valid(ref.team, ref.slot)) s.active[ref.team][ref.slot] = active ? 1 : 0;
}

// Keeps the count highest slots active and never touches slot 0. With 11 men and a count of 4,
// slots 1 to 6 are switched off and 7 to 10 stay on. The active list has to be rebuilt afterwards.
void MatchEntities_KeepOutfieldMen(int team, int32_t count)
{
    int n = MatchEntities_GetMenCount(team);
    if (count < 0) count = 0;
    // At most all men but slot 0. An invalid team has 0 men, which makes count -1 and leaves both
    // loops empty.
    if (count > n - 1) count = n - 1;
    // All are switched on first, so a larger count than last time brings men back.
    for (int slot = 1; slot < n; slot++) MatchEntities_SetManActive(ManRef{team, slot}, 1);
    for (int slot = 1; slot < n - count; slot++) MatchEntities_SetManActive(ManRef{team, slot}, 0);
}

// Lists team 0 before team 1, each in slot order. Rebuilding during a walk shifts the entries
// under the iterator's index, so finish the walk first.
void MatchEntities_BuildActiveList()
{
    s.activeCount = 0;
    for (int t = 0; t < TEAMS; t++)
        for (int slot = 0; slot < s.menPerTeam[t]; slot++)
            if (s.active[t][slot]) s.activeList[s.activeCount++] = ManRef{t, slot};
}

// Rewinds the iterator, so it may be passed in uninitialised; the Next call needs one that a First
// call has started.
Footballer *MatchEntities_FirstActiveMan(ManIterator *it)
{
    if (it) it->index = 0;
    return Walk(it, s.activeList, s.activeCount);
}

Footballer *MatchEntities_NextActiveMan(ManIterator *it) { return Walk(it, s.activeList, s.activeCount); }

Footballer *MatchEntities_FirstMan(ManIterator *it)
{
    if (it) it->index = 0;
    return Walk(it, s.fullList, s.fullCount);
}

Footballer *MatchEntities_NextMan(ManIterator *it) { return Walk(it, s.fullList, s.fullCount); }
// The Ref forms report only whether a man was found; the caller reads team and slot from the
// iterator.
int MatchEntities_FirstActiveRef(ManIterator *it) { return MatchEntities_FirstActiveMan(it) != nullptr; }
int MatchEntities_NextActiveRef(ManIterator *it) { return MatchEntities_NextActiveMan(it) != nullptr; }
int MatchEntities_FirstRef(ManIterator *it) { return MatchEntities_FirstMan(it) != nullptr; }
int MatchEntities_NextRef(ManIterator *it) { return MatchEntities_NextMan(it) != nullptr; }
int MatchEntities_GetActiveCount() { return s.activeCount; }
int MatchEntities_GetFullCount() { return s.fullCount; }

int MatchEntities_GetAttackSign(int team) { return ValidTeam(team) ? s.attackSign[team] : 1; }

void MatchEntities_SwapEnds()
{
    s.attackSign[0] = -s.attackSign[0];
    s.attackSign[1] = -s.attackSign[1];
}

// Keeps the two teams on opposite signs: if the other team already has the requested sign, it
// takes this team's old one. From 1 and -1, giving team 0 the value -1 leaves team 1 with 1.
void MatchEntities_SetAttackSign(int team, int sign)
{
    if (!ValidTeam(team)) return;
    int old = s.attackSign[team];
    s.attackSign[team] = sign;
    int other = OtherSide(team);
    if (s.attackSign[other] == sign) s.attackSign[other] = old;
}

void MatchEntities_SetChaserFlag(int team)
{
    if (ValidTeam(team)) s.chaserFlag[team] = 1;
}

// The chaser's slot is kept, so MatchEntities_GetChaser can still return an old slot;
// MatchEntities_HasChaser tells whether one is set.
void MatchEntities_ClearChaserFlag(int team)
{
    if (ValidTeam(team)) s.chaserFlag[team] = 0;
}

int MatchEntities_HasChaser(int team) { return ValidTeam(team) ? s.chaserFlag[team] : 0; }

void MatchEntities_SetChaser(int team, int slot)
{
    if (ValidTeam(team)) s.chaserSlot[team] = slot;
}

int MatchEntities_GetChaser(int team) { return ValidTeam(team) ? s.chaserSlot[team] : -1; }

// The separate flag tells a mode of 0 that was set from no mode at all. MatchEntities_FrameStart
// clears both, so a mode must be set again in each frame where it should hold.
void MatchEntities_SetKeeperMode(int team, int mode)
{
    if (!ValidTeam(team)) return;
    s.keeperModeFlag[team] = 1;
    s.keeperMode[team] = mode;
}

void MatchEntities_ClearKeeperMode(int team)
{
    if (!ValidTeam(team)) return;
    s.keeperModeFlag[team] = 0;
    s.keeperMode[team] = 0;
}

int MatchEntities_GetKeeperMode(int team) { return ValidTeam(team) ? s.keeperMode[team] : 0; }
int MatchEntities_HasKeeperMode(int team) { return ValidTeam(team) ? s.keeperModeFlag[team] : 0; }

// Remembers only the keeper's team, and only until the next MatchEntities_FrameStart.
void MatchEntities_SetKeeperHolding(const Footballer *keeper)
{
    if (!keeper) return;
    s.keeperHolding = 1;
    s.keeperHoldingTeam = keeper->id.team;
}

void MatchEntities_ClearKeeperHolding()
{
    s.keeperHolding = 0;
    s.keeperHoldingTeam = -1;
}

int MatchEntities_IsKeeperHolding() { return s.keeperHolding; }
int MatchEntities_GetKeeperHoldingTeam() { return s.keeperHoldingTeam; }
void MatchEntities_SetSprintDribbleFlag(int flag) { s.sprintDribble = flag; }
int MatchEntities_GetSprintDribbleFlag() { return s.sprintDribble; }
void MatchEntities_SetTouchMode(int mode) { s.touchMode = mode; }
int MatchEntities_GetTouchMode() { return s.touchMode; }
void MatchEntities_SetPassEvalFlag(int flag) { s.passEval = flag; }
int MatchEntities_GetPassEvalFlag() { return s.passEval; }
int MatchEntities_IsKeeperPractice() { return s.keeperPractice; }
void MatchEntities_SetKeeperPractice(int flag) { s.keeperPractice = flag; }

void MatchEntities_SetTeamHeld(int team, int flag)
{
    if (ValidTeam(team)) s.teamHeld[team] = flag;
}

int MatchEntities_IsTeamHeld(int team) { return ValidTeam(team) ? s.teamHeld[team] : 0; }

// Kinds add up within a frame: a 1 followed by a 2 sets both latches, while latchKind keeps just
// the last. Readers see nothing of this until MatchEntities_PublishTouchEvents.
void MatchEntities_LatchTouchEvent(int kind)
{
    s.latchPending = 1;
    s.latchKind = kind;
    if (kind == 1) s.controlLatch = 1;
    if (kind == 2) s.touchLatch = 1;
}

int MatchEntities_WasControlGained() { return s.controlGained; }
int MatchEntities_WasBallTouched() { return s.ballTouched; }

// Resolves the stored value to a shape from 0 to 11. With 12 stored and a base formation of 5 the
// result is 5; with 13 stored the base is not consulted and the result is 0.
int MatchEntities_GetFormation(int team)
{
    if (!ValidTeam(team)) return 0;
    int f = s.formation[team] == 12 ? s.baseFormation[team] : s.formation[team];
    int clamped = MatchEntities_ClampFormation(f);
    // A base formation that is itself out of range cannot stand for a shape.
    return clamped == 12 ? 0 : clamped;
}

// Stores the value unchecked, since MatchEntities_GetFormation limits it on reading. writeBack
// also sends it to the team sheet.
void MatchEntities_SetFormation(int team, int formation, int writeBack)
{
    if (!ValidTeam(team)) return;
    s.formation[team] = formation;
    if (writeBack) s_hooks.teamSheetSetFormation(MatchEntities_TeamToSide(team), formation);
}

// Anything outside 0 to 11 is stored as 13, and that includes 12, so this call cannot select the
// base formation.
void MatchEntities_SetFormationClamped(int team, int formation, int writeBack)
{
    MatchEntities_SetFormation(team, MatchEntities_ClampFormation13(formation), writeBack);
}

void MatchEntities_SetBaseFormation(int team, int formation)
{
    if (ValidTeam(team)) s.baseFormation[team] = formation;
}

// Falls back to slot 1 for an unknown team or kind.
int MatchEntities_GetSetPieceTaker(int team, int kind) { return (ValidTeam(team) && kind >= 0 && kind < 5) ? s.takers[team][kind] : 1; }
int MatchEntities_GetMarkTarget(int team, int slot) { return Valid(team, slot) ? s.markTarget[team][slot] : -1; }
int MatchEntities_GetSlotRoleOption(int team, int slot) { return Valid(team, slot) ? s.roleOption[team][slot] : 0; }
SlotTactics MatchEntities_GetSlotTactics(int team, int slot) { return Valid(team, slot) ? s.slotTactics[team][slot] : SlotTactics{0, 0}; }
int MatchEntities_IsActiveRoutine(int team, int routine) { return ValidTeam(team) && s.activeRoutine[team] == routine; }
int MatchEntities_IsShootOutMode(int team) { return ValidTeam(team) ? s.shootOut[team] : 0; }
void MatchEntities_SetShootOutMode(int team, int flag)
{
    if (ValidTeam(team)) s.shootOut[team] = flag ? 1 : 0;
}
int MatchEntities_GetActiveRoutine(int team) { return ValidTeam(team) ? s.activeRoutine[team] : 0; }

int MatchEntities_GetRoutineAt(int team, int position)
{
    return (ValidTeam(team) && position >= 0 && position < 4) ? s.routines[team][position] : 0;
}

int MatchEntities_HasRoutine(int team, int routine) { return MatchEntities_FindRoutineSlot(team, routine) >= 0; }

// Returns the first matching pad position, so a routine listed twice is found at the lower one; -1
// means it is not assigned.
int MatchEntities_FindRoutineSlot(int team, int routine)
{
    if (!ValidTeam(team)) return -1;
    for (int p = 0; p < 4; p++)
        if (s.routines[team][p] == routine) return p;
    return -1;
}

// Works as a toggle: asking for the active routine again ends it. Ending it restores the selected
// formation, also on the team sheet, whereas an alternative formation changes only the store. Any
// other routine is just recorded and leaves the formation as it stands, even when an alternative
// one was in use.
void MatchEntities_ApplyRoutine(int team, int routine)
{
    if (!ValidTeam(team)) return;
    int r = routine == s.activeRoutine[team] ? MATCHROUTINE_NONE : routine;
    int menBySlot[SLOTS];
    s_hooks.teamShapeMenBySlot(team, menBySlot);
    if (r == MATCHROUTINE_NONE) {
        s.formation[team] = s.selectedFormation[team];
        s_hooks.teamSheetSetFormation(MatchEntities_TeamToSide(team), s.selectedFormation[team]);
        LoadSlotTactics(team, s.formation[team], menBySlot);
    } else if (r == MATCHROUTINE_ALT_FORMATION_1 || r == MATCHROUTINE_ALT_FORMATION_2) {
        // The difference of the two routine values is the index, 0 or 1, so they must stay
        // consecutive.
        s.formation[team] = s.altFormation[team][r - MATCHROUTINE_ALT_FORMATION_1];
        LoadSlotTactics(team, s.formation[team], menBySlot);
    }
    s.activeRoutine[team] = r;
}

void MatchEntities_ApplyRoutineSlot(int team, int position) { MatchEntities_ApplyRoutine(team, MatchEntities_GetRoutineAt(team, position)); }

int MatchEntities_TeamToSide(int team) { return (team == 0 || team == 1) ? team : 2; }

// Out-of-range values become 12 and are not moved to the nearest limit: both -1 and 20 give 12.
int MatchEntities_ClampFormation(int formation) { return (formation >= 0 && formation <= 11) ? formation : 12; }
int MatchEntities_ClampFormation13(int formation) { return (formation >= 0 && formation <= 11) ? formation : 13; }
// Choices count from 0 and routines from 1, so choice 8 is routine 9.
// MatchEntities_RoutineToChoice goes the other way and turns everything outside 1 to 9 into choice
// 9.
int MatchEntities_ChoiceToRoutine(int choice) { return (choice >= 0 && choice <= 8) ? choice + 1 : MATCHROUTINE_OTHER; }
int MatchEntities_RoutineToChoice(int routine) { return (routine >= 1 && routine <= 9) ? routine - 1 : 9; }

int MatchEntities_PadPosition(int position)
{
    return (position >= 0 && position < 4) ? kPadEntry[position] : 4;
}

// A range test, so it depends on the role options between these two having consecutive values.
int MatchEntities_RoleOption(int option) { return (option >= SLOTROLE_OPTION_FORWARD && option <= SLOTROLE_OPTION_TOWARD_MINUS_Z) ? option : SLOTROLE_OPTION_NONE; }

// Returns men, ends and lists to their starting state but leaves formations, routines and tactics
// for the load functions. Chaser slots also stay; only their flags are cleared.
void MatchEntities_Reset()
{
    s.keeperPractice = 0;
    s.teamCount = TEAMS;
    s.menPerTeam[0] = s.menPerTeam[1] = SLOTS;
    s.menTotal = TEAMS * SLOTS;
    s.attackSign[0] = 1;
    s.attackSign[1] = -1;
    s.teamHeld[0] = s.teamHeld[1] = 0;
    s.fullCount = 0;
    for (int t = 0; t < TEAMS; t++) {
        s.chaserFlag[t] = 0;
        s.keeperModeFlag[t] = 0;
        s.keeperMode[t] = 0;
        for (int slot = 0; slot < SLOTS; slot++) {
            s.active[t][slot] = 1;
            s.fullList[s.fullCount++] = ManRef{t, slot};
        }
    }
    // Must follow the loop above, which switches every man on.
    MatchEntities_BuildActiveList();
    MatchEntities_ClearKeeperHolding();
}

// Human teams keep the routines on their sheet; the others get four different random ones.
void MatchEntities_ChooseRoutines()
{
    for (int t = 0; t < TEAMS; t++) {
        // Cleared before the tactics are loaded, so that the selected formation is used and not an
        // alternative one.
        s.activeRoutine[t] = 0;
        if (IsHumanTeam(t)) {
            ReadRoutines(t);
            continue;
        }
        int side = MatchEntities_TeamToSide(t);
        bool drawn[7] = {};
        for (int p = 0; p < 4; p++) {
            int d;
            // Draws again until the choice is new. At most three of the seven are taken by then,
            // so a free one is left.
            do d = CRand_Next() % 7;
            while (drawn[d]);
            drawn[d] = true;
            // Written to the sheet as well, because MatchEntities_LoadTeamTactics reads the
            // routines from there again.
            s_hooks.teamSheetSetRoutine(side, kPadEntry[p], d);
            s.routines[t][p] = d + 1;
        }
    }
    MatchEntities_LoadTeamTactics();
}

// Reloads both teams from their sheets without ending the active routine, so a team playing an
// alternative formation stays in it, with that formation's new value.
void MatchEntities_LoadTeamTactics()
{
    bool mapped = s_hooks.teamShapeIsSlotMapInForce() != 0;
    for (int t = 0; t < TEAMS; t++) {
        int side = MatchEntities_TeamToSide(t);
        int opponent = OtherSide(t);
        int menBySlot[SLOTS];
        s_hooks.teamShapeMenBySlot(t, menBySlot);
        ReadRoutines(t);
        s.altFormation[t][0] = s_hooks.teamSheetAltFormation(side, 0);
        s.altFormation[t][1] = s_hooks.teamSheetAltFormation(side, 1);
        s.selectedFormation[t] = s_hooks.teamSheetFormation(side);
        s.baseFormation[t] = s_hooks.teamSheetBaseFormation(side);
        // The formation has to be settled here, since the role options and slot tactics below are
        // looked up by it.
        if (s.activeRoutine[t] == MATCHROUTINE_ALT_FORMATION_1) s.formation[t] = s.altFormation[t][0];
        else if (s.activeRoutine[t] == MATCHROUTINE_ALT_FORMATION_2) s.formation[t] = s.altFormation[t][1];
        else s.formation[t] = s.selectedFormation[t];

        for (int slot = 0; slot < SLOTS; slot++) {
            int marked = s_hooks.teamSheetSlotPairMarked(side, slot);
            int target = -1;
            // The sheet names a player, not a slot, so the opponent's eleven are searched for him.
            // 11 stays when he is not among them, which keeps that case apart from -1.
            if (marked != -1) {
                target = 11;
                for (int i = 0; i < SLOTS; i++)
                    if (s_hooks.teamSheetPlayer(opponent, i) == marked) {
                        target = i;
                        break;
                    }
                if (mapped && target >= 1 && target <= 10) target = menBySlot[target];
            }
            s.markTarget[t][slot] = target;
            s.roleOption[t][slot] = MatchEntities_RoleOption(s_hooks.teamSheetSlotRoleOption(side, s.formation[t], slot));
        }
        LoadSlotTactics(t, s.formation[t], menBySlot);
        for (int k = 0; k < 5; k++) {
            int taker = s_hooks.teamSheetTaker(side, k);
            // Mapping comes before the limits, so a map entry of 0 or below is also raised to 1
            // and slot 0 never becomes a taker.
            if (mapped && taker >= 0 && taker < SLOTS) taker = menBySlot[taker];
            if (taker < 1) taker = 1;
            if (taker > 11) taker = 11;
            s.takers[t][k] = taker;
        }
    }
}

// Puts both teams in their selected formation whatever routine is active. Slot tactics and role
// options are not reloaded.
void MatchEntities_LoadFormations()
{
    for (int t = 0; t < TEAMS; t++) {
        int side = MatchEntities_TeamToSide(t);
        s.selectedFormation[t] = s.formation[t] = s_hooks.teamSheetFormation(side);
        s.baseFormation[t] = s_hooks.teamSheetBaseFormation(side);
        s.altFormation[t][0] = s_hooks.teamSheetAltFormation(side, 0);
        s.altFormation[t][1] = s_hooks.teamSheetAltFormation(side, 1);
    }
}

// Reloads slot tactics for the given formation without storing that formation as the team's own.
void MatchEntities_LoadSlotTactics(int team, int formation)
{
    if (!ValidTeam(team)) return;
    int menBySlot[SLOTS];
    s_hooks.teamShapeMenBySlot(team, menBySlot);
    LoadSlotTactics(team, formation, menBySlot);
}

void MatchEntities_InitMatch()
{
    // The reset comes first because it restores the team sizes and lists. Choosing routines then
    // clears the active routine, so loading the selected formations after it agrees with that
    // state.
    MatchEntities_Reset();
    MatchEntities_ChooseRoutines();
    MatchEntities_LoadFormations();
    s.touchMode = 0;
    s.shootOut[0] = s.shootOut[1] = 0;
    s.passEval = 1;
    s.controlGained = s.ballTouched = 0;
    s.latchPending = 0;
}

// Must run before the frame's events and keeper flags are set, as it wipes them. The published
// touch results are not cleared here and stay readable until the next publish.
void MatchEntities_FrameStart()
{
    s.latchPending = 0;
    s.controlLatch = 0;
    s.touchLatch = 0;
    MatchEntities_ClearKeeperHolding();
    MatchEntities_ClearKeeperMode(0);
    MatchEntities_ClearKeeperMode(1);
}

// The results last until the next call. The latches are not emptied, so a second call in the same
// frame publishes the same events again.
void MatchEntities_PublishTouchEvents()
{
    s.controlGained = 0;
    s.ballTouched = 0;
    if (s.latchPending) {
        s.controlGained = s.controlLatch;
        s.ballTouched = s.touchLatch;
    }
}

void MatchEntities_BindMen()
{
    ManIterator it;
    // Walks the full list, so inactive men are bound too. MatchEntities_Reset must have run, or
    // the list is empty. A man without a model keeps his present binding.
    for (Footballer *f = MatchEntities_FirstMan(&it); f; f = MatchEntities_NextMan(&it)) {
        Man *man = FootballerModels_Get(ManRef{it.team, it.slot});
        if (man) Footballer_SetMan(f, man);
    }
}

float MatchEntities_GetTuningValue(int kind) { return (kind >= 0 && kind < 3) ? s.tuning[kind] : 0.0f; }

void MatchEntities_SetTuningValue(int kind, float value)
{
    if (kind >= 0 && kind < 3) s.tuning[kind] = value;
}

// The values are 0 until this is called; MatchEntities_InitMatch does not do it. Both arrays hold
// three floats, which the copy size relies on.
void MatchEntities_ResetTuningValues() { std::memcpy(s.tuning, kTuningStart, sizeof s.tuning); }
