// Ball positions inside animations: the ball track of a bank slot gives
// the ball's place (centimetres, relative to the footballer's root) and
// orientation over the animation's time. One track archive is loaded with
// the animation bank; every count and offset is checked against it, and a
// file that does not fit is refused whole (no slot then has a track).
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

constexpr int ANIMBALLPOS_SLOTS = 1086;
constexpr uint32_t ANIMBALLPOS_KEY_SIZE = 60;
constexpr uint32_t ANIMBALLPOS_HEADER_SIZE = 16;

struct AnimBallPosSettings {
    int32_t position;  // 1: positions from the track
    int32_t rotation;  // 1: orientation from the track
    int32_t blendA;    // rotation blend choice (see AnimBallPos_EvalSlot)
    int32_t blendB;
};

// One track: the parsed header and its keys in the image.
struct AnimBallTrack {
    const uint8_t *keys; // keyCount x 60 bytes
    uint32_t keyCount;   // at least 2, times not falling
    float endTime;
};

// Result codes of an evaluation.
enum : int32_t {
    ANIMBALLPOS_NO_TRACK = 1,
    ANIMBALLPOS_BEFORE = 2,
    ANIMBALLPOS_FIRST = 3,
    ANIMBALLPOS_BETWEEN = 4,
    ANIMBALLPOS_LAST = 5,
    ANIMBALLPOS_AFTER = 6,
};

struct Man;

struct AnimBallSample {
    int32_t code;
    Matrix ball;   // rows 0-2 orientation, row 3 world position (w = 1)
    float time;
    const Man *man;
    Matrix root;
};

// Settings and an empty slot table; the module counts as loaded.
void AnimBallPos_Init(const AnimBallPosSettings *settings);
void AnimBallPos_DefaultSettings(AnimBallPosSettings *out);
void AnimBallPos_GetSettings(AnimBallPosSettings *out);
void AnimBallPos_SetSettings(const AnimBallPosSettings *settings);
// Loads file 6 (front end) or 5 through the file table. A missing file is
// reported once and leaves every slot without a track; a malformed one is
// refused with a report naming it. 0 when tracks were loaded.
int AnimBallPos_Load(int frontEnd);
// Parses an archive image already in memory; `owned` images are freed by
// the unload. 0 on success; otherwise nothing is kept. `name` names the
// file in the report.
int AnimBallPos_LoadImage(void *image, uint32_t size, int owned, const char *name);
void AnimBallPos_Unload();

int AnimBallPos_Has(int animId);
int AnimBallPos_HasSlot(int slot);
const AnimBallTrack *AnimBallPos_GetTrack(int slot);
uint32_t AnimBallPos_GetKeyCount(int slot);
// Key position (x, y, z, 1) in centimetres and its time; 0 for no such key.
int AnimBallPos_GetKey(int slot, uint32_t key, Vector4 *outPosition, float *outTime);
float AnimBallPos_FirstKeyTime(const AnimBallTrack *track);
float AnimBallPos_LastKeyTime(const AnimBallTrack *track);
int AnimBallPos_IsOnTrack(int32_t code);

// Evaluates a slot's track at `time`: root matrix R, facing angle, optional
// matrix P (null: none), scale. Returns the code (1 without a track).
int32_t AnimBallPos_EvalSlot(AnimBallSample *out, int slot, float time, int mirrored, const Vector4 *position,
                             float angle, const Matrix *root, const Matrix *placement, float scale);
// The same for any track, the bank's or one loaded elsewhere (a cutscene's).
int32_t AnimBallPos_EvalTrack(AnimBallSample *out, const AnimBallTrack *track, float time, int mirrored,
                              const Matrix *root, const Matrix *placement);
// A cutscene's free ball track in the cutscene's frame: size 1, turned by
// `turn` (null: none) and moved by `offset` (metres; null: none).
int32_t AnimBallPos_EvalTrackUnscaled(AnimBallSample *out, const AnimBallTrack *track, float time, int mirrored,
                                      const Matrix *turn, const Vector4 *offset);
// The time of the track's last key (0 for none).
float AnimBallPos_GetTrackLength(const AnimBallTrack *track);
int AnimBallPos_GetFirstBall(AnimBallSample *out, int animId);
int AnimBallPos_GetFinalBall(AnimBallSample *out, int animId);
void AnimBallPos_SplitTransform(Matrix *outRotation, Vector4 outPosition[2], const AnimBallSample *sample);

// ---- a playing Man -----------------------------------------------------------
// The Man's root bone as a world matrix: turned by his facing, in metres,
// at his position.
void AnimBallPos_ManRootMatrix(Matrix *out, const Man *man);
// The ball of the Man's current animation at its current time, facing less
// the channel's facing correction, at his scale.
int32_t AnimBallPos_EvalForMan(AnimBallSample *out, const Man *man, const Matrix *placement);
// The ball of a given animation, time and mirroring for the Man.
int32_t AnimBallPos_EvalForManAt(AnimBallSample *out, const Man *man, const Matrix *placement, int animId,
                                 float time, int mirrored);
// A bone transform (centimetres, root space) of the Man as a world
// orientation and position pair (position, then (0, 0, 0, 1)).
void AnimBallPos_TransformForMan(Matrix *outRotation, Vector4 outPosition[2], const Man *man, const Matrix *placement,
                                 const Matrix *bone);

struct AnimBallWindow {
    int32_t id;
    int32_t unused;
    float start;
    float end;
};
// The first entry of a list ended by id -1 with start <= time <= end, or null.
const AnimBallWindow *AnimBallPos_FindWindow(const AnimBallWindow *list, float time);
