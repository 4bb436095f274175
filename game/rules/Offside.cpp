/*
 * Keeps an offside line for each team and turns a pass to a man beyond it into an offence. Each
 * frame Offside_Update measures the lines first, then checks the candidates noted earlier against
 * whoever has the ball, and only then lets a new touch rebuild the toucher's list. Everything
 * lives in one static state whose lines and lists are indexed by the attacking team. An offence
 * stays set until it is cleared or reset, and while it stands no other is recorded.
 */
#include "game/rules/Offside.h"

#include "game/common/MatchDevTool.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "game/rules/RefereeHooks.h"

namespace {

// Distance from the halfway line to a goal line, used to turn line distances into x and back.
constexpr float kHalfLength = 52.46f;
// Twenty half lengths, far more than a distance on the pitch, so real men replace it and a second
// value still at it means fewer than two opponents.
constexpr float kNoOpponents = 1049.2f;
constexpr float kMargin = 0.5f;
constexpr float kTightBand = 1.0f;
// Path points looked ahead, and the fewest that count as a prediction.
constexpr int kLookAhead = 50, kMinPath = 21;
constexpr int kListLifeMs = 10000;
constexpr int kSlots = 11;

struct Line {
    // Distances from the goal line the team attacks, not x values; deepest is never greater than
    // second.
    float deepest, second;
};

struct CandidateList {
    int active;
    int slots[kSlots];
    int passer;
    // Filled entries of slots; stale once the list is inactive.
    int count;
    // Time of the first candidate; later additions do not extend the list's life.
    int32_t startMs;
};

struct OffsideState {
    Line line[2];
    // While 0, touches note no candidates and Offside_Update checks none.
    int armed;
    CandidateList list[2];
    int offence, offenceTeam, offenceSlot;
    ManRef lastOffender;
    float lastDistance;
    // tightCount collects during the current frame; tightPrevious is what the getter hands out.
    int tightCount, tightPrevious;
    ManRef tightMan;
};

OffsideState s;


float ManX(int team, int slot)
{
    Vector4 p;
    MatchEntities_GetManPosition(&p, team, slot);
    return p.x;
}

// Distance of the man from the goal line his team attacks.
float DistanceToAttackedLine(int team, int slot)
{
    return PitchGeom_DistanceToGoalLine(ManX(team, slot), MatchEntities_GetAttackSign(team));
}

// Whether the last kick's kind rules offside out for this touch.
bool KickKindExcludes()
{
    // Free kicks and restart passes depend on the restart they came from: offside is out after a
    // goal kick or corner, for example, but stays possible for restart types not listed here.
    const int kind = TeamStats_GetLastKickKind();
    if (kind == KICKKIND_FREE_KICK_A || kind == KICKKIND_FREE_KICK_B || kind == KICKKIND_RESTART_PASS) {
        const int r = SetPieceState_GetRestartType();
        return r == RESTART_KICKOFF_AFTER_GOAL || r == RESTART_GOAL_KICK || r == RESTART_CORNER ||
               r == RESTART_KEEPER_HOLDS;
    }
    // The range test relies on the order of the kick kinds. A kind not named here falls through to
    // true, so a newly added one gives no offside until it is listed.
    if ((kind >= KICKKIND_PASS && kind <= KICKKIND_SHOT_LAST) || kind == KICKKIND_KEEPER_THROW ||
        kind == KICKKIND_KEEPER_DROP_KICK ||
        kind == KICKKIND_VOLLEY_OR_HEADER || kind == KICKKIND_REBOUND || kind == KICKKIND_SPARE_LATE)
        return false;
    return true;
}

} // namespace

void Offside_UpdateLines()
{
    const bool cleared = MatchDevTool_IsTool5() || MatchDevTool_IsTool11();
    for (int t = 0; t < 2; t++) {
        Line l = {kNoOpponents, kNoOpponents};
        const int sign = MatchEntities_GetAttackSign(t);
        for (int slot = 0; slot < kSlots; slot++) {
            if (!MatchEntities_IsManActive(1 - t, slot)) continue;
            const float d = PitchGeom_DistanceToGoalLine(ManX(1 - t, slot), sign);
            // One pass keeps the two smallest distances. For men at 20, 0.5 and 15, deepest and
            // second go 20 and 1049.2, then 0.5 and 20, then 0.5 and 15.
            if (d < l.deepest) {
                l.second = l.deepest;
                l.deepest = d;
            } else if (d < l.second) {
                l.second = d;
            }
        }
        s.line[t] = cleared ? Line{0.0f, 0.0f} : l;
    }
}

