/*
 * Turns the crowd model into groups of spawn points and lets the stands throw confetti, paper
 * rolls and camera flashes; it also animates waving grids of quads, which keep their data in sets
 * of their own. The crowd effects share one state record. The model must be handed over before
 * FxCrowd_Init, which extracts the groups and creates the two particle systems. Rendering tests
 * the groups against the camera, and the next update uses that visibility to choose throwers and
 * start flashes. FxCrowd_DeInit destroys the systems and frees the groups.
 */
#include "game/world/fx/FxCrowd.h"

#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/scene/ModelBlob.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Random.h"
#include "game/common/MemCheck.h"
#include "game/presentation/replay/Replay.h"
#include "game/world/environment/Environment.h"
#include "game/world/fx/FxEditor.h"
#include "game/world/fx/FxLights.h"
#include "game/world/fx/FxManager.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float TWO_PI = 2.0f * MATHFUNCTIONS_PI;
// Largest number of columns or rows in a sheet. At the limit a sheet has 256 by 256, or 65536,
// grid points.
constexpr int SHEET_MAX_GRID = 255;
// A streamer's ribbon has a left and a right vertex for each point of its tail.
constexpr int STRIP_VERTICES = FXCROWD_TAIL * 2;
// The most that is taken off a colour channel when a ribbon point is shaded at random.
constexpr float DARKEN_MAX = 96.0f;

