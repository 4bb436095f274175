/*
 * Keeps a fixed pool of lights and a short list of active ones, and passes the active lights to
 * the device and to vertex shader constants. A light is created once but must be added again each
 * frame, because a frame hook empties the active list. Before drawing, Light_Apply sends colours
 * and device lights, then Light_SetObjectMatrix sends positions and directions in the object's
 * space. Edits to active lights set a shared changed flag, which the first call reads and the
 * second clears, so the two must run in that order. Both leave out work whose results are still
 * valid.
 */
#include "Core/scene/Light.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <cmath>
#include <cstring>

namespace {

// An index into active is also the device light slot. kindCount is indexed by kind minus one:
// directional, point, spot. The two uploaded flags say whether the shader constants match the
// current lights, and objectMatrix is the matrix the positions were last worked out for.
struct LightState {
    LightParams params;
    LightRecord *pool;
    LightRecord *active[LIGHT_MAX_ACTIVE];
    int activeCount;
    int kindCount[3];
    uint32_t created;
    uint32_t ambient;
    int changed;
    int coloursUploaded;
    int positionsUploaded;
    Matrix objectMatrix;
    int initialised;
};

LightState s;

// Maps each 8-bit channel to 0 to 1 in red, green, blue, alpha order, so 255 gives 1.0 and 51
// gives 0.2.
void Colour(uint32_t argb, float *out)
{
    out[0] = (float)Light_ColourRed(argb) / 255.0f;
    out[1] = (float)Light_ColourGreen(argb) / 255.0f;
    out[2] = (float)Light_ColourBlue(argb) / 255.0f;
    out[3] = (float)Light_ColourAlpha(argb) / 255.0f;
}

// Takes the first free slot and zeroes it, so whatever a create function doesn't set, such as a
// directional light's range, is 0. Gives null before Init or when the pool is full. created counts
// every light taken and never goes down.
LightRecord *Take(uint32_t kind, uint32_t colour)
{
    if (!s.initialised) return nullptr;
    for (int i = 0; i < s.params.count; ++i) {
        LightRecord *l = &s.pool[i];
        if (l->kind != LIGHT_FREE) continue;
        memset(l, 0, sizeof *l);
        l->kind = kind;
        l->colour = colour;
        ++s.created;
        return l;
    }
    return nullptr;
}

// Edits to a light that isn't active cost nothing here; Light_Add sets the flag when the light
// comes into use.
void Changed(const LightRecord *light)
{
    if (Light_IsActive(light)) s.changed = 1;
}

// Lights in register order: directional, then point, then spot.
int Ordered(LightRecord **out)
{
    // Lights of one kind keep the order they were added in. Light_Apply and Light_SetObjectMatrix
    // both lay out registers from this order, so colour and position of a light meet in the same
    // block.
    int n = 0;
    for (uint32_t kind = LIGHT_DIRECTIONAL; kind <= LIGHT_SPOT; ++kind)
        for (int i = 0; i < s.activeCount; ++i)
            if (s.active[i]->kind == kind) out[n++] = s.active[i];
    return n;
}

// Registers a light takes: colour and direction for directional; colour, position and attenuation
// for point; colour, direction, position and attenuation for spot. Starting at 8, one of each
// fills 8 to 9, 10 to 12 and 13 to 16.
int Registers(uint32_t kind) { return kind == LIGHT_DIRECTIONAL ? 2 : kind == LIGHT_POINT ? 3 : 4; }

// Transforms with w at 0 and then puts the original w back. out and v must be different vectors,
// because v's w is read after out is written.
void Direction(Vector4 *out, const Vector4 *v, const Matrix *m)
{
    Vector4 d{v->x, v->y, v->z, 0.0f};
    Camera_TransformPoint(out, &d, m);
    out->w = v->w;
}

} // namespace

int32_t Light_GetDefaults(LightParams *params)
{
    int32_t tag = System_GetModuleTag("Light.cpp");
    if (params) {
        params->tag = tag;
        params->count = 8;
    }
    return tag;
}

