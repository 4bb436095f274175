/*
 * Chooses and stages the cutscene for a match event. PlayEvent turns the event into a category,
 * the category into a variant, then stages the scene (focus man, mirroring, offset and cast)
 * before asking the cutscene player to start it. One shared record holds the current event,
 * variant and focus, which the getters and the loaded callback read later. The cast is a table of
 * men numbered 0 to 31, ordered mainly by their distance from the focus.
 */
#include "game/presentation/CutsceneDirector.h"

#include "game/actions/KickAction.h"
#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/data/TeamSheet.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/SetPieceState.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/audio/MatchFacts.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/FoulReport.h"
#include "game/rules/Offside.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Shootout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr int kCatalogue[] = {CUTEVENT_LINE_UP,     CUTEVENT_WINNER,       CUTEVENT_OTHER_TEAM, CUTEVENT_SHOOTOUT_GOAL,
                              CUTEVENT_SHOOTOUT_WON, CUTEVENT_FOUL,         CUTEVENT_OFFSIDE,    CUTEVENT_AFTER_FOUL,
                              CUTEVENT_SUBSTITUTION, CUTEVENT_28,           CUTEVENT_29,         CUTEVENT_GOAL};
constexpr int kTeamMen = 11;     // men on the pitch per side, ordered by distance
constexpr int kSideEntries = 16; // cast entries per side (11 on the pitch, 5 on the bench)
// Given to entries without a man on the pitch, so that they sort behind men who are nearer than
// this.
constexpr float kNoModelDistance = 1000.0f;
constexpr float kOffsetScaleX = 0.9f, kOffsetScaleZ = 0.85f;
// The focus before staging: team 0's man 1.
constexpr ManRef kDefaultFocus = {0, 1};
// The cast slots of a substitution: the man going off, the man coming on.
constexpr int kCastOff = 1, kCastOn = 2;

// State kept between calls. Reset puts back these defaults, with event and afterFoul at 0.
struct DirectorRecord {
    int event;
    int variant = -1;
    ManRef focus = {-1, -1};
    ManRef second = {-1, -1};
    int afterFoul;
};
DirectorRecord s;

int Fact(int field) { return MatchFacts_Get()[field]; }

// Team 1, slot 3 gives 1 * 16 + 3 = 19. The result is only meaningful for a reference that passes
// ValidRef.
int CastIndex(const ManRef &m) { return m.team * kSideEntries + m.slot; }
bool ValidRef(const ManRef &m) { return MatchEntities_IsValidTeam(m.team) && m.slot >= 0 && m.slot < kSideEntries; }

// Bench slots 11 to 15 are valid references but have no position here, so callers must handle
// null.
const Vector4 *PositionOf(const ManRef &m)
{
    const Footballer *f = ValidRef(m) && m.slot < kTeamMen ? MatchEntities_GetMan(m.team, m.slot) : nullptr;
    return f ? Footballer_GetPosition(f) : nullptr;
}

ManRef RefOf(const Footballer *f)
{
    return f ? ManRef{Footballer_GetTeam(f), Footballer_GetSlot(f)} : ManRef{-1, -1};
}

// The last goal's entry read as words.
void LastGoalWords(int32_t words[4], ManRef *scorer)
{
    GoalEntry entry{};
    int index = -1, team = -1;
    TeamStats_GetLastGoal(&entry, &index, &team);
    words[0] = entry.ownGoal;
    words[1] = entry.penalty;
    words[2] = entry.team;
    words[3] = entry.slot;
    if (scorer) *scorer = ManRef{entry.team, entry.slot};
}

void SetFocusOffset(const ManRef &m)
{
    // A man at x 10, z 20 gives the offset 9, 17. Without a position the offset set earlier stays.
    if (const Vector4 *p = PositionOf(m)) Cutscene_SetOffset(p->x * kOffsetScaleX, p->z * kOffsetScaleZ);
}

void CastAroundFocus(int side) { Cutscene_CastAround(&s.focus, side, 0); }

// The side whose captain celebrates.
int WinnerSide()
{
    if (Fact(MATCHFACTS_ROUND_FLAG_B) || !Competition_IsFinished()) {
        const int winner = TeamStats_GetWinner();
        const int shootoutBehind = Fact(MATCHFACTS_SHOOTOUT_GOALS_0) < Fact(MATCHFACTS_SHOOTOUT_GOALS_1);
        // Side 1 is chosen when it won or has more shoot-out goals, as with 3 to 4. Otherwise an
        // undecided result (-1) falls to side 0.
        return (winner >= 0 && winner != 0) || shootoutBehind ? 1 : 0;
    }
    // Side 1 needs its champion flag set and side 0's clear; both or neither gives side 0.
    return Fact(MATCHFACTS_CHAMPION_1) && !Fact(MATCHFACTS_CHAMPION_0) ? 1 : 0;
}
} // namespace

