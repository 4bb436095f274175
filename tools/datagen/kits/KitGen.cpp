// kitgen <data folder>: writes the default kits for every team of the
// default world and reads each file back through the game's own readers
// before it counts as made.
#include "tools/character/KitWriter.h"
#include "tools/common/BigWriter.h"
#include "tools/datagen/world/WorldGen.h"

#include "Core/file/BigFile.h"
#include "game/characters/Kit.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kShirtDesigns = 8, kShortsDesigns = 4;

// Team i's strips: colours walk the 36-colour table with different steps so
// neighbours differ; the second strip starts from the first's shirt colour 2.
KitWriterRecord Record(int i, int32_t id)
{
    KitWriterRecord r;
    r.teamId = id;
    for (int s = 0; s < 2; ++s) {
        KitWriterStrip &k = r.strips[s];
        const int a = (i * 7 + s * 13) % 33, b = (a + 5 + i % 11) % 33, c = (b + 9) % 33;
        k.shirtDesign = (i + 3 * s) % kShirtDesigns;
        k.shirt[0] = a, k.shirt[1] = b, k.shirt[2] = c;
        k.shortsDesign = 1 + (i + s) % kShortsDesigns;
        k.shorts[0] = s ? a : 1, k.shorts[1] = b;
        k.socks[0] = s ? b : a, k.socks[1] = s ? 1 : c;
    }
    return r;
}

bool IsPicture(uint8_t *image, uint32_t size, int entry)
{
    const uint8_t *p = (const uint8_t *)BigFile_MemGetData(image, size, entry);
    return p && BigFile_MemGetSize(image, size, entry) > 128 && memcmp(p, "DDS ", 4) == 0;
}

bool Write(const std::string &folder, const char *path, const std::vector<uint8_t> &data)
{
    std::string error;
    if (BigWriter_WriteFile(folder + "/" + path, data, &error)) return true;
    fprintf(stderr, "kitgen: %s: %s\n", path, error.c_str());
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: kitgen <data folder>\n");
        return 2;
    }
    printf("kitgen: building the kit table and the kit archives\n");
    WorldGenOutput world;
    WorldGen_Build(WORLDGEN_SEED, &world);
    std::vector<KitWriterRecord> records;
    for (size_t i = 0; i < world.teams.size() && i < (size_t)KIT_RECORDS; ++i)
        records.push_back(Record((int)i, world.teams[i].id));
    std::string clubs;
    for (int32_t id : world.edition) clubs += std::to_string(id) + "\n";

    const std::vector<uint8_t> table = KitWriter_Table(records);
    std::vector<uint8_t> kits = BigWriter_Build(KitWriter_KitArchive(kShirtDesigns, kShortsDesigns));
    std::vector<uint8_t> common = BigWriter_Build(KitWriter_CommonArchive(clubs));

    static KitRecord back[KIT_RECORDS];
    if (Kit_ReadTable(table.data(), (uint32_t)table.size(), back) != 0) {
        fprintf(stderr, "kitgen: KITS.DAT does not read back\n");
        return 1;
    }
    for (size_t i = 0; i < records.size(); ++i)
        if (back[i].teamId != records[i].teamId || back[i].strips[1].socks[1] != records[i].strips[1].socks[1]) {
            fprintf(stderr, "kitgen: KITS.DAT record %zu does not read back\n", i);
            return 1;
        }
    const uint32_t kitsSize = (uint32_t)kits.size();
    for (int style = 0; style < 5; ++style)
        for (int part = 0; part < KIT_PARTS; ++part) {
            if (!Kit_StyleLoadsPart(style, part)) continue;
            const int first = part >= 5 ? 0 : 1, last = part >= 5 ? kShirtDesigns - 1 : part >= 3 ? kShortsDesigns : 1;
            for (int n = first; n <= last; ++n)
                if (!IsPicture(kits.data(), kitsSize, Kit_PartEntry(part, n))) {
                    fprintf(stderr, "kitgen: kits.big has no picture for part %d of design %d\n", part, n);
                    return 1;
                }
        }
    if (BigFile_MemGetCount(common.data(), (uint32_t)common.size()) != 19) {
        fprintf(stderr, "kitgen: common.big does not read back\n");
        return 1;
    }
    for (int i = 1; i < 19; ++i)
        if (!IsPicture(common.data(), (uint32_t)common.size(), i)) {
            fprintf(stderr, "kitgen: common.big entry %d is not a picture\n", i);
            return 1;
        }
    if (!Write(argv[1], "worlddat/KITS.DAT", table) || !Write(argv[1], "kits/kits.big", kits) ||
        !Write(argv[1], "kits/common.big", common))
        return 1;
    printf("kitgen: %zu kit records, %u patterns written\n", records.size(),
           BigFile_MemGetCount(kits.data(), kitsSize));
    return 0;
}