void Offside_AddCandidate(int team, int slot, int passer)
{
    if (!MatchEntities_IsValidTeam(team) || slot < 0 || slot >= kSlots) return;
    CandidateList &l = s.list[team];
    // Only the same passer's active list grows; a twelfth entry would be dropped. Offside_OnTouch
    // closes the list beforehand, so each touch starts afresh even when the same man touches
    // twice.
    if (l.active && l.passer == passer) {
        if (l.count < kSlots) l.slots[l.count++] = slot;
        return;
    }
    l = CandidateList{};
    l.active = 1;
    l.slots[0] = slot;
    l.passer = passer;
    l.count = 1;
    l.startMs = MatchClock_GetTickMs();
}

void Offside_EvaluateCandidate(int team, int slot, int passer)
{
    if (!MatchEntities_IsValidTeam(team) || slot < 0 || slot >= kSlots) return;
    const int a = MatchEntities_GetAttackSign(team);
    const float x = ManX(team, slot);
    const float ballX = Ball_GetPosition(MatchEntities_GetBall())->x;
    // Multiplying by the attack sign makes larger always mean further forward. A man exactly on
    // the halfway line or level with the ball is rejected.
    if (!(a * x > 0.0f) || !(a * x > a * ballX)) return;
    if (KickKindExcludes()) return;
    // With fewer than two opponents there is no line to be beyond.
    if (s.line[team].second >= kNoOpponents) return;
    // With attack sign -1 and a second distance of 12.46 the line is at x -40. A man at -41 is
    // then 41 - 40 = 1 m beyond, more than the 0.5 margin.
    const float lineX = a * (kHalfLength - s.line[team].second);
    const int n = BallPath_ClampToRelease(kLookAhead);
    // A path shorter than 21 points is too short to judge by, so the ball is then taken to reach
    // the line.
    bool reaches = true;
    if (n >= kMinPath) reaches = a * BallPath_GetPoint(n - 1)->position.x > a * lineX;
    // Measured along the attack, so a line lying in the team's own half
    // still catches a man far beyond it.
    if (a * x - a * lineX > kMargin && reaches) Offside_AddCandidate(team, slot, passer);
}

int Offside_MarkBeyondLine(int team, int toucher, float line, int outFlags[11])
{
    // An invalid team leaves outFlags unwritten, so callers must check the team before reading the
    // flags.
    if (!MatchEntities_IsValidTeam(team) || !outFlags) return 0;
    int count = 0, only = -1;
    for (int slot = 0; slot < kSlots; slot++) {
        outFlags[slot] = 0;
        if (slot == toucher || !MatchEntities_IsManActive(team, slot)) continue;
        if (DistanceToAttackedLine(team, slot) < line) {
            outFlags[slot] = 1;
            count++;
            only = slot;
        }
    }
    // With the line at 16 and a lone man at 15.4 the gap of 0.6 is tight. It is noted before the
    // candidate tests, so he need not become a candidate.
    if (count == 1 && line - DistanceToAttackedLine(team, only) < kTightBand) {
        s.tightCount = 1;
        s.tightMan = ManRef{team, only};
    }
    return count;
}

void Offside_OnTouch(int team, int toucher)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    // Done even when disarmed. The other team's list is left alone, so a defender's touch does not
    // wipe the attackers' candidates.
    s.list[team].active = 0;
    if (!s.armed) return;
    int flagged[kSlots];
    Offside_MarkBeyondLine(team, toucher, s.line[team].second, flagged);
    for (int slot = 0; slot < kSlots; slot++)
        if (flagged[slot]) Offside_EvaluateCandidate(team, slot, toucher);
}

void Offside_CheckCandidates()
{
    if (!s.list[0].active && !s.list[1].active) return;
    // Slot and team -1 match nobody, so with no man on the ball the lists are only pruned and
    // aged.
    ManRef withBall = {-1, -1};
    if (Possession_HasHolder()) {
        if (const Footballer *h = Possession_GetHolder()) withBall = h->id;
    } else if (Possession_WasTouchedLastFrame()) {
        withBall = Possession_GetLastContactRef();
    }
    for (int t = 0; t < 2; t++) {
        CandidateList &l = s.list[t];
        if (!l.active) continue;
        // Compacts the list in place. The test uses this frame's line without the 0.5 m margin, so
        // a man also leaves when defenders drop deeper than he is.
        int kept = 0;
        for (int i = 0; i < l.count; i++)
            if (Offside_IsInOffsidePosition(t, l.slots[i])) l.slots[kept++] = l.slots[i];
        l.count = kept;
        if (kept == 0) l.active = 0;
    }
    for (int t = 0; t < 2; t++) {
        CandidateList &l = s.list[t];
        if (!l.active) continue;
        for (int i = 0; i < l.count && !s.offence; i++) {
            if (withBall.team != t || withBall.slot != l.slots[i]) continue;
            s.offence = 1;
            s.offenceTeam = t;
            s.offenceSlot = l.slots[i];
            s.lastOffender = withBall;
            // Measured as the ball reaches him, not when it was played: line at 18, man at 16.8,
            // distance 1.2.
            const float d = s.line[t].second - DistanceToAttackedLine(t, l.slots[i]);
            s.lastDistance = d < 0.0f ? -d : d;
            RefereeHooks_SetIncident(2, t, l.slots[i]);
        }
        // Any man of the team on the ball ends its list, offender or not; the touch handling that
        // follows can build a new one.
        if (MatchPhase_GetState() == MATCHSTATE_RESTART_PENDING ||
            MatchClock_GetTickMsSince(l.startMs) > kListLifeMs ||
            withBall.team == t)
            l.active = 0;
    }
}

