// Stands in for the footballer characters until they are built: a fixed
// pool of records keeping placement, visibility, kit, identity and the skin
// textures put on them; no models are loaded or drawn, and the per-match
// loads, settings and updates do nothing.
#pragma once

// The footballer system's start-up and the heads-and-skins shutdown.
void Man_Init();
void Man_ShutDown();
// 1 from Man_Init to Man_ShutDown.
int Man_IsInitialised();

struct Man;
// Sets the character's rotation (x angle, facing, z angle).
void Man_SetFacing(Man *man, float xAngle, float facing, float zAngle, int withAnimation);

#include "Core/math/MathFunctions.h"
#include "game/characters/AnimInfo.h"
#include <cstdint>

constexpr int MANANIM_QUEUE = 8;

// One animation the player plays or has queued, with its working copy.
struct ManAnimSlot {
    int32_t animId;
    AnimInfoCopy copy;
};

// What the animation player keeps of a character.
struct ManAnimState {
    int32_t animId;     // -1 when none
    int32_t prevAnimId; // the animation that last finished, -1 none
    int32_t played;     // 1 once any animation started
    float frame;        // milliseconds into the current animation
    float length;       // its length in milliseconds
    int32_t startMode;
    AnimInfoCopy copy;
    ManAnimSlot queue[MANANIM_QUEUE];
    int32_t queued;
};

// What the match keeps of a character.
struct Man {
    Vector4 position;
    float rotation[4];
    Vector4 motion[2];
    int32_t placement[4]; // run-time placement words
    int32_t visible;
    int32_t swapWord;     // exchanged between the two men of a substitution
    int32_t kit;
    float bodyScale;
    int32_t bodyType;
    int32_t kind;         // character kind; 1 and 3 wear the goalkeeper kit
    int32_t playerId;     // the database player the character shows
    int32_t skinLevel;    // level 0 to 2 of the skin textures put on, -1 none yet
    int32_t skin;
    ManAnimState anim;
};

// Sets the character model's world position.
void Man_SetPosition(Man *man, float x, float y, float z);
// Placement: position (metres), rotation (x angle, facing, z angle),
// velocity and angular velocity (its second word is the turn per update).
void Man_GetPosition(const Man *man, Vector4 *out);
void Man_SetRotation(Man *man, float xAngle, float facing, float zAngle);
void Man_GetRotation(const Man *man, Vector4 *out);
void Man_GetVelocity(const Man *man, Vector4 *out);
void Man_GetAngularVelocity(const Man *man, Vector4 *out);
// Moves the Man by his velocity (x and z) and turns him by his turn,
// keeping the facing in (-pi, pi].
void Man_ApplyVelocity(Man *man);
// A hidden Man is left out of the per-frame passes; null is ignored.
void Man_SetVisible(Man *man, int visible);
// Puts the skin textures (level 0 to 2) on the body materials.
void Man_ApplySkinTextures(Man *man, int level, int skin);

// ---- match characters ------------------------------------------------------
// What the handler tells the character code about one footballer.
struct ManDesc {
    int32_t team;
    int32_t slot;
    int32_t playerId;
    int32_t kit;          // 1/3 goalkeeper kits, 0/2 outfield kits
    float height;         // metres
    char name[32];
    float morph[8];
    int32_t shirtNumber;
};
// Copies the default description into `out`.
void Man_InitDesc(ManDesc *out);
// A character for the description; null when the pool (32) is used up.
Man *Man_Create(const ManDesc *desc);
// Returns the character to the pool; null is ignored.
void Man_Destroy(Man *man);
// Number of characters alive (for the teardown's balance).
int Man_GetLiveCount();
// Loads the men's shared models and kits for the match.
void Man_Load();
// Releases the man system's match data.
void Man_ReleaseMatchData();
void Man_SetDefaultAnim(int animId);
void Man_SetSpecularPower(int mode);
void Man_SetAnimStep(float step);
void Man_Update(Man *man);
// The footballer's height in metres (1.85 when the man is unknown or has
// none; the animations are authored for it).
float Man_GetHeight(const Man *man);
