/*
 * Keeps the table of off-the-ball runs for the team in possession or taking a set piece. Box runs
 * are started here whenever the holder is out wide; set-piece runs are requested man by man after
 * StartSetPieceRuns. Each update adds runs, steps them through waiting, running and holding, ends
 * those that are over, then corrects those that would be offside. Single runs enter through
 * StartRecord and leave through End, which keep the counters, the lane marks and the men's on-run
 * marks in step with the table.
 */
#include "game/rules/PlayerRuns.h"

#include "Core/system/CRand.h"
#include "game/ai/PitchZone.h"
#include "game/ai/RunTarget.h"
#include "game/ai/TeamPosition.h"
#include "game/control/ActiveMan.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/Offside.h"
#include "game/rules/SetPieceAITuning.h"
#include "game/rules/SetPieceRelax.h"

#include <cmath>

namespace {
constexpr int kMen = 11;
constexpr PlayerRunsTuning kDefaultTuning{75, 15, 30};

struct PlayerRunsState {
    PlayerRunSlot slots[PLAYERRUNS_SLOTS];
    int32_t team;
    // The number of used slots, moved together with the table by StartRecord and End.
    int32_t active;
    int32_t boxRuns;
    int32_t setPieceRuns;
    // 1 while a box run owns the lane. A lane swap leaves both marks set, since the lanes only
    // change hands.
    int32_t laneTaken[PLAYERRUNS_LANES];
    int32_t candidate[kMen];
    int32_t requested[kMen]; // men 1..10
    int32_t setPieceRunsOn;
    // The kind given to requested runs: RUNKIND_SET_PIECE when set, RUNKIND_FREE_KICK when clear.
    int32_t setPieceKindFlag;
    int32_t initialised;
    PlayerRunsTuning tuning;
};

PlayerRunsState s;

PlayerRunSlot FreeSlot()
{
    // Zeroes alone would read as man 0 being on a run, because Used tests slot >= 0; hence the -1
    // values.
    PlayerRunSlot r{};
    r.team = r.slot = -1;
    r.phase = RUNPHASE_FREE;
    r.kind = RUNKIND_NONE;
    r.lane = PLAYERRUNS_NO_LANE;
    r.target = r.runTarget = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    return r;
}

bool Used(const PlayerRunSlot &r) { return r.slot >= 0; }
bool IsSetPieceKind(int kind) { return kind == RUNKIND_SET_PIECE || kind == RUNKIND_FREE_KICK; }
bool ValidSlot(int slot) { return slot >= 0 && slot < kMen; }

float Scale()
{
    const float scale = FrameTiming_GetFrameScale();
    // A scale of 0 or less becomes 1, as callers divide by it.
    return scale > 0.0f ? scale : 1.0f;
}
// Turns a 50 Hz frame count into real frames, rounding down: 30 frames at a scale of 0.5 become
// 60.
int Frames(int frames50) { return (int)((float)frames50 / Scale()); }

// Drops every run and request and the team, and takes the on-run mark off each man before his slot
// is overwritten. The set-piece switch, the kind flag and the tuning survive.
void ClearAll()
{
    for (PlayerRunSlot &r : s.slots) {
        if (Used(r))
            if (Footballer *f = MatchEntities_GetManChecked(r.team, r.slot)) Footballer_SetOnRun(f, 0);
        r = FreeSlot();
    }
    s.team = -1;
    s.active = s.boxRuns = s.setPieceRuns = 0;
    for (int &l : s.laneTaken) l = 0;
    for (int m = 0; m < kMen; m++) s.candidate[m] = s.requested[m] = 0;
}

// StartRecord ends a man's old run before adding a new one, so a man has at most one slot and the
// first match is the answer.
PlayerRunSlot *Find(int team, int slot)
{
    for (PlayerRunSlot &r : s.slots)
        if (Used(r) && r.team == team && r.slot == slot) return &r;
    return nullptr;
}

Vector4 Position(int team, int slot)
{
    Vector4 p{0.0f, 0.0f, 0.0f, 1.0f};
    MatchEntities_GetManPosition(&p, team, slot);
    return p;
}

float FlatDistSq(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Where a set-piece runner goes back to: his relax spot.
Vector4 RelaxSpot(int team, int slot)
{
    Vector4 v{0.0f, 0.0f, 0.0f, 1.0f};
    SetPieceRelax_GetSpot(team, slot, &v);
    return v;
}

Vector4 PositioningTarget(int team, int slot)
{
    Vector4 t = Position(team, slot);
    TeamPosition_GetTarget(&t, team, slot);
    return t;
}

const SetPieceAITuning *Tuning() { return SetPieceAITuning_Get(); }

// Without tuning data no requested run is started.
int MaxSetPieceRuns() { return Tuning() ? Tuning()->maxSetpieceRuns : 0; }

// A random delay in the tuned range (50 Hz frames); a range the wrong way
// round gives its low end.
int SetPieceDelay()
{
    const SetPieceAITuning *t = Tuning();
    if (!t) return 0;
    const int lo = t->setpieceFrameMinDelayBeforeMark, hi = t->setpieceFrameMaxDelayBeforeMark;
    // Both ends are included: 10 to 20 adds a remainder of 0 to 10 to the low end.
    const int frames = hi < lo ? lo : lo + CRand_Next() % (hi - lo + 1);
    return Frames(frames);
}

void Clamp(float *v, float limit)
{
    if (*v > limit) *v = limit;
    if (*v < -limit) *v = -limit;
}

// The destination is worked out when the man sets off, not when he was picked, so it fits the play
// at that moment. runTarget keeps the full destination, while target is where he is sent now and
// may be cut short by CheckOffside.
void StartRunning(PlayerRunSlot &r)
{
    r.phase = RUNPHASE_RUNNING;
    r.timer = 0;
    Vector4 t = r.runTarget;
    if (r.kind == RUNKIND_BOX) {
        RunTarget_BoxPoint(&t, r.lane, r.team);
    } else {
        if (r.kind == RUNKIND_SET_PIECE)
            RunTarget_SetPieceRun(&t, r.team, r.slot);
        else
            RunTarget_FreeKickRun(&t, r.team, r.slot);
        // For set-piece kinds the timer is measured against this delay while running;
        // PlayerRuns_SetPieceRunDone reads it. Box runs keep their old duration, which is not used
        // until they hold.
        r.duration = SetPieceDelay();
    }
    Clamp(&t.x, PLAYERRUNS_TARGET_X);
    Clamp(&t.z, PLAYERRUNS_TARGET_Z);
    r.runTarget = t;
    r.target = t;
}

bool HoldOver(const PlayerRunSlot &r) { return r.phase == RUNPHASE_HOLDING && r.timer > r.duration; }

// Needs two box runners of the same team whose hold has run out. Lanes 0 and 2 become 2 and 0 and
// both men run again; with no partner ready the caller simply goes on holding.
void SwapLanes(PlayerRunSlot &a)
{
    for (PlayerRunSlot &b : s.slots) {
        if (&b == &a || !Used(b) || b.team != a.team || b.kind != RUNKIND_BOX || !HoldOver(b)) continue;
        const int lane = a.lane;
        a.lane = b.lane;
        b.lane = lane;
        StartRunning(a);
        StartRunning(b);
        return;
    }
}

void Step(PlayerRunSlot &r)
{
    // age counts across phases and is reset only by the box offside check, whereas timer starts
    // again with each phase.
    r.age++;
    r.timer++;
    const Vector4 pos = Position(r.team, r.slot);
    switch (r.phase) {
    case RUNPHASE_WAITING:
        // A waiting set-piece man stands where he is; a waiting box man keeps his place in the
        // team's formation.
        r.target = IsSetPieceKind(r.kind) ? pos : PositioningTarget(r.team, r.slot);
        // Start and StartBoxRuns leave duration at 0, so the first step makes timer 1 > 0 and the
        // man sets off in the same update he was added.
        if (r.timer > r.duration) StartRunning(r);
        break;
    case RUNPHASE_RUNNING:
        if (FlatDistSq(pos, r.target) < PLAYERRUNS_ARRIVED * PLAYERRUNS_ARRIVED) {
            // Brings back the full destination if the run had been cut short. CheckOffside runs
            // later in the same update and shortens it again if it is still beyond the line.
            r.target = r.runTarget;
            r.phase = RUNPHASE_HOLDING;
            r.timer = 0;
            r.duration = Frames(s.tuning.hold);
        }
        break;
    case RUNPHASE_HOLDING:
        if (IsSetPieceKind(r.kind)) {
            r.target = r.runTarget;
            if (r.timer > r.duration) {
                r.phase = RUNPHASE_RETURNING;
                r.timer = 0;
                r.target = RelaxSpot(r.team, r.slot);
            }
        } else if (r.kind == RUNKIND_BOX && HoldOver(r)) {
            // A box runner keeps his point until a team-mate is done holding too;
            // then the two change lanes.
            SwapLanes(r);
        }
        break;
    // A returning man keeps the target he was given when he turned back; RunIsOver ends the run
    // once he gets there.
    default:
        break;
    }
}

bool HolderInWideZone(int team)
{
    const Footballer *holder = Possession_GetHolder();
    // No holder counts as not wide, which starts no box runs and ends those under way.
    if (!holder) return false;
    return PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_22, Footballer_GetPosition(holder), MatchEntities_GetAttackSign(team)) != 0;
}

// A run ends when the man is back, when his team no longer has the ball, or when a human or a CPU
// slot takes control of him. A box run also ends once the holder leaves the wide zone.
bool RunIsOver(const PlayerRunSlot &r)
{
    if (r.phase == RUNPHASE_RETURNING &&
        FlatDistSq(Position(r.team, r.slot), r.target) < PLAYERRUNS_ARRIVED * PLAYERRUNS_ARRIVED)
        return true;
    if (!Possession_HasTeamPossession() || Possession_GetTeam() != r.team) return true;
    const int mode = ActiveMan_GetControlMode(r.team, r.slot);
    if (mode == CONTROL_HUMAN || mode == CONTROL_CPU_SLOT) return true;
    if (r.kind == RUNKIND_BOX && !HolderInWideZone(r.team)) return true;
    return false;
}

// Bends the run of a box runner caught offside so that he moves across the pitch instead of on
// toward goal.
void Redirect(PlayerRunSlot &r, const Vector4 &p)
{
    const int sign = MatchEntities_GetAttackSign(r.team);
    const float line = Offside_GetLineX(r.team);
    const float defence = RunTarget_GetExpectedDefenceLineX(1 - r.team);
    const float dx = r.target.x - p.x, dz = r.target.z - p.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    Vector4 t{0.0f, 0.0f, 0.0f, 1.0f};
    // While he is nearer halfway than the expected defence line he aims midway between it and the
    // offside line: 30 and 34 give 32. Otherwise he drops back behind the offside line.
    t.x = std::fabs(p.x) < std::fabs(defence) ? line + (defence - line) * 0.5f
                                              : line - PLAYERRUNS_REDIRECT_BACK * (float)sign;
    // The whole remaining distance is spent sideways, toward the side of the old target: from (36,
    // 4) to (40, 1) is 5 m, so the new z is 4 - 5 = -1.
    t.z = r.target.z < p.z ? p.z - d : (r.target.z > p.z ? p.z + d : p.z);
    Clamp(&t.x, PLAYERRUNS_REDIRECT_X);
    Clamp(&t.z, PLAYERRUNS_REDIRECT_Z);
    r.runTarget = t;
    r.target = t;
}

// Set-piece runs are checked every update against the man and then his target. Box runs are
// checked only at intervals set by an attribute, so a runner can stay offside for a while before
// he reacts.
void CheckOffside(PlayerRunSlot &r)
{
    const Vector4 p = Position(r.team, r.slot);
    const int sign = MatchEntities_GetAttackSign(r.team);
    if (IsSetPieceKind(r.kind)) {
        // The man himself is beyond the line: a run that has not set off is dropped, any other
        // turns back to his relax spot.
        if (Offside_IsBeyondLine(&p, r.team, sign)) {
            if (r.phase == RUNPHASE_WAITING) {
                PlayerRuns_End(&r);
            } else {
                r.phase = RUNPHASE_RETURNING;
                r.timer = 0;
                r.target = RelaxSpot(r.team, r.slot);
            }
            return;
        }
        if (!Offside_IsBeyondLine(&r.target, r.team, sign)) return;
        // Only the target is beyond the line: he goes most of the way to it,
        // or stays where he is when that leaves too little room.
        float ux = r.target.x - p.x, uz = r.target.z - p.z;
        const float len = std::sqrt(ux * ux + uz * uz);
        // A path with no length or no x part would divide by zero below, so he stays where he is.
        if (len <= 0.0f || ux == 0.0f) {
            r.target = Vector4{p.x, r.target.y, p.z, 1.0f};
            return;
        }
        ux /= len;
        uz /= len;
        // The distance along his path to the offside line: from x = 30 to a line at 40 with ux =
        // 0.8 it is 10 / 0.8 = 12.5 m, of which he may use the tuned share.
        const float reach = std::fabs(Offside_GetLineX(r.team) - p.x) / std::fabs(ux);
        const float c = PLAYERRUNS_OFFSIDE_SHARE * reach;
        const float space = Tuning() ? Tuning()->setpieceRunOffsideSpace : 0.0f;
        if (c >= space)
            r.target = Vector4{p.x + c * ux, r.target.y, p.z + c * uz, 1.0f};
        else
            r.target = Vector4{p.x, r.target.y, p.z, 1.0f};
        return;
    }
    if (r.kind != RUNKIND_BOX) return;
    const int attribute = Attributes_Get(ManRef{r.team, r.slot}, PLAYERRUNS_OFFSIDE_ATTRIBUTE, 0);
    if (r.age < PlayerRuns_OffsideCheckFrames(attribute)) return;
    // Restarts the interval whether or not he turns out to be offside.
    r.age = 0;
    if (!Offside_IsInOffsidePosition(r.team, r.slot)) return;
    switch (r.phase) {
    case RUNPHASE_WAITING: PlayerRuns_End(&r); break;
    case RUNPHASE_RUNNING: Redirect(r, p); break;
    case RUNPHASE_HOLDING:
        // He goes back to his formation place and keeps his lane until he arrives, when RunIsOver
        // frees it.
        r.phase = RUNPHASE_RETURNING;
        r.timer = 0;
        r.target = PositioningTarget(r.team, r.slot);
        break;
    default: break;
    }
}

bool IsPassReceiver(int team, int slot)
{
    return Possession_IsPassInFlight() && Possession_GetPassTargetTeam() == team && Possession_GetPassTargetSlot() == slot;
}

float BallZ()
{
    BallState *ball = MatchEntities_GetBall();
    return ball ? Ball_GetPosition(ball)->z : 0.0f;
}

// First marks the men who could run, then fills the room left in the box with the nearest of them.
// The marks are refreshed even when the holder is not wide and nobody is sent.
void StartBoxRuns()
{
    const int team = s.team;
    const int sign = MatchEntities_GetAttackSign(team);
    const float ballZ = BallZ();
    for (int m = 0; m < kMen; m++) {
        s.candidate[m] = 0;
        if (!MatchEntities_IsManActive(team, m)) continue;
        const int mode = ActiveMan_GetControlMode(team, m);
        if (mode == CONTROL_HUMAN || mode == CONTROL_CPU_SLOT) continue;
        if (IsPassReceiver(team, m)) continue;
        // A man already on a box run keeps it: picking him again would end
        // and restart his run every frame while a lane is free.
        if (const PlayerRunSlot *r = Find(team, m); r && r->kind == RUNKIND_BOX) continue;
        if (MatchEntities_GetSlotRoleOption(team, m) == 2) continue;
        const Vector4 p = Position(team, m);
        if (PlayerRuns_InBoxWindow(&p, sign, ballZ)) continue;
        s.candidate[m] = 1;
    }
    if (!HolderInWideZone(team)) return;
    // Men already standing in the box without a run leave less room.
    int inBox = 0;
    for (int m = 0; m < kMen; m++) {
        // Men with a run are skipped because the box runners among them are already counted in
        // boxRuns.
        if (Find(team, m) || !MatchEntities_IsManActive(team, m)) continue;
        const Vector4 p = Position(team, m);
        if (PlayerRuns_InBoxWindow(&p, sign, ballZ)) inBox++;
    }
    // One box run and two men standing in the box take up three places. The result can be 0 or
    // negative, and then the loop does not run.
    const int n = PLAYERRUNS_LANES - s.boxRuns - inBox;
    const Vector4 point{(float)sign * PLAYERRUNS_POINT_X, 0.0f, 0.0f, 1.0f};
    for (int k = 0; k < n; k++) {
        int best = -1;
        // Squared, to match FlatDistSq; a man outside this radius is not picked even when lanes
        // are free.
        float bestD = PLAYERRUNS_PICK_RADIUS * PLAYERRUNS_PICK_RADIUS;
        for (int m = 0; m < kMen; m++) {
            if (!s.candidate[m]) continue;
            const float d = FlatDistSq(Position(team, m), point);
            if (d < bestD) {
                best = m;
                bestD = d;
            }
        }
        if (best < 0) return;
        int lane = 0;
        while (lane < PLAYERRUNS_LANES && s.laneTaken[lane]) lane++;
        if (lane >= PLAYERRUNS_LANES) return;
        // Ends a run of another kind first, since box runners were left out of the candidates.
        if (PlayerRunSlot *old = Find(team, best)) PlayerRuns_End(old);
        PlayerRunSlot r = FreeSlot();
        r.team = team;
        r.slot = best;
        r.phase = RUNPHASE_WAITING;
        r.kind = RUNKIND_BOX;
        r.lane = lane;
        Vector4 t = Position(team, best);
        RunTarget_BoxPoint(&t, lane, team);
        r.target = r.runTarget = t;
        // Without this the next pass would pick the same man again.
        s.candidate[best] = 0;
        if (!PlayerRuns_StartRecord(&r)) return;
    }
}

void StartRequestedRuns()
{
    const int max = MaxSetPieceRuns();
    for (int m = 1; m < kMen; m++) {
        if (!s.requested[m]) continue;
        // Requests not served stay set, so they are tried again in a later update when a run has
        // ended.
        if (s.active >= max) break;
        // Only fills the slot: while waiting he stands still, and StartRunning asks for the real
        // destination.
        const Vector4 zero{0.0f, 0.0f, 0.0f, 1.0f};
        if (!PlayerRuns_Start(m, &zero, RUNPHASE_WAITING, s.setPieceKindFlag ? RUNKIND_SET_PIECE : RUNKIND_FREE_KICK)) break;
        s.requested[m] = 0;
    }
}
} // namespace

