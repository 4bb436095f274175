// The replay director: runs the automatic replays (highlight, set piece,
// goal). It steps the playback cursor, poses the match from the frames,
// chooses camera shots from a table of pitch regions, keeps the "Ball Pos
// Pla" target on the offender of a set-piece replay and slows goal replays
// down at the goal mouth.
#pragma once

#include <cstdint>

constexpr int REPLAYDIR_SHOTS = 31;
constexpr int REPLAYDIR_ROWS = 2;
constexpr int REPLAYDIR_MAX_REGIONS = 8;
constexpr int REPLAYDIR_NO_SHOT = 255;
constexpr int REPLAYDIR_NO_TABLE_SHOT = 31;
// Draws of a random shot before the director settles on the fallback shot.
constexpr int REPLAYDIR_MAX_DRAWS = 64;

enum ReplayDirectorShot : int32_t {
    REPLAYSHOT_FALLBACK = 9,
    REPLAYSHOT_SET_PIECE = 29,
    REPLAYSHOT_SET_PIECE_OPTION = 30,
};
enum ReplayDirectorState : int32_t {
    REPLAYDIR_NONE = -1,
    REPLAYDIR_SET_PIECE = 1,
    REPLAYDIR_HIGHLIGHT = 2,
    REPLAYDIR_GOAL = 3,
};

struct ReplayRegion {
    float minX, minZ, maxX, maxZ;
    int32_t row;
    float changeProbability;
};
struct ReplayShotTable {
    ReplayRegion regions[REPLAYDIR_MAX_REGIONS];
    int32_t regionCount;
    uint8_t available[REPLAYDIR_ROWS][REPLAYDIR_SHOTS];
    int32_t region, row, shot; // 255 none
};

void ReplayDirector_Init();
void ReplayDirector_DeInit();
void ReplayDirector_StartSetPiece();
void ReplayDirector_StartHighlight();
void ReplayDirector_StartGoal(int team);
// 1 while the replay goes on, 0 at its end.
int ReplayDirector_Step();
// With at least 2 frames: the newest frame posed; state none.
void ReplayDirector_Finish();
// The current shot; 31 with no table active.
int ReplayDirector_GetShot();
int ReplayDirector_GetState();
// The camera preset of a shot (shot 30 films through preset 14).
int ReplayDirector_ShotPreset(int shot);
// Chooses the shot of the active table's current row and selects its preset.
void ReplayDirector_ChooseShot();
// The goal replay's slow-motion zone around the goal mouths (or, in keeper
// mode, around the other team's keeper) holds the ball.
int ReplayDirector_InSlowZone(float ballX, float ballZ);

// Set by the goal-line judgement; read by the presentation director.
void ReplayDirector_SetNearMiss(int flag);
int ReplayDirector_IsNearMiss();
void ReplayDirector_SetKeeperMode(int flag);
int ReplayDirector_IsKeeperMode();

// The user's camera option sits with the front end: the shell installs the
// query (none: off).
void ReplayDirector_SetCameraOptionQuery(int (*query)());
