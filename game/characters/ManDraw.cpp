/*
 * Decides once per frame which men and shadows the camera sees, gives each visible man a detail
 * level and a pose, then draws shadows, bodies and eyes. Man_UpdateAllDetail writes the flags and
 * levels into the men and sets framePlaced; Man_RenderAll draws from them and clears the flag, so
 * whichever pass comes first in a frame does the placing and later ones reuse it. Lighting,
 * cutscenes and the preview row are reached through installed hooks with neutral fallbacks.
 * Settings, debug item handles and the values handed out by the getters sit in the single State
 * object s.
 */
#include "game/characters/ManDraw.h"

#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/RenderState.h"
#include "Core/scene/Camera.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/Capsule.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/characters/ManSkeleton.h"
#include "game/data/MatchInfo.h"
#include "game/common/DebugMenu.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>

namespace {
ManDrawHooks s_hooks;
}

void ManDraw_SetHooks(const ManDrawHooks *hooks) { s_hooks = hooks ? *hooks : ManDrawHooks{}; }

namespace {
// These wrappers stand in for hooks not installed: queries answer 0 and functions with an out
// parameter leave it as it was, apart from the shadow matrix, which becomes the identity. A caller
// that needs a value must therefore set one before the call.
int CutscenePlaying() { return s_hooks.cutscenePlaying ? s_hooks.cutscenePlaying() : 0; }
int CutsceneHasMan(const Man *man) { return s_hooks.cutsceneHasMan ? s_hooks.cutsceneHasMan(man) : 0; }
void CutsceneManPosition(const Man *man, Vector4 *out)
{
    if (s_hooks.cutsceneManPosition) s_hooks.cutsceneManPosition(man, out);
}
void BuildShadowMatrix(Matrix *out, const Vector4 *direction)
{
    if (s_hooks.buildShadowMatrix) s_hooks.buildShadowMatrix(out, direction);
    else MathFunctions_MatrixIdentity(out);
}
uint32_t ShadowColour(const Vector4 *position) { return s_hooks.shadowColour ? s_hooks.shadowColour(position) : 0; }
int Floodlit() { return s_hooks.floodlit ? s_hooks.floodlit() : 0; }
void FloodlightDir(Vector4 *out, int index)
{
    if (s_hooks.floodlightDir) s_hooks.floodlightDir(out, index);
}
int SunDirection(Vector4 *out) { return s_hooks.sunDirection ? s_hooks.sunDirection(out) : 0; }
int PlayerLight(uint32_t *outColour, float *outIntensity)
{
    return s_hooks.playerLight ? s_hooks.playerLight(outColour, outIntensity) : 0;
}
void ApplyPreviewLighting()
{
    if (s_hooks.applyPreviewLighting) s_hooks.applyPreviewLighting();
}
float SampleShadowMap(const Vector4 *position)
{
    return s_hooks.sampleShadowMap ? s_hooks.sampleShadowMap(position) : 0.0f;
}
void ApplyObjectLight(void *object, float intensity)
{
    if (s_hooks.applyObjectLight) s_hooks.applyObjectLight(object, intensity);
}
int ShadowDetail() { return s_hooks.shadowDetail ? s_hooks.shadowDetail() : 0; }
int PlayerShadowOn() { return s_hooks.playerShadowOn ? s_hooks.playerShadowOn() : 0; }
void LightingIndices(int32_t *a, int32_t *b)
{
    if (s_hooks.lightingIndices) s_hooks.lightingIndices(a, b);
}
} // namespace

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kBoxHalf = 0.7f, kBoxHeight = 3.0f;
constexpr float kFovScale = 0.7692308f; // 1 / 1.3
constexpr uint32_t kManAlphaRef = 80;
constexpr uint32_t kBlendFactorState = 193;
constexpr float kHeadExtension = 2.0f;

