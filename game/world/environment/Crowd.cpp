/*
 * Builds the stands model and animates its two sides by swapping textures. Crowd_SetSources hands
 * over the model image; Crowd_Init then loads it, picks a colour set per team, makes the frames
 * from two archives and gives each side its own material. After that each side is a track:
 * Crowd_SetReaction starts a transition, Crowd_Update steps it and puts the matching frame on the
 * material, and Crowd_SetStadiumView and Crowd_Render cull and draw. Everything shares the one
 * state s. Crowd_DeInit forgets the image as well, so a new build starts again at
 * Crowd_SetSources.
 */
#include "game/world/environment/Crowd.h"

#include "game/common/DataReport.h"
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Material.h"
#include "Core/scene/ModelBlob.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/CRand.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/characters/Kit.h"
#include "game/common/FileWrapper.h"
#include "game/common/MemCheck.h"
#include "game/presentation/replay/Replay.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char *HEADER_ARCHIVE = "environ\\stadia\\crowdtai.b2k";
constexpr const char *DATA_ARCHIVE = "environ\\stadia\\crowdtad.b2k";
constexpr uint32_t ADDRESS_WRAP = 1;
constexpr uint32_t CMP_GREATER = 5;
constexpr uint32_t ALPHA_REFERENCE = 128;
// Room for both teams at the per-set cap: 2 * 99 = 198 frames.
constexpr int MAX_TEXTURES = 2 * CROWD_MAX_FRAMES;
// Texture formats: the DXT codes are the four characters as a word.
constexpr uint32_t FMT_P8 = 41;
constexpr uint32_t FMT_DXT[5] = {0x31545844u, 0x32545844u, 0x33545844u, 0x34545844u, 0x35545844u};

// A stretch of frames inside one texture set. Both start and end belong to it, so 0 to 14 is
// fifteen frames; a backward range begins at end.
struct Range {
    int32_t set, start, end, direction;
};
// The loop of each reaction state (ping-pong).
constexpr Range kLoops[CROWD_REACTIONS] = {{2, 0, 14, CROWD_DIR_FORWARD},
                                           {1, 15, 30, CROWD_DIR_FORWARD},
                                           {0, 15, 30, CROWD_DIR_FORWARD}};
// The transition played once from one state to another ([from][to]).
constexpr Range kTransitions[CROWD_REACTIONS][CROWD_REACTIONS] = {
    {{0, 0, 0, 0}, {1, 0, 14, CROWD_DIR_FORWARD}, {0, 0, 14, CROWD_DIR_FORWARD}},
    {{1, 0, 14, CROWD_DIR_BACKWARD}, {0, 0, 0, 0}, {0, 8, 14, CROWD_DIR_FORWARD}},
    {{0, 0, 14, CROWD_DIR_BACKWARD}, {1, 8, 14, CROWD_DIR_FORWARD}, {0, 0, 0, 0}},
};
// The idle loop written out by position, so it has to follow the field order of CrowdTrack and
// agree with kLoops[0].
constexpr CrowdTrack kInitialTrack = {2, 0, 14, 0, CROWD_END_NONE, CROWD_DIR_FORWARD, CROWD_MODE_PINGPONG, 0.0f};

// The model, the material copies and the textures are owned here and released by FreeAll. The
// resident image is borrowed. Tracks and reactions are not touched by FreeAll; Crowd_Init and
// Crowd_ResetReactions set them anew.
struct CrowdState {
    int built;
    CrowdParams params;
    const void *resident;
    uint32_t residentSize;
    ModelBlob stands;
    TextureRecord *textures[MAX_TEXTURES];
    // Counts both teams' frames, so team A has textureCount - framesB of them.
    int textureCount;
    int framesB; // team B's frames come first in the list
    int32_t sets[2];
    MaterialRecord *materials[CROWD_SIDES];
    // Side 0 is the root of the whole model, side 1 the subtree inside it that shows team B.
    ModelNode *sideNodes[CROWD_SIDES];
    CrowdTrack tracks[CROWD_SIDES];
    int reactions[CROWD_SIDES];
    int textureIndex[CROWD_SIDES];
};

CrowdState s;
MemCheckSection s_initSection, s_deinitSection;

