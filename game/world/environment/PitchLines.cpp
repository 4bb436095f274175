/*
 * Draws the pitch markings in two layers: a list of short lit line segments built in code, and a
 * textured line model read from an archive picked by weather, time of day and stadium. Both layers
 * and the vertex shader live in one file-level state. PitchLines_Reset builds the segments and
 * loads the shader, and PitchLines_Load hangs that shader on the model's materials, so Reset has
 * to come first for the model to fade. PitchLines_Render draws the segments, then shows or hides
 * each mesh of the model's root node by its distance from the camera. PitchLines_Free releases the
 * shader, model and textures but leaves the segment list as it is.
 */
#include "game/world/environment/PitchLines.h"

#include "game/common/DataReport.h"
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Material.h"
#include "Core/scene/TSshape.h"
#include "Core/scene/NodeModel.h"
#include "Core/system/Heap.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "game/world/environment/LightingSetup.h"
#include "Core/scene/ModelBlob.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr float HALF_LENGTH = 52.4f; // the markings' pitch: 104.8 x 69.5
constexpr float HALF_WIDTH = 34.75f;
constexpr float PI = 3.14159265f;
// Textured lines show within this distance (squared, scaled by the zoom).
constexpr float NEAR_DISTANCE_SQ = 1600.0f;
constexpr uint32_t ADDRESS_WRAP = 1;

struct LinesState {
    Blitter3DLine segments[PITCHLINES_MAX_SEGMENTS];
    int count;
    uint32_t colour = 0xFFC0C0C0u;
    // Multiplies the camera's field of view both in FadeConstants and in the distance test of
    // PitchLines_Render, so the shader's fade and the hiding of whole meshes follow the same zoom.
    float zoomFactor = 0.7692308f;
    // Null marks a free slot. PitchLines_Load fills the first free one and PitchLines_Free empties
    // them all, so textures of earlier loads stay here in between.
    TextureRecord *textures[PITCHLINES_TEXTURE_SLOTS];
    ModelBlob model;
    ShaderRecord *shader;
    // Points into the loaded model and owns nothing; it is cleared wherever the model is freed, or
    // it would dangle.
    MaterialRecord *spot;
};

constexpr const char *SHADER_FILE = "shaders\\pitchlines.vso";

LinesState s;

struct Point {
    float x, z;
};

// Lights a point on the ground with its normal straight up and scales the line colour by the
// result. A light sum of 256 leaves a channel as it is: 0xC0 (192) under a sum of 128 gives 96,
// and under 512 gives 384, which is cut to 255. The alpha of the result is 0xFF whatever alpha the
// line colour has.
uint32_t LitColour(float x, float z)
{
    uint32_t sum[3] = {0, 0, 0};
    const Vector4 p{x, 0, z, 1}, up{0, 1, 0, 0};
    LightingSetup_ComputeLight(&sum[0], &sum[1], &sum[2], &p, &up);
    uint32_t out = 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        const uint32_t c = (s.colour >> (16 - 8 * k)) & 0xFF;
        // The product is taken in 64 bits, so a very large light sum reaches the cut at 255
        // instead of wrapping round to a dark value.
        const uint64_t v = (uint64_t)c * sum[k] / 256;
        out |= (uint32_t)(v > 255 ? 255 : v) << (16 - 8 * k);
    }
    return out;
}

// Works out the light at both ends once, when the segment is added; a later change of lights or
// colour does not reach it. Past the limit a segment is dropped without a report.
void AddSegment(Point a, Point b)
{
    if (s.count >= PITCHLINES_MAX_SEGMENTS) return;
    Blitter3DLine &l = s.segments[s.count++];
    // Clearing the whole record also sets the height of both ends, which is not assigned below, so
    // the lines lie at y = 0.
    memset(&l, 0, sizeof(l));
    l.end1[0] = a.x, l.end1[2] = a.z, l.end1[3] = 1.0f;
    l.end2[0] = b.x, l.end2[2] = b.z, l.end2[3] = 1.0f;
    l.colour1 = LitColour(a.x, a.z);
    l.colour2 = LitColour(b.x, b.z);
}

