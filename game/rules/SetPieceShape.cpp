/*
 * Gives the men of both teams roles during a restart and turns each role into the point a man is
 * sent to. Start resets the shared state, Begin captures the spots and switches the moves on, and
 * Update then advances runs, runner marking, incidental moves and the wall watch in that order.
 * Roles link the parts: the update steps write them and SetPieceShape_GetManTarget reads them to
 * choose where a target comes from. The incidental and run lists must agree with the roles, so
 * entries and roles are added and removed together. The shape ends itself once the relax is
 * neither pending nor running.
 */
#include "game/rules/SetPieceShape.h"

#include "Core/system/CRand.h"
#include "Core/system/Random.h"
#include "game/ai/MarkRunners.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/FreeKickWall.h"
#include "game/rules/IncidentalMove.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/SetPieceAITuning.h"
#include "game/rules/SetPieceMarkerPairs.h"
#include "game/rules/SetPieceRelax.h"
#include "game/rules/TargetGrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRandomGenerator = 0;
constexpr float kPi = 3.14159265f;
constexpr float kGoalLineX = 52.46f;
constexpr float kCornerRunLineX = 35.83f;     // corner runners stand beyond this line
// A squared distance, so the limit is about 3.6 m from the middle of the goal line.
constexpr float kGoalMouthExcludeSq = 13.0f;  // corner: no incidental mover this near the goal
constexpr float kWalkedBackSq = 1.2f;         // a marker back at his spot
constexpr float kHoldSq = 0.04f;              // a man's own spot replaces a target farther than 0.2 m
constexpr float kAtBall = 0.02f;              // a man this near the ball spot has no sector
constexpr int kSectorBand = 2;                // sectors either side of the aim's that count as aimed at
constexpr uint32_t kOtherTeamMask = 7;        // 1 in 8: an incidental mover of the other team
// A wander angle: a draw over [0, 0.9 pi] scaled to a quarter turn.
constexpr float kWanderAngleSpan = 2.8274333f, kWanderAngleScale = 0.5555556f;

// Restart types whose set-up is loose: incidental movers come from either
// team alike and markers do not follow.
constexpr int kLooseTypes[12] = {0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0};

struct Entry {
    int team, slot;
};

// The state of the one shape that can exist at a time. Per-man arrays are indexed by team, then
// slot. Entry i of playTimes belongs to entry i of incidentals, so both must be moved together;
// the lists are packed from index 0 and their order means nothing.
struct State {
    int32_t roles[2][11];
    int32_t playTimes[SHAPE_MAX_INCIDENTALS];
    Entry incidentals[SHAPE_MAX_INCIDENTALS];
    // Men per team not yet given a role, counted down by TakeRole and up by FreeRole from a start
    // of 10.
    uint8_t available[2];
    uint8_t maxIncidentals;
    uint8_t incidentalCount;
    uint8_t maxRuns;
    uint8_t runCount;
    // Slots only: runs always belong to the awarded team, s.team.
    int32_t runList[SHAPE_MAX_RUNS];
    // Targets for held and marking men. Neither Setup nor End clears them, so a value lasts until
    // the next write.
    float storedX[2][11], storedZ[2][11];
    uint8_t sectors[2][11];
    uint8_t sectorCount;
    float sectorWidth;
    float sectorStart, sectorEnd;
    int32_t restartType;
    int32_t team;
    int32_t active;
    int32_t kickTaken;
    int32_t begun;
    int32_t incidentalsOn;
    int32_t runsOn;
    int32_t nearFreeKick;
    int32_t wallWatch;
    // 0 at both kinds of free kick, 1 at other restarts. When 0, SetPieceShape_PickRunner also
    // leaves out men close to the ball.
    int32_t openPlayRuns;
    int32_t initialised;
};
State s;