void Report(const char *text)
{
    if (FileLog_IsInitialised()) FileLog_Write(text);
}

// Put together byte by byte, lowest first, so an entry may sit at any alignment in the archive.
uint32_t Get32(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t Get16(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }

// The end action of a finished track: start a state's loop.
void RunEndAction(int side)
{
    CrowdTrack &t = s.tracks[side];
    const int action = t.endAction;
    // CROWD_END_NONE is -1 and leaves here, which keeps the track stopped on its last frame. The
    // range test also guards the kLoops index, since Crowd_SetTrack stores end actions unchecked.
    if (action < 0 || action >= CROWD_REACTIONS) return;
    const Range &loop = kLoops[action];
    // Overwrites the stopped direction StepTrack has just written and zeroes the timer, so the
    // next update outside a replay steps the new loop at once.
    Crowd_SetTrackAnimation(side, loop.set, CROWD_MODE_PINGPONG, loop.direction, loop.start, loop.end, CROWD_END_NONE);
}

// Moves a track on by one animation frame. Crowd_Update decides when; this decides where to,
// including the hand-over from a finished transition to its loop.
void StepTrack(int side)
{
    CrowdTrack &t = s.tracks[side];
    const bool forward = t.direction == CROWD_DIR_FORWARD, backward = t.direction == CROWD_DIR_BACKWARD;
    // A stopped track, or a restored direction that is neither forward nor backward, stays on its
    // frame.
    if (!forward && !backward) return;
    switch (t.mode) {
    case CROWD_MODE_ONCE:
        // The bound is tested before moving, so the last frame gets its full time. A forward run
        // over 0 to 14 moves on fourteen steps and ends on the fifteenth.
        if (forward ? t.current >= t.end : t.current <= t.start) {
            // Must come before RunEndAction, which may set a new direction; the other way round
            // the new loop would be stopped at once.
            t.direction = CROWD_DIR_STOPPED;
            RunEndAction(side);
        } else {
            t.current += forward ? 1 : -1;
        }
        break;
    case CROWD_MODE_LOOP:
        if (forward) t.current = t.current >= t.end ? t.start : t.current + 1;
        else t.current = t.current <= t.start ? t.end : t.current - 1;
        break;
    case CROWD_MODE_PINGPONG:
        if (forward) {
            // Turning and moving happen in the same step, so an end frame is not held twice: 13,
            // 14, 13. The idle loop over 0 to 14 therefore repeats after 28 steps.
            if (t.current >= t.end) t.direction = CROWD_DIR_BACKWARD, --t.current;
            else ++t.current;
        } else {
            if (t.current <= t.start) t.direction = CROWD_DIR_FORWARD, ++t.current;
            else --t.current;
        }
        break;
    default:
        break;
    }
}

// Team B's frames open the list and belong to side 1; side 0 starts right after them.
int SideFirst(int side) { return side == 1 ? 0 : s.framesB; }
int SideFrames(int side) { return side == 1 ? s.framesB : s.textureCount - s.framesB; }

// Turns a set and a frame within it into an index into the side's frames, which hold the three
// sets one after the other. Set 1 frame 15 gives 15 + 31 = 46; the idle loop in set 2 runs from 62
// to 76.
int TrackIndex(int side)
{
    const CrowdTrack &t = s.tracks[side];
    int index = t.current;
    // The second bound keeps the read inside kCrowdSetFrames when a restored track carries a
    // larger set number.
    for (int k = 0; k < t.set && k < CROWD_TEXTURE_SETS; ++k) index += kCrowdSetFrames[k];
    return index;
}

// Every mesh material of a node's subtree becomes `material`.
void PutMaterial(ModelNode *node, MaterialRecord *material, int withSiblings)
{
    // The outer call passes 0, so the given node's siblings keep their materials; the recursion
    // passes 1 to reach all children of a node.
    for (; node; node = withSiblings ? NodeModel_GetNextSibling(node) : nullptr) {
        for (MeshInstance *m = NodeModel_GetNodeMesh(node); m; m = NodeModel_GetNextMesh(m)) {
            TSshape *shape = NodeModel_GetMeshShape(m);
            const uint32_t n = shape ? TSshape_GetMaterialCount(shape) : 0;
            for (uint32_t i = 0; i < n; ++i) TSshape_SetMaterial(shape, i, material);
        }
        PutMaterial(NodeModel_GetFirstChild(node), material, 1);
        if (!withSiblings) break;
    }
}

// Takes the first material met in node order as the pattern for both sides. Crowd_Init copies it,
// so changing a side's texture does not touch the one found here.
MaterialRecord *FirstMaterial(NodeModelRecord *model)
{
    for (ModelNode *n = NodeModel_GetRootNode(model); n; n = NodeModel_GetNextNode(n))
        for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m)) {
            TSshape *shape = NodeModel_GetMeshShape(m);
            if (shape && TSshape_GetMaterialCount(shape)) return TSshape_GetMaterial(shape, 0);
        }
    return nullptr;
}

