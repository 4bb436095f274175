#include "Core/scene/Skin.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/ShaderManager.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Light.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/Skeleton.h"
#include "Core/system/Destruct.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

struct NameEntry {
    char name[TSSHAPE_NAME_LENGTH + 1];
    TextureRecord *texture;
};

struct SkinState {
    SkinParams params;
    NodePool pool;
    void *memory;
    NameEntry *names;
    uint32_t nameCount;
    GpuVertexDecl *declNormals;
    GpuVertexDecl *declPlain;
    SkinRecord *open;
    ShaderRecord *vsToon;
    ShaderRecord *vsFast;
    ShaderRecord *vsShadow;
    ShaderRecord *psToon;
    ShaderRecord *vsOutline; // nothing in the engine provides these two
    ShaderRecord *psOutline;
    TextureRecord *toonWhite;
    TextureRecord *toonHair;
    int resourcesLoaded;
    int shadersMade;
    int toonReported; // a refused toon archive was named once
    int outlinePass;
    int shadowPass;
    int hairPass;
    int useFast;
    int blackLine;
    int sceneLights;
    uint32_t drawParams[2];
    int initialised;
};

SkinState s;

constexpr uint32_t kStripHeader = 8;
constexpr uint32_t kVertexBase = 40;

uint32_t VertexSize(uint32_t flags) { return (flags & SKIN_NORMALS) ? 48 : 36; }

void *ReadWhole(const char *path, uint32_t *size)
{
    FileHandle h;
    uint32_t n = 0;
    if (File_Open(&h, path, &n, FILE_FLAG_READ) != FILE_STATUS_OK) return nullptr;
    void *data = n ? Heap_AllocHigh(n) : nullptr;
    if (data && File_Read(h, data, n) != FILE_STATUS_OK) {
        Heap_Free(data);
        data = nullptr;
    }
    File_Close(h);
    *size = n;
    return data;
}

// A data file the skinned drawing goes on without, named where the player
// sees it.
void ReportFile(const char *path, const char *text)
{
    char line[200];
    snprintf(line, sizeof line, "Skin: \"%s\" %s", path, text);
    if (FileLog_IsInitialised()) FileLog_Write(line);
    else fprintf(stderr, "%s\n", line);
}

ShaderRecord *LoadShader(int isVertex, const char *path)
{
    uint32_t size = 0;
    void *code = ReadWhole(path, &size);
    ShaderRecord *r = nullptr;
    if (code) {
        r = Shader_Create(isVertex, nullptr, 0, code, size, isVertex ? "SkinCommon VShader" : "SkinCommon PShader");
        Heap_Free(code);
    }
    if (!r) ReportFile(path, "refused: empty or not a shader the device takes; skinned models draw without it");
    return r;
}

TextureRecord *LoadFromArchive(const char *entry, const char *name)
{
    int32_t index = BigFile_Find(entry);
    uint32_t size = 0;
    if (index < 0 || BigFile_GetSize(index, &size) != 0 || size == 0) return nullptr;
    void *image = Heap_AllocHigh(size);
    if (!image) return nullptr;
    TextureRecord *t = nullptr;
    if (BigFile_Read(index, image, 0, size) == 0) t = Texture_Load(image, size, name, 0, 0, 0);
    Heap_Free(image);
    return t;
}

void FreeBatches(SkinBatch *batches, uint32_t count)
{
    for (uint32_t b = 0; b < count; ++b) Heap_FreeIfNotNull(batches[b].strips);
    Heap_Free(batches);
}

void ReleaseSlots(SkinRecord *k)
{
    for (uint32_t i = 0; k->slots && i < k->slotCount; ++i)
        if (void *b = TSshape_HolderRelease(k->slots[i].batches)) FreeBatches((SkinBatch *)b, k->slots[i].batchCount);
    Heap_FreeIfNotNull(k->slots);
    k->slots = nullptr;
    k->slotCount = 0;
}

void ReleaseArrays(SkinRecord *k)
{
    if (void *v = TSshape_HolderRelease(k->vertexData)) Heap_Free(v);
    if (void *i = TSshape_HolderRelease(k->indexData)) Heap_Free(i);
    k->vertexData = k->indexData = nullptr;
    k->vertices = nullptr;
    k->indices = nullptr;
}

void ReleaseBuffers(SkinRecord *k)
{
    GpuDevice *d = Graphics_GetDevice();
    if (void *vb = TSshape_HolderRelease(k->vertexBuffer))
        if (d) d->Release((GpuVertexBuffer *)vb);
    if (void *ib = TSshape_HolderRelease(k->indexBuffer))
        if (d) d->Release((GpuIndexBuffer *)ib);
    k->vertexBuffer = k->indexBuffer = nullptr;
}

void DestroySkin(SkinRecord *k)
{
    if (s.open == k) s.open = nullptr;
    ReleaseSlots(k);
    ReleaseBuffers(k);
    ReleaseArrays(k);
    if (k->ownsMemory && s.initialised) NodePool_Free(&s.pool, k);
}

uint32_t PackBytes(uint32_t a, uint32_t b, uint32_t c) { return (a & 0xFF) << 16 | (b & 0xFF) << 8 | (c & 0xFF); }

// Walks the batches whose strips can be joined: each gets its joined strip's
// place after the skin's own indices; with `out` the indices are written
// there too. Returns how many indices the joined strips take.
uint32_t JoinStrips(SkinRecord *k, uint16_t *out)
{
    uint32_t at = k->indexCount;
    for (uint32_t i = 0; i < k->slotCount; ++i) {
        SkinSlot &slot = k->slots[i];
        SkinBatch *batches = slot.batches ? (SkinBatch *)slot.batches->object : nullptr;
        for (uint32_t b = 0; batches && b < slot.batchCount; ++b) {
            SkinBatch &batch = batches[b];
            batch.joined = SkinStrip{0xFFFFFFFFu, 0, at, 0};
            uint32_t drawn = 0, n = 0;
            for (uint32_t j = 0; j < batch.stripCount; ++j)
                if (batch.strips[j].indexCount >= 3) ++drawn;
            if (drawn < 2) {
                batch.joined = SkinStrip{};
                continue;
            }
            auto put = [&](uint16_t index) {
                if (out) out[at + n] = index;
                ++n;
            };
            for (uint32_t j = 0; j < batch.stripCount; ++j) {
                const SkinStrip &st = batch.strips[j];
                if (st.indexCount < 3) continue;
                const uint16_t *own = out ? k->indices + st.firstIndex : nullptr;
                if (n) {
                    // The next strip starts on an even place so that its
                    // triangles keep their winding; the joins have no area.
                    const uint16_t last = out ? out[at + n - 1] : 0;
                    put(last);
                    if (n % 2 == 0) put(last);
                    put(own ? own[0] : 0);
                }
                for (uint32_t q = 0; q < st.indexCount; ++q) put(own ? own[q] : 0);
                if (st.minVertex < batch.joined.minVertex) batch.joined.minVertex = st.minVertex;
                if (st.maxVertex > batch.joined.maxVertex) batch.joined.maxVertex = st.maxVertex;
            }
            batch.joined.indexCount = n;
            at += n;
        }
    }
    return at - k->indexCount;
}

