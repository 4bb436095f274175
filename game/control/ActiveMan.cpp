/*
 * Decides which footballers of each side are under direct control, by a pad or by the computer,
 * through up to four slots per side. ActiveMan_Assign and ActiveMan_EmptySlot keep two tables in
 * step, the man in each slot and the slot of each man, and the control modes are derived from
 * them. After ActiveMan_Init, each ActiveMan_Update refreshes the career lock, slot counts and
 * kinds, follows the ball holder and the pass receiver, and then works through each team's slots.
 * Automatic switches compare men by a distance whose meaning depends on who has the ball.
 */
#include "game/control/ActiveMan.h"

#include "game/actions/ManAction.h"
#include "game/actions/ManState.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/match/FootballerAnim.h"
#include "game/common/Tweak.h"
#include "game/control/PadSlot.h"
#include "game/control/Selection.h"
#include "game/keeper/GKPosition.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/data/CareerPlayer.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cmath>

namespace {

constexpr int kSlots = 4;
constexpr int kMen = 11;
constexpr int kNoMan = -1;

enum SlotKind { SLOT_NONE = 0, SLOT_HUMAN = 1, SLOT_CPU = 2 };

// Tuning fixed at init.
constexpr float kPassSwitchLife = 2.0f;
// A replacement must beat the current man by more than this, which stops control flickering
// between two men at nearly equal distance.
constexpr float kMarginOutOfPossession = 5.5f;
constexpr float kMarginInPossession = 22.5f;
constexpr float kAheadWeight = 2.0f;
constexpr float kBehindWeight = 2.0f;
constexpr int kFirstInitialMan = 10;
// Doubles as the search limit: ActiveMan_ChooseCandidate starts from it, so a man farther away
// than this is not picked.
constexpr float kNoCandidateDistance = 104.92f;

// The man is kNoMan when the slot is empty, since 0 is the keeper. The kick word is a request, set
// by ActiveMan_LockSlot, that ActiveMan_UpdateSlot turns into a switch to another man.
struct Slot {
    int kind;
    int autoSwitch;
    int man;
    // Set when an assignment alters the slot's man; ActiveMan_Update clears it at its start for
    // the slots in use.
    int changed;
    int kick;
    int passSwitch;
    int passSwitchTime;
};

// savedCount is the number of slots wanted by the pads or by ActiveMan_SetSlots, while count is
// the number in use now, which the career lock can change for a time. slotOfMan is the inverse of
// slot[].man, and mode is derived data that has to be rebuilt after either changes.
struct Side {
    int count, savedCount;
    Slot slot[kSlots];
    int cycle, setPieceCycle;
    int cpuSide, hasCpuSlot;
    int slotOfMan[kMen];
    int mode[kMen];
};

// While on, the career man owns slot 0 of his side, and the rotation and set-piece code pass over
// that slot.
struct CareerLock {
    int on, side, man, slot;
};

// Men and slot links need kNoMan explicitly, because zeroed memory would put the keeper in every
// slot and every man in slot 0.
constexpr Side EmptySide()
{
    Side s{};
    for (Slot &sl : s.slot) sl = Slot{SLOT_NONE, 1, kNoMan, 0, 0, 0, 0};
    for (int &j : s.slotOfMan) j = kNoMan;
    for (int &m : s.mode) m = CONTROL_CPU;
    return s;
}

// Before the first match init: no slots, every slot empty.
Side s_side[2] = {EmptySide(), EmptySide()};
int s_cpuOnly = 1;
CareerLock s_career;

bool SideOk(int side) { return side == 0 || side == 1; }
bool SlotOk(int slot) { return slot >= 0 && slot < kSlots; }
bool ManOk(int man) { return man >= 0 && man < kMen; }

bool IsCareerSlot(int side, int slot) { return s_career.on && s_career.side == side && slot == s_career.slot; }

// Height is left out, so a high ball is measured to the point beneath it.
float Horizontal(const Vector4 *a, const Vector4 *b)
{
    const float dx = a->x - b->x, dz = a->z - b->z;
    return std::sqrt(dx * dx + dz * dz);
}

const Vector4 *BallPosition() { return Ball_GetPosition(MatchEntities_GetBall()); }

// Rebuilt from nothing each time, so the lock disappears as soon as there is no career man or the
// focus mode is no longer 1.
void RefreshCareerLock()
{
    s_career = CareerLock{0, 0, 0, 0};
    const Footballer *man = CareerPlayer_GetMan();
    if (man && CareerPlayer_GetFocusMode() == 1)
        s_career = CareerLock{1, Footballer_GetTeam(man), Footballer_GetSlot(man), 0};
}

// Needs the slot counts to be current, because a slot at or past count gets no kind. A slot within
// count but without a pad belongs to the computer, and a single human slot is enough to stop the
// side being a computer side.
void RefreshKinds()
{
    for (int side = 0; side < 2; side++) {
        Side &s = s_side[side];
        s.cpuSide = 1;
        for (int j = 0; j < kSlots; j++) {
            s.slot[j].kind = j >= s.count ? SLOT_NONE : PadSlot_HasTeamPad(side, j) ? SLOT_HUMAN : SLOT_CPU;
            if (s.slot[j].kind == SLOT_HUMAN) s.cpuSide = 0;
        }
    }
    s_cpuOnly = s_side[0].cpuSide && s_side[1].cpuSide ? 1 : 0;
}

void RefreshHasCpuSlot()
{
    for (Side &s : s_side) {
        s.hasCpuSlot = 0;
        for (const Slot &sl : s.slot)
            if (sl.kind == SLOT_CPU) s.hasCpuSlot = 1;
    }
}

} // namespace

