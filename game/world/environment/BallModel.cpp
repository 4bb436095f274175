/*
 * Loads the ball and its shadow model from one archive, then places, scales, fades and draws them
 * from the shared state s. BallModel_Load must succeed first; otherwise the update and drawing
 * calls return without drawing. Each frame takes a position and matrix, then BallModel_Update
 * builds the ball's node matrix and picks its palette. BallModel_RenderShadows reuses that node
 * matrix, so it has to follow the update. BallModel_Render sets the render size that the next
 * update applies, so a change of camera preset shows in the ball's size one update later.
 */
#include "game/world/environment/BallModel.h"

#include "game/common/DataReport.h"
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Material.h"
#include "Core/scene/ModelBlob.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "game/common/Tweak.h"
#include "game/match/Ball.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/world/camera/View.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"

#include <cmath>
#include <cstring>

namespace {

constexpr const char *ARCHIVE = "objects\\football\\fb_kit.big";
// Device state and value numbers (the drawing device's own).
constexpr uint32_t RS_ZWRITEENABLE = 14, RS_ALPHATESTENABLE = 15, RS_ZFUNC = 23, RS_ALPHABLENDENABLE = 27;
constexpr uint32_t RS_STENCILENABLE = 52, RS_STENCILFAIL = 53, RS_STENCILPASS = 55, RS_STENCILFUNC = 56;
constexpr uint32_t RS_STENCILREF = 57, RS_STENCILMASK = 58, RS_BLENDFACTOR = 193;
constexpr uint32_t CMP_GREATER = 5, CMP_ALWAYS = 8;
constexpr uint32_t STENCILOP_KEEP = 1, STENCILOP_REPLACE = 3;
constexpr uint32_t BLEND_ZERO = 1, BLEND_ONE = 2, BLEND_BLENDFACTOR = 14, BLEND_INVBLENDFACTOR = 15, BLENDOP_ADD = 1;

// The fade palettes are clones owned here and released by FreeAll. An entry stays null when the
// texture has no palette or a clone failed.
struct BallTexture {
    TextureRecord *texture;
    PaletteRecord *fades[BALLMODEL_FADE_STEPS];
    int step; // the fade palette on it now, -1 none
};

struct BallModelState {
    BallModelParams params;
    ModelBlob ball, shadow;
    TextureRecord *shadowTexture;
    BallTexture balls[BALLMODEL_MAX_BALL_TEXTURES];
    int ballTextureCount;
    Vector4 position{0, 0, 0, 1}, previous{0, 0, 0, 1};
    Matrix orientation;
    float radius;
    float renderSize = 1.0f;
    float scale = 1.0f;
    int fadeStep;
    int loaded;
    int shadowsDrawn;
    Vector4 screen{0, 0, 0, 1};
};

BallModelState s;
int s_design;
int s_haveOrientation;

// A size code of 0 stands for 16 colours; other codes are treated as 256.
int EntryCount(PaletteRecord *palette) { return Palette_GetSize(palette) == 0 ? 16 : 256; }

TextureRecord *LoadTexture(void *image, uint32_t size, int entry)
{
    const void *data = BigFile_MemGetData(image, size, entry);
    const char *entryName = BigFile_MemGetName(image, size, entry);
    if (!data || !entryName) return nullptr;
    // One byte longer than the archive's name field and zeroed, so a name that fills the field is
    // still terminated.
    char path[BIGFILE_NAME_SIZE + 1] = {};
    memcpy(path, entryName, BIGFILE_NAME_SIZE);
    char name[BIGFILE_NAME_SIZE + 1];
    BigFileWrapper_GetTextureName(path, name, sizeof(name));
    // A texture of that name belongs to someone else: it is not ours to free.
    if (Texture_Find(name)) return nullptr;
    return BigFileWrapper_CreateTexture(data, BigFile_MemGetSize(image, size, entry), 0, path, name, -1, 0);
}

// Calls fn for each material of each mesh, over the whole node tree or, with rootOnly, the root
// node's meshes alone. Meshes without a shape are skipped.
void ForEachMaterial(NodeModelRecord *model, int rootOnly, void (*fn)(TSshape *, uint32_t, void *), void *user)
{
    for (ModelNode *n = NodeModel_GetRootNode(model); n; n = rootOnly ? nullptr : NodeModel_GetNextNode(n))
        for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m)) {
            TSshape *shape = NodeModel_GetMeshShape(m);
            const uint32_t count = shape ? TSshape_GetMaterialCount(shape) : 0;
            for (uint32_t i = 0; i < count; ++i) fn(shape, i, user);
        }
}

