// The Man: the 3D character of one footballer or non-player character. The
// records come from one fixed pool of 45 (free and active lists threaded
// through them); each holds his placement, his 44-bone pose, his animation
// player with its play queue and start ring, and his kit. Body, head and
// kit models are made by their own modules; where those are not built a
// Man is created exactly as with the no-models flag and animates the same.
#pragma once

#include "Core/math/MathFunctions.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimPlayer.h"
#include "game/characters/Kit.h"
#include "game/characters/ManAnim.h"
#include "game/characters/ManBlend.h"

#include <cstdint>

struct SmodelRecord;

constexpr int MAN_POOL_SIZE = 45;
constexpr int MAN_BONES = 44;
constexpr int MAN_START_RING = 8;
constexpr int MAN_MORPH_WEIGHTS = 35;

// What a Man is created from (defaults from Man_InitDesc).
struct ManDesc {
    int32_t bodyType;     // 0..5; overwritten by Man_Create
    int32_t kind;         // 0 home outfield, 1 home keeper, 2 away outfield, 3 away keeper; the kit slot
    char name[32];
    int32_t shirtNumber;
    float bodyMorphs[9];
    float height;         // metres
    int32_t team;         // 0 home, 1 away
    int32_t squadIndex;   // 0..15
    int32_t playerId;
    int32_t playerKey;
    int32_t clubId;       // 0: the side's team id
    int32_t noModels;
    int32_t hasHead;
    int32_t hairTextures;
};

// Per-match settings (defaults from Man_GetDefaultLoadParams); the last
// four are outputs of Man_Load.
struct ManLoadParams {
    int32_t homeTeamId, awayTeamId;
    int32_t homeStrip, awayStrip; // 0 first, 1 second, 2 no kit for the side
    int32_t defaultAnim;
    int32_t animStep;             // milliseconds of animation per update
    int32_t homeKitChoice, awayKitChoice;
    int32_t training;
    int32_t preferAltStyles;
    int32_t homeMainStyle3, homeKeeperStyle0, awayMainStyle3, awayKeeperStyle0;
};

// The built head a Man wears (null when the Man has none).
struct ManAppearance {
    void *headShape;
    void *hairModel;
    void *faceTexture;
    void *hairTexture;
    void *thirdTexture;
    void *earTexture;
    int32_t skinIndex;
    int32_t eyeIndex;
    FaceSetting faceSetting;
    int32_t headMorphFlag;
    float headScale;
    int32_t homeBoots, awayBoots;
    int32_t headId;
    int32_t setId; // the club or head set a file head was read for
};

struct ManList {
    struct Man *head;
};

struct Man {
    ManList *owner;
    Man *prev, *next;
    Vector4 position;
    float rotation[4];     // x angle, facing, z angle, w
    Vector4 motion[2];     // velocity (m per update), angular velocity (y: turn per update)
    ManDesc desc;
    void *bodies[3];
    void *heads[3];
    void *hair[3];
    void *hairTextures[2];
    float morphWeights[MAN_MORPH_WEIGHTS];
    AnimPlayer player;
    int32_t inViewCopy;
    AnimChannel *channel;  // the current channel, null before the first animation
    Matrix pose[MAN_BONES];
    float bodyScale;       // height / 1.85
    const MorphTrackSet *overrideMorph;
    float overrideMorphTime;
    AnimPart *pending;
    AnimPart startRing[MAN_START_RING];
    int32_t ringWrite, ringRead;
    AnimQueue queue;
    AnimQueueEntry current; // slot -1 for none; its params' working info is the Man's
    const AnimClip *clip;
    int32_t fresh;
    int32_t started;
    int32_t inView, shadowInView;
    int32_t visible;
    int32_t lod;
    float viewDistance;
    int16_t prevBankIndex, bankIndex;
    void *headShape;
    int32_t skin;
    int32_t eyeIndex;
    void *faceTexture, *earTexture;
    Vector4 eyes[2];
    void *eyeball;
    void *bones[3];
    float eyeAngles[4];
    float headTurn[4];
    int32_t boneIndex[3];
    int32_t kit;           // kit slot worn, -1 none
    void *shirtBack;
    ManShirtText shirtText; // his name and number on the shirt back
    float idle[2];
    int32_t lookAt[3];
    Vector4 lookTargets[2];
    float headSize;
    int32_t bootColour;
    Vector4 anchorPosition;
    float anchorFacing;
    float replayTime;
    int32_t replaySlot;
    float animTimeBase;
    // Match bookkeeping exchanged by substitutions.
    int32_t placement[4];
    int32_t swapWord;
    int32_t bodyType;
    int32_t kind;
    int32_t playerId;
    int32_t skinLevel;     // level of the skin textures put on, -1 none yet
};