void *LoadArchive(const char *path, uint32_t *size)
{
    *size = 0;
    // The caller frees the block with Heap_Free. A missing archive gives null and a size of 0
    // without asking the loader for it.
    return File_Exists(path) ? FileWrapper_LoadFile(path, size, 1) : nullptr;
}

// One team's frames into the list; the count made. `limit` caps them.
int LoadSet(int32_t set, void *headers, uint32_t headersSize, void *data, uint32_t dataSize, int limit)
{
    const uint32_t count = BigFile_MemGetCount(headers, headersSize);
    // The set must name an entry of both archives.
    if (set < 0 || (uint32_t)set >= count || (uint32_t)set >= BigFile_MemGetCount(data, dataSize)) return 0;
    // The same index names a set in both archives: its header in one, its texels in the other.
    const void *entry = BigFile_MemGetData(headers, headersSize, set);
    const void *texels = BigFile_MemGetData(data, dataSize, set);
    CrowdTextureHeader header;
    if (!entry || !texels ||
        Crowd_ReadTextureHeader(entry, BigFile_MemGetSize(headers, headersSize, set), &header) != CROWD_OK)
        return 0;
    // The new frames go behind those already counted, so the caller has to add one team's count to
    // s.textureCount before loading the other.
    const int room = MAX_TEXTURES - s.textureCount;
    return Crowd_CreateFrames(&header, texels, BigFile_MemGetSize(data, dataSize, set), s.textures + s.textureCount,
                              limit < room ? limit : room);
}

void FreeTextures()
{
    for (int i = 0; i < s.textureCount; ++i)
        if (s.textures[i]) Texture_Destroy(s.textures[i]);
    memset(s.textures, 0, sizeof(s.textures));
    s.textureCount = s.framesB = 0;
}

// Releases users before what they use: the model, then the materials, then the textures those
// materials point to. The null checks let it follow a build that stopped halfway.
void FreeAll()
{
    ModelBlob_Free(&s.stands);
    for (MaterialRecord *&m : s.materials) {
        if (m) Material_Release(m);
        m = nullptr;
    }
    FreeTextures();
    s.sideNodes[0] = s.sideNodes[1] = nullptr;
}

} // namespace

int Crowd_GetKitSet(int32_t kit)
{
    // Rows: kit colour index 0..35; values: the crowd colour set its
    // supporters wear. Kits outside the table have no set (-1).
    static const int8_t kKitSets[CROWD_KIT_COLOURS] = {
        2, 11, 0, 4, 0, 0, 0, 12, 13, 14, 14, 2,
        2, 7, 7, 4, 4, 7, 7, 14, 11, 8, 8, 5,
        5, 15, 6, 6, 4, 4, 10, 10, 4, 13, 2, 9,
    };
    // Kit 1 gives set 11 and kit 25 gives set 15, while 36 or a negative index gives -1.
    return kit >= 0 && kit < CROWD_KIT_COLOURS ? kKitSets[kit] : -1;
}