// ---- the run planner's set-piece runs and the wall ----
void Runs_StartSetPiece(int openPlayRuns) { PlayerRuns_StartSetPieceRuns(openPlayRuns); }
void Runs_StopSetPiece() { PlayerRuns_StopSetPieceRuns(); }
int Runs_Request(int slot) { return PlayerRuns_Request(slot); }
int Runs_IsRequested(int slot) { return PlayerRuns_IsRequested(slot); }
void Wall_Setup(const SetPieceTarget *wall, int team) { FreeKickWall_Setup(wall, team); }
void Wall_Stop() { FreeKickWall_Stop(); }
int Wall_IsDone() { return FreeKickWall_IsDone(); }
void Wall_Drive() { FreeKickWall_Drive(); }

bool ValidMan(int team, int slot) { return team >= 0 && team < 2 && slot >= 0 && slot < 11; }

// A weighted draw over the men; a draw of exactly 0 would land on the first
// man even when he weighs nothing (the keeper, an excluded man): it takes the
// first man who weighs something instead.
int PickMan(const float *weights, float total)
{
    const int i = PassGrid_WeightedPick(weights, total, 11);
    if (i >= 0 && i < 11 && weights[i] > 0.0f) return i;
    for (int m = 0; m < 11; m++)
        if (weights[m] > 0.0f) return m;
    // Reached only when no weight is above zero. Both callers return before this when the total is
    // not positive.
    return -1;
}
int Other(int team) { return 1 - team; }
int AttackSign() { return MatchEntities_GetAttackSign(s.team); }

bool IsLoose(int type) { return type >= 0 && type < 12 && kLooseTypes[type]; }

bool Position(int team, int slot, Vector4 *out)
{
    const Footballer *f = MatchEntities_GetManChecked(team, slot);
    if (!f) return false;
    *out = *Footballer_GetPosition(f);
    return true;
}

// Starts from the origin with w = 1, so the result is defined even if no spot gets written.
Vector4 Spot(int team, int slot)
{
    Vector4 v{0.0f, 0.0f, 0.0f, 1.0f};
    SetPieceRelax_GetSpot(team, slot, &v);
    return v;
}

// Overwrites whatever role the man had and still takes one off the count. A man with a counted
// role must therefore be freed first, as is done for incidental movers who become runners or
// markers. The test against 0 keeps the unsigned count from wrapping to 255.
void TakeRole(int team, int slot, int role)
{
    s.roles[team][slot] = role;
    if (s.available[team] > 0) s.available[team]--;
}

void FreeRole(int team, int slot)
{
    s.roles[team][slot] = SHAPEROLE_NONE;
    if (s.available[team] < SHAPE_AVAILABLE_PER_TEAM) s.available[team]++;
}

// Takes the man out of the move system, frees his role and fills the gap with the last entry. With
// three entries, removing index 0 moves entry 2 to index 0 and leaves a count of 2, so a loop must
// look at the same index again.
void RemoveIncidental(int index)
{
    if (index < 0 || index >= s.incidentalCount) return;
    const Entry e = s.incidentals[index];
    IncidentalMove_Remove(ManRef{e.team, e.slot});
    FreeRole(e.team, e.slot);
    const int last = s.incidentalCount - 1;
    s.incidentals[index] = s.incidentals[last];
    s.playTimes[index] = s.playTimes[last];
    s.incidentalCount--;
}

void RemoveIncidentalOfMan(int team, int slot)
{
    for (int i = 0; i < s.incidentalCount; i++)
        if (s.incidentals[i].team == team && s.incidentals[i].slot == slot) {
            RemoveIncidental(i);
            return;
        }
}

// Has no bounds check of its own: callers must first see that incidentalCount is below
// maxIncidentals, which Setup keeps within the array size.
void Append(int team, int slot, int32_t playTime)
{
    s.incidentals[s.incidentalCount] = Entry{team, slot};
    s.playTimes[s.incidentalCount] = playTime;
    s.incidentalCount++;
}

