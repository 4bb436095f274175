/*
 * Draws rain as line streaks in a box kept in front of the camera, plus large drops that slide
 * across the screen. One shared state block holds the settings, the shader constants, the streak
 * vertices and the lens drops; Init fills it and DeInit empties it. Each Update advances a wrapped
 * clock and a wrapped rain offset. RenderRain turns them and the camera into constants that place
 * the streaks, whose vertices never change after Init. RenderLensDrops projects the same rain
 * velocity to the screen to find which way its drops run, and moves them at most once per Update.
 */
#include "game/world/fx/FxWeather.h"

#include "Core/file/File.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/system/Heap.h"
#include "Core/system/Random.h"
#include "game/common/DataReport.h"
#include "game/common/DeviceAccess.h"
#include "game/common/FileWrapper.h"
#include "game/common/MemCheck.h"
#include "game/match/FrameTiming.h"
#include "game/presentation/replay/Replay.h"
#include "game/world/fx/FxManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr float TWO_PI = 2.0f * MATHFUNCTIONS_PI;
// Depth at which the screen centre is turned into a world point when the lens drops look for the
// rain's direction on screen.
constexpr float LENS_PROBE_DEPTH = 1000.0f;

struct State {
    int initialised;
    FxWeatherParams p;
    // Width of the view at boxDepth for the angle boxFov; box is this width times boxFactor.
    float extent;
    float box;
    float invBox;
    Vector4 velocity;
    // How far the rain has travelled, kept within one box length per axis so that it stays precise
    // however long it rains.
    Vector4 offset;
    float clock;
    int rainOn;
    // Set by Update and cleared by RenderLensDrops, so that drawing again without an Update does
    // not move the lens drops a second time.
    int lensFlag;
    float randomStep;
    float constants[FXWEATHER_CONSTANTS][4];
    FxRainVertex *vertices;
    GpuVertexBuffer *buffer;
    GpuVertexDecl *declaration;
    ShaderRecord *shader;
    FxLensDrop *drops;
    Blitter2DQuad *quads;
    int lensDropsDrawn;
    TextureRecord *lensTextures[FXWEATHER_LENS_TEXTURES];
};
State s;
MemCheckSection s_initSection, s_deinitSection;

// Gives a fraction from 0 up to but not including 1. It needs randomStep, so Init must set that
// before anything random is placed.
float Rnd() { return (float)(Random_Get(0) % FXWEATHER_RANDOM_RESOLUTION) * s.randomStep; }

void SetConstant(int which, float x, float y, float z, float w)
{
    s.constants[which][0] = x, s.constants[which][1] = y, s.constants[which][2] = z, s.constants[which][3] = w;
}

// std::fmod keeps the sign of its input, so a negative remainder is lifted by one range: -1 in a
// range of 4 becomes 3. A zero or negative range gives 0 rather than a division by zero.
float WrapInto(float v, float range)
{
    if (range <= 0.0f) return 0.0f;
    v = std::fmod(v, range);
    if (v < 0.0f) v += range;
    return v;
}