// Picks two different sets. A random number is drawn just for a team without a set of its own,
// team A first, so the number of draws from the shared generator depends on the kits.
void Crowd_ChooseSets(int32_t kitA, int32_t kitB, int32_t *setA, int32_t *setB)
{
    int32_t a = Crowd_GetKitSet(kitA);
    if (a < 0) a = CRand_Next() % CROWD_RANDOM_SETS;
    int32_t b = Crowd_GetKitSet(kitB);
    if (b < 0) b = CRand_Next() % CROWD_RANDOM_SETS;
    // Covers random picks as well. Two teams in kit 25 both map to set 15, so team B moves to 23;
    // LoadSet makes no frames if the archives have no such entry.
    if (b == a) b += CROWD_SAME_SET_STEP;
    if (setA) *setA = a;
    if (setB) *setB = b;
}

int Crowd_ReadTextureHeader(const void *entry, uint32_t size, CrowdTextureHeader *out)
{
    // The last field read below ends at byte 12 + 40 + 4 = 56, which is the size demanded here.
    if (!entry || !out || size < CROWD_HEADER_ENTRY_SIZE) return CROWD_BAD_HEADER;
    const uint8_t *p = static_cast<const uint8_t *>(entry);
    // Filled locally first, so a refused entry leaves *out as it was.
    CrowdTextureHeader h{};
    h.frames = Get32(p + 8);
    memcpy(h.name, p + 12, 32);
    // The 32 name bytes may come without a terminator; the 33rd byte supplies it.
    h.name[32] = 0;
    h.width = Get16(p + 12 + 32);
    h.height = Get16(p + 12 + 34);
    h.levels = Get16(p + 12 + 36);
    h.format = Get16(p + 12 + 38);
    h.dataOffset = Get32(p + 12 + 40);
    // Texture names hold 16 characters; the frame number goes at 6 and 7.
    if (h.frames == 0 || strnlen(h.name, 32) > 16) return CROWD_BAD_HEADER;
    *out = h;
    return CROWD_OK;
}

uint32_t Crowd_TextureFormat(uint16_t format)
{
    return format >= 1 && format <= 5 ? FMT_DXT[format - 1] : FMT_P8;
}

uint32_t Crowd_CountUsableFrames(const CrowdTextureHeader *h, uint32_t dataSize)
{
    if (!h || !h->width || !h->height) return 0;
    const uint32_t format = Crowd_TextureFormat(h->format);
    // A P8 frame takes 1024 bytes besides its levels; a DXT frame has no such extra.
    uint64_t bytes = format == FMT_P8 ? 1024u : 0u;
    // A level count of 0 is taken as one level, and more than seven are measured as seven.
    const uint32_t levels = h->levels == 0 ? 1 : h->levels > 7 ? 7 : h->levels;
    for (uint32_t i = 0; i < levels; ++i) {
        const uint32_t n = Texture_LevelSize(format, h->width, h->height, i);
        if (!n) return 0;
        bytes += n;
    }
    uint32_t frames = h->frames < (uint32_t)CROWD_MAX_FRAMES ? h->frames : (uint32_t)CROWD_MAX_FRAMES;
    uint32_t usable = 0;
    for (uint32_t j = 0; j < frames; ++j) {
        // Worked out in 64 bits so that a huge offset cannot wrap round and appear to lie inside
        // the data.
        const uint64_t at = (uint64_t)h->dataOffset + (uint64_t)j * CROWD_FRAME_STRIDE;
        // The last frame needs its own bytes but not a full stride. With offset 0, frames of 32768
        // bytes and 100000 bytes of data, frames start at 0, 43776 and 87552; the third would end
        // at 120320, so two are usable.
        if (at + bytes > dataSize) break;
        ++usable;
    }
    return usable;
}

void Crowd_FrameName(const char *headerName, int frame, char out[33])
{
    // Clearing all 33 bytes terminates the result and lets the padding below recognise unused
    // characters as zero.
    memset(out, 0, 33);
    if (headerName) memcpy(out, headerName, strnlen(headerName, 32));
    // Short names are padded so the digits land where the name expects them.
    for (int i = 0; i < 6; ++i)
        if (!out[i]) out[i] = '_';
    // A single digit leaves an existing character at 6 alone. From "crowd", frame 7 gives
    // "crowd__7" and frame 12 gives "crowd_12"; characters after position 7 stay as they were.
    if (frame <= 9) {
        if (!out[6]) out[6] = '_';
        out[7] = (char)('0' + frame);
    } else {
        out[6] = (char)('0' + (frame / 10) % 10);
        out[7] = (char)('0' + frame % 10);
    }
}