void Setup()
{
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    s.incidentalCount = 0;
    // The tuning may ask for more than the arrays hold, so both limits are capped at the array
    // sizes here.
    s.maxIncidentals = (uint8_t)std::min<int>(t->maxNumberIncidentals, SHAPE_MAX_INCIDENTALS);
    s.runCount = 0;
    s.maxRuns = (uint8_t)std::min<int>(t->maxSetpieceRuns, SHAPE_MAX_RUNS);
    s.active = 1;
    s.kickTaken = s.begun = s.incidentalsOn = s.runsOn = 0;
    s.wallWatch = 0;
    for (auto &team : s.roles)
        for (int32_t &r : team) r = SHAPEROLE_NONE;
    s.available[0] = s.available[1] = SHAPE_AVAILABLE_PER_TEAM;
    // The keeper is never mapped: his sector stays "none".
    for (auto &team : s.sectors)
        for (uint8_t &v : team) v = SHAPE_NO_SECTOR;
    Runs_StopSetPiece();
    MarkRunners_SetSetPieceMode(0, 0);
}

// Slots 1 to 10 only, so a keeper or an unset slot is never held. The held men go to their stored
// targets, which SetPieceShape_SetStoredTarget supplies.
void MarkThrowInPair()
{
    if (s.restartType != RESTART_THROW_IN || !ValidMan(s.team, 0)) return;
    const int receiver = SetPieceState_GetReceiver();
    if (receiver >= 1 && receiver <= 10) TakeRole(s.team, receiver, SHAPEROLE_HELD);
    const int second = SetPieceState_GetSecondTaker();
    if (second >= 1 && second <= 10) TakeRole(Other(s.team), second, SHAPEROLE_HELD);
}

// Only the first flagged man takes the wall role. The others in the wall keep no role, which is
// why SetPieceShape_PickIncidentalMan tests the wall flags itself.
void StartWallWatch()
{
    const SetPieceTarget *wall = SetPieceState_GetTargetRecord();
    const int defending = Other(s.team);
    Wall_Setup(wall, defending);
    if (!wall) return;
    for (int m = 0; m < 11; m++)
        if (wall->slotFlags[m]) {
            TakeRole(defending, m, SHAPEROLE_WALL);
            return;
        }
}

// Drives the wall each frame until it reports done, then stops it and gives the wall man back, so
// that he can be picked for other moves.
void WatchWall()
{
    if (Wall_IsDone()) {
        Wall_Stop();
        const int defending = Other(s.team);
        for (int m = 0; m < 11; m++)
            if (s.roles[defending][m] == SHAPEROLE_WALL) FreeRole(defending, m);
        s.wallWatch = 0;
        return;
    }
    Wall_Drive();
}

void ExpireIncidentals()
{
    for (int i = 0; i < s.incidentalCount;) {
        const Entry e = s.incidentals[i];
        if (IncidentalMove_GetElapsed(ManRef{e.team, e.slot}) > s.playTimes[i]) {
            RemoveIncidental(i); // the last entry moved in: look at this index again
            continue;
        }
        i++;
    }
}

void MaybeStartIncidental()
{
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    int chance;
    // With thresholds of 2 and 6, a count of 1 uses the first chance, 2 to 5 use the second, and 6
    // or more starts nobody.
    if (s.incidentalCount < t->incidentalMinThreshold) chance = t->belowMinThresholdStart1In;
    else if (s.incidentalCount < t->incidentalMaxThreshold) chance = t->aboveMinThresholdStart1In;
    else return;
    // A 1 in N draw on every call. Raising N to at least 1 avoids a modulo by zero; an N of 1 or
    // less starts a move each time.
    if (Random_Get(kRandomGenerator) % (uint32_t)std::max(chance, 1) != 0) return;
    int team;
    if (IsLoose(s.restartType)) {
        // The team with more men free goes, and a tie goes to team 1.
        team = s.available[1] >= s.available[0] ? 1 : 0;
    } else {
        team = s.team;
        if ((Random_Get(kRandomGenerator) & kOtherTeamMask) == 0) team = Other(team);
    }
    const int man = SetPieceShape_PickIncidentalMan(team, nullptr);
    if (man >= 0) SetPieceShape_StartWander(ManRef{team, man});
}

