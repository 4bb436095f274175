/*
 * Drives a keeper's dive at a penalty as a step machine, from the award against his team to the
 * end of the dive. Each frame GKPenaltyDive_UpdateTeam runs the current step's work and then tests
 * whether to advance, so the test sees what the work has just set. CHOOSE classifies the predicted
 * crossing, rolls the save and picks an animation; later steps settle the guess. Once the ball is
 * touched, GKPenaltyDive_PrepareDive makes the action chain ready, and GKPenaltyDive_TakeChain
 * hands it to the plan.
 */
#include "game/keeper/GKPenaltyDive.h"

#include "Core/system/CRand.h"
#include "Core/system/Random.h"
#include "game/actions/Action.h"
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/PowerBar.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKState.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/PenaltyDive.h"

#include <cmath>

namespace {

// Upper bounds of the bands for |z| and, below, for height. Band reads the first three and reports
// no cell past them, so the fourth entry has no effect.
const float kRowLimits[4] = {1.24f, 2.48f, 3.72f, 1000000.0f};
const float kColumnLimits[4] = {0.8333333f, 1.6666667f, 2.5f, 1000000.0f};

// Indexed by side, row and column. Row 0 gives the centre zones 6 to 8 whichever side is passed.
// Rows 1 and 2 share their zones, so a zone cannot be turned back into its exact row.
const int32_t kZones[2][GKPENALTYDIVE_ROWS][GKPENALTYDIVE_COLUMNS] = {
    {{6, 7, 8}, {0, 1, 2}, {0, 1, 2}},
    {{6, 7, 8}, {3, 4, 5}, {3, 4, 5}},
};

// Indexed by cell, which is column + 3 x row, and not by zone: zone 0 covers cells 3 and 6. A list
// ends at its first -1, and GKPenaltyDive_PickFromList chooses among the entries before it.
const int32_t kReached[GKPENALTYDIVE_CELLS][GKPENALTYDIVE_REACHED_LIST] = {
    {1805, 1802, -1}, {1811, -1, -1}, {1817, -1, -1}, {1482, -1, -1}, {1484, -1, -1},
    {1835, -1, -1},   {1461, -1, -1}, {1470, -1, -1}, {1464, -1, -1},
};
const int32_t kMissed[GKPENALTYDIVE_CELLS][GKPENALTYDIVE_MISSED_LIST] = {
    {1402, -1, -1, -1}, {482, -1, -1, -1}, {481, 445, 405, -1}, {446, -1, -1, -1}, {447, -1, -1, -1},
    {445, -1, -1, -1},  {452, -1, -1, -1}, {453, -1, -1, -1},   {451, -1, -1, -1},
};
// For each cell, the shift in z and then in height that GKPenaltyDive_GetDiveTarget adds to an
// animation's contact offset.
const float kCellOffsets[GKPENALTYDIVE_CELLS][2] = {
    {0, 0}, {0, 0}, {0, 0}, {-0.5f, 0}, {-0.5f, 0}, {-0.5f, 1.0f}, {-1.0f, 0}, {-1.0f, 0}, {-1.0f, 1.0f},
};

// Keeper attributes of the rating.
constexpr int kAttrRating = 13;
// Averaged by GKPenaltyDive_GetRating when simpleGk is set; the list includes the attribute that
// is used alone when it is not.
constexpr int kAttrSimple[4] = {13, 14, 16, 17};
constexpr int kKeeperSlot = 0;
// The random generator of the list picks.
constexpr int kRandomGenerator = 0;

// Apart from steps and chains, one set of values serves both teams, so this holds a single penalty
// at a time. Clearing the sequence for one team clears it for the other too.
struct {
    int32_t steps[2];
    ActionChain chains[2];
    int32_t keeperZone, randomZone, shotZone, shotRow, shotColumn;
    int32_t guessRight, noCell, zoneConfirmed, released;
    int32_t reached; // the save roll of the shot
    int32_t elapsedMs, diveAnim, chosenAnim, waitLength, waitCount;
    int32_t initialised;
} s;

int Band(float v, const float limits[4])
{
    // The first two limits are exclusive and the third is inclusive, so a |z| of 2.48 falls in row
    // 2 and so does 3.72. A NaN fails each comparison and gives no cell.
    for (int i = 0; i < 3; i++)
        if (i < 2 ? v < limits[i] : v <= limits[i]) return i;
    return GKPENALTYDIVE_NO_CELL;
}

bool ValidTeam(int team) { return team == 0 || team == 1; }

} // namespace