int Crowd_CreateFrames(const CrowdTextureHeader *h, const void *data, uint32_t dataSize, TextureRecord **out,
                       int capacity)
{
    // A null header counts as zero usable frames, so the loop below does not reach its uses of h.
    const uint32_t usable = Crowd_CountUsableFrames(h, dataSize);
    const uint32_t format = Crowd_TextureFormat(h ? h->format : 0);
    int made = 0;
    // Names count from 1 but data offsets from 0, hence the j - 1 further down.
    for (uint32_t j = 1; j <= usable && made < capacity; ++j) {
        char name[33];
        Crowd_FrameName(h->name, (int)j, name);
        name[16] = 0;
        // Cannot overflow 32 bits, because Crowd_CountUsableFrames has already found this frame's
        // end within dataSize.
        const uint32_t offset = h->dataOffset + (j - 1) * CROWD_FRAME_STRIDE;
        TextureRecord *t =
            Texture_CreateFromImage(name, h->width, h->height, format, h->levels ? h->levels : 1, 0, data, dataSize, offset);
        // A frame that cannot be made ends the set: later indices would shift.
        if (!t) break;
        Texture_SetAddressMode(t, ADDRESS_WRAP, ADDRESS_WRAP);
        out[made++] = t;
    }
    return made;
}

void Crowd_SetSources(const void *resident, uint32_t residentSize, const void *, uint32_t)
{
    // The pointer is kept, not the bytes: the image has to stay in place until Crowd_Init has read
    // it.
    s.resident = resident;
    s.residentSize = resident ? residentSize : 0;
}

// Builds everything or nothing. Each stage that fails leaves result at CROWD_NOT_BUILT, and the
// end of the function then frees whatever the earlier stages made.
int Crowd_Init(const CrowdParams *params)
{
    MemCheck_BeginSection(&s_initSection, "Crowd_Init");
    // A second call without Crowd_DeInit replaces the earlier build instead of leaking it.
    if (s.built) FreeAll();
    s.built = 0;
    s.params = params ? *params : CrowdParams{0, 0};
    int result = CROWD_NOT_BUILT;
    if (s.resident && ModelBlob_LoadNodeModel(s.resident, s.residentSize, &s.stands) == 0 && s.stands.nodeModel) {
        NodeModelRecord *model = s.stands.nodeModel;
        ModelNode *root = NodeModel_GetRootNode(model);
        NodeModel_SetSubtreeClipMode(root, 1, 1);
        NodeModel_SetSubtreeLighting(root, 1, 0);
        // Mesh boxes are refreshed before the box of their node. Crowd_SetStadiumView culls by the
        // node corners later.
        for (ModelNode *n = root; n; n = NodeModel_GetNextNode(n)) {
            for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m)) NodeModel_UpdateMeshBox(m);
            NodeModel_UpdateNodeBox(n);
        }
        NodeModel_UpdateMatrices(model);
        NodeModel_UpdateBounds(model);

        const KitStrip *a = Kit_GetTeamAColours();
        const KitStrip *b = Kit_GetTeamBColours();
        // A team without kit colours passes -1 and so gets a random set.
        Crowd_ChooseSets(a ? a->shirt[0] : -1, b ? b->shirt[0] : -1, &s.sets[0], &s.sets[1]);
        uint32_t headersSize = 0, dataSize = 0;
        void *headers = LoadArchive(HEADER_ARCHIVE, &headersSize);
        void *data = headers ? LoadArchive(DATA_ARCHIVE, &dataSize) : nullptr;
        if (headers && data) {
            // Team B has to be loaded first, because SideFirst and SideFrames expect its frames at
            // the head of the list.
            s.framesB = LoadSet(s.sets[1], headers, headersSize, data, dataSize, CROWD_MAX_FRAMES);
            s.textureCount = s.framesB;
            // Team A is capped at team B's count: with 77 frames for B, a set of 90 for A is cut
            // to 77.
            s.textureCount += LoadSet(s.sets[0], headers, headersSize, data, dataSize, s.framesB);
        }
        if (headers) Heap_Free(headers);
        if (data) Heap_Free(data);

        MaterialRecord *first = FirstMaterial(model);
        ModelNode *child = root ? NodeModel_GetFirstChild(root) : nullptr;
        // Side 1 is the root's first child if that child carries the id bit, otherwise the child's
        // next sibling, or null if there is none.
        ModelNode *sideB = child && (NodeModel_GetNodeId(child) & CROWD_SIDE_B_NODE_BIT) ? child
                           : child                                                   ? NodeModel_GetNextSibling(child)
                                                                                     : nullptr;
        // Needs at least one frame for each team and a material to copy.
        if (s.framesB > 0 && s.textureCount > s.framesB && first) {
            s.sideNodes[0] = root;
            s.sideNodes[1] = sideB;
            for (int side = 0; side < CROWD_SIDES; ++side) {
                // Each side needs its own copy, since the frame shown is the texture in the
                // material's first layer.
                s.materials[side] = Material_Copy(first);
                MaterialLayer *layer = s.materials[side] ? Material_GetLayer(s.materials[side], 0) : nullptr;
                if (layer) layer->texture = s.textures[SideFirst(side)];
            }
            if (s.materials[0] && s.materials[1]) {
                // The order matters: side 0's material goes on the whole model, then side 1's
                // replaces it in its subtree. Swapped, the second call would cover both sides with
                // team A.
                PutMaterial(root, s.materials[0], 0);
                if (sideB) PutMaterial(sideB, s.materials[1], 0);
                result = CROWD_OK;
            }
        }
    }
    if (result == CROWD_OK) {
        for (CrowdTrack &t : s.tracks) t = kInitialTrack;
        s.reactions[0] = s.reactions[1] = CROWD_REACTION_IDLE;
        s.textureIndex[0] = s.textureIndex[1] = 0;
        s.built = 1;
    } else {
        {
        char text[160];
        snprintf(text, sizeof text, "or \"%s\" lacks the stands or the crowd textures; the crowd is left out",
                 DATA_ARCHIVE);
        DataReport_File("Crowd", HEADER_ARCHIVE, text);
    }
        // Comes after the report and clears what a half-finished build left behind, so the getters
        // see no textures or materials.
        FreeAll();
    }
    MemCheck_EndSection(&s_initSection);
    return result;
}

