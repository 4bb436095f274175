// The replay recorder and playback: once per recorded frame the state of
// all 22 footballers' animations and of the ball goes into a capture
// record, which the frame store packs; playback unpacks one or two frames,
// interpolates between them and poses the footballers, the ball, the goal
// nets, the crowd and the scoreboard's replay values from the result. The
// match simulation does not run during playback.
#pragma once

#include "Core/math/MathFunctions.h"
#include "game/match/Ball.h"

#include <cstdint>

constexpr int REPLAY_TEAMS = 2;
constexpr int REPLAY_TEAM_MEN = 11;
constexpr int REPLAY_MEN = REPLAY_TEAMS * REPLAY_TEAM_MEN;
constexpr uint32_t REPLAY_CONTACT_BYTES = 192;
constexpr uint32_t REPLAY_NETS_BYTES = 48;
constexpr int REPLAY_CROWD_WORDS = 7;

// Flag word of a player part.
enum : uint16_t {
    REPLAYPART_NIBBLE_A = 0x000F,
    REPLAYPART_NIBBLE_B = 0x00F0,
    REPLAYPART_MIRRORED = 0x0100,
    REPLAYPART_HOLDS_BALL = 0x0200,
    REPLAYPART_PARTNER_FLAG_A = 0x0400,
    REPLAYPART_PARTNER_FLAG_B = 0x0800,
    REPLAYPART_PARTNER_FLAG_C = 0x1000,
    REPLAYPART_ACTIVE = 0x2000,
    REPLAYPART_STORED_BITS = 0x3FFF, // bits 14-15 are left as they were
};

// Frame tags: what happened at a recorded frame.
enum ReplayFrameTag : int32_t {
    REPLAYTAG_NONE = 0,
    REPLAYTAG_SET_PIECE = 1,
    REPLAYTAG_POSSESSION_CHANGE = 2,
    REPLAYTAG_KICK = 3, // the possession marker: the kicking team
    REPLAYTAG_OFFSIDE = 4,
};

// One footballer's animation as recorded.
struct ReplayAnimPart {
    int16_t animId; // -1 none
    int8_t blend[2];  // the two blend values x 64
    uint16_t flags;   // REPLAYPART_*
    float time;       // position in the current animation
    float unstored;
    float clock;      // the Man's second animation clock
    float partnerValue[2];
    float partnerAngle;
    float partnerWeight;
    float anchorX, anchorZ; // metres
    float contactX, contactZ;
    float facing;
    float afterFacing; // 0 after unpacking
};

// A player part during playback: the recorded animation and, across an
// animation change, the later animation as its second half.
struct ReplayPlayerPart {
    ReplayAnimPart anim;
    int32_t hasSecond;
    float secondWeight;
    ReplayAnimPart second;
};

struct ReplayCapture {
    ReplayPlayerPart players[REPLAY_MEN]; // [team * 11 + slot]
    Matrix ballMatrix;
    Matrix ballMatrixB;
    Vector4 ballPosition;
    Vector4 ballVelocity;
    float sidespin, topspin;
    int32_t goalMouth;
    int32_t ballReserved;
    union {
        ReplayBallContact contact;
        uint8_t contactBytes[REPLAY_CONTACT_BYTES];
    };
    int32_t holderPresent, holderTeam, holderSlot;
    uint8_t nets[REPLAY_NETS_BYTES];
    int32_t crowd[2][REPLAY_CROWD_WORDS];
    uint8_t goals[2], aggregate[2], minutes, seconds;
    int32_t tag, sequenceStart, marker;
};
static_assert(sizeof(ReplayBallContact) <= REPLAY_CONTACT_BYTES, "the contact record fits its 192 bytes");

// Per match: marker -1, both replay ball matrices identity.
void Replay_InitRecorder();
// The capture record filled from the current match.
ReplayCapture *Replay_CaptureFrame();
// The animation part of one footballer (zeroed with animation -1 when he has no Man).
void Replay_CapturePlayer(int team, int slot, ReplayAnimPart *out);
void Replay_SetFrameTag(int tag);
void Replay_SetSequenceStart(int flag);
void Replay_SetMarker(int value);
int Replay_GetFrameTag();
// The contact record the ball writes into (cleared after each stored frame).
ReplayBallContact *Replay_GetContactRecord();
ReplayBallContact *Replay_GetBallContactRecord();
// Clears the recording capture's contact record.
void Replay_ClearContactRecord();

// Poses the match from a capture record.
void Replay_ApplyFrame(const ReplayCapture *capture);
void Replay_ApplyPlayer(int team, int slot, const ReplayPlayerPart *part);
// Players, ball and nets between two captures at fraction f (0..1).
void Replay_InterpolateFrames(const ReplayCapture *earlier, const ReplayCapture *later, float f, ReplayCapture *out);
// The animation-change handling after interpolation; `index` is the later frame's.
void Replay_FixBlends(ReplayCapture *out, const ReplayCapture *later, int index);

// Replay display values (the scoreboard reads them during replays).
int Replay_GetGoals(int team);
int Replay_GetAggregateGoals(int team);
int Replay_GetClockMinutes();
int Replay_GetClockSeconds();

// The replay ball exchanged with the Man animation code and the goal line.
void Replay_SetBallMatrix(const Matrix *matrix);
void Replay_GetBallMatrix(Matrix *out);
void Replay_SetBallPosition(const Vector4 *position);
void Replay_GetBallPosition(Vector4 *out);
void Replay_SetBallMatrixB(const Matrix *matrix);
void Replay_GetBallMatrixB(Matrix *out);

// Wraps an angle into -pi..pi.
float Replay_WrapAngle(float a);