// Axis-parallel lines in whole metres and a last part step.
void AddStraight(Point a, Point b)
{
    float dx = 0, dz = 0, length = 1.0f;
    // The x difference is looked at first and the z difference only if x hardly changes, so a
    // slanting line would run along x alone: callers must pass lines parallel to an axis. Ends
    // within 0.1 of each other on both axes become one segment.
    if (fabsf(b.x - a.x) > 0.1f) {
        length = fabsf(b.x - a.x);
        dx = b.x > a.x ? 1.0f : -1.0f;
    } else if (fabsf(b.z - a.z) > 0.1f) {
        length = fabsf(b.z - a.z);
        dz = b.z > a.z ? 1.0f : -1.0f;
    } else {
        AddSegment(a, b);
        return;
    }
    // The goal line is 69.5 long, which gives 69 steps of one metre and a last one of 0.5. Short
    // steps matter because each segment carries light colours only at its ends.
    const int whole = (int)length;
    const float rest = length - (float)whole;
    Point p = a;
    for (int i = 0; i < whole; ++i) {
        // Each point is measured from the start and not from the previous point, so rounding
        // errors do not add up along the line.
        const Point q{a.x + dx * (float)(i + 1), a.z + dz * (float)(i + 1)};
        AddSegment(p, q);
        p = q;
    }
    if (rest > 0.0f) AddSegment(p, {a.x + dx * length, a.z + dz * length});
}

// Angles start at +z and turn towards +x, hence sine for x and cosine for z. The step is a length
// along the arc, not an angle: a step of 1.0 on radius 9.15 is about 0.109 radians, so half a
// circle takes 28 steps and a shorter closing one.
void AddArc(Point c, float radius, float from, float to, float step)
{
    const float da = step / radius;
    Point p{c.x + radius * sinf(from), c.z + radius * cosf(from)};
    for (float a = from + da; a < to; a += da) {
        const Point q{c.x + radius * sinf(a), c.z + radius * cosf(a)};
        AddSegment(p, q);
        p = q;
    }
    // The loop stops short of the end angle, and this segment closes the gap exactly on it, so the
    // arc meets the line it should touch.
    AddSegment(p, {c.x + radius * sinf(to), c.z + radius * cosf(to)});
}

// Lists the points of the half with positive x, draws it, then negates every x and draws the other
// half. Straight lines survive that mirroring, but arcs are given by angles, so each half passes
// its own ranges. The result is roughly 760 segments, well below the limit.
void BuildSegments()
{
    const float d = HALF_LENGTH, e = HALF_WIDTH;
    Point pt[16] = {{d, e},           {d, -e},           {0, -e},           {0, e},
                    {d, 3.66f},       {d, -3.66f},       {d, 9.16f},        {d, -9.16f},
                    {d - 5.5f, -9.16f}, {d - 5.5f, 9.16f}, {d, 20.16f},       {d, -20.16f},
                    {d - 16.5f, -20.16f}, {d - 16.5f, 20.16f}, {d - 11.0f, 0}, {0, 0}};
    static const int lines[][2] = {{2, 3}, {0, 1}, {1, 2}, {3, 0}, {7, 8}, {8, 9}, {9, 6}, {11, 12}, {12, 13}, {13, 10}};
    // Starting from zero makes a repeated build replace the old list instead of adding to it.
    s.count = 0;
    for (const auto &l : lines) AddStraight(pt[l[0]], pt[l[1]]);
    // The centre is at x = 41.4 and the two angles are where the circle crosses the front of the
    // penalty area: 41.4 + 9.15 x sin(-0.6457718) is about 35.9, the same x as points 12 and 13.
    // Only the part outside the area is drawn.
    AddArc(pt[14], 9.15f, -2.4914575f, -0.6457718f, 1.0f);
    // Corner arcs turn inwards: from PI to 1.5 PI around (52.4, 34.75) runs from (52.4, 33.75) to
    // (51.4, 34.75).
    AddArc(pt[0], 1.0f, PI, 1.5f * PI, 0.2f);
    AddArc(pt[1], 1.0f, 1.5f * PI, 2.0f * PI, 0.2f);
    for (Point &p : pt) p.x = -p.x;
    // Starts at 1 because entry 0 is the halfway line, which lies on x = 0 and would be drawn a
    // second time in the same place.
    for (size_t i = 1; i < sizeof(lines) / sizeof(lines[0]); ++i) AddStraight(pt[lines[i][0]], pt[lines[i][1]]);
    AddArc(pt[14], 9.15f, 0.6457718f, 2.4914575f, 1.0f);
    AddArc(pt[0], 1.0f, 0.5f * PI, PI, 0.2f);
    AddArc(pt[1], 1.0f, 0.0f, 0.5f * PI, 0.2f);
    AddArc(pt[15], 9.15f, 0.0f, PI, 1.0f);
    AddArc(pt[15], 9.15f, PI, 2.0f * PI, 1.0f);
}

