// Locomotion choice for a man moving to a target: stand, turn on the spot,
// side-step, walk, jog, run, turn back, sprint, or a scripted run. The AI
// asks MoveChoice_ChooseMove for a man, which prepares his plan and
// remembers the animation; the executor of code 119 then plays it.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct Footballer;
struct ActionPlan;
struct Vector4;

// The plain runs a support run may replace.
constexpr int MOVECHOICE_ANIM_PLAIN_RUN_A = 79;
constexpr int MOVECHOICE_ANIM_PLAIN_RUN_B = 80;
// The support runs beside the holder: straight ahead or angled, for a ball
// on the negative or the positive side.
constexpr int MOVECHOICE_ANIM_SUPPORT_STRAIGHT_BALL_NEG = 1101;
constexpr int MOVECHOICE_ANIM_SUPPORT_STRAIGHT_BALL_POS = 1102;
constexpr int MOVECHOICE_ANIM_SUPPORT_ANGLED_BALL_NEG = 1103;
constexpr int MOVECHOICE_ANIM_SUPPORT_ANGLED_BALL_POS = 1104;
// The overlap run past the holder, played as a chain of three.
constexpr int MOVECHOICE_ANIM_OVERLAP_RUN_1 = 1136;
constexpr int MOVECHOICE_ANIM_OVERLAP_RUN_2 = 1137;
constexpr int MOVECHOICE_ANIM_OVERLAP_RUN_3 = 1138;
// The steps up to the offside line after a property-9 animation, and after
// a property-19 one (a chain of two); after property 14 the angled support
// run serves.
constexpr int MOVECHOICE_ANIM_OFFSIDE_STEP_AFTER_9 = 1105;
constexpr int MOVECHOICE_ANIM_OFFSIDE_STEP_AFTER_19_1 = 1130;
constexpr int MOVECHOICE_ANIM_OFFSIDE_STEP_AFTER_19_2 = 1131;

// Movement distances measured from the animation data at init.
enum MoveChoiceDistance {
    MOVECHOICE_K34, MOVECHOICE_K36, MOVECHOICE_K37, MOVECHOICE_K38, MOVECHOICE_K39, MOVECHOICE_K40,
    MOVECHOICE_K41, MOVECHOICE_K42, MOVECHOICE_K43, MOVECHOICE_K44, MOVECHOICE_K45, MOVECHOICE_K46,
    MOVECHOICE_K47, MOVECHOICE_K48, MOVECHOICE_K50, MOVECHOICE_K51, MOVECHOICE_K52, MOVECHOICE_K53,
    MOVECHOICE_K55, MOVECHOICE_DISTANCES
};

// Match init (measures the animations, resets the plans); the reset clears
// the ready flag; the restart is a reset then an init.
void MoveChoice_Init(int restart);
void MoveChoice_Reset();
void MoveChoice_Restart();
int MoveChoice_IsReady();
float MoveChoice_GetDistance(int which);

// Chooses the man's locomotion toward his target position; 1 when an
// animation was chosen.
int MoveChoice_ChooseMove(Footballer *f);

// What one choice works with: the man, his plan, the target offset and
// angle, the ball's distance and angle, the motion class and move type.
struct MoveChoiceMove {
    int anim;
    Vector4 toTarget;
    float facing;
    float ballDistance;
    float ballAngle;
    float d;
    float t;
    int type;
    int m;
    int foot;
    ActionPlan *plan;
    Footballer *f;
    int team;
    int slot;
};
// Move types of MoveChoice_MoveType.
enum MoveChoiceType : int32_t {
    MOVECHOICE_TYPE_STOP = 0,         // stop or turn on the spot (the fallback)
    MOVECHOICE_TYPE_NEAR_BALL = 1,    // settle near the ball, no support duty
    MOVECHOICE_TYPE_FORWARD_WALK = 2, // also every stoppage but restarts 8 and 11
    MOVECHOICE_TYPE_BACK_WALK = 3,
    MOVECHOICE_TYPE_SIDE_STEP = 4,
    MOVECHOICE_TYPE_RUN = 5,          // keep running; also a sprint-able man with his side on the ball
    MOVECHOICE_TYPE_TURN_BACK = 6,
    MOVECHOICE_TYPE_SPRINT = 7,       // a sprint-able man while his side is without the ball
};
// The animation for each move type of MoveChoice_MoveType, with the plan
// prepared where the type needs it.
int MoveChoice_Type0(MoveChoiceMove &mv);
int MoveChoice_Type1(MoveChoiceMove &mv);
int MoveChoice_Type2(MoveChoiceMove &mv);
int MoveChoice_Type3(MoveChoiceMove &mv);
int MoveChoice_Type4(MoveChoiceMove &mv);
int MoveChoice_Type5(MoveChoiceMove &mv);
int MoveChoice_Type6(MoveChoiceMove &mv);
int MoveChoice_Type7(MoveChoiceMove &mv);

// Executor of code 119: copies the man's prepared plan and returns the
// remembered animation (1452 none).
int MoveChoice_Exec(ActionPlan *plan, Footballer *f);
// The ball angle is taken toward this point instead of the ball (null:
// the ball again).
void MoveChoice_SetFacingPoint(const Vector4 *point);

// The parts of the choice, for the AI and the tests.
// Motion class of an animation, by the first of its properties that gives
// one, tested from the sprint turn step down to plain locomotion.
enum MoveChoiceMotion : int32_t {
    MOVECHOICE_MOTION_NONE = 0,
    MOVECHOICE_MOTION_LOCOMOTION = 1,        // ANIMPROP_LOCOMOTION_A
    MOVECHOICE_MOTION_SETTLE_B = 2,          // ANIMPROP_SETTLE_PAIR_B
    MOVECHOICE_MOTION_SETTLE_C = 3,          // ANIMPROP_SETTLE_PAIR_C
    MOVECHOICE_MOTION_TRAP_CLASS = 4,        // ANIMPROP_TRAP_CLASS
    MOVECHOICE_MOTION_ENDS_TURN = 5,         // ANIMPROP_ENDS_TURN
    MOVECHOICE_MOTION_SETTLE_A = 6,          // ANIMPROP_SETTLE_PAIR_A
    MOVECHOICE_MOTION_ENDS_TURN_SPRINT = 7,  // ANIMPROP_ENDS_TURN_SPRINT
};
int MoveChoice_MotionClass(int anim);
// Move type 0..7 for motion class m, target distance d, target angle t and
// ball angle b (radians, relative to the facing), ball distance.
int MoveChoice_MoveType(const Footballer *f, int m, float d, float t, float ballAngle, float ballDistance);
// The sprint test: he is one of his side's two support men, his side's
// selection has flag 9 and his sprint energy exceeds 0.0001.
int MoveChoice_IsSprintable(int supporter, int selectionFlag9, float sprintEnergy);
// The move type with the sprint test's answer given (MoveChoice_MoveType
// asks the support query, the selection and his condition for it).
int MoveChoice_MoveTypeFor(const Footballer *f, int m, float d, float t, float ballAngle, float ballDistance,
                           int sprintable);
// The side-step table by target angle (strict bounds; 340 for none).
int MoveChoice_AngleTableAnim(float t);
// The nearest of the ten turns to a target in the man's frame; 221 none.
// *mirrored tells whether the winner plays mirrored.
int MoveChoice_NearestTurn(const Vector4 *local, float distance, int *mirrored);
int MoveChoice_GetChosenAnim(int team, int slot);
int MoveChoice_IsScriptedRun(int team, int slot);
const ActionPlan *MoveChoice_GetPlan(int team, int slot);
float MoveChoice_NearestOpponentSq(const Footballer *f);
