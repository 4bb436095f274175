/*
 * Plays the automatic replays by stepping the shared cursor, posing the match from each frame and
 * then steering the camera and playback speed. A start picks a shot table, works out the attacking
 * direction, reopens the cursor and runs the first step itself; the caller keeps stepping until it
 * gets 0 and then finishes. The tables are filled by the init call, which therefore has to come
 * before any start. All state sits in one static object, and the cursor's speed is written
 * directly from here.
 */
#include "game/presentation/replay/ReplayDirector.h"

#include "game/data/Competition.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/presentation/replay/ReplayCursor.h"
#include "game/presentation/replay/ReplayRecorder.h"
#include "game/presentation/replay/ReplayStore.h"
#include "game/rules/FoulReport.h"
#include "game/rules/RefDecision.h"
#include "game/world/camera/View.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kCompetitionKindSeven = 7;
constexpr int kPresetShot30 = 14;
// Speeds are frames per step: at 0.5 a recorded frame lasts two steps, at 0.07 about fourteen.
constexpr float kDirectorSpeed = 0.5f, kGoalSpeed = 0.5f, kSlowSpeed = 0.07f;
constexpr int kShotChangeMs = 1000;
constexpr float kSlowMinX = 50.66f, kSlowMaxX = 53.96f, kSlowMaxZ = 8.94f, kKeeperReach = 2.0f;
constexpr int kKeeperSlot = 0;

enum Table { TABLE_REGIONS = 0, TABLE_SET_PIECE = 1, TABLE_HIGHLIGHT = 2, TABLE_GOAL = 3, TABLE_COUNT = 4 };

struct Director {
    ReplayShotTable tables[TABLE_COUNT];
    ReplayShotTable *active;
    int state = REPLAYDIR_NONE;
    int ballPosPla = -1;
    int nearMiss, keeperMode, slowUsed;
    int team, sign;
    int elapsedMs, minChangeMs;
    int (*cameraOption)();
    ReplayCapture frame;
};
Director d;

void SetUpTables()
{
    std::memset(d.tables, 0, sizeof d.tables);
    // 255 is no valid row, so the first row found in a step always differs from it and leads to a
    // shot being chosen.
    for (ReplayShotTable &t : d.tables) t.region = t.row = t.shot = REPLAYDIR_NO_SHOT;
    ReplayShotTable &sp = d.tables[TABLE_SET_PIECE];
    // One region of row 0 covers the whole area, and its change probability of 0 means a shot once
    // chosen is kept.
    sp.regions[0] = ReplayRegion{-90.0f, -80.0f, 90.0f, 80.0f, 0, 0.0f};
    sp.regionCount = 1;
    sp.available[0][REPLAYSHOT_SET_PIECE] = 1;
    sp.available[0][REPLAYSHOT_SET_PIECE_OPTION] = 1;
    d.tables[TABLE_HIGHLIGHT].available[0][REPLAYSHOT_FALLBACK] = 1;
    d.tables[TABLE_GOAL].available[0][REPLAYSHOT_FALLBACK] = 1;
}

bool Available(const ReplayShotTable &t, int row, int shot)
{
    // The bounds are tested before the array is read, so the "none" value 255 simply answers
    // false.
    return row >= 0 && row < REPLAYDIR_ROWS && shot >= 0 && shot < REPLAYDIR_SHOTS && t.available[row][shot];
}

// The director draws from a generator of its own: filming a replay never
// moves the match's random sequence (the set pieces draw from the engine's).
constexpr uint32_t kRandomMax = 32767;
uint32_t s_seed = 1;
uint32_t NextRandom()
{
    // The state wraps modulo 2^32 and the result is 0 to 32767. From seed 1 the first draw is
    // 16838, which gives 0.514 as a fraction or shot 5 as a remainder of 31. The seed is not reset
    // between replays.
    s_seed = s_seed * 1103515245u + 12345u;
    return (s_seed >> 16) & kRandomMax;
}
float Uniform() { return (float)NextRandom() / (float)kRandomMax; }
int RandomShot() { return (int)(NextRandom() % REPLAYDIR_SHOTS); }