// The material whose texture is named "spot" (any case), or null.
// Every material of the root node's meshes.
template <typename Fn> void ForEachRootMaterial(NodeModelRecord *model, Fn fn)
{
    // Visits the root node's meshes only, unlike FindSpot, which goes through all nodes. A null
    // model or a model without a root gives no calls.
    ModelNode *root = model ? NodeModel_GetRootNode(model) : nullptr;
    for (MeshInstance *m = root ? NodeModel_GetNodeMesh(root) : nullptr; m; m = NodeModel_GetNextMesh(m)) {
        TSshape *shape = NodeModel_GetMeshShape(m);
        const uint32_t count = shape ? TSshape_GetMaterialCount(shape) : 0;
        for (uint32_t i = 0; i < count; ++i)
            if (MaterialRecord *material = TSshape_GetMaterial(shape, i)) fn(material);
    }
}

// The fade constants (-0.04, 1.0, zoom, 0): the zoom is the camera's field of
// view times the tweakable factor.
Vector4 FadeConstants()
{
    // With no current camera the field of view counts as 1, leaving the factor alone as the zoom.
    CameraRecord *camera = Camera_GetCurrent();
    return Vector4{-0.04f, 1.0f, (camera ? Camera_GetFov(camera) : 1.0f) * s.zoomFactor, 0.0f};
}

// Looks at the first layer of each material and returns the first match in node, mesh and material
// order. The name of an attached texture goes before the layer's own name text, which is used only
// while no texture is attached. The model must not be null.
MaterialRecord *FindSpot(NodeModelRecord *model)
{
    for (ModelNode *n = NodeModel_GetRootNode(model); n; n = NodeModel_GetNextNode(n))
        for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m)) {
            TSshape *shape = NodeModel_GetMeshShape(m);
            const uint32_t count = shape ? TSshape_GetMaterialCount(shape) : 0;
            for (uint32_t i = 0; i < count; ++i) {
                MaterialRecord *material = TSshape_GetMaterial(shape, i);
                MaterialLayer *layer = material && material->layerCount ? Material_GetLayer(material, 0) : nullptr;
                char name[17] = {0};
                if (layer && layer->texture) Texture_GetName(layer->texture, name);
                else if (layer && layer->textureName) snprintf(name, sizeof(name), "%s", layer->textureName);
                if (!strcasecmp(name, "spot")) return material;
            }
        }
    return nullptr;
}

// Each slot is set to null after its texture is destroyed, which makes it free for the next load
// and keeps a second call harmless.
void FreeTextures()
{
    for (TextureRecord *&t : s.textures) {
        if (t) Texture_Destroy(t);
        t = nullptr;
    }
}

} // namespace

// Rows go by time of day and columns by weather: weather 1 at time 1 gives LinesNLR. Stadium 10
// has one file for all conditions and is tested before the ranges, and values out of range fall
// back to the first name.
const char *PitchLines_GetFileName(int weather, int timeOfDay, int stadium)
{
    static const char *const names[2][3] = {
        {"environ\\pitch\\LinesDF.b64", "environ\\pitch\\LinesDLR.b64", "environ\\pitch\\LinesDHR.b64"},
        {"environ\\pitch\\LinesNF.b64", "environ\\pitch\\LinesNLR.b64", "environ\\pitch\\LinesNHR.b64"}};
    if (stadium == 10) return "environ\\pitch\\LinesDD.b64";
    if (timeOfDay < 0 || timeOfDay > 1 || weather < 0 || weather > 2) return names[0][0];
    return names[timeOfDay][weather];
}

