// A cutscene's script and its playback: the ".cut" member's 88-byte nodes
// are bound into native records (every field used as an index checked
// against what the cutscene loaded; a bad node is left out with a report),
// linked in file order, and run against a millisecond clock. The player
// (Cutscene) owns the clock, the archive and the Men; this module keeps the
// per-element state the nodes set (positions, clips, visibility, focus,
// camera, shake, props' moves, free ball tracks) for it to apply.
#pragma once
#include <cstdint>

constexpr uint32_t CUTSCRIPT_NODE_BYTES = 88;
// Nodes a script may hold (larger scripts are refused, not cut short).
constexpr int CUTSCRIPT_MAX_NODES = 1024;

// Element ids a node addresses.
enum CutsceneElementId {
    CUTELEM_SCRIPT = 0,
    CUTELEM_CAMERA = 1,
    CUTELEM_CROWD = 2,
    CUTELEM_BALL = 3,
    CUTELEM_CAST_FIRST = 5, // 5..15 one side, 16..26 the other
    CUTELEM_CAST_LAST = 26,
    CUTELEM_PROP_FIRST = 36, // props and points
    CUTELEM_PROP_LAST = 67,
    CUTELEM_EXTRA_FIRST = 68, // the match's extra characters (the referee first)
    CUTELEM_EXTRA_LAST = 76,
};
constexpr int CUTSCRIPT_CAST_MEMBERS = CUTELEM_CAST_LAST - CUTELEM_CAST_FIRST + 1;   // 22
constexpr int CUTSCRIPT_EXTRAS = CUTELEM_EXTRA_LAST - CUTELEM_EXTRA_FIRST + 1;       // 9
// The element records: props and points, then the extra characters.
constexpr int CUTSCRIPT_ELEMENT_RECORDS = CUTELEM_EXTRA_LAST - CUTELEM_PROP_FIRST + 1; // 41
// Every element a record keeps: cast members, then the element records.
constexpr int CUTSCRIPT_ACTORS = CUTSCRIPT_CAST_MEMBERS + CUTSCRIPT_ELEMENT_RECORDS;

// Node types.
enum CutsceneNodeType {
    CUTNODE_START = 0,          // run on the first frame (any element); on a man: clears blends
    CUTNODE_END = 1,            // element 0: the end of the cutscene
    CUTNODE_SET_POSITION = 2,   // props
    CUTNODE_CROWD_CLIP = 4,     // element 2
    CUTNODE_PLACE = 6,          // men: show, place, turn, start a clip; ball: start a free ball track
    CUTNODE_VISIBILITY = 7,     // men: visibility from flag 72
    CUTNODE_FOCUS = 8,          // men and props: the camera focus
    CUTNODE_CAMERA_CUT = 10,    // camera
    CUTNODE_MORPH = 11,         // men: apply the morph keys
    CUTNODE_CAMERA_MOVE = 13,   // camera
    CUTNODE_PROP_MOVE = 14,     // props: first to second position over the node's time
    CUTNODE_FOCUS_PROP = 15,    // camera: the focused prop
    CUTNODE_LOOK_AT = 16,
    CUTNODE_CAMERA_SHAKE = 18,  // camera: shake on (flag 72) or off
    CUTNODE_FOCUS_END = 19,     // men and props
    CUTNODE_DEPTH_OF_FIELD = 20, // camera
    CUTNODE_LOOK_AT_END = 21,
    CUTNODE_LOOK_AT_B = 22,
    CUTNODE_LOOK_AT_B_END = 23,
};

// Easing of camera cuts: each cut takes the next mode.
enum CutsceneEasing { CUTEASE_QUARTER_SINE = 0, CUTEASE_IN_OUT = 1, CUTEASE_LINEAR = 2 };

// Crowd clip rows a node may name.
constexpr int CUTSCRIPT_CROWD_ROWS = 46;
// Bones of a man a focus node may name.
constexpr int CUTSCRIPT_MAX_BONES = 64;
// The offset's limits and the pitch the mirror choice keeps the focus prop on.
constexpr float CUTSCRIPT_OFFSET_MAX_X = 46.0f, CUTSCRIPT_OFFSET_MAX_Z = 29.0f;
constexpr float CUTSCRIPT_PITCH_HALF_X = 52.46f, CUTSCRIPT_PITCH_HALF_Z = 34.8025f;

// One bound node.
// Where a node's fields lie in its record of CUTSCRIPT_NODE_BYTES
// (little-endian words; the words between are not read).
enum CutsceneNodeField : uint32_t {
    CUTNODE_AT_ELEMENT = 12,
    CUTNODE_AT_TYPE = 16,
    CUTNODE_AT_START_MS = 20,
    CUTNODE_AT_POS = 24,  // three floats
    CUTNODE_AT_POS2 = 36, // four floats
    CUTNODE_AT_WORD = 52,
    CUTNODE_AT_PARAM = 56,
    CUTNODE_AT_PARAM2 = 60,
    CUTNODE_AT_FLAG72 = 72,
    CUTNODE_AT_FLAG76 = 76,
};

struct CutsceneNode {
    int32_t next, prev; // node indices in file order, -1 at the ends
    int32_t ran;
    int32_t element, type, startMs;
    float pos[3];
    float pos2[4];
    int32_t word;       // offset 52
    int32_t param;      // offset 56: clip, crowd row, bone or man
    int32_t param2;     // offset 60: the free ball track
    int32_t flag72, flag76;
};