int GKPenaltyDive_RowOf(float absZ) { return Band(absZ, kRowLimits); }
int GKPenaltyDive_ColumnOf(float height) { return Band(height, kColumnLimits); }

int GKPenaltyDive_ZoneOf(int side, int row, int column)
{
    if (side < 0 || side > 1 || row < 0 || row >= GKPENALTYDIVE_ROWS || column < 0 || column >= GKPENALTYDIVE_COLUMNS)
        return GKPENALTYZONE_NONE;
    return kZones[side][row][column];
}

// The side flips when the kick goes toward +x, so that a zone means the same side along the kick
// at either end. With z 3, height 1 and sign 1, row 2 and column 1 on side 0 give zone 1; with
// sign -1 they give zone 4.
int GKPenaltyDive_ClassifyCrossing(float z, float height, int kickingSign)
{
    const int row = GKPenaltyDive_RowOf(fabsf(z)), column = GKPenaltyDive_ColumnOf(height);
    if (row >= GKPENALTYDIVE_NO_CELL || column >= GKPENALTYDIVE_NO_CELL) return GKPENALTYZONE_NONE;
    int side = z > 0.0f ? 1 : 0;
    if (kickingSign == 1) side = 1 - side;
    return GKPenaltyDive_ZoneOf(side, row, column);
}

// Row 1 is never returned: a side zone goes to the outer row 2 and a centre zone to row 0. Zone 4
// gives row 2, column 1, and a negative zone gives row 0, column 0.
void GKPenaltyDive_ZoneToCell(int zone, int *outRow, int *outColumn)
{
    const int row = zone >= 0 && zone < 6 ? 2 : 0;
    const int column = zone >= 0 ? zone % 3 : 0;
    if (outRow) *outRow = row;
    if (outColumn) *outColumn = column;
}

const int32_t *GKPenaltyDive_GetReachedList(int cell)
{
    return cell >= 0 && cell < GKPENALTYDIVE_CELLS ? kReached[cell] : nullptr;
}

const int32_t *GKPenaltyDive_GetMissedList(int cell)
{
    return cell >= 0 && cell < GKPENALTYDIVE_CELLS ? kMissed[cell] : nullptr;
}

void GKPenaltyDive_GetCellOffset(int cell, float *outZ, float *outHeight)
{
    const bool ok = cell >= 0 && cell < GKPENALTYDIVE_CELLS;
    if (outZ) *outZ = ok ? kCellOffsets[cell][0] : 0.0f;
    if (outHeight) *outHeight = ok ? kCellOffsets[cell][1] : 0.0f;
}

int GKPenaltyDive_PickFromList(const int32_t *list, int count)
{
    int n = 0;
    while (list && n < count && list[n] != -1) n++;
    // Returning here for a null or empty list also keeps the modulo below from dividing by zero.
    if (n == 0) return GKPENALTYDIVE_EMPTY_LIST_ANIM;
    return list[Random_Get(kRandomGenerator) % (uint32_t)n];
}

// A low shot to one side is matched by a guess of any height on that side, but only without an
// extra man. The low and middle centre zones count as each other in either case, and other shots
// need the exact zone. A right guess overwrites the caller's zone with the shot's.
int GKPenaltyDive_IsGuessRight(int *keeperZone, int shotZone, int hasExtraMan)
{
    if (!keeperZone) return 0;
    const int k = *keeperZone;
    bool right = k == shotZone;
    if (!hasExtraMan && shotZone == GKPENALTYZONE_SIDE_A_LOW && k >= GKPENALTYZONE_SIDE_A_LOW &&
        k <= GKPENALTYZONE_SIDE_A_HIGH)
        right = true;
    else if (!hasExtraMan && shotZone == GKPENALTYZONE_SIDE_B_LOW && k >= GKPENALTYZONE_SIDE_B_LOW &&
             k <= GKPENALTYZONE_SIDE_B_HIGH)
        right = true;
    else if ((shotZone == GKPENALTYZONE_CENTRE_LOW || shotZone == GKPENALTYZONE_CENTRE_MIDDLE) &&
             (k == GKPENALTYZONE_CENTRE_LOW || k == GKPENALTYZONE_CENTRE_MIDDLE))
        right = true;
    if (right) *keeperZone = shotZone;
    return right ? 1 : 0;
}