int PitchLines_GetModelEntry(int stadium) { return stadium == 13 ? 4 : 3; }

// Builds the segments anew on every call with the colour and lights of that moment, so call it
// again after either changes. The shader is created once and kept until PitchLines_Free.
void PitchLines_Reset()
{
    BuildSegments();
    // An absent shader file is passed over quietly; only a file that exists but gives no data is
    // reported.
    if (s.shader || !File_Exists(SHADER_FILE)) return;
    uint32_t size = 0;
    void *code = FileWrapper_LoadFile(SHADER_FILE, &size, 1);
    if (!code) {
        DataReport_File("PitchLines", SHADER_FILE, "refused: empty; the markings draw without their fade");
        return;
    }
    s.shader = Shader_Create(1, nullptr, 0, code, size, "pitchlines");
    Heap_Free(code);
}

int PitchLines_HasShader() { return s.shader != nullptr; }

// The line model decides the result, while a texture that cannot be made is just skipped. The old
// model goes before the new file is even looked for, so a refused load leaves no model and only
// the segments are drawn.
int PitchLines_Load(int weather, int timeOfDay, int stadium)
{
    // Textures go into the free slots beside any kept from before; a model
    // loaded earlier is replaced.
    ModelBlob_Free(&s.model);
    s.spot = nullptr;
    uint32_t size = 0;
    // A missing file is a refused load, not the file layer's fatal report.
    const char *path = PitchLines_GetFileName(weather, timeOfDay, stadium);
    if (!File_Exists(path)) return PITCHLINES_NO_FILE;
    void *image = FileWrapper_LoadFile(path, &size, 1);
    const uint32_t count = image ? BigFile_MemGetCount(image, size) : 0;
    if (count == 0) {
        DataReport_File("PitchLines", path, "refused: not an archive; no pitch markings are drawn");
        if (image) Heap_Free(image);
        return PITCHLINES_NO_FILE;
    }
    // The first three entries are textures and the model comes after them, at 3 or 4. The second
    // test keeps a short archive from being read past its last entry.
    for (int e = 0; e < 3 && (uint32_t)e < count; ++e) {
        void *data = BigFile_MemGetData(image, size, e);
        const char *entry = BigFile_MemGetName(image, size, e);
        if (!data || !entry) continue;
        // An entry name may fill all 16 bytes with no terminator, so it is copied and ended here
        // before use as a string.
        char name[17];
        memcpy(name, entry, 16);
        name[16] = 0;
        TextureRecord *t = BigFileWrapper_CreateTexture(data, BigFile_MemGetSize(image, size, e), 0, name, nullptr, -1, 0);
        if (!t) continue;
        Texture_SetAddressMode(t, ADDRESS_WRAP, ADDRESS_WRAP);
        Texture_Upload(t);
        int slot = 0;
        while (slot < PITCHLINES_TEXTURE_SLOTS && s.textures[slot]) ++slot;
        // With every slot taken the texture could never be freed: free it now.
        if (slot == PITCHLINES_TEXTURE_SLOTS) Texture_Destroy(t);
        else s.textures[slot] = t;
    }
    const int entry = PitchLines_GetModelEntry(stadium);
    int result = PITCHLINES_BAD_MODEL;
    if ((uint32_t)entry < count &&
        ModelBlob_LoadNodeModel(BigFile_MemGetData(image, size, entry), BigFile_MemGetSize(image, size, entry),
                                &s.model) == 0) {
        // The near-camera test goes by each mesh's own bounds.
        for (ModelNode *n = NodeModel_GetRootNode(s.model.nodeModel); n; n = NodeModel_GetNextNode(n))
            for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m)) NodeModel_UpdateMeshBox(m);
        NodeModel_UpdateMatrices(s.model.nodeModel);
        NodeModel_UpdateBounds(s.model.nodeModel);
        s.spot = FindSpot(s.model.nodeModel);
        const Vector4 up{0, 1, 0, 1};
        LightingSetup_RegisterModel(s.model.nodeModel, 0, &up);
        if (s.shader) {
            const Vector4 fade = FadeConstants();
            ForEachRootMaterial(s.model.nodeModel, [&](MaterialRecord *material) {
                Material_SetVertexShader(material, s.shader);
                // A non-zero result means the material has no constant at index 0 yet, so one is
                // added. PitchLines_Render then only has to overwrite it.
                if (Material_SetVertexConstant(material, 0, &fade) != 0) Material_AddVertexConstant(material, &fade);
            });
        }
        result = PITCHLINES_OK;
    } else {
        DataReport_File("PitchLines", path, "refused: the markings' model is missing or damaged");
    }
    Heap_Free(image);
    return result;
}