// Breaks the link in both tables. It neither marks the slot as changed nor rebuilds the modes,
// which is left to the caller, and it does not check its indices, so they must be valid.
void ActiveMan_EmptySlot(int side, int j)
{
    Slot &sl = s_side[side].slot[j];
    if (ManOk(sl.man)) s_side[side].slotOfMan[sl.man] = kNoMan;
    sl.man = kNoMan;
}

// Rebuilds every man's mode from the slot tables, with the first matching case deciding: inactive,
// then in a slot, then chaser or plain computer control for outfield men, then the keeper's own
// cases. Run it after a change to the tables, since candidate searches skip men by their mode.
void ActiveMan_UpdateControlModes()
{
    const bool allCpu = SetPieceState_IsInProgress() && SetPieceState_GetRestartType() == RESTART_KICKOFF_PERIOD_2;
    for (int side = 0; side < 2; side++) {
        Side &s = s_side[side];
        for (int m = 0; m < kMen; m++) {
            int mode;
            const int j = s.slotOfMan[m];
            if (!MatchEntities_IsManActive(side, m)) mode = CONTROL_INACTIVE;
            else if (j >= 0) mode = s.slot[j].kind == SLOT_HUMAN ? CONTROL_HUMAN : CONTROL_CPU_SLOT;
            else if (m != 0) mode = MatchEntities_HasChaser(side) && MatchEntities_GetChaser(side) == m ? CONTROL_CHASER : CONTROL_CPU;
            else if (MatchEntities_HasKeeperMode(side)) mode = CONTROL_CHASER;
            else if (g_tweak.keeperSelectOnPass) mode = Selection_GetSelectedSlot(side) == 0 ? CONTROL_HUMAN : CONTROL_KEEPER;
            else mode = CONTROL_KEEPER;
            // Overrides even inactive men and men in slots. The slot tables are left alone, so the
            // ordinary modes return by themselves once this restart is over.
            if (allCpu) mode = CONTROL_CPU;
            s.mode[m] = mode;
        }
    }
}

// Asks the mode and not the slot table, and the two can differ: a keeper chosen through Selection
// can be CONTROL_HUMAN without a slot, while a man in a slot is CONTROL_CPU during the
// RESTART_KICKOFF_PERIOD_2 set piece.
static bool IsModeActive(int side, int man)
{
    return ManOk(man) && (s_side[side].mode[man] == CONTROL_HUMAN || s_side[side].mode[man] == CONTROL_CPU_SLOT);
}

// Hands out men from 10 downwards. With two slots and everyone active they get 10 and 9; if man 10
// is inactive they get 9 and 8. The search ends at man 1, so the keeper is not given out here, and
// slots left over stay empty.
void ActiveMan_AssignInitialMen(int side)
{
    Side &s = s_side[side];
    int next = kFirstInitialMan;
    for (int j = 0; j < s.count; j++) {
        if (IsCareerSlot(side, j)) {
            ActiveMan_Assign(side, j, s_career.man);
            continue;
        }
        // The career man is passed over because his own slot takes him; giving him to a second
        // slot would empty the first.
        while (next >= 1 && (!MatchEntities_IsManActive(side, next) || (s_career.on && s_career.side == side && next == s_career.man)))
            next--;
        if (next < 1) break;
        ActiveMan_Assign(side, j, next--);
    }
}

// A side without pads still gets one slot, which RefreshKinds then gives to the computer.
void ActiveMan_CountSlots()
{
    for (int side = 0; side < 2; side++) {
        int n = PadSlot_CountTeamPads(side);
        if (n < 1) n = 1;
        s_side[side].count = s_side[side].savedCount = n;
    }
}

static void SetSlotCount(int side, int count)
{
    Side &s = s_side[side];
    // Lowering a count empties only the slot at the old count's last index.
    if (count < s.count && s.count > 0) ActiveMan_EmptySlot(side, s.count - 1);
    s.count = count;
}

// With a career lock, the career side has two slots while its man is without the ball, so that
// slot 1 can follow a team-mate. Once he is the holder, both sides go back to their saved counts:
// with a saved count of 1, the count falls from 2 to 1 and slot 1 is emptied.
static void UpdateCounts()
{
    if (!s_career.on) {
        for (Side &s : s_side) s.count = s.savedCount;
        return;
    }
    const int cs = s_career.side;
    if (s_side[cs].slot[0].man != s_career.man) ActiveMan_Assign(cs, 0, s_career.man);
    const Footballer *holder = Possession_GetHolder();
    const Footballer *careerMan = MatchEntities_GetMan(cs, s_career.man);
    if (holder != careerMan) {
        SetSlotCount(cs, 2);
        SetSlotCount(1 - cs, s_side[1 - cs].savedCount);
    } else {
        for (int side = 0; side < 2; side++) SetSlotCount(side, s_side[side].savedCount);
    }
}

static void SetPassSwitch(Slot &sl)
{
    sl.passSwitch = 1;
    sl.passSwitchTime = MatchClock_GetPlayedSeconds();
}

// Gives the man on the ball to the next slot in rotation. The rotation advances only when a switch
// is needed, because a holder who is already active returns first.
void ActiveMan_SwitchToHolder()
{
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
    Footballer *h = Possession_FindHolder();
    if (!h) return;
    const int side = Footballer_GetTeam(h), man = Footballer_GetSlot(h);
    if (!SideOk(side) || IsModeActive(side, man)) return;
    ActiveMan_Assign(side, ActiveMan_NextSlot(side), man);
}