int Light_Init(LightParams *params)
{
    if (s.initialised) Light_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Light_GetDefaults(&s.params);
    // A count of zero or less falls back to 8, so an initialised module always has a pool.
    if (s.params.count <= 0) s.params.count = 8;
    uint32_t bytes = (uint32_t)s.params.count * (uint32_t)sizeof(LightRecord);
    s.pool = (LightRecord *)Heap_AllocAligned(bytes, 16);
    if (!s.pool) return 1;
    // Take looks for slots marked LIGHT_FREE, so the zeroed kind has to mean free.
    memset(s.pool, 0, bytes);
    s.ambient = 0xFF000000u;
    // Makes the first Light_Apply send everything, although no light is active yet.
    s.changed = 1;
    System_AddFrameHook(Light_EndFrame);
    Destruct_Push(Destruct_GetMainStack(), Light_DeInit);
    s.initialised = 1;
    return 0;
}

// Pool memory goes as a whole, so every light pointer is invalid afterwards. The hook is removed
// first, and the initialised test lets the pushed call run again harmlessly.
void Light_DeInit()
{
    if (!s.initialised) return;
    System_RemoveFrameHook(Light_EndFrame);
    Heap_Free(s.pool);
    memset(&s, 0, sizeof s);
}

int Light_IsInitialised() { return s.initialised; }

LightRecord *Light_CreateDirectional(const Vector4 *direction, uint32_t colour)
{
    LightRecord *l = Take(LIGHT_DIRECTIONAL, colour);
    if (l) l->direction = *direction;
    return l;
}

LightRecord *Light_CreatePoint(const Vector4 *position, uint32_t colour, float range, float a0, float a1, float a2)
{
    LightRecord *l = Take(LIGHT_POINT, colour);
    if (!l) return nullptr;
    l->position = *position;
    l->range = range;
    l->attenuation[0] = a0, l->attenuation[1] = a1, l->attenuation[2] = a2;
    return l;
}

LightRecord *Light_CreateSpot(const Vector4 *position, const Vector4 *direction, uint32_t colour, float range, float a0,
                              float a1, float a2, float innerAngle, float outerAngle)
{
    LightRecord *l = Take(LIGHT_SPOT, colour);
    if (!l) return nullptr;
    l->position = *position;
    l->direction = *direction;
    l->range = range;
    l->attenuation[0] = a0, l->attenuation[1] = a1, l->attenuation[2] = a2;
    l->innerAngle = innerAngle;
    l->outerAngle = outerAngle;
    return l;
}

void Light_Destroy(LightRecord *light)
{
    // A light can be in the active list several times, since Light_Add doesn't look for
    // duplicates, and each Remove takes out one entry. The kind is cleared last because Remove
    // uses it to lower the right counter.
    if (!light) return;
    while (Light_IsActive(light)) Light_Remove(light);
    light->kind = LIGHT_FREE;
}

int Light_Add(LightRecord *light)
{
    // The device has eight light slots and the registers hold no more.
    if (!light || light->kind == LIGHT_FREE || s.activeCount >= LIGHT_MAX_ACTIVE) return 1;
    // Nothing is sent here; the flag makes the next Light_Apply do it. Adding the same light twice
    // uses two slots and counts twice.
    s.active[s.activeCount++] = light;
    s.kindCount[light->kind - 1]++;
    s.changed = 1;
    return 0;
}

void Light_Remove(LightRecord *light)
{
    for (int i = 0; i < s.activeCount; ++i) {
        if (s.active[i] != light) continue;
        s.kindCount[light->kind - 1]--;
        // Later lights move down one place, so the list has no gaps and keeps its order: removing
        // B from A, B, C leaves A, C.
        for (int j = i; j + 1 < s.activeCount; ++j) s.active[j] = s.active[j + 1];
        s.active[--s.activeCount] = nullptr;
        s.changed = 1;
        return;
    }
}