int PitchLines_Render()
{
    RenderState_SetAntialiasedLineEnable(1);
    if (s.count) Blitter3D_DrawLines(s.segments, (uint32_t)s.count);
    RenderState_SetAntialiasedLineEnable(0);
    // Without a model the segments above are the whole picture.
    if (!s.model.nodeModel) return 0;
    CameraRecord *camera = Camera_GetCurrent();
    Vector4 eye{0, 0, 0, 1};
    float zoom = 1.0f;
    if (camera) {
        Camera_GetPosition(camera, &eye);
        zoom = Camera_GetFov(camera) * s.zoomFactor;
    }
    ModelNode *root = NodeModel_GetRootNode(s.model.nodeModel);
    for (MeshInstance *m = root ? NodeModel_GetNodeMesh(root) : nullptr; m; m = NodeModel_GetNextMesh(m)) {
        Vector4 lo, hi;
        NodeModel_GetMeshBox(m, &lo, &hi);
        const float cx = (lo.x + hi.x) * 0.5f - eye.x, cy = (lo.y + hi.y) * 0.5f - eye.y,
                    cz = (lo.z + hi.z) * 0.5f - eye.z;
        // Scaling the squared distance by the squared zoom lets a narrow view show lines further
        // off. A mesh 60 away gives 3600 at zoom 1 and is hidden, but 3600 x 0.25 = 900 at zoom
        // 0.5, below the limit of 1600, and is shown.
        const float distSq = (cx * cx + cy * cy + cz * cz) * zoom * zoom;
        // A mesh that is too far counts as outside at once, which saves the camera's box test.
        const int test = distSq < NEAR_DISTANCE_SQ ? Camera_TestBox(&lo, &hi) : CAMERA_OUTSIDE;
        if (test == CAMERA_OUTSIDE) {
            NodeModel_SetMeshVisible(m, 0);
        } else {
            NodeModel_SetMeshVisible(m, 1);
            // A box wholly in view needs no clipping; one that crosses the edge of the view does.
            NodeModel_SetMeshClipMode(m, test == CAMERA_INSIDE ? 0 : 1);
        }
    }
    if (s.shader) {
        // Set again each frame, since the camera's field of view may have changed since the load.
        const Vector4 fade = FadeConstants();
        ForEachRootMaterial(s.model.nodeModel,
                            [&](MaterialRecord *material) { Material_SetVertexConstant(material, 0, &fade); });
    }
    NodeModel_Render(s.model.nodeModel);
    return 0;
}

void PitchLines_Free()
{
    if (s.shader) Shader_Destroy(s.shader);
    s.shader = nullptr;
    ModelBlob_Free(&s.model);
    s.spot = nullptr;
    FreeTextures();
}

int PitchLines_GetSegmentCount() { return s.count; }
const Blitter3DLine *PitchLines_GetSegments() { return s.segments; }
// Shows only after the next PitchLines_Reset, because the segments hold colours already worked
// out.
void PitchLines_SetColour(uint32_t colour) { s.colour = colour; }
int PitchLines_GetTextureCount()
{
    int n = 0;
    for (TextureRecord *t : s.textures) n += t != nullptr;
    return n;
}
int PitchLines_HasModel() { return s.model.nodeModel != nullptr; }
MaterialRecord *PitchLines_GetSpotMaterial() { return s.spot; }