void Fill(SkinRecord *k)
{
    if (!(k->flags & SKIN_DIRTY) || !k->vertexBuffer || !k->indexBuffer || !k->vertices || !k->indices) return;
    GpuDevice *d = Graphics_GetDevice();
    if (!d) return;
    const uint32_t size = VertexSize(k->flags);
    void *out = nullptr;
    if (d->LockVertexBuffer((GpuVertexBuffer *)k->vertexBuffer->object, 0, size * k->vertexCount, &out, 0) == GPU_OK &&
        out) {
        uint8_t *p = (uint8_t *)out;
        for (uint32_t i = 0; i < k->vertexCount; ++i, p += size) {
            const SkinVertex &v = k->vertices[i];
            const float pos[4] = {v.x, v.y, v.z, 1.0f};
            memcpy(p, pos, 16);
            uint32_t at = 16;
            if (k->flags & SKIN_NORMALS) {
                const float n[3] = {v.nx, v.ny, v.nz};
                memcpy(p + 16, n, 12);
                at = 28;
            }
            uint32_t w[3], r[3];
            for (int j = 0; j < 3; ++j) {
                // NaN weights read as 0: a NaN must never reach the integer conversion.
                float x = v.weight[j] > 0 ? (v.weight[j] < 1 ? v.weight[j] : 1) : 0;
                w[j] = (uint32_t)(x * 255.0f);
                r[j] = SKIN_PALETTE_REGISTER + 4 * (uint32_t)(v.slot[j] < 0 ? 0 : v.slot[j]);
            }
            const uint32_t words[3] = {PackBytes(w[0], w[1], w[2]), PackBytes(r[0], r[1], r[2]), v.colour};
            memcpy(p + at, words, 12);
            const float uv[2] = {v.u, v.v};
            memcpy(p + at + 12, uv, 8);
        }
        d->UnlockVertexBuffer((GpuVertexBuffer *)k->vertexBuffer->object);
    }
    out = nullptr;
    const uint32_t joined = JoinStrips(k, nullptr);
    if (d->LockIndexBuffer((GpuIndexBuffer *)k->indexBuffer->object, 0, (k->indexCount + joined) * 2, &out, 0) ==
            GPU_OK &&
        out) {
        memcpy(out, k->indices, k->indexCount * 2);
        JoinStrips(k, (uint16_t *)out);
        d->UnlockIndexBuffer((GpuIndexBuffer *)k->indexBuffer->object);
    }
    k->flags &= ~(uint32_t)SKIN_DIRTY;
    if (!(k->flags & SKIN_KEEP_ARRAYS)) ReleaseArrays(k);
}

int CreateBuffers(SkinRecord *k)
{
    GpuDevice *d = Graphics_GetDevice();
    if (!d) return SKIN_OUT_OF_MEMORY;
    const GpuCaps *caps = Graphics_GetCaps();
    uint32_t usage = GPU_USAGE_WRITEONLY;
    if (!caps || GpuCaps_ShaderMajor(caps->vertexShaderVersion) < 1) usage |= GPU_USAGE_SOFTWAREPROCESSING;
    GpuVertexBuffer *vb = nullptr;
    GpuIndexBuffer *ib = nullptr;
    if (d->CreateVertexBuffer(VertexSize(k->flags) * k->vertexCount, usage, 0, GPU_POOL_MANAGED, &vb) != GPU_OK)
        return SKIN_OUT_OF_MEMORY;
    const uint32_t joined = JoinStrips(k, nullptr);
    if (d->CreateIndexBuffer((k->indexCount + joined) * 2, usage, GPU_FMT_INDEX16, GPU_POOL_MANAGED, &ib) != GPU_OK) {
        d->Release(vb);
        return SKIN_OUT_OF_MEMORY;
    }
    k->vertexBuffer = TSshape_NewHolder(vb);
    k->indexBuffer = TSshape_NewHolder(ib);
    if (!k->vertexBuffer || !k->indexBuffer) {
        if (k->vertexBuffer) Heap_Free(k->vertexBuffer);
        else d->Release(vb);
        if (k->indexBuffer) Heap_Free(k->indexBuffer);
        else d->Release(ib);
        if (k->vertexBuffer) d->Release(vb);
        if (k->indexBuffer) d->Release(ib);
        k->vertexBuffer = k->indexBuffer = nullptr;
        return SKIN_OUT_OF_MEMORY;
    }
    k->flags |= SKIN_DIRTY;
    Fill(k);
    return SKIN_OK;
}

SkinRecord *NewSkin()
{
    if (!s.initialised) return nullptr;
    SkinRecord *k = (SkinRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!k) return nullptr;
    void *link = k->poolLink;
    memset(k, 0, sizeof *k);
    k->poolLink = (SkinRecord *)link;
    k->references = 1;
    k->ownsMemory = 1;
    return k;
}

// ---------------------------------------------------------------- building

struct SourceStrip {
    uint32_t count;
    int32_t texture;
    const uint8_t *ordinals;
    uint32_t bones[48];
    uint32_t boneCount; // distinct bones of its vertices' first three influences
    int batch;
};

struct BuildBatch {
    uint32_t palette[SKIN_MAX_PALETTE];
    uint32_t size;
    std::vector<uint32_t> strips;
};

struct BuildGroup {
    TextureRecord *texture;
    char name[TSSHAPE_NAME_LENGTH + 1];
    std::vector<BuildBatch> batches;
};

int HasBone(const uint32_t *palette, uint32_t size, uint32_t bone)
{
    for (uint32_t i = 0; i < size; ++i)
        if (palette[i] == bone) return 1;
    return 0;
}

int Influences(const uint8_t *v, const uint8_t *end, uint32_t *k)
{
    if (end - v < (long)kVertexBase) return 0;
    *k = LittleEndian_U32(v + 36);
    return (uint64_t)(end - v - kVertexBase) / 8 >= *k;
}

struct VertexKey {
    SkinVertex v;
    bool operator==(const VertexKey &o) const { return memcmp(&v, &o.v, sizeof v) == 0; }
};
struct VertexHash {
    size_t operator()(const VertexKey &k) const
    {
        const uint8_t *p = (const uint8_t *)&k.v;
        size_t h = 1469598103934665603ull;
        for (size_t i = 0; i < sizeof k.v; ++i) h = (h ^ p[i]) * 1099511628211ull;
        return h;
    }
};