void Start(Table table, int state, int goalTeam)
{
    d.active = &d.tables[table];
    d.state = state;
    if (state == REPLAYDIR_GOAL) {
        d.team = goalTeam;
        d.slowUsed = 0;
        // Any team other than 1 maps to index 0, so a team of -1 never reaches the lookup.
        d.sign = MatchEntities_GetAttackSign(d.team == 1 ? 1 : 0);
    } else {
        d.team = RefDecision_GetAwardedTeam();
        d.sign = MatchEntities_GetAttackSign(d.team == 1 ? 1 : 0);
        // This is the ball of the match as it stands; it has to be read before the step below,
        // because applying a frame moves it.
        const BallState *ball = MatchEntities_GetBall();
        if (Competition_GetKind() == kCompetitionKindSeven && RefDecision_GetCode() == REFCODE_GOAL && ball &&
            ball->position.x < 0.0f)
            d.sign = -d.sign;
    }
    const ReplayCursorParams params = {kDirectorSpeed, REPLAYEND_STOP};
    ReplayCursor *c = ReplayCursor_Open(&params);
    ReplayCursor_SetPosition(c, 0.0f);
    d.active->region = d.active->row = d.active->shot = REPLAYDIR_NO_SHOT;
    // One elapsed against a minimum of zero lets the first step choose a shot at once instead of
    // waiting for the shot change time.
    d.elapsedMs = 1;
    d.minChangeMs = 0;
    ReplayDirector_Step();
}

} // namespace

void ReplayDirector_Init()
{
    d.ballPosPla = View_FindTarget("Ball Pos Pla");
    SetUpTables();
    d.active = nullptr;
    d.state = REPLAYDIR_NONE;
    d.elapsedMs = 0;
}

void ReplayDirector_DeInit()
{
    d.active = nullptr;
    d.state = REPLAYDIR_NONE;
}

// The team of -1 is ignored here: outside goal replays the awarded team is asked for instead.
void ReplayDirector_StartSetPiece() { Start(TABLE_SET_PIECE, REPLAYDIR_SET_PIECE, -1); }
void ReplayDirector_StartHighlight() { Start(TABLE_HIGHLIGHT, REPLAYDIR_HIGHLIGHT, -1); }
void ReplayDirector_StartGoal(int team) { Start(TABLE_GOAL, REPLAYDIR_GOAL, team); }

int ReplayDirector_ShotPreset(int shot) { return shot == REPLAYSHOT_SET_PIECE_OPTION ? kPresetShot30 : shot; }

void ReplayDirector_ChooseShot()
{
    if (!d.active) return;
    ReplayShotTable &t = *d.active;
    const int row = t.row == REPLAYDIR_NO_SHOT ? 0 : t.row;
    // Without a valid region the probability is 0, so an available current shot stays.
    const float p = t.region >= 0 && t.region < t.regionCount ? t.regions[t.region].changeProbability : 0.0f;
    // The random number is drawn only if there is a shot that could be kept. Keeping it still
    // selects its preset again.
    if (t.shot != REPLAYDIR_NO_SHOT && Available(t, row, t.shot) && !(Uniform() < p)) {
        View_SetCamera(ReplayDirector_ShotPreset(t.shot));
        return;
    }
    int shot = (d.cameraOption && d.cameraOption()) ? REPLAYSHOT_SET_PIECE_OPTION : REPLAYSHOT_SET_PIECE;
    if (!Available(t, row, shot)) {
        // A table without the shot: random shots, at most a bounded number.
        shot = REPLAYSHOT_FALLBACK;
        // The highlight and goal tables offer only shot 9, so there the result is 9 whether a draw
        // hits it or all 64 miss.
        for (int i = 0; i < REPLAYDIR_MAX_DRAWS; i++) {
            const int s = RandomShot();
            if (Available(t, row, s)) {
                shot = s;
                break;
            }
        }
    }
    t.shot = shot;
    View_SetCamera(ReplayDirector_ShotPreset(shot));
}

int ReplayDirector_InSlowZone(float x, float z)
{
    // The reach is tested on each axis separately, so the zone is a square extending 2 units each
    // way from the keeper.
    if (d.keeperMode) {
        Vector4 keeper = {0, 0, 0, 1};
        MatchEntities_GetManPosition(&keeper, d.team == 0 ? 1 : 0, kKeeperSlot);
        return std::fabs(x - keeper.x) < kKeeperReach && std::fabs(z - keeper.z) < kKeeperReach;
    }
    const float ax = std::fabs(x);
    // Absolute values cover both ends with one test: x = -52, z = 3 is inside, x = -50 is not.
    return ax > kSlowMinX && ax < kSlowMaxX && std::fabs(z) < kSlowMaxZ;
}

