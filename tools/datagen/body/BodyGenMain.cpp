// bodygen <data folder>: writes the footballers' body archive
// "players\body\body44.b64" and reads it back through the game's own
// layout check, shape conversion and remap reader before it counts as made:
// every shape converts, every remap list ends and names points of its
// shape, every morph target moves points its base shape has.
#include "tools/datagen/body/BodyGen.h"

#include "Core/file/BigFile.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/Shape.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns 1, so main can print the reason and leave with its failure code in one statement. An
// entry of -1 means the fault belongs to the whole archive.
int Fail(const char *what, int entry)
{
    fprintf(stderr, "bodygen: %s (entry %d)\n", what, entry);
    return 1;
}

// A converted copy of a point-shape entry; empty when refused.
std::vector<uint8_t> Converted(uint8_t *image, uint32_t size, int entry)
{
    const uint8_t *data = (const uint8_t *)BigFile_MemGetData(image, size, entry);
    const uint32_t n = BigFile_MemGetSize(image, size, entry);
    // Conversion rewrites the bytes where they lie, so it runs on a copy; main later writes the
    // same image to disk and must keep it as packed.
    std::vector<uint8_t> copy(data, data + n);
    // The count is read only once the conversion has succeeded. A cleared vector is the one
    // refusal signal callers test for.
    if (!data || !Shape_ConvertInPlace(copy.data(), n) || Shape_GetCount(copy.data()) > SHAPE_MAX_POINTS) copy.clear();
    return copy;
}

} // namespace

// Exit codes are 2 for wrong usage, 1 for a failed check, build or write, and 0 once the archive
// is written. Writing comes last, so a failed check returns before main writes the archive.
int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: bodygen <data folder>\n");
        return 2;
    }
    printf("bodygen: modelling 6 body types in 3 levels, their shapes and morph targets\n");
    const std::vector<BigWriterEntry> entries = BodyGen_Archive();
    // A batch names at most 16 bones: the skin reader keeps no more.
    for (int level = 0; level < BODYGEN_LEVELS; ++level)
        for (int type = 0; type < BODYGEN_TYPES; ++type) {
            const BodyGenBody body = BodyGen_Body(type, level);
            for (const BlobSkinSlot &slot : body.model.skins[0].slots)
                for (const BlobSkinBatch &batch : slot.batches)
                    if (batch.palette.size() > 16) {
                        fprintf(stderr, "bodygen: slot %s binds %zu bones\n", slot.name.c_str(), batch.palette.size());
                        // This number is the body's index, 6 * level + type, and not an archive
                        // entry: level 1, type 2 reports 8.
                        return Fail("a slot binds more than 16 bones", 6 * level + type);
                    }
        }
    for (int type : {1, 3}) {
        const BlobSkinnedModel shadow = BodyGen_ShadowBody(type);
        for (const BlobSkinSlot &slot : shadow.skins[0].slots)
            if (slot.batches[0].palette.size() > 16) return Fail("a shadow slot binds more than 16 bones", 280);
    }
    printf("bodygen: packing and reading back the body archive\n");
    std::string error;
    std::vector<uint8_t> image = BigWriter_Build(entries, 1, &error);
    if (image.empty()) {
        fprintf(stderr, "bodygen: %s\n", error.c_str());
        return 1;
    }
    // Points into image's own buffer, so image must not be resized while img is in use, which
    // lasts until the closing message.
    uint8_t *img = image.data();
    const uint32_t size = (uint32_t)image.size();
    if (BodyLoad_CheckLayout(img, size) != BODYLOAD_LAYOUT_OK) return Fail("the archive fails the layout check", -1);
    for (int level = 0; level < BODYGEN_LEVELS; ++level)
        for (int type = 0; type < BODYGEN_TYPES; ++type) {
            // Bodies run type by type within a level, giving 0..17. Base shapes take entries
            // 36..53 and remap lists 54..71 in that order: level 2, type 4 is 16, so entries 52
            // and 70.
            const int i = 6 * level + type;
            const std::vector<uint8_t> base = Converted(img, size, 36 + i);
            if (base.empty()) return Fail("a base shape does not convert", 36 + i);
            const uint32_t points = Shape_GetCount(base.data());
            const int32_t *remap = (const int32_t *)BigFile_MemGetData(img, size, 54 + i);
            const int32_t count = Shape_RemapCount(remap, BigFile_MemGetSize(img, size, 54 + i));
            const BodyGenBody body = BodyGen_Body(type, level);
            // The body is generated again to get the vertex count, so BodyGen_Body must give the
            // same mesh each time for the same type and level.
            if (count != (int32_t)body.model.skins[0].vertices.size()) return Fail("a remap list is not one per vertex", 54 + i);
            for (int32_t v = 0; v < count; ++v) {
                int32_t p;
                // Copied out bytewise, so the read does not depend on the entry's alignment within
                // the image.
                memcpy(&p, remap + v, 4);
                if (p < 0 || (uint32_t)p >= points) return Fail("a remap list names a point its shape lacks", 54 + i);
            }
            for (int k = 0; k < BODYGEN_MORPHS; ++k) {
                // Each level holds 54 targets, 6 types of 9. The last, level 2, type 5, k 8, is 72
                // + 108 + 45 + 8 = 233, just before the textures at 234.
                const int entry = 72 + 54 * level + 9 * type + k;
                const std::vector<uint8_t> target = Converted(img, size, entry);
                if (target.empty() || Shape_GetCount(target.data()) == 0) return Fail("a morph target is empty or refused", entry);
                for (uint32_t j = 0; j < Shape_GetCount(target.data()); ++j) {
                    ShapePoint p;
                    Shape_GetPoint(target.data(), j, &p);
                    if (p.index < 0 || (uint32_t)p.index >= points) return Fail("a morph target moves a point past its shape", entry);
                }
            }
        }
    for (int entry = 234; entry < 280; ++entry) {
        const char *data = (const char *)BigFile_MemGetData(img, size, entry);
        // A DDS file opens with a 4-byte magic and a 124-byte header, so 128 bytes or fewer would
        // hold no pixels.
        if (!data || BigFile_MemGetSize(img, size, entry) <= 128 || memcmp(data, "DDS ", 4) != 0)
            return Fail("a texture entry is not a picture", entry);
    }
    if (!BigWriter_WriteFile(std::string(argv[1]) + "/players/body/body44.b64", image, &error)) {
        fprintf(stderr, "bodygen: players/body/body44.b64: %s\n", error.c_str());
        return 1;
    }
    printf("bodygen: players/body/body44.b64 written (%u entries, %u bytes)\n", BigFile_MemGetCount(img, size), size);
    return 0;
}