// In a shootout power alone decides, with no draw and no rating. Otherwise the rating works as a
// percentage: 80 multiplies the power term by 0.8, and the save succeeds when the draw does not
// exceed that product.
int GKPenaltyDive_RollSave(int shootout, float power, float rating)
{
    if (shootout) return power < GKPENALTYDIVE_SHOOTOUT_POWER ? 1 : 0;
    const float chance = rating * 0.01f * (GKPENALTYDIVE_POWER_WEIGHT_A - GKPENALTYDIVE_POWER_WEIGHT_B * power);
    return Geom_RandFloat(0.0f, 1.0f) <= chance ? 1 : 0;
}

float GKPenaltyDive_GetRating(int team)
{
    if (!ValidTeam(team)) return 0.0f;
    if (!g_tweak.simpleGk) return (float)MatchPlayer_GetAttribute(team, kKeeperSlot, kAttrRating);
    int sum = 0;
    for (int a : kAttrSimple) sum += MatchPlayer_GetAttribute(team, kKeeperSlot, a);
    return (float)sum / 4.0f;
}

int GKPenaltyDive_ZoneSide(int zone)
{
    if (zone >= GKPENALTYZONE_SIDE_A_LOW && zone <= GKPENALTYZONE_SIDE_A_HIGH) return GKPENALTYSIDE_A;
    if (zone >= GKPENALTYZONE_SIDE_B_LOW && zone <= GKPENALTYZONE_SIDE_B_HIGH) return GKPENALTYSIDE_B;
    return GKPENALTYSIDE_NONE;
}

// Mirroring is needed when the animation makes contact on the other side from the zone. Centre
// zones have no side and are never mirrored.
int GKPenaltyDive_NeedsMirror(int contactSide, int zone)
{
    const int side = GKPenaltyDive_ZoneSide(zone);
    return side != GKPENALTYSIDE_NONE && contactSide != side ? 1 : 0;
}

// ---- the step machine ----------------------------------------------------------------------

namespace {

bool PlayStopped() { return MatchPhase_GetState() == MATCHSTATE_STOPPAGE; }
bool HasExtraMan() { return SetPieceState_GetAuxSlot() != -1; }
Footballer *Keeper(int team) { return ValidTeam(team) ? MatchEntities_GetMan(team, kKeeperSlot) : nullptr; }

// Without a man the measured height is used, the same one GKPenaltyDive_ContactSide works with.
float KeeperHeight(const Footballer *keeper)
{
    const Man *man = keeper ? Footballer_GetMan(keeper) : nullptr;
    return man ? Man_GetHeight(man) : PENALTYDIVE_MEASURED_HEIGHT;
}

// Resets the steps and chains of both teams. keepZones spares the three zones only; row, column,
// save roll, timers and animations are cleared either way.
void ClearSequence(bool keepZones)
{
    s.steps[0] = s.steps[1] = GKPENALTYSTEP_IDLE;
    for (ActionChain &c : s.chains) ActionChain_Clear(&c);
    if (!keepZones) s.keeperZone = s.randomZone = s.shotZone = GKPENALTYZONE_NONE;
    s.shotRow = s.shotColumn = 0;
    s.guessRight = s.noCell = s.zoneConfirmed = s.released = s.reached = 0;
    s.elapsedMs = 0;
    s.diveAnim = s.chosenAnim = -1;
    s.waitLength = s.waitCount = 0;
    // A dive handed to the set-piece side belongs to this sequence.
    PenaltyDive_Release();
}

// The guess with the keeper's zone read afresh.
int GuessNow()
{
    const int extra = HasExtraMan() ? 1 : 0;
    s.keeperZone = extra ? SetPieceState_GetZone() : s.randomZone;
    return GKPenaltyDive_IsGuessRight(&s.keeperZone, s.shotZone, extra);
}

} // namespace

void GKPenaltyDive_Init()
{
    ClearSequence(false);
    s.initialised = 1;
}

void GKPenaltyDive_ResetMachine() { ClearSequence(false); }
void GKPenaltyDive_ResetSteps() { ClearSequence(true); }

int GKPenaltyDive_GetStep(int team) { return ValidTeam(team) ? s.steps[team] : GKPENALTYSTEP_IDLE; }