int ReplayDirector_Step()
{
    ReplayCursor *c = ReplayCursor_GetCursor();
    if (!ReplayCursor_Step(c, &d.frame)) return 0;
    // Posed before the slow zone test, which in keeper mode asks for the keeper's current place.
    Replay_ApplyFrame(&d.frame);
    const int goesOn = c->finished ? 0 : 1;
    if (!d.active) return goesOn;
    ReplayShotTable &t = *d.active;
    const int before = t.shot;
    // Multiplying x by the sign lets the regions be written for one attacking direction: x = -40
    // with sign -1 is looked up as 40. z is not mirrored.
    const float bx = d.frame.ballPosition.x * (float)d.sign, bz = d.frame.ballPosition.z;
    if (d.state == REPLAYDIR_HIGHLIGHT) {
        if (t.shot == REPLAYDIR_NO_SHOT) {
            t.row = 0;
            ReplayDirector_ChooseShot();
        }
    } else {
        // The first region holding the ball wins where regions overlap; a ball outside them all
        // counts as region 0, row 0.
        int region = 0, row = 0;
        for (int i = 0; i < t.regionCount; i++) {
            const ReplayRegion &r = t.regions[i];
            if (bx >= r.minX && bx <= r.maxX && bz >= r.minZ && bz <= r.maxZ) {
                region = i;
                row = r.row;
                break;
            }
        }
        t.region = region;
        // While the minimum time has not passed, t.row keeps its old value, so the change is tried
        // again on the next step.
        if (row != t.row && d.elapsedMs > d.minChangeMs) {
            t.row = row;
            ReplayDirector_ChooseShot();
            d.minChangeMs = kShotChangeMs;
            d.elapsedMs = 0;
        }
    }
    d.elapsedMs += FrameTiming_GetMsPerFrame();
    if (d.state == REPLAYDIR_SET_PIECE) {
        if (Footballer *offender = FoulReport_GetOffender()) {
            const Vector4 data[2] = {offender->position, {0, 0, 0, 1}};
            if (d.ballPosPla >= 0) View_SetTarget(d.ballPosPla, data);
        }
    }
    if (d.state == REPLAYDIR_GOAL) {
        const float x = d.frame.ballPosition.x, z = d.frame.ballPosition.z;
        // The zone takes the unmirrored position, since it handles both ends itself or compares
        // with a real keeper.
        if (!ReplayDirector_InSlowZone(x, z)) {
            c->speed = kGoalSpeed;
        } else if (!d.slowUsed) {
            c->speed = kSlowSpeed;
            d.slowUsed = 1;
        }
    }
    if (t.shot != before) View_SetAxisSigns(0, 0, 0, 0);
    return goesOn;
}

void ReplayDirector_Finish()
{
    if (ReplayStore_GetFrameCount() >= 2) {
        ReplayCursor *c = ReplayCursor_GetCursor();
        // The store may hold a different number of frames than when the cursor was opened.
        c->count = ReplayStore_GetFrameCount();
        c->position = (float)(c->count - 1);
        // With no movement the stop rule leaves the position on the last index, so the step copies
        // the newest frame unblended.
        c->speed = 0.0f;
        if (ReplayCursor_Step(c, &d.frame)) Replay_ApplyFrame(&d.frame);
    }
    d.state = REPLAYDIR_NONE;
    d.active = nullptr;
}

int ReplayDirector_GetShot() { return d.active ? d.active->shot : REPLAYDIR_NO_TABLE_SHOT; }
int ReplayDirector_GetState() { return d.state; }
void ReplayDirector_SetNearMiss(int flag) { d.nearMiss = flag ? 1 : 0; }
int ReplayDirector_IsNearMiss() { return d.nearMiss; }
void ReplayDirector_SetKeeperMode(int flag) { d.keeperMode = flag ? 1 : 0; }
int ReplayDirector_IsKeeperMode() { return d.keeperMode; }
void ReplayDirector_SetCameraOptionQuery(int (*query)()) { d.cameraOption = query; }