// Moves control to the target of a pass that is still in flight, and marks the slot as switched by
// a pass.
void ActiveMan_SwitchToReceiver()
{
    if (!Possession_IsPassInFlight() || Possession_GetPassKind() != POSSESSION_PASS || !Possession_IsTouchedSincePass()) return;
    const ManRef r = Possession_GetPassTargetRef();
    if (!SideOk(r.team) || !ManOk(r.slot) || IsModeActive(r.team, r.slot)) return;
    int s = ActiveMan_NextSlot(r.team);
    const ManRef passer = Possession_GetPasserRef();
    // Keeps the passer under control when there is a choice. With two slots and the passer in slot
    // 0, a rotation that gives 0 is asked again and gives 1; with one slot it gives 0 again and
    // the passer is replaced.
    if (ManOk(passer.slot) && s == s_side[r.team].slotOfMan[passer.slot]) s = ActiveMan_NextSlot(r.team);
    ActiveMan_Assign(r.team, s, r.slot);
    if (SlotOk(s)) SetPassSwitch(s_side[r.team].slot[s]);
}

// Leaves the slot alone while its man still holds the ball, is himself the target of the pass, or
// is in the BRAIN_AIR state, and during a kick-off after a goal.
void ActiveMan_SwitchAfterKickInPossession(int side, int j, Footballer *m)
{
    if (!SideOk(side) || !SlotOk(j) || !m) return;
    if (SetPieceState_GetRestartType() == RESTART_KICKOFF_AFTER_GOAL && SetPieceState_IsInProgress()) return;
    if (Possession_GetHolder() == m) return;
    const ManRef r = Possession_GetPassTargetRef();
    if (Possession_IsPassInFlight() && r.team == side && r.slot == Footballer_GetSlot(m)) return;
    if (Footballer_GetBrainState(m) == BRAIN_AIR) return;
    Footballer *c = ActiveMan_ChooseCandidate(side, 0);
    if (!c) return;
    SetPassSwitch(s_side[side].slot[j]);
    ActiveMan_Assign(side, j, Footballer_GetSlot(c));
}

void ActiveMan_SwitchAfterKickOutOfPossession(int side, int j, Footballer *m)
{
    if (!SideOk(side) || !SlotOk(j) || !m) return;
    // A man who is not goal side is replaced by a goal-side team-mate if there is one; otherwise
    // the nearest suitable man will do.
    Footballer *c = ActiveMan_ChooseCandidate(side, ActiveMan_IsGoalSide(m) ? 0 : ACTIVEMAN_PREFER_GOAL_SIDE);
    if (!c) return;
    SetPassSwitch(s_side[side].slot[j]);
    ActiveMan_Assign(side, j, Footballer_GetSlot(c));
}

void ActiveMan_SwitchAfterKick(int side, int j, Footballer *m)
{
    if (Possession_HasTeamPossession() && Possession_GetTeam() == side)
        ActiveMan_SwitchAfterKickInPossession(side, j, m);
    else
        ActiveMan_SwitchAfterKickOutOfPossession(side, j, m);
}

// Runs one slot's automatic switches in a fixed order: release the keeper, expire the pass mark,
// answer a kick request, then replace an unsuitable man on a computer side. The assigned flag
// stops the later steps from undoing a switch made by the first one. The career slot is exempt
// from all of the switches.
void ActiveMan_UpdateSlot(int side, int j)
{
    Side &s = s_side[side];
    Slot &sl = s.slot[j];
    const bool career = IsCareerSlot(side, j);
    Footballer *m = ManOk(sl.man) ? MatchEntities_GetMan(side, sl.man) : nullptr;
    const bool holds = m && Possession_GetHolder() == m;
    if (Possession_WasTouchedLastFrame()) sl.passSwitch = 0;

    bool assigned = false, emptied = false;
    // The keeper gives up the slot when he does not hold the ball, except on a side with a human
    // slot while keeperSelectOnPass is on.
    if (!career && !holds && sl.man == 0 && (!g_tweak.keeperSelectOnPass || s.cpuSide)) {
        Footballer *keeper = m;
        ActiveMan_EmptySlot(side, j);
        Footballer *c = ActiveMan_ChooseCandidate(side, ACTIVEMAN_NOT_CHASER);
        // The keeper pointer was kept from before the slot was emptied, so he can still be
        // compared with the candidate. Without a clearly better man the slot stays empty.
        if (c && ActiveMan_IsClearlyBetter(keeper, c)) {
            ActiveMan_Assign(side, j, Footballer_GetSlot(c));
            assigned = true;
        } else {
            // The released keeper's mode follows at once: a computer side
            // whose keeper goes for the ball takes him back in the same
            // frame, rather than every other frame on a stale mode.
            ActiveMan_UpdateControlModes();
            emptied = true;
        }
    }
    // The mark lasts for two seconds of played time: set at second 10, it is cleared once the
    // clock reads more than 12. A stopped or paused clock clears it at once.
    if (sl.passSwitch && ((float)sl.passSwitchTime + kPassSwitchLife < (float)MatchClock_GetPlayedSeconds() ||
                          !MatchClock_IsRunning() || MatchClock_IsPaused()))
        sl.passSwitch = 0;
    // The request is used up even when the slot was just emptied, as there is then no man to
    // switch away from. For the career slot, or after the keeper was replaced above, it stays
    // pending.
    if (!assigned && !career && sl.kick) {
        sl.kick = 0;
        if (!emptied && m) ActiveMan_SwitchAfterKick(side, j, m);
    }
    // During a set piece every man counts as unsuitable, the candidates included, so the search
    // finds nobody and the slot keeps its man.
    if (s.cpuSide && !assigned && !career && ManOk(sl.man) && ActiveMan_IsUnsuitable(side, sl.man, 0)) {
        Footballer *c = ActiveMan_ChooseCandidate(side, ACTIVEMAN_NOT_CHASER);
        if (c) ActiveMan_Assign(side, j, Footballer_GetSlot(c));
    }
}