void PlayerRuns_Init()
{
    // Overwrites the slots directly and leaves the men's on-run marks alone; ClearAll is what
    // takes those off.
    for (PlayerRunSlot &r : s.slots) r = FreeSlot();
    s.team = -1;
    s.active = s.boxRuns = s.setPieceRuns = 0;
    for (int &l : s.laneTaken) l = 0;
    for (int m = 0; m < kMen; m++) s.candidate[m] = s.requested[m] = 0;
    s.tuning = kDefaultTuning;
    s.setPieceRunsOn = 0;
    s.setPieceKindFlag = 1;
    s.initialised = 1;
}

void PlayerRuns_Reset() { PlayerRuns_Init(); }
void PlayerRuns_DeInit()
{
    for (PlayerRunSlot &r : s.slots) r = FreeSlot();
    s.initialised = 0;
}

void PlayerRuns_Update()
{
    if (SetPieceState_IsInProgress()) {
        // With the switch off, requests are wiped along with the runs on each update of a set
        // piece.
        if (!s.setPieceRunsOn) {
            ClearAll();
            return;
        }
        StartRequestedRuns();
    } else {
        if (!Possession_HasTeamPossession()) {
            ClearAll();
            return;
        }
        // Runs of a team that has just lost the ball still hold slots and lanes here; RunIsOver
        // drops them further down, so the new team's runs can start one update later.
        s.team = Possession_GetTeam();
        StartBoxRuns();
    }
    for (PlayerRunSlot &r : s.slots)
        if (Used(r)) Step(r);
    // Ended runs are removed before the offside check, which then sees only runs that go on.
    for (PlayerRunSlot &r : s.slots)
        if (Used(r) && RunIsOver(r)) PlayerRuns_End(&r);
    for (PlayerRunSlot &r : s.slots)
        if (Used(r)) CheckOffside(r);
}