// The last two rows are switched off and are skipped by Man_BuildCapsuleShadow. The row ending at
// bone 5 gets extra length there, so that bone number must change in both places.
const ManCapsuleRow kCapsuleRows[MAN_CAPSULE_ROWS] = {
    {1, {0.01f, 0.06f, 0.04f, 0.07f}, {-1, 39, 38, -1}}, {1, {0.01f, 0.06f, 0.04f, 0.07f}, {-1, 43, 42, -1}},
    {1, {0.02f, 0.06f, 0.06f, 0.09f}, {-1, 38, 37, -1}}, {1, {0.02f, 0.06f, 0.06f, 0.09f}, {-1, 42, 41, -1}},
    {1, {0.06f, 0.09f, 0.11f, 0.2f}, {-1, 37, 36, -1}},  {1, {0.06f, 0.09f, 0.11f, 0.2f}, {-1, 41, 40, -1}},
    {1, {0.16f, 0.26f, 0.1f, 0.2f}, {-1, 3, 4, -1}},     {1, {0.01f, 0.15f, 0.04f, 0.2f}, {-1, 4, 5, -1}},
    {1, {0.01f, 0.2f, 0.01f, 0.15f}, {-1, 9, 10, -1}},   {1, {0.01f, 0.2f, 0.01f, 0.15f}, {-1, 23, 24, -1}},
    {1, {0.01f, 0.16f, 0.0f, 0.1f}, {-1, 10, 11, -1}},   {1, {0.01f, 0.16f, 0.0f, 0.1f}, {-1, 24, 25, -1}},
    {0, {0.0f, 0.12f, 0.01f, 0.12f}, {-1, 11, 17, -1}},  {0, {0.0f, 0.12f, 0.01f, 0.12f}, {-1, 25, 31, -1}},
};

// Venue rows of the shadow parameters, first that applies wins.
struct VenueRow {
    Vector4 vector;
    int32_t force;
    int32_t alpha;
};
const VenueRow kVenueRows[5] = {
    {{0.5f, 0, 0, 0}, 0, 128},        // training ground (stadium setting 10)
    {{0, 0.33333334f, 0, 0}, 1, 128}, // night
    {{0, 0, 0.2f, 0}, 1, 128},        // light rain
    {{0, 0.38333333f, 0, 0}, 1, 128}, // heavy rain
    {{0.5f, 0, 0, 0}, 0, 128},        // any other
};

const int32_t kSpecularTable[6] = {600, 620, 650, 650, 650, 650};

struct State {
    int32_t lodOverride = -1;
    int32_t budgetOn = 1;
    // 1 from the end of Man_UpdateAllDetail until the end of Man_RenderAll.
    int32_t framePlaced = 0;
    ManDetailCounters counters = {};
    int32_t specularPower = 700;
    // Below zero the item does not exist, and the refresh functions leave the menu alone.
    int32_t lodItem = -1, specularItem = -1;
    ManShadowParams shadow = {{0, 0, 0, 0}, 0, 0, 0x80808080u};
    Vector4 playerLight = {0, 0, 0, 1};
    ManPreviewHooks preview = {nullptr, nullptr};
    // Switches, each 1 at start.
    int32_t bodyPass = 1, shadowTest = 1, playerLighting = 1, capsuleShadow = 1;
    // The kit last put on a previewed model, compared by pointer only to avoid applying the same
    // one again on each draw.
    const void *previewKit = nullptr;
};
State s;

const char *const kLodTexts[4] = {"Player LOD Tool - Automatic", "Player LOD Tool - LOD 0", "Player LOD Tool - LOD 1",
                                  "Player LOD Tool - LOD 2"};

void RefreshLodText()
{
    if (s.lodItem >= 0) DebugMenu_SetItemText(s.lodItem, Man_LodToolText());
}

void RefreshSpecular()
{
    if (s.specularItem >= 0) {
        char text[48];
        snprintf(text, sizeof text, "Specular Power - %d percent", (int)s.specularPower / 10);
        DebugMenu_SetItemText(s.specularItem, text);
    }
}

SmodelRecord *Body(const Man *man, int level)
{
    return level >= 0 && level < 3 ? (SmodelRecord *)man->bodies[level] : nullptr;
}

// Where the visibility tests take the Man: inside a playing cutscene his
// staged place (0 when he is not staged), else his own.
int ViewPosition(Man *man, Vector4 *out)
{
    if (CutscenePlaying()) {
        if (!CutsceneHasMan(man)) return 0;
        CutsceneManPosition(man, out);
        return 1;
    }
    *out = man->position;
    return 1;
}

// A box that is only partly inside still counts, so a man at the screen edge does not vanish.
int InView(int test) { return test == CAMERA_INSIDE || (test & CAMERA_CLIPPED) != 0; }

// The box cast by the shadow matrix of that light, ordered again so that a
// light from any side still gives a box.
int ShadowBoxInView(const Vector4 &p, const Vector4 &direction)
{
    Matrix shadow;
    BuildShadowMatrix(&shadow, &direction);
    const Vector4 lo{p.x - kBoxHalf, p.y, p.z - kBoxHalf, 1.0f}, hi{p.x + kBoxHalf, p.y + kBoxHeight, p.z + kBoxHalf, 1.0f};
    Vector4 a, b;
    Camera_TransformPoint(&a, &lo, &shadow);
    Camera_TransformPoint(&b, &hi, &shadow);
    // Projection can swap the corners. With a matrix that moves x by -1 per unit of height,
    // corners at -0.7 on the ground and 0.7 at height 3 land at -0.7 and -2.3, so the box has to
    // run from -2.3 to -0.7.
    const Vector4 mn{fminf(a.x, b.x), fminf(a.y, b.y), fminf(a.z, b.z), 1.0f};
    const Vector4 mx{fmaxf(a.x, b.x), fmaxf(a.y, b.y), fmaxf(a.z, b.z), 1.0f};
    return InView(Camera_TestBox(&mn, &mx));
}

