/*
 * Turns in-memory models into byte images of two kinds. The chunk functions append records to a
 * growing buffer, patch sizes and offsets once they are known, and hand the results to ChunkWriter
 * as a file's chunks. The blob functions reserve zero-filled blocks through a BlobWriter and link
 * them by offset, noting the place of each non-null link so that Finish can append a relocation
 * list; Finish therefore comes after the blocks are filled. Places are held as offsets, since
 * growing the buffer can move it. The small shape builders supply meshes for either kind, and
 * ModelWriter_BlobFigure converts the chunk-side figure into its blob form.
 */
#include "tools/model/ModelWriter.h"

#include "tools/common/ChunkWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Copies the bit pattern through memcpy instead of converting the value, so 1.0f is passed on as
// 0x3F800000 and not as the integer 1.
void PutF(std::vector<uint8_t> &out, float f)
{
    uint32_t b;
    memcpy(&b, &f, 4);
    ChunkWriter_PutU32(out, b);
}

// Overwrites four bytes that must already exist, lowest byte first: 0x11FF becomes FF 11 00 00. It
// does not grow the buffer, so callers resize before they patch.
void Set32(std::vector<uint8_t> &out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = (uint8_t)(v >> (8 * i));
}

// Unpacks a colour held as 0xAARRGGBB into the vertex's r, g, b, a bytes: 0xFF336699 gives 33, 66,
// 99, FF. ModelWriter_BlobMesh packs the bytes back into the same word.
ModelVertex Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v, uint32_t colour)
{
    return ModelVertex{x, y, z, nx, ny, nz, u, v, (uint8_t)(colour >> 16), (uint8_t)(colour >> 8), (uint8_t)colour,
                       (uint8_t)(colour >> 24)};
}

} // namespace

// One mesh as a 48-byte header, the strips (count, a zero word, indices), then 36 bytes per
// vertex. The record is built in its own buffer, so the offsets in its header count from the
// record's start and stay right wherever the record is later placed.
std::vector<uint8_t> ModelWriter_MeshRecord(const ModelMesh &mesh)
{
    std::vector<uint8_t> out(48, 0);
    Set32(out, 4, (uint32_t)mesh.texture);
    Set32(out, 8, (uint32_t)mesh.vertices.size());
    Set32(out, 12, (uint32_t)mesh.strips.size());
    for (const auto &strip : mesh.strips) {
        ChunkWriter_PutU32(out, (uint32_t)strip.size());
        ChunkWriter_PutU32(out, 0);
        for (uint32_t i : strip) ChunkWriter_PutU32(out, i);
    }
    // Taken after the strips and before the vertices, so the current size is the vertex offset. A
    // pitch with one strip of four indices gives 48 + 8 + 16 = 72.
    Set32(out, 20, (uint32_t)out.size());
    for (const ModelVertex &v : mesh.vertices) {
        for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v}) PutF(out, f);
        out.push_back(v.r), out.push_back(v.g), out.push_back(v.b), out.push_back(v.a);
    }
    // The whole record's size, known only now: the same pitch ends at 72 + 4 * 36 = 216.
    Set32(out, 16, (uint32_t)out.size());
    return out;
}