int Crowd_DeInit()
{
    MemCheck_BeginSection(&s_deinitSection, "Crowd_DeInit");
    FreeAll();
    s.resident = nullptr;
    s.residentSize = 0;
    s.built = 0;
    MemCheck_EndSection(&s_deinitSection);
    // Compares the two sections once both are closed; a mismatch is logged and nothing else
    // happens.
    if (!MemCheck_IsBalanced(&s_initSection, &s_deinitSection)) Report("Crowd: the crowd did not free what it built");
    return 0;
}

int Crowd_IsBuilt() { return s.built; }

void Crowd_ResetReactions()
{
    for (int side = 0; side < CROWD_SIDES; ++side) {
        s.reactions[side] = CROWD_REACTION_IDLE;
        s.tracks[side] = kInitialTrack;
    }
}

// Changes the states and leaves the tracks alone, so a running animation carries on;
// Crowd_ResetReactions resets both.
void Crowd_StopReactions() { s.reactions[0] = s.reactions[1] = CROWD_REACTION_IDLE; }

// Starts the change from the side's present state to a new one. From idle to cheering it plays set
// 0 frames 0 to 14 once; the end action then loops frames 15 to 30 of the same set.
void Crowd_SetReaction(int side, int state)
{
    if (side < 0 || side >= CROWD_SIDES || state < 0 || state >= CROWD_REACTIONS) return;
    const int from = s.reactions[side];
    // Lets callers repeat a state every frame without restarting its animation.
    if (from == state) return;
    s.reactions[side] = state;
    const Range &r = kTransitions[from][state];
    // The new state doubles as the end action, which works because CrowdEndAction numbers its
    // loops like CrowdReaction. Keep the two enums in step.
    Crowd_SetTrackAnimation(side, r.set, CROWD_MODE_ONCE, r.direction, r.start, r.end, state);
}

