// The effect layer's particle engine: a fixed number of particle-system
// slots, each system built from a template (counts, emission, life, size,
// rotation, spin, weight, colours and its operations); and the deformable
// grid meshes, wave-deformed grids of quads drawn in batches.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct TextureRecord;
struct FxParticleSystem;
struct FxParticle;
struct FxParticleKind;

enum FxParticleState { FXPARTICLE_FREE = 0, FXPARTICLE_ALIVE = 1 };
enum FxRenderMode {
    FXRENDER_FACING = 0, // rotating camera-facing quads
    FXRENDER_FLAT = 1,   // flat quads turning about z (not drawn)
    FXRENDER_BY_OPERATION = 2,
};

typedef void (*FxSpawnOp)(FxParticleSystem *system, FxParticle *particle);
typedef void (*FxKillOp)(FxParticleSystem *system, FxParticle *particle);
typedef void (*FxRenderOp)(FxParticleSystem *system, FxParticle *particle);
typedef void (*FxUpdateOp)(FxParticleSystem *system, FxParticle *particle, float dt);
typedef void (*FxKindUpdateOp)(FxParticleSystem *system, FxParticleKind *kind, float dt);
typedef void (*FxKindInitOp)(FxParticleSystem *system, FxParticleKind *kind);

struct FxParticleTemplate {
    float lifeBase, lifeSpread;
    float sizeBase, sizeSpread;
    Vector4 velocity;
    float velocitySpread[3];
    float angleBase[3], angleSpread[3];
    float spinBase[3], spinSpread[3];
    int32_t emitting;
    int32_t renderMode; // FxRenderMode
    int32_t texture;    // effect texture index
    int32_t particleCount;
    int32_t kindCount;
    float damping;
    float emissionRate; // particles per second
    int32_t spawnPointCount;
    int32_t forceCount;
    float weightBase, weightSpread;
    int32_t gravityOn;
    uint32_t startColour, endColour;
    FxSpawnOp spawn;
    FxKillOp kill;
    FxRenderOp render;
    FxUpdateOp update;
    FxKindUpdateOp updateKind;
    FxKindInitOp initKind;
};

struct FxParticle {
    Vector4 position;
    Vector4 velocity;
    int32_t kind;
    int32_t state; // FxParticleState
    uint32_t colour;
    float age;          // s
    float lifeFraction; // 0..1
    void *user;
};

struct FxParticleKind {
    Vector4 corner[4];
    float angle[3];
    float spin[3];
    float scale;
    float life;
    float size;
    Vector4 gravity;
    float weight, invWeight;
};

struct FxParticleSystem {
    FxParticleTemplate t;
    FxParticleKind *kinds;
    FxParticle *particles;
    int32_t perKind;
    int32_t living;
    int32_t inUse;
    float accumulator; // s
    int32_t burst;
    Vector4 *spawnPoints;
    Vector4 *forces;
    Vector4 forceSum;
};

struct FxParticlesParams {
    int32_t systemCount;
    int32_t quadsPerBatch;
};

void FxParticles_GetDefaultParams(FxParticlesParams *params);
// Null params take the defaults {1, 32}.
void FxParticles_Init(const FxParticlesParams *params);
void FxParticles_DeInit();
int FxParticles_IsInitialised();

// The first free slot built from the template, or null when none is free
// (or the template's counts are unusable).
FxParticleSystem *FxParticles_Create(const FxParticleTemplate *t, const Vector4 *spawnPoints, const Vector4 *forces);
void FxParticles_Destroy(FxParticleSystem *system);
void FxParticles_Start(FxParticleSystem *system);
void FxParticles_Stop(FxParticleSystem *system);
void FxParticles_Update(FxParticleSystem *system);
void FxParticles_Render(FxParticleSystem *system);
void FxParticles_KillAll(FxParticleSystem *system);
void FxParticles_SetVelocity(FxParticleSystem *system, const Vector4 *velocity);
void FxParticles_SetSpawnPoint(FxParticleSystem *system, int index, const Vector4 *point);
void FxParticles_SetForces(FxParticleSystem *system, const Vector4 *forces, int count);
void FxParticles_SetForce(FxParticleSystem *system, const Vector4 *force, int index);
void FxParticles_SetBurst(FxParticleSystem *system, int count);
void FxParticles_BeginRender();
void FxParticles_UpdateAll();
void FxParticles_RenderAll();