// A count, then the records back to back. Records differ in length, so the way from one to the
// next is the size each one holds at byte 16.
std::vector<uint8_t> ModelWriter_MeshChunk(const std::vector<ModelMesh> &meshes)
{
    std::vector<uint8_t> out;
    ChunkWriter_PutU32(out, (uint32_t)meshes.size());
    for (const ModelMesh &m : meshes) {
        std::vector<uint8_t> r = ModelWriter_MeshRecord(m);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// A count, then 144 bytes per node, with the matrix in the last 64. A parent or mesh of -1 is
// stored as 0xFFFFFFFF, and the bytes that are not set here stay zero.
std::vector<uint8_t> ModelWriter_NodeChunk(const std::vector<ModelNodeEntry> &nodes)
{
    std::vector<uint8_t> out;
    ChunkWriter_PutU32(out, (uint32_t)nodes.size());
    for (const ModelNodeEntry &n : nodes) {
        // Kept as an index because the resize below may move the buffer.
        size_t at = out.size();
        out.resize(at + 144, 0);
        Set32(out, at, (uint32_t)n.parent);
        Set32(out, at + 4, n.id);
        Set32(out, at + 8, n.flags);
        Set32(out, at + 76, (uint32_t)n.mesh);
        for (int i = 0; i < 16; ++i) {
            uint32_t b;
            memcpy(&b, &n.matrix[i], 4);
            Set32(out, at + 80 + 4 * i, b);
        }
    }
    return out;
}

// A zero word, then one variable-length group per material. Each group starts with its entry count
// and its size in bytes.
std::vector<uint8_t> ModelWriter_MaterialChunk(const std::vector<std::vector<ModelMaterialEntry>> &materials)
{
    std::vector<uint8_t> out;
    ChunkWriter_PutU32(out, 0);
    for (const auto &entries : materials) {
        ChunkWriter_PutU32(out, (uint32_t)entries.size());
        // The size includes the group's own two header words: two entries give 8 + 16 * 2 = 40.
        ChunkWriter_PutU32(out, 8 + 16 * (uint32_t)entries.size());
        for (const ModelMaterialEntry &e : entries) {
            ChunkWriter_PutU32(out, e.kind);
            ChunkWriter_PutU32(out, e.enabled);
            ChunkWriter_PutU32(out, 0);
            ChunkWriter_PutU32(out, (uint32_t)e.texture);
        }
    }
    return out;
}

// A zero word, then one group of ids per inner list. The group's size counts its three header
// words, so three ids give 12 + 4 * 3 = 24.
std::vector<uint8_t> ModelWriter_MaterialIdChunk(const std::vector<std::vector<int32_t>> &ids)
{
    std::vector<uint8_t> out;
    ChunkWriter_PutU32(out, 0);
    for (const auto &strips : ids) {
        ChunkWriter_PutU32(out, 12 + 4 * (uint32_t)strips.size());
        ChunkWriter_PutU32(out, 0);
        ChunkWriter_PutU32(out, 0);
        for (int32_t id : strips) ChunkWriter_PutU32(out, (uint32_t)id);
    }
    return out;
}

// Collects the chunks of an unskinned model in a fixed order: names, meshes, nodes, then the
// optional material pair.
std::vector<ChunkWriterChunk> ModelWriter_FileChunks(const ModelFile &model)
{
    std::vector<const char *> names;
    // These pointers refer to the strings inside model.textures, so the strings must stay
    // unchanged until the string table has been built from them.
    for (const std::string &t : model.textures) names.push_back(t.c_str());
    std::vector<ChunkWriterChunk> chunks;
    chunks.push_back({4, 1, ChunkWriter_StringTable(names)});
    chunks.push_back({6, 1, ModelWriter_MeshChunk(model.meshes)});
    chunks.push_back({2, 1, ModelWriter_NodeChunk(model.nodes)});
    // The materials alone decide whether both chunks are written: ids given without materials are
    // dropped, while materials without ids still bring an id chunk holding just its zero word.
    if (!model.materials.empty()) {
        chunks.push_back({7, 1, ModelWriter_MaterialChunk(model.materials)});
        chunks.push_back({9, 1, ModelWriter_MaterialIdChunk(model.materialIds)});
    }
    return chunks;
}

std::vector<uint8_t> ModelWriter_File(const ModelFile &model) { return ChunkWriter_Zrbq(ModelWriter_FileChunks(model)); }

// Each record starts with its own size, then node, kind, the centre and as many size values as the
// kind uses. Kinds 1 and 4 use three, 2 and 3 use two, and other kinds none.
std::vector<uint8_t> ModelWriter_BoundingShapeChunk(const std::vector<ModelBoundingShape> &shapes)
{
    std::vector<uint8_t> out;
    ChunkWriter_PutU32(out, (uint32_t)shapes.size());
    for (const ModelBoundingShape &b : shapes) {
        uint32_t words = (b.kind == 1 || b.kind == 4) ? 3 : (b.kind == 2 || b.kind == 3) ? 2 : 0;
        // A size set by the caller wins. Otherwise it is 24 bytes for the three leading words and
        // the centre, plus the size values: 36 for kind 1, 32 for kind 2, 24 for an unlisted kind.
        uint32_t size = b.size ? b.size : 24 + 4 * words;
        size_t at = out.size();
        out.resize(at + size, 0);
        Set32(out, at, size);
        Set32(out, at + 4, b.node);
        Set32(out, at + 8, b.kind);
        float values[6] = {b.centre[0], b.centre[1], b.centre[2], b.sizes[0], b.sizes[1], b.sizes[2]};
        // Stops at whichever comes first, the kind's last value or the record's end. With a
        // caller's size of 20, the values at bytes 12 and 16 fit and the third is left out.
        for (uint32_t i = 0; i < 3 + words && 4 * i + 12 + 4 <= size; ++i) {
            uint32_t w;
            memcpy(&w, &values[i], 4);
            Set32(out, at + 12 + 4 * i, w);
        }
    }
    return out;
}

// The stride is 64 bytes with matrices only and 72 with the id and user words. The chunk does not
// record which was used, so its reader has to know beforehand.
std::vector<uint8_t> ModelWriter_InstanceChunk(const std::vector<ModelInstanceEntry> &instances, bool matricesOnly)
{
    std::vector<uint8_t> out;
    ChunkWriter_PutU32(out, (uint32_t)instances.size());
    for (const ModelInstanceEntry &e : instances) {
        size_t at = out.size();
        out.resize(at + (matricesOnly ? 64 : 72), 0);
        for (int i = 0; i < 16; ++i) {
            uint32_t w;
            memcpy(&w, &e.matrix[i], 4);
            Set32(out, at + 4 * i, w);
        }
        if (!matricesOnly) {
            Set32(out, at + 64, e.id);
            Set32(out, at + 68, e.user);
        }
    }
    return out;
}

// A flat quad in the plane y = 0, centred on the origin, with width along x, length along z and
// normals pointing up. The texture's v runs from 0 at the +z edge to 1 at the -z edge.
ModelMesh ModelWriter_Pitch(float width, float length, int32_t texture, uint32_t colour)
{
    ModelMesh m;
    m.texture = texture;
    float x = width * 0.5f, z = length * 0.5f;
    m.vertices = {Vertex(-x, 0, z, 0, 1, 0, 0, 0, colour), Vertex(x, 0, z, 0, 1, 0, 1, 0, colour),
                  Vertex(-x, 0, -z, 0, 1, 0, 0, 1, colour), Vertex(x, 0, -z, 0, 1, 0, 1, 1, colour)};
    m.strips = {{0, 1, 2, 3}};
    return m;
}

// Gives each face four vertices of its own, 24 in all, because a corner shared between faces would
// need three normals and several texture coordinates at once.
ModelMesh ModelWriter_Box(float sizeX, float sizeY, float sizeZ, int32_t texture, uint32_t colour)
{
    ModelMesh m;
    m.texture = texture;
    float h[3] = {sizeX * 0.5f, sizeY * 0.5f, sizeZ * 0.5f};
    // Per face: the outward normal axis and sign, and two in-plane axes
    // chosen so the strip is clockwise seen from outside.
    const int faces[6][4] = {{0, 1, 2, 1}, {0, -1, 1, 2}, {1, 1, 2, 0}, {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 1, 0}};
    for (const auto &f : faces) {
        int n = f[0], sign = f[1], a = f[2], b = f[3];
        if (sign < 0) std::swap(a, b);
        // The index of this face's first vertex, read before its four are added: 0 for the first
        // face, 20 for the sixth.
        uint32_t base = (uint32_t)m.vertices.size();
        for (int k = 0; k < 4; ++k) {
            float p[3] = {0, 0, 0}, nn[3] = {0, 0, 0};
            p[n] = sign * h[n];
            nn[n] = (float)sign;
            // Bit 0 of k picks the side along a and bit 1 the side along b, so k = 2 is the corner
            // at (-1, -1) with texture coordinates (0, 1).
            float ua = k & 1 ? 1.0f : -1.0f, vb = k & 2 ? -1.0f : 1.0f;
            p[a] = ua * h[a];
            p[b] = vb * h[b];
            m.vertices.push_back(Vertex(p[0], p[1], p[2], nn[0], nn[1], nn[2], k & 1 ? 1.0f : 0.0f,
                                        k & 2 ? 1.0f : 0.0f, colour));
        }
        m.strips.push_back({base, base + 1, base + 2, base + 3});
    }
    return m;
}

// Builds a grid of (rings + 1) * (segments + 1) vertices from the pole at +y down to the one at
// -y, then one strip per ring. Eight rings of 12 segments make 117 vertices and 8 strips of 26
// indices. Both counts are divisors, so they must be at least 1.
ModelMesh ModelWriter_Ball(float radius, int rings, int segments, int32_t texture, uint32_t colour)
{
    ModelMesh m;
    m.texture = texture;
    const float pi = 3.14159265f;
    for (int r = 0; r <= rings; ++r) {
        float theta = pi * (float)r / (float)rings;
        // Runs one step past the last segment: the seam column repeats the first position with u =
        // 1 in place of 0. Sharing the column would squeeze the whole texture backwards into the
        // last segment.
        for (int sgm = 0; sgm <= segments; ++sgm) {
            float phi = 2.0f * pi * (float)sgm / (float)segments;
            float nx = sinf(theta) * cosf(phi), ny = cosf(theta), nz = sinf(theta) * sinf(phi);
            m.vertices.push_back(Vertex(nx * radius, ny * radius, nz * radius, nx, ny, nz,
                                        (float)sgm / (float)segments, (float)r / (float)rings, colour));
        }
    }
    for (int r = 0; r < rings; ++r) {
        std::vector<uint32_t> strip;
        for (int sgm = 0; sgm <= segments; ++sgm) {
            // A row holds segments + 1 vertices. With 12 segments, ring 1 at step 2 pairs index 1
            // * 13 + 2 = 15 with the one below it, 28.
            strip.push_back((uint32_t)(r * (segments + 1) + sgm));
            strip.push_back((uint32_t)((r + 1) * (segments + 1) + sgm));
        }
        m.strips.push_back(strip);
    }
    return m;
}

// Rounds the size up to a multiple of four, so 5 bytes take 8, and returns the block's offset; new
// bytes are zero. A size of 0 adds nothing, and the next block then gets the same offset. Growth
// may move the data, so hold offsets across calls and not addresses.
uint32_t BlobWriter::Alloc(uint32_t size)
{
    uint32_t at = (uint32_t)data.size();
    data.resize(at + ((size + 3) & ~3u), 0);
    return at;
}

void BlobWriter::Put32(uint32_t at, uint32_t value) { Set32(data, at, value); }

void BlobWriter::PutF32(uint32_t at, float value)
{
    uint32_t b;
    memcpy(&b, &value, 4);
    Put32(at, b);
}

// Lowest byte first, into space that has already been allocated.
void BlobWriter::Put16(uint32_t at, uint16_t value)
{
    data[at] = (uint8_t)value;
    data[at + 1] = (uint8_t)(value >> 8);
}

// Stores a link and notes where it sits, so Finish can list it for relocation. Target 0 means
// null: it gets no fixup, because relocating it would turn it into a real address. A block at
// offset 0 can thus not be linked to this way.
void BlobWriter::Pointer(uint32_t at, uint32_t target)
{
    Put32(at, target);
    if (target) fixups.push_back(at);
}

// The length includes the closing zero, so "grass" is 6 bytes in an 8-byte block.
uint32_t BlobWriter::String(const char *text)
{
    uint32_t n = (uint32_t)strlen(text) + 1;
    uint32_t at = Alloc(n);
    memcpy(&data[at], text, n);
    return at;
}

// Stored as flat pairs of offset and type, which is why Finish steps through the list by two and
// halves its size for the count.
void BlobWriter::Object(uint32_t offset, uint32_t type)
{
    objects.push_back(offset);
    objects.push_back(type);
}

// Lays out the data, the object table if there is one, a 56-byte trailer and the fixup list. With
// 100 bytes of data and two objects, the table is at 100, the trailer at 116 and the fixups at
// 172. It works on a copy, so the writer itself stays as it was. A null words leaves its five
// trailer words zero.
std::vector<uint8_t> BlobWriter::Finish(const uint32_t words[5]) const
{
    std::vector<uint8_t> out = data;
    // The trailer keeps a copy of the first 16 bytes, so there must be that many even in an empty
    // blob.
    if (out.size() < 16) out.resize(16, 0);
    // The object table is part of the data; its offsets are relocated too.
    uint32_t table = 0;
    std::vector<uint32_t> allFixups = fixups;
    if (!objects.empty()) {
        table = (uint32_t)out.size();
        for (size_t i = 0; i < objects.size(); i += 2) {
            ChunkWriter_PutU32(out, objects[i]);
            ChunkWriter_PutU32(out, objects[i + 1]);
            // Only the offset word of an entry is relocated, not the type beside it. Since i steps
            // by two, the second entry's fixup is at table + 8.
            allFixups.push_back(table + (uint32_t)(4 * i));
        }
    }
    uint32_t t = (uint32_t)out.size();
    // Saves the first 16 bytes before the word at byte 8 is replaced at the end. In a skinned
    // model that starts the blob, that word is the link to the skin array, and this copy is what
    // keeps its value.
    std::vector<uint8_t> trailer(out.begin(), out.begin() + 16);
    trailer.resize(56, 0);
    Set32(trailer, 16, t);
    Set32(trailer, 32, (uint32_t)(objects.size() / 2));
    Set32(trailer, 36, table);
    Set32(trailer, 40, (uint32_t)allFixups.size());
    Set32(trailer, 44, t + 56);
    if (words) {
        Set32(trailer, 20, words[0]), Set32(trailer, 24, words[1]), Set32(trailer, 28, words[2]);
        Set32(trailer, 48, words[3]), Set32(trailer, 52, words[4]);
    }
    out.insert(out.end(), trailer.begin(), trailer.end());
    for (uint32_t f : allFixups) ChunkWriter_PutU32(out, f);
    // Points the start of the image at the trailer. This has to follow the copy above, or the
    // trailer would hold the new word in place of the original one.
    Set32(out, 8, t);
    return out;
}

// Reserves all blocks first, so each offset is known before it is linked, then fills them in.
// Returns the shape's offset. Indices are stored in 16 bits, so the mesh must not refer to
// vertices above 65535. A null texture name leaves the layer's name link null.
uint32_t ModelWriter_BlobMesh(BlobWriter &blob, const ModelMesh &mesh, const char *textureName, uint32_t meshFlags,
                              bool listTypes)
{
    uint32_t shape = blob.Alloc(208);
    uint32_t indexCount = 0;
    for (const auto &s : mesh.strips) indexCount += (uint32_t)s.size();
    uint32_t part = blob.Alloc(20);
    uint32_t strips = blob.Alloc(16 * (uint32_t)mesh.strips.size());
    uint32_t material = blob.Alloc(432);
    uint32_t layer = blob.Alloc(128);
    uint32_t name = textureName ? blob.String(textureName) : 0;
    uint32_t vertexHolder = blob.Alloc(12), indexHolder = blob.Alloc(12);
    uint32_t vertices = blob.Alloc(36 * (uint32_t)mesh.vertices.size());
    uint32_t indices = blob.Alloc(2 * indexCount);

    blob.Put32(shape + 8, 1);
    blob.Pointer(shape + 12, part);
    blob.Pointer(shape + 36, vertexHolder);
    blob.Pointer(shape + 40, indexHolder);
    blob.Put32(shape + 44, indexCount);
    blob.Put32(shape + 48, meshFlags);
    blob.Put32(shape + 192, (uint32_t)mesh.strips.size());
    blob.Put32(shape + 196, (uint32_t)mesh.vertices.size());

    blob.Pointer(part, material);
    blob.Put32(part + 4, (uint32_t)mesh.strips.size());
    blob.Pointer(part + 8, strips);
    // The strips share one index array, and first runs on through it. For a box, the third strip's
    // record reads first 8, count 4, lowest vertex 8, highest 11.
    uint32_t first = 0;
    for (size_t i = 0; i < mesh.strips.size(); ++i) {
        // Starting from the extremes lets the first index replace both bounds; a strip without
        // indices keeps 0xFFFFFFFF and 0.
        uint32_t lo = 0xFFFFFFFFu, hi = 0;
        for (uint32_t v : mesh.strips[i]) lo = v < lo ? v : lo, hi = v > hi ? v : hi;
        blob.Put32(strips + 16 * (uint32_t)i, first);
        blob.Put32(strips + 16 * (uint32_t)i + 4, (uint32_t)mesh.strips[i].size());
        blob.Put32(strips + 16 * (uint32_t)i + 8, lo);
        blob.Put32(strips + 16 * (uint32_t)i + 12, hi);
        for (uint32_t v : mesh.strips[i]) blob.Put16(indices + 2 * first++, (uint16_t)v);
    }

    blob.Put32(material + 4, 1);
    blob.Put32(material + 8, 1);
    blob.Put32(material + 20, 0xFF000000u);
    blob.Pointer(material + 304, layer);
    blob.Pointer(layer + 4, name);
    blob.Put32(layer + 12, 4);
    // A stride of 20 bytes is four floats plus one, which walks the diagonal of a 4 by 4 matrix
    // and makes the zeroed block an identity.
    for (int i = 0; i < 4; ++i) blob.PutF32(layer + 48 + 20 * i, 1.0f);

    blob.Pointer(vertexHolder, vertices);
    blob.Pointer(indexHolder, indices);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const ModelVertex &v = mesh.vertices[i];
        uint32_t at = vertices + 36 * (uint32_t)i;
        const float f[6] = {v.x, v.y, v.z, v.nx, v.ny, v.nz};
        for (int k = 0; k < 6; ++k) blob.PutF32(at + 4 * k, f[k]);
        // Stored as one word, the colour lies in memory as b, g, r, a, unlike the r, g, b, a bytes
        // of the mesh chunk.
        blob.Put32(at + 24, (uint32_t)v.a << 24 | (uint32_t)v.r << 16 | (uint32_t)v.g << 8 | v.b);
        blob.PutF32(at + 28, v.u);
        blob.PutF32(at + 32, v.v);
    }
    // Listing only adds the blocks to the object table; the links between them are the same either
    // way. Types 2 and 4 are used by ModelWriter_BlobSkinnedModel for skins and their slots.
    if (listTypes) {
        blob.Object(material, 0);
        blob.Object(layer, 1);
        blob.Object(shape, 3);
    }
    return shape;
}

// ---------------------------------------------------------------- skinned models

std::vector<uint8_t> ModelWriter_SkeletonChunk(const std::vector<SkinBoneSource> &bones)
{
    std::vector<uint8_t> out;
    ChunkWriter_PutU32(out, (uint32_t)bones.size());
    for (const SkinBoneSource &b : bones) {
        ChunkWriter_PutU32(out, (uint32_t)b.parent);
        ChunkWriter_PutU32(out, b.userA);
        ChunkWriter_PutU32(out, b.userB);
        // The name field is a fixed 64 bytes. Zeroing it and copying at most 63 characters leaves
        // a closing zero even when a long name is cut.
        char name[64] = {};
        memcpy(name, b.name.c_str(), b.name.size() < 63 ? b.name.size() : 63);
        out.insert(out.end(), name, name + 64);
        for (float f : b.inverseBind) PutF(out, f);
        for (float f : b.offset) PutF(out, f);
    }
    return out;
}

// Each skin is built as its own record, with offsets counted from its start. A vertex takes 40
// bytes plus 8 per influence, so vertices have to be walked in order. No vertex count is stored:
// they run from the vertex offset to the record's end.
std::vector<uint8_t> ModelWriter_SkinChunk(const std::vector<SkinSourceMesh> &skins)
{
    std::vector<uint8_t> out;
    ChunkWriter_PutU32(out, (uint32_t)skins.size());
    for (const SkinSourceMesh &s : skins) {
        std::vector<uint8_t> rec(12, 0);
        ChunkWriter_PutU32(rec, (uint32_t)s.strips.size());
        ChunkWriter_PutU32(rec, 0); // size, patched below
        ChunkWriter_PutU32(rec, 0); // vertex offset, patched below
        for (const SkinSourceStrip &st : s.strips) {
            ChunkWriter_PutU32(rec, (uint32_t)st.ordinals.size());
            ChunkWriter_PutU32(rec, (uint32_t)st.texture);
            for (uint32_t o : st.ordinals) ChunkWriter_PutU32(rec, o);
        }
        const uint32_t vertexOffset = (uint32_t)rec.size();
        for (const SkinSourceVertex &v : s.vertices) {
            for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v}) PutF(rec, f);
            rec.push_back(v.r), rec.push_back(v.g), rec.push_back(v.b), rec.push_back(v.a);
            ChunkWriter_PutU32(rec, (uint32_t)v.influences.size());
            for (const SkinInfluence &i : v.influences) {
                ChunkWriter_PutU32(rec, i.bone);
                PutF(rec, i.weight);
            }
        }
        const uint32_t size = (uint32_t)rec.size();
        // Fills in the two words left at bytes 16 and 20. The figure's body has 18 strips of four
        // ordinals and 72 vertices of one influence: the vertex offset is 24 + 18 * 24 = 456 and
        // the size 456 + 72 * 48 = 3912.
        for (int k = 0; k < 4; ++k) rec[16 + k] = (uint8_t)(size >> (8 * k)), rec[20 + k] = (uint8_t)(vertexOffset >> (8 * k));
        out.insert(out.end(), rec.begin(), rec.end());
    }
    return out;
}