// One skin from one record; SKIN_OK or a failure with nothing left allocated.
int BuildOne(const uint8_t *rec, uint32_t size, uint32_t buildFlags, SkinRecord **out)
{
    *out = nullptr;
    if (size < 24) return SKIN_BAD_RECORD;
    const uint32_t stripCount = LittleEndian_U32(rec + 12), vertexOffset = LittleEndian_U32(rec + 20);
    if (stripCount > (uint32_t)s.params.buildStrips) return SKIN_OUT_OF_MEMORY;
    if (vertexOffset < 24 || vertexOffset > size) return SKIN_BAD_RECORD;
    const uint8_t *end = rec + size, *vertexList = rec + vertexOffset;
    // Counts are held to what the record's bytes could hold before anything is sized by them.
    if (stripCount > (size - 24) / kStripHeader) return SKIN_BAD_RECORD;
    const uint32_t vertexRoom = (size - vertexOffset) / kVertexBase;
    std::vector<SourceStrip> strips(stripCount);
    uint32_t at = 24, maxOrdinal = 0, total = 0;
    for (uint32_t i = 0; i < stripCount; ++i) {
        if (size - at < kStripHeader) return SKIN_BAD_RECORD;
        SourceStrip &st = strips[i];
        st.count = LittleEndian_U32(rec + at);
        st.texture = (int32_t)LittleEndian_U32(rec + at + 4);
        if (st.count > (size - at - kStripHeader) / 4) return SKIN_BAD_RECORD;
        if (st.texture < -1 || (st.texture >= 0 && (uint32_t)st.texture >= s.nameCount)) return SKIN_BAD_RECORD;
        st.ordinals = rec + at + kStripHeader;
        for (uint32_t j = 0; j < st.count; ++j) {
            uint32_t o = LittleEndian_U32(st.ordinals + 4 * j);
            if (o >= vertexRoom) return SKIN_BAD_RECORD;
            if (o + 1 > maxOrdinal) maxOrdinal = o + 1;
        }
        total += st.count;
        if (total > 0xFFFF * 4u) return SKIN_BAD_RECORD;
        at += kStripHeader + 4 * st.count;
    }
    // Where each vertex of the list starts.
    std::vector<const uint8_t *> vertexAt(maxOrdinal);
    const uint8_t *v = vertexList;
    for (uint32_t i = 0; i < maxOrdinal; ++i) {
        uint32_t k;
        if (!Influences(v, end, &k)) return SKIN_BAD_RECORD;
        vertexAt[i] = v;
        v += kVertexBase + 8 * k;
    }
    // Bones of each strip.
    for (SourceStrip &st : strips) {
        st.boneCount = 0;
        st.batch = -1;
        for (uint32_t j = 0; j < st.count; ++j) {
            const uint8_t *p = vertexAt[LittleEndian_U32(st.ordinals + 4 * j)];
            uint32_t k = LittleEndian_U32(p + 36);
            for (uint32_t f = 0; f < k && f < 3; ++f) {
                uint32_t bone = LittleEndian_U32(p + kVertexBase + 8 * f);
                if (HasBone(st.bones, st.boneCount, bone)) continue;
                // A strip needs more bones than one batch can hold.
                if (st.boneCount >= SKIN_MAX_PALETTE) return SKIN_BAD_RECORD;
                st.bones[st.boneCount++] = bone;
            }
        }
    }
    // Groups by texture and name, in order of first use.
    std::vector<BuildGroup> groups;
    std::vector<int> groupOf(stripCount);
    for (uint32_t i = 0; i < stripCount; ++i) {
        TextureRecord *t = strips[i].texture >= 0 ? s.names[strips[i].texture].texture : nullptr;
        const char *name = strips[i].texture >= 0 ? s.names[strips[i].texture].name : "";
        int g = -1;
        for (size_t j = 0; j < groups.size() && g < 0; ++j)
            if (groups[j].texture == t && strcmp(groups[j].name, name) == 0) g = (int)j;
        if (g < 0) {
            BuildGroup bg;
            bg.texture = t;
            snprintf(bg.name, sizeof bg.name, "%s", name);
            groups.push_back(std::move(bg));
            g = (int)groups.size() - 1;
        }
        groupOf[i] = g;
    }
    // Batches: the one sharing most bones whose palette plus the strip's
    // bones stays below 16, else a new one.
    for (uint32_t i = 0; i < stripCount; ++i) {
        SourceStrip &st = strips[i];
        if (st.count == 0) continue;
        BuildGroup &g = groups[groupOf[i]];
        int best = -1;
        uint32_t bestShared = 0;
        for (size_t b = 0; b < g.batches.size(); ++b) {
            uint32_t shared = 0;
            for (uint32_t j = 0; j < st.boneCount; ++j) shared += HasBone(g.batches[b].palette, g.batches[b].size, st.bones[j]);
            if (g.batches[b].size + st.boneCount >= SKIN_MAX_PALETTE) continue;
            if (best < 0 || shared > bestShared) best = (int)b, bestShared = shared;
        }
        if (best < 0) {
            g.batches.push_back(BuildBatch{});
            best = (int)g.batches.size() - 1;
        }
        BuildBatch &b = g.batches[best];
        for (uint32_t j = 0; j < st.boneCount; ++j)
            if (!HasBone(b.palette, b.size, st.bones[j]) && b.size < SKIN_MAX_PALETTE) b.palette[b.size++] = st.bones[j];
        b.strips.push_back(i);
    }
    // Merge pairs that together hold fewer than 16 bones.
    for (BuildGroup &g : groups) {
        for (int merged = 1; merged;) {
            merged = 0;
            for (size_t a = 0; a < g.batches.size() && !merged; ++a)
                for (size_t b = a + 1; b < g.batches.size() && !merged; ++b) {
                    if (g.batches[a].size + g.batches[b].size >= SKIN_MAX_PALETTE) continue;
                    BuildBatch &A = g.batches[a];
                    for (uint32_t j = 0; j < g.batches[b].size; ++j)
                        if (!HasBone(A.palette, A.size, g.batches[b].palette[j])) A.palette[A.size++] = g.batches[b].palette[j];
                    A.strips.insert(A.strips.end(), g.batches[b].strips.begin(), g.batches[b].strips.end());
                    g.batches.erase(g.batches.begin() + (long)b);
                    merged = 1;
                }
        }
        for (size_t b = 0; b < g.batches.size(); ++b)
            for (uint32_t i : g.batches[b].strips) strips[i].batch = (int)b;
    }
    // Working vertices, one per strip index, merged when equal; then each
    // batch's strips joined into one.
    std::vector<SkinVertex> vertices;
    std::unordered_map<VertexKey, uint32_t, VertexHash> seen;
    std::vector<uint16_t> indices;
    struct Span {
        uint32_t first, count, minV, maxV;
    };
    std::vector<std::vector<Span>> spans(groups.size());
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        for (BuildBatch &b : groups[gi].batches) {
            Span span{(uint32_t)indices.size(), 0, 0xFFFFFFFFu, 0};
            for (size_t si = 0; si < b.strips.size(); ++si) {
                const SourceStrip &st = strips[b.strips[si]];
                std::vector<uint16_t> own;
                for (uint32_t j = 0; j < st.count; ++j) {
                    const uint8_t *p = vertexAt[LittleEndian_U32(st.ordinals + 4 * j)];
                    SkinVertex w;
                    memset(&w, 0, sizeof w);
                    w.x = LittleEndian_F32(p), w.y = LittleEndian_F32(p + 4), w.z = LittleEndian_F32(p + 8);
                    w.nx = LittleEndian_F32(p + 12), w.ny = LittleEndian_F32(p + 16), w.nz = LittleEndian_F32(p + 20);
                    w.u = LittleEndian_F32(p + 24), w.v = LittleEndian_F32(p + 28);
                    w.colour = (uint32_t)p[35] << 24 | (uint32_t)p[32] << 16 | (uint32_t)p[33] << 8 | p[34];
                    const uint32_t k = LittleEndian_U32(p + 36);
                    float sum = 0;
                    for (int f = 0; f < 3; ++f) {
                        w.slot[f] = -1;
                        if ((uint32_t)f >= k) continue;
                        w.weight[f] = LittleEndian_F32(p + kVertexBase + 8 * f + 4);
                        sum += w.weight[f];
                        const uint32_t bone = LittleEndian_U32(p + kVertexBase + 8 * f);
                        for (uint32_t q = 0; q < b.size; ++q)
                            if (b.palette[q] == bone) w.slot[f] = (int32_t)q;
                    }
                    if (sum != 0)
                        for (float &x : w.weight) x /= sum;
                    auto found = seen.find(VertexKey{w});
                    uint32_t index;
                    if (found != seen.end()) {
                        index = found->second;
                    } else {
                        if (vertices.size() >= 0xFFFF) return SKIN_BAD_RECORD;
                        index = (uint32_t)vertices.size();
                        vertices.push_back(w);
                        seen.emplace(VertexKey{w}, index);
                    }
                    own.push_back((uint16_t)index);
                }
                if (own.empty()) continue;
                if (span.count) {
                    indices.push_back(indices.back());
                    indices.push_back(own.front());
                    span.count += 2;
                }
                indices.insert(indices.end(), own.begin(), own.end());
                span.count += (uint32_t)own.size();
            }
            for (uint32_t i = span.first; i < span.first + span.count; ++i) {
                if (indices[i] < span.minV) span.minV = indices[i];
                if (indices[i] > span.maxV) span.maxV = indices[i];
            }
            if (!span.count) span.minV = 0;
            spans[gi].push_back(span);
        }
    }
    if (vertices.empty() || indices.empty()) return SKIN_BAD_RECORD;

    SkinRecord *k = NewSkin();
    if (!k) return SKIN_OUT_OF_MEMORY;
    k->flags = SKIN_DIRTY;
    if (buildFlags & TSSHAPE_BUILD_LIT) k->flags |= SKIN_NORMALS;
    if (buildFlags & TSSHAPE_BUILD_KEEP_ARRAYS) k->flags |= SKIN_KEEP_ARRAYS;
    int failed = 0;
    k->vertices = (SkinVertex *)Heap_Alloc((uint32_t)(vertices.size() * sizeof(SkinVertex)));
    k->indices = (uint16_t *)Heap_Alloc((uint32_t)(indices.size() * 2));
    k->slots = (SkinSlot *)Heap_Alloc((uint32_t)groups.size() * (uint32_t)sizeof(SkinSlot));
    if (k->vertices && k->indices && k->slots) {
        k->vertexData = TSshape_NewHolder(k->vertices);
        k->indexData = TSshape_NewHolder(k->indices);
    }
    if (!k->vertexData || !k->indexData) {
        if (!k->vertexData) Heap_FreeIfNotNull(k->vertices);
        if (!k->indexData) Heap_FreeIfNotNull(k->indices);
        k->vertices = nullptr;
        k->indices = nullptr;
        DestroySkin(k);
        return SKIN_OUT_OF_MEMORY;
    }
    memcpy(k->vertices, vertices.data(), vertices.size() * sizeof(SkinVertex));
    memcpy(k->indices, indices.data(), indices.size() * 2);
    k->vertexCount = (uint32_t)vertices.size();
    k->indexCount = (uint32_t)indices.size();
    memset(k->slots, 0, groups.size() * sizeof(SkinSlot));
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        SkinSlot &slot = k->slots[k->slotCount++];
        slot.texture = groups[gi].texture;
        snprintf(slot.name, sizeof slot.name, "%.*s", (int)TSSHAPE_NAME_LENGTH, groups[gi].name);
        const uint32_t n = (uint32_t)groups[gi].batches.size();
        SkinBatch *batches = n ? (SkinBatch *)Heap_Alloc(n * (uint32_t)sizeof(SkinBatch)) : nullptr;
        if (n && !batches) {
            failed = 1;
            break;
        }
        if (n) memset(batches, 0, n * sizeof(SkinBatch));
        for (uint32_t b = 0; b < n && !failed; ++b) {
            SkinBatch &sb = batches[b];
            sb.owned = 1;
            sb.paletteSize = groups[gi].batches[b].size;
            memcpy(sb.palette, groups[gi].batches[b].palette, sizeof sb.palette);
            sb.strips = (SkinStrip *)Heap_Alloc(sizeof(SkinStrip));
            if (!sb.strips) {
                failed = 1;
                break;
            }
            const Span &sp = spans[gi][b];
            sb.strips[0] = SkinStrip{sp.minV, sp.maxV, sp.first, sp.count};
            sb.stripCount = sb.stripsFilled = 1;
        }
        slot.batchCount = n;
        slot.batches = n && !failed ? TSshape_NewHolder(batches) : nullptr;
        if (n && !slot.batches) {
            FreeBatches(batches, n);
            failed = 1;
            break;
        }
    }
    if (!failed && CreateBuffers(k) != SKIN_OK) failed = 1;
    if (failed) {
        DestroySkin(k);
        return SKIN_OUT_OF_MEMORY;
    }
    *out = k;
    return SKIN_OK;
}

