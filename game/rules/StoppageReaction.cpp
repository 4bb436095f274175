/*
 * Picks the men who react to a stoppage and feeds them their animations while it lasts.
 * StoppageReaction_Assign turns the restart or the last shoot-out result into a context, tests men
 * near the ball against a table of conditions and enlists them in one shared list.
 * StoppageReaction_Execute then handles one man per call, chaining the next part of his script and
 * dropping him from the list at its end. StoppageReaction_Enable empties the entry count, so it
 * has to come before the assignment, and Execute does nothing until the list is enabled.
 */
#include "game/rules/StoppageReaction.h"

#include "Core/math/MathFunctions.h"
#include "Core/system/Random.h"
#include "game/actions/ActionChain.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Restart.h"
#include "game/rules/Shootout.h"

#include <cmath>

namespace {

constexpr float kHalfLength = 52.46f, kHalfWidth = 34.8025f;
constexpr float kLookAhead = 4.0f;
constexpr int kConditions = 6;
constexpr int kRows = 13;
constexpr int kMaxSteps = 3;
// The plan's flag word once a script has ended.
constexpr uint16_t kEndFlagsKeep = 0xe0bf, kEndFlagsSet = 0xb0;

// The conditions, in order: key man, keeper of the other team, neither of these two, celebrating,
// facing off the pitch, shoot-out. StoppageReaction_Assign fills its values in the same order, so
// both must change together.
struct ReactionRow {
    int kind;
    int c[kConditions];
};
// A row matches when it holds the candidate's value for every condition
// whose mask is set.
constexpr ReactionRow kTable[kRows] = {
    {0, {1, 1, 1, 0, 1, 0}},  {2, {0, 1, 1, 1, 1, 1}}, {3, {1, 1, 0, 0, 1, 0}},  {8, {0, 1, 1, 0, 1, 1}},
    {9, {1, 1, 1, 0, 1, 0}},  {10, {1, 0, 0, 0, 1, 0}}, {11, {1, 0, 0, 0, 0, 1}}, {12, {1, 0, 0, 0, 0, 1}},
    {1, {0, 1, 1, 1, 0, 1}},  {4, {1, 0, 1, 1, 0, 1}}, {5, {1, 1, 1, 1, 1, 1}},  {6, {1, 0, 0, 1, 0, 1}},
    {7, {1, 0, 0, 1, 0, 1}},
};

// A repeat count of 0 plays the step once and chains the next step in the same call. A count of 1
// or more plays it that many times and waits for the man's animation to finish each time.
struct ReactionScript {
    int steps;
    int mirrored;
    int anim[kMaxSteps];
    int repeats[kMaxSteps];
};
// Indexed directly by the kind, while the rows of kTable are searched and stand in another order.
// Moving a script here changes which kind plays it.
constexpr ReactionScript kScripts[kStoppageReactionKinds] = {
    {3, 0, {1107, 1108, 1109}, {0, 0, 0}}, {3, 0, {1178, 1152, 1151}, {0, 0, 0}},
    {3, 0, {1156, 1157, 1158}, {0, 0, 0}}, {3, 0, {1159, 1160, 1161}, {0, 0, 0}},
    {3, 0, {373, 1172, 1174}, {0, 0, 0}},  {3, 0, {1153, 1154, 1155}, {0, 2, 0}},
    {3, 0, {373, 1166, 1168}, {0, 0, 1}},  {3, 0, {373, 1167, 1169}, {0, 0, 1}},
    {3, 0, {1093, 1094, 1095}, {0, 0, 0}}, {3, 0, {1096, 1097, 1098}, {0, 0, 0}},
    {1, 0, {1115, 0, 0}, {10, 0, 0}},      {1, 1, {1139, 0, 0}, {0, 0, 0}},
    {1, 1, {1140, 0, 0}, {0, 0, 0}},
};

// Entries 0 to count - 1 are packed without gaps. A man's index means something only while his
// enlisted flag is set, since 0 is also a valid entry.
struct ReactionList {
    int32_t enabled;
    uint8_t count;
    StoppageReactionEntry entries[kStoppageReactionMaxEntries];
    int32_t enlisted[2][11];
    uint8_t index[2][11];
    int32_t initialised;
};

ReactionList s;

bool ValidMan(const ManRef &m) { return m.team >= 0 && m.team < 2 && m.slot >= 0 && m.slot < 11; }

void ClearContext(StoppageContext *c) { *c = StoppageContext{0, 0, 0, 0, 0, 0}; }

// Team a has the restart and b is the other side. After a goal b is therefore the side that gained
// it, at a goal kick b is the attacking side, and at a corner a is.
int NormalContext(StoppageContext *c)
{
    const int a = SetPieceState_GetTeam() == 1 ? 1 : 0, b = 1 - a;
    switch (SetPieceState_GetRestartType()) {
    case RESTART_KICKOFF_AFTER_GOAL: {
        // A kick-off type alone is not enough: unless the last decision was a goal there is no
        // context and nobody reacts.
        if (RefDecision_GetLastCode() != REFCODE_GOAL) return 0;
        GoalEntry goal{};
        TeamStats_GetLastGoal(&goal, nullptr, nullptr);
        c->keyMan = Possession_GetLastHolderSlot(b);
        if (!goal.ownGoal) c->keyTeam = b, c->celebrate = 1, c->keyManEnlists = 1;
        else c->keyTeam = a, c->celebrate = 0, c->keyManEnlists = 0;
        c->othersEnlist = 1;
        c->plainEnlist = 1;
        return 1;
    }
    case RESTART_GOAL_KICK:
    case RESTART_CORNER: {
        int key = b;
        if (SetPieceState_GetRestartType() == RESTART_CORNER) {
            // Only a corner off the keeper is worth a reaction.
            if (Possession_GetLastHolderSlot(b) != 0) return 0;
            key = a;
        }
        c->keyTeam = key;
        c->keyMan = Possession_GetLastHolderSlot(key);
        // With no celebration the key team follows plainEnlist and the other team othersEnlist, so
        // here only the key team's men react.
        c->celebrate = 0;
        c->keyManEnlists = 1;
        c->othersEnlist = 0;
        c->plainEnlist = 1;
        return 1;
    }
    default: return 0;
    }
}

int ShootoutContext(StoppageContext *c)
{
    switch (Shootout_GetLastResult()) {
    case SHOOTOUT_GOAL_TEAM0:
    case SHOOTOUT_MISS_TEAM0:
    case SHOOTOUT_DECIDED_TEAM0: c->keyTeam = 0; break;
    case SHOOTOUT_GOAL_TEAM1:
    case SHOOTOUT_MISS_TEAM1:
    case SHOOTOUT_DECIDED_TEAM1: c->keyTeam = 1; break;
    default: return 0;
    }
    const int result = Shootout_GetLastResult();
    c->celebrate = result == SHOOTOUT_GOAL_TEAM0 || result == SHOOTOUT_GOAL_TEAM1 ||
                           result == SHOOTOUT_DECIDED_TEAM0 || result == SHOOTOUT_DECIDED_TEAM1
                       ? 1
                       : 0;
    c->keyMan = Possession_GetLastHolderSlot(c->keyTeam);
    // Read only in the celebrating case. After a miss the key man is enlisted through plainEnlist
    // like his team-mates.
    c->keyManEnlists = c->celebrate;
    c->othersEnlist = 1;
    c->plainEnlist = 1;
    return 1;
}

// 1 when the point 4 m ahead of the man, along the heading he will have at
// the end of his animation, lies off the pitch.
int FacesOffPitch(const Footballer *f)
{
    const Vector4 *p = Footballer_GetLocation(f);
    const float heading = Footballer_GetEndHeading(f);
    // At x = 50 with heading 0 the point is at 54, beyond 52.46, so the man faces off the pitch;
    // at x = 48 it is at 52 and he does not. A point exactly on a line counts as off.
    const float x = p->x + kLookAhead * std::cos(heading), z = p->z + kLookAhead * std::sin(heading);
    return std::fabs(x) >= kHalfLength || std::fabs(z) >= kHalfWidth ? 1 : 0;
}

} // namespace