void PlayerRuns_StartSetPieceRuns(int openPlayRuns)
{
    // Has to come before the team is set, because it resets the team to -1. It also drops earlier
    // requests, so ask for runs after this call.
    ClearAll();
    s.team = SetPieceState_GetTeam();
    s.setPieceKindFlag = openPlayRuns ? 1 : 0;
    s.setPieceRunsOn = 1;
}

// Runs under way are not ended here: the next update clears them if the set piece is still on,
// otherwise they end by the usual rules.
void PlayerRuns_StopSetPieceRuns() { s.setPieceRunsOn = 0; }

int PlayerRuns_Request(int slot)
{
    // Refuses man 0 and anyone who already has a run; asking twice for the same man just answers 1
    // again.
    if (slot < 1 || slot >= kMen || Find(s.team, slot)) return 0;
    s.requested[slot] = 1;
    return 1;
}

int PlayerRuns_IsRequested(int slot) { return slot >= 1 && slot < kMen ? s.requested[slot] : 0; }

int PlayerRuns_StartRecord(const PlayerRunSlot *record)
{
    // The run goes to the current team, and the team in the record is ignored.
    if (!record || !MatchEntities_IsValidTeam(s.team) || !ValidSlot(record->slot)) return 0;
    // Done before the room test, so a man's own run can be replaced in a full table. The record
    // must not be that man's own slot in the table, as ending the run blanks it.
    if (PlayerRunSlot *old = Find(s.team, record->slot)) PlayerRuns_End(old);
    if (s.active >= PLAYERRUNS_SLOTS) return 0;
    for (PlayerRunSlot &r : s.slots) {
        if (Used(r)) continue;
        r = *record;
        r.team = s.team;
        // A lane out of range would index outside laneTaken, and other kinds own no lane.
        if (r.kind != RUNKIND_BOX || r.lane < 0 || r.lane >= PLAYERRUNS_LANES) r.lane = PLAYERRUNS_NO_LANE;
        if (r.kind == RUNKIND_BOX && r.lane != PLAYERRUNS_NO_LANE) {
            s.boxRuns++;
            // The caller must choose a free lane: two runs on one lane would share this mark, and
            // the first to end would clear it for both.
            s.laneTaken[r.lane] = 1;
        }
        if (IsSetPieceKind(r.kind)) s.setPieceRuns++;
        if (Footballer *f = MatchEntities_GetManChecked(r.team, r.slot)) Footballer_SetOnRun(f, 1);
        s.active++;
        return 1;
    }
    return 0;
}

