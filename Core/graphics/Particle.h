// Particle systems: systems emit particles into fixed banks of slots at a
// rate; each particle flies with its own velocity, colour, size and spin
// ramps over a random lifetime, pushed by attached forces and bouncing off
// attached colliders. Force and collider definitions live in pools and reach
// systems through instances from fixed arrays, so one definition can act on
// several systems. Drawn once per frame through the 3D blitter as points,
// streaks, camera-facing quads (optionally sorted back to front across all
// systems) or a caller's callback, with wireframe gizmos for shapes,
// colliders and forces. Main thread only.
#pragma once
#include "Core/math/MathFunctions.h"
#include <cstdint>

struct TextureRecord;
struct ParticleSystem;
struct ParticleSlot;

struct ParticleParams {
    int32_t systems;          // 8
    int32_t forceDefs;        // 8
    int32_t forceInstances;   // 16
    int32_t colliderDefs;     // 8
    int32_t colliderInstances;// 16
    int32_t particlesPerBank; // 200
    int32_t batchSize;        // facing quads per draw, 512
    int32_t banks;            // 1
    int32_t tag;              // last, unlike the other engine modules
};
static_assert(sizeof(ParticleParams) == 36, "nine words");

enum ParticleState : uint32_t {
    PARTICLE_FREE = 0,
    PARTICLE_ALIVE = 1,
    PARTICLE_RESTING = 2, // on a ground or floor collider: slides with friction
};

enum ParticleShape : uint32_t {
    PARTICLE_SHAPE_POINT = 0,
    PARTICLE_SHAPE_LINE = 1,
    PARTICLE_SHAPE_DISC = 2,
    PARTICLE_SHAPE_SPHERE = 3,
};

enum ParticleDrawMode : uint32_t {
    PARTICLE_DRAW_POINTS = 0,
    PARTICLE_DRAW_LINES = 1, // a streak from the previous position
    PARTICLE_DRAW_FACING = 2,
    PARTICLE_DRAW_CUSTOM = 3,
};

enum ParticleColliderKind : uint32_t {
    PARTICLE_COLLIDER_GROUND = 0,
    PARTICLE_COLLIDER_FLOOR = 1, // the particle's own floor plane
    PARTICLE_COLLIDER_PLANE = 2,
    PARTICLE_COLLIDER_DISC = 3,
    PARTICLE_COLLIDER_SPHERE = 4,
};

enum ParticleForceKind : uint32_t {
    PARTICLE_FORCE_CONSTANT = 0,
    PARTICLE_FORCE_POINT = 1,
    PARTICLE_FORCE_CYLINDER = 2,
    PARTICLE_FORCE_CALLBACK = 3,
};

enum ParticleForceMode : uint32_t {
    // Point forces.
    PARTICLE_MODE_DIRECTION = 0,    // along the unit direction to the centre
    PARTICLE_MODE_DISTANCE = 1,     // along the offset, growing with distance
    PARTICLE_MODE_INVERSE = 2,      // falling off with distance, inert at the centre
    PARTICLE_MODE_FALLOFF = 3,      // within the radius, fading to 0 at its edge
    // Cylinder forces (act below the top only).
    PARTICLE_MODE_CYL_CONSTANT = 4,
    PARTICLE_MODE_CYL_FADE = 5,     // fading linearly to 0 at the top
    PARTICLE_MODE_CYL_PULL = 6,     // towards the axis horizontally
    PARTICLE_MODE_CYL_PULL_FADE = 7,
};

// Gizmo colours (ARGB).
constexpr uint32_t PARTICLE_GIZMO_SHAPE_LINE = 0xff00ffffu;
constexpr uint32_t PARTICLE_GIZMO_SHAPE_ROUND = 0xffffff00u;
constexpr uint32_t PARTICLE_GIZMO_COLLIDER = 0xff00ffffu;
constexpr uint32_t PARTICLE_GIZMO_GROUND_A = 0xffc0c0c0u;
constexpr uint32_t PARTICLE_GIZMO_GROUND_B = 0xff808080u;
constexpr uint32_t PARTICLE_GIZMO_FORCE = 0xff00ff00u;
constexpr uint32_t PARTICLE_GIZMO_FORCE_TOP = 0xff00ff64u;
constexpr int PARTICLE_GROUND_CELLS = 12;
constexpr int PARTICLE_CIRCLE_SEGMENTS = 16;