// What the cutscene loaded, against which node fields are checked.
struct CutsceneBindLimits {
    int clips;      // ".cak" members
    int morphs;     // ".mok" members
    int freeTracks; // ".kfc" members
};

enum CutsceneBindResult {
    CUTBIND_OK = 0,
    CUTBIND_EMPTY = 1,     // no node, or not whole nodes
    CUTBIND_TOO_LARGE = 2, // more nodes than the capacity
};

struct CutsceneScript {
    CutsceneNode nodes[CUTSCRIPT_MAX_NODES];
    int count;
    int skipped; // nodes left out at binding
    int32_t endMs; // the end node's time, -1 without one
    // Node indices by start time (file order among equal times), so a frame
    // looks only at the nodes whose time has come.
    int16_t order[CUTSCRIPT_MAX_NODES];
};

// Binds a script member. Nodes whose element, type or index fields do not
// fit the limits are left out (each reported once); the rest are linked.
int CutsceneScript_Bind(const uint8_t *data, uint32_t size, const CutsceneBindLimits &limits, CutsceneScript *out);
// 1 when the node may run (its fields checked against the limits).
int CutsceneScript_NodeIsValid(const CutsceneNode &node, const CutsceneBindLimits &limits);

// Positions and headings through the mirror and the offset: x negated when
// mirrored in X (angles a -> 180 - a), z when mirrored in Z (a -> 360 - a).
struct CutsceneStaging {
    int mirrorX, mirrorZ;
    float offsetX, offsetZ;
};
void CutsceneScript_Place(const CutsceneStaging &staging, const float in[3], float out[3]);
float CutsceneScript_Turn(const CutsceneStaging &staging, float degrees);
// Limits an offset to x -46..46 and z -29..29.
void CutsceneScript_LimitOffset(CutsceneStaging *staging);
// The mirror choice: when the focus prop (the first camera node of type 15
// names it; its first type-2, 6 or 14 node places it) would lie off the
// pitch, both mirrors flip, and flip back when that does not bring it on.
void CutsceneScript_ChooseMirror(const CutsceneScript &script, CutsceneStaging *staging);

// Per element, what the nodes have set.
struct CutsceneActor {
    int shown;        // placed by a type-6 node
    int hidden;       // hidden by a type-7 node
    float pos[3];     // staged (mirrored and offset)
    float heading;    // degrees, mirrored
    int clip;         // clip slot, -1 none
    int32_t clipStartMs;
    int flip;         // the node's flip word ^ the cutscene's mirror flags
    int morph;        // last morph slot applied, -1 none
    int32_t morphStartMs; // the morph node's time
    int lookAt[2];    // element ids of the two look-at pairs, -1 none
    // Props: a move from `from` to `pos2` over `moveMs` from `moveStartMs`.
    float from[3], to[3];
    int32_t moveStartMs, moveMs;
};

struct CutsceneCamera {
    int cuts;            // camera nodes run
    int easing;          // CutsceneEasing
    float target[3], eye[3];
    float fovDegrees;
    int32_t startMs, moveMs;
    int focusElement;    // -1 none
    float focusHeight;
    int focusBone;       // -1 none
    int focusProp;       // -1 none
    int shaking;
    float shakeStrength;
    int depthOfField;
};

struct CutsceneFreeTrack {
    int playing;
    int32_t startMs;   // clock at its ball node
    int32_t elapsedMs; // clock minus start
};

// Calls the player makes for node effects that reach outside the script.
struct CutscenePlayerHooks {
    void (*crowdClip)(int row);        // a crowd node's row, 0..45
    int (*crowdActive)();              // the audio director plays crowd cues
    int (*crowdAdjust)(int parameter); // 0 or 20 added to rows 2, 3, 5 and 18; -1 plays nothing
    void (*depthOfField)(const CutsceneNode &node);
};

struct CutscenePlayback {
    int started;
    int ended;
    int cursor; // next entry of the script's order not yet run
    int loop;
    CutsceneStaging staging;
    CutsceneActor actors[CUTSCRIPT_ACTORS];
    CutsceneCamera camera;
    CutsceneFreeTrack tracks[32];
    int freeTracks;
};

// The record of an element id among the actors, -1 for one that has none.
int CutsceneScript_ActorOf(int element);

// Clears every run flag and the actors; the staging is the director's.
void CutsceneScript_Begin(CutsceneScript *script, CutscenePlayback *play, const CutsceneStaging &staging, int loop,
                          int freeTracks);
// One frame at clock `nowMs`: on the first frame every type-0 node, then
// camera nodes and every other node whose time has come and that has not
// run. 0 when the end node ran without the loop flag (the cutscene is over),
// 2 when it ran with it (begin again), else 1.
int CutsceneScript_Update(CutsceneScript *script, CutscenePlayback *play, int32_t nowMs,
                          const CutscenePlayerHooks *hooks);
// Brings every playing free ball track's elapsed time up to `nowMs`.
void CutsceneScript_UpdateTracks(CutscenePlayback *play, int32_t nowMs);
// A prop's position at `nowMs` (its move interpolated).
void CutsceneScript_PropAt(const CutsceneActor &actor, int32_t nowMs, float out[3]);
// How far the camera has come along its current move (0..1), eased by its mode.
float CutsceneScript_CameraProgress(const CutsceneCamera &camera, int32_t nowMs);