void Prepare(NodeModelRecord *model, uint32_t lighting)
{
    ModelNode *root = NodeModel_GetRootNode(model);
    NodeModel_SetSubtreeClipMode(root, 1, 1);
    NodeModel_SetSubtreeLighting(root, 1, lighting);
    // The mesh boxes are refreshed before the bounds, and HalfExtent reads them later, so this
    // must run before the radius is measured.
    for (ModelNode *n = root; n; n = NodeModel_GetNextNode(n))
        for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m)) NodeModel_UpdateMeshBox(m);
    NodeModel_UpdateMatrices(model);
    NodeModel_UpdateBounds(model);
}

float HalfExtent(NodeModelRecord *model)
{
    // The limits start inside out, so a model without meshes leaves hi below lo and gives 0. Only
    // x is measured: boxes from -0.2 to 0.2 give 0.2.
    float lo = 1e30f, hi = -1e30f;
    for (ModelNode *n = NodeModel_GetRootNode(model); n; n = NodeModel_GetNextNode(n))
        for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m)) {
            Vector4 a, b;
            NodeModel_GetMeshBox(m, &a, &b);
            lo = fminf(lo, a.x), hi = fmaxf(hi, b.x);
        }
    return hi > lo ? (hi - lo) * 0.5f : 0.0f;
}

void FreeAll()
{
    ModelBlob_Free(&s.ball);
    ModelBlob_Free(&s.shadow);
    if (s.shadowTexture) Texture_Destroy(s.shadowTexture);
    s.shadowTexture = nullptr;
    for (int i = 0; i < s.ballTextureCount; ++i) {
        BallTexture &b = s.balls[i];
        // The texture goes before the palettes, as one of them may still be set on it.
        if (b.texture) Texture_Destroy(b.texture);
        for (PaletteRecord *&p : b.fades) {
            if (p) Palette_Release(p);
            p = nullptr;
        }
        b = BallTexture{};
    }
    // With the count at zero and the pointers cleared, a second call finds no textures or palettes
    // to free.
    s.ballTextureCount = 0;
    s.loaded = 0;
}

struct TextureJob {
    void *image;
    uint32_t size;
    int entry;
};

void PutBallTexture(TSshape *shape, uint32_t material, void *user)
{
    const TextureJob &job = *static_cast<TextureJob *>(user);
    // The materials share one entry: its texture is loaded once.
    TextureRecord *t = s.ballTextureCount ? s.balls[0].texture : nullptr;
    // Only the first material loads; later ones find balls[0] and share it, so the count ends at 0
    // or 1. If the load fails the count stays 0, which BallModel_Load takes as failure.
    if (!t && s.ballTextureCount < BALLMODEL_MAX_BALL_TEXTURES) {
        t = LoadTexture(job.image, job.size, job.entry);
        if (!t) return;
        // One and zero replace what is on the screen with the ball's own colour.
        Texture_SetBlend(t, BLEND_ONE, BLEND_ZERO, BLENDOP_ADD);
        s.balls[s.ballTextureCount++].texture = t;
    }
    if (t) TSshape_SetMaterialTexture(shape, material, 0, t);
}

void PutShadowTexture(TSshape *shape, uint32_t material, void *)
{
    TSshape_SetMaterialTexture(shape, material, 0, s.shadowTexture);
}