// ---------------------------------------------------------------- blobs

// The vertex part of a model read as two parts (Skin_SetVertexPart).
const uint8_t *s_vertexPart;
uint32_t s_vertexPartSize;

constexpr uint32_t BLOB_SKIN = 56, BLOB_SLOT = 32, BLOB_BATCH = 84, BLOB_STRIP = 16, BLOB_VERTEX = 60, BLOB_HOLDER = 12;

// 1 with count records of `size` bytes at the pointer word `at` inside the
// data (a null pointer only for no records).
int BlobArray(const PreProcImage *image, uint32_t at, uint32_t count, uint32_t size, uint32_t *out)
{
    *out = 0;
    if (!PreProc_ReadPointer(image, at, out)) return 0;
    if (!count) return 1;
    const uint64_t bytes = (uint64_t)count * size;
    return *out && bytes <= 0xFFFFFFFFu && PreProc_InData(image, *out, (uint32_t)bytes);
}

// A slot's stored name: NUL-terminated inside its field.
int BlobSlotName(const PreProcImage *image, uint32_t slotAt)
{
    return PreProc_InData(image, slotAt, BLOB_SLOT) && memchr(image->data + slotAt + 4, 0, SKIN_NAME_FIELD);
}

// A texture slot of a blob: whole, with a terminated name. Its texture is
// found by that name when the skin holding it is read.
void *CheckBlobSlot(const PreProcImage *image, uint32_t offset)
{
    return BlobSlotName(image, offset) ? image->data + offset : nullptr;
}

// Reads one slot's batches into a new array; 0 when their bytes are
// inconsistent with the skin's vertex and index counts.
int ReadBlobBatches(const PreProcImage *image, uint32_t slotAt, const SkinRecord *k, SkinSlot *slot)
{
    const uint32_t count = PreProc_ReadU32(image, slotAt + 24);
    uint32_t holder = 0, array = 0;
    if (!PreProc_ReadPointer(image, slotAt + 28, &holder)) return 0;
    if (!holder) return count == 0;
    if (!PreProc_InData(image, holder, BLOB_HOLDER) || !BlobArray(image, holder, count, BLOB_BATCH, &array)) return 0;
    if (!count) return 1;
    SkinBatch *batches = (SkinBatch *)Heap_Alloc(count * (uint32_t)sizeof(SkinBatch));
    if (!batches) return 0;
    memset(batches, 0, count * sizeof(SkinBatch));
    int ok = 1;
    for (uint32_t b = 0; ok && b < count; ++b) {
        const uint32_t at = array + BLOB_BATCH * b, strips = PreProc_ReadU32(image, at);
        SkinBatch &batch = batches[b];
        uint32_t stripsAt = 0;
        batch.paletteSize = PreProc_ReadU32(image, at + 12);
        if (batch.paletteSize > SKIN_MAX_PALETTE || !BlobArray(image, at + 8, strips, BLOB_STRIP, &stripsAt)) {
            ok = 0;
            break;
        }
        for (uint32_t j = 0; j < SKIN_MAX_PALETTE; ++j) batch.palette[j] = PreProc_ReadU32(image, at + 16 + 4 * j);
        batch.strips = strips ? (SkinStrip *)Heap_Alloc(strips * (uint32_t)sizeof(SkinStrip)) : nullptr;
        if (strips && !batch.strips) {
            ok = 0;
            break;
        }
        batch.stripCount = batch.stripsFilled = strips;
        batch.owned = 1;
        for (uint32_t j = 0; j < strips; ++j) {
            const uint32_t st = stripsAt + BLOB_STRIP * j;
            SkinStrip &strip = batch.strips[j];
            strip = SkinStrip{PreProc_ReadU32(image, st), PreProc_ReadU32(image, st + 4), PreProc_ReadU32(image, st + 8),
                              PreProc_ReadU32(image, st + 12)};
            // The strip is drawn from these bounds as they stand.
            if (strip.minVertex > strip.maxVertex || strip.maxVertex >= k->vertexCount ||
                strip.firstIndex > k->indexCount || strip.indexCount > k->indexCount - strip.firstIndex)
                ok = 0;
        }
    }
    slot->batchCount = count;
    slot->batches = ok ? TSshape_NewHolder(batches) : nullptr;
    if (!slot->batches) {
        FreeBatches(batches, count);
        slot->batchCount = 0;
        return 0;
    }
    return 1;
}