// Filled by position, so the order of the values must follow the fields of FxParticleTemplate.
// Confetti replaces just the spawn callback; the null entries after it set no function of its own.
const FxParticleTemplate CONFETTI = {
    7.0f, 1.0f, 0.3f, 0.1f, {10.0f, 2.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, {3.0f, 3.0f, 3.0f}, {2.0f, 2.0f, 2.0f},
    {12.0f, 12.0f, 12.0f}, {3.0f, 3.0f, 3.0f}, 0, FXRENDER_FACING, FXTEX_CONFETTI, 512, 64, 0.995f, 64.0f,
    FXCROWD_MAX_POINTS, 0, 0.005f, 0.0025f, 1, 0x8CBEB9CD, 0x00A0A5AA, FxCrowd_SpawnConfetti, nullptr, nullptr,
    nullptr, nullptr, nullptr,
};
// The four callbacks belong together: the spawn claims an FxStreamer record, the update and the
// render use it through the particle's user pointer, and the kill gives it back. FXCROWD_STREAMERS
// also sizes the pool in State, so both change together.
const FxParticleTemplate TOILET_ROLLS = {
    5.0f, 0.0f, 0.14f, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0, FXRENDER_BY_OPERATION, FXTEX_TOILET_ROLL, FXCROWD_STREAMERS, 1, 1.0f,
    1.0f, FXCROWD_MAX_POINTS, 0, 0.1f, 0.05f, 1, FXCROWD_PAPER_COLOUR, FXCROWD_PAPER_COLOUR, FxCrowd_SpawnStreamer,
    FxCrowd_KillStreamer, FxCrowd_RenderStreamer, FxCrowd_UpdateStreamer, nullptr, nullptr,
};

// The one record that the crowd effects work on. It has static storage, so pointers and counts are
// null and zero until FxCrowd_Init runs.
struct State {
    // Borrowed, not owned. It is set by FxCrowd_SetCrowdModel and dropped again by FxCrowd_Init
    // once the groups are extracted.
    const uint8_t *model;
    uint32_t modelLength;
    uint32_t readCursor;
    int stadiumView;
    int updatesOn;
    FxCrowdTuning tuning;
    FxCrowdGroup *groups;
    int groupCount;
    float invGroupCount;
    // Counted by FxCrowd_Render and read by FxCrowd_Update, so an update works with the visibility
    // of the last render.
    int visibleGroups;
    int cursor;
    // Number of slots in flashes whose age is not -1. Code that starts, ends or resets a flash
    // must keep the two in step, because FxCrowd_RenderFlashes returns early on zero.
    int liveFlashes;
    // A visible group starts a flash with a chance of one in this many per update.
    int flashInterval;
    // Slot i here and quad i in flashQuads describe the same flash: the slot holds its age and
    // place, the quad what is drawn.
    FxFlashSlot flashes[FXCROWD_FLASHES];
    Blitter3DFacingQuad flashQuads[FXCROWD_FLASHES];
    // The flash size the quads were last built with. A difference from the tuning value tells the
    // update to rebuild them.
    float builtFlashSize;
    FxParticleSystem *confetti;
    FxParticleSystem *rolls;
    TextureRecord *streamerTexture;
    // A fixed pool of tails. A paper roll particle holds one record from its spawn until it is
    // killed.
    FxStreamer streamers[FXCROWD_STREAMERS];
    int previousReplay;
    int initialised;
};
State s;
MemCheckSection s_initSection, s_extractSection, s_confettiSection, s_rollsSection;


// Multiplies the point as a row vector: the translation sits in elements 12 to 14, and the fourth
// column is ignored because w is set to 1.
Vector4 Transform(const Matrix *m, float x, float y, float z)
{
    return Vector4{x * m->m[0] + y * m->m[4] + z * m->m[8] + m->m[12], x * m->m[1] + y * m->m[5] + z * m->m[9] + m->m[13],
                   x * m->m[2] + y * m->m[6] + z * m->m[10] + m->m[14], 1.0f};
}

// Compares squared distances, which saves the square root; the limit is therefore a squared length
// too.
bool NearCamera(const Vector4 &p)
{
    Vector4 eye;
    FxManager_GetCameraPosition(&eye);
    float dx = p.x - eye.x, dy = p.y - eye.y, dz = p.z - eye.z;
    return dx * dx + dy * dy + dz * dz < FXCROWD_NEAR_DISTANCE_SQ;
}

uint32_t NodeType(const ModelNode *node) { return NodeModel_GetNodeId(node) & FXCROWD_NODE_TYPE_MASK; }

// Calls fn(x, y, z, colour, u, v) for every vertex of the instance's meshes;
// false when a mesh has no readable vertex copy (no texture coordinates).
template <class Fn> bool ForEachVertex(MeshInstance *instance, Fn fn)
{
    TSshape *shape = NodeModel_GetMeshShape(instance);
    // A mesh without a shape, or one that does not open, counts as success with no vertices, so it
    // does not make the caller throw away what other meshes gave.
    if (!shape) return true;
    if (TSshape_Open(shape) != 0) return true;
    bool ok = true;
    // The first part is current after opening, hence the test at the end. After a failed vertex
    // the loop stops before moving on, and the shape is still closed below.
    do {
        uint32_t n = TSshape_GetVertexCount();
        for (uint32_t i = 0; i < n; i++) {
            const TSshapeSourceVertex *v = TSshape_GetSourceVertex(i);
            if (!v) {
                ok = false;
                break;
            }
            fn(*v);
        }
    } while (ok && TSshape_NextPart());
    TSshape_Close();
    return ok;
}

// Appends the mesh's vertices, in world space, to the group's confetti or streamer points. The
// material number holds the type in its masked bits and, shifted further up, the subtype that
// chooses the list.
void ExtractGroupPoints(MeshInstance *mesh, ModelNode *node, FxCrowdGroup *g)
{
    uint32_t material = NodeModel_GetMeshId(mesh);
    if ((material & FXCROWD_NODE_TYPE_MASK) != FXCROWD_POINT_MATERIAL) return;
    uint32_t subtype = (material >> FXCROWD_SUBTYPE_SHIFT) & FXCROWD_SUBTYPE_MASK;
    // Overwritten by each matching mesh, so the last one read decides the group's flag.
    g->materialFlag = material & FXCROWD_MATERIAL_FLAG;
    const Matrix *world = NodeModel_GetNodeWorldMatrix(node);
    ForEachVertex(mesh, [&](const TSshapeSourceVertex &v) {
        Vector4 p = Transform(world, v.x, v.y, v.z);
        // The point arrays have a fixed size; points beyond FXCROWD_MAX_POINTS are dropped without
        // notice. The colour's top byte is forced to 255, so the stored alpha plays no part.
        if (subtype == FXCROWD_CONFETTI_POINTS && g->confettiCount < FXCROWD_MAX_POINTS) {
            g->confettiColour[g->confettiCount] = v.colour | 0xFF000000u;
            g->confetti[g->confettiCount++] = p;
        } else if (subtype == FXCROWD_STREAMER_POINTS && g->streamerCount < FXCROWD_MAX_POINTS) {
            g->streamer[g->streamerCount++] = p;
        }
    });
}

// Gathers the vertices of the node's children into lamps or markers, depending on a flag in the
// child's number, and hands them to FxLights as one group. It is all or nothing: one unreadable
// mesh ends the walk and no group is added.
void ExtractLightNode(ModelNode *node)
{
    std::vector<Vector4> lamps, markers;
    std::vector<uint32_t> colours;
    std::vector<float> us, vs;
    bool ok = true;
    for (ModelNode *child = NodeModel_GetFirstChild(node); child && ok; child = NodeModel_GetNextSibling(child)) {
        bool marker = (NodeModel_GetNodeId(child) & FXLIGHTS_MARKER_FLAG) != 0;
        const Matrix *world = NodeModel_GetNodeWorldMatrix(child);
        for (MeshInstance *m = NodeModel_GetNodeMesh(child); m && ok; m = NodeModel_GetNextMesh(m))
            ok = ForEachVertex(m, [&](const TSshapeSourceVertex &v) {
                Vector4 p = Transform(world, v.x, v.y, v.z);
                if (marker) {
                    markers.push_back(p);
                } else if (lamps.size() < (size_t)FXLIGHTS_MAX_LAMPS) {
                    lamps.push_back(p);
                    colours.push_back(v.colour | 0xFF000000u);
                    us.push_back(v.u);
                    vs.push_back(v.v);
                }
            });
    }
    if (!ok || lamps.empty()) return;
    FxLights_AddGroup((int)NodeType(node), lamps.data(), colours.data(), us.data(), vs.data(), (int)lamps.size(),
                      markers.empty() ? nullptr : markers.data(), (int)markers.size());
}

// Can be called again at no cost: the pointer is nulled, and deleting null does nothing.
void FreeGroups()
{
    delete[] s.groups;
    s.groups = nullptr;
    s.groupCount = 0;
}

void AllocGroups(int count)
{
    FreeGroups();
    // The trailing brackets zero the groups, and the extraction relies on that because it appends
    // at the point counts.
    s.groups = new FxCrowdGroup[count]();
    s.groupCount = count;
}

// Gives the system a velocity that points from a randomly picked spawn point towards the vertical
// axis through the origin. A point at x 30, z 40 is 50 away, so with out 5 the velocity is (-3,
// up, -4).
void ThrowFrom(FxParticleSystem *system, const Vector4 *points, int count, float out, float up)
{
    if (!system || count <= 0) return;
    const Vector4 &p = points[FxRandom_Int(0, count - 1)];
    Vector4 d = {-p.x, 0.0f, -p.z, 0.0f};
    float l = std::sqrt(d.x * d.x + d.z * d.z);
    // A point exactly on the axis has no direction; it skips the division and is thrown straight
    // up.
    if (l > 0.0f) d.x /= l, d.z /= l;
    Vector4 v = {out * d.x, up, out * d.z, 0.0f};
    FxParticles_SetVelocity(system, &v);
}

void SetSpawnPoints(FxParticleSystem *system, const Vector4 *points, int count)
{
    for (int i = 0; i < count; i++) FxParticles_SetSpawnPoint(system, i, &points[i]);
}

// The editor receives addresses inside s.tuning, so a changed value is the one the update and
// render functions read next. The record is static, which keeps those addresses valid.
void AddCrowdPage()
{
    uint8_t page = FxEditor_AddPage("Crowd");
    FxCrowdTuning &t = s.tuning;
    FxEditor_AddSwitch(page, "Render Crowd FX", &t.renderCrowdFx);
    FxEditor_AddSwitch(page, "Draw debug crowd verts", &t.drawDebugVerts);
    FxEditor_AddSwitch(page, "Draw the crowd", &t.drawCrowd);
    FxEditor_AddSwitch(page, "Render camera flashes", &t.renderFlashes);
    FxEditor_AddFloat(page, "Flashes initial alpha", &t.flashAlpha, 255.0f, 0.0f, 2.0f);
    FxEditor_AddShort(page, "Camera flash duration", &t.flashDurationMs, 5000, 0, 10);
    FxEditor_AddShort(page, "Camera flash texture", &t.flashTexture, 8, 0, 1);
    FxEditor_AddFloat(page, "Camera flash size", &t.flashSize, 5.0f, 0.01f, 0.05f);
}

} // namespace