// Only the active list is emptied. The lights stay in the pool with their settings and can be
// added again.
void Light_ClearAll()
{
    memset(s.active, 0, sizeof s.active);
    s.activeCount = 0;
    memset(s.kindCount, 0, sizeof s.kindCount);
    s.changed = 1;
}

void Light_EndFrame() { Light_ClearAll(); }

int Light_GetActiveCount() { return s.activeCount; }
LightRecord *Light_GetActive(int index) { return index >= 0 && index < s.activeCount ? s.active[index] : nullptr; }

int Light_IsActive(const LightRecord *light)
{
    for (int i = 0; i < s.activeCount; ++i)
        if (s.active[i] == light) return 1;
    return 0;
}

void Light_GetKindCounts(int *directional, int *point, int *spot)
{
    if (directional) *directional = s.kindCount[0];
    if (point) *point = s.kindCount[1];
    if (spot) *spot = s.kindCount[2];
}

// The per-kind pool numbers come from a scan of all slots, so they include lights that aren't
// active. Before Init there is no pool and everything is 0.
void Light_GetStats(LightStats *out)
{
    memset(out, 0, sizeof *out);
    out->poolSize = (uint32_t)s.params.count;
    out->created = s.created;
    out->active = (uint32_t)s.activeCount;
    for (int k = 0; k < 3; ++k) out->activeByKind[k] = (uint32_t)s.kindCount[k];
    for (int i = 0; s.pool && i < s.params.count; ++i)
        if (s.pool[i].kind >= LIGHT_DIRECTIONAL && s.pool[i].kind <= LIGHT_SPOT) out->pooledByKind[s.pool[i].kind - 1]++;
}

// Ambient belongs to no light, so the flag is set every time, even for an unchanged colour.
void Light_SetAmbient(uint32_t colour)
{
    s.ambient = colour;
    s.changed = 1;
}

uint32_t Light_GetAmbient() { return s.ambient; }

uint32_t Light_GetKind(const LightRecord *light) { return light->kind; }
uint32_t Light_GetColour(const LightRecord *light) { return light->colour; }
void Light_SetColour(LightRecord *light, uint32_t colour) { light->colour = colour, Changed(light); }
void Light_GetPosition(const LightRecord *light, Vector4 *out) { *out = light->position; }
void Light_SetPosition(LightRecord *light, const Vector4 *position) { light->position = *position, Changed(light); }
void Light_GetDirection(const LightRecord *light, Vector4 *out) { *out = light->direction; }
void Light_SetDirection(LightRecord *light, const Vector4 *direction) { light->direction = *direction, Changed(light); }
float Light_GetRange(const LightRecord *light) { return light->range; }
void Light_SetRange(LightRecord *light, float range) { light->range = range, Changed(light); }

void Light_GetAttenuation(const LightRecord *light, float *a0, float *a1, float *a2)
{
    if (a0) *a0 = light->attenuation[0];
    if (a1) *a1 = light->attenuation[1];
    if (a2) *a2 = light->attenuation[2];
}

void Light_SetAttenuation(LightRecord *light, float a0, float a1, float a2)
{
    light->attenuation[0] = a0, light->attenuation[1] = a1, light->attenuation[2] = a2;
    Changed(light);
}

float Light_GetInnerAngle(const LightRecord *light) { return light->innerAngle; }
void Light_SetInnerAngle(LightRecord *light, float radians) { light->innerAngle = radians, Changed(light); }
float Light_GetOuterAngle(const LightRecord *light) { return light->outerAngle; }
void Light_SetOuterAngle(LightRecord *light, float radians) { light->outerAngle = radians, Changed(light); }

