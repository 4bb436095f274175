/*
 * Turns a resolved contact into a verdict held in one file-wide state: foul, card, injury, place
 * and the two men. JudgeSlide takes its card from flags, while JudgeContact draws one at random;
 * both then pass through AdjustCard, which may lower it, and ApplyCard, which writes it to the
 * match condition and notifies the overlay. Cards and injuries draw on a per-team count of
 * available players, and a side near its minimum is spared further losses. InitMatch must fill
 * that count before the first verdict. A judge call that returns early leaves the previous verdict
 * standing, so ClearVerdict has to run between contacts.
 */
#include "game/rules/Discipline.h"

#include "Core/system/CRand.h"
#include "game/common/Tweak.h"
#include "game/data/Competition.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/match/Condition.h"
#include "game/match/CpuSubs.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/Substitution.h"
#include "game/rules/RefereeHooks.h"

namespace {

constexpr int kTeams = 2, kMenPerTeam = 11;
constexpr int kKeeperSlot = 0;
constexpr float kHalfLength = 52.46f;
// 1/32767, so the highest draw scales to about 1.
constexpr float kDrawScale = 0.00003051851f; // one draw 0..32767 to 0..1
// Competitions whose bookings carry no weight: single matches, replays,
// practice and the kind between them.
constexpr int kCompetitionKindUnnamed = 6;
// InitMatch turns the competition flag off for these kinds, which also turns off the squad test in
// IsShort.
constexpr int kFreeKinds[] = {COMPETITION_SINGLE_MATCH, COMPETITION_REPLAY, kCompetitionKindUnnamed,
                              COMPETITION_PRACTICE};
// Draws for a body challenge.
constexpr int kBodyFromBehindDraws = 3, kBodyNoContactDraws = 2;
constexpr int kLastDefenderNearDraws = 3, kLastDefenderMidDraws = 2, kLastDefenderFarDraws = 1;

// The verdict fields last for one contact, while enabled, available and competition outlive
// ClearVerdict. The two men are borrowed pointers, but position is a copy and stays put when the
// victim moves on.
struct DisciplineState {
    int enabled = 1;
    int foul, injury, card;
    Vector4 position = {0.0f, 0.0f, 0.0f, 1.0f};
    Footballer *victim, *offender;
    float contactValue = 1.0f;
    int available[kTeams];
    int competition;
};

DisciplineState s;

bool ValidTeam(int team) { return team == 0 || team == 1; }
bool IsKeeper(const Footballer *f) { return Footballer_GetSlot(f) == kKeeperSlot; }

// Fewer than 17 players left to a side in a competition.
bool IsShort(int team) { return s.competition && ValidTeam(team) && s.available[team] < DISCIPLINE_COMPETITION_SQUAD; }

// Callers do this once per lost man: GiveCard for a card that AdjustCard reports as costly,
// CanInjure for an injury.
void LosePlayer(int team)
{
    if (ValidTeam(team)) s.available[team]--;
}

bool Draw(float p) { return (float)CRand_Next() * kDrawScale < p; }

void StoreFoul(const DisciplineQuery *q)
{
    s.foul = 1;
    s.position = *Footballer_GetPosition(q->victim);
    s.victim = q->victim;
    s.offender = q->challenger;
}

// The card is adjusted before it is applied, because AdjustCard reads the bookings that ApplyCard
// then adds to. The verdict keeps the lowered card, so a keeper's red is reported as yellow.
void GiveCard(Footballer *offender, int card)
{
    if (Discipline_AdjustCard(offender, &card)) LosePlayer(Footballer_GetTeam(offender));
    Discipline_ApplyCard(offender, card);
    s.card = card;
}

void Injure(Footballer *victim)
{
    // CanInjure has already taken the man off the available count when it returns 1, so nothing
    // more is subtracted here.
    if (!Discipline_CanInjure(victim)) {
        s.injury = 0;
        return;
    }
    const int team = Footballer_GetTeam(victim), slot = Footballer_GetSlot(victim);
    Condition_SetInjury(team, slot, DISCIPLINE_INJURY_STATE);
    CpuSubs_NoteInjury(team, slot);
    RefereeHooks_SetIncident(DISCIPLINE_INCIDENT_INJURED, team, slot);
    s.injury = 1;
}

} // namespace

void Discipline_InitMatch()
{
    // The count is taken from the club's squad, so both team sheets must have their clubs set
    // before this call.
    for (int t = 0; t < kTeams; t++) s.available[t] = Competition_CountAvailablePlayers(TeamSheet_GetClubId(t));
    const int kind = Competition_GetKind();
    s.competition = 1;
    for (int k : kFreeKinds)
        if (kind == k) s.competition = 0;
}

void Discipline_Reset() { s.enabled = 1; }
// JudgeContact tests this switch; JudgeSlide does not.
void Discipline_SetEnabled(int on) { s.enabled = on ? 1 : 0; }

void Discipline_ClearVerdict()
{
    s.foul = s.injury = 0;
    s.card = DISCIPLINE_CARD_NONE;
    s.position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    s.victim = s.offender = nullptr;
    s.contactValue = 1.0f;
}