void BuildFades(BallTexture &b)
{
    // No fade step equals -1, so the first update after loading always sets a palette if there is
    // one.
    b.step = -1;
    PaletteRecord *own = Texture_GetPalette(b.texture);
    if (!own) return;
    const int n = EntryCount(own);
    for (int j = 0; j < BALLMODEL_FADE_STEPS; ++j) {
        PaletteRecord *p = Palette_Clone(own);
        if (!p) continue;
        uint32_t *c = Palette_GetColours(p);
        // The weights are 0, 0.125, 0.25, 0.375 and 0.5. Step 0 keeps the original colours and
        // step 4 goes halfway to white: a channel of 100 becomes 177.
        const float weight = (float)j * 0.25f * BALLMODEL_FADE_STRENGTH;
        for (int e = 0; e < n; ++e) c[e] = BallModel_FadeColour(c[e], BALLMODEL_FADE_COLOUR, weight);
        Palette_SetDirty(p);
        b.fades[j] = p;
    }
}

void Draw()
{
    // The blend factor is device-wide state, so the former value is put back after the draw.
    const uint32_t factor = RenderState_Swap(RS_BLENDFACTOR, BALLMODEL_BALL_BLEND_FACTOR);
    NodeModel_Render(s.ball.nodeModel);
    RenderState_Set(RS_BLENDFACTOR, factor);
}

} // namespace

int BallModel_GetDefaultParams(BallModelParams *params)
{
    if (!params) return 3;
    *params = BallModelParams{0, BALLMODEL_KIND_STANDARD, 1, 1, 0, 1, 1.0f};
    return 0;
}

int BallModel_Load(const BallModelParams *params)
{
    // The old textures have to go first: LoadTexture refuses a name that is already registered, so
    // a reload would fail on its own leftovers.
    if (s.loaded) FreeAll();
    BallModelParams p;
    BallModel_GetDefaultParams(&p);
    if (params) p = *params;
    s.params = p;
    s.position = s.previous = Vector4{0, 0, 0, 1};
    s.radius = 0.0f;
    // A size of zero or less would collapse or mirror the model, so it becomes 1.
    s.renderSize = p.renderSize > 0.0f ? p.renderSize : 1.0f;
    s.scale = 1.0f;
    s.fadeStep = 0;
    MathFunctions_MatrixIdentity(&s.orientation);

    uint32_t size = 0;
    void *image = File_Exists(ARCHIVE) ? FileWrapper_LoadFile(ARCHIVE, &size, 1) : nullptr;
    const uint32_t count = image ? BigFile_MemGetCount(image, size) : 0;
    // Only one design's entries are read: a cut elsewhere is named too.
    if (image && !BigFile_MemIsWhole(image, size)) DataReport_File("BallModel", ARCHIVE, "is cut short or damaged");
    const int standard = p.kind == BALLMODEL_KIND_STANDARD;
    const int modelEntry = standard ? BALLMODEL_ENTRY_STANDARD_MODEL : BALLMODEL_ENTRY_ALTERNATIVE_MODEL;
    const int textureBase = standard ? BALLMODEL_ENTRY_STANDARD_TEXTURE : BALLMODEL_ENTRY_ALTERNATIVE_TEXTURE;
    // The standard ball's textures end where the alternative model begins.
    const uint32_t textureEnd = standard ? (uint32_t)BALLMODEL_ENTRY_ALTERNATIVE_MODEL : count;
    int design = p.design;
    // The sum is made in 64 bits so that a huge design cannot overflow. For the standard ball,
    // entries 3 to 8 are designs 0 to 5; design 6 would reach entry 9, the alternative model, and
    // falls back to 0. The second test covers an archive with fewer entries than that.
    if (design < 0 || (uint64_t)textureBase + (uint64_t)design >= textureEnd ||
        (uint64_t)textureBase + (uint64_t)design >= count) {
        if (design != 0) DataReport_File("BallModel", ARCHIVE, "has no texture for the ball design; design 0 is used");
        design = 0;
    }
    const int textureEntry = textureBase + design;
    // The model entry is at least 2, so passing this also proves that shadow entries 0 and 1
    // exist.
    int ok = count > (uint32_t)modelEntry && count > (uint32_t)textureEntry;
    if (ok) {
        s.shadowTexture = LoadTexture(image, size, BALLMODEL_ENTRY_SHADOW_TEXTURE);
        if (s.shadowTexture)
            Texture_SetBlend(s.shadowTexture, BLEND_BLENDFACTOR, BLEND_INVBLENDFACTOR, BLENDOP_ADD);
        const void *shadow = BigFile_MemGetData(image, size, BALLMODEL_ENTRY_SHADOW_MODEL);
        const void *ball = BigFile_MemGetData(image, size, modelEntry);
        // Stops at the first failure; whatever was loaded by then is freed by FreeAll below.
        ok = s.shadowTexture && shadow && ball &&
             ModelBlob_LoadNodeModel(shadow, BigFile_MemGetSize(image, size, BALLMODEL_ENTRY_SHADOW_MODEL), &s.shadow) == 0 &&
             ModelBlob_LoadNodeModel(ball, BigFile_MemGetSize(image, size, modelEntry), &s.ball) == 0 &&
             s.shadow.nodeModel && s.ball.nodeModel;
    }
    if (ok) {
        ForEachMaterial(s.shadow.nodeModel, 0, PutShadowTexture, nullptr);
        Prepare(s.shadow.nodeModel, 0);
        Prepare(s.ball.nodeModel, 255);
        s.radius = HalfExtent(s.ball.nodeModel);
        // The job points into the archive image, so the ball's texture has to be made before the
        // image is freed.
        TextureJob job{image, size, textureEntry};
        ForEachMaterial(s.ball.nodeModel, 1, PutBallTexture, &job);
        ok = s.ballTextureCount > 0;
    }
    if (image) Heap_Free(image);
    // Failure still returns 0. A caller learns of it from BallModel_IsLoaded, and
    // BallModel_GetRadius falls back to BALL_RADIUS.
    if (!ok) {
        DataReport_File("BallModel", ARCHIVE, "lacks entries the ball needs or holds damaged ones; no ball is drawn");
        FreeAll();
        s.radius = 0.0f;
        return 0;
    }
    for (int i = 0; i < s.ballTextureCount; ++i) BuildFades(s.balls[i]);
    s.loaded = 1;
    return 0;
}