// ---- module lifecycle --------------------------------------------------------
void Man_Init();
void Man_ShutDown();
int Man_IsInitialised();
// Resets the pool, makes the kits of the sides with a strip, keeps the
// parameters (with their outputs) and sets the default animation and step.
// Null takes the defaults. A load in force is unloaded first.
void Man_Load(ManLoadParams *params = nullptr);
// Releases the kits; a call without a load only clears the flag.
void Man_UnLoad();
int Man_IsLoaded();
void Man_GetLoadParams(ManLoadParams *out);
void Man_GetDefaultLoadParams(ManLoadParams *out);
void Man_InitDesc(ManDesc *out);

// ---- pool ----------------------------------------------------------------------
// Links all 45 records into the free list in pool order.
void Man_InitPool();
// Takes the free head onto the active list with the initial values; null
// when the pool is used up.
Man *Man_Allocate();
void Man_ReleaseModels(Man *man);
Man *Man_GetFirst();
int Man_GetActiveCount();
int Man_GetLiveCount();

// ---- creation --------------------------------------------------------------------
// A Man for the description (appearance may be null); null when the pool is
// used up or there is no description.
Man *Man_Create(const ManDesc *desc, const ManAppearance *appearance = nullptr);
// Releases his models and returns him to the free list; null is ignored.
void Man_Destroy(Man *man);
// The kit the Man wears (of his kit slot); null when none.
struct Kit *Man_GetKit(const Man *man);

// ---- per frame -------------------------------------------------------------------
// One animation step: cut-ins, the next part when the current one ends
// inside the step, the player's update and the root motion as velocity and
// turn. The position and facing are not changed.
void Man_Update(Man *man);
// Man_Update on every active Man, then each one's turn added to his facing.
void Man_UpdateAllAndTurn();
// The tweak "Head Size" copied into every active Man.
void Man_OnHeadSizeChanged();
int Man_GetAnimStep();
void Man_SetAnimStep(int ms);
void Man_SetDefaultAnim(int animId);
int Man_GetDefaultAnim();

// ---- cutscene raw data -------------------------------------------------------------
// A cutscene's raw-data member (".dat"): a key count (32-bit) and that many
// 12-byte keys {time in milliseconds, first head turn, second head turn}
// (float32, little-endian), times not falling. The Man's head follows it.
constexpr uint32_t MAN_CUTSCENE_DATA_HEADER = 4;
constexpr uint32_t MAN_CUTSCENE_DATA_KEY_SIZE = 12;
enum : int {
    MAN_CUTSCENE_DATA_OK = 0,
    MAN_CUTSCENE_DATA_BAD = 1, // no key, keys past the member, or times falling or not numbers
};
// Sets the Man's head turn from the member at `timeMs` (keys interpolated;
// the first key's before it, the last's after it). A refused member leaves
// the Man alone.
int Man_ApplyCutsceneData(const void *data, uint32_t size, Man *man, float timeMs);