// Moves a human side's slot to the man proposed by Selection, but not while its own team has the
// ball, in a penalty situation or at a period kick-off. Selection_CanSwitchTo has the last word.
void ActiveMan_SwitchToFanCandidate(int side, int j)
{
    const int type = SetPieceState_GetRestartType();
    const int c = Selection_GetCandidateOfSlot(side, j);
    if (c >= 0 && (type == RESTART_KICKOFF_PERIOD || type == RESTART_KICKOFF_PERIOD_2)) return;
    if (SetPieceState_IsPenaltySituation()) return;
    const bool opponentsHave = Possession_HasTeamPossession() && Possession_GetTeam() == 1 - side;
    if (Possession_HasTeamPossession() && !opponentsHave) return;
    if (!ManOk(c) || IsModeActive(side, c)) return;
    if (Selection_CanSwitchTo(side, j, c)) ActiveMan_Assign(side, j, c);
}

// The side's first active man in the brain state (with a reach plan when
// asked), -1 when none.
static int FindInBrainState(int side, int state, bool needsReach)
{
    for (int m = 0; m < kMen; m++) {
        const Footballer *f = MatchEntities_GetMan(side, m);
        if (!f || !MatchEntities_IsManActive(side, m) || Footballer_GetBrainState(f) != state) continue;
        if (needsReach && !PlayerAI_IsReachable(f)) continue;
        return m;
    }
    return kNoMan;
}

// Both assignments use the rotation. With a single slot the second one replaces the first, so the
// man planning to reach the ball wins over the man at the landing point.
void ActiveMan_UpdateCpuTeam(int side)
{
    // The landing-point man of a high ball, then the man planning to reach it.
    const int high = FindInBrainState(side, 16, false);
    if (high != kNoMan && !IsModeActive(side, high)) ActiveMan_Assign(side, ActiveMan_NextSlot(side), high);
    const int reach = FindInBrainState(side, 256, true);
    if (reach != kNoMan && !IsModeActive(side, reach)) ActiveMan_Assign(side, ActiveMan_NextSlot(side), reach);
}

// The computer's search comes after the slots' own updates and only for a side without pads, so it
// can override what they chose.
void ActiveMan_UpdateTeam(int side)
{
    Side &s = s_side[side];
    const int pads = PadSlot_CountTeamPads(side);
    for (int j = 0; j < s.count; j++) {
        ActiveMan_UpdateSlot(side, j);
        if (g_tweak.allowBallUpdate && pads > 0) ActiveMan_SwitchToFanCandidate(side, j);
    }
    if (pads == 0) ActiveMan_UpdateCpuTeam(side);
}

// Covers all four slots, including those past the count in use. The modes are not rebuilt here;
// ActiveMan_Update does that afterwards.
void ActiveMan_DropInactive()
{
    for (int side = 0; side < 2; side++)
        for (int j = 0; j < kSlots; j++) {
            const int m = s_side[side].slot[j].man;
            if (ManOk(m) && !MatchEntities_IsManActive(side, m)) ActiveMan_EmptySlot(side, j);
        }
}

// Returns the slot at the index and moves the index on, wrapping at count: with three slots, index
// 2 gives slot 2 and leaves 0. The remainder on reading matters after the count has shrunk, as a
// stored 2 with two slots gives 0. The career slot is skipped, but is returned when it is the only
// one; a side without slots also gets 0.
static int Cycle(int side, int *index)
{
    Side &s = s_side[side];
    if (s.count <= 0) return 0;
    int result = 0;
    for (int tries = 0; tries < s.count; tries++) {
        result = *index % s.count;
        *index = (result + 1) % s.count;
        if (!IsCareerSlot(side, result)) break;
    }
    return result;
}

// Doubles the distance of a man who is beyond the target in his attacking direction, since he
// would have to come back. At distance 10, a man ahead counts as 20 and a man behind as 10.
static float AheadWeighted(int side, const Vector4 *p, const Vector4 *t)
{
    const int sign = MatchEntities_GetAttackSign(side);
    const bool ahead = sign >= 0 ? p->x > t->x : p->x < t->x;
    return Horizontal(p, t) * (ahead ? kAheadWeight : 1.0f);
}

// The order matters: kinds depend on the counts, and the initial men depend on both the counts and
// the career lock.
void ActiveMan_Init()
{
    for (Side &s : s_side) s = EmptySide();
    ActiveMan_CountSlots();
    RefreshKinds();
    RefreshHasCpuSlot();
    RefreshCareerLock();
    for (int side = 0; side < 2; side++)
        for (int j = 0; j < s_side[side].count; j++)
            s_side[side].slot[j].autoSwitch = PadSlot_HasTeamPad(side, j) ? PadSlot_GetSwitchMode(side, j) : 1;
    Selection_Init();
    for (int side = 0; side < 2; side++) ActiveMan_AssignInitialMen(side);
    ActiveMan_UpdateControlModes();
}