void BallModel_Unload() { FreeAll(); }
int BallModel_IsLoaded() { return s.loaded; }

void BallModel_SetPosition(const Vector4 *position)
{
    if (!position) return;
    s.previous = s.position;
    s.position = *position;
    // The matrix code needs a point here, whatever w the caller's vector held.
    s.position.w = 1.0f;
}

void BallModel_SetMatrix(const Matrix *matrix)
{
    if (!matrix) return;
    s.orientation = *matrix;
    s_haveOrientation = 1;
}

void BallModel_GetPosition(Vector4 *out)
{
    if (out) *out = s.position;
}

float BallModel_ScaleForDistance(float d, int cutscene)
{
    if (cutscene) return 1.0f;
    float t = d - BALLMODEL_SCALE_START;
    // Written as a negated test so that a NaN distance also ends at 0.
    if (!(t > 0.0f)) t = 0.0f;
    if (t > BALLMODEL_SCALE_RANGE) t = BALLMODEL_SCALE_RANGE;
    // Grows from 1 at 10 units to 1.1 at 60 and beyond. At 35 units t is 25, which gives 1.05.
    return 1.0f + BALLMODEL_SCALE_GAIN * t / BALLMODEL_SCALE_RANGE;
}

int BallModel_FadeStepForDistance(float d, int cutscene)
{
    if (cutscene) return 0;
    float t = d - BALLMODEL_FADE_START;
    if (!(t > 0.0f)) t = 0.0f;
    if (t > BALLMODEL_FADE_RANGE) t = BALLMODEL_FADE_RANGE;
    // Truncated, so step 4 is reached only at 41 units and beyond, and the result always fits the
    // five palettes. At 21 units t is 20, which gives step 2.
    return (int)(t / BALLMODEL_FADE_RANGE * 4.0f);
}

uint32_t BallModel_FadeColour(uint32_t colour, uint32_t target, float weight)
{
    uint32_t out = 0;
    // Handles all four bytes alike, alpha included. The weight must lie between 0 and 1; beyond
    // that a result could exceed 255 and spill into the next byte.
    for (int shift = 0; shift < 32; shift += 8) {
        const float c = (float)((colour >> shift) & 0xFF), t = (float)((target >> shift) & 0xFF);
        out |= (uint32_t)(int)(c + (t - c) * weight) << shift;
    }
    return out;
}