int Drawn(const Man *man) { return man->visible && (man->inView || man->shadowInView); }

uint32_t BlendFactorAt(const Vector4 &position)
{
    // Copies the top byte of the shadow colour into all four bytes, so 0x80FFFFFF becomes
    // 0x80808080 and every channel blends by the same amount.
    const uint32_t a = ShadowColour(&position) >> 24;
    return a << 24 | a << 16 | a << 8 | a;
}

// The first shadow body at (his level-0 world matrix x S) on his skeleton,
// blended by the shadow strength at his place.
void DrawShadowBody(Man *man, const Matrix &shadow)
{
    SmodelRecord *body = Body(man, 0), *shadowBody = BodyLoad_GetShadowBody();
    if (!body || !shadowBody) return;
    Matrix world;
    // One shadow body serves every man, so his matrix and skeleton are lent to it for this draw
    // alone. Points go through his world matrix first and the ground projection second.
    Camera_MatrixMultiply(&world, Smodel_GetMatrix(body), &shadow);
    Smodel_SetMatrix(shadowBody, &world);
    Smodel_SetSkeleton(shadowBody, Smodel_GetSkeleton(body));
    const uint32_t blend = RenderState_SetAlphaBlendEnable(1);
    const uint32_t factor = RenderState_Swap(kBlendFactorState, BlendFactorAt(man->position));
    Smodel_Draw(shadowBody, 0);
    RenderState_Set(kBlendFactorState, factor);
    RenderState_SetAlphaBlendEnable(blend);
    // The shadow body keeps no man's skeleton past his draw.
    Smodel_SetSkeleton(shadowBody, nullptr);
}

void DrawShadowBlob(Man *man, const Matrix &shadow)
{
    SmodelRecord *body = Body(man, 0);
    NodeModelRecord *blob = BodyLoad_GetShadowBlob();
    ModelNode *root = blob ? NodeModel_GetRootNode(blob) : nullptr;
    if (!body || !root) return;
    Matrix world;
    Camera_MatrixMultiply(&world, Smodel_GetMatrix(body), &shadow);
    NodeModel_SetNodeMatrix(root, &world);
    NodeModel_UpdateMatrices(blob);
    const uint32_t blend = RenderState_SetAlphaBlendEnable(1);
    const uint32_t factor = RenderState_Swap(kBlendFactorState, BlendFactorAt(man->position));
    NodeModel_Render(blob);
    RenderState_Set(kBlendFactorState, factor);
    RenderState_SetAlphaBlendEnable(blend);
}

// The budget for one level: six slots, nearer men replacing the farthest
// holder; every man of the level visited, so no more than six stay.
void Budget(int level)
{
    // Example with level 0: six men held at distances 1, 4, 9, 16, 20 and 24 and a seventh at 10
    // send the man at 24 to level 1, and the seventh takes his slot. On equal distances the
    // earlier man in the list stays.
    Man *slot[MAN_LOD_BUDGET] = {};
    int free = MAN_LOD_BUDGET;
    for (Man *m = Man_GetFirst(); m; m = m->next) {
        if (!m->visible || !m->inView || m->lod != level) continue;
        if (free > 0) {
            for (Man *&held : slot)
                if (!held) {
                    held = m;
                    break;
                }
            --free;
            continue;
        }
        // free is 0 here, so all six slots are filled and can be read without a null test.
        int far = 0;
        for (int i = 1; i < MAN_LOD_BUDGET; ++i)
            if (slot[i]->viewDistance > slot[far]->viewDistance) far = i;
        if (slot[far]->viewDistance > m->viewDistance) {
            slot[far]->lod = level + 1;
            slot[far] = m;
        } else {
            m->lod = level + 1;
        }
    }
    for (Man *held : slot)
        if (held) held->lod = level;
}

void Save(uint32_t state, uint32_t *out) { RenderState_Get(state, out); }

} // namespace

// ---- hooks and lifecycle ------------------------------------------------------

void ManDraw_SetPreviewHooks(const ManPreviewHooks *hooks) { s.preview = hooks ? *hooks : ManPreviewHooks{}; }

