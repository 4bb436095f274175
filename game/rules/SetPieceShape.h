// The set-piece shape: while a set piece is set up and taken, every man has
// a role that decides where the team AI sends him. A few men of either team
// make small incidental moves (wandering about their spot, following the
// attacker they mark), attackers start runs into the box, defenders pick up
// those runners and later walk back, a throw-in's receiver and his marker
// are held, and the first man of a free kick's wall is held in the wall.
// Incidental movers are chosen with a bias toward where the kick is aimed,
// through a map of angular sectors in front of the ball. The shape lives
// until the relax after the kick ends.
#pragma once

#include <cstdint>

struct ManRef;
struct Vector4;

enum SetPieceShapeRole {
    SHAPEROLE_NONE = 0,
    SHAPEROLE_INCIDENTAL = 1,    // an incidental mover
    SHAPEROLE_RUN_REQUESTED = 2, // a run asked for, not yet given
    SHAPEROLE_RUNNING = 3,
    SHAPEROLE_WALL = 4,          // held in the wall
    SHAPEROLE_HELD = 5,          // a throw-in's receiver or his marker
    SHAPEROLE_MARKING = 6,       // marking a runner
    SHAPEROLE_WALKING_BACK = 7,  // back to his spot after marking
};

constexpr int SHAPE_MAX_INCIDENTALS = 14;
constexpr int SHAPE_MAX_RUNS = 10;
constexpr int SHAPE_SECTOR_COUNT = 10;
constexpr uint8_t SHAPE_NO_SECTOR = 255;
constexpr int SHAPE_AVAILABLE_PER_TEAM = 10;

void SetPieceShape_Init();
void SetPieceShape_DeInit();
// From the set-piece start: the awarded team and the restart type.
void SetPieceShape_Start(int team, int restartType);
// From the sequencing when the men are in place: the moves may start.
void SetPieceShape_Begin();
// The kick was taken.
void SetPieceShape_OnKickTaken();
// Per frame, late in the AI update.
void SetPieceShape_Update();
// Everything reset; also before a new restart.
void SetPieceShape_End();
int SetPieceShape_IsActive();
int SetPieceShape_IsBegun();
// 1 with the man's target in `target` while the shape gives him one; 0 and
// the target untouched otherwise (a man holding a spot within 0.2 m of the
// target given also gets 0).
int SetPieceShape_GetManTarget(ManRef man, Vector4 *target);
// The man's stored target takes the position's x and z.
void SetPieceShape_SetStoredTarget(ManRef man, const Vector4 *position);

// ---- read by tests and tools ----
int SetPieceShape_GetRole(int team, int slot);
int SetPieceShape_GetAvailable(int team);
int SetPieceShape_GetIncidentalCount();
int SetPieceShape_GetRunCount();
// The aim sector of the man, SHAPE_NO_SECTOR when he has none.
int SetPieceShape_GetSector(int team, int slot);
int SetPieceShape_AreIncidentalsOn();
int SetPieceShape_AreRunsOn();
// The play time in ms of the man's incidental entry, -1 when he has none.
int32_t SetPieceShape_GetPlayTime(ManRef man);
// Incidental play time for the tuning's bounds and a C-library draw; the
// min when the max lies below it.
int32_t SetPieceShape_PlayTime(int32_t minMs, int32_t maxMs, int draw);

// ---- the steps ----
// Aim sectors from angle a to angle b in n sectors.
void SetPieceShape_BuildSectorMap(float a, float b, int n);
// The man of the team drawn for an incidental move; -1 when nobody may go.
// The weights used land in weightsOut (11) when given.
int SetPieceShape_PickIncidentalMan(int team, float *weightsOut);
// 1 when the man started wandering.
int SetPieceShape_StartWander(ManRef man);
void SetPieceShape_UpdateIncidentals();
void SetPieceShape_UpdateRuns();
void SetPieceShape_UpdateRunnerMarkers();
// The awarded team's man drawn for a run: one inside the run area (beyond
// 35.83 m from the centre toward the attacked goal at a corner, beyond the
// ball at a free kick) without a run, not the taker or receiver; -1 when
// nobody may go.
int SetPieceShape_PickRunner();
// 1 when the man was granted a run.
int SetPieceShape_StartRun(ManRef man);