void BallModel_Update()
{
    if (!s.loaded) return;
    CameraRecord *camera = Camera_GetCurrent();
    // Without a camera the distance stays 0, which gives scale 1 and step 0.
    float d = 0.0f;
    if (camera) {
        Vector4 eye;
        Camera_GetPosition(camera, &eye);
        const float dx = s.position.x - eye.x, dy = s.position.y - eye.y, dz = s.position.z - eye.z;
        d = sqrtf(dx * dx + dy * dy + dz * dz);
    }
    const int cutscene = Cutscene_IsPlaying();
    s.scale = BallModel_ScaleForDistance(d, cutscene);
    // Scaling works on a copy; done on s.orientation itself it would build up with every update
    // that got no new matrix.
    Matrix m = s.orientation;
    const float k = s.scale * s.renderSize;
    float *f = MathFunctions_Floats(&m);
    // Only the 3 by 3 rotation part is scaled. The translation is set afterwards, so the ball
    // grows about its own centre and does not move.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) f[row * 4 + col] *= k;
    MathFunctions_MatrixSetTranslation(&m, &s.position);
    NodeModel_SetNodeMatrix(NodeModel_GetRootNode(s.ball.nodeModel), &m);
    // Brings the world matrices up to date; BallModel_RenderShadows reads the root's.
    NodeModel_UpdateMatrices(s.ball.nodeModel);
    NodeModel_UpdateBounds(s.ball.nodeModel);
    s.fadeStep = BallModel_FadeStepForDistance(d, cutscene);
    for (int i = 0; i < s.ballTextureCount; ++i) {
        BallTexture &b = s.balls[i];
        // The texture is converted again only when its step changes.
        if (b.step == s.fadeStep || !b.fades[s.fadeStep]) continue;
        Texture_SetPalette(b.texture, b.fades[s.fadeStep]);
        b.step = s.fadeStep;
    }
}

void BallModel_Render()
{
    int preset = -1;
    View_GetCameraIndex(&preset);
    // Worked out before the loaded test, so BallModel_GetRadius follows the camera preset even
    // when no ball is drawn. It replaces the size given at load.
    s.renderSize = preset == BALLMODEL_BIG_BALL_PRESET_A || preset == BALLMODEL_BIG_BALL_PRESET_B
                       ? g_tweak.ballRenderSize
                       : 1.0f;
    if (!s.loaded || !s.params.drawBall) return;
    // The lights are picked for the ball's position before they are applied and the ball is drawn.
    Environment_LightObject(&s.position);
    LightingSetup_ApplyLights();
    Draw();
}

void BallModel_RenderShadows()
{
    // Cleared before the early returns, so a skipped call reports no shadows.
    s.shadowsDrawn = 0;
    if (!s.loaded || !s.params.drawShadows) return;
    const uint32_t a = LightingSetup_GetShadowColour(&s.position) >> 24;
    // The shadow colour's alpha is copied to all four bytes as the blend weight. An alpha of 0x40
    // gives 0x40404040: about a quarter shadow texture and three quarters existing picture.
    const uint32_t factor = a << 24 | a << 16 | a << 8 | a;
    Vector4 directions[BALLMODEL_FLOODLIGHTS];
    int count = 1;
    if (LightingSetup_IsFloodlit()) {
        count = BALLMODEL_FLOODLIGHTS;
        for (int i = 0; i < BALLMODEL_FLOODLIGHTS; ++i) {
            Vector4 light;
            LightingSetup_GetFloodlightPosition(&light, i);
            // Points from the floodlight to the ball; w is 0 because this is a direction and not a
            // place.
            directions[i] = Vector4{s.position.x - light.x, s.position.y - light.y, s.position.z - light.z, 0.0f};
        }
    } else {
        LightingSetup_GetShadowSource(&directions[0]);
    }
    ModelNode *ballRoot = NodeModel_GetRootNode(s.ball.nodeModel);
    ModelNode *shadowRoot = NodeModel_GetRootNode(s.shadow.nodeModel);
    if (!ballRoot || !shadowRoot) return;
    for (int i = 0; i < count; ++i) {
        Matrix shadow, world;
        LightingSetup_BuildShadowMatrix(&shadow, &directions[i]);
        // Starting from the ball's world matrix gives the shadow the size, turn and place of the
        // last update.
        Camera_MatrixMultiply(&world, NodeModel_GetNodeWorldMatrix(ballRoot), &shadow);
        NodeModel_SetNodeMatrix(shadowRoot, &world);
        NodeModel_UpdateMatrices(s.shadow.nodeModel);
        // Each state pairs with the value at the same index below, so the two lists must be
        // changed together.
        static const uint32_t kStates[11] = {RS_ALPHATESTENABLE, RS_ZWRITEENABLE, RS_ZFUNC,
                                             RS_STENCILENABLE,   RS_STENCILREF,   RS_STENCILMASK,
                                             RS_STENCILFUNC,     RS_STENCILPASS,  RS_STENCILFAIL,
                                             RS_ALPHABLENDENABLE, RS_BLENDFACTOR};
        // A pixel is darkened once: afterwards its stencil holds 2 and fails.
        const uint32_t values[11] = {0, 0, CMP_ALWAYS, 1, BALLMODEL_SHADOW_STENCIL_REF, BALLMODEL_SHADOW_STENCIL_REF,
                                     CMP_GREATER, STENCILOP_REPLACE, STENCILOP_KEEP, 1, factor};
        uint32_t saved[11];
        for (int k = 0; k < 11; ++k) saved[k] = RenderState_Swap(kStates[k], values[k]);
        NodeModel_Render(s.shadow.nodeModel);
        // Restored after each shadow, so the next pass saves the true outer states and later
        // drawing is unaffected.
        for (int k = 10; k >= 0; --k) RenderState_Set(kStates[k], saved[k]);
        ++s.shadowsDrawn;
    }
}