// Keeps the pointer without copying, so the memory must stay valid until FxCrowd_Init has run.
// Null data forces the length to zero.
void FxCrowd_SetCrowdModel(const void *data, uint32_t length)
{
    s.model = (const uint8_t *)data;
    s.modelLength = data ? length : 0;
    s.readCursor = 0;
}

// Reads at the cursor first and then moves it by step, which may be negative. With the cursor at 2
// and a step of -5 it returns byte 2 and leaves the cursor at 0. Past the end it returns 0, but
// the cursor still moves.
uint8_t FxCrowd_ReadDataByte(int step)
{
    uint8_t b = s.model && s.readCursor < s.modelLength ? s.model[s.readCursor] : 0;
    // The sum is made in 64 bits, so a negative step cannot wrap the unsigned cursor round to a
    // huge value.
    int64_t next = (int64_t)s.readCursor + step;
    s.readCursor = next < 0 ? 0 : (uint32_t)next;
    return b;
}

void FxCrowd_SetStadiumView(int flag)
{
    s.stadiumView = flag;
    s.updatesOn = flag;
    // The effects need at least FXCROWD_MIN_GROUPS groups, so the flag takes effect here only
    // after the groups have been extracted.
    s.tuning.renderCrowdFx = flag && s.groupCount > FXCROWD_MIN_GROUPS - 1 ? 1 : 0;
}
int FxCrowd_GetStadiumView() { return s.stadiumView; }
void FxCrowd_SetFlashesOn(int flag) { s.tuning.renderFlashes = flag; }

void FxCrowd_ClearGroups()
{
    for (int i = 0; i < s.groupCount; i++) {
        FxCrowdGroup &g = s.groups[i];
        memset(&g, 0, sizeof(g));
        g.boxMin = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        // The cleared box is a tenth of a unit wide rather than empty, so it still has a volume.
        g.boxMax = Vector4{0.1f, 0.1f, 0.1f, 1.0f};
        for (int k = 0; k < FXCROWD_MAX_POINTS; k++) {
            g.confetti[k] = g.streamer[k] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
            g.confettiColour[k] = FXCROWD_CLEAR_COLOUR;
        }
    }
}

// Counts the group nodes first, allocates once, then fills the groups in a second walk in the same
// order. Points and boxes are copied out, so the groups do not refer to the model afterwards.
int FxCrowd_ExtractFromModel(NodeModelRecord *model)
{
    ModelNode *root = model ? NodeModel_GetRootNode(model) : nullptr;
    int found = 0;
    for (ModelNode *n = root ? NodeModel_GetFirstChild(root) : nullptr; n; n = NodeModel_GetNextSibling(n))
        found += NodeType(n) == FXCROWD_GROUP_NODE_TYPE;
    if (found > FXCROWD_MAX_GROUPS) found = FXCROWD_MAX_GROUPS;
    // Too few groups are replaced by a single cleared one with rendering switched off. The group
    // array therefore never has zero entries, which FxCrowd_Init needs for groups[0] and for its
    // division by the count.
    AllocGroups(found < FXCROWD_MIN_GROUPS ? 1 : found);
    if (s.groupCount < FXCROWD_MIN_GROUPS) {
        FxCrowd_ClearGroups();
        s.tuning.renderCrowdFx = 0;
        return s.groupCount;
    }
    int gi = 0;
    // Stops at the allocated count, which matters when the model has more group nodes than
    // FXCROWD_MAX_GROUPS.
    for (ModelNode *n = NodeModel_GetFirstChild(root); n && gi < s.groupCount; n = NodeModel_GetNextSibling(n)) {
        if (NodeType(n) != FXCROWD_GROUP_NODE_TYPE) continue;
        FxCrowdGroup &g = s.groups[gi++];
        const Vector4 *c = NodeModel_GetNodeCorners(n);
        // Starts from the first corner and widens over the other seven, giving an axis-aligned box
        // whatever the order of the corners.
        g.boxMin = g.boxMax = c[0];
        for (int k = 1; k < 8; k++) {
            g.boxMin.x = std::fmin(g.boxMin.x, c[k].x), g.boxMax.x = std::fmax(g.boxMax.x, c[k].x);
            g.boxMin.y = std::fmin(g.boxMin.y, c[k].y), g.boxMax.y = std::fmax(g.boxMax.y, c[k].y);
            g.boxMin.z = std::fmin(g.boxMin.z, c[k].z), g.boxMax.z = std::fmax(g.boxMax.z, c[k].z);
        }
        g.boxMin.w = g.boxMax.w = 1.0f;
        g.visible = 0;
        for (ModelNode *child = NodeModel_GetFirstChild(n); child; child = NodeModel_GetNextSibling(child))
            for (MeshInstance *m = NodeModel_GetNodeMesh(child); m; m = NodeModel_GetNextMesh(m))
                ExtractGroupPoints(m, child, &g);
        // A group node without bounds of its own is boxed round its points.
        bool flat = g.boxMax.x - g.boxMin.x <= 0.0f && g.boxMax.y - g.boxMin.y <= 0.0f &&
                    g.boxMax.z - g.boxMin.z <= 0.0f;
        // A box counts as flat when it has no extent on any of the three axes; a box that is thin
        // on one or two of them is kept as it is.
        if (flat && g.confettiCount + g.streamerCount > 0) {
            // Starts at a real point, not at the zeroed box, which would otherwise stretch the
            // result to the origin.
            g.boxMin = g.boxMax = g.confettiCount ? g.confetti[0] : g.streamer[0];
            auto grow = [&](const Vector4 &p) {
                g.boxMin.x = std::fmin(g.boxMin.x, p.x), g.boxMax.x = std::fmax(g.boxMax.x, p.x);
                g.boxMin.y = std::fmin(g.boxMin.y, p.y), g.boxMax.y = std::fmax(g.boxMax.y, p.y);
                g.boxMin.z = std::fmin(g.boxMin.z, p.z), g.boxMax.z = std::fmax(g.boxMax.z, p.z);
            };
            for (int k = 0; k < g.confettiCount; k++) grow(g.confetti[k]);
            for (int k = 0; k < g.streamerCount; k++) grow(g.streamer[k]);
        }
    }
    // The floodlight lamps.
    for (ModelNode *n = NodeModel_GetFirstChild(root); n; n = NodeModel_GetNextSibling(n)) {
        uint32_t type = NodeType(n);
        if (type >= (uint32_t)FXLIGHTS_FIRST_NODE_TYPE && type <= (uint32_t)FXLIGHTS_LAST_NODE_TYPE) ExtractLightNode(n);
    }
    return s.groupCount;
}