int Discipline_IsKeeperFoulable(const Footballer *victim)
{
    // Kept as the referee has always judged it: a keeper goes down to a
    // slide only when the man he touches is the opposing keeper's slot.
    return !IsKeeper(victim) || Footballer_GetContactOpponent(victim) == kKeeperSlot;
}

// The flags were settled by the tackle outcome, so nothing is drawn here. A refused keeper foul
// returns before StoreFoul and so leaves no trace in the verdict.
void Discipline_JudgeSlide(const DisciplineQuery *query, int red, int yellow, int injured)
{
    if (!query || !query->victim || !query->challenger) return;
    if (!Discipline_IsKeeperFoulable(query->victim)) return;
    StoreFoul(query);
    // Yellow is tested first, so a tackle flagged both yellow and red gives yellow.
    GiveCard(query->challenger, yellow ? DISCIPLINE_CARD_YELLOW : red ? DISCIPLINE_CARD_RED : DISCIPLINE_CARD_NONE);
    if (injured) Injure(query->victim);
    else s.injury = 0;
}

// The injury needs no draw: once the foul stands, the victim is hurt whenever CanInjure allows it.
void Discipline_JudgeContact(const DisciplineQuery *query)
{
    if (!s.enabled || !query || !query->victim || !query->challenger) return;
    // One forcing tweak is enough to make a contact with a man off the ball count as a foul.
    const int forced = g_tweak.forceFoulResultYellowCard || g_tweak.forceFoulResultRedCard || g_tweak.forceFoulCauseInjury;
    if (!forced && Possession_GetHolder() != query->victim) return;
    StoreFoul(query);
    GiveCard(query->challenger, Discipline_DrawCard(query));
    Injure(query->victim);
}

// The circumstances set a number of draws, and each success raises the card by one step: none,
// yellow, red. A body challenge from behind, without contact, by a last defender under 14 from his
// line gets 3 + 2 + 3 = 8 draws at 0.3 * 0.33 = 0.099 each.
int Discipline_DrawCard(const DisciplineQuery *query)
{
    // The tweaks come before the query is looked at, so they give their card even for a null
    // query; yellow wins if both are on.
    if (g_tweak.forceFoulResultYellowCard) return DISCIPLINE_CARD_YELLOW;
    if (g_tweak.forceFoulResultRedCard) return DISCIPLINE_CARD_RED;
    if (MatchEntities_IsKeeperPractice() || !query) return DISCIPLINE_CARD_NONE;
    float distance = 0.0f;
    const int last = query->challenger && Discipline_IsLastDefender(query->challenger, &distance);
    int n = 0;
    float p = 0.0f;
    switch (query->kind) {
    case DISCIPLINE_KIND_TACKLE:
    case DISCIPLINE_KIND_SLIDE:
        p = DISCIPLINE_CARD_P_TACKLE;
        // A tackle that made contact, by anyone but a near last defender, has no draws and so
        // cannot bring a card. Red needs both possible draws to succeed, each at 0.25 * 0.33 =
        // 0.0825.
        n = query->contact ? 0 : 1;
        if (last && distance < DISCIPLINE_LAST_DEFENDER_NEAR) n++;
        break;
    case DISCIPLINE_KIND_BODY:
        p = DISCIPLINE_CARD_P_BODY;
        n = Discipline_IsFromBehind(query->firstAngle) ? kBodyFromBehindDraws : 0;
        if (!query->contact) n += kBodyNoContactDraws;
        if (last)
            n += distance < DISCIPLINE_LAST_DEFENDER_NEAR  ? kLastDefenderNearDraws
                 : distance < DISCIPLINE_LAST_DEFENDER_FAR ? kLastDefenderMidDraws
                                                           : kLastDefenderFarDraws;
        break;
    default: return DISCIPLINE_CARD_NONE;
    }
    p *= DISCIPLINE_CARD_P_SCALE;
    int card = DISCIPLINE_CARD_NONE;
    // Relies on none, yellow and red being 0, 1 and 2. The loop stops at red, so a third success
    // can never reach the second-yellow value; AdjustCard alone gives that one.
    for (int i = 0; i < n && card < DISCIPLINE_CARD_RED; i++)
        if (Draw(p)) card++;
    return card;
}

// Works downwards: a red for a protected man becomes yellow, and that yellow becomes no card if he
// is already booked. A protected man is a keeper, or one whose side is short of squad players or
// has 7 or fewer fit. The result tells GiveCard whether to take a player off the count, so this
// function changes only the card.
int Discipline_AdjustCard(const Footballer *offender, int *card)
{
    if (!offender || !card) return 0;
    const int team = Footballer_GetTeam(offender), slot = Footballer_GetSlot(offender);
    const int fit = Condition_CountFitPlayers(team);
    const bool isProtected = IsShort(team) || fit <= DISCIPLINE_MIN_FIT || IsKeeper(offender);
    int lost = 0;
    if (*card == DISCIPLINE_CARD_RED) {
        if (!isProtected) return 1;
        *card = DISCIPLINE_CARD_YELLOW;
    }
    if (*card != DISCIPLINE_CARD_YELLOW) return 0;
    // One booking in this match makes the yellow a sending-off. Bookings are read before ApplyCard
    // adds the new one, hence the test for 1 and not 2.
    if (Condition_GetBookings(team, slot) == 1) {
        if (isProtected) {
            *card = DISCIPLINE_CARD_NONE;
            return 0;
        }
        *card = DISCIPLINE_CARD_SECOND_YELLOW;
        lost = 1;
    }
    // Bookings from the competition are separate from those of this match. With one on record,
    // even a first yellow here costs the side an available player, or is dropped when its squad
    // count is under 17.
    if (Competition_GetPlayerBookings(MatchPlayer_GetPlayerId(team, slot), 1) == 1) {
        if (s.competition && ValidTeam(team) && s.available[team] < DISCIPLINE_COMPETITION_SQUAD)
            *card = DISCIPLINE_CARD_NONE;
        else lost = 1;
    }
    return lost;
}

