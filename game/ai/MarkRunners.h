// Marking of attacking runners: when the opponents have the ball, the
// defending side's computer-run outfield men take the attacker the team
// sheet gives them while he is in their zone, and every attacker making a
// dangerous run gets the nearest free defender. Each marking defender has a
// mark position, refreshed every frame, on a line across the pitch just
// goal-side of where his runner is going, between the ball's and the
// runner's lines to goal. Open play, or a set-piece mode switched on by the
// set-piece defence.
#pragma once
#include "Core/math/MathFunctions.h"

// A runner record's kind.
enum MarkRunnerKind {
    MARKRUNNER_KIND_RUN = 0,     // a run of a kind other than 0
    MARKRUNNER_KIND_BOX_RUN = 1, // a run of kind 0
    MARKRUNNER_KIND_SHEET = 2,   // marked by his team-sheet marker
    MARKRUNNER_KIND_NONE = 3,
};

struct MarkDefender {
    Vector4 markPosition;
    int marking;
    int runner;
    int slot;
};
struct MarkRunner {
    Vector4 target;
    int kind;
    int marked;
    int runActive;
    int marker;
    int slot;
};

// Reset and the tuning values.
void MarkRunners_Init();
// Every record idle, set-piece mode off, both teams -1.
void MarkRunners_ResetAll();
// Reset, then the set-piece mode and wall flags.
void MarkRunners_SetSetPieceMode(int mode, int wallMode);
// Per frame, after the set-piece runs.
void MarkRunners_Update();
// The defender's marking flag; 0 for the attacking side or out of range.
int MarkRunners_IsMarking(int team, int slot);
// The marking flag, with the mark position in out when it is set.
int MarkRunners_GetMarkingPosition(Vector4 *out, int team, int slot);

// The sides as last taken (-1 after a reset).
int MarkRunners_GetAttackingTeam();
int MarkRunners_GetDefendingTeam();
// The records (null out of range).
const MarkDefender *MarkRunners_GetDefender(int slot);
const MarkRunner *MarkRunners_GetRunner(int slot);

// ---- the steps ----
int MarkRunners_CanMark(int defendingTeam, int slot);
// The attacker the sheet gives the defender when he may take him, else -1.
int MarkRunners_GetSheetTarget(int slot);
void MarkRunners_AssignSheetMarkers();
void MarkRunners_CollectRunners();
void MarkRunners_AssignNearest();
void MarkRunners_Refresh();
void MarkRunners_Release(int defenderSlot);
// Where the attacker is expected to be.
void MarkRunners_PredictRunner(Vector4 *out, int attackingTeam, int slot);
int MarkRunners_IsDangerousRun(int team, int slot, const Vector4 *target);
// The goal-side gap of the mark line for a target at x (kind2: sheet marking).
float MarkRunners_GetGap(float targetX, int defendingSign, int kind2);
// The mark position for a runner going to `target`.
void MarkRunners_MarkPosition(Vector4 *out, int runnerSlot, const Vector4 *target, int defendingTeam,
                              int defenderSlot, int kind);
void MarkRunners_MarkPositionOpenPlay(Vector4 *out, const Vector4 *target, int defendingTeam, int defenderSlot,
                                      int kind);
void MarkRunners_MarkPositionSetPiece(Vector4 *out, const Vector4 *target, int defendingTeam, int kind);