void CutsceneDirector_Reset()
{
    s = DirectorRecord{};
}

int Cutscene_HasEvent(int event)
{
    for (int e : kCatalogue)
        if (e == event) return 1;
    return 0;
}

int Cutscene_CategoryOf(int event)
{
    // This test comes first, so the option or keeper practice switches off the cutscenes of every
    // event.
    if (!GameSettings_GetOptionAt28() || MatchEntities_IsKeeperPractice()) return CUTCAT_NONE;
    switch (event) {
    case CUTEVENT_LINE_UP: return CUTCAT_LINE_UP;
    case CUTEVENT_WINNER: return CUTCAT_WINNER;
    case CUTEVENT_OTHER_TEAM: return CUTCAT_OTHER_TEAM;
    case CUTEVENT_SHOOTOUT_GOAL: return CUTCAT_SHOOTOUT_GOAL;
    case CUTEVENT_SHOOTOUT_WON: return CUTCAT_NONE;
    case CUTEVENT_FOUL:
        // A card takes precedence over the penalty: a foul that brings both a yellow card and a
        // penalty gets the yellow card scene.
        switch (FoulReport_GetCard()) {
        case FOULCARD_YELLOW: return CUTCAT_YELLOW_CARD;
        case FOULCARD_RED: return CUTCAT_RED_CARD;
        case FOULCARD_SECOND_YELLOW: return CUTCAT_SECOND_YELLOW;
        default: return RefDecision_GetLastCode() == REFCODE_PENALTY ? CUTCAT_PENALTY : CUTCAT_NONE;
        }
    case CUTEVENT_OFFSIDE: return CUTCAT_OFFSIDE;
    case CUTEVENT_AFTER_FOUL: return FoulReport_GetInjury() ? CUTCAT_INJURY : CUTCAT_NONE;
    case CUTEVENT_SUBSTITUTION: {
        ManRef off{-1, -1}, on{-1, -1};
        // Both men must be announced, since the injury test below reads the reference of the man
        // going off.
        if (!Substitution_GetAnnouncedOut(&off) || !Substitution_GetAnnouncedIn(&on)) return CUTCAT_NONE;
        return Condition_GetInjury(off.team, off.slot) ? CUTCAT_SUBSTITUTION_INJURED : CUTCAT_SUBSTITUTION;
    }
    case CUTEVENT_28: return CUTCAT_PENALTY;
    case CUTEVENT_29: return CUTCAT_25;
    case CUTEVENT_GOAL: {
        int32_t words[4];
        LastGoalWords(words, nullptr);
        // Goals credited to team 0 use GOAL_B, those of the other team GOAL_A; Stage mirrors the
        // two in opposite ways.
        return words[2] != 0 ? CUTCAT_GOAL_A : CUTCAT_GOAL_B;
    }
    default: return CUTCAT_NONE;
    }
}

int Cutscene_VariantOf(int category)
{
    // -1 means there is nothing to play, and PlayEvent gives up on it before staging.
    if (category <= 0 || category > CUTSCENE_LAST_CATEGORY) return -1;
    switch (category) {
    case CUTCAT_YELLOW_CARD:
    case CUTCAT_RED_CARD: return KickAction_RandomRange(1, 3);
    case CUTCAT_SECOND_YELLOW: return 2;
    case CUTCAT_SUBSTITUTION: return KickAction_RandomRange(1, 2);
    case CUTCAT_GOAL_A: {
        int32_t words[4];
        LastGoalWords(words, nullptr);
        // Slot 0 or a negative slot takes variant 2; slot 9 takes variant 1.
        return words[3] <= 0 ? 2 : 1;
    }
    case CUTCAT_SHOOTOUT_GOAL: return KickAction_RandomRange(2, 3);
    case CUTCAT_OFFSIDE: return 3;
    case CUTCAT_GOAL_B: return KickAction_RandomRange(1, 13);
    case CUTCAT_OTHER_TEAM: return -1;
    case CUTCAT_SUBSTITUTION_INJURED:
    case CUTCAT_INJURY:
    case CUTCAT_PENALTY:
    case CUTCAT_25:
    case CUTCAT_LINE_UP:
    case CUTCAT_WINNER: return 1;
    // No event yields the other categories; their first variant stands.
    default: return 1;
    }
}