void ManDraw_Init()
{
    s.lodOverride = -1;
    s.specularPower = 700;
    s.framePlaced = 0;
    s.lodItem = DebugMenu_AddItem(1, kLodTexts[0]);
    DebugMenu_BindButton(s.lodItem, 6, Man_LodToolPrevious);
    DebugMenu_BindButton(s.lodItem, 7, Man_LodToolNext);
    s.specularItem = DebugMenu_AddItem(1, "Specular");
    DebugMenu_BindButton(s.specularItem, 6, Man_SpecularDown);
    DebugMenu_BindButton(s.specularItem, 7, Man_SpecularUp);
    RefreshSpecular();
}

void ManDraw_ShutDown()
{
    if (s.lodItem >= 0) DebugMenu_RemoveItem(s.lodItem);
    if (s.specularItem >= 0) DebugMenu_RemoveItem(s.specularItem);
    // With the handles back at -1, a later refresh or second shutdown touches no removed item. The
    // kit pointer is dropped below so that a kit loaded later at the same address is still
    // applied.
    s.lodItem = s.specularItem = -1;
    Capsule_Reset();
    s.previewKit = nullptr;
}

void ManDraw_ResetShadowVector() { s.shadow.vector = Vector4{0, 0, 0, 0}; }

// ---- visibility, level and placement -------------------------------------------

float Man_UpdateVisibility(Man *man, const Vector4 *c, float fov)
{
    if (!man) return -1.0f;
    Vector4 p;
    int in = 0;
    if (ViewPosition(man, &p)) {
        const Vector4 lo{p.x - kBoxHalf, p.y, p.z - kBoxHalf, 1.0f};
        const Vector4 hi{p.x + kBoxHalf, p.y + kBoxHeight, p.z + kBoxHalf, 1.0f};
        in = InView(Camera_TestBox(&lo, &hi));
    }
    // Without a camera position, or when a playing cutscene does not stage him, he takes the other
    // branch: out of view, level 2 and distance -1, whatever the debug override says.
    if (in && c) {
        man->inView = 1;
        const float dx = c->x - p.x, dy = c->y - p.y, dz = c->z - p.z;
        const float f = fov * kFovScale;
        // Squared distance avoids the root, and the view factor is squared to match. At a field of
        // view of 1.3 a man 8 units away gives 64 and level 1; at 0.65 he gives 16 and level 0.
        const float d = (dx * dx + dy * dy + dz * dz) * (f * f);
        man->viewDistance = d;
        man->lod = d < MAN_LOD_NEAR ? 0 : (d < MAN_LOD_MIDDLE ? 1 : 2);
        // The override comes before the budget, which still applies: forcing level 0 with 20 men
        // in view leaves six at 0, six at 1 and eight at 2 unless the budget is switched off.
        if (s.lodOverride != -1) man->lod = s.lodOverride;
    } else {
        man->inView = 0;
        man->lod = 2;
        man->viewDistance = -1.0f;
    }
    // Tested apart from the body, since a man beside the view can throw his shadow into it. With
    // the switch off the flag keeps its earlier value.
    if (s.shadowTest) Man_UpdateShadowVisibility(man);
    return man->viewDistance;
}

void Man_UpdateShadowVisibility(Man *man)
{
    if (!man) return;
    Vector4 p;
    man->shadowInView = 0;
    if (!ViewPosition(man, &p)) return;
    if (Floodlit()) {
        // One light whose cast box is in view is enough, so the loop stops there. The sun is not
        // consulted while the floodlights are on.
        for (int i = 0; i < s_hooks.floodlightCount && !man->shadowInView; ++i) {
            Vector4 d;
            FloodlightDir(&d, i);
            man->shadowInView = ShadowBoxInView(p, d);
        }
        return;
    }
    Vector4 d{0, -1, 0, 0};
    SunDirection(&d);
    man->shadowInView = ShadowBoxInView(p, d);
}

void Man_UpdateAllDetail()
{
    CameraRecord *camera = Camera_GetCurrent();
    Vector4 c{0, 0, 0, 1};
    float fov = 1.0f;
    if (camera) {
        Camera_GetPosition(camera, &c);
        fov = Camera_GetFov(camera);
    }
    for (Man *m = Man_GetFirst(); m; m = m->next)
        if (m->visible) Man_UpdateVisibility(m, camera ? &c : nullptr, fov);
    if (s.budgetOn) {
        // Level 0 has to go first: the men it turns away land in level 1 and must be counted
        // there.
        Budget(0);
        Budget(1);
    }
    // Counted after the budget, so the figures show the levels used for drawing. The updated total
    // is not cleared and keeps growing.
    for (int l = 0; l < 3; ++l) s.counters.atLevel[l] = s.counters.inViewAtLevel[l] = 0;
    for (Man *m = Man_GetFirst(); m; m = m->next) {
        if (!m->visible) continue;
        const int l = m->lod >= 0 && m->lod < 3 ? m->lod : 2;
        s.counters.updated++;
        s.counters.atLevel[l]++;
        if (m->inView) s.counters.inViewAtLevel[l]++;
    }
    // Poses are set once the levels are final, for men outside the view too, because their shadows
    // may still be drawn.
    for (Man *m = Man_GetFirst(); m; m = m->next)
        if (m->visible) ManSkeleton_Update(m);
    s.framePlaced = 1;
}

