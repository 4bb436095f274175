// The goalkeeper planner. Every frame it looks along the predicted ball path
// for a save of the keeper's save list that can meet the ball: for each of
// three rows (A, B, and C for shots on target) the lowest-ranked save that
// fits the ball's situation, the keeper's reach and his penalty area. The
// result is the team's plan of up to three candidates; when the current
// one's start frame comes, the planner builds the keeper's save chain and
// posts action code 240, which the executor takes through GKPlan_TakeChain.
// It also plans a smother of a ball rolling close past a keeper on his line.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/ActionPlan.h"

#include <cstdint>

struct Footballer;
struct ActionPlan;

constexpr int GKPLAN_SAVES = 56;
// Steps of the ball path the evaluation looks along.
constexpr int GKPLAN_STEPS = 10;
// A candidate this many frames or more ahead of its start is dropped.
constexpr int GKPLAN_DROP_AHEAD = 4;
// The planner's own id for the animations it chains.
constexpr int GKPLAN_REQUEST_ID = 1181;
// The keeper's smothers of a ball rolling past: low and high.
constexpr int GKPLAN_ANIM_SMOTHER_LOW = 1859;
constexpr int GKPLAN_ANIM_SMOTHER_HIGH = 1860;
// The hold of a holder shaping to kick, and the holders' special moves.
constexpr int GKPLAN_ANIM_HOLDER_STAND = 908;
constexpr int GKPLAN_ANIM_HOLDER_SPECIAL_A = 1341;
constexpr int GKPLAN_ANIM_HOLDER_SPECIAL_B = 1300;
// Pitch-zone kind of the own penalty area.
constexpr int GKPLAN_ZONE_OWN_AREA = 38;
// The reference keeper's height the animations are authored for.
constexpr float GKPLAN_REFERENCE_HEIGHT = 1.85f;

// Zone codes: what the ball at a step is doing, which saves it admits.
enum GKPlanZone : int32_t {
    GKZONE_ON_TARGET = 0,    // row C
    GKZONE_IMMEDIATE = 1,
    GKZONE_2 = 2,
    GKZONE_LOOSE_MOVING = 3,
    GKZONE_HOLDER_76 = 4,
    GKZONE_HOLDER = 5,
    GKZONE_LOOSE_FREE = 6,
    GKZONE_LOOSE_NEAR = 7,
    GKZONE_HOLDER_SHAPING = 8, // due at once
    GKZONE_NONE = 9,
};

// One candidate save of a plan.
struct PlanCandidate {
    Vector4 target;    // keeper-local metres
    Vector4 ballPoint; // pitch coordinates
    int32_t zoneCode;  // GKPlanZone
    int32_t spare;
    int32_t enable;
    int32_t ready;
    int32_t filled;
    int32_t due;
    int32_t lead;
    float ballSpeed;   // metres per frame
    int32_t saveAnimId;
    int32_t saveIndex;
    int32_t startTick;
    int32_t contactTick;
};

enum KeeperPlanCandidate : int32_t {
    KEEPERPLAN_NONE = -1,
    KEEPERPLAN_A = 0,
    KEEPERPLAN_B = 1,
    KEEPERPLAN_C = 2,
};

// A team's keeper plan: three candidates, one current.
struct KeeperPlan {
    int32_t current; // KeeperPlanCandidate
    PlanCandidate candidates[3];
    float plannedHeading;
    int32_t spare;
    int32_t waiting;
    int32_t decisionKind;    // 0..6, written by the save decision
    int32_t decisionPartner; // written with the kind
    int32_t replanByDistance;
};

// The shot as the planner sees it this frame.
struct PlanSituation {
    int32_t onTarget;
    int32_t nearGoal;
    int32_t inReach;
    int32_t inPlay;
    int32_t ownPass;
    int32_t wide;
    int32_t over;
    int32_t spare; // -1 after a reset
};

// A save of the list as the planner measures it at match start.
struct SaveAnimRecord {
    Vector4 contactOffset;        // keeper-local, reference height
    Vector4 clampedContactOffset; // x from -52.46 clamped into the reach box
    float scaledContactTime;      // contact value x the list's speed factor
    int32_t contactFrames;        // ticks to the contact, rounded up
};

// The ball at one path step.
struct StepSituation {
    int32_t opponentHolder;
    int32_t holderNotTurnedAway;
    int32_t looseNearOpponent;
    int32_t looseFree;
    int32_t fastBall;
    int32_t slowBall;
    int32_t spare;
    int32_t holderKnown;
    int32_t rowsBarred;
    int32_t holderProperty76;
    int32_t kickSubFlag;
    int32_t holderSpecial;
};

// One row of an evaluation.
struct PlanRow {
    Vector4 target;
    Vector4 ballPoint;
    float ballSpeed;
    float rank;
    int32_t saveAnimId;
    int32_t step;
    int32_t saveIndex;
};

// Zone flags of a save: [0] 57, [1] 56, [2] 60, [3] 61, [4] 59+57, [5] 59+56,
// [6] 59+57.
struct SaveZoneFlags {
    uint8_t f[7];
};