typedef void (*ParticleSystemCallback)(ParticleSystem *system);
typedef void (*ParticleCallback)(ParticleSlot *particle);
// Answers 0 to free the particle.
typedef int (*ParticleHitCallback)(ParticleSlot *particle);
typedef void (*ParticleForceCallback)(ParticleSlot *particle, Vector4 *acceleration);
// Answers 0 to free the particle.
typedef int (*ParticleDrawCallback)(ParticleSlot *particle);

struct ParticleSlot {
    uint32_t state;
    uint16_t slot;
    uint16_t tag;
    uint32_t colour; // ARGB, from the channels at each update
    float previousAge;
    float age;
    float life;
    float size;
    float sizeRate;
    float spin;
    float spinRate;
    ParticleSystem *system;
    TextureRecord *texture;
    Vector4 previous;
    Vector4 position;
    Vector4 velocity;
    Vector4 drawn;
    float r, g, b, a;     // 0 to 255
    float rate[4];        // r, g, b, a per second
    float floor[4];       // normal x, y, z and height
};

struct ParticleBank {
    ParticleSlot *slots;
    uint32_t cursor; // slot of the newest emission
    uint32_t live;
};

struct ParticleColliderDef {
    ParticleColliderDef *link;
    uint32_t kind;
    uint32_t attached; // placed by the system's matrix
    float restitution;
    float threshold;
    float friction;
    ParticleHitCallback hit;
    float groundHeight;
    Vector4 plane;
    float radius;
    float radius2;
    Vector4 centre;
    Vector4 points[3];
    uint32_t gizmo;
};

struct ParticleColliderInst {
    Vector4 position;
    Vector4 plane;
    uint32_t inUse;
    ParticleColliderDef *def;
    ParticleColliderInst *next;
};

struct ParticleForceDef {
    ParticleForceDef *link;
    uint32_t kind;
    uint32_t attached;
    ParticleForceCallback callback;
    Vector4 strength;
    Vector4 centre;
    float radius;
    float radius2;
    float height;
    uint32_t mode;
    uint32_t gizmo;
};

struct ParticleForceInst {
    Vector4 position;
    uint32_t inUse;
    ParticleForceDef *def;
    ParticleForceInst *next;
};

struct ParticleSystem {
    ParticleSystem *link;
    ParticleColliderInst *colliders;
    ParticleForceInst *forces;
    uint32_t live;
    uint32_t maximum;
    uint16_t tag;
    float remainder;
    uint32_t sorted;
    uint32_t emitting;
    uint32_t active;
    uint32_t visible;
    uint32_t shape;
    Vector4 origin;
    Vector4 second;
    float radius;
    float rate;
    float life, lifeRange;
    float speed, speedRange;
    float azimuth, azimuthRange;
    float polar, polarRange;
    float startSize, startSizeRange;
    float endSize, endSizeRange;
    float startSpin, startSpinRange;
    float endSpin, endSpinRange;
    float startColour[4], startColourRange[4]; // r, g, b, a
    float endColour[4], endColourRange[4];
    uint32_t renderMode;
    uint32_t renderParam;
    uint32_t fixedStepOn;
    float fixedStep;
    float timeScale;
    uint32_t drawMode;
    TextureRecord *texture;
    ParticleDrawCallback draw;
    const Matrix *matrix;
    ParticleSystemCallback preEmit;
    ParticleCallback update;
    ParticleCallback spawn;
    float floor[4];
    uint32_t shapeGizmo;
};

struct ParticleSystemDesc {
    uint32_t maximum;
    uint32_t sorted;
};

struct ParticleSystemInfo {
    uint32_t live;
    uint32_t maximum;
    uint32_t emitting;
    uint32_t drawMode;
    float values[17]; // rate to end spin range, in the system's order
    float timeScale;
    uint32_t renderMode;
    TextureRecord *texture;
    uint32_t shape;
    uint32_t unused1[3];
    float origin[4];
    float second[4];
    float radius;
    uint32_t unused2[3];
    float startColour[4], startColourRange[4], endColour[4], endColourRange[4];
};

struct ParticleColliderDesc {
    uint32_t kind;
    float groundHeight;
    float threshold;
    float friction;
    float restitution;
    float radius;
    uint32_t unused[2];
    float points[12]; // plane: three points; otherwise the centre, then (0, 0, 0, 1) twice
};
static_assert(sizeof(ParticleColliderDesc) == 80, "20 words");

struct ParticleForceDesc {
    uint32_t kind;
    uint32_t unused[3];
    float strength[4];
    float centre[4];
    float radius;
    float height;
    uint32_t mode;
};
static_assert(sizeof(ParticleForceDesc) == 60, "15 words");