// The default operations.
void FxParticles_Spawn(FxParticleSystem *system, FxParticle *particle);
void FxParticles_KillParticle(FxParticleSystem *system, FxParticle *particle);
void FxParticles_RenderParticle(FxParticleSystem *system, FxParticle *particle);
void FxParticles_UpdateParticle(FxParticleSystem *system, FxParticle *particle, float dt);
void FxParticles_UpdateKind(FxParticleSystem *system, FxParticleKind *kind, float dt);
void FxParticles_InitKind(FxParticleSystem *system, FxParticleKind *kind);

// Quad records sent by the facing-quad renders since the last reset, and
// the batches they went out in (for the layer's own checks).
void FxParticles_GetDrawCounts(uint32_t *quads, uint32_t *batches);
void FxParticles_ResetDrawCounts();

// ---- deformable meshes ----------------------------------------------------
constexpr int FXDEFORM_MAX_GRID = 255;
constexpr int FXDEFORM_TYPES = 10;
constexpr uint32_t FXDEFORM_DEFAULT_COLOUR = 0xFFF0F0F0;

enum FxDeformType {
    FXDEFORM_FLAT = 0,
    FXDEFORM_WAVE_X = 1,
    FXDEFORM_WAVE_Y = 2,
    FXDEFORM_WAVE_Z = 3,
    FXDEFORM_RIPPLE = 4,
    FXDEFORM_FLAG = 5,
    FXDEFORM_FLAG_SWING = 6,
    FXDEFORM_SWING = 7,
    FXDEFORM_CURL = 8,
    FXDEFORM_NOISE = 9,
};

struct FxDeformInstance {
    int32_t frame;
    int32_t stepCounter;
    int32_t extraDelay;
    float x, y, z;
    int32_t textureGroup;
    uint32_t colour;
    float rotationY;
};

struct FxDeformMesh {
    int32_t columns, rows;
    int32_t frameCount;
    int32_t instanceCount;
    int32_t draw;          // starts on
    int32_t rebuild;       // starts off
    int16_t instancesDrawn;
    int16_t frameCountShown;
    int16_t delay;         // frame-step delay
    int32_t countsFrames;  // the step counter counts frames, not ms
    int32_t forceLevel0;
    int32_t markers;
    Vector4 corners[4];
    int32_t type;
    float scale[3];
    float frequency[3];
    float *frames;    // frames x vertices x 3
    float *texCoords; // vertices x 2
    FxDeformInstance *instances;
    TextureRecord **textures;
    int32_t textureCount;
    int32_t hasRotations;
    int32_t lodStep[4];
};

// Null for a grid above 255 in either direction or without frames or
// instances.
FxDeformMesh *FxDeform_Create(int columns, int rows, int frames, int instances, const Vector4 corners[4],
                              TextureRecord **textures, int textureCount);
void FxDeform_Free(FxDeformMesh *mesh);
void FxDeform_Build(FxDeformMesh *mesh);
void FxDeform_SetWave(FxDeformMesh *mesh, int type, const float scale[3], const float frequency[3]);
void FxDeform_SetRotations(FxDeformMesh *mesh, int count);
void FxDeform_SetTextureGroups(FxDeformMesh *mesh, const int32_t *groups, int count);
void FxDeform_Update(FxDeformMesh *mesh);
void FxDeform_Render(FxDeformMesh *mesh);
void FxDeform_InitMarkers();
int FxDeform_IsMarkersReady();
void FxDeform_ClearMarkers();
// The vertex (x, y, z) of frame `frame` at grid (row, column).
const float *FxDeform_GetVertex(const FxDeformMesh *mesh, int frame, int row, int column);