// Sends the marker after the followed man's slot instead of on a wander. He gets the longer of the
// two play time bounds rather than a draw, so he does not stop before an attacker whose time was
// drawn between them.
int StartFollow(int marker, const Entry &followed)
{
    if (s.incidentalCount >= s.maxIncidentals) return 0;
    const int team = Other(followed.team);
    const Footballer *f = MatchEntities_GetManChecked(team, marker);
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    const Vector4 spot = Spot(team, marker);
    if (!IncidentalMove_Start(INCIDENTAL_KIND_FOLLOW, followed.slot, t->incidentalMoveDistance, &spot, f)) return 0;
    TakeRole(team, marker, SHAPEROLE_INCIDENTAL);
    Append(team, marker, std::max(t->incidentalMaxPlayTime, t->incidentalMinPlayTime));
    return 1;
}

void MarkersFollow()
{
    // The count is taken before the loop because StartFollow appends to the same list; the new
    // followers are not visited in this pass.
    const int n = s.incidentalCount;
    for (int i = 0; i < n && i < s.incidentalCount; i++) {
        const Entry e = s.incidentals[i];
        if (e.team != s.team) continue;
        int marker = 0;
        if (!SetPieceMarkerPairs_GetMarkerOf(e.slot, &marker) || !ValidMan(Other(e.team), marker)) continue;
        if (!MatchEntities_IsManActive(Other(e.team), marker)) continue;
        // A marker who already has a role is left alone. This also keeps one who is already
        // following from being started again every frame.
        if (s.roles[Other(e.team)][marker] != SHAPEROLE_NONE) continue;
        StartFollow(marker, e);
    }
}

// The run area of the restart: beyond the line 35.83 m toward the attacked
// goal at a corner, beyond the ball at a free kick; none otherwise.
bool HasRunArea() { return s.restartType == RESTART_CORNER || s.restartType == RESTART_FREE_KICK_NEAR || s.restartType == RESTART_FREE_KICK; }

// Multiplying both sides by the attack sign makes one comparison serve both directions. With sign
// -1 and the ball at x = 10, a man at x = 5 gives -10 < -5 and is beyond the ball.
bool InRunArea(const Vector4 &p)
{
    const float sign = (float)AttackSign();
    // The line lies on the attacked goal's side of the centre: its x is
    // sign x 35.83, and the man beyond it has sign x x above 35.83.
    if (s.restartType == RESTART_CORNER) return kCornerRunLineX < sign * p.x;
    Vector4 ball{};
    SetPieceState_GetBallSpot(&ball);
    return sign * ball.x < sign * p.x;
}

} // namespace

// Each man who passes the tests weighs 1, so the draw is even and the total is the number of
// candidates. An incidental mover may be picked; SetPieceShape_StartRun ends his move first.
int SetPieceShape_PickRunner()
{
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    Vector4 ball{};
    SetPieceState_GetBallSpot(&ball);
    const float radiusSq = t->setpieceFreeKickBallRadius * t->setpieceFreeKickBallRadius;
    float weights[11] = {};
    float total = 0.0f;
    for (int m = 0; m < 11; m++) {
        Vector4 p;
        if (!MatchEntities_IsManActive(s.team, m) || !Position(s.team, m, &p) || !InRunArea(p)) continue;
        const int role = s.roles[s.team][m];
        if (role == SHAPEROLE_RUN_REQUESTED || role == SHAPEROLE_RUNNING) continue;
        if (m == SetPieceState_GetTaker() || m == SetPieceState_GetReceiver()) continue;
        if (!s.openPlayRuns) {
            const float dx = p.x - ball.x, dz = p.z - ball.z;
            if (dx * dx + dz * dz < radiusSq) continue;
        }
        weights[m] = 1.0f;
        total += 1.0f;
    }
    if (total <= 0.0f) return -1;
    return PickMan(weights, total);
}

namespace {

// Does nothing at restarts without a run area. Otherwise it is a 1 in N draw per frame, as for
// incidental moves, and a failed pick simply waits for a later draw.
void MaybeStartRun()
{
    if (s.runCount >= s.maxRuns || !HasRunArea()) return;
    const int chance = std::max<int>(SetPieceAITuning_Get()->newRunStartChance1In, 1);
    if (Random_Get(kRandomGenerator) % (uint32_t)chance != 0) return;
    const int man = SetPieceShape_PickRunner();
    if (man >= 0) SetPieceShape_StartRun(ManRef{s.team, man});
}

// Same swap with the last entry as for incidental movers, so the index now holds another run or
// lies past the end.
void RemoveRun(int index)
{
    const int slot = s.runList[index];
    FreeRole(s.team, slot);
    s.runList[index] = s.runList[s.runCount - 1];
    s.runCount--;
}

} // namespace