int Crowd_GetReaction(int side) { return side >= 0 && side < CROWD_SIDES ? s.reactions[side] : 0; }

// Written as a negated comparison so that NaN also falls back to 20 ms. A frame of 0.05 s counts
// as 50 ms, one of 0.15 s as 20.
float Crowd_FrameMs(float seconds)
{
    // Before the first present the engine knows no frame time: a frame of
    // none would hold the crowd still, so it counts like a long one.
    if (!(seconds > 0.0f) || seconds > CROWD_LONG_FRAME_S) seconds = CROWD_LONG_FRAME_AS_S;
    return seconds * 1000.0f;
}

void Crowd_Update()
{
    const float ms = Crowd_FrameMs(Graphics_GetFrameTime(nullptr));
    const int replay = Replay_IsActive();
    for (int side = 0; side < CROWD_SIDES; ++side) {
        // Read before the track steps, so a step becomes visible on the next update.
        s.textureIndex[side] = TrackIndex(side);
        // While a replay runs, its restored tracks are shown as they are and neither timer nor
        // frame moves.
        if (replay) continue;
        CrowdTrack &t = s.tracks[side];
        if (t.timerMs > 0.0f) {
            t.timerMs -= ms;
        } else {
            // Adding instead of setting carries the overshoot on. With 20 ms frames, 66.7 falls to
            // 46.7, 26.7, 6.7 and -13.3; the next update steps and starts from 53.3. At most one
            // step is made per update.
            t.timerMs += CROWD_STEP_MS;
            StepTrack(side);
        }
    }
    // The tracks above run even without a built crowd; just the texture change needs one.
    if (!s.built) return;
    for (int side = 0; side < CROWD_SIDES; ++side) {
        // An index outside the side's frames keeps the frame shown.
        const int index = s.textureIndex[side];
        // A set with few frames leaves part of the animation uncovered: index 62 on a side with 40
        // frames keeps the old texture.
        if (index < 0 || index >= SideFrames(side)) continue;
        MaterialLayer *layer = s.materials[side] ? Material_GetLayer(s.materials[side], 0) : nullptr;
        if (layer) layer->texture = s.textures[SideFirst(side) + index];
    }
}

void Crowd_SetStadiumView(int fullStadium)
{
    if (!s.built) return;
    const int haveCamera = Camera_GetCurrent() != nullptr;
    for (ModelNode *n = NodeModel_GetRootNode(s.stands.nodeModel); n; n = NodeModel_GetNextNode(n)) {
        // Nodes without the marker bit can show in either view; marked ones need the full-stadium
        // flag.
        int show = !(NodeModel_GetNodeId(n) & CROWD_STADIUM_VIEW_BIT) || fullStadium;
        // Without a current camera, or for a node with no mesh of its own, the flag alone decides.
        if (show && haveCamera && NodeModel_GetNodeMesh(n)) {
            const Vector4 *corners = NodeModel_GetNodeCorners(n);
            Vector4 lo = corners[0], hi = corners[0];
            for (int c = 1; c < 8; ++c) {
                lo.x = fminf(lo.x, corners[c].x), lo.y = fminf(lo.y, corners[c].y), lo.z = fminf(lo.z, corners[c].z);
                hi.x = fmaxf(hi.x, corners[c].x), hi.y = fmaxf(hi.y, corners[c].y), hi.z = fmaxf(hi.z, corners[c].z);
            }
            // The box around the node's bounding sphere.
            const float cx = (lo.x + hi.x) * 0.5f, cy = (lo.y + hi.y) * 0.5f, cz = (lo.z + hi.z) * 0.5f;
            const float dx = hi.x - cx, dy = hi.y - cy, dz = hi.z - cz;
            // Half the diagonal of the node's box, so the tested box is never smaller than the
            // real one. Half extents of 3, 4 and 0 give a radius of 5 along each axis.
            const float r = sqrtf(dx * dx + dy * dy + dz * dz);
            const Vector4 a{cx - r, cy - r, cz - r, 1.0f}, b{cx + r, cy + r, cz + r, 1.0f};
            show = Camera_TestBox(&a, &b) != CAMERA_OUTSIDE;
        }
        NodeModel_SetSubtreeVisible(n, 0, show);
    }
}