int PlayerRuns_Start(int slot, const Vector4 *target, int phase, int kind)
{
    if (!target) return 0;
    PlayerRunSlot r = FreeSlot();
    r.timer = r.duration = r.age = 0;
    r.slot = slot;
    r.phase = phase;
    r.kind = kind;
    r.target = r.runTarget = *target;
    // A box run started this way owns no lane and is not counted in boxRuns.
    r.lane = PLAYERRUNS_NO_LANE;
    return PlayerRuns_StartRecord(&r);
}

void PlayerRuns_End(const PlayerRunSlot *record)
{
    if (!record) return;
    for (PlayerRunSlot &r : s.slots) {
        // Matched by address, so only a pointer into the table ends a run; a copy of a record does
        // nothing.
        if (&r != record || !Used(r)) continue;
        if (r.kind == RUNKIND_BOX && r.lane != PLAYERRUNS_NO_LANE) {
            if (s.boxRuns > 0) s.boxRuns--;
            s.laneTaken[r.lane] = 0;
        }
        if (IsSetPieceKind(r.kind) && s.setPieceRuns > 0) s.setPieceRuns--;
        if (Footballer *f = MatchEntities_GetManChecked(r.team, r.slot)) Footballer_SetOnRun(f, 0);
        // Blanked after the counters and marks have been read from it. A caller holding this slot
        // then sees a free one.
        r = FreeSlot();
        if (s.active > 0) s.active--;
        return;
    }
}