// Two steps branch. CHOOSE goes straight to WAIT_TOUCH when the shot has no cell, and WAIT_TOUCH
// skips PREPARE when GKPenaltyDive_PrepareDive has already released the dive in the same frame.
int GKPenaltyDive_NextStep(int step)
{
    switch (step) {
    case GKPENALTYSTEP_IDLE: return GKPENALTYSTEP_AI_OFF;
    case GKPENALTYSTEP_AI_OFF: return GKPENALTYSTEP_WAIT_SHOT;
    case GKPENALTYSTEP_WAIT_SHOT: return GKPENALTYSTEP_CHOOSE;
    case GKPENALTYSTEP_CHOOSE: return s.noCell ? GKPENALTYSTEP_WAIT_TOUCH : GKPENALTYSTEP_ZONE_INPUT;
    case GKPENALTYSTEP_ZONE_INPUT: return GKPENALTYSTEP_WAIT;
    case GKPENALTYSTEP_WAIT: return GKPENALTYSTEP_WAIT_TOUCH;
    case GKPENALTYSTEP_WAIT_TOUCH: return s.released ? GKPENALTYSTEP_START_DIVE : GKPENALTYSTEP_PREPARE;
    case GKPENALTYSTEP_PREPARE: return GKPENALTYSTEP_START_DIVE;
    case GKPENALTYSTEP_START_DIVE: return GKPENALTYSTEP_DIVING;
    case GKPENALTYSTEP_DIVING: return GKPENALTYSTEP_DONE;
    default: return GKPENALTYSTEP_IDLE;
    }
}

void GKPenaltyDive_RunStep(int team)
{
    if (!ValidTeam(team)) return;
    switch (s.steps[team]) {
    case GKPENALTYSTEP_AI_OFF: GKState_DisableBits(team, GKSTATE_BIT_PENALTY_DIVE); break;
    case GKPENALTYSTEP_CHOOSE:
        GKPenaltyDive_RequestWaitAnim(team);
        GKPenaltyDive_ChooseZones(team);
        break;
    case GKPENALTYSTEP_ZONE_INPUT:
        GKPenaltyDive_RequestWaitAnim(team);
        s.waitCount++;
        GKPenaltyDive_CycleZone(team);
        break;
    case GKPENALTYSTEP_WAIT:
        GKPenaltyDive_RequestWaitAnim(team);
        s.waitCount++;
        // The count is raised first, so the guess is settled in the same frame in which the
        // advance test finds the wait over. The step runs at least once, so this happens even for
        // a wait of zero.
        if (GKPenaltyDive_IsWaitOver()) s.guessRight = GuessNow();
        break;
    case GKPENALTYSTEP_WAIT_TOUCH:
        GKPenaltyDive_RequestWaitAnim(team);
        if (MatchEntities_WasBallTouched()) {
            // Only a right guess uses the set-piece side's timing, and it is prepared before
            // GKPenaltyDive_PrepareDive asks for the chain.
            if (s.guessRight) PenaltyDive_PrepareTiming();
            GKPenaltyDive_PrepareDive(team);
        }
        break;
    case GKPENALTYSTEP_PREPARE: GKPenaltyDive_PrepareDive(team); break;
    case GKPENALTYSTEP_DONE:
        GKState_EnableBits(team, GKSTATE_BIT_PENALTY_DIVE);
        // This sets the team's own step to idle as well. Without the write below, the advance
        // would see idle and test for a new penalty in the same frame.
        GKPenaltyDive_ResetMachine();
        s.steps[team] = GKPENALTYSTEP_DONE; // the advance takes it to 0
        break;
    default: break;
    }
}