// Loads the model into a temporary blob, extracts from it and frees it. Missing data or a failed
// load gives the same single cleared group as a model with too few groups.
int FxCrowd_ExtractCrowdData(const void *data, uint32_t length)
{
    ModelBlob blob;
    if (!data || ModelBlob_LoadNodeModel(data, length, &blob) != 0 || !blob.nodeModel) {
        AllocGroups(1);
        FxCrowd_ClearGroups();
        s.tuning.renderCrowdFx = 0;
        return s.groupCount;
    }
    // The extraction reads node corners and world matrices, so mesh boxes, matrices and bounds
    // have to be worked out on the freshly loaded model beforehand.
    for (ModelNode *n = NodeModel_GetRootNode(blob.nodeModel); n; n = NodeModel_GetNextNode(n))
        for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m)) NodeModel_UpdateMeshBox(m);
    NodeModel_UpdateMatrices(blob.nodeModel);
    NodeModel_UpdateBounds(blob.nodeModel);
    int n = FxCrowd_ExtractFromModel(blob.nodeModel);
    ModelBlob_Free(&blob);
    return n;
}

void FxCrowd_InitFlashQuads()
{
    s.builtFlashSize = s.tuning.flashSize;
    float h = s.tuning.flashSize;
    const float xs[4] = {-h, h, -h, h}, ys[4] = {h, h, -h, -h};
    for (Blitter3DFacingQuad &q : s.flashQuads) {
        memset(&q, 0, sizeof(q));
        for (int c = 0; c < 4; c++) q.offset[c][0] = xs[c], q.offset[c][1] = ys[c];
        q.u1 = 0.0f, q.u2 = 1.0f, q.v1 = 0.0f, q.v2 = 1.0f;
        q.colour = FXCROWD_FLASH_COLOUR;
        q.centre[3] = 1.0f;
    }
}

// Rebuilding wipes the quads, so the centres and colours of running flashes are saved first and
// put back afterwards.
void FxCrowd_ResizeFlashQuads()
{
    float centres[FXCROWD_FLASHES][3];
    uint32_t colours[FXCROWD_FLASHES];
    for (int i = 0; i < FXCROWD_FLASHES; i++) {
        memcpy(centres[i], s.flashQuads[i].centre, sizeof(centres[i]));
        colours[i] = s.flashQuads[i].colour;
    }
    FxCrowd_InitFlashQuads();
    for (int i = 0; i < FXCROWD_FLASHES; i++) {
        memcpy(s.flashQuads[i].centre, centres[i], sizeof(centres[i]));
        s.flashQuads[i].colour = colours[i];
    }
}

void FxCrowd_ResetFlashes()
{
    // An age of -1 marks a free slot; 0 and above is the time in milliseconds since the flash
    // started.
    for (FxFlashSlot &f : s.flashes) f = FxFlashSlot{-1, 0.0f, 0.0f, 0.0f};
    s.liveFlashes = 0;
}

void FxCrowd_Init()
{
    MemCheck_BeginSection(&s_initSection, "FxCrowd_Init");
    s.updatesOn = 1;
    // Must come before the extraction, which may turn renderCrowdFx off again, and before the
    // quads are built from flashSize.
    s.tuning = FxCrowdTuning{1, 0, Environment_IsCrowdOn(), 1, 232.0f, 140, FXTEX_CAMERA_FLASH, 1.09f};
    s.liveFlashes = 0;
    s.visibleGroups = 0;
    s.cursor = 0;
    // Starting with the present replay state keeps the first update from seeing a change that did
    // not happen.
    s.previousReplay = Replay_IsActive();
    MemCheck_BeginSection(&s_extractSection, "FxCrowd_Init - Crowd Data Extract");
    s.readCursor = 0;
    FxCrowd_ExtractCrowdData(s.model, s.modelLength);
    // The blob lives in the short-lived set-up pack: it is read once here and
    // never kept.
    FxCrowd_SetCrowdModel(nullptr, 0);
    MemCheck_EndSection(&s_extractSection);
    AddCrowdPage();
    FxCrowd_InitFlashQuads();
    const FxCrowdGroup &first = s.groups[0];
    // The paper roll system is created with FXCROWD_MAX_POINTS spawn points, so it takes the first
    // group with a full streamer set. Without one it starts from the first group's confetti
    // points.
    const Vector4 *streamerPoints = first.confetti;
    for (int i = 0; i < s.groupCount; i++)
        if (s.groups[i].streamerCount == FXCROWD_MAX_POINTS) {
            streamerPoints = s.groups[i].streamer;
            break;
        }
    s.invGroupCount = 1.0f / (float)s.groupCount;
    MemCheck_BeginSection(&s_confettiSection, "FxCrowd_Init - Confetti Particles");
    s.confetti = FxParticles_Create(&CONFETTI, first.confetti, nullptr);
    MemCheck_EndSection(&s_confettiSection);
    MemCheck_BeginSection(&s_rollsSection, "FxCrowd_Init - Bog rolls");
    s.rolls = FxParticles_Create(&TOILET_ROLLS, streamerPoints, nullptr);
    s.streamerTexture = FxManager_GetTexture(FXTEX_STREAMER);
    for (FxStreamer &st : s.streamers) memset(&st, 0, sizeof(st));
    MemCheck_EndSection(&s_rollsSection);
    FxCrowd_ResetFlashes();
    // Set near the end: the update and both render functions return at once while it is zero.
    s.initialised = 1;
    MemCheck_EndSection(&s_initSection);
}

void FxCrowd_DeInit()
{
    for (FxStreamer &st : s.streamers) st.inUse = 0;
    // The systems were given addresses of points inside the groups, so they are destroyed before
    // the groups are freed.
    if (s.confetti) FxParticles_Destroy(s.confetti);
    if (s.rolls) FxParticles_Destroy(s.rolls);
    s.confetti = s.rolls = nullptr;
    FreeGroups();
    s.initialised = 0;
}

// Turns a flash rate for the whole crowd into the n of a one in n chance per group and update. The
// rate is divided by the group count, so more groups give a larger n for each of them.
int FxCrowd_FlashInterval(float frameMs, float flashRate, int groupCount)
{
    if (frameMs < FXCROWD_MIN_FRAME_MS) frameMs = FXCROWD_MIN_FRAME_MS;
    float rate = groupCount > 0 ? FXCROWD_FLASH_RATE_FACTOR * flashRate / (float)groupCount : 0.0f;
    float n = rate > 0.0f ? FXCROWD_MS_PER_SECOND / frameMs / rate : (float)INT32_MAX;
    // Written as a negated comparison so that a value that is not a number also ends here. It also
    // keeps values too large for an int away from the conversion below.
    if (!(n < (float)INT32_MAX)) return INT32_MAX;
    int interval = (int)n;
    return interval < 1 ? 1 : interval;
}

