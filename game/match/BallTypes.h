// The ball's records: the ball state, a kick's parameters and the kick
// record that lies right before the ball in the entity store. Prediction
// copies the whole BallState and steps the copy, so it holds every piece of
// state the physics step needs.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct BallState {
    Vector4 position;
    Vector4 positionExtra;
    Vector4 previousPosition;
    Vector4 previousPositionExtra;
    Vector4 velocity;          // metres per frame
    Vector4 previousVelocity;
    Vector4 kickStartPosition;
    Vector4 referencePosition; // before this frame's movement
    Vector4 savedPosition;
    Matrix orientation;
    Matrix contactMatrix;
    float sidespin;
    float topspin;
    float rollingSpin;
    float effectiveSidespin;
    float effectiveTopspin;
    float bounceFraction;
    float speed;
    int32_t onGround;
    int32_t atRest;
    int32_t kickedThisStep;
    int32_t bouncedThisStep;
    int32_t bouncedSinceKick;
    int32_t justKicked;
    int32_t touchMode;
    int32_t noEvents; // a simulation copy: writes no contact records
    int32_t noGuide;  // a simulation copy: no guided shift
    int32_t motionChanged;
    uint32_t randomSeed;
    int32_t netWord;
};

struct KickParams {
    float power;     // metres per second
    float elevation; // radians above the ground
    float direction; // radians, atan2(z, x)
    float sidespin;
    float topspin;
    int32_t ground;  // 1: starts rolling at once
};
static_assert(sizeof(KickParams) == 24, "six words");

// A kick's kind: the footballer's action kind, kept by the kick record as
// the last kick kind at contact. Each is named after the kick that writes it.
// The spare kinds 5, 6 and 30 are read (pass-like, counted, no offside
// exclusion) but no kick writes them.
enum KickKind : int32_t {
    KICKKIND_NONE = 0,
    KICKKIND_PASS = 1,
    KICKKIND_PRIMARY_PASS = 2,
    KICKKIND_SECONDARY_PASS = 3,
    KICKKIND_POWER_KICK = 4,
    KICKKIND_SPARE_PASS_A = 5,
    KICKKIND_SPARE_PASS_B = 6,
    KICKKIND_SPARE_CROSS = 7,
    KICKKIND_SPARE_CROSS_FIRST_TIME = 8,
    KICKKIND_CROSS = 9,
    KICKKIND_VOLLEY_PASS = 10,
    KICKKIND_ONBALL_PASS = 11,        // the on-ball pass off a non-volley row
    KICKKIND_POWER_SHOT = 12,
    KICKKIND_CHIP = 13,
    KICKKIND_VOLLEY_SHOT = 14,
    KICKKIND_ONBALL_SHOT = 15,        // the on-ball shot off a non-volley row; the keeper's save table reads it as a header
    KICKKIND_FREE_KICK_A = 16,        // 16 and 17: the two free-kick kinds the statistics, offside and
    KICKKIND_FREE_KICK_B = 17,        // ball-out rules read; no kick writes either
    KICKKIND_THROW_IN = 18,           // short and long throw-ins
    KICKKIND_PENALTY = 19,            // the set-piece penalty kick
    KICKKIND_RESTART_PASS = 20,       // kick-off pass, passed goal kick, short corner, free kick to a man
    KICKKIND_KEEPER_THROW = 21,       // the keeper's throw, near or long
    KICKKIND_KEEPER_DROP_KICK = 22,
    KICKKIND_KEEPER_CLEARANCE = 23,   // the keeper's directed clearance
    KICKKIND_KEEPER_CONTACT = 24,     // any other keeper contact, played without power
    KICKKIND_KEEPER_PUT_DOWN = 25,    // the keeper drops the ball to his feet and plays on
    KICKKIND_STRIKE = 26,
    KICKKIND_VOLLEY_OR_HEADER = 27,
    KICKKIND_DRIBBLE_TOUCH = 28,
    KICKKIND_REBOUND = 29, // off the goal frame or the stadium, or knocked away in a challenge
    KICKKIND_SPARE_LATE = 30,
    KICKKIND_TRAP = 31,    // a trap touch
    KICKKIND_UNSET = 32,   // a footballer's kind before his first action
};

// Ends of the kind ranges the statistics and the offside test read.
constexpr int32_t KICKKIND_PASS_LIKE_LAST = KICKKIND_SPARE_PASS_B;      // pass-like kinds: KICKKIND_PASS..this
constexpr int32_t KICKKIND_SHOT_FIRST = KICKKIND_POWER_SHOT;
constexpr int32_t KICKKIND_SHOT_LAST = KICKKIND_ONBALL_SHOT;          // shots: KICKKIND_SHOT_FIRST..this
constexpr int32_t KICKKIND_NO_ASSIST_FIRST = KICKKIND_PENALTY;
constexpr int32_t KICKKIND_NO_ASSIST_LAST = KICKKIND_KEEPER_DROP_KICK;
constexpr int32_t KICKKIND_COUNTED_LAST = KICKKIND_KEEPER_DROP_KICK;       // counted kicks: KICKKIND_PASS..this
constexpr int32_t KICKKIND_COUNTED_LATE_FIRST = KICKKIND_STRIKE;
constexpr int32_t KICKKIND_COUNTED_LATE_LAST = KICKKIND_SPARE_LATE;  // and KICKKIND_COUNTED_LATE_FIRST..this

struct KickRecord {
    int32_t contactState;  // 0 idle, 1 armed or in progress
    int32_t lastKickKind;  // KickKind
    int32_t contactFlag;
    int32_t kickFlag;
    int32_t contactFlag2;
    int32_t frameFlagA;
    int32_t frameFlagB;
    int32_t idleFrames;
};
static_assert(sizeof(KickRecord) == 32, "eight words");