// Counts come before kinds, and kinds before the switches that ask for cpuSide. The ball holder
// and the receiver are served before the general slot updates, so those already see them as
// active. Inactive men are dropped late, and the final rebuild brings the modes in line with the
// slots.
void ActiveMan_Update()
{
    for (Side &s : s_side)
        for (int j = 0; j < s.count; j++) s.slot[j].changed = 0;
    RefreshCareerLock();
    UpdateCounts();
    RefreshKinds();
    ActiveMan_SwitchToHolder();
    ActiveMan_SwitchToReceiver();
    for (int side = 0; side < 2; side++) ActiveMan_UpdateTeam(side);
    ActiveMan_DropInactive();
    RefreshHasCpuSlot();
    ActiveMan_UpdateControlModes();
}

// Limits the count to 0 to 4 and makes the first humanSlots slots human. The count is also saved,
// but the kinds hold only until the next ActiveMan_Update, which derives them from the pads again.
// New slots receive no man here.
void ActiveMan_SetSlots(int side, int count, int humanSlots)
{
    if (!SideOk(side)) return;
    Side &s = s_side[side];
    s.count = s.savedCount = count < 0 ? 0 : count > kSlots ? kSlots : count;
    s.cpuSide = 1;
    for (int j = 0; j < kSlots; j++) {
        s.slot[j].kind = j >= s.count ? SLOT_NONE : j < humanSlots ? SLOT_HUMAN : SLOT_CPU;
        if (s.slot[j].kind == SLOT_HUMAN) s.cpuSide = 0;
        if (j >= s.count) ActiveMan_EmptySlot(side, j);
    }
    s_cpuOnly = s_side[0].cpuSide && s_side[1].cpuSide ? 1 : 0;
    RefreshHasCpuSlot();
    ActiveMan_UpdateControlModes();
}

// The central change of control. Bad indices, an inactive man and a man already in this slot are
// ignored without any change, while kNoMan empties the slot. A man belongs to at most one slot, so
// taking him from another leaves that one empty: with 7 in slot 0 and 9 in slot 1, assigning 9 to
// slot 0 frees man 7 and leaves slot 1 at kNoMan.
void ActiveMan_Assign(int side, int slot, int man)
{
    if (!SideOk(side) || !SlotOk(slot) || man < kNoMan || man >= kMen) return;
    Side &s = s_side[side];
    Slot &sl = s.slot[slot];
    if (man == kNoMan) {
        if (sl.man != kNoMan) sl.changed = 1;
        ActiveMan_EmptySlot(side, slot);
        ActiveMan_UpdateControlModes();
        return;
    }
    if (!MatchEntities_IsManActive(side, man) || sl.man == man) return;
    if (ManOk(sl.man)) {
        Footballer *old = MatchEntities_GetMan(side, sl.man);
        if (old && Footballer_IsAboutToPlay(old)) Footballer_ClearPlayState(old, 0);
        // The stick the player holds goes with his control: the new man
        // steers by it from this frame, not from the next change of it.
        if (old) {
            if (Footballer *next = MatchEntities_GetMan(side, man)) ManAction_SetStick(next, ManAction_GetStick(old));
        }
        s.slotOfMan[sl.man] = kNoMan;
    }
    // Read before the link is overwritten below, as it is the only quick way to find the slot that
    // loses him.
    const int previousSlot = s.slotOfMan[man];
    sl.man = man;
    s.slotOfMan[man] = slot;
    Selection_OnAssign(side, slot, man);
    sl.changed = 1;
    if (SlotOk(previousSlot) && previousSlot != slot) {
        s.slot[previousSlot].man = kNoMan;
        s.slot[previousSlot].changed = 1;
    }
    // Done at once, so that later choices in the same frame already treat the new man as active
    // and the old one as free.
    ActiveMan_UpdateControlModes();
}

void ActiveMan_AssignMan(int side, int man, int slot) { ActiveMan_Assign(side, slot, man); }

// Exchanges the men of two slots; if one slot is empty, the other's man simply moves. If either
// man is about to play, both lose their play state.
void ActiveMan_SwapSlots(int side, int a, int b)
{
    if (!SideOk(side) || !SlotOk(a) || !SlotOk(b) || a == b) return;
    Side &s = s_side[side];
    const int ma = s.slot[a].man, mb = s.slot[b].man;
    Footballer *fa = ManOk(ma) ? MatchEntities_GetMan(side, ma) : nullptr;
    Footballer *fb = ManOk(mb) ? MatchEntities_GetMan(side, mb) : nullptr;
    if ((fa && Footballer_IsAboutToPlay(fa)) || (fb && Footballer_IsAboutToPlay(fb))) {
        if (fa) Footballer_ClearPlayState(fa, 0);
        if (fb) Footballer_ClearPlayState(fb, 0);
    }
    // With both slots empty, neither assignment finds an old man, so no stick is passed between
    // the two.
    ActiveMan_EmptySlot(side, a);
    ActiveMan_EmptySlot(side, b);
    if (ManOk(mb)) ActiveMan_Assign(side, a, mb);
    if (ManOk(ma)) ActiveMan_Assign(side, b, ma);
}

int ActiveMan_GetManOrNone(int side, int slot)
{
    return SideOk(side) && SlotOk(slot) ? s_side[side].slot[slot].man : kNoMan;
}

// Reports man 10 for an empty slot, so callers that must recognise an empty slot need
// ActiveMan_GetManOrNone.
int ActiveMan_GetMan(int side, int slot)
{
    const int m = ActiveMan_GetManOrNone(side, slot);
    return m == kNoMan ? 10 : m;
}

Footballer *ActiveMan_GetFootballer(int side, int slot)
{
    return SideOk(side) ? MatchEntities_GetMan(side, ActiveMan_GetMan(side, slot)) : nullptr;
}