int PlayerRuns_HasRun(int team, int slot)
{
    const PlayerRunSlot *r = Find(team, slot);
    // Leaves out kind 2; PlayerRuns_IsOutOrRunning is the same test for every kind.
    return r && (r->phase == RUNPHASE_RUNNING || r->phase == RUNPHASE_HOLDING) && r->kind != 2 ? 1 : 0;
}

int PlayerRuns_IsRunningPhase(int team, int slot)
{
    const PlayerRunSlot *r = Find(team, slot);
    return r && r->phase == RUNPHASE_RUNNING ? 1 : 0;
}

int PlayerRuns_IsOutOrRunning(int team, int slot)
{
    const PlayerRunSlot *r = Find(team, slot);
    return r && (r->phase == RUNPHASE_RUNNING || r->phase == RUNPHASE_HOLDING) ? 1 : 0;
}

int PlayerRuns_SetPieceRunDone(int team, int slot)
{
    const PlayerRunSlot *r = Find(team, slot);
    if (!r || !IsSetPieceKind(r->kind)) return 0;
    // With a delay of 20, a running man is done at timer 20 and not at 19. Any other phase answers
    // 1, waiting included.
    return r->phase != RUNPHASE_RUNNING || r->timer >= r->duration ? 1 : 0;
}

int PlayerRuns_GetKind(int team, int slot)
{
    const PlayerRunSlot *r = Find(team, slot);
    return r ? r->kind : RUNKIND_NONE;
}