// ---- placement -----------------------------------------------------------------
void Man_SetPosition(Man *man, float x, float y, float z);
void Man_GetPosition(const Man *man, Vector4 *out);
void Man_MoveTo(Man *man, float x, float y, float z);
void Man_CopyPosition(const Man *man, Vector4 *out);
void Man_SetRotation(Man *man, float xAngle, float facing, float zAngle);
void Man_GetRotation(const Man *man, Vector4 *out);
void Man_GetVelocity(const Man *man, Vector4 *out);
void Man_GetAngularVelocity(const Man *man, Vector4 *out);
// Moves the Man by his velocity (x and z) and turns him by his turn,
// keeping the facing in (-pi, pi].
void Man_ApplyVelocity(Man *man);
// A hidden Man is left out of the per-frame passes; null is ignored.
void Man_SetVisible(Man *man, int visible);
// Stores the angles; with the flag the facing is taken less the current
// channel's facing correction.
void Man_SetFacing(Man *man, float xAngle, float facing, float zAngle, int withAnimation);
// (x angle, facing [+ correction], z angle, 0).
void Man_GetFacing(const Man *man, Vector4 *out, int withAnimation);
void Man_SetHeight(Man *man, float metres);
// 1.85 for a null Man (the animations are authored for it).
float Man_GetHeight(const Man *man);
void Man_GetAnchorPosition(const Man *man, Vector4 *out);
float Man_GetAnchorFacing(const Man *man);
int Man_IsFresh(const Man *man);
float Man_GetAnimTimeBase(const Man *man);
// The skin's textures on the body slots of that level whose names have 7
// characters or more: "arm..." (any case) or "arm" at the fifth character
// (exact case) the arm texture; "uppr_leg..." or "leg..." (any case) or
// "leg" at the fifth character the upper-leg texture; "lowr_leg..." the
// lower-leg texture. At level 2 all three take the Man's ear texture.
// Records the level and skin on the Man.
void Man_ApplySkinTextures(Man *man, int level, int skin);
// Bends the body mesh (skin 1) of a body model by the type's nine morph
// targets of that level with the nine weights.
void Man_ApplyBodyMorphs(SmodelRecord *model, int bodyType, int level, const float *weights);
// Shares the level-0 body's skeleton and puts head (skin 0), body (skin 1)
// and hair (skin 2) into each level's body model.
void Man_AttachHeadAndHair(Man *man);

// The current slot, then its mode and play record (whose working info is
// the Man's); null for a null Man.
const AnimQueueEntry *Man_GetAnimState(const Man *man);

// Head turn and eyes: the angles the head tracking and the set-piece code
// set, and the eyeball model taken from the head module.
void Man_SetHeadTurn(Man *man, float first, float second);
void Man_GetHeadTurn(const Man *man, float *first, float *second);
void Man_SetEyeAngles(Man *man, float second, float first);
void Man_GetEyeAngles(const Man *man, float *first, float *second);
void Man_SetEyeballModel(Man *man);

// Module switches, each 1 at start.
void Man_SetMorphSwitch(int on);
int Man_GetMorphSwitch();
void Man_SetHeadTrackingSwitch(int on);
int Man_GetHeadTrackingSwitch();
void Man_SetDrawSwitches(int men, int shadows);
// Every man posed in full at every update (1), or (0, the default) each
// update evaluates only the root that moves him and his other bones are
// posed when the drawing side asks (Man_UpdatePose). Both give the same
// motion and the same drawn pose; 1 is the comparison for the benchmarks.
void Man_SetPoseAll(int on);
int Man_GetPoseAll();
// Brings the Man's pose matrices up to his last update (with the head turn)
// when they lag it: what the skeleton and anything reading bones past the
// root call first.
void Man_UpdatePose(Man *man);
int Man_GetDrawMenSwitch();
int Man_GetDrawShadowsSwitch();

// Rounds an angle through a 32-bit binary angle.
float Man_QuantiseAngle(float angle);
void Man_QuantiseAngleInPlace(float *angle);

struct SmodelRecord;
// The man's skinned body model, whose posed skeleton the body collision
// reads; null while bodies are not built.
SmodelRecord *Man_GetBodyModel(const Man *man);

// Head turning and eyes: every animation update the Man turns his head and
// eyes toward what he watches (the ball, or one or two target points), the
// neck and head bones of the pose are bent by the two turn angles and the
// head bone scaled by his head size; the two eyeballs sit at fixed points of
// the head and are drawn for men at level of detail 0.
struct Bone;
struct NodeModelRecord;

