// The goalkeeper's holding animations: while the keeper of the restart team
// holds the ball before releasing it, action 252 changes his posture towards
// the requested direction and action 253 turns him on the spot to face it.
// Both fill his action chain.
#pragma once

struct ActionPlan;

constexpr int KEEPERHOLD_ANIM_HOLDING = 483;  // the plain holding animation
constexpr int KEEPERHOLD_ANIM_STANDING = 1021;
constexpr int KEEPERHOLD_ANIM_TURN = 1043;
constexpr int KEEPERHOLD_PAIRS = 14;
constexpr float KEEPERHOLD_GOAL_LINE_X = 52.46f;

// One entry of the animation pairs: the animation and mirror flag of each
// side, and the side word the second form of AddPair compares.
struct KeeperHoldPair {
    int animA, animB;
    int mirrorA, mirrorB;
    int sideWord;
};
const KeeperHoldPair *KeeperHold_GetPair(int entry);

// The classes a holding posture and a wanted direction fall into; a class
// change picks the pair that goes from one to the other.
enum KeeperHoldClass {
    KEEPERHOLD_CLASS_NONE = 0,   // no holding posture / no direction
    KEEPERHOLD_CLASS_SIDE_A = 1, // sectors 2..6 for a team attacking towards +x
    KEEPERHOLD_CLASS_SIDE_B = 2, // sectors 10..14 for a team attacking towards +x
    KEEPERHOLD_CLASS_OTHER = 3,  // any other sector
};

// Posture class of an animation (a KeeperHoldClass).
int KeeperHold_PostureClass(int animId);
// Direction class: none without a direction; sectors 2..6 give side A for a
// team attacking towards +x (else side B); sectors 10..14 the other way
// round; other sectors OTHER. Side B becomes none for a keeper beyond the
// goal line.
int KeeperHold_DirectionClass(int targetSector, int hasDirection, int attackSign, float keeperX);
// The starting side of a pair from the current animation's property-23
// value: 0 side A, 1 side B.
int KeeperHold_StartSide(int mirrored, int value23);
// Action 253's choice for a heading and a target sector: 1 the standing
// animation (the target within 1 degree, or within 90 degrees on the
// positive side below 5 degrees), else 0 a turn; *turn the signed remainder.
int KeeperHold_FacesTarget(float heading, int targetSector, float *turn);

// Action 252 and action 253 for the plan of the keeper holding the ball.
void KeeperHold_Posture(ActionPlan *plan);
void KeeperHold_Turn(ActionPlan *plan);