int Offside_Reset()
{
    // Candidate lists, last offender and last distance are left as they are.
    s.armed = 1;
    s.offence = 0;
    s.offenceTeam = s.offenceSlot = -1;
    s.tightCount = s.tightPrevious = 0;
    s.tightMan = ManRef{-1, -1};
    for (Line &l : s.line) l = Line{kHalfLength, kHalfLength};
    return -1;
}

void Offside_Init() { Offside_Reset(); }
void Offside_ResetAtRestart() { Offside_Reset(); }
void Offside_DeInit() {}

void Offside_Update()
{
    // The count is shown one frame late and the man is kept for that frame, so the two can be read
    // together; he is forgotten when the shown count returns to 0.
    s.tightPrevious = s.tightCount;
    s.tightCount = 0;
    if (s.tightPrevious == 0) s.tightMan = ManRef{-1, -1};
    Offside_UpdateLines();
    if (MatchPhase_GetState() == MATCHSTATE_IN_PLAY) {
        // Must precede Offside_OnTouch, which closes the toucher's list: a receiver has to be
        // judged against the old pass before his own touch starts a new one.
        if (s.armed) Offside_CheckCandidates();
        if (Possession_WasTouchedLastFrame()) {
            const ManRef toucher = Possession_GetLastContactRef();
            Offside_OnTouch(toucher.team, toucher.slot);
        }
    } else {
        s.list[0].active = s.list[1].active = 0;
    }
}

int Offside_IsInOffsidePosition(int team, int slot)
{
    if (!MatchEntities_IsValidTeam(team) || !MatchEntities_IsManActive(team, slot)) return 0;
    return DistanceToAttackedLine(team, slot) < s.line[team].second;
}

int Offside_IsBeyondLine(const Vector4 *position, int team, int sign)
{
    if (!position || !MatchEntities_IsValidTeam(team)) return 0;
    return PitchGeom_DistanceToGoalLine(position->x, sign) < s.line[team].second;
}

float Offside_GetLineX(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return 0.0f;
    const float line = s.line[team].second;
    // A distance of 20 gives x 32.46 when attacking +x and -32.46 when attacking -x. With fewer
    // than two opponents the result lies far off the pitch.
    return MatchEntities_GetAttackSign(team) > 0 ? kHalfLength - line : line - kHalfLength;
}

float Offside_GetDefenceLineX(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return 0.0f;
    // The other team's line is built from this team's men.
    return Offside_GetLineX(1 - team);
}

void Offside_GetOnsideRange(int team, int, float *outXMin, float *outXMax)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    const float own = -MatchEntities_GetAttackSign(team) * kHalfLength, line = Offside_GetLineX(team);
    if (outXMin) *outXMin = own < line ? own : line;
    if (outXMax) *outXMax = own < line ? line : own;
}

float Offside_GetLineDistance(int team) { return MatchEntities_IsValidTeam(team) ? s.line[team].second : 0.0f; }

int Offside_HasOffence() { return s.offence; }
int Offside_GetOffenceTeam() { return s.offenceTeam; }
int Offside_GetOffenceSlot() { return s.offenceSlot; }
void Offside_ClearOffence()
{
    s.offence = 0;
    s.offenceTeam = s.offenceSlot = -1;
}
// Team and slot of the offence stay readable.
void Offside_ClearOffenceFlag() { s.offence = 0; }
// Switching off lasts only until the next reset, which arms again.
void Offside_SetArmed(int on) { s.armed = on ? 1 : 0; }
int Offside_IsArmed() { return s.armed; }

void Offside_GetLastOffender(ManRef *out)
{
    if (out) *out = s.lastOffender;
}
float Offside_GetLastDistance() { return s.lastDistance; }
int Offside_GetTightCount() { return s.tightPrevious; }
int Offside_GetTightTeam() { return s.tightMan.team; }
int Offside_GetTightSlot() { return s.tightMan.slot; }
float Offside_GetMargin() { return kMargin; }

int Offside_IsListActive(int team) { return MatchEntities_IsValidTeam(team) ? s.list[team].active : 0; }
int Offside_GetCandidateCount(int team) { return MatchEntities_IsValidTeam(team) && s.list[team].active ? s.list[team].count : 0; }