// Moves the Man's two head turn angles toward the wanted ones by at most
// one step of `speed` ms (the animation step), leaving them alone within the
// 0.06 dead zone, and sets the eye angles. Without a target the head goes
// back to straight ahead. A Man without a level-0 body or spine bone looks
// nowhere.
void Man_UpdateHeadTracking(Man *man, float speed);

// Third turn angle := first x -0.4; the head bone's pose bent by
// Z(third) X(first) Y(second) and scaled by headSize, the neck's by X(first).
// A bone number outside 0..43 is left alone.
void Man_ApplyHeadTurn(float *turn, int headBone, int neckBone, Matrix *pose, float headSize);

// Eye positions in the head bone's space from points 123 and 133 of a
// converted head shape (sixteenths); an eye the shape lacks is left as it was.
void Man_PlaceEyes(const void *headShape, const Bone *headBone, Vector4 *eyeA, Vector4 *eyeB);

// Both eyeballs, carried by the head bone's current matrix and the parent
// (world) matrix, turned by the two eye angles.
void Man_DrawEyes(const Matrix *parent, const Bone *headBone, const Vector4 *eyeA, const Vector4 *eyeB,
                  const float *eyeAngles, NodeModelRecord *eyeball);

// World position of the head bone; without one, the Man's position raised by
// his height.
void Man_GetHeadPosition(const Man *man, Vector4 *out);

// Posing from a replay record, which the replay player uses instead of
// playing animations.
struct ManReplayRecord;
// Poses the Man at the record's time: his pose matrices, position and
// facing; replay time and slot recorded; the head turned and scaled.
void Man_SetPoseFromRecord(Man *man, const ManReplayRecord *record);
// Bends the player's evaluated pose by the record's modifiers at time t and
// sets the Man's position and facing from the record. An animation with no
// info leaves everything alone.
void Man_ApplyPlayModifiers(Man *man, const ManReplayRecord *record, float time);

// Drawing the men: each frame every visible Man is tested against the
// camera, given a level of detail (0 near, 1 middle, 2 far) held to a budget
// of six men at level 0 and six at level 1, and placed in the world with his
// pose; then the planar shadows (one light, or four floodlights with blobs
// far away) go down under a stencil so a pixel darkens once, and the men are
// drawn, eyes at level 0. Also the front-end preview of one man with its
// soft capsule shadow, the level-of-detail and specular debug items, and
// the venue's shadow parameters.

struct Man;

// The front end's preview row, installed by the program at start-up so that
// this module never includes front-end code. With none installed the row
// asks nothing.
struct ManPreviewHooks {
    void (*prepareRow)(int row);   // the row's own set-up before the head is drawn
    int (*hairPass)(int row);      // nonzero: draw the hair again by itself
};
void Man_SetPreviewHooks(const ManPreviewHooks *hooks);

// The environment's lighting and the cutscenes sit above the characters: the
// game installs them at start-up. With none installed no cutscene plays,
// there is no sun, floodlight, player light or shadow map, and the shadow
// matrix is the identity.
struct ManDrawHooks {
    int (*cutscenePlaying)();
    // Whether the playing cutscene stages the Man, and his place in it.
    int (*cutsceneHasMan)(const Man *man);
    void (*cutsceneManPosition)(const Man *man, Vector4 *out);
    // The projection onto the ground along a light's direction.
    void (*buildShadowMatrix)(Matrix *out, const Vector4 *direction);
    uint32_t (*shadowColour)(const Vector4 *position);
    int (*floodlit)();
    int floodlightCount;
    void (*floodlightDir)(Vector4 *out, int index);
    int (*sunDirection)(Vector4 *out);
    int (*playerLight)(uint32_t *outColour, float *outIntensity);
    void (*applyPreviewLighting)();
    // The shadow map's darkness at a place (0 lit) and an object's light.
    float (*sampleShadowMap)(const Vector4 *position);
    void (*applyObjectLight)(void *object, float intensity);
    int (*shadowDetail)();
    int (*playerShadowOn)();
    void (*lightingIndices)(int32_t *a, int32_t *b);
};
void Man_SetDrawHooks(const ManDrawHooks *hooks);