int PlayerRuns_HasSetPieceRun(int team, int slot) { return IsSetPieceKind(PlayerRuns_GetKind(team, slot)) ? 1 : 0; }

// Points into the live table: the contents change with each update, and the slot may later belong
// to another man.
const PlayerRunSlot *PlayerRuns_GetSlot(int team, int slot) { return Find(team, slot); }

int PlayerRuns_GetTarget(Vector4 *out, int team, int slot)
{
    const PlayerRunSlot *r = Find(team, slot);
    if (!r || !out) return 0;
    *out = r->target;
    return 1;
}

int PlayerRuns_IsReady(int team, int slot)
{
    const PlayerRunSlot *r = Find(team, slot);
    if (!r || !IsSetPieceKind(r->kind)) return 0;
    return r->phase != RUNPHASE_WAITING || r->timer >= r->duration ? 1 : 0;
}

int PlayerRuns_GetTeam() { return s.team; }
int PlayerRuns_GetActiveCount() { return s.active; }
int PlayerRuns_GetBoxRunCount() { return s.boxRuns; }
int PlayerRuns_GetSetPieceRunCount() { return s.setPieceRuns; }
int PlayerRuns_IsSetPieceRunsOn() { return s.setPieceRunsOn; }
int PlayerRuns_IsLaneTaken(int lane) { return lane >= 0 && lane < PLAYERRUNS_LANES ? s.laneTaken[lane] : 0; }
PlayerRunsTuning *PlayerRuns_GetTuning() { return &s.tuning; }

int PlayerRuns_OffsideCheckFrames(int attribute)
{
    const float scale = Scale();
    const float worst = (float)s.tuning.offsideCheckWorst / scale;
    const float best = (float)s.tuning.offsideCheckBest / scale;
    // A straight line between the two tuned intervals: with worst 75, best 15 and scale 1,
    // attribute 50 gives 75 - 30 = 45 frames, 0 gives 75 and 100 gives 15.
    return (int)(worst + (float)attribute * 0.01f * (best - worst));
}

int PlayerRuns_InBoxWindow(const Vector4 *position, int attackSign, float ballZ)
{
    if (!position || (float)attackSign * position->x <= PLAYERRUNS_BOX_X) return 0;
    // The window is lopsided in z: it reaches the near limit on the ball's side and the far limit
    // on the other. A ball at exactly z = 0 is treated as on the negative side.
    const float lo = ballZ > 0.0f ? -PLAYERRUNS_BOX_FAR_Z : -PLAYERRUNS_BOX_NEAR_Z;
    const float hi = ballZ > 0.0f ? PLAYERRUNS_BOX_NEAR_Z : PLAYERRUNS_BOX_FAR_Z;
    return position->z > lo && position->z < hi ? 1 : 0;
}