std::vector<uint8_t> ModelWriter_SkinnedFile(const SkinnedModelFile &model)
{
    std::vector<const char *> names;
    for (const std::string &t : model.textures) names.push_back(t.c_str());
    std::vector<ChunkWriterChunk> chunks;
    chunks.push_back({4, 1, ChunkWriter_StringTable(names)});
    chunks.push_back({10, 1, ModelWriter_SkeletonChunk(model.bones)});
    chunks.push_back({12, 1, ModelWriter_SkinChunk(model.skins)});
    return ChunkWriter_Zrbq(chunks);
}

// Appends a box that follows a single bone rigidly, each vertex having that bone as its one
// influence at full weight. Several boxes can share a mesh, even with different bones and
// textures, since the texture is kept per strip.
void ModelWriter_SkinBox(SkinSourceMesh &mesh, float cx, float cy, float cz, float sx, float sy, float sz,
                         uint32_t bone, int32_t texture, uint32_t colour)
{
    const ModelMesh box = ModelWriter_Box(sx, sy, sz, texture, colour);
    // Box indices start at 0, so they are shifted past the vertices already present: the second
    // box in a mesh uses 24 to 47.
    const uint32_t base = (uint32_t)mesh.vertices.size();
    for (const ModelVertex &v : box.vertices) {
        SkinSourceVertex s;
        s.x = v.x + cx, s.y = v.y + cy, s.z = v.z + cz;
        s.nx = v.nx, s.ny = v.ny, s.nz = v.nz;
        s.u = v.u, s.v = v.v;
        s.r = v.r, s.g = v.g, s.b = v.b, s.a = v.a;
        s.influences = {{bone, 1.0f}};
        mesh.vertices.push_back(s);
    }
    for (const auto &strip : box.strips) {
        SkinSourceStrip st;
        st.texture = texture;
        for (uint32_t i : strip) st.ordinals.push_back(base + i);
        mesh.strips.push_back(st);
    }
}

