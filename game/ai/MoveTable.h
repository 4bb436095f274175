// The ball-meeting moves of the computer's men: a fixed table of the
// animations a man can play where he meets the ball, each with the ball
// height it serves, the turn it makes, the side it turns to, the foot it
// suits and the dribble row of the kick it puts on the ball; and the choice
// of one for a situation, ties broken by the game's fixed random sequence.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct Footballer;
struct ActionPlan;

constexpr int MOVETABLE_ROWS = 216;
// A turn delta that stands for "no turn" (the move keeps the ball's line).
constexpr int MOVETABLE_NO_TURN = 9;
// The height class of a ball at the ground: no row serves it.
constexpr int MOVETABLE_GROUND_CLASS = 5;

struct MoveTableRow {
    int32_t animation;   // logical animation id
    int32_t heightClass; // 0 lowest .. 4 highest
    int32_t turnDelta;   // 16-sector turn from the man's heading: even -6..8, or MOVETABLE_NO_TURN
    int32_t randomGroup; // 1 random variant, 0 normal, 4 neither
    float angleMax;      // window for (ball heading - approach heading)
    float angleMin;
    int32_t turnSide;      // 2 or 3
    int32_t manClass;      // 0, 1, or 2 for any
    int32_t headingMask;   // 1 heading given, 2 own heading, 4 never chosen
    int32_t speedBands;    // bit per ball speed band
    int32_t climbBands;    // bit per climb-angle band
    int32_t verticalSides; // bit 0 rising or level, bit 1 falling
    int32_t dribbleRow;    // dribble-table row of the move's kick
};

// What the caller knows of the meeting.
// Where the loser of a ball race lies, in the frame of his ball heading:
// the winner's table keeps him from turning towards that side.
enum MoveTableSide : int32_t {
    MOVETABLE_SIDE_LOSER_NEGATIVE = 2, // no turn of deltas 1..7
    MOVETABLE_SIDE_LOSER_POSITIVE = 3, // no turn of deltas -7..-1
    MOVETABLE_SIDE_NONE = 4,
};

struct MoveRequest {
    int32_t heightClass;  // 0..4; 5 (the ground) and above have no move
    int32_t headingGiven; // 1: heading is the one to meet the ball with; 0: the man's own
    float heading;
    Vector4 padDirection; // the man's movement request (zero for none)
    Vector4 ballPosition;
    int32_t ballValid; // the ball fields below are set
    float ballHeading;
    float approachHeading;
    Vector4 ballVelocity; // metres per frame
    int32_t sideCode;     // MoveTableSide
};

// Row i of the table, null outside it.
const MoveTableRow *MoveTable_GetRow(int i);

// The ball's bands for a velocity (metres per frame): speed band of frame
// scale x horizontal speed squared (0 below 0.1, 1 below 0.2, else 2); climb
// band of |atan2(vertical, horizontal speed)| (0 below 0.349066, 1 below
// 0.785398, else 2; 0 for a ball at rest); vertical side 0 rising or level,
// 1 falling. Any out pointer may be null.
void MoveTable_BallBands(const Vector4 *velocity, int *speedBand, int *climbBand, int *verticalSide);

// The move for the request: its animation, with its kick written into the
// plan (kick class 13, action kind 28). A request that no row serves and
// that has no plain default (height class 5 or above, or below 0) answers
// 1452 and leaves the plan as it was. Draws from the game's fixed sequence.
int MoveTable_ChooseMove(const Footballer *man, ActionPlan *plan, const MoveRequest *request);

// The height class of a ball height in metres: above 0.25 and below 0.75 is
// 1, below 1.3 is 2, below 1.6 is 3, else 4; 0.25 or less (the ground) is 5.
int MoveTable_HeightClass(float height);
