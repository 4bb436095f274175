// Incidental moves: small timed instructions that keep a man busy while a
// set piece is prepared. A wanderer walks to a random point near his spot
// and waits; a follower walks goal-side of the attacker he marks while that
// attacker moves, then lingers. The set-piece shape chooses the men and
// removes their instructions when their play time is over; this module runs
// them every frame and hands each man's current target to the shape.
#pragma once

#include "Core/math/MathFunctions.h"

#include <cstdint>

struct Footballer;
struct ManRef;

enum IncidentalMoveKind {
    INCIDENTAL_KIND_NONE = 0,
    INCIDENTAL_KIND_WANDER = 1,
    INCIDENTAL_KIND_FOLLOW = 2,
};

// Sub-states of a move.
enum IncidentalMoveState {
    INCIDENTAL_STATE_WAITING = 0,
    INCIDENTAL_STATE_WALKING = 1,
    INCIDENTAL_STATE_LINGER = 2, // a follower whose attacker stopped
    INCIDENTAL_STATE_DELAY = 3,  // a follower before his first step
};

constexpr int INCIDENTAL_CAPACITY = 15;
// Elapsed time of a move that reported done: beyond any play time.
constexpr int32_t INCIDENTAL_DONE_ELAPSED = 100000;

struct IncidentalMove {
    Vector4 anchor;
    Vector4 ball;
    Vector4 target;
    float distance;
    int32_t elapsed;
    int32_t duration;
    int32_t timer;
    int32_t param;
    int32_t team, slot;
    int32_t state;
};

void IncidentalMove_Init();
void IncidentalMove_DeInit();
// Every instruction dropped at once.
void IncidentalMove_ResetCount();
// Starts a move of the kind for the footballer (param: the followed slot of
// a follower). 1 when started; 0 when the table is full, the kind unknown
// or the footballer not a match man.
int IncidentalMove_Start(int kind, int param, float distance, const Vector4 *anchor, const Footballer *f);
// 1 with the man's instruction index when he has one.
int IncidentalMove_HasMove(ManRef man, int *index);
// 1 and the man's current target when he has an instruction.
int IncidentalMove_GetTarget(ManRef man, Vector4 *out);
// Milliseconds since the man's move started (100000 once it reported done);
// 0 when he has none.
int32_t IncidentalMove_GetElapsed(ManRef man);
void IncidentalMove_Remove(ManRef man);
int IncidentalMove_GetCount();
// The man's instruction record, null when he has none.
const IncidentalMove *IncidentalMove_Get(ManRef man);
// Per frame: every move's time and step.
void IncidentalMove_Update();