int Man_IsFramePlaced() { return s.framePlaced; }

void Man_GetDetailCounters(ManDetailCounters *out)
{
    if (out) *out = s.counters;
}

void Man_SetBudgetSwitch(int on) { s.budgetOn = on ? 1 : 0; }

// ---- drawing ---------------------------------------------------------------------

void Man_ApplyHairTextures(Man *man)
{
    SmodelRecord *hair = man ? (SmodelRecord *)man->hair[0] : nullptr;
    SkinRecord *skin = hair ? Smodel_GetSkin(hair, 0) : nullptr;
    if (!skin) return;
    TextureRecord *texture = (TextureRecord *)man->hairTextures[0];
    if (texture) Skin_SetTexture(skin, 0, texture);
    // Without a first texture the second moves down to slot 0, so the slots are filled from the
    // start.
    Skin_SetTexture(skin, texture ? 1 : 0, (TextureRecord *)man->hairTextures[1]);
}

void Man_DrawAll()
{
    int anyNear = 0;
    ManLoadParams params;
    Man_GetLoadParams(&params);
    for (Man *m = Man_GetFirst(); m; m = m->next) {
        if (!Drawn(m)) continue;
        const float light = 1.0f - SampleShadowMap(&m->position);
        SmodelRecord *body = Body(m, m->lod);
        if (m->lod == 0) anyNear = 1;
        if (m->desc.hairTextures) Man_ApplyHairTextures(m);
        if (!m->desc.noModels && m->bodies[0] && !params.training && m->lod == 0) Kit_RenderShirtBack(m);
        RenderState_SetAlphaRef(kManAlphaRef);
        ApplyObjectLight(body, light);
        if (body) Smodel_Draw(body, 0);
    }
    RenderState_ResetClipLightCache();
    if (!anyNear) return;
    for (Man *m = Man_GetFirst(); m; m = m->next) {
        if (!Drawn(m) || m->lod != 0 || !m->bodies[0]) continue;
        ApplyObjectLight(m->bodies[0], 1.0f - SampleShadowMap(&m->position));
        HeadLoad_SetEyeColour(m->eyeIndex);
        Man_DrawEyes(Smodel_GetMatrix(Body(m, 0)), (const Bone *)m->bones[0], &m->eyes[0], &m->eyes[1], m->eyeAngles,
                     (NodeModelRecord *)m->eyeball);
    }
}

void Man_DrawShadows()
{
    Vector4 d;
    // Leaves before the shadow pass is switched on, so a frame without sun does not leave skins in
    // that mode.
    if (!SunDirection(&d)) return;
    Matrix shadow;
    BuildShadowMatrix(&shadow, &d);
    Skin_SetShadowPass(1);
    for (Man *m = Man_GetFirst(); m; m = m->next)
        if (Drawn(m)) DrawShadowBody(m, shadow);
    Skin_SetShadowPass(0);
}

void Man_DrawFloodlightShadows()
{
    Skin_SetShadowPass(1);
    // Each lamp projects the drawn men again, so a man gets one shadow per lamp. At level 2 a blob
    // stands in for the posed body unless the shadow detail setting is on.
    for (int i = 0; i < s_hooks.floodlightCount; ++i) {
        Vector4 d;
        FloodlightDir(&d, i);
        Matrix shadow;
        BuildShadowMatrix(&shadow, &d);
        for (Man *m = Man_GetFirst(); m; m = m->next) {
            if (!Drawn(m)) continue;
            if (ShadowDetail() || m->lod <= 1) DrawShadowBody(m, shadow);
            else DrawShadowBlob(m, shadow);
        }
    }
    Skin_SetShadowPass(0);
}

void Man_DrawBodies()
{
    if (!s.framePlaced) Man_UpdateAllDetail();
    if (!s.bodyPass) return;
    for (Man *m = Man_GetFirst(); m; m = m->next)
        if (Drawn(m) && m->bodies[0]) Smodel_Draw(Body(m, 0), 0);
}