// Starts new flashes, moves the thrower on by a group, ages the running flashes, applies the
// replay and confetti settings and at last advances both particle systems.
void FxCrowd_Update()
{
    if (!s.initialised || !s.updatesOn || !s.groups) return;
    const FxSettings *fx = FxManager_GetSettings();
    // Zeroed settings stand in when the manager has none, which leaves flashes and confetti
    // switched off.
    FxSettings none = {};
    if (!fx) fx = &none;
    int replay = Replay_IsActive();
    // Entering or leaving a replay drops the running flashes, since they belong to the other point
    // in time.
    if (replay != s.previousReplay) FxCrowd_ResetFlashes();
    s.previousReplay = replay;
    if (s.visibleGroups > 0) s.flashInterval = FxCrowd_FlashInterval(FxManager_GetFrameSeconds(), fx->flashRate, s.groupCount);
    s.cursor = (s.cursor + 1) % s.groupCount;
    for (int i = 0; i < s.groupCount; i++) {
        const FxCrowdGroup &g = s.groups[i];
        if (!s.tuning.renderFlashes || !g.visible || !fx->cameraFlashesOn || Replay_IsUserPaused()) continue;
        int n = s.flashInterval > 0 ? s.flashInterval : 1;
        // The draw equals n once in n times on average, so an interval of 1 lets the group flash
        // on every update.
        if (FxRandom_Int(1, n) != n || g.confettiCount <= 0) continue;
        for (FxFlashSlot &f : s.flashes) {
            // Takes the first free slot and stops looking. When all slots are in use the flash is
            // simply left out.
            if (f.age != -1) continue;
            const Vector4 &p = g.confetti[FxRandom_Int(0, g.confettiCount - 1)];
            f = FxFlashSlot{0, p.x, p.y, p.z};
            s.liveFlashes++;
            break;
        }
    }
    const FxCrowdGroup &g = s.groups[s.cursor];
    if (g.visible && fx->confettiOn) {
        // The system holds FXCROWD_MAX_POINTS spawn points. A shorter list would replace some of
        // them and leave points of another group in the rest, so a full set is required.
        if (g.confettiCount == FXCROWD_MAX_POINTS) {
            FxParticles_Start(s.confetti);
            SetSpawnPoints(s.confetti, g.confetti, g.confettiCount);
        } else {
            FxParticles_Stop(s.confetti);
        }
        if (g.streamerCount == FXCROWD_MAX_POINTS) {
            FxParticles_Start(s.rolls);
            SetSpawnPoints(s.rolls, g.streamer, g.streamerCount);
        } else {
            FxParticles_Stop(s.rolls);
        }
        // A group without streamer points throws its rolls from the confetti points instead.
        if (g.streamerCount > 0) ThrowFrom(s.rolls, g.streamer, g.streamerCount, 5.0f, 5.0f);
        else ThrowFrom(s.rolls, g.confetti, g.confettiCount, 5.0f, 5.0f);
        ThrowFrom(s.confetti, g.confetti, g.confettiCount, 3.0f, 2.0f);
    } else {
        s.cursor = (s.cursor + 1) % s.groupCount;
    }
    if (s.visibleGroups == 0) {
        FxParticles_Stop(s.confetti);
        FxParticles_Stop(s.rolls);
    } else if (s.tuning.renderFlashes) {
        int duration = s.tuning.flashDurationMs;
        for (int i = 0; i < FXCROWD_FLASHES; i++) {
            FxFlashSlot &f = s.flashes[i];
            if (f.age == -1) continue;
            // Expiry is tested before ageing, so a flash is still kept when its age equals the
            // duration.
            if (f.age > duration) {
                f.age = -1;
                s.liveFlashes--;
                continue;
            }
            if (s.tuning.flashSize != s.builtFlashSize) FxCrowd_ResizeFlashQuads();
            Blitter3DFacingQuad &q = s.flashQuads[i];
            q.centre[0] = f.x, q.centre[1] = f.y, q.centre[2] = f.z, q.centre[3] = 1.0f;
            // The colour's own alpha is replaced by the faded one. It is worked out before the age
            // moves on, so a new flash shows its first step at age 0.
            q.colour = (FXCROWD_FLASH_COLOUR & 0x00FFFFFFu) | (FxCrowd_GetFlashAlpha(i) << 24);
            int age = f.age + FxManager_GetFrameMs();
            // The age is stored in 16 bits; capping it stops a very long frame from wrapping it to
            // a negative value, which would look like a free slot.
            f.age = (int16_t)(age > INT16_MAX ? INT16_MAX : age);
        }
    }
    if (replay) {
        // Cleared and held: particles emitted after the clear would only
        // flicker at the spawn points for a frame.
        FxParticles_KillAll(s.confetti);
        FxParticles_KillAll(s.rolls);
        FxParticles_Stop(s.confetti);
        FxParticles_Stop(s.rolls);
    } else if (fx->confettiOn) {
        FxParticles_Start(s.confetti);
        FxParticles_Start(s.rolls);
    } else {
        FxParticles_Stop(s.confetti);
        FxParticles_Stop(s.rolls);
    }
    // Now and then the confetti gets a burst: the remainder lies in 0 to FXCROWD_BURST_RANGE - 1,
    // and FXCROWD_BURST_CHANCE of those values trigger it.
    if (Random_Get(0) % FXCROWD_BURST_RANGE < FXCROWD_BURST_CHANCE) FxParticles_SetBurst(s.confetti, FXCROWD_BURST);
    FxParticles_Update(s.confetti);
    FxParticles_Update(s.rolls);
}

// Fades in a straight line from flashAlpha to zero over the duration. With 232 and 140 ms, an age
// of 35 leaves three quarters, which is 174 before the cap. A free slot or an index out of range
// gives 0.
uint32_t FxCrowd_GetFlashAlpha(int index)
{
    if (index < 0 || index >= FXCROWD_FLASHES || s.flashes[index].age < 0) return 0;
    float duration = (float)s.tuning.flashDurationMs;
    // A duration of zero, which the editor can set, would divide by zero and gives no light
    // instead.
    float left = duration > 0.0f ? 1.0f - (float)s.flashes[index].age / duration : 0.0f;
    float a = left * s.tuning.flashAlpha;
    int alpha = (int)a;
    if (alpha < 0) alpha = 0;
    return (uint32_t)(alpha > FXCROWD_FLASH_ALPHA_CAP ? FXCROWD_FLASH_ALPHA_CAP : alpha);
}