void GKPenaltyDive_AdvanceStep(int team)
{
    if (!ValidTeam(team)) return;
    const int step = s.steps[team];
    bool advance = false;
    switch (step) {
    case GKPENALTYSTEP_IDLE: advance = GKPenaltyDive_IsPenaltyAgainst(team) != 0; break;
    case GKPENALTYSTEP_AI_OFF:
    case GKPENALTYSTEP_CHOOSE:
    case GKPENALTYSTEP_DONE: advance = true; break;
    case GKPENALTYSTEP_WAIT_SHOT: advance = !GKPenaltyDive_IsPenaltyStepEarly(); break;
    case GKPENALTYSTEP_ZONE_INPUT: advance = s.zoneConfirmed != 0; break;
    case GKPENALTYSTEP_WAIT: advance = GKPenaltyDive_IsWaitOver() != 0; break;
    case GKPENALTYSTEP_WAIT_TOUCH: advance = MatchEntities_WasBallTouched() != 0; break;
    case GKPENALTYSTEP_PREPARE: advance = s.released != 0; break;
    // Waits until the keeper is seen playing the dive. DIVING ends as soon as he is not playing
    // it, so entering it earlier would end the sequence at once.
    case GKPENALTYSTEP_START_DIVE: advance = GKPenaltyDive_IsKeeperPlaying(team, s.diveAnim) != 0; break;
    case GKPENALTYSTEP_DIVING:
        advance = !GKPenaltyDive_IsKeeperPlaying(team, s.diveAnim) || SetPieceState_IsInProgress() || PlayStopped();
        break;
    default: s.steps[team] = GKPENALTYSTEP_IDLE; return;
    }
    // A step whose own condition is met still goes to its normal successor when play stops; the
    // jump to DONE is for a step that would otherwise stay where it is.
    if (advance)
        s.steps[team] = GKPenaltyDive_NextStep(step);
    else if (PlayStopped() && step != GKPENALTYSTEP_IDLE && step != GKPENALTYSTEP_DONE)
        s.steps[team] = GKPENALTYSTEP_DONE;
}

void GKPenaltyDive_UpdateTeam(int team)
{
    if (!ValidTeam(team)) return;
    GKPenaltyDive_RunStep(team);
    GKPenaltyDive_AdvanceStep(team);
    // The last step runs in the frame it is reached: when play stops the
    // keeper gets his AI back in that frame, and the dive's kick request is
    // cancelled before a restart that follows asks the kick executor for
    // its own kick.
    if (s.steps[team] == GKPENALTYSTEP_DONE) {
        GKPenaltyDive_RunStep(team);
        GKPenaltyDive_AdvanceStep(team);
    }
}

void GKPenaltyDive_UpdateAll()
{
    for (int t = 0; t < 2; t++) GKPenaltyDive_UpdateTeam(t);
}

void GKPenaltyDive_Update() { GKPenaltyDive_UpdateAll(); }

// Row and column keep the no-cell value when a team, the taker, the ball or the prediction is not
// available, and the result is then 0. The side is the plain sign of z, which
// GKPenaltyDive_ChooseZones flips for the kick direction. The team argument is only checked for
// validity.
int GKPenaltyDive_ClassifyShot(int team, int *outRow, int *outColumn, int *outSide, Vector4 *outCrossing)
{
    const int kicking = SetPieceState_GetTeam();
    Footballer *taker = ValidTeam(kicking) ? MatchEntities_GetMan(kicking, SetPieceState_GetTaker()) : nullptr;
    BallState *ball = MatchEntities_GetBall();
    Vector4 crossing{0, 0, 0, 1};
    int row = GKPENALTYDIVE_NO_CELL, column = GKPENALTYDIVE_NO_CELL;
    if (ValidTeam(team) && taker && ball &&
        PenaltyDive_PredictGoalCrossing(MatchEntities_GetAttackSign(kicking), Footballer_GetKickParams(taker),
                                        Ball_GetPosition(ball), &crossing)) {
        row = GKPenaltyDive_RowOf(fabsf(crossing.z));
        column = GKPenaltyDive_ColumnOf(crossing.y);
    }
    if (outRow) *outRow = row;
    if (outColumn) *outColumn = column;
    if (outSide) *outSide = crossing.z > 0.0f ? 1 : 0;
    if (outCrossing) *outCrossing = crossing;
    return row < GKPENALTYDIVE_NO_CELL && column < GKPENALTYDIVE_NO_CELL ? 1 : 0;
}