// Builds the cast table: each team's men on the pitch are sorted by distance from a centre, the
// man cast around is moved to the front of his team, and the given side's 16 entries go before the
// other side's.
void Cutscene_CastAround(const ManRef *m, int side, int useFallback)
{
    Vector4 centre = {0.0f, 0.0f, -40.0f, 1.0f};
    const ManRef keeper = {MatchEntities_IsValidTeam(side) ? side : 0, 0};
    // An invalid man is replaced by slot 0 of the side (team 0 for an invalid side). With
    // useFallback set nobody is put first and the fixed centre at z -40 is used.
    const ManRef *around = m && ValidRef(*m) ? m : (useFallback ? nullptr : &keeper);
    if (around) {
        const Vector4 *p = PositionOf(*around);
        // A man without a position, such as one on the bench, leaves the fixed centre in place but
        // is still moved to the front below.
        if (p) centre = *p;
    }
    int8_t lists[2][kSideEntries];
    for (int team = 0; team < 2; team++) {
        float distance[kSideEntries];
        for (int slot = 0; slot < kSideEntries; slot++) {
            lists[team][slot] = (int8_t)(team * kSideEntries + slot);
            distance[slot] = kNoModelDistance;
            // Bench entries are listed but not measured; the sort covers the first 11 only, so
            // they stay behind in slot order.
            if (slot >= kTeamMen) continue;
            const Footballer *f = MatchEntities_GetMan(team, slot);
            if (!f || !Footballer_GetMan(f)) continue;
            const Vector4 *p = Footballer_GetPosition(f);
            // Distance is taken on the ground plane; height plays no part.
            distance[slot] = std::hypot(p->x - centre.x, p->z - centre.z);
        }
        // The comparison turns an entry back into its slot: 19 in team 1 gives 19 - 16 = 3. Being
        // stable, the sort keeps equal distances in slot order, so the cast is repeatable.
        std::stable_sort(&lists[team][0], &lists[team][kTeamMen], [&](int8_t a, int8_t b) {
            return distance[a - team * kSideEntries] < distance[b - team * kSideEntries];
        });
        // The man cast around goes first in his team's list.
        if (around && around->team == team) {
            const int8_t wanted = (int8_t)CastIndex(*around);
            int8_t *end = &lists[team][kSideEntries];
            int8_t *at = std::find(&lists[team][0], end, wanted);
            // Only this man moves; those before him shift back one place and keep their order, so
            // 5, 2, 9 with 9 wanted becomes 9, 5, 2.
            if (at != end) std::rotate(&lists[team][0], at, at + 1);
        }
    }
    int8_t table[CUTSCENE_CAST_ENTRIES];
    // Any side other than 1 puts team 0 first.
    const int first = side == 1 ? 1 : 0;
    memcpy(&table[0], lists[first], kSideEntries);
    memcpy(&table[kSideEntries], lists[1 - first], kSideEntries);
    Cutscene_LoadCast(table);
}