void FxCrowd_Render()
{
    // Cleared before the early return, so with the effects off the update sees no visible group.
    s.visibleGroups = 0;
    if (!s.initialised || !s.tuning.renderCrowdFx || !s.groups) return;
    for (int i = 0; i < s.groupCount; i++) {
        FxCrowdGroup &g = s.groups[i];
        g.visible = Camera_TestBox(&g.boxMin, &g.boxMax) != 0;
        // The flag is 0 or 1, so adding it up counts the visible groups.
        s.visibleGroups += g.visible;
    }
    if (s.visibleGroups > 0) {
        FxParticles_Render(s.confetti);
        FxParticles_Render(s.rolls);
    }
}

// Copies the quads of the live slots together, since free slots leave gaps, and draws them in one
// call.
void FxCrowd_RenderFlashes()
{
    if (!s.initialised || !s.tuning.renderFlashes || s.liveFlashes <= 0) return;
    Blitter3DFacingQuad live[FXCROWD_FLASHES];
    uint32_t n = 0;
    for (int i = 0; i < FXCROWD_FLASHES; i++)
        if (s.flashes[i].age >= 0) live[n++] = s.flashQuads[i];
    if (n == 0) return;
    // The setters return the previous value, which is put back after drawing so that later draws
    // find the state they had.
    uint32_t fog = RenderState_SetFogEnable(0);
    uint32_t zwrite = RenderState_SetZWriteEnable(0);
    uint32_t blend = RenderState_SetAlphaBlendEnable(1);
    uint32_t src = RenderState_SetSrcBlend(GPU_BLEND_SRCALPHA);
    // Source alpha with a destination factor of one adds the flash to the picture: it can brighten
    // what is behind it but not darken it, and a fading alpha simply weakens it.
    uint32_t dst = RenderState_SetDestBlend(GPU_BLEND_ONE);
    Texture_Set(FxManager_GetTexture(s.tuning.flashTexture), 0);
    Blitter3D_DrawFacingQuads(live, n);
    RenderState_SetSrcBlend(src);
    RenderState_SetDestBlend(dst);
    RenderState_SetAlphaBlendEnable(blend);
    RenderState_SetZWriteEnable(zwrite);
    RenderState_SetFogEnable(fog);
}

void FxCrowd_SpawnConfetti(FxParticleSystem *system, FxParticle *particle)
{
    FxParticles_Spawn(system, particle);
    // The common spawn sets the position, so the distance can be tested only afterwards. Confetti
    // that would appear right in front of the camera is dropped.
    if (NearCamera(particle->position)) particle->state = FXPARTICLE_FREE;
}

void FxCrowd_SpawnStreamer(FxParticleSystem *system, FxParticle *particle)
{
    FxParticles_Spawn(system, particle);
    if (NearCamera(particle->position)) {
        particle->state = FXPARTICLE_FREE;
        return;
    }
    for (FxStreamer &st : s.streamers) {
        if (st.inUse) continue;
        // Filling the whole tail with the starting point gives the ribbon no length at first; old
        // points from the record's previous use would draw a long streak.
        for (Vector4 &t : st.tail) t = particle->position;
        st.head = 0;
        st.colour = FXCROWD_PAPER_COLOUR;
        st.inUse = 1;
        // From here the particle holds the record. FxCrowd_KillStreamer must run to return it, or
        // the pool shrinks by one.
        particle->user = &st;
        return;
    }
    // No record free: the roll is not thrown.
    particle->state = FXPARTICLE_FREE;
}

void FxCrowd_UpdateStreamer(FxParticleSystem *system, FxParticle *particle, float dt)
{
    FxParticles_UpdateParticle(system, particle, dt);
    FxStreamer *st = (FxStreamer *)particle->user;
    if (!st) return;
    // The tail is a ring. With head at 2 the new position goes into slot 2 and head moves to 3,
    // which then holds the oldest point.
    st->tail[st->head] = particle->position;
    st->head = (st->head + 1) % FXCROWD_TAIL;
}

void FxCrowd_KillStreamer(FxParticleSystem *system, FxParticle *particle)
{
    FxStreamer *st = (FxStreamer *)particle->user;
    // Returns the record to the pool and clears the pointer, so a reused particle cannot write
    // into a tail that another roll has claimed.
    if (st) st->inUse = 0;
    particle->user = nullptr;
    FxParticles_KillParticle(system, particle);
}

// Draws the tail as a flat ribbon, from the oldest point to the newest, widened sideways to the
// direction of flight.
void FxCrowd_RenderStreamer(FxParticleSystem *system, FxParticle *particle)
{
    FxStreamer *st = (FxStreamer *)particle->user;
    if (!st) return;
    const FxParticleKind &kind = system->kinds[particle->kind];
    Vector4 v = particle->velocity;
    // velocity x (0, 1, 0)
    Vector4 side = {-v.z, 0.0f, v.x, 0.0f};
    float l = std::sqrt(side.x * side.x + side.z * side.z);
    // Scales the sideways vector to half the particle size. A velocity of 3 in x and 4 in z with
    // size 1 gives (-0.4, 0, 0.3), which is 0.5 long. A roll that moves straight up or down has no
    // sideways direction and its ribbon closes to a line.
    float k = l > 0.0f ? kind.size / 2.0f / l : 0.0f;
    side.x *= k, side.z *= k;
    Blitter3DStripNode nodes[STRIP_VERTICES];
    for (int i = 0; i < FXCROWD_TAIL; i++) {
        // Starts at head, the oldest entry of the ring, and wraps round, so the points come out in
        // the order they were recorded.
        const Vector4 &p = st->tail[(st->head + i) % FXCROWD_TAIL];
        // Drawn anew for each point and each render, which makes the paper flicker. The amount is
        // never positive, so the channels need a lower limit only: 64 with -80 becomes 0.
        int dark = (int)(FxRandom_Float(-1.0f, 0.0f) * DARKEN_MAX);
        uint32_t c = st->colour;
        int r = (int)((c >> 16) & 0xFF) + dark, g = (int)((c >> 8) & 0xFF) + dark, b = (int)(c & 0xFF) + dark;
        c = (c & 0xFF000000u) | (uint32_t)(r < 0 ? 0 : r) << 16 | (uint32_t)(g < 0 ? 0 : g) << 8 | (uint32_t)(b < 0 ? 0 : b);
        float t = (float)i / (float)(FXCROWD_TAIL - 1);
        nodes[i * 2].vertex = Blitter3DWorldVertex{p.x + side.x, p.y, p.z + side.z, c, 0.0f, t};
        nodes[i * 2 + 1].vertex = Blitter3DWorldVertex{p.x - side.x, p.y, p.z - side.z, c, 1.0f, t};
    }
    for (int i = 0; i < STRIP_VERTICES; i++) {
        nodes[i].spare = 0;
        // The strip is passed as a linked list over the local array; the last node must end in
        // null.
        nodes[i].next = i + 1 < STRIP_VERTICES ? &nodes[i + 1] : nullptr;
    }
    Texture_Set(s.streamerTexture, 0);
    Blitter3D_DrawStripList(nodes, STRIP_VERTICES);
}