// Builds two vertices per drop and copies them to a device buffer. Without a device the array in
// memory still exists, and RenderRain draws nothing because there is no buffer.
void FillDrops()
{
    int n = s.p.dropCount;
    s.vertices = new FxRainVertex[(size_t)n * 2];
    float b = s.box;
    for (int i = 0; i < n; i++) {
        float px = Rnd() * b, py = Rnd() * b, pz = Rnd() * b;
        float o[3];
        // Rounds each component down to a whole multiple of box / FXWEATHER_WRAP. Multiplied by a
        // full FXWEATHER_WRAP of clock time it then gives a whole number of boxes, so a drop moved
        // by it meets no jump when the clock returns to 0.
        for (float &c : o)
            c = b > 0.0f ? std::floor((Rnd() - 0.5f) * s.p.streakSpread * FXWEATHER_WRAP / b) * b / FXWEATHER_WRAP : 0.0f;
        // Both ends of a streak share position and offset; just the colour and the final 0 or 1
        // tell the bottom from the top.
        s.vertices[i * 2] = FxRainVertex{px, py, pz, s.p.bottomColour, o[0], o[1], o[2], 0.0f};
        s.vertices[i * 2 + 1] = FxRainVertex{px, py, pz, s.p.topColour, o[0], o[1], o[2], 1.0f};
    }
    GpuDevice *d = Graphics_HasDevice() ? Graphics_GetDevice() : nullptr;
    if (!d) return;
    DeviceAccess_Begin();
    uint32_t bytes = (uint32_t)n * 2 * FXWEATHER_VERTEX_BYTES;
    if (d->CreateVertexBuffer(bytes, 0, 0, GPU_POOL_MANAGED, &s.buffer) == GPU_OK && s.buffer) {
        void *out = nullptr;
        if (d->LockVertexBuffer(s.buffer, 0, bytes, &out, 0) == GPU_OK && out) {
            memcpy(out, s.vertices, bytes);
            d->UnlockVertexBuffer(s.buffer);
        }
    }
    // These byte offsets must match FxRainVertex, because the array is copied to the buffer as raw
    // memory: 12 bytes of position, 4 of colour, 12 of offset and 4 for the end marker.
    static const GpuVertexElement elements[] = {
        {0, 0, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_POSITION, 0},
        {0, 12, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
        {0, 16, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_TEXCOORD, 0},
        {0, 28, GPU_DECLTYPE_FLOAT1, 0, GPU_DECLUSAGE_TEXCOORD, 1},
        GPU_DECL_END,
    };
    d->CreateVertexDeclaration(elements, &s.declaration);
    DeviceAccess_End();
}

void LoadShader()
{
    // The shader is read once: a missing or unreadable file leaves the
    // streaks off with a report instead of retrying for ever.
    if (!File_Exists(FXWEATHER_SHADER_FILE)) {
        DataReport_File("Rain", FXWEATHER_SHADER_FILE, "missing: no rain streaks are drawn");
        return;
    }
    uint32_t size = 0;
    void *code = FileWrapper_LoadFile(FXWEATHER_SHADER_FILE, &size, 1);
    if (!code || size == 0) {
        DataReport_File("Rain", FXWEATHER_SHADER_FILE, "unreadable: no rain streaks are drawn");
        if (code) Heap_Free(code);
        return;
    }
    s.shader = Shader_Create(1, nullptr, 0, code, size, "Shaders\\Rain.vso");
    Heap_Free(code);
    if (!s.shader) DataReport_File("Rain", FXWEATHER_SHADER_FILE, "refused by the device: no rain streaks are drawn");
}

// Starts a drop just outside the edge it will move in from. dx and dy must be a unit direction,
// since |dx| serves as the chance of using a side edge: for (0.6, -0.8) about 60% start at the
// left and the rest at the bottom.
void PlaceLensDrop(FxLensDrop &d, float w, float h, float m, float dx, float dy)
{
    float r = Rnd();
    if (Rnd() < std::fabs(dx)) {
        d.x = dx > 0.0f ? -m : w + m;
        d.y = Rnd() * h;
    } else {
        d.x = Rnd() * w;
        d.y = dy > 0.0f ? -m : h + m;
    }
    // The half sizes are stored negative, and width and height are drawn separately. With the
    // heavy defaults each lies between 64 and 69 pixels, less than the margin m of 74, so a new
    // drop starts out of sight.
    d.a = -(s.p.lensDropBaseSize + s.p.lensDropSizeSpread * r / 2.0f);
    d.c = -(s.p.lensDropBaseSize + s.p.lensDropSizeSpread * Rnd() / 2.0f);
    d.active = 1;
}

// Switches on about half of the drops, scattered over the screen, so that rain does not begin with
// an empty lens. The rest wait for RenderLensDrops to place them.
void InitLensDrops()
{
    uint32_t w = Graphics_GetWidth(), h = Graphics_GetHeight();
    for (int i = 0; i < s.p.lensDropCount; i++) {
        FxLensDrop &d = s.drops[i];
        d = FxLensDrop{};
        if (Random_Get(0) & 1) {
            d.active = 1;
            // The test for zero avoids a modulo by zero when the screen has no size.
            d.x = w ? (float)(Random_Get(0) % w) : 0.0f;
            d.y = h ? (float)(Random_Get(0) % h) : 0.0f;
            d.a = -(s.p.lensDropBaseSize + s.p.lensDropSizeSpread * Rnd() / 2.0f);
            d.c = -(s.p.lensDropBaseSize + s.p.lensDropSizeSpread * Rnd() / 2.0f);
        }
    }
}

} // namespace