void GKPenaltyDive_ChooseZones(int team)
{
    if (!ValidTeam(team)) return;
    if (!HasExtraMan()) {
        s.randomZone = CRand_Next() % GKPENALTYDIVE_ZONES;
        s.keeperZone = s.randomZone;
    } else {
        s.keeperZone = SetPieceState_GetZone();
    }
    int row = 0, column = 0, side = 0;
    Vector4 crossing{};
    const int valid = GKPenaltyDive_ClassifyShot(team, &row, &column, &side, &crossing);
    int reached = 0;
    if (valid) {
        const int kicking = SetPieceState_GetTeam();
        reached = GKPenaltyDive_RollSave(MatchPhase_GetPeriod() == MATCHPERIOD_SHOOTOUT, PowerBar_GetPower(kicking),
                                         GKPenaltyDive_GetRating(team));
        if (MatchEntities_GetAttackSign(kicking) == 1) side = 1 - side;
    }
    s.reached = reached;
    s.elapsedMs = 0;
    s.zoneConfirmed = 0;
    // With no cell, neither a shot zone nor a dive animation is chosen here. The guess counts as
    // wrong, so GKPenaltyDive_PrepareDive will dive toward the keeper's own zone.
    if (!valid) {
        s.guessRight = 0;
        s.noCell = 1;
        return;
    }
    s.shotRow = row;
    s.shotColumn = column;
    s.shotZone = GKPenaltyDive_ZoneOf(side, row, column);
    // A provisional result from an exact match; the WAIT step replaces it with the wider rule in
    // GKPenaltyDive_IsGuessRight.
    s.guessRight = s.keeperZone == s.shotZone ? 1 : 0;
    GKPenaltyDive_ChooseDiveAnim(team, reached, &crossing);
    s.waitCount = 1;
    const uint32_t wait = SetPieceState_GetWaitValue();
    // The count starts at 1 and ZONE_INPUT adds one, so a wait value of 10 gives length 9 and
    // seven frames in WAIT, or six when the cover slot is -1. The test for zero keeps the unsigned
    // subtraction from wrapping.
    s.waitLength = wait ? (int32_t)(wait - 1) : 0;
    if (SetPieceState_GetCoverSlot() == -1) s.waitCount = 2;
    s.noCell = 0;
}

void GKPenaltyDive_ChooseDiveAnim(int team, int reached, const Vector4 *crossing)
{
    // Row 2 and column 1 make cell 7, whose lists offer 1470 after a successful save roll and 453
    // after a failed one.
    const int cell = s.shotColumn + GKPENALTYDIVE_COLUMNS * s.shotRow;
    s.chosenAnim = reached ? GKPenaltyDive_PickFromList(GKPenaltyDive_GetReachedList(cell), GKPENALTYDIVE_REACHED_LIST)
                           : GKPenaltyDive_PickFromList(GKPenaltyDive_GetMissedList(cell), GKPENALTYDIVE_MISSED_LIST);
    const int kicking = ValidTeam(team) ? 1 - team : SetPieceState_GetTeam();
    // Passes the shot and the chosen animation to the set-piece side; this has to come before
    // GKPenaltyDive_PrepareDive asks PenaltyDive_BuildChain for the chain of a right guess.
    PenaltyDiveSetUp setUp{};
    setUp.attackSign = MatchEntities_GetAttackSign(kicking);
    setUp.kickingTeam = kicking;
    setUp.takerSlot = SetPieceState_GetTaker();
    setUp.diveAnim = s.chosenAnim;
    setUp.shotZone = s.shotZone;
    SetPieceState_GetBallSpot(&setUp.ballSpot);
    setUp.crossing = crossing ? *crossing : Vector4{0, 0, 0, 1};
    PenaltyDive_SetUp(&setUp);
}

void GKPenaltyDive_CycleZone(int team)
{
    (void)team;
    int32_t input = 0, stays = 0;
    PenaltyDive_GetZoneInput(&input, &stays);
    if (input && !stays) {
        // The modulo takes the last zone back to 0. The earlier guess was made for the old zone,
        // so it is dropped until WAIT settles it again.
        s.keeperZone = (s.keeperZone + 1) % GKPENALTYDIVE_ZONES;
        s.guessRight = 0;
    }
    // The set-piece side reports no input for a computer keeper: his zone
    // stands as chosen.
    s.zoneConfirmed = 1;
}

int GKPenaltyDive_ContactSide(const AnimInfoCopy *anim)
{
    Vector4 o{};
    if (anim) AnimInfo_GetContactOffset(&o, anim, PENALTYDIVE_MEASURED_HEIGHT);
    // A null animation, or an offset of exactly 0, counts as side A.
    return o.z > 0.0f ? GKPENALTYSIDE_B : GKPENALTYSIDE_A;
}