void Man_SetPlayerLight(float x)
{
    uint32_t colour = 0;
    float intensity = 0.0f;
    if (s.playerLighting && PlayerLight(&colour, &intensity)) {
        const float spec = Man_GetSpecularFactor();
        // Dividing by 255 here brings the colour bytes to 0..1. Full red with intensity 1, x 1 and
        // specular power 700 gives 0.7 in x and 0.7 in w; green and blue go to y and z.
        const float k = spec * intensity * x / 255.0f;
        s.playerLight = Vector4{(float)(colour >> 16 & 0xFF) * k, (float)(colour >> 8 & 0xFF) * k,
                                (float)(colour & 0xFF) * k, x * spec};
    } else {
        s.playerLight = Vector4{0, 0, 0, 1};
    }
}

void Man_GetPlayerLight(Vector4 *out)
{
    if (out) *out = s.playerLight;
}

// Draws one man at level 0 in parts: the body skin alone, then the head after the row's set-up,
// then hair and eyes. The body model's skins are moved between slots for this, and alpha blending
// and the alpha reference are put back at the end.
void Man_DrawPreview(int row, Man *man)
{
    SmodelRecord *body = man ? Body(man, 0) : nullptr;
    if (!body) return;
    const uint32_t blend = RenderState_SetAlphaBlendEnable(0);
    man->lod = 0;
    ManSkeleton_Update(man);
    SmodelRecord *head = (SmodelRecord *)man->heads[0];
    if (head) Smodel_SetMatrix(head, Smodel_GetMatrix(body));
    Kit *kit = Man_GetKit(man);
    if (kit != s.previewKit) {
        for (int l = 0; l < 3; ++l) Kit_ApplyToModel(kit, Body(man, l));
        s.previewKit = kit;
    }
    Kit_RenderShirtBack(man);
    const uint32_t ref = RenderState_SetAlphaRef(kManAlphaRef);
    ApplyPreviewLighting();
    Man_SetPlayerLight(1.0f);
    // The body mesh alone first, then the head with the row's own set-up.
    SkinRecord *headSkin = Smodel_GetSkin(body, 0), *bodySkin = Smodel_GetSkin(body, 1),
               *hairSkin = Smodel_GetSkin(body, 2);
    // Emptying a slot may drop the last reference to its skin, so one is held on each until the
    // swaps are over.
    for (SkinRecord *k : {headSkin, bodySkin, hairSkin})
        if (k) Skin_AddRef(k);
    // The body skin goes into slot 0 and the others are emptied, so this draw shows neither head
    // nor hair. The head model follows as a separate draw, after prepareRow has had its turn.
    Smodel_SetSkin(body, 0, bodySkin);
    Smodel_SetSkin(body, 1, nullptr);
    Smodel_SetSkin(body, 2, nullptr);
    Smodel_Draw(body, 0);
    Smodel_SetSkin(body, 1, bodySkin);
    Smodel_SetSkin(body, 0, headSkin);
    if (s.preview.prepareRow) s.preview.prepareRow(row);
    if (head) Smodel_Draw(head, 0);
    SmodelRecord *hair = (SmodelRecord *)man->hair[0];
    if (hair) {
        // From here on slot 2 keeps the hair model's skin, even after the call; without a hair
        // model it gets its own back.
        Smodel_SetSkin(body, 2, Smodel_GetSkin(hair, 0));
        if (s.preview.hairPass && s.preview.hairPass(row)) Smodel_DrawSkinSlot(body, 2, 0, 0);
    } else {
        Smodel_SetSkin(body, 2, hairSkin);
    }
    for (SkinRecord *k : {headSkin, bodySkin, hairSkin}) Skin_Release(k);
    HeadLoad_SetEyeColour(man->eyeIndex);
    Man_DrawEyes(Smodel_GetMatrix(body), (const Bone *)man->bones[0], &man->eyes[0], &man->eyes[1], man->eyeAngles,
                 (NodeModelRecord *)man->eyeball);
    RenderState_SetAlphaRef(ref);
    RenderState_SetAlphaBlendEnable(blend);
}

void Man_DrawSkeleton(Man *man)
{
    SmodelRecord *body = man ? Body(man, 0) : nullptr;
    SkeletonRecord *k = body ? Smodel_GetSkeleton(body) : nullptr;
    if (!k) return;
    const Matrix *world = Smodel_GetMatrix(body);
    for (uint32_t i = 0; i < Skeleton_GetBoneCount(k); ++i) {
        Bone *bone = Skeleton_GetBone(k, i), *parent = Skeleton_GetBoneParent(bone);
        // A root bone has no parent and so no line. Elements 12 to 14 of the products below are
        // the joints' places in the world.
        if (!parent) continue;
        Matrix a, b;
        Camera_MatrixMultiply(&a, Skeleton_GetBoneMatrix(bone), world);
        Camera_MatrixMultiply(&b, Skeleton_GetBoneMatrix(parent), world);
        Blitter3DLine line = {{a.m[12], a.m[13], a.m[14], 1}, {b.m[12], b.m[13], b.m[14], 1}, 0xFFFFFFFFu, 0xFFFFFFFFu, {0, 0}};
        Blitter3D_DrawLines(&line, 1);
    }
}