void FxWeather_GetDefaultParams(FxWeatherParams *out, int rainLevel)
{
    if (!out) return;
    memset(out, 0, sizeof(*out));
    // Any level other than light or heavy leaves the record all zero, and Init then turns no rain
    // on.
    if (rainLevel != FXRAIN_LIGHT && rainLevel != FXRAIN_HEAVY) return;
    int heavy = rainLevel == FXRAIN_HEAVY;
    out->dropCount = heavy ? 512 : 128;
    out->topColour = 0x00606060;
    out->bottomColour = 0xFF606060;
    out->wrapRange = FXWEATHER_WRAP;
    out->unused = 5.0f;
    out->boxFov = 2.0944f;
    out->fallSpeed = heavy ? 25.0f : 15.0f;
    out->driftSpeed = 1.0f;
    out->streakSpread = 5.0f;
    out->boxDepth = 4.0f;
    out->boxFactor = 1.1f;
    out->randomResolution = FXWEATHER_RANDOM_RESOLUTION;
    out->lensDropCount = heavy ? 10 : 4;
    out->lensDropSpeed = heavy ? 4096.0f : 2560.0f;
    out->lensDropBaseSize = heavy ? 64.0f : 48.0f;
    out->lensDropSizeSpread = 10.0f;
    out->lensDropChance = 0.2f;
    out->lensDropColour = 0xFF808080;
}

void FxWeather_Init(const FxWeatherParams *params)
{
    MemCheck_BeginSection(&s_initSection, "FxWeather_Init");
    // This forgets the old pointers without freeing them, so a second Init needs a DeInit first.
    memset(&s, 0, sizeof(s));
    if (params) s.p = *params;
    else FxWeather_GetDefaultParams(&s.p, FXRAIN_NONE);
    // The counts size the arrays below, so they are limited before anything is allocated.
    if (s.p.dropCount < 0) s.p.dropCount = 0;
    if (s.p.dropCount > FXWEATHER_MAX_DROPS) s.p.dropCount = FXWEATHER_MAX_DROPS;
    if (s.p.lensDropCount < 0) s.p.lensDropCount = 0;
    if (s.p.lensDropCount > FXWEATHER_MAX_LENS_DROPS) s.p.lensDropCount = FXWEATHER_MAX_LENS_DROPS;
    // With the default boxFov of 2.0944 and boxDepth of 4, the tangent is about 1.732 and the
    // extent about 13.86; the factor 1.1 makes the box about 15.24.
    s.extent = std::tan(s.p.boxFov / 2.0f) * s.p.boxDepth * 2.0f;
    s.box = s.extent * s.p.boxFactor;
    s.invBox = s.box != 0.0f ? 1.0f / s.box : 0.0f;
    s.offset = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    s.randomStep = 1.0f / (float)FXWEATHER_RANDOM_RESOLUTION;
    if (s.p.dropCount != 0) {
        s.rainOn = 1;
        // The sideways drift gets one random heading here and keeps it until the next Init; its
        // speed is driftSpeed whatever the angle.
        float angle = Rnd() * TWO_PI;
        s.velocity = Vector4{s.p.driftSpeed * std::cos(angle), -s.p.fallSpeed, -s.p.driftSpeed * std::sin(angle), 0.0f};
        SetConstant(FXRAINC_DEPTH, 0.0f, 0.0f, s.box + s.p.boxDepth, s.invBox);
        FillDrops();
        LoadShader();
        SetConstant(FXRAINC_ZERO, 0.0f, 0.0f, 0.0f, 0.0f);
        SetConstant(FXRAINC_ONE, 1.0f, 1.0f, 1.0f, 1.0f);
        SetConstant(FXRAINC_BOX, s.box, s.box, s.box, 0.0f);
        SetConstant(FXRAINC_INV_BOX, s.invBox, s.invBox, s.invBox, 0.0f);
        SetConstant(FXRAINC_VELOCITY, s.velocity.x, s.velocity.y, s.velocity.z, 0.0f);
    }
    s.clock = 0.0f;
    s.lensFlag = 0;
    if (s.p.lensDropCount != 0) {
        s.rainOn = 1;
        s.drops = new FxLensDrop[s.p.lensDropCount]();
        s.quads = new Blitter2DQuad[s.p.lensDropCount]();
        InitLensDrops();
    }
    for (int i = 0; i < FXWEATHER_LENS_TEXTURES; i++) {
        char name[16];
        snprintf(name, sizeof(name), "FX_rain%d", i + 1);
        s.lensTextures[i] = Texture_Find(name);
    }
    s.initialised = 1;
    MemCheck_EndSection(&s_initSection);
}