// Both bounds can come up: with 2000, 3000 and a draw of 5432, 5432 % 1001 is 427 and the result
// is 2427. Equal bounds divide by 1 and give the min.
int32_t SetPieceShape_PlayTime(int32_t minMs, int32_t maxMs, int draw)
{
    // Bounds the wrong way round from the settings would divide by nothing.
    if (maxMs < minMs) return minMs;
    return minMs + (int32_t)(draw % (maxMs - minMs + 1));
}

void SetPieceShape_Init()
{
    s.active = 0;
    s.kickTaken = 0;
    s.nearFreeKick = 0;
    s.initialised = 1;
}

void SetPieceShape_DeInit() { s.initialised = 0; }

void SetPieceShape_Start(int team, int restartType)
{
    // Ending a shape still running stops its relax: that comes first, so
    // the new relax is not stopped with it.
    if (s.active) SetPieceShape_End();
    s.team = team;
    s.restartType = restartType;
    s.nearFreeKick = restartType == RESTART_FREE_KICK_NEAR ? 1 : 0;
    SetPieceRelax_Start(team, restartType);
    s.openPlayRuns = restartType == RESTART_FREE_KICK_NEAR || restartType == RESTART_FREE_KICK ? 0 : 1;
    Setup();
}

// Needs a Start before it and does nothing otherwise. Any camera mode other than 0 leaves
// incidental moves and runs off, yet the wall, the throw-in pair and the begun flag are still set.
void SetPieceShape_Begin()
{
    if (!s.active) return;
    SetPieceRelax_CaptureSpots();
    if (SetPieceState_GetCameraMode() != 0) {
        s.incidentalsOn = s.runsOn = 0;
        Runs_StopSetPiece();
        MarkRunners_SetSetPieceMode(0, 0);
    } else {
        // The sectors cover the aim range, from the base less the half range to the base plus it,
        // wrapped at both ends.
        const float base = SetPieceState_GetAimBase(), half = SetPieceState_GetAimRange();
        SetPieceShape_BuildSectorMap(Geom_WrapAngle(base - half), Geom_WrapAngle(base + half), SHAPE_SECTOR_COUNT);
        s.incidentalsOn = s.runsOn = 1;
        Runs_StartSetPiece(s.openPlayRuns);
        MarkRunners_SetSetPieceMode(1, s.restartType == RESTART_FREE_KICK_NEAR ? 1 : 0);
    }
    if (s.nearFreeKick) {
        s.wallWatch = 1;
        StartWallWatch();
    }
    MarkThrowInPair();
    s.begun = 1;
}

// Gives each active outfield man the sector his direction from the ball falls in. With a = -0.5, b
// = 0.5 and 10 sectors the width is 0.1; a man at angle 0.23 lies 0.73 past a, so he gets sector
// 7. Men outside the arc keep SHAPE_NO_SECTOR. Positions are read once, so later movement does not
// change the map.
void SetPieceShape_BuildSectorMap(float a, float b, int n)
{
    s.sectorStart = a;
    s.sectorEnd = b;
    s.sectorCount = (uint8_t)std::max(n, 0);
    s.sectorWidth = n > 0 ? std::min(std::fabs(Geom_WrapAngle(b - a)), kPi) / (float)n : 0.0f;
    Vector4 ball{};
    SetPieceState_GetBallSpot(&ball);
    for (int t = 0; t < 2; t++)
        for (int m = 1; m < 11; m++) {
            Vector4 p;
            s.sectors[t][m] = SHAPE_NO_SECTOR;
            if (!MatchEntities_IsManActive(t, m) || !Position(t, m, &p)) continue;
            const float vx = p.x - ball.x, vz = p.z - ball.z;
            if (std::fabs(vx) <= kAtBall && std::fabs(vz) <= kAtBall) continue;
            // A zero-width aim range maps nobody.
            if (!(s.sectorWidth > 0.0f)) continue;
            const float rel = Geom_WrapAngle(Geom_WrapAngle(std::atan2(vz, vx)) - a);
            const int sector = (int)(rel / s.sectorWidth);
            // The cast truncates toward zero, so an angle just before a would come out as sector 0
            // without the test on rel itself.
            if (rel < 0.0f || sector < 0 || sector >= n) continue;
            s.sectors[t][m] = (uint8_t)sector;
        }
}