// Start-up and shutdown of the drawing's debug items (level-of-detail tool
// and specular power), called by Man_Init and Man_ShutDown.
void Man_InitDraw();
void Man_ShutDownDraw();
// At every load: the shadow vector back to zero.
void Man_ResetShadowVector();

// Level thresholds on the scaled squared distance, and the budgets.
constexpr float MAN_LOD_NEAR = 25.0f;
constexpr float MAN_LOD_MIDDLE = 100.0f;
constexpr int MAN_LOD_BUDGET = 6;

// In-view flag, level and scaled squared distance (returned; -1 out of
// view) of one Man against the current camera at C with field of view fov.
float Man_UpdateVisibility(Man *man, const Vector4 *cameraPosition, float fov);
// Shadow-in-view flag: his box cast on the ground by the light (or any of
// the four floodlights) against the current camera.
void Man_UpdateShadowVisibility(Man *man);
// Visibility and level of every visible Man, the budget, the counters, the
// world matrices and skeleton poses; sets the frame flag.
void Man_UpdateAllDetail();
int Man_IsFramePlaced();

struct ManDetailCounters {
    int32_t updated;          // running total
    int32_t atLevel[3];
    int32_t inViewAtLevel[3];
};
void Man_GetDetailCounters(ManDetailCounters *out);
// The budget switch (1 at start).
void Man_SetBudgetSwitch(int on);

// Bodies (with heads and hair) at their levels, then eyes of level-0 men.
void Man_DrawAll();
void Man_DrawShadows();
void Man_DrawFloodlightShadows();
// The body-only pass: the level-0 body of each drawn man.
void Man_DrawBodies();
// One Man for the front-end preview row.
void Man_DrawPreview(int row, Man *man);
// The player light colour the lighting gives the men (x the specular setting
// and the factor); (0, 0, 0, 1) without one.
void Man_SetPlayerLight(float factor);
void Man_GetPlayerLight(Vector4 *out);
// Hair texture and third texture into the hair model's first skin.
void Man_ApplyHairTextures(Man *man);
// Bone-to-parent lines of his skeleton (debug).
void Man_DrawSkeleton(Man *man);

// Level-of-detail tool: -1 automatic, 0, 1, 2.
const char *Man_LodToolText();
void Man_LodToolNext();
void Man_LodToolPrevious();
int Man_GetLodOverride();

// The soft preview shadow: flat capsules on the ground between bones.
struct ManCapsuleRow {
    int32_t enabled;
    float halfWidths[4]; // inner, outer at the first bone; inner, outer at the second
    int32_t bones[4];    // -1 none; [1] and [2] are the segment's bones
};
constexpr int MAN_CAPSULE_ROWS = 14;
constexpr int MAN_CAPSULE_SEGMENTS = 10;
const ManCapsuleRow *Man_GetCapsuleRows();
void Man_DrawCapsuleShadow(Man *man, const Vector4 *lightDirection);
// The capsules of his enabled rows into the buffer without drawing them;
// the number built.
int Man_BuildCapsuleShadow(Man *man, const Vector4 *lightDirection);

// Once per rendered frame: the shadow pass under the stencil, the venue's
// shadow parameters, then every man.
void Man_RenderAll();
// The shadow pass alone (with its stencil and depth states).
void Man_RenderShadows();

struct ManShadowParams {
    Vector4 vector;
    int32_t force;
    int32_t alpha;   // of the venue row
    uint32_t colour; // top byte the shadow alpha of this frame
};
void Man_GetShadowParams(ManShadowParams *out);

// 700 for mode 0 and any other but 1; mode 1 by the lighting indices.
void Man_SetSpecularPower(int mode);
// Debug buttons: 10 down and up, held to 0..1000.
void Man_SpecularDown();
void Man_SpecularUp();
int Man_GetSpecularPower();
float Man_GetSpecularFactor();