void GKPenaltyDive_GetDiveTarget(const AnimInfoCopy *anim, int animId, int cell, float height, Vector4 *out)
{
    if (!out) return;
    Vector4 o{};
    if (GKAction_IsSaveAnim(animId))
        GKAction_GetScaledSaveAnimInfo(animId, height, &o, nullptr);
    else if (anim)
        AnimInfo_GetContactOffset(&o, anim, height);
    float dz = 0.0f, dy = 0.0f;
    GKPenaltyDive_GetCellOffset(cell, &dz, &dy);
    // The cell's shift is added before the clamp, so it cannot carry the target beyond the
    // animation's reach in y or z. Cell 8 moves z by -1 and height by +1, the height only for an
    // animation that has a window.
    o.z += dz;
    if (AnimBank_HasWindow(AnimBank_GetSlot(animId))) o.y += dy;
    ActionAnimData_ClampToReach(animId, ACTIONANIMDATA_AXIS_Y | ACTIONANIMDATA_AXIS_Z, &o);
    *out = o;
}

void GKPenaltyDive_PrepareDive(int team)
{
    Footballer *keeper = Keeper(team);
    if (!keeper) return;
    // Grows once per call. PREPARE repeats the call each frame, so PenaltyDive_BuildChain is given
    // a later time at each attempt.
    s.elapsedMs += FrameTiming_GetMsPerFrame();
    ActionChain *chain = &s.chains[team];
    int anim = -1;
    // A wrong guess ignores the shot and dives for the keeper's own zone: zone 5 becomes row 2,
    // column 2, cell 8, whose missed list holds 451.
    if (!s.guessRight) {
        int row = 0, column = 0;
        GKPenaltyDive_ZoneToCell(s.keeperZone, &row, &column);
        const int cell = column + GKPENALTYDIVE_COLUMNS * row;
        anim = GKPenaltyDive_PickFromList(GKPenaltyDive_GetMissedList(cell), GKPENALTYDIVE_MISSED_LIST);
        AnimInfoCopy bank{};
        AnimBank_CopyInfo(&bank, anim);
        const int mirrored = GKPenaltyDive_NeedsMirror(GKPenaltyDive_ContactSide(&bank), s.keeperZone);
        ActionChain_Clear(chain);
        if (ActionChain_AddAnimRaw(chain, anim, mirrored, GKPENALTYDIVE_REQUEST_DIVE)) {
            ActionChainEntry *e = ActionChain_GetEntry(chain, chain->count - 1);
            if (!e) return;
            Vector4 target{};
            GKPenaltyDive_GetDiveTarget(&e->anim, anim, cell, KeeperHeight(keeper), &target);
            // A save animation takes the target as its displacement, while other animations have
            // their contact point aligned to it for the keeper's height.
            if (GKAction_IsSaveAnim(anim))
                AnimInfo_SetDisplacement(&e->anim, &target);
            else
                AnimInfo_AlignContact(&e->anim, &target, KeeperHeight(keeper));
        }
    } else {
        // Returning here leaves the dive unreleased, so the machine stays in PREPARE and tries
        // again in the next frame.
        if (!PenaltyDive_BuildChain(s.elapsedMs, chain)) return;
        anim = s.chosenAnim;
    }
    // Drops a hold check left from before, since only the saving branch below sets a new one.
    GKRecover_ClearHoldCheck(team);
    Footballer_ClearKeeperPlanFlag(keeper);
    // A right guess whose save roll failed dives for the ball with a dive
    // that misses it: like a wrong guess, his touch does not count, and he
    // neither claims the ball nor holds it.
    if (!s.guessRight || !s.reached) {
        GKRecover_SetContactCheck(team, GKRECOVER_MODE_NEVER, Footballer_GetPosition(keeper),
                                  GKPENALTYDIVE_CONTACT_START, GKPENALTYDIVE_CONTACT_END);
    } else {
        Vector4 contact{};
        float speed = 0.0f;
        PenaltyDive_GetContact(&contact, &speed);
        GKAction_SetContactTarget(&contact);
        GKAction_SetContactPower(speed);
        // A keeper's own goal is at the opposite end from his attack, so one who attacks toward +x
        // has heading 0 and the other the constant for -x.
        GKAction_SetContactHeading(MatchEntities_GetAttackSign(team) == 1 ? 0.0f : GKPENALTYDIVE_HEADING_MINUS_X);
        if (AnimProp_HasFlag(anim, GKPENALTYDIVE_PROP_CLEARANCE)) GKAction_SetContactKind(GKCONTACT_CLEARANCE);
        if (AnimProp_HasFlag(anim, GKPENALTYDIVE_PROP_TOUCH)) GKAction_SetContactKind(GKCONTACT_TOUCH);
        Possession_RequestControl(keeper, AnimProp_HasFlag(anim, GKPENALTYDIVE_PROP_TAKE_OVER),
                                  AnimProp_HasFlag(anim, GKPENALTYDIVE_PROP_TOUCH), 0);
        GKAction_SetContactAnim(anim);
        GKRecover_SetHoldCheck(team, GKRECOVER_MODE_ALWAYS, &contact);
    }
    Action_Request241(keeper);
    s.diveAnim = anim;
    // Set only once the chain is ready and the action has been requested; the step machine leaves
    // PREPARE, or skips it, on this flag.
    s.released = 1;
}