SkinnedModelFile ModelWriter_Figure()
{
    SkinnedModelFile f;
    f.textures = {"kit", "face", "hair"};
    // Bone positions in the bind pose; the inverse bind matrix takes them back to the origin.
    const struct {
        const char *name;
        int32_t parent;
        float x, y, z;
    } bones[] = {{"root", -1, 0, 0, 0},
                 {"body", 0, 0, 0.9f, 0},
                 {"head", 1, 0, 1.6f, 0},
                 {"leftLeg", 0, -0.18f, 0.9f, 0},
                 {"rightLeg", 0, 0.18f, 0.9f, 0}};
    for (const auto &b : bones) {
        SkinBoneSource s;
        s.parent = b.parent;
        s.name = b.name;
        // The table holds positions in model space, not offsets from the parent, and no bone is
        // turned, so negating the position is enough. The head's translation row becomes (0, -1.6,
        // 0).
        s.inverseBind[9] = -b.x, s.inverseBind[10] = -b.y, s.inverseBind[11] = -b.z;
        f.bones.push_back(s);
    }
    SkinSourceMesh body, head, hair;
    // The boxes stack without gaps: legs from 0 to 0.9, body to 1.6, head to 1.9, hair to 1.96 and
    // the last piece to 2.0. The legs meet the body at the height of the leg bones.
    ModelWriter_SkinBox(body, 0, 1.25f, 0, 0.6f, 0.7f, 0.3f, 1, 0);
    ModelWriter_SkinBox(body, -0.18f, 0.45f, 0, 0.2f, 0.9f, 0.2f, 3, 0);
    ModelWriter_SkinBox(body, 0.18f, 0.45f, 0, 0.2f, 0.9f, 0.2f, 4, 0);
    ModelWriter_SkinBox(head, 0, 1.75f, 0, 0.3f, 0.3f, 0.3f, 2, 1);
    ModelWriter_SkinBox(hair, 0, 1.93f, 0, 0.32f, 0.06f, 0.32f, 2, 2);
    // Texture -1 means none. It gives the hair mesh a second texture value, so
    // ModelWriter_BlobFigure makes two slots for it, one of them nameless.
    ModelWriter_SkinBox(hair, 0, 1.98f, 0, 0.1f, 0.04f, 0.1f, 2, -1);
    f.skins = {body, head, hair};
    return f;
}