// Leaves out the keeper, the taker, men with a role and men the relax does not report free, then
// weighs the rest by how close their sector is to the current aim. The aim is read at each pick,
// so the bias follows it although the map stays fixed. When the aim falls in no sector, everyone
// weighs 1.
int SetPieceShape_PickIncidentalMan(int team, float *weightsOut)
{
    if (team < 0 || team > 1) return -1;
    const SetPieceAITuning *tu = SetPieceAITuning_Get();
    bool known = false;
    int lo = 0, hi = 0;
    if (s.sectorWidth > 0.0f) {
        const float rel = Geom_WrapAngle(SetPieceState_GetAimAngle() - s.sectorStart);
        const int sector = (int)(rel / s.sectorWidth);
        if (rel >= 0.0f && sector >= 0 && sector < s.sectorCount) {
            known = true;
            // An aim in sector 5 favours sectors 3 to 7; near an edge the band is cut, so sector 1
            // favours 0 to 3. A man without a sector has 255, lies above the band and gets the
            // not-aimed weight.
            lo = std::clamp(sector - kSectorBand, 0, (int)s.sectorCount);
            hi = std::clamp(sector + kSectorBand, 0, (int)s.sectorCount);
        }
    }
    const Vector4 goal{(float)AttackSign() * kGoalLineX, 0.0f, 0.0f, 1.0f};
    const SetPieceTarget *wall = SetPieceState_GetTargetRecord();
    float weights[11] = {};
    float total = 0.0f;
    for (int m = 0; m < 11; m++) {
        if (m == 0) continue;
        if (team == s.team && m == SetPieceState_GetTaker()) continue;
        if (!SetPieceRelax_IsFree(team, m) || s.roles[team][m] != SHAPEROLE_NONE) continue;
        if (s.restartType == RESTART_CORNER) {
            // The captured spot is tested, not the present position, because the move is made
            // about the spot.
            const Vector4 spot = Spot(team, m);
            const float dx = spot.x - goal.x, dz = spot.z - goal.z;
            if (dx * dx + dz * dz < kGoalMouthExcludeSq) continue;
        }
        if (s.nearFreeKick && team != s.team && wall && wall->slotFlags[m]) continue;
        if (!MatchEntities_IsManActive(team, m)) continue;
        float w = 1.0f;
        if (known) {
            const int sector = s.sectors[team][m];
            w = sector >= lo && sector <= hi ? (float)tu->incidentalAimedAtBias : (float)tu->incidentalNotAimedAtBias;
        }
        weights[m] = w;
        total += w;
    }
    if (weightsOut)
        for (int m = 0; m < 11; m++) weightsOut[m] = weights[m];
    if (total <= 0.0f) return -1;
    return PickMan(weights, total);
}

int SetPieceShape_StartWander(ManRef man)
{
    if (!ValidMan(man.team, man.slot) || s.incidentalCount >= s.maxIncidentals) return 0;
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    const float angle = Geom_RandFloat(0.0f, kWanderAngleSpan) * kWanderAngleScale;
    const Vector4 spot = Spot(man.team, man.slot);
    const Footballer *f = MatchEntities_GetManChecked(man.team, man.slot);
    // Role and list entry are written only after the move has started, so a refusal leaves the
    // state unchanged.
    if (!IncidentalMove_Start(INCIDENTAL_KIND_WANDER, (int)angle, t->incidentalMoveDistance, &spot, f)) return 0;
    TakeRole(man.team, man.slot, SHAPEROLE_INCIDENTAL);
    Append(man.team, man.slot, SetPieceShape_PlayTime(t->incidentalMinPlayTime, t->incidentalMaxPlayTime, CRand_Next()));
    return 1;
}