void FxWeather_DeInit()
{
    MemCheck_BeginSection(&s_deinitSection, "FxWeather_DeInit");
    delete[] s.vertices;
    delete[] s.drops;
    delete[] s.quads;
    if (s.shader) Shader_Destroy(s.shader);
    GpuDevice *d = Graphics_HasDevice() ? Graphics_GetDevice() : nullptr;
    if (d) {
        if (s.declaration) d->Release(s.declaration);
        if (s.buffer) d->Release(s.buffer);
    }
    // Clears the pointers and the initialised flag together, so the getters report nothing and a
    // repeated DeInit finds nothing to free.
    memset(&s, 0, sizeof(s));
    MemCheck_EndSection(&s_deinitSection);
    MemCheck_IsBalanced(&s_initSection, &s_deinitSection);
}

int FxWeather_IsInitialised() { return s.initialised; }
int FxWeather_IsRainOn() { return s.initialised && s.rainOn; }

void FxWeather_Update()
{
    if (!FxWeather_IsRainOn()) return;
    float dt = (float)FrameTiming_GetMsPerFrame() * 0.001f * Replay_GetAnimationRate();
    s.clock = WrapInto(s.clock + dt, FXWEATHER_WRAP);
    SetConstant(FXRAINC_TIME, s.clock, s.clock, s.clock, s.clock);
    if (s.p.dropCount > 0) {
        // Falling rain has a negative y velocity, so the offset wraps from the top: from 0, at -25
        // for 0.02 s, it reaches -0.5 and is stored as about 14.74 in a box of 15.24.
        s.offset.x = WrapInto(s.offset.x + s.velocity.x * dt, s.box);
        s.offset.y = WrapInto(s.offset.y + s.velocity.y * dt, s.box);
        s.offset.z = WrapInto(s.offset.z + s.velocity.z * dt, s.box);
    }
    s.lensFlag = 1;
}