// ---------------------------------------------------------------- skinned model blobs

namespace {

void PutMatrix(BlobWriter &w, uint32_t at, const float *m)
{
    for (int i = 0; i < 16; ++i) w.PutF32(at + 4 * i, m[i]);
}

} // namespace

// Writes the model block, then the optional skeleton, then the skins with their slots, batches and
// strips. The returned layout lists the offsets of what was written. With vertexPart set, vertices
// and indices are appended to that separate buffer and the rest stays in the blob.
BlobSkinnedLayout ModelWriter_BlobSkinnedModel(BlobWriter &w, const BlobSkinnedModel &model,
                                               std::vector<uint8_t> *vertexPart)
{
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    BlobSkinnedLayout out;
    out.model = w.Alloc(112);
    w.Put32(out.model + 4, (uint32_t)model.skins.size());
    w.Put32(out.model + 16, 1);
    w.Put32(out.model + 20, model.lighting);
    PutMatrix(w, out.model + 32, model.world);

    if (!model.bones.empty()) {
        const uint32_t n = (uint32_t)model.bones.size();
        out.skeleton = w.Alloc(240);
        out.bones = w.Alloc(496 * n);
        const uint32_t palette = w.Alloc(64 * n);
        w.Pointer(out.model + 24, out.skeleton);
        w.Put32(out.skeleton + 4, n);
        w.Pointer(out.skeleton + 8, out.bones);
        w.Pointer(out.skeleton + 12, palette);
        PutMatrix(w, out.skeleton + 16, identity);
        for (uint32_t i = 0; i < n; ++i) {
            const SkinBoneSource &b = model.bones[i];
            const uint32_t at = out.bones + 496 * i;
            w.Put32(at, i);
            // A bone without a parent keeps a null link. Bone 0 can still be linked to, because
            // the model block comes before the bones and their offsets are therefore above 0.
            if (b.parent >= 0) w.Pointer(at + 4, out.bones + 496 * (uint32_t)b.parent);
            w.Put32(at + 8, b.userA);
            w.Put32(at + 12, b.userB);
            // Stops at 63 of the field's 64 bytes; the zero-filled block supplies the closing
            // zero.
            memcpy(&w.data[at + 16], b.name.c_str(), std::min<size_t>(b.name.size(), 63));
            w.PutF32(at + 80, 0.1f);
            w.Put32(at + 92, i);
            PutMatrix(w, at + 96, identity);
            // Widens the four rows of three into a 4 by 4 matrix. The added column is 0, 0, 0, 1,
            // so the translation row lands in elements 12 to 14.
            float bind[16] = {0};
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 3; ++c) bind[r * 4 + c] = b.inverseBind[r * 3 + c];
            bind[15] = 1;
            PutMatrix(w, at + 160, bind);
            for (int k = 0; k < 3; ++k) w.PutF32(at + 224 + 4 * k, b.offset[k]);
            w.PutF32(at + 236, 1);
            PutMatrix(w, at + 240, identity);
            PutMatrix(w, at + 304, identity);
            PutMatrix(w, palette + 64 * i, identity);
        }
    }

    if (!model.skins.empty()) {
        out.skinArray = w.Alloc(4 * (uint32_t)model.skins.size());
        w.Pointer(out.model + 8, out.skinArray);
    }
    for (size_t s = 0; s < model.skins.size(); ++s) {
        const BlobSkin &k = model.skins[s];
        // An empty skin is still counted, but its word in the skin array stays null. Nothing is
        // added to out.skins for it, so positions there can differ from those in model.skins.
        if (k.vertices.empty()) continue;
        const uint32_t rec = w.Alloc(56);
        out.skins.push_back(rec);
        w.Pointer(out.skinArray + 4 * (uint32_t)s, rec);
        w.Object(rec, 2);
        w.Put32(rec + 12, (uint32_t)k.vertices.size());
        w.Put32(rec + 40, (uint32_t)k.indices.size());
        w.Put32(rec + 44, k.flags);
        // The arrays go into the blob behind fixups, or into the separate
        // vertex part with plain offsets in the two words.
        BlobWriter partWriter;
        BlobWriter &aw = vertexPart ? partWriter : w;
        // Starts from what earlier skins left in the part, so Alloc appends after it and the
        // offsets carry on. The buffer is moved back once this skin's arrays are filled.
        if (vertexPart) partWriter.data = *vertexPart;
        const uint32_t vertices = aw.Alloc(60 * (uint32_t)k.vertices.size());
        const uint32_t indices = aw.Alloc(2 * (uint32_t)k.indices.size());
        out.vertices.push_back(vertices);
        out.indices.push_back(indices);
        // Offsets into the other buffer must not be relocated with this blob, so they are stored
        // plainly. Here 0 is a real position, that of the first skin's vertices in an empty part.
        if (vertexPart) {
            w.Put32(rec + 32, vertices);
            w.Put32(rec + 36, indices);
        } else {
            w.Pointer(rec + 32, vertices);
            // An empty index block has no bytes and shares its offset with whatever is allocated
            // next, so the link is left null instead.
            w.Pointer(rec + 36, k.indices.empty() ? 0 : indices);
        }
        for (size_t i = 0; i < k.vertices.size(); ++i) {
            const BlobSkinVertex &v = k.vertices[i];
            const uint32_t at = vertices + 60 * (uint32_t)i;
            const float f[9] = {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.weight[0], v.weight[1], v.weight[2]};
            for (int j = 0; j < 9; ++j) aw.PutF32(at + 4 * j, f[j]);
            // An unused influence has slot -1, stored as 0xFFFFFFFF.
            for (int j = 0; j < 3; ++j) aw.Put32(at + 36 + 4 * j, (uint32_t)v.slot[j]);
            aw.Put32(at + 48, v.colour);
            aw.PutF32(at + 52, v.u);
            aw.PutF32(at + 56, v.v);
        }
        for (size_t i = 0; i < k.indices.size(); ++i) aw.Put16(indices + 2 * (uint32_t)i, k.indices[i]);
        if (vertexPart) *vertexPart = std::move(partWriter.data);
        const uint32_t slots = k.slots.empty() ? 0 : w.Alloc(32 * (uint32_t)k.slots.size());
        w.Put32(rec + 4, (uint32_t)k.slots.size());
        w.Pointer(rec + 8, slots);
        for (size_t i = 0; i < k.slots.size(); ++i) {
            const BlobSkinSlot &slot = k.slots[i];
            const uint32_t at = slots + 32 * (uint32_t)i;
            out.slots.push_back(at);
            w.Object(at, 4);
            // The name has 20 bytes, from 4 to 23, ahead of the batch count; copying at most 19
            // characters keeps the closing zero.
            memcpy(&w.data[at + 4], slot.name.c_str(), std::min<size_t>(slot.name.size(), 19));
            w.Put32(at + 24, (uint32_t)slot.batches.size());
            if (slot.batches.empty()) continue;
            // The batches sit behind a shared holder {object, references, owned}.
            const uint32_t holder = w.Alloc(12);
            const uint32_t batches = w.Alloc(84 * (uint32_t)slot.batches.size());
            w.Pointer(at + 28, holder);
            w.Pointer(holder, batches);
            for (size_t b = 0; b < slot.batches.size(); ++b) {
                const BlobSkinBatch &batch = slot.batches[b];
                const uint32_t ba = batches + 84 * (uint32_t)b;
                out.batches.push_back(ba);
                const uint32_t strips = batch.strips.empty() ? 0 : w.Alloc(16 * (uint32_t)batch.strips.size());
                w.Put32(ba, (uint32_t)batch.strips.size());
                w.Pointer(ba + 8, strips);
                w.Put32(ba + 12, (uint32_t)batch.palette.size());
                // The palette field has 16 words, bytes 16 to 79 of the batch's 84. The bound
                // keeps the loop from running into the next batch.
                for (size_t j = 0; j < batch.palette.size() && j < 16; ++j) w.Put32(ba + 16 + 4 * (uint32_t)j, batch.palette[j]);
                for (size_t j = 0; j < batch.strips.size(); ++j) {
                    const BlobSkinStrip &st = batch.strips[j];
                    const uint32_t sa = strips + 16 * (uint32_t)j;
                    out.strips.push_back(sa);
                    // The order differs from the strip records of ModelWriter_BlobMesh: here the
                    // vertex range comes first, then the first index and the count.
                    w.Put32(sa, st.minVertex);
                    w.Put32(sa + 4, st.maxVertex);
                    w.Put32(sa + 8, st.firstIndex);
                    w.Put32(sa + 12, st.indexCount);
                }
            }
        }
    }
    return out;
}