void Crowd_Render()
{
    if (!s.built) return;
    // Each setter returns the previous value, which is put back after drawing. Together the three
    // states drop pixels whose alpha is 128 or less, so gaps between spectators need no blending
    // or sorting.
    const uint32_t func = RenderState_SetAlphaFunc(CMP_GREATER);
    const uint32_t test = RenderState_SetAlphaTestEnable(1);
    const uint32_t ref = RenderState_SetAlphaRef(ALPHA_REFERENCE);
    NodeModel_Render(s.stands.nodeModel);
    RenderState_SetAlphaRef(ref);
    RenderState_SetAlphaTestEnable(test);
    RenderState_SetAlphaFunc(func);
}

void Crowd_GetTrack(int side, int32_t out[CROWD_TRACK_WORDS])
{
    if (side < 0 || side >= CROWD_SIDES || !out) return;
    const CrowdTrack &t = s.tracks[side];
    // This word order is the recorded format and has to match the assignments in Crowd_SetTrack.
    // The timer is left out.
    const int32_t words[CROWD_TRACK_WORDS] = {t.set, t.start, t.end, t.current, t.endAction, t.direction, t.mode};
    memcpy(out, words, sizeof(words));
}

void Crowd_SetTrack(int side, const int32_t w[CROWD_TRACK_WORDS])
{
    if (side < 0 || side >= CROWD_SIDES || !w) return;
    CrowdTrack &t = s.tracks[side];
    // Stores the words unchecked and keeps the present timer. TrackIndex, Crowd_Update and
    // RunEndAction each check the ranges they depend on.
    t.set = w[0], t.start = w[1], t.end = w[2], t.current = w[3], t.endAction = w[4], t.direction = w[5], t.mode = w[6];
}

void Crowd_SetTrackAnimation(int side, int set, int mode, int direction, int start, int end, int endAction)
{
    if (side < 0 || side >= CROWD_SIDES) return;
    // A refused call leaves the running animation as it was. The end action is not tested here,
    // because RunEndAction ignores values that name no loop.
    if (set < 0 || set >= CROWD_TEXTURE_SETS || mode < 0 || mode > CROWD_MODE_PINGPONG || direction < 0 ||
        direction > CROWD_DIR_BACKWARD || start < 0 || end < 0 || start >= kCrowdSetFrames[set] ||
        end >= kCrowdSetFrames[set])
        return;
    CrowdTrack &t = s.tracks[side];
    t.set = set, t.mode = mode, t.direction = direction, t.start = start, t.end = end, t.endAction = endAction;
    t.current = direction == CROWD_DIR_BACKWARD ? end : start;
    // A zero timer makes the next update outside a replay step straight away.
    t.timerMs = 0.0f;
}

// Points into the live state, so its contents change with later updates.
const CrowdTrack *Crowd_GetTrackState(int side) { return side >= 0 && side < CROWD_SIDES ? &s.tracks[side] : nullptr; }
int Crowd_GetTrackTextureIndex(int side) { return side >= 0 && side < CROWD_SIDES ? TrackIndex(side) : -1; }

TextureRecord *Crowd_GetSideTexture(int side)
{
    if (side < 0 || side >= CROWD_SIDES || !s.materials[side]) return nullptr;
    MaterialLayer *layer = Material_GetLayer(s.materials[side], 0);
    return layer ? layer->texture : nullptr;
}

int Crowd_GetTextureCount() { return s.textureCount; }
int Crowd_GetSideFrameCount(int side) { return side >= 0 && side < CROWD_SIDES ? SideFrames(side) : 0; }
// The built test is needed because the set numbers stay in s after Crowd_DeInit.
int32_t Crowd_GetSet(int team) { return s.built && team >= 0 && team < 2 ? s.sets[team] : -1; }
NodeModelRecord *Crowd_GetStands() { return s.stands.nodeModel; }
ModelNode *Crowd_GetSideNode(int side) { return side >= 0 && side < CROWD_SIDES ? s.sideNodes[side] : nullptr; }
MaterialRecord *Crowd_GetSideMaterial(int side) { return side >= 0 && side < CROWD_SIDES ? s.materials[side] : nullptr; }