// An array of `count` records of `size` bytes at the offset in the word at
// `at`, inside the vertex part: the word is a plain offset there, no fixup.
int VertexPartArray(const PreProcImage *image, uint32_t at, uint32_t count, uint32_t size, uint32_t *out)
{
    *out = PreProc_ReadU32(image, at);
    const uint64_t bytes = (uint64_t)count * size;
    return (uint64_t)*out + bytes <= s_vertexPartSize;
}

SkinRecord *ReadBlobSkin(const PreProcImage *image, uint32_t offset)
{
    if (!PreProc_InData(image, offset, BLOB_SKIN) || offset % 4) return nullptr;
    const uint32_t slotCount = PreProc_ReadU32(image, offset + 4), vertexCount = PreProc_ReadU32(image, offset + 12);
    const uint32_t indexCount = PreProc_ReadU32(image, offset + 40), flags = PreProc_ReadU32(image, offset + 44);
    uint32_t slotsAt = 0, verticesAt = 0, indicesAt = 0;
    // With a vertex part the arrays live there; else inside the blob.
    const uint8_t *arrays = s_vertexPart ? s_vertexPart : image->data;
    const int inPart = s_vertexPart != nullptr;
    // Indices are 16-bit, so no skin has more vertices than they can name.
    if (vertexCount > 0x10000u || !BlobArray(image, offset + 8, slotCount, BLOB_SLOT, &slotsAt)) return nullptr;
    if (inPart ? (!VertexPartArray(image, offset + 32, vertexCount, BLOB_VERTEX, &verticesAt) ||
                  !VertexPartArray(image, offset + 36, indexCount, 2, &indicesAt))
               : (!BlobArray(image, offset + 32, vertexCount, BLOB_VERTEX, &verticesAt) ||
                  !BlobArray(image, offset + 36, indexCount, 2, &indicesAt)))
        return nullptr;
    for (uint32_t i = 0; i < slotCount; ++i)
        if (!BlobSlotName(image, slotsAt + BLOB_SLOT * i)) return nullptr;
    for (uint32_t i = 0; i < indexCount; ++i)
        if (LittleEndian_U16(arrays + indicesAt + 2 * i) >= vertexCount) return nullptr;
    for (uint32_t i = 0; i < vertexCount; ++i)
        for (int j = 0; j < 3; ++j) {
            const int32_t slot = (int32_t)LittleEndian_U32(arrays + verticesAt + BLOB_VERTEX * i + 36 + 4 * j);
            if (slot < -1 || slot >= (int32_t)SKIN_MAX_PALETTE) return nullptr;
        }
    SkinRecord *k = NewSkin();
    if (!k) return nullptr;
    k->flags = flags & (SKIN_KEEP_ARRAYS | SKIN_NORMALS);
    k->vertexCount = vertexCount;
    k->indexCount = indexCount;
    k->vertices = (SkinVertex *)Heap_Alloc((vertexCount ? vertexCount : 1) * (uint32_t)sizeof(SkinVertex));
    k->indices = (uint16_t *)Heap_Alloc((indexCount ? indexCount : 1) * 2);
    k->vertexData = k->vertices ? TSshape_NewHolder(k->vertices) : nullptr;
    k->indexData = k->indices ? TSshape_NewHolder(k->indices) : nullptr;
    k->slots = (SkinSlot *)Heap_Alloc((slotCount ? slotCount : 1) * (uint32_t)sizeof(SkinSlot));
    if (!k->vertexData || !k->indexData || !k->slots) {
        if (!k->vertexData) Heap_FreeIfNotNull(k->vertices);
        if (!k->indexData) Heap_FreeIfNotNull(k->indices);
        k->vertices = nullptr;
        k->indices = nullptr;
        DestroySkin(k);
        return nullptr;
    }
    auto f32 = [arrays](uint32_t at) { return LittleEndian_F32(arrays + at); };
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const uint32_t at = verticesAt + BLOB_VERTEX * i;
        float *f = &k->vertices[i].x;
        for (int j = 0; j < 9; ++j) f[j] = f32(at + 4 * j);
        for (int j = 0; j < 3; ++j) k->vertices[i].slot[j] = (int32_t)LittleEndian_U32(arrays + at + 36 + 4 * j);
        k->vertices[i].colour = LittleEndian_U32(arrays + at + 48);
        k->vertices[i].u = f32(at + 52);
        k->vertices[i].v = f32(at + 56);
    }
    for (uint32_t i = 0; i < indexCount; ++i) k->indices[i] = LittleEndian_U16(arrays + indicesAt + 2 * i);
    memset(k->slots, 0, (slotCount ? slotCount : 1) * sizeof(SkinSlot));
    int ok = 1;
    for (uint32_t i = 0; ok && i < slotCount; ++i) {
        const uint32_t at = slotsAt + BLOB_SLOT * i;
        SkinSlot &slot = k->slots[i];
        memcpy(slot.name, image->data + at + 4, SKIN_NAME_FIELD);
        slot.texture = slot.name[0] ? Texture_Find(slot.name) : nullptr;
        k->slotCount = i + 1;
        ok = ReadBlobBatches(image, at, k, &slot);
    }
    if (!ok || CreateBuffers(k) != SKIN_OK) {
        DestroySkin(k);
        return nullptr;
    }
    return k;
}

void *RestoreBlobSkin(const PreProcImage *image, uint32_t offset) { return ReadBlobSkin(image, offset); }

void LoadResources()
{
    if (s.resourcesLoaded || !s.initialised) return;
    // Shaders once; a retry after a missing archive keeps them.
    if (!s.shadersMade) {
        s.vsToon = LoadShader(1, "\\shaders\\PCToonSkinned3D.vso");
        s.vsFast = LoadShader(1, "\\shaders\\PCToonSkinned3DFast.vso");
        s.vsShadow = LoadShader(1, "\\shaders\\PCToonSkinned3DFastForShadows.vso");
        s.psToon = LoadShader(0, "\\shaders\\PCToonSkinned3D.pso");
        s.shadersMade = 1;
    }
    if (BigFile_IsOpen()) return; // someone else's archive: try at the next draw
    if (BigFile_Open("toon\\toon.big", nullptr, FILE_FLAG_READ) != 0) {
        // Reported once: the load is tried again at every draw.
        if (!s.toonReported) ReportFile("toon\\toon.big", "refused: not an archive; skinned models draw without shading ramps");
        s.toonReported = 1;
        return;
    }
    s.toonWhite = LoadFromArchive("ToonWhite.dds", "ToonWhite");
    BigFile_Find("ToonWhteN.dds");
    s.toonHair = LoadFromArchive("ToonHair.dds", "ToonHair");
    BigFile_Close();
    if (!s.toonWhite || !s.toonHair) ReportFile("toon\\toon.big", "holds a shading ramp that cannot be read");
    s.resourcesLoaded = 1;
}

void UploadPalette(const SkinBatch &b, SkeletonRecord *skeleton)
{
    if (!skeleton) return;
    for (uint32_t j = 0; j < b.paletteSize && j < SKIN_MAX_PALETTE; ++j)
        if (b.palette[j] < skeleton->boneCount)
            Shader_SetConstants(1, (int)(SKIN_PALETTE_REGISTER + 4 * j), skeleton->palette[b.palette[j]].m, 4);
}