void FxWeather_RenderRain()
{
    if (!FxWeather_IsRainOn() || s.p.dropCount == 0) return;
    CameraRecord *camera = Camera_GetCurrent();
    GpuDevice *d = Graphics_HasDevice() ? Graphics_GetDevice() : nullptr;
    if (!camera || !d) return;
    // Each setter hands back the value it replaces, and these are put back at the end. Any early
    // return has to stay above this point, or the changed states would leak into later drawing.
    uint32_t blend = RenderState_SetAlphaBlendEnable(1);
    uint32_t src = RenderState_SetSrcBlend(GPU_BLEND_SRCALPHA);
    uint32_t dst = RenderState_SetDestBlend(GPU_BLEND_INVSRCALPHA);
    uint32_t op = RenderState_SetBlendOp(GPU_BLENDOP_ADD);
    uint32_t colourOp0 = RenderState_SetColorOp(0, GPU_TOP_SELECTARG1);
    uint32_t colourArg0 = RenderState_SetColorArg1(0, GPU_TA_DIFFUSE);
    uint32_t alphaOp0 = RenderState_SetAlphaOp(0, GPU_TOP_SELECTARG1);
    uint32_t alphaArg0 = RenderState_SetAlphaArg1(0, GPU_TA_DIFFUSE);
    uint32_t colourOp1 = RenderState_SetColorOp(1, GPU_TOP_DISABLE);
    uint32_t zwrite = RenderState_SetZWriteEnable(0);
    float frame = FxManager_GetFrameSeconds() * 0.001f;
    SetConstant(FXRAINC_FRAME, frame, frame, frame, frame);
    Matrix identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    Camera_SetWorldMatrix(&identity, 0);
    Vector4 p, dir;
    Camera_GetPosition(camera, &p);
    Camera_GetForward(camera, &dir);
    float fov = Camera_GetFov(camera);
    float nearClip = 0.0f, farClip = 0.0f;
    Camera_GetClip(camera, &nearClip, &farClip);
    float t = std::tan(fov / 2.0f);
    // Distance at which the current view is as wide as the extent. For an extent of 13.86 and a 90
    // degree view it is 6.93; a narrower view pushes the box further away, so the box keeps its
    // apparent size under zoom.
    float along = t != 0.0f ? s.extent / 2.0f / t : 0.0f;
    Vector4 c = {p.x + dir.x * along, p.y + dir.y * along, p.z + dir.z * along, 1.0f};
    float half = s.box / 2.0f;
    Vector4 corner = {c.x - half, c.y - half, c.z - half, 1.0f};
    SetConstant(FXRAINC_CORNER, corner.x, corner.y, corner.z, 1.0f);
    // The streaks fade out towards the far side of the box, measured from
    // the near clip.
    SetConstant(FXRAINC_DEPTH, 0.0f, 0.0f, along + nearClip + s.box, s.invBox);
    // The origin becomes the rain offset plus a whole number of boxes, at or just below the
    // corner. With a box of 10, an offset of 4 and a corner of 23, the phase is 9 and the origin
    // 14. If the camera moves the corner to 25 the origin steps to 24, so the pattern stays fixed
    // in the world instead of following the camera.
    float phase[3] = {WrapInto(corner.x - s.offset.x, s.box), WrapInto(corner.y - s.offset.y, s.box),
                      WrapInto(corner.z - s.offset.z, s.box)};
    SetConstant(FXRAINC_ORIGIN, corner.x - phase[0], corner.y - phase[1], corner.z - phase[2], 1.0f);
    int32_t value = 0;
    ShaderRecord *previous = s.shader ? Shader_Select(s.shader, 0) : nullptr;
    (void)value;
    if (s.shader && s.buffer && s.declaration) {
        // SetConstant writes to memory alone; this one call sends the whole table, so every
        // constant must be set before it. The FXRAINC_ indices are therefore also the register
        // order.
        Shader_SetConstants(1, FXWEATHER_FIRST_REGISTER, &s.constants[0][0], FXWEATHER_CONSTANTS);
        Shader_SetDeclaration(s.declaration);
        d->SetStreamSource(0, s.buffer, 0, FXWEATHER_VERTEX_BYTES);
        d->DrawPrimitive(GPU_PT_LINELIST, 0, (uint32_t)s.p.dropCount);
    }
    if (s.shader) Shader_Select(previous, 0);
    RenderState_SetColorOp(0, colourOp0);
    RenderState_SetColorArg1(0, colourArg0);
    RenderState_SetAlphaOp(0, alphaOp0);
    RenderState_SetAlphaArg1(0, alphaArg0);
    RenderState_SetColorOp(1, colourOp1);
    RenderState_SetZWriteEnable(zwrite);
    RenderState_SetBlendOp(op);
    RenderState_SetSrcBlend(src);
    RenderState_SetDestBlend(dst);
    RenderState_SetAlphaBlendEnable(blend);
}