// A mover as the rush geometry predicts him.
struct GKPlanMover {
    int32_t motionClass; // 0 still, 1 jog, 2 run
    int32_t sector;      // 16-sector compass
    Footballer *footballer;
    const Vector4 *position;
    int32_t animId;
};

// Lifecycle.
void GKPlan_Init();
void GKPlan_Reset();
void GKPlan_ResetSituations();
void GKPlan_ResetTeam(int team);
void GKPlan_ResetAll();
void GKPlan_RestartReset();
void GKPlan_ControlGained();
// The ball speeds of the zone codes at the current frame scale.
void GKPlan_InitFrameConstants();
// A plan back to its reset values; the decision kind kept when asked.
void GKPlan_ResetPlan(KeeperPlan *plan);
void GKPlan_ResetPlanKeepKind(KeeperPlan *plan);
void GKPlan_ResetCandidate(PlanCandidate *c);

// Per frame, third of the keeper modules.
void GKPlan_Update();

// The executor's handler of action code 240.
void GKPlan_TakeChain(ActionPlan *plan, Footballer *keeper);

// Queries.
// Any candidate filled, or the keeper plays a keyed save.
int GKPlan_IsKeeperBusy(int team);
// Any candidate filled and ready.
int GKPlan_IsPlanned(int team);
int GKPlan_IsWaiting(int team);
int GKPlan_GetFrontFlag(int team);
// Sets the front flag (scenes set up by hand); the next update recomputes it.
void GKPlan_SetFrontFlag(int team, int on);
const PlanSituation *GKPlan_GetSituation(int team);
int GKPlan_GetOwnPassFlag(int team);
KeeperPlan *GKPlan_GetPlan(int team);
void GKPlan_SetPlan(int team, const KeeperPlan *plan);
float GKPlan_GetPlanHeading(int team);
void GKPlan_SetPlanHeading(int team, float heading);
const SaveAnimRecord *GKPlan_GetSaveAnimRecord(int index);
const SaveZoneFlags *GKPlan_GetSaveZoneFlags(int index);
int GKPlan_GetMinContactFrames();
// The team's prepared chain (empty once taken).
const ActionChain *GKPlan_GetPreparedChain(int team);
// Debug text: candidate A's save animation name, or "No valid plan".
void GKPlan_DescribePlan(int team, char *text, int size);

// Match-start tables.
void GKPlan_BuildSaveOffsets();
void GKPlan_BuildSaveTimes();
void GKPlan_BuildSaveFlags();

// The steps of a frame, open for tests.
void GKPlan_Evaluate(int team, KeeperPlan *plan);
void GKPlan_MarkReady(KeeperPlan *plan);
void GKPlan_MarkDue(KeeperPlan *plan, uint64_t now, int *outAny, int *outCommitting, int *outDecide);
// Drops candidates that start 4 or more frames ahead, and candidate A when
// the team's shot watch asks for it.
void GKPlan_DropDistant(int team, KeeperPlan *plan, uint64_t now);
void GKPlan_FillCandidate(PlanCandidate *c, const PlanRow *row, int zoneCode, int enable, uint64_t now,
                          int contactFrames);
int GKPlan_SaveFitsZone(int index, int zoneCode);
void GKPlan_DescribeStep(int step, StepSituation *s, int team);
int GKPlan_ZoneCode(int team, const StepSituation *s);
void GKPlan_ZoneCodes(int team, StepSituation *s, int codes[3], int step);
int GKPlan_IsNearOpponent(const Vector4 *p);
void GKPlan_StoreOpponents(int team);
// The own penalty area (sign = the team's attack sign) as four corners.
void GKPlan_PenaltyAreaQuad(int sign, Vector4 out[4]);
int GKPlan_ContactInArea(const Vector4 *target, int animId, const Vector4 quad[4]);
// 1 when the keeper stands inside his penalty area shrunk by 2 m.
int GKPlan_InShrunkArea(int team);

// Execution.
void GKPlan_Execute(int team, int *wait);
void GKPlan_Replan(int team, KeeperPlan *plan);
void GKPlan_SelectFirstReady(KeeperPlan *plan);
void GKPlan_Commit(int team, int saveId, int enable);
void GKPlan_BuildChain(int team, int saveId);
// The last bounce at or before a contact step (0 when none).
int GKPlan_LastBounce(int contactStep);
void GKPlan_GuideBall(int team, float drop, int raised, int contactStep);
void GKPlan_PlanSmother(int team, const Vector4 *point, int animId);
// A ball passing at this squared distance from a keeper at this x can be
// smothered: 1 < d2 < 6 and the keeper within 2 m of his goal line.
int GKPlan_SmotherFits(float distSq, float keeperX);
void GKPlan_UpdateOwnPass(int team);

// Mover helpers for the rush geometry.
void GKPlanRecord_DescribeMover(Footballer *f, GKPlanMover *out);
void GKPlanRecord_PredictMover(const GKPlanMover *m, float seconds, Vector4 *out);
int GKPlanRecord_ClampToRadius(Vector4 *out, const Vector4 *centre, const Vector4 *point, float radius);