// Sends ambient and light colours to the shader constants and the whole light setup to the device.
// It leaves the changed flag set, because Light_SetObjectMatrix still needs it to know that
// positions are out of date.
void Light_Apply(int skipConstants)
{
    if (!s.initialised) return;
    // With no change but colours not yet uploaded, as after a call that skipped constants, the
    // code goes on: it fills the constants and returns before the device part.
    if (s.changed) s.coloursUploaded = 0;
    else if (s.coloursUploaded) return;
    if (Graphics_UseVertexShaders() && !skipConstants) {
        // Ambient goes to register 7 and the lights start at 8. Only the first register of each
        // light's block is written here; Light_SetObjectMatrix fills the rest.
        float c[4];
        Colour(s.ambient, c);
        Shader_SetConstants(1, 7, c, 1);
        LightRecord *ordered[LIGHT_MAX_ACTIVE];
        int n = Ordered(ordered), reg = 8;
        for (int i = 0; i < n; ++i) {
            Colour(ordered[i]->colour, c);
            Shader_SetConstants(1, reg, c, 1);
            reg += Registers(ordered[i]->kind);
        }
        s.coloursUploaded = 1;
    }
    if (!s.changed) return;
    RenderState_SetAmbient(s.ambient);
    GpuDevice *d = Graphics_GetDevice();
    if (!d) return;
    // All slots are visited, so those past the active count are switched off and no light from an
    // earlier setup stays on. Device slots follow the active list, not the register order.
    for (int i = 0; i < LIGHT_MAX_ACTIVE; ++i) {
        if (i >= s.activeCount) {
            d->LightEnable(i, 0);
            continue;
        }
        const LightRecord *l = s.active[i];
        GpuLight g;
        memset(&g, 0, sizeof g);
        g.type = l->kind == LIGHT_DIRECTIONAL ? GPU_LIGHT_DIRECTIONAL : l->kind == LIGHT_POINT ? GPU_LIGHT_POINT
                                                                                             : GPU_LIGHT_SPOT;
        // Alpha is fixed at 1 here, while the shader constants carry the alpha of the light's
        // colour.
        g.diffuse = GpuColorValue{(float)Light_ColourRed(l->colour) / 255.0f,
                                  (float)Light_ColourGreen(l->colour) / 255.0f,
                                  (float)Light_ColourBlue(l->colour) / 255.0f, 1.0f};
        g.specular = g.diffuse;
        if (l->kind != LIGHT_DIRECTIONAL) {
            g.position[0] = l->position.x, g.position[1] = l->position.y, g.position[2] = l->position.z;
            g.range = l->range;
            g.attenuation0 = l->attenuation[0];
            g.attenuation1 = l->attenuation[1];
            g.attenuation2 = l->attenuation[2];
        }
        if (l->kind != LIGHT_POINT) {
            g.direction[0] = l->direction.x, g.direction[1] = l->direction.y, g.direction[2] = l->direction.z;
        }
        if (l->kind == LIGHT_SPOT) {
            g.falloff = 1.0f;
            g.theta = l->innerAngle;
            g.phi = l->outerAngle;
        }
        d->SetLight(i, &g);
        d->LightEnable(i, 1);
    }
}