// Sets the focus, mirroring, offset and cast for a category. All four are first put back to
// defaults, because many cases set only some of them or leave early when their man is not valid.
void Cutscene_Stage(int category, int)
{
    s.focus = kDefaultFocus;
    Cutscene_ResetCast();
    Cutscene_SetMirrorX(0);
    Cutscene_SetMirrorZ(0);
    Cutscene_SetOffset(0.0f, 0.0f);
    switch (category) {
    case CUTCAT_YELLOW_CARD:
    case CUTCAT_RED_CARD:
    case CUTCAT_SECOND_YELLOW: {
        Footballer *offender = FoulReport_GetOffender();
        // With no offender the focus becomes -1, -1, GetFocus returns null and the cast stays as
        // reset.
        s.focus = RefOf(offender);
        SetFocusOffset(s.focus);
        if (!offender) break;
        const int side = Footballer_GetTeam(offender);
        if (FoulReport_GetInjury()) {
            CastAroundFocus(side);
            break;
        }
        // The victim stands where the offender is while the cast is worked,
        // so he is cast beside him.
        Footballer *victim = FoulReport_GetVictim();
        if (!victim) {
            CastAroundFocus(side);
            break;
        }
        // A copy is kept rather than the pointer, as the next call changes the victim's position.
        // It must be put back after the cast is built, or he would stay moved in the match.
        const Vector4 kept = *Footballer_GetPosition(victim);
        Footballer_SetPosition(victim, Footballer_GetPosition(offender));
        CastAroundFocus(side);
        Footballer_SetPosition(victim, &kept);
        break;
    }
    case CUTCAT_SUBSTITUTION:
    case CUTCAT_SUBSTITUTION_INJURED: {
        ManRef off{-1, -1}, on{-1, -1};
        Substitution_GetAnnouncedOut(&off);
        Substitution_GetAnnouncedIn(&on);
        s.second = on;
        // Each man is swapped into his slot from wherever the table holds him.
        const auto castInto = [](int slot, const ManRef &m) {
            // A man who was not announced keeps -1, -1 and is skipped.
            if (!ValidRef(m)) return;
            for (int i = 0; i < CUTSCENE_CAST_ENTRIES; i++)
                if (Cutscene_GetCastEntry(i) == CastIndex(m)) {
                    Cutscene_SwapCast(slot, i);
                    return;
                }
        };
        // Each call searches the table afresh, so the second man is still found if the first swap
        // moved him.
        castInto(kCastOff, off);
        castInto(kCastOn, on);
        break;
    }
    case CUTCAT_INJURY:
        s.focus = RefOf(FoulReport_GetVictim());
        SetFocusOffset(s.focus);
        if (ValidRef(s.focus)) CastAroundFocus(s.focus.team);
        break;
    case CUTCAT_GOAL_A:
    case CUTCAT_GOAL_B: {
        int32_t words[4];
        LastGoalWords(words, &s.focus);
        if (!ValidRef(s.focus)) break;
        const int sign = MatchEntities_GetAttackSign(s.focus.team);
        // The two categories mirror for opposite attack directions: GOAL_A when the scoring team's
        // sign is negative, GOAL_B when it is positive. Both axes are mirrored together, which
        // amounts to a half turn.
        const int mirrored = category == CUTCAT_GOAL_A ? sign < 0 : sign > 0;
        Cutscene_SetMirrorX(mirrored);
        Cutscene_SetMirrorZ(mirrored);
        CastAroundFocus(s.focus.team);
        break;
    }
    case CUTCAT_SHOOTOUT_GOAL:
        Shootout_GetTaker(&s.focus);
        if (ValidRef(s.focus)) CastAroundFocus(s.focus.team);
        break;
    case CUTCAT_PENALTY: {
        // The focus is the man who gave the foul away, so the mirroring follows his team's
        // direction of attack and not the kicker's.
        s.focus = RefOf(FoulReport_GetOffender());
        if (!ValidRef(s.focus)) break;
        const int mirrored = MatchEntities_GetAttackSign(s.focus.team) <= 0;
        Cutscene_SetMirrorX(mirrored);
        Cutscene_SetMirrorZ(mirrored);
        CastAroundFocus(s.focus.team);
        break;
    }
    case CUTCAT_OFFSIDE: {
        Offside_GetLastOffender(&s.focus);
        if (!ValidRef(s.focus)) break;
        // Only x is mirrored here, and the offset below follows the ball spot in x alone: a spot
        // at x 12 gives 12, 0.
        Cutscene_SetMirrorX(MatchEntities_GetAttackSign(s.focus.team) <= 0);
        Vector4 spot{};
        SetPieceState_GetBallSpot(&spot);
        Cutscene_SetOffset(spot.x, 0.0f);
        CastAroundFocus(s.focus.team);
        break;
    }
    case CUTCAT_WINNER: {
        const int side = WinnerSide();
        const int index = TeamSheet_FindPlayer(side, TeamSheet_GetCaptain(side));
        // The captain's index may fall outside 0 to 15, so it is checked before it is used for the
        // cast.
        s.focus = ManRef{side, index};
        if (ValidRef(s.focus)) CastAroundFocus(side);
        break;
    }
    default: break; // 25, 34 and the rest: the defaults
    }
}

// Returns 0 when nothing starts. The event is recorded first, because the loaded callback reads it
// and can run before Play returns; the second man is cleared before staging, which sets him for
// substitutions.
int Cutscene_PlayEvent(int event, int)
{
    s.second = ManRef{-1, -1};
    s.event = event;
    const int category = Cutscene_CategoryOf(event);
    const int variant = Cutscene_VariantOf(category);
    // Leaving here keeps the previous focus and cast, and does not stop a running cutscene.
    if (variant == -1) return 0;
    Cutscene_Stage(category, variant);
    if (Cutscene_IsPlaying() || Cutscene_IsLoading()) Cutscene_Stop();
    // By now the scene is staged and the old cutscene stopped, so the focus and cast have changed
    // even when this returns 0. The stored variant has not.
    if (!Cutscene_IsEnabled() || Replay_IsActive()) return 0;
    s.variant = variant;
    if (!Cutscene_HasScript(category, variant)) return 0;
    return Cutscene_Play(category, variant, Cutscene_OnLoaded, 0);
}

int Cutscene_GetEvent() { return s.event; }
int Cutscene_GetVariant() { return s.variant; }
// Null when the last staging found no man, so callers need not test for -1 themselves.
const ManRef *Cutscene_GetFocus() { return s.focus.team >= 0 && s.focus.slot >= 0 ? &s.focus : nullptr; }

void Cutscene_OnLoaded()
{
    // The ball event is held back until the substitution cutscene has loaded; it is not added when
    // none starts.
    if (s.event == CUTEVENT_SUBSTITUTION) MatchStats_AddBallEvent(CUTSCENE_SUBSTITUTION_BALL_EVENT);
}

// Independent of the cutscene being played: PlayEvent leaves the flag alone, and Reset clears it.
void Cutscene_SetAfterFoul(int flag) { s.afterFoul = flag ? 1 : 0; }
int Cutscene_IsAfterFoul() { return s.afterFoul; }