int ActiveMan_GetSlotOfMan(int side, int man)
{
    if (!SideOk(side) || !ManOk(man)) return -1;
    return s_side[side].slotOfMan[man];
}

int ActiveMan_GetSlotOfFootballer(const Footballer *f, int *outSlot)
{
    if (!f) return 0;
    const int j = ActiveMan_GetSlotOfMan(Footballer_GetTeam(f), Footballer_GetSlot(f));
    if (j < 0) return 0;
    if (outSlot) *outSlot = j;
    return 1;
}

int ActiveMan_GetControlMode(int side, int man)
{
    if (!SideOk(side) || !ManOk(man)) return CONTROL_INACTIVE;
    return s_side[side].mode[man];
}

int ActiveMan_IsActive(int side, int man) { return SideOk(side) && IsModeActive(side, man) ? 1 : 0; }

// Follows the mode and also counts the keeper while his button is held, even though he may have no
// slot. ActiveMan_IsHumanControlled looks only at the kind of the man's slot.
int ActiveMan_IsUserControlled(int side, int man)
{
    if (ActiveMan_GetControlMode(side, man) == CONTROL_HUMAN) return 1;
    return man == 0 && SideOk(side) && MatchEntities_GetKeeperMode(side) == TEAMKEEPER_MODE_BUTTON_HELD ? 1 : 0;
}

int ActiveMan_IsHumanControlled(int side, int man)
{
    const int j = ActiveMan_GetSlotOfMan(side, man);
    return j >= 0 && s_side[side].slot[j].kind == SLOT_HUMAN ? 1 : 0;
}

int ActiveMan_GetSlotCount(int side) { return SideOk(side) ? s_side[side].count : 0; }
int ActiveMan_IsCpuTeam(int side) { return SideOk(side) ? s_side[side].cpuSide : 1; }
int ActiveMan_HasCpuSlot(int side) { return SideOk(side) ? s_side[side].hasCpuSlot : 0; }
int ActiveMan_IsCpuOnlyMatch() { return s_cpuOnly; }
int ActiveMan_IsFirstSlotHuman(int side) { return SideOk(side) && s_side[side].slot[0].kind == SLOT_HUMAN ? 1 : 0; }
int ActiveMan_IsSlotChanged(int side, int slot) { return SideOk(side) && SlotOk(slot) ? s_side[side].slot[slot].changed : 0; }
int ActiveMan_IsCareerMan(int side, int man) { return s_career.on && s_career.side == side && s_career.man == man ? 1 : 0; }
int ActiveMan_GetPassSwitch(int side, int slot) { return SideOk(side) && SlotOk(slot) ? s_side[side].slot[slot].passSwitch : 0; }

int ActiveMan_GetNearestToBall(int side)
{
    if (!SideOk(side) || s_side[side].slot[0].man == kNoMan) return 10;
    int best = 10;
    float bestDistance = 0.0f;
    for (const Slot &sl : s_side[side].slot) {
        const Footballer *f = ManOk(sl.man) ? MatchEntities_GetMan(side, sl.man) : nullptr;
        if (!f) continue;
        const float d = Footballer_GetBallDistance(f);
        if (best == 10 || d < bestDistance) {
            best = sl.man;
            bestDistance = d;
        }
    }
    return best;
}

// Only leaves a request on the man's slot; the switch itself happens in ActiveMan_UpdateSlot. A
// man without a slot is ignored.
void ActiveMan_LockSlot(const Footballer *f)
{
    int j = -1;
    if (!ActiveMan_GetSlotOfFootballer(f, &j)) return;
    s_side[Footballer_GetTeam(f)].slot[j].kick = 1;
}

int ActiveMan_IsSlotLocked(int side, int slot) { return SideOk(side) && SlotOk(slot) ? s_side[side].slot[slot].kick : 0; }

// Judged from the given side, so the same moment can be ACTIVEMAN_SIDE_HOLDS for one team and
// ACTIVEMAN_PASS_TO_MAN for the other. Team possession with neither a holder nor a pass to a man
// still counts as loose.
int ActiveMan_GetSituation(int side)
{
    if (!Possession_HasTeamPossession()) return ACTIVEMAN_LOOSE;
    const bool passToMan = Possession_IsPassInFlight() && Possession_GetPassKind() == 0 && Possession_IsPassToMan();
    if (!Possession_HasHolder() && !passToMan) return ACTIVEMAN_LOOSE;
    if (Possession_GetTeam() == side) return ACTIVEMAN_SIDE_HOLDS;
    return passToMan ? ACTIVEMAN_PASS_TO_MAN : ACTIVEMAN_OPPONENTS_HOLD;
}

static const Footballer *ManIfValid(int side, int man)
{
    return SideOk(side) && ManOk(man) ? MatchEntities_GetMan(side, man) : nullptr;
}

// Measures to the man touching the ball if there is one, then to the holder, and to the ball
// itself when there is neither.
float ActiveMan_DistanceToHolder(int side, int man)
{
    const Footballer *f = ManIfValid(side, man);
    if (!f) return kNoCandidateDistance;
    const Footballer *t = Possession_GetContactMan();
    if (!t) t = Possession_GetHolder();
    return AheadWeighted(side, Footballer_GetLocation(f), t ? Footballer_GetLocation(t) : BallPosition());
}