// Brings the lights into the object's own space, so a shader can light untransformed vertices. The
// normalise state is set on every call, before the early return, because it depends on the object
// and not on the lights.
void Light_SetObjectMatrix(const Matrix *matrix, int scaled, int skipConstants)
{
    if (!s.initialised || !matrix) return;
    RenderState_SetNormalizeNormals(scaled ? 1u : 0u);
    // The matrices are compared byte by byte. The same matrix is still worked through again if a
    // light changed or the last call skipped the constants.
    if (memcmp(matrix, &s.objectMatrix, sizeof(Matrix)) == 0 && s.positionsUploaded && !s.changed) return;
    s.objectMatrix = *matrix;
    // The change is used up even when constants are skipped below; positionsUploaded at 0 then
    // makes a later call that wants them do the work.
    s.changed = 0;
    s.positionsUploaded = 0;
    if (!Graphics_UseVertexShaders() || skipConstants) return;
    Matrix toObject, dirs;
    if (scaled) {
        Camera_MatrixInverse(&toObject, matrix);
        // Directions: the transposed matrix of the normalised axes.
        Matrix axes = *matrix;
        for (int r = 0; r < 3; ++r) {
            float *row = &axes.m[r * 4];
            float len = sqrtf(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
            // An axis of length zero is left as it is, which avoids dividing by zero.
            if (len > 0.0f) row[0] /= len, row[1] /= len, row[2] /= len;
        }
        axes.m[12] = axes.m[13] = axes.m[14] = 0.0f;
        Camera_MatrixTranspose(&dirs, &axes);
        dirs.m[3] = dirs.m[7] = dirs.m[11] = 0.0f;
        dirs.m[12] = dirs.m[13] = dirs.m[14] = 0.0f;
        dirs.m[15] = 1.0f;
    } else {
        // Without scale the inverse's rotation part is already right for directions, so it is
        // reused with the translation removed.
        MathFunctions_MatrixInverseRigid(&toObject, matrix);
        dirs = toObject;
        dirs.m[12] = dirs.m[13] = dirs.m[14] = 0.0f;
    }
    float h = 1.0f;
    // h is how long one world unit is in object space: a uniform scale of 2 gives 0.5.
    if (scaled) h = sqrtf(toObject.m[0] * toObject.m[0] + toObject.m[1] * toObject.m[1] + toObject.m[2] * toObject.m[2]);
    LightRecord *ordered[LIGHT_MAX_ACTIVE];
    int n = Ordered(ordered), reg = 8;
    for (int i = 0; i < n; ++i) {
        const LightRecord *l = ordered[i];
        float att[4] = {l->attenuation[0], l->attenuation[1], l->attenuation[2], l->range};
        // Distances shrink by h in object space, so the factors grow to match. With h at 0.5, a
        // linear factor of 0.1 becomes 0.2, a quadratic one of 0.01 becomes 0.04 and a range of 10
        // becomes 5; world distance 4 is then 2, and 0.2 times 2 still gives 0.4.
        if (scaled && h != 0.0f) att[1] /= h, att[2] /= h * h, att[3] *= h;
        Vector4 v;
        if (l->kind == LIGHT_DIRECTIONAL) {
            // Negated so that the vector points towards the light; a spot's direction below is
            // sent as stored.
            Vector4 neg{-l->direction.x, -l->direction.y, -l->direction.z, -l->direction.w};
            Direction(&v, &neg, &dirs);
            Shader_SetConstants(1, reg + 1, &v.x, 1);
        } else if (l->kind == LIGHT_POINT) {
            Vector4 p{l->position.x, l->position.y, l->position.z, 1.0f};
            Camera_TransformPoint(&v, &p, &toObject);
            Shader_SetConstants(1, reg + 1, &v.x, 1);
            Shader_SetConstants(1, reg + 2, att, 1);
        } else {
            // The angles are full cone angles, so half of each is measured from the axis.
            float co = cosf(l->outerAngle * 0.5f), ci = cosf(l->innerAngle * 0.5f);
            Direction(&v, &l->direction, &dirs);
            v.w = co;
            Shader_SetConstants(1, reg + 1, &v.x, 1);
            Vector4 p{l->position.x, l->position.y, l->position.z, 1.0f};
            Camera_TransformPoint(&v, &p, &toObject);
            // One over the gap between the cosines, so a cosine minus co, times this, runs from 0
            // at the outer edge to 1 at the inner. Angles of 90 and 60 degrees give 1 / (0.866 -
            // 0.707), about 6.3. Equal angles store 0 instead of dividing by zero.
            v.w = ci - co != 0.0f ? 1.0f / (ci - co) : 0.0f;
            Shader_SetConstants(1, reg + 2, &v.x, 1);
            Shader_SetConstants(1, reg + 3, att, 1);
        }
        // Has to advance exactly as the loop in Light_Apply does, or a light's colour and position
        // would land in different blocks.
        reg += Registers(l->kind);
    }
    s.positionsUploaded = 1;
}
