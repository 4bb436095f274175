// Goalkeeper cover: the keeper's spot on his goal arc. A stand-in until the
// goal-arc positioning is built: its entries, called by the match handler,
// do nothing; the per-team arc record is kept for the modules that read it.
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

void GKCover_Init();
void GKCover_RestartReset();
void GKCover_Update();
void GKCover_RenderDebug();
// The team's record; null for a bad team.
KeeperArcRecord *GKCover_GetRecord(int team);