const FxParticleTemplate *FxCrowd_GetConfettiTemplate() { return &CONFETTI; }
const FxParticleTemplate *FxCrowd_GetToiletRollTemplate() { return &TOILET_ROLLS; }
int FxCrowd_GetGroupCount() { return s.groupCount; }
// Returns null for an index out of range. The pointer dies with the groups, so it must not be kept
// over FxCrowd_DeInit or a new extraction.
const FxCrowdGroup *FxCrowd_GetGroup(int index) { return index >= 0 && index < s.groupCount ? &s.groups[index] : nullptr; }
int FxCrowd_GetLiveFlashes() { return s.liveFlashes; }
const FxFlashSlot *FxCrowd_GetFlash(int index) { return index >= 0 && index < FXCROWD_FLASHES ? &s.flashes[index] : nullptr; }
int FxCrowd_GetFlashInterval() { return s.flashInterval; }
int FxCrowd_GetVisibleGroups() { return s.visibleGroups; }
FxParticleSystem *FxCrowd_GetConfetti() { return s.confetti; }
FxParticleSystem *FxCrowd_GetToiletRolls() { return s.rolls; }
// Hands out the live settings, not a copy; a write changes what the next update or render does.
FxCrowdTuning *FxCrowd_GetTuning() { return &s.tuning; }
const FxStreamer *FxCrowd_GetStreamer(int index) { return index >= 0 && index < FXCROWD_STREAMERS ? &s.streamers[index] : nullptr; }
int FxCrowd_GetCursor() { return s.cursor; }
int FxCrowd_GetUpdatesOn() { return s.updatesOn; }

// ---- animated sheets ------------------------------------------------------

FxSheetSet *FxCrowd_CreateSheets(int count, int columns, int rows, int cycleMs, int waveType, const float scale[3],
                                 const float frequency[3])
{
    // Refuses empty or oversized grids with null before anything is allocated, so the caller has
    // to test the result.
    if (count < 1 || columns < 1 || rows < 1 || columns > SHEET_MAX_GRID || rows > SHEET_MAX_GRID) return nullptr;
    FxSheetSet *set = new FxSheetSet();
    set->draw = 1;
    set->count = count, set->columns = columns, set->rows = rows;
    // At least 1, since the phase is divided by the cycle length.
    set->cycleMs = (int16_t)(cycleMs > 0 ? cycleMs : 1);
    set->waveType = waveType;
    for (int c = 0; c < 3; c++) {
        // Without arrays from the caller the scale is 1 and the frequency 2 on all three axes.
        set->scale[c] = scale ? scale[c] : 1.0f;
        set->frequency[c] = frequency ? frequency[c] : 2.0f;
    }
    // A grid has one more point than cells in each direction: 4 columns and 3 rows need 5 * 4 = 20
    // points.
    int vertices = (columns + 1) * (rows + 1);
    set->sheets = new FxSheet[count]();
    for (int i = 0; i < count; i++) {
        set->sheets[i].positions = new Vector4[vertices]();
        set->sheets[i].base = new Vector4[vertices]();
        set->sheets[i].colours = new uint32_t[vertices]();
    }
    FxCrowd_ResetSheets(set);
    return set;
}

// Frees the three arrays of each sheet before the sheets and the set that lead to them. Textures
// are left alone, and null is accepted.
void FxCrowd_FreeSheets(FxSheetSet *set)
{
    if (!set) return;
    for (int i = 0; i < set->count; i++) {
        delete[] set->sheets[i].positions;
        delete[] set->sheets[i].base;
        delete[] set->sheets[i].colours;
    }
    delete[] set->sheets;
    delete set;
}

// Puts the sheets back to a white unit square, running from y 1 in the first row to y 0 in the
// last.
void FxCrowd_ResetSheets(FxSheetSet *set)
{
    if (!set) return;
    const Vector4 a[2] = {{0, 1, 0, 1}, {1, 1, 0, 1}}, b[2] = {{0, 0, 0, 1}, {1, 0, 0, 1}};
    const uint32_t white[4] = {FXCROWD_CLEAR_COLOUR, FXCROWD_CLEAR_COLOUR, FXCROWD_CLEAR_COLOUR, FXCROWD_CLEAR_COLOUR};
    for (int i = 0; i < set->count; i++) {
        // A random start within the cycle keeps the sheets of a set from waving in step.
        set->sheets[i].phaseMs = FxRandom_Float(0.0f, (float)set->cycleMs);
        FxCrowd_BuildSheet(set, i, a, b, white);
    }
}

// Fills the grid by blending along both edges and then between them; corners 0 and 1 colour edgeA,
// 2 and 3 edgeB. On the reset square with 2 by 2 cells, the point at row 1, column 1 has index 4
// and lands at (0.5, 0.5, 0).
void FxCrowd_BuildSheet(FxSheetSet *set, int sheet, const Vector4 edgeA[2], const Vector4 edgeB[2],
                        const uint32_t corners[4])
{
    if (!set || sheet < 0 || sheet >= set->count) return;
    FxSheet &sh = set->sheets[sheet];
    for (int r = 0; r <= set->rows; r++)
        for (int c = 0; c <= set->columns; c++) {
            float u = (float)c / (float)set->columns, m = (float)r / (float)set->rows;
            Vector4 top, bottom, p;
            FxVec3_Lerp(&top, &edgeA[0], &edgeA[1], u);
            FxVec3_Lerp(&bottom, &edgeB[0], &edgeB[1], u);
            FxVec3_Lerp(&p, &top, &bottom, m);
            p.w = 1.0f;
            int k = r * (set->columns + 1) + c;
            sh.positions[k] = sh.base[k] = p;
            uint32_t ct = FxColour_Lerp(corners[0], corners[1], u), cb = FxColour_Lerp(corners[2], corners[3], u);
            sh.colours[k] = FxColour_Lerp(ct, cb, m);
        }
}