// A plain yellow returns early; red and second yellow leave the switch to share the sending-off
// notices below.
void Discipline_ApplyCard(const Footballer *man, int card)
{
    if (!man) return;
    const int team = Footballer_GetTeam(man), slot = Footballer_GetSlot(man);
    switch (card) {
    case DISCIPLINE_CARD_YELLOW:
        Condition_Book(team, slot);
        RefereeHooks_SetIncident(DISCIPLINE_INCIDENT_BOOKED, team, slot);
        return;
    case DISCIPLINE_CARD_RED: Condition_SendOff(team, slot); break;
    // The second booking sends him off.
    case DISCIPLINE_CARD_SECOND_YELLOW: Condition_Book(team, slot); break;
    default: return;
    }
    CpuSubs_NoteSentOff(team, slot);
    RefereeHooks_SetIncident(DISCIPLINE_INCIDENT_SENT_OFF, team, slot);
}

// Not a plain query: a result of 1 has already taken the man off the available count, so call it
// once per injury. It also requires a substitution in hand, so that the side can replace him.
int Discipline_CanInjure(const Footballer *man)
{
    if (!man) return 0;
    const int team = Footballer_GetTeam(man);
    if (IsShort(team) || Condition_CountFitPlayers(team) <= DISCIPLINE_MIN_FIT || IsKeeper(man) ||
        Substitution_GetRemaining(team) <= 0)
        return 0;
    LosePlayer(team);
    return 1;
}

int Discipline_IsFoul() { return s.foul; }
int Discipline_GetInjury() { return s.injury; }
int Discipline_GetCard() { return s.card; }
void Discipline_GetPosition(Vector4 *out)
{
    if (out) *out = s.position;
}
Footballer *Discipline_GetVictim() { return s.victim; }
Footballer *Discipline_GetOffender() { return s.offender; }
float Discipline_GetContactValue() { return s.contactValue; }
int Discipline_IsEnabled() { return s.enabled; }

// The angle is signed, so both ends count: 160 and -160 are from behind, 140 is not.
int Discipline_IsFromBehind(float angle) { return angle >= DISCIPLINE_FROM_BEHIND_DEG || angle <= -DISCIPLINE_FROM_BEHIND_DEG; }

int Discipline_IsLastDefender(const Footballer *man, float *outDistance)
{
    // Set before the checks, so the caller reads 0 for a null man, a keeper or an invalid team.
    if (outDistance) *outDistance = 0.0f;
    if (!man) return 0;
    const int team = Footballer_GetTeam(man);
    if (!ValidTeam(team) || IsKeeper(man)) return 0;
    // His own goal line lies opposite the end his team attacks.
    const float ownLine = -(float)MatchEntities_GetAttackSign(team) * kHalfLength;
    auto lineDistance = [ownLine](const Footballer *f) {
        const float d = Footballer_GetPosition(f)->x - ownLine;
        return d < 0.0f ? -d : d;
    };
    // With attack sign 1 the own line is x = -52.46, so a man at x = -40 is 12.46 away, inside the
    // near limit of 14. The distance is handed out even when a mate turns out to be deeper.
    const float mine = lineDistance(man);
    if (outDistance) *outDistance = mine;
    for (int slot = 0; slot < kMenPerTeam; slot++) {
        // The keeper is left out, since he normally stands deepest and would hide every last
        // defender. Men no longer active do not count either.
        if (slot == kKeeperSlot || slot == Footballer_GetSlot(man) || !MatchEntities_IsManActive(team, slot)) continue;
        const Footballer *mate = MatchEntities_GetMan(team, slot);
        // Strictly less, so two men level with each other both count as last defender.
        if (mate && lineDistance(mate) < mine) return 0;
    }
    return 1;
}

int Discipline_GetQuerySize() { return DISCIPLINE_QUERY_SIZE; }

void Discipline_InitQuery(DisciplineQuery *query)
{
    if (query) *query = DisciplineQuery{DISCIPLINE_KIND_NONE, 0, 0.0f, 0.0f, nullptr, nullptr};
}

int Discipline_Always() { return 1; }
int Discipline_GetAvailable(int team) { return ValidTeam(team) ? s.available[team] : 0; }
int Discipline_IsCompetition() { return s.competition; }