float ActiveMan_DistanceToReceiver(int side, int man)
{
    const Footballer *f = ManIfValid(side, man);
    if (!f) return kNoCandidateDistance;
    const ManRef r = Possession_GetPassTargetRef();
    const Footballer *t = MatchEntities_GetManChecked(r.team, r.slot);
    return AheadWeighted(side, Footballer_GetLocation(f), t ? Footballer_GetLocation(t) : BallPosition());
}

// For a loose ball, measures to the point of the predicted path where the man would meet it, not
// to where the ball is now. The man in contact with it is at 0.
float ActiveMan_DistanceToIntercept(int side, int man)
{
    const Footballer *f = ManIfValid(side, man);
    if (!f) return kNoCandidateDistance;
    const Vector4 *p = Footballer_GetLocation(f);
    const Vector4 *ball = BallPosition();
    if (Possession_GetContactMan() == f) return 0.0f;
    const int state = Footballer_GetBrainState(f);
    if (state == BRAIN_LOOSE || state == BRAIN_LOOSE_ASSIST || state == BRAIN_AIR || state == BRAIN_CHASER ||
        state == BRAIN_AFTER_TOUCH || state == BRAIN_HUMAN_CHASER) {
        // Only the man who wins the race to the ball (or anyone, while the
        // race is undecided) counts as already there.
        const Footballer *winner = PlayerAI_GetBallRaceWinner();
        if (!winner || winner == f) return 0.0f;
    }
    const int n = BallPath_GetLength();
    int i = Footballer_GetInterceptIndex(f, 0);
    if (n <= 0) return Horizontal(p, ball);
    // Keeps the index on the path: with 60 points, -1 becomes 0 and 75 becomes 59. An empty path
    // has already returned the distance to the ball.
    if (i < 0) i = 0;
    if (i >= n) i = n - 1;
    const BallPathPoint *pt = BallPath_GetPoint(i);
    return pt ? Horizontal(p, &pt->position) : Horizontal(p, ball);
}

float ActiveMan_DistanceInPossession(int side, int man)
{
    const Footballer *f = ManIfValid(side, man);
    if (!f) return kNoCandidateDistance;
    const Vector4 *p = Footballer_GetLocation(f);
    // A copy, because the target may be shifted below and the ball must stay where it is.
    Vector4 t = *BallPosition();
    const int sign = MatchEntities_GetAttackSign(side);
    // Out wide in the attacking end the target is pulled halfway in to the
    // middle, so the man nearer the centre is preferred.
    if (PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, &t, sign)) t.z *= 0.5f;
    // Only the lengthwise part is doubled for a man behind the ball, which favours men ahead of
    // it. At 3 lengthwise and 4 across, a man ahead counts as 5 and a man behind as about 7.2.
    const bool behind = sign >= 0 ? p->x < t.x : p->x > t.x;
    const float w = behind ? kBehindWeight : 1.0f;
    const float dx = (p->x - t.x) * w, dz = p->z - t.z;
    return std::sqrt(dx * dx + dz * dz);
}

float ActiveMan_Distance(int side, int man, int situation)
{
    switch (situation) {
    case ACTIVEMAN_OPPONENTS_HOLD: return ActiveMan_DistanceToHolder(side, man);
    case ACTIVEMAN_PASS_TO_MAN: return ActiveMan_DistanceToReceiver(side, man);
    case ACTIVEMAN_LOOSE: return ActiveMan_DistanceToIntercept(side, man);
    default: return ActiveMan_DistanceInPossession(side, man);
    }
}

// Invalid or inactive men, and everyone during a set piece, are refused. Whether a man is already
// under control is not asked here; ActiveMan_ChooseCandidate checks that itself.
int ActiveMan_IsUnsuitable(int side, int man, int flags)
{
    if (!SideOk(side) || !ManOk(man) || !MatchEntities_IsManActive(side, man)) return 1;
    if (SetPieceState_IsInProgress()) return 1;
    const Footballer *f = MatchEntities_GetMan(side, man);
    if (!f || !FootballerAnim_IsFree(f)) return 1;
    if ((flags & ACTIVEMAN_NOT_CHASER) && MatchEntities_HasChaser(side) && MatchEntities_GetChaser(side) == man) return 1;
    if (PitchGeom_IsOutsidePlayArea(Footballer_GetLocation(f))) return 1;
    // The keeper qualifies only while he has to do with the ball: as holder, in contact, as target
    // of a pass in flight, or engaged according to GKPosition.
    if (man == 0) {
        const ManRef r = Possession_GetPassTargetRef();
        const bool involved = Possession_GetHolder() == f || Possession_GetContactMan() == f ||
                              (Possession_IsPassInFlight() && r.team == side && r.slot == 0);
        if (!involved && !GKPosition_IsKeeperEngaged(side)) return 1;
    }
    return 0;
}

// Finds the nearest suitable outfield man who is not yet active, or null. With
// ACTIVEMAN_PREFER_GOAL_SIDE a second best is kept for goal-side men only, and it wins at any
// distance within the limit: a goal-side man at 12 is chosen over another at 8.
Footballer *ActiveMan_ChooseCandidate(int side, int flags)
{
    if (!SideOk(side)) return nullptr;
    const int s = ActiveMan_GetSituation(side);
    int best = -1, bestGoalSide = -1;
    float bestD = kNoCandidateDistance, bestGoalSideD = kNoCandidateDistance;
    for (int i = 1; i < kMen; i++) {
        if (ActiveMan_IsUnsuitable(side, i, flags)) continue;
        const float d = ActiveMan_Distance(side, i, s);
        if (IsModeActive(side, i)) continue;
        // The first man may equal the starting limit, but later ones must be strictly nearer, so
        // on a tie the lower man number stays.
        if (best < 0 ? d <= bestD : d < bestD) {
            best = i;
            bestD = d;
        }
        if ((flags & ACTIVEMAN_PREFER_GOAL_SIDE) && ActiveMan_IsGoalSide(MatchEntities_GetMan(side, i)) &&
            (bestGoalSide < 0 ? d <= bestGoalSideD : d < bestGoalSideD)) {
            bestGoalSide = i;
            bestGoalSideD = d;
        }
    }
    if ((flags & ACTIVEMAN_PREFER_GOAL_SIDE) && bestGoalSide >= 0) return MatchEntities_GetMan(side, bestGoalSide);
    return best >= 0 ? MatchEntities_GetMan(side, best) : nullptr;
}