void StoppageReaction_Init()
{
    StoppageReaction_Clear();
    s.initialised = 1;
}

void StoppageReaction_DeInit() { s.initialised = 0; }
int StoppageReaction_IsInitialised() { return s.initialised; }

void StoppageReaction_Enable()
{
    s.enabled = 1;
    s.count = 0;
}

void StoppageReaction_Clear()
{
    // The whole record is overwritten with zeros, so the initialised flag is saved first and put
    // back.
    const int32_t initialised = s.initialised;
    s = ReactionList{};
    s.initialised = initialised;
}

int StoppageReaction_IsEnabled() { return s.enabled; }
int StoppageReaction_GetCount() { return s.count; }

const StoppageReactionEntry *StoppageReaction_GetEntry(int index)
{
    // The pointer leads into the live list: a later removal may put another man in that place.
    return index >= 0 && index < s.count ? &s.entries[index] : nullptr;
}

int StoppageReaction_Enlist(ManRef man, int kind)
{
    // Kind 13, the "no match" answer of StoppageReaction_ChooseKind, is refused here, so callers
    // can pass it on unchecked. The man is validated before his team and slot index the flag
    // table.
    if (!ValidMan(man) || kind < 0 || kind >= kStoppageReactionNone || s.count >= kStoppageReactionMaxEntries ||
        s.enlisted[man.team][man.slot])
        return 0;
    s.entries[s.count] = StoppageReactionEntry{man.team, man.slot, kind, 0, 0};
    s.enlisted[man.team][man.slot] = 1;
    s.index[man.team][man.slot] = s.count;
    s.count++;
    return 1;
}