void BallModel_GetRadius(float *outRadius, int scaled)
{
    if (!outRadius) return;
    // The distance scale is left out; scaled adds only the render size.
    const float r = s.loaded && s.radius > 0.0f ? s.radius : BALL_RADIUS;
    *outRadius = scaled ? r * s.renderSize : r;
}

void BallModel_SetDesign(int design)
{
    // BallModel_Load takes its design from the record it is given, not from here, so the caller
    // has to pass this value on.
    s_design = design;
    s.params.design = design;
}
int BallModel_GetDesign() { return s_design; }

void BallModel_RenderPreview()
{
    // Runs the update itself, so the caller sets only position and matrix beforehand.
    BallModel_Update();
    if (!s.loaded || !s.params.drawBall) return;
    LightingSetup_ApplyPreview();
    Draw();
}

void BallModel_TrackScreenPosition()
{
    CameraRecord *camera = Camera_GetCurrent();
    // Without a camera the last projected place is kept.
    if (camera) Camera_ProjectToScreen(camera, &s.screen, &s.position);
}

void BallModel_GetScreenPosition(Vector4 *out)
{
    if (out) *out = s.screen;
}

NodeModelRecord *BallModel_GetModel() { return s.ball.nodeModel; }
NodeModelRecord *BallModel_GetShadowModel() { return s.shadow.nodeModel; }
float BallModel_GetScale() { return s.scale; }
int BallModel_GetFadeStep() { return s.fadeStep; }
float BallModel_GetRenderSize() { return s.renderSize; }
const BallModelParams *BallModel_GetParams() { return &s.params; }
int BallModel_GetTextureCount() { return (s.shadowTexture ? 1 : 0) + s.ballTextureCount; }

TextureRecord *BallModel_GetTexture(int index)
{
    // Index 0 is the shadow texture and the ball's start at 1, whereas BallModel_GetFadeColours
    // counts ball textures from 0.
    if (index == 0) return s.shadowTexture;
    return index >= 1 && index <= s.ballTextureCount ? s.balls[index - 1].texture : nullptr;
}

const uint32_t *BallModel_GetFadeColours(int texture, int step)
{
    if (texture < 0 || texture >= s.ballTextureCount || step < 0 || step >= BALLMODEL_FADE_STEPS) return nullptr;
    PaletteRecord *p = s.balls[texture].fades[step];
    // Points into the palette itself, so it is valid only until the ball is unloaded or loaded
    // again.
    return p ? Palette_GetColours(p) : nullptr;
}

int BallModel_GetShadowsDrawn() { return s.shadowsDrawn; }