// The array must hold (columns + 1) * (rows + 1) points, row by row. The base is written too,
// because the next deformation starts from it and would undo a change to positions alone.
void FxCrowd_SetSheetPositions(FxSheetSet *set, int sheet, const Vector4 *positions)
{
    if (!set || !positions || sheet < 0 || sheet >= set->count) return;
    int vertices = (set->columns + 1) * (set->rows + 1);
    for (int k = 0; k < vertices; k++) set->sheets[sheet].positions[k] = set->sheets[sheet].base[k] = positions[k];
}

void FxCrowd_DeformSheet(FxSheetSet *set, int sheet)
{
    if (!set || sheet < 0 || sheet >= set->count) return;
    FxSheet &sh = set->sheets[sheet];
    // The phase as a share of the cycle. With a whole-number frequency the plain waves end a cycle
    // where they began, so the loop shows no jump.
    float f = set->cycleMs > 0 ? sh.phaseMs / (float)set->cycleMs : 0.0f;
    float wx = TWO_PI * set->frequency[0], wy = TWO_PI * set->frequency[1], wz = TWO_PI * set->frequency[2];
    float sx = set->scale[0], sy = set->scale[1], sz = set->scale[2];
    for (int r = 0; r <= set->rows; r++)
        for (int c = 0; c <= set->columns; c++) {
            int k = r * (set->columns + 1) + c;
            // The weight w grows from 0.5 at the first column to 1 at the last, so in the swinging
            // types the far side moves furthest.
            float u = (float)c / (float)set->columns, m = (float)r / (float)set->rows, w = u * 0.5f + 0.5f;
            // Each frame deforms from the base positions, so edited values
            // take effect at once and nothing drifts.
            Vector4 p = sh.base[k];
            float d = m + sy * (std::sin(u * wy) + 1.0f) + f;
            // The sheets' wave types 1 to 6 are the meshes' 2 to 7.
            switch (set->waveType + 1) {
            // A wave that runs down the rows: points of one row move together, by at most the y
            // scale either way.
            case FXDEFORM_WAVE_Y: p.y += sy * std::sin(wy * (m + f)); break;
            case FXDEFORM_WAVE_Z: p.z += sz * std::sin(wz * (m + f)); break;
            // The product of two waves, one across the columns and one down the rows; where either
            // is zero the sheet stays still.
            case FXDEFORM_RIPPLE: p.z += sz * std::sin(wy * (u + f)) * std::sin(wx * (m + f)); break;
            case FXDEFORM_FLAG: p.x += sx * std::cos(d * wx), p.z += sz * std::sin(d * wz); break;
            case FXDEFORM_FLAG_SWING:
                p.x += w * sx * std::sin(wx * f + MATHFUNCTIONS_PI) + sx * std::cos(d * wx);
                p.z += std::cos(wz * f + MATHFUNCTIONS_PI) * w * sz + sz * std::sin(d * wz);
                p.y += (std::cos(wy * f) + 1.0f) * sy / 2.0f + sy * std::sin(d * wy);
                break;
            case FXDEFORM_SWING:
                p.x += w * sx * std::sin(wx * f + MATHFUNCTIONS_PI);
                // Cosine plus one, halved, lies between 0 and 1, so the lift stays between nothing
                // and the y scale.
                p.y += (std::cos(wy * f) + 1.0f) * sy / 2.0f;
                p.z += w * sz * std::cos(wz * f + MATHFUNCTIONS_PI);
                break;
            // An unknown wave type leaves the point at its base, so the sheet lies still.
            default: break;
            }
            sh.positions[k] = p;
        }
}

void FxCrowd_UpdateSheets(FxSheetSet *set)
{
    if (!set) return;
    for (int i = 0; i < set->count; i++) {
        FxSheet &sh = set->sheets[i];
        sh.phaseMs += (float)FxManager_GetFrameMs();
        // Keeps the remainder instead of starting at zero, so the motion stays even: with a cycle
        // of 1000, a phase of 950 and a 120 ms frame it becomes 70. It also copes with a frame
        // longer than several cycles.
        if (set->cycleMs > 0) sh.phaseMs = std::fmod(sh.phaseMs, (float)set->cycleMs);
        FxCrowd_DeformSheet(set, i);
    }
}

void FxCrowd_RenderSheets(FxSheetSet *set)
{
    if (!set || !set->draw) return;
    std::vector<Blitter3DQuad> quads;
    for (int i = 0; i < set->count; i++) {
        const FxSheet &sh = set->sheets[i];
        // The flag is optional: without a pointer the sheet is drawn, with one the owner of the
        // value can hide it at run time.
        if (sh.drawFlag && !*sh.drawFlag) continue;
        quads.clear();
        for (int r = 0; r < set->rows; r++)
            for (int c = 0; c < set->columns; c++) {
                // Corner order is top left, top right, bottom left, bottom right. The same row and
                // column pairs index positions, colours and texture coordinates, so the texture
                // spans the whole sheet once.
                int rr[4] = {r, r, r + 1, r + 1}, cc[4] = {c, c + 1, c, c + 1};
                Blitter3DQuad q;
                for (int k = 0; k < 4; k++) {
                    const Vector4 &p = sh.positions[rr[k] * (set->columns + 1) + cc[k]];
                    q.corner[k][0] = p.x, q.corner[k][1] = p.y, q.corner[k][2] = p.z, q.corner[k][3] = 1.0f;
                    q.u[k] = (float)cc[k] / (float)set->columns, q.v[k] = (float)rr[k] / (float)set->rows;
                    q.colour[k] = sh.colours[rr[k] * (set->columns + 1) + cc[k]];
                }
                quads.push_back(q);
            }
        // A texture of its own takes precedence over the one of the set. It is chosen per sheet,
        // which is why the quads are drawn sheet by sheet.
        Texture_Set(sh.texture ? sh.texture : set->texture, 0);
        if (!quads.empty()) Blitter3D_DrawQuads(quads.data(), (uint32_t)quads.size());
    }
}