// Regroups each skin's strips by texture, with one slot and one batch per texture. Vertices are
// written out again for each ordinal and not shared, so the indices simply count up and a vertex's
// bone slots refer to one batch's palette only.
BlobSkinnedModel ModelWriter_BlobFigure()
{
    const SkinnedModelFile figure = ModelWriter_Figure();
    BlobSkinnedModel out;
    out.bones = figure.bones;
    for (const SkinSourceMesh &mesh : figure.skins) {
        BlobSkin skin;
        // One slot per texture in first-use order; strips of no texture get a nameless slot.
        std::vector<int32_t> textures;
        for (const SkinSourceStrip &strip : mesh.strips)
            if (std::find(textures.begin(), textures.end(), strip.texture) == textures.end())
                textures.push_back(strip.texture);
        for (int32_t t : textures) {
            BlobSkinSlot slot;
            slot.name = t >= 0 ? figure.textures[(size_t)t] : std::string();
            BlobSkinBatch batch;
            for (const SkinSourceStrip &strip : mesh.strips) {
                if (strip.texture != t) continue;
                // The strip begins where the skin's indices end at this moment. In the hair, the
                // nameless slot's first strip starts at index 24, after the 24 of the textured
                // box.
                BlobSkinStrip st{0xFFFFFFFFu, 0, (uint32_t)skin.indices.size(), 0};
                for (uint32_t ordinal : strip.ordinals) {
                    const SkinSourceVertex &src = mesh.vertices[ordinal];
                    BlobSkinVertex v{src.x, src.y, src.z, src.nx, src.ny, src.nz, {0, 0, 0}, {-1, -1, -1},
                                     (uint32_t)src.a << 24 | (uint32_t)src.r << 16 | (uint32_t)src.g << 8 | src.b,
                                     src.u, src.v};
                    for (size_t j = 0; j < src.influences.size() && j < 3; ++j) {
                        const uint32_t bone = src.influences[j].bone;
                        // Bones are numbered within the batch in order of first use. The body's
                        // boxes use bones 1, 3 and 4, so the palette is {1, 3, 4} and a vertex on
                        // bone 3 gets slot 1.
                        auto found = std::find(batch.palette.begin(), batch.palette.end(), bone);
                        if (found == batch.palette.end()) {
                            batch.palette.push_back(bone);
                            found = batch.palette.end() - 1;
                        }
                        v.weight[j] = src.influences[j].weight;
                        v.slot[j] = (int32_t)(found - batch.palette.begin());
                    }
                    const uint32_t index = (uint32_t)skin.vertices.size();
                    skin.vertices.push_back(v);
                    skin.indices.push_back((uint16_t)index);
                    st.minVertex = std::min(st.minVertex, index);
                    st.maxVertex = std::max(st.maxVertex, index);
                    ++st.indexCount;
                }
                batch.strips.push_back(st);
            }
            slot.batches.push_back(batch);
            skin.slots.push_back(slot);
        }
        out.skins.push_back(skin);
    }
    return out;
}

