// Reception and first touch: the reception class of an animation at a time,
// the receive context of a man and the choice of the step or touch
// animation that turns him from where he faces to where he wants to face,
// by the turn's sector, his current animation, his foot and the ball.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct Footballer;
struct AnimInfoCopy;

// The trap animations whose reception class switches at fixed times: two
// ranges read as one row.
constexpr int RECEIVE_ANIM_TRAP_FIRST = 282;
constexpr int RECEIVE_ANIM_TRAP_LAST = 299;
constexpr int RECEIVE_ANIM_TRAP2_FIRST = 2001;
constexpr int RECEIVE_ANIM_TRAP2_LAST = 2017;
// The ball-side variants of the sprint meeting and the stick first touch
// in a set piece.
constexpr int RECEIVE_ANIM_MEET_SPRINT_SIDE = 576;
constexpr int RECEIVE_ANIM_STICK_FIRST_TOUCH_SIDE = 577;
// The standing ball meeting for reception class 1.
constexpr int RECEIVE_ANIM_MEET_STANDING_SIDE = 581;
// The loose-ball run a human's receive of kind 6 may take instead.
constexpr int RECEIVE_ANIM_LOOSE_BALL_RUN = 36;
// What a receive of kind 0 chooses.
constexpr int RECEIVE_ANIM_KIND0 = 1;

void Receive_Start();
void Receive_End();
void Receive_Update();

// What the choice knows of a man (filled by Receive_BuildContext; the
// caller sets the run target and the wanted facing).
struct ReceiveContext {
    float runDirection;  // his end movement direction
    float runTarget;     // set by the caller
    float facing;        // heading (property 3 current) or end heading
    float wantedFacing;  // set by the caller
    float approachAngle; // to the ball, relative to the facing
    float ballAngle;     // where the ball comes from, relative; 0 at rest
    float approachScale;
    int32_t currentAnim;
    int32_t mirrored;
    float frame;
    int32_t ballSideSector; // property 28, mirrored with the animation
    int32_t kind;           // receive kind 0..6 (7 reset: nothing)
    int32_t onMove;
    int32_t setPiece;
    int32_t plain;
    int32_t trap;
    int32_t prop12;
    int32_t prop13;
    int32_t prop15;
    int32_t controlled;
    int32_t fixedOne;
    int32_t fixedZero;
    int32_t skilled;
    int32_t foot;           // preferred foot 0..2
    int32_t receptionClass; // 0..2
    int32_t turnSector;
    int32_t runSector;
    int32_t sideFlag;
};

struct ReceiveChoice {
    int32_t turnSector; // signed, -7..8
    int32_t anim;
    float startFacing;
    float remainingTurn;
    int32_t value;
};

// The reset values: approach scale 1, no animation, kind 7, feet and class
// 3, everything else 0.
void Receive_ResetContext(ReceiveContext *c);
void Receive_BuildContext(ReceiveContext *c, const Footballer *f, int kind, int onMove, int setPiece);
// Chooses the turn sector and the animation for a turn and a run angle;
// mode 1 snaps the sector on the standing-turn table path.
void Receive_Choose(const Footballer *f, ReceiveChoice *out, ReceiveContext *c, float turnAngle, float runAngle,
                    int mode);
// The choice for the context's wanted facing and run target: the start
// facing is the facing turned by the chosen sector, the remaining turn what
// is left of the wanted turn.
void Receive_ChooseForWanted(const Footballer *f, ReceiveChoice *out, ReceiveContext *c);

// Where a chosen step leaves the man: the start facing and remaining turn
// of the choice, the copy's frame count and its displacement (mirrored when
// asked) turned from the start facing into the world.
struct ReceivePlacement {
    float startFacing;
    float remainingTurn;
    int32_t frameCount;
    Vector4 displacement;
};
void Receive_OrientAnim(const ReceiveChoice *choice, ReceivePlacement *out, const ReceiveContext *c, int move,
                        const AnimInfoCopy *copy, int mirrored);

// The reception class (0, 1 or 2) of an animation at a time (animation ms);
// a mirrored animation swaps classes 0 and 1.
int Receive_ClassifyTrap(int anim, float frame, int mirrored);
// The class of the man's current animation at its current time.
int Receive_ChooseTrapForCurrent(const Footballer *f);
// 1 when the animation has neither property 13 nor 14; animation 130 with
// the ball is not plain while the man has not touched it yet.
int Receive_IsPlainAnim(const Footballer *f, int anim, int hasBall);
// Attribute 9 above 75.
int Receive_IsSkilled(const Footballer *f);
// The standing receive animation of a kind index (0 to 4) for a side (0, or
// any other value for the second animation); 1452 for an index outside.
int Receive_StandingAnim(int index, int side);
// The standing receive animation of an index for a half (0 or 1).
int Receive_GetStandAnim(int index, int half);

// The tables (s: turn sector, f: preferred foot, c: reception class, r: run
// sector). 0 where a table has no entry.
int Receive_MovingTrapAnim(int s, int f);
int Receive_MovingAnim(int s, int c, int f, int skilled);
int Receive_HeaderMoveAnim(int s, int c, int prop13);
int Receive_HeaderStandAnim(const ReceiveContext *c);
int Receive_BallAngleAnim(int s, int c, float ballAngle, int sideFlag);
int Receive_SetPieceTrapAnim(int skilled, int s, int f, float turnAngle);
int Receive_PlainAnim(int s);
int Receive_TrapAnim(int s, int r, int controlled);
int Receive_StandTurnAnim(const ReceiveContext *c, int s);
int Receive_TurnAnim(int s, int c);
int Receive_TurnOnSpotAnim(const ReceiveContext *c);
int Receive_Prop12Kind1Anim(const ReceiveContext *c);
int Receive_Prop12Anim(const ReceiveContext *c, int s);
int Receive_Kind3Anim(const ReceiveContext *c);
