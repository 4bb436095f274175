/*
 * Keeps a table of lamp groups and turns it each frame into camera-facing quads that are drawn
 * additively. Groups arrive through FxLights_AddGroup, which thins the lamps and derives their
 * sizes and one direction per group. FxLights_BuildQuads then culls the lamps and fills the
 * parallel arrays in the shared state, of which the first s.visible entries count. The three
 * render passes only read those entries, so the build has to run before them. The mask pass has to
 * come before the glow pass, which tests the stencil bit it leaves and puts back the write mask it
 * saved.
 */
#include "game/world/fx/FxLights.h"

#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "game/common/MemCheck.h"
#include "game/world/fx/FxEditor.h"
#include "game/world/fx/FxManager.h"

#include <cmath>
#include <cstring>

namespace {

// Group kinds are the node type less 5, so this is node type 6, the lowest that FxLights_AddGroup
// accepts.
constexpr int CORONA_KIND_FLASH = 1;
// Colour-write bits: red 1, green 2, blue 4 (alpha 8 left out).
constexpr uint32_t WRITE_RGB = 0x7;

// The quad, texture and rectangle arrays run in parallel: entry e describes the same lamp in each,
// and all hold capacity entries. They are owned here and freed by FxLights_DeInit, as are the
// groups and their lamps.
struct State {
    int initialised;
    FxLightsTuning tuning;
    FxLightGroup *groups;
    int groupCount;
    int capacity;
    Blitter3DQuad *coronas;
    Blitter3DQuad *masks;
    int *coronaTexture;
    float (*rects)[4];
    int visible;
    // Stencil write mask found by the mask pass, kept across calls until the glow pass restores
    // it; it means something only while maskHeld is set.
    uint32_t savedWriteMask;
    int maskHeld;
};
State s;
MemCheckSection s_initSection;

float Dot(const Vector4 &a, const Vector4 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero-length vector comes back as zero instead of dividing by zero; callers then see a dot
// product of 0 with everything. The w component is cleared in both cases.
Vector4 Normalise(Vector4 v)
{
    float l = std::sqrt(Dot(v, v));
    if (l > 0.0f) v.x /= l, v.y /= l, v.z /= l;
    v.w = 0.0f;
    return v;
}

float Frac(float x) { return x - std::floor(x); }

// Transforms a point as a row vector, divides by w and maps -1..1 to the viewport, with y flipped
// because screen rows run downwards. With a 1280 by 720 viewport at the origin, x/w = 0.5 and y/w
// = 0.5 land at 960, 180.
void Project(CameraRecord *camera, const Vector4 &p, float vx, float vy, float vw, float vh, float *sx, float *sy)
{
    const Matrix *m = Camera_GetViewProjectionMatrix(camera);
    float x = p.x * m->m[0] + p.y * m->m[4] + p.z * m->m[8] + m->m[12];
    float y = p.x * m->m[1] + p.y * m->m[5] + p.z * m->m[9] + m->m[13];
    float w = p.x * m->m[3] + p.y * m->m[7] + p.z * m->m[11] + m->m[15];
    // Avoids a division by zero or a mirrored result for points at or behind the eye plane.
    if (w < 1e-6f) w = 1e-6f;
    *sx = vx + (x / w * 0.5f + 0.5f) * vw;
    *sy = vy + (0.5f - y / w * 0.5f) * vh;
}

// Builds a square around the lamp from the two camera diagonals, g1 = up - right and g2 = up +
// right. The corners are +g1, +g2, -g2 and -g1, so size is half the side: 20 gives a quad 40 units
// wide.
void FillQuad(Blitter3DQuad &q, const FxLamp &l, const Vector4 &g1, const Vector4 &g2, float size, uint32_t colour)
{
    // Top left, top right, bottom left, bottom right, as the texture
    // coordinates run (u 0 1 0 1, v 0 0 1 1).
    const float sign1[4] = {1, 0, 0, -1}, sign2[4] = {0, 1, -1, 0};
    for (int c = 0; c < 4; c++) {
        q.corner[c][0] = l.x + (g1.x * sign1[c] + g2.x * sign2[c]) * size;
        q.corner[c][1] = l.y + (g1.y * sign1[c] + g2.y * sign2[c]) * size;
        q.corner[c][2] = l.z + (g1.z * sign1[c] + g2.z * sign2[c]) * size;
        q.corner[c][3] = 1.0f;
        q.colour[c] = colour;
    }
    q.u[0] = 0, q.u[1] = 1, q.u[2] = 0, q.u[3] = 1;
    q.v[0] = 0, q.v[1] = 0, q.v[2] = 1, q.v[3] = 1;
}

// Shared gate of the render passes; with no visible lamps they leave the render states untouched.
bool DrawOn() { return s.initialised && s.tuning.drawLights && s.visible > 0; }

} // namespace

void FxLights_Init()
{
    MemCheck_BeginSection(&s_initSection, "FxLights_Init");
    s.groups = nullptr;
    s.groupCount = 0;
    s.visible = 0;
    // The defaults must be in place before the editor items are added, since those items hold
    // pointers into s.tuning and edit it directly.
    s.tuning = FxLightsTuning{0, 40.0f, 1, 1, 0.2f};
    uint8_t page = FxEditor_AddPage("Lights");
    FxEditor_AddSwitch(page, "Draw lights", &s.tuning.drawLights);
    FxEditor_AddFloat(page, "Light Size Max", &s.tuning.sizeMax, 500.0f, 1.0f, 2.0f);
    FxEditor_AddSwitch(page, "Use scale from camera pos", &s.tuning.scaleFromPosition);
    FxEditor_AddSwitch(page, "Use scale from camera direction", &s.tuning.scaleFromDirection);
    FxEditor_AddFloat(page, "Scale from camera direction minimum", &s.tuning.directionMinimum, 1.0f, 0.0f, 0.01f);
    const FxSettings *fx = FxManager_GetSettings();
    // The floodlight setting of the match overrides the default switch; without settings the
    // lights stay off.
    s.tuning.drawLights = fx ? fx->floodlit : 0;
    s.initialised = 1;
    MemCheck_EndSection(&s_initSection);
}

void FxLights_DeInit()
{
    // Each group owns its lamp array, so these go before the table that points to them.
    for (int i = 0; i < s.groupCount && s.groups; i++) delete[] s.groups[i].lamps;
    delete[] s.groups;
    delete[] s.coronas;
    delete[] s.masks;
    delete[] s.coronaTexture;
    delete[] s.rects;
    s.groups = nullptr;
    s.coronas = s.masks = nullptr;
    s.coronaTexture = nullptr;
    s.rects = nullptr;
    s.groupCount = 0;
    s.capacity = 0;
    s.visible = 0;
    s.initialised = 0;
}

int FxLights_IsInitialised() { return s.initialised; }
FxLightGroup **FxLights_GetRecordsSlot() { return &s.groups; }
int FxLights_GetGroupCount() { return s.groupCount; }
const FxLightGroup *FxLights_GetGroup(int index) { return index >= 0 && index < s.groupCount ? &s.groups[index] : nullptr; }
int FxLights_GetVisibleCount() { return s.visible; }
int FxLights_GetCapacity() { return s.capacity; }
FxLightsTuning *FxLights_GetTuning() { return &s.tuning; }

// Kind 0 takes the glow, kind 1 the camera flash and any other kind the confetti texture.
int FxLights_CoronaTexture(int kind)
{
    if (kind == 0) return FXTEX_GLOW;
    return kind == CORONA_KIND_FLASH ? FXTEX_CAMERA_FLASH : FXTEX_CONFETTI;
}

// Does nothing once a group table exists, so repeated calls keep the groups already added. The
// count is limited to 0..64 and sizes the table only; groupCount starts at 0 and rises as groups
// are added.
void FxLights_AllocBuffers(int count)
{
    if (s.groups) return;
    if (count < 0) count = 0;
    if (count > FXLIGHTS_MAX_GROUPS) count = FXLIGHTS_MAX_GROUPS;
    // At least one element is allocated even for a count of 0. All arrays here are zero-filled, so
    // lamps and quads start out blank.
    s.groups = new FxLightGroup[count > 0 ? count : 1]();
    s.groupCount = 0;
    // One entry per lamp shown: the screen height in pixels, to a multiple of 8.
    int cap = (int)(Graphics_GetHeight() & ~7u);
    if (cap <= 0) cap = 8;
    s.capacity = cap;
    s.coronas = new Blitter3DQuad[cap]();
    s.masks = new Blitter3DQuad[cap]();
    s.coronaTexture = new int[cap]();
    s.rects = new float[cap][4]();
}

int FxLights_AddGroup(int nodeType, const Vector4 *positions, const uint32_t *colours, const float *u,
                      const float *v, int lampCount, const Vector4 *markers, int markerCount)
{
    if (nodeType < FXLIGHTS_FIRST_NODE_TYPE || nodeType > FXLIGHTS_LAST_NODE_TYPE || lampCount <= 0 || !positions)
        return 1;
    if (lampCount > FXLIGHTS_MAX_LAMPS) lampCount = FXLIGHTS_MAX_LAMPS;
    if (!s.groups) FxLights_AllocBuffers(FXLIGHTS_MAX_GROUPS);
    if (s.groupCount >= FXLIGHTS_MAX_GROUPS) return 1;
    Vector4 *points = new Vector4[lampCount];
    uint32_t *cols = new uint32_t[lampCount];
    uint32_t *uv = new uint32_t[lampCount * 2];
    uint32_t *index = new uint32_t[lampCount];
    for (int i = 0; i < lampCount; i++) {
        points[i] = positions[i];
        // Lamps are forced opaque; a lamp without a colour table is white.
        cols[i] = (colours ? colours[i] : 0xFFFFFFFFu) | 0xFF000000u;
        // The index table goes through the thinning with the points, so a surviving lamp can still
        // find its u and v in the caller's unthinned arrays.
        index[i] = (uint32_t)i;
    }
    int kept = FxPoints_ThinWithData(points, cols, index, lampCount, FXLIGHTS_MIN_SPACING);
    FxLightGroup &g = s.groups[s.groupCount++];
    g.kind = nodeType - FXLIGHTS_KIND_BASE;
    g.lampCount = kept;
    g.lamps = new FxLamp[kept]();
    for (int i = 0; i < kept; i++) {
        FxLamp &l = g.lamps[i];
        l.x = points[i].x, l.y = points[i].y, l.z = points[i].z;
        l.colour = cols[i];
        float fu = u ? u[index[i]] : 0.0f, fv = v ? v[index[i]] : 0.0f;
        // The size factors are carried in the texture coordinates. sizeA is the fraction of u, so
        // u = 2.25 gives 0.25, and a missing u gives 0 and thus a corona of no size.
        l.sizeA = Frac(fu);
        float mv = std::fmod(fv, 1.0f);
        // Brings the remainder into (0, 1], so sizeB falls in [0, 1): v = 0.25 gives 0.75, v =
        // -0.25 gives 0.25, and a whole number gives 0.
        if (mv <= 0.0f) mv += 1.0f;
        l.sizeB = 1.0f - mv;
    }
    g.hasDirection = 0;
    g.direction = Vector4{0, 0, 0, 0};
    // The whole group shares one direction, from its first surviving lamp to the marker nearest
    // that lamp. With the lamp at the origin and markers at (0, 0, 10) and (0, 3, 0), the second
    // wins and the direction is (0, 1, 0).
    if (markers && markerCount > 0 && kept > 0) {
        Vector4 first = points[0];
        int best = 0;
        float bestD = -1.0f;
        for (int i = 0; i < markerCount; i++) {
            float d = FxVec3_Distance(&markers[i], &first);
            // A negative bestD means no marker has been taken yet; on a tie the earlier marker
            // stays.
            if (bestD < 0.0f || d < bestD) bestD = d, best = i;
        }
        g.direction = Normalise(Vector4{markers[best].x - first.x, markers[best].y - first.y,
                                        markers[best].z - first.z, 0.0f});
        g.hasDirection = 1;
    }
    delete[] points;
    delete[] cols;
    delete[] uv;
    delete[] index;
    return 0;
}

// Recomputes visibility for every lamp and refills the arrays from entry 0. Lamps are taken in
// group order, so when capacity runs out the later groups lose theirs.
void FxLights_BuildQuads()
{
    if (!s.initialised || !s.tuning.drawLights) return;
    CameraRecord *camera = Camera_GetCurrent();
    s.visible = 0;
    if (!camera || !s.groups) return;
    Vector4 p, f, up, r;
    Camera_GetPosition(camera, &p);
    Camera_GetForward(camera, &f);
    Camera_GetUp(camera, &up);
    Camera_GetRight(camera, &r);
    // Diagonals of the camera's up and right axes; quads built on them face the screen.
    Vector4 g1 = {up.x - r.x, up.y - r.y, up.z - r.z, 0}, g2 = {up.x + r.x, up.y + r.y, up.z + r.z, 0};
    int32_t vx = 0, vy = 0, vw = (int32_t)Graphics_GetWidth(), vh = (int32_t)Graphics_GetHeight();
    ViewportRecord *viewport = Viewport_GetCurrent();
    if (viewport) Viewport_GetRect(viewport, &vx, &vy, &vw, &vh);
    for (int gi = 0; gi < s.groupCount; gi++) {
        FxLightGroup &g = s.groups[gi];
        // The direction scale is worked out once per group: it grows as the camera looks against
        // the lamps' direction. With a minimum of 0.2, a dot product of -0.6 gives 0.6, while -0.1
        // and +0.3 both give 0.2.
        float fd = Dot(f, g.direction);
        float k = -fd;
        if (fd >= 0.0f || k < s.tuning.directionMinimum) k = s.tuning.directionMinimum;
        if (k > 1.0f) k = 1.0f;
        if (!s.tuning.scaleFromDirection) k = 1.0f;
        for (int li = 0; li < g.lampCount; li++) {
            FxLamp &l = g.lamps[li];
            // The previous frame's flag is read before it is cleared, because any of the tests
            // below may leave the lamp hidden.
            int wasVisible = l.visible;
            l.visible = 0;
            l.alpha = 0;
            Vector4 lp = {l.x, l.y, l.z, 1.0f};
            Vector4 v = Normalise(Vector4{l.x - p.x, l.y - p.y, l.z - p.z, 0.0f});
            Vector4 half = {v.x - g.direction.x / 2, v.y - g.direction.y / 2, v.z - g.direction.z / 2, 0};
            // The lamp must lie in front of the camera. For a unit direction the second test
            // reduces to v . direction < 0.5, so lamps turned somewhat past side-on still pass. A
            // group with a zero direction gives 0 < 0 and stays hidden.
            if (!(Dot(f, v) > 0.0f) || !(Dot(half, g.direction) < 0.0f)) continue;
            if (s.visible >= s.capacity) continue;
            // Position scale, 1 when the lamp points straight at the camera and 0 from side-on
            // onwards.
            float h = -Dot(v, g.direction);
            if (h < 0.0f) h = 0.0f;
            if (h > 1.0f) h = 1.0f;
            // With sizeMax 40, sizeA 0.5, k 0.6 and h 0.8 the half size is 4.8. The mask ignores
            // both scales, so its core keeps its world size whatever the view angle.
            float coronaHalf = s.tuning.sizeMax * l.sizeA * 0.5f * k * (s.tuning.scaleFromPosition ? h : 1.0f);
            float maskHalf = FXLIGHTS_MASK_SIZE * l.sizeB * 0.5f;
            float sx, sy, mx, my;
            Project(camera, lp, (float)vx, (float)vy, (float)vw, (float)vh, &sx, &sy);
            // One corner of the mask quad is projected to measure its reach in pixels. The larger
            // offset, at least 8, widens the viewport test, so a lamp whose centre is just outside
            // the edge is not cut off early.
            Vector4 moved = {l.x + g1.x * maskHalf, l.y + g1.y * maskHalf, l.z + g1.z * maskHalf, 1.0f};
            Project(camera, moved, (float)vx, (float)vy, (float)vw, (float)vh, &mx, &my);
            float margin = std::fmax(FXLIGHTS_MIN_MARGIN, std::fmax(std::fabs(mx - sx), std::fabs(my - sy)));
            if (sx < vx - margin || sx > vx + vw + margin || sy < vy - margin || sy > vy + vh + margin) continue;
            int e = s.visible++;
            float hr = FXLIGHTS_RECT_SIZE / 2;
            s.rects[e][0] = sx - hr, s.rects[e][1] = sy - hr, s.rects[e][2] = sx + hr, s.rects[e][3] = sy + hr;
            s.coronaTexture[e] = FxLights_CoronaTexture(g.kind);
            // A lamp coming into view shows nothing in its first frame.
            l.alpha = wasVisible ? 255u : 0u;
            l.visible = 1;
            uint32_t colour = (l.colour & 0x00FFFFFFu) | (l.alpha << 24);
            FillQuad(s.coronas[e], l, g1, g2, coronaHalf, colour);
            // The mask quad keeps the lamp's own opaque colour, so the first-frame fade applies to
            // the corona alone.
            FillQuad(s.masks[e], l, g1, g2, maskHalf, l.colour);
        }
    }
}

// Marks the lamp cores in stencil bit 0 and draws no colour. The depth test still applies, which
// limits the marks to cores not behind nearer geometry.
void FxLights_RenderMask()
{
    if (!DrawOn()) return;
    uint32_t pass = RenderState_SetStencilPass(GPU_STENCILOP_REPLACE);
    uint32_t fail = RenderState_SetStencilFail(GPU_STENCILOP_KEEP);
    uint32_t ref = RenderState_SetStencilRef(1);
    // Reference 1 is greater than the stored bit only where that bit is 0, so an already marked
    // pixel fails and is kept.
    uint32_t func = RenderState_SetStencilFunc(GPU_CMP_GREATER);
    uint32_t mask = RenderState_SetStencilMask(1);
    s.savedWriteMask = RenderState_SetStencilWriteMask(1);
    uint32_t enable = RenderState_SetStencilEnable(1);
    uint32_t zfunc = RenderState_SetZFunc(GPU_CMP_LESSEQUAL);
    uint32_t colourWrite = RenderState_SetColorWriteEnable(0);
    uint32_t zwrite = RenderState_SetZWriteEnable(0);
    uint32_t blend = RenderState_SetAlphaBlendEnable(1);
    uint32_t src = RenderState_SetSrcBlend(GPU_BLEND_SRCALPHA);
    uint32_t dst = RenderState_SetDestBlend(GPU_BLEND_ONE);
    Texture_Set(FxManager_GetTexture(FXTEX_GLOW), 0);
    Blitter3D_DrawQuads(s.masks, (uint32_t)s.visible);
    RenderState_SetZFunc(zfunc);
    RenderState_SetZWriteEnable(zwrite);
    RenderState_SetAlphaBlendEnable(blend);
    RenderState_SetSrcBlend(src);
    RenderState_SetDestBlend(dst);
    RenderState_SetColorWriteEnable(colourWrite);
    RenderState_SetStencilPass(pass);
    RenderState_SetStencilFail(fail);
    RenderState_SetStencilRef(ref);
    RenderState_SetStencilFunc(func);
    RenderState_SetStencilMask(mask);
    RenderState_SetStencilEnable(enable);
    // The mask stays out of later stencil writes until the glow has used it.
    RenderState_SetStencilWriteMask(FXLIGHTS_HELD_WRITE_MASK);
    s.maskHeld = 1;
}

// Draws the same quads as the mask pass, adding colour only where bit 0 is set. Depth is ignored
// here because the mask pass has already tested it.
void FxLights_RenderGlow()
{
    if (!DrawOn()) return;
    uint32_t pass = RenderState_SetStencilPass(GPU_STENCILOP_KEEP);
    uint32_t fail = RenderState_SetStencilFail(GPU_STENCILOP_KEEP);
    uint32_t ref = RenderState_SetStencilRef(1);
    uint32_t func = RenderState_SetStencilFunc(GPU_CMP_EQUAL);
    uint32_t mask = RenderState_SetStencilMask(1);
    RenderState_SetStencilWriteMask(1);
    uint32_t enable = RenderState_SetStencilEnable(1);
    uint32_t zfunc = RenderState_SetZFunc(GPU_CMP_ALWAYS);
    uint32_t zwrite = RenderState_SetZWriteEnable(0);
    uint32_t fog = RenderState_SetFogEnable(0);
    uint32_t blend = RenderState_SetAlphaBlendEnable(1);
    uint32_t src = RenderState_SetSrcBlend(GPU_BLEND_ONE);
    uint32_t dst = RenderState_SetDestBlend(GPU_BLEND_ONE);
    uint32_t colourOp = RenderState_SetColorOp(0, GPU_TOP_MODULATE);
    Texture_Set(FxManager_GetTexture(FXTEX_GLOW), 0);
    Blitter3D_DrawQuads(s.masks, (uint32_t)s.visible);
    RenderState_SetColorOp(0, colourOp);
    RenderState_SetZFunc(zfunc);
    RenderState_SetZWriteEnable(zwrite);
    RenderState_SetFogEnable(fog);
    RenderState_SetAlphaBlendEnable(blend);
    RenderState_SetSrcBlend(src);
    RenderState_SetDestBlend(dst);
    RenderState_SetStencilPass(pass);
    RenderState_SetStencilFail(fail);
    RenderState_SetStencilRef(ref);
    RenderState_SetStencilFunc(func);
    RenderState_SetStencilMask(mask);
    RenderState_SetStencilEnable(enable);
    // Ends the hold begun by the mask pass; when no mask was held, all stencil bits become
    // writable.
    RenderState_SetStencilWriteMask(s.maskHeld ? s.savedWriteMask : 0xFFFFFFFFu);
    s.maskHeld = 0;
}

void FxLights_RenderCoronas()
{
    if (!s.initialised) return;
    // While the editor is shown its switch decides; otherwise the floodlight state overwrites the
    // switch each time.
    if (!FxEditor_IsActive()) s.tuning.drawLights = FxManager_GetFloodlit();
    if (!DrawOn()) return;
    uint32_t colourWrite = RenderState_SetColorWriteEnable(WRITE_RGB);
    uint32_t zwrite = RenderState_SetZWriteEnable(0);
    uint32_t fog = RenderState_SetFogEnable(0);
    uint32_t zfunc = RenderState_SetZFunc(GPU_CMP_ALWAYS);
    uint32_t blend = RenderState_SetAlphaBlendEnable(1);
    // Source alpha scales the added light, so a lamp with alpha 0 contributes nothing although it
    // has a quad.
    uint32_t src = RenderState_SetSrcBlend(GPU_BLEND_SRCALPHA);
    RenderState_SetDestBlend(GPU_BLEND_ONE);
    for (int i = 0; i < s.visible; i++) {
        // Each corona is its own draw because the texture depends on the kind of its group.
        Texture_Set(FxManager_GetTexture(s.coronaTexture[i]), 0);
        Blitter3D_DrawQuads(&s.coronas[i], 1);
    }
    RenderState_SetColorWriteEnable(colourWrite);
    RenderState_SetZWriteEnable(zwrite);
    RenderState_SetFogEnable(fog);
    RenderState_SetZFunc(zfunc);
    RenderState_SetAlphaBlendEnable(blend);
    RenderState_SetSrcBlend(src);
    // Destination blend is set to a fixed value here, not to the one found on entry; later drawing
    // inherits it.
    RenderState_SetDestBlend(GPU_BLEND_INVSRCALPHA);
}