void DrawBatches(GpuDevice *d, const SkinSlot &slot, SkeletonRecord *skeleton)
{
    const SkinBatch *batches = slot.batches ? (const SkinBatch *)slot.batches->object : nullptr;
    for (uint32_t b = 0; batches && b < slot.batchCount; ++b) {
        UploadPalette(batches[b], skeleton);
        const SkinStrip &joined = batches[b].joined;
        if (joined.indexCount >= 3) {
            d->DrawIndexedPrimitive(GPU_PT_TRIANGLESTRIP, 0, joined.minVertex, joined.maxVertex - joined.minVertex + 1,
                                    joined.firstIndex, joined.indexCount - 2);
            continue;
        }
        for (uint32_t k = 0; k < batches[b].stripCount; ++k) {
            const SkinStrip &st = batches[b].strips[k];
            if (st.indexCount < 3) continue;
            d->DrawIndexedPrimitive(GPU_PT_TRIANGLESTRIP, 0, st.minVertex, st.maxVertex - st.minVertex + 1,
                                    st.firstIndex, st.indexCount - 2);
        }
    }
}

// Directional lights past the scene's limit give skins no light.
void LimitLights()
{
    int directional = 0;
    Light_GetKindCounts(&directional, nullptr, nullptr);
    const float zero[4] = {0, 0, 0, 0};
    for (int i = s.sceneLights < 0 ? 0 : s.sceneLights; i < directional; ++i) Shader_SetConstants(1, 8 + 2 * i, zero, 1);
}

void SelectToon(int withNormals)
{
    Shader_SetDeclaration(withNormals ? s.declNormals : s.declPlain);
    if (s.outlinePass) {
        // Without outline shaders the pass repeats the toon transform with
        // the fixed pixel pipeline; its back faces stay behind the skin.
        Shader_Select(s.vsOutline ? s.vsOutline : s.useFast ? s.vsFast : s.vsToon, 0);
        Shader_Select(s.psOutline ? s.psOutline : gShaderNullPixel, 0);
        return;
    }
    Shader_Select(s.useFast ? s.vsFast : s.vsToon, 0);
    Shader_Select(s.psToon, 0);
    const float one[4] = {1, 1, 1, 1};
    Shader_SetConstants(0, 0, one, 1);
}

} // namespace

void Skin_SetVertexPart(const uint8_t *data, uint32_t size)
{
    s_vertexPart = data;
    s_vertexPartSize = data ? size : 0;
}

int32_t Skin_GetDefaults(SkinParams *params)
{
    int32_t tag = System_GetModuleTag("Skin.cpp");
    if (params) {
        params->tag = tag;
        params->skins = 128;
        params->buildStrips = 16384;
        params->textureNames = 64;
    }
    return tag;
}

