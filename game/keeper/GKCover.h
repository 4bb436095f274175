// Goalkeeper cover: the keeper's spot on his goal arc. A stand-in until the
// goal-arc positioning is built: the per-team arc record stays as its team
// init leaves it (held at the spot, movement kind 11), the update refines
// nothing and the spot is where the keeper stands.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

// One team's goal-arc record.
struct KeeperArcRecord {
    Vector4 postA, postB;
    Vector4 home, savedHome;
    float arcParam, savedArcParam;
    float execA, execB;
    int32_t savedValid, wallMode, aiControl, atPosition, stepOutAllowed, raceState, shotStruck, midRange,
        moveNeeded, raceFlag, raceBlocked, aiPositioning, execFlag, outOfArea, followBall;
    uint32_t waitTimer;
    int32_t wallLast;
    int32_t wallSlots[11];
    Vector4 wallSpots[11];
    int32_t moveKind;
    Vector4 goalCentre;
    int32_t chosenSaveClass;  // hierarchy class of the save the planner chose last
    int32_t chosenSaveHalves; // that save's animation has property 67
};

struct KeeperMoveRequest;

// The movement kinds save execution reads.
enum GKCoverMoveKind : int32_t {
    GKCOVER_MOVE_TO_SPOT = 8,
    GKCOVER_MOVE_PENALTY = 10,
    GKCOVER_MOVE_HELD = 11,
};

void GKCover_Init();
// The team's record back to its start: held, movement kind 11.
void GKCover_InitTeam(int team);
void GKCover_RestartReset();
// Save execution's call with the team's move request.
void GKCover_Update(KeeperMoveRequest *request);
// The keeper's spot on his arc.
void GKCover_GetArcPosition(int team, Vector4 *out);
void GKCover_RenderDebug();
// The team's record; null for a bad team.
KeeperArcRecord *GKCover_GetRecord(int team);