int StoppageReaction_Remove(int entry)
{
    if (entry < 0 || entry >= s.count) return 0;
    const StoppageReactionEntry &e = s.entries[entry];
    if (!s.enlisted[e.team][e.slot]) return 0;
    // The flag and index must be cleared before the last entry is copied down, because e refers to
    // the array element and would then name the moved man.
    s.enlisted[e.team][e.slot] = 0;
    s.index[e.team][e.slot] = 0;
    const int last = s.count - 1;
    if (entry != last) {
        s.entries[entry] = s.entries[last];
        // The moved man's index has to follow him. Removing entry 0 of 3 moves entry 2 to place 0,
        // sets that man's index to 0 and leaves a count of 2.
        s.index[s.entries[entry].team][s.entries[entry].slot] = (uint8_t)entry;
    }
    s.count--;
    return 1;
}

int StoppageReaction_IsEnlisted(ManRef man)
{
    return s.enabled && ValidMan(man) && s.enlisted[man.team][man.slot] ? 1 : 0;
}

int StoppageReaction_BuildContext(StoppageContext *out)
{
    if (!out) return 0;
    ClearContext(out);
    int built = 0;
    switch (Restart_GetMode()) {
    case RESTART_MODE_NORMAL: built = NormalContext(out); break;
    case RESTART_MODE_SHOOTOUT: built = ShootoutContext(out); break;
    default: break;
    }
    // A failed builder may have left fields half set, so the context is wiped before returning 0.
    if (!built || out->keyTeam < 0 || out->keyTeam > 1) {
        ClearContext(out);
        return 0;
    }
    return 1;
}

int StoppageReaction_ChooseKind(const int32_t values[6], const int32_t masks[6])
{
    int matches[kRows], n = 0;
    for (const ReactionRow &row : kTable) {
        bool match = true;
        for (int c = 0; c < kConditions && match; c++)
            if (masks[c] && row.c[c] != values[c]) match = false;
        if (match) matches[n++] = row.kind;
    }
    if (n == 0) return kStoppageReactionNone;
    // Every matching row has the same share of the draw. A number is drawn even for a single match
    // but not when nothing matches, and the check above keeps the modulo from dividing by zero.
    return matches[Random_Get(0) % (uint32_t)n];
}