int Skin_Init(SkinParams *params)
{
    if (s.initialised) Skin_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Skin_GetDefaults(&s.params);
    if (s.params.skins <= 0) s.params.skins = 128;
    if (s.params.buildStrips <= 0) s.params.buildStrips = 16384;
    if (s.params.textureNames <= 0) s.params.textureNames = 64;
    s.sceneLights = 3;
    const uint32_t count = (uint32_t)s.params.skins;
    s.memory = Heap_AllocAligned(count * (uint32_t)sizeof(SkinRecord), 16);
    s.names = (NameEntry *)Heap_Alloc((uint32_t)s.params.textureNames * (uint32_t)sizeof(NameEntry));
    if (!s.memory || !s.names) {
        Heap_FreeIfNotNull(s.memory);
        Heap_FreeIfNotNull(s.names);
        memset(&s, 0, sizeof s);
        return 1;
    }
    memset(s.memory, 0, count * sizeof(SkinRecord));
    NodePool_Init(&s.pool, count, sizeof(SkinRecord), s.memory, 0);
    if (GpuDevice *d = Graphics_GetDevice()) {
        const GpuVertexElement normals[] = {{0, 0, GPU_DECLTYPE_FLOAT4, 0, GPU_DECLUSAGE_POSITION, 0},
                                            {0, 16, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_NORMAL, 0},
                                            {0, 28, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_BLENDWEIGHT, 0},
                                            {0, 32, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_BLENDINDICES, 0},
                                            {0, 36, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
                                            {0, 40, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0},
                                            GPU_DECL_END};
        const GpuVertexElement plain[] = {{0, 0, GPU_DECLTYPE_FLOAT4, 0, GPU_DECLUSAGE_POSITION, 0},
                                          {0, 16, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_BLENDWEIGHT, 0},
                                          {0, 20, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_BLENDINDICES, 0},
                                          {0, 24, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
                                          {0, 28, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0},
                                          GPU_DECL_END};
        if (d->CreateVertexDeclaration(normals, &s.declNormals) != GPU_OK) s.declNormals = nullptr;
        if (d->CreateVertexDeclaration(plain, &s.declPlain) != GPU_OK) s.declPlain = nullptr;
    }
    s.initialised = 1;
    PreProc_SetRestoreCallback(PREPROC_SKIN_TEXTURE, CheckBlobSlot);
    PreProc_SetRestoreCallback(PREPROC_SKIN, RestoreBlobSkin);
    Destruct_Push(Destruct_GetMainStack(), Skin_DeInit);
    LoadResources();
    return 0;
}

void Skin_DeInit()
{
    if (!s.initialised) return;
    // Skins still referenced elsewhere lose their memory with the pool.
    while (SkinRecord *k = (SkinRecord *)NodePool_First(&s.pool)) {
        k->ownsMemory = 1;
        DestroySkin(k);
    }
    if (GpuDevice *d = Graphics_GetDevice()) {
        if (s.declNormals) d->Release(s.declNormals);
        if (s.declPlain) d->Release(s.declPlain);
    }
    Heap_FreeIfNotNull(s.names);
    Heap_FreeIfNotNull(s.memory);
    memset(&s, 0, sizeof s);
}

int Skin_IsInitialised() { return s.initialised; }
uint32_t Skin_GetUsedCount() { return s.initialised ? NodePool_GetUsedCount(&s.pool) : 0; }

SkinRecord *Skin_Alloc() { return NewSkin(); }

int Skin_LoadTextureNames(const uint8_t *chunk, uint32_t size)
{
    if (!s.initialised) return SKIN_NOT_INITIALISED;
    s.nameCount = 0;
    if (!chunk || size < 4) return SKIN_BAD_RECORD;
    const uint32_t count = LittleEndian_U32(chunk);
    if (count > (uint32_t)s.params.textureNames) return SKIN_BAD_RECORD;
    uint32_t at = 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (at > size || size - at < 9) return SKIN_BAD_RECORD;
        const char *name = (const char *)chunk + at + 8;
        const void *end = memchr(name, 0, size - at - 8);
        if (!end) return SKIN_BAD_RECORD;
        const uint32_t length = (uint32_t)((const char *)end - name);
        char full[256];
        const uint32_t keep = length < sizeof full - 1 ? length : (uint32_t)sizeof full - 1;
        memcpy(full, name, keep);
        full[keep] = 0;
        TSshape_BaseName(full, s.names[i].name);
        s.names[i].texture = Texture_Find(s.names[i].name);
        at += (8 + length + 1 + 3) & ~3u;
    }
    s.nameCount = count;
    return SKIN_OK;
}

SkinRecord **Skin_BuildFromChunk(const uint8_t *chunk, uint32_t size, uint32_t buildFlags, uint32_t *count, int *result)
{
    int dummy;
    if (!result) result = &dummy;
    if (count) *count = 0;
    if (!s.initialised) return *result = SKIN_NOT_INITIALISED, nullptr;
    if (!chunk || size < 4) return *result = SKIN_BAD_RECORD, nullptr;
    const uint32_t n = LittleEndian_U32(chunk);
    if (n == 0 || n > (uint32_t)s.params.skins) return *result = SKIN_BAD_RECORD, nullptr;
    SkinRecord **skins = (SkinRecord **)Heap_Alloc(n * (uint32_t)sizeof(SkinRecord *));
    if (!skins) return *result = SKIN_OUT_OF_MEMORY, nullptr;
    memset(skins, 0, n * sizeof(SkinRecord *));
    uint32_t at = 4;
    *result = SKIN_OK;
    for (uint32_t i = 0; i < n && *result == SKIN_OK; ++i) {
        if (size - at < 24) {
            *result = SKIN_BAD_RECORD;
            break;
        }
        const uint32_t recSize = LittleEndian_U32(chunk + at + 16);
        if (recSize < 24 || recSize > size - at) {
            *result = SKIN_BAD_RECORD;
            break;
        }
        *result = BuildOne(chunk + at, recSize, buildFlags, &skins[i]);
        at += recSize;
    }
    if (*result != SKIN_OK) {
        for (uint32_t i = 0; i < n; ++i)
            if (skins[i]) DestroySkin(skins[i]);
        Heap_Free(skins);
        return nullptr;
    }
    if (count) *count = n;
    return skins;
}

SkinRecord *Skin_Copy(SkinRecord *src, int shareArrays)
{
    if (!src || !src->vertices || !src->indices) return nullptr;
    SkinRecord *k = NewSkin();
    if (!k) return nullptr;
    k->flags = src->flags;
    k->vertexCount = src->vertexCount;
    k->indexCount = src->indexCount;
    k->slots = (SkinSlot *)Heap_Alloc((src->slotCount ? src->slotCount : 1) * (uint32_t)sizeof(SkinSlot));
    if (!k->slots) {
        DestroySkin(k);
        return nullptr;
    }
    // Textures per slot are the copy's own (kits differ); batches are shared.
    memcpy(k->slots, src->slots, src->slotCount * sizeof(SkinSlot));
    k->slotCount = src->slotCount;
    for (uint32_t i = 0; i < k->slotCount; ++i) TSshape_HolderAddRef(k->slots[i].batches);
    if (shareArrays) {
        k->vertexData = src->vertexData;
        k->indexData = src->indexData;
        TSshape_HolderAddRef(k->vertexData);
        TSshape_HolderAddRef(k->indexData);
        k->vertices = src->vertices;
        k->indices = src->indices;
        k->vertexBuffer = src->vertexBuffer;
        k->indexBuffer = src->indexBuffer;
        TSshape_HolderAddRef(k->vertexBuffer);
        TSshape_HolderAddRef(k->indexBuffer);
        return k;
    }
    k->vertices = (SkinVertex *)Heap_Alloc(k->vertexCount * (uint32_t)sizeof(SkinVertex));
    k->indices = (uint16_t *)Heap_Alloc(k->indexCount * 2);
    k->vertexData = k->vertices ? TSshape_NewHolder(k->vertices) : nullptr;
    k->indexData = k->indices ? TSshape_NewHolder(k->indices) : nullptr;
    if (!k->vertexData || !k->indexData) {
        if (!k->vertexData) Heap_FreeIfNotNull(k->vertices);
        if (!k->indexData) Heap_FreeIfNotNull(k->indices);
        DestroySkin(k);
        return nullptr;
    }
    memcpy(k->vertices, src->vertices, k->vertexCount * sizeof(SkinVertex));
    memcpy(k->indices, src->indices, k->indexCount * 2);
    if (CreateBuffers(k) != SKIN_OK) {
        DestroySkin(k);
        return nullptr;
    }
    return k;
}

void Skin_AddRef(SkinRecord *k)
{
    if (k) ++k->references;
}

uint32_t Skin_Release(SkinRecord *k)
{
    if (!k || !k->references) return 0;
    if (--k->references) return k->references;
    DestroySkin(k);
    return 0;
}

uint32_t Skin_GetTextureCount(const SkinRecord *k) { return k ? k->slotCount : 0; }
TextureRecord *Skin_GetTexture(const SkinRecord *k, uint32_t slot) { return k && slot < k->slotCount ? k->slots[slot].texture : nullptr; }

void Skin_SetTexture(SkinRecord *k, uint32_t slot, TextureRecord *texture)
{
    if (k && slot < k->slotCount) k->slots[slot].texture = texture;
}

const char *Skin_GetTextureName(const SkinRecord *k, uint32_t slot) { return k && slot < k->slotCount ? k->slots[slot].name : nullptr; }

void Skin_SetTextureName(SkinRecord *k, uint32_t slot, const char *text)
{
    if (!k || slot >= k->slotCount || !text) return;
    memset(k->slots[slot].name, 0, SKIN_NAME_FIELD);
    strncpy(k->slots[slot].name, text, TSSHAPE_NAME_LENGTH);
}

void Skin_Bind(SkinRecord *k)
{
    if (!k || !k->vertexBuffer || !k->indexBuffer) return;
    if (k->flags & SKIN_DIRTY) Fill(k);
    Graphics_SetVertexStream(0, (GpuVertexBuffer *)k->vertexBuffer->object, VertexSize(k->flags));
    Graphics_SetIndices((GpuIndexBuffer *)k->indexBuffer->object);
}

void Skin_Draw(SkinRecord *k, int clipMode, int lighting, SkeletonRecord *skeleton)
{
    (void)clipMode;
    (void)lighting;
    GpuDevice *d = Graphics_GetDevice();
    if (!k || !d || !k->vertexBuffer) return;
    LoadResources();
    const uint32_t oldCull =
        RenderState_SetCullMode(s.outlinePass && !s.shadowPass ? GPU_CULL_CW
                                : s.blackLine && !s.shadowPass ? GPU_CULL_CCW
                                                               : GPU_CULL_NONE);
    uint32_t oldShade = 0;
    if (!s.shadowPass) oldShade = RenderState_SetShadeMode(GPU_SHADE_GOURAUD);
    int32_t value = 0;
    ShaderRecord *oldVertex = Shader_GetCurrentVertex(&value);
    ShaderRecord *oldPixel = Shader_GetCurrentPixel();
    Skin_Bind(k);
    if (s.shadowPass) {
        Shader_SetDeclaration((k->flags & SKIN_NORMALS) ? s.declNormals : s.declPlain);
        Shader_Select(s.vsShadow, 0);
    } else {
        SelectToon(1);
        LimitLights();
    }
    for (uint32_t i = 0; i < k->slotCount; ++i) {
        const SkinSlot &slot = k->slots[i];
        if (s.hairPass && !slot.texture) continue;
        Texture_Set(slot.texture, 0);
        if (!s.shadowPass) Texture_Set(s.toonWhite, 1);
        DrawBatches(d, slot, skeleton);
    }
    RenderState_SetCullMode(oldCull);
    Texture_Set(nullptr, 1);
    Shader_Select(oldVertex, value);
    if (!s.shadowPass) {
        Shader_Select(oldPixel ? oldPixel : gShaderNullPixel, 0);
        RenderState_SetShadeMode(oldShade);
    }
}

void Skin_DrawSlot(SkinRecord *k, int clipMode, int lighting, SkeletonRecord *skeleton, uint32_t slot)
{
    (void)clipMode;
    (void)lighting;
    GpuDevice *d = Graphics_GetDevice();
    if (!k || !d || slot >= k->slotCount || !k->vertexBuffer) return;
    LoadResources();
    const uint32_t oldCull = RenderState_SetCullMode(GPU_CULL_NONE);
    int32_t value = 0;
    ShaderRecord *oldVertex = Shader_GetCurrentVertex(&value);
    ShaderRecord *oldPixel = Shader_GetCurrentPixel();
    Skin_Bind(k);
    SelectToon(1);
    Texture_Set(k->slots[slot].texture, 0);
    Texture_Set(s.toonHair, 1);
    DrawBatches(d, k->slots[slot], skeleton);
    RenderState_SetCullMode(oldCull);
    if (!s.shadowPass) {
        Texture_Set(nullptr, 1);
        Shader_Select(oldVertex, value);
        Shader_Select(oldPixel ? oldPixel : gShaderNullPixel, 0);
    }
}

void Skin_DrawWithShaders(SkinRecord *k, int clipMode, int lighting, SkeletonRecord *skeleton, ShaderSet *shaderSet,
                          ShaderRecord *pixelShader, TextureRecord *stage1Texture)
{
    (void)clipMode;
    (void)lighting;
    GpuDevice *d = Graphics_GetDevice();
    if (!k || !d || !k->vertexBuffer) return;
    const uint32_t oldCull = RenderState_SetCullMode(GPU_CULL_NONE);
    Skin_Bind(k);
    if (!(k->flags & SKIN_NORMALS)) {
        Shader_SetDeclaration(s.declPlain);
        if (gShaderParamVertex2) Shader_Select(gShaderParamVertex2, 0);
    }
    if (shaderSet) {
        int directional = 0, point = 0, spot = 0;
        Light_GetKindCounts(&directional, &point, &spot);
        ShaderRecord *shader = nullptr;
        int32_t value = 0;
        if (ShaderManager_Find(shaderSet, &shader, &value, 1, 1, directional, point, spot) && shader) {
            Shader_SetDeclaration(s.declNormals);
            Shader_Select(shader, value);
            Shader_SetLightCounts(directional, point, spot);
        }
    }
    Shader_Select(pixelShader ? pixelShader : gShaderNullPixel, 0);
    for (uint32_t i = 0; i < k->slotCount; ++i) {
        Texture_Set(k->slots[i].texture, 0);
        uint32_t oldOp = 0;
        if (stage1Texture) {
            oldOp = RenderState_SetColorOp(0, GPU_TOP_DISABLE);
            Texture_Set(stage1Texture, 1);
        }
        DrawBatches(d, k->slots[i], skeleton);
        if (stage1Texture) {
            RenderState_SetColorOp(0, oldOp);
            Texture_Set(nullptr, 1);
        }
    }
    RenderState_SetCullMode(oldCull);
    Texture_Set(nullptr, 0);
    if (pixelShader) Shader_Select(nullptr, 0);
}

int Skin_Open(SkinRecord *k)
{
    if (!k) return 1;
    s.open = k;
    return 0;
}

void Skin_Close() { s.open = nullptr; }
uint32_t Skin_GetVertexCount() { return s.open ? s.open->vertexCount : 0; }
SkinVertex *Skin_GetVertex(uint32_t i) { return s.open && s.open->vertices && i < s.open->vertexCount ? &s.open->vertices[i] : nullptr; }
uint32_t Skin_GetIndexCount() { return s.open ? s.open->indexCount : 0; }
uint32_t Skin_GetIndex(uint32_t i) { return s.open && s.open->indices && i < s.open->indexCount ? s.open->indices[i] : 0; }

uint32_t Skin_FindSlotOfIndex(uint32_t position)
{
    if (!s.open) return 0;
    for (uint32_t i = 0; i < s.open->slotCount; ++i) {
        const SkinSlot &slot = s.open->slots[i];
        const SkinBatch *batches = slot.batches ? (const SkinBatch *)slot.batches->object : nullptr;
        for (uint32_t b = 0; batches && b < slot.batchCount; ++b)
            for (uint32_t k = 0; k < batches[b].stripCount; ++k) {
                const SkinStrip &st = batches[b].strips[k];
                if (position >= st.firstIndex && position < st.firstIndex + st.indexCount) return i;
            }
    }
    return 0;
}

void Skin_MarkDirty()
{
    if (s.open) s.open->flags |= SKIN_DIRTY;
}

void Skin_SetDrawParams(uint32_t a, uint32_t b) { s.drawParams[0] = a, s.drawParams[1] = b; }
void Skin_ClearDrawParams() { s.drawParams[0] = s.drawParams[1] = 0; }

void Skin_GetDrawParams(uint32_t *a, uint32_t *b)
{
    if (a) *a = s.drawParams[0];
    if (b) *b = s.drawParams[1];
}

void Skin_SetShadowPass(int on) { s.shadowPass = on ? 1 : 0; }
int Skin_IsShadowPass() { return s.shadowPass; }
void Skin_SetOutlinePass(int on) { s.outlinePass = on ? 1 : 0; }
int Skin_IsOutlinePass() { return s.outlinePass; }
void Skin_SetHairPass(int on) { s.hairPass = on ? 1 : 0; }
void Skin_SetBlackLine(int on) { s.blackLine = on ? 1 : 0; }
int Skin_GetBlackLine() { return s.blackLine; }
void Skin_SetSceneLightCount(int count) { s.sceneLights = count; }
int Skin_GetSceneLightCount() { return s.sceneLights; }

int Skin_LoadToonResources()
{
    LoadResources();
    return s.resourcesLoaded;
}

TextureRecord *Skin_GetToonTexture(int hair) { return hair ? s.toonHair : s.toonWhite; }

void Skin_UnloadToonResources()
{
    if (s.toonWhite) Texture_Destroy(s.toonWhite);
    if (s.toonHair && s.toonHair != s.toonWhite) Texture_Destroy(s.toonHair);
    s.toonWhite = s.toonHair = nullptr;
    s.resourcesLoaded = 0;
    s.toonReported = 0;
}

TSshapeHolder *Skin_NewHolder(void *object) { return TSshape_NewHolder(object); }
void Skin_HolderAddRef(TSshapeHolder *holder) { TSshape_HolderAddRef(holder); }
void *Skin_HolderRelease(TSshapeHolder *holder) { return TSshape_HolderRelease(holder); }

const uint8_t *Skin_SkipVertices(const uint8_t *vertex, uint32_t n, const uint8_t *end)
{
    for (uint32_t i = 0; vertex && i < n; ++i) {
        uint32_t k;
        if (!Influences(vertex, end, &k)) return nullptr;
        vertex += kVertexBase + 8 * k;
    }
    return vertex;
}

int Skin_FindPaletteSlot(const SkinBatch *batch, uint32_t bone)
{
    for (uint32_t i = 0; batch && i < batch->paletteSize && i < SKIN_MAX_PALETTE; ++i)
        if (batch->palette[i] == bone) return (int)i;
    return -1;
}

uint32_t Skin_CountStripBoneEntries(const uint8_t *rec, uint32_t size)
{
    if (!rec || size < 24) return 0;
    const uint32_t stripCount = LittleEndian_U32(rec + 12), vertexOffset = LittleEndian_U32(rec + 20);
    if (vertexOffset > size) return 0;
    const uint8_t *end = rec + size;
    uint32_t at = 24, total = 0;
    for (uint32_t i = 0; i < stripCount; ++i) {
        if (size - at < kStripHeader) return 0;
        const uint32_t n = LittleEndian_U32(rec + at);
        if (n > (size - at - kStripHeader) / 4) return 0;
        for (uint32_t j = 0; j < n; ++j) {
            const uint8_t *v = Skin_SkipVertices(rec + vertexOffset, LittleEndian_U32(rec + at + 8 + 4 * j), end);
            uint32_t k;
            if (!v || !Influences(v, end, &k)) return 0;
            total += k < 3 ? k : 3;
        }
        at += kStripHeader + 4 * n;
    }
    return total;
}

SkinRecord *Skin_ReadBlob(const PreProcImage *image, uint32_t offset)
{
    return s.initialised && image ? ReadBlobSkin(image, offset) : nullptr;
}
