// The keeper move table: the keeper's moves as a small graph of animation
// states. Each entry is an animation that takes the keeper from one state to
// another (or keeps him in one), with how far it may be stretched. Save
// execution hands it a selection (move code, aim, the keeper's current
// animation) and gets back the animation to play, its mirroring and the
// root displacement, turn and frame count that carry the keeper to his aim.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct Footballer;

constexpr int GKSAVETABLE_ENTRIES = 66;
constexpr int GKSAVETABLE_LOOSE = 51;
// The id save execution gives the animations it chains.
constexpr int GKSAVETABLE_REQUEST_ID = 1179;
// Bank milliseconds per frame of the 50 Hz animation step.
constexpr float GKSAVETABLE_MS_PER_FRAME = 20.0f;

// Mirroring rules of an entry.
enum GKSaveTableRule : int32_t {
    GKSAVETABLE_RULE_POSE = 0,    // by the stance properties 22/23
    GKSAVETABLE_RULE_SIDE = 1,    // the side the root travel goes
    GKSAVETABLE_RULE_TURN = 2,    // the side the turn goes
    GKSAVETABLE_RULE_FIXED = 3,   // by the entry's side condition
    GKSAVETABLE_RULE_CURRENT = 4, // as the keeper plays now
};

// Side conditions of an entry.
enum GKSaveTableSide : int32_t {
    GKSAVETABLE_SIDE_ANY = 0,
    GKSAVETABLE_SIDE_MIRRORED = 1,
    GKSAVETABLE_SIDE_UNMIRRORED = 2,
};

// Animation states of the graph; 18 is only requested (a move in one of
// eight directions).
enum GKSaveTableState : int32_t {
    GKSTATE_STAND = 0,
    GKSTATE_READY = 1,
    GKSTATE_3 = 3,
    GKSTATE_4 = 4,
    GKSTATE_5 = 5,
    GKSTATE_7 = 7,
    GKSTATE_8 = 8,
    GKSTATE_SIDE_A = 10,
    GKSTATE_SIDE_B = 11,
    GKSTATE_RUSH = 12,
    GKSTATE_DOWN = 16,
    GKSTATE_DOWN_17 = 17,
    GKSTATE_DIRECTION = 18,
};

// Entries the rules name.
enum GKSaveTableEntryId : int32_t {
    GKSAVETABLE_E_FIRST_DIRECTION = 46,
    GKSAVETABLE_E_LAST_DIRECTION = 53,
    GKSAVETABLE_E_HOLD = 54, // animation 416
    GKSAVETABLE_E_DOWN_LOOP = 56,
};

// Animations the rules name.
constexpr int GKSAVETABLE_ANIM_HOLD = 416;
constexpr int GKSAVETABLE_ANIM_DOWN_LOOP = 1857;

struct GKSaveTableEntry {
    int32_t animId;
    int32_t rule;
    int32_t from;
    int32_t to;
    float cap;    // metres; 0 = the animation's reach box limits instead
    float spread; // radians per frame of play
    int32_t keyed;
    int32_t side;
};

struct GKSaveTableLoose {
    int32_t animId;
    int32_t state;
    int32_t side;
};

// The tuning the table reads.
struct SaveTuning {
    float selectionLimit;
    float upgradeGuard;
    float upgrade[4];
    float sector[4];
};

// What save execution hands the table.
struct SaveSelection {
    int32_t fit[4]; // room for 944, 945, 942, 943
    const SaveTuning *tuning;
    int32_t currentAnim;
    int32_t currentMirrored;
    Vector4 localAim;
    Vector4 velocity; // metres per 50 Hz frame, when moving
    float aimAngle;
    float selectionAngle;
    Vector4 aimVector; // keeper-local
    Footballer *keeper;
    int32_t moveCode;
    int32_t moving;
    int32_t inPlay;
    int32_t penaltyRestart;
};

// What the table returns besides the animation.
struct SaveChainData {
    Vector4 displacement;
    float turn;
    int32_t mirrored;
    int32_t frameCount; // bank milliseconds
};

// Match start (from the save execution's init): the tuning values.
// The generator the random variants draw on.
constexpr int GKSAVETABLE_RANDOM_GENERATOR = 0;
void GKSaveTable_InitTuning();
const SaveTuning *GKSaveTable_GetTuning();

// The animation for a selection (-1 when the entry's animation is missing)
// and its chain data. Returns the final entry index.
int GKSaveTable_Choose(const SaveSelection *selection, int *outAnim, SaveChainData *outData);
// The keyed flag of the first entry with this animation whose side
// condition fits; 0 when there is none.
int GKSaveTable_IsKeyedWithSide(int animId, int mirrored);

// The steps of a choice, open for tests.
// The state a move code asks for.
int GKSaveTable_RequestedState(int moveCode);
// First entry with this animation whose side condition holds; -1 none.
int GKSaveTable_FindEntry(int animId, int mirrored);
// Index into the loose table; -1 none.
int GKSaveTable_FindLoose(int animId);
// The state the keeper's current animation leaves him in (0 when unknown).
int GKSaveTable_CurrentState(int animId, int mirrored);
// First step of a path from one state to another; -1 none.
int GKSaveTable_FindPath(int from, int to);
// The path step with its fallbacks (toward state 1, then entry 0).
int GKSaveTable_Step(int from, int to);
// The eight sector boundaries, sector k widened when the current entry is
// direction entry 46 + k.
void GKSaveTable_SectorBounds(int currentEntry, float out[8]);
// The direction entry (46..53) for an aim angle.
int GKSaveTable_DirectionEntry(float aimAngle, int currentEntry);
// Entry e after the angle, quadrant, aim and random variants.
int GKSaveTable_Variant(int entry, const SaveSelection *selection);
// The mirroring of entry e for a selection.
int GKSaveTable_Mirroring(int entry, int currentEntry, const SaveSelection *selection);
// The final entry for a selection (without the chain data).
int GKSaveTable_Resolve(const SaveSelection *selection);
// v x cap / |v| when |v| > cap.
Vector4 GKSaveTable_LimitLength(const Vector4 *v, float cap);
// Chain data of an entry (static: toward the local aim; moving: along the
// velocity).
void GKSaveTable_ChainStatic(int entry, int mirrored, const SaveSelection *selection, SaveChainData *out);
void GKSaveTable_ChainMoving(int entry, int mirrored, const SaveSelection *selection, SaveChainData *out);
// 1 when the animation has a reach record whose box spans ground (x or z).
int GKSaveTable_HasReachBox(int animId);
// How far an animation's own root travel carries the keeper on the ground
// (metres; 0 for a missing animation).
float GKSaveTable_OwnTravel(int animId);
// The shortest play length of an animation: in the bank's milliseconds
// (what an entry's frame count holds), and in 50 Hz frames (what spreads
// and move velocities are per).
int GKSaveTable_ShortestLength(int animId);
float GKSaveTable_ShortestFrames(int animId);

const GKSaveTableEntry *GKSaveTable_GetEntry(int index);
const GKSaveTableLoose *GKSaveTable_GetLoose(int index);