// ---- level-of-detail tool -------------------------------------------------------

const char *Man_LodToolText() { return kLodTexts[s.lodOverride + 1 >= 0 && s.lodOverride + 1 < 4 ? s.lodOverride + 1 : 0]; }

void Man_LodToolNext()
{
    // Cycles -1, 0, 1, 2 and back to -1. Levels change at the next visibility update.
    s.lodOverride = s.lodOverride >= 2 ? -1 : s.lodOverride + 1;
    RefreshLodText();
}

void Man_LodToolPrevious()
{
    s.lodOverride = s.lodOverride <= -1 ? 2 : s.lodOverride - 1;
    RefreshLodText();
}

int Man_GetLodOverride() { return s.lodOverride; }

// ---- capsule shadow ---------------------------------------------------------------

const ManCapsuleRow *Man_GetCapsuleRows() { return kCapsuleRows; }

int Man_BuildCapsuleShadow(Man *man, const Vector4 *lightDirection)
{
    SmodelRecord *body = man ? Body(man, 0) : nullptr;
    SkeletonRecord *k = body ? Smodel_GetSkeleton(body) : nullptr;
    if (!k) return 0;
    Matrix shadow, m;
    BuildShadowMatrix(&shadow, lightDirection);
    Camera_MatrixMultiply(&m, Smodel_GetMatrix(body), &shadow);
    int built = 0;
    for (const ManCapsuleRow &row : kCapsuleRows) {
        if (!row.enabled) continue;
        Bone *a = Skeleton_GetBone(k, (uint32_t)row.bones[1]), *b = Skeleton_GetBone(k, (uint32_t)row.bones[2]);
        if (!a || !b) continue;
        Matrix ma, mb;
        Camera_MatrixMultiply(&ma, Skeleton_GetBoneMatrix(a), &m);
        Camera_MatrixMultiply(&mb, Skeleton_GetBoneMatrix(b), &m);
        const Vector4 p1{ma.m[12], ma.m[13], ma.m[14], 1.0f};
        // For the row ending at bone 5 this end moves on by twice the segment's length: from x 1.0
        // at p1 and 1.2 at p2 it ends at 1.6, three times as far from p1.
        Vector4 p2{mb.m[12], mb.m[13], mb.m[14], 1.0f};
        // The head's capsule reaches past the head to its top.
        if (row.bones[2] == 5)
            p2 = Vector4{p2.x + kHeadExtension * (p2.x - p1.x), p2.y + kHeadExtension * (p2.y - p1.y),
                         p2.z + kHeadExtension * (p2.z - p1.z), 1.0f};
        if (Capsule_Build(&p1, &p2, row.halfWidths) == 0) built++;
    }
    return built;
}

void Man_DrawCapsuleShadow(Man *man, const Vector4 *lightDirection)
{
    if (!s.capsuleShadow) return;
    // The capsules pass the depth test everywhere yet write depth themselves. Building only fills
    // the buffer, so the flush has to come before the two states go back.
    const uint32_t zfunc = RenderState_SetZFunc(GPU_CMP_ALWAYS);
    const uint32_t zwrite = RenderState_SetZWriteEnable(1);
    Man_BuildCapsuleShadow(man, lightDirection);
    Capsule_Flush();
    RenderState_SetZWriteEnable(zwrite);
    RenderState_SetZFunc(zfunc);
}

// ---- the frame's men ----------------------------------------------------------------