extern float ParticleCos[16];
extern float ParticleSin[16];

int32_t Particle_GetDefaults(ParticleParams *params);
// 0, or 1 when memory cannot be had (nothing is kept then). Pushes
// Particle_DeInit on the main shutdown stack.
int Particle_Init(ParticleParams *params);
void Particle_DeInit();
int Particle_IsInitialised();
// Emission, simulation, drawing and killing work on the current bank only.
// An index past the bank count is refused.
void Particle_SelectBank(uint32_t index);
uint32_t Particle_GetBank();
ParticleBank *Particle_GetBankRecord(uint32_t index); // null past the count

// Null when the pool is full or the module is down.
ParticleSystem *Particle_CreateSystem(const ParticleSystemDesc *desc, ParticleSystemCallback preEmit);
// Kills its particles, returns its collider and force instances, and
// returns the record zeroed.
void Particle_DestroySystem(ParticleSystem *system);
void Particle_KillSystemParticles(ParticleSystem *system);
ParticleSystem *Particle_GetFirstSystem();
void Particle_StartEmitting(ParticleSystem *system);
void Particle_StopEmitting(ParticleSystem *system);

void Particle_SetShapePoints(ParticleSystem *system, const Vector4 *origin, const Vector4 *second);
void Particle_SetShapeRadius(ParticleSystem *system, float radius); // disc and sphere only
void Particle_SetShapePoint(ParticleSystem *system, const Vector4 *origin);
void Particle_SetShapeLine(ParticleSystem *system, const Vector4 *origin, const Vector4 *second);
void Particle_SetShapeDisc(ParticleSystem *system, const Vector4 *centre, float radius);
void Particle_SetShapeSphere(ParticleSystem *system, const Vector4 *centre, float radius);
uint32_t Particle_GetShape(const ParticleSystem *system, Vector4 *origin, Vector4 *second, float *radius);
void Particle_SetRate(ParticleSystem *system, float perSecond);
void Particle_SetLife(ParticleSystem *system, float base, float range);
void Particle_SetSpeed(ParticleSystem *system, float base, float range);
// Bases outside [0, 2 pi] are reduced modulo 2 pi.
void Particle_SetAzimuth(ParticleSystem *system, float base, float range);
void Particle_SetPolar(ParticleSystem *system, float base, float range);
void Particle_SetSize(ParticleSystem *system, float startBase, float startRange, float endBase, float endRange);
void Particle_SetSpin(ParticleSystem *system, float startBase, float startRange, float endBase, float endRange);
void Particle_SetTag(ParticleSystem *system, uint16_t tag);
// Packed ARGB colours.
void Particle_SetColours(ParticleSystem *system, uint32_t start, uint32_t startRange, uint32_t end, uint32_t endRange);
void Particle_SetRenderMode(ParticleSystem *system, uint32_t word, uint32_t parameter);
void Particle_SetFixedStep(ParticleSystem *system, float step, int on);
void Particle_SetTimeScale(ParticleSystem *system, float scale); // negative is 0
void Particle_SetTexture(ParticleSystem *system, TextureRecord *texture);
void Particle_SetActive(ParticleSystem *system, int on);
void Particle_SetVisible(ParticleSystem *system, int on);
// The matrix is kept by pointer; null for none.
void Particle_SetMatrix(ParticleSystem *system, const Matrix *matrix);
void Particle_SetPreEmitCallback(ParticleSystem *system, ParticleSystemCallback fn);
void Particle_SetUpdateCallback(ParticleSystem *system, ParticleCallback fn);
void Particle_SetSpawnCallback(ParticleSystem *system, ParticleCallback fn);
void Particle_SetFloorPlane(ParticleSystem *system, float nx, float ny, float nz, float height);
void Particle_SetShapeGizmo(ParticleSystem *system, int on);
int Particle_GetShapeGizmo(const ParticleSystem *system);
void Particle_GetSystemInfo(const ParticleSystem *system, ParticleSystemInfo *info);

void Particle_EmitAll();
void Particle_Emit(ParticleSystem *system);
// One particle in the first free slot of the current bank, placed at the
// position (through the system matrix with its translation). 1, or 0 when
// the bank is full (the system maximum does not limit it).
int Particle_SpawnAt(ParticleSystem *system, const Vector4 *position);
void Particle_UpdateAll();
void Particle_Update(ParticleSlot *particle, float dt);
uint32_t Particle_PackColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a);

// Colliders: null when the pool is full.
ParticleColliderDef *Particle_CreateGroundCollider(float height, float restitution, float threshold, float friction,
                                                   int attached);
