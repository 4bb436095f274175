// The crowd in the stands: the stands node model of the resident condition
// pack, its two sides each showing one team's supporters as animated
// textures. The match core sets each side's reaction state; a change plays a
// short transition once and then the new state's loop. The two animation
// tracks are what replays record and restore.
#pragma once
#include <cstdint>

struct TextureRecord;

constexpr int CROWD_SIDES = 2;
constexpr int CROWD_MAX_FRAMES = 99;           // of one colour set
constexpr uint32_t CROWD_FRAME_STRIDE = 43776; // data bytes from one frame to the next
constexpr uint32_t CROWD_HEADER_ENTRY_SIZE = 56; // frame count at 8, texture header at 12
constexpr int CROWD_KIT_COLOURS = 36;          // kit colour indices with a colour set
constexpr int CROWD_RANDOM_SETS = 15;            // the fallback's rand() modulus
constexpr int CROWD_SAME_SET_STEP = 8;           // team B's set when both teams share one
constexpr float CROWD_STEP_MS = 66.666664f;      // one animation frame
constexpr float CROWD_LONG_FRAME_S = 0.1f;       // longer frames count as...
constexpr float CROWD_LONG_FRAME_AS_S = 0.02f;   // ...this long
constexpr uint32_t CROWD_SIDE_B_NODE_BIT = 1u << 30; // first child's id: it is side 1's subtree
constexpr uint32_t CROWD_STADIUM_VIEW_BIT = 1u << 16; // node shown only in the full-stadium view

// The three texture sets of a track (frame counts 31, 31, 15).
constexpr int CROWD_TEXTURE_SETS = 3;
constexpr int kCrowdSetFrames[CROWD_TEXTURE_SETS] = {31, 31, 15};

enum CrowdDirection { CROWD_DIR_STOPPED = 0, CROWD_DIR_FORWARD = 1, CROWD_DIR_BACKWARD = 2 };
enum CrowdMode { CROWD_MODE_ONCE = 1, CROWD_MODE_LOOP = 2, CROWD_MODE_PINGPONG = 3 };
// Reaction states of a side.
enum CrowdReaction { CROWD_REACTION_IDLE = 0, CROWD_REACTION_EXCITED = 1, CROWD_REACTION_CHEERING = 2 };
constexpr int CROWD_REACTIONS = 3;
// A track's end action: none, or start the loop of a reaction state.
enum CrowdEndAction { CROWD_END_NONE = -1, CROWD_END_LOOP_IDLE = 0, CROWD_END_LOOP_EXCITED = 1, CROWD_END_LOOP_CHEERING = 2 };

enum CrowdResult {
    CROWD_OK = 0,
    CROWD_NOT_BUILT = 1,  // stands or crowd textures missing: the crowd stays off
    CROWD_BAD_HEADER = 2, // a texture header entry is short or inconsistent
};

// One side's animation: the seven recorded words, then the frame timer.
struct CrowdTrack {
    int32_t set;
    int32_t start;
    int32_t end;
    int32_t current;
    int32_t endAction;
    int32_t direction;
    int32_t mode;
    float timerMs;
};
constexpr int CROWD_TRACK_WORDS = 7;

struct CrowdParams {
    int32_t stadium;
    int32_t rain; // weather != 0
};

// ---- colour sets and texture files

// The crowd colour set of a main kit colour index; -1 when the index has
// none (the caller draws a random set).
int Crowd_GetKitSet(int32_t kitColourIndex);
// Both teams' sets: team A's by its index, team B's likewise, plus 8 when
// it equals team A's; an index without a set takes rand() % 15.
void Crowd_ChooseSets(int32_t kitA, int32_t kitB, int32_t *setA, int32_t *setB);

// A header entry of "crowdtai.b2k" as read.
struct CrowdTextureHeader {
    uint32_t frames;
    char name[33];
    uint16_t width, height, levels, format;
    uint32_t dataOffset;
};
// CROWD_OK with *out filled, or CROWD_BAD_HEADER when the entry is shorter
// than 56 bytes, has no frames or its name is not terminated within 16.
int Crowd_ReadTextureHeader(const void *entry, uint32_t size, CrowdTextureHeader *out);
// How many frames of a header the data entry holds whole: at most the
// header's count and 99, and only frames whose bytes lie inside the data.
uint32_t Crowd_CountUsableFrames(const CrowdTextureHeader *header, uint32_t dataSize);
// Frame j's (1..) texture name: the header's with the frame number at
// characters 6 and 7 (one digit at 7 for j up to 9).
void Crowd_FrameName(const char *headerName, int frame, char out[33]);
// The texture format of a header's format word (1..5 DXT1..DXT5, else P8).
uint32_t Crowd_TextureFormat(uint16_t format);
// Creates up to `capacity` frames into out[]; the count made.
int Crowd_CreateFrames(const CrowdTextureHeader *header, const void *data, uint32_t dataSize, TextureRecord **out,
                       int capacity);

// ---- lifecycle

// Entry 1 of the resident and set-up condition packs; the stands come from
// the resident one.
void Crowd_SetSources(const void *resident, uint32_t residentSize, const void *setup, uint32_t setupSize);
// CROWD_OK, or CROWD_NOT_BUILT (reported) when the stands or the crowd
// textures are missing: nothing stays allocated then.
int Crowd_Init(const CrowdParams *params);
int Crowd_DeInit();
int Crowd_IsBuilt();
// Both sides idle; their tracks as at init.
void Crowd_ResetReactions();
void Crowd_StopReactions();

// Side 0..1, state 0..2; nothing when the side has that state already.
void Crowd_SetReaction(int side, int state);
int Crowd_GetReaction(int side);

void Crowd_Update();
// Shows the nodes in view; those marked for the full stadium only with the flag.
void Crowd_SetStadiumView(int fullStadium);
void Crowd_Render();

// Replay capture and playback: seven words.
void Crowd_GetTrack(int side, int32_t out[CROWD_TRACK_WORDS]);
void Crowd_SetTrack(int side, const int32_t words[CROWD_TRACK_WORDS]);
// Validated set-up; ignored when start or end is not below the set's frame
// count, the set is 3 or more, the mode 4 or more or the direction 3 or more.
void Crowd_SetTrackAnimation(int side, int set, int mode, int direction, int start, int end, int endAction);
// The whole track, timer included (null for a bad side).
const CrowdTrack *Crowd_GetTrackState(int side);

// ---- what the tests and the replay ask

// Milliseconds an update counts for a frame of `seconds`: frames longer than
// 0.1 s, and a frame time not known yet (0), count as 20 ms.
float Crowd_FrameMs(float seconds);
// The texture index a track asks for within its side's frames.
int Crowd_GetTrackTextureIndex(int side);
// The texture on the side's material now (null before init).
TextureRecord *Crowd_GetSideTexture(int side);
int Crowd_GetTextureCount();
int Crowd_GetSideFrameCount(int side);
int32_t Crowd_GetSet(int team); // 0 team A, 1 team B; -1 before init
struct NodeModelRecord;
struct ModelNode;
NodeModelRecord *Crowd_GetStands();
ModelNode *Crowd_GetSideNode(int side);
struct MaterialRecord;
MaterialRecord *Crowd_GetSideMaterial(int side);