void StoppageReaction_Assign()
{
    StoppageContext ctx;
    // A failed context is all zeros: team 0 keyed, nobody enlisted.
    StoppageReaction_BuildContext(&ctx);
    Vector4 ball = *Ball_GetPosition(MatchEntities_GetBall());
    // A ball that has gone out is pulled back to the pitch edge before distances are measured: x =
    // 55 becomes 52.46.
    ball.x = ball.x < -kHalfLength ? -kHalfLength : (ball.x > kHalfLength ? kHalfLength : ball.x);
    ball.z = ball.z < -kHalfWidth ? -kHalfWidth : (ball.z > kHalfWidth ? kHalfWidth : ball.z);
    const int shootout = MatchPhase_GetPeriod() == MATCHPERIOD_SHOOTOUT ? 1 : 0;
    for (int team = 0; team < 2; team++) {
        const bool keyTeam = team == ctx.keyTeam;
        // The other team's key-man value is its keeper.
        const int keyMan = keyTeam ? ctx.keyMan : 0;
        int candidates[kStoppageReactionMaxCandidates], n = 0;
        // The search stops at four men in slot order, so these are the first four within the
        // radius and not necessarily the nearest four.
        for (int slot = 0; slot < 11 && n < kStoppageReactionNearMen; slot++) {
            if (!MatchEntities_IsManActive(team, slot)) continue;
            const Footballer *f = MatchEntities_GetManChecked(team, slot);
            if (!f) continue;
            const Vector4 *p = Footballer_GetLocation(f);
            const float dx = p->x - ball.x, dz = p->z - ball.z;
            if (dx * dx + dz * dz < kStoppageReactionRadius * kStoppageReactionRadius) candidates[n++] = slot;
        }
        if (keyTeam && keyMan >= 0 && keyMan < 11) {
            bool listed = false;
            for (int k = 0; k < n; k++) listed = listed || candidates[k] == keyMan;
            // The key man is added however far he is from the ball. Four near men plus him make
            // five, exactly the size of the array.
            if (!listed) candidates[n++] = keyMan;
        }
        for (int k = 0; k < n; k++) {
            const int slot = candidates[k];
            const Footballer *f = MatchEntities_GetManChecked(team, slot);
            if (!f) continue;
            int32_t v[kConditions], m[kConditions];
            v[0] = keyTeam && slot == keyMan ? 1 : 0;
            v[1] = !keyTeam && slot == 0 ? 1 : 0;
            v[2] = !v[0] && !v[1] ? 1 : 0;
            // The two teams get opposite moods: when the key team does not celebrate, as after an
            // own goal or a missed kick, the other team does.
            v[3] = keyTeam ? ctx.celebrate : !ctx.celebrate;
            v[4] = FacesOffPitch(f);
            v[5] = shootout;
            // Apart from the mood, a condition is tested only when it is true. A key man
            // celebrating in normal play, facing the pitch, has values 1,0,0,1,0,0 and can draw
            // kinds 4, 5, 6 or 7; if he faces off the pitch only kind 5 is left.
            for (int c = 0; c < kConditions; c++) m[c] = c == 3 ? 1 : v[c];
            // Drawn before the enlist test, so men who are then left out can still use up a random
            // number.
            const int kind = StoppageReaction_ChooseKind(v, m);
            bool enlist;
            if (keyTeam) {
                if (ctx.celebrate)
                    enlist = slot == keyMan ? ctx.keyManEnlists && ctx.othersEnlist : ctx.othersEnlist != 0;
                else
                    enlist = ctx.plainEnlist != 0;
            } else {
                enlist = ctx.celebrate ? ctx.plainEnlist != 0 : ctx.othersEnlist != 0;
            }
            if (enlist) StoppageReaction_Enlist(ManRef{team, slot}, kind);
        }
    }
}

void StoppageReaction_Execute(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f || !s.enabled) return;
    const ManRef id = Footballer_GetId(f);
    if (!StoppageReaction_IsEnlisted(id)) return;
    const int index = s.index[id.team][id.slot];
    StoppageReactionEntry &e = s.entries[index];
    if (e.kind < 0 || e.kind >= kStoppageReactionKinds) return;
    const ReactionScript &script = kScripts[e.kind];
    const Man *man = Footballer_GetMan(f);
    bool finishing = man && ManAnim_IsFinishing(man);
    // With repeats 0, 2, 0 the first call chains steps 0 and 1. The next finishing call chains
    // step 1 again, and the one after that moves on and chains step 2. The call that then finds
    // the man finishing ends the script.
    while (e.step < script.steps) {
        if (e.repeat == 0) {
            ActionChain_AddAnim(&plan->chain, script.anim[e.step], script.mirrored);
            e.repeat = 1;
            // The finishing state belongs to the animation before this one. Left set, it would let
            // the script end in the very call that chained its last step.
            finishing = false;
            if (script.repeats[e.step] == 0) {
                e.step++;
                e.repeat = 0;
                continue;
            }
            return;
        }
        if (!finishing) return;
        if (e.repeat < script.repeats[e.step]) {
            ActionChain_AddAnim(&plan->chain, script.anim[e.step], script.mirrored);
            e.repeat++;
            return;
        }
        e.step++;
        e.repeat = 0;
    }
    if (finishing) {
        ActionChain_AddAnimAtRate(&plan->chain, 0, 1.0f);
        // The mask drops bits 6 and 8 to 12, then bits 4, 5 and 7 are set; the remaining bits pass
        // through.
        plan->flags = (uint16_t)((plan->flags & kEndFlagsKeep) | kEndFlagsSet);
        // Comes last because it may copy another man's entry over e.
        StoppageReaction_Remove(index);
    }
}