// Expiry goes first, so its men and entries are free for the draw. Followers come last, so the
// marker of a man who has just set off can join in the same frame.
void SetPieceShape_UpdateIncidentals()
{
    ExpireIncidentals();
    MaybeStartIncidental();
    if (!IsLoose(s.restartType)) MarkersFollow();
}

int SetPieceShape_StartRun(ManRef man)
{
    if (s.runCount >= s.maxRuns || man.team != s.team || !ValidMan(man.team, man.slot)) return 0;
    if (!Runs_Request(man.slot) || !MatchEntities_IsManActive(man.team, man.slot)) return 0;
    // Ending the move first gives back the man's place in the count, which TakeRole then takes
    // again; the count stays right and no stale entry can later free his run role.
    if (s.roles[man.team][man.slot] == SHAPEROLE_INCIDENTAL) RemoveIncidentalOfMan(man.team, man.slot);
    TakeRole(man.team, man.slot, SHAPEROLE_RUN_REQUESTED);
    s.runList[s.runCount++] = man.slot;
    return 1;
}

// Brings the run list into line with the run planner. A request still pending is kept, one that
// has been given a slot becomes a run, and anything else is over or refused and is removed. The
// index does not advance after a removal, because the last entry has moved in.
void SetPieceShape_UpdateRuns()
{
    for (int i = 0; i < s.runCount;) {
        const int slot = s.runList[i];
        const int role = s.roles[s.team][slot];
        const bool hasSlot = PlayerRuns_GetSlot(s.team, slot) != nullptr;
        if (role == SHAPEROLE_RUN_REQUESTED && !hasSlot && Runs_IsRequested(slot)) {
            i++;
            continue;
        }
        if (hasSlot && (role == SHAPEROLE_RUN_REQUESTED || role == SHAPEROLE_RUNNING)) {
            s.roles[s.team][slot] = SHAPEROLE_RUNNING;
            i++;
            continue;
        }
        RemoveRun(i);
    }
}

// While a defender has a marking position it is stored as his target each frame. When it goes away
// he walks to his spot and is freed within about 1.1 m of it.
void SetPieceShape_UpdateRunnerMarkers()
{
    const int defending = Other(s.team);
    for (int m = 1; m < 11; m++) {
        if (!MatchEntities_IsManActive(defending, m)) continue;
        Vector4 mark;
        int32_t &role = s.roles[defending][m];
        if (MarkRunners_GetMarkingPosition(&mark, defending, m)) {
            if (role == SHAPEROLE_NONE) {
                TakeRole(defending, m, SHAPEROLE_MARKING);
            } else if (role == SHAPEROLE_INCIDENTAL) {
                RemoveIncidentalOfMan(defending, m);
                TakeRole(defending, m, SHAPEROLE_MARKING);
            }
            s.storedX[defending][m] = mark.x;
            s.storedZ[defending][m] = mark.z;
            continue;
        }
        // The role is changed directly, not through TakeRole, because the man is still counted as
        // taken. The next test then applies in the same frame.
        if (role == SHAPEROLE_MARKING) role = SHAPEROLE_WALKING_BACK;
        if (role == SHAPEROLE_WALKING_BACK) {
            Vector4 p;
            if (!Position(defending, m, &p)) continue;
            const Vector4 spot = Spot(defending, m);
            const float dx = p.x - spot.x, dz = p.z - spot.z;
            if (dx * dx + dz * dz < kWalkedBackSq) FreeRole(defending, m);
        }
    }
}

// Runs and runner marking are no longer updated after the kick, while incidental moves and the
// wall watch go on until the shape ends.
void SetPieceShape_OnKickTaken()
{
    SetPieceRelax_OnKickTaken();
    s.kickTaken = 1;
    s.runsOn = 0;
}

void SetPieceShape_Update()
{
    if (!s.active) return;
    if (!SetPieceRelax_IsPendingOrRunning()) {
        SetPieceShape_End();
        return;
    }
    if (!s.begun) return;
    if (s.runsOn) {
        // Finished runs are cleared before a new one is drawn, so their places can be used at
        // once.
        SetPieceShape_UpdateRuns();
        MaybeStartRun();
        SetPieceShape_UpdateRunnerMarkers();
    }
    if (s.incidentalsOn) SetPieceShape_UpdateIncidentals();
    if (s.wallWatch) WatchWall();
}