ParticleColliderDef *Particle_CreateFloorCollider(float height, float restitution, float threshold, float friction,
                                                  int attached);
ParticleColliderDef *Particle_CreatePlaneCollider(const Vector4 *p0, const Vector4 *p1, const Vector4 *p2,
                                                  float restitution, int attached);
// sphere: centre x, y, z and radius.
ParticleColliderDef *Particle_CreateDiscCollider(const Vector4 *sphere, float restitution, int attached);
ParticleColliderDef *Particle_CreateSphereCollider(const Vector4 *sphere, float restitution, int attached);
void Particle_SetColliderDesc(ParticleColliderDef *def, const ParticleColliderDesc *desc);
void Particle_GetColliderDesc(const ParticleColliderDef *def, ParticleColliderDesc *desc);
void Particle_SetColliderCallback(ParticleColliderDef *def, ParticleHitCallback fn);
void Particle_SetColliderGizmo(ParticleColliderDef *def, int on);
int Particle_GetColliderGizmo(const ParticleColliderDef *def);
// Detaches it from every system, then returns it to the pool.
void Particle_DestroyCollider(ParticleColliderDef *def);
// 1, or 0 for a null argument or no free instance.
int Particle_AttachCollider(ParticleSystem *system, ParticleColliderDef *def);
int Particle_IsColliderAttached(const ParticleSystem *system, const ParticleColliderDef *def);
void Particle_DetachCollider(ParticleSystem *system, ParticleColliderDef *def);
ParticleColliderDef *Particle_GetSystemCollider(const ParticleSystem *system, uint32_t index);

// Forces: null when the pool is full. sphere/cylinder: centre x, y, z and radius.
ParticleForceDef *Particle_CreateConstantForce(const Vector4 *strength);
ParticleForceDef *Particle_CreatePointForce(const Vector4 *strength, const Vector4 *sphere, int attached, uint32_t mode);
ParticleForceDef *Particle_CreateCylinderForce(const Vector4 *strength, const Vector4 *cylinder, float height,
                                               int attached, uint32_t mode);
ParticleForceDef *Particle_CreateCallbackForce(ParticleForceCallback fn);
void Particle_SetForceKind(ParticleForceDef *def, uint32_t kind);
void Particle_SetForceStrength(ParticleForceDef *def, const Vector4 *strength);
void Particle_SetForceMode(ParticleForceDef *def, uint32_t mode);
void Particle_SetForceSphere(ParticleForceDef *def, const Vector4 *sphere);
void Particle_SetForceCylinder(ParticleForceDef *def, const Vector4 *cylinder);
void Particle_SetForceHeight(ParticleForceDef *def, float height);
void Particle_SetForceGizmo(ParticleForceDef *def, int on); // ignored for callback forces
int Particle_GetForceGizmo(const ParticleForceDef *def);
void Particle_SetForceDesc(ParticleForceDef *def, const ParticleForceDesc *desc);
void Particle_GetForceDesc(const ParticleForceDef *def, ParticleForceDesc *desc);
void Particle_DestroyForce(ParticleForceDef *def);
int Particle_AttachForce(ParticleSystem *system, ParticleForceDef *def);
int Particle_IsForceAttached(const ParticleSystem *system, const ParticleForceDef *def);
void Particle_DetachForce(ParticleSystem *system, ParticleForceDef *def);
ParticleForceDef *Particle_GetSystemForce(const ParticleSystem *system, uint32_t index);
// Instances in use (for the owner's checks).
uint32_t Particle_GetColliderInstancesInUse();
uint32_t Particle_GetForceInstancesInUse();

// Drawing.
void Particle_Render();
void Particle_DrawSystem(ParticleSystem *system);
void Particle_SetDrawPoints(ParticleSystem *system);
void Particle_SetDrawLines(ParticleSystem *system);
void Particle_SetDrawFacing(ParticleSystem *system, TextureRecord *texture); // null keeps the texture
void Particle_SetDrawCustom(ParticleSystem *system, ParticleDrawCallback fn);
void Particle_DrawCross(const Vector4 *point, float halfSize);
void Particle_DrawCircle(const Vector4 *centre, float radius, uint32_t colour);
void Particle_DrawSphere(const Vector4 *centre, uint32_t colour, float radius);
void Particle_DrawTriangle(const Vector4 *p0, const Vector4 *p1, const Vector4 *p2);
void Particle_DrawCheckerboard(int rows, int columns, uint32_t colourA, uint32_t colourB, const Vector4 *position);