void Man_RenderShadows()
{
    if (!s.framePlaced) Man_UpdateAllDetail();
    RenderState_SetAlphaTestEnable(0);
    RenderState_SetZWriteEnable(0);
    // The stencil lets each pixel darken once however many shadows cross it.
    static const uint32_t kSaved[7] = {GPU_RS_STENCILENABLE, GPU_RS_STENCILPASS, GPU_RS_STENCILFAIL, GPU_RS_STENCILREF,
                                       GPU_RS_STENCILFUNC,   GPU_RS_STENCILMASK, GPU_RS_ZFUNC};
    uint32_t saved[7];
    for (int i = 0; i < 7; ++i) Save(kSaved[i], &saved[i]);
    RenderState_Set(GPU_RS_ZFUNC, GPU_CMP_ALWAYS);
    RenderState_Set(GPU_RS_STENCILENABLE, 1);
    RenderState_Set(GPU_RS_STENCILPASS, GPU_STENCILOP_REPLACE);
    RenderState_Set(GPU_RS_STENCILFAIL, GPU_STENCILOP_KEEP);
    // A pixel passes while 2 is greater than its stored value under mask 2. The first shadow finds
    // 0, passes and writes 2; a second finds 2, fails and leaves it. The bit is expected to be
    // clear when the pass starts.
    RenderState_Set(GPU_RS_STENCILREF, 2);
    RenderState_Set(GPU_RS_STENCILFUNC, GPU_CMP_GREATER);
    RenderState_Set(GPU_RS_STENCILMASK, 2);
    if (Man_GetDrawShadowsSwitch() && PlayerShadowOn()) {
        if (Floodlit()) Man_DrawFloodlightShadows();
        else Man_DrawShadows();
    }
    // The seven saved states go back as they were. Depth write, alpha test, reference and function
    // are set outright instead, to what the drawing of the men uses, so a caller does not get its
    // own values back.
    for (int i = 0; i < 7; ++i) RenderState_Set(kSaved[i], saved[i]);
    RenderState_SetZWriteEnable(1);
    RenderState_SetAlphaTestEnable(1);
    RenderState_SetAlphaRef(kManAlphaRef);
    RenderState_SetAlphaFunc(GPU_CMP_GREATER);
}

void Man_RenderAll()
{
    Man_RenderShadows();
    const int stadium = MatchInfo_GetStadium(), night = MatchInfo_GetTimeOfDay() == 1, weather = MatchInfo_GetWeather();
    const VenueRow &row = stadium == 10 ? kVenueRows[0]
                          : night       ? kVenueRows[1]
                          : weather == 1 ? kVenueRows[2]
                          : weather == 2 ? kVenueRows[3]
                                         : kVenueRows[4];
    s.shadow.vector = row.vector;
    s.shadow.force = row.force;
    s.shadow.alpha = row.alpha;
    // Shadows fade as the camera turns to face the light.
    Vector4 light{0, 0, 0, 0}, forward{0, 0, 0, 0};
    SunDirection(&light);
    if (CameraRecord *camera = Camera_GetCurrent()) Camera_GetForward(camera, &forward);
    // Without a camera or a light direction f stays 0, which is inside the fade range, not at full
    // strength.
    const float f = light.x * forward.x + light.y * forward.y + light.z * forward.z;
    int32_t alpha;
    // Full below -0.2, nothing above 0.5 and a straight line between: with a row alpha of 128, f
    // at 0 gives 128 * 0.5 / 0.7, cut to 91.
    if (row.force || f < -0.2f) alpha = row.alpha;
    else if (f > 0.5f) alpha = 0;
    else alpha = (int32_t)((float)row.alpha * (0.5f - f) / 0.7f);
    s.shadow.colour = (s.shadow.colour & 0x00FFFFFFu) | (uint32_t)alpha << 24;
    if (Man_GetDrawMenSwitch()) Man_DrawAll();
    RenderState_SetAlphaTestEnable(1);
    RenderState_SetAlphaRef(0);
    // Makes the first pass of the next frame place the men again.
    s.framePlaced = 0;
}

void Man_GetShadowParams(ManShadowParams *out)
{
    if (out) *out = s.shadow;
}

// ---- specular power -------------------------------------------------------------------

void Man_SetSpecularPower(int mode)
{
    if (mode == 1) {
        int32_t a = 0, b = 0;
        LightingIndices(&a, &b);
        // Clamping keeps the table index in 0..5. Indices 1 and 1 give 4 and so 650; without a
        // hook both stay 0 and the power is 600.
        a = a < 0 ? 0 : (a > 2 ? 2 : a);
        b = b < 0 ? 0 : (b > 1 ? 1 : b);
        s.specularPower = kSpecularTable[a + 3 * b];
    } else {
        s.specularPower = 700;
    }
    RefreshSpecular();
}

void Man_SpecularDown()
{
    // Stops at 0, as the step up stops at 1000. The player light takes the new power when
    // Man_SetPlayerLight next runs.
    s.specularPower = s.specularPower > 10 ? s.specularPower - 10 : 0;
    RefreshSpecular();
}

void Man_SpecularUp()
{
    s.specularPower = s.specularPower < 990 ? s.specularPower + 10 : 1000;
    RefreshSpecular();
}

int Man_GetSpecularPower() { return s.specularPower; }
float Man_GetSpecularFactor() { return (float)s.specularPower * 0.001f; }