// Clears the lists and roles in bulk and sets both counts back to 10, so no man needs freeing one
// by one. The relax, the runs, the wall and the runner marking are stopped here too.
void SetPieceShape_End()
{
    IncidentalMove_ResetCount();
    s.available[0] = s.available[1] = SHAPE_AVAILABLE_PER_TEAM;
    s.incidentalCount = 0;
    s.runCount = 0;
    s.active = s.begun = s.kickTaken = 0;
    s.incidentalsOn = s.runsOn = s.wallWatch = 0;
    for (auto &team : s.roles)
        for (int32_t &r : team) r = SHAPEROLE_NONE;
    SetPieceRelax_Stop();
    Runs_StopSetPiece();
    Wall_Stop();
    MarkRunners_SetSetPieceMode(0, 0);
}

int SetPieceShape_IsActive() { return s.active; }
int SetPieceShape_IsBegun() { return s.begun; }

// The target is read as well as written: it must hold a valid point on entry, since the hold test
// below compares the man's position with it.
int SetPieceShape_GetManTarget(ManRef man, Vector4 *target)
{
    if (!s.active || !target || !ValidMan(man.team, man.slot)) return 0;
    // After the kick the shape steers only men the relax reports free; for the others the caller's
    // target stands.
    if (s.kickTaken && !SetPieceRelax_IsFree(man.team, man.slot)) return 0;
    switch (s.roles[man.team][man.slot]) {
    case SHAPEROLE_INCIDENTAL:
        if (IncidentalMove_GetTarget(man, target)) return 1;
        break;
    case SHAPEROLE_RUNNING:
        if (PlayerRuns_GetTarget(target, man.team, man.slot)) return 1;
        break;
    case SHAPEROLE_HELD:
    case SHAPEROLE_MARKING:
        *target = Vector4{s.storedX[man.team][man.slot], 0.0f, s.storedZ[man.team][man.slot], 1.0f};
        return 1;
    case SHAPEROLE_WALKING_BACK:
        return SetPieceRelax_GetSpot(man.team, man.slot, target);
    // Men without a role, in the wall or waiting for a run have no target of their own. They go on
    // to the hold test, as do movers and runners whose source gives no target, and stay where they
    // are.
    default:
        break;
    }
    Vector4 p;
    if (!Position(man.team, man.slot, &p)) return 0;
    const float dx = p.x - target->x, dy = p.y - target->y, dz = p.z - target->z;
    if (dx * dx + dy * dy + dz * dz > kHoldSq) {
        *target = p;
        return 1;
    }
    return 0;
}

// Stores the point without giving a role, so it has an effect only while the man is held or
// marking. The height is dropped and comes back as 0.
void SetPieceShape_SetStoredTarget(ManRef man, const Vector4 *position)
{
    if (!ValidMan(man.team, man.slot) || !position) return;
    s.storedX[man.team][man.slot] = position->x;
    s.storedZ[man.team][man.slot] = position->z;
}

int SetPieceShape_GetRole(int team, int slot) { return ValidMan(team, slot) ? s.roles[team][slot] : SHAPEROLE_NONE; }
int SetPieceShape_GetAvailable(int team) { return team == 0 || team == 1 ? s.available[team] : 0; }
int SetPieceShape_GetIncidentalCount() { return s.incidentalCount; }
int SetPieceShape_GetRunCount() { return s.runCount; }
int SetPieceShape_GetSector(int team, int slot) { return ValidMan(team, slot) ? s.sectors[team][slot] : SHAPE_NO_SECTOR; }
int SetPieceShape_AreIncidentalsOn() { return s.incidentalsOn; }
int SetPieceShape_AreRunsOn() { return s.runsOn; }

int32_t SetPieceShape_GetPlayTime(ManRef man)
{
    for (int i = 0; i < s.incidentalCount; i++)
        if (s.incidentals[i].team == man.team && s.incidentals[i].slot == man.slot) return s.playTimes[i];
    return -1;
}
