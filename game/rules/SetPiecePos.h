// Set-piece positions: at every restart, one position target per man of both
// teams, by restart type, from the teams' shapes, the set-piece layouts of the
// position table or fixed geometry; then the laws' distances (9.144 m from
// the ball, the taking side kept onside) and a small jitter. Near free kicks
// also get their wall, and corners, near free kicks and throw-ins the
// defenders' markers.
#pragma once
#include "game/match/MatchEntities.h"

struct Vector4;

// Distances of the laws and of the staging, in metres.
constexpr float kSetPiecePushOutRadius = 9.144f;
constexpr float kSetPiecePushOutRadiusSq = 83.61274f;
constexpr float kSetPieceCentreCircle = 9.15f;
constexpr float kSetPieceCircleBase = 10.15f; // + 3 m per man moved out
constexpr float kSetPieceCircleStep = 3.0f;
constexpr float kSetPieceOnsideMargin = 2.5f;
constexpr float kSetPieceInPlace = 2.0f;
constexpr float kSetPieceKickOffClear = 8.75f;
constexpr float kSetPieceJitterXMin = 0.5f;
constexpr float kSetPieceJitterXMax = 1.5f;
constexpr float kSetPieceJitterZMin = 1.0f;
constexpr float kSetPieceJitterZMax = 5.0f;
constexpr float kSetPieceJitterLimitX = 51.46f;
constexpr float kSetPieceJitterLimitZ = 33.8025f;

// The free-kick grid: 8 columns by 7 rows over one quarter of the pitch.
constexpr float kFreeKickGridX0 = 9.538181f;
constexpr float kFreeKickGridX1 = 52.46f;
constexpr float kFreeKickGridZ1 = 34.8025f;
constexpr float kFreeKickColumnWidth = 5.365227f;
constexpr float kFreeKickRowWidth = 4.971786f;
constexpr int kFreeKickColumns = 8;
constexpr int kFreeKickRows = 7;

// Layout rows of the position table.
constexpr int kLayoutRowFreeKickAttack = 58;
constexpr int kLayoutRowFreeKickDefence = 114;
constexpr int kLayoutRowPenaltyAttack = 57;
constexpr int kLayoutRowPenaltyDefence = 56;
constexpr int kLayoutRowShootoutAttack = 170;
constexpr int kLayoutRowShootoutDefence = 171;

// Module entries of the match handler. Init registers the target table with
// the marker lists; DeInit releases it.
void SetPiecePos_Init();
void SetPiecePos_DeInit();
void SetPiecePos_ClearSequenceStartFlag();

// Fills every target for the current restart type.
void SetPiecePos_Setup();
// After the taker and receiver are chosen: the receiver's place by type.
void SetPiecePos_ApplyTypeCorrections();
// The defending side's markers (corners, near free kicks, throw-ins).
void SetPiecePos_SetUpDefence();
// Corners and near free kicks: the second man at the ball gets the taker's
// target.
void SetPiecePos_TakeOverTakerSpot();

// A man's target (team 0 or 1, slot 0 to 10); (0, 0, 0, 1) outside.
void SetPiecePos_GetManTarget(Vector4 *out, int team, int slot);
void SetPiecePos_SetManTarget(const Vector4 *v, int team, int slot);
void SetPiecePos_ClearTargets();

// 1 when taker, receiver and every other man stand within 2 m of their spots.
int SetPiecePos_AllInPlace();
// 1 when taker and receiver are within 2 m of their spots and every other
// man is more than 8.75 m from the centre spot.
int SetPiecePos_KickOffReady();
int SetPiecePos_IsManInPlace(ManRef man);
// 1 when a and b lie within 2 m of each other in x/z.
int SetPiecePos_IsWithin2m(const Vector4 *a, const Vector4 *b);
// x between 35.83 and 52.46 and |z| <= 34.8025.
int SetPiecePos_IsInAttackZone(float x, float z);
// The set-piece sequence's stoppage flag.
int SetPiecePos_GetSequenceStoppageFlag();

// The free-kick grid cell of a ball spot (0 outside the grid; column <= 7,
// row <= 6 on its far edges) and the layout's mirror flags (x >= 0, z < 0).
int SetPiecePos_GetFreeKickCell(const Vector4 *ball, int *mirrorX, int *mirrorZ);
// 58 + cell for the attacking side, 114 + cell for the defending side.
int SetPiecePos_GetFreeKickRow(int attacking, int cell);
// The formation slot whose layout entry a slot reads on the mirrored side.
int SetPiecePos_MirrorSlot(int slot, int takingTeam, int sideFlag);

// A pair of flags picked by one flag word.
struct SetPiecePosFlagPair {
    int first;
    int second;
};
SetPiecePosFlagPair SetPiecePos_PickFlag(int a, int b, int flag);

// Per-type set-ups.
void SetPiecePos_KickOffAfterGoal();
void SetPiecePos_PeriodKickOff();
void SetPiecePos_GoalKick();
void SetPiecePos_KeeperHolds();
void SetPiecePos_KeeperHoldsMan(int slot, int team);
void SetPiecePos_PlaceCentreBacks();
void SetPiecePos_Corner();
void SetPiecePos_ThrowIn();
void SetPiecePos_FlagNearThrow();
void SetPiecePos_NearFreeKick();
void SetPiecePos_FreeKick();
void SetPiecePos_Penalty();

// The wall of a near free kick.
void SetPiecePos_ListWallCandidates(int team, int cell, int sideFlag, int *list, int *count);
void SetPiecePos_GetWallAimPoint(Vector4 *out, const Vector4 *ball, int takingTeam);
void SetPiecePos_BuildWall(int team, const int *list, int count);

// The laws' distances and the jitter.
void SetPiecePos_KeepOnside(int team, float margin);
void SetPiecePos_PushOutOfCircle(Vector4 *target, const Vector4 *ball);
// A kick-off target nearer than 9.15 m to the centre spot goes out along its
// direction to 10.15 m plus 3 m per man of the team moved so far (`moved`
// counts them, this one included).
void SetPiecePos_PushOutOfCentreCircle(Vector4 *target, int *moved, int attackSign);
void SetPiecePos_Jitter(Vector4 *target, float xMin, float xMax, float zMin, float zMax);

// Receivers' places after the taker choice.
void SetPiecePos_PlaceKickOffReceiver();
void SetPiecePos_PlaceCornerReceiver();
void SetPiecePos_PlaceThrowReceiver();
void SetPiecePos_PlaceFreeKickReceiver();

// Markers: each flagged defender of the team is given a man to mark.
void SetPiecePos_AssignMarkers(int team, const int flags[11]);
void SetPiecePos_AssignMarkersForRestart();
void SetPiecePos_PlaceThrowMarkers();

// Flags read by the marker lists and the tests.
const int *SetPiecePos_GetTakingFlags();
const int *SetPiecePos_GetMarkingFlags();
int SetPiecePos_GetSecondMan();

// Entries kept for their callers until those move to the entries above.
struct ActionPlan;
struct Footballer;
void SetPiecePos_MemberAnim(ActionPlan *plan, Footballer *f);
void SetPiecePos_SnapshotMen();