// Reserves nodes, instances and meshes before linking, so a node may name a parent that comes
// later in the list. The instances form one flat list in node order, and the fill loop below must
// visit them in that same order.
BlobNodeLayout ModelWriter_BlobNodeModel(BlobWriter &w, const BlobNodeModel &model)
{
    BlobNodeLayout out;
    out.model = w.Alloc(160);
    w.Put32(out.model + 8, 1);
    for (size_t i = 0; i < model.nodes.size(); ++i) out.nodes.push_back(w.Alloc(336));
    for (const BlobNode &n : model.nodes)
        for (size_t i = 0; i < n.instances.size(); ++i) out.instances.push_back(w.Alloc(192));
    // The side lists may be shorter than the mesh list: a mesh without a texture name gets
    // "grass", and one without a listed flag is put in the object table.
    for (size_t i = 0; i < model.meshes.size(); ++i)
        out.meshes.push_back(ModelWriter_BlobMesh(w, model.meshes[i],
                                                  i < model.textureNames.size() ? model.textureNames[i].c_str() : "grass",
                                                  model.meshFlags,
                                                  i < model.listed.size() ? model.listed[i] : true));
    // Writes the low and high corners as four floats each, the fourth being 1. Without a box of
    // its own, the block gets a cube from -1 to 1.
    auto putBox = [&](uint32_t at, const BlobNode *node = nullptr) {
        for (int i = 0; i < 3; ++i) {
            w.PutF32(at + 4 * i, node && node->hasBox ? node->boxMin[i] : -1.0f);
            w.PutF32(at + 16 + 4 * i, node && node->hasBox ? node->boxMax[i] : 1.0f);
        }
        w.PutF32(at + 12, 1), w.PutF32(at + 28, 1);
    };
    // Remembers the latest child written for each node. 0 stands for none yet, which no node can
    // have as its offset because the model block is allocated first.
    std::vector<uint32_t> lastChild(model.nodes.size(), 0);
    uint32_t lastRoot = 0, instance = 0;
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const BlobNode &n = model.nodes[i];
        const uint32_t at = out.nodes[i];
        float local[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, n.x, n.y, n.z, 1};
        PutMatrix(w, at, local);
        PutMatrix(w, at + 64, local);
        putBox(at + 272, &n);
        w.Put32(at + 304, 1);
        w.Put32(at + 316, n.facing);
        w.Put32(at + 320, (uint32_t)i);
        w.Put32(at + 324, n.id);
        // A reference, so the assignment below updates the right list's tail. The first child is
        // linked from the parent's byte 136, or the model's byte 4 for a root, and later ones from
        // the previous sibling's byte 140. For roots A and B with C and D under A, the links are
        // model to A, A to B, A to C and C to D.
        uint32_t &prev = n.parent >= 0 ? lastChild[(size_t)n.parent] : lastRoot;
        if (n.parent >= 0) w.Pointer(at + 132, out.nodes[(size_t)n.parent]);
        if (prev) w.Pointer(prev + 140, at);
        else w.Pointer(n.parent >= 0 ? out.nodes[(size_t)n.parent] + 136 : out.model + 4, at);
        prev = at;
        uint32_t before = 0;
        for (const BlobNodeInstance &m : n.instances) {
            const uint32_t mat = out.instances[instance++];
            // The node links to its first instance, and each instance's first word links to the
            // next; the last one keeps a null.
            w.Pointer(before ? before + 0 : at + 128, mat);
            w.Pointer(mat + 4, out.meshes[m.mesh]);
            w.Put32(mat + 8, m.id);
            w.Put32(mat + 12, m.entryFlags);
            putBox(mat + 144);
            w.Put32(mat + 180, 0x11FF);
            before = mat;
        }
    }
    return out;
}