// Moves and draws the lens drops. Nothing is drawn during a replay, and the drawn count is reset
// first so that an early return reports 0.
void FxWeather_RenderLensDrops()
{
    s.lensDropsDrawn = 0;
    if (!FxWeather_IsRainOn() || s.p.lensDropCount == 0 || Replay_IsActive()) return;
    CameraRecord *camera = Camera_GetCurrent();
    if (!camera) return;
    float dt = FxManager_GetFrameSeconds() * 0.001f * Replay_GetAnimationRate();
    float w = (float)Graphics_GetWidth(), h = (float)Graphics_GetHeight();
    Vector4 centre = {w / 2.0f, h / 2.0f, LENS_PROBE_DEPTH, 1.0f}, world, moved, screen;
    // Takes a world point at the screen centre, moves it by one second of rain velocity and
    // projects both points; their difference is the rain's direction on screen.
    Camera_UnprojectFromScreen(camera, &world, &centre);
    moved = Vector4{world.x + s.velocity.x, world.y + s.velocity.y, world.z + s.velocity.z, 1.0f};
    Camera_ProjectToScreen(camera, &screen, &moved);
    Camera_ProjectToScreen(camera, &centre, &world);
    float dx = screen.x - centre.x, dy = screen.y - centre.y;
    // Looking almost straight along the rain gives no usable direction, and the division by the
    // length below could be by zero. The drops keep their places but are not drawn.
    if (std::fabs(dx) <= FXWEATHER_SCREEN_DELTA_MIN && std::fabs(dy) <= FXWEATHER_SCREEN_DELTA_MIN) {
        s.lensFlag = 0;
        return;
    }
    float len = std::sqrt(dx * dx + dy * dy);
    dx /= len, dy /= len;
    float stepX = dx * s.p.lensDropSpeed * dt, stepY = dy * s.p.lensDropSpeed * dt;
    float m = s.p.lensDropBaseSize + s.p.lensDropSizeSpread;
    for (int i = 0; i < s.p.lensDropCount && s.lensFlag; i++) {
        FxLensDrop &d = s.drops[i];
        if (d.active) {
            d.x += stepX, d.y += stepY;
            if (d.x < -m || d.x > w + m || d.y < -m || d.y > h + m) d.active = 0;
        } else if (Rnd() < s.p.lensDropChance) {
            PlaceLensDrop(d, w, h, m, dx, dy);
        }
    }
    uint32_t zwrite = RenderState_SetZWriteEnable(0);
    for (int i = 0; i < s.p.lensDropCount; i++) {
        const FxLensDrop &d = s.drops[i];
        if (!d.active) continue;
        Blitter2DQuad &q = s.quads[i];
        // As a and c are negative, corner 0, with u and v of 0, lies at the larger x and y.
        float xs[4] = {d.x - d.a, d.x + d.a, d.x - d.a, d.x + d.a};
        float ys[4] = {d.y - d.c, d.y - d.c, d.y + d.c, d.y + d.c};
        for (int k = 0; k < 4; k++) {
            q.colour[k] = s.p.lensDropColour;
            q.x[k] = xs[k], q.y[k] = ys[k];
            q.u[k] = (float)(k & 1), q.v[k] = (float)(k >> 1);
        }
        q.z = 0.0f;
        // The texture follows from the slot number, so a drop keeps its picture, and neighbouring
        // slots may need different ones; hence one draw per quad.
        Texture_Set(s.lensTextures[i % FXWEATHER_LENS_TEXTURES], 0);
        Blitter2D_DrawQuads(&q, 1);
        s.lensDropsDrawn++;
    }
    RenderState_SetZWriteEnable(zwrite);
    s.lensFlag = 0;
}

// Reads the angle from the record but stores the result in the shared state; the record itself is
// not changed.
void FxWeather_SetBox(FxWeatherParams *record, float distance, float factor)
{
    if (!record) return;
    float extent = 2.0f * std::tan(record->boxFov / 2.0f) * distance;
    s.extent = extent;
    s.box = extent * factor;
    s.invBox = s.box != 0.0f ? 1.0f / s.box : 0.0f;
}

// The same distance RenderRain uses to place the box; 0 without a camera or with a zero view
// angle.
float FxWeather_GetScreenScale(CameraRecord *camera)
{
    float t = camera ? std::tan(Camera_GetFov(camera) / 2.0f) : 0.0f;
    return t != 0.0f ? s.extent / 2.0f / t : 0.0f;
}

float FxWeather_Tan(float x) { return std::tan(x); }
float FxWeather_TanStd(float x) { return std::tan(x); }

float FxWeather_GetBoxSize() { return s.box; }
float FxWeather_GetClock() { return s.clock; }
Vector4 FxWeather_GetOffset() { return s.offset; }
Vector4 FxWeather_GetVelocity() { return s.velocity; }
const float *FxWeather_GetConstants() { return &s.constants[0][0]; }
// The array stays owned by this layer and is gone after DeInit. The count is in vertices, two per
// drop.
const FxRainVertex *FxWeather_GetDropVertices(int *count)
{
    if (count) *count = s.vertices ? s.p.dropCount * 2 : 0;
    return s.vertices;
}
const FxLensDrop *FxWeather_GetLensDrops(int *count)
{
    if (count) *count = s.drops ? s.p.lensDropCount : 0;
    return s.drops;
}
int FxWeather_HasShader() { return s.shader != nullptr; }
int FxWeather_GetLensDropsDrawn() { return s.lensDropsDrawn; }