int ActiveMan_FindBestCandidate(int side)
{
    const Footballer *c = ActiveMan_ChooseCandidate(side, 0);
    return c ? Footballer_GetSlot(c) : -1;
}

int ActiveMan_IsGoalSide(const Footballer *f)
{
    if (!f) return 0;
    return PitchGeom_IsBackTowardGoal(BallPosition(), Footballer_GetLocation(f),
                                      MatchEntities_GetAttackSign(Footballer_GetTeam(f)));
}

// Out of possession the margin is 5.5: against a man at 20, a candidate must be nearer than 14.5.
// In possession it is 22.5, so a man at 22.5 or less cannot be beaten, as no distance is below
// zero.
int ActiveMan_IsClearlyBetter(const Footballer *m, const Footballer *c)
{
    if (!m || !c) return 0;
    const int side = Footballer_GetTeam(m);
    const int s = ActiveMan_GetSituation(side);
    const float margin = s == ACTIVEMAN_SIDE_HOLDS ? kMarginInPossession : kMarginOutOfPossession;
    return ActiveMan_Distance(side, Footballer_GetSlot(c), s) < ActiveMan_Distance(side, Footballer_GetSlot(m), s) - margin
               ? 1
               : 0;
}

int ActiveMan_NextSlot(int side) { return SideOk(side) ? Cycle(side, &s_side[side].cycle) : 0; }

int ActiveMan_NextSetPieceSlot(int side)
{
    if (!SideOk(side)) return 0;
    const int j = Cycle(side, &s_side[side].setPieceCycle);
    // Open-play rotation continues after the slot chosen here, so the next switch does not start
    // with the taker's slot when there are others.
    s_side[side].cycle = s_side[side].setPieceCycle;
    return j;
}

int ActiveMan_PickSlotToReplace(int side)
{
    if (!SideOk(side)) return 0;
    Side &s = s_side[side];
    int result = 0;
    for (int tries = 0; tries < (s.count > 0 ? s.count : 1); tries++) {
        const int current = ActiveMan_NextSlot(side);
        result = current;
        if (s.count == 2) {
            // With two slots, the rotation has just moved on to the other one, so cycle names it.
            // The slot whose man is farther from the ball is given up: at 12 and 5, the one at 12.
            const int other = s.cycle;
            const Vector4 *ball = BallPosition();
            auto dist = [&](int j) {
                const Footballer *f = ManOk(s.slot[j].man) ? MatchEntities_GetMan(side, s.slot[j].man) : nullptr;
                return f ? Horizontal(Footballer_GetLocation(f), ball) : 0.0f;
            };
            result = dist(other) > dist(current) ? other : current;
        }
        if (!IsCareerSlot(side, result)) break;
    }
    return result;
}

// Returns 1 when a human slot or the career man takes the set piece, with the slot in outSlot. For
// a computer slot it returns 0 and reports the slot without assigning the man.
int ActiveMan_SetupSetPieceTaker(int side, int man, int *outSlot)
{
    int out = 0, result = 0;
    if (SideOk(side) && s_career.on && s_career.side == side && s_career.man == man) {
        result = 1;
    } else if (SideOk(side)) {
        const int b = ActiveMan_NextSetPieceSlot(side);
        Side &s = s_side[side];
        if (s.slot[b].kind != SLOT_HUMAN) {
            out = s.slot[b].kind == SLOT_CPU ? b : 0;
        } else {
            if (s.slot[b].man != man) {
                // If the taker already sits in another slot, the two men change places; a plain
                // assignment would leave that slot empty.
                const int his = ActiveMan_GetSlotOfMan(side, man);
                if (his < 0) ActiveMan_Assign(side, b, man);
                else ActiveMan_SwapSlots(side, b, his);
            }
            out = b;
            result = 1;
        }
    }
    if (outSlot) *outSlot = out;
    return result;
}

// Places the men of both sides, with the taker in his slot and the others filled from man 10
// downwards, without the keeper. Career slots are left as they are.
void ActiveMan_SetupSetPieceOthers(int side, int man, int slot)
{
    for (int t = 0; t < 2; t++) {
        Side &s = s_side[t];
        int next = 10;
        for (int i = 0; i < s.count; i++) {
            if (IsCareerSlot(t, i)) continue;
            if (t == side && i == slot) {
                ActiveMan_Assign(t, i, man);
                continue;
            }
            // The counter carries on from slot to slot, so no man is considered twice for a side.
            // A man who sits in a different slot is passed over instead of being pulled out of it.
            while (next >= 1) {
                const int m = next--;
                if (!MatchEntities_IsManActive(t, m) || (t == side && m == man)) continue;
                if (s.slot[i].man == m || s.slotOfMan[m] == kNoMan) {
                    ActiveMan_Assign(t, i, m);
                    break;
                }
            }
        }
    }
}