// ---- queries --------------------------------------------------------------------------------

int GKPenaltyDive_IsReleasing(int team)
{
    const int step = GKPenaltyDive_GetStep(team);
    return step == GKPENALTYSTEP_PREPARE || step == GKPENALTYSTEP_START_DIVE || step == GKPENALTYSTEP_DIVING ? 1 : 0;
}

int GKPenaltyDive_IsKeeperPenaltyTaker(int team)
{
    return ValidTeam(team) && SetPieceState_GetRestartType() == RESTART_PENALTY && SetPieceState_GetTeam() == team &&
                   SetPieceState_GetTaker() == kKeeperSlot
               ? 1
               : 0;
}

int GKPenaltyDive_IsPenaltyAgainst(int team)
{
    return ValidTeam(team) && MatchPhase_GetState() == MATCHSTATE_RESTART_PENDING &&
                   SetPieceState_GetRestartType() == RESTART_PENALTY && SetPieceState_GetTeam() != team
               ? 1
               : 0;
}

// While this is true the machine stays in WAIT_SHOT, so zones are chosen only after the countdown
// and aiming steps.
int GKPenaltyDive_IsPenaltyStepEarly()
{
    const int step = SetPieceState_GetPenaltyStep();
    return step == PENALTYSTEP_COUNTDOWN || step == PENALTYSTEP_AIM ? 1 : 0;
}

int GKPenaltyDive_HasZone() { return s.keeperZone != GKPENALTYZONE_NONE ? 1 : 0; }
int GKPenaltyDive_IsWaitOver() { return s.waitCount >= s.waitLength ? 1 : 0; }

int GKPenaltyDive_IsKeeperPlaying(int team, int animId)
{
    const Footballer *keeper = Keeper(team);
    const Man *man = keeper ? Footballer_GetMan(keeper) : nullptr;
    // A negative id never counts as playing, which covers diveAnim before a dive has been
    // prepared.
    return man && animId >= 0 && ManAnim_GetAnimId(man) == animId ? 1 : 0;
}

int GKPenaltyDive_GetPossessionWord() { return Possession_HasTeamPossession() ? Possession_GetTeam() : -1; }

void GKPenaltyDive_RequestWaitAnim(int team)
{
    if (Footballer *keeper = Keeper(team)) Action_Request217(keeper);
}

void GKPenaltyDive_Hook() {}

// The action request names only the keeper, so the chain prepared for his team is moved into the
// plan here. A null argument or a bad team leaves both untouched.
void GKPenaltyDive_TakeChain(ActionPlan *plan, Footballer *keeper)
{
    if (!plan || !keeper) return;
    const int team = Footballer_GetTeam(keeper);
    if (!ValidTeam(team)) return;
    ActionChain_HandOver(&s.chains[team], plan);
}

// The view is filled by position, so this order has to follow the fields of GKPenaltyDiveView;
// most are plain integers, and a swapped pair would still compile.
void GKPenaltyDive_GetView(GKPenaltyDiveView *out)
{
    if (!out) return;
    *out = GKPenaltyDiveView{{s.steps[0], s.steps[1]},
                             s.keeperZone,
                             s.randomZone,
                             s.shotZone,
                             s.shotRow,
                             s.shotColumn,
                             s.guessRight,
                             s.noCell,
                             s.zoneConfirmed,
                             s.released,
                             s.elapsedMs,
                             s.diveAnim,
                             s.chosenAnim,
                             s.waitLength,
                             s.waitCount,
                             s.initialised,
                             s.reached};
}

const ActionChain *GKPenaltyDive_GetChain(int team) { return ValidTeam(team) ? &s.chains[team] : nullptr; }
